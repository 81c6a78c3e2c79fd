#include "Instrukcja.h"

#include "Komunikaty.h"

#include <atomic>
#include <mutex>

namespace jx {

namespace {
std::atomic<int> utworzone_{0};
std::mutex blokadaTematu_;
std::string ostatniTemat_;
} // namespace

Instrukcja::Instrukcja() { ++utworzone_; }

Instrukcja::Instrukcja(std::string temat)
{
    ++utworzone_;
    {
        std::lock_guard lock(blokadaTematu_);
        ostatniTemat_ = std::move(temat);
    }
    otworz();
}

void Instrukcja::otworz()
{
    // No manual ships with this version: the user is told so rather than left waiting.
    POWIADOMIENIE(TEKST_NIEDOSTEPNOSCI);
}

Wartosc Instrukcja::wyslij(std::string_view metoda, Argumenty argumenty)
{
    std::string m(metoda);
    for (char& c : m)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (m == "open" || m == "show") {
        otworz();
        return {};
    }
    return Obiekt::wyslij(metoda, argumenty);
}

int Instrukcja::ileUtworzonych() { return utworzone_; }
void Instrukcja::resetuj()
{
    utworzone_ = 0;
    std::lock_guard lock(blokadaTematu_);
    ostatniTemat_.clear();
}

std::string Instrukcja::ostatniTemat()
{
    std::lock_guard lock(blokadaTematu_);
    return ostatniTemat_;
}

} // namespace jx
