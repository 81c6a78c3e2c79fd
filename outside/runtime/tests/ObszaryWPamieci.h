/*
 * Backs the DostepDoPol interface with plain vectors, so an expression can read and write fields
 * with no table files behind it. A test opens tables, picks an area and a row, and installs the
 * object through ZainstalowaneObszary. A field name is then resolved to a position by pozycjaPola,
 * and that position goes to wartoscPola or zapiszPole, which work on the current row of the given
 * area.
 */
#pragma once
// Work areas held in memory for tests of compiled expressions: a few tables with named
// fields and rows, one selected, each with a current row.

#include "DostepDoPol.h"

#include <atomic>
#include <cctype>
#include <string>
#include <vector>

namespace jx::testy {

class ObszaryWPamieci : public DostepDoPol {
public:
    struct Tabela {
        std::string alias;
        std::vector<std::string> pola;
        std::vector<std::vector<Wartosc>> wiersze;
        std::size_t biezacy = 0;
        std::uint64_t generacja = 0;
    };

    // Opens a table in area `obszar` (1-based), replacing what was there, and selects it.
    void otworz(int obszar, std::string alias, std::vector<std::string> pola, std::vector<std::vector<Wartosc>> wiersze,
                std::uint64_t generacja = 0)
    {
        // Areas skipped on the way exist too: opening area 3 first leaves 1 and 2 with no fields
        // or rows and generation 0. Growing may move the tables, so a reference from tabela() must
        // not be kept across this call.
        if (static_cast<std::size_t>(obszar) > tabele_.size()) tabele_.resize(static_cast<std::size_t>(obszar));
        // One counter serves every instance, so automatic numbers differ between objects as well;
        // the first is 101. Passing 0 asks for one.
        static std::atomic<std::uint64_t> licznik{100};
        tabele_[static_cast<std::size_t>(obszar) - 1] =
            Tabela{std::move(alias), std::move(pola), std::move(wiersze), 0, generacja ? generacja : ++licznik};
        wybrany_ = obszar;
    }
    void wybierz(int obszar) { wybrany_ = obszar; }
    // The row counts from 0 and is not checked here; a bad one throws std::out_of_range at the
    // next field access.
    void idz(std::size_t wiersz) { tabela(wybrany_).biezacy = wiersz; }
    Tabela& tabela(int obszar) { return tabele_.at(static_cast<std::size_t>(obszar) - 1); }
    int zapytaniaOPozycje() const { return zapytania_; }

    int biezacyObszar() const override { return wybrany_; }
    int obszarAliasu(std::string_view alias) const override
    {
        for (std::size_t i = 0; i < tabele_.size(); ++i)
            if (rowneBezWielkosci(tabele_[i].alias, alias)) return static_cast<int>(i) + 1;
        return 0;
    }
    std::uint64_t generacja(int obszar) const override { return tab(obszar).generacja; }
    int pozycjaPola(int obszar, std::string_view pole) const override
    {
        // Failed lookups count too.
        ++zapytania_;
        const auto& p = tab(obszar).pola;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (rowneBezWielkosci(p[i], pole)) return static_cast<int>(i);
        return -1;
    }
    Wartosc wartoscPola(int obszar, int pozycja) const override
    {
        const auto& t = tab(obszar);
        return t.wiersze.at(t.biezacy).at(static_cast<std::size_t>(pozycja));
    }
    void zapiszPole(int obszar, int pozycja, const Wartosc& wartosc) override
    {
        auto& t = tabela(obszar);
        t.wiersze.at(t.biezacy).at(static_cast<std::size_t>(pozycja)) = wartosc;
    }

private:
    static bool rowneBezWielkosci(std::string_view a, std::string_view b)
    {
        // Sizes are compared in bytes and folding goes byte by byte, so in the "C" locale only
        // ASCII letters match across case.
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
    const Tabela& tab(int obszar) const { return tabele_.at(static_cast<std::size_t>(obszar) - 1); }

    std::vector<Tabela> tabele_;
    int wybrany_ = 0;
    mutable int zapytania_ = 0;
};

// Installs the areas for this thread for the lifetime of the guard.
class ZainstalowaneObszary {
public:
    explicit ZainstalowaneObszary(DostepDoPol& d) { ustawDostepDoPol(&d); }
    // Leaves nothing installed rather than the previous object, so guards must not be nested.
    ~ZainstalowaneObszary() { ustawDostepDoPol(nullptr); }
};

} // namespace jx::testy
