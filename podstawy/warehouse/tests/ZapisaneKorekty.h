#pragma once
// What a new correcting document holds after its lines were added: each line's fields read
// back through the line query, in the query's order, as one comparable text per line, and its
// value before the correction.

#include "warehouse/FunkcjeMagazynu.h"

#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <string>
#include <vector>

namespace jx::testy {

struct ZapisanaPozycja {
    std::string opis;  // the fields as "name=value" joined
    double przed = 0;  // FunkcjeMagazynu::wartoscPrzedKorekta
    std::string tekst; // OPIS read through the long-text accessor
    friend bool operator==(const ZapisanaPozycja&, const ZapisanaPozycja&) = default;
};

inline std::vector<ZapisanaPozycja> zapisanePozycje(double rok, const char* symbol, double numer)
{
    std::vector<ZapisanaPozycja> wynik;
    if (!XQL("FROM OBROTYT WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", rok, symbol, 0.0, numer))
        return wynik;
    while (XQLNEXT()) {
        ObszarRoboczy& o = biezacyObszar();
        std::string opis;
        for (const char* pole : {"MAGAZYN",  "INDEX",   "NAZWA", "NAZWA_RZ", "JM",       "STAWKAVAT", "STAWKA_RZ",
                                 "CENA",     "CENA_RZ", "ILOSC", "ILOSC_RZ", "CENA_WAZ", "DATA_DOK",  "RABAT",
                                 "RABAT_RZ", "OPIS_RZ", "SWW",   "SWW_RZ",   "GTU",      "GTU_RZ"}) {
            const Wartosc w = o.pole(pole);
            opis += std::string(pole) + "=" + (w.jestData() ? DTOS(w.jakoData()) : ALLTRIM(w.jakoTekst())) + " ";
        }
        wynik.push_back({opis, podstawy::FunkcjeMagazynu::wartoscPrzedKorekta(), podstawy::FunkcjeMagazynu::OPIS()});
    }
    XQLCLOSE();
    return wynik;
}

} // namespace jx::testy
