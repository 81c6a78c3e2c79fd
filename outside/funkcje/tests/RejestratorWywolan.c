// A recorder of the calls by which a program changes files, loaded into a test's child program
// with LD_PRELOAD: every write, truncation, creation, rename, removal and sync (fsync, fdatasync,
// msync, a folder's fsync) of a file under JX_REJESTR_KORZEN goes, in the order the calls
// ended, to the file JX_REJESTR, with the bytes written. Stores into a shared writable mapping
// of such a file are recorded too, as writes of the pages that changed, each time any other
// call is recorded and before an msync or munmap of the mapping: the kernel may write them
// back at any moment, as it may any other write. A sync of such a file also records every page
// of it that changed since this process last recorded it, whichever program's store changed it
// (its sync takes them all to the disk). ZanikZasilania.h reads the record.
//
// Each event is one write to the record (opened O_APPEND): a head (RejestrZdarzenie), the first
// path, the second path, then the bytes. A call another thread makes meanwhile waits, so the
// events of a process are in the order its calls ended.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>
#include <linux/openat2.h>

#include "RejestratorWywolan.h"

// Descriptor numbers index the table directly, so 0 to 65535 can be followed; a higher number
// fails the range check in sledzony and its calls go straight to the library.
#define NAJWIECEJ_DESKRYPTOROW 65536
#define NAJWIECEJ_MAP 256

// An entry is valid while `sledzony` is set; the other fields keep old values after a close.
// Events carry the device and inode instead of a path, so they still name the same file after a
// rename.
struct Deskryptor {
    int sledzony;
    int folder;
    uint64_t urzadzenie, wezel;
};

// `adres` other than NULL marks a slot as taken. `cien` is a copy of the mapped bytes as last
// recorded, `dlugosc` bytes long, and `przesuniecie` is where in the file the mapping begins. The
// slot owns `cien`; munmap frees it.
struct Mapa {
    char* adres;
    size_t dlugosc;
    uint64_t urzadzenie, wezel;
    uint64_t przesuniecie;
    char* cien;
};

// A file this process maps shared and writable: its bytes as last recorded. Other programs map
// it too, and their stores into pages this one does not map reach the disk with this one's sync
// as well: the sync records every page of the file that changed, whoever changed it.
struct Wspolny {
    uint64_t urzadzenie, wezel;
    char* cien;
    size_t dlugosc;
};

// The tables and the record are shared by all threads of the process. They are changed while
// `blokada` is held, apart from the quick look by which a wrapper decides whether a descriptor
// concerns it.
static struct Deskryptor deskryptory[NAJWIECEJ_DESKRYPTOROW];
static struct Mapa mapy[NAJWIECEJ_MAP];
static struct Wspolny wspolne[NAJWIECEJ_MAP];
// Recursive, because a thread that holds it may come into another wrapper that locks it too; a
// plain mutex would stop the thread there.
static pthread_mutex_t blokada = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
static int rejestr = -1;
static char korzen[PATH_MAX];
static size_t dlugoscKorzenia;

// The library's own functions behind the wrappers below. Code that writes the record or carries
// out the program's call has to go through these pointers, since the plain names lead back into
// the wrappers.
static ssize_t (*p_write)(int, const void*, size_t);
static ssize_t (*p_pwrite)(int, const void*, size_t, off_t);
static ssize_t (*p_pwrite64)(int, const void*, size_t, off64_t);
static ssize_t (*p_writev)(int, const struct iovec*, int);
static int (*p_open)(const char*, int, ...);
static int (*p_open64)(const char*, int, ...);
static int (*p_openat)(int, const char*, int, ...);
static int (*p_openat64)(int, const char*, int, ...);
static int (*p_creat)(const char*, mode_t);
static int (*p_close)(int);
static int (*p_ftruncate)(int, off_t);
static int (*p_ftruncate64)(int, off64_t);
static int (*p_truncate)(const char*, off_t);
static int (*p_fallocate)(int, int, off_t, off_t);
static int (*p_posix_fallocate)(int, off_t, off_t);
static int (*p_fsync)(int);
static int (*p_fdatasync)(int);
static int (*p_msync)(void*, size_t, int);
static void* (*p_mmap)(void*, size_t, int, int, int, off_t);
static void* (*p_mmap64)(void*, size_t, int, int, int, off64_t);
static int (*p_munmap)(void*, size_t);
static int (*p_rename)(const char*, const char*);
static int (*p_renameat)(int, const char*, int, const char*);
static int (*p_renameat2)(int, const char*, int, const char*, unsigned int);
static int (*p_unlink)(const char*);
static int (*p_unlinkat)(int, const char*, int);
static int (*p_remove)(const char*);
static int (*p_rmdir)(const char*);
static int (*p_mkdir)(const char*, mode_t);
static int (*p_mkdirat)(int, const char*, mode_t);
static int (*p_link)(const char*, const char*);
static int (*p_linkat)(int, const char*, int, const char*, int);
static ssize_t (*p_sendfile)(int, int, off_t*, size_t);
static ssize_t (*p_copy_file_range)(int, off64_t*, int, off64_t*, size_t, unsigned int);
static void (*p_sync)(void);
static FILE* (*p_fopen)(const char*, const char*);
static FILE* (*p_fopen64)(const char*, const char*);
static int (*p_fclose)(FILE*);
static int (*p_syncfs)(int);
static long (*p_syscall)(long, ...);

// ZNAJDZ(write) becomes p_write = dlsym(RTLD_NEXT, "write"). RTLD_NEXT looks in the libraries
// loaded after this one, so it does not find the wrapper of the same name.
#define ZNAJDZ(nazwa) p_##nazwa = dlsym(RTLD_NEXT, #nazwa)

