#pragma once
// What the tests of an editor opened on a value another program damaged share: the responder
// that keeps the refusals to be checked, the one that cancels every question (each installs
// itself for its lifetime), and the check of the stored value the editor left.

#include "Komunikaty.h"
#include "Wartosc.h"

#include <gtest/gtest.h>

#include <optional>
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

// The stored value after the editor ended: the number typed and saved, or, when none was, the
// damaged bytes as another program wrote them (the field's leading spaces aside).
inline void sprawdzWartoscPoEdycji(const Wartosc& w, std::optional<double> wpisana, const std::string& uszkodzona)
{
    if (wpisana) {
        EXPECT_FALSE(w.jestUszkodzona());
        EXPECT_EQ(w.liczbaLubZero(), *wpisana);
    } else {
        ASSERT_TRUE(w.jestUszkodzona());
        std::string bajty(w.bajtyUszkodzone());
        bajty.erase(0, bajty.find_first_not_of(' '));
        EXPECT_EQ(bajty, uszkodzona);
    }
}

} // namespace jx::testy
