// The warehouse stock rebuild with OBROTYD, OBROTYT and TOWAR in the years' files and kept on a
// real PostgreSQL server (the throw-away cluster of the SQL tests): the same histories give the
// same stock, prices and closing notice in both, run after run.

#include "PrzywracanieStanowMagazynowych.h"

#include "KorzenDanych.h"
#include "SekcjaSieciowa.h"
#include "Siec.h"
#include "SkryptowanyRozmowca.h"
#include "TabeleNaSerwerzeTestowym.h"
#include "TabelaDbf.h"
#include "TabeleRoku.h"
#include "ZapisujacyRozmowca.h"
#include "PolaczenieSql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "SqlManager.h"
#include "TabeleSql.h"
#include "ZnacznikZmiany.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <random>

#include <csignal>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

namespace testy_przywracanie_stanow_sql {

using namespace jx;
using testy::Wiersz;
namespace fs = std::filesystem;

namespace {

const std::string kPytanie =
    "Zamierzasz przywrócić stany magazynowe na podstawie wystawionych dokumentów magazynowych. Przed kontynuowaniem "
    "zalecane jest wykonanie kopii bezpieczeństwa. Z opcji tej zalecane jest korzystać jedynie w przypadku uszkodzenia "
    "kartoteki towarów.\r\nCzy jesteś pewien, że chcesz teraz przywrócić stany magazynowe?";
const std::string kBezZmian =
    "Nie dokonano żadnych zmian: stany magazynowe i ceny ważone są takie, jak wynikają z dokumentów.";
// The same when goods were left (listed after it).
const std::string kBezZmianZPozostawionymi =
    "Nie dokonano żadnych zmian. Stany i ceny ważone towarów wymienionych niżej mogą nie wynikać z dokumentów.";
const std::string kKoniec =
    "Zmiany zostały dokonane. Sprawdź poprawność stanów magazynowych. Ceny ważone mogą odbiegać "
    "od wyznaczanych cen ważonych ze względu na kolejność wprowadzania dokumentów.";

Wiersz towar(const std::string& indeks, double stan = 99, double cena = 99)
{
    return {{"MAGAZYN", "M1"}, {"INDEX", indeks}, {"TOWAR", true}, {"STAN", stan}, {"CENA_WAZ", cena}};
}

Wiersz linia(const std::string& symbol, int numer, const std::string& indeks, int dzien, double ilosc, double cena,
             Wiersz reszta = {})
{
    Wiersz w{{"ROK", 2024},    {"SYMBOL", symbol}, {"MIESIAC", 1},
             {"NUMER", numer}, {"MAGAZYN", "M1"},  {"INDEX", indeks},
             {"ILOSC", ilosc}, {"CENA", cena},     {"DATA_DOK", Data(2024, 1, dzien)}};
    w.insert(w.end(), reszta.begin(), reszta.end());
    return w;
}

// Each goods as index, stock and weighted price.
using Towary = std::vector<std::vector<Wartosc>>;
std::vector<Wartosc> wynik(const std::string& indeks, double stan, double cena)
{
    return {Wartosc(PADR(indeks, 30)), Wartosc(stan), Wartosc(cena)};
}

struct Historia {
    const char* opis;
    std::vector<Wiersz> towary, naglowki, pozycje;
    Towary oczekiwane;
    std::vector<double> cenyPozycji;
    std::string dopisek; // what the closing notice adds
};

// The year's company row a rebuild's marker proves its company by.
void firmaZNipem(const fs::path& folder)
{
    XDLCREATE((folder / "FIRMA").string(), "FIRMA");
    testy::dopiszWiersze(folder / "FIRMA", "FIRMA", {{{"NIP", Wartosc("1234563218")}}});
}

class PrzywracanieStanowSql : public testy::KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        WYMAGA_SERWERA_SQL();
        SekcjaSieciowa::ustawKatalog(korzen.string());
        // The network version: the section is taken and must be free after every run.
        Siec::ustawWersjeSieciowa(true);
        KontrolaUzytkownikow::ustawSprawdzenie([](const std::string&) { return true; });
    }
    void TearDown() override
    {
        KontrolaUzytkownikow::zakoncz();
        Siec::ustawWersjeSieciowa(false);
        PULAZBIOROW().zamknijWszystkie();
        SekcjaSieciowa::ustawKatalog("");
        KorzenDanych::TearDown();
    }
    fs::path tabela(const std::string& t) const { return korzen / "2024" / t; }
};

} // namespace

