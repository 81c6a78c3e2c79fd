// Line values and unit prices of ordinary and correction lines, before and after the
// correction, with and without the discounts.

#include "warehouse/FunkcjeMagazynu.h"

#include "DaneMagazynu.h"

#include "RejestrKlas.h"
#include "WywolanieMagazynu.h"

#include <gtest/gtest.h>

namespace testy_wartosci_pozycji {

using namespace jx;
using namespace jx::podstawy;
using jx::testy::KorzenMagazynu;
using jx::testy::Wiersz;

namespace {

// Builds one row of document 1 of 2024: the key fields come first, the case's own fields are
// appended after them. The symbol is given at its full three characters, so "FA " carries its
// blank. All rows made here share the number 1, so the tests tell them apart by row position.
Wiersz linia(const char* symbol, Wiersz pola)
{
    Wiersz w{{"ROK", 2024}, {"SYMBOL", symbol}, {"NUMER", 1}};
    w.insert(w.end(), pola.begin(), pola.end());
    return w;
}

} // namespace

// The discounted unit price is rounded to the price places in force before it is multiplied by the
// quantity, so the order of the two roundings shows in the grosz. The VAT rate of 22 enters none
// of these values.
TEST(WartosciPozycji, OrdinaryLineRoundsItsUnitPriceFirst)
{
    KorzenMagazynu k;
    k.tabela("OBROTYT", {linia("FA ", {{"CENA", 10.99}, {"RABAT", 15}, {"ILOSC", 7}, {"STAWKAVAT", 22}})});
    k.stanNa("OBROTYT");
    // 10.99 x 0.85 = 9.3415 -> 9.34; 7 x 9.34 = 65.38, not the 65.39 of the plain product.
    EXPECT_DOUBLE_EQ(wywolaj("cenaJednostkowa", {"FA "}).liczba(), 9.34);
    EXPECT_DOUBLE_EQ(wywolaj("wartosc", {"FA "}).liczba(), 65.38);
    EXPECT_DOUBLE_EQ(wywolaj("wartosc").liczba(), 65.38); // the line's own symbol
    // False as the second argument leaves the 15 % discount out: the price stays 10.99 and the
    // value is 7 x 10.99 = 76.93.
    EXPECT_DOUBLE_EQ(wywolaj("cenaJednostkowa", {"FA ", false}).liczba(), 10.99);
    EXPECT_DOUBLE_EQ(wywolaj("wartosc", {"FA ", false}).liczba(), 76.93);
    EXPECT_DOUBLE_EQ(wywolaj("cenaJednostkowa").liczba(), 0); // no symbol, no price
    EXPECT_DOUBLE_EQ(wywolaj("wartosc", {7}).liczba(), 0);    // a symbol that is no text
    EXPECT_DOUBLE_EQ(wywolaj("cenaJednostkowa", {7}).liczba(), 0);
    // Four price places: 9.3415 stays.
    ZmiennePubliczne::ustaw("MagazynIMPP", 4);
    EXPECT_DOUBLE_EQ(wywolaj("cenaJednostkowa", {"FA "}).liczba(), 9.3415);
    // The value itself is still rounded to two places: 7 x 9.3415 = 65.3905 gives 65.39.
    EXPECT_DOUBLE_EQ(wywolaj("wartosc", {"FA "}).liczba(), 65.39);
}

// On a correction line the _RZ fields hold the state before. CENA and STAWKAVAT are the new price
// and rate, while ILOSC and RABAT are differences to be added to ILOSC_RZ and RABAT_RZ.
TEST(WartosciPozycji, CorrectionLinesAreValuedByWhatTheyChange)
{
    KorzenMagazynu k;
    struct Przypadek {
        const char* opis;
        Wiersz pola;
        double wartosc, cena;     // change made by the correction
        double przed, po;         // values before and after
        double cenaPrzed, cenaPo; // unit prices before and after
    };
    // The last case traced: before, 2 x 100 less 10 % is 180; after, 2 + 1 units at 10 + 5 = 15 %
    // off is 3 x 85 = 255. The change is 75 in value and 85 - 90 = -5 in unit price. The added
    // line has no _RZ fields, so its before side counts as 0.
    const Przypadek przypadki[] = {
        {"price only: 4 x 50 -> 4 x 45",
         {{"ILOSC_RZ", 4}, {"CENA_RZ", 50}, {"STAWKA_RZ", 22}, {"CENA", 45}, {"ILOSC", 0}, {"STAWKAVAT", 22}},
         -20,
         -5,
         200,
         180,
         50,
         45},
        {"two units more",
         {{"ILOSC_RZ", 4}, {"CENA_RZ", 50}, {"STAWKA_RZ", 22}, {"CENA", 50}, {"ILOSC", 2}, {"STAWKAVAT", 22}},
         100,
         0,
         200,
         300,
         50,
         50},
        {"rate 22 -> 7: the value moves, the price stays",
         {{"ILOSC_RZ", 4}, {"CENA_RZ", 50}, {"STAWKA_RZ", 22}, {"CENA", 50}, {"ILOSC", 0}, {"STAWKAVAT", 7}},
         0,
         0,
         200,
         200,
         50,
         50},
        {"rate and quantity at once",
         {{"ILOSC_RZ", 3}, {"CENA_RZ", 10}, {"STAWKA_RZ", 22}, {"CENA", 10}, {"ILOSC", 1}, {"STAWKAVAT", 7}},
         10,
         0,
         30,
         40,
         10,
         10},
        {"a line the correction adds", {{"CENA", 10}, {"ILOSC", 3}, {"STAWKAVAT", 22}}, 30, 10, 0, 30, 0, 10},
        {"discount 10 % lessened by 5 points: 5 % after",
         {{"ILOSC_RZ", 4},
          {"CENA_RZ", 50},
          {"RABAT_RZ", 10},
          {"STAWKA_RZ", 22},
          {"CENA", 50},
          {"RABAT", -5},
          {"ILOSC", 0},
          {"STAWKAVAT", 22}},
         10,
         2.5,
         180,
         190,
         45,
         47.5},
        {"discount 10 % raised by 5 points: 15 % after, one unit more",
         {{"ILOSC_RZ", 2},
          {"CENA_RZ", 100},
          {"RABAT_RZ", 10},
          {"STAWKA_RZ", 22},
          {"CENA", 100},
          {"RABAT", 5},
          {"ILOSC", 1},
          {"STAWKAVAT", 22}},
         75,
         -5,
         180,
         255,
         90,
         85},
    };
    // Rows keep the order of the cases, which the row numbers used below depend on.
    std::vector<Wiersz> wiersze;
    for (const auto& p : przypadki)
        wiersze.push_back(linia("KFA", p.pola));
    k.tabela("OBROTYT", wiersze);
    std::uint32_t n = 0;
    for (const auto& p : przypadki) {
        // Rows count from 1, hence the increment before use.
        k.stanNa("OBROTYT", ++n);
        EXPECT_DOUBLE_EQ(wywolaj("wartosc").liczba(), p.wartosc) << p.opis;
        // Naming the symbol must give the same value as letting the line supply its own.
        EXPECT_DOUBLE_EQ(wywolaj("wartosc", {"KFA"}).liczba(), p.wartosc) << p.opis;
        EXPECT_DOUBLE_EQ(wywolaj("cenaJednostkowa", {"KFA"}).liczba(), p.cena) << p.opis;
        EXPECT_DOUBLE_EQ(wywolaj("wartoscPrzedKorekta").liczba(), p.przed) << p.opis;
        EXPECT_DOUBLE_EQ(wywolaj("wartoscPoKorekcie").liczba(), p.po) << p.opis;
        EXPECT_DOUBLE_EQ(wywolaj("cenaJednostkowaPrzedKorekta").liczba(), p.cenaPrzed) << p.opis;
        EXPECT_DOUBLE_EQ(wywolaj("cenaJednostkowaPoKorekcie").liczba(), p.cenaPo) << p.opis;
        // The change is always the value after less the value before.
        EXPECT_DOUBLE_EQ(p.wartosc, p.po - p.przed) << p.opis;
        ZAMKNIJZBIOR();
    }
    // Without the discounts: 4 x 50 before, 4 x 50 after.
    k.stanNa("OBROTYT", 6);
    // Row 6 is the case of the lessened discount. Only its discount changes, so without discounts
    // the correction is worth 0 instead of 10.
    EXPECT_DOUBLE_EQ(wywolaj("wartosc", {"KFA", false}).liczba(), 0);
    // The empty first argument keeps the discount switch in second place.
    EXPECT_DOUBLE_EQ(wywolaj("wartoscPoKorekcie", {Wartosc(), false}).liczba(), 200);
    ZAMKNIJZBIOR();
}

} // namespace testy_wartosci_pozycji
