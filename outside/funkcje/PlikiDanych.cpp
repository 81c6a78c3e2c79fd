/*
 * Works on files by opening a folder first and then acting on a bare name relative to it, so that
 * below the data root no symbolic link on the way is followed. A path is split by drogaOdKorzenia
 * into an anchor folder, which is followed, and the names below it, which otworzPonizej resolves
 * with openat2 or a walk name by name. Changes to names start from a parent folder opened by
 * otworzFolder, while otworzPlikDanych opens the file itself. Errors travel in errno, so it is
 * saved before clean-up calls, and the functions that return text turn it into a message, mostly
 * through powod.
 */
#include "PlikiDanych.h"

#include "BladWykonania.h"
#include "OpisBledu.h"
#include "Sciezki.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>
#include <vector>

namespace jx {

namespace fs = std::filesystem;

namespace {

// A path ending in a separator has an empty filename(), so its last name would be lost: "/a/b/"
// becomes "/a/b", whose filename() is "b". has_relative_path() ends the loop at "/", which is its
// own parent_path() and would be stripped forever.
fs::path bezKoncowegoSeparatora(fs::path p)
{
    while (p.has_relative_path() && !p.has_filename())
        p = p.parent_path();
    return p;
}

// Works on the text of the path and needs no file to exist: ".." is cancelled against the name
// before it, so "/d/x/../y" gives "/d/y" even where x is a link. If fs::absolute fails, the result
// is an empty path.
fs::path bezwzglednaNormalna(const fs::path& p)
{
    std::error_code e;
    const fs::path b = p.is_absolute() ? p : fs::absolute(p, e);
    return bezKoncowegoSeparatora(b.lexically_normal());
}

// The path of plik from the folder od (which must hold it) on: false when it does not lie below.
bool drogaOd(const fs::path& od, const fs::path& plik, fs::path& droga)
{
    const fs::path p = bezwzglednaNormalna(plik);
    auto k = od.begin();
    auto i = p.begin();
    // Whole names are compared, not characters: with od "/a/Dane", the path "/a/Dane2/x" fails at
    // the third element, while "/a/Dane/2024/x" leaves "2024/x". Only plik is normalized here, so
    // od must come in already normalized.
    for (; k != od.end(); ++k, ++i)
        if (i == p.end() || *i != *k) return false;
    // A path equal to od does not lie below it, so true means that droga holds at least one name.
    // otworzFolder handles the equal case separately.
    if (i == p.end()) return false;
    droga.clear();
    for (; i != p.end(); ++i)
        droga /= *i;
    return true;
}

// The folder the walk starts from (the one holding the data root, so the data root's own name is
// checked too) and the path from there; false when the file does not lie under the data root.
bool drogaOdKorzenia(const fs::path& plik, fs::path& kotwica, fs::path& droga)
{
    // With the root "/srv/app/Dane" and the file "/srv/app/Dane/2024/t", kotwica becomes
    // "/srv/app" and droga "Dane/2024/t".
    const fs::path korzen = korzenDanych();
    if (korzen.empty()) return false;
    fs::path ponizej;
    if (!drogaOd(korzen, plik, ponizej)) return false;
    // A root of "/" has no folder above it and no name to check, so it is its own anchor and droga
    // starts with the first name below it.
    kotwica = korzen.has_relative_path() ? korzen.parent_path() : korzen;
    droga = korzen.has_relative_path() ? korzen.filename() : fs::path();
    droga /= ponizej;
    return true;
}

// openat2's resolution where the kernel has it: no link on any name, nothing above the start.
std::atomic<bool> bezOpenat2{false};

// The descriptor folder stays the caller's and is never closed here; the ones opened on the way
// are. The result is a new descriptor, or -1 with errno.
int otworzPonizej(int folder, const fs::path& droga, int flagi, mode_t tryb)
{
    // Relaxed order is enough, because the flag only saves a call that is bound to fail: a thread
    // that does not see it yet gets ENOSYS itself and goes on to the walk.
    if (!bezOpenat2.load(std::memory_order_relaxed)) {
        open_how jak{};
        jak.flags = static_cast<std::uint64_t>(flagi);
        // openat ignores a mode it has no use for, but openat2 answers EINVAL to a nonzero one
        // when nothing can be created.
        jak.mode = (flagi & (O_CREAT | O_TMPFILE)) ? tryb : 0;
        jak.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
        const long fd = ::syscall(SYS_openat2, folder, droga.c_str(), &jak, sizeof jak);
        if (fd >= 0) return static_cast<int>(fd);
        // RESOLVE_BENEATH reports a path leaving the start folder as EXDEV. Turned into ELOOP, it
        // reaches the callers as the same refusal as a link.
        if (errno == EXDEV) errno = ELOOP;
        // These three can mean that the call itself is not to be had here (no such call, barred by
        // a filter, structure size not known), so the walk gets its turn. Any other error is about
        // the path and is final.
        if (errno != ENOSYS && errno != EPERM && errno != E2BIG) return -1;
        // Only ENOSYS holds for the whole process. EPERM can also concern this one file, so the
        // next path tries openat2 again.
        if (errno == ENOSYS) bezOpenat2.store(true, std::memory_order_relaxed);
    }
    // A walk: each folder on the way opened without following a link.
    int biezacy = folder;
    // Closes the current step unless it is the caller's folder, and keeps errno, which close could
    // overwrite before the caller reads it.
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
        // The last name leaves the loop unopened, since it needs the caller's flags and need not
        // be a folder. For "Dane/2024/t" the loop opens Dane and 2024.
        if (++it == droga.end()) break;
        const int nastepny = ::openat(biezacy, nazwa.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (nastepny < 0) {
            struct stat st {};
            // With O_DIRECTORY and O_NOFOLLOW together a link is reported as ENOTDIR, just like a
            // plain file. A look at the name itself tells the two apart, so that a link ends in
            // ELOOP here as it does with openat2.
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

// The variable is read at each call, so a changed root counts from the next operation on. A value
// that is not text, or is empty after ALLTRIM, means no root, and drogaOdKorzenia then answers
// false for every path.
fs::path korzenDanych()
{
    const Wartosc k = ZmiennePubliczne::pobierz("KatalogKorzenia");
    if (!k.jestTekstem()) return {};
    const std::string t = ALLTRIM(k.tekst());
    if (t.empty()) return {};
    return bezwzglednaNormalna(sciezkaZ(t));
}

// Serves to name a link, not to guard an open: the opening functions resolve the path by
// themselves. It asks about one longer prefix at a time, so the link nearest the root is the one
// returned.
fs::path dowiazanieNaSciezce(const fs::path& plik)
{
    fs::path kotwica, droga;
    if (!drogaOdKorzenia(plik, kotwica, droga)) return {};
    fs::path p = kotwica;
    for (const fs::path& nazwa : droga) {
        p /= nazwa;
        struct stat st {};
        // Past a name that does not exist there is nothing further to look at, so the search ends
        // with no link found.
        if (::lstat(p.c_str(), &st) != 0) return {};
        if (S_ISLNK(st.st_mode)) return p;
    }
    return {};
}

std::string opisDowiazaniaNaSciezce(const fs::path& plik, const fs::path& dowiazanie)
{
    // Both sides are normalized, since plik may be relative or end in a separator while dowiazanie
    // is built from the absolute anchor.
    if (bezwzglednaNormalna(plik) == bezwzglednaNormalna(dowiazanie))
        return "Plik \"" + plik.string() +
               "\" jest dowiązaniem symbolicznym: nic nie zostanie przez nie odczytane ani zapisane.";
    return "Ścieżka \"" + plik.string() + "\" prowadzi przez dowiązanie symboliczne \"" + dowiazanie.string() +
           "\": nic nie zostanie przez nie odczytane ani zapisane.";
}

void odmowDowiazanNaSciezce(const fs::path& plik)
{
    // A path outside the data root passes, because no link is looked for on it.
    const fs::path d = dowiazanieNaSciezce(plik);
    if (!d.empty()) throw BladWykonania(opisDowiazaniaNaSciezce(plik, d));
}

namespace {

// open(2) of a path below the folder kotwica (followed), no link on any name of droga.
int otworzOd(const fs::path& kotwica, const fs::path& droga, int flagi, mode_t tryb)
{
    // O_PATH is enough for a starting point and does not require the right to read the folder.
    const int folder = ::open(kotwica.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return -1;
    const int fd = otworzPonizej(folder, droga, flagi | O_CLOEXEC, tryb);
    // The opened descriptor does not depend on folder, which can go at once; only errno has to
    // outlive the close.
    const int zachowany = errno;
    ::close(folder);
    errno = zachowany;
    return fd;
}

// How many names the folder (opened through the door) gives the file st is.
nlink_t nazwWFolderze(const fs::path& kotwica, const fs::path& folder, const struct stat& st)
{
    // Listing needs O_RDONLY, as an O_PATH descriptor cannot be read. A folder that cannot be
    // opened or listed counts as 0 names, which is below any link count, so bezInnychNazw then
    // refuses the file.
    const int fd = otworzOd(kotwica, folder, O_RDONLY | O_DIRECTORY, 0);
    if (fd < 0) return 0;
    DIR* d = ::fdopendir(fd);
    if (d == nullptr) {
        ::close(fd);
        return 0;
    }
    nlink_t ile = 0;
    while (const dirent* w = ::readdir(d)) {
        struct stat s {};
        // d_ino is a cheap first filter. An inode number is unique only within one device, so a
        // match is confirmed by fstatat with st_dev as well. The descriptor now belongs to d and
        // is closed with it.
        if (w->d_ino == st.st_ino && ::fstatat(::dirfd(d), w->d_name, &s, AT_SYMLINK_NOFOLLOW) == 0 &&
            s.st_dev == st.st_dev && s.st_ino == st.st_ino)
            ++ile;
    }
    ::closedir(d);
    return ile;
}

// A file that another name shares is not written: the other name may lie outside the data.
// Names all in the file's own folder (one set aside beside it) lead nowhere else.
int bezInnychNazw(int fd, bool obcinaj, const fs::path& kotwica, const fs::path& droga)
{
    // Takes over fd: it is either returned or closed. With st_nlink 2 and both names in the
    // folder, 2 < 2 is false and the file may be written; with one of them elsewhere, 1 < 2 gives
    // EMLINK.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1 &&
        nazwWFolderze(kotwica, droga.parent_path(), st) < st.st_nlink) {
        ::close(fd);
        errno = EMLINK;
        return -1;
    }
    // The cut held back by otworzPlikDanych is made here, after the names were counted, so a
    // refused file keeps its content.
    if (obcinaj && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
        const int zachowany = errno;
        ::close(fd);
        errno = zachowany;
        return -1;
    }
    return fd;
}

// A folder's path without the data root: the folder holding it is the anchor (od), or, with od
// empty, the data root's rules; -1 with errno.
int otworzFolder(const fs::path& folder, const fs::path& od, int flagi)
{
    // A folder neither below od nor equal to it falls through to the data root's rules.
    if (!od.empty()) {
        fs::path droga;
        const fs::path kotwica = bezwzglednaNormalna(od);
        if (drogaOd(kotwica, folder, droga)) return otworzOd(kotwica, droga, flagi | O_DIRECTORY, 0);
        // The start folder itself is followed, so it gets a plain open.
        if (bezwzglednaNormalna(folder) == kotwica) return ::open(kotwica.c_str(), flagi | O_DIRECTORY | O_CLOEXEC);
    }
    fs::path kotwica, droga;
    if (drogaOdKorzenia(folder, kotwica, droga)) return otworzOd(kotwica, droga, flagi | O_DIRECTORY, 0);
    // The data root's own folder (the one holding Wersja.xml) is named from the folder above it.
    const fs::path korzen = korzenDanych();
    // drogaOd answers false for the root itself, which is not below itself. Without this case a
    // link in the root's place would be followed by the plain open at the end.
    if (!korzen.empty() && korzen.has_relative_path() && bezwzglednaNormalna(folder) == korzen)
        return otworzOd(korzen.parent_path(), korzen.filename(), flagi | O_DIRECTORY, 0);
    return ::open(bezwzglednaNormalna(folder).c_str(), flagi | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

int otworzPlikDanych(const fs::path& plik, int flagi, mode_t tryb)
{
    flagi |= O_CLOEXEC;
    fs::path kotwica, droga;
    if (!drogaOdKorzenia(plik, kotwica, droga)) return ::open(plik.c_str(), flagi, tryb);
    // An O_PATH descriptor cannot write, whatever its access bits say, so it skips the count of
    // names.
    const bool zapis = (flagi & O_ACCMODE) != O_RDONLY && !(flagi & O_PATH);
    const bool obcinaj = zapis && (flagi & O_TRUNC);
    // O_TRUNC is taken out because open would empty the file before its names could be counted;
    // obcinaj carries the request on to bezInnychNazw.
    const int fd = otworzOd(kotwica, droga, obcinaj ? flagi & ~O_TRUNC : flagi, tryb);
    if (fd < 0 || !zapis) return fd;
    return bezInnychNazw(fd, obcinaj, kotwica, droga);
}

int otworzFolderDanych(const fs::path& folder)
{
    return otworzFolder(folder, {}, O_PATH);
}

namespace {

// The reason of a failed step on plik, the link on its way named.
std::string powod(const fs::path& plik, int blad)
{
    // An errno of 0 would be described as success, so an unknown reason becomes EIO.
    return powodOtwarciaPlikuDanych(plik, blad != 0 ? blad : EIO);
}

bool zapiszWszystko(int fd, std::string_view tresc)
{
    // write may take only a part: of 10 bytes it may accept 4, and the next round sends the
    // remaining 6 from offset 4. Empty text makes no call and succeeds.
    for (std::size_t od = 0; od < tresc.size();) {
        const ssize_t n = ::write(fd, tresc.data() + od, tresc.size() - od);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, yet the caller reads it as the reason.
            if (n == 0) errno = EIO;
            return false;
        }
        od += static_cast<std::size_t>(n);
    }
    return true;
}

// Removes the folder's entries (fd open on it for reading), links as names only.
bool usunWpisy(int fd, bool podfoldery)
{
    // closedir closes the descriptor it was given, while fd is still needed for the removals,
    // hence the copy. Both share one read position, so fd should be freshly opened or the listing
    // starts part way.
    const int kopia = ::dup(fd);
    if (kopia < 0) return false;
    DIR* d = ::fdopendir(kopia);
    if (d == nullptr) {
        ::close(kopia);
        return false;
    }
    // The names are collected before anything is removed, since what readdir returns for a folder
    // changing under it is not defined.
    std::vector<std::string> nazwy;
    while (const dirent* w = ::readdir(d)) {
        const std::string n = w->d_name;
        if (n != "." && n != "..") nazwy.push_back(n);
    }
    ::closedir(d);
    bool wszystko = true;
    for (const std::string& n : nazwy) {
        struct stat st {};
        if (::fstatat(fd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // Folders left in place on request do not count as a failure.
            if (!podfoldery) continue;
            // O_NOFOLLOW still matters after the check above: if the name has become a link in the
            // meantime, the open fails and nothing behind it is touched.
            const int pod = ::openat(fd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (pod < 0) {
                wszystko = false;
                continue;
            }
            // One descriptor stays open for each level of depth while the recursion runs.
            const bool pusty = usunWpisy(pod, true);
            ::close(pod);
            if (!pusty || ::unlinkat(fd, n.c_str(), AT_REMOVEDIR) != 0) wszystko = false;
            continue;
        }
        // A name that somebody else removed first is gone as wanted. Other failures are noted and
        // the loop goes on, so as much as possible is removed.
        if (::unlinkat(fd, n.c_str(), 0) != 0 && errno != ENOENT) wszystko = false;
    }
    return wszystko;
}

} // namespace

std::string zapiszPlikDanych(const fs::path& plik, std::string_view tresc, mode_t tryb, std::string_view przyrostek)
{
    const fs::path nazwa = bezKoncowegoSeparatora(plik).filename();
    const fs::path folderPliku = bezwzglednaNormalna(plik).parent_path();
    // Opened for reading because this descriptor is synced at the end, and fsync refuses one
    // opened with O_PATH.
    const int folder = otworzFolder(folderPliku, {}, O_RDONLY);
    if (folder < 0) return powod(plik, errno);
    // For "t" and ".tmp" this is "t.tmp". It lies in the same folder as the target, so the rename
    // stays within one folder and swaps the content in a single step.
    const std::string tymczasowy = nazwa.string() + std::string(przyrostek);
    // Made afresh: O_EXCL never follows a link, and what was left under the name goes first.
    int fd = ::openat(folder, tymczasowy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, tryb);
    if (fd < 0 && errno == EEXIST && ::unlinkat(folder, tymczasowy.c_str(), 0) == 0)
        fd = ::openat(folder, tymczasowy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, tryb);
    if (fd < 0) {
        const int blad = errno;
        ::close(folder);
        return powod(folderPliku / tymczasowy, blad);
    }
    int blad = 0;
    // The content is synced before the rename; otherwise a crash could leave the final name on
    // unfinished data.
    if (!zapiszWszystko(fd, tresc) || ::fsync(fd) != 0) blad = errno;
    // close can be the first to report a failed write, for example on a network share, so it
    // counts too, but never hides an earlier error.
    if (::close(fd) != 0 && blad == 0) blad = errno;
    // Up to this call the old file is untouched. Any earlier error skips it, and the temporary
    // name is then removed.
    if (blad == 0 && ::renameat(folder, tymczasowy.c_str(), folder, nazwa.c_str()) != 0) blad = errno;
    if (blad != 0) ::unlinkat(folder, tymczasowy.c_str(), 0);
    // The new name on the disk before anything relies on it.
    if (blad == 0 && ::fsync(folder) != 0 && errno != EINVAL && errno != EROFS) blad = errno;
    ::close(folder);
    return blad == 0 ? std::string() : powod(plik, blad);
}

int utworzFolderDanych(const fs::path& folder, mode_t tryb, bool zNadrzednymi)
{
    const fs::path p = bezwzglednaNormalna(bezKoncowegoSeparatora(folder));
    if (!p.has_relative_path()) return 0; // the root of the file system is there
    int f = otworzFolder(p.parent_path(), {}, O_PATH);
    // Goes up only when a folder is missing. For "/a/b/c" with just "/a" present, opening "/a/b"
    // fails, the inner call makes it, and then c is made in it. The recursion ends at the first
    // parent that opens, or at "/".
    if (f < 0 && errno == ENOENT && zNadrzednymi) {
        if (utworzFolderDanych(p.parent_path(), tryb, true) != 0) return -1;
        f = otworzFolder(p.parent_path(), {}, O_PATH);
    }
    if (f < 0) return -1;
    int w = ::mkdirat(f, p.filename().c_str(), tryb);
    int blad = w == 0 ? 0 : errno;
    // Something stands there already, and only a real folder counts as success. A link under the
    // data root becomes ELOOP; a file, or a link outside the root, keeps EEXIST.
    if (w != 0 && blad == EEXIST) {
        struct stat st {};
        if (::fstatat(f, p.filename().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(st.st_mode))
                w = 0, blad = 0;
            else if (fs::path kotwica, droga; S_ISLNK(st.st_mode) && drogaOdKorzenia(p, kotwica, droga))
                blad = ELOOP;
        }
    }
    ::close(f);
    // Set after the close, which could change it; on success errno is 0.
    errno = blad;
    return w;
}

std::string usunPlikDanych(const fs::path& plik)
{
    const fs::path folderPliku = bezwzglednaNormalna(plik).parent_path();
    const int folder = otworzFolder(folderPliku, {}, O_PATH);
    // With no folder there is no file either, so the name counts as removed.
    if (folder < 0) return errno == ENOENT ? std::string() : powod(plik, errno);
    int blad = 0;
    if (::unlinkat(folder, bezKoncowegoSeparatora(plik).filename().c_str(), 0) != 0 && errno != ENOENT)
        blad = errno;
    ::close(folder);
    return blad == 0 ? std::string() : powod(plik, blad);
}

std::string zmienNazwePlikuDanych(const fs::path& skad, const fs::path& dokad)
{
    const int z = otworzFolder(bezwzglednaNormalna(skad).parent_path(), {}, O_PATH);
    if (z < 0) return powod(skad, errno);
    const int d = otworzFolder(bezwzglednaNormalna(dokad).parent_path(), {}, O_PATH);
    if (d < 0) {
        const int blad = errno;
        ::close(z);
        return powod(dokad, blad);
    }
    int blad = 0;
    // renameat does not copy: between two file systems it fails with EXDEV and both names stay as
    // they were. The trailing separators are stripped because filename() would otherwise be empty.
    if (::renameat(z, bezKoncowegoSeparatora(skad).filename().c_str(), d,
                   bezKoncowegoSeparatora(dokad).filename().c_str()) != 0)
        blad = errno;
    ::close(z);
    ::close(d);
    return blad == 0 ? std::string() : powod(dokad, blad);
}

namespace {

// The folder holding plik, opened through the door (O_PATH), and plik's own name; -1 with errno.
int folderPliku(const fs::path& plik, std::string& nazwa)
{
    // nazwa is filled even when the folder cannot be opened. The descriptor returned is the
    // caller's to close.
    nazwa = bezKoncowegoSeparatora(plik).filename().string();
    return otworzFolder(bezwzglednaNormalna(plik).parent_path(), {}, O_PATH);
}

// Closes fd keeping errno, and gives back wynik.
int zamknijZachowujac(int fd, int wynik)
{
    const int zachowany = errno;
    ::close(fd);
    errno = zachowany;
    return wynik;
}

} // namespace

int usunNazwePlikuDanych(const fs::path& plik)
{
    std::string nazwa;
    const int folder = folderPliku(plik, nazwa);
    if (folder < 0) return -1;
    // The unlinkat argument is evaluated before zamknijZachowujac starts, so the errno saved there
    // is the one unlinkat left.
    return zamknijZachowujac(folder, ::unlinkat(folder, nazwa.c_str(), 0));
}

int przemianujPlikDanych(const fs::path& skad, const fs::path& dokad, unsigned int flagi)
{
    std::string nazwaZ, nazwaD;
    const int z = folderPliku(skad, nazwaZ);
    if (z < 0) return -1;
    const int d = folderPliku(dokad, nazwaD);
    if (d < 0) return zamknijZachowujac(z, -1);
    const int wynik = ::renameat2(z, nazwaZ.c_str(), d, nazwaD.c_str(), flagi);
    // The first closing discards its result and only carries errno past the close; the second
    // hands back wynik with errno still that of renameat2.
    zamknijZachowujac(z, 0);
    return zamknijZachowujac(d, wynik);
}

int dowiazPlikDanych(const fs::path& skad, const fs::path& dokad)
{
    std::string nazwaZ, nazwaD;
    const int z = folderPliku(skad, nazwaZ);
    if (z < 0) return -1;
    const int d = folderPliku(dokad, nazwaD);
    if (d < 0) return zamknijZachowujac(z, -1);
    // (No AT_SYMLINK_FOLLOW: a link at skad gets the second name itself.)
    const int wynik = ::linkat(z, nazwaZ.c_str(), d, nazwaD.c_str(), 0);
    zamknijZachowujac(z, 0);
    return zamknijZachowujac(d, wynik);
}

fs::path utworzFolderTymczasowyDanych(const fs::path& wzor)
{
    std::string nazwa;
    const int folder = folderPliku(wzor, nazwa);
    if (folder < 0) return {};
    if (nazwa.size() < 6 || nazwa.compare(nazwa.size() - 6, 6, "XXXXXX") != 0) {
        ::close(folder);
        errno = EINVAL;
        return {};
    }
    static constexpr char kZnaki[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device los;
    // mkdirat is both the test and the claim: EEXIST means the name is taken and another is drawn,
    // so two processes cannot get the same folder. After 1000 taken names the function gives up
    // with EEXIST.
    for (int proba = 0; proba < 1000; ++proba) {
        // Only the last six characters are redrawn. sizeof counts the closing zero of the array,
        // so the 1 taken off leaves indexes 0 to 61.
        for (std::size_t i = nazwa.size() - 6; i < nazwa.size(); ++i)
            nazwa[i] = kZnaki[los() % (sizeof kZnaki - 1)];
        if (::mkdirat(folder, nazwa.c_str(), 0700) == 0) {
            ::close(folder);
            return bezwzglednaNormalna(wzor).parent_path() / nazwa;
        }
        // Another name would not help against, say, a missing right, so any other error ends the
        // search.
        if (errno != EEXIST) {
            zamknijZachowujac(folder, 0);
            return {};
        }
    }
    ::close(folder);
    errno = EEXIST;
    return {};
}

std::string usunZawartoscFolderuDanych(const fs::path& folder, bool podfoldery, const fs::path& od)
{
    // O_NOFOLLOW covers the plain opens in otworzFolder, which would otherwise follow a link in
    // the folder's own place.
    const int fd = otworzFolder(folder, od, O_RDONLY | O_NOFOLLOW);
    if (fd < 0) {
        const int blad = errno;
        if (blad == ENOENT) return {};
        // A link met on the way: named, whichever walk found it.
        if (blad == ELOOP || blad == ENOTDIR) {
            // The link is searched for in the order of the possible walks: from od, then from the
            // data root, and last at the folder itself, for a path under neither.
            const fs::path start = od.empty() ? fs::path() : bezwzglednaNormalna(od);
            fs::path droga, p = start;
            if (!start.empty() && drogaOd(start, folder, droga))
                for (const fs::path& n : droga) {
                    p /= n;
                    struct stat st {};
                    if (::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
                        return opisDowiazaniaNaSciezce(folder, p);
                }
            if (const fs::path d = dowiazanieNaSciezce(folder); !d.empty()) return opisDowiazaniaNaSciezce(folder, d);
            struct stat st {};
            if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return opisDowiazaniaNaSciezce(folder, folder);
        }
        return opisBleduSystemu(blad);
    }
    const bool wszystko = usunWpisy(fd, podfoldery);
    // Read before fsync and close, which may overwrite it.
    const int blad = errno;
    ::fsync(fd);
    ::close(fd);
    return wszystko ? std::string() : opisBleduSystemu(blad != 0 ? blad : EIO);
}

std::string czytajPlikDanych(const fs::path& plik, std::size_t najwiecej)
{
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang before fstat can
    // reject it.
    const int fd = otworzPlikDanych(plik, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return {};
    std::string w;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // The whole limit is allocated at once, so najwiecej should stay modest. With a limit of
        // 100 and a file of 30 bytes, pread gives 30, then 0, and the text is cut to 30.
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
    // If no link is found, for instance on a path outside the data root, ELOOP falls through to
    // the system's own text.
    if (blad == ELOOP)
        if (const fs::path d = dowiazanieNaSciezce(plik); !d.empty()) return opisDowiazaniaNaSciezce(plik, d);
    if (blad == EMLINK)
        return "Plik \"" + plik.string() +
               "\" ma więcej niż jedną nazwę (dowiązanie twarde, które może prowadzić poza folder danych): nic "
               "nie zostanie do niego zapisane.";
    return opisBleduSystemu(blad);
}

// ---- A folder tree removed, and a name given without replacing another ----

std::string usunFolderDanych(const fs::path& folder, bool tylkoPusty)
{
    const fs::path nazwa = bezKoncowegoSeparatora(folder).filename();
    // The name comes from the path as given, the parent from the normalized one. For "/a/b/.."
    // they would be ".." and "/", which do not describe the same folder, so such names are
    // refused; "/" has no name at all.
    if (nazwa.empty() || nazwa == "." || nazwa == "..") return powod(folder, EINVAL);
    const int nad = otworzFolder(bezwzglednaNormalna(folder).parent_path(), {}, O_PATH);
    if (nad < 0) return errno == ENOENT ? std::string() : powod(folder, errno);
    int blad = 0;
    struct stat st {};
    if (::fstatat(nad, nazwa.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) blad = errno;
    } else if (!S_ISDIR(st.st_mode)) {
        // A link in the folder's place goes as a name; what it leads to stays.
        if (::unlinkat(nad, nazwa.c_str(), 0) != 0 && errno != ENOENT) blad = errno;
    } else {
        // With tylkoPusty nothing is emptied, and the system itself refuses a folder that still
        // holds something.
        if (!tylkoPusty) {
            const int fd = ::openat(nad, nazwa.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                usunWpisy(fd, true);
                ::close(fd);
            }
        }
        // What could not go keeps the folder: the system says why (not empty, no right).
        if (::unlinkat(nad, nazwa.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) blad = errno;
    }
    ::close(nad);
    return blad == 0 ? std::string() : powod(folder, blad);
}

std::string zmienNazwePlikuDanychBezZastepowania(const fs::path& skad, const fs::path& dokad)
{
    const int z = otworzFolder(bezwzglednaNormalna(skad).parent_path(), {}, O_PATH);
    if (z < 0) {
        // Building the message may change errno, which the caller is promised, so it is put back
        // afterwards.
        const int blad = errno;
        std::string w = powod(skad, blad);
        errno = blad;
        return w;
    }
    const int d = otworzFolder(bezwzglednaNormalna(dokad).parent_path(), {}, O_PATH);
    if (d < 0) {
        const int blad = errno;
        ::close(z);
        std::string w = powod(dokad, blad);
        errno = blad;
        return w;
    }
    int blad = 0;
    const fs::path nazwaZ = bezKoncowegoSeparatora(skad).filename(), nazwaDo = bezKoncowegoSeparatora(dokad).filename();
    // The flag makes the kernel check and rename in one step, answering EEXIST when dokad is
    // taken.
    if (::renameat2(z, nazwaZ.c_str(), d, nazwaDo.c_str(), RENAME_NOREPLACE) != 0) {
        blad = errno;
        // A file system that cannot refuse by itself (a network share): the name is looked at first.
        if (blad == EINVAL) {
            struct stat st {};
            if (::fstatat(d, nazwaDo.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                blad = EEXIST;
            else if (errno != ENOENT)
                blad = errno;
            else
                blad = ::renameat(z, nazwaZ.c_str(), d, nazwaDo.c_str()) == 0 ? 0 : errno;
        }
    }
    ::close(z);
    ::close(d);
    if (blad == 0) return {};
    // EEXIST is about the name already standing at dokad; the other errors are reported against
    // skad.
    std::string w = powod(blad == EEXIST ? dokad : skad, blad);
    errno = blad;
    return w;
}

} // namespace jx
