#pragma once
// The answers of the stock, FIFO and last-price methods as texts, so that a table of cases
// reads them and the files and the SQL server can be compared answer by answer.

#include "HistoriaTowaru.h"

#include "RejestrKlas.h"
#include "Tekst.h"

#include <string>
#include <vector>

namespace jx::testy {

inline std::string opisPozycji(const Wartosc& p)
{
    if (p.jestData()) return DTOS(p.data());
    if (p.jestTablica()) return DTOS(p[1].jakoData()) + "/" + STRTRIM(p[2].jakoLiczba());
    return p.jakoTekst();
}

// Each batch as "quantity price YYYYMMDD record".
inline std::vector<std::string> partie(const Wartosc& w)
{
    std::vector<std::string> v;
    for (std::size_t i = 1; i <= w.dlugosc(); ++i)
        v.push_back(STRTRIM(w[i][1].liczba()) + " " + STRTRIM(w[i][2].liczba()) + " " + DTOS(w[i][3].jakoData()) + " " +
                    STRTRIM(w[i][4].liczba()));
    return v;
}

// {price, gross} as "price T|F", NIL as "NIL".
inline std::string cena(const Wartosc& w)
{
    if (w.jestNil()) return "NIL";
    return STRTRIM(w[1].liczba()) + (w[2].jakoLogiczna() ? " T" : " F");
}

// Every answer over the history: stock at the end of each month of the three years, FIFO at
// the end of each quarter, at every line of 2023 with and without it, and the last prices.
inline std::vector<std::string> wynikiStanow()
{
    auto wywolaj = [](const char* m, std::vector<Wartosc> a) {
        return RejestrKlas::instancja().wywolaj("FunkcjeMagazynu", m, a);
    };
    std::vector<std::string> w;
    for (int rok = 2022; rok <= 2024; ++rok)
        for (int miesiac = 1; miesiac <= 12; ++miesiac) {
            const Data d(rok, miesiac, Data::dniWMiesiacu(rok, miesiac));
            w.push_back(STRTRIM(wywolaj("stan", {"01 ", "A", d}).liczba()));
            if (miesiac % 3 == 0)
                for (const std::string& p : partie(wywolaj("stanFifo", {"01 ", "A", d})))
                    w.push_back(p);
        }
    for (double rekord = 1; rekord <= 4; ++rekord) {
        const Data dni[] = {Data(2023, 1, 10), Data(2023, 2, 1), Data(2023, 3, 1), Data(2023, 5, 1)};
        const Wartosc p{Wartosc(dni[static_cast<int>(rekord) - 1]), Wartosc(rekord)};
        for (bool wlacznie : {true, false}) {
            w.push_back(STRTRIM(wywolaj("stan", {"01 ", "A", p, Wartosc(), wlacznie}).liczba()));
            for (const std::string& b : partie(wywolaj("stanFifo", {"01 ", "A", p, wlacznie})))
                w.push_back(b);
        }
    }
    for (const char* k : {"K1", "K2", "K3"}) {
        w.push_back(cena(wywolaj("ostatniaCenaZakupu", {FILL(k, 40), "01 ", "A"})));
        w.push_back(cena(wywolaj("ostatniaCenaZakupu", {FILL(k, 40), "01 ", "B"})));
        w.push_back(cena(wywolaj("ostatniaCenaSprzedazy", {FILL(k, 40), "01 ", "A"})));
    }
    return w;
}

} // namespace jx::testy
