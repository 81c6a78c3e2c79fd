// The margin of a selling price in per cent and in money, its mark-up, the selling price of
// a margin, and the colour of a price whose margin is too low.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "vat/Waluta.h"

#include "ZmiennePubliczne.h"

namespace jx::podstawy {

namespace {

// The purchase price given, else the current row's CENA_ZAK.
Dziesietna zakup(std::optional<Dziesietna> z)
{
    return z ? *z : magazyn::dziesietna("CENA_ZAK");
}

} // namespace

int miejscaMarzy()
{
    const Wartosc w = ZmiennePubliczne::pobierz("MarzaIMPP");
    return w.jestLiczba() ? static_cast<int>(w.liczba()) : 2;
}

std::optional<Dziesietna> FunkcjeMagazynu::marza(Dziesietna sprzedaz, std::optional<Dziesietna> zakupu)
{
    if (sprzedaz.zero()) return std::nullopt;
    const Dziesietna z = zakup(zakupu);
    // ((s − z) / s) × 100, the exact quotient rounded once.
    return magazyn::zaokraglij(static_cast<__int128>((sprzedaz - z).milionowe()) * 100 * Dziesietna::kSkala,
                               sprzedaz.milionowe(), miejscaMarzy());
}

std::optional<Dziesietna> FunkcjeMagazynu::marzaPLN(Dziesietna sprzedaz, std::optional<Dziesietna> zakupu)
{
    if (sprzedaz.zero()) return std::nullopt;
    return magazyn::zaokraglij(sprzedaz - zakup(zakupu), miejscaCenMagazynu());
}

std::optional<double> FunkcjeMagazynu::narzut(Dziesietna sprzedaz, std::optional<Dziesietna> zakupu)
{
    const Dziesietna z = zakup(zakupu);
    if (z.zero()) return std::nullopt;
    // Not rounded: the screen shows it with its own decimals.
    return (sprzedaz - z).liczba() / z.liczba() * 100;
}

double FunkcjeMagazynu::marzaOdwrotna(Dziesietna marzaProcent, std::optional<Dziesietna> zakupu)
{
    const Dziesietna z = zakup(zakupu);
    if (marzaProcent == Dziesietna(100)) return z.liczba();
    return z.liczba() / (1 - marzaProcent.liczba() / 100);
}

std::optional<KolorTla> FunkcjeMagazynu::kolorCeny(Dziesietna sprzedaz, std::optional<Dziesietna> zakupu,
                                                   const std::optional<std::string>& waluta, Dziesietna kurs)
{
    if (!magazyn::czlonFirmy("NIE_MIN_M", "oUstawieniaFirmy").pusta()) return std::nullopt;
    const Wartosc minimum = magazyn::czlonFirmy("MIN_MARZA", "oUstawieniaFirmy");
    if (!minimum.jestLiczba()) return std::nullopt;
    // A foreign price is compared in the domestic currency; the purchase price is domestic.
    if (!Waluta::krajowa(waluta) && !kurs.zero()) sprzedaz = magazyn::iloczyn(sprzedaz, kurs, Dziesietna::kMiejsca);
    const std::optional<Dziesietna> m = marza(sprzedaz, zakupu);
    if (!m) return std::nullopt;
    if (*m <= Dziesietna()) {
        const bool ciemny = magazyn::czlonFirmy("darkMode", "Opcje").jakoLogiczna();
        return ciemny ? KolorTla{142, 38, 29} : KolorTla{217, 83, 79};
    }
    if (*m < Dziesietna::zLiczby(minimum.liczba())) return KolorTla{240, 173, 78};
    return std::nullopt;
}

} // namespace jx::podstawy
