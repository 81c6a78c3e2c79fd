#include "Napis.h"

#include "PoleEdycyjne.h"

namespace jx {

namespace {
constexpr int WYSOKOSC_WIERSZA = 20;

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
    // A one-line label is as high as a field, so the two texts of a row line up.
    if (rozmiar.wysokosc <= 0 && !text().contains('\n')) rozmiar.wysokosc = WYSOKOSC_WIERSZA;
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
