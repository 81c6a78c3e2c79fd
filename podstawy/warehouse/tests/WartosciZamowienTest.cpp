// Net and gross totals of orders, offers and invoice templates, with net and gross prices, a
// discount, a one-stop-shop order, a seller outside VAT and template lines priced for a
// counterparty.

#include "warehouse/FunkcjeMagazynu.h"

#include "DaneMagazynu.h"

#include "RejestrKlas.h"
#include "WywolanieMagazynu.h"

#include <gtest/gtest.h>

namespace testy_wartosci_zamowien {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

const Data maj2024(2024, 5, 10);

Wiersz naglowek(const char* symbol, double numer, Wiersz pola = {})
{
    Wiersz w{{"ROK", 2024}, {"SYMBOL", symbol}, {"MIESIAC", 0}, {"NUMER", numer}, {"DATA_DOK", maj2024}};
    w.insert(w.end(), pola.begin(), pola.end());
    return w;
}

Wiersz linia(Wiersz klucz, const char* indeks, double ilosc, double cena, double stawka, double rabat = 0)
{
    klucz.insert(klucz.end(), {{"MAGAZYN", "01 "},
                               {"INDEX", indeks},
                               {"ILOSC", ilosc},
                               {"CENA", cena},
                               {"RABAT", rabat},
                               {"STAWKAVAT", stawka}});
    return klucz;
}

Wiersz klucz(const char* symbol, double numer)
{
    return {{"ROK", 2024}, {"SYMBOL", symbol}, {"MIESIAC", 0}, {"NUMER", numer}};
}

// Orders ZO 1 (net prices) and ZO 2 (gross prices), 2 x 100.00 at 22 and 1 x 50.00 at 7;
// ZO 3, 3 x 19.99 less 10 %; ZO 4, a one-stop-shop sale to Germany of 100.00 at 22. The
// offers OF 1 and OF 2 as ZO 1 and ZO 2; the templates S1 (net) and S2 (gross) as well.
void dane(KorzenMagazynu& k)
{
    std::vector<Wiersz> pozycje;
    for (const char* s : {"ZO ", "OF "})
        for (double n : {1, 2}) {
            pozycje.push_back(linia(klucz(s, n), "A", 2, 100, 22));
            pozycje.push_back(linia(klucz(s, n), "B", 1, 50, 7));
        }
    std::vector<Wiersz> zamowienia, oferty;
    for (auto it = pozycje.begin(); it != pozycje.end(); ++it)
        ((*it)[1].second.tekst() == "ZO " ? zamowienia : oferty).push_back(*it);
    zamowienia.push_back(linia(klucz("ZO ", 3), "A", 3, 19.99, 22, 10));
    zamowienia.push_back(linia(klucz("ZO ", 4), "A", 1, 100, 22));
    k.tabela("ZAMOWT", zamowienia);
    k.tabela("OFERTAT", oferty);
    k.tabela("ZAMOWD", {naglowek("ZO ", 1), naglowek("ZO ", 2, {{"CENA_BRT", true}}), naglowek("ZO ", 3),
                        naglowek("ZO ", 4, {{"TYP_FAKT", 21}, {"NAZWA_SKR", "K1"}, {"KRAJ", "DE"}})});
    k.tabela("OFERTAD", {naglowek("OF ", 1), naglowek("OF ", 2, {{"CENA_BRT", true}})});
    k.tabela("SZABLONF", {{{"NAZWA_SZ", "S1"}}, {{"NAZWA_SZ", "S2"}, {"CENA_BRT", true}}});
    std::vector<Wiersz> szablony;
    for (const char* s : {"S1", "S2"}) {
        szablony.push_back(linia({{"NAZWA_SZ", s}}, "A", 2, 100, 22));
        szablony.push_back(linia({{"NAZWA_SZ", s}}, "B", 1, 50, 7));
    }
    k.tabela("SZABLONT", szablony);
    k.tabela("TOWAR",
             {{{"MAGAZYN", "01 "}, {"INDEX", "A"}, {"CENA", 80}}, {{"MAGAZYN", "01 "}, {"INDEX", "B"}, {"CENA", 40}}});
    k.tabela("KLIENT", {{{"NAZWA_SKR", "K3"}}});
}

double liczba(const char* metoda, std::vector<Wartosc> argumenty)
{
    return wywolaj(metoda, std::move(argumenty)).liczba();
}

} // namespace

