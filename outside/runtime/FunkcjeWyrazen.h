#pragma once
// The functions that compiled expressions may call by name (case ignored): the standard
// text, number and date functions of the runtime, and whatever a library registers at
// start-up. Nothing else is reachable from an expression, so a stored condition cannot
// touch files, processes or the system.

#include "Wartosc.h"

#include <string>
#include <string_view>

namespace jx {

// A plain function pointer: the compiler binds it into the tree once, so a call costs one
// indirect call at evaluation time.
using FunkcjaWyrazenia = Wartosc (*)(Argumenty);

// Texts made by an expression stay within what a table or a screen can hold; a runaway
// length is an error rather than an exhausted memory.
inline constexpr long kNajdluzszyTekst = 16L * 1024 * 1024;

// Registers (or replaces) a function under a name. The standard functions are present
// from the first use of the registry on.
void zarejestrujFunkcje(std::string_view nazwa, FunkcjaWyrazenia funkcja);
// nullptr when no function has that name.
FunkcjaWyrazenia znajdzFunkcje(std::string_view nazwa);

// Argument readers for registered functions: the i-th argument (0-based) of the given type,
// else the runtime error naming the function and the argument.
const std::string& argumentTekst(Argumenty a, std::size_t i, const char* funkcja);
double argumentLiczba(Argumenty a, std::size_t i, const char* funkcja);
// A whole number (truncated), kept within the range of int.
int argumentCalkowity(Argumenty a, std::size_t i, const char* funkcja);
// The same of a number already read (NaN is 0).
int calkowitaZLiczby(double n);
const Data& argumentData(Argumenty a, std::size_t i, const char* funkcja);
bool argumentLogiczny(Argumenty a, std::size_t i, const char* funkcja);

// TRANSFORM: a value as text through a picture: function codes after "@" (! upper case,
// Z blank for zero, B left-aligned, E decimal comma and dot thousands, R template
// characters inserted into a text) and a template (9 # digits, . decimal point, , thousands,
// ! upper case, A N X any character; other characters are copied). An empty picture gives
// the value's plain text.
std::string TRANSFORM(const Wartosc& wartosc, const std::string& obrazek);

} // namespace jx
