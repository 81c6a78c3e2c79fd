// The warehouse stock rebuild over a temporary data root: weighted prices of issues, the
// corrections of several goods in one document, invoices, rights, the section and the question.

#include "PrzywracanieStanowMagazynowych.h"

#include "InneStanowisko.h"
#include "JakoNikt.h"
#include "Katalog.h"
#include "KorzenDanych.h"
#include "LicznikSynchronizacji.h"
#include "PlikiTestow.h"
#include "SekcjaSieciowa.h"
#include "Siec.h"
#include "SkryptowanyRozmowca.h"
#include "TabelaDbf.h"
#include "TabeleRoku.h"
#include "Tekst.h"
#include "Trwalosc.h"
#include "UszkodzeniaPol.h"
#include "UszkodzeniaZnacznika.h"
#include "ZapisujacyRozmowca.h"
#include "Zbiory.h"
#include "ZnacznikZmiany.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace testy_przywracanie_stanow_magazynowych {

using namespace jx;
using testy::dopiszWiersze;
using testy::odczytaj;
using testy::rekordy;
using testy::Wiersz;
using testy::wpiszTekstPola;
namespace fs = std::filesystem;

namespace {

const std::string kPytanie =
    "Zamierzasz przywrócić stany magazynowe na podstawie wystawionych dokumentów magazynowych. Przed kontynuowaniem "
    "zalecane jest wykonanie kopii bezpieczeństwa. Z opcji tej zalecane jest korzystać jedynie w przypadku uszkodzenia "
    "kartoteki towarów.\r\nCzy jesteś pewien, że chcesz teraz przywrócić stany magazynowe?";
const std::string kKoniec =
    "Zmiany zostały dokonane. Sprawdź poprawność stanów magazynowych. Ceny ważone mogą odbiegać "
    "od wyznaczanych cen ważonych ze względu na kolejność wprowadzania dokumentów.";
// The closing notice when no stock, price or line changed.
const std::string kBezZmian =
    "Nie dokonano żadnych zmian: stany magazynowe i ceny ważone są takie, jak wynikają z dokumentów.";
// The same when goods were left, which are listed after it: never said to be as the documents give them.
const std::string kBezZmianZPozostawionymi =
    "Nie dokonano żadnych zmian. Stany i ceny ważone towarów wymienionych niżej mogą nie wynikać z dokumentów.";
const std::string kNiePrzeliczono = "\r\n\r\nNie przeliczono stanów towarów, których pozycji dokumentów nie można "
                                    "obliczyć (stany pozostały bez zmian):";
const std::string kNiezgodne = "\r\n\r\nNie przeliczono stanów towarów, których wiersz w tabelach zawiera wartości, "
                               "jakich program nie zapisuje (stany i ceny pozostały bez zmian):";

class PrzywracanieStanow : public testy::KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        SekcjaSieciowa::ustawKatalog(korzen.string());
        for (int rok : {2023, 2024}) {
            for (const char* t : {"OBROTYD", "OBROTYT", "TOWAR"})
                XDLCREATE(tabela(rok, t).string(), t);
            firmaZNipem(rok);
        }
    }
    // The company row a rebuild's marker proves its company by.
    void firmaZNipem(int rok) const
    {
        XDLCREATE(tabela(rok, "FIRMA").string(), "FIRMA");
        dopiszWiersze(tabela(rok, "FIRMA"), "FIRMA", {{{"NIP", Wartosc("1234563218")}}});
    }
    void TearDown() override
    {
        KontrolaUzytkownikow::zakoncz();
        Siec::ustawWersjeSieciowa(false);
        PULAZBIOROW().zamknijWszystkie();
        SekcjaSieciowa::ustawKatalog("");
        KorzenDanych::TearDown();
    }
    fs::path tabela(int rok, const std::string& t) const { return korzen / std::to_string(rok) / t; }
    // 2024's tables made anew, empty.
    void nowyRok()
    {
        PULAZBIOROW().zamknijWszystkie();
        fs::remove_all(korzen / "2024");
        for (const char* t : {"OBROTYD", "OBROTYT", "TOWAR"})
            XDLCREATE(tabela(2024, t).string(), t);
        firmaZNipem(2024);
    }

    static Wiersz towar(const std::string& indeks, bool jestTowarem = true, double stan = 99, double cena = 99)
    {
        return {{"MAGAZYN", "M1"}, {"INDEX", indeks}, {"TOWAR", jestTowarem}, {"STAN", stan}, {"CENA_WAZ", cena}};
    }
    // The header of KWZ 1 of January 2024, correcting WZ 1 of January of rokKorygowanego.
    static Wiersz korektaWz1(int rokKorygowanego = 2024)
    {
        return {{"ROK", 2024},      {"SYMBOL", "KWZ"}, {"MIESIAC", 1}, {"NUMER", 1}, {"KROK", rokKorygowanego},
                {"KSYMBOL", "WZ "}, {"KMIESIAC", 1},   {"KNUMER", 1}};
    }
    static Wiersz linia(const std::string& symbol, int numer, const std::string& indeks, int dzien, double ilosc,
                        double cena, Wiersz reszta = {}, int rok = 2024)
    {
        Wiersz w{{"ROK", rok},     {"SYMBOL", symbol}, {"MIESIAC", 1},
                 {"NUMER", numer}, {"MAGAZYN", "M1"},  {"INDEX", indeks},
                 {"ILOSC", ilosc}, {"CENA", cena},     {"DATA_DOK", Data(rok, 1, dzien)}};
        w.insert(w.end(), reszta.begin(), reszta.end());
        return w;
    }
    std::vector<std::vector<Wartosc>> towary()
    {
        return odczytaj(tabela(2024, "TOWAR"), {"INDEX", "STAN", "CENA_WAZ"});
    }
    std::vector<double> cenyPozycji()
    {
        std::vector<double> c;
        for (const auto& w : odczytaj(tabela(2024, "OBROTYT"), {"CENA_WAZ"}))
            c.push_back(w[0].jakoLiczba());
        return c;
    }
    bool przywroc(const std::string& koniec = kKoniec)
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(kPytanie, true).oczekujPowiadomienia(koniec);
        return PRZYWRACANIESTANOWMAGAZYNOWYCH();
    }
};

// Receipts 10 at 5.00 less 10 % and 10 at 6.00, then an issue of 5: the issue gets 5.25, the
// goods 15 at 5.25. An invoice line gets 0 and moves nothing; a service and a goods item
// without lines are as stated.
TEST_F(PrzywracanieStanow, WeightedPricesFollowReceiptsAndIssues)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("T1"), towar("U1", false, 3, 2), towar("T2")});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {linia("PZ ", 1, "T1", 2, 10, 5, {{"RABAT", 10}}), linia("PZ ", 2, "T1", 3, 10, 6),
                   linia("WZ ", 1, "T1", 4, 5, 9, {{"CENA_WAZ", 1}}),
                   linia("FW ", 1, "T1", 5, 3, 9, {{"CENA_WAZ", 4}})});
    EXPECT_TRUE(przywroc());
    EXPECT_EQ(cenyPozycji(), (std::vector<double>{0, 0, 5.25, 0}));
    EXPECT_EQ(towary(), (std::vector<std::vector<Wartosc>>{{Wartosc(PADR("T1", 30)), Wartosc(15), Wartosc(5.25)},
                                                           {Wartosc(PADR("U1", 30)), Wartosc(3), Wartosc(2)},
                                                           {Wartosc(PADR("T2", 30)), Wartosc(0), Wartosc(0)}}));
}

// An issue at a stock of 0 gets 0 and drives the stock below 0; a price correction of a
// receipt changes only the value; back at 0 the value is 0 too.
TEST_F(PrzywracanieStanow, PriceCorrectionsAndEmptyStock)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("T1")});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {linia("WZ ", 1, "T1", 1, 2, 9), linia("PZ ", 1, "T1", 2, 2, 3), linia("PZ ", 2, "T1", 3, 4, 4),
                   linia("KPZ", 1, "T1", 4, 0, 4, {{"CENA_RZ", 5}, {"ILOSC_RZ", 4}}), linia("WZ ", 2, "T1", 5, 2, 9)});
    EXPECT_TRUE(przywroc());
    // After the first issue the stock is -2 at value 0; +2 brings it to 0 (value 0); +4 at 4
    // gives 16; the price correction adds 4; the issue of 2 takes 5 each.
    EXPECT_EQ(cenyPozycji(), (std::vector<double>{0, 0, 0, 0, 5}));
    EXPECT_EQ(towary()[0][1], Wartosc(2));
    EXPECT_EQ(towary()[0][2], Wartosc(5));
}

// The corrections of two goods in one document, one of them on two lines: each correction
// line takes the weighted price of the line of its own goods in the corrected document
// (the n-th line of that goods), never the price of another goods.
TEST_F(PrzywracanieStanow, CorrectionOfSeveralGoodsInOneDocumentGivesEachItsOwnPrice)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("A"), towar("B")});
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD", {korektaWz1()});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {linia("PZ ", 1, "A", 1, 10, 2), linia("PZ ", 1, "B", 1, 10, 7),
                   // The issue: B first, then A twice (the second after a dearer receipt).
                   linia("WZ ", 1, "B", 2, 1, 0), linia("WZ ", 1, "A", 2, 1, 0), linia("PZ ", 2, "A", 3, 9, 4),
                   linia("WZ ", 1, "A", 4, 1, 0),
                   // The correction returns one of each line, in another order.
                   linia("KWZ", 1, "A", 5, -1, 0), linia("KWZ", 1, "B", 5, -1, 0), linia("KWZ", 1, "A", 5, -1, 0)});
    EXPECT_TRUE(przywroc());
    const auto c = cenyPozycji();
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ(c[2], 7);
    EXPECT_EQ(c[3], 2);
    EXPECT_EQ(c[5], 3); // (9 × 2 + 9 × 4) / 18
    EXPECT_EQ(c[6], 2) << "the first line of A in the issue";
    EXPECT_EQ(c[7], 7) << "B's own line, not A's";
    EXPECT_EQ(c[8], 3) << "the second line of A in the issue";
    const auto t = towary();
    EXPECT_EQ(t[0][1], Wartosc(19));
    EXPECT_EQ(t[1][1], Wartosc(10));
    EXPECT_EQ(t[1][2], Wartosc(7));
}

// A correction dated before the issue it corrects: the issue is priced first, from the stock
// before the correction, and the correction goes back at that price, so every run gives the
// same prices and the same stock, whatever the items held before.
TEST_F(PrzywracanieStanow, ACorrectionDatedBeforeItsIssueGivesTheSameStockOnEveryRun)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("A")});
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD", {korektaWz1()});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {linia("PZ ", 1, "A", 1, 10, 5), linia("KWZ", 1, "A", 2, -1, 0, {{"CENA_WAZ", 3}}),
                   linia("WZ ", 1, "A", 3, 2, 0, {{"CENA_WAZ", 7}}), linia("PZ ", 2, "A", 4, 10, 8)});
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(przywroc(run == 1 ? kKoniec : kBezZmian)) << "later runs change nothing";
        // The issue takes 5.00 from the first receipt; the correction returns one unit at 5.00:
        // 50 - 10 + 5 + 80 = 125 for 19 units.
        EXPECT_EQ(cenyPozycji(), (std::vector<double>{0, 5, 5, 0}));
        EXPECT_EQ(towary()[0][1], Wartosc(19));
        EXPECT_EQ(towary()[0][2], Wartosc(6.5789));
    }
}

