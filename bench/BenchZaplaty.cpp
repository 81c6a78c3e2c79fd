// The all-years recomputation of paid amounts over one year of JX_BENCH_DOKUMENTY booked
// documents (100,000 by default) and their payments, from the year's DBF files and from the
// same tables on the PostgreSQL server. Every fifth document is in euro and paid in złoty,
// every other one is paid in two parts, every tenth has a second row entered in WPISY. Two
// runs each: with every paid amount wrong (every row written), then with every paid amount
// right (nothing written). Both modes' tables are opened once before any timing (a file's
// index files are built at its first open). Reported as documents per second of wall time (the server's share
// of the work is spent outside this process). The server is the tests' throw-away cluster:
// `scripts/sql-testowy.sh start FILE`, then JX_PG_STAN=FILE; without it the server cases are
// skipped with the reason.

#include "settlements/FunkcjeRozliczenia.h"

#include "Katalog.h"
#include "Komunikaty.h"
#include "TabelaDbf.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include "SerwerBenchmarku.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace jx;
using namespace jx::podstawy;
namespace fs = std::filesystem;

namespace {

const int rok = Data::dzis().rok();

long dokumenty()
{
    const char* z = std::getenv("JX_BENCH_DOKUMENTY");
    return z ? std::atol(z) : 100'000;
}

// Says yes to the question of the run and keeps the last message shown.
struct Odpowiadajacy : Rozmowca {
    Odpowiedz pokaz(const Komunikat& k) override
    {
        ostatni = k.tekst;
        return {k.rodzaj == RodzajKomunikatu::Pytanie};
    }
    std::string ostatni;
};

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

std::string numer(long i)
{
    return "FV " + std::to_string(i);
}

std::string skrot(long i)
{
    return "K" + std::to_string(i % 500);
}

bool wEuro(long i)
{
    return i % 5 == 0;
}

// The paid amounts of the year's rows set back to 0 (wrong for every paid document).
void wyzeruj(const Dane& d)
{
    for (const char* nazwa : {"DZIENNIK.DBF", "WPISY.DBF"}) {
        auto t = TabelaDbf::otworz(d.korzen / std::to_string(rok) / nazwa, TrybOtwarcia::Wylaczny);
        std::vector<char> r(t->pustyRekord().size());
        const int pole = t->pozycjaPola("WARTOSC_Z");
        for (std::uint32_t n = 1; n <= t->liczbaRekordow(); ++n) {
            t->czytajRekord(n, r.data());
            t->ustawWartosc(r.data(), pole, 0.0);
            t->zapiszRekord(n, r.data());
        }
    }
}

// The year's tables opened once through the database layer and closed again, so that what
// the first open does (a file's index files built, the server's structure checked and its
// connection made) happens before the timing, not inside the first case's.
void otworzTabele()
{
    for (const char* nazwa : {"DZIENNIK", "WPISY", "ZAPLATK", "OBROTYD"}) {
        const int obszar = PULAZBIOROW().otworz(sciezkaTabeli(nazwa, rok));
        if (obszar <= 0) std::abort();
        PULAZBIOROW().zamknij(obszar);
    }
}

Dane& dane()
{
    static Dane d = [] {
        Dane d;
        const long n = dokumenty();
        d.dokumenty = n;
        std::string wzor = (fs::temp_directory_path() / "jx-bench-zaplaty-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) std::abort();
        d.korzen = wzor;
        fs::create_directories(d.korzen / "Tabele");
        const fs::path folder = d.korzen / std::to_string(rok);
        fs::create_directories(folder);
        ZmiennePubliczne::ustaw("KatalogKorzenia", d.korzen.string() + "/");
        ZmiennePubliczne::ustaw("KatalogDanych", folder.string() + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", rok);
        tabela(d.korzen / "Tabele" / "WALUTA.DBF", "WALUTA", [](TabelaDbf& t) {
            std::vector<char> r = t.pustyRekord();
            t.ustawWartosc(r.data(), t.pozycjaPola("WALUTA"), Wartosc("EUR"));
            t.ustawWartosc(r.data(), t.pozycjaPola("PRZELICZ"), Wartosc(1.0));
            t.dopiszRekord(r.data(), &r);
        });
        const Data data(rok, 3, 1);
        const auto wiersz = [&](TabelaDbf& t, long i, double wartosc) {
            std::vector<char> r = t.pustyRekord();
            const auto pole = [&](const char* p, Wartosc w) { t.ustawWartosc(r.data(), t.pozycjaPola(p), w); };
            pole("ROK", rok);
            pole("NAZWA_SKR", skrot(i));
            pole("NUMER_DOK", numer(i));
            pole("DATA", data);
            pole("TERMIN_P", data + 14);
            pole("ROZL_TYP", 1);
            pole("WARTOSC_R", wartosc);
            if (wEuro(i)) {
                pole("WALUTA", "EUR");
                pole("KURS", 4.3);
            }
            t.dopiszRekord(r.data(), &r);
        };
        tabela(folder / "DZIENNIK.DBF", "DZIENNIK", [&](TabelaDbf& t) {
            for (long i = 1; i <= n; ++i)
                wiersz(t, i, 1000.0);
        });
        tabela(folder / "WPISY.DBF", "WPISY", [&](TabelaDbf& t) {
            for (long i = 10; i <= n; i += 10)
                wiersz(t, i, 230.0);
        });
        tabela(folder / "OBROTYD.DBF", "OBROTYD", [](TabelaDbf&) {});
        tabela(folder / "ZAPLATK.DBF", "ZAPLATK", [&](TabelaDbf& t) {
            const auto zaplata = [&](long i, double kwota) {
                std::vector<char> r = t.pustyRekord();
                const auto pole = [&](const char* p, Wartosc w) { t.ustawWartosc(r.data(), t.pozycjaPola(p), w); };
                pole("NAZWA_SKR", skrot(i));
                pole("NUMER_DOK", numer(i));
                pole("DATA_DOK", data);
                pole("DATA", data + 10);
                pole("KWOTA", kwota);
                t.dopiszRekord(r.data(), &r);
            };
            for (long i = 1; i <= n; ++i) {
                // a euro document is paid in złoty at its rate: 4300.00 for the whole of it
                const double calosc = wEuro(i) ? 4300.0 : 1000.0;
                if (i % 2) {
                    zaplata(i, calosc);
                } else {
                    zaplata(i, calosc * 0.3);
                    zaplata(i, calosc * 0.2);
                }
            }
        });
        otworzTabele();
        return d;
    }();
    // The year's files go when the program ends.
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

// The tables moved to the server once, their paid amounts wrong again first.
bool naSerwer(Dane& d)
{
    if (d.naSerwerze || !d.brakSerwera.empty()) return d.naSerwerze;
    PULAZBIOROW().zamknijWszystkie();
    wyzeruj(d);
    d.brakSerwera = przeniesNaSerwerBenchmarku({"DZIENNIK", "WPISY", "ZAPLATK", "OBROTYD"});
    d.naSerwerze = d.brakSerwera.empty();
    if (d.naSerwerze) otworzTabele();
    return d.naSerwerze;
}

void aktualizacja(benchmark::State& stan)
{
    const Dane& d = dane();
    Odpowiadajacy odpowiadajacy;
    ustawRozmowce(&odpowiadajacy);
    bool zakonczona = false;
    for (auto _ : stan) {
        zakonczona = FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow();
        benchmark::DoNotOptimize(zakonczona);
    }
    ustawRozmowce(nullptr);
    if (!zakonczona) stan.SkipWithError(odpowiadajacy.ostatni.c_str());
    stan.counters["dokumenty/s"] =
        benchmark::Counter(static_cast<double>(d.dokumenty), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_AktualizacjaZaplaconoWszystkieZleDbf(benchmark::State& stan)
{
    aktualizacja(stan);
}

void BM_AktualizacjaZaplaconoWszystkieDobreDbf(benchmark::State& stan)
{
    aktualizacja(stan);
}

void BM_AktualizacjaZaplaconoWszystkieZleSerwer(benchmark::State& stan)
{
    Dane& d = dane();
    if (!naSerwer(d)) {
        stan.SkipWithError(d.brakSerwera.c_str());
        return;
    }
    aktualizacja(stan);
}

void BM_AktualizacjaZaplaconoWszystkieDobreSerwer(benchmark::State& stan)
{
    Dane& d = dane();
    if (!naSerwer(d)) {
        stan.SkipWithError(d.brakSerwera.c_str());
        return;
    }
    aktualizacja(stan);
}

} // namespace

// In this order: the files' paid amounts are wrong, then right; then the server's the same.
BENCHMARK(BM_AktualizacjaZaplaconoWszystkieZleDbf)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_AktualizacjaZaplaconoWszystkieDobreDbf)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_AktualizacjaZaplaconoWszystkieZleSerwer)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_AktualizacjaZaplaconoWszystkieDobreSerwer)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
