// A record write against a kill and against readers: writers killed over and over while they
// rewrite records that cross a page boundary, a writer stopped at the worst moment, a walker
// beside two writers; and an appended record whose first value is refused.
//
// JX_ZABICIA sets the number of kills of the kill test (60 by default), JX_SPACER_SEKUNDY the
// seconds of the walker test (3 by default).

#include "DziennikRekordow.h"
#include "IndeksyTabel.h"
#include "Komunikaty.h"
#include "Pliki.h"
#include "ObszarRoboczy.h"
#include "PomocTabel.h"
#include "Tekst.h"
#include "Trwalosc.h"
#include "Zbiory.h"

#include "BladWykonania.h"
#include "InneStanowisko.h"
#include "ZabicieWZapisie.h"

#include <gtest/gtest.h>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace testy_dziennik_rekordow {

using namespace jx;
using jx::testy::TymczasowyKorzen;
using jx::testy::wDziecku;
using jx::testy::Zamykanie;
namespace fs = std::filesystem;

namespace {

long zmienna(const char* nazwa, long domyslna)
{
    const char* z = std::getenv(nazwa);
    return z && *z ? std::atol(z) : domyslna;
}

// Rows whose every version is known from its number: two texts and a check field spelled by
// NR, so a row with bytes of two versions shows. 523-byte records: every eighth crosses a
// 4 KiB page of the file.
constexpr int kDlugoscTekstu = 250;
// Its record's length, a journal entry of it (a head and two copies, each to 64 bytes), and the
// end of a journal's first part, where its pending part begins (from the next page).
constexpr std::size_t kRekord = 1 + 10 + 2 * kDlugoscTekstu + 12;
constexpr std::size_t kWpis = 64 + 2 * ((kRekord + 63) / 64 * 64);
constexpr std::size_t kCzesc =
    (4096 + DziennikRekordow::kLicznikow * 4 + DziennikRekordow::kWpisow * kWpis + 4095) / 4096 * 4096;

std::string wzor(long nr, char znak)
{
    std::string s;
    while (s.size() < kDlugoscTekstu)
        s += std::to_string(nr) + znak;
    s.resize(kDlugoscTekstu);
    return s;
}

double kontrolaWersji(long nr)
{
    return static_cast<double>(nr * 31 + 7);
}

fs::path tabelaWersji(const TymczasowyKorzen& k, int wierszy)
{
    const fs::path p = k.korzen / "WERSJE.DBF";
    TabelaDbf::utworz(p, {{"NR", 'N', 10, 0},
                          {"TEKST", 'C', kDlugoscTekstu, 0},
                          {"TEKST2", 'C', kDlugoscTekstu, 0},
                          {"KONTROLA", 'N', 12, 0}});
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    for (int i = 0; i < wierszy; ++i) {
        o.dopisz();
        o.ustawPole("NR", Wartosc(0));
        o.ustawPole("TEKST", Wartosc(wzor(0, 'a')));
        o.ustawPole("TEKST2", Wartosc(wzor(0, 'b')));
        o.ustawPole("KONTROLA", Wartosc(kontrolaWersji(0)));
        o.odblokujRekordy();
    }
    PULAZBIOROW().zamknijWszystkie();
    return p;
}

// The next version of the current record, under its lock (RECLOCK ... RECUNLOCK).
void nastepnaWersja(ObszarRoboczy& o, std::uint32_t numer)
{
    o.idzDo(numer);
    o.wymusBlokadeRekordu();
    const long nr = static_cast<long>(o.pole("NR").liczba()) + 1;
    o.ustawPole("NR", Wartosc(static_cast<double>(nr)));
    o.ustawPole("TEKST", Wartosc(wzor(nr, 'a')));
    o.ustawPole("TEKST2", Wartosc(wzor(nr, 'b')));
    o.ustawPole("KONTROLA", Wartosc(kontrolaWersji(nr)));
    o.odblokujRekordy();
}

// Two tags of the versions' table, for the tests that keep its index files.
std::vector<IndeksTabeli> tagiWersji()
{
    return {{"TEKST2", "TEKST2"}, {"NR", "STR(NR,10)"}};
}

// Whether the area's record is one whole version; its NR to wersja.
bool caly(const ObszarRoboczy& o, long& wersja)
{
    wersja = static_cast<long>(o.pole("NR").liczba());
    return RTRIM(o.pole("TEKST").tekst()) == wzor(wersja, 'a') &&
           RTRIM(o.pole("TEKST2").tekst()) == wzor(wersja, 'b') &&
           o.pole("KONTROLA").liczba() == kontrolaWersji(wersja);
}

// The records that cross a page boundary of the file.
std::vector<std::uint32_t> naGranicyStron(const fs::path& p, std::uint32_t wierszy)
{
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    const std::size_t dl = o.tabela().dlugoscRekordu();
    PULAZBIOROW().zamknijWszystkie();
    const std::size_t naglowek = 32 + 32 * 4 + 1;
    std::vector<std::uint32_t> w;
    for (std::uint32_t n = 1; n <= wierszy; ++n) {
        const std::size_t od = naglowek + (n - 1) * dl;
        if (od / 4096 != (od + dl - 1) / 4096) w.push_back(n);
    }
    return w;
}

// Walks the table afresh (a new open); gives the number of torn rows and the sum of versions.
std::pair<int, long> przejdzWersje(const fs::path& p)
{
    int rozdarte = 0;
    long suma = 0;
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        long wersja = 0;
        if (!caly(o, wersja)) {
            ++rozdarte;
            ADD_FAILURE() << "record " << o.numerRekordu() << " mixes versions: NR " << wersja;
        }
        suma += wersja;
    }
    PULAZBIOROW().zamknijWszystkie();
    return {rozdarte, suma};
}

// A table file's bytes without bytes 24..27 of its header: the lineage binding it to its record
// journal, which a journal set aside, settled or given up gives a new value.
std::string bezRodowodu(std::string b)
{
    if (b.size() >= 28) std::fill(b.begin() + 24, b.begin() + 28, '\0');
    return b;
}

fs::path plikDziennika(const fs::path& p)
{
    fs::path d = p;
    return d.replace_extension(".JXR");
}

} // namespace

// A writer killed again and again while it rewrites records that cross a page boundary: each
// walk afresh after a kill finds every record whole (one version, never the new bytes up to a
// page and the old after it).
TEST(DziennikRekordow, WriterKilledAgainAndAgainLeavesNoTornRecord)
{
    TymczasowyKorzen k;
    Zamykanie z;
    constexpr std::uint32_t kWierszy = 400;
    const fs::path p = tabelaWersji(k, kWierszy);
    const std::vector<std::uint32_t> graniczne = naGranicyStron(p, kWierszy);
    ASSERT_GE(graniczne.size(), 40u);
    const long zabic = zmienna("JX_ZABICIA", 60);
    std::mt19937 los(12345);
    long poprzednia = 0;
    int postepow = 0;
    for (long i = 0; i < zabic; ++i) {
        int potok[2];
        ASSERT_EQ(::pipe(potok), 0);
        const pid_t dziecko = wDziecku([&] {
            ::close(potok[0]);
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            const char gotowe = 1;
            if (::write(potok[1], &gotowe, 1) != 1) throw 1;
            // (Said once its first write is done: the kill then comes after progress, however
            // busy the machine, never by a time guessed to be long enough.)
            bool powiedziano = false;
            for (;;)
                for (std::uint32_t n : graniczne) {
                    nastepnaWersja(o, n);
                    if (!std::exchange(powiedziano, true) && ::write(potok[1], &gotowe, 1) != 1) throw 1;
                }
        });
        ::close(potok[1]);
        char c = 0;
        ASSERT_EQ(::read(potok[0], &c, 1), 1);
        ASSERT_EQ(::read(potok[0], &c, 1), 1) << "the writer made no write";
        ::close(potok[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 25000)(los)));
        ::kill(dziecko, SIGKILL);
        ::waitpid(dziecko, nullptr, 0);
        const auto [rozdarte, suma] = przejdzWersje(p);
        ASSERT_EQ(rozdarte, 0) << "after kill " << i + 1;
        postepow += suma > poprzednia;
        poprzednia = suma;
    }
    EXPECT_GT(postepow, zabic / 2) << "the writer got on between most kills";
    EXPECT_FALSE(fs::exists(plikDziennika(p))) << "the last user took the journal away";
}

// Run as another program by the test below: writes the next version of record
// JX_DZIENNIK_REKORD of JX_DZIENNIK_PLIK and is killed once the first third of its new bytes
// reached the file (the kill a write spanning pages may meet).
TEST(PisarzDziennika, PiszeIGinie)
{
    const char* plik = std::getenv("JX_DZIENNIK_PLIK");
    if (!plik) GTEST_SKIP() << "only run as another program by RecordTornByAKillIsMadeWholeByWhoeverMeetsItNext";
    // JX_DZIENNIK_TAGI: the table's index files are kept up to date by the write too.
    if (std::getenv("JX_DZIENNIK_TAGI")) ustawTagiTabeli("WERSJE", tagiWersji());
    // JX_SUMY_BEZ_KLUCZA: its journal made with the previous build's sign of unkeyed words.
    if (std::getenv("JX_SUMY_BEZ_KLUCZA")) DziennikRekordow::ustawSumyBezKlucza(true);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(plik));
    // JX_DZIENNIK_NAJPIERW: earlier in the same run, the record's previous version committed
    // ("wersja"), or the record appended with version 1 and committed ("dopisanie").
    if (const char* najpierw = std::getenv("JX_DZIENNIK_NAJPIERW")) {
        if (std::string(najpierw) == "dopisanie") {
            o.dopiszZWartosciami({{"NR", Wartosc(1)},
                                  {"TEKST", Wartosc(wzor(1, 'a'))},
                                  {"TEKST2", Wartosc(wzor(1, 'b'))},
                                  {"KONTROLA", Wartosc(kontrolaWersji(1))}});
            o.odblokujRekordy();
        } else {
            nastepnaWersja(o, static_cast<std::uint32_t>(std::atol(std::getenv("JX_DZIENNIK_REKORD"))));
        }
        utrwalZapisaneTabele();
    }
    // JX_DZIENNIK_BEZ_BAJTOW: killed once its entry is filled, before any byte reached the file.
    DziennikRekordow::ustawPrzerwanie([](int fd, const char* bajty, std::uint64_t gdzie, std::size_t ile) {
        if (!std::getenv("JX_DZIENNIK_BEZ_BAJTOW") && ::pwrite(fd, bajty, ile / 3, static_cast<off_t>(gdzie)) < 0)
            std::abort();
        ::raise(SIGKILL);
    });
    nastepnaWersja(o, static_cast<std::uint32_t>(std::atol(std::getenv("JX_DZIENNIK_REKORD"))));
    // JX_DZIENNIK_BEZ_UTRWALENIA: killed with the write pending, before any sync.
    if (std::getenv("JX_DZIENNIK_BEZ_UTRWALENIA")) ::raise(SIGKILL);
    // The write pending in the journal reaches its place when the table is made durable.
    utrwalZapisaneTabele();
}

