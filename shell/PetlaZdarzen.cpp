#include "PetlaZdarzen.h"

#include "Aplikacja.h"
#include "Opcje.h"
#include "SkrotyKlawiszowe.h"
#include "Przegladarka.h"
#include "RejestrKlas.h"
#include "Sasiedzi.h"
#include "Zdarzenia.h"
#include "ZmiennePubliczne.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace jx::shell {

namespace {

constexpr int ZDARZENIE_PRZERWY = 3;
constexpr int ZDARZENIE_ODSWIEZENIA = 5;
constexpr int ZDARZENIE_STARTOWE = 7;

std::mutex blokadaOtwartych;
std::vector<std::string> otwarte;

bool otworz(const char* klasa)
{
    auto& r = RejestrKlas::instancja();
    if (!r.istnieje(klasa)) return false;
    r.utworz(klasa);
    return true;
}

using Z = ZmiennePubliczne;

bool maFokus(const Wartosc& okno)
{
    if (!okno.jestObiektem() || !okno.obiekt()) return false;
    const Wartosc w = okno.obiekt()->wyslij("hasInputFocus", {});
    return w.jestLogiczna() && w.logiczna();
}

// The form has the focus on its window or on one of its first Filosc pages.
bool formularzMaFokus()
{
    const Wartosc okno = Z::pobierz("OknoFormularza");
    if (okno.jestNil()) return false;
    if (maFokus(okno)) return true;
    const Wartosc zformularz = Z::pobierz("ZFormularz");
    if (!zformularz.jestObiektem() || !zformularz.obiekt()) return false;
    const Wartosc zakladki = zformularz.obiekt()->wyslij("zakladka", {});
    if (!zakladki.jestTablica()) return false;
    const auto& strony = *zakladki.tablica();
    const auto ile = static_cast<std::size_t>(std::max(0.0, Z::pobierz("Filosc").jakoLiczba()));
    for (std::size_t i = 0; i < ile && i < strony.size(); ++i)
        if (maFokus(strony[i])) return true;
    return false;
}

bool obsluzKlawisz(const QKeyEvent& k, QObject* cel)
{
    const int kod = kodKlawisza(k);
    if (Z::pobierz("JestFormularz").jakoLogiczna()) {
        const auto o = opcje();
        const Wartosc blok = Z::pobierz("ObslugaKlawiatury");
        if (o && o->interfejs() == "MDI" && blok.jestBlokiem() && formularzMaFokus()) {
            const Wartosc a[] = {Wartosc(kod)};
            blok.blok()->wykonaj(a);
        }
    }
    return kod != 0 && SkrotyKlawiszowe::obsluz(kod, cel);
}

class FiltrPetli : public QObject {
public:
    bool eventFilter(QObject* cel, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            // A key event climbs from the focus widget to its parents: answer it once.
            if (k->timestamp() == ostatni_ && k->key() == ostatniKlawisz_) return false;
            ostatni_ = k->timestamp();
            ostatniKlawisz_ = k->key();
            return obsluzKlawisz(*k, cel);
        }
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return DragAndDrop::Handle(*e, cel);
        default:
            return false;
        }
    }

private:
    quint64 ostatni_ = 0;
    int ostatniKlawisz_ = 0;
};

QPointer<FiltrPetli> filtr;

} // namespace

void zainstalujFiltrPetli()
{
    auto* app = QCoreApplication::instance();
    if (!app || filtr) return;
    filtr = new FiltrPetli;
    filtr->setParent(app);
    app->installEventFilter(filtr);
}

void odinstalujFiltrPetli()
{
    if (!filtr) return;
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(filtr);
    delete filtr.data();
}

void oknaStartowe()
{
    if (diagnostykaWlaczona()) trace("+OknaStartowe");
    std::vector<std::string> lista;
    const auto app = aplikacja();
    for (const char* klasa : {"PowiadomienieOAktualizacjach", "HistoriaZmian", "PowiadomienieOArchiwum", "Nowosci"}) {
        const std::string nazwa = klasa;
        if (nazwa == "PowiadomienieOArchiwum" && app && app->parametr("-f")) continue;
        if (nazwa == "Nowosci") {
            auto& r = RejestrKlas::instancja();
            if (!r.maMetodeKlasy(klasa, "czyPokazac")) continue;
            const Wartosc pokaz = r.wywolaj(klasa, "czyPokazac");
            if (!pokaz.jestLogiczna() || !pokaz.logiczna()) continue;
        }
        if (otworz(klasa)) lista.push_back(nazwa);
    }
    {
        std::lock_guard lock(blokadaOtwartych);
        otwarte = std::move(lista);
    }
    if (diagnostykaWlaczona()) trace("-OknaStartowe");
}

std::vector<std::string> otwarteOknaStartowe()
{
    std::lock_guard lock(blokadaOtwartych);
    return otwarte;
}

bool obsluzZdarzenieGlowne(const ZdarzenieUzytkownika& z, QObject* cel)
{
    switch (z.numer()) {
    case ZDARZENIE_PRZERWY:
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        break;
    case ZDARZENIE_ODSWIEZENIA:
        // The browser's own refresh, whatever a derived window made of it.
        if (auto* p = dynamic_cast<Przegladarka*>(cel)) p->Przegladarka::refreshAll();
        break;
    case ZDARZENIE_STARTOWE:
        oknaStartowe();
        break;
    default:
        break;
    }
    return false;
}

void uruchomWatekStartowy()
{
    const Wartosc okno = ZmiennePubliczne::pobierz("GOkno");
    std::thread([okno] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        try {
            POSTAPPEVENT(ZDARZENIE_STARTOWE, Wartosc(), okno);
        } catch (const std::exception&) {
            // The program ended within the half second: nobody is left to open the notices.
        }
    }).detach();
}

} // namespace jx::shell
