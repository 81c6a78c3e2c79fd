#!/usr/bin/python3
"""Lists every call in the tree that turns a text into a number, and fails on one nobody allowed.

    python3 scripts/sprawdz_liczby.py                  checks the tree this script lies in
    python3 scripts/sprawdz_liczby.py --wypisz         prints every call with why it is allowed
    python3 scripts/sprawdz_liczby.py --korzen DIR --dozwolone FILE    another tree or list

A number the user types or pastes (a field, a cell of a grid, a pasted text) is read in one place
only, `ocenLiczbe` (outside/rdzen/OcenaLiczby.cpp): digits in groups of three, one decimal
separator, a sign, nothing else. Every other call that reads a number from a text (Qt's toDouble,
toInt ... and the C and C++ library's strtod, stod, stoi, atof, from_chars, sscanf ...) reads a file
format, a server's answer or a value the program itself wrote, and is listed in the allowed list
(scripts/liczby_z_tekstu.txt: the file, how many such calls it holds, and why) with its reason.
The check fails (exit code 1) on a file with such a call that is not listed, or with more calls
than listed, naming each call as file:line; a listed file with fewer calls is told but passes.
Comments and string literals are left out, and so are the tests, the benchmarks and the build
folders.
"""

import argparse
import os
import re
import sys

KATALOG_SKRYPTU = os.path.dirname(os.path.abspath(__file__))

# Qt's readings (QString, QStringView, QByteArray, QVariant, QLocale): a member call.
RE_CZLONEK = re.compile(
    r"(?:\.|->)\s*(toDouble|toFloat|toInt|toUInt|toLong|toULong|toLongLong|toULongLong|toShort|toUShort)\s*\(")
# The C and C++ libraries': a free call, bare or from std (a member or another class's function of
# that name, Data::stod, is not one).
RE_WOLNA = re.compile(
    r"(?<![\w.>:])(?:std\s*::\s*)?(strtod|strtof|strtold|strtol|strtoul|strtoll|strtoull|strtoimax|strtoumax|"
    r"wcstod|wcstol|wcstoul|stod|stof|stold|stoi|stol|stoul|stoll|stoull|atof|atoi|atol|atoll|from_chars|"
    r"sscanf|swscanf)\s*\(")
RE_STD = re.compile(r"std\s*::\s*$")
POMIJANE_KATALOGI = {".git", "tests", "bench", "node_modules", "__pycache__"}
ROZSZERZENIA = (".cpp", ".cc", ".cxx", ".c", ".h", ".hpp", ".hh")


