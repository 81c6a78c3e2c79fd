#pragma once
// The one rule a Polish tax number (NIP) is judged and compared by, wherever it proves a company
// or is typed into a field.

#include <string>
#include <string_view>

namespace jx {

// The one form a tax number is stored, judged, compared and derived from: every blank and dash
// out (of any kind: no-break and thin blanks, en and em dashes, the minus sign), and a leading
// "PL" (in either case) out. Anything else stays, so that a letter in it is still refused; a
// text of separators and the prefix alone gives "", no number.
std::string nipNormalny(std::string_view numer);
// The same without taking the prefix away (a number kept with its country).
std::string nipBezSeparatorow(std::string_view numer);
// Ten digits in the normal form whose last is the right check digit, and not ten equal digits (a
// placeholder); false for an empty number, which proves no company.
bool poprawnyNip(std::string_view numer);
// Two numbers that prove one company: both valid and equal in the normal form.
bool tenSamNip(std::string_view pierwszy, std::string_view drugi);

} // namespace jx
