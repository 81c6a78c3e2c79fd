/*
 * Pins the VAT rates that StawkiVAT::DlaKraju gives for a country in a given year and month.
 * Expected lists are held as texts and compared whole, so the order and number of rates matter as
 * well as their values. Tables of cases cover the months on both sides of a change, the ways a
 * country may be written, and the count of countries that have rates in each period. No table file
 * or fixture is involved: the calls are static and need no preparation.
 */
#include "vat/StawkiVAT.h"

#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

namespace testy_stawki_krajow_u_e {

using namespace jx;
using namespace jx::podstawy;

namespace {

// Turns each decimal into its text, with a dot as separator, so that 25.5 is compared exactly and
// a failed check prints readable figures.
std::vector<std::string> teksty(const std::vector<Dziesietna>& procenty)
{
    std::vector<std::string> t;
    for (const auto& p : procenty)
        t.push_back(p.tekst());
    return t;
}

using L = std::vector<std::string>;

// One key per row that can exist, 33 in all; two spaces stand for the domestic row. GB and XG are
// both listed although no tested period has rates for both, which is why the counts below never
// reach 33.
const char* const KLUCZE[] = {"  ", "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR",
                              "EL", "XG", "ES", "NL", "IE", "LT", "LU", "LV", "MT", "DE", "PL",
                              "PT", "XM", "XA", "RO", "SK", "SI", "SE", "HU", "GB", "IT", "XI"};

} // namespace

TEST(StawkiKrajowUE, RatesOfAMemberStateByPeriod)
{
    struct Przypadek {
        std::string kraj;
        int rok;
        int miesiac;
        L stawki;
    };
    // Neighbouring months catch a period that starts too early or too late: RO changes between
    // 2025/7 and 2025/8, FI between 2024 and 2025. An empty list means that no rates apply, as for
    // GB from 2023. A two-letter key that is not matched also gives an empty list, whereas an
    // unknown longer name falls back to the domestic rates.
    const Przypadek przypadki[] = {
        {"RO", 2025, 7, {"19", "9", "5"}},
        {"RO", 2025, 8, {"21", "11"}},
        {"EE", 2025, 1, {"22", "9"}},
        {"EE", 2025, 7, {"24", "9"}},
        {"FI", 2024, 1, {"24", "14", "10", "25.5"}},
        {"FI", 2025, 12, {"25.5", "14", "10"}},
        {"LU", 2022, 1, {"17", "8", "3"}},
        {"LU", 2023, 5, {"16", "13", "7", "3"}},
        {"LU", 2024, 5, {"17", "14", "8", "3"}},
        {"GB", 2022, 1, {"20", "5"}},
        {"GB", 2023, 1, {}},
        {"XG", 2024, 12, {}},
        {"CZ", 2023, 12, {"21", "15", "10"}},
        {"CZ", 2024, 1, {"21", "12"}},
        {"SK", 2024, 12, {"20", "10"}},
        {"SK", 2025, 1, {"23", "19", "5"}},
        {"IE", 2010, 1, {"23", "13.5", "9", "4.8"}},
        {"FR", 2031, 1, {"20", "10", "5.5", "2.1"}},
        {"LT", 2026, 1, {"21", "12", "5"}},
        {"de", 2024, 1, {}}, // keys are matched with their case
        {"DE", 2024, 1, {"19", "7"}},
        {"", 2024, 1, {"23", "8", "5"}},
        {"   ", 2019, 1, {"23", "8", "5"}},
        {" PL ", 2025, 9, {"23", "8", "5"}},
        {"Kraj nieznany", 2025, 9, {"23", "8", "5"}}, // a name no code is found for: the domestic row
        {" Niemcy ", 2025, 9, {"19", "7"}},           // names go through the country codes
        {"Republika Czeska", 2023, 2, {"21", "15", "10"}},
        {"rumunia", 2025, 8, {"21", "11"}},
        {"Polska", 2025, 9, {"23", "8", "5"}},
        {"X", 2025, 9, {"23", "8", "5"}}, // not two letters: looked up as a name
    };
    // The quotes in the message make blank and padded keys visible when a case fails.
    for (const auto& p : przypadki)
        EXPECT_EQ(teksty(StawkiVAT::DlaKraju(p.kraj, p.rok, p.miesiac)), p.stawki)
            << "'" << p.kraj << "' " << p.rok << "/" << p.miesiac;
}

// Figures that differ from the rates the program first carried: the Azores' 16 % (from
// 1 July 2021, before the one-stop shop began), the Greek islands' 4 % (30 % below the
// mainland's 6 %) and Finland's 13.5 % (from 1 January 2026).
TEST(StawkiKrajowUE, RatesMendedToThoseInForce)
{
    struct Przypadek {
        std::string kraj;
        int rok;
        int miesiac;
        L stawki;
    };
    // XA is asked in three different years and XG in two, so a figure that is right in one period
    // but wrong in another still fails. FI here follows the 14% expected for 2025/12 above.
    const Przypadek przypadki[] = {
        {"XA", 2021, 7, {"16", "9", "4"}}, {"XA", 2023, 6, {"16", "9", "4"}}, {"XA", 2024, 6, {"16", "9", "4"}},
        {"XG", 2025, 3, {"17", "9", "4"}}, {"XG", 2026, 3, {"17", "9", "4"}}, {"FI", 2026, 1, {"25.5", "13.5", "10"}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(teksty(StawkiVAT::DlaKraju(p.kraj, p.rok, p.miesiac)), p.stawki) << p.kraj << " " << p.rok;
}

TEST(StawkiKrajowUE, DateGivesYearAndMonthAndEveryPeriodHasItsRows)
{
    // Only the month decides: the last day of June still has 22, the first of July already 24.
    EXPECT_EQ(teksty(StawkiVAT::DlaKraju("EE", Data(2025, 6, 30))), (L{"22", "9"}));
    EXPECT_EQ(teksty(StawkiVAT::DlaKraju("EE", Data(2025, 7, 1))), (L{"24", "9"}));
    // Leaving the month out means January, so a change later in the year, such as 24 from July,
    // does not show.
    EXPECT_EQ(teksty(StawkiVAT::DlaKraju("EE", 2025)), (L{"22", "9"})); // month 1

    // 32 rows from 2025 on, 31 in 2024 and 2023 (no XG), 32 up to 2022 (GB, no XG).
    struct Okres {
        int rok;
        int miesiac;
        int wierszy;
    };
    for (const auto& o : {Okres{2026, 1, 32}, Okres{2025, 9, 32}, Okres{2025, 7, 32}, Okres{2025, 1, 32},
                          Okres{2024, 1, 31}, Okres{2023, 1, 31}, Okres{2021, 7, 32}}) {
        // A key counts as a row when its list is not empty, so an absent country and one without
        // rates look the same here. From 2025 only GB drops out of the 33 keys, giving 32; in 2023
        // and 2024 XG is missing too, giving 31.
        int wierszy = 0;
        for (const char* k : KLUCZE)
            if (!StawkiVAT::DlaKraju(k, o.rok, o.miesiac).empty()) ++wierszy;
        EXPECT_EQ(wierszy, o.wierszy) << o.rok << "/" << o.miesiac;
    }
}

TEST(StawkiKrajowUE, AChangedListChangesNothingThatFollows)
{
    // The list is the test's own copy, so emptying it must leave the rates that the next call
    // returns untouched.
    auto lista = StawkiVAT::DlaKraju("DE", 2024, 1);
    lista.clear();
    EXPECT_EQ(teksty(StawkiVAT::DlaKraju("DE", 2024, 1)), (L{"19", "7"}));
}

} // namespace testy_stawki_krajow_u_e
