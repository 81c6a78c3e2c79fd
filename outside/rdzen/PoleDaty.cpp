#include "PoleDaty.h"

#include <QLineEdit>

namespace jx {

namespace {

QString maska()
{
    const QString sep = QString::fromStdString(separatorDaty()).left(1);
    return "99" + sep + "99" + sep + "9999;_";
}

QString cyfry(const QString& t)
{
    QString c;
    for (QChar z : t)
        if (z.isDigit()) c += z;
    return c;
}

// The mask takes a digit of any script (a pasted ٣ or ３): the date is read from the digits
// they stand for, not refused as one the calendar lacks.
QString cyfryLacinskie(QString t)
{
    for (QChar& z : t)
        if (z.isDigit() && z.digitValue() >= 0) z = QChar(u'0' + z.digitValue());
    return t;
}

} // namespace

PoleDaty::PoleDaty(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleEdycyjne(rodzic, pozycja, rozmiar), linia_(new QLineEdit)
{
    linia_->setInputMask(maska());
    osadz(linia_);
    // A half-typed date is no change yet: the action runs once the date is whole or cleared.
    connect(linia_, &QLineEdit::textEdited, this, [this] {
        if (poprawna()) zmianaUzytkownika();
    });
}

Wartosc PoleDaty::pobierzDana() const
{
    if (!poprawna() || cyfry(linia_->text()).isEmpty()) return Wartosc(Data());
    return Wartosc(CTOD(cyfryLacinskie(linia_->text()).toStdString()));
}

void PoleDaty::ustawDana(const Wartosc& wartosc)
{
    Ustawianie u(*this);
    Data d;
    if (wartosc.jestData())
        d = wartosc.data();
    else if (wartosc.jestTekstem())
        d = CTOD(wartosc.tekst());
    linia_->setText(d.pusta() ? QString() : QString::fromStdString(DTOC(d)));
}

bool PoleDaty::brakWartosci() const
{
    return pobierzDana().jakoData().pusta();
}

bool PoleDaty::poprawna() const
{
    const QString c = cyfry(linia_->text());
    if (c.isEmpty()) return true;
    return c.size() == 8 && !CTOD(cyfryLacinskie(linia_->text()).toStdString()).pusta();
}

std::string PoleDaty::bladWartosci(const std::string& nazwaPola) const
{
    if (poprawna()) return {};
    const std::string pole = "Pole „" + nazwaPola + "” ";
    const qsizetype wpisane = cyfry(linia_->text()).size() - (rokStaly_ ? 4 : 0);
    if (wpisane == 0) return {}; // no date: whether one is needed is the window's to say
    if (wpisane != (rokStaly_ ? 4 : 8)) return pole + "zawiera niepełną datę: wpisz dzień, miesiąc i rok.";
    return pole + "zawiera datę " + cyfryLacinskie(linia_->text()).toStdString() + ", której nie ma w kalendarzu.";
}

void PoleDaty::UstawPustaDana()
{
    ustawDana(Wartosc(Data()));
}

void PoleDaty::zablokujRok(int rok)
{
    const Data data = pobierzDana().jakoData();
    const QString sep = QString::fromStdString(separatorDaty()).left(1);
    QString literal;
    // A digit of the mask stands for itself only when escaped.
    for (QChar z : QString::number(rok)) {
        literal += QLatin1Char('\\');
        literal += z;
    }
    linia_->setInputMask("99" + sep + "99" + sep + literal + ";_");
    rokStaly_ = true;
    if (!data.pusta()) ustawDana(Wartosc(data));
}

void PoleDaty::akcjaZmiany()
{
    if (dataZmieniona) dataZmieniona();
}

} // namespace jx
