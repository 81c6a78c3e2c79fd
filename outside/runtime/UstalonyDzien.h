#pragma once
// Holds Data::dzis() at one day, for a test that compares the program's today with its own;
// an empty date gives the clock back.

#include "Data.h"

namespace jx {

void ustalDzis(Data dzien);

} // namespace jx
