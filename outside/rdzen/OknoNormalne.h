#pragma once
// A child window of the program: inside the main window (an MDI window or a tab page)
// when there is one, a window of its own otherwise. The window is its own drawing
// area; controls placed on it count from its lower-left corner.

#include "Uklad.h"
#include "Zdarzenia.h"

#include <QWidget>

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
    // The frame that holds the window (its MDI window, or itself).
    QWidget* ramka() const;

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

private:
    std::string tytul_;
    QSize zadanyRozmiar_;
    bool utworzone_ = false;
    bool niszczone_ = false;
};

// A window that keeps the rest of the program waiting until it is closed.
class OknoModalne : public OknoNormalne {
public:
    explicit OknoModalne(QWidget* rodzic = nullptr);
};

} // namespace jx
