/*
 * Compares, checks and reads personal numbers held as text. tenSam goes through normalizuj, while
 * data, plec and crc take the characters exactly as given. A number written with dashes or blanks
 * therefore has to pass normalizuj first, or plec and crc turn it down for its length. Unusable
 * input is answered with an empty text, an empty date, one blank or false.
 */
#include "years/PESEL.h"

#include "years/ArgumentyKlas.h"
#include "years/Separatory.h"

#include "RejestrKlas.h"
#include "Tekst.h"

#include <array>

namespace jx::podstawy {

namespace {

constexpr std::size_t dlugoscNumeru = 11;

int wartosc(char32_t cyfra)
{
    return static_cast<int>(cyfra - U'0');
}

int dwieCyfry(const std::u32string& znaki, std::size_t od)
{
    return wartosc(znaki[od]) * 10 + wartosc(znaki[od + 1]);
}

// The caller must have made sure that there are at least ile characters.
bool cyfryNaPoczatku(const std::u32string& znaki, std::size_t ile)
{
    for (std::size_t i = 0; i < ile; ++i)
        if (!jestCyfra(znaki[i])) return false;
    return true;
}

// A month field of at least odMiesiaca belongs to the century beginning at pierwszyRok; taking
// przesuniecie off leaves the calendar month.
struct Stulecie {
    int odMiesiaca;
    int przesuniecie;
    int pierwszyRok;
};

// The century is folded into the month field; tested from the highest offset down.
constexpr std::array<Stulecie, 5> stulecia{{
    {80, 80, 1800},
    {60, 60, 2200},
    {40, 40, 2100},
    {20, 20, 2000},
    {0, 0, 1900},
}};

} // namespace

std::string PESEL::normalizuj(const std::string& numer)
{
    const std::string wynik = bezKresekISpacji(numer);
    // A wrong length and the placeholder brakNumeru both end as the empty text, which tenSam
    // treats as no number.
    if (LEN(wynik) != dlugoscNumeru || wynik == brakNumeru) return {};
    return wynik;
}

bool PESEL::tenSam(const std::string& pierwszy, const std::string& drugi)
{
    const std::string a = normalizuj(pierwszy);
    // Two unusable numbers are not the same person, so an empty result never matches.
    return !a.empty() && a == normalizuj(drugi);
}

Data PESEL::data(const std::string& numer)
{
    // Only the first six characters matter here; neither the full length nor the check digit is
    // tested.
    const std::u32string znaki = naZnaki(numer);
    // A blank, dash or letter among the six date digits makes no date, rather than a wrong one.
    if (znaki.size() < 6 || !cyfryNaPoczatku(znaki, 6)) return {};
    const int rok = dwieCyfry(znaki, 0);
    int miesiac = dwieCyfry(znaki, 2);
    const int dzien = dwieCyfry(znaki, 4);
    for (const Stulecie& s : stulecia) {
        // The first row that fits wins, which is why the order matters. "022708" has month 27, so
        // the row of 20 gives month 7 and year 2000 + 2: 8 July 2002. Month 33 becomes 13 and
        // yields no date.
        if (miesiac >= s.odMiesiaca) {
            miesiac -= s.przesuniecie;
            return Data(s.pierwszyRok + rok, miesiac, dzien); // an impossible date is empty
        }
    }
    return {};
}

std::string PESEL::plec(const std::string& numer)
{
    const std::u32string znaki = naZnaki(numer);
    if (znaki.size() != dlugoscNumeru) return " ";
    const char32_t znak = znaki[9];
    if (!jestCyfra(znak)) return " ";
    // The tenth digit tells the sex: even is "K", odd is "M".
    return wartosc(znak) % 2 == 0 ? "K" : "M";
}

bool PESEL::crc(const std::string& numer)
{
    const std::u32string znaki = naZnaki(numer);
    // Letters or signs in place of digits make no personal number.
    if (znaki.size() != dlugoscNumeru || !cyfryNaPoczatku(znaki, dlugoscNumeru)) return false;
    static constexpr std::array<int, 10> wagi{1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int suma = 0;
    // Only the last digit of each product is added, so 7 * 9 = 63 adds 3.
    for (std::size_t i = 0; i < wagi.size(); ++i)
        suma += wartosc(znaki[i]) * wagi[i] % 10;
    // A sum of 32 needs the last digit 8. For a sum of 30 the bracket gives 10, and the outer
    // remainder turns it into 0.
    return wartosc(znaki[10]) == (10 - suma % 10) % 10;
}

void PESEL::zarejestrujKlase()
{
    auto& rejestr = RejestrKlas::instancja();
    rejestr.zarejestruj("PESEL");
    rejestr.metodaKlasy("PESEL", "normalizuj", [](Argumenty a) {
        return Wartosc(jestNieTekst(a, 1) ? std::string() : normalizuj(tekstArgumentu(a, 0)));
    });
    rejestr.metodaKlasy("PESEL", "data",
                        [](Argumenty a) { return Wartosc(jestNieTekst(a, 1) ? Data() : data(tekstArgumentu(a, 0))); });
    rejestr.metodaKlasy("PESEL", "plec", [](Argumenty a) {
        return Wartosc(jestNieTekst(a, 1) ? std::string(" ") : plec(tekstArgumentu(a, 0)));
    });
    rejestr.metodaKlasy("PESEL", "crc",
                        [](Argumenty a) { return Wartosc(!jestNieTekst(a, 1) && crc(tekstArgumentu(a, 0))); });
}

} // namespace jx::podstawy
