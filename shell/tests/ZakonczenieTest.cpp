/*
 * Checks the sequence that ends the program: which steps run in each mode, in what order, and what
 * happens when one of them throws. The first test drives AppExit and compares the recorded run
 * with an expected list, while others fetch the list from krokiZakonczenia, swap single actions by
 * name and hand it to wykonajKroki. The rest go through a quit inside nested event loops and
 * through a real child process that is asked to terminate. The tests work on process-wide state
 * (the current Aplikacja, public variables, error level, recorded run), so each sets up what it
 * needs before the shutdown starts.
 */
#include "Aplikacja.h"
#include "ArchiwumWChmurze.h"
#include "BladWykonania.h"
#include "Biuro.h"
#include "Blokada.h"
#include "KatalogProgramuTestowy.h"
#include "Opcje.h"
#include "Program.h"
#include "Przebieg.h"
#include "Sasiedzi.h"
#include "Katalogi.h"
#include "Zakonczenie.h"
#include "ZmiennePubliczne.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace testy_zakonczenie {

using namespace jx;
using namespace jx::shell;
using jx::testy::KatalogProgramuTestowy;

namespace {

using Z = ZmiennePubliczne;

// Compared as the head of the recorded run, so the order matters as much as the names.
const std::vector<std::string> kZawsze = {"KSeF:zakoncz", "ZAKONCZENIEFORMULARZA", "UstawieniaOkna:zakoncz",
                                          "PULAZBIOROW:zamknijWszystkie"};

// The first list is taken by value, so appending to it leaves kZawsze unchanged for the next row.
std::vector<std::string> polacz(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void aplikacjaZ(const std::vector<std::string>& argumenty)
{
    auto app = std::make_shared<Aplikacja>("1");
    app->ustawParametry(argumenty);
    ustawAplikacje(app);
}

// An existing application object is reused, since Qt allows only one per process. argc and argv
// are static because QCoreApplication keeps referring to them for as long as it lives.
QCoreApplication& qt()
{
    static int argc = 1;
    static char nazwa[] = "shell_testy";
    static char* argv[] = {nazwa, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? QCoreApplication::instance()
                                                                 : new QCoreApplication(argc, argv);
    return *app;
}

} // namespace

// Each row sets up one mode, runs AppExit and compares the whole record. Comparing rows shows the
// rules: "-d" drops Deindeksowanie, a network run adds Logowanie:wyloguj, and error level 1 drops
// Opcje:zapisz and both Biuro steps but keeps ArchiwumWChmurze:checkIn.
TEST(Zakonczenie, StepsOfEachModeInOrder)
{
    struct Przypadek {
        const char* opis;
        std::vector<std::string> argumenty;
        int poziom;
        bool siec, diagnostyka;
        std::string gFirma;
        // False in two rows with different results: the network run still expects Deindeksowanie,
        // the refused copy does not.
        bool blokada; // the run took the single-instance lock
        std::vector<std::string> kroki; // after the four steps that always run
    };
    const Przypadek przypadki[] = {
        {"jednostanowiskowa", {}, 0, false, false, "", true,
         {"Opcje:zapisz", "zamkniecie obszarow", "Deindeksowanie", "PoziomZabezpieczen:deinicjalizacja",
          "zwolnienie blokady korzenia", "Diagnostyka:zakoncz", "pliki tymczasowe", "APPAPPEXIT"}},
        {"-d", {"-d"}, 0, false, true, "", true,
         {"Opcje:zapisz", "zamkniecie obszarow", "PoziomZabezpieczen:deinicjalizacja", "zwolnienie blokady korzenia",
          "Diagnostyka:zakoncz", "pliki tymczasowe", "APPAPPEXIT"}},
        {"sieć", {"-n"}, 0, true, false, "", false,
         {"Opcje:zapisz", "Logowanie:wyloguj", "zamkniecie obszarow", "Deindeksowanie",
          "PoziomZabezpieczen:deinicjalizacja", "zwolnienie blokady korzenia", "Diagnostyka:zakoncz",
          "pliki tymczasowe", "APPAPPEXIT"}},
        {"biuro, normalny koniec", {"-f"}, 0, false, false, "FirmaA", true,
         {"Opcje:zapisz", "zamkniecie obszarow", "Deindeksowanie", "PoziomZabezpieczen:deinicjalizacja",
          "Biuro:zachowajInformacje", "Biuro:checkIn", "zwolnienie blokady korzenia", "Diagnostyka:zakoncz",
          "pliki tymczasowe", "APPAPPEXIT"}},
        {"biuro po APPQUIT(1)", {"-f"}, 1, false, false, "FirmaA", true,
         {"zamkniecie obszarow", "Deindeksowanie", "PoziomZabezpieczen:deinicjalizacja", "zwolnienie blokady korzenia",
          "Diagnostyka:zakoncz", "pliki tymczasowe", "APPAPPEXIT"}},
        {"biuro i chmura", {"-f", "x", "-c"}, 0, false, false, "FirmaA", true,
         {"Opcje:zapisz", "zamkniecie obszarow", "Deindeksowanie", "PoziomZabezpieczen:deinicjalizacja",
          "Biuro:zachowajInformacje", "Biuro:checkIn", "ArchiwumWChmurze:checkIn", "zwolnienie blokady korzenia",
          "Diagnostyka:zakoncz", "pliki tymczasowe", "APPAPPEXIT"}},
        {"chmura po APPQUIT(1)", {"-c"}, 1, false, false, "", true,
         {"zamkniecie obszarow", "Deindeksowanie", "PoziomZabezpieczen:deinicjalizacja", "ArchiwumWChmurze:checkIn",
          "zwolnienie blokady korzenia", "Diagnostyka:zakoncz", "pliki tymczasowe", "APPAPPEXIT"}},
        // refused by the lock: the data belongs to the copy that runs
        {"druga kopia odrzucona", {}, 1, false, false, "", false,
         {"zamkniecie obszarow", "PoziomZabezpieczen:deinicjalizacja", "zwolnienie blokady korzenia",
          "Diagnostyka:zakoncz", "pliki tymczasowe", "APPAPPEXIT"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        KatalogProgramuTestowy k;
        aplikacjaZ(p.argumenty);
        Z::ustaw("Opcje", Wartosc(ObiektPtr(std::make_shared<Opcje>())));
        Z::ustaw("gFirma", p.gFirma);
        ustawPoziomBledu(p.poziom);
        ustawWersjeSieciowa(p.siec);
        if (p.diagnostyka) wlaczDiagnostyke();
        Z::ustaw("KatalogProgramu", k.sciezka());
        Z::ustaw("gFirmaZrodlo", p.gFirma);
        QDir().mkpath(QString::fromStdString(k.sciezka("Biuro/FirmaA")));
        // Comes after KatalogProgramu is set and before the lock is taken, so both work on this
        // row's test folder.
        ODSWIEZSCIEZKI();
        if (p.blokada) INICJALIZACJALOCK();
        // Drops whatever the set-up recorded, so the comparison covers AppExit alone.
        wyczyscPrzebieg();
        AppExit();
        // Exact equality: a missing, extra, repeated or misplaced step fails the row.
        EXPECT_EQ(przebieg(), polacz(kZawsze, p.kroki));
        EXPECT_FALSE(trzymaDane());
    }
}

// Three steps throw three kinds of exception, and the run must get past each one. KSeF:zakoncz
// fails before Opcje:zapisz, so the saved Opcje.ini proves that a later step did its real work.
TEST(Zakonczenie, FailingStepIsReportedAndTheNextStillRuns)
{
    KatalogProgramuTestowy k;
    aplikacjaZ({"-d"});
    wlaczDiagnostyke();
    Z::ustaw("Opcje", Wartosc(ObiektPtr(std::make_shared<Opcje>())));
    Z::ustaw("KatalogRdzenia", k.sciezka("Rdzen/JX/"));
    auto kroki = krokiZakonczenia();
    for (auto& krok : kroki) {
        if (krok.nazwa == "KSeF:zakoncz") krok.dzialanie = [] { throw BladWykonania("KSeF nie odpowiada"); };
        if (krok.nazwa == "PoziomZabezpieczen:deinicjalizacja")
            krok.dzialanie = [] { throw std::runtime_error("brak miejsca"); };
        // An int is not a std::exception, so only a catch-all handler can stop it from leaving
        // wykonajKroki.
        if (krok.nazwa == "pliki tymczasowe") krok.dzialanie = [] { throw 42; };
    }
    wykonajKroki(kroki);

    const auto wykonane = przebieg();
    // Ten is the four of kZawsze plus the six that the "-d" row lists before APPAPPEXIT; that last
    // entry is not expected here because wykonajKroki is called directly instead of AppExit.
    EXPECT_EQ(wykonane.size(), 10u); // every step of an end under diagnostics was attempted
    EXPECT_NE(std::find(wykonane.begin(), wykonane.end(), "Opcje:zapisz"), wykonane.end());
    EXPECT_TRUE(k.istnieje("Rdzen/JX/Ustawienia/Opcje.ini"));
    std::vector<std::string> bledy;
    for (const auto& l : k.slad())
        if (l.rfind("Błąd: ", 0) == 0) bledy.push_back(l);
    // Reports follow step order as "Błąd: step: text". The third failure, in "pliki tymczasowe",
    // must add no line.
    EXPECT_EQ(bledy, (std::vector<std::string>{"Błąd: KSeF:zakoncz: KSeF nie odpowiada",
                                               "Błąd: PoziomZabezpieczen:deinicjalizacja: brak miejsca"}));
}

TEST(Zakonczenie, SilentStepsFailWithoutAReport)
{
    KatalogProgramuTestowy k;
    aplikacjaZ({"-d"});
    wlaczDiagnostyke();
    auto kroki = krokiZakonczenia();
    bool poDiagnostyce = false;
    for (auto& krok : kroki) {
        if (krok.nazwa == "Diagnostyka:zakoncz") krok.dzialanie = [] { throw BladWykonania("cicho"); };
        // The flag is set before the throw, so it shows that this step was reached although
        // Diagnostyka:zakoncz had just failed.
        if (krok.nazwa == "pliki tymczasowe") krok.dzialanie = [&] {
            poDiagnostyce = true;
            throw BladWykonania("też cicho");
        };
    }
    wykonajKroki(kroki);
    EXPECT_TRUE(poDiagnostyce);
    // "cicho" is also part of "też cicho", so one search covers both messages.
    for (const auto& l : k.slad()) EXPECT_EQ(l.find("cicho"), std::string::npos) << l;
}

TEST(Zakonczenie, QuitFromANestedWindowLoopRunsTheShutdownOnce)
{
    qt();
    KatalogProgramuTestowy k;
    std::vector<int> koncowe;
    QEventLoop zewnetrzna;
    QEventLoop wewnetrzna;
    bool poPetli = false;
    // The outer loop's timer queues a second timer and then enters the inner loop, so APPQUIT(1)
    // is called two loops deep.
    ustawGlownaPetle([&] {
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] { APPQUIT(1); }); // e.g. the first-start dialog closed
            wewnetrzna.exec();
            poPetli = true;
        });
        zewnetrzna.exec();
    });
    ustawKoniecProcesu([&](int kod) {
        koncowe.push_back(kod);
        // Both loops have to be told to quit: the outer one cannot return while its timer callback
        // is still inside the inner exec.
        wewnetrzna.quit();
        zewnetrzna.quit();
    });
    const int kod = uruchom({});

