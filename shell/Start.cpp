#include "Start.h"

#include "Aplikacja.h"
#include "ArchiwumWChmurzePierwszyStart.h"
#include "AutomatycznaArchiwizacja.h"
#include "BackDown.h"
#include "BackUp.h"
#include "Biuro.h"
#include "BladWykonania.h"
#include "Deindeksowanie.h"
#include "DochodRocznyObliczenia.h"
#include "Dokumenty.h"
#include "Druki.h"
#include "EdycjaFirmy.h"
#include "EdycjaKlienta.h"
#include "EdycjaWspolnikow.h"
#include "EwidencjaPrzychodow.h"
#include "KsiegowanieZUS.h"
#include "PlanEwidencjiKsiegowych.h"
#include "PlanWspolczynnikowPlac.h"
#include "EwidencjaVat.h"
#include "Indeksowanie.h"
#include "KelvarnoLauncher.h"
#include "Komunikaty.h"
#include "MenuGlowne.h"
#include "Naprawianie.h"
#include "NowyRok.h"
#include "NumerDowoduWewnetrznego.h"
#include "Okno.h"
#include "OknoEdycjiOpcji.h"
#include "OknoKomunikatu.h"
#include "OpcjeNumeracji.h"
#include "OpcjeZakonczOkres.h"
#include "OtwieranieStron.h"
#include "PetlaZdarzen.h"
#include "PlanOsobUprawnionychDoWystawianiaFaktur.h"
#include "PlanSkrotow.h"
#include "PlanStawekVAT.h"
#include "PlanWlasciciela.h"
#include "PlanWspolnikow.h"
#include "Program.h"
#include "PrzebiegGlowny.h"
#include "PrzygotowanieDokumentow.h"
#include "PrzywracanieStanowMagazynowych.h"
#include "RejestrKlas.h"
#include "SkalaPodatkowa.h"
#include "SkrotyKlawiszowe.h"
#include "SqlManager.h"
#include "UsunRok.h"
#include "Wyglad.h"
#include "WymuszenieRoku.h"
#include "WyszukajDokument.h"
#include "ZakonczOkres.h"
#include "Zakonczenie.h"
#include "ZbiorObszaru.h"
#include "Zdarzenia.h"
#include "ZmianaFormyOpodatkowania.h"
#include "ZmienMiesiac.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"
#include "accounting/KlasyKsiegowe.h"
#include "assets/KlasyAktywow.h"
#include "parties/KlasyKontrahentow.h"
#include "parties/Kontrahent.h"
#include "vat/KlasyVat.h"
#include "warehouse/KlasyMagazynu.h"
#include "years/KlasyLat.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace jx::shell {

namespace {

bool jestEkran()
{
    if (std::getenv("QT_QPA_PLATFORM")) return true;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// An error thrown out of an event handler goes to the program's error system instead of
// tearing through Qt's event loop; a refusal of the user's action is only told.
class AplikacjaQt : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* cel, QEvent* zdarzenie) override
    {
        return obsluzZdarzenie([&] { return QApplication::notify(cel, zdarzenie); });
    }
};

// The main window and its loop: the loop ends once the window's end event (user event 4)
// reaches it; then the office information is stored, the window destroyed and GOkno is NIL.
void glownaPetla()
{
    QEventLoop petla;
    zarejestrujOkno();
    const auto app = aplikacja();
    auto* okno = utworzGOkno(app ? app->argument(3) : "");
    if (app) app->ZakonczLadowanie();
    danePierwszegoWlasciciela(okno->windowTitle().toStdString());
    okno->Show();
    STABLEEVENTS();
    // The company editor is a window of the main window: it is offered once that stands.
    if (dokonczWprowadzanieFirmy()) {
        okno->Aktualizuj();
        danePierwszegoWlasciciela(okno->windowTitle().toStdString());
    }
    wskazowkiStartowe();
    // Event 4 still reaches the window, which closes itself; then the loop ends.
    ustawObslugeZdarzen([&petla](const ZdarzenieUzytkownika& z, QObject* cel) {
        if (z.numer() == ZDARZENIE_KONIEC_PETLI) petla.quit();
        return obsluzZdarzenieGlowne(z, cel);
    });
    zainstalujFiltrPetli();
    uruchomWatekStartowy();
    // A window that ended before the loop (the program quit on the way, or the user closed
    // the window while a start-up question was open, so the window took its end event
    // itself) has nothing to wait for; an end event still queued reaches the loop.
    if (!trwaZakonczenie() && !okno->zakonczone()) petla.exec();
    odinstalujFiltrPetli();
    ustawObslugeZdarzen({});
    zakonczPetleGlowna();
}

