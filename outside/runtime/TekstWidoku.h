#pragma once
// The text functions of Tekst.h over a view of a text's bytes, for the evaluator, which
// works on a field's text where it lies instead of making a string of it first. Each gives
// what its function in Tekst.h gives for the same bytes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace jx {

std::size_t dlugoscWidoku(std::string_view t); // LEN
// RTRIM (TRIM) and LTRIM: the part of the same bytes without the blanks at that end.
std::string_view rtrimWidoku(std::string_view t);
std::string_view ltrimWidoku(std::string_view t);
// LEFT, RIGHT and SUBSTR: a part of the same bytes.
std::string_view leftWidoku(std::string_view t, long n);
std::string_view rightWidoku(std::string_view t, long n);
std::string_view substrWidoku(std::string_view t, long start, std::optional<long> dlugosc);
// UPPER and LOWER. Each character becomes exactly one character (an invalid byte, read as
// the Latin-1 character, becomes that character's letter in UTF-8), so the result's LEN is
// the argument's.
std::string upperWidoku(std::string_view t);
std::string lowerWidoku(std::string_view t);

} // namespace jx
