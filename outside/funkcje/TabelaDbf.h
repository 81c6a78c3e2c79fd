#pragma once
// One open dBASE table file (DBF, with its DBT memo file) in this process.
//
// Layout: dBASE III+ (version 0x03, or 0x83 with memo fields), field types C N D L M F I,
// a deleted flag byte before each record, 0x1A after the last record. Memo texts live in
// the DBT file in 512-byte blocks, ended by 0x1A 0x1A. Texts are stored in the code page
// named by the header's language byte (CP852 by default) and are UTF-8 in memory.
//
// POSIX fcntl locks belong to the process, not to a file descriptor: a second descriptor
// of the same file, once closed, would drop every lock the process holds on it. So each
// file is opened once per process and shared by reference count among the work areas
// that use it; the locks of the work areas are kept in an in-process table, and the
// kernel's byte-range locks stand for the process as a whole.
//
// Lock offsets (bytes far beyond any real file, as xBase programs lock them):
//   record n       1,000,000,000 + n, 1 byte
//   append/header  1,000,000,000, 1 byte (record number 0)
//   whole file     1,000,000,000 .. 1,999,999,999 (covers the append byte and every record)
//   open mode      2,000,000,000, 1 byte: read-locked by each shared opener for as long as
//                  it has the file open, write-locked by an exclusive opener
// A process that dies releases its locks (the kernel does it).
//
// A shared table whose last user closes it is set aside for a while ("parked") instead of
// closed, so that opening it again (a query on a table no area has open) costs a few checks
// instead of opening and reading the file and its index files anew. A parked table keeps its
// open-mode lock for a moment only (kTrzymanieBlokadyOdlozonej, so that a run of queries on
// it does not give the lock back and take it again each time); a thread of the registry then
// releases it, and other programs may open the file exclusively meanwhile (an exclusive open
// refused here tries again for kCzekanieNaWylacznosc before it gives up). It is used again
// only when the file at the path is still the same file (device and inode) with the same
// header layout and the same memo file; otherwise it is closed and the file opened anew.
// While its folder's times stay as they were when the path was last found to name it, no
// name in the folder changed, and it is taken without looking at the file's own name.

#include "KodowanieZnakow.h"
#include "SilnikTabeli.h"
#include "Wartosc.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jx {

class DziennikRekordow;

// Copies from a shared mapping of a file another program may cut short meanwhile; false, with
// nothing in cel to trust, when the copy met the file's end (the SIGBUS is caught).
bool kopiujZMapyPliku(void* cel, const void* zrodlo, std::size_t ile);
// Guards a shared mapping (read and written) of a file another program may cut short, the
// record journal's: a fault in it maps zeros in its place, private to this process, and sets
// *uciety. False when no guard can be had (a sanitizer keeps SIGBUS to itself, or too many
// mappings are guarded); zwolnijMapePliku before the mapping goes.
bool chronMapePliku(void* adres, std::size_t dlugosc, std::atomic<bool>* uciety);
void zwolnijMapePliku(void* adres);

// A folder's device, inode, modification and change times: any name made, removed or changed
// in the folder moves them. nullopt when the folder cannot be looked at.
using StempelFolderu = std::array<std::int64_t, 6>;
std::optional<StempelFolderu> stempelFolderu(const std::filesystem::path& folder);
// Whether a change made in the folder after this look (just made) is sure to move its times.
bool ustalonyStempel(const std::filesystem::path& folder, const StempelFolderu& s);

// Runs of changes this thread keeps open (index files changed under a file lock, see
// ZestawIndeksow): before the thread waits for a lock, or is refused one, they end, so a
// thread that keeps one open never waits for another program or thread, and one that waits
// for the run is never part of a circle of waits. The index layer installs the function
// while a run is open (nullptr: none); zakonczZmianyWatku calls it.
void ustawKoniecZmianWatku(void (*koniec)());
void zakonczZmianyWatku();
bool saZmianyWatku();

class TabelaDbf : public SilnikTabeli, public std::enable_shared_from_this<TabelaDbf> {
public:
    static constexpr std::int64_t kPoczatekBlokad = 1'000'000'000;
    static constexpr std::int64_t kDlugoscBlokadyPliku = 1'000'000'000;
    static constexpr std::int64_t kBlokadaOtwarcia = 2'000'000'000;
    static constexpr std::int64_t kBlokadaZmian = 2'000'000'001;
    // Held while the header's count is written (and while the rows it will cover are synced).
    static constexpr std::int64_t kBlokadaLiczby = 2'000'000'002;

