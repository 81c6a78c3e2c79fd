// Tables switched over to a real PostgreSQL server and back to their files.
#include "TabeleSql.h"
#include "BladWykonania.h"
#include "Komunikaty.h"
#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "PolaczenieSql.h"
#include "PomocTabel.h"
#include "SerwerSqlTestowy.h"
#include "SqlManager.h"
#include "TabelaDbf.h"
#include "TabeleDoKopii.h"
#include "Tekst.h"
#include "UstawieniaDanych.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>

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
    EXPECT_EQ(liczba("SELECT count(*) FROM WPISY WHERE ROK = 2023 AND FIRMA_ID = $1", {std::to_string(idFirmySql())}),
              2);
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

// An empty text the server holds (or none at all) goes back into its table file as a blank field,
// never as a value: in a character field, and in a number field whose server column holds texts
// (made so by another tool or an earlier structure), where it is no number.
TEST_F(TabeleSql, AnEmptyTextMovedBackIsABlankField)
{
    struct Przypadek {
        const char* pole;
        const char* typKolumny; // the server column's type set first, nullptr: as made
        const char* wartosc;    // nullptr: NULL
    };
    const Przypadek przypadki[] = {
        {"NAZWA_SKR", nullptr, ""},      {"NAZWA_SKR", nullptr, nullptr},   {"NAZWA_SKR", nullptr, "   "},
        {"WARTOSC_R", "varchar(20)", ""}, {"WARTOSC_R", "varchar(20)", "  "}, {"WARTOSC_R", "text", ""},
        {"WARTOSC_R", nullptr, nullptr},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(std::string(c.pole) + " " + (c.typKolumny ? c.typKolumny : "") + " \"" +
                     (c.wartosc ? c.wartosc : "NULL") + "\"");
        auto& p = PolaczenieSql::biezace();
        p.wykonaj("DROP TABLE IF EXISTS WPISY");
        fs::remove(korzen.korzen / "2024" / "WPISY.DBF");
        const fs::path dbf = plik("WPISY", 2024, {{{"ID", 1.0}, {"NAZWA_SKR", "Kowalski"}, {"WARTOSC_R", 12.5}}});
        ASSERT_TRUE(menedzer->updateSQL(true, {"WPISY"})) << menedzer->ostatniBlad;
        if (c.typKolumny)
            p.wykonaj("ALTER TABLE WPISY ALTER COLUMN " + identyfikatorSql(c.pole) + " TYPE " + c.typKolumny);
        p.wykonaj("UPDATE WPISY SET " + identyfikatorSql(c.pole) + " = $1",
                  {c.wartosc ? ParametrSql(c.wartosc) : std::nullopt});
        fs::remove(dbf);
        ASSERT_TRUE(menedzer->updateDBF(true, {"WPISY"})) << menedzer->ostatniBlad;
        auto t = TabelaDbf::otworz(dbf, TrybOtwarcia::Wspolny);
        ASSERT_EQ(t->liczbaRekordow(), 1u);
        std::vector<char> r(t->dlugoscRekordu());
        t->czytajRekord(1, r.data());
        const PoleTabeli& pole = t->pola().at(static_cast<std::size_t>(t->pozycjaPola(c.pole)));
        EXPECT_EQ(std::string(r.data() + pole.przesuniecie, static_cast<std::size_t>(pole.dlugosc)),
                  std::string(static_cast<std::size_t>(pole.dlugosc), ' '));
    }
}

// A number the server holds that no table file can (NaN, which a numeric column takes, written
// there by another tool) reads as a damaged file's number does, as 0: the rows read the same in
// both modes, and no infinity or NaN reaches an amount.
TEST_F(TabeleSql, ANumberNoFileHoldsReadsFromTheServerAsAFilesDamagedNumber)
{
    const fs::path p = plik("WPISY", 2024, {{{"ID", 1.0}, {"NAZWA_SKR", "Kowalski"}, {"WARTOSC_R", 12.5}}});
    ASSERT_TRUE(menedzer->updateSQL(true, {"WPISY"}));
    PolaczenieSql::biezace().wykonaj("UPDATE WPISY SET WARTOSC_R = 'NaN'");
    fs::remove(p);
    ASSERT_TRUE(menedzer->updateDBF(true, {"WPISY"})) << menedzer->ostatniBlad;
    const auto w = zywe(p, {"NAZWA_SKR", "WARTOSC_R"});
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(RTRIM(w[0].at("NAZWA_SKR").jakoTekst()), "Kowalski");
    EXPECT_TRUE(w[0].at("WARTOSC_R").jestUszkodzona());
    EXPECT_THROW(w[0].at("WARTOSC_R").jakoLiczba(), BladWykonania) << "no number is computed from it";
    // Kept damaged in the file, not made 0: named by its table, field and row where it is read.
    const int n = PULAZBIOROW().otworz(p);
    ASSERT_GE(n, 0);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(n);
    o.naPoczatek();
    ASSERT_FALSE(o.eof());
    const std::string odmowa = odmowaPolaLiczbowego(o, "WARTOSC_R");
    EXPECT_NE(odmowa.find("„NaN” w tabeli „WPISY.DBF”, pole „WARTOSC_R”, wiersz 1"), std::string::npos) << odmowa;
    PULAZBIOROW().zamknij(n);
}

// Every number field of the tables amounts are computed from, taken from the catalogue, damaged in
// one form after another: the move to the server never stores a number for it. It is refused,
// naming the table, the field, the row and what it holds, and the server keeps nothing of it; the
// file is left as it was, damage and all, for the repair to mend.
TEST_F(TabeleSql, ADamagedNumberInAFileRefusesTheMoveNamingItAndTheServerKeepsNoNumberForIt)
{
    const std::vector<std::string> formy = {
        "nan", "0x10", "1e300", "-inf", "1,5", "8.0.0", "2 0", std::string("\x01\x02", 2), "7..0", "2x", "-", "."};
    std::size_t k = 0;
    for (const char* tabela : {"OBROTYT", "WPISY"}) {
        for (const PoleTabeli& pole : Katalog::tabela(tabela)->pola) {
            if ((pole.typ != 'N' && pole.typ != 'F') || pole.nazwa == "ROK") continue;
            // The next form that fits the field's width.
            std::string forma;
            for (std::size_t i = 0; i < formy.size() && forma.empty(); ++i, ++k)
                if (formy[k % formy.size()].size() <= static_cast<std::size_t>(pole.dlugosc))
                    forma = formy[k % formy.size()];
            ASSERT_FALSE(forma.empty()) << pole.nazwa;
            SCOPED_TRACE(std::string(tabela) + "." + pole.nazwa + " \"" + forma + "\"");
            const std::string bajty = std::string(static_cast<std::size_t>(pole.dlugosc) - forma.size(), ' ') + forma;
            const fs::path p =
                plik(tabela, 2024, {{{pole.nazwa, 1.0}}, {{pole.nazwa, Wartosc::uszkodzonaLiczba("", bajty)}}});
            const auto przed = testy::czytajPlik(p);
            PolaczenieSql::biezace().wykonaj(std::string("DROP TABLE IF EXISTS ") + tabela);
            std::string blad;
            EXPECT_FALSE(przeniesTabeleNaSerwer(*Katalog::tabela(tabela), blad));
            EXPECT_NE(blad.find("w tabeli „" + std::string(tabela) + ".DBF”, pole „" + pole.nazwa + "”, wiersz 2"),
                      std::string::npos)
                << blad;
            EXPECT_NE(blad.find("tabeli nie przeniesiono na serwer SQL"), std::string::npos) << blad;
            EXPECT_EQ(liczba("SELECT count(*) FROM information_schema.tables WHERE table_name = lower($1)",
                             {std::string(tabela)}),
                      0)
                << "nothing of the move stays on the server";
            EXPECT_EQ(testy::czytajPlik(p), przed);
            // Through the maintenance run's move alike: refused, the table left in its files.
            EXPECT_FALSE(menedzer->updateSQL(true, {tabela}));
            EXPECT_FALSE(XDLISSQLTABLE(tabela));
            fs::remove(p);
        }
    }
}

