#pragma once
// The record journal of one table file: a small file beside it (NAME.JXR), mapped shared by
// every process that has the table open, that makes a record write whole against a kill and
// lets a reader tell whether a write overlapped its read.
//
// A write (TabelaDbf::zapiszRekord) takes an entry of the journal (an atomic word naming the
// writing process and the record), copies the record's new and old bytes there with the record
// number, its place and a check word over all of it, marks the entry filled, writes the bytes in
// place, moves the counters of the file regions the record lies in and gives the entry back. A
// writer killed on the way leaves its entry taken: whoever meets it next (an open of the table,
// a reader of that record, the next writer of the record) finds its owner gone and, when the
// record in the file is a mix of that write's old and new bytes, writes the new bytes in place
// again, so a record torn by the kill is made whole. Anything else (an entry not yet filled, a
// record wholly old or wholly new, one written since, a place outside the header's records)
// drops the entry: a replay never writes over newer data nor changes the file's length.
// The kernel keeps what a killed process wrote to a shared mapping, so against a kill this needs
// no fsync; against a power cut the writes wait in the pending part below until it is synced.
//
// Writes are durable in the order of a rollback journal, without a sync per record: a write
// goes to an entry of the journal's pending part (made at the first write, up to 1024 entries
// after the 32 above), with the record's new bytes and its bytes on the disk, and is not written
// in place yet: every reader lays the pending entries of its records over what it reads from the
// file, so the write is seen at once by every program. The table keeps the record's lock until
// the entry goes. Where a user action or batch ends (utrwalZapisaneTabele), the journal reaches
// the disk (one sync), the records are written in place, the table reaches the disk (one sync)
// and only then are the entries given back. A program killed or a power cut anywhere leaves
// either the entries on the disk (the next open writes each record whose bytes are its old ones
// or a mix of its old and new ones, so every record is old or new) or the table synced.
//
// A read of records (a block of a walk, the read-ahead, a single record) notes the counters of
// its regions, waits while a live writer holds an entry of one of its records, reads, and reads
// again when an entry of its records was taken meanwhile or a counter moved: it never returns a
// record with bytes of two versions, whatever the number of writers and processes.
//
// Layout (little-endian, the host's): bytes 0..63 the header ("JXREDO" 0 4, record length,
// number of entries, size of an entry, at 32 a bit for each entry taken, at 40 the lineage, at
// 44 the one before it, at 48 the mark of a write through it, at 52 the number of pending
// entries, at 56 the table's count while rows appended past its header's count wait for a sync);
// from 64 the entries' words (8 bytes each: 0 free, else
// the record number, the owner's process id, a count and, in the top bit, an owner that only
// makes a killed writer's entry good); from 4096 the region counters (4096 of 4 bytes, a region being
// 16 KiB of the table file, further regions sharing them); then the entries' bodies, each a
// 64-byte head (filled flag, record number, the table file's device and inode, the offset, the
// length, the check word) and the record's new bytes, then its old ones (each from a 64-byte step).
//
// The file is made at the table's first open in a process (whole under another name, then put
// in place), owned and moded like the table, and removed when the last process closes the table
// with no entry left taken and no count of appended rows waiting. It is opened without following links; anything else
// at its path (a link, another file's second name, a file of another owner, mode or layout) is set aside under another
// name, never cut or written over (one of another layout or version that no program uses is removed, as its last user
// would have removed it; one of an earlier layout is settled by that layout's rules first). A journal left by programs
// gone is judged whole with its pending part; one that is not (cut, zeroed, an entry damaged), and anything in its
// place, is read for what it still holds, kept aside and named with the records to check, and the table's index files
// are then built again (otworz's niezgodne). A journal in use is never set aside. A writer that cannot have the journal
// the others use (one that cannot be made or opened for writing, one in use that cannot be used, one cut short while
// mapped) has its writes refused with the reason.
//
// The journal is bound to its table's lineage (a random word in the table file's header, bytes
// 24..27, and in the journal's): an entry replays only while the two agree, and the lineage
// changes after a replay, at the first use of a journal left by programs gone, and when the last
// user removes a journal written through; so a journal put back, a table copied in place or an
// entry settled before never replays.

