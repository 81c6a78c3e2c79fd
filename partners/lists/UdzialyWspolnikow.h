#pragma once
// The partners' shares in words and the daily check that they add up to 100 %, as the
// partners list shows them. This is the least form the list needs: the check compares the
// month-start shares UDZIAL01 .. UDZIAL12 of all rows with exactly 100 % and says nothing
// about the changes within a month; the full day-by-day check with its tolerance replaces
// it in this one place.

#include "Data.h"

#include <array>
#include <string>
#include <vector>

namespace jx::udzialy {

// The share with the fewest decimals (0 to 6) that show it, followed by "%": 50%, 12.5%.
std::string UdzialSlownie(double udzial);
// The year's shares in words, ranges of equal share merged: "50% od stycznia do 14 marca,
// 30% od 15 marca do grudnia".
std::string OpisUdzialowNaturalnie(const std::array<double, 12>& udzialy, const std::array<std::string, 12>& zmiany,
                                   int rok);
// The error texts of the year's WSPOLNIK (opened in a work area of its own, the caller's
// area selected again), in calendar order; empty when the shares add up.
std::vector<std::string> SprawdzSumeUdzialow();

} // namespace jx::udzialy
