// The quarter of a month and its ordinal word, directly and by name.

#include "accounting/RozliczenieKwartalne.h"
#include "accounting/KlasyKsiegowe.h"

#include "RejestrKlas.h"
#include "Wyrazenie.h"

#include <gtest/gtest.h>

using jx::Wartosc;
using jx::podstawy::RozliczenieKwartalne;

TEST(RozliczenieKwartalne, QuarterOfEveryMonthAndOfMonthsOutOfRange)
{
    struct Przypadek {
        double miesiac;
        int kwartal;
    };
    // A month past the end of a quarter belongs to the next one, so 3.5 gives 2 and 6.01 gives 3,
    // as rounding month / 3 upwards does. Results are held within 1 to 4: 0 and -5 give 1, and 13
    // gives 4.
    const Przypadek przypadki[] = {{1, 1},  {2, 1},  {3, 1},  {4, 2}, {5, 2},  {6, 2},  {7, 3},   {8, 3},    {9, 3},
                                   {10, 4}, {11, 4}, {12, 4}, {0, 1}, {-5, 1}, {13, 4}, {3.5, 2}, {6.01, 3}, {9.5, 4}};
    for (const auto& p : przypadki)
        EXPECT_EQ(RozliczenieKwartalne::Kwartal(p.miesiac), p.kwartal) << p.miesiac;
}

TEST(RozliczenieKwartalne, OrdinalWordTakesAMonthNotAQuarter)
{
    struct Przypadek {
        double miesiac;
        const char* slowo;
    };
    // Month 4 tells the two readings apart: as a month it is "drugi", as a quarter it would be
    // "czwarty".
    const Przypadek przypadki[] = {{1, "pierwszy"}, {5, "drugi"}, {9, "trzeci"}, {12, "czwarty"}, {4, "drugi"}};
    for (const auto& p : przypadki)
        EXPECT_EQ(RozliczenieKwartalne::KwartalSlownie(p.miesiac), p.slowo) << p.miesiac;
}

TEST(RozliczenieKwartalne, ReachedByNameFromAnExpression)
{
    jx::podstawy::zarejestrujKlasyKsiegowe();
    // The class name in capitals resolves just as the mixed-case one below.
    EXPECT_EQ(jx::Wyrazenie::kompiluj("ROZLICZENIEKWARTALNE():KwartalSlownie(4)")->oblicz(), Wartosc("drugi"));
    EXPECT_EQ(jx::Wyrazenie::kompiluj("RozliczenieKwartalne():Kwartal(11)")->oblicz(), Wartosc(4));
}
