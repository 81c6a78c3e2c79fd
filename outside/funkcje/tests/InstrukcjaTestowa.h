#pragma once
// The user manual (oInstrukcja) as far as a window uses it: counts how often it was shown.

#include "Wartosc.h"

#include <string>
#include <string_view>

namespace jx::testy {

class InstrukcjaTestowa : public Obiekt {
public:
    int pokazania = 0;
    std::string nazwaKlasy() const override { return "Instrukcja"; }
    Wartosc wyslij(std::string_view metoda, Argumenty) override
    {
        if (metoda == "show") ++pokazania;
        return {};
    }
};

} // namespace jx::testy
