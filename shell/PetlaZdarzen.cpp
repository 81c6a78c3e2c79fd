#include "PetlaZdarzen.h"

#include "Aplikacja.h"
#include "Biuro.h"
#include "Bitmapa.h"
#include "Formularz.h"
#include "GlowneOkno.h"
#include "Okno.h"
#include "OknoNormalne.h"
#include "Opcje.h"
#include "ProstaPrzegladarka.h"
#include "SkrotyKlawiszowe.h"
#include "Przegladarka.h"
#include "RejestrKlas.h"
#include "Sasiedzi.h"
#include "Zdarzenia.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

namespace jx::shell {

namespace {

constexpr int ZDARZENIE_WSKAZNIKA = 2;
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
    const auto ile = static_cast<std::size_t>(std::max(0.0, Z::pobierz("Filosc").liczbaLubZero()));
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

// The nearest enclosing dialog of a window part: the first of it and its parents that is a
// window of its own, a window of the framework, or the open form's window.
QWidget* najblizszeOkno(QWidget* czesc, const QWidget* formularz)
{
    for (QWidget* w = czesc; w != nullptr; w = w->parentWidget())
        if (w == formularz || w->isWindow() || dynamic_cast<OknoNormalne*>(w) != nullptr) return w;
    return nullptr;
}

// The open form scrolls by the wheel's distance when the wheel turns over it; its scroll
// block hears of the move (command 7) only when the bar really moved. True when the wheel
// was over the form.
bool przewinFormularz(QWidget* cel, int odleglosc)
{
    if (!Z::pobierz("JestFormularz").jakoLogiczna()) return false;
    const Wartosc okno = Z::pobierz("OknoFormularza");
    QWidget* formularz = oknoFormularza(okno);
    if (formularz == nullptr || najblizszeOkno(cel, formularz) != formularz) return false;
    const Wartosc pasek = Z::pobierz("oScrV");
    if (!pasek.jestObiektem() || !pasek.obiekt()) return true;
    Obiekt& p = *pasek.obiekt();
    const Wartosc przed = p.wyslij("getData", {});
    if (!przed.jestLiczba()) return true;
    const Wartosc nowa[] = {Wartosc(przed.liczba() - odleglosc)};
    const Wartosc ustawiono = p.wyslij("setData", nowa);
    if (!ustawiono.jestLogiczna() || !ustawiono.logiczna()) return true;
    const Wartosc po = p.wyslij("getData", {});
    const Wartosc blok = p.wyslij("scroll", {});
    if (po.jestLiczba() && po.liczba() != przed.liczba() && blok.jestBlokiem()) {
        const Wartosc polecenie[] = {Wartosc(Tablica{Wartosc(), Wartosc(7)})};
        blok.blok()->wykonaj(polecenie);
    }
    return true;
}

bool jestPrzegladarka(const QWidget* w)
{
    return dynamic_cast<const Przegladarka*>(w) != nullptr || dynamic_cast<const ProstaPrzegladarka*>(w) != nullptr;
}

// A browser's column headers stand for its columns: a wheel there belongs to the browser.
// Nullptr when the target is no column; the column's own widget when it has no browser.
QWidget* kolumnaPrzegladarki(QWidget* cel)
{
    QWidget* naglowek = qobject_cast<QHeaderView*>(cel);
    if (naglowek == nullptr && cel != nullptr) naglowek = qobject_cast<QHeaderView*>(cel->parentWidget());
    return naglowek;
}

QAbstractItemView* przegladarkaKolumny(QWidget* kolumna)
{
    for (QWidget* w = kolumna->parentWidget(); w != nullptr; w = w->parentWidget())
        if (jestPrzegladarka(w)) return static_cast<QAbstractItemView*>(w);
    return nullptr;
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
        case QEvent::Wheel:
            return obsluzKolko(*static_cast<QWheelEvent*>(e), cel);
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return DragAndDrop::Handle(*e, cel);
        default:
            return false;
        }
    }

private:
    // Both steps look at the same wheel: the open form first, then a browser's column.
    // Whatever either of them answered is consumed: in Qt the target's own handler would
    // hand the wheel up to the same scrolling area a second time.
    bool obsluzKolko(QWheelEvent& kolko, QObject* cel)
    {
        if (przekazuje_) return false; // the wheel handed on to a browser below
        auto* czesc = qobject_cast<QWidget*>(cel);
        if (czesc == nullptr) return false;
        const bool formularz = przewinFormularz(czesc, kolko.angleDelta().y());
        QWidget* kolumna = kolumnaPrzegladarki(czesc);
        if (kolumna == nullptr) return formularz;
        QAbstractItemView* przegladarka = przegladarkaKolumny(kolumna);
        if (przegladarka == nullptr) return true; // a column without its browser: nothing to scroll
        QWheelEvent kopia(kolko.position(), kolko.globalPosition(), kolko.pixelDelta(), kolko.angleDelta(),
                          kolko.buttons(), kolko.modifiers(), kolko.phase(), kolko.inverted(), kolko.source());
        przekazuje_ = true;
        QCoreApplication::sendEvent(przegladarka->viewport(), &kopia);
        przekazuje_ = false;
        return true;
    }

