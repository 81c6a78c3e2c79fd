#pragma once
// The one rule a Polish tax number (NIP) is judged and compared by, wherever it proves a company
// or is typed into a field.

#include <string>
#include <string_view>

namespace jx {

// The one form a tax number is stored, judged, compared and derived from: every blank and dash
// out (of any kind: no-break and thin blanks, en and em dashes, the minus sign), full-width digits
// and letters read as plain ones, and a leading "PL" (in either case) out. Anything else stays, so that a letter in it
// is still refused; a text of separators and the prefix alone gives "", no number.
std::string nipNormalny(std::string_view numer);
// The same without taking the prefix away (a number kept with its country).
std::string nipBezSeparatorow(std::string_view numer);
// Ten digits in the normal form whose last is the right check digit, and not ten equal digits (a
// placeholder); false for an empty number, which proves no company.
bool poprawnyNip(std::string_view numer);
// A number is foreign only by its country code, given apart from it, other than "PL": letters the
// number itself begins with ("DE…", "NIP: …", "PLPL…") make it no other country's, but a Polish
// number the check refuses.
bool nipZagraniczny(std::string_view kodKraju);
// Two numbers that prove one company: both valid and equal in the normal form.
bool tenSamNip(std::string_view pierwszy, std::string_view drugi);

} // namespace jx
