// A disk that fills up, for the tests of what the program tells then: loaded with LD_PRELOAD
// into a test's child process, it lets the writes into files under the folder JX_PELNY_DYSK add
// JX_PELNY_DYSK_PO bytes in all (0 when not given), and then answers every further one as the
// system answers on a full disk (ENOSPC). Writes elsewhere (sockets, other folders) pass.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long long> zapisane{0};

bool wFolderze(int fd)
{
    const char* folder = std::getenv("JX_PELNY_DYSK");
    if (folder == nullptr || *folder == '\0') return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char sciezka[PATH_MAX];
    const ssize_t n = ::readlink(link, sciezka, sizeof sciezka - 1);
    if (n < 0) return false;
    sciezka[n] = '\0';
    const std::size_t d = std::strlen(folder);
    return std::strncmp(sciezka, folder, d) == 0 && (sciezka[d] == '/' || sciezka[d] == '\0');
}

// True (errno ENOSPC) when the bytes no longer fit. Bytes written over a file's own bytes take
// no new room, as on a real disk; gdzie -1 is the file's position.
bool pelny(int fd, std::size_t ile, off64_t gdzie = -1)
{
    if (ile == 0 || !wFolderze(fd)) return false;
    struct stat64 st {};
    if (gdzie < 0) gdzie = ::lseek64(fd, 0, SEEK_CUR);
    if (::fstat64(fd, &st) == 0 && gdzie >= 0 && gdzie + static_cast<off64_t>(ile) <= st.st_size) return false;
    const char* po = std::getenv("JX_PELNY_DYSK_PO");
    const long long miejsce = po ? std::atoll(po) : 0;
    if (zapisane.fetch_add(static_cast<long long>(ile)) + static_cast<long long>(ile) <= miejsce) return false;
    errno = ENOSPC;
    return true;
}

template <class F> F nastepna(const char* nazwa)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nazwa));
}

std::size_t razem(const struct iovec* iov, int n)
{
    std::size_t r = 0;
    for (int i = 0; i < n; ++i)
        r += iov[i].iov_len;
    return r;
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* b, size_t n)
{
    static auto f = nastepna<ssize_t (*)(int, const void*, size_t)>("write");
    return pelny(fd, n) ? -1 : f(fd, b, n);
}

ssize_t pwrite(int fd, const void* b, size_t n, off_t o)
{
    static auto f = nastepna<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return pelny(fd, n, o) ? -1 : f(fd, b, n, o);
}

ssize_t pwrite64(int fd, const void* b, size_t n, off64_t o)
{
    static auto f = nastepna<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return pelny(fd, n, o) ? -1 : f(fd, b, n, o);
}

ssize_t writev(int fd, const struct iovec* iov, int n)
{
    static auto f = nastepna<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return pelny(fd, razem(iov, n)) ? -1 : f(fd, iov, n);
}

ssize_t pwritev(int fd, const struct iovec* iov, int n, off_t o)
{
    static auto f = nastepna<ssize_t (*)(int, const struct iovec*, int, off_t)>("pwritev");
    return pelny(fd, razem(iov, n), o) ? -1 : f(fd, iov, n, o);
}

ssize_t sendfile(int wy, int we, off_t* o, size_t n)
{
    static auto f = nastepna<ssize_t (*)(int, int, off_t*, size_t)>("sendfile");
    return pelny(wy, n) ? -1 : f(wy, we, o, n);
}

ssize_t sendfile64(int wy, int we, off64_t* o, size_t n)
{
    static auto f = nastepna<ssize_t (*)(int, int, off64_t*, size_t)>("sendfile64");
    return pelny(wy, n) ? -1 : f(wy, we, o, n);
}

ssize_t copy_file_range(int we, off64_t* owe, int wy, off64_t* owy, size_t n, unsigned int flagi)
{
    static auto f = nastepna<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned int)>("copy_file_range");
    return pelny(wy, n) ? -1 : f(we, owe, wy, owy, n, flagi);
}

int fallocate(int fd, int tryb, off_t o, off_t n)
{
    static auto f = nastepna<int (*)(int, int, off_t, off_t)>("fallocate");
    return pelny(fd, static_cast<std::size_t>(n), o) ? -1 : f(fd, tryb, o, n);
}

int posix_fallocate(int fd, off_t o, off_t n)
{
    static auto f = nastepna<int (*)(int, off_t, off_t)>("posix_fallocate");
    return pelny(fd, static_cast<std::size_t>(n), o) ? ENOSPC : f(fd, o, n);
}

} // extern "C"
