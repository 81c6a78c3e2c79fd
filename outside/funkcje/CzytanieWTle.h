#pragma once
// Reads done on the process's reading thread while the caller goes on: a walk through a
// table asks for its next block of records while it works on the rows of this one, so the
// copy out of the page cache and its own work run side by side.

#include <cstddef>
#include <functional>
#include <memory>

namespace jx {

class CzytanieWTle {
public:
    CzytanieWTle();
    // Waits for a read still under way: what it writes to belongs to the owner.
    ~CzytanieWTle();
    CzytanieWTle(const CzytanieWTle&) = delete;
    CzytanieWTle& operator=(const CzytanieWTle&) = delete;

    // Starts czytaj on the reading thread, once an earlier read has ended. czytaj must not
    // throw, and what it reads must stay until czekaj() (or the destructor) has returned.
    void zlec(std::function<std::size_t()> czytaj);
    // Whether a read was started and not yet waited for.
    bool zlecone() const { return zlecone_; }
    // Waits for the read started last and gives what czytaj gave: 0 when it never ran
    // (in a child forked meanwhile, where the reading thread does not run).
    std::size_t czekaj();

    struct Zadanie;

private:
    std::unique_ptr<Zadanie> zadanie_;
    bool zlecone_ = false;
};

} // namespace jx
