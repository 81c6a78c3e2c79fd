// The repair over warehouse documents kept in the years' files and on a real PostgreSQL server
// (the throw-away cluster of the SQL tests): rows no check may rest on keep every document they
// could belong to as it is, and a sound document's totals are put right, the same in both.

#include "Naprawianie.h"
#include "PrzywracanieStanowMagazynowych.h"

#include "Katalog.h"
#include "PolaczenieSql.h"
#include "KorzenDanych.h"
#include "SkryptowanyRozmowca.h"
#include "SprawdzenieWiersza.h"
#include "TabeleNaSerwerzeTestowym.h"
#include "TabeleRoku.h"
#include "Tekst.h"
#include "ZapisujacyRozmowca.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace testy_naprawianie_sql {

using namespace jx;
using testy::Wiersz;
namespace fs = std::filesystem;

namespace {

class NaprawianieSql : public testy::KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        WYMAGA_SERWERA_SQL();
        ZmiennePubliczne::ustaw("MiesiacKsiegowy", 7);
        ZmiennePubliczne::ustaw("MagazynIMPP", 4);
    }
    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        for (const char* n : {"MiesiacKsiegowy", "MagazynIMPP", "WVat"})
            ZmiennePubliczne::usun(n);
        KorzenDanych::TearDown();
    }
    fs::path tabela(const std::string& t) const { return korzen / "2024" / t; }
    // The year's tables and the counterparties made anew, empty, but the company's row.
    void noweTabele()
    {
        PULAZBIOROW().zamknijWszystkie();
        fs::remove_all(korzen / "2024");
        fs::remove_all(korzen / "Tabele");
        for (const char* t : {"WPISY", "DZIENNIK", "OBROTYD", "OBROTYT", "TOWAR", "FIRMA"})
            XDLCREATE(tabela(t).string(), t);
        XDLCREATE((korzen / "Tabele" / "KLIENT").string(), "KLIENT");
        testy::dopiszWiersze(tabela("FIRMA"), "FIRMA", {{{"CENA_IMPP", 2}, {"WVAT", true}}});
    }
};

Wiersz naglowek(const std::string& symbol, int numer, Wiersz reszta)
{
    Wiersz w{{"ROK", 2024}, {"SYMBOL", symbol}, {"MIESIAC", 1}, {"NUMER", numer}, {"DATA_DOK", Data(2024, 1, 5)}};
    w.insert(w.end(), reszta.begin(), reszta.end());
    return w;
}

Wiersz pozycja(const std::string& symbol, int miesiac, int numer, double cena)
{
    return {{"ROK", 2024},    {"SYMBOL", symbol}, {"MIESIAC", miesiac},
            {"NUMER", numer}, {"MAGAZYN", "M1"},  {"INDEX", "T1"},
            {"ILOSC", 1},     {"CENA", cena},     {"DATA_DOK", Data(2024, 1, 5)}};
}

} // namespace

