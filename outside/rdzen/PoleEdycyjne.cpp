#include "PoleEdycyjne.h"

#include <QHBoxLayout>
#include <QLabel>

namespace jx {

QWidget* obszarKontrolek(QWidget* rodzic)
{
    if (auto* k = dynamic_cast<KontenerKontrolek*>(rodzic)) return k->obszarKontrolek();
    return rodzic;
}

PoleEdycyjne::PoleEdycyjne(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar) : QWidget(obszarKontrolek(rodzic))
{
    auto* uklad = new QHBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    Uklad::umiesc(this, pozycja, rozmiar);
}

PoleEdycyjne::~PoleEdycyjne() = default;

void PoleEdycyjne::osadz(QWidget* edytor)
{
    edytor_ = edytor;
    layout()->addWidget(edytor);
    setFocusProxy(edytor);
}

void PoleEdycyjne::create(const Wartosc& podpowiedz)
{
    pomoc_ = podpowiedz;
    if (podpowiedz.jestTekstem() && !podpowiedz.tekst().empty()) setToolTip(QString::fromStdString(podpowiedz.tekst()));
}

void PoleEdycyjne::setVisible(bool widoczne)
{
    QWidget::setVisible(widoczne);
    if (oNapis != nullptr) oNapis->setVisible(widoczne);
}

void PoleEdycyjne::zmianaUzytkownika()
{
    if (ustawianie_) return;
    akcjaZmiany();
    if (bZmiana) bZmiana();
}

} // namespace jx
