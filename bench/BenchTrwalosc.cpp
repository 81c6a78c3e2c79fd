// What a durable commit costs: the table layer's writes as the user's actions make them, each
// ended by utrwalZapisaneTabele() (what the program does before it tells the user or waits for
// him), over a 20-field table of 10,000 rows in a folder of the system's temporary folder (on
// the disk the program's data would be on, not in memory: a sync is what is measured).
//   ZmianyZUtrwaleniem/1    one record changed (locked, an amount written, released), made durable
//   ZmianyZUtrwaleniem/100  100 records changed, then made durable once (a small batch)
//   StoDopisan              100 rows appended, then made durable once
//   RozmiarDziennika/N      a table of N rows of 343-byte records, three of them changed and
//                           made durable: the room its record journal takes on the disk
//                           (dziennik_zajety, bytes) and its length (dziennik_dlugosc)

#include "ObszarRoboczy.h"
#include "TabelaDbf.h"
#include "Trwalosc.h"
#include "WspolneBench.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace jx;
namespace fs = std::filesystem;

namespace {

constexpr long kWierszy = 10'000;

const bench::Folder& folder()
{
    static const bench::Folder f("jx-bench-trwalosc");
    return f;
}

void dopisz(ObszarRoboczy& o, long w)
{
    const Wartosc tekst("Zażółć gęślą jaźń");
    o.dopisz();
    for (int i = 0; i < 8; ++i)
        o.ustawPole(i, tekst);
    for (int i = 8; i < 16; ++i)
        o.ustawPole(i, Wartosc(static_cast<double>(w % 100000) + i / 100.0));
    o.ustawPole(16, Wartosc(Data(2024, 6, 30)));
    o.odblokujRekordy();
}

// The table of kWierszy rows, made once.
const fs::path& tabela()
{
    static const fs::path p = [] {
        const fs::path t = folder().sciezka / "TRWALOSC.DBF";
        TabelaDbf::utworz(t, bench::dwadziesciaPol());
        auto& pula = PulaZbiorow::biezaca();
        const int n = pula.otworz(t);
        for (long w = 0; w < kWierszy; ++w)
            dopisz(*pula.obszar(n), w);
        pula.zamknij(n);
        utrwalZapisaneTabele();
        return t;
    }();
    return p;
}

void zmien(ObszarRoboczy& o, std::uint32_t& numer, double& kwota)
{
    numer = (numer + 7919) % kWierszy + 1;
    o.idzDo(numer);
    if (!o.zablokujRekord()) std::abort();
    o.ustawPole(8, Wartosc(kwota += 0.01));
    o.odblokujRekordy();
}

// range(0) records changed (locked, an amount written, released), then made durable once.
void BM_ZmianyZUtrwaleniem(benchmark::State& stan)
{
    auto& pula = PulaZbiorow::biezaca();
    const int n = pula.otworz(tabela());
    ObszarRoboczy& o = *pula.obszar(n);
    std::uint32_t numer = 1;
    double kwota = 0;
    for (auto _ : stan) {
        for (long i = 0; i < stan.range(0); ++i)
            zmien(o, numer, kwota);
        utrwalZapisaneTabele();
    }
    pula.zamknij(n);
    stan.SetItemsProcessed(stan.iterations() * stan.range(0));
}
BENCHMARK(BM_ZmianyZUtrwaleniem)->Arg(1)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StoDopisan(benchmark::State& stan)
{
    auto& pula = PulaZbiorow::biezaca();
    const int n = pula.otworz(tabela());
    ObszarRoboczy& o = *pula.obszar(n);
    long w = 0;
    for (auto _ : stan) {
        for (int i = 0; i < 100; ++i)
            dopisz(o, ++w);
        utrwalZapisaneTabele();
    }
    pula.zamknij(n);
    stan.SetItemsProcessed(stan.iterations() * 100);
}
BENCHMARK(BM_StoDopisan)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RozmiarDziennika(benchmark::State& stan)
{
    const long wierszy = stan.range(0);
    const fs::path p = folder().sciezka / ("ROZMIAR" + std::to_string(wierszy) + ".DBF");
    if (!fs::exists(p)) {
        TabelaDbf::utworz(p, {{"NR", 'N', 10, 0}, {"TEKST", 'C', 200, 0}, {"TEKST2", 'C', 132, 0}});
        auto& pula = PulaZbiorow::biezaca();
        const int n = pula.otworz(p);
        ObszarRoboczy& o = *pula.obszar(n);
        for (long w = 0; w < wierszy; ++w) {
            o.dopisz();
            o.ustawPole(0, Wartosc(static_cast<double>(w)));
            o.odblokujRekordy();
        }
        pula.zamknij(n);
        utrwalZapisaneTabele();
        TabelaDbf::zamknijNieuzywane(); // its journal goes: the one measured is made by the writes below
    }
    auto& pula = PulaZbiorow::biezaca();
    const int n = pula.otworz(p);
    ObszarRoboczy& o = *pula.obszar(n);
    double zajety = 0, dlugosc = 0;
    for (auto _ : stan) {
        for (long r : {1L, wierszy / 2 + 1, wierszy}) {
            o.idzDo(static_cast<std::uint32_t>(r));
            if (!o.zablokujRekord()) std::abort();
            o.ustawPole(0, Wartosc(static_cast<double>(r + 1)));
            o.odblokujRekordy();
        }
        utrwalZapisaneTabele();
        struct stat st {};
        fs::path d = p;
        d.replace_extension(".JXR");
        if (::stat(d.c_str(), &st) == 0) {
            zajety = static_cast<double>(st.st_blocks) * 512;
            dlugosc = static_cast<double>(st.st_size);
        }
    }
    pula.zamknij(n);
    stan.counters["dziennik_zajety"] = zajety;
    stan.counters["dziennik_dlugosc"] = dlugosc;
}
BENCHMARK(BM_RozmiarDziennika)->Arg(10)->Arg(1500)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
