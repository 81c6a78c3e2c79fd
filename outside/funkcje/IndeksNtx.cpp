#include "IndeksNtx.h"

#include "BladWykonania.h"
#include "DziennikRekordow.h"
#include "Liczby.h"
#include "OpisBledu.h"
#include "PlikiDanych.h"
#include "TabelaDbf.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/uio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace jx {

namespace {

constexpr std::uint32_t kStrona = 1024;
constexpr std::uint16_t kSygnatura = 6;
constexpr int kMaksKlucz = 256;
constexpr int kDlugoscWyrazenia = 256;
constexpr int kDlugoscNazwyTagu = 10;
// Pages one open index keeps read: a tag of a million-row table whole (some 26,000 pages of a
// short key), so look-ups all over it do not read pages again, at about 1.7 KB a page held;
// beyond it the cache starts again.
constexpr std::size_t kMaksStronWPamieci = 32768;
// The byte the index lock is taken on, where other xBase programs lock an NTX file.
constexpr off_t kBajtBlokady = 1000000000;

// Header offsets of the published layout.
enum : std::size_t {
    hSygnatura = 0,
    hWersja = 2,
    hKorzen = 4,
    hWolna = 8,
    hDlugoscElementu = 12,
    hDlugoscKlucza = 14,
    hDziesietne = 16,
    hMaksElementow = 18,
    hPolowa = 20,
    hWyrazenie = 22,
    hUnikalny = 278,
    hMalejacy = 280,
    hWarunek = 282,
    hNazwaTagu = 538,
    // Our mark and a checksum of bytes 0..999, in the header's unused tail: a file with the
    // mark has its header and every page checked as they are read.
    hZnak = 1000,
    hSumaNaglowka = 1004,
    // The table's change counter this file is in step with (see IndeksyTabel), in the
    // header's unused tail.
    hStanTabeli = 1008,
    // Our own change counter in the header's unused tail: the 16-bit version field wraps
    // too soon to tell a cached page from a changed one.
    hLicznikZmian = 1016,
};

constexpr unsigned char kZnak[4] = {'J', 'X', 'S', '1'};
// What the header's table state holds once the file was found damaged: odd, so it is never
// in step with a table, and the next user builds the file again.
constexpr std::uint64_t kStanUszkodzony = 1;

// No real file is this deep (each level at least doubles the entries); a deeper walk means
// pages that point back up.
constexpr int kMaksGlebokosc = 64;

// Index files built again in this process: an open index then checks whether its file
// was replaced.
std::atomic<std::uint64_t> gPrzebudowy{0};

std::uint16_t czytaj16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t czytaj32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void pisz16(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v & 0xff);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xff);
}
void pisz32(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
}
std::uint64_t czytaj64(const unsigned char* p)
{
    return static_cast<std::uint64_t>(czytaj32(p)) | (static_cast<std::uint64_t>(czytaj32(p + 4)) << 32);
}
void pisz64(unsigned char* p, std::uint64_t v)
{
    pisz32(p, static_cast<std::uint32_t>(v));
    pisz32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

// A 32-bit checksum, eight bytes at a step: cheap enough for every page read.
std::uint32_t suma(const unsigned char* p, std::size_t n, std::uint64_t h = 0x9E3779B97F4A7C15ull)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    for (; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001B3ull;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

std::uint32_t sumaNaglowka(const unsigned char* n)
{
    return suma(n, hZnak);
}

// A page's checksum sits in a record number no reader looks at: that of the item after the
// rightmost child's when the page has room for it, else (a full leaf) that of the rightmost
// child's item, which a leaf never uses. A full inner page has no such place and no sum (its
// rightmost item is read by other programs). The sum is of the rest of the page.
std::uint32_t sumaStrony(const unsigned char* b, std::uint32_t miejsce)
{
    std::uint32_t h = suma(b, miejsce);
    return suma(b + miejsce + 4, kStrona - miejsce - 4, h);
}

// Where a page's sum is, 0 for none; maks is the file's keys per page.
std::uint32_t miejsceSumyStrony(const unsigned char* b, int maks)
{
    const std::uint32_t n = czytaj16(b);
    if (static_cast<int>(n) > maks) return 0;
    const auto slot = [&](std::uint32_t i) { return static_cast<std::uint32_t>(czytaj16(b + 2 + 2 * i)); };
    std::uint32_t m = 0;
    if (static_cast<int>(n) < maks)
        m = slot(n + 1) + 4;
    else if (czytaj32(b + slot(n)) == 0) // a leaf: no rightmost child
        m = slot(n) + 4;
    return m + 4 <= kStrona ? m : 0;
}

void podpiszStrone(unsigned char* b, int maks)
{
    if (const std::uint32_t m = miejsceSumyStrony(b, maks)) pisz32(b + m, sumaStrony(b, m));
}

void podpiszNaglowek(unsigned char* n)
{
    std::memcpy(n + hZnak, kZnak, 4);
    pisz32(n + hSumaNaglowka, sumaNaglowka(n));
}

bool maZnak(const unsigned char* n)
{
    return std::memcmp(n + hZnak, kZnak, 4) == 0;
}

// Index files found damaged in this process: a set of index files looks at its files again.
std::atomic<std::uint64_t> gUszkodzenia{0};

std::string tekstZ(const unsigned char* p, std::size_t n)
{
    std::size_t d = 0;
    while (d < n && p[d] != 0)
        ++d;
    return std::string(reinterpret_cast<const char*>(p), d);
}

void piszTekst(unsigned char* p, std::size_t n, const std::string& t)
{
    std::memcpy(p, t.data(), std::min(n - 1, t.size()));
}

// Keys per page: the count, max+1 slot offsets and max+1 items (the last one holds only the
// rightmost child) fill at most a page; an even maximum splits into equal halves.
int maksElementow(int dlugoscKlucza)
{
    int m = static_cast<int>((kStrona - 2) / static_cast<std::uint32_t>(dlugoscKlucza + 8 + 2)) - 1;
    if (m % 2 != 0) --m;
    return m;
}

[[noreturn]] void blad(const std::string& tekst, const std::filesystem::path& plik)
{
    throw BladWykonania(tekst + " " + plik.string());
}

// The same with the system's reason in Polish words (none for numerBledu 0: an end of file met).
[[noreturn]] void blad(const std::string& tekst, const std::filesystem::path& plik, int numerBledu)
{
    if (numerBledu == 0) blad(tekst, plik);
    throw BladWykonania(tekst + " " + plik.string() + ": " + powodOtwarciaPlikuDanych(plik, numerBledu) + ".");
}

[[noreturn]] void uszkodzony(const std::filesystem::path& plik)
{
    throw BladWykonania("Uszkodzony plik indeksu " + plik.string() +
                        ". Indeks zostanie odbudowany przy najbliższym indeksowaniu.");
}

struct Element {
    std::uint32_t lewa = 0; // child page with the keys before this one, 0 in a leaf
    std::uint32_t rekord = 0;
    std::string klucz;
};

struct Strona {
    std::vector<Element> el;
    std::uint32_t prawa = 0; // rightmost child
    // A digest of the page's bytes as read or written, and the round of the index's use in which
    // the file was last found to hold them (see IndeksNtx::takJakNaDysku).
    std::uint64_t skrot = 0;
    std::uint32_t potwierdzona = 0;
    bool lisc() const { return el.empty() ? prawa == 0 : el.front().lewa == 0; }
    std::uint32_t dziecko(std::size_t i) const { return i < el.size() ? el[i].lewa : prawa; }
    void ustawDziecko(std::size_t i, std::uint32_t d)
    {
        if (i < el.size())
            el[i].lewa = d;
        else
            prawa = d;
    }
};

// The pages read, by their place in the file: an open-addressed table on the page number
// (a mask and a short probe, where a hash map's division and chain cost a look-up as much as
// the page's own search). A page keeps its address while it is held.
class MapaStron {
public:
    Strona* znajdz(std::uint32_t pozycja) const
    {
        if (pozycja == 0 || sloty_.empty()) return nullptr;
        for (std::size_t i = miejsce(pozycja);; i = (i + 1) & maska()) {
            if (sloty_[i].pozycja == pozycja) return sloty_[i].strona.get();
            if (sloty_[i].pozycja == 0) return nullptr;
        }
    }
    Strona& wstaw(std::uint32_t pozycja, Strona s)
    {
        if (Strona* jest = znajdz(pozycja)) return *jest = std::move(s);
        if ((zajete_ + 1) * 2 > sloty_.size()) przebuduj(std::max<std::size_t>(64, ile_ * 4));
        std::size_t i = miejsce(pozycja);
        while (sloty_[i].pozycja != 0 && sloty_[i].pozycja != pozycja)
            i = (i + 1) & maska();
        if (sloty_[i].pozycja == 0) ++zajete_; // a slot whose page was dropped is taken again
        sloty_[i].pozycja = pozycja;
        sloty_[i].strona = std::make_unique<Strona>(std::move(s));
        ++ile_;
        return *sloty_[i].strona;
    }
    void usun(std::uint32_t pozycja)
    {
        if (pozycja == 0 || sloty_.empty()) return;
        for (std::size_t i = miejsce(pozycja);; i = (i + 1) & maska()) {
            if (sloty_[i].pozycja == 0) return;
            if (sloty_[i].pozycja == pozycja) {
                if (sloty_[i].strona) --ile_;
                sloty_[i].strona.reset(); // the slot stays taken, so later probes go on past it
                return;
            }
        }
    }
    void clear()
    {
        sloty_.clear();
        ile_ = zajete_ = 0;
    }
    // Past najwiecej pages: every other leaf page goes (in the table's order, which scatters
    // them over the file) and the pages above the leaves stay, so a look-up then reads at most
    // its leaf again; all go only when that is not enough. Called where no page is held.
    void przytnij(std::size_t najwiecej)
    {
        if (ile_ <= najwiecej) return;
        bool odrzuc = false;
        for (auto& s : sloty_)
            if (s.strona && s.strona->lisc() && (odrzuc = !odrzuc)) {
                s.strona.reset(); // the slot stays taken, as usun leaves it
                --ile_;
            }
        if (ile_ > najwiecej) clear();
    }
    std::size_t size() const { return ile_; }
    bool empty() const { return ile_ == 0; }

private:
    struct Slot {
        std::uint32_t pozycja = 0; // 0: never used (the header is no page)
        std::unique_ptr<Strona> strona;
    };
    std::size_t maska() const { return sloty_.size() - 1; }
    std::size_t miejsce(std::uint32_t pozycja) const
    {
        return (static_cast<std::size_t>(pozycja / kStrona) * 0x9E3779B1u) & maska();
    }
    void przebuduj(std::size_t rozmiar)
    {
        std::size_t n = 64;
        while (n < rozmiar)
            n *= 2;
        std::vector<Slot> stare = std::move(sloty_);
        sloty_.clear();
        sloty_.resize(n);
        zajete_ = 0;
        for (auto& s : stare)
            if (s.strona) {
                std::size_t i = miejsce(s.pozycja);
                while (sloty_[i].pozycja != 0)
                    i = (i + 1) & maska();
                sloty_[i] = std::move(s);
                ++zajete_;
            }
    }

    std::vector<Slot> sloty_;
    std::size_t ile_ = 0;    // pages held
    std::size_t zajete_ = 0; // slots ever used since the last rebuild
};

} // namespace

struct IndeksNtx::Stan {
    std::filesystem::path plik;
    int fd = -1;
    OpisIndeksuNtx opis;
    int maks = 0;
    int polowa = 0;
    int dlugoscElementu = 0;
    // From the header, re-read under every lock.
    std::uint16_t wersja = 0;
    std::uint64_t licznik = 0;
    std::uint64_t znanePrzebudowy = 0;
    std::uint32_t korzen = 0;
    std::uint32_t wolna = 0;
    std::uint32_t rozmiar = 0;
    bool zmieniony = false;
    // The file carries our mark: its header and pages are checked against their sums.
    bool sprawdzany = false;
    unsigned char naglowek[kStrona] = {}; // the header as last read or written
    // The file the descriptor is open on (device and inode), known once opened; 0 when not;
    // and its size when last looked at by its path.
    std::uint64_t urzadzenie = 0, wezel = 0, rozmiarSciezki = 0;
    MapaStron strony;                     // pages read under the current version

    // A run of changes under one exclusive lock (IndeksNtx::rozpocznijPartie): the pages it
    // writes are kept here, by their place, and reach the file with the header when it ends.
    bool partia = false;
    std::map<std::uint32_t, std::array<unsigned char, kStrona>> brudne;

    // The header page mapped (at the first read that could use it), so that telling whether
    // the file changed costs no system call.
    const unsigned char* mapa = nullptr;
    bool mapaProbowana = false;

    // Pages kept from an earlier use (the table was closed and opened again) are each compared
    // with the file once before they are used again: another program may have changed a page
    // in place without touching the header. The file is mapped whole for that.
    std::uint32_t uzycie = 0;
    const unsigned char* mapaPliku = nullptr;
    std::size_t dlugoscMapyPliku = 0;

    // Four independent lanes, so the multiplications overlap.
    static std::uint64_t skrotStrony(const unsigned char* b)
    {
        std::uint64_t h[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                              0x082EFA98EC4E6C89ull};
        for (std::size_t i = 0; i < kStrona; i += 32)
            for (std::size_t j = 0; j < 4; ++j) {
                std::uint64_t w;
                std::memcpy(&w, b + i + 8 * j, 8);
                h[j] = (h[j] ^ w) * 0x9E3779B97F4A7C15ull;
                h[j] ^= h[j] >> 29;
            }
        std::uint64_t r = h[0];
        for (std::size_t j = 1; j < 4; ++j)
            r = (r ^ h[j]) * 0xBF58476D1CE4E5B9ull;
        return r ^ (r >> 31);
    }

    // Whether the file still holds the bytes of a kept page (no system call once mapped).
    bool potwierdz(std::uint32_t pozycja, const Strona& s)
    {
        if (static_cast<std::size_t>(pozycja) + kStrona > dlugoscMapyPliku) {
            if (mapaPliku) ::munmap(const_cast<unsigned char*>(mapaPliku), dlugoscMapyPliku);
            mapaPliku = nullptr;
            dlugoscMapyPliku = 0;
            if (rozmiar < static_cast<std::size_t>(pozycja) + kStrona) return false;
            void* m = ::mmap(nullptr, rozmiar, PROT_READ, MAP_SHARED, fd, 0);
            if (m == MAP_FAILED) return false;
            mapaPliku = static_cast<const unsigned char*>(m);
            dlugoscMapyPliku = rozmiar;
        }
        unsigned char b[kStrona];
        return kopiujZMapyPliku(b, mapaPliku + pozycja, kStrona) && skrotStrony(b) == s.skrot;
    }

    ~Stan()
    {
        if (mapaPliku) ::munmap(const_cast<unsigned char*>(mapaPliku), dlugoscMapyPliku);
        odmapuj();
        if (fd >= 0) ::close(fd);
    }

    void mapuj()
    {
        void* m = ::mmap(nullptr, kStrona, PROT_READ, MAP_SHARED, fd, 0);
        mapa = m == MAP_FAILED ? nullptr : static_cast<const unsigned char*>(m);
    }

    void odmapuj()
    {
        if (mapa) ::munmap(const_cast<unsigned char*>(mapa), kStrona);
        mapa = nullptr;
    }

    // Damage found: the file is marked as in step with no table, so the next user of its
    // table builds it again, and the message names it.
    [[noreturn]] void uszkodzony(const std::filesystem::path& p)
    {
        if (sprawdzany && fd >= 0) {
            unsigned char b[8];
            pisz64(b, kStanUszkodzony);
            std::memcpy(naglowek + hStanTabeli, b, 8);
            std::size_t z = 0;
            while (z < 8) {
                const ssize_t r = ::pwrite(fd, b + z, 8 - z, hStanTabeli + z);
                if (r <= 0) break;
                z += static_cast<std::size_t>(r);
            }
            gUszkodzenia.fetch_add(1, std::memory_order_acq_rel);
        }
        jx::uszkodzony(p);
    }

    // --- locking -------------------------------------------------------------------------

    bool blokadaZapisu = false;

    void zablokuj(short rodzaj)
    {
        if (rodzaj != F_UNLCK) blokadaZapisu = rodzaj == F_WRLCK;
        struct flock f {};
        f.l_type = rodzaj;
        f.l_whence = SEEK_SET;
        f.l_start = kBajtBlokady;
        f.l_len = 1;
#ifdef F_OFD_SETLKW
        const int bezCzekania = F_OFD_SETLK; // per open file: two areas of one process do not share it
#else
        const int bezCzekania = F_SETLK;
#endif
        if (rodzaj != F_UNLCK && saZmianyWatku()) {
            // Refused at once: the runs of changes this thread keeps open end before it waits.
            for (;;) {
                if (::fcntl(fd, bezCzekania, &f) == 0) return;
                if (errno != EINTR) break;
            }
            if (errno != EAGAIN && errno != EACCES) blad("Nie można zablokować pliku indeksu", plik, errno);
            zakonczZmianyWatku();
        }
        if (!zablokujWCzasie(fd, bezCzekania, f, kCzekanieNaBlokade)) {
            if (errno == EAGAIN)
                throw BladWykonania("Plik indeksu " + plik.string() + " jest zablokowany przez inny program" +
                                    procesBlokujacy(f) + " dłużej niż " +
                                    std::to_string(kCzekanieNaBlokade.count() / 1000) + " s.");
            blad("Nie można zablokować pliku indeksu", plik, errno);
        }
    }

    // --- raw pages -----------------------------------------------------------------------

    void czytajBajty(std::uint32_t pozycja, unsigned char* bufor, std::size_t n)
    {
        std::size_t przeczytane = 0;
        while (przeczytane < n) {
            const ssize_t r = ::pread(fd, bufor + przeczytane, n - przeczytane, pozycja + przeczytane);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) blad("Nie można odczytać pliku indeksu", plik, r < 0 ? errno : 0);
            przeczytane += static_cast<std::size_t>(r);
        }
    }

    void piszBajty(std::uint32_t pozycja, const unsigned char* bufor, std::size_t n)
    {
        std::size_t zapisane = 0;
        while (zapisane < n) {
            const ssize_t r = ::pwrite(fd, bufor + zapisane, n - zapisane, pozycja + zapisane);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) blad("Nie można zapisać pliku indeksu", plik, r < 0 ? errno : 0);
            zapisane += static_cast<std::size_t>(r);
        }
    }

    // A page's bytes: those a run of changes wrote last, else the file's.
    void czytajStrone(std::uint32_t pozycja, unsigned char* b)
    {
        if (partia)
            if (const auto it = brudne.find(pozycja); it != brudne.end()) {
                std::memcpy(b, it->second.data(), kStrona);
                return;
            }
        czytajBajty(pozycja, b, kStrona);
    }

    // Re-reads the moving part of the header; pages read under another version are dropped.
    void odswiez()
    {
        unsigned char n[kStrona];
        czytajBajty(0, n, kStrona);
        if (sprawdzany && (!maZnak(n) || czytaj32(n + hSumaNaglowka) != sumaNaglowka(n))) uszkodzony(plik);
        std::memcpy(naglowek, n, kStrona);
        const std::uint16_t w = czytaj16(n + hWersja);
        const std::uint64_t l = czytaj64(n + hLicznikZmian);
        korzen = czytaj32(n + hKorzen);
        wolna = czytaj32(n + hWolna);
        const std::uint64_t przebudowy = gPrzebudowy.load(std::memory_order_acquire);
        // Every writer moves the change counter, so an unchanged one means unchanged pages
        // and size; only then is the file's state looked at again.
        if (w != wersja || l != licznik || przebudowy != znanePrzebudowy || rozmiar == 0) {
            struct stat st {};
            if (::fstat(fd, &st) != 0) blad("Nie można odczytać pliku indeksu", plik, errno);
            znanePrzebudowy = przebudowy;
            if (st.st_nlink == 0) {
                // The file was built again and renamed into place: go on with the new one.
                otworzPonownie();
                odswiez();
                return;
            }
            strony.clear();
            rozmiar = static_cast<std::uint32_t>(st.st_size);
        }
        wersja = w;
        licznik = l;
        wysokosc = 0;
        if (!poprawnaStrona(korzen)) uszkodzony(plik);
    }

    // Called holding the lock of the old file; leaves the lock held on the new one.
    void otworzPonownie()
    {
        int nowy = otworzPlikDanych(plik, O_RDWR);
        if (nowy < 0 && errno == EACCES) nowy = otworzPlikDanych(plik, O_RDONLY); // read, as the table is
        if (nowy < 0) blad("Nie można otworzyć pliku indeksu", plik, errno);
        const short rodzaj = blokadaZapisu ? F_WRLCK : F_RDLCK;
        zablokuj(F_UNLCK);
        odmapuj();
        mapaProbowana = false;
        if (mapaPliku) ::munmap(const_cast<unsigned char*>(mapaPliku), dlugoscMapyPliku);
        mapaPliku = nullptr;
        dlugoscMapyPliku = 0;
        ::close(fd);
        fd = nowy;
        zablokuj(rodzaj);
        unsigned char n[kStrona];
        czytajBajty(0, n, kStrona);
        if (czytaj16(n + hDlugoscKlucza) != opis.dlugoscKlucza || czytaj16(n + hMaksElementow) != maks)
            blad("Plik indeksu zmienił się na niezgodny", plik);
        opis.malejacy = n[hMalejacy] != 0;
        opis.unikalny = n[hUnikalny] != 0;
        sprawdzany = maZnak(n);
        urzadzenie = wezel = 0;
        strony.clear();
        wersja = 0;
        licznik = 0;
        rozmiar = 0;
    }

    bool poprawnaStrona(std::uint32_t pozycja) const
    {
        return pozycja >= kStrona && pozycja % kStrona == 0 && pozycja + kStrona <= rozmiar;
    }

    // A read that finds the file unchanged since this object last looked works on the pages
    // it has, without the lock; a page it lacks sends it back to the locked way.
    struct BrakStrony {};
    bool bezBlokady = false;

    bool sprobujBezBlokady()
    {
        strony.przytnij(kMaksStronWPamieci); // bounded memory: read again as needed
        if (rozmiar == 0 || strony.empty() || gPrzebudowy.load(std::memory_order_acquire) != znanePrzebudowy)
            return false;
        if (!mapa && !mapaProbowana) {
            mapaProbowana = true;
            mapuj();
        }
        unsigned char n[kStrona];
        if (mapa) {
            // Another process's header write may land while this copy is made: the counter is
            // written before the rest, so a half-seen write shows as a changed counter.
            std::atomic_thread_fence(std::memory_order_acquire);
            std::memcpy(n + hLicznikZmian, mapa + hLicznikZmian, 8);
            std::memcpy(n, mapa, 12);
        } else {
            czytajBajty(0, n, kStrona);
        }
        if (czytaj16(n + hWersja) != wersja || czytaj64(n + hLicznikZmian) != licznik ||
            czytaj32(n + hKorzen) != korzen)
            return false;
        bezBlokady = true;
        return true;
    }

    template <class F> auto odczyt(F f) -> decltype(f())
    {
        if (partia) return f(); // the run's exclusive lock is held, and its pages are the current ones
        if (sprobujBezBlokady()) {
            struct Koniec {
                Stan& s;
                ~Koniec() { s.bezBlokady = false; }
            } koniec{*this};
            try {
                return f();
            } catch (const BrakStrony&) {
            }
        }
        Blokada b(*this, false);
        return f();
    }

    const Strona& strona(std::uint32_t pozycja)
    {
        if (Strona* jest = strony.znajdz(pozycja)) {
            if (jest->potwierdzona == uzycie) return *jest;
            if (potwierdz(pozycja, *jest)) {
                jest->potwierdzona = uzycie;
                return *jest;
            }
            strony.usun(pozycja); // read again, and checked, as a fresh open reads it
        }
        if (bezBlokady) throw BrakStrony{};
        if (!poprawnaStrona(pozycja)) uszkodzony(plik);
        unsigned char b[kStrona];
        czytajStrone(pozycja, b);
        Strona s;
        const int n = czytaj16(b);
        if (n > maks) uszkodzony(plik);
        const auto pozycjaElementu = [&](int i) {
            const std::uint32_t o = czytaj16(b + 2 + 2 * i);
            if (o + static_cast<std::uint32_t>(dlugoscElementu) > kStrona) uszkodzony(plik);
            return b + o;
        };
        s.el.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const unsigned char* e = pozycjaElementu(i);
            s.el[i].lewa = czytaj32(e);
            s.el[i].rekord = czytaj32(e + 4);
            s.el[i].klucz.assign(reinterpret_cast<const char*>(e + 8), static_cast<std::size_t>(opis.dlugoscKlucza));
        }
        s.prawa = czytaj32(pozycjaElementu(n));
        if (sprawdzany) {
            const std::uint32_t m = miejsceSumyStrony(b, maks);
            if (m != 0 && czytaj32(b + m) != sumaStrony(b, m)) uszkodzony(plik);
        }
        if (!spojna(s)) uszkodzony(plik);
        s.skrot = skrotStrony(b);
        s.potwierdzona = uzycie;
        return strony.wstaw(pozycja, std::move(s));
    }

    // A page read from the file: its entries in order, and children on every item or none.
    bool spojna(const Strona& s) const
    {
        const bool lisc = s.prawa == 0;
        for (std::size_t i = 0; i < s.el.size(); ++i) {
            if ((s.el[i].lewa == 0) != lisc) return false;
            if (i > 0 && porownajWpis(s.el[i], s.el[i - 1].klucz, s.el[i - 1].rekord) <= 0) return false;
        }
        return true;
    }

    // The entries a child page must lie between: the separators around it in its parent
    // (nullptr: no bound on that side).
    struct Granice {
        const Element* dol = nullptr;
        const Element* gora = nullptr;
        Granice dziecka(const Strona& s, std::size_t i) const
        {
            return {i > 0 ? &s.el[i - 1] : dol, i < s.el.size() ? &s.el[i] : gora};
        }
    };

    // Levels of the tree, from the leftmost path; 0 until known under the current header.
    int wysokosc = 0;

    int liczbaPoziomow()
    {
        if (wysokosc > 0) return wysokosc;
        std::uint32_t p = korzen;
        int h = 1;
        for (;;) {
            const std::uint32_t d = strona(p).dziecko(0);
            if (d == 0) break;
            if (++h > kMaksGlebokosc) uszkodzony(plik);
            p = d;
        }
        return wysokosc = h;
    }

    // Page p met at a depth of the tree within the bounds its parent sets: a page that is
    // not where a B-tree puts it (a cycle, a leaf above the bottom, keys outside the
    // parent's range) makes the file damaged, never a wrong walk.
    const Strona& stronaW(std::uint32_t p, int glebokosc, const Granice& g)
    {
        if (glebokosc >= kMaksGlebokosc) uszkodzony(plik);
        const int poziomy = liczbaPoziomow();
        const Strona& s = strona(p);
        if (s.lisc() != (glebokosc + 1 == poziomy) || glebokosc >= poziomy) uszkodzony(plik);
        if (!s.el.empty()) {
            if (g.dol && porownajWpis(s.el.front(), g.dol->klucz, g.dol->rekord) <= 0) uszkodzony(plik);
            if (g.gora && porownajWpis(s.el.back(), g.gora->klucz, g.gora->rekord) >= 0) uszkodzony(plik);
        }
        return s;
    }

    void zakoduj(const Strona& s, unsigned char* b) const
    {
        std::memset(b, 0, kStrona);
        pisz16(b, static_cast<std::uint32_t>(s.el.size()));
        const std::uint32_t poczatek = 2 + 2 * static_cast<std::uint32_t>(maks + 1);
        for (int i = 0; i <= maks; ++i)
            pisz16(b + 2 + 2 * i, poczatek + static_cast<std::uint32_t>(i * dlugoscElementu));
        for (std::size_t i = 0; i < s.el.size(); ++i) {
            unsigned char* e = b + poczatek + i * static_cast<std::size_t>(dlugoscElementu);
            pisz32(e, s.el[i].lewa);
            pisz32(e + 4, s.el[i].rekord);
            std::memcpy(e + 8, s.el[i].klucz.data(), static_cast<std::size_t>(opis.dlugoscKlucza));
        }
        // The rightmost child sits in the item after the last key, with no record.
        pisz32(b + poczatek + s.el.size() * static_cast<std::size_t>(dlugoscElementu), s.prawa);
        if (sprawdzany) podpiszStrone(b, maks);
    }

    // A page held in strony, changed there, written (or kept for the run's end). Should the
    // write fail, the lock's end drops every page held (Blokada).
    void zapiszNaMiejscu(std::uint32_t pozycja, Strona& s)
    {
        unsigned char lokalna[kStrona];
        unsigned char* b = partia ? brudne[pozycja].data() : lokalna;
        zakoduj(s, b);
        s.skrot = skrotStrony(b);
        s.potwierdzona = uzycie;
        zmieniony = true;
        if (!partia) piszBajty(pozycja, b, kStrona);
    }

    void zapisz(std::uint32_t pozycja, Strona s)
    {
        unsigned char lokalna[kStrona];
        unsigned char* b = partia ? brudne[pozycja].data() : lokalna;
        zakoduj(s, b);
        if (!partia) piszBajty(pozycja, b, kStrona);
        s.skrot = skrotStrony(b);
        s.potwierdzona = uzycie;
        strony.wstaw(pozycja, std::move(s));
        zmieniony = true;
    }

    std::uint32_t nowaStrona()
    {
        if (wolna != 0) {
            // A free page is empty and names the next free page (or none) in its first
            // item; anything else is a damaged list, which must not hand out a live page.
            const std::uint32_t p = wolna;
            if (!poprawnaStrona(p)) uszkodzony(plik);
            unsigned char b[kStrona];
            czytajStrone(p, b);
            const std::uint32_t o = czytaj16(b + 2);
            if (czytaj16(b) != 0 || o + 4 > kStrona) uszkodzony(plik);
            const std::uint32_t nastepna = czytaj32(b + o);
            if (nastepna == p || (nastepna != 0 && !poprawnaStrona(nastepna))) uszkodzony(plik);
            wolna = nastepna;
            strony.usun(p);
            return p;
        }
        const std::uint32_t p = rozmiar;
        rozmiar += kStrona;
        return p;
    }

    // A freed page keeps the next free page in its first item.
    void zwolnij(std::uint32_t pozycja)
    {
        Strona pusta;
        pusta.prawa = wolna;
        zapisz(pozycja, pusta);
        strony.usun(pozycja);
        wolna = pozycja;
    }

    // With stan, the whole header in one write: the table's counter, the change counter and the
    // moving fields together (a reader without the lock sees the change counter or the version
    // move, whatever part of the write it meets). Without it the table's counter on disk is left
    // as it is (a reader may have marked the file damaged there): the change counter first,
    // then the rest, as readers without the lock expect.
    void zapiszNaglowek(std::optional<std::uint64_t> stan)
    {
        unsigned char n[kStrona];
        std::memcpy(n, naglowek, kStrona);
        pisz16(n, kSygnatura);
        pisz16(n + hWersja, static_cast<std::uint16_t>(wersja + 1));
        pisz32(n + hKorzen, korzen);
        pisz32(n + hWolna, wolna);
        if (stan) pisz64(n + hStanTabeli, *stan);
        pisz64(n + hLicznikZmian, licznik + 1);
        if (sprawdzany) podpiszNaglowek(n);
        if (stan) {
            piszBajty(0, n, kStrona);
        } else {
            piszBajty(hLicznikZmian, n + hLicznikZmian, 8);
            piszBajty(0, n, 12);
            if (sprawdzany) piszBajty(hZnak, n + hZnak, 8);
        }
        std::memcpy(naglowek, n, kStrona); // the header as it now is on disk, stamps included
        wersja = static_cast<std::uint16_t>(wersja + 1);
        licznik = licznik + 1;
        zmieniony = false;
    }

    // --- runs of changes under one lock --------------------------------------------------

    void rozpocznijPartie()
    {
        if (partia) return;
        zablokuj(F_WRLCK);
        try {
            strony.przytnij(kMaksStronWPamieci);
            odswiez();
        } catch (...) {
            zablokuj(F_UNLCK);
            throw;
        }
        partia = true;
    }

    // The run's pages, those next to each other in one write, then the header.
    void zakonczPartie(std::optional<std::uint64_t> stan)
    {
        if (!partia) return;
        try {
            std::vector<iovec> kawalki;
            std::uint32_t od = 0, dalej = 0;
            const auto wypisz = [&] {
                std::size_t i = 0;
                std::uint32_t gdzie = od;
                while (i < kawalki.size()) {
                    const int ile = static_cast<int>(std::min<std::size_t>(kawalki.size() - i, 512));
                    const ssize_t r = ::pwritev(fd, kawalki.data() + i, ile, gdzie);
                    if (r < 0 && errno == EINTR) continue;
                    if (r != static_cast<ssize_t>(ile) * kStrona) { // short or failed: page by page
                        for (int k = 0; k < ile; ++k)
                            piszBajty(gdzie + static_cast<std::uint32_t>(k) * kStrona,
                                      static_cast<const unsigned char*>(kawalki[i + static_cast<std::size_t>(k)].iov_base),
                                      kStrona);
                    }
                    i += static_cast<std::size_t>(ile);
                    gdzie += static_cast<std::uint32_t>(ile) * kStrona;
                }
                kawalki.clear();
            };
            for (auto& [p, b] : brudne) {
                if (!kawalki.empty() && p != dalej) wypisz();
                if (kawalki.empty()) od = p;
                kawalki.push_back(iovec{b.data(), kStrona});
                dalej = p + kStrona;
            }
            if (!kawalki.empty()) wypisz();
            brudne.clear();
            if (zmieniony) {
                zapiszNaglowek(stan);
            } else if (stan) {
                unsigned char b[8];
                pisz64(b, *stan);
                piszBajty(hStanTabeli, b, sizeof b);
                std::memcpy(naglowek + hStanTabeli, b, sizeof b);
            }
        } catch (...) {
            przerwijPartie();
            throw;
        }
        partia = false;
        zablokuj(F_UNLCK);
    }

    // Nothing of the run reaches the file; what this object knows of it is read again.
    void przerwijPartie() noexcept
    {
        if (!partia) return;
        partia = false;
        brudne.clear();
        strony.clear();
        zmieniony = false;
        rozmiar = 0; // the next lock looks at the file anew
        wersja = 0;
        try {
            zablokuj(F_UNLCK);
        } catch (...) {
        }
    }

    // --- order ---------------------------------------------------------------------------

    const std::array<std::uint8_t, 256>& kolejnosc() const
    {
        return (opis.kodowanie ? opis.kodowanie : &KodowanieZnakow::cp852())->kolejnosc();
    }

    // Byte by byte in alphabetical order; the order is a permutation of the bytes, so equal
    // keys are equal bytes and the keys that begin alike stay together.
    int porownajKlucz(std::string_view a, std::string_view b) const
    {
        // The first byte that differs decides.
        const std::size_t n = std::min(a.size(), b.size());
        const auto [x, y] = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin());
        int r = 0;
        if (x != a.begin() + static_cast<std::ptrdiff_t>(n)) {
            const auto& k = kolejnosc();
            r = static_cast<int>(k[static_cast<unsigned char>(*x)]) - k[static_cast<unsigned char>(*y)];
        } else if (a.size() != b.size()) {
            r = a.size() < b.size() ? -1 : 1;
        }
        r = r < 0 ? -1 : (r > 0 ? 1 : 0);
        return opis.malejacy ? -r : r;
    }

    // A searched key is compared over its own length only.
    int porownajPrzedrostek(std::string_view klucz, std::string_view szukany) const
    {
        return porownajKlucz(klucz.substr(0, std::min(klucz.size(), szukany.size())), szukany);
    }

    // Entries with equal keys follow in record order; a unique index has one per key.
    int porownajWpis(const Element& e, std::string_view klucz, std::uint32_t rekord) const
    {
        const int r = porownajKlucz(e.klucz, klucz);
        if (r != 0 || opis.unikalny) return r;
        return e.rekord < rekord ? -1 : (e.rekord > rekord ? 1 : 0);
    }

    using Warunek = std::function<bool(const Element&)>;

    // The first entry in order for which the condition holds; it must be false, then true.
    std::optional<WpisNtx> pierwszyGdzie(const Warunek& w)
    {
        std::optional<WpisNtx> wynik;
        Granice g;
        std::uint32_t p = korzen;
        for (int glebokosc = 0; p != 0; ++glebokosc) {
            const Strona& s = stronaW(p, glebokosc, g);
            const auto it = std::partition_point(s.el.begin(), s.el.end(), [&](const Element& e) { return !w(e); });
            const auto i = static_cast<std::size_t>(it - s.el.begin());
            if (it != s.el.end()) wynik = WpisNtx{it->klucz, it->rekord};
            p = s.dziecko(i);
            g = g.dziecka(s, i);
        }
        return wynik;
    }

    // The last entry in order for which the condition holds; it must be true, then false.
    std::optional<WpisNtx> ostatniGdzie(const Warunek& w)
    {
        std::optional<WpisNtx> wynik;
        Granice g;
        std::uint32_t p = korzen;
        for (int glebokosc = 0; p != 0; ++glebokosc) {
            const Strona& s = stronaW(p, glebokosc, g);
            const auto it = std::partition_point(s.el.begin(), s.el.end(), w);
            const auto i = static_cast<std::size_t>(it - s.el.begin());
            if (i > 0) wynik = WpisNtx{s.el[i - 1].klucz, s.el[i - 1].rekord};
            p = s.dziecko(i);
            g = g.dziecka(s, i);
        }
        return wynik;
    }

    // --- insertion -----------------------------------------------------------------------

    struct Podzial {
        Element srodek;
        std::uint32_t prawa;
    };

    std::optional<Podzial> wstaw(std::uint32_t p, const Element& nowy, int glebokosc, const Granice& g)
    {
        // The page as held (its address stays while the pages below it change).
        const Strona& trzymana = stronaW(p, glebokosc, g);
        const auto i = static_cast<std::size_t>(
            std::partition_point(trzymana.el.begin(), trzymana.el.end(),
                                 [&](const Element& e) { return porownajWpis(e, nowy.klucz, nowy.rekord) < 0; }) -
            trzymana.el.begin());
        std::optional<Podzial> nizej;
        if (!trzymana.lisc()) {
            nizej = wstaw(trzymana.dziecko(i), nowy, glebokosc + 1, g.dziecka(trzymana, i));
            if (!nizej) return std::nullopt;
        }
        const auto wstawTu = [&](Strona& s) {
            if (!nizej) {
                s.el.insert(s.el.begin() + static_cast<std::ptrdiff_t>(i), nowy);
                return;
            }
            Element e = std::move(nizej->srodek);
            e.lewa = s.dziecko(i);
            s.el.insert(s.el.begin() + static_cast<std::ptrdiff_t>(i), std::move(e));
            s.ustawDziecko(i + 1, nizej->prawa);
        };
        if (static_cast<int>(trzymana.el.size()) < maks) {
            // Room on the page: changed where it is held, without a copy of its keys.
            Strona& s = const_cast<Strona&>(trzymana);
            wstawTu(s);
            zapiszNaMiejscu(p, s);
            return std::nullopt;
        }
        Strona s = trzymana;
        wstawTu(s);
        const std::size_t m = s.el.size() / 2;
        Strona prawa;
        prawa.el.assign(s.el.begin() + static_cast<std::ptrdiff_t>(m) + 1, s.el.end());
        prawa.prawa = s.prawa;
        Podzial wynik{s.el[m], 0};
        s.prawa = s.el[m].lewa;
        s.el.resize(m);
        wynik.srodek.lewa = 0;
        wynik.prawa = nowaStrona();
        zapisz(wynik.prawa, std::move(prawa));
        zapisz(p, std::move(s));
        return wynik;
    }

    void dodaj(const Element& nowy)
    {
        if (auto podzial = wstaw(korzen, nowy, 0, {})) {
            Strona k;
            Element e = std::move(podzial->srodek);
            e.lewa = korzen;
            k.el.push_back(std::move(e));
            k.prawa = podzial->prawa;
            const std::uint32_t p = nowaStrona();
            zapisz(p, std::move(k));
            korzen = p;
            wysokosc = 0;
        }
    }

    // --- deletion ------------------------------------------------------------------------

    Element najwiekszy(std::uint32_t p, int glebokosc, Granice g)
    {
        for (;; ++glebokosc) {
            const Strona& s = stronaW(p, glebokosc, g);
            if (s.lisc()) {
                if (s.el.empty()) uszkodzony(plik);
                return s.el.back();
            }
            g = g.dziecka(s, s.el.size());
            p = s.prawa;
        }
    }

    bool usun(std::uint32_t p, std::string_view klucz, std::uint32_t rekord, int glebokosc, const Granice& g)
    {
        const Strona& trzymana = stronaW(p, glebokosc, g);
        if (trzymana.lisc()) {
            const auto it =
                std::partition_point(trzymana.el.begin(), trzymana.el.end(),
                                     [&](const Element& e) { return porownajWpis(e, klucz, rekord) < 0; });
            if (it == trzymana.el.end() || porownajKlucz(it->klucz, klucz) != 0 || it->rekord != rekord) return false;
            // Changed where it is held, without a copy of its keys.
            Strona& s = const_cast<Strona&>(trzymana);
            s.el.erase(s.el.begin() + (it - trzymana.el.begin()));
            zapiszNaMiejscu(p, s);
            return true;
        }
        Strona s = trzymana;
        const auto it = std::partition_point(s.el.begin(), s.el.end(),
                                             [&](const Element& e) { return porownajWpis(e, klucz, rekord) < 0; });
        const auto i = static_cast<std::size_t>(it - s.el.begin());
        const bool tutaj = it != s.el.end() && porownajKlucz(it->klucz, klucz) == 0 && it->rekord == rekord;
        if (tutaj) {
            // An inner entry gives way to the greatest entry of its left subtree, which is
            // then taken out of that subtree (still bounded by the entry it replaced).
            const Granice lewe = g.dziecka(s, i);
            const Element poprzednik = najwiekszy(s.el[i].lewa, glebokosc + 1, lewe);
            const Element zastapiony = s.el[i];
            s.el[i].klucz = poprzednik.klucz;
            s.el[i].rekord = poprzednik.rekord;
            zapisz(p, s);
            usun(s.el[i].lewa, poprzednik.klucz, poprzednik.rekord, glebokosc + 1, Granice{lewe.dol, &zastapiony});
        } else if (!usun(s.dziecko(i), klucz, rekord, glebokosc + 1, g.dziecka(s, i))) {
            return false;
        }
        napraw(p, i, glebokosc);
        return true;
    }

    // Child i of page p may have fallen below half a page: borrow from a sibling or merge.
    // The siblings are checked against the parent's separators like any page reached.
    void napraw(std::uint32_t p, std::size_t i, int glebokosc)
    {
        if (static_cast<int>(strona(strona(p).dziecko(i)).el.size()) >= polowa) return; // nothing to mend
        Strona rodzic = strona(p);
        const auto rodzenstwo = [&](std::size_t j) -> Strona {
            return stronaW(rodzic.dziecko(j), glebokosc + 1, Granice{}.dziecka(rodzic, j));
        };
        const std::uint32_t pd = rodzic.dziecko(i);
        Strona d = strona(pd);
        if (static_cast<int>(d.el.size()) >= polowa) return;
        if (i > 0) {
            const std::uint32_t pl = rodzic.dziecko(i - 1);
            Strona l = rodzenstwo(i - 1);
            if (static_cast<int>(l.el.size()) > polowa) {
                Element z = rodzic.el[i - 1];
                z.lewa = l.prawa;
                d.el.insert(d.el.begin(), std::move(z));
                rodzic.el[i - 1].klucz = l.el.back().klucz;
                rodzic.el[i - 1].rekord = l.el.back().rekord;
                l.prawa = l.el.back().lewa;
                l.el.pop_back();
                zapisz(pl, std::move(l));
                zapisz(pd, std::move(d));
                zapisz(p, std::move(rodzic));
                return;
            }
        }
        if (i < rodzic.el.size()) {
            const std::uint32_t pp = rodzic.dziecko(i + 1);
            Strona r = rodzenstwo(i + 1);
            if (static_cast<int>(r.el.size()) > polowa) {
                Element z = rodzic.el[i];
                z.lewa = d.prawa;
                d.el.push_back(std::move(z));
                d.prawa = r.el.front().lewa;
                rodzic.el[i].klucz = r.el.front().klucz;
                rodzic.el[i].rekord = r.el.front().rekord;
                r.el.erase(r.el.begin());
                zapisz(pp, std::move(r));
                zapisz(pd, std::move(d));
                zapisz(p, std::move(rodzic));
                return;
            }
        }
        const std::size_t k = i > 0 ? i - 1 : i; // the separator between the merged pair
        if (k >= rodzic.el.size()) return;       // an only child: nothing to merge with
        const std::uint32_t pl = rodzic.dziecko(k);
        const std::uint32_t pp = rodzic.dziecko(k + 1);
        if (pl == pp || pl == p || pp == p) uszkodzony(plik);
        Strona l = k == i ? d : rodzenstwo(k);
        Strona r = k + 1 == i ? d : rodzenstwo(k + 1);
        Element z = rodzic.el[k];
        z.lewa = l.prawa;
        l.el.push_back(std::move(z));
        l.el.insert(l.el.end(), r.el.begin(), r.el.end());
        l.prawa = r.prawa;
        rodzic.el.erase(rodzic.el.begin() + static_cast<std::ptrdiff_t>(k));
        rodzic.ustawDziecko(k, pl);
        zapisz(pl, std::move(l));
        zwolnij(pp);
        zapisz(p, std::move(rodzic));
    }

    bool usunWpis(std::string_view klucz, std::uint32_t rekord)
    {
        const bool usuniety = usun(korzen, klucz, rekord, 0, {});
        const Strona& k = strona(korzen);
        if (k.el.empty() && k.prawa != 0) {
            const std::uint32_t stary = korzen;
            korzen = k.prawa;
            wysokosc = 0;
            zwolnij(stary);
        }
        return usuniety;
    }

    bool jest(std::string_view klucz)
    {
        auto w = pierwszyGdzie([&](const Element& e) { return porownajKlucz(e.klucz, klucz) >= 0; });
        return w && porownajKlucz(w->klucz, klucz) == 0;
    }

    // The entries of the subtree at p whose keys begin with k, in order, appended until the
    // limit; false once an entry past them was met (nothing further can match).
    bool zbierz(std::uint32_t p, std::string_view k, std::size_t limit, std::vector<WpisNtx>& wynik, int glebokosc,
                const Granice& g)
    {
        if (p == 0) return true;
        const Strona& s = stronaW(p, glebokosc, g);
        const auto it = std::partition_point(s.el.begin(), s.el.end(),
                                             [&](const Element& e) { return porownajPrzedrostek(e.klucz, k) < 0; });
        for (auto j = static_cast<std::size_t>(it - s.el.begin());; ++j) {
            if (!zbierz(s.dziecko(j), k, limit, wynik, glebokosc + 1, g.dziecka(s, j)) || wynik.size() >= limit)
                return false;
            if (j == s.el.size()) return true;
            if (porownajPrzedrostek(s.el[j].klucz, k) != 0) return false;
            wynik.push_back(WpisNtx{s.el[j].klucz, s.el[j].rekord});
        }
    }

    void wszystkie(std::uint32_t p, std::vector<WpisNtx>& wynik, int glebokosc, const Granice& g)
    {
        if (p == 0) return;
        const Strona& s = stronaW(p, glebokosc, g);
        for (std::size_t i = 0; i < s.el.size(); ++i) {
            wszystkie(s.el[i].lewa, wynik, glebokosc + 1, g.dziecka(s, i));
            wynik.push_back(WpisNtx{s.el[i].klucz, s.el[i].rekord});
        }
        wszystkie(s.prawa, wynik, glebokosc + 1, g.dziecka(s, s.el.size()));
    }

    // Takes out every entry of a record, wherever its key stands: an entry left under a key
    // the record no longer has would otherwise stay for good.
    bool usunRekord(std::uint32_t rekord)
    {
        std::vector<WpisNtx> wpisy;
        wszystkie(korzen, wpisy, 0, {});
        bool usuniety = false;
        for (const auto& w : wpisy)
            if (w.rekord == rekord) usuniety = usunWpis(w.klucz, w.rekord) || usuniety;
        return usuniety;
    }

    // The table's change counter to write into the header when the lock ends.
    std::optional<std::uint64_t> stanDoZapisu;

    // A change of the file: under a lock of its own and with the header written back, or within
    // the run of changes under way, which holds the lock and writes at its end.
    template <class F> auto zmiana(std::optional<std::uint64_t> stan, F f) -> decltype(f());

    // Holds the index lock for one call and writes the header back when pages changed.
    class Blokada {
    public:
        Blokada(Stan& s, bool zapis) : s_(s), wyjatki_(std::uncaught_exceptions()), zapis_(zapis)
        {
            s_.zablokuj(zapis ? F_WRLCK : F_RDLCK);
            try {
                s_.strony.przytnij(kMaksStronWPamieci);
                s_.odswiez();
            } catch (...) {
                s_.zablokuj(F_UNLCK);
                throw;
            }
        }
        ~Blokada()
        {
            try {
                // A change that failed half-way does not claim the file is in step.
                std::optional<std::uint64_t> stan = s_.stanDoZapisu;
                if (std::uncaught_exceptions() != wyjatki_) stan.reset();
                if (s_.zmieniony) {
                    s_.zapiszNaglowek(stan);
                } else if (stan) {
                    unsigned char b[8];
                    pisz64(b, *stan);
                    s_.piszBajty(hStanTabeli, b, sizeof b);
                }
            } catch (...) {
                s_.strony.clear();
            }
            // A change that failed may have left held pages ahead of the file.
            if (std::uncaught_exceptions() != wyjatki_ && zapis_) s_.strony.clear();
            s_.stanDoZapisu.reset();
            s_.zablokuj(F_UNLCK);
        }
        Blokada(const Blokada&) = delete;
        Blokada& operator=(const Blokada&) = delete;

    private:
        Stan& s_;
        int wyjatki_;
        bool zapis_;
    };
};

