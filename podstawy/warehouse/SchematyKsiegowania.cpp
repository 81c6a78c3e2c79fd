// Booking schemes and lump-sum rates of goods, falling back to their warehouse's, and the
// schemes of a document's lines.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "ObszarRoboczy.h"
#include "SilnikXql.h"
#include "Tekst.h"

#include <algorithm>

namespace jx::podstawy {

// Reads a booking scheme or rate from the goods card first and turns to the warehouse card only
// when the goods have none. The warehouse lookups hold a ZachowanieObszaru while their query runs.
// The document method walks the lines, sends each through the goods lookup and gathers the
// distinct schemes.
std::string FunkcjeMagazynu::schematKsiegowaniaMagazynu(const std::string& magazyn)
{
    ZachowanieObszaru obszar;
    std::string schemat;
    if (XQL("FROM MAGAZYN WHERE MAGAZYN={1}", magazyn)) {
        // The parameter does not hide the namespace here: before :: the language looks only for
        // namespaces and types.
        schemat = RTRIM(magazyn::tekst("SCHEMATKS"));
        XQLCLOSE();
    }
    return schemat;
}

double FunkcjeMagazynu::stawkaRyczaltuMagazynu(const std::string& magazyn)
{
    ZachowanieObszaru obszar;
    double stawka = 0;
    if (XQL("FROM MAGAZYN WHERE MAGAZYN={1}", magazyn)) {
        stawka = magazyn::liczba("STAWKAR");
        XQLCLOSE();
    }
    return stawka;
}

std::string FunkcjeMagazynu::schematKsiegowaniaTowaru(const std::string& magazyn, const std::string& indeks)
{
    std::string schemat;
    if (XQL("FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", magazyn, indeks)) {
        schemat = RTRIM(magazyn::tekst("SCHEMATKS"));
        XQLCLOSE();
    }
    // A scheme of spaces alone counts as missing. ALLTRIM serves only this test, so leading spaces
    // stay in the result.
    return ALLTRIM(schemat).empty() ? schematKsiegowaniaMagazynu(magazyn) : schemat;
}

double FunkcjeMagazynu::stawkaRyczaltuTowaru(const std::string& magazyn, const std::string& indeks)
{
    double stawka = 0;
    if (XQL("FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", magazyn, indeks)) {
        stawka = magazyn::liczba("STAWKAR");
        XQLCLOSE();
    }
    // Zero means not set: a goods rate of 0 with a warehouse rate of 3 gives 3.
    return stawka == 0 ? stawkaRyczaltuMagazynu(magazyn) : stawka;
}

std::vector<std::string> FunkcjeMagazynu::schematyKsiegowaniaDokumentu(double rok, const std::string& symbol,
                                                                       double miesiac, double numer)
{
    std::vector<std::string> schematy;
    if (!magazyn::czlonFirmy("KsiegujPrzyUzyciuSchematowKsiegowych").jakoLogiczna()) return schematy;
    if (!XQL("FROM OBROTYT WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", rok, symbol, miesiac, numer))
        return schematy;
    while (XQLNEXT()) {
        // The goods lookups open and close their own queries; this one keeps its place.
        const std::string s = schematKsiegowaniaTowaru(magazyn::tekst("MAGAZYN"), magazyn::tekst("INDEX"));
        // Keeps the order of first appearance, so lines with A, B, A give A, B. An empty scheme is
        // also kept, once.
        if (std::find(schematy.begin(), schematy.end(), s) == schematy.end()) schematy.push_back(s);
    }
    XQLCLOSE();
    return schematy;
}

} // namespace jx::podstawy
