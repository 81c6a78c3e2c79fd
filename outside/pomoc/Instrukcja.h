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
    // open() and show() open the manual and return at once. No manual ships with this
    // version yet: they tell the user so (TEKST_NIEDOSTEPNOSCI).
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;

    static constexpr const char* TEKST_NIEDOSTEPNOSCI = "Instrukcja programu nie jest dostępna w tej wersji programu.";
    // Opens the manual (at the last topic given).
    static void otworz();

    static int ileUtworzonych();
    static void resetuj(); // for tests
    // The topic of the last manual opened at a topic; empty when none was.
    static std::string ostatniTemat();
};

} // namespace jx
