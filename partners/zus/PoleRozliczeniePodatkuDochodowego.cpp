#include "PoleRozliczeniePodatkuDochodowego.h"

#include "Firma.h"
#include "ProstaPrzegladarka.h"
#include "ZmiennePubliczne.h"

#include <QComboBox>

namespace jx {

namespace {

bool firmaPowrocilaNaPKPiR()
{
    const auto f = firma();
    return f && f->powrotNaPKPiR();
}

} // namespace

PoleRozliczeniePodatkuDochodowego::PoleRozliczeniePodatkuDochodowego(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleWyboruSkladek(rodzic, pozycja, rozmiar)
{
}

PoleRozliczeniePodatkuDochodowego& PoleRozliczeniePodatkuDochodowego::create(const Wartosc& podpowiedz)
{
    PoleEdycyjne::create(podpowiedz);
    if (firmaPowrocilaNaPKPiR()) {
        addItem(PIT5);
    } else if (ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero() <= 2021) {
        addItem(OBA);
        addItem(PIT5);
        addItem(PIT5L);
    } else {
        addItem(PIT5);
        addItem(PIT5L);
    }
    return *this;
}

Wartosc PoleRozliczeniePodatkuDochodowego::pobierzDana() const
{
    const std::string tekst = pobierzZawartosc();
    if (uszkodzona_ && tekst == tekstUszkodzonej_) return *uszkodzona_;
    if (tekst == OBA) return Wartosc(0);
    if (tekst == PIT5) return Wartosc(1);
    if (tekst == PIT5L) return Wartosc(2);
    return Wartosc(0);
}

void PoleRozliczeniePodatkuDochodowego::ustawDana(const Wartosc& wartosc)
{
    if (wartosc.jestUszkodzona()) {
        // The stored bytes on an item of their own, as the browsers show them: no form is read
        // from them, and the value goes back as stored until the user chooses a form.
        const std::string tekst = "uszkodzona wartość „" + tekstKomorki(wartosc).toStdString() + "”";
        if (lista()->findText(QString::fromStdString(tekst), Qt::MatchExactly) < 0) addItem(tekst);
        uszkodzona_ = wartosc;
        tekstUszkodzonej_ = tekst;
        ustawZawartosc(tekst);
        return;
    }
    if (!wartosc.jestLiczba()) return;
    const double n = wartosc.liczba();
    if (n == 1) {
        ustawZawartosc(PIT5);
    } else if (n == 2) {
        ustawZawartosc(PIT5L);
    } else if (n == 0) {
        ustawZawartosc(OBA);
        if (pobierzZawartosc() != OBA) ustawZawartosc(PIT5);
    }
}

} // namespace jx
