#pragma once
// Responders of the tests of an editor's save over a row another program damaged: one keeps the
// refusals to be checked, the other cancels every question. Each installs itself for its lifetime.

#include "Komunikaty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jx::testy {

// The damage is named by a notice; refusals are kept to be checked; any other message fails the test.
struct ZapisOdmow : Rozmowca {
    ZapisOdmow() { ustawRozmowce(this); }
    ~ZapisOdmow() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        if (k.rodzaj == RodzajKomunikatu::Niepowodzenie)
            odmowy.push_back(k.tekst);
        else if (k.rodzaj != RodzajKomunikatu::Powiadomienie)
            ADD_FAILURE() << k.tekst;
        return {true, false};
    }
    std::vector<std::string> odmowy;
};

// Answers every message "Anuluj" and keeps the kinds shown, in order.
struct AnulujacyRozmowca : Rozmowca {
    AnulujacyRozmowca() { ustawRozmowce(this); }
    ~AnulujacyRozmowca() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        rodzaje.push_back(k.rodzaj);
        return {false, false, true};
    }
    std::vector<RodzajKomunikatu> rodzaje;
};

} // namespace jx::testy
