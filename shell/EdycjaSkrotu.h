#pragma once
// The record editor of one keyboard shortcut (a row of SKROTY): a key from the key
// dictionary KLAWISZE and a function from the catalogue FUNKCJE. It stores the key's name
// and code and the function's name and expression, and keeps one function per key code.

#include "OknoEdycji.h"

namespace jx {
class PolePrzegladarki;
}

namespace jx::shell {

class EdycjaSkrotu : public OknoEdycji {
public:
    static constexpr const char* TEKST_KLAWISZA = "Pole klawisza nie zostało wypełnione";
    static constexpr const char* TEKST_FUNKCJI = "Pole funkcji nie zostało wypełnione";
    static constexpr const char* TEKST_ZAJETEGO =
        "Do tego klawisza przypisana jest już funkcja, usuń najpierw asocjację tego klawisza, lub edytuj ją";
    enum { KLAWISZ = 1, FUNKCJA = 2 };

    void TworzPola() override;
    bool SaZmiany() override;
    void ZapiszZmiany() override;
    bool PolaWypelnione() override;
    void WypelnijPola() override;

    PolePrzegladarki* poleKlawisza() const;
    PolePrzegladarki* poleFunkcji() const;

    // Whether a row of SKROTY other than record pominiety (0: none) has this key code;
    // read through an opening of its own, so the list's position stays.
    static bool klawiszZajety(const Wartosc& kod, long pominiety);
};

} // namespace jx::shell
