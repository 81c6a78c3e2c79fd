#include "SprawdzWersje.h"

#include "WersjaProgramu.h"

namespace jx {

void SprawdzWersje()
{
    AKTUALIZATORINTERNETOWY();
}

} // namespace jx