// A request to end the process (log-out, kill) ends the program through APPQUIT like any
// other way out; the signal only wakes the event loop, which does the rest.
int gniazdaSygnalu[2] = {-1, -1};

void naSygnal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(gniazdaSygnalu[0], &c, 1);
}

void przechwycSygnalyKonca(QObject* rodzic)
{
    if (gniazdaSygnalu[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, gniazdaSygnalu) != 0) return;
    auto* powiadomienie = new QSocketNotifier(gniazdaSygnalu[1], QSocketNotifier::Read, rodzic);
    QObject::connect(powiadomienie, &QSocketNotifier::activated, [] {
        char c;
        [[maybe_unused]] const auto n = ::read(gniazdaSygnalu[1], &c, 1);
        APPQUIT(0);
    });
    struct sigaction sa {};
    sa.sa_handler = naSygnal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &sa, nullptr);
}

// The desktop's opener waits on the program it starts where the desktop has no service of its
// own for the file's kind: after a few seconds without an answer the user learns where the file is.
constexpr int CZAS_ODPOWIEDZI_PODGLADU_MS = 4000;

// The openers still running, each leading a process group with the viewer it started.
std::vector<QPointer<QProcess>>& otwieracze()
{
    static std::vector<QPointer<QProcess>> o;
    return o;
}

// The sessions the openers lead (an opener's id names its session and its process group). A
// viewer an opener starts stays in the opener's session even when it takes a process group of
// its own, and after the opener has exited.
std::vector<pid_t>& sesjeOtwieraczy()
{
    static std::vector<pid_t> s;
    return s;
}

// The process group, the session and the state of a process, from /proc; nullopt when it is gone.
struct StanProcesu {
    pid_t grupa = 0;
    pid_t sesja = 0;
    char stan = '?';
};
std::optional<StanProcesu> stanProcesu(pid_t pid)
{
    std::ifstream plik("/proc/" + std::to_string(pid) + "/stat");
    std::string tekst;
    if (!plik || !std::getline(plik, tekst)) return std::nullopt;
    // "pid (name) state ppid pgrp session ...": the name may hold blanks and brackets.
    const auto nawias = tekst.rfind(')');
    if (nawias == std::string::npos) return std::nullopt;
    std::istringstream reszta(tekst.substr(nawias + 1));
    StanProcesu s;
    long rodzic = 0, grupa = 0, sesja = 0;
    if (!(reszta >> s.stan >> rodzic >> grupa >> sesja)) return std::nullopt;
    s.grupa = static_cast<pid_t>(grupa);
    s.sesja = static_cast<pid_t>(sesja);
    return s;
}

bool zakonczony(pid_t pid)
{
    const auto s = stanProcesu(pid);
    return !s || s->stan == 'Z';
}

// The processes that run in one of the sessions or process groups, this program excepted.
std::vector<pid_t> procesySesji(const std::vector<pid_t>& sesje)
{
    std::vector<pid_t> wynik;
    std::error_code blad;
    for (const auto& wpis : std::filesystem::directory_iterator("/proc", blad)) {
        const std::string nazwa = wpis.path().filename().string();
        if (nazwa.empty() || !std::all_of(nazwa.begin(), nazwa.end(), [](char z) { return z >= '0' && z <= '9'; }))
            continue;
        const auto pid = static_cast<pid_t>(std::stol(nazwa));
        if (pid == ::getpid()) continue;
        const auto s = stanProcesu(pid);
        if (!s || s->stan == 'Z') continue;
        if (std::find(sesje.begin(), sesje.end(), s->sesja) != sesje.end() ||
            std::find(sesje.begin(), sesje.end(), s->grupa) != sesje.end())
            wynik.push_back(pid);
    }
    return wynik;
}

// The viewers of the openers' sessions end: asked first, then made to.
void zakonczSesje(const std::vector<pid_t>& sesje)
{
    if (sesje.empty()) return;
    std::vector<pid_t> procesy = procesySesji(sesje);
    for (pid_t p : procesy)
        ::kill(p, SIGTERM);
    for (int i = 0; i < 50 && !procesy.empty(); ++i) {
        std::erase_if(procesy, zakonczony);
        if (!procesy.empty()) ::usleep(20000);
    }
    for (pid_t p : procesy)
        ::kill(p, SIGKILL);
}

