// Depreciation: a data root with one year's fixed-asset tables of 200 assets, a year of
// change documents and charges for each, made once per run in a temporary folder.
//   Przelicz            one monthly computation without saving (the remaining value and the
//                       used limit computed from the tables, as a caller that passes neither)
//   DataZakonczenia     the end date of an asset whose value lasts the whole ten-year
//                       projection: 120 computations
//   DataZakonczeniaDM   the same for an asset with the de-minimis flag, whose computations
//                       each walk the asset table for the year's used limit

#include "assets/FunkcjeAmortyzacji.h"

#include "Katalog.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

using namespace jx;
using namespace jx::podstawy;
namespace fs = std::filesystem;

namespace {

constexpr int kRok = 2024;
constexpr int kSrodkow = 200;

void dopisz(const std::string& tabela, std::initializer_list<std::pair<const char*, Wartosc>> pola)
{
    if (OTWORZZBIOR(tabela) <= 0) throw std::runtime_error("nie można otworzyć " + tabela);
    RECAPPEND();
    for (const auto& [p, w] : pola)
        biezacyObszar().ustawPole(p, w);
    RECUNLOCK();
    ZAMKNIJZBIOR();
}

struct Dane {
    fs::path korzen;
    int obszar = 0;

    Dane()
    {
        std::string wzor = (fs::temp_directory_path() / "jx-bench-st-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) throw std::runtime_error("mkdtemp");
        korzen = wzor;
        fs::create_directories(korzen / std::to_string(kRok));
        fs::create_directories(korzen / "Tabele");
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
        ZmiennePubliczne::ustaw("KatalogDanych", (korzen / std::to_string(kRok)).string() + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", kRok);
        ZmiennePubliczne::ustaw("MiesiacKsiegowy", 12);
        const std::string folder = (korzen / std::to_string(kRok)).string() + "/";
        for (const char* t : {"SRODKI", "AMORTYZ", "DOKUMENT"})
            XDLCREATE(folder + t, t);
        for (int i = 0; i < kSrodkow; ++i) {
            const std::string nr = "ST/" + std::to_string(i);
            // Asset 0 runs for more than ten years; asset 1 has the de-minimis flag.
            dopisz(folder + "SRODKI", {{"ROK", kRok},
                                       {"NR_INWEN", Wartosc(nr)},
                                       {"AMORTYZ", 1},
                                       {"ST_AMORT", i < 2 ? 2.5 : 10.0},
                                       {"WSKAZNIK", 1.0},
                                       {"CZEST_O", "M"},
                                       {"WART_POCZ", 12000.0},
                                       {"PIECDZIES", i % 2 == 1},
                                       {"DATA_PRZ", Data(2020, 1, 10)},
                                       {"MIES_NAMOR", "202002"},
                                       {"DATA_OAM", Data(2024, 1, 31)}});
            dopisz(folder + "DOKUMENT", {{"ROK", kRok},
                                         {"NR_INWEN", Wartosc(nr)},
                                         {"DOKUMENT", "PK"},
                                         {"DATA_DOK", Data(2024, 1, 5)},
                                         {"ROZLICZ", true}});
            for (int m = 1; m <= 12; ++m)
                dopisz(folder + "AMORTYZ",
                       {{"ROK", kRok}, {"MSC_AMO", m}, {"NR_INWEN", Wartosc(nr)}, {"WARTOSC", 100.0}});
        }
        obszar = OTWORZZBIOR(folder + "SRODKI");
    }
    ~Dane()
    {
        KontekstZbioru::zamknijWszystkie();
        std::error_code e;
        fs::remove_all(korzen, e);
    }
    // Stands on the asset's row.
    void na(int i)
    {
        DBSELECTAREA(obszar);
        auto& o = biezacyObszar();
        const std::string nr = "ST/" + std::to_string(i);
        for (o.naPoczatek(); !o.eof(); o.pomin())
            if (ALLTRIM(o.pole("NR_INWEN").jakoTekst()) == nr) return;
    }
};

Dane& dane()
{
    static Dane d;
    return d;
}

void Przelicz(benchmark::State& stan)
{
    dane().na(5);
    FunkcjeAmortyzacji::Parametry p;
    p.rok = kRok;
    p.miesiac = 6;
    for (auto _ : stan)
        benchmark::DoNotOptimize(FunkcjeAmortyzacji::przelicz(p).odpis);
}
BENCHMARK(Przelicz)->Unit(benchmark::kMicrosecond);

void DataZakonczenia(benchmark::State& stan)
{
    dane().na(0);
    for (auto _ : stan)
        benchmark::DoNotOptimize(FunkcjeAmortyzacji::dataZakonczeniaAmortyzacji());
}
BENCHMARK(DataZakonczenia)->Unit(benchmark::kMillisecond);

void DataZakonczeniaDM(benchmark::State& stan)
{
    dane().na(1);
    for (auto _ : stan)
        benchmark::DoNotOptimize(FunkcjeAmortyzacji::dataZakonczeniaAmortyzacji());
}
BENCHMARK(DataZakonczeniaDM)->Unit(benchmark::kMillisecond);

} // namespace
