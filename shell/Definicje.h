#pragma once
// The program-wide public variables: the start-up's own (declared first by INICJALIZACJA)
// and those of DEFINICJE, with their starting values. Both the program and the shared
// library read them by name from jx::ZmiennePubliczne.

#include "Data.h"
#include "Wartosc.h"

#include <string_view>

namespace jx::shell {

// PUBLIC name without a value: an existing variable keeps its value, a new one is NIL.
void deklaruj(std::string_view nazwa);

// The start-up's public variables (oInstrukcja, gFirma, gFirmaZrodlo ... lTrybTestowania).
void deklarujZmienneStartowe();

// DEFINICJE: every program-wide public variable in its order, with ODSWIEZSCIEZKI called
// between the folders and TypNumeracji. dzis gives RokKsiegowy (today's year).
void DEFINICJE(const Data& dzis = Data::dzis());

// For tests: forget every public variable, so the next start begins as a fresh process.
void resetujZmienne();

} // namespace jx::shell
