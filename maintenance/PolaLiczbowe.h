#pragma once
// What the number fields of the current row store, read from their bytes. A read turns any
// stored text into some number ("2e1" into 20, "1,5" into 1.5, "abc" into 0), so a check or a
// computation that must not act on a value nobody wrote looks at the bytes first.

#include "SilnikTabeli.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jx {

// Digits with an optional sign and point, or blanks only (the field's empty value).
bool tekstLiczby(std::string_view t);

// The number fields of the current row whose stored text is no number, with that text as
// stored (the table's code page, untrimmed).
std::vector<std::pair<std::string, std::string_view>> polaLiczboweZTekstem();

// Whether a number fits a number field's layout as the table layer writes it (rounded to the
// field's decimals, right-aligned in its width).
bool miesciSieWPolu(const PoleTabeli& pole, double wartosc);

} // namespace jx
