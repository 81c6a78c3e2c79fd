// Keys and printable numbers of documents, goods, templates, orders and offers, the goods
// name and the parse of an order reference.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "Dokumenty.h"
#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <algorithm>
#include <cmath>

namespace jx::podstawy {

namespace {

// The month and "/" only for a series with a month.
std::string miesiacZUkosnikiem(double miesiac)
{
    return miesiac != 0 ? STRZERO(miesiac, 2) + "/" : std::string();
}

// STR right-aligns each number with leading spaces, so 2024, "FA ", 3 and 17 give "2024FA  3
// 17". The symbol goes in as given; a shorter one shifts the month and number to the left.
std::string kluczZSymbolem(double rok, const std::string& symbol, double miesiac, double numer)
{
    return STR(rok, 4) + symbol + STR(miesiac, 2) + STR(numer, 5);
}

} // namespace

bool FunkcjeMagazynu::wZbiorze(const std::string& symbol, const std::string& zbior)
{
    // A plain substring search: "FA " is found in "FA |FA+", and so is an unpadded "FA". The empty
    // symbol is ruled out first because find would report it in every set.
    return !symbol.empty() && zbior.find(symbol) != std::string::npos;
}

std::string FunkcjeMagazynu::kluczDokumentu(double rok, const std::string& symbol, double miesiac, double numer)
{
    // A short symbol is padded to its three characters; a longer one is kept whole.
    return kluczZSymbolem(rok, LEN(symbol) < 3 ? PADR(symbol, 3) : symbol, miesiac, numer);
}

// With "+" turned into a space, "FA+" and "FA " share one key when year, month and number are
// equal.
std::string FunkcjeMagazynu::indeksDokumentu(double rok, const std::string& symbol, double miesiac, double numer)
{
    return kluczDokumentu(rok, STRTRAN(symbol, "+", " "), miesiac, numer);
}

// The symbol is not padded as in kluczDokumentu, so its width is up to the caller.
std::string FunkcjeMagazynu::kluczZamowienia(double rok, const std::string& symbol, double miesiac, double numer)
{
    return kluczZSymbolem(rok, symbol, miesiac, numer);
}

std::string FunkcjeMagazynu::kluczOferty(double rok, const std::string& symbol, double miesiac, double numer)
{
    return kluczZSymbolem(rok, symbol, miesiac, numer);
}

std::string FunkcjeMagazynu::kluczSzablonu(const std::string& nazwa)
{
    return FILL(nazwa, 25);
}

std::string FunkcjeMagazynu::kluczTowaru(const std::string& magazyn, const std::string& indeks)
{
    return FILL(magazyn, 3) + FILL(indeks, 30);
}

std::string FunkcjeMagazynu::kluczProdukcji(const std::string& magazyn, const std::string& indeks)
{
    return kluczTowaru(magazyn, indeks);
}

std::string FunkcjeMagazynu::kluczNormProdukcji(const std::string& magazyn1, const std::string& indeks1,
                                                const std::string& magazyn2, const std::string& indeks2)
{
    return kluczTowaru(magazyn1, indeks1) + kluczTowaru(magazyn2, indeks2);
}

std::string FunkcjeMagazynu::pelenNumer(double rok, const std::string& symbol, double miesiac, double numer)
{
    // Year 2024, symbol "FA ", month 3 and number 17 read "FA 17/03/2024"; month 0 gives "FA
    // 17/2024".
    return ALLTRIM(symbol) + " " + STRTRIM(numer) + "/" + miesiacZUkosnikiem(miesiac) + STRTRIM(rok);
}

std::string FunkcjeMagazynu::numerZamowienia(double rok, const std::string& symbol, double miesiac, double numer)
{
    return pelenNumer(rok, symbol, miesiac, numer);
}

std::string FunkcjeMagazynu::numerOferty(double rok, const std::string& symbol, double miesiac, double numer)
{
    return pelenNumer(rok, symbol, miesiac, numer);
}

std::string FunkcjeMagazynu::uproszczonyNumer(double rok, double miesiac, double numer)
{
    return STRTRIM(numer) + "/" + miesiacZUkosnikiem(miesiac) + STRTRIM(rok);
}

std::string FunkcjeMagazynu::numerDokumentu(std::optional<double> rok, std::optional<std::string> symbol,
                                            std::optional<double> miesiac, std::optional<double> numer,
                                            std::optional<std::string> faktura)
{
    // Each argument left out is taken from the current row, so the work area must then stand on
    // the document.
    const double r = rok ? *rok : magazyn::liczba("ROK");
    const std::string s = symbol ? *symbol : magazyn::tekst("SYMBOL");
    const double m = miesiac ? *miesiac : magazyn::liczba("MIESIAC");
    const double n = numer ? *numer : magazyn::liczba("NUMER");
    // An invoice shows its FAKTURA text instead of year, month and number; without the faktura
    // argument that text comes from the current row, even when the other arguments name another
    // document.
    if (wZbiorze(s, SymboleMagazynu::kFaktury))
        return ALLTRIM(s) + " " + ALLTRIM(faktura ? *faktura : magazyn::tekst("FAKTURA"));
    return pelenNumer(r, s, m, n);
}

std::string FunkcjeMagazynu::numerDokumentuDoSortowania()
{
    const std::string s = magazyn::tekst("SYMBOL");
    if (wZbiorze(s, SymboleMagazynu::kFaktury)) return ALLTRIM(s) + " " + ALLTRIM(magazyn::tekst("FAKTURA"));
    // Year first and zero-padded parts make text order follow number order: "WZ 2024/03/00017"
    // sorts before "WZ 2024/03/00123", while "WZ 17/03/2024" would sort after "WZ 123/03/2024".
    // Month 0 stays as "00".
    return ALLTRIM(s) + " " + STRTRIM(magazyn::liczba("ROK")) + "/" + STRZERO(magazyn::liczba("MIESIAC"), 2) + "/" +
           STRZERO(magazyn::liczba("NUMER"), 5);
}

std::string FunkcjeMagazynu::nazwaTowaru(const Wartosc& magazyn, const Wartosc& indeks)
{
    if (!magazyn.jestTekstem() || !indeks.jestTekstem()) return {};
    if (!XQL("FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", magazyn, indeks)) return {};
    // The name is copied before XQLCLOSE, as the query's row is what tekst reads here.
    const std::string nazwa = ALLTRIM(magazyn::tekst("NAZWA"));
    XQLCLOSE();
    return nazwa;
}

std::pair<std::string, Data> FunkcjeMagazynu::parsujNumerZamowienia(const std::string& tekst)
{
    // AT counts from 1 and returns 0 when nothing is found; the text then comes back untrimmed
    // with an empty date. In "ZA 5/2024 z dnia 12.03.2024" p is 10, so the number is the first 9
    // characters and the date starts at 18, past the 8-character separator.
    const std::size_t p = AT(" z dnia ", tekst);
    if (p == 0) return {tekst, Data()};
    return {ALLTRIM(LEFT(tekst, static_cast<long>(p) - 1)),
            PARSUJDATE(ALLTRIM(SUBSTR(tekst, static_cast<long>(p) + 8)))};
}

} // namespace jx::podstawy