    bool przekazuje_ = false;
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
    case ZDARZENIE_WSKAZNIKA:
        ustawWskaznik(cel, z.mp1(), z.mp2());
        break;
    case ZDARZENIE_PRZERWY:
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        break;
    case ZDARZENIE_ODSWIEZENIA:
        // The browser's own refresh, whatever a derived window made of it.
        if (auto* p = dynamic_cast<Przegladarka*>(cel)) p->Przegladarka::refreshAll();
        if (auto* p = dynamic_cast<ProstaPrzegladarka*>(cel)) p->ProstaPrzegladarka::RefreshAll();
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

void zakonczPetleGlowna()
{
    if (!Z::pobierz("gFirma").jakoTekst().empty()) Biuro::zachowajInformacje();
    zniszczGOkno();
}

namespace {

struct WskaznikSystemowy {
    int numer;
    Qt::CursorShape ksztalt;
};

constexpr WskaznikSystemowy WSKAZNIKI_SYSTEMOWE[] = {
    {1, Qt::ArrowCursor},        {2, Qt::IBeamCursor},      {3, Qt::WaitCursor},    {4, Qt::SizeAllCursor},
    {5, Qt::SizeFDiagCursor},    {6, Qt::SizeBDiagCursor},  {7, Qt::SizeHorCursor}, {8, Qt::SizeVerCursor},
    {9, Qt::PointingHandCursor}, {10, Qt::ForbiddenCursor}, {11, Qt::BusyCursor},   {12, Qt::CrossCursor},
    {13, Qt::WhatsThisCursor},
};

int numer(const Wartosc& w)
{
    return static_cast<int>(std::lround(w.liczbaLubZero()));
}

} // namespace

std::optional<QCursor> kursorWskaznika(const Wartosc& zasob, const Wartosc& rodzaj)
{
    const int n = numer(zasob);
    if (n <= 0) return std::nullopt;
    switch (numer(rodzaj)) {
    case WSKAZNIK_SYSTEMOWY:
        for (const auto& w : WSKAZNIKI_SYSTEMOWE)
            if (w.numer == n) return QCursor(w.ksztalt);
        return std::nullopt;
    case WSKAZNIK_ZASOBU:
    case WSKAZNIK_IKONA: {
        const QPixmap obraz = Bitmapa::wczytaj(n);
        if (obraz.isNull()) return std::nullopt;
        return QCursor(obraz);
    }
    default:
        return std::nullopt;
    }
}

void ustawWskaznik(QObject* cel, const Wartosc& zasob, const Wartosc& rodzaj)
{
    QWidget* okno = qobject_cast<QWidget*>(cel);
    if (cel == nullptr) okno = QApplication::activeWindow();
    if (okno == nullptr && cel == nullptr) okno = GlowneOkno::instancja();
    if (okno == nullptr) return;
    if (const auto kursor = kursorWskaznika(zasob, rodzaj))
        okno->setCursor(*kursor);
    else
        okno->unsetCursor();
}

} // namespace jx::shell
