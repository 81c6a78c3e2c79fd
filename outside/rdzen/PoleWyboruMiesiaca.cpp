#include "PoleWyboruMiesiaca.h"

namespace jx {

PoleWyboruMiesiaca::PoleWyboruMiesiaca(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleZwijane(rodzic, pozycja, rozmiar)
{
    static const char* const nazwy[] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień",    "Maj",      "Czerwiec",
                                        "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};
    for (int m = 1; m <= 12; ++m)
        addItem(nazwy[m - 1], Wartosc(m));
    ustawDana(Wartosc(1));
}

} // namespace jx
