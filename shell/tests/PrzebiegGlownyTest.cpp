#include "Aplikacja.h"
#include "Biuro.h"
#include "Data.h"
#include "KatalogProgramuTestowy.h"
#include "Firma.h"
#include "Formularz.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "Okno.h"
#include "SrodowiskoQt.h"
#include "Zbiory.h"
#include "ProstaPrzegladarka.h"
#include "Przegladarka.h"
#include "Opcje.h"
#include "PortalTestowy.h"
#include "SkrotyKlawiszowe.h"
#include "PetlaZdarzen.h"
#include "Program.h"
#include "Przebieg.h"
#include "PrzebiegGlowny.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"
#include "Zakonczenie.h"
#include "ZmianaRoku.h"
#include "Zdarzenia.h"
#include "ZbiorWPamieci.h"
#include "ZmiennePubliczne.h"
#include "vat/StawkiVAT.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace testy_przebieg_glowny {

using namespace jx;
using namespace jx::shell;
using jx::testy::KatalogProgramuTestowy;

namespace {

using Z = ZmiennePubliczne;

bool ma(const std::vector<std::string>& kroki, const std::string& nazwa)
{
    return std::find(kroki.begin(), kroki.end(), nazwa) != kroki.end();
}

int rokZmiennej() { return static_cast<int>(Z::pobierz("RokKsiegowy").liczba()); }

// The outside windows of the start scripted: each records that it was asked for.
struct Skrypt {
    std::vector<std::string> serwer;
    int pytaniaORok = 0;
    int przycisk = 2;
    Data dzis;

    explicit Skrypt(Data d) : dzis(d)
    {
        auto& u = uslugiStartu();
        u.dzis = [this] { return dzis; };
        u.indeksowanie = [](bool) {};
        u.pierwszyStart = [] { return 1; };
        u.pytanieCustomowe = [this](const std::string&, const std::string&, const std::vector<std::string>&) {
            ++pytaniaORok;
            return przycisk;
        };
        u.edycjaFirmy = [] { return nullptr; };
        u.uruchomProgram = [this](const std::string& s) {
            serwer.push_back(s);
            return true;
        };
    }
};

// Records every message; the maintenance run of a new year may tell its own.
struct Zapisujacy : Rozmowca {
    std::vector<Komunikat> pokazane;
    Zapisujacy() { ustawRozmowce(this); }
    ~Zapisujacy() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        pokazane.push_back(k);
        return {};
    }
    bool pokazano(RodzajKomunikatu r, const std::string& t) const
    {
        return std::any_of(pokazane.begin(), pokazane.end(), [&](const Komunikat& k) { return k.rodzaj == r && k.tekst == t; });
    }
};

struct Wynik {
    int kod = -1;
    bool petla = false;
    std::vector<std::string> kroki;
};

Wynik uruchomZ(const std::vector<std::string>& argumenty)
{
    Wynik w;
    ustawGlownaPetle([&w] { w.petla = true; });
    ustawKoniecProcesu([](int) {});
    w.kod = uruchom(argumenty);
    w.kroki = przebieg();
    return w;
}

} // namespace

