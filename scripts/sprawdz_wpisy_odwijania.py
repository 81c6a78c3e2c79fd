#!/usr/bin/python3
"""Checks that every unwind entry of the built programs and shared libraries can be found.

    python3 scripts/sprawdz_wpisy_odwijania.py build          every program and .so under build/
    python3 scripts/sprawdz_wpisy_odwijania.py a.out lib.so   the files named

A thrown exception finds the code it passes through by a binary search of the table in
.eh_frame_hdr (initial address -> entry in .eh_frame). An entry of .eh_frame that covers code
(non-zero length) but that the table does not lead to is invisible to the unwinder: an exception
thrown through that function calls std::terminate instead of reaching its handler. That happens
when a linker keeps an entry of length zero (an empty cold part of a split function) in the
table at the address where the next function starts, and drops the real one as a duplicate.

Each finding names the file, the function (demangled, or its address) and what shadows it; the
exit code is 1 when there is one, 0 when none.
"""

import os
import struct
import subprocess
import sys

ET_EXEC, ET_DYN = 2, 3
SHT_SYMTAB, SHT_DYNSYM = 2, 11
STT_FUNC = 2

# Pointer encodings of the DWARF exception tables (DW_EH_PE_*).
PE_OMIT = 0xFF
PE_FORMATY = {0x00: ("<Q", 8), 0x02: ("<H", 2), 0x03: ("<I", 4), 0x04: ("<Q", 8),
              0x0A: ("<h", 2), 0x0B: ("<i", 4), 0x0C: ("<q", 8)}
PE_ULEB, PE_SLEB = 0x01, 0x09
PE_PCREL, PE_DATAREL = 0x10, 0x30


class BladFormatu(Exception):
    pass


def uleb(dane, i):
    wynik, przesuniecie = 0, 0
    while True:
        b = dane[i]
        i += 1
        wynik |= (b & 0x7F) << przesuniecie
        przesuniecie += 7
        if b < 0x80:
            return wynik, i


def sleb(dane, i):
    wynik, przesuniecie = 0, 0
    while True:
        b = dane[i]
        i += 1
        wynik |= (b & 0x7F) << przesuniecie
        przesuniecie += 7
        if b < 0x80:
            if b & 0x40:
                wynik -= 1 << przesuniecie
            return wynik, i


def wskaznik(dane, i, kodowanie, adres_pola, baza_danych=0, tylko_wartosc=False):
    """An encoded pointer at dane[i]: (value, next index). adres_pola is the field's address
    (for pc-relative values), baza_danych the base of data-relative ones."""
    format_ = kodowanie & 0x0F
    if format_ == PE_ULEB:
        wartosc, j = uleb(dane, i)
    elif format_ == PE_SLEB:
        wartosc, j = sleb(dane, i)
    elif format_ in PE_FORMATY:
        wzor, rozmiar = PE_FORMATY[format_]
        wartosc = struct.unpack_from(wzor, dane, i)[0]
        j = i + rozmiar
    else:
        raise BladFormatu("unknown pointer encoding 0x%02x" % kodowanie)
    if not tylko_wartosc:
        zastosowanie = kodowanie & 0x70
        if zastosowanie == PE_PCREL:
            wartosc += adres_pola
        elif zastosowanie == PE_DATAREL:
            wartosc += baza_danych
        elif zastosowanie != 0:
            raise BladFormatu("unsupported pointer application 0x%02x" % kodowanie)
    return wartosc & 0xFFFFFFFFFFFFFFFF, j


class Elf:
    """The sections of a 64-bit little-endian ELF file that the check reads."""

    def __init__(self, sciezka):
        self.sciezka = sciezka
        with open(sciezka, "rb") as f:
            naglowek = f.read(64)
            if len(naglowek) < 64 or naglowek[:4] != b"\x7fELF":
                raise BladFormatu("not an ELF file")
            if naglowek[4] != 2 or naglowek[5] != 1:
                raise BladFormatu("not a 64-bit little-endian ELF file")
            (self.typ,) = struct.unpack_from("<H", naglowek, 16)
            shoff, = struct.unpack_from("<Q", naglowek, 40)
            shentsize, shnum, shstrndx = struct.unpack_from("<HHH", naglowek, 58)
            f.seek(shoff)
            tabela = f.read(shentsize * shnum)
            sekcje = []
            for k in range(shnum):
                (nazwa, typ, _, adres, przes, rozmiar, link, _, _, entsize) = struct.unpack_from(
                    "<IIQQQQIIQQ", tabela, k * shentsize)
                sekcje.append([nazwa, typ, adres, przes, rozmiar, link, entsize])
            f.seek(sekcje[shstrndx][3])
            nazwy = f.read(sekcje[shstrndx][4])
            self.sekcje = {}
            self.lista = []
            for s in sekcje:
                koniec = nazwy.find(b"\0", s[0])
                s[0] = nazwy[s[0]:koniec].decode("ascii", "replace")
                self.lista.append(s)
                self.sekcje.setdefault(s[0], s)
        self._plik = sciezka

    def tresc(self, nazwa):
        s = self.sekcje.get(nazwa)
        if s is None:
            return None, 0
        with open(self._plik, "rb") as f:
            f.seek(s[3])
            return f.read(s[4]), s[2]

    def funkcje(self):
        """Address -> [(name, size)] of the function symbols, the one with code first (the full
        symbol table, else the dynamic one): an empty part's label may share the address."""
        wynik = {}
        for typ in (SHT_SYMTAB, SHT_DYNSYM):
            for s in self.lista:
                if s[1] != typ:
                    continue
                with open(self._plik, "rb") as f:
                    f.seek(s[3])
                    symbole = f.read(s[4])
                    napisy_s = self.lista[s[5]]
                    f.seek(napisy_s[3])
                    napisy = f.read(napisy_s[4])
                for (nazwa, info, _, _, wartosc, rozmiar) in struct.iter_unpack("<IBBHQQ", symbole):
                    if info & 0x0F == STT_FUNC and wartosc and nazwa:
                        koniec = napisy.find(b"\0", nazwa)
                        wynik.setdefault(wartosc, []).append(
                            (napisy[nazwa:koniec].decode("utf-8", "replace"), rozmiar))
            if wynik:
                break
        for lista in wynik.values():
            lista.sort(key=lambda x: x[1] == 0)
        return wynik


