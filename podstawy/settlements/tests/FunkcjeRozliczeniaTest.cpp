// Settlement values, paid amounts and what is due: of the current row (accounting rows and
// warehouse headers in PLN, EUR and HUF, paid in part, in full and overpaid), of a document
// by its key, and across a correction chain that crosses the year end. Every expected value
// is worked out by hand in the comment beside it.

#include "settlements/FunkcjeRozliczenia.h"

#include "DaneRozliczen.h"
#include "DokumentyMagazynu.h"

#include "Diagnostyka.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "SkryptowanyRozmowca.h"
#include "Wyrazenie.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>

namespace testy_funkcje_rozliczenia {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

// EXPECT_DOUBLE_EQ compares plain doubles within a few units in the last place, so each Dziesietna
// is unwrapped here. Expected amounts can then stay ordinary literals in the tables.
double d(Dziesietna x)
{
    return x.liczba();
}

// One row and everything expected of it. The cases are filled by position, so a new member must go
// in the same place in each initialiser, and two swapped amounts would still compile.
struct PrzypadekWiersza {
    const char* opis;
    Wiersz pola;
    double wartosc;       // in złoty
    double wartoscWaluta; // in the document's currency
    double zaplacono;     // in złoty
    // In złoty and signed, value less paid: 561.70 - 674.04 = -112.34 when overpaid. On a
    // correction the sign turns round, and -100 - (-40) = -60 still counts as underpaid.
    double doZaplaty;
    // Exactly one of the three is true in each case. The sign of the amount due does not settle
    // which: -112.34 is an overpayment on an invoice, while -60 is an underpayment on a
    // correction.
    bool rozliczony, niedoplata, nadplata;
};

// The position in this array is also the record number the test moves to, counted from 1. Cases
// without WALUTA and KURS expect the same value in both currencies. The two WNT cases with
// TYP_FAKT 1 differ by WARTOSC_R: without it the value drops the VAT, 1230 - 230 = 1000, and with
// it the stored 1230 stands.
const PrzypadekWiersza przypadkiWierszy[] = {
    {"PLN zapłacony w części", {{"WARTOSC_R", 1230.0}, {"WARTOSC_Z", 500.0}}, 1230, 1230, 500, 730, false, true, false},
    // 100.00 x 4.3210
    {"EUR zapłacony w całości",
     {{"WARTOSC_R", 100.0}, {"WARTOSC_Z", 100.0}, {"WALUTA", "EUR"}, {"KURS", 4.321}},
     432.10,
     100,
     432.10,
     0,
     true,
     false,
     false},
    // a rate per 100 forints: 50000 x 1.1234 / 100 = 561.70; 60000 x 1.1234 / 100 = 674.04
    {"HUF nadpłacony",
     {{"WARTOSC_R", 50000.0}, {"WARTOSC_Z", 60000.0}, {"WALUTA", "HUF"}, {"KURS", 1.1234}},
     561.70,
     50000,
     674.04,
     -112.34,
     false,
     false,
     true},
    // a correction of which 40.00 of 100.00 has been refunded: less refunded than due
    {"korekta zwrócona w części",
     {{"WARTOSC_R", -100.0}, {"WARTOSC_Z", -40.0}},
     -100,
     -100,
     -40,
     -60,
     false,
     true,
     false},
    {"korekta zwrócona w całości",
     {{"WARTOSC_R", -100.0}, {"WARTOSC_Z", -100.0}},
     -100,
     -100,
     -100,
     0,
     true,
     false,
     false},
    // no settlement value given: the gross of the registers
    {"bez wartości rozrachunku",
     {{"BRUTTO", 1230.0}, {"VAT", 230.0}, {"NETTO22", 1000.0}, {"VAT22", 230.0}, {"REJESTR", 2}},
     1230,
     1230,
     0,
     1230,
     false,
     true,
     false},
    // an intra-Community acquisition: its VAT is settled with the tax office, not the seller
    {"WNT bez VAT",
     {{"BRUTTO", 1230.0},
      {"VAT", 230.0},
      {"NETTO22", 1000.0},
      {"VAT22", 230.0},
      {"REJESTR", 2},
      {"TYP_FAKT", 1},
      {"WARTOSC_Z", 1000.0}},
     1000,
     1000,
     1000,
     0,
     true,
     false,
     false},
    // a settlement value given keeps its VAT whatever the transaction
    {"WNT z wartością rozrachunku",
     {{"WARTOSC_R", 1230.0}, {"NETTO22", 1000.0}, {"VAT22", 230.0}, {"REJESTR", 2}, {"TYP_FAKT", 1}},
     1230,
     1230,
     0,
     1230,
     false,
     true,
     false},
    {"zero", {{"ROZL_TYP", 1}}, 0, 0, 0, 0, true, false, false},
};

class RozliczeniaTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each test starts with its own root
    // and may create DZIENNIK or OBROTYD afresh without meeting another test's rows.
    KorzenRozliczen k;
};

} // namespace

