/*
 * Gathers the registrations of separate classes behind one call: each class enters itself through
 * its own zarejestrujKlase, and zarejestrujKlasyLat runs them one after another. A class added
 * here also needs its header above and its own line in the function.
 */
#include "years/KlasyLat.h"

#include "years/Bank.h"
#include "years/DaneRoczne.h"
#include "years/IBAN.h"
#include "years/MikroRachunek.h"
#include "years/NIP.h"
#include "years/NRS.h"
#include "years/OsobaWspolpracujaca.h"
#include "years/PESEL.h"
#include "years/PodatekDochodowy.h"
#include "years/Telefon.h"
#include "years/Wspolnik.h"

namespace jx::podstawy {

void zarejestrujKlasyLat()
{
    // One line per class.
    Bank::zarejestrujKlase();
    DaneRoczne::zarejestrujKlase();
    IBAN::zarejestrujKlase();
    MikroRachunek::zarejestrujKlase();
    NIP::zarejestrujKlase();
    NRS::zarejestrujKlase();
    OsobaWspolpracujaca::zarejestrujKlase();
    PESEL::zarejestrujKlase();
    PodatekDochodowy::zarejestrujKlase();
    Telefon::zarejestrujKlase();
    Wspolnik::zarejestrujKlase();
}

} // namespace jx::podstawy
