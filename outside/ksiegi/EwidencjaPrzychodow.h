#pragma once
// Stands in for the lump-sum revenue register of the tax-books library, as far as the
// year revenue asks it: the revenue of a period, summed from the posted documents booked
// in the register (DZIENNIK rows with a rate slot in KSIEGA; their ten amounts K_7 to
// K_16) whose booking day (ROK, MIES_KS, DZIEN) lies in the period. The two flags of the
// register change nothing here.

#include "Data.h"

namespace jx {

class EwidencjaPrzychodow {
public:
    static double przychodZaOkres(const Data& od, const Data& doDnia, double rodzaj = 0, bool flagaA = true,
                                  bool flagaB = true);

    // EwidencjaPrzychodow():przychodZaOkres(first day, last day, 0, flag A, flag B) by name.
    static void zarejestrujKlase();
};

} // namespace jx
