/*
 * Counts calls of inicjalizujZmienne in one atomic that all objects share, until resetuj sets it
 * to zero.
 */
#include "Rozliczenie.h"

#include <atomic>

namespace jx {

namespace {
std::atomic<int> inicjalizujZmienne_{0};
} // namespace

void Rozliczenie::inicjalizujZmienne() { ++inicjalizujZmienne_; }
int Rozliczenie::ileInicjalizujZmienne() { return inicjalizujZmienne_; }

void Rozliczenie::resetuj()
{
    inicjalizujZmienne_ = 0;
}

} // namespace jx
