/*
 * Runs the start-up test of the SQL connection, TestowaniePolaczenia, and the wider
 * Indeksowanie::nowe against a recording database layer and a scripted user. The fixture's
 * settings decide what the server answers; the calls recorded by the layer, the messages shown and
 * the collected exit codes are then compared with what each case expects. A run that passes shows
 * nothing and ends nothing, while a failure gives one message and exit code 1. In the single-user
 * version a failed connection also opens the settings editor, which a timer has to close. The last
 * two tests use the real manager instead of the recording one.
 */
#include "Indeksowanie.h"
#include "KorzenDanych.h"
#include "NagrywajacaBaza.h"
#include "OknoOczekiwania.h"
#include "Opcje.h"
#include "SkryptowanyRozmowca.h"
#include "SqlManager.h"
#include "Zakonczenie.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace testy_testowanie_polaczenia {

using namespace jx;
using jx::testy::KorzenDanych;
using jx::testy::NagrywajacaBaza;
using jx::testy::NagrywajacyMenedzerSql;
namespace fs = std::filesystem;

namespace {

// A failure message is built as this heading, then the reason, then one of the two endings below.
const std::string kGlowa = "Wystąpił problem w trakcie połączenia z bazą danych SQL.\r\n\r\n";
const std::string kOdczyt = "Błąd w trakcie odczytu danych z tabeli. Brak komunikatu błędu.";
// Ending for the single-user version, which points to the program's own configuration; kSiec is
// its network counterpart and points to the connection settings on the server.
const std::string kJeden = "\r\n\r\nW celu rozwiązania problemu należy poprawić konfigurację programu, a następnie "
                           "spróbować ponownie";
const std::string kSiec = "\r\n\r\nW celu rozwiązania problemu należy sprawdzić konfigurację połączenia na serwerze, "
                          "a następnie spróbować ponownie";

// Puts a recording layer and manager in place of the database and turns the end of the process
// into an entry in kody, so a test can go on after the program would have ended.
class PolaczenieSql : public KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        baza = std::make_shared<NagrywajacaBaza>();
        ustawWarstweBazy(baza);
        sql = std::make_shared<NagrywajacyMenedzerSql>(*baza);
        // The run is handed no manager by the tests; it is published under this name, and two
        // tests below replace or remove it.
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(sql));
        resetujZakonczenie();
        // Without this hook a failing connection would end the test program itself. Tests that
        // loop over failures set it again after each reset.
        ustawKoniecProcesu([this](int kod) { kody.push_back(kod); });
    }
    void TearDown() override
    {
        resetujZakonczenie();
        ustawWarstweBazy(nullptr);
        KorzenDanych::TearDown();
    }
    // Closes the SQL settings editor once it is shown; true when it was.
    void zamknijEdytorGdyOtwarty()
    {
        // The call under test does not return while the editor is open, so the closing has to be
        // scheduled before that call; the timer then fires in the event loop the editor keeps
        // running.
        QTimer::singleShot(50, [this] {
            // Picks the dialog by its exact window title and visibility, so other open windows,
            // such as the progress window, are left alone.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->windowTitle() == "Konfiguracja SQL") {
                    edytor = true;
                    d->close();
                }
        });
    }

    std::shared_ptr<NagrywajacaBaza> baza;
    // Built on *baza rather than on the shared pointer, so baza is declared first and destroyed
    // after it.
    std::shared_ptr<NagrywajacyMenedzerSql> sql;
    Indeksowanie run;
    // Every code the program asked to end with, in order; comparing with {1} therefore also proves
    // that the end was asked for just once.
    std::vector<int> kody;
    bool edytor = false;
};

} // namespace

