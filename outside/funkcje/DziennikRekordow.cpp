#include "DziennikRekordow.h"

#include "BladWykonania.h"
#include "OpisBledu.h"
#include "PlikiDanych.h"
#include "TabelaDbf.h"
#include "Trwalosc.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <stdio.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace jx {

namespace fs = std::filesystem;

namespace {

constexpr char kZnak[8] = {'J', 'X', 'R', 'E', 'D', 'O', 0, 4};
// The journal's lineage (and the one before it, while a change of it is under way), and where
// the table file's header keeps the table's: a journal's entries replay only while the two agree.
constexpr std::size_t kRodowod = 40;
constexpr std::size_t kRodowodPoprzedni = 44;
constexpr off_t kRodowodTabeli = 24;
// Set at the first write through the journal: only then does the table need a new lineage when
// the journal goes (a table only read keeps every byte).
constexpr std::size_t kZapisano = 48;
// The number of entries of the pending part, 0 while there is none (set once, by the program
// that makes it).
constexpr std::size_t kOczekujace = 52;
// The table's count of records while rows appended past its header's count wait for a sync
// (0: none waits): see TabelaDbf::dopiszRekord.
constexpr std::size_t kDopisane = 56;
// Set (to kZnakSum) in a journal that keeps a check word of each row past the table's header's
// count (see DziennikRekordow::zapiszSume); one made by an earlier build has 0 there. Such a
// journal also keeps, in a region of its own, the words of the records within the count its
// commits write in place (see zapiszSumyOczekujacych): a region programs of an earlier build
// never wrote holds no word, so it proves nothing there.
constexpr std::size_t kSumy = 60;
constexpr std::uint32_t kZnakSum = 0x594D5553; // "SUMY"
// The sign of a journal whose check words of rows are keyed (see sumaWiersza): its key, 16 random
// bytes, at 448 in the header's first sector, written before the journal is put at its path. A
// journal signed "SUMY" keeps the unkeyed words of this build's earlier journals, read by their rule.
constexpr std::uint32_t kZnakSumKlucz = 0x4B4D5553; // "SUMK"
constexpr std::size_t kKluczSum = 448;
bool znakSum(std::uint32_t znak)
{
    return znak == kZnakSum || znak == kZnakSumKlucz;
}
// In a journal that keeps the words, what tells the rows appended by programs keeping them from
// those of an earlier build's programs, which keep none (all in the header's first sector, so a
// power cut keeps them together with the count): at 20 the count as the last append of a program
// keeping words set it (rows counted past it are others'); at 24 and 28 the first and last row
// such an append found counted past the one before it (0: none).
constexpr std::size_t kDopisaneZSumami = 20;
constexpr std::size_t kBezSumOd = 24;
constexpr std::size_t kBezSumDo = 28;
// The rows' check words: two slots of 16 bytes for each of kWierszySum rows (a row's number
// modulo it), from the first page after the pending part's room (which the file takes only as
// writes need it, so this is a hole until rows are appended).
constexpr std::size_t kWierszySum = 1024;
constexpr std::size_t kSlotSumy = 16;
constexpr std::size_t kZajete = 32; // a bit for each entry taken, so a reader looks at one word
constexpr std::size_t kSlowa = 64;
constexpr std::size_t kLiczniki = 4096;
constexpr std::size_t kGlowaWpisu = 64;
constexpr std::uint64_t kDokonczajacy = std::uint64_t{1} << 63;

// The head of an entry's body.
struct GlowaWpisu {
    std::uint32_t wypelniony; // read and written atomically: 1 filled, 2 filled and pending
    std::uint32_t numer;
    std::uint64_t urzadzenie;
    std::uint64_t wezel;
    std::uint64_t przesuniecie;
    std::uint64_t dlugosc;
    std::uint64_t kontrola;
    std::uint64_t kolejnosc; // of a pending entry: later writes have greater numbers
    // Of a pending entry: the check word of the record's bytes before this write (sumaWiersza),
    // 0 in one made by an earlier build.
    std::uint64_t sumaStarych;
};
static_assert(sizeof(GlowaWpisu) <= kGlowaWpisu);
constexpr std::uint32_t kWypelniony = 1;
constexpr std::uint32_t kOczekujacy = 2;

// The pending part, from the first page after the first part: a head (its sign, the number of
// entries, their size, at 16 the count of writes), at 4096 a count of pending entries for each
// region of the table (as the first part's counters), then the entries' words, then the entries
// (as the first part's, each from a page of its own alignment).
constexpr char kZnakOczekujacych[8] = {'J', 'X', 'O', 'C', 'Z', 0, 0, 1};
// (Its head: the sign, at 8 the number of entries and their size, at 16 the count of writes, at
// 24 the number of entries taken.)
constexpr std::size_t kOczKolejnosc = 16;
// How many entries of the pending part are taken (by any program): never fewer than there are,
// so a program that finds only its own knows no other entry is there to look at.
constexpr std::size_t kOczZajete = 24;
constexpr std::uint32_t kWypelnianie = 3; // a pending entry being filled
// The head of a pending entry never filled, written in the first entries when the part is made
// (and on the disk before its number): a word naming a record over it is of a first fill whose
// head never reached the disk, so no sync came after that fill and it never went in place. (A
// head that reads 0 proves nothing: the entries may have been zeroed after a write went in place.)
constexpr std::uint32_t kNiewypelniony = 4;
// At 28: how many of its first entries have their room taken on the disk (0: all, a part made
// by an earlier build). The rest of the part is a hole of the file until writes need it.
constexpr std::size_t kOczZarezerwowane = 28;
// At 32: the greatest count of writes (as at 16) that a sync of the journal took in and finished,
// set after that sync (so a power cut may lose it; 0 in a part made by an earlier build). A fill
// whose number is not above it was on the disk whole once: an entry of it found damaged is no
// fill torn by a power cut.
constexpr std::size_t kOczZsynchronizowane = 32;
// The entries whose room a new part takes: writes in flight beyond them take more (doubling).
constexpr std::size_t kPoczatkowoZarezerwowanych = 16;
// The room the first part takes on the disk: its head and words and the regions' counters,
// which every write moves; its entries are taken only by programs of the earlier version.
constexpr std::size_t kZarezerwowanyPoczatek = 4096 + 4096 * 4;
constexpr std::size_t kOczLiczniki = 4096;
constexpr std::size_t kOczSlowa = 4096 + 4096 * 4;
// Up to this many bytes of entries (never more than kNajwiecejOczekujacych of them): a batch
// larger than that is made durable in parts.
constexpr std::size_t kBajtyOczekujacych = std::size_t{4} << 20;

std::size_t zaokraglijDoStrony(std::size_t n)
{
    return (n + 4095) / 4096 * 4096;
}
std::size_t poczatekWpisowOczekujacych(std::size_t liczba)
{
    return zaokraglijDoStrony(kOczSlowa + 8 * liczba);
}

// Where a journal's rows' check words begin (dlugoscWpisu: the size of one of its entries).
std::size_t poczatekSum(std::size_t dlugoscWpisu)
{
    const std::size_t oczekujace = zaokraglijDoStrony(4096 + kLiczniki * 4 + DziennikRekordow::kWpisow * dlugoscWpisu);
    const std::size_t liczba = std::clamp(kBajtyOczekujacych / dlugoscWpisu, std::size_t{64},
                                          std::size_t{DziennikRekordow::kNajwiecejOczekujacych});
    return zaokraglijDoStrony(oczekujace + poczatekWpisowOczekujacych(liczba) + liczba * dlugoscWpisu);
}

// The words of records within the count: the same slots, in a region of their own right after
// the rows' (their words never evict a word of a row past the count).
std::size_t poczatekSumWLiczbie(std::size_t dlugoscWpisu)
{
    return poczatekSum(dlugoscWpisu) + kWierszySum * 2 * kSlotSumy;
}

// Feeds n bytes to a check word's step, eight at a time, then the rest one by one (with its
// place when zMiejscem). Both words below are kept in journals: their steps never change.
template <class Dodaj> void dodajBajty(const unsigned char* b, std::size_t n, bool zMiejscem, const Dodaj& dodaj)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x;
        std::memcpy(&x, b + i, 8);
        dodaj(x);
    }
    for (; i < n; ++i)
        dodaj(b[i] * 0x94D049BB133111EBull + (zMiejscem ? i : 0));
}

// SipHash-2-4 of an eight-byte word w and then n bytes b, under the key k0, k1: without the key
// no bytes can be chosen to give a word chosen beforehand.
std::uint64_t sipHash(std::uint64_t k0, std::uint64_t k1, std::uint64_t w, const unsigned char* b, std::size_t n)
{
    std::uint64_t v0 = k0 ^ 0x736f6d6570736575ull, v1 = k1 ^ 0x646f72616e646f6dull;
    std::uint64_t v2 = k0 ^ 0x6c7967656e657261ull, v3 = k1 ^ 0x7465646279746573ull;
    const auto runda = [&] {
        v0 += v1;
        v1 = std::rotl(v1, 13) ^ v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16) ^ v2;
        v0 += v3;
        v3 = std::rotl(v3, 21) ^ v0;
        v2 += v1;
        v1 = std::rotl(v1, 17) ^ v2;
        v2 = std::rotl(v2, 32);
    };
    const auto dodaj = [&](std::uint64_t m) {
        v3 ^= m;
        runda();
        runda();
        v0 ^= m;
    };
    dodaj(w);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t m;
        std::memcpy(&m, b + i, 8);
        if constexpr (std::endian::native == std::endian::big) m = __builtin_bswap64(m);
        dodaj(m);
    }
    std::uint64_t koniec = static_cast<std::uint64_t>(n + 8) << 56;
    for (std::size_t j = 0; i + j < n; ++j)
        koniec |= static_cast<std::uint64_t>(b[i + j]) << (8 * j);
    dodaj(koniec);
    v2 ^= 0xff;
    for (int r = 0; r < 4; ++r)
        runda();
    return v0 ^ v1 ^ v2 ^ v3;
}

using KluczSum = KluczSumWierszy;

// The key a journal's header keeps (naglowek: its first kKluczSum + 16 bytes), by its sign. The
// previous build's journals ("SUMY") hold zeros there (a region it never wrote): a key there under
// that sign is one this build drew, its sign damaged, and its words are read with it.
KluczSum kluczSumZNaglowka(std::uint32_t znak, const unsigned char* klucz)
{
    KluczSum k;
    if (znak != kZnakSumKlucz &&
        (znak != kZnakSum || std::all_of(klucz, klucz + 16, [](unsigned char b) { return b == 0; })))
        return k;
    k.jest = true;
    std::memcpy(&k.k0, klucz, 8);
    std::memcpy(&k.k1, klucz + 8, 8);
    return k;
}

// The check word of row numer's bytes: a row torn anywhere (a page or a sector of it lost or
// older) never gives its committed bytes' word. Keyed (a journal signed "SUMK"), no text typed
// into a row can make its torn version's word equal its whole one's; a journal signed "SUMY"
// keeps the earlier unkeyed mix.
std::uint64_t sumaWiersza(const KluczSum& klucz, std::uint32_t numer, const unsigned char* b, std::size_t n)
{
    if (klucz.jest) {
        const std::uint64_t h = sipHash(klucz.k0, klucz.k1, numer | static_cast<std::uint64_t>(n) << 32, b, n);
        return h == 0 ? 1 : h;
    }
    std::uint64_t h = 0xC2B2AE3D27D4EB4Full ^ numer ^ (static_cast<std::uint64_t>(n) << 32);
    const auto dodaj = [&h](std::uint64_t x) {
        h = (h ^ x) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    };
    dodajBajty(b, n, true, dodaj);
    dodaj(h >> 17);
    return h == 0 ? 1 : h;
}

// A slot: the row's number, the process that kept the word, the word (never 0: 0 is no slot).
struct SlotSumy {
    std::uint32_t numer;
    std::uint32_t proces;
    std::uint64_t suma;
};
static_assert(sizeof(SlotSumy) == kSlotSumy);

std::atomic<std::uint64_t> gPonowne{0};
std::atomic<DziennikRekordow::Przerwanie> gPrzerwanie{nullptr};
std::atomic<DziennikRekordow::Krok> gKrok{nullptr};
std::atomic<bool> gJakWczesniejsza{false};
std::atomic<bool> gSumyBezKlucza{false};

void krokTestu(const char* krok)
{
    if (const DziennikRekordow::Krok k = gKrok.load(std::memory_order_relaxed)) k(krok);
}

// An entry's word: the record number (bits 0..31), the owner's process id (32..53), a count of
// the process's entries (54..62, so that a word taken again is never the word a slower reader
// saw before) and the mark of an owner that only makes a killed writer's entry good (63).
constexpr std::uint64_t kMaskaProcesu = (std::uint64_t{1} << 22) - 1;
std::atomic<std::uint32_t> gPokolenie{0};

// This process's id, known without a system call at every write: asked once, and again in a
// forked child (which has an id of its own).
std::atomic<pid_t> gProces{0};

pid_t tenProces()
{
    pid_t p = gProces.load(std::memory_order_relaxed);
    if (p == 0) {
        static const bool zarejestrowany = [] {
            return ::pthread_atfork(nullptr, nullptr, [] { gProces.store(0, std::memory_order_relaxed); }) == 0;
        }();
        p = ::getpid();
        if (zarejestrowany) gProces.store(p, std::memory_order_relaxed);
    }
    return p;
}

std::uint64_t slowoWlasciciela(std::uint32_t numer, bool dokonczajacy)
{
    const std::uint64_t pokolenie = gPokolenie.fetch_add(1, std::memory_order_relaxed) & 0x1FF;
    return static_cast<std::uint64_t>(numer) | ((static_cast<std::uint64_t>(tenProces()) & kMaskaProcesu) << 32) |
           (pokolenie << 54) | (dokonczajacy ? kDokonczajacy : 0);
}

std::uint32_t numerZ(std::uint64_t s)
{
    return static_cast<std::uint32_t>(s);
}

pid_t procesZ(std::uint64_t s)
{
    return static_cast<pid_t>((s >> 32) & kMaskaProcesu);
}

// A check word of an entry: every field of its head and both copies of the record, eight bytes
// at a step (so an entry torn or changed anywhere is never taken for good).
std::uint64_t kontrola(const GlowaWpisu& g, const unsigned char* nowe, const unsigned char* stare, std::size_t n)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ g.numer ^ (static_cast<std::uint64_t>(n) << 32);
    const auto dodaj = [&h](std::uint64_t x) {
        h = (h ^ x) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
    };
    for (std::uint64_t x : {g.urzadzenie, g.wezel, g.przesuniecie, g.dlugosc})
        dodaj(x);
    if (g.kolejnosc != 0) dodaj(g.kolejnosc ^ 0xD6E8FEB86659FD93ull);
    for (const unsigned char* b : {nowe, stare})
        dodajBajty(b, n, false, dodaj);
    return h;
}

// Whether the bytes on disk are a write torn between stare and nowe: each byte one of the two,
// and neither whole version (wholly old: the write never began; wholly new: it ended).
bool rozdartyMiedzy(const unsigned char* naDysku, const unsigned char* stare, const unsigned char* nowe, std::size_t n)
{
    bool jakStare = true, jakNowe = true;
    for (std::size_t i = 0; i < n; ++i) {
        const bool s = naDysku[i] == stare[i], w = naDysku[i] == nowe[i];
        if (!s && !w) return false;
        jakStare = jakStare && s;
        jakNowe = jakNowe && w;
    }
    return !jakStare && !jakNowe;
}

// Whether the bytes on disk are those a pending write may have left: each byte one of the old or
// the new version's, and not wholly the new one (the record never written in place, or torn).
bool staryLubRozdarty(const unsigned char* naDysku, const unsigned char* stare, const unsigned char* nowe,
                      std::size_t n)
{
    bool jakNowe = true;
    for (std::size_t i = 0; i < n; ++i) {
        const bool s = naDysku[i] == stare[i], w = naDysku[i] == nowe[i];
        if (!s && !w) return false;
        jakNowe = jakNowe && w;
    }
    return !jakNowe;
}

// A new lineage: random, never 0 (the value of a table no journal was ever bound to).
std::uint32_t nowyRodowod()
{
    static std::atomic<std::uint32_t> licznik{0};
    std::uint32_t r = 0;
    if (::getrandom(&r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r))
        r = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<std::uint32_t>(::getpid()) << 16) ^ licznik.fetch_add(0x9E3779B9u);
    return r != 0 ? r : 1;
}

// A journal's key of the rows' check words: from the system's random source, else (a source not
// ready yet, a system without the call) from /dev/urandom, else from the clocks, the process and
// its addresses mixed. A key no one typing a row can know, never none: words without a key would
// let a typed text steer them. False only for the tests' journals of unkeyed words.
bool nowyKluczSum(unsigned char (&k)[16])
{
    if (gSumyBezKlucza.load()) return false;
    if (::getrandom(k, sizeof k, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof k)) return true;
    if (const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC); fd >= 0) {
        const bool jest = ::read(fd, k, sizeof k) == static_cast<ssize_t>(sizeof k);
        ::close(fd);
        if (jest) return true;
    }
    struct timespec a {
    }, b{};
    ::clock_gettime(CLOCK_REALTIME, &a);
    ::clock_gettime(CLOCK_MONOTONIC, &b);
    std::uint64_t h[2] = {static_cast<std::uint64_t>(a.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(a.tv_nsec),
                          static_cast<std::uint64_t>(b.tv_sec) * 1'000'000'000u +
                              static_cast<std::uint64_t>(b.tv_nsec)};
    h[0] ^= static_cast<std::uint64_t>(::getpid()) << 32 ^ reinterpret_cast<std::uintptr_t>(&a);
    h[1] ^= reinterpret_cast<std::uintptr_t>(&nowyKluczSum) ^ nowyRodowod();
    for (std::uint64_t& x : h) {
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        x ^= x >> 31;
    }
    std::memcpy(k, h, sizeof k);
    return true;
}

bool czytajRodowodTabeli(int fd, std::uint32_t& r)
{
    unsigned char b[4];
    if (::pread(fd, b, 4, kRodowodTabeli) != 4) return false;
    r = static_cast<std::uint32_t>(b[0] | b[1] << 8 | b[2] << 16) | std::uint32_t{b[3]} << 24;
    return true;
}

std::uint32_t liczbaWNaglowkuTabeli(int fdTabeli)
{
    unsigned char c[4];
    return ::pread(fdTabeli, c, 4, 4) == 4
               ? static_cast<std::uint32_t>(c[0] | c[1] << 8 | c[2] << 16) | std::uint32_t{c[3]} << 24
               : 0;
}

bool zapiszRodowodTabeli(int fd, std::uint32_t r)
{
    const unsigned char b[4] = {static_cast<unsigned char>(r), static_cast<unsigned char>(r >> 8),
                                static_cast<unsigned char>(r >> 16), static_cast<unsigned char>(r >> 24)};
    return zapiszCalosc(fd, b, 4, kRodowodTabeli);
}

// The check word of a layout-2 journal's entry (the previous version's): the record number and
// its new bytes.
std::uint64_t kontrolaUkladu2(std::uint32_t numer, const unsigned char* b, std::size_t n)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ numer ^ (static_cast<std::uint64_t>(n) << 32);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x;
        std::memcpy(&x, b + i, 8);
        h = (h ^ x) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
    }
    for (; i < n; ++i) {
        h = (h ^ b[i]) * 0x94D049BB133111EBull;
        h ^= h >> 31;
    }
    return h;
}

bool blokada(int fd, short typ, off_t bajt, bool czekaj)
{
    struct flock fl {};
    fl.l_type = typ;
    fl.l_whence = SEEK_SET;
    fl.l_start = bajt;
    fl.l_len = 1;
    return zablokujWCzasie(fd, F_SETLK, fl, czekaj ? kCzekanieNaBlokade : std::chrono::milliseconds{0});
}

// A bounded wait is the system's own wait for the lock, cut by a timer's signal to this thread:
// the handler does nothing, and without SA_RESTART the wait returns EINTR.
void naSygnalCzekaniaDziennika(int) {}

