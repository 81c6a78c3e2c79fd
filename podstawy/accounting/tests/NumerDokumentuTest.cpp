// Document numbers normalised for comparison, and the attachment owner of a document.

#include "accounting/NumerDokumentu.h"
#include "accounting/FunkcjeZalacznikowDokumentowKsiegowych.h"
#include "accounting/KlasyKsiegowe.h"

#include "DaneDokumentow.h"

#include "Wyrazenie.h"

#include <gtest/gtest.h>

using jx::podstawy::FunkcjeZalacznikowDokumentowKsiegowych;
using jx::podstawy::NumerDokumentu;
using jx::testy::KorzenDokumentow;

// A leading group of letters goes when a blank follows it, then separators are dropped and letters
// raised, so "fv 12/2024" and "12-2024" both end as "122024". In "Łódź 5ą" the first word is not
// taken for a prefix: its plain d survives as D, giving "D5".
TEST(NumerDokumentu, NormalisedNumbers)
{
    struct Przypadek {
        const char* numer;
        const char* znaczace;
    };
    const Przypadek przypadki[] = {
        {"FV 12/2024", "122024"},
        {"fv 12/2024", "122024"},
        {"12/2024", "122024"},
        {"12-2024", "122024"},
        {"WN FV 7", "FV7"}, // only the first prefix goes
        {"FV FS 7", "FS7"},
        {"FS 3/A", "3A"},
        {"FV12", "FV12"},   // no blank after the letters: no prefix
        {" FV 12", "FV12"}, // a leading blank: no prefix either
        {"", ""},
        {"/-. ,", ""},
        {"Łódź 5ą", "D5"}, // Polish letters dropped in either case
    };
    for (const auto& p : przypadki) {
        const std::string wynik = NumerDokumentu::normalizuj(p.numer);
        EXPECT_EQ(wynik, jx::FILL(p.znaczace, 45)) << p.numer;
        // The width holds for every case, the empty number and the one made of separators
        // included.
        EXPECT_EQ(wynik.size(), 45u) << p.numer;
    }
    jx::podstawy::zarejestrujKlasyKsiegowe();
    EXPECT_EQ(jx::Wyrazenie::kompiluj("NumerDokumentu():normalizuj('fv 1/24')")->oblicz().jakoTekst(),
              jx::FILL("124", 45));
}

// The identifier is the trimmed number, a hyphen and the trimmed UID. A blank UID takes the hyphen
// away with it, while a blank number empties the whole result even when a UID is given.
TEST(NumerDokumentu, AttachmentOwnerOfADocument)
{
    using F = FunkcjeZalacznikowDokumentowKsiegowych;
    EXPECT_EQ(F::obiekt(), "Dokument ksiegowy");
    EXPECT_EQ(F::identyfikator(" 15/2024 ", "aB3dE5gH9k"), "15/2024-aB3dE5gH9k");
    EXPECT_EQ(F::identyfikator("15/2024", "  "), "15/2024");
    EXPECT_EQ(F::identyfikator("  ", "aB3dE5gH9k"), "");

    KorzenDokumentow korzen(2024);
    korzen.tabela("DZIENNIK", 2024, {{{"ROK", 2024}, {"NUMER_DOK", "FV 1/2024"}, {"UID", "X1X1X1X1X1"}}});
    korzen.stanNa("DZIENNIK", 2024);
    EXPECT_EQ(F::identyfikator(), "FV 1/2024-X1X1X1X1X1");
    // An absent argument is read from the current DZIENNIK row, but an empty text counts as given:
    // the number still comes from the row and its UID is left out.
    EXPECT_EQ(F::identyfikator(std::nullopt, ""), "FV 1/2024");
    jx::podstawy::zarejestrujKlasyKsiegowe();
    EXPECT_EQ(jx::Wyrazenie::kompiluj("FunkcjeZalacznikowDokumentowKsiegowych():identyfikator()")->oblicz().jakoTekst(),
              "FV 1/2024-X1X1X1X1X1");
}
