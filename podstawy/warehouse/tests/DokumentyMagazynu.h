#pragma once
// The documents of the valuation tests, written out so that their totals can be worked out
// by hand: invoices with net and gross prices, a purchase invoice, a receipt, a warehouse
// document, a one-stop-shop sale, margin invoices in two currencies, and a correction chain.

#include "DaneMagazynu.h"

namespace jx::testy {

inline Wiersz naglowek(const char* symbol, double numer, Data data, Wiersz pola = {})
{
    Wiersz w{{"ROK", 2024}, {"SYMBOL", symbol}, {"MIESIAC", 0}, {"NUMER", numer}, {"DATA_DOK", data}};
    w.insert(w.end(), pola.begin(), pola.end());
    return w;
}

inline Wiersz linia(const char* symbol, double numer, Wiersz pola)
{
    Wiersz w{{"ROK", 2024}, {"SYMBOL", symbol}, {"MIESIAC", 0}, {"NUMER", numer}};
    w.insert(w.end(), pola.begin(), pola.end());
    return w;
}

inline Wiersz pozycja(const char* magazyn, const char* indeks, double ilosc, double cena, double rabat, double stawka)
{
    return {{"MAGAZYN", magazyn}, {"INDEX", indeks}, {"ILOSC", ilosc},
            {"CENA", cena},       {"RABAT", rabat},  {"STAWKAVAT", stawka}};
}

inline const Data maj2024(2024, 5, 10);
inline const Data maj2010(2010, 5, 10);

// The year's documents:
//   FA 1: net prices, 1 x 10.00 -10 % and 1 x 10.00 -10 % at 22, 1 x 5.00 at 3: 18.00 and 5.00;
//   FA 2: the same lines with gross prices;
//   FW 3, PA 4 (receipt, gross prices), WZ 5 (warehouse document) with the same lines;
//   FA 6: the same lines, one-stop-shop type 21 to Germany, in EUR;
//   FA 7, FA 8: margin invoices in PLN and in EUR;
//   FA 10 dated 2010 (22 % and 3 %), corrected by KFA 11 (2024), corrected in turn by KFA 12.
inline void dokumenty(KorzenMagazynu& k)
{
    const Wiersz l1 = pozycja("01 ", "A", 1, 10, 10, 22), l2 = pozycja("01 ", "B", 1, 10, 10, 22),
                 l3 = pozycja("02 ", "C", 1, 5, 0, 3);
    std::vector<Wiersz> linie;
    for (auto [symbol, numer] : std::vector<std::pair<const char*, double>>{
             {"FA ", 1}, {"FA ", 2}, {"FW ", 3}, {"PA ", 4}, {"WZ ", 5}, {"FA ", 6}})
        for (const Wiersz& l : {l1, l2, l3})
            linie.push_back(linia(symbol, numer, l));
    // Margin: 2 x 150.00 bought for 100.00; in EUR 2 x 40.00 bought for 150.00 zł at 4.5.
    linie.push_back(linia("FA ", 7, {{"ILOSC", 2}, {"CENA", 150}, {"CENA_ZAK", 100}, {"STAWKAVAT", 22}}));
    linie.push_back(linia("FA ", 8, {{"ILOSC", 2}, {"CENA", 40}, {"CENA_ZAK", 150}, {"STAWKAVAT", 22}}));
    linie.push_back(linia("FA ", 10, pozycja("01 ", "A", 5, 10, 0, 22)));
    // KFA 11: quantity -2 at 10.00; rate 22 -> 7 of 3 x 10.00; rate 22 -> 7 with a unit more;
    // discount 10 % lessened by 5 points on 4 x 50.00; a line added, 3 x 10.00 at 3.
    const Wiersz korekty[] = {
        {{"ILOSC_RZ", 5}, {"CENA_RZ", 10}, {"STAWKA_RZ", 22}, {"CENA", 10}, {"ILOSC", -2}, {"STAWKAVAT", 22}},
        {{"ILOSC_RZ", 3}, {"CENA_RZ", 10}, {"STAWKA_RZ", 22}, {"CENA", 10}, {"ILOSC", 0}, {"STAWKAVAT", 7}},
        {{"ILOSC_RZ", 3}, {"CENA_RZ", 10}, {"STAWKA_RZ", 22}, {"CENA", 10}, {"ILOSC", 1}, {"STAWKAVAT", 7}},
        {{"ILOSC_RZ", 4},
         {"CENA_RZ", 50},
         {"RABAT_RZ", 10},
         {"STAWKA_RZ", 22},
         {"CENA", 50},
         {"RABAT", -5},
         {"ILOSC", 0},
         {"STAWKAVAT", 22}},
        {{"CENA", 10}, {"ILOSC", 3}, {"STAWKAVAT", 3}},
    };
    for (const Wiersz& l : korekty)
        linie.push_back(linia("KFA", 11, l));
    // KFA 12: the price of 5 units raised from 10.00 to 12.00.
    linie.push_back(
        linia("KFA", 12,
              {{"ILOSC_RZ", 5}, {"CENA_RZ", 10}, {"STAWKA_RZ", 22}, {"CENA", 12}, {"ILOSC", 0}, {"STAWKAVAT", 22}}));
    k.tabela("OBROTYT", linie);

    k.tabela("OBROTYD",
             {naglowek("FA ", 1, maj2024), naglowek("FA ", 2, maj2024, {{"CENA_BRT", true}}),
              naglowek("FW ", 3, maj2024), naglowek("PA ", 4, maj2024, {{"CENA_BRT", true}}),
              naglowek("WZ ", 5, maj2024),
              naglowek("FA ", 6, maj2024,
                       {{"TYP_FAKT", 21}, {"WALUTA", "EUR"}, {"KURS", 4.3}, {"NAZWA_SKR", "K1"}, {"KRAJ", "DE"}}),
              naglowek("FA ", 7, maj2024, {{"FAKTURAT", "marża"}}),
              naglowek("FA ", 8, maj2024, {{"FAKTURAT", "marża"}, {"WALUTA", "EUR"}, {"KURS", 4.5}}),
              naglowek("FA ", 10, maj2010),
              naglowek("KFA", 11, maj2024, {{"KROK", 2024}, {"KSYMBOL", "FA "}, {"KMIESIAC", 0}, {"KNUMER", 10}}),
              naglowek("KFA", 12, maj2024, {{"KROK", 2024}, {"KSYMBOL", "KFA"}, {"KMIESIAC", 0}, {"KNUMER", 11}})});
}

} // namespace jx::testy