// An item whose month is out of its range and items whose symbol the program does not know:
// the documents they could belong to keep their totals and are neither offered for deletion
// nor deleted, each row is listed once; the totals of a sound document are computed again from
// its items and listed with what they were and are. Files and server give the same.
TEST_F(NaprawianieSql, DocumentsAnUnsoundRowCouldBelongToAreLeftAloneInFilesAndOnTheServer)
{
    const std::vector<Naprawianie::Ustalenie> oczekiwane{
        {"Poprawiono", "Poprawiono wartość netto dokumentu RW 5/01/2024, było 9.00, jest 2.00"},
        {"Poprawiono", "Poprawiono wartość brutto dokumentu RW 5/01/2024, było 9.00, jest 2.00"},
        {"Nie poprawiono",
         "Tabela OBROTYT roku 2024, rekord 2: pole MIESIAC zawiera 13 zamiast liczby całkowitej od "
         "0 do 12. Dokumentów, do których może należeć ten rekord, nie sprawdzono ani nie poprawiono."},
        {"Nie poprawiono", "Tabela OBROTYT roku 2024, rekord 5: pole SYMBOL zawiera \"W#Z\", który nie jest "
                           "symbolem dokumentu magazynowego. Dokumentów, do których może należeć ten rekord, nie "
                           "sprawdzono ani nie poprawiono."},
    };
    const std::vector<std::string> tabele{"OBROTYD", "OBROTYT", "TOWAR"};
    for (const bool naSerwerze : {false, true}) {
        SCOPED_TRACE(naSerwerze ? "on the server" : "in the files");
        noweTabele();
        testy::dopiszWiersze(tabela("OBROTYD"), "OBROTYD",
                             {naglowek("RW ", 4, {{"CENA_BRT", true}, {"WARTOSC_D", 43}, {"WARTOSC_F", 43}}),
                              naglowek("RW ", 5, {{"CENA_BRT", true}, {"WARTOSC_D", 9}, {"WARTOSC_F", 9}}),
                              naglowek("WZ ", 6, {{"WARTOSC_F", 1}})});
        testy::dopiszWiersze(tabela("OBROTYT"), "OBROTYT",
                             {pozycja("RW ", 1, 4, 20), pozycja("RW ", 13, 4, 3.5), pozycja("RW ", 1, 4, 19.5),
                              pozycja("RW ", 1, 5, 2), pozycja("W#Z", 1, 6, 10)});
        PULAZBIOROW().zamknijWszystkie();
        std::optional<testy::TabeleNaSerwerzeTestowym> serwer;
        if (naSerwerze) {
            serwer.emplace(tabele);
            testy::SkryptowanyRozmowca r;
            ASSERT_EQ(serwer->przenies(), "");
        }
        std::vector<Naprawianie::Ustalenie> ustalenia;
        {
            testy::SkryptowanyRozmowca r; // nothing asked
            Naprawianie n;
            n.przebiegi();
            ustalenia = n.aBledy;
        }
        EXPECT_EQ(ustalenia, oczekiwane);
        EXPECT_EQ(testy::odczytaj(tabela("OBROTYD"), {"NUMER", "WARTOSC_D", "WARTOSC_F"}),
                  (std::vector<std::vector<Wartosc>>{{Wartosc(4), Wartosc(43), Wartosc(43)},
                                                     {Wartosc(5), Wartosc(2), Wartosc(2)},
                                                     {Wartosc(6), Wartosc(0), Wartosc(1)}}));
        EXPECT_EQ(testy::odczytaj(tabela("OBROTYT"), {"NUMER"}).size(), 5u);
    }
}

// On the server a NULL where the program always writes a value reads as 0 or false, and a row
// whose year is NULL or no year's is in no year's walk: such a row of a sound document (RW 4,
// whose totals 43.00 its items give) is listed, and the document's totals are not computed
// again from the rest of its items; nothing of the server's rows changes.
TEST_F(NaprawianieSql, NullsAndYearsOutsideTheDataAreListedAndNothingIsComputedFromThem)
{
    struct Przypadek {
        const char* zmiana; // on the server
        const char* poczatek; // of the finding
        const char* pole;
    };
    const Przypadek przypadki[] = {
        {"UPDATE obrotyt SET miesiac = NULL WHERE cena = 3.5", "Tabela OBROTYT roku 2024, rekord 2: ", "MIESIAC"},
        {"UPDATE obrotyt SET ilosc = NULL WHERE cena = 3.5", "Tabela OBROTYT roku 2024, rekord 2: ", "ILOSC"},
        {"UPDATE obrotyt SET symbol = NULL WHERE cena = 3.5", "Tabela OBROTYT roku 2024, rekord 2: ", "SYMBOL"},
        {"UPDATE obrotyd SET cena_brt = NULL WHERE numer = 4", "Tabela OBROTYD roku 2024, rekord 1: ", "CENA_BRT"},
        {"UPDATE obrotyt SET rok = NULL WHERE cena = 3.5", "Tabela OBROTYT na serwerze, wiersz ", "ROK"},
        {"UPDATE obrotyt SET rok = 1999 WHERE cena = 3.5", "Tabela OBROTYT na serwerze, wiersz ", "ROK"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.zmiana);
        noweTabele();
        testy::dopiszWiersze(tabela("OBROTYD"), "OBROTYD",
                             {naglowek("RW ", 4, {{"CENA_BRT", true}, {"WARTOSC_D", 43}, {"WARTOSC_F", 43}})});
        testy::dopiszWiersze(tabela("OBROTYT"), "OBROTYT",
                             {pozycja("RW ", 1, 4, 20), pozycja("RW ", 1, 4, 3.5), pozycja("RW ", 1, 4, 19.5)});
        PULAZBIOROW().zamknijWszystkie();
        testy::TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT", "TOWAR"});
        {
            testy::SkryptowanyRozmowca r;
            ASSERT_EQ(serwer.przenies(), "");
        }
        {
            testy::SkryptowanyRozmowca r;
            Naprawianie n;
            n.przebiegi();
            ASSERT_EQ(n.aBledy, std::vector<Naprawianie::Ustalenie>{}) << "the undamaged root holds no fault";
        }
        PULAZBIOROW().zamknijWszystkie();
        PolaczenieSql::biezace().wykonaj(c.zmiana);
        const auto przed = [] {
            const WynikSql w =
                PolaczenieSql::biezace().wykonaj("SELECT string_agg(t::text, '|' ORDER BY jx_recno) FROM obrotyd t");
            return w.pusta(0, 0) ? std::string() : w.tekst(0, 0);
        };
        const std::string naglowkiPrzed = przed();
        std::vector<Naprawianie::Ustalenie> ustalenia;
        {
            testy::SkryptowanyRozmowca r; // nothing asked
            Naprawianie n;
            n.przebiegi();
            ustalenia = n.aBledy;
        }
        ASSERT_EQ(ustalenia.size(), 1u) << ustalenia.back().opis;
        EXPECT_EQ(ustalenia[0].stan, "Nie poprawiono");
        EXPECT_EQ(ustalenia[0].opis.rfind(c.poczatek, 0), 0u) << ustalenia[0].opis;
        EXPECT_NE(ustalenia[0].opis.find(std::string("pole ") + c.pole + " "), std::string::npos) << ustalenia[0].opis;
        EXPECT_EQ(przed(), naglowkiPrzed) << "the header's totals stay";
        const WynikSql pozycji = PolaczenieSql::biezace().wykonaj("SELECT count(*) FROM obrotyt");
        EXPECT_EQ(pozycji.tekst(0, 0), "3");
    }
}

