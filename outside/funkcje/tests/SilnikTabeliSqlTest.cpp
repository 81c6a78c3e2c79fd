// Work areas, record calls and queries on a table kept on a real PostgreSQL server.
#include "SilnikTabeliSql.h"
#include "BladWykonania.h"
#include "IndeksyTabel.h"
#include "Katalog.h"
#include "PolaczenieSql.h"
#include "PomocTabel.h"
#include "SerwerSqlTestowy.h"
#include "SilnikXql.h"
#include "SqlManager.h"
#include "TabelaDbf.h"
#include "TabeleSql.h"
#include "Tekst.h"
#include "UstawieniaDanych.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <thread>

namespace jx {
namespace {

namespace fs = std::filesystem;
using testy::SerwerSqlTestowy;

// The data root and the server table KASA kept on the server, with rows of 2023 and 2024, of
// the data root's company and of another one.
class TabelaNaSerwerze : public ::testing::Test {
protected:
    void SetUp() override
    {
        WYMAGA_SERWERA_SQL();
        przygotuj(true);
    }

    void przygotuj(bool odNowa)
    {
        SerwerSqlTestowy::opcjeSerwera();
        zarejestrujSqlManager(); // as the program's start-up does
        menedzer = std::make_shared<SqlManager>();
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer));
        ASSERT_EQ(menedzer->Connect(true), "");
        if (!odNowa) return;
        auto& p = PolaczenieSql::biezace();
        p.wykonaj("DROP TABLE IF EXISTS KASA");
        // The rows below are written as company 0's, this data root's number on the server.
        testy::nadajNumerFirmyTestowej(korzen.korzen.string(), 0);
        for (int rok : {2023, 2024}) {
            const fs::path plik = korzen.korzen / std::to_string(rok) / "KASA.DBF";
            fs::create_directories(plik.parent_path());
            TabelaDbf::utworz(plik, Katalog::tabela("KASA")->pola);
        }
        ASSERT_TRUE(menedzer->updateSQL(true, {"KASA"})) << menedzer->ostatniBlad;
        menedzer->save();
        const char* wiersze[][3] = {{"pierwszy", "2024", "0"},
                                    {"zeszłoroczny", "2023", "0"},
                                    {"cudzy", "2024", "7"},
                                    {"drugi", "2024", nullptr}};
        for (const auto& w : wiersze)
            p.wykonaj("INSERT INTO KASA (NAZWA_SKR, ROK, FIRMA_ID) VALUES ($1, $2, $3)",
                      {std::string(w[0]), std::string(w[1]), w[2] ? ParametrSql(w[2]) : std::nullopt});
    }

    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        ustawWyborSilnika(nullptr);
        PolaczenieSql::biezace().rozlacz();
        ZmiennePubliczne::usun("oSqlManager");
        ZmiennePubliczne::usun("Opcje");
    }

    std::vector<std::string> nazwy()
    {
        std::vector<std::string> w;
        for (auto& o = biezacyObszar(); !o.eof(); o.pomin())
            w.push_back(RTRIM(o.pole("NAZWA_SKR").jakoTekst()));
        return w;
    }

    // DOKUMENT kept on the server, without rows, with two columns widened there beyond their
    // fields: a numeric one to six decimals and a text one to 40 characters.
    void dokumentNaSerwerze()
    {
        auto& p = PolaczenieSql::biezace();
        p.wykonaj("DROP TABLE IF EXISTS DOKUMENT");
        TabelaDbf::utworz(korzen.korzen / "2024" / "DOKUMENT.DBF", Katalog::tabela("DOKUMENT")->pola);
        ASSERT_TRUE(menedzer->updateSQL(true, {"DOKUMENT"})) << menedzer->ostatniBlad;
        menedzer->save();
        p.wykonaj("ALTER TABLE dokument ALTER COLUMN zm_wumorz TYPE numeric(20, 6)");
        p.wykonaj("ALTER TABLE dokument ALTER COLUMN ksef_typ TYPE varchar(40)");
    }

    // A row of the year and company with one column given (NULL for nullptr), the others NULL.
    void wstawDokument(const std::string& kolumna, const char* wartosc)
    {
        PolaczenieSql::biezace().wykonaj("INSERT INTO dokument (rok, firma_id, " + identyfikatorSql(kolumna) +
                                             ") VALUES (2024, 0, $1)",
                                         {wartosc ? ParametrSql(wartosc) : std::nullopt});
    }

    testy::TymczasowyKorzen korzen{2024};
    std::shared_ptr<SqlManager> menedzer;
};

// A table kept on the server is read there only from a folder named by a year, whose rows the
// server keeps under that year; its file in any other folder (a year being built, a month's copy)
// is that file, and a write to it reaches no row of the server.
TEST_F(TabelaNaSerwerze, AFileOutsideAYearsFolderIsTheFileItself)
{
    const auto serwer = [] { return PolaczenieSql::biezace().wykonaj("SELECT count(*) FROM kasa").tekst(0, 0); };
    const std::string przed = serwer();
    for (const char* folder : {"2024.nowy", "2024/ST-01", "Kopia", "2100"}) {
        SCOPED_TRACE(folder);
        const fs::path plik = korzen.korzen / folder / "KASA.DBF";
        fs::create_directories(plik.parent_path());
        TabelaDbf::utworz(plik, Katalog::tabela("KASA")->pola);
        ASSERT_NE(OTWORZZBIOR((korzen.korzen / folder / "KASA").string(), {}, false), -1);
        EXPECT_NE(biezacyObszar().tabela().plikDbf(), nullptr) << "the file, not the server";
        EXPECT_TRUE(nazwy().empty());
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("NAZWA_SKR", Wartosc("w pliku"));
        RECUNLOCK();
        ZAMKNIJZBIOR();
        EXPECT_EQ(serwer(), przed);
        ASSERT_NE(OTWORZZBIOR((korzen.korzen / folder / "KASA").string(), {}, false), -1);
        biezacyObszar().naPoczatek();
        EXPECT_EQ(nazwy(), std::vector<std::string>{"w pliku"});
        ZAMKNIJZBIOR();
    }
    // The year's own folder is still the server's.
    ASSERT_NE(OTWORZZBIOR((korzen.korzen / "2024" / "KASA").string(), {}, false), -1);
    EXPECT_EQ(biezacyObszar().tabela().plikDbf(), nullptr);
    EXPECT_EQ(nazwy(), (std::vector<std::string>{"drugi", "pierwszy"}));
}

TEST_F(TabelaNaSerwerze, ReadsTheYearsAndCompanysRowsAndStampsWrites)
{
    ASSERT_TRUE(XDLISSQLTABLE("KASA"));
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    EXPECT_EQ(nazwy(), (std::vector<std::string>{"drugi", "pierwszy"}))
        << "NULL FIRMA_ID reads as 0; the walk is in the first tag's order";

    ASSERT_TRUE(RECAPPEND());
    biezacyObszar().ustawPole("NAZWA_SKR", Wartosc("dopisany"));
    biezacyObszar().ustawPole("ROK", Wartosc(1999));
    RECUNLOCK();
    auto& p = PolaczenieSql::biezace();
    const WynikSql w = p.wykonaj("SELECT ROK, FIRMA_ID FROM KASA WHERE NAZWA_SKR = $1", {std::string("dopisany")});
    ASSERT_EQ(w.wiersze(), 1);
    EXPECT_EQ(std::stoi(w.tekst(0, 0)), 2024) << "a per-year table's row carries its year";
    EXPECT_EQ(std::stoi(w.tekst(0, 1)), 0);

    biezacyObszar().naPoczatek();
    ASSERT_EQ(RTRIM(biezacyObszar().pole("NAZWA_SKR").jakoTekst()), "dopisany") << "first in the tag's order";
    ASSERT_TRUE(RECLOCK());
    biezacyObszar().ustawPole("NUMER_DOK", Wartosc("KP 1"));
    RECUNLOCK();
    EXPECT_EQ(p.wykonaj("SELECT NUMER_DOK FROM KASA WHERE NAZWA_SKR = 'dopisany'").tekst(0, 0), "KP 1");

    biezacyObszar().naPoczatek();
    biezacyObszar().pomin();
    ASSERT_TRUE(USUNREKORD());
    EXPECT_EQ(p.wykonaj("SELECT count(*) FROM KASA WHERE NAZWA_SKR = 'drugi'").tekst(0, 0), "0");
    ZAMKNIJZBIOR();

    // Queries see the same rows.
    ASSERT_TRUE(XQL("SELECT * FROM KASA WHERE NUMER_DOK = {1}", std::vector<Wartosc>{Wartosc("KP 1")}));
    EXPECT_EQ(RTRIM(biezacyObszar().pole("NAZWA_SKR").jakoTekst()), "dopisany");
    XQLCLOSE();
    EXPECT_FALSE(XQLEXISTS("SELECT * FROM KASA WHERE NAZWA_SKR = {1}", std::vector<Wartosc>{Wartosc("cudzy")}));

    // The other year's file name opens that year's rows.
    ASSERT_NE(OTWORZZBIOR((korzen.korzen / "2023" / "KASA").string(), {}, false), -1);
    EXPECT_EQ(nazwy(), std::vector<std::string>{"zeszłoroczny"});
}