TEST_F(RozliczeniaTest, RowValuesPaidAndDueInEachCurrency)
{
    // All cases go into one table, one row each, so every check also shows that the functions read
    // the record they stand on and not the first one.
    std::vector<Wiersz> wiersze;
    for (const auto& p : przypadkiWierszy)
        wiersze.push_back(wpis("ABC", p.opis, sty2024, p.pola));
    k.tabela("DZIENNIK", wiersze);
    std::uint32_t n = 0;
    for (const auto& p : przypadkiWierszy) {
        SCOPED_TRACE(p.opis);
        // Raised before use because record numbers start at 1. The loop must run over the same
        // array in the same order as the one that filled the table, or the expectations meet the
        // wrong rows.
        k.stanNa("DZIENNIK", ++n);
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::wartoscRozrachunku()), p.wartosc);
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::wartoscRozrachunkuWWalucie()), p.wartoscWaluta);
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::zaplacono()), p.zaplacono);
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::doZaplaty()), p.doZaplaty);
        EXPECT_EQ(FunkcjeRozliczenia::rozliczony(), p.rozliczony);
        // Derived from the same expected flag rather than stored, so the pair is held to be exact
        // opposites in every case, the zero row included.
        EXPECT_EQ(FunkcjeRozliczenia::nieRozliczony(), !p.rozliczony);
        EXPECT_EQ(FunkcjeRozliczenia::niedoplata(), p.niedoplata);
        EXPECT_EQ(FunkcjeRozliczenia::nadplata(), p.nadplata);
        // Balances the stanNa at the top of the pass, so that open work areas do not pile up from
        // case to case.
        ZAMKNIJZBIOR();
    }
}

TEST_F(RozliczeniaTest, VatOfAnAcquisitionCountsWhileTheCompanySettlesItWithTheSeller)
{
    // The row leaves out WARTOSC_R on purpose. A stored settlement value keeps its VAT whatever
    // the transaction, so with one given the company option could make no difference to the value.
    k.tabela("DZIENNIK",
             {wpis("ABC", "WNT", sty2024,
                   {{"BRUTTO", 1230.0}, {"NETTO22", 1000.0}, {"VAT22", 230.0}, {"REJESTR", 2}, {"TYP_FAKT", 1}})});
    // The two dates around the document's own, 15 and 14 January, pin the end date as inclusive.
    // Value and VAT move together: 1000 + 230 = 1230 while the option holds, 1000 and 0 otherwise.
    struct {
        Wartosc podlega, doDnia;
        double wartosc, vat;
    } const przypadki[] = {
        {false, Data(), 1000, 0},
        {true, Data(2024, 1, 15), 1230, 230}, // up to the document's own date
        {true, Data(2024, 1, 14), 1000, 0},   // ended the day before
        {true, Data(), 1000, 0},              // no end date: the option never applies
    };
    for (const auto& p : przypadki) {
        // The company settings are replaced on each pass, before the row is opened and read, so no
        // case inherits the option or the end date of the one before.
        KorzenMagazynu::firma({{"vatPodlegaRozrachunkowi", p.podlega}, {"vatPodlegaRozrachunkowiDoDnia", p.doDnia}});
        k.stanNa("DZIENNIK");
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::wartoscRozrachunku()), p.wartosc);
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::vatRozrachunku()), p.vat);
        ZAMKNIJZBIOR();
    }
}

