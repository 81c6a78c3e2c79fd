// One goods item with a long year: OBROTYT of 2024 holds `n` lines (10,000, 100,000 or
// 1,000,000), nine of every ten of goods 01/D (a receipt "PZ " of 3 units, a document of its own
// with its header in OBROTYD, then two issues "WZ " of 1), every tenth another item's. Asked
// from the files and from the PostgreSQL server (JX_PG_STAN, see SerwerBenchmarku.h):
//   Stan2Stycznia   the stock at the end of 2 January: every later line rolled back
//   StanPolowa      the stock at the end of 1 July
//   StanKoniec      the stock at the end of 31 December: no line rolled back
//   StanWiersz      the stock at the middle line (a line position)
//   Fifo2Stycznia   the FIFO batches at 2 January: the walk passes every later line
//   Fifo31Grudnia   the FIFO batches at 31 December: the stock's receipts priced from their headers
// "polecenia" counts the statements one question sends to the server. A question on the server
// should cost a small multiple of the files' (a few statements by pages of lines, not one a line).

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/KlasyMagazynu.h"

#include "SerwerBenchmarku.h"

#include "IndeksyTabel.h"
#include "Katalog.h"
#include "PolaczenieSql.h"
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

Data dzienLinii(long long i, int wierszy)
{
    return Data(kRok, 1, 1) + static_cast<int>(i * 365 / wierszy);
}

struct Historia {
    fs::path korzen;
    bool naSerwerze = false;
    std::string brakSerwera;

