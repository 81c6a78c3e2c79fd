#!/usr/bin/python3
"""Lists every place of the program's sources that shows a message or a dialog while a section of
the workstations (SekcjaSieciowa) is held, with the reason each is allowed, and fails on a place the
list does not name (and on a listed place that is gone, so the list stays true). While a user reads
a message, every other workstation that needs the section is refused or waits: a run leaves its
section before it speaks.

    python3 scripts/sprawdz_sekcje.py [TREE] [--lista FILE]

TREE is the source tree (the folder above this script by default); the list is
scripts/sprawdz_sekcje.txt beside this script unless --lista names another. Each line of the list:

    path/from/the/tree.cpp | a piece of the message's line | why it may stay inside the section

A section is held
  - by `WSekcjiSieciowej name(...)` to the end of the block it stands in;
  - by `name.emplace(...)` of a `std::optional<WSekcjiSieciowej> name` (or a call it is handed to)
    until `name.reset()`, a call of a lambda that resets it, or the end of the block the optional
    stands in;
  - by `SekcjaSieciowa::wejdz(...)` (or `obj.wejdz()` of a `SekcjaSieciowa obj`, or of an object of a
    helper class of the same file whose body enters one, `Sekcja obj;`) until an `opusc(`
    in its block or one around the message, or the end of the block it stands in; an `opusc(` in a
    lambda (a clean-up a guard runs) also ends it where the lambda's block ends.
A message told on the line that tests the entry (`if (!s.weszla()) ...`) or in the block of such a
test is told outside the section. Tests, benchmarks and scripts are not looked at; nor is the
section's own file.
"""

import os
import re
import sys

KATALOG_SKRYPTU = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, KATALOG_SKRYPTU)
from sprawdz_pliki import bez_komentarzy_i_tekstow  # noqa: E402

POMIJANE_FOLDERY = {".git", "tests", "bench", "scripts", "build", "third_party"}
POMIJANE_PLIKI = {"outside/rdzen/SekcjaSieciowa.cpp"}
ROZSZERZENIA = (".cpp", ".h", ".cc", ".hpp")

KOMUNIKAT = re.compile(
    r"(?<![\w.>:])(?:NIEPOWODZENIE|POWIADOMIENIE\w*|PYTANIE\w*|INFOBOX|BLADKRYTYCZNY)\s*\("
    r"|\bQMessageBox::\w+\s*\(|\bQFileDialog::get\w+\s*\(|(?:\.|->)exec\s*\(\s*\)")
RAII = re.compile(r"\bWSekcjiSieciowej\s+(\w+)\s*[({]")
OPCJONALNA = re.compile(r"\bstd::optional\s*<\s*WSekcjiSieciowej\s*>\s+(\w+)\s*[;{]")
WEJSCIE = re.compile(r"\bSekcjaSieciowa::wejdz\s*\(")
OBIEKT = re.compile(r"\bSekcjaSieciowa\s+(\w+)\s*[({]")
# A class or struct of the file (its body follows): one whose body enters a section is a helper
# whose objects are entered as a SekcjaSieciowa's are.
KLASA = re.compile(r"\b(?:class|struct)\s+(\w+)\s*(?::[^;{]*)?\{")
TEST_WEJSCIA = re.compile(r"!\s*(?:\w+\s*(?:\.|->)\s*weszla\s*\(|SekcjaSieciowa::wejdz\s*\(|\w+\s*\.\s*wejdz\s*\()")


def koniec_bloku(tekst, od):
    """Where the block that holds position od ends (its closing brace), or the text's end."""
    glebokosc = 0
    for i in range(od, len(tekst)):
        c = tekst[i]
        if c == "{":
            glebokosc += 1
        elif c == "}":
            if glebokosc == 0:
                return i
            glebokosc -= 1
    return len(tekst)


def poczatek_bloku(tekst, od):
    """Where the innermost block that holds position od opens (its brace), or -1."""
    glebokosc = 0
    for i in range(od - 1, -1, -1):
        c = tekst[i]
        if c == "}":
            glebokosc += 1
        elif c == "{":
            if glebokosc == 0:
                return i
            glebokosc -= 1
    return -1


