// A data root switched over to a real PostgreSQL server by the maintenance run itself (the
// tables the server holds are taken over, brought up to the catalogue and tested), worked on
// through the program's own table calls, and written back to its table files.
#include "Indeksowanie.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "KorzenDanych.h"
#include "ObszarRoboczy.h"
#include "PolaczenieSql.h"
#include "Sciezki.h"
#include "SerwerSqlTestowy.h"
#include "SilnikTabeli.h"
#include "SilnikXql.h"
#include "SkryptowanyRozmowca.h"
#include "SqlManager.h"
#include "TabelaDbf.h"
#include "TabeleSql.h"
#include "Tekst.h"
#include "Zakonczenie.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace testy_przejscie_na_serwer_sql {

using namespace jx;
namespace fs = std::filesystem;

namespace {

// Answers every message of the run that makes the data (its completion notices).
class ZgodnyRozmowca : public Rozmowca {
public:
    ZgodnyRozmowca() { ustawRozmowce(this); }
    ~ZgodnyRozmowca() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        EXPECT_NE(static_cast<int>(k.rodzaj), static_cast<int>(RodzajKomunikatu::Niepowodzenie)) << k.tekst;
        return {};
    }
};

// One table's live rows: each field as its type and text.
using Wiersze = std::vector<std::vector<std::string>>;

std::string zapis(char typ, const Wartosc& w)
{
    return std::string(1, typ) + ":" + (typ == 'C' || typ == 'M' ? RTRIM(w.jakoTekst()) : w.jakoTekst());
}

class PrzejscieNaSerwer : public testy::KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        WYMAGA_SERWERA_SQL();
        for (int rok : lata)
            fs::create_directories(korzen / std::to_string(rok));
        resetujZakonczenie();
        ustawKoniecProcesu([this](int kod) { kody.push_back(kod); });
        zarejestrujSqlManager(); // as the program's start-up does
        const auto& s = testy::SerwerSqlTestowy::biezacy();
        ustawienia = {s.host, s.port, s.baza, s.uzytkownik};
        ASSERT_EQ(PolaczenieSql::biezace().polacz(ustawienia), "");
        usunTabeleSerwera();
        PolaczenieSql::biezace().rozlacz();
    }
    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        if (PolaczenieSql::biezace().polaczone()) usunTabeleSerwera();
        PolaczenieSql::biezace().rozlacz();
        ustawWyborSilnika(nullptr);
        resetujZakonczenie();
        KorzenDanych::TearDown();
    }

    static void usunTabeleSerwera()
    {
        for (const auto& t : Katalog::tabele())
            PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS " + identyfikatorSql(t.nazwa));
    }

    static std::vector<const OpisTabeli*> tabele()
    {
        std::vector<const OpisTabeli*> w;
        for (const auto& t : Katalog::tabele())
            if (!t.tymczasowa) w.push_back(&t);
        return w;
    }

    // The text the program opens a table by: the bare name of a single table, else the
    // year's path.
    std::string nazwaDoOtwarcia(const OpisTabeli& t, int rok) const
    {
        return t.pojedyncza ? t.nazwa : (korzen / std::to_string(rok) / t.nazwa).string();
    }

    fs::path plik(const OpisTabeli& t, int rok) const
    {
        const fs::path folder = t.pojedyncza ? korzen / "Tabele" : korzen / std::to_string(rok);
        for (const auto& w : fs::directory_iterator(folder))
            if (wielkieLitery(w.path().filename().string()) == t.nazwa + ".DBF") return w.path();
        return {};
    }

    // Every table file's live rows, read from the files themselves.
    std::map<std::string, Wiersze> pliki() const
    {
        std::map<std::string, Wiersze> w;
        for (const OpisTabeli* t : tabele())
            for (int rok : lata) {
                if (t->pojedyncza && rok != lata.back()) continue;
                const fs::path p = plik(*t, rok);
                EXPECT_FALSE(p.empty()) << t->nazwa << " " << rok;
                if (p.empty()) continue;
                auto tabela = TabelaDbf::otworz(p, TrybOtwarcia::Wspolny);
                std::vector<char> rekord(tabela->dlugoscRekordu());
                Wiersze& wiersze = w[t->nazwa + "/" + std::to_string(t->pojedyncza ? 0 : rok)];
                for (std::uint32_t r = 1; r <= tabela->odswiezLiczbeRekordow(); ++r) {
                    tabela->czytajRekord(r, rekord.data());
                    if (rekord[0] == '*') continue;
                    std::vector<std::string> pola;
                    for (const PoleTabeli& pole : t->pola)
                        pola.push_back(
                            zapis(pole.typ, tabela->wartosc(rekord.data(), tabela->pozycjaPola(pole.nazwa))));
                    wiersze.push_back(std::move(pola));
                }
            }
        return w;
    }

    // The same rows read through the program's own calls (a work area opened by name or path).
    std::map<std::string, Wiersze> obszary() const
    {
        std::map<std::string, Wiersze> w;
        for (const OpisTabeli* t : tabele())
            for (int rok : lata) {
                if (t->pojedyncza && rok != lata.back()) continue;
                EXPECT_NE(OTWORZZBIOR(nazwaDoOtwarcia(*t, rok), {}, false), -1) << t->nazwa;
                ObszarRoboczy& o = biezacyObszar();
                Wiersze& wiersze = w[t->nazwa + "/" + std::to_string(t->pojedyncza ? 0 : rok)];
                for (o.naPoczatek(); !o.eof(); o.pomin()) {
                    std::vector<std::string> pola;
                    for (const PoleTabeli& pole : t->pola)
                        pola.push_back(zapis(pole.typ, o.pole(pole.nazwa)));
                    wiersze.push_back(std::move(pola));
                }
                ZAMKNIJZBIOR();
            }
        return w;
    }

    void przebieg()
    {
        Indeksowanie::nowe({}, false, {}, {});
        EXPECT_TRUE(kody.empty()) << "the run ended the program";
    }

    std::shared_ptr<SqlManager> menedzer() const
    {
        const Wartosc m = ZmiennePubliczne::pobierz("oSqlManager");
        return m.jestObiektem() ? std::dynamic_pointer_cast<SqlManager>(m.obiekt()) : nullptr;
    }

    const std::vector<int> lata{2023, 2024};
    UstawieniaSql ustawienia;
    std::vector<int> kody;
};

