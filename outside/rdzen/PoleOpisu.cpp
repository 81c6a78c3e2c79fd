#include "PoleOpisu.h"

#include "Tekst.h"

#include <QPlainTextEdit>

namespace jx {

PoleOpisu::PoleOpisu(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, bool tylkoDoOdczytu, bool zawijanie,
                     bool przewijanie)
    : PoleEdycyjne(rodzic, pozycja, rozmiar), tekst_(new QPlainTextEdit)
{
    tekst_->setReadOnly(tylkoDoOdczytu);
    tekst_->setLineWrapMode(zawijanie ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    tekst_->setVerticalScrollBarPolicy(przewijanie ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    tekst_->setTabChangesFocus(true);
    osadz(tekst_);
    // The document changes on the user's typing; code sets it inside Ustawianie.
    connect(tekst_, &QPlainTextEdit::textChanged, this, [this] { zmianaUzytkownika(); });
}

Wartosc PoleOpisu::pobierzDana() const
{
    // Memo texts keep the line ends of the platform's files.
    return Wartosc(tekst_->toPlainText().replace("\n", "\r\n").toStdString());
}

void PoleOpisu::ustawDana(const Wartosc& wartosc)
{
    Ustawianie u(*this);
    QString t = QString::fromStdString(wartosc.jestNil() ? std::string() : RTRIM(wartosc.jakoTekst()));
    tekst_->setPlainText(t.replace("\r\n", "\n"));
}

bool PoleOpisu::brakWartosci() const
{
    return tekst_->toPlainText().trimmed().isEmpty();
}

} // namespace jx
