/*
 * Keeps one process-wide table that gives each kind its warehouse and index; ustaw fills it and
 * pobierz reads it, directly or by name through the class registry.
 */
#include "TowaryWyroznione.h"

#include "RejestrKlas.h"
#include "Tekst.h"

#include <map>
#include <mutex>

namespace jx {

namespace {

std::mutex blokada;
// Callers must hold blokada for as long as they use the returned reference.
std::map<std::string, std::pair<std::string, std::string>>& pozycje()
{
    static std::map<std::string, std::pair<std::string, std::string>> p;
    return p;
}

} // namespace

std::pair<std::string, std::string> KartotekaTowarowSpecjalnych::pobierz(const std::string& rodzaj)
{
    std::lock_guard l(blokada);
    // Case and outer blanks do not matter: " zaliczka " and "Zaliczka" both become ZALICZKA,
    // provided ustaw builds its key identically.
    const auto it = pozycje().find(UPPER(ALLTRIM(rodzaj)));
    return it == pozycje().end() ? std::pair<std::string, std::string>{} : it->second;
}

void KartotekaTowarowSpecjalnych::ustaw(const std::string& rodzaj, const std::string& magazyn,
                                        const std::string& indeks)
{
    std::lock_guard l(blokada);
    pozycje()[UPPER(ALLTRIM(rodzaj))] = {magazyn, indeks};
}

void KartotekaTowarowSpecjalnych::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("KartotekaTowarowSpecjalnych");
    r.metodaKlasy("KartotekaTowarowSpecjalnych", "pobierz", [](Argumenty a) {
        const auto [magazyn, indeks] = pobierz(argument(a, 0).jakoTekst());
        return Wartosc{Wartosc(magazyn), Wartosc(indeks)};
    });
}

} // namespace jx