// Every column of the warehouse tables on the server whose field the program always writes (all
// but the dates), NULL in one row of a root the repair and the stock rebuild find clean: the
// repair names the row and the column and writes nothing, asking nothing; the rebuild (for the
// items and the goods) leaves the goods and names the row. No other value of the server changes.
TEST_F(NaprawianieSql, ANullInAnyColumnIsNamedByTheRepairAndTheRebuildAndNothingIsWritten)
{
    noweTabele();
    testy::dopiszWiersze(tabela("OBROTYD"), "OBROTYD",
                         {naglowek("PZ ", 1, {{"CENA_BRT", true}, {"WARTOSC_D", 100}, {"WARTOSC_F", 100}}),
                          naglowek("RW ", 4, {{"CENA_BRT", true}, {"WARTOSC_D", 43}, {"WARTOSC_F", 43}})});
    Wiersz przyjecie = pozycja("PZ ", 1, 1, 10);
    przyjecie[6].second = Wartosc(10); // ILOSC
    testy::dopiszWiersze(tabela("OBROTYT"), "OBROTYT",
                         {przyjecie, pozycja("RW ", 1, 4, 20), pozycja("RW ", 1, 4, 3.5), pozycja("RW ", 1, 4, 19.5)});
    testy::dopiszWiersze(tabela("TOWAR"), "TOWAR", {{{"MAGAZYN", "M1"}, {"INDEX", "T1"}, {"TOWAR", true}, {"STAN", 7}}});
    PULAZBIOROW().zamknijWszystkie();
    const std::vector<std::string> tabele{"OBROTYD", "OBROTYT", "TOWAR"};
    testy::TabeleNaSerwerzeTestowym serwer(tabele);
    {
        testy::SkryptowanyRozmowca r;
        ASSERT_EQ(serwer.przenies(), "");
    }
    const auto przywroc = [] {
        testy::Zgadzajacy z;
        PRZYWRACANIESTANOWMAGAZYNOWYCH();
        return z.powiadomienia.empty() ? std::string() : z.powiadomienia.back();
    };
    przywroc(); // the items' and the goods' prices as the rebuild gives them
    {
        testy::SkryptowanyRozmowca r;
        Naprawianie n;
        n.przebiegi();
        ASSERT_EQ(n.aBledy, std::vector<Naprawianie::Ustalenie>{}) << "the undamaged root holds no fault";
    }
    auto& sql = PolaczenieSql::biezace();
    const auto tresc = [&](const std::string& t) {
        return sql.wykonaj("SELECT string_agg(t::text, '|' ORDER BY jx_recno) FROM " + t + " t").tekst(0, 0);
    };
    std::map<std::string, std::string> czyste;
    for (const std::string& t : tabele) {
        std::string male = t;
        std::transform(male.begin(), male.end(), male.begin(), ::tolower);
        sql.wykonaj("DROP TABLE IF EXISTS kopia_" + male);
        sql.wykonaj("CREATE TABLE kopia_" + male + " AS SELECT * FROM " + male);
        czyste[male] = tresc(male);
    }
    int przypadkow = 0;
    for (const std::string& t : tabele) {
        std::string male = t;
        std::transform(male.begin(), male.end(), male.begin(), ::tolower);
        const std::vector<std::string> numery = [&] {
            std::vector<std::string> w;
            const WynikSql r = sql.wykonaj("SELECT jx_recno FROM " + male + " ORDER BY jx_recno");
            for (int i = 0; i < r.wiersze(); ++i)
                w.push_back(r.tekst(i, 0));
            return w;
        }();
        int kolejny = 0;
        for (const PoleTabeli& p : Katalog::tabela(t)->pola) {
            if (p.typ == 'D' || p.nazwa == "ROK") continue; // a NULL date is the empty one; a NULL year is no year's
            const std::size_t i = static_cast<std::size_t>(kolejny++) % numery.size();
            const std::string kolumna = identyfikatorSql(p.nazwa);
            SCOPED_TRACE(t + "." + p.nazwa + " in row " + std::to_string(i + 1));
            ++przypadkow;
            sql.wykonaj("UPDATE " + male + " SET " + kolumna + " = NULL WHERE jx_recno = " + numery[i]);
            const std::string zUsterka = tresc(male);
            const std::string wiersz =
                "Tabela " + t + " roku 2024, rekord " + std::to_string(i + 1) + ": ";
            const std::string pole = "pole " + p.nazwa + " nie ma wartości (NULL)";
            std::vector<Naprawianie::Ustalenie> ustalenia;
            {
                testy::SkryptowanyRozmowca r; // nothing asked
                Naprawianie n;
                n.przebiegi();
                ustalenia = n.aBledy;
            }
            int nazwany = 0;
            for (const auto& u : ustalenia) {
                EXPECT_EQ(u.stan, "Nie poprawiono") << u.opis;
                if (u.opis.rfind(wiersz, 0) == 0 && u.opis.find(pole) != std::string::npos) ++nazwany;
            }
            EXPECT_EQ(nazwany, 1) << ::testing::PrintToString(ustalenia);
            for (const std::string& u : tabele) {
                std::string m = u;
                std::transform(m.begin(), m.end(), m.begin(), ::tolower);
                EXPECT_EQ(tresc(m), m == male ? zUsterka : czyste[m]) << "the repair wrote into " << u;
            }
            if (t != "OBROTYD") {
                const std::string koniec = przywroc();
                EXPECT_NE(koniec.find(wiersz), std::string::npos) << koniec;
                EXPECT_NE(koniec.find(pole), std::string::npos) << koniec;
                EXPECT_EQ(koniec.find("Zmiany zostały dokonane"), std::string::npos) << koniec;
                for (const std::string& u : tabele) {
                    std::string m = u;
                    std::transform(m.begin(), m.end(), m.begin(), ::tolower);
                    EXPECT_EQ(tresc(m), m == male ? zUsterka : czyste[m]) << "the rebuild wrote into " << u;
                }
            }
            PULAZBIOROW().zamknijWszystkie();
            sql.wykonaj("UPDATE " + male + " t SET " + kolumna + " = k." + kolumna + " FROM kopia_" + male +
                        " k WHERE t.jx_recno = k.jx_recno");
            ASSERT_EQ(tresc(male), czyste[male]);
            if (HasFailure()) break;
        }
        if (HasFailure()) break;
    }
    EXPECT_GE(przypadkow, 60);
    for (const char* m : {"obrotyd", "obrotyt", "towar"})
        sql.wykonaj(std::string("DROP TABLE IF EXISTS kopia_") + m);
}

