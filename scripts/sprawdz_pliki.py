#!/usr/bin/python3
"""Lists every place of the program's sources that opens, creates or copies a file by a call of its
own instead of the door to files under the data root (otworzPlikDanych, PlikiDanych.h), with the
reason each is allowed, and fails on a place the list does not name (and on a listed place that
is gone, so the list stays true).

    python3 scripts/sprawdz_pliki.py [TREE] [--lista FILE]

Every way of naming a file to the system is a call: open, create, rename, link, remove, truncate,
each library's save (the XML library's, an image's, a PDF writer's, an archive's, Qt's files and
settings, the standard streams). A file under the data root goes through the door (PlikiDanych.h).

TREE is the source tree (the folder above this script by default); the list is
scripts/sprawdz_pliki.txt beside this script unless --lista names another. Each line of the list:

    path/from/the/tree.cpp | a piece of the call's line | why it may stay outside the door

(the piece may itself hold " | ", the reason may not).

A piece names every call of that file whose line holds it. Lines starting with "#" and blank lines
are skipped. Tests, benchmarks, scripts and the door itself are not looked at. A call in a comment
or a string, and a member call (a QBuffer's open), are not calls that open a file by path.
"""

import os
import re
import sys

KATALOG_SKRYPTU = os.path.dirname(os.path.abspath(__file__))
DRZWI = {"outside/funkcje/PlikiDanych.cpp"}
POMIJANE_FOLDERY = {".git", "tests", "bench", "scripts", "build", "third_party"}
ROZSZERZENIA = (".cpp", ".h", ".c", ".cc", ".hpp")

WZORY = [
    # open(2) and its kin, not a member's open (f.open, plik->open) nor a longer name (otworzOpen).
    re.compile(r"(?<![\w.>])(?:::)?(?:open|open64|openat|openat64|creat|fopen|fopen64|freopen)\s*\("),
    re.compile(r"\bSYS_openat2\b"),
    re.compile(r"(?<![\w.>])(?:::)?(?:mkstemp|mkostemp|mkstemps|mkdtemp|tmpfile)\s*\("),
    # Renames, removals, links and cuts by name.
    re.compile(r"(?:(?<![\w:])::|\bstd::|(?<![\w.>:]))(?:rename|renameat|renameat2|unlink|unlinkat|rmdir"
               r"|truncate|link|linkat|symlink|symlinkat)\s*\("),
    # Folders made by name.
    re.compile(r"(?:(?<![\w:])::|(?<![\w.>:]))(?:mkdir|mkdirat|mkfifo|mknod)\s*\("),
    # Qt's folders and locks: a QDir's member that makes, renames or removes by name (on a
    # temporary, a variable of the type is found by its name below), a lock file.
    re.compile(r"\bQDir\s*(?:\([^;]*?\))?\s*(?:\.|::)\s*(?:remove|rename|rmdir|rmpath|mkdir|mkpath)\s*\("),
    re.compile(r"\bQLockFile\b(?!\s*[&*>])"),
    re.compile(r"\bmake_(?:unique|shared)\s*<\s*Q(?:LockFile|Settings|Dir)\s*>"),
    re.compile(r"\bnew\s+Q(?:LockFile|Settings)\b"),
]

# The standard library's calls that change files by name, under std::filesystem (or a name it is
# given by a namespace alias or a using-declaration in the file).
FUNKCJE_FS = ("remove|remove_all|rename|resize_file|copy|copy_file|copy_symlink|create_symlink"
              "|create_directory_symlink|create_hard_link|create_directory|create_directories|permissions")
