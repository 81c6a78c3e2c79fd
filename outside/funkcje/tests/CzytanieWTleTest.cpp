// Reading ahead on the reading thread: reads waited for, taken over when not begun, never
// run in a forked child; and long walks that see every row and every change made on the way.

#include "CzytanieWTle.h"
#include "ObszarRoboczy.h"
#include "PomocTabel.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace testy_czytanie_w_tle {

using namespace jx;
using jx::testy::TymczasowyKorzen;
using jx::testy::Zamykanie;
namespace fs = std::filesystem;

namespace {

// A read that does not end until it is let go.
struct Wstrzymanie {
    std::atomic<bool> zaczete{false};
    std::atomic<bool> puszczone{false};
    std::size_t operator()()
    {
        zaczete = true;
        while (!puszczone)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        return 7;
    }
    void czekajNaPoczatek() const
    {
        while (!zaczete)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
};

int czekajNa(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string nazwaWiersza(long n)
{
    return "Wiersz " + std::to_string(n) + " zażółć";
}

// Rows wide enough that a few thousand of them fill several blocks of every size a walk
// reads.
fs::path dlugaTabela(const TymczasowyKorzen& k, long wiersze)
{
    const fs::path p = k.korzen / "DLUGA.DBF";
    TabelaDbf::utworz(p, {{"NUMER", 'N', 8, 0}, {"NAZWA", 'C', 200, 0}});
    auto& pula = PULAZBIOROW();
    const int n = pula.otworz(p);
    ObszarRoboczy& o = *pula.obszar(n);
    for (long w = 1; w <= wiersze; ++w) {
        o.dopisz();
        o.ustawPole("NUMER", Wartosc(w));
        o.ustawPole("NAZWA", Wartosc(nazwaWiersza(w)));
        o.odblokujRekordy();
    }
    pula.zamknij(n);
    return p;
}

// Walks from the area's current record to the end, checking that each row is the one
// expected (oczekiwana gives the name for a row number); gives the rows walked.
template <class Oczekiwana> long dojdzDoKonca(ObszarRoboczy& o, Oczekiwana&& oczekiwana, long& bledy)
{
    long ile = 0;
    for (; !o.eof(); o.pomin()) {
        const long numer = static_cast<long>(o.pole("NUMER").liczba());
        if (numer != static_cast<long>(o.numerRekordu()) ||
            o.pole("NAZWA").tekst().substr(0, oczekiwana(numer).size()) != oczekiwana(numer))
            ++bledy;
        ++ile;
    }
    return ile;
}

} // namespace

TEST(CzytanieWTle, ReadIsWaitedForOrTakenOverWhenNotBegun)
{
    Wstrzymanie w;
    CzytanieWTle pierwsze, drugie;
    pierwsze.zlec([&] { return w(); });
    w.czekajNaPoczatek();
    // The thread is held by the first read: the second is still queued, and the one who
    // waits for it reads it on its own thread.
    std::thread::id gdzie;
    drugie.zlec([&] {
        gdzie = std::this_thread::get_id();
        return std::size_t{3};
    });
    EXPECT_TRUE(drugie.zlecone());
    EXPECT_EQ(drugie.czekaj(), 3u);
    EXPECT_EQ(gdzie, std::this_thread::get_id());
    EXPECT_FALSE(drugie.zlecone());

    std::thread puszczenie([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        w.puszczone = true;
    });
    EXPECT_EQ(pierwsze.czekaj(), 7u);
    puszczenie.join();

    // A read asked for again waits for the one before: both give their own result.
    for (std::size_t i = 0; i < 200; ++i) {
        pierwsze.zlec([i] { return i; });
        EXPECT_EQ(pierwsze.czekaj(), i);
    }
}

TEST(CzytanieWTle, ReadUnderWayInTheParentNeverRunsInAForkedChild)
{
    Wstrzymanie w;
    CzytanieWTle czytanie;
    czytanie.zlec([&] { return w(); });
    w.czekajNaPoczatek();
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        // The parent's thread does not run here: its read counts as never run, and new
        // reads get a thread of their own.
        int kod = czytanie.czekaj() == 0 ? 0 : 1;
        CzytanieWTle nowe;
        nowe.zlec([] { return std::size_t{5}; });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (nowe.czekaj() != 5) kod = 2;
        ::_exit(kod);
    }
    ASSERT_GT(dziecko, 0);
    EXPECT_EQ(czekajNa(dziecko), 0);
    w.puszczone = true;
    EXPECT_EQ(czytanie.czekaj(), 7u);
}

TEST(ObszarRoboczy, LongWalkSeesEveryRowAndEveryChangeMadeOnTheWay)
{
    TymczasowyKorzen k;
    Zamykanie z;
    constexpr long kWiersze = 6000;
    const fs::path p = dlugaTabela(k, kWiersze);
    auto& pula = PULAZBIOROW();
    ObszarRoboczy& a = *pula.obszar(pula.otworz(p, TrybOtwarcia::Wspolny, "A"));
    ObszarRoboczy& b = *pula.obszar(pula.otworz(p, TrybOtwarcia::Wspolny, "B"));

    const auto stanNa = [&](long gdzie) {
        a.naPoczatek();
        for (long w = 1; w < gdzie; ++w)
            a.pomin();
        ASSERT_EQ(a.numerRekordu(), static_cast<std::uint32_t>(gdzie));
    };
    const auto zmien = [&](long n, const std::string& nazwa) {
        b.idzDo(static_cast<std::uint32_t>(n));
        ASSERT_TRUE(b.zablokujRekord());
        b.ustawPole("NAZWA", Wartosc(nazwa));
        b.odblokujRekordy();
    };

    // The whole table, twice over.
    for (int przejscie = 0; przejscie < 2; ++przejscie) {
        long bledy = 0;
        a.naPoczatek();
        EXPECT_EQ(dojdzDoKonca(a, nazwaWiersza, bledy), kWiersze);
        EXPECT_EQ(bledy, 0);
    }

    // Rows changed and added by another area while the walk is under way (the rows just
    // ahead, and far enough ahead to lie in blocks already being read, the first of such a
    // block among them) are seen as they are now.
    std::vector<std::string> oczekiwane(kWiersze + 1);
    for (long n = 1; n <= kWiersze; ++n)
        oczekiwane[n] = nazwaWiersza(n);
    const auto wedlugZmian = [&](long n) { return n < static_cast<long>(oczekiwane.size()) ? oczekiwane[n] : ""; };
    for (const long gdzie : {400L, 700L, 1500L, 3000L}) {
        long bledy = 0;
        stanNa(gdzie);
        const std::string zmiana = "Zmiana przy " + std::to_string(gdzie);
        for (long n = gdzie + 1; n < static_cast<long>(oczekiwane.size()) && n <= gdzie + 2600; ++n) {
            zmien(n, zmiana);
            oczekiwane[n] = zmiana;
        }
        b.dopisz();
        b.ustawPole("NUMER", Wartosc(b.numerRekordu()));
        b.ustawPole("NAZWA", Wartosc("Dopisany " + std::to_string(gdzie)));
        b.odblokujRekordy();
        oczekiwane.push_back("Dopisany " + std::to_string(gdzie));
        EXPECT_EQ(dojdzDoKonca(a, wedlugZmian, bledy), static_cast<long>(oczekiwane.size()) - gdzie) << gdzie;
        EXPECT_EQ(bledy, 0) << gdzie;
    }

    // A row changed just as the walk stands on the last row of its block: the next block,
    // read ahead before the change, must not be taken. The walk reads 64 KiB at first, then
    // 256 KiB ahead; each place around the ends of its first blocks is tried.
    const long dl = static_cast<long>(a.rekord().size());
    const long pierwszy = 64 * 1024 / dl, dalszy = 256 * 1024 / dl;
    for (const long koniec : {2 * pierwszy, 2 * pierwszy + dalszy, 2 * pierwszy + 2 * dalszy}) {
        for (long gdzie = koniec - 2; gdzie <= koniec + 2; ++gdzie) {
            stanNa(gdzie);
            const std::string zmiana = "Zmiana za " + std::to_string(gdzie);
            zmien(gdzie + 1, zmiana);
            oczekiwane[gdzie + 1] = zmiana;
            long bledy = 0;
            for (int krok = 0; krok < 3; ++krok) {
                a.pomin();
                const long n = static_cast<long>(a.numerRekordu());
                if (a.pole("NAZWA").tekst().substr(0, oczekiwane[n].size()) != oczekiwane[n]) ++bledy;
            }
            EXPECT_EQ(bledy, 0) << gdzie;
        }
    }

    // An area closed half-way, with the block after it still being read.
    for (int i = 0; i < 20; ++i) {
        const int n = pula.otworz(p, TrybOtwarcia::Wspolny, "C");
        ObszarRoboczy& c = *pula.obszar(n);
        for (long w = 0; w < 800 + 97 * i && !c.eof(); ++w)
            c.pomin();
        pula.zamknij(n);
    }
}

TEST(ObszarRoboczy, WalkGoingOnInAForkedChildReadsEveryRow)
{
    TymczasowyKorzen k;
    Zamykanie z;
    constexpr long kWiersze = 5000;
    const fs::path p = dlugaTabela(k, kWiersze);
    auto& pula = PULAZBIOROW();
    ObszarRoboczy& a = *pula.obszar(pula.otworz(p));
    for (int proba = 0; proba < 5; ++proba) {
        // Half-way, with a block after the current one asked for.
        a.naPoczatek();
        for (long w = 1; w < 700 + 300 * proba; ++w)
            a.pomin();
        const pid_t dziecko = ::fork();
        if (dziecko == 0) {
            jx::testy::zakonczDziecko([&] {
                long bledy = 0;
                const long ile = dojdzDoKonca(a, nazwaWiersza, bledy);
                ::_exit(bledy == 0 && ile == kWiersze - (700 + 300 * proba) + 1 ? 0 : 1);
            });
        }
        ASSERT_GT(dziecko, 0);
        EXPECT_EQ(czekajNa(dziecko), 0) << proba;
        long bledy = 0;
        EXPECT_EQ(dojdzDoKonca(a, nazwaWiersza, bledy), kWiersze - (700 + 300 * proba) + 1);
        EXPECT_EQ(bledy, 0);
    }
}

} // namespace testy_czytanie_w_tle
