#include "ZnajdzLubDopisz.h"

#include "Diagnostyka.h"
#include "SekcjaSieciowa.h"

#include <optional>

namespace jx {

WynikZnajdzLubDopisz znajdzLubDopisz(const std::string& klucz, const std::function<bool()>& szukaj,
                                     const std::function<bool()>& dopisz, std::chrono::milliseconds czekanie)
{
    if (szukaj()) return WynikZnajdzLubDopisz::Znaleziony;
    const std::string nazwa = "Dopisanie " + klucz;
    // Without a data root no other workstation shares the tables.
    if (SekcjaSieciowa::plikBlokady(nazwa).empty())
        return dopisz() ? WynikZnajdzLubDopisz::Dopisany : WynikZnajdzLubDopisz::Niedopisany;
    // A lock file that cannot be made (no other workstation's doing) leaves the append as it
    // was without one: told to the trace, the row still added.
    bool wlasna = SekcjaSieciowa::wSekcji(nazwa);
    std::optional<WSekcjiSieciowej> czekajaca;
    if (!wlasna) {
        std::string powod;
        if (SekcjaSieciowa::wejdz(nazwa, powod)) {
            wlasna = true;
        } else if (!powod.empty()) {
            Diagnostyka::trace("Wiersz " + klucz + " dopisany bez sekcji: " + powod);
            return dopisz() ? WynikZnajdzLubDopisz::Dopisany : WynikZnajdzLubDopisz::Niedopisany;
        } else {
            czekajaca.emplace(nazwa, czekanie);
            if (!czekajaca->weszla()) {
                Diagnostyka::trace("Nie dopisano wiersza " + klucz + ": dopisuje go inne stanowisko");
                return WynikZnajdzLubDopisz::Niedopisany;
            }
            wlasna = false; // left by czekajaca
        }
    } else {
        wlasna = false; // entered by the caller, left by it
    }
    struct Wyjscie {
        bool opuscic;
        const std::string& nazwa;
        ~Wyjscie()
        {
            if (opuscic) SekcjaSieciowa::opusc(nazwa);
        }
    } wyjscie{wlasna, nazwa};
    // Another workstation may have appended it between the first look and the section.
    if (szukaj()) return WynikZnajdzLubDopisz::Znaleziony;
    return dopisz() ? WynikZnajdzLubDopisz::Dopisany : WynikZnajdzLubDopisz::Niedopisany;
}

} // namespace jx
