#pragma once
// The index files of tables and the orders of work areas.
//
// Every tag of a table's catalogue entry has its own NTX file beside the table file,
// named after the table and the tag ("OBROTYT_TOWAR.NTX"). The files are opened with the
// table (a missing or outdated one is built from the table first) and kept up to date on
// every append, every write of a key field and every delete, while the writer still holds
// its record lock. They list the live records only, so a walk of an index file gives
// exactly the table's live rows in key order.

#include "IndeksNtx.h"
#include "Katalog.h"
#include "KluczIndeksu.h"
#include "ObszarRoboczy.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jx {

// The tags of a table: those set here (tables the catalogue does not describe, such as a
// test's or a benchmark's), else the catalogue's.
void ustawTagiTabeli(const std::string& nazwa, std::vector<IndeksTabeli> tagi);
std::vector<IndeksTabeli> tagiTabeli(const std::string& nazwa);

// The index file of one tag of a table file.
std::filesystem::path plikIndeksu(const std::filesystem::path& plikDbf, const std::string& tag);

// The open index files of one table file in this thread, shared by its work areas.
//
// A record write and its index updates are one change under the table's change lock: the
// table's change counter (TabelaDbf::licznikZmian) turns odd before the record is written,
// each index file records the even value that ends the change, and the counter turns even
// after the last index file. An index file is used only while it carries the table's even
// counter; otherwise (a writer killed half-way, a file from another copy of the table) the
// files are built again under the change lock first.
//
// A set keeps its table open. When its last user lets it go, its open files stay with the table
// (TabelaDbf::schowaj) and the next set of the table, in any thread, takes them back when each
// file is still the one a fresh open would find (IndeksNtx::takJakNaDysku); otherwise that file
// is opened anew. Every other check of a fresh open (the key, the table's counter) is made
// again either way.
class ZestawIndeksow {
public:
    struct Tag {
        std::string nazwa;
        KluczIndeksu klucz;
        IndeksNtx plik;
    };

    // Opens (building where needed) the index files of the table; nullptr for a table
    // without tags.
    static std::shared_ptr<ZestawIndeksow> dla(TabelaDbf& tabela);

    // The tags, their files checked against the table's counter first.
    std::vector<Tag>& tagi()
    {
        sprawdz();
        return tagi_;
    }
    // The tag numbered from 0 whose file is to answer a question about the rows: checked against
    // the counter, then proved to hold every row of the table as it stands (potwierdz).
    Tag& tagPotwierdzony(std::size_t numer);
    // Files in step with the counter answer only while the table file's stamp proves no other
    // program wrote it since they were last proved (TabelaDbf::indeksyPotwierdzone); otherwise
    // the tag's entries are compared with the rows, and on a difference every file is built again.
    void potwierdz(std::size_t numer);
    TabelaDbf& tabela() { return tabela_; }
    // How many tags the table has (no look at the files: a count asks nothing of the rows).
    std::size_t liczbaTagow() const { return tagi_.size(); }
    // The 1-based number of a tag given by number or name; 0 for none.
    int numer(const Wartosc& tag) const;

    // A record write: rozpocznijZmiane before its bytes go to the file (takes the change
    // lock, marks the change), poZapisie after them (brings every index file in step, przed
    // empty for an appended record, and ends the change), przerwijZmiane when it failed
    // half-way (the lock is released and the mark stays, so the next user rebuilds).
    //
    // With partiami (the writer holds the file lock, so no other program writes the table)
    // the change stays open over the writes that follow: the index files are held locked and
    // their pages and headers, the counter's even value and the change lock's release come
    // once, at zakonczPartie (the file lock's release, the area's close), or at the write
    // that finds the run kNajdluzszaPartia old. A writer killed meanwhile leaves the counter
    // odd, as one killed within a single change does; other programs' look-ups through the
    // index files wait for the run's end, as they wait for a single change's; the run ends
    // before its thread waits for any lock (zakonczZmianyWatku), so they never wait on a
    // thread that waits on them, and before its thread's event loop waits for the user.
    // Within a run a
    // record just appended gets its keys with its first write (not the blank record's keys
    // first and then its own), or when anything else comes first.
    void rozpocznijZmiane(bool partiami = false);
    void poZapisie(std::uint32_t rekord, std::span<const char> przed, std::span<const char> po);
    void przerwijZmiane();
    void zakonczPartie();
    static constexpr std::chrono::milliseconds kNajdluzszaPartia{100};

    // Builds again the index files that are not in step with the table.
    void sprawdz();

    // A walk or seek met a record whose key is not the one of its entry in t. True when that
    // is damage (nothing changed the table since the set was last found in step): the user
    // is told once per file in the run, the file is marked, and the next look at the set
    // builds it again from the table. False when a writer changed the table meanwhile.
    bool niezgodnyWpis(Tag& t);

    // Builds every index file of a table file from its live records.
    static void zbuduj(TabelaDbf& tabela, const std::vector<IndeksTabeli>& tagi);

