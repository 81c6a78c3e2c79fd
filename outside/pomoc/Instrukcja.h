#pragma once
// Stands in for the manual library: the user manual object oInstrukcja that the start-up
// creates and the Help menu opens.

#include "Wartosc.h"

namespace jx {

class Instrukcja : public Obiekt {
public:
    Instrukcja();
    std::string nazwaKlasy() const override { return "Instrukcja"; }
    // open() and show() return at once.
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;

    static int ileUtworzonych();
    static void resetuj(); // for tests
};

} // namespace jx