// Reading a table from the server needs no room on the disk: with a temporary folder that can
// hold nothing (a full disk, a folder gone), a table with memo fields opens, its memo texts read
// whole and a new one is written, as does a table without them.
TEST_F(TabelaNaSerwerze, ATableWithMemosIsReadWhateverTheTemporaryFolder)
{
    auto& p = PolaczenieSql::biezace();
    p.wykonaj("DROP TABLE IF EXISTS WSPOLNIK");
    TabelaDbf::utworz(korzen.korzen / "2024" / "WSPOLNIK.DBF", Katalog::tabela("WSPOLNIK")->pola);
    ASSERT_TRUE(menedzer->updateSQL(true, {"WSPOLNIK"})) << menedzer->ostatniBlad;
    menedzer->save();
    const std::string dlugi = "składki " + std::string(3000, 'z') + " koniec";
    p.wykonaj("INSERT INTO WSPOLNIK (NAZWISKO, ZUS_WSP, ROK, FIRMA_ID) VALUES ('Nowak', $1, 2024, 0)", {dlugi});
    const fs::path plik = korzen.korzen / "zwykly-plik";
    {
        std::ofstream(plik) << "x";
    }
    struct Przypadek {
        const char* opis;
        fs::path tmp;
    };
    const Przypadek przypadki[] = {{"a file in place of the folder", plik}, {"a folder gone", korzen.korzen / "brak"}};
    struct Tmp {
        const char* byl = std::getenv("TMPDIR");
        std::string bylTmp = byl ? byl : "";
        ~Tmp() { bylTmp.empty() ? ::unsetenv("TMPDIR") : ::setenv("TMPDIR", bylTmp.c_str(), 1); }
    } tmp;
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        ::setenv("TMPDIR", c.tmp.c_str(), 1);
        std::string blad;
        try {
            ASSERT_NE(OTWORZZBIOR("WSPOLNIK", {}, false), -1);
            biezacyObszar().naPoczatek();
            EXPECT_EQ(RTRIM(biezacyObszar().pole("NAZWISKO").jakoTekst()), "Nowak");
            EXPECT_EQ(biezacyObszar().pole("ZUS_WSP").jakoTekst(), dlugi);
            ASSERT_TRUE(RECLOCK());
            biezacyObszar().ustawPole("OKR_ZWOL", Wartosc(std::string(c.opis)));
            RECUNLOCK();
            ZAMKNIJZBIOR();
            EXPECT_EQ(p.wykonaj("SELECT OKR_ZWOL FROM WSPOLNIK WHERE NAZWISKO = 'Nowak'").tekst(0, 0), c.opis);
            ASSERT_TRUE(XQL("SELECT * FROM WSPOLNIK WHERE NAZWISKO = {1}", std::vector<Wartosc>{Wartosc("Nowak")}));
            EXPECT_EQ(biezacyObszar().pole("ZUS_WSP").jakoTekst(), dlugi);
            XQLCLOSE();
            ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
            EXPECT_EQ(nazwy(), (std::vector<std::string>{"drugi", "pierwszy"}));
            ZAMKNIJZBIOR();
        } catch (const std::exception& e) {
            blad = e.what();
        }
        EXPECT_EQ(blad, "");
        PULAZBIOROW().zamknijWszystkie();
    }
}

TEST_F(TabelaNaSerwerze, RowLockedInOneAreaIsRefusedToAnotherArea)
{
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    const int a = SELECT();
    ASSERT_TRUE(RECLOCK());
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    EXPECT_FALSE(RECLOCK()) << "the same row in another area";
    biezacyObszar().pomin();
    EXPECT_TRUE(RECLOCK()) << "another row";
    RECUNLOCK();
    DBSELECTAREA(a);
    RECUNLOCK();
}

// A refused action gives back the server's locks it took (the lock taken before it stays), and
// what it wrote into the row goes unwritten.
TEST_F(TabelaNaSerwerze, ARefusedActionGivesBackTheRowLocksItTookOnTheServer)
{
    const auto zamki = [] {
        return PolaczenieSql::biezace()
            .wykonaj("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid()")
            .tekst(0, 0);
    };
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    ObszarRoboczy& o = biezacyObszar();
    const std::string przed = zamki();
    ASSERT_TRUE(RECLOCK()); // before any action
    const std::uint32_t pierwszy = o.numerRekordu();
    const std::string poPierwszym = zamki();
    const std::uint64_t poprzednia = TabelaDbf::zacznijCzynnosc();
    o.pomin();
    const std::uint32_t drugi = o.numerRekordu();
    const std::string numer = o.pole("NUMER_DOK").jakoTekst();
    ASSERT_TRUE(RECLOCK());
    o.ustawPole("NUMER_DOK", Wartosc("zmieniony"));
    EXPECT_NE(zamki(), poPierwszym);
    TabelaDbf::zakonczCzynnosc(poprzednia, true);
    EXPECT_EQ(zamki(), poPierwszym);
    EXPECT_FALSE(o.maBlokadeRekordu());
    o.idzDo(pierwszy); // moving off stores nothing of the refused write
    EXPECT_TRUE(o.maBlokadeRekordu()) << "the lock taken before the action stays";
    o.idzDo(drugi);
    EXPECT_EQ(o.pole("NUMER_DOK").jakoTekst(), numer);
    o.idzDo(pierwszy);
    RECUNLOCK();
    EXPECT_EQ(zamki(), przed);
}

// The rows a native query chose are an area of their own on the server's table: a row it locked
// in a refused action is given back with the action's other locks, one locked before stays.
TEST_F(TabelaNaSerwerze, ARefusedActionGivesBackTheLocksOfANativeQuerysRows)
{
    const auto zamki = [] {
        return PolaczenieSql::biezace()
            .wykonaj("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid()")
            .tekst(0, 0);
    };
    const std::string przed = zamki();
    ASSERT_TRUE(XQL("#SELECT * FROM KASA WHERE ROK = 2024 ORDER BY NAZWA_SKR", Argumenty()));
    ObszarRoboczy& o = biezacyObszar();
    ASSERT_TRUE(RECLOCK()); // before any action
    const std::uint32_t pierwszy = o.numerRekordu();
    const std::string poPierwszym = zamki();
    const std::uint64_t poprzednia = TabelaDbf::zacznijCzynnosc();
    o.pomin();
    ASSERT_FALSE(o.eof());
    const std::string nazwa = o.pole("NAZWA_SKR").jakoTekst();
    ASSERT_TRUE(RECLOCK());
    o.ustawPole("NAZWA_SKR", Wartosc("zmieniony"));
    EXPECT_NE(zamki(), poPierwszym);
    TabelaDbf::zakonczCzynnosc(poprzednia, true);
    EXPECT_EQ(zamki(), poPierwszym) << "the refused action's lock of the query's row went";
    EXPECT_FALSE(o.maBlokadeRekordu());
    const std::uint32_t drugi = o.numerRekordu();
    o.idzDo(pierwszy); // moving off stores nothing of the refused write
    EXPECT_TRUE(o.maBlokadeRekordu()) << "the lock taken before the action stays";
    o.idzDo(drugi);
    EXPECT_EQ(o.pole("NAZWA_SKR").jakoTekst(), nazwa);
    o.idzDo(pierwszy);
    RECUNLOCK();
    XQLCLOSE();
    EXPECT_EQ(zamki(), przed);
}

