// The preferred selling price: the counterparty's level, the group's and the counterparty's
// price lists of every kind, and the process-wide cache that hands out copies.

#include "warehouse/FunkcjeMagazynu.h"

#include "DaneMagazynu.h"

#include "RejestrKlas.h"
#include "WywolanieMagazynu.h"

#include <gtest/gtest.h>

namespace testy_ceny_preferowane {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

Wiersz cennik(const char* kolumna, const char* kto, const char* indeks, std::array<double, 4> ceny,
              std::array<const char*, 4> typy)
{
    return {{kolumna, kto},     {"MAGAZYN", "01 "}, {"INDEX", indeks},  {"CENA", ceny[0]},
            {"CENA2", ceny[1]}, {"CENA3", ceny[2]}, {"CENA4", ceny[3]}, {"TYP", typy[0]},
            {"TYP2", typy[1]},  {"TYP3", typy[2]},  {"TYP4", typy[3]}};
}

// K1 prefers level 3 and is in group G1; K2 prefers "level 6"; K3 level 1 without a group;
// K4 has an individual price list but no record.
void dane(KorzenMagazynu& k)
{
    k.tabela("KLIENT", {{{"NAZWA_SKR", "K1"}, {"PREF_CENA", 2}, {"GRUPA_K", "G1"}},
                        {{"NAZWA_SKR", "K2"}, {"PREF_CENA", 5}},
                        {{"NAZWA_SKR", "K3"}, {"PREF_CENA", 0}}});
    k.tabela("TOWAR", {{{"MAGAZYN", "01 "}, {"INDEX", "A"}, {"CENA", 100}, {"CENA2", 90}, {"CENA3", 80}, {"CENA4", 70}},
                       {{"MAGAZYN", "01 "}, {"INDEX", "B"}, {"CENA", 9.99}}});
    k.tabela("CENNIK", {cennik("GRUPA_K", "G1", "A", {10, 0, 5, 60}, {"P", " ", "W", "B"}),
                        cennik("NAZWA_SKR", "K1", "A", {-5, 7, 12.5, 3}, {"W", "A", "X", "P"}),
                        cennik("NAZWA_SKR", "K4", "A", {99, 0, 0, 0}, {"A", "A", "A", "A"}),
                        cennik("GRUPA_K", "G1", "B", {3.3, 0, 0, 0}, {"P", "W", "W", "W"})});
}

std::vector<double> liczby(const Wartosc& w)
{
    std::vector<double> v;
    for (std::size_t i = 1; i <= w.dlugosc(); ++i)
        v.push_back(w[i].liczba());
    return v;
}

} // namespace

TEST(CenyPreferowane, LevelsAndPriceListsOfEveryKind)
{
    KorzenMagazynu k;
    dane(k);
    struct Przypadek {
        Wartosc kontrahent;
        double poziom;
        bool bezIndywidualnego;
        const char* indeks;
        std::vector<double> ceny; // all four
        double cena;              // of the level
    };
    // Group G1 on A: +10 % (110), a blank kind with 0 (0), +5 (85), "B" as "A" (60); K1's own
    // list on top: -5 (105), 7, an unknown kind as the value (12.5), +3 % (61.8).
    const Przypadek przypadki[] = {
        {"K1", 0, false, "A", {105, 7, 12.5, 61.8}, 12.5}, // PREF_CENA 2: level 3
        {"K1", 1, false, "A", {105, 7, 12.5, 61.8}, 105},  // a level asked wins over the preference
        {"K1", 0, true, "A", {110, 0, 85, 60}, 85},        // the group's list alone
        {"K2", 0, false, "A", {100, 90, 80, 70}, 70},      // PREF_CENA 5: level 4 at most
        {"K3", 0, false, "A", {100, 90, 80, 70}, 100},
        {Wartosc(), 0, false, "A", {100, 90, 80, 70}, 100},   // no counterparty: level 1
        {7, 2, false, "A", {100, 90, 80, 70}, 90},            // a name that is no text: none
        {"K4", 0, false, "A", {99, 0, 0, 0}, 99},             // no record: its own list still applies
        {"K1", 0, false, "Z", {0, 0, 0, 0}, 0},               // no goods card
        {"K1", 1, false, "B", {10.31967, 0, 0, 0}, 10.31967}, // a percentage gives finer prices
    };
    for (const auto& p : przypadki) {
        const std::string opis = p.kontrahent.jakoTekst() + " " + std::to_string(p.poziom) + " " + p.indeks;
        const Wartosc bezInd(p.bezIndywidualnego);
        EXPECT_EQ(liczby(wywolaj("preferowanaCena", {p.kontrahent, p.poziom, "01 ", p.indeks, true, bezInd})), p.ceny)
            << opis;
        EXPECT_EQ(wywolaj("preferowanaCena", {p.kontrahent, p.poziom, "01 ", p.indeks, false, bezInd}).liczba(), p.cena)
            << opis;
    }
}