TEST_F(RozliczeniaTest, WarehouseHeaderConvertsNetAndVatApartAndTheFundAlike)
{
    // The only line belongs to document 3, the one whose description carries %funduszPromocji%.
    // The other headers have no lines and must still give their values, which come from the header
    // fields.
    k.tabela("OBROTYT", {linia("FA ", 3, pozycja("01 ", "A", 1, 100, 0, 22))});
    // Document 2 stores a WARTOSC_R of 50.00 that disagrees with its WARTOSC_F of 12.02, which
    // shows that the stored value wins. Document 4 has no currency or rate and is taken as złoty.
    k.tabela(
        "OBROTYD",
        {naglowek("FA ", 1, maj2024, {{"WALUTA", "EUR"}, {"KURS", 4.3333}, {"WARTOSC_D", 10.0}, {"WARTOSC_F", 12.02}}),
         naglowek("FA ", 2, maj2024, {{"WALUTA", "EUR"}, {"KURS", 4.3333}, {"WARTOSC_F", 12.02}, {"WARTOSC_R", 50.0}}),
         naglowek("FA ", 3, maj2024,
                  {{"WALUTA", "EUR"},
                   {"KURS", 4.0},
                   {"WARTOSC_D", 100.0},
                   {"WARTOSC_F", 122.0},
                   {"WARTOSC_Z", 122.0},
                   {"OPIS", "Faktura %funduszPromocji%"}}),
         naglowek("FA ", 4, maj2024, {{"WARTOSC_D", 100.0}, {"WARTOSC_F", 123.0}, {"WARTOSC_Z", 50.0}})});
    // Rows follow the headers above by number. Net and VAT are each rounded to the grosz before
    // they are added, which is why the first value is 43.33 + 8.75 = 52.08, one grosz below the
    // gross converted in one go.
    struct {
        double wartosc, wartoscWaluta, vat, zaplacono, doZaplaty;
    } const przypadki[] = {
        // 10.00 x 4.3333 = 43.33 and 2.02 x 4.3333 = 8.75, not 12.02 x 4.3333 = 52.09
        {52.08, 12.02, 8.75, 0, 52.08},
        // a stored settlement value, in złoty converted: 50.00 x 4.3333 = 216.67; no net, so the
        // VAT is the whole 12.02 x 4.3333
        {216.67, 50, 52.09, 0, 216.67},
        // fund 100.00 x 0.001 = 0.10: 122.00 - 0.10 in euro; 400.00 + 88.00 - 0.40 in złoty;
        // paid in full, so nothing is due in either
        {487.60, 121.90, 88, 487.60, 0},
        {123, 123, 23, 50, 73},
    };
    std::uint32_t n = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(n + 1);
        k.stanNa("OBROTYD", ++n);
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::wartoscRozrachunku()), p.wartosc);
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::wartoscRozrachunkuWWalucie()), p.wartoscWaluta);
        // The fund leaves the VAT alone: document 3 keeps 22.00 x 4.00 = 88.00 although its value
        // is reduced by 0.40.
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::vatRozrachunku()), p.vat);
        // Document 3 has 122.00 in WARTOSC_Z, yet 487.60 is expected: the fund comes off the
        // payment just as it comes off the value, 488.00 - 0.40. If only one side were reduced, a
        // document paid in full would show 0.40 outstanding.
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::zaplacono()), p.zaplacono);
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::doZaplaty()), p.doZaplaty);
        // Settled is expected exactly where nothing is due, so of these four only document 3
        // qualifies.
        EXPECT_EQ(FunkcjeRozliczenia::rozliczony(), p.doZaplaty == 0);
        ZAMKNIJZBIOR();
    }
    // By key the answer is in the document's currency: 50 for document 2, not the 216.67 złoty its
    // row gives above.
    EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::wartoscRozrachunkuDokumentuMagazynowego(2024, "FA ", 0, 2)), 50);
    // An unknown number gives 0 rather than an error, so a caller cannot tell a missing document
    // from one worth nothing.
    EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::wartoscRozrachunkuDokumentuMagazynowego(2024, "FA ", 0, 9)), 0);
    // the fund by name, from another row: the document's description is read by its key
    k.stanNa("OBROTYD", 1);
    // The current row is document 1, which has no fund in its description, so 0.10 can only come
    // from document 3, found by the key.
    EXPECT_DOUBLE_EQ(Wyrazenie::kompiluj("FunkcjeMagazynu():funduszPromocji(2024, 'FA ', 0, 3)")->oblicz().liczba(),
                     0.10);
    EXPECT_DOUBLE_EQ(Wyrazenie::kompiluj("FunkcjeMagazynu():funduszPromocji(2024, 'FA ', 0, 4)")->oblicz().liczba(), 0);
    // The lookups by key had to leave this row. The caller's work area must be back on document 1
    // afterwards, since browser expressions go on reading the current record.
    EXPECT_EQ(biezacyObszar().pole("NUMER").liczba(), 1);
    ZAMKNIJZBIOR();
}

