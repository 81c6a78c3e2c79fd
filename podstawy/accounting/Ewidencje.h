#pragma once
// The book's numbered sub-registers: whether they are in use and which one is shown.
// Holds the class variables the main window's toolbar reads; the choice window that sets
// them comes with the accounting documents.

#include "Wartosc.h"

#include <string>

namespace jx::podstawy {

class Ewidencje {
public:
    // Class variables (Ewidencje:EwidencjeAktywne ...), for the running program only.
    static bool EwidencjeAktywne;
    static int PokazNumerEwidencji;
    static int NumerEwidencji;
    static std::string OpisEwidencji;

    // "" when sub-registers are not in use or the argument is no number, else three digits.
    static std::string KrotkiNumer(const Wartosc& numer);

    // Ewidencje():KrotkiNumer(n) and the class variables by name in the class registry.
    static void zarejestrujKlase();
    static void resetuj(); // for tests
};

} // namespace jx::podstawy
