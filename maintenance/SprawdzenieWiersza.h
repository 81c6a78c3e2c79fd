#pragma once
// One check of a row's soundness, derived from its table's definition in the catalogue: what
// each field holds against what the program writes into a field of its type, length and
// decimals (a number, a calendar date, a logical letter, text of the table's code page, a memo
// pointer into the memo file), the deleted flag, and on the SQL server a NULL where the program
// always writes a value. The warehouse tables also have their document key checked: the year of
// the table, a month 0 to 12, a number above 0, a symbol the program knows, and the document's
// date within the table's year. The repair and the
// stock rebuild run it before they read a row: a row that is not sound is named with its fields
// and never read, counted, deleted or written, and whatever is computed from a set holding it
// (a document's totals, a goods' stock) is left as it is.

#include "TabelaDbf.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace jx {

class SilnikTabeli;

// The faults of the current row of the current area: each fault in the order of the fields, the
// fields that are not sound and, in the warehouse tables, the parts of the document key that are
// sound (all three numbers 0 are the empty key, whatever the symbol).
struct UsterkiWiersza {
    std::vector<std::string> opisy;
    std::set<std::string> wadliwe; // every field that is not sound ("" for the deleted flag)
    std::optional<double> r, m, n;
    std::optional<std::string> symbol;
    bool kluczCaly() const { return r && m && n && symbol; }
    bool zdrowy() const { return opisy.empty(); }
    // "pole A ...; pole B ...": the faults as a finding lists them.
    std::string tekstOpisow() const;
};

// The current row of the current area, whose table is the catalogue's table tabela of year rok.
UsterkiWiersza usterkiWiersza(const std::string& tabela, int rok);

// The fields of a table's file whose layout (type, length, decimals) is not the catalogue's,
// or that the catalogue has and the file lacks: each said as a finding lists it. Empty when
// they agree (or the catalogue has no such table).
std::vector<std::string> usterkiUkladu(const SilnikTabeli& t, const std::string& tabela);
// The same from the fields the file's header describes, read without the table layer, which
// refuses a file a description of which it cannot use (a memo field without its memo file, a
// length its type cannot have). Empty also when the header cannot be read.
std::vector<std::string> usterkiUkladu(const std::filesystem::path& plikDbf, const std::string& tabela);

// A table file whose header's code-page byte names a code page the program reads no table of
// its in (it writes 852, byte 0x64; 0 and 852's other bytes read the same; the system's 1250 is
// read as such): its texts would read as other letters than were written. Said as a finding
// gives it after the file ("ma w nagłówku bajt strony kodowej 0x03 ..."); empty for a known
// code page and for a table on the SQL server.
std::string usterkaStronyKodowej(SilnikTabeli& t);
// The same from the file's header read without the table layer (a byte it refuses included);
// empty also when the header cannot be read.
std::string usterkaStronyKodowej(const std::filesystem::path& plikDbf);

// Whether the symbol (three characters, as stored) is one a warehouse document is kept under.
bool znanySymbolMagazynowy(std::string_view s);

// The rows of a warehouse table kept on the SQL server, of the data root's company, whose year
// is NULL or none of lata: no walk of a year reaches them. Each with the sound parts of its key
// and its goods, and its faults said as a finding lists them. Nothing for a table in files.
struct WierszPozaLatami {
    std::int64_t wiersz = 0; // the server's row number
    std::string opis;
    std::optional<double> m, n;
    std::optional<std::string> symbol, magazyn, indeks;
};
std::vector<WierszPozaLatami> wierszePozaLatami(const std::string& tabela, const std::vector<int>& lata);

// What a table file holds against its header's count (whole records, and bytes past the last
// one), read from the file alone, nothing kept, nothing set: nothing when they agree or the
// header does not read. A table that disagrees is not read or computed from by the repair or
// the rebuild in that run (the repair settles it).
std::optional<TabelaDbf::NiezgodnaLiczba> niezgodnaLiczbaRekordow(const std::filesystem::path& plik);

// The files of a table kept in files in the folder of the year (rok 0: the single tables'
// folder) that are symbolic links: its data, memo, index and journal files (the names that are
// the table's name followed by "." or "_"). A run that writes never opens such a table: a write
// through the link would change a file outside the data, and the table layer would make its
// files beside the link. Empty for a table on the SQL server.
std::vector<std::filesystem::path> dowiazaniaTabeli(const std::string& tabela, int rok);
// "plik \"<link>\" jest dowiązaniem symbolicznym do \"<target>\"", the files joined by ", ".
std::string opisDowiazan(const std::vector<std::filesystem::path>& pliki);

// Forgets what the check read of the tables (the server's NULLs, the memo files' sizes): a run
// calls it at its start.
void zapomnijOdczytaneTabele();

} // namespace jx
