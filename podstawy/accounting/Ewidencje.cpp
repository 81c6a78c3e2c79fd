#include "accounting/Ewidencje.h"

#include "RejestrKlas.h"
#include "Tekst.h"

namespace jx::podstawy {

bool Ewidencje::EwidencjeAktywne = false;
int Ewidencje::PokazNumerEwidencji = 0;
int Ewidencje::NumerEwidencji = 0;
std::string Ewidencje::OpisEwidencji;

std::string Ewidencje::KrotkiNumer(const Wartosc& numer)
{
    if (!EwidencjeAktywne || !numer.jestLiczba()) return "";
    return STRZERO(numer.jakoLiczba(), 3);
}

void Ewidencje::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("Ewidencje");
    r.metodaKlasy("Ewidencje", "KrotkiNumer", [](Argumenty a) { return Wartosc(KrotkiNumer(argument(a, 0))); });
    r.metodaKlasy("Ewidencje", "EwidencjeAktywne", [](Argumenty) { return Wartosc(EwidencjeAktywne); });
    r.metodaKlasy("Ewidencje", "PokazNumerEwidencji", [](Argumenty) { return Wartosc(PokazNumerEwidencji); });
    r.metodaKlasy("Ewidencje", "NumerEwidencji", [](Argumenty) { return Wartosc(NumerEwidencji); });
    r.metodaKlasy("Ewidencje", "OpisEwidencji", [](Argumenty) { return Wartosc(OpisEwidencji); });
}

void Ewidencje::resetuj()
{
    EwidencjeAktywne = false;
    PokazNumerEwidencji = 0;
    NumerEwidencji = 0;
    OpisEwidencji.clear();
}

} // namespace jx::podstawy
