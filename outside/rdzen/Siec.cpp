#include "Siec.h"

#include <atomic>
#include <mutex>

namespace jx {

namespace {
std::atomic<bool> sieciowa{false};
std::mutex blokada;
KontrolaUzytkownikow::Sprawdzenie sprawdzenieUprawnien;
} // namespace

bool Siec::wersjaSieciowa()
{
    return sieciowa.load();
}
void Siec::ustawWersjeSieciowa(bool s)
{
    sieciowa.store(s);
}

bool KontrolaUzytkownikow::dostep(const std::string& prawo)
{
    if (!Siec::wersjaSieciowa()) return true;
    std::lock_guard lock(blokada);
    // No login check installed in the network version: nothing is granted.
    return sprawdzenieUprawnien ? sprawdzenieUprawnien(prawo) : false;
}

void KontrolaUzytkownikow::ustawSprawdzenie(Sprawdzenie s)
{
    std::lock_guard lock(blokada);
    sprawdzenieUprawnien = std::move(s);
}

void KontrolaUzytkownikow::zakoncz()
{
    ustawSprawdzenie({});
}

} // namespace jx
