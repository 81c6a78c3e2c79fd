#include "SekcjaSieciowa.h"

#include "Komunikaty.h"
#include "OpisBledu.h"
#include "ZmiennePubliczne.h"
#include "ZnacznikZmiany.h"

#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace jx {

namespace {

struct Wejscie {
    std::string nazwa;
    int fd; // holds the lock
};

struct Stan {
    std::mutex blokada;
    std::string katalog;
    std::map<std::string, Wejscie> otwarte; // lock file -> the section entered with it
};

Stan& stan()
{
    static Stan s;
    return s;
}

// The folder shared by every workstation of the data: the one set, else the data root.
std::string katalogSekcji(const Stan& s)
{
    if (!s.katalog.empty()) return s.katalog;
    const Wartosc korzen = ZmiennePubliczne::pobierz("KatalogKorzenia");
    return korzen.jestTekstem() ? korzen.tekst() : std::string();
}

// The entry of a section: by its lock file, else by its name (the data root changed since).
std::map<std::string, Wejscie>::iterator wejscie(Stan& s, const std::string& nazwa, const std::string& plik)
{
    const auto it = s.otwarte.find(plik);
    if (it != s.otwarte.end()) return it;
    return std::find_if(s.otwarte.begin(), s.otwarte.end(), [&](const auto& w) { return w.second.nazwa == nazwa; });
}

bool tenSamPlik(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Locks the section's lock file. The one leaving removes the file while it still holds the
// lock, so a file locked here may be one no longer at its place (opened just before it went):
// only a lock on the file the path names now counts, else it is made or opened again.
// 0: entered; -1: another holds it; else the system's reason.
int zablokuj(const std::string& plik, int& fd)
{
    for (int proba = 0; proba < 100; ++proba) {
        // Never through a link in the shared folder: it would make or open a file elsewhere.
        fd = ::open(plik.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return errno;
        struct flock f {};
        f.l_type = F_WRLCK;
        f.l_whence = SEEK_SET;
        f.l_start = 0;
        f.l_len = 1;
        if (::fcntl(fd, F_SETLK, &f) != 0) {
            const int blad = errno;
            ::close(fd);
            if (blad == EACCES || blad == EAGAIN) return -1;
            if (blad == ESTALE) continue; // removed on the server meanwhile
            return blad;
        }
        struct stat otwarty {};
        struct stat naMiejscu {};
        int blad = 0;
        if (::fstat(fd, &otwarty) != 0)
            blad = errno;
        else if (::stat(plik.c_str(), &naMiejscu) != 0)
            blad = errno == ENOENT || errno == ESTALE ? 0 : errno;
        else if (tenSamPlik(otwarty, naMiejscu))
            return 0;
        ::close(fd);
        if (blad != 0) return blad;
    }
    return -1; // others keep entering and leaving: held for now
}

} // namespace

void SekcjaSieciowa::ustawKatalog(const std::string& katalog)
{
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    s.katalog = katalog;
}

std::string SekcjaSieciowa::plikBlokady(const std::string& nazwa)
{
    const std::string katalog = [] {
        auto& s = stan();
        std::lock_guard lock(s.blokada);
        return katalogSekcji(s);
    }();
    // Without a data root there is no folder shared with the other workstations.
    if (katalog.empty()) return {};
    // The name only labels the file: separators and dots cannot lead elsewhere.
    std::string bezpieczna;
    for (char c : nazwa)
        bezpieczna += (c == '/' || c == '\\' || c == ':' || c == '.') ? '_' : c;
    return (std::filesystem::path(katalog) / ("Sekcja " + bezpieczna + ".lck")).string();
}

bool plikSekcjiSieciowej(const std::filesystem::path& plik)
{
    const std::string n = plik.filename().string();
    return n.size() > 11 && n.compare(0, 7, "Sekcja ") == 0 &&
           QString::fromStdString(n.substr(n.size() - 4)).compare(".lck", Qt::CaseInsensitive) == 0;
}

bool SekcjaSieciowa::wejdz(const std::string& nazwa, bool komunikat)
{
    const std::string plik = plikBlokady(nazwa);
    auto& s = stan();
    bool weszlo = false;
    int blad = 0; // why the lock file could not be made or locked; 0 when another holds it
    if (!plik.empty()) {
        std::lock_guard lock(s.blokada);
        if (wejscie(s, nazwa, plik) == s.otwarte.end()) {
            int fd = -1;
            const int wynik = zablokuj(plik, fd);
            if (wynik == 0) {
                s.otwarte[plik] = Wejscie{nazwa, fd};
                weszlo = true;
            } else if (wynik > 0) {
                blad = wynik;
            }
        }
    }
    if (!weszlo && komunikat) {
        // Only a lock held elsewhere is another workstation's work; a lock file that cannot be
        // made or locked says why.
        if (plik.empty())
            NIEPOWODZENIE("Nie można rozpocząć operacji \"" + nazwa + "\": nie wybrano folderu danych programu.");
        else if (blad != 0)
            NIEPOWODZENIE("Nie można rozpocząć operacji \"" + nazwa + "\": nie można utworzyć pliku " + plik + " (" +
                          opisBleduSystemu(blad) + ").");
        else
            NIEPOWODZENIE("Operacja \"" + nazwa +
                          "\" jest w tej chwili wykonywana na innym stanowisku. Spróbuj ponownie później.");
    }
    return weszlo;
}

void SekcjaSieciowa::opusc(const std::string& nazwa)
{
    const std::string plik = plikBlokady(nazwa);
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    const auto it = wejscie(s, nazwa, plik);
    if (it == s.otwarte.end()) return;
    // The file goes while its lock is held, and only the file this section locked: whoever
    // opened it meanwhile sees it gone once it gets the lock, and makes a new one.
    struct stat otwarty {};
    struct stat naMiejscu {};
    if (::fstat(it->second.fd, &otwarty) == 0 && ::stat(it->first.c_str(), &naMiejscu) == 0 &&
        tenSamPlik(otwarty, naMiejscu))
        ::unlink(it->first.c_str());
    ::close(it->second.fd); // closing the descriptor releases the lock
    s.otwarte.erase(it);
}

bool SekcjaSieciowa::wSekcji(const std::string& nazwa)
{
    const std::string plik = plikBlokady(nazwa);
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    return wejscie(s, nazwa, plik) != s.otwarte.end();
}

WSekcjiSieciowej::WSekcjiSieciowej(std::string nazwa, std::chrono::milliseconds czekanie) : nazwa_(std::move(nazwa))
{
    if (SekcjaSieciowa::wSekcji(nazwa_)) {
        weszla_ = true;
        return;
    }
    const auto koniec = std::chrono::steady_clock::now() + czekanie;
    while (!(weszla_ = SekcjaSieciowa::wejdz(nazwa_)) && std::chrono::steady_clock::now() < koniec)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    wlasna_ = weszla_;
}

WSekcjiSieciowej::~WSekcjiSieciowej()
{
    if (wlasna_) SekcjaSieciowa::opusc(nazwa_);
}

bool dokonczZmianeWSekcji(const ZnacznikZmiany& znacznik, const std::string& sekcja,
                          const std::function<std::string(const ZnacznikZmiany&)>& dokoncz)
{
    if (!znacznik.jest()) return false;
    const WSekcjiSieciowej wSekcji(sekcja, std::chrono::milliseconds(0));
    if (!wSekcji.weszla() || !znacznik.jest()) return false;
    if (const std::string powod = dokoncz(znacznik); !powod.empty()) NIEPOWODZENIE(powod);
    return true;
}

} // namespace jx
