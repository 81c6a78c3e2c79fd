#include "KSeF.h"

#include "KSeFEX.h"

#include <atomic>

namespace jx {

namespace {
std::atomic<int> inicjalizujZmienne_{0};
std::atomic<int> zakoncz_{0};
} // namespace

void KSeF::inicjalizujZmienne()
{
    ++inicjalizujZmienne_;
    // The extension reader its callers find by name.
    KSeFEX::zarejestrujKlase();
}
int KSeF::ileInicjalizujZmienne() { return inicjalizujZmienne_; }
void KSeF::zakoncz() { ++zakoncz_; }
int KSeF::ileZakoncz() { return zakoncz_; }

void KSeF::resetuj()
{
    inicjalizujZmienne_ = 0;
    zakoncz_ = 0;
}

} // namespace jx