TEST_F(PrzywracanieStanowSql, FilesAndServerGiveTheSameStockOnEveryRun)
{
    const Wiersz korektaWz1{{"ROK", 2024},     {"SYMBOL", "KWZ"},  {"MIESIAC", 1}, {"NUMER", 1},
                            {"KROK", 2024},    {"KSYMBOL", "WZ "}, {"KMIESIAC", 1}, {"KNUMER", 1}};
    const Historia historie[] = {
        {"a correction dated before its issue",
         {towar("A")},
         {korektaWz1},
         {linia("PZ ", 1, "A", 1, 10, 5), linia("KWZ", 1, "A", 2, -1, 0, {{"CENA_WAZ", 3}}),
          linia("WZ ", 1, "A", 3, 2, 0, {{"CENA_WAZ", 7}}), linia("PZ ", 2, "A", 4, 10, 8)},
         {wynik("A", 19, 6.5789)},
         {0, 5, 5, 0},
         ""},
        {"a goods past the calculation range",
         {towar("A"), towar("B", 7, 1)},
         {},
         {linia("PZ ", 1, "A", 1, 900000000, 9000), linia("PZ ", 1, "B", 1, 10, 5)},
         {wynik("A", 99, 99), wynik("B", 10, 5)},
         {0, 0},
         "\r\n\r\nNie przeliczono stanów towarów, których pozycji dokumentów nie można obliczyć (stany pozostały bez "
         "zmian):\r\nM1 A: Liczba poza zakresem obliczeń."},
        {"an issue priced past its column (2,000,000,000 for six places)",
         {towar("A"), towar("B", 7, 1)},
         {},
         {linia("PZ ", 1, "A", 1, 1, 1000000), linia("PZ ", 2, "A", 2, -0.9995, 0),
          linia("WZ ", 1, "A", 3, 0.0001, 0, {{"CENA_WAZ", 8}}), linia("PZ ", 1, "B", 1, 10, 5)},
         {wynik("A", 99, 99), wynik("B", 10, 5)},
         {0, 0, 8, 0},
         "\r\n\r\nNie przeliczono stanów towarów, których pozycji dokumentów nie można obliczyć (stany pozostały bez "
         "zmian):\r\nM1 A: Wartość 2000000000 (cena ważona pozycji, rekord 3) nie mieści się w polu CENA_WAZ (16,6)."},
        {"a value of more places than six",
         {towar("A")},
         {},
         {linia("PZ ", 1, "A", 1, 19.337, 109.22625), linia("WZ ", 1, "A", 2, 1, 0)},
         {wynik("A", 18.337, 109.2262)},
         {0, 109.2263},
         ""},
        {"a stock ending below zero",
         {towar("N"), towar("P")},
         {},
         {linia("PZ ", 1, "N", 1, 1, 4), linia("WZ ", 1, "N", 2, 2.5, 0), linia("PZ ", 2, "P", 1, 3, 2)},
         {wynik("N", -1.5, 4), wynik("P", 3, 2)},
         {0, 4, 0},
         "\r\n\r\nTowary, których stan jest poniżej zera:\r\nM1 N: -1,5"},
    };
    for (const auto& h : historie) {
        for (const bool naSerwerze : {false, true}) {
            SCOPED_TRACE(std::string(h.opis) + (naSerwerze ? ", on the server" : ", in the files"));
            PULAZBIOROW().zamknijWszystkie();
            fs::remove_all(korzen / "2024");
            for (const char* t : {"OBROTYD", "OBROTYT", "TOWAR"})
                XDLCREATE(tabela(t).string(), t);
            firmaZNipem(korzen / "2024");
            testy::dopiszWiersze(tabela("TOWAR"), "TOWAR", h.towary);
            testy::dopiszWiersze(tabela("OBROTYD"), "OBROTYD", h.naglowki);
            testy::dopiszWiersze(tabela("OBROTYT"), "OBROTYT", h.pozycje);
            PULAZBIOROW().zamknijWszystkie();
            std::optional<testy::TabeleNaSerwerzeTestowym> serwer;
            if (naSerwerze) {
                serwer.emplace(std::vector<std::string>{"OBROTYD", "OBROTYT", "TOWAR"});
                testy::SkryptowanyRozmowca r;
                ASSERT_EQ(serwer->przenies(), "");
                KontrolaUzytkownikow::ustawSprawdzenie([](const std::string&) { return true; });
            }
            for (int przebieg = 1; przebieg <= 3; ++przebieg) {
                SCOPED_TRACE(przebieg);
                {
                    testy::SkryptowanyRozmowca r;
                    // A later run finds every stock as the documents give it and says so.
                    r.oczekujPytania(kPytanie, true)
                        .oczekujPowiadomienia((przebieg == 1                                   ? kKoniec
                                               : h.dopisek.find("Nie przeliczono") != std::string::npos ? kBezZmianZPozostawionymi
                                                                                                        : kBezZmian) +
                                              h.dopisek);
                    EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
                }
                EXPECT_FALSE(SekcjaSieciowa::wSekcji(TYTUL_PRZYWRACANIA_STANOW));
                EXPECT_EQ(testy::odczytaj(tabela("TOWAR"), {"INDEX", "STAN", "CENA_WAZ"}), h.oczekiwane);
                std::vector<double> ceny;
                for (const auto& w : testy::odczytaj(tabela("OBROTYT"), {"CENA_WAZ"}))
                    ceny.push_back(w[0].jakoLiczba());
                EXPECT_EQ(ceny, h.cenyPozycji);
            }
        }
    }
}

