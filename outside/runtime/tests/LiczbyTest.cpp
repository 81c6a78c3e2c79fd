// The one rounding rule against whole-grosz integer arithmetic, through the C++ functions
// and through stored expressions alike.

#include "Liczby.h"
#include "BladWykonania.h"
#include "Cytat.h"
#include "Tekst.h"
#include "Wyrazenie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace testy_liczby {

using namespace jx;

namespace {

// a / b half away from zero, in integers: what the VAT act asks of half a grosz.
std::int64_t podzielPolowaWGore(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b, r = a % b;
    if (2 * (r < 0 ? -r : r) >= b) return a < 0 ? q - 1 : q + 1;
    return q;
}

double naLiczbe(std::int64_t grosze)
{
    return static_cast<double>(grosze) / 100.0; // the double a DBF field of two places gives
}

Wartosc obliczLiczby(const std::string& tekst, std::vector<Wartosc> argumenty = {},
                     const std::vector<std::string>& parametry = {})
{
    return Wyrazenie::kompiluj(tekst, parametry)->oblicz(argumenty);
}

std::string komunikat(const std::string& tekst)
{
    try {
        obliczLiczby(tekst);
    } catch (const BladWykonania& e) {
        return e.tekst();
    }
    return {};
}

} // namespace

TEST(Liczby, RoundsHalfAwayOnTheDecimalValue)
{
    struct Przypadek {
        double liczba;
        int miejsca;
        double wynik;
    };
    const Przypadek przypadki[] = {
        // products whose double lies just below the half the decimal value reaches
        {0.70 * 0.05, 2, 0.04},
        {2.30 * 0.05, 2, 0.12},
        {1230.10 * 0.05, 2, 61.51},
        {-759.30 * 0.05, 2, -37.97},
        {16.50 * 1.23, 2, 20.30},
        {2.675, 2, 2.68},
        {-2.675, 2, -2.68},
        {1.005, 2, 1.01},
        {0.5, 0, 1},
        {-0.5, 0, -1},
        {2.5, 0, 3},
        {0.125, 2, 0.13},
        {0.1 + 0.2, 15, 0.3},
        {0.1 + 0.2, 2, 0.3},
        {1234.5, -1, 1230},
        {1235, -1, 1240},
        {-1250, -2, -1300},
        {0.0049999999999999, 2, 0},
        {0.004999999999999999, 2, 0.01}, // 0.00500000000000000 at 15 digits
        {1e-20, 2, 0},
        {-1e-20, 2, 0},
        {123456789012.345, 2, 123456789012.35},
        {999999999999999.0, 2, 999999999999999.0},
        {1e15 + 0.5, 2, 1e15 + 1},
        {4503599627370497.0, 2, 4503599627370497.0},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(ZAOKRAGLIJ(p.liczba, p.miejsca), p.wynik) << p.liczba << " do " << p.miejsca;
        EXPECT_EQ(ZAOKRAGLIJ(-p.liczba, p.miejsca), -p.wynik) << -p.liczba << " do " << p.miejsca;
    }
    EXPECT_FALSE(std::signbit(ZAOKRAGLIJ(-0.001, 2))); // no "-0.00" anywhere
    // a value the rule cannot place stays as it is
    EXPECT_EQ(ZAOKRAGLIJ(1e300, 2), 1e300);
    EXPECT_TRUE(std::isnan(ZAOKRAGLIJ(std::nan(""), 2)));
    // two rounded amounts of equal value are the same double
    EXPECT_EQ(ZAOKRAGLIJ(0.1 + 0.2, 2), ZAOKRAGLIJ(0.3, 2));
}

