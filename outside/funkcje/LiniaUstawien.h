#pragma once
// One line of a settings file read in its own code page.

#include <optional>
#include <string>
#include <string_view>

namespace jx {

// The code pages a settings file's line of bytes may be written in.
enum class StronaKodowa { Utf8, Cp1250, Cp852 };

// The page a line's own letters decide: the one whose reading alone gives Polish text over
// every letter of it, capitals included. Bytes that merely form valid UTF-8 decide nothing
// ("ÓŁ" in CP1250 is valid UTF-8 too). nullopt for a line of plain ASCII, one no page reads,
// and one that reads equally well in two pages (a lone "Ą", "CHOĆBY" next to "CHOŹBY").
std::optional<StronaKodowa> stronaLinii(std::string_view bajty);

// The page most lines of a file decide by their letters; nullopt when no page has most.
template <class Linie> std::optional<StronaKodowa> stronaPliku(const Linie& linie)
{
    int ile[3] = {0, 0, 0};
    for (const auto& l : linie)
        if (const auto s = stronaLinii(l)) ++ile[static_cast<int>(*s)];
    int najwiecej = 0;
    for (int s = 1; s < 3; ++s)
        if (ile[s] > ile[najwiecej]) najwiecej = s;
    for (int s = 0; s < 3; ++s)
        if (s != najwiecej && ile[s] == ile[najwiecej]) return std::nullopt;
    return static_cast<StronaKodowa>(najwiecej);
}

// A line of a settings file read: its text, or why it has none (no page reads it, or two read it
// equally well and its file does not tell which).
struct OdczytLiniiUstawien {
    std::optional<std::string> tekst;
    bool nierozstrzygnieta = false;
};
OdczytLiniiUstawien odczytLiniiUstawien(std::string_view bajty, std::optional<StronaKodowa> stronaPliku);

// One line of a settings file in UTF-8: read in the page its letters decide; a line equally
// good in two pages is read in its file's page when that is one of them. nullopt for a line
// no page reads and for one that cannot be decided: never a '?' nor a guessed letter.
std::optional<std::string> liniaPlikuUstawien(std::string_view bajty,
                                              std::optional<StronaKodowa> stronaPliku = std::nullopt);

} // namespace jx