    explicit Historia(int wierszy)
    {
        std::string wzor = (fs::temp_directory_path() / "jx-bench-towar-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) throw std::runtime_error("mkdtemp");
        korzen = wzor;
        const fs::path folder = korzen / std::to_string(kRok);
        fs::create_directories(folder);
        const int kto = 0;
        double stan = 0;
        TabelaDbf::utworz(folder / "OBROTYT.DBF", Katalog::tabela("OBROTYT")->pola);
        TabelaDbf::utworz(folder / "OBROTYD.DBF", Katalog::tabela("OBROTYD")->pola);
        {
            auto t = TabelaDbf::otworz(folder / "OBROTYT.DBF", TrybOtwarcia::Wylaczny);
            auto d = TabelaDbf::otworz(folder / "OBROTYD.DBF", TrybOtwarcia::Wylaczny);
            for (int i = 0; i < wierszy; ++i) {
                const bool obcy = i % 10 == 9;
                const bool przychod = !obcy && i % 3 == 0;
                std::vector<char> w = t->pustyRekord();
                const auto pole = [&](const char* p, const Wartosc& v) { t->ustawWartosc(w.data(), t->pozycjaPola(p), v); };
                pole("ROK", kRok);
                pole("SYMBOL", przychod ? "PZ " : "WZ ");
                // NUMER holds five digits: the month field tells documents apart past them.
                pole("MIESIAC", i / 99'999 + 1);
                pole("NUMER", i % 99'999 + 1);
                pole("ID", i + 1);
                pole("MAGAZYN", "01 ");
                pole("INDEX", obcy ? "INNY" : "D");
                pole("ILOSC", przychod ? 3 : 1);
                pole("CENA", 10 + (i % 100) / 10.0);
                pole("STAWKAVAT", 22);
                pole("DATA_DOK", dzienLinii(i, wierszy));
                t->dopiszRekord(w.data(), &kto);
                if (!obcy) stan += przychod ? 3 : -1;
                if (przychod) {
                    std::vector<char> n = d->pustyRekord();
                    const auto np = [&](const char* p, const Wartosc& v) { d->ustawWartosc(n.data(), d->pozycjaPola(p), v); };
                    np("ROK", kRok);
                    np("SYMBOL", "PZ ");
                    np("MIESIAC", i / 99'999 + 1);
                    np("NUMER", i % 99'999 + 1);
                    np("NAZWA_SKR", "K1");
                    np("DATA_DOK", dzienLinii(i, wierszy));
                    if (i % 9 == 0) {
                        np("WALUTA", "EUR");
                        np("KURS", 4.5);
                    }
                    d->dopiszRekord(n.data(), &kto);
                }
            }
            t->odblokujWszystko(&kto);
            d->odblokujWszystko(&kto);
        }
        TabelaDbf::utworz(folder / "TOWAR.DBF", Katalog::tabela("TOWAR")->pola);
        auto t = TabelaDbf::otworz(folder / "TOWAR.DBF", TrybOtwarcia::Wylaczny);
        std::vector<char> w = t->pustyRekord();
        t->ustawWartosc(w.data(), t->pozycjaPola("MAGAZYN"), "01 ");
        t->ustawWartosc(w.data(), t->pozycjaPola("INDEX"), "D");
        t->ustawWartosc(w.data(), t->pozycjaPola("TOWAR"), true);
        t->ustawWartosc(w.data(), t->pozycjaPola("STAN"), stan);
        t->ustawWartosc(w.data(), t->pozycjaPola("CENA_ZAK"), 10);
        t->dopiszRekord(w.data(), &kto);
        t->odblokujWszystko(&kto);
        t.reset();
        // The index files the program keeps with the tables (the headers are looked up by key).
        for (const char* tabela : {"OBROTYT", "OBROTYD", "TOWAR"})
            XDLCREATEINDEXES((folder / (std::string(tabela) + ".DBF")).string(), Wartosc(), false, true);
    }
    ~Historia()
    {
        std::error_code e;
        fs::remove_all(korzen, e);
    }
};

Historia* historia(int wierszy, bool serwer)
{
    static std::map<int, std::unique_ptr<Historia>> zbiory;
    static Historia* biezaca = nullptr;
    auto& h = zbiory[wierszy];
    if (!h) h = std::make_unique<Historia>(wierszy);
    if (biezaca != h.get() || h->naSerwerze != serwer) {
        PULAZBIOROW().zamknijWszystkie();
        ZmiennePubliczne::usun("oSqlManager");
        ZmiennePubliczne::ustaw("KatalogKorzenia", h->korzen.string() + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", kRok);
        ZmiennePubliczne::ustaw("KatalogDanych", (h->korzen / std::to_string(kRok)).string() + "/");
        ZmiennePubliczne::ustaw("MagazynIMPP", 2);
        zarejestrujKlasyMagazynu();
        h->naSerwerze = false;
        if (serwer) {
            h->brakSerwera = przeniesNaSerwerBenchmarku({"OBROTYD", "OBROTYT", "TOWAR"});
            h->naSerwerze = h->brakSerwera.empty();
        }
        biezaca = h.get();
    }
    return h.get();
}

enum class Pytanie { Stan2Stycznia, StanPolowa, StanKoniec, StanWiersz, Fifo2Stycznia, Fifo31Grudnia };

void pytanie(benchmark::State& stan, int wierszy, bool serwer, Pytanie p)
{
    const Historia* h = historia(wierszy, serwer);
    if (serwer && !h->naSerwerze) {
        stan.SkipWithError(h->brakSerwera.c_str());
        return;
    }
    const int srodek = wierszy / 2 - (wierszy / 2) % 10; // a line of D
    double wynik = 0;
    const std::uint64_t przed = serwer ? PolaczenieSql::biezace().liczbaPolecen() : 0;
    for (auto _ : stan) {
        switch (p) {
        case Pytanie::Stan2Stycznia:
            wynik = FunkcjeMagazynu::stan("01 ", "D", PozycjaMagazynu::dzien(Data(kRok, 1, 2))).liczba();
            break;
        case Pytanie::StanPolowa:
            wynik = FunkcjeMagazynu::stan("01 ", "D", PozycjaMagazynu::dzien(Data(kRok, 7, 1))).liczba();
            break;
        case Pytanie::StanKoniec:
            wynik = FunkcjeMagazynu::stan("01 ", "D", PozycjaMagazynu::dzien(Data(kRok, 12, 31))).liczba();
            break;
        case Pytanie::StanWiersz:
            wynik = FunkcjeMagazynu::stan("01 ", "D", PozycjaMagazynu::wiersz(dzienLinii(srodek, wierszy), srodek + 1))
                        .liczba();
            break;
        case Pytanie::Fifo2Stycznia:
            wynik = static_cast<double>(
                FunkcjeMagazynu::stanFifo("01 ", "D", PozycjaMagazynu::dzien(Data(kRok, 1, 2))).size());
            break;
        case Pytanie::Fifo31Grudnia:
            wynik = static_cast<double>(
                FunkcjeMagazynu::stanFifo("01 ", "D", PozycjaMagazynu::dzien(Data(kRok, 12, 31))).size());
            break;
        }
        benchmark::DoNotOptimize(wynik);
    }
    if (serwer)
        stan.counters["polecenia"] = static_cast<double>(PolaczenieSql::biezace().liczbaPolecen() - przed) /
                                     static_cast<double>(stan.iterations());
    stan.counters["wierszeTowaru"] = static_cast<double>(wierszy - wierszy / 10);
}

// Files first, then the server, for each size: every data set is moved once.
void rejestruj()
{
    const struct {
        const char* nazwa;
        Pytanie p;
    } pytania[] = {{"Stan2Stycznia", Pytanie::Stan2Stycznia}, {"StanPolowa", Pytanie::StanPolowa},
                   {"StanKoniec", Pytanie::StanKoniec},       {"StanWiersz", Pytanie::StanWiersz},
                   {"Fifo2Stycznia", Pytanie::Fifo2Stycznia}, {"Fifo31Grudnia", Pytanie::Fifo31Grudnia}};
    for (int wierszy : {10'000, 100'000, 1'000'000})
        for (bool serwer : {false, true})
            for (const auto& q : pytania)
                benchmark::RegisterBenchmark(
                    ("Towar" + std::string(q.nazwa) + (serwer ? "Serwer/" : "Pliki/") + std::to_string(wierszy)).c_str(),
                    [=](benchmark::State& s) { pytanie(s, wierszy, serwer, q.p); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(wierszy >= 1'000'000 ? 1 : 3);
}

const int zarejestrowane = (rejestruj(), 0);

} // namespace