// A year of four hundred goods of ten lines each (a receipt, then two receipts to each issue),
// every stock, price and issue's price stale: some sixteen hundred rows written, more than a
// table's journal holds pending, so the lines are written in several parts before the goods
// rows. In the files, with the lines on the server and with both there, the rebuild gives every
// goods the same stock and prices, none of them the stale ones; a second run finds nothing to
// change and says so.
TEST_F(PrzywracanieStanowSql, AYearOfManyGoodsGivesTheSameStockInEveryStorage)
{
    constexpr int kTowarow = 400, kLinii = 10;
    struct Przypadek {
        const char* opis;
        std::vector<std::string> naSerwerze;
    };
    const Przypadek przypadki[] = {
        {"in the files", {}},
        {"the lines on the server, the goods in files", {"OBROTYT"}},
        {"both on the server", {"OBROTYD", "OBROTYT", "TOWAR"}},
    };
    std::optional<std::map<std::string, std::vector<double>>> wPlikach;
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        PULAZBIOROW().zamknijWszystkie();
        fs::remove_all(korzen / "2024");
        fs::remove(korzen / "Sql.ini"); // the tables the case before kept on the server
        fs::remove(korzen / kPlikKorzeniaSql); // and its record of the move
        for (const char* t : {"OBROTYD", "OBROTYT", "TOWAR"})
            XDLCREATE(tabela(t).string(), t);
        firmaZNipem(korzen / "2024");
        std::vector<Wiersz> towary, pozycje;
        for (int g = 0; g < kTowarow; ++g) {
            const std::string indeks = "G" + std::to_string(g);
            towary.push_back(towar(indeks));
            for (int i = 0; i < kLinii; ++i)
                pozycje.push_back(linia(i % 3 != 2 ? "PZ " : "WZ ", g * kLinii + i + 1, indeks, 1 + i, 1 + (g + i) % 7,
                                        1 + (g * 7 + i) % 20, {{"CENA_WAZ", 99}}));
        }
        testy::dopiszWiersze(tabela("TOWAR"), "TOWAR", towary);
        testy::dopiszWiersze(tabela("OBROTYT"), "OBROTYT", pozycje);
        PULAZBIOROW().zamknijWszystkie();
        std::optional<testy::TabeleNaSerwerzeTestowym> serwer;
        if (!c.naSerwerze.empty()) {
            serwer.emplace(c.naSerwerze);
            testy::SkryptowanyRozmowca r;
            ASSERT_EQ(serwer->przenies(), "");
            KontrolaUzytkownikow::ustawSprawdzenie([](const std::string&) { return true; });
        }
        for (int przebieg = 1; przebieg <= 2; ++przebieg) {
            SCOPED_TRACE(przebieg);
            testy::SkryptowanyRozmowca r;
            r.oczekujPytania(kPytanie, true).oczekujPowiadomienia(przebieg == 1 ? kKoniec : kBezZmian);
            EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
        }
        EXPECT_FALSE(fs::exists(plikZnacznikaPrzywracaniaStanow()));
        // Each goods: its stock, its price and its issues' prices.
        std::map<std::string, std::vector<double>> stan;
        for (const auto& t : testy::odczytaj(tabela("TOWAR"), {"INDEX", "STAN", "CENA_WAZ"}))
            stan[ALLTRIM(t[0].jakoTekst())] = {t[1].jakoLiczba(), t[2].jakoLiczba()};
        for (const auto& l : testy::odczytaj(tabela("OBROTYT"), {"INDEX", "SYMBOL", "CENA_WAZ"}))
            if (l[1].jakoTekst() == "WZ ") stan[ALLTRIM(l[0].jakoTekst())].push_back(l[2].jakoLiczba());
        ASSERT_EQ(stan.size(), static_cast<std::size_t>(kTowarow));
        for (const auto& [indeks, w] : stan) {
            ASSERT_EQ(w.size(), 5u) << indeks;
            for (const double v : w)
                EXPECT_NE(v, 99) << indeks << " keeps a stale value";
        }
        if (!wPlikach)
            wPlikach = stan;
        else
            EXPECT_EQ(stan, *wPlikach);
    }
}

