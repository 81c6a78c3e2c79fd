#pragma once
// The types of the correction documents and their lines: a warehouse document's key, the
// twelve values describing one line of a correction chain, and what the filling of a new
// correcting document gives back.

#include "vat/Dziesietna.h"

#include <optional>
#include <string>
#include <vector>

namespace jx::podstawy {

// A warehouse document's key: year, symbol (3 characters, blank-padded), month (0 under
// yearly numbering) and number.
struct KluczMagazynowy {
    double rok = 0;
    std::string symbol;
    double miesiac = 0;
    double numer = 0;
    // Each part not given is the current row's ROK, SYMBOL, MIESIAC, NUMER.
    static KluczMagazynowy zWiersza(std::optional<double> rok = std::nullopt,
                                    std::optional<std::string> symbol = std::nullopt,
                                    std::optional<double> miesiac = std::nullopt,
                                    std::optional<double> numer = std::nullopt);
    // The same document: their kluczDokumentu texts are equal.
    bool tenSam(const KluczMagazynowy& inny) const;
};

// One line of a correction chain, elements 1 to 12 of the line data in order.
struct DanePozycjiKorekty {
    std::string magazyn;
    std::string indeks;
    std::string nazwa;
    std::string jm;
    double stawka = 0;
    Dziesietna cena;
    Dziesietna ilosc;
    Dziesietna cenaWaz;
    Dziesietna rabat;
    std::string opis;
    std::string sww;
    std::string gtu;
    friend bool operator==(const DanePozycjiKorekty&, const DanePozycjiKorekty&) = default;
};

// The positions written to a new correcting document; on a failure none is left written and
// `blad` says why.
struct WynikPozycjiKorygowanych {
    bool udane = true;
    std::vector<DanePozycjiKorekty> pozycje;
    std::string blad;
};

} // namespace jx::podstawy

namespace jx::podstawy {

// The periphery's class methods of FunkcjeMagazynu by name (corrections, long texts, print
// attributes, bank accounts); run by FunkcjeMagazynu::zarejestrujKlase.
void zarejestrujPeryferieMagazynu();

} // namespace jx::podstawy
