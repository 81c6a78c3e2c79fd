#include "SekcjaSieciowa.h"

#include "Komunikaty.h"
#include "OpisBledu.h"
#include "PlikiDanych.h"
#include "ZmiennePubliczne.h"
#include "ZnacznikZmiany.h"

#include <QString>

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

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

// A shared lock of the file open as fd (a descriptor open for reading is enough): while it is
// held nobody can lock the file for a section. 0: taken; -1: someone holds the file's lock; else
// the system's reason.
int zablokujDoOdczytu(int fd)
{
    struct flock f {};
    f.l_type = F_RDLCK;
    f.l_whence = SEEK_SET;
    f.l_start = 0;
    f.l_len = 1;
    if (::fcntl(fd, F_SETLK, &f) == 0) return 0;
    return errno == EACCES || errno == EAGAIN ? -1 : errno;
}

// The file beside a section's lock file that serialises its takeovers: only its holder may move
// a lock file aside. Locked with flock, which a descriptor open for reading is enough for, so that
// the file of any user serves; it stays (removing it would race as the lock file would).
std::string plikPrzejecia(const std::string& plik)
{
    return plik.substr(0, plik.size() - 4) + ".przejmowanie" + plik.substr(plik.size() - 4);
}

// A lock file this user may not open for writing (another user's, left by a program that ended):
// taken over when nobody holds it, by moving it aside and letting the caller make a new one.
// Only the file locked here is ever moved: under the takeover lock (no other takeover moves
// anything meanwhile) it is locked for reading (nobody can lock it for a section meanwhile), and
// the path must still name it; a holder can only remove its own file, and nobody can hold this
// one, so the path names it until the move. Whoever opened it before the move finds the path
// naming another file once it gets the lock, and opens that one.
// 0: taken, or the path changed (try again); -1: held; else the system's reason.
void prawaJakFolderu(int fd, const std::string& plik);

