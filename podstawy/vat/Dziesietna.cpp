#include "vat/Dziesietna.h"

#include "BladWykonania.h"
#include "Liczby.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace jx::podstawy {

namespace {

// Whole units that still fit six places in 64 bits, with room for sums.
constexpr __int128 kGranica = static_cast<__int128>(1'000'000'000'000'000'000LL);

__int128 potega10(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

std::int64_t wZakresie(__int128 milionowe)
{
    if (milionowe > kGranica || milionowe < -kGranica) throw BladWykonania("Liczba poza zakresem obliczeń VAT.");
    return static_cast<std::int64_t>(milionowe);
}

// Digits with one optional point (or comma) and a sign, as millionths rounded half away.
std::optional<__int128> czytajStale(std::string_view t)
{
    bool ujemna = false;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ujemna = t[i++] == '-';
    __int128 calosc = 0;
    int cyfry = 0, ulamek = 0;
    bool przecinek = false, wGore = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.' || c == ',') {
            if (przecinek) return std::nullopt;
            przecinek = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        ++cyfry;
        if (!przecinek) {
            calosc = calosc * 10 + (c - '0');
            if (calosc > kGranica) return std::nullopt;
        } else if (ulamek < Dziesietna::kMiejsca) {
            calosc = calosc * 10 + (c - '0');
            ++ulamek;
        } else if (ulamek == Dziesietna::kMiejsca) {
            wGore = c >= '5'; // the first dropped digit decides: half or more goes away from zero
            ++ulamek;
        }
    }
    if (cyfry == 0) return std::nullopt;
    for (int k = std::min(ulamek, Dziesietna::kMiejsca); k < Dziesietna::kMiejsca; ++k)
        calosc *= 10;
    if (wGore) ++calosc;
    return ujemna ? -calosc : calosc;
}

} // namespace

__int128 zaokraglijIloraz(__int128 licznik, __int128 mianownik)
{
    if (mianownik == 0) throw BladWykonania("Dzielenie przez zero");
    if (mianownik < 0) {
        licznik = -licznik;
        mianownik = -mianownik;
    }
    const __int128 q = licznik / mianownik;
    const __int128 r = licznik % mianownik;
    const __int128 reszta = r < 0 ? -r : r;
    if (2 * reszta >= mianownik) return licznik < 0 ? q - 1 : q + 1;
    return q;
}

Dziesietna Dziesietna::zLiczby(double liczba)
{
    if (!std::isfinite(liczba)) throw BladWykonania("Liczba nieskończona w obliczeniach VAT.");
    // the runtime's one rule for the decimal value of a number, rounded to six places
    const auto m = wJednostkach(liczba, kMiejsca);
    if (!m) throw BladWykonania("Liczba poza zakresem obliczeń VAT.");
    return zMilionowych(wZakresie(*m));
}

std::optional<Dziesietna> Dziesietna::zTekstu(std::string_view tekst)
{
    while (!tekst.empty() && tekst.front() == ' ')
        tekst.remove_prefix(1);
    while (!tekst.empty() && tekst.back() == ' ')
        tekst.remove_suffix(1);
    const auto m = czytajStale(tekst);
    if (!m || *m > kGranica || *m < -kGranica) return std::nullopt;
    return zMilionowych(static_cast<std::int64_t>(*m));
}

Dziesietna Dziesietna::zMilionowychWZakresie(__int128 milionowe)
{
    return zMilionowych(wZakresie(milionowe));
}

Dziesietna Dziesietna::zUlamka(__int128 licznik, __int128 mianownik, int miejsca)
{
    const int m = std::clamp(miejsca, 0, kMiejsca);
    if (mianownik == 0) throw BladWykonania("Dzielenie przez zero");
    if (mianownik < 0) {
        licznik = -licznik;
        mianownik = -mianownik;
    }
    // The whole part first: a quotient beyond the range is refused before anything is
    // multiplied (a product of two amounts times 10^6 would not fit even 128 bits).
    const __int128 calosc = licznik / mianownik;
    if (calosc > kGranica / kSkala || calosc < -kGranica / kSkala) throw BladWykonania("Liczba poza zakresem obliczeń VAT.");
    // Then the places one digit at a time from the remainder, which stays below the divisor.
    __int128 reszta = licznik % mianownik;
    __int128 w = calosc;
    for (int i = 0; i < m; ++i) {
        reszta *= 10;
        w = w * 10 + reszta / mianownik;
        reszta %= mianownik;
    }
    const __int128 r = reszta < 0 ? -reszta : reszta;
    if (r >= mianownik - r) w += licznik < 0 ? -1 : 1;
    return zMilionowych(wZakresie(w * potega10(kMiejsca - m)));
}

Dziesietna Dziesietna::zaokraglona(int miejsca) const
{
    return zUlamka(m_, kSkala, miejsca);
}

double Dziesietna::liczba() const
{
    // from_chars, not strtod: the decimal point must not depend on the user's locale.
    const std::string t = tekst();
    double wynik = 0;
    std::from_chars(t.data(), t.data() + t.size(), wynik);
    return wynik;
}

std::string Dziesietna::tekst() const
{
    const bool ujemna = m_ < 0;
    const std::uint64_t bez = ujemna ? static_cast<std::uint64_t>(-(m_ + 1)) + 1 : static_cast<std::uint64_t>(m_);
    std::string wynik = std::to_string(bez / kSkala);
    std::string ulamek = std::to_string(bez % kSkala);
    ulamek.insert(0, static_cast<std::size_t>(kMiejsca) - ulamek.size(), '0');
    while (!ulamek.empty() && ulamek.back() == '0')
        ulamek.pop_back();
    if (!ulamek.empty()) wynik += "." + ulamek;
    return ujemna ? "-" + wynik : wynik;
}

} // namespace jx::podstawy
