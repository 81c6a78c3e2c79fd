#include "BledyDysku.h"

#include <atomic>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::recursive_mutex blokadaDysku;
std::atomic<bool> wlaczony{false};
std::string folderDysku;    // as given, without a '/' at the end
std::string prawdziwyDysku; // the same without links (the names the system gives open files)
std::string czescDysku;
int ktoraDysku = 0, bladDysku = EIO, wywolaniaDysku = 0;
bool bezDowiazanDysku = false, zawiodlDysku = false;
std::map<std::string, int> odczytyDysku;
thread_local int wewnatrz = 0; // the stand-ins' own calls are not counted

// The file's name when the path lies in the folder, else nullptr.
const char* wFolderze(const char* sciezka)
{
    if (sciezka == nullptr) return nullptr;
    for (const std::string* f : {&folderDysku, &prawdziwyDysku}) {
        // The '/' test keeps out a sibling whose name begins alike: for /tmp/a, the path /tmp/ab/x
        // has 'b' there. An equal prefix proves the path long enough for the index.
        if (f->empty() || std::strncmp(sciezka, f->c_str(), f->size()) != 0 || sciezka[f->size()] != '/') continue;
        const char* nazwa = sciezka + f->size() + 1;
        if (std::strchr(nazwa, '/') == nullptr) return nazwa;
    }
    return nullptr;
}

bool naNazwie(const char* nazwa)
{
    return nazwa != nullptr && std::strstr(nazwa, czescDysku.c_str()) != nullptr;
}

// Counts a call on the path; true when it is the one to fail (errno set).
bool zawodzi(const char* sciezka)
{
    if (!wlaczony.load(std::memory_order_acquire) || wewnatrz > 0) return false;
    std::lock_guard l(blokadaDysku);
    // Checked again under the lock, since the object may have been destroyed after the first test.
    if (!wlaczony.load() || !naNazwie(wFolderze(sciezka))) return false;
    // With ktoraDysku 3, calls 1 and 2 pass, the third fails and the fourth passes again. The
    // count is raised from 0 before comparing, so 0 never matches.
    if (++wywolaniaDysku != ktoraDysku) return false;
    zawiodlDysku = true;
    errno = bladDysku;
    return true;
}

std::string sciezkaUchwytu(int fd)
{
    char proc[64], sciezka[PATH_MAX];
    // The link gives the file's present path, so a file renamed after opening is matched by its
    // new name. A closed descriptor yields an empty string, which matches no folder, and the real
    // call reports the error.
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    ++wewnatrz;
    const ssize_t n = ::readlink(proc, sciezka, sizeof sciezka - 1);
    --wewnatrz;
    if (n <= 0) return {};
    sciezka[n] = '\0';
    return sciezka;
}

bool zawodziUchwyt(int fd)
{
    if (!wlaczony.load(std::memory_order_acquire) || wewnatrz > 0) return false;
    return zawodzi(sciezkaUchwytu(fd).c_str());
}

void policzOdczyt(const char* sciezka, int flagi)
{
    // The access mode is a masked field: O_RDONLY is 0 and cannot be tested as a bit. O_RDWR opens
    // are not counted.
    if (!wlaczony.load(std::memory_order_acquire) || wewnatrz > 0 || (flagi & O_ACCMODE) != O_RDONLY) return;
    std::lock_guard l(blokadaDysku);
    if (const char* nazwa = wFolderze(sciezka)) ++odczytyDysku[nazwa];
}

template <typename F> F dalej(const char* nazwa)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nazwa));
}

int otworz(const char* nazwa, int katalog, const char* sciezka, int flagi, mode_t tryb)
{
    // Counted before the failure is decided, so an open that is made to fail, or finds no file,
    // still adds to odczyty.
    policzOdczyt(sciezka, flagi);
    if (zawodzi(sciezka)) return -1;
    // -1 marks a call from open or open64. AT_FDCWD is a different negative number, so openat with
    // it takes the branch below.
    if (katalog == -1) {
        static const auto o = dalej<int (*)(const char*, int, ...)>("open");
        static const auto o64 = dalej<int (*)(const char*, int, ...)>("open64");
        return (std::strcmp(nazwa, "open64") == 0 ? o64 : o)(sciezka, flagi, tryb);
    }
    static const auto oa = dalej<int (*)(int, const char*, int, ...)>("openat");
    static const auto oa64 = dalej<int (*)(int, const char*, int, ...)>("openat64");
    return (std::strcmp(nazwa, "openat64") == 0 ? oa64 : oa)(katalog, sciezka, flagi, tryb);
}

mode_t trybZ(int flagi, va_list& a)
{
    // Callers pass a mode only with these flags; reading it otherwise is undefined. O_TMPFILE
    // shares a bit with O_DIRECTORY, so all its bits are compared.
    return (flagi & O_CREAT) != 0 || (flagi & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(a, int)) : 0;
}

} // namespace

