#include "accounting/KlasyKsiegowe.h"

#include "accounting/Ewidencje.h"
#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KolumnyRyczaltu.h"
#include "accounting/KontoKsiegowe.h"
#include "accounting/RozliczenieKwartalne.h"

namespace jx::podstawy {

void zarejestrujKlasyKsiegowe()
{
    // One line per class.
    Ewidencje::zarejestrujKlase();
    FunkcjeKsiegowe::zarejestrujKlase();
    KontoKsiegowe::zarejestrujKlase();
    RozliczenieKwartalne::zarejestrujKlase();
    zarejestrujFunkcjeRyczaltu();
}

} // namespace jx::podstawy