namespace {

// Another program writes the next version of record numer and is killed a third of the way
// through its bytes: the record is torn, and the journal keeps the killed write's entry.
void zabijPisarza(const fs::path& p, std::uint32_t numer, bool bezBajtow = false, bool bezUtrwalenia = false,
                  bool zTagami = false, const char* najpierw = nullptr)
{
    const pid_t dziecko = ::fork();
    ASSERT_NE(dziecko, -1);
    if (dziecko == 0) {
        if (najpierw) ::setenv("JX_DZIENNIK_NAJPIERW", najpierw, 1);
        if (bezBajtow) ::setenv("JX_DZIENNIK_BEZ_BAJTOW", "1", 1);
        if (bezUtrwalenia) ::setenv("JX_DZIENNIK_BEZ_UTRWALENIA", "1", 1);
        if (zTagami) ::setenv("JX_DZIENNIK_TAGI", "1", 1);
        ::setenv("JX_DZIENNIK_PLIK", p.c_str(), 1);
        ::setenv("JX_DZIENNIK_REKORD", std::to_string(numer).c_str(), 1);
        ::execl("/proc/self/exe", "pisarz", "--gtest_filter=PisarzDziennika.PiszeIGinie", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int stan = 0;
    ASSERT_EQ(::waitpid(dziecko, &stan, 0), dziecko);
    ASSERT_TRUE(WIFSIGNALED(stan) && WTERMSIG(stan) == SIGKILL) << "the writer was stopped in its write";
}

} // namespace

// A writer stopped half-way through a record: the journal holds the whole new record, and the
// next open, a reader that had the table open all along, or the next writer of the record each
// see one version only.
TEST(DziennikRekordow, RecordTornByAKillIsMadeWholeByWhoeverMeetsItNext)
{
    TymczasowyKorzen k;
    Zamykanie z;
    constexpr std::uint32_t kWierszy = 20;
    const fs::path p = tabelaWersji(k, kWierszy);
    const std::uint32_t numer = naGranicyStron(p, kWierszy).front();
    const auto zabijPrzyZapisie = [&] { zabijPisarza(p, numer); };
    const auto wersjaRekordu = [&](ObszarRoboczy& o) {
        o.idzDo(numer);
        long wersja = 0;
        EXPECT_TRUE(caly(o, wersja)) << "record " << numer << " NR " << wersja;
        return wersja;
    };

    // The next open writes the journal's bytes in place: the new version.
    zabijPrzyZapisie();
    ASSERT_TRUE(fs::exists(plikDziennika(p))) << "the killed writer's journal stays";
    {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        EXPECT_EQ(wersjaRekordu(o), 1);
        PULAZBIOROW().zamknijWszystkie();
    }
    // A reader with the table open all along reads the record whole.
    {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        EXPECT_EQ(wersjaRekordu(o), 1);
        zabijPrzyZapisie();
        EXPECT_EQ(wersjaRekordu(o), 2);
        PULAZBIOROW().zamknijWszystkie();
    }
    // The next writer of the record, which never read it, replaces the killed write: its own
    // bytes stay, also after the table is opened again.
    {
        auto t = TabelaDbf::otworz(p, TrybOtwarcia::Wspolny);
        zabijPrzyZapisie();
        const int kto = 0;
        ASSERT_TRUE(t->zablokujRekord(numer, &kto, true));
        std::vector<char> r = t->pustyRekord();
        t->ustawWartosc(r.data(), 0, Wartosc(200));
        t->ustawWartosc(r.data(), 1, Wartosc(wzor(200, 'a')));
        t->ustawWartosc(r.data(), 2, Wartosc(wzor(200, 'b')));
        t->ustawWartosc(r.data(), 3, Wartosc(kontrolaWersji(200)));
        t->zapiszRekord(numer, r.data());
        t->odblokujRekord(numer, &kto);
    }
    TabelaDbf::zamknijNieuzywane();
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    EXPECT_EQ(wersjaRekordu(o), 200);
    // Every other record kept its one version.
    for (std::uint32_t n = 1; n <= kWierszy; ++n) {
        o.idzDo(n);
        long wersja = 0;
        EXPECT_TRUE(caly(o, wersja)) << n;
        if (n != numer) {
            EXPECT_EQ(wersja, 0) << n;
        }
    }
    PULAZBIOROW().zamknijWszystkie();
    EXPECT_FALSE(fs::exists(plikDziennika(p)));
}

// A writer killed with its write pending, then the next writer of that record killed with its
// write pending too, in a program that had the table open and the record read before (no open
// made the first entry good): the next open has the second write. The second entry keeps the
// record's bytes as the file holds them once the first write was made good in place, not those
// its program read before, else the replay takes the record for newer data and drops it.
TEST(DziennikRekordow, SecondKilledWriteOfARecordReplaysOverTheFirst)
{
    constexpr std::uint32_t kNumer = 5;
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = tabelaWersji(k, 20);
    TabelaDbf::zamknijNieuzywane();
    int doDziecka[2], doRodzica[2];
    ASSERT_EQ(::pipe(doDziecka), 0);
    ASSERT_EQ(::pipe(doRodzica), 0);
    const pid_t drugi = ::fork();
    ASSERT_GE(drugi, 0);
    if (drugi == 0) {
        testy::zakonczDziecko([&] {
            // Read as a program at work reads (enough look-ups for the table to be mapped).
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            for (int i = 0; i < 64; ++i)
                o.idzDo(1 + static_cast<std::uint32_t>(i) % 20);
            char c = 'o';
            if (::write(doRodzica[1], &c, 1) != 1 || ::read(doDziecka[0], &c, 1) != 1) ::_exit(2);
            // Killed where its pending write would go in place.
            DziennikRekordow::ustawPrzerwanie([](int, const char*, std::uint64_t, std::size_t) { ::raise(SIGKILL); });
            nastepnaWersja(o, kNumer);
            utrwalZapisaneTabele();
        });
    }
    char c = 0;
    ASSERT_EQ(::read(doRodzica[0], &c, 1), 1);
    zabijPisarza(p, kNumer, true);
    ASSERT_EQ(::write(doDziecka[1], "d", 1), 1);
    int stan = 0;
    ASSERT_EQ(::waitpid(drugi, &stan, 0), drugi);
    ASSERT_TRUE(WIFSIGNALED(stan) && WTERMSIG(stan) == SIGKILL) << "the second writer was stopped before its write";
    for (int* f : {doDziecka, doRodzica}) {
        ::close(f[0]);
        ::close(f[1]);
    }
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    o.idzDo(kNumer);
    long wersja = 0;
    EXPECT_TRUE(caly(o, wersja));
    EXPECT_EQ(wersja, 2) << "the second killed write was lost";
    PULAZBIOROW().zamknijWszystkie();
}

namespace {

// Another program's view of a table's lock bytes: a lock of its own open of the file conflicts
// with this process's record locks too. Kept open to the end of the test (closing a descriptor of
// the file would drop this process's locks).
class ObcyWidokBlokad
{
public:
    explicit ObcyWidokBlokad(const fs::path& p) : fd_(::open(p.c_str(), O_RDWR | O_CLOEXEC)) {}
    ~ObcyWidokBlokad()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    ObcyWidokBlokad(const ObcyWidokBlokad&) = delete;
    ObcyWidokBlokad& operator=(const ObcyWidokBlokad&) = delete;
    bool otwarty() const { return fd_ >= 0; }
    // Takes (F_WRLCK) or lets go (F_UNLCK) byte bajt without waiting.
    bool ustaw(short typ, std::int64_t bajt) const { return polecenie(F_OFD_SETLK, typ, bajt); }
    // Whether another holder's lock stands on byte bajt.
    bool zablokowany(std::int64_t bajt) const { return polecenie(F_OFD_GETLK, F_WRLCK, bajt); }

private:
    bool polecenie(int rodzaj, short typ, std::int64_t bajt) const
    {
        struct flock fl {};
        fl.l_type = typ;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(bajt);
        fl.l_len = 1;
        return ::fcntl(fd_, rodzaj, &fl) == 0 && (rodzaj != F_OFD_GETLK || fl.l_type != F_UNLCK);
    }
    int fd_;
};

// A table of twenty versions in a data root of its own, closed in this program (its files let go).
struct TabelaWersjiZamknieta {
    TymczasowyKorzen k;
    Zamykanie z;
    fs::path p = tabelaWersji(k, 20);
    TabelaWersjiZamknieta()
    {
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    }
};

// A table of ten versions open for sharing in this program, and another program's view of its
// lock bytes.
struct TabelaZWidokiemBlokad {
    TymczasowyKorzen k;
    Zamykanie z;
    fs::path p = tabelaWersji(k, 10);
    std::shared_ptr<TabelaDbf> t = (TabelaDbf::zamknijNieuzywane(), TabelaDbf::otworz(p, TrybOtwarcia::Wspolny));
    ObcyWidokBlokad obcy{p};
};

} // namespace

// A record written by one thread while another thread of the program makes the writes
// durable, round after round: once each write is durable, no other program finds the record's
// lock still held (the sync that gave the record back never misses a write made meanwhile).
TEST(DziennikRekordow, RecordLockGoesWithItsLastPendingWriteWhateverThreadSyncs)
{
    constexpr std::uint32_t kNumer = 3;
    TabelaZWidokiemBlokad w;
    auto& t = w.t;
    const ObcyWidokBlokad& obcy = w.obcy;
    ASSERT_TRUE(obcy.otwarty());
    const auto zablokowany = [&] { return obcy.zablokowany(TabelaDbf::kPoczatekBlokad + kNumer); };
    std::atomic<bool> koniec{false};
    std::thread utrwalajacy([&] {
        while (!koniec.load())
            utrwalZapisaneTabele();
    });
    const int kto = 0;
    const std::vector<char> r = t->pustyRekord();
    const double sekundy = static_cast<double>(zmienna("JX_SPACER_SEKUNDY", 1));
    int rund = 0, pozostale = 0;
    for (const auto stop = std::chrono::steady_clock::now() + std::chrono::duration<double>(sekundy);
         std::chrono::steady_clock::now() < stop && pozostale == 0; ++rund) {
        ASSERT_TRUE(t->zablokujRekord(kNumer, &kto, true));
        t->zapiszRekord(kNumer, r.data());
        t->odblokujRekord(kNumer, &kto);
        // The other thread makes it durable within its next round or two; a sync can take seconds
        // on a disk busy with other programs, and a lock that outlives its write is never given
        // back without another write, so the wait is long.
        const auto czekaj = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (zablokowany() && std::chrono::steady_clock::now() < czekaj)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        pozostale += zablokowany();
    }
    koniec.store(true);
    utrwalajacy.join();
    EXPECT_EQ(pozostale, 0) << "the record's lock outlived its last write (round " << rund << ")";
    EXPECT_GT(rund, 10);
    t.reset();
}

namespace {

// Whether a thread of this program waits in the system for a lock of byte bajt of file p (the
// system's list of locks marks a waiting one with "->").
bool czekaNaBlokadeBajtu(const fs::path& p, std::int64_t bajt)
{
    struct stat s {};
    if (::stat(p.c_str(), &s) != 0) return false;
    const std::string proces = " " + std::to_string(::getpid()) + " ";
    const std::string koniec = ":" + std::to_string(s.st_ino) + " " + std::to_string(bajt) + " " + std::to_string(bajt);
    std::ifstream f("/proc/locks");
    for (std::string w; std::getline(f, w);)
        if (w.find("->") != std::string::npos && w.find(proces) != std::string::npos && w.ends_with(koniec))
            return true;
    return false;
}

} // namespace

// A record written while another thread's sync of its table is under way, after that sync looked
// for pending writes and before it is done with the table (held there by another program's count
// lock, which a row's count waits for): the table's next sync still makes the write durable and
// gives the record's lock back, not only a later write of the table.
TEST(DziennikRekordow, RecordWrittenWhileASyncIsUnderWayGoesWithTheNextSync)
{
    constexpr std::uint32_t kNumer = 3;
    TabelaZWidokiemBlokad w;
    const fs::path& p = w.p;
    auto& t = w.t;
    const ObcyWidokBlokad& obcy = w.obcy;
    ASSERT_TRUE(obcy.otwarty());
    const int kto = 0;
    // A row appended: its count waits for the sync, which takes the count lock for it.
    const std::uint32_t dopisany = t->dopiszRekord(t->pustyRekord().data(), &kto);
    t->odblokujRekord(dopisany, &kto);
    ASSERT_TRUE(obcy.ustaw(F_WRLCK, TabelaDbf::kBlokadaLiczby));
    std::string bladUtrwalenia;
    std::thread utrwalajacy([&] {
        try {
            utrwalZapisaneTabele();
        } catch (const std::exception& e) {
            bladUtrwalenia = e.what();
        }
    });
    const auto czekaj = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool czeka = false;
    while (!(czeka = czekaNaBlokadeBajtu(p, TabelaDbf::kBlokadaLiczby)) && std::chrono::steady_clock::now() < czekaj)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    EXPECT_TRUE(czeka) << "the sync never waited for the count lock";
    std::vector<char> r = t->pustyRekord();
    t->ustawWartosc(r.data(), 0, Wartosc(200));
    t->ustawWartosc(r.data(), 1, Wartosc(wzor(200, 'a')));
    ASSERT_TRUE(t->zablokujRekord(kNumer, &kto, true));
    t->zapiszRekord(kNumer, r.data());
    t->odblokujRekord(kNumer, &kto);
    ASSERT_TRUE(obcy.ustaw(F_UNLCK, TabelaDbf::kBlokadaLiczby));
    utrwalajacy.join();
    EXPECT_EQ(bladUtrwalenia, "");
    // The table's next sync (the next wait of a thread's event loop for the user).
    utrwalZapisaneTabele();
    EXPECT_FALSE(obcy.zablokowany(TabelaDbf::kPoczatekBlokad + kNumer))
        << "the record's lock outlived its last write";
    const std::string b = testy::czytajPlik(p);
    const std::size_t naglowek = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
    ASSERT_GE(b.size(), naglowek + kNumer * r.size());
    EXPECT_EQ(b.substr(naglowek + (kNumer - 1) * r.size(), r.size()), std::string(r.begin(), r.end()))
        << "the write is not in the table's file";
    t.reset();
}

namespace {

// The record's NR as a fresh open of the table shows it (the open replays the journal), with
// every process's table closed after.
long wersjaPoOtwarciu(const fs::path& p, std::uint32_t numer)
{
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    o.idzDo(numer);
    const long wersja = static_cast<long>(o.pole("NR").liczba());
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    return wersja;
}

// Where the entries of the pending part of a journal file begin (after their words), the
// journal's size when it has no pending part.
std::size_t poczatekWpisowOczekujacych(const std::string& dziennik, std::size_t dlugoscRekordu)
{
    const std::size_t dlugoscWpisu = 64 + 2 * ((dlugoscRekordu + 63) / 64 * 64);
    std::uint32_t oczekujacych = 0;
    if (dziennik.size() >= 56) std::memcpy(&oczekujacych, dziennik.data() + 52, 4);
    if (oczekujacych == 0) return dziennik.size();
    const std::size_t pierwsza = 4096 + DziennikRekordow::kLicznikow * 4;
    const std::size_t czesc = (pierwsza + DziennikRekordow::kWpisow * dlugoscWpisu + 4095) / 4096 * 4096;
    return czesc + (20480 + 8 * oczekujacych + 4095) / 4096 * 4096;
}

// A journal file's bytes, its pending part's number of entries and where they begin.
struct OczekujaceWPliku {
    std::string d;
    std::uint32_t liczba = 0;
    std::size_t wpisy = 0;
};
OczekujaceWPliku czytajOczekujace(const fs::path& j, std::size_t dlugoscRekordu)
{
    OczekujaceWPliku o{testy::czytajPlik(j)};
    if (o.d.size() >= 56) std::memcpy(&o.liczba, o.d.data() + 52, 4);
    o.wpisy = poczatekWpisowOczekujacych(o.d, dlugoscRekordu);
    return o;
}

// The filled entry of record numer in a journal file: where its head lies, 0 when none. An
// entry of the first part (a write in place under way), or of the pending part that follows it
// from the next page (its number of entries in the header at 52; its words from 20480, its
// entries from the page after them).
std::size_t wpisDziennika(const std::string& dziennik, std::size_t dlugoscRekordu, std::uint32_t numer)
{
    const std::size_t dlugoscWpisu = 64 + 2 * ((dlugoscRekordu + 63) / 64 * 64);
    const auto wpis = [&](std::size_t od, std::uint32_t wypelniony) {
        std::uint32_t v[2] = {};
        if (od + 8 <= dziennik.size()) std::memcpy(v, dziennik.data() + od, 8);
        return v[0] == wypelniony && v[1] == numer;
    };
    const std::size_t pierwsza = 4096 + DziennikRekordow::kLicznikow * 4;
    for (std::size_t i = 0; i < DziennikRekordow::kWpisow; ++i)
        if (wpis(pierwsza + i * dlugoscWpisu, 1)) return pierwsza + i * dlugoscWpisu;
    std::uint32_t oczekujacych = 0;
    if (dziennik.size() >= 56) std::memcpy(&oczekujacych, dziennik.data() + 52, 4);
    const std::size_t czesc = (pierwsza + DziennikRekordow::kWpisow * dlugoscWpisu + 4095) / 4096 * 4096;
    const std::size_t wpisy = czesc + (20480 + 8 * oczekujacych + 4095) / 4096 * 4096;
    for (std::size_t i = 0; i < oczekujacych; ++i)
        if (wpis(wpisy + i * dlugoscWpisu, 2)) return wpisy + i * dlugoscWpisu;
    return 0;
}

} // namespace

// A journal entry left by a killed writer is replayed only over the record it tore: a journal
// put back after the record was written again, a record written by a user without the journal,
// another copy of the table copied over it in place, a table cut short below the record, an
// entry whose place was changed to the header or to another record: the open leaves the file as
// it found it, and the record shows what was committed last.
TEST(DziennikRekordow, StaleOrForeignEntryNeverWritesOverNewerData)
{
    constexpr std::uint32_t kNumer = 7;
    constexpr std::size_t kDlugoscRekordu = 1 + 10 + 2 * kDlugoscTekstu + 12;
    struct Przypadek {
        const char* nazwa;
        std::uint32_t wierszy;
        std::uint32_t numer;
        // Run after the kill, before the open looked at: the version record kNumer then holds
        // (-1: not checked).
        std::function<long(const fs::path& p, const fs::path& dziennik)> potem;
    };
    const auto przestaw = [](const fs::path& dziennik, std::uint32_t numer, std::uint64_t gdzie) {
        std::string d = testy::czytajPlik(dziennik);
        const std::size_t od = wpisDziennika(d, kDlugoscRekordu, numer);
        ASSERT_NE(od, 0u) << "the killed writer's entry is in the journal";
        std::memcpy(d.data() + od + 24, &gdzie, 8);
        testy::zapiszPlik(dziennik, d);
    };
    const Przypadek przypadki[] = {
        {"journal kept from the kill, put back after NR 2 was committed", 20, kNumer,
         [](const fs::path& p, const fs::path& dziennik) {
             const std::string zachowany = testy::czytajPlik(dziennik);
             {
                 ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
                 nastepnaWersja(o, kNumer);
                 PULAZBIOROW().zamknijWszystkie();
                 TabelaDbf::zamknijNieuzywane();
             }
             EXPECT_FALSE(fs::exists(dziennik));
             testy::zapiszPlik(dziennik, zachowany);
             return 2L;
         }},
        {"a user who could not open the journal committed NR 2", 20, kNumer,
         [](const fs::path& p, const fs::path& dziennik) {
             const fs::path obok = dziennik.string() + ".obok";
             fs::rename(dziennik, obok);
             {
                 ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
                 nastepnaWersja(o, kNumer);
                 PULAZBIOROW().zamknijWszystkie();
                 TabelaDbf::zamknijNieuzywane();
             }
             fs::rename(obok, dziennik);
             return 2L;
         }},
        {"another copy of the table copied over it in place (NR 5)", 20, kNumer,
         [](const fs::path&, const fs::path&) { return 5L; }},
        {"the table cut to 100 rows below the entry's record 150", 160, 150,
         [](const fs::path& p, const fs::path&) {
             std::string t = testy::czytajPlik(p);
             const std::size_t naglowek = 32 + 32 * 4 + 1;
             t.resize(naglowek + 100 * kDlugoscRekordu);
             t.push_back('\x1A');
             const std::uint32_t sto = 100;
             std::memcpy(t.data() + 4, &sto, 4);
             testy::zapiszPlik(p, t);
             return -1L;
         }},
        {"the entry's place changed to the header", 20, kNumer,
         [&](const fs::path&, const fs::path& dziennik) {
             przestaw(dziennik, kNumer, 0);
             return -1L;
         }},
        {"the entry's place changed to the next record", 20, kNumer,
         [&](const fs::path&, const fs::path& dziennik) {
             przestaw(dziennik, kNumer, 32 + 32 * 4 + 1 + kNumer * kDlugoscRekordu);
             return -1L;
         }},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        TymczasowyKorzen k;
        Zamykanie z;
        const fs::path p = tabelaWersji(k, static_cast<int>(c.wierszy));
        TabelaDbf::zamknijNieuzywane();
        ASSERT_EQ(std::string(testy::czytajPlik(p).substr(10, 2)), std::string("\x0B\x02", 2)) << "523-byte records";
        // Another copy of the table, record 7 at NR 5, made before the kill.
        const fs::path kopia = k.korzen / "kopia" / "WERSJE.DBF";
        fs::create_directories(kopia.parent_path());
        fs::copy_file(p, kopia);
        {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(kopia));
            for (int i = 0; i < 5; ++i)
                nastepnaWersja(o, kNumer);
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
        }
        zabijPisarza(p, c.numer);
        ASSERT_TRUE(fs::exists(plikDziennika(p)));
        const std::string innePrzed = testy::czytajPlik(kopia);
        const long oczekiwana = c.potem(p, plikDziennika(p));
        if (oczekiwana == 5) {
            // In place: the table file keeps its inode, its bytes are the copy's.
            std::ofstream(p, std::ios::binary | std::ios::in | std::ios::out) << innePrzed;
        }
        const std::string przed = testy::czytajPlik(p);
        {
            auto t = TabelaDbf::otworz(p, TrybOtwarcia::Wspolny);
            EXPECT_EQ(t->liczbaRekordow(), std::min(c.wierszy, 100u));
        }
        TabelaDbf::zamknijNieuzywane();
        EXPECT_TRUE(bezRodowodu(testy::czytajPlik(p)) == bezRodowodu(przed)) << "the open changed the table file";
        EXPECT_TRUE(testy::czytajPlik(kopia) == innePrzed) << "the other copy changed";
        if (oczekiwana >= 0) {
            EXPECT_EQ(wersjaPoOtwarciu(p, kNumer), oczekiwana);
        }
    }
}

// What lies at the journal's path and is no journal of the table (a symbolic link to a user's
// file, a second name of the table itself, a file of another mode) is set aside, never followed,
// cut or written: the user's file and the table keep their bytes, and the table is written
// through a journal of its own. A journal of an earlier version nobody uses goes.
TEST(DziennikRekordow, ForeignFileAtTheJournalsPathIsSetAsideUntouched)
{
    struct Przypadek {
        const char* nazwa;
        // Puts the thing at the journal's path; gives the file whose bytes must stay.
        std::function<fs::path(const fs::path& p, const fs::path& dziennik)> poloz;
        int odlozonych = 1; // files set aside beside the journal after
    };
    const Przypadek przypadki[] = {
        {"a symbolic link to a user's file",
         [](const fs::path& p, const fs::path& dziennik) {
             const fs::path list = p.parent_path() / "list.txt";
             testy::zapiszPlik(list, std::string(70000, 'x'));
             fs::create_symlink(list, dziennik);
             return list;
         }},
        {"a second name of the table",
         [](const fs::path& p, const fs::path& dziennik) {
             fs::create_hard_link(p, dziennik);
             return fs::path();
         }},
        {"a file of another mode than the table's",
         [](const fs::path&, const fs::path& dziennik) {
             testy::zapiszPlik(dziennik, std::string(100, 'z'));
             fs::permissions(dziennik, fs::perms::all);
             return fs::path();
         }},
        {"a FIFO",
         [](const fs::path&, const fs::path& dziennik) {
             EXPECT_EQ(::mkfifo(dziennik.c_str(), 0644), 0);
             return fs::path();
         }},
        {"a journal of an earlier version no program uses that cannot be read (kept aside)",
         [](const fs::path& p, const fs::path& dziennik) {
             testy::zapiszPlik(dziennik, std::string("JXREDO\0\2", 8) + std::string(40000, '\0'));
             fs::permissions(dziennik, fs::status(p).permissions());
             return fs::path();
         }},
        {"a journal of this version for another record length, no entry taken (removed, not set aside)",
         [](const fs::path& p, const fs::path& dziennik) {
             std::string d(4096 + 4096 * 4 + 32 * (64 + 2 * 64), '\0');
             std::memcpy(d.data(), "JXREDO\0\4", 8);
             const std::uint32_t uklad[3] = {60, 32, 64 + 2 * 64};
             std::memcpy(d.data() + 8, uklad, sizeof uklad);
             testy::zapiszPlik(dziennik, d);
             fs::permissions(dziennik, fs::status(p).permissions());
             return fs::path();
         },
         0},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        TymczasowyKorzen k;
        Zamykanie z;
        const fs::path p = tabelaWersji(k, 20);
        TabelaDbf::zamknijNieuzywane();
        const fs::path dziennik = plikDziennika(p);
        const std::string tabelaPrzed = testy::czytajPlik(p);
        const fs::path chroniony = c.poloz(p, dziennik);
        const std::string chronionyPrzed = chroniony.empty() ? std::string() : testy::czytajPlik(chroniony);
        {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            EXPECT_TRUE(bezRodowodu(testy::czytajPlik(p)) == bezRodowodu(tabelaPrzed)) << "the open changed the table";
            struct stat st {};
            ASSERT_EQ(::lstat(dziennik.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_nlink == 1) << "a journal of the table's own";
            EXPECT_EQ(st.st_mode & 07777, static_cast<unsigned>(fs::status(p).permissions()) & 0666u);
            nastepnaWersja(o, 3);
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
        }
        if (!chroniony.empty()) {
            EXPECT_TRUE(testy::czytajPlik(chroniony) == chronionyPrzed) << "the user's file changed";
        }
        EXPECT_EQ(wersjaPoOtwarciu(p, 3), 1);
        EXPECT_EQ(przejdzWersje(p).first, 0);
        // What was set aside keeps a journal's ending, and the table's second name its bytes.
        int odlozone = 0;
        std::string nazwy;
        for (const auto& e : fs::directory_iterator(p.parent_path()))
            if (e.path() != dziennik && plikDziennikaRekordow(e.path())) {
                ++odlozone;
                nazwy += e.path().filename().string() + " ";
            }
        EXPECT_EQ(odlozone, c.odlozonych) << nazwy;
    }
}

// Another program cuts the journal short while the table is open: no process dies of SIGBUS; the
// table is read as before, every lock for a write says that the journal was cut, and the table
// is written again once it was opened anew.
TEST(DziennikRekordow, JournalCutWhileOpenIsAMessageNotACrash)
{
    {
        void* m = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        std::atomic<bool> u{false};
        const bool strzezony = chronMapePliku(m, 4096, &u);
        if (strzezony) zwolnijMapePliku(m);
        ::munmap(m, 4096);
        if (!strzezony) GTEST_SKIP() << "no SIGBUS guard in this build (the sanitizer keeps the signal)";
    }
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = tabelaWersji(k, 20);
    TabelaDbf::zamknijNieuzywane();
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    nastepnaWersja(o, 2);
    ASSERT_TRUE(fs::exists(plikDziennika(p)));
    fs::resize_file(plikDziennika(p), 0);
    // A walk touches the journal first (no write): whole rows, no crash.
    long wersja = 0;
    int wierszy = 0;
    for (o.naPoczatek(); !o.eof(); o.pomin(), ++wierszy)
        EXPECT_TRUE(caly(o, wersja)) << o.numerRekordu();
    EXPECT_EQ(wierszy, 20);
    // Every write is refused with the message until the table is opened again: none goes to
    // the file without the journal the readers look at.
    for (std::uint32_t numer : {2u, 2u, 4u}) {
        std::string komunikat;
        try {
            nastepnaWersja(o, numer);
        } catch (const BladWykonania& e) {
            komunikat = e.what();
        }
        EXPECT_NE(komunikat.find("WERSJE.DBF"), std::string::npos) << komunikat;
        EXPECT_NE(komunikat.find("obcięty"), std::string::npos) << komunikat;
    }
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    EXPECT_EQ(wersjaPoOtwarciu(p, 2), 1) << "the writes refused with the message changed nothing";
    EXPECT_EQ(wersjaPoOtwarciu(p, 4), 0);
    // Opened again, with a journal of its own: written as before.
    {
        ObszarRoboczy& o2 = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        EXPECT_NO_THROW(nastepnaWersja(o2, 4));
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    }
    EXPECT_EQ(wersjaPoOtwarciu(p, 4), 1);
    EXPECT_EQ(przejdzWersje(p).first, 0);
}

namespace {

// Keeps the texts of the messages shown.
struct RozmowcaCzytelnika : Rozmowca {
    std::vector<std::string> teksty;
    Odpowiedz pokaz(const Komunikat& k) override
    {
        teksty.push_back(k.tekst);
        return {};
    }
};

} // namespace

// Another user's table this user may only read (mode 0644; the test, run as root, reads as
// "nobody"): it opens and reads, a record a killed writer tore in the file is read whole with
// that writer's pending write laid over it (the file never made whole by a reader that may not
// write), and a write is refused with a message. The table and its journal stay as they were;
// the next writer's open mends the record in the file.
TEST(DziennikRekordow, TableTheUserMayOnlyReadOpensReadsAndRefusesWrites)
{
    TymczasowyKorzen k;
    Zamykanie z;
    constexpr std::uint32_t kWierszy = 20;
    const fs::path p = tabelaWersji(k, kWierszy);
    TabelaDbf::zamknijNieuzywane();
    const std::uint32_t numer = naGranicyStron(p, kWierszy).front();
    TabelaDbf::zamknijNieuzywane();
    zabijPisarza(p, numer);
    const auto doOdczytu =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(k.korzen, doOdczytu | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(p, doOdczytu);
    fs::permissions(plikDziennika(p), doOdczytu);
    const std::string tabelaPrzed = testy::czytajPlik(p);
    const std::string dziennikPrzed = testy::czytajPlik(plikDziennika(p));

    const std::string opis = testy::tekstZDziecka([&] {
        std::string opis;
        // Root reads every file: the reader is a user the modes apply to.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) throw std::runtime_error("setuid");
        RozmowcaCzytelnika r;
        ustawRozmowce(&r);
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        int cale = 0, wierszy = 0;
        for (o.naPoczatek(); !o.eof(); o.pomin(), ++wierszy) {
            long wersja = 0;
            cale += caly(o, wersja) && wersja == (o.numerRekordu() == numer ? 1 : 0);
        }
        opis += "wierszy " + std::to_string(wierszy) + ", całych " + std::to_string(cale) + "\n";
        for (const auto& t : r.teksty)
            opis += "komunikat: " + t + "\n";
        o.idzDo(1);
        try {
            FORCERECLOCK();
            opis += "zapis: przyjęty\n";
        } catch (const BladWykonania& e) {
            opis += std::string("zapis: ") + e.what() + "\n";
        }
        ustawRozmowce(nullptr);
        return opis;
    });
    EXPECT_NE(opis.find("wierszy 20, całych 20\n"), std::string::npos) << opis;
    EXPECT_NE(
        opis.find("zapis: Tabela \"" + p.string() + "\" jest tylko do odczytu: brak uprawnień do zapisu tego pliku."),
        std::string::npos)
        << opis;
    EXPECT_TRUE(testy::czytajPlik(p) == tabelaPrzed) << "the reader changed the table";
    EXPECT_TRUE(testy::czytajPlik(plikDziennika(p)) == dziennikPrzed) << "the reader changed the journal";
    EXPECT_EQ(wersjaPoOtwarciu(p, numer), 1) << "the writer's open mends the record";
}

// A walker beside two writers updating records all over the table: every row it reads is one
// version, also the rows of the blocks the walk reads ahead on its other thread.
TEST(DziennikRekordow, WalkBesideTwoWritersNeverReturnsAMixedRow)
{
    TymczasowyKorzen k;
    Zamykanie z;
    constexpr std::uint32_t kWierszy = 4000; // 2 MB: the walk reads 64 KiB, then 256 KiB ahead
    const fs::path p = tabelaWersji(k, kWierszy);
    std::vector<pid_t> pisarze;
    for (unsigned ziarno : {1u, 2u})
        pisarze.push_back(wDziecku([&, ziarno] {
            std::mt19937 los(ziarno);
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            for (;;)
                nastepnaWersja(o, std::uniform_int_distribution<std::uint32_t>(1, kWierszy)(los));
        }));
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::seconds(zmienna("JX_SPACER_SEKUNDY", 3));
    const std::uint64_t ponownePrzed = DziennikRekordow::ponowneOdczyty();
    long wierszy = 0, przejsc = 0, mieszane = 0;
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    long sumaPierwsza = -1, suma = 0;
    // On a slow machine (two cores, sanitizers) the set time may pass before any read of the
    // walk was overlapped by a write: the walk goes on until one was, at most 60 s more.
    const auto najpozniej = koniec + std::chrono::seconds(60);
    const auto dosc = [&] {
        const auto teraz = std::chrono::steady_clock::now();
        if (teraz >= najpozniej) return true;
        return teraz >= koniec && sumaPierwsza >= 0 && suma > sumaPierwsza &&
               DziennikRekordow::ponowneOdczyty() > ponownePrzed;
    };
    while (!dosc()) {
        suma = 0;
        for (o.naPoczatek(); !o.eof(); o.pomin()) {
            long wersja = 0;
            if (!caly(o, wersja) && ++mieszane < 5)
                ADD_FAILURE() << "record " << o.numerRekordu() << " mixes versions: NR " << wersja;
            suma += wersja;
            ++wierszy;
        }
        if (sumaPierwsza < 0) sumaPierwsza = suma;
        ++przejsc;
    }
    for (pid_t pid : pisarze) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(mieszane, 0) << "of " << wierszy << " rows in " << przejsc << " walks";
    EXPECT_GT(suma, sumaPierwsza) << "the writers wrote meanwhile";
    EXPECT_GT(DziennikRekordow::ponowneOdczyty(), ponownePrzed) << "reads overlapped by a write were read again";
    std::cout << "[ spacer ] " << wierszy << " rows in " << przejsc << " walks, "
              << DziennikRekordow::ponowneOdczyty() - ponownePrzed << " reads again\n";
}

// RECAPPEND, then a first value the field refuses (a price of 10^12 in a 12,2 column): the
// record is taken away again before its lock is released, the file and its index as they were.
TEST(DziennikRekordow, AppendedRecordWhoseFirstValueIsRefusedIsRemovedAgain)
{
    TymczasowyKorzen k;
    Zamykanie z;
    ustawTagiTabeli("CENY", {{"NAZWA", "NAZWA"}});
    const fs::path p = k.korzen / "2024" / "CENY.DBF";
    TabelaDbf::utworz(p, {{"NAZWA", 'C', 10, 0}, {"CENA", 'N', 12, 2}});
    const int pierwszy = OTWORZZBIOR("CENY");
    ASSERT_GT(pierwszy, 0);
    ObszarRoboczy& o = biezacyObszar();
    ASSERT_TRUE(RECAPPEND());
    o.ustawPole("NAZWA", Wartosc("chleb"));
    o.ustawPole("CENA", Wartosc(4.5));
    RECUNLOCK();
    utrwalZapisaneTabele(); // the file as another program reads it once the write is made durable
    const auto rozmiar = fs::file_size(p);
    const std::string przed = testy::czytajPlik(p);

    ASSERT_TRUE(RECAPPEND());
    EXPECT_EQ(o.numerRekordu(), 2u);
    EXPECT_THROW(o.ustawPole("CENA", Wartosc(1e12)), BladWykonania);
    EXPECT_TRUE(o.eof());
    EXPECT_EQ(o.liczbaRekordow(), 1u);
    EXPECT_EQ(fs::file_size(p), rozmiar);
    const std::string po = testy::czytajPlik(p);
    // Everything but the date of the last change and the index files' change stamp as it was.
    EXPECT_EQ(po.substr(4, 12), przed.substr(4, 12));
    EXPECT_EQ(po.substr(24), przed.substr(24));
    std::vector<std::string> wIndeksie;
    ORDSETFOCUS(Wartosc("NAZWA"));
    for (o.naPoczatek(); !o.eof(); o.pomin())
        wIndeksie.push_back(RTRIM(o.pole("NAZWA").tekst()));
    EXPECT_EQ(wIndeksie, std::vector<std::string>{"chleb"});
    // The number is free again: the next append takes it, its lock released.
    ASSERT_TRUE(RECAPPEND());
    EXPECT_EQ(o.numerRekordu(), 2u);
    o.ustawPole("NAZWA", Wartosc("masło"));
    RECUNLOCK();

    // A record another area appended after it: this one stays, deleted, and leaves the index.
    const int drugi = OTWORZZBIOR("CENY");
    ASSERT_GT(drugi, 0);
    ObszarRoboczy& o2 = biezacyObszar();
    DBSELECTAREA(pierwszy);
    ASSERT_TRUE(RECAPPEND());
    const std::uint32_t moj = o.numerRekordu();
    DBSELECTAREA(drugi);
    ASSERT_TRUE(RECAPPEND());
    o2.ustawPole("NAZWA", Wartosc("ser"));
    RECUNLOCK();
    EXPECT_THROW(o.ustawPole("CENA", Wartosc(-1e12)), BladWykonania);
    EXPECT_EQ(o.liczbaRekordow(), 4u);
    o.idzDo(moj);
    EXPECT_TRUE(o.usuniety());
    wIndeksie.clear();
    for (o2.naPoczatek(); !o2.eof(); o2.pomin())
        wIndeksie.push_back(RTRIM(o2.pole("NAZWA").tekst()));
    EXPECT_EQ(wIndeksie, (std::vector<std::string>{"chleb", "masło", "ser"}));
    // A value refused later, after one was written, leaves the record.
    DBSELECTAREA(pierwszy);
    ASSERT_TRUE(RECAPPEND());
    o.ustawPole("NAZWA", Wartosc("mleko"));
    EXPECT_THROW(o.ustawPole("CENA", Wartosc(1e12)), BladWykonania);
    EXPECT_FALSE(o.eof());
    RECUNLOCK();
    EXPECT_EQ(o.liczbaRekordow(), 5u);
}

namespace {

// The version each field of record numer spells, read by a fresh open ("NR 1 TEKST 0 TEKST2 1
// KONTROLA 1"; "?" for a field of neither version), every table closed after.
std::string wersjePol(const fs::path& p, std::uint32_t numer)
{
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    o.idzDo(numer);
    const auto ktora = [](auto&& rowna) {
        for (long v = 0; v < 10; ++v)
            if (rowna(v)) return std::to_string(v);
        return std::string("?");
    };
    const std::string nr = std::to_string(static_cast<long>(o.pole("NR").liczba()));
    const std::string tekst = RTRIM(o.pole("TEKST").tekst()), tekst2 = RTRIM(o.pole("TEKST2").tekst());
    const double k = o.pole("KONTROLA").liczba();
    const std::string w = "NR " + nr + " TEKST " + ktora([&](long v) { return tekst == wzor(v, 'a'); }) + " TEKST2 " +
                          ktora([&](long v) { return tekst2 == wzor(v, 'b'); }) + " KONTROLA " +
                          ktora([&](long v) { return k == kontrolaWersji(v); });
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    return w;
}

// Commits record numer as version 1 with its text set back to version 0: each byte one of the
// two versions' and the record neither wholly, as any edit that gives a field its earlier
// value makes it.
void zapiszMieszany(const fs::path& p, std::uint32_t numer)
{
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    o.idzDo(numer);
    o.wymusBlokadeRekordu();
    o.ustawPole("NR", Wartosc(1));
    o.ustawPole("TEKST", Wartosc(wzor(0, 'a')));
    o.ustawPole("TEKST2", Wartosc(wzor(1, 'b')));
    o.ustawPole("KONTROLA", Wartosc(kontrolaWersji(1)));
    o.odblokujRekordy();
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    utrwalZapisaneTabele(); // committed: the action's end (the table may stay open elsewhere)
}

int odlozoneDzienniki(const fs::path& folder)
{
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        n += e.path().filename().string().find(".odlozony-") != std::string::npos;
    return n;
}

} // namespace

// A record mended from the journal after a kill and then committed as a mix of the killed
// write's two versions keeps that commit whatever old state comes back: the journal kept from
// the kill put back, or a copy of the table made after the kill (and committed where it lay)
// copied over the table in place with that journal beside it. The journal is bound to the
// table's lineage, which the mend changed.
TEST(DziennikRekordow, MixedCommitIsKeptWhenAStaleJournalOrTableCopyComesBack)
{
    constexpr std::uint32_t kNumer = 7;
    const std::string mieszany = "NR 1 TEKST 0 TEKST2 1 KONTROLA 1";
    struct Przypadek {
        const char* nazwa;
        bool kopiaTabeli;
    };
    for (const Przypadek& c :
         {Przypadek{"the journal kept from the kill put back", false},
          Przypadek{"a copy of the table committed where it lay, copied over it in place", true}}) {
        SCOPED_TRACE(c.nazwa);
        TymczasowyKorzen k;
        Zamykanie z;
        const fs::path p = tabelaWersji(k, 20);
        TabelaDbf::zamknijNieuzywane();
        zabijPisarza(p, kNumer);
        const std::string dziennik = testy::czytajPlik(plikDziennika(p));
        const std::string rozdarta = testy::czytajPlik(p);
        const fs::path kopia = k.korzen / "kopia" / "WERSJE.DBF";
        if (c.kopiaTabeli) {
            fs::create_directories(kopia.parent_path());
            testy::zapiszPlik(kopia, rozdarta);
            zapiszMieszany(kopia, kNumer);
            ASSERT_EQ(wersjePol(kopia, kNumer), mieszany);
        } else {
            // The next open mends the record; the user then commits the mix.
            ASSERT_EQ(wersjePol(p, kNumer), "NR 1 TEKST 1 TEKST2 1 KONTROLA 1");
            zapiszMieszany(p, kNumer);
            ASSERT_FALSE(fs::exists(plikDziennika(p)));
        }
        if (c.kopiaTabeli)
            std::ofstream(p, std::ios::binary | std::ios::in | std::ios::out) << testy::czytajPlik(kopia);
        testy::zapiszPlik(plikDziennika(p), dziennik);
        fs::permissions(plikDziennika(p), fs::status(p).permissions());
        EXPECT_EQ(wersjePol(p, kNumer), mieszany) << "the stale entry replayed over the commit";
        EXPECT_EQ(wersjePol(p, kNumer), mieszany);
        for (std::uint32_t n : {1u, 6u, 8u, 20u})
            EXPECT_EQ(wersjePol(p, n), "NR 0 TEKST 0 TEKST2 0 KONTROLA 0") << n;
    }
}

namespace {

// The check word of an entry of the previous version's journal (layout 2), as that version
// wrote it.
std::uint64_t kontrolaUkladu2(std::uint32_t numer, const char* b, std::size_t n)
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
        h = (h ^ static_cast<unsigned char>(b[i])) * 0x94D049BB133111EBull;
        h ^= h >> 31;
    }
    return h;
}

} // namespace

// A journal the previous version left (layout 2, each entry the record's new bytes) with the
// entry of a write killed a third of the way through record 7, beside a table that version made
// (no lineage): the open settles the entry by that layout's rules, so the record is whole (the
// new version), tells the user, and the journal goes. While a program of that version still uses
// it, it is left as it is and the writes of the table are refused with a message. Beside a table
// this version has written since (its lineage set), the entry is older than the table's writes:
// nothing is replayed, the journal is kept aside and the user told.
TEST(DziennikRekordow, JournalOfThePreviousVersionIsSettledByItsOwnRules)
{
    constexpr std::uint32_t kNumer = 7;
    for (const int przypadek : {0, 1, 2}) {
        const bool wUzyciu = przypadek == 1, zapisanaPotem = przypadek == 2;
        SCOPED_TRACE(wUzyciu         ? "a program of that version uses it"
                     : zapisanaPotem ? "the table written by this version since"
                                     : "no program uses it");
        TymczasowyKorzen k;
        Zamykanie z;
        const fs::path p = tabelaWersji(k, 20);
        TabelaDbf::zamknijNieuzywane();
        // Version 1 of the record, as the killed write would have left it.
        std::string t = testy::czytajPlik(p);
        if (!zapisanaPotem) std::memset(t.data() + 24, 0, 4); // a table of the previous version: no lineage
        testy::zapiszPlik(p, t);
        std::string nowy;
        {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            nastepnaWersja(o, kNumer);
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
        }
        const std::size_t dl = 1 + 10 + 2 * kDlugoscTekstu + 12, naglowek = 32 + 32 * 4 + 1;
        const std::size_t gdzie = naglowek + (kNumer - 1) * dl;
        nowy = testy::czytajPlik(p).substr(gdzie, dl);
        // The table torn: the first third of the record new, the rest old; no lineage.
        std::memcpy(t.data() + gdzie, nowy.data(), dl / 3);
        testy::zapiszPlik(p, t);
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0);
        const std::size_t krok = (dl + 63) / 64 * 64, dlugoscWpisu = 64 + krok;
        std::string d(4096 + 4096 * 4 + 32 * dlugoscWpisu, '\0');
        std::memcpy(d.data(), "JXREDO\0\2", 8);
        const std::uint32_t uklad[3] = {static_cast<std::uint32_t>(dl), 32, static_cast<std::uint32_t>(dlugoscWpisu)};
        std::memcpy(d.data() + 8, uklad, sizeof uklad);
        const std::uint64_t slowo = kNumer | (std::uint64_t{4000000} << 32);
        std::memcpy(d.data() + 64 + 8 * 5, &slowo, 8);
        char* w = d.data() + 4096 + 4096 * 4 + 5 * dlugoscWpisu;
        const std::uint32_t glowa[2] = {1, kNumer};
        const std::uint64_t pola[5] = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                                       gdzie, dl, kontrolaUkladu2(kNumer, nowy.data(), dl)};
        std::memcpy(w, glowa, 8);
        std::memcpy(w + 8, pola, sizeof pola);
        std::memcpy(w + 64, nowy.data(), dl);
        testy::zapiszPlik(plikDziennika(p), d);
        fs::permissions(plikDziennika(p), fs::status(p).permissions());
        std::optional<testy::InnyProces> stary;
        if (wUzyciu) {
            // Its use byte held, as a running program of that version holds it.
            stary.emplace([&] {
                const int fd = ::open(plikDziennika(p).c_str(), O_RDWR);
                struct flock fl {};
                fl.l_type = F_RDLCK;
                fl.l_whence = SEEK_SET;
                fl.l_start = 1;
                fl.l_len = 1;
                return fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0;
            });
            ASSERT_TRUE(stary->zajal());
        }
        RozmowcaCzytelnika r;
        ustawRozmowce(&r);
        std::string odmowa;
        {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            TabelaDbf::powiadomONiezgodnosciach();
            try {
                nastepnaWersja(o, 3);
            } catch (const BladWykonania& e) {
                odmowa = e.what();
            }
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
        }
        ustawRozmowce(nullptr);
        std::string teksty;
        for (const auto& x : r.teksty)
            teksty += x + "\n";
        if (wUzyciu) {
            EXPECT_NE(odmowa.find("używany przez inny program"), std::string::npos) << odmowa;
            EXPECT_TRUE(testy::czytajPlik(plikDziennika(p)) == d) << "the journal in use was changed";
            EXPECT_TRUE(testy::czytajPlik(p) == t) << "the table was written";
            stary->zakoncz();
        } else if (zapisanaPotem) {
            EXPECT_EQ(odmowa, "");
            EXPECT_NE(teksty.find("Zapisy dziennika zapisów tabeli \"WERSJE.DBF\" nie zostały odtworzone"),
                      std::string::npos)
                << teksty;
            EXPECT_EQ(odlozoneDzienniki(k.korzen), 1) << "kept aside, not deleted";
            EXPECT_EQ(wersjePol(p, kNumer), "NR 1 TEKST ? TEKST2 0 KONTROLA 0") << "nothing replayed";
            EXPECT_FALSE(fs::exists(plikDziennika(p)));
            continue;
        } else {
            EXPECT_EQ(odmowa, "");
            EXPECT_NE(teksty.find("Rekord 7 tabeli \"WERSJE.DBF\""), std::string::npos) << teksty;
            EXPECT_EQ(odlozoneDzienniki(k.korzen), 0);
        }
        EXPECT_EQ(wersjePol(p, kNumer), "NR 1 TEKST 1 TEKST2 1 KONTROLA 1");
        EXPECT_EQ(przejdzWersje(p).first, 0);
        EXPECT_FALSE(fs::exists(plikDziennika(p)));
    }
}

