#include "warehouse/KlasyMagazynu.h"

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/NumerFaktury.h"

namespace jx::podstawy {

void zarejestrujKlasyMagazynu()
{
    // One line per class.
    FunkcjeMagazynu::zarejestrujKlase();
    NumerFaktury::zarejestrujKlase();
    NumerDokumentuMagazynowego::zarejestrujKlase();
}

} // namespace jx::podstawy
