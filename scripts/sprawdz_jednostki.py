#!/usr/bin/python3
"""Checks the joined compilation units for what one member file could change in another.

    python3 scripts/sprawdz_jednostki.py build           every unit CMake generated in build/
    python3 scripts/sprawdz_jednostki.py --pliki a.cpp b.cpp ...   the files as one unit, in order

A unit fails when two of its members define one name with internal linkage (in an anonymous
namespace or `static` at namespace scope): an overload of the other file can then win a call
in silence. It fails when a member has a `using namespace`, or a `using` declaration of a
function, at namespace scope that a later member meets (at global scope, or in a namespace the
later member opens). A macro a member defines and does not #undef before its end fails it too.
Each finding names the places as file:line; the exit code is 1 when there is one, 0 when none.
"""

import json
import os
import re
import sys

SLOWA_KLUCZOWE = {
    "alignas", "alignof", "auto", "bool", "char", "char8_t", "char16_t", "char32_t", "class",
    "const", "consteval", "constexpr", "constinit", "decltype", "double", "enum", "explicit",
    "extern", "float", "friend", "inline", "int", "long", "mutable", "noexcept", "operator",
    "register", "return", "short", "signed", "sizeof", "static", "static_assert", "struct",
    "template", "thread_local", "typedef", "typename", "union", "unsigned", "using", "virtual",
    "void", "volatile", "wchar_t", "__attribute__", "__extension__",
}
NAWIASY_POMIJANE = {"decltype", "alignas", "__attribute__", "noexcept", "sizeof", "alignof"}
KLASY = {"class", "struct", "union", "enum"}

RE_LEKSEM = re.compile(
    r"""(?P<id>[A-Za-z_]\w*)
      | (?P<liczba>\.?\d(?:[\w.]|'(?=\w)|[eEpP][+-])*)
      | (?P<znak>::|->|<<=|>>=|[-+*/%&|^!=<>]=|&&|\|\||<<|>>|\+\+|--|\.\.\.|[^\s\w])""",
    re.VERBOSE)


