#pragma once
// Depreciation of fixed assets (FunkcjeAmortyzacji): the tables of a year and of a month's
// copy, depreciation months as words and month keys, the de-minimis limit, the company's
// suspension, the values of an asset and its charges, the monthly computation and the end
// date. A stateless class; the fixed-asset module calls it by name, mostly on the asset whose
// SRODKI row is the current record of the selected work area.

#include "Data.h"
#include "Wartosc.h"

#include <optional>
#include <string>

namespace jx::podstawy {

class FunkcjeAmortyzacji {
public:
    // ---- tables and calendar ----

    // The path of a fixed-asset table without extension: the year's folder under the data
    // root, or its month copy "ST-mm" when a month (1..12) is given.
    static std::string tabela(int rok, int miesiac, const std::string& nazwa);
    // "Marzec 2024" for the key "202403"; the month is held within 1..12.
    static std::string SlownyMiesiacAmortyzacji(const std::string& klucz);
    // The month key ("yyyymm") of a month number (of the year, RokKsiegowy when none), a date
    // or a key text; months beyond 12 run into the following years; a month <= 0 gives "".
    static std::string NumerycznyMiesiacAmortyzacji(const Wartosc& miesiac, std::optional<int> rok = {});
    // The key of the month after it.
    static std::string NastepnyNumerycznyMiesiacAmortyzacji(const Wartosc& miesiac, std::optional<int> rok = {});
    // The year's de-minimis limit of WSST; 999999999 when the year has no row.
    static double limitDeMinimis(std::optional<int> rok = {});
    // Whether the company's activity is suspended in that month (month 0 is December of the
    // year before). Another year is asked of that year's company, which is loaded for the
    // question; a year without data is answered by the current company (its December for a
    // later year, its January for an earlier one).
    static bool CzyFirmaZawieszona(int rok, int miesiac);
    // "miesięczna", "kwartalna", "roczna", or the code itself; NIL reads CZEST_O of the
    // current row.
    static std::string CzestotliwoscOdpisu(const Wartosc& kod = {});

    // Registers the class and its class methods by name.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
