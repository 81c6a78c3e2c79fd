// Stock now, at each date and at a document line, FIFO batches with their prices and the
// price-correction pieces, and the last purchase and sale prices, over three years of one
// goods item's history.

#include "warehouse/FunkcjeMagazynu.h"

#include "HistoriaTowaru.h"
#include "WynikiStanow.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "RejestrKlas.h"
#include "WywolanieMagazynu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <chrono>
#include <functional>
#include <thread>
#include <tuple>

namespace testy_stany {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

TEST(Stany, AvailableStock)
{
    KorzenMagazynu k;
    historiaTowaru(k);
    EXPECT_EQ(wywolaj("dostepnyStan", {"01 ", "A"}).liczba(), 10);
    EXPECT_EQ(wywolaj("dostepnyStan", {"01 ", "C"}).liczba(), 0);
    EXPECT_EQ(wywolaj("dostepnyStan", {"01 ", "S"}).liczba(), 1e20);
    EXPECT_EQ(wywolaj("dostepnyStan", {"01 ", "Z"}).liczba(), 0);
}

TEST(Stany, StockAtEachPoint)
{
    KorzenMagazynu k;
    historiaTowaru(k);
    struct Przypadek {
        Wartosc pozycja;
        Wartosc wlacznie;
        double stan;
    };
    const Przypadek przypadki[] = {
        {Data(2022, 1, 31), Wartosc(), 0},
        {Data(2022, 2, 1), Wartosc(), 10}, // the day's movements count
        {Data(2022, 12, 31), Wartosc(), 11},
        {Data(2023, 3, 1), Wartosc(), 8}, // the purchase invoice moves nothing
        {Data(2023, 12, 31), Wartosc(), 16},
        {Data(2024, 2, 1), Wartosc(), 11}, // a unit returned
        {Data(2024, 3, 1), Wartosc(), 9},  // a receipt lowered by a correction
        {Data(2024, 12, 31), Wartosc(), 12},
        // One line: PZ 3 (record 4 of 2023) itself counts, or not.
        {Wartosc{Wartosc(Data(2023, 5, 1)), Wartosc(4)}, true, 16},
        {Wartosc{Wartosc(Data(2023, 5, 1)), Wartosc(4)}, false, 8},
        {Wartosc{Wartosc(Data(2023, 5, 1)), Wartosc(3)}, false, 8},  // before a line before it
        {Wartosc{Wartosc(Data(2023, 5, 1)), Wartosc(5)}, false, 16}, // before a line after it
        // No point: every movement rolled back.
        {Wartosc("teraz"), Wartosc(), 0},
    };
    for (const auto& p : przypadki) {
        std::vector<Wartosc> a{"01 ", "A", p.pozycja, Wartosc()};
        if (!p.wlacznie.jestNil()) a.push_back(p.wlacznie);
        EXPECT_EQ(wywolaj("stan", a).liczba(), p.stan) << opisPozycji(p.pozycja) << " " << p.wlacznie.jakoLogiczna();
    }
    // From a quantity given instead of the card's.
    EXPECT_EQ(wywolaj("stan", {"01 ", "A", Data(2023, 12, 31), 20}).liczba(), 24);
    EXPECT_EQ(wywolaj("stan", {"01 ", "Z", Data(2023, 12, 31)}).liczba(), 0);
}

// Another program moves a receipt of A to B in place in the year's OBROTYT (the count unchanged)
// and leaves its index files: the stock rolled back from each card, and the stock at a date,
// count the rows as the table holds them.
TEST(Stany, AMovementMovedInPlaceByAnotherProgramCounts)
{
    KorzenMagazynu k;
    historiaTowaru(k);
    const auto stan = [](const char* indeks, const Wartosc& pozycja) {
        return wywolaj("stan", {"01 ", indeks, pozycja, Wartosc()}).liczba();
    };
    const Data marzec(2024, 3, 31);
    ASSERT_EQ(stan("A", Wartosc("teraz")), 0); // the index files made, the tables kept open
    ASSERT_EQ(stan("B", Wartosc("teraz")), 15);
    ASSERT_EQ(stan("A", marzec), 9);
    ASSERT_EQ(stan("B", marzec), 15);
    // PZ 4 of A (record 4 of 2024, +3) becomes a copy of B's PZ 5 (record 5, +5), written in place.
    {
        std::fstream f(k.plik("OBROTYT", 2024), std::ios::in | std::ios::out | std::ios::binary);
        unsigned char n[32];
        f.read(reinterpret_cast<char*>(n), 32);
        const std::uint32_t naglowek = n[8] | (n[9] << 8), dlugosc = n[10] | (n[11] << 8);
        std::string rekord(dlugosc, ' ');
        f.seekg(naglowek + 4 * dlugosc);
        f.read(rekord.data(), dlugosc);
        f.seekp(naglowek + 3 * dlugosc);
        f.write(rekord.data(), dlugosc);
        ASSERT_TRUE(f.good());
    }
    // B first: the entries of B's rows all stand as they were.
    EXPECT_EQ(stan("B", Wartosc("teraz")), 10);
    EXPECT_EQ(stan("B", marzec), 10);
    EXPECT_EQ(stan("A", Wartosc("teraz")), 3);
    EXPECT_EQ(stan("A", marzec), 12);
}

TEST(Stany, FifoBatchesWithTheirPrices)
{
    KorzenMagazynu k;
    historiaTowaru(k);
    const std::string dzis = DTOS(Data::dzis());
    struct Przypadek {
        const char* indeks;
        Wartosc pozycja;
        bool wlacznie;
        std::vector<std::string> partie;
    };
    // EUR 12.00 at 4 is 48.00; gross 20.00 at 23 % is 16.26 net; 15.00 less 10 % is 13.50.
    const Przypadek przypadki[] = {
        {"A", Data(2022, 12, 31), true, {"6 10 20220201 1", "5 48 20220601 3"}},
        // PZ 1 taken in part, split by KPZ 1's new price on the part taken.
        {"A",
         Data(2023, 12, 31),
         true,
         {"3 10 20220201 1", "5 48 20220601 3", "-3 10 20230201 1", "3 11 20230201 1", "8 16.26 20230501 4"}},
        // A correction lowering the receipt is a batch of its own; the walk stops once covered
        // and never reaches KPZ 1's receipt.
        {"A",
         Data(2024, 12, 31),
         true,
         {"3 48 20220601 3", "8 16.26 20230501 4", "-2 16.26 20240301 3", "3 13.5 20240401 4"}},
        {"A",
         Wartosc{Wartosc(Data(2023, 5, 1)), Wartosc(4)},
         false,
         {"3 10 20220201 1", "5 48 20220601 3", "-3 10 20230201 1", "3 11 20230201 1"}},
        {"A", Data(2022, 1, 31), true, {}},
        // More stock than receipts: the remainder today at the oldest price reached.
        {"B", Data(2024, 12, 31), true, {"5 7 20240501 5", "15 7 " + dzis + " 0"}},
        {"S", Data(2024, 12, 31), true, {}},
        {"Z", Data(2024, 12, 31), true, {}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(partie(wywolaj("stanFifo", {"01 ", p.indeks, p.pozycja, p.wlacznie})), p.partie)
            << p.indeks << " " << opisPozycji(p.pozycja);
}

// Each receipt's header is the first live one of its key (year, symbol, month, number), however
// many headers the year keeps and whatever the others hold: a deleted one of the key, one of the
// same number in another month or symbol, a later one of the key. A damaged number of any header
// of a year read refuses the batches, naming the table and the field, as a damaged line does.
TEST(Stany, FifoTakesEachReceiptsHeaderByItsKey)
{
    const Data koniec(2024, 12, 31);
    const std::vector<std::string> partie2024 = {"3 48 20220601 3", "8 20 20230501 4", "-2 16.26 20240301 3",
                                                 "3 13.5 20240401 4"};
    const auto przygotuj = [](KorzenMagazynu& k) {
        historiaTowaru(k);
        // PZ 3 of 2023 (gross) deleted and entered again net, after headers of other documents.
        ASSERT_GT(OTWORZZBIOR(k.plik("OBROTYD", 2023).string(), Wartosc(0), false), 0);
        biezacyObszar().idzDo(3);
        ASSERT_TRUE(USUNREKORD());
        ZAMKNIJZBIOR();
        std::vector<Wiersz> inne;
        // More headers than a block of the walk reads at once.
        for (int n = 10; n < 600; ++n)
            inne.push_back(naglowekRuchu(2023, n % 2 ? "WZ " : "PZ ", n, Data(2023, 6, 1), {{"NAZWA_SKR", "K9"}}));
        inne.push_back(naglowekRuchu(2023, "WZ ", 3, Data(2023, 5, 1), {{"WALUTA", "USD"}, {"KURS", 9}}));
        Wiersz innyMiesiac = naglowekRuchu(2023, "PZ ", 3, Data(2023, 5, 1), {{"WALUTA", "USD"}, {"KURS", 9}});
        innyMiesiac[2].second = Wartosc(5);
        inne.push_back(innyMiesiac);
        inne.push_back(naglowekRuchu(2023, "PZ ", 3, Data(2023, 5, 1), {{"NAZWA_SKR", "K1"}}));
        inne.push_back(naglowekRuchu(2023, "PZ ", 3, Data(2023, 5, 1), {{"CENA_BRT", true}}));
        k.tabela("OBROTYD", inne, 2023);
        // A later header of PZ 2 of 2022 in another currency.
        k.tabela("OBROTYD", {naglowekRuchu(2022, "PZ ", 2, Data(2022, 6, 1), {{"WALUTA", "USD"}, {"KURS", 9}})}, 2022);
        PULAZBIOROW().zamknijWszystkie();
    };
    {
        KorzenMagazynu k;
        ASSERT_NO_FATAL_FAILURE(przygotuj(k));
        EXPECT_EQ(partie(wywolaj("stanFifo", {"01 ", "A", koniec, true})), partie2024);
    }
    struct Przypadek {
        std::uint32_t wiersz; // of 2023's headers
        const char* pole;
    };
    // A header of another document, one of a month or symbol not wanted, and the deleted one.
    const Przypadek przypadki[] = {{1, "NUMER"}, {2, "MIESIAC"}, {5, "ROK"}, {593, "NUMER"}, {3, "NUMER"}};
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(std::to_string(c.wiersz) + " " + c.pole);
        KorzenMagazynu k;
        ASSERT_NO_FATAL_FAILURE(przygotuj(k));
        zepsujPole(k.plik("OBROTYD", 2023), c.wiersz, c.pole, "x");
        if (c.wiersz == 3) {
            EXPECT_EQ(partie(wywolaj("stanFifo", {"01 ", "A", koniec, true})), partie2024) << "a deleted row";
            continue;
        }
        try {
            (void)wywolaj("stanFifo", {"01 ", "A", koniec, true});
            ADD_FAILURE() << "batches from a damaged header";
        } catch (const BladWykonania& b) {
            EXPECT_NE(b.tekst().find(std::string("w tabeli „OBROTYD.DBF”, pole „") + c.pole + "”"), std::string::npos)
                << b.tekst();
        }
    }
}

// Where a year's headers lie is kept from one look-up to the next while the file is proved
// unchanged: a header changed between them (by another program in place, by this program,
// deleted and entered again, its key damaged) is read as it stands at the next one.
TEST(Stany, FifoReadsAReceiptsHeaderChangedSinceTheLastLookUp)
{
    const Data koniec(2022, 12, 31);
    const std::vector<std::string> przed = {"6 10 20220201 1", "5 48 20220601 3"};
    const auto plik = [](KorzenMagazynu& k) { return k.plik("OBROTYD", 2022); };
    struct Przypadek {
        const char* opis;
        std::function<void(KorzenMagazynu&)> zmiana;
        std::vector<std::string> partie; // empty: refused
    };
    const Przypadek przypadki[] = {
        // PZ 2's header takes another number, and a later header of an invoice takes PZ 2's key.
        {"another program's write in place",
         [&](KorzenMagazynu& k) {
             zepsujPole(plik(k), 3, "NUMER", "8");
             zepsujPole(plik(k), 4, "SYMBOL", "PZ ");
             zepsujPole(plik(k), 4, "NUMER", "2");
         },
         {"6 10 20220201 1", "5 108 20220701 3"}},
        {"this program's write",
         [&](KorzenMagazynu& k) {
             ASSERT_GT(OTWORZZBIOR(plik(k).string(), Wartosc(0), false), 0);
             for (const auto& [rekord, pole, w] : {std::tuple(3, "NUMER", Wartosc(8)),
                                                  std::tuple(4, "SYMBOL", Wartosc("PZ ")),
                                                  std::tuple(4, "NUMER", Wartosc(2))}) {
                 biezacyObszar().idzDo(static_cast<std::uint32_t>(rekord));
                 FORCERECLOCK();
                 biezacyObszar().ustawPole(pole, w);
                 RECUNLOCK();
             }
             ZAMKNIJZBIOR();
         },
         {"6 10 20220201 1", "5 108 20220701 3"}},
        {"deleted and entered again",
         [&](KorzenMagazynu& k) {
             ASSERT_GT(OTWORZZBIOR(plik(k).string(), Wartosc(0), false), 0);
             biezacyObszar().idzDo(3);
             ASSERT_TRUE(USUNREKORD());
             ZAMKNIJZBIOR();
             k.tabela("OBROTYD", {naglowekRuchu(2022, "PZ ", 2, Data(2022, 6, 1), {{"WALUTA", "USD"}, {"KURS", 9}})},
                      2022);
         },
         {"6 10 20220201 1", "5 108 20220601 3"}},
        {"its number damaged", [&](KorzenMagazynu& k) { zepsujPole(plik(k), 3, "NUMER", "x"); }, {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        KorzenMagazynu k;
        historiaTowaru(k);
        k.tabela("OBROTYD", {naglowekRuchu(2022, "FA ", 9, Data(2022, 7, 1), {{"WALUTA", "USD"}, {"KURS", 9}})}, 2022);
        PULAZBIOROW().zamknijWszystkie();
        // Past the file system's timestamp step: the first look-up's reading is kept.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(partie(wywolaj("stanFifo", {"01 ", "A", koniec, true})), przed);
        ASSERT_NO_FATAL_FAILURE(p.zmiana(k));
        if (p.partie.empty()) {
            EXPECT_THROW((void)wywolaj("stanFifo", {"01 ", "A", koniec, true}), BladWykonania);
            continue;
        }
        EXPECT_EQ(partie(wywolaj("stanFifo", {"01 ", "A", koniec, true})), p.partie);
        PULAZBIOROW().zamknijWszystkie(); // the write through the journal reaches the file
        EXPECT_EQ(partie(wywolaj("stanFifo", {"01 ", "A", koniec, true})), p.partie);
    }
}

// A receipt's quantity or price, or a goods card's stock, holding a damaged form gives no stock and
// no batch: each question raises the refusal naming the table, the field and what it holds.
TEST(Stany, ADamagedLineOrCardGivesNoStockAndNamesIt)
{
    const auto uszkodzona = [](const char* tabela, const char* pole, const std::string& forma) {
        std::size_t szerokosc = 0;
        for (const PoleTabeli& p : Katalog::tabela(tabela)->pola)
            if (p.nazwa == pole) szerokosc = static_cast<std::size_t>(p.dlugosc);
        return Wartosc::uszkodzonaLiczba("", std::string(szerokosc - forma.size(), ' ') + forma);
    };
    const auto nazwane = [](const std::function<void()>& pytanie, const std::string& tekst) {
        try {
            pytanie();
            ADD_FAILURE() << "an answer from a damaged field";
        } catch (const BladWykonania& b) {
            EXPECT_NE(b.tekst().find(tekst), std::string::npos) << b.tekst();
        }
    };
    const Data koniec(2024, 12, 31);
    {
        SCOPED_TRACE("card");
        KorzenMagazynu k;
        historiaTowaru(k);
        k.tabela("TOWAR",
                 {{{"MAGAZYN", "01 "}, {"INDEX", "D"}, {"TOWAR", true}, {"STAN", uszkodzona("TOWAR", "STAN", "2 5")}}});
        nazwane([] { (void)wywolaj("dostepnyStan", {"01 ", "D"}); }, "„2 5” w tabeli „TOWAR.DBF”, pole „STAN”");
        EXPECT_EQ(wywolaj("dostepnyStan", {"01 ", "A"}).liczba(), 10) << "the other goods are answered";
    }
    for (const auto& [pole, forma] :
         std::vector<std::pair<const char*, std::string>>{{"ILOSC", "2 0"}, {"CENA", "7..0"}}) {
        SCOPED_TRACE(pole);
        KorzenMagazynu k;
        historiaTowaru(k);
        Wiersz pz6 = ruch(2024, "PZ ", 6, Data(2024, 6, 1), {{"ILOSC", 5}, {"CENA", 7}, {"STAWKAVAT", 22}}, 13);
        pz6[5].second = Wartosc("B");
        for (auto& [nazwa, wartosc] : pz6)
            if (nazwa == pole) wartosc = uszkodzona("OBROTYT", pole, forma);
        k.tabela("OBROTYT", {pz6}, 2024);
        k.tabela("OBROTYD", {naglowekRuchu(2024, "PZ ", 6, Data(2024, 6, 1), {{"NAZWA_SKR", "K3"}})}, 2024);
        const std::string tekst = "„" + forma + "” w tabeli „OBROTYT.DBF”, pole „" + pole + "”";
        nazwane([&] { (void)wywolaj("stanFifo", {"01 ", "B", koniec, true}); }, tekst);
        // The stock before the receipt takes the receipt back.
        if (std::string(pole) == "ILOSC")
            nazwane([&] { (void)wywolaj("stan", {"01 ", "B", Data(2024, 5, 31), Wartosc()}); }, tekst);
    }
}

TEST(Stany, LastPurchaseAndSalePrices)
{
    KorzenMagazynu k;
    historiaTowaru(k);
    // The names compared exactly as stored (padded) on the files.
    const std::string k1 = FILL("K1", 40), k2 = FILL("K2", 40);
    EXPECT_EQ(cena(wywolaj("ostatniaCenaZakupu", {k1, "01 ", "A"})), "20 T");
    EXPECT_EQ(cena(wywolaj("ostatniaCenaZakupu", {k2, "01 ", "A"})), "15 F");
    EXPECT_EQ(cena(wywolaj("ostatniaCenaZakupu", {"K1", "01 ", "A"})), "9 F"); // the card's
    EXPECT_EQ(cena(wywolaj("ostatniaCenaZakupu", {k1, "01 ", "Z"})), "NIL");
    // Sales from 2024 on, then from 2023 on.
    const int od2024 = Data::dzis().rok() - 2 - 2024;
    KorzenMagazynu::ustawienia({{"SWOCKL", od2024}});
    EXPECT_EQ(cena(wywolaj("ostatniaCenaSprzedazy", {k1, "01 ", "A"})), "NIL");
    EXPECT_EQ(cena(wywolaj("ostatniaCenaSprzedazy", {k2, "01 ", "A"})), "40 F");
    KorzenMagazynu::ustawienia({{"SWOCKL", od2024 + 1}});
    EXPECT_EQ(cena(wywolaj("ostatniaCenaSprzedazy", {k1, "01 ", "A"})), "35 T");
}

TEST(Stany, PricesOfANewLine)
{
    KorzenMagazynu k;
    historiaTowaru(k);
    const Data d(2024, 5, 10);
    const std::string k2 = FILL("K2", 40);
    // The preferred price (the card's 50.00, net) unless the last sale's is asked for.
    EXPECT_EQ(wywolaj("cenaSprzedazy", {k2, "01 ", "A", 22, false, d}).liczba(), 50);
    EXPECT_EQ(wywolaj("cenaSprzedazy", {k2, "01 ", "A", 22, true, d}).liczba(), 61.5);
    KorzenMagazynu::firma({{"CzyWVAT", true}, {"SprzedazWedlugOstatniejCenyKontrahenta", true}});
    KorzenMagazynu::ustawienia({{"SWOCKL", Data::dzis().rok() - 2 - 2024}});
    EXPECT_EQ(wywolaj("cenaSprzedazy", {k2, "01 ", "A", 22, true, d}).liczba(), 49.2);
    // A gross catalogue price made net: 123.00 at 23 % is 100.00.
    ZmiennePubliczne::ustaw("CenyBrutto", true);
    k.tabela("TOWAR", {{{"MAGAZYN", "01 "}, {"INDEX", "G"}, {"CENA", 123}}});
    EXPECT_EQ(wywolaj("cenaSprzedazy", {"K9", "01 ", "G", 22, false, d}).liczba(), 100);
    // Warehouse, index and rate of the current line.
    ZmiennePubliczne::ustaw("CenyBrutto", false);
    k.stanNa("OBROTYT", 4);
    EXPECT_EQ(wywolaj("cenaSprzedazy", {"K9", Wartosc(), Wartosc(), Wartosc(), false, d}).liczba(), 50);
    // The purchase price: the line's CENA_ZAK (none stored: 0), else the card's.
    EXPECT_EQ(wywolaj("cenaZakupu", {"", "01 ", "A", 22, true, d}).liczba(), 0);
    ZAMKNIJZBIOR();
    k.stanNa("OBROTYD");
    EXPECT_EQ(wywolaj("cenaZakupu", {"", "01 ", "A", 22, true, d}).liczba(), 11.07);
    ZAMKNIJZBIOR();
}

TEST(Stany, PriceConversions)
{
    KorzenMagazynu k;
    const Data d(2024, 5, 10);
    struct Przypadek {
        double cena;
        bool zBrutto, naBrutto;
        double wynik;
    };
    const Przypadek nettoBrutto[] = {{123, true, false, 100},
                                     {100, false, true, 123},
                                     {10.555, false, false, 10.555},
                                     {10.01, true, false, 8.14},
                                     {8.14, false, true, 10.01}};
    for (const auto& p : nettoBrutto)
        EXPECT_EQ(wywolaj("konwertujCeneNettoBrutto", {p.cena, p.zBrutto, p.naBrutto, 22, d}).liczba(), p.wynik)
            << p.cena;
    struct Waluty {
        std::vector<Wartosc> a;
        double wynik;
    };
    const Waluty waluty[] = {
        {{100, "EUR", 4.5}, 450},             // to the default: domestic
        {{100, "EUR", 0}, 100},               // no rate: unchanged
        {{100, "PLN", 4.5, "PLN", 4}, 100},   // both domestic
        {{100, "", 0, "EUR", 4}, 25},         // domestic to foreign
        {{100, "EUR", 4.5, "USD", 4}, 112.5}, // through the domestic price
        {{100, "EUR", 4.5, "USD", 0}, 100},   // a rate missing
        {{100, " EUR", 4.5, "EUR ", 4}, 100}, // the same currency
        {{0, "EUR", 4.5}, 0},
        {{10, "EUR", 4.3333}, 43.33},
    };
    for (const auto& w : waluty)
        EXPECT_EQ(wywolaj("konwertujCene", w.a).liczba(), w.wynik) << w.a[0].liczba() << " " << w.a[1].jakoTekst();
    EXPECT_EQ(wywolaj("konwertujCene").liczba(), 0);
}

} // namespace testy_stany