int przejmij(const std::string& plik)
{
    const std::string straz = plikPrzejecia(plik);
    int fdStrazy = otworzPlikDanych(straz, O_RDONLY | O_CREAT | O_NOFOLLOW, 0666);
    if (fdStrazy < 0) fdStrazy = otworzPlikDanych(straz, O_RDONLY | O_NOFOLLOW);
    if (fdStrazy < 0) return errno;
    // Every user of the folder takes over through this file: it gets the rights a lock file gets.
    prawaJakFolderu(fdStrazy, straz);
    struct stat stStrazy {};
    const int bladStrazy = ::fstat(fdStrazy, &stStrazy) != 0 ? errno : !S_ISREG(stStrazy.st_mode) ? EACCES : 0;
    if (bladStrazy != 0) {
        ::close(fdStrazy);
        return bladStrazy;
    }
    // Another takeover under way: this one waits its turn, which is short (a move).
    while (::flock(fdStrazy, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int blad = errno;
        ::close(fdStrazy);
        return blad;
    }
    int wynik = 0;
    const int fd = otworzPlikDanych(plik, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    struct stat st {};
    struct stat naMiejscu {};
    if (fd < 0) {
        // Gone (its holder left, another took it over): the caller tries again.
        wynik = errno == ENOENT || errno == ESTALE ? 0 : errno;
    } else {
        wynik = ::fstat(fd, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? EACCES : 0;
        if (wynik == 0) wynik = zablokujDoOdczytu(fd);
        // Replaced since it was opened: nothing is moved, the caller opens what stands there now.
        const bool zamieniony = wynik == 0 && (::lstat(plik.c_str(), &naMiejscu) != 0 || !tenSamPlik(naMiejscu, st));
        // Still a section's lock file by its name, so archives pass over one a crash left.
        const std::string obok = plik.substr(0, plik.size() - 4) + ".przejmowany-" + std::to_string(::getpid()) +
                                 plik.substr(plik.size() - 4);
        if (wynik == 0 && !zamieniony && przemianujPlikDanych(plik, obok) != 0) wynik = errno;
        if (wynik == 0 && !zamieniony) {
            struct stat przeniesiony {};
            if (::lstat(obok.c_str(), &przeniesiony) == 0 && tenSamPlik(przeniesiony, st))
                usunNazwePlikuDanych(obok);
            else // never expected: whatever was moved goes back unless another file took its place
                przemianujPlikDanych(obok, plik, RENAME_NOREPLACE);
        }
        ::close(fd); // and with it the shared lock
    }
    ::close(fdStrazy); // and with it the takeover lock
    return wynik;
}

// A new lock file may be taken over by every user who may write into the shared folder: it
// gets the folder's group and the folder's group and other write rights.
void prawaJakFolderu(int fd, const std::string& plik)
{
    struct stat folder {};
    struct stat st {};
    if (::stat(std::filesystem::path(plik).parent_path().c_str(), &folder) != 0 || ::fstat(fd, &st) != 0) return;
    if (st.st_uid != ::geteuid()) return;
    if (st.st_gid != folder.st_gid) (void)::fchown(fd, static_cast<uid_t>(-1), folder.st_gid);
    const mode_t prawa = S_IRUSR | S_IWUSR | (folder.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH));
    if ((st.st_mode & 07777) != prawa) (void)::fchmod(fd, prawa);
}

// Locks the section's lock file. The one leaving removes the file while it still holds the
// lock, so a file locked here may be one no longer at its place (opened just before it went):
// only a lock on the file the path names now counts, else it is made or opened again.
// 0: entered; -1: another holds it; else the system's reason.
int zablokuj(const std::string& plik, int& fd)
{
    for (int proba = 0; proba < 100; ++proba) {
        // Never through a link in the shared folder: it would make or open a file elsewhere.
        fd = otworzPlikDanych(plik, O_RDWR | O_CREAT | O_NOFOLLOW, 0666);
        if (fd < 0 && errno == EACCES) {
            const int wynik = przejmij(plik);
            if (wynik != 0) return wynik;
            continue;
        }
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
        else if (tenSamPlik(otwarty, naMiejscu)) {
            prawaJakFolderu(fd, plik);
            return 0;
        }
        ::close(fd);
        if (blad != 0) return blad;
    }
    return -1; // others keep entering and leaving: held for now
}

// Whether a program holds the section's lock on the file at the path now (false too when that
// cannot be seen: a file this user may not read).
bool zablokowany(const std::string& plik)
{
    const int fd = otworzPlikDanych(plik, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    f.l_start = 0;
    f.l_len = 1;
    const bool trzymany = ::fcntl(fd, F_GETLK, &f) != 0 || f.l_type != F_UNLCK;
    ::close(fd);
    return trzymany;
}

std::string nazwaUzytkownika(uid_t uid)
{
    struct passwd pw {};
    struct passwd* wynik = nullptr;
    std::vector<char> bufor(4096);
    if (::getpwuid_r(uid, &pw, bufor.data(), bufor.size(), &wynik) == 0 && wynik && wynik->pw_name)
        return wynik->pw_name;
    return "numer " + std::to_string(uid);
}

// Why the section's lock file cannot be made or taken, for the user: what stands at its place
// when it is not a lock file this user may take, else the system's reason.
std::string opisNiemoznosci(const std::string& plik, int blad)
{
    namespace fs = std::filesystem;
    struct stat st {};
    if (::lstat(plik.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return "w miejscu pliku " + plik + " jest folder. Usuń lub przenieś ten folder";
        if (S_ISLNK(st.st_mode)) {
            std::error_code e;
            const fs::path cel = fs::read_symlink(plik, e);
            const bool celIstnieje = fs::exists(fs::path(plik), e);
            return "w miejscu pliku " + plik + " jest dowiązanie " +
                   (celIstnieje ? std::string("do ") : std::string("do nieistniejącego pliku ")) + cel.string() +
                   ". Usuń to dowiązanie";
        }
        if (!S_ISREG(st.st_mode)) return "w miejscu pliku " + plik + " jest plik specjalny. Usuń lub przenieś ten plik";
        // The takeover's own file, made by an older program with its maker's rights only, is
        // what blocks then: that file is named.
        const std::string straz = plikPrzejecia(plik);
        struct stat stStrazy {};
        if (st.st_uid != ::geteuid() && ::lstat(straz.c_str(), &stStrazy) == 0 && stStrazy.st_uid != ::geteuid() &&
            ::access(straz.c_str(), R_OK) != 0)
            return "plik " + straz + " należy do innego użytkownika (" + nazwaUzytkownika(stStrazy.st_uid) +
                   ") i nie można go otworzyć (" + opisBleduSystemu(EACCES) +
                   "), więc nie można przejąć pliku " + plik +
                   ". Jeżeli na żadnym stanowisku nie trwa ta operacja, usuń plik " + straz;
        if (st.st_uid != ::geteuid())
            return "plik " + plik + " należy do innego użytkownika (" + nazwaUzytkownika(st.st_uid) +
                   ") i nie można go przejąć (" + opisBleduSystemu(blad) +
                   "). Jeżeli na żadnym stanowisku nie trwa ta operacja, usuń ten plik";
    }
    return "nie można utworzyć pliku " + plik + " (" + opisBleduSystemu(blad) + ")";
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

bool SekcjaSieciowa::wejdz(const std::string& nazwa, std::string& powod)
{
    powod.clear();
    const std::string plik = plikBlokady(nazwa);
    if (plik.empty()) {
        powod = "nie wybrano folderu danych programu";
        return false;
    }
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    if (wejscie(s, nazwa, plik) != s.otwarte.end()) return false;
    int fd = -1;
    const int wynik = zablokuj(plik, fd);
    if (wynik == 0) {
        s.otwarte[plik] = Wejscie{nazwa, fd};
        return true;
    }
    // A file another program holds right now is its section: no reason to tell, and never one
    // to remove.
    if (wynik > 0 && !zablokowany(plik)) powod = opisNiemoznosci(plik, wynik);
    return false;
}

bool SekcjaSieciowa::wejdz(const std::string& nazwa, bool komunikat)
{
    std::string powod;
    const bool weszlo = wejdz(nazwa, powod);
    if (!weszlo && komunikat) {
        // Only a lock held elsewhere is another workstation's work; a lock file that cannot be
        // made or locked says why.
        if (!powod.empty())
            NIEPOWODZENIE("Nie można rozpocząć operacji \"" + nazwa + "\": " + powod + ".");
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
        usunNazwePlikuDanych(it->first);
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
    while (!(weszla_ = SekcjaSieciowa::wejdz(nazwa_, powod_)) && std::chrono::steady_clock::now() < koniec)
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
    if (!wSekcji.weszla() && !wSekcji.powod().empty())
        NIEPOWODZENIE(znacznik.opisPozostawionego("nie mógł zostać teraz użyty do dokończenia przerwanej zmiany: "
                                                  "nie można rozpocząć operacji \"" +
                                                  sekcja + "\": " + wSekcji.powod() +
                                                  ". Zmiana zostanie dokończona przy następnym uruchomieniu programu"));
    if (!wSekcji.weszla() || !znacznik.jest()) return false;
    if (const std::string powod = dokoncz(znacznik); !powod.empty()) NIEPOWODZENIE(powod);
    return true;
}

} // namespace jx
