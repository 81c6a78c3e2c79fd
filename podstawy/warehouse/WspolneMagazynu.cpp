/*
 * Reads fields of the current row for the warehouse calculations and rounds their results on whole
 * numbers. The typed readers all go through kolumna and turn a missing column into 0, empty text
 * or false. Products, discounts and plain rounding all end in the one quotient form of zaokraglij.
 * wartosciKorekty joins both halves, so the correction line must be the current row when it is
 * called.
 */
#include "warehouse/WspolneMagazynu.h"

#include "warehouse/FunkcjeMagazynu.h"

#include "vat/Kursy.h"
#include "parties/WierszBiezacy.h"

#include "BladWykonania.h"
#include "DostepDoPol.h"
#include "ZmiennePubliczne.h"

namespace jx::podstawy {

namespace magazyn {

std::optional<Wartosc> kolumna(std::string_view nazwa)
{
    return wiersz::kolumnaWiersza(nazwa);
}

double liczba(std::string_view nazwa)
{
    const auto w = kolumna(nazwa);
    return w ? w->jakoLiczba() : 0;
}

Dziesietna dziesietna(std::string_view nazwa)
{
    return Dziesietna::zLiczby(liczba(nazwa));
}

std::string tekst(std::string_view nazwa)
{
    const auto w = kolumna(nazwa);
    return w ? w->jakoTekst() : std::string();
}

bool logiczna(std::string_view nazwa)
{
    const auto w = kolumna(nazwa);
    return w && w->jakoLogiczna();
}

Wartosc czlonFirmy(std::string_view czlon, std::string_view obiekt)
{
    const Wartosc o = ZmiennePubliczne::pobierz(obiekt);
    if (!o.jestObiektem() || !o.obiekt()) return {};
    try {
        return o.obiekt()->wyslij(czlon, {});
    } catch (const BladWykonania&) {
        return {};
    }
}

Dziesietna zaokraglij(__int128 licznik, __int128 mianownik, int miejsca)
{
    // A zero denominator gives the default decimal instead of an error.
    if (mianownik == 0) return {};
    // The exact quotient in whole units rounded half away from zero (the rule of ZAOKRAGLIJ)
    // on whole numbers: a double holds 15 digits, fewer than an amount near the range's end.
    return Dziesietna::zUlamka(licznik, mianownik * Dziesietna::kSkala, miejsca);
}

Dziesietna zaokraglij(Dziesietna x, int miejsca)
{
    return zaokraglij(x.milionowe(), 1, miejsca);
}

Dziesietna iloczyn(Dziesietna a, Dziesietna b, int miejsca)
{
    // Millionths times millionths must be divided by the scale once: 1.5 × 2 is 1500000 × 2000000
    // / 1000000 = 3000000 millionths. The cast comes first so that the product is formed in 128
    // bits.
    return zaokraglij(static_cast<__int128>(a.milionowe()) * b.milionowe(), Dziesietna::kSkala, miejsca);
}

Dziesietna razyProcent(Dziesietna cena, Dziesietna procentCzynnika, int miejsca)
{
    return zaokraglij(static_cast<__int128>(cena.milionowe()) * procentCzynnika.milionowe(), 100 * Dziesietna::kSkala,
                      miejsca);
}

Dziesietna poRabacie(Dziesietna cena, Dziesietna procent, int miejsca)
{
    return razyProcent(cena, Dziesietna(100) - procent, miejsca);
}

WartosciKorekty wartosciKorekty(bool zRabatem)
{
    const int p = miejscaCenMagazynu();
    const Dziesietna rabatRz = zRabatem ? dziesietna("RABAT_RZ") : Dziesietna();
    const Dziesietna rabat = zRabatem ? dziesietna("RABAT") : Dziesietna();
    const Dziesietna iloscRz = dziesietna("ILOSC_RZ");
    WartosciKorekty w;
    w.cenaPrzed = poRabacie(dziesietna("CENA_RZ"), rabatRz, p);
    w.cenaPo = poRabacie(dziesietna("CENA"), rabatRz + rabat, p);
    // The values are built from prices already rounded: with 2 price places 9.99 less 15% is 8.49,
    // and 10 pieces give 84.90, not 84.92.
    w.przed = iloczyn(iloscRz, w.cenaPrzed, 2);
    w.po = iloczyn(iloscRz + dziesietna("ILOSC"), w.cenaPo, 2);
    return w;
}

} // namespace magazyn

int miejscaCenMagazynu()
{
    return Kursy::miejscaCeny();
}

} // namespace jx::podstawy
