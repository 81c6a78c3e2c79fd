#include "Trwalosc.h"

#include "PlikiDanych.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace jx {

namespace fs = std::filesystem;

bool utrwalFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int w;
    while ((w = ::fsync(fd)) != 0 && errno == EINTR) {
    }
    // A file system that cannot sync a folder (EINVAL) keeps its names its own way.
    const bool dobrze = w == 0 || errno == EINVAL;
    ::close(fd);
    return dobrze;
}

namespace {

bool synchronizujPlik(const fs::path& p, int flagi)
{
    const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | flagi);
    if (fd < 0) return false;
    int w;
    while ((w = ::fsync(fd)) != 0 && errno == EINTR) {
    }
    const bool dobrze = w == 0 || (errno == EINVAL && (flagi & O_DIRECTORY));
    ::close(fd);
    return dobrze;
}

} // namespace

bool utrwalPlik(const fs::path& plik)
{
    return synchronizujPlik(plik, 0);
}

bool utrwalDrzewo(const fs::path& folder, bool pliki)
{
    std::error_code e;
    std::vector<fs::path> foldery;
    for (fs::recursive_directory_iterator it(folder, e), koniec; !e && it != koniec; it.increment(e)) {
        const auto s = it->symlink_status(e);
        if (fs::is_directory(s))
            foldery.push_back(it->path());
        else if (pliki && fs::is_regular_file(s) && !synchronizujPlik(it->path(), 0))
            return false;
    }
    if (e) return false;
    // The deepest first: a folder's names after what they name.
    for (auto it = foldery.rbegin(); it != foldery.rend(); ++it)
        if (!synchronizujPlik(*it, O_DIRECTORY)) return false;
    return synchronizujPlik(folder, O_DIRECTORY);
}

bool usunPlikTrwale(const fs::path& plik)
{
    if (usunNazwePlikuDanych(plik) != 0 && errno != ENOENT) return false;
    return utrwalFolder(plik.parent_path());
}

bool usunZnacznikZmiany(const fs::path& plik)
{
    utrwalZapisaneTabele();
    return usunPlikTrwale(plik);
}

} // namespace jx
