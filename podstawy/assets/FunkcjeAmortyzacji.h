#pragma once
// Depreciation of fixed assets (FunkcjeAmortyzacji): the tables of a year and of a month's
// copy, depreciation months as words and month keys, the de-minimis limit, the company's
// suspension, the values of an asset and its charges, the monthly computation and the end
// date. A stateless class; the fixed-asset module calls it by name, mostly on the asset whose
// SRODKI row is the current record of the selected work area.

#include "Data.h"
#include "Wartosc.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>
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
    // The year's de-minimis limit of WSST; 999999999 when the year has no row. A damaged stored
    // limit is refused (BladWykonania naming the table, field and row): no charge comes from it.
    static double limitDeMinimis(std::optional<int> rok = {});
    // Whether the company's activity is suspended in that month (month 0 is December of the
    // year before). Another year is asked of that year's company, which is loaded for the
    // question; a year without data is answered by the current company (its December for a
    // later year, its January for an earlier one).
    static bool CzyFirmaZawieszona(int rok, int miesiac);
    // "miesięczna", "kwartalna", "roczna", or the code itself; NIL reads CZEST_O of the
    // current row.
    static std::string CzestotliwoscOdpisu(const Wartosc& kod = {});

    // ---- values and yearly charges ----

    static double WartoscPoczatkowaPelna(const std::string& nrInwen, double wartoscPoczatkowa, const Data& zakupu);
    static double WartoscPoczatkowa(const std::string& nrInwen, double wartoscPoczatkowa, const Data& zakupu);
    static double WartoscPoczatkowaRozliczona(const std::string& nrInwen, double wartoscPoczatkowa, const Data& zakupu);
    static double WartoscInwentarzowa(const std::string& nrInwen, double wartoscPoczatkowa, double umorzenie,
                                      const Data& zakupu);
    static double WartoscInwentarzowaRozliczona(const std::string& nrInwen, double wartoscPoczatkowa, double umorzenie,
                                                const Data& zakupu);
    // The inventory value of the asset in the month copy of the key's month; NIL when the
    // copy or the asset in it is missing.
    static Wartosc WartoscInwentarzowaSrodkaTrwalego(const std::string& nrInwen, const std::string& klucz);
    // MSC_AMO of the last charge in the first index order of AMORTYZ; NIL when none.
    static Wartosc OstatniMiesiacAmortyzacji();
    static bool BylaAmortyzacja();
    static bool BylaAmortyzacjaDlaSrodka(const std::string& nrInwen);
    // The deductible percentage of the asset's charges in the year; none without a row.
    static std::optional<double> PrzygotujKUP(const std::string& nrInwen, std::optional<int> rok = {});
    static double WartoscOdpisowAmortyzacyjnychWRoku(const std::string& nrInwen, std::optional<int> rok = {},
                                                     bool kup = false);
    static double WartoscOdpisowAmortyzacyjnychDoRokuWlacznie(const std::string& nrInwen, std::optional<int> rok = {},
                                                              bool kup = false);
    // The months over which the current asset's yearly charge is spread: 12 with SEZONR,
    // else the "T" months of SEZON, 12 when none.
    static int liczbaMiesiecy();

    // ---- the monthly computation ----

    struct Wynik {
        double odpis = 0.0;        // the month's charge
        double umorzenie = 0.0;    // accumulated depreciation before it
        int metoda = 0;            // method applied (3 when a one-off rule applied)
        Wartosc wykorzystanyLimit; // de-minimis amount used in the year after it, or NIL
        bool zawieszona = false;   // skipped because the activity was suspended
    };
    struct Parametry {
        std::optional<int> rok;
        std::optional<int> miesiac;
        bool zapisz = false;
        std::optional<double> doUmorzenia;
        std::optional<double> wykorzystanyLimit;
        bool wedlugCzestotliwosci = true;
        std::optional<Data> likwidacji;
        // A projection's change documents not settled yet: from the month "yyyymm" (as a number)
        // each counts in, the initial value it adds, as a saving computation would settle it.
        std::vector<std::pair<int, double>> nierozliczone;
    };
    // The suspension of a month as the computation asks it; CzyFirmaZawieszona by default.
    using Zawieszenie = std::function<bool(int rok, int miesiac)>;

    // The charge of the current asset for one month; with zapisz, the change documents up to
    // the month are settled and the asset row (locked by the caller) gets its new values, both
    // stored before the call returns, as one unit (see JednostkaPrzeliczenia.h).
    static Wynik przelicz(const Parametry& a);
    static Wynik przelicz(const Parametry& a, const Zawieszenie& zawieszenie);

    // The record of the asset's last saving computation in the year's folder; empty without a
    // data root.
    static std::filesystem::path plikPrzeliczenia(int rok, const std::string& nrInwen);
    // Called after each step of a saving computation reaches the tables or the disk (for tests
    // that stop the program there).
    static void ustawPunktKontrolnyPrzeliczenia(std::function<void()> punkt);

    // The month in which the current asset's depreciation ends, in words; "" when none can
    // be given; "(więcej niż 10 lat)" beyond ten projected years.
    static std::string dataZakonczeniaAmortyzacji();

    // Registers the class and its class methods by name.
    static void zarejestrujKlase();

private:
    // zagniezdzony: a month summed by a quarterly or yearly charge of the same call.
    static Wynik przeliczMiesiac(const Parametry& a, const Zawieszenie& zawieszenie, bool zagniezdzony);
};

} // namespace jx::podstawy
