/*
 * Turns the text of a number field into one double, or into a Polish phrase saying why it cannot
 * be taken. One pass over the characters refuses misplaced signs and foreign characters and sorts
 * the digits into a whole and a fractional part. Only then are the group lengths and the digit
 * limits checked, since these need the complete parts and, for the limits, the digits without
 * padding zeros. The cleaned digits are joined with a point and converted, and the sign is applied
 * last.
 */
#include "OcenaLiczby.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace jx {

namespace {

const char* const kOdstepPozaGrupa =
    "ma odstęp w innym miejscu niż między grupami po trzy cyfry przed przecinkiem (np. 1 234 567,89)";

// Picks the Polish form for a count: 3 gives "3 cyfry" and 22 "22 cyfry", but 13 gives "13 cyfr",
// because 12 to 14 are an exception to the endings 2 to 4.
std::string cyfr(std::size_t n)
{
    const std::size_t d = n % 10;
    const std::size_t s = n % 100;
    const char* slowo = n == 1 ? "cyfrę" : (d >= 2 && d <= 4 && (s < 12 || s > 14)) ? "cyfry" : "cyfr";
    return std::to_string(n) + " " + slowo;
}

// The character as the message names it: an invisible one by its code.
std::string nazwaZnaku(char32_t z)
{
    const QString t = QString::fromUcs4(&z, 1);
    if (t.size() == 1 && !t.at(0).isPrint()) {
        char kod[16];
        std::snprintf(kod, sizeof kod, "U+%04X", static_cast<unsigned>(z));
        return std::string("o kodzie ") + kod;
    }
    return "„" + t.toStdString() + "”";
}

// The blanks that group thousands: the space, the no-break space and the thin spaces that a
// copied amount carries. A tab or a line break is no group's blank: it parts two numbers.
bool odstepGrupy(char32_t z)
{
    return z == U' ' || z == U'\u00A0' || z == U'\u2009' || z == U'\u202F';
}

// Digits and group blanks before the decimal separator: blanks only between groups of three,
// so that "12 34" or two pasted cells never read as one number.
bool grupyPoTrzy(const std::string& calosc)
{
    // A number without blanks may have any length. Otherwise the first group has 1 to 3 digits and
    // each later one exactly 3: "1 234" passes, "12 34" fails on its second group, and "123 " on
    // the empty last one.
    if (calosc.find(' ') == std::string::npos) return true;
    std::size_t poczatek = 0;
    for (bool pierwsza = true;; pierwsza = false) {
        const std::size_t odstep = calosc.find(' ', poczatek);
        const std::size_t dlugosc = (odstep == std::string::npos ? calosc.size() : odstep) - poczatek;
        if (pierwsza ? (dlugosc < 1 || dlugosc > 3) : dlugosc != 3) return false;
        if (odstep == std::string::npos) return true;
        poczatek = odstep + 1;
    }
}

} // namespace

OcenaLiczby ocenLiczbe(const QString& tekst, int cyfry, int miejsca, bool ujemne)
{
    bool ujemna = false;
    bool separator = false;
    bool cokolwiek = false;
    std::string calosc, ulamek;
    // Blanks around the number (a pasted cell's line end) are no part of it.
    for (const char32_t z : tekst.trimmed().toUcs4()) {
        if (odstepGrupy(z)) {
            // A blank right after a sign, as in "- 5", is refused here too, because calosc is
            // still empty.
            if (separator || calosc.empty() || calosc.back() == ' ') return {std::nullopt, kOdstepPozaGrupa};
            calosc += ' ';
            cokolwiek = true;
            continue;
        }
        if (z == '-' || z == '+') {
            if (cokolwiek) return {std::nullopt, "ma znak „" + std::string(1, char(z)) + "” w innym miejscu niż na początku liczby"};
            ujemna = z == '-';
            cokolwiek = true;
            continue;
        }
        cokolwiek = true;
        if (z >= '0' && z <= '9') {
            (separator ? ulamek : calosc) += static_cast<char>(z);
        } else if (z == ',' || z == '.') {
            // So "1.234,56" stops at the comma, while "1.234" reads as one and 234 thousandths.
            if (separator)
                return {std::nullopt, "zawiera więcej niż jeden znak dziesiętny (przecinek lub kropkę); grup cyfr nie "
                                      "oddziela się przecinkiem ani kropką"};
            separator = true;
        } else {
            return {std::nullopt, "zawiera znak " + nazwaZnaku(z) +
                                      ", którego nie może być w liczbie (wpisz cyfry, ewentualnie przecinek i minus)"};
        }
    }
    if (!cokolwiek) return {0.0, {}};
    if (!grupyPoTrzy(calosc)) return {std::nullopt, kOdstepPozaGrupa};
    calosc.erase(std::remove(calosc.begin(), calosc.end(), ' '), calosc.end());
    // Reached by a lone sign or separator; wholly empty text has already returned 0.
    if (calosc.empty() && ulamek.empty()) return {std::nullopt, "musi zawierać liczbę"};
    calosc.erase(0, std::min(calosc.find_first_not_of('0'), calosc.size()));
    // For all zeros find_last_not_of gives npos, and adding 1 wraps to 0, so everything goes; "50"
    // becomes "5".
    ulamek.erase(std::min(ulamek.find_last_not_of('0') + 1, ulamek.size()));
    const std::size_t najwyzejPrzed = static_cast<std::size_t>(std::max(cyfry, 1));
    const std::size_t najwyzejPo = static_cast<std::size_t>(std::max(miejsca, 0));
    if (calosc.size() > najwyzejPrzed)
        return {std::nullopt, "ma " + cyfr(calosc.size()) + (miejsca > 0 ? " przed przecinkiem" : "") +
                                  ", a można w nim zapisać najwyżej " + cyfr(najwyzejPrzed)};
    if (ulamek.size() > najwyzejPo)
        return {std::nullopt, najwyzejPo == 0 ? std::string("może zawierać tylko liczbę całkowitą")
                                              : "ma " + cyfr(ulamek.size()) +
                                                    " po przecinku, a można w nim zapisać najwyżej " + cyfr(najwyzejPo)};
    const std::string liczba = (calosc.empty() ? "0" : calosc) + (ulamek.empty() ? "" : "." + ulamek);
    double wartosc = 0.0;
    const auto [koniec, blad] = std::from_chars(liczba.data(), liczba.data() + liczba.size(), wartosc);
    // A number too large for a double also ends here, as from_chars reports it as an error.
    if (blad != std::errc() || koniec != liczba.data() + liczba.size()) return {std::nullopt, "musi zawierać liczbę"};
    if (ujemna && wartosc != 0.0) {
        // The value is returned along with the reason, so a set wartosc does not mean the number
        // was accepted. A typed -0 skips this branch and comes back as plain 0.
        if (!ujemne) return {-wartosc, "nie może zawierać liczby ujemnej"};
        wartosc = -wartosc;
    }
    return {wartosc, {}};
}

} // namespace jx