def wpisy_eh_frame(dane, adres):
    """The FDEs of .eh_frame: list of (offset in the section, start address, length)."""
    cie = {}
    wynik = []
    i, n = 0, len(dane)
    while i + 4 <= n:
        poczatek = i
        (dlugosc,) = struct.unpack_from("<I", dane, i)
        i += 4
        if dlugosc == 0:
            break  # the terminator
        if dlugosc == 0xFFFFFFFF:
            (dlugosc,) = struct.unpack_from("<Q", dane, i)
            i += 8
        koniec = i + dlugosc
        (id_,) = struct.unpack_from("<I", dane, i)
        if id_ == 0:
            cie[poczatek] = czytaj_cie(dane, i + 4, koniec)
        else:
            miejsce_cie = i - id_
            if miejsce_cie not in cie:
                raise BladFormatu("FDE at 0x%x points to no CIE" % poczatek)
            kodowanie = cie[miejsce_cie]
            j = i + 4
            start, j = wskaznik(dane, j, kodowanie, adres + j)
            zakres, j = wskaznik(dane, j, kodowanie, adres + j, tylko_wartosc=True)
            wynik.append((poczatek, start, zakres))
        i = koniec
    return wynik


def czytaj_cie(dane, i, koniec):
    """The pointer encoding a CIE gives its FDEs."""
    wersja = dane[i]
    i += 1
    k = dane.index(b"\0", i)
    augmentacja = dane[i:k].decode("ascii", "replace")
    i = k + 1
    if "eh" in augmentacja:
        i += 8
    _, i = uleb(dane, i)
    _, i = sleb(dane, i)
    if wersja == 1:
        i += 1
    else:
        _, i = uleb(dane, i)
    kodowanie = 0x00
    if augmentacja.startswith("z"):
        _, i = uleb(dane, i)
        for znak in augmentacja[1:]:
            if znak == "R":
                kodowanie = dane[i]
                i += 1
            elif znak == "L":
                i += 1
            elif znak == "P":
                kod_osobowosci = dane[i]
                i += 1
                _, i = wskaznik(dane, i, kod_osobowosci & 0x7F, 0, tylko_wartosc=True)
            elif znak in "SB":
                pass
            else:
                break  # an unknown letter: the rest cannot be read, the encoding is known
    return kodowanie


def tabela_eh_frame_hdr(dane, adres):
    """The search table of .eh_frame_hdr: list of (start address, FDE address), in its order."""
    if len(dane) < 4 or dane[0] != 1:
        raise BladFormatu(".eh_frame_hdr of an unknown version")
    kod_wsk, kod_liczby, kod_tabeli = dane[1], dane[2], dane[3]
    i = 4
    _, i = wskaznik(dane, i, kod_wsk, adres + i, adres)
    if kod_liczby == PE_OMIT or kod_tabeli == PE_OMIT:
        return None  # no table: the unwinder reads .eh_frame from its start
    liczba, i = wskaznik(dane, i, kod_liczby, adres + i, adres)
    wynik = []
    for _ in range(liczba):
        start, i = wskaznik(dane, i, kod_tabeli, adres + i, adres)
        fde, i = wskaznik(dane, i, kod_tabeli, adres + i, adres)
        wynik.append((start, fde))
    return wynik


def znajdz(tabela, pc):
    """What the unwinder does: a binary search of the table as written (its order is trusted,
    so a table out of order loses entries here as there) for the last entry at or below pc."""
    lo, hi = 0, len(tabela)
    while lo < hi:
        m = (lo + hi) // 2
        if tabela[m][0] <= pc:
            lo = m + 1
        else:
            hi = m
    return tabela[lo - 1] if lo else None


