// Margins in per cent and in money, the mark-up, the price of a margin and the colour of a
// price whose margin is too low.

#include "warehouse/FunkcjeMagazynu.h"

#include "DaneMagazynu.h"

#include "RejestrKlas.h"
#include "WywolanieMagazynu.h"

#include <gtest/gtest.h>

namespace testy_marze {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

// NIL as the text "NIL", a number as itself.
std::string t(const Wartosc& w)
{
    return w.jestNil() ? "NIL" : STRTRIM(w.liczba(), std::nullopt, 6);
}

} // namespace

TEST(Marze, MarginMarkUpAndPriceOfAMargin)
{
    KorzenMagazynu k;
    struct Przypadek {
        Wartosc sprzedaz, zakup;
        const char *marza, *marzaPLN, *narzut;
    };
    const Przypadek przypadki[] = {
        {125, 100, "20.000000", "25.000000", "25.000000"},
        {0, 100, "NIL", "NIL", "-100.000000"},
        {125, 0, "100.000000", "125.000000", "NIL"},
        {90, 100, "-11.110000", "-10.000000", "-10.000000"},
        // 2/3 of a grosz under a half: the exact quotient 33.3333... rounds down, 66.666... up.
        {3, 2, "33.330000", "1.000000", "50.000000"},
        {3, 1, "66.670000", "2.000000", "200.000000"},
        {10.005, 10, "0.050000", "0.010000", "0.050000"},
    };
    for (const auto& p : przypadki) {
        const std::string opis = t(p.sprzedaz) + " / " + t(p.zakup);
        EXPECT_EQ(t(wywolaj("marza", {p.sprzedaz, p.zakup})), p.marza) << opis;
        EXPECT_EQ(t(wywolaj("marzaPLN", {p.sprzedaz, p.zakup})), p.marzaPLN) << opis;
        EXPECT_EQ(t(wywolaj("narzut", {p.sprzedaz, p.zakup})), p.narzut) << opis;
    }
    EXPECT_EQ(wywolaj("marzaOdwrotna", {20, 100}).liczba(), 125);
    EXPECT_EQ(wywolaj("marzaOdwrotna", {100, 80}).liczba(), 80);
    EXPECT_EQ(wywolaj("marzaOdwrotna", {50, 80}).liczba(), 160);
    EXPECT_EQ(wywolaj("marzaOdwrotna", {150, 80}).liczba(), -160); // not refused
    // Margins with one decimal.
    ZmiennePubliczne::ustaw("MarzaIMPP", 1);
    EXPECT_EQ(wywolaj("marza", {90, 100}).liczba(), -11.1);
}

TEST(Marze, PurchasePriceOfTheCurrentRow)
{
    KorzenMagazynu k;
    k.tabela("TOWAR", {{{"MAGAZYN", "01 "}, {"INDEX", "A"}, {"CENA_ZAK", 100}}});
    k.stanNa("TOWAR", 1);
    EXPECT_EQ(wywolaj("marza", {125}).liczba(), 20);
    EXPECT_EQ(wywolaj("marzaPLN", {125}).liczba(), 25);
    EXPECT_EQ(wywolaj("narzut", {125}).liczba(), 25);
    EXPECT_EQ(wywolaj("marzaOdwrotna", {20}).liczba(), 125);
    KorzenMagazynu::ustawienia({{"MIN_MARZA", 15}});
    EXPECT_TRUE(wywolaj("kolorCeny", {110, Wartosc(), ""}).jestTablica());
    // An explicit 0 is a purchase price of 0.
    EXPECT_EQ(wywolaj("marza", {125, 0}).liczba(), 100);
    ZAMKNIJZBIOR();
}

TEST(Marze, ColourOfALowMargin)
{
    KorzenMagazynu k;
    auto kolor = [](double cena, const char* waluta = "", double kurs = 0) {
        const Wartosc w = wywolaj("kolorCeny", {cena, 100, waluta, kurs});
        if (w.jestNil()) return std::string("NIL");
        EXPECT_TRUE(w[1].jestNil());
        return STRTRIM(w[2][1].liczba()) + "," + STRTRIM(w[2][2].liczba()) + "," + STRTRIM(w[2][3].liczba());
    };
    // Not set: no check.
    EXPECT_EQ(kolor(50), "NIL");
    KorzenMagazynu::ustawienia({{"MIN_MARZA", 15}});
    struct Przypadek {
        double cena;
        const char* waluta;
        double kurs;
        const char* kolor;
    };
    const Przypadek przypadki[] = {
        {125, "", 0, "NIL"},              // margin 20
        {111.11, "PLN", 0, "240,173,78"}, // margin 9.999 is 10.00
        {117.65, "", 0, "NIL"},           // margin 15.0000 is exactly the minimum
        {117.64, "", 0, "240,173,78"},    // 14.99
        {100, "", 0, "217,83,79"},        // 0
        {95, "", 0, "217,83,79"},         // -5.26
        {0, "", 0, "NIL"},                // no price
        {27.78, "EUR", 4, "240,173,78"},  // 111.12 zł: margin 10.01
        {25, "EUR", 0, "217,83,79"},      // no rate: compared as 25
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(kolor(p.cena, p.waluta, p.kurs), p.kolor) << p.cena << " " << p.waluta;
    // The dark scheme's red.
    ZmiennePubliczne::ustaw(
        "Opcje",
        Wartosc(ObiektPtr(std::make_shared<FirmaTestowa>(std::map<std::string, Wartosc>{{"darkMode", true}}))));
    EXPECT_EQ(kolor(100), "142,38,29");
    EXPECT_EQ(kolor(110), "240,173,78");
    // The check switched off, or a minimum that is no number.
    KorzenMagazynu::ustawienia({{"MIN_MARZA", 15}, {"NIE_MIN_M", "T"}});
    EXPECT_EQ(kolor(100), "NIL");
    KorzenMagazynu::ustawienia({{"MIN_MARZA", "15"}});
    EXPECT_EQ(kolor(100), "NIL");
}

} // namespace testy_marze
