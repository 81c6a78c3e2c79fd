#include "Napis.h"

#include "PoleEdycyjne.h"

namespace jx {

namespace {
QString tekstNapisu(const std::string& t)
{
    QString q = QString::fromStdString(t);
    q.replace("\r\n", "\n");
    q.replace('\r', '\n');
    return q;
}
} // namespace

Napis::Napis(QWidget* rodzic, Pozycja pozycja, const std::string& tekst, Rozmiar rozmiar)
    : QLabel(tekstNapisu(tekst), obszarKontrolek(rodzic))
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Uklad::umiesc(this, pozycja, rozmiar);
}

void Napis::setCaption(const std::string& tekst)
{
    const Pozycja p = Uklad::pozycja(this);
    setText(tekstNapisu(tekst));
    resize(sizeHint());
    Uklad::przesun(this, p);
}

} // namespace jx
