#pragma once
// The fixed-asset month archives of older data, unpacked into their month folders through the
// program's one archive reader (Zip.h): checked, unpacked whole into a private folder beside the
// month folder, and only then moved in.

#include "Zip.h"

#include <filesystem>
#include <string>
#include <vector>

namespace jx {

// The archive's files in the month folder. The archive is read as every archive of the program is
// (TESTZIP's checks, the free space first) into a private folder, which is removed again; its
// files then replace those of the same name (their case aside) in the month folder, whose other
// files stay, all of them or none. Throws BladArchiwum with the reason when the archive is refused
// (also one that is, or whose month folder is reached through, a link) or a file of it cannot take
// its place; the month folder is then as it was.
void rozpakujArchiwumMiesiaca(const std::filesystem::path& archiwum, const std::filesystem::path& folder);

// What a trial unpack left behind cannot be removed: the folder named.
class BladPorzadkowRozpakowania : public BladArchiwum {
public:
    using BladArchiwum::BladArchiwum;
};

// The archive unpacked as rozpakujArchiwumMiesiaca unpacks it and every place of its files in the
// month folder checked, then the unpacked files removed again: the month folder stays as it was.
// Throws BladArchiwum with the reason rozpakujArchiwumMiesiaca would refuse the archive for, and
// BladPorzadkowRozpakowania when what it unpacked cannot be removed again.
void sprobujRozpakowacArchiwumMiesiaca(const std::filesystem::path& archiwum, const std::filesystem::path& folder);

// Every month archive the start-up would unpack in this data root (years 2000 to 2018, each
// form of their names) that the start-up's own unpacking, tried, refuses: each named by its path
// under the root with the reason ("Archiwum środków trwałych 2011/ST-04.zip nie może zostać
// odczytane. ..."). The start-up keeps such an archive as it is and names it; a backup and a
// working copy carry it the same way. Nothing of the root changes; throws BladArchiwum only when
// what the trial unpacked cannot be removed again.
std::vector<std::string> archiwaMiesiecyDoPozostawienia(const std::filesystem::path& korzen);

} // namespace jx
