// The value and the unit price after discount of the current document line, and of a
// correction line before and after the correction.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

namespace jx::podstawy {

namespace {

Dziesietna cenaPozycji(bool rabat)
{
    const Dziesietna r = rabat ? magazyn::dziesietna("RABAT") : Dziesietna();
    return magazyn::poRabacie(magazyn::dziesietna("CENA"), r, miejscaCenMagazynu());
}

} // namespace

double FunkcjeMagazynu::wartoscPrzedKorekta(bool rabat)
{
    return magazyn::wartosciKorekty(rabat).przed.liczba();
}

double FunkcjeMagazynu::wartoscPoKorekcie(bool rabat)
{
    return magazyn::wartosciKorekty(rabat).po.liczba();
}

double FunkcjeMagazynu::cenaJednostkowaPrzedKorekta(bool rabat)
{
    return magazyn::wartosciKorekty(rabat).cenaPrzed.liczba();
}

double FunkcjeMagazynu::cenaJednostkowaPoKorekcie(bool rabat)
{
    return magazyn::wartosciKorekty(rabat).cenaPo.liczba();
}

double FunkcjeMagazynu::wartosc(const std::optional<std::string>& symbol, bool rabat)
{
    const std::string s = symbol ? *symbol : magazyn::tekst("SYMBOL");
    if (!wZbiorze(s, SymboleMagazynu::kKorekty))
        return magazyn::iloczyn(magazyn::dziesietna("ILOSC"), cenaPozycji(rabat), 2).liczba();
    // What the correction changes: the value after it less the value before, as the
    // document's totals count it.
    const magazyn::WartosciKorekty w = magazyn::wartosciKorekty(rabat);
    return (w.po - w.przed).liczba();
}

double FunkcjeMagazynu::cenaJednostkowa(const std::optional<std::string>& symbol, bool rabat)
{
    if (!symbol) return 0;
    if (!wZbiorze(*symbol, SymboleMagazynu::kKorekty)) return cenaPozycji(rabat).liczba();
    const magazyn::WartosciKorekty w = magazyn::wartosciKorekty(rabat);
    return (w.cenaPo - w.cenaPrzed).liczba();
}

} // namespace jx::podstawy
