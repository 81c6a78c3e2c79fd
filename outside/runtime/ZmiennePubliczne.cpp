/*
 * Keeps the named values in one map behind a reader-writer lock: lookups share the lock, while
 * ustaw, usun and wyczysc hold it alone. Names pass through klucz before they reach the map, so a
 * new method that skips it would miss stored entries.
 */
#include "ZmiennePubliczne.h"

#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>

namespace jx {

namespace {

struct Magazyn {
    std::shared_mutex blokada;
    std::map<std::string, Wartosc> zmienne;
};

Magazyn& magazyn()
{
    static Magazyn m;
    return m;
}

std::string klucz(std::string_view nazwa)
{
    std::string k(nazwa);
    // Folds ASCII only: 'a' (97) becomes 'A' (65), while the bytes of 'ł' stay, so 'ł' and 'Ł'
    // name two variables.
    for (char& c : k)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return k;
}

} // namespace

bool ZmiennePubliczne::istnieje(std::string_view nazwa)
{
    auto& m = magazyn();
    std::shared_lock lock(m.blokada);
    return m.zmienne.count(klucz(nazwa)) > 0;
}

Wartosc ZmiennePubliczne::pobierz(std::string_view nazwa)
{
    auto& m = magazyn();
    std::shared_lock lock(m.blokada);
    const auto it = m.zmienne.find(klucz(nazwa));
    return it == m.zmienne.end() ? Wartosc() : it->second;
}

void ZmiennePubliczne::ustaw(std::string_view nazwa, const Wartosc& wartosc)
{
    auto& m = magazyn();
    std::unique_lock lock(m.blokada);
    m.zmienne[klucz(nazwa)] = wartosc;
}

void ZmiennePubliczne::usun(std::string_view nazwa)
{
    auto& m = magazyn();
    std::unique_lock lock(m.blokada);
    m.zmienne.erase(klucz(nazwa));
}

void ZmiennePubliczne::wyczysc()
{
    auto& m = magazyn();
    std::unique_lock lock(m.blokada);
    m.zmienne.clear();
}

} // namespace jx