// Which year each data root opens, under each switch of the start.
TEST(GlownyPrzebieg, DataRootAndSwitchesChooseThePathTheYearAndTheExitCode)
{
    const int biezacy = Data::dzis().rok();
    enum class Korzen { RokJest, InnyRok, PozaZakresem, Pusty };
    struct Przypadek {
        Korzen korzen;
        std::string przelacznik;
        std::vector<std::string> droga; // steps that must be among the recorded ones
        std::vector<std::string> bez;   // steps that must not
        int rok;                        // RokKsiegowy at the end (0: the current year)
        int kod;
        bool petla;
        const char* komunikat; // the one message expected, if any
    };
    const std::string ISTNIEJA = "Dane dla roku " + std::to_string(biezacy) + " już istnieją";
    const Przypadek przypadki[] = {
        {Korzen::RokJest, "", {"Indeksowanie"}, {"PierwszyStart", "NowyRok:utworz"}, 0, 0, true, nullptr},
        {Korzen::RokJest, "-x", {"Indeksowanie"}, {}, 0, 0, false, nullptr},
        {Korzen::RokJest, "-i", {"Indeksowanie szybkie"}, {"Indeksowanie"}, 0, 0, true, nullptr},
        {Korzen::RokJest, "-f", {"Indeksowanie"}, {"PierwszyStart"}, 0, 0, true, nullptr},
        {Korzen::RokJest, "-c", {"Indeksowanie"}, {"PierwszyStart"}, 0, 0, true, nullptr},
        {Korzen::RokJest, "-u", {"NowyRok:utworz"}, {"Serwer", "Indeksowanie"}, 0, 1, false, "ISTNIEJA"},
        {Korzen::RokJest, "-e", {"EdycjaFirmy"}, {"Indeksowanie"}, 0, 0, false, nullptr},
        {Korzen::InnyRok, "", {"Indeksowanie"}, {"PierwszyStart"}, 2021, 0, true, nullptr},
        {Korzen::InnyRok, "-x", {"Indeksowanie"}, {}, 2021, 0, true, nullptr},
        {Korzen::InnyRok, "-i", {"Indeksowanie"}, {"Indeksowanie szybkie"}, 2021, 0, true, nullptr},
        {Korzen::InnyRok, "-f", {"Indeksowanie"}, {"NowyRok:utworz"}, 2021, 0, true, nullptr},
        {Korzen::InnyRok, "-c", {"Indeksowanie"}, {"NowyRok:utworz"}, 2021, 0, true, nullptr},
        {Korzen::InnyRok, "-u", {"NowyRok:utworz", "Serwer"}, {"Indeksowanie"}, 0, 0, false, "Zakończono tworzenie danych."},
        {Korzen::InnyRok, "-e", {"EdycjaFirmy"}, {"Indeksowanie"}, 0, 0, false, nullptr},
        {Korzen::PozaZakresem, "", {"PierwszyStart", "NowyRok:utworz"}, {"Indeksowanie"}, 0, 0, true, nullptr},
        {Korzen::PozaZakresem, "-x", {"PierwszyStart", "NowyRok:utworz"}, {}, 0, 0, true, nullptr},
        {Korzen::PozaZakresem, "-i", {"PierwszyStart", "NowyRok:utworz"}, {}, 0, 0, true, nullptr},
        {Korzen::Pusty, "", {"PierwszyStart", "NowyRok:utworz"}, {"Indeksowanie"}, 0, 0, true, nullptr},
        {Korzen::Pusty, "-x", {"PierwszyStart", "NowyRok:utworz"}, {}, 0, 0, true, nullptr},
        {Korzen::Pusty, "-i", {"PierwszyStart", "NowyRok:utworz"}, {}, 0, 0, true, nullptr},
        {Korzen::Pusty, "-f", {"NowyRok:utworz"}, {"PierwszyStart"}, 0, 0, true, nullptr},
        {Korzen::Pusty, "-c", {"NowyRok:utworz"}, {"PierwszyStart"}, 0, 0, true, nullptr},
        {Korzen::Pusty, "-u", {"NowyRok:utworz", "Serwer"}, {"PierwszyStart"}, 0, 0, false, "Zakończono tworzenie danych."},
        {Korzen::Pusty, "-e", {"EdycjaFirmy"}, {"PierwszyStart", "NowyRok:utworz"}, 0, 0, false, nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::to_string(static_cast<int>(p.korzen)) + " " + p.przelacznik);
        KatalogProgramuTestowy k;
        Skrypt skrypt(Data(biezacy, 7, 15));
        Zapisujacy rozmowca;
        std::vector<std::string> argumenty;
        std::string korzen = k.sciezka("Dane/");
        if (p.przelacznik == "-f") {
            korzen = k.tmp("Biura/FirmaA/");
            argumenty = {"-f", k.tmp("Biura/FirmaA")};
        } else if (p.przelacznik == "-c") {
            korzen = k.sciezka("DaneLokalne/");
            argumenty = {"-c"};
        } else if (!p.przelacznik.empty()) {
            argumenty = {p.przelacznik};
        }
        QDir().mkpath(QString::fromStdString(korzen));
        const auto rokWKorzeniu = [&](int rok) { QDir().mkpath(QString::fromStdString(korzen + std::to_string(rok))); };
        switch (p.korzen) {
        case Korzen::RokJest: rokWKorzeniu(biezacy); break;
        case Korzen::InnyRok: rokWKorzeniu(2021); break;
        case Korzen::PozaZakresem:
            rokWKorzeniu(1999);
            rokWKorzeniu(biezacy + 1);
            break;
        case Korzen::Pusty: break;
        }
        // The cloud's data come from the portal (a local fake) and go back to it at the end;
        // afterwards they are unpacked where the run had them, for the checks below.
        testy::PrzywrocPortal przywroc;
        const auto portal = testy::PortalTestowy::zainstaluj();
        if (p.przelacznik == "-c") {
            // An archive holds at least one entry: the folder of the tables kept once.
            QDir().mkpath(QString::fromStdString(korzen + "Tabele"));
            portal->wgraj(korzen);
            QDir(QString::fromStdString(korzen)).removeRecursively();
        }

        const Wynik w = uruchomZ(argumenty);
        if (p.przelacznik == "-c") {
            EXPECT_EQ(portal->zwroty, std::vector<bool>{true});
            portal->rozpakuj(korzen);
        }
        EXPECT_EQ(w.kod, p.kod);
        EXPECT_EQ(w.petla, p.petla);
        for (const auto& d : p.droga) EXPECT_TRUE(ma(w.kroki, d)) << d;
        for (const auto& d : p.bez) EXPECT_FALSE(ma(w.kroki, d)) << d;
        const int rok = p.rok ? p.rok : biezacy;
        EXPECT_EQ(rokZmiennej(), rok);
        if (w.petla) {
            EXPECT_EQ(Z::pobierz("KatalogDanych").jakoTekst(), korzen + std::to_string(rok) + "/");
        }
        // a year created here is a working one: its company table is there
        if (ma(w.kroki, "NowyRok:utworz") && p.kod == 0) {
            const QStringList pliki = QDir(QString::fromStdString(korzen + std::to_string(biezacy))).entryList(QDir::Files);
            EXPECT_TRUE(std::any_of(pliki.begin(), pliki.end(), [](const QString& f) { return f.toUpper() == "FIRMA.DBF"; }))
                << pliki.join(",").toStdString();
        }
        EXPECT_EQ(skrypt.serwer.size(), ma(w.kroki, "Serwer") ? 1u : 0u);
        EXPECT_EQ(skrypt.pytaniaORok, 0); // July: no year question
        if (p.komunikat) {
            const std::string t = std::string(p.komunikat) == "ISTNIEJA" ? ISTNIEJA : p.komunikat;
            EXPECT_TRUE(rozmowca.pokazano(t == ISTNIEJA ? RodzajKomunikatu::Niepowodzenie : RodzajKomunikatu::Powiadomienie, t));
        }
    }
}

// The maintenance run of -x opens no window: the notice of the contributions' data it completed
// goes to the standard error stream, not to a window that waits for the user; without -x the
// same notice is shown as before. A question is still asked.
TEST(GlownyPrzebieg, TheMaintenanceRunOfDashXWaitsOnNoNotice)
{
    const std::string tekst = "Uzupełniono automatycznie dane składek na ubezpieczenie społeczne, zdrowotne i "
                              "fundusze pozaubezpieczeniowe.";
    for (const std::string przelacznik : {"-x", ""}) {
        SCOPED_TRACE(przelacznik);
        KatalogProgramuTestowy k;
        Skrypt skrypt(Data(Data::dzis().rok(), 7, 15));
        uslugiStartu().indeksowanie = [&](bool) {
            POWIADOMIENIE(tekst);
            NIEPOWODZENIE("Nie można odczytać tabeli.");
            (void)PYTANIE("Czy odtworzyć indeks?");
        };
        Zapisujacy rozmowca;
        QDir().mkpath(QString::fromStdString(k.sciezka("Dane/") + std::to_string(Data::dzis().rok())));
        const Wynik w = uruchomZ(przelacznik.empty() ? std::vector<std::string>{} : std::vector<std::string>{przelacznik});
        EXPECT_EQ(w.kod, 0);
        const bool okna = przelacznik.empty();
        EXPECT_EQ(rozmowca.pokazano(RodzajKomunikatu::Powiadomienie, tekst), okna);
        EXPECT_EQ(rozmowca.pokazano(RodzajKomunikatu::Niepowodzenie, "Nie można odczytać tabeli."), okna);
        EXPECT_TRUE(rozmowca.pokazano(RodzajKomunikatu::Pytanie, "Czy odtworzyć indeks?"));
        EXPECT_EQ(&jx::rozmowca(), &rozmowca) << "the run's responder given back";
    }
}

