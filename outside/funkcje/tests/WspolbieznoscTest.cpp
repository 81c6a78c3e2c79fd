// Two programs at one table: locks across processes (fork), a program killed half-way,
// files whose header and size disagree, and damaged files.

#include "DziennikRekordow.h"
#include "IndeksyTabel.h"
#include "InneStanowisko.h"
#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "PomocTabel.h"
#include "ProgramyRazem.h"
#include "SilnikXql.h"
#include "SkryptowanyRozmowca.h"
#include "Tekst.h"
#include "Trwalosc.h"
#include "Zbiory.h"

#include "BladWykonania.h"

#include <gtest/gtest.h>

#include <fstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace testy_wspolbieznosc {

using namespace jx;
using jx::testy::TymczasowyKorzen;
using jx::testy::wDziecku;
using jx::testy::Zamykanie;
namespace fs = std::filesystem;

namespace {

int czekajNa(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What another program sees of the lock bytes: F_GETLK from a descriptor of its own
// (a forked child inherits this program's open tables, so it asks the kernel directly).
// Only for a child: closing the descriptor drops every lock of the calling process.
bool zajeteDlaInnego(const fs::path& p, std::int64_t bajt, short typ = F_WRLCK)
{
    const int fd = ::open(p.c_str(), O_RDWR);
    struct flock fl {};
    fl.l_type = typ;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(bajt);
    fl.l_len = 1;
    ::fcntl(fd, F_GETLK, &fl);
    ::close(fd);
    return fl.l_type != F_UNLCK;
}

// Appends ile rows with NR 0, each written and released.
void dopiszZera(ObszarRoboczy& o, int ile)
{
    for (int i = 0; i < ile; ++i) {
        o.dopisz();
        o.ustawPole("NR", Wartosc(0));
        o.odblokujRekordy();
    }
}

fs::path tabelaLicznika(const TymczasowyKorzen& k)
{
    const fs::path p = k.korzen / "LICZNIK.DBF";
    TabelaDbf::utworz(p, {{"KTO", 'N', 10, 0}, {"NR", 'N', 10, 0}, {"OPIS", 'M', 10, 0}});
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    o.dopisz();
    o.ustawPole("NR", Wartosc(0));
    PULAZBIOROW().zamknijWszystkie();
    return p;
}

} // namespace

TEST(Wspolbieznosc, TwoProcessesUpdatingAndAppendingLoseNothing)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = tabelaLicznika(k);
    constexpr int kPowtorzen = 400;
    auto praca = [&](int kto) {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        for (int i = 1; i <= kPowtorzen; ++i) {
            o.idzDo(1);
            o.wymusBlokadeRekordu();
            o.ustawPole("NR", Wartosc(o.pole("NR").liczba() + 1));
            o.odblokujRekordy();
            o.dopisz();
            o.ustawPole("KTO", Wartosc(kto));
            o.ustawPole("NR", Wartosc(i));
            o.ustawPole("OPIS", Wartosc("wiersz " + std::to_string(kto) + "/" + std::to_string(i)));
            o.odblokujRekordy();
        }
    };
    const pid_t a = wDziecku([&] { praca(1); });
    const pid_t b = wDziecku([&] { praca(2); });
    ASSERT_EQ(czekajNa(a), 0);
    ASSERT_EQ(czekajNa(b), 0);

    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    EXPECT_EQ(o.liczbaRekordow(), 1u + 2 * kPowtorzen);
    o.idzDo(1);
    EXPECT_EQ(o.pole("NR").liczba(), 2 * kPowtorzen);
    std::set<std::pair<int, int>> wiersze;
    for (o.pomin(); !o.eof(); o.pomin()) {
        const int kto = static_cast<int>(o.pole("KTO").liczba());
        const int nr = static_cast<int>(o.pole("NR").liczba());
        EXPECT_EQ(o.pole("OPIS").tekst(), "wiersz " + std::to_string(kto) + "/" + std::to_string(nr));
        wiersze.insert({kto, nr});
    }
    EXPECT_EQ(wiersze.size(), 2u * kPowtorzen);
}

// Five programs of three threads each increment four shared records under their locks for a
// while (JX_WATKI_SEKUNDY, 6 s by default), never making their writes durable themselves: a
// write keeps its record's lock until its program syncs, so each wait must make its program's
// pending writes durable first and keep doing so while it waits (other threads add new ones).
// No lock is refused after the bound and no increment is lost.
TEST(Wspolbieznosc, ThreadsOfSeveralProgramsNeverStallOnEachOthersPendingWrites)
{
    TymczasowyKorzen k;
    Zamykanie z;
    // With an index file: each write is a change of the table and its index under the change lock.
    struct Tagi {
        Tagi() { ustawTagiTabeli("LICZNIKI", {{"NR", "STR(NR,10)"}}); }
        ~Tagi() { ustawTagiTabeli("LICZNIKI", {}); }
    } tagi;
    const fs::path p = k.korzen / "LICZNIKI.DBF";
    TabelaDbf::utworz(p, {{"NR", 'N', 10, 0}});
    {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        dopiszZera(o, 4);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    }
    const char* s = std::getenv("JX_WATKI_SEKUNDY");
    const auto czas = std::chrono::seconds(s && *s ? std::atol(s) : 6);
    constexpr int kProgramow = 5, kWatkow = 3;
    std::vector<pid_t> programy;
    for (int n = 0; n < kProgramow; ++n)
        programy.push_back(wDziecku([&, n] {
            std::atomic<long> zwiekszen{0}, odmow{0};
            std::string pierwszaOdmowa;
            std::mutex blokada;
            const auto koniec = std::chrono::steady_clock::now() + czas;
            std::vector<std::thread> watki;
            for (int w = 0; w < kWatkow; ++w)
                watki.emplace_back([&, w] {
                    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
                    std::uint32_t r = static_cast<std::uint32_t>(n * kWatkow + w);
                    while (std::chrono::steady_clock::now() < koniec) {
                        r = (r * 1103515245u + 12345u) & 0x7fffffffu;
                        o.idzDo(r % 4 + 1);
                        try {
                            o.wymusBlokadeRekordu();
                        } catch (const BladWykonania& b) {
                            ++odmow;
                            std::lock_guard l(blokada);
                            if (pierwszaOdmowa.empty()) pierwszaOdmowa = b.tekst();
                            continue;
                        }
                        o.ustawPole("NR", Wartosc(o.pole("NR").liczba() + 1));
                        o.odblokujRekordy();
                        ++zwiekszen;
                    }
                    PULAZBIOROW().zamknijWszystkie();
                });
            for (auto& t : watki)
                t.join();
            TabelaDbf::zamknijNieuzywane();
            std::ofstream(k.korzen / ("wynik-" + std::to_string(n))) << zwiekszen.load() << " " << odmow.load() << "\n"
                                                                     << pierwszaOdmowa << "\n";
        }));
    for (pid_t pid : programy)
        EXPECT_EQ(czekajNa(pid), 0);
    long zwiekszen = 0, odmow = 0;
    for (int n = 0; n < kProgramow; ++n) {
        std::ifstream f(k.korzen / ("wynik-" + std::to_string(n)));
        long a = 0, b = 0;
        f >> a >> b;
        std::string pierwsza;
        std::getline(f, pierwsza);
        std::getline(f, pierwsza);
        EXPECT_EQ(b, 0) << "program " << n << ": " << pierwsza;
        zwiekszen += a;
        odmow += b;
    }
    EXPECT_GT(zwiekszen, 0);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    long suma = 0;
    for (o.naPoczatek(); !o.eof(); o.pomin())
        suma += static_cast<long>(o.pole("NR").liczba());
    EXPECT_EQ(suma, zwiekszen) << "increments lost";
}