// Goods whose lines cannot be computed (a value past the calculation range, here at the first
// line or after an issue) are left as they were and named in the closing notice; the run goes on with the
// next goods, closes its tables and leaves the section, in both versions.
TEST_F(PrzywracanieStanow, GoodsThatCannotBeComputedAreSkippedAndNamed)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("A"), towar("B", true, 7, 1), towar("C", true, 4, 2)});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {linia("PZ ", 1, "A", 1, 900000000, 9000), linia("PZ ", 1, "B", 1, 10, 5),
                   linia("PZ ", 2, "C", 1, 1, 3), linia("WZ ", 1, "C", 2, 1, 0, {{"CENA_WAZ", 8}}),
                   linia("PZ ", 3, "C", 3, 500000000, 500000)});
    const std::string pominiete = "\r\n\r\nNie przeliczono stanów towarów, których pozycji dokumentów nie można "
                                  "obliczyć (stany pozostały bez zmian):\r\nM1 A: Liczba poza zakresem obliczeń."
                                  "\r\nM1 C: Liczba poza zakresem obliczeń.";
    for (const bool siec : {false, true}) {
        SCOPED_TRACE(siec ? "network version" : "single workstation");
        Siec::ustawWersjeSieciowa(siec);
        KontrolaUzytkownikow::ustawSprawdzenie([](const std::string&) { return true; });
        const auto otwarte = PULAZBIOROW().otwarte();
        {
            testy::SkryptowanyRozmowca r;
            // B is rebuilt at the first run; the second finds it so.
            r.oczekujPytania(kPytanie, true)
                .oczekujPowiadomienia((siec ? kBezZmianZPozostawionymi : kKoniec) + pominiete);
            EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
        }
        EXPECT_EQ(towary(), (std::vector<std::vector<Wartosc>>{{Wartosc(PADR("A", 30)), Wartosc(99), Wartosc(99)},
                                                               {Wartosc(PADR("B", 30)), Wartosc(10), Wartosc(5)},
                                                               {Wartosc(PADR("C", 30)), Wartosc(4), Wartosc(2)}}));
        EXPECT_EQ(cenyPozycji()[3], 8) << "nothing of a skipped goods is written";
        EXPECT_EQ(PULAZBIOROW().otwarte(), otwarte) << "the run's tables are closed";
        EXPECT_FALSE(SekcjaSieciowa::wSekcji(TYTUL_PRZYWRACANIA_STANOW));
    }
}

// A goods row whose stock fits but whose weighted price does not (here 900,000,000,000 for a
// thousandth left) is written whole or not at all: its stock stays as it was, not the new
// stock beside the old price; the goods are named as not rebuilt.
TEST_F(PrzywracanieStanow, AGoodsRowIsNeverWrittenInPart)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("A", true, 7, 3)});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {linia("PZ ", 1, "A", 1, 1, 900000000), linia("PZ ", 2, "A", 2, -0.999, 0)});
    testy::SkryptowanyRozmowca r;
    r.oczekujPytania(kPytanie, true)
        .oczekujPowiadomienia(kBezZmianZPozostawionymi + kNiePrzeliczono +
                              "\r\nM1 A: Wartość 900000000000 (cena ważona) nie mieści się w polu CENA_WAZ (16,4).");
    EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
    EXPECT_EQ(towary(), (std::vector<std::vector<Wartosc>>{{Wartosc(PADR("A", 30)), Wartosc(7), Wartosc(3)}}));
}

// A line whose quantity, price or another number the rebuild computes with is not a number as
// stored (a read takes "2e1" for 20, "1,5" for 1.5, "abc" for 0), and goods whose computed
// weighted price does not fit the column it goes into (an issue line's CENA_WAZ holds six
// places), are left as they were, like goods past the calculation range: their stock, price and
// every byte of their lines unchanged, named in the closing notice; the other goods are rebuilt.
TEST_F(PrzywracanieStanow, GoodsWithALineThatIsNoNumberOrAPriceThatDoesNotFitAreSkippedWhole)
{
    struct Uszkodzenie {
        std::uint32_t rekord;
        const char* pole;
        const char* tekst;
    };
    struct Przypadek {
        const char* opis;
        std::vector<Wiersz> linie; // of goods A; B's receipt follows
        std::vector<Uszkodzenie> uszkodzenia;
        std::string wiersz; // the damaged row as the notice names it
    };
    const std::vector<Wiersz> przyjecieIWydanie{linia("PZ ", 1, "A", 1, 10, 1.5),
                                                linia("WZ ", 1, "A", 2, 5, 0, {{"CENA_WAZ", 8}})};
    const Przypadek przypadki[] = {
        {"a receipt's price \"abc\"",
         przyjecieIWydanie,
         {{1, "CENA", "abc"}},
         "Tabela OBROTYT roku 2024, rekord 1: pole CENA zawiera tekst \"abc\", który nie jest liczbą"},
        {"a receipt's price \"2e1\"",
         przyjecieIWydanie,
         {{1, "CENA", "2e1"}},
         "Tabela OBROTYT roku 2024, rekord 1: pole CENA zawiera tekst \"2e1\", który nie jest liczbą"},
        {"a receipt's price \"1,5\"",
         przyjecieIWydanie,
         {{1, "CENA", "1,5"}},
         "Tabela OBROTYT roku 2024, rekord 1: pole CENA zawiera tekst \"1,5\", który nie jest liczbą"},
        {"a receipt's quantity \"4x\"",
         przyjecieIWydanie,
         {{1, "ILOSC", "4x"}},
         "Tabela OBROTYT roku 2024, rekord 1: pole ILOSC zawiera tekst \"4x\", który nie jest liczbą"},
        {"an issue's quantity",
         przyjecieIWydanie,
         {{2, "ILOSC", "5 5"}},
         "Tabela OBROTYT roku 2024, rekord 2: pole ILOSC zawiera tekst \"5 5\", który nie jest liczbą"},
        {"a receipt's discount",
         przyjecieIWydanie,
         {{1, "RABAT", "1x"}},
         "Tabela OBROTYT roku 2024, rekord 1: pole RABAT zawiera tekst \"1x\", który nie jest liczbą"},
        {"the price of a correction whose issue is not found",
         {linia("PZ ", 1, "A", 1, 10, 1.5), linia("KWZ", 4, "A", 2, 1, 0, {{"CENA_WAZ", 2}})},
         {{2, "CENA_WAZ", "2.O"}},
         "Tabela OBROTYT roku 2024, rekord 2: pole CENA_WAZ zawiera tekst \"2.O\", który nie jest liczbą"},
        {"a correction's number: its issue cannot be told",
         {linia("PZ ", 1, "A", 1, 10, 1.5), linia("WZ ", 1, "A", 2, 5, 0, {{"CENA_WAZ", 8}}),
          linia("KWZ", 1, "A", 3, -1, 0, {{"CENA_WAZ", 2}})},
         {{3, "NUMER", "1x"}},
         "Tabela OBROTYT roku 2024, rekord 3: pole NUMER zawiera tekst \"1x\", który nie jest liczbą"},
        {"an issue priced past its column (2,000,000,000 for six places)",
         {linia("PZ ", 1, "A", 1, 1, 1000000), linia("PZ ", 2, "A", 2, -0.9995, 0),
          linia("WZ ", 1, "A", 3, 0.0001, 0, {{"CENA_WAZ", 8}})},
         {},
         ""},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        nowyRok();
        dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("A"), towar("B", true, 7, 1)});
        std::vector<Wiersz> linie = c.linie;
        linie.push_back(linia("PZ ", 9, "B", 1, 10, 5));
        dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", linie);
        for (const auto& u : c.uszkodzenia)
            wpiszTekstPola(tabela(2024, "OBROTYT"), u.rekord, u.pole, u.tekst);
        // The index files, written before the damage, are built again at the next open.
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        for (const auto& e : fs::directory_iterator(korzen / "2024"))
            if (wielkieLitery(e.path().extension().string()) == ".NTX") fs::remove(e.path());
        const auto towaryPrzed = rekordy(tabela(2024, "TOWAR"));
        const auto liniePrzed = rekordy(tabela(2024, "OBROTYT"));
        {
            testy::SkryptowanyRozmowca r;
            r.oczekujPytania(kPytanie, true)
                .oczekujPowiadomienia(kKoniec + (c.wiersz.empty()
                                                     ? kNiePrzeliczono + "\r\nM1 A: Wartość 2000000000 (cena ważona "
                                                                         "pozycji, rekord 3) nie mieści się w polu "
                                                                         "CENA_WAZ (16,6)."
                                                     : kNiezgodne + "\r\nM1 A: " + c.wiersz + "."));
            EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
        }
        const auto towaryPo = rekordy(tabela(2024, "TOWAR"));
        ASSERT_EQ(towaryPo.size(), 2u);
        EXPECT_EQ(towaryPo[0], towaryPrzed[0]) << "A's row, byte for byte";
        EXPECT_EQ(rekordy(tabela(2024, "OBROTYT")), liniePrzed) << "no line written";
        EXPECT_EQ(towary()[1], (std::vector<Wartosc>{Wartosc(PADR("B", 30)), Wartosc(10), Wartosc(5)}));
    }
}

// Goods whose own price is past the calculation range (2,000,000,000 left for a ten-thousandth)
// get nothing written: not their stock, and not the price of an issue computed on the way.
TEST_F(PrzywracanieStanow, GoodsWhosePriceIsOutOfRangeKeepTheirItemsPrices)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("A", true, 7, 3)});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {linia("PZ ", 1, "A", 1, 2, 900000000), linia("WZ ", 1, "A", 2, 1, 0, {{"CENA_WAZ", 8}}),
                   linia("PZ ", 2, "A", 3, -0.9999, 0)});
    testy::SkryptowanyRozmowca r;
    r.oczekujPytania(kPytanie, true)
        .oczekujPowiadomienia(kBezZmianZPozostawionymi +
                              "\r\n\r\nNie przeliczono stanów towarów, których pozycji dokumentów nie można obliczyć "
                              "(stany pozostały bez zmian):\r\nM1 A: Liczba poza zakresem obliczeń VAT.");
    EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
    EXPECT_EQ(towary(), (std::vector<std::vector<Wartosc>>{{Wartosc(PADR("A", 30)), Wartosc(7), Wartosc(3)}}));
    EXPECT_EQ(cenyPozycji()[1], 8) << "nothing of a skipped goods is written";
}

// Line values are summed exactly and rounded once, to the price's four places: 19.337 at
// 109.22625 is 2,112.10799625, whose price is 109.22625, rounded up to 109.2263 (a value taken
// at six places first, 2,112.107996, gave 109.2262).
TEST_F(PrzywracanieStanow, ValuesAreSummedExactlyAndRoundedOnce)
{
    struct Przypadek {
        const char* opis;
        std::vector<Wiersz> linie;
        std::vector<double> ceny;
        double stan, cena;
    };
    const Przypadek przypadki[] = {
        {"a receipt", {linia("PZ ", 1, "A", 1, 19.337, 109.22625)}, {0}, 19.337, 109.2263},
        {"a receipt less 10 %", {linia("PZ ", 1, "A", 1, 19.337, 121.3625, {{"RABAT", 10}})}, {0}, 19.337, 109.2263},
        {"an issue after it",
         {linia("PZ ", 1, "A", 1, 19.337, 109.22625), linia("WZ ", 1, "A", 2, 1, 0)},
         {0, 109.2263},
         18.337,
         109.2262}, // 2,002.88169625 / 18.337 = 109.22624727...
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        nowyRok();
        dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("A")});
        dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", p.linie);
        EXPECT_TRUE(przywroc());
        EXPECT_EQ(cenyPozycji(), p.ceny);
        EXPECT_EQ(towary()[0][1], Wartosc(p.stan));
        EXPECT_EQ(towary()[0][2], Wartosc(p.cena));
    }
}

// Goods whose rebuilt stock ends below zero are written so and listed in the closing notice with
// their stock; a stock below zero only on the way, or ending at zero, is not listed.
TEST_F(PrzywracanieStanow, GoodsEndingBelowZeroAreListed)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("N"), towar("P"), towar("Z"), towar("U", false, -3, 1)});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {linia("PZ ", 1, "N", 1, 1, 4), linia("WZ ", 1, "N", 2, 2.5, 0), linia("WZ ", 2, "P", 1, 1, 0),
                   linia("PZ ", 2, "P", 2, 3, 2), linia("WZ ", 3, "Z", 1, 1, 0), linia("PZ ", 3, "Z", 2, 1, 2)});
    testy::SkryptowanyRozmowca r;
    r.oczekujPytania(kPytanie, true)
        .oczekujPowiadomienia(kKoniec + "\r\n\r\nTowary, których stan jest poniżej zera:\r\nM1 N: -1,5");
    EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
    const auto t = towary();
    EXPECT_EQ(t[0][1], Wartosc(-1.5));
    EXPECT_EQ(t[1][1], Wartosc(2));
    EXPECT_EQ(t[2][1], Wartosc(0));
    EXPECT_EQ(t[3][1], Wartosc(-3)) << "a service is not rebuilt, nor listed";
}

