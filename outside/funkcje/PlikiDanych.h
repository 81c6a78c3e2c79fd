#pragma once
// The one door to a file under the data root (KatalogKorzenia). A link anywhere on the way to
// the file, from the data root's own folder ("Dane") down to the file itself (a year's folder,
// Tabele, a month's copy, the table file), would let a write land outside the data; so every
// name below the folder that holds the data root is resolved without following a link
// (openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS, or a walk with O_NOFOLLOW per name
// where the kernel has no openat2), and a link met on the way is named, nothing read or
// written through it. The folders above the data root (the program's, a mount point, a
// network share) are the installation's choice and are followed.
//
// A path that does not lie under the data root (no data root set, a test's own folder, the
// program's settings) is opened as open(2) opens it.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace jx {

// The data root as an absolute, normal path without a trailing separator; empty when none is set.
std::filesystem::path korzenDanych();

// The first name on the path, from the data root's own folder down to the file, that is a
// symbolic link (its whole path); empty when none is, or the path does not lie under the data root.
std::filesystem::path dowiazanieNaSciezce(const std::filesystem::path& plik);

// Why nothing is read or written at plik: the link on its way is named.
std::string opisDowiazaniaNaSciezce(const std::filesystem::path& plik, const std::filesystem::path& dowiazanie);

// Throws BladWykonania (opisDowiazaniaNaSciezce) when the path leads through a link under the data root.
void odmowDowiazanNaSciezce(const std::filesystem::path& plik);

// Opens (with O_CREAT, creates) the file as open(2) does, with its flags and mode: -1 with
// errno set on a failure, ELOOP when a link lies on its way under the data root. O_CLOEXEC is
// always added.
int otworzPlikDanych(const std::filesystem::path& plik, int flagi, mode_t tryb = 0666);

// Up to najwiecej bytes from the file's start, read through the door: "" when it cannot be read
// (a link on its way, no such file, not a regular file).
std::string czytajPlikDanych(const std::filesystem::path& plik, std::size_t najwiecej);

// The system's reason of a failed otworzPlikDanych in Polish, the link named for ELOOP.
std::string powodOtwarciaPlikuDanych(const std::filesystem::path& plik, int blad);

} // namespace jx
