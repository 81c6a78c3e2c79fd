#pragma once
// One NTX index file in its published layout: a 1024-byte header, then 1024-byte pages of a
// B-tree whose every page holds keys, record numbers and child page offsets. Keys are byte
// strings already in the file's code page; building them from records is the caller's part.
// Keys are ordered byte by byte in the code page's alphabetical order (KodowanieZnakow::
// kolejnosc), so a walk gives texts in the order a sorted query gives them.
//
// Every call takes the index lock of the file (shared to read, exclusive to change) for its
// own duration and re-reads the header, so several processes can keep one file up to date;
// within a run of changes (rozpocznijPartie) the run holds the lock for them all.

#include "KodowanieZnakow.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jx {

struct OpisIndeksuNtx {
    std::string wyrazenie; // key expression as the header keeps it
    int dlugoscKlucza = 0; // 1 .. 256 bytes
    int miejscaDziesietne = 0;
    bool unikalny = false; // one entry per key: the first record that had it
    bool malejacy = false; // keys kept in descending order
    std::string warunek;   // FOR condition, empty for none
    std::string nazwaTagu;
    // The code page of the keys, whose alphabetical order the index keeps (nullptr: CP852).
    // Not kept in the file: the table's header says it.
    const KodowanieZnakow* kodowanie = nullptr;
};

struct WpisNtx {
    std::string klucz; // always dlugoscKlucza bytes
    std::uint32_t rekord = 0;
    bool operator==(const WpisNtx&) const = default;
};

class IndeksNtx {
public:
    // Writes a new index file holding the given entries (any order), to a temporary file
    // renamed into place, so a failed build never leaves a half-written index behind.
    // With zastap=false an index file that another process put there meanwhile is kept
    // (and false given), since that process may already be writing to it.
    static bool utworz(const std::filesystem::path& plik, const OpisIndeksuNtx& opis, std::vector<WpisNtx> wpisy = {},
                       bool zastap = true);
    // The same with the keys given one after another, each exactly dlugoscKlucza bytes, and
    // their records: a whole table's keys without a string each.
    // stanTabeli: the table's change counter the keys were read under.
    static bool utworz(const std::filesystem::path& plik, const OpisIndeksuNtx& opis, std::string klucze,
                       std::vector<std::uint32_t> rekordy, bool zastap = true, std::uint64_t stanTabeli = 0);

    // Opens an existing file; raises BladWykonania when it is missing or not an NTX file.
    // The keys are in the given code page.
    explicit IndeksNtx(const std::filesystem::path& plik, const KodowanieZnakow& kodowanie = KodowanieZnakow::cp852());
    ~IndeksNtx();
    IndeksNtx(IndeksNtx&&) noexcept;
    IndeksNtx& operator=(IndeksNtx&&) noexcept;

    const OpisIndeksuNtx& opis() const;
    const std::filesystem::path& plik() const;

    // A key padded with blanks (or cut) to the index's key length.
    std::string dopasujKlucz(std::string_view klucz) const;

    // Changes of the file. Each is made under one lock; with stanTabeli the header records
    // that the file is now in step with that change counter of its table.
    // false when a unique index already has the key (the entry is then not added).
    bool dodaj(std::string_view klucz, std::uint32_t rekord, std::optional<std::uint64_t> stanTabeli = {});
    // false when the index has no such entry.
    bool usun(std::string_view klucz, std::uint32_t rekord, std::optional<std::uint64_t> stanTabeli = {});
    // Every entry of the record, whatever its key (a look at every entry); false for none.
    bool usunRekord(std::uint32_t rekord, std::optional<std::uint64_t> stanTabeli = {});
    // A record's key changed. When the old entry is missing, the record's entries under
    // other keys go too, so a stale entry never outlives the change.
    void zmien(std::string_view staryKlucz, std::string_view nowyKlucz, std::uint32_t rekord,
               std::optional<std::uint64_t> stanTabeli = {});

    // A run of changes under one exclusive lock, held from rozpocznijPartie to zakonczPartie
    // (or przerwijPartie): the changes in between take no lock of their own, and their pages
    // and the header reach the file once, at the end, with stanTabeli. Readers in other
    // processes wait for the lock meanwhile. przerwijPartie drops what the run has not written
    // (the caller's table counter, left odd, has the file built again).
    void rozpocznijPartie();
    void zakonczPartie(std::optional<std::uint64_t> stanTabeli);
    void przerwijPartie() noexcept;

    // The table's change counter the file was last brought in step with; set only under the
    // table's change lock.
    std::uint64_t stanTabeli();
    // The same as the header read last showed it (at opening, with no read of its own).
    std::uint64_t stanTabeliZNaglowka() const;
    void ustawStanTabeli(std::uint64_t stanTabeli);
    // Whether the file carries this program's mark, so that its header and pages are checked
    // against their sums (a file of another program's making is read unchecked).
    bool sprawdzany() const;
    // The index lost step with its table in a way only the caller can see (a record number
    // past the table's end): the file is marked to be built again by the next user of the
    // table and the damaged-file error is raised.
    [[noreturn]] void uszkodzony();
    // How many index files this process found damaged so far: a change means a set of
    // index files must look at its files again.
    static std::uint64_t uszkodzenia();

    // Opens the file again when the one at its path is another (built again by another
    // process); true when it did.
    bool odnowJesliZastapiony();

    // Whether opening the file anew would find what this object holds: the file at the path is
    // still this one, carrying this program's mark, with the header this object last read or
    // wrote, its root and free list on pages of the file. Then the pages it keeps stand too.
    // One stat, and the header read from its mapping when the file has one. With
    // sciezkaBezZmian the caller knows that no name in the folder changed since this object
    // last looked at its path (the folder's own stamps): then no stat is made when the header
    // can be read from its mapping.
    bool takJakNaDysku(bool sciezkaBezZmian = false);

    // Positioning in index order. A searched key may be shorter than the key length: it is
    // compared over its own length, as SEEK compares a partial key.
    std::optional<WpisNtx> pierwszy();
    std::optional<WpisNtx> ostatni();
    std::optional<WpisNtx> nastepny(const WpisNtx& po);
    std::optional<WpisNtx> poprzedni(const WpisNtx& przed);
    // The first entry not before the searched key (soft seek); exact when its key starts
    // with the searched one.
    std::optional<WpisNtx> szukaj(std::string_view klucz);
    // The last entry not after the searched key (the bottom of a scope).
    std::optional<WpisNtx> szukajOstatni(std::string_view klucz);

    // The entries whose keys begin with the searched key, in index order, at most limit of
    // them: one look at the file for a whole query.
    std::vector<WpisNtx> zakres(std::string_view klucz, std::size_t limit = SIZE_MAX);

    // Every entry in index order.
    std::vector<WpisNtx> wszystkie();

    // <0, 0, >0: where a key stands in index order against a searched (partial) key,
    // compared over the searched key's length.
    int porownajPrzedrostek(std::string_view klucz, std::string_view szukany) const;

    // Bytes of the key for a number of the index's width, in the published order-preserving
    // form: leading blanks as zeros, a negative number's digits complemented.
    static std::string kluczLiczby(double liczba, int dlugosc, int miejscaDziesietne);

private:
    struct Stan;
    std::unique_ptr<Stan> s_;
};

} // namespace jx