int sygnalCzekaniaDziennika()
{
    static const int sygnal = [] {
        const int s = SIGRTMIN + 6;
        struct sigaction sa {};
        sa.sa_handler = naSygnalCzekaniaDziennika;
        sigemptyset(&sa.sa_mask);
        return ::sigaction(s, &sa, nullptr) == 0 ? s : 0;
    }();
    return sygnal;
}

// Bytes of the journal file: byte 0 is held exclusively while it is checked, made or removed;
// byte 1 shared by every process that uses it.
constexpr off_t kBajtPrzygotowania = 0;
constexpr off_t kBajtUzycia = 1;

void czekajChwile(unsigned proba)
{
    if (proba < 64) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    } else if (proba < 256) {
        std::this_thread::yield();
    } else {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

} // namespace

bool zapiszCalosc(int fd, const void* bufor, std::size_t ile, std::uint64_t gdzie)
{
    const auto* p = static_cast<const char*>(bufor);
    std::size_t razem = 0;
    while (razem < ile) {
        const ssize_t n = ::pwrite(fd, p + razem, ile - razem, static_cast<off_t>(gdzie + razem));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        razem += static_cast<std::size_t>(n);
    }
    return true;
}

bool zablokujWCzasie(int fd, int polecenie, struct flock& fl, std::chrono::milliseconds czas)
{
    const struct flock chce = fl;
    for (;;) {
        if (::fcntl(fd, polecenie, &fl) == 0) return true;
        if (errno != EINTR) break;
    }
    if (errno != EAGAIN && errno != EACCES) return false;
    if (czas.count() > 0) {
        const int czekaj = polecenie == F_SETLK ? F_SETLKW : F_OFD_SETLKW;
        const auto koniec = std::chrono::steady_clock::now() + czas;
        timer_t zegar{};
        bool maZegar = false;
        if (const int sygnal = sygnalCzekaniaDziennika()) {
            struct sigevent ev {};
            ev.sigev_notify = SIGEV_THREAD_ID;
            ev.sigev_signo = sygnal;
            ev._sigev_un._tid = ::gettid();
            maZegar = ::timer_create(CLOCK_MONOTONIC, &ev, &zegar) == 0;
            // Again every 50 ms after the first: a signal that came just before the wait began
            // does not leave it without end.
            const auto s = std::chrono::duration_cast<std::chrono::seconds>(czas);
            struct itimerspec kiedy {};
            kiedy.it_value.tv_sec = s.count();
            kiedy.it_value.tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(czas - s).count();
            kiedy.it_interval.tv_nsec = 50'000'000;
            if (maZegar && ::timer_settime(zegar, 0, &kiedy, nullptr) != 0) {
                ::timer_delete(zegar);
                maZegar = false;
            }
        }
        int blad = 0;
        for (;;) {
            fl = chce;
            if (::fcntl(fd, maZegar ? czekaj : polecenie, &fl) == 0) break;
            if (errno == EDEADLK) { // the kernel saw a cycle with another program: back off, try again
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            } else if (errno != EINTR && (maZegar || (errno != EAGAIN && errno != EACCES))) {
                blad = errno;
                break;
            } else if (!maZegar) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (std::chrono::steady_clock::now() >= koniec) {
                blad = EAGAIN;
                break;
            }
        }
        if (maZegar) ::timer_delete(zegar);
        if (blad == 0) return true;
        if (blad != EAGAIN) {
            errno = blad;
            return false;
        }
    }
    // Who holds it, where the system tells it.
    fl = chce;
    fl.l_pid = 0;
    if (::fcntl(fd, polecenie == F_SETLK ? F_GETLK : F_OFD_GETLK, &fl) != 0) fl.l_pid = 0;
    errno = EAGAIN;
    return false;
}

std::string procesBlokujacy(const struct flock& fl)
{
    return fl.l_pid > 0 ? " (proces " + std::to_string(fl.l_pid) + ")" : std::string();
}

bool plikDziennikaRekordow(const fs::path& plik)
{
    const std::string r = plik.extension().string();
    return r.size() == 4 && r[0] == '.' && (r[1] | 0x20) == 'j' && (r[2] | 0x20) == 'x' && (r[3] | 0x20) == 'r';
}

std::uint64_t DziennikRekordow::ponowneOdczyty()
{
    return gPonowne.load();
}

void DziennikRekordow::ustawKrok(Krok krok)
{
    gKrok = krok;
}

void DziennikRekordow::ustawJakWczesniejsza(bool tak)
{
    gJakWczesniejsza = tak;
}

void DziennikRekordow::ustawSumyBezKlucza(bool tak)
{
    gSumyBezKlucza.store(tak);
}

void DziennikRekordow::ustawPrzerwanie(Przerwanie przerwanie)
{
    gPrzerwanie = przerwanie;
}

