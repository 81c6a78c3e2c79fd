/*
 * Replaces the test program's fsync so that chosen calls fail with EIO. The constructor writes the
 * target and the allowance into globals that fsync reads, and the destructor switches refusal off.
 * Since that state is shared, only one object should live at a time.
 */
#include "BladSynchronizacji.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <dlfcn.h>
#include <unistd.h>

namespace {

std::mutex blokadaSync;
std::atomic<bool> wlaczonySync{false};
char folderSync[PATH_MAX]; // the folder, without a '/' at the end
char czescSync[PATH_MAX];  // a part of the files' names refused; empty: the folder itself
int odmowySync = 0, probySync = 0, pozwoloneSync = 0;

bool odmawiaSync(int fd)
{
    char proc[64], sciezka[PATH_MAX];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    // readlink adds no terminator, so one byte is kept for it.
    const ssize_t n = ::readlink(proc, sciezka, sizeof sciezka - 1);
    if (n <= 0) return false;
    sciezka[n] = '\0';
    if (czescSync[0] == '\0') return std::strcmp(sciezka, folderSync) == 0;
    const std::size_t k = std::strlen(folderSync);
    // With folder /a/b, the '/' check keeps out /a/bc/x and the strchr keeps out /a/b/c/x.
    return std::strncmp(sciezka, folderSync, k) == 0 && sciezka[k] == '/' &&
           std::strchr(sciezka + k + 1, '/') == nullptr && std::strstr(sciezka + k + 1, czescSync) != nullptr;
}

} // namespace

// The program's fsync(2): refused for what the object names, passed on otherwise.
extern "C" int fsync(int fd)
{
    if (wlaczonySync.load(std::memory_order_acquire)) {
        std::lock_guard l(blokadaSync);
        // The flag is read again because the destructor may clear it before the lock is taken.
        // Only matching descriptors count: with pozwoloneSync 2, the third gives 3 > 2 and fails.
        if (wlaczonySync.load() && odmawiaSync(fd) && ++probySync > pozwoloneSync) {
            ++odmowySync;
            errno = EIO;
            return -1;
        }
    }
    // RTLD_NEXT finds the following definition; calling fsync by name would recurse. The mutex is
    // already released here.
    static const auto dalej = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return dalej ? dalej(fd) : 0;
}

namespace jx::testy {

BladSynchronizacji::BladSynchronizacji(const std::string& folder, const std::string& c, int pozwolone)
{
    std::lock_guard l(blokadaSync);
    // The names the system gives open files: no link in the way.
    char prawdziwa[PATH_MAX];
    std::string k = ::realpath(folder.c_str(), prawdziwa) ? prawdziwa : folder;
    // A lone "/" is kept.
    while (k.size() > 1 && k.back() == '/')
        k.pop_back();
    std::snprintf(folderSync, sizeof folderSync, "%s", k.c_str());
    std::snprintf(czescSync, sizeof czescSync, "%s", c.c_str());
    odmowySync = probySync = 0;
    pozwoloneSync = pozwolone;
    wlaczonySync.store(true, std::memory_order_release);
}

BladSynchronizacji::~BladSynchronizacji()
{
    std::lock_guard l(blokadaSync);
    wlaczonySync.store(false, std::memory_order_release);
}

int BladSynchronizacji::proby() const
{
    std::lock_guard l(blokadaSync);
    return probySync;
}

int BladSynchronizacji::odmowy() const
{
    std::lock_guard l(blokadaSync);
    return ::odmowySync;
}

} // namespace jx::testy
