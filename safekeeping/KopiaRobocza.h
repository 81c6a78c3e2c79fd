#pragma once
// The local working copy that the office and cloud check-outs take a company's data into:
// who holds it, and how the server's data replace what it held.

#include <optional>
#include <string>

namespace jx {

class KopiaRobocza {
public:
    // This run's hold on a working copy, from before its check-out asks or unpacks anything
    // until the run ends: a second copy of the program started meanwhile on this computer is
    // refused instead of reaching the lock question, whose "Tak" would delete this run's lock.
    class Zajecie {
    public:
        Zajecie() = default;
        explicit Zajecie(int uchwyt) : uchwyt_(uchwyt) {}
        Zajecie(Zajecie&& inne) noexcept : uchwyt_(inne.uchwyt_) { inne.uchwyt_ = -1; }
        Zajecie& operator=(Zajecie&& inne) noexcept;
        Zajecie(const Zajecie&) = delete;
        Zajecie& operator=(const Zajecie&) = delete;
        ~Zajecie();

    private:
        int uchwyt_ = -1;
    };

    // Takes the hold (a lock on the file ".<copy>.uzywana" beside the copy); nullopt when
    // another run has it. Where no lock file can be made, the run goes on without a hold.
    static std::optional<Zajecie> zajmij(const std::string& kopia);
    // Another run works on the copy: it holds the single-instance lock of that data root.
    static bool zajeta(const std::string& kopia);
    // The archive is tested and unpacked beside the copy; only a whole unpack empties the copy
    // (its lock files kept) and moves in. A restore that a killed run left unfinished on the
    // copy is given up with the copy's old data.
    static void rozpakuj(const std::string& archiwum, const std::string& kopia);
};

} // namespace jx
