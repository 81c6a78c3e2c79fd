#pragma once
// Stands in for the warehouse library's lookups that the database repair asks: the journal
// document of a warehouse document, and the short turnover report of one goods item.

#include <set>
#include <string>
#include <utility>

namespace jx {

// WyszukajDokumentKsiegowy():wyszukaj(.T.): over the current OBROTYD row (its year's folder
// is KatalogDanych). The journal document is the row of DZIENNIK or WPISY of that year with
// the header's counterparty (NAZWA_SKR) and its invoice number (FAKTURA) as NUMER_DOK,
// compared without blanks at either end.
// The journal documents of the year in KatalogDanych (DZIENNIK and WPISY), read once, for a run
// that asks of many headers: each then costs a look-up in memory, not a read of both tables.
class DokumentyKsiegoweRoku {
public:
    DokumentyKsiegoweRoku();
    bool zawiera(const std::string& skrot, const std::string& faktura) const;

private:
    std::set<std::pair<std::string, std::string>> dokumenty_; // counterparty, number; trimmed
};

class WyszukajDokumentKsiegowy {
public:
    // False when neither table holds the document; the flag (quiet) changes nothing here.
    bool wyszukaj(bool cicho = true);
    // The same answer from the year's documents read once.
    bool wyszukaj(const DokumentyKsiegoweRoku& dokumenty);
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
