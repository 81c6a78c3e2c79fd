/*
 * Checks the three steps of Indeksowanie that register tables, bring their structure up to date
 * and build their index files. Tests on KrokiBazy put a recording fake under the steps and compare
 * its log, line by line, with the calls expected for a small made-up catalogue. Tests on
 * KorzenDanych let the steps work on real files in a temporary data root and then read those files
 * back. The year lists steer everything: aLata drives registration and structure update,
 * aLataIndeksowane drives index creation, and where both steps run, the structure update goes
 * first.
 */
#include "BladWykonania.h"
#include "IndeksyTabel.h"
#include "Indeksowanie.h"
#include "Katalog.h"
#include "KorzenDanych.h"
#include "NagrywajacaBaza.h"
#include "ObszarRoboczy.h"
#include "OknoOczekiwania.h"
#include "Siec.h"
#include "SilnikXql.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "Zbiory.h"

namespace testy_struktura_i_indeksy {

using namespace jx;
using jx::testy::KorzenDanych;
using jx::testy::NagrywajacaBaza;
using jx::testy::NagrywajacyMenedzerSql;
using jx::testy::TabelaKatalogu;
namespace fs = std::filesystem;

namespace {

// Every step call goes to the recording fake; the SQL manager is a recording one too.
class KrokiBazy : public KorzenDanych {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because r below is taken from its korzen.
        KorzenDanych::SetUp();
        baza = std::make_shared<NagrywajacaBaza>();
        // The first flag marks a temporary table, which the steps pass over, the second a table
        // kept once and not per year. FIRMA and SRODKI carry neither, so they are handled year by
        // year.
        baza->katalog = {{"ROBOCZA", true, false}, {"ROK", false, true}, {"FIRMA"}, {"SRODKI"}};
        ustawWarstweBazy(baza);
        sql = std::make_shared<NagrywajacyMenedzerSql>(*baza);
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(sql));
        run.aLata = {2022, 2023, 2024};
        // The root ends in a slash while the steps add the rest with backslashes. Calls are
        // compared as text, so this mix has to match exactly.
        r = korzen.string() + "/";
    }
    void TearDown() override
    {
        // The layer is set through a free function and not held by the fixture alone, so the fake
        // is taken out here. The KorzenDanych tests below need the database layer itself.
        ustawWarstweBazy(nullptr);
        KorzenDanych::TearDown();
    }
    // Picks the oSqlManager lines out of the common log and keeps their order; rfind with position
    // 0 is a test of the prefix.
    std::vector<std::string> wywolaniaBezXdl() const
    {
        std::vector<std::string> w;
        for (const auto& l : baza->wywolania)
            if (l.rfind("oSqlManager:", 0) == 0) w.push_back(l);
        return w;
    }

    // Its wywolania is the one log for both kinds of calls: sql is built on this object, so the
    // manager's lines land there among the XDL ones.
    std::shared_ptr<NagrywajacaBaza> baza;
    std::shared_ptr<NagrywajacyMenedzerSql> sql;
    Indeksowanie run;
    std::string r; // the data root as the steps write it
};

} // namespace

TEST_F(KrokiBazy, LazyRegistrationRegistersEveryFileOnceAndNothingElse)
{
    // Month copies are no business of the registration, whatever lies there.
    baza->pliki = {r + "2023\\ST-03\\SRODKI.DBF"};
    // FIRMA counts as a server table and the manager as configured, yet the list below still has
    // FIRMA's files for every year and not one oSqlManager line.
    baza->tabeleSql = {"FIRMA"};
    sql->skonfigurowany = true;
    wyczyscSlad();
    run.ZarejestrowanieLeniwychTabel();
    // Tables go in catalogue order with the years inside each: ROK once, then two tables times
    // three years, seven calls in all.
    EXPECT_EQ(baza->wywolania, (std::vector<std::string>{
                                   "XDLREGISTERCREATELAZY ROK",
                                   "XDLREGISTERCREATELAZY " + r + "2022\\FIRMA",
                                   "XDLREGISTERCREATELAZY " + r + "2023\\FIRMA",
                                   "XDLREGISTERCREATELAZY " + r + "2024\\FIRMA",
                                   "XDLREGISTERCREATELAZY " + r + "2022\\SRODKI",
                                   "XDLREGISTERCREATELAZY " + r + "2023\\SRODKI",
                                   "XDLREGISTERCREATELAZY " + r + "2024\\SRODKI",
                               }));
    // This step leaves no trace lines, unlike the other two, whose entry and exit lines are
    // checked in their own tests.
    EXPECT_TRUE(slad().empty());
}

