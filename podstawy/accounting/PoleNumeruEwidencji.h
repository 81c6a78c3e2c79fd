#pragma once
// The drop-down field in which the user picks a sub-register: the current one for new
// entries, or (the shown mode) the one whose records are shown, where "<Wszystkie
// ewidencje>" is offered as well. Item i is row i of the sub-register list, read once when
// the field is made.

#include "accounting/Ewidencje.h"

#include "PoleZwijane.h"

#include <vector>

namespace jx::podstawy {

class PoleNumeruEwidencji : public PoleZwijane {
public:
    // The frame is extended 180 below the row for the opened list: the caller's position
    // and size are changed in place ({100, 50}, {210, 20} become {100, -130}, {210, 200}).
    PoleNumeruEwidencji(QWidget* rodzic, Pozycja& pozycja, Rozmiar& rozmiar, bool pokazywana = false);

    // Adds the items: "<number> - <description>" for a sub-register, the text of a special row.
    void create(const Wartosc& podpowiedz = {});
    // Chooses the (last) row whose value in the field's mode equals the value; no such row
    // leaves the choice as it was.
    void ustawDana(const Wartosc& wartosc) override;
    // The chosen row's value in the field's mode; 0 when no row is chosen.
    Wartosc pobierzDana() const override;
    int pobierzNumerEwidencji() const;
    Wartosc pobierzPokazNumerEwidencji() const;
    bool domyslna() const;
    std::string opis() const;

private:
    struct Ramka {
        Pozycja pozycja;
        Rozmiar rozmiar;
    };
    static Ramka rozszerz(Pozycja& pozycja, Rozmiar& rozmiar);
    PoleNumeruEwidencji(QWidget* rodzic, Ramka ramka, bool pokazywana);
    const Ewidencje::Wiersz* wybrany() const;
    Wartosc wartoscWiersza(const Ewidencje::Wiersz& w) const;

    std::vector<Ewidencje::Wiersz> aEwidencje;
    bool lPokazywanieEwidencji = false;
};

} // namespace jx::podstawy
