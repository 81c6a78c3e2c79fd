#include "ArchiwumWChmurze.h"

#include <atomic>

namespace jx {

namespace {
std::atomic<int> checkOut_{0};
std::atomic<int> checkIn_{0};
std::atomic<bool> pobrane_{false};
} // namespace

void ArchiwumWChmurze::checkOut() { ++checkOut_; }

void ArchiwumWChmurze::checkIn()
{
    ++checkIn_;
    if (!pobrane_) return;
    pobrane_ = false;
}

bool ArchiwumWChmurze::lCheckedOut() { return pobrane_; }
int ArchiwumWChmurze::ileCheckOut() { return checkOut_; }
int ArchiwumWChmurze::ileCheckIn() { return checkIn_; }

void ArchiwumWChmurze::resetuj()
{
    checkOut_ = 0;
    checkIn_ = 0;
    pobrane_ = false;
}

} // namespace jx
