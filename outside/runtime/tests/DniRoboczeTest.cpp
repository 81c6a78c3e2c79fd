#include "DniRobocze.h"

#include <gtest/gtest.h>

namespace testy_dni_robocze {

using namespace jx;

TEST(DniRobocze, EasterSundayOfKnownYears)
{
    struct Przypadek {
        int rok;
        Data wielkanoc;
    };
    const Przypadek przypadki[] = {
        {2008, Data(2008, 3, 23)}, {2011, Data(2011, 4, 24)}, {2019, Data(2019, 4, 21)},
        {2024, Data(2024, 3, 31)}, {2025, Data(2025, 4, 20)}, {2038, Data(2038, 4, 25)},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(WIELKANOC(p.rok), p.wielkanoc) << p.rok;
}

// Every public holiday on a weekday moves to the next working day; the day before it and
// the working day found are working days.
TEST(DniRobocze, EveryPublicHolidayMovesToTheNextWorkingDay)
{
    struct Przypadek {
        Data swieto;
        Data roboczy;
    };
    const Przypadek przypadki[] = {
        {Data(2024, 1, 1), Data(2024, 1, 2)},     // New Year, Monday
        {Data(2025, 1, 6), Data(2025, 1, 7)},     // Epiphany, Monday
        {Data(2024, 4, 1), Data(2024, 4, 2)},     // Easter Monday
        {Data(2011, 4, 25), Data(2011, 4, 26)},   // Easter Monday
        {Data(2025, 4, 21), Data(2025, 4, 22)},   // Easter Monday
        {Data(2024, 5, 1), Data(2024, 5, 2)},     // Labour Day, Wednesday
        {Data(2024, 5, 3), Data(2024, 5, 6)},     // Constitution Day, Friday: over the weekend
        {Data(2024, 5, 30), Data(2024, 5, 31)},   // Corpus Christi
        {Data(2025, 6, 19), Data(2025, 6, 20)},   // Corpus Christi
        {Data(2026, 6, 4), Data(2026, 6, 5)},     // Corpus Christi
        {Data(2024, 8, 15), Data(2024, 8, 16)},   // Assumption
        {Data(2023, 11, 1), Data(2023, 11, 2)},   // All Saints
        {Data(2025, 11, 11), Data(2025, 11, 12)}, // Independence Day
        {Data(2025, 12, 24), Data(2025, 12, 29)}, // Christmas Eve from 2025: through Christmas and the weekend
        {Data(2026, 12, 24), Data(2026, 12, 28)}, // Thursday: Christmas, the weekend
        {Data(2024, 12, 25), Data(2024, 12, 27)}, // Christmas and its second day
        {Data(2024, 12, 26), Data(2024, 12, 27)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.swieto.iso());
        EXPECT_TRUE(jestSwietem(p.swieto));
        EXPECT_EQ(DZIENROBOCZY(p.swieto), p.roboczy);
        EXPECT_TRUE(jestDniemRoboczym(p.roboczy));
    }
}

TEST(DniRobocze, WeekendsAndWorkingDaysAcrossYears)
{
    struct Przypadek {
        Data data;
        Data roboczy;
    };
    const Przypadek przypadki[] = {
        {Data(2024, 10, 19), Data(2024, 10, 21)},                                       // Saturday
        {Data(2024, 10, 20), Data(2024, 10, 21)},                                       // Sunday
        {Data(2024, 5, 25), Data(2024, 5, 27)},                                         // Saturday
        {Data(2019, 3, 2), Data(2019, 3, 4)},     {Data(2030, 2, 3), Data(2030, 2, 4)}, // Sunday
        {Data(2024, 4, 25), Data(2024, 4, 25)},                                         // a Thursday stays
        {Data(2025, 1, 20), Data(2025, 1, 20)},                                         // a Monday stays
        {Data(2024, 12, 24), Data(2024, 12, 24)}, // Christmas Eve before 2025 is a working day
        {Data(2010, 1, 6), Data(2010, 1, 6)},     // Epiphany before 2011 too
        {Data(2027, 3, 27), Data(2027, 3, 30)},   // Saturday before Easter: Sunday, Monday
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(DZIENROBOCZY(p.data), p.roboczy) << p.data.iso();
    EXPECT_TRUE(DZIENROBOCZY(Data()).pusta());
}

TEST(DniRobocze, DayOfTheFollowingMonth)
{
    struct Przypadek {
        int rok, miesiac, dzien;
        Data wynik;
    };
    const Przypadek przypadki[] = {
        {2024, 3, 25, Data(2024, 4, 25)}, {2024, 12, 20, Data(2025, 1, 20)}, // December gives January of the next year
        {2024, 1, 31, Data(2024, 2, 29)},                                    // beyond February: its last day
        {2023, 1, 30, Data(2023, 2, 28)}, {2024, 11, 1, Data(2024, 12, 1)},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(NTYDZIENNASTEPNEGOMIESIACA(p.rok, p.miesiac, p.dzien), p.wynik) << p.rok << "-" << p.miesiac;
}

} // namespace testy_dni_robocze
