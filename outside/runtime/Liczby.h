#pragma once
// The decimal value of a runtime number and the one rounding of the whole program.
//
// A runtime number is a double. Its decimal value is its value at 15 significant digits
// (the digits a double holds for certain): the double 0.034999999999999996 that 0.7 * 0.05
// gives stands for 0.035. Rounding to a number of places goes half away from zero on that
// decimal value, so 0.035 to the grosz is 0.04 and -2.675 is -2.68, and two rounded amounts
// of equal value are equal doubles. ZAOKRAGLIJ, STR, TRANSFORM and every rounding of money
// in C++ go through `zaokraglona`; sums of many amounts are formed in whole grosze
// (`naGrosze`) or in an exact decimal type, never as a sum of doubles.
//
// Numbers of 10^15 and more have no digits after the point to speak of: they are rounded to
// whole units.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jx {

// cyfry * 10^-miejsca; a negative `miejsca` counts tens, hundreds...
struct LiczbaDziesietna {
    std::int64_t cyfry = 0;
    int miejsca = 0;
    // The double nearest to the decimal.
    double liczba() const;
};

// The decimal value of `liczba` rounded half away from zero to `miejsca` places (-15 to 15).
// It may come back with fewer places when the value has no more (0.5 to 2 places is 5 and
// one place). nullopt for a value that is not finite, of 2^63 and more in magnitude, or when
// `miejsca` is out of range.
std::optional<LiczbaDziesietna> zaokraglona(double liczba, int miejsca);

// The rounded value as a whole count of 10^-miejsca (grosze for two places); nullopt when
// the count does not fit 64 bits.
std::optional<std::int64_t> wJednostkach(double liczba, int miejsca);

// A money amount as whole grosze; raises the runtime error for a value that does not fit.
std::int64_t naGrosze(double kwota);
double zGroszy(std::int64_t grosze);

// Fixed-point text with exactly max(miejsca, 0) decimals and a point ("-12.50", "3").
std::string tekstStaly(double liczba, int miejsca);

// The leading number of a text of digits with an optional sign and point. A value too large
// for a double raises the runtime error "Liczba ... jest zbyt duża."; one too small to
// tell from zero is 0. The text must be nothing else.
double czytajLiczbe(std::string_view cyfry);

// Where a stored value lies, as the message that refuses it names it: the file or table (and
// its column), the field and the row.
struct MiejsceWartosci {
    std::string plik;
    std::string pole;
    std::string wiersz;
};

// A number read from anything the program did not just compute: its own memos and tables, a
// file of another program, a server's answer.
struct WartoscZapisana {
    std::optional<double> liczba; // none for an empty text or a refused one
    std::string odmowa;           // why the text was refused, naming its place; "" when it was not
};

// The one reading of a stored number: ASCII digits with at most one decimal point and a sign
// in front, blanks around it dropped; no exponent, no hexadecimal, no words (nan, inf), no
// group blanks. `cyfry` bounds the digits before the point (leading zeros not counted),
// `miejsca` those after it (trailing zeros not counted). An empty text is no value and no
// refusal; anything else that is not such a number is refused with the place named, so that
// the caller shows it as empty and tells why. Never throws, whatever the text.
WartoscZapisana czytajZapisana(std::string_view tekst, int cyfry, int miejsca, const MiejsceWartosci& miejsce);

// The number the digits at the start of a text make ("0007N" is 7), through the one reading:
// none when the text begins with no digit or its digits are more than `cyfry` (leading zeros
// not counted), so a damaged number part is never read as a part of itself.
std::optional<double> liczbaNaPoczatku(std::string_view tekst, int cyfry);

} // namespace jx
