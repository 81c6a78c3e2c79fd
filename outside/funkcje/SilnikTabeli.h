#pragma once
// The table engine: how the database layer reaches a table's storage. Work areas, queries
// and record calls see a table only through this interface: records are fixed-width byte
// rows in the DBF layout (deleted flag first), numbered from 1, with memo texts behind
// their fields. The DBF engine (TabelaDbf) keeps them in table files; the SQL-server engine
// keeps them in a server table. Which engine serves a table is decided once, when it is
// opened (otworzSilnikTabeli).

#include "KodowanieZnakow.h"
#include "Liczby.h"
#include "Wartosc.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jx {

class TabelaDbf;
class ObszarRoboczy;
class SilnikTabeli;

// A column of a table: name (up to 10 characters, capitals), type C N D L M F I,
// length in bytes and decimals (N, F).
struct PoleTabeli {
    std::string nazwa;
    char typ = 'C';
    int dlugosc = 0;
    int dziesietne = 0;
    std::size_t przesuniecie = 0; // offset within the record, after the deleted flag
};

// The text of number wartosc as numeric field p (N, F) holds it: rounded to its decimals by the
// program's one rounding rule, no "-0", right-aligned to its width. False (tekst as far as it
// goes) when it does not fit the width or is no finite number.
bool tekstPolaLiczbowego(const PoleTabeli& p, double wartosc, std::string& tekst);

// The one reading of a number field's bytes (N, F), in files and on the server alike: blanks
// are no number; a sign, digits and one point within the field's width are the number; anything
// else (an exponent, hexadecimal, nan, inf, a comma, blanks among the digits, other bytes) is a
// damaged field, refused naming the table (its file name), the field and the row (0: not known).
// Bytes that are no printable ASCII are named by their codes.
WartoscZapisana liczbaPola(std::string_view bajty, const PoleTabeli& p, const std::string& tabela,
                           std::uint32_t wiersz);
// The whole number a number field's bytes plainly hold, as liczbaPola reads it, without what
// liczbaPola builds: blanks, then digits only. None for anything else (blank, a sign, a point,
// damage): liczbaPola decides on those. For a pass that chooses rows by their bytes.
inline std::optional<std::int64_t> liczbaCalkowitaPola(std::string_view bajty)
{
    std::size_t i = 0;
    while (i < bajty.size() && bajty[i] == ' ')
        ++i;
    // Up to 18 digits: no whole number of a field overflows.
    if (i == bajty.size() || bajty.size() - i > 18) return std::nullopt;
    std::int64_t w = 0;
    for (; i < bajty.size(); ++i) {
        const char c = bajty[i];
        if (c < '0' || c > '9') return std::nullopt;
        w = w * 10 + (c - '0');
    }
    return w;
}
// What a question over a table (a condition, an order, a seek, a range of an index) says when it
// meets a damaged number in field pozycja of the record bytes of row wiersz (0: not known): the
// table, the field and the row named, a whole sentence.
std::string odmowaUszkodzonejLiczby(SilnikTabeli& tabela, const char* rekord, int pozycja, std::uint32_t wiersz);
// The same for a field of the current record of an area: "" when it holds a number or nothing
// (or is no number field), else why it is refused. An amount is never computed from a field
// so refused: the caller leaves the amount none with this reason.
std::string odmowaPolaLiczbowego(const ObszarRoboczy& obszar, std::string_view pole);
// A number field of the current record taken into a sum over a table (the books, the registers,
// the period's sums): its value, 0 when the area has no such field; a damaged field throws
// BladWykonania naming the table, field and row, so no sum is ever made around it (read as 0 it
// would change the sum in silence). Also for the numbers that decide what a sum takes.
double liczbaDoSumy(const ObszarRoboczy& obszar, std::string_view pole);
// The same in whole grosze.
std::int64_t groszeDoSumy(const ObszarRoboczy& obszar, std::string_view pole);
// The same by the field's position in the table (-1: no such field), for a pass that looks
// its fields up once.
double liczbaDoSumy(const ObszarRoboczy& obszar, int pozycja);
std::int64_t groszeDoSumy(const ObszarRoboczy& obszar, int pozycja);

enum class TrybOtwarcia { Wspolny, Wylaczny };

class SilnikTabeli {
public:
    virtual ~SilnikTabeli() = default;