// Programs of three threads each increment forty records under their locks while other
// programs are killed and started again; some increments are made durable at once, the rest wait
// pending (the kills find them so). Every increment a program saw made durable is logged; no two
// logged increments may give a record the same value (the second started from a lost version),
// no program may read a record below what it wrote there, and each record ends at least at its
// highest logged value. Short here; JX_ZAPISY_POD_BLOKADA="seconds seed seed ..." runs longer
// and over given seeds.
TEST(Wspolbieznosc, IncrementsUnderARecordLockSurviveKillsOfOtherWriters)
{
    long sekund = 3;
    std::vector<std::uint32_t> ziarna;
    if (const char* s = std::getenv("JX_ZAPISY_POD_BLOKADA"); s && *s) {
        std::istringstream we(s);
        we >> sekund;
        for (std::uint32_t z; we >> z;)
            ziarna.push_back(z);
    }
    if (ziarna.empty())
        ziarna.push_back(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    struct Tagi {
        Tagi() { ustawTagiTabeli("LICZNIKI", {{"NR", "STR(NR,10)"}}); }
        ~Tagi() { ustawTagiTabeli("LICZNIKI", {}); }
    } tagi;
    constexpr std::uint32_t kRekordow = 40;
    constexpr int kProgramow = 5, kWatkow = 3;
    for (const std::uint32_t ziarno : ziarna) {
        SCOPED_TRACE("ziarno " + std::to_string(ziarno));
        TymczasowyKorzen k;
        Zamykanie z;
        const fs::path p = k.korzen / "LICZNIKI.DBF";
        TabelaDbf::utworz(p, {{"NR", 'N', 10, 0}, {"OPIS", 'C', 200, 0}});
        {
            dopiszZera(*PULAZBIOROW().obszar(PULAZBIOROW().otworz(p)), static_cast<int>(kRekordow));
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
        }
        const auto koniec = std::chrono::steady_clock::now() + std::chrono::seconds(sekund);
        const auto program = [&](int numer) {
            return wDziecku([&, numer] {
                const int log = ::open((k.korzen / ("log-" + std::to_string(numer))).c_str(),
                                       O_WRONLY | O_CREAT | O_APPEND, 0644);
                std::mutex blokada;
                std::vector<long> napisane(kRekordow + 1, 0);
                const auto zapiszLinie = [&](const std::string& t) {
                    if (::write(log, t.data(), t.size()) != static_cast<ssize_t>(t.size())) throw 1;
                };
                std::vector<std::thread> watki;
                for (int w = 0; w < kWatkow; ++w)
                    watki.emplace_back([&, w] {
                        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
                        std::uint32_t r = ziarno ^ static_cast<std::uint32_t>(numer * 7919 + w * 104729);
                        std::vector<std::pair<std::uint32_t, long>> niezalogowane;
                        const auto loguj = [&] {
                            utrwalZapisaneTabele();
                            std::string t;
                            for (const auto& [rek, v] : niezalogowane)
                                t += std::to_string(rek) + " " + std::to_string(v) + "\n";
                            niezalogowane.clear();
                            std::lock_guard l(blokada);
                            zapiszLinie(t);
                        };
                        while (std::chrono::steady_clock::now() < koniec) {
                            r = (r * 1103515245u + 12345u) & 0x7fffffffu;
                            const std::uint32_t rek = (r >> 8) % kRekordow + 1;
                            o.idzDo(rek);
                            try {
                                o.wymusBlokadeRekordu();
                            } catch (const BladWykonania& b) {
                                std::lock_guard l(blokada);
                                zapiszLinie("odmowa " + b.tekst() + "\n");
                                continue;
                            }
                            const long v = static_cast<long>(o.pole("NR").liczba());
                            {
                                std::lock_guard l(blokada);
                                if (v < napisane[rek])
                                    zapiszLinie("cofniety " + std::to_string(rek) + " " + std::to_string(v) +
                                                " po " + std::to_string(napisane[rek]) + "\n");
                                napisane[rek] = std::max(napisane[rek], v + 1);
                            }
                            o.ustawPole("NR", Wartosc(v + 1));
                            o.ustawPole("OPIS", Wartosc(std::string(1 + r % 190, static_cast<char>('a' + v % 26))));
                            o.odblokujRekordy();
                            niezalogowane.emplace_back(rek, v + 1);
                            if (r % 5 == 0) loguj();
                        }
                        loguj();
                        PULAZBIOROW().zamknijWszystkie();
                    });
                for (auto& t : watki)
                    t.join();
                TabelaDbf::zamknijNieuzywane();
            });
        };
        std::vector<std::pair<pid_t, int>> zywe;
        int programow = 0;
        for (; programow < kProgramow; ++programow)
            zywe.emplace_back(program(programow), programow);
        std::uint32_t los = ziarno;
        int zabitych = 0;
        while (std::chrono::steady_clock::now() + std::chrono::milliseconds(200) < koniec) {
            los = los * 1103515245u + 12345u;
            std::this_thread::sleep_for(std::chrono::milliseconds(50 + (los >> 16) % 300));
            const std::size_t ktory = (los >> 8) % zywe.size();
            ::kill(zywe[ktory].first, SIGKILL);
            czekajNa(zywe[ktory].first);
            ++zabitych;
            zywe[ktory] = {program(programow), programow};
            ++programow;
        }
        for (const auto& [pid, n] : zywe)
            EXPECT_EQ(czekajNa(pid), 0) << "program " << n;

        std::vector<long> najwyzszy(kRekordow + 1, 0);
        std::set<std::pair<std::uint32_t, long>> zalogowane;
        long zwiekszen = 0, podwojnych = 0;
        for (int n = 0; n < programow; ++n) {
            std::ifstream f(k.korzen / ("log-" + std::to_string(n)));
            for (std::string linia; std::getline(f, linia);) {
                std::istringstream we(linia);
                std::uint32_t rek = 0;
                long v = 0;
                if (!(we >> rek >> v)) {
                    ADD_FAILURE() << "program " << n << ": " << linia;
                    continue;
                }
                ++zwiekszen;
                if (!zalogowane.insert({rek, v}).second) {
                    if (++podwojnych <= 5) ADD_FAILURE() << "record " << rek << " given " << v << " twice";
                }
                najwyzszy[rek] = std::max(najwyzszy[rek], v);
            }
        }
        EXPECT_EQ(podwojnych, 0) << "increments lost, " << zabitych << " kills";
        std::printf("seed %u: %ld increments made durable by %d programs, %d of them killed\n", ziarno, zwiekszen,
                    programow, zabitych);
        EXPECT_GT(zwiekszen, 0);
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        for (std::uint32_t rek = 1; rek <= kRekordow; ++rek) {
            o.idzDo(rek);
            EXPECT_GE(static_cast<long>(o.pole("NR").liczba()), najwyzszy[rek]) << "record " << rek;
        }
        PULAZBIOROW().zamknijWszystkie();
    }
}

// Run as another program by the test below: writes 100 into record 2 of JX_KROK_PLIK and is
// killed at the step JX_KROK_NAZWA of the journal (the write's entry marked pending, or given
// back once the write is in place).
TEST(PisarzKrokow, PiszeIGinieWKroku)
{
    const char* plik = std::getenv("JX_KROK_PLIK");
    if (!plik) GTEST_SKIP() << "only run as another program by WriterKilledAtAnyStepOfItsEntryHidesNoWriteOfOthers";
    DziennikRekordow::ustawKrok([](const char* krok) {
        if (std::strcmp(krok, std::getenv("JX_KROK_NAZWA")) == 0) ::raise(SIGKILL);
    });
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(plik));
    o.idzDo(2);
    o.wymusBlokadeRekordu();
    o.ustawPole("NR", Wartosc(100));
    o.odblokujRekordy();
    utrwalZapisaneTabele();
}

// A writer killed between any two steps of its pending entry (marked, counted in its regions;
// given back, no longer counted) while another program keeps using the table: that program's
// own writes of records of the same region are still read back at its next lock of them (a
// region's count of pending entries never drops below the entries there, so no read passes
// over one), and every increment it makes is kept.
TEST(Wspolbieznosc, WriterKilledAtAnyStepOfItsEntryHidesNoWriteOfOthers)
{
    for (const char* krok : {"zapis", "zwolnienie"}) {
        SCOPED_TRACE(krok);
        TymczasowyKorzen k;
        Zamykanie z;
        const fs::path p = k.korzen / "KROKI.DBF";
        TabelaDbf::utworz(p, {{"NR", 'N', 10, 0}});
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        dopiszZera(o, 4);
        utrwalZapisaneTabele();
        const pid_t dziecko = ::fork();
        ASSERT_NE(dziecko, -1);
        if (dziecko == 0) {
            ::setenv("JX_KROK_PLIK", p.c_str(), 1);
            ::setenv("JX_KROK_NAZWA", krok, 1);
            ::execl("/proc/self/exe", "pisarz", "--gtest_filter=PisarzKrokow.PiszeIGinieWKroku",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int stan = 0;
        ASSERT_EQ(::waitpid(dziecko, &stan, 0), dziecko);
        ASSERT_TRUE(WIFSIGNALED(stan) && WTERMSIG(stan) == SIGKILL) << stan;
        // This program, which had the table open all along, goes on writing records 2 and 3.
        long ostatni2 = -1;
        for (int i = 0; i < 6; ++i) {
            const std::uint32_t rekord = 2 + i % 2;
            o.idzDo(rekord);
            o.wymusBlokadeRekordu();
            const long v = static_cast<long>(o.pole("NR").liczba());
            if (rekord == 2 && ostatni2 >= 0) {
                EXPECT_EQ(v, ostatni2) << "record 2 read below this program's own write";
            }
            o.ustawPole("NR", Wartosc(v + 1));
            o.odblokujRekordy();
            if (rekord == 2) ostatni2 = v + 1;
            o.wymusBlokadeRekordu();
            EXPECT_EQ(static_cast<long>(o.pole("NR").liczba()), v + 1) << "record " << rekord << ", step " << i;
            o.odblokujRekordy();
        }
        utrwalZapisaneTabele();
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        ObszarRoboczy& n = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        n.idzDo(2);
        EXPECT_EQ(static_cast<long>(n.pole("NR").liczba()), ostatni2);
        PULAZBIOROW().zamknijWszystkie();
    }
}

TEST(Wspolbieznosc, RecordLockedInAnotherProcessIsRefusedUntilReleased)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = tabelaLicznika(k);
    int doDziecka[2], doRodzica[2];
    ASSERT_EQ(::pipe(doDziecka), 0);
    ASSERT_EQ(::pipe(doRodzica), 0);
    const pid_t dziecko = wDziecku([&] {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        o.idzDo(1);
        if (!o.zablokujRekord()) throw 1;
        // A second area of the same file, closed: must not drop the first one's lock.
        const int drugi = PULAZBIOROW().otworz(p);
        PULAZBIOROW().zamknij(drugi);
        char c = 'z';
        if (::write(doRodzica[1], &c, 1) != 1) throw 1;
        if (::read(doDziecka[0], &c, 1) != 1) throw 1; // hold until told
        o.odblokujRekordy();
        c = 'o';
        if (::write(doRodzica[1], &c, 1) != 1) throw 1;
        if (::read(doDziecka[0], &c, 1) != 1) throw 1;
    });
    char c;
    ASSERT_EQ(::read(doRodzica[0], &c, 1), 1);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    o.idzDo(1);
    EXPECT_FALSE(o.zablokujRekord());
    EXPECT_FALSE(o.zablokujPlik(false));
    EXPECT_THROW(TabelaDbf::otworz(p, TrybOtwarcia::Wylaczny), BladWykonania);
    ASSERT_EQ(::write(doDziecka[1], "x", 1), 1);
    ASSERT_EQ(::read(doRodzica[0], &c, 1), 1);
    EXPECT_TRUE(o.zablokujRekord());
    o.odblokujRekordy();
    ASSERT_EQ(::write(doDziecka[1], "x", 1), 1);
    EXPECT_EQ(czekajNa(dziecko), 0);
}

TEST(Wspolbieznosc, ProcessKilledWhileAppendingLeavesEveryCommittedRow)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = tabelaLicznika(k);
    int potok[2];
    ASSERT_EQ(::pipe(potok), 0);
    const pid_t dziecko = wDziecku([&] {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        for (int i = 2;; ++i) {
            o.dopisz();
            o.ustawPole("NR", Wartosc(i));
            o.ustawPole("OPIS", Wartosc(std::string(700, 'm') + std::to_string(i)));
            o.odblokujRekordy();
            if (::write(potok[1], &i, sizeof i) != sizeof i) throw 1;
        }
    });
    ::close(potok[1]);
    int ostatni = 0, i = 0;
    while (ostatni < 400 && ::read(potok[0], &i, sizeof i) == sizeof i)
        ostatni = i;
    ::kill(dziecko, SIGKILL);
    czekajNa(dziecko);
    while (::read(potok[0], &i, sizeof i) == sizeof i)
        ostatni = i;
    ::close(potok[0]);

    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    ASSERT_GE(o.liczbaRekordow(), static_cast<std::uint32_t>(ostatni));
    EXPECT_LE(o.liczbaRekordow(), static_cast<std::uint32_t>(ostatni) + 1); // at most the row in progress
    for (int n = 2; n <= ostatni; ++n) {
        o.idzDo(static_cast<std::uint32_t>(n));
        ASSERT_EQ(o.pole("NR").liczba(), n);
        ASSERT_EQ(o.pole("OPIS").tekst(), std::string(700, 'm') + std::to_string(n));
    }
    // The file takes further appends after the stop.
    o.dopisz();
    o.ustawPole("NR", Wartosc(-1));
    o.odblokujRekordy();
    EXPECT_EQ(o.pole("NR").liczba(), -1);
}