TEST_F(KrokiBazy, StructureUpdateWalksTablesYearsAndPresentMonthCopies)
{
    // SRODKI has copies in March and November of 2023 only; a FIRMA copy in a month folder
    // is never looked at.
    baza->pliki = {r + "2023\\ST-03\\SRODKI.DBF", r + "2023\\ST-11\\SRODKI.DBF", r + "2023\\ST-03\\FIRMA.DBF",
                   r + "2024\\ST-05\\SRODKI.NTX"};
    wyczyscSlad();
    run.UaktualnienieStrukturyBazyDanych();
    // Month copies come right after their own year's file: 2023, ST-03, ST-11, then 2024. ST-05 of
    // 2024 holds only an .NTX, and without a .DBF there is no copy to update.
    EXPECT_EQ(baza->wywolania, (std::vector<std::string>{
                                   "XDLSTRUCTUREUPDATE ROK NIL .T.",
                                   "XDLSTRUCTUREUPDATE " + r + "2022\\FIRMA NIL .T.",
                                   "XDLSTRUCTUREUPDATE " + r + "2023\\FIRMA NIL .T.",
                                   "XDLSTRUCTUREUPDATE " + r + "2024\\FIRMA NIL .T.",
                                   "XDLSTRUCTUREUPDATE " + r + "2022\\SRODKI NIL .T.",
                                   "XDLSTRUCTUREUPDATE " + r + "2023\\SRODKI NIL .T.",
                                   "XDLSTRUCTUREUPDATE " + r + "2023\\ST-03\\SRODKI NIL .T.",
                                   "XDLSTRUCTUREUPDATE " + r + "2023\\ST-11\\SRODKI NIL .T.",
                                   "XDLSTRUCTUREUPDATE " + r + "2024\\SRODKI NIL .T.",
                               }));
    EXPECT_EQ(slad(), (std::vector<std::string>{"+ Indeksowanie():UaktualnienieStrukturyBazyDanych",
                                                "- Indeksowanie():UaktualnienieStrukturyBazyDanych"}));
}

