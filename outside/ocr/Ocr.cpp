/*
 * Counts calls of inicjalizujZmienne in an atomic counter, which resetuj puts back to zero.
 */
#include "Ocr.h"

#include <atomic>

namespace jx {

namespace {
std::atomic<int> inicjalizujZmienne_{0};
} // namespace

void Ocr::inicjalizujZmienne() { ++inicjalizujZmienne_; }
int Ocr::ileInicjalizujZmienne() { return inicjalizujZmienne_; }

void Ocr::resetuj()
{
    inicjalizujZmienne_ = 0;
}

} // namespace jx