    // Opens the table file (the path of the .DBF file). Throws BladWykonania naming the
    // file when it is missing, corrupt, of another format or of an unknown code page, or
    // when the open mode is refused (the file is open exclusively elsewhere, or open at
    // all when an exclusive open is asked). A file the user may only read is opened shared
    // for reading: it reads, and every write or lock for one is refused with a message.
    static std::shared_ptr<TabelaDbf> otworz(const std::filesystem::path& plikDbf, TrybOtwarcia tryb);
    // Opens the table only to read it, where it proves whose data a folder holds (a company's tax
    // number): read-only, and nothing is written for it: no record journal made, no torn record,
    // count or row mended or cut (a journal already there is only read). A table this process has
    // open is given as it is; a parked one is closed first. Not parked when its last user goes.
    static std::shared_ptr<TabelaDbf> otworzDoOdczytu(const std::filesystem::path& plikDbf);
    // The one way a table's files are made ready to be copied or packed: the table is opened (a
    // killed writer's torn record written whole, a killed appender's rows taken in) and what this
    // process wrote is synced; then it is closed (a copy reading the file with a descriptor of its
    // own would drop this process's locks). Throws BladWykonania naming the table when a count of
    // appended rows still waits in its record journal (the copy would carry fewer rows than the
    // program shows), when a torn record cannot be made whole here, or when it cannot be opened
    // (a file whose header is no table's is left to be copied as it is).
    // Settled under the table's file lock, so no writer or appender of another program or thread
    // is half-way meanwhile (a lock not had within kCzekanieNaBlokade refuses, "spróbuj ponownie").
    static void ustalPrzedKopia(const std::filesystem::path& plikDbf);
    // The bytes of the table's files whole at one moment, for a copy or an archive: settled as
    // ustalPrzedKopia does and read through the table's own descriptors while its file lock is
    // held (a user who may only read it, or whose writes its journal refuses, holds it for reading:
    // a record or rows still waiting in the journal then refuse the copy, naming the table), so
    // every committed row is in and no row a writer is still appending. dbt holds the memo file's
    // bytes when the table has one (plikMemo its path). A file no program reads as a table is given
    // as it is (tabela false).
    struct KopiaTabeli {
        bool tabela = false;
        std::string dbf;
        std::optional<std::string> dbt;
        std::filesystem::path plikMemo;
    };
    static KopiaTabeli odczytajDoKopii(const std::filesystem::path& plikDbf);

    // While one lives, the opens of this thread refuse a table whose file or memo file is a
    // symbolic link (naming it), and open neither through one: a run that writes what it mends
    // never writes a file outside the data, nor makes files beside a link.
    class BezDowiazan {
    public:
        BezDowiazan();
        ~BezDowiazan();
        BezDowiazan(const BezDowiazan&) = delete;
        BezDowiazan& operator=(const BezDowiazan&) = delete;

    private:
        bool poprzednio_;
    };

    // Closes every parked table (where the program means "close everything": a year change,
    // a restore, the end, a data folder about to be removed), so that no descriptor of this
    // process keeps their files. Tables in use stay open.
    static void zamknijNieuzywane();
    // How many tables are parked now; at most kNajwiecejOdlozonych, the oldest going first.
    static std::size_t liczbaOdlozonych();
    static constexpr std::size_t kNajwiecejOdlozonych = 32;
    static constexpr std::chrono::milliseconds kTrzymanieBlokadyOdlozonej{200};
    static constexpr std::chrono::milliseconds kCzekanieNaWylacznosc{1500};

    // The folder's look made by the open that gave this table out just now (nullopt when it
    // made none), taken once: the index files are then checked against it instead of a look
    // of their own.
    std::optional<StempelFolderu> wezStempelOtwarcia();

    // The file is removed while still open (a query's result): its last user closes it.
    void zamknijPoUzyciu() { odkladana_ = false; }

    // What another layer keeps with the table while nobody uses it (its index files), given
    // back by the next wyjmijSchowek (from any thread) and closed with the table. One at a time:
    // a newer one replaces the one kept.
    struct Schowek {
        virtual ~Schowek() = default;
    };
    void schowaj(std::unique_ptr<Schowek> schowek);
    std::unique_ptr<Schowek> wyjmijSchowek();

    // Creates a new, empty table file (and its DBT when a field is a memo). Fails when the
    // file exists. The fields are checked (names, types, lengths).
    static void utworz(const std::filesystem::path& plikDbf, const std::vector<PoleTabeli>& pola,
                       const KodowanieZnakow& kodowanie = KodowanieZnakow::cp852());

    ~TabelaDbf() override;
    TabelaDbf* plikDbf() override { return this; }
    TabelaDbf* ukladRekordu() final { return this; }
    TabelaDbf(const TabelaDbf&) = delete;
    TabelaDbf& operator=(const TabelaDbf&) = delete;

    const std::filesystem::path& sciezka() const override { return sciezka_; }
    const std::vector<PoleTabeli>& pola() const final { return pola_; }
    int pozycjaPola(std::string_view nazwa) const override; // -1 when absent; case is ignored
    bool wylaczny() const override { return tryb_ == TrybOtwarcia::Wylaczny; }
    std::size_t dlugoscRekordu() const override { return dlugoscRekordu_; }
    const KodowanieZnakow& kodowanie() const override { return *kodowanie_; }
    // The header's code-page byte as the file holds it (kodowanie() gives one page for its bytes).
    std::uint8_t bajtStronyKodowej() const { return naglowek_.size() > 29 ? naglowek_[29] : 0; }
    bool maMemo() const { return memoFd_ >= 0; }

    // Number of records in the file (deleted ones included). odswiez re-reads it from the
    // file, to see the rows other processes have appended.
    std::uint32_t liczbaRekordow() const override;
    std::uint32_t odswiezLiczbeRekordow() override;