// The check of a row on the server finds its NULLs in what it read of the table once per run:
// a lock or a write of a row (as the repair and the stock rebuild make row by row) does not
// make it read the whole table again, and the NULL is still named.
TEST_F(NaprawianieSql, TheServersNullsAreReadOncePerRunAndNotAgainAfterEachLock)
{
    noweTabele();
    std::vector<Wiersz> pozycje;
    for (int numer = 1; numer <= 6; ++numer)
        pozycje.push_back(pozycja("RW ", 1, numer, 2.5));
    testy::dopiszWiersze(tabela("OBROTYT"), "OBROTYT", pozycje);
    PULAZBIOROW().zamknijWszystkie();
    testy::TabeleNaSerwerzeTestowym serwer({"OBROTYT"});
    {
        testy::SkryptowanyRozmowca r;
        ASSERT_EQ(serwer.przenies(), "");
    }
    auto& sql = PolaczenieSql::biezace();
    sql.wykonaj("UPDATE obrotyt SET ilosc = NULL WHERE numer = 4");
    zapomnijOdczytaneTabele();
    KontekstZbioru k;
    ASSERT_TRUE(k.otworz(tabela("OBROTYT").string()));
    ObszarRoboczy& o = biezacyObszar();
    std::uint64_t polecenSprawdzen = 0;
    std::vector<std::string> usterki;
    int wierszy = 0;
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        ++wierszy;
        ASSERT_TRUE(o.zablokujRekord());
        const std::uint64_t przed = sql.liczbaPolecen();
        const UsterkiWiersza u = usterkiWiersza("OBROTYT", 2024);
        polecenSprawdzen += sql.liczbaPolecen() - przed;
        if (!u.zdrowy()) usterki.push_back(std::to_string(o.numerRekordu()) + ": " + u.tekstOpisow());
        o.ustawPole("CENA", Wartosc(3.5));
        o.odblokujRekordy();
    }
    EXPECT_EQ(wierszy, 6);
    EXPECT_EQ(usterki, std::vector<std::string>{"4: pole ILOSC nie ma wartości (NULL)"});
    EXPECT_EQ(polecenSprawdzen, 1u) << "the table's NULLs read again after a lock or a write";
}


