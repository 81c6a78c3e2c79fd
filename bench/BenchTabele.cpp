// The database layer's speed: appending rows to a 20-field table, then reading it in
// record order, against reading the same file's bytes through the page cache (what
// `cat` does: the physical floor). Rows: JX_BENCH_WIERSZE, 1,000,000 by default.
//   ...ZIndeksami   the same walks in record order of a copy of the file that has index files
//                   (the order set to 0, as a report over the whole table walks it)
//   SqliteWszystkichPol  every column of every row of the same rows in an in-memory SQLite
//                   table, through one prepared SELECT
//   PrzejsciaMalejTabeli  walks from the top of a table of 20 or 250 rows, one after another
// Rates are per second of wall time: a long walk reads its next blocks on another thread,
// which the walking thread's own processor time would leave out.

#include "IndeksyTabel.h"
#include "ObszarRoboczy.h"
#include "TabelaDbf.h"
#include "WspolneBench.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace jx;
namespace fs = std::filesystem;

namespace {

long liczbaWierszy()
{
    const char* z = std::getenv("JX_BENCH_WIERSZE");
    return z ? std::atol(z) : 1'000'000;
}

using bench::dwadziesciaPol;

// The benchmark's own folder, made at the first use and removed with its files when the
// program ends.
const fs::path& plik()
{
    static const bench::Folder folder;
    static const fs::path p = folder.sciezka / "BENCH.DBF";
    return p;
}

void dopiszWiersze(long ile)
{
    std::error_code e;
    fs::remove(plik(), e);
    TabelaDbf::utworz(plik(), dwadziesciaPol());
    auto& pula = PulaZbiorow::biezaca();
    const int n = pula.otworz(plik());
    ObszarRoboczy& o = *pula.obszar(n);
    const Wartosc tekst("Zażółć gęślą jaźń");
    const Wartosc data(Data(2024, 6, 30));
    for (long w = 0; w < ile; ++w) {
        o.dopisz();
        for (int i = 0; i < 8; ++i)
            o.ustawPole(i, tekst);
        for (int i = 8; i < 16; ++i)
            o.ustawPole(i, Wartosc(static_cast<double>(w % 100000) + i / 100.0));
        o.ustawPole(16, data);
        o.ustawPole(17, data);
        o.ustawPole(18, Wartosc(true));
        o.ustawPole(19, Wartosc(false));
        o.odblokujRekordy();
    }
    pula.zamknij(n);
}

void upewnijSieOPliku()
{
    std::error_code e;
    if (!fs::exists(plik(), e)) dopiszWiersze(liczbaWierszy());
}

// A copy of the file with two index files (built at its first open, before any timing).
const fs::path& plikZIndeksami()
{
    static const fs::path p = [] {
        upewnijSieOPliku();
        const fs::path k = plik().parent_path() / "BENCHI.DBF";
        std::error_code e;
        fs::copy_file(plik(), k, fs::copy_options::overwrite_existing, e);
        ustawTagiTabeli("BENCHI", {{"TEKST", "TEKST1"}, {"KWOTA", "STR(KWOTA1,14,2)"}});
        auto& pula = PulaZbiorow::biezaca();
        pula.zamknij(pula.otworz(k));
        return k;
    }();
    return p;
}

template <bool Wszystkie> void walk(benchmark::State& stan, const fs::path& sciezka, bool bezPorzadku)
{
    auto& pula = PulaZbiorow::biezaca();
    const int n = pula.otworz(sciezka);
    ObszarRoboczy& o = *pula.obszar(n);
    if (bezPorzadku && indeksyObszaru(o)) ustawPorzadekObszaru(o, 0);
    long wiersze = 0;
    for (auto _ : stan) {
        for (o.naPoczatek(); !o.eof(); o.pomin()) {
            if constexpr (Wszystkie) {
                for (int i = 0; i < 20; ++i)
                    benchmark::DoNotOptimize(o.pole(i));
            } else {
                benchmark::DoNotOptimize(o.pole(16));
            }
            ++wiersze;
        }
    }
    pula.zamknij(n);
    stan.SetItemsProcessed(wiersze);
    stan.SetBytesProcessed(static_cast<std::int64_t>(fs::file_size(sciezka)) * stan.iterations());
}

void BM_DopisanieWierszy(benchmark::State& stan)
{
    const long ile = liczbaWierszy();
    for (auto _ : stan)
        dopiszWiersze(ile);
    stan.SetItemsProcessed(stan.iterations() * ile);
}
BENCHMARK(BM_DopisanieWierszy)->Iterations(1)->Unit(benchmark::kMillisecond);

// Record-order walk, every field of every row read as a value.
void BM_OdczytSekwencyjnyWszystkichPol(benchmark::State& stan)
{
    upewnijSieOPliku();
    auto& pula = PulaZbiorow::biezaca();
    const int n = pula.otworz(plik());
    ObszarRoboczy& o = *pula.obszar(n);
    long wiersze = 0;
    for (auto _ : stan) {
        for (o.naPoczatek(); !o.eof(); o.pomin()) {
            for (int i = 0; i < 20; ++i)
                benchmark::DoNotOptimize(o.pole(i));
            ++wiersze;
        }
    }
    pula.zamknij(n);
    stan.SetItemsProcessed(wiersze);
    stan.SetBytesProcessed(static_cast<std::int64_t>(fs::file_size(plik())) * stan.iterations());
}
BENCHMARK(BM_OdczytSekwencyjnyWszystkichPol)->UseRealTime()->Unit(benchmark::kMillisecond);

// Record-order walk reading each row's record (what a scan that tests one field pays).
void BM_OdczytSekwencyjnyJednegoPola(benchmark::State& stan)
{
    upewnijSieOPliku();
    auto& pula = PulaZbiorow::biezaca();
    const int n = pula.otworz(plik());
    ObszarRoboczy& o = *pula.obszar(n);
    long wiersze = 0;
    for (auto _ : stan) {
        for (o.naPoczatek(); !o.eof(); o.pomin()) {
            benchmark::DoNotOptimize(o.pole(16));
            ++wiersze;
        }
    }
    pula.zamknij(n);
    stan.SetItemsProcessed(wiersze);
    stan.SetBytesProcessed(static_cast<std::int64_t>(fs::file_size(plik())) * stan.iterations());
}
BENCHMARK(BM_OdczytSekwencyjnyJednegoPola)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OdczytSekwencyjnyWszystkichPolZIndeksami(benchmark::State& stan)
{
    walk<true>(stan, plikZIndeksami(), true);
}
BENCHMARK(BM_OdczytSekwencyjnyWszystkichPolZIndeksami)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OdczytSekwencyjnyJednegoPolaZIndeksami(benchmark::State& stan)
{
    walk<false>(stan, plikZIndeksami(), true);
}
BENCHMARK(BM_OdczytSekwencyjnyJednegoPolaZIndeksami)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same rows in SQLite: every column of every row read as its type.
void BM_SqliteWszystkichPol(benchmark::State& stan)
{
    const long ile = liczbaWierszy();
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    std::string ddl = "CREATE TABLE B (", wstaw = "INSERT INTO B VALUES (";
    const auto pola = dwadziesciaPol();
    for (std::size_t i = 0; i < pola.size(); ++i) {
        ddl += (i ? ", " : "") + pola[i].nazwa + (pola[i].typ == 'N' ? " REAL" : " TEXT");
        wstaw += i ? ",?" : "?";
    }
    sqlite3_exec(db, (ddl + ")").c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* w = nullptr;
    sqlite3_prepare_v2(db, (wstaw + ")").c_str(), -1, &w, nullptr);
    for (long r = 0; r < ile; ++r) {
        for (int i = 0; i < 8; ++i)
            sqlite3_bind_text(w, i + 1, "Zażółć gęślą jaźń", -1, SQLITE_STATIC);
        for (int i = 8; i < 16; ++i)
            sqlite3_bind_double(w, i + 1, static_cast<double>(r % 100000) + i / 100.0);
        sqlite3_bind_text(w, 17, "20240630", -1, SQLITE_STATIC);
        sqlite3_bind_text(w, 18, "20240630", -1, SQLITE_STATIC);
        sqlite3_bind_text(w, 19, "T", -1, SQLITE_STATIC);
        sqlite3_bind_text(w, 20, "F", -1, SQLITE_STATIC);
        sqlite3_step(w);
        sqlite3_reset(w);
    }
    sqlite3_finalize(w);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM B", -1, &q, nullptr);
    long wiersze = 0;
    for (auto _ : stan) {
        while (sqlite3_step(q) == SQLITE_ROW) {
            for (int i = 0; i < 20; ++i) {
                if (i >= 8 && i < 16)
                    benchmark::DoNotOptimize(sqlite3_column_double(q, i));
                else
                    benchmark::DoNotOptimize(std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, i))));
            }
            ++wiersze;
        }
        sqlite3_reset(q);
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    stan.SetItemsProcessed(wiersze);
}
BENCHMARK(BM_SqliteWszystkichPol)->UseRealTime()->Unit(benchmark::kMillisecond);

