#include "Portal.h"

#include <atomic>

namespace jx {

namespace {
std::atomic<int> inicjalizujZmienne_{0};
} // namespace

void Portal::inicjalizujZmienne() { ++inicjalizujZmienne_; }
int Portal::ileInicjalizujZmienne() { return inicjalizujZmienne_; }

void Portal::resetuj()
{
    inicjalizujZmienne_ = 0;
}

} // namespace jx
