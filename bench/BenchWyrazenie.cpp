// A typical stored condition compiled once and evaluated over 1,000,000 rows of an
// in-memory row source, against the same condition written in C++.

#include "BladWykonania.h"
#include "Data.h"
#include "DostepDoPol.h"
#include "Tekst.h"
#include "Wyrazenie.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace {

struct Wiersz {
    char symbol[4];
    std::int32_t data;
    double wartosc;
};

// Rows decoded into values on each read, as a table layer does.
class Wiersze : public jx::DostepDoPol {
public:
    Wiersze()
    {
        std::mt19937 los(7);
        const char* symbole[] = {"FA ", "WZ ", "PA ", "FZ "};
        const std::int32_t poczatek = jx::Data(2024, 1, 1).numerDnia();
        wiersze_.resize(1'000'000);
        for (auto& w : wiersze_) {
            std::memcpy(w.symbol, symbole[los() % 4], 4);
            w.data = poczatek + static_cast<std::int32_t>(los() % 366);
            w.wartosc = static_cast<double>(los() % 20000) / 100.0;
        }
    }
    std::size_t ile() const { return wiersze_.size(); }
    void idz(std::size_t i) { biezacy_ = i; }
    const Wiersz& wiersz() const { return wiersze_[biezacy_]; }

    int biezacyObszar() const override { return 1; }
    int obszarAliasu(std::string_view) const override { return 0; }
    std::uint64_t generacja(int) const override { return 1; }
    int pozycjaPola(int, std::string_view pole) const override
    {
        if (pole == "SYMBOL") return 0;
        if (pole == "DATA") return 1;
        if (pole == "WARTOSC") return 2;
        return -1;
    }
    jx::Wartosc wartoscPola(int, int pozycja) const override
    {
        const Wiersz& w = wiersze_[biezacy_];
        switch (pozycja) {
        case 0:
            return std::string(w.symbol, 3);
        case 1:
            return jx::Data::zNumeruDnia(w.data);
        default:
            return w.wartosc;
        }
    }
    void zapiszPole(int, int, const jx::Wartosc&) override {}

private:
    std::vector<Wiersz> wiersze_;
    std::size_t biezacy_ = 0;
};

Wiersze& wiersze()
{
    static Wiersze w;
    return w;
}

const char* const kWarunek = "ALLTRIM(SYMBOL) == 'FA' .AND. MONTH(DATA) >= 6 .AND. WARTOSC > 100";

void BM_WarunekSkompilowany(benchmark::State& stan)
{
    auto& w = wiersze();
    jx::ustawDostepDoPol(&w);
    const auto warunek = jx::Wyrazenie::kompiluj(kWarunek);
    std::size_t spelnia = 0;
    for (auto _ : stan) {
        for (std::size_t i = 0; i < w.ile(); ++i) {
            w.idz(i);
            spelnia += warunek->oblicz().logiczna();
        }
    }
    benchmark::DoNotOptimize(spelnia);
    stan.SetItemsProcessed(static_cast<std::int64_t>(stan.iterations() * w.ile()));
    jx::ustawDostepDoPol(nullptr);
}
BENCHMARK(BM_WarunekSkompilowany)->Unit(benchmark::kMillisecond);

// The same condition in C++ over the same field reads: what the tree costs on top.
void BM_WarunekLambdaPrzezPola(benchmark::State& stan)
{
    auto& w = wiersze();
    auto warunek = [&w] {
        return jx::ALLTRIM(w.wartoscPola(1, 0).tekst()) == "FA" && w.wartoscPola(1, 1).data().miesiac() >= 6 &&
               w.wartoscPola(1, 2).liczba() > 100;
    };
    std::size_t spelnia = 0;
    for (auto _ : stan) {
        for (std::size_t i = 0; i < w.ile(); ++i) {
            w.idz(i);
            spelnia += warunek();
        }
    }
    benchmark::DoNotOptimize(spelnia);
    stan.SetItemsProcessed(static_cast<std::int64_t>(stan.iterations() * w.ile()));
}
BENCHMARK(BM_WarunekLambdaPrzezPola)->Unit(benchmark::kMillisecond);

// The physical floor: typed rows, no values at all.
void BM_WarunekLambdaNaWierszach(benchmark::State& stan)
{
    auto& w = wiersze();
    auto warunek = [&w] {
        const Wiersz& r = w.wiersz();
        return jx::ALLTRIM(std::string(r.symbol, 3)) == "FA" && jx::Data::zNumeruDnia(r.data).miesiac() >= 6 &&
               r.wartosc > 100;
    };
    std::size_t spelnia = 0;
    for (auto _ : stan) {
        for (std::size_t i = 0; i < w.ile(); ++i) {
            w.idz(i);
            spelnia += warunek();
        }
    }
    benchmark::DoNotOptimize(spelnia);
    stan.SetItemsProcessed(static_cast<std::int64_t>(stan.iterations() * w.ile()));
}
BENCHMARK(BM_WarunekLambdaNaWierszach)->Unit(benchmark::kMillisecond);

void BM_Kompilacja(benchmark::State& stan)
{
    for (auto _ : stan)
        benchmark::DoNotOptimize(jx::Wyrazenie::kompiluj(kWarunek));
}
BENCHMARK(BM_Kompilacja);

// A flat sum of n terms "1+1+...": the compile cost grows with the text's length. (A
// compiler that refuses the text still pays for reading it, which is what is measured then.)
void BM_KompilacjaDlugiejSumy(benchmark::State& stan)
{
    std::string tekst = "1";
    for (long i = 1; i < stan.range(0); ++i)
        tekst += "+1";
    for (auto _ : stan) {
        try {
            benchmark::DoNotOptimize(jx::Wyrazenie::kompiluj(tekst));
        } catch (const jx::BladWykonania&) {
        }
    }
    stan.SetComplexityN(stan.range(0));
}
BENCHMARK(BM_KompilacjaDlugiejSumy)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