TEST_F(KrokiBazy, StructureUpdateOnTheSqlServer)
{
    struct Przypadek {
        const char* opis;
        // The first goes into the manager; the second decides whether the folder of SQL scripts
        // exists while the step runs.
        bool skonfigurowany, skrypty;
        // allTables is what the server holds, aTable what the program already keeps there. A table
        // in the first but not in the second is one to switch over.
        std::vector<std::string> allTables, aTable;
        std::vector<std::string> wywolania; // those of the SQL manager, in order
        // The manager's aTable after the run, where a table switched over must have been added at
        // the end.
        std::vector<std::string> aTablePo;
    };
    // In the third case ROK is already in aTable and is only updated. FIRMA is just in allTables,
    // so updateSQL and save come before its update. INNA is not in the catalogue and SRODKI is in
    // neither list, so they cause no call. CreateFunctions comes last, and only when the manager
    // is configured.
    const Przypadek przypadki[] = {
        {"nothing configured, no scripts", false, false, {"FIRMA"}, {}, {}, {}},
        {"nothing configured, scripts: every non-temporary table generated",
         false,
         true,
         {"FIRMA"},
         {},
         {"oSqlManager:generateStructure(ROK)", "oSqlManager:generateStructure(FIRMA)",
          "oSqlManager:generateStructure(SRODKI)"},
         {}},
        {"a table the server holds is switched over and updated in the same pass; one kept there only updated",
         true,
         false,
         {"FIRMA", "ROK", "INNA"},
         {"ROK"},
         {"oSqlManager:StructureUpdate(ROK,.F.)", "oSqlManager:updateSQL(.F.,{FIRMA})", "oSqlManager:save()",
          "oSqlManager:StructureUpdate(FIRMA,.F.)", "oSqlManager:CreateFunctions(.F.)"},
         {"ROK", "FIRMA"}},
        {"configured with scripts",
         true,
         true,
         {},
         {"SRODKI"},
         {"oSqlManager:generateStructure(ROK)", "oSqlManager:generateStructure(FIRMA)",
          "oSqlManager:StructureUpdate(SRODKI,.F.)", "oSqlManager:generateStructure(SRODKI)",
          "oSqlManager:CreateFunctions(.F.)"},
         {"SRODKI"}},
    };
    // All cases share one fake, one manager and one run, so each case has to set every input
    // again.
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        baza->wywolania.clear();
        // The fake and the manager each have their own record of the tables on the server; both
        // are filled from aTable so that they agree.
        baza->tabeleSql = {p.aTable.begin(), p.aTable.end()};
        sql->skonfigurowany = p.skonfigurowany;
        sql->allTables->clear();
        for (const auto& t : p.allTables) sql->allTables->push_back(Wartosc(t));
        sql->aTable->clear();
        for (const auto& t : p.aTable) sql->aTable->push_back(Wartosc(t));
        const fs::path skrypty = program / "Rdzen" / "JX" / "Baza danych" / "SQL";
        // The folder is removed first because an earlier case may have made it: the second does,
        // and the third expects no generateStructure.
        fs::remove_all(skrypty);
        if (p.skrypty) fs::create_directories(skrypty);

        run.UaktualnienieStrukturyBazyDanych();

        EXPECT_EQ(wywolaniaBezXdl(), p.wywolania);
        std::vector<std::string> aTable;
        for (const auto& w : *sql->aTable) aTable.push_back(w.jakoTekst());
        EXPECT_EQ(aTable, p.aTablePo);
        // The files are brought up whether or not their table lives on the server; the
        // temporary table never.
        EXPECT_EQ(std::count_if(baza->wywolania.begin(), baza->wywolania.end(),
                                [](const std::string& l) { return l.rfind("XDLSTRUCTUREUPDATE", 0) == 0; }),
                  7);
        // The seven updates are ROK once and FIRMA and SRODKI for three years each, with no month
        // copies present. The temporary table may not show up in any line, the manager's included.
        for (const auto& l : baza->wywolania) EXPECT_EQ(l.find("ROBOCZA"), std::string::npos) << l;
    }
}