// A correction whose corrected line is not found keeps its own price and goes out at it.
TEST_F(PrzywracanieStanow, CorrectionWithoutItsCorrectedLineKeepsItsPrice)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("A")});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {linia("PZ ", 1, "A", 1, 10, 2), linia("KWZ", 4, "A", 2, 5, 0, {{"CENA_WAZ", 1.5}})});
    EXPECT_TRUE(przywroc());
    EXPECT_EQ(cenyPozycji()[1], 1.5);
    EXPECT_EQ(towary()[0][1], Wartosc(5));
    EXPECT_EQ(towary()[0][2], Wartosc(2.5)); // (20 - 7.5) / 5
}

// No, a refused right and a section another workstation holds change nothing.
TEST_F(PrzywracanieStanow, RefusalsChangeNothing)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("T1")});
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(kPytanie, false);
        EXPECT_FALSE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
        // The rebuild writes over every stock: Enter on the question answers "Nie".
        ASSERT_EQ(r.pokazane.size(), 1u);
        EXPECT_TRUE(r.pokazane[0].domyslnieNie);
    }
    Siec::ustawWersjeSieciowa(true);
    std::vector<std::string> prawa;
    KontrolaUzytkownikow::ustawSprawdzenie([&](const std::string& p) {
        prawa.push_back(p);
        return false;
    });
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie posiadasz wystarczających uprawnień aby skorzystać z opcji:\rPrzywracanie stanów "
                               "magazynowych na podstawie dokumentów");
        EXPECT_FALSE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
    }
    EXPECT_EQ(prawa,
              std::vector<std::string>{"Otworzenie okna \"Przywracanie stanów magazynowych na podstawie dokumentów\""});
    KontrolaUzytkownikow::ustawSprawdzenie([](const std::string&) { return true; });
    {
        testy::InnyProces inny([] { return SekcjaSieciowa::wejdz(TYTUL_PRZYWRACANIA_STANOW); });
        ASSERT_TRUE(inny.zajal());
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(kPytanie, true)
            .oczekujNiepowodzenia("Operacja \"Przywracanie stanów magazynowych na podstawie dokumentów\" jest w tej "
                                  "chwili wykonywana na innym stanowisku. Spróbuj ponownie później.");
        EXPECT_FALSE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
    }
    EXPECT_EQ(towary()[0][1], Wartosc(99));
    EXPECT_TRUE(przywroc());
    EXPECT_EQ(towary()[0][1], Wartosc(0));
    EXPECT_FALSE(SekcjaSieciowa::wSekcji(TYTUL_PRZYWRACANIA_STANOW));
}

// The headers' memo file gone: the table does not open, the rebuild says it wrote nothing and
// never ends in success.
TEST_F(PrzywracanieStanow, AHeadersTableThatDoesNotOpenEndsTheRunWithNothingWritten)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("T1")});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", {linia("PZ ", 1, "T1", 1, 10, 5)});
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    for (const auto& p : fs::directory_iterator(korzen / "2024"))
        if (p.path().stem() == "OBROTYD" && p.path().extension() != ".DBF") fs::remove(p.path());
    testy::Zgadzajacy r;
    EXPECT_FALSE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
    ASSERT_FALSE(r.niepowodzenia.empty());
    EXPECT_EQ(r.niepowodzenia.back(),
              "Nie przywrócono stanów magazynowych: nie można otworzyć tabeli OBROTYD roku 2024. "
              "Żadne dane nie zostały zmienione.");
    for (const std::string& t : r.powiadomienia)
        EXPECT_EQ(t.find("takie, jak wynikają z dokumentów"), std::string::npos) << t;
    EXPECT_EQ(towary()[0][1], Wartosc(99));
}

// The rebuild as a user the modes of the files apply to, its question answered "Tak"; what it
// told, each "kind|text" on a line, and whether it ran to its end.
std::string przywrocJakoNiktWDziecku()
{
    return testy::wDzieckuJakoNikt([] {
        std::string wynik;
        struct Rozmowa : Rozmowca {
            std::string* wynik;
            Odpowiedz pokaz(const Komunikat& k) override
            {
                *wynik += std::to_string(static_cast<int>(k.rodzaj)) + "|" + k.tekst + "\n";
                return {k.rodzaj == RodzajKomunikatu::Pytanie};
            }
        } rozmowa;
        rozmowa.wynik = &wynik;
        ustawRozmowce(&rozmowa);
        const bool koniec = PRZYWRACANIESTANOWMAGAZYNOWYCH();
        ustawRozmowce(nullptr);
        return wynik + (koniec ? "true\n" : "false\n");
    });
}

// The goods, the items or the whole data root only readable by the user: the rebuild says which
// table it may not write before it writes anything; no byte of any file changes and nothing
// says changes were made.
TEST_F(PrzywracanieStanow, ATableTheUserMayOnlyReadIsToldBeforeAnythingIsWritten)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("A", true, 7, 3), towar("B", true, 1, 1)});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {linia("PZ ", 1, "A", 1, 10, 5), linia("WZ ", 1, "A", 2, 5, 0, {{"CENA_WAZ", 8}}),
                   linia("PZ ", 2, "B", 1, 2, 4)});
    for (const char* t : {"TOWAR", "OBROTYT", "OBROTYD"}) { // their index files made
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz(tabela(2024, t).string()));
    }
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const auto p = [](int tryb) { return static_cast<fs::perms>(tryb); };
    const auto prawa = [&](int pliki, int foldery) {
        for (const auto& e : fs::recursive_directory_iterator(program))
            fs::permissions(e.path(), e.is_directory() ? p(foldery) : p(pliki));
        fs::permissions(program, p(foldery));
    };
    struct Przypadek {
        const char* opis;
        const char* tylkoDoOdczytu; // the table file; nullptr: every file and folder
        const char* tabela;         // named
    };
    const Przypadek przypadki[] = {
        {"the goods", "TOWAR", "TOWAR"},
        {"the items", "OBROTYT", "OBROTYT"},
        {"the whole data root", nullptr, "TOWAR"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        if (c.tylkoDoOdczytu) {
            prawa(0666, 0777);
            fs::permissions(tabela(2024, c.tylkoDoOdczytu).string() + ".DBF", p(0444));
        } else {
            prawa(0444, 0555);
        }
        std::map<fs::path, std::string> przed;
        for (const auto& e : fs::recursive_directory_iterator(korzen))
            if (e.is_regular_file()) przed[e.path()] = testy::czytajPlik(e.path());
        const std::string wynik = przywrocJakoNiktWDziecku();
        prawa(0644, 0755);
        fs::permissions(program, p(0700));
        const std::string odmowa = std::to_string(static_cast<int>(RodzajKomunikatu::Niepowodzenie)) +
                                   "|Nie przywrócono stanów magazynowych: brak uprawnień do zapisu tabeli " + c.tabela +
                                   " roku 2024 (plik \"" + tabela(2024, c.tabela).string() +
                                   ".DBF\"). Żadne dane nie zostały zmienione.\n";
        EXPECT_EQ(wynik, std::to_string(static_cast<int>(RodzajKomunikatu::Pytanie)) + "|" + kPytanie + "\n" + odmowa +
                             "false\n");
        // (The record journal an open of a writable table makes beside it is the table layer's.)
        std::map<fs::path, std::string> po;
        for (const auto& e : fs::recursive_directory_iterator(korzen))
            if (e.is_regular_file() &&
                (przed.count(e.path()) || wielkieLitery(e.path().extension().string()) != ".JXR"))
                po[e.path()] = testy::czytajPlik(e.path());
        for (const auto& [plik, tresc] : po)
            EXPECT_TRUE(przed.count(plik) && przed.at(plik) == tresc) << plik << " made or changed";
        for (const auto& [plik, tresc] : przed)
            EXPECT_TRUE(po.count(plik)) << plik << " removed";
    }
}

// The goods, the items or the documents' headers a symbolic link to a file outside the data
// root: the rebuild names the link and its target and opens no table; the target keeps every
// byte and no file is made beside the link or the target.
TEST_F(PrzywracanieStanow, ATableThatIsALinkIsNamedAndNothingIsWritten)
{
    for (const char* link : {"TOWAR", "OBROTYT", "OBROTYD"}) {
        SCOPED_TRACE(link);
        nowyRok();
        dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("A", true, 7, 3)});
        dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                      {linia("PZ ", 1, "A", 1, 10, 5), linia("WZ ", 1, "A", 2, 5, 0, {{"CENA_WAZ", 8}})});
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        const fs::path obcy = program / "obce";
        const fs::path plik = tabela(2024, link).string() + ".DBF", cel = testy::zamienNaDowiazanie(plik, obcy);
        std::map<fs::path, std::string> przed;
        for (const auto& e : fs::recursive_directory_iterator(program / "Dane"))
            if (e.is_regular_file()) przed[e.path()] = testy::czytajPlik(e.path());
        const std::string celPrzed = testy::czytajPlik(cel);
        {
            testy::SkryptowanyRozmowca r;
            r.oczekujPytania(kPytanie, true)
                .oczekujNiepowodzenia("Nie przywrócono stanów magazynowych: tabela " + std::string(link) +
                                      " roku 2024: plik \"" + plik.string() + "\" jest dowiązaniem symbolicznym do \"" +
                                      cel.string() + "\". Żadne dane nie zostały zmienione.");
            EXPECT_FALSE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
        }
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        EXPECT_EQ(testy::czytajPlik(cel), celPrzed) << "the target";
        EXPECT_EQ(std::distance(fs::directory_iterator(obcy), fs::directory_iterator()), 1)
            << "a file beside the target";
        std::map<fs::path, std::string> po;
        for (const auto& e : fs::recursive_directory_iterator(program / "Dane"))
            if (e.is_regular_file()) po[e.path()] = testy::czytajPlik(e.path());
        EXPECT_TRUE(po == przed) << "a file of the data made or changed";
        fs::remove(plik);
        fs::rename(cel, plik);
    }
}

// The header of an issue correction that is not sound (its date off the calendar) names no
// corrected document: the goods keep their stock, price and lines and are named with it.
TEST_F(PrzywracanieStanow, ACorrectionWhoseHeaderIsNotSoundLeavesItsGoodsNamed)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("A", true, 7, 3), towar("B", true, 7, 1)});
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD", {korektaWz1()});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {linia("PZ ", 1, "A", 1, 10, 5), linia("WZ ", 1, "A", 2, 2, 0, {{"CENA_WAZ", 7}}),
                   linia("KWZ", 1, "A", 3, -1, 0, {{"CENA_WAZ", 3}}), linia("PZ ", 2, "B", 1, 10, 5)});
    wpiszTekstPola(tabela(2024, "OBROTYD"), 1, "DATA_DOK", "20241340");
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    for (const auto& e : fs::directory_iterator(korzen / "2024"))
        if (wielkieLitery(e.path().extension().string()) == ".NTX") fs::remove(e.path());
    const auto liniePrzed = rekordy(tabela(2024, "OBROTYT"));
    EXPECT_TRUE(przywroc(kKoniec + kNiezgodne +
                         "\r\nM1 A: nagłówek korekty KWZ 1/01/2024 (tabela OBROTYD): pole DATA_DOK zawiera "
                         "\"20241340\", który nie jest datą."));
    EXPECT_EQ(towary(), (std::vector<std::vector<Wartosc>>{{Wartosc(PADR("A", 30)), Wartosc(7), Wartosc(3)},
                                                           {Wartosc(PADR("B", 30)), Wartosc(10), Wartosc(5)}}));
    const auto liniePo = rekordy(tabela(2024, "OBROTYT"));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(liniePo[i], liniePrzed[i]) << "A's line " << i + 1;
}

