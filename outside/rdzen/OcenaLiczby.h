#pragma once
// The judging of a typed number as a whole: what the amount and number fields take is the
// text as the user typed or pasted it, and either the one number it reads as or the reason
// it is none, in words that follow the field's name ("Pole „Kwota” ...").

#include <QString>

#include <optional>
#include <string>

namespace jx {

struct OcenaLiczby {
    std::optional<double> wartosc; // the number read; an empty text reads as 0
    std::string powod;             // why it is no number the field takes; "" when it is
};

// Reads ASCII digits with a space, no-break or thin space only between groups of three before
// the separator, one decimal separator (a comma or a point) and a sign at the front; no
// exponent, no other digit script, no words (nan, inf). Blanks around the text are dropped. cyfry bounds the digits before the separator (leading zeros not
// counted), miejsca those after it (trailing zeros not counted); a negative number other than
// -0 is refused without ujemne. Never throws, whatever the text.
OcenaLiczby ocenLiczbe(const QString& tekst, int cyfry, int miejsca, bool ujemne);

} // namespace jx