TEST(Liczby, WholeUnitsAndFixedText)
{
    EXPECT_EQ(wJednostkach(0.70 * 0.05, 2), 4);
    EXPECT_EQ(wJednostkach(-759.30 * 0.05, 2), -3797);
    EXPECT_EQ(wJednostkach(0.5, 6), 500000);
    EXPECT_EQ(wJednostkach(1234.5, -1), 123);
    EXPECT_EQ(wJednostkach(1e12, 15), std::nullopt);
    EXPECT_EQ(naGrosze(12.34), 1234);
    EXPECT_THROW(naGrosze(1e300), BladWykonania);
    EXPECT_EQ(zGroszy(-3797), -37.97);

    const std::pair<std::pair<double, int>, const char*> teksty[] = {
        {{0.70 * 0.05, 2}, "0.04"},
        {{-0.004, 2}, "0.00"},
        {{-0.005, 2}, "-0.01"},
        {{12.5, 0}, "13"},
        {{0.5, 3}, "0.500"},
        {{1234.5, -1}, "1230"},
        {{1e-9, 2}, "0.00"},
        {{7, 15}, "7.000000000000000"},
        {{-9007199254740993.0, 0}, "-9007199254740992"},
    };
    for (const auto& [a, tekst] : teksty)
        EXPECT_EQ(tekstStaly(a.first, a.second), tekst) << a.first;
    EXPECT_EQ(STR(2.30 * 0.05, 8, 2), "    0.12");
    EXPECT_EQ(STR(-759.30 * 0.05, 6, 2), "-37.97");
    EXPECT_EQ(STR(-759.30 * 0.05, 5, 2), "*****");
    EXPECT_EQ(STR(1e20, 25, 2), " 100000000000000000000.00");
}

// Every net from -1000.00 to 1000.00 at 23, 8 and 5 %: the VAT and the gross of the line,
// computed as stored expressions compute them and through C++, agree with whole-grosz
// integers to the grosz.
TEST(Liczby, EveryNetAtEveryRateAgreesWithWholeGrosze)
{
    const auto vatWyrazenie = Wyrazenie::kompiluj("ZAOKRAGLIJ(net * rate, 2)", {"net", "rate"});
    const auto vatProcent = Wyrazenie::kompiluj("ZAOKRAGLIJ(net * procent / 100, 2)", {"net", "procent"});
    const auto brutto = Wyrazenie::kompiluj("ZAOKRAGLIJ(net * mnoznik, 2)", {"net", "mnoznik"});
    const auto bruttoTekst = Wyrazenie::kompiluj("STR(net * mnoznik, 12, 2)", {"net", "mnoznik"});
    struct Stawka {
        int procent;
        double stopa;
        double mnoznik;
        const char* wyrazenieBrutto; // the multiplier written in the text, as templates do
    };
    const Stawka stawki[] = {
        {23, 0.23, 1.23, "ZAOKRAGLIJ(net * 1.23, 2)"},
        {8, 0.08, 1.08, "ZAOKRAGLIJ(net * 1.08, 2)"},
        {5, 0.05, 1.05, "ZAOKRAGLIJ(net * 1.05, 2)"},
    };
    for (const auto& s : stawki) {
        const auto bruttoStale = Wyrazenie::kompiluj(s.wyrazenieBrutto, {"net"});
        int bledy = 0;
        for (std::int64_t g = -100000; g <= 100000 && bledy < 5; ++g) {
            const double net = naLiczbe(g);
            const std::int64_t vat = podzielPolowaWGore(g * s.procent, 100);
            const std::int64_t bruttoG = podzielPolowaWGore(g * (100 + s.procent), 100);
            const Wartosc a[] = {Wartosc(net), Wartosc(s.stopa)};
            const Wartosc b[] = {Wartosc(net), Wartosc(static_cast<double>(s.procent))};
            const Wartosc c[] = {Wartosc(net), Wartosc(s.mnoznik)};
            const Wartosc d[] = {Wartosc(net)};
            const bool zgodne = wJednostkach(vatWyrazenie->oblicz(a).liczba(), 2) == vat &&
                                wJednostkach(vatProcent->oblicz(b).liczba(), 2) == vat &&
                                wJednostkach(brutto->oblicz(c).liczba(), 2) == bruttoG &&
                                wJednostkach(bruttoStale->oblicz(d).liczba(), 2) == bruttoG &&
                                bruttoTekst->oblicz(c).tekst() == STR(zGroszy(bruttoG), 12, 2) &&
                                // the C++ path
                                ZAOKRAGLIJ(net * s.stopa, 2) == zGroszy(vat) &&
                                ZAOKRAGLIJ(net * s.mnoznik, 2) == zGroszy(bruttoG) && naGrosze(net * s.stopa) == vat &&
                                naGrosze(net * s.mnoznik) == bruttoG;
            if (!zgodne) {
                ++bledy;
                ADD_FAILURE() << "netto " << g << " gr przy " << s.procent << " %: VAT " << vat << " gr, brutto "
                              << bruttoG << " gr; wyrażenie " << vatWyrazenie->oblicz(a).liczba() << " / "
                              << brutto->oblicz(c).liczba() << ", C++ " << ZAOKRAGLIJ(net * s.stopa, 2) << " / "
                              << ZAOKRAGLIJ(net * s.mnoznik, 2);
            }
        }
    }
}