// A year of many booked headers: the repair finds whether each has items from the year's item
// keys read once, so the server is asked a few statements, not one or two a header; a header
// without items is still found (asked about again by its key), in the files as on the server.
TEST_F(NaprawianieSql, TheItemsOfAYearsHeadersAreReadOnceAndAHeaderWithoutItemsIsStillFound)
{
    constexpr int kNaglowkow = 80;
    const std::vector<Naprawianie::Ustalenie> oczekiwane{
        {"Nie poprawiono", "Dokument WZ 81/01/2024 nie posiadał żadnych pozycji"}};
    for (const bool naSerwerze : {false, true}) {
        SCOPED_TRACE(naSerwerze ? "on the server" : "in the files");
        noweTabele();
        std::vector<Wiersz> naglowki, pozycje;
        for (int numer = 1; numer <= kNaglowkow + 1; ++numer) {
            naglowki.push_back(naglowek("WZ ", numer, {{"WARTOSC_D", 2.5}, {"WARTOSC_F", 2.5}}));
            if (numer <= kNaglowkow) pozycje.push_back(pozycja("WZ ", 1, numer, 2.5));
        }
        testy::dopiszWiersze(tabela("OBROTYD"), "OBROTYD", naglowki);
        testy::dopiszWiersze(tabela("OBROTYT"), "OBROTYT", pozycje);
        PULAZBIOROW().zamknijWszystkie();
        std::optional<testy::TabeleNaSerwerzeTestowym> serwer;
        if (naSerwerze) {
            serwer.emplace(std::vector<std::string>{"OBROTYD", "OBROTYT", "TOWAR"});
            testy::SkryptowanyRozmowca r;
            ASSERT_EQ(serwer->przenies(), "");
        }
        std::vector<Naprawianie::Ustalenie> ustalenia;
        const std::uint64_t przed = naSerwerze ? PolaczenieSql::biezace().liczbaPolecen() : 0;
        {
            testy::SkryptowanyRozmowca r;
            r.oczekujPytania("Dokument WZ 81/01/2024 jest najprawdopodobniej uszkodzony. Czy chcesz zatem go usunąć?",
                             false);
            Naprawianie n;
            n.przebiegi();
            ustalenia = n.aBledy;
        }
        EXPECT_EQ(ustalenia, oczekiwane);
        EXPECT_EQ(testy::odczytaj(tabela("OBROTYD"), {"NUMER"}).size(), static_cast<std::size_t>(kNaglowkow + 1));
        if (naSerwerze) {
            EXPECT_LT(PolaczenieSql::biezace().liczbaPolecen() - przed, static_cast<std::uint64_t>(kNaglowkow))
                << "the server asked about the items once a header";
        }
    }
}

