// The database layer's speed: appending rows to a 20-field table, then reading it in
// record order, against reading the same file's bytes through the page cache (what
// `cat` does: the physical floor). Rows: JX_BENCH_WIERSZE, 1,000,000 by default.

#include "ObszarRoboczy.h"
#include "TabelaDbf.h"

#include <benchmark/benchmark.h>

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

std::vector<PoleTabeli> dwadziesciaPol()
{
    std::vector<PoleTabeli> p;
    for (int i = 1; i <= 8; ++i)
        p.push_back({"TEKST" + std::to_string(i), 'C', 10 + 5 * i, 0});
    for (int i = 1; i <= 8; ++i)
        p.push_back({"KWOTA" + std::to_string(i), 'N', 14, 2});
    p.push_back({"DATA1", 'D', 8, 0});
    p.push_back({"DATA2", 'D', 8, 0});
    p.push_back({"FLAGA1", 'L', 1, 0});
    p.push_back({"FLAGA2", 'L', 1, 0});
    return p;
}

// The benchmark's own folder, made at the first use and removed with its files when the
// program ends. The path lives in the same object that removes it, so nothing destroyed
// earlier is used at the end.
class Folder {
public:
    Folder()
    {
        std::string wzor = (fs::temp_directory_path() / "jx-bench-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) std::abort();
        sciezka = wzor;
    }
    ~Folder()
    {
        std::error_code e;
        fs::remove_all(sciezka, e);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    fs::path sciezka;
};

const fs::path& plik()
{
    static const Folder folder;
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
BENCHMARK(BM_OdczytSekwencyjnyWszystkichPol)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_OdczytSekwencyjnyJednegoPola)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_SurowyOdczytPliku)->Unit(benchmark::kMillisecond);

} // namespace
