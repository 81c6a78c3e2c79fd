#include "Drukarka.h"

#include <atomic>

namespace jx {

namespace {
std::atomic<int> init_{0};
std::atomic<int> iglowa_{0};
} // namespace

void DRUKARKAINIT() { ++init_; }
void DRUKARKAIGLOWAINIT() { ++iglowa_; }
int ileDrukarkaInit() { return init_; }
int ileDrukarkaIglowaInit() { return iglowa_; }

void resetujDrukarke()
{
    init_ = 0;
    iglowa_ = 0;
}

} // namespace jx
