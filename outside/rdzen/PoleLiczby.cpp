#include "PoleLiczby.h"

#include "OcenaLiczby.h"
#include "PoleZlotowki.h"
#include "ProstaPrzegladarka.h"
#include "Tekst.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace jx {

PoleLiczby::PoleLiczby(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleEdycyjne(rodzic, pozycja, rozmiar), linia_(new QLineEdit)
{
    linia_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    linia_->setMaxLength(PoleZlotowki::NAJDLUZSZY_TEKST);
    osadz(linia_);
    connect(linia_, &QLineEdit::textEdited, this, [this] {
        uszkodzona_.reset();
        zmianaUzytkownika();
    });
    Ustaw(10, 0, true);
}

std::string PoleLiczby::formatuj(double wartosc, int miejsca)
{
    return ALLTRIM(STR(ZAOKRAGLIJ(wartosc, miejsca), 30, std::max(miejsca, 0)));
}

std::optional<double> PoleLiczby::odczytaj(const std::string& tekst)
{
    // Typed numbers read as amounts do: blanks ignored, a comma as the decimal point.
    return PoleZlotowki::odczytaj(tekst);
}

Wartosc PoleLiczby::pobierzDana() const
{
    if (uszkodzona_) return *uszkodzona_;
    const OcenaLiczby o = ocenLiczbe(linia_->text(), cyfry_, miejsca_, ujemne_);
    return Wartosc(o.wartosc ? ZAOKRAGLIJ(*o.wartosc, miejsca_) : 0.0);
}

std::string PoleLiczby::bladWartosci(const std::string& nazwaPola) const
{
    if (uszkodzona_) return {};
    const OcenaLiczby o = ocenLiczbe(linia_->text(), cyfry_, miejsca_, ujemne_);
    return o.powod.empty() ? std::string() : "Pole „" + nazwaPola + "” " + o.powod + ".";
}

void PoleLiczby::ustawDana(const Wartosc& wartosc)
{
    Ustawianie u(*this);
    // A damaged stored number shows its bytes, as the browsers do; the window computes nothing
    // from it, and the field gives it back unchanged until the user types.
    if (wartosc.jestUszkodzona()) {
        uszkodzona_ = wartosc;
        linia_->setText(tekstKomorki(wartosc));
        return;
    }
    uszkodzona_.reset();
    linia_->setText(QString::fromStdString(formatuj(wartosc.liczbaMimoUszkodzenia(), miejsca_)));
}

bool PoleLiczby::brakWartosci() const
{
    // A damaged stored number is a value, though none to compute with.
    if (uszkodzona_) return false;
    return pobierzDana().liczbaLubZero() == 0.0;
}

void PoleLiczby::Ustaw(int cyfry, int miejsca, bool ujemne)
{
    cyfry_ = std::max(cyfry, 1);
    miejsca_ = std::max(miejsca, 0);
    // Every character typed stays in the text; a number beyond the field's digits or sign is
    // refused with the reason when the window takes it.
    ujemne_ = ujemne;
}

} // namespace jx
