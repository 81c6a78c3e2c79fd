#pragma once
// A child window of the program: inside the main window (an MDI window or a tab page)
// when there is one, a window of its own otherwise. The window is its own drawing
// area; controls placed on it count from its lower-left corner.

#include "Uklad.h"
#include "Zdarzenia.h"

#include <QWidget>

class QPushButton;
class QScrollArea;

#include <functional>
#include <string>

namespace jx {

class OknoNormalne : public QWidget, public OdbiorcaZdarzen {
public:
    explicit OknoNormalne(QWidget* rodzic = nullptr);
    ~OknoNormalne() override;

    // init(size[, title]): the drawing area's size in unscaled pixels.
    void init(Rozmiar rozmiar, const std::string& tytul = "");
    // Puts the window into the main window (or on the desktop); status() is then 1.
    void create();
    void pokaz(); // show: creates it first when needed, brings it to the front
    // Closes the window; the close block and the editor's questions are not asked.
    void destroy();
    int status() const { return utworzone_ ? 1 : 0; }

    QWidget* drawingArea() { return this; }
    Rozmiar currentSize() const;
    Rozmiar drawingAreaCurrentSize() const { return Uklad::rozmiar(this); }
    void setTitle(const std::string& tytul);
    std::string title() const { return tytul_; }
    void centruj();
    void minSize(Rozmiar rozmiar);
    // Inside the main window's work area a window is never made smaller than its design size:
    // a smaller area scrolls instead, so nothing of it is out of reach. A window that scrolls
    // its own content (a panel) names the smallest size it still works at.
    void ustawNajmniejszyRozmiar(Rozmiar rozmiar);
    QSize najmniejszyRozmiar() const; // scaled pixels
    // A window that lays itself out for any size (a list) fills its tab page; any other keeps
    // its design size there, its controls where it drew them.
    void wypelniajObszar() { wypelnia_ = true; }
    bool wypelniaObszar() const { return wypelnia_; }
    // Fits the window into the work area again (its MDI frame or its tab page), after the area
    // changed size: it grows back towards its design size where there is room and gives way
    // down to its smallest. A window whose smallest size is still larger than the area takes
    // the area's size and scrolls its content inside, above its row of buttons. A window of its
    // own keeps inside the main window's area the same way, while the main window shows.
    void dopasujDoObszaru();
    // The width (scaled pixels) that a window frame needs to show the title whole, with its
    // icon and buttons.
    static int szerokoscTytulu(const std::string& tytul);
    // The frame that holds the window (its MDI window, or itself).
    QWidget* ramka() const;
    // The window takes the keyboard unless it has it: its last focused control, else its first
    // in the tab order, else itself, so Esc and Enter reach it at once.
    void przejmijFokus();
    // The button that Enter presses when the focus is on no button: the one marked default;
    // a dialog without one gets its confirming button ("OK", "Zapisz" ...) as its default.
    QPushButton* przyciskDomyslny() const;

    // Closed and only waiting for its deletion (a tab page goes a moment after its window).
    bool zamkniete() const { return zamkniete_; }

    // Asked when the user closes the window: false keeps it open.
    std::function<bool()> close;
    // Runs once when the window is gone (bNaKoniec of the editors).
    std::function<void()> naKoniec;

    void zdarzenieUzytkownika(const ZdarzenieUzytkownika&) override {}

protected:
    // The window's own say on a close by the user (the editor asks about changes).
    virtual bool moznaZamknac() { return true; }
    void closeEvent(QCloseEvent* zdarzenie) override;
    void showEvent(QShowEvent* zdarzenie) override;
    // The desktop's keys, once for every window: Esc closes it the way its close box does (an
    // editor asks about its changes), Enter presses the focused button or the default one.
    void keyPressEvent(QKeyEvent* zdarzenie) override;
    // Tab and Shift+Tab go round the window's own fields, also on a tab page.
    bool focusNextPrevChild(bool dalej) override;
    void resizeEvent(QResizeEvent* zdarzenie) override;

private:
    void przewijajTresc();
    void dopasujDoGlownego();
    QScrollArea* przewijanie_ = nullptr;
    int wysokoscPrzyciskow_ = 0; // the row of buttons kept below the scrolled part
    std::string tytul_;
    QSize zadanyRozmiar_;
    QSize najmniejszy_; // invalid: the design size
    bool utworzone_ = false;
    bool niszczone_ = false;
    bool zamkniete_ = false;
    bool wypelnia_ = false;
};

// A window that keeps the rest of the program waiting until it is closed.
class OknoModalne : public OknoNormalne {
public:
    explicit OknoModalne(QWidget* rodzic = nullptr);
};

} // namespace jx
