#pragma once
// The table calls of the program's flows: opening and closing tables by name or path,
// record locks, appends, deletes, copies of records, and the work-area context.
// They act on this thread's work areas (PulaZbiorow) and the selected one.

#include "ObszarRoboczy.h"
#include "Wartosc.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jx {

// Where a table opened by name lies: the catalogue's single tables in the data root's
// "Tabele", every other table in the current year's folder (KatalogDanych). A text with a
// path separator is a path (without or with the .DBF extension). Files are found
// whatever the case of their names.
std::filesystem::path sciezkaTabeli(const std::string& nazwaLubSciezka);
// The same for a given accounting year (a per-year table in that year's folder).
std::filesystem::path sciezkaTabeli(const std::string& nazwa, int rok);

// OTWORZZBIOR: opens the table in a new work area, selects it and stands on its first
// record; gives the area's number. When it cannot be opened: -1, with nothing selected
// (so the caller's area is not taken for the table); pokazBlad=true also tells the user
// why. porzadek is the index order asked for, kept for the index engine.
int OTWORZZBIOR(const std::string& nazwaLubSciezka, const Wartosc& porzadek = {}, bool pokazBlad = true);
// ZAMKNIJZBIOR: closes the selected area's table (pending writes go to the file first and
// its locks end). The argument of the program's calls changes nothing here.
void ZAMKNIJZBIOR(bool = false);

// SELECT() and DBSELECTAREA(n).
int SELECT();
void DBSELECTAREA(int numer);
// The selected area; the runtime error when none is open there.
ObszarRoboczy& biezacyObszar();

// RECLOCK: true when the current record is now locked (at once, no waiting).
bool RECLOCK();
// FORCERECLOCK: locks the current record, waiting as long as needed.
void FORCERECLOCK();
// RECUNLOCK: writes the current record and releases the area's record locks.
void RECUNLOCK();
// RECAPPEND: appends a blank record, current and locked. The argument changes nothing.
bool RECAPPEND(bool = false);
// FORCEFILELOCK / FILEUNLOCK: the whole table.
void FORCEFILELOCK();
void FILEUNLOCK();
// USUNREKORD: marks the current record deleted, taking and releasing its lock unless the
// area holds it already. False (and a message) when the record is locked by someone else.
bool USUNREKORD();
// COPYRECORD: appends a record to the target area with the source's current values of
// the fields both tables have (except the excluded ones); the copy stays locked and
// current in the target area. The source area stays selected.
bool COPYRECORD(int zrodlo, int cel, const Wartosc& = {}, const std::vector<std::string>& pominiete = {}, bool = false);
// XDLCOPYRECORD: copies the same fields into the target's current record (which the
// caller has locked).
void XDLCOPYRECORD(int zrodlo, int cel);
// The values COPYRECORD gives the target's fields (by name, those both tables have, of kinds
// that go into each other; the excluded ones left out): for a copy appended whole
// (ObszarRoboczy::dopiszZWartosciami).
// Removes every live row of the selected area without a single value (ID, the row's number,
// and the year and company a server stamps on every row it takes, aside), each read again under
// its lock; gives the numbers of those removed. What an append stopped between a blank row and
// its fields left in a server table: no one saved such a row. A row held elsewhere stays.
std::vector<std::uint32_t> usunPusteWiersze();
ObszarRoboczy::WartosciWiersza wartosciKopii(const ObszarRoboczy& z, const ObszarRoboczy& d,
                                             const std::vector<std::string>& pominiete = {});

// KONTEKSTZBIORU: opens a table in a work area of its own and gives the area that was
// selected back when it is closed (or when the object goes).
class KontekstZbioru {
public:
    KontekstZbioru() = default;
    ~KontekstZbioru();
    KontekstZbioru(const KontekstZbioru&) = delete;
    KontekstZbioru& operator=(const KontekstZbioru&) = delete;

    // Opens the table of the year (0 = the current year's folder) and stands on its first
    // record; false when it cannot be opened (the selection is then restored at once).
    bool otworz(const std::string& nazwa, const Wartosc& porzadek = {}, int rok = 0);
    // Why the last otworz() failed, in Polish (a full disk, the rights, the file); "" after a success.
    const std::string& blad() const { return blad_; }
    void zamknij();
    // Closes every open table of this thread.
    static void zamknijWszystkie();

private:
    int obszar_ = 0;
    int poprzedni_ = 0;
    bool otwarty_ = false;
    std::string blad_;
};

// The data-file and memo-file extensions of the table engine, and its name.
std::string DBESETDEFAULT();
std::string DBCOMPONENTDATAEXT(const std::string& = {});
std::string DBCOMPONENTMEMOEXT(const std::string& = {});
// Index files lie beside their tables: no index subfolder.
std::string DBTABLEINDEXSUBFOLDER();

} // namespace jx
