#pragma once
// Settings files in the INI form Qt's settings store writes (the data root's Sql.ini, the
// program folder's settings), read and written through the door to files (PlikiDanych.h): the
// settings store never opens the file by its name, which would follow a link at it or at the
// name it writes beside it. It works on a private copy in the system's temporary folder; the
// file is read through the door and written whole beside itself and renamed over it, so a link
// at the file or at "<file>.tmp" is replaced, never followed, and a link on the way under the
// data root refuses the write, named.

#include <QVariant>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class QSettings;

namespace jx {

// The file's values by their keys ("Sql/Serwer"), read through the door: empty when there is no
// such file or it cannot be read (a link on its way under the data root, a folder in its place).
// Kept in memory by the file's identity (device, inode, size, modification and change times in
// ns, or its absence): a file changed or replaced is read again, an unchanged one is not. A file
// written in the last kNiepewnyZnacznikCzasu may change again within its timestamp's granularity
// (a jiffy; two seconds on FAT) without its identity changing: it is read again until it is older.
QVariantMap czytajUstawieniaPliku(const std::filesystem::path& plik);
inline constexpr std::chrono::milliseconds kNiepewnyZnacznikCzasu{2500};
// How many times a settings file's bytes were read and parsed (not taken from memory).
std::uint64_t liczbaOdczytowUstawien();

// Changes the file's settings: zmien gets them (what the file holds, nothing when it cannot be
// read through the door) and sets what it will; the file is then written whole through the door
// (zapiszPlikDanych). Empty when written, otherwise why not in the user's words (the link on the
// way named); the file is then as it was.
std::string zmienUstawieniaPliku(const std::filesystem::path& plik, const std::function<void(QSettings&)>& zmien);

} // namespace jx
