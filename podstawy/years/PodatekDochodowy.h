#pragma once
// Personal income tax of one year: the scale tax with its tax-reducing amount, the flat
// tax, the rate of an income, the brackets of an income range, and the reliefs (monthly
// tax-reducing amount, middle-class relief). The scale of a year is one row of ROK.

#include "Wartosc.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace jx::podstawy {

// The columns of one ROK row that the income tax reads.
struct ParametryRoku {
    int rok = 0;                      // ROK_KS
    std::array<double, 4> stawki{};   // STAWKA1..STAWKA4, percent
    std::array<double, 3> progi{};    // PROG_POD1..PROG_POD3, upper limits of brackets 1..3
    std::array<double, 4> progiRup{}; // PROG_RUP1..PROG_RUP4, non-zero: no tax-reducing amount
    int iloscPr = 0;                  // ILOSC_PR, number of rates less three
    double kwotaZmniejszajaca = 0;    // KW_ZM_POD, 0 = derived from ULGA_POD
    double kwotaWolna = 0;            // ULGA_POD
    // Why the row gives no tax (a damaged number, named by table, field and row); "" when it does.
    std::string odmowa;

    // A row of built-in pairs {name, value}; names are compared in capitals, a column
    // that the row does not carry stays 0.
    static ParametryRoku zPar(const Wartosc& wiersz);
};

// The rate of a bracket and whether the tax-reducing amount applies in it.
struct StawkaPodatku {
    double stawka = 0;
    bool kwotaZmniejszajaca = true;
    bool operator==(const StawkaPodatku&) const = default;
};

// The part of an income range that falls into one bracket.
struct CzescPrzedzialu {
    double poczatek = 0;
    double koniec = 0;
    double stawka = 0;
    bool kwotaZmniejszajaca = true;
    bool operator==(const CzescPrzedzialu&) const = default;
};

// Where the ROK rows come from: the table (one row by year) and the built-in rows of
// the catalogue (XDLDATA "ROK": rows of {name, value} pairs).
struct ZrodloRoku {
    std::function<std::optional<ParametryRoku>(int rok)> wierszTabeli;
    std::function<Wartosc()> wierszeWbudowane;
};

class PodatekDochodowy {
public:
    // A left-out year or month is RokKsiegowy or MiesiacKsiegowy.
    using Rok = std::optional<int>;
    using Miesiac = std::optional<int>;

    // The scale tax of an income, two decimals, never below 0. A year without a ROK row
    // takes the built-in row of the year, else the newest earlier year's row.
    // A year whose own row holds a damaged number has no scale: every amount below is then 0
    // and means nothing, so a caller asks odmowaSkali first and gives none with its reason.
    static std::string odmowaSkali(Rok rok = {});
    static double obliczPodatek(double dochod, Rok rok = {}, Miesiac miesiac = {});
    // The flat 19 % tax.
    static double obliczPodatekLiniowy(double dochod);
    // The yearly tax-reducing amount from a tax-free amount and a rate.
    static double obliczKwoteZmniejszajacaPodatek(Rok rok, double kwotaWolna, double stawka);
    static StawkaPodatku stawkaPodatku(double dochod, Rok rok = {}, Miesiac miesiac = {});
    static std::vector<CzescPrzedzialu> stawkiPodatku(double poczatek, double koniec, Rok rok = {},
                                                      Miesiac miesiac = {});

    // The monthly tax-reducing amount; 0 when no row is found.
    static double ulgaPodatkowa(Rok rok = {}, Miesiac miesiac = {});
    static double ulgaDlaKlasySredniej(double kwota);
    static double ulgaDlaKlasySredniejZaliczkaMiesieczna(double kwota);

    // The scale tax on a row already read; the whole computation without any table.
    static double podatekZeSkali(const ParametryRoku& wiersz, double dochod, int rok, int miesiac,
                                 bool odliczacKwoteZmniejszajaca);

    // The source of ROK rows in use; the previous one is returned so a caller can put it back.
    static ZrodloRoku ustawZrodlo(ZrodloRoku zrodlo);
    // The source that reads the ROK table and the catalogue's built-in rows.
    static ZrodloRoku zrodloDomyslne();

    // PodatekDochodowy:<operation> in the class registry (the internal one is not reachable).
    static void zarejestrujKlase();

private:
    static double obliczUlgePodatkowa(int rok, int miesiac, double kwotaZmniejszajaca, double stawka,
                                      double kwotaWolna);
};

} // namespace jx::podstawy
