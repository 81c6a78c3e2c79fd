#pragma once
// Unpacking of a zip archive into a folder (the framework's UNZIP) on libarchive.

#include <string>

namespace jx {

// UNZIP(archive, folder): true when every file of the archive is in the folder. An archive
// with an entry whose name is absolute or climbs out of the folder with ".." is refused
// whole, before anything is written; each file is written beside its place and renamed
// into it, so a failure never leaves a half-written file. Files of the folder that the
// archive does not hold stay.
bool UNZIP(const std::string& archiwum, const std::string& folder);

} // namespace jx
