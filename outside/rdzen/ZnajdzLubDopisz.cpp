#include "ZnajdzLubDopisz.h"

#include "Diagnostyka.h"
#include "SekcjaSieciowa.h"

namespace jx {

WynikZnajdzLubDopisz znajdzLubDopisz(const std::string& klucz, const std::function<bool()>& szukaj,
                                     const std::function<bool()>& dopisz, std::chrono::milliseconds czekanie)
{
    if (szukaj()) return WynikZnajdzLubDopisz::Znaleziony;
    const std::string nazwa = "Dopisanie " + klucz;
    // Without a data root no other workstation shares the tables.
    if (SekcjaSieciowa::plikBlokady(nazwa).empty())
        return dopisz() ? WynikZnajdzLubDopisz::Dopisany : WynikZnajdzLubDopisz::Niedopisany;
    const WSekcjiSieciowej sekcja(nazwa, czekanie);
    if (!sekcja.weszla()) {
        Diagnostyka::trace("Nie dopisano wiersza " + klucz + ": " +
                           (sekcja.powod().empty() ? std::string("dopisuje go inne stanowisko") : sekcja.powod()));
        return WynikZnajdzLubDopisz::Niedopisany;
    }
    // Another workstation may have appended it between the first look and the section.
    if (szukaj()) return WynikZnajdzLubDopisz::Znaleziony;
    return dopisz() ? WynikZnajdzLubDopisz::Dopisany : WynikZnajdzLubDopisz::Niedopisany;
}

} // namespace jx