// On the server a NULL where the program always writes a value reads as 0, and a line whose
// year is NULL or no year's is in no year's walk: goods A, one of whose lines is such, keep their
// stock, price and lines and are named with the row; B is rebuilt.
TEST_F(PrzywracanieStanowSql, GoodsWithALineHoldingNullOrAnotherYearAreLeftAndNamed)
{
    struct Przypadek {
        const char* zmiana;
        const char* wiersz; // how the notice names the row
    };
    const Przypadek przypadki[] = {
        {"UPDATE obrotyt SET cena = NULL WHERE numer = 2", "M1 A: Tabela OBROTYT roku 2024, rekord 2: pole CENA nie ma wartości (NULL)."},
        {"UPDATE obrotyt SET symbol = NULL WHERE numer = 2", "M1 A: Tabela OBROTYT roku 2024, rekord 2: pole SYMBOL nie ma wartości (NULL)."},
        {"UPDATE obrotyt SET ilosc = NULL WHERE numer = 2", "M1 A: Tabela OBROTYT roku 2024, rekord 2: pole ILOSC nie ma wartości (NULL)."},
        {"UPDATE towar SET towar = NULL WHERE index = 'A'", "Tabela TOWAR roku 2024, rekord 1: pole TOWAR nie ma wartości (NULL)."},
        {"UPDATE obrotyt SET rok = 1999 WHERE numer = 2", "M1 A: Tabela OBROTYT na serwerze, wiersz "},
        {"UPDATE obrotyt SET rok = NULL WHERE numer = 2", "M1 A: Tabela OBROTYT na serwerze, wiersz "},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.zmiana);
        PULAZBIOROW().zamknijWszystkie();
        fs::remove_all(korzen / "2024");
        for (const char* t : {"OBROTYD", "OBROTYT", "TOWAR"})
            XDLCREATE(tabela(t).string(), t);
        firmaZNipem(korzen / "2024");
        testy::dopiszWiersze(tabela("TOWAR"), "TOWAR", {towar("A", 7, 3), towar("B", 7, 1)});
        testy::dopiszWiersze(tabela("OBROTYT"), "OBROTYT",
                             {linia("PZ ", 1, "A", 1, 10, 10), linia("PZ ", 2, "A", 2, 5, 20),
                              linia("WZ ", 3, "A", 3, 5, 0, {{"CENA_WAZ", 8}}), linia("PZ ", 4, "B", 1, 10, 5)});
        PULAZBIOROW().zamknijWszystkie();
        testy::TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT", "TOWAR"});
        {
            testy::SkryptowanyRozmowca r;
            ASSERT_EQ(serwer.przenies(), "");
        }
        KontrolaUzytkownikow::ustawSprawdzenie([](const std::string&) { return true; });
        PolaczenieSql::biezace().wykonaj(c.zmiana);
        const auto stan = [](const char* tabela) {
            const WynikSql w = PolaczenieSql::biezace().wykonaj(std::string("SELECT string_agg(t::text, '|' ORDER BY "
                                                                            "jx_recno) FROM ") +
                                                                tabela + " t");
            return w.tekst(0, 0);
        };
        const std::string towaryPrzed = stan("towar"), liniePrzed = stan("obrotyt");
        std::string koniec;
        {
            testy::Zgadzajacy zapis; // the question answered "Tak", the closing notice kept
            EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
            EXPECT_EQ(zapis.inne, std::vector<std::string>{kPytanie});
            ASSERT_EQ(zapis.powiadomienia.size(), 1u);
            koniec = zapis.powiadomienia[0];
        }
        EXPECT_NE(koniec.find(std::string("\r\n") + c.wiersz), std::string::npos) << koniec;
        const std::string towaryPo = stan("towar");
        EXPECT_EQ(towaryPo.substr(0, towaryPo.find('|')), towaryPrzed.substr(0, towaryPrzed.find('|'))) << "A's row";
        EXPECT_EQ(stan("obrotyt"), liniePrzed) << "no line written";
        EXPECT_EQ(testy::odczytaj(tabela("TOWAR"), {"INDEX", "STAN", "CENA_WAZ"})[1], wynik("B", 10, 5));
    }
}

namespace {

// The rebuild in a child process of this program (its disk filling up as JX_PELNY_DYSK says),
// over the data root of JX_PRZYWRACANIE_PROGRAM; what it told, "kind|text" a line, into the file
// JX_PRZYWRACANIE_KOMUNIKATY. The exit status is the child's.
int przywrocWDziecku(const fs::path& program, const fs::path& komunikaty, long long miejsce)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("LD_PRELOAD", JX_PELNY_DYSK, 1);
        ::setenv("JX_PELNY_DYSK", (program / "Dane").c_str(), 1);
        ::setenv("JX_PELNY_DYSK_PO", std::to_string(miejsce).c_str(), 1);
        ::setenv("JX_PRZYWRACANIE_PROGRAM", program.c_str(), 1);
        ::setenv("JX_PRZYWRACANIE_KOMUNIKATY", komunikaty.c_str(), 1);
        ::execl("/proc/self/exe", "przywracanie", "--gtest_filter=PrzywracanieStanowWDziecku.*",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int stan = 0;
    ::waitpid(pid, &stan, 0);
    return stan;
}

} // namespace

TEST(PrzywracanieStanowWDziecku, Przywroc)
{
    const char* program = std::getenv("JX_PRZYWRACANIE_PROGRAM");
    if (!program) GTEST_SKIP() << "only run as a child of AFullDiskLeavesEveryGoodsWholeAndIsTold";
    const fs::path p(program), korzen = p / "Dane";
    ZmiennePubliczne::ustaw("KatalogProgramu", p.string());
    ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
    ZmiennePubliczne::ustaw("KatalogRdzenia", (p / "Rdzen" / "JX").string() + "/");
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    ZmiennePubliczne::ustaw("KatalogDanych", (korzen / "2024").string() + "/");
    struct Zapis : testy::Zapisujacy {
        std::string wszystko;
        Odpowiedz pokaz(const Komunikat& k) override
        {
            std::string t = k.tekst;
            std::replace(t.begin(), t.end(), '\n', ' ');
            wszystko += std::to_string(static_cast<int>(k.rodzaj)) + "|" + t + "\n";
            return {k.rodzaj == RodzajKomunikatu::Pytanie};
        }
    } zapis;
    const bool wynik = PRZYWRACANIESTANOWMAGAZYNOWYCH();
    std::ofstream(std::getenv("JX_PRZYWRACANIE_KOMUNIKATY")) << zapis.wszystko << (wynik ? "true" : "false") << "\n";
}

// A disk that fills up at different moments of the rebuild: every goods is either rebuilt whole
// (its row and its lines as an undisturbed rebuild gives them) or left whole (as before), never
// its lines without its row; the user is told the goods not written and why, and is told changes
// were made only when some were.
class PrzywracanieStanowNaPelnymDysku : public testy::KorzenDanych {
protected:
    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        KorzenDanych::TearDown();
    }
};