TEST_F(TabeleSql, ServerSideWritesReachTheFilesAsOtherReadersReadThem)
{
    const fs::path p = plik("KASA", 2024, {{{"NAZWA_SKR", "Kasa główna"}, {"DATA_DOK", Data::stod("20240301")}}});
    ASSERT_TRUE(menedzer->updateSQL(true, {"KASA"}));
    PolaczenieSql::biezace().wykonaj("UPDATE KASA SET NUMER_DOK = $1", {std::string("KP 1/03/2024")});
    PolaczenieSql::biezace().wykonaj(
        "INSERT INTO KASA (NAZWA_SKR, DATA_DOK, ROK, FIRMA_ID) VALUES ($1, NULL, 2024, $2)",
        {std::string("Źródło"), std::to_string(idFirmySql())});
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

// The server's text of a number or a date written straight into a field: the bytes the field
// gets through the value (a double, a date), or nothing written when the text is of another
// form, which is then left to the value.
class BajtyZSerwera : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path p = korzen.korzen / "BAJTY.DBF";
        TabelaDbf::utworz(p, {{"N0", 'N', 20, 0},
                              {"N2", 'N', 14, 2},
                              {"N4", 'N', 20, 4},
                              {"W2", 'N', 6, 2},
                              {"F3", 'F', 8, 3},
                              {"D", 'D', 8, 0},
                              {"S0", 'N', 10, 0},
                              {"S1", 'N', 10, 1},
                              {"S2", 'N', 10, 2},
                              {"S3", 'N', 10, 3},
                              {"S4", 'N', 10, 4},
                              {"L0", 'N', 20, 0},
                              {"L1", 'N', 20, 1},
                              {"L2", 'N', 20, 2},
                              {"L3", 'N', 20, 3},
                              {"L4", 'N', 20, 4}});
        t = TabelaDbf::otworz(p, TrybOtwarcia::Wylaczny);
    }

    // The field's bytes through the value; nullopt when the field refuses it.
    std::optional<std::string> przezWartosc(const std::string& pole, const Wartosc& w)
    {
        std::vector<char> r = t->pustyRekord();
        try {
            t->ustawWartosc(r.data(), t->pozycjaPola(pole), w);
        } catch (const BladWykonania&) {
            return std::nullopt;
        }
        return bajty(pole, r);
    }

    // The field's bytes written straight; nullopt when the text was not taken (the record
    // then checked untouched).
    std::optional<std::string> wprost(const std::string& pole, std::string_view tekst)
    {
        std::vector<char> r = t->pustyRekord();
        const PoleTabeli& p = t->pola()[static_cast<std::size_t>(t->pozycjaPola(pole))];
        const bool wziety = p.typ == 'D' ? bajtyDatySql(tekst, r.data() + p.przesuniecie)
                                         : bajtyLiczbySql(p, tekst, r.data() + p.przesuniecie);
        if (!wziety) {
            EXPECT_EQ(r, t->pustyRekord()) << "nothing written for " << tekst;
            return std::nullopt;
        }
        return bajty(pole, r);
    }

    std::string bajty(const std::string& pole, const std::vector<char>& r)
    {
        const PoleTabeli& p = t->pola()[static_cast<std::size_t>(t->pozycjaPola(pole))];
        return std::string(r.data() + p.przesuniecie, static_cast<std::size_t>(p.dlugosc));
    }

    testy::TymczasowyKorzen korzen{2024};
    std::shared_ptr<TabelaDbf> t;
};

TEST_F(BajtyZSerwera, PlainNumbersAndDatesGetTheBytesOfTheirValueAndOtherTextsAreLeftToIt)
{
    struct Przypadek {
        const char* pole;
        const char* tekst;
        const char* bajty; // nullptr: not taken
    };
    const Przypadek przypadki[] = {
        {"N2", "-0.50", "         -0.50"},
        {"N2", "0.00", "          0.00"},
        {"N2", "-0.00", "          0.00"}, // no minus zero in the file
        {"N0", "-0", "                   0"},
        {"N0", "7", "                   7"},
        {"N2", "99999999999.99", "99999999999.99"}, // the field's width
        {"N2", "-9999999999.99", "-9999999999.99"},
        {"N0", "123456789012345", "     123456789012345"}, // 15 digits
        {"N4", "-12345678901.2345", "   -12345678901.2345"},
        {"N4", "0.0001", "              0.0001"},
        {"W2", "-12.34", "-12.34"},
        {"F3", "-1.250", "  -1.250"},
        {"D", "2024-02-29", "20240229"},
        {"D", "0001-01-01", "00010101"},
        {"D", "9999-12-31", "99991231"},
        // left to the value
        {"N2", "-99999999999.99", nullptr}, // wider than the field
        {"W2", "1234.56", nullptr},
        {"N2", "12.345", nullptr}, // more decimals than the field (a widened column)
        {"N2", "12.3", nullptr},
        {"N2", "12", nullptr},
        {"N0", "1.0", nullptr},
        {"N0", "1234567890123456", nullptr}, // 16 digits: a double may not keep them
        {"N4", "123456789012.3456", nullptr},
        {"N2", "1.00e5", nullptr},
        {"N2", "NaN", nullptr},
        {"N2", "Infinity", nullptr},
        {"N2", "-Infinity", nullptr},
        {"N2", "", nullptr},
        {"N2", "-", nullptr},
        {"N2", "-.50", nullptr},
        {"N2", "1.", nullptr},
        {"N2", "007.00", nullptr},
        {"N2", "+1.00", nullptr},
        {"N2", " 1.00", nullptr},
        {"N2", "1.00 ", nullptr},
        {"N2", "--1.00", nullptr},
        {"N2", "1,00", nullptr},
        {"D", "2023-02-29", nullptr},
        {"D", "0000-01-01", nullptr},
        {"D", "2024-13-01", nullptr},
        {"D", "2024-00-10", nullptr},
        {"D", "2024-01-00", nullptr},
        {"D", "2024-1-01", nullptr},
        {"D", "20240101", nullptr},
        {"D", "2024/02/01", nullptr},
        {"D", "2024-0a-01", nullptr},
        {"D", "0044-03-15 BC", nullptr},
        {"D", "10000-01-01", nullptr},
        {"D", "", nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.pole) + " \"" + p.tekst + "\"");
        const std::optional<std::string> w = wprost(p.pole, p.tekst);
        if (!p.bajty) {
            EXPECT_FALSE(w) << *w;
            continue;
        }
        ASSERT_TRUE(w);
        EXPECT_EQ(*w, p.bajty);
        const bool data = std::string(p.pole) == "D";
        EXPECT_EQ(w, przezWartosc(p.pole, data ? Wartosc(Data::zIso(p.tekst)) : Wartosc(std::stod(p.tekst))));
    }
}

// A server's number that the one reading refuses (NaN, which a numeric column takes, an
// infinity, an exponent, hex, 400 digits, other bytes) is written into its field as bytes that
// every later reading refuses in turn, so it is named wherever the row is read and never becomes
// 0 in silence; a number (or nothing) is not taken here.
TEST_F(BajtyZSerwera, ANumberTheReadingRefusesStaysDamagedInItsField)
{
    for (const std::string& zly :
         {std::string("NaN"), std::string("Infinity"), std::string("-Infinity"), std::string("1e300"),
          std::string("0x10"), std::string(400, '9'), std::string("\x01\xff", 2), std::string("1,5")}) {
        for (const char* pole : {"N2", "N0", "F3", "W2"}) {
            SCOPED_TRACE(std::string(pole) + " " + zly.substr(0, 12));
            std::vector<char> r = t->pustyRekord();
            const PoleTabeli& p = t->pola()[static_cast<std::size_t>(t->pozycjaPola(pole))];
            ASSERT_TRUE(bajtyUszkodzonejLiczbySql(p, zly, r.data() + p.przesuniecie));
            const std::string b = bajty(pole, r);
            const WartoscZapisana w = liczbaPola(b, p, "T.DBF", 3);
            EXPECT_FALSE(w.liczba);
            EXPECT_NE(w.odmowa.find("w tabeli „T.DBF”, pole „" + std::string(pole) + "”, wiersz 3"), std::string::npos)
                << w.odmowa;
            EXPECT_EQ(liczbaPola(zly, p, "T.DBF", 3).liczba, std::nullopt);
        }
    }
    for (const char* dobry : {"12.50", "-0.5", "7", ""}) {
        std::vector<char> r = t->pustyRekord();
        const PoleTabeli& p = t->pola()[static_cast<std::size_t>(t->pozycjaPola("N2"))];
        EXPECT_FALSE(bajtyUszkodzonejLiczbySql(p, dobry, r.data() + p.przesuniecie)) << dobry;
        EXPECT_EQ(r, t->pustyRekord());
    }
}