// A viewer the program started does not outlive it: the openers still running end with their
// process groups, the viewers they left behind with their sessions, and nothing is told of them.
void zakonczOtwieracze()
{
    // A session whose opener has exited is the opener's only while no other process took its
    // id: an id stays taken while any process of its session lives.
    std::vector<pid_t> sesje;
    for (pid_t s : sesjeOtwieraczy()) {
        const bool dziala = std::any_of(otwieracze().begin(), otwieracze().end(), [s](const QPointer<QProcess>& p) {
            return !p.isNull() && p->state() != QProcess::NotRunning && static_cast<pid_t>(p->processId()) == s;
        });
        if (dziala || zakonczony(s)) sesje.push_back(s);
    }
    sesjeOtwieraczy().clear();
    for (const QPointer<QProcess>& p : otwieracze()) {
        if (p.isNull() || p->state() == QProcess::NotRunning) continue;
        p->disconnect();
        const auto grupa = static_cast<pid_t>(p->processId());
        if (grupa <= 0) continue;
        ::kill(-grupa, SIGTERM);
        if (!p->waitForFinished(1000)) {
            ::kill(-grupa, SIGKILL);
            p->waitForFinished(1000);
        }
    }
    otwieracze().clear();
    zakonczSesje(sesje);
}

// Shows a file in the desktop's program for its kind. The desktop's opener looks for that
// program only once it runs, and exits with an error when there is none (3) or it failed; where
// it waits on the program it started, it says nothing. The user is told once: of the error, or
// of the silence after a few seconds. Without the opener the platform's own way is tried, whose
// answer is all there is to know.
bool pokazWProgramieDesktopu(const std::string& sciezka, OdpowiedzPodgladu odpowiedz)
{
    const QString plik = QString::fromStdString(sciezka);
    const QString otwieracz = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (otwieracz.isEmpty()) {
        const bool adres = plik.startsWith(QStringLiteral("http://")) || plik.startsWith(QStringLiteral("https://"));
        return QDesktopServices::openUrl(adres ? QUrl(plik) : QUrl::fromLocalFile(plik));
    }
    auto* proces = new QProcess(QCoreApplication::instance());
    proces->setProgram(otwieracz);
    proces->setArguments({plik});
    proces->setStandardOutputFile(QProcess::nullDevice());
    proces->setStandardErrorFile(QProcess::nullDevice());
    // A session of its own (and so a process group), which the viewer it starts stays in even in
    // a process group of its own and after the opener has exited: both end with the program.
    proces->setChildProcessModifier([] { ::setsid(); });
    // An opener ended with the program is no viewer's answer.
    const auto powiedz = [odpowiedz = std::move(odpowiedz),
                          powiedziano = std::make_shared<bool>(false)](PodgladPliku p) {
        if (*powiedziano || !odpowiedz || QCoreApplication::closingDown() || trwaZakonczenie()) return;
        *powiedziano = true;
        odpowiedz(p);
    };
    QObject::connect(proces, &QProcess::finished, proces, [proces, powiedz](int kod, QProcess::ExitStatus stan) {
        proces->deleteLater();
        if (stan == QProcess::NormalExit && kod == 0) return;
        QTimer::singleShot(0, QCoreApplication::instance(), [powiedz] { powiedz(PodgladPliku::NiePokazany); });
    });
    QTimer::singleShot(CZAS_ODPOWIEDZI_PODGLADU_MS, proces, [proces, powiedz] {
        if (proces->state() != QProcess::NotRunning) powiedz(PodgladPliku::BezOdpowiedzi);
    });
    proces->start();
    if (!proces->waitForStarted()) {
        delete proces;
        return false;
    }
    auto& o = otwieracze();
    o.erase(std::remove_if(o.begin(), o.end(), [](const QPointer<QProcess>& p) { return p.isNull(); }), o.end());
    o.emplace_back(proces);
    sesjeOtwieraczy().push_back(static_cast<pid_t>(proces->processId()));
    return true;
}

// A window class reached by name: Klasa():new(...) opens it and answers no object.
template <class Otwarcie> void klasaOkna(const char* nazwa, Otwarcie otwarcie)
{
    RejestrKlas::instancja().zarejestruj(nazwa, [otwarcie](Argumenty a) -> ObiektPtr {
        otwarcie(a);
        return nullptr;
    });
}

} // namespace