// In January the first start asks for the year; a question closed without a button keeps
// the current year.
TEST(GlownyPrzebieg, JanuaryQuestionChoosesTheYearOfAFirstStart)
{
    struct Przypadek {
        int przycisk;
        int przesuniecie;
    };
    const Przypadek przypadki[] = {{1, -1}, {2, 0}, {0, 0}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.przycisk);
        KatalogProgramuTestowy k;
        Skrypt skrypt(Data(2026, 1, 10));
        skrypt.przycisk = p.przycisk;
        EXPECT_EQ(rokPierwszegoStartu(), 2026 + p.przesuniecie);
        EXPECT_EQ(skrypt.pytaniaORok, 1);
        skrypt.dzis = Data(2026, 2, 1);
        EXPECT_EQ(rokPierwszegoStartu(), 2026);
        EXPECT_EQ(skrypt.pytaniaORok, 1);
    }
}

TEST(GlownyPrzebieg, ProgramFileNameIsComparedInCapitals)
{
    struct Przypadek {
        std::string plik;
        bool powiadomienie;
    };
    const std::string wlasny = nazwaProgramuSystemu();
    const Przypadek przypadki[] = {{wlasny, false}, {QString::fromStdString(wlasny).toLower().toStdString(), false},
                                   {"JxStary", true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.plik);
        KatalogProgramuTestowy k;
        std::vector<std::string> powiadomienia;
        uslugiStartu().nazwaPlikuProgramu = [&] { return p.plik; };
        uslugiStartu().powiadomienieNaCzas = [&](const std::string& t) { powiadomienia.push_back(t); };
        // the cloud archive is off: no other question comes
        testy::SkryptowanyRozmowca rozmowca;
        wskazowkiStartowe();
        ASSERT_EQ(powiadomienia.size(), p.powiadomienie ? 1u : 0u);
        if (p.powiadomienie) {
            EXPECT_EQ(powiadomienia[0].substr(0, powiadomienia[0].find("\r\n")),
                      "Zmieniono nazwę pliku wykonywalnego na \"JxStary\".");
        }
    }
}

// The cloud-backup question comes only while neither contact is set; a yes opens the
// options at their "Archiwum" page.
TEST(GlownyPrzebieg, CloudBackupQuestionOnlyWhileTheCloudArchiveIsOnWithoutEitherContact)
{
    const std::string pytanie =
        "Kopie bezpieczeństwa Twoich danych są zapisywane w chmurze automatycznie, bez zakładania konta "
        "użytkownika.\r\n\r\nAby móc odzyskać dane w razie utraty lub uszkodzenia komputera należy podać adres "
        "email i/lub numer telefonu, który będzie niezbędny do odzyskania danych.\r\n\r\nCzy chcesz zmienić "
        "ustawienia teraz?";
    struct Przypadek {
        const char* email;
        const char* telefon;
        bool chmura; // Opcje:ArchiwumChmura
        bool pytanie;
        bool tak;
    };
    const Przypadek przypadki[] = {
        {"", "", true, true, false},
        {"", "", true, true, true},
        {"   ", "", true, true, false},
        {"jan@example.pl", "", true, false, false},
        {"", "600100200", true, false, false},
        // Nothing goes to the cloud: the question would tell the user something untrue.
        {"", "", false, false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.email) + "/" + p.telefon + (p.tak ? " tak" : "") + (p.chmura ? "" : " bez chmury"));
        KatalogProgramuTestowy k;
        auto opcjeProgramu = std::make_shared<Opcje>();
        opcjeProgramu->ustawWartosc("ArchiwumChmura", p.chmura);
        Z::ustaw("Opcje", Wartosc(ObiektPtr(opcjeProgramu)));
        auto ustawienia = std::make_shared<UstawieniaFirmy>();
        ustawienia->zapisz("ARCH_EMAIL", Wartosc(p.email));
        ustawienia->zapisz("ARCH_TEL", Wartosc(p.telefon));
        Z::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(ustawienia)));
        uslugiStartu().nazwaPlikuProgramu = [] { return nazwaProgramuSystemu(); };
        std::vector<std::string> strony;
        uslugiStartu().oknoOpcji = [&](const std::string& s) { strony.push_back(s); };
        testy::SkryptowanyRozmowca rozmowca; // any other message fails the test
        if (p.pytanie) rozmowca.oczekuj(RodzajKomunikatu::PytanieZMozliwosciaUkrycia, pytanie, p.tak);
        wskazowkiStartowe();
        EXPECT_TRUE(rozmowca.wszystkiePokazane());
        EXPECT_EQ(strony, p.tak ? std::vector<std::string>{"Archiwum"} : std::vector<std::string>{});
    }
}

