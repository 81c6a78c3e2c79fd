#pragma once
// Fixtures of the database layer's tests: a temporary data root with the public
// variables pointing at it, and small tables made in it.

#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "TabelaDbf.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace jx::testy {

class TymczasowyKorzen {
public:
    explicit TymczasowyKorzen(int rok = 2024)
    {
        std::string wzor = (std::filesystem::temp_directory_path() / "jx-dane-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) throw std::runtime_error("mkdtemp");
        korzen = wzor;
        std::filesystem::create_directories(korzen / std::to_string(rok));
        std::filesystem::create_directories(korzen / "Tabele");
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
        ZmiennePubliczne::ustaw("KatalogDanych", (korzen / std::to_string(rok)).string() + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", rok);
    }
    ~TymczasowyKorzen()
    {
        std::error_code e;
        std::filesystem::remove_all(korzen, e);
    }
    std::filesystem::path korzen;
};

inline std::vector<PoleTabeli> polaWszystkichTypow()
{
    return {{"NAZWA", 'C', 20, 0}, {"KWOTA", 'N', 12, 2}, {"DATA", 'D', 8, 0}, {"JEST", 'L', 1, 0},
            {"OPIS", 'M', 10, 0},  {"ILE", 'I', 4, 0},    {"WSP", 'F', 8, 3}};
}

inline std::string czytajPlik(const std::filesystem::path& p)
{
    // (In blocks: a journal of some megabytes is read at every state of the power-cut tests.)
    std::ifstream in(p, std::ios::binary);
    std::string w;
    char bufor[65536];
    while (in.read(bufor, sizeof bufor) || in.gcount() > 0)
        w.append(bufor, static_cast<std::size_t>(in.gcount()));
    return w;
}

inline void zapiszPlik(const std::filesystem::path& p, const std::string& tresc)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << tresc;
}

// The rows the program installs in table `nazwa` (its catalogue's), appended to the table file
// `plik` (opened by that alias, closed after), all but the column `bezKolumny`.
inline void dopiszWierszeKatalogu(const std::string& plik, const std::string& nazwa, const std::string& bezKolumny = "")
{
    ASSERT_GT(OTWORZZBIOR(plik), 0);
    const OpisTabeli* opis = Katalog::tabela(nazwa);
    ASSERT_NE(opis, nullptr);
    for (const WierszDanych& wiersz : opis->dane) {
        ASSERT_TRUE(RECAPPEND());
        for (const auto& [pole, wartosc] : wiersz)
            if (pole != bezKolumny) biezacyObszar().ustawPole(pole, wartosc);
        RECUNLOCK();
    }
    ZAMKNIJZBIOR();
}

// Another program writes a copy of record `wzor` over record `numer` of the table file, in place
// (zmiana, when given, changes the copy's bytes first): the count stays, the index files and this
// program's change counter are left as they were.
inline void nadpiszJakInnyProgram(const std::filesystem::path& dbf, std::uint32_t numer, std::uint32_t wzor,
                                  const std::function<void(std::string&)>& zmiana = {})
{
    std::fstream f(dbf, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char n[32];
    f.read(reinterpret_cast<char*>(n), 32);
    const std::uint32_t naglowek = n[8] | (n[9] << 8), dlugosc = n[10] | (n[11] << 8);
    std::string rekord(dlugosc, ' ');
    f.seekg(naglowek + (wzor - 1) * dlugosc);
    f.read(rekord.data(), dlugosc);
    if (zmiana) zmiana(rekord);
    f.seekp(naglowek + (numer - 1) * dlugosc);
    f.write(rekord.data(), dlugosc);
    ASSERT_TRUE(f.good());
}

// The damages another program leaves in a number field: each must be named and never read as
// a number (the width of a file's field bounds them; the server's NaN and long digits are its own).
// A field narrower than a damage gets the damages that fit it (a letter, a byte at least).
inline std::vector<std::string> uszkodzoneLiczby(int szerokosc = 20)
{
    static const std::vector<std::string> zle = {"nan", "0x10", "1e300", "-inf", "1,5", "1 2", std::string("\x01\xff", 2),
                                                 "x", std::string("\xff", 1)};
    std::vector<std::string> pasujace;
    for (const std::string& z : zle)
        if (z.size() <= static_cast<std::size_t>(szerokosc)) pasujace.push_back(z);
    return pasujace;
}

// Writes these bytes, right-aligned, into field pole of row wiersz of a closed table file, as
// another program would: past the table layer, which never writes such a value.
inline void zepsujPole(const std::filesystem::path& plik, std::uint32_t wiersz, const std::string& pole,
                       const std::string& bajty)
{
    std::size_t przesuniecie = 0, dlugosc = 0, dlugoscRekordu = 0;
    {
        auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wspolny);
        const int poz = t->pozycjaPola(pole);
        ASSERT_GE(poz, 0) << pole;
        przesuniecie = t->pola()[static_cast<std::size_t>(poz)].przesuniecie;
        dlugosc = static_cast<std::size_t>(t->pola()[static_cast<std::size_t>(poz)].dlugosc);
        dlugoscRekordu = t->dlugoscRekordu();
    }
    ASSERT_LE(bajty.size(), dlugosc) << pole;
    std::fstream f(plik, std::ios::binary | std::ios::in | std::ios::out);
    unsigned char naglowek[2] = {};
    f.seekg(8);
    f.read(reinterpret_cast<char*>(naglowek), 2);
    const std::size_t poczatek = naglowek[0] | (static_cast<std::size_t>(naglowek[1]) << 8);
    const std::string pelne = std::string(dlugosc - bajty.size(), ' ') + bajty;
    f.seekp(static_cast<std::streamoff>(poczatek + (wiersz - 1) * dlugoscRekordu + przesuniecie));
    f.write(pelne.data(), static_cast<std::streamsize>(pelne.size()));
    ASSERT_TRUE(f.good());
}

// Appends a row with these fields to a table opened by its name (the selected work area
// stays as it was).
inline void dopiszWiersz(const std::string& tabela, const std::vector<std::pair<std::string, Wartosc>>& pola)
{
    ZachowanieObszaru w;
    ASSERT_GT(OTWORZZBIOR(tabela), 0);
    ASSERT_TRUE(RECAPPEND());
    for (const auto& [p, v] : pola)
        biezacyObszar().ustawPole(p, v);
    RECUNLOCK();
    ZAMKNIJZBIOR();
}

// The failed expectations of the running test so far (a forked child inherits its parent's).
inline int nieudaneSprawdzenia()
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return 0;
    int n = 0;
    for (int i = 0; i < test->result()->total_part_count(); ++i)
        n += test->result()->GetTestPartResult(i).failed() ? 1 : 0;
    return n;
}

