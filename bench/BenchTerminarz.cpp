// The schedule of payables over five years of booked documents with their payments, from the
// years' DBF files and from the same tables on the PostgreSQL server, made today and as of the
// last year's end (paid amounts from the payments of each year): JX_BENCH_DOKUMENTY
// documents a year (100,000 by default), every other one paid in full (left out of the
// schedule), the rest paid in part. Reported as documents read per second of wall time (the
// server's share of the work is spent outside this process). The server is the
// tests' throw-away cluster: `scripts/sql-testowy.sh start FILE`, then JX_PG_STAN=FILE; without
// it the server case is skipped with the reason.

#include "settlements/FunkcjeRozliczenia.h"

#include "Katalog.h"
#include "TabelaDbf.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include "SerwerBenchmarku.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

using namespace jx;
using namespace jx::podstawy;
namespace fs = std::filesystem;

namespace {

const int ostatniRok = Data::dzis().rok(), pierwszyRok = ostatniRok - 4; // the window of a schedule made today

long dokumentowNaRok()
{
    const char* z = std::getenv("JX_BENCH_DOKUMENTY");
    return z ? std::atol(z) : 100'000;
}

void tabela(const fs::path& plik, const char* nazwa, const std::function<void(TabelaDbf&)>& wypelnij)
{
    TabelaDbf::utworz(plik, Katalog::tabela(nazwa)->pola);
    auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny);
    wypelnij(*t);
}

struct Dane {
    fs::path korzen;
    long dokumenty = 0;
    std::string brakSerwera;
    bool naSerwerze = false;
};

Dane& dane()
{
    static Dane d = [] {
        Dane d;
        const long n = dokumentowNaRok();
        d.dokumenty = n * (ostatniRok - pierwszyRok + 1);
        std::string wzor = (fs::temp_directory_path() / "jx-bench-terminarz-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) std::abort();
        const fs::path korzen = wzor;
        d.korzen = korzen;
        fs::create_directories(korzen / "Tabele");
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
        ZmiennePubliczne::ustaw("KatalogDanych", (korzen / std::to_string(ostatniRok)).string() + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", ostatniRok);
        for (int rok = pierwszyRok; rok <= ostatniRok; ++rok) {
            const fs::path folder = korzen / std::to_string(rok);
            fs::create_directories(folder);
            const Data data(rok, 3, 1);
            const auto numer = [](long i) { return "FZ " + std::to_string(i); };
            const auto skrot = [](long i) { return "K" + std::to_string(i % 500); };
            tabela(folder / "DZIENNIK.DBF", "DZIENNIK", [&](TabelaDbf& t) {
                for (long i = 1; i <= n; ++i) {
                    std::vector<char> r = t.pustyRekord();
                    const auto pole = [&](const char* p, Wartosc w) { t.ustawWartosc(r.data(), t.pozycjaPola(p), w); };
                    pole("ROK", rok);
                    pole("NAZWA_SKR", skrot(i));
                    pole("NUMER_DOK", numer(i));
                    pole("DATA", data);
                    pole("TERMIN_P", data + 14);
                    pole("ROZL_TYP", 2);
                    pole("WARTOSC_R", 1000.0);
                    pole("WARTOSC_Z", i % 2 ? 1000.0 : 400.0);
                    t.dopiszRekord(r.data(), &r);
                }
            });
            tabela(folder / "WPISY.DBF", "WPISY", [](TabelaDbf&) {});
            tabela(folder / "OBROTYD.DBF", "OBROTYD", [](TabelaDbf&) {});
            tabela(folder / "ZAPLATK.DBF", "ZAPLATK", [&](TabelaDbf& t) {
                for (long i = 1; i <= n; ++i) {
                    std::vector<char> r = t.pustyRekord();
                    const auto pole = [&](const char* p, Wartosc w) { t.ustawWartosc(r.data(), t.pozycjaPola(p), w); };
                    pole("NAZWA_SKR", skrot(i));
                    pole("NUMER_DOK", numer(i));
                    pole("DATA_DOK", data);
                    pole("DATA", data + 10);
                    pole("KWOTA", i % 2 ? 1000.0 : 400.0);
                    t.dopiszRekord(r.data(), &r);
                }
            });
        }
        return d;
    }();
    // The years' files go when the program ends.
    static const struct Sprzatanie {
        fs::path korzen;
        ~Sprzatanie()
        {
            std::error_code e;
            fs::remove_all(korzen, e);
        }
    } sprzatanie{d.korzen};
    return d;
}

// The tables moved to the server once, after the file cases ran.
bool naSerwer(Dane& d)
{
    if (d.naSerwerze || !d.brakSerwera.empty()) return d.naSerwerze;
    d.brakSerwera = przeniesNaSerwerBenchmarku({"DZIENNIK", "WPISY", "ZAPLATK", "OBROTYD"});
    d.naSerwerze = d.brakSerwera.empty();
    return d.naSerwerze;
}

void terminarz(benchmark::State& stan, const Data& naDzien)
{
    const Dane& d = dane();
    std::size_t wiersze = 0;
    for (auto _ : stan) {
        const Terminarz t = FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci("", naDzien);
        wiersze = t.size();
        benchmark::DoNotOptimize(wiersze);
    }
    stan.counters["dokumenty/s"] =
        benchmark::Counter(static_cast<double>(d.dokumenty), benchmark::Counter::kIsIterationInvariantRate);
    stan.counters["wiersze"] = static_cast<double>(wiersze);
}

void BM_TerminarzZobowiazanDbf(benchmark::State& stan)
{
    terminarz(stan, {});
}

void BM_TerminarzZobowiazanNaDzienDbf(benchmark::State& stan)
{
    terminarz(stan, Data(ostatniRok, 12, 31));
}

void BM_TerminarzZobowiazanSerwer(benchmark::State& stan)
{
    Dane& d = dane();
    if (!naSerwer(d)) {
        stan.SkipWithError(d.brakSerwera.c_str());
        return;
    }
    terminarz(stan, {});
}

void BM_TerminarzZobowiazanNaDzienSerwer(benchmark::State& stan)
{
    Dane& d = dane();
    if (!naSerwer(d)) {
        stan.SkipWithError(d.brakSerwera.c_str());
        return;
    }
    terminarz(stan, Data(ostatniRok, 12, 31));
}

} // namespace

BENCHMARK(BM_TerminarzZobowiazanDbf)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_TerminarzZobowiazanNaDzienDbf)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_TerminarzZobowiazanSerwer)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_TerminarzZobowiazanNaDzienSerwer)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
