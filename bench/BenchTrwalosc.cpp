// What a durable commit costs: the table layer's writes as the user's actions make them, each
// ended by utrwalZapisaneTabele() (what the program does before it tells the user or waits for
// him), over a 20-field table of 10,000 rows in a folder of the system's temporary folder (on
// the disk the program's data would be on, not in memory: a sync is what is measured).
//   ZmianyZUtrwaleniem/1    one record changed (locked, an amount written, released), made durable
//   ZmianyZUtrwaleniem/100  100 records changed, then made durable once (a small batch)
//   StoDopisan              100 rows appended, then made durable once

#include "ObszarRoboczy.h"
#include "TabelaDbf.h"
#include "Trwalosc.h"
#include "WspolneBench.h"

#include <benchmark/benchmark.h>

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

} // namespace
