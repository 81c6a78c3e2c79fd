/*
 * Runs the static registration calls of six warehouse classes one after another, with each class
 * registering itself; a class added to this core needs its own call in the list.
 */
#include "warehouse/KlasyMagazynu.h"

#include "warehouse/DopisanieWierszyDokumentu.h"
#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/NumerFaktury.h"
#include "warehouse/Towar.h"
#include "warehouse/ZalacznikiDokumentow.h"

namespace jx::podstawy {

void zarejestrujKlasyMagazynu()
{
    // One line per class.
    FunkcjeMagazynu::zarejestrujKlase();
    NumerFaktury::zarejestrujKlase();
    NumerDokumentuMagazynowego::zarejestrujKlase();
    FunkcjeZalacznikowDokumentowMagazynowych::zarejestrujKlase();
    Towar::zarejestrujKlase();
    DopisanieWierszyDokumentu::zarejestruj();
}

} // namespace jx::podstawy