TEST_F(PrzejscieNaSerwer, TheRunSwitchesEveryTableTheServerHoldsAndTheFilesComeBackUnchanged)
{
    // The data root as the program makes it, with rows of the user's in both years.
    {
        ZgodnyRozmowca zgoda;
        przebieg();
    }
    const std::string uwagi = "Zakup części - zażółć gęślą jaźń\r\ndruga linia";
    for (int rok : lata) {
        ASSERT_NE(OTWORZZBIOR((korzen / std::to_string(rok) / "DZIENNIK").string(), {}, false), -1);
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(RECAPPEND());
            ObszarRoboczy& o = biezacyObszar();
            o.ustawPole("ID", Wartosc(rok * 10 + i));
            o.ustawPole("NAZWA_SKR", Wartosc("KONTRAHENT Ł" + std::to_string(i)));
            o.ustawPole("DATA", Wartosc(Data(rok, i, 15)));
            o.ustawPole("K_7", Wartosc(1234.56 * i));
            o.ustawPole("TP", Wartosc(i == 2));
            o.ustawPole("UWAGI", Wartosc(uwagi + std::to_string(i)));
            RECUNLOCK();
        }
        ZAMKNIJZBIOR();
    }
    const auto przed = pliki();
    ASSERT_EQ(przed.at("DZIENNIK/2023").size(), 3u);

    // The server named in the data root's settings, the scripts folder present: the run writes
    // each table's script; the server holds no table yet, so nothing is switched.
    auto& sql = opcje()->sql();
    sql.serwer = ustawienia.serwer;
    sql.port = ustawienia.port;
    sql.baza = ustawienia.baza;
    sql.uzytkownik = ustawienia.uzytkownik;
    sql.zapisz();
    const fs::path skrypty = program / "Rdzen" / "JX" / "Baza danych" / "SQL";
    fs::create_directories(skrypty);
    ZmiennePubliczne::usun("oSqlManager");
    {
        testy::SkryptowanyRozmowca cisza;
        przebieg();
    }
    ASSERT_TRUE(menedzer());
    EXPECT_TRUE(menedzer()->aTable->empty());
    for (const OpisTabeli* t : tabele())
        EXPECT_FALSE(XDLISSQLTABLE(t->nazwa)) << t->nazwa;

    // The administrator creates the tables on the server from those scripts.
    ASSERT_EQ(PolaczenieSql::biezace().polacz(ustawienia), "");
    for (const OpisTabeli* t : tabele()) {
        std::ifstream f(skrypty / (t->nazwa + ".sql"));
        ASSERT_TRUE(f) << t->nazwa;
        PolaczenieSql::biezace().wykonajSkrypt(std::string(std::istreambuf_iterator<char>(f), {}));
    }
    PolaczenieSql::biezace().rozlacz();

    // The next start-up run (a new process: a new manager) takes every table over, silently.
    ZmiennePubliczne::usun("oSqlManager");
    {
        testy::SkryptowanyRozmowca cisza;
        przebieg();
    }
    for (const OpisTabeli* t : tabele())
        EXPECT_TRUE(XDLISSQLTABLE(t->nazwa)) << t->nazwa;
    EXPECT_EQ(SqlManager().aTable->size(), tabele().size()) << "the switch is kept in the data root";

    // The start-up's own SQL test (connect, grants, disconnect), then a quick run (lazy
    // registration, the connection test probing every table) on the switched data root.
    {
        const ObiektPtr m = SQLMANAGER();
        EXPECT_TRUE(m->wyslij("isSqlConfigured", {}).jakoLogiczna());
        const Wartosc tak[] = {Wartosc(true)};
        EXPECT_EQ(m->wyslij("Connect", tak).jakoTekst(), "");
        EXPECT_TRUE(m->wyslij("ensureGrantExecute", {}).jakoLogiczna());
        m->wyslij("disconnect", {});
        testy::SkryptowanyRozmowca cisza;
        Indeksowanie::nowe({}, false, {}, true);
        EXPECT_TRUE(kody.empty());
    }
    // The files stay as they were; the program's own reads give the same rows from the server.
    EXPECT_EQ(pliki(), przed);
    EXPECT_EQ(obszary(), przed);
    // The company's rows, under the number the switch gave the data root.
    const WynikSql naSerwerze = PolaczenieSql::biezace().wykonaj(
        "SELECT count(*) FROM dziennik WHERE rok IN (2023, 2024) AND coalesce(firma_id, 0) = $1",
        {std::to_string(idFirmySql())});
    EXPECT_EQ(naSerwerze.tekst(0, 0), "6");

    // Work through the program's calls: a change with its memo, a new row, a deleted row.
    auto po = przed;
    ASSERT_NE(OTWORZZBIOR("DZIENNIK", {}, false), -1);
    ASSERT_TRUE(XQL("FROM DZIENNIK WHERE ID={1}", 20242));
    ASSERT_TRUE(RECLOCK());
    biezacyObszar().ustawPole("UWAGI", Wartosc("poprawione na serwerze"));
    biezacyObszar().ustawPole("K_7", Wartosc(99.99));
    RECUNLOCK();
    XQLCLOSE();
    ASSERT_TRUE(XQL("FROM DZIENNIK WHERE ID={1}", 20243));
    ASSERT_TRUE(XQLDELETERECORD("DZIENNIK"));
    XQLCLOSE();
    ASSERT_TRUE(RECAPPEND());
    biezacyObszar().ustawPole("ID", Wartosc(20244));
    biezacyObszar().ustawPole("NAZWA_SKR", Wartosc("NOWY"));
    RECUNLOCK();
    PULAZBIOROW().zamknijWszystkie();
    {
        const auto kolumna = [&](const char* nazwa) {
            const auto& pola = Katalog::tabela("DZIENNIK")->pola;
            return static_cast<std::size_t>(
                std::find_if(pola.begin(), pola.end(), [&](const PoleTabeli& p) { return p.nazwa == nazwa; }) -
                pola.begin());
        };
        Wiersze& w = po.at("DZIENNIK/2024");
        w[1][kolumna("UWAGI")] = "M:poprawione na serwerze";
        w[1][kolumna("K_7")] = zapis('N', Wartosc(99.99));
        std::vector<std::string> nowy = obszary().at("DZIENNIK/2024").back();
        EXPECT_EQ(nowy[kolumna("NAZWA_SKR")], "C:NOWY");
        w.pop_back();
        w.push_back(nowy);
    }
    EXPECT_EQ(obszary(), po);

    // Back to the files: every table written from the server gives the rows worked on.
    PULAZBIOROW().zamknijWszystkie();
    for (const OpisTabeli* t : tabele())
        EXPECT_TRUE(menedzer()->updateDBF(true, {t->nazwa})) << menedzer()->ostatniBlad;
    EXPECT_EQ(pliki(), po);
}

} // namespace

} // namespace testy_przejscie_na_serwer_sql
