/*
 * Turns a vehicle kind number into its Polish label, taking the number from the caller or, when it
 * is left out, from the RODZAJ column of the current row.
 */
#include "parties/Pojazd.h"

#include "BladWykonania.h"
#include "DostepDoPol.h"
#include "RejestrKlas.h"

namespace jx::podstawy {

namespace {

double rodzajBiezacegoRekordu()
{
    DostepDoPol* dostep = dostepDoPol();
    const int obszar = dostep ? dostep->biezacyObszar() : 0;
    // Area 0 stands for no field access or no selected area, and testing it first keeps a null
    // dostep from being used.
    const int pozycja = obszar == 0 ? -1 : dostep->pozycjaPola(obszar, "RODZAJ");
    if (pozycja < 0) throw BladWykonania("Bieżący zbiór nie ma pola RODZAJ");
    return dostep->wartoscPola(obszar, pozycja).jakoLiczba();
}

} // namespace

std::string Pojazd::rodzaj(std::optional<double> numer)
{
    const double n = numer ? *numer : rodzajBiezacegoRekordu();
    // The match is exact, so 0, 5 or 1.5 all give "Inny".
    if (n == 1) return "Do 900 cm3";
    if (n == 2) return "Powyżej 900 cm3";
    if (n == 3) return "Motocykl";
    if (n == 4) return "Motorower";
    return "Inny";
}

void Pojazd::zarejestrujKlase()
{
    auto& rejestr = RejestrKlas::instancja();
    rejestr.zarejestruj("Pojazd");
    // NIL is a left-out kind; a value of another type is no kind and gets "Inny".
    rejestr.metodaKlasy("Pojazd", "rodzaj", [](Argumenty a) {
        const Wartosc& w = argument(a, 0);
        if (w.jestNil()) return Wartosc(rodzaj());
        return Wartosc(rodzaj(w.liczbaLubZero()));
    });
}

} // namespace jx::podstawy