def bledy_pliku(sciezka):
    """The unreachable entries of one file, as (start address, length, what the table gives)."""
    elf = Elf(sciezka)
    hdr, adres_hdr = elf.tresc(".eh_frame_hdr")
    ramki, adres_ramek = elf.tresc(".eh_frame")
    if ramki is None or hdr is None:
        return elf, []
    wpisy = wpisy_eh_frame(ramki, adres_ramek)
    tabela = tabela_eh_frame_hdr(hdr, adres_hdr)
    if tabela is None:
        return elf, []
    po_adresie = {adres_ramek + p: (start, zakres) for p, start, zakres in wpisy}
    wynik = []
    for p, start, zakres in wpisy:
        if zakres == 0:
            continue
        wlasny = adres_ramek + p
        for pc in (start, start + zakres - 1):
            znaleziony = znajdz(tabela, pc)
            if znaleziony is not None and znaleziony[1] == wlasny:
                continue
            # Another entry for the very same code (identical code folded) serves as well.
            inny = po_adresie.get(znaleziony[1]) if znaleziony else None
            if inny is not None and inny[0] <= start and start + zakres <= inny[0] + inny[1]:
                continue
            wynik.append((start, zakres, znaleziony, inny))
            break
    return elf, wynik


def demangluj(nazwy):
    if not nazwy:
        return {}
    try:
        w = subprocess.run(["c++filt"], input="\n".join(nazwy), capture_output=True, text=True,
                           timeout=60)
        wyjscie = w.stdout.splitlines()
        if w.returncode == 0 and len(wyjscie) == len(nazwy):
            return dict(zip(nazwy, wyjscie))
    except OSError:
        pass
    return {n: n for n in nazwy}


def opisz(elf, bledy):
    funkcje = elf.funkcje()
    adresy = {b[0] for b in bledy}
    czytelne = demangluj(sorted({n for a in adresy for n, _ in funkcje.get(a, [])}))

    def nazwa(adres):
        if adres in funkcje:
            n = funkcje[adres][0][0]
            return "%s (0x%x)" % (czytelne.get(n, n), adres)
        return "function at 0x%x" % adres

    def puste(adres):
        nazwy = [czytelne.get(n, n) for n, rozmiar in funkcje.get(adres, []) if rozmiar == 0]
        return " (%s)" % ", ".join(nazwy) if nazwy else ""

    linie = []
    for start, zakres, znaleziony, inny in bledy:
        if znaleziony is None:
            powod = "the search table has no entry at or below it"
        elif inny is not None and inny[0] == start and inny[1] == 0:
            powod = "shadowed by a zero-length entry at the same address" + puste(start)
        elif inny is not None:
            powod = "the search table leads to the entry of 0x%x..0x%x" % (inny[0], inny[0] + inny[1])
        else:
            powod = "the search table leads to 0x%x, no entry of .eh_frame" % znaleziony[1]
        linie.append("%s: %s, %d bytes: its unwind entry cannot be found: %s"
                     % (elf.sciezka, nazwa(start), zakres, powod))
    return linie


def pliki_budowy(katalog):
    """The programs and shared libraries under a build folder (not CMake's own probes)."""
    wynik = []
    for korzen, foldery, pliki in os.walk(katalog):
        foldery[:] = sorted(f for f in foldery if f != "CMakeFiles")
        for p in sorted(pliki):
            sciezka = os.path.join(korzen, p)
            if os.path.islink(sciezka) or not os.path.isfile(sciezka):
                continue
            if p.endswith((".o", ".a")):
                continue
            try:
                with open(sciezka, "rb") as f:
                    poczatek = f.read(18)
            except OSError:
                continue
            if poczatek[:4] == b"\x7fELF" and struct.unpack_from("<H", poczatek, 16)[0] in (ET_EXEC, ET_DYN):
                wynik.append(sciezka)
    return wynik


def main(argv):
    if not argv:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    if len(argv) == 1 and os.path.isdir(argv[0]):
        pliki = pliki_budowy(argv[0])
        if not pliki:
            print("Brak zbudowanych programów w %s." % argv[0], file=sys.stderr)
            return 1
    else:
        pliki = argv
    zle = 0
    for p in pliki:
        try:
            elf, bledy = bledy_pliku(p)
        except (OSError, BladFormatu, IndexError, ValueError, struct.error) as e:
            print("%s: cannot be read: %s" % (p, e))
            zle += 1
            continue
        for linia in opisz(elf, bledy):
            print(linia)
        zle += len(bledy)
    if zle:
        print("%d unwind entr%s that an exception cannot find: link so that no zero-length entry "
              "stays in .eh_frame_hdr (see docs/architecture.md, the build)." % (zle, "y" if zle == 1 else "ies"))
        return 1
    print("Unwind entries: %d file(s) checked, every entry is found through .eh_frame_hdr." % len(pliki))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
