#pragma once
// Fixture of the currency and exchange-rate tests: rows written into the catalogue's
// tables of a temporary data root, and the caches and settings of the classes reset
// around each test.

#include "vat/Waluta.h"

#include "Katalog.h"
#include "PomocTabel.h"
#include "Ustawienia.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace jx::testy {

using WierszTabeli = std::vector<std::pair<std::string, Wartosc>>;

// Appends rows to the data root's table, making it from the catalogue first.
inline void dopisz(const std::string& tabela, const std::vector<WierszTabeli>& wiersze)
{
    const auto plik = sciezkaTabeli(tabela);
    if (!std::filesystem::exists(plik)) {
        std::string bez = plik.string();
        bez.resize(bez.size() - 4); // without ".DBF"
        ASSERT_TRUE(XDLCREATE(bez, tabela));
    }
    KontekstZbioru k;
    ASSERT_TRUE(k.otworz(tabela));
    for (const auto& w : wiersze) {
        ASSERT_TRUE(RECAPPEND());
        for (const auto& [pole, wartosc] : w)
            biezacyObszar().ustawPole(pole, wartosc);
        RECUNLOCK();
    }
}

// Every row of the table, the named columns of each.
inline std::vector<std::vector<Wartosc>> wiersze(const std::string& tabela, const std::vector<std::string>& kolumny)
{
    std::vector<std::vector<Wartosc>> wynik;
    KontekstZbioru k;
    if (!k.otworz(tabela)) return wynik;
    for (auto& o = biezacyObszar(); !o.eof(); o.pomin()) {
        std::vector<Wartosc> w;
        for (const auto& kolumna : kolumny)
            w.push_back(o.pole(kolumna));
        wynik.push_back(std::move(w));
    }
    return wynik;
}

class WalutyTestowe : public ::testing::Test {
protected:
    void SetUp() override
    {
        podstawy::Waluta::resetCache();
        // Settings of the test's own, downloads on; every rate service on a loopback port
        // where nothing listens, so no test can reach a public service.
        Ustawienia::ustawKatalog((korzen_.korzen / "Ustawienia").string());
        for (const char* k : {"AdresApiNBP", "AdresPlikowNBP", "AdresStronyNBP", "AdresEBC"})
            ustaw("Kursy", k, "http://127.0.0.1:1/");
    }
    static void ustaw(const std::string& sekcja, const std::string& klucz, const std::string& wartosc)
    {
        auto ini = Ustawienia::ini("Ustawienia");
        ini->update(sekcja, klucz, wartosc);
        ASSERT_TRUE(ini->save());
    }
    void TearDown() override
    {
        KontekstZbioru::zamknijWszystkie();
        podstawy::Waluta::resetCache();
        Ustawienia::ustawKatalog("");
    }
    TymczasowyKorzen korzen_;
};

} // namespace jx::testy
