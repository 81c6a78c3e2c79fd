#pragma once
// The quarter of a month and its ordinal word, for quarterly settlements. Reached by name
// as RozliczenieKwartalne():Kwartal(n) and :KwartalSlownie(n).

#include <string>

namespace jx::podstawy {

class RozliczenieKwartalne {
public:
    // 1 to 4 by the bounds 3, 6 and 9; no range check (0 gives 1, 13 gives 4, 3.5 gives 2).
    static int Kwartal(double miesiac);
    // "pierwszy" ... "czwarty" of the month's quarter (the argument is a month).
    static std::string KwartalSlownie(double miesiac);

    static void zarejestrujKlase();
};

} // namespace jx::podstawy
