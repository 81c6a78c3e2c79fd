#pragma once
// Stands in for the lists and reports of the tax-books library that the period closing prints:
// the tax book of a month, its sums, the VAT sales and purchase registers, the simplified VAT
// register, the lump-sum revenue register and its sums with each partner's lump-sum tax. Each
// reads the posted documents (DZIENNIK) of the accounting year (RokKsiegowy) and prints through
// the print layer (drukujDokumentPdf), so while the print-to-PDF publics are set every print
// goes silently into the period's folder. Amounts are summed in whole grosze.
// A second argument of the constructors (shown) is accepted only: nothing here is a window.

#include "Wartosc.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jx {

// One printed line of a list: the document and its amounts in grosze.
struct PozycjaWydruku {
    std::string data, numer, kontrahent, nip;
    std::vector<std::int64_t> kwoty;
};

// PLANKSIAZKI: the tax book (columns 7 to 16 of the rows booked in the month).
class PlanKsiazki {
public:
    explicit PlanKsiazki(const Wartosc& = {}, bool = false) {}
    void filtruj(int miesiac) { miesiac_ = miesiac; }
    // The full name of the PDF written; empty when none was.
    std::string drukuj();
    // The list of the month's tax-book documents that carry attachments (ZALACZNIK), with the
    // key under which each one's attachments are stored; false (nothing printed) when none has.
    bool drukujZalaczniki();
    std::vector<PozycjaWydruku> pozycje() const;
    void destroy() {}

private:
    int miesiac_ = 0;
};

// PODATKOWAKSIEGAPRZYCHODOWIROZCHODOWSUMY and its compact variant: the month's sums of the
// columns and the sums from January, with revenue, costs and income.
class PodatkowaKsiegaSumy {
public:
    explicit PodatkowaKsiegaSumy(int miesiac, const Wartosc& = {}, bool = false, bool kompaktowe = false)
        : miesiac_(miesiac), kompaktowe_(kompaktowe)
    {
    }
    std::string drukuj();
    // Columns 7 to 16 in grosze, the month alone or from January to the month.
    std::vector<std::int64_t> sumy(bool narastajaco) const;
    void destroy() {}

private:
    int miesiac_;
    bool kompaktowe_;
};

// PLANEWIDENCJIVATSPRZEDAZY / PLANEWIDENCJIVATZAKUPOW: the documents of register 1 (sales) or
// 2 to 7 (purchases) whose VAT month is the month; net, VAT and gross with their sums.
class PlanEwidencjiVat {
public:
    explicit PlanEwidencjiVat(bool sprzedaz, const Wartosc& = {}, bool = false) : sprzedaz_(sprzedaz) {}
    void filtruj(int miesiac) { miesiac_ = miesiac; }
    std::string drukuj();
    std::vector<PozycjaWydruku> pozycje() const; // kwoty: net, VAT, gross
    void destroy() {}

private:
    bool sprzedaz_;
    int miesiac_ = 0;
};

// PLANEWIDENCJIUPROSZCZONEJ: the sales of a company that is no VAT payer in the month (the
// documents of register 1), with their gross value.
class PlanEwidencjiUproszczonej {
public:
    PlanEwidencjiUproszczonej() = default;
    void filtruj(int miesiac) { miesiac_ = miesiac; }
    std::string drukuj();
    std::vector<PozycjaWydruku> pozycje() const; // kwoty: gross
    void destroy() {}

private:
    int miesiac_ = 0;
};

// PLANRYCZALTU: the lump-sum revenue register of the month (revenue per rate slot).
class PlanRyczaltu {
public:
    explicit PlanRyczaltu(const Wartosc& = {}, bool = false) {}
    void filtruj(int miesiac) { miesiac_ = miesiac; }
    std::string drukuj();
    void destroy() {}

private:
    int miesiac_ = 0;
};

// EWIDENCJAPRZYCHODOWSUMY: the register's sums and the lump-sum tax of one partner. The
// partners are counted as the period closing counts them: the WSPOLNIK rows in table order,
// co-operating persons left out; ustawWspolnika(1) is the first.
class EwidencjaPrzychodowSumy {
public:
    explicit EwidencjaPrzychodowSumy(int miesiac, const Wartosc& = {}, bool = false) : miesiac_(miesiac) {}
    void ustawWspolnika(int pozycja) { wspolnik_ = pozycja; }
    std::string drukuj();
    // The partner's lump-sum tax due for the month (for the quarter when the quarter is
    // settled quarterly and the month ends it), whole zloty, never below 0: the revenue at the
    // partner's share less the contributions the partner paid (SkladkiZaplacone.h), rate by
    // rate; NIL when there is nothing to report (no such partner, a month inside a quarterly
    // quarter), when the contributions to take off could not be computed, or before 2022 for
    // a partner who paid a health contribution (that year's rule is not computed).
    Wartosc kwota() const;
    // What the user is to know of that amount, in a sentence: why there is none, or what it
    // leaves out (the previous December's contributions when last year's row of the partner
    // could not be told); empty when nothing.
    std::string uwagi() const;
    void destroy() {}

private:
    int miesiac_;
    int wspolnik_ = 0;
};

} // namespace jx