    EXPECT_EQ(kod, 1);
    EXPECT_EQ(koncowe, std::vector<int>{1});
    EXPECT_TRUE(poPetli);
    const auto kroki = przebieg();
    // Control returns through both loops and uruchom after the quit, and none of that may start
    // the steps again.
    EXPECT_EQ(std::count(kroki.begin(), kroki.end(), "APPAPPEXIT"), 1);
    EXPECT_EQ(std::count(kroki.begin(), kroki.end(), "KSeF:zakoncz"), 1);
    EXPECT_EQ(std::find(kroki.begin(), kroki.end(), "Opcje:zapisz"), kroki.end()); // not a normal end
}

TEST(Zakonczenie, NoSecondCopyStartsWhileTheShutdownStillWorksOnTheData)
{
    KatalogProgramuTestowy k;
    aplikacjaZ({});
    Z::ustaw("KatalogProgramu", k.sciezka());
    Z::ustaw("gFirma", "");
    ODSWIEZSCIEZKI();
    INICJALIZACJALOCK();

    // Starts a separate process on the same folder and returns what it printed, which tells
    // whether it was refused or allowed to run.
    auto drugaKopia = [&] {
        QProcess p;
        p.start(JX_DRUGA_KOPIA, {QString::fromStdString(k.sciezka())});
        EXPECT_TRUE(p.waitForFinished(20000));
        return p.readAllStandardOutput().trimmed().toStdString();
    };
    std::vector<std::string> wDrodze;
    auto kroki = krokiZakonczenia();
    for (auto& krok : kroki) {
        // the closing maintenance run and the last check-in work on the data root
        if (krok.nazwa == "Deindeksowanie" || krok.nazwa == "ArchiwumWChmurze:checkIn") {
            // The condition is forced because without "-c" the cloud check-in would be skipped and
            // only one probe would run.
            krok.warunek = [] { return true; };
            krok.dzialanie = [&] { wDrodze.push_back(drugaKopia()); };
        }
    }
    wykonajKroki(kroki);

    // Two refusals, one per probed step, show that the lock is still held during both and is
    // released only later.
    EXPECT_EQ(wDrodze, (std::vector<std::string>{"Program został już uruchomiony.", "Program został już uruchomiony."}));
    EXPECT_EQ(drugaKopia(), "URUCHOMIONY"); // after the shutdown the data is free
}

TEST(Zakonczenie, TerminationRequestEndsTheProgramThroughTheShutdown)
{
    KatalogProgramuTestowy k;
    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(k.sciezka()));
    auto srodowisko = QProcessEnvironment::systemEnvironment();
    srodowisko.insert("QT_QPA_PLATFORM", "offscreen");
    // Points the child's configuration directory into the test folder, away from the user's own
    // settings.
    srodowisko.insert("XDG_CONFIG_HOME", QString::fromStdString(k.tmp("rejestr")));
    program.setProcessEnvironment(srodowisko);
    program.start(JX_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted(20000));
    // the lock is taken once the start-up has reached it
    for (int i = 0; i < 400 && !k.istnieje("Dane/Kontrola.dbf"); ++i) program.waitForFinished(50);
    // The wait above ends when the file appears or after 400 rounds of 50 ms, about 20 s. A
    // program that died during start-up is caught here, with its error output.
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    program.waitForFinished(500);
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(20000));
    // On Unix terminate() sends SIGTERM, which would count as a crash exit if left unhandled; a
    // normal exit with code 0 means the program ended by itself.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(k.istnieje("Rdzen/JX/Ustawienia/Opcje.ini")); // saved by the shutdown
}

} // namespace testy_zakonczenie
