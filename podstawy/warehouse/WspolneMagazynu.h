#pragma once
// The warehouse core's own helpers: the current row's fields read without failing on a
// missing column, and the exact rounding of a product or quotient through ZAOKRAGLIJ.

#include "vat/Dziesietna.h"

#include "Wartosc.h"

#include <optional>
#include <string>
#include <string_view>

namespace jx::podstawy::magazyn {

// The current row's column, or nothing when no table is selected or it lacks the column.
std::optional<Wartosc> kolumna(std::string_view nazwa);
// The column as a number / text / logical / date; the empty value when it is missing.
double liczba(std::string_view nazwa);
Dziesietna dziesietna(std::string_view nazwa);
std::string tekst(std::string_view nazwa);
bool logiczna(std::string_view nazwa);

// A member of the current company oFirma (or of another public object), NIL when there is
// no such object or it does not answer the member.
Wartosc czlonFirmy(std::string_view czlon, std::string_view obiekt = "oFirma");

// licznik / mianownik millionths, exactly rounded half away from zero (the rule of ZAOKRAGLIJ)
// to `miejsca` places (0 to 6); a quotient beyond the range raises the range error.
Dziesietna zaokraglij(__int128 licznik, __int128 mianownik, int miejsca);
// The plain ZAOKRAGLIJ of a decimal.
Dziesietna zaokraglij(Dziesietna x, int miejsca);
// a × b rounded to `miejsca` places.
Dziesietna iloczyn(Dziesietna a, Dziesietna b, int miejsca);
// cena × (1 − procent / 100) rounded to `miejsca` places (a price after its discount).
Dziesietna poRabacie(Dziesietna cena, Dziesietna procent, int miejsca);
// cena × czynnik, where czynnik is given in millionths over 100 (1 − d − dz as
// (100 − RABAT − RABAT_RZ)), rounded to `miejsca` places.
Dziesietna razyProcent(Dziesietna cena, Dziesietna procentCzynnika, int miejsca);

// The current correction line's unit prices after discount (to the price places) and values
// (to 2 places) before and after the correction: before from ILOSC_RZ, CENA_RZ and RABAT_RZ;
// after from the quantity ILOSC_RZ + ILOSC, the price CENA and the discount RABAT_RZ + RABAT
// (percentage points). Without the discounts both are left out.
struct WartosciKorekty {
    Dziesietna cenaPrzed;
    Dziesietna cenaPo;
    Dziesietna przed;
    Dziesietna po;
};
WartosciKorekty wartosciKorekty(bool zRabatem);

} // namespace jx::podstawy::magazyn