TEST_F(RozliczeniaTest, DocumentValuesByKeySumTheSettlementRowsOfBothTables)
{
    dokumentyRozliczen(k);
    // The booked amounts are a part of the full ones. For EUROX 200 is the 50.00 euro row at 4.00,
    // and the other row brings 100.00 to both totals: 300 in złoty, 150 in currency.
    struct {
        const char* skrot;
        const char* numer;
        double wartosc, wartoscWaluta, zaksiegowana, zaksiegowanaWaluta;
        // Three outcomes are kept apart: a code for a foreign document, blank for a złoty one, and
        // nullopt when no document has the key.
        std::optional<std::string> waluta; // the currency handed out
        const char* walutaDokumentu;
        int typ;
    } const przypadki[] = {
        {"ABC", "FV 1", 123, 123, 0, 0, "", "", 1},
        // 100.00 + 50.00 x 4.00; the row outside settlement adds nothing
        {"EUROX", "FV 2", 300, 150, 200, 50, "EUR", "EUR", 1},
        // 10000 x 1.20 / 100
        {"HUNG", "FV 3", 120, 10000, 120, 10000, "HUF", "HUF", 2},
        {"NIKT", "FV 9", 0, 0, 0, 0, std::nullopt, "", 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.skrot);
        // Declared inside the loop so that each case starts empty. A currency left from HUNG would
        // otherwise hide the check that NIKT sets nothing.
        std::optional<std::string> waluta, walutaZaksiegowanej;
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::wartoscRozrachunkuDokumentu(klucz(p.skrot, p.numer), &waluta)),
                         p.wartosc);
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::wartoscRozrachunkuDokumentuWWalucie(klucz(p.skrot, p.numer))),
                         p.wartoscWaluta);
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::wartoscRozrachunkuDokumentuTylkoZaksiegowana(klucz(p.skrot, p.numer),
                                                                                            &walutaZaksiegowanej)),
                         p.zaksiegowana);
        EXPECT_DOUBLE_EQ(
            d(FunkcjeRozliczenia::wartoscRozrachunkuDokumentuTylkoZaksiegowanaWWalucie(klucz(p.skrot, p.numer))),
            p.zaksiegowanaWaluta);
        if (p.waluta) {
            // The placeholder \"?\" matches no expected currency, so an output that was never set
            // fails the comparison instead of passing for the blank currency of a złoty document.
            EXPECT_EQ(TRIM(waluta.value_or("?")), *p.waluta);
        } else {
            // For an unknown key both functions must leave the caller's variable unset, besides
            // returning 0.
            EXPECT_FALSE(waluta.has_value());
            EXPECT_FALSE(walutaZaksiegowanej.has_value());
        }
        // Here an unknown document and a złoty one both give blank, unlike the output parameter
        // above. Code that must know whether the document exists cannot rely on this call.
        EXPECT_EQ(TRIM(FunkcjeRozliczenia::walutaDokumentu(klucz(p.skrot, p.numer))), p.walutaDokumentu);
        EXPECT_EQ(FunkcjeRozliczenia::typRozliczeniaDokumentu(klucz(p.skrot, p.numer)), p.typ);
    }
    // nothing paid yet: all of it is due
    EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::doZaplatyDokument(klucz("EUROX", "FV 2"))), 300);
    // an acquisition whose VAT is settled apart: net equals gross
    const auto [netto, brutto] = FunkcjeRozliczenia::wartoscNettoBruttoDokumentuWWalucie(klucz("WNT", "FV 5"));
    EXPECT_DOUBLE_EQ(d(netto), 1000);
    EXPECT_DOUBLE_EQ(d(brutto), 1000);
    const auto [netto2, brutto2] = FunkcjeRozliczenia::wartoscNettoBruttoDokumentuWWalucie(klucz("ABC", "FV 1"));
    EXPECT_DOUBLE_EQ(d(netto2), 123);
    EXPECT_DOUBLE_EQ(d(brutto2), 123);
}

TEST_F(RozliczeniaTest, ForeignPaymentsTakeTheirRateOrTheDocumentsWithTheUnitMultiplier)
{
    dokumentyRozliczen(k);
    // The trace goes into the test's own root, and it is switched on before the loop because the
    // warning about a missing rate is written while the amounts are being added up.
    const auto slad = std::filesystem::path(k.korzen()) / "slad.txt";
    Diagnostyka::wlacz(slad.string());
    struct {
        const char* skrot;
        const char* numer;
        // This total adds the amounts as they stand, without any rate. EUROX is 20 + 10 + 50 = 80,
        // the złoty payment included, and BRAK is 40, which still holds the 10 that the złoty
        // total of 30 leaves out.
        double zaplacono, wWalucie;
    } const przypadki[] = {
        // 20 x 4.10 + 10 at the document's 4.00 + 50 złoty
        {"EUROX", "FV 2", 172, 80},
        // 5000 x 1.25 / 100 + 5000 at the document's 1.20 / 100: 62.50 + 60.00, 2.50 over
        {"HUNG", "FV 3", 122.5, 10000},
        // the euro payment has no rate anywhere: left out and logged
        {"BRAK", "FV 4", 30, 40},
        {"NIKT", "FV 9", 0, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.skrot);
        // Payments are summed here on their own account: EUROX gives 172, while on the same
        // documents doZaplatyDokument still reports the whole 300 as due.
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::zaplaconoZaDokument(klucz(p.skrot, p.numer))), p.zaplacono);
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::zaplaconoZaDokumentWWalucie(klucz(p.skrot, p.numer))), p.wWalucie);
    }
    // The trace is ended before the file is read back, so that everything written to it is there
    // to be found.
    Diagnostyka::zakoncz();
    std::ifstream plik(slad);
    const std::string tekst((std::istreambuf_iterator<char>(plik)), {});
    EXPECT_NE(tekst.find("FV 4"), std::string::npos) << tekst;
    // EUROX also has a payment without a rate of its own, but the document's 4.00 stands in for
    // it. Falling back to that rate is normal and must not be logged.
    EXPECT_EQ(tekst.find("FV 2"), std::string::npos) << tekst;

    // By a cut-off date only the payments made by then, in złoty whatever the flag says.
    k.stanNa("DZIENNIK", 3); // HUNG
    // By 15 February only the first payment counts, 5000 x 1.25 / 100 = 62.50. By 1 March the
    // second adds 5000 x 1.20 / 100 = 60.00.
    EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::zaplacono(true, Data(2024, 2, 15), 2024)), 62.5);
    EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::zaplacono(false, Data(2024, 3, 1), 2024)), 122.5);
    // The same document, worth 120.00, changes state with the date: 62.50 falls short of it in
    // February, and 122.50 exceeds it by the year end.
    EXPECT_TRUE(FunkcjeRozliczenia::niedoplata(Data(2024, 2, 15), 2024));
    EXPECT_TRUE(FunkcjeRozliczenia::nadplata(Data(2024, 12, 31), 2024));
    // the caller's row stays current
    EXPECT_EQ(TRIM(biezacyObszar().pole("NAZWA_SKR").jakoTekst()), "HUNG");
    ZAMKNIJZBIOR();
}

