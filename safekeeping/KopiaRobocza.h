#pragma once
// The local working copy that the office and cloud check-outs take a company's data into:
// who holds it, and how the server's data replace what it held.

#include <functional>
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
    // The archive is tested and unpacked beside the copy (".<copy>.rozpakowanie"); only a whole
    // unpack is marked (".<copy>.zamiana") and swapped in by renaming whole folders: the copy
    // goes aside (".<copy>.poprzednia", its lock files moved into the new data first) and the
    // unpacked folder takes its place. A restore that a killed run left unfinished on the copy
    // is given up with the copy's old data. The archive's print (its SHA-256, "" unknown) goes into
    // the copy's record of its archive with the swap, as the marker carries it.
    static void rozpakuj(const std::string& archiwum, const std::string& kopia, const std::string& odcisk = {});
    // Completes a swap a killed run left marked (an unmarked unpack, and a copy a killed check-in
    // was removing, are removed), before anything looks at the copy; true when one was found.
    // Throws when the folders are in a state no swap leaves.
    static bool dokonczZamiane(const std::string& kopia);
    // Removes the copy at the end of its check-in: renamed aside (".<copy>.usuwana") first, so a
    // removal cut short never leaves a remnant of it in place; where it cannot be moved aside it
    // is marked (".<copy>.niekompletna") before it is removed in place, and the next start
    // completes the removal of a marked copy. Its record of the archive goes with it.
    static void usun(const std::string& kopia);
    // Puts the copy whole into the folder `cel` (made afresh, under a folder of its own), where
    // nothing takes it for an archive's data: local work kept beside before the server's data
    // replace it. Its record of the archive stays for the data that come in its place. Throws
    // with the reason when it cannot be moved.
    static void odloz(const std::string& kopia, const std::string& cel);
    // The office archive the copy holds the data of (its full path, as Biuro names it), recorded
    // beside the copy (".<copy>.zrodlo"); nullopt when nothing is recorded, as for a copy an
    // earlier version left. An empty text removes the record. A print recorded with the same
    // archive stays with it; another archive's goes.
    static std::optional<std::string> zrodlo(const std::string& kopia);
    static void zapiszZrodlo(const std::string& kopia, const std::string& zrodlo);
    // The print of the archive bytes the copy was unpacked from (the SHA-256 in hex), kept in the
    // record with its archive, so a later run knows an archive that still holds those bytes for
    // the copy's own; "" when none is recorded (the copy not unpacked, or by an earlier version).
    static std::string odcisk(const std::string& kopia);
    static void zapiszZrodlo(const std::string& kopia, const std::string& zrodlo, const std::string& odcisk);
    // The copy is whole: no swap and no removal of it is under way. Only a whole copy is packed
    // back.
    static bool cala(const std::string& kopia);
    // Tests stop the swap at a named step (by throwing from the hook), as a killed run would.
    static void ustawPunktKontrolny(std::function<void(const std::string&)> punkt);
};

} // namespace jx
