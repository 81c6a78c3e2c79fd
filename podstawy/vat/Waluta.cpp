/*
 * Decides whether a currency code is domestic and, for a foreign code, reads or adds its row in
 * the WALUTA table, whose PRZELICZ column holds the unit multiplier. krajowa is the gate: the
 * methods that look a code up return early for a domestic one, before the table or a cache is
 * touched. przelicznik and musiIstniec answer from two process-wide caches, while the two
 * jednostka methods go to the table. Code that opens a table first creates a PowrotObszaru, so the
 * caller's selected work area comes back whichever way the method ends.
 */
#include "vat/Waluta.h"

#include "BladWykonania.h"
#include "Cache.h"
#include "DostepDoPol.h"
#include "PoleEdycyjne.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZnajdzLubDopisz.h"

#include <memory>
#include <mutex>
#include <string_view>

namespace jx::podstawy {

namespace {

// Searched as plain text. The bar stops a three-letter code from matching across two neighbours:
// without it VNDIDR would also contain DID.
constexpr std::string_view kPrzelicznik10000 = "VND|IDR";
// The literals are joined into one text, so each piece but the last has to end with a bar;
// otherwise XPF and DJF would run together at the join.
constexpr std::string_view kPrzelicznik100 = "HUF|JPY|ISK|CLP|INR|KRW|AFN|MGA|VES|CRC|MKD|DZD|IQD|GYD|BIF|XOF|XAF|XPF|"
                                             "DJF|GNF|KMF|CDF|RWF|LBP|SSP|PYG|LAK|MWK|MMK|ALL|SLL|NGN|COP|IRR|YER|KHR|"
                                             "LKR|NPR|UZS|KES|SOS|TZS|UGX|BDT|KZT|MNT|VUV";

// The two class-level caches: multipliers, and codes known to have a dictionary row.
// Created on first use, dropped by resetCache.
struct Pamiec {
    // Guards the two pointers below, not the entries inside the caches.
    std::mutex blokada;
    std::shared_ptr<Cache> oCache;
    // Holds the code itself as the value; a non-empty entry means the row was found or appended.
    std::shared_ptr<Cache> oMasterCache;
};

Pamiec& pamiec()
{
    static Pamiec p;
    return p;
}

// The member pointer picks which of the two caches is wanted. The caller gets its own shared_ptr,
// so a cache it is using stays alive even when resetCache drops it meanwhile.
std::shared_ptr<Cache> pobierzCache(std::shared_ptr<Cache> Pamiec::*ktora)
{
    auto& p = pamiec();
    std::lock_guard lock(p.blokada);
    auto& c = p.*ktora;
    if (!c) c = std::make_shared<Cache>(60);
    return c;
}

// The cache key: the data root, then the code exactly as passed.
std::string kluczWaluty(const std::string& kod)
{
    // The line break keeps root and code apart: without it root "/d/a" with code "BC" and root
    // "/d/aB" with code "C" would share one key.
    return ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst() + '\n' + kod;
}

// The WALUTA column of the current row; empty when no table is selected or it has none.
std::string walutaBiezacegoWiersza()
{
    DostepDoPol* dostep = dostepDoPol();
    const int obszar = dostep ? dostep->biezacyObszar() : 0;
    if (obszar == 0) return {};
    const int pozycja = dostep->pozycjaPola(obszar, "WALUTA");
    if (pozycja < 0) return {};
    return dostep->wartoscPola(obszar, pozycja).jakoTekst();
}

// Restores the selected work area when it goes.
struct PowrotObszaru {
    // Read at construction, so the object has to be declared before a query or table changes the
    // selection.
    int obszar = SELECT();
    ~PowrotObszaru() { DBSELECTAREA(obszar); }
};

[[noreturn]] void bladTypuWaluty(const char* metoda, std::size_t i)
{
    // i counts from zero and the message from one: i = 0 is reported as argument 1.
    throw BladWykonania(std::string("Waluta:") + metoda + ": argument " + std::to_string(i + 1) +
                        " powinien być tekstem.");
}

// A code argument of a by-name call; NIL is the empty text.
std::string kodArgumentu(Argumenty a, std::size_t i, const char* metoda)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return {};
    if (!w.jestTekstem()) bladTypuWaluty(metoda, i);
    return w.tekst();
}

} // namespace

bool Waluta::krajowa(const std::optional<std::string>& kod)
{
    const std::string k = UPPER(ALLTRIM(kod ? *kod : walutaBiezacegoWiersza()));
    // The last form lets "zł" pass even where UPPER leaves the letter ł as it is.
    return k.empty() || k == "PLN" || k == "ZŁ" || k == "Zł";
}

std::string Waluta::faktycznaWaluta(const std::string& kod)
{
    return krajowa(kod) ? "PLN" : kod;
}

bool Waluta::taSama(const std::string& kod1, const std::string& kod2)
{
    if (krajowa(kod1) && krajowa(kod2)) return true;
    return kod1 == kod2;
}