namespace {

// Whether what lies at the journal's path may serve as the journal of the table (st: the
// table's): a regular file with one link (never another file's second name), granting no one
// more than the table does (a file system with one mode for all files, as a shared folder of
// another system may have, passes) and owned by the table's owner or by one the table's mode
// lets write the table.
bool dziennikJakTabela(const struct stat& d, const struct stat& t)
{
    if (!S_ISREG(d.st_mode) || d.st_nlink != 1 || (d.st_mode & 07000) || (d.st_mode & 0777 & ~t.st_mode)) return false;
    return d.st_uid == t.st_uid || (d.st_gid == t.st_gid && (t.st_mode & S_IWGRP)) || (t.st_mode & S_IWOTH);
}

// A name beside the journal's for one set aside or being made (a journal's ending, so that
// what looks at a data folder passes it over as it passes journals).
fs::path obokDziennika(const fs::path& sciezka, const char* co)
{
    static std::atomic<unsigned> licznik{0};
    return sciezka.parent_path() / (sciezka.stem().string() + "." + co + "-" + std::to_string(::getpid()) + "-" +
                                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
                                    std::to_string(licznik.fetch_add(1)) + sciezka.extension().string());
}

// Journals half made by programs killed while making them (NAME.nowy-<pid>-...JXR beside the
// table, see nowyDziennik) are removed once their maker is proven gone: its process is not
// running here and no program holds the file's preparation byte, which the maker holds from the
// file's creation to its move into place (a lock the system drops with the process, also one
// of another computer on a shared folder). This process's own are never looked at (a second
// descriptor closed would drop its locks).
void usunPorzuconeNowe(const fs::path& sciezka)
{
    const std::string przedrostek = sciezka.stem().string() + ".nowy-";
    const std::string koncowka = sciezka.extension().string();
    std::error_code e;
    for (fs::directory_iterator it(sciezka.parent_path(), e), koniec; !e && it != koniec; it.increment(e)) {
        const std::string n = it->path().filename().string();
        if (!n.starts_with(przedrostek) || !n.ends_with(koncowka)) continue;
        char* reszta = nullptr;
        const long pid = std::strtol(n.c_str() + przedrostek.size(), &reszta, 10);
        if (pid <= 0 || !reszta || *reszta != '-' || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        const int fd = otworzPlikDanych(it->path(), O_RDWR | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat otwarty {};
        struct stat naSciezce {};
        if (::fstat(fd, &otwarty) == 0 && S_ISREG(otwarty.st_mode) && otwarty.st_nlink == 1 &&
            blokada(fd, F_WRLCK, kBajtPrzygotowania, false) && ::lstat(it->path().c_str(), &naSciezce) == 0 &&
            naSciezce.st_dev == otwarty.st_dev && naSciezce.st_ino == otwarty.st_ino)
            usunNazwePlikuDanych(it->path());
        ::close(fd);
    }
}

// A journal made whole (owner, mode, size, header) under a name of its own and then put at its
// path, unless another program put one there first (then -2): no program ever sees it half made.
int nowyDziennik(const fs::path& sciezka, const struct stat& tabela, std::size_t rozmiar, const unsigned char* glowa,
                 std::size_t sumyOd, const unsigned char* klucz)
{
    const fs::path tymczasowy = obokDziennika(sciezka, "nowy");
    const int fd = otworzPlikDanych(tymczasowy, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    // Held from before it is in place: no other program looks at it until the table's header
    // carries its lineage, and none takes it for a half-made journal of a program gone. One
    // another program holds already is being taken away as such: another name is tried.
    if (!blokada(fd, F_WRLCK, kBajtPrzygotowania, false) && (errno == EAGAIN || errno == EACCES)) {
        ::close(fd);
        return -2;
    }
    // Owned and moded like the table: whoever may write the table may write its journal.
    if (::fchown(fd, tabela.st_uid, tabela.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), tabela.st_gid) != 0) {
        // Another group than the table's: the mode still follows the table's.
    }
    int wynik = -1;
    if (::fchmod(fd, tabela.st_mode & 0666) != 0) {
        // A file system without modes: what it shows is checked at the open.
    }
    // Its space is taken now: a full disk is met here, never at a write into its mapping.
    // (And the room of the rows' check words and the words of records within the count: an
    // append or a commit never meets a full disk there.)
    const auto zajmijMiejsce = [&] {
        int blad = ::posix_fallocate(fd, 0, static_cast<off_t>(std::min(rozmiar, kZarezerwowanyPoczatek)));
        if (blad == 0 && sumyOd != 0)
            blad =
                ::posix_fallocate(fd, static_cast<off_t>(sumyOd), static_cast<off_t>(2 * kWierszySum * 2 * kSlotSumy));
        errno = blad;
        return blad == 0;
    };
    if (::ftruncate(fd, static_cast<off_t>(rozmiar)) == 0 && zajmijMiejsce() && zapiszCalosc(fd, glowa, 64, 0) &&
        (!klucz || zapiszCalosc(fd, klucz, 16, kKluczSum))) {
        krokTestu("dziennik-nowy");
        if (przemianujPlikDanych(tymczasowy, sciezka, RENAME_NOREPLACE) == 0) return fd;
        if (errno == EEXIST || errno == ENOENT) { // another put one first, or took this one away as left behind
            wynik = -2;
        } else if (errno == EINVAL || errno == ENOSYS) {
            // A file system without it: a second name, then the first one away.
            if (dowiazPlikDanych(tymczasowy, sciezka) == 0) {
                usunNazwePlikuDanych(tymczasowy);
                return fd;
            }
            if (errno == EEXIST) wynik = -2;
        }
    }
    const int blad = errno;
    usunNazwePlikuDanych(tymczasowy);
    ::close(fd);
    errno = blad;
    return wynik;
}

} // namespace

namespace {

// Whether another program holds byte bajt of fd (a read lock or a write one).
bool trzymanyPrzezInny(int fd, off_t bajt)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = bajt;
    fl.l_len = 1;
    if (::fcntl(fd, F_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

// What reading a journal that no program uses gave.
struct RozliczenieDziennika {
    bool znak = false;                     // it begins as a journal does
    bool czytelny = false;                 // read whole, of a layout this program knows
    bool pominiety = false;                // holds entries not bound to the table (another's, or older)
    std::vector<std::uint32_t> dokonczone; // records written whole again from it
    std::vector<std::uint32_t> rozdarte;   // records torn between an entry's versions, left as they are
    std::vector<std::uint32_t> zapisywane; // the records its taken entries name (of one not read whole too)
    // Pending writes it holds that were not made good, so the record may disagree with the index
    // files: their entry damaged (a word naming the record over a head that is no filled entry
    // of it), or the record still old and the journal not to be written from.
    std::vector<std::uint32_t> uszkodzone, niedokonczone;
    // Writes of records past the header's count (rows appended whose count went with the
    // journal's words): not made good, the record named.
    std::vector<std::uint32_t> pozaLiczba;
    std::uint32_t dopisane = 0; // its count of appended rows waiting for a sync (0: none)
    bool zwiazany = false;      // read whole, of this program's layout, and bound to the table's lineage
};

// Whether a pending entry that is not whole, its word naming record numer, is the word of one
// fill of the entry beside the head of another: its head (64 bytes in one sector, each field
// set before the fill is marked done) is a finished fill of another record of this table file.
// A record is written in place only after its entry reached the disk whole (its writer syncs
// the journal first, and so does a program making a killed writer's entry good), and a word
// and a body on the disk from two fills mean the later fill never reached it: the word's record
// is either untouched by that write or was settled, written and synced, before its entry was
// given back for the other fill. Either way it holds what the file shows, whole.
bool slowoInnegoWypelnienia(const GlowaWpisu& h, std::uint32_t numer, std::uint64_t urzadzenie, std::uint64_t wezel,
                            std::size_t dlugoscNaglowka, std::size_t n)
{
    return h.wypelniony == kOczekujacy && h.numer != 0 && h.numer != numer && h.urzadzenie == urzadzenie &&
           h.wezel == wezel && h.dlugosc == n &&
           h.przesuniecie == dlugoscNaglowka + static_cast<std::uint64_t>(h.numer - 1) * n;
}

// Whether a pending entry that is not whole, its word naming record numer, has the head of a fill
// of that record made after the journal's last sync: its number in the order of writes above the
// count of writes the pending part's head (czesc) holds on the disk. That count only grows, and
// every sync took it as it was then, so such a fill never reached the disk whole and its record
// was never written in place by it (a fill that did keeps its entry whole until its record is).
bool wypelnieniePoSynchronizacji(const GlowaWpisu& h, std::uint32_t numer, const unsigned char* czesc)
{
    std::uint64_t zapisow = 0;
    std::memcpy(&zapisow, czesc + kOczKolejnosc, 8);
    return h.wypelniony == kOczekujacy && h.numer == numer && h.kolejnosc > zapisow;
}

// Whether the head h of a pending entry (its pending part's head czesc) is a fill of record numer of
// this table file on the given side of the last finished sync, and the record at fdTabeli holds,
// whole, the bytes that fill found there (the head's check word of them).
bool wypelnienieZastaloRekord(const GlowaWpisu& h, std::uint32_t numer, const unsigned char* czesc, int fdTabeli,
                              std::uint64_t urzadzenie, std::uint64_t wezel, std::size_t dlugoscNaglowka, std::size_t n,
                              const KluczSum& klucz, bool przedSynchronizacja)
{
    const std::uint64_t gdzie = dlugoscNaglowka + static_cast<std::uint64_t>(numer - 1) * n;
    std::uint64_t zsynchronizowane = 0;
    std::memcpy(&zsynchronizowane, czesc + kOczZsynchronizowane, 8);
    const bool stronaSynchronizacji =
        przedSynchronizacja ? h.kolejnosc > zsynchronizowane : h.kolejnosc != 0 && h.kolejnosc <= zsynchronizowane;
    if (fdTabeli < 0 || numer == 0 || h.wypelniony != kOczekujacy || h.numer != numer || h.sumaStarych == 0 ||
        !stronaSynchronizacji || h.urzadzenie != urzadzenie || h.wezel != wezel || h.dlugosc != n ||
        h.przesuniecie != gdzie)
        return false;
    std::vector<unsigned char> r(n);
    return ::pread(fdTabeli, r.data(), n, static_cast<off_t>(gdzie)) == static_cast<ssize_t>(n) &&
           sumaWiersza(klucz, numer, r.data(), n) == h.sumaStarych;
}

// Whether a pending entry that is not whole, its word naming record numer, has the head of a fill
// of that record of this table file that no finished sync took in (the pending part's head czesc
// says so), and the record at fdTabeli holds, whole, the bytes that fill found there (the head's
// check word of them). A fill reaches the disk whole before its record is written in place and
// stays so until the record is on the disk, so a torn one never went in place over the record it
// names (or wrote the very bytes the record holds), and what it found was the record as committed:
// a write goes in place only after its fill was synced. A fill a sync took in whole and then found
// damaged is a damaged write, told.
bool rekordJakPrzedWypelnieniem(const GlowaWpisu& h, std::uint32_t numer, const unsigned char* czesc, int fdTabeli,
                                std::uint64_t urzadzenie, std::uint64_t wezel, std::size_t dlugoscNaglowka,
                                std::size_t n, const KluczSum& klucz)
{
    return wypelnienieZastaloRekord(h, numer, czesc, fdTabeli, urzadzenie, wezel, dlugoscNaglowka, n, klucz, true);
}

// Whether a pending entry that is not whole has the head of a fill of record numer of this table
// file that a finished sync took in (the pending part's head czesc says so), while the record at
// fdTabeli holds, whole, the bytes that fill found there: that write was due to go in place and
// never did. A word kept of the version the record holds (one committed earlier) proves that
// version whole, not that this write was never due: the damaged entry is a lost write, told.
bool zsynchronizowaneNieWMiejscu(const GlowaWpisu& h, std::uint32_t numer, const unsigned char* czesc, int fdTabeli,
                                 std::uint64_t urzadzenie, std::uint64_t wezel, std::size_t dlugoscNaglowka,
                                 std::size_t n, const KluczSum& klucz)
{
    return wypelnienieZastaloRekord(h, numer, czesc, fdTabeli, urzadzenie, wezel, dlugoscNaglowka, n, klucz, false);
}

// Whether the head h of a pending entry is one a power cut can leave: zeros (never written, or
// entries zeroed after their writes went in place) or a finished fill of some record of a table
// of this record length. A head is 64 bytes in one sector, and a fill marks it being filled before
// its first field changes, so a cut leaves that, the head before the fill or the head after it.
// Any other head is a damaged sector: its write is named whatever version the record holds.
// A journal of unkeyed words (znak "SUMY") is the previous build's, whose rule of an entry not
// whole asks only for the words of its record: its programs' heads are not judged by this build's
// way of filling them.
bool glowaPoPrzerwie(const GlowaWpisu& h, std::uint32_t znak, std::size_t dlugoscNaglowka, std::size_t n)
{
    if (znak == kZnakSum) return true;
    static const GlowaWpisu zera{};
    if (std::memcmp(&h, &zera, sizeof h) == 0) return true;
    return h.wypelniony == kOczekujacy && h.numer != 0 && h.dlugosc == n && h.kolejnosc != 0 &&
           h.przesuniecie == dlugoscNaglowka + static_cast<std::uint64_t>(h.numer - 1) * n;
}

// Whether row numer of the table at fdTabeli (records of n bytes from dlugoscNaglowka on) holds
// bytes whose check word a journal kept for it (slots: its two slots, as the journal holds them):
// a version of the row committed whole, which no write torn or lost can give.
bool wierszZatwierdzony(const unsigned char* sloty, int fdTabeli, std::size_t dlugoscNaglowka, std::size_t n,
                        std::uint32_t numer, const KluczSum& klucz)
{
    SlotSumy s[2];
    std::memcpy(s, sloty, sizeof s);
    if (numer == 0 || (s[0].numer != numer && s[1].numer != numer)) return false;
    std::vector<unsigned char> r(n);
    if (::pread(fdTabeli, r.data(), n,
                static_cast<off_t>(dlugoscNaglowka + static_cast<std::uint64_t>(numer - 1) * n)) !=
        static_cast<ssize_t>(n))
        return false;
    const std::uint64_t suma = sumaWiersza(klucz, numer, r.data(), n);
    return (s[0].numer == numer && s[0].suma == suma) || (s[1].numer == numer && s[1].suma == suma);
}

// The table file a journal's entries are bound to, for reading a journal no program uses.
struct TabelaWpisow {
    std::uint64_t urzadzenie = 0, wezel = 0;
    std::size_t dlugoscNaglowka = 0;
    std::uint32_t liczba = UINT32_MAX; // its header's count on the disk
    int fd = -1;
    // Set when an entry of a record within that count was passed over as proven: the table's
    // index files may have taken that write's keys before the power cut, and are checked.
    bool* pominiety = nullptr;
};

// Whether the pending part a journal of this layout names (its number of entries in the
// header glowa) is there whole in the file of rozmiarPliku bytes read through fd: its sign, its
// layout, its entries. A sign without a number in the header is a part whose number was lost.
// An entry that is not whole and names a row past the table's header count on the disk is a
// write of a row appended and never committed (an entry reaches the disk whole before its row is
// written in place): it costs only that row, never the journal that counts the rows other
// programs committed beside it. So does one whose word and head are of two fills of the entry
// (slowoInnegoWypelnienia), one whose head is of a fill made after the last sync
// (wypelnieniePoSynchronizacji) or was never filled (kNiewypelniony), one whose record holds,
// whole, the bytes its fill found there (rekordJakPrzedWypelnieniem), and one whose record holds
// a version of it the journal's check words prove committed whole: neither record was written in
// place by that entry (see there).
bool oczekujaceCale(int fd, const unsigned char* glowa, std::uint64_t rozmiarPliku, const TabelaWpisow& tabela = {})
{
    std::uint32_t v[3] = {}, liczba = 0;
    std::memcpy(v, glowa + 8, sizeof v);
    std::memcpy(&liczba, glowa + kOczekujace, 4);
    const std::size_t od = zaokraglijDoStrony(4096 + kLiczniki * 4 + std::size_t{v[1]} * v[2]);
    unsigned char g[kOczZsynchronizowane + 8] = {};
    const bool znak = rozmiarPliku >= od + sizeof g &&
                      ::pread(fd, g, sizeof g, static_cast<off_t>(od)) == static_cast<ssize_t>(sizeof g) &&
                      std::memcmp(g, kZnakOczekujacych, 8) == 0;
    std::uint32_t u[2] = {};
    std::memcpy(u, g + 8, 8);
    if (liczba == 0) {
        if (!znak) return true;
        // A part whose number never reached the header (its maker killed in between) holds
        // no write when none of its words is taken.
        if (u[0] == 0 || u[0] > DziennikRekordow::kNajwiecejOczekujacych) return false;
        std::vector<std::uint64_t> slowa(u[0]);
        return ::pread(fd, slowa.data(), 8 * slowa.size(), static_cast<off_t>(od + kOczSlowa)) ==
                   static_cast<ssize_t>(8 * slowa.size()) &&
               std::all_of(slowa.begin(), slowa.end(), [](std::uint64_t s) { return s == 0; });
    }
    if (liczba > DziennikRekordow::kNajwiecejOczekujacych || !znak) return false;
    const std::size_t wpisy = od + poczatekWpisowOczekujacych(liczba);
    if (u[0] != liczba || u[1] != v[2] || v[2] < kGlowaWpisu + 2 * ((std::size_t{v[0]} + 63) / 64 * 64) ||
        rozmiarPliku < wpisy + std::uint64_t{liczba} * v[2])
        return false;
    // Each entry a word names: filled whole for that record, or being filled when its writer
    // was killed (never in place then); anything else is a damaged write.
    std::vector<std::uint64_t> slowa(liczba);
    if (::pread(fd, slowa.data(), 8 * liczba, static_cast<off_t>(od + kOczSlowa)) != static_cast<ssize_t>(8 * liczba))
        return false;
    std::vector<unsigned char> w(v[2]);
    for (std::size_t i = 0; i < liczba; ++i) {
        if (slowa[i] == 0 || numerZ(slowa[i]) == 0) continue;
        if (::pread(fd, w.data(), w.size(), static_cast<off_t>(wpisy + i * v[2])) != static_cast<ssize_t>(w.size()))
            return false;
        GlowaWpisu h;
        std::memcpy(&h, w.data(), sizeof h);
        if (h.wypelniony == kWypelnianie) continue;
        if (h.wypelniony == kNiewypelniony && h.numer == 0) {
            if (tabela.pominiety) *tabela.pominiety = true;
            continue;
        }
        const unsigned char* nowe = w.data() + kGlowaWpisu;
        if (h.wypelniony != kOczekujacy || h.numer != numerZ(slowa[i]) || h.dlugosc != v[0] ||
            h.kontrola != kontrola(h, nowe, nowe + (std::size_t{v[0]} + 63) / 64 * 64, v[0])) {
            if (wypelnieniePoSynchronizacji(h, numerZ(slowa[i]), g)) {
                if (tabela.pominiety) *tabela.pominiety = true;
                continue;
            }
            if (numerZ(slowa[i]) > tabela.liczba) continue;
            std::uint32_t sumy = 0;
            std::memcpy(&sumy, glowa + kSumy, 4);
            unsigned char k[16] = {};
            const KluczSum klucz =
                kluczSumZNaglowka(::pread(fd, k, sizeof k, kKluczSum) == static_cast<ssize_t>(sizeof k) ? sumy : 0, k);
            // The record proven by the words of the rows past the count, or by those its commits
            // within the count kept.
            const auto zatwierdzony = [&](std::size_t region) {
                unsigned char sloty[2 * kSlotSumy];
                return ::pread(fd, sloty, sizeof sloty,
                               static_cast<off_t>(region + (numerZ(slowa[i]) % kWierszySum) * 2 * kSlotSumy)) ==
                           static_cast<ssize_t>(sizeof sloty) &&
                       wierszZatwierdzony(sloty, tabela.fd, tabela.dlugoscNaglowka, v[0], numerZ(slowa[i]), klucz);
            };
            if (slowoInnegoWypelnienia(h, numerZ(slowa[i]), tabela.urzadzenie, tabela.wezel, tabela.dlugoscNaglowka,
                                       v[0]) ||
                rekordJakPrzedWypelnieniem(h, numerZ(slowa[i]), g, tabela.fd, tabela.urzadzenie, tabela.wezel,
                                           tabela.dlugoscNaglowka, v[0], klucz) ||
                (znakSum(sumy) && tabela.fd >= 0 && glowaPoPrzerwie(h, sumy, tabela.dlugoscNaglowka, v[0]) &&
                 !zsynchronizowaneNieWMiejscu(h, numerZ(slowa[i]), g, tabela.fd, tabela.urzadzenie, tabela.wezel,
                                              tabela.dlugoscNaglowka, v[0], klucz) &&
                 (zatwierdzony(poczatekSum(v[2])) || zatwierdzony(poczatekSumWLiczbie(v[2]))))) {
                if (tabela.pominiety) *tabela.pominiety = true;
                continue;
            }
            return false;
        }
    }
    return true;
}

// Whether a journal of this layout holds an entry taken, in its first part (the bit of each) or
// its pending part (the words), read through fd.
bool maWpisyDziennika(int fd, const unsigned char* glowa)
{
    std::uint64_t zajete = 0;
    std::uint32_t v[3] = {}, liczba = 0;
    std::memcpy(&zajete, glowa + kZajete, 8);
    std::memcpy(v, glowa + 8, sizeof v);
    std::memcpy(&liczba, glowa + kOczekujace, 4);
    if (zajete != 0) return true;
    if (liczba == 0 || liczba > DziennikRekordow::kNajwiecejOczekujacych) return false;
    const std::size_t od = zaokraglijDoStrony(4096 + kLiczniki * 4 + std::size_t{v[1]} * v[2]) + kOczSlowa;
    std::vector<std::uint64_t> slowa(liczba);
    if (::pread(fd, slowa.data(), 8 * liczba, static_cast<off_t>(od)) != static_cast<ssize_t>(8 * liczba)) return true;
    return std::any_of(slowa.begin(), slowa.end(), [](std::uint64_t s) { return s != 0; });
}

// The records the pending part of a journal of this layout names (its taken entries' words),
// read from its bytes d: what it holds even when it is not read whole or not bound to the table.
void oczekujaceZapisywane(const std::vector<unsigned char>& d, std::vector<std::uint32_t>& zapisywane)
{
    std::uint32_t liczba = 0, v[3] = {};
    if (d.size() < 64) return;
    std::memcpy(&liczba, d.data() + kOczekujace, 4);
    std::memcpy(v, d.data() + 8, sizeof v);
    if (liczba == 0 || liczba > DziennikRekordow::kNajwiecejOczekujacych) return;
    const std::size_t od = zaokraglijDoStrony(4096 + kLiczniki * 4 + std::size_t{v[1]} * v[2]) + kOczSlowa;
    for (std::size_t i = 0; i < liczba && od + 8 * (i + 1) <= d.size(); ++i) {
        std::uint64_t slowo = 0;
        std::memcpy(&slowo, d.data() + od + 8 * i, 8);
        if (slowo != 0 && numerZ(slowo) != 0) zapisywane.push_back(numerZ(slowo));
    }
}

// The pending writes of a journal no program uses any more, read from its bytes d (a journal
// this user may not write): for each record the newest whole entry of this very table file is
// written in place when the record holds that write's old bytes or a mix of its old and new ones.
// With pisac false nothing is written: a record torn between the two versions is given as torn.
// False when the header names a pending part that is not there whole (cut short, or no such part).
bool rozliczOczekujace(const std::vector<unsigned char>& d, int fdTabeli, std::uint64_t urzadzenie, std::uint64_t wezel,
                       std::size_t dlugoscNaglowka, std::size_t n, bool pisac, std::vector<std::uint32_t>& dokonczone,
                       std::vector<std::uint32_t>& rozdarte, std::vector<std::uint32_t>& uszkodzone,
                       std::vector<std::uint32_t>& niedokonczone, std::vector<std::uint32_t>& pozaLiczba)
{
    std::uint32_t liczba = 0, v[2] = {};
    std::memcpy(&liczba, d.data() + kOczekujace, 4);
    const std::size_t dlugoscWpisu = kGlowaWpisu + 2 * ((n + 63) / 64 * 64);
    const std::size_t od = zaokraglijDoStrony(4096 + kLiczniki * 4 + DziennikRekordow::kWpisow * dlugoscWpisu);
    const std::size_t wpisy = od + poczatekWpisowOczekujacych(liczba);
    if (liczba == 0) return true;
    if (liczba > DziennikRekordow::kNajwiecejOczekujacych || d.size() < wpisy + liczba * dlugoscWpisu ||
        std::memcmp(d.data() + od, kZnakOczekujacych, 8) != 0)
        return false;
    std::memcpy(v, d.data() + od + 8, 8);
    if (v[0] != liczba || v[1] != dlugoscWpisu) return false;
    unsigned char h[12];
    struct stat t {};
    const bool naglowek =
        ::pread(fdTabeli, h, sizeof h, 0) == static_cast<ssize_t>(sizeof h) && ::fstat(fdTabeli, &t) == 0;
    const std::uint32_t liczbaRekordow =
        naglowek ? static_cast<std::uint32_t>(h[4] | h[5] << 8 | h[6] << 16) | std::uint32_t{h[7]} << 24 : UINT32_MAX;
    std::map<std::uint32_t, std::pair<std::uint64_t, const unsigned char*>> najnowsze;
    std::uint32_t sumy = 0;
    std::memcpy(&sumy, d.data() + kSumy, 4);
    const KluczSum klucz = kluczSumZNaglowka(d.size() >= kKluczSum + 16 ? sumy : 0, d.data() + kKluczSum);
    // The record proven by the words of a region (its slots within d).
    const auto zatwierdzony = [&](std::size_t region, std::uint32_t numer) {
        return region + (numer % kWierszySum + 1) * 2 * kSlotSumy <= d.size() &&
               wierszZatwierdzony(d.data() + region + (numer % kWierszySum) * 2 * kSlotSumy, fdTabeli, dlugoscNaglowka,
                                  n, numer, klucz);
    };
    for (std::size_t i = 0; i < liczba; ++i) {
        std::uint64_t slowo = 0;
        std::memcpy(&slowo, d.data() + od + kOczSlowa + 8 * i, 8);
        if (slowo == 0) continue; // given back (its head stays as it was)
        const unsigned char* w = d.data() + wpisy + i * dlugoscWpisu;
        GlowaWpisu g;
        std::memcpy(&g, w, sizeof g);
        const std::uint64_t gdzie = dlugoscNaglowka + static_cast<std::uint64_t>(g.numer - 1) * n;
        if (g.wypelniony != kOczekujacy || g.numer < 1 || g.urzadzenie != urzadzenie || g.wezel != wezel ||
            g.dlugosc != n || g.przesuniecie != gdzie ||
            g.kontrola != kontrola(g, w + kGlowaWpisu, w + kGlowaWpisu + (n + 63) / 64 * 64, n)) {
            // One being filled when its writer was killed never reached the record (that waits
            // for a sync), nor did one of a row appended past the header's count that a power cut
            // left torn (never synced, so never written in place: the row was never committed),
            // nor one whose word and head are of two fills, nor one whose head is of a fill made
            // after the last sync or was never filled, nor one whose record holds the bytes its
            // fill found; any other that names a record and cannot be read is a damaged write.
            if (g.wypelniony != kWypelnianie && !(g.wypelniony == kNiewypelniony && g.numer == 0) &&
                numerZ(slowo) != 0 && numerZ(slowo) <= liczbaRekordow &&
                !wypelnieniePoSynchronizacji(g, numerZ(slowo), d.data() + od) &&
                !slowoInnegoWypelnienia(g, numerZ(slowo), urzadzenie, wezel, dlugoscNaglowka, n) &&
                !rekordJakPrzedWypelnieniem(g, numerZ(slowo), d.data() + od, fdTabeli, urzadzenie, wezel,
                                            dlugoscNaglowka, n, klucz) &&
                !(znakSum(sumy) && glowaPoPrzerwie(g, sumy, dlugoscNaglowka, n) &&
                  !zsynchronizowaneNieWMiejscu(g, numerZ(slowo), d.data() + od, fdTabeli, urzadzenie, wezel,
                                               dlugoscNaglowka, n, klucz) &&
                  (zatwierdzony(poczatekSum(dlugoscWpisu), numerZ(slowo)) ||
                   zatwierdzony(poczatekSumWLiczbie(dlugoscWpisu), numerZ(slowo)))))
                uszkodzone.push_back(numerZ(slowo));
            continue;
        }
        auto& [kolejnosc, wpis] = najnowsze[g.numer];
        if (!wpis || g.kolejnosc > kolejnosc) kolejnosc = g.kolejnosc, wpis = w;
    }
    if (!naglowek) return true;
    if ((h[8] | h[9] << 8) != static_cast<int>(dlugoscNaglowka) || (h[10] | h[11] << 8) != static_cast<int>(n))
        return true;
    for (const auto& [numer, w] : najnowsze) {
        const unsigned char* nowe = w.second + kGlowaWpisu;
        const unsigned char* stare = nowe + (n + 63) / 64 * 64;
        const std::uint64_t gdzie = dlugoscNaglowka + static_cast<std::uint64_t>(numer - 1) * n;
        std::vector<unsigned char> naDysku(n);
        if (numer > liczbaRekordow) {
            pozaLiczba.push_back(numer);
            continue;
        }
        if (gdzie + n > static_cast<std::uint64_t>(t.st_size) ||
            ::pread(fdTabeli, naDysku.data(), n, static_cast<off_t>(gdzie)) != static_cast<ssize_t>(n))
            continue;
        if (!staryLubRozdarty(naDysku.data(), stare, nowe, n)) continue;
        if (!pisac) {
            if (rozdartyMiedzy(naDysku.data(), stare, nowe, n))
                rozdarte.push_back(numer);
            else
                niedokonczone.push_back(numer);
        } else if (zapiszCalosc(fdTabeli, nowe, n, gdzie)) {
            dokonczone.push_back(numer);
        }
    }
    return true;
}

// The entries of a journal that no program uses any more, settled by its layout's rules: 2 (the
// previous version's: each entry the record's new bytes, written in place again over whatever
// the record holds), 3 and 4 (new and old bytes: only over a record torn between them; a
// pending write of 4 also over the record's old bytes). Only an entry filled whole, its check
// word right, for this very table file and the place its number gives within the header's count
// and the file; a layout-4 journal only while bound to the table (the table's lineage its own or
// the one before it), an earlier one only while the table was never bound to a journal of this
// version (its lineage 0: then no program of this version wrote the record since). With pisac
// false nothing is written: the records such an entry would make whole are given as torn. The
// records written are synced before it returns.
RozliczenieDziennika rozliczDziennik(int fd, int fdTabeli, std::uint64_t urzadzenie, std::uint64_t wezel,
                                     std::size_t dlugoscNaglowka, std::size_t dlugoscRekordu, bool pisac)
{
    RozliczenieDziennika w;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 64 || st.st_size > (std::int64_t{1} << 30)) return w;
    std::vector<unsigned char> d(static_cast<std::size_t>(st.st_size));
    std::size_t razem = 0;
    while (razem < d.size()) {
        const ssize_t r = ::pread(fd, d.data() + razem, d.size() - razem, static_cast<off_t>(razem));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        razem += static_cast<std::size_t>(r);
    }
    d.resize(razem);
    const unsigned char uklad = d.size() >= 8 ? d[7] : 0;
    if (d.size() < 64 || std::memcmp(d.data(), kZnak, 7) != 0 || uklad < 2 || uklad > 4) return w;
    w.znak = true;
    // The records its entries name, read from their words alone: what a journal that cannot be
    // read whole may still tell.
    for (std::size_t i = 0; i < DziennikRekordow::kWpisow && kSlowa + 8 * (i + 1) <= d.size(); ++i) {
        std::uint64_t slowo;
        std::memcpy(&slowo, d.data() + kSlowa + 8 * i, 8);
        if (slowo != 0 && numerZ(slowo) != 0) w.zapisywane.push_back(numerZ(slowo));
    }
    if (uklad == 4) {
        oczekujaceZapisywane(d, w.zapisywane);
        std::memcpy(&w.dopisane, d.data() + kDopisane, 4);
    }
    std::uint32_t v[3];
    std::memcpy(v, d.data() + 8, sizeof v);
    const std::size_t n = v[0];
    const std::size_t krok = (n + 63) / 64 * 64;
    const std::size_t dlugoscWpisu = kGlowaWpisu + (uklad == 2 ? 1 : 2) * krok;
    const std::size_t rozmiar = 4096 + kLiczniki * 4 + DziennikRekordow::kWpisow * dlugoscWpisu;
    if (razem != static_cast<std::size_t>(st.st_size) || n == 0 || n > 65535 || v[1] != DziennikRekordow::kWpisow ||
        v[2] != dlugoscWpisu || (uklad == 4 ? d.size() < rozmiar : d.size() != rozmiar))
        return w;
    w.czytelny = true;
    std::uint32_t rodowod = 1, jego = 0, poprzedni = 0;
    std::memcpy(&jego, d.data() + kRodowod, 4);
    std::memcpy(&poprzedni, d.data() + kRodowodPoprzedni, 4);
    // (Entries it holds are then another table's or older than what the table holds: told.)
    if (!czytajRodowodTabeli(fdTabeli, rodowod) || n != dlugoscRekordu ||
        (uklad == 4 ? rodowod == 0 || (rodowod != jego && rodowod != poprzedni) : rodowod != 0)) {
        w.pominiety = !w.zapisywane.empty();
        return w;
    }
    w.zwiazany = uklad == 4;
    for (std::size_t i = 0; i < DziennikRekordow::kWpisow; ++i) {
        std::uint64_t slowo;
        std::memcpy(&slowo, d.data() + kSlowa + 8 * i, 8);
        if (slowo == 0) continue;
        const std::uint32_t numer = numerZ(slowo);
        const unsigned char* e = d.data() + 4096 + kLiczniki * 4 + i * dlugoscWpisu;
        GlowaWpisu g;
        std::memcpy(&g, e, sizeof g);
        const unsigned char* nowe = e + kGlowaWpisu;
        const unsigned char* stare = nowe + krok;
        const std::uint64_t gdzie = dlugoscNaglowka + static_cast<std::uint64_t>(numer - 1) * n;
        if (g.wypelniony != 1 || g.numer != numer || numer < 1 || g.urzadzenie != urzadzenie || g.wezel != wezel ||
            g.dlugosc != n || g.przesuniecie != gdzie ||
            g.kontrola != (uklad == 2 ? kontrolaUkladu2(numer, nowe, n) : kontrola(g, nowe, stare, n)))
            continue;
        unsigned char h[12];
        struct stat t {};
        if (::pread(fdTabeli, h, sizeof h, 0) != static_cast<ssize_t>(sizeof h) || ::fstat(fdTabeli, &t) != 0) continue;
        const std::uint32_t liczba = static_cast<std::uint32_t>(h[4] | h[5] << 8 | h[6] << 16) | std::uint32_t{h[7]}
                                                                                                     << 24;
        if ((h[8] | h[9] << 8) != static_cast<int>(dlugoscNaglowka) || (h[10] | h[11] << 8) != static_cast<int>(n))
            continue;
        if (numer > liczba) {
            w.pozaLiczba.push_back(numer);
            continue;
        }
        if (gdzie + n > static_cast<std::uint64_t>(t.st_size)) continue;
        std::vector<unsigned char> naDysku(n);
        if (::pread(fdTabeli, naDysku.data(), n, static_cast<off_t>(gdzie)) != static_cast<ssize_t>(n)) continue;
        const bool doNaprawy =
            uklad == 2 ? std::memcmp(naDysku.data(), nowe, n) != 0 : rozdartyMiedzy(naDysku.data(), stare, nowe, n);
        if (!doNaprawy) continue;
        if (!pisac)
            w.rozdarte.push_back(numer);
        else if (zapiszCalosc(fdTabeli, nowe, n, gdzie))
            w.dokonczone.push_back(numer);
    }
    if (uklad == 4 && !rozliczOczekujace(d, fdTabeli, urzadzenie, wezel, dlugoscNaglowka, dlugoscRekordu, pisac,
                                         w.dokonczone, w.rozdarte, w.uszkodzone, w.niedokonczone, w.pozaLiczba))
        w.czytelny = false;
    // On the disk before the journal that held them is set aside or removed.
    if (!w.dokonczone.empty()) ::fdatasync(fdTabeli);
    return w;
}

// Whether only those who may write the table could have written the journal: its owner and
// whoever its group and others bits let write it may all write the table (root may write any
// file). Only from such a journal are records written again.
bool pisanyPrzezPiszacychTabele(const struct stat& d, const struct stat& t)
{
    const bool wszyscy = (t.st_mode & S_IWOTH) != 0;
    const bool grupaTabeli = d.st_gid == t.st_gid && (t.st_mode & S_IWGRP);
    const bool wlasciciel = d.st_uid == t.st_uid || d.st_uid == 0 || wszyscy || grupaTabeli;
    const bool grupa = !(d.st_mode & S_IWGRP) || wszyscy || grupaTabeli;
    const bool inni = !(d.st_mode & S_IWOTH) || wszyscy;
    return S_ISREG(d.st_mode) && wlasciciel && grupa && inni;
}

// "rekord 7: sprawdź go" / "rekordy 7, 9: sprawdź je".
std::string rekordyDoSprawdzenia(std::vector<std::uint32_t> numery)
{
    std::sort(numery.begin(), numery.end());
    numery.erase(std::unique(numery.begin(), numery.end()), numery.end());
    std::string w = numery.size() == 1 ? "rekord " : "rekordy ";
    for (std::size_t i = 0; i < numery.size(); ++i)
        w += (i ? ", " : "") + std::to_string(numery[i]);
    return w + (numery.size() == 1 ? ": sprawdź go." : ": sprawdź je.");
}

// What the user is to check after a journal that could not be read whole: the records its
// entries' words name, else the table's last writes.
std::string doSprawdzenia(const std::vector<std::uint32_t>& zapisywane)
{
    return zapisywane.empty() ? std::string("Sprawdź rekordy tej tabeli zapisywane przed przerwaniem programu.")
                              : "Zapisywano w nim " + rekordyDoSprawdzenia(zapisywane);
}

// What stood at a journal's path in its place, for a message.
std::string coZamiastDziennika(const struct stat& st)
{
    if (S_ISLNK(st.st_mode)) return "dowiązaniem symbolicznym";
    if (S_ISFIFO(st.st_mode)) return "potokiem";
    if (S_ISDIR(st.st_mode)) return "folderem";
    if (S_ISREG(st.st_mode)) return "drugą nazwą innego pliku";
    return "plikiem specjalnym";
}

std::string pominietyDziennik(const std::string& nazwa, const fs::path& odlozony)
{
    return "Zapisy dziennika zapisów tabeli \"" + nazwa +
           "\" nie zostały odtworzone: dziennik nie należy do tej tabeli albo jest starszy niż jej zapisy. "
           "Zachowano go w pliku \"" +
           odlozony.string() + "\".";
}

} // namespace

std::unique_ptr<DziennikRekordow> DziennikRekordow::otworz(const fs::path& plikDbf, int fdTabeli,
                                                           std::uint64_t urzadzenie, std::uint64_t wezel,
                                                           std::size_t dlugoscNaglowka, std::size_t dlugoscRekordu,
                                                           bool wylaczny, std::int64_t poczatekBlokad, bool tylkoOdczyt,
                                                           std::string* odmowa, std::vector<std::string>* uwagi,
                                                           bool* niezgodne)
{
    fs::path sciezka = plikDbf;
    sciezka.replace_extension(plikDbf.extension() == ".dbf" ? ".jxr" : ".JXR");
    const std::string nazwa = plikDbf.filename().string();
    const std::size_t dlugoscWpisu = kGlowaWpisu + 2 * ((dlugoscRekordu + 63) / 64 * 64);
    const std::size_t poczatekWpisow = 4096 + kLiczniki * 4;
    const std::size_t rozmiar = poczatekWpisow + kWpisow * dlugoscWpisu;
    unsigned char glowa[64] = {};
    std::memcpy(glowa, kZnak, 8);
    const std::uint32_t uklad[3] = {static_cast<std::uint32_t>(dlugoscRekordu), static_cast<std::uint32_t>(kWpisow),
                                    static_cast<std::uint32_t>(dlugoscWpisu)};
    std::memcpy(glowa + 8, uklad, sizeof uklad);
    struct stat tabela {};
    if (::fstat(fdTabeli, &tabela) != 0) return nullptr;
    // What the open did that the user is to be told.
    const auto uwaga = [&](std::string tekst) {
        if (uwagi) uwagi->push_back(std::move(tekst));
    };
    // Records a killed writer wrote may not be what it wrote (torn, or a pending write lost):
    // the table's index files may then hold keys its records do not.
    const auto niepewne = [&] {
        if (niezgodne) *niezgodne = true;
    };
    // A pending write a journal held that was not made good, told with what it names.
    const auto niedokonczony = [&](std::uint32_t n, const std::string& dlaczego, const std::string& dalej) {
        niepewne();
        uwaga("Zapis rekordu " + std::to_string(n) + " tabeli \"" + nazwa +
              "\", przerwany w innym programie, nie został dokończony: " + dlaczego + ". " + dalej);
    };
    const std::string pozaLiczbaRekordow = "rekord leży za liczbą rekordów podaną w nagłówku tabeli";
    // Those a read journal held: damaged entries, and writes it was not to make good (niePisal).
    const auto niedokonczone = [&](const RozliczenieDziennika& w, const std::string& niePisal,
                                   const std::string& dalej) {
        for (std::uint32_t n : w.uszkodzone)
            niedokonczony(n, "jego wpis w dzienniku zapisów jest uszkodzony", dalej);
        for (std::uint32_t n : w.niedokonczone)
            niedokonczony(n, niePisal, dalej);
        for (std::uint32_t n : w.pozaLiczba)
            niedokonczony(n, pozaLiczbaRekordow, dalej);
    };
    // A writer that cannot have the journal the others use writes nothing: the reason is the
    // message of its every write.
    // A user who may only read gets the reason too: a copy of the table made without the
    // journal the writers use could carry a record torn or older than they show it.
    const auto odmow = [&](const std::string& powod) -> std::unique_ptr<DziennikRekordow> {
        if (odmowa)
            *odmowa = "Dziennik zapisów tabeli \"" + nazwa + "\" " + powod +
                      (tylkoOdczyt ? "" : " Zapis tej tabeli nie jest możliwy bez niego.");
        return nullptr;
    };
    // (One a user who may only read finds it cannot use, which may hold what the table lacks.)
    const auto nieUzyty = [&](const std::string& powod) -> std::unique_ptr<DziennikRekordow> {
        if (tylkoOdczyt) return odmow(powod);
        return nullptr;
    };
    // (A write a journal of the table's own would make good, not made by a user who may only read.)
    const std::string tylkoCzytany = "ten program może tę tabelę tylko czytać, a dokończy go najbliższe otwarcie "
                                     "tabeli przez użytkownika, który może ją zapisywać";
    const auto wUzyciu = "jest używany przez inny program, a nie może być użyty przez ten program. Zapis będzie "
                         "możliwy po zamknięciu tabeli w pozostałych programach.";
    // A journal set aside or settled leaves the table a new lineage with the next journal, so it
    // can never be taken for the journal of the table again.
    bool nowyRodowodTabeli = false;
    // The count of appended rows a journal set aside held, for the journal made in its place.
    std::uint32_t przeniesioneDopisane = 0;
    // With it, the rows' check words that journal kept (none when it kept none: the next journal
    // then keeps none either, and the rows it counted are judged as an earlier build judged them).
    std::vector<unsigned char> przeniesioneSumy;
    bool sumyPrzeniesione = false;
    // And its notes of which of those rows programs keeping no words appended.
    unsigned char przeniesioneNotatki[12] = {};
    // And the sign and key of its words.
    std::uint32_t przeniesionyZnak = 0;
    unsigned char przeniesionyKlucz[16] = {};
    // The count of appended rows of a journal set aside (of this layout, bound to the table), with
    // the rows' check words it kept, taken over by the journal made in its place: rows other
    // programs committed, counted only there, are not lost when it goes.
    const auto przeniesDopisane = [&](int fd, const unsigned char* jego, std::uint32_t dopisane) {
        std::uint32_t jegoRodowod[2] = {}, rodowodTabeli = 0;
        std::memcpy(jegoRodowod, jego + kRodowod, 8);
        if (std::memcmp(jego, glowa, 20) != 0 || dopisane == 0 || !czytajRodowodTabeli(fdTabeli, rodowodTabeli) ||
            rodowodTabeli == 0 || (rodowodTabeli != jegoRodowod[0] && rodowodTabeli != jegoRodowod[1]))
            return;
        przeniesioneDopisane = dopisane;
        std::memcpy(przeniesioneNotatki, jego + kDopisaneZSumami, sizeof przeniesioneNotatki);
        std::uint32_t sumy = 0;
        std::memcpy(&sumy, jego + kSumy, 4);
        if (sumy == kZnakSumKlucz && ::pread(fd, przeniesionyKlucz, sizeof przeniesionyKlucz, kKluczSum) !=
                                         static_cast<ssize_t>(sizeof przeniesionyKlucz))
            sumy = 0;
        przeniesionyZnak = sumy;
        przeniesioneSumy.assign(kWierszySum * 2 * kSlotSumy, 0);
        const ssize_t r = ::pread(fd, przeniesioneSumy.data(), przeniesioneSumy.size(),
                                  static_cast<off_t>(poczatekSum(dlugoscWpisu)));
        przeniesioneSumy.resize(r > 0 ? static_cast<std::size_t>(r) : 0);
        sumyPrzeniesione = znakSum(sumy) && r >= 0;
    };
    // What was looked at is set aside, not what another program put in its place meanwhile (then
    // the next round looks at that). Never a journal a program uses.
    fs::path odlozony;
    const auto odloz = [&](const struct stat& bylo) {
        struct stat jest {};
        if (::lstat(sciezka.c_str(), &jest) != 0) return errno == ENOENT;
        if (jest.st_dev != bylo.st_dev || jest.st_ino != bylo.st_ino) return true;
        nowyRodowodTabeli = true;
        odlozony = obokDziennika(sciezka, "odlozony");
        return przemianujPlikDanych(sciezka, odlozony) == 0;
    };
    // A regular file at the journal's path that this program cannot use as the table's journal
    // (another user's it may not write, one of another owner or mode) and that no program uses
    // is read before anything is done with it: its entries bound to the table mend the records
    // a killed writer tore, when only those who may write the table could have written it
    // (zaufany); otherwise such records are only named. Then it is set aside (not by a user who
    // may only read) and the user told what it held.
    enum class Rozliczenie { Odlozony, Przeczytany, Uzywany, Nieczytelny, Nieodlozony, Zmieniony };
    std::string bladRozliczenia;
    const auto rozliczNieuzywany = [&](const struct stat& naSciezce, bool zaufany) {
        const int r = otworzPlikDanych(sciezka, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
        if (r < 0) {
            bladRozliczenia = opisBleduSystemu(errno);
            return errno == ENOENT || errno == ELOOP ? Rozliczenie::Zmieniony : Rozliczenie::Nieczytelny;
        }
        struct Zamkniecie {
            int fd;
            ~Zamkniecie()
            {
                if (fd >= 0) ::close(fd);
            }
        } zamkniecie{r};
        struct stat rs {};
        if (::fstat(r, &rs) != 0) return Rozliczenie::Zmieniony;
        // The table itself, put there between the look and the open: this descriptor stays open,
        // since closing it would drop the table's locks.
        if (rs.st_dev == tabela.st_dev && rs.st_ino == tabela.st_ino) zamkniecie.fd = -1;
        if (rs.st_dev != naSciezce.st_dev || rs.st_ino != naSciezce.st_ino || zamkniecie.fd < 0)
            return Rozliczenie::Zmieniony;
        // Held while it is read and set aside: no program begins to use it meanwhile.
        if (!blokada(r, F_RDLCK, kBajtPrzygotowania, true) || trzymanyPrzezInny(r, kBajtUzycia))
            return Rozliczenie::Uzywany;
        const RozliczenieDziennika w =
            rozliczDziennik(r, fdTabeli, urzadzenie, wezel, dlugoscNaglowka, dlugoscRekordu, zaufany && !tylkoOdczyt);
        const std::string kto = rs.st_uid == ::geteuid() ? "inny program" : std::string("program innego użytkownika");
        for (std::uint32_t n : w.dokonczone)
            uwaga("Rekord " + std::to_string(n) + " tabeli \"" + nazwa + "\", przerwany w zapisie przez " + kto +
                  ", został dokończony z jego dziennika zapisów.");
        const std::string rozdarty = " został rozdarty przerwanym zapisem innego programu";
        const std::string obcy = "mógł go zmienić użytkownik, który nie może zapisywać tej tabeli";
        const std::string obcyDziennik = "jego dziennik zapisów mógł zmienić użytkownik, który nie może zapisywać tej "
                                         "tabeli";
        if (!w.rozdarte.empty() || !w.czytelny) niepewne();
        if (tylkoOdczyt) {
            for (std::uint32_t n : w.rozdarte)
                uwaga("Rekord " + std::to_string(n) + " tabeli \"" + nazwa + "\"" + rozdarty +
                      " i jest pokazany tak, jak jest w pliku. " +
                      (zaufany ? std::string("Naprawi go najbliższe otwarcie tabeli przez użytkownika, który może ją "
                                             "zapisywać.")
                               : "Jego dziennika zapisów nie można do tego użyć: " + obcy + "."));
            niedokonczone(w, zaufany ? tylkoCzytany : obcyDziennik, "Rekord jest pokazany tak, jak jest w pliku.");
            if (!w.czytelny && (w.znak || !w.zapisywane.empty()))
                uwaga("Dziennika zapisów tabeli \"" + nazwa + "\" nie można odczytać. " + doSprawdzenia(w.zapisywane));
            // Read whole and holding nothing (no entry taken, no count of appended rows) it
            // changes no record; anything else is a reason a copy is not made by this user.
            if (!w.czytelny || !w.zapisywane.empty() || w.dopisane != 0)
                nieUzyty(!w.czytelny ? "nie może być odczytany."
                                     : "nie jest dziennikiem, którego używają programy zapisujące tę tabelę, a czekają "
                                       "w nim zapisy rekordów.");
            return Rozliczenie::Przeczytany;
        }
        if (!odloz(naSciezce)) {
            bladRozliczenia = opisBleduSystemu(errno);
            return Rozliczenie::Nieodlozony;
        }
        if (odlozony.empty()) return Rozliczenie::Zmieniony; // gone meanwhile
        // Rows it counted are taken over only from one the table's writers alone could write.
        if (unsigned char jego[64]; zaufany && w.zwiazany && ::pread(r, jego, sizeof jego, 0) == sizeof jego)
            przeniesDopisane(r, jego, w.dopisane);
        const std::string zachowany = "Zachowano go w pliku \"" + odlozony.string() + "\"";
        for (std::uint32_t n : w.rozdarte)
            uwaga("Rekord " + std::to_string(n) + " tabeli \"" + nazwa + "\"" + rozdarty +
                  ". Dziennika zapisów, z którego można by go dokończyć, nie użyto: " + obcy + ". " + zachowany +
                  "; sprawdź ten rekord.");
        niedokonczone(w, obcyDziennik, zachowany + "; sprawdź ten rekord.");
        if (w.pominiety) uwaga(pominietyDziennik(nazwa, odlozony));
        // A file at the journal's path that cannot be read whole (one that begins as no journal
        // does too: a journal zeroed or cut) is named, with what the user is to check.
        if (!w.czytelny)
            uwaga("Dziennika zapisów tabeli \"" + nazwa + "\" nie można odczytać. " + zachowany + ". " +
                  doSprawdzenia(w.zapisywane));
        return Rozliczenie::Odlozony;
    };
    // Another program putting a journal at the path first, or the last program using one
    // removing it while this one waited for it, is the others' progress, never a reason to refuse
    // this program its journal (and every write of the table with it): it tries again, after a
    // few tries with a pause of its own (so programs in step part), until a lock's wait is over.
    const auto koniecProb = std::chrono::steady_clock::now() + kCzekanieNaBlokade;
    for (unsigned proba = 0;; ++proba) {
        if (proba >= 5 && std::chrono::steady_clock::now() >= koniecProb) break;
        if (proba >= 3)
            std::this_thread::sleep_for(std::chrono::microseconds((100 + static_cast<unsigned>(::getpid()) % 7 * 30) *
                                                                  std::min(proba - 2, 40u)));
        // Never through a symbolic link, never a file that is no journal of this table: such a
        // thing is set aside under another name, never cut or written over.
        struct stat naSciezce {};
        int fd = -1;
        bool utworzony = false;
        if (::lstat(sciezka.c_str(), &naSciezce) == 0) {
            if (!dziennikJakTabela(naSciezce, tabela)) {
                // (A second name of the table is never opened: closing that descriptor would drop
                // the table's locks.)
                if (S_ISREG(naSciezce.st_mode) &&
                    !(naSciezce.st_dev == tabela.st_dev && naSciezce.st_ino == tabela.st_ino)) {
                    // One of another owner or mode may still be the table's own, left by a
                    // writer killed: its lineage and entries decide what it holds.
                    odlozony.clear();
                    switch (rozliczNieuzywany(naSciezce, pisanyPrzezPiszacychTabele(naSciezce, tabela))) {
                    case Rozliczenie::Odlozony:
                    case Rozliczenie::Zmieniony:
                        continue;
                    case Rozliczenie::Przeczytany:
                        return nullptr;
                    case Rozliczenie::Uzywany:
                        return odmow(wUzyciu);
                    case Rozliczenie::Nieczytelny:
                        // Whether a program uses it cannot be told: it is left where it is.
                        return odmow("nie może być odczytany (" + bladRozliczenia + ").");
                    case Rozliczenie::Nieodlozony:
                        return odmow("nie może być odłożony (" + bladRozliczenia + ").");
                    }
                }
                // Whatever was there may have taken the place of a journal a killed writer left:
                // the records it spoke for are told to be checked.
                niepewne();
                if (tylkoOdczyt) {
                    uwaga("Dziennik zapisów tabeli \"" + nazwa + "\" został zastąpiony " +
                          coZamiastDziennika(naSciezce) + ". " + doSprawdzenia({}));
                    return nieUzyty("został zastąpiony " + coZamiastDziennika(naSciezce) + ".");
                }
                if (!odloz(naSciezce))
                    return odmow("nie może być odłożony (" + powodOtwarciaPlikuDanych(sciezka, errno) + ").");
                if (!odlozony.empty())
                    uwaga("Dziennik zapisów tabeli \"" + nazwa + "\" został zastąpiony " +
                          coZamiastDziennika(naSciezce) + ". To, co było w jego miejscu, zachowano pod nazwą \"" +
                          odlozony.string() + "\". " + doSprawdzenia({}));
                continue;
            }
            fd = otworzPlikDanych(sciezka, (tylkoOdczyt ? O_RDONLY : O_RDWR) | O_NOFOLLOW | O_NONBLOCK);
            if (fd < 0) {
                if (errno == ENOENT || errno == ELOOP) continue;
                if (!tylkoOdczyt && (errno == EACCES || errno == EPERM || errno == EROFS)) {
                    const std::string blad = opisBleduSystemu(errno);
                    // One no program uses (another user's, left by a program gone) is settled
                    // by reading it, set aside and made anew, owned by this user.
                    odlozony.clear();
                    const Rozliczenie r = rozliczNieuzywany(naSciezce, true);
                    if (r == Rozliczenie::Odlozony || r == Rozliczenie::Zmieniony) continue;
                    // Read only: a killed writer's torn record is told of, and the user's writes
                    // are refused rather than made without the journal the others use.
                    auto d = otworz(plikDbf, fdTabeli, urzadzenie, wezel, dlugoscNaglowka, dlugoscRekordu, wylaczny,
                                    poczatekBlokad, true, nullptr, uwagi, niezgodne);
                    odmow("nie może być otwarty do zapisu (" + blad + ").");
                    return d;
                }
                return odmow("nie może być otwarty (" + opisBleduSystemu(errno) + ").");
            }
        } else if (errno == ENOENT && !tylkoOdczyt) {
            // Bound to a new lineage, so no copy of a journal made before (bound to the table's
            // lineage then) ever replays beside this one's writes. The table takes it at the
            // first write through the journal (a table only read keeps every byte); until then
            // the table's lineage is kept as the one before it. After a journal was set aside
            // the table takes it at once.
            std::uint32_t rodowod = 0;
            if (!czytajRodowodTabeli(fdTabeli, rodowod)) return odmow("nie może być utworzony (nagłówek tabeli).");
            usunPorzuconeNowe(sciezka);
            const std::uint32_t nowy = nowyRodowod();
            const bool zapiszRodowod = nowyRodowodTabeli;
            // The table's lineage is kept as the one before, also when the table takes the new one
            // at once: until that is on the disk, a power cut may leave the table's old one.
            std::memcpy(glowa + kRodowod, &nowy, 4);
            std::memcpy(glowa + kRodowodPoprzedni, &rodowod, 4);
            std::memcpy(glowa + kDopisane, &przeniesioneDopisane, 4);
            // (The words of records within the count are never handed over: a journal just made
            // has no pending entry for them to prove.)
            // A journal of its own has keyed words; one carrying another's words keeps their sign and key.
            unsigned char klucz[16] = {};
            std::uint32_t sumy = 0;
            if (sumyPrzeniesione && przeniesioneDopisane != 0) {
                sumy = przeniesionyZnak;
                std::memcpy(klucz, przeniesionyKlucz, sizeof klucz);
            } else if (przeniesioneDopisane == 0) {
                sumy = nowyKluczSum(klucz) ? kZnakSumKlucz : kZnakSum;
            }
            std::memcpy(glowa + kSumy, &sumy, 4);
            if (znakSum(sumy)) std::memcpy(glowa + kDopisaneZSumami, przeniesioneNotatki, sizeof przeniesioneNotatki);
            fd = nowyDziennik(sciezka, tabela, rozmiar, glowa, znakSum(sumy) ? poczatekSum(dlugoscWpisu) : 0,
                              sumy == kZnakSumKlucz ? klucz : nullptr);
            std::memset(glowa + kRodowod, 0, 8);
            std::memset(glowa + kDopisane, 0, 4);
            std::memset(glowa + kSumy, 0, 4);
            std::memset(glowa + kDopisaneZSumami, 0, sizeof przeniesioneNotatki);
            if (fd == -2) continue;
            if (fd < 0) return odmow("nie może być utworzony (" + powodOtwarciaPlikuDanych(sciezka, errno) + ").");
            utworzony = true;
            // (Still held under its preparation byte: no program reads the check words before.)
            if (sumyPrzeniesione && !przeniesioneSumy.empty() &&
                !zapiszCalosc(fd, przeniesioneSumy.data(), przeniesioneSumy.size(), poczatekSum(dlugoscWpisu)))
                sumyPrzeniesione = false;
            if (zapiszRodowod && !zapiszRodowodTabeli(fdTabeli, nowy)) {
                ::close(fd);
                usunNazwePlikuDanych(sciezka);
                return odmow("nie może być związany z tabelą (" + opisBleduSystemu(errno) + ").");
            }
            // (Its header dropping the old one only once the table's new lineage is on the disk.)
            if (zapiszRodowod && ::fdatasync(fdTabeli) == 0) zapiszCalosc(fd, &nowy, 4, kRodowodPoprzedni);
        } else if (errno == ENOENT) {
            return nullptr;
        } else {
            return odmow("nie może być odczytany (" + opisBleduSystemu(errno) + ").");
        }
        std::unique_ptr<DziennikRekordow> d(new DziennikRekordow());
        d->fd_ = fd;
        d->sciezka_ = sciezka;
        d->chwilaNazwy_ = chwilaNazwy();
        struct stat otwarty {};
        if (::fstat(fd, &otwarty) != 0) return nullptr;
        if (otwarty.st_dev == tabela.st_dev && otwarty.st_ino == tabela.st_ino) {
            // The table itself, put there between the look and the open: closing this second
            // descriptor would drop the table's locks, so it stays open.
            d->fd_ = -1;
            return nullptr;
        }
        if (!dziennikJakTabela(otwarty, tabela)) continue;
        if (!utworzony) krokTestu("dziennik-zastany");
        struct flock przygotowanie {};
        przygotowanie.l_type = tylkoOdczyt ? F_RDLCK : F_WRLCK;
        przygotowanie.l_whence = SEEK_SET;
        przygotowanie.l_start = kBajtPrzygotowania;
        przygotowanie.l_len = 1;
        if (!zablokujWCzasie(fd, F_SETLK, przygotowanie, kCzekanieNaBlokade)) {
            if (errno != EAGAIN) return nieUzyty("nie może być zablokowany (" + opisBleduSystemu(errno) + ").");
            throw BladWykonania("Dziennik zapisów tabeli \"" + nazwa + "\" jest zablokowany przez inny program" +
                                procesBlokujacy(przygotowanie) + " dłużej niż " +
                                std::to_string(kCzekanieNaBlokade.count() / 1000) + " s.");
        }
        // The file at the path may have been removed by its last user meanwhile: then another.
        if (::lstat(sciezka.c_str(), &naSciezce) != 0 || naSciezce.st_ino != otwarty.st_ino ||
            naSciezce.st_dev != otwarty.st_dev)
            continue; // the descriptor closes with d, and its lock with it
        unsigned char jest[64] = {};
        const bool glowaCala = ::pread(fd, jest, sizeof jest, 0) == static_cast<ssize_t>(sizeof jest);
        const bool uzywany = trzymanyPrzezInny(fd, kBajtUzycia);
        // The table's count on the disk: rows past it are appends a journal entry may have left
        // torn without their being committed.
        unsigned char licznikTabeli[4];
        const std::uint32_t liczbaTabeli =
            ::pread(fdTabeli, licznikTabeli, 4, 4) == 4
                ? static_cast<std::uint32_t>(licznikTabeli[0] | licznikTabeli[1] << 8 | licznikTabeli[2] << 16) |
                      std::uint32_t{licznikTabeli[3]} << 24
                : UINT32_MAX;
        // Another program's journal may have grown (bytes added at its end): what is mapped is
        // the same. One cut short, or of another layout, is of no use.
        // One no program uses is judged whole with its pending part, where a killed writer's
        // writes wait.
        struct stat teraz {};
        bool pominiety = false;
        const bool dobra =
            glowaCala && static_cast<std::size_t>(otwarty.st_size) >= rozmiar && std::memcmp(jest, glowa, 20) == 0 &&
            (uzywany || (::fstat(fd, &teraz) == 0 &&
                         oczekujaceCale(fd, jest, static_cast<std::uint64_t>(teraz.st_size),
                                        {urzadzenie, wezel, dlugoscNaglowka, liczbaTabeli, fdTabeli, &pominiety})));
        if (dobra && pominiety) niepewne();
        if (!dobra) {
            // Read by its own layout's rules first (when no program uses it): an earlier
            // version's entries are settled, and what one cut short or of another record
            // length held is told; nothing is written by a user who may only read.
            const bool znak = glowaCala && std::memcmp(jest, kZnak, 7) == 0;
            const unsigned char wersja = jest[7];
            const RozliczenieDziennika w =
                znak && !uzywany
                    ? rozliczDziennik(fd, fdTabeli, urzadzenie, wezel, dlugoscNaglowka, dlugoscRekordu, !tylkoOdczyt)
                    : RozliczenieDziennika{};
            if (!uzywany && (!w.czytelny || !w.rozdarte.empty() || !w.uszkodzone.empty() || !w.niedokonczone.empty() ||
                             !w.pozaLiczba.empty()))
                niepewne();
            if (tylkoOdczyt) {
                for (std::uint32_t n : w.rozdarte)
                    uwaga("Rekord " + std::to_string(n) + " tabeli \"" + nazwa +
                          "\" został rozdarty przerwanym zapisem innego programu i jest pokazany tak, jak jest w "
                          "pliku. Naprawi go najbliższe otwarcie tabeli przez użytkownika, który może ją zapisywać.");
                niedokonczone(w, tylkoCzytany, "Rekord jest pokazany tak, jak jest w pliku.");
                if (!uzywany && znak && !w.czytelny)
                    uwaga("Dziennika zapisów tabeli \"" + nazwa + "\" nie można odczytać. " +
                          doSprawdzenia(w.zapisywane));
                return nieUzyty(uzywany ? "jest używany przez inny program, a ten program nie może go użyć."
                                        : "jest uszkodzony albo niepełny.");
            }
            if (uzywany) return odmow(wUzyciu);
            if (znak && (wersja == 2 || wersja == 3)) {
                // Left by the previous version: its entries are settled by that version's rules,
                // then it goes as its last user's close would have taken it; one that cannot be
                // read is kept aside, and the user told where.
                if (w.czytelny) {
                    for (std::uint32_t n : w.dokonczone)
                        uwaga("Rekord " + std::to_string(n) + " tabeli \"" + nazwa +
                              "\", przerwany w zapisie przez program poprzedniej wersji, został dokończony z jego "
                              "dziennika zapisów.");
                    for (std::uint32_t n : w.pozaLiczba)
                        niedokonczony(n, pozaLiczbaRekordow, "Sprawdź ten rekord.");
                    nowyRodowodTabeli = true;
                    // Entries older than the table's writes (or another table's) are not lost
                    // unread: the journal is kept aside and the user told.
                    if (w.pominiety) {
                        if (!odloz(otwarty))
                            return odmow("nie może być odłożony (" + powodOtwarciaPlikuDanych(sciezka, errno) + ").");
                        uwaga(pominietyDziennik(nazwa, odlozony));
                    } else if (usunNazwePlikuDanych(sciezka) != 0) {
                        return odmow("nie może być usunięty (" + powodOtwarciaPlikuDanych(sciezka, errno) + ").");
                    }
                } else {
                    if (!odloz(otwarty))
                        return odmow("nie może być odłożony (" + powodOtwarciaPlikuDanych(sciezka, errno) + ").");
                    uwaga("Dziennika zapisów tabeli \"" + nazwa +
                          "\" pozostawionego przez program poprzedniej wersji nie można odczytać. Zachowano go w "
                          "pliku \"" +
                          odlozony.string() + "\"." +
                          (w.zapisywane.empty() ? "" : " Zapisywano w nim " + rekordyDoSprawdzenia(w.zapisywane)));
                }
                continue;
            }
            // This version's journal of another record length (a table given a new structure)
            // with no entry taken goes as its last user's close would take it; anything else is
            // set aside, and what its entries named told.
            // (Only one read whole: its pending part too.)
            struct stat caly {};
            if (glowaCala && std::memcmp(jest, kZnak, 8) == 0 && !maWpisyDziennika(fd, jest) &&
                ::fstat(fd, &caly) == 0 && oczekujaceCale(fd, jest, static_cast<std::uint64_t>(caly.st_size))) {
                nowyRodowodTabeli = true;
                if (usunNazwePlikuDanych(sciezka) != 0)
                    return odmow("nie może być usunięty (" + powodOtwarciaPlikuDanych(sciezka, errno) + ").");
            } else {
                if (!odloz(otwarty))
                    return odmow("nie może być odłożony (" + powodOtwarciaPlikuDanych(sciezka, errno) + ").");
                // Its count of appended rows goes to the next journal: not lost with the entries
                // that could not be read; the open then takes in the rows written whole.
                if (glowaCala) przeniesDopisane(fd, jest, w.dopisane);
                const std::string zachowany = "Zachowano go w pliku \"" + odlozony.string() + "\"";
                niedokonczone(w, tylkoCzytany, zachowany + "; sprawdź ten rekord.");
                if (w.pominiety)
                    uwaga(pominietyDziennik(nazwa, odlozony));
                else if (!w.czytelny)
                    uwaga("Dziennika zapisów tabeli \"" + nazwa + "\" nie można odczytać. " + zachowany + ". " +
                          doSprawdzenia(w.zapisywane));
            }
            continue;
        }
        // Bound to this table: its lineage is the table's (or the one before it while another
        // program changes it). One that is not is a stale copy or another table's: its entries
        // never replay, and one no program uses is set aside (removed when it holds none).
        std::uint32_t rodowodTabeli = 0, rodowod = 0, poprzedni = 0;
        std::memcpy(&rodowod, jest + kRodowod, 4);
        std::memcpy(&poprzedni, jest + kRodowodPoprzedni, 4);
        const bool zwiazany = czytajRodowodTabeli(fdTabeli, rodowodTabeli) && rodowodTabeli != 0 &&
                              (rodowodTabeli == rodowod || rodowodTabeli == poprzedni);
        if (!zwiazany && !uzywany && !tylkoOdczyt && !utworzony) {
            // One with no entry taken holds nothing to keep (nor to replay from a copy of it):
            // it goes, so none piles up beside a table opened again and again.
            if (!maWpisyDziennika(fd, jest)) {
                if (usunNazwePlikuDanych(sciezka) != 0)
                    return odmow("nie może być usunięty (" + powodOtwarciaPlikuDanych(sciezka, errno) + ").");
                continue;
            }
            if (!odloz(otwarty))
                return odmow("nie może być odłożony (" + powodOtwarciaPlikuDanych(sciezka, errno) + ").");
            uwaga("Dziennik zapisów tabeli \"" + nazwa +
                  "\" nie należał do niej (kopia dawnego dziennika albo dziennik innej kopii tabeli); "
                  "jego zapisy nie zostały odtworzone. Zachowano go w pliku \"" +
                  odlozony.string() + "\".");
            continue;
        }
        // One made without its space taken (by an earlier build, or on a system that gave none)
        // gets it now, under the preparation byte: a full disk refuses this writer here rather
        // than meeting a write into the mapping. (Taking space changes no byte of the file.)
        if (!tylkoOdczyt && static_cast<std::uint64_t>(otwarty.st_blocks) * 512 < kZarezerwowanyPoczatek &&
            ::fallocate(fd, 0, 0, static_cast<off_t>(kZarezerwowanyPoczatek)) != 0 &&
            (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
            return odmow("nie może być otwarty do zapisu (" + opisBleduSystemu(errno) + ").");
        if (!blokada(fd, F_RDLCK, kBajtUzycia, false))
            return nieUzyty("nie może być zablokowany (" + opisBleduSystemu(errno) + ").");
        void* m = ::mmap(nullptr, rozmiar, tylkoOdczyt ? PROT_READ : PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (m == MAP_FAILED) return odmow("nie może być odwzorowany w pamięci.");
        d->mapa_ = static_cast<unsigned char*>(m);
        d->dlugoscMapy_ = rozmiar;
        // Another program may cut the file short while it is mapped: a fault then maps zeros
        // in its place and marks the journal cut, never kills the program.
        d->strzezony_ = chronMapePliku(m, rozmiar, &d->uciety_);
        d->tabela_ = nazwa;
        d->dlugoscNaglowka_ = dlugoscNaglowka;
        d->dlugoscRekordu_ = dlugoscRekordu;
        d->dlugoscWpisu_ = dlugoscWpisu;
        d->urzadzenie_ = urzadzenie;
        d->wezel_ = wezel;
        d->fdTabeli_ = fdTabeli;
        d->wylaczny_ = wylaczny;
        d->tylkoOdczyt_ = tylkoOdczyt;
        d->poczatekBlokad_ = poczatekBlokad;
        d->pierwszy_ = !uzywany && !utworzony;
        std::uint32_t sumy = 0;
        std::memcpy(&sumy, jest + kSumy, 4);
        d->sumy_ = znakSum(sumy);
        d->klucz_ = kluczSumZNaglowka(sumy, d->mapa_ + kKluczSum);
        d->poczatekSum_ = poczatekSum(dlugoscWpisu);
        // Rows past the count are judged by their check words when the journal was left by
        // programs gone (or its words handed over with its count): a journal just made holds none.
        d->sprawdzWiersze_ = d->sumy_ && !uzywany && (!utworzony || (sumyPrzeniesione && przeniesioneDopisane != 0));
        d->bezDowodu_ = !d->sumy_ && !uzywany && !tylkoOdczyt && (!utworzony || przeniesioneDopisane != 0);
        d->bezSumWUzyciu_ = !d->sumy_ && uzywany && !tylkoOdczyt;
        d->proces_ = tenProces();
        // What the open may have written to the table (a lineage) is synced before the journal.
        d->zapisTabeli_.store(true);
        blokada(fd, F_UNLCK, kBajtPrzygotowania, false);
        return d;
    }
    return odmow("nie może być otwarty: inne programy wciąż go zmieniają.");
}

DziennikRekordow::~DziennikRekordow()
{
    if (fd_ < 0) return;
    bool wolny = mapa_ != nullptr;
    bool zapisano = false;
    if (mapa_) {
        zapisano = !uciety_.load() && rodowod(kZapisano).load() != 0;
        for (std::size_t i = 0; i < kWpisow + (oczekujace_.load() ? liczbaOczekujacych_ : 0) && wolny; ++i)
            wolny = slowo(i).load() == 0;
        // A count of appended rows still waiting (the close could not write it into the header)
        // stays for the next open, which takes the rows in.
        wolny = wolny && liczbaDopisanych() == 0;
        if (unsigned char* o = oczekujace_.load()) {
            if (oczekujaceStrzezone_) zwolnijMapePliku(o);
            ::munmap(o, dlugoscOczekujacych_);
        }
        if (strzezony_) zwolnijMapePliku(mapa_);
        ::munmap(mapa_, dlugoscMapy_);
    }
    // The last user removes the file: a data folder keeps no journal while the program is closed.
    // The table gets a new lineage first, so no copy of this journal put back later is taken
    // for the table's. Its words, given back since its last sync, reach the disk before that
    // lineage: a power cut that brings the removed name back then leaves a journal with no entry
    // taken, which the next open removes without a word (not one it sets aside as another's).
    if (wolny && !tylkoOdczyt_ && blokada(fd_, F_WRLCK, kBajtPrzygotowania, true) &&
        blokada(fd_, F_WRLCK, kBajtUzycia, false)) {
        struct stat naSciezce {
        }, otwarty{};
        if (::lstat(sciezka_.c_str(), &naSciezce) == 0 && ::fstat(fd_, &otwarty) == 0 &&
            naSciezce.st_ino == otwarty.st_ino && naSciezce.st_dev == otwarty.st_dev &&
            (!zapisano ||
             (::fdatasync(fd_) == 0 && zapiszRodowodTabeli(fdTabeli_, nowyRodowod()) && ::fdatasync(fdTabeli_) == 0)))
            usunNazwePlikuDanych(sciezka_);
    }
    ::close(fd_);
}

void DziennikRekordow::zglosUciecie()
{
    if (!uciety_.load(std::memory_order_relaxed)) return;
    // A fault in a file still as long as the mapping is the disk's: a page it could not give.
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && static_cast<std::uint64_t>(st.st_size) >= dlugoscMapy_) {
        struct statvfs v {};
        const bool pelny = ::fstatvfs(fd_, &v) != 0 || static_cast<std::uint64_t>(v.f_bavail) * v.f_frsize < 65536;
        throw BladWykonania("Dziennik zapisów tabeli \"" + tabela_ + "\" nie może być zapisany (" +
                            opisBleduSystemu(pelny ? ENOSPC : EIO) +
                            "). Zapis tej tabeli nie jest możliwy do jej ponownego otwarcia.");
    }
    throw BladWykonania("Dziennik zapisów tabeli \"" + tabela_ +
                        "\" został obcięty przez inny program. Zapis tej tabeli nie jest możliwy do jej ponownego "
                        "otwarcia, gdy żaden program nie będzie jej miał otwartej.");
}

std::atomic_ref<std::uint32_t> DziennikRekordow::rodowod(std::size_t gdzie) const
{
    return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(mapa_ + gdzie));
}

bool DziennikRekordow::rodowodZgodny() const
{
    // The table's lineage is read on both sides of the journal's, so a change another program
    // makes meanwhile (the journal's, the table's, then the one before dropped) is never seen
    // half-way.
    bool zgodny = false;
    for (int proba = 0; proba < 100; ++proba) {
        std::uint32_t t = 0, potem = 0;
        if (!czytajRodowodTabeli(fdTabeli_, t) || t == 0) return false;
        zgodny = t == rodowod(kRodowod).load() || t == rodowod(kRodowodPoprzedni).load();
        if (!czytajRodowodTabeli(fdTabeli_, potem)) return false;
        if (potem == t) break;
    }
    return zgodny;
}

bool DziennikRekordow::zapisTabeli(int fd, std::uint32_t r)
{
    zapisTabeli_.store(true);
    return zapiszRodowodTabeli(fd, r);
}

bool DziennikRekordow::rodowodTabeliNaDysku(std::uint32_t r)
{
    if (!zapisTabeli(fdTabeli_, r)) return false;
    // This sync brings to the disk whatever the journal wrote to the table before it (the open's
    // lineage too): the table is not synced for it again before the journal's next sync. (Every
    // other write of the journal's to the table is synced by its writer after it.)
    zapisTabeli_.store(false);
    if (::fdatasync(fdTabeli_) == 0) return true;
    zapisTabeli_.store(true);
    return false;
}

void DziennikRekordow::odnowRodowod()
{
    if (tylkoOdczyt_ || uciety_.load()) return;
    // One change at a time, under the preparation byte (without it, none: the lineage stays as
    // it was); the journal's first, the one before it kept, so the table's old and new lineage
    // both agree with it meanwhile. Once the table has the new one on the disk, the old one is
    // dropped: a copy of the table taken before is another's. Each step on the disk before the
    // next: the journal's new lineage before the table's (a journal left behind holds only the
    // old one on the disk), the table's before the old one goes from the journal's header; else
    // a power cut could leave the two headers agreeing on none, and the journal would be no
    // one's at the next open, with the rows it counts.
    if (!blokada(fd_, F_WRLCK, kBajtPrzygotowania, true)) return;
    const std::uint32_t nowy = nowyRodowod();
    rodowod(kRodowodPoprzedni).store(rodowod(kRodowod).load());
    rodowod(kRodowod).store(nowy);
    if (::fdatasync(fd_) == 0 && rodowodTabeliNaDysku(nowy)) rodowod(kRodowodPoprzedni).store(nowy);
    blokada(fd_, F_UNLCK, kBajtPrzygotowania, false);
}

void DziennikRekordow::zwiaz()
{
    // The journal is marked written first (its last user then gives the table a new lineage);
    // a table never bound (lineage 0), or still of the lineage it had when the journal was made
    // (kept as the one before the journal's), gets the journal's now, before its first entry.
    // Under the preparation byte, as every change of the lineage; without it the table keeps
    // its lineage, which the journal still agrees with.
    if (rodowod(kZapisano).load() == 0) rodowod(kZapisano).store(1);
    const auto doZmiany = [&] {
        std::uint32_t t = 1;
        const std::uint32_t wlasny = rodowod(kRodowod).load();
        return czytajRodowodTabeli(fdTabeli_, t) && t != wlasny && (t == 0 || t == rodowod(kRodowodPoprzedni).load());
    };
    if (!tylkoOdczyt_ && !uciety_.load() && doZmiany() && blokada(fd_, F_WRLCK, kBajtPrzygotowania, true)) {
        if (doZmiany() && rodowodTabeliNaDysku(rodowod(kRodowod).load()))
            rodowod(kRodowodPoprzedni).store(rodowod(kRodowod).load());
        blokada(fd_, F_UNLCK, kBajtPrzygotowania, false);
    }
    zwiazany_.store(true, std::memory_order_relaxed);
}

std::atomic_ref<std::uint64_t> DziennikRekordow::slowo(std::size_t i) const
{
    unsigned char* b = i < kWpisow ? mapa_ + kSlowa + 8 * i
                                   : oczekujace_.load(std::memory_order_relaxed) + kOczSlowa + 8 * (i - kWpisow);
    return std::atomic_ref<std::uint64_t>(*reinterpret_cast<std::uint64_t*>(b));
}

std::atomic_ref<std::uint32_t> DziennikRekordow::licznikOczekujacych(std::uint64_t obszar) const
{
    return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(
        oczekujace_.load(std::memory_order_relaxed) + kOczLiczniki + 4 * (obszar % kLiczniki)));
}

std::atomic_ref<std::uint32_t> DziennikRekordow::licznik(std::uint64_t obszar) const
{
    return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(mapa_ + 4096 + 4 * (obszar % kLiczniki)));
}

unsigned char* DziennikRekordow::wpis(std::size_t i) const
{
    if (i < kWpisow) return mapa_ + 4096 + kLiczniki * 4 + i * dlugoscWpisu_;
    return oczekujace_.load(std::memory_order_relaxed) + poczatekWpisowOczekujacych(liczbaOczekujacych_) +
           (i - kWpisow) * dlugoscWpisu_;
}

bool DziennikRekordow::zyje(std::size_t i, std::uint64_t s) const
{
    const pid_t pid = procesZ(s);
    // This process's own: one of its threads holds it (a process that died with this id did not).
    if (pid == static_cast<pid_t>(tenProces() & kMaskaProcesu)) return moje_[i].load() > 0;
    // One that only makes a killed writer's entry good holds no lock: its process decides.
    if (s & kDokonczajacy) return ::kill(pid, 0) == 0 || errno == EPERM;
    // No other process has an exclusively opened table.
    if (wylaczny_) return false;
    // A live writer holds the record's lock (or the whole file's) while its entry is taken.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(poczatekBlokad_ + numerZ(s));
    fl.l_len = 1;
    if (::fcntl(fdTabeli_, F_GETLK, &fl) != 0) return true;
    return fl.l_type != F_UNLCK && static_cast<pid_t>(fl.l_pid & kMaskaProcesu) == pid;
}

void DziennikRekordow::przesunLiczniki(std::uint64_t od, std::uint64_t koniec)
{
    for (std::uint64_t o = od >> kPrzesuniecieObszaru; o <= (koniec - 1) >> kPrzesuniecieObszaru; ++o)
        licznik(o).fetch_add(1);
}

std::uint32_t DziennikRekordow::liczbaDopisanych() const
{
    if (!mapa_ || uciety_.load(std::memory_order_relaxed)) return 0;
    return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(mapa_ + kDopisane))
        .load(std::memory_order_acquire);
}

bool DziennikRekordow::ustawLiczbeDopisanych(std::uint32_t liczba)
{
    if (!mapa_ || tylkoOdczyt_ || uciety_.load()) return false;
    // Bound to the table first, as before a write: a journal its table does not agree with is
    // no one's at the next open, and the count in it with it.
    if (liczba != 0 && !zwiazany_.load(std::memory_order_relaxed)) zwiaz();
    const auto pole = [&](std::size_t gdzie) {
        return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(mapa_ + gdzie));
    };
    // (Under the append lock: no other append moves these meanwhile.) The rows counted since this
    // build's last append are another's that kept no words: noted before the count moves on.
    const bool zapisuje = sumy_ && liczba != 0 && !gJakWczesniejsza.load(std::memory_order_relaxed);
    if (zapisuje) {
        const std::uint32_t wNaglowku = liczbaWNaglowkuTabeli(fdTabeli_);
        const std::uint32_t byla = pole(kDopisane).load(), moja = wlasnaLiczba(wNaglowku);
        const std::uint32_t od = std::max(wNaglowku, moja) + 1;
        if (byla >= od) {
            std::uint32_t a = od, b = byla;
            const std::uint32_t bylOd = pole(kBezSumOd).load(), bylDo = pole(kBezSumDo).load();
            if (bylOd != 0 && bylDo > wNaglowku) a = std::min(a, bylOd), b = std::max(b, bylDo);
            pole(kBezSumOd).store(a);
            pole(kBezSumDo).store(b);
        }
    }
    pole(kDopisane).store(liczba, std::memory_order_release);
    if (zapisuje) pole(kDopisaneZSumami).store(liczba);
    return !uciety_.load();
}

std::uint32_t DziennikRekordow::wlasnaLiczba(std::uint32_t wNaglowku) const
{
    // A count cut below this build's last append (a row undone or cut by any program) leaves
    // none of the rows past the header's count known as its own.
    const auto pole = [&](std::size_t gdzie) {
        return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(mapa_ + gdzie)).load();
    };
    const std::uint32_t moja = pole(kDopisaneZSumami);
    return moja <= std::max(wNaglowku, pole(kDopisane)) ? moja : 0;
}

