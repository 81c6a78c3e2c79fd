#include "DostepDoPol.h"

namespace jx {

namespace {
// Work areas belong to a thread, as in the runtime; each thread installs its own.
thread_local DostepDoPol* gDostep = nullptr;
} // namespace

DostepDoPol* dostepDoPol() { return gDostep; }
void ustawDostepDoPol(DostepDoPol* dostep) { gDostep = dostep; }

} // namespace jx