// Decimal texts of up to 15 digits as the server writes them, both signs: each is taken and
// gets the bytes of its double, in a field that holds it; where the field is too narrow it is
// left to the value, which the field refuses.
TEST_F(BajtyZSerwera, RandomPlainNumbersGetTheBytesOfTheirDouble)
{
    std::mt19937 los(20241214);
    const auto cyfra = [&](int od) { return static_cast<char>('0' + std::uniform_int_distribution<int>(od, 9)(los)); };
    int waskie = 0;
    for (int i = 0; i < 20000; ++i) {
        const int dziesietne = std::uniform_int_distribution<int>(0, 4)(los);
        const int calkowite = std::uniform_int_distribution<int>(0, 15 - dziesietne)(los);
        if (calkowite + dziesietne == 0) continue;
        std::string tekst = std::uniform_int_distribution<int>(0, 1)(los) ? "-" : "";
        if (calkowite == 0) tekst += '0';
        for (int k = 0; k < calkowite; ++k)
            tekst += cyfra(k == 0 ? 1 : 0);
        if (dziesietne) tekst += '.';
        for (int k = 0; k < dziesietne; ++k)
            tekst += cyfra(0);
        const Wartosc liczba(std::stod(tekst));
        for (const char* rozmiar : {"L", "S"}) {
            const std::string pole = rozmiar + std::to_string(dziesietne);
            const std::optional<std::string> w = wprost(pole, tekst), oczekiwane = przezWartosc(pole, liczba);
            ASSERT_EQ(w, oczekiwane) << tekst << " in " << pole;
            if (!w) ++waskie;
        }
    }
    EXPECT_GT(waskie, 1000) << "texts wider than the narrow fields were met";
}

// A table whose appended rows are counted only in its record journal (another program keeps the
// count lock past the wait) is not moved to the server without them: the move is refused naming
// the table, which stays in its files; once the lock is free every row goes.
TEST_F(TabeleSql, AMoveWhileACountWaitsInTheJournalIsRefusedAndTheTableStaysInItsFiles)
{
    const fs::path p = plik("KASA", 2024, {{{"NAZWA_SKR", "Kasa główna"}}, {{"NAZWA_SKR", "Kasa druga"}}});
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    {
        testy::InnyProces blokujacy([&] { return testy::zajmijBlokadeLiczby(p); });
        ASSERT_TRUE(blokujacy.zajal());
        testy::dopiszZCzekajacaLiczba(p, 1, false);
        ASSERT_EQ(testy::liczbaWNaglowkuPliku(p), 2u);
        EXPECT_FALSE(menedzer->updateSQL(true, {"KASA"}));
        EXPECT_NE(menedzer->ostatniBlad.find("\"" + p.string() + "\" nie może zostać skopiowana"), std::string::npos)
            << menedzer->ostatniBlad;
        EXPECT_FALSE(XDLISSQLTABLE("KASA"));
        TabelaDbf::zamknijNieuzywane();
    }
    ASSERT_TRUE(menedzer->updateSQL(true, {"KASA"})) << menedzer->ostatniBlad;
    EXPECT_TRUE(XDLISSQLTABLE("KASA"));
    EXPECT_EQ(liczba("SELECT count(*) FROM KASA"), 3);
}

// Rows written on the server after the move reach the files when the tables are fetched with no
// list, and the files' rows reach the server when they are moved with none: no list is every
// table kept there, never none.
TEST_F(TabeleSql, SentWithoutAListTheMovesWorkOnEveryTableKeptThere)
{
    const fs::path wpisy = plik("WPISY", 2024, {{{"ID", 1.0}, {"NAZWA_SKR", "pierwszy"}}});
    const fs::path kasa = plik("KASA", 2024, {{{"NAZWA_SKR", "Kasa główna"}}});
    ASSERT_TRUE(menedzer->updateSQL(true, {"WPISY", "KASA"})) << menedzer->ostatniBlad;
    const std::string firma = std::to_string(idFirmySql());
    PolaczenieSql::biezace().wykonaj(
        "INSERT INTO WPISY (ID, NAZWA_SKR, ROK, FIRMA_ID) VALUES (2, 'na serwerze', 2024, $1)", {firma});
    PolaczenieSql::biezace().wykonaj("INSERT INTO KASA (NAZWA_SKR, ROK, FIRMA_ID) VALUES ('Kasa druga', 2024, $1)",
                                     {firma});
    const Wartosc tylkoCicho[] = {Wartosc(true)};
    ASSERT_TRUE(menedzer->wyslij("updateDBF", tylkoCicho).jakoLogiczna()) << menedzer->ostatniBlad;
    EXPECT_EQ(zywe(wpisy, {"ID"}).size(), 2u);
    EXPECT_EQ(zywe(kasa, {"NAZWA_SKR"}).size(), 2u);

    // The files as a restore leaves them: one row each.
    fs::remove(wpisy);
    fs::remove(kasa);
    plik("WPISY", 2024, {{{"ID", 7.0}, {"NAZWA_SKR", "z kopii"}}});
    plik("KASA", 2024, {{{"NAZWA_SKR", "Kasa z kopii"}}});
    ASSERT_TRUE(menedzer->wyslij("updateSQL", tylkoCicho).jakoLogiczna()) << menedzer->ostatniBlad;
    EXPECT_EQ(liczba("SELECT count(*) FROM WPISY WHERE FIRMA_ID = $1", {firma}), 1);
    EXPECT_EQ(liczba("SELECT count(*) FROM KASA WHERE FIRMA_ID = $1", {firma}), 1);
    EXPECT_TRUE(XDLISSQLTABLE("WPISY"));
    EXPECT_TRUE(XDLISSQLTABLE("KASA"));
}

// Rows the server holds of a year whose folder the data root lacks have no file to go to: the
// fetch fails naming the table and the year, never leaving them out of a copy in silence; once the
// year's folder is there they are written into its file.
TEST_F(TabeleSql, AFetchNamesAYearTheServerHoldsWithoutItsFolder)
{
    const fs::path kasa = plik("KASA", 2024, {{{"NAZWA_SKR", "Kasa główna"}}});
    ASSERT_TRUE(menedzer->updateSQL(true, {"KASA"})) << menedzer->ostatniBlad;
    PolaczenieSql::biezace().wykonaj("INSERT INTO KASA (NAZWA_SKR, ROK, FIRMA_ID) VALUES ('Kasa 2022', 2022, $1)",
                                     {std::to_string(idFirmySql())});
    EXPECT_FALSE(menedzer->updateDBF(true, {"KASA"}));
    EXPECT_NE(menedzer->ostatniBlad.find("KASA"), std::string::npos) << menedzer->ostatniBlad;
    EXPECT_NE(menedzer->ostatniBlad.find("2022"), std::string::npos) << menedzer->ostatniBlad;
    EXPECT_EQ(tabeleSerweraDoPlikow().find("2022") != std::string::npos, true);
    fs::create_directories(korzen.korzen / "2022");
    ASSERT_TRUE(menedzer->updateDBF(true, {"KASA"})) << menedzer->ostatniBlad;
    EXPECT_EQ(zywe(korzen.korzen / "2022" / "KASA.DBF", {"NAZWA_SKR"}).size(), 1u);
    EXPECT_EQ(zywe(kasa, {"NAZWA_SKR"}).size(), 1u);
}

