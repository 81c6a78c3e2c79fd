#include "PlikiDanych.h"

#include "BladWykonania.h"
#include "OpisBledu.h"
#include "Sciezki.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace jx {

namespace fs = std::filesystem;

namespace {

fs::path bezKoncowegoSeparatora(fs::path p)
{
    while (p.has_relative_path() && !p.has_filename())
        p = p.parent_path();
    return p;
}

fs::path bezwzglednaNormalna(const fs::path& p)
{
    std::error_code e;
    const fs::path b = p.is_absolute() ? p : fs::absolute(p, e);
    return bezKoncowegoSeparatora(b.lexically_normal());
}

// The folder the walk starts from (the one holding the data root, so the data root's own name is
// checked too) and the path from there; false when the file does not lie under the data root.
bool drogaOdKorzenia(const fs::path& plik, fs::path& kotwica, fs::path& droga)
{
    const fs::path korzen = korzenDanych();
    if (korzen.empty()) return false;
    const fs::path p = bezwzglednaNormalna(plik);
    auto k = korzen.begin();
    auto i = p.begin();
    for (; k != korzen.end(); ++k, ++i)
        if (i == p.end() || *i != *k) return false;
    if (i == p.end()) return false; // the data root itself
    kotwica = korzen.has_relative_path() ? korzen.parent_path() : korzen;
    droga = korzen.has_relative_path() ? korzen.filename() : fs::path();
    for (; i != p.end(); ++i)
        droga /= *i;
    return true;
}

// openat2's resolution where the kernel has it: no link on any name, nothing above the start.
std::atomic<bool> bezOpenat2{false};

int otworzPonizej(int folder, const fs::path& droga, int flagi, mode_t tryb)
{
    if (!bezOpenat2.load(std::memory_order_relaxed)) {
        open_how jak{};
        jak.flags = static_cast<std::uint64_t>(flagi);
        jak.mode = (flagi & (O_CREAT | O_TMPFILE)) ? tryb : 0;
        jak.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
        const long fd = ::syscall(SYS_openat2, folder, droga.c_str(), &jak, sizeof jak);
        if (fd >= 0) return static_cast<int>(fd);
        if (errno == EXDEV) errno = ELOOP;
        if (errno != ENOSYS && errno != EPERM && errno != E2BIG) return -1;
        if (errno == ENOSYS) bezOpenat2.store(true, std::memory_order_relaxed);
    }
    // A walk: each folder on the way opened without following a link.
    int biezacy = folder;
    const auto zamknij = [&] {
        if (biezacy != folder) {
            const int zachowany = errno;
            ::close(biezacy);
            errno = zachowany;
        }
    };
    auto it = droga.begin();
    for (;;) {
        const std::string nazwa = it->string();
        if (++it == droga.end()) break;
        const int nastepny = ::openat(biezacy, nazwa.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (nastepny < 0) {
            struct stat st {};
            if (errno == ENOTDIR && ::fstatat(biezacy, nazwa.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(st.st_mode))
                errno = ELOOP;
            zamknij();
            return -1;
        }
        zamknij();
        biezacy = nastepny;
    }
    const int fd = ::openat(biezacy, fs::path(droga).filename().c_str(), flagi | O_NOFOLLOW, tryb);
    zamknij();
    return fd;
}

} // namespace

fs::path korzenDanych()
{
    const Wartosc k = ZmiennePubliczne::pobierz("KatalogKorzenia");
    if (!k.jestTekstem()) return {};
    const std::string t = ALLTRIM(k.tekst());
    if (t.empty()) return {};
    return bezwzglednaNormalna(sciezkaZ(t));
}

fs::path dowiazanieNaSciezce(const fs::path& plik)
{
    fs::path kotwica, droga;
    if (!drogaOdKorzenia(plik, kotwica, droga)) return {};
    fs::path p = kotwica;
    for (const fs::path& nazwa : droga) {
        p /= nazwa;
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) return {};
        if (S_ISLNK(st.st_mode)) return p;
    }
    return {};
}

std::string opisDowiazaniaNaSciezce(const fs::path& plik, const fs::path& dowiazanie)
{
    if (bezwzglednaNormalna(plik) == bezwzglednaNormalna(dowiazanie))
        return "Plik \"" + plik.string() +
               "\" jest dowiązaniem symbolicznym: nic nie zostanie przez nie odczytane ani zapisane.";
    return "Ścieżka \"" + plik.string() + "\" prowadzi przez dowiązanie symboliczne \"" + dowiazanie.string() +
           "\": nic nie zostanie przez nie odczytane ani zapisane.";
}

void odmowDowiazanNaSciezce(const fs::path& plik)
{
    const fs::path d = dowiazanieNaSciezce(plik);
    if (!d.empty()) throw BladWykonania(opisDowiazaniaNaSciezce(plik, d));
}

int otworzPlikDanych(const fs::path& plik, int flagi, mode_t tryb)
{
    flagi |= O_CLOEXEC;
    fs::path kotwica, droga;
    if (!drogaOdKorzenia(plik, kotwica, droga)) return ::open(plik.c_str(), flagi, tryb);
    const int folder = ::open(kotwica.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return -1;
    const int fd = otworzPonizej(folder, droga, flagi, tryb);
    const int zachowany = errno;
    ::close(folder);
    errno = zachowany;
    return fd;
}

std::string czytajPlikDanych(const fs::path& plik, std::size_t najwiecej)
{
    const int fd = otworzPlikDanych(plik, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return {};
    std::string w;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        w.resize(najwiecej);
        std::size_t ile = 0;
        while (ile < najwiecej) {
            const ssize_t n = ::pread(fd, w.data() + ile, najwiecej - ile, static_cast<off_t>(ile));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            ile += static_cast<std::size_t>(n);
        }
        w.resize(ile);
    }
    ::close(fd);
    return w;
}

std::string powodOtwarciaPlikuDanych(const fs::path& plik, int blad)
{
    if (blad == ELOOP)
        if (const fs::path d = dowiazanieNaSciezce(plik); !d.empty()) return opisDowiazaniaNaSciezce(plik, d);
    return opisBleduSystemu(blad);
}

} // namespace jx
