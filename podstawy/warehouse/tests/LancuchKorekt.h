#pragma once
// A correction chain across a year end, written out so the state of every position can be
// worked out by hand:
//   FA 1/2024: A 10 x 10.00 at 23; B 5 x 20.00 -10 % at 23; C 2 x 100.00 at 8 (its twins kept
//              in step with the current values, as an uncorrected invoice has them);
//   KFA 1/2024: A 2 units less; B's price to 18.00 and 5 points more discount (15 % after);
//               C unchanged; a line D 3 x 7.00 at 23 added;
//   KFA 1/2025 (the next year's file), with `drugaKorekta`: A one unit more; B unchanged
//               (its 15 % now the discount before); C and D unchanged.
// Every line has its own ID; the long texts carry Polish letters.

#include "DaneMagazynu.h"

#include <vector>

namespace jx::testy {

inline Wiersz liniaKorekty(double rok, const char* symbol, double numer, double id, Wiersz pola)
{
    Wiersz w{{"ROK", rok}, {"SYMBOL", symbol}, {"MIESIAC", 0}, {"NUMER", numer}, {"ID", id}};
    w.insert(w.end(), pola.begin(), pola.end());
    return w;
}

inline Wiersz naglowekKorekty(double rok, const char* symbol, double numer, Wiersz pola = {})
{
    Wiersz w{{"ROK", rok}, {"SYMBOL", symbol}, {"MIESIAC", 0}, {"NUMER", numer}};
    w.insert(w.end(), pola.begin(), pola.end());
    return w;
}

inline Wiersz korygujeFA1()
{
    return {{"KROK", 2024}, {"KSYMBOL", "FA "}, {"KMIESIAC", 0}, {"KNUMER", 1}, {"TYP_K", 2}};
}

// The state of a position: its goods, name, quantity, price, discount (before any further
// correction) and rate.
inline Wiersz pozycjaLancucha(const char* indeks, const char* nazwa, double ilosc, double cena, double rabat,
                              double stawka)
{
    return {{"MAGAZYN", "01 "},
            {"INDEX", indeks},
            {"NAZWA", nazwa},
            {"JM", "szt"},
            {"ILOSC", ilosc},
            {"CENA", cena},
            {"RABAT", rabat},
            {"STAWKAVAT", stawka},
            {"ILOSC_RZ", ilosc},
            {"CENA_RZ", cena},
            {"RABAT_RZ", rabat},
            {"STAWKA_RZ", stawka},
            {"NAZWA_RZ", nazwa},
            {"CENA_WAZ", 7.5},
            {"GTU", "GTU_06"},
            {"GTU_RZ", "GTU_06"},
            {"SWW", "25.94"},
            {"SWW_RZ", "25.94"},
            {"OPIS", std::string("Opis pozycji ") + indeks + ": źdźbło"},
            {"OPIS_RZ", std::string("Opis pozycji ") + indeks + ": źdźbło"}};
}

// A correction line: before (quantity, price, discount, rate) and the after-fields (quantity
// change, price, discount change, rate).
inline Wiersz zmiana(const char* indeks, const char* nazwa, double iloscRz, double cenaRz, double rabatRz,
                     double stawkaRz, double ilosc, double cena, double rabat, double stawka)
{
    return {{"MAGAZYN", "01 "},
            {"INDEX", indeks},
            {"NAZWA", nazwa},
            {"NAZWA_RZ", nazwa},
            {"JM", "szt"},
            {"ILOSC_RZ", iloscRz},
            {"CENA_RZ", cenaRz},
            {"RABAT_RZ", rabatRz},
            {"STAWKA_RZ", stawkaRz},
            {"ILOSC", ilosc},
            {"CENA", cena},
            {"RABAT", rabat},
            {"STAWKAVAT", stawka},
            {"CENA_WAZ", 7.5},
            {"GTU", "GTU_06"},
            {"GTU_RZ", "GTU_06"},
            {"SWW", "25.94"},
            {"SWW_RZ", "25.94"},
            {"OPIS", std::string("Opis pozycji ") + indeks + ": źdźbło"},
            {"OPIS_RZ", std::string("Opis pozycji ") + indeks + ": źdźbło"}};
}

inline void lancuchKorekt(KorzenMagazynu& k, bool drugaKorekta)
{
    std::vector<Wiersz> linie2024 = {
        liniaKorekty(2024, "FA ", 1, 101, pozycjaLancucha("A", "Śruba łączna M8", 10, 10, 0, 23)),
        liniaKorekty(2024, "FA ", 1, 102, pozycjaLancucha("B", "Wiertło żółte", 5, 20, 10, 23)),
        liniaKorekty(2024, "FA ", 1, 103, pozycjaLancucha("C", "Klucz dynamometryczny", 2, 100, 0, 8)),
        liniaKorekty(2024, "KFA", 1, 111, zmiana("A", "Śruba łączna M8", 10, 10, 0, 23, -2, 10, 0, 23)),
        liniaKorekty(2024, "KFA", 1, 112, zmiana("B", "Wiertło żółte", 5, 20, 10, 23, 0, 18, 5, 23)),
        liniaKorekty(2024, "KFA", 1, 113, zmiana("C", "Klucz dynamometryczny", 2, 100, 0, 8, 0, 100, 0, 8)),
        liniaKorekty(2024, "KFA", 1, 114, zmiana("D", "Nasadka ćwierćcalowa", 0, 0, 0, 23, 3, 7, 0, 23)),
    };
    k.tabela("OBROTYT", linie2024, 2024);
    k.tabela("OBROTYD",
             {naglowekKorekty(2024, "FA ", 1, {{"FAKTURA", "1/2024"}, {"DATA_FAKT", Data(2024, 11, 5)}}),
              naglowekKorekty(2024, "KFA", 1, korygujeFA1())},
             2024);
    std::vector<Wiersz> linie2025;
    std::vector<Wiersz> naglowki2025;
    if (drugaKorekta) {
        linie2025 = {
            liniaKorekty(2025, "KFA", 1, 121, zmiana("A", "Śruba łączna M8", 8, 10, 0, 23, 1, 10, 0, 23)),
            liniaKorekty(2025, "KFA", 1, 122, zmiana("B", "Wiertło żółte", 5, 18, 15, 23, 0, 18, 0, 23)),
            liniaKorekty(2025, "KFA", 1, 123, zmiana("C", "Klucz dynamometryczny", 2, 100, 0, 8, 0, 100, 0, 8)),
            liniaKorekty(2025, "KFA", 1, 124, zmiana("D", "Nasadka ćwierćcalowa", 3, 7, 0, 23, 0, 7, 0, 23)),
        };
        naglowki2025 = {naglowekKorekty(2025, "KFA", 1, korygujeFA1())};
    }
    // The next year's folder is there in both cases: a chain is walked over every year kept.
    k.tabela("OBROTYT", linie2025, 2025);
    k.tabela("OBROTYD", naglowki2025, 2025);
}

} // namespace jx::testy
