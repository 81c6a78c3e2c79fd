#pragma once
// Stands in for the warehouse module's invoice completion: the least the program calls of
// it, the invoice's variables registered on a variable replacer (FakturaUzupelnij:Zmienne).
// The invoice is the current OBROTYD header, or the header of the current document line.
// Variables: %faktura% (invoice number), %data% (invoice date), %termin% (payment date),
// %kontrahent% (counterparty's short name).

#include "Wartosc.h"

namespace jx {

class ZamienZmienne;

class FakturaUzupelnij {
public:
    static void zmienne(ZamienZmienne& zamiana);
    // FakturaUzupelnij:Zmienne(replacer) by name.
    static void zarejestrujKlase();
};

} // namespace jx
