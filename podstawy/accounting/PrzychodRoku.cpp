// The revenue of a whole year, from the lump-sum revenue register or the annual income
// computation of the tax book, and the day of the return from the register to the book.

#include "accounting/FunkcjeKsiegowe.h"

#include "years/DaneRoczne.h"

#include "BladWykonania.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Zbiory.h"

#include <algorithm>

namespace jx::podstawy {

namespace {

std::string bladPrzychodu(int rok, const char* powod)
{
    return "Nie można obliczyć kwoty przychodu za rok " + std::to_string(rok) + ". " + powod;
}

// RYCZALT of the year's company row; nothing when the year has none.
std::optional<bool> ryczaltRoku(int rok)
{
    if (!XQL("FROM FIRMA WHERE ROK={1}", rok)) return std::nullopt;
    struct Zamkniecie {
        ~Zamkniecie() { XQLCLOSE(); }
    } zamkniecie;
    return biezacyObszar().pole("RYCZALT").jakoLogiczna();
}

std::optional<double> liczbaLubNic(const Wartosc& w)
{
    if (!w.jestLiczba()) return std::nullopt;
    return w.liczba();
}

} // namespace

std::optional<double> FunkcjeKsiegowe::przychodRoku(int rok, bool flagaA, bool flagaB)
{
    const std::vector<int> lata = DaneRoczne::dostepneLata();
    if (std::find(lata.begin(), lata.end(), rok) == lata.end()) {
        NIEPOWODZENIE(bladPrzychodu(rok, "Brak wprowadzonych danych."));
        return std::nullopt;
    }
    const std::optional<bool> ryczalt = ryczaltRoku(rok);
    if (!ryczalt) {
        NIEPOWODZENIE(bladPrzychodu(rok, "Nie można odnaleźć roku."));
        return std::nullopt;
    }
    auto& rejestr = RejestrKlas::instancja();
    try {
        if (*ryczalt) {
            const Wartosc argumenty[] = {PIERWSZYDZIENROKU(rok), OSTATNIDZIENROKU(rok), 0, flagaA, flagaB};
            return liczbaLubNic(rejestr.wywolaj("EwidencjaPrzychodow", "przychodZaOkres", argumenty));
        }
        const Wartosc argumentRoku[] = {rok};
        const ObiektPtr obliczenia = rejestr.utworz("DochodRocznyObliczenia", argumentRoku);
        obliczenia->wyslij("przygotuj", {});
        return liczbaLubNic(obliczenia->wyslij("nPrzychod", {}));
    } catch (const BladWykonania& e) {
        // A damaged amount of the year's documents: no revenue rather than one without it.
        NIEPOWODZENIE(bladPrzychodu(rok, e.what()));
        return std::nullopt;
    }
}

Data FunkcjeKsiegowe::DataPowrotuNaPKPiR()
{
    return STOD("20220701");
}

} // namespace jx::podstawy