// A header's count and a file's size that disagree: the table shows the records both give
// and a read never writes the file; the bytes past those records are kept beside it and the
// user is told once. An append goes right after the records the header's count gives.
TEST(PlikDbf, HeaderCountAndSizeThatDisagreeAreReadAsFarAsBothGoAndNeverRewritten)
{
    TymczasowyKorzen k;
    Zamykanie z;
    struct Przypadek {
        const char* opis;
        std::function<void(std::string&, std::size_t dlugoscRekordu)> zmiana;
        std::uint32_t widoczne;    // the records shown
        std::uint32_t dopisany;    // the number the next append gets
        std::string reszta;        // the bytes kept beside the table ("" when none)
        const char* powiadomienie; // what the user is told (nullptr: nothing)
    };
    const std::size_t dl = 16;
    const std::string rekord4 = " " + std::string(dl - 1, 'n');
    const Przypadek przypadki[] = {
        {"record written, count not",
         [&](std::string& b, std::size_t) {
             b.pop_back(); // the end-of-file byte
             b += rekord4 + '\x1a';
         },
         3, 4, rekord4,
         "jest dłuższy, niż podaje jego nagłówek (liczba rekordów w nagłówku: 3, pełnych rekordów w pliku: 4). "
         "Bajty za ostatnim rekordem podanym w nagłówku zachowano w pliku"},
        {"count past the end", [](std::string& b, std::size_t) { b[4] = 9; }, 3, 4, "",
         "jest krótszy, niż podaje jego nagłówek (liczba rekordów w nagłówku: 9, pełnych rekordów w pliku: 3)."},
        {"cut inside the last record", [](std::string& b, std::size_t) { b.resize(b.size() - 7); }, 2, 3,
         std::string(" ") + "    3" + "    ",
         "jest krótszy, niż podaje jego nagłówek (liczba rekordów w nagłówku: 3, pełnych "
         "rekordów w pliku: 2). Bajty niepełnego rekordu zachowano w pliku"},
        {"half a record at the end", [](std::string& b, std::size_t dl) { b += std::string(dl / 2, 'x'); }, 3, 4,
         "\x1a" + std::string(dl / 2, 'x'),
         "jest dłuższy, niż podaje jego nagłówek (liczba rekordów w nagłówku: 3, pełnych rekordów w pliku: 3). "
         "Bajty za ostatnim rekordem podanym w nagłówku zachowano w pliku"},
        {"no end-of-file byte", [](std::string& b, std::size_t) { b.pop_back(); }, 3, 4, "", nullptr},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        const fs::path p = k.korzen / "NAPRAWA.DBF";
        for (const auto& e : fs::directory_iterator(k.korzen))
            fs::remove(e.path());
        TabelaDbf::utworz(p, {{"NR", 'N', 5, 0}, {"TEKST", 'C', 10, 0}});
        {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            for (int i = 1; i <= 3; ++i) {
                o.dopisz();
                o.ustawPole("NR", Wartosc(i));
            }
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
        }
        std::string bajty = testy::czytajPlik(p);
        c.zmiana(bajty, dl);
        testy::zapiszPlik(p, bajty);
        const fs::path reszta = p.string() + ".reszta-" + std::to_string(c.widoczne + 1);
        std::vector<std::string> powiadomienia;
        {
            testy::SkryptowanyRozmowca rozmowca;
            if (c.powiadomienie) {
                std::string tekst = std::string("Plik tabeli NAPRAWA ") + c.powiadomienie;
                if (!c.reszta.empty()) tekst += " \"" + reszta.string() + "\".";
                tekst += " Plik tabeli pozostaje bez zmian do naprawy bazy danych (Administracja, Naprawa bazy danych) "
                         "albo do najbliższego dopisania rekordu";
                tekst += c.reszta.empty() ? "." : ", które usunie te bajty z pliku tabeli.";
                rozmowca.oczekujPowiadomienia(tekst);
            }
            // Opened twice in two ways, walked, read: told once, and not one byte written.
            for (TrybOtwarcia tryb : {TrybOtwarcia::Wspolny, TrybOtwarcia::Wylaczny}) {
                ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p, tryb));
                EXPECT_EQ(o.liczbaRekordow(), c.widoczne);
                int widziane = 0;
                for (o.naPoczatek(); !o.eof(); o.pomin())
                    EXPECT_EQ(o.pole("NR").liczba(), ++widziane);
                EXPECT_EQ(widziane, static_cast<int>(c.widoczne));
                PULAZBIOROW().zamknijWszystkie();
                TabelaDbf::zamknijNieuzywane();
            }
        }
        EXPECT_EQ(testy::czytajPlik(p), bajty);
        EXPECT_EQ(fs::exists(reszta), !c.reszta.empty());
        if (!c.reszta.empty()) {
            EXPECT_EQ(testy::czytajPlik(reszta), c.reszta);
        }

        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        o.dopisz(); // the next row goes right after the records the header gives
        EXPECT_EQ(o.numerRekordu(), c.dopisany);
        PULAZBIOROW().zamknijWszystkie();
        const std::string po = testy::czytajPlik(p);
        EXPECT_EQ(po.size(), 32 + 2 * 32 + 1 + dl * c.dopisany + 1);
        EXPECT_EQ(static_cast<unsigned char>(po[4]), c.dopisany);
    }
}

// A year's table cut short by 50 bytes: the user is told which table and year and where the
// partial row's bytes are; the file stays as it was until the repair sets its count.
TEST(PlikDbf, CutTableIsToldOnceAndTheRepairSetsItsCount)
{
    TymczasowyKorzen k;
    Zamykanie z;
    fs::create_directories(k.korzen / "2024");
    const fs::path p = k.korzen / "2024" / "OBROTYT.DBF";
    ASSERT_TRUE(XDLCREATE((k.korzen / "2024" / "OBROTYT").string(), "OBROTYT"));
    std::size_t dl = 0;
    {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        dl = o.tabela().dlugoscRekordu();
        ASSERT_GT(dl, 50u);
        for (int i = 1; i <= 5; ++i) {
            o.dopisz();
            o.ustawPole("ROK", Wartosc(2024));
            o.ustawPole("NUMER", Wartosc(i));
        }
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    }
    std::string bajty = testy::czytajPlik(p);
    const std::size_t naglowek = bajty.size() - 5 * dl - 1;
    const std::string piaty = bajty.substr(naglowek + 4 * dl, dl);
    bajty.resize(bajty.size() - 50);
    testy::zapiszPlik(p, bajty);
    const fs::path reszta = p.string() + ".reszta-5";
    {
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPowiadomienia(
            "Plik tabeli OBROTYT roku 2024 jest krótszy, niż podaje jego nagłówek (liczba rekordów w nagłówku: 5, "
            "pełnych "
            "rekordów w pliku: 4). Bajty niepełnego rekordu zachowano w pliku \"" +
            reszta.string() +
            "\". Plik tabeli pozostaje bez zmian do naprawy bazy danych (Administracja, Naprawa bazy danych) "
            "albo do najbliższego dopisania rekordu, które usunie te bajty z pliku tabeli.");
        for (int i = 0; i < 3; ++i) {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            EXPECT_EQ(o.liczbaRekordow(), 4u);
            o.idzDo(4); // (its index files still list the fifth row: built again by the maintenance run)
            EXPECT_EQ(o.pole("NUMER").liczba(), 4);
            PULAZBIOROW().zamknijWszystkie();
        }
    }
    EXPECT_EQ(testy::czytajPlik(p), bajty);
    EXPECT_EQ(testy::czytajPlik(reszta), piaty.substr(0, dl - 49)); // the end-of-file byte was cut too

    // The repair: the count set to the four whole records, the bytes kept once.
    auto t = TabelaDbf::otworz(p, TrybOtwarcia::Wspolny);
    const auto n = t->ustawLiczbeRekordowWedlugPliku(&k);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->wNaglowku, 5u);
    EXPECT_EQ(n->wPliku, 4u);
    EXPECT_EQ(n->plikReszty, reszta);
    EXPECT_TRUE(n->ustawiona);
    EXPECT_EQ(t->liczbaRekordow(), 4u);
    EXPECT_FALSE(t->ustawLiczbeRekordowWedlugPliku(&k)) << "a second repair finds nothing";
    t.reset();
    const std::string po = testy::czytajPlik(p);
    EXPECT_EQ(static_cast<unsigned char>(po[4]), 4);
    // The partial row's bytes, kept beside the table, are cut away; no record byte is changed.
    EXPECT_EQ(po.substr(naglowek), bajty.substr(naglowek, 4 * dl) + '\x1a');
    std::vector<fs::path> reszty;
    for (const auto& e : fs::directory_iterator(p.parent_path()))
        if (e.path().filename().string().find(".reszta") != std::string::npos) reszty.push_back(e.path());
    EXPECT_EQ(reszty, std::vector<fs::path>{reszta});
}

