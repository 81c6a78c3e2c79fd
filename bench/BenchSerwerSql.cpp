// The same table as a DBF file and as a table kept on the PostgreSQL server: point reads of
// single rows by their number (JX_BENCH_ZAPYTANIA, 100,000 by default) and a walk through every
// row in a work area (JX_BENCH_WIERSZE rows, 1,000,000 by default). The server is the tests'
// throw-away cluster: `scripts/sql-testowy.sh start FILE`, then JX_PG_STAN=FILE; without it the
// server cases are skipped with the reason.

#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "PolaczenieSql.h"
#include "SqlManager.h"
#include "TabelaDbf.h"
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

// Opcje:sql as the options object gives it to the layer.
class OpcjeBench : public Obiekt {
public:
    std::map<std::string, Wartosc> sql;
    std::string nazwaKlasy() const override { return "OpcjeSql"; }
    Wartosc wyslij(std::string_view m, Argumenty) override
    {
        if (m == "sql") return Wartosc(std::static_pointer_cast<Obiekt>(shared_from_this()));
        const auto it = sql.find(std::string(m));
        return it == sql.end() ? Wartosc() : it->second;
    }
};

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
                t->ustawWartosc(r.data(), t->pozycjaPola("NAZWA_SKR"), Wartosc("N" + std::to_string(i)));
                t->ustawWartosc(r.data(), t->pozycjaPola("NUMER_DOK"), Wartosc("D" + std::to_string(i)));
                t->dopiszRekord(r.data(), &r);
            }
        }
        const char* stan = std::getenv("JX_PG_STAN");
        std::map<std::string, std::string> w;
        if (stan) {
            std::ifstream f(stan);
            for (std::string l; std::getline(f, l);)
                if (auto p = l.find('='); p != std::string::npos) w[l.substr(0, p)] = l.substr(p + 1);
        }
        if (!w.count("JX_PG_PORT")) {
            d.brakSerwera = "no server: scripts/sql-testowy.sh start FILE, then JX_PG_STAN=FILE";
            return d;
        }
        auto o = std::make_shared<OpcjeBench>();
        o->sql = {{"serwer", w["JX_PG_HOST"]},
                  {"port", std::stoi(w["JX_PG_PORT"])},
                  {"baza", w["JX_PG_DB"]},
                  {"uzytkownik", w["JX_PG_USER"]}};
        ZmiennePubliczne::ustaw("Opcje", ObiektPtr(o));
        zarejestrujSqlManager();
        auto m = std::make_shared<SqlManager>();
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(m));
        if (const std::string b = m->Connect(true); !b.empty()) {
            d.brakSerwera = b;
            return d;
        }
        auto& p = PolaczenieSql::biezace();
        p.wykonaj("DROP TABLE IF EXISTS kasa");
        m->StructureUpdate("KASA", true);
        p.wykonaj("INSERT INTO kasa (nazwa_skr, numer_dok, rok, firma_id) SELECT 'N' || g, 'D' || g, 2024, 0 "
                  "FROM generate_series(1, $1::integer) g",
                  {std::to_string(d.wiersze)});
        m->aTable->push_back(Wartosc("KASA"));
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
    if (!serwer) ustawWyborSilnika(nullptr);
    else zarejestrujSqlManager();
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

} // namespace
