#pragma once
// Fixtures of the settlement tests: a temporary data root with the catalogue's accounting,
// payment and warehouse tables, the currencies EUR (one unit per rate) and HUF (a hundred
// units per rate), and short builders of accounting rows, payments and headers.

#include "settlements/FunkcjeRozliczenia.h"
#include "vat/Waluta.h"

#include "DaneMagazynu.h"

#include "Katalog.h"
#include "TabelaDbf.h"

namespace jx::testy {

inline const Data sty2024(2024, 1, 15);

// An accounting row of the document (short name, number, date) of 2024.
inline Wiersz wpis(const char* skrot, const char* numer, Data data, Wiersz pola)
{
    Wiersz w{{"ROK", 2024}, {"NAZWA_SKR", skrot}, {"NUMER_DOK", numer}, {"DATA", data}, {"ROZL_TYP", 1}};
    w.insert(w.end(), pola.begin(), pola.end());
    return w;
}

inline Wiersz zaplata(const char* skrot, const char* numer, Data dataDok, Data data, double kwota,
                      const char* waluta = "", double kurs = 0)
{
    return {{"NAZWA_SKR", skrot}, {"NUMER_DOK", numer}, {"DATA_DOK", dataDok}, {"DATA", data},
            {"KWOTA", kwota},     {"WALUTA", waluta},   {"KURS", kurs}};
}

class KorzenRozliczen : public KorzenMagazynu {
public:
    KorzenRozliczen()
    {
        podstawy::Waluta::resetCache();
        wspolna("WALUTA", {{{"WALUTA", "EUR"}, {"PRZELICZ", 1}}, {{"WALUTA", "HUF"}, {"PRZELICZ", 100}}});
        for (const char* t : {"DZIENNIK", "WPISY", "ZAPLATK", "OBROTYD", "OBROTYT", "TOWAR"})
            tabela(t, {});
    }
    ~KorzenRozliczen() { podstawy::Waluta::resetCache(); }

    // A table kept once for all years.
    void wspolna(const std::string& nazwa, const std::vector<Wiersz>& wiersze)
    {
        const OpisTabeli* opis = Katalog::tabela(nazwa);
        ASSERT_NE(opis, nullptr) << nazwa;
        const auto p = korzen() / "Tabele" / (nazwa + ".DBF");
        if (!std::filesystem::exists(p)) TabelaDbf::utworz(p, opis->pola);
        const int poprzedni = SELECT();
        ASSERT_GT(OTWORZZBIOR(p.string(), Wartosc(0), false), 0) << p;
        for (const Wiersz& w : wiersze) {
            ASSERT_TRUE(RECAPPEND());
            for (const auto& [kolumna, wartosc] : w)
                biezacyObszar().ustawPole(kolumna, wartosc);
            RECUNLOCK();
        }
        ZAMKNIJZBIOR();
        DBSELECTAREA(poprzedni);
    }
};

} // namespace jx::testy
