#pragma once
// The health contribution by the act, worked out apart from the calculator, for the tests
// that hold the calculator and its doors to it.

#include <optional>

namespace testy_zus_wspolnika {

// An independent model of the health-care act for 2022-2026 in grosze, from the published
// figures: the minimum wage in force on the first day of each contribution year (February to
// January, the first one from January 2022), 75 % of it in the one from February 2025; the
// minimum wage of 1 January for the tax card (75 % in 2025); the fourth quarter's average
// wage of the year before the contribution year for the lump sum (60 %, 100 %, 180 % by the
// revenue up to 60 000 zl, up to 300 000 zl, above). 9 % of the base; the flat tax 4.9 % of
// the income but no less than 9 % of the minimum (art. 79 ust. 1 and 1a, art. 81 ust. 2-2h).
namespace ustawa {

enum Forma { SKALA = 1, LINIOWY = 2, RYCZALT = 3, KARTA = 4 };

inline long long minimalnaRoku(int r)
{
    switch (r) {
    case 2022:
        return 301000;
    case 2023:
        return 349000;
    case 2024:
        return 424200;
    case 2025:
        return 349950;
    default:
        return 480600;
    }
}

inline long long swpRoku(int r) // the fourth quarter's average wage of year r - 1
{
    switch (r) {
    case 2022:
        return 622104;
    case 2023:
        return 696594;
    case 2024:
        return 776785;
    case 2025:
        return 854918;
    default:
        return 922864;
    }
}

inline int rokSkladkowy(int rok, int m)
{
    return m >= 2 || rok == 2022 ? rok : rok - 1;
}

// a times p hundredths of a percent, half a grosz up.
inline long long czesc(long long a, long long p)
{
    return (a * p + 5000) / 10000;
}

inline long long minimum(Forma f, int rok, int m, long long przychod)
{
    if (f == KARTA) return minimalnaRoku(rok);
    if (f == RYCZALT)
        return czesc(swpRoku(rokSkladkowy(rok, m)), przychod <= 6000000 ? 6000 : przychod <= 30000000 ? 10000 : 18000);
    return minimalnaRoku(rokSkladkowy(rok, m));
}

struct Zdrowotna {
    std::optional<long long> podstawa;
    long long skladka = 0;
    bool operator==(const Zdrowotna&) const = default;
};

// The month's health base and contribution of a base the user gave (none: none given), when
// the program fills a month without one (wypelnia).
inline Zdrowotna zdrowotna(Forma f, int rok, int m, std::optional<long long> dana, long long przychod, bool wypelnia)
{
    if (!dana && !wypelnia && f != RYCZALT) return {};
    const long long min = minimum(f, rok, m, przychod);
    if (f == LINIOWY) {
        const long long najnizsza = czesc(min, 900);
        if (dana && *dana >= min && czesc(*dana, 490) >= najnizsza) return {*dana, czesc(*dana, 490)};
        return {min, najnizsza};
    }
    const long long podstawa = dana && *dana >= min ? *dana : min;
    return {podstawa, czesc(podstawa, 900)};
}

// The least income whose 4.9 % reaches 9 % of the minimum.
inline long long progLiniowego(long long min)
{
    const long long najnizsza = czesc(min, 900);
    long long d = min * 900 / 490 - 5;
    while (czesc(d, 490) < najnizsza)
        ++d;
    return d;
}

} // namespace ustawa

} // namespace testy_zus_wspolnika