// A user event posted from a worker thread is answered on the GUI thread.
TEST(PetlaGlowna, EventsPostedFromAWorkerRunOnTheGuiThread)
{
    ustawObslugeZdarzen(obsluzZdarzenieGlowne);
    std::atomic<bool> wykonano{false};
    std::atomic<bool> wWatkuGui{false};
    const auto gui = QThread::currentThread();
    std::thread([&] {
        wykonajWWatkuGUI([&] {
            wWatkuGui = QThread::currentThread() == gui;
            wykonano = true;
        });
    }).join();
    QElapsedTimer t;
    t.start();
    while (!wykonano && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(wykonano);
    EXPECT_TRUE(wWatkuGui);
    ustawObslugeZdarzen({});
}

// User event 7 opens the start-up notices in their order; the backup reminder not under "-f".
TEST(PetlaGlowna, StartupEventOpensTheNoticesInOrder)
{
    struct Przypadek {
        std::vector<std::string> argumenty;
        bool nowosci;
        std::vector<std::string> oczekiwane;
    };
    const Przypadek przypadki[] = {
        {{}, true, {"PowiadomienieOAktualizacjach", "HistoriaZmian", "PowiadomienieOArchiwum", "Nowosci"}},
        {{"-f"}, true, {"PowiadomienieOAktualizacjach", "HistoriaZmian", "Nowosci"}},
        {{}, false, {"PowiadomienieOAktualizacjach", "HistoriaZmian", "PowiadomienieOArchiwum"}},
    };
    auto& r = RejestrKlas::instancja();
    for (const auto& p : przypadki) {
        std::vector<std::string> utworzone;
        for (const char* n : {"PowiadomienieOAktualizacjach", "HistoriaZmian", "PowiadomienieOArchiwum", "Nowosci"})
            r.zarejestruj(n, [&utworzone, n](Argumenty) -> ObiektPtr {
                utworzone.push_back(n);
                return nullptr;
            });
        const bool pokaz = p.nowosci;
        r.metodaKlasy("Nowosci", "czyPokazac", [pokaz](Argumenty) { return Wartosc(pokaz); });
        auto app = std::make_shared<Aplikacja>("1");
        app->ustawParametry(p.argumenty);
        ustawAplikacje(app);

        ustawObslugeZdarzen(obsluzZdarzenieGlowne);
        Z::ustaw("GOkno", Wartosc());
        uruchomWatekStartowy();
        QElapsedTimer t;
        t.start();
        while (utworzone.size() < p.oczekiwane.size() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_GE(t.elapsed(), 400); // after half a second, not at once
        EXPECT_EQ(utworzone, p.oczekiwane);
        EXPECT_EQ(otwarteOknaStartowe(), p.oczekiwane);
        ustawObslugeZdarzen({});
        ustawAplikacje(nullptr);
        for (const char* n : {"PowiadomienieOAktualizacjach", "HistoriaZmian", "PowiadomienieOArchiwum", "Nowosci"}) r.usun(n);
    }
}

// After the loop the office information is stored in office mode only, and the main
// window goes with GOkno.
TEST(PetlaGlowna, EndOfTheLoopStoresTheOfficeInformationThenDropsTheMainWindow)
{
    struct Przypadek {
        const char* firma;
        int informacje;
    };
    for (const Przypadek& p : {Przypadek{"FirmaA", 1}, Przypadek{"", 0}}) {
        SCOPED_TRACE(p.firma);
        KatalogProgramuTestowy k;
        Z::ustaw("KatalogKorzenia", k.sciezka("Dane/"));
        Z::ustaw("RokKsiegowy", 2026);
        Z::ustaw("MiesiacKsiegowy", 2);
        Z::ustaw("Opcje", Wartosc(ObiektPtr(std::make_shared<Opcje>())));
        Z::ustaw("gFirma", p.firma);
        zarejestrujOkno();
        QPointer<Okno> okno = utworzGOkno("");
        ASSERT_FALSE(okno.isNull());
        zakonczPetleGlowna();
        testy::przetworzZdarzenia();
        EXPECT_EQ(Biuro::ileZachowanInformacji(), p.informacje);
        EXPECT_TRUE(okno.isNull());
        EXPECT_TRUE(Z::pobierz("GOkno").jestNil());
        PULAZBIOROW().zamknijWszystkie();
    }
}

// The year switch points the folders at the new year and sets the month only for the
// current calendar year.
TEST(ZmianaRoku, MonthFollowsTodayOnlyInTheCurrentYear)
{
    const Data dzis = Data::dzis();
    struct Przypadek {
        int rok;
        int miesiac;
    };
    const Przypadek przypadki[] = {{dzis.rok(), dzis.miesiac()}, {dzis.rok() - 3, 11}};
    for (const auto& p : przypadki) {
        KatalogProgramuTestowy k;
        Z::ustaw("KatalogKorzenia", k.sciezka("Dane/"));
        Z::ustaw("MiesiacKsiegowy", 11);
        ZMIANAROKUKSIEGOWEGO(p.rok);
        EXPECT_EQ(rokZmiennej(), p.rok);
        EXPECT_EQ(Z::pobierz("KatalogDanych").jakoTekst(), k.sciezka("Dane/") + std::to_string(p.rok) + "/");
        EXPECT_EQ(static_cast<int>(Z::pobierz("MiesiacKsiegowy").liczba()), p.miesiac);
    }
}

namespace {

// A window part of the forms library that says whether it has the focus.
struct CzescFormularza : Obiekt {
    bool fokus = false;
    int pytania = 0;
    explicit CzescFormularza(bool f) : fokus(f) {}
    std::string nazwaKlasy() const override { return "CzescFormularza"; }
    Wartosc wyslij(std::string_view metoda, Argumenty) override
    {
        ++pytania;
        return metoda == "hasInputFocus" ? Wartosc(fokus) : Wartosc();
    }
};

struct Zakladki : Obiekt {
    Wartosc strony;
    std::string nazwaKlasy() const override { return "ZFormularz"; }
    Wartosc wyslij(std::string_view, Argumenty) override { return strony; }
};

} // namespace

// A key in an open form goes to the form's block (MDI only, form focused), then to the
// shortcuts; a shortcut is consumed and never reaches its target.
TEST(PetlaGlowna, KeysGoToTheFocusedFormThenToTheShortcuts)
{
    struct Przypadek {
        const char* interfejs;
        int stronaZFokusem; // 0 the form's window, 1.. a page, -1 none
        bool blok;
    };
    const Przypadek przypadki[] = {{"MDI", 0, true}, {"MDI", 3, true}, {"MDI", -1, false}, {"TDI", 0, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.interfejs) + " " + std::to_string(p.stronaZFokusem));
        KatalogProgramuTestowy k;
        auto opcje = std::make_shared<Opcje>();
        opcje->ustawWartosc("interfejs", p.interfejs);
        Z::ustaw("Opcje", Wartosc(ObiektPtr(opcje)));
        Z::ustaw("JestFormularz", true);
        Z::ustaw("OknoFormularza", Wartosc(ObiektPtr(std::make_shared<CzescFormularza>(p.stronaZFokusem == 0))));
        auto zakladki = std::make_shared<Zakladki>();
        std::vector<std::shared_ptr<CzescFormularza>> strony;
        Tablica t;
        for (int i = 1; i <= 4; ++i) {
            strony.push_back(std::make_shared<CzescFormularza>(i == p.stronaZFokusem));
            t.push_back(Wartosc(ObiektPtr(strony.back())));
        }
        zakladki->strony = Wartosc(std::move(t));
        Z::ustaw("ZFormularz", Wartosc(ObiektPtr(zakladki)));
        Z::ustaw("Filosc", 4);
        int blok = 0;
        Z::ustaw("ObslugaKlawiatury", Wartosc(blokZ([&blok](Argumenty) {
                     ++blok;
                     return Wartosc();
                 })));
        int skrot = 0;
        SkrotyKlawiszowe::ustawWlaczone(true);
        SkrotyKlawiszowe::przypisz(KLAWISZ_F1 + 1, [&skrot] { ++skrot; });

        QWidget cel;
        int doCelu = 0;
        struct Licznik : QObject {
            int* n;
            explicit Licznik(int* l) : n(l) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::KeyPress) ++*n;
                return false;
            }
        } licznik(&doCelu);
        cel.installEventFilter(&licznik);
        zainstalujFiltrPetli();
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        f2.setTimestamp(1000);
        QCoreApplication::sendEvent(&cel, &f2);
        QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        a.setTimestamp(1001);
        QCoreApplication::sendEvent(&cel, &a);
        odinstalujFiltrPetli();

        EXPECT_EQ(blok, p.blok ? 2 : 0);
        EXPECT_EQ(skrot, 1);
        EXPECT_EQ(doCelu, 1); // only the key that was no shortcut
        if (p.stronaZFokusem == 3) {
            EXPECT_EQ(strony[3]->pytania, 0); // the scan stopped at page 3
        }
        SkrotyKlawiszowe::usunWszystkie();
    }
}