// Two companies' data roots on one database: each is given its own number at its move and kept in
// its Sql.ini, a root moved before numbers were given keeps 0; no move touches the other's rows
// and each fetch gives its own rows only.
TEST_F(TabeleSql, TwoCompaniesOnOneDatabaseEachKeepAndSeeTheirOwnRowsOnly)
{
    struct Przypadek {
        const char* opis;
        bool pierwszaPrzeniesionaWczesniej; // A's Sql.ini lists its tables, with no number
    };
    const Przypadek przypadki[] = {{"both moved now", false}, {"A moved before numbers were given", true}};
    const std::string korzenA = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    testy::TymczasowyKorzen b;
    const std::string korzenB = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS WPISY");
        for (const std::string& k : {korzenA, korzenB})
            fs::remove(fs::path(k) / "Sql.ini");
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzenA);
        if (p.pierwszaPrzeniesionaWczesniej)
            QSettings(QString::fromStdString(korzenA + "Sql.ini"), QSettings::IniFormat)
                .setValue("Sql/Tabele", "WPISY");
        fs::remove(fs::path(korzenA) / "2024" / "WPISY.DBF");
        const fs::path plikA =
            plik("WPISY", 2024, {{{"ID", 1.0}, {"NAZWA_SKR", "A jeden"}}, {{"ID", 2.0}, {"NAZWA_SKR", "A dwa"}}});
        auto a = std::make_shared<SqlManager>();
        if (p.pierwszaPrzeniesionaWczesniej) {
            // Which of the server's rows are A's is not known: refused by name, nothing moved,
            // never company 0's rows taken for A's.
            EXPECT_FALSE(a->updateSQL(true, {"WPISY"}));
            EXPECT_NE(a->ostatniBlad.find("nie podaje numeru firmy na serwerze (FirmaId)"), std::string::npos)
                << a->ostatniBlad;
            EXPECT_EQ(liczba("SELECT count(*) FROM information_schema.tables WHERE table_name = 'wpisy'"), 0);
            EXPECT_FALSE(
                QSettings(QString::fromStdString(korzenA + "Sql.ini"), QSettings::IniFormat).contains("Sql/FirmaId"));
            continue;
        }
        ASSERT_TRUE(a->updateSQL(true, {"WPISY"})) << a->ostatniBlad;
        const long firmaA = idFirmySql();
        EXPECT_TRUE(
            QSettings(QString::fromStdString(korzenA + "Sql.ini"), QSettings::IniFormat).contains("Sql/FirmaId"));

        // B's start switches over the table the server already holds.
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzenB);
        fs::create_directories(fs::path(korzenB) / "2024");
        {
            const fs::path plikB = fs::path(korzenB) / "2024" / "WPISY.DBF";
            fs::remove(plikB);
            TabelaDbf::utworz(plikB, Katalog::tabela("WPISY")->pola);
            auto t = TabelaDbf::otworz(plikB, TrybOtwarcia::Wylaczny);
            std::vector<char> r = t->pustyRekord();
            t->ustawWartosc(r.data(), t->pozycjaPola("NAZWA_SKR"), Wartosc("B jeden"));
            t->dopiszRekord(r.data(), &r);
        }
        auto bm = std::make_shared<SqlManager>();
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(bm));
        ASSERT_TRUE(bm->updateSQL(true, {"WPISY"})) << bm->ostatniBlad;
        const long firmaB = idFirmySql();
        EXPECT_NE(firmaA, firmaB);
        EXPECT_EQ(liczba("SELECT count(*) FROM WPISY WHERE coalesce(FIRMA_ID, 0) = $1", {std::to_string(firmaA)}), 2);
        EXPECT_EQ(liczba("SELECT count(*) FROM WPISY WHERE coalesce(FIRMA_ID, 0) = $1", {std::to_string(firmaB)}), 1);
        // Each writes after the move; each fetch gives its own rows.
        PolaczenieSql::biezace().wykonaj("INSERT INTO WPISY (NAZWA_SKR, ROK, FIRMA_ID) VALUES ('B dwa', 2024, $1)",
                                         {std::to_string(firmaB)});
        ASSERT_TRUE(bm->updateDBF(true, {"WPISY"})) << bm->ostatniBlad;
        std::vector<std::string> nazwyB;
        for (const auto& w : zywe(fs::path(korzenB) / "2024" / "WPISY.DBF", {"NAZWA_SKR"}))
            nazwyB.push_back(RTRIM(w.at("NAZWA_SKR").jakoTekst()));
        EXPECT_EQ(nazwyB, (std::vector<std::string>{"B jeden", "B dwa"}));
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzenA);
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer));
        ASSERT_TRUE(a->updateDBF(true, {"WPISY"})) << a->ostatniBlad;
        std::vector<std::string> nazwyA;
        for (const auto& w : zywe(plikA, {"NAZWA_SKR"}))
            nazwyA.push_back(RTRIM(w.at("NAZWA_SKR").jakoTekst()));
        EXPECT_EQ(nazwyA, (std::vector<std::string>{"A jeden", "A dwa"}));
    }
}

// A connection lost between moves (the server restarted) is opened again once and the moves go
// on; when it cannot be opened, the tables not moved are named in one message, each left in its
// files.
TEST_F(TabeleSql, ALostConnectionIsOpenedAgainOnceOrTheMovesAreRefusedOnce)
{
    plik("WPISY", 2024, {{{"NAZWA_SKR", "W"}}});
    plik("KASA", 2024, {{{"NAZWA_SKR", "K"}}});
    const auto zerwij = [] {
        try {
            PolaczenieSql::biezace().wykonaj("SELECT pg_terminate_backend(pg_backend_pid())");
        } catch (const std::exception&) {
        }
        // The server's end is gone; the client learns it at its next statement.
    };
    zerwij();
    ASSERT_TRUE(menedzer->updateSQL(true, {"WPISY", "KASA"})) << menedzer->ostatniBlad;
    EXPECT_TRUE(XDLISSQLTABLE("WPISY"));
    EXPECT_TRUE(XDLISSQLTABLE("KASA"));

    // Lost again, and the server cannot be reached any more: one message names both tables.
    zerwij();
    auto o = SerwerSqlTestowy::opcjeSerwera();
    o->sql().port = 1;
    EXPECT_FALSE(menedzer->updateSQL(true, {"WPISY", "KASA"}));
    EXPECT_EQ(menedzer->ostatniBlad.rfind("Nie udało się przenieść tabel WPISY, KASA na serwer SQL: ", 0), 0u)
        << menedzer->ostatniBlad;
    EXPECT_NE(menedzer->ostatniBlad.find("Tabele pozostają w plikach DBF."), std::string::npos)
        << menedzer->ostatniBlad;
    EXPECT_FALSE(XDLISSQLTABLE("WPISY"));
    EXPECT_FALSE(XDLISSQLTABLE("KASA"));
    SerwerSqlTestowy::opcjeSerwera();
    // The rows of the first moves stay on the server while the tables are their files' now: the
    // start names them instead of reading either.
    const std::string blad = menedzer->Connect(true);
    EXPECT_NE(blad.find("w tabelach KASA, WPISY, których plik"), std::string::npos) << blad;
}

// A company's number is recorded on the server before any row carries it (0 as well): a first
// move of an empty table, or one the server refuses halfway, leaves the number taken, so the
// next company gets another and nothing of either is deleted; rows of a number the server
// never gave are not deleted by a data root that names it.
// A table moved to the server keeps the company's number and the list of the server's tables in
// the data root's Sql.ini: a link at Sql.ini, or at the name it is written under beside it,
// leading to a file in another folder, is replaced by the file and never written through. A
// folder in Sql.ini's place refuses the move, and the refusal names the file.
TEST_F(TabeleSql, AMoveToTheServerNeverWritesSqlIniThroughALink)
{
    QTemporaryDir inny;
    ASSERT_TRUE(inny.isValid());
    const fs::path obcy = fs::path(inny.path().toStdString()) / "obcy.ini";
    const fs::path sql = korzen.korzen / "Sql.ini";
    const std::string tresc = "[Sql]\nTabele=OBCA\nFirmaId=77\n";
    const auto nietkniety = [&] {
        std::ifstream f(obcy);
        return std::string(std::istreambuf_iterator<char>(f), {}) == tresc;
    };
    plik("WPISY", 2024, {{{"ID", 1.0}, {"NAZWA_SKR", "Kowalski"}}});
    // A link at Sql.ini itself is no file that can be read: the move is refused, the link named,
    // and nothing is written anywhere.
    std::ofstream(obcy) << tresc;
    fs::create_symlink(obcy, sql);
    EXPECT_FALSE(menedzer->updateSQL(true, {"WPISY"}));
    EXPECT_NE(menedzer->ostatniBlad.find("Sql.ini\" (w miejscu pliku jest dowiązanie symboliczne)"), std::string::npos)
        << menedzer->ostatniBlad;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(sql)));
    EXPECT_TRUE(nietkniety());
    EXPECT_EQ(liczba("SELECT count(*) FROM information_schema.tables WHERE table_name = 'wpisy'"), 0);
    fs::remove(sql);
    for (const char* gdzie : {"Sql.ini.tmp"}) {
        SCOPED_TRACE(gdzie);
        std::ofstream(obcy) << tresc;
        fs::remove(korzen.korzen / gdzie);
        fs::create_symlink(obcy, korzen.korzen / gdzie);
        ASSERT_TRUE(menedzer->updateSQL(true, {"WPISY"})) << menedzer->ostatniBlad;
        menedzer->save(); // as the structure's update does after a move
        EXPECT_TRUE(nietkniety()) << "Sql.ini was written through the link";
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(sql)));
        const UstawieniaPliku zapisane = czytajUstawieniaPliku(sql);
        EXPECT_EQ(zapisane.value("Sql/Tabele").toString().toStdString(), "WPISY");
        EXPECT_EQ(zapisane.value("Sql/FirmaId").toString().toStdString(), std::to_string(idFirmySql()));
        EXPECT_NE(idFirmySql(), 77);
    }
    fs::remove(sql);
    fs::create_directory(sql);
    EXPECT_FALSE(menedzer->updateSQL(true, {"WPISY"}));
    EXPECT_NE(menedzer->ostatniBlad.find("Sql.ini\" (w miejscu pliku jest folder)"), std::string::npos)
        << menedzer->ostatniBlad;
    EXPECT_NE(menedzer->ostatniBlad.find("Sql.ini"), std::string::npos) << menedzer->ostatniBlad;
    EXPECT_TRUE(nietkniety());
}