TEST_F(PolaczenieSql, PassingOrUnconfiguredServerLetsTheRunGoOn)
{
    struct Przypadek {
        const char* opis;
        bool skonfigurowany;
        std::vector<std::string> tabele;
        std::vector<std::string> wywolania;
    };
    // The expected calls are complete and ordered: with FIRMA and ROK listed there is one
    // connection, then a query and its closing for each table, five entries in all.
    const Przypadek przypadki[] = {
        {"no server and no table kept there: nothing sent", false, {}, {}},
        {"no table kept there: only the connection", true, {}, {"oSqlManager:Connect(.T.)"}},
        {"every table read",
         true,
         {"FIRMA", "ROK"},
         {"oSqlManager:Connect(.T.)", "XQL #SELECT * FROM FIRMA WITH (INDEX(0)) WHERE ID = 0", "XQLCLOSE",
          "XQL #SELECT * FROM ROK WITH (INDEX(0)) WHERE ID = 0", "XQLCLOSE"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // All the cases share one recording layer, so calls left from the case before would break
        // the exact comparison.
        baza->wywolania.clear();
        sql->skonfigurowany = p.skonfigurowany;
        sql->aTable->clear();
        for (const auto& t : p.tabele) sql->aTable->push_back(Wartosc(t));
        testy::SkryptowanyRozmowca rozmowca; // no message at all
        run.TestowaniePolaczenia();
        EXPECT_EQ(baza->wywolania, p.wywolania);
        // The codes are not cleared between these cases, as none of them may end the program.
        EXPECT_TRUE(kody.empty());
        EXPECT_FALSE(trwaZakonczenie());
    }
}

TEST_F(PolaczenieSql, NetworkFailuresAreToldAndEndTheProgramWithCodeOne)
{
    Siec::ustawWersjeSieciowa(true);
    struct Przypadek {
        const char* opis;
        std::string bladPolaczenia, bladXql;
        std::vector<std::string> tabele;
        std::string komunikat;
        int zapytania;
        bool oknoZamkniete;
    };
    // The checking stops at the first failure. With ROK unreadable, FIRMA and ROK are asked and
    // KONTA is not, which makes 2 queries; with the malformed name second, only FIRMA is sent,
    // which makes 1. An unreachable server gets none, and it is the one case here that closes the
    // progress window.
    const Przypadek przypadki[] = {
        {"server unreachable", "Nie można połączyć się z serwerem", "", {"A"}, kGlowa + "Nie można połączyć się z serwerem" + kSiec, 0, true},
        {"the second of three tables unreadable", "", "FROM ROK ", {"FIRMA", "ROK", "KONTA"}, kGlowa + kOdczyt + kSiec, 2, false},
        // A name that would change the statement is never sent.
        {"a name that is no plain identifier", "", "", {"FIRMA", "X; DROP TABLE KONTA", "ROK"}, kGlowa + kOdczyt + kSiec, 1, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The case before has already ended the program, so the end state and the codes are
        // cleared first.
        resetujZakonczenie();
        kody.clear();
        ustawKoniecProcesu([this](int kod) { kody.push_back(kod); });
        baza->wywolania.clear();
        baza->bladXql = p.bladXql;
        sql->skonfigurowany = true;
        sql->bladPolaczenia = p.bladPolaczenia;
        sql->aTable->clear();
        for (const auto& t : p.tabele) sql->aTable->push_back(Wartosc(t));
        run.oOkno = std::make_unique<OknoPostepu>(10, "Indeksowanie bazy danych");
        {
            testy::SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujNiepowodzenia(p.komunikat);
            run.TestowaniePolaczenia();
        }
        // Counts entries that begin with the query prefix; the connection and the XQLCLOSE entries
        // do not match it.
        EXPECT_EQ(std::count_if(baza->wywolania.begin(), baza->wywolania.end(),
                                [](const std::string& l) { return l.rfind("XQL #", 0) == 0; }),
                  p.zapytania);
        EXPECT_EQ(kody, std::vector<int>{1});
        // Checks both directions: the window must be gone when the flag is true and still there
        // when it is false.
        EXPECT_EQ(run.oOkno == nullptr, p.oknoZamkniete);
        run.oOkno.reset();
    }
}

// Tables listed as kept on the server while no server is named: their files hold the rows of the
// day they moved, so the start is refused as when the server cannot be reached, the tables named,
// and it ends at once: no settings window waits, whether or not anybody is at the screen.
TEST_F(PolaczenieSql, TablesKeptOnTheServerWithoutItsAddressRefuseTheStart)
{
    // The tables are named in the order they stand in aTable, joined with commas.
    const std::string kBezAdresu = "Tabele DZIENNIK, ZAPLATK są przechowywane na serwerze SQL, a w ustawieniach "
                                   "programu nie podano adresu serwera. Dane tych tabel nie zostaną odczytane z "
                                   "plików DBF, które zawierają ich stan z chwili przeniesienia.";
    struct Przypadek {
        const char* opis;
        bool sieciowa;
        std::string koniec;
    };
    const Przypadek przypadki[] = {
        {"single user: told, then the end", false, kJeden},
        {"network: told, then the end", true, kSiec},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        resetujZakonczenie();
        kody.clear();
        edytor = false;
        ustawKoniecProcesu([this](int kod) { kody.push_back(kod); });
        Siec::ustawWersjeSieciowa(p.sieciowa);
        baza->wywolania.clear();
        // No server together with a filled table list is what makes this a refusal; the same
        // setting with an empty list passes in the first test.
        sql->skonfigurowany = false;
        sql->aTable->clear();
        for (const char* t : {"DZIENNIK", "ZAPLATK"}) sql->aTable->push_back(Wartosc(t));
        {
            testy::SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujNiepowodzenia(kGlowa + kBezAdresu + p.koniec);
            // No editor is expected here. Should one open, it is closed and noted in edytor, so
            // the test fails instead of hanging.
            zamknijEdytorGdyOtwarty();
            run.TestowaniePolaczenia();
        }
        QApplication::processEvents();
        EXPECT_FALSE(edytor);
        EXPECT_EQ(kody, std::vector<int>{1});
        // Not even a connection is tried.
        EXPECT_TRUE(baza->wywolania.empty());
    }
    Siec::ustawWersjeSieciowa(false);
}

TEST_F(PolaczenieSql, SingleUserFailureOpensTheSettingsAndEndsWhenTheyAreClosed)
{
    sql->skonfigurowany = true;
    sql->bladPolaczenia = "Przekroczono czas oczekiwania";
    testy::SkryptowanyRozmowca rozmowca;
    // The script is in order: first the failure, then the notice that follows the closing of the
    // editor.
    rozmowca.oczekujNiepowodzenia(kGlowa + "Przekroczono czas oczekiwania" + kJeden)
        .oczekujPowiadomienia("Zakończono konfigurację SQL.");
    zamknijEdytorGdyOtwarty();
    run.TestowaniePolaczenia();
    EXPECT_TRUE(edytor);
    EXPECT_EQ(kody, std::vector<int>{1});
}

TEST_F(PolaczenieSql, FailedConnectionStopsTheRunBeforeItsLaterSteps)
{
    sql->skonfigurowany = true;
    sql->bladPolaczenia = "brak serwera";
    Siec::ustawWersjeSieciowa(true);
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia(kGlowa + "brak serwera" + kSiec);
    // Drops trace lines written before this run, so that the search below sees only its own steps.
    wyczyscSlad();
    Indeksowanie::nowe({}, {}, {}, true);
    EXPECT_EQ(kody, std::vector<int>{1});
    for (const auto& l : slad()) EXPECT_EQ(l.find("TworzeniePlikowIndeksowych"), std::string::npos) << l;
}

// A single-user start that cannot reach the server: the one message and the settings come
// before any table's structure is touched on the server (never a message per table).
TEST_F(PolaczenieSql, AnUnreachableServerIsToldOnceBeforeAnyStructureUpdate)
{
    sql->skonfigurowany = true;
    sql->bladPolaczenia = "brak serwera";
    // FIRMA is only in the catalogue, while KASA and WPISY are also on the server and listed by
    // the manager, so there are tables whose structure a run could update.
    baza->katalog = {{"FIRMA"}, {"KASA"}, {"WPISY"}};
    baza->tabeleSql = {"KASA", "WPISY"};
    sql->aTable->push_back(Wartosc("KASA"));
    sql->aTable->push_back(Wartosc("WPISY"));
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia(kGlowa + "brak serwera" + kJeden).oczekujPowiadomienia("Zakończono konfigurację SQL.");
    zamknijEdytorGdyOtwarty();
    Indeksowanie::nowe({}, Wartosc(false), {}, {});
    EXPECT_TRUE(edytor);
    EXPECT_EQ(kody, std::vector<int>{1});
    // Either name in a recorded call would mean that a structure was touched in spite of the
    // failed connection.
    for (const auto& l : baza->wywolania) {
        EXPECT_EQ(l.find("StructureUpdate"), std::string::npos) << l;
        EXPECT_EQ(l.find("updateSQL"), std::string::npos) << l;
    }
}

TEST_F(PolaczenieSql, ConfiguredServerShowsItsStepText)
{
    sql->skonfigurowany = true;
    auto okno = std::make_unique<OknoPostepu>(10, "Indeksowanie bazy danych");
    // Ownership moves to run on the next line; this plain pointer serves to read the text and is
    // valid only until run.oOkno is reset.
    auto* postep = okno.get();
    run.oOkno = std::move(okno);
    run.TestowaniePolaczenia();
    EXPECT_EQ(postep->opis(), "Sprawdzanie połączenia z bazą danych");
    EXPECT_TRUE(kody.empty());
    run.oOkno.reset();
}

// The real manager with settings naming a server nothing answers on: the start-up test shows
// the connection's failure and, in the single-user version, the settings editor.
TEST_F(PolaczenieSql, ConfiguredButUnreachableServerShowsTheFailureAndTheEditor)
{
    auto& u = opcje()->sql();
    // The loopback address with port 1 makes the attempt fail on this machine, without depending
    // on a network.
    u.serwer = "127.0.0.1";
    u.port = 1;
    u.baza = "jx";
    ZmiennePubliczne::ustaw("oSqlManager", SQLMANAGER());
    // The end of the text depends on the system's own reason, so it is taken from a separate
    // attempt first. Only its beginning is checked literally, and the whole is then expected in
    // the message of the run.
    const std::string blad = SqlManager().Connect(true);
    ASSERT_EQ(blad.rfind("Nie można połączyć się z serwerem SQL 127.0.0.1:1 (baza jx): ", 0), 0u) << blad;
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia(kGlowa + blad + kJeden).oczekujPowiadomienia("Zakończono konfigurację SQL.");
    zamknijEdytorGdyOtwarty();
    run.TestowaniePolaczenia();
    EXPECT_TRUE(edytor);
    EXPECT_EQ(kody, std::vector<int>{1});
    for (const auto& l : baza->wywolania)
        EXPECT_EQ(l.rfind("XQL", 0), std::string::npos) << l;
}

// Without SQL settings the manager the first run makes answers that no server is configured,
// and every run goes on with it.
TEST_F(PolaczenieSql, FirstRunMakesTheManagerThatKnowsNoServer)
{
    // With the variable gone, the run has to make and publish a manager itself.
    ZmiennePubliczne::usun("oSqlManager");
    baza->katalog = {{"FIRMA"}};
    testy::SkryptowanyRozmowca rozmowca;
    Indeksowanie::nowe({}, {}, true, true);
    const Wartosc m = ZmiennePubliczne::pobierz("oSqlManager");
    ASSERT_TRUE(m.jestObiektem());
    EXPECT_EQ(m.obiekt()->nazwaKlasy(), "SQLMANAGER");
    EXPECT_FALSE(m.obiekt()->wyslij("isSqlConfigured", {}).jakoLogiczna());
    // Connect answers with an empty text on success, so without settings it still gives a reason.
    // That alone must not end the program, as the empty kody below shows.
    EXPECT_FALSE(m.obiekt()->wyslij("Connect", std::vector<Wartosc>{Wartosc(true)}).jakoTekst().empty());
    EXPECT_TRUE(m.obiekt()->wyslij("aTable", {}).tablica()->empty());
    EXPECT_TRUE(kody.empty());
    for (const auto& l : baza->wywolania) EXPECT_EQ(l.rfind("XQL", 0), std::string::npos) << l;
}

} // namespace testy_testowanie_polaczenia