// The items' file with a price of one decimal place less than the program's (every price would
// read ten times what was written): the rebuild refuses before it writes anything, naming it.
TEST_F(PrzywracanieStanow, ATableWhoseFieldsAreNotTheProgramsRefusesTheRun)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("A", true, 7, 3)});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", {linia("PZ ", 1, "A", 1, 10, 5)});
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path plik = tabela(2024, "OBROTYT").string() + ".DBF";
    std::string b = testy::czytajPlik(plik);
    const std::size_t pole = b.find(std::string("CENA\0", 5), 32);
    ASSERT_NE(pole, std::string::npos);
    const int dlugosc = static_cast<unsigned char>(b[pole + 16]), miejsca = b[pole + 17];
    b[pole + 17] = static_cast<char>(miejsca - 1);
    testy::zapiszPlik(plik, b);
    for (const auto& e : fs::directory_iterator(korzen / "2024"))
        if (wielkieLitery(e.path().extension().string()) == ".NTX") fs::remove(e.path());
    const auto towaryPrzed = rekordy(tabela(2024, "TOWAR"));
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(kPytanie, true)
            .oczekujNiepowodzenia("Nie przywrócono stanów magazynowych: plik tabeli OBROTYT roku 2024 ma pola inne niż "
                                  "tabela programu: pole CENA ma układ N," +
                                  std::to_string(dlugosc) + "," + std::to_string(miejsca - 1) + " zamiast N," +
                                  std::to_string(dlugosc) + "," + std::to_string(miejsca) +
                                  ". Żadne dane nie zostały zmienione.");
        EXPECT_FALSE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
    }
    EXPECT_EQ(rekordy(tabela(2024, "TOWAR")), towaryPrzed);
    EXPECT_EQ(testy::czytajPlik(plik), b);
}

// A table the rebuild reads whose header's code-page byte names a page the program reads no
// table of its in (the goods keys would read as other letters), or one the table layer refuses:
// the rebuild refuses before it reads or writes anything, naming the table and the byte. The
// headers, read for the corrections, likewise, though no correction is among the documents.
TEST_F(PrzywracanieStanow, ATableWhoseCodePageIsNotTheProgramsRefusesTheRun)
{
    struct Przypadek {
        const char* tabela;
        unsigned char bajt;
    };
    for (const Przypadek& c : {Przypadek{"OBROTYT", 0x03}, Przypadek{"TOWAR", 0x69}, Przypadek{"OBROTYD", 0x01},
                               Przypadek{"TOWAR", 0x13}, Przypadek{"OBROTYT", 0x7F}}) {
        SCOPED_TRACE(std::string(c.tabela) + " " + std::to_string(c.bajt));
        nowyRok();
        dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("A", true, 7, 3)});
        dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", {linia("PZ ", 1, "A", 1, 10, 5)});
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        const fs::path plik = tabela(2024, c.tabela).string() + ".DBF";
        std::string b = testy::czytajPlik(plik);
        b[29] = static_cast<char>(c.bajt);
        testy::zapiszPlik(plik, b);
        std::map<std::string, std::string> przed;
        for (const char* t : {"OBROTYD", "OBROTYT", "TOWAR"})
            przed[t] = testy::czytajPlik(tabela(2024, t).string() + ".DBF");
        char bajt[8];
        std::snprintf(bajt, sizeof bajt, "0x%02X", c.bajt);
        {
            testy::SkryptowanyRozmowca r;
            r.oczekujPytania(kPytanie, true)
                .oczekujNiepowodzenia("Nie przywrócono stanów magazynowych: plik tabeli " + std::string(c.tabela) +
                                      " roku 2024 ma w nagłówku bajt strony kodowej " + bajt +
                                      " zamiast 0x64 (strony kodowej 852, w której program zapisuje tabele): jej "
                                      "teksty czytane byłyby jako inne litery, niż zapisano. Żadne dane nie zostały "
                                      "zmienione.");
            EXPECT_FALSE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
        }
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        for (const auto& [t, bajty] : przed)
            EXPECT_TRUE(testy::czytajPlik(tabela(2024, t).string() + ".DBF") == bajty) << t << " changed";
    }
}

// Every field of goods A's lines and of its goods row, and their deleted flags, damaged as the
// program never writes it (a symbol also as "P Z", "W#Z", "Z |" or blank, a key out of its
// range), and the headers of the tables (a code page the program never reads its tables in, a
// field's type), once and twice: a damaged header refuses the run, naming it, and changes
// nothing; otherwise nothing of A is written, A is named with the damaged row and field,
// and every other goods is rebuilt as from the undamaged root, except the goods a line whose
// goods key is damaged may be of (M1's when a line's INDEX is damaged, every goods when both
// its MAGAZYN and INDEX are).
TEST_F(PrzywracanieStanow, GoodsWithARowThatIsNotSoundAreLeftWholeAndNamed)
{
    PULAZBIOROW().zamknijWszystkie();
    fs::remove_all(korzen / "2023");
    Wiersz c = towar("C");
    c[0].second = Wartosc("M2");
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("A"), towar("B"), c});
    Wiersz liniaC = linia("PZ ", 10, "C", 1, 4, 2);
    liniaC[4].second = Wartosc("M2");
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {linia("PZ ", 1, "A", 2, 10, 10), linia("PZ ", 2, "A", 3, 5, 20),
                   linia("WZ ", 1, "A", 4, 5, 0, {{"CENA_WAZ", 8}}), linia("PZ ", 9, "B", 1, 10, 5), liniaC});
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path wzor = program / "wzor";
    fs::copy(korzen, wzor, fs::copy_options::recursive);
    const auto przywrocWzor = [&] {
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        fs::remove_all(korzen / "2024");
        fs::copy(wzor / "2024", korzen / "2024", fs::copy_options::recursive);
        for (const auto& e : fs::directory_iterator(korzen / "2024"))
            if (wielkieLitery(e.path().extension().string()) == ".NTX") fs::remove(e.path());
    };
    // The undamaged rebuild: A 10 @ 13.3334 (the issue at 13.3333), B 10 @ 5, C 4 @ 2.
    EXPECT_TRUE(przywroc());
    const auto towaryCzyste = rekordy(tabela(2024, "TOWAR"));
    ASSERT_EQ(towary()[1], (std::vector<Wartosc>{Wartosc(PADR("B", 30)), Wartosc(10), Wartosc(5)}));
    using Uszkodzenie = testy::UszkodzenieBajtow;
    std::vector<Uszkodzenie> pojedyncze;
    for (const std::string t : {"OBROTYT", "TOWAR"}) {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz(tabela(2024, t).string()));
        const auto& tab = biezacyObszar().tabela();
        const std::string b = testy::czytajPlik(tabela(2024, t).string() + ".DBF");
        const std::size_t naglowekPliku = static_cast<unsigned char>(b[8]) | (static_cast<unsigned char>(b[9]) << 8);
        const std::uint32_t rekordow = t == "TOWAR" ? 1 : 3; // A's rows
        std::uint32_t kolejny = 0;
        const auto dodaj = [&](const std::string& pole, std::size_t przesuniecie, const std::string& bajty) {
            const std::uint32_t r = 1 + kolejny++ % rekordow;
            pojedyncze.push_back({t, pole, r, naglowekPliku + tab.dlugoscRekordu() * (r - 1) + przesuniecie, bajty});
        };
        for (const char* znak : {"X", "\0"})
            dodaj("", 0, std::string(znak, 1));
        for (const auto& p : tab.pola()) {
            std::vector<std::string> u = testy::uszkodzeniaPola(p);
            if (t == "OBROTYT" && p.nazwa == "SYMBOL") u.insert(u.end(), {"P Z", "W#Z", "Z |", "   "});
            if (t == "OBROTYT" && p.nazwa == "MIESIAC") u.push_back(std::string(p.dlugosc - 2, ' ') + "13");
            if (t == "OBROTYT" && p.nazwa == "ROK") u.push_back(std::string(p.dlugosc - 4, ' ') + "1999");
            if (p.nazwa == "INDEX") u.push_back(std::string(p.dlugosc, ' ')); // no goods named
            for (const std::string& x : u)
                dodaj(p.nazwa, p.przesuniecie, x);
        }
    }
    // The headers of the three tables the rebuild reads: a code-page byte, a field's type.
    for (const std::string t : {"OBROTYT", "TOWAR", "OBROTYD"}) {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz(tabela(2024, t).string()));
        const auto u = testy::uszkodzeniaNaglowka(t, biezacyObszar().tabela().pola());
        pojedyncze.insert(pojedyncze.end(), u.begin(), u.end());
    }
    const auto przypadki = testy::pojedynczeIPary(pojedyncze, 150, 1551);
    for (const auto& przypadek : przypadki) {
        przywrocWzor();
        std::string opis;
        // A header the program never reads a table with refuses the run before anything is
        // read or written, naming the table and the byte or the field.
        const auto odmowa = std::find_if(przypadek.begin(), przypadek.end(), [](const Uszkodzenie* u) {
            return u->naglowek && !testy::czytanaJakPrzedtem(*u);
        });
        if (odmowa != przypadek.end()) {
            for (const Uszkodzenie* u : przypadek)
                opis += testy::wpiszUszkodzenie(tabela(2024, u->tabela).string() + ".DBF", *u);
            SCOPED_TRACE(opis);
            std::map<std::string, std::string> przed;
            for (const char* t : {"OBROTYD", "OBROTYT", "TOWAR"})
                przed[t] = testy::czytajPlik(tabela(2024, t).string() + ".DBF");
            {
                testy::Zgadzajacy r;
                EXPECT_FALSE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
                EXPECT_TRUE(r.powiadomienia.empty());
                std::vector<std::string> powiedziane = r.niepowodzenia;
                powiedziane.insert(powiedziane.end(), r.inne.begin(), r.inne.end());
                // Each damage of a header that refuses the run: the first one met is told.
                bool nazwany = false;
                for (const Uszkodzenie* u : przypadek) {
                    if (!u->naglowek || testy::czytanaJakPrzedtem(*u)) continue;
                    char bajt[8];
                    std::snprintf(bajt, sizeof bajt, "0x%02X", static_cast<unsigned char>(u->bajty[0]));
                    const std::string co =
                        u->pole.empty() ? std::string(bajt) : u->pole + " "; // "pole X ", "pola X (..."
                    for (const std::string& t : powiedziane)
                        nazwany = nazwany || ((t.find("tabeli " + u->tabela) != std::string::npos ||
                                               t.find(tabela(2024, u->tabela).string()) != std::string::npos) &&
                                              t.find(co) != std::string::npos);
                }
                EXPECT_TRUE(nazwany) << (powiedziane.empty() ? std::string("nothing told") : powiedziane[0]);
            }
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            for (const auto& [t, bajty] : przed)
                EXPECT_TRUE(testy::czytajPlik(tabela(2024, t).string() + ".DBF") == bajty) << t << " changed";
            if (HasFailure()) break;
            continue;
        }
        // A line's damaged goods key parts: its INDEX may be any of M1's goods, with MAGAZYN any goods.
        std::map<std::uint32_t, std::set<std::string>> kluczeTowaru;
        for (const Uszkodzenie* u : przypadek) {
            if (u->tabela == "OBROTYT" && (u->pole == "INDEX" || u->pole == "MAGAZYN"))
                kluczeTowaru[u->rekord].insert(u->pole);
            opis += testy::wpiszUszkodzenie(tabela(2024, u->tabela).string() + ".DBF", *u);
        }
        SCOPED_TRACE(opis);
        const auto towaryPrzed = rekordy(tabela(2024, "TOWAR"));
        const auto liniePrzed = rekordy(tabela(2024, "OBROTYT"));
        testy::Zgadzajacy r; // the question answered "Tak", the notice kept
        EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
        ASSERT_EQ(r.powiadomienia.size(), 1u);
        const std::string& koniec = r.powiadomienia[0];
        const auto towaryPo = rekordy(tabela(2024, "TOWAR"));
        const auto liniePo = rekordy(tabela(2024, "OBROTYT"));
        ASSERT_EQ(towaryPo.size(), 3u);
        if (std::all_of(przypadek.begin(), przypadek.end(), [](const Uszkodzenie* u) { return u->naglowek; })) {
            EXPECT_EQ(towaryPo, towaryCzyste) << "a code page of 852 reads as before";
            if (HasFailure()) break;
            continue;
        }
        EXPECT_EQ(towaryPo[0], towaryPrzed[0]) << "A's row, byte for byte";
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(liniePo[i], liniePrzed[i]) << "A's line " << i + 1;
        const bool indeksLinii = std::any_of(kluczeTowaru.begin(), kluczeTowaru.end(),
                                             [](const auto& k) { return k.second.count("INDEX") > 0; });
        const bool caloscKlucza =
            std::any_of(kluczeTowaru.begin(), kluczeTowaru.end(), [](const auto& k) { return k.second.size() == 2; });
        EXPECT_EQ(towaryPo[1], indeksLinii ? towaryPrzed[1] : towaryCzyste[1]) << "B";
        EXPECT_EQ(towaryPo[2], caloscKlucza ? towaryPrzed[2] : towaryCzyste[2]) << "C, of another warehouse";
        for (const Uszkodzenie* u : przypadek) {
            if (u->naglowek) continue; // a code page of 852: read as before
            const std::string wiersz = "Tabela " + u->tabela + " roku 2024, rekord " + std::to_string(u->rekord) + ": ";
            const std::string pole = u->pole.empty() ? "znacznik usunięcia rekordu " : "pole " + u->pole + " ";
            const auto gdzie = koniec.find(wiersz);
            ASSERT_NE(gdzie, std::string::npos) << koniec;
            EXPECT_NE(koniec.find(pole, gdzie), std::string::npos) << koniec;
        }
        if (HasFailure()) break; // one damaged root tells the fault
    }
}

