#include "RamkaGrupujaca.h"

#include "PoleEdycyjne.h"

namespace jx {

RamkaGrupujaca::RamkaGrupujaca(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, const std::string& tytul)
    : QGroupBox(QString::fromStdString(tytul), obszarKontrolek(rodzic))
{
    Uklad::umiesc(this, pozycja, rozmiar);
}

} // namespace jx
