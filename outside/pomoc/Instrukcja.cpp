#include "Instrukcja.h"

#include <atomic>

namespace jx {

namespace {
std::atomic<int> utworzone_{0};
} // namespace

Instrukcja::Instrukcja() { ++utworzone_; }

Wartosc Instrukcja::wyslij(std::string_view metoda, Argumenty argumenty)
{
    std::string m(metoda);
    for (char& c : m)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (m == "open" || m == "show") return {};
    return Obiekt::wyslij(metoda, argumenty);
}

int Instrukcja::ileUtworzonych() { return utworzone_; }
void Instrukcja::resetuj() { utworzone_ = 0; }

} // namespace jx
