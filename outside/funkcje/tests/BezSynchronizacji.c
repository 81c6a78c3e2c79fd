// Loaded by CTest into the test programs (LD_PRELOAD): a sync of a file or a folder (fsync,
// fdatasync, msync, syncfs, sync) succeeds at once, without writing the disk's cache out. The
// tests check what the program writes and reads, which a sync does not change; what a sync is
// for (the data on the disk after a power cut) is checked by the tests that record a child
// program's real calls (ZanikZasilania.h), which runs without this library. The syncs of a test
// program are otherwise most of its time on a disk whose flush takes milliseconds.

#define _GNU_SOURCE
#include <sys/mman.h>
#include <unistd.h>

int fsync(int fd)
{
    (void)fd;
    return 0;
}

int fdatasync(int fd)
{
    (void)fd;
    return 0;
}

int msync(void* adres, size_t dlugosc, int flagi)
{
    (void)adres;
    (void)dlugosc;
    (void)flagi;
    return 0;
}

int syncfs(int fd)
{
    (void)fd;
    return 0;
}

void sync(void) {}