// The floor: the file's bytes read as `cat` reads them, from the page cache.
void BM_SurowyOdczytPliku(benchmark::State& stan)
{
    upewnijSieOPliku();
    std::vector<char> bufor(128 * 1024);
    const auto rozmiar = static_cast<std::int64_t>(fs::file_size(plik()));
    for (auto _ : stan) {
        const int fd = ::open(plik().c_str(), O_RDONLY);
        ssize_t r;
        while ((r = ::read(fd, bufor.data(), bufor.size())) > 0)
            benchmark::DoNotOptimize(bufor.data());
        ::close(fd);
    }
    stan.SetItemsProcessed(stan.iterations() * liczbaWierszy());
    stan.SetBytesProcessed(rozmiar * stan.iterations());
}
BENCHMARK(BM_SurowyOdczytPliku)->UseRealTime()->Unit(benchmark::kMillisecond);

// A record update as the program makes it: go to the record, lock it (which reads it again),
// change one amount, write it and release the lock; records spread over the whole file.
void BM_ZmianaRekordu(benchmark::State& stan)
{
    upewnijSieOPliku();
    auto& pula = PulaZbiorow::biezaca();
    const int n = pula.otworz(plik());
    ObszarRoboczy& o = *pula.obszar(n);
    const auto liczba = static_cast<std::uint32_t>(o.liczbaRekordow());
    std::uint32_t numer = 1;
    double kwota = 0;
    for (auto _ : stan) {
        numer = (numer + 7919) % liczba + 1;
        o.idzDo(numer);
        if (!o.zablokujRekord()) std::abort();
        o.ustawPole(8, Wartosc(kwota += 0.01));
        o.odblokujRekordy();
    }
    pula.zamknij(n);
    stan.SetItemsProcessed(stan.iterations());
}
BENCHMARK(BM_ZmianaRekordu)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Single records read by number (what a look-up through an index pays for the record).
void BM_OdczytPojedynczychRekordow(benchmark::State& stan)
{
    upewnijSieOPliku();
    auto& pula = PulaZbiorow::biezaca();
    const int n = pula.otworz(plik());
    ObszarRoboczy& o = *pula.obszar(n);
    const auto liczba = static_cast<std::uint32_t>(o.liczbaRekordow());
    std::uint32_t numer = 1;
    for (auto _ : stan) {
        numer = (numer + 7919) % liczba + 1;
        o.idzDo(numer);
        benchmark::DoNotOptimize(o.pole(8));
    }
    pula.zamknij(n);
    stan.SetItemsProcessed(stan.iterations());
}
BENCHMARK(BM_OdczytPojedynczychRekordow)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A look-up walking a small dictionary from the top, again and again (a completion matching each
// built-in row, a key looked for before its append): each walk reads the table as it stands,
// so it pays for reading its block afresh. Rows: the first argument.
void BM_PrzejsciaMalejTabeli(benchmark::State& stan)
{
    static const bench::Folder folder;
    const fs::path maly = folder.sciezka / "MALA.DBF";
    const auto ile = static_cast<long>(stan.range(0));
    std::error_code e;
    fs::remove(maly, e);
    TabelaDbf::utworz(maly, dwadziesciaPol());
    auto& pula = PulaZbiorow::biezaca();
    const int n = pula.otworz(maly);
    ObszarRoboczy& o = *pula.obszar(n);
    for (long w = 0; w < ile; ++w) {
        o.dopisz();
        o.ustawPole(8, Wartosc(static_cast<double>(w)));
        o.odblokujRekordy();
    }
    long wiersze = 0;
    for (auto _ : stan) {
        for (o.naPoczatek(); !o.eof(); o.pomin()) {
            benchmark::DoNotOptimize(o.pole(8));
            ++wiersze;
        }
    }
    pula.zamknij(n);
    stan.SetItemsProcessed(wiersze);
}
BENCHMARK(BM_PrzejsciaMalejTabeli)->Arg(20)->Arg(250)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
