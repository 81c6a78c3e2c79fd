#pragma once
// Stands in for the printing library: the least that the program's start-up calls.
// It records each call so that the order of the start can be checked.

namespace jx {

// Sets up the printers' variables at start-up.
void DRUKARKAINIT();
// Sets up the dot-matrix printers' variables at start-up.
void DRUKARKAIGLOWAINIT();

int ileDrukarkaInit();
int ileDrukarkaIglowaInit();
void resetujDrukarke(); // for tests

} // namespace jx
