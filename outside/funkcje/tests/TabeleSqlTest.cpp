// Tables switched over to a real PostgreSQL server and back to their files.
#include "TabeleSql.h"
#include "BladWykonania.h"
#include "Katalog.h"
#include "PolaczenieSql.h"
#include "PomocTabel.h"
#include "SerwerSqlTestowy.h"
#include "SqlManager.h"
#include "TabelaDbf.h"
#include "Tekst.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

namespace jx {
namespace {

namespace fs = std::filesystem;
using testy::SerwerSqlTestowy;

using Wiersz = std::map<std::string, Wartosc>;

class TabeleSql : public ::testing::Test {
protected:
    void SetUp() override
    {
        WYMAGA_SERWERA_SQL();
        SerwerSqlTestowy::opcjeSerwera();
        menedzer = std::make_shared<SqlManager>();
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer));
        ASSERT_EQ(menedzer->Connect(true), "");
        for (const char* t : {"WPISY", "KASA"})
            PolaczenieSql::biezace().wykonaj(std::string("DROP TABLE IF EXISTS ") + t);
    }
    void TearDown() override
    {
        PolaczenieSql::biezace().rozlacz();
        ZmiennePubliczne::usun("oSqlManager");
        ZmiennePubliczne::usun("Opcje");
    }

    // A table file of the catalogue's structure with these rows; "*" in a row deletes it.
    fs::path plik(const std::string& tabela, int rok, const std::vector<Wiersz>& wiersze,
                  std::vector<PoleTabeli> pola = {})
    {
        if (pola.empty()) pola = Katalog::tabela(tabela)->pola;
        fs::create_directories(korzen.korzen / std::to_string(rok));
        const fs::path p = korzen.korzen / std::to_string(rok) / (tabela + ".DBF");
        TabelaDbf::utworz(p, pola);
        auto t = TabelaDbf::otworz(p, TrybOtwarcia::Wylaczny);
        for (const Wiersz& w : wiersze) {
            std::vector<char> r = t->pustyRekord();
            for (const auto& [pole, wartosc] : w)
                if (pole != "*") t->ustawWartosc(r.data(), t->pozycjaPola(pole), wartosc);
            if (w.count("*")) r[0] = '*';
            t->dopiszRekord(r.data(), &r);
        }
        return p;
    }

    std::vector<Wiersz> zywe(const fs::path& p, const std::vector<std::string>& pola)
    {
        auto t = TabelaDbf::otworz(p, TrybOtwarcia::Wspolny);
        std::vector<Wiersz> wynik;
        std::vector<char> r(t->dlugoscRekordu());
        for (std::uint32_t n = 1; n <= t->liczbaRekordow(); ++n) {
            t->czytajRekord(n, r.data());
            if (r[0] == '*') continue;
            Wiersz w;
            for (const auto& pole : pola)
                w[pole] = t->wartosc(r.data(), t->pozycjaPola(pole));
            wynik.push_back(w);
        }
        return wynik;
    }

    long liczba(const std::string& sql, const std::vector<ParametrSql>& p = {})
    {
        return std::stol(PolaczenieSql::biezace().wykonaj(sql, p).tekst(0, 0));
    }

    testy::TymczasowyKorzen korzen{2024};
    std::shared_ptr<SqlManager> menedzer;
};

std::string opis(const Wiersz& w)
{
    std::string s;
    for (const auto& [k, v] : w)
        s += k + "=" + v.opis() + "; ";
    return s;
}

