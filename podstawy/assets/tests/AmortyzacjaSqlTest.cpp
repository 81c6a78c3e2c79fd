// Depreciation with the fixed-asset tables kept on a real PostgreSQL server (the throw-away
// cluster of the SQL tests): the monthly run gives the same plan as on the files, the change
// documents are settled on the server, and the sale document is found there.

#include "ModelAmortyzacji.h"
#include "PrzeliczenieZabite.h"
#include "SrodkiTestowe.h"

#include "assets/FunkcjeSrodkowTrwalych.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "PolaczenieSql.h"
#include "PomocTabel.h"
#include "SerwerSqlTestowy.h"
#include "SilnikTabeli.h"
#include "SilnikXql.h"
#include "SqlManager.h"
#include "TabeleNaSerwerzeTestowym.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testy_amortyzacja_sql {

using namespace jx;
using namespace jx::podstawy;
using F = FunkcjeAmortyzacji;

namespace {

const char* const kTabele[] = {"SRODKI", "AMORTYZ", "DOKUMENT"};

class AmortyzacjaNaSerwerze : public ::testing::Test {
protected:
    void SetUp() override
    {
        WYMAGA_SERWERA_SQL();
        t_ = std::make_unique<testy::SrodkiTestowe>();
        const testy::Pola wUzyciu = {{"WART_POCZ", 1000},
                                     {"ST_AMORT", 10},
                                     {"DATA_PRZ", Data(2023, 12, 10)},
                                     {"DATA_ZAK", Data(2023, 12, 1)},
                                     {"MIES_NAMOR", "202401"}};
        t_->srodek("M", wUzyciu);
        testy::Pola kwartalny = wUzyciu;
        kwartalny.emplace_back("CZEST_O", "K");
        t_->srodek("Q", kwartalny);
        t_->dokument("Q", {{"DOKUMENT", "PK"}, {"DATA_DOK", Data(2024, 3, 10)}, {"ZM_WUMORZ", 5.0}});
        t_->dokument("M", {{"DOKUMENT", "LT"}, {"KSEF_TYP", "A"}, {"KSEF_REF", "REF-M"}});

        // The tables switched over to the server, as the maintenance run does.
        testy::SerwerSqlTestowy::opcjeSerwera();
        zarejestrujSqlManager();
        menedzer_ = std::make_shared<SqlManager>();
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer_));
        ASSERT_EQ(menedzer_->Connect(true), "");
        usunTabeleSerwera();
        ASSERT_TRUE(menedzer_->updateSQL(true, naSerwerze_)) << menedzer_->ostatniBlad;
        menedzer_->save();
        for (const char* t : kTabele)
            ASSERT_EQ(XDLISSQLTABLE(t), std::find(naSerwerze_.begin(), naSerwerze_.end(), t) != naSerwerze_.end()) << t;
    }

    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        if (menedzer_ && PolaczenieSql::biezace().polaczone()) usunTabeleSerwera();
        PolaczenieSql::biezace().rozlacz();
        ustawWyborSilnika(nullptr);
        ZmiennePubliczne::usun("oSqlManager");
        ZmiennePubliczne::usun("Opcje");
        t_.reset();
    }

    static void usunTabeleSerwera()
    {
        for (const char* t : kTabele)
            PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS " + identyfikatorSql(t));
    }

    // The fixed-asset module's month on the server's tables: the asset's row locked, the
    // month computed with saving, the charge appended to AMORTYZ; poZapisie after each of the
    // module's own writes.
    double naliczMiesiac(const std::string& nr, int miesiac, const std::function<void()>& poZapisie = {})
    {
        ZachowanieObszaru zachowanie;
        EXPECT_GT(OTWORZZBIOR("SRODKI"), 0);
        auto& o = biezacyObszar();
        for (o.naPoczatek(); !o.eof() && ALLTRIM(o.pole("NR_INWEN").jakoTekst()) != nr; o.pomin()) {
        }
        EXPECT_FALSE(o.eof());
        FORCERECLOCK();
        F::Parametry p;
        p.rok = 2024;
        p.miesiac = miesiac;
        p.zapisz = true;
        const double odpis = F::przelicz(p).odpis;
        RECUNLOCK();
        ZAMKNIJZBIOR();
        if (poZapisie) poZapisie();
        if (odpis != 0) {
            wstaw("AMORTYZ", {{"ROK", 2024}, {"MSC_AMO", miesiac}, {"NR_INWEN", nr}, {"WARTOSC", odpis}});
            if (poZapisie) poZapisie();
        }
        return odpis;
    }

    // A row appended to the table (by name: on the server).
    static void wstaw(const char* tabela, const testy::Pola& pola)
    {
        ZachowanieObszaru zachowanie;
        ASSERT_GT(OTWORZZBIOR(tabela), 0);
        ASSERT_TRUE(RECAPPEND());
        for (const auto& [pole, wartosc] : pola)
            biezacyObszar().ustawPole(pole, wartosc);
        RECUNLOCK();
        ZAMKNIJZBIOR();
    }

    // Every row of the asset in the three tables deleted.
    static void usunSrodek(const std::string& nr)
    {
        for (const char* t : kTabele)
            for (;;) {
                if (!XQL(std::string("FROM ") + t + " WHERE ROK={1} AND NR_INWEN={2}", 2024, nr)) break;
                const bool jest = XQLNEXT();
                if (jest) {
                    EXPECT_TRUE(XQLDELETERECORD());
                }
                XQLCLOSE();
                if (!jest) break;
            }
    }

    // A year of the module's runs killed in the months of each case, then run again.
    void rokiZabite()
    {
        for (const testy::PrzypadekZabity* p : {&testy::kZmiany, &testy::kSto, &testy::kPiecdziesiat}) {
            SCOPED_TRACE(p->opis);
            testy::RokZabity r;
            r.przygotuj = [&] {
                usunSrodek("ST/1");
                std::filesystem::remove_all(F::plikPrzeliczenia(2024, "ST/1").parent_path());
                testy::Pola w = {
                    {"ROK", 2024}, {"NR_INWEN", "ST/1"}, {"AMORTYZ", 1}, {"WSKAZNIK", 1.0}, {"CZEST_O", "M"}};
                w.insert(w.end(), p->srodek.begin(), p->srodek.end());
                wstaw("SRODKI", w);
                for (const testy::Pola& d : p->dokumenty) {
                    testy::Pola dw = {{"ROK", 2024}, {"NR_INWEN", "ST/1"}};
                    dw.insert(dw.end(), d.begin(), d.end());
                    wstaw("DOKUMENT", dw);
                }
            };
            // Forked programs: this process's connection goes first and comes back when next needed.
            r.zamknij = [] {
                PULAZBIOROW().zamknijWszystkie();
                PolaczenieSql::biezace().rozlacz();
            };
            r.miesiac = [&](int m, const std::function<void()>& poZapisie) { naliczMiesiac("ST/1", m, poZapisie); };
            r.stan = [] { return testy::stanAmortyzacji(2024, "ST/1"); };
            testy::rokZabity(r, p->zabiteMiesiace);
        }
    }

    // The tables switched over to the server; the others stay in the files.
    std::vector<std::string> naSerwerze_ = {"SRODKI", "AMORTYZ", "DOKUMENT"};
    std::unique_ptr<testy::SrodkiTestowe> t_;
    std::shared_ptr<SqlManager> menedzer_;
};