Dziesietna Waluta::przelicznik(const std::string& kod)
{
    if (krajowa(kod)) return 1;
    const auto cache = pobierzCache(&Pamiec::oCache);
    const std::string k = kluczWaluty(kod);
    const Wartosc zapamietany = cache->getItem(k);
    // An entry that is NIL or zero does not count as an answer and leads to the table.
    // jednostkaDlaKursu relies on this: it stores NIL to make the next call here read the row
    // again.
    if (zapamietany.jestLiczba() && !zapamietany.pusta()) return Dziesietna::zLiczby(zapamietany.liczba());

    Dziesietna mnoznik = 1;
    bool jestWiersz = false;
    {
        PowrotObszaru powrot;
        if (XQL("FROM WALUTA WHERE WALUTA={1}", kod)) {
            jestWiersz = true;
            const Dziesietna zapisany = Dziesietna::zLiczby(biezacyObszar().pole("PRZELICZ").jakoLiczba());
            // Starting from 1 gives the lower bound: 0 or 0.5 stays 1, 100 becomes 100. A fraction
            // above 1, such as 2.5, is kept here, whereas jednostkaZeSlownika reports it as 0.
            if (zapisany > mnoznik) mnoznik = zapisany;
            XQLCLOSE();
        }
    }
    // A code without a row is not kept: the row a rate's download makes is read at once.
    if (jestWiersz) cache->setItem(k, Wartosc(mnoznik.liczba()));
    return mnoznik;
}

std::optional<int> Waluta::jednostkaZeSlownika(const std::string& kod)
{
    if (krajowa(kod)) return 1;
    PowrotObszaru powrot;
    if (!XQL("FROM WALUTA WHERE WALUTA={1}", kod)) return std::nullopt;
    const Wartosc w = biezacyObszar().pole("PRZELICZ");
    XQLCLOSE();
    if (!w.jestLiczba() || w.pusta()) return 0;
    const double v = w.liczba();
    // The range is tested before the cast, since casting a double outside int's range is
    // undefined. 100.0 gives 100; 2.5 casts to 2, differs and gives 0.
    return v >= 1 && v <= 999'999 && v == static_cast<double>(static_cast<int>(v)) ? static_cast<int>(v) : 0;
}

