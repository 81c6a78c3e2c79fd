#include "Liczby.h"

#include "BladWykonania.h"
#include "Cytat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace jx {

namespace {

constexpr std::int64_t kPotegi10[] = {1,
                                      10,
                                      100,
                                      1'000,
                                      10'000,
                                      100'000,
                                      1'000'000,
                                      10'000'000,
                                      100'000'000,
                                      1'000'000'000,
                                      10'000'000'000,
                                      100'000'000'000,
                                      1'000'000'000'000,
                                      10'000'000'000'000,
                                      100'000'000'000'000,
                                      1'000'000'000'000'000,
                                      10'000'000'000'000'000,
                                      100'000'000'000'000'000,
                                      1'000'000'000'000'000'000};
constexpr double kPotegi10d[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kNajwiecejMiejsc = 15;
constexpr double kCyfryPewne = 1e15;                 // 15 significant digits
constexpr double kGranica64 = 9223372036854775808.0; // 2^63

// a / b rounded half away from zero; b > 0.
__int128 podzielZaokraglajac(__int128 a, __int128 b)
{
    const __int128 q = a / b;
    const __int128 r = a % b;
    if (2 * (r < 0 ? -r : r) >= b) return a < 0 ? q - 1 : q + 1;
    return q;
}

// |x| at 15 significant digits, half away from zero: cyfry * 10^-p with
// 10^14 <= cyfry <= 10^15. Exact: x is m * 2^k, and m * 5^p * 2^(k+p) is split into its
// whole part and the remainder with integers only. For 1e-17 <= |x| < 1e15 (p <= 32, so
// m * 5^p stays within 128 bits).
LiczbaDziesietna pietnascieCyfr(double x)
{
    int wykladnik2 = 0;
    const double ulamek = std::frexp(std::fabs(x), &wykladnik2); // [0.5, 1)
    const auto mantysa = static_cast<unsigned __int128>(std::ldexp(ulamek, 53));
    const int k = wykladnik2 - 53;
    // |x| < 1e15 needs no division (p >= 0); log10 of 999999999999999 may come out as 15
    int p = std::clamp(14 - static_cast<int>(std::floor(std::log10(std::fabs(x)))), 0, 32);
    for (;;) {
        unsigned __int128 licznik = mantysa;
        for (int i = 0; i < p; ++i)
            licznik *= 5;
        const int przesuniecie = k + p;
        unsigned __int128 calosc = 0;
        bool wGore = false;
        if (przesuniecie >= 0) {
            calosc = licznik << przesuniecie;
        } else {
            const int s = -przesuniecie;
            if (s < 128) {
                calosc = licznik >> s;
                const unsigned __int128 reszta = licznik - (calosc << s);
                wGore = reszta >= (static_cast<unsigned __int128>(1) << (s - 1));
            }
        }
        // log10 may be one off near a power of ten: keep exactly 15 digits before rounding
        if (calosc >= static_cast<unsigned __int128>(kPotegi10[15])) {
            --p;
            continue;
        }
        if (calosc < static_cast<unsigned __int128>(kPotegi10[14])) {
            ++p;
            continue;
        }
        const auto cyfry = static_cast<std::int64_t>(calosc) + (wGore ? 1 : 0);
        return {x < 0 ? -cyfry : cyfry, p};
    }
}

// The exact rounding: the value at 15 digits, then half away at `miejsca`.
LiczbaDziesietna zaokraglonaDokladnie(double x, int miejsca)
{
    const double a = std::fabs(x);
    if (a >= kCyfryPewne) {
        // whole already at 15 digits; std::round is exact and goes half away from zero
        const auto calosc = static_cast<std::int64_t>(std::round(x));
        if (miejsca >= 0) return {calosc, 0};
        return {static_cast<std::int64_t>(podzielZaokraglajac(calosc, kPotegi10[-miejsca])), miejsca};
    }
    // Below 10^-17 even the 15-digit value is under a hundredth of the fifteenth place.
    if (a < 1e-17) return {0, miejsca};
    const LiczbaDziesietna d = pietnascieCyfr(x);
    if (d.miejsca <= miejsca) return d; // nothing beyond the kept places
    const int odcinane = d.miejsca - miejsca;
    if (odcinane > 16) return {0, miejsca}; // the digits are all below a tenth of the last place
    return {static_cast<std::int64_t>(podzielZaokraglajac(d.cyfry, kPotegi10[odcinane])), miejsca};
}

} // namespace

double LiczbaDziesietna::liczba() const
{
    if (cyfry == 0) return 0.0; // no negative zero
    // Both operands are exact doubles while the digits stay below 2^53, so the quotient is
    // the double nearest to the decimal.
    const auto c = static_cast<double>(cyfry);
    if (miejsca >= 0) return c / kPotegi10d[std::min(miejsca, 22)];
    return c * kPotegi10d[std::min(-miejsca, 22)];
}

std::optional<LiczbaDziesietna> zaokraglona(double x, int miejsca)
{
    if (!std::isfinite(x) || miejsca > kNajwiecejMiejsc || miejsca < -kNajwiecejMiejsc) return std::nullopt;
    if (std::fabs(x) >= kGranica64) return std::nullopt;
    // Quick path: away from a half the 15-digit value and the double round alike. Their
    // distance is under 5e-15 of the value, the product's error under 2e-16 of it.
    const double y = miejsca >= 0 ? x * kPotegi10d[miejsca] : x / kPotegi10d[-miejsca];
    const double ay = std::fabs(y);
    if (ay < 4e15) {
        const double polowa = std::fabs(ay - std::floor(ay) - 0.5);
        if (polowa > 1e-13 * ay + 1e-300) return LiczbaDziesietna{static_cast<std::int64_t>(std::round(y)), miejsca};
    }
    return zaokraglonaDokladnie(x, miejsca);
}

std::optional<std::int64_t> wJednostkach(double liczba, int miejsca)
{
    const auto d = zaokraglona(liczba, miejsca);
    if (!d) return std::nullopt;
    const int dopisane = miejsca - d->miejsca;
    if (dopisane == 0) return d->cyfry;
    if (dopisane > 18) return d->cyfry == 0 ? std::optional<std::int64_t>(0) : std::nullopt;
    const __int128 w = static_cast<__int128>(d->cyfry) * kPotegi10[dopisane];
    if (w > INT64_MAX || w < INT64_MIN) return std::nullopt;
    return static_cast<std::int64_t>(w);
}

std::int64_t naGrosze(double kwota)
{
    const auto g = wJednostkach(kwota, 2);
    if (!g || *g > 4'000'000'000'000'000'000 || *g < -4'000'000'000'000'000'000)
        throw BladWykonania("Kwota poza zakresem obliczeń.");
    return *g;
}

double zGroszy(std::int64_t grosze)
{
    return LiczbaDziesietna{grosze, 2}.liczba();
}

std::string tekstStaly(double liczba, int miejsca)
{
    const int pokazane = std::max(miejsca, 0);
    const auto d = zaokraglona(liczba, miejsca);
    if (!d) {
        // not finite or beyond 2^63: the C library's digits, as before
        char bufor[400];
        std::snprintf(bufor, sizeof bufor, "%.*f", pokazane, liczba);
        return bufor;
    }
    const int dopisane = pokazane - d->miejsca; // zeros after the digits (or before the point)
    const std::uint64_t modul =
        d->cyfry < 0 ? static_cast<std::uint64_t>(-(d->cyfry + 1)) + 1 : static_cast<std::uint64_t>(d->cyfry);
    std::string cyfry = std::to_string(modul);
    if (dopisane > 0) cyfry.append(static_cast<std::size_t>(dopisane), '0');
    if (pokazane > 0) {
        if (cyfry.size() <= static_cast<std::size_t>(pokazane))
            cyfry.insert(0, static_cast<std::size_t>(pokazane) + 1 - cyfry.size(), '0');
        cyfry.insert(cyfry.size() - static_cast<std::size_t>(pokazane), 1, '.');
    }
    return (d->cyfry < 0 ? "-" : "") + cyfry;
}

WartoscZapisana czytajZapisana(std::string_view tekst, int cyfry, int miejsca, const MiejsceWartosci& miejsce)
{
    while (!tekst.empty() &&
           (tekst.front() == ' ' || tekst.front() == '\t' || tekst.front() == '\n' || tekst.front() == '\r'))
        tekst.remove_prefix(1);
    while (!tekst.empty() &&
           (tekst.back() == ' ' || tekst.back() == '\t' || tekst.back() == '\n' || tekst.back() == '\r'))
        tekst.remove_suffix(1);
    if (tekst.empty()) return {};
    auto odmowa = [&](const std::string& dlaczego) {
        std::string m = "Zapisana wartość „" + cytat(tekst, 24) + "”";
        const bool wskazana = !miejsce.plik.empty() || !miejsce.pole.empty() || !miejsce.wiersz.empty();
        if (!miejsce.plik.empty()) m += " w " + miejsce.plik;
        if (!miejsce.pole.empty()) m += ", pole „" + miejsce.pole + "”";
        if (!miejsce.wiersz.empty()) m += ", wiersz " + miejsce.wiersz;
        // "Zapisana wartość „x” nie jest liczbą" alone; after its place a comma closes the place.
        return WartoscZapisana{std::nullopt, m + (wskazana ? ", " : " ") + dlaczego};
    };
    std::string_view t = tekst;
    const bool ujemna = t.front() == '-';
    if (t.front() == '-' || t.front() == '+') t.remove_prefix(1);
    std::size_t przed = 0, po = 0;
    bool kropka = false;
    for (const char c : t) {
        if (c == '.' && !kropka) {
            kropka = true;
        } else if (c >= '0' && c <= '9') {
            ++(kropka ? po : przed);
        } else {
            return odmowa("nie jest liczbą (cyfry z kropką dziesiętną)");
        }
    }
    if (przed + po == 0) return odmowa("nie jest liczbą (cyfry z kropką dziesiętną)");
    const std::string_view calosc = t.substr(0, przed);
    const std::string_view ulamek = kropka ? t.substr(przed + 1) : std::string_view();
    const std::size_t znaczace = calosc.size() - std::min(calosc.find_first_not_of('0'), calosc.size());
    const std::size_t ostatnia = ulamek.find_last_not_of('0');
    const std::size_t miejscaZnaczace = ostatnia == std::string_view::npos ? 0 : ostatnia + 1;
    if (znaczace > static_cast<std::size_t>(std::max(cyfry, 1)))
        return odmowa("ma za wiele cyfr przed kropką (" + std::to_string(znaczace) + ", najwyżej " +
                      std::to_string(std::max(cyfry, 1)) + ")");
    if (miejscaZnaczace > static_cast<std::size_t>(std::max(miejsca, 0)))
        return odmowa("ma za wiele cyfr po kropce (" + std::to_string(miejscaZnaczace) + ", najwyżej " +
                      std::to_string(std::max(miejsca, 0)) + ")");
    // Digits within the bounds: a finite double, read as the runtime reads a stored value.
    std::string liczba(calosc.empty() ? "0" : calosc);
    if (miejscaZnaczace > 0) liczba += "." + std::string(ulamek.substr(0, miejscaZnaczace));
    double w = 0;
    const auto [koniec, blad] = std::from_chars(liczba.data(), liczba.data() + liczba.size(), w);
    if (blad != std::errc() || koniec != liczba.data() + liczba.size() || !std::isfinite(w))
        return odmowa("nie jest liczbą (cyfry z kropką dziesiętną)");
    return {ujemna && w != 0 ? -w : w, {}};
}

std::optional<double> liczbaNaPoczatku(std::string_view tekst, int cyfry)
{
    std::size_t n = 0;
    while (n < tekst.size() && tekst[n] >= '0' && tekst[n] <= '9')
        ++n;
    if (n == 0) return std::nullopt;
    return czytajZapisana(tekst.substr(0, n), cyfry, 0, {}).liczba;
}

double czytajLiczbe(std::string_view t)
{
    double wynik = 0;
    const auto [koniec, blad] = std::from_chars(t.data(), t.data() + t.size(), wynik);
    if (blad == std::errc::result_out_of_range) {
        // Too large when a digit other than 0 stands before the point; else too small.
        for (const char c : t) {
            if (c == '.') break;
            if (c >= '1' && c <= '9') throw BladWykonania("Liczba „" + cytat(t) + "” jest zbyt duża.");
        }
        return 0.0;
    }
    if (blad != std::errc()) return 0.0;
    return wynik == 0 ? 0.0 : wynik;
}

} // namespace jx
