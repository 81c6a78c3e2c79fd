#include "Place.h"

#include <atomic>

namespace jx {

namespace {
std::atomic<int> inicjalizujZmienne_{0};
} // namespace

void Place::inicjalizujZmienne() { ++inicjalizujZmienne_; }
int Place::ileInicjalizujZmienne() { return inicjalizujZmienne_; }

void Place::resetuj()
{
    inicjalizujZmienne_ = 0;
}

} // namespace jx
