#include "Tekst.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Zaokraglij(benchmark::State& stan)
{
    double x = 1234.565;
    for (auto _ : stan) {
        benchmark::DoNotOptimize(jx::ZAOKRAGLIJ(x, 2));
        x += 0.001;
    }
}
BENCHMARK(BM_Zaokraglij);

void BM_UpperPolski(benchmark::State& stan)
{
    const std::string t = "Zażółć gęślą jaźń, spółka z o.o.";
    for (auto _ : stan) benchmark::DoNotOptimize(jx::UPPER(t));
}
BENCHMARK(BM_UpperPolski);

} // namespace