// Invoice sums per rate: each line's VAT rounded where it is computed, the lines summed in
// whole grosze. Random lines with corrections below zero; the order never matters.
TEST(Liczby, PerRateInvoiceSumsAgreeWithTheExactPath)
{
    std::mt19937_64 los(62);
    const int procenty[] = {23, 8, 5};
    for (int faktura = 0; faktura < 2000; ++faktura) {
        struct Wiersz {
            std::int64_t netto;
            int procent;
        };
        std::vector<Wiersz> wiersze(1 + los() % 40);
        for (auto& w : wiersze) {
            w.netto = static_cast<std::int64_t>(los() % 2'000'000) - 400'000; // -4000.00 .. 15999.99
            w.procent = procenty[los() % 3];
        }
        std::map<int, std::int64_t> dokladnyVat, dokladneNetto;
        for (const auto& w : wiersze) {
            dokladnyVat[w.procent] += podzielPolowaWGore(w.netto * w.procent, 100);
            dokladneNetto[w.procent] += w.netto;
        }
        for (int kolejnosc = 0; kolejnosc < 2; ++kolejnosc) {
            std::map<int, std::int64_t> vat, netto;
            for (const auto& w : wiersze) {
                const double n = naLiczbe(w.netto);
                vat[w.procent] += naGrosze(ZAOKRAGLIJ(n * w.procent / 100, 2));
                netto[w.procent] += naGrosze(n);
            }
            EXPECT_EQ(vat, dokladnyVat) << "faktura " << faktura;
            EXPECT_EQ(netto, dokladneNetto) << "faktura " << faktura;
            // the VAT of the rate's total net, as a summary computes it
            for (const auto& [procent, suma] : netto)
                EXPECT_EQ(naGrosze(zGroszy(suma) * procent / 100), podzielPolowaWGore(suma * procent, 100));
            std::shuffle(wiersze.begin(), wiersze.end(), los);
        }
    }
    std::int64_t dziesiatki = 0;
    for (int i = 0; i < 10000; ++i)
        dziesiatki += naGrosze(0.10);
    EXPECT_EQ(zGroszy(dziesiatki), 1000.00);
}

TEST(Liczby, NumbersBeyondADoubleAreAnErrorNotZero)
{
    const std::string duza(400, '9');
    const std::string blad = komunikat(duza + " + 1");
    EXPECT_NE(blad.find("liczba jest zbyt duża"), std::string::npos) << blad;
    EXPECT_LT(blad.size(), 320u);
    EXPECT_NE(komunikat("VAL('" + duza + "')").find("jest zbyt duża"), std::string::npos);
    EXPECT_THROW(VAL("-" + duza + ".5"), BladWykonania);
    // too small to tell from zero is zero
    const std::string mala = "0." + std::string(400, '0') + "1";
    EXPECT_EQ(obliczLiczby(mala + " + 1").liczba(), 1.0);
    EXPECT_EQ(VAL(mala), 0.0);
    EXPECT_EQ(VAL("1e-400"), 1.0); // VAL reads the leading decimal number only
    EXPECT_EQ(VAL("  12.50 zł"), 12.5);
    // the largest a double holds is read as it is
    EXPECT_EQ(VAL("1" + std::string(308, '0')), 1e308);
}

