#pragma once
// Money of the fixed-asset computations: amounts are kept in whole grosze, so sums and
// differences are exact, and every rounding goes through the runtime's ZAOKRAGLIJ.

#include "Tekst.h"

#include <cmath>
#include <cstdint>

namespace jx::podstawy {

using Grosze = std::int64_t;

// A runtime amount (a table field, an argument) in grosze: rounded to 2 places first, so a
// value with more places is rounded once, by the database layer's rule.
inline Grosze naGrosze(double zlote)
{
    return static_cast<Grosze>(std::llround(ZAOKRAGLIJ(zlote, 2) * 100.0));
}

inline double naZlote(Grosze g)
{
    return static_cast<double>(g) / 100.0;
}

// licznik / mianownik grosze, rounded to whole grosze by ZAOKRAGLIJ. The exact quotient is
// cut towards zero to a tenth of a grosz before it reaches the rounding: cutting at the third
// place never moves a value across the half that ZAOKRAGLIJ decides on, and a value with
// three places has an exact shortest text, which is what ZAOKRAGLIJ reads.
inline Grosze groszeZIlorazu(__int128 licznik, __int128 mianownik)
{
    if (mianownik < 0) licznik = -licznik, mianownik = -mianownik;
    const __int128 tysiaczne = licznik * 10 / mianownik; // thousandths of a zloty, cut
    const double zlote = static_cast<double>(static_cast<std::int64_t>(tysiaczne)) / 1000.0;
    return naGrosze(zlote);
}

} // namespace jx::podstawy