void zainstalujUslugiProgramu()
{
    // The editors of the framework open their tables through the database layer's work areas.
    zainstalujOtwieranieTabel();
    // The windows reached by name (first-start dialog among them) exist before the start decides.
    zarejestrujOkno();
    // Classes of the libraries that menus, the toolbar, stored expressions and other modules
    // reach by name.
    podstawy::zarejestrujKlasyLat();
    podstawy::zarejestrujKlasyKontrahentow();
    podstawy::zarejestrujKlasyVat();
    podstawy::zarejestrujKlasyMagazynu();
    podstawy::zarejestrujKlasyKsiegowe();
    podstawy::zarejestrujKlasyAktywow();
    EwidencjaPrzychodow::zarejestrujKlase();
    PlanEwidencjiKsiegowych::zarejestrujKlase();
    KsiegowanieZUS::zarejestrujKlase();
    PlanWspolczynnikowPlac::zarejestrujKlase();
    DochodRocznyObliczenia::zarejestrujKlase();
    EwidencjaVat::zarejestrujKlase();
    NumerDowoduWewnetrznego::zarejestrujKlase();
    Indeksowanie::zarejestrujKlase();
    Deindeksowanie::zarejestrujKlase();
    // The backup, the restore and the writer of the automatic archives: the closing run, the
    // backup reminder, the first start's "Mam archiwum" and the toolbar reach them.
    BackUp::zarejestrujKlase();
    BackDown::zarejestrujKlase();
    AutomatycznaArchiwizacja::zainstaluj();
    ArchiwumWChmurzePierwszyStart::zarejestrujKlase();
    NowyRok::zarejestrujKlase();
    UsunRok::zarejestrujKlase();
    // The database repair and the warehouse stock rebuild, reached by name from the menu and
    // the toolbar; the repair's short-name correction renames the counterparty through the
    // register library, which hands the dependent tables to the counterparty model.
    Naprawianie::zarejestrujKlase();
    zarejestrujPrzywracanieStanowMagazynowych();
    EdycjaKlienta::ustawZmianeNazwy([](const std::string& nowa, const std::string& stara) {
        return podstawy::Kontrahent::zmienNaSpecjalnego(stara, nowa, false, false);
    });
    ZusWspolnika::zarejestrujKlase();
    ZmienMiesiac::zarejestrujKlase();
    zarejestrujSqlManager();
    zarejestrujWymusRok();
    zarejestrujWejsciaRoku();
    zarejestrujStawkiVAT();
    // The options editor: the menus, the start-up hints and the notices open it at a page.
    OknoEdycjiOpcji::zarejestrujKlase();

    // The company editor: the toolbar's "Dane firmy" (EdycjaFirmy():new()), the "-e" start, the
    // first start and the year roll-over.
    klasaOkna("EdycjaFirmy", [](Argumenty) { EdycjaFirmy::nowe(); });
    // The start finishes or takes back a change of the form of taxation a killed run left ...
    RejestrKlas::instancja().metodaKlasy("ZmianaFormyOpodatkowania", "dokonczPrzerwana", [](Argumenty) {
        return Wartosc(ZmianaFormyOpodatkowania::dokonczPrzerwana());
    });
    // ... and a change of the owners' tax office.
    RejestrKlas::instancja().metodaKlasy("EdycjaFirmy", "dokonczPrzerwanaZmianeUrzedu", [](Argumenty) {
        return Wartosc(EdycjaFirmy::dokonczPrzerwanaZmianeUrzedu());
    });
    NowyRok::ustawEdytorFirmy(
        [](const std::string& tytul, long tryb) -> QWidget* { return EdycjaFirmy::nowe(tytul, nullptr, tryb); });
    uslugiStartu().edycjaFirmy = []() -> QWidget* { return EdycjaFirmy::nowe(); };
    uslugiStartu().edycjaNowejFirmy = [](const std::string& tytul) -> QWidget* {
        return EdycjaFirmy::nowe(tytul, nullptr, 0);
    };
    // The owner editor that a natural person's first start opens.
    EdycjaWspolnikow::zarejestrujKlase();
    uslugiStartu().edycjaWspolnikow = [](const std::string& tytul) -> QWidget* {
        return EdycjaWspolnikow::nowe(tytul);
    };
    // The owner's data and the partners list: the company editor's owner button and the
    // toolbar's "Dane właściciela" and "Wspólnicy" open them by name.
    PlanWlasciciela::zarejestrujKlase();
    PlanWspolnikow::zarejestrujKlase();
    // The partner's data sheet, which the partners list prints by name.
    Druki::zarejestrujKlase();
    // The company editor's save refreshes the office-mode information, reached by name.
    RejestrKlas::instancja().metodaKlasy("Biuro", "zachowajInformacje", [](Argumenty) {
        Biuro::zachowajInformacje();
        return Wartosc();
    });
    // Checked web addresses go to the desktop's browser by its opener, never a shell; an opener
    // that reports later that no browser took the address is said then.
    ustawOtwieranieStron([](const std::string& adres) {
        return pokazWProgramieDesktopu(adres, [adres](PodgladPliku p) {
            if (p == PodgladPliku::NiePokazany)
                NIEPOWODZENIE("Nie udało się otworzyć strony " + adres +
                              " w przeglądarce internetowej: system nie ma przeglądarki, która by ją pokazała.");
        });
    });
    // A printed sheet goes to the desktop's program for PDF files, as a local file.
    ustawPokazywanieDokumentow(pokazWProgramieDesktopu);
    // The persons authorised to issue invoices and the keyboard shortcuts, opened by class
    // name (their FUNKCJE rows); the shortcut service takes the user's keys from SKROTY.
    PlanOsobUprawnionychDoWystawianiaFaktur::zarejestrujKlase();
    PlanSkrotow::zarejestrujKlase();
    // The annual-settlement launcher, opened by name (its FUNKCJE row "Rozliczenie roczne").
    KelvarnoLauncher::zarejestrujKlase();
    zainstalujSkrotyUzytkownika();
    // The period-closing window, opened by its class name (its FUNKCJE row).
    ZakonczOkres::zarejestrujKlase();
    // The document and goods finders and the sales-document picker, which the warehouse
    // module and the registers reach by name.
    zarejestrujOknaWyszukiwania();
    // The ZUS declarations are one kind of the walk of "Przygotuj".
    zamkniecie::ustawRodzaj("DRA", [](zamkniecie::Przygotowanie& p) { p.okno.przygotujDeklaracjeZUS(); });
    // The period-closing page of the options editor.
    zarejestrujOpcjeZakonczOkres();
    // The page of the company's invoice and warehouse-document number formats, which the
    // numbering question of a year without documents opens.
    zarejestrujOpcjeNumeracji();
    // F1 opens the manual, as the Help menu's item says.
    SkrotyKlawiszowe::przypisz(KLAWISZ_F1, [] { otworzInstrukcje(); });
}

