#include "vat/KlasyVat.h"

#include "vat/Kursy.h"
#include "vat/StawkiVAT.h"
#include "vat/Waluta.h"

namespace jx::podstawy {

void zarejestrujKlasyVat()
{
    // One line per class.
    StawkiVAT::zarejestrujKlase();
    Waluta::zarejestrujKlase();
    Kursy::zarejestrujKlasy(); // with its two rate sources
}

} // namespace jx::podstawy