// Fills the whole table of pointers at once. The wrappers test p_write alone to learn whether this
// has been done, so a new wrapper needs its pointer both declared above and looked up here.
static void wskazniki(void)
{
    ZNAJDZ(write);
    ZNAJDZ(pwrite);
    ZNAJDZ(pwrite64);
    ZNAJDZ(writev);
    ZNAJDZ(open);
    ZNAJDZ(open64);
    ZNAJDZ(openat);
    ZNAJDZ(openat64);
    ZNAJDZ(creat);
    ZNAJDZ(close);
    ZNAJDZ(ftruncate);
    ZNAJDZ(ftruncate64);
    ZNAJDZ(truncate);
    ZNAJDZ(fallocate);
    ZNAJDZ(posix_fallocate);
    ZNAJDZ(fsync);
    ZNAJDZ(fdatasync);
    ZNAJDZ(msync);
    ZNAJDZ(mmap);
    ZNAJDZ(mmap64);
    ZNAJDZ(munmap);
    ZNAJDZ(rename);
    ZNAJDZ(renameat);
    ZNAJDZ(renameat2);
    ZNAJDZ(unlink);
    ZNAJDZ(unlinkat);
    ZNAJDZ(remove);
    ZNAJDZ(rmdir);
    ZNAJDZ(mkdir);
    ZNAJDZ(mkdirat);
    ZNAJDZ(link);
    ZNAJDZ(linkat);
    ZNAJDZ(sendfile);
    ZNAJDZ(copy_file_range);
    ZNAJDZ(sync);
    ZNAJDZ(syncfs);
    ZNAJDZ(fopen);
    ZNAJDZ(fopen64);
    ZNAJDZ(fclose);
    ZNAJDZ(syscall);
}

// A fork made while another thread records leaves the child's lock free.
static void przedRozwidleniem(void)
{
    pthread_mutex_lock(&blokada);
}
static void poRozwidleniu(void)
{
    pthread_mutex_unlock(&blokada);
}

