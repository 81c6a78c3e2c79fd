#include "CzytanieWTle.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>

#include <pthread.h>

namespace jx {

struct CzytanieWTle::Zadanie {
    std::function<std::size_t()> czytaj;
    std::size_t wynik = 0;
    // Set under the queue's lock, by the thread that read; looked at without it.
    std::atomic<bool> gotowe{true};
};

namespace {

constexpr auto kCzekanieCzynne = std::chrono::microseconds(300);

void przerwa()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// One thread for the process, started at the first read asked for. Its state is never
// destroyed: an area closed while the program ends may still wait on it. A forked child
// gets a new one, and the reads its parent had under way count there as never run.
struct WatekCzytania {
    std::mutex blokada;
    // Made anew in a forked child: the parent's thread may have been waiting on them, and
    // the child's copies would wait for it to wake.
    std::condition_variable* praca = new std::condition_variable;  // a read was queued
    std::condition_variable* koniec = new std::condition_variable; // a read ended
    std::deque<CzytanieWTle::Zadanie*> kolejka;
    CzytanieWTle::Zadanie* wToku = nullptr;
    bool dziala = false;
    bool spi = false;

    static WatekCzytania& instancja()
    {
        static WatekCzytania* w = [] {
            auto* nowy = new WatekCzytania;
            ::pthread_atfork([] { instancja().blokada.lock(); }, [] { instancja().blokada.unlock(); },
                             [] {
                                 WatekCzytania& s = instancja();
                                 for (auto* z : s.kolejka)
                                     porzuc(*z);
                                 s.kolejka.clear();
                                 if (s.wToku) porzuc(*s.wToku);
                                 s.wToku = nullptr;
                                 s.dziala = false;
                                 s.spi = false;
                                 s.praca = new std::condition_variable;
                                 s.koniec = new std::condition_variable;
                                 s.blokada.unlock();
                             });
            return nowy;
        }();
        return *w;
    }

    static void porzuc(CzytanieWTle::Zadanie& z)
    {
        z.wynik = 0;
        z.gotowe.store(true, std::memory_order_release);
    }

    void zlec(CzytanieWTle::Zadanie& z)
    {
        bool obudz;
        {
            std::lock_guard l(blokada);
            z.gotowe.store(false, std::memory_order_relaxed);
            kolejka.push_back(&z);
            if (!dziala) {
                try {
                    std::thread([this] { pracuj(); }).detach();
                    dziala = true;
                } catch (const std::system_error&) {
                    // No thread to be had: the owner reads it itself when it waits.
                }
            }
            obudz = spi;
        }
        if (obudz) praca->notify_one();
    }

    void czekaj(CzytanieWTle::Zadanie& z)
    {
        if (z.gotowe.load(std::memory_order_acquire)) return;
        {
            std::unique_lock l(blokada);
            // Not begun yet: read here rather than wait for the thread to come to it.
            if (auto it = std::find(kolejka.begin(), kolejka.end(), &z); it != kolejka.end()) {
                kolejka.erase(it);
                l.unlock();
                z.wynik = z.czytaj();
                z.gotowe.store(true, std::memory_order_relaxed);
                return;
            }
        }
        // Under way: it ends within the time of one read, sooner than a sleeping thread
        // would be woken.
        const auto do_ = std::chrono::steady_clock::now() + kCzekanieCzynne;
        while (!z.gotowe.load(std::memory_order_acquire)) {
            if (std::chrono::steady_clock::now() >= do_) {
                std::unique_lock l(blokada);
                koniec->wait(l, [&] { return z.gotowe.load(std::memory_order_acquire); });
                return;
            }
            przerwa();
        }
    }

    void pracuj()
    {
        std::unique_lock l(blokada);
        for (;;) {
            if (kolejka.empty()) {
                spi = true;
                praca->wait(l, [&] { return !kolejka.empty(); });
                spi = false;
            }
            CzytanieWTle::Zadanie* z = kolejka.front();
            kolejka.pop_front();
            wToku = z;
            l.unlock();
            const std::size_t wynik = z->czytaj();
            l.lock();
            wToku = nullptr;
            z->wynik = wynik;
            // The last touch of z: the owner, once it sees the read ended, may drop it.
            z->gotowe.store(true, std::memory_order_release);
            koniec->notify_all();
        }
    }
};

} // namespace

CzytanieWTle::CzytanieWTle() : zadanie_(std::make_unique<Zadanie>()) {}

CzytanieWTle::~CzytanieWTle()
{
    if (zlecone_) WatekCzytania::instancja().czekaj(*zadanie_);
}

void CzytanieWTle::zlec(std::function<std::size_t()> czytaj)
{
    if (zlecone_) czekaj();
    zadanie_->czytaj = std::move(czytaj);
    zlecone_ = true;
    WatekCzytania::instancja().zlec(*zadanie_);
}

std::size_t CzytanieWTle::czekaj()
{
    if (!zlecone_) return 0;
    WatekCzytania::instancja().czekaj(*zadanie_);
    zlecone_ = false;
    return zadanie_->wynik;
}

} // namespace jx
