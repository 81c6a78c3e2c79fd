// The program entry of Jx: the Qt application, then the runtime hooks and MAIN.

#include "Aplikacja.h"
#include "Biuro.h"
#include "EdycjaFirmy.h"
#include "EdycjaWspolnikow.h"
#include "Deindeksowanie.h"
#include "Indeksowanie.h"
#include "parties/KlasyKontrahentow.h"
#include "years/KlasyLat.h"
#include "vat/KlasyVat.h"
#include "warehouse/KlasyMagazynu.h"
#include "accounting/KlasyKsiegowe.h"
#include "Komunikaty.h"
#include "NowyRok.h"
#include "Okno.h"
#include "OknoKomunikatu.h"
#include "OtwieranieStron.h"
#include "PetlaZdarzen.h"
#include "Program.h"
#include "RejestrKlas.h"
#include "SkalaPodatkowa.h"
#include "SqlManager.h"
#include "UsunRok.h"
#include "ZusWspolnika.h"
#include "PrzebiegGlowny.h"
#include "ZbiorObszaru.h"
#include "Zdarzenia.h"
#include "WymuszenieRoku.h"
#include "Zakonczenie.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QUrl>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include <sys/socket.h>
#include <unistd.h>

namespace {

bool jestEkran()
{
    if (std::getenv("QT_QPA_PLATFORM")) return true;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// An error thrown out of an event handler goes to the program's error system instead of
// tearing through Qt's event loop.
class AplikacjaQt : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* cel, QEvent* zdarzenie) override
    {
        try {
            return QApplication::notify(cel, zdarzenie);
        } catch (const std::exception& e) {
            jx::obsluzNieprzechwyconyBlad(e.what());
        } catch (...) {
            jx::obsluzNieprzechwyconyBlad("nieznany błąd");
        }
        return false;
    }
};

// The main window and its loop: the loop ends once the window's end event (user event 4)
// reaches it; then the office information is stored, the window destroyed and GOkno is NIL.
void glownaPetla()
{
    QEventLoop petla;
    jx::shell::zarejestrujOkno();
    const auto app = jx::aplikacja();
    auto* okno = jx::shell::utworzGOkno(app ? app->argument(3) : "");
    if (app) app->ZakonczLadowanie();
    jx::shell::danePierwszegoWlasciciela(okno->windowTitle().toStdString());
    okno->Show();
    jx::STABLEEVENTS();
    jx::shell::wskazowkiStartowe();
    // Event 4 still reaches the window, which closes itself; then the loop ends.
    jx::ustawObslugeZdarzen([&petla](const jx::ZdarzenieUzytkownika& z, QObject* cel) {
        if (z.numer() == jx::ZDARZENIE_KONIEC_PETLI) petla.quit();
        return jx::shell::obsluzZdarzenieGlowne(z, cel);
    });
    jx::shell::zainstalujFiltrPetli();
    jx::shell::uruchomWatekStartowy();
    petla.exec();
    jx::shell::odinstalujFiltrPetli();
    jx::ustawObslugeZdarzen({});
    jx::shell::zakonczPetleGlowna();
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
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gniazdaSygnalu) != 0) return;
    auto* powiadomienie = new QSocketNotifier(gniazdaSygnalu[1], QSocketNotifier::Read, rodzic);
    QObject::connect(powiadomienie, &QSocketNotifier::activated, [] {
        char c;
        [[maybe_unused]] const auto n = ::read(gniazdaSygnalu[1], &c, 1);
        jx::APPQUIT(0);
    });
    struct sigaction sa {};
    sa.sa_handler = naSygnal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &sa, nullptr);
}

} // namespace

int main(int argc, char* argv[])
{
    if (!jestEkran()) {
        std::fprintf(stderr,
                     "Jx: brak ekranu graficznego (zmienne DISPLAY i WAYLAND_DISPLAY są puste).\n"
                     "Uruchom program w sesji graficznej albo przez serwer wirtualny, np.:\n"
                     "  xvfb-run -a %s\n",
                     argv[0]);
        return 2;
    }
    AplikacjaQt aplikacja(argc, argv);
    aplikacja.setQuitOnLastWindowClosed(false);
    przechwycSygnalyKonca(&aplikacja);
    jx::zainstalujOknaKomunikatow();
    // The editors of the framework open their tables through the database layer's work areas.
    jx::zainstalujOtwieranieTabel();
    // The windows reached by name (first-start dialog among them) exist before the start decides.
    jx::shell::zarejestrujOkno();
    // Classes of the libraries that menus, stored expressions and other modules reach by name.
    jx::podstawy::zarejestrujKlasyLat();
    jx::podstawy::zarejestrujKlasyKontrahentow();
    jx::podstawy::zarejestrujKlasyVat();
    jx::podstawy::zarejestrujKlasyMagazynu();
    jx::podstawy::zarejestrujKlasyKsiegowe();
    jx::Indeksowanie::zarejestrujKlase();
    jx::Deindeksowanie::zarejestrujKlase();
    jx::UsunRok::zarejestrujKlase();
    jx::ZusWspolnika::zarejestrujKlase();
    jx::zarejestrujSqlManager();
    jx::zarejestrujWymusRok();
    jx::zarejestrujWejsciaRoku();
    // The company editor lives in its own library, linked into the program only.
    jx::NowyRok::ustawEdytorFirmy([](const std::string& tytul, long tryb) -> QWidget* {
        return jx::EdycjaFirmy::nowe(tytul, nullptr, tryb);
    });
    jx::shell::uslugiStartu().edycjaFirmy = []() -> QWidget* { return jx::EdycjaFirmy::nowe(); };
    // So does the owner editor that a natural person's first start opens.
    jx::shell::uslugiStartu().edycjaWspolnikow = [](const std::string& tytul) -> QWidget* {
        return jx::EdycjaWspolnikow::nowe(tytul);
    };
    // The company editor's save refreshes the office-mode information, reached by name.
    jx::RejestrKlas::instancja().metodaKlasy("Biuro", "zachowajInformacje", [](jx::Argumenty) {
        jx::Biuro::zachowajInformacje();
        return jx::Wartosc();
    });
    // Checked web addresses go to the desktop's browser through the platform, never a shell.
    jx::ustawOtwieranieStron([](const std::string& adres) {
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(adres)));
    });

    // A critical error ends the program through the ordered shutdown.
    jx::ustawZakonczenieKrytyczne([](int kod) { jx::APPQUIT(kod); });
    jx::shell::ustawGlownaPetle(glownaPetla);

    std::vector<std::string> argumenty;
    for (int i = 1; i < argc; ++i) argumenty.emplace_back(argv[i]);
    return jx::shell::uruchom(argumenty);
}
