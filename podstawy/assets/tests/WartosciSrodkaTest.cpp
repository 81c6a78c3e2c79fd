/*
 * Checks how fixed assets are valued: initial and inventory values built from documents, yearly
 * and cumulative charges, the month count of a yearly charge, and values read from a month's copy.
 * The tests write rows into real table files under a temporary data root and then call the static
 * methods of FunkcjeAmortyzacji, which find those tables through the public variables and the
 * current work area. Because that state is global, a fixture object must be alive during the
 * calls, and its destructor closes the areas again. Expected amounts are plain sums of the rows
 * written just before, so a changed row changes the numbers below it.
 */
#include "SrodkiTestowe.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "PomocTabel.h"
#include "Sciezki.h"

#include <functional>

namespace testy_wartosci_srodka {

using namespace jx;
using namespace jx::podstawy;
using F = FunkcjeAmortyzacji;

namespace {

// Prepares the three asset tables for a year other than the fixture's own, whose constructor
// creates only that one year. Call it before dokument or odpis writes rows to that year.
void tabeleRoku(testy::SrodkiTestowe& t, int rok)
{
    // The year's folder comes first, since the table files are created inside it.
    std::filesystem::create_directories(t.korzen.korzen / std::to_string(rok));
    for (const char* tabela : {"SRODKI", "AMORTYZ", "DOKUMENT"})
        EXPECT_TRUE(XDLCREATE(t.sciezka(rok, tabela), tabela));
}

} // namespace

TEST(WartosciSrodka, InitialAndInventoryValues)
{
    testy::SrodkiTestowe t;
    const Data zakupu(2024, 1, 10);
    t.dokument("A", {{"DOKUMENT", "MT"}, {"WARTOSC", 2000}, {"ROZLICZ", true}});
    t.dokument("A", {{"DOKUMENT", "PK"}, {"ZM_WINWEN", -500}, {"ROZLICZ", true}});
    t.dokument("A", {{"DOKUMENT", "LT"}, {"WARTOSC", 3000}, {"ROZLICZ", true}});
    t.dokument("A", {{"DOKUMENT", "BO"}, {"WARTOSC", 99999}, {"ROZLICZ", true}}); // contributes nothing
    // The full initial value leaves the liquidation out: 10000 + 2000 - 500 = 11500. The next
    // value also takes off the LT document, 11500 - 3000 = 8500, and the inventory value then
    // subtracts the depreciation passed in, 8500 - 1500 = 7000.
    EXPECT_DOUBLE_EQ(F::WartoscPoczatkowaPelna("A", 10000, zakupu), 11500.00);
    EXPECT_DOUBLE_EQ(F::WartoscPoczatkowa("A", 10000, zakupu), 8500.00);
    EXPECT_DOUBLE_EQ(F::WartoscInwentarzowa("A", 10000, 1500, zakupu), 7000.00);

    // Every settled document counts, whatever documents not yet settled stand between them
    // (an increase entered before an earlier one waits for the month after its date).
    t.dokument("B", {{"DOKUMENT", "MT"}, {"WARTOSC", 1000}, {"ROZLICZ", true}});
    // Without ROZLICZ this document is unsettled. It stands between two settled ones, so a scan
    // that stopped at it would lose the 200 that follows.
    t.dokument("B", {{"DOKUMENT", "MT"}, {"WARTOSC", 500}});
    t.dokument("B", {{"DOKUMENT", "MT"}, {"WARTOSC", 200}, {"ROZLICZ", true}});
    // The settled value is 10000 + 1000 + 200 = 11200; the full one adds the unsettled 500 as
    // well, giving 11700. The settled inventory value is 11200 - 2500 = 8700.
    EXPECT_DOUBLE_EQ(F::WartoscPoczatkowaRozliczona("B", 10000, zakupu), 11200.00);
    EXPECT_DOUBLE_EQ(F::WartoscPoczatkowaPelna("B", 10000, zakupu), 11700.00);
    EXPECT_DOUBLE_EQ(F::WartoscInwentarzowaRozliczona("B", 10000, 2500, zakupu), 8700.00);

    // Never below 0.00.
    t.dokument("C", {{"DOKUMENT", "PK"}, {"ZM_WINWEN", -20000}, {"ROZLICZ", true}});
    // 10000 - 20000 would be negative and is held at zero; likewise in the next line, where 8500
    // of initial value meets 9000 of depreciation.
    EXPECT_DOUBLE_EQ(F::WartoscPoczatkowa("C", 10000, zakupu), 0.00);
    EXPECT_DOUBLE_EQ(F::WartoscInwentarzowa("A", 10000, 9000, zakupu), 0.00);
    EXPECT_DOUBLE_EQ(F::WartoscPoczatkowa("", 10000, zakupu), 0.00); // no inventory number

    // Documents of every year from the purchase on; without a purchase date from 2000.
    tabeleRoku(t, 2005);
    t.dokument("D", {{"DOKUMENT", "MT"}, {"WARTOSC", 300}, {"ROZLICZ", true}}, 2005);
    // An empty purchase date still reaches the 2005 document, 1000 + 300 = 1300. A purchase in
    // 2010 starts the range after it, so the same asset keeps 1000.
    EXPECT_DOUBLE_EQ(F::WartoscPoczatkowa("D", 1000, Data()), 1300.00);
    EXPECT_DOUBLE_EQ(F::WartoscPoczatkowa("D", 1000, Data(2010, 1, 1)), 1000.00);
}

// An improvement or a monthly charge whose amount field holds a damaged form gives the asset no
// value: each reading of the value raises the refusal naming the table, the field, the row and
// what it holds, never the value computed as if the amount were 0.
TEST(WartosciSrodka, ADamagedAmountGivesNoValueAndNamesTheField)
{
    const std::vector<std::string> formy = {"nan", "0x10",  "1e300", "-inf",
                                            "1,5", "8.0.0", "2 0",   std::string("\x01\x02", 2)};
    // Builds a damaged number as the field would hold it, right-aligned with spaces to the width
    // the catalogue declares. The field must exist there and be at least as wide as the form,
    // because the subtraction is unsigned.
    const auto uszkodzona = [](const char* tabela, const char* pole, const std::string& forma) {
        std::size_t szerokosc = 0;
        for (const PoleTabeli& p : Katalog::tabela(tabela)->pola)
            if (p.nazwa == pole) szerokosc = static_cast<std::size_t>(p.dlugosc);
        return Wartosc::uszkodzonaLiczba("", std::string(szerokosc - forma.size(), ' ') + forma);
    };
    const Data zakupu(2024, 1, 10);
    // One way to damage an amount: wpisz adds the row with the damaged field, and wartosc reads a
    // value that depends on it. The table and field names serve both to find the width and to
    // check the message.
    struct Przypadek {
        const char* tabela;
        const char* pole;
        std::function<void(testy::SrodkiTestowe&, const Wartosc&)> wpisz;
        std::function<double()> wartosc;
    };
    const Przypadek przypadki[] = {
        {"DOKUMENT", "WARTOSC",
         [](testy::SrodkiTestowe& t, const Wartosc& w) {
             t.dokument("A", {{"DOKUMENT", "MT"}, {"WARTOSC", w}, {"ROZLICZ", true}});
         },
         [&] { return F::WartoscPoczatkowa("A", 10000, zakupu); }},
        {"DOKUMENT", "WARTOSC",
         [](testy::SrodkiTestowe& t, const Wartosc& w) {
             t.dokument("A", {{"DOKUMENT", "LT"}, {"WARTOSC", w}, {"ROZLICZ", true}});
         },
         [&] { return F::WartoscInwentarzowa("A", 10000, 0, zakupu); }},
        {"DOKUMENT", "ZM_WINWEN",
         [](testy::SrodkiTestowe& t, const Wartosc& w) {
             t.dokument("A", {{"DOKUMENT", "PK"}, {"ZM_WINWEN", w}, {"ROZLICZ", true}});
         },
         [&] { return F::WartoscPoczatkowaPelna("A", 10000, zakupu); }},
        {"AMORTYZ", "WARTOSC",
         [](testy::SrodkiTestowe& t, const Wartosc& w) {
             testy::dopiszWiersz(t.sciezka(2024, "AMORTYZ"),
                                 {{"ROK", 2024}, {"MSC_AMO", 2}, {"NR_INWEN", "A"}, {"WARTOSC", w}});
         },
         [] { return F::WartoscOdpisowAmortyzacyjnychWRoku("A", 2024, false); }},
    };
    for (const Przypadek& p : przypadki)
        for (const std::string& forma : formy) {
            SCOPED_TRACE(std::string(p.tabela) + "." + p.pole + " \"" + forma + "\"");
            // A fresh fixture for each form, so that a damaged row from one round cannot cause the
            // refusal expected in the next.
            testy::SrodkiTestowe t;
            t.odpis("A", 2024, 1, 100.00);
            // Sound rows stand beside the damaged one. If the damage were read as 0, the document
            // cases would give 10000 + 2000 = 12000 and the charge case 100.00, both plausible
            // amounts.
            t.dokument("A", {{"DOKUMENT", "MT"}, {"WARTOSC", 2000}, {"ROZLICZ", true}});
            p.wpisz(t, uszkodzona(p.tabela, p.pole, forma));
            // The message shows control bytes as hexadecimal codes in angle brackets; the other
            // forms appear in it unchanged.
            const std::string widoczne = forma[0] == '\x01' ? "<01><02>" : forma;
            try {
                const double v = p.wartosc();
                // Returning at all is the failure, whatever the amount.
                ADD_FAILURE() << "valued " << v;
            } catch (const BladWykonania& b) {
                // The match stops after the word for the row, so the row number itself is not
                // compared.
                EXPECT_NE(b.tekst().find("„" + widoczne + "” w tabeli „" + p.tabela + ".DBF”, pole „" + p.pole +
                                         "”, wiersz "),
                          std::string::npos)
                    << b.tekst();
            }
        }
}

TEST(WartosciSrodka, ChargesOfAYearAndUpToAYear)
{
    testy::SrodkiTestowe t;
    t.srodek("K", {{"KUP", true}, {"KUP_PROC", 50}});
    t.odpis("K", 2024, 1, 100.00);
    t.odpis("K", 2024, 2, 33.34);
    t.odpis("X", 2024, 2, 7.00);
    // The flag applies the asset's KUP_PROC share of 50 percent to each charge; without it the sum
    // is the whole 100.00 + 33.34 = 133.34.
    EXPECT_DOUBLE_EQ(F::WartoscOdpisowAmortyzacyjnychWRoku("K", 2024, true), 66.67); // 50.00 + 16.67, each rounded
    EXPECT_DOUBLE_EQ(F::WartoscOdpisowAmortyzacyjnychWRoku("K"), 133.34);
    EXPECT_DOUBLE_EQ(F::WartoscOdpisowAmortyzacyjnychWRoku("X", 2024, true), 7.00); // no row: all of it
    // No tables exist yet for 2023, and the answer is zero rather than an error.
    EXPECT_DOUBLE_EQ(F::WartoscOdpisowAmortyzacyjnychWRoku("K", 2023), 0.00);
    EXPECT_EQ(F::PrzygotujKUP("K"), 50.0);
    EXPECT_FALSE(F::PrzygotujKUP("X").has_value());

    // Put into use in 2021 with an opening balance: the charges of 2021 to 2023 and the
    // opening depreciation; an "OT" document instead resets it.
    for (int rok : {2021, 2022, 2023})
        tabeleRoku(t, rok);
    // Written directly because srodek adds rows only to the fixture's own year. DATA_PRZ in this
    // row decides that the sum starts in 2021.
    testy::dopiszWiersz(t.sciezka(2023, "SRODKI"), {{"ROK", 2023}, {"NR_INWEN", "S"}, {"DATA_PRZ", Data(2021, 6, 1)}});
    t.odpis("S", 2021, 12, 1000);
    t.odpis("S", 2022, 12, 1200);
    t.odpis("S", 2023, 12, 1200);
    t.odpis("S", 2024, 12, 1200); // after the year asked
    t.dokument("S", {{"DOKUMENT", "BO"}, {"UMORZENIE", 4000}}, 2021);
    // The charges are 1000 + 1200 + 1200 = 3400, and the BO document of 2021 brings in 4000 of
    // earlier depreciation.
    EXPECT_DOUBLE_EQ(F::WartoscOdpisowAmortyzacyjnychDoRokuWlacznie("S", 2023), 3400.00 + 4000.00);
    t.dokument("S", {{"DOKUMENT", "OT"}}, 2021);
    EXPECT_DOUBLE_EQ(F::WartoscOdpisowAmortyzacyjnychDoRokuWlacznie("S", 2023), 3400.00);
    // Without a row in the year asked, only that year counts.
    EXPECT_DOUBLE_EQ(F::WartoscOdpisowAmortyzacyjnychDoRokuWlacznie("S", 2024), 1200.00);
}

TEST(WartosciSrodka, MonthsOfTheYearlyCharge)
{
    testy::SrodkiTestowe t;
    struct Przypadek {
        const char* sezon;
        bool sezonr;
        int miesiecy;
    };
    // The season is twelve letters, one per month. "TNNTNNNNNNNT" has T in months 1, 4 and 12,
    // hence 3; SEZONR overrides this with 12, and a season that is empty or has no T also means
    // 12.
    const Przypadek przypadki[] = {
        {"", false, 12},
        {"NNNNNNNNNNNN", false, 12},
        {"TNNTNNNNNNNT", false, 3},
        {"TNNTNNNNNNNT", true, 12},
        {"TTTTTTTTTTTT", false, 12},
    };
    int n = 0;
    for (const auto& p : przypadki) {
        const std::string nr = "S" + std::to_string(++n);
        t.srodek(nr, {{"SEZON", p.sezon}, {"SEZONR", p.sezonr}});
        // liczbaMiesiecy takes no argument and works on the current row, so the asset must be
        // selected first. The numbers differ because naSrodku stops at the first match.
        t.naSrodku(nr);
        EXPECT_EQ(F::liczbaMiesiecy(), p.miesiecy) << p.sezon << " " << p.sezonr;
    }
}

TEST(WartosciSrodka, InventoryValueInAMonthCopy)
{
    testy::SrodkiTestowe t;
    const auto kopia = t.korzen.korzen / "2024" / "ST-03";
    std::filesystem::create_directories(kopia);
    ASSERT_TRUE(XDLCREATE((kopia / "SRODKI").string(), "SRODKI"));
    testy::dopiszWiersz((kopia / "SRODKI").string(), {{"NR_INWEN", "ST/1"}, {"WART_POCZ", 5000}, {"UMORZENIE", 500}});
    testy::dopiszWiersz((kopia / "SRODKI").string(), {{"NR_INWEN", "ST/2"}, {"WART_POCZ", 700}});
    testy::dopiszWiersz((kopia / "SRODKI").string(), {{"NR_INWEN", "ST/1"}, {"WART_POCZ", 5000}, {"UMORZENIE", 1000}});
    // Taken before the calls, to show at the end that reading a copy leaves the data directory and
    // the accounting year as they were, also after the calls that found nothing.
    const std::string katalog = ZmiennePubliczne::pobierz("KatalogDanych").jakoTekst();
    // "202403" leads to the folder 2024/ST-03, and the spaces around the number are ignored. The
    // last ST/1 row gives 5000 - 1000 = 4000; the first would give 4500.
    EXPECT_DOUBLE_EQ(F::WartoscInwentarzowaSrodkaTrwalego(" ST/1 ", "202403").liczba(), 4000.00); // the last row
    EXPECT_TRUE(F::WartoscInwentarzowaSrodkaTrwalego("ST/9", "202403").jestNil());
    EXPECT_TRUE(F::WartoscInwentarzowaSrodkaTrwalego("ST/1", "202404").jestNil()); // no copy
    EXPECT_EQ(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba(), 2024);
    EXPECT_EQ(ZmiennePubliczne::pobierz("KatalogDanych").jakoTekst(), katalog);
}

// A month's copy is valued from its own tables as they stood, with the documents dated up to
// its month: never with the live year's later improvement or liquidation.
TEST(WartosciSrodka, AMonthCopyIsValuedFromItsOwnTables)
{
    testy::SrodkiTestowe t;
    testy::kopiaMiesiaca(t.korzen.korzen, 2024, 3,
                         {{"NR_INWEN", "S1"}, {"WART_POCZ", 12000}, {"UMORZENIE", 300}, {"DATA_ZAK", Data(2024, 1, 5)}},
                         {});
    // April counts the improvement of 10 February, 12000 + 1000 - 400 = 12600. The 9000 of 10 May
    // lies in the same copy but is dated after its month. March has no documents: 12000 - 300 =
    // 11700.
    testy::kopiaMiesiaca(
        t.korzen.korzen, 2024, 4,
        {{"NR_INWEN", "S1"}, {"WART_POCZ", 12000}, {"UMORZENIE", 400}, {"DATA_ZAK", Data(2024, 1, 5)}},
        {{{"ROK", 2024},
          {"NR_INWEN", "S1"},
          {"DOKUMENT", "MT"},
          {"DATA_DOK", Data(2024, 2, 10)},
          {"WARTOSC", 1000},
          {"ROZLICZ", true}},
         {{"ROK", 2024}, {"NR_INWEN", "S1"}, {"DOKUMENT", "MT"}, {"DATA_DOK", Data(2024, 5, 10)}, {"WARTOSC", 9000}}});
    struct Przypadek {
        const char* nazwa;
        std::vector<testy::Pola> dokumentyRoku; // the live year's
        double marzec, kwiecien;
    };
    const Przypadek przypadki[] = {
        {"bez dokumentów", {}, 11700.00, 12600.00},
        {"ulepszenie w czerwcu",
         {{{"DOKUMENT", "MT"}, {"DATA_DOK", Data(2024, 6, 10)}, {"WARTOSC", 6000}, {"ROZLICZ", true}}},
         11700.00,
         12600.00},
        {"likwidacja w sierpniu",
         {{{"DOKUMENT", "LT"}, {"DATA_DOK", Data(2024, 8, 20)}, {"WARTOSC", 12000}, {"ROZLICZ", true}}},
         11700.00,
         12600.00},
    };
    // The fixture is shared by the cases, so live documents add up: the last case runs with both
    // the June improvement and the August liquidation present. The expected values stay the same
    // throughout.
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        for (const auto& d : p.dokumentyRoku)
            t.dokument("S1", d);
        EXPECT_DOUBLE_EQ(F::WartoscInwentarzowaSrodkaTrwalego("S1", "202403").liczba(), p.marzec);
        EXPECT_DOUBLE_EQ(F::WartoscInwentarzowaSrodkaTrwalego("S1", "202404").liczba(), p.kwiecien);
    }
}