TEST_F(PrzywracanieStanowNaPelnymDysku, AFullDiskLeavesEveryGoodsWholeAndIsTold)
{
    const auto tabela = [&](const std::string& t) { return korzen / "2024" / t; };
    for (const char* t : {"OBROTYD", "OBROTYT", "TOWAR"})
        XDLCREATE(tabela(t).string(), t);
    firmaZNipem(korzen / "2024");
    testy::dopiszWiersze(tabela("TOWAR"), "TOWAR", {towar("A", 7, 3), towar("B", 7, 1), towar("C", 1, 1)});
    testy::dopiszWiersze(tabela("OBROTYT"), "OBROTYT",
                         {linia("PZ ", 1, "A", 1, 10, 5), linia("WZ ", 1, "A", 2, 2, 0, {{"CENA_WAZ", 8}}),
                          linia("WZ ", 2, "A", 3, 1, 0, {{"CENA_WAZ", 8}}), linia("PZ ", 3, "B", 1, 4, 2),
                          linia("WZ ", 4, "B", 2, 1, 0, {{"CENA_WAZ", 9}}), linia("PZ ", 5, "C", 1, 2, 3)});
    for (const char* t : {"OBROTYD", "OBROTYT", "TOWAR"}) { // their index files made
        KontekstZbioru z;
        ASSERT_TRUE(z.otworz(tabela(t).string()));
    }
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
    const auto towary = [&] { return testy::rekordy(tabela("TOWAR")); };
    const auto linie = [&] { return testy::rekordy(tabela("OBROTYT")); };
    const auto towaryPrzed = towary();
    const auto liniePrzed = linie();
    const fs::path komunikaty = program / "komunikaty.txt";
    ASSERT_TRUE(WIFEXITED(przywrocWDziecku(program, komunikaty, 1LL << 40)));
    const auto towaryPo = towary();
    const auto liniePo = linie();
    ASSERT_NE(towaryPo, towaryPrzed) << "the undisturbed rebuild changes every goods";
    // The lines of each goods, by record.
    const std::vector<std::vector<std::size_t>> linieTowaru{{0, 1, 2}, {3, 4}, {5}};
    // (The record journals grow by large steps: the first of the items' journal, then the
    // goods' one, each fills the disk in its turn: a goods' lines written, then its row refused.)
    for (const long long miejsce : {0LL, 30000LL, 1LL << 20, 3LL << 19, 2LL << 20, 4LL << 20}) {
        SCOPED_TRACE("miejsce na dysku: " + std::to_string(miejsce));
        przywrocWzor();
        fs::remove(komunikaty);
        const int stan = przywrocWDziecku(program, komunikaty, miejsce);
        ASSERT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0) << stan;
        std::string powiedziane;
        {
            std::ifstream f(komunikaty);
            for (std::string l; std::getline(f, l);)
                powiedziane += l + "\n";
        }
        const auto t = towary();
        const auto l = linie();
        ASSERT_EQ(t.size(), 3u);
        ASSERT_EQ(l.size(), 6u);
        bool zmiana = false, calosc = true;
        for (std::size_t g = 0; g < 3; ++g) {
            bool nowe = t[g] == towaryPo[g], stare = t[g] == towaryPrzed[g];
            for (const std::size_t i : linieTowaru[g]) {
                nowe = nowe && l[i] == liniePo[i];
                stare = stare && l[i] == liniePrzed[i];
            }
            EXPECT_TRUE(nowe || stare) << "goods " << g << " written in part";
            zmiana = zmiana || !stare;
            calosc = calosc && nowe;
        }
        EXPECT_EQ(powiedziane.find("Zmiany zostały dokonane") != std::string::npos, zmiana) << powiedziane;
        if (!calosc) {
            EXPECT_TRUE(powiedziane.find("Nie zapisano stanu towaru") != std::string::npos ||
                        powiedziane.find("Nie przywrócono stanów magazynowych") != std::string::npos ||
                        powiedziane.find("miejsca") != std::string::npos)
                << powiedziane;
        }
    }
}


// The rebuild (or with JX_PRZYWRACANIE_START the start's taking back) in a process of its own
// over the data root of JX_PRZYWRACANIE_PROGRAM, connected to the test server when its tables
// are kept there, killed at its step JX_PRZYWRACANIE_ZABIJ (0: never); its exit status is the
// number of its steps.
TEST(PrzywracanieStanowWDziecku, ZabijWKroku)
{
    const char* program = std::getenv("JX_PRZYWRACANIE_PROGRAM");
    const char* zabij = std::getenv("JX_PRZYWRACANIE_ZABIJ");
    if (!program || !zabij) GTEST_SKIP() << "only run as a child of AKilledRebuildLeavesEveryGoodsWhole";
    const fs::path p(program), korzen = p / "Dane";
    ZmiennePubliczne::ustaw("KatalogProgramu", p.string());
    ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
    ZmiennePubliczne::ustaw("KatalogRdzenia", (p / "Rdzen" / "JX").string() + "/");
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    ZmiennePubliczne::ustaw("KatalogDanych", (korzen / "2024").string() + "/");
    testy::SerwerSqlTestowy::opcjeSerwera();
    zarejestrujSqlManager();
    auto menedzer = std::make_shared<SqlManager>();
    ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer));
    ASSERT_EQ(menedzer->Connect(true), "");
    const int krok = std::atoi(zabij);
    int kroki = 0;
    ZnacznikZmiany::ustawPunktKontrolny([&] {
        if (++kroki == krok) ::kill(::getpid(), SIGKILL);
    });
    {
        testy::Zgadzajacy r;
        if (std::getenv("JX_PRZYWRACANIE_START"))
            dokonczPrzerwanePrzywracanieStanow();
        else
            PRZYWRACANIESTANOWMAGAZYNOWYCH();
        for (const std::string& t : r.niepowodzenia) // what went wrong, for the parent's failure
            std::fprintf(stderr, "%s\n", t.c_str());
    }
    PULAZBIOROW().zamknijWszystkie();
    PolaczenieSql::biezace().rozlacz();
    ::_exit(std::min(kroki, 250));
}

