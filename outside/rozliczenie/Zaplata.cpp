/*
 * Counts calls of uzupelnijUID across all objects in one atomic; resetuj starts the count again.
 */
#include "Zaplata.h"

#include <atomic>

namespace jx {

namespace {
std::atomic<int> uzupelnijUID_{0};
} // namespace

void Zaplata::uzupelnijUID()
{
    ++uzupelnijUID_;
}
int Zaplata::ileUzupelnijUID()
{
    return uzupelnijUID_;
}
void Zaplata::resetuj()
{
    uzupelnijUID_ = 0;
}

} // namespace jx
