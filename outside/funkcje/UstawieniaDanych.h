#pragma once
// Settings files in the INI form Qt's settings store writes (the data root's Sql.ini, the
// program folder's settings), read and written through the door to files (PlikiDanych.h): the
// settings store never opens the file by its name, which would follow a link at it or at the
// name it writes beside it. It works on a private copy in the system's temporary folder; the
// file is read through the door and written whole beside itself and renamed over it, so a link
// at the file or at "<file>.tmp" is replaced, never followed, and a link on the way under the
// data root refuses the write, named.

#include "PlikUstawien.h"

#include <QVariant>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class QSettings;

namespace jx {

// What a settings file holds, read through the door, or why it cannot be read. A file that is not
// there holds nothing; one that is there and cannot be read (a link at its name or on its way, a
// folder or a special file in its place, no right to read it, damaged bytes) is refused: its
// values are not known, and they are never taken for an empty file's.
struct UstawieniaPliku {
    QVariantMap wartosci;
    bool jest = false;  // the file is there (also when refused)
    std::string odmowa; // why it cannot be read, the file named; empty when read or absent

    bool odmowiony() const { return !odmowa.empty(); }
    // By "Sekcja/Klucz"; the letters' case is not told apart ("[sql]" written by hand is "Sql"), the
    // key as written first.
    QVariant value(const QString& klucz, const QVariant& domyslna = {}) const
    {
        const auto it = znajdz(klucz);
        return it == wartosci.cend() ? domyslna : it.value();
    }
    bool contains(const QString& klucz) const { return znajdz(klucz) != wartosci.cend(); }

private:
    QVariantMap::const_iterator znajdz(const QString& klucz) const
    {
        if (const auto it = wartosci.constFind(klucz); it != wartosci.cend()) return it;
        for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
            if (it.key().compare(klucz, Qt::CaseInsensitive) == 0) return it;
        return wartosci.cend();
    }
};

// The file's values by their keys ("Sql/Serwer"), or its refusal (above).
// Kept in memory by the file's identity (device, inode, size, modification and change times in
// ns, or its absence): a file changed or replaced is read again, an unchanged one is not. A file
// written in the last kNiepewnyZnacznikCzasu may change again within its timestamp's granularity
// (a jiffy; two seconds on FAT) without its identity changing: it is read again until it is older.
UstawieniaPliku czytajUstawieniaPliku(const std::filesystem::path& plik);
inline constexpr std::chrono::milliseconds kNiepewnyZnacznikCzasu{2500};
// How many times a settings file's bytes were read and parsed (not taken from memory).
std::uint64_t liczbaOdczytowUstawien();

// Changes the file's settings: zmien gets them (what the file holds as it stands, nothing when
// there is no file) and sets what it will; the file is then written whole through the door
// (zapiszPlikDanych), every key zmien left alone kept. A file that cannot be read is refused
// (its odmowa) and never saved over. Empty when written, otherwise why not in the user's words
// (the link on the way named); the file is then as it was.
std::string zmienUstawieniaPliku(const std::filesystem::path& plik, const std::function<void(QSettings&)>& zmien);

} // namespace jx
