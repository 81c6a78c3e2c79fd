#pragma once
// Files in tests: one written with the folders it needs, and every file of a folder with its
// contents, to compare what a folder holds before and after.

#include "PomocTabel.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace jx::testy {

inline void zapiszZFolderami(const std::filesystem::path& p, const std::string& tresc)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << tresc;
}

// Every file under the folder, by its path from the folder (with "/"), with its contents.
inline std::map<std::string, std::string> zawartoscFolderu(const std::filesystem::path& katalog)
{
    std::map<std::string, std::string> w;
    for (const auto& e : std::filesystem::recursive_directory_iterator(katalog))
        if (e.is_regular_file())
            w[std::filesystem::relative(e.path(), katalog).generic_string()] = czytajPlik(e.path());
    return w;
}

} // namespace jx::testy
