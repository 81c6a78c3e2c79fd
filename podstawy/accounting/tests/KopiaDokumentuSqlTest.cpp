// Moving a document and moving the posting rules with the tables kept on a real PostgreSQL
// server (the throw-away cluster of the SQL tests): a move killed after each of its steps is
// whole (the copy and the deletion are one transaction), and the rules' move killed after each
// rule adds each rule once when run again.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KsiegowanieAutomatyczne.h"

#include "DaneDokumentow.h"
#include "PrzenoszenieZabite.h"
#include "SkryptowanyRozmowca.h"

#include "IniFile.h"
#include "KodowanieZnakow.h"
#include "PolaczenieSql.h"
#include "SekcjaSieciowa.h"
#include "SilnikXql.h"
#include "TabeleNaSerwerzeTestowym.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sys/wait.h>

namespace testy_kopia_dokumentu_sql {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

// Every row of the table deleted, then the rows appended (by name: on the server).
void wypelnij(const char* tabela, const std::vector<Wiersz>& wiersze)
{
    ZachowanieObszaru zachowanie;
    ASSERT_GT(OTWORZZBIOR(tabela, Wartosc(0), false), 0);
    ObszarRoboczy& o = biezacyObszar();
    for (o.naPoczatek(); !o.eof(); o.pomin())
        EXPECT_TRUE(USUNREKORD());
    for (const Wiersz& w : wiersze) {
        ASSERT_TRUE(RECAPPEND());
        for (const auto& [kolumna, wartosc] : w)
            biezacyObszar().ustawPole(kolumna, wartosc);
        RECUNLOCK();
    }
    ZAMKNIJZBIOR();
}

// The registers of the kill tests, each row with an ID of its own: the memo texts are read on
// the server by it.
void wypelnijRejestry()
{
    const auto zId = [](Wiersz w, int id) {
        w.emplace_back("ID", id);
        return w;
    };
    wypelnij("WPISY", {zId(sasiad("FV/1/2024"), 11), zId(dokumentPrzenoszony(), 12), zId(sasiad("FV/9/2024"), 13)});
    wypelnij("DZIENNIK", {zId(sasiad("FV/5/2024"), 21)});
}

// Forked programs: this process's connection goes first and comes back when next needed.
void przedRozwidleniem()
{
    PULAZBIOROW().zamknijWszystkie();
    PolaczenieSql::biezace().rozlacz();
}

} // namespace

TEST(KopiaDokumentuSql, AMoveKilledAfterEachStepIsWholeOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    KorzenDokumentow k(2024);
    k.tabela("FIRMA", 2024, {{{"NIP", "1234563218"}}}); // the company the move's marker proves
    k.tabela("WPISY", 2024, std::vector<Wiersz>{});
    k.tabela("DZIENNIK", 2024, std::vector<Wiersz>{});
    TabeleNaSerwerzeTestowym serwer({"DZIENNIK", "WPISY"});
    ASSERT_EQ(serwer.przenies(), "");
    przeniesieniaZabite(wypelnijRejestry, przedRozwidleniem);
    // The same with another year open at the next start.
    przeniesieniaZabite(wypelnijRejestry, przedRozwidleniem, 2025);
    // No marker: the server's transaction makes the move whole.
    std::error_code e;
    for (const auto& p : std::filesystem::directory_iterator(k.korzen(), e))
        EXPECT_NE(p.path().extension(), ".jrn") << p.path();
}

