// Moving a document and moving the posting rules with the tables kept on a real PostgreSQL
// server (the throw-away cluster of the SQL tests): a move killed after each of its steps is
// whole (the copy and the deletion are one transaction), and the rules' move killed after each
// rule adds each rule once when run again.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KsiegowanieAutomatyczne.h"

#include "DaneDokumentow.h"
#include "PrzenoszenieZabite.h"

#include "IniFile.h"
#include "PolaczenieSql.h"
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
}

} // namespace testy_kopia_dokumentu_sql