// A field of many records in one batch: the free ones written under their locks and let go,
// one held by another area given back untouched, one deleted meanwhile passed over; texts with
// quotes and backslashes arrive as they are.
TEST_F(TabelaNaSerwerze, AFieldOfManyRecordsIsWrittenInOneBatchUnderTheirLocks)
{
    auto& p = PolaczenieSql::biezace();
    p.wykonaj("INSERT INTO KASA (NAZWA_SKR, ROK, FIRMA_ID) VALUES ('trzeci', 2024, 0), ('czwarty', 2024, 0)");
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    const int a = SELECT();
    // the year's records by name: 1 pierwszy, 4 drugi, 5 trzeci, 6 czwarty
    std::map<std::string, std::uint32_t> rekord;
    for (auto& o = biezacyObszar(); !o.eof(); o.pomin())
        rekord[RTRIM(o.pole("NAZWA_SKR").jakoTekst())] = o.numerRekordu();
    ASSERT_EQ(rekord.size(), 4u);
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    biezacyObszar().idzDo(rekord["drugi"]);
    ASSERT_TRUE(RECLOCK()); // another area holds it
    p.wykonaj("DELETE FROM KASA WHERE NAZWA_SKR = 'czwarty'");
    DBSELECTAREA(a);
    biezacyObszar().idzDo(rekord["pierwszy"]);
    const std::vector<std::uint32_t> zajete =
        biezacyObszar().zapiszPoleRekordow("NUMER_DOK", {{rekord["pierwszy"], Wartosc("KP \"1\"")},
                                                         {rekord["drugi"], Wartosc("KP 2")},
                                                         {rekord["trzeci"], Wartosc("KP\\3")},
                                                         {rekord["czwarty"], Wartosc("KP 4")}});
    EXPECT_EQ(zajete, std::vector<std::uint32_t>{rekord["drugi"]});
    EXPECT_EQ(biezacyObszar().numerRekordu(), rekord["pierwszy"]);
    EXPECT_EQ(RTRIM(biezacyObszar().pole("NUMER_DOK").jakoTekst()), "KP \"1\"") << "the area reads what it wrote";
    const auto numer = [&](const char* nazwa) {
        const WynikSql w = p.wykonaj("SELECT NUMER_DOK FROM KASA WHERE NAZWA_SKR = $1", {std::string(nazwa)});
        return w.wiersze() ? RTRIM(w.tekst(0, 0)) : std::string("(brak)");
    };
    EXPECT_EQ(numer("pierwszy"), "KP \"1\"");
    EXPECT_EQ(numer("drugi"), "");
    EXPECT_EQ(numer("trzeci"), "KP\\3");
    EXPECT_EQ(numer("czwarty"), "(brak)");
    EXPECT_EQ(numer("cudzy"), "") << "another company's row is never touched";
    // every lock the batch took is let go: another area takes them
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    for (const char* nazwa : {"pierwszy", "trzeci"}) {
        biezacyObszar().idzDo(rekord[nazwa]);
        EXPECT_TRUE(RECLOCK()) << nazwa;
        RECUNLOCK();
    }
    PULAZBIOROW().zamknijWszystkie();
    EXPECT_EQ(
        p.wykonaj("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid()").tekst(0, 0),
        "0")
        << "no lock of the session is left behind";
}

// A walk that names its columns reads pages of those only; every other read of a record so
// read (another field, its bytes, a change) reads it whole first, so each gives what a walk of
// whole records gives, and a write keeps the columns the walk did not read.
TEST_F(TabelaNaSerwerze, AWalkOfNamedColumnsReadsEveryOtherFieldWhole)
{
    auto& p = PolaczenieSql::biezace();
    p.wykonaj("INSERT INTO KASA (NAZWA_SKR, NUMER_DOK, ROK, FIRMA_ID) VALUES ('trzeci', '', 2024, 0)");
    p.wykonaj("UPDATE KASA SET NUMER_DOK = 'KP ' || NAZWA_SKR, DATA_DOK = DATE '2024-03-01'");
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    auto& o = biezacyObszar();
    ustawPorzadekObszaru(o, 0); // record order: the walk reads in pages
    std::vector<std::vector<char>> cale;
    std::vector<std::string> numery;
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        cale.emplace_back(o.rekord().begin(), o.rekord().end());
        numery.push_back(RTRIM(o.pole("NUMER_DOK").jakoTekst()));
    }
    ASSERT_EQ(numery, (std::vector<std::string>{"KP pierwszy", "KP drugi", "KP trzeci"}))
        << "the year's and company's rows, another company's between them passed over";

    const int nazwa = o.pozycjaPola("NAZWA_SKR"), numer = o.pozycjaPola("NUMER_DOK");
    // each way of reading another field of a record read in part, one a row
    enum class Odczyt { Pole, Bajty, Zmiana };
    const Odczyt odczyty[] = {Odczyt::Pole, Odczyt::Bajty, Odczyt::Zmiana};
    o.ustawKolumnyPrzejscia({nazwa});
    ASSERT_TRUE(o.zablokujPlik(false));
    std::size_t i = 0;
    for (o.naPoczatek(); !o.eof(); o.pomin(), ++i) {
        ASSERT_LT(i, cale.size());
        SCOPED_TRACE(i);
        std::vector<char> caly(cale[i].size());
        o.tabela().czytajRekord(o.numerRekordu(), caly.data());
        EXPECT_EQ(o.pole(nazwa).jakoTekst(), o.tabela().wartosc(caly.data(), nazwa).jakoTekst())
            << "a named column as read whole";
        switch (odczyty[i]) {
        case Odczyt::Pole:
            EXPECT_EQ(RTRIM(o.pole(numer).jakoTekst()), numery[i]);
            EXPECT_EQ(o.pole("DATA_DOK").jakoTekst(), Wartosc(Data(2024, 3, 1)).jakoTekst());
            break;
        case Odczyt::Bajty:
            EXPECT_EQ(std::vector<char>(o.rekord().begin(), o.rekord().end()), cale[i]);
            break;
        case Odczyt::Zmiana:
            o.ustawPole(nazwa, Wartosc("zmieniony")); // under the table's lock: no record read again
            break;
        }
    }
    EXPECT_EQ(i, cale.size());
    o.odblokujPlik();
    const WynikSql w =
        p.wykonaj("SELECT NUMER_DOK, DATA_DOK FROM KASA WHERE NAZWA_SKR = $1", {std::string("zmieniony")});
    ASSERT_EQ(w.wiersze(), 1);
    EXPECT_EQ(w.tekst(0, 0), "KP trzeci") << "a change of a record read in part keeps its other columns";
    EXPECT_EQ(w.tekst(0, 1), "2024-03-01");
}

