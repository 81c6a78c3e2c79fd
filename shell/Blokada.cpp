/*
 * Takes and gives back the two locks on the data root. INICJALIZACJALOCK makes sure the control
 * table exists, locks the root folder, then the table; a refusal of either lock ends in
 * juzUruchomiony. The folder's descriptor and the flag daneWziete are shared state, read and
 * changed under blokadaStanu.
 */
#include "Blokada.h"
#include "PlikiDanych.h"

#include "Aplikacja.h"
#include "Komunikaty.h"
#include "Pliki.h"
#include "Katalogi.h"
#include "Sasiedzi.h"
#include "Sciezki.h"
#include "ZmiennePubliczne.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace jx::shell {

namespace {

std::mutex blokadaStanu;
int katalogKorzenia = -1; // descriptor of the locked data root
bool daneWziete = false;

std::string tekst(const char* nazwa) { return ZmiennePubliczne::pobierz(nazwa).jakoTekst(); }

// The file of that name in the folder, whatever the case of its name; "" when none.
std::string znajdzPlik(const std::string& katalog, const std::string& nazwa)
{
    const fs::path p = znajdzPlikBezWielkosciLiter(sciezkaZ(katalog), nazwa);
    std::error_code blad;
    return !p.empty() && fs::is_regular_file(p, blad) ? p.string() : std::string();
}

// Without a template nothing is copied and nothing reported; the caller finds out by looking for
// the table again.
void skopiujSzablon(const std::string& korzen)
{
    const std::string szablon = znajdzPlik(dolacz(tekst("KatalogRdzenia"), "Baza Danych/Szablon"), "Kontrola.dbf");
    if (!szablon.empty()) COPYFILE(szablon, dolacz(korzen, "Kontrola.dbf"));
}

[[noreturn]] void juzUruchomiony()
{
    if (auto app = aplikacja()) app->ZakonczLadowanie();
    const bool serwer = fs::exists(dolacz(tekst("KatalogProgramu"), nazwaPlikuSerwera()));
    BLADKRYTYCZNY(serwer ? "Program lub serwer aplikacji został już uruchomiony." : "Program został już uruchomiony.");
}

// false only when another process holds the data root; a file system without such locks
// (some network shares) leaves the control table's lock as the guard.
bool zablokujKorzen(const std::string& korzen)
{
    std::lock_guard lock(blokadaStanu);
    // A second flock through a new descriptor would collide with this process's own lock, so a
    // repeated call stops here.
    if (katalogKorzenia >= 0) return true;
    const int fd = ::open(korzen.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may overwrite it.
        const bool zajety = errno == EWOULDBLOCK;
        ::close(fd);
        return !zajety;
    }
    // The descriptor stays open because closing it would drop the lock.
    katalogKorzenia = fd;
    return true;
}

} // namespace

void INICJALIZACJALOCK()
{
    const std::string korzen = tekst("KatalogKorzenia");
    if (znajdzPlik(korzen, "Kontrola.dbf").empty()) {
        utworzFolderDanych(korzen, 0777, true);
        skopiujSzablon(korzen);
    }
    const std::string kontrola = znajdzPlik(korzen, "Kontrola.dbf");
    if (kontrola.empty()) {
        if (auto app = aplikacja()) app->ZakonczLadowanie();
        BLADKRYTYCZNY("Program nie odnalazł pliku \"Kontrola\" w katalogu " + korzen);
    }
    if (!zablokujKorzen(korzen)) juzUruchomiony();
    if (!otworzIZablokujKontrole(kontrola)) {
        zwolnijBlokadeKorzenia();
        juzUruchomiony();
    }
    // Locked only now: the mutex is not recursive, and zablokujKorzen and zwolnijBlokadeKorzenia
    // take it themselves.
    std::lock_guard lock(blokadaStanu);
    daneWziete = true;
}

bool trzymaDane()
{
    std::lock_guard lock(blokadaStanu);
    return daneWziete;
}

bool maBlokadeKorzenia()
{
    std::lock_guard lock(blokadaStanu);
    return katalogKorzenia >= 0;
}

void zwolnijBlokadeKorzenia()
{
    zwolnijKontrole();
    std::lock_guard lock(blokadaStanu);
    // Cleared before the descriptor is checked, since a run can hold the data without the folder's
    // lock when that lock was unavailable.
    daneWziete = false;
    if (katalogKorzenia < 0) return;
    ::flock(katalogKorzenia, LOCK_UN);
    ::close(katalogKorzenia);
    katalogKorzenia = -1;
}

} // namespace jx::shell
