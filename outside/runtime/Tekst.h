#pragma once
// Text, number and array helpers with the runtime's semantics. Texts are UTF-8;
// lengths and positions count characters, not bytes. Positions are 1-based.

#include "Wartosc.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

namespace jx {

// Characters
std::size_t LEN(const std::string& t);
std::string LEFT(const std::string& t, long n);
std::string RIGHT(const std::string& t, long n);
// SUBSTR: start 1-based; a negative start counts from the end; no length means to the end.
std::string SUBSTR(const std::string& t, long start, std::optional<long> dlugosc = std::nullopt);
std::size_t AT(const std::string& szukany, const std::string& t);  // 0 when absent
std::size_t RAT(const std::string& szukany, const std::string& t); // last occurrence
std::string STRTRAN(const std::string& t, const std::string& szukany, const std::string& zamiana = "");
std::string REPLICATE(const std::string& t, long ile);
std::string SPACE(long ile);

// Trimming removes blanks, tabs and line ends.
std::string ALLTRIM(const std::string& t);
std::string RTRIM(const std::string& t);
std::string TRIM(const std::string& t);
std::string LTRIM(const std::string& t);

// Padding cuts a longer text to n characters (keeping its start).
std::string PADR(const std::string& t, long n, const std::string& znak = " ");
std::string PADL(const std::string& t, long n, const std::string& znak = " ");
std::string PADC(const std::string& t, long n, const std::string& znak = " ");
// FILL: pads on the right to n characters.
std::string FILL(const std::string& t, long n);

// Case folding with the Polish letters (ą ↔ Ą ...).
std::string UPPER(const std::string& t);
std::string LOWER(const std::string& t);
// Polish letters replaced by their Latin base letters ("Łódź" → "Lodz").
std::string BEZPOLSKICHZNAKOW(const std::string& t);

bool STARTSWITH(const std::string& t, const std::string& poczatek);
bool ENDSWITH(const std::string& t, const std::string& koniec);
// ASPLIT: parts between separators; an empty text gives no parts.
std::vector<std::string> ASPLIT(const std::string& t, const std::string& separator);
// DIGITCOUNT: the number of digits 0-9 in the text.
std::size_t DIGITCOUNT(const std::string& t);
// Number of occurrences of a character (COUNTIN).
std::size_t COUNTIN(const std::string& t, const std::string& znak);

// Numbers
// ZAOKRAGLIJ: half away from zero on the decimal value, so 2.675 → 2.68 and -2.675 → -2.68.
double ZAOKRAGLIJ(double wartosc, int miejsca = 2);
// STR(n, len = 10, dec = 0): right-aligned; "*" filled when it does not fit.
std::string STR(double n, int dlugosc = 10, int miejsca = 0);
std::string STRZERO(double n, int dlugosc = 10, int miejsca = 0);
// STRTRIM: a value as trimmed text; numbers with the given decimals (else as few as needed).
// A length limits the width: a number that does not fit gives asterisks.
std::string STRTRIM(double n, std::optional<int> dlugosc = std::nullopt, std::optional<int> miejsca = std::nullopt);
std::string STRTRIM(const Wartosc& w, std::optional<int> dlugosc = std::nullopt,
                    std::optional<int> miejsca = std::nullopt);
// VAL: the leading decimal number of the text (after blanks), else 0.
double VAL(const std::string& t);

// Whether the bytes are UTF-8 text: every sequence whole, in its shortest form, no surrogate and
// nothing past U+10FFFF.
bool poprawnyUtf8(std::string_view tekst);
// The code points of a UTF-8 text and back.
std::u32string naZnaki(const std::string& t);
std::string zZnakow(const std::u32string& t);

// The bytes of a text as lower-case hex digits, two a byte (so that a line of a marker file can
// hold any bytes), and back: nullopt for a text that is not such pairs of digits.
std::string naHex(std::string_view t);
std::optional<std::string> zHex(std::string_view t);

// A whole decimal integer (an optional minus, digits, nothing else) such as a line of a marker
// file holds; nullopt for anything else or a number beyond 64 bits.
std::optional<std::int64_t> liczbaCalkowita(std::string_view t);

// A typed number (tax, personal, account) without its separators: every blank of any Unicode
// kind (the no-break and thin ones too), the invisible format marks and every kind of dash out.
std::string bezOdstepowIKresek(std::string_view numer);
// A Polish tax number (NIP) as a company is told by: blanks and dashes taken out (and a leading
// "PL" with bezPrefiksu); an empty or blank number comes back empty.
std::string cyfryNip(std::string_view numer, bool bezPrefiksu = false);
// The one NIP rule (NumerNip.h): blanks, dashes and a leading "PL" out, ten digits with their
// check digit, never ten equal digits; false for an empty number, which proves no company.
bool poprawnyNip(std::string_view numer);

} // namespace jx
