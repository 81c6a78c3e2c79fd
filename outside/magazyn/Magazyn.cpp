#include "Magazyn.h"

#include <atomic>

namespace jx {

namespace {
std::atomic<int> inicjalizujZmienne_{0};
} // namespace

void Magazyn::inicjalizujZmienne() { ++inicjalizujZmienne_; }
int Magazyn::ileInicjalizujZmienne() { return inicjalizujZmienne_; }

void Magazyn::resetuj()
{
    inicjalizujZmienne_ = 0;
}

} // namespace jx