    // Raw record bytes (deleted flag first). Record numbers start at 1.
    void czytajRekord(std::uint32_t numer, char* bufor) override;
    // Reads up to ile records from numer on; gives how many were read.
    std::uint32_t czytajRekordy(std::uint32_t numer, std::uint32_t ile, char* bufor) override;
    // From the table's mapping, under the journal's check as czytajRekordy reads: the flags and
    // ranges alone are copied (a block the mapping does not hold is read whole).
    std::uint32_t czytajZakresyRekordow(std::uint32_t numer, std::uint32_t ile,
                                        const std::vector<std::pair<std::size_t, std::size_t>>& zakresy,
                                        char* bufor) override;
    // A pread of the records from the descriptor, which stays open while the table lives.
    std::function<std::uint32_t(char* bufor)> czytanieRekordow(std::uint32_t numer, std::uint32_t ile) const override;
    // Writes the record bytes, then the header's date of the last change. The caller
    // holds the record's lock (or the file lock, or the file exclusively). The bytes go through
    // the table's record journal (DziennikRekordow), pending there (seen by every reader at once)
    // until the table is synced (utrwal): neither a kill nor a power cut leaves the record torn,
    // and reads never see it half-written. The record's lock stays with this process until then.
    void zapiszRekord(std::uint32_t numer, const char* bufor) override;
    // Appends a record with these bytes: under the append lock, the record bytes and the
    // end-of-file byte first, then the header's count and date. Gives its number. The
    // record lock of the new record is taken for kto before the append lock is released.
    std::uint32_t dopiszRekord(const char* bufor, const void* kto) override;
    // A record just appended by kto and still the last one is cut away again (the count, then
    // the size, and the end-of-file byte after the record before it); one others appended after
    // stays, deleted.
    void cofnijDopisanie(std::uint32_t numer, const void* kto) override;

    // A field's value from record bytes, and the bytes of a value.
    Wartosc wartosc(const char* rekord, int pozycja) final;
    // How a walk reads one field: the reader of its kind and where the field lies in the
    // record, made with the fields when the header is read (they never change while the
    // table is open), so a field costs one call and no look at its description.
    struct CzytnikPola {
        Wartosc (*czytaj)(TabelaDbf& tabela, const char* bajty, const CzytnikPola& pole);
        std::uint32_t przesuniecie;
        std::uint32_t dlugosc;
        std::uint32_t pozycja;
        std::uint32_t dziesietne;
        std::uint64_t przed; // of a number read from its last eight bytes: the bytes of its first eight before those
    };
    // The same value as wartosc, for a field number the caller has checked.
    Wartosc wartoscPola(const char* rekord, std::size_t pozycja)
    {
        const CzytnikPola& c = czytniki_[pozycja];
        return c.czytaj(*this, rekord + c.przesuniecie, c);
    }
    void ustawWartosc(char* rekord, int pozycja, const Wartosc& w) override;
    // A record of blank values.
    const std::vector<char>& pustyRekord() const override { return pusty_; }

    // Locks of work areas (kto identifies the area). zablokuj... with czekaj=false gives
    // false at once when another area or process holds the lock.
    bool zablokujRekord(std::uint32_t numer, const void* kto, bool czekaj) override;
    void odblokujRekord(std::uint32_t numer, const void* kto) override;
    bool maBlokadeRekordu(std::uint32_t numer, const void* kto) const override;
    bool zablokujPlik(const void* kto, bool czekaj) override;
    void odblokujPlik(const void* kto) override;
    bool maBlokadePliku(const void* kto) const override;
    // The record locks kto holds (not its file lock).
    void odblokujRekordy(const void* kto) override;
    // Everything kto holds: its record locks and its file lock.
    void odblokujWszystko(const void* kto) override;
    // A record lock of kto given back because the action that took it was refused: asked
    // once (the area then drops what it wrote into the record, never stores it).
    bool oddanaPoOdmowie(std::uint32_t numer, const void* kto) override;

    // A user's action (a window's event): every lock of a table taken on this thread while it
    // runs is its own. zacznijCzynnosc begins one (nested in the one under way, if any) and
    // gives what zakonczCzynnosc needs; zakonczCzynnosc ends it and, when it was refused or
    // failed, gives back every record and file lock of every open table it took and still
    // holds, so no refusal leaves a row locked for other workstations, whatever the window did.
    static std::uint64_t zacznijCzynnosc();
    static void zakonczCzynnosc(std::uint64_t poprzednia, bool odmowiona);
    // The action under way on this thread (0: none), for the locks of the server's tables.
    static std::uint64_t biezacaCzynnosc();

    // Changes with every write made in this process, so a work area can tell whether the
    // records it read ahead are still current.
    std::uint64_t wersja() const override { return wersja_.load(); }

    // Memo texts. A memo pointer past the end of the DBT is an error naming the file.
    std::string czytajMemo(std::uint32_t blok);
    std::uint32_t zapiszMemo(std::string_view bajty);
    // A scratch copy's memo file (a table this process has open exclusively, outside the data
    // root) carried to a new file at plikDbt, made afresh, when its own place has no room left:
    // the bytes are copied and the new file takes the old one's descriptor number, so the memo
    // pointers read so far stay good. On failure the new file goes, the table keeps its old
    // file and errno tells why (false).
    bool przeniesMemo(const std::filesystem::path& plikDbt);
    const std::filesystem::path& sciezkaPlikuMemo() const { return sciezkaMemo_; }

