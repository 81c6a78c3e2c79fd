#include "NumerNip.h"
#include "Tekst.h"

#include <algorithm>

namespace jx {

namespace {

// The length of the UTF-8 sequence a lead byte opens and the code point it spells; a byte that
// opens none stands for itself (and is never a separator).
std::size_t znak(std::string_view t, std::size_t i, char32_t& kod)
{
    const auto b = static_cast<unsigned char>(t[i]);
    const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n <= 1 || i + n > t.size()) {
        kod = b;
        return 1;
    }
    kod = b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(t[i + k]);
        if ((c & 0xC0) != 0x80) {
            kod = b;
            return 1;
        }
        kod = (kod << 6) | (c & 0x3F);
    }
    return n;
}

// What people and pasted texts put between the groups of a number: blanks of every width (the
// no-break and thin ones of a PDF or a web page), invisible breaks, and every dash and minus.
bool separator(char32_t z)
{
    switch (z) {
    case U' ': case U'\t': case U'\n': case U'\r': case U'\v': case U'\f': case U'-':
    case 0x00A0: case 0x00AD: case 0x1680: case 0x180E: case 0x2028: case 0x2029: case 0x202F:
    case 0x205F: case 0x2212: case 0x3000: case 0xFE58: case 0xFE63: case 0xFEFF: case 0xFF0D:
        return true;
    default:
        return (z >= 0x2000 && z <= 0x200B) || (z >= 0x2010 && z <= 0x2015);
    }
}

std::string bezSeparatorow(std::string_view numer)
{
    std::string wynik;
    wynik.reserve(numer.size());
    for (std::size_t i = 0; i < numer.size();) {
        char32_t kod = 0;
        const std::size_t n = znak(numer, i, kod);
        if (!separator(kod)) wynik.append(numer.substr(i, n));
        i += n;
    }
    return wynik;
}

bool prefiksPolski(std::string_view t)
{
    return t.size() >= 2 && (t[0] == 'P' || t[0] == 'p') && (t[1] == 'L' || t[1] == 'l');
}

} // namespace

std::string nipBezSeparatorow(std::string_view numer)
{
    return bezSeparatorow(numer);
}

std::string nipNormalny(std::string_view numer)
{
    std::string cyfry = bezSeparatorow(numer);
    if (prefiksPolski(cyfry)) cyfry.erase(0, 2);
    return cyfry;
}

bool poprawnyNip(std::string_view numer)
{
    const std::string cyfry = nipNormalny(numer);
    // Letters or signs in place of digits make no tax number, whatever they would sum to.
    if (cyfry.size() != 10 || !std::all_of(cyfry.begin(), cyfry.end(), [](char z) { return z >= '0' && z <= '9'; }))
        return false;
    // Ten equal digits always match their check digit: they are what a form holds where the
    // number is not known yet, never a company's number.
    if (cyfry.find_first_not_of(cyfry.front()) == std::string::npos) return false;
    static constexpr int wagi[9] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    int suma = 0;
    for (std::size_t i = 0; i < 9; ++i)
        suma += (cyfry[i] - '0') * wagi[i];
    // A remainder of 10 matches no digit, so such a number is never valid.
    return suma % 11 == cyfry[9] - '0';
}

bool tenSamNip(std::string_view pierwszy, std::string_view drugi)
{
    return poprawnyNip(pierwszy) && poprawnyNip(drugi) && nipNormalny(pierwszy) == nipNormalny(drugi);
}

std::string cyfryNip(std::string_view numer, bool bezPrefiksu)
{
    return bezPrefiksu ? nipNormalny(numer) : bezSeparatorow(numer);
}

} // namespace jx
