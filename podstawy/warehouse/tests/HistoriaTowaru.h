#pragma once
// Three years of one goods item's history, tie-free, worked out by hand, for the stock, FIFO
// and last-price tests on files and on the SQL server.
//
// Goods 01/A (card 2024: STAN 12, REZERWA 2, CENA 50, CENA_ZAK 9). Records per year's file:
//   2022: 1 PZ 1  02-01 +10 at 10.00 (K1)        2 WZ 1 03-01 -4 at 30 (K1)
//         3 PZ 2  06-01 +5 at 12.00 EUR, rate 4 (K2)
//   2023: 1 FA 1  01-10 -3 at 35 gross (K1)      2 KPZ 1 02-01 price of PZ 1 10 -> 11 on 10
//         3 FW 1  03-01 100 (moves no stock)     4 PZ 3 05-01 +8 at 20.00 gross, rate 22 (K1)
//   2024: 1 WZ 2  01-15 -6 at 40 (K2)            2 KWZ 1 02-01 -1 (a unit returned)
//         3 KPZ 2 03-01 PZ 3 lowered by 2, gross  4 PZ 4 04-01 +3 at 15.00 less 10 % (K2)
// Stock: 11 at the end of 2022, 16 at the end of 2023, 12 now.
// Goods 01/B: STAN 20, one receipt PZ 5 2024-05-01 of 5 at 7.00. 01/S: a service. 01/C: STAN 2,
// REZERWA 5.

#include "DaneMagazynu.h"

