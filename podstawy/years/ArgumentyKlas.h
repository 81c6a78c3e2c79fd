#pragma once
// Reading the arguments of class methods called by name: a left-out or NIL text is the
// empty text; a value of another type is the runtime's type error, never read as empty.

#include "RejestrKlas.h"

#include <optional>
#include <string>

namespace jx::podstawy {

inline std::string tekstArgumentu(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    return w.jestNil() ? std::string() : w.tekst();
}

// A text argument that may be left out (NIL counts as left out).
inline std::optional<std::string> opcjonalnyTekst(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return std::nullopt;
    return w.tekst();
}

inline bool logicznyArgument(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    return w.jestNil() ? false : w.logiczna();
}

} // namespace jx::podstawy
