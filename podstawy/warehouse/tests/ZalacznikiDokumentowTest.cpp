// The attachment identifiers of warehouse and sales documents.

#include "warehouse/ZalacznikiDokumentow.h"

#include "DaneMagazynu.h"

#include "RejestrKlas.h"

#include <gtest/gtest.h>

namespace testy_zalaczniki_dokumentow {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

// Direct calls with every part given. Month 0 drops the month from the number, so 15 of 2025 reads
// "15-2025", while month 3 is written with two digits, as in "7-03-2024".
TEST(ZalacznikiDokumentow, IdentifiersReplaceSlashesAndBackslashes)
{
    using Z = FunkcjeZalacznikowDokumentowMagazynowych;
    struct Przypadek {
        double rok;
        const char* symbol;
        double miesiac;
        double numer;
        const char* faktura;
        const char* oczekiwany;
    };
    // For FA, KFA and PA the invoice number takes the place of number, month and year: "FA " with
    // number 3 and invoice "12/2024" gives "FA 12-2024", and the 3 appears nowhere. The UID always
    // closes the text after a dash.
    const Przypadek przypadki[] = {
        {2024, "PZ ", 3, 7, "", "PZ 7-03-2024-a1B2c3D4e5"},
        {2025, "WZ ", 0, 15, "", "WZ 15-2025-a1B2c3D4e5"},
        {2024, "FA ", 0, 3, "12/2024", "FA 12-2024-a1B2c3D4e5"},
        {2024, "FA ", 0, 3, "12\\2024", "FA 12-2024-a1B2c3D4e5"},
        {2024, "KFA", 3, 1, "FV\\1/03/24", "KFA FV-1-03-24-a1B2c3D4e5"},
        // A warehouse document with an invoice number keeps its full number.
        {2024, "WZ ", 0, 16, "7/2024", "WZ 16-2024-a1B2c3D4e5"},
        // Blanks of the invoice number inside stay.
        {2024, "PA ", 0, 2, "  P 2/2024  ", "PA P 2-2024-a1B2c3D4e5"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Z::identyfikator(p.rok, std::string(p.symbol), p.miesiac, p.numer, std::string(p.faktura),
                                   std::string("a1B2c3D4e5")),
                  p.oczekiwany)
            << p.faktura;
    EXPECT_EQ(Z::obiekt(), "Dokument magazynowy");
}

// Covers the route through the class registry, where left-out arguments are filled from the
// current row instead of being passed by the caller.
TEST(ZalacznikiDokumentow, ByNameTheCurrentRowFillsWhatIsNotGiven)
{
    KorzenMagazynu k;
    k.tabela("OBROTYD", {{{"ROK", 2024},
                          {"SYMBOL", "FA "},
                          {"MIESIAC", 3},
                          {"NUMER", 4},
                          {"FAKTURA", "4/03/2024"},
                          {"UID", "Zz09AbCdEf"}}});
    // The calls by name below read this current row, so it has to be set before the first of them.
    k.stanNa("OBROTYD");
    auto& r = RejestrKlas::instancja();
    // No arguments at all, so all six parts come from the row, with the slashes of its invoice
    // number turned into dashes.
    const std::string zWiersza = r.wywolaj("FunkcjeZalacznikowDokumentowMagazynowych", "identyfikator").jakoTekst();
    EXPECT_EQ(zWiersza, "FA 4-03-2024-Zz09AbCdEf");
    // The same six values passed explicitly, in the order year, symbol, month, number, invoice
    // number, UID, must give the same text as the row did.
    EXPECT_EQ(r.wywolaj("FunkcjeZalacznikowDokumentowMagazynowych", "identyfikator",
                        std::vector<Wartosc>{2024, "FA ", 3, 4, "4/03/2024", "Zz09AbCdEf"})
                  .jakoTekst(),
              zWiersza);
    // Only the UID given: the rest from the row.
    EXPECT_EQ(r.wywolaj("FunkcjeZalacznikowDokumentowMagazynowych", "identyfikator",
                        std::vector<Wartosc>{Wartosc(), Wartosc(), Wartosc(), Wartosc(), Wartosc(), "X"})
                  .jakoTekst(),
              "FA 4-03-2024-X");
    EXPECT_EQ(r.wywolaj("FunkcjeZalacznikowDokumentowMagazynowych", "obiekt").jakoTekst(), "Dokument magazynowy");
    // The set is closed while k still exists, since k is destroyed only at the end of the test
    // body.
    ZAMKNIJZBIOR();
}

} // namespace testy_zalaczniki_dokumentow