    // ---- changes seen by the index files ----
    // A record write and the index updates that follow it are one change, made under the
    // table's change lock (a mutex in this process and, for a shared file, an exclusive
    // kernel lock on byte kBlokadaZmian, which a killed process loses with its life). A change
    // may stay open over several writes of the thread (a run under the file lock): asking for
    // the lock again on that thread is the runtime error, never a hang.
    void zablokujZmiany();
    void odblokujZmiany();
    // The change counter in the header's reserved bytes 16..23, which other xBase readers
    // ignore. Odd while a change is under way: odd with the change lock free means a writer
    // stopped half-way. Read from the file every time (through the shared mapping of the
    // header, without a system call).
    std::uint64_t licznikZmian();
    // The count of records as the header and the record journal give it (whatever the file's size:
    // a file cut short or longer is read as far as both go, and changes nothing), through the
    // header's shared mapping when licznikZmian made one (no system call). What another program's
    // append moves: the index files are proved to hold the rows of this count.
    std::uint32_t liczbaRekordowZNaglowka();
    // Whether the index files were put out of step because a killed writer's writes could not be
    // made good (asked once): their next build names the records whose keys they disagreed with.
    bool wezSprawdzenieKluczy() { return sprawdzKlucze_.exchange(false); }
    void zapiszLicznikZmian(std::uint64_t licznik);
    // A new value of the change counter, drawn at random: odd for a change under way, even
    // (never 0) for one ended.
    static std::uint64_t nowyZnacznikZmian(bool wToku);
    // Both values of one change (the odd, then the even one), drawn at once.
    static std::pair<std::uint64_t, std::uint64_t> noweZnacznikiZmiany();
    // The table file's own stamp (device, inode, size, modification and change times in
    // nanoseconds): what every writer of the file moves, this program's or another's that knows
    // nothing of the counter. nullopt when the file cannot be looked at.
    struct StempelPliku {
        std::uint64_t urzadzenie = 0, wezel = 0, rozmiar = 0;
        std::int64_t modyfikacja = 0, zmianaStatusu = 0;
        bool operator==(const StempelPliku&) const = default;
    };
    std::optional<StempelPliku> stempelPliku() const;
    std::optional<DowodOdczytu> dowodOdczytu() override;
    // Whether the index files of the tags in tagi (bit i: the tag numbered i from 0, the tags from
    // 63 on sharing the last bit) are proved to hold every row of the file as it stands: its stamp
    // is the one recorded when they were last proved, and that one was no longer within the file
    // system's timestamp granularity of the write before it (a write of another program in the
    // same tick would leave the stamp as it was). One look at the file.
    bool indeksyPotwierdzone(std::uint64_t tagi);
    // The index files of tagi were found to hold the rows read after the stamp s was taken at time
    // od (nanoseconds of the real-time clock).
    void potwierdzIndeksy(const StempelPliku& s, std::int64_t od, std::uint64_t tagi);
    // A write of this program to the file: a section from przedWlasnymZapisem to poWlasnymZapisie
    // (nested and concurrent sections of the process make one). The index files proved at its
    // start (every one with odbudowa: the section builds them from every row) are proved at the
    // stamp the file has at its end; none when a write failed (udany false).
    void przedWlasnymZapisem(bool odbudowa = false);
    void poWlasnymZapisie(bool udany);
    static std::int64_t czasRzeczywisty();
    // After a writer stopped half-way: the count of records taken from the file's size (whole
    // records only): the whole records the stopped append wrote are taken in (an append itself
    // never takes in records past the header's count). A file shorter than its header is left as it is (the records
    // shown are those it holds). Called under the change lock.
    void ustalLiczbeRekordowZRozmiaru(const void* kto);

