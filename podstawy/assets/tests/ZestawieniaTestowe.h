#pragma once
// Exchange files of the annual-settlement program written for the tests, as the program
// writes them: the header record and the value sequence.

#include "assets/PlikWymianyRozliczenia.h"

#include <filesystem>
#include <string>

namespace jx::testy {

struct Zestawienie {
    std::string klucz = "K1";
    std::string opis = "PIT-36";
    std::string imie = "Jan";
    std::string nazwisko = "Kowalski";
    std::string dataModyfikacji = "2025-03-14 10:20:30";
    double wersja = 25;
};

inline Wartosc wartoscZestawienia(const Zestawienie& z)
{
    auto naglowek = std::make_shared<podstawy::YQZestawFormularzy>();
    naglowek->dataModyfikacji = z.dataModyfikacji;
    podstawy::YQBinEksport dane;
    for (const Wartosc& w : {Wartosc("Wersja"), Wartosc(z.wersja), Wartosc("x"), Wartosc(z.klucz), Wartosc("4"),
                             Wartosc(z.opis), Wartosc("6"), Wartosc("x"), Wartosc(z.imie), Wartosc(z.nazwisko)})
        dane.Zapisz(w);
    return Wartosc(Tablica{Wartosc(ObiektPtr(naglowek)), dane.Dane()});
}

inline void zapiszZestawienie(const std::filesystem::path& plik, const Zestawienie& z)
{
    std::filesystem::create_directories(plik.parent_path());
    if (!podstawy::zapiszPlikWymiany(plik, wartoscZestawienia(z))) throw std::runtime_error("zapis " + plik.string());
}

} // namespace jx::testy
