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
struct PlikUstawien {
    bool jest = false;
    std::string tresc;
    std::string odmowa;

    bool odmowiony() const { return !odmowa.empty(); }
};
PlikUstawien czytajPlikUstawien(const std::filesystem::path& plik);

} // namespace jx