TEST(WartosciZamowien, OrdersAndOffersNetAndGross)
{
    KorzenMagazynu k;
    dane(k);
    struct Przypadek {
        const char* rodzaj; // "Zamowienia" or "Oferty"
        const char* symbol;
        double numer;
        double netto, brutto;
    };
    // Net prices: 200 x 1.23 + 50 x 1.08. Gross prices: per rate a − Z(a × (1 − 1/m)):
    // 200 − 37.40 and 50 − 3.70. 19.99 less 10 % is 17.991, 17.99 first: 3 x 17.99.
    const Przypadek przypadki[] = {
        {"Zamowienia", "ZO ", 1, 250, 300},
        {"Zamowienia", "ZO ", 2, 208.90, 250},
        {"Zamowienia", "ZO ", 3, 53.97, 66.38},
        {"Zamowienia", "ZO ", 99, 0, 0},
        {"Oferty", "OF ", 1, 250, 300},
        {"Oferty", "OF ", 2, 208.90, 250},
        {"Oferty", "OF ", 99, 0, 0},
    };
    for (const auto& p : przypadki) {
        const std::string opis = std::string(p.symbol) + std::to_string(static_cast<int>(p.numer));
        const std::string netto = std::string("wartosc") + (p.rodzaj[0] == 'Z' ? "Zamowienia" : "Oferty") + "Netto";
        const std::string brutto = std::string("wartosc") + (p.rodzaj[0] == 'Z' ? "Zamowienia" : "Oferty") + "Brutto";
        EXPECT_NEAR(liczba(netto.c_str(), {2024, p.symbol, 0, p.numer}), p.netto, 1e-9) << opis;
        EXPECT_NEAR(liczba(brutto.c_str(), {2024, p.symbol, 0, p.numer}), p.brutto, 1e-9) << opis;
        if (p.rodzaj[0] == 'Z') {
            const Wartosc oba = wywolaj("wartoscZamowieniaNettoIBrutto", {2024, p.symbol, 0, p.numer});
            EXPECT_NEAR(oba[1].liczba(), p.netto, 1e-9) << opis;
            EXPECT_NEAR(oba[2].liczba(), p.brutto, 1e-9) << opis;
        }
    }
    // The price mode given by the caller wins over the header's.
    EXPECT_NEAR(liczba("wartoscZamowieniaNetto", {2024, "ZO ", 0, 1, true}), 208.90, 1e-9);
    EXPECT_NEAR(liczba("wartoscOfertyBrutto", {2024, "OF ", 0, 2, false}), 300, 1e-9);
    // The accumulator per rate, and a total of it with summing off.
    const Wartosc kwoty = wywolaj("wartoscZamowieniaKwoty", {2024, "ZO ", 0, 1});
    EXPECT_EQ(kwoty.dlugosc(), 11u);
    EXPECT_EQ(kwoty[1].liczba(), 200);
    EXPECT_EQ(kwoty[2].liczba(), 50);
    const Wartosc podane(Tablica{200, 50});
    const Wartosc w = wywolaj("wartoscZamowienia", {2024, "ZO ", 0, 99, true, false, false, podane});
    EXPECT_EQ(w.tablica(), podane.tablica());
    EXPECT_EQ(podane[1].liczba(), 246);
    EXPECT_EQ(podane[2].liczba(), 54);
    const Wartosc oferta = wywolaj("wartoscOferty", {2024, "OF ", 0, 1, true, false});
    EXPECT_EQ(oferta[1].liczba(), 246);
}

TEST(WartosciZamowien, SellerOutsideVatAndOneStopShop)
{
    KorzenMagazynu k;
    dane(k);
    const double oss = liczba("wartoscZamowieniaBrutto", {2024, "ZO ", 0, 4});
    // Germany's standard rate under code 22.
    EXPECT_NEAR(oss, 119, 1e-9);
    KorzenMagazynu::firma({{"CzyWVAT", false}});
    EXPECT_NEAR(liczba("wartoscZamowieniaBrutto", {2024, "ZO ", 0, 1}), 250, 1e-9);
    EXPECT_NEAR(liczba("wartoscOfertyBrutto", {2024, "OF ", 0, 1}), 250, 1e-9);
    EXPECT_NEAR(liczba("wartoscSzablonuBrutto", {"S1"}), 250, 1e-9);
    EXPECT_NEAR(liczba("wartoscZamowieniaBrutto", {2024, "ZO ", 0, 4}), oss, 1e-9);
}

TEST(WartosciZamowien, TemplatesWithAndWithoutTheCounterpartysPrices)
{
    KorzenMagazynu k;
    dane(k);
    EXPECT_NEAR(liczba("wartoscSzablonuNetto", {"S1"}), 250, 1e-9);
    EXPECT_NEAR(liczba("wartoscSzablonuBrutto", {"S1"}), 300, 1e-9);
    EXPECT_NEAR(liczba("wartoscSzablonuNetto", {"S2"}), 208.90, 1e-9);
    EXPECT_NEAR(liczba("wartoscSzablonuBrutto", {"S2"}), 250, 1e-9);
    // A template that does not exist: 0, its prices counting as net.
    EXPECT_EQ(liczba("wartoscSzablonuBrutto", {"BRAK"}), 0);
    EXPECT_EQ(liczba("wartoscSzablonuNetto", {"BRAK"}), 0);

    // With a counterparty but without the setting: the stored prices.
    EXPECT_NEAR(liczba("wartoscSzablonu", {"S1", false, true, false, "K3"}), 250, 1e-9);
    KorzenMagazynu::ustawienia({{"NOCWSZ", "T"}});
    // The counterparty's prices (the goods card's level 1: 2 x 80 + 40) in place of the
    // stored ones; the wrappers pass no counterparty.
    EXPECT_NEAR(liczba("wartoscSzablonu", {"S1", false, true, false, "K3"}), 200, 1e-9);
    EXPECT_NEAR(liczba("wartoscSzablonu", {"S1", true, true, false, "K3"}), 160 * 1.23 + 40 * 1.08, 1e-9);
    EXPECT_NEAR(liczba("wartoscSzablonuNetto", {"S1"}), 250, 1e-9);
    // A gross catalogue priced into a net template: 80 − 14.96 and 40 − 2.96.
    ZmiennePubliczne::ustaw("CenyBrutto", true);
    EXPECT_NEAR(liczba("wartoscSzablonu", {"S1", false, true, false, "K3"}), 2 * 65.04 + 37.04, 1e-9);
    // ... and into a gross one: as they are.
    EXPECT_NEAR(liczba("wartoscSzablonu", {"S2", false, true, false, "K3"}), 200, 1e-9);
    ZmiennePubliczne::ustaw("CenyBrutto", false);
    // A net catalogue into a gross template: 80 + 18.40 and 40 + 3.20.
    EXPECT_NEAR(liczba("wartoscSzablonu", {"S2", false, true, false, "K3"}), 2 * 98.40 + 43.20, 1e-9);
}

} // namespace testy_wartosci_zamowien