bool DziennikRekordow::dopisanyBezSum(std::uint32_t numer, std::uint32_t wNaglowku) const
{
    if (!mapa_ || uciety_.load() || !sumy_) return true;
    const auto pole = [&](std::size_t gdzie) {
        return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(mapa_ + gdzie)).load();
    };
    // A journal of unkeyed words is the previous build's (this one draws a key for its own): every
    // program appending through it, of that build or of this one, keeps the word of each row it
    // commits, and that build notes nothing. Its rows are judged by their words alone, as that
    // build's own open judged them: a row no word names was never committed. (The notes of rows
    // counted past this build's last append name that build's rows, which carry words. A key
    // beside that sign is this build's, its sign damaged: its notes are read as in its own.)
    if (pole(kSumy) == kZnakSum && !klucz().jest) return false;
    const std::uint32_t od = pole(kBezSumOd), doWiersza = pole(kBezSumDo);
    if (od != 0 && od <= numer && numer <= doWiersza) return true;
    // In a journal of this build's keyed words a program of the previous build keeps no words and
    // notes nothing: once this build appended through it and the journal's count was taken off (a
    // header's new count written, which a power cut may have lost), a row past this build's last
    // append is not proven its own.
    if (pole(kDopisane) == 0 && pole(kDopisaneZSumami) != 0) return numer > wlasnaLiczba(wNaglowku);
    return numer > wlasnaLiczba(wNaglowku) && numer <= pole(kDopisane);
}