TEST_F(TabeleSql, SwitchedOverAndWrittenBackEveryRowAndMemoUnchanged)
{
    const std::string dlugaNotatka = "Zażółć gęślą jaźń\r\nlinia druga\r\n" + std::string(1500, 'x');
    const std::vector<Wiersz> rok2023 = {
        {{"ID", 1.0},
         {"NAZWA_SKR", "Łódzka Spółka"},
         {"WARTOSC_R", 1234.56},
         {"DATA", Data::stod("20230105")},
         {"TP", true},
         {"UWAGI", dlugaNotatka},
         {"KURS", 4.3215}},
        {{"ID", 2.0}, {"NAZWA_SKR", "usunięta"}, {"*", true}},
        {{"ID", 3.0}, {"NAZWA_SKR", ""}, {"WARTOSC_R", -0.01}, {"UWAGI", ""}},
    };
    const std::vector<Wiersz> rok2024 = {{{"ID", 4.0}, {"NAZWA_SKR", "Kowalski"}, {"NOTATKI", "krótka"}}};
    const fs::path p2023 = plik("WPISY", 2023, rok2023);
    const fs::path p2024 = plik("WPISY", 2024, rok2024);
    const std::vector<std::string> pola = {"ID",    "NAZWA_SKR", "WARTOSC_R", "DATA",     "TP",
                                           "UWAGI", "NOTATKI",   "KURS",      "DATA_ZDAR"};
    const auto przed2023 = zywe(p2023, pola);
    const auto przed2024 = zywe(p2024, pola);
    ASSERT_EQ(przed2023.size(), 2u);

    EXPECT_FALSE(XDLISSQLTABLE("WPISY"));
    const Wartosc argumenty[] = {Wartosc(true), Wartosc(std::make_shared<Tablica>(Tablica{Wartosc("WPISY")}))};
    ASSERT_TRUE(menedzer->wyslij("updateSQL", argumenty).jakoLogiczna()) << menedzer->ostatniBlad;
    EXPECT_TRUE(XDLISSQLTABLE("WPISY"));
    EXPECT_FALSE(XDLISSQLTABLE("KASA"));
    EXPECT_EQ(liczba("SELECT count(*) FROM WPISY WHERE ROK = 2023 AND FIRMA_ID = 0"), 2);
    EXPECT_EQ(liczba("SELECT count(*) FROM WPISY WHERE ROK = 2024"), 1);
    EXPECT_EQ(PolaczenieSql::biezace().wykonaj("SELECT UWAGI FROM WPISY WHERE ID = 1").tekst(0, 0), dlugaNotatka);

    // A second transfer replaces the rows, never doubles them.
    ASSERT_TRUE(menedzer->updateSQL(true, {"WPISY"}));
    EXPECT_EQ(liczba("SELECT count(*) FROM WPISY"), 3);
    EXPECT_EQ(menedzer->aTable->size(), 1u);

    fs::remove(p2023);
    fs::remove(p2024);
    ASSERT_TRUE(menedzer->updateDBF(true, {"WPISY"})) << menedzer->ostatniBlad;
    const auto po2023 = zywe(p2023, pola);
    const auto po2024 = zywe(p2024, pola);
    ASSERT_EQ(po2023.size(), przed2023.size());
    for (std::size_t i = 0; i < po2023.size(); ++i)
        EXPECT_EQ(opis(po2023[i]), opis(przed2023[i]));
    ASSERT_EQ(po2024.size(), 1u);
    EXPECT_EQ(opis(po2024[0]), opis(przed2024[0]));
    EXPECT_FALSE(fs::exists(korzen.korzen / "2023" / "WPISY.JXSQL.DBF"));
}

