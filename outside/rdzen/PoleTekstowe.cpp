#include "PoleTekstowe.h"

#include "Tekst.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace jx {

PoleTekstowe::PoleTekstowe(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, int maksymalnaDlugosc)
    : PoleEdycyjne(rodzic, pozycja, rozmiar), linia_(new QLineEdit)
{
    linia_->setMaxLength(maksymalnaDlugosc > 0 ? maksymalnaDlugosc : NAJDLUZSZY_TEKST);
    osadz(linia_);
    // textEdited comes from the user's typing only, never from setText.
    connect(linia_, &QLineEdit::textEdited, this, [this] { zmianaUzytkownika(); });
}

Wartosc PoleTekstowe::pobierzDana() const
{
    return Wartosc(linia_->text().toStdString());
}

void PoleTekstowe::ustawDana(const Wartosc& wartosc)
{
    Ustawianie u(*this);
    linia_->setText(QString::fromStdString(RTRIM(wartosc.jestNil() ? std::string() : wartosc.jakoTekst())));
    linia_->setCursorPosition(0);
}

bool PoleTekstowe::brakWartosci() const
{
    return linia_->text().trimmed().isEmpty();
}

void PoleTekstowe::WstawDana(const std::string& tekst)
{
    linia_->insert(QString::fromStdString(tekst));
    zmianaUzytkownika();
}

void PoleTekstowe::unReadable(bool ukryj)
{
    linia_->setEchoMode(ukryj ? QLineEdit::Password : QLineEdit::Normal);
}

int PoleTekstowe::bufferLength() const
{
    return linia_->maxLength();
}

PoleEmail::PoleEmail(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, int maksymalnaDlugosc)
    : PoleTekstowe(rodzic, pozycja, rozmiar, maksymalnaDlugosc)
{
    linia()->setValidator(new QRegularExpressionValidator(QRegularExpression("[^\\s]*"), linia()));
}

} // namespace jx
