#pragma once
// Another workstation in a test: a forked process of its own that takes something (record
// locks, a network section) and holds it until the test tells it to end. Locks belong to a
// process, so only a second process shows what the program does when it meets them.

#include "ObszarRoboczy.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace jx::testy {

// Runs zajmij in a child process, waits until it has answered, and keeps the child (and
// whatever it took) alive until zakoncz() or the end of the object.
class InnyProces {
public:
    explicit InnyProces(const std::function<bool()>& zajmij)
    {
        if (::pipe(gotowy_) != 0 || ::pipe(koniec_) != 0) return;
        dziecko_ = ::fork();
        if (dziecko_ == 0) {
            // Only the parent keeps the ends it writes to: should it die, the child's read
            // returns and the child ends instead of holding its locks for ever.
            ::close(gotowy_[0]);
            ::close(koniec_[1]);
            char k = 1;
            try {
                k = zajmij() ? 0 : 2;
            } catch (...) {
            }
            (void)!::write(gotowy_[1], &k, 1);
            (void)!::read(koniec_[0], &k, 1);
            ::_exit(0);
        }
        char k = 1;
        if (dziecko_ > 0 && ::read(gotowy_[0], &k, 1) == 1) zajal_ = k == 0;
    }
    InnyProces(const InnyProces&) = delete;
    InnyProces& operator=(const InnyProces&) = delete;
    ~InnyProces() { zakoncz(); }

    // Tells the child to end and waits for it; what it held is free afterwards.
    void zakoncz()
    {
        if (dziecko_ > 0) {
            char k = 0;
            (void)!::write(koniec_[1], &k, 1);
            ::waitpid(dziecko_, nullptr, 0);
            dziecko_ = -1;
        }
        for (int* p : {gotowy_, koniec_})
            for (int i : {0, 1})
                if (p[i] >= 0) {
                    ::close(p[i]);
                    p[i] = -1;
                }
    }

    // Whether zajmij returned true in the child.
    bool zajal() const { return zajal_; }
    // The child's process number (what a message about its locks names).
    pid_t pid() const { return dziecko_; }

private:
    int gotowy_[2] = {-1, -1}, koniec_[2] = {-1, -1};
    pid_t dziecko_ = -1;
    bool zajal_ = false;
};

// A workstation that locks records of a table file (each in a work area of its own) and
// holds the locks until it ends; or, with TylkoSprawdza, lets them go at once, which only
// shows that nobody else holds them.
class InneStanowisko : public InnyProces {
public:
    enum class Blokady { Trzyma, TylkoSprawdza };

    InneStanowisko(const std::filesystem::path& plik, std::vector<std::uint32_t> rekordy,
                   Blokady blokady = Blokady::Trzyma)
        : InnyProces([&] {
              for (std::uint32_t rekord : rekordy) {
                  ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(plik));
                  o.idzDo(rekord);
                  if (!o.zablokujRekord()) return false;
                  if (blokady == Blokady::TylkoSprawdza) o.odblokujRekordy();
              }
              return true;
          })
    {
    }
    explicit InneStanowisko(const std::filesystem::path& plik, std::uint32_t rekord = 1,
                            Blokady blokady = Blokady::Trzyma)
        : InneStanowisko(plik, std::vector<std::uint32_t>{rekord}, blokady)
    {
    }

    // Whether every record was locked.
    bool zablokowal() const { return zajal(); }
};

} // namespace jx::testy
