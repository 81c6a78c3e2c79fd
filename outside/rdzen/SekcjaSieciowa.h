#pragma once
// A section that only one workstation may be in at a time: an exclusive lock on a file
// in the data root, held until opusc (or the end of the process).

#include <string>

namespace jx {

class SekcjaSieciowa {
public:
    // The data root where the lock files live (set when the company is chosen).
    static void ustawKatalog(const std::string& katalog);

    // Enters the section; false when another workstation (or this one) is in it, or when its
    // lock file cannot be made. With komunikat the refusal is also told to the user, with the
    // system's reason when the lock file is the cause.
    static bool wejdz(const std::string& nazwa, bool komunikat = false);
    static void opusc(const std::string& nazwa);
    static bool wSekcji(const std::string& nazwa);

    // The lock file of a section: the name made safe for a file name.
    static std::string plikBlokady(const std::string& nazwa);

    // SekcjaSieciowa():new(name) and the object's own enter and leave.
    explicit SekcjaSieciowa(std::string nazwa) : nazwa_(std::move(nazwa)) {}
    bool wejdz() { return wejdz(nazwa_); }
    void opusc() { opusc(nazwa_); }

private:
    std::string nazwa_;
};

} // namespace jx
