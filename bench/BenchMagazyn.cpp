// Stock of one goods item over a long history: a data root of three years whose OBROTYT files
// hold 200,000 lines of one article (a receipt "PW " of 3 units, then two issues "WZ " of 1
// unit, a line a day-fraction apart), made once per run in a temporary folder and removed at
// its end. The card's stock is the history's end: 66,667 units.
//   StanNaDzien   the stock at the end of the first year's second day: every later line is
//                 rolled back; "wiersze/s" counts the 200,000 lines
//   FifoNaKoniec  the FIFO batches at the end of the last year: 22,223 receipts cover the
//                 stock; "wiersze/s" counts the 200,000 lines

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/KlasyMagazynu.h"

#include "Katalog.h"
#include "TabelaDbf.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace jx;
using namespace jx::podstawy;
namespace fs = std::filesystem;

namespace {

constexpr int kPierwszyRok = 2022;
constexpr int kLat = 3;
constexpr int kWierszy = 200'000;

std::map<std::string, int> pozycje(TabelaDbf& t)
{
    std::map<std::string, int> p;
    for (const PoleTabeli& pole : t.pola())
        p[pole.nazwa] = t.pozycjaPola(pole.nazwa);
    return p;
}

struct Dane {
    fs::path korzen;
    double stan = 0;
    Dane()
    {
        std::string wzor = (fs::temp_directory_path() / "jx-bench-magazyn-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) throw std::runtime_error("mkdtemp");
        korzen = wzor;
        const int ostatni = kPierwszyRok + kLat - 1;
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", ostatni);
        ZmiennePubliczne::ustaw("KatalogDanych", (korzen / std::to_string(ostatni)).string() + "/");
        ZmiennePubliczne::ustaw("MagazynIMPP", 2);
        zarejestrujKlasyMagazynu();
        const auto od = std::chrono::steady_clock::now();
        const int naRok = (kWierszy + kLat - 1) / kLat;
        int id = 0;
        const int kto = 0; // the owner of the appends' locks
        for (int r = 0; r < kLat; ++r) {
            const int rok = kPierwszyRok + r;
            fs::create_directories(korzen / std::to_string(rok));
            const fs::path plik = korzen / std::to_string(rok) / "OBROTYT.DBF";
            TabelaDbf::utworz(plik, Katalog::tabela("OBROTYT")->pola);
            auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny);
            auto p = pozycje(*t);
            for (int i = 0; i < naRok && id < kWierszy; ++i, ++id) {
                const bool przychod = id % 3 == 0;
                // 360 days a year, lines spread evenly over them.
                const Data data = Data(rok, 1, 1) + static_cast<int>(static_cast<long long>(i) * 360 / naRok);
                std::vector<char> w = t->pustyRekord();
                t->ustawWartosc(w.data(), p["ROK"], rok);
                t->ustawWartosc(w.data(), p["SYMBOL"], przychod ? "PW " : "WZ ");
                t->ustawWartosc(w.data(), p["NUMER"], i + 1);
                t->ustawWartosc(w.data(), p["ID"], id + 1);
                t->ustawWartosc(w.data(), p["MAGAZYN"], "01 ");
                t->ustawWartosc(w.data(), p["INDEX"], "TOWAR-1");
                t->ustawWartosc(w.data(), p["ILOSC"], przychod ? 3 : 1);
                t->ustawWartosc(w.data(), p["CENA"], 10 + (id % 100) / 10.0);
                t->ustawWartosc(w.data(), p["STAWKAVAT"], 22);
                t->ustawWartosc(w.data(), p["DATA_DOK"], data);
                t->dopiszRekord(w.data(), &kto);
                stan += przychod ? 3 : -1;
            }
            t->odblokujWszystko(&kto);
        }
        const fs::path towar = korzen / std::to_string(ostatni) / "TOWAR.DBF";
        TabelaDbf::utworz(towar, Katalog::tabela("TOWAR")->pola);
        auto t = TabelaDbf::otworz(towar, TrybOtwarcia::Wylaczny);
        auto p = pozycje(*t);
        std::vector<char> w = t->pustyRekord();
        t->ustawWartosc(w.data(), p["MAGAZYN"], "01 ");
        t->ustawWartosc(w.data(), p["INDEX"], "TOWAR-1");
        t->ustawWartosc(w.data(), p["TOWAR"], true);
        t->ustawWartosc(w.data(), p["STAN"], stan);
        t->ustawWartosc(w.data(), p["CENA_ZAK"], 10);
        t->dopiszRekord(w.data(), &kto);
        t->odblokujWszystko(&kto);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
        std::fprintf(stderr, "Dane: %d wierszy OBROTYT w %d latach, stan %.0f, w %.1f s (%s)\n", kWierszy, kLat, stan,
                     s, korzen.c_str());
    }
    ~Dane()
    {
        PULAZBIOROW().zamknijWszystkie();
        std::error_code e;
        fs::remove_all(korzen, e);
    }
};

Dane& dane()
{
    static Dane d;
    return d;
}

void StanNaDzien(benchmark::State& state)
{
    dane();
    double wynik = 0;
    for (auto _ : state)
        wynik = FunkcjeMagazynu::stan("01 ", "TOWAR-1", PozycjaMagazynu::dzien(Data(kPierwszyRok, 1, 2))).liczba();
    state.counters["wiersze/s"] = benchmark::Counter(
        static_cast<double>(kWierszy) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["stan"] = wynik;
}
BENCHMARK(StanNaDzien)->Unit(benchmark::kMillisecond)->Iterations(3);

void FifoNaKoniec(benchmark::State& state)
{
    dane();
    std::size_t partii = 0;
    for (auto _ : state)
        partii =
            FunkcjeMagazynu::stanFifo("01 ", "TOWAR-1", PozycjaMagazynu::dzien(Data(kPierwszyRok + kLat - 1, 12, 31)))
                .size();
    state.counters["wiersze/s"] = benchmark::Counter(
        static_cast<double>(kWierszy) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["partie"] = static_cast<double>(partii);
}
BENCHMARK(FifoNaKoniec)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