int start(int argc, char* argv[])
{
    // A file that may not grow (a file-size limit) is an error the write reports, like a full
    // disk, never the signal that would end the program half-way through a change.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!jestEkran()) {
        std::fprintf(stderr,
                     "Jx: brak ekranu graficznego (zmienne DISPLAY i WAYLAND_DISPLAY są puste).\n"
                     "Uruchom program w sesji graficznej albo przez serwer wirtualny, np.:\n"
                     "  xvfb-run -a %s\n",
                     argc > 0 ? argv[0] : "Jx");
        return 2;
    }
    // The message windows before the application, which only shows them.
    zainstalujOknaKomunikatow();
    AplikacjaQt aplikacja(argc, argv);
    // Qt takes the desktop's locale; numbers in table files, expressions and SQL texts are read
    // and written with a point whatever the user's language.
    std::setlocale(LC_NUMERIC, "C");
    aplikacja.setQuitOnLastWindowClosed(false);
    przechwycSygnalyKonca(&aplikacja);
    ustawWygladProgramu();
    // Qt's own dialogs, standard buttons and context menus speak Polish as the program does.
    zaladujTlumaczeniaQt();
    // User events: the end of the main loop (4), the start-up notices (7), blocks (8).
    zainstalujZdarzenia();
    zainstalujUslugiProgramu();

    // A critical error ends the program through the ordered shutdown.
    ustawZakonczenieKrytyczne([](int kod) { APPQUIT(kod); });
    ustawGlownaPetle(glownaPetla);

    // The viewers the program started end with it, whichever way it ends.
    dodajProcedureWyjscia(zakonczOtwieracze);

    std::vector<std::string> argumenty;
    for (int i = 1; i < argc; ++i)
        argumenty.emplace_back(argv[i]);
    const int kod = uruchom(argumenty);
    // Whatever the end left open is gone with the application; windows handed over for
    // deletion after the last loop (a wait window, a window closed at the first start) are
    // freed now, while the application they belong to still stands.
    ustawGlownaPetle({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return kod;
}

} // namespace jx::shell