// A few bytes after the end-of-file byte of a file whose count is right: the repair keeps them
// beside the table and cuts them away, so the next open finds the file whole.
TEST(PlikDbf, RepairKeepsAndCutsBytesPastTheLastWholeRecord)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = k.korzen / "RESZTA.DBF";
    TabelaDbf::utworz(p, {{"NR", 'N', 5, 0}});
    {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        for (int i = 1; i <= 3; ++i) {
            o.dopisz();
            o.ustawPole("NR", Wartosc(i));
        }
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    }
    const std::string caly = testy::czytajPlik(p);
    testy::zapiszPlik(p, caly + "xyz");
    auto t = TabelaDbf::otworz(p, TrybOtwarcia::Wspolny);
    const auto n = t->ustawLiczbeRekordowWedlugPliku(&k);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->wNaglowku, 3u);
    EXPECT_EQ(n->wPliku, 3u);
    EXPECT_EQ(n->plikReszty, fs::path(p.string() + ".reszta-4"));
    EXPECT_EQ(testy::czytajPlik(n->plikReszty), "\x1axyz");
    EXPECT_FALSE(t->ustawLiczbeRekordowWedlugPliku(&k)) << "a second repair finds nothing";
    t.reset();
    EXPECT_EQ(testy::czytajPlik(p).substr(32), caly.substr(32)) << "the records and the end-of-file byte";
}

namespace {

// A year's OBROTYT of rows numbered 1 .. n (warehouse "M" + the number), closed.
std::size_t tabelaObrotowRoku(const fs::path& p, int n)
{
    fs::create_directories(p.parent_path());
    EXPECT_TRUE(XDLCREATE((p.parent_path() / "OBROTYT").string(), "OBROTYT"));
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    const std::size_t dl = o.tabela().dlugoscRekordu();
    for (int i = 1; i <= n; ++i) {
        o.dopisz();
        o.ustawPole("ROK", Wartosc(2024));
        o.ustawPole("NUMER", Wartosc(i));
        o.ustawPole("MAGAZYN", Wartosc("M" + std::to_string(i)));
    }
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    return dl;
}

// The rows of the area's order numer (0: record order), walked from the top, or from the
// bottom: record number and NUMER of each, in record order.
std::vector<std::pair<std::uint32_t, int>> wierszePorzadku(ObszarRoboczy& o, int numer, bool odKonca = false)
{
    ustawPorzadekObszaru(o, numer);
    std::vector<std::pair<std::uint32_t, int>> w;
    if (odKonca) {
        for (o.naKoniec(); !o.bof(); o.pomin(-1))
            w.emplace_back(o.numerRekordu(), static_cast<int>(o.pole("NUMER").liczba()));
    } else {
        for (o.naPoczatek(); !o.eof(); o.pomin())
            w.emplace_back(o.numerRekordu(), static_cast<int>(o.pole("NUMER").liczba()));
    }
    std::sort(w.begin(), w.end());
    return w;
}

} // namespace

// Bytes past the header's count (a whole valid record, a whole garbage one, a few bytes) go
// to the file beside the table before an append writes there: the append takes the number
// after the header's count, so no such bytes become a row and every row is in every index.
TEST(PlikDbf, AppendAfterBytesPastTheHeadersCountKeepsThemAndEveryRowIsInEveryTag)
{
    TymczasowyKorzen k;
    Zamykanie z;
    struct Przypadek {
        const char* opis;
        const char* rok;
        bool calyRekord;    // a sixth record past the count of 5 (else 7 bytes after the end-of-file byte)
        bool smieci;        // that record's bytes are garbage
        const char* wPliku; // whole records the message gives
    };
    const Przypadek przypadki[] = {
        {"a valid record past the count", "2021", true, false, "6"},
        {"a garbage record past the count", "2022", true, true, "6"},
        {"a few bytes past the last record", "2023", false, false, "5"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        const fs::path p = k.korzen / c.rok / "OBROTYT.DBF";
        const std::size_t dl = tabelaObrotowRoku(p, c.calyRekord ? 6 : 5);
        std::string bajty = testy::czytajPlik(p);
        const std::size_t naglowek = bajty.size() - (c.calyRekord ? 6 : 5) * dl - 1;
        if (c.smieci) bajty.replace(naglowek + 5 * dl, dl, std::string(dl, 'Z'));
        if (!c.calyRekord) bajty += "\x01\x02garba";
        bajty[4] = 5;
        testy::zapiszPlik(p, bajty);
        const std::string reszta = bajty.substr(naglowek + 5 * dl, c.calyRekord ? dl : 8);
        const fs::path plikReszty = p.string() + ".reszta-6";
        {
            testy::SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujPowiadomienia(
                std::string("Plik tabeli OBROTYT roku ") + c.rok +
                " jest dłuższy, niż podaje jego nagłówek (liczba rekordów w nagłówku: 5, pełnych rekordów w pliku: " +
                c.wPliku + "). Bajty za ostatnim rekordem podanym w nagłówku zachowano w pliku \"" +
                plikReszty.string() +
                "\". Plik tabeli pozostaje bez zmian do naprawy bazy danych (Administracja, Naprawa bazy danych) "
                "albo do najbliższego dopisania rekordu, które usunie te bajty z pliku tabeli.");
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            EXPECT_EQ(o.liczbaRekordow(), 5u);
            o.dopisz();
            EXPECT_EQ(o.numerRekordu(), 6u) << "right after the header's count";
            o.ustawPole("ROK", Wartosc(2024));
            o.ustawPole("NUMER", Wartosc(7));
            o.ustawPole("MAGAZYN", Wartosc("M7"));
            PULAZBIOROW().zamknijWszystkie();
        }
        EXPECT_EQ(testy::czytajPlik(plikReszty), reszta);
        const std::string po = testy::czytajPlik(p);
        EXPECT_EQ(static_cast<unsigned char>(po[4]), 6);
        EXPECT_EQ(po.size(), naglowek + 6 * dl + 1);

        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        const std::vector<std::pair<std::uint32_t, int>> oczekiwane{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 7}};
        for (int tag = 0; tag <= 2; ++tag)
            EXPECT_EQ(wierszePorzadku(o, tag), oczekiwane) << "order " << tag;
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    }
}

// A table two records longer than its header: the first read keeps both records whole in one
// file beside the table and says the next append removes them; the append does (under the
// append lock), so the file ends with its records and no later open finds anything to report.
TEST(PlikDbf, RecordsPastTheHeadersCountAreKeptOnceAndCutByTheNextAppend)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = k.korzen / "2024" / "OBROTYT.DBF";
    const std::size_t dl = tabelaObrotowRoku(p, 7);
    std::string bajty = testy::czytajPlik(p);
    const std::size_t naglowek = bajty.size() - 7 * dl - 1;
    bajty[4] = 5;
    testy::zapiszPlik(p, bajty);
    const fs::path plikReszty = p.string() + ".reszta-6";
    {
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPowiadomienia(
            "Plik tabeli OBROTYT roku 2024 jest dłuższy, niż podaje jego nagłówek (liczba rekordów w nagłówku: 5, "
            "pełnych rekordów w pliku: 7). Bajty za ostatnim rekordem podanym w nagłówku zachowano w pliku \"" +
            plikReszty.string() +
            "\". Plik tabeli pozostaje bez zmian do naprawy bazy danych (Administracja, Naprawa bazy danych) albo do "
            "najbliższego dopisania rekordu, które usunie te bajty z pliku tabeli.");
        {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            EXPECT_EQ(o.liczbaRekordow(), 5u);
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
        }
        EXPECT_EQ(testy::czytajPlik(p), bajty) << "a read changes nothing";
        {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            o.dopisz();
            EXPECT_EQ(o.numerRekordu(), 6u);
            o.ustawPole("ROK", Wartosc(2024));
            o.ustawPole("NUMER", Wartosc(8));
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
        }
        for (int i = 0; i < 3; ++i) {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            EXPECT_EQ(o.liczbaRekordow(), 6u);
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
        }
    }
    EXPECT_EQ(testy::czytajPlik(plikReszty), bajty.substr(naglowek + 5 * dl, 2 * dl)) << "both records, whole";
    const std::string po = testy::czytajPlik(p);
    EXPECT_EQ(static_cast<unsigned char>(po[4]), 6);
    EXPECT_EQ(po.size(), naglowek + 6 * dl + 1) << "the file ends with its records";
    EXPECT_EQ(po.substr(naglowek, 5 * dl), bajty.substr(naglowek, 5 * dl));
    std::vector<fs::path> reszty;
    for (const auto& e : fs::directory_iterator(p.parent_path()))
        if (e.path().filename().string().find(".reszta") != std::string::npos) reszty.push_back(e.path());
    EXPECT_EQ(reszty, std::vector<fs::path>{plikReszty});
    // Nothing left for the repair either.
    {
        auto t = TabelaDbf::otworz(p, TrybOtwarcia::Wspolny);
        EXPECT_FALSE(t->ustawLiczbeRekordowWedlugPliku(&k));
    }
    TabelaDbf::zamknijNieuzywane();

    // Bytes another program leaves past the records while the table is open: the append keeps
    // them, cuts them and says so.
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujPowiadomienia(
        "Plik tabeli OBROTYT roku 2024 jest dłuższy, niż podaje jego nagłówek (liczba rekordów w nagłówku: 6, "
        "pełnych rekordów w pliku: 6). Bajty za ostatnim rekordem podanym w nagłówku zachowano w pliku \"" +
        p.string() + ".reszta-7\". Usunięto je z pliku tabeli.");
    {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        std::ofstream(p, std::ios::binary | std::ios::app) << "xyz";
        o.dopisz();
        EXPECT_EQ(o.numerRekordu(), 7u);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    }
    EXPECT_EQ(testy::czytajPlik(p.string() + ".reszta-7"), "\x1axyz");
    EXPECT_EQ(testy::czytajPlik(p).size(), naglowek + 7 * dl + 1);
    PULAZBIOROW().obszar(PULAZBIOROW().otworz(p)); // told at the next open
    PULAZBIOROW().zamknijWszystkie();
}