// Every kind of server value read into records, whole rows and a walk of named columns alike,
// gets the bytes its field gets through the value: numbers of every sign and width, decimals
// and long texts of columns widened on the server, Polish letters, dates, NULLs of every type
// (a number's NULL the blank field a table file holds for no number).
TEST_F(TabelaNaSerwerze, ServerValuesGetTheBytesOfTheirValuesInWholeRowsAndInAWalkOfColumns)
{
    dokumentNaSerwerze();
    struct Przypadek {
        const char* kolumna;
        const char* wartosc; // nullptr: NULL
        const char* bajty;   // the field's bytes; nullptr: only as through the value
    };
    const Przypadek przypadki[] = {
        {"WARTOSC", "-0.50", "         -0.50"},
        {"WARTOSC", "0", "          0.00"},
        {"WARTOSC", "-0.001", "          0.00"},
        {"WARTOSC", "99999999999.99", "99999999999.99"},
        {"WARTOSC", "-9999999999.99", "-9999999999.99"},
        {"UMORZENIE", "1234.5", "       1234.50"},
        {"ZM_WAMORT", nullptr, "              "}, // no number: a blank field, as in a file
        {"ZM_WUMORZ", "12.345", "         12.35"},
        {"ZM_WUMORZ", "-2.675", "         -2.68"},
        {"ZM_WUMORZ", "-0.004", "          0.00"},
        {"ZM_WUMORZ", "1234567890.123456", " 1234567890.12"}, // 16 digits
        {"DATA_DOK", "2024-02-29", "20240229"},
        {"DATA_DOK", "0001-01-01", "00010101"},
        {"DATA_DOK", "0044-03-15 BC", "        "},
        {"DATA_DOK", nullptr, "        "},
        {"ROZLICZ", "true", "T"},
        {"ROZLICZ", "false", "F"},
        {"ROZLICZ", nullptr, "F"},
        {"NR_INWEN", "", "                    "},
        {"NR_INWEN", nullptr, "                    "},
        {"NR_INWEN", "INW/2024/0001", "INW/2024/0001       "},
        {"NR_INWEN", "Łódź żółć", nullptr},
        {"NUMER_DOK", "tab\tcudzysłów\"ukośnik\\", nullptr},
        {"NUMER_DOK", "tab\tquote\"back\\slash", "tab\tquote\"back\\slash          "},
        {"KSEF_TYP", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJ"}, // longer than the field
        {"KSEF_TYP", "gęślą jaźń zażółć", nullptr},
        {"KSEF_REF", "ZZ", "ZZ                                  "},
    };
    for (const auto& c : przypadki)
        wstawDokument(c.kolumna, c.wartosc);

    // Through the values: the server's rows into a table of the same fields.
    const OpisTabeli& opis = *Katalog::tabela("DOKUMENT");
    fs::create_directories(korzen.korzen / "wzor");
    TabelaDbf::utworz(korzen.korzen / "wzor" / "DOKUMENT.DBF", opis.pola);
    auto wzor = TabelaDbf::otworz(korzen.korzen / "wzor" / "DOKUMENT.DBF", TrybOtwarcia::Wylaczny);
    std::string kolumny;
    for (const PoleTabeli& p : opis.pola)
        kolumny += (kolumny.empty() ? "" : ", ") + identyfikatorSql(p.nazwa);
    const WynikSql w = PolaczenieSql::biezace().wykonaj("SELECT " + kolumny + " FROM dokument ORDER BY jx_recno");
    ASSERT_EQ(w.wiersze(), static_cast<int>(std::size(przypadki)));
    std::vector<std::vector<char>> oczekiwane;
    for (int r = 0; r < w.wiersze(); ++r) {
        oczekiwane.push_back(wzor->pustyRekord());
        for (std::size_t k = 0; k < opis.pola.size(); ++k) {
            const PoleTabeli& p = wzor->pola()[k];
            if (w.pusta(r, static_cast<int>(k)) && (p.typ == 'N' || p.typ == 'F'))
                std::memset(oczekiwane.back().data() + p.przesuniecie, ' ', static_cast<std::size_t>(p.dlugosc));
            else
                wzor->ustawWartosc(oczekiwane.back().data(), static_cast<int>(k),
                                   wartoscSql(opis.pola[k], w, r, static_cast<int>(k)));
        }
    }

    ASSERT_NE(OTWORZZBIOR("DOKUMENT", {}, false), -1);
    auto& o = biezacyObszar();
    SilnikTabeli& silnik = o.tabela();
    const std::uint32_t n = silnik.liczbaRekordow();
    ASSERT_EQ(n, std::size(przypadki));
    const std::size_t dl = silnik.dlugoscRekordu();
    std::vector<int> wszystkie(opis.pola.size());
    std::iota(wszystkie.begin(), wszystkie.end(), 0);
    std::vector<char> kolumnami(n * dl), caly(dl);
    ASSERT_EQ(silnik.czytajKolumnyRekordow(1, n, wszystkie, kolumnami.data()), n);
    const auto pole = [&](const char* rekord, int k) {
        const PoleTabeli& p = silnik.pola()[static_cast<std::size_t>(k)];
        return std::string(rekord + p.przesuniecie, static_cast<std::size_t>(p.dlugosc));
    };
    for (std::uint32_t i = 0; i < n; ++i) {
        const Przypadek& c = przypadki[i];
        SCOPED_TRACE(std::string(c.kolumna) + " " + (c.wartosc ? c.wartosc : "NULL"));
        silnik.czytajRekord(i + 1, caly.data());
        for (int k = 0; k < static_cast<int>(wszystkie.size()); ++k) {
            SCOPED_TRACE(silnik.pola()[static_cast<std::size_t>(k)].nazwa);
            EXPECT_EQ(pole(caly.data(), k), pole(oczekiwane[i].data(), k)) << "a whole row";
            EXPECT_EQ(pole(kolumnami.data() + i * dl, k), pole(oczekiwane[i].data(), k)) << "a walk of columns";
        }
        if (c.bajty) {
            EXPECT_EQ(pole(caly.data(), silnik.pozycjaPola(c.kolumna)), c.bajty);
        }
    }

    // An area's walk naming its columns sees the values as read whole.
    o.ustawKolumnyPrzejscia(wszystkie);
    std::uint32_t i = 0;
    for (o.naPoczatek(); !o.eof(); o.pomin(), ++i)
        for (int k = 0; k < static_cast<int>(wszystkie.size()); ++k) {
            const Wartosc a = o.pole(k), b = wzor->wartosc(oczekiwane[i].data(), k);
            EXPECT_TRUE(a == b) << i << " " << opis.pola[static_cast<std::size_t>(k)].nazwa << ": " << a.opis()
                                << " against " << b.opis();
        }
    EXPECT_EQ(i, n);
}

// A server value its field cannot take is refused with the field's message, in a whole row and
// in a walk of columns alike.
TEST_F(TabelaNaSerwerze, AServerValueItsFieldCannotTakeIsRefusedWithTheFieldsMessage)
{
    dokumentNaSerwerze();
    struct Przypadek {
        const char* kolumna;
        const char* wartosc;
        const char* komunikat;
    };
    const Przypadek przypadki[] = {
        {"WARTOSC", "123456789012.5", "nie mieści się w polu"},
        {"ZM_WUMORZ", "-12345678901.125", "nie mieści się w polu"},
        {"NR_INWEN", "cena 5 €", "Znak „€” nie może być zapisany w polu NR_INWEN"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.wartosc);
        PolaczenieSql::biezace().wykonaj("DELETE FROM dokument");
        wstawDokument(c.kolumna, c.wartosc);
        const auto silnik = SilnikTabeliSql::dla(korzen.korzen / "2024" / "DOKUMENT.DBF", TrybOtwarcia::Wspolny);
        ASSERT_TRUE(silnik);
        ASSERT_EQ(silnik->liczbaRekordow(), 1u);
        std::vector<char> r(silnik->dlugoscRekordu());
        const auto komunikat = [&](const std::function<void()>& f) {
            try {
                f();
            } catch (const BladWykonania& e) {
                return std::string(e.what());
            }
            return std::string("(przyjęta)");
        };
        const std::string calego = komunikat([&] { silnik->czytajRekord(1, r.data()); });
        EXPECT_NE(calego.find(c.komunikat), std::string::npos) << calego;
        const std::string kolumny =
            komunikat([&] { silnik->czytajKolumnyRekordow(1, 1, {silnik->pozycjaPola(c.kolumna)}, r.data()); });
        EXPECT_NE(kolumny.find(c.komunikat), std::string::npos) << kolumny;
    }
}

// A value its server column cannot take names the server's table, never the scratch file whose
// layout the engine borrows: the user has no "KASA.DBF" while the table lives on the server.
TEST_F(TabelaNaSerwerze, ARefusedValueNamesTheServersTable)
{
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    const struct Przypadek {
        const char* kolumna;
        Wartosc wartosc;
        const char* powod;
    } przypadki[] = {{"ROK", Wartosc(123456), "nie mieści się w polu"},
                     {"NAZWA_SKR", Wartosc("cena 5 €"), "nie może być zapisany w polu NAZWA_SKR"},
                     {"DATA_DOK", Wartosc("tekst"), "DATA_DOK"}};
    for (bool dopisany : {false, true}) {
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE(std::string(p.kolumna) + (dopisany ? " w dopisanym" : " w istniejącym"));
            auto& o = biezacyObszar();
            if (dopisany) {
                ASSERT_TRUE(RECAPPEND());
            } else {
                o.naPoczatek();
                ASSERT_TRUE(o.zablokujRekord());
            }
            std::string tekst;
            try {
                o.ustawPole(p.kolumna, p.wartosc);
            } catch (const BladWykonania& e) {
                tekst = e.what();
            }
            RECUNLOCK();
            EXPECT_NE(tekst.find(p.powod), std::string::npos) << tekst;
            EXPECT_NE(tekst.find("tabeli KASA"), std::string::npos) << tekst;
            EXPECT_EQ(tekst.find(".DBF"), std::string::npos) << tekst;
        }
    }
}

// RECAPPEND whose first value is refused (a year of six digits in a four-place column): the row
// is deleted again on the server, and the area's lock released.
TEST_F(TabelaNaSerwerze, AppendedRowWhoseFirstValueIsRefusedIsDeletedAgain)
{
    auto& p = PolaczenieSql::biezace();
    const std::string przed = p.wykonaj("SELECT count(*) FROM KASA").tekst(0, 0);
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    ASSERT_TRUE(RECAPPEND());
    EXPECT_THROW(biezacyObszar().ustawPole("ROK", Wartosc(123456)), BladWykonania);
    EXPECT_TRUE(biezacyObszar().eof());
    EXPECT_EQ(p.wykonaj("SELECT count(*) FROM KASA").tekst(0, 0), przed);
    ASSERT_TRUE(RECAPPEND());
    biezacyObszar().ustawPole("NAZWA_SKR", Wartosc("po"));
    RECUNLOCK();
    biezacyObszar().naPoczatek();
    EXPECT_EQ(nazwy(), (std::vector<std::string>{"drugi", "pierwszy", "po"}));
}

// A row appended with its values on the server: one value refused (a year wider than its column,
// a character outside the table's code page) appends nothing; a fitting row is one INSERT with
// its fields: the server holds it whole before the area lets it go.
TEST_F(TabelaNaSerwerze, ARowAppendedWithItsValuesIsOneStatementOrNothing)
{
    auto& p = PolaczenieSql::biezace();
    const std::string przed = p.wykonaj("SELECT count(*) FROM KASA").tekst(0, 0);
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    ObszarRoboczy& o = biezacyObszar();
    for (const ObszarRoboczy::WartosciWiersza& w :
         {ObszarRoboczy::WartosciWiersza{{"NAZWA_SKR", Wartosc("nowy")}, {"ROK", Wartosc(123456)}},
          ObszarRoboczy::WartosciWiersza{{"NAZWA_SKR", Wartosc("cena 5 €")}}}) {
        EXPECT_TRUE(o.sprawdzWartosci(w).has_value());
        EXPECT_THROW(o.dopiszZWartosciami(w), BladWykonania);
        EXPECT_EQ(p.wykonaj("SELECT count(*) FROM KASA").tekst(0, 0), przed);
    }
    o.dopiszZWartosciami({{"NAZWA_SKR", Wartosc("nowy")}});
    EXPECT_EQ(p.wykonaj("SELECT count(*) FROM KASA WHERE nazwa_skr = 'nowy' AND rok = 2024").tekst(0, 0), "1");
    RECUNLOCK();
    o.naPoczatek();
    EXPECT_EQ(nazwy(), (std::vector<std::string>{"drugi", "nowy", "pierwszy"}));
}

