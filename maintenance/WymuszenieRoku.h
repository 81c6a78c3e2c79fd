#pragma once
// The year check of the year roll-over: the table of yearly tax parameters ROK exists and
// holds the row of a given year.

#include "Wartosc.h"

namespace jx {

// WYMUSROK(year): creates the table ROK (with its index files) when its file is missing,
// and the year's row with the year's default tax scale when the row is missing, without
// a question. A company taxed by the lump-sum register is then shown the year's lump-sum
// rate editor and the call returns once the rates are confirmed. An existing row is left
// alone. The selected work area is the same after the call.
void WYMUSROK(const Wartosc& rok);

// Makes WYMUSROK reachable by name (once at start-up).
void zarejestrujWymusRok();

} // namespace jx