    // Where the table is known by: its data file, or the path the table would have as a file.
    virtual const std::filesystem::path& sciezka() const = 0;
    virtual const std::vector<PoleTabeli>& pola() const = 0;
    virtual int pozycjaPola(std::string_view nazwa) const = 0; // -1 when absent; case ignored
    virtual bool wylaczny() const = 0;
    virtual std::size_t dlugoscRekordu() const = 0;
    virtual const KodowanieZnakow& kodowanie() const = 0;

    // Records (deleted ones included); odswiez asks the storage again for other writers' rows.
    virtual std::uint32_t liczbaRekordow() const = 0;
    virtual std::uint32_t odswiezLiczbeRekordow() = 0;
    virtual void czytajRekord(std::uint32_t numer, char* bufor) = 0;
    // Reads up to ile records from numer on; gives how many were read.
    virtual std::uint32_t czytajRekordy(std::uint32_t numer, std::uint32_t ile, char* bufor) = 0;
    // The same read as czytajRekordy, made to run later on another thread while this one
    // goes on using the table (a walk reading ahead); it writes to the bufor it is given
    // and never throws. Empty when the engine cannot read so.
    virtual std::function<std::uint32_t(char* bufor)> czytanieRekordow(std::uint32_t numer, std::uint32_t ile) const
    {
        (void)numer;
        (void)ile;
        return {};
    }
    // Reads up to ile records from numer on as czytajRekordy does, but with only the columns
    // named filled (the others blank): for a walk that reads those only. Nothing when the
    // engine reads whole records as cheaply (the caller reads them whole).
    virtual std::optional<std::uint32_t> czytajKolumnyRekordow(std::uint32_t numer, std::uint32_t ile,
                                                               const std::vector<int>& kolumny, char* bufor)
    {
        (void)numer;
        (void)ile;
        (void)kolumny;
        (void)bufor;
        return std::nullopt;
    }
    // Reads up to ile records from numer on into bufor (room for ile whole records) as
    // czytajRekordy does, but only each record's deleted flag and the byte ranges given
    // (offset, length within the record) are sure to be the records' bytes; the rest of bufor
    // may hold anything. For a pass that chooses rows by a few fields: an engine that keeps its
    // records at hand copies only those bytes. Gives how many were read.
    virtual std::uint32_t czytajZakresyRekordow(std::uint32_t numer, std::uint32_t ile,
                                                const std::vector<std::pair<std::size_t, std::size_t>>& zakresy,
                                                char* bufor)
    {
        (void)zakresy;
        return czytajRekordy(numer, ile, bufor);
    }
    // The caller holds the record's lock (or the table's, or the table exclusively).
    virtual void zapiszRekord(std::uint32_t numer, const char* bufor) = 0;
    // Appends a record, locked for kto; gives its number.
    virtual std::uint32_t dopiszRekord(const char* bufor, const void* kto) = 0;

    virtual Wartosc wartosc(const char* rekord, int pozycja) = 0;
    virtual void ustawWartosc(char* rekord, int pozycja, const Wartosc& w) = 0;
    virtual const std::vector<char>& pustyRekord() const = 0;

    // Locks held by work areas (kto); czekaj=false gives false at once when taken elsewhere.
    virtual bool zablokujRekord(std::uint32_t numer, const void* kto, bool czekaj) = 0;
    virtual void odblokujRekord(std::uint32_t numer, const void* kto) = 0;
    virtual bool maBlokadeRekordu(std::uint32_t numer, const void* kto) const = 0;
    virtual bool zablokujPlik(const void* kto, bool czekaj) = 0;
    virtual void odblokujPlik(const void* kto) = 0;
    virtual bool maBlokadePliku(const void* kto) const = 0;
    virtual void odblokujRekordy(const void* kto) = 0;
    virtual void odblokujWszystko(const void* kto) = 0;
    // Whether kto's lock of the record was given back because its action was refused (told
    // once): what kto wrote into the record then goes unwritten.
    virtual bool oddanaPoOdmowie(std::uint32_t numer, const void* kto)
    {
        (void)numer;
        (void)kto;
        return false;
    }
    // Many records at once (a batch of a long run): locks for kto, without waiting, as many
    // of the records as are free (kto's own count as locked) and gives those; each is read
    // again as zablokujRekord reads it. One statement on the server instead of one a record.
    virtual std::vector<std::uint32_t> zablokujRekordy(const std::vector<std::uint32_t>& numery, const void* kto);
    // Writes one field of records whose locks the caller holds; a record deleted meanwhile is
    // passed over. One statement on the server.
    virtual void zapiszPoleRekordow(int pozycja, const std::vector<std::pair<std::uint32_t, Wartosc>>& wartosci);
    // As zapiszPoleRekordow, but a record is written only while its field still holds byly[i]
    // (that of wartosci[i]): another may have changed it since the caller read it. Gives the
    // records passed over, changed or deleted meanwhile. One statement on the server.
    virtual std::vector<std::uint32_t>
    zapiszPoleRekordowJesli(int pozycja, const std::vector<std::pair<std::uint32_t, Wartosc>>& wartosci,
                            const std::vector<Wartosc>& byly);

