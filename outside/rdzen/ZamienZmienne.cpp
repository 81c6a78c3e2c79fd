/*
 * Keeps variable texts in a map keyed by capital names and puts them into a text in one pass from
 * left to right. Values become text when registered, so replacing is only a lookup. Calls by
 * method name end in the same two methods.
 */
#include "ZamienZmienne.h"

#include "RejestrKlas.h"
#include "Tekst.h"

namespace jx {

void ZamienZmienne::dodaj(const std::string& nazwa, const Wartosc& wartosc)
{
    // Stays empty for nil and for an empty date, so such a variable is still registered and its
    // marker disappears from the text.
    std::string tekst;
    if (wartosc.jestData()) {
        const Data d = wartosc.jakoData();
        tekst = d.pusta() ? std::string() : DTOC(d);
    } else if (!wartosc.jestNil()) {
        tekst = wartosc.jakoTekst();
    }
    zmienne_[UPPER(ALLTRIM(nazwa))] = std::move(tekst);
}

std::string ZamienZmienne::zmienTekst(const std::string& tekst) const
{
    std::string wynik;
    wynik.reserve(tekst.size());
    std::size_t i = 0;
    while (i < tekst.size()) {
        const std::size_t poczatek = tekst.find('%', i);
        if (poczatek == std::string::npos) break;
        const std::size_t koniec = tekst.find('%', poczatek + 1);
        if (koniec == std::string::npos) break;
        const auto it = zmienne_.find(UPPER(tekst.substr(poczatek + 1, koniec - poczatek - 1)));
        // In "50% of %NAME%" the pair around " of " names nothing, so "50% of " is copied and the
        // search resumes at the second "%", which then opens NAME.
        if (it == zmienne_.end()) {
            // Not a variable: the first "%" stays and the second may open the next one.
            wynik.append(tekst, i, koniec - i);
            i = koniec;
            continue;
        }
        wynik.append(tekst, i, poczatek - i);
        wynik += it->second;
        i = koniec + 1;
    }
    wynik.append(tekst, i, std::string::npos);
    return wynik;
}

Wartosc ZamienZmienne::wyslij(std::string_view metoda, Argumenty a)
{
    const std::string m = UPPER(std::string(metoda));
    if (m == "DODAJ") {
        dodaj(argument(a, 0).jakoTekst(), argument(a, 1));
        // Returns the object itself, so calls can be chained.
        return Wartosc(ObiektPtr(shared_from_this()));
    }
    if (m == "ZMIENTEKST") return Wartosc(zmienTekst(argument(a, 0).jakoTekst()));
    return Obiekt::wyslij(metoda, a);
}

} // namespace jx
