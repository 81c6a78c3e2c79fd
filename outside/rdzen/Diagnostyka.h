#pragma once
// The trace file of the diagnostics mode ("-d"): one time-stamped line per trace call.

#include <exception>
#include <string>

namespace jx {

class Diagnostyka {
public:
    static bool wlaczona();
    // Switches tracing on into the given file (appended to); an empty path switches it off.
    static void wlacz(const std::string& plikSladu);
    static void trace(const std::string& tekst);
    static void trace(double liczba);
    // An error of a guarded step: always written when tracing is on.
    static void raportujBlad(const std::exception& blad);
    static void raportujBlad(const std::string& opis);
    // Traces "Asercja" and the text when the condition fails; answers the condition.
    static bool assertTrue(bool warunek, const std::string& tekst);
    static void zakoncz();
};

} // namespace jx
