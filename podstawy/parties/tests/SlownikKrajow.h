#pragma once
// Fixture of the country tests: a temporary data root whose "Tabele" may hold the
// dictionary KRAJ with a few rows, and a dictionary emptied before and after each test.

#include "parties/KodKraju.h"

#include "PomocTabel.h"

#include "Katalog.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace jx::testy {

using WierszKraju = std::array<const char*, 4>; // ALPHA3, KRAJ, NAZWA, EN

// The member states and the United Kingdom as a dictionary holds them (ISO codes, so
// Greece is GR here), with a few countries from outside the Union.
inline const std::vector<WierszKraju>& krajeSlownika()
{
    static const std::vector<WierszKraju> kraje = {
        {"AUT", "AT", "Austria", "Austria"},
        {"BEL", "BE", "Belgia", "Belgium"},
        {"BGR", "BG", "Bułgaria", "Bulgaria"},
        {"CYP", "CY", "Cypr", "Cyprus"},
        {"CZE", "CZ", "Republika Czeska", "Czech Republic"},
        {"DEU", "DE", "Niemcy", "Germany"},
        {"DNK", "DK", "Dania", "Denmark"},
        {"EST", "EE", "Estonia", "Estonia"},
        {"GRC", "GR", "Grecja", "Greece"},
        {"ESP", "ES", "Hiszpania", "Spain"},
        {"FIN", "FI", "Finlandia", "Finland"},
        {"FRA", "FR", "Francja", "France"},
        {"GBR", "GB", "Wielka Brytania", "United Kingdom"},
        {"HUN", "HU", "Węgry", "Hungary"},
        {"HRV", "HR", "Chorwacja", "Croatia"},
        {"IRL", "IE", "Irlandia", "Ireland"},
        {"ITA", "IT", "Włochy", "Italy"},
        {"LTU", "LT", "Litwa", "Lithuania"},
        {"LUX", "LU", "Luksemburg", "Luxembourg"},
        {"LVA", "LV", "Łotwa", "Latvia"},
        {"MLT", "MT", "Malta", "Malta"},
        {"NLD", "NL", "Holandia", "Netherlands"},
        {"POL", "PL", "Polska", "Poland"},
        {"PRT", "PT", "Portugalia", "Portugal"},
        {"ROU", "RO", "Rumunia", "Romania"},
        {"SWE", "SE", "Szwecja", "Sweden"},
        {"SVK", "SK", "Słowacja", "Slovakia"},
        {"SVN", "SI", "Słowenia", "Slovenia"},
        {"NOR", "NO", "Norwegia", "Norway"},
        {"UKR", "UA", "Ukraina", "Ukraine"},
        {"CHE", "CH", "Szwajcaria", "Switzerland"},
        {"USA", "US", "Stany Zjednoczone", "United States"},
    };
    return kraje;
}

class SlownikKrajow : public ::testing::Test {
protected:
    void SetUp() override { podstawy::KodKraju::initClass(); }
    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        podstawy::KodKraju::initClass();
    }

    // Creates KRAJ in "Tabele" (when missing) and appends the rows.
    void dopiszKraje(const std::vector<WierszKraju>& wiersze)
    {
        const std::string sciezka = (k_.korzen / "Tabele" / "KRAJ").string();
        if (!std::filesystem::exists(sciezka + ".DBF")) {
            ASSERT_TRUE(XDLCREATE(sciezka, "KRAJ"));
        }
        KontekstZbioru kraj;
        ASSERT_TRUE(kraj.otworz("KRAJ"));
        for (const WierszKraju& w : wiersze) {
            ASSERT_TRUE(RECAPPEND());
            ObszarRoboczy& obszar = biezacyObszar();
            obszar.ustawPole("ALPHA3", Wartosc(w[0]));
            obszar.ustawPole("KRAJ", Wartosc(w[1]));
            obszar.ustawPole("NAZWA", Wartosc(w[2]));
            obszar.ustawPole("EN", Wartosc(w[3]));
            RECUNLOCK();
        }
    }
    void slownikZTabeli() { dopiszKraje(krajeSlownika()); }

    TymczasowyKorzen k_{2024};
};

} // namespace jx::testy
