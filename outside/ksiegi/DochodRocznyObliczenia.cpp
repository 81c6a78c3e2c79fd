#include "DochodRocznyObliczenia.h"

#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "SilnikTabeli.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"

namespace jx {

void DochodRocznyObliczenia::przygotuj()
{
    nPrzychod = 0;
    if (!XQL("FROM DZIENNIK WHERE ROK={1} AND KSIEGA<>0", rok)) return;
    struct Zamkniecie {
        ~Zamkniecie() { XQLCLOSE(); }
    } zamkniecie;
    // in whole grosze, so that the order of the rows never changes the sum
    std::int64_t suma = 0;
    while (XQLNEXT()) {
        const ObszarRoboczy& o = biezacyObszar();
        suma += groszeDoSumy(o, "K_7") + groszeDoSumy(o, "K_8");
    }
    nPrzychod = zGroszy(suma);
}

Wartosc DochodRocznyObliczenia::wyslij(std::string_view metoda, Argumenty argumenty)
{
    const std::string m = UPPER(std::string(metoda));
    if (m == "PRZYGOTUJ") {
        przygotuj();
        return {};
    }
    if (m == "NPRZYCHOD") return nPrzychod;
    if (m == "ROK") return rok;
    return Obiekt::wyslij(metoda, argumenty);
}

void DochodRocznyObliczenia::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("DochodRocznyObliczenia", [](Argumenty a) -> ObiektPtr {
        return std::make_shared<DochodRocznyObliczenia>(static_cast<int>(argument(a, 0).liczbaLubZero()));
    });
}

} // namespace jx