bool DziennikRekordow::policzonyBezSum(std::uint32_t numer) const
{
    if (!mapa_ || uciety_.load() || !sumy_) return false;
    const auto pole = [&](std::size_t gdzie) {
        return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(mapa_ + gdzie)).load();
    };
    const std::uint32_t od = pole(kBezSumOd);
    return od != 0 && od <= numer && numer <= pole(kBezSumDo);
}

void DziennikRekordow::zapomnijWiersze(std::uint32_t liczba)
{
    if (!mapa_ || tylkoOdczyt_ || uciety_.load() || !sumy_) return;
    const auto pole = [&](std::size_t gdzie) {
        return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(mapa_ + gdzie));
    };
    if (pole(kBezSumDo).load() > liczba) {
        if (pole(kBezSumOd).load() > liczba) {
            pole(kBezSumOd).store(0);
            pole(kBezSumDo).store(0);
        } else {
            pole(kBezSumDo).store(liczba);
        }
    }
    if (pole(kDopisaneZSumami).load() > liczba) pole(kDopisaneZSumami).store(liczba);
}

void DziennikRekordow::zdejmijLiczbeDopisanych(std::uint32_t byla)
{
    if (!mapa_ || tylkoOdczyt_ || uciety_.load()) return;
    std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(mapa_ + kDopisane))
        .compare_exchange_strong(byla, 0, std::memory_order_acq_rel);
}

