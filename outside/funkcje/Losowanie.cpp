#include "Losowanie.h"

#include <chrono>
#include <mutex>
#include <random>

#include <unistd.h>

namespace jx {

namespace {

struct Generator {
    std::mutex blokada;
    std::mt19937_64 silnik;
    pid_t proces = 0; // the process that seeded it; 0 = not seeded yet
};

Generator& generator()
{
    static Generator g;
    return g;
}

// Seeds from the system's random source; the time and the process number are mixed in so
// that a source that cannot give real entropy still differs between processes.
void zasiej(Generator& g)
{
    std::random_device zrodlo;
    const auto czas = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    const auto proces = static_cast<std::uint64_t>(::getpid());
    std::seed_seq ziarno{zrodlo(),
                         zrodlo(),
                         zrodlo(),
                         zrodlo(),
                         static_cast<unsigned>(czas),
                         static_cast<unsigned>(czas >> 32),
                         static_cast<unsigned>(proces)};
    g.silnik.seed(ziarno);
    g.proces = ::getpid();
}

} // namespace

long RANDOM(long n)
{
    if (n < 1) return 0;
    Generator& g = generator();
    std::lock_guard lock(g.blokada);
    // A forked child inherits the parent's state: it must not repeat the parent's draws.
    if (g.proces != ::getpid()) zasiej(g);
    return std::uniform_int_distribution<long>(0, n)(g.silnik);
}

} // namespace jx
