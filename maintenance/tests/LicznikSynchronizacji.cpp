// Counts the syncs of the test program: its own definitions of the system's sync calls stand
// before the C library's for every part of the program linked in statically, and hand each call
// on to the library's.
#include "LicznikSynchronizacji.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<long> wywolaniaSynchronizacji{0};

template <typename F>
F synchronizacjaBiblioteki(const char* nazwa)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nazwa));
}

} // namespace

namespace jx::testy {

long liczbaSynchronizacji()
{
    return wywolaniaSynchronizacji.load();
}

} // namespace jx::testy

extern "C" {

int fsync(int fd)
{
    static const auto f = synchronizacjaBiblioteki<int (*)(int)>("fsync");
    wywolaniaSynchronizacji.fetch_add(1);
    return f(fd);
}

int fdatasync(int fd)
{
    static const auto f = synchronizacjaBiblioteki<int (*)(int)>("fdatasync");
    wywolaniaSynchronizacji.fetch_add(1);
    return f(fd);
}

int syncfs(int fd)
{
    static const auto f = synchronizacjaBiblioteki<int (*)(int)>("syncfs");
    wywolaniaSynchronizacji.fetch_add(1);
    return f(fd);
}

void sync(void)
{
    static const auto f = synchronizacjaBiblioteki<void (*)(void)>("sync");
    wywolaniaSynchronizacji.fetch_add(1);
    f();
}
}