std::atomic_ref<std::uint64_t> DziennikRekordow::zajete() const
{
    return std::atomic_ref<std::uint64_t>(*reinterpret_cast<std::uint64_t*>(mapa_ + kZajete));
}

void DziennikRekordow::zwolnijWpis(std::size_t i)
{
    std::atomic_ref<std::uint32_t>(reinterpret_cast<GlowaWpisu*>(wpis(i))->wypelniony).store(0);
    zajete().fetch_and(~(std::uint64_t{1} << i));
    slowo(i).store(0);
    moje_[i].fetch_sub(1);
}

bool DziennikRekordow::zajmij(std::size_t i, std::uint64_t bylo, std::uint64_t nowe)
{
    // Counted as this process's before the word names it, so no thread of it takes the entry for
    // that of a process gone.
    moje_[i].fetch_add(1);
    if (slowo(i).compare_exchange_strong(bylo, nowe)) return true;
    moje_[i].fetch_sub(1);
    return false;
}

bool DziennikRekordow::dokoncz(std::size_t i, std::uint64_t s)
{
    const std::uint32_t numer = numerZ(s);
    if (!zajmij(i, s, slowoWlasciciela(numer, true))) return false;
    zajete().fetch_or(std::uint64_t{1} << i);
    const unsigned char* nowe = wpis(i) + kGlowaWpisu;
    const unsigned char* stare = nowe + (dlugoscRekordu_ + 63) / 64 * 64;
    // Written again only over a record torn between this write's old and new bytes: a writer
    // stopped before it filled the entry had not touched the record, and a record someone wrote
    // since (or a file copied over the table) is theirs.
    // Only while the journal is the table's own (its lineage the table's): a journal put back,
    // another copy of the table copied over it, an entry settled before never replay.
    const bool wypelniony = dobryWpis(i, numer);
    const bool zgodny = wypelniony && rodowodZgodny();
    if (zgodny && rekordRozdarty(numer, nowe, stare)) {
        const std::uint64_t gdzie = reinterpret_cast<const GlowaWpisu*>(wpis(i))->przesuniecie;
        zapisTabeli_.store(true);
        // On the disk before the entry goes: a power cut then leaves the entry or the record whole.
        if (zapiszCalosc(fdTabeli_, nowe, dlugoscRekordu_, gdzie)) ::fdatasync(fdTabeli_);
        przesunLiczniki(gdzie, gdzie + dlugoscRekordu_);
    }
    zwolnijWpis(i);
    // Settled (replayed or dropped): a copy of the journal taken before holds the entry still,
    // and the new lineage makes it another's. A journal that is not the table's is never bound
    // to it here: its other entries would then replay.
    if (zgodny) odnowRodowod();
    return true;
}

bool DziennikRekordow::dobryWpis(std::size_t i, std::uint32_t numer) const
{
    // Filled whole, for this very table file and this record's place, its check word right.
    const auto* g = reinterpret_cast<const GlowaWpisu*>(wpis(i));
    const unsigned char* nowe = wpis(i) + kGlowaWpisu;
    const std::uint32_t w = std::atomic_ref<std::uint32_t>(const_cast<std::uint32_t&>(g->wypelniony)).load();
    return (i < kWpisow ? w == kWypelniony : w == kOczekujacy) && g->numer == numer && numer >= 1 &&
           g->urzadzenie == urzadzenie_ && g->wezel == wezel_ && g->dlugosc == dlugoscRekordu_ &&
           g->przesuniecie == dlugoscNaglowka_ + static_cast<std::uint64_t>(numer - 1) * dlugoscRekordu_ &&
           g->kontrola == kontrola(*g, nowe, nowe + (dlugoscRekordu_ + 63) / 64 * 64, dlugoscRekordu_);
}

bool DziennikRekordow::rekordRozdarty(std::uint32_t numer, const unsigned char* nowe, const unsigned char* stare) const
{
    // The header as it is now: the same layout, and the record within its count and the file
    // (a write in place then never changes the file's length or header).
    unsigned char n[12];
    struct stat st {};
    const std::uint64_t gdzie = dlugoscNaglowka_ + static_cast<std::uint64_t>(numer - 1) * dlugoscRekordu_;
    if (::pread(fdTabeli_, n, sizeof n, 0) != static_cast<ssize_t>(sizeof n) || ::fstat(fdTabeli_, &st) != 0)
        return false;
    // (Rows appended past the header's count whose count waits for a sync are records too.)
    const std::uint32_t liczba = std::max(
        static_cast<std::uint32_t>(n[4] | n[5] << 8 | n[6] << 16) | std::uint32_t{n[7]} << 24, liczbaDopisanych());
    if ((n[8] | n[9] << 8) != static_cast<int>(dlugoscNaglowka_) ||
        (n[10] | n[11] << 8) != static_cast<int>(dlugoscRekordu_) || numer > liczba ||
        gdzie + dlugoscRekordu_ > static_cast<std::uint64_t>(st.st_size))
        return false;
    std::vector<unsigned char> naDysku(dlugoscRekordu_);
    std::size_t razem = 0;
    while (razem < naDysku.size()) {
        const ssize_t r =
            ::pread(fdTabeli_, naDysku.data() + razem, naDysku.size() - razem, static_cast<off_t>(gdzie + razem));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        razem += static_cast<std::size_t>(r);
    }
    return rozdartyMiedzy(naDysku.data(), stare, nowe, dlugoscRekordu_);
}

std::vector<std::uint32_t> DziennikRekordow::dokonczPorzucone()
{
    std::vector<std::uint32_t> rozdarte;
    if (uciety_.load()) return rozdarte;
    for (std::size_t i = 0; i < kWpisow; ++i) {
        const std::uint64_t s = slowo(i).load();
        if (s == 0 || zyje(i, s)) continue;
        if (!tylkoOdczyt_) {
            dokoncz(i, s);
        } else if (const std::uint32_t numer = numerZ(s); dobryWpis(i, numer) && rodowodZgodny()) {
            const unsigned char* nowe = wpis(i) + kGlowaWpisu;
            if (rekordRozdarty(numer, nowe, nowe + (dlugoscRekordu_ + 63) / 64 * 64)) rozdarte.push_back(numer);
        }
    }
    // Pending writes of programs gone: made good by a user who may write (one who may only read
    // sees them laid over the records, whole, as every reader does).
    if (!tylkoOdczyt_ && mapujOczekujace()) {
        std::set<std::uint32_t> numery;
        for (std::size_t i = kWpisow; i < kWpisow + liczbaOczekujacych_; ++i)
            if (const std::uint64_t s = slowo(i).load(); s != 0 && !zyje(i, s)) numery.insert(numerZ(s));
        // After a power cut an entry of a row appended past the header's count may be damaged
        // (never synced). A program appends its rows in order and syncs its entries together: its
        // entries of that row and of rows after it were never committed, even one that reached the
        // disk whole by chance, and are not written (the rows stay placeholders; rows of other
        // programs keep theirs).
        std::map<int, std::uint32_t> niepewneOd;
        if (pierwszy_) {
            unsigned char c[4];
            const std::uint32_t liczba =
                ::pread(fdTabeli_, c, 4, 4) == 4
                    ? static_cast<std::uint32_t>(c[0] | c[1] << 8 | c[2] << 16) | std::uint32_t{c[3]} << 24
                    : UINT32_MAX;
            for (std::size_t i = kWpisow; i < kWpisow + liczbaOczekujacych_; ++i) {
                const std::uint64_t s = slowo(i).load();
                if (s == 0 || numerZ(s) <= liczba || zyje(i, s) || dobryWpis(i, numerZ(s))) continue;
                const auto [it, nowy] = niepewneOd.emplace(procesZ(s), numerZ(s));
                if (!nowy) it->second = std::min(it->second, numerZ(s));
            }
        }
        std::lock_guard l(blokadaOczekujacych_);
        niepewneOd_ = std::move(niepewneOd);
        for (std::uint32_t n : numery)
            dokonczOczekujace(n);
        // No other program uses it (a power cut, or programs killed): no entry is pending, and the
        // counts of the regions are set anew (those on the disk may be of other moments). Looked
        // at again under the preparation byte, which every program opening the table takes: one
        // that opened since this open began may be writing already.
        if (pierwszy_ && blokada(fd_, F_WRLCK, kBajtPrzygotowania, true)) {
            bool puste = !trzymanyPrzezInny(fd_, kBajtUzycia);
            for (std::size_t i = kWpisow; i < kWpisow + liczbaOczekujacych_ && puste; ++i)
                puste = slowo(i).load() == 0;
            if (puste) {
                for (std::uint64_t o = 0; o < kLiczniki; ++o)
                    licznikOczekujacych(o).store(0);
                zajeteOczekujace().store(0);
            }
            blokada(fd_, F_UNLCK, kBajtPrzygotowania, false);
        }
    }
    // The first program to use a journal left by programs gone (killed) gives the table a new
    // lineage: a copy of it taken before can never replay.
    if (std::exchange(pierwszy_, false) && rodowod(kZapisano).load() != 0) odnowRodowod();
    return rozdarte;
}

