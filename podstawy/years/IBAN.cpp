#include "years/IBAN.h"

#include "years/ArgumentyKlas.h"
#include "years/Separatory.h"

#include "BladWykonania.h"
#include "RejestrKlas.h"
#include "Tekst.h"

#include <array>
#include <cmath>

namespace jx::podstawy {

namespace {

// The value of the digits at the start of a text; leading zeros do not count, and a
// text that does not begin with a digit reads as 0.
double wartoscCyfr(const std::string& tekst)
{
    double wynik = 0;
    for (const char znak : tekst) {
        if (!jestCyfra(static_cast<unsigned char>(znak))) break;
        wynik = wynik * 10 + (znak - '0');
    }
    return wynik;
}

[[noreturn]] void niePodzieli(const std::string& tekst, double dzielnik)
{
    RAISEERROR("Can not mod " + tekst + " % " + STRTRIM(dzielnik));
}

double reszta(const std::string& tekst, double dzielnik)
{
    return std::fmod(wartoscCyfr(tekst), dzielnik);
}

// A letter of the number as ISO 13616 counts it: A..Z are 10..35. A country code typed
// in small letters counts as its capitals, so that it gets the same check digits.
int wartoscLitery(char32_t znak)
{
    if (znak >= U'A' && znak <= U'Z') return static_cast<int>(znak - U'A') + 10;
    if (znak >= U'a' && znak <= U'z') return static_cast<int>(znak - U'a') + 10;
    return -1;
}

std::u32string bezSeparatorow(const std::string& numer)
{
    return naZnaki(bezKresekISpacji(numer));
}

} // namespace

std::string IBAN::calculateCRC(const std::string& numer)
{
    std::u32string znaki = bezSeparatorow(numer);
    // A domestic number is a Polish one: it is computed with "PL" in front.
    const bool krajowy = !znaki.empty() && jestCyfra(znaki.front());
    if (krajowy) znaki.insert(0, U"PL");
    if (znaki.size() < 4) return zZnakow(krajowy ? znaki.substr(2) : znaki);

    const std::u32string przestawiony = znaki.substr(4) + znaki.substr(0, 2) + U"00";
    std::string cyfry;
    for (const char32_t znak : przestawiony) {
        if (jestCyfra(znak))
            cyfry += static_cast<char>(znak);
        else if (const int litera = wartoscLitery(znak); litera >= 0)
            cyfry += std::to_string(litera);
        // any other character takes no part
    }
    const int kontrolne = 98 - static_cast<int>(mod(cyfry, 97));
    znaki[2] = U'0' + static_cast<char32_t>(kontrolne / 10);
    znaki[3] = U'0' + static_cast<char32_t>(kontrolne % 10);
    if (krajowy) znaki.erase(0, 2);
    return zZnakow(znaki);
}

double IBAN::mod(const std::string& dzielna, double dzielnik)
{
    // Never more than six digits are held as a number, so any length of digits reduces.
    std::string tekst = dzielna;
    if (dzielnik == 0) niePodzieli(tekst, dzielnik);
    while (LEN(tekst) > 6) {
        const std::string r = STRTRIM(reszta(LEFT(tekst, 6), dzielnik));
        if (LEN(r) > 4) niePodzieli(tekst, dzielnik);
        tekst = r + SUBSTR(tekst, 7);
    }
    return reszta(tekst, dzielnik);
}

double IBAN::mod(double dzielna, double dzielnik)
{
    return mod(STRTRIM(dzielna), dzielnik);
}

std::string IBAN::format(const std::string& numer)
{
    const std::u32string znaki = bezSeparatorow(numer);
    struct Kawalek {
        std::size_t od;
        std::size_t dlugosc;
    };
    static constexpr std::array<Kawalek, 7> krajowe{{{0, 2}, {2, 4}, {6, 4}, {10, 4}, {14, 4}, {18, 4}, {22, 4}}};
    static constexpr std::array<Kawalek, 7> miedzynarodowe{
        {{0, 4}, {4, 4}, {8, 4}, {12, 4}, {16, 4}, {20, 4}, {24, 4}}};
    const auto& kawalki = !znaki.empty() && jestCyfra(znaki.front()) ? krajowe : miedzynarodowe;
    std::u32string wynik;
    for (std::size_t i = 0; i < kawalki.size(); ++i) {
        if (i > 0) wynik += U' ';
        if (kawalki[i].od < znaki.size()) wynik += znaki.substr(kawalki[i].od, kawalki[i].dlugosc);
    }
    return ALLTRIM(zZnakow(wynik));
}

std::string IBAN::unformat(const std::string& numer)
{
    return ALLTRIM(bezKresekISpacji(numer));
}

void IBAN::zarejestrujKlase()
{
    auto& rejestr = RejestrKlas::instancja();
    rejestr.zarejestruj("IBAN");
    rejestr.metodaKlasy("IBAN", "calculateCRC", [](Argumenty a) {
        return Wartosc(jestNieTekst(a, 1) ? std::string() : calculateCRC(tekstArgumentu(a, 0)));
    });
    rejestr.metodaKlasy("IBAN", "mod", [](Argumenty a) {
        const Wartosc& dzielna = argument(a, 0);
        const double dzielnik = argument(a, 1).liczba();
        // A dividend other than a text or a number is the runtime's type error.
        return Wartosc(dzielna.jestLiczba() ? mod(dzielna.liczba(), dzielnik) : mod(dzielna.tekst(), dzielnik));
    });
    rejestr.metodaKlasy("IBAN", "format", [](Argumenty a) {
        return Wartosc(jestNieTekst(a, 1) ? std::string() : format(tekstArgumentu(a, 0)));
    });
    rejestr.metodaKlasy("IBAN", "unformat", [](Argumenty a) {
        return Wartosc(jestNieTekst(a, 1) ? std::string() : unformat(tekstArgumentu(a, 0)));
    });
}

} // namespace jx::podstawy