// The rebuild in a child process killed at its step `zabij` (the start's taking back with
// `start`); -1 when it was killed, else the number of its steps.
int przywrocWDziecku(int zabij, bool start = false)
{
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        int kroki = 0;
        ZnacznikZmiany::ustawPunktKontrolny([&] {
            if (++kroki == zabij) ::kill(::getpid(), SIGKILL);
        });
        {
            testy::Zgadzajacy r;
            if (start)
                dokonczPrzerwanePrzywracanieStanow();
            else
                PRZYWRACANIESTANOWMAGAZYNOWYCH();
        }
        PULAZBIOROW().zamknijWszystkie();
        ::_exit(std::min(kroki, 250));
    }
    int stan = 0;
    ::waitpid(dziecko, &stan, 0);
    if (WIFSIGNALED(stan)) return -1;
    return WIFEXITED(stan) ? WEXITSTATUS(stan) : -2;
}

// A stale copy of a warehouse year: every goods row and every issue line holds what no rebuild
// gives (99), and the lines of each goods lie among the others'. The goods of `liczba` goods
// each with 1 to 4 lines (the first a receipt), drawn from the generator.
// linii: the lines of each goods (0: one to four at random, the first a receipt, each further
// one a receipt or an issue at random); given, a receipt, then two receipts to each issue, as a
// busy warehouse's year lies.
void staraKopia(const fs::path& towar, const fs::path& linie, int liczba, std::mt19937& los, int linii = 0)
{
    std::vector<Wiersz> towary, pozycje;
    for (int g = 0; g < liczba; ++g) {
        const std::string indeks = "G" + std::to_string(g);
        towary.push_back({{"MAGAZYN", "M1"}, {"INDEX", indeks}, {"TOWAR", true}, {"STAN", 99}, {"CENA_WAZ", 99}});
        const int ile = linii > 0 ? linii : 1 + static_cast<int>(los() % 4);
        for (int i = 0; i < ile; ++i) {
            const bool przyjecie = i == 0 || (linii > 0 ? i % 3 != 2 : los() % 3 == 0);
            pozycje.push_back({{"ROK", 2024},
                               {"SYMBOL", przyjecie ? "PZ " : "WZ "},
                               {"MIESIAC", 1},
                               {"NUMER", g * 10 + i + 1},
                               {"MAGAZYN", "M1"},
                               {"INDEX", indeks},
                               {"ILOSC", static_cast<double>(1 + los() % 9)},
                               {"CENA", static_cast<double>(1 + los() % 20)},
                               {"CENA_WAZ", 99},
                               {"DATA_DOK", Data(2024, 1, 1 + i)}});
        }
    }
    std::shuffle(pozycje.begin(), pozycje.end(), los);
    dopiszWiersze(towar, "TOWAR", towary);
    dopiszWiersze(linie, "OBROTYT", pozycje);
}

// Each goods as its row and its lines read through the table layer (a write a kill left in a
// table's journal counts as written): index -> [STAN, CENA_WAZ, the lines' CENA_WAZ in record order].
std::map<std::string, std::vector<double>> stanTowarow(const fs::path& towar, const fs::path& linie)
{
    std::map<std::string, std::vector<double>> w;
    // A damaged field is compared as it stood (as 0): the rebuild leaves it as it was.
    for (const auto& t : odczytaj(towar, {"INDEX", "STAN", "CENA_WAZ"}))
        w[ALLTRIM(t[0].jakoTekst())] = {t[1].liczbaMimoUszkodzenia(), t[2].liczbaMimoUszkodzenia()};
    for (const auto& l : odczytaj(linie, {"INDEX", "CENA_WAZ"}))
        w[ALLTRIM(l[0].jakoTekst())].push_back(l[1].liczbaMimoUszkodzenia());
    return w;
}

