// A record write against a kill and against readers: writers killed over and over while they
// rewrite records that cross a page boundary, a writer stopped at the worst moment, a walker
// beside two writers; and an appended record whose first value is refused.
//
// JX_ZABICIA sets the number of kills of the kill test (60 by default), JX_SPACER_SEKUNDY the
// seconds of the walker test (3 by default).

#include "DziennikRekordow.h"
#include "IndeksyTabel.h"
#include "ObszarRoboczy.h"
#include "PomocTabel.h"
#include "Tekst.h"
#include "Zbiory.h"

#include "BladWykonania.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace testy_dziennik_rekordow {

using namespace jx;
using jx::testy::TymczasowyKorzen;
using jx::testy::Zamykanie;
using jx::testy::wDziecku;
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
    TabelaDbf::utworz(p, {{"NR", 'N', 10, 0}, {"TEKST", 'C', kDlugoscTekstu, 0}, {"TEKST2", 'C', kDlugoscTekstu, 0},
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

// Whether the area's record is one whole version; its NR to wersja.
bool caly(const ObszarRoboczy& o, long& wersja)
{
    wersja = static_cast<long>(o.pole("NR").liczba());
    return RTRIM(o.pole("TEKST").tekst()) == wzor(wersja, 'a') && RTRIM(o.pole("TEKST2").tekst()) == wzor(wersja, 'b') &&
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
            for (;;)
                for (std::uint32_t n : graniczne)
                    nastepnaWersja(o, n);
        });
        ::close(potok[1]);
        char c = 0;
        ASSERT_EQ(::read(potok[0], &c, 1), 1);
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
    DziennikRekordow::ustawPrzerwanie([](int fd, const char* bajty, std::uint64_t gdzie, std::size_t ile) {
        if (::pwrite(fd, bajty, ile / 3, static_cast<off_t>(gdzie)) < 0) std::abort();
        ::raise(SIGKILL);
    });
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(plik));
    nastepnaWersja(o, static_cast<std::uint32_t>(std::atol(std::getenv("JX_DZIENNIK_REKORD"))));
}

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
    const auto zabijPrzyZapisie = [&] {
        const pid_t dziecko = ::fork();
        ASSERT_NE(dziecko, -1);
        if (dziecko == 0) {
            ::setenv("JX_DZIENNIK_PLIK", p.c_str(), 1);
            ::setenv("JX_DZIENNIK_REKORD", std::to_string(numer).c_str(), 1);
            ::execl("/proc/self/exe", "pisarz", "--gtest_filter=PisarzDziennika.PiszeIGinie", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int stan = 0;
        ASSERT_EQ(::waitpid(dziecko, &stan, 0), dziecko);
        ASSERT_TRUE(WIFSIGNALED(stan) && WTERMSIG(stan) == SIGKILL) << "the writer was stopped in its write";
    };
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

} // namespace testy_dziennik_rekordow
