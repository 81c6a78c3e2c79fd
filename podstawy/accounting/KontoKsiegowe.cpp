/*
 * Answers questions about accounts by reading KONTA rows of the accounting year. Single-row
 * lookups settle the account number first and then go through one helper that runs the query,
 * hands the found row to a callback and closes the query. The three kept tests put a cache in
 * front of that lookup, each with its own store. The suitability test is different: it runs no
 * query and reads the row the caller stands on. The registration at the end exposes the same
 * functions by name, turning loosely typed arguments into these parameters.
 */
#include "accounting/KontoKsiegowe.h"

#include "accounting/BiezacyWiersz.h"
#include "accounting/FunkcjeKsiegowe.h"

#include "Cache.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <cmath>
#include <functional>

namespace jx::podstawy {

namespace {

constexpr const char* klasa = "KontoKsiegowe";
constexpr int czasPamieci = 60;

// Called before the query is opened, because the found row then becomes the current one and KONTO
// would be read from it. An account given as 0 counts as given.
double kontoLubBiezace(KontoKsiegowe::Konto konto)
{
    return konto ? *konto : wiersz::pole("KONTO").jakoLiczba();
}

// Runs the account's key query; f reads the found row. False when there is no row.
bool naKoncie(double konto, const std::function<void(const ObszarRoboczy&)>& f)
{
    if (!XQL("FROM KONTA WHERE ROK={1} AND KONTO={2}", wiersz::rokKsiegowy(), konto)) return false;
    // Built only once the query has found a row, so a failed one is not closed here; the
    // destructor closes it even when f throws.
    struct Zamkniecie {
        ~Zamkniecie() { XQLCLOSE(); }
    } zamkniecie;
    f(biezacyObszar());
    return true;
}

// The shared procedure of the kept tests: the answer under the key, else the table's.
std::optional<bool> zapamietane(Cache& pamiec, const std::string& klucz, bool wyczysc,
                                const std::function<bool()>& zTabeli)
{
    if (wyczysc) {
        pamiec.clearItem(klucz);
        return std::nullopt;
    }
    // Only a logical value counts as a kept answer, so a kept false is returned without asking the
    // table again.
    const Wartosc zapisane = pamiec.getItem(klucz);
    if (zapisane.jestLogiczna()) return zapisane.logiczna();
    const bool wartosc = zTabeli();
    pamiec.setItem(klucz, wartosc);
    return wartosc;
}

} // namespace

std::string KontoKsiegowe::kluczPamieci(double konto, const std::string& litera)
{
    // The whole number: accounts of five digits and more keep keys of their own.
    std::string numer = STRTRIM(konto, std::nullopt, 0);
    // Account 12 in 2024 with letter "a" gives "20240012a:" and the data root; 12345 stays whole.
    // The letter enters as written, so "a" and "A" keep separate answers.
    if (numer.size() < 4) numer = std::string(4 - numer.size(), '0') + numer;
    return STRZERO(wiersz::rokKsiegowy(), 4) + numer + litera + ":" +
           ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
}

bool KontoKsiegowe::struktura(Konto konto)
{
    bool wynik = false;
    naKoncie(kontoLubBiezace(konto), [&](const ObszarRoboczy& o) { wynik = o.pole("STRUKTURA").jakoLogiczna(); });
    return wynik;
}

std::string KontoKsiegowe::nazwa(Konto konto)
{
    std::string wynik;
    naKoncie(kontoLubBiezace(konto), [&](const ObszarRoboczy& o) { wynik = o.pole("NAZWA").jakoTekst(); });
    return wynik;
}

bool KontoKsiegowe::odpowiada(double kolumna, double rejestr, double typ)
{
    if (!ZmiennePubliczne::pobierz("Ryczalt").jakoLogiczna() && kolumna >= 0) {
        const double ksiega = wiersz::pole("KSIEGA").jakoLiczba();
        // Column 0 demands KSIEGA 0 itself; the comparison through kolumnaKsiazki must still hold
        // after it.
        if (kolumna == 0 && ksiega != 0) return false;
        if (kolumna != FunkcjeKsiegowe::kolumnaKsiazki(ksiega)) return false;
    }
    if (rejestr >= 0 && rejestr != wiersz::pole("REJESTR").jakoLiczba()) return false;
    if (typ >= 0 && typ != wiersz::pole("TYP_FAKT").jakoLiczba()) return false;
    return true;
}

bool KontoKsiegowe::czyWystepujeNajem()
{
    if (!XQL("FROM KONTA WHERE ROK={1}", wiersz::rokKsiegowy())) return false;
    // Closes the query on the early return as well as at the end of the walk.
    struct Zamkniecie {
        ~Zamkniecie() { XQLCLOSE(); }
    } zamkniecie;
    while (XQLNEXT())
        if (!biezacyObszar().pole("NAJEM_TYP").pusta()) return true;
    return false;
}

std::optional<bool> KontoKsiegowe::najem(Konto konto, bool wyczysc)
{
    // A store of this test's own: najemPrywatny builds the same key for the same account, so a
    // shared one would mix the two answers.
    static Cache pamiec(czasPamieci);
    const double numer = kontoLubBiezace(konto);
    return zapamietane(pamiec, kluczPamieci(numer), wyczysc, [numer] {
        bool wynik = false;
        naKoncie(numer, [&](const ObszarRoboczy& o) { wynik = !o.pole("NAJEM_TYP").pusta(); });
        return wynik;
    });
}

std::optional<bool> KontoKsiegowe::najemPrywatny(Konto konto, bool wyczysc)
{
    static Cache pamiec(czasPamieci);
    const double numer = kontoLubBiezace(konto);
    return zapamietane(pamiec, kluczPamieci(numer), wyczysc, [numer] {
        bool wynik = false;
        naKoncie(numer, [&](const ObszarRoboczy& o) {
            // The column is checked first, so a table without it is never asked for its value.
            wynik = o.maPole("NAJEM_PRYW") && o.pole("NAJEM_PRYW").jakoLogiczna();
        });
        return wynik;
    });
}

std::optional<bool> KontoKsiegowe::przychodyOKtorychMowaWArt24Ust1Pkt1Lit(Konto konto, const std::string& litera,
                                                                          bool wyczysc)
{
    static Cache pamiec(czasPamieci);
    const double numer = kontoLubBiezace(konto);
    return zapamietane(pamiec, kluczPamieci(numer, litera), wyczysc, [numer, litera] {
        bool wynik = false;
        naKoncie(numer, [&](const ObszarRoboczy& o) {
            // The citation may stand anywhere in the name, but its spaces and dots must match
            // exactly: letter "b" finds "Najem ART. 24 UST. 1 PKT 1 LIT. B".
            wynik = UPPER(o.pole("NAZWA").jakoTekst()).find(UPPER("art. 24 ust. 1 pkt 1 lit. " + litera)) !=
                    std::string::npos;
        });
        return wynik;
    });
}

namespace {

// An argument that is not a number means the current row's account.
KontoKsiegowe::Konto konto(const Wartosc& w)
{
    if (!w.jestLiczba()) return std::nullopt;
    return w.liczba();
}

// Keeps the empty result of a clearing call distinct from false.
Wartosc logicznaLubNil(std::optional<bool> w)
{
    return w ? Wartosc(*w) : Wartosc();
}

void metoda(std::string_view nazwa, MetodaKlasy m)
{
    RejestrKlas::instancja().metodaKlasy(klasa, nazwa, std::move(m));
}

} // namespace

void KontoKsiegowe::zarejestrujKlase()
{
    using K = KontoKsiegowe;
    RejestrKlas::instancja().zarejestruj(klasa);
    metoda("initClass", [](Argumenty) { return RejestrKlas::instancja().klasa(klasa); });
    metoda("struktura", [](Argumenty a) { return Wartosc(K::struktura(konto(argument(a, 0)))); });
    metoda("nazwa", [](Argumenty a) { return Wartosc(K::nazwa(konto(argument(a, 0)))); });
    metoda("odpowiada", [](Argumenty a) {
        // An argument without a number becomes 0 and is tested as 0; a caller by name must pass a
        // negative to skip a test.
        return Wartosc(K::odpowiada(argument(a, 0).liczbaLubZero(), argument(a, 1).liczbaLubZero(),
                                    argument(a, 2).liczbaLubZero()));
    });
    metoda("czyWystepujeNajem", [](Argumenty) { return Wartosc(K::czyWystepujeNajem()); });
    metoda("najem",
           [](Argumenty a) { return logicznaLubNil(K::najem(konto(argument(a, 0)), argument(a, 1).jakoLogiczna())); });
    metoda("najemPrywatny", [](Argumenty a) {
        return logicznaLubNil(K::najemPrywatny(konto(argument(a, 0)), argument(a, 1).jakoLogiczna()));
    });
    metoda("przychodyOKtorychMowaWArt24Ust1Pkt1Lit", [](Argumenty a) {
        const Wartosc& litera = argument(a, 1);
        return logicznaLubNil(K::przychodyOKtorychMowaWArt24Ust1Pkt1Lit(
            konto(argument(a, 0)), litera.jestTekstem() ? litera.tekst() : "a", argument(a, 2).jakoLogiczna()));
    });
}

} // namespace jx::podstawy
