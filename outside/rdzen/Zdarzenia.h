#pragma once
// User events of the runtime (134217728 + n) as one custom QEvent, the nested loop
// that waits for a window, and the way other threads hand work to the GUI thread.
// Any thread may post; only the GUI thread answers.

#include "Wartosc.h"

#include <QEvent>

#include <functional>

class QObject;
class QWidget;

namespace jx {

constexpr int BAZA_ZDARZEN_UZYTKOWNIKA = 134217728;

class ZdarzenieUzytkownika : public QEvent {
public:
    ZdarzenieUzytkownika(int numer, Wartosc mp1, Wartosc mp2);
    static QEvent::Type typ();

    int numer() const { return numer_; }
    int kod() const { return BAZA_ZDARZEN_UZYTKOWNIKA + numer_; }
    const Wartosc& mp1() const { return mp1_; }
    const Wartosc& mp2() const { return mp2_; }

private:
    int numer_;
    Wartosc mp1_;
    Wartosc mp2_;
};

// The program's answer to user events (its main loop). It receives every user event on
// the GUI thread with its target (nullptr when none was named) and says whether it
// consumed it. Events it leaves go to the target's own handler (OdbiorcaZdarzen).
using ObslugaZdarzen = std::function<bool(const ZdarzenieUzytkownika&, QObject* cel)>;
void ustawObslugeZdarzen(ObslugaZdarzen obsluga);

// A target that answers user events itself (windows of the framework).
class OdbiorcaZdarzen {
public:
    virtual ~OdbiorcaZdarzen() = default;
    virtual void zdarzenieUzytkownika(const ZdarzenieUzytkownika& zdarzenie) = 0;
};

// Must run once on the GUI thread after the QApplication exists (start-up, tests).
void zainstalujZdarzenia();

// Posts user event n from any thread. Events posted by one thread arrive in order.
void POSTAPPEVENT(int numer, const Wartosc& mp1 = {}, const Wartosc& mp2 = {}, QObject* cel = nullptr);

// Runs praca on the GUI thread (user event 8: a block with its argument).
void wykonajWWatkuGUI(std::function<void()> praca);

// Runs a nested event loop until the window is closed or destroyed.
void EVENTLOOP(QWidget* okno);

// Processes the pending window events (layouts, paints) before the caller goes on.
void STABLEEVENTS();

} // namespace jx