def bez_komentarzy(tekst):
    """The text with comments and string and character literals blanked out (line breaks kept,
    so the lines stay where they were)."""
    wynik = []
    i, n = 0, len(tekst)
    while i < n:
        c = tekst[i]
        if tekst.startswith("//", i):
            j = tekst.find("\n", i)
            j = n if j < 0 else j
            i = j
            continue
        if tekst.startswith("/*", i):
            j = tekst.find("*/", i + 2)
            j = n if j < 0 else j + 2
            wynik.append(re.sub(r"[^\n]", " ", tekst[i:j]))
            i = j
            continue
        m = re.match(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(', tekst[i:i + 24])
        if m and (i == 0 or not (tekst[i - 1].isalnum() or tekst[i - 1] == "_")):
            koniec = ")" + m.group(1) + '"'
            j = tekst.find(koniec, i + m.end())
            j = n if j < 0 else j + len(koniec)
            wynik.append('""' + re.sub(r"[^\n]", " ", tekst[i + 2:j]))
            i = j
            continue
        if c in "\"'":
            # A digit separator (1'000) is no character literal.
            if c == "'" and i > 0 and tekst[i - 1].isalnum() and i + 1 < n and tekst[i + 1].isalnum():
                wynik.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and tekst[j] != c and tekst[j] != "\n":
                j += 2 if tekst[j] == "\\" else 1
            j = min(j + 1, n)
            wynik.append(c + " " * max(j - i - 2, 0) + (c if j - i >= 2 else ""))
            i = j
            continue
        wynik.append(c)
        i += 1
    return "".join(wynik)


def wywolania(tekst):
    """The calls that read a number from a text: (line, name)."""
    czysty = bez_komentarzy(tekst)
    znalezione = []
    for wzor in (RE_CZLONEK, RE_WOLNA):
        for m in wzor.finditer(czysty):
            znalezione.append((czysty.count("\n", 0, m.start()) + 1, m.group(1)))
    return sorted(znalezione)


def pliki_drzewa(korzen):
    for katalog, podkatalogi, pliki in os.walk(korzen):
        podkatalogi[:] = sorted(k for k in podkatalogi
                                if k not in POMIJANE_KATALOGI and not k.startswith("build") and not k.startswith("."))
        for plik in sorted(pliki):
            if plik.endswith(ROZSZERZENIA):
                sciezka = os.path.join(katalog, plik)
                yield os.path.relpath(sciezka, korzen).replace(os.sep, "/"), sciezka


def wczytaj_dozwolone(plik):
    """The allowed list: {file: (count, reason)}, and the faults of the list itself."""
    dozwolone, bledy = {}, []
    with open(plik, encoding="utf-8") as f:
        for nr, linia in enumerate(f, 1):
            linia = linia.rstrip("\n")
            if not linia.strip() or linia.lstrip().startswith("#"):
                continue
            czesci = linia.split("\t")
            if len(czesci) != 3 or not czesci[1].strip().isdigit() or not czesci[2].strip():
                bledy.append(f"{plik}:{nr}: a line of the list is 'file<TAB>count<TAB>why': {linia!r}")
                continue
            sciezka = czesci[0].strip()
            if sciezka in dozwolone:
                bledy.append(f"{plik}:{nr}: {sciezka} listed twice")
            dozwolone[sciezka] = (int(czesci[1]), czesci[2].strip())
    return dozwolone, bledy


def main(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--korzen", default=os.path.dirname(KATALOG_SKRYPTU))
    p.add_argument("--dozwolone", default=os.path.join(KATALOG_SKRYPTU, "liczby_z_tekstu.txt"))
    p.add_argument("--wypisz", action="store_true", help="print every call with why it is allowed")
    a = p.parse_args(argv)

    dozwolone, bledy = wczytaj_dozwolone(a.dozwolone)
    uwagi = []
    widziane = set()
    for wzgledna, sciezka in pliki_drzewa(a.korzen):
        with open(sciezka, encoding="utf-8", errors="replace") as f:
            znalezione = wywolania(f.read())
        if not znalezione:
            continue
        widziane.add(wzgledna)
        miejsca = ", ".join(f"{wzgledna}:{linia} {nazwa}" for linia, nazwa in znalezione)
        if wzgledna not in dozwolone:
            for linia, nazwa in znalezione:
                bledy.append(f"{wzgledna}:{linia}: {nazwa} reads a number from a text outside ocenLiczbe and is "
                             f"not in the allowed list")
            continue
        ile, powod = dozwolone[wzgledna]
        if len(znalezione) > ile:
            bledy.append(f"{wzgledna}: {len(znalezione)} calls that read a number from a text, {ile} allowed "
                         f"({powod}): {miejsca}")
        elif len(znalezione) < ile:
            uwagi.append(f"{wzgledna}: {len(znalezione)} calls, the list allows {ile}: lower its count")
        if a.wypisz:
            for linia, nazwa in znalezione:
                print(f"{wzgledna}:{linia}: {nazwa} — {powod}")
    for sciezka, (ile, _) in sorted(dozwolone.items()):
        if sciezka not in widziane and ile > 0:
            uwagi.append(f"{sciezka}: listed with {ile} calls, none found")
    for u in uwagi:
        print("uwaga: " + u)
    for b in bledy:
        print(b)
    if bledy:
        print("A typed or pasted number is read by ocenLiczbe (outside/rdzen/OcenaLiczby.h); a file format's "
              "number is added to scripts/liczby_z_tekstu.txt with why.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
