// The same table as a DBF file and as a table kept on the PostgreSQL server: point reads of
// single rows by their number (JX_BENCH_ZAPYTANIA, 100,000 by default) and a walk through every
// row in a work area (JX_BENCH_WIERSZE rows, 1,000,000 by default). The server is the tests'
// throw-away cluster: `scripts/sql-testowy.sh start FILE`, then JX_PG_STAN=FILE; without it the
// server cases are skipped with the reason.
//
// The operations of the work areas and queries in both modes (the same data: KASA of 2024 with
// JX_BENCH_WIERSZE rows; the server also holds 100,000 rows of 2023): open of the 2023 and the
// 2024 table, a point look-up by the tag's key with the table open and not yet open, a key
// change under the record's lock, an append, and a walk of 10,000 rows in the tag's order. The
// data root holds its Sql.ini as the program leaves it after a move (the company's number, the
// table listed), read by the layer as in the program; each server case prints the statements an
// operation sent (`polecenia`).

#include "IndeksyTabel.h"
#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "PolaczenieSql.h"
#include "SilnikXql.h"
#include "SqlManager.h"
#include "TabelaDbf.h"
#include "TabeleSql.h"
#include "WspolneBench.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

using namespace jx;
namespace fs = std::filesystem;

namespace {

long zmienna(const char* nazwa, long domyslna)
{
    const char* z = std::getenv(nazwa);
    return z ? std::atol(z) : domyslna;
}

struct Dane {
    fs::path korzen;
    fs::path plik;
    long wiersze = 0;
    std::string brakSerwera;
};

const Dane& dane()
{
    static const Dane d = [] {
        Dane d;
        d.wiersze = zmienna("JX_BENCH_WIERSZE", 1'000'000);
        std::string wzor = (fs::temp_directory_path() / "jx-bench-sql-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) std::abort();
        d.korzen = wzor;
        // A million rows' files: gone with the run.
        static fs::path doUsuniecia;
        doUsuniecia = d.korzen;
        std::atexit([] {
            std::error_code e;
            fs::remove_all(doUsuniecia, e);
        });
        fs::create_directories(d.korzen / "2024");
        ZmiennePubliczne::ustaw("KatalogKorzenia", d.korzen.string() + "/");
        ZmiennePubliczne::ustaw("KatalogDanych", (d.korzen / "2024").string() + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
        d.plik = d.korzen / "2024" / "KASA.DBF";
        TabelaDbf::utworz(d.plik, Katalog::tabela("KASA")->pola);
        {
            auto t = TabelaDbf::otworz(d.plik, TrybOtwarcia::Wylaczny);
            for (long i = 1; i <= d.wiersze; ++i) {
                std::vector<char> r = t->pustyRekord();
                t->ustawWartosc(r.data(), t->pozycjaPola("ROK"), Wartosc(2024));
                t->ustawWartosc(r.data(), t->pozycjaPola("NAZWA_SKR"), Wartosc("N" + std::to_string(i)));
                t->ustawWartosc(r.data(), t->pozycjaPola("NUMER_DOK"), Wartosc("D" + std::to_string(i)));
                t->dopiszRekord(r.data(), &r);
            }
        }
        std::shared_ptr<SqlManager> m;
        if (const std::string b = bench::polaczZSerweremTestowym(m); !b.empty()) {
            d.brakSerwera = b;
            return d;
        }
        auto& p = PolaczenieSql::biezace();
        p.wykonaj("DROP TABLE IF EXISTS kasa");
        m->StructureUpdate("KASA", true);
        // The company's number given as at a first move (recorded on the server with this data
        // root, kept in its Sql.ini): a second run on the same database gets a number of its own.
        const std::string firma = std::to_string(nadajIdFirmySql());
        p.wykonaj("INSERT INTO kasa (nazwa_skr, numer_dok, rok, firma_id) SELECT 'N' || g, 'D' || g, 2024, "
                  "$2::numeric FROM generate_series(1, $1::integer) g",
                  {std::to_string(d.wiersze), firma});
        p.wykonaj("INSERT INTO kasa (nazwa_skr, numer_dok, rok, firma_id) SELECT 'N' || g, 'D' || g, 2023, "
                  "$1::numeric FROM generate_series(1, 100000) g",
                  {firma});
        p.wykonaj("ANALYZE kasa");
        // As the program keeps it after the move: the company's number and the table listed, read
        // by the layer at every query as the program reads them.
        m->aTable->push_back(Wartosc("KASA"));
        m->save();
        return d;
    }();
    return d;
}

void BM_OdczytPunktowyDbf(benchmark::State& stan)
{
    const Dane& d = dane();
    auto t = TabelaDbf::otworz(d.plik, TrybOtwarcia::Wspolny);
    std::mt19937 los(7);
    std::uniform_int_distribution<long> numer(1, d.wiersze);
    std::vector<char> r(t->dlugoscRekordu());
    for (auto _ : stan) {
        t->czytajRekord(static_cast<std::uint32_t>(numer(los)), r.data());
        benchmark::DoNotOptimize(t->wartosc(r.data(), t->pozycjaPola("NUMER_DOK")));
    }
}
BENCHMARK(BM_OdczytPunktowyDbf)->Iterations(zmienna("JX_BENCH_ZAPYTANIA", 100'000));

void BM_OdczytPunktowySerwer(benchmark::State& stan)
{
    const Dane& d = dane();
    if (!d.brakSerwera.empty()) {
        stan.SkipWithError(d.brakSerwera.c_str());
        return;
    }
    std::mt19937 los(7);
    std::uniform_int_distribution<long> numer(1, d.wiersze);
    auto& p = PolaczenieSql::biezace();
    for (auto _ : stan)
        benchmark::DoNotOptimize(
            p.wykonaj("SELECT numer_dok FROM kasa WHERE jx_recno = $1", {std::to_string(numer(los))}).tekst(0, 0));
}
BENCHMARK(BM_OdczytPunktowySerwer)->Iterations(zmienna("JX_BENCH_ZAPYTANIA", 100'000));

template <bool serwer> void BM_Przejscie(benchmark::State& stan)
{
    const Dane& d = dane();
    if (serwer && !d.brakSerwera.empty()) {
        stan.SkipWithError(d.brakSerwera.c_str());
        return;
    }
    // Without a server table the choice of engine leaves the table to its file.
    if (!serwer)
        ustawWyborSilnika(nullptr);
    else
        zarejestrujSqlManager();
    for (auto _ : stan) {
        auto& pula = PulaZbiorow::biezaca();
        const int n = pula.otworz(d.plik);
        long ile = 0;
        for (ObszarRoboczy* o = pula.obszar(n); (o->naPoczatek(), true);) {
            for (; !o->eof(); o->pomin())
                ++ile;
            break;
        }
        pula.zamknij(n);
        benchmark::DoNotOptimize(ile);
        stan.counters["wiersze"] = static_cast<double>(ile);
    }
}
BENCHMARK(BM_Przejscie<false>)->Name("BM_PrzejscieDbf")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Przejscie<true>)->Name("BM_PrzejscieSerwer")->Iterations(1)->Unit(benchmark::kMillisecond);

// The server's statements (round trips) an operation took, as a counter: what it costs there
// whatever the machine's load.
class Polecenia {
public:
    explicit Polecenia(benchmark::State& stan, bool serwer) : stan_(stan), serwer_(serwer)
    {
        if (serwer_) przed_ = PolaczenieSql::biezace().liczbaPolecen();
    }
    ~Polecenia()
    {
        if (serwer_ && stan_.iterations() > 0)
            stan_.counters["polecenia"] = static_cast<double>(PolaczenieSql::biezace().liczbaPolecen() - przed_) /
                                          static_cast<double>(stan_.iterations());
    }

private:
    benchmark::State& stan_;
    bool serwer_;
    std::uint64_t przed_ = 0;
};

// The engine chooser of the mode: none (files) or the server's.
void tryb(bool serwer)
{
    if (serwer)
        zarejestrujSqlManager();
    else
        ustawWyborSilnika(nullptr);
}

bool bezSerwera(benchmark::State& stan, bool serwer)
{
    if (serwer && !dane().brakSerwera.empty()) {
        stan.SkipWithError(dane().brakSerwera.c_str());
        return true;
    }
    return false;
}

// OTWORZZBIOR and close: nothing is fetched up front on the server... or everything.
template <bool serwer> void BM_Otwarcie(benchmark::State& stan)
{
    const Dane& d = dane();
    if (bezSerwera(stan, serwer)) return;
    tryb(serwer);
    const fs::path plik = stan.range(0) == 2023 ? d.korzen / "2023" / "KASA.DBF" : d.plik;
    if (!serwer && stan.range(0) == 2023) {
        stan.SkipWithError("files: one year only");
        return;
    }
    const auto otworzIZamknij = [&] {
        auto& pula = PulaZbiorow::biezaca();
        const int n = pula.otworz(plik);
        pula.zamknij(n);
    };
    // The first open of the files builds their missing index files: not what an open costs.
    otworzIZamknij();
    for (auto _ : stan)
        otworzIZamknij();
}
BENCHMARK(BM_Otwarcie<false>)->Name("BM_OtwarcieDbf")->Arg(2024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Otwarcie<true>)->Name("BM_OtwarcieSerwer")->Arg(2023)->Arg(2024)->Unit(benchmark::kMillisecond);

// "!" look-up by the tag's fields; with the table open in an area of this thread or not.
template <bool serwer, bool otwarta> void BM_Wyszukanie(benchmark::State& stan)
{
    const Dane& d = dane();
    if (bezSerwera(stan, serwer)) return;
    tryb(serwer);
    auto& pula = PulaZbiorow::biezaca();
    const int obszar = otwarta ? pula.otworz(d.plik) : 0;
    std::mt19937 los(11);
    std::uniform_int_distribution<long> numer(1, d.wiersze);
    const auto szukaj = [&] {
        const long i = numer(los);
        const std::vector<Wartosc> w = {Wartosc(2024), Wartosc("N" + std::to_string(i)),
                                        Wartosc("D" + std::to_string(i))};
        const bool jest = XQL("!SELECT * FROM KASA WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", w);
        XQLCLOSE();
        return jest;
    };
    // The first statement after the rows were loaded is planned against fresh statistics and
    // costs far more than any later one: it is not what a look-up costs.
    szukaj();
    {
        const Polecenia polecenia(stan, serwer);
        for (auto _ : stan)
            if (!szukaj()) stan.SkipWithError("not found");
    }
    if (obszar) pula.zamknij(obszar);
}
BENCHMARK(BM_Wyszukanie<false, true>)->Name("BM_WyszukanieOtwartejDbf")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wyszukanie<true, true>)
    ->Name("BM_WyszukanieOtwartejSerwer")
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wyszukanie<false, false>)
    ->Name("BM_WyszukanieZamknietejDbf")
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wyszukanie<true, false>)
    ->Name("BM_WyszukanieZamknietejSerwer")
    ->Iterations(50)
    ->Unit(benchmark::kMicrosecond);

// A key change (RECLOCK, NUMER_DOK, RECUNLOCK) and an append, in an open area.
template <bool serwer, bool dopisanie> void BM_Zapis(benchmark::State& stan)
{
    const Dane& d = dane();
    if (bezSerwera(stan, serwer)) return;
    tryb(serwer);
    auto& pula = PulaZbiorow::biezaca();
    const int obszar = pula.otworz(d.plik);
    ObszarRoboczy& o = *pula.obszar(obszar);
    o.naPoczatek();
    long i = 0;
    {
        const Polecenia polecenia(stan, serwer);
        for (auto _ : stan) {
            if (dopisanie) {
                RECAPPEND();
                o.ustawPole("NAZWA_SKR", Wartosc("ZZ" + std::to_string(++i)));
            } else {
                RECLOCK();
                o.ustawPole("NUMER_DOK", Wartosc("K" + std::to_string(++i)));
            }
            RECUNLOCK();
        }
    }
    pula.zamknij(obszar);
}
BENCHMARK(BM_Zapis<false, false>)->Name("BM_ZmianaKluczaDbf")->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zapis<true, false>)->Name("BM_ZmianaKluczaSerwer")->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zapis<false, true>)->Name("BM_DopisanieDbf")->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zapis<true, true>)->Name("BM_DopisanieSerwer")->Iterations(500)->Unit(benchmark::kMicrosecond);

// 10,000 rows in the first tag's order, from a seek into the middle.
template <bool serwer> void BM_Przejscie10000(benchmark::State& stan)
{
    const Dane& d = dane();
    if (bezSerwera(stan, serwer)) return;
    tryb(serwer);
    auto& pula = PulaZbiorow::biezaca();
    const int obszar = pula.otworz(d.plik);
    ObszarRoboczy& o = *pula.obszar(obszar);
    for (auto _ : stan) {
        DBSEEK(Wartosc("2024N5"), true);
        long ile = 0;
        for (; !o.eof() && ile < 10'000; o.pomin())
            ++ile;
        benchmark::DoNotOptimize(ile);
        stan.counters["wiersze"] = static_cast<double>(ile);
    }
    pula.zamknij(obszar);
}
BENCHMARK(BM_Przejscie10000<false>)->Name("BM_Przejscie10000Dbf")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Przejscie10000<true>)->Name("BM_Przejscie10000Serwer")->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
