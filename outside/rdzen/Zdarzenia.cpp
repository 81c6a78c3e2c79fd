#include "Zdarzenia.h"

#include "BladWykonania.h"
#include "OchronaOkna.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <mutex>

namespace jx {

namespace {

constexpr int ZDARZENIE_BLOKU = 8;

std::mutex blokadaObslugi;
ObslugaZdarzen obslugaProgramu;

ObslugaZdarzen obsluga()
{
    std::lock_guard lock(blokadaObslugi);
    return obslugaProgramu;
}

void odpowiedz(const ZdarzenieUzytkownika& z, QObject* cel)
{
    if (auto o = obsluga(); o && o(z, cel)) return;
    if (z.numer() == ZDARZENIE_BLOKU && z.mp1().jestBlokiem()) {
        const Wartosc argumenty[] = {z.mp2()};
        EVAL(z.mp1(), argumenty);
        return;
    }
    if (auto* odbiorca = dynamic_cast<OdbiorcaZdarzen*>(cel)) odbiorca->zdarzenieUzytkownika(z);
}

// Receives the events posted without a target; lives on the GUI thread.
class Dyspozytor : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != ZdarzenieUzytkownika::typ()) return QObject::event(e);
        odpowiedz(static_cast<ZdarzenieUzytkownika&>(*e), nullptr);
        return true;
    }
};

// Sees the user events of every target on the GUI thread before the target does.
class FiltrAplikacji : public QObject {
public:
    bool eventFilter(QObject* cel, QEvent* e) override
    {
        if (e->type() != ZdarzenieUzytkownika::typ() || dynamic_cast<Dyspozytor*>(cel) != nullptr) return false;
        odpowiedz(static_cast<ZdarzenieUzytkownika&>(*e), cel);
        return true;
    }
};

std::atomic<Dyspozytor*> dyspozytor{nullptr};

} // namespace

ZdarzenieUzytkownika::ZdarzenieUzytkownika(int numer, Wartosc mp1, Wartosc mp2)
    : QEvent(typ()), numer_(numer), mp1_(std::move(mp1)), mp2_(std::move(mp2))
{
}

QEvent::Type ZdarzenieUzytkownika::typ()
{
    static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
    return t;
}

void ustawObslugeZdarzen(ObslugaZdarzen o)
{
    std::lock_guard lock(blokadaObslugi);
    obslugaProgramu = std::move(o);
}

void zainstalujZdarzenia()
{
    auto* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() != app->thread())
        throw BladWykonania("Zdarzenia instaluje się w wątku okien po utworzeniu aplikacji");
    if (dyspozytor.load() != nullptr) return;
    ZdarzenieUzytkownika::typ();
    auto* filtr = new FiltrAplikacji;
    filtr->setParent(app);
    app->installEventFilter(filtr);
    auto* d = new Dyspozytor;
    d->setParent(app);
    dyspozytor.store(d);
    // Past the application's end nothing receives events: posting is then an error, not a crash.
    QObject::connect(d, &QObject::destroyed, [] { dyspozytor.store(nullptr); });
}

void POSTAPPEVENT(int numer, const Wartosc& mp1, const Wartosc& mp2, QObject* cel)
{
    QObject* odbiorca = cel != nullptr ? cel : dyspozytor.load();
    if (odbiorca == nullptr) throw BladWykonania("Zdarzenie użytkownika przed zainstalowaniem obsługi zdarzeń");
    QCoreApplication::postEvent(odbiorca, new ZdarzenieUzytkownika(numer, mp1, mp2));
}

void wykonajWWatkuGUI(std::function<void()> praca)
{
    POSTAPPEVENT(ZDARZENIE_BLOKU, blokZ([p = std::move(praca)](Argumenty) {
                     p();
                     return Wartosc();
                 }));
}

void EVENTLOOP(QWidget* okno)
{
    if (okno == nullptr) return;
    QPointer<QWidget> pilnowane(okno);
    QEventLoop petla;
    QObject::connect(okno, &QObject::destroyed, &petla, &QEventLoop::quit);

    // A window that is closed but not deleted ends the loop as well; a close that the
    // window refuses does not hide it, and a minimised window is hidden spontaneously.
    class FiltrZamkniecia : public QObject {
    public:
        explicit FiltrZamkniecia(QEventLoop& p) : petla_(p) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Hide && !e->spontaneous()) petla_.quit();
            return false;
        }
        QEventLoop& petla_;
    } filtr(petla);
    okno->installEventFilter(&filtr);
    // The window whose handler opened this one outlives the loop, even when closed under it.
    QWidget* wolajace = OchronaOkna::oknoUzytkownika();
    if (wolajace != nullptr && (wolajace == okno || okno->isAncestorOf(wolajace))) wolajace = nullptr;
    OchronaOkna ochrona(wolajace);
    if (okno->isVisible()) petla.exec();
    if (pilnowane) pilnowane->removeEventFilter(&filtr);
}

void STABLEEVENTS()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace jx
