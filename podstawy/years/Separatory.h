#pragma once
// Blanks and dashes in typed numbers (tax, personal and account numbers) are only
// separators; every operation on such a number first takes them out.

#include "Tekst.h"

#include <string>

namespace jx::podstawy {

inline std::string bezKresekISpacji(const std::string& tekst)
{
    return bezOdstepowIKresek(tekst);
}

inline bool jestCyfra(char32_t znak)
{
    return znak >= U'0' && znak <= U'9';
}

// True for a non-empty text of the digits 0-9 only.
inline bool sameCyfry(const std::string& tekst)
{
    if (tekst.empty()) return false;
    for (const char znak : tekst)
        if (!jestCyfra(static_cast<unsigned char>(znak))) return false;
    return true;
}

} // namespace jx::podstawy