def leksemy(tekst):
    """The tokens of a C++ file (comments, strings and preprocessor lines dropped; a string is
    the token "STR"), each with its line, and the file's #define and #undef lines."""
    wynik, dyrektywy = [], []
    i, n, linia = 0, len(tekst), 1
    poczatekLinii = True
    while i < n:
        c = tekst[i]
        if c == "\n":
            linia += 1
            poczatekLinii = True
            i += 1
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if c == "\\" and tekst.startswith("\n", i + 1):
            linia += 1
            i += 2
            continue
        if tekst.startswith("//", i):
            j = i
            while True:
                k = tekst.find("\n", j)
                if k == -1:
                    k = n
                    break
                if tekst[k - 1] == "\\":
                    linia += 1
                    j = k + 1
                    continue
                break
            i = k
            continue
        if tekst.startswith("/*", i):
            k = tekst.find("*/", i + 2)
            k = n if k == -1 else k + 2
            linia += tekst.count("\n", i, k)
            i = k
            continue
        if c == "#" and poczatekLinii:
            # A preprocessor line, with its continuations; comments inside it are dropped.
            j, tresc = i + 1, []
            while j < n and tekst[j] != "\n":
                if tekst.startswith("\\\n", j):
                    linia += 1
                    j += 2
                    continue
                if tekst.startswith("//", j):
                    while j < n and tekst[j] != "\n":
                        j += 1
                    break
                if tekst.startswith("/*", j):
                    k = tekst.find("*/", j + 2)
                    k = n if k == -1 else k + 2
                    linia += tekst.count("\n", j, k)
                    j = k
                    continue
                tresc.append(tekst[j])
                j += 1
            m = re.match(r"\s*(define|undef)\s+([A-Za-z_]\w*)", "".join(tresc))
            if m:
                dyrektywy.append((m.group(1), m.group(2), linia))
            i = j
            continue
        poczatekLinii = False
        m = re.match(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(', tekst[i:i + 24])
        if m:
            koniec = ")" + m.group(1) + '"'
            k = tekst.find(koniec, i + m.end())
            k = n if k == -1 else k + len(koniec)
            wynik.append(("STR", linia))
            linia += tekst.count("\n", i, k)
            i = k
            continue
        m = re.match(r"(?:u8|u|U|L)?(['\"])", tekst[i:i + 3])
        if m:
            cudzyslow = m.group(1)
            j = i + m.end()
            while j < n and tekst[j] != cudzyslow and tekst[j] != "\n":
                j += 2 if tekst[j] == "\\" else 1
            wynik.append(("STR", linia))
            i = j + 1
            continue
        m = RE_LEKSEM.match(tekst, i)
        wynik.append((m.group(0), linia))
        i = m.end()
    return wynik, dyrektywy


def identyfikator(t):
    return t[0].isalpha() or t[0] == "_"


def wielkimi(t):
    return len(t) > 1 and re.fullmatch(r"[A-Z][A-Z0-9_]*", t) is not None


def nazwaFunkcji(t):
    """A name that reads as a function's: lowerCamel or a runtime function in capitals."""
    return t[0].islower() or wielkimi(t)


class Plik:
    def __init__(self, sciezka):
        self.sciezka = sciezka
        self.nazwy = {}          # name -> first line of its definition with internal linkage
        self.uzycia = []         # (line, text, namespace) of namespace-scope using directives and
                                 # using declarations of functions
        self.makra = []          # (name, line) of macros left defined at the end
        self.przestrzenie = set()  # the namespaces the file opens, as paths
        with open(sciezka, encoding="utf-8", errors="replace") as f:
            tekst = f.read()
        tokeny, dyrektywy = leksemy(tekst)
        zdefiniowane = {}
        for rodzaj, nazwa, linia in dyrektywy:
            if rodzaj == "define":
                zdefiniowane[nazwa] = linia
            else:
                zdefiniowane.pop(nazwa, None)
        self.makra = sorted(zdefiniowane.items(), key=lambda p: p[1])
        self._czytaj(tokeny)

    # Scopes: ("ns", anonymous?, names) for namespaces and linkage blocks, ("inny",) for the
    # body of a function or a class and an initialiser.
    def _czytaj(self, tokeny):
        zakresy = []
        zdanie = []
        i, n = 0, len(tokeny)

        def wNamespace():
            return all(z[0] == "ns" for z in zakresy)

        def anonimowy():
            return any(z[0] == "ns" and z[1] for z in zakresy)

        def sciezka():
            # The namespace the code stands in; every anonymous namespace of a unit is one.
            return tuple(c for z in zakresy if z[0] == "ns" for c in z[2])

        while i < n:
            t, linia = tokeny[i]
            if not wNamespace():
                # Inside a function or a class: only braces matter.
                if t == "{":
                    zakresy.append(("inny",))
                elif t == "}":
                    zakresy.pop()
                    if wNamespace():
                        zdanie.append(("{}", linia))
                        if self._blokKonczyZdanie(zdanie, tokeny, i):
                            self._zdanie(zdanie, anonimowy(), sciezka())
                            zdanie = []
                i += 1
                continue
            if t == ";":
                self._zdanie(zdanie, anonimowy(), sciezka())
                zdanie = []
            elif t == "}":
                if zdanie:
                    self._zdanie(zdanie, anonimowy(), sciezka())
                    zdanie = []
                if zakresy:
                    zakresy.pop()
            elif t == "{":
                slowa = [s for s, _ in zdanie]
                if slowa and (slowa[0] == "namespace" or slowa[:2] == ["inline", "namespace"]):
                    nazwa = [s for s in slowa if s not in ("inline", "namespace", "::")]
                    zakresy.append(("ns", not nazwa, tuple(nazwa) if nazwa else ("",)))
                    self.przestrzenie.add(sciezka())
                    zdanie = []
                elif slowa[:2] == ["extern", "STR"] and len(slowa) == 2:
                    zakresy.append(("ns", False, ()))
                    zdanie = []
                else:
                    zakresy.append(("inny",))
                    zdanie.append((t, linia))
            elif (t == ")" and zdanie and wielkimi(zdanie[0][0]) and i + 1 < n
                  and tokeny[i + 1][1] > linia and identyfikator(tokeny[i + 1][0])
                  and tokeny[i + 1][0] not in ("const", "noexcept", "override", "final")
                  and self._nawiasyZamkniete(zdanie + [(t, linia)])):
                # A macro call without a semicolon (Q_DECLARE_METATYPE(...)) ends its line.
                zdanie = []
            else:
                zdanie.append((t, linia))
            i += 1
        if wNamespace():
            self._zdanie(zdanie, anonimowy(), sciezka())

    @staticmethod
    def _nawiasyZamkniete(zdanie):
        g = 0
        for s, _ in zdanie:
            g += (s == "(") - (s == ")")
        return g == 0

    @staticmethod
    def _blokKonczyZdanie(zdanie, tokeny, i):
        """A function body ends its declaration; a class body or an initialiser goes on to ';'."""
        slowa = [s for s, _ in zdanie]
        nastepny = tokeny[i + 1][0] if i + 1 < len(tokeny) else ""
        if nastepny in (";", ",", ")", "."):
            return False
        if "=" in slowa[:slowa.index("{")] if "{" in slowa else False:
            return False
        glowa = [s for s in slowa if s not in ("template", "typedef")]
        if any(s in KLASY for s in glowa[:3]) and "(" not in slowa[:slowa.index("{")]:
            return False
        return True

    def _zdanie(self, zdanie, anonimowy, sciezka):
        if not zdanie:
            return
        slowa = [s for s, _ in zdanie]
        linia = zdanie[0][1]
        if slowa[0] == "using":
            if len(slowa) > 1 and slowa[1] == "namespace":
                self.uzycia.append((linia, "using namespace " + "".join(slowa[2:]), sciezka))
            elif "=" in slowa:
                pass  # an alias: said twice it must name the same type, or the unit does not compile
            elif "::" in slowa and nazwaFunkcji(slowa[-1]) and slowa[1] != "std":
                self.uzycia.append((linia, "using " + "".join(slowa[1:]), sciezka))
                # Beside a file-local function of that name in another file, a call may now
                # reach either.
                self._dodaj(slowa[-1], linia, "".join(slowa[1:]))
            return
        if slowa[0] == "static_assert":
            return
        # Leading template parameters are not part of what is declared.
        while slowa and slowa[0] == "template" and len(slowa) > 1 and slowa[1] == "<":
            g, k = 0, 1
            while k < len(slowa):
                g += (slowa[k] == "<") - (slowa[k] == ">") - 2 * (slowa[k] == ">>")
                k += 1
                if g <= 0:
                    break
            zdanie, slowa = zdanie[k:], slowa[k:]
        if not slowa:
            return
        glowaDeklaracji = slowa[:next((k for k, x in enumerate(slowa) if x in ("(", "=", "{", "{}")), len(slowa))]
        if not (anonimowy or "static" in glowaDeklaracji):
            return
        if slowa[0] == "extern" or "friend" in slowa[:3]:
            return
        glowa = [s for s in slowa if s not in ("static", "inline", "constexpr", "typedef", "const")]
        if glowa and glowa[0] in KLASY:
            k = 1
            while k < len(glowa) and glowa[k] in ("class", "struct", "[", "]"):
                k += 1
            if k < len(glowa) and identyfikator(glowa[k]) and glowa[k] not in SLOWA_KLUCZOWE:
                self._dodaj(glowa[k], linia)
            return
        if slowa[0] in ("typedef", "namespace"):
            return  # aliases, as above
        # The declarator's name: the word before the first '(' '=' '[' '{' ';' at the top level,
        # past the parentheses of decltype and the like, not one qualified by '::'.
        g = 0
        k = 0
        while k < len(slowa):
            s = slowa[k]
            if s == "<":
                g += 1
            elif s == ">":
                g -= 1
            elif s == ">>":
                g -= 2
            elif g <= 0 and s in ("(", "=", "[", "{", "{}"):
                poprzedni = slowa[k - 1] if k else ""
                if s == "(" and poprzedni in NAWIASY_POMIJANE:
                    h = 0
                    while k < len(slowa):
                        h += (slowa[k] == "(") - (slowa[k] == ")")
                        k += 1
                        if h == 0:
                            break
                    continue
                if s == "(" and k >= 2 and slowa[k - 2] == "operator":
                    self._dodaj("operator" + poprzedni, linia)
                    return
                if k >= 1 and identyfikator(poprzedni) and poprzedni not in SLOWA_KLUCZOWE:
                    if k >= 2 and slowa[k - 2] == "::":
                        return
                    if k == 1 and wielkimi(poprzedni):
                        return  # a macro called at namespace scope
                    self._dodaj(poprzedni, linia)
                return
            k += 1
        # A plain variable: `static int licznik;`
        if slowa and identyfikator(slowa[-1]) and slowa[-1] not in SLOWA_KLUCZOWE and len(slowa) > 1:
            if not (len(slowa) >= 2 and slowa[-2] == "::"):
                self._dodaj(slowa[-1], linia)

    def _dodaj(self, nazwa, linia, cel=None):
        """A name this file brings to namespace scope: its own (cel None) or another's by using."""
        self.nazwy.setdefault(nazwa, (linia, cel))


def jednostki(katalog):
    """The units CMake generated under the build folder: (unit file, [member files]). A unit
    file left from an earlier configuration (a target that lost files) is not compiled: when
    the build lists what it compiles, only those count."""
    kompilowane = None
    try:
        with open(os.path.join(katalog, "compile_commands.json"), encoding="utf-8") as f:
            kompilowane = {os.path.realpath(os.path.join(k["directory"], k["file"])) for k in json.load(f)}
    except (OSError, ValueError, KeyError):
        pass
    wynik = []
    for korzen, _, pliki in os.walk(katalog):
        if os.path.basename(korzen) != "Unity":
            continue
        for p in sorted(pliki):
            if not re.fullmatch(r"unity_\d+_cxx\.cxx", p):
                continue
            sciezka = os.path.join(korzen, p)
            if kompilowane is not None and os.path.realpath(sciezka) not in kompilowane:
                continue
            with open(sciezka, encoding="utf-8") as f:
                czlonkowie = re.findall(r'^#include\s+"([^"]+)"', f.read(), re.M)
            wynik.append((sciezka, czlonkowie))
    return sorted(wynik)


def sprawdz(czlonkowie, pliki, wzgledem):
    """The findings of one unit, as lines of text."""
    def miejsce(p, linia):
        return "%s:%d" % (os.path.relpath(p, wzgledem), linia)

    bledy = []
    wczytane = []
    for c in czlonkowie:
        if c not in pliki:
            pliki[c] = Plik(c)
        wczytane.append(pliki[c])
    gdzie = {}
    for p in wczytane:
        for nazwa, (linia, cel) in sorted(p.nazwy.items(), key=lambda x: x[1][0]):
            if nazwa in gdzie:
                q, l, c = gdzie[nazwa]
                if cel is not None and cel == c:
                    continue  # two files using one function
                bledy.append("%s: '%s' file-local in two files of the unit; also %s"
                             % (miejsce(p.sciezka, linia), nazwa, miejsce(q.sciezka, l)))
            else:
                gdzie[nazwa] = (p, linia, cel)
    # A using stays in its namespace (an anonymous one is open to the namespace around it, and
    # is one for the whole unit): at global scope it reaches every later file, in a named
    # namespace the later files that open that namespace or one inside it.
    for i, p in enumerate(wczytane):
        for linia, tekst, sciezka in p.uzycia:
            while sciezka and sciezka[-1] == "":
                sciezka = sciezka[:-1]
            otwarty = not sciezka
            for q in wczytane[i + 1:]:
                if otwarty or any(s[:len(sciezka)] == sciezka for s in q.przestrzenie):
                    bledy.append("%s: '%s' at namespace scope reaches %s, a later file of the unit"
                                 % (miejsce(p.sciezka, linia), tekst, os.path.relpath(q.sciezka, wzgledem)))
                    break
    for p in wczytane:
        for nazwa, linia in p.makra:
            bledy.append("%s: macro '%s' is not undefined at the end of the file"
                         % (miejsce(p.sciezka, linia), nazwa))
    return bledy


def main(argv):
    wzgledem = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if len(argv) >= 2 and argv[0] == "--pliki":
        lista = [("--pliki", [os.path.abspath(p) for p in argv[1:]])]
        wzgledem = os.getcwd()
    elif len(argv) == 1:
        lista = jednostki(argv[0])
        if not lista:
            print("Brak jednostek zbiorczych w %s (JX_JEDNOSTKI_ZBIORCZE=OFF?)." % argv[0])
            return 0
    else:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    pliki = {}
    zle = 0
    widziane = set()
    for jednostka, czlonkowie in lista:
        for b in sprawdz(czlonkowie, pliki, wzgledem):
            if b not in widziane:
                widziane.add(b)
                print(b)
            zle += 1
    if zle:
        print("%d finding(s) in the joined units: give a file-local helper a name of its own "
              "file, put a using inside the function that needs it, #undef a macro at the end."
              % len(widziane))
        return 1
    print("Joined units: %d checked, nothing one file could change in another." % len(lista))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
