/*
 * Checks the decimal type behind the VAT sums: building it from doubles, texts and fractions,
 * rounding it, adding and subtracting, and turning it back into a double. Results are mostly
 * compared through tekst(), which drops trailing zeros, so one string settles value and sign.
 * Values keep six decimal places, and zUlamka divides 128-bit integers and rounds to the places
 * asked for. Amounts out of range raise BladWykonania, while unreadable texts give an empty
 * result.
 */
#include "vat/Dziesietna.h"

#include "BladWykonania.h"
#include "Tekst.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>

namespace testy_dziesietna {

using namespace jx;
using namespace jx::podstawy;

// Six places are kept, so 1e-7 falls to 0 while 5e-7, half of the last place, goes up to 0.000001;
// a negative zero loses its sign.
TEST(Dziesietna, ReadsTheDecimalARuntimeNumberStandsFor)
{
    struct Przypadek {
        double liczba;
        const char* tekst;
    };
    // the last three: products whose double lies just off the decimal they stand for
    const Przypadek przypadki[] = {
        {2.675, "2.675"}, {0.1, "0.1"},          {-657.63, "-657.63"}, {23.0, "23"},
        {1e-7, "0"},      {5e-7, "0.000001"},    {-5e-7, "-0.000001"}, {1234567.89, "1234567.89"},
        {-0.0, "0"},      {0.7 * 0.05, "0.035"}, {0.1 + 0.2, "0.3"},   {16.5 * 1.23, "20.295"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Dziesietna::zLiczby(p.liczba).tekst(), p.tekst) << p.liczba;
    // As doubles, 0.1 + 0.2 differs from 0.3; read as decimals first, the sum is exactly equal.
    EXPECT_EQ(Dziesietna::zLiczby(0.1) + Dziesietna::zLiczby(0.2), Dziesietna::zLiczby(0.3));
    EXPECT_DOUBLE_EQ(Dziesietna::zLiczby(412.62).liczba(), 412.62);
    EXPECT_THROW(Dziesietna::zLiczby(std::numeric_limits<double>::infinity()), BladWykonania);
    EXPECT_THROW(Dziesietna::zLiczby(1e30), BladWykonania);
}

TEST(Dziesietna, RoundsHalfAwayFromZero)
{
    struct Przypadek {
        const char* wartosc;
        int miejsca;
        const char* wynik;
    };
    // The ties come in as texts because the double nearest to 1.005 lies slightly below the tie.
    // The 7 shows that rounding to two places does not pad the text to 7.00.
    const Przypadek przypadki[] = {
        {"2.675", 2, "2.68"}, {"-2.675", 2, "-2.68"}, {"2.674999", 2, "2.67"},  {"1.005", 2, "1.01"},
        {"0.5", 0, "1"},      {"-0.5", 0, "-1"},      {"1.23456", 4, "1.2346"}, {"7", 2, "7"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Dziesietna::zTekstu(p.wartosc)->zaokraglona(p.miejsca).tekst(), p.wynik) << p.wartosc;
    // Exact quotients: -13/1500 x 10^6 = -8666.67, and a half of a grosz either side.
    EXPECT_EQ(Dziesietna::zUlamka(-13'000'000, -1500, 2).tekst(), "8666.67");
    // 1/200 is 0.005, exactly half, and goes to 0.01; 1/201 is about 0.004975 and goes to 0.
    EXPECT_EQ(Dziesietna::zUlamka(1, 200, 2).tekst(), "0.01");
    EXPECT_EQ(Dziesietna::zUlamka(-1, 200, 2).tekst(), "-0.01");
    EXPECT_EQ(Dziesietna::zUlamka(1, 201, 2).tekst(), "0");
    EXPECT_THROW(Dziesietna::zUlamka(1, 0, 2), BladWykonania);
}

TEST(Dziesietna, ReadsTextsWithPointOrComma)
{
    EXPECT_EQ(Dziesietna::zTekstu("12,50")->tekst(), "12.5");
    EXPECT_EQ(Dziesietna::zTekstu(" -3 ")->tekst(), "-3");
    EXPECT_EQ(Dziesietna::zTekstu("0.0000005")->tekst(), "0.000001");
    // A text that is not wholly a number yields no value instead of an exception, so the result
    // must be tested before use.
    for (const char* zly : {"", "abc", "1.2.3", "-", "12%"})
        EXPECT_FALSE(Dziesietna::zTekstu(zly)) << zly;
}

TEST(Dziesietna, NumberForTheRuntimeDoesNotDependOnTheLocale)
{
    const char* poprzedni = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the string setlocale returned may be overwritten by the next setlocale call.
    const std::string zachowany = poprzedni ? poprzedni : "C";
    // A locale with a decimal comma, where the machine has one.
    for (const char* nazwa : {"pl_PL.UTF-8", "de_DE.UTF-8", "C"}) {
        // Null means the machine lacks this locale; "C" exists everywhere, so at least one pass
        // runs.
        if (!std::setlocale(LC_NUMERIC, nazwa)) continue;
        EXPECT_DOUBLE_EQ(Dziesietna::zTekstu("8.5")->liczba(), 8.5) << nazwa;
        EXPECT_DOUBLE_EQ(Dziesietna::zLiczby(25.5).liczba(), 25.5) << nazwa;
    }
    // The locale belongs to the whole process and would otherwise carry over to later tests.
    std::setlocale(LC_NUMERIC, zachowany.c_str());
}

// The exact path of the VAT classes and the runtime's rounding of a double product give the
// same grosz for every net from -1000.00 to 1000.00.
TEST(Dziesietna, ExactVatAndTheRuntimeRoundingAgreeOnEveryNet)
{
    const std::pair<int, double> stawki[] = {{23, 0.23}, {8, 0.08}, {5, 0.05}};
    for (const auto& [procent, stopa] : stawki) {
        int bledy = 0;
        for (std::int64_t g = -100000; g <= 100000 && bledy < 5; ++g) {
            const double net = static_cast<double>(g) / 100.0;
            // g is in grosze and the rate in percent, hence the divisor 100 x 100. For g = 150 at
            // 23 %: 3450 / 10000 = 0.345, so 0.35 VAT, and 150 x 123 / 10000 = 1.845, so 1.85
            // gross.
            const Dziesietna dokladny = Dziesietna::zUlamka(static_cast<__int128>(g) * procent, 10000, 2);
            const Dziesietna brutto = Dziesietna::zUlamka(static_cast<__int128>(g) * (100 + procent), 10000, 2);
            if (Dziesietna::zLiczby(net * stopa).zaokraglona(2) != dokladny ||
                Dziesietna::zLiczby(ZAOKRAGLIJ(net * stopa, 2)) != dokladny ||
                Dziesietna::zLiczby(ZAOKRAGLIJ(net * (1 + stopa), 2)) != brutto) {
                ++bledy;
                ADD_FAILURE() << g << " gr przy " << procent << " %: " << dokladny.tekst() << " / " << brutto.tekst();
            }
        }
    }
}

TEST(Dziesietna, SumsProductsAndQuotientsBeyondTheRangeRaiseTheRangeError)
{
    const Dziesietna duza = *Dziesietna::zTekstu("999999999999"); // a thousand billion less one
    const Dziesietna grosz = *Dziesietna::zTekstu("0.01");
    struct Przypadek {
        const char* opis;
        std::function<Dziesietna()> dzialanie;
    };
    const Przypadek poza[] = {
        {"sum", [&] { return duza + duza; }},
        {"difference", [&] { return -duza - duza; }},
        {"sum just past the edge", [&] { return duza + Dziesietna(1) + grosz; }},
        {"ten lines of 1000 x 999999999.99",
         [&] {
             Dziesietna suma;
             for (int i = 0; i < 10; ++i)
                 suma = suma + *Dziesietna::zTekstu("999999999990");
             return suma;
         }},
        {"quotient", [&] { return Dziesietna::zUlamka(static_cast<__int128>(duza.milionowe()) * 1000, 1, 2); }},
        // A product of two amounts: 10^36 would overflow 128 bits once times 10^6.
        {"product of amounts",
         [&] {
             // Each milionowe() carries a factor of 10^6, so the divisor is 10^12; the quotient,
             // about 10^24, is out of range.
             return Dziesietna::zUlamka(static_cast<__int128>(duza.milionowe()) * duza.milionowe(),
                                        static_cast<__int128>(Dziesietna::kSkala) * Dziesietna::kSkala, 6);
         }},
    };
    for (const auto& p : poza) {
        try {
            const Dziesietna d = p.dzialanie();
            ADD_FAILURE() << p.opis << " gave " << d.tekst();
        } catch (const BladWykonania& b) {
            // The message is compared too, so a BladWykonania raised with another text fails the
            // case.
            EXPECT_EQ(std::string(b.what()), "Liczba poza zakresem obliczeń VAT.") << p.opis;
        }
    }
    // At the edge itself, and the same product brought back into the range by its divisor.
    EXPECT_EQ((duza + Dziesietna(1)).tekst(), "1000000000000");
    EXPECT_EQ((-duza - Dziesietna(1)).tekst(), "-1000000000000");
    // About 10^36 / 10^24: one factor cancels and 999999999999 is left, so a large numerator alone
    // is no error.
    EXPECT_EQ(Dziesietna::zUlamka(static_cast<__int128>(duza.milionowe()) * duza.milionowe(),
                                  static_cast<__int128>(duza.milionowe()) * Dziesietna::kSkala, 2)
                  .tekst(),
              "999999999999");
    EXPECT_EQ(Dziesietna::zUlamka(-2, 3, 6).tekst(), "-0.666667");
    EXPECT_EQ(Dziesietna::zUlamka(2, -3, 4).tekst(), "-0.6667");
}

} // namespace testy_dziesietna
