// One goods item's stock questions in a warehouse of many: OBROTYT of one year holds `n` lines
// (4,000 or 100,000) of 40 goods items, a receipt "PZ " of 3 units and two issues "WZ " of 1
// in turn, spread over the year. Each question asks about one item (n / 40 lines of its own):
//   Pozycja  the stock at the year's 300th day (a date position: its later lines rolled back)
//   Bez      the stock without a position (every line of the item rolled back)
//   Fifo     the FIFO batches at the year's end
// from the files and from the PostgreSQL server (JX_PG_STAN, see SerwerBenchmarku.h). On the
// server a question without a position must cost about what one with a position does: both
// read the item's lines only, whatever the other items hold.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/KlasyMagazynu.h"

#include "SerwerBenchmarku.h"

#include "Katalog.h"
#include "TabelaDbf.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

using namespace jx;
using namespace jx::podstawy;
namespace fs = std::filesystem;

namespace {

constexpr int kRok = 2024;
constexpr int kTowarow = 40;

std::string indeksTowaru(int i)
{
    return "TOWAR-" + std::to_string(i);
}

struct Magazyn {
    fs::path korzen;
    bool naSerwerze = false;
    std::string brakSerwera;

    explicit Magazyn(int wierszy)
    {
        std::string wzor = (fs::temp_directory_path() / "jx-bench-stany-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) throw std::runtime_error("mkdtemp");
        korzen = wzor;
        const fs::path folder = korzen / std::to_string(kRok);
        fs::create_directories(folder);
        const int kto = 0;
        std::map<std::string, double> stany;
        {
            TabelaDbf::utworz(folder / "OBROTYT.DBF", Katalog::tabela("OBROTYT")->pola);
            auto t = TabelaDbf::otworz(folder / "OBROTYT.DBF", TrybOtwarcia::Wylaczny);
            const auto pole = [&](std::vector<char>& w, const char* p, const Wartosc& v) {
                t->ustawWartosc(w.data(), t->pozycjaPola(p), v);
            };
            for (int i = 0; i < wierszy; ++i) {
                const std::string towar = indeksTowaru(i % kTowarow);
                const bool przychod = (i / kTowarow) % 3 == 0;
                std::vector<char> w = t->pustyRekord();
                pole(w, "ROK", kRok);
                pole(w, "SYMBOL", przychod ? "PZ " : "WZ ");
                pole(w, "NUMER", i % 99999 + 1);
                pole(w, "ID", i + 1);
                pole(w, "MAGAZYN", "01 ");
                pole(w, "INDEX", towar);
                pole(w, "ILOSC", przychod ? 3 : 1);
                pole(w, "CENA", 10 + (i % 100) / 10.0);
                pole(w, "STAWKAVAT", 22);
                pole(w, "DATA_DOK", Data(kRok, 1, 1) + static_cast<int>(static_cast<long long>(i) * 360 / wierszy));
                t->dopiszRekord(w.data(), &kto);
                stany[towar] += przychod ? 3 : -1;
            }
            t->odblokujWszystko(&kto);
        }
        TabelaDbf::utworz(folder / "OBROTYD.DBF", Katalog::tabela("OBROTYD")->pola);
        TabelaDbf::utworz(folder / "TOWAR.DBF", Katalog::tabela("TOWAR")->pola);
        auto t = TabelaDbf::otworz(folder / "TOWAR.DBF", TrybOtwarcia::Wylaczny);
        for (const auto& [towar, stan] : stany) {
            std::vector<char> w = t->pustyRekord();
            t->ustawWartosc(w.data(), t->pozycjaPola("MAGAZYN"), "01 ");
            t->ustawWartosc(w.data(), t->pozycjaPola("INDEX"), towar);
            t->ustawWartosc(w.data(), t->pozycjaPola("TOWAR"), true);
            t->ustawWartosc(w.data(), t->pozycjaPola("STAN"), stan);
            t->ustawWartosc(w.data(), t->pozycjaPola("CENA_ZAK"), 10);
            t->dopiszRekord(w.data(), &kto);
        }
        t->odblokujWszystko(&kto);
    }
    ~Magazyn()
    {
        std::error_code e;
        fs::remove_all(korzen, e);
    }
};

// The data set of n lines made current: the data root's variables, in files or on the server.
Magazyn* magazyn(int wierszy, bool serwer)
{
    static std::map<int, std::unique_ptr<Magazyn>> zbiory;
    static Magazyn* biezacy = nullptr;
    auto& m = zbiory[wierszy];
    if (!m) m = std::make_unique<Magazyn>(wierszy);
    if (biezacy != m.get() || m->naSerwerze != serwer) {
        PULAZBIOROW().zamknijWszystkie();
        ZmiennePubliczne::usun("oSqlManager");
        ZmiennePubliczne::ustaw("KatalogKorzenia", m->korzen.string() + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", kRok);
        ZmiennePubliczne::ustaw("KatalogDanych", (m->korzen / std::to_string(kRok)).string() + "/");
        ZmiennePubliczne::ustaw("MagazynIMPP", 2);
        zarejestrujKlasyMagazynu();
        m->naSerwerze = false;
        if (serwer) {
            m->brakSerwera = przeniesNaSerwerBenchmarku({"OBROTYD", "OBROTYT", "TOWAR"});
            m->naSerwerze = m->brakSerwera.empty();
        }
        biezacy = m.get();
    }
    return m.get();
}

enum class Pytanie { Pozycja, Bez, Fifo };

void pytanie(benchmark::State& stan, int wierszy, bool serwer, Pytanie p)
{
    const Magazyn* m = magazyn(wierszy, serwer);
    if (serwer && !m->naSerwerze) {
        stan.SkipWithError(m->brakSerwera.c_str());
        return;
    }
    double wynik = 0;
    int i = 0;
    for (auto _ : stan) {
        const std::string towar = indeksTowaru(i++ % kTowarow);
        switch (p) {
        case Pytanie::Pozycja:
            wynik = FunkcjeMagazynu::stan("01 ", towar, PozycjaMagazynu::dzien(Data(kRok, 1, 1) + 300)).liczba();
            break;
        case Pytanie::Bez:
            wynik = FunkcjeMagazynu::stan("01 ", towar, PozycjaMagazynu{}).liczba();
            break;
        case Pytanie::Fifo:
            wynik = static_cast<double>(
                FunkcjeMagazynu::stanFifo("01 ", towar, PozycjaMagazynu::dzien(Data(kRok, 12, 31))).size());
            break;
        }
        benchmark::DoNotOptimize(wynik);
    }
    stan.counters["wierszeTowaru"] = static_cast<double>(wierszy / kTowarow);
}

// Files first, then the server, for each size: every data set is moved once.
void rejestrujStany()
{
    const struct {
        const char* nazwa;
        Pytanie p;
    } pytania[] = {{"Pozycja", Pytanie::Pozycja}, {"Bez", Pytanie::Bez}, {"Fifo", Pytanie::Fifo}};
    for (int wierszy : {4'000, 100'000})
        for (bool serwer : {false, true})
            for (const auto& q : pytania)
                benchmark::RegisterBenchmark(
                    ("Stan" + std::string(q.nazwa) + (serwer ? "Serwer/" : "Pliki/") + std::to_string(wierszy)).c_str(),
                    [=](benchmark::State& s) { pytanie(s, wierszy, serwer, q.p); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(kTowarow);
}

const int zarejestrowane = (rejestrujStany(), 0);

} // namespace