__attribute__((constructor)) static void przygotuj(void)
{
    // Another library's constructor may have opened or written a file before this one ran; the
    // wrapper it came through has then filled the table already.
    if (!p_write) wskazniki();
    pthread_atfork(przedRozwidleniem, poRozwidleniu, poRozwidleniu);
    const char* plik = getenv("JX_REJESTR");
    const char* k = getenv("JX_REJESTR_KORZEN");
    // With a variable unset or a root that does not resolve, `rejestr` stays -1 and podKorzeniem
    // refuses each path. No descriptor is then followed, and the program runs with its calls just
    // passed on.
    if (!plik || !k || !realpath(k, korzen)) return;
    dlugoscKorzenia = strlen(korzen);
    // Opened through p_open so that the record is not followed as one of the program's files.
    // O_APPEND puts each write at the current end, which lets several processes share one record;
    // O_CLOEXEC keeps the descriptor out of a program started by exec.
    rejestr = p_open(plik, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

// The absolute path of a path given relative to a folder's descriptor (or the working folder),
// without resolving links (the program names files as it means them).
static int sciezkaBezwzgledna(int katalog, const char* sciezka, char* wynik)
{
    if (!sciezka) return 0;
    if (sciezka[0] == '/') {
        snprintf(wynik, PATH_MAX, "%s", sciezka);
        return 1;
    }
    char baza[PATH_MAX];
    if (katalog == AT_FDCWD) {
        if (!getcwd(baza, sizeof baza)) return 0;
    } else {
        char proc[64];
        // The kernel shows what a descriptor stands for as a link in /proc/self/fd. readlink puts
        // no zero at the end, hence the byte kept free in `baza` and the zero set by hand.
        snprintf(proc, sizeof proc, "/proc/self/fd/%d", katalog);
        const ssize_t n = readlink(proc, baza, sizeof baza - 1);
        if (n <= 0) return 0;
        baza[n] = 0;
    }
    return snprintf(wynik, PATH_MAX, "%s/%s", baza, sciezka) < PATH_MAX;
}

// The character after the root must end the path or begin a new part of it. With the root /tmp/a,
// "/tmp/a" and "/tmp/a/x" belong to it, while "/tmp/ab" shares the first six characters and does
// not.
static int podKorzeniem(const char* sciezka)
{
    return rejestr >= 0 && dlugoscKorzenia > 0 && strncmp(sciezka, korzen, dlugoscKorzenia) == 0 &&
           (sciezka[dlugoscKorzenia] == '/' || sciezka[dlugoscKorzenia] == 0);
}

// Goes on after a short write from where it stopped and repeats a call broken by a signal; any
// other failure ends it. It changes errno, which is why the wrappers keep the program's errno
// before they record.
static void zapiszCale(const void* b, size_t n)
{
    const char* p = b;
    while (n > 0) {
        const ssize_t w = p_write(rejestr, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        n -= (size_t)w;
    }
}

// Builds one event in a single buffer, so that the head, paths and bytes go out in one write and
// another process's event does not land between them. The paths have no closing zero; a reader
// splits them by dlugosc1 and dlugosc2. `ile` is a length or size that describes the event,
// `ileDanych` the count of bytes that follow: a truncation to 500 has ile 500 and no bytes.
static void zdarzenie(uint32_t rodzaj, uint64_t urzadzenie, uint64_t wezel, uint64_t gdzie, uint64_t ile,
                      const char* s1, const char* s2, const void* dane, uint64_t ileDanych)
{
    struct RejestrZdarzenie z;
    // Clears the padding between the fields as well, since the structure goes to the record byte
    // for byte.
    memset(&z, 0, sizeof z);
    z.rodzaj = rodzaj;
    z.proces = (uint32_t)getpid();
    z.urzadzenie = urzadzenie;
    z.wezel = wezel;
    z.gdzie = gdzie;
    z.ile = ile;
    z.dlugosc1 = s1 ? (uint32_t)strlen(s1) : 0;
    z.dlugosc2 = s2 ? (uint32_t)strlen(s2) : 0;
    z.dane = ileDanych;
    const size_t razem = sizeof z + z.dlugosc1 + z.dlugosc2 + ileDanych;
    char* b = malloc(razem);
    if (!b) return;
    memcpy(b, &z, sizeof z);
    if (z.dlugosc1) memcpy(b + sizeof z, s1, z.dlugosc1);
    if (z.dlugosc2) memcpy(b + sizeof z + z.dlugosc1, s2, z.dlugosc2);
    if (ileDanych) memcpy(b + sizeof z + z.dlugosc1 + z.dlugosc2, dane, ileDanych);
    zapiszCale(b, razem);
    free(b);
}

// The pages of the shared mappings that changed since they were last looked at, as writes.
static void zmianyMap(void)
{
    for (int i = 0; i < NAJWIECEJ_MAP; ++i) {
        struct Mapa* m = &mapy[i];
        if (!m->adres) continue;
        for (size_t od = 0; od < m->dlugosc; od += 4096) {
            // The last page may be a partial one: a mapping of 10000 bytes is compared as 4096,
            // 4096 and 1808.
            const size_t n = m->dlugosc - od < 4096 ? m->dlugosc - od : 4096;
            if (memcmp(m->adres + od, m->cien + od, n) == 0) continue;
            // The copy is taken first and the event is made from the copy. The program may store
            // into the page at this very moment; taken this way, the recorded bytes and those kept
            // for the next comparison are the same. For a mapping that begins at 8192 in the file,
            // its second page is recorded at 12288.
            memcpy(m->cien + od, m->adres + od, n);
            zdarzenie(REJESTR_ZAPIS, m->urzadzenie, m->wezel, m->przesuniecie + od, n, NULL, NULL, m->cien + od, n);
        }
    }
}

// The file's bytes read through fd into w (grown to its size; pages of a hole read as zeros):
// the pages that changed since they were last recorded, as writes.
static void zmianyWspolnego(struct Wspolny* w, int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size < 0) return;
    const size_t rozmiar = (size_t)st.st_size;
    if (rozmiar > w->dlugosc) {
        char* wiekszy = realloc(w->cien, rozmiar);
        if (!wiekszy) return;
        // A file grown from 5000 to 9000 bytes gets zeros in the copy from 5000 on. New pages that
        // are still a hole then compare equal and give no event.
        memset(wiekszy + w->dlugosc, 0, rozmiar - w->dlugosc);
        w->cien = wiekszy;
    }
    // Also lowered when the file has shrunk. If it grows again, the part past the shorter length
    // is cleared anew and not compared with bytes from before the cut.
    w->dlugosc = rozmiar;
    char strona[4096];
    for (size_t od = 0; od < rozmiar; od += 4096) {
        const size_t n = rozmiar - od < 4096 ? rozmiar - od : 4096;
        // The page is read once into `strona`, and that one reading is compared, kept and
        // recorded, whatever other programs store meanwhile. A short read, as when the file is cut
        // during the loop, ends the comparison.
        if (pread(fd, strona, n, (off_t)od) != (ssize_t)n) return;
        if (memcmp(strona, w->cien + od, n) == 0) continue;
        memcpy(w->cien + od, strona, n);
        zdarzenie(REJESTR_ZAPIS, w->urzadzenie, w->wezel, od, n, NULL, NULL, strona, n);
    }
}

// Finds a file's copy by device and inode, whichever descriptor it was opened through. An entry
// stays after munmap, so a later sync of the file is still compared with it.
static struct Wspolny* wspolny(uint64_t urzadzenie, uint64_t wezel)
{
    for (int i = 0; i < NAJWIECEJ_MAP; ++i)
        if (wspolne[i].cien && wspolne[i].urzadzenie == urzadzenie && wspolne[i].wezel == wezel) return &wspolne[i];
    return NULL;
}

// The range check comes before the table is read, so any number may be passed, also the -1 of a
// failed open or an anonymous mapping. The result points into the table, and its `sledzony` may be
// cleared by a close in another thread.
static struct Deskryptor* sledzony(int fd)
{
    if (fd < 0 || fd >= NAJWIECEJ_DESKRYPTOROW || !deskryptory[fd].sledzony) return NULL;
    return &deskryptory[fd];
}

// Takes a descriptor into the table when its path lies under the root, also one open for reading,
// since it too can be synced or copied from a folder's entry. `istnial` tells whether the name was
// there before the open. The caller holds the lock and has saved errno.
static void poOtwarciu(int fd, const char* sciezka, int flagi, int istnial)
{
    if (fd < 0 || fd >= NAJWIECEJ_DESKRYPTOROW || !podKorzeniem(sciezka)) return;
    struct stat st;
    if (fstat(fd, &st) != 0) return;
    zmianyMap();
    deskryptory[fd].sledzony = 1;
    deskryptory[fd].folder = S_ISDIR(st.st_mode);
    deskryptory[fd].urzadzenie = st.st_dev;
    deskryptory[fd].wezel = st.st_ino;
    // A new file gives a creation event even when O_TRUNC was passed too. A truncation to 0 is
    // recorded for a file that was there and was opened for writing; other opens give no event of
    // their own.
    if (S_ISREG(st.st_mode) && !istnial)
        zdarzenie(REJESTR_UTWORZENIE, st.st_dev, st.st_ino, 0, 0, sciezka, NULL, NULL, 0);
    else if (S_ISREG(st.st_mode) && (flagi & O_TRUNC) && (flagi & O_ACCMODE) != O_RDONLY)
        zdarzenie(REJESTR_OBCIECIE, st.st_dev, st.st_ino, 0, 0, NULL, NULL, NULL, 0);
}

// Common path of the open functions. A path that is not under the root goes on without the lock.
// `z_katalogiem` chooses openat, which needs `katalog` for a relative path; the others pass
// AT_FDCWD.
static int otworzZ(int katalog, const char* sciezka, int flagi, mode_t tryb, int z_katalogiem)
{
    char pelna[PATH_MAX];
    const int moja = sciezkaBezwzgledna(katalog, sciezka, pelna) && podKorzeniem(pelna);
    if (!moja) {
        if (z_katalogiem) return p_openat(katalog, sciezka, flagi, tryb);
        return p_open(sciezka, flagi, tryb);
    }
    pthread_mutex_lock(&blokada);
    struct stat st;
    // Asked before the open, because afterwards a file just created looks the same as one that was
    // there. The lock is held across both steps, so no other recorded call of this process comes
    // between them.
    const int istnial = lstat(pelna, &st) == 0;
    const int fd = z_katalogiem ? p_openat(katalog, sciezka, flagi, tryb) : p_open(sciezka, flagi, tryb);
    // Recording makes calls that can change errno, so the value left by the program's call is kept
    // here and put back last.
    const int blad = errno;
    poOtwarciu(fd, pelna, flagi, istnial);
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return fd;
}

static mode_t trybZ(int flagi, va_list a)
{
    // The mode argument may be read only when the caller passed one, which is with O_CREAT or
    // O_TMPFILE. O_TMPFILE shares a bit with O_DIRECTORY, so its whole value is compared; testing
    // for any common bit would take a plain folder open for one with a mode.
    return (flagi & O_CREAT) || (flagi & O_TMPFILE) == O_TMPFILE ? va_arg(a, mode_t) : 0;
}

int open(const char* sciezka, int flagi, ...)
{
    if (!p_write) wskazniki();
    va_list a;
    va_start(a, flagi);
    const mode_t tryb = trybZ(flagi, a);
    va_end(a);
    return otworzZ(AT_FDCWD, sciezka, flagi, tryb, 0);
}

int open64(const char* sciezka, int flagi, ...)
{
    if (!p_write) wskazniki();
    va_list a;
    va_start(a, flagi);
    const mode_t tryb = trybZ(flagi, a);
    va_end(a);
    return otworzZ(AT_FDCWD, sciezka, flagi, tryb, 0);
}

int openat(int katalog, const char* sciezka, int flagi, ...)
{
    if (!p_write) wskazniki();
    va_list a;
    va_start(a, flagi);
    const mode_t tryb = trybZ(flagi, a);
    va_end(a);
    return otworzZ(katalog, sciezka, flagi, tryb, 1);
}

int openat64(int katalog, const char* sciezka, int flagi, ...)
{
    if (!p_write) wskazniki();
    va_list a;
    va_start(a, flagi);
    const mode_t tryb = trybZ(flagi, a);
    va_end(a);
    return otworzZ(katalog, sciezka, flagi, tryb, 1);
}

// openat2 has no library function: it is made through syscall, whose other calls go on as they are.
long syscall(long numer, ...)
{
    if (!p_write) wskazniki();
    va_list a;
    va_start(a, numer);
    long x[6];
    // A Linux system call takes at most six arguments. All six are passed on whatever the number,
    // and the kernel uses as many as that call has.
    for (int i = 0; i < 6; ++i)
        x[i] = va_arg(a, long);
    va_end(a);
#ifdef SYS_openat2
    if (numer == SYS_openat2) {
        const int katalog = (int)x[0];
        const char* sciezka = (const char*)x[1];
        const struct open_how* jak = (const struct open_how*)x[2];
        char pelna[PATH_MAX];
        if (!sciezkaBezwzgledna(katalog, sciezka, pelna) || !podKorzeniem(pelna))
            return p_syscall(numer, x[0], x[1], x[2], x[3], x[4], x[5]);
        pthread_mutex_lock(&blokada);
        struct stat st;
        const int istnial = lstat(pelna, &st) == 0;
        const long fd = p_syscall(numer, x[0], x[1], x[2], x[3], x[4], x[5]);
        const int blad = errno;
        // The flags are inside the open_how structure that the third argument points to, not among
        // the arguments themselves.
        poOtwarciu((int)fd, pelna, (int)jak->flags, istnial);
        pthread_mutex_unlock(&blokada);
        errno = blad;
        return fd;
    }
#endif
    return p_syscall(numer, x[0], x[1], x[2], x[3], x[4], x[5]);
}

// A stream's file (std::ofstream opens with fopen, whose own open the library makes inside): its
// descriptor recorded as an open's, so that its writes (the stream's write calls) are.
static FILE* otworzStrumien(FILE* (*f)(const char*, const char*), const char* sciezka, const char* tryb)
{
    char pelna[PATH_MAX];
    if (!sciezkaBezwzgledna(AT_FDCWD, sciezka, pelna) || !podKorzeniem(pelna)) return f(sciezka, tryb);
    pthread_mutex_lock(&blokada);
    struct stat st;
    const int istnial = lstat(pelna, &st) == 0;
    FILE* w = f(sciezka, tryb);
    const int blad = errno;
    if (w) {
        // Rebuilds as much of the open flags as poOtwarciu looks at: whether the file is cut and
        // whether it can be written. "w" and "w+" give a truncation of an existing file; "a", "r"
        // and "r+" do not.
        const int flagi = (tryb[0] == 'w'   ? O_TRUNC | O_WRONLY
                           : tryb[0] == 'a' ? O_WRONLY
                                            : O_RDONLY) |
                          (strchr(tryb, '+') ? O_RDWR : 0);
        poOtwarciu(fileno(w), pelna, flagi, istnial);
    }
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}

FILE* fopen(const char* sciezka, const char* tryb)
{
    if (!p_write) wskazniki();
    return otworzStrumien(p_fopen, sciezka, tryb);
}

FILE* fopen64(const char* sciezka, const char* tryb)
{
    if (!p_write) wskazniki();
    return otworzStrumien(p_fopen64, sciezka, tryb);
}

int fclose(FILE* f)
{
    if (!p_write) wskazniki();
    // The number has to be asked for while the stream is still open; after p_fclose the stream may
    // not be touched.
    const int fd = f ? fileno(f) : -1;
    if (!sledzony(fd)) return p_fclose(f);
    pthread_mutex_lock(&blokada);
    fflush(f); // its last bytes go through write, recorded, before the close
    // Looked up again under the lock, since another thread may have closed the descriptor after
    // the first look.
    struct Deskryptor* d = sledzony(fd);
    if (d && !d->folder) {
        zmianyMap();
        zdarzenie(REJESTR_ZAMKNIECIE, d->urzadzenie, d->wezel, 0, 0, NULL, NULL, NULL, 0);
    }
    // Cleared before the real close gives the number back. The system may hand the same number to
    // another file at once, and a flag left set would record that file's writes under this inode.
    deskryptory[fd].sledzony = 0;
    const int w = p_fclose(f);
    const int blad = errno;
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}

int creat(const char* sciezka, mode_t tryb)
{
    if (!p_write) wskazniki();
    return otworzZ(AT_FDCWD, sciezka, O_CREAT | O_WRONLY | O_TRUNC, tryb, 0);
}

int close(int fd)
{
    if (!p_write) wskazniki();
    // The second condition matters when there is no record: `rejestr` is then -1, and a close(-1)
    // of the program still goes to the library for its answer.
    if (fd == rejestr && rejestr >= 0) {
        errno = EBADF; // the record stays open whatever the program closes
        return -1;
    }
    pthread_mutex_lock(&blokada);
    struct Deskryptor* d = sledzony(fd);
    if (d && !d->folder) {
        zmianyMap();
        // Recorded ahead of the real close, while the table still says which file the number
        // stands for. A folder's descriptor gives no event but is cleared below like the others.
        zdarzenie(REJESTR_ZAMKNIECIE, d->urzadzenie, d->wezel, 0, 0, NULL, NULL, NULL, 0);
    }
    if (fd >= 0 && fd < NAJWIECEJ_DESKRYPTOROW) deskryptory[fd].sledzony = 0;
    const int w = p_close(fd);
    const int blad = errno;
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}

// `n` is the result of the call and not the length asked for: a write of 4096 bytes that stored
// 100 is recorded with 100, and a failed or empty one not at all. Called with the lock held.
static void poZapisie(int fd, uint64_t gdzie, const void* dane, ssize_t n)
{
    struct Deskryptor* d = sledzony(fd);
    if (!d || n <= 0) return;
    zmianyMap();
    zdarzenie(REJESTR_ZAPIS, d->urzadzenie, d->wezel, gdzie, (uint64_t)n, NULL, NULL, dane, (uint64_t)n);
}

ssize_t write(int fd, const void* b, size_t n)
{
    if (!p_write) wskazniki();
    if (!sledzony(fd)) return p_write(fd, b, n);
    pthread_mutex_lock(&blokada);
    // The position has to be found before the write moves it. With O_APPEND the kernel writes at
    // the end wherever the position stands, so the end is taken: 20 bytes added to a file of 300
    // are recorded at 300. Moving the position here does no harm, as the write itself sets it
    // anew.
    off_t gdzie = (fcntl(fd, F_GETFL) & O_APPEND) ? lseek(fd, 0, SEEK_END) : lseek(fd, 0, SEEK_CUR);
    const ssize_t w = p_write(fd, b, n);
    const int blad = errno;
    if (gdzie >= 0) poZapisie(fd, (uint64_t)gdzie, b, w);
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}

ssize_t pwrite(int fd, const void* b, size_t n, off_t gdzie)
{
    if (!p_write) wskazniki();
    if (!sledzony(fd)) return p_pwrite(fd, b, n, gdzie);
    pthread_mutex_lock(&blokada);
    const ssize_t w = p_pwrite(fd, b, n, gdzie);
    const int blad = errno;
    poZapisie(fd, (uint64_t)gdzie, b, w);
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}

ssize_t pwrite64(int fd, const void* b, size_t n, off64_t gdzie)
{
    if (!p_write) wskazniki();
    if (!sledzony(fd)) return p_pwrite64(fd, b, n, gdzie);
    pthread_mutex_lock(&blokada);
    const ssize_t w = p_pwrite64(fd, b, n, gdzie);
    const int blad = errno;
    poZapisie(fd, (uint64_t)gdzie, b, w);
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}

// Recorded as one write, the pieces joined in order, because the kernel stores them one after
// another from a single position.
ssize_t writev(int fd, const struct iovec* v, int ile)
{
    if (!p_write) wskazniki();
    if (!sledzony(fd)) return p_writev(fd, v, ile);
    pthread_mutex_lock(&blokada);
    const off_t gdzie = lseek(fd, 0, SEEK_CUR);
    const ssize_t w = p_writev(fd, v, ile);
    const int blad = errno;
    if (w > 0 && gdzie >= 0) {
        char* razem = malloc((size_t)w);
        size_t z = 0;
        for (int i = 0; razem && i < ile && z < (size_t)w; ++i) {
            // Joins as many bytes as were really written. With pieces of 10, 20 and 30 bytes and a
            // result of 25, it takes 10, then 15 of the second, and stops before the third.
            const size_t k = v[i].iov_len < (size_t)w - z ? v[i].iov_len : (size_t)w - z;
            memcpy(razem + z, v[i].iov_base, k);
            z += k;
        }
        if (razem) poZapisie(fd, (uint64_t)gdzie, razem, w);
        free(razem);
    }
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}

// Records the size the file has after the call and not the argument, since the calls that come
// here differ in what they do to it. A fallocate of the first 4096 bytes of a file of 10000 leaves
// it at 10000, and that is what goes into the event.
static void poZmianieRozmiaru(int fd)
{
    struct Deskryptor* d = sledzony(fd);
    struct stat st;
    if (!d || fstat(fd, &st) != 0) return;
    zmianyMap();
    zdarzenie(REJESTR_OBCIECIE, d->urzadzenie, d->wezel, 0, (uint64_t)st.st_size, NULL, NULL, NULL, 0);
}

int ftruncate(int fd, off_t n)
{
    if (!p_write) wskazniki();
    if (!sledzony(fd)) return p_ftruncate(fd, n);
    pthread_mutex_lock(&blokada);
    const int w = p_ftruncate(fd, n);
    const int blad = errno;
    if (w == 0) poZmianieRozmiaru(fd);
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}

int ftruncate64(int fd, off64_t n)
{
    if (!p_write) wskazniki();
    if (!sledzony(fd)) return p_ftruncate64(fd, n);
    pthread_mutex_lock(&blokada);
    const int w = p_ftruncate64(fd, n);
    const int blad = errno;
    if (w == 0) poZmianieRozmiaru(fd);
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}

int truncate(const char* sciezka, off_t n)
{
    if (!p_write) wskazniki();
    char pelna[PATH_MAX];
    if (!sciezkaBezwzgledna(AT_FDCWD, sciezka, pelna) || !podKorzeniem(pelna)) return p_truncate(sciezka, n);
    pthread_mutex_lock(&blokada);
    const int w = p_truncate(sciezka, n);
    const int blad = errno;
    struct stat st;
    // Uses stat where the name functions use lstat: truncate follows a link, so the event must
    // name the file the link leads to.
    if (w == 0 && stat(pelna, &st) == 0) {
        zmianyMap();
        zdarzenie(REJESTR_OBCIECIE, st.st_dev, st.st_ino, 0, (uint64_t)st.st_size, NULL, NULL, NULL, 0);
    }
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}

int fallocate(int fd, int tryb, off_t od, off_t ile)
{
    if (!p_write) wskazniki();
    if (!sledzony(fd)) return p_fallocate(fd, tryb, od, ile);
    pthread_mutex_lock(&blokada);
    const int w = p_fallocate(fd, tryb, od, ile);
    const int blad = errno;
    if (w == 0) poZmianieRozmiaru(fd);
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}

int posix_fallocate(int fd, off_t od, off_t ile)
{
    if (!p_write) wskazniki();
    if (!sledzony(fd)) return p_posix_fallocate(fd, od, ile);
    pthread_mutex_lock(&blokada);
    const int w = p_posix_fallocate(fd, od, ile);
    // posix_fallocate gives its error as the result and does not set errno, so there is no errno
    // to keep as in the other wrappers.
    if (w == 0) poZmianieRozmiaru(fd);
    pthread_mutex_unlock(&blokada);
    return w;
}

// Shared by fsync and fdatasync, which give the same event. Changed pages are recorded before the
// real call so that they stand ahead of the sync that covers them; the sync event follows only on
// success, while the pages stay in the record either way.
static int synchronizuj(int fd, int (*f)(int))
{
    struct Deskryptor* d = sledzony(fd);
    if (!d) return f(fd);
    pthread_mutex_lock(&blokada);
    zmianyMap();
    // A folder cannot be mapped, so a copy is looked for just for files. It exists when this
    // process has mapped the file shared and writable.
    struct Wspolny* s = d->folder ? NULL : wspolny(d->urzadzenie, d->wezel);
    if (s) zmianyWspolnego(s, fd);
    const int w = f(fd);
    const int blad = errno;
    if (w == 0) {
        if (d->folder) {
            char proc[64], sciezka[PATH_MAX];
            // The table holds no paths, so the folder's present one is asked from the kernel;
            // after a rename it is the new name.
            snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
            const ssize_t n = readlink(proc, sciezka, sizeof sciezka - 1);
            if (n > 0) {
                sciezka[n] = 0;
                zdarzenie(REJESTR_SYNC_FOLDERU, d->urzadzenie, d->wezel, 0, 0, sciezka, NULL, NULL, 0);
            }
        } else {
            zdarzenie(REJESTR_SYNC, d->urzadzenie, d->wezel, 0, 0, NULL, NULL, NULL, 0);
        }
    }
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}

int fsync(int fd)
{
    if (!p_write) wskazniki();
    return synchronizuj(fd, p_fsync);
}

int fdatasync(int fd)
{
    if (!p_write) wskazniki();
    return synchronizuj(fd, p_fdatasync);
}

// The end of a mapping does not belong to it: the address adres + dlugosc may already be the start
// of the next one.
static struct Mapa* mapaPod(const void* adres)
{
    for (int i = 0; i < NAJWIECEJ_MAP; ++i)
        if (mapy[i].adres && (const char*)adres >= mapy[i].adres &&
            (const char*)adres < mapy[i].adres + mapy[i].dlugosc)
            return &mapy[i];
    return NULL;
}

int msync(void* adres, size_t dlugosc, int flagi)
{
    if (!p_write) wskazniki();
    pthread_mutex_lock(&blokada);
    struct Mapa* m = mapaPod(adres);
    if (m) zmianyMap();
    const int w = p_msync(adres, dlugosc, flagi);
    const int blad = errno;
    // MS_ASYNC does not wait for the disk, so it gives no sync event, though the changed pages are
    // recorded above. The range is turned into a place in the file: an address 8192 bytes into a
    // mapping that begins at 4096 is recorded as 12288.
    if (w == 0 && m && (flagi & MS_SYNC))
        zdarzenie(REJESTR_SYNC_ZAKRESU, m->urzadzenie, m->wezel, m->przesuniecie + (uint64_t)((char*)adres - m->adres),
                  dlugosc, NULL, NULL, NULL, 0);
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}

// Takes a new mapping into the tables and gives the address back unchanged, also MAP_FAILED.
// Private mappings and those without PROT_WRITE are passed over, since no store through them
// reaches the file.
static void* poMapowaniu(void* w, size_t dlugosc, int ochrona, int flagi, int fd, uint64_t przesuniecie)
{
    struct Deskryptor* d = sledzony(fd);
    if (w == MAP_FAILED || !d || !(ochrona & PROT_WRITE) || !(flagi & MAP_SHARED)) return w;
    // One copy serves a file however many times it is mapped, while each mapping gets its own slot
    // in `mapy` below.
    if (!wspolny(d->urzadzenie, d->wezel)) {
        for (int i = 0; i < NAJWIECEJ_MAP; ++i) {
            if (wspolne[i].cien) continue;
            struct stat st;
            if (fstat(fd, &st) != 0 || st.st_size <= 0) break;
            // (Zeros: the first sync records every page the file holds then, also stores other
            // programs made before this one mapped it and have not had recorded yet.)
            wspolne[i].cien = calloc(1, (size_t)st.st_size);
            if (!wspolne[i].cien) break;
            wspolne[i].dlugosc = (size_t)st.st_size;
            wspolne[i].urzadzenie = d->urzadzenie;
            wspolne[i].wezel = d->wezel;
            break;
        }
    }
    for (int i = 0; i < NAJWIECEJ_MAP; ++i) {
        if (mapy[i].adres) continue;
        mapy[i].cien = malloc(dlugosc);
        if (!mapy[i].cien) break;
        // The present contents are the starting point, so mapping a file gives no event by itself;
        // the first store that changes a page does.
        memcpy(mapy[i].cien, w, dlugosc);
        mapy[i].dlugosc = dlugosc;
        mapy[i].urzadzenie = d->urzadzenie;
        mapy[i].wezel = d->wezel;
        mapy[i].przesuniecie = przesuniecie;
        mapy[i].adres = w;
        break;
    }
    return w;
}

void* mmap(void* a, size_t n, int ochrona, int flagi, int fd, off_t od)
{
    if (!p_write) wskazniki();
    // Anonymous mappings come with the descriptor -1 and leave here, without the lock.
    if (!sledzony(fd)) return p_mmap(a, n, ochrona, flagi, fd, od);
    pthread_mutex_lock(&blokada);
    void* w = poMapowaniu(p_mmap(a, n, ochrona, flagi, fd, od), n, ochrona, flagi, fd, (uint64_t)od);
    pthread_mutex_unlock(&blokada);
    return w;
}

void* mmap64(void* a, size_t n, int ochrona, int flagi, int fd, off64_t od)
{
    if (!p_write) wskazniki();
    if (!sledzony(fd)) return p_mmap64(a, n, ochrona, flagi, fd, od);
    pthread_mutex_lock(&blokada);
    void* w = poMapowaniu(p_mmap64(a, n, ochrona, flagi, fd, od), n, ochrona, flagi, fd, (uint64_t)od);
    pthread_mutex_unlock(&blokada);
    return w;
}

int munmap(void* adres, size_t dlugosc)
{
    if (!p_write) wskazniki();
    pthread_mutex_lock(&blokada);
    struct Mapa* m = mapaPod(adres);
    if (m) {
        // The last stores have to be read before the memory is gone. The slot is then emptied, as
        // the next zmianyMap would otherwise read an address that is no longer mapped and end the
        // program.
        zmianyMap();
        free(m->cien);
        m->cien = NULL;
        m->adres = NULL;
    }
    const int w = p_munmap(adres, dlugosc);
    const int blad = errno;
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}

// A name made, changed or removed: recorded with the file it names (device and inode).
static int nazwa(uint32_t rodzaj, int k1, const char* s1, int k2, const char* s2, int (*wykonaj)(void*), void* arg)
{
    char a[PATH_MAX], b[PATH_MAX];
    const int ma1 = sciezkaBezwzgledna(k1, s1, a);
    const int ma2 = s2 ? sciezkaBezwzgledna(k2, s2, b) : 0;
    const int moja = (ma1 && podKorzeniem(a)) || (ma2 && podKorzeniem(b));
    if (!moja) return wykonaj(arg);
    pthread_mutex_lock(&blokada);
    zmianyMap();
    struct stat st;
    memset(&st, 0, sizeof st);
    // After a rename or removal the first name is gone, so the file's device and inode are taken
    // beforehand. For a rename they are those of the file being moved, not of one it replaces.
    const int jest = lstat(a, &st) == 0;
    const int w = wykonaj(arg);
    const int blad = errno;
    if (w == 0) {
        // A new folder is the opposite case: it has an inode only after the call, so it is looked
        // at again here. If that fails, zeros are recorded.
        if (rodzaj == REJESTR_UTWORZENIE_FOLDERU && lstat(a, &st) != 0) memset(&st, 0, sizeof st);
        zdarzenie(rodzaj, jest || rodzaj == REJESTR_UTWORZENIE_FOLDERU ? st.st_dev : 0,
                  jest || rodzaj == REJESTR_UTWORZENIE_FOLDERU ? st.st_ino : 0, 0, 0, a, ma2 ? b : NULL, NULL, 0);
    }
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}

// Carries the arguments of any of the name calls through the one `void*` of nazwa. Each w_
// function below unpacks the fields its call needs; the rest stay unused, such as `s2` for a
// removal or `tryb` for a rename.
struct Argumenty {
    int k1, k2;
    const char *s1, *s2;
    unsigned int flagi;
    mode_t tryb;
};

static int w_rename(void* a)
{
    struct Argumenty* x = a;
    return p_rename(x->s1, x->s2);
}
static int w_renameat(void* a)
{
    struct Argumenty* x = a;
    return p_renameat(x->k1, x->s1, x->k2, x->s2);
}
static int w_renameat2(void* a)
{
    struct Argumenty* x = a;
    return p_renameat2(x->k1, x->s1, x->k2, x->s2, x->flagi);
}
static int w_unlink(void* a)
{
    struct Argumenty* x = a;
    return p_unlink(x->s1);
}
static int w_unlinkat(void* a)
{
    struct Argumenty* x = a;
    return p_unlinkat(x->k1, x->s1, (int)x->flagi);
}
static int w_remove(void* a)
{
    struct Argumenty* x = a;
    return p_remove(x->s1);
}
static int w_rmdir(void* a)
{
    struct Argumenty* x = a;
    return p_rmdir(x->s1);
}
static int w_mkdir(void* a)
{
    struct Argumenty* x = a;
    return p_mkdir(x->s1, x->tryb);
}
static int w_mkdirat(void* a)
{
    struct Argumenty* x = a;
    return p_mkdirat(x->k1, x->s1, x->tryb);
}
static int w_link(void* a)
{
    struct Argumenty* x = a;
    return p_link(x->s1, x->s2);
}
static int w_linkat(void* a)
{
    struct Argumenty* x = a;
    return p_linkat(x->k1, x->s1, x->k2, x->s2, (int)x->flagi);
}

int rename(const char* z, const char* na)
{
    if (!p_write) wskazniki();
    struct Argumenty a = {AT_FDCWD, AT_FDCWD, z, na, 0, 0};
    return nazwa(REJESTR_ZMIANA_NAZWY, AT_FDCWD, z, AT_FDCWD, na, w_rename, &a);
}

int renameat(int k1, const char* z, int k2, const char* na)
{
    if (!p_write) wskazniki();
    struct Argumenty a = {k1, k2, z, na, 0, 0};
    return nazwa(REJESTR_ZMIANA_NAZWY, k1, z, k2, na, w_renameat, &a);
}

int renameat2(int k1, const char* z, int k2, const char* na, unsigned int flagi)
{
    if (!p_write) wskazniki();
    struct Argumenty a = {k1, k2, z, na, flagi, 0};
    return nazwa(REJESTR_ZMIANA_NAZWY, k1, z, k2, na, w_renameat2, &a);
}

int unlink(const char* s)
{
    if (!p_write) wskazniki();
    struct Argumenty a = {AT_FDCWD, AT_FDCWD, s, NULL, 0, 0};
    return nazwa(REJESTR_USUNIECIE, AT_FDCWD, s, AT_FDCWD, NULL, w_unlink, &a);
}

int unlinkat(int k, const char* s, int flagi)
{
    if (!p_write) wskazniki();
    struct Argumenty a = {k, AT_FDCWD, s, NULL, (unsigned)flagi, 0};
    // One function removes both files and folders, and AT_REMOVEDIR in the flags tells which, so
    // the kind of event is chosen from it.
    return nazwa((flagi & AT_REMOVEDIR) ? REJESTR_USUNIECIE_FOLDERU : REJESTR_USUNIECIE, k, s, AT_FDCWD, NULL,
                 w_unlinkat, &a);
}

int remove(const char* s)
{
    if (!p_write) wskazniki();
    struct stat st;
    struct Argumenty a = {AT_FDCWD, AT_FDCWD, s, NULL, 0, 0};
    // remove takes a file or an empty folder without being told which, so the kind has to be
    // learnt before the name disappears. lstat makes a link to a folder count as a file, which is
    // how remove treats it.
    const int folder = lstat(s, &st) == 0 && S_ISDIR(st.st_mode);
    return nazwa(folder ? REJESTR_USUNIECIE_FOLDERU : REJESTR_USUNIECIE, AT_FDCWD, s, AT_FDCWD, NULL, w_remove, &a);
}

int rmdir(const char* s)
{
    if (!p_write) wskazniki();
    struct Argumenty a = {AT_FDCWD, AT_FDCWD, s, NULL, 0, 0};
    return nazwa(REJESTR_USUNIECIE_FOLDERU, AT_FDCWD, s, AT_FDCWD, NULL, w_rmdir, &a);
}

int mkdir(const char* s, mode_t tryb)
{
    if (!p_write) wskazniki();
    struct Argumenty a = {AT_FDCWD, AT_FDCWD, s, NULL, 0, tryb};
    return nazwa(REJESTR_UTWORZENIE_FOLDERU, AT_FDCWD, s, AT_FDCWD, NULL, w_mkdir, &a);
}

int mkdirat(int k, const char* s, mode_t tryb)
{
    if (!p_write) wskazniki();
    struct Argumenty a = {k, AT_FDCWD, s, NULL, 0, tryb};
    return nazwa(REJESTR_UTWORZENIE_FOLDERU, k, s, AT_FDCWD, NULL, w_mkdirat, &a);
}

int link(const char* z, const char* na)
{
    if (!p_write) wskazniki();
    struct Argumenty a = {AT_FDCWD, AT_FDCWD, z, na, 0, 0};
    // The existing name comes first, so nazwa records the inode that both names share afterwards.
    return nazwa(REJESTR_DOWIAZANIE, AT_FDCWD, z, AT_FDCWD, na, w_link, &a);
}

int linkat(int k1, const char* z, int k2, const char* na, int flagi)
{
    if (!p_write) wskazniki();
    struct Argumenty a = {k1, k2, z, na, (unsigned)flagi, 0};
    return nazwa(REJESTR_DOWIAZANIE, k1, z, k2, na, w_linkat, &a);
}

// Bytes copied by the kernel into a recorded file: read back from where they came from (the
// target may be open for writing only).
static void poKopii(int do_, uint64_t gdzie, int z, uint64_t skad, ssize_t n)
{
    if (n <= 0 || !sledzony(do_)) return;
    char* b = malloc((size_t)n);
    if (b && pread(z, b, (size_t)n, (off_t)skad) == n) poZapisie(do_, gdzie, b, n);
    free(b);
}

ssize_t sendfile(int do_, int z, off_t* od, size_t n)
{
    if (!p_write) wskazniki();
    if (!sledzony(do_)) return p_sendfile(do_, z, od, n);
    pthread_mutex_lock(&blokada);
    // Both places are taken before the call, which moves the target's position and either `*od` or
    // the source's position. With *od at 100 and a result of 50, the bytes read back are 100 to
    // 149 of the source.
    const off_t gdzie = lseek(do_, 0, SEEK_CUR);
    const off_t skad = od ? *od : lseek(z, 0, SEEK_CUR);
    const ssize_t w = p_sendfile(do_, z, od, n);
    const int blad = errno;
    if (gdzie >= 0 && skad >= 0) poKopii(do_, (uint64_t)gdzie, z, (uint64_t)skad, w);
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}

ssize_t copy_file_range(int z, off64_t* odZ, int do_, off64_t* odDo, size_t n, unsigned int flagi)
{
    if (!p_write) wskazniki();
    if (!sledzony(do_)) return p_copy_file_range(z, odZ, do_, odDo, n, flagi);
    pthread_mutex_lock(&blokada);
    // Either side may have its own offset, and a NULL one means the descriptor's position. The
    // source comes first here, the other way round than in sendfile.
    const off64_t gdzie = odDo ? *odDo : lseek(do_, 0, SEEK_CUR);
    const off64_t skad = odZ ? *odZ : lseek(z, 0, SEEK_CUR);
    const ssize_t w = p_copy_file_range(z, odZ, do_, odDo, n, flagi);
    const int blad = errno;
    if (gdzie >= 0 && skad >= 0) poKopii(do_, (uint64_t)gdzie, z, (uint64_t)skad, w);
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}

// There is no descriptor to look up, so the event has neither device nor inode, and the changes in
// the mappings are recorded first to stand ahead of it. sync reports no failure, so the event
// depends just on there being a record.
void sync(void)
{
    if (!p_write) wskazniki();
    pthread_mutex_lock(&blokada);
    zmianyMap();
    p_sync();
    if (rejestr >= 0) zdarzenie(REJESTR_SYNC_WSZYSTKIEGO, 0, 0, 0, 0, NULL, NULL, NULL, 0);
    pthread_mutex_unlock(&blokada);
}

int syncfs(int fd)
{
    if (!p_write) wskazniki();
    pthread_mutex_lock(&blokada);
    zmianyMap();
    const int w = p_syncfs(fd);
    const int blad = errno;
    // Unlike sync this call can fail, and then the record holds the changed pages without a sync
    // after them.
    if (w == 0 && rejestr >= 0) zdarzenie(REJESTR_SYNC_WSZYSTKIEGO, 0, 0, 0, 0, NULL, NULL, NULL, 0);
    pthread_mutex_unlock(&blokada);
    errno = blad;
    return w;
}
