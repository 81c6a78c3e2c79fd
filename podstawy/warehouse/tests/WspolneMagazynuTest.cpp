// The warehouse's rounding of quotients and products: exact over the whole range of amounts,
// half away from zero.

#include "warehouse/WspolneMagazynu.h"

#include "BladWykonania.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

jx::podstawy::Dziesietna dziesietnaMagazynu(const char* tekst)
{
    return *jx::podstawy::Dziesietna::zTekstu(tekst);
}

// p / d rounded half away from zero, worked out on whole numbers only.
__int128 ilorazWzorcowyMagazynu(__int128 p, __int128 d)
{
    const bool ujemny = p < 0;
    const __int128 a = ujemny ? -p : p;
    __int128 q = a / d;
    if (2 * (a % d) >= d) ++q;
    return ujemny ? -q : q;
}

} // namespace

TEST(WspolneMagazynu, ProductsRoundToTheGroszAsTheirExactValue)
{
    using jx::podstawy::Dziesietna;
    namespace magazyn = jx::podstawy::magazyn;
    struct Przypadek {
        const char *a, *b;
        int miejsca;
        const char* wynik;
    };
    const Przypadek przypadki[] = {
        // 2,846,970,326.624999 exactly: below the half.
        {"824587.601", "3452.599", 2, "2846970326.62"},
        {"-824587.601", "3452.599", 2, "-2846970326.62"},
        {"0.005", "1", 2, "0.01"},
        {"-0.005", "1", 2, "-0.01"},
        {"0.004999", "1", 2, "0"},
        {"999999.999999", "999999.999999", 6, "999999999998"},
        {"123456.789", "8100.0005", 0, "1000000053"},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(magazyn::iloczyn(dziesietnaMagazynu(p.a), dziesietnaMagazynu(p.b), p.miejsca).tekst(), p.wynik)
            << p.a << " × " << p.b;

    // Products of three-place factors in every decade from 10^9 to 10^12, against the exact
    // product rounded on whole numbers.
    std::mt19937_64 los(20261214);
    int sprawdzone = 0;
    for (int wykladnik = 9; wykladnik < 12; ++wykladnik) {
        __int128 dolna = 1;
        for (int i = 0; i < wykladnik; ++i)
            dolna *= 10;
        for (int i = 0; i < 5000; ++i) {
            // a in [1000, 1000000) with three places, b so that a × b lies in the decade.
            const std::int64_t a = (1'000'000 + static_cast<std::int64_t>(los() % 999'000'000)) * 1000;
            const __int128 bOd = dolna * Dziesietna::kSkala * Dziesietna::kSkala / a;
            const __int128 b = (bOd + static_cast<__int128>(los() % static_cast<std::uint64_t>(9 * bOd))) / 1000 * 1000;
            const __int128 iloczynDokladny = static_cast<__int128>(a) * b; // in 10^-12
            if (iloczynDokladny >= dolna * 10 * Dziesietna::kSkala * Dziesietna::kSkala) continue;
            const auto wynik = magazyn::iloczyn(Dziesietna::zMilionowych(a),
                                                Dziesietna::zMilionowych(static_cast<std::int64_t>(b)), 2);
            const __int128 grosze = ilorazWzorcowyMagazynu(iloczynDokladny, static_cast<__int128>(10'000'000'000LL));
            ASSERT_EQ(wynik.milionowe(), static_cast<std::int64_t>(grosze * 10'000))
                << Dziesietna::zMilionowych(a).tekst() << " × "
                << Dziesietna::zMilionowych(static_cast<std::int64_t>(b)).tekst();
            ++sprawdzone;
        }
    }
    EXPECT_GT(sprawdzone, 10'000);
}

TEST(WspolneMagazynu, AmountsNearTheEndOfTheRangeRoundExactly)
{
    namespace magazyn = jx::podstawy::magazyn;
    struct Przypadek {
        const char* x;
        int miejsca;
        const char* wynik;
    };
    const Przypadek przypadki[] = {
        // Read at 15 significant digits the first two would be .995 and round to a thousand billion.
        {"999999999999.994999", 2, "999999999999.99"},
        {"-999999999999.994999", 2, "-999999999999.99"},
        {"999999999999.995", 2, "1000000000000"},
        {"999999999999.4", 0, "999999999999"},
        {"123456789012.345678", 4, "123456789012.3457"},
        {"123456789012.345678", 6, "123456789012.345678"},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(magazyn::zaokraglij(dziesietnaMagazynu(p.x), p.miejsca).tekst(), p.wynik) << p.x;
    // A quotient of millionths: 666,666,666,666.664999 and a third.
    EXPECT_EQ(magazyn::zaokraglij(static_cast<__int128>(1'999'999'999'999'994'998LL), 3, 2).tekst(), "666666666666.66");
}

TEST(WspolneMagazynu, AProductBeyondTheRangeIsRefused)
{
    namespace magazyn = jx::podstawy::magazyn;
    try {
        magazyn::iloczyn(dziesietnaMagazynu("1000000"), dziesietnaMagazynu("1000000.01"), 2);
        FAIL() << "no error";
    } catch (const jx::BladWykonania& b) {
        EXPECT_EQ(std::string(b.what()), "Liczba poza zakresem obliczeń VAT.");
    }
}
