#pragma once
// Stands in for the tax forms library: the least that the program's start-up and
// shutdown call. It records each call so that the order of the start can be checked.

namespace jx {

// Sets up the forms' public variables at start-up.
void FORMULARZEZMIENNE();
// Ends the forms library's work at shutdown.
void ZAKONCZENIEFORMULARZA();

int ileFormularzeZmienne();
int ileZakonczenieFormularza();
void resetujFormularz(); // for tests

} // namespace jx
