/*
 * Keeps one field-access pointer per thread; ustawDostepDoPol changes only the calling thread's.
 */
#include "DostepDoPol.h"

namespace jx {

namespace szczegoly {
constinit thread_local DostepDoPol* tDostepDoPol = nullptr;
} // namespace szczegoly

void ustawDostepDoPol(DostepDoPol* dostep) { szczegoly::tDostepDoPol = dostep; }

} // namespace jx