WZORY += [
    re.compile(r"\b(?:fs|filesystem)::(?:" + FUNKCJE_FS + r")\s*\("),
    re.compile(r"\bcopy_file\s*\("),
    # Streams of the standard library by any of their names.
    re.compile(r"\bstd::(?:basic_)?(?:i|o)?fstream\b"),
    # Qt's files: a variable, a temporary, one made with new or make_unique/make_shared, a name
    # given later, the static calls that change a file by name, a settings store in a file.
    re.compile(r"\bQ(?:Save|Temporary)?File\b(?!::(?:exists|permissions|encodeName|decodeName|FileError"
               r"|OpenMode|OpenModeFlag|ReadOnly|WriteOnly|ReadWrite|Append|Truncate|Text|Unbuffered|NoError"
               r"|FileTime|Permission|Permissions|ReadOwner|WriteOwner|ReadUser|WriteUser|ReadGroup|ReadOther"
               r"|ExeOwner|ExeUser|ExeGroup|ExeOther|WriteGroup|WriteOther|symLinkTarget|setPermissions)\b)(?!\s*[&*>]|\s*\w+\s*[;,)])"),
    re.compile(r"\bmake_(?:unique|shared)\s*<\s*Q(?:Save|Temporary)?File\s*>"),
    re.compile(r"\bsetFileName\s*\("),
    re.compile(r"\bremoveRecursively\s*\("),
    re.compile(r"\bQSettings\s*(?:\w+\s*)?[({]"),
    # Each library's save to a file: the XML library's, an image's, a PDF writer's, an archive's.
    re.compile(r"\bsave_file\s*\("),
    re.compile(r"(?:\.|->)save\s*\(\s*(?![)&])"),
    re.compile(r"\bQPdfWriter\b(?!\s*[&*>])"),
    re.compile(r"\bsetOutputFileName\s*\("),
    re.compile(r"\barchive_(?:read|write)_open_filename(?:_w)?\s*\("),
]


def bez_komentarzy_i_tekstow(tekst):
    """The text with comments and string and character literals blanked (lines kept)."""
    wynik = []
    i, n = 0, len(tekst)
    while i < n:
        c = tekst[i]
        if tekst.startswith("//", i):
            j = tekst.find("\n", i)
            j = n if j == -1 else j
            i = j
            continue
        if tekst.startswith("/*", i):
            j = tekst.find("*/", i + 2)
            j = n if j == -1 else j + 2
            wynik.append(re.sub(r"[^\n]", " ", tekst[i:j]))
            i = j
            continue
        if c == 'R' and tekst.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', tekst[i:])
            if m:
                koniec = tekst.find(")" + m.group(1) + '"', i)
                j = n if koniec == -1 else koniec + len(m.group(1)) + 2
                wynik.append('""' + re.sub(r"[^\n]", " ", tekst[i + 2:j]))
                i = j
                continue
        # (A quote after a letter or digit separates digits: 1'000'000.)
        if c in "\"'" and not (c == "'" and i > 0 and tekst[i - 1].isalnum()):
            j = i + 1
            while j < n and tekst[j] != c and tekst[j] != "\n":
                j += 2 if tekst[j] == "\\" else 1
            j = min(j, n)
            zamkniety = j < n and tekst[j] == c
            wynik.append(c + " " * (j - i - 1) + (c if zamkniety else ""))
            i = j + 1 if zamkniety else j
            continue
        wynik.append(c)
        i += 1
    return "".join(wynik)


def zmienne_typu(tekst, typ):
    """The names of the file's variables (and members, parameters) of the type."""
    return set(re.findall(r"\b" + typ + r"\s*[&*]?\s+(\w+)\s*[({;=,)]", tekst))


def wzory_pliku(tekst):
    """The file's own ways of naming a call: its aliases of std::filesystem, the names its
    using-declarations bring in, its QDir variables."""
    wzory = []
    aliasy = set(re.findall(r"\bnamespace\s+(\w+)\s*=\s*(?:::)?std\s*::\s*filesystem\s*;", tekst))
    aliasy -= {"fs", "filesystem"}
    if aliasy:
        wzory.append(re.compile(r"(?<![\w.>])(?:" + "|".join(sorted(aliasy)) + r")::(?:" + FUNKCJE_FS + r")\s*\("))
    przestrzenie = r"(?:(?:::)?std\s*::\s*filesystem" + "".join("|" + a for a in sorted(aliasy | {"fs"})) + r")"
    nazwy = set(re.findall(r"\busing\s+" + przestrzenie + r"\s*::\s*(" + FUNKCJE_FS + r")\s*;", tekst))
    if re.search(r"\busing\s+namespace\s+" + przestrzenie + r"\s*;", tekst):
        nazwy |= set(FUNKCJE_FS.split("|"))
    if nazwy:
        wzory.append(re.compile(r"(?<![\w.>:])(?:" + "|".join(sorted(nazwy)) + r")\s*\("))
    zmienne = zmienne_typu(tekst, "QDir")
    if zmienne:
        wzory.append(re.compile(r"(?<![\w.>])(?:" + "|".join(sorted(zmienne)) +
                                r")\s*(?:\.|->)\s*(?:remove|rename|rmdir|rmpath|mkdir|mkpath|removeRecursively)\s*\("))
    return wzory