// An append whose cut of the bytes past the records fails (the file may grow no further than
// its records) appends nothing and says why; what was to be told of the table meanwhile (here
// the open's notice of those bytes, held back) is still told, and the next append cuts them.
TEST(PlikDbf, AppendWhoseCutFailsKeepsTheTablesOtherNotices)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = k.korzen / "2024" / "OBROTYT.DBF";
    const std::size_t dl = tabelaObrotowRoku(p, 7);
    std::string bajty = testy::czytajPlik(p);
    const std::size_t naglowek = bajty.size() - 7 * dl - 1;
    bajty[4] = 5;
    testy::zapiszPlik(p, bajty);
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujPowiadomienia(
        "Plik tabeli OBROTYT roku 2024 jest dłuższy, niż podaje jego nagłówek (liczba rekordów w nagłówku: 5, "
        "pełnych rekordów w pliku: 7). Bajty za ostatnim rekordem podanym w nagłówku zachowano w pliku \"" +
        p.string() +
        ".reszta-6\". Plik tabeli pozostaje bez zmian do naprawy bazy danych (Administracja, Naprawa bazy danych) albo "
        "do najbliższego dopisania rekordu, które usunie te bajty z pliku tabeli.");
    {
        std::optional<TabelaDbf::WstrzymaniePowiadomien> wstrzymanie(std::in_place);
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        ASSERT_EQ(o.liczbaRekordow(), 5u);
        // No byte may be written at or past the end of the records: the cut's end mark fails.
        rlimit bylo{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &bylo), 0);
        const auto sygnal = ::signal(SIGXFSZ, SIG_IGN);
        rlimit granica = bylo;
        granica.rlim_cur = naglowek + 5 * dl;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &granica), 0);
        std::string blad;
        try {
            o.dopisz();
        } catch (const BladWykonania& e) {
            blad = e.what();
        }
        ::setrlimit(RLIMIT_FSIZE, &bylo);
        ::signal(SIGXFSZ, sygnal);
        EXPECT_NE(blad.find("Rekordu nie dopisano."), std::string::npos) << blad;
        EXPECT_EQ(o.liczbaRekordow(), 5u);
        wstrzymanie.reset();
        TabelaDbf::powiadomONiezgodnosciach();
        EXPECT_TRUE(rozmowca.wszystkiePokazane()) << "the open's notice was lost with the failed cut";
        o.dopisz();
        EXPECT_EQ(o.numerRekordu(), 6u);
        o.ustawPole("ROK", Wartosc(2024));
        o.ustawPole("NUMER", Wartosc(8));
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    }
    EXPECT_EQ(testy::czytajPlik(p.string() + ".reszta-6"), bajty.substr(naglowek + 5 * dl, 2 * dl));
    const std::string po = testy::czytajPlik(p);
    EXPECT_EQ(static_cast<unsigned char>(po[4]), 6);
    EXPECT_EQ(po.size(), naglowek + 6 * dl + 1) << "the file ends with its records";
}

// A table cut short inside its last record keeps index files that list that record: walks
// along every tag, both ways, a seek and a query pass over it as over a deleted row, with no
// error and no byte of the table or its index files changed.
TEST(PlikDbf, CutTableIsReadAlongEveryTagWithoutAnErrorOrAChangedByte)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = k.korzen / "2024" / "OBROTYT.DBF";
    tabelaObrotowRoku(p, 5);
    std::string bajty = testy::czytajPlik(p);
    bajty.resize(bajty.size() - 50);
    testy::zapiszPlik(p, bajty);
    std::vector<std::pair<fs::path, std::string>> pliki;
    for (const auto& e : fs::directory_iterator(p.parent_path()))
        pliki.emplace_back(e.path(), testy::czytajPlik(e.path()));
    ASSERT_EQ(std::count_if(pliki.begin(), pliki.end(), [](const auto& f) { return f.first.extension() == ".NTX"; }), 2)
        << "the two index files";

    const std::vector<std::pair<std::uint32_t, int>> oczekiwane{{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    {
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPowiadomienia(
            "Plik tabeli OBROTYT roku 2024 jest krótszy, niż podaje jego nagłówek (liczba rekordów w nagłówku: 5, "
            "pełnych rekordów w pliku: 4). Bajty niepełnego rekordu zachowano w pliku \"" +
            p.string() +
            ".reszta-5\". Plik tabeli pozostaje bez zmian do naprawy bazy danych (Administracja, "
            "Naprawa bazy danych) albo do najbliższego dopisania rekordu, które usunie te bajty z pliku "
            "tabeli.");
        for (int i = 0; i < 2; ++i) {
            const int obszar = PULAZBIOROW().otworz(p);
            ObszarRoboczy& o = *PULAZBIOROW().obszar(obszar);
            PULAZBIOROW().wybierz(obszar);
            for (int tag = 1; tag <= 2; ++tag) {
                SCOPED_TRACE(tag);
                EXPECT_EQ(wierszePorzadku(o, tag), oczekiwane);
                EXPECT_EQ(wierszePorzadku(o, tag, true), oczekiwane);
            }
            ustawPorzadekObszaru(o, 2);
            EXPECT_TRUE(DBSEEK(Wartosc("M4")));
            EXPECT_FALSE(DBSEEK(Wartosc("M5")));
            EXPECT_EQ(XQLLICZBA("FROM OBROTYT WHERE MAGAZYN={1}", std::vector<Wartosc>{Wartosc("M5")}), 0.0);
            EXPECT_EQ(XQLLICZBA("FROM OBROTYT WHERE MAGAZYN={1}", std::vector<Wartosc>{Wartosc("M4")}), 1.0);
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
        }
    }
    for (const auto& [plik, tresc] : pliki)
        EXPECT_TRUE(testy::czytajPlik(plik) == tresc) << plik;
}

TEST(PlikDbf, DamagedFileGivesAClearErrorNamingIt)
{
    TymczasowyKorzen k;
    Zamykanie z;
    struct Przypadek {
        const char* opis;
        std::function<void(std::string& dbf, std::string& dbt)> zmiana;
        const char* fragment;
    };
    const Przypadek przypadki[] = {
        {"empty file", [](std::string& b, std::string&) { b.clear(); }, "krótszy niż nagłówek"},
        {"cut inside the header", [](std::string& b, std::string&) { b.resize(40); }, "uszkodzony"},
        {"another format", [](std::string& b, std::string&) { b[0] = 0x30; }, "obsługiwanym formacie"},
        {"unknown code page", [](std::string& b, std::string&) { b[29] = 0x7F; }, "nieznaną stronę kodową (bajt 0x7F)"},
        {"record length", [](std::string& b, std::string&) { b[10] = 99; }, "długość rekordu"},
        {"field type", [](std::string& b, std::string&) { b[32 + 11] = 'X'; }, "nieznany typ pola"},
        {"header longer than file", [](std::string& b, std::string&) { b[9] = 0x7F; }, "długość nagłówka"},
        {"no end of fields", [](std::string& b, std::string&) { b[32 + 3 * 32] = 'A'; }, "uszkodzony"},
        {"memo file missing", [](std::string&, std::string& m) { m = "<usun>"; }, "Brak pliku memo"},
        {"memo file cut", [](std::string&, std::string& m) { m.resize(100); }, "krótszy niż nagłówek"},
    };
    for (const auto& c : przypadki) {
        const fs::path p = k.korzen / "USZKODZ.DBF";
        const fs::path m = k.korzen / "USZKODZ.DBT";
        fs::remove(p);
        fs::remove(m);
        TabelaDbf::utworz(p, {{"NR", 'N', 5, 0}, {"TEKST", 'C', 10, 0}, {"OPIS", 'M', 10, 0}});
        std::string dbf = testy::czytajPlik(p), dbt = testy::czytajPlik(m);
        c.zmiana(dbf, dbt);
        testy::zapiszPlik(p, dbf);
        if (dbt == "<usun>")
            fs::remove(m);
        else
            testy::zapiszPlik(m, dbt);
        try {
            TabelaDbf::otworz(p, TrybOtwarcia::Wspolny);
            ADD_FAILURE() << c.opis << ": opened";
        } catch (const BladWykonania& b) {
            EXPECT_NE(b.tekst().find(c.fragment), std::string::npos) << c.opis << ": " << b.tekst();
            EXPECT_NE(b.tekst().find("USZKODZ."), std::string::npos) << c.opis << ": " << b.tekst();
        }
    }
}

TEST(PlikDbf, MemoPointerPastTheEndIsAnErrorNotACrash)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = k.korzen / "MEMO.DBF";
    TabelaDbf::utworz(p, {{"OPIS", 'M', 10, 0}});
    {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        o.dopisz();
        o.ustawPole("OPIS", Wartosc("krótki"));
        PULAZBIOROW().zamknijWszystkie();
    }
    std::string b = testy::czytajPlik(p);
    const std::size_t rekord = 32 + 32 + 1;
    std::memcpy(&b[rekord + 1], "    999999", 10);
    testy::zapiszPlik(p, b);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    o.idzDo(1);
    try {
        o.pole("OPIS");
        ADD_FAILURE() << "read";
    } catch (const BladWykonania& e) {
        EXPECT_NE(e.tekst().find("MEMO.DBT"), std::string::npos) << e.tekst();
        EXPECT_NE(e.tekst().find("poza koniec"), std::string::npos) << e.tekst();
    }
}