extern "C" {

int open(const char* sciezka, int flagi, ...)
{
    va_list a;
    va_start(a, flagi);
    const mode_t tryb = trybZ(flagi, a);
    va_end(a);
    return otworz("open", -1, sciezka, flagi, tryb);
}

int open64(const char* sciezka, int flagi, ...)
{
    va_list a;
    va_start(a, flagi);
    const mode_t tryb = trybZ(flagi, a);
    va_end(a);
    return otworz("open64", -1, sciezka, flagi, tryb);
}

int openat(int katalog, const char* sciezka, int flagi, ...)
{
    va_list a;
    va_start(a, flagi);
    const mode_t tryb = trybZ(flagi, a);
    va_end(a);
    return otworz("openat", katalog, sciezka, flagi, tryb);
}

int openat64(int katalog, const char* sciezka, int flagi, ...)
{
    va_list a;
    va_start(a, flagi);
    const mode_t tryb = trybZ(flagi, a);
    va_end(a);
    return otworz("openat64", katalog, sciezka, flagi, tryb);
}

ssize_t read(int fd, void* bufor, size_t ile)
{
    if (zawodziUchwyt(fd)) return -1;
    static const auto f = dalej<ssize_t (*)(int, void*, size_t)>("read");
    return f(fd, bufor, ile);
}

ssize_t write(int fd, const void* bufor, size_t ile)
{
    if (zawodziUchwyt(fd)) return -1;
    static const auto f = dalej<ssize_t (*)(int, const void*, size_t)>("write");
    return f(fd, bufor, ile);
}

int fsync(int fd)
{
    if (zawodziUchwyt(fd)) return -1;
    static const auto f = dalej<int (*)(int)>("fsync");
    return f(fd);
}

int link(const char* z, const char* na)
{
    // Comes before zawodzi, so a refused link takes no number, and applies to every name in the
    // folder, whether or not it holds czescDysku.
    if (wlaczony.load() && bezDowiazanDysku && wFolderze(na) != nullptr) {
        errno = EPERM;
        return -1;
    }
    if (zawodzi(na)) return -1;
    static const auto f = dalej<int (*)(const char*, const char*)>("link");
    return f(z, na);
}

int linkat(int k1, const char* z, int k2, const char* na, int flagi)
{
    if (wlaczony.load() && bezDowiazanDysku && wFolderze(na) != nullptr) {
        errno = EPERM;
        return -1;
    }
    if (zawodzi(na)) return -1;
    static const auto f = dalej<int (*)(int, const char*, int, const char*, int)>("linkat");
    return f(k1, z, k2, na, flagi);
}

int rename(const char* z, const char* na)
{
    // A rename counts once even when both names match: Firma.lck.tmp to Firma.lck is one call. The
    // target is tested only when the source does not match.
    if (zawodzi(naNazwie(wFolderze(z)) ? z : na)) return -1;
    static const auto f = dalej<int (*)(const char*, const char*)>("rename");
    return f(z, na);
}

int renameat(int k1, const char* z, int k2, const char* na)
{
    if (zawodzi(naNazwie(wFolderze(z)) ? z : na)) return -1;
    static const auto f = dalej<int (*)(int, const char*, int, const char*)>("renameat");
    return f(k1, z, k2, na);
}

int renameat2(int k1, const char* z, int k2, const char* na, unsigned int flagi)
{
    if (zawodzi(naNazwie(wFolderze(z)) ? z : na)) return -1;
    static const auto f = dalej<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return f(k1, z, k2, na, flagi);
}

int unlink(const char* sciezka)
{
    if (zawodzi(sciezka)) return -1;
    static const auto f = dalej<int (*)(const char*)>("unlink");
    return f(sciezka);
}

int unlinkat(int katalog, const char* sciezka, int flagi)
{
    // Only the path's text is compared; katalog is not resolved, so a bare file name goes on
    // uncounted.
    if (zawodzi(sciezka)) return -1;
    static const auto f = dalej<int (*)(int, const char*, int)>("unlinkat");
    return f(katalog, sciezka, flagi);
}

} // extern "C"

namespace jx::testy {

BledyDysku::BledyDysku(const std::string& folder, const std::string& czesc, int ktora, int blad, bool bezDowiazan)
{
    std::lock_guard l(blokadaDysku);
    ++wewnatrz;
    std::string k = folder;
    // wFolderze expects the '/' right after the folder, so /srv/a// becomes /srv/a; a lone / is
    // kept.
    while (k.size() > 1 && k.back() == '/')
        k.pop_back();
    folderDysku = k;
    char prawdziwa[PATH_MAX];
    prawdziwyDysku = ::realpath(k.c_str(), prawdziwa) ? prawdziwa : k;
    --wewnatrz;
    czescDysku = czesc;
    ktoraDysku = ktora;
    bladDysku = blad;
    bezDowiazanDysku = bezDowiazan;
    wywolaniaDysku = 0;
    zawiodlDysku = false;
    odczytyDysku.clear();
    // Stored last with release order: a thread whose acquire load sees true also sees the settings
    // above.
    wlaczony.store(true, std::memory_order_release);
}

BledyDysku::~BledyDysku()
{
    std::lock_guard l(blokadaDysku);
    wlaczony.store(false, std::memory_order_release);
}

int BledyDysku::wywolania() const
{
    std::lock_guard l(blokadaDysku);
    return wywolaniaDysku;
}

bool BledyDysku::zawiodl() const
{
    std::lock_guard l(blokadaDysku);
    return zawiodlDysku;
}

int BledyDysku::odczyty(const std::string& nazwa) const
{
    std::lock_guard l(blokadaDysku);
    // Looked up with find, so asking about a file never opened gives 0 and adds no entry.
    const auto it = odczytyDysku.find(nazwa);
    return it == odczytyDysku.end() ? 0 : it->second;
}

} // namespace jx::testy
