#include "Deindeksowanie.h"

#include <atomic>

namespace jx {

namespace {
std::atomic<int> uruchomienia_{0};
} // namespace

void Deindeksowanie::nowe() { ++uruchomienia_; }
int Deindeksowanie::ileUruchomien() { return uruchomienia_; }
void Deindeksowanie::resetuj() { uruchomienia_ = 0; }

} // namespace jx
