#pragma once
// Tables in the states a copy or an archive must not carry as they are: a record torn by a writer
// killed a third of the way through it (the journal holds it whole), and rows appended past the
// header's count whose count waits in the journal (another program keeps the count lock past the
// wait, so the appender's close could not write it).

#include "DziennikRekordow.h"
#include "InneStanowisko.h"
#include "ObszarRoboczy.h"
#include "PomocTabel.h"
#include "TabelaDbf.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace jx::testy {

// The rows' text: the row's number over the whole field, so a torn row shows.
inline std::string tekstWiersza(long nr, char znak)
{
    std::string s;
    while (s.size() < 100)
        s += std::to_string(nr) + znak;
    s.resize(100);
    return s;
}

// A table of n rows (NR 1..n, TEKST of the row's number), made and closed.
inline void tabelaDoKopii(const std::filesystem::path& p, int n)
{
    std::filesystem::create_directories(p.parent_path());
    TabelaDbf::utworz(p, {{"NR", 'N', 10, 0}, {"TEKST", 'C', 100, 0}});
    {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        for (int i = 1; i <= n; ++i) {
            o.dopiszZWartosciami({{"NR", Wartosc(i)}, {"TEKST", Wartosc(tekstWiersza(i, 'a'))}});
            o.odblokujRekordy();
        }
    }
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
}

// Another program writes record numer anew (zmien sets its fields; by default NR + 1000, its text
// with it) and is killed once a third of the new bytes reached the file: the record in the file is
// torn, the journal holds it.
inline void zabijPiszacego(const std::filesystem::path& p, std::uint32_t numer,
                           std::function<void(ObszarRoboczy&)> zmien = {})
{
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        DziennikRekordow::ustawPrzerwanie([](int fd, const char* bajty, std::uint64_t gdzie, std::size_t ile) {
            if (::pwrite(fd, bajty, ile / 3, static_cast<off_t>(gdzie)) < 0) std::abort();
            ::raise(SIGKILL);
        });
        try {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            o.idzDo(numer);
            o.wymusBlokadeRekordu();
            if (zmien) {
                zmien(o);
            } else {
                o.ustawPole("NR", Wartosc(1000 + static_cast<int>(numer)));
                o.ustawPole("TEKST", Wartosc(tekstWiersza(1000 + numer, 'b')));
            }
            o.odblokujRekordy();
            PULAZBIOROW().zamknijWszystkie(); // the write goes in place here
        } catch (...) {
        }
        ::_exit(3);
    }
    int stan = 0;
    ::waitpid(dziecko, &stan, 0);
    ASSERT_TRUE(WIFSIGNALED(stan) && WTERMSIG(stan) == SIGKILL) << "the writer was killed in its write";
}

// Holds the table's count lock in another process (a program stuck with it) while long.
inline bool zajmijBlokadeLiczby(const std::filesystem::path& p)
{
    const int fd = ::open(p.c_str(), O_RDWR);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(TabelaDbf::kBlokadaLiczby);
    fl.l_len = 1;
    return fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0;
}

// Another program appends ile rows and closes while the count lock is held elsewhere: the rows are
// in the file past the header's count, their count waits in the journal.
inline void dopiszZCzekajacaLiczba(const std::filesystem::path& p, int ile, bool wierszeWersji = true)
{
    const pid_t dziecko = wDziecku([&] {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        const int bylo = static_cast<int>(o.liczbaRekordow());
        for (int i = 1; i <= ile; ++i) {
            if (wierszeWersji)
                o.dopiszZWartosciami({{"NR", Wartosc(bylo + i)}, {"TEKST", Wartosc(tekstWiersza(bylo + i, 'a'))}});
            else
                o.dopisz();
            o.odblokujRekordy();
        }
        try {
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
        } catch (...) {
        }
    });
    int stan = 0;
    ::waitpid(dziecko, &stan, 0);
}

// The header's count as another program reads it.
inline std::uint32_t liczbaWNaglowkuPliku(const std::filesystem::path& p)
{
    const std::string b = czytajPlik(p);
    std::uint32_t n = 0;
    if (b.size() >= 8) std::memcpy(&n, b.data() + 4, 4);
    return n;
}

// Every row of the table whole (NR n or 1000 + n with its own text): how many there are; -1 at a
// row that is not.
inline long wierszeCale(const std::filesystem::path& p)
{
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    const long n = static_cast<long>(o.liczbaRekordow());
    for (long i = 1; i <= n; ++i) {
        o.idzDo(static_cast<std::uint32_t>(i));
        const long nr = static_cast<long>(o.pole("NR").liczba());
        if ((nr != i && nr != 1000 + i) || o.pole("TEKST").tekst() != tekstWiersza(nr, nr > 1000 ? 'b' : 'a')) {
            PULAZBIOROW().zamknijWszystkie();
            return -1;
        }
    }
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    return n;
}

} // namespace jx::testy
