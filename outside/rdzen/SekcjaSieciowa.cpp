#include "SekcjaSieciowa.h"

#include "Komunikaty.h"
#include "OpisBledu.h"
#include "ZnacznikZmiany.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace jx {

namespace {

struct Stan {
    std::mutex blokada;
    std::string katalog;
    std::map<std::string, int> otwarte; // lock file -> descriptor holding the lock
};

Stan& stan()
{
    static Stan s;
    return s;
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
    // The name only labels the file: separators and dots cannot lead elsewhere.
    std::string bezpieczna;
    for (char c : nazwa)
        bezpieczna += (c == '/' || c == '\\' || c == ':' || c == '.') ? '_' : c;
    return (std::filesystem::path(stan().katalog) / ("Sekcja " + bezpieczna + ".lck")).string();
}

bool SekcjaSieciowa::wejdz(const std::string& nazwa, bool komunikat)
{
    const std::string plik = plikBlokady(nazwa);
    auto& s = stan();
    bool weszlo = false;
    int blad = 0; // why the lock file could not be made or locked; 0 when another holds it
    {
        std::lock_guard lock(s.blokada);
        if (s.otwarte.count(plik) == 0) {
            const int fd = ::open(plik.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (fd >= 0) {
                struct flock f {};
                f.l_type = F_WRLCK;
                f.l_whence = SEEK_SET;
                f.l_start = 0;
                f.l_len = 1;
                if (::fcntl(fd, F_SETLK, &f) == 0) {
                    s.otwarte[plik] = fd;
                    weszlo = true;
                } else {
                    if (errno != EACCES && errno != EAGAIN) blad = errno;
                    ::close(fd);
                }
            } else {
                blad = errno;
            }
        }
    }
    if (!weszlo && komunikat) {
        // Only a lock held elsewhere is another workstation's work; a lock file that cannot be
        // made or locked says why.
        if (blad != 0)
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
    const auto it = s.otwarte.find(plik);
    if (it == s.otwarte.end()) return;
    ::close(it->second); // closing the descriptor releases the lock
    s.otwarte.erase(it);
}

bool SekcjaSieciowa::wSekcji(const std::string& nazwa)
{
    const std::string plik = plikBlokady(nazwa);
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    return s.otwarte.count(plik) != 0;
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