// The documents entered in files, the posted ones on the server: the copy goes into the
// server's table in one statement with its fields (never a blank row filled later), under the
// move's marker; killed after each step, the next start leaves the document once and whole.
TEST(KopiaDokumentuSql, AMoveFromFilesToTheServerKilledAfterEachStepLeavesNoBlankRow)
{
    WYMAGA_SERWERA_SQL();
    KorzenDokumentow k(2024);
    k.tabela("FIRMA", 2024, {{{"NIP", "1234563218"}}}); // the company the move's marker proves
    k.tabela("WPISY", 2024, std::vector<Wiersz>{});
    k.tabela("DZIENNIK", 2024, std::vector<Wiersz>{});
    TabeleNaSerwerzeTestowym serwer({"DZIENNIK"});
    ASSERT_EQ(serwer.przenies(), "");
    przeniesieniaZabite(wypelnijRejestry, przedRozwidleniem);

    // What an earlier version left when killed between appending the copy blank and writing
    // its fields: the move's marker and a row without a single value. The next start names and
    // removes the row, and the document is moved once.
    wypelnijRejestry();
    przedRozwidleniem();
    EXPECT_EQ(przeniesWDziecku(1), -1); // the marker written, nothing copied yet
    {
        ZachowanieObszaru zachowanie;
        ASSERT_GT(OTWORZZBIOR("DZIENNIK", Wartosc(0), false), 0);
        ASSERT_TRUE(RECAPPEND());
        RECUNLOCK();
        ZAMKNIJZBIOR();
    }
    ASSERT_EQ(wierszeRejestru("DZIENNIK"), (std::vector<std::string>{"FV/5/2024|BETA|10||", "(pusty)"}));
    przedRozwidleniem();
    const auto komunikaty = nastepnyStartIPrzeniesienie();
    ASSERT_EQ(komunikaty.size(), 1u);
    EXPECT_EQ(komunikaty[0].rodzaj, RodzajKomunikatu::Powiadomienie);
    EXPECT_EQ(komunikaty[0].tekst.rfind("Usunięto pusty wiersz zbioru DZIENNIK (rekord ", 0), 0u) << komunikaty[0].tekst;
    EXPECT_NE(komunikaty[0].tekst.find(") pozostawiony przez przerwane przenoszenie dokumentu FV/7/2024 (ALFA)."),
              std::string::npos)
        << komunikaty[0].tekst;
    EXPECT_EQ(wierszeRejestru("DZIENNIK"),
              (std::vector<std::string>{"FV/5/2024|BETA|10||", "FV/7/2024|ALFA|123.45|Notatka ąę|Opis źż"}));
    EXPECT_EQ(wierszeRejestru("WPISY"), (std::vector<std::string>{"FV/1/2024|BETA|10||", "FV/9/2024|BETA|10||"}));
}

TEST(KopiaDokumentuSql, RulesMoveOnceOnTheServerWhereverTheMoveWasStopped)
{
    WYMAGA_SERWERA_SQL();
    KorzenDokumentow k(2024);
    const auto regks = k.korzen() / "Tabele" / "REGKS.DBF";
    TabelaDbf::utworz(regks, Katalog::tabela("REGKS")->pola);
    TabeleNaSerwerzeTestowym serwer({"REGKS"});
    ASSERT_EQ(serwer.przenies(), "");
    const auto ini = k.korzen() / "Ustawienia.ini";
    const auto reguly = [] {
        std::vector<std::string> w;
        if (XQL("FROM REGKS")) {
            while (XQLNEXT())
                w.push_back(RTRIM(biezacyObszar().pole("SYMBOL").jakoTekst()) + "|" +
                            STRTRIM(biezacyObszar().pole("KONTO")) + "|" + STRTRIM(biezacyObszar().pole("ROZRACH")));
            XQLCLOSE();
        }
        std::sort(w.begin(), w.end());
        return w;
    };
    for (int zabij = 1; zabij <= 4; ++zabij) {
        SCOPED_TRACE("zabity po regule " + std::to_string(zabij));
        wypelnij("REGKS", {});
        std::ofstream(ini, std::ios::trunc) << "[Księgowanie automatyczne]\nWZ=100\nPZ=300\nFA=200\n"
                                               "[Rozrachunki automatyczne]\nKFA=202\n";
        przedRozwidleniem();
        EXPECT_TRUE(WIFSIGNALED(migracjaRegulWDziecku(zabij)));
        KsiegowanieAutomatyczne::initClass(); // the next start
        EXPECT_EQ(reguly(), (std::vector<std::string>{"FA|200|0", "KFA|0|202", "PZ|300|0", "WZ|100|0"}));
    }

    // Blank rows an earlier version left (a rule's row appended blank, its field refused): the
    // next start names and removes them, and every rule stays.
    for (int i = 0; i < 2; ++i) {
        ASSERT_GT(OTWORZZBIOR("REGKS", Wartosc(0), false), 0);
        ASSERT_TRUE(RECAPPEND());
        RECUNLOCK();
        ZAMKNIJZBIOR();
    }
    ASSERT_EQ(reguly().size(), 6u);
    {
        SkryptowanyRozmowca r;
        r.oczekujPowiadomienia("Usunięto puste wiersze tabeli reguł księgowania automatycznego REGKS (2) "
                               "pozostawione przez przerwane przenoszenie reguł.");
        KsiegowanieAutomatyczne::initClass();
    }
    EXPECT_EQ(reguly(), (std::vector<std::string>{"FA|200|0", "KFA|0|202", "PZ|300|0", "WZ|100|0"}));
}

