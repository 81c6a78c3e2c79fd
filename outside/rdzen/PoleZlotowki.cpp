#include "PoleZlotowki.h"

#include "Tekst.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <cmath>
#include <optional>

namespace jx {

PoleZlotowki::PoleZlotowki(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, const std::string& przyrostek)
    : PoleEdycyjne(rodzic, pozycja, rozmiar), linia_(new QLineEdit)
{
    linia_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    osadz(linia_);
    if (!przyrostek.empty()) {
        auto* napis = new QLabel(" " + QString::fromStdString(przyrostek), this);
        layout()->addWidget(napis);
    }
    connect(linia_, &QLineEdit::textEdited, this, [this] { zmianaUzytkownika(); });
    // Leaving the field shows the amount in the field's own form.
    connect(linia_, &QLineEdit::editingFinished, this, [this] {
        if (const auto w = odczytaj(linia_->text().toStdString())) {
            Ustawianie u(*this);
            pokaz(*w);
        }
    });
    pokaz(0.0);
}

std::string PoleZlotowki::formatuj(double wartosc, int miejsca)
{
    const double zaokraglona = ZAOKRAGLIJ(wartosc, miejsca);
    std::string t = STR(std::fabs(zaokraglona), 20, miejsca);
    t = ALLTRIM(t);
    const auto kropka = t.find('.');
    std::string calosc = kropka == std::string::npos ? t : t.substr(0, kropka);
    std::string ulamek = kropka == std::string::npos ? "" : t.substr(kropka + 1);
    std::string zGrupami;
    for (std::size_t i = 0; i < calosc.size(); ++i) {
        if (i > 0 && (calosc.size() - i) % 3 == 0) zGrupami += ' ';
        zGrupami += calosc[i];
    }
    std::string wynik = (zaokraglona < 0 ? "-" : "") + zGrupami;
    if (!ulamek.empty()) wynik += "," + ulamek;
    return wynik;
}

std::optional<double> PoleZlotowki::odczytaj(const std::string& tekst)
{
    std::string t;
    for (char c : tekst) {
        if (c == ' ' || c == '\t') continue;
        t += (c == ',') ? '.' : c;
    }
    if (t.empty()) return 0.0;
    std::size_t i = 0;
    if (t[0] == '-' || t[0] == '+') i = 1;
    bool cyfra = false;
    bool kropka = false;
    for (std::size_t j = i; j < t.size(); ++j) {
        if (t[j] >= '0' && t[j] <= '9')
            cyfra = true;
        else if (t[j] == '.' && !kropka)
            kropka = true;
        else
            return std::nullopt;
    }
    if (!cyfra) return std::nullopt;
    return std::stod(t);
}

Wartosc PoleZlotowki::pobierzDana() const
{
    const auto w = odczytaj(linia_->text().toStdString());
    return Wartosc(w ? ZAOKRAGLIJ(*w, miejsca_) : 0.0);
}

void PoleZlotowki::pokaz(double wartosc)
{
    linia_->setText(QString::fromStdString(formatuj(wartosc, miejsca_)));
}

void PoleZlotowki::ustawDana(const Wartosc& wartosc)
{
    Ustawianie u(*this);
    pokaz(wartosc.jakoLiczba());
}

bool PoleZlotowki::brakWartosci() const
{
    return pobierzDana().jakoLiczba() == 0.0;
}

void PoleZlotowki::ustaw(double wartosc, int miejsca, bool ujemne)
{
    miejsca_ = miejsca;
    ujemne_ = ujemne;
    // The sign is kept even where no negative amount is allowed: dropped, it would turn the
    // typed -5 into 5 without a word; poprawna() refuses it instead.
    const QString znaki = "[-+]?[0-9 ]*([.,][0-9]{0,%1})?";
    linia_->setValidator(new QRegularExpressionValidator(QRegularExpression(znaki.arg(std::max(miejsca, 0))), linia_));
    ustawDana(Wartosc(wartosc));
}

std::string PoleZlotowki::blad(const std::string& nazwaPola) const
{
    if (poprawna()) return {};
    if (!odczytaj(linia_->text().toStdString())) return "Pole „" + nazwaPola + "” musi zawierać liczbę.";
    return "Pole „" + nazwaPola + "” nie może zawierać liczby ujemnej.";
}

bool PoleZlotowki::poprawna() const
{
    const auto w = odczytaj(linia_->text().toStdString());
    return w && (ujemne_ || ZAOKRAGLIJ(*w, miejsca_) >= 0);
}

} // namespace jx
