#include "PoleZwijane.h"

#include "DpiScale.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace jx {

namespace {

constexpr int WYSOKOSC_POLA = 20;

// The closed box: the top WYSOKOSC_POLA pixels of the rectangle the caller gave.
Pozycja pozycjaPola(Pozycja p, Rozmiar r)
{
    if (r.wysokosc <= WYSOKOSC_POLA) return p;
    return {p.x, p.y + r.wysokosc - WYSOKOSC_POLA};
}

} // namespace

PoleZwijane::PoleZwijane(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleEdycyjne(rodzic, pozycjaPola(pozycja, rozmiar), {rozmiar.szerokosc, WYSOKOSC_POLA}), lista_(new QComboBox)
{
    osadz(lista_);
    lista_->setMaxVisibleItems(10);
    // activated comes from the user's choice only, never from setCurrentIndex.
    connect(lista_, &QComboBox::activated, this, [this] { zmianaUzytkownika(); });
}

void PoleZwijane::addItem(const std::string& tekst, std::optional<Wartosc> kod)
{
    Ustawianie u(*this);
    lista_->addItem(QString::fromStdString(tekst));
    kody_.push_back(std::move(kod));
    if (lista_->currentIndex() < 0) lista_->setCurrentIndex(0);
    // The opened list shows whole items even where the closed box is narrower.
    const int szerokosc = lista_->view()->sizeHintForColumn(0) + DpiScale::Scale(24);
    if (szerokosc > lista_->view()->minimumWidth()) lista_->view()->setMinimumWidth(szerokosc);
}

Wartosc PoleZwijane::pobierzDana() const
{
    const int i = lista_->currentIndex();
    if (i < 0) return {};
    if (kody_[i]) return *kody_[i];
    return Wartosc(i + 1);
}

void PoleZwijane::ustawDana(const Wartosc& wartosc)
{
    Ustawianie u(*this);
    for (std::size_t i = 0; i < kody_.size(); ++i)
        if (kody_[i] && kody_[i]->typ() == wartosc.typ() && rowne(*kody_[i], wartosc, true)) {
            lista_->setCurrentIndex(static_cast<int>(i));
            return;
        }
    if (wartosc.jestLiczba()) {
        const int n = static_cast<int>(wartosc.liczba());
        if (n >= 1 && n <= lista_->count()) lista_->setCurrentIndex(n - 1);
    }
}

bool PoleZwijane::brakWartosci() const
{
    return lista_->currentIndex() < 0;
}

std::string PoleZwijane::pobierzZawartosc() const
{
    return lista_->currentText().toStdString();
}

void PoleZwijane::ustawZawartosc(const std::string& tekst)
{
    Ustawianie u(*this);
    const int i = lista_->findText(QString::fromStdString(tekst));
    if (i >= 0) lista_->setCurrentIndex(i);
}

int PoleZwijane::currentPos() const
{
    return lista_->currentIndex() + 1;
}

int PoleZwijane::iloscPozycji() const
{
    return lista_->count();
}

void PoleZwijane::ustawMinimalnaSzerokoscListy(int szerokosc)
{
    lista_->view()->setMinimumWidth(DpiScale::Scale(szerokosc));
}

void PoleZwijane::akcjaZmiany()
{
    if (itemSelected) itemSelected();
}

} // namespace jx
