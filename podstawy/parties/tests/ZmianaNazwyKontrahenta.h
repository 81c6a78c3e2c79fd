#pragma once
// Fixture of the rename and further-party tests: a data root with the years 2023, 2024
// (the current one) and 2025, the register KLIENT, and helpers that make a dependent table
// (kept once in "Tabele" or one year's file) with rows, and read its rows back.

#include "KartotekaKontrahentow.h"

#include "Katalog.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace jx::testy {

// The copy columns of a dependent table; the town under MIASTO or MIEJSCOWOS.
inline std::vector<PoleTabeli> polaZKopia(const char* kolumnaMiasta = "MIASTO")
{
    return {{"NAZWA_SKR", 'C', 40, 0},   {"NAZWA_PEL", 'C', 250, 0}, {"ADRES", 'C', 100, 0}, {"KOD", 'C', 10, 0},
            {kolumnaMiasta, 'C', 50, 0}, {"NIP_KOD", 'C', 2, 0},     {"NIP", 'C', 20, 0},    {"KRAJ", 'C', 40, 0}};
}

class TabeleZalezne : public KartotekaKontrahentow {
protected:
    void SetUp() override
    {
        KartotekaKontrahentow::SetUp();
        for (const char* rok : {"2023", "2025"})
            std::filesystem::create_directories(k_.korzen / rok);
    }

    // The file of a table: in "Tabele" (rok 0) or in the year's folder.
    std::filesystem::path plik(const std::string& tabela, int rok = 0) const
    {
        return (rok == 0 ? k_.korzen / "Tabele" : k_.korzen / std::to_string(rok)) / (tabela + ".DBF");
    }

    // Makes the table's file with the rows: the catalogue's columns (so that its index tags
    // build) and the given columns it lacks, in the code page given (made anew).
    std::filesystem::path tabela(const std::string& nazwa, int rok, const std::vector<PoleTabeli>& kolumny,
                                 const std::vector<WierszTabeli>& wiersze,
                                 const KodowanieZnakow& kodowanie = KodowanieZnakow::cp852())
    {
        std::vector<PoleTabeli> pola;
        if (const OpisTabeli* opis = Katalog::tabela(nazwa)) pola = opis->pola;
        for (const PoleTabeli& k : kolumny) {
            bool jest = false;
            for (const PoleTabeli& p : pola)
                jest = jest || p.nazwa == k.nazwa;
            if (!jest) pola.push_back(k);
        }
        const auto p = plik(nazwa, rok);
        // made anew: the file and its index go first
        for (const auto& e : std::filesystem::directory_iterator(p.parent_path()))
            if (e.path().stem() == p.stem()) std::filesystem::remove(e.path());
        TabelaDbf::utworz(p, pola, kodowanie);
        dopiszDo(p, wiersze);
        return p;
    }

    static void dopiszDo(const std::filesystem::path& p, const std::vector<WierszTabeli>& wiersze)
    {
        KontekstZbioru t;
        ASSERT_TRUE(t.otworz(p.string()));
        for (const WierszTabeli& w : wiersze) {
            ASSERT_TRUE(RECAPPEND());
            for (const auto& [nazwa, wartosc] : w)
                biezacyObszar().ustawPole(nazwa, wartosc);
            RECUNLOCK();
        }
    }

    // The rows of a file in record order: each column's text, trailing blanks removed
    // (numbers and dates as the runtime writes them).
    static std::vector<std::map<std::string, std::string>> wiersze(const std::filesystem::path& p)
    {
        std::vector<std::map<std::string, std::string>> wynik;
        KontekstZbioru t;
        EXPECT_TRUE(t.otworz(p.string(), Wartosc(0))) << p;
        ObszarRoboczy& o = biezacyObszar();
        for (o.naPoczatek(); !o.eof(); o.pomin()) {
            std::map<std::string, std::string> w;
            for (const PoleTabeli& pole : o.tabela().pola()) {
                const Wartosc v = o.pole(pole.nazwa);
                w[pole.nazwa] = v.jestTekstem() ? RTRIM(v.tekst()) : v.opis();
            }
            wynik.push_back(w);
        }
        return wynik;
    }
};

} // namespace jx::testy
