#pragma once
// What the windows need of a work area: the current row, movement, fields by name,
// the record lock and the append. The database layer's work areas answer it through an
// adapter; tests use rows in memory.

#include "Wartosc.h"

#include <string>
#include <vector>

namespace jx {

class ZbiorRekordow {
public:
    virtual ~ZbiorRekordow() = default;

    virtual std::string nazwa() const = 0;
    // Makes this the selected work area (SELECT).
    virtual void wybierz() {}
    // Selects this area for a moment (expressions read the selected area's fields) and
    // gives what przywrocWybor needs to select the caller's area again.
    virtual int wybierzNaChwile()
    {
        wybierz();
        return 0;
    }
    virtual void przywrocWybor(int poprzedni) { (void)poprzedni; }

    virtual long numerRekordu() const = 0; // RecNo; 0 at the end
    virtual bool idzDo(long rekord) = 0;   // false when there is no such live row
    virtual void naPoczatek() = 0;
    virtual void naKoniec() = 0;
    virtual void przeskocz(long ile = 1) = 0;
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    virtual long iloscRekordow() const = 0; // live rows

    virtual std::vector<std::string> nazwyPol() const = 0;
    virtual bool maPole(const std::string& nazwa) const = 0;
    virtual Wartosc pole(const std::string& nazwa) const = 0;
    // Why a number field of the current row holds no number (damaged by another program),
    // naming the table, field and row; "" when it holds one or nothing.
    virtual std::string odmowaPola(const std::string& nazwa) const
    {
        (void)nazwa;
        return {};
    }
    // Writes a field of the current row; the row must be locked.
    virtual void ustawPole(const std::string& nazwa, const Wartosc& wartosc) = 0;

    // RECLOCK: false when another user holds the row.
    virtual bool zablokujRekord() = 0;
    virtual void odblokujRekord() = 0;
    // Drops what was written into the current (locked) row and not yet stored, so that a
    // write refused half-way stores nothing of it.
    virtual void porzucZmiany() {}
    // RECAPPEND: a blank row, current and locked; false when another holds the lock it needs.
    // Any other failure (a file that may not be written, a full disk) is thrown with its reason.
    virtual bool dopiszRekord() = 0;
    // Deletes the current row (held locked by the caller).
    virtual void usunRekord() = 0;

    // Whether a row other than the current one meets the condition (the key test of
    // tables kept on the SQL server); DBF tables answer false.
    virtual bool istniejeWiersz(const std::string& warunek)
    {
        (void)warunek;
        return false;
    }
};

// After the current row was deleted: the next live row, else the last one, else the end of
// an empty table, so the deleted row is current no longer.
inline void staNaZywymWierszu(ZbiorRekordow& z)
{
    z.przeskocz(1);
    if (z.eof()) z.naKoniec();
}

} // namespace jx
