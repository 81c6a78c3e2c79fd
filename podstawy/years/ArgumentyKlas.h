#pragma once
// Reading the arguments of class methods called by name. A left-out or NIL text is the
// empty text. A value of another type is input the operation cannot use: like any
// other unusable input it gives the operation's empty answer, never an error.

#include "RejestrKlas.h"

#include <optional>
#include <string>

namespace jx::podstawy {

inline bool nieTekst(const Wartosc& w)
{
    return !w.jestNil() && !w.jestTekstem();
}

// True when one of the first ile arguments is neither a text nor NIL.
inline bool jestNieTekst(Argumenty a, std::size_t ile)
{
    for (std::size_t i = 0; i < ile; ++i)
        if (nieTekst(argument(a, i))) return true;
    return false;
}

// The text of an argument already known to be a text or NIL.
inline std::string tekstArgumentu(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    return w.jestTekstem() ? w.tekst() : std::string();
}

// A text argument that may be left out (NIL counts as left out).
inline std::optional<std::string> opcjonalnyTekst(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (!w.jestTekstem()) return std::nullopt;
    return w.tekst();
}

} // namespace jx::podstawy