TEST(CenyPreferowane, StartingPricesAreAdjustedInPlace)
{
    KorzenMagazynu k;
    dane(k);
    const Wartosc start(Tablica{200, 200, 200, 200});
    const Wartosc w = wywolaj("preferowanaCena", {"K1", 1, "01 ", "A", true, false, start});
    EXPECT_EQ(w.tablica(), start.tablica());
    EXPECT_EQ(liczby(start), (std::vector<double>{215, 7, 12.5, 61.8}));
    // An empty array counts as none: the card's prices.
    EXPECT_EQ(wywolaj("preferowanaCena", {"K3", 2, "01 ", "A", false, false, Wartosc(Tablica{})}).liczba(), 90);

    // uwzglednijCennik by name: the first array is the answer.
    const Wartosc ceny(Tablica{10, 10, 10, 10});
    const Wartosc u =
        wywolaj("uwzglednijCennik", {ceny, Wartosc(Tablica{1, 1, 50, 4}), Wartosc(Tablica{"W", "A", "P", ""})});
    EXPECT_EQ(u.tablica(), ceny.tablica());
    EXPECT_EQ(liczby(ceny), (std::vector<double>{11, 1, 15, 4}));
}

TEST(CenyPreferowane, CacheHandsOutCopiesAndKeepsItsOwn)
{
    KorzenMagazynu k;
    dane(k);
    // A caller that changes its answer does not change the next caller's.
    Wartosc pierwsza = wywolaj("preferowanaCenaCached", {"K1", 0, "01 ", "A", true});
    ASSERT_EQ(liczby(pierwsza), (std::vector<double>{105, 7, 12.5, 61.8}));
    (*pierwsza.tablica())[0] = Wartosc(1);
    const Wartosc druga = wywolaj("preferowanaCenaCached", {"K1", 0, "01 ", "A", true});
    EXPECT_EQ(liczby(druga), (std::vector<double>{105, 7, 12.5, 61.8}));
    EXPECT_NE(druga.tablica(), pierwsza.tablica());

    // The caller's own starting prices: adjusted in place when computed, but the cache keeps a
    // copy, so the caller's later change never reaches the next answer.
    const Wartosc start(Tablica{200, 200, 200, 200});
    const Wartosc w = wywolaj("preferowanaCenaCached", {"K1", 1, "01 ", "A", true, false, start});
    EXPECT_EQ(w.tablica(), start.tablica());
    (*start.tablica())[0] = Wartosc(999);
    const Wartosc znowu =
        wywolaj("preferowanaCenaCached", {"K1", 1, "01 ", "A", true, false, Wartosc(Tablica{200, 200, 200, 200})});
    EXPECT_EQ(liczby(znowu), (std::vector<double>{215, 7, 12.5, 61.8}));
    // Other starting prices are another question.
    EXPECT_EQ(liczby(wywolaj("preferowanaCenaCached",
                             {"K1", 1, "01 ", "A", true, false, Wartosc(Tablica{100, 100, 100, 100})})),
              (std::vector<double>{105, 7, 12.5, 61.8}));

    // A kept answer is given without reading the tables; a kept 0 is computed again.
    EXPECT_EQ(wywolaj("preferowanaCenaCached", {"K3", 1, "01 ", "A"}).liczba(), 100);
    EXPECT_EQ(wywolaj("preferowanaCenaCached", {"K3", 1, "01 ", "Z"}).liczba(), 0);
    k.tabela("CENNIK", {cennik("NAZWA_SKR", "K3", "A", {1, 1, 1, 1}, {"A", "A", "A", "A"}),
                        cennik("NAZWA_SKR", "K3", "Z", {5, 5, 5, 5}, {"A", "A", "A", "A"})});
    EXPECT_EQ(wywolaj("preferowanaCena", {"K3", 1, "01 ", "A"}).liczba(), 1);
    EXPECT_EQ(wywolaj("preferowanaCenaCached", {"K3", 1, "01 ", "A"}).liczba(), 100);
    EXPECT_EQ(wywolaj("preferowanaCenaCached", {"K3", 1, "01 ", "Z"}).liczba(), 5);
}

TEST(CenyPreferowane, AnotherCompanyNeverAnswersFromTheCache)
{
    double cena = 0;
    {
        KorzenMagazynu k;
        dane(k);
        cena = wywolaj("preferowanaCenaCached", {"K2", 0, "01 ", "A"}).liczba();
    }
    KorzenMagazynu inna;
    inna.tabela("TOWAR", {{{"MAGAZYN", "01 "}, {"INDEX", "A"}, {"CENA4", 44}}});
    inna.tabela("KLIENT", {{{"NAZWA_SKR", "K2"}, {"PREF_CENA", 3}}});
    EXPECT_EQ(cena, 70);
    EXPECT_EQ(wywolaj("preferowanaCenaCached", {"K2", 0, "01 ", "A"}).liczba(), 44);
}

} // namespace testy_ceny_preferowane
