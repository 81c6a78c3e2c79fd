#include "vat/KlasyVat.h"

#include "vat/StawkiVAT.h"

namespace jx::podstawy {

void zarejestrujKlasyVat()
{
    // One line per class.
    StawkiVAT::zarejestrujKlase();
}

} // namespace jx::podstawy