def wiersz(tekst, pozycja):
    return tekst.count("\n", 0, pozycja) + 1


def linia_w(tekst, pozycja):
    a = tekst.rfind("\n", 0, pozycja) + 1
    b = tekst.find("\n", pozycja)
    return tekst[a:len(tekst) if b == -1 else b]


LAMBDA = re.compile(r"\bauto\s+(\w+)\s*=\s*\[[^\]]*\]\s*(?:\([^)]*\))?\s*(?:->\s*[\w:<>]+\s*)?\{")


def wywolania_zwalniajace(tekst, wzor):
    """Positions of calls of a lambda of the text whose body releases (matches wzor)."""
    wynik = []
    for m in LAMBDA.finditer(tekst):
        koniec = koniec_bloku(tekst, m.end())
        if re.search(wzor, tekst[m.end():koniec]):
            wynik += [koniec + w.start() for w in
                      re.finditer(r"(?<![\w.>])" + re.escape(m.group(1)) + r"\s*\(", tekst[koniec:])]
    return wynik


def zwolnienie_z_lambdy(tekst, pozycja):
    """A release inside a lambda (a clean-up a guard runs) also happens where the block that
    defines the lambda ends: the position just after it; any other release only where it stands."""
    for m in LAMBDA.finditer(tekst, 0, pozycja):
        if koniec_bloku(tekst, m.end()) > pozycja:
            return koniec_bloku(tekst, m.start()) + 1
    return pozycja


def zakresy_sekcji(tekst):
    """(start, end, releases) of the text over which a section may be held; a release (its position)
    ends it for what follows it in its own block and the blocks inside that."""
    zakresy = []
    for m in RAII.finditer(tekst):
        zakresy.append((m.end(), koniec_bloku(tekst, m.end()), []))
    for m in OPCJONALNA.finditer(tekst):
        nazwa = re.escape(m.group(1))
        koniec = koniec_bloku(tekst, m.end())
        zwolnienia = [m.end() + r.start() for r in
                      re.finditer(r"\b" + nazwa + r"\s*(?:\.\s*reset\s*\(|=\s*std::nullopt)", tekst[m.end():koniec])]
        zwolnienia += [p for p in wywolania_zwalniajace(tekst, r"\b" + nazwa + r"\s*\.\s*reset\s*\(")
                       if m.end() < p < koniec]
        # Entered by emplace, or by a helper the optional is handed to.
        wejscie = r"\b" + nazwa + r"\s*\.\s*emplace\s*\(|\b\w+\s*\(\s*" + nazwa + r"\s*[,)]"
        for e in re.finditer(wejscie, tekst[m.end():koniec]):
            zakresy.append((m.end() + e.end(), koniec, zwolnienia))
    wejscia = [m.end() for m in WEJSCIE.finditer(tekst)]
    obiekty = list(OBIEKT.finditer(tekst))
    for k in KLASA.finditer(tekst):
        if WEJSCIE.search(tekst[k.end():koniec_bloku(tekst, k.end())]):
            obiekty += re.finditer(r"\b" + re.escape(k.group(1)) + r"\s+(\w+)\s*[;({]", tekst)
    for m in obiekty:
        nazwa = re.escape(m.group(1))
        wejscia += [start.end() + m.end() for start in
                    re.finditer(r"\b" + nazwa + r"\s*\.\s*wejdz\s*\(", tekst[m.end():koniec_bloku(tekst, m.end())])]
    for start in wejscia:
        koniec = koniec_bloku(tekst, start)
        zwolnienia = []
        for r in re.finditer(r"\bopusc\s*\(", tekst[start:koniec]):
            zwolnienia += [start + r.start(), zwolnienie_z_lambdy(tekst, start + r.start())]
        zakresy.append((start, koniec, zwolnienia))
    return zakresy


def bloki(tekst, pozycja):
    """The opening braces of every block that holds the position, innermost first."""
    wynik = []
    b = poczatek_bloku(tekst, pozycja)
    while b >= 0:
        wynik.append(b)
        b = poczatek_bloku(tekst, b)
    return wynik


