#pragma once
// Stands in for the manual library: the user manual object oInstrukcja that the start-up
// creates and the Help menu opens.

#include "Wartosc.h"

namespace jx {

class Instrukcja : public Obiekt {
public:
    Instrukcja();
    // Instrukcja():new(topic): opens the manual at the topic (a page path such as
    // "sprzedaz/dokumenty/ksef.html").
    explicit Instrukcja(std::string temat);
    std::string nazwaKlasy() const override { return "Instrukcja"; }
    // open() and show() return at once.
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;

    static int ileUtworzonych();
    static void resetuj(); // for tests
    // The topic of the last manual opened at a topic; empty when none was.
    static std::string ostatniTemat();
};

} // namespace jx