std::optional<int> Waluta::jednostkaDlaKursu(const std::string& kod, int jednostkaZrodla)
{
    if (krajowa(kod)) return 1;
    // The same bounds as in jednostkaZeSlownika, so a unit written here is also accepted when read
    // back.
    if (jednostkaZrodla < 1 || jednostkaZrodla > 999'999) return std::nullopt;
    PowrotObszaru powrot;
    const auto jest = [&kod] {
        if (!XQL("FROM WALUTA WHERE WALUTA={1}", kod)) return false;
        XQLCLOSE();
        return true;
    };
    const auto dopisz = [&] {
        KontekstZbioru walutaTabela;
        if (!walutaTabela.otworz("WALUTA") || !RECAPPEND()) return false;
        auto& o = biezacyObszar();
        o.ustawPole("WALUTA", Wartosc(kod));
        o.ustawPole("PRZELICZ", Wartosc(jednostkaZrodla));
        walutaTabela.zamknij();
        return true;
    };
    // musiIstniec passes the same name for the same code, so both ways of adding a currency's row
    // meet under one name.
    if (znajdzLubDopisz("WALUTA " + kod, jest, dopisz) == WynikZnajdzLubDopisz::Niedopisany) return std::nullopt;
    // The multiplier a conversion reads is the row's from now on.
    pobierzCache(&Pamiec::oCache)->setItem(kluczWaluty(kod), Wartosc());
    // Read back rather than returning jednostkaZrodla: if the row already held 100 and the source
    // gave 1, the answer is 100.
    return jednostkaZeSlownika(kod);
}

void Waluta::musiIstniec(const std::string& kod)
{
    if (krajowa(kod)) return;
    const auto cache = pobierzCache(&Pamiec::oMasterCache);
    const std::string k = kluczWaluty(kod);
    if (!cache->getItem(k).pusta()) return;

    PowrotObszaru powrot;
    const auto jest = [&kod] {
        if (!XQL("FROM WALUTA WHERE WALUTA={1}", kod)) return false;
        XQLCLOSE();
        return true;
    };
    const auto dopisz = [&kod] {
        KontekstZbioru walutaTabela;
        if (!walutaTabela.otworz("WALUTA") || !RECAPPEND()) return false;
        auto& o = biezacyObszar();
        o.ustawPole("WALUTA", Wartosc(kod));
        // The multiplier comes from the fixed lists, unlike in jednostkaDlaKursu, where the source
        // of the rate gives it.
        o.ustawPole("PRZELICZ", Wartosc(wymaganyPrzelicznik(kod)));
        walutaTabela.zamknij();
        return true;
    };
    // A dictionary that cannot be opened gets no row, and the code is asked again next time.
    if (znajdzLubDopisz("WALUTA " + kod, jest, dopisz) == WynikZnajdzLubDopisz::Niedopisany) return;
    // Reached for a row found as well as for one appended. The code cannot be empty here, because
    // krajowa takes empty as domestic, so the pusta test above recognises the entry.
    cache->setItem(k, Wartosc(kod));
}

int Waluta::wymaganyPrzelicznik(const std::string& kod)
{
    // As the runtime's "$": the code is a part of the list text; an empty code of none.
    if (kod.empty()) return 1;
    // The search is case-sensitive: "VND" gives 10000, "HUF" 100, but "huf" 1.
    if (kPrzelicznik10000.find(kod) != std::string_view::npos) return 10000;
    if (kPrzelicznik100.find(kod) != std::string_view::npos) return 100;
    return 1;
}

void Waluta::ustawDomysleKontoWedlugWaluty(const std::function<void(const std::string&)>& ustawDana,
                                           const std::string& kod)
{
    // Declared before konta and therefore destroyed after it, so the caller's area is selected
    // last.
    PowrotObszaru powrot;
    KontekstZbioru konta;
    if (!konta.otworz("KONTAB")) return;
    for (auto& o = biezacyObszar(); !o.eof(); o.pomin()) {
        if (o.pole("DOMWALUTA").jakoLogiczna() && o.pole("WALUTA").jakoTekst() == kod)
            ustawDana(RTRIM(o.pole("KONTO").jakoTekst())); // without the column's padding
    }
}

void Waluta::ustawDomysleKontoWedlugWaluty(PoleEdycyjne& pole, const std::string& kod)
{
    ustawDomysleKontoWedlugWaluty([&pole](const std::string& konto) { pole.ustawDana(Wartosc(konto)); }, kod);
}

void Waluta::resetCache()
{
    auto& p = pamiec();
    // The lock pobierzCache takes; the next call there creates a fresh cache.
    std::lock_guard lock(p.blokada);
    p.oCache.reset();
    p.oMasterCache.reset();
}

// Registers the class for calls by name. The two jednostka methods are not registered here.
void Waluta::zarejestrujKlase()
{
    constexpr const char* KLASA = "Waluta";
    auto& r = RejestrKlas::instancja();
    r.zarejestruj(KLASA);
    auto metoda = [&r, KLASA](const char* nazwa, MetodaKlasy m) { r.metodaKlasy(KLASA, nazwa, std::move(m)); };

    // Without an argument (NIL) the current row's currency is asked.
    const auto opcjonalny = [](Argumenty a, const char* m) -> std::optional<std::string> {
        // NIL has to stay distinct from the empty text: nullopt makes krajowa look at the current
        // row, while "" is domestic at once.
        if (argument(a, 0).jestNil()) return std::nullopt;
        return kodArgumentu(a, 0, m);
    };
    metoda("krajowa", [opcjonalny](Argumenty a) { return Wartosc(krajowa(opcjonalny(a, "krajowa"))); });
    metoda("obca", [opcjonalny](Argumenty a) { return Wartosc(obca(opcjonalny(a, "obca"))); });
    // Here NIL becomes the empty text, so the answer is "PLN" and the current row is not
    // consulted.
    metoda("faktycznaWaluta",
           [](Argumenty a) { return Wartosc(faktycznaWaluta(kodArgumentu(a, 0, "faktycznaWaluta"))); });
    metoda("taSama",
           [](Argumenty a) { return Wartosc(taSama(kodArgumentu(a, 0, "taSama"), kodArgumentu(a, 1, "taSama"))); });
    metoda("przelicznik", [](Argumenty a) { return Wartosc(przelicznik(kodArgumentu(a, 0, "przelicznik")).liczba()); });
    metoda("musiIstniec", [](Argumenty a) {
        musiIstniec(kodArgumentu(a, 0, "musiIstniec"));
        return Wartosc();
    });
    metoda("wymaganyPrzelicznik",
           [](Argumenty a) { return Wartosc(wymaganyPrzelicznik(kodArgumentu(a, 0, "wymaganyPrzelicznik"))); });
    // The field is any object answering ustawDana(value).
    metoda("ustawDomysleKontoWedlugWaluty", [](Argumenty a) {
        const Wartosc& pole = argument(a, 0);
        if (!pole.jestObiektem() || !pole.obiekt())
            throw BladWykonania("Waluta:ustawDomysleKontoWedlugWaluty: argument 1 powinien być polem.");
        ustawDomysleKontoWedlugWaluty(
            [&pole](const std::string& konto) {
                const Wartosc x[] = {Wartosc(konto)};
                pole.obiekt()->wyslij("ustawDana", x);
            },
            kodArgumentu(a, 1, "ustawDomysleKontoWedlugWaluty"));
        return Wartosc();
    });
    metoda("resetCache", [](Argumenty) {
        resetCache();
        return Wartosc();
    });
}

} // namespace jx::podstawy
