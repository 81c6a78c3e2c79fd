#include "parties/KlasyKontrahentow.h"

#include "parties/KodKraju.h"
#include "parties/Kontrahent.h"
#include "parties/Pojazd.h"
#include "parties/Pole.h"
#include "parties/Szablony.h"

namespace jx::podstawy {

void zarejestrujKlasyKontrahentow()
{
    // One line per class; KodKraju registers its record class KrajRekord too.
    KodKraju::zarejestrujKlase();
    Kontrahent::zarejestrujKlase();
    Pojazd::zarejestrujKlase();
    Pole::zarejestrujKlase();
    Szablony::zarejestrujKlase();
}

} // namespace jx::podstawy
