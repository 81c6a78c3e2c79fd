#include "PoleZlotowki.h"

#include "OcenaLiczby.h"
#include "ProstaPrzegladarka.h"
#include "Tekst.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <optional>

namespace jx {

PoleZlotowki::PoleZlotowki(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, const std::string& przyrostek)
    : PoleEdycyjne(rodzic, pozycja, rozmiar), linia_(new QLineEdit)
{
    linia_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    linia_->setMaxLength(NAJDLUZSZY_TEKST);
    osadz(linia_);
    if (!przyrostek.empty()) {
        auto* napis = new QLabel(" " + QString::fromStdString(przyrostek), this);
        layout()->addWidget(napis);
    }
    connect(linia_, &QLineEdit::textEdited, this, [this] {
        uszkodzona_.reset();
        zmianaUzytkownika();
    });
    // Leaving the field shows the amount in the field's own form; a text that is no amount
    // stays as typed, for the save to refuse with the reason. The bytes of a damaged stored
    // number stay as they are.
    connect(linia_, &QLineEdit::editingFinished, this, [this] {
        if (uszkodzona_) return;
        if (const OcenaLiczby o = ocena(); o.wartosc && o.powod.empty()) {
            Ustawianie u(*this);
            pokaz(*o.wartosc);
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
    constexpr int dowolnie = 400; // any number a double holds
    const OcenaLiczby o = ocenLiczbe(QString::fromStdString(tekst), dowolnie, dowolnie, true);
    return o.powod.empty() ? o.wartosc : std::nullopt;
}

OcenaLiczby PoleZlotowki::ocena() const
{
    // A double holds 15 significant digits exactly: no more are taken than it can give back.
    const int cyfry = cyfry_ > 0 ? cyfry_ : std::max(15 - miejsca_, 1);
    return ocenLiczbe(linia_->text(), cyfry, miejsca_, ujemne_);
}

Wartosc PoleZlotowki::pobierzDana() const
{
    if (uszkodzona_) return *uszkodzona_;
    const OcenaLiczby o = ocena();
    return Wartosc(o.wartosc ? ZAOKRAGLIJ(*o.wartosc, miejsca_) : 0.0);
}

void PoleZlotowki::pokaz(double wartosc)
{
    linia_->setText(QString::fromStdString(formatuj(wartosc, miejsca_)));
}

void PoleZlotowki::ustawDana(const Wartosc& wartosc)
{
    Ustawianie u(*this);
    // A damaged stored number shows its bytes, as the browsers do, and no amount: the window
    // computes nothing from it, and the field gives it back unchanged until the user types.
    if (wartosc.jestUszkodzona()) {
        uszkodzona_ = wartosc;
        linia_->setText(tekstKomorki(wartosc));
        return;
    }
    uszkodzona_.reset();
    pokaz(wartosc.liczbaMimoUszkodzenia());
}

bool PoleZlotowki::brakWartosci() const
{
    // A damaged stored number is a value, though none to compute with.
    if (uszkodzona_) return false;
    return pobierzDana().liczbaLubZero() == 0.0;
}

void PoleZlotowki::ustaw(double wartosc, int miejsca, bool ujemne)
{
    miejsca_ = miejsca;
    ujemne_ = ujemne;
    // Every character typed stays in the text, the sign too where no negative amount is
    // allowed: dropped, it would turn the typed -5 into 5 without a word; poprawna() refuses it.
    ustawDana(Wartosc(wartosc));
}

std::string PoleZlotowki::blad(const std::string& nazwaPola) const
{
    if (uszkodzona_) return {};
    const OcenaLiczby o = ocena();
    return o.powod.empty() ? std::string() : "Pole „" + nazwaPola + "” " + o.powod + ".";
}

bool PoleZlotowki::poprawna() const
{
    return uszkodzona_.has_value() || ocena().powod.empty();
}

} // namespace jx