#include <fcntl.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace jx {

// Writes all ile bytes at gdzie with pwrite (again after an interruption); false on an error.
bool zapiszCalosc(int fd, const void* bufor, std::size_t ile, std::uint64_t gdzie);

// Takes the kernel lock fl with polecenie (F_SETLK, or F_OFD_SETLK for a lock of the open file),
// waiting for it at most czas (zero: only tries). False when it is refused, the time ran out
// (errno EAGAIN) or on an error; fl then describes the holder where the system tells it (l_pid
// above 0), so a message can name it. A wait is never longer: a stopped program or one that
// keeps its lock while it does something else ends it with the caller's message.
bool zablokujWCzasie(int fd, int polecenie, struct flock& fl, std::chrono::milliseconds czas);
// The wait of the table layer's locks for an open, a look-up or a write.
inline constexpr std::chrono::milliseconds kCzekanieNaBlokade{10'000};
// ", proces N" of a message, for a holder the system named.
std::string procesBlokujacy(const struct flock& fl);

// Whether a file is a table's record journal (NAME.JXR, any case): the state of tables open at
// the moment, no data of the user's (what looks at a data folder's files passes it over).
bool plikDziennikaRekordow(const std::filesystem::path& plik);

// The key of a journal's check words of rows (jest false: unkeyed words, or none kept).
struct KluczSumWierszy {
    bool jest = false;
    std::uint64_t k0 = 0, k1 = 0;
};

class DziennikRekordow {
public:
    // The journal of the table file open at fdTabeli (its device and inode given), with records of
    // dlugoscRekordu bytes; record locks of the table are the bytes kPoczatekBlokad + n of fdTabeli.
    // nullptr when there can be none. With tylkoOdczyt only one that is there is used, for
    // reading (a table opened read-only): it is never made, set aside or written. uwagi gets
    // what the open did that the user is to be told (entries of a journal left behind settled
    // or found torn, a journal set aside), whether a journal is given or not. niezgodne is set
    // when records a killed writer wrote may not be what it wrote (torn, a pending write lost
    // with a journal damaged, replaced or not to be written from): the table's index files may
    // then hold keys its records do not.
    static std::unique_ptr<DziennikRekordow>
    otworz(const std::filesystem::path& plikDbf, int fdTabeli, std::uint64_t urzadzenie, std::uint64_t wezel,
           std::size_t dlugoscNaglowka, std::size_t dlugoscRekordu, bool wylaczny, std::int64_t poczatekBlokad,
           bool tylkoOdczyt = false, std::string* odmowa = nullptr, std::vector<std::string>* uwagi = nullptr,
           bool* niezgodne = nullptr);
    ~DziennikRekordow();
    DziennikRekordow(const DziennikRekordow&) = delete;
    DziennikRekordow& operator=(const DziennikRekordow&) = delete;

    // Writes record numer (its bytes at przesuniecie of the table file) through the journal's
    // pending part: seen by every reader at once, written in place by utrwal. The caller holds
    // the record's lock and keeps it in the system until utrwal gives the record back. The
    // record's bytes as they are now in obecne, or nullptr (then read from the file), copied
    // after stanRekordu(przesuniecie) gave stanObecnych: read from the file all the same when a
    // killed writer's write of the record went in place since (made good by this call or by
    // another program). False when no pending entry is free: the caller syncs (utrwal) and tries
    // again. Throws when the pending part cannot be made (a full disk).
    bool zapisz(std::uint32_t numer, const char* bajty, std::uint64_t przesuniecie, const char* obecne = nullptr,
                std::uint64_t stanObecnych = 0);
    // The counters of the file regions of the record at przesuniecie: every write in place there
    // moves them, so bytes of the record copied after this are still its bytes while it gives
    // the same.
    std::uint64_t stanRekordu(std::uint64_t przesuniecie) const;

    // Whether this process has a write of record numer pending.
    bool oczekuje(std::uint32_t numer) const;
    // This process's writes pending in the journal: how many, and since when the first of them.
    std::size_t oczekujacych() const;
    std::chrono::steady_clock::time_point oczekujaceOd() const;
    // How many pending entries the journal has (0 before the first write).
    std::size_t pojemnosc() const;
    // Whether any program's pending writes may lie over the ile records from przesuniecie on
    // (readers lay them over what they read).
    bool oczekujaWZakresie(std::uint64_t przesuniecie, std::uint32_t ile)
    {
        return oczekujaceWidoczne() && oczekujaNad(przesuniecie, ile);
    }
    // This process's pending writes made durable, in the order of a rollback journal:
    // przedDziennikiem (the caller syncs what the journal's redo relies on: the memo texts, the
    // table's records appended and its lineage), the journal on the disk (its name too, the
    // first time), each record written in place, poZapisie (the caller syncs the table), the
    // entries given back. Gives the records given back (the caller lets their locks go). Throws
    // when a sync or a write fails: the entries then stay, pending.
    std::vector<std::uint32_t> utrwal(const std::function<void()>& przedDziennikiem,
                                      const std::function<void()>& poZapisie);
    // Whether the journal wrote the table file since this was last asked (a lineage, a record
    // made good): the table then syncs before the journal does.
    bool wezZapisTabeli() { return zapisTabeli_.exchange(false); }

    // Reads ile records from numer on (the first at przesuniecie) with czytaj(bufor), which gives
    // how many it read, again and again until no write overlapped the read.
    // The pending writes of those records are laid over what was read into bufor.
    template <class F>
    std::uint32_t czytajSpojnie(std::uint32_t numer, std::uint32_t ile, std::uint64_t przesuniecie, char* bufor,
                                F&& czytaj)
    {
        if (ile == 0 || uciety_.load(std::memory_order_relaxed)) return czytaj();
        const std::uint64_t koniec = przesuniecie + static_cast<std::uint64_t>(ile) * dlugoscRekordu_;
        for (unsigned proba = 0;; ++proba) {
            Migawka m;
            if (!przed(numer, ile, przesuniecie, koniec, m, proba)) continue;
            const std::uint32_t n = czytaj();
            if (n > 0 && oczekujaceWidoczne()) naloz(numer, n, przesuniecie, bufor);
            if (po(numer, ile, przesuniecie, koniec, m)) return n;
        }
    }

    // Makes good the entries of writers that are gone (at an open of the table). A journal
    // opened only for reading (a table the user may only read) changes nothing: it gives the
    // records such an entry tore, which stay as they are until a user who may write opens it.
    std::vector<std::uint32_t> dokonczPorzucone();
    // The records that writes of programs gone keep pending (seen whole by every reader, not yet
    // in the table's file), which only a user who may write can put in place: a copy of the file
    // would carry them older than the program shows them.
    std::vector<std::uint32_t> oczekujacePorzucone();

    // Another program cut the journal's file short while it was mapped: every lock asked for a
    // write, and every write, throws the runtime error saying so until the table is opened again.
    void zglosUciecie();

    // The table's count of records while rows appended past its header's count wait for the
    // sync that writes it there (0: none waits), shared by every program that has the table
    // open and kept for the next open when a writer is killed. ustawLiczbeDopisanych is false
    // when it cannot be kept (a journal only read, or cut short).
    std::uint32_t liczbaDopisanych() const;
    bool ustawLiczbeDopisanych(std::uint32_t liczba);
    // The count is in the header (written there as byla): none waits any more, unless rows were
    // appended since.
    void zdejmijLiczbeDopisanych(std::uint32_t byla);

    // Rows past the table's header's count prove themselves after a power cut by a check word of
    // their bytes kept here: each append with values, each commit of a write to such a row and
    // each write made good keeps the word of the bytes that are to stand there, beside the word
    // of the bytes the file holds now (so a power cut before the commit leaves the older row
    // proven, after it the newer), on the disk with the journal's sync. A row whose bytes give
    // neither word (a page or a sector of it lost, a write never committed) was never a row.
    // A journal of an earlier build keeps none (sumyWierszy false): left by programs gone, it proves
    // no row past the count (bezDowoduWierszy); in use, its rows are judged as before. The words
    // are keyed by a random key of the journal's, so no text chosen for a row can steer them.
    bool sumyWierszy() const { return sumy_; }
    // Keeps the check word of row numer's bytes (dlugoscRekordu of them), naming the program that
    // wrote them (proces; 0: this one). False when it cannot be written (errno set).
    bool zapiszSume(std::uint32_t numer, const char* bajty, std::uint32_t proces = 0);
    enum class StanWiersza { Zatwierdzony, Niezatwierdzony, Nieznany };
    // What the check words say of row numer holding bajty: its word is kept (Zatwierdzony), none
    // is (Niezatwierdzony), or its words were taken by a later row of the same slot (Nieznany).
    // proces: the program that kept the row's word (of these bytes, else of others; 0: none).
    StanWiersza stanWiersza(std::uint32_t numer, const char* bajty, std::uint32_t* proces = nullptr) const;
    // Whether row numer, past the header's count wNaglowku, may have been appended by a program
    // that keeps no check words of rows (an earlier build's, beside this one on the table): each
    // append of a program that keeps them notes its row with the count, and rows counted since
    // the last such note (or found so by an append, kept in the header) are not its own. Such a
    // row is judged by the earlier build's rule, never by the words it never kept. In a journal of
    // the previous build's sign whose programs note nothing, with its count taken off, every row
    // past this build's last append is taken so (the header's count naming them may be lost).
    bool dopisanyBezSum(std::uint32_t numer, std::uint32_t wNaglowku) const;
    // Whether row numer is among those an append keeping words found counted past its own (the
    // header's note): counted by its writer's rule, even when the journal's count went since
    // (taken off after a header's count a power cut then lost).
    bool policzonyBezSum(std::uint32_t numer) const;
    // The rows past liczba were cut from the table: the journal's notes of who appended them go.
    void zapomnijWiersze(std::uint32_t liczba);
    // Whether an open is to judge the rows past the count by their check words: a journal that
    // keeps them, left by programs gone.
    bool sprawdzWiersze() const { return sprawdzWiersze_; }
    // Whether an open is to judge the rows past the count without words: a journal that keeps no
    // check words (an earlier build's), left by programs gone, or one made in place of such a
    // journal with its count. Nothing proves those rows either way: only what is no row at all
    // goes quietly, the rest is kept beside the table and told.
    bool bezDowoduWierszy() const { return bezDowodu_; }
    // Whether the open found the journal without words and used by another program (it is to
    // start them, zacznijSumy).
    bool bezSumWUzyciu() const { return bezSumWUzyciu_; }
    // Once those rows are settled (the caller holds the append lock): the journal keeps the
    // rows' check words from now on, its words' regions emptied first. Also for a journal without
    // words another program used first (the rows it counted are then judged by their writers'
    // rule, as another's that kept no words): what this program commits past the count carries
    // its proof, whoever opened the journal first. Nothing when it cannot.
    void zacznijSumy();
    // The journal on the disk (the check words of rows committed without a pending write of this
    // process). Throws when the sync fails.
    void utrwalSumy();

    // How many times a reader read again (for the tests).
    static std::uint64_t ponowneOdczyty();
    // For the tests: called in place of nothing just before a record's bytes are written in
    // place (a test stops the process there).
    using Przerwanie = void (*)(int fd, const char* bajty, std::uint64_t gdzie, std::size_t ile);
    static void ustawPrzerwanie(Przerwanie przerwanie);
    // For the tests: called with "zapis" between a pending entry's mark and its regions' count,
    // and with "zwolnienie" between an entry given back and its regions' count lowered (a test
    // kills the process there); with "dziennik-nowy" just before a new journal is put at its
    // path and "dziennik-zastany" before the wait for one found there (a test plays other
    // programs making and removing it meanwhile).
    using Krok = void (*)(const char* krok);
    static void ustawKrok(Krok krok);
    // For the tests: this process writes through journals as a program of the previous build did
    // (check words of rows only in a journal of that build's sign, unkeyed; no note of its
    // appends; never starts the words in a journal without them).
    static void ustawJakWczesniejsza(bool tak);
    // For the tests: journals this process makes keep unkeyed check words of rows, as this
    // build's journals did before their words were keyed.
    static void ustawSumyBezKlucza(bool tak);

    static constexpr std::size_t kWpisow = 32;
    static constexpr std::size_t kNajwiecejOczekujacych = 1024;
    static constexpr std::size_t kLicznikow = 4096;
    static constexpr unsigned kPrzesuniecieObszaru = 14; // 16 KiB regions

private:
    DziennikRekordow() = default;
    // The sum of the counters of the regions a read covers: it moves with every write there.
    struct Migawka {
        std::uint64_t suma = 0;
    };
    bool przed(std::uint32_t numer, std::uint32_t ile, std::uint64_t od, std::uint64_t koniec, Migawka& m,
               unsigned proba);
    bool po(std::uint32_t numer, std::uint32_t ile, std::uint64_t od, std::uint64_t koniec, const Migawka& m);
    // Entries 0..kWpisow-1 are the journal's first part; from kWpisow on, its pending part.
    std::atomic_ref<std::uint64_t> slowo(std::size_t i) const;
    std::atomic_ref<std::uint64_t> zajete() const;
    std::atomic_ref<std::uint32_t> licznik(std::uint64_t obszar) const;
    unsigned char* wpis(std::size_t i) const;
    // Whether the owner of entry i, word s, still lives (its process, holding the record's lock).
    bool zyje(std::size_t i, std::uint64_t s) const;
    // Takes over the entry of a writer that is gone and makes it good: false when another got it first.
    bool dokoncz(std::size_t i, std::uint64_t s);
    // Whether entry i is filled whole for record numer of this table file, at its place.
    bool dobryWpis(std::size_t i, std::uint32_t numer) const;
    // Whether record numer, read from the file now, is torn between an entry's old and new bytes.
    bool rekordRozdarty(std::uint32_t numer, const unsigned char* nowe, const unsigned char* stare) const;
    void przesunLiczniki(std::uint64_t od, std::uint64_t koniec);
    void zwolnijWpis(std::size_t i);
    // Takes entry i when its word is still bylo.
    bool zajmij(std::size_t i, std::uint64_t bylo, std::uint64_t nowe);

    std::filesystem::path sciezka_;
    int fd_ = -1;
    int fdTabeli_ = -1;
    unsigned char* mapa_ = nullptr;
    std::size_t dlugoscMapy_ = 0;
    std::size_t dlugoscNaglowka_ = 0;
    std::size_t dlugoscRekordu_ = 0;
    std::size_t dlugoscWpisu_ = 0;
    std::uint64_t urzadzenie_ = 0, wezel_ = 0;
    bool wylaczny_ = false;
    bool tylkoOdczyt_ = false;
    std::int64_t poczatekBlokad_ = 0;
    std::unique_ptr<std::atomic<std::uint32_t>[]> moje_ {
        new std::atomic<std::uint32_t>[kWpisow + kNajwiecejOczekujacych] {}
    };                                // for each entry: held by this process
    std::string tabela_;              // the table file's name, for messages
    bool strzezony_ = false;          // the mapping is guarded against a cut
    std::atomic<bool> uciety_{false}; // the file was cut short: the mapping is zeros of this process
    std::atomic<bool> zgloszony_{false};
    bool pierwszy_ = false;             // the first user of a journal left by programs gone
    std::atomic<bool> zwiazany_{false}; // this process has bound the table to the journal (first write)
    void zwiaz();
    std::atomic_ref<std::uint32_t> rodowod(std::size_t gdzie) const;
    // Whether the table's lineage (in its header) is the journal's, or the one before it.
    bool rodowodZgodny() const;
    // A new lineage for the journal and the table (after a replay, or at the first use of a
    // journal left behind).
    void odnowRodowod();

    // ---- the pending part ----
    // Mapped when some program made it (its number of entries in the header): false when none.
    bool mapujOczekujace();
    // Made (whole, its room taken on the disk) by the first write.
    void utworzOczekujace();
    std::atomic_ref<std::uint32_t> licznikOczekujacych(std::uint64_t obszar) const;
    // Lays the pending writes of records numer.. (ile of them, read into bufor) over them.
    void naloz(std::uint32_t numer, std::uint32_t ile, std::uint64_t przesuniecie, char* bufor);
    // Whether pending writes may lie over the ile records from przesuniecie on (naloz has some to
    // lay there). The pending part is mapped.
    bool oczekujaNad(std::uint64_t przesuniecie, std::uint32_t ile);
    // Makes good the pending entries of record numer left by programs gone (the newest whole one
    // written in place over its old bytes or a mix of its old and new ones, then the table synced)
    // and gives them back. Under blokadaOczekujacych_.
    void dokonczOczekujace(std::uint32_t numer);
    // Whether some program made the pending part (mapped here then).
    bool oczekujaceWidoczne();
    void zwolnijOczekujacy(std::size_t i);
    bool zapisTabeli(int fd, std::uint32_t rodowod);
    // The table's lineage written and the table synced: true once the new lineage is on the disk,
    // and only then may the journal drop the one before it (its mapped header may reach the disk
    // before the table's header page does).
    bool rodowodTabeliNaDysku(std::uint32_t rodowod);
    std::atomic<unsigned char*> oczekujace_{nullptr};
    std::size_t dlugoscOczekujacych_ = 0;
    std::size_t liczbaOczekujacych_ = 0; // entries of the pending part
    bool oczekujaceStrzezone_ = false;
    mutable std::mutex blokadaOczekujacych_; // this process's pending entries
    // This process's pending writes, by record: the entry, and the record's place with its new
    // and old bytes kept here too (what another program does to the shared file never changes
    // what this process writes in place).
    struct Oczekujacy {
        std::size_t wpis;
        std::uint64_t gdzie;
        std::vector<char> nowe, stare;
    };
    std::map<std::uint32_t, Oczekujacy> mojeOczekujace_;
    std::atomic<std::chrono::steady_clock::rep> oczekujaceOd_{0};
    std::atomic<std::size_t> liczbaMoich_{0}; // mojeOczekujace_'s size, read without the lock
    std::size_t podpowiedz_ = 0;              // where to look for a free entry (under the lock)
    std::atomic_ref<std::uint32_t> zajeteOczekujace() const;
    // The pending part's entries whose room is taken on the disk (the first ones), and taking
    // room for more (twice as many, at most all) when bylo are all in use: how many have room
    // then. Throws for a full disk when this process has no pending write to make durable.
    std::atomic_ref<std::uint32_t> zarezerwowane() const;
    std::size_t zarezerwowaneOczekujace() const;
    std::size_t zarezerwujOczekujace(std::size_t bylo);
    std::atomic<bool> zapisTabeli_{false};
    bool nazwaUtrwalona_ = false;   // the journal's file and name synced by this process
    std::uint64_t chwilaNazwy_ = 0; // when this process found the journal's name in its folder (chwilaNazwy)
    // At the first use after programs gone: for each of them (by process), the first row past the
    // header's count whose entry a power cut left damaged; its entries from that row on are not
    // written (dokonczPorzucone).
    std::map<int, std::uint32_t> niepewneOd_;
    int proces_ = 0;              // the process that opened it (a forked child writes nothing of it)
    bool sumy_ = false;           // it keeps the rows' check words
    bool sprawdzWiersze_ = false; // an open judges rows past the count by them
    bool bezDowodu_ = false;      // an open judges rows past the count without words
    bool bezSumWUzyciu_ = false;  // found without words, used by another program
    KluczSumWierszy klucz_;       // the key of its check words of rows
    const KluczSumWierszy& klucz() const { return klucz_; }
    std::size_t poczatekSum_ = 0;
    // Keeps the words of this process's pending writes (before the journal's sync that commits
    // them): of rows past the header's count in their region, of records within it in theirs.
    void zapiszSumyOczekujacych();
    // Every sync of the journal (with its folder too when zNazwa: its file and name the first
    // time): false, errno set, when it failed; once it succeeded, the count of writes its pending
    // part had before it is kept as taken in by a sync (see kOczZsynchronizowane).
    bool synchronizuj(bool zNazwa);
    // zapiszSume into the slots of the region from region on (the rows' past the count, or the
    // records' within it whose commits write them in place: an entry of such a record that a
    // power cut later leaves torn costs nothing while the record holds either version whole).
    // The count as this build's last append set it, while no count fell below it since.
    std::uint32_t wlasnaLiczba(std::uint32_t wNaglowku) const;
    bool zapiszSumeW(std::uint64_t region, std::uint32_t numer, const char* bajty, std::uint32_t proces = 0);
};

} // namespace jx
