#pragma once
// Damage of a field as the program never writes it, for the tests of the repair and the stock
// rebuild.

#include "SilnikTabeli.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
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

// Code-page bytes of a table file's header (offset 29) the program never reads its tables in:
// pages without the Polish letters, Mazovia, a Macintosh page, one refused by its name, one that
// names no page. The program writes 0x64 (852); 0 and 852's other bytes read the same.
inline const std::vector<unsigned char> kObceBajtyStronyKodowej{0x01, 0x02, 0x03, 0x04, 0x26, 0x57, 0x65,
                                                               0x69, 0x7D, 0x97, 0xC9, 0x13, 0x7F};
inline const std::vector<unsigned char> kBajtyStrony852{0x00, 0x1F, 0x87};

// Another type for the field's description, of the same width where one fits it (a text of
// up to 20 characters read as a number, a date as text, a number of one kind as the other).
inline char innyTyp(const PoleTabeli& p)
{
    switch (p.typ) {
    case 'N':
        return 'F';
    case 'F':
        return 'N';
    case 'C':
        return p.dlugosc == 1 ? 'L' : p.dlugosc == 8 ? 'D' : p.dlugosc == 10 ? 'M' : p.dlugosc <= 20 ? 'N' : 'M';
    default:
        return 'C';
    }
}

// One damage of a table file: the bytes written at a place (in the file) of a record's field,
// or of the file's header (naglowek: its code-page byte, or the type of the field pole).
struct UszkodzenieBajtow {
    std::string tabela, pole; // pole "": the deleted flag, or the header's code-page byte
    std::uint32_t rekord = 0;
    std::size_t miejsce = 0;
    std::string bajty;
    bool naglowek = false;
};

// The header's damages of the table whose fields are pola: each code-page byte alone (852's
// with them), and each field's type changed (its description's byte 11).
inline std::vector<UszkodzenieBajtow> uszkodzeniaNaglowka(const std::string& tabela, const std::vector<PoleTabeli>& pola)
{
    std::vector<UszkodzenieBajtow> u;
    for (const auto& bajty : {kObceBajtyStronyKodowej, kBajtyStrony852})
        for (const unsigned char b : bajty)
            u.push_back({tabela, "", 0, 29, std::string(1, static_cast<char>(b)), true});
    for (std::size_t i = 0; i < pola.size(); ++i)
        u.push_back({tabela, pola[i].nazwa, 0, 32 + 32 * i + 11, std::string(1, innyTyp(pola[i])), true});
    return u;
}

// Whether the program reads the table of a header damaged so as before (852's code-page bytes).
inline bool czytanaJakPrzedtem(const UszkodzenieBajtow& u)
{
    return u.naglowek && u.pole.empty() &&
           std::find(kBajtyStrony852.begin(), kBajtyStrony852.end(), static_cast<unsigned char>(u.bajty[0])) !=
               kBajtyStrony852.end();
}

// Each damage alone, then par pairs of two damages at different places, drawn with the seed.
inline std::vector<std::vector<const UszkodzenieBajtow*>> pojedynczeIPary(const std::vector<UszkodzenieBajtow>& u,
                                                                           std::size_t par, unsigned ziarno)
{
    std::vector<std::vector<const UszkodzenieBajtow*>> w;
    for (const auto& x : u)
        w.push_back({&x});
    std::mt19937 los(ziarno);
    while (w.size() < u.size() + par) {
        const UszkodzenieBajtow* a = &u[los() % u.size()];
        const UszkodzenieBajtow* b = &u[los() % u.size()];
        if (a->tabela == b->tabela && a->miejsce == b->miejsce) continue;
        w.push_back({a, b});
    }
    return w;
}

// Writes the damage into the table's file; gives it as a trace says it ("T#r.POLE=hex").
inline std::string wpiszUszkodzenie(const std::filesystem::path& plikDbf, const UszkodzenieBajtow& u)
{
    std::fstream f(plikDbf, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(u.miejsce));
    f.write(u.bajty.data(), static_cast<std::streamsize>(u.bajty.size()));
    std::string hexy;
    for (const char c : u.bajty) {
        char b[4];
        std::snprintf(b, sizeof b, "%02x", static_cast<unsigned char>(c));
        hexy += b;
    }
    if (u.naglowek) return " " + u.tabela + ".naglowek." + (u.pole.empty() ? "strona" : u.pole) + "=" + hexy;
    return " " + u.tabela + "#" + std::to_string(u.rekord) + "." + (u.pole.empty() ? "*" : u.pole) + "=" + hexy;
}

// Moves a table file into the folder obcy (made anew) and leaves a symbolic link to it in its
// place; gives where the file went.
inline std::filesystem::path zamienNaDowiazanie(const std::filesystem::path& plik, const std::filesystem::path& obcy)
{
    std::filesystem::remove_all(obcy);
    std::filesystem::create_directories(obcy);
    const std::filesystem::path cel = obcy / plik.filename();
    std::filesystem::rename(plik, cel);
    std::filesystem::create_symlink(cel, plik);
    return cel;
}

} // namespace jx::testy
