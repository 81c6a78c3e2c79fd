#include "TabelaDbf.h"
#include "SilnikTabeliSql.h"

#include "BladWykonania.h"
#include "Cytat.h"
#include "DziennikRekordow.h"
#include "Komunikaty.h"
#include "OpisBledu.h"
#include "PlikiDanych.h"
#include "Sciezki.h"
#include "Tekst.h"
#include "Trwalosc.h"

#include <fcntl.h>
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <set>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

namespace jx {

namespace fs = std::filesystem;

namespace {

// A file that may not grow (a file-size limit) is an error the write reports (EFBIG), like a full
// disk, never the signal that would end the program half-way through a change: so in every
// program that links the table layer, before its first table is made or opened (and at its
// start, when this file is linked in). A disposition the program set itself is kept.
void bezSygnaluRozmiaruPliku()
{
    static std::once_flag raz;
    std::call_once(raz, [] {
        struct sigaction s {};
        if (::sigaction(SIGXFSZ, nullptr, &s) == 0 && s.sa_handler == SIG_DFL && !(s.sa_flags & SA_SIGINFO))
            ::signal(SIGXFSZ, SIG_IGN);
    });
}

[[maybe_unused]] const bool kBezSygnaluRozmiaruPliku = (bezSygnaluRozmiaruPliku(), true);

constexpr std::size_t kBlokMemo = 512;
constexpr char kKoniecPliku = 0x1A;

std::uint32_t czytajU32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t czytajU16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
void zapiszU32(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

bool czytajWszystko(int fd, void* bufor, std::size_t ile, std::uint64_t gdzie, std::size_t* przeczytano = nullptr)
{
    auto* p = static_cast<char*>(bufor);
    std::size_t razem = 0;
    while (razem < ile) {
        const ssize_t n = ::pread(fd, p + razem, ile - razem, static_cast<off_t>(gdzie + razem));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        razem += static_cast<std::size_t>(n);
    }
    if (przeczytano) *przeczytano = razem;
    return razem == ile;
}

// Whole records from od on, read with pread; gives how many were read whole.
std::uint32_t czytajRekordyZPliku(int fd, std::uint64_t od, std::size_t dlugoscRekordu, std::uint32_t ile, char* bufor)
{
    std::size_t przeczytano = 0;
    czytajWszystko(fd, bufor, static_cast<std::size_t>(ile) * dlugoscRekordu, od, &przeczytano);
    return static_cast<std::uint32_t>(przeczytano / dlugoscRekordu);
}

// Reads from a table's mapping are guarded: another program may have cut the file short,
// and a page past its end raises SIGBUS, which then only makes the read fall back to pread.
// Volatile, so the compiler keeps the stores around the copy that the handler reads.
thread_local sigjmp_buf* volatile tOchronaOdczytu = nullptr;
struct sigaction gPoprzedniSigbus {};

// Shared mappings of other files that a program may cut short (the record journals), written
// as well as read: a fault in one maps zeros in its place, private to this process, and marks
// it cut, so the access goes on and its user tells the user.
struct ChronionaMapaPliku {
    std::atomic<char*> adres{nullptr};
    std::atomic<std::size_t> dlugosc{0};
    std::atomic<std::atomic<bool>*> uciety{nullptr};
};
ChronionaMapaPliku gChronioneMapy[1024];
std::mutex gBlokadaChronionychMap;

bool naSigbusMapyPliku(const void* gdzie)
{
    for (ChronionaMapaPliku& m : gChronioneMapy) {
        char* a = m.adres.load();
        if (!a || gdzie < a || gdzie >= a + m.dlugosc.load()) continue;
        if (::mmap(a, m.dlugosc.load(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
            MAP_FAILED)
            return false;
        m.uciety.load()->store(true);
        return true;
    }
    return false;
}

void naSigbus(int sygnal, siginfo_t* info, void* kontekst)
{
    if (info && naSigbusMapyPliku(info->si_addr)) return;
    if (sigjmp_buf* b = tOchronaOdczytu) {
        tOchronaOdczytu = nullptr;
        siglongjmp(*b, 1);
    }
    // Not a read of a mapped table: whatever was installed before handles it.
    if (gPoprzedniSigbus.sa_flags & SA_SIGINFO) {
        gPoprzedniSigbus.sa_sigaction(sygnal, info, kontekst);
    } else if (gPoprzedniSigbus.sa_handler != SIG_DFL && gPoprzedniSigbus.sa_handler != SIG_IGN) {
        gPoprzedniSigbus.sa_handler(sygnal);
    } else {
        ::signal(SIGBUS, SIG_DFL);
        ::raise(SIGBUS);
    }
}

bool ochronaOdczytu()
{
    static const bool zainstalowana = [] {
        struct sigaction sa {};
        sa.sa_sigaction = naSigbus;
        sa.sa_flags = SA_SIGINFO | SA_NODEFER; // SIGBUS stays unblocked, so the jump back needs no mask
        sigemptyset(&sa.sa_mask);
        if (::sigaction(SIGBUS, &sa, &gPoprzedniSigbus) != 0) return false;
        // A sanitizer may keep SIGBUS to itself and drop the request: then nothing is mapped.
        struct sigaction jest {};
        return ::sigaction(SIGBUS, nullptr, &jest) == 0 && (jest.sa_flags & SA_SIGINFO) &&
               jest.sa_sigaction == naSigbus;
    }();
    return zainstalowana;
}

bool kopiujZMapy(void* cel, const void* zrodlo, std::size_t ile)
{
    sigjmp_buf b;
    if (sigsetjmp(b, 0) != 0) return false;
    tOchronaOdczytu = &b;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(cel, zrodlo, ile);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    tOchronaOdczytu = nullptr;
    return true;
}

// The deleted flag and the ranges of ile records of dl bytes each, from the mapping to the same
// places of cel; false when the file was cut short under the copy.
bool kopiujZakresyZMapy(char* cel, const char* zrodlo, std::size_t dl, std::uint32_t ile,
                        const std::vector<std::pair<std::size_t, std::size_t>>& zakresy)
{
    sigjmp_buf b;
    if (sigsetjmp(b, 0) != 0) return false;
    tOchronaOdczytu = &b;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    for (std::uint32_t i = 0; i < ile; ++i) {
        const std::size_t r = static_cast<std::size_t>(i) * dl;
        cel[r] = zrodlo[r];
        for (const auto& [od, ileBajtow] : zakresy)
            std::memcpy(cel + r + od, zrodlo + r + od, ileBajtow);
    }
    std::atomic_signal_fence(std::memory_order_seq_cst);
    tOchronaOdczytu = nullptr;
    return true;
}

} // namespace

bool kopiujZMapyPliku(void* cel, const void* zrodlo, std::size_t ile)
{
    return ochronaOdczytu() && kopiujZMapy(cel, zrodlo, ile);
}

bool chronMapePliku(void* adres, std::size_t dlugosc, std::atomic<bool>* uciety)
{
    if (!ochronaOdczytu()) return false;
    // The handler reads a place's length and mark only once its address is there.
    std::lock_guard l(gBlokadaChronionychMap);
    for (ChronionaMapaPliku& m : gChronioneMapy) {
        if (m.adres.load() != nullptr) continue;
        m.dlugosc.store(dlugosc);
        m.uciety.store(uciety);
        m.adres.store(static_cast<char*>(adres));
        return true;
    }
    return false;
}

void zwolnijMapePliku(void* adres)
{
    std::lock_guard l(gBlokadaChronionychMap);
    for (ChronionaMapaPliku& m : gChronioneMapy)
        if (m.adres.load() == adres) m.adres.store(nullptr);
}

namespace {

// Takes (F_RDLCK shared, F_WRLCK exclusive) or gives back (F_UNLCK) the byte that tells other
// programs how the file is open; never waits.
bool blokadaTrybuOtwarcia(int fd, short typ)
{
    struct flock fl {};
    fl.l_type = typ;
    fl.l_whence = SEEK_SET;
    fl.l_start = TabelaDbf::kBlokadaOtwarcia;
    fl.l_len = 1;
    int r;
    while ((r = ::fcntl(fd, F_SETLK, &fl)) != 0 && errno == EINTR) {
    }
    return r == 0;
}

bool zapiszWszystko(int fd, const void* bufor, std::size_t ile, std::uint64_t gdzie)
{
    return zapiszCalosc(fd, bufor, ile, gdzie);
}

std::uint64_t rozmiarPliku(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

void dzisiejszaData(unsigned char* p)
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    p[0] = static_cast<unsigned char>(tm.tm_year); // years since 1900, as dBASE keeps them
    p[1] = static_cast<unsigned char>(tm.tm_mon + 1);
    p[2] = static_cast<unsigned char>(tm.tm_mday);
}

// Why a number does not fit a numeric column, as the rest of a sentence about a window's field.
std::string powodLiczby(const PoleTabeli& p, double liczba)
{
    const int n = std::max(p.dlugosc - p.dziesietne - (p.dziesietne > 0 ? 1 : 0) - (liczba < 0 ? 1 : 0), 0);
    const int d = n % 10;
    const char* cyfr = n == 1 ? "cyfrę" : d >= 2 && d <= 4 && (n % 100 < 12 || n % 100 > 14) ? "cyfry" : "cyfr";
    return "zawiera liczbę, której nie można w nim zapisać: mieści najwyżej " + std::to_string(n) + " " + cyfr +
           " przed przecinkiem";
}

std::string opisPola(const PoleTabeli& p)
{
    std::string s = p.nazwa + " (" + p.typ + " " + std::to_string(p.dlugosc);
    if (p.typ == 'N' || p.typ == 'F') s += "," + std::to_string(p.dziesietne);
    return s + ")";
}

// Checks one field description; gives the reason it is wrong, empty when it is right.
std::string bladPola(const PoleTabeli& p)
{
    if (p.nazwa.empty() || p.nazwa.size() > 10) return "nieprawidłowa nazwa pola \"" + p.nazwa + "\"";
    for (char c : p.nazwa)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return "nieprawidłowa nazwa pola \"" + p.nazwa + "\"";
    bool dobra = false;
    switch (p.typ) {
    case 'C':
        dobra = p.dlugosc >= 1 && p.dlugosc <= 254 && p.dziesietne == 0;
        break;
    case 'N':
    case 'F':
        dobra = p.dlugosc >= 1 && p.dlugosc <= 20 && p.dziesietne >= 0 &&
                (p.dziesietne == 0 || p.dziesietne <= p.dlugosc - 2);
        break;
    case 'D':
        dobra = p.dlugosc == 8;
        break;
    case 'L':
        dobra = p.dlugosc == 1;
        break;
    case 'M':
        dobra = p.dlugosc == 10;
        break;
    case 'I':
        dobra = p.dlugosc == 4;
        break;
    default:
        return "nieznany typ pola " + p.nazwa + " (" + std::string(1, p.typ) + ")";
    }
    return dobra ? std::string() : "nieprawidłowa długość pola " + opisPola(p);
}

} // namespace

std::optional<StempelFolderu> stempelFolderu(const fs::path& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
    return StempelFolderu{static_cast<std::int64_t>(st.st_dev),
                          static_cast<std::int64_t>(st.st_ino),
                          st.st_mtim.tv_sec,
                          st.st_mtim.tv_nsec,
                          st.st_ctim.tv_sec,
                          st.st_ctim.tv_nsec};
}

// Whether a file system of this type is one of the local Linux ones, which stamp a change with
// the kernel's clock cut to a second at most.
static bool lokalnyLinuksa(const struct statfs& f)
{
    switch (static_cast<unsigned long>(f.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // XFS
    case 0x9123683E: // Btrfs
    case 0x01021994: // tmpfs
    case 0xF2F52010: // F2FS
        return true;
    default:
        return false;
    }
}

// A file system stamps a change with the clock's time cut to its precision, so a time of the
// current step may be given again to a later change. The local Linux file systems cut to a
// second at most: a time of an earlier second than the clock's is safe. Others (FAT keeps two
// seconds, a network share another computer's clock, which may run ahead or behind) are trusted
// only with times a few seconds old; a time from the future is never safe.
bool ustalonyStempel(const fs::path& folder, const StempelFolderu& s)
{
    struct timespec t {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &t);
    const std::int64_t teraz = t.tv_sec;
    if (s[2] + 3 < teraz && s[4] + 3 < teraz) return true;
    if (s[2] >= teraz || s[4] >= teraz) return false;
    struct statfs f {};
    return ::statfs(folder.c_str(), &f) == 0 && lokalnyLinuksa(f);
}

// ---- the process-wide registry of open table files ----

struct RejestrTabel {
    std::mutex blokada;
    std::map<std::string, std::weak_ptr<TabelaDbf>> otwarte;
    // Parked tables, the longest parked first. A file is either open or parked, never both, so
    // the process keeps one descriptor of it (closing a second one would drop its locks).
    std::vector<std::unique_ptr<TabelaDbf>> odlozone;
    // The thread that gives back the open-mode locks of tables parked for longer than
    // kTrzymanieBlokadyOdlozonej; started at the first park. Both are made anew in a forked
    // child, where the parent's thread does not run (the old ones are left as they are).
    std::thread* zwalniacz = nullptr;
    std::condition_variable* budzik = new std::condition_variable;
    bool spi = false; // the thread waits with no time set (no parked table holds a lock)
    bool koniec = false;

    static RejestrTabel& instancja()
    {
        static RejestrTabel r;
        // A forked child (another workstation in a test, a helper started by the program) must
        // not take its parent's parked tables for its own: their index files share the parent's
        // open-file locks. It leaves them alone, neither using nor closing them.
        static const bool wRozwidleniu = [] {
            ::pthread_atfork([] { r.blokada.lock(); }, [] { r.blokada.unlock(); },
                             [] {
                                 for (auto& t : r.odlozone)
                                     (void)t.release();
                                 r.odlozone.clear();
                                 r.zwalniacz = nullptr;
                                 r.spi = false;
                                 r.budzik = new std::condition_variable;
                                 r.blokada.unlock();
                             });
            return true;
        }();
        (void)wRozwidleniu;
        return r;
    }

    ~RejestrTabel()
    {
        {
            std::lock_guard l(blokada);
            koniec = true;
        }
        budzik->notify_all();
        if (zwalniacz) {
            zwalniacz->join();
            delete zwalniacz;
        }
        delete budzik;
        budzik = nullptr;
    }

    // A table just parked with its lock: the thread gives the lock back after a while. A
    // thread waiting for an earlier time needs no word: the new table's time comes later.
    void odlozonoZBlokada()
    {
        if (!zwalniacz)
            zwalniacz = new std::thread([this] { zwalniaj(); });
        else if (spi)
            budzik->notify_one();
    }

    void zwalniaj()
    {
        std::unique_lock l(blokada);
        while (!koniec) {
            const auto teraz = std::chrono::steady_clock::now();
            auto najblizej = std::chrono::steady_clock::time_point::max();
            for (auto it = odlozone.begin(); it != odlozone.end();) {
                TabelaDbf& t = **it;
                if (t.trzymaBlokade_ && teraz - t.odlozonaOd_ >= TabelaDbf::kTrzymanieBlokadyOdlozonej) {
                    t.trzymaBlokade_ = false;
                    // A lock that cannot be given back goes with the descriptor.
                    if (!blokadaTrybuOtwarcia(t.fd_, F_UNLCK)) {
                        it = odlozone.erase(it);
                        continue;
                    }
                } else if (t.trzymaBlokade_) {
                    najblizej = std::min(najblizej, t.odlozonaOd_ + TabelaDbf::kTrzymanieBlokadyOdlozonej);
                }
                ++it;
            }
            spi = najblizej == std::chrono::steady_clock::time_point::max();
            if (spi)
                budzik->wait(l);
            else
                budzik->wait_until(l, najblizej);
            spi = false;
        }
    }

    // The parked table of a path whose folder's look can be trusted; nullptr when none is.
    TabelaDbf* odlozonaPodSciezka(const std::string& sciezka) const
    {
        for (const auto& t : odlozone)
            if (t->folder_ && t->sciezka_.native() == sciezka) return t.get();
        return nullptr;
    }

    // The parked table of a file, taken out; nullptr when none is.
    std::unique_ptr<TabelaDbf> wyjmij(const std::string& klucz)
    {
        for (auto it = odlozone.begin(); it != odlozone.end(); ++it)
            if ((*it)->kluczRejestru_ == klucz) {
                std::unique_ptr<TabelaDbf> t = std::move(*it);
                odlozone.erase(it);
                return t;
            }
        return nullptr;
    }

    // The table in use from now on, closed (or parked) by its last user.
    std::shared_ptr<TabelaDbf> udostepnij(std::unique_ptr<TabelaDbf> t)
    {
        std::shared_ptr<TabelaDbf> wspolna(t.release(), &TabelaDbf::zwolnij);
        otwarte[wspolna->kluczRejestru_] = wspolna;
        return wspolna;
    }
};

namespace {

thread_local bool bezDowiazan = false;
thread_local bool doOdczytu = false; // the open under way is otworzDoOdczytu's

// Refuses the path when it is a symbolic link (while this thread opens no table through one).
void odmowDowiazania(const fs::path& plik)
{
    struct stat st {};
    if (bezDowiazan && ::lstat(plik.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        throw BladWykonania("Plik \"" + plik.string() +
                            "\" jest dowiązaniem symbolicznym: tabela nie zostanie otwarta.");
}

} // namespace

TabelaDbf::BezDowiazan::BezDowiazan() : poprzednio_(bezDowiazan)
{
    bezDowiazan = true;
}

TabelaDbf::BezDowiazan::~BezDowiazan()
{
    bezDowiazan = poprzednio_;
}

std::shared_ptr<TabelaDbf> TabelaDbf::otworz(const fs::path& plikDbf, TrybOtwarcia tryb)
{
    bezSygnaluRozmiaruPliku();
    odmowDowiazania(plikDbf);
    if (bezDowiazan)
        if (const fs::path dbt = znajdzPlikBezWielkosciLiter(plikDbf.parent_path(), plikDbf.stem().string() + ".DBT");
            !dbt.empty())
            odmowDowiazania(dbt);
    auto& rejestr = RejestrTabel::instancja();
    const fs::path folder = plikDbf.parent_path();
    // The folder first: a name changed after this look shows at the next one.
    std::optional<StempelFolderu> stempel;
    bool folderObejrzany = false;
    if (tryb == TrybOtwarcia::Wspolny && !doOdczytu) {
        // A parked table of this path, its folder as it was when the path was last found to
        // name the table's file: no name in the folder changed since, so the path names it
        // still, and the file's own look is not needed.
        std::unique_lock lock(rejestr.blokada);
        if (TabelaDbf* odlozona = rejestr.odlozonaPodSciezka(plikDbf.native())) {
            stempel = stempelFolderu(folder);
            folderObejrzany = true;
            if (stempel && stempel == odlozona->folder_) {
                std::unique_ptr<TabelaDbf> t = rejestr.wyjmij(odlozona->kluczRejestru_);
                if (t->wznow(plikDbf, std::nullopt)) {
                    std::lock_guard s(t->blokadaSchowka_);
                    t->stempelOtwarcia_ = stempel;
                    return rejestr.udostepnij(std::move(t));
                }
            }
        }
    }
    // Every name on the way from the data root looked at (a parked table found above was opened
    // through the door, and its folder is still the one it was then).
    odmowDowiazanNaSciezce(plikDbf);
    if (!folderObejrzany) stempel = stempelFolderu(folder);
    const auto zapamietajFolder = [&](TabelaDbf& t) {
        t.folder_ = stempel && ustalonyStempel(folder, *stempel) ? stempel : std::nullopt;
        std::lock_guard s(t.blokadaSchowka_);
        t.stempelOtwarcia_ = stempel;
    };
    const auto czekanieDo = std::chrono::steady_clock::now() + kCzekanieNaWylacznosc;
    // A file is known by its device and inode: one stat per open, where resolving the path
    // would look at every folder on the way.
    struct stat st {};
    if (::stat(plikDbf.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        // A parked table of a file removed from this path keeps it no longer.
        std::error_code e;
        const fs::path sciezka =
            plikDbf.is_absolute() ? plikDbf.lexically_normal() : fs::absolute(plikDbf, e).lexically_normal();
        std::lock_guard l(rejestr.blokada);
        std::erase_if(rejestr.odlozone, [&](const auto& o) { return o->sciezka_ == sciezka; });
        throw BladWykonania("Nie odnaleziono pliku bazy danych \"" + plikDbf.string() + "\".");
    }
    const std::string klucz = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    for (;;) {
        std::unique_lock lock(rejestr.blokada);
        const auto it = rejestr.otwarte.find(klucz);
        if (it != rejestr.otwarte.end()) {
            auto istniejaca = it->second.lock();
            if (!istniejaca) {
                // Its last user is closing it right now; wait until its descriptor is gone,
                // since closing it would drop the locks of a new one.
                lock.unlock();
                std::this_thread::yield();
                continue;
            }
            if (tryb == TrybOtwarcia::Wylaczny || istniejaca->wylaczny())
                throw BladWykonania("Plik bazy danych \"" + plikDbf.string() +
                                    "\" jest już otwarty i nie może być otwarty na wyłączność.");
            // One opened only to be read is closed by its reader in a moment.
            if (istniejaca->dlaOdczytu_ && !doOdczytu) {
                lock.unlock();
                istniejaca.reset();
                std::this_thread::yield();
                continue;
            }
            return istniejaca;
        }
        // The file parked: used again by a shared open when it is as it was. An exclusive open
        // (indexing, repair, a new structure) closes it first, as does a changed file. It is
        // closed while the registry is locked, so no new descriptor of the file exists yet.
        if (std::unique_ptr<TabelaDbf> odlozona = rejestr.wyjmij(klucz)) {
            if (tryb == TrybOtwarcia::Wspolny && !doOdczytu &&
                odlozona->wznow(plikDbf, static_cast<std::uint64_t>(st.st_size))) {
                zapamietajFolder(*odlozona);
                return rejestr.udostepnij(std::move(odlozona));
            }
        }

        std::unique_ptr<TabelaDbf> t(new TabelaDbf());
        t->sciezka_ = plikDbf.is_absolute() ? plikDbf.lexically_normal() : fs::absolute(plikDbf).lexically_normal();
        // A parked table of the file that was at this path before (one renamed or copied over
        // it) is of no more use.
        std::erase_if(rejestr.odlozone, [&](const auto& o) { return o->sciezka_ == t->sciezka_; });
        t->kluczRejestru_ = klucz;
        t->tryb_ = tryb;
        const int nieDowiazanie = bezDowiazan ? O_NOFOLLOW : 0;
        t->dlaOdczytu_ = doOdczytu;
        t->odkladana_ = !doOdczytu;
        t->fd_ = doOdczytu ? -1 : otworzPlikDanych(plikDbf, O_RDWR | nieDowiazanie);
        // A table the user may only read is opened for reading (writes are refused with a message).
        if (doOdczytu ||
            (t->fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM) && tryb == TrybOtwarcia::Wspolny)) {
            t->fd_ = otworzPlikDanych(plikDbf, O_RDONLY | nieDowiazanie);
            t->tylkoDoOdczytu_ = t->fd_ >= 0;
        }
        if (t->fd_ < 0)
            throw BladWykonania("Nie można otworzyć pliku bazy danych \"" + plikDbf.string() +
                                "\": " + powodOtwarciaPlikuDanych(plikDbf, errno) + ".");
        struct stat otwarty {};
        if (::fstat(t->fd_, &otwarty) != 0 || otwarty.st_dev != st.st_dev || otwarty.st_ino != st.st_ino) {
            // Another file was renamed into place between the look and the open: look again.
            // Closing a descriptor of a file this process has open would drop its locks, so
            // in that (rare) case the descriptor is left open. A parked table of the file
            // loses its open-mode lock with it and takes it again when used.
            const std::string inny = std::to_string(otwarty.st_dev) + ":" + std::to_string(otwarty.st_ino);
            if (rejestr.otwarte.count(inny)) t->fd_ = -1;
            for (auto& o : rejestr.odlozone)
                if (o->kluczRejestru_ == inny) o->trzymaBlokade_ = false;
            t.reset();
            lock.unlock();
            return otworz(plikDbf, tryb);
        }
        if (!blokadaTrybuOtwarcia(t->fd_, tryb == TrybOtwarcia::Wylaczny ? F_WRLCK : F_RDLCK)) {
            // Another program may hold the lock only for the moment its parked table keeps it:
            // an exclusive open tries again for a while. This descriptor is the process's only
            // one of the file (none is open or parked), so closing it drops no lock.
            if (tryb == TrybOtwarcia::Wylaczny && std::chrono::steady_clock::now() < czekanieDo) {
                t.reset();
                lock.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            throw BladWykonania("Plik bazy danych \"" + plikDbf.string() +
                                (tryb == TrybOtwarcia::Wylaczny ? "\" jest używany przez inny program."
                                                                : "\" jest otwarty na wyłączność przez inny program."));
        }
        t->wczytajNaglowek();
        t->otworzMemo();
        // A record a writer killed half-way left in the journal is written whole again first.
        // A writer that cannot write through the journal the others use writes nothing.
        std::vector<std::string> uwagi;
        bool niezgodne = false;
        t->dziennik_ = DziennikRekordow::otworz(t->sciezka_, t->fd_, static_cast<std::uint64_t>(st.st_dev),
                                                static_cast<std::uint64_t>(st.st_ino), t->dlugoscNaglowka_,
                                                t->dlugoscRekordu_, tryb == TrybOtwarcia::Wylaczny, kPoczatekBlokad,
                                                t->tylkoDoOdczytu_, &t->odmowaZapisu_, &uwagi, &niezgodne);
        for (const std::string& u : uwagi)
            t->zglosUwage(u);
        if (niezgodne) t->uniewaznijIndeksy();
        if (t->dziennik_) t->zglosRozdarte(t->dziennik_->dokonczPorzucone());
        t->przyjmijDopisane();
        t->naprawLiczbeRekordow(rozmiarPliku(t->fd_));
        t->usunNiezapisaneDopisane();
        zapamietajFolder(*t);
        return rejestr.udostepnij(std::move(t));
    }
}

std::shared_ptr<TabelaDbf> TabelaDbf::otworzDoOdczytu(const fs::path& plikDbf)
{
    const bool poprzednio = std::exchange(doOdczytu, true);
    try {
        auto t = otworz(plikDbf, TrybOtwarcia::Wspolny);
        doOdczytu = poprzednio;
        return t;
    } catch (...) {
        doOdczytu = poprzednio;
        throw;
    }
}

void TabelaDbf::ustalPrzedKopia(const fs::path& plikDbf)
{
    ustalPodBlokada(plikDbf, nullptr);
}

namespace {

// The whole file read through a descriptor the caller keeps (closing another one of the same
// file would drop this process's locks on it).
std::string czytajCaly(int fd, const fs::path& plik)
{
    std::string w;
    char bufor[1 << 16];
    for (;;) {
        const ssize_t n = ::pread(fd, bufor, sizeof bufor, static_cast<off_t>(w.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw BladWykonania("Nie można odczytać pliku \"" + plik.string() + "\": " + opisBleduSystemu(errno) + ".");
        if (n == 0) return w;
        w.append(bufor, static_cast<std::size_t>(n));
    }
}

} // namespace

TabelaDbf::KopiaTabeli TabelaDbf::odczytajDoKopii(const fs::path& plikDbf)
{
    KopiaTabeli k;
    k.tabela = ustalPodBlokada(plikDbf, [&](TabelaDbf& t) {
        k.dbf = czytajCaly(t.fd_, t.sciezka_);
        if (t.memoFd_ >= 0) {
            k.dbt = czytajCaly(t.memoFd_, t.sciezkaMemo_);
            k.plikMemo = t.sciezkaMemo_;
        }
    });
    return k;
}

bool TabelaDbf::ustalPodBlokada(const fs::path& plikDbf, const std::function<void(TabelaDbf&)>& czytaj)
{
    const std::string nie = "Tabela \"" + plikDbf.string() + "\" nie może zostać skopiowana ani spakowana: ";
    std::shared_ptr<TabelaDbf> t;
    try {
        t = otworz(plikDbf, TrybOtwarcia::Wspolny);
        // What this process wrote is on the disk before the table is held (its syncs give kept
        // locks back, which would open holes in the file lock).
        t->utrwal();
    } catch (const std::exception& e) {
        // A file no program opens as a table, with no record journal beside it, is written by no
        // one: read for a copy, it is taken as it is.
        if (czytaj) {
            struct stat j {};
            fs::path jxr = plikDbf, JXR = plikDbf;
            if (::lstat(jxr.replace_extension(".jxr").c_str(), &j) != 0 &&
                ::lstat(JXR.replace_extension(".JXR").c_str(), &j) != 0)
                return false;
        }
        // A file whose header no program reads as a table has no rows anyone is shown, and no
        // journal can apply to it: it is copied as it is, for whoever mends it later.
        const std::string n = czytajPlikDanych(plikDbf, 12);
        const auto bajt = [&](std::size_t i) { return static_cast<unsigned char>(n[i]); };
        std::error_code blad;
        const std::uint64_t rozmiar = fs::file_size(plikDbf, blad);
        if (n.size() < 12 || (bajt(8) | (bajt(9) << 8)) < 33 || (bajt(10) | (bajt(11) << 8)) == 0 || blad ||
            rozmiar < static_cast<std::uint64_t>(bajt(8) | (bajt(9) << 8)))
            return false;
        throw BladWykonania(nie + trescBledu(e));
    }
    // The whole table at one moment: under its file lock no writer or appender (of another
    // program or thread) is half-way through a row. A user who may only read holds it for reading.
    // A user whose writes the journal refuses (one it may not write or make) holds it for reading
    // too: with nothing pending the table is copied as it is, anything pending refuses the copy.
    const char kopia = 0;
    const bool doOdczytu = t->tylkoDoOdczytu_ || !t->odmowaZapisu_.empty();
    try {
        const bool ma = doOdczytu ? t->blokadaJadra(F_RDLCK, kPoczatekBlokad, kDlugoscBlokadyPliku, true, std::nullopt)
                                  : t->zablokujPlik(&kopia, true);
        if (!ma)
            throw BladWykonania("tabela jest zablokowana" +
                                t->ktoBlokujeWJadrze(kPoczatekBlokad, kDlugoscBlokadyPliku));
    } catch (const std::exception& e) {
        t->zamknijPoUzyciu();
        std::string powod = trescBledu(e);
        while (!powod.empty() && (powod.back() == '.' || powod.back() == ' '))
            powod.pop_back();
        throw BladWykonania(nie + powod + ". Spróbuj ponownie, gdy inne programy zakończą pracę z tą tabelą.");
    }
    struct Zwolnij {
        TabelaDbf& t;
        const void* kto;
        bool doOdczytu;
        ~Zwolnij()
        {
            if (doOdczytu) {
                std::lock_guard l(t.blokada_);
                t.zwolnijZakresPoza(kPoczatekBlokad, kDlugoscBlokadyPliku);
            } else {
                t.odblokujPlik(kto);
            }
            t.zamknijPoUzyciu();
        }
    } zwolnij{*t, &kopia, doOdczytu};
    if (t->dziennik_ && !doOdczytu) {
        // Rows a program appended and never synced (one killed, or this process's table opened
        // before them) are counted only in the journal: this sync puts their count in the header.
        t->liczbaDoNaglowka_.store(true);
        t->utrwal();
        // What the sync could not count (placeholders of appends never committed at the end of
        // those rows: no program holds one under this lock) is settled as an open settles it.
        if (!t->tylkoDoOdczytu_ && t->odmowaZapisu_.empty()) t->przyjmijNiepoliczone();
    }
    if (!t->dziennik_ && !t->odmowaZapisu_.empty()) {
        // A journal this user could not read or lock may hold a record's pending write or torn
        // one, or rows counted only there: the file alone is no copy of the table.
        struct stat j {};
        fs::path jxr = t->sciezka_;
        jxr.replace_extension(t->sciezka_.extension() == ".dbf" ? ".jxr" : ".JXR");
        if (::lstat(jxr.c_str(), &j) == 0) {
            std::string powod = t->odmowaZapisu_;
            while (!powod.empty() && (powod.back() == '.' || powod.back() == ' '))
                powod.pop_back();
            if (powod.starts_with("Dziennik")) powod[0] = 'd';
            throw BladWykonania(nie + powod +
                                ", a mogą w nim czekać zapisy rekordów, których nie ma jeszcze w pliku "
                                "tabeli. Spróbuj ponownie, gdy tabelę otworzy użytkownik, który może ją "
                                "zapisywać, albo jako taki użytkownik.");
        }
    }
    if (t->dziennik_) {
        // A user who may only read (the table, or its journal) sees a torn record as it is and a
        // pending one laid over it: the copy would carry them torn or older.
        const std::string kto = t->tylkoDoOdczytu_
                                    ? "użytkownik, który może zapisywać tę tabelę"
                                    : "użytkownik, który może zapisywać tę tabelę i jej dziennik zapisów";
        if (doOdczytu) {
            if (const std::vector<std::uint32_t> rozdarte = t->dziennik_->dokonczPorzucone(); !rozdarte.empty())
                throw BladWykonania(nie + "rekord " + std::to_string(rozdarte.front()) +
                                    " został rozdarty przerwanym zapisem innego programu, a może go naprawić dopiero " +
                                    kto + ".");
            if (const std::vector<std::uint32_t> czekajace = t->dziennik_->oczekujacePorzucone(); !czekajace.empty())
                throw BladWykonania(nie + "rekord " + std::to_string(czekajace.front()) +
                                    " czeka w dzienniku zapisów, bo zapis innego programu przerwano (w pliku tabeli "
                                    "jest rozdarty albo starszy, niż go pokazuje program), a zapisać go w tabeli może "
                                    "dopiero " +
                                    kto + ".");
        }
        const std::uint32_t liczba = t->dziennik_->liczbaDopisanych(); // (first: liczbaTabeli)
        unsigned char c[4];
        const std::uint32_t wNaglowku = czytajWszystko(t->fd_, c, 4, 4) ? czytajU32(c) : 0;
        if (liczba > wNaglowku)
            throw BladWykonania(
                nie + "wiersze od " + std::to_string(wNaglowku + 1) + " do " + std::to_string(liczba) +
                " są policzone tylko w jej dzienniku zapisów, a liczby rekordów w nagłówku tabeli nie "
                "można teraz zapisać (" +
                (t->tylkoDoOdczytu_ ? "użytkownik może tylko odczytywać tę tabelę"
                 : doOdczytu        ? "użytkownik nie może zapisywać jej dziennika zapisów"
                                    : "tabelę zapisuje inny program") +
                "). Spróbuj ponownie, gdy " +
                (doOdczytu ? "tabelę otworzy " + kto + "." : "inne programy zakończą pracę z tą tabelą."));
    }
    if (czytaj) czytaj(*t);
    return true;
}

void TabelaDbf::zwolnij(TabelaDbf* t)
{
    // Its pending writes keep records' locks, which a parked table would keep from others; the
    // tables written before it go first, so no later write reaches the disk before an earlier one.
    try {
        utrwalZapisaneTabele();
    } catch (const std::exception& e) {
        t->zglosUwage(e.what());
    }
    auto& rejestr = RejestrTabel::instancja();
    std::lock_guard l(rejestr.blokada);
    const auto i = rejestr.otwarte.find(t->kluczRejestru_);
    if (i != rejestr.otwarte.end() && i->second.expired()) rejestr.otwarte.erase(i);
    // Closed (or the longest parked one closed) while no new descriptor of the file can be opened.
    // Nothing is parked once the process is ending: the thread that gives locks back is gone.
    if (rejestr.koniec || !t->odloz()) {
        delete t;
        return;
    }
    t->trzymaBlokade_ = true;
    t->odlozonaOd_ = std::chrono::steady_clock::now();
    {
        std::lock_guard s(t->blokadaSchowka_);
        t->stempelOtwarcia_.reset();
    }
    rejestr.odlozone.emplace_back(t);
    if (rejestr.odlozone.size() > kNajwiecejOdlozonych) rejestr.odlozone.erase(rejestr.odlozone.begin());
    rejestr.odlozonoZBlokada();
}

bool TabelaDbf::odloz()
{
    if (tryb_ != TrybOtwarcia::Wspolny || fd_ < 0 || !odkladana_) return false;
    // A lock some area left behind ends with the descriptor, as it always did.
    std::lock_guard l(blokada_);
    return rekordy_.empty() && !plik_.kto;
}

std::optional<StempelFolderu> TabelaDbf::wezStempelOtwarcia()
{
    std::lock_guard l(blokadaSchowka_);
    return std::exchange(stempelOtwarcia_, std::nullopt);
}

bool TabelaDbf::wznow(const fs::path& plikDbf, std::optional<std::uint64_t> rozmiar)
{
    if (memoFd_ >= 0 && rozmiar) {
        struct stat m {};
        // The memo file at its place, the one kept, still as long as its header (else a fresh
        // open says what is wrong with it).
        if (::stat(sciezkaMemo_.c_str(), &m) != 0 || static_cast<std::uint64_t>(m.st_dev) != urzadzenieMemo_ ||
            static_cast<std::uint64_t>(m.st_ino) != wezelMemo_ || static_cast<std::uint64_t>(m.st_size) < kBlokMemo)
            return false;
    }
    // The open mode first, as a fresh open takes it: a program that has the file exclusively
    // may be half-way through changing its header. A table parked a moment ago holds it still.
    if (!std::exchange(trzymaBlokade_, false) && !blokadaTrybuOtwarcia(fd_, F_RDLCK))
        throw BladWykonania("Plik bazy danych \"" + plikDbf.string() +
                            "\" jest otwarty na wyłączność przez inny program.");
    // The header as a fresh open would read it: everything but the date, the count and the
    // change stamp, which writers move, must be as it was (a file copied over this one, or
    // given a new structure in place, differs).
    const std::size_t n = naglowek_.size();
    if (rozmiar && *rozmiar < n) return false;
    thread_local std::vector<unsigned char> teraz;
    teraz.resize(n);
    const std::uint32_t wDzienniku = dopisaneWDzienniku(); // (before the header: liczbaTabeli)
    const unsigned char* mapa = mapa_.load(std::memory_order_acquire);
    if (!(mapa && n <= dlugoscMapy_ && ochronaOdczytu() && kopiujZMapy(teraz.data(), mapa, n)) &&
        !czytajWszystko(fd_, teraz.data(), n, 0))
        return false;
    const auto rowne = [&](std::size_t od, std::size_t doBajtu) {
        return std::memcmp(teraz.data() + od, naglowek_.data() + od, doBajtu - od) == 0;
    };
    // (Bytes 24..27, the lineage binding the table to its record journal, change as well.)
    if (!rowne(0, 1) || !rowne(8, 16) || !rowne(28, n)) return false;
    liczba_ = liczbaTabeli(teraz.data() + 4, wDzienniku);
    // The count is checked against the file's size as a fresh open does, also when the folder
    // was trusted: another program may have cut the file in place since it was kept.
    naprawLiczbeRekordow(rozmiar ? *rozmiar : rozmiarPliku(fd_));
    dataZapisana_ = false;
    if (dziennik_) zglosRozdarte(dziennik_->dokonczPorzucone());
    return true;
}

void TabelaDbf::zamknijNieuzywane()
{
    auto& rejestr = RejestrTabel::instancja();
    std::lock_guard l(rejestr.blokada);
    rejestr.odlozone.clear();
}

std::size_t TabelaDbf::liczbaOdlozonych()
{
    auto& rejestr = RejestrTabel::instancja();
    std::lock_guard l(rejestr.blokada);
    return rejestr.odlozone.size();
}

void TabelaDbf::schowaj(std::unique_ptr<Schowek> schowek)
{
    std::unique_ptr<Schowek> poprzedni;
    std::lock_guard l(blokadaSchowka_);
    poprzedni = std::exchange(schowek_, std::move(schowek));
}

std::unique_ptr<TabelaDbf::Schowek> TabelaDbf::wyjmijSchowek()
{
    std::lock_guard l(blokadaSchowka_);
    return std::move(schowek_);
}

// ---- durability ----

namespace {

// The tables written since their last sync. Kept for the life of the process (tables close
// during the exit's destruction of statics too).
struct TabeleDoUtrwalenia {
    std::mutex blokada;
    std::condition_variable koniec; // a sync of a table ended
    std::set<TabelaDbf*> tabele;
    std::uint64_t kolejnosc = 0; // of the tables' first writes since their last sync

    static TabeleDoUtrwalenia& instancja()
    {
        static TabeleDoUtrwalenia* t = [] {
            auto* n = new TabeleDoUtrwalenia;
            // A forked child never syncs its parent's tables: they are not its own to write.
            ::pthread_atfork([] { instancja().blokada.lock(); }, [] { instancja().blokada.unlock(); },
                             [] {
                                 instancja().tabele.clear();
                                 instancja().blokada.unlock();
                             });
            return n;
        }();
        return *t;
    }
};

std::string opisBleduUtrwalenia(const fs::path& plik, int blad)
{
    return "Zmiany pliku \"" + plik.string() + "\" nie mogą być zapisane na dysku: " + opisBleduSystemu(blad) + ".";
}

bool synchronizujDane(int fd)
{
    int w;
    while ((w = ::fdatasync(fd)) != 0 && errno == EINTR) {
    }
    return w == 0;
}

} // namespace

void TabelaDbf::doUtrwalenia()
{
    auto& d = TabeleDoUtrwalenia::instancja();
    std::lock_guard l(d.blokada);
    if (d.tabele.insert(this).second) kolejnoscUtrwalenia_ = ++d.kolejnosc;
}

void TabelaDbf::zapisanoDbf(bool przedDziennikiem)
{
    if (przedDziennikiem) dbfPrzedDziennikiem_.store(true);
    if (!dbfDoUtrwalenia_.exchange(true)) doUtrwalenia();
}

bool TabelaDbf::zapiszIZatrzymaj(std::uint32_t numer, const char* bufor, std::uint64_t gdzie, const char* obecne,
                                 std::uint64_t stanObecnych)
{
    // The entry and the kept lock in one step under the table's lock: a sync in another thread
    // that gave the record back before finds it kept again only with a write pending.
    std::lock_guard l(blokada_);
    if (!dziennik_->zapisz(numer, bufor, gdzie, obecne, stanObecnych)) return false;
    if (!wylaczny()) zatrzymane_.insert(numer);
    return true;
}

void TabelaDbf::zwolnijZatrzymane(const std::vector<std::uint32_t>& numery)
{
    std::lock_guard l(blokada_);
    for (std::uint32_t n : numery)
        if (!dziennik_->oczekuje(n) && zatrzymane_.erase(n) && !plik_.kto && !rekordy_.count(n))
            zwolnijJadro(kPoczatekBlokad + n, 1);
    zwolniono_.notify_all();
}

void TabelaDbf::utrwalPrzedObcieciem()
{
    if (dziennik_ && dziennik_->oczekujacych() > 0) utrwalZapisaneTabele();
}

void TabelaDbf::zapisanoDbt()
{
    if (!dbtDoUtrwalenia_.exchange(true)) doUtrwalenia();
}

// The count lock: held for a sync and a write of four bytes, so it is waited for without
// syncing anything; a count written by one program is never written over by an older one.
class TabelaDbf::BlokadaLiczby {
public:
    explicit BlokadaLiczby(TabelaDbf& t) : t_(t), l_(t.blokadaLiczby_)
    {
        if (t_.wylaczny() || t_.tylkoDoOdczytu_) return;
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(kBlokadaLiczby);
        fl.l_len = 1;
        if (!zablokujWCzasie(t_.fd_, F_SETLK, fl, kCzekanieNaBlokade))
            throw BladWykonania("Liczby rekordów tabeli \"" + t_.sciezka_.filename().string() +
                                "\" nie można zapisać: zapisuje ją inny program" + procesBlokujacy(fl) +
                                " dłużej niż " + std::to_string(kCzekanieNaBlokade.count() / 1000) + " s.");
        wzieta_ = true;
    }
    ~BlokadaLiczby()
    {
        if (wzieta_) t_.zwolnijJadro(kBlokadaLiczby, 1);
    }
    BlokadaLiczby(const BlokadaLiczby&) = delete;
    BlokadaLiczby& operator=(const BlokadaLiczby&) = delete;

private:
    TabelaDbf& t_;
    std::lock_guard<std::mutex> l_;
    bool wzieta_ = false;
};

std::optional<std::uint32_t> TabelaDbf::liczbaWNaglowku() const
{
    unsigned char c[4];
    if (const unsigned char* mapa = mapa_.load(std::memory_order_acquire))
        std::memcpy(c, mapa + 4, 4);
    else if (!czytajWszystko(fd_, c, 4, 4))
        return std::nullopt;
    return czytajU32(c);
}

std::uint32_t TabelaDbf::dopisaneWDzienniku() const
{
    return dziennik_ ? dziennik_->liczbaDopisanych() : 0;
}

std::uint32_t TabelaDbf::liczbaTabeli(const unsigned char* licznik, std::uint32_t wDzienniku) const
{
    return std::max(czytajU32(licznik), wDzienniku);
}

std::uint32_t TabelaDbf::liczbaDoZapisania()
{
    if (!dziennik_ || tylkoDoOdczytu_) return 0;
    unsigned char c[4];
    if (!czytajWszystko(fd_, c, 4, 4)) return 0;
    const std::uint32_t wNaglowku = czytajU32(c);
    const std::uint32_t wDzienniku = dziennik_->liczbaDopisanych();
    const std::uint32_t dopisane = std::min(wDzienniku, rekordowWRozmiarze(rozmiarPliku(fd_)));
    if (dopisane > wNaglowku) {
        const std::uint32_t liczba = bezZaslepek(wNaglowku, dopisane);
        // The rows past it wait in the journal for a later sync (this program's, or their
        // appender's own after its commit).
        if (liczba < dopisane) liczbaDoNaglowka_.store(true);
        return liczba > wNaglowku ? liczba : 0;
    }
    // Written by another program's sync already: none waits.
    if (wDzienniku != 0 && wDzienniku <= wNaglowku) dziennik_->zdejmijLiczbeDopisanych(wDzienniku);
    return 0;
}

void TabelaDbf::utrwal()
{
    std::lock_guard l(blokadaUtrwalania_);
    // The records pending in the journal reach the file in place here: a write of this program,
    // whose stamp keeps the index files proved.
    przedWlasnymZapisem();
    struct Sekcja {
        TabelaDbf& t;
        bool udany = false;
        ~Sekcja() { t.poWlasnymZapisie(udany); }
    } sekcja{*this};
    // The memo texts before the records that point to them.
    const auto utrwalDbt = [&] {
        if (memoFd_ >= 0 && dbtDoUtrwalenia_.exchange(false) && !synchronizujDane(memoFd_)) {
            const int blad = errno;
            zapisanoDbt();
            throw BladWykonania(opisBleduUtrwalenia(sciezkaMemo_, blad));
        }
    };
    const auto utrwalDbf = [&] {
        if (const int wczesniej = bladSynchronizacji_.exchange(0); wczesniej != 0 || !synchronizujDane(fd_)) {
            const int blad = wczesniej != 0 ? wczesniej : errno;
            zapisanoDbf();
            throw BladWykonania(opisBleduUtrwalenia(sciezka_, blad));
        }
    };
    // The count of appended rows into the header (under the count lock, read before the DBF's
    // sync), the DBF written to be synced next.
    std::optional<BlokadaLiczby> blokada;
    const auto zapiszLiczbe = [&](std::uint32_t dopisane) {
        unsigned char b[4];
        zapiszU32(b, dopisane);
        if (!zapiszWszystko(fd_, b, 4, 4)) {
            const int blad = errno;
            liczbaDoNaglowka_.store(true);
            blokada.reset();
            throw BladWykonania("Błąd zapisu pliku bazy danych \"" + sciezka_.string() +
                                "\": " + opisBleduSystemu(blad) + ".");
        }
        dbfDoUtrwalenia_.store(true); // (the caller syncs it; the table is on the list still)
        // The header's count is the table's again, unless rows were appended meanwhile: a
        // count left waiting would outlast a change of the header by another program.
        dziennik_->zdejmijLiczbeDopisanych(dopisane);
        blokada.reset();
    };
    // The DBF synced (when written and teraz) with the count of appended rows that waits in the
    // journal: the count is read before the sync and goes into the header after it, so the
    // header's count on the disk never covers a row that is not there; the header then waits
    // for the next sync. With writes pending in the journal (poDzienniku) the count waits, still
    // locked, for the journal's commit (liczbaPoDzienniku): an appended row stands in the file as
    // a blank placeholder until the journal brings its fields, and a count on the disk before
    // them would leave a power cut's table counting placeholders as rows.
    std::uint32_t liczbaPoDzienniku = 0;
    const auto utrwalDbfILiczbe = [&](bool teraz, bool poDzienniku) {
        std::uint32_t dopisane = 0;
        if (liczbaDoNaglowka_.exchange(false)) {
            try {
                blokada.emplace(*this);
                dopisane = liczbaDoZapisania();
            } catch (...) {
                liczbaDoNaglowka_.store(true);
                blokada.reset();
                throw;
            }
        }
        const bool zapisana = dbfDoUtrwalenia_.exchange(false);
        if (dopisane || (teraz && zapisana)) {
            try {
                utrwalDbf();
            } catch (...) {
                if (dopisane) liczbaDoNaglowka_.store(true);
                blokada.reset();
                throw;
            }
        } else if (zapisana) {
            dbfDoUtrwalenia_.store(true);
        }
        if (dopisane && poDzienniku)
            liczbaPoDzienniku = dopisane;
        else if (dopisane)
            zapiszLiczbe(dopisane);
        else
            blokada.reset();
    };
    // Taken down before the pending writes are looked for: one made after the look marks it again
    // and puts the table back on the list for the next sync (its lock is never kept without one).
    oczekujaceDoUtrwalenia_.exchange(false);
    if (dziennik_ && dziennik_->oczekujacych() > 0) {
        // The rollback journal's order: what the redo of a pending write relies on (the memo
        // texts, records appended, the table's lineage), then the journal, then the records in
        // place with the appended rows' count, then the table; only then do the entries and the
        // locks go.
        try {
            const auto zwolnione = dziennik_->utrwal(
                [&] {
                    utrwalDbt();
                    const bool przed = dziennik_->wezZapisTabeli() | dbfPrzedDziennikiem_.exchange(false);
                    try {
                        utrwalDbfILiczbe(przed, true);
                    } catch (...) {
                        if (przed) dbfPrzedDziennikiem_.store(true);
                        throw;
                    }
                    zapiszSumyDopisanych(false);
                },
                [&] {
                    if (const std::uint32_t dopisane = std::exchange(liczbaPoDzienniku, 0)) zapiszLiczbe(dopisane);
                    dbfDoUtrwalenia_.store(false);
                    utrwalDbf();
                });
            zwolnijZatrzymane(zwolnione);
        } catch (...) {
            // The count not written waits in the journal for the next sync.
            if (liczbaPoDzienniku != 0) liczbaDoNaglowka_.store(true);
            liczbaPoDzienniku = 0;
            blokada.reset();
            throw;
        }
        // (No entry of this process's own to commit: the count goes as without the journal.)
        if (const std::uint32_t dopisane = std::exchange(liczbaPoDzienniku, 0)) zapiszLiczbe(dopisane);
    }
    utrwalDbt();
    utrwalDbfILiczbe(true, false);
    if (dbfDoUtrwalenia_.exchange(false)) utrwalDbf();
    // Rows of this program the header could not take (past a live program's append under way)
    // are committed by their check words in the journal, on the disk.
    zapiszSumyDopisanych(true);
    sekcja.udany = true;
}

void utrwalZapisaneTabele()
{
    auto& d = TabeleDoUtrwalenia::instancja();
    std::vector<TabelaDbf*> tabele;
    {
        std::lock_guard l(d.blokada);
        tabele.assign(d.tabele.begin(), d.tabele.end());
        d.tabele.clear();
        // In the order they were first written since their last sync: a change that spans tables
        // (a row, then its payments) reaches the disk in its order as far as one sync each allows.
        std::sort(tabele.begin(), tabele.end(), [](const TabelaDbf* a, const TabelaDbf* b) {
            return a->kolejnoscUtrwalenia_ < b->kolejnoscUtrwalenia_;
        });
        for (TabelaDbf* t : tabele)
            ++t->utrwalanie_;
    }
    std::exception_ptr blad;
    for (TabelaDbf* t : tabele) {
        try {
            t->utrwal();
        } catch (...) {
            if (!blad) blad = std::current_exception();
        }
    }
    {
        std::lock_guard l(d.blokada);
        for (TabelaDbf* t : tabele)
            --t->utrwalanie_;
    }
    d.koniec.notify_all();
    if (blad) std::rethrow_exception(blad);
}

TabelaDbf::~TabelaDbf()
{
    // What was written reaches the disk before the descriptor goes; a sync under way elsewhere
    // is waited for (it uses the table).
    {
        auto& d = TabeleDoUtrwalenia::instancja();
        std::unique_lock l(d.blokada);
        d.tabele.erase(this);
        d.koniec.wait(l, [&] { return utrwalanie_ == 0; });
    }
    try {
        // A count of appended rows that waits in the journal (this program's, or a killed
        // one's) goes into the header before the journal may go with this close.
        if (dziennik_ && !tylkoDoOdczytu_ && odmowaZapisu_.empty() && dziennik_->liczbaDopisanych() != 0)
            liczbaDoNaglowka_.store(true);
        if (fd_ >= 0) utrwal();
    } catch (const std::exception& e) {
        zglosUwage(e.what());
    }
    schowek_.reset(); // what it keeps may still look at the table
    if (const unsigned char* m = mapa_.load()) ::munmap(const_cast<unsigned char*>(m), dlugoscMapy_);
    for (const auto& m : mapyRekordow_)
        ::munmap(const_cast<char*>(m->dane), m->dlugosc);
    // The journal's last user gives the table a new lineage: a write of this program's, which
    // keeps the index files proved for the next open of the file.
    if (fd_ >= 0) przedWlasnymZapisem();
    dziennik_.reset();
    if (fd_ >= 0) poWlasnymZapisie(true);
    if (memoFd_ >= 0) ::close(memoFd_);
    if (fd_ >= 0) ::close(fd_);
}

void TabelaDbf::blad(const std::string& co) const
{
    throw BladWykonania("Plik bazy danych \"" + sciezka_.string() + "\" jest uszkodzony: " + co + ".");
}

void TabelaDbf::wczytajNaglowek()
{
    const std::uint64_t rozmiar = rozmiarPliku(fd_);
    unsigned char n[32];
    if (rozmiar < 32 || !czytajWszystko(fd_, n, 32, 0)) blad("plik jest krótszy niż nagłówek");
    wersjaPliku_ = n[0];
    if (wersjaPliku_ != 0x03 && wersjaPliku_ != 0x83)
        throw BladWykonania("Plik \"" + sciezka_.string() + "\" nie jest plikiem bazy danych w obsługiwanym formacie.");
    dlugoscNaglowka_ = czytajU16(n + 8);
    dlugoscRekordu_ = czytajU16(n + 10);
    if (dlugoscNaglowka_ < 32 + 32 + 1 || dlugoscNaglowka_ > rozmiar) blad("nieprawidłowa długość nagłówka");

    kodowanie_ = KodowanieZnakow::dlaBajtuJezyka(n[29]);
    if (!kodowanie_) {
        char b[8];
        std::snprintf(b, sizeof b, "0x%02X", n[29]);
        const std::string znana = KodowanieZnakow::opisBajtuJezyka(n[29]);
        if (!znana.empty())
            throw BladWykonania("Plik bazy danych \"" + sciezka_.string() + "\" zapisano w stronie kodowej " + znana +
                                " (bajt " + b + "), której program nie obsługuje.");
        throw BladWykonania("Plik bazy danych \"" + sciezka_.string() + "\" ma nieznaną stronę kodową (bajt " + b +
                            ").");
    }
    std::vector<unsigned char> opisy(dlugoscNaglowka_ - 32);
    if (!czytajWszystko(fd_, opisy.data(), opisy.size(), 32)) blad("nie można odczytać opisu pól");
    std::size_t przesuniecie = 1;
    std::size_t i = 0;
    for (; i + 32 <= opisy.size() && opisy[i] != 0x0D; i += 32) {
        const unsigned char* o = opisy.data() + i;
        PoleTabeli p;
        p.nazwa.assign(reinterpret_cast<const char*>(o), strnlen(reinterpret_cast<const char*>(o), 11));
        p.nazwa = wielkieLitery(p.nazwa);
        p.typ = static_cast<char>(o[11]);
        p.dlugosc = o[16];
        p.dziesietne = o[17];
        if (p.typ == 'C' && p.dziesietne) { // the long-text extension keeps the high byte here
            p.dlugosc += p.dziesietne * 256;
            p.dziesietne = 0;
        }
        std::string zle = bladPola(p);
        if (p.typ == 'C' && zle.empty() == false && p.dlugosc > 254 && p.dlugosc <= 65535) zle.clear();
        if (!zle.empty()) blad(zle);
        if (indeksPol_.count(p.nazwa)) blad("pole " + p.nazwa + " występuje dwukrotnie");
        p.przesuniecie = przesuniecie;
        przesuniecie += static_cast<std::size_t>(p.dlugosc);
        indeksPol_[p.nazwa] = static_cast<int>(pola_.size());
        pola_.push_back(std::move(p));
    }
    if (pola_.empty()) blad("brak opisu pól");
    if (i >= opisy.size() || opisy[i] != 0x0D) blad("brak znacznika końca opisu pól");
    if (przesuniecie != dlugoscRekordu_) blad("długość rekordu nie zgadza się z opisem pól");
    ustawCzytniki();
    liczba_ = czytajU32(n + 4);
    // Kept to tell, when the table is used again after parking, whether the file is as it was.
    naglowek_.assign(n, n + 32);
    naglowek_.insert(naglowek_.end(), opisy.begin(), opisy.end());
    dlugoscMapy_ = std::max<std::size_t>(32, dlugoscNaglowka_);
    // Blanks, except the binary integers, whose blank is zero.
    pusty_.assign(dlugoscRekordu_, ' ');
    for (const auto& p : pola_)
        if (p.typ == 'I') std::fill_n(pusty_.begin() + static_cast<long>(p.przesuniecie), p.dlugosc, '\0');
}

void TabelaDbf::otworzMemo()
{
    bool potrzebne = false;
    for (const auto& p : pola_)
        potrzebne = potrzebne || p.typ == 'M';
    if (!potrzebne) return;
    const fs::path dbt = znajdzPlikBezWielkosciLiter(sciezka_.parent_path(), sciezka_.stem().string() + ".DBT");
    if (dbt.empty())
        throw BladWykonania("Brak pliku memo tabeli \"" + sciezka_.string() + "\" (" + sciezka_.stem().string() +
                            ".DBT).");
    sciezkaMemo_ = dbt;
    odmowDowiazania(dbt);
    memoFd_ = otworzPlikDanych(dbt, (tylkoDoOdczytu_ ? O_RDONLY : O_RDWR) | (bezDowiazan ? O_NOFOLLOW : 0));
    if (memoFd_ < 0 && errno == ELOOP)
        throw BladWykonania("Nie można otworzyć pliku memo \"" + dbt.string() +
                            "\": " + powodOtwarciaPlikuDanych(dbt, ELOOP));
    if (memoFd_ < 0) throw BladWykonania("Nie można otworzyć pliku memo \"" + dbt.string() + "\".");
    struct stat st {};
    if (::fstat(memoFd_, &st) == 0) {
        urzadzenieMemo_ = static_cast<std::uint64_t>(st.st_dev);
        wezelMemo_ = static_cast<std::uint64_t>(st.st_ino);
    }
    if (static_cast<std::uint64_t>(st.st_size) < kBlokMemo)
        throw BladWykonania("Plik memo \"" + dbt.string() + "\" jest uszkodzony: plik jest krótszy niż nagłówek.");
}

// The records of a file of this size (whole records only).
std::uint32_t TabelaDbf::rekordowWRozmiarze(std::uint64_t rozmiar) const
{
    return rozmiar > dlugoscNaglowka_ ? static_cast<std::uint32_t>((rozmiar - dlugoscNaglowka_) / dlugoscRekordu_) : 0;
}

bool TabelaDbf::niezgodnyRozmiar(std::uint32_t wNaglowku, std::uint64_t rozmiar) const
{
    const std::uint32_t wPliku = rekordowWRozmiarze(rozmiar);
    return wNaglowku != wPliku || rozmiar > przesuniecieRekordu(wPliku + 1) + 1;
}

// The append lock tried (never waited for: an open goes on without it), let go at the end.
class TabelaDbf::ProbaDopisywania {
public:
    explicit ProbaDopisywania(TabelaDbf& t)
        : t_(t), wzieta_(t.wylaczny() || t.blokadaJadra(F_WRLCK, kPoczatekBlokad, 1, false))
    {
    }
    ~ProbaDopisywania()
    {
        if (wzieta_ && !t_.wylaczny()) t_.zwolnijJadro(kPoczatekBlokad, 1);
    }
    ProbaDopisywania(const ProbaDopisywania&) = delete;
    ProbaDopisywania& operator=(const ProbaDopisywania&) = delete;
    explicit operator bool() const { return wzieta_; }

private:
    TabelaDbf& t_;
    const bool wzieta_;
};

namespace {
bool odetnijZaRekordami(int fd, std::uint64_t koniec);
} // namespace

// The header's count is trusted only as far as the file's size bears it out: a count past
// the end would show garbage rows. A read never changes the file: it shows the records the
// header and the size both give. A disagreement that is no append under way (the append
// lock is free) keeps the bytes past those records beside the table and is told to the
// user once; the repair run sets the count. Whole records that a change of this program,
// stopped half-way (its change counter odd), appended past the count are taken in by the
// index layer's check that follows the open (ustalLiczbeRekordowZRozmiaru), so they are
// not reported.
void TabelaDbf::naprawLiczbeRekordow(std::uint64_t rozmiar)
{
    std::uint32_t wNaglowku = liczba_;
    if (!niezgodnyRozmiar(wNaglowku, rozmiar)) return;
    const ProbaDopisywania dopisywanie(*this);
    const bool podBlokada = static_cast<bool>(dopisywanie);
    if (podBlokada && !wylaczny()) {
        // Under the append lock no append is half-way: the count and the size as they are now,
        // since one may have ended since they were read.
        const std::uint32_t wDzienniku = dopisaneWDzienniku(); // (before the header: liczbaTabeli)
        unsigned char c[4];
        if (czytajWszystko(fd_, c, 4, 4)) wNaglowku = liczbaTabeli(c, wDzienniku);
        rozmiar = rozmiarPliku(fd_);
    }
    const std::uint32_t wPliku = rekordowWRozmiarze(rozmiar);
    liczba_ = std::min(wNaglowku, wPliku);
    // Past the count only appends never committed, their rows still the blank placeholders they
    // were appended as (or what a power cut left of them: zeros, a sector lost): they were never
    // rows, and go quietly. Anything else is kept beside the table and told.
    if (podBlokada && !tylkoDoOdczytu_ && odmowaZapisu_.empty() && rozmiar > przesuniecieRekordu(wNaglowku + 1) + 1 &&
        wPliku >= wNaglowku && !dopisywaneZywo(wNaglowku, wPliku + 1) && tylkoNiezatwierdzone(wNaglowku, rozmiar)) {
        utrwalPrzedObcieciem();
        const bool odcieta = odetnijZaRekordami(fd_, przesuniecieRekordu(wNaglowku + 1));
        zapisanoDbf(true);
        if (odcieta) return;
    }
    if (podBlokada && niezgodnyRozmiar(wNaglowku, rozmiar) && !(wPliku > wNaglowku && licznikZmian() % 2 != 0))
        zglos(zachowajReszte(wNaglowku, rozmiar));
}

bool TabelaDbf::tylkoNiezatwierdzone(std::uint32_t wNaglowku, std::uint64_t rozmiar)
{
    const std::uint64_t od = przesuniecieRekordu(wNaglowku + 1);
    if (rozmiar <= od || rozmiar - od > (std::uint64_t{64} << 20)) return false;
    std::string bajty(static_cast<std::size_t>(rozmiar - od), '\0');
    if (!czytajWszystko(fd_, bajty.data(), bajty.size(), od)) return false;
    // A lone end-of-file byte after the last row.
    if (bajty.size() % dlugoscRekordu_ == 1 && bajty.back() == kKoniecPliku) bajty.pop_back();
    for (std::size_t w = 0; w < bajty.size(); w += dlugoscRekordu_) {
        const std::size_t n = std::min(dlugoscRekordu_, bajty.size() - w);
        // Each byte the placeholder's (a deleted blank row) or zero; its first also the
        // end-of-file byte that lay there before the append.
        const unsigned char pierwszy = static_cast<unsigned char>(bajty[w]);
        if (pierwszy != '*' && pierwszy != 0 && pierwszy != static_cast<unsigned char>(kKoniecPliku)) return false;
        for (std::size_t i = 1; i < n; ++i)
            if (bajty[w + i] != 0 && bajty[w + i] != pusty_[i]) return false;
    }
    return true;
}

namespace {

// What the opens found and the user is still to be told, on the thread of the windows.
struct Niezgodnosci {
    std::mutex blokada;
    std::set<std::string> zgloszone; // path, count and size of each one told (or to be told)
    std::vector<std::pair<fs::path, std::string>> czekajace;
    std::atomic<int> wstrzymane{0};
};

// Kept for the life of the process (tables close during the exit's destruction of statics too).
Niezgodnosci& niezgodnosci()
{
    static auto* n = new Niezgodnosci;
    return *n;
}

// The year of a year's table: the name of its folder (or of the folder above a month's copy)
// when it is a year.
std::string rokTabeli(const fs::path& plik)
{
    fs::path folder = plik.parent_path();
    for (int i = 0; i < 2 && !folder.empty(); ++i, folder = folder.parent_path()) {
        const std::string n = folder.filename().string();
        if (n.size() == 4 && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; })) return n;
    }
    return {};
}

bool tresciRowne(const fs::path& plik, const std::string& bajty)
{
    const int fd = otworzPlikDanych(plik, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    std::string w(bajty.size(), '\0');
    const bool rowne = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                       static_cast<std::uint64_t>(st.st_size) == bajty.size() &&
                       czytajWszystko(fd, w.data(), w.size(), 0) && w == bajty;
    ::close(fd);
    return rowne;
}

} // namespace

std::string TabelaDbf::NiezgodnaLiczba::opis() const
{
    const std::string rok = rokTabeli(tabela);
    const bool krotszy = wPliku < wNaglowku;
    std::string t = "Plik tabeli " + wielkieLitery(tabela.stem().string()) + (rok.empty() ? "" : " roku " + rok) +
                    (krotszy ? " jest krótszy" : " jest dłuższy") +
                    ", niż podaje jego nagłówek (liczba rekordów w nagłówku: " + std::to_string(wNaglowku) +
                    ", pełnych rekordów w pliku: " + std::to_string(wPliku) + ").";
    const std::string bajty = krotszy ? "Bajty niepełnego rekordu" : "Bajty za ostatnim rekordem podanym w nagłówku";
    if (!plikReszty.empty())
        t += " " + bajty + " zachowano w pliku \"" + plikReszty.string() + "\".";
    else if (!bladReszty.empty())
        t += " " + bajty + " nie zostały zachowane: " + bladReszty + ".";
    return t;
}

// The bytes past the records the header and the size both give (without the end-of-file
// byte after whole records) go to a file beside the table, named by the first record they
// belong to; a file of that name holding the same bytes is the one kept before.
TabelaDbf::NiezgodnaLiczba TabelaDbf::zachowajReszte(std::uint32_t wNaglowku, std::uint64_t rozmiar)
{
    NiezgodnaLiczba n;
    n.tabela = sciezka_;
    n.wNaglowku = wNaglowku;
    n.wPliku = rekordowWRozmiarze(rozmiar);
    const std::uint32_t wspolne = std::min(wNaglowku, n.wPliku);
    const std::uint64_t od = dlugoscNaglowka_ + static_cast<std::uint64_t>(wspolne) * dlugoscRekordu_;
    if (rozmiar <= od) return n;
    std::string bajty(static_cast<std::size_t>(rozmiar - od), '\0');
    if (!czytajWszystko(fd_, bajty.data(), bajty.size(), od)) {
        n.bladReszty = std::string("nie można ich odczytać (") + opisBleduSystemu(errno) + ")";
        return n;
    }
    if (bajty.size() % dlugoscRekordu_ == 1 && bajty.back() == kKoniecPliku) bajty.pop_back();
    if (bajty.empty()) return n;
    const std::string poczatek = sciezka_.string() + ".reszta-" + std::to_string(wspolne + 1);
    for (int i = 1; i <= 100; ++i) {
        const fs::path plik = i == 1 ? fs::path(poczatek) : fs::path(poczatek + "." + std::to_string(i));
        const int fd = otworzPlikDanych(plik, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0) {
            if (errno == EEXIST) {
                if (tresciRowne(plik, bajty)) {
                    n.plikReszty = plik;
                    return n;
                }
                continue;
            }
            n.bladReszty = "nie można utworzyć pliku \"" + plik.string() + "\" (" + opisBleduSystemu(errno) + ")";
            return n;
        }
        std::size_t razem = 0;
        while (razem < bajty.size()) {
            const ssize_t w = ::write(fd, bajty.data() + razem, bajty.size() - razem);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            razem += static_cast<std::size_t>(w);
        }
        // On the disk, with its name, before the bytes are cut from the table.
        const bool calosc = razem == bajty.size() && ::fsync(fd) == 0;
        int blad = calosc ? 0 : errno;
        ::close(fd);
        if (calosc && !utrwalFolder(plik.parent_path())) blad = errno != 0 ? errno : EIO;
        if (blad != 0) {
            usunPlikDanych(plik);
            n.bladReszty = "nie można zapisać pliku \"" + plik.string() + "\" (" + opisBleduSystemu(blad) + ")";
            return n;
        }
        n.plikReszty = plik;
        return n;
    }
    n.bladReszty = "zbyt wiele plików \"" + poczatek + "\"";
    return n;
}

namespace {

// What becomes of the table file after a disagreement was found, as the user is told it: a read
// leaves the file as it is; the next append (or the repair) settles it, an append by cutting the
// bytes past the header's records once they are kept; bytes that could not be kept refuse it.
std::string coZPlikiem(const TabelaDbf::NiezgodnaLiczba& n, bool odcieta)
{
    if (odcieta) return " Usunięto je z pliku tabeli.";
    if (!n.bladReszty.empty())
        return " Plik tabeli pozostaje bez zmian i do czasu ich zachowania nie można do niej dopisać rekordu.";
    return std::string(" Plik tabeli pozostaje bez zmian do naprawy bazy danych (Administracja, Naprawa bazy danych) "
                       "albo do najbliższego dopisania rekordu") +
           (n.plikReszty.empty() ? "." : ", które usunie te bajty z pliku tabeli.");
}

// Cuts the file after the record before the one at koniec (its end-of-file byte written again):
// the bytes past the header's records, kept beside the table, are no longer in it.
bool odetnijZaRekordami(int fd, std::uint64_t koniec)
{
    const char znak = kKoniecPliku;
    return ::ftruncate(fd, static_cast<off_t>(koniec)) == 0 && zapiszWszystko(fd, &znak, 1, koniec);
}

} // namespace

void TabelaDbf::zglos(const NiezgodnaLiczba& n, bool odcieta, std::optional<std::uint64_t> rozmiar)
{
    auto& z = niezgodnosci();
    std::lock_guard l(z.blokada);
    const std::string klucz = sciezka_.string() + "\n" + std::to_string(n.wNaglowku) + "\n" +
                              std::to_string(rozmiar ? *rozmiar : rozmiarPliku(fd_));
    if (!z.zgloszone.insert(klucz).second) return;
    z.czekajace.emplace_back(sciezka_, n.opis() + coZPlikiem(n, odcieta));
}

void TabelaDbf::usunNiezapisaneDopisane()
{
    if (tylkoDoOdczytu_ || liczba_ == 0 || !odmowaZapisu_.empty()) return;
    // Never written: the end-of-file byte that lay there before the append, or a zero, then
    // zeros; or a row with a part on a page of zeros (wierszZapisany), which the same power cut
    // leaves where a row spans two pages.
    std::vector<unsigned char> r(dlugoscRekordu_);
    bool puste = true;
    const auto pusty = [&](std::uint32_t numer) {
        if (!czytajWszystko(fd_, r.data(), r.size(), przesuniecieRekordu(numer))) return false;
        if ((r[0] == static_cast<unsigned char>(kKoniecPliku) || r[0] == 0) &&
            std::all_of(r.begin() + 1, r.end(), [](unsigned char c) { return c == 0; }))
            return true;
        if ((r[0] != ' ' && r[0] != '*') || wierszZapisany(numer)) return false;
        puste = false;
        return true;
    };
    if (!pusty(liczba_)) return; // (one read at an open: the last row)
    // Under the append lock no append is half-way; the count as it is now.
    const ProbaDopisywania dopisywanie(*this);
    if (!dopisywanie) return;
    const std::uint32_t wDzienniku = dopisaneWDzienniku(); // (before the header: liczbaTabeli)
    unsigned char c[4];
    if (!czytajWszystko(fd_, c, 4, 4)) return;
    std::uint32_t liczba = std::min(liczbaTabeli(c, wDzienniku), rekordowWRozmiarze(rozmiarPliku(fd_)));
    const std::uint32_t bylo = liczba;
    while (liczba > 0 && pusty(liczba))
        --liczba;
    if (liczba == bylo) return;
    odetnijNiezapisane(liczba, bylo, puste);
}

void TabelaDbf::odetnijNiezapisane(std::uint32_t liczba, std::uint32_t bylo, bool puste, bool indeksy, bool cicho)
{
    // The count first, so that no reader counts the rows while the file is cut.
    liczba_ = liczba;
    zapomnijDopisane(liczba);
    if (dziennik_) dziennik_->zapomnijWiersze(liczba);
    ++wersja_;
    zapiszNaglowekPoZmianie(true);
    const std::uint64_t gdzie = przesuniecieRekordu(liczba + 1);
    const char koniec = kKoniecPliku;
    const bool odcieta = ::ftruncate(fd_, static_cast<off_t>(gdzie)) == 0 && zapiszWszystko(fd_, &koniec, 1, gdzie);
    const int blad = errno;
    zapisanoDbf(true);
    if (indeksy) uniewaznijIndeksy();
    if (cicho && odcieta) return;
    zglosUwage("Tabela \"" + sciezka_.filename().string() + "\": " +
               (bylo - liczba == 1 ? "wiersz " + std::to_string(bylo) +
                                         ", dopisany przed przerwaniem pracy, nie został zapisany na dysku" +
                                         (puste ? " i był pusty" : "") + "; usunięto go z tabeli"
                                   : "wiersze " + std::to_string(liczba + 1) + "–" + std::to_string(bylo) +
                                         ", dopisane przed przerwaniem pracy, nie zostały zapisane na dysku" +
                                         (puste ? " i były puste" : " w całości") + "; usunięto je z tabeli") +
               ", aby inne programy czytały ją całą." +
               (odcieta ? "" : " Pliku nie można było skrócić: " + opisBleduSystemu(blad) + "."));
}

bool TabelaDbf::wierszZapisany(std::uint32_t numer)
{
    std::vector<unsigned char> r(dlugoscRekordu_);
    const std::uint64_t od = przesuniecieRekordu(numer);
    if (!czytajWszystko(fd_, r.data(), r.size(), od)) return false;
    if (r[0] != ' ' && r[0] != '*') return false;
    // A disk may tear a page apart by its 512-byte sectors: a row's part in any sector all zeros
    // is a part that never reached the disk (unless it holds only binary integers, whose blank
    // is zero).
    constexpr std::uint64_t kStrona = 512;
    const auto zero = [](char c) { return c == 0; };
    for (std::uint64_t p = od; p < od + r.size(); p = (p / kStrona + 1) * kStrona) {
        const std::size_t a = static_cast<std::size_t>(p - od);
        const std::size_t b =
            static_cast<std::size_t>(std::min<std::uint64_t>((p / kStrona + 1) * kStrona, od + r.size()) - od);
        if (std::all_of(r.begin() + static_cast<std::ptrdiff_t>(a), r.begin() + static_cast<std::ptrdiff_t>(b),
                        [](unsigned char c) { return c == 0; }) &&
            !std::all_of(pusty_.begin() + static_cast<std::ptrdiff_t>(a),
                         pusty_.begin() + static_cast<std::ptrdiff_t>(b), zero))
            return false;
    }
    return true;
}

std::uint32_t TabelaDbf::pierwszyZywy(std::uint32_t od, std::uint32_t doRekordu) const
{
    // The kernel names a lock of another program only; a reader's lock (a copy read under the
    // file's lock for reading) is no append. A range it cannot tell of counts as held.
    const auto trzymane = [&](std::uint32_t a, std::uint32_t b) {
        struct flock fl {};
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(kPoczatekBlokad + a);
        fl.l_len = static_cast<off_t>(b - a + 1);
        return ::fcntl(fd_, F_GETLK, &fl) != 0 || fl.l_type != F_UNLCK;
    };
    if (doRekordu <= od || wylaczny() || !trzymane(od + 1, doRekordu)) return 0;
    std::uint32_t a = od + 1, b = doRekordu; // a row of a..b is held
    while (a < b) {
        const std::uint32_t m = a + (b - a) / 2;
        if (trzymane(a, m))
            b = m;
        else
            a = m + 1;
    }
    return a;
}

bool TabelaDbf::dopisywaneZywo(std::uint32_t od, std::uint32_t doRekordu) const
{
    return pierwszyZywy(od, doRekordu) != 0;
}

std::uint32_t TabelaDbf::bezZaslepek(std::uint32_t od, std::uint32_t doRekordu)
{
    std::uint32_t liczba = doRekordu;
    bool wlasne = false;
    {
        std::lock_guard d(blokadaDopisanych_);
        dopisaneTu_.erase(dopisaneTu_.begin(), dopisaneTu_.upper_bound(od));
        zaslepkiTu_.erase(zaslepkiTu_.begin(), zaslepkiTu_.upper_bound(od));
        saZaslepkiTu_.store(!zaslepkiTu_.empty());
        if (!zaslepkiTu_.empty() && *zaslepkiTu_.begin() <= liczba) liczba = *zaslepkiTu_.begin() - 1;
        // (Each row of this set lies past od, once: all od+1..liczba are this program's when
        // as many of them lie up to liczba.)
        wlasne = static_cast<std::uint32_t>(std::distance(dopisaneTu_.begin(), dopisaneTu_.upper_bound(liczba))) ==
                 liczba - std::min(od, liczba);
    }
    if (wlasne || liczba <= od) return liczba;
    // Rows of other programs among them: counted up to the first a live one holds (its append,
    // not committed yet), and without the placeholders of appends never committed at their end.
    if (const std::uint32_t zywy = pierwszyZywy(od, liczba)) liczba = zywy - 1;
    const auto wlasny = [&](std::uint32_t n) {
        std::lock_guard d(blokadaDopisanych_);
        return dopisaneTu_.count(n) != 0;
    };
    while (liczba > od && !wlasny(liczba) && zaslepkaDopisania(liczba))
        --liczba;
    return liczba;
}

void TabelaDbf::zapomnijDopisane(std::uint32_t liczba)
{
    std::lock_guard d(blokadaDopisanych_);
    dopisaneTu_.erase(dopisaneTu_.upper_bound(liczba), dopisaneTu_.end());
    zaslepkiTu_.erase(zaslepkiTu_.upper_bound(liczba), zaslepkiTu_.end());
    saZaslepkiTu_.store(!zaslepkiTu_.empty());
}

bool TabelaDbf::zaslepkaDopisania(std::uint32_t numer)
{
    std::vector<char> r(dlugoscRekordu_);
    return czytajWszystko(fd_, r.data(), r.size(), przesuniecieRekordu(numer)) && r[0] == '*' &&
           std::equal(r.begin() + 1, r.end(), pusty_.begin() + 1);
}

std::uint32_t TabelaDbf::zapisaneOd(std::uint32_t od, std::uint32_t doRekordu)
{
    // (A placeholder before a row written whole stays: a deleted row among the rows.)
    std::uint32_t zapisane = od, doOstatniego = od;
    while (zapisane < doRekordu && wierszZapisany(zapisane + 1))
        if (!zaslepkaDopisania(++zapisane)) doOstatniego = zapisane;
    return doOstatniego;
}

void TabelaDbf::przyjmijDopisane()
{
    if (!dziennik_ || tylkoDoOdczytu_ || !odmowaZapisu_.empty()) return;
    if (dziennik_->bezDowoduWierszy()) {
        const ProbaDopisywania dopisywanie(*this);
        if (dopisywanie) odrzucNiepotwierdzone();
        return;
    }
    // A journal without words another program uses: this program's rows past the count carry
    // their words from its first append on (no append is half-way under the append lock).
    if (dziennik_->bezSumWUzyciu()) {
        const ProbaDopisywania dopisywanie(*this);
        if (dopisywanie) dziennik_->zacznijSumy();
    }
    if (dziennik_->sprawdzWiersze() && !wylaczny() &&
        (dziennik_->liczbaDopisanych() > liczba_ || rozmiarPliku(fd_) > przesuniecieRekordu(liczba_ + 1) + 1)) {
        const ProbaDopisywania dopisywanie(*this);
        if (dopisywanie) przyjmijZatwierdzone();
        return;
    }
    if (dziennik_->liczbaDopisanych() <= liczba_) return;
    // Under the append lock no append is half-way (one held by a live program: its rows are
    // its own, counted in the journal and brought to the header by its sync).
    const ProbaDopisywania dopisywanie(*this);
    if (!dopisywanie) return;
    przyjmijNiepoliczone();
}

void TabelaDbf::przyjmijNiepoliczone()
{
    // (The journal's count before the header's, as liczbaTabeli reads them.)
    const std::uint32_t wDzienniku = dziennik_->liczbaDopisanych();
    unsigned char c[4];
    if (!czytajWszystko(fd_, c, 4, 4)) return;
    const std::uint32_t wNaglowku = czytajU32(c);
    const std::uint32_t dopisane = std::min(wDzienniku, rekordowWRozmiarze(rozmiarPliku(fd_)));
    if (dopisane <= wNaglowku) return;
    // A row of them a live program holds is one it is still appending: its placeholder stands
    // until its fields, pending in the journal, are committed, and its own sync writes the count
    // after that. Nothing is taken in or cut then; the rows stay counted in the journal only.
    if (dopisywaneZywo(wNaglowku, dopisane)) return;
    // Rows a killed writer appended are whole (the system keeps what it wrote); after a power
    // cut those whose page never reached the disk read as zeros (the first: the end-of-file
    // byte before it). None was ever counted in the header on the disk, so none was told saved.
    const std::uint32_t zapisane = zapisaneOd(wNaglowku, dopisane);
    // Bytes past the rows the journal counted are no rows of its: the open's check keeps them
    // beside the table with the rows not written, and tells.
    if (zapisane < dopisane && rozmiarPliku(fd_) <= przesuniecieRekordu(dopisane + 1) + 1) {
        odetnijNiezapisane(zapisane, dopisane, false);
        return;
    }
    liczba_ = zapisane;
    ++wersja_;
    zapiszNaglowekPoZmianie(true); // (the rows synced first; the journal's count taken off)
}

std::optional<TabelaDbf::StanDopisanych> TabelaDbf::stanDopisanych() const
{
    StanDopisanych s;
    s.wDzienniku = dopisaneWDzienniku();
    const std::optional<std::uint32_t> wNaglowku = liczbaWNaglowku();
    if (!wNaglowku) return std::nullopt;
    s.wNaglowku = *wNaglowku;
    s.rozmiar = rozmiarPliku(fd_);
    s.wPliku = rekordowWRozmiarze(s.rozmiar);
    return s;
}

void TabelaDbf::przyjmijZatwierdzone()
{
    const std::optional<StanDopisanych> stan = stanDopisanych();
    if (!stan) return;
    const auto [wDzienniku, wNaglowku, wPliku, rozmiar] = *stan;
    if (wPliku < wNaglowku || rozmiar <= przesuniecieRekordu(wNaglowku + 1) + 1) {
        // Nothing past the count (a journal's count past the file's rows: none of them is there).
        if (wDzienniku > wNaglowku && wPliku <= wNaglowku) dziennik_->zdejmijLiczbeDopisanych(wDzienniku);
        return;
    }
    // Rows a live program holds are its appends under way: nothing is judged then.
    if (dopisywaneZywo(wNaglowku, std::max(wPliku, wDzienniku))) return;
    std::vector<char> r(dlugoscRekordu_);
    std::vector<std::uint32_t> niepotwierdzone;
    // A program appends its rows in order: from its first row whose bytes are not those it kept
    // the word of (a page or sector of it lost, or torn), none of its later rows counts either.
    std::map<std::uint32_t, std::uint32_t> niepewnyOd;                 // by process
    std::vector<std::pair<std::uint32_t, std::uint32_t>> potwierdzone; // row, process
    // Rows a program keeping no words appended (an earlier build's beside this one), with bytes.
    constexpr std::uint32_t kBezSum = std::numeric_limits<std::uint32_t>::max();
    std::set<std::uint32_t> bezSum;
    std::uint32_t ostatni = wNaglowku;
    for (std::uint32_t n = wNaglowku + 1; n <= wPliku; ++n) {
        if (!czytajWszystko(fd_, r.data(), r.size(), przesuniecieRekordu(n))) return;
        const bool zaslepka = r[0] == '*' && std::equal(r.begin() + 1, r.end(), pusty_.begin() + 1);
        std::uint32_t proces = 0;
        const DziennikRekordow::StanWiersza stan = dziennik_->stanWiersza(n, r.data(), &proces);
        if (stan == DziennikRekordow::StanWiersza::Niezatwierdzony && proces == 0 &&
            dziennik_->dopisanyBezSum(n, wNaglowku)) {
            // Its writer's rule: counted and written whole; a placeholder stays where rows follow
            // it; from its first row not whole, none of those programs' later rows counts.
            if (zaslepka) continue;
            // (A row not counted anywhere with a part that never reached the disk was never
            // committed by any program: a commit brings its rows to the disk whole. It goes
            // quietly; a whole one nothing proves either way is kept beside the table and told.)
            const bool policzony = n <= wDzienniku || dziennik_->policzonyBezSum(n);
            const bool caly = wierszZapisany(n);
            if ((policzony || caly) &&
                std::any_of(r.begin(), r.end(), [](char c) { return c != 0 && c != kKoniecPliku; }))
                bezSum.insert(n);
            if (policzony && caly) {
                potwierdzone.emplace_back(n, kBezSum);
            } else {
                niepewnyOd.emplace(kBezSum, n);
                niepotwierdzone.push_back(n);
            }
            continue;
        }
        // A row whose words a later row of its slot took is judged as before they were kept.
        const bool caly = stan == DziennikRekordow::StanWiersza::Zatwierdzony ||
                          (stan == DziennikRekordow::StanWiersza::Nieznany && wierszZapisany(n));
        if (caly && !zaslepka) {
            potwierdzone.emplace_back(n, proces);
        } else {
            // (A placeholder its program kept the word of: an append whose fields were never
            // committed; that program's later rows were appended after it, never committed either.)
            if (proces != 0) niepewnyOd.emplace(proces, n);
            if (!zaslepka) niepotwierdzone.push_back(n);
        }
    }
    for (const auto& [n, proces] : potwierdzone) {
        const auto it = niepewnyOd.find(proces);
        if (proces != 0 && it != niepewnyOd.end() && it->second < n)
            niepotwierdzone.push_back(n);
        else
            ostatni = n;
    }
    std::sort(niepotwierdzone.begin(), niepotwierdzone.end());
    // A row of an earlier build's program that its rule does not keep may still be one it
    // committed and a disk damaged: its bytes from it on are kept beside the table first, and
    // named; without that copy nothing changes.
    std::optional<NiezgodnaLiczba> kopia;
    std::uint32_t odKopii = 0;
    for (const std::uint32_t n : niepotwierdzone) {
        if (!bezSum.count(n)) continue;
        odKopii = n;
        kopia = zachowajReszte(n - 1, rozmiar);
        if (kopia->plikReszty.empty()) {
            zglosUwage("Tabela \"" + sciezka_.filename().string() + "\": wiersze od " + std::to_string(n) +
                       ", dopisane przed przerwaniem pracy, nie są całe, a ich bajtów nie zachowano" +
                       (kopia->bladReszty.empty() ? "" : ": " + kopia->bladReszty) + ". Tabela pozostaje bez zmian.");
            return;
        }
        break;
    }
    // Between committed rows, an append never committed stands as the deleted blank row it
    // was appended as (its numbers are the later rows' places).
    std::vector<char> zaslepka = pusty_;
    zaslepka[0] = '*';
    bool zapisano = false;
    for (const std::uint32_t n : niepotwierdzone) {
        if (n > ostatni) break;
        if (!zapiszWszystko(fd_, zaslepka.data(), zaslepka.size(), przesuniecieRekordu(n))) return;
        zapisano = true;
    }
    if (zapisano) zapisanoDbf(true);
    // Rows without the word their writer kept were never committed: the user was never told
    // they were saved, and they go quietly.
    if (rozmiar > przesuniecieRekordu(ostatni + 1) + 1) {
        odetnijNiezapisane(ostatni, std::max(wPliku, ostatni), false, true, true);
    } else if (ostatni > wNaglowku) {
        liczba_ = ostatni;
        ++wersja_;
        zapiszNaglowekPoZmianie(true);
    }
    if (dziennik_->liczbaDopisanych() != 0 && dziennik_->liczbaDopisanych() <= liczba_)
        dziennik_->zdejmijLiczbeDopisanych(dziennik_->liczbaDopisanych());
    if (kopia)
        zglosUwage("Tabela \"" + sciezka_.filename().string() + "\": wiersze od " + std::to_string(odKopii) +
                   ", dopisane przed przerwaniem pracy przez program wcześniejszej wersji, nie zostały zapisane na "
                   "dysku w całości; ich bajty zachowano w pliku \"" +
                   kopia->plikReszty.string() + "\", a z tabeli usunięto te, które nie są całe.");
}

void TabelaDbf::odrzucNiepotwierdzone()
{
    const std::optional<StanDopisanych> stan = stanDopisanych();
    if (!stan) return;
    const auto [wDzienniku, wNaglowku, wPliku, rozmiar] = *stan;
    // Rows a live program holds are its appends under way: nothing is judged then.
    if (dopisywaneZywo(wNaglowku, std::max(wPliku, wDzienniku))) return;
    // The journal's count first, so that no reader counts the rows while they are judged. (A file
    // shorter than the header's count is missing committed rows: the open's check keeps it and tells.)
    if (wDzienniku != 0) dziennik_->zdejmijLiczbeDopisanych(wDzienniku);
    // A journal without words proves no row past the count either way: a program of this build
    // may have committed through it while another used it first. Only what is no row at all
    // (blank placeholders, zeros) goes quietly; rows with content stay past the count, where the
    // open's check keeps them beside the table and tells.
    if (wPliku >= wNaglowku && rozmiar > przesuniecieRekordu(wNaglowku + 1) + 1 &&
        tylkoNiezatwierdzone(wNaglowku, rozmiar))
        odetnijNiezapisane(wNaglowku, wPliku, false, true, true);
    // From here on this journal proves the rows appended past the count as this build's does.
    dziennik_->zacznijSumy();
}

void TabelaDbf::zapiszSumyDopisanych(bool utrwalic)
{
    if (!dziennik_ || !dziennik_->sumyWierszy() || tylkoDoOdczytu_) return;
    const std::uint32_t wNaglowku = liczbaWNaglowku().value_or(0);
    std::vector<std::uint32_t> numery;
    {
        std::lock_guard d(blokadaDopisanych_);
        numery.assign(dopisaneTu_.upper_bound(wNaglowku), dopisaneTu_.end());
    }
    bool zapisane = false;
    std::vector<char> r(dlugoscRekordu_);
    for (const std::uint32_t n : numery) {
        // (A row with a pending write of this program's: the bytes in the file are its appended
        // ones, the journal's commit keeps the word of the new ones beside them.)
        if (!czytajWszystko(fd_, r.data(), r.size(), przesuniecieRekordu(n))) continue;
        if (r[0] == '*' && std::equal(r.begin() + 1, r.end(), pusty_.begin() + 1)) continue;
        if (!dziennik_->zapiszSume(n, r.data()))
            throw BladWykonania("Dziennik zapisów tabeli \"" + sciezka_.filename().string() +
                                "\" nie może być zapisany: " + opisBleduSystemu(errno) + ".");
        zapisane = true;
    }
    if (utrwalic && zapisane) dziennik_->utrwalSumy();
}

void TabelaDbf::uniewaznijIndeksy()
{
    // The index files may list keys of writes the journal could not make good (a record torn,
    // a pending write lost): a new counter, which no file carries, has each built again from
    // the records as they are. A user who may only read orders them in memory as ever.
    if (tylkoDoOdczytu_) return;
    // Only a table with index files beside it (NAME_TAG.NTX): any other keeps every byte.
    const std::string przedrostek = wielkieLitery(sciezka_.stem().string()) + "_";
    bool saIndeksy = false;
    std::error_code e;
    for (fs::directory_iterator it(sciezka_.parent_path(), e), koniec; !e && it != koniec && !saIndeksy;
         it.increment(e)) {
        const std::string n = wielkieLitery(it->path().filename().string());
        saIndeksy = n.starts_with(przedrostek) && n.ends_with(".NTX");
    }
    if (!saIndeksy) return;
    try {
        zablokujZmiany();
        struct Zwolnienie {
            TabelaDbf& t;
            ~Zwolnienie() { t.odblokujZmiany(); }
        } zwolnienie{*this};
        zapiszLicznikZmian(nowyZnacznikZmian(false));
        sprawdzKlucze_.store(true);
    } catch (const std::exception& e) {
        zglosUwage(e.what());
    }
}

void TabelaDbf::zglosRozdarte(const std::vector<std::uint32_t>& numery)
{
    auto& z = niezgodnosci();
    std::lock_guard l(z.blokada);
    for (std::uint32_t n : numery)
        if (z.zgloszone.insert(sciezka_.string() + "\nrozdarty " + std::to_string(n)).second)
            z.czekajace.emplace_back(sciezka_, "Rekord " + std::to_string(n) + " tabeli \"" + sciezka_.string() +
                                                   "\" został rozdarty przerwanym zapisem innego programu i jest "
                                                   "pokazany tak, jak jest w pliku. Naprawi go najbliższe otwarcie "
                                                   "tabeli przez użytkownika, który może ją zapisywać.");
}

void TabelaDbf::zglosBlad(const std::string& tekst)
{
    auto& z = niezgodnosci();
    std::lock_guard l(z.blokada);
    if (z.zgloszone.insert("\nbłąd " + tekst).second) z.czekajace.emplace_back(fs::path(), tekst);
}

void TabelaDbf::zglosUszkodzenie(const std::string& tekst)
{
    auto& z = niezgodnosci();
    std::lock_guard l(z.blokada);
    for (const auto& [plik, czeka] : z.czekajace)
        if (plik.empty() && czeka == tekst) return;
    z.czekajace.emplace_back(fs::path(), tekst);
}

void TabelaDbf::zglosUwage(const std::string& tekst)
{
    auto& z = niezgodnosci();
    std::lock_guard l(z.blokada);
    if (z.zgloszone.insert(sciezka_.string() + "\n" + tekst).second) z.czekajace.emplace_back(sciezka_, tekst);
}

void TabelaDbf::sprawdzZapisywalnosc() const
{
    if (tylkoDoOdczytu_)
        throw BladWykonania("Tabela \"" + sciezka_.string() +
                            "\" jest tylko do odczytu: brak uprawnień do zapisu tego pliku.");
    if (!odmowaZapisu_.empty()) throw BladWykonania(odmowaZapisu_);
}

void TabelaDbf::powiadomONiezgodnosciach()
{
    auto& z = niezgodnosci();
    if (z.wstrzymane.load() > 0) return;
    if (const QCoreApplication* program = QCoreApplication::instance();
        program && QThread::currentThread() != program->thread())
        return;
    std::vector<std::pair<fs::path, std::string>> teksty;
    {
        std::lock_guard l(z.blokada);
        teksty.swap(z.czekajace);
    }
    for (const auto& [plik, tekst] : teksty)
        POWIADOMIENIE(tekst);
}

TabelaDbf::WstrzymaniePowiadomien::WstrzymaniePowiadomien()
{
    ++niezgodnosci().wstrzymane;
}

TabelaDbf::WstrzymaniePowiadomien::~WstrzymaniePowiadomien()
{
    --niezgodnosci().wstrzymane;
}

std::optional<TabelaDbf::NiezgodnaLiczba> TabelaDbf::ustawLiczbeRekordowWedlugPliku(const void* kto)
{
    // The append lock before the change lock, as every writer takes them.
    if (!zablokujDopisywanie(kto))
        throw BladBlokady("Nie można zablokować tabeli \"" + sciezka_.string() + "\" do dopisania rekordu.");
    struct Zwolnienie {
        TabelaDbf* t;
        const void* kto;
        ~Zwolnienie() { t->odblokujDopisywanie(kto); }
    } zwolnienie{this, kto};
    zablokujZmiany();
    struct Zmiany {
        TabelaDbf* t;
        ~Zmiany() { t->odblokujZmiany(); }
    } zmiany{this};
    const std::uint32_t wDzienniku = dopisaneWDzienniku(); // (before the header: liczbaTabeli)
    unsigned char c[4];
    if (!czytajWszystko(fd_, c, 4, 4)) blad("nie można odczytać nagłówka");
    const std::uint32_t wNaglowku = liczbaTabeli(c, wDzienniku);
    const std::uint64_t rozmiar = rozmiarPliku(fd_);
    if (!niezgodnyRozmiar(wNaglowku, rozmiar)) return std::nullopt;
    // Whole records that a change of this program stopped half-way appended (its change counter
    // odd) are the index layer's to take in, as at every open; any other bytes past the header's
    // count are no records: kept and cut, as an append settles them.
    if (rekordowWRozmiarze(rozmiar) > wNaglowku && licznikZmian() % 2 != 0) return std::nullopt;
    NiezgodnaLiczba n = zachowajReszte(wNaglowku, rozmiar);
    {
        // Told now by the repair: no longer to be told at an open.
        auto& z = niezgodnosci();
        std::lock_guard l(z.blokada);
        std::erase_if(z.czekajace, [&](const auto& p) { return p.first == sciezka_; });
    }
    // Bytes that could not be kept stay where they are, out of reach of the next append.
    if (!n.bladReszty.empty()) return n;
    utrwalPrzedObcieciem();
    const std::uint32_t liczba = std::min(wNaglowku, n.wPliku);
    liczba_ = liczba;
    zapomnijDopisane(liczba);
    ++wersja_;
    zapiszNaglowekPoZmianie(true);
    // The bytes past those records, kept now, are cut away (the count first, as an append
    // taken back does), so the file ends with its records and the end-of-file byte.
    const std::uint64_t koniec = przesuniecieRekordu(liczba + 1);
    const char znak = kKoniecPliku;
    if (rozmiar > koniec + 1 &&
        (::ftruncate(fd_, static_cast<off_t>(koniec)) != 0 || !zapiszWszystko(fd_, &znak, 1, koniec)))
        throw BladWykonania("Błąd zapisu pliku bazy danych \"" + sciezka_.string() + "\": " + opisBleduSystemu(errno) +
                            ".");
    zapisanoDbf(true);
    // The index files no longer match the records: built again at their next open.
    zapiszLicznikZmian(nowyZnacznikZmian(false));
    n.ustawiona = true;
    return n;
}

int TabelaDbf::pozycjaPola(std::string_view nazwa) const
{
    // Names are short: upper-cased on the stack, found without an allocation.
    char bufor[32];
    std::string wielkie;
    std::string_view klucz = nazwa;
    if (std::any_of(nazwa.begin(), nazwa.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
        if (nazwa.size() <= sizeof bufor) {
            for (std::size_t i = 0; i < nazwa.size(); ++i)
                bufor[i] = nazwa[i] >= 'a' && nazwa[i] <= 'z' ? static_cast<char>(nazwa[i] - 'a' + 'A') : nazwa[i];
            klucz = std::string_view(bufor, nazwa.size());
        } else {
            wielkie = wielkieLitery(nazwa);
            klucz = wielkie;
        }
    }
    const auto it = indeksPol_.find(klucz);
    return it == indeksPol_.end() ? -1 : it->second;
}

std::uint32_t TabelaDbf::liczbaRekordow() const
{
    return liczba_;
}

std::uint32_t TabelaDbf::odswiezLiczbeRekordow()
{
    if (wylaczny()) return liczba_;
    const std::uint32_t wDzienniku = dopisaneWDzienniku(); // (before the header: liczbaTabeli)
    unsigned char b[4];
    if (!czytajWszystko(fd_, b, 4, 4)) return liczba_;
    const std::uint64_t rozmiar = rozmiarPliku(fd_);
    const std::uint32_t zRozmiaru =
        rozmiar > dlugoscNaglowka_ ? static_cast<std::uint32_t>((rozmiar - dlugoscNaglowka_) / dlugoscRekordu_) : 0;
    // A record written past the header's count belongs to an append still in progress.
    liczba_ = std::min(liczbaTabeli(b, wDzienniku), zRozmiaru);
    return liczba_;
}

void TabelaDbf::czytajRekord(std::uint32_t numer, char* bufor)
{
    if (czytajRekordy(numer, 1, bufor) != 1) blad("nie można odczytać rekordu " + std::to_string(numer));
}

namespace {
constexpr std::size_t kNajwiecejZMapy = 4096;
} // namespace

const TabelaDbf::MapaRekordow* TabelaDbf::mapaRekordow(std::uint64_t koniec, bool odRazu)
{
    const MapaRekordow* m = mapaRekordow_.load(std::memory_order_acquire);
    if (m && koniec <= m->dlugosc) return m;
    // A table opened for one look-up is never mapped (mapping costs more than a few reads);
    // past the mapping the size is looked at again only every 64th read.
    if ((odczytyRekordow_.fetch_add(1, std::memory_order_relaxed) % 64 != 16 && !odRazu) || !ochronaOdczytu())
        return nullptr;
    std::lock_guard l(blokadaMap_);
    m = mapaRekordow_.load(std::memory_order_acquire);
    const std::uint64_t rozmiar = rozmiarPliku(fd_);
    if (rozmiar == 0 || rozmiar > SIZE_MAX || (m && rozmiar < 2 * m->dlugosc)) return nullptr;
    void* dane = ::mmap(nullptr, static_cast<std::size_t>(rozmiar), PROT_READ, MAP_SHARED, fd_, 0);
    if (dane == MAP_FAILED) return nullptr;
    mapyRekordow_.push_back(std::make_unique<MapaRekordow>(
        MapaRekordow{static_cast<const char*>(dane), static_cast<std::size_t>(rozmiar)}));
    mapaRekordow_.store(mapyRekordow_.back().get(), std::memory_order_release);
    return koniec <= rozmiar ? mapyRekordow_.back().get() : nullptr;
}

std::uint32_t TabelaDbf::czytajRekordy(std::uint32_t numer, std::uint32_t ile, char* bufor)
{
    // Read again while a write overlapped the read, so no record mixes two versions.
    if (dziennik_)
        return dziennik_->czytajSpojnie(numer, ile, przesuniecieRekordu(numer), bufor,
                                        [&] { return czytajRekordyBezDziennika(numer, ile, bufor); });
    return czytajRekordyBezDziennika(numer, ile, bufor);
}

std::uint32_t TabelaDbf::czytajRekordyBezDziennika(std::uint32_t numer, std::uint32_t ile, char* bufor)
{
    const std::size_t dlugosc = static_cast<std::size_t>(ile) * dlugoscRekordu_;
    const std::uint64_t od = przesuniecieRekordu(numer);
    // Single records (look-ups) come from the mapping; blocks read by walks stay with pread,
    // whose one call per block costs less than the page faults of a first touch of the mapping.
    if (const MapaRekordow* m = dlugosc <= kNajwiecejZMapy ? mapaRekordow(od + dlugosc) : nullptr;
        m && kopiujZMapy(bufor, m->dane + od, dlugosc)) {
        // Bytes past the end of a file cut short meanwhile read as zeros within its last page;
        // every record begins with its deleted flag, so such bytes are read again from the file.
        bool poprawne = true;
        for (std::uint32_t i = 0; i < ile && poprawne; ++i) {
            const char flaga = bufor[static_cast<std::size_t>(i) * dlugoscRekordu_];
            poprawne = flaga == ' ' || flaga == '*';
        }
        if (poprawne) return ile;
    }
    return czytajRekordyZPliku(fd_, od, dlugoscRekordu_, ile, bufor);
}

std::uint32_t TabelaDbf::czytajZakresyRekordow(std::uint32_t numer, std::uint32_t ile,
                                               const std::vector<std::pair<std::size_t, std::size_t>>& zakresy,
                                               char* bufor)
{
    const auto czytaj = [&]() -> std::uint32_t {
        const std::uint64_t od = przesuniecieRekordu(numer);
        const std::size_t dl = dlugoscRekordu_;
        const MapaRekordow* m = numer >= 1 && numer + ile - 1 <= liczba_
                                    ? mapaRekordow(od + static_cast<std::uint64_t>(ile) * dl, true)
                                    : nullptr;
        if (m && kopiujZakresyZMapy(bufor, m->dane + od, dl, ile, zakresy)) {
            // As czytajRekordyBezDziennika: zeros of a file cut short meanwhile are no records.
            bool poprawne = true;
            for (std::uint32_t i = 0; i < ile && poprawne; ++i) {
                const char flaga = bufor[static_cast<std::size_t>(i) * dl];
                poprawne = flaga == ' ' || flaga == '*';
            }
            if (poprawne) return ile;
        }
        return czytajRekordyZPliku(fd_, od, dl, ile, bufor);
    };
    // The pending writes are laid over whole records: over the ranges too.
    if (dziennik_) return dziennik_->czytajSpojnie(numer, ile, przesuniecieRekordu(numer), bufor, czytaj);
    return czytaj();
}

std::function<std::uint32_t(char*)> TabelaDbf::czytanieRekordow(std::uint32_t numer, std::uint32_t ile) const
{
    // The journal lives as long as the table, which outlives the area waiting for this read.
    return [fd = fd_, od = przesuniecieRekordu(numer), dlugosc = dlugoscRekordu_, numer, ile,
            dziennik = dziennik_.get()](char* bufor) {
        if (!dziennik) return czytajRekordyZPliku(fd, od, dlugosc, ile, bufor);
        return dziennik->czytajSpojnie(numer, ile, od, bufor,
                                       [&] { return czytajRekordyZPliku(fd, od, dlugosc, ile, bufor); });
    };
}

void TabelaDbf::zapiszNaglowekPoZmianie(bool liczba)
{
    unsigned char b[7];
    dzisiejszaData(b);
    const std::uint32_t nowa = liczba_;
    zapiszU32(b + 3, nowa);
    if (liczba) {
        BlokadaLiczby blokada(*this);
        // A count above the header's covers rows that reach the disk first (a power cut then
        // never leaves the count on the disk without them).
        unsigned char c[4];
        // A sync that fails is told by the table's next sync (the system tells an error once).
        if (czytajWszystko(fd_, c, 4, 4) && nowa > czytajU32(c) && !synchronizujDane(fd_))
            bladSynchronizacji_.store(errno);
        // The header's count is the table's now: none waits in the journal (every count
        // written so is written under the append lock, or covers every row in the file).
        if (zapiszWszystko(fd_, b, 7, 1) && dziennik_ && dziennik_->liczbaDopisanych() != 0)
            dziennik_->ustawLiczbeDopisanych(0);
    } else if (!dataZapisana_) {
        zapiszWszystko(fd_, b, 3, 1);
    }
    dataZapisana_ = true;
    zapisanoDbf(liczba);
}

namespace {

// Where a thread's event loop waits for the user, what was written is made durable first: the
// end of a user action (its window's handler has returned). A thread without a loop waits for
// no user; its writes are synced by the next such moment of any thread, or at their table's close.
void utrwaleniePrzedCzekaniemNaZdarzenia()
{
    thread_local bool polaczony = false;
    if (polaczony) return;
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(QThread::currentThread());
    if (!d) return;
    QObject::connect(
        d, &QAbstractEventDispatcher::aboutToBlock, d,
        [] {
            try {
                utrwalZapisaneTabele();
            } catch (const std::exception& e) {
                TabelaDbf::zglosBlad(e.what());
            }
        },
        Qt::DirectConnection);
    polaczony = true;
}

} // namespace

namespace {

// Whether this thread is in a many-row write (TabelaDbf::ZapisWieluWierszy).
thread_local bool tZapisWieluWierszy = false;

} // namespace

TabelaDbf::ZapisWieluWierszy::ZapisWieluWierszy() : byl_(tZapisWieluWierszy)
{
    tZapisWieluWierszy = true;
}

TabelaDbf::ZapisWieluWierszy::~ZapisWieluWierszy()
{
    tZapisWieluWierszy = byl_;
}

void TabelaDbf::zapiszPrzezDziennik(std::uint32_t numer, const char* bufor, std::uint64_t gdzie, const char* obecne,
                                    std::uint64_t stanObecnych)
{
    utrwaleniePrzedCzekaniemNaZdarzenia();
    // A batch is made durable in parts: when this process's pending writes fill most of the
    // journal (a many-row write: nearly all of it, a few entries left to other programs), or
    // have kept their records' locks for long.
    const std::size_t pojemnosc = dziennik_->pojemnosc();
    const std::size_t prog = tZapisWieluWierszy ? pojemnosc - pojemnosc / 64 : pojemnosc * 3 / 4;
    if (const std::size_t n = dziennik_->oczekujacych();
        n > 0 && (n >= prog ||
                  std::chrono::steady_clock::now() - dziennik_->oczekujaceOd() >= kNajdluzszeOczekiwanie))
        utrwalZapisaneTabele();
    const auto koniecCzekania = std::chrono::steady_clock::now() + kCzekanieNaBlokade;
    while (!zapiszIZatrzymaj(numer, bufor, gdzie, obecne, stanObecnych)) {
        // Every entry pending: this process's own are made durable, others' are waited for.
        if (dziennik_->oczekujacych() > 0) {
            utrwalZapisaneTabele();
            continue;
        }
        if (std::chrono::steady_clock::now() >= koniecCzekania)
            throw BladWykonania("Dziennik zapisów tabeli \"" + sciezka_.filename().string() +
                                "\" jest zajęty zapisami innych programów dłużej niż " +
                                std::to_string(kCzekanieNaBlokade.count() / 1000) + " s.");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!oczekujaceDoUtrwalenia_.exchange(true)) doUtrwalenia();
}

void TabelaDbf::zapiszRekord(std::uint32_t numer, const char* bufor)
{
    sprawdzZapisywalnosc();
    if (numer < 1 || numer > liczba_) throw BladWykonania("Zapis poza tabelą \"" + sciezka_.string() + "\".");
    const std::uint64_t gdzie = przesuniecieRekordu(numer);
    // The journal keeps the record's bytes as they are: from the mapping when the table has one
    // (no system call; a record cut away meanwhile reads with pread there).
    const char* obecne = nullptr;
    std::uint64_t stan = 0;
    thread_local std::vector<char> kopia;
    if (const MapaRekordow* m = dziennik_ ? mapaRekordow_.load(std::memory_order_acquire) : nullptr;
        m && gdzie + dlugoscRekordu_ <= m->dlugosc) {
        stan = dziennik_->stanRekordu(gdzie);
        kopia.resize(dlugoscRekordu_);
        if (kopiujZMapy(kopia.data(), m->dane + gdzie, dlugoscRekordu_) && (kopia[0] == ' ' || kopia[0] == '*'))
            obecne = kopia.data();
    }
    // Counted before the bytes go too: a write in place that fails half-way may have changed
    // the record, so the index layer keeps its change stamp odd (the files are built again); and
    // after, so that no area keeps what it read meanwhile. A write through the journal touches
    // no byte of the file until the sync: one it refuses (a full disk, no entry free) changed
    // nothing, and the index layer puts the even stamp back.
    bool zapisany = true;
    if (dziennik_) {
        zapiszPrzezDziennik(numer, bufor, gdzie, obecne, stan);
        ++wersja_;
    } else {
        ++wersja_;
        zapisany = zapiszWszystko(fd_, bufor, dlugoscRekordu_, gdzie);
    }
    const int blad = errno;
    zapisanoDbf();
    errno = blad;
    if (!zapisany)
        throw BladWykonania("Błąd zapisu pliku bazy danych \"" + sciezka_.string() + "\": " + opisBleduSystemu(errno) +
                            ".");
    if (saZaslepkiTu_.load(std::memory_order_relaxed)) {
        // A placeholder of this program's append has its fields (pending): counted from its commit on.
        std::lock_guard d(blokadaDopisanych_);
        zaslepkiTu_.erase(numer);
        saZaslepkiTu_.store(!zaslepkiTu_.empty());
    }
    ++wersja_;
    zapiszNaglowekPoZmianie(false);
}

template <class F> auto TabelaDbf::podBlokadaDopisywania(const void* kto, F&& f)
{
    // One the area took before its change (the order of the locks) stays the area's to let go.
    bool mial = false;
    {
        std::lock_guard l(blokada_);
        const auto it = rekordy_.find(0);
        mial = it != rekordy_.end() && it->second.kto == kto;
    }
    if (!mial && !zablokujDopisywanie(kto))
        throw BladBlokady("Nie można zablokować tabeli \"" + sciezka_.string() + "\" do dopisania rekordu.");
    struct Zwolnienie {
        TabelaDbf* t;
        const void* kto;
        ~Zwolnienie()
        {
            if (kto) t->odblokujDopisywanie(kto);
        }
    } zwolnienie{this, mial ? nullptr : kto};
    // Under the append lock no one is half-way through an append: the records are those the
    // header's count gives, as far as the file holds them. Bytes past them (another program's,
    // or an append of a table without index files stopped half-way; the index layer has taken
    // in those of its own) are kept beside the table before an append writes over them, never
    // taken in as a record that no index file lists.
    // (The count is read from the header's shared mapping when there is one: no one appends now,
    // though another program's sync may move a count from the journal into the header, so the
    // journal's is read first, as liczbaTabeli has it.)
    const std::uint32_t wDzienniku = dopisaneWDzienniku();
    const std::optional<std::uint32_t> licznik = liczbaWNaglowku();
    if (!licznik) blad("nie można odczytać nagłówka");
    const std::uint32_t wNaglowku = std::max(*licznik, wDzienniku);
    const std::uint64_t rozmiar = rozmiarPliku(fd_);
    const std::uint32_t liczba = std::min(wNaglowku, rekordowWRozmiarze(rozmiar));
    if (rozmiar > przesuniecieRekordu(liczba + 1) + 1) {
        const NiezgodnaLiczba n = zachowajReszte(wNaglowku, rozmiar);
        if (!n.bladReszty.empty()) throw BladWykonania(n.opis() + " Rekordu nie dopisano.");
        // Kept, they are cut away, so that no later open finds them past the new record. Told
        // once the cut is made, once: not again when an open told of the same bytes (that
        // message said so). A cut that fails says why no record was appended.
        utrwalPrzedObcieciem();
        const bool odcieta = odetnijZaRekordami(fd_, przesuniecieRekordu(liczba + 1));
        zapisanoDbf(true);
        if (!odcieta) {
            const std::string blad = opisBleduSystemu(errno);
            throw BladWykonania("Błąd zapisu pliku bazy danych \"" + sciezka_.string() + "\": " + blad +
                                ". Rekordu nie dopisano.");
        }
        zglos(n, true, rozmiar);
    }
    return f(liczba);
}

std::uint32_t TabelaDbf::dopiszRekord(const char* bufor, const void* kto)
{
    return podBlokadaDopisywania(kto, [&](std::uint32_t liczba) {
        const std::uint32_t numer = liczba + 1;
        std::vector<char> dane(bufor, bufor + dlugoscRekordu_);
        dane.push_back(kKoniecPliku);
        const std::uint64_t gdzie = przesuniecieRekordu(numer);
        const std::uint64_t bylo = rozmiarPliku(fd_);
        // What lay from the new record's place on (the end-of-file byte, bytes kept beside the
        // table): a write that fails half-way (a full disk) puts it back, so the file is as it was.
        std::string ogon(bylo > gdzie ? static_cast<std::size_t>(bylo - gdzie) : 0, '\0');
        if (!ogon.empty() && !czytajWszystko(fd_, ogon.data(), ogon.size(), gdzie)) ogon.clear();
        if (!zapiszWszystko(fd_, dane.data(), dane.size(), gdzie)) {
            const int blad = errno;
            if (::ftruncate(fd_, static_cast<off_t>(std::max(bylo, gdzie))) == 0 && !ogon.empty())
                zapiszWszystko(fd_, ogon.data(), ogon.size(), gdzie);
            zapisanoDbf(true);
            errno = blad;
            throw BladWykonania("Błąd zapisu pliku bazy danych \"" + sciezka_.string() +
                                "\": " + opisBleduSystemu(errno) + ".");
        }
        ++wersja_;
        // The row keeps the check word of its bytes (a placeholder's too: it names the program
        // whose later rows an open then knows were appended after an append not committed). One
        // that cannot be written now is written by the commit.
        if (dziennik_) dziennik_->zapiszSume(numer, bufor);
        zablokujRekord(numer, kto, true);
        {
            std::lock_guard d(blokadaDopisanych_);
            dopisaneTu_.insert(numer);
            if (bufor[0] == '*' && std::equal(bufor + 1, bufor + dlugoscRekordu_, pusty_.begin() + 1)) {
                zaslepkiTu_.insert(numer);
                saZaslepkiTu_.store(true);
            }
        }
        liczba_ = numer;
        // The count waits in the record journal, where every program of this one sees it, for
        // the sync that brings the row to the disk, and goes into the header only after it: a
        // power cut never leaves another xBase program a counted row that is not on the disk.
        // (Without a journal it goes into the header at once, after a sync of the row; so does
        // one that brings down a header's count past the file's end.)
        if (dziennik_ && liczbaWNaglowku().value_or(0) < numer && dziennik_->ustawLiczbeDopisanych(numer)) {
            liczbaDoNaglowka_.store(true);
            zapiszNaglowekPoZmianie(false);
            zapisanoDbf(true);
        } else {
            zapiszNaglowekPoZmianie(true);
        }
        return numer;
    });
}

void TabelaDbf::cofnijDopisanie(std::uint32_t numer, const void* kto)
{
    podBlokadaDopisywania(kto, [&](std::uint32_t liczba) { cofnijOstatni(numer, liczba); });
}

void TabelaDbf::cofnijOstatni(std::uint32_t numer, std::uint32_t liczba)
{
    if (liczba != numer) {
        std::vector<char> usuniety = pusty_;
        usuniety[0] = '*';
        zapiszRekord(numer, usuniety.data());
        return;
    }
    utrwalPrzedObcieciem();
    // The count first, so that no reader counts the record while the file is cut.
    liczba_ = numer - 1;
    zapomnijDopisane(liczba_);
    if (dziennik_) dziennik_->zapomnijWiersze(liczba_);
    ++wersja_;
    zapiszNaglowekPoZmianie(true);
    const std::uint64_t gdzie = przesuniecieRekordu(numer);
    const char koniec = kKoniecPliku;
    const bool odcieta = ::ftruncate(fd_, static_cast<off_t>(gdzie)) == 0 && zapiszWszystko(fd_, &koniec, 1, gdzie);
    zapisanoDbf(true);
    if (!odcieta)
        throw BladWykonania("Błąd zapisu pliku bazy danych \"" + sciezka_.string() + "\": " + opisBleduSystemu(errno) +
                            ".");
}

// ---- values ----

namespace {

static_assert(std::endian::native == std::endian::little, "the first byte of a field is the lowest");

// Moves z past the blanks before koniec, eight at a time while the field has room.
inline void pominOdstepy(const char*& z, const char* koniec)
{
    while (koniec - z >= 8) {
        std::uint64_t x;
        std::memcpy(&x, z, 8);
        const std::uint64_t inne = x ^ 0x2020202020202020ull;
        if (inne != 0) {
            z += std::countr_zero(inne) / 8;
            return;
        }
        z += 8;
    }
    while (z < koniec && *z == ' ')
        ++z;
}

// The high bit of each of the eight bytes that is no digit: its high half is not 3, or it is
// above 9. (A byte above 0xF9 carries into the next, which then reads as no digit either.)
inline std::uint64_t nieCyfry(std::uint64_t x)
{
    const std::uint64_t zle = ((x & 0xF0F0F0F0F0F0F0F0ull) ^ 0x3030303030303030ull) |
                              (((x + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) ^ 0x3030303030303030ull);
    return (((zle & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | zle) & 0x8080808080808080ull;
}

// The number the eight bytes spell, the first the highest digit; a zero byte reads as 0.
inline std::uint64_t osiemCyfr(std::uint64_t v)
{
    v = (v & 0x0F0F0F0F0F0F0F0Full) * 2561 >> 8;
    v = (v & 0x00FF00FF00FF00FFull) * 6553601 >> 16;
    return (v & 0x0000FFFF0000FFFFull) * 42949672960001ull >> 32;
}

constexpr std::uint64_t kPotegiCalkowite[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
constexpr double kPotegi[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The run of digits at z (stopping at koniec) appended to m, and z moved past it: eight
// bytes at a step while the field has room, so a number costs no loop over its digits.
// A run longer than 15 digits wraps m, which the caller then does not use.
inline std::uint64_t dopiszCyfry(const char*& z, const char* koniec, std::uint64_t m)
{
    while (koniec - z >= 8) {
        std::uint64_t x;
        std::memcpy(&x, z, 8);
        const int ile = std::countr_zero(nieCyfry(x)) / 8; // 8 when all are digits
        if (ile == 0) return m;
        // The digits moved to the top: the bytes shifted in read as leading zeros.
        m = m * kPotegiCalkowite[ile] + osiemCyfr(x << (8 * (8 - ile)));
        z += ile;
        if (ile < 8) return m;
    }
    while (z < koniec && static_cast<unsigned char>(*z - '0') < 10)
        m = m * 10 + static_cast<unsigned>(*z++ - '0');
    return m;
}

// The uncommon forms of a number field (left-aligned, a plus, more than 15 digits) by the one
// reading of a stored number; a damaged field (an exponent, hexadecimal, nan, blanks among the
// digits, other bytes) is given as a damaged number, which refuses to be read as one, naming the
// table, the field and what it holds (the area reading it adds the row).
// Apart from wartosc, which a walk calls for every field: its work would make every call pay
// for a bigger frame.
[[gnu::noinline]] Wartosc liczbaOgolnie(TabelaDbf& t, const TabelaDbf::CzytnikPola& c, std::string_view bajty)
{
    const PoleTabeli& p = t.pola()[c.pozycja];
    WartoscZapisana w = liczbaPola(bajty, p, t.sciezka().filename().string(), 0);
    if (w.liczba) return Wartosc(*w.liczba);
    if (w.odmowa.empty()) return Wartosc(0.0); // blank: 0, as the file format has it
    return Wartosc::uszkodzonaLiczba(std::move(w.odmowa), std::string(bajty));
}

[[gnu::noinline]] Data dataOgolnie(std::string_view bajty)
{
    return Data::stod(std::string(bajty));
}

} // namespace

// The readers of a walk, one for each kind of field (see CzytnikPola): a walk pays one
// call for a field, so a flag does not pay for the registers and frame of a number.
namespace {

Wartosc czytajLiczbe(TabelaDbf& t, const char* b, const TabelaDbf::CzytnikPola& c)
{
    // The usual form, [blanks][-]digits[.digits] of up to 15 digits, is exact as an
    // integer divided by a power of ten: the same double strtod gives, without its cost.
    const char* z = b;
    const char* const koniec = b + c.dlugosc;
    pominOdstepy(z, koniec);
    if (z == koniec) return Wartosc(0.0);
    const bool minus = *z == '-';
    z += minus;
    // Unsigned: a long run of digits wraps harmlessly and is then left to strtod.
    const char* const cyfryOd = z;
    std::uint64_t mantysa = dopiszCyfry(z, koniec, 0);
    std::ptrdiff_t cyfry = z - cyfryOd, poKropce = 0;
    if (z < koniec && *z == '.') {
        const char* const ulamekOd = ++z;
        mantysa = dopiszCyfry(z, koniec, mantysa);
        poKropce = z - ulamekOd;
        cyfry += poKropce;
    }
    if (z == koniec && cyfry > 0 && cyfry <= 15) {
        double v = static_cast<double>(mantysa);
        if (poKropce > 0) v /= kPotegi[poKropce];
        return Wartosc(minus ? -v : v);
    }
    return liczbaOgolnie(t, c, {b, c.dlugosc});
}

// A number field of 1 to 6 decimals and 8 to 16 places, in the layout the program writes it:
// right-aligned, the point d places from the end. One whose digits lie in the field's last
// eight bytes (an amount below 100 000 with two decimals) is read from those eight at once;
// anything else as czytajLiczbe reads it, which gives the same value for these.
Wartosc czytajKwote(TabelaDbf& t, const char* b, const TabelaDbf::CzytnikPola& c)
{
    constexpr std::uint64_t kOdstepy = 0x2020202020202020ull;
    const std::uint32_t d = c.dziesietne;
    std::uint64_t x, przed;
    std::memcpy(&x, b + c.dlugosc - 8, 8);
    std::memcpy(&przed, b, 8);
    const unsigned kropka = 7 - d; // the point's byte in x
    const std::uint64_t ulamek = ~std::uint64_t{0} << (8 * (kropka + 1));
    const std::uint64_t calosci = (std::uint64_t{1} << (8 * kropka)) - 1;
    const std::uint64_t nc = nieCyfry(x);
    if (((x >> (8 * kropka)) & 0xFF) == '.' && (nc & ulamek) == 0) {
        // The byte before the digits (a blank or the minus), and all before it blank.
        unsigned znak;
        std::uint64_t cyfry;
        bool reszta;
        if (const std::uint64_t ncc = nc & calosci; ncc != 0) {
            const auto h = static_cast<unsigned>(63 - std::countl_zero(ncc)) / 8;
            const std::uint64_t ponizej = (std::uint64_t{1} << (8 * h)) - 1;
            znak = static_cast<unsigned>((x >> (8 * h)) & 0xFF);
            cyfry = x & calosci & ~((ponizej << 8) | 0xFF);
            reszta = ((x ^ kOdstepy) & ponizej) == 0 && ((przed ^ kOdstepy) & c.przed) == 0;
        } else { // the digits fill x up to the point: that byte is the one before x
            znak = c.dlugosc > 8 ? static_cast<unsigned char>(b[c.dlugosc - 9]) : ' ';
            cyfry = x & calosci;
            reszta = ((przed ^ kOdstepy) & (c.przed >> 8)) == 0;
        }
        if (reszta && (znak == ' ' || znak == '-')) {
            const std::uint64_t m = osiemCyfr(cyfry << (8 * (d + 1))) * kPotegiCalkowite[d] + osiemCyfr(x & ulamek);
            const double v = static_cast<double>(m) / kPotegi[d];
            return Wartosc(znak == '-' ? -v : v);
        }
    }
    return czytajLiczbe(t, b, c);
}

Wartosc czytajDate(TabelaDbf&, const char* b, const TabelaDbf::CzytnikPola& c)
{
    // Eight digits (or eight blanks, the empty date) read at once; anything else as STOD.
    if (c.dlugosc >= 8) {
        std::uint64_t x;
        std::memcpy(&x, b, 8);
        if (x == 0x2020202020202020ull) return Wartosc(Data());
        const std::uint64_t cyfry = x - 0x3030303030303030ull;
        if (nieCyfry(x) == 0) {
            auto d = [&](int i) { return static_cast<int>((cyfry >> (8 * i)) & 0xFF); };
            return Wartosc(Data(d(0) * 1000 + d(1) * 100 + d(2) * 10 + d(3), d(4) * 10 + d(5), d(6) * 10 + d(7)));
        }
    }
    return Wartosc(dataOgolnie({b, c.dlugosc}));
}

Wartosc czytajLogiczna(TabelaDbf&, const char* b, const TabelaDbf::CzytnikPola&)
{
    return Wartosc(b[0] == 'T' || b[0] == 't' || b[0] == 'Y' || b[0] == 'y');
}

Wartosc czytajCalkowita(TabelaDbf&, const char* b, const TabelaDbf::CzytnikPola&)
{
    const auto u = czytajU32(reinterpret_cast<const unsigned char*>(b));
    return Wartosc(static_cast<double>(static_cast<std::int32_t>(u)));
}

Wartosc czytajNic(TabelaDbf&, const char*, const TabelaDbf::CzytnikPola&)
{
    return {};
}

} // namespace

Wartosc TabelaDbf::czytajTekst(TabelaDbf& t, const char* b, const CzytnikPola& c)
{
    // Decoded straight into the value when it fits there (a usual field's width),
    // else into a string of its own.
    const KodowanieZnakow& kodowanie = *t.kodowanie_;
    const std::string_view bajty(b, c.dlugosc);
    return Wartosc::tekstPola([&](char* cel, std::size_t pojemnosc) { return kodowanie.doUtf8(bajty, cel, pojemnosc); },
                              [&] { return kodowanie.doUtf8(bajty); });
}

Wartosc TabelaDbf::czytajMemo(TabelaDbf& t, const char* b, const CzytnikPola& c)
{
    return t.wartoscMemo(t.pola_[c.pozycja], {b, c.dlugosc});
}

void TabelaDbf::ustawCzytniki()
{
    czytniki_.clear();
    for (std::size_t k = 0; k < pola_.size(); ++k) {
        const PoleTabeli& p = pola_[k];
        CzytnikPola c{&czytajNic,
                      static_cast<std::uint32_t>(p.przesuniecie),
                      static_cast<std::uint32_t>(p.dlugosc),
                      static_cast<std::uint32_t>(k),
                      static_cast<std::uint32_t>(p.dziesietne),
                      0};
        switch (p.typ) {
        case 'C':
            c.czytaj = &czytajTekst;
            break;
        case 'N':
        case 'F':
            c.czytaj = &czytajLiczbe;
            if (p.dziesietne >= 1 && p.dziesietne <= 6 && p.dlugosc >= 8 && p.dlugosc <= 16) {
                c.czytaj = &czytajKwote;
                c.przed = p.dlugosc == 16 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * (p.dlugosc - 8))) - 1;
            }
            break;
        case 'D':
            c.czytaj = &czytajDate;
            break;
        case 'L':
            c.czytaj = &czytajLogiczna;
            break;
        case 'I':
            c.czytaj = &czytajCalkowita;
            break;
        case 'M':
            c.czytaj = &czytajMemo;
            break;
        }
        czytniki_.push_back(c);
    }
}

Wartosc TabelaDbf::wartosc(const char* rekord, int pozycja)
{
    const auto p = static_cast<std::size_t>(pozycja); // a negative one too is out of range
    if (p >= czytniki_.size()) throw std::out_of_range("TabelaDbf::wartosc: pole " + std::to_string(pozycja));
    return wartoscPola(rekord, p);
}

Wartosc TabelaDbf::wartoscMemo(const PoleTabeli& p, std::string_view bajty)
{
    std::uint32_t blok = 0;
    for (char c : bajty) {
        if (c >= '0' && c <= '9')
            blok = blok * 10 + static_cast<std::uint32_t>(c - '0');
        else if (c != ' ')
            blad("nieprawidłowy wskaźnik memo w polu " + p.nazwa);
    }
    if (blok == 0) return Wartosc(std::string());
    return Wartosc(kodowanie_->doUtf8(czytajMemo(blok)));
}

void TabelaDbf::ustawWartosc(char* rekord, int pozycja, const Wartosc& w)
{
    const PoleTabeli& p = pola_.at(static_cast<std::size_t>(pozycja));
    char* b = rekord + p.przesuniecie;
    const auto dl = static_cast<std::size_t>(p.dlugosc);
    auto niezgodny = [&]() {
        throw BladWykonania("Niezgodny typ danych: pole " + p.nazwa + " tabeli \"" + sciezka_.filename().string() +
                            "\" nie przyjmie wartości " + w.opis() + ".");
    };
    switch (p.typ) {
    case 'C': {
        if (!w.jestNil() && !w.jestTekstem()) niezgodny();
        const std::string bajty = w.jestNil() ? std::string() : zapisywalne(p, w.tekst());
        std::memset(b, ' ', dl);
        std::memcpy(b, bajty.data(), std::min(dl, bajty.size()));
        return;
    }
    case 'N':
    case 'F': {
        if (!w.jestNil() && !w.jestLiczba()) niezgodny();
        // A damaged number copied as it is stays damaged, byte for byte; it is never made a number.
        if (w.jestUszkodzona()) {
            if (w.bajtyUszkodzone().size() != dl) w.liczba(); // raises its refusal
            std::memcpy(b, w.bajtyUszkodzone().data(), dl);
            return;
        }
        thread_local std::string tekst;
        if (!tekstPolaLiczbowego(p, w.jestNil() ? 0.0 : w.liczba(), tekst) || tekst.size() != dl)
            throw BladWartosciPola("Wartość " + w.opis() + " nie mieści się w polu " + opisPola(p) + " tabeli \"" +
                                       sciezka_.filename().string() + "\".",
                                   p.nazwa, powodLiczby(p, w.liczba()), "", w.liczba());
        std::memcpy(b, tekst.data(), dl);
        return;
    }
    case 'D': {
        if (!w.jestNil() && !w.jestData()) niezgodny();
        const std::string s = w.jestNil() ? std::string(8, ' ') : w.data().dtos();
        std::memcpy(b, s.data(), 8);
        return;
    }
    case 'L':
        if (!w.jestNil() && !w.jestLogiczna()) niezgodny();
        b[0] = !w.jestNil() && w.logiczna() ? 'T' : 'F';
        return;
    case 'I': {
        if (!w.jestNil() && !w.jestLiczba()) niezgodny();
        const double v = w.jestNil() ? 0.0 : std::round(w.liczba());
        if (!(v >= -2147483648.0 && v <= 2147483647.0))
            throw BladWartosciPola("Wartość " + w.opis() + " nie mieści się w polu " + opisPola(p) + " tabeli \"" +
                                       sciezka_.filename().string() + "\".",
                                   p.nazwa, "zawiera liczbę, której nie można w nim zapisać", "", w.liczba());
        zapiszU32(reinterpret_cast<unsigned char*>(b), static_cast<std::uint32_t>(static_cast<std::int32_t>(v)));
        return;
    }
    case 'M': {
        if (!w.jestNil() && !w.jestTekstem()) niezgodny();
        const std::string tekst = w.jestNil() ? std::string() : w.tekst();
        if (tekst.empty()) {
            std::memset(b, ' ', dl);
            return;
        }
        std::string bajty = zapisywalne(p, tekst);
        for (char& c : bajty)
            if (c == kKoniecPliku) c = '?'; // the end marker cannot be part of a text
        const std::uint32_t blok = zapiszMemo(bajty);
        char s[16];
        std::snprintf(s, sizeof s, "%10u", blok);
        std::memcpy(b, s, 10);
        return;
    }
    }
}

std::string TabelaDbf::zapisywalne(const PoleTabeli& p, const std::string& tekst) const
{
    std::string bajty, brak;
    if (!kodowanie_->zUtf8(tekst, bajty, brak))
        throw BladWartosciPola("Znak „" + cytat(brak) + "” nie może być zapisany w polu " + p.nazwa + " tabeli " +
                                   wielkieLitery(sciezka_.stem().string()) + ".",
                               p.nazwa, "zawiera znak „" + cytat(brak) + "”, którego nie można zapisać", brak,
                               std::nullopt);
    return bajty;
}

// ---- memo file ----

std::string TabelaDbf::czytajMemo(std::uint32_t blok)
{
    std::lock_guard l(blokadaMemo_);
    if (memoFd_ < 0) blad("brak pliku memo");
    const std::uint64_t rozmiar = rozmiarPliku(memoFd_);
    const std::uint64_t poczatek = static_cast<std::uint64_t>(blok) * kBlokMemo;
    if (poczatek >= rozmiar)
        throw BladWykonania("Plik memo \"" + sciezkaMemo_.string() + "\" jest uszkodzony: wskaźnik " +
                            std::to_string(blok) + " wskazuje poza koniec pliku.");
    std::string wynik;
    char bufor[kBlokMemo];
    for (std::uint64_t gdzie = poczatek; gdzie < rozmiar; gdzie += kBlokMemo) {
        std::size_t n = 0;
        czytajWszystko(memoFd_, bufor, kBlokMemo, gdzie, &n);
        if (n == 0) break;
        const void* koniec = std::memchr(bufor, kKoniecPliku, n);
        if (koniec) {
            wynik.append(bufor, static_cast<std::size_t>(static_cast<const char*>(koniec) - bufor));
            return wynik;
        }
        wynik.append(bufor, n);
    }
    return wynik;
}

std::uint32_t TabelaDbf::zapiszMemo(std::string_view bajty)
{
    std::lock_guard l(blokadaMemo_);
    if (memoFd_ < 0) blad("brak pliku memo");
    // Other programs append memos too: the DBT's own lock byte serialises them.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kPoczatekBlokad;
    fl.l_len = 1;
    if (!wylaczny() && !zablokujWCzasie(memoFd_, F_SETLK, fl, kCzekanieNaBlokade)) {
        const bool zajety = errno == EAGAIN;
        throw BladWykonania("Nie można zablokować pliku memo \"" + sciezkaMemo_.string() + "\"" +
                            (zajety ? ": jest zablokowany przez inny program" + procesBlokujacy(fl) : std::string()) +
                            ".");
    }
    struct Zwolnienie {
        int fd;
        bool aktywna;
        ~Zwolnienie()
        {
            if (!aktywna) return;
            struct flock f {};
            f.l_type = F_UNLCK;
            f.l_whence = SEEK_SET;
            f.l_start = kPoczatekBlokad;
            f.l_len = 1;
            ::fcntl(fd, F_SETLK, &f);
        }
    } zwolnienie{memoFd_, !wylaczny()};

    unsigned char n[4];
    if (!czytajWszystko(memoFd_, n, 4, 0)) blad("nie można odczytać nagłówka pliku memo");
    const std::uint64_t rozmiar = rozmiarPliku(memoFd_);
    // Never write over blocks past the header's pointer: a stopped writer may have put them there.
    const auto zRozmiaru = static_cast<std::uint32_t>((rozmiar + kBlokMemo - 1) / kBlokMemo);
    const std::uint32_t blok = std::max({czytajU32(n), zRozmiaru, std::uint32_t{1}});
    std::string dane(bajty);
    dane.push_back(kKoniecPliku);
    dane.push_back(kKoniecPliku);
    dane.resize((dane.size() + kBlokMemo - 1) / kBlokMemo * kBlokMemo, '\0');
    if (!zapiszWszystko(memoFd_, dane.data(), dane.size(), static_cast<std::uint64_t>(blok) * kBlokMemo)) {
        // What the write put past the file's end (a full disk, a file-size limit) goes again
        // (under the memo file's lock no one else appended): the file is as it was.
        const int blad = errno;
        if (::ftruncate(memoFd_, static_cast<off_t>(rozmiar)) != 0) {
            // Left past the header's pointer, where no writer reads: the next append writes after it.
        }
        throw BladWykonania("Błąd zapisu pliku memo \"" + sciezkaMemo_.string() + "\": " + opisBleduSystemu(blad) +
                            ".");
    }
    zapiszU32(n, blok + static_cast<std::uint32_t>(dane.size() / kBlokMemo));
    zapiszWszystko(memoFd_, n, 4, 0);
    zapisanoDbt();
    return blok;
}

bool TabelaDbf::przeniesMemo(const fs::path& plikDbt)
{
    std::lock_guard l(blokadaMemo_);
    if (memoFd_ < 0 || !wylaczny()) {
        errno = EINVAL;
        return false;
    }
    const int fd = otworzPlikDanych(plikDbt, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    const std::uint64_t rozmiar = rozmiarPliku(memoFd_);
    bool dobrze = true;
    std::vector<char> bufor(1 << 16);
    for (std::uint64_t gdzie = 0; dobrze && gdzie < rozmiar; gdzie += bufor.size()) {
        const std::size_t ile = static_cast<std::size_t>(std::min<std::uint64_t>(bufor.size(), rozmiar - gdzie));
        dobrze = czytajWszystko(memoFd_, bufor.data(), ile, gdzie) && zapiszWszystko(fd, bufor.data(), ile, gdzie);
    }
    if (!dobrze || ::dup3(fd, memoFd_, O_CLOEXEC) < 0) {
        const int blad = errno ? errno : EIO;
        ::close(fd);
        usunPlikDanych(plikDbt);
        errno = blad;
        return false;
    }
    ::close(fd);
    struct stat st {};
    if (::fstat(memoFd_, &st) == 0) {
        urzadzenieMemo_ = static_cast<std::uint64_t>(st.st_dev);
        wezelMemo_ = static_cast<std::uint64_t>(st.st_ino);
    }
    sciezkaMemo_ = plikDbt;
    return true;
}

// ---- locks ----

namespace {
thread_local void (*tKoniecZmian)() = nullptr;
// The holder of the kernel lock this thread was last refused (its l_pid 0 when not known).
thread_local struct flock tBlokujacy = {};
// The user's action under way on this thread (TabelaDbf::zacznijCzynnosc), 0 outside any.
thread_local std::uint64_t tCzynnosc = 0;

// The end of a message after a wait for another program ran out: the holder, and how long.
std::string poCzekaniuNaTabele()
{
    return " przez inny program" + procesBlokujacy(tBlokujacy) + " dłużej niż " +
           std::to_string(kCzekanieNaBlokade.count() / 1000) + " s.";
}
} // namespace

void ustawKoniecZmianWatku(void (*koniec)())
{
    tKoniecZmian = koniec;
}

void zakonczZmianyWatku()
{
    if (auto koniec = tKoniecZmian) koniec();
}

bool saZmianyWatku()
{
    return tKoniecZmian != nullptr;
}

bool TabelaDbf::blokadaJadra(short typ, std::int64_t poczatek, std::int64_t dlugosc, bool czekaj,
                             std::optional<std::chrono::steady_clock::time_point> koniecCzekania)
{
    if (wylaczny()) return true;
    struct flock fl {};
    fl.l_type = typ;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(poczatek);
    fl.l_len = static_cast<off_t>(dlugosc);
    if (saZmianyWatku() || czekaj) {
        // Refused at once: the runs of changes this thread keeps open end before it waits, and
        // the writes this process keeps pending are made durable (the holder may be waiting for
        // a record whose lock they keep).
        for (;;) {
            if (::fcntl(fd_, F_SETLK, &fl) == 0) return true;
            if (errno != EINTR) break;
        }
        if (errno != EAGAIN && errno != EACCES) return false;
        zakonczZmianyWatku();
        if (!czekaj) return false;
        try {
            utrwalZapisaneTabele();
        } catch (const std::exception& e) {
            zglosBlad(e.what()); // the writes stay pending, their locks kept: the wait goes on
        }
    }
    // In slices: other threads of this process may make writes pending meanwhile, whose kept
    // locks the holder (or a program it waits for) may wait for; they are made durable after each.
    const auto koniec = czekaj && koniecCzekania ? *koniecCzekania
                                                 : std::chrono::steady_clock::now() +
                                                       (czekaj ? kCzekanieNaBlokade : std::chrono::milliseconds{0});
    for (;;) {
        struct flock proba = fl;
        const auto teraz = std::chrono::steady_clock::now();
        const auto plasterek = std::min<std::chrono::milliseconds>(
            kPlasterekCzekania, std::chrono::duration_cast<std::chrono::milliseconds>(std::max(koniec - teraz, {})));
        if (zablokujWCzasie(fd_, F_SETLK, proba, plasterek)) return true;
        if (!czekaj || errno != EAGAIN || std::chrono::steady_clock::now() >= koniec) {
            const int blad = errno;
            tBlokujacy = proba;
            errno = blad;
            return false;
        }
        try {
            utrwalZapisaneTabele();
        } catch (const std::exception& e) {
            zglosBlad(e.what());
        }
    }
}

std::cv_status TabelaDbf::czekajNaWatek(std::unique_lock<std::mutex>& l, std::chrono::steady_clock::time_point koniec)
{
    // The thread waited for may itself wait for another program that waits for a record whose
    // lock a write this process keeps pending holds.
    l.unlock();
    try {
        utrwalZapisaneTabele();
    } catch (const std::exception& e) {
        zglosBlad(e.what()); // the writes stay pending, their locks kept: the wait goes on
    }
    l.lock();
    const auto teraz = std::chrono::steady_clock::now();
    if (teraz >= koniec) return std::cv_status::timeout;
    zwolniono_.wait_until(l, std::min(koniec, teraz + kPlasterekCzekania));
    return std::chrono::steady_clock::now() >= koniec ? std::cv_status::timeout : std::cv_status::no_timeout;
}

void TabelaDbf::zwolnijJadro(std::int64_t poczatek, std::int64_t dlugosc)
{
    if (wylaczny()) return;
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(poczatek);
    fl.l_len = static_cast<off_t>(dlugosc);
    ::fcntl(fd_, F_SETLK, &fl);
}

// Releases a range except the bytes of the locks still held in this process (the
// caller holds blokada_).
void TabelaDbf::zwolnijZakresPoza(std::int64_t poczatek, std::int64_t dlugosc)
{
    std::set<std::uint32_t> trzymane = zatrzymane_;
    for (const auto& [numer, w] : rekordy_)
        trzymane.insert(numer);
    std::int64_t od = poczatek;
    for (std::uint32_t numer : trzymane) {
        const std::int64_t bajt = kPoczatekBlokad + numer;
        if (bajt < od || bajt >= poczatek + dlugosc) continue;
        if (bajt > od) zwolnijJadro(od, bajt - od);
        od = bajt + 1;
    }
    if (od < poczatek + dlugosc) zwolnijJadro(od, poczatek + dlugosc - od);
}

bool TabelaDbf::zajeteWProcesie(std::uint32_t numer, const void* kto) const
{
    if (plik_.kto && plik_.kto != kto) return true;
    const auto it = rekordy_.find(numer);
    return it != rekordy_.end() && it->second.kto != kto;
}

bool TabelaDbf::zablokujRekord(std::uint32_t numer, const void* kto, bool czekaj)
{
    sprawdzZapisywalnosc();
    if (dziennik_) dziennik_->zglosUciecie(); // before a write begins, so nothing is left half done
    std::unique_lock l(blokada_);
    const auto it = rekordy_.find(numer);
    if (it != rekordy_.end() && it->second.kto == kto) return true;
    const auto koniecCzekania = std::chrono::steady_clock::now() + kCzekanieNaBlokade;
    while (zajeteWProcesie(numer, kto)) {
        if (saZmianyWatku()) { // they end before this thread waits (or hears no)
            l.unlock();
            zakonczZmianyWatku();
            l.lock();
            continue;
        }
        if (!czekaj) return false;
        const auto r = rekordy_.find(numer);
        const auto watek = plik_.kto && plik_.kto != kto ? plik_.watek : r->second.watek;
        if (watek == std::this_thread::get_id())
            throw BladWykonania(coZablokowane(numer) + " przez inny obszar roboczy tego samego wątku.");
        if (czekajNaWatek(l, koniecCzekania) == std::cv_status::timeout && zajeteWProcesie(numer, kto)) {
            // A thread that only asks the kernel for it waits for another program, as this one did.
            const auto w = rekordy_.find(numer);
            if (!(plik_.kto && plik_.kto != kto ? plik_.przyznana : w == rekordy_.end() || w->second.przyznana))
                throw BladWykonania(coZablokowane(numer) + ktoBlokujeWJadrze(kPoczatekBlokad + numer, 1));
            throw BladWykonania(coZablokowane(numer) + " przez inny wątek tego programu dłużej niż " +
                                std::to_string(kCzekanieNaBlokade.count() / 1000) + " s.");
        }
    }
    oddanePoOdmowie_.erase({numer, kto});
    if (plik_.kto == kto) { // the own file lock covers it
        rekordy_[numer] = {kto, std::this_thread::get_id(), true, tCzynnosc};
        return true;
    }
    // Marked in the process (two threads share the kernel's lock), as asked until the kernel grants it.
    rekordy_[numer] = {kto, std::this_thread::get_id(), false, tCzynnosc};
    l.unlock();
    // (One wait in all: the time spent behind another thread counts.)
    if (blokadaJadra(F_WRLCK, kPoczatekBlokad + numer, 1, czekaj, koniecCzekania)) {
        przyznano(numer, kto);
        return true;
    }
    const int blad = errno;
    l.lock();
    rekordy_.erase(numer);
    zwolniono_.notify_all();
    if (czekaj && blad == EAGAIN) throw BladWykonania(coZablokowane(numer) + poCzekaniuNaTabele());
    return false;
}

std::string TabelaDbf::ktoBlokujeWJadrze(std::int64_t poczatek, std::int64_t dlugosc) const
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(poczatek);
    fl.l_len = static_cast<off_t>(dlugosc);
    if (::fcntl(fd_, F_GETLK, &fl) != 0 || fl.l_type == F_UNLCK) fl = {};
    tBlokujacy = fl;
    return poCzekaniuNaTabele();
}

void TabelaDbf::przyznano(std::optional<std::uint32_t> numer, const void* kto)
{
    std::lock_guard l(blokada_);
    Wlasciciel* w = &plik_;
    if (numer) {
        const auto it = rekordy_.find(*numer);
        w = it == rekordy_.end() ? nullptr : &it->second;
    }
    if (w && w->kto == kto) w->przyznana = true;
}

// What a lock wait's message names: a record, or (byte 0) the appends of the table.
std::string TabelaDbf::coZablokowane(std::uint32_t numer) const
{
    const std::string tabela = "tabeli \"" + sciezka_.filename().string() + "\"";
    if (numer == 0) return "Dopisywanie rekordów do " + tabela + " jest zablokowane";
    return "Rekord " + std::to_string(numer) + " " + tabela + " jest zablokowany";
}

void TabelaDbf::odblokujRekord(std::uint32_t numer, const void* kto)
{
    std::lock_guard l(blokada_);
    const auto it = rekordy_.find(numer);
    if (it == rekordy_.end() || it->second.kto != kto) return;
    rekordy_.erase(it);
    if (!plik_.kto && !zatrzymane_.count(numer)) zwolnijJadro(kPoczatekBlokad + numer, 1);
    zwolniono_.notify_all();
}

bool TabelaDbf::maBlokadeRekordu(std::uint32_t numer, const void* kto) const
{
    std::lock_guard l(blokada_);
    if (plik_.kto == kto) return true;
    const auto it = rekordy_.find(numer);
    return it != rekordy_.end() && it->second.kto == kto;
}

bool TabelaDbf::zablokujPlik(const void* kto, bool czekaj)
{
    sprawdzZapisywalnosc();
    if (dziennik_) dziennik_->zglosUciecie();
    std::unique_lock l(blokada_);
    if (plik_.kto == kto) return true;
    auto inny = [&]() -> const Wlasciciel* {
        if (plik_.kto && plik_.kto != kto) return &plik_;
        for (const auto& [n, w] : rekordy_)
            if (w.kto != kto) return &w;
        return nullptr;
    };
    const auto koniecCzekania = std::chrono::steady_clock::now() + kCzekanieNaBlokade;
    while (const Wlasciciel* w = inny()) {
        if (saZmianyWatku()) { // they end before this thread waits (or hears no)
            l.unlock();
            zakonczZmianyWatku();
            l.lock();
            continue;
        }
        if (!czekaj) return false;
        if (w->watek == std::this_thread::get_id())
            throw BladWykonania("Tabela \"" + sciezka_.filename().string() +
                                "\" jest zablokowana przez inny obszar roboczy tego samego wątku.");
        if (czekajNaWatek(l, koniecCzekania) == std::cv_status::timeout && inny()) {
            // A thread that only asks the kernel for its lock waits for another program, as this one did.
            if (!inny()->przyznana)
                throw BladWykonania("Tabela \"" + sciezka_.filename().string() + "\" jest zablokowana" +
                                    ktoBlokujeWJadrze(kPoczatekBlokad, kDlugoscBlokadyPliku));
            throw BladWykonania("Tabela \"" + sciezka_.filename().string() +
                                "\" jest zablokowana przez inny wątek tego programu dłużej niż " +
                                std::to_string(kCzekanieNaBlokade.count() / 1000) + " s.");
        }
    }
    plik_ = {kto, std::this_thread::get_id(), false, tCzynnosc};
    l.unlock();
    if (blokadaJadra(F_WRLCK, kPoczatekBlokad, kDlugoscBlokadyPliku, czekaj, koniecCzekania)) {
        przyznano(std::nullopt, kto);
        return true;
    }
    const int blad = errno;
    l.lock();
    plik_ = {};
    zwolniono_.notify_all();
    if (czekaj && blad == EAGAIN)
        throw BladWykonania("Tabela \"" + sciezka_.filename().string() + "\" jest zablokowana" + poCzekaniuNaTabele());
    return false;
}

void TabelaDbf::odblokujPlik(const void* kto)
{
    std::lock_guard l(blokada_);
    if (plik_.kto != kto) return;
    plik_ = {};
    zwolnijZakresPoza(kPoczatekBlokad, kDlugoscBlokadyPliku);
    zwolniono_.notify_all();
}

bool TabelaDbf::maBlokadePliku(const void* kto) const
{
    std::lock_guard l(blokada_);
    return plik_.kto == kto;
}

void TabelaDbf::odblokujWszystko(const void* kto)
{
    std::lock_guard l(blokada_);
    std::vector<std::uint32_t> wlasne;
    for (const auto& [n, w] : rekordy_)
        if (w.kto == kto) wlasne.push_back(n);
    for (auto n : wlasne)
        rekordy_.erase(n);
    if (plik_.kto == kto) {
        plik_ = {};
        zwolnijZakresPoza(kPoczatekBlokad, kDlugoscBlokadyPliku);
    } else if (!plik_.kto) {
        for (auto n : wlasne)
            if (!zatrzymane_.count(n)) zwolnijJadro(kPoczatekBlokad + n, 1);
    }
    zwolniono_.notify_all();
}

void TabelaDbf::odblokujRekordy(const void* kto)
{
    std::lock_guard l(blokada_);
    std::vector<std::uint32_t> wlasne;
    for (const auto& [n, w] : rekordy_)
        if (w.kto == kto && n != 0) wlasne.push_back(n);
    for (auto n : wlasne) {
        rekordy_.erase(n);
        if (!plik_.kto && !zatrzymane_.count(n)) zwolnijJadro(kPoczatekBlokad + n, 1);
    }
    zwolniono_.notify_all();
}

bool TabelaDbf::oddanaPoOdmowie(std::uint32_t numer, const void* kto)
{
    std::lock_guard l(blokada_);
    return oddanePoOdmowie_.erase({numer, kto}) != 0;
}

void TabelaDbf::oddajBlokadyCzynnosci(std::uint64_t czynnosc)
{
    std::lock_guard l(blokada_);
    const auto watek = std::this_thread::get_id();
    std::vector<std::uint32_t> oddane;
    for (const auto& [n, w] : rekordy_)
        if (w.czynnosc == czynnosc && w.watek == watek && w.przyznana) oddane.push_back(n);
    const bool plikOddany = plik_.kto && plik_.czynnosc == czynnosc && plik_.watek == watek && plik_.przyznana;
    if (oddane.empty() && !plikOddany) return;
    for (auto n : oddane) {
        oddanePoOdmowie_.insert({n, rekordy_[n].kto});
        rekordy_.erase(n);
    }
    if (plikOddany) {
        // The record locks still held (of earlier actions) keep their bytes of the range.
        plik_ = {};
        zwolnijZakresPoza(kPoczatekBlokad, kDlugoscBlokadyPliku);
    } else if (!plik_.kto) {
        for (auto n : oddane)
            if (!zatrzymane_.count(n)) zwolnijJadro(kPoczatekBlokad + n, 1);
    }
    zwolniono_.notify_all();
}

std::uint64_t TabelaDbf::zacznijCzynnosc()
{
    static std::atomic<std::uint64_t> licznik{0};
    const std::uint64_t poprzednia = tCzynnosc;
    tCzynnosc = ++licznik;
    return poprzednia;
}

std::uint64_t TabelaDbf::biezacaCzynnosc()
{
    return tCzynnosc;
}

void TabelaDbf::zakonczCzynnosc(std::uint64_t poprzednia, bool odmowiona)
{
    const std::uint64_t czynnosc = tCzynnosc;
    tCzynnosc = poprzednia;
    if (!odmowiona || czynnosc == 0) return;
    SilnikTabeliSql::oddajBlokadyCzynnosciWszystkich(czynnosc);
    std::vector<std::shared_ptr<TabelaDbf>> tabele;
    {
        auto& rejestr = RejestrTabel::instancja();
        std::lock_guard l(rejestr.blokada);
        for (const auto& [klucz, t] : rejestr.otwarte)
            if (auto p = t.lock()) tabele.push_back(std::move(p));
    }
    for (const auto& t : tabele)
        t->oddajBlokadyCzynnosci(czynnosc);
}

bool TabelaDbf::zablokujDopisywanie(const void* kto)
{
    return zablokujRekord(0, kto, true);
}
void TabelaDbf::odblokujDopisywanie(const void* kto)
{
    odblokujRekord(0, kto);
}

// ---- changes seen by the index files ----

namespace {
constexpr std::uint64_t kPozycjaLicznikaZmian = 16;
} // namespace

void TabelaDbf::zablokujZmiany()
{
    sprawdzZapisywalnosc();
    if (wlascicielZmian_.load(std::memory_order_relaxed) == std::this_thread::get_id())
        throw BladWykonania("Tabela \"" + sciezka_.string() + "\" jest w trakcie zmiany w tym samym wątku.");
    if (!zmiany_.try_lock()) {
        zakonczZmianyWatku(); // another thread's change: this thread's runs end before it waits
        // In slices, this process's pending writes made durable before each: the change waited
        // for may itself wait for a program that waits for a record one of them keeps.
        const auto koniec = std::chrono::steady_clock::now() + kCzekanieNaBlokade;
        for (;;) {
            try {
                utrwalZapisaneTabele();
            } catch (const std::exception& e) {
                zglosBlad(e.what());
            }
            if (zmiany_.try_lock_for(kPlasterekCzekania)) break;
            if (std::chrono::steady_clock::now() >= koniec)
                throw BladWykonania("Tabela \"" + sciezka_.filename().string() +
                                    "\" jest zmieniana przez inny wątek tego programu dłużej niż " +
                                    std::to_string(kCzekanieNaBlokade.count() / 1000) + " s.");
        }
    }
    if (!blokadaJadra(F_WRLCK, kBlokadaZmian, 1, true)) {
        const int blad = errno;
        zmiany_.unlock();
        if (blad == EAGAIN)
            throw BladWykonania("Tabela \"" + sciezka_.filename().string() + "\" jest zmieniana" +
                                poCzekaniuNaTabele());
        throw BladWykonania("Nie można zablokować tabeli \"" + sciezka_.string() + "\" do zmiany.");
    }
    wlascicielZmian_.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void TabelaDbf::odblokujZmiany()
{
    wlascicielZmian_.store(std::thread::id{}, std::memory_order_relaxed);
    zwolnijJadro(kBlokadaZmian, 1);
    zmiany_.unlock();
}

namespace {

// Drawn at random, so that two copies of a table changed apart never carry one value
// (a counter would bring both to the same number).
void losujZnaczniki(std::uint64_t* v, std::size_t ile)
{
    const auto dlugosc = static_cast<ssize_t>(ile * sizeof(std::uint64_t));
    if (::getrandom(v, static_cast<std::size_t>(dlugosc), GRND_NONBLOCK) == dlugosc) return;
    static std::atomic<std::uint64_t> licznik{0};
    for (std::size_t i = 0; i < ile; ++i) {
        std::uint64_t x = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                          (static_cast<std::uint64_t>(::getpid()) << 32) ^
                          (licznik.fetch_add(1) * 0x9E3779B97F4A7C15ull);
        x ^= x >> 31;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 29;
        v[i] = x;
    }
}

std::uint64_t znacznik(std::uint64_t v, bool wToku)
{
    v = wToku ? (v | 1) : (v & ~std::uint64_t{1});
    return v == 0 ? 2 : v;
}

} // namespace

std::uint64_t TabelaDbf::nowyZnacznikZmian(bool wToku)
{
    std::uint64_t v = 0;
    losujZnaczniki(&v, 1);
    return znacznik(v, wToku);
}

std::pair<std::uint64_t, std::uint64_t> TabelaDbf::noweZnacznikiZmiany()
{
    std::uint64_t v[2] = {};
    losujZnaczniki(v, 2);
    return {znacznik(v[0], true), znacznik(v[1], false)};
}

std::uint64_t TabelaDbf::licznikZmian()
{
    unsigned char b[8];
    // The header's first bytes are mapped shared once the counter was read a few times: the
    // kernel keeps the mapping coherent with every process's writes, so it is then read without
    // a system call. A table opened for one query never maps it (mapping and unmapping cost
    // more than the reads they save).
    if (!mapa_.load(std::memory_order_acquire) && odczytyLicznika_.fetch_add(1, std::memory_order_relaxed) == 8) {
        void* m = ::mmap(nullptr, dlugoscMapy_, PROT_READ, MAP_SHARED, fd_, 0);
        if (m != MAP_FAILED) mapa_.store(static_cast<const unsigned char*>(m), std::memory_order_release);
    }
    if (const unsigned char* mapa = mapa_.load(std::memory_order_acquire)) {
        // A value torn by a concurrent write shows as a changed one: the caller then looks
        // again under the change lock.
        std::atomic_thread_fence(std::memory_order_acquire);
        std::memcpy(b, mapa + kPozycjaLicznikaZmian, 8);
        return static_cast<std::uint64_t>(czytajU32(b)) | (static_cast<std::uint64_t>(czytajU32(b + 4)) << 32);
    }
    if (!czytajWszystko(fd_, b, 8, kPozycjaLicznikaZmian)) blad("nie można odczytać nagłówka");
    return static_cast<std::uint64_t>(czytajU32(b)) | (static_cast<std::uint64_t>(czytajU32(b + 4)) << 32);
}

std::uint32_t TabelaDbf::liczbaRekordowZNaglowka()
{
    if (wylaczny()) return liczba_;
    const std::uint32_t wDzienniku = dopisaneWDzienniku(); // (before the header: liczbaTabeli)
    unsigned char b[4];
    if (const unsigned char* mapa = mapa_.load(std::memory_order_acquire)) {
        std::atomic_thread_fence(std::memory_order_acquire);
        std::memcpy(b, mapa + 4, 4);
    } else if (!czytajWszystko(fd_, b, 4, 4)) {
        return odswiezLiczbeRekordow();
    }
    return liczbaTabeli(b, wDzienniku);
}

void TabelaDbf::zapiszLicznikZmian(std::uint64_t licznik)
{
    unsigned char b[8];
    zapiszU32(b, static_cast<std::uint32_t>(licznik));
    zapiszU32(b + 4, static_cast<std::uint32_t>(licznik >> 32));
    const bool zapisany = zapiszWszystko(fd_, b, 8, kPozycjaLicznikaZmian);
    zapisanoDbf();
    if (!zapisany)
        throw BladWykonania("Błąd zapisu pliku bazy danych \"" + sciezka_.string() + "\": " + opisBleduSystemu(errno) +
                            ".");
}

namespace {

// The step of a file system's change times, in nanoseconds: the kernel's clock tick for the local
// Linux file systems, a few seconds for others (FAT keeps two seconds, a network share another
// computer's clock).
std::int64_t ziarnoCzasuPlikow(int fd)
{
    struct statfs f {};
    if (::fstatfs(fd, &f) != 0 || !lokalnyLinuksa(f)) return 3'000'000'000;
    struct timespec r {};
    if (::clock_getres(CLOCK_REALTIME_COARSE, &r) == 0)
        return std::max<std::int64_t>(r.tv_sec * 1'000'000'000 + r.tv_nsec, 1'000'000);
    return 10'000'000;
}

// The devices whose change times were seen to step finer than the clock's tick between two of
// this program's writes: such a file system gives a write after a look at the file a time of its
// own, so a stamp taken after a write is never repeated by a later one. Kept for the life of the
// process: tables parked in the registry close during the exit's destruction of statics, after
// a static made later than the registry would be gone.
std::mutex gBlokadaDrobnych;
std::set<std::uint64_t>& drobneCzasy()
{
    static auto* d = new std::set<std::uint64_t>;
    return *d;
}

// What the index files of each table file (device and inode) were last proved at by any open of
// it in this process: a table closed and opened again whose file still has that stamp is the
// file proved, and needs no new look at every row.
struct DowodIndeksow {
    TabelaDbf::StempelPliku stempel;
    bool pewny = false;
    std::uint64_t tagi = 0;
};
std::mutex gBlokadaDowodow;
// Kept for the life of the process, as the set above: tables parked in the registry close during
// the exit's destruction of statics and still write, so still look here.
std::map<std::pair<std::uint64_t, std::uint64_t>, DowodIndeksow>& dowodyIndeksow()
{
    static auto* d = new std::map<std::pair<std::uint64_t, std::uint64_t>, DowodIndeksow>;
    return *d;
}

void zapamietajDowod(const TabelaDbf::StempelPliku& s, bool pewny, std::uint64_t tagi)
{
    std::lock_guard l(gBlokadaDowodow);
    dowodyIndeksow()[{s.urzadzenie, s.wezel}] = {s, pewny, tagi};
}

void zapomnijDowod(const std::optional<TabelaDbf::StempelPliku>& s)
{
    if (!s) return;
    std::lock_guard l(gBlokadaDowodow);
    dowodyIndeksow().erase({s->urzadzenie, s->wezel});
}

// The proof another open of the file left, while the file's stamp is still the one proved.
std::optional<DowodIndeksow> dowodPliku(const std::optional<TabelaDbf::StempelPliku>& s)
{
    if (!s) return std::nullopt;
    std::lock_guard l(gBlokadaDowodow);
    const auto it = dowodyIndeksow().find({s->urzadzenie, s->wezel});
    if (it == dowodyIndeksow().end() || !(it->second.stempel == *s)) return std::nullopt;
    return it->second;
}

} // namespace

std::int64_t TabelaDbf::czasRzeczywisty()
{
    struct timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::optional<TabelaDbf::StempelPliku> TabelaDbf::stempelPliku() const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return std::nullopt;
    return StempelPliku{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::uint64_t>(st.st_size),
                        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                        static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec};
}

std::optional<SilnikTabeli::DowodOdczytu> TabelaDbf::dowodOdczytu()
{
    const auto s = stempelPliku();
    const std::int64_t od = czasRzeczywisty();
    if (!s) return std::nullopt;
    {
        std::lock_guard l(blokadaPotwierdzenia_);
        if (wlasneZapisy_ != 0) return std::nullopt;
    }
    const std::uint32_t liczba = liczbaRekordowZNaglowka();
    // Pending writes are seen by every reader before they reach the file and move its stamp.
    if (dziennik_ && dziennik_->oczekujaWZakresie(dlugoscNaglowka_, std::max<std::uint32_t>(liczba, 1)))
        return std::nullopt;
    bool drobne = false;
    {
        std::lock_guard l(gBlokadaDrobnych);
        drobne = drobneCzasy().count(s->urzadzenie) != 0;
    }
    const std::int64_t ostatni = std::max(s->modyfikacja, s->zmianaStatusu);
    if (ostatni > od || (!drobne && od - ostatni < ziarnoCzasuPlikow(fd_))) return std::nullopt;
    return DowodOdczytu{s->urzadzenie, s->wezel, s->rozmiar, s->modyfikacja, s->zmianaStatusu, liczba};
}

bool TabelaDbf::indeksyPotwierdzone(std::uint64_t tagi)
{
    const auto s = stempelPliku();
    const auto inny = dowodPliku(s);
    std::lock_guard l(blokadaPotwierdzenia_);
    if (inny && !potwierdzony_ && wlasneZapisy_ == 0) {
        potwierdzony_ = inny->stempel;
        potwierdzonyPewnie_ = inny->pewny;
        potwierdzoneTagi_ = inny->tagi;
    }
    return s && wlasneZapisy_ == 0 && potwierdzonyPewnie_ && potwierdzony_ == s && (potwierdzoneTagi_ & tagi) == tagi;
}

void TabelaDbf::potwierdzIndeksy(const StempelPliku& s, std::int64_t od, std::uint64_t tagi)
{
    bool drobne = false;
    {
        std::lock_guard l(gBlokadaDrobnych);
        drobne = drobneCzasy().count(s.urzadzenie) != 0;
    }
    // A stamp of the clock's current step may come again with another program's later write, unless
    // the file system stamps a write after a look with a time of its own.
    const std::int64_t ostatni = std::max(s.modyfikacja, s.zmianaStatusu);
    const bool pewny = ostatni <= od && (drobne || od - ostatni >= ziarnoCzasuPlikow(fd_));
    std::lock_guard l(blokadaPotwierdzenia_);
    if (wlasneZapisy_ != 0) return; // a write of this program under way: its end records the stamp
    if (potwierdzony_ == s && potwierdzonyPewnie_ == pewny) {
        potwierdzoneTagi_ |= tagi;
        zapamietajDowod(s, pewny, potwierdzoneTagi_);
        return;
    }
    potwierdzony_ = s;
    potwierdzonyPewnie_ = pewny;
    potwierdzoneTagi_ = tagi;
    zapamietajDowod(s, pewny, potwierdzoneTagi_);
}

void TabelaDbf::przedWlasnymZapisem(bool odbudowa)
{
    const auto s = stempelPliku();
    const auto inny = dowodPliku(s);
    std::lock_guard l(blokadaPotwierdzenia_);
    if (wlasneZapisy_ == 0 && inny && !potwierdzony_) {
        potwierdzony_ = inny->stempel;
        potwierdzonyPewnie_ = inny->pewny;
        potwierdzoneTagi_ = inny->tagi;
    }
    if (wlasneZapisy_++ == 0) {
        przedZapisami_ = s;
        tagiPrzedZapisami_ = s && potwierdzonyPewnie_ && potwierdzony_ == s ? potwierdzoneTagi_ : 0;
        zapisyBezDowodu_ = false;
    }
    // (A section that begins while another is under way proves nothing more: the file moved by theirs.)
    if (odbudowa) tagiPrzedZapisami_ = ~std::uint64_t{0};
}

void TabelaDbf::poWlasnymZapisie(bool udany)
{
    std::unique_lock l(blokadaPotwierdzenia_);
    if (!udany) zapisyBezDowodu_ = true;
    if (wlasneZapisy_ > 1) {
        --wlasneZapisy_;
        return;
    }
    const auto s = stempelPliku();
    const std::int64_t od = czasRzeczywisty();
    const auto przed = przedZapisami_;
    const std::uint64_t tagi = zapisyBezDowodu_ || !s ? 0 : tagiPrzedZapisami_;
    wlasneZapisy_ = 0;
    zapisyBezDowodu_ = false;
    potwierdzony_.reset();
    potwierdzonyPewnie_ = false;
    potwierdzoneTagi_ = 0;
    l.unlock();
    zapomnijDowod(przed); // the file moved: what was proved of it before is proved no longer
    zapomnijDowod(s);
    const std::int64_t ziarno = ziarnoCzasuPlikow(fd_);
    // A change time past the coarse clock's reading taken after it (and not past the clock's own)
    // was not cut to the clock's tick: the file system stamps a change after a look at the file
    // with a time of its own. A file system that cuts takes every time from the coarse clock, so
    // it shows this on no write; one that does not shows it on nearly every single write, so a
    // table written now and then (each write a section of its own) is known by its first.
    struct timespec zgrubny {};
    const bool poZgrubnym =
        s && ::clock_gettime(CLOCK_REALTIME_COARSE, &zgrubny) == 0 &&
        s->zmianaStatusu > static_cast<std::int64_t>(zgrubny.tv_sec) * 1'000'000'000 + zgrubny.tv_nsec &&
        s->zmianaStatusu <= od;
    if (s && ziarno < 1'000'000'000 &&
        (poZgrubnym ||
         (przed && s->zmianaStatusu > przed->zmianaStatusu && s->zmianaStatusu - przed->zmianaStatusu < ziarno / 2))) {
        std::lock_guard d(gBlokadaDrobnych);
        drobneCzasy().insert(s->urzadzenie);
    }
    if (tagi != 0) potwierdzIndeksy(*s, od, tagi);
}

void TabelaDbf::ustalLiczbeRekordowZRozmiaru(const void* kto)
{
    // A file or append lock of an area of this thread covers the append lock for every other
    // area and program: no one appends meanwhile, and the append lock is not asked of that area.
    bool podBlokada = false;
    {
        std::lock_guard l(blokada_);
        const auto it = rekordy_.find(0);
        podBlokada = (plik_.kto && plik_.watek == std::this_thread::get_id()) ||
                     (it != rekordy_.end() && it->second.watek == std::this_thread::get_id());
    }
    // Under the change lock the append lock is only tried: whoever holds it appends only once
    // it has this change lock too (the order of the locks), so nothing is appended meanwhile,
    // and waiting here would wait for one who waits for this.
    const bool wzieta = !podBlokada && zablokujRekord(0, kto, false);
    struct Zwolnienie {
        TabelaDbf* t;
        const void* kto;
        ~Zwolnienie()
        {
            if (kto) t->odblokujDopisywanie(kto);
        }
    } zwolnienie{this, wzieta ? kto : nullptr};
    const std::uint64_t rozmiar = rozmiarPliku(fd_);
    const std::uint32_t zRozmiaru =
        rozmiar > dlugoscNaglowka_ ? static_cast<std::uint32_t>((rozmiar - dlugoscNaglowka_) / dlugoscRekordu_) : 0;
    const std::uint32_t bylo = odswiezLiczbeRekordow();
    if (bylo == zRozmiaru) return;
    // Rows past the count are taken in only as far as each was written whole: after a power cut
    // the file's size may cover rows whose pages never reached the disk (a file system that does
    // not order data before size), none of them ever counted in the header on the disk. The
    // caller builds every index file again, so the cut needs no change stamp of its own.
    std::uint32_t liczba = zRozmiaru;
    if (zRozmiaru > bylo) {
        // Rows a live program holds are its append under way: left as they are.
        if (dopisywaneZywo(bylo, zRozmiaru)) return;
        liczba = zapisaneOd(bylo, zRozmiaru);
        // None written after the first that was not: they go. A row written after it is kept
        // past the count, as any bytes there are (beside the table, told, then cut).
        bool dalejZapisany = false;
        for (std::uint32_t n = liczba + 2; n <= zRozmiaru && !dalejZapisany; ++n)
            dalejZapisany = wierszZapisany(n) && !zaslepkaDopisania(n);
        if (liczba < zRozmiaru && !dalejZapisany) {
            utrwalPrzedObcieciem();
            odetnijNiezapisane(liczba, zRozmiaru, false, false);
            return;
        }
        if (liczba == bylo) return;
    }
    liczba_ = liczba;
    ++wersja_;
    zapiszNaglowekPoZmianie(true);
}

// ---- creation ----

void TabelaDbf::utworz(const fs::path& plikDbf, const std::vector<PoleTabeli>& pola, const KodowanieZnakow& kodowanie)
{
    bezSygnaluRozmiaruPliku();
    if (pola.empty()) throw BladWykonania("Tabela \"" + plikDbf.string() + "\" musi mieć co najmniej jedno pole.");
    std::set<std::string> nazwy;
    bool memo = false;
    std::size_t dlugoscRekordu = 1;
    for (const auto& p : pola) {
        const std::string zle = bladPola(p);
        if (!zle.empty()) throw BladWykonania("Nie można utworzyć tabeli \"" + plikDbf.string() + "\": " + zle + ".");
        if (!nazwy.insert(p.nazwa).second)
            throw BladWykonania("Nie można utworzyć tabeli \"" + plikDbf.string() + "\": pole " + p.nazwa +
                                " występuje dwukrotnie.");
        memo = memo || p.typ == 'M';
        dlugoscRekordu += static_cast<std::size_t>(p.dlugosc);
    }
    const std::size_t dlugoscNaglowka = 32 + 32 * pola.size() + 1;
    if (dlugoscRekordu > 65535 || dlugoscNaglowka > 65535)
        throw BladWykonania("Nie można utworzyć tabeli \"" + plikDbf.string() + "\": rekord jest za długi.");
    std::vector<unsigned char> n(dlugoscNaglowka + 1, 0);
    n[0] = memo ? 0x83 : 0x03;
    dzisiejszaData(n.data() + 1);
    n[8] = static_cast<unsigned char>(dlugoscNaglowka & 0xFF);
    n[9] = static_cast<unsigned char>(dlugoscNaglowka >> 8);
    n[10] = static_cast<unsigned char>(dlugoscRekordu & 0xFF);
    n[11] = static_cast<unsigned char>(dlugoscRekordu >> 8);
    n[29] = kodowanie.bajtJezyka();
    for (std::size_t i = 0; i < pola.size(); ++i) {
        unsigned char* o = n.data() + 32 + 32 * i;
        std::memcpy(o, pola[i].nazwa.data(), pola[i].nazwa.size());
        o[11] = static_cast<unsigned char>(pola[i].typ);
        o[16] = static_cast<unsigned char>(pola[i].dlugosc);
        o[17] = static_cast<unsigned char>(pola[i].dziesietne);
    }
    n[dlugoscNaglowka - 1] = 0x0D;
    n[dlugoscNaglowka] = static_cast<unsigned char>(kKoniecPliku);

    auto zapisz = [](const fs::path& p, const void* dane, std::size_t ile) {
        const int fd = otworzPlikDanych(p, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0)
            throw BladWykonania("Nie można utworzyć pliku \"" + p.string() +
                                "\": " + powodOtwarciaPlikuDanych(p, errno) + ".");
        const bool ok = zapiszWszystko(fd, dane, ile, 0);
        const int blad = errno;
        ::close(fd);
        if (!ok) {
            usunPlikDanych(p);
            throw BladWykonania("Nie można zapisać pliku \"" + p.string() + "\": " + opisBleduSystemu(blad) + ".");
        }
    };
    if (memo) {
        fs::path dbt = plikDbf;
        dbt.replace_extension(plikDbf.extension() == ".dbf" ? ".dbt" : ".DBT");
        std::vector<unsigned char> m(kBlokMemo, 0);
        zapiszU32(m.data(), 1);
        m[16] = 0x03;
        std::error_code e;
        if (!fs::exists(dbt, e)) zapisz(dbt, m.data(), m.size());
    }
    zapisz(plikDbf, n.data(), n.size());
}

} // namespace jx