// On the server: a header dated outside its table's year (its item without a date, NULL), and
// two headers made to hold one key: the header or the pair is named once, no date is copied, no
// total is computed, and nothing of the server's rows changes.
TEST_F(NaprawianieSql, AHeaderDatedOutsideItsYearOrSharingItsKeyIsNamedAndNothingIsCopied)
{
    struct Przypadek {
        const char* zmiana;
        const char* ustalenie;
    };
    const Przypadek przypadki[] = {
        {"UPDATE obrotyd SET data_dok = '2025-01-01' WHERE numer = 5",
         "Tabela OBROTYD roku 2024, rekord 2: pole DATA_DOK zawiera 01-01-2025, datę spoza roku tabeli 2024. "
         "Dokumentu RW 5/01/2024 nie sprawdzono ani nie poprawiono."},
        {"UPDATE obrotyd SET data_dok = '1900-01-01' WHERE numer = 5",
         "Tabela OBROTYD roku 2024, rekord 2: pole DATA_DOK zawiera 01-01-1900, datę spoza roku tabeli 2024. "
         "Dokumentu RW 5/01/2024 nie sprawdzono ani nie poprawiono."},
        {"UPDATE obrotyd SET numer = 4, data_dok = '2024-01-09' WHERE numer = 5",
         "Tabela OBROTYD roku 2024, rekordy 1, 2: ten sam klucz dokumentu RW 4/01/2024 ma 2 nagłówki, więc nie "
         "wiadomo, do którego należą jego pozycje. Dokumentu nie sprawdzono ani nie poprawiono."},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.zmiana);
        noweTabele();
        testy::dopiszWiersze(tabela("OBROTYD"), "OBROTYD",
                             {naglowek("RW ", 4, {{"CENA_BRT", true}, {"WARTOSC_D", 43}, {"WARTOSC_F", 43}}),
                              naglowek("RW ", 5, {{"CENA_BRT", true}, {"WARTOSC_D", 1}, {"WARTOSC_F", 1}})});
        testy::dopiszWiersze(tabela("OBROTYT"), "OBROTYT",
                             {pozycja("RW ", 1, 4, 20), pozycja("RW ", 1, 4, 3.5), pozycja("RW ", 1, 4, 19.5),
                              pozycja("RW ", 1, 5, 2)});
        PULAZBIOROW().zamknijWszystkie();
        testy::TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT", "TOWAR"});
        {
            testy::SkryptowanyRozmowca r;
            ASSERT_EQ(serwer.przenies(), "");
        }
        PolaczenieSql::biezace().wykonaj("UPDATE obrotyt SET data_dok = NULL");
        PolaczenieSql::biezace().wykonaj(c.zmiana);
        const auto wiersze = [](const char* t) {
            const WynikSql w = PolaczenieSql::biezace().wykonaj(
                std::string("SELECT string_agg(t::text, '|' ORDER BY jx_recno) FROM ") + t + " t");
            return w.pusta(0, 0) ? std::string() : w.tekst(0, 0);
        };
        const std::string naglowkiPrzed = wiersze("obrotyd"), pozycjePrzed = wiersze("obrotyt");
        std::vector<Naprawianie::Ustalenie> ustalenia;
        {
            testy::SkryptowanyRozmowca r; // nothing asked
            Naprawianie n;
            n.przebiegi();
            ustalenia = n.aBledy;
        }
        std::vector<Naprawianie::Ustalenie> oczekiwane{{"Nie poprawiono", c.ustalenie}};
        // RW 4 alone in the first two: its items' dates come from its sound header.
        if (std::string(c.zmiana).find("numer = 4") == std::string::npos)
            for (int i = 0; i < 3; ++i)
                oczekiwane.push_back({"Poprawiono", "Brakująca data dokumentu w pozycji dokumentu RW 4/01/2024, było "
                                                    "(puste), jest " + DTOC(Data(2024, 1, 5))});
        EXPECT_EQ(ustalenia, oczekiwane);
        EXPECT_EQ(wiersze("obrotyd"), naglowkiPrzed) << "no total computed";
        const WynikSql bezDaty =
            PolaczenieSql::biezace().wykonaj("SELECT count(*) FROM obrotyt WHERE numer = 5 AND data_dok IS NULL");
        EXPECT_EQ(bezDaty.tekst(0, 0), "1") << "no date copied";
        if (std::string(c.zmiana).find("numer = 4") != std::string::npos) {
            EXPECT_EQ(wiersze("obrotyt"), pozycjePrzed);
        }
    }
}

} // namespace testy_naprawianie_sql