TEST_F(RozliczeniaTest, RepresentativeAndAccountCurrency)
{
    k.wspolna("KLIENT", {{{"NAZWA_SKR", "ABC"}, {"PRZED_HAND", "JK"}}});
    k.wspolna("KONTAB", {{{"KONTO", "PL61109010140000071219812874"}, {"WALUTA", "EUR"}}});
    EXPECT_EQ(TRIM(FunkcjeRozliczenia::PrzedstawicielHandlowy("ABC")), "JK");
    // An unknown customer gives three spaces, not an empty text, so this comparison is left
    // untrimmed. An unknown account, below, gives an empty text instead.
    EXPECT_EQ(FunkcjeRozliczenia::PrzedstawicielHandlowy("NIKT"), "   ");
    EXPECT_EQ(FunkcjeRozliczenia::walutaKonta("PL61109010140000071219812874"), "EUR");
    EXPECT_EQ(FunkcjeRozliczenia::walutaKonta("PL00"), "");
}

TEST_F(RozliczeniaTest, CorrectionChainAcrossTheYearEnd)
{
    lancuchKorekt(k);
    struct {
        int rok;
        double numer;
        // Written as sums so that each term can be traced to a document: -200 and -100 are KFA 11
        // and 12 of 2024, -50 and -30 are KFA 1 and 2 of 2025. Only the 200 and the 50 were
        // refunded, so the paid column skips the other two.
        double wartosc, zaplacono;
    } const przypadki[] = {
        {2024, 11, 1000, 600},                            // the corrected invoice alone
        {2024, 12, 1000 - 200, 600 - 200},                // and the correction before it
        {2025, 1, 1000 - 200 - 100, 600 - 200},           // the whole of 2024
        {2025, 2, 1000 - 200 - 100 - 50, 600 - 200 - 50}, // KFA 3 of the same day comes after it
        {2025, 3, 1000 - 200 - 100 - 50 - 30, 600 - 200 - 50},
        // issued before KFA 1, 2 and 3 but met after them: none of them counts
        {2025, 4, 1000 - 200 - 100, 600 - 200},
        {2025, 7, 0, 0}, // no such correction
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.numer);
        // The correction asked about is not part of the total. For KFA 12 of 2024 the answer is
        // 1000 - 200 = 800, and its own -100 first appears when the next one is asked for.
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::wartoscRozrachunkuZPoprzednichFaktur(p.rok, "KFA", 0, p.numer)),
                         p.wartosc);
        EXPECT_DOUBLE_EQ(d(FunkcjeRozliczenia::zaplaconoZPoprzednichFaktur(p.rok, "KFA", 0, p.numer)), p.zaplacono);
    }

    // The value's walk is traced while the trace is on; the paid amounts' is not.
    const auto slad = std::filesystem::path(k.korzen()) / "slad.txt";
    Diagnostyka::wlacz(slad.string());
    // Both results are dropped, as only the trace matters here. The same arguments are used for
    // both calls, so any line written by the walk over paid amounts would show up in the list
    // below.
    FunkcjeRozliczenia::zaplaconoZPoprzednichFaktur(2024, "KFA", 0, 12);
    FunkcjeRozliczenia::wartoscRozrachunkuZPoprzednichFaktur(2024, "KFA", 0, 12);
    Diagnostyka::zakoncz();
    std::ifstream plik(slad);
    std::vector<std::string> linie;
    // Cuts each line after its second space. On a line with fewer than two spaces the failed
    // search gives npos, adding 1 wraps it to 0, and the whole line is kept.
    for (std::string linia; std::getline(plik, linia);)
        linie.push_back(linia.substr(linia.find(' ', linia.find(' ') + 1) + 1)); // after the time stamp
    // The whole list is compared, so one extra line would fail it. The running total is logged
    // after each document: 1000 for the invoice, then 800 once the -200 of KFA 11 is added.
    EXPECT_EQ(linie, (std::vector<std::string>{"wartoscRozrachunkuZPoprzednichFaktur", "Dokument korygowany",
                                               "1000.000000", "800.000000"}));
}