TEST(WartosciSrodka, QuestionsAboutTheTables)
{
    testy::SrodkiTestowe t;
    EXPECT_TRUE(F::OstatniMiesiacAmortyzacji().jestNil());
    EXPECT_FALSE(F::BylaAmortyzacja());
    t.odpis("B", 2024, 5, 10);
    t.odpis("A", 2024, 11, 10);
    t.odpis("C", 2024, 3, 10);
    // The highest month wins, not the last row written, which is month 3.
    EXPECT_EQ(F::OstatniMiesiacAmortyzacji().liczba(), 11);
    t.srodek("A", {});
    // Charges in AMORTYZ do not answer this question: A has one, yet the result turns true only
    // once an asset row carries DATA_OAM.
    EXPECT_FALSE(F::BylaAmortyzacja());
    t.srodek("B", {{"DATA_OAM", Data(2024, 5, 31)}});
    EXPECT_TRUE(F::BylaAmortyzacja());
    // The question about one asset goes by its charges instead: A has a row in AMORTYZ but no
    // DATA_OAM, while D has no charge.
    EXPECT_TRUE(F::BylaAmortyzacjaDlaSrodka("A"));
    EXPECT_FALSE(F::BylaAmortyzacjaDlaSrodka("D"));
}

} // namespace testy_wartosci_srodka