TEST_F(TabeleSql, ACompanysNumberIsItsOwnWhateverItsFirstMoveDid)
{
    auto& p = PolaczenieSql::biezace();
    // A database without companies: every table carrying their numbers goes.
    const WynikSql tabele = p.wykonaj("SELECT DISTINCT table_name FROM information_schema.columns WHERE table_schema = "
                                      "current_schema() AND column_name = 'firma_id'");
    for (int i = 0; i < tabele.wiersze(); ++i)
        p.wykonaj("DROP TABLE IF EXISTS " + identyfikatorSql(tabele.tekst(i, 0)));
    const std::string korzenA = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    testy::TymczasowyKorzen b;
    const std::string korzenB = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    const auto przenies = [&](const std::string& korzen, const std::vector<std::string>& nazwy, bool udane) {
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen);
        fs::create_directories(fs::path(korzen) / "2024");
        const fs::path plikT = fs::path(korzen) / "2024" / "WPISY.DBF";
        fs::remove(plikT);
        TabelaDbf::utworz(plikT, Katalog::tabela("WPISY")->pola);
        auto t = TabelaDbf::otworz(plikT, TrybOtwarcia::Wylaczny);
        for (const std::string& n : nazwy) {
            std::vector<char> r = t->pustyRekord();
            t->ustawWartosc(r.data(), t->pozycjaPola("NAZWA_SKR"), Wartosc(n));
            t->dopiszRekord(r.data(), &r);
        }
        t.reset();
        std::string blad;
        EXPECT_EQ(przeniesTabeleNaSerwer(*Katalog::tabela("WPISY"), blad), udane) << blad;
        return blad;
    };
    const auto nazwyFirmy = [&](long firma) {
        std::string s;
        const WynikSql w = p.wykonaj("SELECT nazwa_skr FROM wpisy WHERE coalesce(firma_id, 0) = $1 ORDER BY jx_recno",
                                     {std::to_string(firma)});
        for (int r = 0; r < w.wiersze(); ++r)
            s += w.tekst(r, 0) + "|";
        return s;
    };
    const auto numer = [](const std::string& korzen) {
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen);
        return idFirmySql();
    };

    // A moves its still-empty table, then B its rows: two numbers.
    przenies(korzenA, {}, true);
    przenies(korzenB, {"B jeden", "B dwa"}, true);
    ASSERT_NE(numer(korzenA), numer(korzenB));
    EXPECT_EQ(nazwyFirmy(numer(korzenA)), "");
    EXPECT_EQ(nazwyFirmy(numer(korzenB)), "B jeden|B dwa|");
    // A moves again with rows: B's stay.
    przenies(korzenA, {"A jeden"}, true);
    EXPECT_EQ(nazwyFirmy(numer(korzenA)), "A jeden|");
    EXPECT_EQ(nazwyFirmy(numer(korzenB)), "B jeden|B dwa|");

    // A first move the server refuses halfway: its number stays taken.
    p.wykonaj("DROP TABLE IF EXISTS jx_firmy");
    p.wykonaj("DELETE FROM wpisy");
    for (const std::string& k : {korzenA, korzenB}) {
        fs::remove(fs::path(k) / "Sql.ini");
        fs::remove(fs::path(k) / kPlikKorzeniaSql);
    }
    p.wykonaj("ALTER TABLE wpisy ADD CONSTRAINT jx_test_odmowa CHECK (nazwa_skr <> 'odmowa')");
    przenies(korzenA, {"A jeden", "odmowa"}, false);
    przenies(korzenB, {"B jeden"}, true);
    ASSERT_NE(numer(korzenA), numer(korzenB));
    p.wykonaj("ALTER TABLE wpisy DROP CONSTRAINT jx_test_odmowa");
    przenies(korzenA, {"A jeden", "A dwa"}, true);
    EXPECT_EQ(nazwyFirmy(numer(korzenA)), "A jeden|A dwa|");
    EXPECT_EQ(nazwyFirmy(numer(korzenB)), "B jeden|");

    // A number written by hand that the server never gave, whose rows are there: nothing deleted.
    p.wykonaj("INSERT INTO wpisy (nazwa_skr, rok, firma_id) VALUES ('C jeden', 2024, 9)");
    fs::remove(fs::path(korzenA) / "Sql.ini");
    QSettings(QString::fromStdString(korzenA + "/Sql.ini"), QSettings::IniFormat).setValue("Sql/FirmaId", 9);
    const std::string blad = przenies(korzenA, {"A jeden"}, false);
    EXPECT_NE(blad.find("nie usunięto ich"), std::string::npos) << blad;
    EXPECT_EQ(nazwyFirmy(9), "C jeden|");
    EXPECT_EQ(nazwyFirmy(numer(korzenB)), "B jeden|");
    ZmiennePubliczne::ustaw("KatalogKorzenia", korzenA);
}

// Companies on one database, each its own data root: its year's FIRMA row with its NIP and its
// WPISY rows in files, moved to the server through the program's own switch.
class FirmyNaSerwerze : public TabeleSql {
protected:
    void SetUp() override
    {
        TabeleSql::SetUp();
        if (IsSkipped()) return;
        // A database without companies: every table carrying their numbers goes.
        auto& p = PolaczenieSql::biezace();
        const WynikSql tabele = p.wykonaj("SELECT DISTINCT table_name FROM information_schema.columns WHERE "
                                          "table_schema = current_schema() AND column_name = 'firma_id'");
        for (int i = 0; i < tabele.wiersze(); ++i)
            p.wykonaj("DROP TABLE IF EXISTS " + identyfikatorSql(tabele.tekst(i, 0)));
        p.wykonaj("DROP TABLE IF EXISTS jx_firmy");
    }

    // The data root's 2024 files: FIRMA with the NIP, WPISY with the rows (made anew).
    void zaloz(const std::string& korzen, const std::string& nip, const std::vector<std::string>& nazwy)
    {
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen);
        const fs::path rok = fs::path(korzen) / "2024";
        fs::create_directories(rok);
        const auto tabela = [&](const std::string& t, const std::vector<std::pair<std::string, std::string>>& wiersze) {
            fs::remove(rok / (t + ".DBF"));
            TabelaDbf::utworz(rok / (t + ".DBF"), Katalog::tabela(t)->pola);
            auto f = TabelaDbf::otworz(rok / (t + ".DBF"), TrybOtwarcia::Wylaczny);
            for (const auto& [pole, wartosc] : wiersze) {
                std::vector<char> r = f->pustyRekord();
                f->ustawWartosc(r.data(), f->pozycjaPola(pole), Wartosc(wartosc));
                f->dopiszRekord(r.data(), &r);
            }
        };
        tabela("FIRMA", {{"NIP", nip}});
        std::vector<std::pair<std::string, std::string>> wiersze;
        for (const std::string& n : nazwy)
            wiersze.emplace_back("NAZWA_SKR", n);
        tabela("WPISY", wiersze);
    }

    // The program's start on the data root: "" when it may work, else why not.
    std::string start(const std::string& korzen)
    {
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen);
        auto m = std::make_shared<SqlManager>();
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(m));
        menedzer = m;
        return m->Connect(true);
    }

    std::string wierszeFirmy(long firma)
    {
        std::string s;
        const WynikSql w = PolaczenieSql::biezace().wykonaj(
            "SELECT nazwa_skr FROM wpisy WHERE coalesce(firma_id, 0) = $1 ORDER BY jx_recno", {std::to_string(firma)});
        for (int r = 0; r < w.wiersze(); ++r)
            s += w.tekst(r, 0) + "|";
        return s;
    }
};

