#include "PrzyciskZIkona.h"

#include "Bitmapa.h"
#include "DpiScale.h"
#include "Plan.h"
#include "PoleEdycyjne.h"
#include "SkrotyKlawiszowe.h"

#include <QShortcut>

namespace jx {

PrzyciskZIkona::PrzyciskZIkona(QWidget* rodzic, std::optional<Pozycja> pozycja, Rozmiar rozmiar,
                               const std::string& etykieta, int ikona)
    : QPushButton(QString::fromStdString(etykieta), obszarKontrolek(rodzic))
{
    const QIcon obraz = Bitmapa::ikona(ikona);
    if (!obraz.isNull()) {
        setIcon(obraz);
        setIconSize(QSize(DpiScale::Scale(16), DpiScale::Scale(16)));
    }
    if (pozycja)
        Uklad::umiesc(this, *pozycja, rozmiar);
    else
        resize(DpiScale::Scale(rozmiar.szerokosc > 0 ? rozmiar.szerokosc : 100),
               DpiScale::Scale(rozmiar.wysokosc > 0 ? rozmiar.wysokosc : 25));
    // A click, the keyboard and the button's shortcut all end here, so each asks the right.
    connect(this, &QPushButton::clicked, this, [this] {
        if (activate && zezwolNaPrzycisk(*this)) activate(*this);
    });
}

void PrzyciskZIkona::setCaption(const std::string& etykieta)
{
    setText(QString::fromStdString(etykieta));
}

void PrzyciskZIkona::ustawSkrotKlawiszowy(int kod)
{
    const QKeySequence klawisz = sekwencjaKlawisza(kod);
    if (klawisz.isEmpty()) return;
    kod_ = kod;
    auto* skrot = new QShortcut(klawisz, this);
    skrot->setContext(Qt::WindowShortcut);
    connect(skrot, &QShortcut::activated, this, &PrzyciskZIkona::nacisnij);
    setToolTip(klawisz.toString(QKeySequence::NativeText));
}

void PrzyciskZIkona::nacisnij()
{
    if (isEnabled()) click();
}

PrzyciskGraficzny::PrzyciskGraficzny(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, int ikona,
                                     const std::string& podpowiedz)
    : QToolButton(obszarKontrolek(rodzic))
{
    setIcon(Bitmapa::ikona(ikona));
    setToolTip(QString::fromStdString(podpowiedz));
    // A picture is all it shows: a screen reader names it by what the hint says.
    setAccessibleName(QString::fromStdString(podpowiedz));
    // Without its image (an icon set not installed) the button still shows it can be pressed.
    if (icon().isNull()) setText(QStringLiteral("…"));
    setAutoRaise(!icon().isNull());
    Uklad::umiesc(this, pozycja, rozmiar);
    connect(this, &QToolButton::clicked, this, [this] {
        if (activate) activate(*this);
    });
}

} // namespace jx
