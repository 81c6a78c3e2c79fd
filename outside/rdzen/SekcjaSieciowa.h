#pragma once
// A section that only one workstation may be in at a time: an exclusive lock on a file
// in the data root, held until opusc (or the end of the process), which removes the file.
// The file gets the data root's group and write rights, so any user of the data root can take it
// over once its holder has ended; one made otherwise (an older program) is taken over when nobody
// holds it and the data root lets it be moved.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace jx {

class SekcjaSieciowa {
public:
    // The folder of the lock files; empty (the default): the data root, KatalogKorzenia.
    static void ustawKatalog(const std::string& katalog);

    // Enters the section; false when another workstation (or this one) is in it, or when its
    // lock file cannot be made (or there is no data root). With komunikat the refusal is also told to the user, with
    // the system's reason when the lock file is the cause.
    static bool wejdz(const std::string& nazwa, bool komunikat = false);
    // The same, untold: powod is "" when the section was entered or another workstation is in it,
    // else why its lock file cannot be made or taken (a folder or a link at its place, another
    // user's file that cannot be taken, the system's reason), naming the file, without a closing point.
    static bool wejdz(const std::string& nazwa, std::string& powod);
    static void opusc(const std::string& nazwa);
    static bool wSekcji(const std::string& nazwa);

    // The lock file of a section: the name made safe for a file name; empty without a data root.
    static std::string plikBlokady(const std::string& nazwa);

    // SekcjaSieciowa():new(name) and the object's own enter and leave.
    explicit SekcjaSieciowa(std::string nazwa) : nazwa_(std::move(nazwa)) {}
    bool wejdz() { return wejdz(nazwa_); }
    void opusc() { opusc(nazwa_); }

private:
    std::string nazwa_;
};

// The section held for a scope: entered at once or, when another workstation is in it, within
// `czekanie`; left when the object goes (unless it was held before the object came).
class WSekcjiSieciowej {
public:
    WSekcjiSieciowej(std::string nazwa, std::chrono::milliseconds czekanie);
    ~WSekcjiSieciowej();
    WSekcjiSieciowej(const WSekcjiSieciowej&) = delete;
    WSekcjiSieciowej& operator=(const WSekcjiSieciowej&) = delete;
    bool weszla() const { return weszla_; }
    // Why it was not entered when no other workstation holds it (SekcjaSieciowa::wejdz); "" else.
    const std::string& powod() const { return powod_; }

private:
    std::string nazwa_;
    bool weszla_ = false;
    bool wlasna_ = false;
    std::string powod_;
};

// Whether a file is a section's lock file ("Sekcja <name>.lck"): the state of a section in use
// or left by a killed program, never data, so archives leave it out.
bool plikSekcjiSieciowej(const std::filesystem::path& plik);

class ZnacznikZmiany;

// The start's finishing of a many-row change of one kind: nothing without its marker; in the
// kind's section, entered without waiting (another workstation in it is making such a change,
// and the marker is its own), `dokoncz` acts on the marker and gives what the user is to be
// told of a marker it leaves. True when there was a marker to act on. A section whose lock file
// cannot be made or taken is told with its reason, the marker left for the next start.
bool dokonczZmianeWSekcji(const ZnacznikZmiany& znacznik, const std::string& sekcja,
                          const std::function<std::string(const ZnacznikZmiany&)>& dokoncz);

} // namespace jx
