#pragma once
// The documents of the schedule tests, all of 2024: payables of DOST (FZ 1 booked in two rows
// plus one row due later, FZ 2 paid in March, FZ 3 entered and paid in January), receivables
// of KLI (FS 1 overpaid, FS 2 paid in part), the warehouse documents not yet booked (PZ 1 and
// FA 4 listed; PZ 2 booked, PZ 3 without an invoice number and INNY's PZ 5 never), and the
// representatives: DOST's is KL in KLIENT, PZ 1 carries WH, INNY's booked PZ 5 carries the
// invoice number FZ 1 with ZZ.

#include "DaneRozliczen.h"

#include "SilnikXql.h"
#include "Tekst.h"

#include <string>
#include <vector>

namespace jx::testy {

inline void dokumentyTerminarza(KorzenRozliczen& k)
{
    const Data sty10(2024, 1, 10), lut1(2024, 2, 1), sty5(2024, 1, 5), mar1(2024, 3, 1);
    const auto ksiegowy = [](const char* skrot, const char* numer, Data data, int typ, double wartosc, double zaplacono,
                             Data termin) {
        return wpis(skrot, numer, data,
                    {{"ROZL_TYP", typ},
                     {"WARTOSC_R", wartosc},
                     {"WARTOSC_Z", zaplacono},
                     {"TERMIN_P", termin},
                     {"FORMA_P", "przelew"},
                     {"NAZWA_PEL", std::string(skrot) + " sp. z o.o."}});
    };
    k.tabela("DZIENNIK", {ksiegowy("DOST", "FZ 1", sty10, 2, 100, 0, Data(2024, 1, 24)),
                          ksiegowy("DOST", "FZ 1", sty10, 2, 50, 0, Data(2024, 1, 24)),
                          ksiegowy("DOST", "FZ 1", sty10, 2, 30, 0, Data(2024, 2, 10)),
                          ksiegowy("DOST", "FZ 2", lut1, 2, 200, 200, Data(2024, 2, 15)),
                          ksiegowy("KLI", "FS 1", sty5, 1, 100, 120, Data(2024, 1, 19)),
                          ksiegowy("KLI", "FS 2", mar1, 1, 500, 100, Data(2024, 3, 15))});
    k.tabela("WPISY", {ksiegowy("DOST", "FZ 3", sty10, 2, 80, 80, Data(2024, 1, 24))});
    k.tabela("ZAPLATK", {zaplata("DOST", "FZ 2", lut1, Data(2024, 3, 5), 200),
                         zaplata("DOST", "FZ 3", sty10, Data(2024, 1, 20), 80),
                         zaplata("KLI", "FS 1", sty5, Data(2024, 1, 6), 120),
                         zaplata("KLI", "FS 2", mar1, Data(2024, 3, 10), 100)});
    const auto magazynowy = [](const char* symbol, double numer, const char* skrot, const char* faktura, int stan,
                               double wartosc, const char* przedstawiciel) {
        return naglowek(symbol, numer, Data(2024, 4, 1),
                        {{"NAZWA_SKR", skrot},
                         {"FAKTURA", faktura},
                         {"STAN", stan},
                         {"DATA_FAKT", Data(2024, 4, 1)},
                         {"TERMIN", Data(2024, 4, 15)},
                         {"WARTOSC_D", wartosc},
                         {"WARTOSC_F", wartosc},
                         {"PRZED_HAND", przedstawiciel}});
    };
    k.tabela("OBROTYD",
             {magazynowy("PZ ", 1, "DOST", "FZ 9", 0, 300, "WH"), magazynowy("PZ ", 2, "DOST", "FZ 8", 1, 400, ""),
              magazynowy("PZ ", 3, "DOST", "", 0, 500, ""), magazynowy("FA ", 4, "KLI", "FS 9", 0, 250, ""),
              magazynowy("PZ ", 5, "INNY", "FZ 1", 1, 10, "ZZ")});
    k.wspolna("KLIENT", {{{"NAZWA_SKR", "DOST"}, {"PRZED_HAND", "KL"}}, {{"NAZWA_SKR", "KLI"}}});
}

// Beside the schedule's documents, those of the sums (foreign payments at their own rate, at
// the document's, without any) and records whose key misses a payment's by one part: the
// document date a day off, the short name in small letters, a number with a leading blank, no
// date with a payment of no document date (a match in the files, none on the server), and a
// 2023 record with its payment in the 2023 file.
inline void zaplatyNaDzien(KorzenRozliczen& k)
{
    dokumentyRozliczen(k);
    const Data lut1(2024, 2, 1), lut2(2024, 2, 2);
    k.tabela("DZIENNIK", {wpis("DOST", "FZ 2", lut2, {{"ROZL_TYP", 2}, {"WARTOSC_R", 200.0}}),
                          wpis("dost", "FZ 2", lut1, {{"ROZL_TYP", 2}, {"WARTOSC_R", 200.0}}),
                          wpis("DOST", " FZ 2", lut1, {{"ROZL_TYP", 2}, {"WARTOSC_R", 200.0}}),
                          wpis("DOST", "FZ 7", Data(), {{"ROZL_TYP", 2}, {"WARTOSC_R", 70.0}})});
    k.tabela("ZAPLATK", {zaplata("DOST", "FZ 7", Data(), Data(2024, 1, 2), 70)});
    const Data d2023(2023, 6, 1);
    k.tabela("DZIENNIK", {wpis("DOST", "FZ 2", d2023, {{"ROK", 2023}, {"WARTOSC_R", 90.0}})}, 2023);
    k.tabela("WPISY", {}, 2023);
    k.tabela("ZAPLATK", {zaplata("DOST", "FZ 2", d2023, Data(2024, 2, 20), 90)}, 2023);
}

// The paid amount as of each of four dates of every DZIENNIK and WPISY record of 2023 and
// 2024, from the payments of the record's year.
inline std::vector<double> zaplaconeNaDni()
{
    std::vector<double> w;
    for (const int rok : {2023, 2024})
        for (const char* t : {"FROM DZIENNIK WHERE ROK={1}", "FROM WPISY WHERE ROK={1}"}) {
            if (!XQL(t, rok)) continue;
            while (XQLNEXT())
                for (const Data& d : {Data(2024, 1, 31), Data(2024, 2, 1), Data(2024, 2, 29), Data(2024, 3, 31)})
                    w.push_back(podstawy::FunkcjeRozliczenia::zaplacono(false, d, rok).liczba());
            XQLCLOSE();
        }
    return w;
}

// A schedule as lines "number|value|paid|due in the currency|WPISY/DZIENNIK/OBROTYD|representative".
inline std::vector<std::string> opisTerminarza(const podstawy::Terminarz& t)
{
    std::vector<std::string> opis;
    for (const auto& w : t) {
        if (w.size() != 27) {
            opis.push_back("wiersz o " + std::to_string(w.size()) + " pozycjach");
            continue;
        }
        const auto l = [&](std::size_t p) { return STRTRIM(w[p - 1].jakoLiczba()); };
        opis.push_back(TRIM(w[1].jakoTekst()) + "|" + l(11) + "|" + l(15) + "|" + l(23) + "|" + l(24) + "/" + l(25) +
                       "/" + l(26) + "|" + TRIM(w[26].jakoTekst()));
    }
    return opis;
}

} // namespace jx::testy
