#include "NumerNip.h"
#include "Tekst.h"

#include <algorithm>

namespace jx {

namespace {

// Full-width digits and letters (an East Asian keyboard's, or a pasted "ＰＬ１２３") as the plain
// ones they stand for; anything else as it is.
std::string bezSzerokich(std::string_view numer)
{
    std::string wynik;
    wynik.reserve(numer.size());
    for (std::size_t i = 0; i < numer.size(); ++i) {
        // U+FF01..U+FF5E are EF BC 81..EF BD 9E in UTF-8.
        if (i + 2 < numer.size() && static_cast<unsigned char>(numer[i]) == 0xEF) {
            const auto b = static_cast<unsigned char>(numer[i + 1]), c = static_cast<unsigned char>(numer[i + 2]);
            const unsigned z = b == 0xBC && c >= 0x81 && c <= 0xBF   ? 0xFF00u + (c - 0x80)
                               : b == 0xBD && c >= 0x80 && c <= 0x9E ? 0xFF40u + (c - 0x80)
                                                                     : 0;
            const unsigned ascii = z == 0 ? 0 : z - 0xFF00u + 0x20u;
            if ((ascii >= '0' && ascii <= '9') || (ascii >= 'A' && ascii <= 'Z') || (ascii >= 'a' && ascii <= 'z')) {
                wynik += static_cast<char>(ascii);
                i += 2;
                continue;
            }
        }
        wynik += numer[i];
    }
    return wynik;
}

// Every blank, format mark and dash out, by the runtime's one rule for typed numbers, and
// full-width digits and letters read as plain ones.
std::string bezSeparatorow(std::string_view numer)
{
    return bezOdstepowIKresek(bezSzerokich(numer));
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

bool nipZagraniczny(std::string_view kodKraju)
{
    const std::string kod = bezSeparatorow(kodKraju);
    return !kod.empty() && !(kod.size() == 2 && prefiksPolski(kod));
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
