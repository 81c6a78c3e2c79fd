#pragma once
// Positions as the windows give them: pixels from the lower-left corner of the parent,
// y upward, unscaled. This is the one place where they become Qt geometry; a placed
// control stays anchored to its parent's lower edge when the parent changes height.

class QWidget;

namespace jx {

struct Pozycja {
    int x = 0;
    int y = 0;
};

struct Rozmiar {
    int szerokosc = 0;
    int wysokosc = 0;
};

namespace Uklad {

// Places w inside its parent; a size of 0 keeps the widget's own width or height.
void umiesc(QWidget* w, Pozycja pozycja, Rozmiar rozmiar = {});
// Moves w keeping its size.
void przesun(QWidget* w, Pozycja pozycja);
// Changes the size keeping the lower-left corner in place.
void zmienRozmiar(QWidget* w, Rozmiar rozmiar);
// The position of a placed widget, unscaled, y upward.
Pozycja pozycja(const QWidget* w);
// The unscaled size of a widget.
Rozmiar rozmiar(const QWidget* w);
// Places the anchored children of rodzic again (after its height changed).
void przelicz(QWidget* rodzic);

} // namespace Uklad
} // namespace jx
