#pragma once
// Window sizes that fit the screen, and the place right after a control on its line.

#include "Uklad.h"

#include <initializer_list>
#include <vector>

class QWidget;

namespace jx {

class LayoutManager {
public:
    // The first candidate that fits the available screen (scaled, with room for the
    // frame); the last candidate when none fits.
    static Rozmiar recommendedSize(std::initializer_list<Rozmiar> kandydaci);
    static Rozmiar recommendedSize(const std::vector<Rozmiar>& kandydaci);
    // The position just right of the control on the same line.
    static Pozycja flowPos(const QWidget* kontrolka);
    // For tests: the available screen area (unscaled pixels); {0,0} asks the screen.
    static void ustawDostepnyObszar(Rozmiar obszar);
};

} // namespace jx
