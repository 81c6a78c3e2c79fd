#pragma once
// BLOKPOLA: the display block of a browser column from a field name or an expression text,
// evaluated with the browser's row current.

#include "Wartosc.h"

#include <string>

namespace jx {

// The type letter (C, N, D, L) is the column's; the block gives the value as it is and
// leaves its display to the browser. A syntax error raises the runtime error here.
BlokPtr BLOKPOLA(const std::string& poleLubWyrazenie, const std::string& typ = "C");

} // namespace jx