// Ends a forked child after f: with 1 when f threw or an expectation failed in it (not one of
// its parent's before the fork), else 0, its report printed. An error never takes the child
// back into the test's own code (whose end removes its data root).
[[noreturn]] inline void zakonczDziecko(const std::function<void()>& f)
{
    const int przed = nieudaneSprawdzenia();
    int kod = 0;
    try {
        f();
    } catch (...) {
        kod = 1;
    }
    std::fflush(stdout);
    ::_exit(kod != 0 || nieudaneSprawdzenia() > przed ? 1 : 0);
}

// Runs f in a forked child process; gives its pid. The child ends with 0 when f returns and
// with 1 when it throws. The child must not use tables the parent has open.
inline pid_t wDziecku(const std::function<void()>& f)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        int kod = 0;
        try {
            f();
        } catch (...) {
            kod = 1;
        }
        ::_exit(kod);
    }
    return pid;
}

// Writes these bytes into a table file at this place counted from its first row's first byte,
// as another program would, from another process: a descriptor of the file closed in this one
// would drop the locks this program holds on it.
inline void zapiszZInnegoProcesu(const std::filesystem::path& plik, std::size_t odPierwszegoRekordu,
                                 const std::string& bajty)
{
    const pid_t dziecko = wDziecku([&] {
        std::fstream f(plik, std::ios::binary | std::ios::in | std::ios::out);
        unsigned char n[2] = {};
        f.seekg(8);
        f.read(reinterpret_cast<char*>(n), 2);
        f.seekp(static_cast<std::streamoff>(n[0] + (n[1] << 8) + odPierwszegoRekordu));
        f.write(bajty.data(), static_cast<std::streamsize>(bajty.size()));
        if (!f.good()) throw std::runtime_error("zapis");
    });
    int stan = 1;
    ASSERT_GT(dziecko, 0);
    ::waitpid(dziecko, &stan, 0);
    ASSERT_EQ(stan, 0);
}

// Runs f in a forked child process and gives the text it returned, or "błąd: " and the message
// of what it threw (nothing when the child died before it answered), once the child has ended.
// The child must not use tables the parent has open.
inline std::string tekstZDziecka(const std::function<std::string()>& f)
{
    int rura[2];
    if (::pipe(rura) != 0) return "pipe";
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        ::close(rura[0]);
        std::string opis;
        try {
            opis = f();
        } catch (const std::exception& e) {
            opis = std::string("błąd: ") + e.what();
        }
        (void)!::write(rura[1], opis.data(), opis.size());
        ::_exit(0);
    }
    ::close(rura[1]);
    std::string opis;
    char b[512];
    for (ssize_t n; (n = ::read(rura[0], b, sizeof b)) > 0;)
        opis.append(b, static_cast<std::size_t>(n));
    ::close(rura[0]);
    ::waitpid(dziecko, nullptr, 0);
    return opis;
}

// Closes every table of the thread when the test ends, whatever it left open.
struct Zamykanie {
    ~Zamykanie() { PULAZBIOROW().zamknijWszystkie(); }
};

} // namespace jx::testy
