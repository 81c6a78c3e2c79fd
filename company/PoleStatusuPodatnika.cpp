/*
 * A drop-down filled with the taxpayer statuses that RekordFirmy lists, starting on its "no
 * status" code.
 */
#include "PoleStatusuPodatnika.h"

#include "RekordFirmy.h"

namespace jx {

// An edit box at y 300, 25 high, becomes y 120, 205 high; the upper edge stays at 325.
Pozycja PoleStatusuPodatnika::pozycjaDlaBazy(Pozycja pozycja) { return {pozycja.x, pozycja.y - kWysokoscListy}; }

Rozmiar PoleStatusuPodatnika::rozmiarDlaBazy(Rozmiar rozmiar)
{
    return {rozmiar.szerokosc, rozmiar.wysokosc + kWysokoscListy};
}

PoleStatusuPodatnika::PoleStatusuPodatnika(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleZwijane(rodzic, pozycjaDlaBazy(pozycja), rozmiarDlaBazy(rozmiar))
{
}

PoleStatusuPodatnika& PoleStatusuPodatnika::create(const Wartosc& podpowiedz)
{
    PoleZwijane::create(podpowiedz);
    for (const auto& p : RekordFirmy::statusyPodatnika()) addItem(p.opis, Wartosc(p.kod));
    // Chosen after the items are added, so the code is already in the list.
    ustawDana(Wartosc(std::string(RekordFirmy::kBrakStatusuPodatnika)));
    return *this;
}

} // namespace jx
