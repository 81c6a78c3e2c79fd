#pragma once
// The health contribution by the act, worked out apart from the calculator, for the tests
// that hold the calculator and its doors to it.

#include <algorithm>
#include <optional>

namespace testy_zus_wspolnika {

// An independent model of the health-care act for 2022-2026 in grosze, written from the
// amounts ZUS publishes each year for a business owner (the base, 9 % or 4.9 %, to the grosz),
// not from the calculator's reading of the act:
//
// | year | minimum wage | scale / flat minimum (Feb - Jan next) | lump-sum base (Q4 average of the year before) | lump sum <= 60 000 / <= 300 000 / above (Jan - Dec) |
// | 2022 | 3 010,00 | 270,90 (Feb-Dec 2022 and Jan 2023) | 6 221,04 | 335,94 / 559,89 / 1 007,81 |
// | 2023 | 3 490,00 (3 600,00 from July) | 314,10 | 6 965,94 | 376,16 / 626,93 / 1 128,48 |
// | 2024 | 4 242,00 (4 300,00 from July) | 381,78 | 7 767,85 | 419,46 / 699,11 / 1 258,39 |
// | 2025 | 4 666,00 | 314,96 (base 3 499,50 = 75 %) | 8 549,18 | 461,66 / 769,43 / 1 384,97 |
// | 2026 | 4 806,00 | 432,54 | 9 228,64 | 498,35 / 830,58 / 1 495,04 |
//
// Which year's figures a month takes (art. 79 ust. 1 and 1a, art. 81 ust. 2-2j):
// - the scale and the flat tax: the minimum base runs in contribution years from February to
//   January (January takes the previous year's minimum); 75 % of the minimum wage in the one
//   from February 2025, 100 % in the others. The scale 9 % of the income, never below 9 % of the
//   minimum; the flat tax 4.9 % of the income, never below 9 % of the minimum.
// - the lump sum: 60 / 100 / 180 % of the average monthly wage in the enterprise sector, profit
//   payouts included, of the previous calendar year's fourth quarter, by the revenue up to
//   60 000 zl, up to 300 000 zl, above; from January to December of the calendar year (ZUS gives
//   the amounts "od 1 stycznia"). The base is the act's: a typed one changes nothing.
// - the tax card: the minimum wage of 1 January for the calendar year (75 % in 2025), the act's.
// - January 2022: every form on the rules in force until 31 December 2021: 9 % of 75 % of that
//   average wage, the base 4 665,78 zl (419,92 zl), or of a higher base typed.
// A typed income is kept as typed: the minimum raises the contribution, never the income.
namespace ustawa {

enum Forma { SKALA = 1, LINIOWY = 2, RYCZALT = 3, KARTA = 4 };

// The minimum wage in force on 1 February of contribution year r, the tax card's of 1 January
// of calendar year r (the same figures: neither changed in January), 75 % in 2025.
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

// The flat base of the rules of 2021 that January 2022 was still due on: 75 % of 6 221,04 zl.
inline constexpr long long kPodstawaStyczen2022 = 466578;

inline bool styczen2022(int rok, int m)
{
    return rok == 2022 && m == 1;
}

// The scale's and the flat tax's contribution year of a month: January the year before's.
inline int rokSkladkowy(int rok, int m)
{
    return m >= 2 ? rok : rok - 1;
}

// a times p hundredths of a percent, half a grosz up.
inline long long czesc(long long a, long long p)
{
    return (a * p + 5000) / 10000;
}

inline long long minimum(Forma f, int rok, int m, long long przychod)
{
    if (styczen2022(rok, m)) return kPodstawaStyczen2022;
    if (f == KARTA) return minimalnaRoku(rok);
    if (f == RYCZALT)
        return czesc(swpRoku(rok), przychod <= 6000000 ? 6000 : przychod <= 30000000 ? 10000 : 18000);
    return minimalnaRoku(rokSkladkowy(rok, m));
}

struct Zdrowotna {
    std::optional<long long> podstawa;
    long long skladka = 0;
    bool operator==(const Zdrowotna&) const = default;
};

// The month's health base as kept and its contribution, of a base the user gave (none: none
// given), when the program fills a month without one (wypelnia; the lump sum and the tax card
// always, their base being the act's).
inline Zdrowotna zdrowotna(Forma f, int rok, int m, std::optional<long long> dana, long long przychod, bool wypelnia)
{
    const bool ustawowa = f == RYCZALT || f == KARTA;
    if (!dana && !wypelnia && !ustawowa) return {};
    const long long min = minimum(f, rok, m, przychod);
    const long long podstawa = dana ? *dana : min;
    const long long najnizsza = czesc(min, 900);
    if (styczen2022(rok, m)) return {podstawa, czesc(std::max(podstawa, min), 900)};
    if (ustawowa) return {podstawa, najnizsza};
    if (f == LINIOWY) return {podstawa, std::max(czesc(podstawa, 490), najnizsza)};
    return {podstawa, czesc(std::max(podstawa, min), 900)};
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

// The published monthly amounts themselves (grosze), the model's fixed points: the scale's and
// the flat tax's minimum of contribution year r (from February), the lump sum's three of calendar
// year r.
inline long long publikowanaMinimalna(int r)
{
    switch (r) {
    case 2022: return 27090;
    case 2023: return 31410;
    case 2024: return 38178;
    case 2025: return 31496;
    default: return 43254;
    }
}
inline long long publikowanaRyczaltu(int r, int prog) // prog 0, 1, 2: <= 60 000, <= 300 000, above
{
    static constexpr long long kwoty[5][3] = {{33594, 55989, 100781},
                                              {37616, 62693, 112848},
                                              {41946, 69911, 125839},
                                              {46166, 76943, 138497},
                                              {49835, 83058, 149504}};
    return kwoty[r - 2022][prog];
}

} // namespace ustawa

} // namespace testy_zus_wspolnika