// Only some of the tables on the server (a switch-over cut short, or tables chosen one by one).
class AmortyzacjaCzesciowoNaSerwerze : public AmortyzacjaNaSerwerze,
                                       public ::testing::WithParamInterface<std::vector<std::string>> {
protected:
    AmortyzacjaCzesciowoNaSerwerze() { naSerwerze_ = GetParam(); }
};

} // namespace

TEST_F(AmortyzacjaNaSerwerze, TheMonthlyRunGivesThePlanOfTheFiles)
{
    std::vector<long long> miesieczny, kwartalny;
    for (int m = 1; m <= 12; ++m) {
        miesieczny.push_back(std::llround(naliczMiesiac("M", m) * 100));
        kwartalny.push_back(std::llround(naliczMiesiac("Q", m) * 100));
    }
    EXPECT_EQ(miesieczny, (std::vector<long long>{833, 833, 833, 833, 833, 833, 833, 833, 833, 833, 833, 837}));
    // The quarters sum their months; December is balanced once.
    EXPECT_EQ(kwartalny, (std::vector<long long>{0, 0, 2499, 0, 0, 2499, 0, 0, 2499, 0, 0, 2503}));
    // Saved once more: nothing added.
    EXPECT_EQ(naliczMiesiac("M", 12), 0.0);

    ASSERT_TRUE(XQL("FROM SRODKI WHERE ROK={1} AND NR_INWEN={2}", 2024, "Q"));
    // The year's 100.00 and the change document's 5.00 of depreciation.
    EXPECT_DOUBLE_EQ(biezacyObszar().pole("UMORZENIE").jakoLiczba(), 105.00);
    EXPECT_DOUBLE_EQ(biezacyObszar().pole("WART_INWEN").jakoLiczba(), 895.00);
    EXPECT_EQ(biezacyObszar().pole("DATA_OAM").jakoData(), Data(2024, 12, 31));
    XQLCLOSE();
    ASSERT_TRUE(XQL("FROM DOKUMENT WHERE ROK={1} AND NR_INWEN={2}", 2024, "Q"));
    EXPECT_TRUE(biezacyObszar().pole("ROZLICZ").jakoLogiczna());
    XQLCLOSE();
    EXPECT_DOUBLE_EQ(F::WartoscOdpisowAmortyzacyjnychWRoku("M"), 100.00);
    EXPECT_EQ(ALLTRIM(FunkcjeSrodkowTrwalych::informacjeODokumencieSprzedazy("M").second), "REF-M");
}

// The monthly run on the server killed after each of its commits, then run again: the asset
// row and its change documents are committed in one transaction, and a charge committed
// before the module stored it is given again, so the year ends as one never killed: an asset
// with a change of depreciation and charge in March and a value increase in June, and the two
// kinds of one-off asset with an increase in April of their year of entry.
TEST_F(AmortyzacjaNaSerwerze, AMonthKilledAfterEachCommitEndsAsAnUnbrokenYear)
{
    rokiZabite();
}

