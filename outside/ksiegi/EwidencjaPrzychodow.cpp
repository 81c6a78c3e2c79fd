#include "EwidencjaPrzychodow.h"

#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "SilnikTabeli.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <algorithm>

namespace jx {

namespace {

// The booking day of the selected row of a year; a row without a day counts from the
// first of its month.
Data dzienKsiegowania(const ObszarRoboczy& o, int rok)
{
    const int miesiac = static_cast<int>(liczbaDoSumy(o, "MIES_KS"));
    const int dzien = std::max(1, static_cast<int>(liczbaDoSumy(o, "DZIEN")));
    return Data(rok, miesiac, dzien);
}

// In whole grosze: a sum of doubles would depend on the order of the rows.
std::int64_t przychodRoku(int rok, const Data& od, const Data& doDnia)
{
    if (!XQL("FROM DZIENNIK WHERE ROK={1} AND KSIEGA<>0", rok)) return 0;
    struct Zamkniecie {
        ~Zamkniecie() { XQLCLOSE(); }
    } zamkniecie;
    std::int64_t suma = 0;
    while (XQLNEXT()) {
        const ObszarRoboczy& o = biezacyObszar();
        const Data dzien = dzienKsiegowania(o, rok);
        if (dzien.pusta() || dzien < od || doDnia < dzien) continue;
        for (int kod = 7; kod <= 16; ++kod)
            suma += groszeDoSumy(o, "K_" + std::to_string(kod));
    }
    return suma;
}

} // namespace

double EwidencjaPrzychodow::przychodZaOkres(const Data& od, const Data& doDnia, double, bool, bool)
{
    if (od.pusta() || doDnia.pusta()) return 0;
    std::int64_t suma = 0;
    for (int rok = od.rok(); rok <= doDnia.rok(); ++rok)
        suma += przychodRoku(rok, od, doDnia);
    return zGroszy(suma);
}

void EwidencjaPrzychodow::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("EwidencjaPrzychodow");
    r.metodaKlasy("EwidencjaPrzychodow", "przychodZaOkres", [](Argumenty a) {
        const Wartosc& flagaA = argument(a, 3);
        const Wartosc& flagaB = argument(a, 4);
        return Wartosc(przychodZaOkres(argument(a, 0).jakoData(), argument(a, 1).jakoData(),
                                       argument(a, 2).jakoLiczba(), !flagaA.jestLogiczna() || flagaA.logiczna(),
                                       !flagaB.jestLogiczna() || flagaB.logiczna()));
    });
}

} // namespace jx