std::string bajtyPliku(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Three companies moved to one database: a company's Sql.ini copied from another's (alone or with
// the whole data folder), written by hand, or with a key missing or damaged is refused at the
// start by name; no row of another company is seen, none moved or lost, and the file is not
// written.
TEST_F(FirmyNaSerwerze, ACompanysNumberIsBoundToItsDataRootAndProvedAtEveryStart)
{
    const std::string korzenA = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    testy::TymczasowyKorzen b, c;
    const std::string korzenB = b.korzen.string() + "/", korzenC = c.korzen.string() + "/";
    const std::map<std::string, std::pair<std::string, std::vector<std::string>>> firmy = {
        {korzenA, {"5260250274", {"A 1", "A 2", "A 3"}}},
        {korzenB, {"1234563218", {"B 1"}}},
        {korzenC, {"7770001111", {"C 1", "C 2"}}}};
    std::map<std::string, long> numery;
    for (const auto& [k, f] : firmy) {
        zaloz(k, f.first, f.second);
        ASSERT_EQ(start(k), "");
        ASSERT_TRUE(menedzer->updateSQL(true, {"WPISY"})) << menedzer->ostatniBlad;
        menedzer->save();
        numery[k] = idFirmySql();
    }
    const fs::path iniA = fs::path(korzenA) / "Sql.ini", iniB = fs::path(korzenB) / "Sql.ini";
    const std::string dobryB = bajtyPliku(iniB);
    const auto ustaw = [&](const char* klucz, const char* wartosc) {
        return [=] {
            QSettings s(QString::fromStdString(iniB.string()), QSettings::IniFormat);
            if (wartosc)
                s.setValue(klucz, wartosc);
            else
                s.remove(klucz);
        };
    };
    const std::string numerC = std::to_string(numery[korzenC]);
    struct Przypadek {
        const char* opis;
        std::function<void()> zepsuj;
        const char* powod;
    };
    const Przypadek przypadki[] = {
        {"copied from A", [&] { fs::copy_file(iniA, iniB, fs::copy_options::overwrite_existing); },
         "plik Sql.ini podaje inny numer firmy na serwerze SQL lub inny znak niż plik"},
        {"A's whole folder copied, its company row given B's NIP",
         [&] {
             fs::copy_file(iniA, iniB, fs::copy_options::overwrite_existing);
             fs::copy_file(fs::path(korzenA) / "2024" / "WPISY.DBF", fs::path(korzenB) / "2024" / "WPISY.DBF",
                           fs::copy_options::overwrite_existing);
         },
         "plik Sql.ini podaje inny numer firmy na serwerze SQL lub inny znak niż plik"},
        {"FirmaId missing", ustaw("Sql/FirmaId", nullptr), "nie podaje numeru firmy na serwerze (FirmaId)"},
        {"FirmaId damaged", ustaw("Sql/FirmaId", "x1"), "jest nieprawidłowy"},
        {"FirmaId empty", ustaw("Sql/FirmaId", ""), "jest nieprawidłowy"},
        {"the mark missing (written by hand)", ustaw("Sql/Znak", nullptr), "albo został napisany ręcznie"},
        {"another company's number", ustaw("Sql/FirmaId", numerC.c_str()), "nadany innemu folderowi danych"},
        {"the Tabele line lost", ustaw("Sql/Tabele", nullptr), "w tabelach WPISY, których plik"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        p.zepsuj();
        const std::string zepsuty = bajtyPliku(iniB);
        const std::string blad = start(korzenB);
        EXPECT_NE(blad.find(p.powod), std::string::npos) << blad;
        EXPECT_FALSE(PolaczenieSql::biezace().polaczone()) << "nothing is read after a refused start";
        EXPECT_EQ(bajtyPliku(iniB), zepsuty) << "the refused file was written";
        ASSERT_EQ(start(korzenA), "");
        for (const auto& [k, f] : firmy) {
            std::string oczekiwane;
            for (const std::string& n : f.second)
                oczekiwane += n + "|";
            EXPECT_EQ(wierszeFirmy(numery[k]), oczekiwane) << k;
        }
        // The automatic switch of a table the server holds never moves B's files over its rows.
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzenB);
        if (std::string(p.opis) == "the Tabele line lost") {
            EXPECT_TRUE(wierszeFirmyWTabeliSql("WPISY", true));
        }
        std::ofstream(iniB, std::ios::binary | std::ios::trunc) << dobryB;
        zaloz(korzenB, "1234563218", {"B 1"});
        ASSERT_EQ(start(korzenB), "") << "B's own file is accepted again";
        EXPECT_EQ(idFirmySql(), numery[korzenB]);
    }
}

// A server as the previous build left it: the first company numbered 0 and never recorded, others
// recorded bare. The update's first start records each number with its company's NIP and its data
// root's mark where the rows prove whose they are; the year's roll-over and a table taken to files
// and back then work, every row kept; a second data root claiming the same 0 is refused by name.
TEST_F(FirmyNaSerwerze, AServerThePreviousBuildNumberedIsBroughtUpToTheRuleAtTheUpdate)
{
    const std::string korzenA = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    testy::TymczasowyKorzen b, c;
    const std::string korzenB = b.korzen.string() + "/", korzenC = c.korzen.string() + "/";
    const OpisTabeli& wpisy = *Katalog::tabela("WPISY");
    auto& p = PolaczenieSql::biezace();
    for (const bool dwie : {false, true}) {
        SCOPED_TRACE(dwie ? "two companies" : "one company");
        SetUp();
        // As the previous build left them: the rows on the server, the bare numbers, Sql.ini
        // without a mark.
        aktualizujStruktureSql(wpisy);
        p.wykonaj("CREATE TABLE jx_firmy (firma_id numeric(10,0) PRIMARY KEY)");
        for (const char* w : {"A 1", "A 2", "A 3"})
            p.wykonaj("INSERT INTO wpisy (nazwa_skr, rok, firma_id) VALUES ($1, 2024, 0)", {std::string(w)});
        zaloz(korzenA, "5260250274", {"A 1", "A 2"});
        fs::remove(fs::path(korzenA) / "Sql.ini");
        fs::remove(fs::path(korzenA) / kPlikKorzeniaSql); // the previous build wrote none
        std::ofstream(fs::path(korzenA) / "Sql.ini") << "[Sql]\nFirmaId=0\nTabele=WPISY\n";
        if (dwie) {
            p.wykonaj("INSERT INTO jx_firmy (firma_id) VALUES (1)");
            p.wykonaj("INSERT INTO wpisy (nazwa_skr, rok, firma_id) VALUES ('B 1', 2024, 1)");
            zaloz(korzenB, "1234563218", {});
            fs::remove(fs::path(korzenB) / kPlikKorzeniaSql);
            std::ofstream(fs::path(korzenB) / "Sql.ini", std::ios::trunc) << "[Sql]\nFirmaId=1\nTabele=WPISY\n";
            ASSERT_EQ(start(korzenB), "");
        }
        ASSERT_EQ(start(korzenA), "");
        const std::string znak =
            czytajUstawieniaPliku(fs::path(korzenA) / "Sql.ini").value("Sql/Znak").toString().toStdString();
        EXPECT_FALSE(znak.empty());
        const WynikSql zapis = p.wykonaj("SELECT nip, znak FROM jx_firmy WHERE firma_id = 0");
        ASSERT_EQ(zapis.wiersze(), 1);
        EXPECT_EQ(zapis.tekst(0, 0), "5260250274");
        EXPECT_EQ(zapis.tekst(0, 1), znak);
        EXPECT_EQ(idFirmySql(), 0);

        // The roll-over puts the new year's rows on the server: no dead end.
        const fs::path rok2025 = plik("WPISY", 2025, {{{"NAZWA_SKR", "A 2025"}}});
        {
            TransakcjaSql t;
            EXPECT_NO_THROW(zapiszRokNaSerwerze(wpisy, rok2025, 2025));
            t.zatwierdz();
        }
        EXPECT_EQ(wierszeFirmy(0), "A 1|A 2|A 3|A 2025|");
        // Taken to files and back to the server: every row kept.
        std::string blad;
        ASSERT_TRUE(zapiszTabeleZSerwera(wpisy, blad)) << blad;
        ASSERT_TRUE(przeniesTabeleNaSerwer(wpisy, blad)) << blad;
        EXPECT_EQ(wierszeFirmy(0), "A 1|A 2|A 3|A 2025|");
        if (dwie) {
            ASSERT_EQ(start(korzenB), "");
            EXPECT_EQ(wierszeFirmy(1), "B 1|");
        }
        // Another data root that was also given 0 by hand: refused by name, nothing of A's taken.
        zaloz(korzenC, "7770001111", {"C 1"});
        std::ofstream(fs::path(korzenC) / "Sql.ini", std::ios::trunc) << "[Sql]\nFirmaId=0\nTabele=WPISY\n";
        const std::string odmowa = start(korzenC);
        EXPECT_NE(odmowa.find("nadany innemu folderowi danych"), std::string::npos) << odmowa;
        ASSERT_EQ(start(korzenA), "");
        EXPECT_EQ(wierszeFirmy(0), "A 1|A 2|A 3|A 2025|");
        fs::remove_all(fs::path(korzenA) / "2025");
    }
}

// Answers the questions in turn ("no" past the list), keeping what was asked.
class Odpowiadajacy : public Rozmowca {
public:
    explicit Odpowiadajacy(std::vector<bool> o) : odpowiedzi(std::move(o)) { ustawRozmowce(this); }
    ~Odpowiadajacy() override { ustawRozmowce(nullptr); }
    Odpowiadajacy(const Odpowiadajacy&) = delete;
    Odpowiadajacy& operator=(const Odpowiadajacy&) = delete;
    Odpowiedz pokaz(const Komunikat& k) override
    {
        pytania.push_back(k.tekst);
        Odpowiedz o;
        o.tak = pytania.size() <= odpowiedzi.size() && odpowiedzi[pytania.size() - 1];
        return o;
    }
    std::vector<bool> odpowiedzi;
    std::vector<std::string> pytania;
};

// What the server records of its companies, and their rows.
std::string stanFirm()
{
    std::string s;
    const WynikSql w = PolaczenieSql::biezace().wykonaj(
        "SELECT firma_id::text || ':' || coalesce(nip, '-') || ':' || coalesce(znak, '-') || ':' || coalesce(korzen, "
        "'-') || ':' || coalesce(dawne, '-') FROM jx_firmy ORDER BY firma_id");
    for (int r = 0; r < w.wiersze(); ++r)
        s += w.tekst(r, 0) + "\n";
    const WynikSql wiersze = PolaczenieSql::biezace().wykonaj(
        "SELECT coalesce(firma_id, 0)::text || ':' || nazwa_skr FROM wpisy ORDER BY jx_recno");
    for (int r = 0; r < wiersze.wiersze(); ++r)
        s += wiersze.tekst(r, 0) + "|";
    return s;
}

// A whole data folder copied from a company on the server (an office's new client started from a
// copy, a second business of one owner), with the same NIP, with none and with another: nothing
// of either company's books is read or written until the user says whose the folder is; "the same
// company moved here" then opens its books and refuses the folder it left, "a new company" gives
// it the rows it showed under a number of its own, the original's untouched.
TEST_F(FirmyNaSerwerze, AFolderCopiedFromACompanyOpensNoBooksUntilTheUserChoosesWhoseItIs)
{
    struct Przypadek {
        const char* opis;
        std::string nipOryginalu, nipKopii;
    };
    const Przypadek przypadki[] = {{"the same NIP", "5260250274", "5260250274"},
                                   {"no NIP", "", ""},
                                   {"another NIP", "5260250274", "1234563218"}};
    auto& p = PolaczenieSql::biezace();
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        SetUp();
        testy::TymczasowyKorzen a, b, n;
        const std::string korzenA = a.korzen.string() + "/", kopiaB = b.korzen.string() + "/",
                          kopiaN = n.korzen.string() + "/";
        zaloz(korzenA, c.nipOryginalu, {"A 1", "A 2"});
        ASSERT_EQ(start(korzenA), "");
        ASSERT_TRUE(menedzer->updateSQL(true, {"WPISY"})) << menedzer->ostatniBlad;
        menedzer->save();
        const long numerA = idFirmySql();
        p.wykonaj("INSERT INTO wpisy (nazwa_skr, rok, firma_id) VALUES ('A 3 na serwerze', 2024, $1)",
                  {std::to_string(numerA)});
        // Two copies, the second made after the first was started (as a person copies a folder).
        const auto kopiuj = [&](const std::string& k) {
            fs::copy(a.korzen, k, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            if (c.nipKopii != c.nipOryginalu) zaloz(k, c.nipKopii, {"A 1", "A 2"});
        };
        const std::string przed = stanFirm();

        // Neither answer: refused, nothing written on the server or in the copy's Sql.ini.
        for (const std::string& k : {kopiaB, kopiaN}) {
            kopiuj(k);
            const std::string ini = bajtyPliku(fs::path(k) / "Sql.ini");
            {
                Odpowiadajacy r({false, false});
                const std::string blad = start(k);
                EXPECT_NE(blad.find("jest kopią folderu danych"), std::string::npos) << blad;
                EXPECT_EQ(r.pytania.size(), 2u);
                EXPECT_FALSE(p.polaczone()) << "nothing is read after a refused start";
            }
            EXPECT_EQ(bajtyPliku(fs::path(k) / "Sql.ini"), ini);
            ASSERT_EQ(start(korzenA), "");
            EXPECT_EQ(stanFirm(), przed);
            EXPECT_THROW(([&] {
                             ZmiennePubliczne::ustaw("KatalogKorzenia", k);
                             idFirmySql();
                         }()),
                         BladKopiiFolderuSql)
                << "no table of the copy opens the books either";
        }

        // The same company moved here: its books open from the copy, the folder it left is refused.
        {
            Odpowiadajacy r({true});
            ASSERT_EQ(start(kopiaB), "");
            EXPECT_EQ(idFirmySql(), numerA);
            EXPECT_EQ(wierszeFirmy(numerA), "A 1|A 2|A 3 na serwerze|");
        }
        {
            Odpowiadajacy r({true, true});
            const std::string odmowa = start(korzenA);
            EXPECT_NE(odmowa.find("przeniesiono do innego folderu danych"), std::string::npos) << odmowa;
            EXPECT_TRUE(r.pytania.empty()) << "the folder left is not asked about";
        }

        // A new company: the rows it showed become its own under a number of its own.
        long numerN = 0;
        {
            Odpowiadajacy r({false, true});
            ASSERT_EQ(start(kopiaN), "");
            numerN = idFirmySql();
            EXPECT_NE(numerN, numerA) << stanFirm() << (r.pytania.empty() ? "" : r.pytania.back());
            EXPECT_EQ(wierszeFirmy(numerN), "A 1|A 2|A 3 na serwerze|");
            EXPECT_EQ(czytajUstawieniaPliku(fs::path(kopiaN) / "Sql.ini").value("Sql/FirmaId").toLongLong(), numerN);
        }
        p.wykonaj("INSERT INTO wpisy (nazwa_skr, rok, firma_id) VALUES ('N 4', 2024, $1)", {std::to_string(numerN)});
        EXPECT_EQ(wierszeFirmy(numerA), "A 1|A 2|A 3 na serwerze|");
        // Each opens its own books at every start, asked nothing.
        Odpowiadajacy r({});
        ASSERT_EQ(start(kopiaB), "");
        EXPECT_EQ(idFirmySql(), numerA);
        ASSERT_EQ(start(kopiaN), "");
        EXPECT_EQ(idFirmySql(), numerN);
        EXPECT_EQ(wierszeFirmy(numerN), "A 1|A 2|A 3 na serwerze|N 4|");
        EXPECT_TRUE(r.pytania.empty());
    }
}

// Sql.ini alone copied into another company's folder (one that never moved, or one with its own
// books on the server), with the same NIP, none or another: refused by name, asked nothing,
// nothing written.
TEST_F(FirmyNaSerwerze, ASqlIniCopiedIntoAnotherFolderIsRefusedByNameWhateverItsNip)
{
    testy::TymczasowyKorzen a;
    const std::string korzenA = a.korzen.string() + "/";
    zaloz(korzenA, "5260250274", {"A 1"});
    ASSERT_EQ(start(korzenA), "");
    ASSERT_TRUE(menedzer->updateSQL(true, {"WPISY"})) << menedzer->ostatniBlad;
    menedzer->save();
    struct Przypadek {
        const char* opis;
        std::string nip;
        bool wlasnePrzeniesienie;
        const char* powod;
    };
    const Przypadek przypadki[] = {
        {"the same NIP", "5260250274", false, "brakuje pliku SqlFolder.ini"},
        {"no NIP", "", false, "brakuje pliku SqlFolder.ini"},
        {"another NIP", "1234563218", false, "brakuje pliku SqlFolder.ini"},
        {"the same NIP, its own books on the server", "5260250274", true, "lub inny znak niż plik"},
        {"no NIP, its own books on the server", "", true, "lub inny znak niż plik"},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        testy::TymczasowyKorzen k;
        const std::string korzenC = k.korzen.string() + "/";
        zaloz(korzenC, c.nip, {"C 1"});
        if (c.wlasnePrzeniesienie) {
            ASSERT_EQ(start(korzenC), "");
            ASSERT_TRUE(menedzer->updateSQL(true, {"WPISY"})) << menedzer->ostatniBlad;
            menedzer->save();
        }
        ASSERT_EQ(start(korzenA), "");
        const std::string przed = stanFirm();
        fs::copy_file(fs::path(korzenA) / "Sql.ini", fs::path(korzenC) / "Sql.ini",
                      fs::copy_options::overwrite_existing);
        const std::string ini = bajtyPliku(fs::path(korzenC) / "Sql.ini");
        Odpowiadajacy r({true, true});
        const std::string blad = start(korzenC);
        EXPECT_NE(blad.find(c.powod), std::string::npos) << blad;
        EXPECT_TRUE(r.pytania.empty());
        EXPECT_EQ(bajtyPliku(fs::path(korzenC) / "Sql.ini"), ini);
        ASSERT_EQ(start(korzenA), "");
        EXPECT_EQ(stanFirm(), przed);
    }
}

// Sql.ini lost, or read without the company's number: the data root's record of its move
// refuses the start by name with the way back, never the table files of the day they moved.
TEST_F(FirmyNaSerwerze, ALostSqlIniIsRefusedByNameNeverReadAsFilesOnly)
{
    testy::TymczasowyKorzen a;
    const std::string korzenA = a.korzen.string() + "/";
    zaloz(korzenA, "5260250274", {"A 1", "A 2"});
    ASSERT_EQ(start(korzenA), "");
    ASSERT_TRUE(menedzer->updateSQL(true, {"WPISY"})) << menedzer->ostatniBlad;
    menedzer->save();
    const long numer = idFirmySql();
    PolaczenieSql::biezace().wykonaj("INSERT INTO wpisy (nazwa_skr, rok, firma_id) VALUES ('A 3 na serwerze', 2024, $1)",
                                     {std::to_string(numer)});
    const fs::path ini = fs::path(korzenA) / "Sql.ini";
    const std::string dobry = bajtyPliku(ini);
    struct Przypadek {
        const char* opis;
        std::function<void()> zepsuj;
        const char* powod;
    };
    const Przypadek przypadki[] = {
        {"lost", [&] { fs::remove(ini); }, "nie istnieje"},
        {"empty", [&] { std::ofstream(ini, std::ios::trunc); }, "nie podaje numeru firmy na serwerze (FirmaId)"},
        {"another section only", [&] { std::ofstream(ini, std::ios::trunc) << "[Inne]\nFirmaId=3\nTabele=WPISY\n"; },
         "nie podaje numeru firmy na serwerze (FirmaId)"},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        c.zepsuj();
        const std::string blad = start(korzenA);
        EXPECT_NE(blad.find(c.powod), std::string::npos) << blad;
        EXPECT_NE(blad.find("Przywróć plik Sql.ini"), std::string::npos) << blad;
        EXPECT_FALSE(menedzer->odmowaUstawien.empty()) << "no table is taken for its files";
        EXPECT_THROW(idFirmySql(), BladWykonania);
        EXPECT_THROW(nadajIdFirmySql(), BladWykonania);
        EXPECT_EQ(tabeleSerweraDoPlikow(), menedzer->odmowaUstawien);
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << dobry;
        ASSERT_EQ(start(korzenA), "");
        EXPECT_EQ(wierszeFirmy(numer), "A 1|A 2|A 3 na serwerze|");
    }
}

// The company's NIP corrected after the move (its FIRMA row on the server, or in its files) is
// recorded as the company's NIP: the next start opens its books, also when the correction did
// not reach the server's record (a save killed after the row).
TEST_F(FirmyNaSerwerze, ACompanysNipCorrectedAfterTheMoveKeepsItsBooks)
{
    auto& p = PolaczenieSql::biezace();
    for (const bool firmaNaSerwerze : {true, false}) {
        SCOPED_TRACE(firmaNaSerwerze ? "FIRMA on the server" : "FIRMA in files");
        SetUp();
        testy::TymczasowyKorzen a;
        const std::string korzenA = a.korzen.string() + "/";
        zaloz(korzenA, "5252248481", {"A 1"});
        ASSERT_EQ(start(korzenA), "");
        std::vector<std::string> tabele{"WPISY"};
        if (firmaNaSerwerze) tabele.push_back("FIRMA");
        ASSERT_TRUE(menedzer->updateSQL(true, tabele)) << menedzer->ostatniBlad;
        menedzer->save();
        const long numer = idFirmySql();
        const auto popraw = [&](const std::string& nip, bool zapisNaSerwerze) {
            TransakcjaSql t;
            if (firmaNaSerwerze)
                p.wykonaj("UPDATE firma SET nip = $2 WHERE firma_id = $1", {std::to_string(numer), nip});
            else
                zaloz(korzenA, nip, {"A 1"});
            if (zapisNaSerwerze) zapiszNipFirmySql(nip);
            t.zatwierdz();
        };
        const auto zapisany = [&] {
            return p.wykonaj("SELECT nip FROM jx_firmy WHERE firma_id = $1", {std::to_string(numer)}).tekst(0, 0);
        };
        popraw("1234563218", true);
        EXPECT_EQ(zapisany(), "1234563218");
        ASSERT_EQ(start(korzenA), "");
        EXPECT_EQ(wierszeFirmy(numer), "A 1|");
        popraw("5260250274", false);
        ASSERT_EQ(start(korzenA), "");
        EXPECT_EQ(zapisany(), "5260250274");
        EXPECT_EQ(idFirmySql(), numer);
        EXPECT_EQ(wierszeFirmy(numer), "A 1|");
    }
}

// The start's proof asks which shared tables hold the company's rows in one statement, each table
// through its index: a 500,000-row table of another company adds no statement and is not read
// through, nor are more tables more statements.
TEST_F(FirmyNaSerwerze, TheStartsProofIsOneIndexedQuestionWhateverTheSharedTablesHold)
{
    auto& p = PolaczenieSql::biezace();
    testy::TymczasowyKorzen a;
    const std::string korzenA = a.korzen.string() + "/";
    zaloz(korzenA, "5260250274", {"A 1"});
    ASSERT_EQ(start(korzenA), "");
    ASSERT_TRUE(menedzer->updateSQL(true, {"WPISY"})) << menedzer->ostatniBlad;
    menedzer->save();
    const long numer = idFirmySql();
    const auto polecenia = [&] {
        const std::uint64_t przed = p.liczbaPolecen();
        EXPECT_EQ(start(korzenA), "");
        return p.liczbaPolecen() - przed;
    };
    const std::uint64_t jedna = polecenia();
    aktualizujStruktureSql(*Katalog::tabela("KASA"));
    p.wykonaj("INSERT INTO kasa (nazwa_skr, rok, firma_id) SELECT 'K' || g, 2024, $1::numeric FROM "
              "generate_series(1, 500000) g",
              {std::to_string(numer + 1000)});
    p.wykonaj("ANALYZE kasa");
    for (const char* t : {"DZIENNIK", "OBROTYD"})
        aktualizujStruktureSql(*Katalog::tabela(t));
    EXPECT_EQ(polecenia(), jedna);
    const std::string q = zapytanieTabelZWierszamiFirmySql({"KASA", "WPISY"}, numer);
    std::string plan;
    const WynikSql w = p.wykonaj("EXPLAIN " + q, {std::to_string(numer)});
    for (int r = 0; r < w.wiersze(); ++r)
        plan += w.tekst(r, 0) + "\n";
    EXPECT_EQ(plan.find("Seq Scan on kasa"), std::string::npos) << plan;
    const WynikSql z = p.wykonaj(q, {std::to_string(numer)});
    ASSERT_EQ(z.wiersze(), 1);
    EXPECT_EQ(z.tekst(0, 0), "WPISY");
    p.wykonaj("DROP TABLE kasa");
}

} // namespace
} // namespace jx
