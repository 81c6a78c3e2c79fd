#pragma once
// The Polish name of a month in the nominative ("Styczeń" for 1), as the public array
// MiesiacE holds it; the program's own names where the array is not set.

#include <string>

namespace jx {

std::string nazwaMiesiacaE(int miesiac);

} // namespace jx