    // ---- a file whose size and header disagree ----
    // A file cut short, or longer than its header says, is never changed by a read: the
    // table shows the records both give, the bytes past them are kept in a file beside the
    // table (plikReszty; none when there were no such bytes, bladReszty when they could not
    // be kept) and the user is told once. The repair run settles it as an append does.
    struct NiezgodnaLiczba {
        std::filesystem::path tabela;
        std::uint32_t wNaglowku = 0; // the header's count
        std::uint32_t wPliku = 0;    // whole records in the file
        std::filesystem::path plikReszty;
        std::string bladReszty;
        bool ustawiona = false; // settled: the count is the records both give, the bytes past them cut
        // What was found, naming the table, its year and where the bytes were kept.
        std::string opis() const;
    };
    // The repair: under the change and append locks, nothing when the header and the size
    // agree (or when the records past the count are a stopped change's, which the index layer
    // takes in); else the bytes past the records both give are kept (once) and, when they were,
    // cut, the header's count set to those records (never raised) and the index files built
    // again at their next open.
    std::optional<NiezgodnaLiczba> ustawLiczbeRekordowWedlugPliku(const void* kto);
    // Tells the user what the opens found, each once. Only on the thread of the program's
    // windows (or any thread of a program without them); others leave it to the next open there.
    static void powiadomONiezgodnosciach();
    // Whether this program may only read the table: the user may only read the file, or its
    // writes are refused (no journal the others use).
    bool tylkoDoOdczytu() const { return tylkoDoOdczytu_ || !odmowaZapisu_.empty(); }
    // Why its writes are refused (no journal the others use: one that cannot be made on a full
    // disk, or read); "" when they are not.
    const std::string& odmowaZapisu() const { return odmowaZapisu_; }
    // A notice about this table told once per process with the notices of the open.
    void zglosUwage(const std::string& tekst);
    // An error found where no one could be told (a sync before the event loop waits), told so.
    static void zglosBlad(const std::string& tekst);
    // A damaged value a window shows: told each time a window shows it, until it is mended
    // (never remembered as told), only not twice while it still waits to be told.
    static void zglosUszkodzenie(const std::string& tekst);
    // ---- durability (Trwalosc.h) ----
    // The table's files written since their last sync reach the disk: the DBT and what the
    // journal's redo relies on, the journal with this process's pending writes, the records in
    // place, the DBF; then the records' kept locks go. Throws BladWykonania naming the file when
    // the system refuses a sync or a write; what is pending then stays, and the table is synced
    // again at the next call.
    void utrwal();
    // A write pending in the journal keeps its record's lock this long at most (the next write
    // after that syncs the table), so another program waiting for it is not kept waiting.
    static constexpr std::chrono::milliseconds kNajdluzszeOczekiwanie{1000};
    // While one lives in a thread, a many-row write of that thread makes its pending writes
    // durable when they fill nearly all of a journal's pending part, not three quarters of it:
    // fewer syncs for a write that groups its rows by table. The rule of the locks kept for long
    // stays, and so does every sync the write asks for itself.
    struct ZapisWieluWierszy {
        ZapisWieluWierszy();
        ~ZapisWieluWierszy();
        ZapisWieluWierszy(const ZapisWieluWierszy&) = delete;
        ZapisWieluWierszy& operator=(const ZapisWieluWierszy&) = delete;

    private:
        bool byl_;
    };