namespace {

// The child above run and waited for: -1 when it was killed, else its number of steps.
int zabijWKroku(const fs::path& program, int krok, bool start = false)
{
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("JX_PRZYWRACANIE_PROGRAM", program.c_str(), 1);
        ::setenv("JX_PRZYWRACANIE_ZABIJ", std::to_string(krok).c_str(), 1);
        if (start) ::setenv("JX_PRZYWRACANIE_START", "1", 1);
        ::execl("/proc/self/exe", "przywracanie", "--gtest_filter=PrzywracanieStanowWDziecku.ZabijWKroku",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int stan = 0;
    ::waitpid(pid, &stan, 0);
    if (WIFSIGNALED(stan)) return -1;
    return WIFEXITED(stan) ? WEXITSTATUS(stan) : -2;
}

} // namespace

// With the lines on the server and the goods in files (and with both on the server), a stale
// copy whose every goods differs from what the documents give, the rebuild killed at each of
// its steps and the next start's taking back killed at its first: after the start every goods
// is whole, old or as an undisturbed rebuild gives it; the server alone needs no marker (each
// goods one transaction). Random kills with JX_PRZYWRACANIE_LOSOWO=<rounds> (the seed printed).
TEST_F(PrzywracanieStanowSql, AKilledRebuildLeavesEveryGoodsWhole)
{
    struct Przypadek {
        const char* opis;
        std::vector<std::string> naSerwerze;
    };
    const Przypadek przypadki[] = {
        {"the lines on the server, the goods in files", {"OBROTYT"}},
        {"the goods on the server, the lines in files", {"TOWAR"}},
        {"both on the server", {"OBROTYD", "OBROTYT", "TOWAR"}},
    };
    const char* ile = std::getenv("JX_PRZYWRACANIE_LOSOWO");
    const int losowe = ile ? std::max(0, std::atoi(ile)) : 2;
    const unsigned ziarno = std::random_device{}();
    std::mt19937 los(ziarno);
    SCOPED_TRACE("ziarno " + std::to_string(ziarno));
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        PULAZBIOROW().zamknijWszystkie();
        fs::remove_all(korzen / "2024");
        fs::remove(korzen / "Sql.ini"); // the tables the case before kept on the server
        fs::remove(korzen / kPlikKorzeniaSql); // and its record of the move
        for (const char* t : {"OBROTYD", "OBROTYT", "TOWAR"})
            XDLCREATE(tabela(t).string(), t);
        firmaZNipem(korzen / "2024");
        testy::dopiszWiersze(tabela("TOWAR"), "TOWAR", {towar("A"), towar("B"), towar("C")});
        testy::dopiszWiersze(tabela("OBROTYT"), "OBROTYT",
                             {linia("PZ ", 1, "A", 1, 10, 5), linia("PZ ", 2, "B", 1, 4, 2),
                              linia("WZ ", 1, "A", 2, 2, 0, {{"CENA_WAZ", 99}}),
                              linia("WZ ", 2, "B", 3, 1, 0, {{"CENA_WAZ", 99}}), linia("PZ ", 3, "A", 3, 10, 8),
                              linia("WZ ", 3, "A", 4, 3, 0, {{"CENA_WAZ", 99}}), linia("PZ ", 4, "C", 1, 2, 3)});
        PULAZBIOROW().zamknijWszystkie();
        testy::TabeleNaSerwerzeTestowym serwer(c.naSerwerze);
        {
            testy::SkryptowanyRozmowca r;
            ASSERT_EQ(serwer.przenies(), "");
        }
        // The stale copy put back through the table layer, on either side.
        const auto przywrocStare = [&] {
            for (const char* t : {"TOWAR", "OBROTYT"}) {
                KontekstZbioru k;
                ASSERT_TRUE(k.otworz(tabela(t).string()));
                for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin()) {
                    FORCERECLOCK();
                    if (std::string(t) == "TOWAR") {
                        biezacyObszar().ustawPole("STAN", Wartosc(99));
                        biezacyObszar().ustawPole("CENA_WAZ", Wartosc(99));
                    } else if (biezacyObszar().pole("SYMBOL").jakoTekst() == "WZ ") {
                        biezacyObszar().ustawPole("CENA_WAZ", Wartosc(99));
                    }
                    RECUNLOCK();
                }
            }
            PULAZBIOROW().zamknijWszystkie();
        };
        // Each goods: its stock, its price and its lines' prices.
        const auto stan = [&] {
            std::map<std::string, std::vector<double>> w;
            for (const auto& t : testy::odczytaj(tabela("TOWAR"), {"INDEX", "STAN", "CENA_WAZ"}))
                w[ALLTRIM(t[0].jakoTekst())] = {t[1].jakoLiczba(), t[2].jakoLiczba()};
            for (const auto& l : testy::odczytaj(tabela("OBROTYT"), {"INDEX", "CENA_WAZ"}))
                w[ALLTRIM(l[0].jakoTekst())].push_back(l[1].jakoLiczba());
            PULAZBIOROW().zamknijWszystkie();
            return w;
        };
        const auto przed = stan();
        const int kroki = zabijWKroku(program, 0);
        ASSERT_GT(kroki, 3);
        const auto po = stan();
        for (const auto& [g, w] : po)
            ASSERT_NE(w, przed.at(g)) << g;
        std::vector<std::pair<int, int>> zabicia; // the run's step, the start's (0: not killed)
        for (int k = 1; k <= kroki; ++k)
            zabicia.emplace_back(k, k % 2);
        for (int i = 0; i < losowe; ++i)
            zabicia.emplace_back(1 + static_cast<int>(los() % kroki), static_cast<int>(los() % 3));
        for (const auto& [zabij, zabijStart] : zabicia) {
            SCOPED_TRACE("zabite w kroku " + std::to_string(zabij) + ", start w kroku " + std::to_string(zabijStart));
            przywrocStare();
            ASSERT_EQ(zabijWKroku(program, zabij), -1);
            if (zabijStart > 0) zabijWKroku(program, zabijStart, true);
            {
                testy::Zapisujacy r;
                dokonczPrzerwanePrzywracanieStanow();
                EXPECT_TRUE(r.niepowodzenia.empty()) << r.niepowodzenia[0];
            }
            PULAZBIOROW().zamknijWszystkie();
            EXPECT_FALSE(fs::exists(plikZnacznikaPrzywracaniaStanow()));
            for (const auto& [g, w] : stan())
                EXPECT_TRUE(w == przed.at(g) || w == po.at(g)) << g << " written in part";
            if (HasFailure()) return;
        }
    }
}

