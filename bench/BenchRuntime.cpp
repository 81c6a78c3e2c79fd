/*
 * Times the library's decimal rounding and its upper-casing. The rounding is run on one slowly
 * moving value, then on two tables of a million doubles, where an older algorithm kept in this
 * file goes through the same loop for comparison. Each table is built once, at its first use, and
 * shared by both algorithms, so their figures rest on identical input.
 */
#include "Tekst.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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

// The rounding as it was before the decimal value was fixed at 15 digits: a double
// product decided on its shortest text near a half. Kept here only as the yardstick.
double zaokraglijPoprzednio(double wartosc, int miejsca)
{
    if (!std::isfinite(wartosc) || miejsca > 15 || miejsca < -15) return wartosc;
    // The power is taken of the absolute number of places, so negative places divide by an exact
    // 100 instead of multiplying by an inexact 0.01.
    const double mnoznik = std::pow(10.0, std::abs(miejsca));
    const double y = miejsca >= 0 ? wartosc * mnoznik : wartosc / mnoznik;
    // From this size on a double has no fractional bits, so there is nothing left to round.
    if (std::abs(y) >= 4503599627370496.0) return wartosc;
    const double ulamek = std::abs(y) - std::floor(std::abs(y));
    double calosc;
    // Close to a half the binary product may land on the wrong side: 1.005 * 100 gives
    // 100.49999999999999. Such values are decided on their decimal digits instead: "1005" with
    // position 3 reads '5', so 100 becomes 101 and the result is 1.01.
    if (std::abs(ulamek - 0.5) > 1e-6) {
        calosc = std::round(y);
    } else {
        char bufor[64];
        const auto wynik = std::to_chars(bufor, bufor + sizeof bufor, wartosc, std::chars_format::fixed);
        std::string tekst(bufor, wynik.ptr);
        const bool ujemna = !tekst.empty() && tekst[0] == '-';
        if (ujemna) tekst.erase(0, 1);
        auto kropka = tekst.find('.');
        if (kropka == std::string::npos) {
            tekst += '.';
            kropka = tekst.size() - 1;
        }
        // Padding guarantees that the digit at the rounding position exists, even for a text
        // without a fraction.
        tekst.append(static_cast<std::size_t>(std::max(0, miejsca)) + 1, '0');
        std::string cyfry = tekst.substr(0, kropka) + tekst.substr(kropka + 1);
        const long pozycja = static_cast<long>(kropka) + miejsca;
        if (pozycja <= 0) {
            // Every digit lies below the rounding place: 50 at -2 places has position 0 and a
            // leading '5', giving 1 and then 100.
            calosc = pozycja == 0 && cyfry[0] >= '5' ? 1 : 0;
        } else {
            const bool wGore = cyfry[static_cast<std::size_t>(pozycja)] >= '5';
            double n = 0;
            for (long i = 0; i < pozycja; ++i)
                n = n * 10 + (cyfry[static_cast<std::size_t>(i)] - '0');
            calosc = n + (wGore ? 1 : 0);
        }
        if (ujemna) calosc = -calosc;
    }
    const double r = miejsca >= 0 ? calosc / mnoznik : calosc * mnoznik;
    // Turns a negative zero, as from -0.001 at 2 places, into plain 0.
    return r == 0 ? 0 : r;
}

// 1M line VATs: nets from -5000.00 up by the grosz at 23, 8 and 5 %.
const std::vector<double>& iloczyny()
{
    static const std::vector<double> w = [] {
        std::vector<double> v;
        v.reserve(1'000'000);
        const double stopy[] = {0.23, 0.08, 0.05};
        // Three consecutive items share one net, one per rate; the last net is -1666.67, so no net
        // is positive.
        for (std::int64_t i = 0; i < 1'000'000; ++i)
            v.push_back(static_cast<double>(i / 3 - 500'000) / 100.0 * stopy[i % 3]);
        return v;
    }();
    return w;
}

// 1M values that all lie within a millionth of a half grosz: the slow path of both.
const std::vector<double>& polowki()
{
    static const std::vector<double> w = [] {
        std::vector<double> v;
        v.reserve(1'000'000);
        // Runs from -4999.995 to 4999.995, covering both signs.
        for (std::int64_t i = 0; i < 1'000'000; ++i)
            v.push_back((static_cast<double>(i - 500'000) + 0.5) / 100.0);
        return v;
    }();
    return w;
}

template <double (*Zaokraglij)(double, int)>
void milionZaokraglen(benchmark::State& stan, const std::vector<double>& liczby)
{
    for (auto _ : stan) {
        double suma = 0;
        for (const double x : liczby)
            suma += Zaokraglij(x, 2);
        benchmark::DoNotOptimize(suma);
    }
    stan.SetItemsProcessed(stan.iterations() * static_cast<std::int64_t>(liczby.size()));
}

double zaokraglijTeraz(double x, int miejsca)
{
    return jx::ZAOKRAGLIJ(x, miejsca);
}

void BM_MilionVatNowe(benchmark::State& s)
{
    // The table is an argument, so it is built before the timed loop starts.
    milionZaokraglen<zaokraglijTeraz>(s, iloczyny());
}
void BM_MilionVatPoprzednie(benchmark::State& s)
{
    milionZaokraglen<zaokraglijPoprzednio>(s, iloczyny());
}
void BM_MilionPolowekNowe(benchmark::State& s)
{
    milionZaokraglen<zaokraglijTeraz>(s, polowki());
}
void BM_MilionPolowekPoprzednie(benchmark::State& s)
{
    milionZaokraglen<zaokraglijPoprzednio>(s, polowki());
}
BENCHMARK(BM_MilionVatNowe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MilionVatPoprzednie)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MilionPolowekNowe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MilionPolowekPoprzednie)->Unit(benchmark::kMillisecond);

void BM_UpperPolski(benchmark::State& stan)
{
    const std::string t = "Zażółć gęślą jaźń, spółka z o.o.";
    for (auto _ : stan) benchmark::DoNotOptimize(jx::UPPER(t));
}
BENCHMARK(BM_UpperPolski);

} // namespace