// Three threads of this program wait, one after another, for a record another program keeps:
// the one that asked the kernel and each waiting behind a thread that only asked are refused
// within the one wait, naming that program, never another thread of this one.
TEST(Wspolbieznosc, ThreadsWaitingForARecordAnotherProgramKeepsNameThatProgram)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = tabelaLicznika(k);
    testy::InneStanowisko inny(p, {1});
    ASSERT_TRUE(inny.zajal());
    constexpr int kWatkow = 3;
    std::string komunikaty[kWatkow];
    std::chrono::steady_clock::duration czasy[kWatkow];
    std::vector<std::thread> watki;
    for (int i = 0; i < kWatkow; ++i) {
        watki.emplace_back([&, i] {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            o.idzDo(1);
            const auto od = std::chrono::steady_clock::now();
            try {
                o.wymusBlokadeRekordu();
                komunikaty[i] = "zablokowany";
            } catch (const BladWykonania& e) {
                komunikaty[i] = e.what();
            }
            czasy[i] = std::chrono::steady_clock::now() - od;
            PULAZBIOROW().zamknijWszystkie();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    for (auto& w : watki)
        w.join();
    const pid_t dziecko = inny.pid();
    inny.zakoncz();
    for (int i = 0; i < kWatkow; ++i) {
        SCOPED_TRACE("thread " + std::to_string(i + 1) + ": " + komunikaty[i]);
        EXPECT_NE(komunikaty[i].find("Rekord 1 tabeli \"LICZNIK.DBF\" jest zablokowany przez inny program (proces " +
                                     std::to_string(dziecko) + ") dłużej niż 10 s."),
                  std::string::npos);
        EXPECT_LT(czasy[i], kCzekanieNaBlokade + std::chrono::seconds(3)) << "one wait, not one behind another";
    }
}

// Rows another program appended, before its sync: the count waits in the record journal, where
// this program sees it (the header's count in the file is still the old one), and goes into the
// header when that program's close syncs the rows.
TEST(Wspolbieznosc, RowsAppendedByAnotherProcessAreSeenBeforeItsSyncAndCountedOnTheDiskAfter)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = k.korzen / "PUSTA.DBF";
    TabelaDbf::utworz(p, {{"NR", 'N', 5, 0}});
    const auto liczbaWNaglowku = [&] { return static_cast<unsigned char>(testy::czytajPlik(p)[4]); };
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    int doDziecka[2], doRodzica[2];
    ASSERT_EQ(::pipe(doDziecka), 0);
    ASSERT_EQ(::pipe(doRodzica), 0);
    const pid_t dziecko = wDziecku([&] {
        ObszarRoboczy& d = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        for (int i = 1; i <= 3; ++i)
            d.dopiszZWartosciami({{"NR", Wartosc(i)}});
        d.odblokujRekordy();
        char c = 'z';
        if (::write(doRodzica[1], &c, 1) != 1) throw 1;
        if (::read(doDziecka[0], &c, 1) != 1) throw 1;
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    });
    char c;
    ASSERT_EQ(::read(doRodzica[0], &c, 1), 1);
    EXPECT_EQ(liczbaWNaglowku(), 0) << "the count went into the header before the rows were synced";
    o.naKoniec();
    EXPECT_EQ(o.liczbaRekordow(), 3u);
    EXPECT_EQ(o.pole("NR").liczba(), 3);
    // This program appends after them.
    o.dopiszZWartosciami({{"NR", Wartosc(4)}});
    o.odblokujRekordy();
    EXPECT_EQ(o.numerRekordu(), 4u);
    ASSERT_EQ(::write(doDziecka[1], "x", 1), 1);
    EXPECT_EQ(czekajNa(dziecko), 0);
    EXPECT_EQ(liczbaWNaglowku(), 4) << "the other program's close wrote the count of every row appended";
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    EXPECT_EQ(liczbaWNaglowku(), 4);
}

// Two and three programs appending to one table at once, each opening it anew for every row
// (an open settles rows appended past the header's count that no live program holds) and
// walking it: a row another program is still appending (its blank placeholder standing in the
// file, its fields pending in the record journal, its count not yet in the header) is never cut
// nor counted by such an open; every row is there once, nothing is told, and once every program
// is gone the header counts every row, no placeholder among them.
TEST(Wspolbieznosc, ProgramsAppendingAtOnceWhileOpeningTheTableNeverCutALiveAppend)
{
    constexpr int kRund = 25;
    for (const bool indeks : {false, true})
    for (const int ile : {2, 3}) {
        SCOPED_TRACE(std::to_string(ile) + " programs" + (indeks ? ", with an index file" : ""));
        TymczasowyKorzen k;
        Zamykanie z;
        ustawTagiTabeli("DOPISY", indeks ? std::vector<IndeksTabeli>{{"KTO", "STR(KTO,10)+STR(NR,5)"}}
                                         : std::vector<IndeksTabeli>{});
        struct BezTagow {
            ~BezTagow() { ustawTagiTabeli("DOPISY", {}); }
        } bezTagow;
        const fs::path p = k.korzen / "DOPISY.DBF";
        TabelaDbf::utworz(p, {{"KTO", 'N', 10, 0}, {"NR", 'N', 5, 0}, {"OPIS", 'C', 20, 0}});
        const std::string told = testy::programyRazem(ile, [&] {
            const double kto = static_cast<double>(::getpid());
            for (int r = 0; r < kRund; ++r) {
                ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
                for (o.naPoczatek(); !o.eof(); o.pomin(1))
                    if (!o.usuniety() && o.pole("NR").liczba() < 0) throw std::runtime_error("a row read torn");
                o.dopisz();
                // The placeholder stands a while, then its fields wait a while in the journal.
                std::this_thread::sleep_for(std::chrono::microseconds(300 * (r % 4)));
                o.ustawPole("KTO", Wartosc(kto));
                o.ustawPole("NR", Wartosc(r));
                o.ustawPole("OPIS", Wartosc(std::string("wiersz")));
                o.odblokujRekordy();
                std::this_thread::sleep_for(std::chrono::microseconds(300 * (r % 3)));
                if (r % 5 == 4) utrwalZapisaneTabele();
                PULAZBIOROW().zamknijWszystkie();
                TabelaDbf::zamknijNieuzywane();
            }
            TabelaDbf::powiadomONiezgodnosciach(); // (what its closes found is told too)
        });
        EXPECT_EQ(told, "") << "a program was told something or failed";
        const std::string plik = testy::czytajPlik(p);
        ASSERT_GT(plik.size(), 32u);
        const auto u32 = [&](std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(plik[i]) |
                                              static_cast<unsigned char>(plik[i + 1]) << 8 |
                                              static_cast<unsigned char>(plik[i + 2]) << 16 |
                                              static_cast<std::uint32_t>(static_cast<unsigned char>(plik[i + 3])) << 24);
        };
        const std::size_t naglowek = static_cast<unsigned char>(plik[8]) | static_cast<unsigned char>(plik[9]) << 8;
        const std::size_t dlugosc = static_cast<unsigned char>(plik[10]) | static_cast<unsigned char>(plik[11]) << 8;
        EXPECT_EQ(u32(4), static_cast<std::uint32_t>(ile * kRund)) << "the header's count on the disk";
        EXPECT_EQ(plik.size(), naglowek + ile * kRund * dlugosc + 1) << "rows past the count, or cut";
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        std::map<long, std::set<long>> wiersze;
        int usuniete = 0;
        for (std::uint32_t r = 1; r <= o.liczbaRekordow(); ++r) {
            o.idzDo(r);
            if (o.usuniety()) {
                ++usuniete;
                continue;
            }
            const long kto = static_cast<long>(o.pole("KTO").liczba());
            EXPECT_TRUE(wiersze[kto].insert(static_cast<long>(o.pole("NR").liczba())).second)
                << "a row twice: " << kto << " " << o.pole("NR").liczba();
        }
        EXPECT_EQ(usuniete, 0) << "a blank placeholder is counted as a row";
        EXPECT_EQ(wiersze.size(), static_cast<std::size_t>(ile));
        for (const auto& [kto, numery] : wiersze)
            for (long nr = 0; nr < kRund; ++nr)
                EXPECT_TRUE(numery.count(nr)) << "row " << nr << " of program " << kto << " lost";
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    }
}

namespace {
// The journal whose path the steps below play other programs at, and how many times they did.
fs::path gDziennikWZamieci;
int gZamieci = 0;
} // namespace

