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
#include <string_view>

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
// always added. Opened to be written (O_WRONLY, O_RDWR), a file under the data root with more
// than one name (a hard link, which may be a file outside the data) is refused with EMLINK and
// nothing in it changes (O_TRUNC only cuts it once it proved to have one name).
int otworzPlikDanych(const std::filesystem::path& plik, int flagi, mode_t tryb = 0666);

// The folder, opened with O_PATH through the door (the *at calls below start from it): -1 with
// errno, ELOOP when it or a folder on its way is a link under the data root.
int otworzFolderDanych(const std::filesystem::path& folder);

// A file written whole through the door: the text goes into "<file><przyrostek>", made afresh in the
// file's folder (opened through the door; a name left there, also a link, is removed first, never
// followed), synced and renamed over the file (a link in the file's place is replaced, not
// followed), and the folder synced. Empty when it was written, otherwise why not in the user's
// words, the link on the way named; the file is then as it was.
std::string zapiszPlikDanych(const std::filesystem::path& plik, std::string_view tresc, mode_t tryb = 0666,
                             std::string_view przyrostek = ".tmp");

// Removes the file's name (a link itself, never what it leads to) through the door: its folder
// is reached through no link. Empty when it is gone (also when it was not there), else why not.
std::string usunPlikDanych(const std::filesystem::path& plik);

// Renames the file within the data root through the door (both folders reached through no
// link; a link at either name is moved or replaced itself, never followed). Empty when done.
std::string zmienNazwePlikuDanych(const std::filesystem::path& skad, const std::filesystem::path& dokad);

// The system's own calls on names under the data root, through the door, for callers that act on
// errno: 0 when done, otherwise -1 with errno set (ELOOP when a folder on the way under the data root
// is a link; powodOtwarciaPlikuDanych names it). Each folder is opened through the door and the
// call made relative to it, so no link on the way is followed; a link at the last name is acted
// on itself, never what it leads to. A path outside the data root acts as the call itself would.
//
// unlink(2): removes the name.
int usunNazwePlikuDanych(const std::filesystem::path& plik);
// renameat2(2) with its flags (0, RENAME_NOREPLACE, RENAME_EXCHANGE).
int przemianujPlikDanych(const std::filesystem::path& skad, const std::filesystem::path& dokad, unsigned int flagi = 0);
// link(2): the file named skad (a link there is linked itself) gets the name dokad, never replacing
// what stands there (EEXIST).
int dowiazPlikDanych(const std::filesystem::path& skad, const std::filesystem::path& dokad);
// mkdir(2): the folder made (with zNadrzednymi every folder missing on its way too, as
// create_directories makes them); 0 also when a folder is there already. A link in its place or on
// its way under the data root is no folder: ELOOP, nothing made through it.
int utworzFolderDanych(const std::filesystem::path& folder, mode_t tryb = 0777, bool zNadrzednymi = false);
// mkdtemp(3): a new folder (mode 0700) of a name of its own, made in the folder of wzor, whose name
// ends with "XXXXXX"; its path, or empty with errno set.
std::filesystem::path utworzFolderTymczasowyDanych(const std::filesystem::path& wzor);

// Removes what the folder holds (with podfoldery also its folders, emptied first; without, only
// its files), never leaving it through a link: a link inside is removed itself, and a folder that
// is, or is reached through, a link below `od` is refused. `od` is the folder the walk starts from
// (followed); empty: the folder holding the data root. Empty when done, otherwise why not (the
// link named), with what could be removed removed.
std::string usunZawartoscFolderuDanych(const std::filesystem::path& folder, bool podfoldery,
                                       const std::filesystem::path& od = {});

// Up to najwiecej bytes from the file's start, read through the door: "" when it cannot be read
// (a link on its way, no such file, not a regular file).
std::string czytajPlikDanych(const std::filesystem::path& plik, std::size_t najwiecej);

// The system's reason of a failed otworzPlikDanych in Polish, the link named for ELOOP and a
// file of several names for EMLINK.
std::string powodOtwarciaPlikuDanych(const std::filesystem::path& plik, int blad);

// ---- A folder tree removed, and a name given without replacing another ----

// Removes the folder with everything in it through the door: the folder holding it is reached
// through no link under the data root, a link (or a file) in the folder's place is removed
// itself, never what it leads to, and the walk never leaves the folder through a link inside it
// (a link there goes as a name). With tylkoPusty only an empty folder goes. Empty when it is
// gone (also when it was not there), else why not, the link on the way named; what could be
// removed is removed.
std::string usunFolderDanych(const std::filesystem::path& folder, bool tylkoPusty = false);

// zmienNazwePlikuDanych that never replaces: a name already at dokad (a link too) stays and the
// rename is refused with errno EEXIST. Empty when done, else why not (errno then holds the
// system's error).
std::string zmienNazwePlikuDanychBezZastepowania(const std::filesystem::path& skad, const std::filesystem::path& dokad);

} // namespace jx
