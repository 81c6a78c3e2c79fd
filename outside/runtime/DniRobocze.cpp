#include "DniRobocze.h"

#include <algorithm>

namespace jx {

Data WIELKANOC(int rok)
{
    // The anonymous Gregorian computus.
    const int a = rok % 19;
    const int b = rok / 100;
    const int c = rok % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int miesiac = (h + l - 7 * m + 114) / 31;
    const int dzien = (h + l - 7 * m + 114) % 31 + 1;
    return Data(rok, miesiac, dzien);
}

std::vector<Data> swietaPanstwowe(int rok)
{
    const Data wielkanoc = WIELKANOC(rok);
    std::vector<Data> swieta = {
        Data(rok, 1, 1),   // New Year
        wielkanoc,         // Easter Sunday
        wielkanoc + 1,     // Easter Monday
        Data(rok, 5, 1),   // Labour Day
        Data(rok, 5, 3),   // Constitution Day
        wielkanoc + 49,    // Pentecost Sunday
        wielkanoc + 60,    // Corpus Christi
        Data(rok, 8, 15),  // Assumption
        Data(rok, 11, 1),  // All Saints
        Data(rok, 11, 11), // Independence Day
        Data(rok, 12, 25), // Christmas
        Data(rok, 12, 26), // Second day of Christmas
    };
    // Epiphany is a day off again since 2011, Christmas Eve since 2025.
    if (rok >= 2011) swieta.push_back(Data(rok, 1, 6));
    if (rok >= 2025) swieta.push_back(Data(rok, 12, 24));
    std::sort(swieta.begin(), swieta.end());
    return swieta;
}

bool jestSwietem(const Data& data)
{
    if (data.pusta()) return false;
    const auto swieta = swietaPanstwowe(data.rok());
    return std::binary_search(swieta.begin(), swieta.end(), data);
}

bool jestDniemRoboczym(const Data& data)
{
    if (data.pusta()) return false;
    const int dzien = data.dzienTygodnia();
    return dzien != 1 && dzien != 7 && !jestSwietem(data);
}

Data DZIENROBOCZY(const Data& data)
{
    if (data.pusta()) return data;
    Data d = data;
    // At most a few days: the longest run of days off is a holiday weekend of four or five.
    while (!jestDniemRoboczym(d))
        d += 1;
    return d;
}

Data NTYDZIENNASTEPNEGOMIESIACA(int rok, int miesiac, int dzien)
{
    // Months outside 1..12 count on from the given year (month 13 is January of the next).
    const int indeks = rok * 12 + (miesiac - 1) + 1;
    const int r = indeks / 12;
    const int m = indeks % 12 + 1;
    return Data(r, m, std::clamp(dzien, 1, Data::dniWMiesiacu(r, m)));
}

} // namespace jx
