#pragma once
// The warehouse and invoicing core (FunkcjeMagazynu), as far as it stands today: the tests
// of a document's transaction type (TYP_FAKT) that the VAT rate sets and fields ask.

#include "Wartosc.h"

#include <string>
#include <utility>
#include <vector>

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

    // The printable number of the warehouse document in the current OBROTYD row: for the
    // invoice-like symbols the symbol, a blank and FAKTURA ("FA 12/2024"), for the others the
    // symbol and the number with month and year ("PZ 17/03/2024", the month left out when 0).
    static std::string numerDokumentu();

    // The warehouse documents booked into an accounting-document number, each once: pairs
    // {"OBROTYD", record number} of the accounting year's OBROTYD whose FAKTURA is the number
    // (with up to four leading blanks, also with an invoice symbol prefix cut off), or whose
    // key the number names as a printable number ("PZ 17/03/2024"). "FP " documents are
    // passed over in the FAKTURA search.
    static std::vector<std::pair<std::string, double>> wyszukajDokumentMagazynowy(const std::string& numer);

    // The three tests by name.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
