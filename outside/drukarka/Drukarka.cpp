/*
 * Makes the Polish text of amounts and percentages, and counts the two start-up calls in atomic
 * counters that stay until reset.
 */
#include "Drukarka.h"

#include "Liczby.h"

#include <cmath>

#include <atomic>

namespace jx {

namespace {
std::atomic<int> init_{0};
std::atomic<int> iglowa_{0};
} // namespace

void DRUKARKAINIT()
{
    ++init_;
}
void DRUKARKAIGLOWAINIT()
{
    ++iglowa_;
}
int ileDrukarkaInit()
{
    return init_;
}
int ileDrukarkaIglowaInit()
{
    return iglowa_;
}

void resetujDrukarke()
{
    init_ = 0;
    iglowa_ = 0;
}

std::string ZLOTY(double kwota)
{
    return KWOTA(kwota) + " zł";
}

std::string PROCENT(double wartosc, int miejsca)
{
    std::string t = tekstStaly(wartosc, miejsca);
    for (char& c : t)
        if (c == '.') c = ',';
    return t + "%";
}

std::string KWOTA(double kwota)
{
    const long long grosze = naGrosze(kwota);
    // The sign is kept apart, since -5 grosze divided by 100 gives 0 and would lose it.
    const bool ujemna = grosze < 0;
    const long long bezZnaku = ujemna ? -grosze : grosze;
    // Spaces go in from the right, so earlier positions hold: 1234567 becomes 1234 567, then 1 234
    // 567.
    std::string zlote = std::to_string(bezZnaku / 100);
    for (int i = static_cast<int>(zlote.size()) - 3; i > 0; i -= 3)
        zlote.insert(static_cast<std::size_t>(i), " ");
    const long long reszta = bezZnaku % 100;
    return (ujemna ? "-" : "") + zlote + "," + (reszta < 10 ? "0" : "") + std::to_string(reszta);
}

} // namespace jx
