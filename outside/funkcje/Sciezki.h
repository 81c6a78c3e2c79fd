#pragma once
// Paths as the program's texts write them: a backslash between names is a separator and a
// doubled separator collapses. Table files are found whatever the case of their names.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace jx {

// A path text of the program ("C:\Dane\2024\\FIRMA", "/dane/2024/FIRMA") as a path.
std::filesystem::path sciezkaZ(std::string_view tekst);
// Joins path texts with one separator between them.
std::filesystem::path polaczSciezki(std::string_view a, std::string_view b);

// The entry of the folder whose name equals nazwa without regard to case; the exact
// name is preferred. Empty when there is none (or the folder does not exist).
std::filesystem::path znajdzPlikBezWielkosciLiter(const std::filesystem::path& folder, std::string_view nazwa);

// The file that the path names, found without regard to case in its folder; when no
// such file exists, the path with its name in capitals (how new table files are made).
std::filesystem::path plikTabeli(const std::filesystem::path& sciezka);

// The year a folder of the data root stands for: its whole name is the year written with
// four digits, from NAJSTARSZY_ROK_DANYCH to NAJNOWSZY_ROK_DANYCH (no blanks, no sign, nothing
// after it). None for any other name: "Tabele", "2024.nowy", " 2024", "02024", "2100".
inline constexpr int NAJSTARSZY_ROK_DANYCH = 1900;
inline constexpr int NAJNOWSZY_ROK_DANYCH = 2099;
std::optional<int> rokZNazwyFolderu(std::string_view nazwa);

// ASCII upper case (table and field names).
std::string wielkieLitery(std::string_view t);

// The one check of a place archives are written to (the backup folder, the cloud copy's file,
// the daily and monthly archives' folders): none may be the data root or lie in it, or every
// archive would carry the ones before it. Links and ".." on either path are resolved as far as
// the folders exist. Gives why `sciezka` (described as `opis`, e.g. "Plik archiwum w chmurze")
// is refused, or "" when it lies outside `korzen` (or either is empty).
std::string odmowaMiejscaArchiwum(const std::string& opis, const std::string& sciezka, const std::string& korzen);

} // namespace jx