namespace {

// The year already worked in: the options are still reloaded and the toolbar rebuilt.
void zmianaNaTenSamRok(Okno& okno, const Opcje& opcje, int rok)
{
    const int wczytania = opcje.ileWczytan();
    const int budowy = okno.ileBudowPaska();
    const std::string tytul = okno.windowTitle().toStdString();
    ZMIANAROKUKSIEGOWEGO(rok);
    testy::przetworzZdarzenia();
    EXPECT_EQ(opcje.ileWczytan(), wczytania + 1);
    EXPECT_EQ(okno.ileBudowPaska(), budowy + 1);
    EXPECT_EQ(okno.windowTitle().toStdString(), tytul);
}

} // namespace

// The switch to another year selects that year's company: the folders, the title and the
// toolbar follow it.
TEST(ZmianaRoku, FoldersTitleAndToolbarFollowTheNewYear)
{
    QTemporaryDir tmp;
    const std::string korzen = tmp.path().toStdString() + "/";
    Z::ustaw("KatalogKorzenia", korzen);
    Z::ustaw("NazwaProgramu", "Ordavik \"Velmory\"");
    auto miesiace = std::make_shared<Tablica>();
    for (int i = 0; i < 12; ++i) miesiace->push_back(Wartosc("M" + std::to_string(i + 1)));
    Z::ustaw("MiesiacE", Wartosc(miesiace));
    Z::ustaw("MiesiacKsiegowy", 2);
    auto opcje = std::make_shared<Opcje>();
    opcje->ustawWartosc("interfejs", Wartosc("MDI"));
    Z::ustaw("Opcje", Wartosc(ObiektPtr(opcje)));
    Z::ustaw("oFirma", Wartosc(ObiektPtr(std::make_shared<Firma>())));
    for (const auto& [rok, nazwa] : {std::pair{2024, "Stara Firma"}, std::pair{2025, "Nowa Firma"}}) {
        QDir().mkpath(QString::fromStdString(korzen + std::to_string(rok)));
        Z::ustaw("KatalogDanych", korzen + std::to_string(rok) + "/");
        ASSERT_TRUE(XDLCREATE(korzen + std::to_string(rok) + "/FIRMA", "FIRMA"));
        ASSERT_GT(OTWORZZBIOR("FIRMA"), 0);
        RECAPPEND();
        biezacyObszar().ustawPole("NAZWASKR", Wartosc(nazwa));
        biezacyObszar().ustawPole("NAZWAPELNA", Wartosc(nazwa));
        RECUNLOCK();
        ZAMKNIJZBIOR();
    }
    Z::ustaw("RokKsiegowy", 2024);
    Z::ustaw("KatalogDanych", korzen + "2024/");
    zarejestrujOkno();
    Okno* okno = utworzGOkno("");
    okno->Show();
    testy::przetworzZdarzenia();
    EXPECT_NE(okno->windowTitle().toStdString().find("Stara Firma"), std::string::npos);
    const QToolBar* pasek = okno->oToolbar;

    ZMIANAROKUKSIEGOWEGO(2025);
    testy::przetworzZdarzenia();
    EXPECT_EQ(rokZmiennej(), 2025);
    EXPECT_EQ(Z::pobierz("KatalogDanych").jakoTekst(), korzen + "2025/");
    EXPECT_NE(okno->windowTitle().toStdString().find("Nowa Firma"), std::string::npos) << okno->windowTitle().toStdString();
    EXPECT_NE(okno->oToolbar, pasek); // rebuilt
    EXPECT_EQ(static_cast<int>(Z::pobierz("MiesiacKsiegowy").liczba()), 2); // not the current year

    zmianaNaTenSamRok(*okno, *opcje, 2025);

    zniszczGOkno();
    testy::przetworzZdarzenia();
    PULAZBIOROW().zamknijWszystkie();
    Z::wyczysc();
}

