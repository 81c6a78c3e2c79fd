/*
 * Maps a month to its quarter by upper bounds, turns that quarter into a Polish ordinal word, and
 * registers both functions so that they can be called by name.
 */
#include "accounting/RozliczenieKwartalne.h"

#include "RejestrKlas.h"

namespace jx::podstawy {

int RozliczenieKwartalne::Kwartal(double miesiac)
{
    if (miesiac <= 3) return 1;
    if (miesiac <= 6) return 2;
    if (miesiac <= 9) return 3;
    return 4;
}

std::string RozliczenieKwartalne::KwartalSlownie(double miesiac)
{
    // Kwartal gives 1 to 4 for every input, so the index stays within 0 to 3; month 8 gives
    // quarter 3, index 2, "trzeci".
    static const char* const slowa[] = {"pierwszy", "drugi", "trzeci", "czwarty"};
    return slowa[Kwartal(miesiac) - 1];
}

void RozliczenieKwartalne::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("RozliczenieKwartalne");
    r.metodaKlasy("RozliczenieKwartalne", "Kwartal",
                  [](Argumenty a) { return Wartosc(Kwartal(argument(a, 0).liczbaLubZero())); });
    r.metodaKlasy("RozliczenieKwartalne", "KwartalSlownie",
                  [](Argumenty a) { return Wartosc(KwartalSlownie(argument(a, 0).liczbaLubZero())); });
    r.metodaKlasy("RozliczenieKwartalne", "INITCLASS",
                  [](Argumenty) { return RejestrKlas::instancja().klasa("RozliczenieKwartalne"); });
}

} // namespace jx::podstawy
