#pragma once
// The warehouse and invoicing core (FunkcjeMagazynu), as far as it stands today: the tests
// of a document's transaction type (TYP_FAKT) that the VAT rate sets and fields ask.

#include "Wartosc.h"

namespace jx::podstawy {

class FunkcjeMagazynu {
public:
    // The one-stop-shop types 21, 22 and 23, whose documents keep their values in the
    // member state's currency and take its rates.
    static bool wartosciDokumentuZapisaneWWalucieObcej(int typTransakcji);
    // Types 2 and 9: the buyer is the taxpayer (reverse charge).
    static bool podatnikiemJestNabywca(int typTransakcji);
    // Types 4, 6 and 26: a supply taxed outside the country.
    static bool pozaTerytoriumKraju(int typTransakcji);

    // The transaction type of a by-name call: a number is the code itself; anything else
    // is the TYP_FAKT column of the current row, as Pole:TYP_FAKT reads it.
    static int typTransakcji(const Wartosc& dokument);

    // The three tests by name.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
