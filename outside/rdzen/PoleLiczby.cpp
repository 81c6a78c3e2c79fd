#include "PoleLiczby.h"

#include "PoleZlotowki.h"
#include "Tekst.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cmath>

namespace jx {

PoleLiczby::PoleLiczby(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleEdycyjne(rodzic, pozycja, rozmiar), linia_(new QLineEdit)
{
    linia_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    osadz(linia_);
    connect(linia_, &QLineEdit::textEdited, this, [this] { zmianaUzytkownika(); });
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
    const auto w = odczytaj(linia_->text().toStdString());
    return Wartosc(w ? ZAOKRAGLIJ(*w, miejsca_) : 0.0);
}

void PoleLiczby::ustawDana(const Wartosc& wartosc)
{
    Ustawianie u(*this);
    linia_->setText(QString::fromStdString(formatuj(wartosc.jakoLiczba(), miejsca_)));
}

bool PoleLiczby::brakWartosci() const
{
    return pobierzDana().jakoLiczba() == 0.0;
}

void PoleLiczby::Ustaw(int cyfry, int miejsca, bool ujemne)
{
    cyfry_ = std::max(cyfry, 1);
    miejsca_ = std::max(miejsca, 0);
    // The validator keeps what is typed within the field's digits.
    QString wzor = QString(ujemne ? "-?" : "") + QString("[0-9]{0,%1}").arg(cyfry_);
    if (miejsca_ > 0) wzor += QString("([.,][0-9]{0,%1})?").arg(miejsca_);
    linia_->setValidator(new QRegularExpressionValidator(QRegularExpression(wzor), linia_));
    linia_->setMaxLength(cyfry_ + (ujemne ? 1 : 0) + (miejsca_ > 0 ? miejsca_ + 1 : 0));
}

} // namespace jx
