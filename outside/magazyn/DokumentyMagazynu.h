#pragma once
// Stands in for the warehouse library's lookups that the database repair asks: the journal
// document of a warehouse document, and the short turnover report of one goods item.

#include <string>

namespace jx {

// WyszukajDokumentKsiegowy():wyszukaj(.T.): over the current OBROTYD row (its year's folder
// is KatalogDanych). The journal document is the row of DZIENNIK or WPISY of that year with
// the header's counterparty (NAZWA_SKR) and its invoice number (FAKTURA) as NUMER_DOK,
// compared without blanks at either end.
class WyszukajDokumentKsiegowy {
public:
    // False when neither table holds the document; the flag (quiet) changes nothing here.
    bool wyszukaj(bool cicho = true);
};

// RaportObrotowSkrocony():new(MAGAZYN, INDEX, NIL, NIL, .T.): the stock of a goods item that
// the documents of one accounting year give (rok 0: RokKsiegowy): receipts, production lines
// and receipt corrections add ILOSC, issues and issue corrections take it away, invoices
// that do not move the stock and other symbols leave it.
class RaportObrotowSkrocony {
public:
    RaportObrotowSkrocony(const std::string& magazyn, const std::string& indeks, int rok = 0);
    double stan = 0;
};

} // namespace jx
