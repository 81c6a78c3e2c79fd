#pragma once
// A spin field for whole numbers within a range that ustaw sets; the value is a number.

#include "PoleEdycyjne.h"

class QSpinBox;

namespace jx {

class PoleObrotowe : public PoleEdycyjne {
public:
    PoleObrotowe(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);

    Wartosc pobierzDana() const override; // a number within the range
    // A value outside the range is brought to its nearer end.
    void ustawDana(const Wartosc& wartosc) override;
    bool brakWartosci() const override { return false; }
    // The range of the values offered, both ends included.
    void ustaw(int od, int doWartosci);
    int minimum() const;
    int maksimum() const;

    QSpinBox* licznik() const { return licznik_; }

private:
    QSpinBox* licznik_;
};

} // namespace jx
