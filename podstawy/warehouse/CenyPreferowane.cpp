// The selling price that applies to a counterparty: the goods card's four price levels
// adjusted by the client group's and then the counterparty's own price list, the
// counterparty's preferred level, and the same answer kept for a minute in a cache that
// every caller of the process shares.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "Cache.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <memory>

namespace jx::podstawy {

namespace {

constexpr const char* kPolaCen[] = {"CENA", "CENA2", "CENA3", "CENA4"};
constexpr const char* kPolaTypow[] = {"TYP", "TYP2", "TYP3", "TYP4"};

// The current price-list row applied to the prices.
void zastosujWiersz(CenyPoziomow& ceny)
{
    CenyPoziomow wartosci{};
    std::array<std::string, 4> typy;
    for (std::size_t i = 0; i < 4; ++i) {
        wartosci[i] = magazyn::dziesietna(kPolaCen[i]);
        typy[i] = magazyn::tekst(kPolaTypow[i]);
    }
    XQLCLOSE();
    FunkcjeMagazynu::uwzglednijCennik(ceny, wartosci, typy);
}

// The cache key: the data root (another company never answers from the cache) and every
// argument with its kind, so that two different starting prices never share an answer.
std::string kluczCeny(const ZapytanieCeny& z)
{
    std::string k = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst() + "|";
    k += z.kontrahent ? "C" + *z.kontrahent : std::string("U");
    k += "|" + std::to_string(z.poziom) + "|" + z.magazyn + "|" + z.indeks + "|" + (z.wszystkie ? "T" : "F") +
         (z.bezIndywidualnego ? "T" : "F");
    if (z.ceny)
        for (const Dziesietna& c : *z.ceny)
            k += "|" + std::to_string(c.milionowe());
    return k;
}

Wartosc jakoWartosc(const WynikCeny& w, bool wszystkie)
{
    if (!wszystkie) return Wartosc(w.cena.liczba());
    Tablica t;
    for (const Dziesietna& c : w.ceny)
        t.emplace_back(c.liczba());
    return Wartosc(std::move(t));
}

} // namespace

CenyPoziomow& FunkcjeMagazynu::uwzglednijCennik(CenyPoziomow& ceny, const CenyPoziomow& wartosci,
                                                const std::array<std::string, 4>& typy)
{
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string typ = typy[i].empty() ? std::string() : typy[i].substr(0, 1);
        if (typ == "W")
            ceny[i] = ceny[i] + wartosci[i];
        else if (typ == "P")
            // Not rounded to the price places: a percentage may give finer prices.
            ceny[i] = magazyn::zaokraglij(static_cast<__int128>(ceny[i].milionowe()) *
                                              (100 * Dziesietna::kSkala + wartosci[i].milionowe()),
                                          100 * Dziesietna::kSkala, Dziesietna::kMiejsca);
        else
            ceny[i] = wartosci[i]; // blank, "A", "B" and any other letter: the value itself
    }
    return ceny;
}

WynikCeny FunkcjeMagazynu::preferowanaCena(const ZapytanieCeny& z)
{
    int poziom = z.poziom;
    std::string grupa;
    // A blank short name names no counterparty: the individual query would otherwise take a
    // group row (whose NAZWA_SKR is blank) for the counterparty's own.
    const bool kontrahent = z.kontrahent && !ALLTRIM(*z.kontrahent).empty();
    if (kontrahent && XQL("FROM KLIENT WHERE NAZWA_SKR={1}", *z.kontrahent)) {
        if (poziom == 0) poziom = std::max(1, std::min(static_cast<int>(magazyn::liczba("PREF_CENA")) + 1, 4));
        grupa = magazyn::tekst("GRUPA_K");
        XQLCLOSE();
    }

    WynikCeny w;
    if (z.ceny) {
        w.ceny = *z.ceny;
    } else if (XQL("FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", z.magazyn, z.indeks)) {
        for (std::size_t i = 0; i < 4; ++i)
            w.ceny[i] = magazyn::dziesietna(kPolaCen[i]);
        XQLCLOSE();
    }

    if (!ALLTRIM(grupa).empty() &&
        XQL("FROM CENNIK WHERE GRUPA_K={1} AND MAGAZYN={2} AND INDEX={3}", grupa, z.magazyn, z.indeks))
        zastosujWiersz(w.ceny);
    if (!z.bezIndywidualnego && kontrahent &&
        XQL("FROM CENNIK WHERE NAZWA_SKR={1} AND MAGAZYN={2} AND INDEX={3}", *z.kontrahent, z.magazyn, z.indeks))
        zastosujWiersz(w.ceny);

    // A level outside 1..4 asked by the caller reads as no price.
    if (poziom == 0) poziom = 1;
    w.poziom = poziom;
    w.cena = poziom >= 1 && poziom <= 4 ? w.ceny[static_cast<std::size_t>(poziom - 1)] : Dziesietna();
    return w;
}

Wartosc FunkcjeMagazynu::preferowanaCenaCached(const ZapytanieCeny& z, bool* zPamieci)
{
    // One cache for the process, made on the first call; it copies what it stores and what it
    // hands out, so no caller's changes reach another caller.
    static const std::shared_ptr<Cache> cache = std::make_shared<Cache>(60);
    const std::string klucz = kluczCeny(z);
    Wartosc w = cache->getItem(klucz);
    if (zPamieci) *zPamieci = !w.pusta();
    if (!w.pusta()) return w;
    w = jakoWartosc(preferowanaCena(z), z.wszystkie);
    cache->setItem(klucz, w);
    return w;
}

} // namespace jx::podstawy
