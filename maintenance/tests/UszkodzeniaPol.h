#pragma once
// Damage of a field as the program never writes it, for the tests of the repair and the stock
// rebuild.

#include "SilnikTabeli.h"

#include <algorithm>
#include <string>
#include <vector>

namespace jx::testy {

// The bytes a field of this layout never holds as the program writes it: text, NUL bytes and
// signs in a number, more decimals than the field has; a date off the calendar; a logical
// that is no letter of one; a control byte in text; a memo pointer that is no number or points
// past the memo file. Each exactly the field's width.
inline std::vector<std::string> uszkodzeniaPola(const PoleTabeli& p)
{
    const auto w = static_cast<std::size_t>(p.dlugosc);
    const auto wPrawo = [w](std::string t) { return t.size() > w ? std::string() : std::string(w - t.size(), ' ') + t; };
    std::vector<std::string> u;
    switch (p.typ) {
    case 'N':
    case 'F':
        u = {wPrawo("1x"), std::string(w, '\0'), wPrawo("?")};
        if (p.dziesietne + 3 <= p.dlugosc) u.push_back(wPrawo("1." + std::string(p.dziesietne + 1, '1')));
        break;
    case 'D':
        u = {"99999999", "2024AB01", "20241340", std::string(8, '\0'), "20230229"};
        break;
    case 'L':
        u = {"?", std::string(1, '\0'), "X"};
        break;
    case 'M':
        u = {wPrawo("abc"), wPrawo("99999")};
        break;
    case 'C':
        u = {std::string(1, '\0') + std::string(w - 1, ' '), "A" + std::string(1, '\x01') + std::string(w - 2, ' ')};
        break;
    default:
        break;
    }
    u.erase(std::remove_if(u.begin(), u.end(), [w](const std::string& t) { return t.size() != w; }), u.end());
    return u;
}

} // namespace jx::testy