    // Changes with every write made in this process (records read ahead are then stale).
    virtual std::uint64_t wersja() const = 0;
    // A walk begins (an area goes to its first or last record): an engine that keeps what it
    // learned of its storage learns it again from here on, so that the walk sees every row
    // committed before it began.
    virtual void poczatekPrzejscia() {}
    // A walk's next records, in the order it will read them: an engine that reads from afar
    // reads them now, all in one go; the table files read each from the disk when asked.
    virtual void przeczytajNaprzod(const std::vector<std::uint32_t>& numery) { (void)numery; }
    // Takes back a record just appended under kto's lock (its first write failed), before the
    // lock is released: the table is left as it was before the append where it can be, else
    // the record is left deleted. The caller has told the index files.
    virtual void cofnijDopisanie(std::uint32_t numer, const void* kto)
    {
        (void)kto;
        std::vector<char> usuniety = pustyRekord();
        usuniety[0] = '*';
        zapiszRekord(numer, usuniety.data());
    }

    // What a look at the storage found (dowodOdczytu): the table file's device, inode, size,
    // modification and change times (nanoseconds) and its count of records.
    struct DowodOdczytu {
        std::uint64_t urzadzenie = 0, wezel = 0, rozmiar = 0;
        std::int64_t modyfikacja = 0, zmianaStatusu = 0;
        std::uint32_t liczba = 0;
        bool operator==(const DowodOdczytu&) const = default;
    };
    // A look taken before the rows are read: two looks that give the same prove that no
    // program changed a row between them, so what was read after the first is the rows as they
    // stand at the second. None when a look cannot prove that: a table kept elsewhere, a write
    // of this process under way or one of any program's pending in the record journal, the file
    // written within its file system's timestamp step (a write then may leave the stamp as it was).
    virtual std::optional<DowodOdczytu> dowodOdczytu() { return std::nullopt; }

    // The table file behind the engine, for what works on the files themselves (index
    // files); nullptr for a table kept elsewhere.
    virtual TabelaDbf* plikDbf() { return nullptr; }
    // The table whose layout the record bytes have (wartosc, pola): this engine's file, or
    // the layout a table kept elsewhere lends its records. Never nullptr.
    virtual TabelaDbf* ukladRekordu() = 0;
};

// The layout of the table's field of that name; null when the table has no such field.
inline const PoleTabeli* opisPola(const SilnikTabeli& t, std::string_view nazwa)
{
    const int p = t.pozycjaPola(nazwa);
    return p < 0 ? nullptr : &t.pola()[static_cast<std::size_t>(p)];
}

// The whole number field p of the record bytes plainly holds (liczbaCalkowitaPola); none for a
// field that holds no number.
inline std::optional<std::int64_t> liczbaCalkowitaPola(const char* rekord, const PoleTabeli& p)
{
    if (p.typ != 'N' && p.typ != 'F') return std::nullopt;
    return liczbaCalkowitaPola({rekord + p.przesuniecie, static_cast<std::size_t>(p.dlugosc)});
}

// Chooses the engine of a table about to be opened: an engine for a table kept elsewhere,
// or nullptr to leave the table to its file. Installed by the SQL-server layer.
using WyborSilnika = std::function<std::shared_ptr<SilnikTabeli>(const std::filesystem::path&, TrybOtwarcia)>;
void ustawWyborSilnika(WyborSilnika wybor);

// Opens the table at this path with the engine that serves it (the installed choice, else
// the DBF file).
std::shared_ptr<SilnikTabeli> otworzSilnikTabeli(const std::filesystem::path& plikDbf, TrybOtwarcia tryb);

} // namespace jx
