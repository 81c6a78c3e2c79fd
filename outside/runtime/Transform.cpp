/*
 * Formats a value for display by a picture text, choosing the rule by the value's type. The
 * picture is first split into function codes and a template. Numbers then fill the template's
 * digit places outward from the decimal point, while texts run through it from the left. A logical
 * value looks at the template's first character alone, and a date ignores the picture.
 */
#include "FunkcjeWyrazen.h"
#include "Liczby.h"
#include "Tekst.h"

#include <cmath>
#include <cstdio>

namespace jx {

namespace {

struct Obrazek {
    std::string funkcje; // upper-case codes after "@"
    std::u32string szablon;
    bool ma(char kod) const { return funkcje.find(kod) != std::string::npos; }
};

// Codes run from "@" to the first blank and the rest is the template: "@E 9,999.99" gives "E" and
// "9,999.99". Without a blank the template is empty; without "@" the whole text is the template.
Obrazek rozbierz(const std::string& tekst)
{
    Obrazek o;
    std::string szablon = tekst;
    if (!tekst.empty() && tekst[0] == '@') {
        const auto spacja = tekst.find(' ');
        o.funkcje = UPPER(tekst.substr(1, spacja == std::string::npos ? std::string::npos : spacja - 1));
        szablon = spacja == std::string::npos ? std::string() : tekst.substr(spacja + 1);
    }
    o.szablon = naZnaki(szablon);
    return o;
}

bool cyfraSzablonu(char32_t z)
{
    return z == U'9' || z == U'#';
}

std::string liczba(double n, const Obrazek& o)
{
    // The test is on the value before rounding; without a template the blank field is 10 wide.
    if (o.ma('Z') && n == 0.0) return std::string(o.szablon.empty() ? 10 : o.szablon.size(), ' ');
    if (o.szablon.empty()) return STRTRIM(n);

    const auto kropka = o.szablon.find(U'.');
    int miejsca = 0;
    if (kropka != std::u32string::npos)
        for (std::size_t i = kropka + 1; i < o.szablon.size() && cyfraSzablonu(o.szablon[i]); ++i)
            ++miejsca;
    const double zaokraglona = ZAOKRAGLIJ(std::fabs(n), miejsca);
    std::string cyfry = tekstStaly(zaokraglona, miejsca);
    std::string ulamek;
    if (const auto p = cyfry.find('.'); p != std::string::npos) {
        ulamek = cyfry.substr(p + 1);
        cyfry.resize(p);
    }
    // A value that rounds to zero loses its minus: -0.001 with two decimals shows as zero.
    const bool ujemna = n < 0 && zaokraglona != 0.0;

    std::u32string wynik = o.szablon;
    const std::size_t koniecCalkowitej = kropka == std::u32string::npos ? wynik.size() : kropka;
    // Whole part: from the right, digits into digit places; separators only between digits.
    long d = static_cast<long>(cyfry.size()) - 1;
    bool znakPostawiony = !ujemna;
    // Example: -1234.5 in "99,999.99" places 4, 3, 2, keeps the comma because the 1 is still to
    // come, then puts the minus in the next free place: "-1,234.50".
    for (long i = static_cast<long>(koniecCalkowitej) - 1; i >= 0; --i) {
        char32_t& z = wynik[static_cast<std::size_t>(i)];
        if (cyfraSzablonu(z)) {
            if (d >= 0) {
                z = static_cast<char32_t>(cyfry[static_cast<std::size_t>(d--)]);
            } else if (!znakPostawiony) {
                z = U'-';
                znakPostawiony = true;
            } else {
                z = U' ';
            }
        } else if (z == U',') {
            z = d >= 0 ? U',' : U' ';
        }
    }
    // Digits left over, or no place left for the minus, give asterisks rather than a wrong amount:
    // -1234.5 in "9,999.99" gives eight of them.
    if (d >= 0 || !znakPostawiony) return std::string(o.szablon.size(), '*');
    if (kropka != std::u32string::npos) {
        std::size_t u = 0;
        for (std::size_t i = kropka + 1; i < wynik.size() && cyfraSzablonu(wynik[i]); ++i)
            wynik[i] = static_cast<char32_t>(ulamek[u++]);
    }
    // Swapped last, as the steps above take the point for the decimal mark: "1,234.50" becomes
    // "1.234,50".
    if (o.ma('E'))
        for (auto& z : wynik)
            z = z == U'.' ? U',' : (z == U',' ? U'.' : z);
    std::string tekst = zZnakow(wynik);
    if (o.ma('B')) tekst = PADR(LTRIM(tekst), static_cast<long>(wynik.size()));
    return tekst;
}

std::string tekst(const std::string& t, const Obrazek& o)
{
    std::string zrodlo = o.ma('!') ? UPPER(t) : t;
    if (o.szablon.empty()) return zrodlo;
    const std::u32string znaki = naZnaki(zrodlo);
    std::u32string wynik;
    std::size_t z = 0;
    for (const char32_t s : o.szablon) {
        const bool miejsce = s == U'!' || s == U'A' || s == U'N' || s == U'X' || s == U'9' || s == U'#';
        // With R a literal is inserted and uses up no character: "12345" in "@R 99-999" gives
        // "12-345". Without R it replaces one: "99-999" gives "12-45 ".
        if (!miejsce && o.ma('R')) {
            wynik += s;
            continue;
        }
        const char32_t c = z < znaki.size() ? znaki[z] : U' ';
        ++z;
        if (s == U'!')
            wynik += naZnaki(UPPER(zZnakow(std::u32string(1, c))));
        else
            wynik += miejsce ? c : s;
    }
    return zZnakow(wynik);
}

} // namespace

std::string TRANSFORM(const Wartosc& wartosc, const std::string& obrazek)
{
    const Obrazek o = rozbierz(obrazek);
    switch (wartosc.typ()) {
    case Wartosc::Typ::Liczba:
        // A damaged stored number throws here instead of being formatted.
        return liczba(wartosc.liczba(), o);
    case Wartosc::Typ::Tekst:
        return tekst(wartosc.tekst(), o);
    case Wartosc::Typ::Data:
        return DTOC(wartosc.data());
    case Wartosc::Typ::Logiczna:
        if (!o.szablon.empty() && (o.szablon[0] == U'Y' || o.szablon[0] == U'y')) return wartosc.logiczna() ? "Y" : "N";
        return wartosc.logiczna() ? "T" : "F";
    case Wartosc::Typ::Nil:
        return {};
    default:
        return wartosc.opis();
    }
}

} // namespace jx