TEST(Liczby, MessagesQuoteAtMost200BytesOfTheText)
{
    const std::string nazwa(1 << 20, 'x');
    for (const std::string& tekst : {nazwa, nazwa + "()", "1 + " + nazwa, "1 " + nazwa, "1 $ " + nazwa, "@" + nazwa,
                                     "FIELD->" + nazwa, nazwa + "->POLE", "'a':" + nazwa + "()"}) {
        const std::string blad = komunikat(tekst);
        EXPECT_FALSE(blad.empty()) << tekst.substr(0, 20);
        EXPECT_LT(blad.size(), 400u) << blad.substr(0, 100);
    }
    // cut on a character, not inside one
    const std::string polskie = cytat(std::string(199, 'a') + "ąąą");
    EXPECT_EQ(polskie, std::string(199, 'a') + "…");
    EXPECT_EQ(cytat("krótki"), "krótki");
    // A character that turns the text's direction is named by its code: the message around the
    // quote reads as written.
    EXPECT_EQ(cytat("faktura\u202Egpj.exe"), "faktura<U+202E>gpj.exe");
    EXPECT_EQ(cytat("\u2066a\u2069\u200F\u061C\u2014–"), "<U+2066>a<U+2069><U+200F><U+061C>\u2014–");
}

// The one reading of stored values: a decimal in range is read; anything else is refused by
// its place, never thrown, never read as an exponent, a hexadecimal or a word.
TEST(Liczby, AStoredValueThatIsNoDecimalInRangeIsRefusedByItsPlace)
{
    const MiejsceWartosci miejsce{"tabeli ZUS (WSPOLNIK.ZUS_WSP)", "podstawa", "1"};
    const struct {
        std::string tekst;
        std::optional<double> liczba;
    } dobre[] = {{"5000.00", 5000.0}, {" -12.5 ", -12.5},  {"+7", 7.0}, {"0.10", 0.1},
                 {".5", 0.5},         {"007.", 7.0},       {"-0", 0.0}, {"9999999999999.9900", 9999999999999.99},
                 {"", std::nullopt},  {"  ", std::nullopt}};
    for (const auto& d : dobre) {
        SCOPED_TRACE(d.tekst);
        const WartoscZapisana w = czytajZapisana(d.tekst, 13, 4, miejsce);
        EXPECT_EQ(w.odmowa, "");
        EXPECT_EQ(w.liczba, d.liczba);
        if (w.liczba && *w.liczba == 0) {
            EXPECT_FALSE(std::signbit(*w.liczba)) << "no negative zero";
        }
    }
    const std::string zlaCyfr = ", nie jest liczbą (cyfry z kropką dziesiętną)";
    const std::string zle[][2] = {
        {"nan", zlaCyfr},
        {"NaN", zlaCyfr},
        {"inf", zlaCyfr},
        {"-inf", zlaCyfr},
        {"infinity", zlaCyfr},
        {"1e300", zlaCyfr},
        {"1E4", zlaCyfr},
        {"-0x10", zlaCyfr},
        {"0x1p3", zlaCyfr},
        {"12 34", zlaCyfr},
        {"1,5", zlaCyfr},
        {"1.2.3", zlaCyfr},
        {"--1", zlaCyfr},
        {"-", zlaCyfr},
        {".", zlaCyfr},
        {"١٢", zlaCyfr},
        {"12\t5", zlaCyfr},
        {"10000000000000", ", ma za wiele cyfr przed kropką (14, najwyżej 13)"},
        {std::string(400, '9'), ", ma za wiele cyfr przed kropką (400, najwyżej 13)"},
        {"0.00001", ", ma za wiele cyfr po kropce (5, najwyżej 4)"},
        {"0." + std::string(400, '0') + "1", ", ma za wiele cyfr po kropce (401, najwyżej 4)"},
    };
    for (const auto& [tekst, powod] : zle) {
        SCOPED_TRACE(tekst.substr(0, 30));
        WartoscZapisana w;
        EXPECT_NO_THROW(w = czytajZapisana(tekst, 13, 4, miejsce));
        EXPECT_FALSE(w.liczba.has_value());
        EXPECT_EQ(w.odmowa, "Zapisana wartość „" + cytat(tekst, 24) +
                                "” w tabeli ZUS (WSPOLNIK.ZUS_WSP), pole „podstawa”, wiersz 1" + powod);
        EXPECT_LT(w.odmowa.size(), 200u) << "a long value is cut in the message";
    }
    // Without a place the reason follows the value itself.
    EXPECT_EQ(czytajZapisana("1e3", 13, 4, {}).odmowa,
              "Zapisana wartość „1e3” nie jest liczbą (cyfry z kropką dziesiętną)");
}

} // namespace testy_liczby