// On the server as in files: a rule the table cannot hold (€, an en dash, a seven-digit account)
// is named and stays in the settings file, the others move; run three times, no rule doubled and
// no blank row.
TEST(KopiaDokumentuSql, ARuleThatDoesNotFitTheServersTableStaysInTheFile)
{
    WYMAGA_SERWERA_SQL();
    KorzenDokumentow k(2024);
    TabelaDbf::utworz(k.korzen() / "Tabele" / "REGKS.DBF", Katalog::tabela("REGKS")->pola);
    TabeleNaSerwerzeTestowym serwer({"REGKS"});
    ASSERT_EQ(serwer.przenies(), "");
    const auto ini = k.korzen() / "Ustawienia.ini";
    std::ofstream(ini) << "[Księgowanie automatyczne]\nWZ=100\nFA=203\nKFA=204\nPZ=1234567\n"
                          "[Rozrachunki automatyczne]\nFA=303\n"
                          "[Opis zdarzenia gospodarczego]\nFA=Sprzedaż w €\nKFA=Korekta – zwrot\nWZ=Wydanie\n";
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        {
            KomunikatyPrzenoszenia komunikaty;
            KsiegowanieAutomatyczne::initClass();
            ASSERT_EQ(komunikaty.pokazane.size(), 1u);
            const std::string& t = komunikaty.pokazane[0].tekst;
            EXPECT_EQ(t.rfind("Nie przeniesiono do tabeli reguł księgowania automatycznego reguł tych symboli z pliku", 0),
                      0u)
                << t;
            for (const char* w : {"\nPZ: ", "1234567"})
                EXPECT_NE(t.find(w), std::string::npos) << w << " in " << t;
            // A dash or the euro sign the table cannot hold goes in as the plain signs: no refusal.
            for (const char* w : {"\nFA: ", "\nKFA: "})
                EXPECT_EQ(t.find(w), std::string::npos) << w << " in " << t;
        }
        PULAZBIOROW().zamknijWszystkie();
        std::vector<std::string> w;
        ASSERT_GT(OTWORZZBIOR("REGKS", Wartosc(0), false), 0);
        for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin())
            w.push_back(RTRIM(biezacyObszar().pole("SYMBOL").jakoTekst()) + "|" + STRTRIM(biezacyObszar().pole("KONTO")) +
                        "|" + RTRIM(biezacyObszar().pole("OPIS").jakoTekst()));
        ZAMKNIJZBIOR();
        std::sort(w.begin(), w.end());
        EXPECT_EQ(w, (std::vector<std::string>{"FA|203|Sprzedaż w EUR", "KFA|204|Korekta - zwrot", "WZ|100|Wydanie"}));
        IniFile po;
        ASSERT_TRUE(po.load(ini.string()));
        EXPECT_FALSE(po.istnieje("Opis zdarzenia gospodarczego", "FA"));
        EXPECT_FALSE(po.istnieje("Opis zdarzenia gospodarczego", "KFA"));
        EXPECT_EQ(po.get("Księgowanie automatyczne", "PZ"), "1234567");
        EXPECT_FALSE(po.istnieje("Księgowanie automatyczne", "WZ"));
    }
}

// A settings file in CP1250 on the server as in files: killed after each rule moved and after
// the file's save, then run three times, every rule once with its Polish letters, the file
// still in its code page.
TEST(KopiaDokumentuSql, RulesOfACp1250SettingsFileMoveOnceWithTheirLettersOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    KorzenDokumentow k(2024);
    TabelaDbf::utworz(k.korzen() / "Tabele" / "REGKS.DBF", Katalog::tabela("REGKS")->pola);
    TabeleNaSerwerzeTestowym serwer({"REGKS"});
    ASSERT_EQ(serwer.przenies(), "");
    const auto ini = k.korzen() / "Ustawienia.ini";
    const std::string utf8 = "[Księgowanie automatyczne]\nWZ=100\nFA=200\n[Rozrachunki automatyczne]\nFA=201\n"
                             "[Opis zdarzenia gospodarczego]\nFA=Sprzedaż towarów\nWZ=Wydanie żółte\n[Inna]\nKlucz=ąę\n";
    std::string cp1250, brak;
    ASSERT_TRUE(KodowanieZnakow::cp1250().zUtf8(utf8, cp1250, brak)) << brak;
    const auto reguly = [] {
        std::vector<std::string> w;
        if (XQL("FROM REGKS")) {
            while (XQLNEXT())
                w.push_back(RTRIM(biezacyObszar().pole("SYMBOL").jakoTekst()) + "|" +
                            STRTRIM(biezacyObszar().pole("KONTO")) + "|" + STRTRIM(biezacyObszar().pole("ROZRACH")) +
                            "|" + RTRIM(biezacyObszar().pole("OPIS").jakoTekst()));
            XQLCLOSE();
        }
        std::sort(w.begin(), w.end());
        return w;
    };
    for (int zabij = 1; zabij <= 3; ++zabij) {
        SCOPED_TRACE("zabity po kroku " + std::to_string(zabij));
        wypelnij("REGKS", {});
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << cp1250;
        przedRozwidleniem();
        EXPECT_TRUE(WIFSIGNALED(migracjaRegulWDziecku(zabij)));
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE("uruchomienie " + std::to_string(run));
            KsiegowanieAutomatyczne::initClass();
            EXPECT_EQ(reguly(),
                      (std::vector<std::string>{"FA|200|201|Sprzedaż towarów", "WZ|100|0|Wydanie żółte"}));
        }
        bool wCp1250 = false;
        IniFile po;
        po.load("", KodowanieZnakow::tekstPlikuUstawien(testy::czytajPlik(ini), wCp1250));
        EXPECT_TRUE(wCp1250) << "the file keeps its code page";
        EXPECT_FALSE(po.istnieje("Księgowanie automatyczne", "FA"));
        EXPECT_EQ(po.get("Inna", "Klucz"), "ąę");
    }
}


