// Internal proofs (DW) and accounting notes are numbered within a year, by month or for the
// whole year: a fixed-width key for ordering and the full number the document bears.

#include "accounting/FunkcjeKsiegowe.h"

#include "accounting/BiezacyWiersz.h"

#include "Tekst.h"

namespace jx::podstawy {

namespace {

std::string klucz(double miesiac, double numer)
{
    return STR(miesiac, 2) + STR(numer, 5);
}

// "7/03/2024", or "7/2024" for a number counted over the whole year; "" without a number.
std::string pelenNumer(std::optional<double> rok, std::optional<double> miesiac, std::optional<double> numer)
{
    const double r = rok ? *rok : wiersz::rokKsiegowy();
    const double m = miesiac ? *miesiac : wiersz::pole("MIESIAC").jakoLiczba();
    const double n = numer ? *numer : wiersz::pole("NUMER").jakoLiczba();
    if (n == 0) return {};
    std::string tekst = ALLTRIM(STR(n, 5)) + "/";
    if (m != 0) tekst += STRZERO(m, 2) + "/";
    return tekst + STRZERO(r, 4);
}

} // namespace

std::string FunkcjeKsiegowe::KluczDowoduWewnetrznego(double miesiac, double numer)
{
    return klucz(miesiac, numer);
}

std::string FunkcjeKsiegowe::KluczNotyKsiegowej(double miesiac, double numer)
{
    return klucz(miesiac, numer);
}

std::string FunkcjeKsiegowe::pelenNumerDowoduWewnetrznego(std::optional<double> rok, std::optional<double> miesiac,
                                                          std::optional<double> numer, bool zPrefiksem)
{
    const std::string tekst = pelenNumer(rok, miesiac, numer);
    if (tekst.empty() || !zPrefiksem) return tekst;
    const bool dlugi = wiersz::ustawienieFirmy("DW_PREFIKS").liczbaLubZero() == 1;
    return (dlugi ? "Dowód wewnętrzny nr " : "DW ") + tekst;
}

std::string FunkcjeKsiegowe::pelenNumerNotyKsiegowej(std::optional<double> rok, std::optional<double> miesiac,
                                                     std::optional<double> numer)
{
    return pelenNumer(rok, miesiac, numer);
}

} // namespace jx::podstawy
