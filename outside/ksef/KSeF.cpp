#include "KSeF.h"

#include <atomic>

namespace jx {

namespace {
std::atomic<int> inicjalizujZmienne_{0};
std::atomic<int> zakoncz_{0};
} // namespace

void KSeF::inicjalizujZmienne() { ++inicjalizujZmienne_; }
int KSeF::ileInicjalizujZmienne() { return inicjalizujZmienne_; }
void KSeF::zakoncz() { ++zakoncz_; }
int KSeF::ileZakoncz() { return zakoncz_; }

void KSeF::resetuj()
{
    inicjalizujZmienne_ = 0;
    zakoncz_ = 0;
}

} // namespace jx
