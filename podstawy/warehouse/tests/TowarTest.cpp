// Goods: pack sizes read out of names, prices per base unit, finding a goods and pushing its
// stock and prices into the internet catalogue's change queue.

#include "warehouse/Towar.h"

#include "DaneMagazynu.h"

#include "RejestrKlas.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

namespace testy_towar {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

TEST(Towar, PackSizesReadOutOfNames)
{
    struct Przypadek {
        const char* nazwa;
        std::optional<IloscIJednostka> oczekiwane;
    };
    const Przypadek przypadki[] = {
        {"PLANT SPRAY 050CS 100 ML BOTTLE", IloscIJednostka{100, "ML"}},
        {"PLANT SPRAY 050CS 50 ML BOTTLE", IloscIJednostka{50, "ML"}},
        {"PLANT SPRAY 050CS 2,5 ML BOTTLE", IloscIJednostka{2.5, "ML"}},
        {"PLANT SPRAY 050CS 5 ml BOTTLE", IloscIJednostka{5, "ML"}},
        {"GRANULATED CARBIDE 0,5 kg", IloscIJednostka{0.5, "KG"}},
        {"CARBIDE 0,85 KG", IloscIJednostka{0.85, "KG"}},
        {"CAT FOOD 1,8 KG TUNA", IloscIJednostka{1.8, "KG"}},
        {"CAT FOOD TIN 400 g POULTRY", IloscIJednostka{400, "G"}},
        {"CAT FOOD 100g SACHET", IloscIJednostka{100, "G"}},
        {"DOG FOOD 1240g", IloscIJednostka{1240, "G"}},
        {"CAT FOOD 4x85g", IloscIJednostka{340, "G"}},
        {"MILK 2x0,5l", IloscIJednostka{1, "L"}},
        {"MLEKO 6x0,5l", IloscIJednostka{3, "L"}},
        {"CUKIER 250g", IloscIJednostka{250, "G"}},
        {"MĄKA 1,5kg", IloscIJednostka{1.5, "KG"}},
        {"TAŚMA 1.5m", IloscIJednostka{1.5, "M"}},
        {"LISTWA 80cm", IloscIJednostka{80, "CM"}},
        {"GLUE TUBE 0,1 L", IloscIJednostka{0.1, "L"}},
        {"100g apples", IloscIJednostka{100, "G"}},
        // The word after a number and one blank is its unit, whatever it is.
        {"MLEKO 6 x 0,5 l", IloscIJednostka{6, "X"}},
        {"SCREWS 3 SZT", IloscIJednostka{3, "SZT"}},
        {"ŚRUBY 3 szt.", IloscIJednostka{3, "SZT."}},
        {"SOK 1 łyk", IloscIJednostka{1, "ŁYK"}},
        // Nothing: two blanks, a full stop after the unit, a capital X, no quantity.
        {"CAT FOOD 100  G", std::nullopt},
        {"JAM 100g.", std::nullopt},
        {"CAT FOOD 4X85G", std::nullopt},
        {"PLANT SPRAY 050CS", std::nullopt},
        {"NOTHING HERE", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Towar::znajdzJednostekMiary(p.nazwa), p.oczekiwane) << p.nazwa;
}

// A name is typed by anyone and kept as typed: a quantity in it that is no plain number (far too
// many digits, two decimal commas, no digits before the "x") is no pack, so no price per unit is
// made from a part of it, and reading it never stops the program.
TEST(Towar, AQuantityThatIsNoPlainNumberGivesNoPack)
{
    const std::string wiele(400, '9');
    for (const std::string& nazwa : {"KAWA " + wiele + "g", "KAWA 2x" + wiele + " G", "KAWA " + wiele + "x2 G",
                                     std::string("KAWA 1,2,5kg"), std::string("KAWA x5 G"), std::string("KAWA 5x G")}) {
        SCOPED_TRACE(nazwa);
        std::optional<IloscIJednostka> paczka;
        EXPECT_NO_THROW(paczka = Towar::znajdzJednostekMiary(nazwa));
        EXPECT_EQ(paczka, std::nullopt);
        std::optional<CenaJednostkowa> cena;
        EXPECT_NO_THROW(cena = Towar::cenaZaJednostkeGlowna(10, std::string("SZT"), nazwa));
        EXPECT_FALSE(cena.has_value());
    }
}

TEST(Towar, PricePerBaseUnit)
{
    struct Przypadek {
        double cena;
        const char* jm;
        const char* nazwa;
        std::optional<CenaJednostkowa> oczekiwane;
    };
    const char* spray = "PLANT SPRAY 050CS 100 ML BOTTLE";
    const Przypadek przypadki[] = {
        {100, "SZT.", spray, CenaJednostkowa{1000, "l"}},
        {50, "SZT.", "PLANT SPRAY 050CS 50 ML BOTTLE", CenaJednostkowa{1000, "l"}},
        {2.5, "SZT.", "PLANT SPRAY 050CS 2,5 ML BOTTLE", CenaJednostkowa{1000, "l"}},
        {5, "SZT.", "PLANT SPRAY 050CS 5 ml BOTTLE", CenaJednostkowa{1000, "l"}},
        {3, " g ", "ANYTHING 5 KG", CenaJednostkowa{3000, "kg"}},
        {2, "CM", "", CenaJednostkowa{200, "m"}},
        {7, "L", "MILK 2x0,5l", CenaJednostkowa{7, "l"}},
        {12, "kg", "", CenaJednostkowa{12, "kg"}},
        {6, "SZT", "MLEKO 6x0,5l", CenaJednostkowa{2, "l"}},
        {5, "SZT", "CUKIER 250g", CenaJednostkowa{20, "kg"}},
        {6, "SZT", "MĄKA 1,5kg", CenaJednostkowa{4, "kg"}},
        {3, "SZT", "LISTWA 150cm", CenaJednostkowa{2, "m"}},
        // No base-unit price: a pack in another unit, no pack, an empty pack.
        {6, "SZT", "MLEKO 6 x 0,5 l", std::nullopt},
        {9, "SZT", "SCREWS 3 SZT", std::nullopt},
        {9, "SZT", "NOTHING", std::nullopt},
        {9, "SZT", "EMPTY 0 ML", std::nullopt},
    };
    for (const auto& p : przypadki) {
        const auto w = Towar::cenaZaJednostkeGlowna(p.cena, std::string(p.jm), std::string(p.nazwa));
        ASSERT_EQ(w.has_value(), p.oczekiwane.has_value()) << p.nazwa;
        if (!w) continue;
        EXPECT_DOUBLE_EQ(w->cena, p.oczekiwane->cena) << p.nazwa;
        EXPECT_EQ(w->jednostka, p.oczekiwane->jednostka) << p.nazwa;
    }
}

namespace {

// The internet catalogue's change queue as the warehouse module registers it: each call
// recorded as the method's name and its arguments as text.
std::vector<std::string>& kolejka()
{
    static std::vector<std::string> k;
    return k;
}

void zarejestrujKolejke()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("KartotekaTowarowInternetowychZmien");
    for (const char* m : {"zmienStanAutomatycznie", "zmienCeneAutomatycznie", "zmienCene2Automatycznie"})
        r.metodaKlasy("KartotekaTowarowInternetowychZmien", m, [m](Argumenty a) {
            std::string t = m;
            for (const Wartosc& w : a)
                t += "|" + (w.jestLiczba()     ? STRTRIM(w.liczba())
                            : w.jestLogiczna() ? std::string(w.jakoLogiczna() ? ".T." : ".F.")
                                               : ALLTRIM(w.jakoTekst()));
            kolejka().push_back(t);
            return Wartosc();
        });
}

} // namespace

TEST(Towar, FindsByBarCodeThenIndexThenNameAndPushesChanges)
{
    KorzenMagazynu k;
    k.tabela("TOWAR", {
                          {{"MAGAZYN", "01 "}, {"INDEX", "A"}, {"EAN13", "5900000000001"}, {"NAZWA", "JABŁKA"}},
                          {{"MAGAZYN", "02 "},
                           {"INDEX", "B"},
                           {"EAN13", "5900000000002"},
                           {"NAZWA", "GRUSZKI 'X'"},
                           {"STAN", 10},
                           {"REZERWA", 4},
                           {"CENA", 100},
                           {"CENA2", 50},
                           {"STAWKAVAT", 22},
                           {"SYNC_STAN", true},
                           {"SYNC_CENA", true},
                           {"SYNC_CENA2", false}},
                      });
    // The warehouse and index as stored, padded to their columns.
    using Para = std::pair<std::string, std::string>;
    auto znajdz = [](const char* ean, const char* indeks, const char* nazwa) -> std::optional<Para> {
        const auto t = Towar::znajdz(ean, indeks, nazwa);
        if (!t) return std::nullopt;
        EXPECT_EQ(t->second.size(), 30u);
        return Para{t->first, ALLTRIM(t->second)};
    };
    EXPECT_EQ(znajdz("5900000000002", "A", ""), (Para{"02 ", "B"}));
    EXPECT_EQ(znajdz("", "A", "GRUSZKI 'X'"), (Para{"01 ", "A"}));
    EXPECT_EQ(znajdz("0000", "ZZ", "GRUSZKI 'X'"), (Para{"02 ", "B"}));
    EXPECT_EQ(znajdz("", "", ""), std::nullopt);
    EXPECT_EQ(znajdz("0000", "", "JABŁKA' OR '1'='1"), std::nullopt);
    const Wartosc nazwa = RejestrKlas::instancja().wywolaj("Towar", "znajdz", std::vector<Wartosc>{Wartosc(), "B"});
    ASSERT_TRUE(nazwa.jestTablica());
    EXPECT_EQ(ALLTRIM((*nazwa.tablica())[1].jakoTekst()), "B");

    zarejestrujKolejke();
    kolejka().clear();
    k.stanNa("TOWAR", 2);
    // Everything off in the company: nothing goes.
    Towar::synchronizujStan();
    Towar::synchronizujCene();
    EXPECT_TRUE(kolejka().empty());

    // Net prices: the gross price of the rate goes, with the rate code; level 2 is off on
    // the goods. Stock: the quantity available for sale.
    KorzenMagazynu::ustawienia({{"KTISST", true}, {"KTISCN", true}});
    ZmiennePubliczne::ustaw("CenyBrutto", false);
    Towar::synchronizujStan();
    Towar::synchronizujCene();
    Towar::synchronizujCene2();
    EXPECT_EQ(kolejka(), (std::vector<std::string>{"zmienStanAutomatycznie|02|B|5900000000002|.T.|6",
                                                   "zmienCeneAutomatycznie|02|B|5900000000002|.T.|123|22"}));
    kolejka().clear();
    // Gross prices go as stored; level 2 once its flag is on.
    ZmiennePubliczne::ustaw("CenyBrutto", true);
    FORCERECLOCK();
    biezacyObszar().ustawPole("SYNC_CENA2", Wartosc(true));
    RECUNLOCK();
    RejestrKlas::instancja().wywolaj("Towar", "synchronizujCene");
    RejestrKlas::instancja().wywolaj("Towar", "synchronizujCene2");
    EXPECT_EQ(kolejka(), (std::vector<std::string>{"zmienCeneAutomatycznie|02|B|5900000000002|.T.|100|22",
                                                   "zmienCene2Automatycznie|02|B|5900000000002|.T.|50|22"}));
    ZAMKNIJZBIOR();
    RejestrKlas::instancja().usun("KartotekaTowarowInternetowychZmien");
}

} // namespace testy_towar