namespace {

// A rate set written into a data root's STVAT, as the rate-set editor leaves it.
void zapiszZestawStawek(const std::string& korzen, const Data& od, double stawkaA)
{
    const std::string tabela = korzen + "Tabele/STVAT";
    QDir().mkpath(QString::fromStdString(korzen + "Tabele"));
    if (!QFileInfo::exists(QString::fromStdString(tabela + ".DBF"))) {
        ASSERT_TRUE(XDLCREATE(tabela, "STVAT"));
    }
    ASSERT_GT(OTWORZZBIOR(tabela), 0);
    ASSERT_TRUE(RECAPPEND());
    auto& o = biezacyObszar();
    o.ustawPole("DATA", Wartosc(od));
    const std::pair<const char*, double> stawki[] = {{"PTU_A", stawkaA}, {"PTU_B", 8}, {"PTU_C", 5}, {"PTU_D", 3}};
    for (const auto& [kolumna, procent] : stawki) o.ustawPole(kolumna, Wartosc(procent));
    RECUNLOCK();
    ZAMKNIJZBIOR();
}

std::string stawkaA(const Data& dzien)
{
    podstawy::OpcjeStawek o;
    o.data = dzien;
    return podstawy::StawkiVAT::wartosc(22, o).tekst();
}

} // namespace

// The start reads the company's rate sets once the year is settled, so a set edited in
// STVAT is in force when the program starts again.
TEST(GlownyPrzebieg, RateSetEditedInTheTableIsInForceAfterTheNextStart)
{
    const int biezacy = Data::dzis().rok();
    const Data poZmianie(2030, 2, 1);
    KatalogProgramuTestowy k;
    Skrypt skrypt(Data(biezacy, 7, 15));
    Zapisujacy rozmowca;
    const std::string korzen = k.sciezka("Dane/");
    QDir().mkpath(QString::fromStdString(korzen + std::to_string(biezacy)));
    zapiszZestawStawek(korzen, Data(2011, 1, 1), 23);

    ASSERT_TRUE(uruchomZ({}).petla);
    // The table's set, and in front of it the built-in set of the dates before it.
    ASSERT_EQ(podstawy::StawkiVAT::zestawy().size(), 2u);
    EXPECT_EQ(podstawy::StawkiVAT::zestawy().back().data, Data(2011, 1, 1));
    EXPECT_EQ(stawkaA(poZmianie), "23");

    zapiszZestawStawek(korzen, Data(2030, 1, 1), 25);
    resetujProgram(); // the program starts again as a new process
    EXPECT_EQ(podstawy::StawkiVAT::zestawy().size(), 2u); // the built-in sets until the start reads
    Skrypt ponownie(Data(biezacy, 7, 15));
    ASSERT_TRUE(uruchomZ({}).petla);
    EXPECT_EQ(stawkaA(poZmianie), "25");
    EXPECT_EQ(stawkaA(Data(2029, 12, 31)), "23");
}

// A change of year (and with it of the company selected) reads that company's rate sets.
TEST(ZmianaRoku, RateSetsFollowTheCompanyOfTheNewYear)
{
    KatalogProgramuTestowy k;
    const Data dzien(2030, 2, 1);
    struct Przypadek {
        std::string korzen;
        double stawka;
    };
    const Przypadek firmy[] = {{k.tmp("FirmaA/"), 25}, {k.tmp("FirmaB/"), 21.5}, {k.tmp("FirmaA/"), 25}};
    zapiszZestawStawek(firmy[0].korzen, Data(2030, 1, 1), firmy[0].stawka);
    zapiszZestawStawek(firmy[1].korzen, Data(2030, 1, 1), firmy[1].stawka);
    for (const auto& f : firmy) {
        Z::ustaw("KatalogKorzenia", f.korzen);
        ZMIANAROKUKSIEGOWEGO(2030);
        EXPECT_EQ(stawkaA(dzien), podstawy::Dziesietna::zLiczby(f.stawka).tekst()) << f.korzen;
    }
    // A company without the table of its own works with the built-in sets.
    Z::ustaw("KatalogKorzenia", k.tmp("FirmaC/"));
    ZMIANAROKUKSIEGOWEGO(2030);
    EXPECT_EQ(stawkaA(dzien), "23");
    PULAZBIOROW().zamknijWszystkie();
}

// The module objects come after the framework is set up and before any special start, in
// the order the libraries expect.
TEST(GlownyPrzebieg, ModuleObjectsAreMadeInOrderBeforeTheSpecialStarts)
{
    const std::vector<std::string> moduly = {"Siec:new",  "Rozliczenie:new", "Magazyn:new", "SrodkiTrwale:new",
                                             "Place:new", "Fiskalizacja:new", "ECommerce:new", "Ocr:new"};
    for (const std::string przelacznik : {"", "-u", "-e"}) {
        SCOPED_TRACE(przelacznik);
        KatalogProgramuTestowy k;
        Skrypt skrypt(Data(Data::dzis().rok(), 7, 15));
        Zapisujacy rozmowca;
        QDir().mkpath(QString::fromStdString(k.sciezka("Dane/") + std::to_string(Data::dzis().rok())));
        std::vector<std::string> argumenty;
        if (!przelacznik.empty()) argumenty.push_back(przelacznik);
        const Wynik w = uruchomZ(argumenty);
        std::vector<std::string> zrobione;
        std::copy_if(w.kroki.begin(), w.kroki.end(), std::back_inserter(zrobione),
                     [](const std::string& n) { return n.ends_with(":new"); });
        EXPECT_EQ(zrobione, moduly);
        const auto pozycja = [&](const std::string& n) { return std::find(w.kroki.begin(), w.kroki.end(), n) - w.kroki.begin(); };
        EXPECT_LT(pozycja("INICJALIZACJA"), pozycja("Siec:new"));
        const std::string dalej = przelacznik == "-u" ? "NowyRok:utworz" : przelacznik == "-e" ? "EdycjaFirmy" : "Indeksowanie";
        EXPECT_LT(pozycja("Ocr:new"), pozycja(dalej));
    }
}

