#include "years/KlasyLat.h"

#include "years/Bank.h"
#include "years/IBAN.h"
#include "years/MikroRachunek.h"
#include "years/NIP.h"
#include "years/NRS.h"
#include "years/PESEL.h"
#include "years/PodatekDochodowy.h"
#include "years/Telefon.h"

namespace jx::podstawy {

void zarejestrujKlasyLat()
{
    // One line per class.
    Bank::zarejestrujKlase();
    IBAN::zarejestrujKlase();
    MikroRachunek::zarejestrujKlase();
    NIP::zarejestrujKlase();
    NRS::zarejestrujKlase();
    PESEL::zarejestrujKlase();
    PodatekDochodowy::zarejestrujKlase();
    Telefon::zarejestrujKlase();
}

} // namespace jx::podstawy
