#pragma once
// Stands in for the fixed-asset library: the opening balance of a year, which the year
// roll-over calls. This installation has no such library: the call builds nothing, answers
// false, and jestBibliotekaSrodkowTrwalych says so, so that the roll-over tells the user what
// it did not carry. Each call is recorded with the year and folder that were current, so that
// the caller's pointing of the year can be checked.

#include <string>
#include <vector>

namespace jx {

// BILANSOTWARCIASRODKOWTRWALYCH(argument): builds the fixed-asset opening balance in the
// year that RokKsiegowy and KatalogDanych name. The roll-over passes false. True when the
// balance was built.
bool BILANSOTWARCIASRODKOWTRWALYCH(bool argument);
// Whether the fixed-asset library that builds the balance is there; without it nothing of the
// fixed assets is carried into a new year.
bool jestBibliotekaSrodkowTrwalych();

namespace aktywa {

struct WywolanieBilansu {
    bool argument = false;
    int rokKsiegowy = 0;
    std::string katalogDanych;
};

// The calls made so far, in order.
const std::vector<WywolanieBilansu>& wywolaniaBilansu();
// What the next calls answer, as a library that is there; for tests of the callers.
void ustawWynikBilansu(bool wynik);
// Forgets the calls: no library again, every call answering false.
void resetuj();

} // namespace aktywa
} // namespace jx
