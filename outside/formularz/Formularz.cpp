#include "Formularz.h"

#include <atomic>

namespace jx {

namespace {
std::atomic<int> zmienne_{0};
std::atomic<int> zakonczenie_{0};
} // namespace

void FORMULARZEZMIENNE() { ++zmienne_; }
void ZAKONCZENIEFORMULARZA() { ++zakonczenie_; }
int ileFormularzeZmienne() { return zmienne_; }
int ileZakonczenieFormularza() { return zakonczenie_; }

void resetujFormularz()
{
    zmienne_ = 0;
    zakonczenie_ = 0;
}

} // namespace jx