// With the asset's row and its change documents not both on the server no transaction holds
// the two: the files' order (the record first, then the row, then the documents) keeps a
// killed month whole all the same.
TEST_P(AmortyzacjaCzesciowoNaSerwerze, AMonthKilledAfterEachWriteEndsAsAnUnbrokenYear)
{
    rokiZabite();
}

// Random assets over two years on the server's tables, each month and year equal to the
// model: improvements dated in December or entered late, change documents, liquidations and
// every frequency.
TEST_F(AmortyzacjaNaSerwerze, RandomAssetsFollowTheModelMonthByMonth)
{
    using namespace testy::model;
    const unsigned z0 = ziarno(2512);
    SCOPED_TRACE("ziarno " + std::to_string(z0));
    std::mt19937 g(z0);
    const Zakres z{nrMiesiaca(2024, 1), nrMiesiaca(2025, 12)};
    for (int rok = 2024; rok <= 2025; ++rok)
        std::filesystem::create_directories(t_->korzen.korzen / std::to_string(rok));
    std::vector<Plan> plany;
    for (int i = 0; i < 500; ++i)
        plany.push_back(losowyPlan(g, "S/" + std::to_string(i), z));
    const auto w = Uruchomienie(t_->korzen.korzen, plany, z).uruchom();
    EXPECT_EQ(porownaj(plany, w, z), 0);
}

// A month's copy (always in the files) is valued from its own tables, not from the live
// year's tables on the server with their later improvement and liquidation.
TEST_F(AmortyzacjaNaSerwerze, AMonthCopyIsValuedFromItsOwnTables)
{
    testy::kopiaMiesiaca(t_->korzen.korzen, 2024, 3,
                         {{"NR_INWEN", "S1"}, {"WART_POCZ", 12000}, {"UMORZENIE", 300}, {"DATA_ZAK", Data(2024, 1, 5)}},
                         {{{"ROK", 2024},
                           {"NR_INWEN", "S1"},
                           {"DOKUMENT", "MT"},
                           {"DATA_DOK", Data(2024, 2, 10)},
                           {"WARTOSC", 1000},
                           {"ROZLICZ", true}}});
    wstaw("DOKUMENT", {{"ROK", 2024},
                       {"NR_INWEN", "S1"},
                       {"DOKUMENT", "MT"},
                       {"DATA_DOK", Data(2024, 6, 10)},
                       {"WARTOSC", 6000},
                       {"ROZLICZ", true}});
    wstaw("DOKUMENT", {{"ROK", 2024},
                       {"NR_INWEN", "S1"},
                       {"DOKUMENT", "LT"},
                       {"DATA_DOK", Data(2024, 8, 20)},
                       {"WARTOSC", 13000},
                       {"ROZLICZ", true}});
    EXPECT_DOUBLE_EQ(F::WartoscInwentarzowaSrodkaTrwalego("S1", "202403").liczba(), 12700.00);
    EXPECT_DOUBLE_EQ(F::WartoscPoczatkowa("S1", 12000, Data(2024, 1, 5)), 12000.00 + 6000.00 - 13000.00);
}

// The de-minimis limit the server holds as NaN (no file can hold it): refused by name as the
// files' damaged limit is (KalendarzAmortyzacjiTest), never a charge from it read as 0; another
// year's limit is read as before.
TEST(KalendarzAmortyzacjiSql, ADamagedDeMinimisLimitOnTheServerIsRefusedByName)
{
    WYMAGA_SERWERA_SQL();
    testy::TymczasowyKorzen korzen;
    const std::string wsst = (korzen.korzen / "Tabele" / "WSST").string();
    ASSERT_TRUE(XDLCREATE(wsst, "WSST"));
    for (const WierszDanych& w : Katalog::tabela("WSST")->dane)
        testy::dopiszWiersz(wsst, w);
    PULAZBIOROW().zamknijWszystkie();
    testy::TabeleNaSerwerzeTestowym serwer({"WSST"});
    ASSERT_EQ(serwer.przenies(), "");
    PolaczenieSql::biezace().wykonaj("UPDATE wsst SET limitdm = 'NaN' WHERE rok = 2024");
    try {
        (void)F::limitDeMinimis(2024);
        ADD_FAILURE() << "a limit from a damaged field";
    } catch (const BladWykonania& b) {
        EXPECT_NE(b.tekst().find("„NaN” w tabeli „WSST.DBF”, pole „LIMITDM”"), std::string::npos) << b.tekst();
    }
    EXPECT_DOUBLE_EQ(F::limitDeMinimis(2025), 214000);
}

INSTANTIATE_TEST_SUITE_P(JednaZTabel, AmortyzacjaCzesciowoNaSerwerze,
                         ::testing::Values(std::vector<std::string>{"SRODKI", "AMORTYZ"},
                                           std::vector<std::string>{"DOKUMENT"}));

} // namespace testy_amortyzacja_sql
