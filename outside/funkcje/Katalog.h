#pragma once
// The table catalogue: every table's structure as data. One JSON file per table in the
// source tree's katalog/ folder, embedded into the library when it is built:
//   { "nazwa": "FIRMA", "pojedyncza": false, "tymczasowa": false, "wypelnienieStron": 50,
//     "pola": [["NAZWASKR", "C", 40, 0], ...],
//     "indeksy": [{"tag": "ROK", "klucz": "ROK_KS"}],
//     "dane": [{"ROK_KS": 2024, ...}, ...] }
// "pojedyncza": kept once for all years in the data root's "Tabele"; otherwise one file
// per accounting year. "dane": built-in rows (dates as "YYYY-MM-DD"). "wypelnienieStron"
// (optional, percent 10..100): how full the SQL server fills the table's pages, for a table
// whose rows are rewritten often (a paid amount at each payment), so that a row's new
// version stays on its page and no index is touched; absent, the server's default.

#include "TabelaDbf.h"
#include "Wartosc.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jx {

struct IndeksTabeli {
    std::string tag;
    std::string klucz; // key expression, kept as text for the index engine
};

using WierszDanych = std::vector<std::pair<std::string, Wartosc>>;

struct OpisTabeli {
    std::string nazwa;
    bool pojedyncza = false;
    bool tymczasowa = false;
    int wypelnienieStron = 0; // the server's page fill factor in percent; 0: its default
    std::vector<PoleTabeli> pola;
    std::vector<IndeksTabeli> indeksy;
    std::vector<WierszDanych> dane;

    const PoleTabeli* pole(std::string_view nazwaPola) const;
};

class Katalog {
public:
    // Every table, in order of name.
    static const std::vector<OpisTabeli>& tabele();
    // nullptr when the catalogue has no such table (case is ignored).
    static const OpisTabeli* tabela(std::string_view nazwa);
    // One catalogue file's text; throws BladWykonania naming zrodlo when it is wrong.
    static OpisTabeli zJson(std::string_view tekst, const std::string& zrodlo);
};

// ---- the catalogue calls of the program's flows ----

// XDLTABLES(): the entries, objects answering name, isTemporaryTable, isSingleTable, Struct.
Wartosc XDLTABLES();
// XDLTABLE(t): the entry of table t; XDLTABLE(file, .T.): the entry owning a data, memo or
// index file. NIL when there is none.
Wartosc XDLTABLE(const std::string& nazwa, bool wedlugPliku = false);
bool XDLISSINGLETABLE(const std::string& nazwa);
// Tables live in files here; no SQL server is configured.
bool XDLISSQLTABLE(const std::string& nazwa);
// XDLDATA(t): the built-in rows, each an array of {field, value} pairs.
Wartosc XDLDATA(const std::string& nazwa);
// Declared width of a field (0 when unknown), and a value padded to it.
int XDLLENGTH(const std::string& tabela, const std::string& pole);
std::string XDLFILL(const std::string& wartosc, const std::string& tabela, const std::string& pole);

// XDLCREATE(path, t): creates the empty table file at the path (without extension) with
// the catalogue's structure. False when the catalogue has no such table or the file exists.
bool XDLCREATE(const std::string& sciezka, const std::string& nazwa);
// XDLREGISTERCREATELAZY(t | path): a missing file of that table is created when first
// opened. XDLCREATELAZY(path, entry name) is the same with the table named apart.
void XDLREGISTERCREATELAZY(const std::string& nazwaLubSciezka);
void XDLCREATELAZY(const std::string& sciezka, const std::string& nazwa);
void XDLRESETLAZY();
// Drops the lazy registrations of the files in that folder (and below it), so that a folder
// given up (a year roll-over that failed) is never made again by a later open.
void porzucLeniweWFolderze(const std::string& folder);
// The catalogue table to create for a missing file at this path, if it was registered.
const OpisTabeli* leniwaTabela(const std::filesystem::path& plikDbf);
// Creates the file of a catalogue table (made lazily or by the structure update): a table
// kept once for the data root whose missing built-in rows the maintenance run appends
// (WSPLAC, WSST, STAWKI) comes with those rows, as its installed template holds them, so a
// first start has nothing to complete; any other is created empty. The file is built beside its place and renamed in, so a
// half-filled table is never opened.
void utworzPlikTabeli(const std::filesystem::path& plikDbf, const OpisTabeli& opis);

// XDLSTRUCTUREUPDATE(t | path, NIL, lQuiet): brings the file up to the catalogue's
// structure: adds missing columns and widens narrow ones, keeping every row and value;
// never drops or narrows a column. The new file is built beside the old one and swapped
// in, so a stop half-way leaves the old file whole. A missing file is created. False when
// the file is in use or cannot be rewritten (told to the user unless quiet).
bool XDLSTRUCTUREUPDATE(const std::string& nazwaLubSciezka, const Wartosc& = {}, bool cicho = false);

} // namespace jx
