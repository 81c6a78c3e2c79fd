/*
 * Checks date arithmetic, the day of the week, the text forms and the month and year limits
 * against fixed calendar dates. A date that cannot exist is expected to come back empty rather
 * than throw, and emptiness carries through further calculation. The date separator and a fixed
 * today outlast the calls that set them, so the tests that change them put them back.
 */
#include "Data.h"
#include "UstalonyDzien.h"

#include <gtest/gtest.h>

namespace testy_data {

using namespace jx;

TEST(Data, CalendarArithmetic)
{
    const Data d(2024, 2, 28);
    EXPECT_EQ((d + 1).dzien(), 29);
    EXPECT_EQ((d + 2).miesiac(), 3);
    // 2024 is a leap year, so the span from one 1 January to the next is 366 days.
    EXPECT_EQ(Data(2025, 1, 1) - Data(2024, 1, 1), 366);
    EXPECT_EQ(Data(2023, 3, 1) - 1, Data(2023, 2, 28));
    EXPECT_TRUE(Data(2023, 2, 29).pusta());
    EXPECT_TRUE(Data(2023, 13, 1).pusta());
    EXPECT_TRUE((Data() + 5).pusta());
    EXPECT_LT(Data(2020, 1, 1), Data(2020, 1, 2));
    // Empty sorts below a real date, even one as early as 1900.
    EXPECT_LT(Data(), Data(1900, 1, 1));
}

TEST(Data, DayOfWeekCountsSundayAs1)
{
    struct Przypadek {
        Data data;
        int dzien;
    };
    const Przypadek przypadki[] = {
        {Data(2026, 12, 12), 7}, // Saturday
        {Data(2026, 12, 13), 1}, // Sunday
        {Data(2024, 2, 29), 5},  // Thursday
        {Data(2000, 1, 1), 7},
        {Data(), 0},
    };
    for (const auto& p : przypadki) EXPECT_EQ(DOW(p.data), p.dzien) << p.data.dtos();
}

TEST(Data, TextForms)
{
    ustawSeparatorDaty("-");
    EXPECT_EQ(DTOS(Data(2026, 1, 5)), "20260105");
    EXPECT_EQ(DTOS(Data()), "        ");
    EXPECT_EQ(STOD("20260105"), Data(2026, 1, 5));
    EXPECT_TRUE(STOD("2026010").pusta());
    EXPECT_TRUE(STOD("        ").pusta());
    EXPECT_TRUE(STOD("20261341").pusta());
    EXPECT_EQ(DTOC(Data(2026, 1, 5)), "05-01-2026");
    // Blanks stand in for the digits, so an empty date keeps the ten-character width of a real
    // one.
    EXPECT_EQ(DTOC(Data()), "  -  -    ");
    ustawSeparatorDaty(".");
    EXPECT_EQ(DTOC(Data(2026, 1, 5)), "05.01.2026");
    EXPECT_EQ(CTOD("05.01.2026"), Data(2026, 1, 5));
    // A text written with another separator still reads.
    EXPECT_EQ(CTOD("05-01-2026"), Data(2026, 1, 5));
    // Day and month may have one digit, and the slash reads though the separator in force is a
    // dot.
    EXPECT_EQ(CTOD("5/1/2026"), Data(2026, 1, 5));
    EXPECT_TRUE(CTOD("  .  .    ").pusta());
    EXPECT_TRUE(CTOD("31.02.2026").pusta());
    EXPECT_TRUE(CTOD("abc").pusta());
    ustawSeparatorDaty("-");
    EXPECT_EQ(Data(2026, 3, 9).iso(), "2026-03-09");
    EXPECT_EQ(Data::zIso("2026-03-09"), Data(2026, 3, 9));
    EXPECT_TRUE(Data::zIso("09-03-2026").pusta());
}

TEST(Data, MonthAndYearBoundaries)
{
    EXPECT_EQ(OSTATNIDZIENMIESIACA(2024, 2), Data(2024, 2, 29));
    EXPECT_EQ(OSTATNIDZIENMIESIACA(2023, 2), Data(2023, 2, 28));
    EXPECT_EQ(OSTATNIDZIENMIESIACA(Data(2026, 4, 10)), Data(2026, 4, 30));
    EXPECT_EQ(PIERWSZYDZIENMIESIACA(Data(2026, 4, 10)), Data(2026, 4, 1));
    EXPECT_EQ(PIERWSZYDZIENMIESIACA(2026, 12), Data(2026, 12, 1));
    EXPECT_EQ(PIERWSZYDZIENROKU(2025), Data(2025, 1, 1));
    EXPECT_EQ(OSTATNIDZIENROKU(Data(2025, 6, 1)), Data(2025, 12, 31));
    EXPECT_EQ(GOTOWADATA(2026, 2, 30), Data());
    EXPECT_TRUE(OSTATNIDZIENMIESIACA(Data()).pusta());
    EXPECT_FALSE(Data::dzis().pusta());
}

// A fixed today holds until an empty date gives the clock back.
TEST(Data, TodayCanBeHeldAtOneDay)
{
    const Data dawno(2001, 2, 3);
    ustalDzis(dawno);
    EXPECT_EQ(Data::dzis(), dawno);
    // Read twice to show that the hold is not used up by the first call.
    EXPECT_EQ(Data::dzis(), dawno);
    ustalDzis(Data());
    EXPECT_FALSE(Data::dzis().pusta());
    EXPECT_NE(Data::dzis(), dawno);
}

} // namespace testy_data
