#pragma once
// The office lock file: who took a company out (computer, run, time). It lies beside the
// company's archive, on a disk or share or on an FTPS server (the path is then an FTP
// location). Its text is three lines "host=", "uuid=", "date=". A lock is taken only where
// none is (an exclusive create on a disk, an append whose first record wins on a server),
// replaced only while it is still the lock the user was asked about, and given back only by
// the run that took it.

#include <optional>
#include <string>

namespace jx {

struct WziecieBlokady;

class LockFile {
public:
    std::string host; // the computer that took the lock
    std::string uuid; // the run that took it: new for every lock made
    std::string date; // when it was taken, shown to the user as it stands
    // Only in the record of a check-in: the SHA-256 of the archive it wrote.
    std::string odcisk;

    // LockFile():new(): a lock of this computer and run, taken now.
    static LockFile nowy();
    // LockFile():load(path): the stored lock, or nothing when there is no lock file (or it
    // cannot be read: a lock that cannot be read is not one).
    static std::optional<LockFile> load(const std::string& sciezka);
    // The lock file's whole text as it stands, never read through a link; nothing when there is
    // none. One that cannot be read gives "" on a disk and nothing on a server, and `powod` says why.
    static std::optional<std::string> czytaj(const std::string& sciezka, std::string* powod = nullptr);
    // save(path): writes the file whole over whatever file is there (the record of a check-in);
    // true when written. Anything but a plain file at the path (a link) is refused. A lock is
    // taken with wez.
    bool save(const std::string& sciezka) const;
    // delete(): removes the lock file at the path; true when it is gone.
    static bool usun(const std::string& sciezka);

    // What a take of the lock came to.
    using Wziecie = WziecieBlokady;
    // Takes the lock for this run where none stands: exactly one of two runs taking it at once
    // gets it, the other learns whose it is.
    Wziecie wez(const std::string& sciezka) const;
    // Replaces the lock whose whole text the user was asked about; when another lock stands
    // there by now (or none could be told apart), it stays and its holder is named.
    Wziecie zastap(const std::string& sciezka, const std::string& widziany) const;
    // Gives the lock back: removed only while it is this run's lock (the first record names
    // this run). True when this run's lock was removed.
    bool oddaj(const std::string& sciezka) const;
    // Whether the lock file at the path is this run's lock as it stands now.
    bool obowiazuje(const std::string& sciezka) const;

    // A lock file that names no computer, run or time (empty after a power cut, cut short, or
    // not written by this program): a lock all the same, told to the user as damaged.
    bool uszkodzony() const { return host.empty() || uuid.empty() || date.empty(); }

    std::string tekst() const;
    // The first record of the text (a lock a second run appended to keeps its first).
    static std::optional<LockFile> zTekstu(const std::string& tekst);

    // The computer's name in the locks it makes ("" the system's); tests give each program
    // folder a computer of its own.
    static void ustawNazweKomputera(const std::string& nazwa);
};

struct WziecieBlokady {
    enum class Wynik { Wziety, Zajety, Blad } wynik = Wynik::Blad;
    std::optional<LockFile> posiadacz; // Zajety: the lock that stands there
    std::string tekst;                 // Zajety: its whole text, for a later replacement
    std::string blad;                  // Blad: why nothing could be decided
};

} // namespace jx
