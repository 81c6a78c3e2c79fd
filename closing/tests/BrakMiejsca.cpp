#include "BrakMiejsca.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::mutex blokada;
std::atomic<bool> wlaczony{false};
char katalog[PATH_MAX]; // the folder, ending with '/'
char tylko[PATH_MAX];   // a part of the names refused; empty: all
long long limit = 0;
bool podfoldery = false;

ssize_t zapisSystemu(int fd, const void* bufor, std::size_t n)
{
    return static_cast<ssize_t>(::syscall(SYS_write, fd, bufor, n));
}

long long zajeteW(const char* folder, bool wglab = false)
{
    long long suma = 0;
    DIR* d = ::opendir(folder);
    if (!d) return 0;
    while (const dirent* e = ::readdir(d)) {
        struct stat s {};
        if (::fstatat(::dirfd(d), e->d_name, &s, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(s.st_mode)) {
            suma += s.st_size;
        } else if (wglab && S_ISDIR(s.st_mode) && std::strcmp(e->d_name, ".") != 0 &&
                   std::strcmp(e->d_name, "..") != 0) {
            char podfolder[PATH_MAX];
            std::snprintf(podfolder, sizeof podfolder, "%s/%s", folder, e->d_name);
            suma += zajeteW(podfolder, true);
        }
    }
    ::closedir(d);
    return suma;
}

// The file's folder is the watched one (not a subfolder of it).
bool wKatalogu(int fd)
{
    char proc[64], sciezka[PATH_MAX];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(proc, sciezka, sizeof sciezka - 1);
    if (n <= 0) return false;
    sciezka[n] = '\0';
    const std::size_t k = std::strlen(katalog);
    return std::strncmp(sciezka, katalog, k) == 0 && (podfoldery || std::strchr(sciezka + k, '/') == nullptr) &&
           std::strstr(sciezka + k, tylko) != nullptr;
}

ssize_t zapisSystemuW(int fd, const void* bufor, std::size_t n, off_t gdzie)
{
    return static_cast<ssize_t>(::syscall(SYS_pwrite64, fd, bufor, n, gdzie));
}

// A write of n bytes at `pozycja` (none: the file's own position) of a file of the watched
// folder: it grows the file only as far as the room left.
ssize_t zapisWBudzecie(int fd, const void* bufor, std::size_t n, long long pozycjaZapisu)
{
    const auto systemu = [&](std::size_t ile) {
        return pozycjaZapisu < 0 ? zapisSystemu(fd, bufor, ile) : zapisSystemuW(fd, bufor, ile, pozycjaZapisu);
    };
    if (!wlaczony.load(std::memory_order_acquire) || n == 0) return systemu(n);
    std::lock_guard l(blokada);
    if (!wlaczony.load() || !wKatalogu(fd)) return systemu(n);
    struct stat s {};
    if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) return systemu(n);
    const int flagi = ::fcntl(fd, F_GETFL);
    const off_t pozycja = pozycjaZapisu >= 0                   ? static_cast<off_t>(pozycjaZapisu)
                          : (flagi >= 0 && (flagi & O_APPEND)) ? s.st_size
                                                               : ::lseek(fd, 0, SEEK_CUR);
    const long long przyrost = static_cast<long long>(pozycja) + static_cast<long long>(n) - s.st_size;
    const long long wolne = limit - zajeteW(katalog, podfoldery);
    if (przyrost <= wolne) return systemu(n);
    // What still fits goes; the rest is refused.
    const long long miesci = static_cast<long long>(s.st_size) - pozycja + (wolne > 0 ? wolne : 0);
    if (miesci <= 0) {
        errno = ENOSPC;
        return -1;
    }
    return systemu(static_cast<std::size_t>(miesci));
}

} // namespace

// The program's write(2) and pwrite(2): a file of the watched folder grows only as far as the
// room left.
extern "C" ssize_t write(int fd, const void* bufor, std::size_t n)
{
    return zapisWBudzecie(fd, bufor, n, -1);
}

extern "C" ssize_t pwrite(int fd, const void* bufor, std::size_t n, off_t gdzie)
{
    return zapisWBudzecie(fd, bufor, n, gdzie < 0 ? 0 : gdzie);
}

extern "C" ssize_t pwrite64(int fd, const void* bufor, std::size_t n, off_t gdzie)
{
    return zapisWBudzecie(fd, bufor, n, gdzie < 0 ? 0 : gdzie);
}

namespace jx::testy {

BrakMiejsca::BrakMiejsca(const std::string& folder, long long wolne, const std::string& czesc, bool zPodfolderami)
{
    std::lock_guard l(blokada);
    // The names the system gives open files: no link in the way.
    char prawdziwa[PATH_MAX];
    std::string k = ::realpath(folder.c_str(), prawdziwa) ? prawdziwa : folder;
    if (k.empty() || k.back() != '/') k += '/';
    std::snprintf(katalog, sizeof katalog, "%s", k.c_str());
    std::snprintf(tylko, sizeof tylko, "%s", czesc.c_str());
    podfoldery = zPodfolderami;
    limit = zajeteW(katalog, podfoldery) + wolne;
    wlaczony.store(true, std::memory_order_release);
}

BrakMiejsca::~BrakMiejsca()
{
    std::lock_guard l(blokada);
    wlaczony.store(false, std::memory_order_release);
}

long long BrakMiejsca::zajete(const std::string& folder)
{
    return zajeteW(folder.c_str());
}

} // namespace jx::testy