    // While one lives, nothing is told (the repair lists what it finds itself).
    struct WstrzymaniePowiadomien {
        WstrzymaniePowiadomien();
        ~WstrzymaniePowiadomien();
        WstrzymaniePowiadomien(const WstrzymaniePowiadomien&) = delete;
        WstrzymaniePowiadomien& operator=(const WstrzymaniePowiadomien&) = delete;
    };

private:
    // ustalPrzedKopia and odczytajDoKopii: false when the file is no table (left as it is).
    static bool ustalPodBlokada(const std::filesystem::path& plikDbf, const std::function<void(TabelaDbf&)>& czytaj);
    TabelaDbf() = default;
    void wczytajNaglowek();
    void otworzMemo();
    void naprawLiczbeRekordow(std::uint64_t rozmiar);
    std::uint32_t rekordowWRozmiarze(std::uint64_t rozmiar) const;
    // Whether a file of this size and this header's count disagree: whole records past the
    // count, a count past the end, or bytes past the last whole record but its end-of-file byte.
    bool niezgodnyRozmiar(std::uint32_t wNaglowku, std::uint64_t rozmiar) const;
    NiezgodnaLiczba zachowajReszte(std::uint32_t wNaglowku, std::uint64_t rozmiar);
    // odcieta: the bytes were cut away from the table just now (an append settled them).
    // (rozmiar: the file's size the notice is about, when it has changed since.)
    void zglos(const NiezgodnaLiczba& n, bool odcieta = false, std::optional<std::uint64_t> rozmiar = std::nullopt);
    // Rows at the end of the header's count that were never written (each its end-of-file byte or
    // a zero, then zeros: appended rows whose page a power cut lost while the count reached the
    // disk) are taken out of the count and the file, so another xBase program reads every row
    // after them; the user is told. Only under the append lock, in a table this user may write.
    void usunNiezapisaneDopisane();
    // Rows appended past the header's count whose count waits in the record journal (their
    // writer killed, or stopped by a power cut before the sync that writes it): each written
    // whole is taken in (the header's count written once they are on the disk); from the first
    // that was never written on, they are taken out of the file and the user is told. At an
    // open, under the append lock, in a table this user may write.
    void przyjmijDopisane();
    // Its settling of the rows, for a caller holding the append lock (or the file lock).
    void przyjmijNiepoliczone();
    // The counts an open's settling of the rows past the header's count starts from: the
    // journal's (read first, as liczbaTabeli reads them), the header's on the disk, the file's
    // size and whole rows. None when the header cannot be read.
    struct StanDopisanych {
        std::uint32_t wDzienniku = 0, wNaglowku = 0, wPliku = 0;
        std::uint64_t rozmiar = 0;
    };
    std::optional<StanDopisanych> stanDopisanych() const;
    // With a journal that keeps the rows' check words, left by programs gone: the rows past the
    // header's count are judged by them (under the append lock). The last row whose bytes its
    // word proves ends the count; rows before it that no word proves (appends never committed
    // between committed ones) stand as deleted blank rows; the rest, never rows, go quietly.
    void przyjmijZatwierdzone();
    // With a journal that keeps no check words of rows (an earlier build's), left by programs
    // gone: nothing proves a row past the header's count committed, so none is; they go quietly
    // (under the append lock), and the journal then keeps the words of the appends after it.
    void odrzucNiepotwierdzone();
    // The check words of this program's rows appended past the header's count (as the file
    // holds them; the journal's commit keeps those of its pending writes), kept in the journal;
    // with utrwalic the journal synced after them. Throws when one cannot be written.
    void zapiszSumyDopisanych(bool utrwalic);
    // Rows liczba+1..bylo, appended before the work was cut short and never written on the disk
    // (puste: each of them empty), go: the count first, then the file cut after the rows kept;
    // the index files are put out of step (unless the caller, holding the change lock, builds
    // them all again) and the user is told.
    void odetnijNiezapisane(std::uint32_t liczba, std::uint32_t bylo, bool puste, bool indeksy = true,
                            bool cicho = false);
    // Whether record numer holds what was written (its mark, and none of its parts on a page of
    // the file is zeros only): false for a row whose page never reached the disk.
    bool wierszZapisany(std::uint32_t numer);
    // Whether the bytes past the header's rows (the file being rozmiar long) are only appends
    // never committed: blank placeholders, or what a power cut left of them (zeros).
    bool tylkoNiezatwierdzone(std::uint32_t wNaglowku, std::uint64_t rozmiar);
    // Whether record numer is the deleted blank row an append stands as in the file until its
    // first write brings its fields (ObszarRoboczy::dopisz): past the count, an append never
    // committed, whose fields (waiting in the journal) never reached the disk.
    bool zaslepkaDopisania(std::uint32_t numer);
    // Whether another program holds the lock of a row od+1..doRekordu (or the file's): a live
    // program's append, not yet committed, whose count its own sync writes; no open takes such
    // rows in nor cuts them, trailing placeholders or not (true too when the system cannot tell).
    bool dopisywaneZywo(std::uint32_t od, std::uint32_t doRekordu) const;
    // The first of rows od+1..doRekordu whose lock another program holds (0: none).
    std::uint32_t pierwszyZywy(std::uint32_t od, std::uint32_t doRekordu) const;
    // How far a count of appended rows past the header's od may go (doRekordu at most) with no
    // blank placeholder under it whose fields are not committed: not past a placeholder of this
    // program whose fields were not written yet, nor past a row a live program holds; rows of
    // other programs at its end that are placeholders (appends never committed) left out too.
    // Rows all this program's own cost no system call. Under the count lock.
    std::uint32_t bezZaslepek(std::uint32_t od, std::uint32_t doRekordu);
    // Rows past liczba were cut: none of them is this program's any more.
    void zapomnijDopisane(std::uint32_t liczba);
    // Of rows od+1..doRekordu, past a count that is to be raised to take them in: how many from
    // the first on are written whole (wierszZapisany), less the blank placeholders at their end
    // (zaslepkaDopisania), which are no rows. Every path that raises a count from the file's size
    // takes in only those; the rest are cut and told (odetnijNiezapisane).
    std::uint32_t zapisaneOd(std::uint32_t od, std::uint32_t doRekordu);
    // The count of records from the header's bytes 4..7 (licznik): the header's, or the larger
    // count of rows appended past it that waits in the record journal for its sync (wDzienniku,
    // dopisaneWDzienniku). That one is read BEFORE the header's bytes: another program's sync
    // moves a count from the journal into the header (the header written, then the journal's
    // count taken off) under the count lock only, so a header read first may be older than a
    // journal already emptied, and the rows of that count would be seen in neither.
    std::uint32_t liczbaTabeli(const unsigned char* licznik, std::uint32_t wDzienniku) const;
    // The count of appended rows that waits in the record journal (0 without one).
    std::uint32_t dopisaneWDzienniku() const;
    // The header's own count (from its mapping when there is one); nullopt when it cannot be read.
    std::optional<std::uint32_t> liczbaWNaglowku() const;
    // The count waiting in the journal when it is above the header's and the rows it covers are
    // in the file (0 otherwise). Under the count lock.
    std::uint32_t liczbaDoZapisania();
    class BlokadaLiczby;
    class ProbaDopisywania;
    // Puts every index file of the table out of step (a new change counter), so the next look
    // builds it again from the records: after a killed writer's writes could not be made good.
    void uniewaznijIndeksy();
    std::atomic<bool> sprawdzKlucze_{false};
    // Tells the user (as zglos does) of records a killed writer tore in a table this user may
    // only read, so none is shown as if whole without a word.
    void zglosRozdarte(const std::vector<std::uint32_t>& numery);
    // A table opened read-only refuses every write and lock for one with the runtime error.
    void sprawdzZapisywalnosc() const;
    std::uint32_t czytajRekordyBezDziennika(std::uint32_t numer, std::uint32_t ile, char* bufor);
    void zapiszPrzezDziennik(std::uint32_t numer, const char* bufor, std::uint64_t gdzie, const char* obecne,
                             std::uint64_t stanObecnych);
    // Runs f with the number of records the header's count gives (as far as the file holds
    // them), under the append lock, the bytes past them kept beside the table first.
    template <class F> auto podBlokadaDopisywania(const void* kto, F&& f);
    // Takes record numer away, the file holding liczba whole records.
    void cofnijOstatni(std::uint32_t numer, std::uint32_t liczba);
    // Parking: odloz tells whether a table nobody uses may be parked (false: it must be
    // closed instead); wznow takes a parked table back for a shared open of plikDbf, the file
    // at that path being its own and rozmiar long, or not looked at (nullopt) when its folder
    // is unchanged (false: the file changed and must be opened anew; a refused open mode
    // throws as a fresh open does).
    bool odloz();
    bool wznow(const std::filesystem::path& plikDbf, std::optional<std::uint64_t> rozmiar);
    static void zwolnij(TabelaDbf* t);
    [[noreturn]] void blad(const std::string& co) const;
    // A memo field's value: apart from wartosc, which a walk calls for every field.
    Wartosc wartoscMemo(const PoleTabeli& p, std::string_view bajty);
    // The readers of the kinds that need the table's own parts.
    static Wartosc czytajTekst(TabelaDbf& t, const char* b, const CzytnikPola& c);
    static Wartosc czytajMemo(TabelaDbf& t, const char* b, const CzytnikPola& c);
    void ustawCzytniki();
    // The file bytes of a text; a character the code page lacks is refused naming the field.
    std::string zapisywalne(const PoleTabeli& p, const std::string& tekst) const;
    // A wait (czekaj) lasts at most kCzekanieNaBlokade (or until koniecCzekania): then false
    // with errno EAGAIN.
    bool blokadaJadra(short typ, std::int64_t poczatek, std::int64_t dlugosc, bool czekaj,
                      std::optional<std::chrono::steady_clock::time_point> koniecCzekania = std::nullopt);
    // A wait for a lock another thread of this process holds (l over blokada_), up to koniec: in
    // slices, this process's pending writes made durable before each (l let go meanwhile).
    std::cv_status czekajNaWatek(std::unique_lock<std::mutex>& l, std::chrono::steady_clock::time_point koniec);
    // How long one slice of a lock wait is: a waiter makes its process's pending writes durable
    // again after each, since other threads may have added some another program waits for.
    static constexpr std::chrono::milliseconds kPlasterekCzekania{100};
    void zwolnijJadro(std::int64_t poczatek, std::int64_t dlugosc);
    void zwolnijZakresPoza(std::int64_t poczatek, std::int64_t dlugosc);
    bool zajeteWProcesie(std::uint32_t numer, const void* kto) const;
    bool zablokujDopisywanie(const void* kto);
    std::string coZablokowane(std::uint32_t numer) const;
    // " przez inny program (proces N) dłużej niż 10 s." for the program holding a kernel lock
    // of the range (another thread of this one only asked for it).
    std::string ktoBlokujeWJadrze(std::int64_t poczatek, std::int64_t dlugosc) const;
    // The lock the thread asked the kernel for was granted (kto's record numer, or the file).
    void przyznano(std::optional<std::uint32_t> numer, const void* kto);
    void odblokujDopisywanie(const void* kto);
    void zapiszNaglowekPoZmianie(bool liczba);
    // A write to the DBF (the DBT) was made: the table is synced at the next
    // utrwalZapisaneTabele, or before its descriptor goes.
    // przedDziennikiem: bytes a pending write's redo relies on (a record appended, a count, a cut).
    void zapisanoDbf(bool przedDziennikiem = false);
    void zapisanoDbt();
    // Records with pending writes keep their locks in the system after their areas let them go
    // (zwolnijJadro passes over them), until utrwal gives them back: the write made pending and
    // its record kept in one step (false when the journal has no free entry); a record given
    // back is let go unless a write of it was made pending since.
    bool zapiszIZatrzymaj(std::uint32_t numer, const char* bufor, std::uint64_t gdzie, const char* obecne,
                          std::uint64_t stanObecnych);
    void zwolnijZatrzymane(const std::vector<std::uint32_t>& numery);
    // The pending writes made durable before the file is cut.
    void utrwalPrzedObcieciem();
    void doUtrwalenia();
    friend void utrwalZapisaneTabele();
    std::uint64_t przesuniecieRekordu(std::uint32_t numer) const
    {
        return dlugoscNaglowka_ + static_cast<std::uint64_t>(numer - 1) * dlugoscRekordu_;
    }