namespace jx::testy {

inline Wiersz ruch(int rok, const char* symbol, double numer, Data data, Wiersz pola, double id)
{
    Wiersz w{{"ROK", rok},       {"SYMBOL", symbol}, {"MIESIAC", 0},     {"NUMER", numer},
             {"MAGAZYN", "01 "}, {"INDEX", "A"},     {"DATA_DOK", data}, {"ID", id}};
    w.insert(w.end(), pola.begin(), pola.end());
    return w;
}

inline Wiersz naglowekRuchu(int rok, const char* symbol, double numer, Data data, Wiersz pola = {})
{
    Wiersz w{{"ROK", rok}, {"SYMBOL", symbol}, {"MIESIAC", 0}, {"NUMER", numer}, {"DATA_DOK", data}};
    w.insert(w.end(), pola.begin(), pola.end());
    return w;
}

inline void historiaTowaru(KorzenMagazynu& k)
{
    k.tabela("OBROTYT",
             {ruch(2022, "PZ ", 1, Data(2022, 2, 1), {{"ILOSC", 10}, {"CENA", 10}, {"STAWKAVAT", 22}}, 1),
              ruch(2022, "WZ ", 1, Data(2022, 3, 1), {{"ILOSC", 4}, {"CENA", 30}, {"STAWKAVAT", 22}}, 2),
              ruch(2022, "PZ ", 2, Data(2022, 6, 1), {{"ILOSC", 5}, {"CENA", 12}, {"STAWKAVAT", 22}}, 3)},
             2022);
    k.tabela(
        "OBROTYT",
        {ruch(2023, "FA ", 1, Data(2023, 1, 10), {{"ILOSC", 3}, {"CENA", 35}, {"STAWKAVAT", 22}}, 4),
         ruch(2023, "KPZ", 1, Data(2023, 2, 1),
              {{"ILOSC", 0}, {"ILOSC_RZ", 10}, {"CENA", 11}, {"CENA_RZ", 10}, {"STAWKAVAT", 22}, {"STAWKA_RZ", 22}}, 5),
         ruch(2023, "FW ", 1, Data(2023, 3, 1), {{"ILOSC", 100}, {"CENA", 1}}, 6),
         ruch(2023, "PZ ", 3, Data(2023, 5, 1), {{"ILOSC", 8}, {"CENA", 20}, {"STAWKAVAT", 22}}, 7)},
        2023);
    Wiersz pz5 = ruch(2024, "PZ ", 5, Data(2024, 5, 1), {{"ILOSC", 5}, {"CENA", 7}, {"STAWKAVAT", 22}}, 12);
    pz5[5].second = Wartosc("B");
    k.tabela(
        "OBROTYT",
        {ruch(2024, "WZ ", 2, Data(2024, 1, 15), {{"ILOSC", 6}, {"CENA", 40}, {"STAWKAVAT", 22}}, 8),
         ruch(2024, "KWZ", 1, Data(2024, 2, 1), {{"ILOSC", -1}, {"CENA", 40}, {"STAWKAVAT", 22}}, 9),
         ruch(2024, "KPZ", 2, Data(2024, 3, 1),
              {{"ILOSC", -2}, {"ILOSC_RZ", 8}, {"CENA", 20}, {"CENA_RZ", 20}, {"STAWKAVAT", 22}, {"STAWKA_RZ", 22}},
              10),
         ruch(2024, "PZ ", 4, Data(2024, 4, 1), {{"ILOSC", 3}, {"CENA", 15}, {"RABAT", 10}, {"STAWKAVAT", 22}}, 11),
         pz5},
        2024);
    k.tabela("OBROTYD",
             {naglowekRuchu(2022, "PZ ", 1, Data(2022, 2, 1), {{"NAZWA_SKR", "K1"}}),
              naglowekRuchu(2022, "WZ ", 1, Data(2022, 3, 1), {{"NAZWA_SKR", "K1"}}),
              naglowekRuchu(2022, "PZ ", 2, Data(2022, 6, 1), {{"NAZWA_SKR", "K2"}, {"WALUTA", "EUR"}, {"KURS", 4}})},
             2022);
    k.tabela("OBROTYD",
             {naglowekRuchu(2023, "FA ", 1, Data(2023, 1, 10), {{"NAZWA_SKR", "K1"}, {"CENA_BRT", true}}),
              naglowekRuchu(2023, "KPZ", 1, Data(2023, 2, 1),
                            {{"KROK", 2022}, {"KSYMBOL", "PZ "}, {"KMIESIAC", 0}, {"KNUMER", 1}}),
              naglowekRuchu(2023, "PZ ", 3, Data(2023, 5, 1), {{"NAZWA_SKR", "K1"}, {"CENA_BRT", true}})},
             2023);
    k.tabela("OBROTYD",
             {naglowekRuchu(2024, "WZ ", 2, Data(2024, 1, 15), {{"NAZWA_SKR", "K2"}}),
              naglowekRuchu(2024, "KPZ", 2, Data(2024, 3, 1),
                            {{"KROK", 2023}, {"KSYMBOL", "PZ "}, {"KMIESIAC", 0}, {"KNUMER", 3}, {"CENA_BRT", true}}),
              naglowekRuchu(2024, "PZ ", 4, Data(2024, 4, 1), {{"NAZWA_SKR", "K2"}}),
              naglowekRuchu(2024, "PZ ", 5, Data(2024, 5, 1), {{"NAZWA_SKR", "K3"}})},
             2024);
    k.tabela("TOWAR", {{{"MAGAZYN", "01 "},
                        {"INDEX", "A"},
                        {"TOWAR", true},
                        {"STAN", 12},
                        {"REZERWA", 2},
                        {"CENA", 50},
                        {"CENA_ZAK", 9}},
                       {{"MAGAZYN", "01 "}, {"INDEX", "B"}, {"TOWAR", true}, {"STAN", 20}, {"CENA_ZAK", 6}},
                       {{"MAGAZYN", "01 "}, {"INDEX", "S"}, {"TOWAR", false}, {"STAN", 3}},
                       {{"MAGAZYN", "01 "}, {"INDEX", "C"}, {"TOWAR", true}, {"STAN", 2}, {"REZERWA", 5}}});
}

} // namespace jx::testy
