/*
 * Rejects a month outside 1 to 12 with an empty string, so both the public array and the fallback
 * table can be indexed by month minus one.
 */
#include "MiesiacE.h"

#include "ZmiennePubliczne.h"

namespace jx {

std::string nazwaMiesiacaE(int miesiac)
{
    static const char* const kNazwy[] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień",    "Maj",      "Czerwiec",
                                         "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};
    if (miesiac < 1 || miesiac > 12) return {};
    const Wartosc publiczne = ZmiennePubliczne::pobierz("MiesiacE");
    // An array too short for the month counts as unset: with 10 elements, month 11 falls through
    // to kNazwy[10], "Listopad".
    if (publiczne.jestTablica() && static_cast<std::size_t>(miesiac) <= publiczne.tablica()->size())
        return (*publiczne.tablica())[static_cast<std::size_t>(miesiac - 1)].jakoTekst();
    return kNazwy[miesiac - 1];
}

} // namespace jx
