// Index orders of a table kept on the SQL server: one script of appends, walks, seeks, scopes,
// key changes and deletes run on the table's file and on the server gives the same rows in the
// same order.
#include "PorzadkiSql.h"
#include "BladWykonania.h"
#include "IndeksyTabel.h"
#include "Katalog.h"
#include "KluczIndeksu.h"
#include "ParserXql.h"
#include "PolaczenieSql.h"
#include "PomocTabel.h"
#include "SerwerSqlTestowy.h"
#include "SilnikXql.h"
#include "TabelaDbf.h"
#include "TabeleNaSerwerzeTestowym.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <set>

namespace jx {
namespace {

namespace fs = std::filesystem;

std::string nazwa()
{
    auto& o = biezacyObszar();
    return o.eof() ? "<EOF>" : RTRIM(o.pole("NAZWA_SKR").jakoTekst());
}

std::string przejdz(long krok = 1)
{
    std::string w;
    auto& o = biezacyObszar();
    krok > 0 ? o.naPoczatek() : o.naKoniec();
    for (; !o.eof() && !o.bof(); o.pomin(krok))
        w += nazwa() + "|";
    return w;
}

// The script: what each step saw, one line per step.
std::vector<std::string> skrypt()
{
    std::vector<std::string> z;
    if (OTWORZZBIOR("KASA", {}, false) == -1) return {"nie otwarto"};
    auto& o = biezacyObszar();
    // Polish letters, case, blanks and digits: the one-level Polish order decides.
    const char* nazwy[] = {"Żak",     "Ala", "ala", "AB", "aa", "Łoś", "Łata", "Zenon",
                           "Ąkowski", "ćma", "Ćma", "12", " x", "Łoś", "Ola",  "ósmy"};
    int i = 0;
    for (const char* n : nazwy) {
        if (!RECAPPEND()) return {"nie dopisano"};
        o.ustawPole("ROK", Wartosc(2024));
        o.ustawPole("NAZWA_SKR", Wartosc(std::string(n)));
        o.ustawPole("NUMER_DOK", Wartosc("KP " + std::to_string(100 - i)));
        o.ustawPole("DATA_DOK", Wartosc(Data(2024, 1 + i % 12, 1 + i)));
        ++i;
        RECUNLOCK();
    }
    z.push_back("naprzod " + przejdz(1));
    z.push_back("wstecz " + przejdz(-1));
    const auto szukaj = [&](const std::string& k, bool miekko, bool ostatni) {
        const bool f = DBSEEK(Wartosc(k), miekko, ostatni);
        z.push_back("seek " + k + (miekko ? " miekko" : "") + (ostatni ? " ostatni" : "") + ": " + (f ? "T " : "F ") +
                    (FOUND() ? "T " : "F ") + nazwa() + " " + (o.eof() ? "" : RTRIM(o.pole("NUMER_DOK").jakoTekst())));
    };
    szukaj("2024Łoś", false, false);
    szukaj("2024Łoś", false, true);
    szukaj("2024B", false, false);
    szukaj("2024B", true, false);
    szukaj("2024ż", true, false);
    szukaj("2024Ł", false, false);
    szukaj("2024Łoś", false, false);
    o.pomin();
    z.push_back("po seek " + nazwa());
    o.pomin(-2);
    z.push_back("wstecz 2 " + nazwa());

    // Go to top, change the key, skip 2, delete: the same records in both modes.
    o.naPoczatek();
    RECLOCK();
    o.ustawPole("NAZWA_SKR", Wartosc("Ćwierć"));
    RECUNLOCK();
    o.pomin(2);
    z.push_back("po zmianie " + nazwa());
    USUNREKORD();
    z.push_back("po usunieciu " + przejdz(1));

    ORDSCOPE(0, Wartosc("2024Ł"));
    ORDSCOPE(1, Wartosc("2024Ł"));
    z.push_back("zakres " + przejdz(1) + " wstecz " + przejdz(-1));
    szukaj("2024A", true, false);
    ORDSCOPE(0);
    ORDSCOPE(1);
    z.push_back("bez zakresu " + przejdz(1));

    z.push_back("focus " + std::to_string(ORDSETFOCUS(Wartosc(0.0))) + " " + przejdz(1));
    z.push_back("focus " + std::to_string(ORDSETFOCUS(Wartosc("dokument"))) + " " + przejdz(1));
    ZAMKNIJZBIOR();

    // Queries: the same rows in the same order, texts compared and sorted the Polish way.
    const auto zapytanie = [&](const std::string& tekst, std::vector<Wartosc> w) {
        std::string t = tekst.substr(0, 40) + ": ";
        if (!XQL(tekst, w)) return z.push_back(t + "brak");
        do
            t += nazwa() + "|";
        while (XQLNEXT());
        XQLCLOSE();
        z.push_back(t);
    };
    zapytanie("SELECT * FROM KASA ORDER BY NAZWA_SKR DESC", {});
    zapytanie("SELECT * FROM KASA WHERE NAZWA_SKR >= {1} AND NAZWA_SKR < {2} ORDER BY NAZWA_SKR",
              {Wartosc("Ala"), Wartosc("Ł")});
    zapytanie("SELECT * FROM KASA WHERE ROK = {1} AND NAZWA_SKR = {2}", {Wartosc(2024), Wartosc("Łoś")});
    zapytanie("SELECT * FROM KASA WHERE NUMER_DOK IN ({1}, {2}) OR DATA_DOK IS NULL",
              {Wartosc("KP 99"), Wartosc("KP 90")});
    zapytanie("SELECT * FROM KASA WHERE NUMER_DOK = {1} IMPORTANT_SIGN", {Wartosc("kp-99")});
    zapytanie("!SELECT * FROM KASA WHERE NAZWA_SKR > {1} ORDER BY DATA_DOK DESC", {Wartosc("a")});
    // Look-ups along the tag's leading fields: the key's start bounds the rows on both sides.
    for (const auto& [nazwa, numer] : std::vector<std::pair<const char*, const char*>>{
             {"Łoś", nullptr}, {"ćma", "KP 91"}, {"Ćma", nullptr}, {"Łos", nullptr}, {"ósmy", "KP 85"}, {"", nullptr}})
        numer ? zapytanie("!SELECT * FROM KASA WHERE ROK = {1} AND NAZWA_SKR = {2} AND NUMER_DOK = {3}",
                          {Wartosc(2024), Wartosc(nazwa), Wartosc(numer)})
              : zapytanie("!SELECT * FROM KASA WHERE ROK = {1} AND NAZWA_SKR = {2}", {Wartosc(2024), Wartosc(nazwa)});
    z.push_back("liczba " + std::to_string(XQLLICZBA("@SELECT * FROM KASA WHERE NAZWA_SKR < {1}",
                                                     std::vector<Wartosc>{Wartosc("Ł")})));
    z.push_back(
        std::string("istnieje ") +
        (XQLEXISTS("SELECT * FROM KASA WHERE NAZWA_SKR = {1}", std::vector<Wartosc>{Wartosc("ósmy")}) ? "T" : "F") +
        (XQLEXISTS("SELECT * FROM KASA WHERE NAZWA_SKR = {1}", std::vector<Wartosc>{Wartosc("ósma")}) ? "T" : "F"));

    // A table opened in record order walks so.
    if (OTWORZZBIOR("KASA", Wartosc(0.0), false) == -1) return {"nie otwarto"};
    z.push_back("otwarty w kolejnosci rekordow " + przejdz(1));

    // Look-ups matching many rows (around what the server gives whole at the first ask), the
    // numbers appended in falling order: every row, in the tag's order.
    auto& kasa = biezacyObszar();
    for (const auto& [grupa, ile] :
         std::vector<std::pair<const char*, int>>{{"G63", 63}, {"G64", 64}, {"G65", 65}, {"G200", 200}})
        for (int k = ile; k > 0; --k) {
            if (!RECAPPEND()) return {"nie dopisano"};
            kasa.ustawPole("ROK", Wartosc(2024));
            kasa.ustawPole("NAZWA_SKR", Wartosc(std::string(grupa)));
            kasa.ustawPole("NUMER_DOK", Wartosc("W " + std::to_string(1000 + k)));
            RECUNLOCK();
        }
    ZAMKNIJZBIOR();
    const auto numery = [&](const std::string& tekst, std::vector<Wartosc> w) {
        std::string t = tekst.substr(0, 60) + " " + w[1].jakoTekst() + ": ";
        int ile = 0;
        if (XQL(tekst, w)) {
            while (XQLNEXT()) {
                t += RTRIM(biezacyObszar().pole("NUMER_DOK").jakoTekst()) + "|";
                ++ile;
            }
            XQLCLOSE();
        }
        z.push_back(t + " " + std::to_string(ile));
    };
    for (const char* grupa : {"G63", "G64", "G65", "G200"}) {
        numery("SELECT * FROM KASA WHERE ROK = {1} AND NAZWA_SKR = {2}", {Wartosc(2024), Wartosc(grupa)});
        numery("SELECT TOP 64 * FROM KASA WHERE ROK = {1} AND NAZWA_SKR = {2}", {Wartosc(2024), Wartosc(grupa)});
        numery("SELECT TOP 100 * FROM KASA WHERE ROK = {1} AND NAZWA_SKR = {2}", {Wartosc(2024), Wartosc(grupa)});
        numery("SELECT * FROM KASA WHERE ROK = {1} AND NAZWA_SKR = {2} AND NUMER_DOK > {3}",
               {Wartosc(2024), Wartosc(grupa), Wartosc("W 1010")});
        z.push_back(std::string("liczba ") + grupa + " " +
                    std::to_string(XQLLICZBA("SELECT * FROM KASA WHERE ROK = {1} AND NAZWA_SKR = {2}",
                                             std::vector<Wartosc>{Wartosc(2024), Wartosc(grupa)})));
    }
    return z;
}

TEST(PorzadkiSql, OneScriptGivesTheSameRowsOnFilesAndOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    std::vector<std::string> zPlikow, zSerwera;
    {
        testy::TymczasowyKorzen korzen{2024};
        TabelaDbf::utworz(korzen.korzen / "2024" / "KASA.DBF", Katalog::tabela("KASA")->pola);
        zPlikow = skrypt();
        PULAZBIOROW().zamknijWszystkie();
    }
    {
        testy::TymczasowyKorzen korzen{2024};
        TabelaDbf::utworz(korzen.korzen / "2024" / "KASA.DBF", Katalog::tabela("KASA")->pola);
        testy::TabeleNaSerwerzeTestowym serwer({"KASA"});
        ASSERT_EQ(serwer.przenies(), "");
        zSerwera = skrypt();
        // The server answers the walk from the tag's index, on the company's and year's own columns.
        const WynikSql w = PolaczenieSql::biezace().wykonaj(
            "SELECT count(*) FROM pg_indexes WHERE indexname = 'kasa_jx_f_dokument' AND "
            "indexdef LIKE '%(firma_id, rok, jx_k_dokument, jx_recno)%'");
        EXPECT_EQ(w.tekst(0, 0), "1");
    }
    ASSERT_EQ(zPlikow.size(), zSerwera.size());
    for (std::size_t i = 0; i < zPlikow.size(); ++i)
        EXPECT_EQ(zPlikow[i], zSerwera[i]) << "step " << i;
    // The Polish one-level order: "AB" before "aa", "Ala" before "aa", Ą after A, Ł after L, Ż last.
    EXPECT_NE(zPlikow[0].find("AB|Ala|aa|ala|Ąkowski"), std::string::npos) << zPlikow[0];
    // The look-ups of many rows gave every row, in the tag's order.
    const std::string wiele = "SELECT * FROM KASA WHERE ROK = {1} AND NAZWA_SKR = {2} G200: W 1001|W 1002|";
    const auto jest =
        std::find_if(zSerwera.begin(), zSerwera.end(), [&](const std::string& l) { return l.rfind(wiele, 0) == 0; });
    ASSERT_NE(jest, zSerwera.end());
    EXPECT_TRUE(jest->ends_with("W 1200| 200")) << *jest;
}

// Empty values and every comparison operator: the rows the table files give. On the server an
// empty date is NULL, and so are the number and the text of a column added after the rows
// (made so there with naSerwerze).
std::vector<std::string> skryptPustych(const std::function<void()>& naSerwerze)
{
    std::vector<std::string> z;
    if (OTWORZZBIOR("DZIENNIK", {}, false) == -1) return {"nie otwarto"};
    struct Wiersz {
        const char* nazwa;
        Data data;
        double wartosc;
        bool tp;
    };
    const Wiersz wiersze[] = {{"A", Data(), 1.01, true},
                              {"", Data(2024, 3, 1), 0, false},
                              {"B", Data(), 1.005, false},
                              {"C", Data(2024, 5, 1), -2.5, true},
                              {"Ł", Data(2024, 3, 1), 10, false},
                              {"D", Data(2024, 6, 1), 0, false}};
    int numer = 0;
    for (const Wiersz& w : wiersze) {
        if (!RECAPPEND()) return {"nie dopisano"};
        auto& o = biezacyObszar();
        o.ustawPole("ROK", Wartosc(2024));
        o.ustawPole("NUMER_DOK", Wartosc(std::to_string(++numer)));
        o.ustawPole("NAZWA_SKR", Wartosc(std::string(w.nazwa)));
        o.ustawPole("DATA", Wartosc(w.data));
        o.ustawPole("WARTOSC_R", Wartosc(w.wartosc));
        o.ustawPole("TP", Wartosc(w.tp));
        RECUNLOCK();
    }
    ZAMKNIJZBIOR();
    naSerwerze();
    const auto wiersze_ = [&](const std::string& tekst, std::vector<Wartosc> w) {
        std::string t = tekst + ": ";
        if (XQL(tekst + " ORDER BY NUMER_DOK", w)) {
            while (XQLNEXT())
                t += RTRIM(biezacyObszar().pole("NUMER_DOK").jakoTekst()) + "|";
            XQLCLOSE();
        }
        z.push_back(t);
    };
    const char* operatory[] = {"=", "<>", "<", "<=", ">", ">="};
    const std::vector<std::pair<const char*, Wartosc>> przypadki = {
        {"DATA", Wartosc(Data())},           {"DATA", Wartosc(Data(2024, 3, 1))}, {"NAZWA_SKR", Wartosc("")},
        {"NAZWA_SKR", Wartosc("B")},         {"WARTOSC_R", Wartosc(1.005)},       {"WARTOSC_R", Wartosc(0.0)},
        {"WARTOSC_R", Wartosc(1.01)},        {"TP", Wartosc(false)},              {"TP", Wartosc(true)},
    };
    for (const auto& [kolumna, wartosc] : przypadki)
        for (const char* op : operatory) {
            const std::string k = kolumna;
            wiersze_("SELECT * FROM DZIENNIK WHERE " + k + " " + op + " {1}", {wartosc});
            wiersze_("SELECT * FROM DZIENNIK WHERE {1} " + std::string(op) + " " + k, {wartosc});
        }
    wiersze_("SELECT * FROM DZIENNIK WHERE DATA IN ({1}, {2})", {Wartosc(Data()), Wartosc(Data(2024, 5, 1))});
    wiersze_("SELECT * FROM DZIENNIK WHERE NOT (DATA IN ({1}))", {Wartosc(Data(2024, 5, 1))});
    wiersze_("SELECT * FROM DZIENNIK WHERE NOT (DATA IN ({1}))", {Wartosc(Data())});
    wiersze_("SELECT * FROM DZIENNIK WHERE DATA NOT IN ({1})", {Wartosc(Data())});
    wiersze_("SELECT * FROM DZIENNIK WHERE DATA NOT IN ({1}, {2})", {Wartosc(Data()), Wartosc(Data())});
    wiersze_("SELECT * FROM DZIENNIK WHERE DATA NOT IN ({1}, {2})", {Wartosc(Data()), Wartosc(Data(2024, 5, 1))});
    wiersze_("SELECT * FROM DZIENNIK WHERE NOT (DATA NOT IN ({1}))", {Wartosc(Data())});
    wiersze_("SELECT * FROM DZIENNIK WHERE WARTOSC_R IN ({1}, {2})", {Wartosc(0.0), Wartosc(1.005)});
    wiersze_("SELECT * FROM DZIENNIK WHERE NAZWA_SKR IN ({1})", {Wartosc("")});
    wiersze_("SELECT * FROM DZIENNIK WHERE DATA = {1} AND WARTOSC_R > {2}", {Wartosc(Data()), Wartosc(1.0)});
    z.push_back("liczba " + std::to_string(XQLLICZBA("@SELECT * FROM DZIENNIK WHERE DATA < {1}",
                                                     std::vector<Wartosc>{Wartosc(Data(2024, 4, 1))})));
    return z;
}

TEST(PorzadkiSql, ALookUpAlongATagLeavesTheSessionAsItWas)
{
    // A first-row look-up along the tag asks the server for its generic plan in the same round
    // trip and undoes that after it, also when the statement fails; the connection goes on.
    WYMAGA_SERWERA_SQL();
    testy::TymczasowyKorzen korzen{2024};
    TabelaDbf::utworz(korzen.korzen / "2024" / "KASA.DBF", Katalog::tabela("KASA")->pola);
    testy::TabeleNaSerwerzeTestowym serwer({"KASA"});
    ASSERT_EQ(serwer.przenies(), "");
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    for (const char* n : {"Łoś", "Ala"}) {
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("ROK", Wartosc(2024));
        biezacyObszar().ustawPole("NAZWA_SKR", Wartosc(std::string(n)));
        RECUNLOCK();
    }
    const auto szukaj = [](const char* n) {
        if (!XQL("!SELECT * FROM KASA WHERE ROK = {1} AND NAZWA_SKR = {2}",
                 std::vector<Wartosc>{Wartosc(2024), Wartosc(std::string(n))}))
            return std::string("brak");
        const std::string w = nazwa();
        XQLCLOSE();
        return w;
    };
    auto& p = PolaczenieSql::biezace();
    EXPECT_EQ(szukaj("Łoś"), "Łoś");
    EXPECT_EQ(szukaj("Łos"), "brak");
    EXPECT_EQ(p.wykonaj("SHOW plan_cache_mode").tekst(0, 0), "auto");
    {
        TransakcjaSql t;
        EXPECT_THROW(p.wykonaj("SELECT 1 / (SELECT count(*) - count(*) FROM kasa)"), BladWykonania);
        try {
            szukaj("Ala");
            ADD_FAILURE() << "the look-up ran in a failed transaction";
        } catch (const BladWykonania& b) {
            EXPECT_NE(b.tekst().find("current transaction is aborted"), std::string::npos) << b.tekst();
        }
    }
    EXPECT_EQ(p.wykonaj("SHOW plan_cache_mode").tekst(0, 0), "auto");
    EXPECT_EQ(szukaj("Ala"), "Ala");
    ZAMKNIJZBIOR();
}

TEST(PorzadkiSql, APlainLookUpAlongATagIsOneStatementThatBringsItsRows)
{
    // The form the program uses for a look-up (every matching row, the area on the first) asks
    // the server once, as "!" does: the rows come whole, and the walk over them reads nothing.
    WYMAGA_SERWERA_SQL();
    testy::TymczasowyKorzen korzen{2024};
    TabelaDbf::utworz(korzen.korzen / "2024" / "KASA.DBF", Katalog::tabela("KASA")->pola);
    testy::TabeleNaSerwerzeTestowym serwer({"KASA"});
    ASSERT_EQ(serwer.przenies(), "");
    auto& p = PolaczenieSql::biezace();
    p.wykonaj("INSERT INTO KASA (NAZWA_SKR, NUMER_DOK, ROK, FIRMA_ID) VALUES ('Łoś', 'KP 2', 2024, 0), "
              "('Ala', 'KP 1', 2024, 0), ('Łoś', 'KP 1', 2024, 0), ('Łoś', 'KP 3', 2023, 0)");
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1); // the table open, as a window keeps it
    struct Przypadek {
        const char* tekst;
        std::vector<Wartosc> wartosci;
        std::string wiersze;
    };
    const std::vector<Przypadek> przypadki = {
        {"FROM KASA WHERE ROK={1} AND NAZWA_SKR={2}", {Wartosc(2024), Wartosc("Łoś")}, "Łoś KP 1|Łoś KP 2|"},
        {"FROM KASA WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}",
         {Wartosc(2024), Wartosc("Łoś"), Wartosc("KP 2")},
         "Łoś KP 2|"},
        {"SELECT * FROM KASA WHERE ROK={1} AND NAZWA_SKR={2}", {Wartosc(2024), Wartosc("Ala")}, "Ala KP 1|"},
    };
    for (const Przypadek& c : przypadki)
        for (int raz = 0; raz < 2; ++raz) {
            const std::uint64_t przed = p.liczbaPolecen();
            std::string w;
            ASSERT_TRUE(XQL(c.tekst, c.wartosci)) << c.tekst;
            while (XQLNEXT())
                w += nazwa() + " " + RTRIM(biezacyObszar().pole("NUMER_DOK").jakoTekst()) + "|";
            EXPECT_EQ(p.liczbaPolecen() - przed, 1u) << c.tekst;
            XQLCLOSE();
            EXPECT_EQ(w, c.wiersze) << c.tekst;
        }
    ZAMKNIJZBIOR();
}

TEST(PorzadkiSql, EmptyValuesAndEveryOperatorGiveTheSameRowsOnFilesAndOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    std::vector<std::string> zPlikow, zSerwera;
    {
        testy::TymczasowyKorzen korzen{2024};
        TabelaDbf::utworz(korzen.korzen / "2024" / "DZIENNIK.DBF", Katalog::tabela("DZIENNIK")->pola);
        zPlikow = skryptPustych([] {});
        PULAZBIOROW().zamknijWszystkie();
    }
    {
        testy::TymczasowyKorzen korzen{2024};
        TabelaDbf::utworz(korzen.korzen / "2024" / "DZIENNIK.DBF", Katalog::tabela("DZIENNIK")->pola);
        testy::TabeleNaSerwerzeTestowym serwer({"DZIENNIK"});
        ASSERT_EQ(serwer.przenies(), "");
        zSerwera = skryptPustych([] {
            PULAZBIOROW().zamknijWszystkie();
            PolaczenieSql::biezace().wykonaj(
                "UPDATE dziennik SET nazwa_skr = NULL, wartosc_r = NULL, tp = NULL WHERE numer_dok = '2'");
        });
    }
    ASSERT_EQ(zPlikow.size(), zSerwera.size());
    for (std::size_t i = 0; i < zPlikow.size(); ++i)
        EXPECT_EQ(zPlikow[i], zSerwera[i]);
    // The cases the files answer so: an empty date is found by =, 1.005 is no 1.01.
    EXPECT_EQ(zPlikow[0], "SELECT * FROM DZIENNIK WHERE DATA = {1}: 1|3|");
    // Not in a list of empty dates: every row with a date.
    EXPECT_NE(std::find(zPlikow.begin(), zPlikow.end(), "SELECT * FROM DZIENNIK WHERE DATA NOT IN ({1}): 2|4|5|6|"),
              zPlikow.end());
    EXPECT_NE(std::find(zPlikow.begin(), zPlikow.end(), "SELECT * FROM DZIENNIK WHERE WARTOSC_R = {1}: "),
              zPlikow.end());
}

// The query texts of the program's own code (whole literals given to XQL, XQLEXISTS and
// XQLLICZBA; native "#" texts and joins have tests of their own): each runs on the server.
TEST(PorzadkiSql, EveryQueryTextOfTheProgramRunsOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    const std::regex wywolanie(R"re(\bXQL(?:EXISTS|LICZBA)?\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)([,)]))re");
    const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    std::set<std::string> teksty;
    for (const auto& w : fs::recursive_directory_iterator(JX_ZRODLA)) {
        const std::string sciezka = w.path().string();
        if (w.path().extension() != ".cpp" || sciezka.find("/tests/") != std::string::npos ||
            sciezka.find("/build") != std::string::npos || sciezka.find("/.") != std::string::npos)
            continue;
        const std::string tresc = testy::czytajPlik(w.path());
        for (std::sregex_iterator i(tresc.begin(), tresc.end(), wywolanie), e; i != e; ++i) {
            std::string t;
            const std::string czesci = (*i)[1];
            for (std::sregex_iterator j(czesci.begin(), czesci.end(), literal); j != std::sregex_iterator(); ++j)
                t += (*j)[1];
            if (t.empty() || t[0] == '#' || t.find(" JOIN ") != std::string::npos ||
                t.find("FROM ") == std::string::npos)
                continue;
            if (t.find("FROM ") + 5 >= t.size() || t.back() == ' ') continue; // a text built further on
            teksty.insert(t);
        }
    }
    ASSERT_GT(teksty.size(), 20u);
    std::set<std::string> tabele;
    for (const std::string& t : teksty)
        tabele.insert(xql::parsuj(t).tabela);
    testy::TymczasowyKorzen korzen{2024};
    testy::TabeleNaSerwerzeTestowym serwer({tabele.begin(), tabele.end()});
    ASSERT_EQ(serwer.przenies(), "");
    for (const std::string& t : teksty) {
        SCOPED_TRACE(t);
        const std::vector<Wartosc> wartosci(static_cast<std::size_t>(xql::parsuj(t).najwyzszaWartosc));
        try {
            XQLLICZBA(t, wartosci);
            if (XQL(t, wartosci)) XQLCLOSE();
        } catch (const BladWykonania& b) {
            ADD_FAILURE() << b.tekst();
        }
    }
}

// Rows of KASA with Polish letters, case, blanks, digits and an empty name.
bool dopiszNazwy()
{
    if (OTWORZZBIOR("KASA", {}, false) == -1) return false;
    auto& o = biezacyObszar();
    const char* nazwy[] = {"Żak", "Ala", "ala", "AB", "aa",  "Łoś", "Łata", "Zenon", "Ąkowski",
                           "ćma", "Ćma", "12",  " x", "Łoś", "Ola", "ósmy", ""};
    int i = 0;
    for (const char* n : nazwy) {
        if (!RECAPPEND()) return false;
        o.ustawPole("ROK", Wartosc(2024));
        o.ustawPole("NAZWA_SKR", Wartosc(std::string(n)));
        o.ustawPole("DATA_DOK", Wartosc(Data(2024, 1 + i % 3, 1 + i)));
        ++i;
        RECUNLOCK();
    }
    ZAMKNIJZBIOR();
    return true;
}

std::string wiersze(const std::string& tekst, const std::vector<Wartosc>& w)
{
    std::string t;
    if (!XQL(tekst, w)) return "brak";
    while (XQLNEXT()) // the first XQLNEXT gives the first row
        t += nazwa() + "|";
    XQLCLOSE();
    return t;
}

// Native "#" texts sort and compare texts as the table files do: each is run on the server and
// gives the rows (in their order) that a text of the program's grammar gives on the files.
TEST(PorzadkiSql, NativeTextsSortAndCompareTextsAsTheFilesDo)
{
    WYMAGA_SERWERA_SQL();
    struct Przypadek {
        const char* naPlikach;
        const char* natywny;
        std::vector<Wartosc> wartosci;
        bool bezPowtorzen = false; // DISTINCT: the files' rows without repeated names
    };
    const std::vector<Przypadek> przypadki = {
        {"SELECT * FROM KASA ORDER BY NAZWA_SKR", "#SELECT * FROM KASA ORDER BY [NAZWA_SKR]", {}},
        {"SELECT * FROM KASA ORDER BY NAZWA_SKR DESC", "#SELECT NAZWA_SKR, ID FROM KASA ORDER BY 1 DESC, 2", {}},
        {"SELECT * FROM KASA ORDER BY DATA_DOK DESC, NAZWA_SKR",
         "#SELECT NAZWA_SKR AS N, NAZWA_SKR, DATA_DOK FROM KASA ORDER BY DATA_DOK DESC, N",
         {}},
        {"SELECT * FROM KASA WHERE NAZWA_SKR >= {1} AND NAZWA_SKR < {2} ORDER BY NAZWA_SKR",
         "#SELECT * FROM KASA WHERE NAZWA_SKR >= {1} AND NAZWA_SKR < {2} ORDER BY NAZWA_SKR",
         {Wartosc("Ala"), Wartosc("Łata")}},
        {"SELECT * FROM KASA WHERE NAZWA_SKR >= {1} AND NAZWA_SKR <= {2} ORDER BY NAZWA_SKR DESC",
         "#SELECT * FROM KASA WHERE NAZWA_SKR BETWEEN {1} AND {2} ORDER BY NAZWA_SKR DESC",
         {Wartosc("AB"), Wartosc("Ćma")}},
        {"SELECT * FROM KASA WHERE NAZWA_SKR > {1} ORDER BY NAZWA_SKR",
         "#SELECT NAZWA_SKR FROM KASA WHERE NAZWA_SKR > 'Z' ORDER BY 1",
         {Wartosc("Z")}},
        {"SELECT * FROM KASA ORDER BY NAZWA_SKR DESC",
         "#SELECT DISTINCT NAZWA_SKR FROM KASA ORDER BY NAZWA_SKR DESC",
         {},
         true},
    };
    std::vector<std::string> zPlikow, zSerwera;
    {
        testy::TymczasowyKorzen korzen{2024};
        TabelaDbf::utworz(korzen.korzen / "2024" / "KASA.DBF", Katalog::tabela("KASA")->pola);
        ASSERT_TRUE(dopiszNazwy());
        for (const auto& p : przypadki) {
            std::string w = wiersze(p.naPlikach, p.wartosci);
            if (p.bezPowtorzen) {
                std::string bez, poprzedni = "|";
                for (std::size_t i = 0, j; (j = w.find('|', i)) != std::string::npos; i = j + 1)
                    if (const std::string n = w.substr(i, j - i + 1); n != poprzedni) bez += poprzedni = n;
                w = bez;
            }
            zPlikow.push_back(w);
        }
        PULAZBIOROW().zamknijWszystkie();
    }
    {
        testy::TymczasowyKorzen korzen{2024};
        TabelaDbf::utworz(korzen.korzen / "2024" / "KASA.DBF", Katalog::tabela("KASA")->pola);
        testy::TabeleNaSerwerzeTestowym serwer({"KASA"});
        ASSERT_EQ(serwer.przenies(), "");
        ASSERT_TRUE(dopiszNazwy());
        for (const auto& p : przypadki) {
            try {
                zSerwera.push_back(wiersze(p.natywny, p.wartosci));
            } catch (const BladWykonania& b) {
                zSerwera.push_back(b.tekst());
            }
        }
    }
    ASSERT_EQ(zPlikow.size(), zSerwera.size());
    for (std::size_t i = 0; i < zPlikow.size(); ++i)
        EXPECT_EQ(zPlikow[i], zSerwera[i]) << przypadki[i].natywny;
    EXPECT_EQ(zPlikow[0].substr(0, 20), "| x|12|AB|Ala|aa|ala") << "an empty name first, \"AB\" before \"aa\"";
}

// Native "#" texts on server tables: a text column is as wide as its longest value in
// characters (not UTF-8 bytes), a memo comes whole, and XQLLICZBA runs them as XQL does.
TEST(PorzadkiSql, NativeResultsKeepTheirTextsAndCount)
{
    WYMAGA_SERWERA_SQL();
    testy::TymczasowyKorzen korzen{2024};
    testy::TabeleNaSerwerzeTestowym serwer({"DZIENNIK"});
    ASSERT_EQ(serwer.przenies(), "");
    const std::string dlugi(300, 'x');
    PolaczenieSql::biezace().wykonaj("INSERT INTO DZIENNIK (NAZWA_SKR, UWAGI, ROK) VALUES ('Łoś', 'krótka', 2024), "
                                     "('Ab', $1, 2024)",
                                     {dlugi + "ż"});
    ASSERT_TRUE(XQL("#SELECT NAZWA_SKR, UWAGI FROM DZIENNIK ORDER BY UWAGI", {}));
    auto& o = biezacyObszar();
    EXPECT_EQ(o.pole("NAZWA_SKR").jakoTekst(), "Łoś") << "three letters wide, not five bytes";
    EXPECT_EQ(o.pole("UWAGI").jakoTekst(), "krótka") << "a memo is not padded to the longest";
    ASSERT_TRUE(XQLNEXT());
    ASSERT_TRUE(XQLNEXT());
    EXPECT_EQ(o.pole("NAZWA_SKR").jakoTekst(), "Ab ");
    EXPECT_EQ(o.pole("UWAGI").jakoTekst(), dlugi + "ż") << "nor cut";
    XQLCLOSE();
    EXPECT_EQ(XQLLICZBA("#SELECT * FROM DZIENNIK WHERE ROK = {1}", std::vector<Wartosc>{Wartosc(2024)}), 2);
    EXPECT_EQ(
        XQLLICZBA("#UPDATE DZIENNIK SET NUMER_DOK = 'x' WHERE NAZWA_SKR = {1}", std::vector<Wartosc>{Wartosc("Ab")}),
        1);
}

// Opening a server table reads no row: a row changed on the server after the open is read as
// it is now when the area reaches it. A record's number is its row's place counted from the
// year's first row: a row of another year between is a number without a row (a deleted record
// the walks pass over); rows appended after the open, by anyone, are numbered on.
TEST(PorzadkiSql, OpenReadsNoRowAndTheAreaReadsRowsWhenItReachesThem)
{
    WYMAGA_SERWERA_SQL();
    testy::TymczasowyKorzen korzen{2024};
    testy::TabeleNaSerwerzeTestowym serwer({"KASA"});
    ASSERT_EQ(serwer.przenies(), "");
    auto& p = PolaczenieSql::biezace();
    p.wykonaj("INSERT INTO KASA (NAZWA_SKR, NUMER_DOK, ROK, FIRMA_ID) VALUES ('B', 'przed', 2024, 0), "
              "('zeszły', 'x', 2023, 0), ('A', 'przed', 2024, 0)");
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    p.wykonaj("UPDATE KASA SET NUMER_DOK = 'po' WHERE NAZWA_SKR = 'A'");
    auto& o = biezacyObszar();
    o.naPoczatek();
    EXPECT_EQ(nazwa(), "A");
    EXPECT_EQ(RTRIM(o.pole("NUMER_DOK").jakoTekst()), "po") << "read when reached, not at the open";
    EXPECT_EQ(o.numerRekordu(), 3u) << "counted from the year's first row";
    o.pomin();
    EXPECT_EQ(nazwa(), "B");
    EXPECT_EQ(o.numerRekordu(), 1u);
    ORDSETFOCUS(Wartosc(0.0));
    EXPECT_EQ(przejdz(1), "B|A|");
    o.idzDo(2);
    EXPECT_TRUE(o.usuniety()) << "the other year's row is no record of this year";
    EXPECT_EQ(o.liczbaZywychRekordow(), 2u);
    // Written under its lock, the number without a row touches no other year's row.
    ASSERT_TRUE(RECLOCK());
    EXPECT_TRUE(o.usuniety());
    o.ustawPole("NUMER_DOK", Wartosc("nadpisany"));
    RECUNLOCK();
    EXPECT_EQ(RTRIM(p.wykonaj("SELECT numer_dok FROM kasa WHERE nazwa_skr = 'zeszły'").tekst(0, 0)), "x");

    // Appended after the open by another program, and by this one: numbered on, in both orders.
    p.wykonaj("INSERT INTO KASA (NAZWA_SKR, NUMER_DOK, ROK, FIRMA_ID) VALUES ('zeszły2', 'x', 2023, 0), "
              "('C', 'po', 2024, 0), ('D', 'po', 2024, 1)");
    EXPECT_EQ(przejdz(1), "B|A|C|");
    ASSERT_TRUE(RECAPPEND());
    o.ustawPole("NAZWA_SKR", Wartosc("AA"));
    RECUNLOCK();
    const std::uint32_t dopisany = o.numerRekordu();
    EXPECT_GT(dopisany, 6u) << "past the rows the server numbered before it";
    EXPECT_EQ(przejdz(1), "B|A|C|AA|");
    ORDSETFOCUS(Wartosc(1.0));
    EXPECT_EQ(przejdz(1), "A|AA|B|C|");
    ZAMKNIJZBIOR();

    // Another open numbers the rows the same way.
    ASSERT_NE(OTWORZZBIOR("KASA", {}, false), -1);
    biezacyObszar().idzDo(dopisany);
    EXPECT_EQ(nazwa(), "AA");
    ZAMKNIJZBIOR();
}

TEST(PorzadkiSql, KeysAreWrittenInSqlFieldByField)
{
    testy::TymczasowyKorzen korzen{2024};
    const fs::path plik = korzen.korzen / "T.DBF";
    TabelaDbf::utworz(plik, {{"ROK", 'N', 4, 0}, {"NAZWA", 'C', 10, 0}, {"KWOTA", 'N', 8, 2}, {"DATA", 'D', 8, 0}});
    auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wspolny);
    EXPECT_EQ(kluczIndeksuSql(KluczIndeksu("STR(ROK,4)+NAZWA+DTOS(DATA)", *t), t->pola()),
              "lpad(round(coalesce(\"rok\", 0)::numeric, 0)::text, 4) || rpad(coalesce(\"nazwa\"::text, ''), 10) || "
              "jx_dtos(\"data\")");
    EXPECT_NE(kluczIndeksuSql(KluczIndeksu("KWOTA", *t), t->pola()).find("translate("), std::string::npos)
        << "a lone number in the order-preserving form";
    try {
        kluczIndeksuSql(KluczIndeksu("UPPER(NAZWA)", *t), t->pola());
        FAIL() << "a key the server cannot index";
    } catch (const BladWykonania& b) {
        EXPECT_NE(b.tekst().find("UPPER(NAZWA)"), std::string::npos) << b.tekst();
    }
}

} // namespace
} // namespace jx
