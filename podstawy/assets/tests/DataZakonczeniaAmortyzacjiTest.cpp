#include "SrodkiTestowe.h"

namespace testy_data_zakonczenia_amortyzacji {

using namespace jx;
using namespace jx::podstawy;
using F = FunkcjeAmortyzacji;
using testy::Pola;

TEST(DataZakonczeniaAmortyzacji, EndDatesWorkedByHand)
{
    struct Przypadek {
        const char* nazwa;
        Pola pola;
        const char* zawieszona;
        const char* wynik;
    };
    const Przypadek przypadki[] = {
        {"zlikwidowany", {{"DATA_LIK", Data(2024, 5, 20)}, {"WART_POCZ", 1000}}, nullptr, "Maj 2024"},
        // 300.00 left at 100.00 a month after October: November, December, January.
        {"300 od listopada",
         {{"WART_POCZ", 12000},
          {"UMORZENIE", 11700},
          {"ST_AMORT", 10},
          {"MIES_NAMOR", "202301"},
          {"DATA_OAM", Data(2024, 10, 31)}},
         nullptr,
         "Styczeń 2025"},
        {"250 od listopada",
         {{"WART_POCZ", 12000},
          {"UMORZENIE", 11750},
          {"ST_AMORT", 10},
          {"MIES_NAMOR", "202301"},
          {"DATA_OAM", Data(2024, 10, 31)}},
         nullptr,
         "Styczeń 2025"},
        // 1 000.00 at 10 %: ten years of 100.00, used up in the 120th projected month, December
        // 2034 (the last month of the budget counts).
        {"120. miesiąc",
         {{"WART_POCZ", 1000}, {"ST_AMORT", 10}, {"MIES_NAMOR", "202412"}, {"DATA_OAM", Data(2024, 12, 31)}},
         nullptr,
         "Grudzień 2034"},
        // 1.00 a month on 500.00: beyond ten years.
        {"1,00 miesięcznie",
         {{"WART_POCZ", 500},
          {"AMORTYZ", 2},
          {"MIES_OA", 1.00},
          {"MIES_NAMOR", "202401"},
          {"DATA_OAM", Data(2024, 10, 31)}},
         nullptr,
         "(więcej niż 10 lat)"},
        // December 2024 suspended: nothing then; the years without data are not suspended, so
        // January to March 2025 use the 300.00 up.
        {"zawieszony grudzień",
         {{"WART_POCZ", 12000},
          {"UMORZENIE", 11700},
          {"ST_AMORT", 10},
          {"MIES_NAMOR", "202301"},
          {"DATA_OAM", Data(2024, 11, 30)}},
         "NNNNNNNNNNNT",
         "Marzec 2025"},
        {"nieamortyzowany", {{"WART_POCZ", 1000}, {"ST_AMORT", 10}, {"BRAK_AMO", true}}, nullptr, ""},
        // A rate of 0: more than 13 months without a charge end the projection where it is.
        {"stawka 0",
         {{"WART_POCZ", 1000}, {"ST_AMORT", 0}, {"MIES_NAMOR", "202401"}, {"DATA_OAM", Data(2024, 10, 31)}},
         nullptr,
         "Styczeń 2026"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        testy::SrodkiTestowe t;
        if (p.zawieszona) t.firma->ustawPole("ZAWIESZONA", Wartosc(p.zawieszona));
        t.srodek("ST/1", p.pola);
        t.naSrodku("ST/1");
        EXPECT_EQ(F::dataZakonczeniaAmortyzacji(), p.wynik);
    }
}

TEST(DataZakonczeniaAmortyzacji, AProjectedYearIsSuspendedByItsOwnCompany)
{
    // 300.00 left after November 2024 at 100.00 a month; the years with data of their own
    // answer from their own company.
    auto rok = [](testy::SrodkiTestowe& t, int r, const char* zawieszona) {
        std::filesystem::create_directories(t.korzen.korzen / std::to_string(r));
        const std::string firma = t.sciezka(r, "FIRMA");
        ASSERT_TRUE(XDLCREATE(firma, "FIRMA"));
        testy::dopiszWiersz(firma, {{"NAZWASKR", "Firma"}, {"ZAWIESZONA", zawieszona}});
    };
    const Pola pola = {{"WART_POCZ", 12000},
                       {"UMORZENIE", 11700},
                       {"ST_AMORT", 10},
                       {"MIES_NAMOR", "202301"},
                       {"DATA_OAM", Data(2024, 11, 30)}};
    {
        // 2025 suspended all year: December 2024, then nothing until January 2026.
        testy::SrodkiTestowe t;
        rok(t, 2025, "TTTTTTTTTTTT");
        t.srodek("ST/1", pola);
        t.naSrodku("ST/1");
        EXPECT_EQ(F::dataZakonczeniaAmortyzacji(), "Luty 2026");
        EXPECT_EQ(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba(), 2024);
    }
    {
        // 2025 and 2026 suspended: more than 13 suspended months in a row, no end date.
        testy::SrodkiTestowe t;
        rok(t, 2025, "TTTTTTTTTTTT");
        rok(t, 2026, "TTNNNNNNNNNN");
        t.srodek("ST/1", pola);
        t.naSrodku("ST/1");
        EXPECT_EQ(F::dataZakonczeniaAmortyzacji(), "");
    }
}

TEST(DataZakonczeniaAmortyzacji, BackwardSearchForTheLastCharge)
{
    testy::SrodkiTestowe t;
    // Fully depreciated: the last non-zero charge in August, DATA_OAM in December.
    t.srodek(
        "A",
        {{"WART_POCZ", 1000}, {"UMORZENIE", 1000}, {"DATA_PRZ", Data(2023, 3, 1)}, {"DATA_OAM", Data(2024, 12, 31)}});
    t.odpis("A", 2024, 7, 50);
    t.odpis("A", 2024, 8, 20);
    t.odpis("A", 2024, 9, 0);
    t.naSrodku("A");
    EXPECT_EQ(F::dataZakonczeniaAmortyzacji(), "Sierpień 2024");
    // The last charge in the month of DATA_OAM.
    t.srodek(
        "B",
        {{"WART_POCZ", 1000}, {"UMORZENIE", 1000}, {"DATA_PRZ", Data(2023, 3, 1)}, {"DATA_OAM", Data(2024, 6, 30)}});
    t.odpis("B", 2024, 6, 10);
    t.naSrodku("B");
    EXPECT_EQ(F::dataZakonczeniaAmortyzacji(), "Czerwiec 2024");
    // No charge at all: the first month not after the month of putting into use.
    t.srodek(
        "C",
        {{"WART_POCZ", 1000}, {"UMORZENIE", 1000}, {"DATA_PRZ", Data(2024, 3, 15)}, {"DATA_OAM", Data(2024, 6, 30)}});
    t.naSrodku("C");
    EXPECT_EQ(F::dataZakonczeniaAmortyzacji(), "Marzec 2024");
    // Without DATA_PRZ: the starting month.
    t.srodek("D", {{"WART_POCZ", 1000}, {"UMORZENIE", 1000}, {"DATA_OAM", Data(2024, 6, 30)}});
    t.naSrodku("D");
    EXPECT_EQ(F::dataZakonczeniaAmortyzacji(), "Czerwiec 2024");
}

// An improvement dated in the last computed month waits unsettled for the next month's
// computation, which counts it: the projection charges from that value too. 12 000.00 at 10 %
// from January 2024, 6 000.00 dated 2024-12-20, December computed: 16 800.00 left at 150.00 a
// month, used up in April 2034. Under every frequency the end is the one of the same asset
// whose improvement is already in its initial value (the model), and an improvement of
// November, settled with December, gives the same.
TEST(DataZakonczeniaAmortyzacji, AnImprovementInTheLastComputedMonthCountsInTheProjection)
{
    const testy::Pola wspolne = {{"ST_AMORT", 10},           {"UMORZENIE", 1200},
                                 {"MIES_NAMOR", "202401"},   {"DATA_PRZ", Data(2023, 12, 15)},
                                 {"DATA_ZAK", Data(2023, 12, 15)}, {"DATA_OAM", Data(2024, 12, 31)}};
    for (const char* czestotliwosc : {"M", "K", "R"}) {
        SCOPED_TRACE(czestotliwosc);
        testy::SrodkiTestowe t;
        const auto srodek = [&](const char* nr, double wartosc) {
            testy::Pola pola = wspolne;
            pola.emplace_back("WART_POCZ", wartosc);
            pola.emplace_back("CZEST_O", czestotliwosc);
            t.srodek(nr, pola);
        };
        srodek("MODEL", 18000);
        srodek("GRUDZIEN", 12000);
        t.dokument("GRUDZIEN", {{"DOKUMENT", "MT"}, {"DATA_DOK", Data(2024, 12, 20)}, {"WARTOSC", 6000}});
        srodek("LISTOPAD", 12000);
        t.dokument("LISTOPAD",
                   {{"DOKUMENT", "MT"}, {"DATA_DOK", Data(2024, 11, 20)}, {"WARTOSC", 6000}, {"ROZLICZ", true}});
        t.naSrodku("MODEL");
        const std::string model = F::dataZakonczeniaAmortyzacji();
        if (std::string(czestotliwosc) == "M") {
            EXPECT_EQ(model, "Kwiecień 2034");
        }
        for (const char* nr : {"GRUDZIEN", "LISTOPAD"}) {
            SCOPED_TRACE(nr);
            t.naSrodku(nr);
            EXPECT_EQ(F::dataZakonczeniaAmortyzacji(), model);
        }
    }
}

} // namespace testy_data_zakonczenia_amortyzacji
