#pragma once
// A text named in a message: a name or an expression may be any length, a message is not.

#include <string>
#include <string_view>

namespace jx {

// The first 200 bytes of the text, never cut inside a character, and "…" when there was more.
inline std::string cytat(std::string_view tekst, std::size_t najwiecej = 200)
{
    if (tekst.size() <= najwiecej) return std::string(tekst);
    std::size_t n = najwiecej;
    while (n > 0 && (static_cast<unsigned char>(tekst[n]) & 0xC0) == 0x80)
        --n;
    return std::string(tekst.substr(0, n)) + "…";
}

} // namespace jx
