#pragma once
// Window sizes that fit the room a window has, and the place right after a control on its line.

#include "Uklad.h"

#include <initializer_list>
#include <vector>

class QWidget;

namespace jx {

class LayoutManager {
public:
    // The first candidate that fits the room the window will have (scaled): the work area of
    // the main window it opens in, less the window's frame; without a shown main window the
    // screen, less the main window's frame, menu and toolbar. The last candidate when none
    // fits (the work area then scrolls).
    static Rozmiar recommendedSize(std::initializer_list<Rozmiar> kandydaci);
    static Rozmiar recommendedSize(const std::vector<Rozmiar>& kandydaci);
    // The position just right of the control on the same line.
    static Pozycja flowPos(const QWidget* kontrolka);
    // For tests: the screen (unscaled pixels), taken in place of the main window and the
    // screen; {0,0} asks them.
    static void ustawDostepnyObszar(Rozmiar obszar);
};

} // namespace jx
