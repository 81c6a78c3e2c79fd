#pragma once
// A scrolling panel: its controls are placed on an inner area that grows to hold them,
// so a form taller than the window scrolls instead of running off the bottom.

#include "PoleEdycyjne.h"

#include <QScrollArea>

namespace jx {

class Panel : public QScrollArea, public KontenerKontrolek {
public:
    Panel(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);

    QWidget* obszarKontrolek() override { return obszar_; }
    // Fits the inner area to its controls (at least the visible height) and places them.
    void arrange();

protected:
    void resizeEvent(QResizeEvent* zdarzenie) override;
    // A parent made shorter than the panel's design (a window fitted into a small work area)
    // shortens the panel, which keeps its lower edge and scrolls the rest; a taller parent
    // gives it back up to its design height.
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void dopasujDoRodzica();
    QWidget* obszar_;
    int wysokoscProjektu_ = 0; // scaled
};

} // namespace jx