// User event 2 sets the target's mouse pointer on the GUI thread, whoever posts it; an empty
// or unknown pointer gives the default back.
TEST(PetlaGlowna, PointerEventFromAWorkerSetsTheTargetsPointer)
{
    struct Przypadek {
        Wartosc zasob;
        Wartosc rodzaj;
        std::optional<Qt::CursorShape> ksztalt; // nothing: the default pointer
    };
    const Przypadek przypadki[] = {
        {Wartosc(3), Wartosc(WSKAZNIK_SYSTEMOWY), Qt::WaitCursor},
        {Wartosc(1), Wartosc(WSKAZNIK_SYSTEMOWY), Qt::ArrowCursor},
        {Wartosc(2), Wartosc(WSKAZNIK_SYSTEMOWY), Qt::IBeamCursor},
        {Wartosc(9), Wartosc(WSKAZNIK_SYSTEMOWY), Qt::PointingHandCursor},
        {Wartosc(11), Wartosc(WSKAZNIK_SYSTEMOWY), Qt::BusyCursor},
        {Wartosc(), Wartosc(WSKAZNIK_SYSTEMOWY), std::nullopt},
        {Wartosc(99), Wartosc(WSKAZNIK_SYSTEMOWY), std::nullopt},
        {Wartosc(3), Wartosc(), std::nullopt},
        {Wartosc(123456), Wartosc(WSKAZNIK_ZASOBU), std::nullopt}, // no such image
    };
    ustawObslugeZdarzen(obsluzZdarzenieGlowne);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.zasob.opis() + " " + p.rodzaj.opis());
        QWidget okno;
        QWidget& cel = *new QWidget(&okno); // a window part: without a pointer it shows its window's
        cel.setCursor(Qt::CrossCursor);     // what an earlier event left
        std::atomic<bool> wyslano{false};
        std::thread([&] {
            POSTAPPEVENT(2, p.zasob, p.rodzaj, &cel);
            wyslano = true;
        }).join();
        ASSERT_TRUE(wyslano);
        EXPECT_EQ(cel.cursor().shape(), Qt::CrossCursor); // nothing changes off the GUI thread
        testy::przetworzZdarzenia();
        if (p.ksztalt) {
            EXPECT_TRUE(cel.testAttribute(Qt::WA_SetCursor));
            EXPECT_EQ(cel.cursor().shape(), *p.ksztalt);
        } else {
            EXPECT_FALSE(cel.testAttribute(Qt::WA_SetCursor));
        }
    }
    ustawObslugeZdarzen({});
}

namespace {

// An open tax form: a window with a field and its vertical scroll bar, the scroll block
// counting its calls.
struct OtwartyFormularz {
    QWidget okno;
    QLineEdit* pole = new QLineEdit(&okno);
    QScrollBar* pasek = new QScrollBar(Qt::Vertical, &okno);
    std::vector<Wartosc> polecenia;

    explicit OtwartyFormularz(int wartosc)
    {
        pasek->setRange(0, 1000);
        pasek->setValue(wartosc);
        otworzFormularz(&okno, pasek);
        Z::pobierz("oScrV").obiekt()->ustaw("scroll", Wartosc(blokZ([this](Argumenty a) {
                                                 polecenia.push_back(a.empty() ? Wartosc() : a[0]);
                                                 return Wartosc();
                                             })));
    }
    ~OtwartyFormularz() { zamknijFormularz(); }
};

// Counts the wheel events that reach a widget's own handler.
struct LicznikKolek : QObject {
    int ile = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Wheel) ++ile;
        return false;
    }
};

bool kolko(QWidget* cel, int odleglosc)
{
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, odleglosc), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    return QCoreApplication::sendEvent(cel, &e);
}

} // namespace

