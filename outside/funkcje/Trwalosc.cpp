#include "Trwalosc.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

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

bool usunPlikTrwale(const fs::path& plik)
{
    if (::unlink(plik.c_str()) != 0 && errno != ENOENT) return false;
    return utrwalFolder(plik.parent_path());
}

bool usunZnacznikZmiany(const fs::path& plik)
{
    utrwalZapisaneTabele();
    return usunPlikTrwale(plik);
}

} // namespace jx
