#include "PoleZaznaczenia.h"

#include "DpiScale.h"

#include <QCheckBox>

namespace jx {

PoleZaznaczenia::PoleZaznaczenia(QWidget* rodzic, Pozycja pozycja, const std::string& etykieta, Rozmiar rozmiar)
    : PoleEdycyjne(rodzic, pozycja, {rozmiar.szerokosc, rozmiar.wysokosc > 0 ? rozmiar.wysokosc : 20}),
      pole_(new QCheckBox(QString::fromStdString(etykieta)))
{
    osadz(pole_);
    if (rozmiar.szerokosc <= 0) {
        resize(pole_->sizeHint().width(), height());
        Uklad::przesun(this, pozycja);
    }
    // clicked comes from the user only, never from setChecked.
    connect(pole_, &QCheckBox::clicked, this, [this] { zmianaUzytkownika(); });
}

Wartosc PoleZaznaczenia::pobierzDana() const
{
    return Wartosc(pole_->isChecked());
}

void PoleZaznaczenia::ustawDana(const Wartosc& wartosc)
{
    Ustawianie u(*this);
    pole_->setChecked(wartosc.jakoLogiczna());
}

bool PoleZaznaczenia::lSelected() const
{
    return pole_->isChecked();
}

void PoleZaznaczenia::akcjaZmiany()
{
    if (selected) selected(pole_->isChecked());
}

} // namespace jx