    friend struct RejestrTabel;

    std::filesystem::path sciezka_;
    std::string kluczRejestru_;                       // device and inode
    std::atomic<const unsigned char*> mapa_{nullptr}; // the header, mapped shared
    std::size_t dlugoscMapy_ = 32;
    std::vector<unsigned char> naglowek_; // the header's bytes as the file was opened
    std::uint64_t urzadzenieMemo_ = 0, wezelMemo_ = 0;
    std::atomic<std::uint32_t> odczytyLicznika_{0};
    // The records, mapped shared once the table was read often enough: a read then copies
    // them without a system call. A larger mapping is made when the file has doubled; the
    // earlier ones stay until close, since another thread may still be copying from one.
    struct MapaRekordow {
        const char* dane;
        std::size_t dlugosc;
    };
    // odRazu: mapped at this call already (a pass over the whole table).
    const MapaRekordow* mapaRekordow(std::uint64_t koniec, bool odRazu = false);
    std::atomic<const MapaRekordow*> mapaRekordow_{nullptr};
    std::vector<std::unique_ptr<MapaRekordow>> mapyRekordow_; // under blokadaMap_
    std::mutex blokadaMap_;
    std::atomic<std::uint32_t> odczytyRekordow_{0};
    std::unique_ptr<DziennikRekordow> dziennik_; // nullptr when the table can have none
    std::filesystem::path sciezkaMemo_;
    TrybOtwarcia tryb_ = TrybOtwarcia::Wspolny;
    bool tylkoDoOdczytu_ = false; // the user may only read the file
    bool dlaOdczytu_ = false;     // opened by otworzDoOdczytu: no open that may write gets it
    std::string odmowaZapisu_;    // why writes are refused (no journal the others use), when they are
    int fd_ = -1;
    int memoFd_ = -1;
    std::uint8_t wersjaPliku_ = 0x03;
    std::size_t dlugoscNaglowka_ = 0;
    std::size_t dlugoscRekordu_ = 0;
    const KodowanieZnakow* kodowanie_ = nullptr;
    std::vector<PoleTabeli> pola_;
    std::vector<CzytnikPola> czytniki_;
    std::vector<char> pusty_;
    // Field positions by upper-case name, looked up without a copy of the name.
    struct HashNazwy {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, HashNazwy, std::equal_to<>> indeksPol_;
    std::atomic<std::uint32_t> liczba_{0};
    std::atomic<std::uint64_t> wersja_{0};
    std::atomic<bool> dataZapisana_{false};
    std::atomic<bool> dbfDoUtrwalenia_{false};
    std::atomic<bool> dbtDoUtrwalenia_{false};
    std::atomic<bool> dbfPrzedDziennikiem_{false};
    // The stamp the index files were last proved at (potwierdzIndeksy, poWlasnymZapisie).
    std::mutex blokadaPotwierdzenia_;
    std::optional<StempelPliku> potwierdzony_;
    bool potwierdzonyPewnie_ = false;     // recorded past the timestamps' granularity of its write
    int wlasneZapisy_ = 0;                // open sections of this program's writes
    bool zapisyBezDowodu_ = false;        // one of them failed
    std::uint64_t potwierdzoneTagi_ = 0;  // the tags proved at potwierdzony_
    std::uint64_t tagiPrzedZapisami_ = 0; // those proved when the sections began
    std::optional<StempelPliku> przedZapisami_;
    // This process made writes pending in the journal since a sync looked for them (set by the
    // write, which then puts the table on the list itself: the DBF's mark alone may stand from an
    // earlier write while a sync past its look has the table off the list).
    std::atomic<bool> oczekujaceDoUtrwalenia_{false};
    // Rows were appended whose count waits in the journal: the next sync writes it into the header.
    std::atomic<bool> liczbaDoNaglowka_{false};
    std::atomic<int> bladSynchronizacji_{0}; // a sync that failed outside utrwal (errno), told by it
    std::mutex blokadaLiczby_;               // this process's part of the count lock (kBlokadaLiczby)
    // Rows this program appended whose count may not be in the header yet, and of them the blank
    // placeholders whose fields were not written yet (ObszarRoboczy::dopisz).
    std::mutex blokadaDopisanych_;
    std::set<std::uint32_t> dopisaneTu_, zaslepkiTu_; // under blokadaDopisanych_
    std::atomic<bool> saZaslepkiTu_{false};
    std::set<std::uint32_t> zatrzymane_;    // under blokada_
    std::mutex blokadaUtrwalania_;          // one sync of the table at a time
    int utrwalanie_ = 0;                    // syncs of it under way (under the list of tables to sync)
    std::uint64_t kolejnoscUtrwalenia_ = 0; // when it was first written since its last sync (under that list)