def usuniecia_jednej_nazwy(tekst):
    """The line numbers of remove(3) calls: remove( with one argument (std::remove of a range is
    the algorithm, with three), however many commas the argument itself holds."""
    linie = set()
    for m in re.finditer(r"(?:(?<![\w:])::|\bstd::|(?<![\w.>:]))remove\s*\(", tekst):
        glebokosc, przecinki, i = 1, 0, m.end()
        while i < len(tekst) and glebokosc > 0:
            c = tekst[i]
            if c in "([{":
                glebokosc += 1
            elif c in ")]}":
                glebokosc -= 1
            elif c == "," and glebokosc == 1:
                przecinki += 1
            i += 1
        if przecinki == 0:
            linie.add(tekst.count("\n", 0, m.start()) + 1)
    return linie


def wywolania(drzewo):
    """(path from the tree, line number, the line's text) of every call outside the door."""
    znalezione = []
    for katalog, foldery, pliki in os.walk(drzewo):
        foldery[:] = sorted(f for f in foldery if f not in POMIJANE_FOLDERY and not f.startswith("build"))
        for nazwa in sorted(pliki):
            if not nazwa.endswith(ROZSZERZENIA):
                continue
            sciezka = os.path.join(katalog, nazwa)
            wzgledna = os.path.relpath(sciezka, drzewo).replace(os.sep, "/")
            if wzgledna in DRZWI:
                continue
            with open(sciezka, encoding="utf-8", errors="replace") as f:
                tekst = f.read()
            linie = tekst.split("\n")
            czysty = bez_komentarzy_i_tekstow(tekst)
            wzory = WZORY + wzory_pliku(czysty)
            usuniecia = usuniecia_jednej_nazwy(czysty)
            for nr, linia in enumerate(czysty.split("\n"), 1):
                if linia.lstrip().startswith("#"):
                    continue
                if nr in usuniecia or any(w.search(linia) for w in wzory):
                    znalezione.append((wzgledna, nr, linie[nr - 1].strip()))
    return znalezione


def wczytaj_liste(plik):
    """The list's entries: (path, piece, reason, line of the list)."""
    wpisy, bledy = [], []
    with open(plik, encoding="utf-8") as f:
        for nr, linia in enumerate(f, 1):
            linia = linia.strip()
            if not linia or linia.startswith("#"):
                continue
            # The piece may hold " | " itself (flags of an open); the path and the reason do not.
            sciezka, _, reszta = linia.partition(" | ")
            kawalek, _, powod = reszta.rpartition(" | ")
            czesci = [sciezka.strip(), kawalek.strip(), powod.strip()]
            if not all(czesci):
                bledy.append("%s:%d: not 'path | piece | reason'" % (plik, nr))
                continue
            wpisy.append((czesci[0], czesci[1], czesci[2], nr))
    return wpisy, bledy


def sprawdz(drzewo, lista):
    wpisy, bledy = wczytaj_liste(lista)
    uzyte = set()
    dozwolone = []
    for sciezka, nr, linia in wywolania(drzewo):
        wpis = next((w for w in wpisy if w[0] == sciezka and w[1] in linia), None)
        if wpis is None:
            bledy.append("%s:%d: opens, creates, writes, renames, links or removes a file outside the door (otworzPlikDanych): %s\n"
                         "    go through the door, or name the place in %s with why it may stay outside"
                         % (sciezka, nr, linia, os.path.basename(lista)))
            continue
        uzyte.add(wpis[3])
        dozwolone.append("%s:%d: %s" % (sciezka, nr, wpis[2]))
    for sciezka, kawalek, _, nr in wpisy:
        if nr not in uzyte:
            bledy.append("%s:%d: '%s' in %s names no call any more: remove the line"
                         % (os.path.basename(lista), nr, kawalek, sciezka))
    return dozwolone, bledy


def main(argv):
    drzewo = os.path.dirname(KATALOG_SKRYPTU)
    lista = os.path.join(KATALOG_SKRYPTU, "sprawdz_pliki.txt")
    argumenty = list(argv)
    if "--lista" in argumenty:
        i = argumenty.index("--lista")
        lista = argumenty[i + 1]
        del argumenty[i:i + 2]
    if argumenty:
        drzewo = argumenty[0]
    dozwolone, bledy = sprawdz(drzewo, lista)
    print("Places outside the door to files under the data root, each with why it may be:")
    for d in dozwolone:
        print("  " + d)
    for b in bledy:
        print(b)
    print("%d allowed, %d failed" % (len(dozwolone), len(bledy)))
    return 1 if bledy else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
