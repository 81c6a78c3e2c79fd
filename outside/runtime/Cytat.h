#pragma once
// A text named in a message: a name or an expression may be any length, a message is not, and
// a character that turns the direction of the text would turn the message around it.

#include <cstdio>
#include <string>
#include <string_view>

namespace jx {

// The first 200 bytes of the text, never cut inside a character, and "…" when there was more.
// A character that changes the direction of the text (U+202E and the other bidirectional
// controls and marks) is shown by its code, "<U+202E>", never as itself.
inline std::string cytat(std::string_view tekst, std::size_t najwiecej = 200)
{
    std::string wynik;
    std::size_t n = tekst.size();
    if (n > najwiecej) {
        n = najwiecej;
        while (n > 0 && (static_cast<unsigned char>(tekst[n]) & 0xC0) == 0x80)
            --n;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(tekst[i + k]); };
        char32_t z = 0;
        std::size_t dlugosc = 0;
        if (b(0) == 0xD8 && i + 1 < n && b(1) == 0x9C) {
            z = 0x061C, dlugosc = 2;
        } else if (b(0) == 0xE2 && i + 2 < n && (b(1) == 0x80 || b(1) == 0x81)) {
            z = 0x2000 + ((b(1) & 0x3F) << 6) + (b(2) & 0x3F);
            dlugosc = 3;
        }
        const bool kierunek =
            (z >= 0x202A && z <= 0x202E) || (z >= 0x2066 && z <= 0x2069) || z == 0x200E || z == 0x200F || z == 0x061C;
        if (!kierunek) {
            wynik += tekst[i];
            continue;
        }
        char kod[16];
        std::snprintf(kod, sizeof kod, "<U+%04X>", static_cast<unsigned>(z));
        wynik += kod;
        i += dlugosc - 1;
    }
    if (n < tekst.size()) wynik += "…";
    return wynik;
}

} // namespace jx
