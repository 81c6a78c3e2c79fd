#include "Blokada.h"

#include "Aplikacja.h"
#include "Komunikaty.h"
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

std::string tekst(const char* nazwa) { return ZmiennePubliczne::pobierz(nazwa).jakoTekst(); }

std::string wielkie(std::string t)
{
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return t;
}

// The file of that name in the folder, whatever the case of its name; "" when none.
std::string znajdzPlik(const std::string& katalog, const std::string& nazwa)
{
    std::error_code blad;
    const fs::path dokladna = fs::path(katalog) / nazwa;
    if (fs::is_regular_file(dokladna, blad)) return dokladna.string();
    const std::string szukana = wielkie(nazwa);
    for (fs::directory_iterator it(katalog, blad), koniec; !blad && it != koniec; it.increment(blad))
        if (wielkie(it->path().filename().string()) == szukana && it->is_regular_file(blad)) return it->path().string();
    return {};
}

// The template goes in under a temporary name and is renamed into place, so that a second
// copy starting at the same moment never opens a half-copied control table.
void skopiujSzablon(const std::string& korzen)
{
    const std::string szablon = znajdzPlik(dolacz(tekst("KatalogRdzenia"), "Baza Danych/Szablon"), "Kontrola.dbf");
    if (szablon.empty()) return;
    std::error_code blad;
    const fs::path cel = fs::path(dolacz(korzen, "Kontrola.dbf"));
    const fs::path tymczasowy = fs::path(cel.string() + "." + std::to_string(::getpid()) + ".tmp");
    fs::copy_file(szablon, tymczasowy, fs::copy_options::overwrite_existing, blad);
    if (!blad) fs::rename(tymczasowy, cel, blad);
    if (blad) fs::remove(tymczasowy, blad);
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
    if (katalogKorzenia >= 0) return true;
    const int fd = ::open(korzen.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool zajety = errno == EWOULDBLOCK;
        ::close(fd);
        return !zajety;
    }
    katalogKorzenia = fd;
    return true;
}

} // namespace

void INICJALIZACJALOCK()
{
    const std::string korzen = tekst("KatalogKorzenia");
    if (znajdzPlik(korzen, "Kontrola.dbf").empty()) {
        std::error_code blad;
        fs::create_directories(korzen, blad);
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
}

bool maBlokadeKorzenia()
{
    std::lock_guard lock(blokadaStanu);
    return katalogKorzenia >= 0;
}

void zwolnijBlokadeKorzenia()
{
    std::lock_guard lock(blokadaStanu);
    if (katalogKorzenia < 0) return;
    ::flock(katalogKorzenia, LOCK_UN);
    ::close(katalogKorzenia);
    katalogKorzenia = -1;
}

} // namespace jx::shell
