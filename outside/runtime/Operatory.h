#pragma once
// The operators of the runtime's expression language on values: what + - * / % ** $
// mean for texts, numbers and dates. The expression compiler calls these; C++ code that
// must mirror an expression may call them too.

#include "Wartosc.h"

#include <string>
#include <string_view>

namespace jx {

// A type's name in messages: what was expected ("tekstu") and what was given ("tekst").
const char* typOczekiwany(Wartosc::Typ typ);
const char* typOtrzymany(Wartosc::Typ typ);

// number + number, text + text (joined), date + number, number + date
Wartosc dodaj(const Wartosc& a, const Wartosc& b);
// number - number, date - number, date - date (days), text - text (the left side's
// trailing blanks move to the end of the result)
Wartosc odejmij(const Wartosc& a, const Wartosc& b);
Wartosc pomnoz(const Wartosc& a, const Wartosc& b);
// Division and the remainder by zero raise the runtime error.
Wartosc podziel(const Wartosc& a, const Wartosc& b);
// % of the runtime: the remainder takes the sign of the dividend.
Wartosc reszta(const Wartosc& a, const Wartosc& b);
Wartosc potega(const Wartosc& a, const Wartosc& b);
Wartosc zmienZnak(const Wartosc& a);
// a $ b: text a occurs in text b (an empty a occurs nowhere).
bool zawiera(const Wartosc& a, const Wartosc& b);
// The same on two texts' bytes where they lie.
bool zawieraTekst(std::string_view a, std::string_view b);

} // namespace jx
