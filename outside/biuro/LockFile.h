#pragma once
// The office lock file: who took a company out (computer, run, time). It lies beside the
// company's archive, on a disk or share or on an FTPS server (the path is then an FTP
// location). Its text is three lines "host=", "uuid=", "date=".

#include <optional>
#include <string>

namespace jx {

class LockFile {
public:
    std::string host; // the computer that took the lock
    std::string uuid; // the run that took it: new for every lock made
    std::string date; // when it was taken, shown to the user as it stands

    // LockFile():new(): a lock of this computer and run, taken now.
    static LockFile nowy();
    // LockFile():load(path): the stored lock, or nothing when there is no lock file (or it
    // cannot be read: a lock that cannot be read is not one).
    static std::optional<LockFile> load(const std::string& sciezka);
    // save(path): true when written.
    bool save(const std::string& sciezka) const;
    // delete(): removes the lock file at the path; true when it is gone.
    static bool usun(const std::string& sciezka);

    std::string tekst() const;
    static std::optional<LockFile> zTekstu(const std::string& tekst);
};

} // namespace jx