// A writer program: with JX_PISARZ set (run by the test below), adds 1 to the counter in the
// first row's NUMER_DOK that many times, each under the row's lock.
TEST(PisarzSql, Pisz)
{
    const char* ile = std::getenv("JX_PISARZ");
    if (!ile) GTEST_SKIP() << "only run as a writer by ConcurrentWritersUnderRowLocksLoseNothing";
    ZmiennePubliczne::ustaw("KatalogKorzenia", std::string(std::getenv("JX_KORZEN")) + "/");
    ZmiennePubliczne::ustaw("KatalogDanych", std::string(std::getenv("JX_KORZEN")) + "/2024/");
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    SerwerSqlTestowy::opcjeSerwera();
    zarejestrujSqlManager();
    ZmiennePubliczne::ustaw("oSqlManager", SQLMANAGER());
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    for (int i = 0; i < std::atoi(ile); ++i) {
        biezacyObszar().naPoczatek();
        FORCERECLOCK();
        const int n = std::atoi(biezacyObszar().pole("NUMER_DOK").jakoTekst().c_str());
        biezacyObszar().ustawPole("NUMER_DOK", Wartosc(std::to_string(n + 1)));
        RECUNLOCK();
    }
    PULAZBIOROW().zamknijWszystkie();
}

TEST_F(TabelaNaSerwerze, ConcurrentWritersUnderRowLocksLoseNothing)
{
    constexpr int kIle = 40;
    std::vector<pid_t> dzieci;
    for (int i = 0; i < 2; ++i) {
        const pid_t pid = ::fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            ::setenv("JX_PISARZ", std::to_string(kIle).c_str(), 1);
            ::setenv("JX_KORZEN", korzen.korzen.c_str(), 1);
            ::execl("/proc/self/exe", "pisarz", "--gtest_filter=PisarzSql.Pisz", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        dzieci.push_back(pid);
    }
    for (pid_t pid : dzieci) {
        int stan = 0;
        ASSERT_EQ(::waitpid(pid, &stan, 0), pid);
        EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
    }
    // The first row in the tag's order (the writers change its NUMER_DOK, part of the key, but
    // it stays first).
    const WynikSql w = PolaczenieSql::biezace().wykonaj("SELECT NUMER_DOK FROM KASA WHERE NAZWA_SKR = 'drugi'");
    EXPECT_EQ(RTRIM(w.tekst(0, 0)), std::to_string(2 * kIle));
}

// The scratch copies kept in memory outlive a program killed before it cleared them, until the
// next program makes its own: then a folder whose program has ended goes; one whose program still
// holds it (this one too), and one still being made (its lock file not yet named), stay.
TEST_F(TabelaNaSerwerze, AScratchFolderLeftByAnEndedProgramGoesWhenTheNextOneMakesItsOwn)
{
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1); // this program's own folder, which must stay
    ZAMKNIJZBIOR();
    const fs::path pamiec = "/dev/shm";
    std::error_code e;
    if (!fs::is_directory(pamiec, e) || ::access(pamiec.c_str(), W_OK) != 0)
        GTEST_SKIP() << "no memory file system to write in";
    const auto nowy = [&](const char* zamek) {
        std::string wzor = (pamiec / "jx-sql-XXXXXX").string();
        EXPECT_NE(::mkdtemp(wzor.data()), nullptr);
        std::ofstream(fs::path(wzor) / "1") << "memo";
        std::ofstream(fs::path(wzor) / zamek) << "";
        return fs::path(wzor);
    };
    // This program's own folder: the one whose lock file it holds open.
    fs::path wlasny;
    for (const auto& f : fs::directory_iterator("/proc/self/fd", e)) {
        const fs::path cel = fs::read_symlink(f.path(), e);
        if (cel.filename() == "blokada" && cel.parent_path().parent_path() == pamiec) wlasny = cel.parent_path();
    }
    ASSERT_FALSE(wlasny.empty());
    const fs::path porzucony = nowy("blokada"), tworzony = nowy(".blokada"), zajety = nowy("blokada");
    const int fd = ::open((zajety / "blokada").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const pid_t pid = ::fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        ::setenv("JX_PISARZ", "0", 1);
        ::setenv("JX_KORZEN", korzen.korzen.c_str(), 1);
        ::execl("/proc/self/exe", "pisarz", "--gtest_filter=PisarzSql.Pisz", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int stan = 0;
    ASSERT_EQ(::waitpid(pid, &stan, 0), pid);
    EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
    ::close(fd);
    EXPECT_FALSE(fs::exists(porzucony)) << "the ended program's folder stays";
    EXPECT_TRUE(fs::exists(tworzony / "1")) << "a folder being made is taken";
    EXPECT_TRUE(fs::exists(zajety / "1")) << "a living program's folder is taken";
    EXPECT_TRUE(fs::exists(wlasny / "blokada")) << "this program's folder is taken";
    fs::remove_all(tworzony, e);
    fs::remove_all(zajety, e);
}

// Another program's session changing KASA while a test's area walks it (run by the test below
// with JX_INNA_SESJA naming the step).
TEST(InnaSesjaSql, Zmien)
{
    const char* krok = std::getenv("JX_INNA_SESJA");
    if (!krok) GTEST_SKIP() << "only run as another program by AWalkPagesInKeyOrderWhileAnotherProgramChangesRows";
    SerwerSqlTestowy::opcjeSerwera();
    auto& p = PolaczenieSql::biezace();
    ASSERT_EQ(p.polacz(ustawieniaSqlZOpcji()), "");
    if (std::string(krok) == "1") {
        p.wykonaj("INSERT INTO KASA (NAZWA_SKR, NUMER_DOK, ROK, FIRMA_ID) VALUES ('N0500a', 'nowy', 2024, 0)");
        p.wykonaj("DELETE FROM KASA WHERE NAZWA_SKR IN ('N0012', 'N0600')");
        p.wykonaj("UPDATE KASA SET NAZWA_SKR = 'N0000' WHERE NAZWA_SKR = 'N0700'");
        // A key before the entry the walk stands on: the walk does not meet the row again.
        p.wykonaj("UPDATE KASA SET NUMER_DOK = 'C' WHERE NAZWA_SKR = 'N0011'");
    } else if (std::string(krok) == "3") {
        p.wykonaj("UPDATE KASA SET NUMER_DOK = 'jego' WHERE NAZWA_SKR IN ('pierwszy', 'drugi')");
    } else {
        p.wykonaj("DELETE FROM KASA WHERE NAZWA_SKR = 'N0900'");
    }
}

// A row this program holds locked is read as it stands whatever move brings the area back to
// it: a page or block read before the lock would write back, with this program's change of one
// column, another program's change of another.
TEST_F(TabelaNaSerwerze, ARowHeldLockedIsReadAsItStandsOnEveryMoveToIt)
{
    for (const int tag : {0, 1}) {
        SCOPED_TRACE(tag ? "w porządku indeksu" : "w porządku rekordów");
        PolaczenieSql::biezace().wykonaj("UPDATE KASA SET NUMER_DOK = 'stary', DATA_DOK = NULL");
        ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
        ObszarRoboczy& o = biezacyObszar();
        ORDSETFOCUS(Wartosc(tag));
        for (o.naPoczatek(); !o.eof(); o.pomin())
            ;
        const pid_t pid = ::fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            ::setenv("JX_INNA_SESJA", "3", 1);
            ::execl("/proc/self/exe", "inna", "--gtest_filter=InnaSesjaSql.Zmien", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int stan = 0;
        ASSERT_EQ(::waitpid(pid, &stan, 0), pid);
        ASSERT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
        std::uint32_t drugi = 0;
        for (o.naPoczatek(); !o.eof() && !drugi; o.pomin())
            if (RTRIM(o.pole("NAZWA_SKR").jakoTekst()) == "drugi") drugi = o.numerRekordu();
        ASSERT_NE(drugi, 0u);
        o.idzDo(drugi);
        ASSERT_TRUE(o.zablokujRekord());
        for (const long krok : {-1L, 1L}) {
            o.pomin(krok);
            if (o.eof() || o.bof()) { // no row on that side
                o.idzDo(drugi);
                continue;
            }
            o.pomin(-krok);
            ASSERT_EQ(o.numerRekordu(), drugi);
            EXPECT_EQ(RTRIM(o.pole("NUMER_DOK").jakoTekst()), "jego");
        }
        o.ustawPole("DATA_DOK", Wartosc(Data(2024, 5, 6)));
        o.odblokujRekordy();
        ZAMKNIJZBIOR();
        const WynikSql w =
            PolaczenieSql::biezace().wykonaj("SELECT NUMER_DOK, DATA_DOK FROM KASA WHERE NAZWA_SKR = 'drugi'");
        ASSERT_EQ(w.wiersze(), 1);
        EXPECT_EQ(RTRIM(w.tekst(0, 0)), "jego") << "the other program's change written back";
        EXPECT_EQ(w.tekst(0, 1), "2024-05-06");
    }
}

// A walk reads the server a page at a time from the last entry it gave (the key and the row),
// so another program's inserts, deletions and key changes between its pages make it neither
// repeat nor skip a row: each row comes once, in key order, as it is when its page is read.
// A record lock reads the row again: the area sees the other program's change, or that the row
// is gone.
TEST_F(TabelaNaSerwerze, AWalkPagesInKeyOrderWhileAnotherProgramChangesRows)
{
    auto& p = PolaczenieSql::biezace();
    p.wykonaj("INSERT INTO KASA (NAZWA_SKR, NUMER_DOK, ROK, FIRMA_ID) SELECT 'N' || lpad(g::text, 4, '0'), 'D', 2024, "
              "0 FROM generate_series(1, 1000) g");
    const auto innaSesja = [&](const char* krok) {
        const pid_t pid = ::fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            ::setenv("JX_INNA_SESJA", krok, 1);
            ::execl("/proc/self/exe", "inna", "--gtest_filter=InnaSesjaSql.Zmien", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int stan = 0;
        ASSERT_EQ(::waitpid(pid, &stan, 0), pid);
        ASSERT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
    };
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    auto& o = biezacyObszar();
    std::vector<std::string> widziane;
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        const std::string n = RTRIM(o.pole("NAZWA_SKR").jakoTekst());
        if (n[0] != 'N') continue;
        widziane.push_back(n);
        if (n == "N0010") innaSesja("1");
        if (n == "N0011") {
            ASSERT_TRUE(RECLOCK());
            EXPECT_EQ(RTRIM(o.pole("NUMER_DOK").jakoTekst()), "C") << "the lock reads the row again";
            RECUNLOCK();
        }
        if (n == "N0899") innaSesja("2");
        if (n == "N0900") {
            ASSERT_TRUE(RECLOCK());
            EXPECT_TRUE(o.usuniety()) << "deleted by the other program since its page was read";
            RECUNLOCK();
        }
    }
    std::vector<std::string> oczekiwane;
    for (int i = 1; i <= 1000; ++i) {
        char n[8];
        std::snprintf(n, sizeof n, "N%04d", i);
        if (i != 12 && i != 600 && i != 700) oczekiwane.push_back(n);
        if (i == 500) oczekiwane.push_back("N0500a");
    }
    EXPECT_EQ(widziane, oczekiwane) << "N0012 was deleted before the walk went on from N0011 (whose lock ended the "
                                       "page), N0600 and N0700 before their page; N0900 was seen in its page";
}

// Statements are prepared once per session: one whose table changed since (a column widened by
// a structure script, by a statement, or dropped and made again) runs again as it reads now.
TEST_F(TabelaNaSerwerze, PreparedStatementsFollowTheTablesStructure)
{
    // Columns outside the tags' keys: the server changes no type a stored sort key is
    // computed from (the structure update drops those keys first).
    auto& p = PolaczenieSql::biezace();
    const std::string zapytanie = "SELECT id FROM kasa WHERE nazwa_skr = $1";
    p.wykonaj("INSERT INTO kasa (nazwa_skr, rok, id, firma_id) VALUES ('Dębowy las', 2024, 5, 0)");
    EXPECT_EQ(p.wykonaj(zapytanie, {"Dębowy las"}).wiersze(), 1);
    p.wykonajSkrypt("ALTER TABLE kasa ALTER COLUMN id TYPE numeric(12, 0);");
    EXPECT_EQ(p.wykonaj(zapytanie, {"Dębowy las"}).tekst(0, 0), "5");
    p.wykonaj("ALTER TABLE kasa ALTER COLUMN id TYPE numeric(14, 1)");
    EXPECT_EQ(p.wykonaj(zapytanie, {"Dębowy las"}).wiersze(), 1);
    {
        // Changed by another session: planned again once.
        const std::string inny = "SELECT firma_id FROM kasa WHERE nazwa_skr = $1";
        EXPECT_EQ(p.wykonaj(inny, {"Dębowy las"}).tekst(0, 0), "0");
        const auto& serwer = SerwerSqlTestowy::biezacy();
        const std::string port = std::to_string(serwer.port);
        const pid_t dziecko = ::fork();
        ASSERT_NE(dziecko, -1);
        if (dziecko == 0) {
            ::execlp("psql", "psql", "-q", "-h", serwer.host.c_str(), "-p", port.c_str(), "-U",
                     serwer.uzytkownik.c_str(), "-d", serwer.baza.c_str(), "-c",
                     "ALTER TABLE kasa ALTER COLUMN firma_id TYPE numeric(12, 0)", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int stan = 0;
        ASSERT_EQ(::waitpid(dziecko, &stan, 0), dziecko);
        ASSERT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0) << "psql of the test server";
        EXPECT_EQ(p.wykonaj(inny, {"Dębowy las"}).tekst(0, 0), "0");
    }
    EXPECT_THROW(p.wykonaj("SELECT nie_ma_takiej FROM kasa WHERE rok = $1", {"2024"}), BladWykonania);
    EXPECT_EQ(p.wykonaj(zapytanie, {"Dębowy las"}).wiersze(), 1) << "a refused statement leaves the others working";
}

// Another workstation's session (psql) that inserts a row in a transaction it keeps open: the row
// takes its number now and is committed when zatwierdz() is called.
class WolnaSesja {
public:
    explicit WolnaSesja(const std::string& wstaw)
    {
        const auto& serwer = SerwerSqlTestowy::biezacy();
        const std::string port = std::to_string(serwer.port);
        int wejscie[2], wyjscie[2];
        if (::pipe(wejscie) != 0 || ::pipe(wyjscie) != 0) return;
        dziecko_ = ::fork();
        if (dziecko_ == 0) {
            ::dup2(wejscie[0], 0);
            ::dup2(wyjscie[1], 1);
            for (int fd : {wejscie[0], wejscie[1], wyjscie[0], wyjscie[1]})
                ::close(fd);
            ::execlp("psql", "psql", "-q", "-At", "-v", "ON_ERROR_STOP=1", "-h", serwer.host.c_str(), "-p",
                     port.c_str(), "-U", serwer.uzytkownik.c_str(), "-d", serwer.baza.c_str(),
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(wejscie[0]);
        ::close(wyjscie[1]);
        do_ = wejscie[1];
        z_ = ::fdopen(wyjscie[0], "r");
        pisz("BEGIN;\n" + wstaw + " RETURNING jx_recno;\n");
        char linia[64];
        while (z_ && std::fgets(linia, sizeof linia, z_))
            if (std::atoll(linia) > 0) {
                numer = std::atoll(linia);
                break;
            }
    }
    ~WolnaSesja() { zatwierdz(); }

    void zatwierdz()
    {
        if (dziecko_ <= 0) return;
        pisz("COMMIT;\n");
        ::close(do_);
        int stan = 0;
        ::waitpid(dziecko_, &stan, 0);
        dziecko_ = -1;
        if (z_) std::fclose(z_);
        z_ = nullptr;
    }

    long long numer = 0; // the row's JX_RECNO

private:
    void pisz(const std::string& t) { (void)!::write(do_, t.data(), t.size()); }

    pid_t dziecko_ = -1;
    int do_ = -1;
    FILE* z_ = nullptr;
};

// A row another workstation inserted with a lower row number but committed after this one read
// the rows around it: every walk and query begun after the commit sees it, without the table
// being opened again.
TEST_F(TabelaNaSerwerze, WalksAndQueriesSeeRowsCommittedBeforeThemWhateverTheirNumber)
{
    WolnaSesja wolna("INSERT INTO KASA (NAZWA_SKR, NUMER_DOK, ROK, FIRMA_ID) VALUES ('wolny', 'W', 2024, 0)");
    ASSERT_GT(wolna.numer, 0) << "psql of the test server";
    auto& p = PolaczenieSql::biezace();
    p.wykonaj("INSERT INTO KASA (NAZWA_SKR, NUMER_DOK, ROK, FIRMA_ID) VALUES ('szybki', 'S', 2024, 0)");
    ASSERT_NE(OTWORZZBIOR("KASA", Wartosc(0.0), false), -1);
    const int wKolejnosci = SELECT();
    biezacyObszar().naPoczatek();
    EXPECT_EQ(nazwy(), (std::vector<std::string>{"pierwszy", "drugi", "szybki"}));
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    const int wgTagu = SELECT();
    EXPECT_FALSE(XQLEXISTS("SELECT * FROM KASA WHERE NAZWA_SKR = {1}", std::vector<Wartosc>{Wartosc("wolny")}));

    wolna.zatwierdz();
    DBSELECTAREA(wKolejnosci);
    biezacyObszar().naPoczatek();
    EXPECT_EQ(nazwy(), (std::vector<std::string>{"pierwszy", "drugi", "wolny", "szybki"})) << "a walk in record order";
    DBSELECTAREA(wgTagu);
    biezacyObszar().naPoczatek();
    EXPECT_EQ(nazwy(), (std::vector<std::string>{"drugi", "pierwszy", "szybki", "wolny"}))
        << "a walk in the tag's order";
    ASSERT_TRUE(XQL("SELECT * FROM KASA WHERE NAZWA_SKR = {1}", std::vector<Wartosc>{Wartosc("wolny")}));
    EXPECT_EQ(RTRIM(biezacyObszar().pole("NUMER_DOK").jakoTekst()), "W") << "a query";
    XQLCLOSE();
    EXPECT_EQ(XQLLICZBA("@SELECT * FROM KASA WHERE ROK = {1}", std::vector<Wartosc>{Wartosc(2024)}), 4);
}

// The memo texts of DZIENNIK's rows on the server, one per row, long enough that a small memory
// file system cannot hold them all.
std::string tekstWiersza(int i)
{
    std::string t = "wiersz " + std::to_string(i) + ": ";
    while (t.size() < 6000)
        t += "uwagi " + std::to_string(i) + " ";
    return t;
}
constexpr int kWierszyDziennika = 40;

// Where the memory file system stands, in a mount namespace of this process only: "pelna" a
// small one filled up, "mala" one with room for the scratch file but not for every memo text,
// "tylko" read only, "dysk" a folder of the disk in its place, "brak" none at all, "dowiazanie"
// a link to a full one elsewhere, "obie" a full one and a full temporary folder too.
std::string ustawPamiec(const std::string& rodzaj)
{
    const auto blad = [](const std::string& co) { return co + ": " + std::strerror(errno); };
    if (::unshare(CLONE_NEWNS) != 0) return blad("unshare");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return blad("mount --make-rprivate");
    const auto maly = [&](const char* gdzie, const char* opcje, unsigned long flagi) {
        return ::mount("tmpfs", gdzie, "tmpfs", flagi, opcje) == 0 ? std::string()
                                                                   : blad(std::string("mount ") + gdzie);
    };
    const auto wypelnij = [](const fs::path& folder) {
        std::ofstream f(folder / "wypelnienie", std::ios::binary);
        const std::string blok(4096, 'x');
        while (f.write(blok.data(), blok.size()) && f.flush()) {
        }
    };
    const fs::path inny = fs::temp_directory_path() / ("jx-pamiec-" + std::to_string(::getpid()));
    fs::create_directories(inny);
    if (rodzaj == "pelna" || rodzaj == "obie") {
        if (auto b = maly("/dev/shm", "size=64k", 0); !b.empty()) return b;
        wypelnij("/dev/shm");
        if (rodzaj == "obie") {
            if (auto b = maly(inny.c_str(), "size=64k", 0); !b.empty()) return b;
            wypelnij(inny);
            ::setenv("TMPDIR", inny.c_str(), 1);
        }
    } else if (rodzaj == "mala") {
        if (auto b = maly("/dev/shm", "size=96k", 0); !b.empty()) return b;
    } else if (rodzaj == "tylko") {
        if (auto b = maly("/dev/shm", "size=1m", MS_RDONLY); !b.empty()) return b;
    } else if (rodzaj == "dysk") {
        if (::mount(inny.c_str(), "/dev/shm", nullptr, MS_BIND, nullptr) != 0) return blad("mount --bind");
    } else if (rodzaj == "brak" || rodzaj == "dowiazanie") {
        // /dev made again without shm, its devices bound from the old one.
        const fs::path stary = inny / "dev";
        fs::create_directories(stary);
        if (::mount("/dev", stary.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) return blad("mount --bind /dev");
        if (auto b = maly("/dev", "size=1m", 0); !b.empty()) return b;
        for (const char* u : {"null", "zero", "random", "urandom"}) {
            std::ofstream(fs::path("/dev") / u) << "";
            if (::mount((stary / u).c_str(), (fs::path("/dev") / u).c_str(), nullptr, MS_BIND, nullptr) != 0)
                return blad(std::string("mount --bind /dev/") + u);
        }
        if (rodzaj == "dowiazanie") {
            const fs::path cel = inny / "shm";
            fs::create_directories(cel);
            if (auto b = maly(cel.c_str(), "size=64k", 0); !b.empty()) return b;
            wypelnij(cel);
            fs::create_directory_symlink(cel, "/dev/shm");
        }
    } else {
        return "unknown kind " + rodzaj;
    }
    return {};
}

// A reader of DZIENNIK on the server with the memory file system as JX_PAMIEC names it (run by
// the test below): every memo text read whole, or (both places full) one message naming both.
TEST(PamiecRoboczaSql, Czytaj)
{
    const char* rodzaj = std::getenv("JX_PAMIEC");
    if (!rodzaj) GTEST_SKIP() << "only run as a reader by AFullOrMissingMemoryFileSystemLeavesTheCopyOnTheDisk";
    if (const std::string b = ustawPamiec(rodzaj); b.starts_with("unshare") || b.starts_with("mount --make"))
        GTEST_SKIP() << "this process may not mount file systems of its own: " << b;
    else
        ASSERT_EQ(b, "");
    ZmiennePubliczne::ustaw("KatalogKorzenia", std::string(std::getenv("JX_KORZEN")) + "/");
    ZmiennePubliczne::ustaw("KatalogDanych", std::string(std::getenv("JX_KORZEN")) + "/2024/");
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    SerwerSqlTestowy::opcjeSerwera();
    zarejestrujSqlManager();
    ZmiennePubliczne::ustaw("oSqlManager", SQLMANAGER());
    if (std::string(rodzaj) == "obie") {
        try {
            const auto silnik = SilnikTabeliSql::dla(fs::path(std::getenv("JX_KORZEN")) / "2024" / "DZIENNIK.DBF",
                                                     TrybOtwarcia::Wspolny);
            ADD_FAILURE() << "opened with neither memory nor disk to write in";
        } catch (const BladWykonania& e) {
            const std::string t = e.what();
            EXPECT_NE(t.find("Nie można odczytać tabeli DZIENNIK z serwera: brak miejsca w pamięci roboczej; brak "
                             "miejsca na dysku (w katalogu tymczasowym)."),
                      std::string::npos)
                << t;
            EXPECT_EQ(t.find("jx-sql-"), std::string::npos) << t;
        }
    } else {
        ASSERT_NE(OTWORZZBIOR("DZIENNIK", {}, false), -1);
        int i = 0;
        for (auto& o = biezacyObszar(); !o.eof(); o.pomin(), ++i)
            ASSERT_EQ(o.pole("UWAGI").jakoTekst(), tekstWiersza(i + 1)) << "row " << i + 1;
        EXPECT_EQ(i, kWierszyDziennika);
    }
    PULAZBIOROW().zamknijWszystkie();
}

// The scratch copy of a server table goes to the disk where the memory file system is full,
// small, read only, missing, no memory at all or a link to a full one (a memo text that finds no
// room in memory moves the copy's memo texts to the disk on the way); only when both places
// fail is the table not read, and the message tells memory and disk apart.
TEST_F(TabelaNaSerwerze, AFullOrMissingMemoryFileSystemLeavesTheCopyOnTheDisk)
{
    auto& p = PolaczenieSql::biezace();
    p.wykonaj("DROP TABLE IF EXISTS DZIENNIK");
    TabelaDbf::utworz(korzen.korzen / "2024" / "DZIENNIK.DBF", Katalog::tabela("DZIENNIK")->pola);
    ASSERT_TRUE(menedzer->updateSQL(true, {"DZIENNIK"})) << menedzer->ostatniBlad;
    menedzer->save();
    for (int i = 1; i <= kWierszyDziennika; ++i)
        p.wykonaj("INSERT INTO DZIENNIK (ROK, FIRMA_ID, UWAGI) VALUES (2024, 0, $1)", {tekstWiersza(i)});
    for (const char* rodzaj : {"pelna", "mala", "tylko", "dysk", "brak", "dowiazanie", "obie"}) {
        SCOPED_TRACE(rodzaj);
        const pid_t pid = ::fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            ::setenv("JX_PAMIEC", rodzaj, 1);
            ::setenv("JX_KORZEN", korzen.korzen.c_str(), 1);
            ::execl("/proc/self/exe", "czytelnik", "--gtest_filter=PamiecRoboczaSql.Czytaj",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int stan = 0;
        ASSERT_EQ(::waitpid(pid, &stan, 0), pid);
        EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0) << "the reader failed (see its output above)";
    }
    p.wykonaj("DROP TABLE IF EXISTS DZIENNIK");
}

// A record's lock takes its keys and reads its row in one statement, and its release both keys
// in one: the row as another program left it, while it is of the year and company; otherwise a
// deleted record. A change under the lock is then one more statement.
TEST_F(TabelaNaSerwerze, ARecordsLockReadsItsRowAsItStandsInOneStatement)
{
    struct Przypadek {
        const char* opis;
        const char* zmiana; // what another program did to the row meanwhile
        bool usuniety;
    };
    const Przypadek przypadki[] = {
        {"changed", "UPDATE KASA SET NUMER_DOK = 'obcy' WHERE NAZWA_SKR = 'pierwszy'", false},
        {"moved to another company", "UPDATE KASA SET FIRMA_ID = 7 WHERE NAZWA_SKR = 'pierwszy'", true},
        {"moved to another year", "UPDATE KASA SET ROK = 2023 WHERE NAZWA_SKR = 'pierwszy'", true},
        {"deleted", "DELETE FROM KASA WHERE NAZWA_SKR = 'pierwszy'", true},
    };
    auto& p = PolaczenieSql::biezace();
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        p.wykonaj("DELETE FROM KASA WHERE NAZWA_SKR = 'pierwszy'");
        p.wykonaj("INSERT INTO KASA (NAZWA_SKR, NUMER_DOK, ROK, FIRMA_ID) VALUES ('pierwszy', 'swoj', 2024, 0)");
        ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
        ObszarRoboczy& o = biezacyObszar();
        std::uint32_t numer = 0;
        for (o.naPoczatek(); !o.eof() && !numer; o.pomin())
            if (RTRIM(o.pole("NAZWA_SKR").jakoTekst()) == "pierwszy") numer = o.numerRekordu();
        ASSERT_NE(numer, 0u);
        o.idzDo(numer);
        ASSERT_EQ(RTRIM(o.pole("NUMER_DOK").jakoTekst()), "swoj");
        p.wykonaj(c.zmiana);
        const std::uint64_t przed = p.liczbaPolecen();
        ASSERT_TRUE(o.zablokujRekord());
        EXPECT_EQ(p.liczbaPolecen() - przed, 1u) << "the lock and the row in one statement";
        EXPECT_EQ(o.usuniety(), c.usuniety);
        if (!c.usuniety) {
            EXPECT_EQ(RTRIM(o.pole("NUMER_DOK").jakoTekst()), "obcy");
            o.ustawPole("DATA_DOK", Wartosc(Data(2024, 5, 6)));
        }
        o.odblokujRekordy();
        EXPECT_LE(p.liczbaPolecen() - przed, 3u) << "the lock and the row, the change, the release";
        // Nothing stays held: another session takes the record's key and the table's at once.
        const WynikSql w = p.wykonaj(
            "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid() AND granted");
        EXPECT_EQ(w.tekst(0, 0), "0");
        ZAMKNIJZBIOR();
        if (!c.usuniety) {
            const WynikSql r = p.wykonaj("SELECT NUMER_DOK, DATA_DOK FROM KASA WHERE NAZWA_SKR = 'pierwszy'");
            ASSERT_EQ(r.wiersze(), 1);
            EXPECT_EQ(RTRIM(r.tekst(0, 0)), "obcy") << "the other program's change kept";
            EXPECT_EQ(r.tekst(0, 1), "2024-05-06");
        } else {
            EXPECT_EQ(
                p.wykonaj("SELECT 1 FROM KASA WHERE NAZWA_SKR = 'pierwszy' AND FIRMA_ID = 0 AND ROK = 2024").wiersze(),
                0)
                << "nothing written back over another company's or year's row";
        }
    }
}

// Every statement of the engine asks for the company's and year's rows by the index on the
// company: another company's 500,000 rows of the same year in the shared table are never read
// through. Company 0's row stored without a number is read with its others, in the tag's order.
TEST_F(TabelaNaSerwerze, TheCompanysRowsAreReadByTheIndexWhateverAnotherCompanyKeepsThere)
{
    auto& p = PolaczenieSql::biezace();
    p.wykonaj("INSERT INTO kasa (nazwa_skr, numer_dok, rok, firma_id) SELECT 'C' || g, 'D', 2024, 7 FROM "
              "generate_series(1, 500000) g");
    // The first open makes the engine's indexes (reading the table to build them).
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    ZAMKNIJZBIOR();
    p.wykonaj("ANALYZE kasa");
    const auto przeszukania = [&] {
        p.wykonaj("SELECT pg_stat_force_next_flush()");
        return p.wykonaj("SELECT seq_scan::text FROM pg_stat_user_tables WHERE relname = 'kasa'").tekst(0, 0);
    };
    const std::string przed = przeszukania();
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    auto& o = biezacyObszar();
    EXPECT_EQ(nazwy(), (std::vector<std::string>{"drugi", "pierwszy"}));
    o.naKoniec();
    EXPECT_EQ(RTRIM(o.pole("NAZWA_SKR").jakoTekst()), "pierwszy");
    ASSERT_TRUE(RECLOCK());
    o.ustawPole("NUMER_DOK", Wartosc("KP 2"));
    RECUNLOCK();
    ASSERT_TRUE(RECAPPEND());
    o.ustawPole("NAZWA_SKR", Wartosc("dopisany"));
    RECUNLOCK();
    o.naPoczatek();
    EXPECT_EQ(nazwy(), (std::vector<std::string>{"dopisany", "drugi", "pierwszy"}));
    o.naKoniec();
    for (; !o.bof(); o.pomin(-1))
        if (RTRIM(o.pole("NAZWA_SKR").jakoTekst()) == "drugi") break;
    EXPECT_FALSE(o.bof()) << "the row without a number is reached walking back";
    ZAMKNIJZBIOR();
    ASSERT_TRUE(XQL("SELECT * FROM KASA WHERE NUMER_DOK = {1}", std::vector<Wartosc>{Wartosc("KP 2")}));
    EXPECT_EQ(nazwy(), std::vector<std::string>{"pierwszy"});
    XQLCLOSE();
    EXPECT_EQ(przeszukania(), przed) << "no statement read the shared table through";
}

// The data root's company number is taken from Sql.ini at every query, but the file is read again
// only when it changed: written in place with the same size (its times differ), replaced by
// another file of the same size and modification time (its inode differs), or removed. A query
// after each sees the rows of the number the file holds now, in the area's query and a native one.
TEST_F(TabelaNaSerwerze, SqlIniChangedReplacedOrRemovedIsSeenByTheNextQueryAndAnUnchangedOneIsNotReadAgain)
{
    const fs::path ini = korzen.korzen / "Sql.ini";
    const std::string znak = czytajUstawieniaPliku(ini).value("Sql/Znak").toString().toStdString();
    const auto tresc = [&](char firma) {
        return std::string("[Sql]\nFirmaId=") + firma + "\nZnak=" + znak + "\nTabele=KASA\n";
    };
    const auto wMiejscu = [&](const std::string& t) {
        const int fd = ::open(ini.c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, t.data(), t.size()), static_cast<ssize_t>(t.size()));
        ::close(fd);
    };
    const auto czasy = [&] {
        struct stat st {};
        ::stat(ini.c_str(), &st);
        return st;
    };
    // The names of 2024's rows the data root sees: the area's query, then the native one.
    const auto widziane = [&] {
        std::vector<std::string> w;
        if (XQL("SELECT * FROM KASA WHERE ROK = {1}", std::vector<Wartosc>{Wartosc(2024)})) {
            w = nazwy();
            XQLCLOSE();
        }
        w.push_back("|");
        if (XQL("#SELECT NAZWA_SKR FROM KASA WHERE ROK = 2024 ORDER BY NAZWA_SKR", Argumenty())) {
            const std::vector<std::string> natywne = nazwy();
            w.insert(w.end(), natywne.begin(), natywne.end());
            XQLCLOSE();
        }
        return w;
    };
    const std::vector<std::string> firma7 = {"cudzy", "|", "cudzy"};
    const auto bezCudzego = [](const std::vector<std::string>& w) {
        return std::find(w.begin(), w.end(), "cudzy") == w.end() &&
               std::find(w.begin(), w.end(), "pierwszy") != w.end();
    };

    wMiejscu(tresc('0'));
    std::this_thread::sleep_for(kNiepewnyZnacznikCzasu + std::chrono::milliseconds(100));
    EXPECT_TRUE(bezCudzego(widziane()));
    const std::uint64_t odczyty = liczbaOdczytowUstawien();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(idFirmySql(), 0);
        EXPECT_TRUE(bezCudzego(widziane()));
    }
    EXPECT_EQ(liczbaOdczytowUstawien(), odczyty) << "an unchanged Sql.ini is not read again";

    // In place, the same size: its inode stays, its times move.
    wMiejscu(tresc('7'));
    EXPECT_EQ(idFirmySql(), 7);
    EXPECT_EQ(widziane(), firma7);

    // Another file of the same size and modification time renamed over it: its inode differs.
    std::this_thread::sleep_for(kNiepewnyZnacznikCzasu + std::chrono::milliseconds(100));
    EXPECT_EQ(widziane(), firma7);
    const struct stat stary = czasy();
    {
        std::ofstream(korzen.korzen / "Sql.ini.nowy") << tresc('0');
        const struct timespec t[2] = {stary.st_atim, stary.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, (korzen.korzen / "Sql.ini.nowy").c_str(), t, 0), 0);
        fs::rename(korzen.korzen / "Sql.ini.nowy", ini);
    }
    EXPECT_EQ(czasy().st_size, stary.st_size);
    EXPECT_EQ(czasy().st_mtim.tv_nsec, stary.st_mtim.tv_nsec);
    EXPECT_EQ(idFirmySql(), 0);
    EXPECT_TRUE(bezCudzego(widziane()));

    // Removed while the table is kept on the server: no number, and no company's rows taken for
    // this one's (not company 0's either); an absent file is not read either.
    fs::remove(ini);
    const std::uint64_t przedUsunieciem = liczbaOdczytowUstawien();
    EXPECT_THROW(idFirmySql(), BladWykonania);
    EXPECT_THROW(widziane(), std::exception);
    EXPECT_EQ(liczbaOdczytowUstawien(), przedUsunieciem);
    // And written again: seen at once.
    std::ofstream(ini) << tresc('7');
    EXPECT_EQ(idFirmySql(), 7);
    EXPECT_EQ(widziane(), firma7);
}

} // namespace
} // namespace jx
