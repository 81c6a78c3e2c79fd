#pragma once
// Stands in for the printing library: the least that the program's start-up calls and the
// money text of an amount. It records each start-up call so that the order of the start can
// be checked.

#include <string>

namespace jx {

// ZLOTY(amount): the amount as money text, "12 000,00 zł" (rounded to the grosz).
std::string ZLOTY(double kwota);
// The same amount without the currency, "12 000,00", as printed in a table's column.
std::string KWOTA(double kwota);
// A percentage as printed and shown: a decimal comma and the sign, "8,5%", "100,00%".
std::string PROCENT(double wartosc, int miejsca);

// Sets up the printers' variables at start-up.
void DRUKARKAINIT();
// Sets up the dot-matrix printers' variables at start-up.
void DRUKARKAIGLOWAINIT();

int ileDrukarkaInit();
int ileDrukarkaIglowaInit();
void resetujDrukarke(); // for tests

} // namespace jx