TEST_F(RozliczeniaTest, AmountsAreComparedInWholeGrosze)
{
    // A header kept with four places: 99.995 is 100.00 to the grosz, and so settled.
    const auto p = std::filesystem::path(k.korzen()) / "2024" / "ROZ4.DBF";
    // The fields need four places: with two, the amounts would already be rounded when stored and
    // the comparison itself would go untested.
    TabelaDbf::utworz(p, {{"WARTOSC_F", 'N', 14, 4},
                          {"WARTOSC_R", 'N', 14, 4},
                          {"WARTOSC_Z", 'N', 14, 4},
                          {"WALUTA", 'C', 3, 0},
                          {"KURS", 'N', 12, 4}});
    ASSERT_GT(OTWORZZBIOR(p.string(), Wartosc(0), false), 0);
    // Pairs of settlement value and paid amount. 99.995 and 100.0049 both round to 100.00, while
    // 100.0051 rounds to 100.01 and leaves one grosz unpaid.
    for (const auto& [r, z] : std::vector<std::pair<double, double>>{{99.995, 100}, {100.0049, 100}, {100.0051, 100}}) {
        // The fields are written only after the append has succeeded, since otherwise they would
        // land on whatever record is current.
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("WARTOSC_F", Wartosc(r));
        biezacyObszar().ustawPole("WARTOSC_R", Wartosc(r));
        biezacyObszar().ustawPole("WARTOSC_Z", Wartosc(z));
        RECUNLOCK();
    }
    const bool rozliczone[] = {true, true, false};
    for (std::uint32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        biezacyObszar().idzDo(n);
        EXPECT_EQ(FunkcjeRozliczenia::rozliczony(), rozliczone[n - 1]);
        EXPECT_EQ(FunkcjeRozliczenia::niedoplata(), !rozliczone[n - 1]); // 100.00 paid of 100.01
        // Holds for the first row too, where the raw payment of 100 is above the raw 99.995. An
        // excess below the rounding must not count as an overpayment.
        EXPECT_FALSE(FunkcjeRozliczenia::nadplata());
    }
    ZAMKNIJZBIOR();
}

TEST_F(RozliczeniaTest, ByNameFromABrowserExpression)
{
    // The expressions below reach the class by its name, so it has to be in the register before
    // they are run.
    FunkcjeRozliczenia::zarejestrujKlase();
    k.tabela("DZIENNIK", {wpis("ABC", "FV 1", sty2024,
                               {{"WARTOSC_R", 50000.0}, {"WARTOSC_Z", 20000.0}, {"WALUTA", "HUF"}, {"KURS", 1.1234}})});
    k.stanNa("DZIENNIK");
    const auto oblicz = [](const char* tekst) { return Wyrazenie::kompiluj(tekst)->oblicz(); };
    EXPECT_DOUBLE_EQ(oblicz("FunkcjeRozliczenia():wartoscRozrachunku()").liczba(), 561.70);
    // In forints no rate is involved: 50000 - 20000 = 30000.
    EXPECT_DOUBLE_EQ(oblicz("FunkcjeRozliczenia():doZaplatyWWalucie()").liczba(), 30000);
    // 561.70 - 20000 x 1.1234 / 100 = 561.70 - 224.68
    EXPECT_DOUBLE_EQ(oblicz("IF(FunkcjeRozliczenia():nieRozliczony(),FunkcjeRozliczenia():doZaplaty(),0)").liczba(),
                     337.02);
    // From an expression the key is spelled out as four arguments: short name, number, date and
    // year. The result is in złoty, the same 561.70 as for the current row.
    EXPECT_DOUBLE_EQ(
        oblicz("FunkcjeRozliczenia():wartoscRozrachunkuDokumentu('ABC','FV 1',STOD('20240115'),2024)").liczba(),
        561.70);
    ZAMKNIJZBIOR();
}