TEST_F(TabeleSql, ServerSideWritesReachTheFilesAsOtherReadersReadThem)
{
    const fs::path p = plik("KASA", 2024, {{{"NAZWA_SKR", "Kasa główna"}, {"DATA_DOK", Data::stod("20240301")}}});
    ASSERT_TRUE(menedzer->updateSQL(true, {"KASA"}));
    PolaczenieSql::biezace().wykonaj("UPDATE KASA SET NUMER_DOK = $1", {std::string("KP 1/03/2024")});
    PolaczenieSql::biezace().wykonaj("INSERT INTO KASA (NAZWA_SKR, DATA_DOK, ROK, FIRMA_ID) VALUES ($1, NULL, 2024, 0)",
                                     {std::string("Źródło")});
    ASSERT_TRUE(menedzer->updateDBF(true, {"KASA"}));
    const auto w = zywe(p, {"NAZWA_SKR", "NUMER_DOK", "DATA_DOK", "ROK"});
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(RTRIM(w[0].at("NUMER_DOK").jakoTekst()), "KP 1/03/2024");
    EXPECT_EQ(RTRIM(w[1].at("NAZWA_SKR").jakoTekst()), "Źródło");
    EXPECT_TRUE(w[1].at("DATA_DOK").data().pusta());
    EXPECT_EQ(w[1].at("ROK").jakoLiczba(), 2024);

    // An independent reader sees the same rows.
    const std::string skrypt = korzen.korzen.string() + "/czytaj.py";
    std::ofstream(skrypt) << "import sys\nfrom dbfread import DBF\n"
                             "for r in DBF(sys.argv[1], encoding='cp852'):\n"
                             "    print(r['NAZWA_SKR'] + '|' + r['NUMER_DOK'] + '|' + str(r['DATA_DOK']) + '|' + "
                             "str(int(r['ROK'])))\n";
    FILE* f = ::popen(("/usr/bin/python3 " + skrypt + " " + p.string() + " 2>&1").c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string wyjscie;
    char bufor[512];
    while (std::fgets(bufor, sizeof bufor, f))
        wyjscie += bufor;
    ::pclose(f);
    ASSERT_EQ(wyjscie.find("No module named"), std::string::npos)
        << "python3-dbfread (scripts/install-deps.sh) is needed";
    EXPECT_EQ(wyjscie, "Kasa główna|KP 1/03/2024|2024-03-01|2024\nŹródło||None|2024\n");
}

TEST_F(TabeleSql, FailedTransferLeavesTheFilesInUseAndTheServerAsBefore)
{
    // A file whose column is wider than the catalogue's holds a text the server column refuses.
    auto pola = Katalog::tabela("KASA")->pola;
    for (auto& p : pola)
        if (p.nazwa == "NAZWA_SKR") p.dlugosc = 80;
    const fs::path p = plik("KASA", 2024, {{{"NAZWA_SKR", "krótka"}}, {{"NAZWA_SKR", std::string(70, 'd')}}}, pola);
    const auto rozmiar = fs::file_size(p);
    menedzer->aTable->push_back(Wartosc("KASA")); // as the maintenance run appends it first

    EXPECT_FALSE(menedzer->updateSQL(true, {"KASA"}));
    EXPECT_NE(menedzer->ostatniBlad.find("Tabela pozostaje w plikach DBF."), std::string::npos)
        << menedzer->ostatniBlad;
    EXPECT_TRUE(menedzer->aTable->empty());
    EXPECT_FALSE(XDLISSQLTABLE("KASA"));
    EXPECT_EQ(liczba("SELECT count(*) FROM information_schema.tables WHERE table_name = 'kasa'"), 0)
        << "the whole transfer, table creation included, was undone";
    EXPECT_EQ(fs::file_size(p), rozmiar);

    // Names outside the catalogue are refused without a statement.
    EXPECT_FALSE(menedzer->updateSQL(true, {"PG_AUTHID"}));
    EXPECT_FALSE(menedzer->updateSQL(true, {"Kontrola"}));
    EXPECT_FALSE(menedzer->StructureUpdate("X\"; DROP TABLE \"KASA", true));
}

TEST_F(TabeleSql, StructureUpdateAddsAndWidensAndNeverDrops)
{
    auto& p = PolaczenieSql::biezace();
    p.wykonaj("CREATE TABLE KASA (JX_RECNO bigserial PRIMARY KEY, NAZWA_SKR varchar(5), "
              "ROK numeric(2,0), STARA text)");
    p.wykonaj("INSERT INTO KASA (NAZWA_SKR, STARA) VALUES ('abc', 'zostaje')");
    // A sort key stored from the narrow columns: the server widens no column it is computed
    // from, so the update drops it and makes it again from the new widths.
    p.wykonaj("ALTER TABLE KASA ADD COLUMN JX_K_DOKUMENT text GENERATED ALWAYS AS (NAZWA_SKR || 'x') STORED");
    ASSERT_TRUE(menedzer->StructureUpdate("kasa", true)) << menedzer->ostatniBlad;
    EXPECT_EQ(p.wykonaj("SELECT char_length(JX_K_DOKUMENT)::text FROM KASA").tekst(0, 0),
              std::to_string(4 + 40 + 45 + 8))
        << "the key of STR(ROK,4)+NAZWA_SKR+NUMER_DOK+DTOS(DATA_DOK) at the new widths";
    const WynikSql w = p.wykonaj("SELECT upper(column_name), coalesce(character_maximum_length, numeric_precision) "
                                 "FROM information_schema.columns WHERE table_name = 'kasa' ORDER BY 1");
    std::map<std::string, std::string> kolumny;
    for (int i = 0; i < w.wiersze(); ++i)
        kolumny[w.tekst(i, 0)] = w.pusta(i, 1) ? "" : w.tekst(i, 1);
    EXPECT_EQ(kolumny["NAZWA_SKR"], "40");
    EXPECT_EQ(kolumny["ROK"], "4");
    EXPECT_EQ(kolumny["NUMER_DOK"], "45");
    EXPECT_TRUE(kolumny.count("DATA_DOK"));
    EXPECT_EQ(kolumny["FIRMA_ID"], "10");
    EXPECT_TRUE(kolumny.count("STARA"));
    EXPECT_EQ(p.wykonaj("SELECT STARA FROM KASA").tekst(0, 0), "zostaje");
}

TEST_F(TabeleSql, TablesWhosePaidAmountIsRewrittenLeaveHalfOfEachServerPageFree)
{
    auto& p = PolaczenieSql::biezace();
    enum class Jak {
        Nowa,       // made by the structure update
        ZeSkryptu,  // made by the generated script, as a user may run it
        StaraWersja // made by an older version without the setting, rows in it, then updated
    };
    struct Przypadek {
        const char* tabela;
        Jak jak;
        const char* opcjaRecznie; // set by hand on the older table, or empty
        const char* opcje;        // the table's storage options after it
    };
    const Przypadek przypadki[] = {
        {"DZIENNIK", Jak::Nowa, "", "{fillfactor=50}"},
        {"OBROTYD", Jak::Nowa, "", "{fillfactor=50}"},
        {"WPISY", Jak::ZeSkryptu, "", "{fillfactor=50}"},
        {"DZIENNIK", Jak::StaraWersja, "", "{fillfactor=50}"},
        {"DZIENNIK", Jak::StaraWersja, "fillfactor=70", "{fillfactor=50}"},
        {"ZAPLATK", Jak::Nowa, "", ""},
        {"ZAPLATK", Jak::ZeSkryptu, "", ""},
        // A table without the setting keeps whatever options it was given.
        {"ZAPLATK", Jak::StaraWersja, "autovacuum_enabled=false", "{autovacuum_enabled=false}"},
    };
    const auto opcje = [&](const std::string& tabela) {
        return p
            .wykonaj("SELECT coalesce(reloptions::text, '') FROM pg_class WHERE oid = to_regclass(lower($1))", {tabela})
            .tekst(0, 0);
    };
    const auto wiersze = [&](const std::string& tabela) {
        return p.wykonaj("SELECT coalesce(string_agg(id || ':' || rok, ',' ORDER BY jx_recno), '') FROM " + tabela)
            .tekst(0, 0);
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(std::string(c.tabela) + " " + std::to_string(static_cast<int>(c.jak)) + " " + c.opcjaRecznie);
        const std::string t = c.tabela;
        p.wykonaj("DROP TABLE IF EXISTS " + t);
        const OpisTabeli& opis = *Katalog::tabela(t);
        std::string plikPrzed, wierszePrzed;
        if (c.jak == Jak::Nowa) {
            ASSERT_TRUE(menedzer->StructureUpdate(t, true)) << menedzer->ostatniBlad;
        } else if (c.jak == Jak::ZeSkryptu) {
            p.wykonajSkrypt(skryptTabeliSql(opis));
        } else {
            OpisTabeli stara = opis;
            stara.wypelnienieStron = 0;
            aktualizujStruktureSql(stara);
            ASSERT_EQ(opcje(t), "");
            if (*c.opcjaRecznie) p.wykonaj("ALTER TABLE " + t + " SET (" + c.opcjaRecznie + ")");
            p.wykonaj("INSERT INTO " + t + " (id, rok, firma_id) SELECT g, 2024, 0 FROM generate_series(1, 3) g");
            plikPrzed = p.wykonaj("SELECT pg_relation_filenode(to_regclass(lower($1)))::text", {t}).tekst(0, 0);
            wierszePrzed = wiersze(t);
            ASSERT_EQ(wierszePrzed, "1:2024,2:2024,3:2024");
            ASSERT_TRUE(menedzer->StructureUpdate(t, true)) << menedzer->ostatniBlad;
        }
        EXPECT_EQ(opcje(t), c.opcje);
        if (c.jak != Jak::StaraWersja) continue;
        EXPECT_EQ(wiersze(t), wierszePrzed);
        EXPECT_EQ(p.wykonaj("SELECT pg_relation_filenode(to_regclass(lower($1)))::text", {t}).tekst(0, 0), plikPrzed)
            << "the rows already there stay where they are: the table is not written anew";
        // A second update finds the table as the catalogue wants it.
        ASSERT_TRUE(menedzer->StructureUpdate(t, true)) << menedzer->ostatniBlad;
        EXPECT_EQ(opcje(t), c.opcje);
    }
    for (const char* t : {"DZIENNIK", "OBROTYD", "WPISY", "ZAPLATK"})
        p.wykonaj(std::string("DROP TABLE IF EXISTS ") + t);
}

TEST_F(TabeleSql, StructureScriptIsWrittenOnlyIntoAnExistingScriptsFolder)
{
    ZmiennePubliczne::ustaw("KatalogProgramu", korzen.korzen.string());
    EXPECT_FALSE(menedzer->generateStructure("KASA"));
    const fs::path folder = korzen.korzen / "Rdzen/JX/Baza danych/SQL";
    fs::create_directories(folder);
    ASSERT_TRUE(menedzer->generateStructure("KASA"));
    std::ifstream f(folder / "KASA.sql");
    const std::string skrypt((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(skrypt.find("CREATE TABLE IF NOT EXISTS \"kasa\""), std::string::npos);
    EXPECT_NE(skrypt.find("\"nazwa_skr\" varchar(40)"), std::string::npos);
    EXPECT_EQ(skrypt.find("WITH ("), std::string::npos) << "the server's default fill factor";
    // The script is what the server runs.
    PolaczenieSql::biezace().wykonajSkrypt(skrypt);
    EXPECT_EQ(liczba("SELECT count(*) FROM KASA"), 0);
    ZmiennePubliczne::usun("KatalogProgramu");
}

} // namespace
} // namespace jx
