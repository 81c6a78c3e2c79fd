// A disk that stops syncing one folder, for the tests of what the roll-over does after a sync it
// relies on failed: loaded with LD_PRELOAD into a test's child process, it answers the syncs of
// the folder JX_ZAWODNY_FOLDER from the JX_ZAWODNY_OD-th (counted from 1; 0 never) on as a failing
// disk does (EIO), and appends "sync ok" or "sync blad" for each of them to the file
// JX_ZAWODNY_DZIENNIK, for the order of the syncs among the roll-over's steps. Every other sync
// succeeds at once, as in the other tests.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int ile = 0;

bool tenFolder(int fd)
{
    const char* folder = std::getenv("JX_ZAWODNY_FOLDER");
    if (folder == nullptr || *folder == '\0') return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char sciezka[PATH_MAX];
    const ssize_t n = ::readlink(link, sciezka, sizeof sciezka - 1);
    if (n < 0) return false;
    sciezka[n] = '\0';
    return std::strcmp(sciezka, folder) == 0;
}

int synchronizuj(int fd)
{
    if (!tenFolder(fd)) return 0;
    const char* od = std::getenv("JX_ZAWODNY_OD");
    const int n = od ? std::atoi(od) : 0;
    const bool blad = n > 0 && ++ile >= n;
    if (const char* dziennik = std::getenv("JX_ZAWODNY_DZIENNIK")) {
        const int d = ::open(dziennik, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (d >= 0) {
            const char* linia = blad ? "sync blad\n" : "sync ok\n";
            (void)!::write(d, linia, std::strlen(linia));
            ::close(d);
        }
    }
    if (!blad) return 0;
    errno = EIO;
    return -1;
}

} // namespace

extern "C" {

int fsync(int fd)
{
    return synchronizuj(fd);
}

int fdatasync(int fd)
{
    return synchronizuj(fd);
}

int msync(void*, size_t, int)
{
    return 0;
}

int syncfs(int)
{
    return 0;
}

void sync(void) {}
}