namespace {

// Runs f in a forked child (as the user "nobody" with jakoNikt) and gives what it returned, or
// the message of what it threw.
std::string wDzieckuOpis(const std::function<std::string()>& f, bool jakoNikt = false)
{
    return testy::tekstZDziecka([&] {
        if (jakoNikt && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            throw std::runtime_error("setuid");
        return f();
    });
}

// Opens the table in a child process (as the user "nobody" with jakoNikt) keeping the notices
// of the open: whether record numer is whole ("cały N" or "rozdarty"), then what potem gives,
// then each notice ("komunikat: ...").
std::string otwarcieWDziecku(const fs::path& p, std::uint32_t numer, bool jakoNikt,
                             const std::function<std::string(ObszarRoboczy& o)>& potem)
{
    return wDzieckuOpis(
        [&] {
            RozmowcaCzytelnika r;
            ustawRozmowce(&r);
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            TabelaDbf::powiadomONiezgodnosciach();
            o.idzDo(numer);
            long wersja = 0;
            std::string w = caly(o, wersja) ? "cały " + std::to_string(wersja) + "\n" : "rozdarty\n";
            w += potem(o);
            for (const auto& t : r.teksty)
                w += "komunikat: " + t + "\n";
            ustawRozmowce(nullptr);
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            return w;
        },
        jakoNikt);
}

} // namespace

// Two users: a program of the first keeps the table open (its journal made with that user's
// mode), the table is then made writable for all, and a writer of the first user is killed inside
// record 7. While that program runs, the second user, who may write the table but not its
// journal, is told of the torn record and its commit is refused with a message, never written
// unprotected and lost later. Once no program uses the journal, the second user settles it by
// reading it (the record made whole), sets it aside, writes through a journal of its own, and
// its commit stays when the first user opens the table again.
TEST(DziennikRekordow, UserWhoCannotWriteTheJournalIsRefusedNotSilentlyUnprotected)
{
    constexpr std::uint32_t kNumer = 7;
    for (const bool pierwszyOtwarty : {true, false}) {
        SCOPED_TRACE(pierwszyOtwarty ? "the first user's program keeps the table open"
                                     : "no program of the first user has the table open");
        TymczasowyKorzen k;
        Zamykanie z;
        const fs::path p = tabelaWersji(k, 20);
        TabelaDbf::zamknijNieuzywane();
        fs::permissions(k.korzen, pierwszyOtwarty
                                      ? fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec
                                      : fs::perms::all);
        fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
        testy::InnyProces pierwszy([&] {
            PULAZBIOROW().otworz(p);
            return fs::exists(plikDziennika(p));
        });
        ASSERT_TRUE(pierwszy.zajal());
        fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
        zabijPisarza(p, kNumer);
        if (!pierwszyOtwarty) pierwszy.zakoncz();
        ASSERT_TRUE(fs::exists(plikDziennika(p)));
        const std::string drugi = otwarcieWDziecku(p, kNumer, true, [&](ObszarRoboczy&) {
            try {
                zapiszMieszany(p, kNumer);
                return std::string("zapisano\n");
            } catch (const BladWykonania& e) {
                return std::string("odmowa: ") + e.what() + "\n";
            }
        });
        if (pierwszyOtwarty) {
            EXPECT_NE(drugi.find("cały 1\nodmowa: Dziennik zapisów tabeli \"WERSJE.DBF\" nie może być otwarty do "
                                 "zapisu"),
                      std::string::npos)
                << drugi;
            pierwszy.zakoncz();
            EXPECT_EQ(wersjePol(p, kNumer), "NR 1 TEKST 1 TEKST2 1 KONTROLA 1");
            EXPECT_EQ(przejdzWersje(p).first, 0);
        } else {
            EXPECT_TRUE(drugi.starts_with("cały 1\nzapisano\n")) << drugi;
            EXPECT_NE(drugi.find("komunikat: Rekord 7 tabeli \"WERSJE.DBF\", przerwany w zapisie"), std::string::npos)
                << drugi;
            EXPECT_EQ(wersjePol(p, kNumer), "NR 1 TEKST 0 TEKST2 1 KONTROLA 1") << "the commit stays";
            EXPECT_EQ(wersjePol(p, kNumer), "NR 1 TEKST 0 TEKST2 1 KONTROLA 1");
        }
    }
}

// A user who may write the table but not its folder, where no journal is: the journal cannot be
// made, so the table is read as it is and every write is refused with a message saying why; the
// table keeps every byte.
TEST(DziennikRekordow, WriterWhoCannotMakeTheJournalIsRefusedWithAMessage)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = tabelaWersji(k, 20);
    TabelaDbf::zamknijNieuzywane();
    fs::permissions(k.korzen, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(p, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    const std::string przed = testy::czytajPlik(p);
    const std::string opis = wDzieckuOpis(
        [&] {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            int cale = 0;
            for (o.naPoczatek(); !o.eof(); o.pomin()) {
                long wersja = 0;
                cale += caly(o, wersja);
            }
            std::string w = "całych " + std::to_string(cale) + "\n";
            try {
                nastepnaWersja(o, 3);
                w += "zapisano\n";
            } catch (const BladWykonania& e) {
                w += std::string("odmowa: ") + e.what() + "\n";
            }
            PULAZBIOROW().zamknijWszystkie();
            return w;
        },
        true);
    EXPECT_EQ(opis, "całych 20\nodmowa: Dziennik zapisów tabeli \"WERSJE.DBF\" nie może być utworzony (brak uprawnień "
                    "do pliku lub folderu). Zapis tej tabeli nie jest możliwy bez niego.\n");
    EXPECT_TRUE(testy::czytajPlik(p) == przed);
    EXPECT_FALSE(fs::exists(plikDziennika(p)));
}

// The journal grown or cut by another program while a writer works through it: the journal in
// use is never set aside, the writer never writes without it (after a cut each of its writes is
// refused with a message), and a reader that opens the table afterwards never reads a row with
// bytes of two versions.
TEST(DziennikRekordow, JournalGrownOrCutWhileAWriterWorksGivesNoMixedRow)
{
    const double sekundy = static_cast<double>(zmienna("JX_SPACER_SEKUNDY", 2));
    for (const bool uciety : {false, true}) {
        SCOPED_TRACE(uciety ? "cut to nothing" : "grown by 64 KiB");
        TymczasowyKorzen k;
        Zamykanie z;
        constexpr std::uint32_t kWierszy = 60;
        const fs::path p = tabelaWersji(k, kWierszy);
        TabelaDbf::zamknijNieuzywane();
        int rura[2];
        ASSERT_EQ(::pipe(rura), 0);
        const pid_t pisarz = ::fork();
        ASSERT_GE(pisarz, 0);
        if (pisarz == 0) {
            ::close(rura[0]);
            testy::zakonczDziecko([&] {
                ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
                nastepnaWersja(o, 1);
                (void)!::write(rura[1], "1", 1);
                for (std::uint32_t n = 0;; ++n) {
                    try {
                        nastepnaWersja(o, 1 + n % kWierszy);
                    } catch (const BladWykonania&) {
                        // A write refused after the cut keeps its change in the area, its lock
                        // gone: dropped, and the writer goes on with the next record.
                        o.porzucZmiany();
                        try {
                            o.odblokujRekordy();
                        } catch (const BladWykonania&) {
                        }
                    }
                }
            });
        }
        ::close(rura[1]);
        char b = 0;
        ASSERT_EQ(::read(rura[0], &b, 1), 1);
        ::close(rura[0]);
        if (uciety) {
            fs::resize_file(plikDziennika(p), 0);
        } else {
            std::ofstream(plikDziennika(p), std::ios::binary | std::ios::app) << std::string(64 * 1024, '\0');
        }
        const std::string czytelnik = wDzieckuOpis([&] {
            int mieszane = 0, wierszy = 0;
            const auto koniec = std::chrono::steady_clock::now() + std::chrono::duration<double>(sekundy);
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            while (std::chrono::steady_clock::now() < koniec) {
                for (o.naPoczatek(); !o.eof(); o.pomin(), ++wierszy) {
                    long wersja = 0;
                    mieszane += !caly(o, wersja);
                }
                for (std::uint32_t n = 1; n <= kWierszy; ++n, ++wierszy) {
                    o.idzDo(n);
                    long wersja = 0;
                    mieszane += !caly(o, wersja);
                }
            }
            return "mieszanych " + std::to_string(mieszane) + (wierszy > 0 ? "" : " (nic nie przeczytano)");
        });
        ::kill(pisarz, SIGKILL);
        ::waitpid(pisarz, nullptr, 0);
        EXPECT_EQ(czytelnik, "mieszanych 0");
        EXPECT_EQ(odlozoneDzienniki(k.korzen), 0) << "the journal in use was set aside";
    }
}

// An entry settled while the journal is in use (a killed writer's pending write that never
// reached the file, seen by a reader and written in place by the next writer of the record)
// never replays from a copy of the journal taken before: the user commits record 7 as a mix of
// that write's two versions, the copy is put in the journal's place while the table is still
// open, and the next program to open the table keeps the commit.
TEST(DziennikRekordow, EntrySettledInUseNeverReplaysFromACopyPutBack)
{
    constexpr std::uint32_t kNumer = 7;
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = tabelaWersji(k, 20);
    TabelaDbf::zamknijNieuzywane();
    auto otwarta = TabelaDbf::otworz(p, TrybOtwarcia::Wspolny); // the journal in use all along
    zabijPisarza(p, kNumer, true);
    const std::string kopia = testy::czytajPlik(plikDziennika(p));
    // A reader meets the entry: the killed writer's pending write, laid over the record.
    {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        o.idzDo(kNumer);
        long wersja = 0;
        EXPECT_TRUE(caly(o, wersja) && wersja == 1);
        PULAZBIOROW().zamknijWszystkie();
    }
    zapiszMieszany(p, kNumer);
    ASSERT_TRUE(fs::exists(plikDziennika(p)));
    const fs::path obok = plikDziennika(p).string() + ".kopia";
    testy::zapiszPlik(obok, kopia);
    fs::permissions(obok, fs::status(p).permissions());
    fs::rename(obok, plikDziennika(p));
    // Another program (a fresh one: a forked child would share this process's open table).
    int rura[2];
    ASSERT_EQ(::pipe(rura), 0);
    const pid_t dziecko = ::fork();
    ASSERT_GE(dziecko, 0);
    if (dziecko == 0) {
        ::close(rura[0]);
        ::dup2(rura[1], 1);
        ::setenv("JX_DZIENNIK_CZYTAJ", p.c_str(), 1);
        ::setenv("JX_DZIENNIK_REKORD", std::to_string(kNumer).c_str(), 1);
        ::execl("/proc/self/exe", "czytelnik", "--gtest_filter=PisarzDziennika.CzytaWersje",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(rura[1]);
    std::string wyjscie;
    char b[512];
    for (ssize_t n; (n = ::read(rura[0], b, sizeof b)) > 0;)
        wyjscie.append(b, static_cast<std::size_t>(n));
    ::close(rura[0]);
    ::waitpid(dziecko, nullptr, 0);
    EXPECT_NE(wyjscie.find("WERSJE: NR 1 TEKST 0 TEKST2 1 KONTROLA 1\n"), std::string::npos)
        << "the settled entry replayed over the commit: " << wyjscie;
    otwarta.reset();
}

// A journal in use that is no longer the table's (another copy of the table, on which the user
// committed records 7 and 8 as mixes of the killed writes' two versions, copied over it in
// place) holding the entries of two killed writers: the next program to open the table drops
// the first entry without binding the journal to the table, so the second never replays either.
TEST(DziennikRekordow, ForeignJournalInUseReplaysNoneOfItsEntries)
{
    constexpr std::size_t kDlugoscRekordu = 1 + 10 + 2 * kDlugoscTekstu + 12;
    constexpr std::size_t kDlugoscWpisu = 64 + 2 * ((kDlugoscRekordu + 63) / 64 * 64);
    constexpr std::size_t kWpisy = 4096 + DziennikRekordow::kLicznikow * 4;
    const std::string mieszany = "NR 1 TEKST 0 TEKST2 1 KONTROLA 1";
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = tabelaWersji(k, 20);
    const fs::path kopia = k.korzen / "kopia" / "WERSJE.DBF";
    const fs::path pierwszy = k.korzen / "pierwszy.bin";
    TabelaDbf::zamknijNieuzywane();
    // The files are read and written by forked children: a descriptor of them this process
    // closed would drop its locks, and the journal would no longer be in use.
    const auto wDzieckuCzekaj = [](const std::function<void()>& f) {
        int stan = 0;
        const pid_t pid = testy::wDziecku(f);
        return pid > 0 && ::waitpid(pid, &stan, 0) == pid && WIFEXITED(stan) && WEXITSTATUS(stan) == 0;
    };
    const auto wymagaj = [](bool b, const char* co) {
        if (!b) {
            std::fprintf(stderr, "%s\n", co);
            throw std::runtime_error(co);
        }
    };
    auto otwarta = TabelaDbf::otworz(p, TrybOtwarcia::Wspolny); // the journal in use all along
    // The killed writer of record 7 leaves its entry; the next one's open settles it, so it is
    // put back into a free entry beside that of the killed writer of record 8.
    zabijPisarza(p, 7);
    ASSERT_TRUE(wDzieckuCzekaj([&] { testy::zapiszPlik(pierwszy, testy::czytajPlik(plikDziennika(p))); }));
    zabijPisarza(p, 8);
    ASSERT_TRUE(wDzieckuCzekaj([&] {
        const std::string j1 = testy::czytajPlik(pierwszy);
        const std::size_t od7 = wpisDziennika(j1, kDlugoscRekordu, 7);
        wymagaj(od7 != 0, "no entry of record 7");
        const std::size_t i7 = (od7 - kWpisy) / kDlugoscWpisu;
        std::string d = testy::czytajPlik(plikDziennika(p));
        wymagaj(wpisDziennika(d, kDlugoscRekordu, 8) != 0, "no entry of record 8");
        std::size_t j = 0;
        std::uint64_t s = 1;
        for (; j < DziennikRekordow::kWpisow; ++j) {
            std::memcpy(&s, d.data() + 64 + 8 * j, 8);
            if (s == 0) break;
        }
        wymagaj(s == 0, "no free entry");
        std::memcpy(d.data() + kWpisy + j * kDlugoscWpisu, j1.data() + od7, kDlugoscWpisu);
        std::memcpy(d.data() + 64 + 8 * j, j1.data() + 64 + 8 * i7, 8);
        std::uint64_t zajete = 0;
        std::memcpy(&zajete, d.data() + 32, 8);
        zajete |= std::uint64_t{1} << j;
        std::memcpy(d.data() + 32, &zajete, 8);
        std::ofstream(plikDziennika(p), std::ios::binary | std::ios::in | std::ios::out) << d;
        // The other copy: both records as the kills left them, committed as mixes where it lies.
        fs::create_directories(kopia.parent_path());
        testy::zapiszPlik(kopia, testy::czytajPlik(p));
        zapiszMieszany(kopia, 7);
        zapiszMieszany(kopia, 8);
        wymagaj(wersjePol(kopia, 7) == mieszany && wersjePol(kopia, 8) == mieszany, "the copy holds no mixes");
        std::ofstream(p, std::ios::binary | std::ios::in | std::ios::out) << testy::czytajPlik(kopia);
    }));
    // Another program (a fresh one: a forked child would share this process's open table).
    int rura[2];
    ASSERT_EQ(::pipe(rura), 0);
    const pid_t dziecko = ::fork();
    ASSERT_GE(dziecko, 0);
    if (dziecko == 0) {
        ::close(rura[0]);
        ::dup2(rura[1], 2);
        ::setenv("JX_DZIENNIK_CZYTAJ", p.c_str(), 1);
        ::setenv("JX_DZIENNIK_REKORD", "7", 1);
        ::execl("/proc/self/exe", "czytelnik", "--gtest_filter=PisarzDziennika.CzytaWersje",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(rura[1]);
    std::string wyjscie;
    char b[512];
    for (ssize_t n; (n = ::read(rura[0], b, sizeof b)) > 0;)
        wyjscie.append(b, static_cast<std::size_t>(n));
    ::close(rura[0]);
    ::waitpid(dziecko, nullptr, 0);
    EXPECT_EQ(wyjscie.find("nie należał"), std::string::npos) << "the journal in use was set aside: " << wyjscie;
    otwarta.reset();
    TabelaDbf::zamknijNieuzywane();
    EXPECT_EQ(wersjePol(p, 7), mieszany) << "an entry of the journal replayed over the commit";
    EXPECT_EQ(wersjePol(p, 8), mieszany) << "an entry of the journal replayed over the commit";
    for (std::uint32_t n : {1u, 6u, 9u, 20u})
        EXPECT_EQ(wersjePol(p, n), "NR 0 TEKST 0 TEKST2 0 KONTROLA 0") << n;
}

// A journal of this layout that is not the table's and that no program uses: with no entry
// it holds nothing to keep and goes (no file piles up beside a table opened again and again);
// one with an entry is kept aside.
TEST(DziennikRekordow, ForeignJournalWithoutEntriesGoesAndOneWithAnEntryIsKeptAside)
{
    struct Przypadek {
        const char* nazwa;
        bool zWpisem;
    };
    for (const Przypadek& c : {Przypadek{"no entry", false}, Przypadek{"a killed writer's entry", true}}) {
        SCOPED_TRACE(c.nazwa);
        TymczasowyKorzen k;
        Zamykanie z;
        // The other table's journal, taken while it was in use (copied by a child, so that no
        // descriptor of it this process closes drops its locks).
        const fs::path inna = tabelaWersji(k, 10);
        const fs::path kopiaDziennika = k.korzen / "dziennik.bin";
        TabelaDbf::zamknijNieuzywane();
        {
            auto otwarta = TabelaDbf::otworz(inna, TrybOtwarcia::Wspolny);
            if (c.zWpisem) {
                zabijPisarza(inna, 3);
            } else {
                ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(inna));
                nastepnaWersja(o, 3);
                utrwalZapisaneTabele(); // the write ended: its entry given back
            }
            int stan = 0;
            const pid_t pid =
                testy::wDziecku([&] { testy::zapiszPlik(kopiaDziennika, testy::czytajPlik(plikDziennika(inna))); });
            ASSERT_EQ(::waitpid(pid, &stan, 0), pid);
            ASSERT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
            PULAZBIOROW().zamknijWszystkie();
        }
        TabelaDbf::zamknijNieuzywane();
        // A table of the same structure, never written (no lineage), in a folder of its own.
        const fs::path folder = k.korzen / "druga";
        fs::create_directories(folder);
        const fs::path p = folder / "WERSJE.DBF";
        TabelaDbf::utworz(p, {{"NR", 'N', 10, 0},
                              {"TEKST", 'C', kDlugoscTekstu, 0},
                              {"TEKST2", 'C', kDlugoscTekstu, 0},
                              {"KONTROLA", 'N', 12, 0}});
        const std::string tabelaPrzed = testy::czytajPlik(p);
        for (int raz = 0; raz < 3; ++raz) {
            testy::zapiszPlik(plikDziennika(p), testy::czytajPlik(kopiaDziennika));
            fs::permissions(plikDziennika(p), fs::status(p).permissions());
            EXPECT_EQ(TabelaDbf::otworz(p, TrybOtwarcia::Wspolny)->liczbaRekordow(), 0u);
            TabelaDbf::zamknijNieuzywane();
        }
        EXPECT_EQ(odlozoneDzienniki(folder), c.zWpisem ? 3 : 0);
        // (One set aside leaves the table a new lineage for the next journal.)
        if (c.zWpisem) {
            EXPECT_TRUE(bezRodowodu(testy::czytajPlik(p)) == bezRodowodu(tabelaPrzed)) << "the open changed the table";
        } else {
            EXPECT_TRUE(testy::czytajPlik(p) == tabelaPrzed) << "a table only read keeps every byte";
        }
        EXPECT_FALSE(fs::exists(plikDziennika(p)));
    }
}

// A journal made anew (the one before removed) is bound to a lineage of its own: a copy of the
// removed journal, holding a killed writer's entry for record 7, put in its place after a
// program committed record 7 as a mix of that write's two versions and was killed, never
// replays over the commit.
TEST(DziennikRekordow, CopyOfARemovedJournalNeverReplaysOverTheNextJournalsWrites)
{
    constexpr std::uint32_t kNumer = 7;
    const std::string mieszany = "NR 1 TEKST 0 TEKST2 1 KONTROLA 1";
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = tabelaWersji(k, 20);
    TabelaDbf::zamknijNieuzywane();
    zabijPisarza(p, kNumer);
    const std::string kopia = testy::czytajPlik(plikDziennika(p));
    ASSERT_TRUE(fs::remove(plikDziennika(p)));
    // Another program makes a new journal, commits the mix and is killed (ends without a close).
    int stan = 0;
    const pid_t pid = testy::wDziecku([&] {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        o.idzDo(kNumer);
        o.wymusBlokadeRekordu();
        o.ustawPole("NR", Wartosc(1));
        o.ustawPole("TEKST", Wartosc(wzor(0, 'a')));
        o.ustawPole("TEKST2", Wartosc(wzor(1, 'b')));
        o.ustawPole("KONTROLA", Wartosc(kontrolaWersji(1)));
        o.odblokujRekordy();
        utrwalZapisaneTabele(); // committed: the action's end
    });
    ASSERT_EQ(::waitpid(pid, &stan, 0), pid);
    ASSERT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
    ASSERT_TRUE(fs::exists(plikDziennika(p))) << "the killed program's journal stays";
    testy::zapiszPlik(plikDziennika(p), kopia);
    EXPECT_EQ(wersjePol(p, kNumer), mieszany) << "the removed journal's entry replayed over the commit";
    EXPECT_EQ(wersjePol(p, kNumer), mieszany);
}

// A journal left by a writer killed inside record 7, no program using it, whose owner or mode
// is not what a journal of the table has: it is read, not set aside unread. Where only those who
// may write the table could have written it, its entry mends the record; where someone else
// could have, nothing is replayed and the user is told which record the kill tore and where the
// journal was kept; one that cannot be read whole is kept and named with the record its entry
// names. A user who may only read is told of the torn record and changes nothing. Either way the
// table is written through a journal of its own afterwards.
TEST(DziennikRekordow, JournalOfAnotherOwnerOrModeIsReadNotSetAsideUnread)
{
    constexpr std::uint32_t kNumer = 7;
    const std::string calaWersja = "NR 1 TEKST 1 TEKST2 1 KONTROLA 1";
    const std::string rozdartaWersja = "NR 1 TEKST ? TEKST2 0 KONTROLA 0";
    struct Przypadek {
        const char* nazwa;
        uid_t wlasciciel; // the journal's; 0: the table's owner
        unsigned trybDziennika, trybTabeli;
        bool uciety;    // cut short after its entries' words
        bool czytelnik; // opened by a user who may only read
        bool caly;      // record 7 whole after the open
        std::vector<std::string> komunikaty;
        int odlozonych = 1; // journals kept aside after
    };
    const std::string rozdarty = "Rekord 7 tabeli \"WERSJE.DBF\" został rozdarty przerwanym zapisem innego programu";
    const std::vector<std::string> nieUzyty = {
        rozdarty, "mógł go zmienić użytkownik, który nie może zapisywać tej tabeli", ".odlozony-"};
    const std::vector<std::string> dokonczony = {
        "Rekord 7 tabeli \"WERSJE.DBF\", przerwany w zapisie przez inny program, został dokończony"};
    const std::vector<std::string> nieczytelny = {"Dziennika zapisów tabeli \"WERSJE.DBF\" nie można odczytać",
                                                  ".odlozony-", "Zapisywano w nim rekord 7: sprawdź go."};
    const std::vector<std::string> tylkoCzytany = {rozdarty + " i jest pokazany tak, jak jest w pliku"};
    const Przypadek przypadki[] = {
        {"another owner, mode 666, the table 644", 4321, 0666, 0644, false, false, false, nieUzyty},
        {"the table's owner, mode 644, the table 600", 0, 0644, 0600, false, false, true, dokonczony},
        // (Whoever may write the table may write this one: it is used as the table's journal.)
        {"another owner, mode 644, a table all may write", 4321, 0644, 0666, false, false, true, {}, 0},
        {"another owner, mode 666, cut short", 4321, 0666, 0644, true, false, false, nieczytelny},
        {"another owner, mode 666, read by a user who may only read", 4321, 0666, 0644, false, true, false,
         tylkoCzytany},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        if ((c.wlasciciel != 0 || c.czytelnik) && ::geteuid() != 0) continue; // only root gives files away
        TymczasowyKorzen k;
        Zamykanie z;
        const fs::path p = tabelaWersji(k, 20);
        TabelaDbf::zamknijNieuzywane();
        zabijPisarza(p, kNumer);
        const fs::path dziennik = plikDziennika(p);
        ASSERT_TRUE(fs::exists(dziennik));
        fs::permissions(k.korzen, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
        ASSERT_EQ(::chmod(p.c_str(), c.trybTabeli), 0);
        if (c.wlasciciel != 0) {
            ASSERT_EQ(::chown(dziennik.c_str(), c.wlasciciel, c.wlasciciel), 0);
        }
        ASSERT_EQ(::chmod(dziennik.c_str(), c.trybDziennika), 0);
        // (Its entries' words kept, those of the pending part of a killed writer's write too.)
        if (c.uciety)
            fs::resize_file(dziennik,
                            poczatekWpisowOczekujacych(testy::czytajPlik(dziennik), 1 + 10 + 2 * kDlugoscTekstu + 12));
        const std::string tabelaPrzed = testy::czytajPlik(p), dziennikPrzed = testy::czytajPlik(dziennik);
        const std::string opis = otwarcieWDziecku(p, kNumer, c.czytelnik, [&](ObszarRoboczy& o) {
            if (!c.czytelnik) nastepnaWersja(o, 3);
            return std::string();
        });
        for (const std::string& t : c.komunikaty)
            EXPECT_NE(opis.find(t), std::string::npos) << t << "\n" << opis;
        EXPECT_EQ(opis.find("błąd:"), std::string::npos) << opis;
        EXPECT_TRUE(opis.starts_with(c.caly ? "cały 1\n" : "rozdarty\n")) << opis;
        if (c.czytelnik) {
            EXPECT_TRUE(testy::czytajPlik(p) == tabelaPrzed) << "the reader changed the table";
            EXPECT_TRUE(testy::czytajPlik(dziennik) == dziennikPrzed) << "the reader changed the journal";
            continue;
        }
        EXPECT_EQ(wersjePol(p, kNumer), c.caly ? calaWersja : rozdartaWersja);
        EXPECT_EQ(odlozoneDzienniki(k.korzen), c.odlozonych) << "kept aside, not deleted";
        EXPECT_EQ(wersjePol(p, 3), "NR 1 TEKST 1 TEKST2 1 KONTROLA 1") << "written through a journal of its own";
        EXPECT_FALSE(fs::exists(dziennik));
        if (c.caly) {
            EXPECT_EQ(przejdzWersje(p).first, 0);
        }
    }
}

// A writer killed before each write of the making of a journal (the half-made file under its
// own name, its owner, mode, size and header, then put in place): the next open leaves no
// half-made journal beside the table, the table keeps every byte, and its writes go on.
TEST(DziennikRekordow, JournalHalfMadeByAKilledProgramIsRemovedByTheNextOpen)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = tabelaWersji(k, 20);
    TabelaDbf::zamknijNieuzywane();
    const auto otwarcie = [&] {
        testy::oznaczZapisy(testy::kPoczatekZapisow);
        auto t = TabelaDbf::otworz(p, TrybOtwarcia::Wspolny);
        testy::oznaczZapisy(testy::kKoniecZapisow);
        ::_exit(0); // the journal stays, as a program that has the table open leaves it
    };
    const testy::PrzebiegZapisow calosc = testy::zabijPrzedZapisem(otwarcie, 0);
    if (!calosc.sledzony) GTEST_SKIP() << "the system does not let a test trace its child";
    ASSERT_GE(calosc.zapisow, 4) << "the file made, its size and header written, put in place";
    fs::remove(plikDziennika(p));
    const std::string przed = testy::czytajPlik(p);
    const auto polowiczne = [&] {
        std::string w;
        for (const auto& e : fs::directory_iterator(k.korzen))
            if (e.path().filename().string().find(".nowy-") != std::string::npos)
                w += e.path().filename().string() + " ";
        return w;
    };
    for (int zabij = 1; zabij <= calosc.zapisow; ++zabij) {
        SCOPED_TRACE("killed before write " + std::to_string(zabij) + " of " + std::to_string(calosc.zapisow));
        const testy::PrzebiegZapisow w = testy::zabijPrzedZapisem(otwarcie, zabij);
        if (!w.zabity) {
            EXPECT_EQ(w.kod, 0);
        }
        {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            EXPECT_EQ(polowiczne(), "") << "a half-made journal stays";
            long wersja = 0;
            o.idzDo(5);
            EXPECT_TRUE(caly(o, wersja) && wersja == 0);
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
        }
        EXPECT_TRUE(bezRodowodu(testy::czytajPlik(p)) == bezRodowodu(przed)) << "the open changed the table";
        EXPECT_FALSE(fs::exists(plikDziennika(p)));
    }
    // A half-made journal of a program still making it is never taken away.
    testy::InnyProces wToku([&] {
        const fs::path nowy = k.korzen / ("WERSJE.nowy-" + std::to_string(::getpid()) + "-1-0.JXR");
        const int fd = ::open(nowy.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_len = 1;
        return fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0;
    });
    ASSERT_TRUE(wToku.zajal());
    {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        nastepnaWersja(o, 5);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    }
    EXPECT_NE(polowiczne(), "") << "the live program's half-made journal was removed";
    wToku.zakoncz();
    EXPECT_EQ(wersjePol(p, 5), "NR 1 TEKST 1 TEKST2 1 KONTROLA 1");
}

namespace {

// The kinds of damage a journal left by a killed writer meets before the next open: each
// changes the file at the journal's path (j) or the table (p); czytelnik: the next open is by
// a user who may only read.
struct UszkodzenieDziennika {
    const char* nazwa;
    std::function<void(const fs::path& p, const fs::path& j)> uszkodz;
    bool czytelnik = false;
};

std::vector<UszkodzenieDziennika> uszkodzeniaDziennika()
{
    const auto wpisy = [](const fs::path& j) { return poczatekWpisowOczekujacych(testy::czytajPlik(j), kRekord); };
    const auto wyzeruj = [](const fs::path& j, std::size_t od, std::size_t ile) {
        std::string d = testy::czytajPlik(j);
        ASSERT_LE(od, d.size());
        std::fill_n(d.begin() + static_cast<long>(od), std::min(ile, d.size() - od), '\0');
        testy::zapiszPlik(j, d);
    };
    const auto zastap = [](const fs::path& j, const std::function<void()>& f) {
        fs::rename(j, j.parent_path() / "gdzie-indziej.bin");
        f();
    };
    const auto wlasciciel = [](const fs::path& j, uid_t kto, unsigned tryb) {
        if (kto != 0) {
            ASSERT_EQ(::chown(j.c_str(), kto, kto), 0);
        }
        ASSERT_EQ(::chmod(j.c_str(), tryb), 0);
    };
    return {
        {"left as it was", [](const fs::path&, const fs::path&) {}},
        {"cut to its first part", [=](const fs::path&, const fs::path& j) { fs::resize_file(j, kCzesc); }},
        {"cut after its pending entries' words",
         [=](const fs::path&, const fs::path& j) { fs::resize_file(j, wpisy(j)); }},
        {"cut inside its pending entries",
         [=](const fs::path&, const fs::path& j) { fs::resize_file(j, wpisy(j) + 100); }},
        {"its pending part zeroed", [=](const fs::path&, const fs::path& j) { wyzeruj(j, kCzesc, SIZE_MAX); }},
        {"its pending entries zeroed", [=](const fs::path&, const fs::path& j) { wyzeruj(j, wpisy(j), SIZE_MAX); }},
        {"a byte of its first pending entry changed",
         [=](const fs::path&, const fs::path& j) {
             std::string d = testy::czytajPlik(j);
             d[wpisy(j) + 64 + 5] ^= 0x55;
             testy::zapiszPlik(j, d);
         }},
        {"its header zeroed", [=](const fs::path&, const fs::path& j) { wyzeruj(j, 0, 64); }},
        {"zeroed whole", [=](const fs::path&, const fs::path& j) { wyzeruj(j, 0, SIZE_MAX); }},
        {"cut to nothing", [](const fs::path&, const fs::path& j) { fs::resize_file(j, 0); }},
        {"a symbolic link to it",
         [=](const fs::path&, const fs::path& j) {
             zastap(j, [&] { fs::create_symlink(j.parent_path() / "gdzie-indziej.bin", j); });
         }},
        {"a FIFO",
         [=](const fs::path&, const fs::path& j) { zastap(j, [&] { ASSERT_EQ(::mkfifo(j.c_str(), 0644), 0); }); }},
        {"a folder", [=](const fs::path&, const fs::path& j) { zastap(j, [&] { fs::create_directory(j); }); }},
        {"another owner's, mode 644", [=](const fs::path&, const fs::path& j) { wlasciciel(j, 4321, 0644); }},
        {"the table's owner's, mode 666", [=](const fs::path&, const fs::path& j) { wlasciciel(j, 0, 0666); }},
        {"another owner's, mode 666", [=](const fs::path&, const fs::path& j) { wlasciciel(j, 4321, 0666); }},
        {"the table 0444, read by another user",
         [](const fs::path& p, const fs::path&) { ASSERT_EQ(::chmod(p.c_str(), 0444), 0); }, true},
    };
}

// Rows found walking each tag of the area in order ("TEKST2 20 NR 20"), "poza kolejnością" when a
// key comes before the one of the row before it.
std::string przejdzTagi(ObszarRoboczy& o)
{
    std::string w;
    for (int tag = 1; tag <= 2; ++tag) {
        ustawPorzadekObszaru(o, tag);
        int wierszy = 0;
        std::string poprzedni;
        for (o.naPoczatek(); !o.eof(); o.pomin()) {
            ++wierszy;
            const std::string klucz = tag == 1 ? RTRIM(o.pole("TEKST2").tekst()) : STR(o.pole("NR").liczba(), 10);
            if (klucz < poprzedni) w += "poza kolejnością ";
            poprzedni = klucz;
        }
        w += tagiWersji()[static_cast<std::size_t>(tag - 1)].tag + " " + std::to_string(wierszy) + " ";
    }
    ustawPorzadekObszaru(o, 0);
    return w + "\n";
}

} // namespace

// A writer killed with record 12 written (a third of it in place after its journal entry was
// synced, none of it in place after that sync, or still pending before any sync) and the journal
// then damaged in each of the ways a file at its path may be: the next open shows record 12 whole
// (version 1, made good from the journal; or, for a write never synced, version 0 as it was), or
// names the table and where the journal was kept; the journal is never removed;
// the table's index files never keep keys its records do not hold (a walk along each tag finds
// every row, in order).
TEST(DziennikRekordow, DamagedJournalOfAKilledWriterIsKeptAndItsRecordsNamed)
{
    constexpr std::uint32_t kNumer = 12;
    struct Tagi {
        Tagi() { ustawTagiTabeli("WERSJE", tagiWersji()); }
        ~Tagi() { ustawTagiTabeli("WERSJE", {}); }
    } tagi;
    enum class Pisarz { RozdartyWMiejscu, PrzedMiejscem, Oczekujacy };
    for (const Pisarz pisarz : {Pisarz::RozdartyWMiejscu, Pisarz::PrzedMiejscem, Pisarz::Oczekujacy}) {
        const bool oczekujacy = pisarz == Pisarz::Oczekujacy;
        for (const UszkodzenieDziennika& u : uszkodzeniaDziennika()) {
            SCOPED_TRACE(std::string(oczekujacy                       ? "a pending write, "
                                     : pisarz == Pisarz::PrzedMiejscem ? "a write synced, nothing in place, "
                                                                       : "a write torn in place, ") +
                         u.nazwa);
            if (::geteuid() != 0 && (u.czytelnik || std::string(u.nazwa).find("another owner") != std::string::npos))
                continue; // only root gives files away
            TymczasowyKorzen k;
            Zamykanie z;
            const fs::path p = tabelaWersji(k, 20);
            TabelaDbf::zamknijNieuzywane();
            fs::permissions(k.korzen, fs::perms::all);
            zabijPisarza(p, kNumer, pisarz == Pisarz::PrzedMiejscem, oczekujacy, true);
            const fs::path j = plikDziennika(p);
            ASSERT_TRUE(fs::exists(j));
            u.uszkodz(p, j);
            // (A user who may only read cannot build the index files again: it is not walked.)
            const std::string opis = otwarcieWDziecku(
                p, kNumer, u.czytelnik, [&](ObszarRoboczy& o) { return u.czytelnik ? std::string() : przejdzTagi(o); });
            SCOPED_TRACE(opis);
            EXPECT_EQ(opis.find("błąd:"), std::string::npos);
            EXPECT_EQ(opis.find("nie zgadza się"), std::string::npos) << "the index files kept keys of a lost write";
            if (!u.czytelnik) {
                EXPECT_NE(opis.find("TEKST2 20 NR 20 \n"), std::string::npos) << "a walk along a tag missed a row";
            }
            EXPECT_EQ(opis.find("poza kolejnością"), std::string::npos);
            if (opis.starts_with("cały 1\n")) continue;
            // A write never synced was never committed: the record as it was is whole and right.
            if (oczekujacy && opis.starts_with("cały 0\n")) continue;
            // Not made good: named, with the table and the journal kept.
            EXPECT_NE(opis.find("komunikat: "), std::string::npos) << "record 12 not whole and nothing said";
            EXPECT_NE(opis.find("\"WERSJE.DBF\""), std::string::npos);
            if (u.czytelnik) {
                EXPECT_TRUE(fs::exists(j)) << "a reader changed the journal";
            } else {
                // Its index keys, of version 1, disagree with what the record holds.
                EXPECT_NE(opis.find("nie zgadzały się z rekordem 12 "), std::string::npos)
                    << "the record whose index keys disagree is not named";
                EXPECT_NE(opis.find(".odlozony-"), std::string::npos) << "where the journal was kept is not told";
                EXPECT_GE(odlozoneDzienniki(k.korzen), 1) << "the journal was removed, not kept";
            }
        }
    }
}

// Run as another program by EntrySettledInUseNeverReplaysFromACopyPutBack: prints the versions
// of the fields of record JX_DZIENNIK_REKORD of JX_DZIENNIK_CZYTAJ as a fresh open shows them.
TEST(PisarzDziennika, CzytaWersje)
{
    const char* plik = std::getenv("JX_DZIENNIK_CZYTAJ");
    if (!plik) GTEST_SKIP() << "only run as another program by EntrySettledInUseNeverReplaysFromACopyPutBack";
    const std::string w = wersjePol(plik, static_cast<std::uint32_t>(std::atol(std::getenv("JX_DZIENNIK_REKORD"))));
    std::printf("WERSJE: %s\n", w.c_str());
    std::fflush(stdout);
}

// Run as another program by the tests below: appends JX_DOPISZ_WIERSZY rows of version 1 to
// JX_DZIENNIK_PLIK, each with its fields in the append (no write through the journal) or, with
// JX_DOPISZ_POLA, written after it through the journal, and is killed before any sync.
TEST(PisarzDziennika, DopisujeIGinie)
{
    const char* plik = std::getenv("JX_DZIENNIK_PLIK");
    const char* wierszy = std::getenv("JX_DOPISZ_WIERSZY");
    if (!plik || !wierszy) GTEST_SKIP() << "only run as another program by the appending writer's test";
    if (std::getenv("JX_SUMY_BEZ_KLUCZA")) DziennikRekordow::ustawSumyBezKlucza(true);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(plik));
    for (int i = std::atoi(wierszy); i > 0; --i) {
        if (std::getenv("JX_DOPISZ_POLA")) {
            o.dopisz();
            o.ustawPole("NR", Wartosc(1));
            o.ustawPole("TEKST", Wartosc(wzor(1, 'a')));
            o.ustawPole("TEKST2", Wartosc(wzor(1, 'b')));
            o.ustawPole("KONTROLA", Wartosc(kontrolaWersji(1)));
        } else {
            o.dopiszZWartosciami({{"NR", Wartosc(1)},
                                  {"TEKST", Wartosc(wzor(1, 'a'))},
                                  {"TEKST2", Wartosc(wzor(1, 'b'))},
                                  {"KONTROLA", Wartosc(kontrolaWersji(1))}});
        }
        o.odblokujRekordy();
    }
    ::raise(SIGKILL);
}

namespace {

// Another program appends `wierszy` rows to p (their fields through the journal with pola) and
// is killed before any sync.
void zabijDopisujacego(const fs::path& p, int wierszy, bool pola, bool bezKlucza = false)
{
    const pid_t dziecko = ::fork();
    ASSERT_NE(dziecko, -1);
    if (dziecko == 0) {
        if (bezKlucza) ::setenv("JX_SUMY_BEZ_KLUCZA", "1", 1);
        ::setenv("JX_DZIENNIK_PLIK", p.c_str(), 1);
        ::setenv("JX_DOPISZ_WIERSZY", std::to_string(wierszy).c_str(), 1);
        if (pola) ::setenv("JX_DOPISZ_POLA", "1", 1);
        ::execl("/proc/self/exe", "pisarz", "--gtest_filter=PisarzDziennika.DopisujeIGinie",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int stan = 0;
    ASSERT_EQ(::waitpid(dziecko, &stan, 0), dziecko);
    ASSERT_TRUE(WIFSIGNALED(stan) && WTERMSIG(stan) == SIGKILL);
}

// The journal as the previous version made it: no check words of rows (its header's word at 60
// is 0 there, and so are the words' slots).
void bezSumWierszy(const fs::path& j)
{
    std::string d = testy::czytajPlik(j);
    ASSERT_GE(d.size(), 64u);
    ASSERT_NE(d.substr(60, 4), std::string(4, '\0')) << "this version's journal keeps the rows' check words";
    std::fill_n(d.begin() + 60, 4, '\0');
    testy::zapiszPlik(j, d);
}

std::uint32_t liczbaWNaglowku(const fs::path& p)
{
    const std::string b = testy::czytajPlik(p);
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[4]) | static_cast<unsigned char>(b[5]) << 8 |
                                      static_cast<unsigned char>(b[6]) << 16 | static_cast<unsigned char>(b[7]) << 24);
}

} // namespace

// A writer killed after appending three rows, before the sync that writes their count into the
// header: the header's count in the file is still the old one (another xBase program reads what
// is on the disk), the count waiting in the journal. The next open takes in the rows written
// whole; from the first one whose page never reached the disk (a power cut: its end-of-file byte
// and zeros, or zeros), the rows are taken out of the file, quietly (the journal's words prove
// them never committed). A journal of the earlier build keeps no words, so it proves none of the
// rows past the header's count either way: none is counted, and their bytes are kept beside the
// table and told, never cut. The header's count then gives the rows the program shows, and
// another xBase program reads every one.
TEST(DziennikRekordow, RowsAppendedByAKilledWriterAreTakenInWholeOrOutFromTheFirstNeverWritten)
{
    constexpr std::uint32_t kWierszy = 20;
    struct Przypadek {
        const char* opis;
        std::uint32_t utracony; // the first appended row lost with its page (0: none)
        bool koniecPliku;       // its first byte the end-of-file byte that lay there
        std::uint32_t zostaje;  // the rows after the open
        bool sektor = false;    // only the row's part in one 512-byte sector lost (torn sectors)
    };
    const Przypadek przypadki[] = {
        {"every row written", 0, false, 23},
        {"the first row's page lost", 21, true, 20},
        {"the second row's page lost", 22, false, 21},
        {"the last row's page lost", 23, false, 22},
        {"a sector of the last row lost", 23, false, 22, true},
        {"a sector of the second row lost", 22, false, 21, true},
    };
    // (Also with the journal as the previous version left it: no check words of rows kept.)
    for (const bool staryUklad : {false, true})
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        SCOPED_TRACE(staryUklad ? "a journal of the previous version" : "this version's journal");
        TymczasowyKorzen k;
        Zamykanie z;
        const fs::path p = tabelaWersji(k, kWierszy);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        zabijDopisujacego(p, 3, false);
        ASSERT_TRUE(fs::exists(plikDziennika(p)));
        if (staryUklad) bezSumWierszy(plikDziennika(p));
        const std::uint32_t zostaje = staryUklad ? kWierszy : c.zostaje;
        EXPECT_EQ(liczbaWNaglowku(p), kWierszy) << "the count went into the header before a sync of the rows";
        std::size_t naglowek = 0, dlugosc = 0;
        {
            const std::string b = testy::czytajPlik(p);
            naglowek = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
            dlugosc = static_cast<unsigned char>(b[10]) | static_cast<unsigned char>(b[11]) << 8;
            ASSERT_EQ(b.size(), naglowek + (kWierszy + 3) * dlugosc + 1);
        }
        if (c.utracony) {
            std::size_t od = naglowek + (c.utracony - 1) * dlugosc, ile = dlugosc;
            // (Torn sectors: the row's bytes from the start of its second sector to the next.)
            if (c.sektor) od = (od / 512 + 1) * 512, ile = std::min<std::size_t>(512, naglowek + c.utracony * dlugosc - od);
            std::string utracony(ile, '\0');
            if (c.koniecPliku) utracony[0] = '\x1a';
            const int fd = ::open(p.c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::pwrite(fd, utracony.data(), ile, static_cast<off_t>(od)), static_cast<ssize_t>(ile));
            ::close(fd);
        }
        const std::string opis = otwarcieWDziecku(p, kWierszy, false, [&](ObszarRoboczy& o) {
            std::string w = "rekordów " + std::to_string(o.liczbaRekordow()) + "\n";
            for (o.naPoczatek(); !o.eof(); o.pomin()) {
                long wersja = 0;
                const bool jest = caly(o, wersja);
                if (!jest || wersja != (o.numerRekordu() <= kWierszy ? 0 : 1))
                    w += "rekord " + std::to_string(o.numerRekordu()) + " nie jest cały\n";
            }
            return w;
        });
        SCOPED_TRACE(opis);
        EXPECT_NE(opis.find("rekordów " + std::to_string(zostaje) + "\n"), std::string::npos);
        EXPECT_EQ(opis.find("nie jest cały"), std::string::npos);
        // The header's count and the file as another xBase program reads them.
        EXPECT_EQ(liczbaWNaglowku(p), zostaje);
        if (staryUklad) {
            EXPECT_NE(opis.find("jest dłuższy, niż podaje jego nagłówek"), std::string::npos);
            EXPECT_TRUE(fs::exists(p.string() + ".reszta-" + std::to_string(kWierszy + 1)));
            EXPECT_EQ(testy::czytajPlik(p).size(), naglowek + (kWierszy + 3) * dlugosc + 1) << "rows cut with no copy";
            continue;
        }
        // (Rows never committed go quietly: the user was never told they were saved.)
        EXPECT_EQ(opis.find("komunikat: "), std::string::npos);
        const std::string b = testy::czytajPlik(p);
        EXPECT_EQ(b.size(), naglowek + zostaje * dlugosc + 1);
        EXPECT_EQ(b.back(), '\x1a');
        for (std::uint32_t n = 1; n <= zostaje; ++n)
            EXPECT_EQ(b[naglowek + (n - 1) * dlugosc], ' ') << "row " << n;
        EXPECT_FALSE(fs::exists(plikDziennika(p))) << "the last user took the journal away";
    }
}

// A killed writer's appended rows as a power cut may tear them: one page of a row holding its
// new fields, another the blank placeholder's bytes (or the placeholder's mark with the fields
// after it), a sector of blanks. A row whose bytes are not those its writer kept the check word
// of is never counted as a live row, nor a later row of that writer; nothing is kept beside the
// table, no repair is advised and nothing is told (nothing committed was lost); so with a journal
// of this build's earlier format (unkeyed words), read by its own rule. A journal of the earlier
// build (no check words), with its count of appended rows or with that count lost, proves no row
// past the header's count either way: none of them is counted, and their bytes are kept beside
// the table and told, never cut.
TEST(DziennikRekordow, ATornAppendIsNeverCountedWhateverItsPagesHold)
{
    constexpr std::uint32_t kWierszy = 20;
    struct Przypadek {
        const char* opis;
        std::uint32_t rozdarty;  // the row torn
        std::size_t od, ile;     // its bytes (from its start) given the placeholder's
        std::uint32_t zostaje;   // rows after the open
    };
    const Przypadek przypadki[] = {
        {"the second row's later half blank", 22, 260, 263, 21},
        {"the second row's mark and first half the placeholder's", 22, 0, 260, 21},
        {"the last row's later half blank", 23, 300, 223, 22},
        {"a row's middle sector blank", 21, 100, 300, 20},
    };
    enum class Dziennik { Ten, TenBezKlucza, Wczesniejszy, WczesniejszyBezLiczby };
    for (const Dziennik dziennik :
         {Dziennik::Ten, Dziennik::TenBezKlucza, Dziennik::Wczesniejszy, Dziennik::WczesniejszyBezLiczby})
        for (const Przypadek& c : przypadki) {
            SCOPED_TRACE(c.opis);
            SCOPED_TRACE(dziennik == Dziennik::Ten            ? "this build's journal"
                         : dziennik == Dziennik::TenBezKlucza ? "this build's journal of unkeyed words"
                         : dziennik == Dziennik::Wczesniejszy ? "a journal of the earlier build"
                                                              : "a journal of the earlier build, its count lost");
            TymczasowyKorzen k;
            Zamykanie z;
            const fs::path p = tabelaWersji(k, kWierszy);
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            zabijDopisujacego(p, 3, false, dziennik == Dziennik::TenBezKlucza);
            if (dziennik == Dziennik::TenBezKlucza) {
                EXPECT_EQ(testy::czytajPlik(plikDziennika(p)).substr(60, 4), "SUMY")
                    << "not a journal of unkeyed words";
            } else if (dziennik != Dziennik::Ten) {
                bezSumWierszy(plikDziennika(p));
            }
            if (dziennik == Dziennik::WczesniejszyBezLiczby) {
                std::string d = testy::czytajPlik(plikDziennika(p));
                std::fill_n(d.begin() + 56, 4, '\0');
                testy::zapiszPlik(plikDziennika(p), d);
            }
            // (No row past the header's count is proven either way by a journal without words.)
            const bool bezSlow = dziennik != Dziennik::Ten && dziennik != Dziennik::TenBezKlucza;
            const std::uint32_t zostaje = bezSlow ? kWierszy : c.zostaje;
            std::string b = testy::czytajPlik(p);
            const std::size_t naglowek = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
            const std::size_t dlugosc = static_cast<unsigned char>(b[10]) | static_cast<unsigned char>(b[11]) << 8;
            ASSERT_EQ(b.size(), naglowek + (kWierszy + 3) * dlugosc + 1);
            const std::size_t wiersz = naglowek + (c.rozdarty - 1) * dlugosc;
            std::string zaslepka = "*" + std::string(dlugosc - 1, ' ');
            b.replace(wiersz + c.od, c.ile, zaslepka.substr(c.od, c.ile));
            testy::zapiszPlik(p, b);
            const std::string opis = otwarcieWDziecku(p, kWierszy, false, [&](ObszarRoboczy& o) {
                std::string w = "rekordów " + std::to_string(o.liczbaRekordow()) + "\n";
                for (o.naPoczatek(); !o.eof(); o.pomin()) {
                    long wersja = 0;
                    if (!caly(o, wersja) || wersja != (o.numerRekordu() <= kWierszy ? 0 : 1))
                        w += "rekord " + std::to_string(o.numerRekordu()) + " nie jest cały\n";
                }
                return w;
            });
            SCOPED_TRACE(opis);
            EXPECT_NE(opis.find("rekordów " + std::to_string(zostaje) + "\n"), std::string::npos);
            EXPECT_EQ(opis.find("nie jest cały"), std::string::npos) << "a torn row is counted";
            EXPECT_EQ(liczbaWNaglowku(p), zostaje);
            if (bezSlow) {
                // Nothing proves the rows either way: kept beside the table and told, never cut.
                EXPECT_NE(opis.find("jest dłuższy, niż podaje jego nagłówek"), std::string::npos);
                EXPECT_TRUE(fs::exists(p.string() + ".reszta-" + std::to_string(kWierszy + 1)));
                EXPECT_EQ(testy::czytajPlik(p).substr(naglowek), b.substr(naglowek)) << "rows cut with no copy";
                continue;
            }
            EXPECT_EQ(opis.find("dłuższy"), std::string::npos);
            EXPECT_EQ(opis.find("Naprawa bazy danych"), std::string::npos);
            EXPECT_EQ(opis.find("komunikat: "), std::string::npos) << "a notice though nothing committed was lost";
            for (const auto& e : fs::directory_iterator(k.korzen))
                EXPECT_EQ(e.path().filename().string().find(".reszta"), std::string::npos) << e.path();
            EXPECT_EQ(testy::czytajPlik(p).size(), naglowek + zostaje * dlugosc + 1)
                << "rows never committed stay in the file";
        }
}

// Run as another program by the test below: appends one row (NR 1, TEKST from JX_DOPISZ_TEKST,
// the other fields blank) to JX_DZIENNIK_PLIK and is killed before any sync.
TEST(PisarzDziennika, DopisujeTekstIGinie)
{
    const char* plik = std::getenv("JX_DZIENNIK_PLIK");
    const char* tekst = std::getenv("JX_DOPISZ_TEKST");
    if (!plik || !tekst) GTEST_SKIP() << "only run as another program by the test of a chosen text";
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(plik));
    o.dopiszZWartosciami({{"NR", Wartosc(1)}, {"TEKST", Wartosc(std::string(tekst))}});
    o.odblokujRekordy();
    ::raise(SIGKILL);
}

// A user types a description whose 16 characters after a sector boundary of its row are chosen
// so that a check word that is a fixed mix of the bytes gives the row torn there (the later
// sectors the blank placeholder's) the word of the row whole. The row's writer is killed before
// any sync and the power cut tears the row just so: the next open never counts it, and tells
// nothing (it was never committed).
TEST(DziennikRekordow, ACheckWordNoTypedTextCanSteer)
{
    constexpr std::uint32_t kWierszy = 22, kNumer = kWierszy + 1;
    constexpr std::size_t kNaglowek = 32 + 32 * 4 + 1;
    const std::size_t wiersz = kNaglowek + (kNumer - 1) * kRekord;
    const std::size_t granica = (wiersz / 512 + 1) * 512 - wiersz; // within the row
    const std::size_t slowo = (granica + 7) / 8 * 8;               // the first word after it
    ASSERT_GT(granica, 11u);
    ASSERT_LT(slowo + 16, 11u + kDlugoscTekstu) << "the chosen characters fall outside TEKST";
    // The row as its writer appends it: mark, NR, TEKST (a description, blanks up to the chosen
    // word, the 16 characters), the rest blank.
    std::string r(kRekord, ' ');
    r.replace(1, 10, "         1");
    const std::string opis = "Faktura za uslugi transportowe, zlecenie nr 7/2024, trasa Poznan - Wroclaw - Opole.";
    r.replace(11, std::min(opis.size(), granica - 11), opis.substr(0, granica - 11));
    // A mix of eight bytes at a step, each step invertible: the state before the chosen words is
    // that of the torn row too, and a first word drawn at random fixes the second.
    const auto krok = [](std::uint64_t h, std::uint64_t x) {
        h = (h ^ x) * 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 31);
    };
    std::uint64_t h = 0xC2B2AE3D27D4EB4Full ^ kNumer ^ (static_cast<std::uint64_t>(kRekord) << 32);
    for (std::size_t i = 0; i < slowo; i += 8) {
        std::uint64_t x;
        std::memcpy(&x, r.data() + i, 8);
        h = krok(h, x);
    }
    std::uint64_t spacje;
    std::memcpy(&spacje, "        ", 8);
    const std::uint64_t rozdarty = krok(h, spacje);
    const auto drukowalne = [](std::uint64_t x) {
        for (int i = 0; i < 8; ++i, x >>= 8)
            if (!std::isalnum(static_cast<unsigned char>(x & 0xFF))) return false;
        return true;
    };
    std::mt19937_64 los(20241217);
    const std::string znaki = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string wybrane;
    for (int proba = 0; proba < 10'000'000 && wybrane.empty(); ++proba) {
        char a[8];
        for (char& c : a)
            c = znaki[los() % znaki.size()];
        std::uint64_t x1;
        std::memcpy(&x1, a, 8);
        const std::uint64_t x2 = krok(h, x1) ^ rozdarty ^ spacje;
        if (!drukowalne(x2)) continue;
        wybrane.assign(a, 8);
        wybrane.append(reinterpret_cast<const char*>(&x2), 8);
    }
    ASSERT_EQ(wybrane.size(), 16u) << "no 16 characters found";
    const std::string tekst = r.substr(11, slowo - 11) + wybrane;

    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = tabelaWersji(k, kWierszy);
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const pid_t dziecko = ::fork();
    ASSERT_NE(dziecko, -1);
    if (dziecko == 0) {
        ::setenv("JX_DZIENNIK_PLIK", p.c_str(), 1);
        ::setenv("JX_DOPISZ_TEKST", tekst.c_str(), 1);
        ::execl("/proc/self/exe", "pisarz", "--gtest_filter=PisarzDziennika.DopisujeTekstIGinie",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int stan = 0;
    ASSERT_EQ(::waitpid(dziecko, &stan, 0), dziecko);
    ASSERT_TRUE(WIFSIGNALED(stan) && WTERMSIG(stan) == SIGKILL);
    std::string b = testy::czytajPlik(p);
    ASSERT_EQ(b.size(), wiersz + kRekord + 1);
    r.replace(slowo, 16, wybrane);
    ASSERT_EQ(b.substr(wiersz, kRekord), r) << "the row is not as its writer was to append it";
    // The power cut: the row's sectors from the boundary on hold the placeholder's blanks.
    std::fill(b.begin() + static_cast<std::ptrdiff_t>(wiersz + granica),
              b.begin() + static_cast<std::ptrdiff_t>(wiersz + kRekord), ' ');
    testy::zapiszPlik(p, b);
    const std::string wynik = otwarcieWDziecku(
        p, kWierszy, false, [](ObszarRoboczy& o) { return "rekordów " + std::to_string(o.liczbaRekordow()) + "\n"; });
    SCOPED_TRACE(wynik);
    EXPECT_NE(wynik.find("rekordów " + std::to_string(kWierszy) + "\n"), std::string::npos)
        << "the torn row is counted";
    EXPECT_EQ(wynik.find("komunikat: "), std::string::npos);
    EXPECT_EQ(liczbaWNaglowku(p), kWierszy);
}

// Run as another program by the test below: opens JX_DZIENNIK_PLIK and starts an append (its
// placeholder, fields not yet written), says so on its output, waits for a byte on its input,
// then appends a row with its fields and is killed before any sync.
TEST(PisarzDziennika, ZaczynaDopisanieCzekaIGinie)
{
    const char* plik = std::getenv("JX_DZIENNIK_PLIK");
    if (!plik || !std::getenv("JX_ZACZNIJ_DOPISANIE"))
        GTEST_SKIP() << "only run as another program by the test of two builds appending";
    // (As a program of the earlier build: it keeps no check words of rows.)
    if (std::getenv("JX_WCZESNIEJSZA")) DziennikRekordow::ustawJakWczesniejsza(true);
    // (Its journal made with the previous build's sign of unkeyed words.)
    if (std::getenv("JX_SUMY_BEZ_KLUCZA")) DziennikRekordow::ustawSumyBezKlucza(true);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(plik));
    o.dopisz();
    // (Its output carries the test runner's lines too: the sign is a byte they never hold.)
    ASSERT_EQ(::write(1, "\x01", 1), 1);
    char c = 0;
    ASSERT_EQ(::read(0, &c, 1), 1);
    o.dopiszZWartosciami({{"NR", Wartosc(1)},
                          {"TEKST", Wartosc(wzor(1, 'a'))},
                          {"TEKST2", Wartosc(wzor(1, 'b'))},
                          {"KONTROLA", Wartosc(kontrolaWersji(1))}});
    ::raise(SIGKILL);
}

// Run as a program of the earlier build (it keeps no check words of rows): appends
// JX_DOPISZ_WIERSZY rows of version 1 to JX_DZIENNIK_PLIK; then, with JX_DOPISZ_ZAMKNIJ, syncs and
// closes the table as a user's action ends, else is killed before any sync.
TEST(PisarzDziennika, DopisujeJakWczesniejszaWersja)
{
    const char* plik = std::getenv("JX_DZIENNIK_PLIK");
    const char* wierszy = std::getenv("JX_DOPISZ_WIERSZY");
    if (!plik || !wierszy || !std::getenv("JX_WCZESNIEJSZA"))
        GTEST_SKIP() << "only run as another program by the test of two builds appending";
    DziennikRekordow::ustawJakWczesniejsza(true);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(plik));
    for (int i = std::atoi(wierszy); i > 0; --i) {
        o.dopiszZWartosciami({{"NR", Wartosc(1)},
                              {"TEKST", Wartosc(wzor(1, 'a'))},
                              {"TEKST2", Wartosc(wzor(1, 'b'))},
                              {"KONTROLA", Wartosc(kontrolaWersji(1))}});
        o.odblokujRekordy();
    }
    if (!std::getenv("JX_DOPISZ_ZAMKNIJ")) ::raise(SIGKILL);
    utrwalZapisaneTabele();
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
}

// An office updating its computers one at a time: a program of this build starts an append (its
// placeholder the first row past the count), a program of the earlier build (no check words of
// rows) appends three rows, then the first program appends one more (its first row's lock let go
// with its fields) and is killed. The earlier build's rows are judged by its own rule (whole and
// counted: kept), never cut nor blanked for lacking a word; the killed program's rows are whole
// as it wrote them; nothing is kept beside the table and nothing is told. A row of theirs with a
// sector lost (and their later one) goes only once its bytes are kept beside the table, named.
// So on a journal of the previous build's sign (unkeyed words, which that build keeps there) after
// a power cut that lost the header's new count and the journal's notes of those rows (its count
// taken off, the note of this build's placeholder kept): their words prove them, so they stay
// counted (or are kept beside the table and named), never cut quietly.
TEST(DziennikRekordow, RowsOfAProgramOfTheEarlierBuildBesideThisOneAreKept)
{
    constexpr std::uint32_t kWierszy = 5;
    struct Przypadek {
        bool zamyka;     // the earlier build's program syncs and closes, else it is killed
        bool uszkodzony; // then a sector of its second row lost (zeros)
        bool bezNotatek = false; // the header's count and the journal's notes of the rows lost
        bool zKluczem = false;   // then a journal of this build's keyed words (else "SUMY")
    };
    for (const Przypadek c : {Przypadek{true, false}, Przypadek{false, false}, Przypadek{false, true},
                              Przypadek{true, false, true}, Przypadek{true, false, true, true}}) {
        const bool zamyka = c.zamyka;
        SCOPED_TRACE(zamyka ? "the earlier build's program syncs and closes" : "the earlier build's program is killed");
        SCOPED_TRACE(c.uszkodzony ? "a sector of its second row lost" : "its rows whole");
        SCOPED_TRACE(c.bezNotatek ? "the header's count and the notes lost" : "");
        SCOPED_TRACE(c.zKluczem ? "a journal of keyed words" : "");
        TymczasowyKorzen k;
        Zamykanie z;
        const fs::path p = tabelaWersji(k, kWierszy);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        int doDziecka[2], odDziecka[2];
        ASSERT_EQ(::pipe(doDziecka), 0);
        ASSERT_EQ(::pipe(odDziecka), 0);
        const pid_t nowy = ::fork();
        ASSERT_NE(nowy, -1);
        if (nowy == 0) {
            ::dup2(doDziecka[0], 0);
            ::dup2(odDziecka[1], 1);
            ::setenv("JX_DZIENNIK_PLIK", p.c_str(), 1);
            ::setenv("JX_ZACZNIJ_DOPISANIE", "1", 1);
            if (c.bezNotatek && !c.zKluczem) ::setenv("JX_SUMY_BEZ_KLUCZA", "1", 1);
            ::execl("/proc/self/exe", "pisarz", "--gtest_filter=PisarzDziennika.ZaczynaDopisanieCzekaIGinie",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(doDziecka[0]);
        ::close(odDziecka[1]);
        char znak = 0;
        while (::read(odDziecka[0], &znak, 1) == 1 && znak != '\x01') {
        }
        ASSERT_EQ(znak, '\x01') << "the program of this build did not start its append";
        const pid_t wczesniejszy = ::fork();
        ASSERT_NE(wczesniejszy, -1);
        if (wczesniejszy == 0) {
            ::setenv("JX_DZIENNIK_PLIK", p.c_str(), 1);
            ::setenv("JX_DOPISZ_WIERSZY", "3", 1);
            ::setenv("JX_WCZESNIEJSZA", "1", 1);
            if (zamyka) ::setenv("JX_DOPISZ_ZAMKNIJ", "1", 1);
            ::execl("/proc/self/exe", "pisarz", "--gtest_filter=PisarzDziennika.DopisujeJakWczesniejszaWersja",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int stan = 0;
        ASSERT_EQ(::waitpid(wczesniejszy, &stan, 0), wczesniejszy);
        if (zamyka)
            ASSERT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
        else
            ASSERT_TRUE(WIFSIGNALED(stan) && WTERMSIG(stan) == SIGKILL);
        ASSERT_EQ(::write(doDziecka[1], "d", 1), 1);
        ASSERT_EQ(::waitpid(nowy, &stan, 0), nowy);
        ASSERT_TRUE(WIFSIGNALED(stan) && WTERMSIG(stan) == SIGKILL);
        ::close(doDziecka[1]);
        ::close(odDziecka[0]);
        {
            const std::string b = testy::czytajPlik(p);
            const std::size_t naglowek = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
            const std::size_t dlugosc = static_cast<unsigned char>(b[10]) | static_cast<unsigned char>(b[11]) << 8;
            ASSERT_EQ(b.size(), naglowek + (kWierszy + 5) * dlugosc + 1) << "not five rows appended";
            if (c.uszkodzony) {
                // (The row's bytes from the start of its second sector to the next.)
                const std::size_t od = (naglowek + (kWierszy + 2) * dlugosc) / 512 * 512 + 512;
                const std::size_t ile = std::min<std::size_t>(512, naglowek + (kWierszy + 3) * dlugosc - od);
                std::string d = b;
                std::fill_n(d.begin() + static_cast<std::ptrdiff_t>(od), ile, '\0');
                testy::zapiszPlik(p, d);
            }
        }
        if (c.bezNotatek) {
            // The power cut: the table's header of before the count of the earlier build's rows;
            // the journal's first sector with its count taken off and only the note of this
            // build's placeholder (its append the last this build made through it).
            std::string b = testy::czytajPlik(p);
            const auto u32 = [](std::string& s, std::size_t gdzie, std::uint32_t v) {
                for (int i = 0; i < 4; ++i)
                    s[gdzie + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
            };
            u32(b, 4, kWierszy);
            testy::zapiszPlik(p, b);
            std::string j = testy::czytajPlik(plikDziennika(p));
            ASSERT_EQ(j.substr(60, 4), c.zKluczem ? "SUMK" : "SUMY");
            u32(j, 20, kWierszy + 1);
            u32(j, 24, 0);
            u32(j, 28, 0);
            u32(j, 56, 0);
            testy::zapiszPlik(plikDziennika(p), j);
        }
        const std::string opis = otwarcieWDziecku(p, kWierszy, false, [&](ObszarRoboczy& o) {
            if (c.bezNotatek) {
                // Each of the earlier build's rows counted whole, or past the count.
                std::string w;
                for (std::uint32_t n = kWierszy + 2; n <= std::min(o.liczbaRekordow(), kWierszy + 4); ++n) {
                    o.idzDo(n);
                    long wersja = 0;
                    if (!caly(o, wersja) || wersja != 1 || o.usuniety()) w += "rekord " + std::to_string(n) + " nie jest cały\n";
                }
                return "rekordów " + std::to_string(o.liczbaRekordow()) + "\n" + w;
            }
            std::string w = "rekordów " + std::to_string(o.liczbaRekordow()) + "\n";
            for (std::uint32_t n = kWierszy + 2; n <= kWierszy + 4; ++n) {
                o.idzDo(n);
                long wersja = 0;
                // (The damaged row and the same program's later one stand deleted and blank.)
                if (c.uszkodzony && n > kWierszy + 2) {
                    if (!o.usuniety() || RTRIM(o.pole("TEKST").tekst()) != "") w += "rekord " + std::to_string(n) + " nie jest pusty\n";
                } else if (!caly(o, wersja) || wersja != 1 || o.usuniety()) {
                    w += "rekord " + std::to_string(n) + " nie jest cały: " + (o.usuniety() ? "*" : " ") +
                         std::to_string(wersja) + " " + RTRIM(o.pole("TEKST").tekst()).substr(0, 20) + "\n";
                }
            }
            o.idzDo(kWierszy + 5);
            long wersja = 0;
            if (!caly(o, wersja) || wersja != 1) w += "rekord " + std::to_string(kWierszy + 5) + " nie jest cały\n";
            return w;
        });
        SCOPED_TRACE(opis);
        EXPECT_EQ(opis.find("nie jest cały"), std::string::npos) << "a row the earlier build committed is lost";
        if (c.bezNotatek) {
            // Those not counted are kept beside the table, from the first of them on, and named.
            const std::size_t liczba = std::stoul(opis.substr(opis.find("rekordów ") + 9));
            if (liczba < kWierszy + 4) {
                bool jest = false;
                for (const auto& e : fs::directory_iterator(k.korzen))
                    if (e.path().filename().string().starts_with("WERSJE.DBF.reszta-")) {
                        jest = true;
                        EXPECT_NE(opis.find(e.path().string()), std::string::npos) << "not named: " << e.path();
                        EXPECT_LE(std::stoul(e.path().filename().string().substr(18)), kWierszy + 2)
                            << "the earlier build's rows are not all kept: " << e.path();
                    }
                EXPECT_TRUE(jest) << "the earlier build's rows were cut with no copy beside the table";
            }
            continue;
        }
        EXPECT_NE(opis.find("rekordów " + std::to_string(kWierszy + 5) + "\n"), std::string::npos);
        EXPECT_EQ(opis.find("nie jest pusty"), std::string::npos);
        const fs::path reszta = k.korzen / ("WERSJE.DBF.reszta-" + std::to_string(kWierszy + 3));
        if (c.uszkodzony) {
            // Its bytes from the damaged row on are kept beside the table and named.
            EXPECT_TRUE(fs::exists(reszta));
            EXPECT_NE(opis.find("komunikat: Tabela \"WERSJE.DBF\": wiersze od " + std::to_string(kWierszy + 3) +
                                ", dopisane przed przerwaniem pracy przez program wcześniejszej wersji, nie zostały "
                                "zapisane na dysku w całości; ich bajty zachowano w pliku \"" + reszta.string() + "\""),
                      std::string::npos);
        } else {
            EXPECT_EQ(opis.find("komunikat: "), std::string::npos);
            for (const auto& e : fs::directory_iterator(k.korzen))
                EXPECT_EQ(e.path().filename().string().find(".reszta"), std::string::npos) << e.path();
        }
        EXPECT_EQ(liczbaWNaglowku(p), kWierszy + 5);
    }
}

// A journal of unkeyed words ("SUMY") that no program of this build appended through (none of
// its notes set) is the previous build's: that build kept the word of every row it committed and
// no notes, so rows past the count without a word (their words' page lost with a power cut) were
// never committed and go quietly, as its own open took them: no bytes kept beside the table, no
// notice naming a program of the earlier version, whatever the rows' pages hold. So for rows a
// program of this build appended through such a journal after its count was taken off, when the
// power cut lost its note of them with their words: every program writing through that journal
// keeps words, so a row no word names was never committed. In a journal of this build's keyed
// words the same state is also the one a program of the previous build leaves (it keeps no words
// there and notes nothing), its rows committed and their header's count lost: whole rows are kept
// beside the table and named; rows with a part that never reached the disk (zeros) were never
// committed by anyone (a commit brings its rows to the disk whole) and go quietly.
TEST(DziennikRekordow, RowsOfThePreviousBuildsJournalOfUnkeyedWordsAreJudgedByItsRule)
{
    constexpr std::uint32_t kWierszy = 20;
    struct Przypadek {
        bool uszkodzony;          // a sector of the second row lost
        bool tenProgram;          // the rows appended by a program of this build, the note of them lost
        bool zKluczem = false;    // a journal of this build's keyed words
        bool kazdyUszkodzony = false; // a part of each row lost
    };
    for (const Przypadek c : {Przypadek{false, false}, Przypadek{true, false}, Przypadek{false, true},
                              Przypadek{true, true}, Przypadek{false, true, true},
                              Przypadek{false, true, true, true}}) {
        const bool uszkodzony = c.uszkodzony;
        SCOPED_TRACE(uszkodzony ? "a sector of the second row lost" : "the rows whole");
        SCOPED_TRACE(c.tenProgram ? "appended by a program of this build, its note lost" : "appended by the previous build");
        SCOPED_TRACE(c.zKluczem ? "a journal of keyed words" : "");
        SCOPED_TRACE(c.kazdyUszkodzony ? "a part of each row lost" : "");
        TymczasowyKorzen k;
        Zamykanie z;
        const fs::path p = tabelaWersji(k, kWierszy);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        zabijDopisujacego(p, 0, false, !c.zKluczem);
        ASSERT_EQ(testy::czytajPlik(plikDziennika(p)).substr(60, 4), c.zKluczem ? "SUMK" : "SUMY");
        // Rows appended by a program of the previous build (which keeps their words in a journal of
        // its sign), then killed; their words' slots are then emptied, as a power cut that lost
        // their page leaves them.
        const pid_t pisarz = ::fork();
        ASSERT_NE(pisarz, -1);
        if (pisarz == 0) {
            ::setenv("JX_DZIENNIK_PLIK", p.c_str(), 1);
            ::setenv("JX_DOPISZ_WIERSZY", "3", 1);
            if (!c.tenProgram) ::setenv("JX_WCZESNIEJSZA", "1", 1);
            ::execl("/proc/self/exe", "pisarz",
                    c.tenProgram ? "--gtest_filter=PisarzDziennika.DopisujeIGinie"
                                 : "--gtest_filter=PisarzDziennika.DopisujeJakWczesniejszaWersja",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int stan = 0;
        ASSERT_EQ(::waitpid(pisarz, &stan, 0), pisarz);
        ASSERT_TRUE(WIFSIGNALED(stan) && WTERMSIG(stan) == SIGKILL);
        {
            std::string d = testy::czytajPlik(plikDziennika(p));
            if (c.tenProgram) {
                // The journal's first sector as the power cut left it: the count taken off after
                // this build's earlier append, whose note is the last it made there.
                ASSERT_EQ(d.substr(56, 4), std::string("\x17\0\0\0", 4)) << "three rows not counted";
                const std::uint32_t notatka[3] = {kWierszy, 0, 0};
                std::memcpy(d.data() + 20, notatka, sizeof notatka);
                std::fill_n(d.begin() + 56, 4, '\0');
            }
            ASSERT_EQ(d.substr(20, 12), c.tenProgram ? std::string("\x14\0\0\0", 4) + std::string(8, '\0')
                                                     : std::string(12, '\0'))
                << "a note of this build's appends";
            // (A slot: the row's number, its writer's process, the word.)
            const auto u32 = [&d](std::size_t gdzie) {
                std::uint32_t v = 0;
                std::memcpy(&v, d.data() + gdzie, 4);
                return v;
            };
            int wyczyszczone = 0;
            for (std::size_t o = 4096; o + 16 <= d.size(); o += 16) {
                const std::uint32_t numer = u32(o);
                if (numer > kWierszy && numer <= kWierszy + 3 && u32(o + 4) == static_cast<std::uint32_t>(pisarz)) {
                    std::fill_n(d.begin() + static_cast<std::ptrdiff_t>(o), 16, '\0');
                    ++wyczyszczone;
                }
            }
            ASSERT_EQ(wyczyszczone, 3) << "the previous build's program kept no word of its rows";
            testy::zapiszPlik(plikDziennika(p), d);
        }
        std::string b = testy::czytajPlik(p);
        const std::size_t naglowek = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
        const std::size_t dlugosc = static_cast<unsigned char>(b[10]) | static_cast<unsigned char>(b[11]) << 8;
        ASSERT_EQ(b.size(), naglowek + (kWierszy + 3) * dlugosc + 1);
        if (uszkodzony) {
            const std::size_t od = (naglowek + (kWierszy + 1) * dlugosc) / 512 * 512 + 512;
            std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(od), 512, '\0');
            testy::zapiszPlik(p, b);
        }
        if (c.kazdyUszkodzony) {
            // (Each row's part in the sector after the one it starts in.)
            for (std::size_t n = kWierszy + 1; n <= kWierszy + 3; ++n) {
                const std::size_t od = (naglowek + (n - 1) * dlugosc) / 512 * 512 + 512;
                const std::size_t koniec = std::min(od + 512, naglowek + n * dlugosc);
                ASSERT_LT(od, koniec);
                std::fill(b.begin() + static_cast<std::ptrdiff_t>(od), b.begin() + static_cast<std::ptrdiff_t>(koniec), '\0');
            }
            testy::zapiszPlik(p, b);
        }
        const std::string opis = otwarcieWDziecku(p, kWierszy, false, [&](ObszarRoboczy& o) {
            return "rekordów " + std::to_string(o.liczbaRekordow()) + "\n";
        });
        SCOPED_TRACE(opis);
        EXPECT_NE(opis.find("rekordów " + std::to_string(kWierszy) + "\n"), std::string::npos);
        EXPECT_EQ(liczbaWNaglowku(p), kWierszy);
        const fs::path reszta = k.korzen / ("WERSJE.DBF.reszta-" + std::to_string(kWierszy + 1));
        if (c.zKluczem && !c.kazdyUszkodzony) {
            // Nothing tells whose they are: kept and named, never cut quietly.
            EXPECT_TRUE(fs::exists(reszta));
            EXPECT_GE(testy::czytajPlik(reszta).size(), 3 * dlugosc) << "not every row kept";
            EXPECT_NE(opis.find("komunikat: Tabela \"WERSJE.DBF\": wiersze od " + std::to_string(kWierszy + 1)),
                      std::string::npos);
            EXPECT_NE(opis.find(reszta.string()), std::string::npos) << "the copy is not named";
            continue;
        }
        EXPECT_EQ(opis.find("komunikat: "), std::string::npos) << "an alarm where nothing committed was lost";
        for (const auto& e : fs::directory_iterator(k.korzen))
            EXPECT_EQ(e.path().filename().string().find(".reszta"), std::string::npos) << e.path();
    }
}

// A journal without check words left by a killed program (of the earlier build's format); a
// program of the earlier build opens it first and starts an append (its placeholder the first row
// past the count); a program of this build then saves three rows, synced, and closes normally
// (its count stops before the other's live placeholder, so it waits in the journal); the first
// program is killed. The rows this build committed carry their proof whoever opened the journal
// first: the next open keeps them as rows (the placeholder a deleted blank row among them), cuts
// none and tells nothing. Without words they are kept beside the table and named, never cut. So
// when a damaged sector turned the journal's sign of keyed words into the previous build's: the
// key beside it still proves the rows.
TEST(DziennikRekordow, RowsThisBuildCommittedThroughAJournalWithoutWordsAreKept)
{
    constexpr std::uint32_t kWierszy = 5;
    struct Przypadek {
        bool slowaBezKlucza;
        bool znakPoprzedniej = false; // then the sign of keyed words read as the previous build's
    };
    for (const Przypadek c : {Przypadek{false}, Przypadek{true}, Przypadek{false, true}}) {
        const bool slowaBezKlucza = c.slowaBezKlucza;
        SCOPED_TRACE(slowaBezKlucza ? "this build's program keeps unkeyed words" : "this build's program");
        SCOPED_TRACE(c.znakPoprzedniej ? "the journal's sign then reads \"SUMY\"" : "");
        TymczasowyKorzen k;
        Zamykanie z;
        const fs::path p = tabelaWersji(k, kWierszy);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        zabijDopisujacego(p, 0, false);
        ASSERT_TRUE(fs::exists(plikDziennika(p)));
        bezSumWierszy(plikDziennika(p));
        int doDziecka[2], odDziecka[2];
        ASSERT_EQ(::pipe(doDziecka), 0);
        ASSERT_EQ(::pipe(odDziecka), 0);
        const pid_t wczesniejszy = ::fork();
        ASSERT_NE(wczesniejszy, -1);
        if (wczesniejszy == 0) {
            ::dup2(doDziecka[0], 0);
            ::dup2(odDziecka[1], 1);
            ::setenv("JX_DZIENNIK_PLIK", p.c_str(), 1);
            ::setenv("JX_ZACZNIJ_DOPISANIE", "1", 1);
            ::setenv("JX_WCZESNIEJSZA", "1", 1);
            ::execl("/proc/self/exe", "pisarz", "--gtest_filter=PisarzDziennika.ZaczynaDopisanieCzekaIGinie",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(doDziecka[0]);
        ::close(odDziecka[1]);
        char znak = 0;
        while (::read(odDziecka[0], &znak, 1) == 1 && znak != '\x01') {
        }
        ASSERT_EQ(znak, '\x01') << "the program of the earlier build did not start its append";
        const std::string ten = wDzieckuOpis([&] {
            if (slowaBezKlucza) DziennikRekordow::ustawSumyBezKlucza(true);
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            for (int i = 0; i < 3; ++i) {
                o.dopiszZWartosciami({{"NR", Wartosc(1)},
                                      {"TEKST", Wartosc(wzor(1, 'a'))},
                                      {"TEKST2", Wartosc(wzor(1, 'b'))},
                                      {"KONTROLA", Wartosc(kontrolaWersji(1))}});
                o.odblokujRekordy();
            }
            utrwalZapisaneTabele();
            const std::string w = "rekordów " + std::to_string(o.liczbaRekordow()) + "\n";
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            return w;
        });
        ASSERT_NE(ten.find("rekordów " + std::to_string(kWierszy + 4) + "\n"), std::string::npos) << ten;
        EXPECT_EQ(liczbaWNaglowku(p), kWierszy) << "the count went past the other program's live placeholder";
        ASSERT_EQ(::kill(wczesniejszy, SIGKILL), 0);
        int stan = 0;
        ASSERT_EQ(::waitpid(wczesniejszy, &stan, 0), wczesniejszy);
        ::close(doDziecka[1]);
        ::close(odDziecka[0]);
        if (c.znakPoprzedniej) {
            std::string j = testy::czytajPlik(plikDziennika(p));
            ASSERT_EQ(j.substr(60, 4), "SUMK");
            j.replace(60, 4, "SUMY");
            testy::zapiszPlik(plikDziennika(p), j);
        }
        const std::string opis = otwarcieWDziecku(p, kWierszy, false, [&](ObszarRoboczy& o) {
            std::string w = "rekordów " + std::to_string(o.liczbaRekordow()) + "\n";
            o.idzDo(kWierszy + 1);
            if (!o.usuniety()) w += "zaślepka nie jest usunięta\n";
            for (std::uint32_t n = kWierszy + 2; n <= kWierszy + 4; ++n) {
                o.idzDo(n);
                long wersja = 0;
                if (o.numerRekordu() != n || !caly(o, wersja) || wersja != 1 || o.usuniety())
                    w += "rekord " + std::to_string(n) + " nie jest cały\n";
            }
            return w;
        });
        SCOPED_TRACE(opis);
        EXPECT_NE(opis.find("rekordów " + std::to_string(kWierszy + 4) + "\n"), std::string::npos);
        EXPECT_EQ(opis.find("nie jest cały"), std::string::npos) << "a row this build committed is lost";
        EXPECT_EQ(opis.find("zaślepka"), std::string::npos);
        EXPECT_EQ(opis.find("komunikat: "), std::string::npos) << "an alarm where nothing committed was lost";
        EXPECT_EQ(liczbaWNaglowku(p), kWierszy + 4);
    }
}

// The count of rows a killed writer appended waits in its journal; a journal that is then no
// longer this program's to use (its mode changed) is set aside: the writes it held to those rows,
// past the header's count, are named, never dropped in silence.
TEST(DziennikRekordow, WritesOfRowsPastTheHeadersCountInAJournalSetAsideAreNamed)
{
    TabelaWersjiZamknieta w;
    const fs::path& p = w.p;
    zabijDopisujacego(p, 2, true);
    ASSERT_EQ(liczbaWNaglowku(p), 20u);
    ASSERT_EQ(::chmod(plikDziennika(p).c_str(), 0666), 0);
    const std::string opis = otwarcieWDziecku(p, 20, false, [](ObszarRoboczy&) { return std::string(); });
    SCOPED_TRACE(opis);
    for (const char* rekord : {"21", "22"})
        EXPECT_NE(opis.find(std::string("Zapis rekordu ") + rekord +
                            " tabeli \"WERSJE.DBF\", przerwany w innym programie, nie został dokończony: rekord leży "
                            "za liczbą rekordów podaną w nagłówku tabeli."),
                  std::string::npos)
            << "record " << rekord;
}

// A close that cannot write the count of appended rows into the header (another program keeps
// the count lock past the wait) keeps the journal with the count: the next open takes the rows in.
TEST(DziennikRekordow, ACountTheCloseCouldNotWriteStaysInTheJournalForTheNextOpen)
{
    TabelaWersjiZamknieta w;
    const fs::path& p = w.p;
    testy::InnyProces blokujacy([&] {
        const int fd = ::open(p.c_str(), O_RDWR);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(TabelaDbf::kBlokadaLiczby);
        fl.l_len = 1;
        return fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0;
    });
    ASSERT_TRUE(blokujacy.zajal());
    const std::string zamkniecie = wDzieckuOpis([&] {
        RozmowcaCzytelnika r;
        ustawRozmowce(&r);
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        for (int i = 0; i < 2; ++i) {
            o.dopiszZWartosciami({{"NR", Wartosc(1)},
                                  {"TEKST", Wartosc(wzor(1, 'a'))},
                                  {"TEKST2", Wartosc(wzor(1, 'b'))},
                                  {"KONTROLA", Wartosc(kontrolaWersji(1))}});
            o.odblokujRekordy();
        }
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        TabelaDbf::powiadomONiezgodnosciach();
        std::string w;
        for (const auto& t : r.teksty)
            w += "komunikat: " + t + "\n";
        ustawRozmowce(nullptr);
        return w;
    });
    blokujacy.zakoncz();
    SCOPED_TRACE(zamkniecie);
    EXPECT_NE(zamkniecie.find("nie można zapisać: zapisuje ją inny program"), std::string::npos);
    EXPECT_EQ(liczbaWNaglowku(p), 20u);
    ASSERT_TRUE(fs::exists(plikDziennika(p))) << "the journal went with the count of the rows";
    const std::string opis = otwarcieWDziecku(
        p, 22, false, [](ObszarRoboczy& o) { return "rekordów " + std::to_string(o.liczbaRekordow()) + "\n"; });
    SCOPED_TRACE(opis);
    EXPECT_NE(opis.find("cały 1\nrekordów 22\n"), std::string::npos);
    EXPECT_EQ(opis.find("komunikat: "), std::string::npos);
    EXPECT_EQ(liczbaWNaglowku(p), 22u);
}


namespace {

// The taken entries of a journal file's pending part, each given a changed byte: what a power
// cut leaves of entries their writer never synced (their pages part old, part new). With
// PoSynchronizacji, the part's count of writes also set back to 0, as the part's head stands on
// the disk when no sync came after its making: every fill came after. With GlowaNiewypelniona,
// each one's head put back as the part's making left it instead (its word on the disk, its head not).
// With BezSumyStarych, each head also without the check word of the bytes its fill found (as an
// earlier build filled it).
// (GlowaSmieci: the first sector of the entry, its head among it, bytes no fill writes.)
enum class Uszkodzenie { Bajt, PoSynchronizacji, GlowaNiewypelniona, BezSumyStarych, GlowaSmieci };
void uszkodzWpisyOczekujace(const fs::path& j, Uszkodzenie jak = Uszkodzenie::Bajt)
{
    auto [d, liczba, wpisy] = czytajOczekujace(j, kRekord);
    ASSERT_GT(liczba, 0u);
    int uszkodzone = 0;
    for (std::size_t i = 0; i < liczba; ++i) {
        std::uint64_t slowo = 0;
        std::memcpy(&slowo, d.data() + kCzesc + 20480 + 8 * i, 8);
        if (slowo == 0 || wpisy + i * kWpis + kWpis > d.size()) continue;
        if (jak == Uszkodzenie::GlowaNiewypelniona) {
            std::fill_n(d.begin() + static_cast<std::ptrdiff_t>(wpisy + i * kWpis), 64, '\0');
            d[wpisy + i * kWpis] = 4;
        } else if (jak == Uszkodzenie::GlowaSmieci) {
            std::uint32_t x = 2463534242u;
            for (std::size_t b = 0; b < 512; ++b) {
                x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                d[wpisy + i * kWpis + b] = static_cast<char>(x);
            }
        } else {
            d[wpisy + i * kWpis + 64 + 100] ^= 0x55;
        }
        if (jak == Uszkodzenie::BezSumyStarych)
            std::fill_n(d.begin() + static_cast<std::ptrdiff_t>(wpisy + i * kWpis + 56), 8, '\0');
        ++uszkodzone;
    }
    ASSERT_GT(uszkodzone, 0);
    if (jak == Uszkodzenie::PoSynchronizacji)
        std::fill_n(d.begin() + static_cast<std::ptrdiff_t>(kCzesc + 16), 8, '\0');
    testy::zapiszPlik(j, d);
}

} // namespace

// Two programs append at once: the first has three rows half way (their fields pending in the
// journal, never synced), the second commits four rows past them, counted only in the journal
// (the first's rows, live, keep the count from the header). A power cut then leaves the first's
// entries damaged. The next open keeps every committed row of the second program; the first's
// rows cost only themselves (deleted rows, or cut when last); nothing is told, no bytes are kept
// beside the table, and the journal is not set aside.
TEST(DziennikRekordow, ADamagedEntryOfAnUncommittedAppendCostsOnlyItsOwnRows)
{
    for (const bool zmiana : {false, true}) {
        SCOPED_TRACE(zmiana ? "the first program also changed record 5 (its entry damaged too)"
                            : "the first program only appended");
        TabelaWersjiZamknieta w;
        const fs::path& p = w.p;
        const auto dopiszZPolami = [&](ObszarRoboczy& o, int ile) {
            for (int i = 0; i < ile; ++i) {
                o.dopisz();
                o.ustawPole("NR", Wartosc(1));
                o.ustawPole("TEKST", Wartosc(wzor(1, 'a')));
                o.ustawPole("TEKST2", Wartosc(wzor(1, 'b')));
                o.ustawPole("KONTROLA", Wartosc(kontrolaWersji(1)));
                o.odblokujRekordy();
            }
        };
        // The first program: three rows appended, their fields pending; it then stays (its rows'
        // locks held) until it ends with no sync, as a power cut ends it.
        testy::InnyProces pierwszy([&] {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            if (zmiana) nastepnaWersja(o, 5);
            dopiszZPolami(o, 3);
            return o.liczbaRekordow() == 23;
        });
        ASSERT_TRUE(pierwszy.zajal());
        const std::string drugi = wDzieckuOpis([&] {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            dopiszZPolami(o, 4);
            utrwalZapisaneTabele();
            const std::string w = "rekordów " + std::to_string(o.liczbaRekordow()) + "\n";
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            return w;
        });
        ASSERT_EQ(drugi, "rekordów 27\n");
        pierwszy.zakoncz();
        ASSERT_EQ(liczbaWNaglowku(p), 20u) << "the count reached the header past a live program's rows";
        uszkodzWpisyOczekujace(plikDziennika(p));
        const std::string opis = otwarcieWDziecku(p, 24, false, [](ObszarRoboczy& o) {
            std::string w = "rekordów " + std::to_string(o.liczbaRekordow()) + "\n";
            for (o.naPoczatek(); !o.eof(); o.pomin()) {
                long wersja = 0;
                // (The first program's rows stand as the deleted blank rows they were appended as.)
                if (o.numerRekordu() > 20 && o.numerRekordu() <= 23 && o.usuniety()) continue;
                if (!caly(o, wersja) || wersja != (o.numerRekordu() <= 20 ? 0 : 1))
                    w += "rekord " + std::to_string(o.numerRekordu()) + " nie jest cały\n";
            }
            return w;
        });
        SCOPED_TRACE(opis);
        EXPECT_NE(opis.find("cały 1\nrekordów 27\n"), std::string::npos) << "a committed row was lost";
        EXPECT_EQ(opis.find("nie jest cały"), std::string::npos);
        for (const auto& e : fs::directory_iterator(w.k.korzen))
            EXPECT_EQ(e.path().filename().string().find(".reszta"), std::string::npos) << e.path();
        EXPECT_EQ(opis.find("dłuższy"), std::string::npos);
        EXPECT_EQ(liczbaWNaglowku(p), 27u);
        for (const char* rekord : {"21 ", "22 ", "23 "})
            EXPECT_EQ(opis.find(std::string("Zapis rekordu ") + rekord), std::string::npos)
                << "an alarm for an append never committed";
        if (!zmiana) {
            EXPECT_EQ(opis.find("komunikat: "), std::string::npos) << "an alarm where nothing committed was lost";
            EXPECT_EQ(odlozoneDzienniki(w.k.korzen), 0) << "the journal was set aside";
        } else {
            // The second program's sync took record 5's fill in whole: damaged since, it cannot be
            // told from an entry a disk damaged: the journal is kept aside and the record named.
            EXPECT_NE(opis.find("Zapis rekordu 5 "), std::string::npos);
        }
    }
}

// A program changes record 5 (its write pending in the journal) and ends with no sync, as a power
// cut ends it; the cut leaves the entry's body part old, part new, or its word on the disk over the
// head the part's making left. Where the pending part's head on the disk counts fewer writes than
// the entry's fill is numbered, the entry's head is one never filled (no sync came after the fill
// either way), or record 5 holds the bytes the fill found and no finished sync took the fill in,
// the fill never went in place: record 5 is old and whole, nothing is told, the journal is used.
// Where a sync took the fill in whole (its writer killed before a byte went in place), or the head
// keeps no word of the bytes the fill found (an earlier build's), the entry may be one a disk
// damaged: the journal is kept aside and the record named. So it is where the record holds a
// version committed earlier in the same run (changed, or appended, then committed): a word kept
// of that version proves it whole, not that the synced write after it never had to go in place;
// and where the sector of the entry's head is damaged (no head a fill or a power cut leaves).
// A journal of the previous build's sign (unkeyed words) is read by that build's rule, which
// knows nothing of how this build fills a head: a record its words prove whole costs nothing
// whatever the entry's head holds; a synced write its record proves never in place is named.
TEST(DziennikRekordow, ADamagedEntryOfAFillAfterTheLastSyncCostsOnlyItsOwnWrite)
{
    struct Przypadek {
        const char* opis;
        Uszkodzenie jak;
        bool zsynchronizowany;
        bool alarm;
        const char* najpierw = nullptr; // committed earlier in the same run
        bool poprzedni = false;         // the journal signed as the previous build signs it
    };
    const Przypadek przypadki[] = {
        {"the fill after the last sync", Uszkodzenie::PoSynchronizacji, false, false},
        {"the entry's head never filled on the disk", Uszkodzenie::GlowaNiewypelniona, false, false},
        {"the fill counted on the disk, never synced", Uszkodzenie::Bajt, false, false},
        {"the fill synced, nothing in place", Uszkodzenie::Bajt, true, true},
        {"the fill of an earlier build, never synced", Uszkodzenie::BezSumyStarych, false, true},
        {"version 1 committed, then the fill of version 2 synced, nothing in place", Uszkodzenie::Bajt, true, true,
         "wersja"},
        {"the row appended and committed, then its rewrite synced, nothing in place", Uszkodzenie::Bajt, true, true,
         "dopisanie"},
        {"the fill synced, nothing in place, the sector of its head damaged", Uszkodzenie::GlowaSmieci, true, true},
        {"version 1 committed, then the fill of version 2 synced, nothing in place, the sector of its head damaged",
         Uszkodzenie::GlowaSmieci, true, true, "wersja"},
        {"the row appended and committed, then its rewrite synced, nothing in place, the sector of its head damaged",
         Uszkodzenie::GlowaSmieci, true, true, "dopisanie"},
        {"unkeyed words: version 1 committed, then the fill of version 2 synced, the sector of its head damaged",
         Uszkodzenie::GlowaSmieci, true, false, "wersja", true},
        {"unkeyed words: the row appended and committed, then its rewrite synced, the sector of its head damaged",
         Uszkodzenie::GlowaSmieci, true, false, "dopisanie", true},
        {"unkeyed words: the fill synced, nothing in place, the sector of its head damaged", Uszkodzenie::GlowaSmieci,
         true, true, nullptr, true},
        {"unkeyed words: version 1 committed, then the fill of version 2 synced, nothing in place",
         Uszkodzenie::Bajt, true, true, "wersja", true},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        TabelaWersjiZamknieta w;
        const fs::path& p = w.p;
        // (The record written; the version it holds whole as long as the write never went in place.)
        const bool dopisanie = c.najpierw && std::string(c.najpierw) == "dopisanie";
        const std::uint32_t numer = dopisanie ? 21 : 5;
        const std::string stara = c.najpierw ? "cały 1\n" : "cały 0\n";
        if (c.poprzedni) ::setenv("JX_SUMY_BEZ_KLUCZA", "1", 1);
        if (c.zsynchronizowany) {
            zabijPisarza(p, numer, true, false, false, c.najpierw);
        } else {
            testy::InnyProces pisarz([&] {
                ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
                nastepnaWersja(o, 5);
                return true;
            });
            ASSERT_TRUE(pisarz.zajal());
            pisarz.zakoncz();
        }
        ::unsetenv("JX_SUMY_BEZ_KLUCZA");
        if (c.poprzedni) {
            ASSERT_EQ(testy::czytajPlik(plikDziennika(p)).substr(60, 4), "SUMY");
        }
        uszkodzWpisyOczekujace(plikDziennika(p), c.jak);
        const std::string opis = otwarcieWDziecku(p, numer, false, [](ObszarRoboczy&) { return std::string(); });
        SCOPED_TRACE(opis);
        EXPECT_TRUE(opis.starts_with(stara)) << "record " << numer << " is not old and whole";
        if (!c.alarm) {
            EXPECT_EQ(opis.find("komunikat: "), std::string::npos) << "an alarm where nothing committed was lost";
            EXPECT_EQ(odlozoneDzienniki(w.k.korzen), 0) << "the journal was set aside";
        } else {
            EXPECT_NE(opis.find("Zapis rekordu " + std::to_string(numer) + " "), std::string::npos)
                << "the damaged write is not named";
            EXPECT_GE(odlozoneDzienniki(w.k.korzen), 1) << "the journal was removed, not kept";
        }
    }
}


// A program appends three rows (their fields through the journal), commits them and is gone; the
// entries it gave back are then left as a power cut with sectors torn apart leaves a slot taken
// again: the word of row 21's entry over the head of another fill, or over its own head with its
// body torn. Row 21 is whole on the disk (its committed check word proves it): the entry costs
// nothing, the journal is used as it is, and nothing is told.
TEST(DziennikRekordow, AnEntryWhoseRecordIsProvenWholeCostsNothing)
{
    for (const bool innaGlowa : {true, false}) {
        SCOPED_TRACE(innaGlowa ? "the word of row 21 over the head of row 22's fill"
                               : "the word of row 21 over its own head, its body torn");
        TabelaWersjiZamknieta w;
        const fs::path& p = w.p;
        testy::InnyProces pisarz([&] {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            for (int i = 0; i < 3; ++i) {
                o.dopisz();
                o.ustawPole("NR", Wartosc(1));
                o.ustawPole("TEKST", Wartosc(wzor(1, 'a')));
                o.ustawPole("TEKST2", Wartosc(wzor(1, 'b')));
                o.ustawPole("KONTROLA", Wartosc(kontrolaWersji(1)));
                o.odblokujRekordy();
            }
            utrwalZapisaneTabele();
            return o.liczbaRekordow() == 23;
        });
        ASSERT_TRUE(pisarz.zajal());
        const std::uint64_t proces = static_cast<std::uint64_t>(pisarz.pid()) & ((std::uint64_t{1} << 22) - 1);
        pisarz.zakoncz(); // gone with no close: the journal stays
        ASSERT_EQ(liczbaWNaglowku(p), 23u);
        const fs::path j = plikDziennika(p);
        auto [d, liczba, wpisy] = czytajOczekujace(j, kRekord);
        ASSERT_GT(liczba, 0u);
        // The slot whose head is a finished fill of row `numer` (given back: its word is 0).
        const auto slot = [&](std::uint32_t numer) {
            for (std::size_t i = 0; i < liczba && wpisy + (i + 1) * kWpis <= d.size(); ++i) {
                std::uint32_t glowa[2];
                std::memcpy(glowa, d.data() + wpisy + i * kWpis, 8);
                if (glowa[0] == 2 && glowa[1] == numer) return i;
            }
            return std::size_t{SIZE_MAX};
        };
        const std::size_t i = slot(innaGlowa ? 22 : 21);
        ASSERT_NE(i, SIZE_MAX);
        const std::uint64_t slowo = 21 | proces << 32;
        std::memcpy(d.data() + kCzesc + 20480 + 8 * i, &slowo, 8);
        if (!innaGlowa) d[wpisy + i * kWpis + 64 + 100] ^= 0x55;
        testy::zapiszPlik(j, d);
        const std::string opis = otwarcieWDziecku(p, 21, false, [](ObszarRoboczy& o) {
            std::string w = "rekordów " + std::to_string(o.liczbaRekordow()) + "\n";
            for (o.naPoczatek(); !o.eof(); o.pomin()) {
                long wersja = 0;
                if (!caly(o, wersja) || wersja != (o.numerRekordu() <= 20 ? 0 : 1))
                    w += "rekord " + std::to_string(o.numerRekordu()) + " nie jest cały\n";
            }
            return w;
        });
        SCOPED_TRACE(opis);
        EXPECT_EQ(opis, "cały 1\nrekordów 23\n");
        EXPECT_EQ(odlozoneDzienniki(w.k.korzen), 0) << "the journal was set aside";
        EXPECT_EQ(liczbaWNaglowku(p), 23u);
    }
}

// A program changes record 5 and commits it (synced, in place, its entry given back), and is gone;
// a write of record 5 by another program then takes that entry again, and a power cut with sectors
// torn apart leaves the entry's word of that write over the head of the committed fill with part
// of the new body. Record 5 holds its committed version, which the check word its commit kept
// proves: the entry costs nothing, nothing is told, the journal is used. Where the record holds
// no version a commit kept a word of (its bytes changed beside the journal), or the journal is
// one of an earlier build (no words of records within the count), nothing proves it: the journal
// is kept aside and the record named.
TEST(DziennikRekordow, ATornReuseOfTheEntryOfACommittedRecordCostsNothing)
{
    enum class Po { Nic, RekordZmieniony, DziennikStary };
    struct Przypadek {
        const char* opis;
        Po po;
        bool alarm;
    };
    const Przypadek przypadki[] = {
        {"record 5 holds its committed version", Po::Nic, false},
        {"record 5 changed beside the journal", Po::RekordZmieniony, true},
        {"a journal of an earlier build", Po::DziennikStary, true},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        TabelaWersjiZamknieta w;
        const fs::path& p = w.p;
        testy::InnyProces pisarz([&] {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            nastepnaWersja(o, 5);
            utrwalZapisaneTabele();
            return true;
        });
        ASSERT_TRUE(pisarz.zajal());
        const std::uint64_t proces = static_cast<std::uint64_t>(pisarz.pid()) & ((std::uint64_t{1} << 22) - 1);
        pisarz.zakoncz(); // gone with no close: the journal stays
        const fs::path j = plikDziennika(p);
        auto [d, liczba, wpisy] = czytajOczekujace(j, kRekord);
        ASSERT_GT(liczba, 0u);
        std::size_t i = 0;
        while (i < liczba && wpisy + (i + 1) * kWpis <= d.size() &&
               !(d[wpisy + i * kWpis] == 2 && d[wpisy + i * kWpis + 4] == 5))
            ++i;
        ASSERT_LT(i, liczba) << "no committed fill of record 5 in the journal";
        const std::uint64_t slowo = 5 | proces << 32;
        std::memcpy(d.data() + kCzesc + 20480 + 8 * i, &slowo, 8);
        d[wpisy + i * kWpis + 64 + 100] ^= 0x55;
        if (c.po == Po::DziennikStary) {
            // (Its region of the words of records within the count, after the rows' words, as
            // programs of an earlier build leave it: no word there.)
            const std::size_t region = (wpisy + liczba * kWpis + 4095) / 4096 * 4096 + 1024 * 32;
            ASSERT_LT(region, d.size()) << "the commit kept no word of record 5";
            std::fill(d.begin() + static_cast<std::ptrdiff_t>(region),
                      d.begin() + static_cast<std::ptrdiff_t>(std::min(d.size(), region + 1024 * 32)), '\0');
        }
        testy::zapiszPlik(j, d);
        if (c.po == Po::RekordZmieniony) {
            std::string t = testy::czytajPlik(p);
            const std::size_t naglowek = static_cast<unsigned char>(t[8]) | static_cast<unsigned char>(t[9]) << 8;
            t[naglowek + 4 * kRekord + 20] ^= 0x01;
            testy::zapiszPlik(p, t);
        }
        const std::string opis = otwarcieWDziecku(p, 5, false, [](ObszarRoboczy&) { return std::string(); });
        SCOPED_TRACE(opis);
        if (!c.alarm) {
            EXPECT_TRUE(opis.starts_with("cały 1\n")) << "record 5 is not its committed version";
            EXPECT_EQ(opis.find("komunikat: "), std::string::npos) << "an alarm where nothing committed was lost";
            EXPECT_EQ(odlozoneDzienniki(w.k.korzen), 0) << "the journal was set aside";
        } else {
            EXPECT_NE(opis.find("Zapis rekordu 5 "), std::string::npos);
        }
    }
}

// A user who may only read the table copies or packs it while its journal is one this user
// cannot read or use (mode 0600, or another owner's): after a writer killed a third into record
// 12, and after an appender killed with three rows counted only in the journal. The copy and the
// archive's read are refused, naming the table and its journal, never made from the file alone.
TEST(DziennikRekordow, ACopyByAUserWhoCannotReadTheJournalIsRefusedAndNamed)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives files away";
    struct Przypadek {
        const char* opis;
        bool dopisanie;
        uid_t wlasciciel;
        unsigned tryb;
    };
    for (const Przypadek& c : {Przypadek{"a torn write, the journal 0600", false, 0, 0600},
                               Przypadek{"a torn write, the journal another owner's 0644", false, 4321, 0644},
                               Przypadek{"rows appended, the journal 0600", true, 0, 0600}}) {
        SCOPED_TRACE(c.opis);
        TabelaWersjiZamknieta w;
        const fs::path& p = w.p;
        fs::permissions(w.k.korzen, fs::perms::all);
        if (c.dopisanie)
            zabijDopisujacego(p, 3, false);
        else
            zabijPisarza(p, 12);
        const fs::path j = plikDziennika(p);
        ASSERT_TRUE(fs::exists(j));
        ASSERT_EQ(::chown(j.c_str(), c.wlasciciel, c.wlasciciel), 0);
        ASSERT_EQ(::chmod(j.c_str(), c.tryb), 0);
        for (const bool archiwum : {false, true}) {
            const std::string w = wDzieckuOpis(
                [&] {
                    if (archiwum) {
                        const TabelaDbf::KopiaTabeli kopia = TabelaDbf::odczytajDoKopii(p);
                        return std::string("skopiowano ") + std::to_string(kopia.dbf.size());
                    }
                    TabelaDbf::ustalPrzedKopia(p);
                    return std::string("skopiowano");
                },
                true);
            SCOPED_TRACE(w);
            EXPECT_EQ(w.find("skopiowano"), std::string::npos) << "a copy made without the journal";
            EXPECT_NE(w.find("nie może zostać skopiowana ani spakowana"), std::string::npos);
            EXPECT_NE(w.find("WERSJE.DBF"), std::string::npos);
            EXPECT_NE(w.find("dziennik zapisów"), std::string::npos) << "the journal is not named";
        }
        EXPECT_TRUE(fs::exists(j)) << "a reader changed the journal";
        // The writer's next open still has every write and row (another owner's journal is
        // never written from: that open names the record instead).
        if (c.wlasciciel != 0) continue;
        const std::string opis = otwarcieWDziecku(
            p, 12, false, [](ObszarRoboczy& o) { return "rekordów " + std::to_string(o.liczbaRekordow()) + "\n"; });
        EXPECT_NE(opis.find(c.dopisanie ? "rekordów 23\n" : "cały 1\nrekordów 20\n"), std::string::npos) << opis;
    }
}


// Every way a table is copied (a file copy, and a copy after the table was settled first, as the
// new year and the server's upload do) by the user "nobody", with the journal in each state that
// user may meet it: after a writer killed a third into record 12, after an appender killed with
// three rows counted only in the journal, and (where a copy is to be made) with nothing pending.
// The copy is refused naming the table, or it is whole: record 12 and as many rows as the
// writer's next open gives. Nothing pending, a user who can read the journal copies the table.
TEST(DziennikRekordow, EveryCopyOfATableWithAPendingRecordIsWholeOrRefusedNamingIt)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives files away";
    enum class Stan {
        Tryb0600,      // the writers' journal, 0600
        Obcy0640,      // another owner's and group's, 0640
        Dowiazanie,    // a symbolic link at its name, to the journal moved away
        Folder,        // a folder at its name
        Potok,         // a FIFO at its name
        DyskDoOdczytu, // the folder on a file system mounted read-only
        Tryb0644,      // the writers' journal, 0644: the user may read and lock it, not write it
        Wspolny,       // one the user may read, write and lock
        BezDziennika,  // none at all
    };
    // A record torn in the file, a record's write only in the journal (the file holds it older),
    // rows counted only in the journal, nothing.
    enum class Czeka { Rekord, Zapis, Wiersze, Nic };
    struct Przypadek {
        const char* opis;
        Stan stan;
        bool piszacy;       // the user may write the table (0666), else only read it (0644)
        bool folderPisany;  // the user may write the table's folder
        std::vector<Czeka> czeka;
        bool cala; // a whole copy is made (else refused)
    };
    const std::vector<Czeka> pisane = {Czeka::Rekord, Czeka::Wiersze};
    const std::vector<Czeka> wszystkie = {Czeka::Rekord, Czeka::Zapis, Czeka::Wiersze};
    const Przypadek przypadki[] = {
        {"journal 0600", Stan::Tryb0600, false, true, wszystkie, false},
        {"journal of another owner and group, 0640", Stan::Obcy0640, false, true, pisane, false},
        {"a symbolic link at the journal's name", Stan::Dowiazanie, false, true, pisane, false},
        {"a folder at the journal's name", Stan::Folder, false, true, pisane, false},
        {"a FIFO at the journal's name", Stan::Potok, false, true, pisane, false},
        {"the folder mounted read-only", Stan::DyskDoOdczytu, false, true, wszystkie, false},
        {"a reader; journal 0644", Stan::Tryb0644, false, true, wszystkie, false},
        {"a reader; journal 0644, nothing pending", Stan::Tryb0644, false, true, {Czeka::Nic}, true},
        {"a writer; journal 0600", Stan::Tryb0600, true, true, pisane, false},
        {"a writer; journal of another owner and group, 0640", Stan::Obcy0640, true, true, pisane, false},
        {"a writer; journal 0644 in a folder it may not write", Stan::Tryb0644, true, false, wszystkie, false},
        {"a writer; journal 0644 in a folder it may not write, nothing pending", Stan::Tryb0644, true, false,
         {Czeka::Nic}, true},
        {"a writer; journal 0644, set aside in its folder", Stan::Tryb0644, true, true, wszystkie, true},
        {"a writer; a journal it may read, write and lock", Stan::Wspolny, true, true, wszystkie, true},
        {"a reader; no journal", Stan::BezDziennika, false, true, {Czeka::Nic}, true},
        {"a writer; no journal, a folder it may not write", Stan::BezDziennika, true, false, {Czeka::Nic}, true},
    };
    for (const Przypadek& c : przypadki) {
        for (const Czeka czeka : c.czeka) {
            SCOPED_TRACE(std::string(c.opis) + (czeka == Czeka::Rekord    ? ", a torn write"
                                                : czeka == Czeka::Zapis   ? ", a write pending in the journal"
                                                : czeka == Czeka::Wiersze ? ", rows appended"
                                                                          : ""));
            TabelaWersjiZamknieta w;
            const fs::path& p = w.p;
            std::string wzor = (fs::temp_directory_path() / "jx-kopia-XXXXXX").string();
            ASSERT_NE(::mkdtemp(wzor.data()), nullptr);
            const fs::path folderKopii = wzor;
            struct Sprzatanie {
                fs::path f;
                ~Sprzatanie()
                {
                    std::error_code e;
                    fs::remove_all(f, e);
                }
            } sprzatanie{folderKopii};
            ASSERT_EQ(::chmod(folderKopii.c_str(), 0777), 0);
            ASSERT_EQ(::chmod(w.k.korzen.c_str(), c.folderPisany ? 0777 : 0755), 0);
            const fs::path j = plikDziennika(p);
            const fs::path przeniesiony = w.k.korzen / "przeniesiony.bin";
            if (c.stan != Stan::BezDziennika) {
                // (An appender of no rows leaves its journal holding nothing.)
                if (czeka == Czeka::Rekord || czeka == Czeka::Zapis)
                    zabijPisarza(p, 12, false, czeka == Czeka::Zapis);
                else
                    zabijDopisujacego(p, czeka == Czeka::Wiersze ? 3 : 0, false);
                ASSERT_TRUE(fs::exists(j));
            }
            ASSERT_EQ(::chmod(p.c_str(), c.piszacy ? 0666 : 0644), 0);
            switch (c.stan) {
            case Stan::Tryb0600:
                ASSERT_EQ(::chmod(j.c_str(), 0600), 0);
                break;
            case Stan::Obcy0640:
                ASSERT_EQ(::chown(j.c_str(), 4321, 4321), 0);
                ASSERT_EQ(::chmod(j.c_str(), 0640), 0);
                break;
            case Stan::Dowiazanie:
                fs::rename(j, przeniesiony);
                fs::create_symlink(przeniesiony, j);
                break;
            case Stan::Folder:
                fs::rename(j, przeniesiony);
                fs::create_directory(j);
                break;
            case Stan::Potok:
                fs::rename(j, przeniesiony);
                ASSERT_EQ(::mkfifo(j.c_str(), 0666), 0);
                break;
            case Stan::Tryb0644:
                ASSERT_EQ(::chmod(j.c_str(), 0644), 0);
                break;
            case Stan::Wspolny:
                ASSERT_EQ(::chmod(j.c_str(), 0666), 0);
                break;
            case Stan::DyskDoOdczytu:
            case Stan::BezDziennika:
                break;
            }
            const fs::path kopia = folderKopii / "WERSJE.DBF";
            // The copy made by the user in a child: "skopiowano", or the reason it was refused.
            const auto kopiuj = [&](bool najpierwUstal) {
                return testy::tekstZDziecka([&] {
                    if (c.stan == Stan::DyskDoOdczytu) {
                        // (A mount of this child's own: the folder read-only for it alone.)
                        if (::unshare(CLONE_NEWNS) != 0 ||
                            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                            ::mount(w.k.korzen.c_str(), w.k.korzen.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                            ::mount(nullptr, w.k.korzen.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                            return std::string("bez montowania");
                    } else if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                        return std::string("setuid");
                    }
                    if (najpierwUstal) TabelaDbf::ustalPrzedKopia(p);
                    std::string powod;
                    return COPYFILE(p.string(), kopia.string(), true, &powod) ? std::string("skopiowano")
                                                                              : "błąd: " + powod;
                });
            };
            for (const bool najpierwUstal : {false, true}) {
                SCOPED_TRACE(najpierwUstal ? "settled, then copied" : "copied");
                std::error_code e;
                fs::remove(kopia, e);
                const std::string w = kopiuj(najpierwUstal);
                if (w == "bez montowania") continue; // (no mount namespace here: that case is not run)
                SCOPED_TRACE(w);
                if (!c.cala) {
                    EXPECT_EQ(w.find("skopiowano"), std::string::npos) << "a copy made without the journal";
                    EXPECT_NE(w.find("nie może zostać skopiowana ani spakowana"), std::string::npos);
                    EXPECT_NE(w.find("WERSJE.DBF"), std::string::npos) << "the table is not named";
                    EXPECT_FALSE(fs::exists(kopia));
                    continue;
                }
                if (w != "skopiowano") {
                    ADD_FAILURE() << "no copy made";
                    continue;
                }
                // Read as it is, with no journal beside it: what another program would read.
                const std::string opis = wDzieckuOpis([&] {
                    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(kopia));
                    std::string r = "rekordów " + std::to_string(o.liczbaRekordow()) + "\n";
                    for (o.naPoczatek(); !o.eof(); o.pomin()) {
                        long wersja = 0;
                        if (!caly(o, wersja))
                            r += "rekord " + std::to_string(o.numerRekordu()) + " nie jest cały\n";
                        else if (wersja != 0)
                            r += "rekord " + std::to_string(o.numerRekordu()) + " w wersji " + std::to_string(wersja) +
                                 "\n";
                    }
                    PULAZBIOROW().zamknijWszystkie();
                    TabelaDbf::zamknijNieuzywane();
                    return r;
                });
                EXPECT_EQ(opis, czeka == Czeka::Rekord || czeka == Czeka::Zapis ? "rekordów 20\nrekord 12 w wersji 1\n"
                                : czeka == Czeka::Wiersze ? "rekordów 23\nrekord 21 w wersji 1\nrekord 22 w wersji 1\n"
                                                            "rekord 23 w wersji 1\n"
                                                          : "rekordów 20\n");
            }
            // A refusal leaves the journal to the writers: their next open still has every write
            // and row (one moved away, or another owner's, which is never written from, aside).
            if (c.cala || c.stan == Stan::Obcy0640 || c.stan == Stan::Dowiazanie || c.stan == Stan::Folder ||
                c.stan == Stan::Potok)
                continue;
            ASSERT_EQ(::chmod(w.k.korzen.c_str(), 0777), 0);
            const std::string opis = otwarcieWDziecku(
                p, 12, false, [](ObszarRoboczy& o) { return "rekordów " + std::to_string(o.liczbaRekordow()) + "\n"; });
            EXPECT_NE(opis.find(czeka == Czeka::Wiersze ? "rekordów 23\n" : "cały 1\nrekordów 20\n"), std::string::npos)
                << opis;
        }
    }
}


// Past the header's count only appends never committed, as a power cut leaves them with no count
// on the disk: blank placeholders (deleted blank rows), one with a sector lost, zeros, the
// end-of-file byte. The open removes them quietly: no notice, no bytes kept beside the table, no
// advice to repair; the file then ends after the counted rows. Bytes of a row with content past
// the count (a row, two and half of a third, one torn between its fields and its placeholder)
// prove nothing either way, with no journal beside the table (a header's count damaged, a table
// copied alone, another xBase program that writes its rows before its count) as with a journal
// the open sets aside: they are kept beside the table and told, never cut.
TEST(DziennikRekordow, OnlyUncommittedAppendsPastTheCountGoQuietly)
{
    struct Przypadek {
        const char* opis;
        std::function<std::string(std::size_t)> ogon; // the bytes past the 20 rows, a row being n bytes
        bool cicho;
    };
    const auto zaslepka = [](std::size_t n) { return "*" + std::string(n - 1, ' '); };
    const auto zTrescia = [](std::size_t n) { return " 1" + std::string(n - 2, 'x'); };
    const Przypadek przypadki[] = {
        {"a placeholder", [&](std::size_t n) { return zaslepka(n) + "\x1a"; }, true},
        {"two placeholders, a sector of the second lost",
         [&](std::size_t n) {
             std::string t = zaslepka(n) + zaslepka(n);
             std::fill_n(t.begin() + static_cast<long>(n + 100), 300, '\0');
             return t;
         },
         true},
        {"a row of zeros and half a placeholder", [&](std::size_t n) { return std::string(n, '\0') + zaslepka(n / 2); },
         true},
        {"the end-of-file byte and zeros", [&](std::size_t n) { return "\x1a" + std::string(n - 1, '\0'); }, true},
        {"a row with content", [&](std::size_t n) { return zTrescia(n) + "\x1a"; }, false},
        {"two rows with content and half of a third", [&](std::size_t n) { return zTrescia(n) + zTrescia(n) + zTrescia(n / 2); },
         false},
        {"a row torn between its fields and its placeholder",
         [&](std::size_t n) {
             std::string t = zTrescia(n);
             std::copy_n(zaslepka(n).begin() + static_cast<long>(n / 2), n - n / 2, t.begin() + static_cast<long>(n / 2));
             return t + "\x1a";
         },
         false},
    };
    for (const bool odlozonyDziennik : {false, true}) {
        for (const Przypadek& c : przypadki) {
            SCOPED_TRACE(std::string(c.opis) + (odlozonyDziennik ? ", a damaged journal beside the table" : ""));
            TabelaWersjiZamknieta w;
            const fs::path& p = w.p;
            std::string b = testy::czytajPlik(p);
            const std::size_t naglowek = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
            const std::size_t dlugosc = static_cast<unsigned char>(b[10]) | static_cast<unsigned char>(b[11]) << 8;
            b.resize(naglowek + 20 * dlugosc);
            testy::zapiszPlik(p, b + c.ogon(dlugosc));
            if (odlozonyDziennik) testy::zapiszPlik(fs::path(p).replace_extension(".JXR"), std::string(300, 'j'));
            const std::string opis = otwarcieWDziecku(
                p, 20, false, [](ObszarRoboczy& o) { return "rekordów " + std::to_string(o.liczbaRekordow()) + "\n"; });
            SCOPED_TRACE(opis);
            EXPECT_NE(opis.find("cały 0\nrekordów 20\n"), std::string::npos);
            bool reszta = false;
            for (const auto& e : fs::directory_iterator(w.k.korzen))
                reszta = reszta || e.path().filename().string().find(".reszta") != std::string::npos;
            if (c.cicho) {
                EXPECT_EQ(opis.find("dłuższy"), std::string::npos) << "an alarm where nothing committed was lost";
                EXPECT_EQ(opis.find("Naprawa"), std::string::npos);
                if (!odlozonyDziennik) {
                    EXPECT_EQ(opis.find("komunikat: "), std::string::npos) << "an alarm where nothing committed was lost";
                }
                EXPECT_FALSE(reszta);
                EXPECT_EQ(testy::czytajPlik(p).size(), naglowek + 20 * dlugosc + 1);
            } else {
                if (odlozonyDziennik) {
                    EXPECT_NE(opis.find("nie można odczytać"), std::string::npos) << "the journal set aside, named";
                }
                EXPECT_NE(opis.find("jest dłuższy, niż podaje jego nagłówek"), std::string::npos);
                EXPECT_TRUE(reszta) << "rows with content past the count cut with no copy";
                EXPECT_EQ(testy::czytajPlik(p).substr(naglowek), (b + c.ogon(dlugosc)).substr(naglowek)) << "a read changes no row";
            }
            // Opened again (no journal now): told once per process only, the counted rows stay.
            const std::string znowu = otwarcieWDziecku(
                p, 20, false, [](ObszarRoboczy& o) { return "rekordów " + std::to_string(o.liczbaRekordow()) + "\n"; });
            EXPECT_NE(znowu.find("cały 0\nrekordów 20\n"), std::string::npos) << znowu;
            if (c.cicho) {
                EXPECT_EQ(znowu.find("komunikat: "), std::string::npos) << znowu;
            }
        }
    }
}


// Run as another program by the test below: writes records and appends a row of
// JX_KONIEC_Z_ODLOZONYMI, syncs, closes its areas (the table parked in the registry, not closed)
// and ends normally: the program's end closes the parked table.
TEST(PisarzDziennika, KonczyZTabelamiOdlozonymi)
{
    const char* plik = std::getenv("JX_KONIEC_Z_ODLOZONYMI");
    if (!plik) GTEST_SKIP() << "only run as another program by the test of the program's end";
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(plik));
    for (std::uint32_t n : {3u, 7u, 3u})
        nastepnaWersja(o, n);
    o.dopiszZWartosciami({{"NR", Wartosc(1)},
                          {"TEKST", Wartosc(wzor(1, 'a'))},
                          {"TEKST2", Wartosc(wzor(1, 'b'))},
                          {"KONTROLA", Wartosc(kontrolaWersji(1))}});
    o.odblokujRekordy();
    utrwalZapisaneTabele();
    // A look at the records after the sync proves the index stamps again.
    o.idzDo(3);
    o.idzDo(21);
    PULAZBIOROW().zamknijWszystkie(); // parked, not closed
}

// The program's end with tables parked in the registry (closed by their areas, the descriptors
// kept): each is closed by the destruction of statics, which must find what its close uses still
// there (the sets of devices and of notices among them), as the sanitizer build checks. Records
// written and a row appended before are all in the table, its count in the header, and the
// journal goes with its last user.
TEST(DziennikRekordow, ProgramEndWithTablesParkedClosesThemWhole)
{
    TabelaWersjiZamknieta w;
    const fs::path& p = w.p;
    const pid_t dziecko = ::fork();
    ASSERT_GE(dziecko, 0);
    if (dziecko == 0) {
        ::setenv("JX_KONIEC_Z_ODLOZONYMI", p.c_str(), 1);
        ::execl("/proc/self/exe", "pisarz", "--gtest_filter=PisarzDziennika.KonczyZTabelamiOdlozonymi",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int stan = 0;
    ASSERT_EQ(::waitpid(dziecko, &stan, 0), dziecko);
    ASSERT_TRUE(WIFEXITED(stan)) << "the end of the program ended by a signal";
    EXPECT_EQ(WEXITSTATUS(stan), 0);
    EXPECT_FALSE(fs::exists(plikDziennika(p))) << "the parked table's journal left behind";
    EXPECT_EQ(liczbaWNaglowku(p), 21u);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    EXPECT_EQ(o.liczbaRekordow(), 21u);
    for (const auto& [numer, oczekiwana] : std::vector<std::pair<std::uint32_t, long>>{{3, 2}, {7, 1}, {21, 1}}) {
        o.idzDo(numer);
        long wersja = 0;
        EXPECT_TRUE(caly(o, wersja)) << numer;
        EXPECT_EQ(wersja, oczekiwana) << numer;
    }
    PULAZBIOROW().zamknijWszystkie();
}

// A journal made where the system's random source refuses (a kernel without the call, a source
// not ready yet at boot): its rows' check words are still keyed ("SUMK", a key that is not
// zeros), never the unkeyed mix a typed text could steer.
TEST(DziennikRekordow, AJournalMadeWithoutTheRandomSourceStillHasKeyedWords)
{
    TabelaWersjiZamknieta w;
    const fs::path& p = w.p;
    const std::string opis = wDzieckuOpis([&] {
        // getrandom refused in this process (ENOSYS), everything else allowed.
        sock_filter filtr[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_getrandom, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program{static_cast<unsigned short>(sizeof filtr / sizeof filtr[0]), filtr};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            return std::string("no filter");
        unsigned char b[4];
        if (::syscall(SYS_getrandom, b, sizeof b, 0) != -1 || errno != ENOSYS) return std::string("getrandom works");
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        nastepnaWersja(o, 3);
        utrwalZapisaneTabele();
        const std::string d = testy::czytajPlik(plikDziennika(p));
        PULAZBIOROW().zamknijWszystkie();
        return "znak " + d.substr(60, 4) + (d.substr(448, 16) == std::string(16, '\0') ? " klucz zerowy" : " klucz");
    });
    EXPECT_EQ(opis, "znak SUMK klucz");
}

} // namespace testy_dziennik_rekordow
