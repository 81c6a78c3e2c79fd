#pragma once
// The list window: a browser over one table above a strip of buttons. Subclasses build
// their browser and buttons after Init; the base lays the two out on every resize.

#include "OknoNormalne.h"
#include "ZbiorRekordow.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace jx {

class ProstaPrzegladarka;
class PrzyciskZIkona;
class RamkaPrzyciskow;
class OknoEdycji;

class Plan : public OknoNormalne {
public:
    Plan();
    ~Plan() override;

    // Init(parent, size, title, NIL, icon): false when the window may not open (an open
    // window of the same kind was brought to the front instead).
    bool Init(QWidget* rodzic, jx::Rozmiar rozmiar, const std::string& tytul, int ikona = 0);
    // Asked before a list window opens (the main window's rule); true lets it open.
    static void ustawPrzelaczanie(std::function<bool(Plan&)> przelacz);

    ProstaPrzegladarka* Przegladarka = nullptr;
    RamkaPrzyciskow* Ramka = nullptr;
    std::shared_ptr<ZbiorRekordow> WorkSpace;
    std::string cTabela;
    // Makes the record editor that nowy and edytuj open (each list window sets its own).
    std::function<OknoEdycji*()> oOknoEdycji;
    // Room kept above the browser (information strips), unscaled pixels.
    int Odleglosc = 0;

    std::string nazwaOkna() const { return title(); }
    // Opens oOknoEdycji on a new row, or on the current row of WorkSpace (nothing at the
    // end of the table); the editor refreshes the browser after its save.
    virtual OknoEdycji* nowy(const std::string& tytul);
    virtual OknoEdycji* edytuj(const std::string& tytul);
    // The browser's item selection runs the button's action (Enter, a double click): the
    // selection then asks the button's right first.
    void wyborPrzyciskiem(PrzyciskZIkona* przycisk);
    // Printing of the list belongs to the printing layer, which a subclass calls.
    virtual void drukuj() {}
    // Lays out the browser and the button strip for the drawing area's size.
    virtual void drawingAreaResize();

protected:
    void resizeEvent(QResizeEvent* zdarzenie) override;
    void showEvent(QShowEvent* zdarzenie) override;
};

// Makes a list window and runs its opening step: a window that may not open, or whose
// opening throws (a table that cannot be opened), is dropped, never left half-built.
template <class T>
T* utworzPlan(QWidget* rodzic, bool (T::*otworz)(QWidget*))
{
    QPointer<T> plan = new T;
    bool otwarty = false;
    try {
        otwarty = ((*plan).*otworz)(rodzic);
    } catch (...) {
        if (plan) plan->deleteLater();
        throw;
    }
    if (otwarty && plan) return plan;
    if (plan) plan->deleteLater();
    return nullptr;
}

// The rights of the network version where a list window's action is activated
// (KontrolaUzytkownikow::zezwolNaWywolanie with the window's name and the caption).
// A button of a list window's button frame: false when its action must not run.
bool zezwolNaPrzycisk(const PrzyciskZIkona& przycisk);
// A browser's item selection: every button of its list window tied to the selection is
// asked, each refusal with its own message; false when any was refused.
bool zezwolNaWyborWPrzegladarce(const QWidget& przegladarka);

} // namespace jx