// Other programs opening and closing a table many times a second: each time this program is
// about to put its new journal in place another has put one there first, and each time it waits
// for that one the last program using it removes it. That is the others' progress, never a
// reason to refuse this program its journal (and with it every write of the table): it tries
// again until it has one, and its rows are written.
TEST(Wspolbieznosc, OtherProgramsMakingAndRemovingTheJournalMeanwhileNeverRefuseAWriter)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = k.korzen / "ZAMIEC.DBF";
    TabelaDbf::utworz(p, {{"NR", 'N', 5, 0}});
    gDziennikWZamieci = k.korzen / "ZAMIEC.JXR";
    gZamieci = 0;
    DziennikRekordow::ustawKrok([](const char* krok) {
        if (gZamieci >= 12) return;
        if (std::strcmp(krok, "dziennik-nowy") == 0) {
            // Another program's journal, made whole, is there first (this one's own, under a
            // second name: the program then finds one there to wait for).
            std::error_code e;
            for (fs::directory_iterator it(gDziennikWZamieci.parent_path(), e), koniec; !e && it != koniec;
                 it.increment(e))
                if (it->path().filename().string().find(".nowy-") != std::string::npos &&
                    ::link(it->path().c_str(), gDziennikWZamieci.c_str()) == 0) {
                    ++gZamieci;
                    break;
                }
        } else if (std::strcmp(krok, "dziennik-zastany") == 0 && ::unlink(gDziennikWZamieci.c_str()) == 0) {
            ++gZamieci; // its last user closed it
        }
    });
    struct BezKroku {
        ~BezKroku() { DziennikRekordow::ustawKrok(nullptr); }
    } bezKroku;
    testy::SkryptowanyRozmowca rozmowca;
    {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        for (int i = 1; i <= 2; ++i) {
            EXPECT_NO_THROW(o.dopiszZWartosciami({{"NR", Wartosc(i)}}));
            o.odblokujRekordy();
        }
        EXPECT_NO_THROW(utrwalZapisaneTabele());
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    }
    EXPECT_GE(gZamieci, 12) << "the other programs were not played";
    DziennikRekordow::ustawKrok(nullptr);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    ASSERT_EQ(o.liczbaRekordow(), 2u);
    for (std::uint32_t n = 1; n <= 2; ++n) {
        o.idzDo(n);
        EXPECT_EQ(o.pole("NR").liczba(), n);
    }
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
}

// The header's count on the disk covers only rows whose fields are committed: a sync made while
// this program's appended row still stands as a blank placeholder (its fields not yet written),
// or while another program's does below a row of this one, leaves the count below it (the rows
// stay counted in the journal for every program); the sync that commits the fields counts them.
TEST(Wspolbieznosc, TheHeadersCountNeverCoversAPlaceholderWhoseFieldsAreNotCommitted)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = k.korzen / "PUSTA.DBF";
    TabelaDbf::utworz(p, {{"NR", 'N', 5, 0}});
    const auto liczbaWNaglowku = [&] { return static_cast<unsigned char>(testy::czytajPlik(p)[4]); };
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    o.dopiszZWartosciami({{"NR", Wartosc(1)}});
    o.odblokujRekordy();
    utrwalZapisaneTabele();
    ASSERT_EQ(liczbaWNaglowku(), 1);
    // This program's own placeholder.
    o.dopisz();
    utrwalZapisaneTabele();
    EXPECT_EQ(liczbaWNaglowku(), 1) << "a sync counted this program's placeholder, its fields not written";
    o.ustawPole("NR", Wartosc(2));
    o.odblokujRekordy();
    utrwalZapisaneTabele();
    EXPECT_EQ(liczbaWNaglowku(), 2);
    // Another program's placeholder, below a row this one appends and commits.
    int doDziecka[2], doRodzica[2];
    ASSERT_EQ(::pipe(doDziecka), 0);
    ASSERT_EQ(::pipe(doRodzica), 0);
    const pid_t dziecko = wDziecku([&] {
        PULAZBIOROW().zamknijWszystkie();
        ObszarRoboczy& d = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        d.dopisz();
        char c = 'z';
        if (::write(doRodzica[1], &c, 1) != 1) throw 1;
        if (::read(doDziecka[0], &c, 1) != 1) throw 1;
        d.ustawPole("NR", Wartosc(3));
        d.odblokujRekordy();
        utrwalZapisaneTabele();
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    });
    char c;
    ASSERT_EQ(::read(doRodzica[0], &c, 1), 1);
    o.dopiszZWartosciami({{"NR", Wartosc(4)}});
    o.odblokujRekordy();
    EXPECT_EQ(o.numerRekordu(), 4u);
    utrwalZapisaneTabele();
    EXPECT_EQ(liczbaWNaglowku(), 2) << "a sync counted another program's placeholder, its fields not written";
    ASSERT_EQ(::write(doDziecka[1], "x", 1), 1);
    EXPECT_EQ(czekajNa(dziecko), 0);
    EXPECT_EQ(liczbaWNaglowku(), 4) << "the other program's commit counts every row";
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    EXPECT_EQ(liczbaWNaglowku(), 4);
    ObszarRoboczy& r = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    ASSERT_EQ(r.liczbaRekordow(), 4u);
    for (std::uint32_t n = 1; n <= 4; ++n) {
        r.idzDo(n);
        EXPECT_FALSE(r.usuniety());
        EXPECT_EQ(r.pole("NR").liczba(), n);
    }
}

TEST(Wspolbieznosc, RowsAppendedByAnotherProcessAreSeenWithoutReopening)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = k.korzen / "PUSTA.DBF";
    TabelaDbf::utworz(p, {{"NR", 'N', 5, 0}});
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    o.naPoczatek();
    ASSERT_TRUE(o.eof());
    const pid_t dziecko = wDziecku([&] {
        ObszarRoboczy& d = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        for (int i = 1; i <= 3; ++i) {
            d.dopisz();
            d.ustawPole("NR", Wartosc(i));
            d.odblokujRekordy();
        }
    });
    ASSERT_EQ(czekajNa(dziecko), 0);
    o.naPoczatek();
    ASSERT_FALSE(o.eof());
    EXPECT_EQ(o.pole("NR").liczba(), 1);
    o.naKoniec();
    EXPECT_EQ(o.pole("NR").liczba(), 3);
    EXPECT_EQ(o.liczbaRekordow(), 3u);
}

TEST(Wspolbieznosc, ReleasingTheFileLockKeepsTheRecordLocksStillHeld)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = k.korzen / "DWA.DBF";
    TabelaDbf::utworz(p, {{"NR", 'N', 5, 0}});
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    for (int i = 1; i <= 3; ++i) {
        o.dopisz();
        o.odblokujRekordy();
    }
    // The appends' first writes made durable (the action's end): their records' locks go.
    utrwalZapisaneTabele();
    o.idzDo(2);
    ASSERT_TRUE(o.zablokujRekord());
    ASSERT_TRUE(o.zablokujPlik(false));
    o.odblokujPlik();
    // Another program: record 2 is still ours, records 1 and 3 and appends are free again.
    const std::int64_t b = TabelaDbf::kPoczatekBlokad;
    const pid_t dziecko = wDziecku([&] {
        if (!zajeteDlaInnego(p, b + 2)) throw 1;
        if (zajeteDlaInnego(p, b + 1) || zajeteDlaInnego(p, b + 3) || zajeteDlaInnego(p, b)) throw 2;
    });
    EXPECT_EQ(czekajNa(dziecko), 0);
    o.odblokujRekordy();
    const pid_t po = wDziecku([&] {
        if (zajeteDlaInnego(p, b + 2)) throw 1;
    });
    EXPECT_EQ(czekajNa(po), 0);
}

TEST(Wspolbieznosc, WaitingOnALockHeldByTheSameThreadIsAnErrorNotAHang)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = k.korzen / "JEDEN.DBF";
    TabelaDbf::utworz(p, {{"NR", 'N', 5, 0}});
    ObszarRoboczy& a = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    a.dopisz(); // stays locked
    ObszarRoboczy& b = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    b.idzDo(1);
    EXPECT_THROW(b.wymusBlokadeRekordu(), BladWykonania);
    EXPECT_THROW(b.zablokujPlik(true), BladWykonania);
    a.odblokujRekordy();
    EXPECT_NO_THROW(b.wymusBlokadeRekordu());
}

TEST(Wspolbieznosc, EachThreadHasItsOwnWorkAreas)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = k.korzen / "WATKI.DBF";
    TabelaDbf::utworz(p, {{"NR", 'N', 5, 0}});
    const int tutaj = PULAZBIOROW().otworz(p);
    int wWatku = -1, wybranyWWatku = -1;
    bool dostepWWatku = false;
    std::thread t([&] {
        wybranyWWatku = SELECT();
        wWatku = PULAZBIOROW().otworz(p);
        dostepWWatku = dostepDoPol() == &PULAZBIOROW() && dostepDoPol()->biezacyObszar() == wWatku;
        PULAZBIOROW().zamknijWszystkie();
    });
    t.join();
    EXPECT_EQ(wybranyWWatku, 0);
    EXPECT_EQ(wWatku, 1);
    EXPECT_TRUE(dostepWWatku);
    EXPECT_EQ(SELECT(), tutaj);
    EXPECT_EQ(dostepDoPol(), &PULAZBIOROW());
}

TEST(Wspolbieznosc, ExclusiveOpenKeepsOtherProgramsOut)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = k.korzen / "WYLACZNA.DBF";
    TabelaDbf::utworz(p, {{"NR", 'N', 5, 0}});
    {
        const int n = PULAZBIOROW().otworz(p, TrybOtwarcia::Wylaczny);
        EXPECT_THROW(PULAZBIOROW().otworz(p), BladWykonania); // not twice in this program either
        const pid_t dziecko = wDziecku([&] {
            if (!zajeteDlaInnego(p, TabelaDbf::kBlokadaOtwarcia, F_RDLCK)) throw 1;
        });
        EXPECT_EQ(czekajNa(dziecko), 0);
        ObszarRoboczy& o = *PULAZBIOROW().obszar(n);
        o.dopisz();
        o.ustawPole("NR", Wartosc(1)); // exclusive: no locks needed
        PULAZBIOROW().zamknij(n);
    }
    const pid_t dziecko = wDziecku([&] {
        if (OTWORZZBIOR(p.string(), Wartosc(), false) < 0) throw 1;
        if (biezacyObszar().pole("NR").liczba() != 1) throw 2;
    });
    EXPECT_EQ(czekajNa(dziecko), 0);
}

