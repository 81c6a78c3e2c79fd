/*
 * A drop-down whose items mirror a list of rows: the constructor loads the rows, create adds one
 * item for each in the same order, and wybrany turns the base class's 1-based position back into a
 * row for the getters. Setting and reading both go through wartoscWiersza, so they agree on which
 * of a row's two numbers is meant. The list must keep its order once the items are added.
 */
#include "accounting/PoleNumeruEwidencji.h"

#include "Tekst.h"

namespace jx::podstawy {

namespace {
constexpr int miejsceNaListe = 180;
}

// Runs as an argument of the delegated constructor, because the base class needs the enlarged
// frame before any body here starts.
PoleNumeruEwidencji::Ramka PoleNumeruEwidencji::rozszerz(Pozycja& pozycja, Rozmiar& rozmiar)
{
    pozycja.y -= miejsceNaListe;
    rozmiar.wysokosc += miejsceNaListe;
    return {pozycja, rozmiar};
}

PoleNumeruEwidencji::PoleNumeruEwidencji(QWidget* rodzic, Pozycja& pozycja, Rozmiar& rozmiar, bool pokazywana)
    : PoleNumeruEwidencji(rodzic, rozszerz(pozycja, rozmiar), pokazywana)
{
}

PoleNumeruEwidencji::PoleNumeruEwidencji(QWidget* rodzic, Ramka ramka, bool pokazywana)
    : PoleZwijane(rodzic, ramka.pozycja, ramka.rozmiar), aEwidencje(Ewidencje::OdczytajEwidencje(true, pokazywana)),
      lPokazywanieEwidencji(pokazywana)
{
}

void PoleNumeruEwidencji::create(const Wartosc& podpowiedz)
{
    PoleZwijane::create(podpowiedz);
    for (const auto& w : aEwidencje)
        if (Ewidencje::CzyEwidencja(Wartosc(w.numer)))
            addItem(STRTRIM(Wartosc(w.numer)) + " - " + ALLTRIM(w.opis));
        else
            addItem(w.opis);
}

Wartosc PoleNumeruEwidencji::wartoscWiersza(const Ewidencje::Wiersz& w) const
{
    return lPokazywanieEwidencji ? w.pokazNumer : Wartosc(w.numer);
}

void PoleNumeruEwidencji::ustawDana(const Wartosc& wartosc)
{
    for (std::size_t i = 0; i < aEwidencje.size(); ++i) {
        const Wartosc w = wartoscWiersza(aEwidencje[i]);
        // A NIL row matches only NIL; otherwise the value must be a number, so NIL never selects
        // row 0.
        const bool rowne = w.jestNil() ? wartosc.jestNil() : wartosc.jestLiczba() && wartosc.liczba() == w.liczba();
        if (rowne) PoleZwijane::ustawDana(Wartosc(static_cast<int>(i + 1)));
    }
}

const Ewidencje::Wiersz* PoleNumeruEwidencji::wybrany() const
{
    const Wartosc pozycja = PoleZwijane::pobierzDana();
    if (!pozycja.jestLiczba()) return nullptr;
    const double n = pozycja.liczba();
    // With 3 rows, positions 0 and 4 give nullptr and position 3 gives index 2. The pointer leads
    // into aEwidencje.
    if (n < 1 || n > static_cast<double>(aEwidencje.size())) return nullptr;
    return &aEwidencje[static_cast<std::size_t>(n) - 1];
}

Wartosc PoleNumeruEwidencji::pobierzDana() const
{
    const auto* w = wybrany();
    return w ? wartoscWiersza(*w) : Wartosc(0);
}

int PoleNumeruEwidencji::pobierzNumerEwidencji() const
{
    const auto* w = wybrany();
    return w ? w->numer : 0;
}

Wartosc PoleNumeruEwidencji::pobierzPokazNumerEwidencji() const
{
    const auto* w = wybrany();
    return w ? w->pokazNumer : Wartosc(0);
}

bool PoleNumeruEwidencji::domyslna() const
{
    const auto* w = wybrany();
    return w && w->domyslna;
}

std::string PoleNumeruEwidencji::opis() const
{
    const auto* w = wybrany();
    return w ? w->opis : "";
}

} // namespace jx::podstawy
