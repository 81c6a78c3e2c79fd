#include "Magazyn.h"

#include "FakturaUzupelnij.h"
#include "TowaryWyroznione.h"

#include <atomic>

namespace jx {

namespace {
std::atomic<int> inicjalizujZmienne_{0};
} // namespace

void Magazyn::inicjalizujZmienne()
{
    ++inicjalizujZmienne_;
    // The classes the library's callers find by name.
    FakturaUzupelnij::zarejestrujKlase();
    KartotekaTowarowSpecjalnych::zarejestrujKlase();
}
int Magazyn::ileInicjalizujZmienne() { return inicjalizujZmienne_; }

void Magazyn::resetuj()
{
    inicjalizujZmienne_ = 0;
}

} // namespace jx