def w_sekcji(tekst, pozycja, zakresy):
    for start, koniec, zwolnienia in zakresy:
        if not start <= pozycja < koniec:
            continue
        droga = set(bloki(tekst, pozycja))
        if not any(start < r < pozycja and poczatek_bloku(tekst, r) in droga for r in zwolnienia):
            return True
    return False


def poza_sekcja(tekst, pozycja):
    """A message on the line of an entry's test, or in the block such a test opens."""
    if TEST_WEJSCIA.search(linia_w(tekst, pozycja)):
        return True
    blok = poczatek_bloku(tekst, pozycja)
    if blok < 0:
        return False
    naglowek = tekst[max(0, blok - 300):blok]
    naglowek = naglowek[naglowek.rfind(";") + 1:]
    return bool(re.search(r"\bif\s*\(", naglowek)) and bool(TEST_WEJSCIA.search(naglowek))


def miejsca(drzewo):
    """(path, line number, line text) of every message shown while a section is held."""
    wynik = []
    for katalog, foldery, pliki in os.walk(drzewo):
        foldery[:] = sorted(f for f in foldery if f not in POMIJANE_FOLDERY)
        for nazwa in sorted(pliki):
            if not nazwa.endswith(ROZSZERZENIA):
                continue
            pelna = os.path.join(katalog, nazwa)
            sciezka = os.path.relpath(pelna, drzewo).replace(os.sep, "/")
            if sciezka in POMIJANE_PLIKI:
                continue
            with open(pelna, encoding="utf-8", errors="replace") as f:
                oryginal = f.read()
            tekst = bez_komentarzy_i_tekstow(oryginal)
            zakresy = zakresy_sekcji(tekst)
            if not zakresy:
                continue
            linie = oryginal.split("\n")
            widziane = set()
            for m in KOMUNIKAT.finditer(tekst):
                if not w_sekcji(tekst, m.start(), zakresy) or poza_sekcja(tekst, m.start()):
                    continue
                n = wiersz(tekst, m.start())
                if n not in widziane:
                    widziane.add(n)
                    wynik.append((sciezka, n, linie[n - 1].strip()))
    return wynik


def wczytaj_liste(plik):
    lista = []
    with open(plik, encoding="utf-8") as f:
        for numer, linia in enumerate(f, 1):
            linia = linia.strip()
            if not linia or linia.startswith("#"):
                continue
            czesci = linia.split(" | ")
            if len(czesci) < 3:
                raise SystemExit(f"{plik}:{numer}: expected 'path | piece | why'")
            lista.append((czesci[0].strip(), " | ".join(czesci[1:-1]).strip(), czesci[-1].strip(), numer))
    return lista


def main(argv):
    drzewo = os.path.dirname(KATALOG_SKRYPTU)
    plik_listy = os.path.join(KATALOG_SKRYPTU, "sprawdz_sekcje.txt")
    argumenty = list(argv)
    while argumenty:
        a = argumenty.pop(0)
        if a == "--lista" and argumenty:
            plik_listy = argumenty.pop(0)
        else:
            drzewo = a
    lista = wczytaj_liste(plik_listy)
    uzyte = set()
    dozwolone = bledy = 0
    for sciezka, n, tekst in miejsca(drzewo):
        pasujace = [w for w in lista if w[0] == sciezka and w[1] in tekst]
        if pasujace:
            uzyte.update(w[3] for w in pasujace)
            dozwolone += 1
            print(f"{sciezka}:{n}: {pasujace[0][2]}")
        else:
            bledy += 1
            print(f"{sciezka}:{n}: shows a message while a section is held: {tekst}")
    for sciezka, kawalek, _, numer in lista:
        if numer not in uzyte:
            bledy += 1
            print(f"{plik_listy}:{numer}: listed place is gone: {sciezka} | {kawalek}")
    print(f"{dozwolone} allowed, {bledy} failed")
    return 1 if bledy else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