    struct Wlasciciel {
        const void* kto = nullptr;
        std::thread::id watek;
        // false while its thread still asks the kernel for the lock: another thread waiting
        // behind it waits for the program the kernel's lock is with, and names that one.
        bool przyznana = true;
        std::uint64_t czynnosc = 0; // the action of its thread that took it (0: none)
    };
    // The locks the action czynnosc took on this thread, given back (the areas told).
    void oddajBlokadyCzynnosci(std::uint64_t czynnosc);
    std::set<std::pair<std::uint32_t, const void*>> oddanePoOdmowie_; // under blokada_
    mutable std::mutex blokada_;
    std::condition_variable zwolniono_;
    std::map<std::uint32_t, Wlasciciel> rekordy_; // record 0 = the append lock
    Wlasciciel plik_;
    std::mutex blokadaMemo_;
    std::timed_mutex zmiany_;
    std::atomic<std::thread::id> wlascicielZmian_{};
    std::mutex blokadaSchowka_;
    std::unique_ptr<Schowek> schowek_;
    std::optional<StempelFolderu> stempelOtwarcia_; // under blokadaSchowka_
    std::atomic<bool> odkladana_{true};
    // Under the registry's lock: the folder's look made before the path was last found to name
    // this file, when the look can be trusted (see ustalonyStempel); whether the parked table
    // still holds its open-mode lock, and since when it is parked.
    std::optional<StempelFolderu> folder_;
    bool trzymaBlokade_ = false;
    std::chrono::steady_clock::time_point odlozonaOd_{};
};

} // namespace jx
