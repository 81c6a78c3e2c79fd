#pragma once
// A settings file's bytes read through the door to files (PlikiDanych.h), or why they cannot be:
// for the settings files of a form of their own (UstawieniaFirmy.txt); the INI ones are read by
// czytajUstawieniaPliku (UstawieniaDanych.h), with the same refusals.

#include <filesystem>
#include <string>

namespace jx {

// A file that is not there holds nothing (jest false); one that is there and cannot be read (a
// link at its name or on its way, a folder or a special file in its place, no right to read it,
// damaged bytes: zero bytes, longer than a settings file) is refused: odmowa names the file and
// why, and tresc is empty.
// tresc is the text in the one form every reader parses, whatever form an office's editor left:
// a byte-order mark dropped, a DOS end-of-file byte (0x1A) and what follows it dropped, line ends
// "\n" (a CR before one dropped), Polish letters in CP1250 or CP852 turned into UTF-8.
struct PlikUstawien {
    bool jest = false;
    std::string tresc;
    std::string odmowa;

    bool odmowiony() const { return !odmowa.empty(); }
};
PlikUstawien czytajPlikUstawien(const std::filesystem::path& plik);
// The same file's bytes as they stand, for a reader that rewrites the file keeping every line's
// own bytes (its code page, its line end): the same refusals, but nothing converted and nothing
// dropped; zero bytes are refused unless the text is UTF-16 with its mark.
PlikUstawien czytajBajtyPlikuUstawien(const std::filesystem::path& plik);

// Why a settings text (as tresc above) is not in the form of sections and keys, the first such
// line named with what to do; empty when every line is blank, a comment (";" or "#"), a section
// "[Nazwa]" or a key "nazwa=wartość".
std::string bladPostaciUstawien(const std::string& tekst);

// The refusal of a settings file, the file and why named, in the user's words.
std::string odmowaPlikuUstawien(const std::filesystem::path& plik, const std::string& powod);

} // namespace jx
