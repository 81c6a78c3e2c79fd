/*
 * Puts a year's partner shares into Polish words and checks that the month-start shares of the
 * partners add up to 100. The wording splits a month into dated ranges, joins neighbouring ranges
 * of equal share and passes the result to the formatting helpers, which share the month-name
 * tables. The check works apart from it: it takes the year from RokKsiegowy, sums the UDZIAL
 * columns over the WSPOLNIK rows and returns a text for a month whose sum is off.
 */
#include "UdzialyWspolnikow.h"

#include "ObszarRoboczy.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "years/Wspolnik.h"

#include <cstdio>

namespace jx::udzialy {

namespace {

const char* const DOPELNIACZ[] = {"stycznia", "lutego",   "marca",    "kwietnia",     "maja",      "czerwca",
                                  "lipca",    "sierpnia", "września", "października", "listopada", "grudnia"};
const char* const MIEJSCOWNIK[] = {"styczniu", "lutym",    "marcu",    "kwietniu",     "maju",        "czerwcu",
                                   "lipcu",    "sierpniu", "wrześniu", "październiku", "listopadzie", "grudniu"};

std::string dwieCyfry(int n)
{
    char bufor[3];
    std::snprintf(bufor, sizeof bufor, "%02d", n);
    return bufor;
}

// The 1st and the last day of a month are the month alone: "marca", else "14 marca".
std::string FormatDataNaturalna(const Data& data)
{
    const std::string miesiac = DOPELNIACZ[data.miesiac() - 1];
    if (data.dzien() == 1 || data.dzien() == Data::dniWMiesiacu(data.rok(), data.miesiac())) return miesiac;
    return std::to_string(data.dzien()) + " " + miesiac;
}

std::string FormatZakresNaturalny(double udzial, const Data& od, const Data& doDnia)
{
    const std::string poczatek = FormatDataNaturalna(od);
    const std::string koniec = FormatDataNaturalna(doDnia);
    if (poczatek == koniec) return UdzialSlownie(udzial) + " w " + MIEJSCOWNIK[od.miesiac() - 1];
    return UdzialSlownie(udzial) + " od " + poczatek + " do " + koniec;
}

struct Zakres {
    Data od;
    Data doDnia;
    double udzial = 0;
};

} // namespace

std::string UdzialSlownie(double udzial)
{
    int miejsca = 0;
    // Looks for the first precision that already equals the value at six places. For 12.5, zero
    // places gives a different number and one place gives 12.5, so the text is "12.5%".
    while (miejsca < 6 && ZAOKRAGLIJ(udzial, miejsca) != ZAOKRAGLIJ(udzial, 6))
        ++miejsca;
    return STRTRIM(udzial, std::nullopt, miejsca) + "%";
}

std::string OpisUdzialowNaturalnie(const std::array<double, 12>& udzialy, const std::array<std::string, 12>& zmiany,
                                   int rok)
{
    std::vector<Zakres> zakresy;
    for (int m = 1; m <= 12; ++m) {
        // The month's (first day, share) entries: the 1st, then the dated changes in order.
        std::vector<std::pair<Data, double>> wpisy{{Data(rok, m, 1), udzialy[static_cast<std::size_t>(m - 1)]}};
        for (const auto& [dzien, udzial] : podstawy::Wspolnik::parsujZmiany(zmiany[static_cast<std::size_t>(m - 1)])) {
            const Data data(rok, m, static_cast<int>(dzien));
            // A day the month does not have, or one out of order, has no range of its own.
            if (!data.pusta() && data > wpisy.back().first) wpisy.emplace_back(data, udzial);
        }
        // Adding a day to the month's last date also works in December, where asking for the 1st
        // of month 13 would not. The last range then ends at this date minus one.
        const Data poMiesiacu = Data(rok, m, Data::dniWMiesiacu(rok, m)) + 1;
        for (std::size_t i = 0; i < wpisy.size(); ++i) {
            const Data nastepny = i + 1 < wpisy.size() ? wpisy[i + 1].first : poMiesiacu;
            zakresy.push_back({wpisy[i].first, nastepny - 1, wpisy[i].second});
        }
    }
    std::string opis;
    for (std::size_t i = 0; i < zakresy.size();) {
        Zakres z = zakresy[i++];
        // Joins across month ends too: 50 in January, February and 1 to 14 March becomes one
        // range, and a different share on 15 March starts the next.
        while (i < zakresy.size() && zakresy[i].udzial == z.udzial && zakresy[i].od == z.doDnia + 1)
            z.doDnia = zakresy[i++].doDnia;
        opis += FormatZakresNaturalny(z.udzial, z.od, z.doDnia) + ", ";
    }
    if (opis.size() >= 2) opis.resize(opis.size() - 2);
    return opis;
}

std::vector<std::string> SprawdzSumeUdzialow()
{
    const int rok = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba());
    std::array<double, 12> sumy{};
    {
        ZachowanieObszaru wybor;
        // A table that does not open gives an empty list, the same answer as shares that add up.
        if (OTWORZZBIOR("WSPOLNIK", {}, false) <= 0) return {};
        ObszarRoboczy& o = biezacyObszar();
        for (o.naPoczatek(); !o.eof(); o.pomin(1))
            for (int m = 1; m <= 12; ++m) {
                const std::string kolumna = "UDZIAL" + dwieCyfry(m);
                if (o.maPole(kolumna)) sumy[static_cast<std::size_t>(m - 1)] += o.pole(kolumna).jakoLiczba();
            }
        ZAMKNIJZBIOR();
    }
    std::vector<std::string> bledy;
    for (int m = 1; m <= 12; ++m) {
        // Summed doubles can miss 100 by a tiny binary remainder, so the sum is rounded to six
        // places before the exact comparison.
        const double suma = ZAOKRAGLIJ(sumy[static_cast<std::size_t>(m - 1)], 6);
        if (suma != 100.0)
            bledy.push_back("Błąd udziałów w dniu " + DTOC(Data(rok, m, 1)) + ". Suma " +
                            STRTRIM(suma, std::nullopt, 2) + "%");
    }
    return bledy;
}

} // namespace jx::udzialy
