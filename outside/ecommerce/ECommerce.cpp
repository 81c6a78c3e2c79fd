/*
 * Counts the calls of inicjalizujZmienne in one atomic counter shared by the process, until
 * resetuj zeroes it.
 */
#include "ECommerce.h"

#include <atomic>

namespace jx {

namespace {
std::atomic<int> inicjalizujZmienne_{0};
} // namespace

void ECommerce::inicjalizujZmienne() { ++inicjalizujZmienne_; }
int ECommerce::ileInicjalizujZmienne() { return inicjalizujZmienne_; }

void ECommerce::resetuj()
{
    inicjalizujZmienne_ = 0;
}

} // namespace jx