// A rebuild killed at each of its steps, then its tables moved between their files and the
// server (to the server, and the goods back to their files): the move takes the killed rebuild
// back first, in the rows as it wrote them, so that every goods is whole after the next start
// and no marker is left to be proved against rows moved under it.
TEST_F(PrzywracanieStanowSql, AKilledRebuildThenAMoveLeavesEveryGoodsWhole)
{
    struct Przypadek {
        const char* opis;
        std::vector<std::string> naSerwerzePrzed; // where the rebuild ran
        std::vector<std::string> przenies;        // to the server, or (naSerwerzePrzed) back to files
    };
    const Przypadek przypadki[] = {
        {"files, then every table to the server", {}, {"OBROTYD", "OBROTYT", "TOWAR"}},
        {"files, then the goods to the server", {}, {"TOWAR"}},
        {"the goods on the server, then back to their files", {"TOWAR"}, {"TOWAR"}},
    };
    zarejestrujPrzywracanieStanowMagazynowych();
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        const auto przygotuj = [&] {
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            fs::remove_all(korzen / "2024");
            fs::remove(korzen / "Sql.ini");
            fs::remove(korzen / kPlikKorzeniaSql);
            fs::remove(plikZnacznikaPrzywracaniaStanow());
            for (const char* t : {"OBROTYD", "OBROTYT", "TOWAR"})
                XDLCREATE(tabela(t).string(), t);
            firmaZNipem(korzen / "2024");
            testy::dopiszWiersze(tabela("TOWAR"), "TOWAR", {towar("A"), towar("B"), towar("C")});
            testy::dopiszWiersze(tabela("OBROTYT"), "OBROTYT",
                                 {linia("PZ ", 1, "A", 1, 10, 5), linia("PZ ", 2, "B", 1, 4, 2),
                                  linia("WZ ", 1, "A", 2, 2, 0, {{"CENA_WAZ", 99}}),
                                  linia("WZ ", 2, "B", 3, 1, 0, {{"CENA_WAZ", 99}}), linia("PZ ", 3, "A", 3, 10, 8),
                                  linia("WZ ", 3, "A", 4, 3, 0, {{"CENA_WAZ", 99}}), linia("PZ ", 4, "C", 1, 2, 3)});
            PULAZBIOROW().zamknijWszystkie();
            // A goods row and an issue whose numbers another program wrote blank.
            testy::wpiszTekstPola(tabela("TOWAR"), 1, "CENA_WAZ", "");
            testy::wpiszTekstPola(tabela("OBROTYT"), 3, "CENA_WAZ", "");
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
        };
        const auto stan = [&] {
            std::map<std::string, std::vector<double>> w;
            for (const auto& t : testy::odczytaj(tabela("TOWAR"), {"INDEX", "STAN", "CENA_WAZ"}))
                w[ALLTRIM(t[0].jakoTekst())] = {t[1].jakoLiczba(), t[2].jakoLiczba()};
            for (const auto& l : testy::odczytaj(tabela("OBROTYT"), {"INDEX", "CENA_WAZ"}))
                w[ALLTRIM(l[0].jakoTekst())].push_back(l[1].jakoLiczba());
            PULAZBIOROW().zamknijWszystkie();
            return w;
        };
        przygotuj();
        const auto przed = stan();
        int kroki = 0;
        std::map<std::string, std::vector<double>> po;
        {
            testy::TabeleNaSerwerzeTestowym serwer(c.naSerwerzePrzed);
            if (!c.naSerwerzePrzed.empty()) {
                testy::SkryptowanyRozmowca r;
                ASSERT_EQ(serwer.przenies(), "");
            }
            kroki = zabijWKroku(program, 0);
            po = stan();
        }
        ASSERT_GT(kroki, 3);
        for (const auto& [g, w] : po)
            ASSERT_NE(w, przed.at(g)) << g;
        for (int zabij = 1; zabij <= kroki; ++zabij) {
            SCOPED_TRACE("zabite w kroku " + std::to_string(zabij));
            przygotuj();
            testy::TabeleNaSerwerzeTestowym przedtem(c.naSerwerzePrzed);
            std::optional<testy::TabeleNaSerwerzeTestowym> potem;
            if (!c.naSerwerzePrzed.empty()) {
                testy::SkryptowanyRozmowca r;
                ASSERT_EQ(przedtem.przenies(), "");
            }
            ASSERT_EQ(zabijWKroku(program, zabij), -1);
            ASSERT_TRUE(fs::exists(plikZnacznikaPrzywracaniaStanow()));
            {
                testy::Zapisujacy r;
                if (c.naSerwerzePrzed.empty()) {
                    potem.emplace(c.przenies);
                    ASSERT_EQ(potem->przenies(), "");
                } else {
                    const Wartosc m = ZmiennePubliczne::pobierz("oSqlManager");
                    auto menedzer = std::dynamic_pointer_cast<SqlManager>(m.obiekt());
                    ASSERT_TRUE(menedzer);
                    ASSERT_TRUE(menedzer->updateDBF(true, c.przenies)) << menedzer->ostatniBlad;
                    for (const std::string& t : c.przenies)
                        std::erase_if(*menedzer->aTable, [&](const Wartosc& w) { return w.jakoTekst() == t; });
                    menedzer->save();
                }
                EXPECT_TRUE(r.niepowodzenia.empty()) << r.niepowodzenia[0];
                for (const std::string& t : r.powiadomienia)
                    EXPECT_EQ(t.find("od tego czasu"), std::string::npos) << t;
            }
            EXPECT_FALSE(fs::exists(plikZnacznikaPrzywracaniaStanow())) << "settled before the move";
            {
                testy::Zapisujacy r;
                EXPECT_FALSE(dokonczPrzerwanePrzywracanieStanow());
            }
            for (const auto& [g, w] : stan())
                EXPECT_TRUE(w == przed.at(g) || w == po.at(g)) << g << " written in part";
            if (HasFailure()) return;
        }
    }
}