std::vector<std::uint32_t> DziennikRekordow::oczekujacePorzucone()
{
    std::set<std::uint32_t> numery;
    if (!uciety_.load() && mapujOczekujace())
        for (std::size_t i = kWpisow; i < kWpisow + liczbaOczekujacych_; ++i)
            if (const std::uint64_t s = slowo(i).load(); s != 0 && !zyje(i, s)) numery.insert(numerZ(s));
    return {numery.begin(), numery.end()};
}

std::uint64_t DziennikRekordow::stanRekordu(std::uint64_t przesuniecie) const
{
    std::uint64_t suma = 0;
    for (std::uint64_t o = przesuniecie >> kPrzesuniecieObszaru;
         o <= (przesuniecie + dlugoscRekordu_ - 1) >> kPrzesuniecieObszaru; ++o)
        suma += licznik(o).load();
    return suma;
}

bool DziennikRekordow::zapisz(std::uint32_t numer, const char* bajty, std::uint64_t przesuniecie, const char* obecne,
                              std::uint64_t stanObecnych)
{
    if (uciety_.load(std::memory_order_relaxed)) zglosUciecie(); // never a write without the journal
    if (!zwiazany_.load(std::memory_order_relaxed)) zwiaz();
    // An entry of this record in the first part: a killed writer's (of an earlier version, which
    // wrote in place at once: made good, so no torn record outlives a power cut), or one making
    // such an entry good right now (waited for, so its older bytes never land after these).
    for (unsigned proba = 0;;) {
        bool czekaj = false;
        for (std::size_t i = 0; i < kWpisow; ++i) {
            const std::uint64_t s = slowo(i).load();
            if (s == 0 || numerZ(s) != numer) continue;
            if (zyje(i, s) || !dokoncz(i, s)) czekaj = true;
        }
        if (!czekaj) break;
        czekajChwile(proba++);
    }
    if (!mapujOczekujace()) utworzOczekujace();
    std::lock_guard l(blokadaOczekujacych_);
    // A pending write of this record left by a program gone: made good first, so its bytes never
    // land after these (looked for only when entries not this process's are taken).
    if (zajeteOczekujace().load() > mojeOczekujace_.size()) dokonczOczekujace(numer);
    // The caller's copy of the record is of before such a write went in place (made good above,
    // or by another program meanwhile: each moves the regions' counters once it is in place, and
    // one under way keeps its entry, which the steps above wait for): the file's bytes then.
    if (obecne && stanRekordu(przesuniecie) != stanObecnych) obecne = nullptr;
    // A free entry of the pending part, looked for from after the last one this process took.
    // Only among the entries whose room is taken on the disk (more taken when all are in use).
    std::size_t n = zarezerwowaneOczekujace();
    const std::size_t start = kWpisow + podpowiedz_ % n;
    const std::uint64_t moje = slowoWlasciciela(numer, false);
    // Taken first under a word that names no record (its process alone says whether it lives):
    // the head still holds the entry's last write, which no reader nor open after a kill may take
    // for this one. The record is named once the head says it is being filled.
    const std::uint64_t zajmowane = slowoWlasciciela(0, true);
    zajeteOczekujace().fetch_add(1); // counted before it is taken: the count is never too low
    std::size_t i = start;
    while (!(slowo(i).load(std::memory_order_relaxed) == 0 && zajmij(i, 0, zajmowane))) {
        i = i + 1 == kWpisow + n ? kWpisow : i + 1;
        if (i == start) {
            // Every entry with room in use: more room, else the caller syncs its own (or waits).
            std::size_t wiecej = n;
            try {
                wiecej = zarezerwujOczekujace(n);
            } catch (...) {
                zajeteOczekujace().fetch_sub(1);
                throw;
            }
            if (wiecej > n) {
                i = kWpisow + n;
                n = wiecej;
                continue;
            }
            zajeteOczekujace().fetch_sub(1);
            return false;
        }
    }
    podpowiedz_ = i + 1 - kWpisow;
    auto* g = reinterpret_cast<GlowaWpisu*>(wpis(i));
    std::atomic_ref<std::uint32_t>(g->wypelniony).store(kWypelnianie);
    slowo(i).store(moje);
    unsigned char* cel = wpis(i) + kGlowaWpisu;
    unsigned char* stare = cel + (dlugoscRekordu_ + 63) / 64 * 64;
    std::memcpy(cel, bajty, dlugoscRekordu_);
    // The record's bytes on the disk: those of this process's pending write of it (the file
    // still holds them), else the file's as they are (the caller holds the record's lock).
    const auto wczesniejszy = mojeOczekujace_.find(numer);
    std::size_t razem = 0;
    if (wczesniejszy != mojeOczekujace_.end()) {
        std::memcpy(stare, wczesniejszy->second.stare.data(), dlugoscRekordu_);
        razem = dlugoscRekordu_;
    } else if (obecne) {
        std::memcpy(stare, obecne, dlugoscRekordu_);
        razem = dlugoscRekordu_;
    }
    while (razem < dlugoscRekordu_) {
        const ssize_t r =
            ::pread(fdTabeli_, stare + razem, dlugoscRekordu_ - razem, static_cast<off_t>(przesuniecie + razem));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        razem += static_cast<std::size_t>(r);
    }
    if (razem < dlugoscRekordu_) {
        const int blad = razem == 0 && errno != 0 ? errno : EIO;
        slowo(i).store(0);
        zajeteOczekujace().fetch_sub(1);
        moje_[i].fetch_sub(1);
        throw BladWykonania("Błąd odczytu pliku bazy danych \"" + tabela_ + "\": " + opisBleduSystemu(blad) + ".");
    }
    g->numer = numer;
    g->urzadzenie = urzadzenie_;
    g->wezel = wezel_;
    g->przesuniecie = przesuniecie;
    g->dlugosc = dlugoscRekordu_;
    g->kolejnosc = std::atomic_ref<std::uint64_t>(
                       *reinterpret_cast<std::uint64_t*>(oczekujace_.load(std::memory_order_relaxed) + kOczKolejnosc))
                       .fetch_add(1) +
                   1;
    g->sumaStarych = sumaWiersza(klucz(), numer, stare, dlugoscRekordu_);
    g->kontrola = kontrola(*g, cel, stare, dlugoscRekordu_);
    // Counted in its regions, then marked pending (seen by readers from here), then the regions'
    // counters moved, so a read that overlapped reads again. A region's count of pending entries
    // is never below the entries marked there: a writer killed between the two steps leaves it
    // too high (a reader looks at the words for nothing), never too low, which would hide this
    // write, and every later one there, from the reads of the region (its own program's next
    // lock of the record would read the file's older bytes and write over this write).
    for (std::uint64_t o = przesuniecie >> kPrzesuniecieObszaru;
         o <= (przesuniecie + dlugoscRekordu_ - 1) >> kPrzesuniecieObszaru; ++o)
        licznikOczekujacych(o).fetch_add(1);
    krokTestu("zapis");
    std::atomic_ref<std::uint32_t>(g->wypelniony).store(kOczekujacy);
    przesunLiczniki(przesuniecie, przesuniecie + dlugoscRekordu_);
    if (wczesniejszy != mojeOczekujace_.end()) {
        zwolnijOczekujacy(wczesniejszy->second.wpis);
        wczesniejszy->second.wpis = i;
        wczesniejszy->second.nowe.assign(bajty, bajty + dlugoscRekordu_);
    } else {
        if (mojeOczekujace_.empty())
            oczekujaceOd_.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        const char* s = reinterpret_cast<const char*>(stare);
        mojeOczekujace_[numer] = {i, przesuniecie, {bajty, bajty + dlugoscRekordu_}, {s, s + dlugoscRekordu_}};
        liczbaMoich_.store(mojeOczekujace_.size(), std::memory_order_relaxed);
    }
    return true;
}

void DziennikRekordow::zwolnijOczekujacy(std::size_t i)
{
    auto* g = reinterpret_cast<GlowaWpisu*>(wpis(i));
    // One taken and never filled (its word names no record) was never counted, whatever its head.
    const bool liczony =
        std::atomic_ref<std::uint32_t>(g->wypelniony).load() == kOczekujacy && numerZ(slowo(i).load()) != 0;
    const std::uint64_t od = g->przesuniecie;
    // The regions' counters first: a reader that finds the entry no longer counted or no longer
    // there has then always seen them move, and reads again.
    if (od >= dlugoscNaglowka_) przesunLiczniki(od, od + dlugoscRekordu_);
    // Its head is left as it is (its word says it is free): a store there would dirty its page,
    // which the journal's sync has just made clean. Whoever takes the entry next names its
    // record in the word only once the head says it is being filled.
    // The word goes before the regions' count of pending entries is lowered: whoever frees it
    // (its writer, or one that took a killed writer's entry over) lowers that count once; one
    // killed between the two leaves it too high, never lowered twice for one entry.
    slowo(i).store(0);
    krokTestu("zwolnienie");
    if (liczony && od >= dlugoscNaglowka_)
        for (std::uint64_t o = od >> kPrzesuniecieObszaru; o <= (od + dlugoscRekordu_ - 1) >> kPrzesuniecieObszaru; ++o)
            licznikOczekujacych(o).fetch_sub(1);
    zajeteOczekujace().fetch_sub(1);
    moje_[i].fetch_sub(1);
}

std::atomic_ref<std::uint32_t> DziennikRekordow::zajeteOczekujace() const
{
    return std::atomic_ref<std::uint32_t>(
        *reinterpret_cast<std::uint32_t*>(oczekujace_.load(std::memory_order_relaxed) + kOczZajete));
}

bool DziennikRekordow::oczekuje(std::uint32_t numer) const
{
    std::lock_guard l(blokadaOczekujacych_);
    return mojeOczekujace_.count(numer) > 0;
}

std::size_t DziennikRekordow::oczekujacych() const
{
    return liczbaMoich_.load(std::memory_order_relaxed);
}

std::chrono::steady_clock::time_point DziennikRekordow::oczekujaceOd() const
{
    return std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(oczekujaceOd_.load(std::memory_order_relaxed)));
}

std::atomic_ref<std::uint32_t> DziennikRekordow::zarezerwowane() const
{
    return std::atomic_ref<std::uint32_t>(
        *reinterpret_cast<std::uint32_t*>(oczekujace_.load(std::memory_order_relaxed) + kOczZarezerwowane));
}

std::size_t DziennikRekordow::zarezerwowaneOczekujace() const
{
    const std::size_t r = zarezerwowane().load(std::memory_order_relaxed);
    return r == 0 || r > liczbaOczekujacych_ ? liczbaOczekujacych_ : r;
}

std::size_t DziennikRekordow::zarezerwujOczekujace(std::size_t bylo)
{
    if (bylo >= liczbaOczekujacych_) return bylo;
    const std::size_t wiecej = std::min(liczbaOczekujacych_, bylo * 2);
    // (Taking room twice is harmless: a program that grew it meanwhile took the same.)
    const std::size_t od = zaokraglijDoStrony(dlugoscMapy_) + poczatekWpisowOczekujacych(liczbaOczekujacych_);
    if (const int e = ::posix_fallocate(fd_, static_cast<off_t>(od + bylo * dlugoscWpisu_),
                                        static_cast<off_t>((wiecej - bylo) * dlugoscWpisu_));
        e != 0) {
        // This process's own pending writes are made durable first, which frees entries.
        if (liczbaMoich_.load(std::memory_order_relaxed) > 0) return bylo;
        throw BladWykonania("Dziennik zapisów tabeli \"" + tabela_ + "\" nie może być powiększony: " +
                            opisBleduSystemu(e) + ". Zapis tej tabeli nie jest możliwy bez niego.");
    }
    std::uint32_t r = zarezerwowane().load();
    while (r != 0 && r < wiecej && !zarezerwowane().compare_exchange_weak(r, static_cast<std::uint32_t>(wiecej))) {
    }
    return zarezerwowaneOczekujace();
}

bool DziennikRekordow::synchronizuj(bool zNazwa)
{
    // The writes the pending part counts before the sync: each filled before it is taken in.
    unsigned char* c = oczekujace_.load();
    const std::uint64_t zapisow =
        c ? std::atomic_ref<std::uint64_t>(*reinterpret_cast<std::uint64_t*>(c + kOczKolejnosc)).load() : 0;
    // Its name with the first sync: a sync of the folder begun since the journal was opened (another
    // table's journal's first, say) has brought it to the disk already.
    if (zNazwa ? ::fsync(fd_) != 0 || !utrwalFolderOd(sciezka_.parent_path(), chwilaNazwy_) : ::fdatasync(fd_) != 0)
        return false;
    if (!c || zapisow == 0 || tylkoOdczyt_) return true;
    std::atomic_ref<std::uint64_t> z(*reinterpret_cast<std::uint64_t*>(c + kOczZsynchronizowane));
    std::uint64_t bylo = z.load();
    while (bylo < zapisow && !z.compare_exchange_weak(bylo, zapisow)) {
    }
    return true;
}

std::size_t DziennikRekordow::pojemnosc() const
{
    return oczekujace_.load() ? liczbaOczekujacych_ : 0;
}

std::vector<std::uint32_t> DziennikRekordow::utrwal(const std::function<void()>& przedDziennikiem,
                                                    const std::function<void()>& poZapisie)
{
    std::lock_guard l(blokadaOczekujacych_);
    // A forked child's copy of its parent's entries is not its own to write.
    if (mojeOczekujace_.empty() || proces_ != tenProces()) return {};
    przedDziennikiem();
    zapiszSumyOczekujacych();
    // The journal on the disk, with its size and its name the first time (made or grown by any
    // program, they are not known to be there), so every entry is found after a power cut.
    const auto blad = [&](int e) {
        return BladWykonania("Dziennik zapisów tabeli \"" + tabela_ +
                             "\" nie może być zapisany na dysku: " + opisBleduSystemu(e) + ".");
    };
    if (uciety_.load()) {
        // Cut short by another program: the entries are no more, this process's copies are
        // written in place all the same (else its writes were lost), as before the journal.
    } else {
        if (!synchronizuj(!nazwaUtrwalona_)) throw blad(errno);
        nazwaUtrwalona_ = true;
    }
    // Each record in place, neighbours in one write.
    std::vector<char> bajty;
    for (auto it = mojeOczekujace_.begin(); it != mojeOczekujace_.end();) {
        const std::uint64_t gdzie = it->second.gdzie;
        std::uint32_t ostatni = it->first;
        bajty = it->second.nowe;
        for (++it; it != mojeOczekujace_.end() && it->first == ostatni + 1; ++it, ++ostatni)
            bajty.insert(bajty.end(), it->second.nowe.begin(), it->second.nowe.end());
        if (const Przerwanie p = gPrzerwanie.load(std::memory_order_relaxed))
            p(fdTabeli_, bajty.data(), gdzie, bajty.size());
        if (!zapiszCalosc(fdTabeli_, bajty.data(), bajty.size(), gdzie))
            throw BladWykonania("Błąd zapisu pliku bazy danych \"" + tabela_ + "\": " + opisBleduSystemu(errno) + ".");
    }
    poZapisie();
    std::vector<std::uint32_t> numery;
    for (const auto& [numer, o] : mojeOczekujace_) {
        zwolnijOczekujacy(o.wpis);
        numery.push_back(numer);
    }
    mojeOczekujace_.clear();
    liczbaMoich_.store(0, std::memory_order_relaxed);
    return numery;
}

bool DziennikRekordow::zapiszSume(std::uint32_t numer, const char* bajty, std::uint32_t ktory)
{
    return zapiszSumeW(poczatekSum_, numer, bajty, ktory);
}

bool DziennikRekordow::zapiszSumeW(std::uint64_t region, std::uint32_t numer, const char* bajty, std::uint32_t ktory)
{
    if (!sumy_ || tylkoOdczyt_ || numer == 0) return true;
    // (A program of the previous build keeps words only in a journal of its own sign.)
    if (gJakWczesniejsza.load(std::memory_order_relaxed) &&
        std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(mapa_ + kSumy)).load() != kZnakSum)
        return true;
    const std::size_t n = dlugoscRekordu_;
    const std::uint64_t suma = sumaWiersza(klucz(), numer, reinterpret_cast<const unsigned char*>(bajty), n);
    const std::uint64_t gdzie = region + (numer % kWierszySum) * 2 * kSlotSumy;
    SlotSumy s[2] = {};
    const ssize_t r = ::pread(fd_, s, sizeof s, static_cast<off_t>(gdzie));
    if (r < 0) return false;
    if (r != static_cast<ssize_t>(sizeof s)) std::memset(s, 0, sizeof s);
    const std::uint32_t proces =
        ktory != 0 ? ktory : static_cast<std::uint32_t>(static_cast<std::uint64_t>(tenProces()) & kMaskaProcesu);
    for (const SlotSumy& x : s)
        if (x.numer == numer && x.suma == suma && x.proces == proces) return true;
    // The slot whose word proves the bytes the file holds now stays: a power cut before the new
    // bytes are committed leaves the row as it is now, proven still.
    std::vector<unsigned char> teraz(n);
    std::size_t cel = 0;
    if (::pread(fdTabeli_, teraz.data(), n,
                static_cast<off_t>(dlugoscNaglowka_ + static_cast<std::uint64_t>(numer - 1) * n)) ==
        static_cast<ssize_t>(n)) {
        const std::uint64_t jest = sumaWiersza(klucz(), numer, teraz.data(), n);
        if (jest != suma && s[0].numer == numer && s[0].suma == jest) cel = 1;
    }
    const SlotSumy nowy{numer, proces, suma};
    return zapiszCalosc(fd_, &nowy, sizeof nowy, gdzie + cel * kSlotSumy);
}

DziennikRekordow::StanWiersza DziennikRekordow::stanWiersza(std::uint32_t numer, const char* bajty,
                                                            std::uint32_t* proces) const
{
    if (proces) *proces = 0;
    if (!sumy_) return StanWiersza::Nieznany;
    const std::uint64_t suma =
        sumaWiersza(klucz(), numer, reinterpret_cast<const unsigned char*>(bajty), dlugoscRekordu_);
    SlotSumy s[2] = {};
    const ssize_t r =
        ::pread(fd_, s, sizeof s, static_cast<off_t>(poczatekSum_ + (numer % kWierszySum) * 2 * kSlotSumy));
    if (r < 0) return StanWiersza::Nieznany;
    bool pozniejszy = false;
    for (const SlotSumy& x : s) {
        if (x.suma == 0) continue;
        if (x.numer == numer && x.suma == suma) {
            if (proces) *proces = x.proces;
            return StanWiersza::Zatwierdzony;
        }
        if (x.numer == numer && proces) *proces = x.proces;
        pozniejszy = pozniejszy || x.numer > numer;
    }
    return pozniejszy ? StanWiersza::Nieznany : StanWiersza::Niezatwierdzony;
}

void DziennikRekordow::utrwalSumy()
{
    if (!sumy_ || tylkoOdczyt_ || uciety_.load()) return;
    std::lock_guard l(blokadaOczekujacych_);
    if (!synchronizuj(!nazwaUtrwalona_))
        throw BladWykonania("Dziennik zapisów tabeli \"" + tabela_ +
                            "\" nie może być zapisany na dysku: " + opisBleduSystemu(errno) + ".");
    nazwaUtrwalona_ = true;
}