// Killed at each of its steps (the marker, each line, each goods row, the marker between goods,
// its end), and the next start's taking back killed at each of its own: after the start every
// goods is whole, as the stale copy had it or as an undisturbed rebuild gives it, never its
// lines new beside its row old; no marker is left, and a later rebuild gives every goods.
TEST_F(PrzywracanieStanow, AKilledRebuildLeavesNoGoodsHalfWrittenAfterTheNextStart)
{
    std::mt19937 los(167);
    staraKopia(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT"), 3, los);
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path wzor = program / "wzor";
    fs::copy(korzen, wzor, fs::copy_options::recursive);
    const auto przywrocWzor = [&] {
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        fs::remove_all(korzen);
        fs::copy(wzor, korzen, fs::copy_options::recursive);
    };
    const auto stan = [&] { return stanTowarow(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT")); };
    const auto przed = stan();
    const int kroki = przywrocWDziecku(0);
    ASSERT_GT(kroki, 3);
    const auto po = stan();
    for (const auto& [g, w] : po)
        ASSERT_NE(w, przed.at(g)) << g << ": the stale copy differs in every goods";
    EXPECT_FALSE(fs::exists(plikZnacznikaPrzywracaniaStanow()));
    for (int zabij = 1; zabij <= kroki; ++zabij) {
        for (int zabijStart = 0; zabijStart <= 2; ++zabijStart) {
            SCOPED_TRACE("zabite w kroku " + std::to_string(zabij) + ", start w kroku " + std::to_string(zabijStart));
            przywrocWzor();
            ASSERT_EQ(przywrocWDziecku(zabij), -1);
            ASSERT_TRUE(fs::exists(plikZnacznikaPrzywracaniaStanow())) << "a killed run leaves its marker";
            if (zabijStart > 0) przywrocWDziecku(zabijStart, true);
            {
                testy::Zapisujacy r;
                dokonczPrzerwanePrzywracanieStanow();
                EXPECT_TRUE(r.niepowodzenia.empty()) << r.niepowodzenia[0];
                for (const std::string& t : r.powiadomienia)
                    EXPECT_EQ(t.rfind("Przywracanie stanów magazynowych roku 2024 zostało przerwane przed końcem.", 0),
                              0u)
                        << t;
            }
            EXPECT_FALSE(fs::exists(plikZnacznikaPrzywracaniaStanow()));
            for (const auto& [g, w] : stan())
                EXPECT_TRUE(w == przed.at(g) || w == po.at(g)) << g << " written in part";
            if (HasFailure()) return;
        }
    }
    // A run killed half-way and made again with no start between takes the killed one back
    // first, says so, and gives every goods.
    przywrocWzor();
    ASSERT_EQ(przywrocWDziecku(kroki / 2), -1);
    {
        testy::Zgadzajacy r;
        EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
        ASSERT_EQ(r.powiadomienia.size(), 2u);
        EXPECT_EQ(
            r.powiadomienia[0].rfind("Przywracanie stanów magazynowych roku 2024 zostało przerwane przed końcem.", 0),
            0u)
            << r.powiadomienia[0];
        EXPECT_EQ(r.powiadomienia[1], kKoniec);
    }
    EXPECT_FALSE(fs::exists(plikZnacznikaPrzywracaniaStanow()));
    EXPECT_EQ(stan(), po);
}

// Stale copies of random sizes killed at a random step: after the next start every goods is
// whole. Longer with JX_PRZYWRACANIE_LOSOWO=<rounds>; the seed is printed with a failure.
TEST_F(PrzywracanieStanow, AKilledRebuildAtRandomLeavesEveryGoodsWhole)
{
    const char* ile = std::getenv("JX_PRZYWRACANIE_LOSOWO");
    const int rundy = ile ? std::max(1, std::atoi(ile)) : 4;
    const unsigned ziarno = std::random_device{}();
    std::mt19937 los(ziarno);
    for (int runda = 0; runda < rundy; ++runda) {
        const unsigned ziarnoRundy = los();
        SCOPED_TRACE("ziarno " + std::to_string(ziarnoRundy));
        std::mt19937 l(ziarnoRundy);
        nowyRok();
        staraKopia(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT"), 2 + static_cast<int>(l() % 8), l);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        const fs::path wzor = program / "wzor-losowy";
        fs::remove_all(wzor);
        fs::copy(korzen, wzor, fs::copy_options::recursive);
        const auto przed = stanTowarow(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT"));
        const int kroki = przywrocWDziecku(0);
        ASSERT_GT(kroki, 0);
        const auto po = stanTowarow(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT"));
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        fs::remove_all(korzen);
        fs::copy(wzor, korzen, fs::copy_options::recursive);
        ASSERT_EQ(przywrocWDziecku(1 + static_cast<int>(l() % kroki)), -1);
        {
            testy::Zapisujacy r;
            dokonczPrzerwanePrzywracanieStanow();
            EXPECT_TRUE(r.niepowodzenia.empty());
        }
        for (const auto& [g, w] : stanTowarow(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT")))
            EXPECT_TRUE(w == przed.at(g) || w == po.at(g)) << g << " written in part";
        if (HasFailure()) return;
    }
}

// The syncs of a rebuild grow by at most one per hundred goods: the marker names a batch of
// goods, not one, a table opened and closed on the way (the company row the marker is proved
// by, a correction's header) does not make every table written so far durable, and the
// journals' syncs are not spent on a few rows of the other table. Stale copies, of few and of
// many goods, every goods of them changed (its stock, its price and the price of each of its
// issues), with few lines a goods and with ten, whose some four thousand rows written fill
// the tables' journals several times over; and the same copy rebuilt a second time, with
// nothing left to change, which writes nothing and syncs nothing. The whole of each rebuild is
// durable at its end all the same (no marker is left).
TEST_F(PrzywracanieStanow, SyncsGrowByAtMostOnePerHundredGoods)
{
    struct Przypadek {
        const char* opis;
        int linii;     // lines a goods (0: one to four)
        bool ponownie; // counted over a copy rebuilt once before: every value as its documents give it
    };
    const Przypadek przypadki[] = {
        {"few lines a goods, every value stale", 0, false},
        {"ten lines a goods, every value stale", 10, false},
        {"ten lines a goods, every value right", 10, true},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        const auto synchronizacje = [&](int liczba) {
            nowyRok();
            std::mt19937 los(liczba);
            staraKopia(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT"), liczba, los, c.linii);
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            if (c.ponownie) {
                testy::Zgadzajacy r;
                EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
                PULAZBIOROW().zamknijWszystkie();
                TabelaDbf::zamknijNieuzywane();
            }
            const long przed = testy::liczbaSynchronizacji();
            {
                testy::Zgadzajacy r;
                EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
                EXPECT_TRUE(r.niepowodzenia.empty());
                if (c.ponownie)
                    EXPECT_TRUE(std::any_of(r.powiadomienia.begin(), r.powiadomienia.end(), [](const std::string& t) {
                        return t.find("Nie dokonano żadnych zmian: stany magazynowe") != std::string::npos;
                    })) << "the second rebuild changed something";
            }
            const long ile = testy::liczbaSynchronizacji() - przed;
            // Nothing written, nothing to make durable: no marker was written either.
            if (c.ponownie) {
                EXPECT_EQ(ile, 0) << "a rebuild that changed nothing synced the disk";
            }
            EXPECT_FALSE(fs::exists(plikZnacznikaPrzywracaniaStanow()));
            for (const auto& t : towary())
                EXPECT_NE(t[1].jakoLiczba(), 99) << t[0].jakoTekst() << " not rebuilt";
            return ile;
        };
        const long malo = synchronizacje(50), duzo = synchronizacje(850);
        EXPECT_LE(duzo - malo, 8) << "syncs of 50 goods: " << malo << ", of 850: " << duzo;
    }
}

// Each goods as the bytes of its row and of its lines (record order), read through the table
// layer: index -> bytes.
std::map<std::string, std::vector<std::string>> bajtyTowarow(const fs::path& towar, const fs::path& linie)
{
    std::map<std::string, std::vector<std::string>> w;
    for (const fs::path& t : {towar, linie}) {
        KontekstZbioru k;
        if (!k.otworz(t.string(), Wartosc(0))) {
            ADD_FAILURE() << "nie otwarto " << t;
            return w;
        }
        ObszarRoboczy& o = biezacyObszar();
        for (o.naPoczatek(); !o.eof(); o.pomin()) {
            const auto r = o.rekord();
            w[ALLTRIM(o.pole("INDEX").jakoTekst())].emplace_back(r.begin(), r.end());
        }
    }
    PULAZBIOROW().zamknijWszystkie();
    return w;
}

// A stale copy whose changed fields hold bytes the program does not write itself but reads
// (blank, as a row appended without them; fewer decimals than declared; no decimals; a sign
// and blanks), killed at each step and taken back at the next start: every goods is whole to
// the byte, as the stale copy had it or as an undisturbed run gives it, and nobody is blamed.
TEST_F(PrzywracanieStanow, AKilledRebuildOverBlankAndShortFieldsIsTakenBackToTheByte)
{
    struct Przypadek {
        const char* opis;
        std::string stan, cena, cenaLinii;
    };
    const Przypadek przypadki[] = {
        {"blank", "", "", ""},
        {"short decimals", "0.77", "0.5", "1.2"},
        {"no decimals", "12", "3", "7"},
        {"a sign and blanks", "-0.1", "99.00", " 8.000"},
        {"canonical", "99.0000", "99.0000", "99.000000"},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        nowyRok();
        std::mt19937 los(91);
        staraKopia(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT"), 3, los);
        PULAZBIOROW().zamknijWszystkie();
        for (std::uint32_t r = 1; r <= 3; ++r) {
            wpiszTekstPola(tabela(2024, "TOWAR"), r, "STAN", c.stan);
            wpiszTekstPola(tabela(2024, "TOWAR"), r, "CENA_WAZ", c.cena);
        }
        const auto linie = odczytaj(tabela(2024, "OBROTYT"), {"SYMBOL"});
        for (std::uint32_t r = 1; r <= linie.size(); ++r)
            if (linie[r - 1][0].jakoTekst() == "WZ ")
                wpiszTekstPola(tabela(2024, "OBROTYT"), r, "CENA_WAZ", c.cenaLinii);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        const fs::path wzor = program / "wzor-bajty";
        fs::remove_all(wzor);
        fs::copy(korzen, wzor, fs::copy_options::recursive);
        const auto przywrocWzor = [&] {
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            fs::remove_all(korzen);
            fs::copy(wzor, korzen, fs::copy_options::recursive);
        };
        const auto stan = [&] { return bajtyTowarow(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT")); };
        const auto przed = stan();
        const int kroki = przywrocWDziecku(0);
        ASSERT_GT(kroki, 3);
        const auto po = stan();
        for (const auto& [g, w] : po)
            ASSERT_NE(w, przed.at(g)) << g << ": the stale copy differs in every goods";
        for (int zabij = 1; zabij <= kroki; ++zabij) {
            for (int zabijStart = 0; zabijStart <= 1; ++zabijStart) {
                SCOPED_TRACE("zabite w kroku " + std::to_string(zabij) + ", start w kroku " +
                             std::to_string(zabijStart));
                przywrocWzor();
                ASSERT_EQ(przywrocWDziecku(zabij), -1);
                if (zabijStart > 0) przywrocWDziecku(zabijStart, true);
                {
                    testy::Zapisujacy r;
                    dokonczPrzerwanePrzywracanieStanow();
                    EXPECT_TRUE(r.niepowodzenia.empty()) << r.niepowodzenia[0];
                    for (const std::string& t : r.powiadomienia)
                        EXPECT_EQ(t.find("zmienił od tego czasu"), std::string::npos) << t;
                }
                EXPECT_FALSE(fs::exists(plikZnacznikaPrzywracaniaStanow()));
                for (const auto& [g, w] : stan())
                    EXPECT_TRUE(w == przed.at(g) || w == po.at(g)) << g << " written in part";
                if (HasFailure()) return;
            }
        }
    }
}

// The goods a rebuild's marker names as being written, in its order ("" when none; more than
// one, comma-separated, when it names a batch of goods).
std::string towarZeZnacznika(const fs::path& plik)
{
    const std::string t = testy::czytajPlik(plik);
    std::string towary;
    for (auto od = t.find("\ntowar="); od != std::string::npos; od = t.find("\ntowar=", od + 1)) {
        const auto koniec = t.find('\n', od + 1);
        towary += (towary.empty() ? "" : ", ") + zHex(t.substr(od + 7, koniec - od - 7)).value_or("");
    }
    return towary;
}

// What a start adds to a marker set aside that may be this company's: the goods it names and
// the rerun that makes them whole.
std::string dopiskiBezNipu(const std::string& towar)
{
    const bool jeden = towar.find(", ") == std::string::npos;
    return " Jeśli plik dotyczy tej firmy, przerwano w nim zapis " +
           (jeden ? "towaru " + towar + ": jego stan i ceny ważone jego pozycji"
                  : "towarów " + towar + ": ich stany i ceny ważone ich pozycji") +
           " mogą być zapisane tylko w części. Uruchom przywracanie stanów "
           "magazynowych ponownie (Administracja, Przywracanie stanów magazynowych), aby przeliczyć stany i ceny "
           "ważone wszystkich towarów.";
}

// In a company without a NIP a killed rebuild's marker proves no company: the next start
// changes nothing by it, but names the goods it was writing and the rerun; the rerun then
// gives every goods as an undisturbed rebuild does.
TEST_F(PrzywracanieStanow, AKilledRebuildInACompanyWithoutANipNamesItsGoodsAndTheRerun)
{
    std::mt19937 los(29);
    staraKopia(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT"), 3, los);
    testy::ustawNipFirmy("");
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path wzor = program / "wzor-bez-nipu";
    fs::copy(korzen, wzor, fs::copy_options::recursive);
    const int kroki = przywrocWDziecku(0);
    ASSERT_GT(kroki, 3);
    const auto po = stanTowarow(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT"));
    const fs::path plik = plikZnacznikaPrzywracaniaStanow();
    for (int zabij = 2; zabij < kroki; zabij += 2) {
        SCOPED_TRACE("zabite w kroku " + std::to_string(zabij));
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        fs::remove_all(korzen);
        fs::copy(wzor, korzen, fs::copy_options::recursive);
        ASSERT_EQ(przywrocWDziecku(zabij), -1);
        const std::string towar = towarZeZnacznika(plik);
        {
            testy::Zapisujacy r;
            dokonczPrzerwanePrzywracanieStanow();
            ASSERT_EQ(r.niepowodzenia.size(), 1u);
            EXPECT_EQ(r.niepowodzenia[0], testy::tekstOdlozonego(plik, testy::kPowodBezNipu) +
                                              (towar.empty() ? std::string(" Uruchom przywracanie stanów magazynowych "
                                                                           "ponownie (Administracja, Przywracanie "
                                                                           "stanów magazynowych), aby przeliczyć stany "
                                                                           "i ceny ważone wszystkich towarów.")
                                                             : dopiskiBezNipu(towar)));
        }
        EXPECT_FALSE(fs::exists(plik));
        {
            testy::Zgadzajacy r;
            EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
        }
        EXPECT_EQ(stanTowarow(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT")), po)
            << "the rerun makes every goods whole";
        fs::remove(testy::plikOdlozonego(plik));
        if (HasFailure()) return;
    }
}

// A marker a killed run left that cannot be acted on (blank, text, another change's, cut,
// another company's or year's, a link, a folder) is set aside at the start and told, nothing
// changed by it; a marker naming a row changed since leaves that row and names it.
TEST_F(PrzywracanieStanow, AMarkerThatProvesNothingChangesNothing)
{
    std::mt19937 los(7);
    staraKopia(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT"), 2, los);
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path wzor = program / "wzor";
    fs::copy(korzen, wzor, fs::copy_options::recursive);
    const int kroki = przywrocWDziecku(0);
    ASSERT_GT(kroki, 3);
    const fs::path plik = plikZnacznikaPrzywracaniaStanow();
    const auto przywrocWzor = [&] {
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        fs::remove_all(korzen);
        fs::copy(wzor, korzen, fs::copy_options::recursive);
    };
    for (const testy::UszkodzenieZnacznika& u : testy::uszkodzeniaZnacznika()) {
        if (!*u.powod) continue;
        SCOPED_TRACE(u.opis);
        przywrocWzor();
        ASSERT_EQ(przywrocWDziecku(3), -1); // the first goods' marker written and one of its rows
        const auto poZabiciu = stanTowarow(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT"));
        const std::string towar = towarZeZnacznika(plik);
        ASSERT_FALSE(towar.empty());
        u.uszkodz(plik);
        testy::SkryptowanyRozmowca r;
        // A marker that may still be this company's (a NIP missing or no NIP) names the goods it
        // was writing and the rerun that makes them whole; another company's or year's does not.
        const std::string powod = u.powod;
        const bool mozeTejFirmy = powod == testy::kPowodBezNipu || powod == "podaje niepoprawny NIP firmy";
        r.oczekujNiepowodzenia(testy::tekstOdlozonego(plik, u.powod) + (mozeTejFirmy ? dopiskiBezNipu(towar) : ""));
        EXPECT_TRUE(dokonczPrzerwanePrzywracanieStanow());
        EXPECT_EQ(stanTowarow(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT")), poZabiciu);
        EXPECT_FALSE(fs::exists(plik));
    }
    // A goods row changed by hand after the kill: left and named; the rest taken back.
    przywrocWzor();
    ASSERT_EQ(przywrocWDziecku(kroki - 1), -1);
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz(tabela(2024, "TOWAR").string()));
        for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin()) {
            FORCERECLOCK();
            biezacyObszar().ustawPole("STAN", Wartosc(1234));
            RECUNLOCK();
        }
    }
    testy::Zapisujacy r;
    EXPECT_TRUE(dokonczPrzerwanePrzywracanieStanow());
    ASSERT_EQ(r.powiadomienia.size(), 1u);
    EXPECT_NE(r.powiadomienia[0].find("tabeli TOWAR (zmieniony od tego czasu)"), std::string::npos)
        << r.powiadomienia[0];
    EXPECT_FALSE(fs::exists(plik));
    for (const auto& t : odczytaj(tabela(2024, "TOWAR"), {"STAN"}))
        EXPECT_EQ(t[0], Wartosc(1234)) << "a row changed since is not written";
}

// OBROTYT whose header's count does not match its file (0 with four whole records, 2 with four,
// the last record cut): the rebuild computes nothing from it, names the table and the repair
// that settles it, and changes nothing.
TEST_F(PrzywracanieStanow, AnItemsTableWhoseCountDisagreesWithItsFileIsNotComputedFrom)
{
    struct Przypadek {
        const char* opis;
        std::function<void(std::string&)> uszkodz;
        const char* tekst;
    };
    const auto liczba = [](std::string& b, std::uint32_t n) {
        for (int i = 0; i < 4; ++i)
            b[4 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    };
    const Przypadek przypadki[] = {
        {"count 0", [&](std::string& b) { liczba(b, 0); },
         "plik tabeli OBROTYT roku 2024 jest dłuższy, niż podaje jego nagłówek (liczba rekordów w nagłówku: 0, pełnych "
         "rekordów w pliku: 4)"},
        {"count 2", [&](std::string& b) { liczba(b, 2); },
         "plik tabeli OBROTYT roku 2024 jest dłuższy, niż podaje jego nagłówek (liczba rekordów w nagłówku: 2, pełnych "
         "rekordów w pliku: 4)"},
        {"cut inside the last record", [](std::string& b) { b.resize(b.size() - 20); },
         "plik tabeli OBROTYT roku 2024 jest krótszy, niż podaje jego nagłówek (liczba rekordów w nagłówku: 4, pełnych "
         "rekordów w pliku: 3)"},
    };
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("G0"), towar("G1")});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {linia("PZ ", 1, "G0", 1, 10, 10), linia("PZ ", 2, "G0", 2, 10, 20), linia("WZ ", 1, "G0", 3, 5, 0),
                   linia("PZ ", 3, "G1", 1, 10, 5)});
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const std::string czyste = testy::czytajPlik(tabela(2024, "OBROTYT").string() + ".DBF");
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        for (const auto& e : fs::directory_iterator(korzen / "2024"))
            if (e.path().filename().string().rfind("OBROTYT", 0) == 0 &&
                wielkieLitery(e.path().extension().string()) != ".DBT")
                fs::remove(e.path());
        std::string b = czyste;
        c.uszkodz(b);
        testy::zapiszPlik(tabela(2024, "OBROTYT").string() + ".DBF", b);
        const auto towaryPrzed = rekordy(tabela(2024, "TOWAR"));
        {
            testy::Zgadzajacy r;
            EXPECT_FALSE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
            for (const std::string& t : r.powiadomienia) // the open's own notice of the file only
                EXPECT_NE(t.find("pozostaje bez zmian do naprawy bazy danych"), std::string::npos) << t;
            ASSERT_FALSE(r.niepowodzenia.empty());
            EXPECT_EQ(r.niepowodzenia.back(),
                      std::string("Nie przywrócono stanów magazynowych: ") + c.tekst +
                          ", więc tabeli nie odczytano. Liczbę jej rekordów ustali naprawa bazy danych (Administracja, "
                          "Naprawa bazy danych). Żadne dane nie zostały zmienione.");
        }
        EXPECT_EQ(rekordy(tabela(2024, "TOWAR")), towaryPrzed);
        EXPECT_FALSE(fs::exists(plikZnacznikaPrzywracaniaStanow()));
    }
}

// A line dated outside its table's year, or without a date, has no place in the order of its
// goods' lines: G0 is left whole and named with the line, G1 is rebuilt.
TEST_F(PrzywracanieStanow, ALineDatedOutsideItsYearOrWithoutADateLeavesItsGoods)
{
    struct Przypadek {
        Data data;
        const char* opis;
    };
    const Przypadek przypadki[] = {
        {Data(2023, 12, 31), "pole DATA_DOK zawiera 31-12-2023, datę spoza roku tabeli 2024"},
        {Data(1900, 1, 1), "pole DATA_DOK zawiera 01-01-1900, datę spoza roku tabeli 2024"},
        {Data(2025, 1, 1), "pole DATA_DOK zawiera 01-01-2025, datę spoza roku tabeli 2024"},
        {Data(2999, 12, 31), "pole DATA_DOK zawiera 31-12-2999, datę spoza roku tabeli 2024"},
        {Data(), "pole DATA_DOK jest puste"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        nowyRok();
        dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("G0"), towar("G1")});
        dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                      {linia("PZ ", 1, "G0", 1, 10, 10), linia("PZ ", 2, "G0", 2, 10, 20),
                       linia("WZ ", 1, "G0", 3, 5, 0, {{"DATA_DOK", c.data}, {"CENA_WAZ", 7}}),
                       linia("PZ ", 3, "G1", 1, 10, 5)});
        const auto liniePrzed = rekordy(tabela(2024, "OBROTYT"));
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(kPytanie, true)
            .oczekujPowiadomienia(kKoniec + kNiezgodne + "\r\nM1 G0: Tabela OBROTYT roku 2024, rekord 3: " + c.opis +
                                  ".");
        EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
        EXPECT_EQ(towary(), (std::vector<std::vector<Wartosc>>{{Wartosc(PADR("G0", 30)), Wartosc(99), Wartosc(99)},
                                                               {Wartosc(PADR("G1", 30)), Wartosc(10), Wartosc(5)}}));
        EXPECT_EQ(rekordy(tabela(2024, "OBROTYT"))[2], liniePrzed[2]) << "the undated issue is not priced";
    }
}

// A 2024 correction of a 2023 issue takes the issue's stored price from the 2023 table under
// the run's own rules: with that table's count or a record torn, or the issue's line not sound
// (a price of more decimals than its field's, a control byte in its warehouse, no goods, another
// year, no date or one of another year), the goods are left as they were and named with the
// reason, never priced from the damaged line or from the correction's own price.
TEST_F(PrzywracanieStanow, ACorrectionOfLastYearsIssueIsPricedOnlyFromASoundTable)
{
    struct Przypadek {
        const char* opis;
        std::function<void(const fs::path&)> uszkodz; // the 2023 OBROTYT, its issue record 2
        const char* powod;                            // part of how the goods are named
    };
    const auto wpisz = [](const char* pole, std::string tekst) {
        return [=](const fs::path& t) { wpiszTekstPola(t, 2, pole, tekst); };
    };
    const Przypadek przypadki[] = {
        {"the header's count 0",
         [](const fs::path& t) {
             std::fstream f(t.string() + ".DBF", std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(4);
             f.write("\0\0\0\0", 4);
         },
         "OBROTYT"},
        {"the last record torn",
         [](const fs::path& t) {
             const fs::path plik = t.string() + ".DBF";
             fs::resize_file(plik, fs::file_size(plik) - 20);
         },
         "OBROTYT"},
        {"a price of seven decimals", wpisz("CENA_WAZ", "3.0000001"), "rekord 2: pole CENA_WAZ"},
        {"a control byte in the warehouse", wpisz("MAGAZYN", "M\x01"), "rekord 2: pole MAGAZYN"},
        {"a blank goods index", wpisz("INDEX", ""), "rekord 2: pole INDEX"},
        {"another year", wpisz("ROK", "2022"), "rekord 2: pole ROK"},
        {"no date", wpisz("DATA_DOK", ""), "rekord 2: pole DATA_DOK"},
        {"a date of another year", wpisz("DATA_DOK", "20220501"), "rekord 2: pole DATA_DOK"},
    };
    const auto przygotuj = [&] {
        nowyRok();
        fs::remove_all(korzen / "2023");
        for (const char* t : {"OBROTYD", "OBROTYT", "TOWAR"})
            XDLCREATE(tabela(2023, t).string(), t);
        firmaZNipem(2023);
        dopiszWiersze(tabela(2023, "OBROTYT"), "OBROTYT",
                      {linia("PZ ", 1, "G1", 2, 10, 5, {}, 2023),
                       linia("WZ ", 1, "G1", 3, 2, 0, {{"CENA_WAZ", 3}}, 2023),
                       linia("PZ ", 2, "G1", 4, 10, 6, {}, 2023)});
        dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("G1")});
        dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD", {korektaWz1(2023)});
        dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                      {linia("BO ", 1, "G1", 1, 8, 5), linia("KWZ", 1, "G1", 2, -1, 0, {{"CENA_WAZ", 7}})});
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    };
    // Sound, the correction goes back at the issue's 3: 8 at 5 and 1 at 3 give 9 at 4.7778.
    przygotuj();
    EXPECT_TRUE(przywroc());
    EXPECT_EQ(towary(), (std::vector<std::vector<Wartosc>>{{Wartosc(PADR("G1", 30)), Wartosc(9), Wartosc(4.7778)}}));
    EXPECT_EQ(cenyPozycji(), (std::vector<double>{0, 3}));
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        przygotuj();
        c.uszkodz(tabela(2023, "OBROTYT"));
        testy::Zgadzajacy r;
        EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
        ASSERT_FALSE(r.powiadomienia.empty());
        const std::string& koniec = r.powiadomienia.back();
        EXPECT_EQ(koniec.rfind(kBezZmianZPozostawionymi + kNiezgodne + "\r\nM1 G1: ", 0), 0u) << koniec;
        EXPECT_NE(koniec.find("roku 2023"), std::string::npos) << koniec;
        EXPECT_NE(koniec.find(c.powod), std::string::npos) << koniec;
        EXPECT_EQ(towary(), (std::vector<std::vector<Wartosc>>{{Wartosc(PADR("G1", 30)), Wartosc(99), Wartosc(99)}}));
        EXPECT_EQ(cenyPozycji(), (std::vector<double>{0, 7}));
    }
}

// Index files another program left behind their table (it appended a line or a goods row,
// changed a line's goods, brought a deleted line back, appended a row that is not sound, and
// never told the index files): the rebuild gives what it gives from the table without any index
// file, named the same, over stale copies of random histories.
TEST_F(PrzywracanieStanow, IndexFilesLeftBehindTheirTableChangeNothingOfTheAnswer)
{
    struct Przypadek {
        const char* opis;
        std::function<void(std::mt19937&)> zmien; // made past the index files
    };
    const auto liczbaLinii = [&] {
        return static_cast<std::uint32_t>(odczytaj(tabela(2024, "OBROTYT"), {"ROK"}).size());
    };
    const auto wRekordzie = [&](const std::string& t, std::uint32_t rekord, const std::function<void()>& zmiana) {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz(tabela(2024, t).string(), Wartosc(0)));
        biezacyObszar().idzDo(rekord);
        FORCERECLOCK();
        zmiana();
        RECUNLOCK();
    };
    const Przypadek przypadki[] = {
        {"a receipt appended",
         [&](std::mt19937& l) {
             dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                           {linia("PZ ", 90, "G" + std::to_string(l() % 3), 2, 2, 9)});
         }},
        {"a line's goods changed",
         [&](std::mt19937& l) {
             wRekordzie("OBROTYT", 1 + l() % liczbaLinii(),
                        [&] { biezacyObszar().ustawPole("INDEX", Wartosc("G" + std::to_string(l() % 3))); });
         }},
        {"a deleted line brought back",
         [&](std::mt19937&) {
             // Its deleted flag cleared in the file, as a program with no index files does it.
             const fs::path plik = tabela(2024, "OBROTYT").string() + ".DBF";
             const std::string b = testy::czytajPlik(plik);
             std::fstream f(plik, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(static_cast<unsigned char>(b[8]) | (static_cast<unsigned char>(b[9]) << 8));
             f.write(" ", 1);
         }},
        {"a goods row appended", [&](std::mt19937&) { dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("G2")}); }},
        {"a goods row that is not sound appended",
         [&](std::mt19937&) {
             dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("G2")});
             wpiszTekstPola(tabela(2024, "TOWAR"), 3, "STAN", "abc");
         }},
    };
    const char* ile = std::getenv("JX_PRZYWRACANIE_LOSOWO");
    const int korzenie = ile ? std::max(1, std::atoi(ile)) : 4;
    const unsigned ziarno = std::random_device{}();
    SCOPED_TRACE("ziarno " + std::to_string(ziarno));
    std::mt19937 los(ziarno);
    const fs::path folder = korzen / "2024", obok = program / "indeksy";
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        for (int n = 0; n < korzenie; ++n) {
            nowyRok();
            staraKopia(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT"), 2, los);
            {
                // A line deleted by the program (its index files told), for the kind that brings it back.
                KontekstZbioru k;
                ASSERT_TRUE(k.otworz(tabela(2024, "OBROTYT").string(), Wartosc(0)));
                biezacyObszar().idzDo(1);
                FORCERECLOCK();
                biezacyObszar().usun();
                RECUNLOCK();
            }
            for (const char* t : {"TOWAR", "OBROTYT"}) // every index file made and current
                odczytaj(tabela(2024, t), {"INDEX"});
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            fs::remove_all(obok);
            fs::create_directories(obok);
            for (const auto& p : fs::directory_iterator(folder))
                if (p.path().extension() == ".NTX") fs::copy(p.path(), obok / p.path().filename());
            c.zmien(los);
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            const fs::path wzor = program / "wzor-indeksy";
            fs::remove_all(wzor);
            fs::copy(korzen, wzor, fs::copy_options::recursive);
            // Without index files: the answer from the table itself.
            for (const auto& p : fs::directory_iterator(folder))
                if (p.path().extension() == ".NTX") fs::remove(p.path());
            std::vector<std::string> bez;
            {
                testy::Zgadzajacy r;
                PRZYWRACANIESTANOWMAGAZYNOWYCH();
                bez = r.powiadomienia;
            }
            const auto oczekiwane = stanTowarow(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT"));
            // With the index files as they were before the change.
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            fs::remove_all(korzen);
            fs::copy(wzor, korzen, fs::copy_options::recursive);
            for (const auto& p : fs::directory_iterator(folder))
                if (p.path().extension() == ".NTX") fs::remove(p.path());
            for (const auto& p : fs::directory_iterator(obok))
                fs::copy(p.path(), folder / p.path().filename());
            {
                testy::Zgadzajacy r;
                PRZYWRACANIESTANOWMAGAZYNOWYCH();
                EXPECT_EQ(r.powiadomienia, bez);
            }
            EXPECT_EQ(stanTowarow(tabela(2024, "TOWAR"), tabela(2024, "OBROTYT")), oczekiwane);
            if (HasFailure()) return;
        }
    }
}

// A line of G0 and the goods row of G1 held by another program: both goods are left, each named
// with the row and the program that holds it; G2 is rebuilt and the notice says changes were made.
TEST_F(PrzywracanieStanow, AHeldRowLeavesItsGoodsNamedWithItsHolder)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("G0"), towar("G1"), towar("G2")});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {linia("PZ ", 1, "G0", 1, 10, 10), linia("WZ ", 1, "G0", 2, 5, 0, {{"CENA_WAZ", 7}}),
                   linia("PZ ", 2, "G1", 1, 10, 5), linia("PZ ", 3, "G2", 1, 4, 2)});
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const auto towaryPrzed = rekordy(tabela(2024, "TOWAR"));
    const auto liniePrzed = rekordy(tabela(2024, "OBROTYT"));
    testy::InneStanowisko linia2(tabela(2024, "OBROTYT").string() + ".DBF", 2);
    testy::InneStanowisko towar2(tabela(2024, "TOWAR").string() + ".DBF", 2);
    ASSERT_TRUE(linia2.zablokowal() && towar2.zablokowal());
    std::string koniec;
    {
        testy::Zgadzajacy r;
        EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
        ASSERT_EQ(r.powiadomienia.size(), 1u);
        koniec = r.powiadomienia[0];
    }
    const pid_t trzymajacy[] = {linia2.pid(), towar2.pid()};
    linia2.zakoncz();
    towar2.zakoncz();
    EXPECT_EQ(koniec.rfind(kKoniec, 0), 0u) << koniec;
    const std::string naglowek = "Nie przeliczono stanów towarów, których wiersz jest używany przez inny program";
    ASSERT_NE(koniec.find(naglowek), std::string::npos) << koniec;
    const std::string lista = koniec.substr(koniec.find(naglowek));
    for (const char* o : {"\r\nM1 G0: Rekord 2 tabeli \"OBROTYT.DBF\" jest zablokowany przez inny program",
                          "\r\nM1 G1: Rekord 2 tabeli \"TOWAR.DBF\" jest zablokowany przez inny program"})
        EXPECT_NE(lista.find(o), std::string::npos) << lista;
    for (const pid_t p : trzymajacy)
        EXPECT_NE(lista.find("(proces " + std::to_string(p) + ")"), std::string::npos) << "the holder named: " << lista;
    const auto towaryPo = rekordy(tabela(2024, "TOWAR"));
    EXPECT_EQ(towaryPo[0], towaryPrzed[0]);
    EXPECT_EQ(towaryPo[1], towaryPrzed[1]);
    EXPECT_EQ(rekordy(tabela(2024, "OBROTYT")), liniePrzed) << "no line of G0 written";
    EXPECT_EQ(towary()[2], (std::vector<Wartosc>{Wartosc(PADR("G2", 30)), Wartosc(4), Wartosc(2)}));
}

// A row of G1 changed by someone else once the rebuild's marker is written, before the rebuild
// writes it: the write of the batch ends at G1, which with G2 after it keeps every row as it was
// (the row changed by hand as changed), their lines written already taken back; G0, before it,
// is whole as an undisturbed rebuild gives it. The notice names G1 and the row, and no marker
// is left. Each goods' lines are written before the goods rows: the changed goods row is met
// after G2's lines were written, the changed line before any goods row.
TEST_F(PrzywracanieStanow, ARowChangedDuringTheWriteEndsItAtItsGoodsWithEveryGoodsWhole)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("G0"), towar("G1"), towar("G2")});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {linia("PZ ", 1, "G0", 1, 10, 10), linia("WZ ", 1, "G0", 2, 5, 0, {{"CENA_WAZ", 7}}),
                   linia("PZ ", 2, "G1", 1, 10, 5), linia("WZ ", 2, "G1", 2, 2, 0, {{"CENA_WAZ", 7}}),
                   linia("WZ ", 3, "G1", 3, 1, 0, {{"CENA_WAZ", 7}}), linia("PZ ", 3, "G2", 1, 4, 2),
                   linia("WZ ", 4, "G2", 2, 1, 0, {{"CENA_WAZ", 7}})});
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path wzor = program / "wzor-zmiany";
    fs::copy(korzen, wzor, fs::copy_options::recursive);
    const auto przywrocWzor = [&] {
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        fs::remove_all(korzen);
        fs::copy(wzor, korzen, fs::copy_options::recursive);
    };
    const auto towaryPrzed = rekordy(tabela(2024, "TOWAR"));
    const auto liniePrzed = rekordy(tabela(2024, "OBROTYT"));
    {
        testy::Zgadzajacy r;
        EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
    }
    PULAZBIOROW().zamknijWszystkie();
    const auto towaryPo = rekordy(tabela(2024, "TOWAR"));
    const auto liniePo = rekordy(tabela(2024, "OBROTYT"));
    ASSERT_NE(towaryPo[0], towaryPrzed[0]);
    ASSERT_NE(liniePo[1], liniePrzed[1]);
    struct Przypadek {
        const char* opis;
        const char* tabela;
        std::uint32_t rekord;
        const char* pole;
    };
    const Przypadek przypadki[] = {
        {"G1's second issue", "OBROTYT", 5, "CENA_WAZ"},
        {"G1's goods row", "TOWAR", 2, "STAN"},
    };
    struct BezPunktu {
        ~BezPunktu() { ZnacznikZmiany::ustawPunktKontrolny(nullptr); }
    } bezPunktu;
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        przywrocWzor();
        bool zmieniono = false;
        ZnacznikZmiany::ustawPunktKontrolny([&] {
            if (std::exchange(zmieniono, true)) return;
            // Written by hand through an area of its own and made durable, its lock given back.
            const int obszar = SELECT();
            ASSERT_GT(OTWORZZBIOR(tabela(2024, c.tabela).string()), 0);
            biezacyObszar().idzDo(c.rekord);
            FORCERECLOCK();
            biezacyObszar().ustawPole(c.pole, Wartosc(55));
            RECUNLOCK();
            ZAMKNIJZBIOR();
            utrwalZapisaneTabele();
            DBSELECTAREA(obszar);
        });
        std::vector<std::string> niepowodzenia;
        {
            testy::Zgadzajacy r;
            EXPECT_FALSE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
            niepowodzenia = r.niepowodzenia;
        }
        ZnacznikZmiany::ustawPunktKontrolny(nullptr);
        ASSERT_TRUE(zmieniono);
        ASSERT_EQ(niepowodzenia.size(), 1u);
        EXPECT_NE(niepowodzenia[0].find("Nie zapisano stanu towaru M1 G1: Rekord " + std::to_string(c.rekord) +
                                        " tabeli " + c.tabela +
                                        " został zmieniony w trakcie przywracania stanów. Stany i ceny ważone tego "
                                        "towaru i towarów po nim pozostały bez zmian."),
                  std::string::npos)
            << niepowodzenia[0];
        EXPECT_NE(niepowodzenia[0].find("Zmiany zostały dokonane"), std::string::npos) << niepowodzenia[0];
        EXPECT_FALSE(fs::exists(plikZnacznikaPrzywracaniaStanow()));
        const auto t = rekordy(tabela(2024, "TOWAR"));
        const auto l = rekordy(tabela(2024, "OBROTYT"));
        ASSERT_EQ(t.size(), 3u);
        ASSERT_EQ(l.size(), 7u);
        EXPECT_EQ(t[0], towaryPo[0]) << "G0's row";
        EXPECT_EQ(l[1], liniePo[1]) << "G0's issue";
        const bool wierszTowaru = std::string(c.tabela) == "TOWAR";
        for (std::size_t g = 1; g < 3; ++g)
            if (!wierszTowaru || g != 1) EXPECT_EQ(t[g], towaryPrzed[g]) << "goods row " << g;
        for (std::size_t i = 2; i < 7; ++i)
            if (wierszTowaru || i != 4) EXPECT_EQ(l[i], liniePrzed[i]) << "line " << i + 1;
        const auto zmieniony = wierszTowaru ? t[1] : l[4];
        EXPECT_NE(zmieniony, wierszTowaru ? towaryPrzed[1] : liniePrzed[4]) << "the change by hand stays";
        if (HasFailure()) return;
    }
}

// The year's folder a symbolic link to a folder outside the data root: the rebuild names the
// folder and its target and opens no table; the target keeps every byte, nothing is made in it.
TEST_F(PrzywracanieStanow, AYearFolderThatIsALinkIsNamedAndNothingIsWrittenThere)
{
    nowyRok();
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {towar("A", true, 7, 3)});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", {linia("PZ ", 1, "A", 1, 10, 5)});
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path rok = program / "Dane" / "2024";
    const fs::path cel = testy::zamienNaDowiazanie(rok, program / "obce");
    const auto przed = testy::zawartoscFolderu(cel);
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(kPytanie, true)
            .oczekujNiepowodzenia("Nie przywrócono stanów magazynowych: tabela TOWAR roku 2024: folder \"" +
                                  rok.string() + "\" jest dowiązaniem symbolicznym do \"" + cel.string() +
                                  "\". Żadne dane nie zostały zmienione.");
        EXPECT_FALSE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
    }
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    EXPECT_EQ(testy::zawartoscFolderu(cel), przed);
    fs::remove(rok);
    fs::rename(cel, rok);
}

} // namespace

} // namespace testy_przywracanie_stanow_magazynowych
