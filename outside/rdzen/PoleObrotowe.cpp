#include "PoleObrotowe.h"

#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace jx {

PoleObrotowe::PoleObrotowe(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleEdycyjne(rodzic, pozycja, rozmiar), licznik_(new QSpinBox)
{
    licznik_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    osadz(licznik_);
    connect(licznik_, &QSpinBox::valueChanged, this, [this] { zmianaUzytkownika(); });
}

Wartosc PoleObrotowe::pobierzDana() const
{
    return Wartosc(licznik_->value());
}

void PoleObrotowe::ustawDana(const Wartosc& wartosc)
{
    Ustawianie u(*this);
    const double v = wartosc.liczbaLubZero();
    licznik_->setValue(std::isfinite(v) ? static_cast<int>(std::clamp(std::round(v), -1e9, 1e9)) : licznik_->minimum());
}

void PoleObrotowe::ustaw(int od, int doWartosci)
{
    Ustawianie u(*this);
    licznik_->setRange(od, doWartosci);
}

int PoleObrotowe::minimum() const
{
    return licznik_->minimum();
}

int PoleObrotowe::maksimum() const
{
    return licznik_->maximum();
}

} // namespace jx
