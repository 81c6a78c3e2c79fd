#include "warehouse/FunkcjeMagazynu.h"

#include "parties/Pole.h"

#include "RejestrKlas.h"

#include <cmath>
#include <limits>

namespace jx::podstawy {

bool FunkcjeMagazynu::wartosciDokumentuZapisaneWWalucieObcej(int typ)
{
    return typ == 21 || typ == 22 || typ == 23;
}

bool FunkcjeMagazynu::podatnikiemJestNabywca(int typ)
{
    return typ == 2 || typ == 9;
}

bool FunkcjeMagazynu::pozaTerytoriumKraju(int typ)
{
    return typ == 4 || typ == 6 || typ == 26;
}

int FunkcjeMagazynu::typTransakcji(const Wartosc& dokument)
{
    // Anything but a number: the TYP_FAKT column of the current row (0 without one).
    const Wartosc typ = dokument.jestLiczba() ? dokument : Wartosc(Pole::TYP_FAKT());
    // A code that is no whole number is none of the types tested.
    const double n = typ.jakoLiczba();
    if (!std::isfinite(n) || std::abs(n) > 1e6 || n != std::floor(n)) return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}

void FunkcjeMagazynu::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("FunkcjeMagazynu");
    auto test = [&r](const char* nazwa, bool (*f)(int)) {
        r.metodaKlasy("FunkcjeMagazynu", nazwa, [f](Argumenty a) { return Wartosc(f(typTransakcji(argument(a, 0)))); });
    };
    test("wartosciDokumentuZapisaneWWalucieObcej", wartosciDokumentuZapisaneWWalucieObcej);
    test("podatnikiemJestNabywca", podatnikiemJestNabywca);
    test("pozaTerytoriumKraju", pozaTerytoriumKraju);
}

} // namespace jx::podstawy