TEST(Wspolbieznosc, StructureUpdateStoppedAtAnyMomentLeavesAWholeTable)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = k.korzen / "2024" / "FIRMA.DBF";
    constexpr int kWierszy = 2000;
    auto stara = [&] {
        for (const char* f : {"FIRMA.DBF", "FIRMA.DBT", "FIRMA.JXNOWY.DBF", "FIRMA.JXNOWY.DBT"})
            fs::remove(k.korzen / "2024" / f);
        TabelaDbf::utworz(p, {{"NAZWASKR", 'C', 10, 0}, {"PODZWO_F", 'M', 10, 0}});
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p, TrybOtwarcia::Wylaczny));
        for (int i = 1; i <= kWierszy; ++i) {
            o.dopisz();
            o.ustawPole("NAZWASKR", Wartosc(std::to_string(i)));
            o.ustawPole("PODZWO_F", Wartosc("memo " + std::to_string(i)));
        }
        PULAZBIOROW().zamknijWszystkie();
    };
    // How long an update takes here, to spread the stops over it.
    stara();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(XDLSTRUCTUREUPDATE("FIRMA", Wartosc(), true));
    const auto trwa = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    int nowych = 0;
    for (int proba = 0; proba < 12; ++proba) {
        stara();
        const pid_t dziecko = wDziecku([] { XDLSTRUCTUREUPDATE("FIRMA", Wartosc(), true); });
        std::this_thread::sleep_for(trwa * proba / 8);
        if (proba < 11) ::kill(dziecko, SIGKILL); // the last one runs to its end
        czekajNa(dziecko);
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        nowych += o.maPole("ZAWIESZONA");
        ASSERT_EQ(o.liczbaRekordow(), static_cast<std::uint32_t>(kWierszy)) << "stop " << proba;
        for (std::uint32_t n = 1; n <= kWierszy; n += 97) {
            o.idzDo(n);
            ASSERT_EQ(RTRIM(o.pole("NAZWASKR").tekst()), std::to_string(n)) << "stop " << proba;
            ASSERT_EQ(o.pole("PODZWO_F").tekst(), "memo " + std::to_string(n)) << "stop " << proba;
        }
        PULAZBIOROW().zamknijWszystkie();
    }
    EXPECT_GT(nowych, 0); // at least the update that ran to its end
}

} // namespace testy_wspolbieznosc

namespace testy_wspolbieznosc {

// A record this program holds locked is read as it stands whatever move brings the area to it:
// a block of records (or an order's copy) read before the lock would write back, with this
// program's change of one column, another program's change of another made in between.
TEST(Wspolbieznosc, ARecordHeldLockedIsReadAsItStandsOnEveryMoveToIt)
{
    struct Ruch {
        const char* nazwa;
        std::uint32_t rekord;
        std::function<void(ObszarRoboczy&)> odejdz, wroc;
    };
    const std::vector<Ruch> ruchy = {
        {"naPoczatek", 1, [](ObszarRoboczy& o) { o.pomin(1); }, [](ObszarRoboczy& o) { o.naPoczatek(); }},
        {"naKoniec", 3, [](ObszarRoboczy& o) { o.pomin(-1); }, [](ObszarRoboczy& o) { o.naKoniec(); }},
        {"pomin naprzód", 2, [](ObszarRoboczy& o) { o.pomin(-1); }, [](ObszarRoboczy& o) { o.pomin(1); }},
        {"pomin wstecz", 2, [](ObszarRoboczy& o) { o.pomin(1); }, [](ObszarRoboczy& o) { o.pomin(-1); }},
    };
    for (const bool zIndeksem : {false, true}) {
        for (const Ruch& r : ruchy) {
            SCOPED_TRACE(std::string(r.nazwa) + (zIndeksem ? ", w porządku indeksu" : ""));
            TymczasowyKorzen k;
            Zamykanie z;
            ustawTagiTabeli("ZAPISY", {{"NR", "NR"}});
            const fs::path p = k.korzen / "2024" / "ZAPISY.DBF";
            TabelaDbf::utworz(p, {{"NR", 'N', 5, 0}, {"INNA", 'C', 10, 0}, {"MOJA", 'C', 10, 0}});
            {
                ASSERT_GT(OTWORZZBIOR("ZAPISY"), 0);
                ObszarRoboczy& o = biezacyObszar();
                for (int i = 1; i <= 3; ++i) {
                    o.dopisz();
                    o.ustawPole("NR", Wartosc(i));
                    o.ustawPole("INNA", Wartosc(std::string("stara")));
                    o.odblokujRekordy();
                }
                PULAZBIOROW().zamknijWszystkie();
            }
            ASSERT_GT(OTWORZZBIOR("ZAPISY"), 0);
            ObszarRoboczy& o = biezacyObszar();
            ORDSETFOCUS(Wartosc(zIndeksem ? 1 : 0));
            // Every record read once (a block, an order's copy) before the other program's change.
            for (o.naPoczatek(); !o.eof(); o.pomin())
                ;
            o.idzDo(r.rekord);
            r.odejdz(o);
            const pid_t dziecko = wDziecku([&] {
                if (OTWORZZBIOR("ZAPISY") <= 0) throw 1;
                ObszarRoboczy& d = biezacyObszar();
                d.idzDo(r.rekord);
                if (!d.zablokujRekord()) throw 1;
                d.ustawPole("INNA", Wartosc(std::string("jego")));
                d.odblokujRekordy();
            });
            ASSERT_EQ(czekajNa(dziecko), 0);
            o.idzDo(r.rekord);
            ASSERT_TRUE(o.zablokujRekord());
            r.odejdz(o);
            r.wroc(o);
            ASSERT_EQ(o.numerRekordu(), r.rekord);
            EXPECT_EQ(RTRIM(o.pole("INNA").jakoTekst()), "jego") << "read from a block read before the lock";
            o.ustawPole("MOJA", Wartosc(std::string("moja")));
            o.odblokujRekordy();
            o.idzDo(r.rekord);
            EXPECT_EQ(RTRIM(o.pole("INNA").jakoTekst()), "jego") << "the other program's change written back";
            EXPECT_EQ(RTRIM(o.pole("MOJA").jakoTekst()), "moja");
        }
    }
}

// A walk from the top or the bottom reads the table as it stands: a block (or an order's copy)
// read by an earlier walk may miss a row another program wrote or finished since, and a look-up
// that walks again inside the key's section would then append that row a second time.
TEST(Wspolbieznosc, AWalkFromEitherEndSeesWhatAnotherProgramWroteSinceTheLastWalk)
{
    struct Poczatek {
        const char* nazwa;
        std::function<void(ObszarRoboczy&)> idz;
        std::function<void(ObszarRoboczy&)> dalej;
    };
    const Poczatek poczatki[] = {
        {"naPoczatek", [](ObszarRoboczy& o) { o.naPoczatek(); }, [](ObszarRoboczy& o) { o.pomin(1); }},
        {"naKoniec", [](ObszarRoboczy& o) { o.naKoniec(); }, [](ObszarRoboczy& o) { o.pomin(-1); }},
    };
    for (const bool zIndeksem : {false, true}) {
        for (const Poczatek& p : poczatki) {
            SCOPED_TRACE(std::string(p.nazwa) + (zIndeksem ? ", w porządku indeksu" : ""));
            TymczasowyKorzen k;
            Zamykanie z;
            ustawTagiTabeli("ZAPISY", {{"NR", "NR"}});
            const fs::path plik = k.korzen / "2024" / "ZAPISY.DBF";
            TabelaDbf::utworz(plik, {{"NR", 'N', 5, 0}, {"INNA", 'C', 10, 0}});
            {
                ASSERT_GT(OTWORZZBIOR("ZAPISY"), 0);
                ObszarRoboczy& o = biezacyObszar();
                for (int i = 1; i <= 3; ++i) {
                    o.dopisz();
                    o.ustawPole("NR", Wartosc(i));
                    o.ustawPole("INNA", Wartosc(std::string("stara")));
                    o.odblokujRekordy();
                }
                PULAZBIOROW().zamknijWszystkie();
            }
            ASSERT_GT(OTWORZZBIOR("ZAPISY"), 0);
            ObszarRoboczy& o = biezacyObszar();
            ORDSETFOCUS(Wartosc(zIndeksem ? 1 : 0));
            const auto przejscie = [&] {
                std::map<int, std::string> w;
                for (p.idz(o); !o.eof() && !o.bof(); p.dalej(o))
                    w[static_cast<int>(o.pole("NR").jakoLiczba())] = RTRIM(o.pole("INNA").jakoTekst());
                return w;
            };
            ASSERT_EQ(przejscie().size(), 3u);
            const pid_t dziecko = wDziecku([&] {
                if (OTWORZZBIOR("ZAPISY") <= 0) throw 1;
                ObszarRoboczy& d = biezacyObszar();
                d.idzDo(2);
                if (!d.zablokujRekord()) throw 1;
                d.ustawPole("INNA", Wartosc(std::string("jego")));
                d.odblokujRekordy();
                d.dopisz();
                d.ustawPole("NR", Wartosc(4));
                d.ustawPole("INNA", Wartosc(std::string("nowa")));
                d.odblokujRekordy();
            });
            ASSERT_EQ(czekajNa(dziecko), 0);
            const std::map<int, std::string> oczekiwane = {{1, "stara"}, {2, "jego"}, {3, "stara"}, {4, "nowa"}};
            EXPECT_EQ(przejscie(), oczekiwane);
        }
    }
}

} // namespace testy_wspolbieznosc