    explicit ZestawIndeksow(TabelaDbf& tabela) : tabela_(tabela), wlasna_(tabela.weak_from_this().lock()) {}

private:
    // przedZmiana: a change follows (or the count moved under the counter), so files whose
    // counter proves no count are built again.
    std::uint64_t uzgodnijPodBlokada(bool przedZmiana = false, bool wszystkie = false);
    bool zgodnyZRekordami(Tag& tag);
    // The end of this set's write section of the table file (TabelaDbf::przedWlasnymZapisem).
    void zakonczWlasnyZapis(bool udany);
    // The tags' files built from the records where there is room (never beside the table): for a
    // user who may only read it, or, with the reason, a disk that has no room for them.
    // wszystkie: every file, also those in step with the counter (the count moved under it).
    void zbudujTagiBezZapisu(const std::string* powod, bool wszystkie = false);
    // The set's last user let it go: its files stay with the table unless a change is under way.
    static void zwolnij(ZestawIndeksow* z);

    TabelaDbf& tabela_;
    std::shared_ptr<TabelaDbf> wlasna_; // keeps the table open while the set lives
    // The table's folder when the set last looked at its files by their paths (device, inode,
    // modification and change times), kept only when those times were already a few seconds
    // old: a later rename or new name in the folder then shows as a change of them.
    std::optional<StempelFolderu> folder_;
    std::vector<Tag> tagi_;
    std::vector<IndeksTabeli> definicje_;
    std::uint64_t sprawdzony_ = 1;       // the table's counter the files were last found in step with (odd: none)
    std::uint32_t liczbaSprawdzona_ = 0; // the table's count of records then: the files hold their rows
    // The count the files hold the rows of within the change under way: the count they were found
    // in step with, and this change's appends. The counter that ends the change carries it, so a
    // row another program appended meanwhile leaves the files out of step.
    std::uint32_t liczbaWZmianie_ = 0;
    std::optional<std::uint64_t> zmiana_; // the odd counter of this set's change under way
    std::uint64_t koniecZmiany_ = 0;      // the even value that ends it
    std::uint64_t znaneUszkodzenia_ = 0;  // IndeksNtx::uszkodzenia() when last looked at
    bool partia_ = false;                 // the change under way is a run (rozpocznijZmiane)
    // The change under way holds every index file's lock from before its odd counter (a single
    // write's change too): a lock refused then refuses the write before anything is written.
    bool plikiZablokowane_ = false;
    bool wlasnyZapis_ = false; // the change under way opened a write section of the table file
    // For a user who may only read the table: the private folders of the files built from it.
    std::vector<std::shared_ptr<void>> folderyBezZapisu_;
    // The files were built in memory because the disk had no room for them (a table this program
    // may write): a change builds them where they belong first.
    bool bezZapisu_ = false;
    std::uint64_t przedZmiana_ = 0;       // the table's even counter before the change's odd one
    std::uint64_t wersjaPrzedZmiana_ = 0; // the table's write count then (unchanged: nothing written)
    std::chrono::steady_clock::time_point poczatekPartii_{};
    // The runs this thread keeps open, ended before it waits for a lock: a list through the
    // sets, whose head is a plain pointer of the thread (nothing to destroy at its end).
    void ustawPartie(bool partia);
    static void zakonczPartieWatku();
    ZestawIndeksow* nastepnaPartia_ = nullptr;
};

// Called for every work area that opens a table: keeps the table's indexes up to date
// and installs the order asked for at opening (a tag number or name; none: the first tag).
void podlaczIndeksy(ObszarRoboczy& obszar);

// The index set of a work area, nullptr when its table has no tags.
std::shared_ptr<ZestawIndeksow> indeksyObszaru(ObszarRoboczy& obszar);

// ---- orders of the selected work area ----

// ORDSETFOCUS: the controlling tag by number or name (0: record order); gives the number
// of the one before. NIL changes nothing. An unknown tag raises BladWykonania.
int ORDSETFOCUS(const Wartosc& tag = {});
// The controlling tag's number of an area (0: record order).
int numerPorzadku(ObszarRoboczy& obszar);
void ustawPorzadekObszaru(ObszarRoboczy& obszar, int numer);

// The area's order and, when zakres is not NIL, the scope of the records whose key begins
// with it. An area without index files keeps its record order.
void ustawPorzadekIZakres(ObszarRoboczy& obszar, int numer, const Wartosc& zakres);

// DBSEEK: looks the key up in the controlling order. Found: the record is current and
// FOUND() is true. Not found: EOF, or with miekko the next record in key order. With
// ostatni the last record of that key.
bool DBSEEK(const Wartosc& klucz, bool miekko = false, bool ostatni = false);
// One DBSEEK; nullopt when the entry found disagreed with its record and the set will build
// the file again (the seek is then taken anew; poOdbudowie: a second disagreement is damage).
std::optional<bool> szukajWIndeksie(const Wartosc& klucz, bool miekko, bool ostatni, bool poOdbudowie);
bool FOUND();

// ORDSCOPE: 0 the top, 1 the bottom of the controlling order's scope; NIL clears it. The
// area then walks only the records whose keys lie within.
void ORDSCOPE(int ktory, const Wartosc& wartosc = {});

// XDLCREATEINDEXES(path, entry, first year, quiet, .F.): removes and builds again the index
// files of one table file. The table is named by the entry, else by the file name. False
// (and a message unless quiet) when the file cannot be read.
bool XDLCREATEINDEXES(const std::string& sciezka, const Wartosc& wpis = {}, bool pierwszyRok = false,
                      bool cicho = false, bool = false);

} // namespace jx