// On the server as in files: a settings file whose section names are UTF-8 and whose description
// and another section's letters are CP1250, started twice: each rule once, whole, with its
// letters, and the file keeps every byte but the moved lines.
TEST(KopiaDokumentuSql, RulesOfAFileOfMixedCodePagesMoveWholeOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    KorzenDokumentow k(2024);
    TabelaDbf::utworz(k.korzen() / "Tabele" / "REGKS.DBF", Katalog::tabela("REGKS")->pola);
    TabeleNaSerwerzeTestowym serwer({"REGKS"});
    ASSERT_EQ(serwer.przenies(), "");
    SekcjaSieciowa::ustawKatalog("");
    const auto ini = k.korzen() / "Ustawienia.ini";
    const std::string kont = "[Ksi\xC4\x99gowanie automatyczne]\n";
    const std::string reszta = "; stanowisko\n" + kont + "[Opis zdarzenia gospodarczego]\n[Inne]\nNazwa=Pi\xB3" "a \xA3\xCA\n";
    std::ofstream(ini, std::ios::binary) << "; stanowisko\n" + kont + "WZ=301\nFA=203\n[Opis zdarzenia gospodarczego]\n"
                                            "WZ=Wydanie\nFA=Sprzeda\xBF towar\xF3w\n[Inne]\nNazwa=Pi\xB3" "a \xA3\xCA\n";
    for (int start = 1; start <= 2; ++start)
        KsiegowanieAutomatyczne::initClass();
    std::vector<std::string> w;
    ASSERT_TRUE(XQL("FROM REGKS"));
    while (XQLNEXT())
        w.push_back(RTRIM(biezacyObszar().pole("SYMBOL").jakoTekst()) + "|" + STRTRIM(biezacyObszar().pole("KONTO")) +
                    "|" + STRTRIM(biezacyObszar().pole("ROZRACH")) + "|" + RTRIM(biezacyObszar().pole("OPIS").jakoTekst()));
    XQLCLOSE();
    std::sort(w.begin(), w.end());
    EXPECT_EQ(w, (std::vector<std::string>{"FA|203|0|Sprzedaż towarów", "WZ|301|0|Wydanie"}));
    EXPECT_EQ(czytajPlik(ini), reszta);
}

// On the server as in files: lines ended by a lone CR, and CP852 letters on bytes CP1250 reads as
// other Polish letters: every rule once, with its letters, and nothing else of the file moved.
TEST(KopiaDokumentuSql, RulesOfAFileOfLoneCarriageReturnsAndCp852MoveWholeOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    KorzenDokumentow k(2024);
    TabelaDbf::utworz(k.korzen() / "Tabele" / "REGKS.DBF", Katalog::tabela("REGKS")->pola);
    TabeleNaSerwerzeTestowym serwer({"REGKS"});
    ASSERT_EQ(serwer.przenies(), "");
    SekcjaSieciowa::ustawKatalog("");
    const auto ini = k.korzen() / "Ustawienia.ini";
    const std::string kont = "[Ksi\xC4\x99gowanie automatyczne]\r";
    std::ofstream(ini, std::ios::binary) << kont + "WZ=201\rPZ=202\r[Opis zdarzenia gospodarczego]\rWZ=Zwrot pieni\xA5"
                                                   "dza\rPZ=\x8Fwiartka\r[Inne]\rA=1\r";
    for (int start = 1; start <= 2; ++start)
        KsiegowanieAutomatyczne::initClass();
    std::vector<std::string> w;
    ASSERT_TRUE(XQL("FROM REGKS"));
    while (XQLNEXT())
        w.push_back(RTRIM(biezacyObszar().pole("SYMBOL").jakoTekst()) + "|" + STRTRIM(biezacyObszar().pole("KONTO")) +
                    "|" + RTRIM(biezacyObszar().pole("OPIS").jakoTekst()));
    XQLCLOSE();
    std::sort(w.begin(), w.end());
    EXPECT_EQ(w, (std::vector<std::string>{"PZ|202|Ćwiartka", "WZ|201|Zwrot pieniądza"}));
    EXPECT_EQ(czytajPlik(ini), kont + "[Opis zdarzenia gospodarczego]\r[Inne]\rA=1\r");
}

} // namespace testy_kopia_dokumentu_sql
