#include "Trwalosc.h"

#include "PlikiDanych.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace jx {

namespace fs = std::filesystem;

namespace {

// The moments of this process (chwilaNazwy) and, for each folder synced, the moment its last
// successful sync began.
struct UtrwaloneFoldery {
    std::mutex blokada;
    std::uint64_t chwila = 0;
    std::map<std::pair<dev_t, ino_t>, std::uint64_t> poczatek;
};

UtrwaloneFoldery& utrwaloneFoldery()
{
    static UtrwaloneFoldery u;
    return u;
}

// Syncs the open folder, unless a sync of it begun after the moment od was already made (od 0:
// no moment known, always synced), and records when it began.
bool utrwalOtwartyFolder(int fd, std::uint64_t od)
{
    struct stat st {};
    const bool znany = ::fstat(fd, &st) == 0;
    const std::pair<dev_t, ino_t> klucz{st.st_dev, st.st_ino};
    auto& u = utrwaloneFoldery();
    std::uint64_t poczatek = 0;
    {
        std::lock_guard l(u.blokada);
        if (znany && od != 0) {
            const auto it = u.poczatek.find(klucz);
            if (it != u.poczatek.end() && it->second > od) return true;
        }
        poczatek = ++u.chwila;
    }
    int w;
    while ((w = ::fsync(fd)) != 0 && errno == EINTR) {
    }
    if (w == 0 && znany) {
        std::lock_guard l(u.blokada);
        std::uint64_t& p = u.poczatek[klucz];
        p = std::max(p, poczatek);
    }
    // A file system that cannot sync a folder (EINVAL) keeps its names its own way.
    return w == 0 || errno == EINVAL;
}

} // namespace

bool utrwalFolder(const fs::path& folder)
{
    return utrwalFolderOd(folder, 0);
}

std::uint64_t chwilaNazwy()
{
    auto& u = utrwaloneFoldery();
    std::lock_guard l(u.blokada);
    return ++u.chwila;
}

bool utrwalFolderOd(const fs::path& folder, std::uint64_t od)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool dobrze = utrwalOtwartyFolder(fd, od);
    const int blad = errno;
    ::close(fd);
    errno = blad;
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