template <class F> auto IndeksNtx::Stan::zmiana(std::optional<std::uint64_t> stan, F f) -> decltype(f())
{
    if (partia) return f();
    Blokada b(*this, true);
    stanDoZapisu = stan;
    return f();
}

bool IndeksNtx::utworz(const std::filesystem::path& plik, const OpisIndeksuNtx& opis, std::vector<WpisNtx> wpisy,
                       bool zastap)
{
    if (opis.dlugoscKlucza < 1 || opis.dlugoscKlucza > kMaksKlucz) blad("Nieprawidłowa długość klucza indeksu", plik);
    const auto dl = static_cast<std::size_t>(opis.dlugoscKlucza);
    std::string klucze;
    klucze.reserve(wpisy.size() * dl);
    std::vector<std::uint32_t> rekordy;
    rekordy.reserve(wpisy.size());
    for (auto& w : wpisy) {
        w.klucz.resize(dl, ' ');
        klucze += w.klucz;
        rekordy.push_back(w.rekord);
    }
    return utworz(plik, opis, std::move(klucze), std::move(rekordy), zastap);
}

bool IndeksNtx::utworz(const std::filesystem::path& plik, const OpisIndeksuNtx& opis, std::string klucze,
                       std::vector<std::uint32_t> rekordy, bool zastap, std::uint64_t stanTabeli)
{
    if (opis.dlugoscKlucza < 1 || opis.dlugoscKlucza > kMaksKlucz) blad("Nieprawidłowa długość klucza indeksu", plik);
    const auto dl = static_cast<std::size_t>(opis.dlugoscKlucza);
    if (klucze.size() != rekordy.size() * dl) blad("Nieprawidłowe klucze indeksu", plik);
    Stan s;
    s.plik = plik;
    s.opis = opis;
    s.maks = maksElementow(opis.dlugoscKlucza);
    s.polowa = s.maks / 2;
    s.dlugoscElementu = opis.dlugoscKlucza + 8;

    // The entries are sorted as numbers into the key buffer (fixed-length keys never move),
    // first by the places of their leading sixteen bytes read as two big-endian numbers, so
    // most comparisons touch neither the keys nor the order table.
    const auto& miejsca = s.kolejnosc();
    const auto klucz = [&](std::uint32_t i) { return std::string_view(klucze.data() + i * dl, dl); };
    struct Pozycja {
        std::uint64_t poczatek, dalej;
        std::uint32_t wpis, rekord;
    };
    std::vector<Pozycja> pozycje(rekordy.size());
    for (std::uint32_t i = 0; i < pozycje.size(); ++i) {
        const char* k = klucze.data() + static_cast<std::size_t>(i) * dl;
        std::uint64_t p = 0, q = 0;
        for (std::size_t b = 0; b < 8; ++b)
            p = (p << 8) | (b < dl ? miejsca[static_cast<unsigned char>(k[b])] : 0u);
        for (std::size_t b = 8; b < 16; ++b)
            q = (q << 8) | (b < dl ? miejsca[static_cast<unsigned char>(k[b])] : 0u);
        pozycje[i] = {opis.malejacy ? ~p : p, opis.malejacy ? ~q : q, i, rekordy[i]};
    }
    std::sort(pozycje.begin(), pozycje.end(), [&](const Pozycja& a, const Pozycja& b) {
        if (a.poczatek != b.poczatek) return a.poczatek < b.poczatek;
        if (a.dalej != b.dalej) return a.dalej < b.dalej;
        const int r = dl > 16 ? s.porownajKlucz(klucz(a.wpis).substr(16), klucz(b.wpis).substr(16)) : 0;
        return r != 0 ? r < 0 : a.rekord < b.rekord;
    });
    std::vector<std::uint32_t> kolejnosc(pozycje.size());
    for (std::size_t i = 0; i < pozycje.size(); ++i)
        kolejnosc[i] = pozycje[i].wpis;
    pozycje = {};
    if (opis.unikalny) {
        // The first record of each key stays, as when the rows are appended one by one.
        kolejnosc.erase(std::unique(kolejnosc.begin(), kolejnosc.end(),
                                    [&](std::uint32_t a, std::uint32_t b) { return klucz(a) == klucz(b); }),
                        kolejnosc.end());
    }

    // Pages are laid out level by level from the leaves up; the root comes last. A level is
    // its children (0 at the leaves) with the entries between them; the entries that
    // separate its pages go up to the next level.
    std::vector<unsigned char> bufor(kStrona);
    std::vector<std::uint32_t> dzieci(kolejnosc.size() + 1, 0);
    std::vector<std::uint32_t> wpisyPoziomu = std::move(kolejnosc);
    const std::uint32_t poczatek = 2 + 2 * static_cast<std::uint32_t>(s.maks + 1);
    std::uint32_t korzen = 0;
    for (;;) {
        const std::size_t ileDzieci = dzieci.size();
        const std::size_t stron = (ileDzieci + static_cast<std::size_t>(s.maks)) / static_cast<std::size_t>(s.maks + 1);
        std::vector<std::uint32_t> dzieciWyzej, wpisyWyzej;
        bufor.reserve(bufor.size() + stron * kStrona);
        std::size_t d = 0;
        for (std::size_t j = 0; j < stron; ++j) {
            const std::size_t ile = ileDzieci / stron + (j < ileDzieci % stron ? 1 : 0); // children of page j
            const auto pozycja = static_cast<std::uint32_t>(bufor.size());
            bufor.resize(bufor.size() + kStrona, 0);
            unsigned char* b = bufor.data() + pozycja;
            pisz16(b, static_cast<std::uint32_t>(ile - 1));
            for (int i = 0; i <= s.maks; ++i)
                pisz16(b + 2 + 2 * i, poczatek + static_cast<std::uint32_t>(i * s.dlugoscElementu));
            for (std::size_t k = 0; k < ile; ++k) {
                unsigned char* e = b + poczatek + k * static_cast<std::size_t>(s.dlugoscElementu);
                pisz32(e, dzieci[d + k]);
                if (k + 1 == ile) break; // the rightmost child only
                const std::uint32_t w = wpisyPoziomu[d + k];
                pisz32(e + 4, rekordy[w]);
                std::memcpy(e + 8, klucze.data() + w * dl, dl);
            }
            podpiszStrone(b, s.maks);
            dzieciWyzej.push_back(pozycja);
            if (j + 1 < stron) wpisyWyzej.push_back(wpisyPoziomu[d + ile - 1]);
            d += ile;
        }
        if (stron == 1) {
            korzen = dzieciWyzej.front();
            break;
        }
        dzieci = std::move(dzieciWyzej);
        wpisyPoziomu = std::move(wpisyWyzej);
    }

    unsigned char* n = bufor.data();
    pisz16(n + hSygnatura, kSygnatura);
    pisz16(n + hWersja, 1);
    // A rebuilt file starts its change counter where no cached copy of the old one stands.
    pisz64(n + hLicznikZmian, static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    pisz64(n + hStanTabeli, stanTabeli);
    pisz32(n + hKorzen, korzen);
    pisz32(n + hWolna, 0);
    pisz16(n + hDlugoscElementu, static_cast<std::uint32_t>(s.dlugoscElementu));
    pisz16(n + hDlugoscKlucza, static_cast<std::uint32_t>(opis.dlugoscKlucza));
    pisz16(n + hDziesietne, static_cast<std::uint32_t>(opis.miejscaDziesietne));
    pisz16(n + hMaksElementow, static_cast<std::uint32_t>(s.maks));
    pisz16(n + hPolowa, static_cast<std::uint32_t>(s.polowa));
    piszTekst(n + hWyrazenie, kDlugoscWyrazenia, opis.wyrazenie);
    n[hUnikalny] = opis.unikalny ? 1 : 0;
    n[hMalejacy] = opis.malejacy ? 1 : 0;
    piszTekst(n + hWarunek, kDlugoscWyrazenia, opis.warunek);
    piszTekst(n + hNazwaTagu, kDlugoscNazwyTagu + 1, opis.nazwaTagu);
    podpiszNaglowek(n);

    auto tymczasowy = plik;
    tymczasowy += ".tmp" + std::to_string(::getpid());
    const int fd = otworzPlikDanych(tymczasowy, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) blad("Nie można utworzyć pliku indeksu", plik, errno);
    std::size_t zapisane = 0;
    int bladZapisu = 0;
    while (zapisane < bufor.size()) {
        const ssize_t r = ::write(fd, bufor.data() + zapisane, bufor.size() - zapisane);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            bladZapisu = r < 0 ? errno : EIO;
            break;
        }
        zapisane += static_cast<std::size_t>(r);
    }
    if (::close(fd) != 0 && bladZapisu == 0) bladZapisu = errno;
    if (bladZapisu == 0 && !zastap) {
        // link() never replaces: of two processes building the same file, the first wins.
        const bool dowiazany = dowiazPlikDanych(tymczasowy, plik) == 0;
        const int bladDowiazania = errno;
        const bool zajety = !dowiazany && bladDowiazania == EEXIST;
        usunPlikDanych(tymczasowy);
        if (dowiazany) gPrzebudowy.fetch_add(1, std::memory_order_acq_rel);
        if (dowiazany || zajety) return dowiazany;
        blad("Nie można zapisać pliku indeksu", plik, bladDowiazania);
    }
    if (bladZapisu == 0 && przemianujPlikDanych(tymczasowy, plik) != 0) bladZapisu = errno;
    if (bladZapisu != 0) {
        usunPlikDanych(tymczasowy);
        blad("Nie można zapisać pliku indeksu", plik, bladZapisu);
    }
    gPrzebudowy.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

IndeksNtx::IndeksNtx(const std::filesystem::path& plik, const KodowanieZnakow& kodowanie) : s_(std::make_unique<Stan>())
{
    s_->plik = plik;
    s_->opis.kodowanie = &kodowanie;
    s_->fd = otworzPlikDanych(plik, O_RDWR);
    // A user who may only read the index file reads through it; a change of it then fails to lock.
    if (s_->fd < 0 && errno == EACCES) s_->fd = otworzPlikDanych(plik, O_RDONLY);
    if (s_->fd < 0) blad("Nie można otworzyć pliku indeksu", plik, errno);
    unsigned char n[kStrona];
    s_->czytajBajty(0, n, kStrona); // a file shorter than its header fails here, one without pages at first use
    const int sygnatura = czytaj16(n + hSygnatura);
    auto& o = s_->opis;
    o.dlugoscKlucza = czytaj16(n + hDlugoscKlucza);
    o.miejscaDziesietne = czytaj16(n + hDziesietne);
    o.wyrazenie = tekstZ(n + hWyrazenie, kDlugoscWyrazenia);
    o.unikalny = n[hUnikalny] != 0;
    o.malejacy = n[hMalejacy] != 0;
    o.warunek = tekstZ(n + hWarunek, kDlugoscWyrazenia);
    o.nazwaTagu = tekstZ(n + hNazwaTagu, kDlugoscNazwyTagu + 1);
    s_->dlugoscElementu = czytaj16(n + hDlugoscElementu);
    s_->maks = czytaj16(n + hMaksElementow);
    s_->polowa = czytaj16(n + hPolowa);
    if ((sygnatura != 6 && sygnatura != 7) || o.dlugoscKlucza < 1 || o.dlugoscKlucza > kMaksKlucz ||
        s_->dlugoscElementu != o.dlugoscKlucza + 8 || s_->maks < 2 ||
        2 + (s_->maks + 1) * (2 + s_->dlugoscElementu) > static_cast<int>(kStrona) || s_->polowa < 1 ||
        s_->polowa > s_->maks / 2)
        jx::uszkodzony(plik);
    s_->sprawdzany = maZnak(n);
    std::memcpy(s_->naglowek, n, kStrona);
    if (s_->sprawdzany) {
        // What can be told at once: the header's sum, and the root and the free list's head
        // lying on pages of the file.
        const auto dobry = [&] {
            struct stat st {};
            if (::fstat(s_->fd, &st) != 0) blad("Nie można odczytać pliku indeksu", plik, errno);
            s_->urzadzenie = static_cast<std::uint64_t>(st.st_dev);
            s_->wezel = static_cast<std::uint64_t>(st.st_ino);
            s_->rozmiarSciezki = static_cast<std::uint64_t>(st.st_size);
            const auto rozmiar = static_cast<std::uint64_t>(st.st_size);
            const auto naStronie = [&](std::uint32_t p) {
                return p >= kStrona && p % kStrona == 0 && static_cast<std::uint64_t>(p) + kStrona <= rozmiar;
            };
            const std::uint32_t wolna = czytaj32(n + hWolna);
            return czytaj32(n + hSumaNaglowka) == sumaNaglowka(n) && naStronie(czytaj32(n + hKorzen)) &&
                   (wolna == 0 || naStronie(wolna));
        };
        if (!dobry()) {
            // Read without the lock, the header may have been half-way through another
            // process's write: only what the lock shows counts.
            s_->zablokuj(F_RDLCK);
            bool wynik = false;
            try {
                s_->czytajBajty(0, n, kStrona);
                wynik = dobry();
            } catch (...) {
                s_->zablokuj(F_UNLCK);
                throw;
            }
            s_->zablokuj(F_UNLCK);
            if (!wynik) jx::uszkodzony(plik);
            std::memcpy(s_->naglowek, n, kStrona);
        }
    }
}

bool IndeksNtx::sprawdzany() const
{
    return s_->sprawdzany;
}

void IndeksNtx::uszkodzony()
{
    s_->uszkodzony(s_->plik);
}

std::uint64_t IndeksNtx::uszkodzenia()
{
    return gUszkodzenia.load(std::memory_order_acquire);
}

IndeksNtx::~IndeksNtx() = default;
IndeksNtx::IndeksNtx(IndeksNtx&&) noexcept = default;
IndeksNtx& IndeksNtx::operator=(IndeksNtx&&) noexcept = default;

const OpisIndeksuNtx& IndeksNtx::opis() const
{
    return s_->opis;
}
const std::filesystem::path& IndeksNtx::plik() const
{
    return s_->plik;
}

std::string IndeksNtx::dopasujKlucz(std::string_view klucz) const
{
    std::string k(klucz.substr(0, static_cast<std::size_t>(s_->opis.dlugoscKlucza)));
    k.resize(static_cast<std::size_t>(s_->opis.dlugoscKlucza), ' ');
    return k;
}

bool IndeksNtx::dodaj(std::string_view klucz, std::uint32_t rekord, std::optional<std::uint64_t> stanTabeli)
{
    const std::string k = dopasujKlucz(klucz);
    return s_->zmiana(stanTabeli, [&] {
        if (s_->opis.unikalny && s_->jest(k)) return false;
        s_->dodaj(Element{0, rekord, k});
        return true;
    });
}

bool IndeksNtx::usun(std::string_view klucz, std::uint32_t rekord, std::optional<std::uint64_t> stanTabeli)
{
    const std::string k = dopasujKlucz(klucz);
    return s_->zmiana(stanTabeli, [&] { return s_->usunWpis(k, rekord); });
}

bool IndeksNtx::usunRekord(std::uint32_t rekord, std::optional<std::uint64_t> stanTabeli)
{
    return s_->zmiana(stanTabeli, [&] { return s_->usunRekord(rekord); });
}

void IndeksNtx::zmien(std::string_view staryKlucz, std::string_view nowyKlucz, std::uint32_t rekord,
                      std::optional<std::uint64_t> stanTabeli)
{
    const std::string stary = dopasujKlucz(staryKlucz);
    const std::string nowy = dopasujKlucz(nowyKlucz);
    if (stary == nowy) {
        if (stanTabeli && !s_->partia) ustawStanTabeli(*stanTabeli);
        return;
    }
    s_->zmiana(stanTabeli, [&] {
        // The old entry missing means the file lost step with the table: the record's entries
        // under any other key go, so the record ends up listed once, under its new key.
        if (!s_->usunWpis(stary, rekord)) s_->usunRekord(rekord);
        if (!s_->opis.unikalny || !s_->jest(nowy)) s_->dodaj(Element{0, rekord, nowy});
    });
}

void IndeksNtx::rozpocznijPartie()
{
    s_->rozpocznijPartie();
}

void IndeksNtx::zakonczPartie(std::optional<std::uint64_t> stanTabeli)
{
    s_->zakonczPartie(stanTabeli);
}

void IndeksNtx::przerwijPartie() noexcept
{
    if (s_) s_->przerwijPartie();
}

void IndeksNtx::ustawStanTabeli(std::uint64_t stanTabeli)
{
    // Readers never look at these bytes under the index lock, and every writer holds the
    // table's change lock: eight bytes written need no index lock.
    unsigned char b[8];
    pisz64(b, stanTabeli);
    s_->piszBajty(hStanTabeli, b, sizeof b);
    std::memcpy(s_->naglowek + hStanTabeli, b, sizeof b);
}

std::uint64_t IndeksNtx::stanTabeliZNaglowka() const
{
    return czytaj64(s_->naglowek + hStanTabeli);
}

std::uint64_t IndeksNtx::stanTabeli()
{
    unsigned char b[8];
    s_->czytajBajty(hStanTabeli, b, sizeof b);
    return czytaj64(b);
}

bool IndeksNtx::odnowJesliZastapiony()
{
    struct stat naDysku {};
    struct stat otwarty {};
    if (::stat(s_->plik.c_str(), &naDysku) != 0 || ::fstat(s_->fd, &otwarty) != 0) return false;
    if (naDysku.st_ino == otwarty.st_ino && naDysku.st_dev == otwarty.st_dev) return false;
    *this = IndeksNtx(s_->plik, s_->opis.kodowanie ? *s_->opis.kodowanie : KodowanieZnakow::cp852());
    return true;
}

bool IndeksNtx::takJakNaDysku(bool sciezkaBezZmian)
{
    Stan& s = *s_;
    if (!s.sprawdzany || s.wezel == 0 || s.fd < 0) return false;
    unsigned char n[kStrona];
    // The size as this object knows it: its own pages, else the one seen at the last look.
    std::uint64_t rozmiar = s.rozmiar != 0 ? s.rozmiar : s.rozmiarSciezki;
    if (!s.mapa && !s.mapaProbowana) {
        s.mapaProbowana = true;
        s.mapuj();
    }
    // The mapping is read under a guard: another program may have cut the file short.
    const bool zMapy = s.mapa && kopiujZMapyPliku(n, s.mapa, kStrona);
    if (!sciezkaBezZmian || !zMapy || rozmiar == 0) {
        struct stat st {};
        if (::stat(s.plik.c_str(), &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != s.urzadzenie ||
            static_cast<std::uint64_t>(st.st_ino) != s.wezel)
            return false;
        rozmiar = s.rozmiarSciezki = static_cast<std::uint64_t>(st.st_size);
        if (!zMapy) {
            std::size_t przeczytane = 0;
            while (przeczytane < kStrona) {
                const ssize_t r =
                    ::pread(s.fd, n + przeczytane, kStrona - przeczytane, static_cast<off_t>(przeczytane));
                if (r < 0 && errno == EINTR) continue;
                if (r <= 0) return false;
                przeczytane += static_cast<std::size_t>(r);
            }
        }
    }
    if (std::memcmp(n, s.naglowek, kStrona) != 0) return false;
    ++s.uzycie; // every kept page is compared with the file before its next use
    const auto naStronie = [&](std::uint32_t p) {
        return p >= kStrona && p % kStrona == 0 && static_cast<std::uint64_t>(p) + kStrona <= rozmiar;
    };
    const std::uint32_t wolna = czytaj32(n + hWolna);
    return naStronie(czytaj32(n + hKorzen)) && (wolna == 0 || naStronie(wolna));
}

std::optional<WpisNtx> IndeksNtx::pierwszy()
{
    return s_->odczyt([&] { return s_->pierwszyGdzie([](const Element&) { return true; }); });
}

std::optional<WpisNtx> IndeksNtx::ostatni()
{
    return s_->odczyt([&] { return s_->ostatniGdzie([](const Element&) { return true; }); });
}

std::optional<WpisNtx> IndeksNtx::nastepny(const WpisNtx& po)
{
    return s_->odczyt([&] {
        return s_->pierwszyGdzie([&](const Element& e) { return s_->porownajWpis(e, po.klucz, po.rekord) > 0; });
    });
}

std::optional<WpisNtx> IndeksNtx::poprzedni(const WpisNtx& przed)
{
    return s_->odczyt([&] {
        return s_->ostatniGdzie([&](const Element& e) { return s_->porownajWpis(e, przed.klucz, przed.rekord) < 0; });
    });
}

std::optional<WpisNtx> IndeksNtx::szukaj(std::string_view klucz)
{
    const auto k = klucz.substr(0, static_cast<std::size_t>(s_->opis.dlugoscKlucza));
    return s_->odczyt(
        [&] { return s_->pierwszyGdzie([&](const Element& e) { return s_->porownajPrzedrostek(e.klucz, k) >= 0; }); });
}

std::optional<WpisNtx> IndeksNtx::szukajOstatni(std::string_view klucz)
{
    const auto k = klucz.substr(0, static_cast<std::size_t>(s_->opis.dlugoscKlucza));
    return s_->odczyt(
        [&] { return s_->ostatniGdzie([&](const Element& e) { return s_->porownajPrzedrostek(e.klucz, k) <= 0; }); });
}

int IndeksNtx::porownajPrzedrostek(std::string_view klucz, std::string_view szukany) const
{
    return s_->porownajPrzedrostek(klucz, szukany.substr(0, static_cast<std::size_t>(s_->opis.dlugoscKlucza)));
}

std::vector<WpisNtx> IndeksNtx::zakres(std::string_view klucz, std::size_t limit)
{
    const auto k = klucz.substr(0, static_cast<std::size_t>(s_->opis.dlugoscKlucza));
    return s_->odczyt([&] {
        std::vector<WpisNtx> wynik;
        s_->zbierz(s_->korzen, k, limit, wynik, 0, {});
        return wynik;
    });
}

std::vector<WpisNtx> IndeksNtx::wszystkie()
{
    return s_->odczyt([&] {
        std::vector<WpisNtx> wynik;
        s_->wszystkie(s_->korzen, wynik, 0, {});
        return wynik;
    });
}

std::string IndeksNtx::kluczLiczby(double liczba, int dlugosc, int miejscaDziesietne)
{
    char bufor[64];
    std::snprintf(bufor, sizeof bufor, "%*s", dlugosc, tekstStaly(std::fabs(liczba), miejscaDziesietne).c_str());
    std::string t(bufor);
    if (static_cast<int>(t.size()) > dlugosc) t = t.substr(t.size() - static_cast<std::size_t>(dlugosc));
    for (char& c : t)
        if (c == ' ') c = '0';
    if (liczba < 0 && wJednostkach(liczba, miejscaDziesietne).value_or(1) != 0) {
        for (char& c : t)
            if (c >= '0' && c <= '9') c = static_cast<char>(',' - (c - '0'));
    }
    return t;
}

} // namespace jx