TEST_F(KrokiBazy, IndexCreationCallsForEachKindOfRun)
{
    // DOKUMENT takes the place of SRODKI as the table with month copies. FIRMA has a file in ST-01
    // too, but no call is expected for it.
    baza->katalog = {{"ROBOCZA", true, false}, {"ROK", false, true}, {"FIRMA"}, {"DOKUMENT"}};
    baza->pliki = {r + "2023\\ST-01\\DOKUMENT.DBF", r + "2023\\ST-12\\DOKUMENT.DBF", r + "2024\\ST-05\\DOKUMENT.DBF",
                   r + "2023\\ST-01\\FIRMA.DBF"};
    // ROK is built under "Tabele", though the other steps name it bare. The first flag is .T. for
    // ROK and 2023 but .F. for 2024, and month copies take the flag of their year.
    const std::vector<std::string> wszystkie = {
        "XDLCREATEINDEXES " + r + "Tabele\\ROK ROK .T. .F. .F.",
        "XDLCREATEINDEXES " + r + "2023\\FIRMA FIRMA .T. .F. .F.",
        "XDLCREATEINDEXES " + r + "2024\\FIRMA FIRMA .F. .F. .F.",
        "XDLCREATEINDEXES " + r + "2023\\DOKUMENT DOKUMENT .T. .F. .F.",
        "XDLCREATEINDEXES " + r + "2023\\ST-01\\DOKUMENT DOKUMENT .T. .F. .F.",
        "XDLCREATEINDEXES " + r + "2023\\ST-12\\DOKUMENT DOKUMENT .T. .F. .F.",
        "XDLCREATEINDEXES " + r + "2024\\DOKUMENT DOKUMENT .F. .F. .F.",
        "XDLCREATEINDEXES " + r + "2024\\ST-05\\DOKUMENT DOKUMENT .F. .F. .F.",
    };
    struct Przypadek {
        const char* opis;
        // Goes into aLataIndeksowane. aLata still holds 2022 from SetUp, and no call for 2022 may
        // appear.
        std::vector<int> lata;
        bool siec, szybko, tylkoSql;
        std::set<std::string> tabeleSql;
        std::vector<std::string> wywolania;
    };
    // Only a network run that is not quick is held back altogether. A run for SQL only narrows the
    // catalogue to the tables in tabeleSql, so an empty set builds nothing.
    const Przypadek przypadki[] = {
        {"single-user, every table", {2023, 2024}, false, false, false, {}, wszystkie},
        {"network, not quick: nothing", {2023, 2024}, true, false, false, {}, {}},
        {"network, quick: as the single-user version", {2023, 2024}, true, true, false, {}, wszystkie},
        {"SQL only, no table on the server", {2023, 2024}, false, false, true, {}, {}},
        {"SQL only, one table there",
         {2023, 2024},
         false,
         false,
         true,
         {"FIRMA"},
         {"XDLCREATEINDEXES " + r + "2023\\FIRMA FIRMA .T. .F. .F.", "XDLCREATEINDEXES " + r + "2024\\FIRMA FIRMA .F. .F. .F."}},
        {"no year to index: not even the single tables", {}, false, false, false, {}, {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        baza->wywolania.clear();
        baza->tabeleSql = p.tabeleSql;
        // This setting is static and outlives the case, so each case sets it; the last one leaves
        // it single-user.
        Siec::ustawWersjeSieciowa(p.siec);
        run.aLataIndeksowane = p.lata;
        run.lQuick = p.szybko;
        auto okno = std::make_unique<OknoPostepu>(100, "Indeksowanie bazy danych");
        // The window is about to be moved into run, so a plain pointer is kept for reading its
        // progress. It is good only until oOkno is reset at the end of the case.
        auto* postep = okno.get();
        run.oOkno = std::move(okno);
        wyczyscSlad();

        run.TworzeniePlikowIndeksowych(p.tylkoSql);

        EXPECT_EQ(baza->wywolania, p.wywolania);
        // One step for the text and one for every catalogue entry, skipped ones included.
        EXPECT_EQ(postep->wykonane(), 1 + 4);
        // The entry and exit lines are expected even in the cases that build nothing.
        EXPECT_EQ(slad(), (std::vector<std::string>{"+ Indeksowanie:TworzeniePlikowIndeksowych()",
                                                    "- Indeksowanie:TworzeniePlikowIndeksowych()"}));
        run.oOkno.reset();
    }
}

TEST_F(KrokiBazy, IndexCreationGivesBackTheSelectedWorkArea)
{
    fs::create_directories(korzen / "2024");
    ASSERT_TRUE(XDLCREATE((korzen / "2024" / "FIRMA").string(), "FIRMA"));
    const int obszar = PULAZBIOROW().otworz(plikTabeli(korzen / "2024" / "FIRMA.DBF"));
    PulaZbiorow::biezaca().wybierz(obszar);
    // The fake moves the selection away, as a real index build may.
    struct PrzenoszacaBaza : NagrywajacaBaza {
        // Drops the selection first and then lets the base class record the call, so the log still
        // shows that a build took place.
        bool XDLCREATEINDEXES(const std::string& s, const Wartosc& w, bool a, bool b, bool c) override
        {
            PulaZbiorow::biezaca().wybierz(0);
            return NagrywajacaBaza::XDLCREATEINDEXES(s, w, a, b, c);
        }
    };
    // Replaces the fake from SetUp for this test, so the calls must be read from this object and
    // not from baza.
    auto przenoszaca = std::make_shared<PrzenoszacaBaza>();
    przenoszaca->katalog = {{"FIRMA"}};
    ustawWarstweBazy(przenoszaca);
    run.aLataIndeksowane = {2024};
    run.TworzeniePlikowIndeksowych();
    // One table and one year give one call. Without this check the next one would also pass if no
    // build had run and nothing had moved the selection.
    EXPECT_EQ(przenoszaca->wywolania.size(), 1u);
    EXPECT_EQ(PulaZbiorow::biezaca().wybranyNumer(), obszar);
    PULAZBIOROW().zamknijWszystkie();
}

// Index files that cannot be built (a full disk, a folder this user may not write into) fail
// for every table alike: the first failure is told, the tables after it are still built but
// quietly, so one cause gives one message and not one a table.
TEST_F(KrokiBazy, AFailedIndexBuildIsToldOnceNotOnceATable)
{
    baza->bladIndeksow = true;
    run.aLataIndeksowane = {2023, 2024};
    run.TworzeniePlikowIndeksowych();
    std::vector<std::string> indeksy;
    for (const auto& l : baza->wywolania)
        if (l.rfind("XDLCREATEINDEXES", 0) == 0) indeksy.push_back(l);
    // The second flag is the quiet one: .F. for ROK, whose build fails first, and .T. for the four
    // calls after it. The first flag still follows the year as usual.
    EXPECT_EQ(indeksy, (std::vector<std::string>{
                           "XDLCREATEINDEXES " + r + "Tabele\\ROK ROK .T. .F. .F.",
                           "XDLCREATEINDEXES " + r + "2023\\FIRMA FIRMA .T. .T. .F.",
                           "XDLCREATEINDEXES " + r + "2024\\FIRMA FIRMA .F. .T. .F.",
                           "XDLCREATEINDEXES " + r + "2023\\SRODKI SRODKI .T. .T. .F.",
                           "XDLCREATEINDEXES " + r + "2024\\SRODKI SRODKI .F. .T. .F.",
                       }));
}

// The database layer itself on a temporary data root: an old file of every year gets the
// catalogue's new column with its rows intact, then its index files.
TEST_F(KorzenDanych, StructuresOfEveryYearAreUpdatedAndIndexesBuilt)
{
    const OpisTabeli& funkcje = *Katalog::tabela("FUNKCJE");
    ASSERT_FALSE(funkcje.indeksy.empty());
    // One column is dropped and another has to remain to carry the test values.
    ASSERT_GE(funkcje.pola.size(), 2u);
    std::vector<PoleTabeli> stare(funkcje.pola.begin(), funkcje.pola.end());
    // The name is copied before pop_back, which destroys the element it comes from.
    const std::string usuniete = stare.back().nazwa; // the column a newer catalogue added
    stare.pop_back();
    const std::string pierwsze = stare.front().nazwa;
    for (int rok : {2023, 2024}) {
        const fs::path p = korzen / std::to_string(rok) / "FUNKCJE.DBF";
        fs::create_directories(p.parent_path());
        TabelaDbf::utworz(p, stare);
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        for (int i = 1; i <= 2; ++i) {
            o.dopisz();
            // The value holds both year and row, for example "W20231" for the first row of 2023,
            // so rows swapped or mixed between years would be noticed. A first column of another
            // type gets just the row number.
            o.ustawPole(pierwsze, stare.front().typ == 'C' ? Wartosc("W" + std::to_string(rok * 10 + i)) : Wartosc(i));
            o.odblokujRekordy();
        }
        PULAZBIOROW().zamknijWszystkie();
    }
    auto run = std::make_shared<Indeksowanie>();
    // Both lists are needed: the structure update reads the first, index creation the second.
    run->aLata = {2023, 2024};
    run->aLataIndeksowane = {2023, 2024};
    run->UaktualnienieStrukturyBazyDanych();
    run->TworzeniePlikowIndeksowych();

    for (int rok : {2023, 2024}) {
        SCOPED_TRACE(rok);
        const fs::path p = korzen / std::to_string(rok) / "FUNKCJE.DBF";
        // The file is opened directly to look at its own columns, and let go by reset before the
        // pool opens it again.
        auto t = TabelaDbf::otworz(p, TrybOtwarcia::Wspolny);
        EXPECT_GE(t->pozycjaPola(usuniete), 0);
        t.reset();
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        ASSERT_EQ(o.liczbaRekordow(), 2u);
        for (std::uint32_t i = 1; i <= 2; ++i) {
            o.idzDo(i);
            // Character fields are padded with spaces to their full width, so the padding is cut
            // before comparing.
            if (stare.front().typ == 'C') EXPECT_EQ(RTRIM(o.pole(pierwsze).tekst()), "W" + std::to_string(rok * 10 + i));
            else EXPECT_EQ(o.pole(pierwsze).liczba(), i);
        }
        PULAZBIOROW().zamknijWszystkie();
        // Missing tables of the year were made, and the year's index files built.
        EXPECT_TRUE(fs::exists(plikTabeli(korzen / std::to_string(rok) / "KONTA.DBF")));
        // Any index file of the table will do. Names are put in upper case first, so the check
        // does not depend on how they are written on disk.
        bool indeks = false;
        for (const auto& w : fs::directory_iterator(korzen / std::to_string(rok)))
            indeks |= wielkieLitery(w.path().filename().string()).rfind("FUNKCJE_", 0) == 0 &&
                      wielkieLitery(w.path().extension().string()) == ".NTX";
        EXPECT_TRUE(indeks);
    }
    // A table kept once gets its index files in "Tabele".
    bool indeksRoku = false;
    for (const auto& w : fs::directory_iterator(korzen / "Tabele"))
        indeksRoku |= wielkieLitery(w.path().filename().string()).rfind("ROK_", 0) == 0;
    EXPECT_TRUE(indeksRoku);
}

// A year's payments kept from before their table was indexed by the document's key get that
// index from the run, and a document's payments are found through it.
TEST_F(KorzenDanych, PaymentsOfAnExistingYearGetTheDocumentsKeyIndex)
{
    const fs::path p = korzen / "2024" / "ZAPLATK.DBF";
    fs::create_directories(p.parent_path());
    // The file has all the catalogue's columns already; the index is the one thing it lacks.
    TabelaDbf::utworz(p, Katalog::tabela("ZAPLATK")->pola);
    {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        // These become records 1, 2 and 3, alike but for the document number, so a search for "FV
        // 1" has to give 1 and 3 and skip 2.
        for (const char* numer : {"FV 1", "FV 2", "FV 1"}) {
            o.dopisz();
            o.ustawPole("NAZWA_SKR", Wartosc("AAA"));
            o.ustawPole("NUMER_DOK", Wartosc(numer));
            o.ustawPole("DATA_DOK", Wartosc(Data(2024, 1, 10)));
            o.ustawPole("KWOTA", Wartosc(10));
            o.odblokujRekordy();
        }
        PULAZBIOROW().zamknijWszystkie();
    }
    const fs::path indeks = plikIndeksu(p, "DOKUMENT");
    fs::remove(indeks); // as a version before the index left the year
    // Makes sure that the index found after the run was built by the run.
    ASSERT_FALSE(fs::exists(indeks));
    auto run = std::make_shared<Indeksowanie>();
    run->aLata = {2024};
    run->aLataIndeksowane = {2024};
    run->UaktualnienieStrukturyBazyDanych();
    run->TworzeniePlikowIndeksowych();
    EXPECT_TRUE(fs::exists(indeks));
    ASSERT_GT(OTWORZZBIOR(p.string(), Wartosc(0), false), 0);
    std::vector<std::uint32_t> numery;
    ASSERT_TRUE(XQL("FROM ZAPLATK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA_DOK={4}",
                    2024, "AAA", "FV 1", Data(2024, 1, 10)));
    // Record numbers are collected and not values, since records 1 and 3 hold the same data.
    while (XQLNEXT())
        numery.push_back(biezacyObszar().numerRekordu());
    XQLCLOSE();
    EXPECT_EQ(numery, (std::vector<std::uint32_t>{1, 3}));
    PULAZBIOROW().zamknijWszystkie();
}

// A file named "Tabele" where the folder of the tables kept once belongs: the run stops before
// any table is made, with the reason in Polish words, and the file stays as it was.
TEST_F(KorzenDanych, AFileWhereTabeleBelongsStopsTheRunWithAPolishReason)
{
    // The year's folder is made empty, so that a single table created before the stop would show
    // in the last check.
    fs::create_directories(korzen / "2024");
    plik("Tabele", "notatki");
    std::string tekst;
    // If nothing is thrown, tekst stays empty and the comparison below fails.
    try {
        Indeksowanie::nowe();
    } catch (const BladWykonania& e) {
        tekst = e.tekst();
    }
    EXPECT_EQ(tekst, "Nie można utworzyć folderu \"" + (korzen / "Tabele").string() +
                         "\": w tym miejscu jest plik, a nie folder. Usuń lub przenieś ten plik i uruchom program "
                         "ponownie.");
    EXPECT_EQ(czytaj(korzen / "Tabele"), "notatki");
    EXPECT_TRUE(fs::is_empty(korzen / "2024")) << "no table was made";
}

} // namespace testy_struktura_i_indeksy
