#pragma once
// The built-in statutory rows of a table (XDLDATA) as the completion steps read them: each
// row an array of {column name, value} pairs, a pair found by its exact name.

#include "Wartosc.h"

#include <string_view>

namespace jx {

class ObszarRoboczy;

// The value of the row's first pair named exactly so; NIL when the row has none.
Wartosc wartoscPary(const Wartosc& wiersz, std::string_view nazwa);
// The same, a runtime error when the row has no such pair (the step then ends and reports).
Wartosc wymaganaPara(const Wartosc& wiersz, std::string_view nazwa);
// Writes every pair of the row, in order, into the current record of the area; a name the
// table has no column for is passed over. The caller holds the record's lock.
void zapiszPary(ObszarRoboczy& obszar, const Wartosc& wiersz);

} // namespace jx