// The wheel over an open form moves its scroll bar by the wheel's distance and tells the
// form's scroll block (command 7), but only when the bar really moved.
TEST(PetlaGlowna, WheelScrollsAnOpenFormUnderIt)
{
    enum class Cel { PoleFormularza, OknoFormularza, InneOkno };
    struct Przypadek {
        const char* opis;
        bool otwarty;
        Cel cel;
        int poczatek;
        int odleglosc;
        int koniec;
        int polecen;
    };
    const Przypadek przypadki[] = {
        {"w dół nad polem", true, Cel::PoleFormularza, 500, -120, 620, 1},
        {"w górę nad oknem", true, Cel::OknoFormularza, 500, 120, 380, 1},
        {"na początku zakresu", true, Cel::PoleFormularza, 0, 120, 0, 0},
        {"na końcu zakresu", true, Cel::PoleFormularza, 1000, -120, 1000, 0},
        {"poza formularzem", true, Cel::InneOkno, 500, -120, 500, 0},
        {"formularz zamknięty", false, Cel::PoleFormularza, 500, -120, 500, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        OtwartyFormularz f(p.poczatek);
        if (!p.otwarty) Z::ustaw("JestFormularz", false);
        QWidget inne;
        QLineEdit* poleInne = new QLineEdit(&inne);
        QWidget* cel = p.cel == Cel::PoleFormularza ? static_cast<QWidget*>(f.pole)
                       : p.cel == Cel::OknoFormularza ? &f.okno
                                                      : poleInne;
        LicznikKolek licznik;
        cel->installEventFilter(&licznik);
        zainstalujFiltrPetli();
        kolko(cel, p.odleglosc);
        odinstalujFiltrPetli();
        EXPECT_EQ(f.pasek->value(), p.koniec);
        ASSERT_EQ(static_cast<int>(f.polecenia.size()), p.polecen);
        if (p.polecen) {
            ASSERT_TRUE(f.polecenia[0].jestTablica());
            EXPECT_TRUE(f.polecenia[0][1].jestNil());
            EXPECT_EQ(f.polecenia[0][2].liczba(), 7.0);
        }
        // The form's wheel is its own; any other goes on to its target.
        EXPECT_EQ(licznik.ile, p.otwarty && p.cel != Cel::InneOkno ? 0 : 1);
    }
}

// The wheel over a browser's column headers scrolls the browser; a header that belongs to
// no browser swallows it.
TEST(PetlaGlowna, WheelOnABrowserColumnGoesToItsBrowser)
{
    QWidget okno;
    okno.resize(400, 200);
    auto* p = new Przegladarka(&okno, {5, 5}, {380, 150});
    for (int i = 0; i < 200; ++i) p->aArray->push_back(Wartosc(Tablica{Wartosc("Wiersz " + std::to_string(i))}));
    p->addColumn([](const Wartosc& w) { return w[1]; }, 20, "Opis");
    p->create();
    okno.show();
    testy::przetworzZdarzenia();
    QScrollBar* pasek = p->verticalScrollBar();
    ASSERT_GT(pasek->maximum(), 0);
    ASSERT_EQ(pasek->value(), 0);

    zainstalujFiltrPetli();
    kolko(p->horizontalHeader(), -120);
    EXPECT_GT(pasek->value(), 0) << "the header's wheel scrolled its browser";
    const int poNaglowku = pasek->value();
    kolko(p->horizontalHeader()->viewport(), -120);
    EXPECT_GT(pasek->value(), poNaglowku);

    QHeaderView samotny(Qt::Horizontal);
    LicznikKolek licznik;
    samotny.installEventFilter(&licznik);
    kolko(&samotny, -120);
    EXPECT_EQ(licznik.ile, 0);
    odinstalujFiltrPetli();
}

// User event 5 has the target browser read its rows again, over an array or over a table.
TEST(PetlaGlowna, RefreshEventRereadsTheTargetBrowser)
{
    QWidget okno;
    auto* tablicowa = new Przegladarka(&okno, {5, 5}, {300, 100});
    tablicowa->addColumn([](const Wartosc& w) { return w[1]; }, 20, "Opis");
    tablicowa->create();
    auto zbior = std::make_shared<ZbiorWPamieci>("T", std::vector<ZbiorWPamieci::Kolumna>{{"NAZWA", Wartosc("")}});
    auto* tabelowa = new ProstaPrzegladarka(&okno, &okno, {5, 110}, {300, 100}, zbior);
    tabelowa->addColumn("NAZWA", 20, "Nazwa");
    tabelowa->create();
    ASSERT_EQ(tablicowa->iloscWierszy(), 0);
    ASSERT_EQ(tabelowa->iloscWierszy(), 0);

    tablicowa->aArray->push_back(Wartosc(Tablica{Wartosc("nowy")}));
    zbior->dodaj({{"NAZWA", Wartosc("Nowak")}});
    ustawObslugeZdarzen(obsluzZdarzenieGlowne);
    std::thread([&] {
        POSTAPPEVENT(5, Wartosc(), Wartosc(), tablicowa);
        POSTAPPEVENT(5, Wartosc(), Wartosc(), tabelowa);
    }).join();
    testy::przetworzZdarzenia();
    ustawObslugeZdarzen({});
    EXPECT_EQ(tablicowa->iloscWierszy(), 1);
    EXPECT_EQ(tabelowa->iloscWierszy(), 1);
}

// Only a natural person without owner rows gets the owner editor at start, titled after the
// main window.
TEST(GlownyPrzebieg, OwnerEditorOnlyForANaturalPersonWithoutOwners)
{
    struct Przypadek {
        const char* forma;
        int wspolnikow;
        bool edytor;
    };
    const Przypadek przypadki[] = {{"F", 0, true}, {"F", 1, false}, {"P", 0, false}, {"", 0, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.forma) + " " + std::to_string(p.wspolnikow));
        KatalogProgramuTestowy k;
        auto f = std::make_shared<Firma>();
        f->ustawPole("FORMA_PRAW", Wartosc(p.forma));
        f->IloscWspolnikow = p.wspolnikow;
        Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
        std::vector<std::string> tytuly;
        uslugiStartu().edycjaWspolnikow = [&](const std::string& t) -> QWidget* {
            tytuly.push_back(t);
            return nullptr;
        };
        danePierwszegoWlasciciela("Ordavik \"Velmory\" dla firmy Piekarnia");
        EXPECT_EQ(tytuly, p.edytor ? std::vector<std::string>{"Ordavik \"Velmory\" dla firmy Piekarnia [Nowe dane właściciela]"}
                                   : std::vector<std::string>{});
    }
}

// The month a start works in: today's month in the calendar year, whether the year's data
// was there or the first start made it; another year keeps its month.
TEST(GlownyPrzebieg, AStartInTheCalendarYearWorksInTodaysMonth)
{
    struct Przypadek {
        const char* opis;
        Data dzis;
        bool rokJest;      // the calendar year's folder is there
        bool innyRok;      // only an earlier year's folder is there
        int rok;           // RokKsiegowy afterwards
        int miesiac;       // MiesiacKsiegowy afterwards
    };
    const Przypadek przypadki[] = {
        {"pierwszy start w grudniu", Data(2026, 12, 12), false, false, 2026, 12},
        {"rok jest, maj", Data(2026, 5, 20), true, false, 2026, 5},
        {"tylko rok wcześniejszy", Data(2026, 12, 12), false, true, 2025, 1},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        KatalogProgramuTestowy k;
        Skrypt s(p.dzis);
        Zapisujacy r;
        Z::ustaw("KatalogKorzenia", k.sciezka("Dane") + "/");
        Z::ustaw("RokKsiegowy", p.dzis.rok());
        Z::ustaw("MiesiacKsiegowy", 1);
        if (p.rokJest) std::filesystem::create_directories(k.sciezka("Dane/2026"));
        if (p.innyRok) std::filesystem::create_directories(k.sciezka("Dane/2025"));
        EXPECT_TRUE(wybierzRokNaStarcie());
        EXPECT_EQ(rokZmiennej(), p.rok);
        EXPECT_EQ(static_cast<int>(Z::pobierz("MiesiacKsiegowy").liczba()), p.miesiac);
    }
}

} // namespace testy_przebieg_glowny
