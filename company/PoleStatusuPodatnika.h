#pragma once
// The drop-down in which the company editor shows and takes the taxpayer's special status:
// the one-letter code of FIRMA.STATUS_POD (" " none, "L", "R", "U", "S").

#include "PoleZwijane.h"

namespace jx {

class PoleStatusuPodatnika : public PoleZwijane {
public:
    // Height below the edit box given to the opened list.
    static constexpr int kWysokoscListy = 180;

    // The caller places the edit box; the base receives a rectangle 180 taller reaching
    // down from the same upper edge, so the opened list has room below the box.
    PoleStatusuPodatnika(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);

    // The base's create, then the five items in order with the blank status chosen.
    PoleStatusuPodatnika& create(const Wartosc& podpowiedz = {});

    // What the base receives for the caller's position and size (y up, so the lower edge
    // goes down by the list's height while the height grows by as much).
    static Pozycja pozycjaDlaBazy(Pozycja pozycja);
    static Rozmiar rozmiarDlaBazy(Rozmiar rozmiar);
};

} // namespace jx
