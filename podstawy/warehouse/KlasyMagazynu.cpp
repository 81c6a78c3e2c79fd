#include "warehouse/KlasyMagazynu.h"

#include "warehouse/FunkcjeMagazynu.h"

namespace jx::podstawy {

void zarejestrujKlasyMagazynu()
{
    // One line per class.
    FunkcjeMagazynu::zarejestrujKlase();
}

} // namespace jx::podstawy
