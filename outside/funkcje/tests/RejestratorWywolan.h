#ifndef JX_REJESTRATOR_WYWOLAN_H
#define JX_REJESTRATOR_WYWOLAN_H
/* The record written by RejestratorWywolan.c (a test's child program, loaded with LD_PRELOAD):
   one head per event, then its first path, its second path and its bytes. */

#include <stdint.h>

enum {
    REJESTR_ZAPIS = 1,        /* bytes written at gdzie (ile of them) into the file wezel */
    REJESTR_OBCIECIE = 2,     /* the file's size is now ile */
    REJESTR_SYNC = 3,         /* fsync or fdatasync of the file ended */
    REJESTR_SYNC_ZAKRESU = 4, /* msync(MS_SYNC) of ile bytes of the file from gdzie ended */
    REJESTR_SYNC_FOLDERU = 5, /* fsync of the folder at the first path ended */
    REJESTR_UTWORZENIE = 6,   /* the file wezel was made at the first path */
    REJESTR_ZMIANA_NAZWY = 7, /* the first path renamed to the second (wezel: what was renamed) */
    REJESTR_USUNIECIE = 8,    /* the name at the first path removed */
    REJESTR_UTWORZENIE_FOLDERU = 9,
    REJESTR_USUNIECIE_FOLDERU = 10,
    REJESTR_DOWIAZANIE = 11,       /* a second name (the second path) for the file at the first */
    REJESTR_SYNC_WSZYSTKIEGO = 12, /* sync or syncfs */
    REJESTR_ZAMKNIECIE = 13        /* the program's descriptor of the file closed */
};

struct RejestrZdarzenie {
    uint32_t rodzaj;
    uint32_t proces;
    uint64_t urzadzenie;
    uint64_t wezel;
    uint64_t gdzie;
    uint64_t ile;
    uint32_t dlugosc1;
    uint32_t dlugosc2;
    uint64_t dane;
};

#endif