void DziennikRekordow::zacznijSumy()
{
    const bool bezDowodu = std::exchange(bezDowodu_, false), wUzyciu = std::exchange(bezSumWUzyciu_, false);
    if ((!bezDowodu && !wUzyciu) || sumy_ || !mapa_ || tylkoOdczyt_ || uciety_.load() ||
        gJakWczesniejsza.load(std::memory_order_relaxed))
        return;
    // Under the preparation byte, which every open takes: no other program reads the sign while
    // the regions are emptied. A program that uses the journal already keeps the sign as it found
    // it: none, so it writes no words there (a program of an earlier build writes none at all).
    if (!blokada(fd_, F_WRLCK, kBajtPrzygotowania, true)) return;
    const auto pole = [&](std::size_t gdzie) {
        return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(mapa_ + gdzie));
    };
    // Another program of this build started them meanwhile: its words are kept, and this one's
    // go beside them under its sign and key.
    if (const std::uint32_t znak = pole(kSumy).load(); znakSum(znak)) {
        std::atomic_thread_fence(std::memory_order_acquire);
        klucz_ = kluczSumZNaglowka(znak, mapa_ + kKluczSum);
        sumy_ = true;
        blokada(fd_, F_UNLCK, kBajtPrzygotowania, false);
        return;
    }
    const std::size_t dlugosc = 2 * kWierszySum * 2 * kSlotSumy;
    const std::vector<unsigned char> zera(dlugosc, 0);
    // (Words an earlier program left there prove nothing of these rows.)
    if (::posix_fallocate(fd_, static_cast<off_t>(poczatekSum_), static_cast<off_t>(dlugosc)) == 0 &&
        zapiszCalosc(fd_, zera.data(), zera.size(), poczatekSum_)) {
        pole(kDopisaneZSumami).store(0);
        pole(kBezSumOd).store(0);
        pole(kBezSumDo).store(0);
        // (The key before the sign: no reader takes the words for keyed without it.)
        unsigned char k[16];
        const bool zKluczem = nowyKluczSum(k);
        // (Unkeyed words leave no key there: a key read under their sign is taken for one.)
        if (!zKluczem) std::memset(k, 0, sizeof k);
        std::memcpy(mapa_ + kKluczSum, k, sizeof k);
        std::atomic_thread_fence(std::memory_order_release);
        pole(kSumy).store(zKluczem ? kZnakSumKlucz : kZnakSum);
        klucz_ = kluczSumZNaglowka(zKluczem ? kZnakSumKlucz : kZnakSum, k);
        sumy_ = true;
    }
    blokada(fd_, F_UNLCK, kBajtPrzygotowania, false);
}

void DziennikRekordow::zapiszSumyOczekujacych()
{
    if (!sumy_ || uciety_.load()) return;
    const std::uint32_t liczba = liczbaWNaglowkuTabeli(fdTabeli_);
    for (const auto& [numer, o] : mojeOczekujace_) {
        // A word of a record within the count only spares an alarm after a power cut: one that
        // cannot be written (a journal of an earlier build has no room taken for them) leaves
        // the commit as it was without it.
        if (numer <= liczba) {
            zapiszSumeW(poczatekSumWLiczbie(dlugoscWpisu_), numer, o.nowe.data());
            continue;
        }
        if (!zapiszSume(numer, o.nowe.data()))
            throw BladWykonania("Dziennik zapisów tabeli \"" + tabela_ +
                                "\" nie może być zapisany: " + opisBleduSystemu(errno) + ".");
    }
}

bool DziennikRekordow::oczekujaceWidoczne()
{
    return oczekujace_.load(std::memory_order_acquire) ||
           (rodowod(kOczekujace).load(std::memory_order_relaxed) != 0 && mapujOczekujace());
}

bool DziennikRekordow::mapujOczekujace()
{
    if (oczekujace_.load(std::memory_order_acquire)) return true;
    const std::uint32_t liczba = rodowod(kOczekujace).load();
    if (liczba == 0 || uciety_.load()) return false;
    static std::mutex blokadaMapowania;
    std::lock_guard l(blokadaMapowania);
    if (oczekujace_.load()) return true;
    // The part as the program that made it wrote it: its sign, its number of entries, this
    // layout's entry (anything else is never used: writes are then refused).
    const std::size_t od = zaokraglijDoStrony(dlugoscMapy_);
    unsigned char g[16] = {};
    std::uint32_t v[2] = {};
    if (::pread(fd_, g, sizeof g, static_cast<off_t>(od)) != static_cast<ssize_t>(sizeof g) ||
        std::memcmp(g, kZnakOczekujacych, 8) != 0)
        return false;
    std::memcpy(v, g + 8, 8);
    if (v[0] != liczba || v[1] != dlugoscWpisu_ || liczba > kNajwiecejOczekujacych) return false;
    const std::size_t dlugosc = poczatekWpisowOczekujacych(liczba) + liczba * dlugoscWpisu_;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || static_cast<std::uint64_t>(st.st_size) < od + dlugosc) return false;
    void* m = ::mmap(nullptr, dlugosc, tylkoOdczyt_ ? PROT_READ : PROT_READ | PROT_WRITE, MAP_SHARED, fd_,
                     static_cast<off_t>(od));
    if (m == MAP_FAILED) return false;
    oczekujaceStrzezone_ = chronMapePliku(m, dlugosc, &uciety_);
    dlugoscOczekujacych_ = dlugosc;
    liczbaOczekujacych_ = liczba;
    oczekujace_.store(static_cast<unsigned char*>(m), std::memory_order_release);
    return true;
}

void DziennikRekordow::utworzOczekujace()
{
    // Made whole under the preparation byte (its room taken on the disk first, so a full disk
    // is named now, never met by a write through the mapping), then its number set.
    if (!blokada(fd_, F_WRLCK, kBajtPrzygotowania, true))
        throw BladWykonania("Dziennik zapisów tabeli \"" + tabela_ +
                            "\" jest zablokowany przez inny program dłużej niż " +
                            std::to_string(kCzekanieNaBlokade.count() / 1000) + " s.");
    struct Zwolnienie {
        int fd;
        ~Zwolnienie() { blokada(fd, F_UNLCK, kBajtPrzygotowania, false); }
    } zwolnienie{fd_};
    if (rodowod(kOczekujace).load() == 0) {
        const std::size_t liczba =
            std::clamp(kBajtyOczekujacych / dlugoscWpisu_, std::size_t{64}, std::size_t{kNajwiecejOczekujacych});
        const std::size_t od = zaokraglijDoStrony(dlugoscMapy_);
        const std::size_t dlugosc = poczatekWpisowOczekujacych(liczba) + liczba * dlugoscWpisu_;
        // The whole part in the file's length, its room taken for the head, the counters, the
        // words and the first entries only: more is taken as writes in flight need it.
        const std::size_t zarezerwowane = std::min(liczba, kPoczatkowoZarezerwowanych);
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || (static_cast<std::uint64_t>(st.st_size) < od + dlugosc &&
                                       ::ftruncate(fd_, static_cast<off_t>(od + dlugosc)) != 0))
            throw BladWykonania("Dziennik zapisów tabeli \"" + tabela_ + "\" nie może być powiększony: " +
                                opisBleduSystemu(errno) + ". Zapis tej tabeli nie jest możliwy bez niego.");
        if (const int e = ::posix_fallocate(
                fd_, static_cast<off_t>(od),
                static_cast<off_t>(poczatekWpisowOczekujacych(liczba) + zarezerwowane * dlugoscWpisu_));
            e != 0)
            throw BladWykonania("Dziennik zapisów tabeli \"" + tabela_ + "\" nie może być powiększony: " +
                                opisBleduSystemu(e) + ". Zapis tej tabeli nie jest możliwy bez niego.");
        unsigned char g[32] = {};
        std::memcpy(g, kZnakOczekujacych, 8);
        const std::uint32_t v[2] = {static_cast<std::uint32_t>(liczba), static_cast<std::uint32_t>(dlugoscWpisu_)};
        std::memcpy(g + 8, v, 8);
        const std::uint32_t r = static_cast<std::uint32_t>(zarezerwowane);
        std::memcpy(g + kOczZarezerwowane, &r, 4);
        // Its first entries' heads marked never filled (no program uses the part before its
        // number is set, so none is being filled).
        bool naglowkiWpisow = true;
        for (std::size_t i = 0; i < zarezerwowane && naglowkiWpisow; ++i)
            naglowkiWpisow =
                zapiszCalosc(fd_, &kNiewypelniony, 4, od + poczatekWpisowOczekujacych(liczba) + i * dlugoscWpisu_);
        // Its head on the disk before its number is set: the journal's header page (mapped) may
        // reach the disk at any moment, and a number naming a part whose head a power cut lost
        // would leave the journal unreadable at the next open, with the rows it counts.
        if (!naglowkiWpisow || !zapiszCalosc(fd_, g, sizeof g, od) || ::fdatasync(fd_) != 0)
            throw BladWykonania("Dziennik zapisów tabeli \"" + tabela_ + "\" nie może być powiększony: " +
                                opisBleduSystemu(errno) + ". Zapis tej tabeli nie jest możliwy bez niego.");
        rodowod(kOczekujace).store(static_cast<std::uint32_t>(liczba));
        // And its number on the disk before any of its entries is taken: a word whose page
        // reached the disk before the number's would make the part one whose number was lost,
        // with a write in it. (A sync that fails here fails again at the commit, which tells it.)
        ::fdatasync(fd_);
    }
    if (!mapujOczekujace())
        throw BladWykonania("Dziennik zapisów tabeli \"" + tabela_ +
                            "\" nie może być użyty do zapisu (jego część oczekujących zapisów jest uszkodzona). "
                            "Zapis będzie możliwy po zamknięciu tabeli w pozostałych programach.");
}

void DziennikRekordow::dokonczOczekujace(std::uint32_t numer)
{
    // Cheap when there is none: the words only.
    bool jest = false;
    for (std::size_t i = kWpisow; i < kWpisow + liczbaOczekujacych_ && !jest; ++i) {
        const std::uint64_t s = slowo(i).load(std::memory_order_relaxed);
        jest = s != 0 && numerZ(s) == numer &&
               !(moje_[i].load() > 0 && procesZ(s) == static_cast<pid_t>(tenProces() & kMaskaProcesu));
    }
    if (!jest) return;
    // One program at a time makes a record's pending writes good (the preparation byte): the
    // newest whole one is written, never an older one after it.
    if (!blokada(fd_, F_WRLCK, kBajtPrzygotowania, true))
        throw BladWykonania("Dziennik zapisów tabeli \"" + tabela_ +
                            "\" jest zablokowany przez inny program dłużej niż " +
                            std::to_string(kCzekanieNaBlokade.count() / 1000) + " s.");
    std::vector<std::pair<std::size_t, std::uint64_t>> wziete; // entry, its word before
    std::size_t najnowszy = SIZE_MAX;
    for (std::size_t i = kWpisow; i < kWpisow + liczbaOczekujacych_; ++i) {
        const std::uint64_t s = slowo(i).load();
        if (s == 0 || numerZ(s) != numer || zyje(i, s) || !zajmij(i, s, slowoWlasciciela(numer, true))) continue;
        wziete.emplace_back(i, s);
        const auto niepewny = niepewneOd_.find(procesZ(s));
        if (niepewny != niepewneOd_.end() && numer >= niepewny->second) continue;
        if (dobryWpis(i, numer) &&
            (najnowszy == SIZE_MAX || reinterpret_cast<const GlowaWpisu*>(wpis(i))->kolejnosc >
                                          reinterpret_cast<const GlowaWpisu*>(wpis(najnowszy))->kolejnosc))
            najnowszy = i;
    }
    // Written over the record only while it holds that write's old bytes or a mix of its old
    // and new ones (never over a record someone wrote since), and only through the table's own
    // journal (its lineage).
    const bool zgodny = najnowszy != SIZE_MAX && rodowodZgodny();
    bool zapisany = false;
    if (zgodny) {
        const unsigned char* nowe = wpis(najnowszy) + kGlowaWpisu;
        const unsigned char* stare = nowe + (dlugoscRekordu_ + 63) / 64 * 64;
        const std::uint64_t gdzie = reinterpret_cast<const GlowaWpisu*>(wpis(najnowszy))->przesuniecie;
        unsigned char n[12];
        struct stat st {};
        std::vector<unsigned char> naDysku(dlugoscRekordu_);
        if (::pread(fdTabeli_, n, sizeof n, 0) == static_cast<ssize_t>(sizeof n) && ::fstat(fdTabeli_, &st) == 0 &&
            (n[8] | n[9] << 8) == static_cast<int>(dlugoscNaglowka_) &&
            (n[10] | n[11] << 8) == static_cast<int>(dlugoscRekordu_) &&
            numer <= std::max(static_cast<std::uint32_t>(n[4] | n[5] << 8 | n[6] << 16) | std::uint32_t{n[7]} << 24,
                              liczbaDopisanych()) &&
            gdzie + dlugoscRekordu_ <= static_cast<std::uint64_t>(st.st_size) &&
            ::pread(fdTabeli_, naDysku.data(), dlugoscRekordu_, static_cast<off_t>(gdzie)) ==
                static_cast<ssize_t>(dlugoscRekordu_) &&
            staryLubRozdarty(naDysku.data(), stare, nowe, dlugoscRekordu_)) {
            // The entry on the disk before its record is written: a power cut in the write then
            // leaves it to the next open whole, as its own writer's sync would have.
            zapisTabeli_.store(true);
            zapisany = synchronizuj(false) && zapiszCalosc(fdTabeli_, nowe, dlugoscRekordu_, gdzie) &&
                       ::fdatasync(fdTabeli_) == 0;
            if (!zapisany) {
                // Left pending for the next program: a record half written stays as the journal keeps it.
                for (const auto& [i, s] : wziete) {
                    slowo(i).store(s);
                    moje_[i].fetch_sub(1);
                }
                blokada(fd_, F_UNLCK, kBajtPrzygotowania, false);
                throw BladWykonania("Błąd zapisu pliku bazy danych \"" + tabela_ + "\": " + opisBleduSystemu(errno) +
                                    ".");
            }
            przesunLiczniki(gdzie, gdzie + dlugoscRekordu_);
        }
        // A row past the header's count made good keeps the word of its bytes, on the disk
        // before its entry goes.
        std::vector<char> teraz(dlugoscRekordu_);
        std::uint32_t pisarz = 0; // the writer of that entry
        for (const auto& [i, s] : wziete)
            if (i == najnowszy) pisarz = static_cast<std::uint32_t>(procesZ(s));
        if (sumy_ && numer > liczbaWNaglowkuTabeli(fdTabeli_) &&
            ::pread(fdTabeli_, teraz.data(), dlugoscRekordu_, static_cast<off_t>(gdzie)) ==
                static_cast<ssize_t>(dlugoscRekordu_) &&
            std::memcmp(teraz.data(), nowe, dlugoscRekordu_) == 0 && zapiszSume(numer, teraz.data(), pisarz))
            synchronizuj(false);
    }
    for (const auto& w : wziete)
        zwolnijOczekujacy(w.first);
    blokada(fd_, F_UNLCK, kBajtPrzygotowania, false);
    // Settled: a copy of the journal taken before holds them still, and the new lineage makes it
    // another's.
    if (zgodny) odnowRodowod();
}

bool DziennikRekordow::oczekujaNad(std::uint64_t przesuniecie, std::uint32_t ile)
{
    const std::uint64_t koniec = przesuniecie + static_cast<std::uint64_t>(ile) * dlugoscRekordu_;
    std::uint64_t suma = 0;
    for (std::uint64_t o = przesuniecie >> kPrzesuniecieObszaru; o <= (koniec - 1) >> kPrzesuniecieObszaru; ++o)
        suma += licznikOczekujacych(o).load(std::memory_order_relaxed);
    return suma != 0 && zajeteOczekujace().load() != 0;
}

void DziennikRekordow::naloz(std::uint32_t numer, std::uint32_t ile, std::uint64_t przesuniecie, char* bufor)
{
    if (!oczekujaNad(przesuniecie, ile)) return;
    if (liczbaMoich_.load() > 0) {
        // Only this process's: its own copies, by record (a write another program makes meanwhile
        // moves the regions' counters, and the read is made again). Counted under the lock that
        // guards this process's entries, so none of them goes between the count and the copies.
        std::lock_guard l(blokadaOczekujacych_);
        if (zajeteOczekujace().load() == mojeOczekujace_.size()) {
            for (auto it = mojeOczekujace_.lower_bound(numer); it != mojeOczekujace_.end() && it->first - numer < ile;
                 ++it)
                std::memcpy(bufor + static_cast<std::size_t>(it->first - numer) * dlugoscRekordu_,
                            it->second.nowe.data(), dlugoscRekordu_);
            return;
        }
    }
    // The pending writes of these records, the older first, so the newest of a record stays.
    thread_local std::vector<std::pair<std::uint64_t, std::size_t>> znalezione;
    znalezione.clear();
    for (std::size_t i = kWpisow; i < kWpisow + liczbaOczekujacych_; ++i) {
        const std::uint64_t s = slowo(i).load(std::memory_order_relaxed);
        if (s == 0 || numerZ(s) < numer || numerZ(s) - numer >= ile) continue;
        const auto* g = reinterpret_cast<const GlowaWpisu*>(wpis(i));
        if (std::atomic_ref<std::uint32_t>(const_cast<std::uint32_t&>(g->wypelniony)).load() != kOczekujacy ||
            g->numer != numerZ(s) || g->dlugosc != dlugoscRekordu_)
            continue;
        // One a user who may only read finds left by a program gone is laid only when whole.
        if (tylkoOdczyt_ && !dobryWpis(i, g->numer)) continue;
        znalezione.emplace_back(g->kolejnosc, i);
    }
    std::sort(znalezione.begin(), znalezione.end());
    for (const auto& [k, i] : znalezione) {
        const auto* g = reinterpret_cast<const GlowaWpisu*>(wpis(i));
        const std::uint32_t n = g->numer;
        if (n >= numer && n - numer < ile)
            std::memcpy(bufor + static_cast<std::size_t>(n - numer) * dlugoscRekordu_, wpis(i) + kGlowaWpisu,
                        dlugoscRekordu_);
    }
}

bool DziennikRekordow::przed(std::uint32_t numer, std::uint32_t ile, std::uint64_t od, std::uint64_t koniec, Migawka& m,
                             unsigned proba)
{
    m.suma = 0;
    for (std::uint64_t o = od >> kPrzesuniecieObszaru; o <= (koniec - 1) >> kPrzesuniecieObszaru; ++o)
        m.suma += licznik(o).load();
    for (std::uint64_t bity = zajete().load(); bity != 0; bity &= bity - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(bity));
        const std::uint64_t s = slowo(i).load();
        if (s == 0 || numerZ(s) < numer || numerZ(s) - numer >= ile) continue;
        // A write of one of these records under way: a live writer is waited for, a killed one's
        // entry made good (by a reader that may write the table; one that may only read reads
        // the record as it is, and the open told of it).
        if (!zyje(i, s)) {
            if (tylkoOdczyt_) continue;
            dokoncz(i, s);
        } else {
            czekajChwile(proba);
        }
        gPonowne.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    return true;
}

bool DziennikRekordow::po(std::uint32_t numer, std::uint32_t ile, std::uint64_t od, std::uint64_t koniec,
                          const Migawka& m)
{
    for (std::uint64_t bity = zajete().load(); bity != 0; bity &= bity - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(bity));
        const std::uint64_t s = slowo(i).load();
        if (s != 0 && numerZ(s) >= numer && numerZ(s) - numer < ile) {
            if (tylkoOdczyt_ && !zyje(i, s)) continue; // a killed writer's, left for a user who may write
            gPonowne.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
    }
    std::uint64_t suma = 0;
    for (std::uint64_t o = od >> kPrzesuniecieObszaru; o <= (koniec - 1) >> kPrzesuniecieObszaru; ++o)
        suma += licznik(o).load();
    if (suma == m.suma) return true;
    gPonowne.fetch_add(1, std::memory_order_relaxed);
    return false;
}

} // namespace jx
