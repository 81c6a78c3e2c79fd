#pragma once
// Fixture of the counterparty tests: a temporary data root with the register KLIENT in
// "Tabele" and the year's DZIENNIK (the catalogue's columns and the counterparty copy
// columns), a few rows in each, the shell's markers and company settings.

#include "parties/Kontrahent.h"

#include "PomocTabel.h"

#include "Katalog.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace jx::testy {

using WierszTabeli = std::vector<std::pair<std::string, Wartosc>>;

// Company settings with the members the counterparty model reads.
class UstawieniaTestowe : public Obiekt {
public:
    std::map<std::string, Wartosc> wartosci;
    std::string nazwaKlasy() const override { return "UstawieniaTestowe"; }
    Wartosc wyslij(std::string_view metoda, Argumenty) override
    {
        const auto it = wartosci.find(UPPER(std::string(metoda)));
        return it == wartosci.end() ? Wartosc() : it->second;
    }
};

// The copy columns of a document row, with the widths the test rows need.
inline std::vector<PoleTabeli> kolumnyKopii()
{
    return {{"NAZWA_SKR", 'C', 40, 0}, {"NAZWA_PEL", 'C', 100, 0}, {"ADRES", 'C', 60, 0},   {"KOD", 'C', 10, 0},
            {"MIASTO", 'C', 40, 0},    {"KRAJ", 'C', 30, 0},       {"NIP_KOD", 'C', 2, 0},  {"NIP", 'C', 20, 0},
            {"ID_WEW", 'C', 20, 0},    {"PESEL", 'C', 11, 0},      {"TELEFON", 'C', 30, 0}, {"EMAIL", 'C', 40, 0}};
}

class KartotekaKontrahentow : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* marker : {"cKontrahentIncydentalny", "cKontrahentAnonimowy", "cKontrahentBrak"})
            ZmiennePubliczne::ustaw(marker, "#");
        ZmiennePubliczne::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(ustawienia_)));
    }
    void TearDown() override
    {
        podstawy::Kontrahent::zakoncz();
        PULAZBIOROW().zamknijWszystkie();
        for (const char* zmienna :
             {"cKontrahentIncydentalny", "cKontrahentAnonimowy", "cKontrahentBrak", "oUstawieniaFirmy"})
            ZmiennePubliczne::usun(zmienna);
    }

    void ustawPNIDAKJN(const Wartosc& w) { ustawienia_->wartosci["PNIDAKJN"] = w; }

    // KLIENT of the catalogue in "Tabele" with the rows.
    void kartoteka(const std::vector<WierszTabeli>& wiersze)
    {
        const auto plik = k_.korzen / "Tabele" / "KLIENT";
        ASSERT_TRUE(XDLCREATE(plik.string(), "KLIENT"));
        dopisz(plik.string() + ".DBF", wiersze);
    }
    // A KLIENT of an older layout with only some columns.
    void kartotekaZKolumnami(const std::vector<PoleTabeli>& pola, const std::vector<WierszTabeli>& wiersze)
    {
        const auto plik = k_.korzen / "Tabele" / "KLIENT.DBF";
        TabelaDbf::utworz(plik, pola);
        dopisz(plik.string(), wiersze);
    }

    // The year's DZIENNIK: the catalogue's columns and the copy columns it lacks (or the
    // given columns in their place).
    std::string dziennik(const std::vector<WierszTabeli>& wiersze, std::vector<PoleTabeli> kopia = kolumnyKopii())
    {
        // The catalogue's columns but the copy columns, which are the test's own (a test
        // leaves one out to see a table without it).
        std::vector<PoleTabeli> pola;
        for (const PoleTabeli& p : Katalog::tabela("DZIENNIK")->pola) {
            bool kopiowana = false;
            for (const PoleTabeli& q : kolumnyKopii())
                kopiowana = kopiowana || q.nazwa == p.nazwa;
            if (!kopiowana) pola.push_back(p);
        }
        pola.insert(pola.end(), kopia.begin(), kopia.end());
        const auto plik = k_.korzen / "2024" / "DZIENNIK.DBF";
        TabelaDbf::utworz(plik, pola);
        dopisz(plik.string(), wiersze);
        return plik.string();
    }

    // Opens the table and stands on record n; gives the work area.
    static int otworzNa(const std::string& plik, std::uint32_t n)
    {
        const int obszar = OTWORZZBIOR(plik);
        EXPECT_GT(obszar, 0);
        biezacyObszar().idzDo(n);
        return obszar;
    }

    TymczasowyKorzen k_{2024};

private:
    static void dopisz(const std::string& plik, const std::vector<WierszTabeli>& wiersze)
    {
        KontekstZbioru tabela;
        ASSERT_TRUE(tabela.otworz(plik));
        for (const WierszTabeli& w : wiersze) {
            ASSERT_TRUE(RECAPPEND());
            // A column the table lacks is left out of the row.
            for (const auto& [nazwa, wartosc] : w)
                if (biezacyObszar().maPole(nazwa)) biezacyObszar().ustawPole(nazwa, wartosc);
            RECUNLOCK();
        }
    }

    std::shared_ptr<UstawieniaTestowe> ustawienia_ = std::make_shared<UstawieniaTestowe>();
};

// The register's rows of the tests.
inline const std::vector<WierszTabeli>& wierszeKartoteki()
{
    static const std::vector<WierszTabeli> wiersze = {
        {{"NAZWA_SKR", "ABC"},
         {"NAZWA_PEL", "ABC Sp. z o.o.#Oddział#"},
         {"ADRES", "ul. Kartotekowa 1"},
         {"KOD", "00-001"},
         {"MIASTO", "Warszawa"},
         {"KRAJ", "Polska"},
         {"NIP_KOD", "PL"},
         {"NIP", "1234563218"},
         {"PESEL", "85031512344"},
         {"TELEFON", "22 111 11 11"},
         {"EMAIL", "abc@kartoteka.pl"},
         {"ILN", "5900000000001"},
         {"ID_WEW", "K-1"},
         {"TP", true}},
        {{"NAZWA_SKR", "MUELLER"},
         {"NAZWA_PEL", "Müller &amp;&hash; Söhne &hash;1"},
         {"ADRES", "Hauptstraße 5"},
         {"KOD", "10115"},
         {"MIASTO", "Berlin"},
         {"KRAJ", "Niemcy"},
         {"NIP_KOD", "DE"},
         {"NIP", "123456789"},
         {"ILN", "4000000000001"},
         {"DLN", "4000000000002"}},
        {{"NAZWA_SKR", "#"},
         {"NAZWA_PEL", "Klient jednorazowy"},
         {"KRAJ", "Czechy"},
         {"NIP_KOD", "CZ"},
         {"NIP", "12345678"},
         {"ID_WEW", "J-1"}},
        {{"NAZWA_SKR", "BEZNAZWY"}, {"ADRES", "ul. Pusta 3"}, {"MIASTO", "Gdańsk"}},
    };
    return wiersze;
}

} // namespace jx::testy