// A header or a line dated outside its table's year, or a line without a date (NULL on the
// server): the line's goods are left and named, the others rebuilt.
TEST_F(PrzywracanieStanowSql, ALineWithoutADateInItsYearLeavesItsGoods)
{
    struct Przypadek {
        const char* zmiana;
        const char* wiersz;
    };
    const Przypadek przypadki[] = {
        {"UPDATE obrotyt SET data_dok = NULL WHERE numer = 3",
         "M1 A: Tabela OBROTYT roku 2024, rekord 3: pole DATA_DOK jest puste."},
        {"UPDATE obrotyt SET data_dok = '2023-12-31' WHERE numer = 3",
         "M1 A: Tabela OBROTYT roku 2024, rekord 3: pole DATA_DOK zawiera 31-12-2023, datę spoza roku tabeli 2024."},
        {"UPDATE obrotyt SET data_dok = '1900-01-01' WHERE numer = 3",
         "M1 A: Tabela OBROTYT roku 2024, rekord 3: pole DATA_DOK zawiera 01-01-1900, datę spoza roku tabeli 2024."},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.zmiana);
        PULAZBIOROW().zamknijWszystkie();
        fs::remove_all(korzen / "2024");
        for (const char* t : {"OBROTYD", "OBROTYT", "TOWAR"})
            XDLCREATE(tabela(t).string(), t);
        firmaZNipem(korzen / "2024");
        testy::dopiszWiersze(tabela("TOWAR"), "TOWAR", {towar("A", 7, 3), towar("B", 7, 1)});
        testy::dopiszWiersze(tabela("OBROTYT"), "OBROTYT",
                             {linia("PZ ", 1, "A", 1, 10, 10), linia("PZ ", 2, "A", 2, 10, 20),
                              linia("WZ ", 3, "A", 3, 5, 0, {{"CENA_WAZ", 8}}), linia("PZ ", 4, "B", 1, 10, 5)});
        PULAZBIOROW().zamknijWszystkie();
        testy::TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT", "TOWAR"});
        {
            testy::SkryptowanyRozmowca r;
            ASSERT_EQ(serwer.przenies(), "");
        }
        KontrolaUzytkownikow::ustawSprawdzenie([](const std::string&) { return true; });
        PolaczenieSql::biezace().wykonaj(c.zmiana);
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(kPytanie, true)
            .oczekujPowiadomienia(kKoniec +
                                  "\r\n\r\nNie przeliczono stanów towarów, których wiersz w tabelach zawiera wartości, "
                                  "jakich program nie zapisuje (stany i ceny pozostały bez zmian):\r\n" +
                                  c.wiersz);
        EXPECT_TRUE(PRZYWRACANIESTANOWMAGAZYNOWYCH());
        EXPECT_EQ(testy::odczytaj(tabela("TOWAR"), {"INDEX", "STAN", "CENA_WAZ"}),
                  (Towary{wynik("A", 7, 3), wynik("B", 10, 5)}));
        EXPECT_EQ(testy::odczytaj(tabela("OBROTYT"), {"CENA_WAZ"})[2][0], Wartosc(8));
    }
}

} // namespace testy_przywracanie_stanow_sql