// Every public operation of the class answers by name, as the outside modules and stored
// expressions reach it (letter case aside), with its arguments in their order: the answer is
// the direct call's.
TEST_F(RozliczeniaTest, EveryPublicOperationAnswersByName)
{
    FunkcjeRozliczenia::zarejestrujKlase();
    // Both sets of documents are needed in one root: the EUROX cases use the first, and the KFA
    // corrections use the second.
    dokumentyRozliczen(k);
    lancuchKorekt(k);
    k.wspolna("KLIENT", {{{"NAZWA_SKR", "EUROX"}, {"PRZED_HAND", "JK"}}});
    k.wspolna("KONTAB", {{{"KONTO", "131"}, {"WALUTA", "EUR"}}});
    k.stanNa("DZIENNIK", 2); // EUROX FV 2: 50.00 euro at 4.00, nothing paid
    // Remembered because many of the operations read the current row, and each case has to start
    // from this work area.
    const int obszar = SELECT();
    const KluczRozliczenia eurox = klucz("EUROX", "FV 2");
    // The same key as eurox, taken apart into the arguments a caller by name passes. The two must
    // stay in step, or the answers would be compared for different documents.
    const std::vector<Wartosc> kluczEurox{Wartosc("EUROX"), Wartosc("FV 2"), Wartosc(sty2024), Wartosc(2024)};
    const std::vector<Wartosc> korekta{Wartosc(2024), Wartosc("KFA"), Wartosc(0), Wartosc(11)};
    const auto kwota = [](Dziesietna x) { return Wartosc(x.liczba()); };
    // Schedules are compared by their number of entries only. Here that is the size of the
    // returned container, and dlugosc takes it from the array that the call by name gives.
    const auto terminarz = [](const Terminarz& t) { return Wartosc(static_cast<double>(t.size())); };
    struct Przypadek {
        const char* nazwa;
        std::vector<Wartosc> argumenty;
        // Many cases return a fixed value instead of calling the class. That includes the
        // operations that update or remove payments, so these run once, by name, and not a second
        // time for comparison.
        std::function<Wartosc()> bezposrednio; // the direct call, on the same row
        // Turns the answer by name into something comparable where it is an array, an object or
        // padded text. Arrays count from 1, so w[2] is matched with the pair's second.
        std::function<Wartosc(const Wartosc&)> odpowiedz = [](const Wartosc& w) { return w; };
    };
    const auto dlugosc = [](const Wartosc& w) { return Wartosc(static_cast<double>(w.tablica()->size())); };
    const auto przyciety = [](const Wartosc& w) { return Wartosc(TRIM(w.jakoTekst())); };
    // The cases share one set of tables and run in this order. The ones that enter, update or
    // remove payments stand after those that expect nothing paid on the row, so a new reading case
    // belongs above them. For the due date, 20 February 2025 plus 14 days is 6 March, as that
    // February has 28 days.
    const std::vector<Przypadek> przypadki = {
        {"wybierzLataDoPrzygotowania",
         {Wartosc(2024)},
         [] { return Wartosc(static_cast<double>(FunkcjeRozliczenia::wybierzLataDoPrzygotowania(2024).size())); },
         dlugosc},
        {"przygotujTerminarzZobowiazanWPamieci",
         {Wartosc("")},
         [&] { return terminarz(FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci()); },
         dlugosc},
        {"przygotujTerminarzNaleznosciWPamieci",
         {Wartosc("")},
         [&] { return terminarz(FunkcjeRozliczenia::przygotujTerminarzNaleznosciWPamieci()); },
         dlugosc},
        {"PrzedstawicielHandlowy", {Wartosc("EUROX")}, [] { return Wartosc("JK"); }, przyciety},
        {"uwzglednijWTerminarzuZobowiazan",
         {Wartosc(Data()), Wartosc(2024)},
         [] { return Wartosc(FunkcjeRozliczenia::uwzglednijWTerminarzuZobowiazan(Data(), 2024)); }},
        {"uwzglednijWTerminarzuNaleznosci",
         {Wartosc(Data()), Wartosc(2024)},
         [] { return Wartosc(FunkcjeRozliczenia::uwzglednijWTerminarzuNaleznosci(Data(), 2024)); }},
        {"doZaplaty", {}, [] { return Wartosc(200.0); }}, // 50.00 x 4.00
        {"doZaplatyWWalucie", {}, [] { return Wartosc(50.0); }},
        {"doZaplatyDokument", kluczEurox, [&] { return kwota(FunkcjeRozliczenia::doZaplatyDokument(eurox)); }},
        {"zaplacono", {}, [] { return Wartosc(0.0); }},
        {"zaplaconoWWalucie", {}, [] { return Wartosc(0.0); }},
        {"zaplaconoZPoprzednichFaktur", korekta,
         [&] { return kwota(FunkcjeRozliczenia::zaplaconoZPoprzednichFaktur(2024, "KFA", 0, 11)); }},
        {"wartoscRozrachunku", {}, [] { return Wartosc(200.0); }},
        {"wartoscRozrachunkuWWalucie", {}, [] { return Wartosc(50.0); }},
        {"wartoscRozrachunkuZPoprzednichFaktur", korekta,
         [&] { return kwota(FunkcjeRozliczenia::wartoscRozrachunkuZPoprzednichFaktur(2024, "KFA", 0, 11)); }},
        {"vatRozrachunku", {}, [] { return Wartosc(0.0); }},
        {"rozliczony", {}, [] { return Wartosc(false); }},
        {"nieRozliczony", {}, [] { return Wartosc(true); }},
        {"niedoplata", {}, [] { return Wartosc(true); }},
        {"nadplata", {}, [] { return Wartosc(false); }},
        {"ustalDateZaplatyWedlugDokumentu", {}, [] { return Wartosc(sty2024); }},
        {"typRozliczeniaDokumentu", kluczEurox, [] { return Wartosc(1.0); }},
        {"wartoscRozrachunkuDokumentu", kluczEurox, [] { return Wartosc(300.0); }},
        {"wartoscRozrachunkuDokumentuTylkoZaksiegowana", kluczEurox, [] { return Wartosc(200.0); }},
        {"zaplaconoZaDokument", kluczEurox, [] { return Wartosc(172.0); }},
        {"walutaDokumentu", kluczEurox, [] { return Wartosc("EUR"); }, przyciety},
        {"wartoscNettoBruttoDokumentuWWalucie", kluczEurox,
         [&] { return kwota(FunkcjeRozliczenia::wartoscNettoBruttoDokumentuWWalucie(eurox).second); },
         [](const Wartosc& w) { return w[2]; }},
        {"wartoscRozrachunkuDokumentuWWalucie", kluczEurox,
         [&] { return kwota(FunkcjeRozliczenia::wartoscRozrachunkuDokumentuWWalucie(eurox)); }},
        {"wartoscRozrachunkuDokumentuTylkoZaksiegowanaWWalucie", kluczEurox, [] { return Wartosc(50.0); }},
        {"zaplaconoZaDokumentWWalucie", kluczEurox,
         [&] { return kwota(FunkcjeRozliczenia::zaplaconoZaDokumentWWalucie(eurox)); }},
        {"opoznienie", kluczEurox, [] { return Wartosc(0.0); }}, // no due date
        {"dataZaplaty", kluczEurox, [] { return Wartosc(Data()); }},
        {"wartoscRozrachunkuDokumentuMagazynowego",
         {Wartosc(2024), Wartosc("FA "), Wartosc(0), Wartosc(10)},
         [] { return Wartosc(1000.0); }},
        {"colorBlock", {}, [] { return Wartosc(21933552.0); }, [](const Wartosc& w) { return w[2]; }},
        {"obliczTerminZaplaty",
         {Wartosc(Data(2025, 2, 20)), Wartosc(), Wartosc(0), Wartosc(14)},
         [] { return Wartosc(Data(2025, 3, 6)); }},
        {"walutaKonta", {Wartosc("131")}, [] { return Wartosc("EUR"); }, przyciety},
        {"aktualizujZaplaconoDlaDokumentu", {Wartosc(0.0)}, [] { return Wartosc(0.0); }},
        {"nadplataDlaDokumentu", {Wartosc(0.0)}, [] { return Wartosc(0.0); }},
        {"aktualizujZaplacono", kluczEurox, [] { return Wartosc(); }},
        {"wprowadzZaplateDoDokumentu", {}, [] { return Wartosc(); }}, // nothing paid: nothing written
        {"usunZaplateDoDokumentu", {}, [] { return Wartosc(true); }},
        {"aktualizujZaplaconoWszystkichDokumentow", {}, [] { return Wartosc(); }}, // declined below
        {"INIT",
         {},
         [] { return Wartosc("FunkcjeRozliczenia"); },
         [](const Wartosc& w) { return Wartosc(w.obiekt()->nazwaKlasy()); }},
        {"INITCLASS",
         {},
         [] { return Wartosc("FunkcjeRozliczenia"); },
         [](const Wartosc& w) { return Wartosc(w.obiekt()->nazwaKlasy()); }},
    };
    auto& r = RejestrKlas::instancja();
    SkryptowanyRozmowca rozmowca;
    // Set up before the loop, because the update of all documents asks for confirmation. The
    // scripted answer is no, so that case ends without recalculating anything.
    rozmowca.oczekujPytania(pytanieAktualizacjiZaplat, false);
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Selected again before the expected value and once more before the call by name, as
        // either the previous case or the direct call may have left another area current.
        DBSELECTAREA(obszar);
        const Wartosc oczekiwana = p.bezposrednio();
        DBSELECTAREA(obszar);
        // The cast to unsigned char in the loop below is required: tolower is undefined for
        // negative values other than EOF, which a plain char may hold.
        std::string nazwa = p.nazwa;
        // names are matched without regard to case
        for (char& c : nazwa)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(r.maMetodeKlasy("FUNKCJEROZLICZENIA", nazwa));
        Wartosc odpowiedz;
        // An exception ends the test here, before p.odpowiedz tries to index or unwrap an answer
        // that was never given.
        ASSERT_NO_THROW(odpowiedz = r.wywolaj("FunkcjeRozliczenia", nazwa, p.argumenty));
        EXPECT_EQ(p.odpowiedz(odpowiedz), oczekiwana) << odpowiedz.opis();
    }
    // Checked once after the loop, so it speaks for the last call only. The earlier ones are
    // followed by a fresh selection.
    EXPECT_EQ(SELECT(), obszar);
    // Closes everything at once, the row opened at the start as well as any table the operations
    // left open in the pool.
    PULAZBIOROW().zamknijWszystkie();
}

} // namespace testy_funkcje_rozliczenia
