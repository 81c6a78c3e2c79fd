/*
 * Hands an invoice header's number, dates and counterparty to a variable replacer. The selected
 * area's fields decide the source: with FAKTURA it is read directly, with only NUMER its header is
 * queried first, otherwise nothing is added.
 */
#include "FakturaUzupelnij.h"

#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "ZamienZmienne.h"
#include "Zbiory.h"

namespace jx {

namespace {

bool maPole(std::string_view nazwa)
{
    const ObszarRoboczy* o = PulaZbiorow::biezaca().wybrany();
    // With no area selected this is false, so zmienne adds nothing.
    return o && o->maPole(nazwa);
}

void zNaglowka(ZamienZmienne& z)
{
    const ObszarRoboczy& o = biezacyObszar();
    z.dodaj("faktura", ALLTRIM(o.pole("FAKTURA").jakoTekst()));
    z.dodaj("data", o.pole("DATA_FAKT"));
    z.dodaj("termin", o.pole("TERMIN"));
    z.dodaj("kontrahent", ALLTRIM(o.pole("NAZWA_SKR").jakoTekst()));
}

} // namespace

void FakturaUzupelnij::zmienne(ZamienZmienne& z)
{
    if (maPole("FAKTURA")) {
        zNaglowka(z);
        return;
    }
    if (!maPole("NUMER")) return;
    const ObszarRoboczy& o = biezacyObszar();
    const int wybrany = SELECT();
    if (XQL("FROM OBROTYD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", o.pole("ROK"), o.pole("SYMBOL"),
            o.pole("MIESIAC"), o.pole("NUMER"))) {
        // zNaglowka reads whichever area is current, so it must run before XQLCLOSE.
        zNaglowka(z);
        XQLCLOSE();
    }
    // The caller's area is selected again, whether or not a header was found.
    DBSELECTAREA(wybrany);
}

void FakturaUzupelnij::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("FakturaUzupelnij");
    r.metodaKlasy("FakturaUzupelnij", "Zmienne", [](Argumenty a) {
        const Wartosc& w = argument(a, 0);
        if (w.jestObiektem())
            if (auto* z = dynamic_cast<ZamienZmienne*>(w.obiekt().get())) zmienne(*z);
        return Wartosc();
    });
}

} // namespace jx
