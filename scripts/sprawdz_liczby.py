#!/usr/bin/python3
"""Lists every call in the tree that turns a text into a number, and fails on one nobody allowed.

    python3 scripts/sprawdz_liczby.py                  checks the tree this script lies in
    python3 scripts/sprawdz_liczby.py --wypisz         prints every call with why it is allowed
    python3 scripts/sprawdz_liczby.py --korzen DIR --dozwolone FILE    another tree or list

A number the user types or pastes (a field, a cell of a grid, a pasted text) is read in one place
only, `ocenLiczbe` (outside/rdzen/OcenaLiczby.cpp): digits in groups of three, one decimal
separator, a sign, nothing else. A number stored by the program or another program (a memo, an
imported file) is read by `czytajZapisana` (outside/runtime/Liczby.cpp), which refuses what is no
finite decimal in range. Every other reading of a number from a text is found by its kind:

    a member call        .toDouble( .toInt( .toReal( ... (Qt's QString, QByteArray, QVariant, QLocale)
    a free call          strtod( ::strtod( std::stoi( atof( wcstold( strtod_l( from_chars( sscanf( ...
    a function named     &strtod, a pointer to any of the free functions, or one named without a call
    a member's pointer   &QString::toInt
    a cast               .value<double>( qvariant_cast<int>( lexical_cast<long>( (a conversion of a text)
    a stream             >> from a std::istringstream, istream, ifstream, stringstream or QTextStream,
                         however made (declared, auto x = type(..), new, a smart pointer, an alias
                         of the type, a member declared in any header), and its operator>>
    a stream view        istream_iterator<double>, ranges::istream_view<int>, views::istream<int>
    a spin box           value() of a QSpinBox, a QDoubleSpinBox or a class derived from one,
                         declared anywhere (a member in any header) or found at run time
                         (findChild, qobject_cast), and valueFromText
    a template           .value<T>( and qvariant_cast<T>( with T a template parameter

Names are resolved as the code resolves them: a namespace alias of std (namespace s = std) is std.

A runtime value (Wartosc) read as a number says what it does with none: jakoLiczba() refuses it
(an amount is never computed from a value that is not there), liczbaLubZero() names that none is
0 (a counter, an option with its default). One more kind is found the same way:

    brak=0               none made 0 by hand: w.jestLiczba() ? w.liczba() : 0, w.jestNil() ? 0 : ..,
                         if (w.jestNil()) return 0;, if (!w.jestLiczba()) return 0;, NVL(w, 0)

and is allowed only by its place in scripts/liczby_z_tekstu.txt, one line each:

    file<TAB>place<TAB>kind<TAB>why

where place is the function the call stands in (its name, or Class::name) or a short text in
double quotes that the call's line holds, and kind is the kind as the check names it (toDouble,
strtod, &strtod, value<double>, >>). A call no line allows fails (exit code 1) with its file:line,
kind and function; a line that allows nothing is told but passes. Comments and string literals
are left out, and so are the tests, the benchmarks and the build folders.
"""

import argparse
import os
import re
import sys

KATALOG_SKRYPTU = os.path.dirname(os.path.abspath(__file__))

# Qt's readings (QString, QStringView, QByteArray, QVariant, QLocale, QJsonValue): a member call.
CZLONKOWIE = (r"toDouble|toFloat|toReal|toInt|toUInt|toLong|toULong|toLongLong|toULongLong|toShort|toUShort")
RE_CZLONEK = re.compile(r"(?:\.|->)\s*(" + CZLONKOWIE + r")\s*\(")
# A pointer to such a member: &QString::toInt.
RE_WSKAZNIK_CZLONKA = re.compile(r"&\s*\w+\s*::\s*(" + CZLONKOWIE + r")\b(?!\s*\()")
# The C and C++ libraries' functions, by name: called bare, from std or the global namespace, or
# named without a call (a pointer to one). A member or another class's function of the name
# (Data::stod) is none of them.
RE_WOLNA = re.compile(
    r"\b((?:str|wcs)to(?:d|f|ld|l|ul|ll|ull|q|uq|imax|umax|f(?:16|32|64|128)x?|bf16|d(?:32|64|128))(?:_l)?|"
    r"sto(?:d|f|ld|i|l|ul|ll|ull)|"
    r"ato(?:f|i|l|ll|q)|from_chars|v?(?:s|sw|f|fw|w)?scanf(?:_s)?|num_get)\b")
# A QVariant's conversion to a number (of a text it may hold): every integral and floating type,
# as the language spells it (any order of its words) or as a typedef of the libraries.
SLOWA_TYPU = r"(?:(?:un)?signed|short|long|int|char|double|float|bool)"
TYP_LICZBY = (r"(?:const\s+)?(?:" + SLOWA_TYPU + r"(?:\s+" + SLOWA_TYPU + r")*|qreal|"
              r"q(?:u)?int(?:8|16|32|64|ptr)?|qu?longlong|qsizetype|qptrdiff|uint|ulong|ushort|uchar|"
              r"(?:std\s*::\s*)?u?int(?:_fast|_least)?(?:8|16|32|64|max|ptr)_t|(?:std\s*::\s*)?s?size_t|"
              r"(?:std\s*::\s*)?ptrdiff_t|char(?:8|16|32)_t|wchar_t)")
RE_RZUTOWANIE = re.compile(
    r"(?:(?:\.|->)\s*(?:template\s+)?(value)|\b(qvariant_cast|lexical_cast))\s*<\s*(" + TYP_LICZBY + r")\s*>\s*\(")
# A template's parameters, which the same casts may read as numbers.
RE_SZABLON = re.compile(r"\btemplate\s*<([^<>;{}]*(?:<[^<>;{}]*>[^<>;{}]*)*)>")
RE_PARAMETR_SZABLONU = re.compile(r"\b(?:typename|class)\s*(?:\.\.\.\s*)?([A-Za-z_]\w*)")
# A stream iterator or view reads numbers from the text of its stream.
RE_ITERATOR = re.compile(r"\b(istream_iterator|istream_view|basic_istream_view|views\s*::\s*istream)\s*<\s*(" +
                         TYP_LICZBY + r")\s*(?:,[^<>;]*)?>")
# A namespace alias of std: its functions are std's.
RE_ALIAS_STD = re.compile(r"\bnamespace\s+([A-Za-z_]\w*)\s*=\s*(?:::\s*)?std\s*;")
# A spin box reads the number typed into it: its value (of a variable of the type or of a child
# found by it) and its text reading, called or overridden.
RE_DEKLARACJA_POKRETLA = re.compile(r"\b(?:QSpinBox|QDoubleSpinBox)\s*(?:\*|&)?\s*(?:const\s+)?([A-Za-z_]\w*)\s*[;,()={\[]")
RE_TEKST_POKRETLA = re.compile(r"\b(valueFromText)\s*\(")
# Streams that read text: a variable or parameter of such a type, then >> on it; or >> straight
# on a temporary one. A QDataStream reads bytes, no text.
TYP_STRUMIENIA = (r"(?:std\s*::\s*)?(?:w?istringstream|w?stringstream|w?istream|w?ifstream|w?fstream|"
                  r"i?strstream|w?i?spanstream|basic_i?(?:string|f|span)?stream\s*<[^;>]*>|w?iostream|QTextStream)")
# A class derived from a spin box, or a name given to a stream's type, is one too.
RE_POCHODNA = re.compile(r"\b(?:class|struct)\s+([A-Za-z_]\w*)\s*(?:final\s*)?:\s*([^{;]*)\{")
RE_ALIAS_TYPU = re.compile(r"\busing\s+([A-Za-z_]\w*)\s*=\s*([^;]*);|\btypedef\s+([^;]*?)\s*([A-Za-z_]\w*)\s*;")
POKRETLA = ("QSpinBox", "QDoubleSpinBox", "QAbstractSpinBox")
RE_CIN = re.compile(r"(?<![\w.>:])(?:std\s*::\s*)?w?cin\s*>>(?![>=])")
RE_ZNACZACE = re.compile(r"[(){};]|^[ \t]*#", re.M)
SLOWA_NIE_FUNKCJI = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignof",
                     "static_assert", "noexcept", "requires", "alignas", "throw", "co_return", "new", "delete",
                     "typeid", "defined"}
SLOWA_KLUCZOWE = {"return", "co_return", "co_yield", "co_await", "throw", "case", "else", "do", "new", "delete",
                  "sizeof", "not", "and", "or", "xor", "bitand", "bitor", "compl", "const", "constexpr", "static",
                  "inline", "auto", "typename", "template", "operator", "goto", "default", "public", "private",
                  "protected", "extern", "volatile", "mutable", "register", "thread_local", "consteval",
                  "constinit", "explicit", "friend", "virtual", "using", "namespace", "typedef"}
POMIJANE_KATALOGI = {".git", "tests", "bench", "node_modules", "__pycache__"}
ROZSZERZENIA = (".cpp", ".cc", ".cxx", ".c", ".h", ".hpp", ".hh")


RE_POCZATEK_POMIJANEGO = re.compile(r"//|/\*|(?:u8|u|U|L)?R\"|\"|'")


def bez_komentarzy(tekst):
    """The text with comments and string and character literals blanked out (line breaks kept,
    so the lines stay where they were)."""
    wynik = []
    i, n = 0, len(tekst)
    while i < n:
        m = RE_POCZATEK_POMIJANEGO.search(tekst, i)
        if not m:
            wynik.append(tekst[i:])
            break
        j = m.start()
        wynik.append(tekst[i:j])
        znak = m.group(0)
        if znak == "//":
            k = tekst.find("\n", j)
            i = n if k < 0 else k
            continue
        if znak == "/*":
            k = tekst.find("*/", j + 2)
            k = n if k < 0 else k + 2
            wynik.append(re.sub(r"[^\n]", " ", tekst[j:k]))
            i = k
            continue
        if znak.endswith('R"'):
            r = re.match(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(', tekst[j:j + 24])
            if r and (j == 0 or not (tekst[j - 1].isalnum() or tekst[j - 1] == "_")):
                koniec = ")" + r.group(1) + '"'
                k = tekst.find(koniec, j + r.end())
                k = n if k < 0 else k + len(koniec)
                wynik.append('""' + re.sub(r"[^\n]", " ", tekst[j + 2:k]))
                i = k
                continue
            # a name ending in R before a string: the name, then the string
            cudzyslow = j + len(znak) - 1
            wynik.append(tekst[j:cudzyslow])
            i = cudzyslow
            continue
        c = znak
        # A digit separator (1'000) is no character literal.
        if c == "'" and j > 0 and tekst[j - 1].isalnum() and j + 1 < n and tekst[j + 1].isalnum():
            wynik.append(c)
            i = j + 1
            continue
        k = j + 1
        while k < n and tekst[k] != c and tekst[k] != "\n":
            k += 2 if tekst[k] == "\\" else 1
        k = min(k + 1, n)
        wynik.append(c + " " * max(k - j - 2, 0) + (c if k - j >= 2 else ""))
        i = k
    return "".join(wynik)


def nazwa_przed(czysty, poczatek):
    """What qualifies a name: "." for a member, "std" or "" (the global namespace) or another
    name for a qualified one, None for a bare name."""
    j = poczatek
    while j > 0 and czysty[j - 1] in " \t\n":
        j -= 1
    if czysty.endswith(".", 0, j) or czysty.endswith("->", 0, j):
        return "."
    if not czysty.endswith("::", 0, j):
        return None
    j -= 2
    while j > 0 and czysty[j - 1] in " \t\n":
        j -= 1
    k = j
    while k > 0 and (czysty[k - 1].isalnum() or czysty[k - 1] == "_"):
        k -= 1
    # A keyword before "::" (return ::strtod(...), case, throw, else) names no namespace: the
    # name is the global one.
    if czysty[k:j] in SLOWA_KLUCZOWE:
        return ""
    return czysty[k:j]


class Kontekst:
    """What the whole tree declares that a file's readings depend on: the classes derived from a
    spin box, the names given to a stream's type, the namespace aliases of std, and the spin boxes
    and streams declared in headers (members a class's code uses in any file)."""

    def __init__(self, czyste=()):
        """czyste: the texts of the tree with comments and literals blanked (bez_komentarzy)."""
        pochodne, aliasy = [], []
        self.aliasy_std = set()
        for c in czyste:
            pochodne += [(m.group(1), m.group(2)) for m in RE_POCHODNA.finditer(c)]
            aliasy += [(m.group(1), m.group(2).strip()) if m.group(1) else (m.group(4), m.group(3).strip())
                       for m in RE_ALIAS_TYPU.finditer(c)]
            self.aliasy_std |= {m.group(1) for m in RE_ALIAS_STD.finditer(c)}
        self.typy_pokretel = set(POKRETLA)
        self.typy_strumieni = set()
        zmiana = True
        while zmiana:
            zmiana = False
            for nazwa, bazy in pochodne:
                if nazwa not in self.typy_pokretel and re.search(self.wzor_pokretla(), bazy):
                    self.typy_pokretel.add(nazwa)
                    zmiana = True
            for nazwa, typ in aliasy:
                if nazwa in self.typy_strumieni or nazwa in self.typy_pokretel:
                    continue
                if re.fullmatch(self.wzor_strumienia(), typ):
                    self.typy_strumieni.add(nazwa)
                    zmiana = True
                elif re.fullmatch(self.wzor_pokretla(), typ):
                    self.typy_pokretel.add(nazwa)
                    zmiana = True
        self.pokretla_naglowkow = set()
        self.strumienie_naglowkow = set()

    def wzor_strumienia(self):
        inne = "".join(r"|\b" + re.escape(n) + r"\b" for n in sorted(self.typy_strumieni))
        return r"(?:\b" + TYP_STRUMIENIA + r"(?!\w)" + inne + r")"

    def wzor_pokretla(self):
        return r"\b(?:" + "|".join(re.escape(n) for n in sorted(self.typy_pokretel)) + r")\b"

    def deklaracje(self, czysty):
        """The names of spin boxes and of streams the text declares, however made."""
        S, T = self.wzor_pokretla(), self.wzor_strumienia()
        nazwa = r"([A-Za-z_]\w*)"
        pokretla = set()
        for wzor in (S + r"\s*(?:\*|&)?\s*(?:const\s+)?" + nazwa + r"\s*[;,()={\[]",
                     r"\b" + nazwa + r"\s*=\s*new\s+" + S,
                     r"\b" + nazwa + r"\s*=\s*[^;]*?<\s*" + S + r"\s*\*\s*>\s*\(",
                     r"\bfor\s*\(\s*(?:const\s+)?\w+\s*[*&]*\s*" + nazwa + r"\s*:[^;{]*?<\s*" + S + r"\s*\*\s*>"):
            pokretla |= {m.group(1) for m in re.finditer(wzor, czysty)}
        strumienie = set()
        for wzor in (T + r"\s*(?:&&?|\*)?\s*(?:const\s+)?" + nazwa + r"\s*[;,()={\[]",
                     r"\b" + nazwa + r"\s*=\s*(?:new\s+)?" + T + r"\s*[({]",
                     r"\b" + nazwa + r"\s*=\s*(?:std\s*::\s*)?make_(?:unique|shared)\s*<\s*" + T + r"\s*>",
                     r"<\s*" + T + r"\s*>\s*(?:&&?|\*)?\s*" + nazwa + r"\s*[;,()={\[]"):
            strumienie |= {m.group(1) for m in re.finditer(wzor, czysty)}
        return pokretla - SLOWA_KLUCZOWE, strumienie - SLOWA_KLUCZOWE


def wywolania(tekst, pokretla_obok=frozenset(), kontekst=None, czysty=None):
    """The readings of a number from a text: (offset, kind) in the text with comments and
    literals blanked, and that text. pokretla_obok: names of spin boxes declared in the file's
    header (a class's members); kontekst: what the rest of the tree declares (Kontekst)."""
    if czysty is None:
        czysty = bez_komentarzy(tekst)
    if kontekst is None:
        kontekst = Kontekst([czysty])
    znalezione = []
    for m in RE_CZLONEK.finditer(czysty):
        znalezione.append((m.start(1), m.group(1)))
    for m in RE_WSKAZNIK_CZLONKA.finditer(czysty):
        znalezione.append((m.start(1), "&" + m.group(1)))
    aliasy_std = kontekst.aliasy_std | {m.group(1) for m in RE_ALIAS_STD.finditer(czysty)}
    for m in RE_WOLNA.finditer(czysty):
        przed = nazwa_przed(czysty, m.start(1))
        if przed not in (None, "", "std") and przed not in aliasy_std:
            continue  # a member (.stod) or another namespace's or class's function (Data::stod)
        # #include <cstdlib> and the like name no function (a macro's body is read as code)
        linia = czysty[czysty.rfind("\n", 0, m.start()) + 1:m.start()]
        if re.match(r"\s*#\s*include\b", linia):
            continue
        wywolana = re.match(r"\s*\(", czysty[m.end(1):m.end(1) + 64]) is not None
        znalezione.append((m.start(1), m.group(1) if wywolana else "&" + m.group(1)))
    for m in RE_RZUTOWANIE.finditer(czysty):
        nazwa = m.group(1) or m.group(2)
        typ = re.sub(r"\s+", " ", m.group(3)).replace("std :: ", "std::")
        znalezione.append((m.start(1) if m.group(1) else m.start(2), f"{nazwa}<{typ}>"))
    parametry = set()
    for m in RE_SZABLON.finditer(czysty):
        parametry |= {p.group(1) for p in RE_PARAMETR_SZABLONU.finditer(m.group(1))}
    if parametry:
        wzor = re.compile(r"(?:(?:\.|->)\s*(?:template\s+)?(value)|\b(qvariant_cast))\s*<\s*(" +
                          "|".join(re.escape(n) for n in sorted(parametry)) + r")\s*>\s*\(")
        for m in wzor.finditer(czysty):
            nazwa = m.group(1) or m.group(2)
            znalezione.append((m.start(1) if m.group(1) else m.start(2), f"{nazwa}<{m.group(3)}>"))
    for m in RE_ITERATOR.finditer(czysty):
        typ = re.sub(r"\s+", " ", m.group(2)).replace("std :: ", "std::")
        rodzaj = "istream_iterator" if m.group(1) == "istream_iterator" else "istream_view"
        znalezione.append((m.start(1), f"{rodzaj}<{typ}>"))
    pokretla, strumienie = kontekst.deklaracje(czysty)
    pokretla |= set(pokretla_obok) | kontekst.pokretla_naglowkow
    strumienie |= kontekst.strumienie_naglowkow
    S = kontekst.wzor_pokretla()
    if pokretla:
        re_pokretlo = re.compile(r"(?<![\w.>:])(" + "|".join(re.escape(n) for n in sorted(pokretla)) +
                                 r")\s*(?:\.|->)\s*(value)\s*\(")
        for m in re_pokretlo.finditer(czysty):
            znalezione.append((m.start(2), "QSpinBox::value"))
    for m in re.finditer(S + r"\s*\*\s*>\s*\([^;]*?\)\s*->\s*(value)\s*\(", czysty):
        znalezione.append((m.start(1), "QSpinBox::value"))
    for m in RE_TEKST_POKRETLA.finditer(czysty):
        znalezione.append((m.start(1), "valueFromText"))
    for m in re.finditer(r"&\s*" + S + r"\s*::\s*(value|valueFromText)\b(?!\s*\()", czysty):
        znalezione.append((m.start(1), "&QSpinBox::" + m.group(1)))
    if strumienie:
        nazwy = "|".join(re.escape(n) for n in sorted(strumienie))
        for m in re.finditer(r"(?<![\w.>:])(" + nazwy + r")\s*>>(?![>=])", czysty):
            znalezione.append((m.start(1), ">>"))
        for m in re.finditer(r"(?<![\w.>:])(" + nazwy + r")\s*(?:\.|->)\s*operator\s*>>\s*\(", czysty):
            znalezione.append((m.start(1), ">>"))
    T = kontekst.wzor_strumienia()
    for wzor in (re.compile(T + r"\s*[({][^;{}]*?[)}]\s*>>(?![>=])"), RE_CIN):
        for m in wzor.finditer(czysty):
            znalezione.append((m.start(), ">>"))
    znalezione += zera_z_braku(czysty)
    return sorted(set(znalezione)), czysty


# A value of the runtime (Wartosc) read as a number says what it does with none: jakoLiczba()
# refuses it, liczbaLubZero() names that none is 0. A reading that makes 0 of none by hand
# (w.jestLiczba() ? w.liczba() : 0, if (w.jestNil()) return 0, NVL(w, 0)) says neither.
ZERO = r"(?:(?:Wartosc|double|float|int|long)\s*[({]\s*)?[+]?0(?:\.0*)?[fFlL]?\s*[)}]?"
RE_NIL_NA_ZERO = re.compile(r"\b(jestNil)\s*\(\s*\)\s*\)?\s*(?:\?|return\b)\s*" + ZERO + r"(?=\s*[:;])")
RE_NIE_LICZBA_NA_ZERO = re.compile(r"!\s*(?:[\w.>\-:]|\([^();]*\)|\[[^\[\];]*\])*?\b(jestLiczba)\s*\(\s*\)\s*\)?\s*"
                                   r"(?:\?|return\b)\s*" + ZERO + r"(?=\s*[:;])")
RE_LICZBA_ALBO = re.compile(r"(?<!!)\b(jestLiczba)\s*\(\s*\)\s*\)?\s*\?")
RE_NVL = re.compile(r"\b(NVL)\s*\(")
RE_SAMO_ZERO = re.compile(r"\s*" + ZERO + r"\s*$")


def do_konca_wyrazenia(czysty, i, konce):
    """From offset i, the text up to the first of konce at depth 0 (a :: is no end) and its end."""
    glebokosc, pytania, j, n = 0, 0, i, len(czysty)
    while j < n:
        c = czysty[j]
        if c in "([{":
            glebokosc += 1
        elif c in ")]}":
            if glebokosc == 0:
                return czysty[i:j], j
            glebokosc -= 1
        elif c == ";" :
            return czysty[i:j], j
        elif glebokosc == 0:
            if c == ":" and czysty.startswith("::", j):
                j += 2
                continue
            if c == "?":
                pytania += 1
            elif c == ":" and pytania:
                pytania -= 1
            elif c in konce:
                return czysty[i:j], j
        j += 1
    return czysty[i:j], j


def zera_z_braku(czysty):
    """The readings that make 0 of a value that is none by hand: [(offset, "brak=0")]."""
    znalezione = []
    for wzor in (RE_NIL_NA_ZERO, RE_NIE_LICZBA_NA_ZERO):
        for m in wzor.finditer(czysty):
            znalezione.append((m.start(1), "brak=0"))
    for m in RE_LICZBA_ALBO.finditer(czysty):
        _, k = do_konca_wyrazenia(czysty, m.end(), ":")
        if k < len(czysty) and czysty[k] == ":":
            inaczej, _ = do_konca_wyrazenia(czysty, k + 1, ",:")
            if RE_SAMO_ZERO.match(inaczej):
                znalezione.append((m.start(1), "brak=0"))
    for m in RE_NVL.finditer(czysty):
        _, k = do_konca_wyrazenia(czysty, m.end(), ",")
        if k < len(czysty) and czysty[k] == ",":
            drugi, _ = do_konca_wyrazenia(czysty, k + 1, ",")
            if RE_SAMO_ZERO.match(drugi):
                znalezione.append((m.start(1), "brak=0"))
    return znalezione


def funkcje(czysty):
    """The function each offset stands in: a sorted list of (start, end, name) of the bodies of
    the functions the text defines (lambdas and blocks count as their function's)."""
    ciala = []
    stos = []  # (offset of "{", name of a function or None, the parentheses open before it)
    naglowek = 0  # where the text before the next "{" starts, at the current depth
    nawiasy = 0
    pomin_do = -1
    for m in RE_ZNACZACE.finditer(czysty):
        i, c = m.start(), m.group(0)
        if i < pomin_do:
            continue
        if c == "(":
            nawiasy += 1
        elif c == ")":
            nawiasy = max(nawiasy - 1, 0)
        elif c == ";":
            if nawiasy == 0:
                naglowek = i + 1
        elif c == "{":
            nazwa = None
            if nawiasy == 0 and not any(w[1] is not None for w in stos):
                nazwa = nazwa_funkcji_z(czysty[naglowek:i])
            stos.append((i, nazwa, nawiasy))
            nawiasy = 0
            naglowek = i + 1
        elif c == "}":
            if stos:
                poczatek, nazwa, nawiasy = stos.pop()
                if nazwa is not None:
                    ciala.append((poczatek, i, nazwa))
            naglowek = i + 1
        else:
            # a preprocessor line is no part of a header
            j = czysty.find("\n", i)
            pomin_do = len(czysty) if j < 0 else j
            naglowek = pomin_do
    return sorted(ciala)


def nazwa_funkcji_z(naglowek):
    """The name of the function whose body a "{" after this text opens, or None when it opens
    a namespace, a class, a control statement's block, an initializer or a lambda."""
    t = naglowek.strip()
    if not t or re.match(r"(?:template\s*<.*>\s*)?(?:namespace|class|struct|union|enum|extern)\b", t, re.S):
        return None
    # The first name( at depth 0 of angle-free text: the function, or a keyword of a statement.
    glebokosc = 0
    for m in re.finditer(r"[()]|([A-Za-z_~][\w]*(?:\s*::\s*~?[A-Za-z_]\w*)*(?:\s*<[^(){};]*>)?)\s*(?=\()", t):
        if m.group(0) == "(":
            glebokosc += 1
            continue
        if m.group(0) == ")":
            glebokosc -= 1
            continue
        if glebokosc != 0:
            continue
        nazwa = re.sub(r"\s+", "", m.group(1))
        nazwa = re.sub(r"<.*>$", "", nazwa)
        ostatnia = nazwa.split("::")[-1]
        if ostatnia in SLOWA_NIE_FUNKCJI:
            return None
        przed = t[:m.start()]
        if re.search(r"(?<![=!<>])=(?!=)", przed) or przed.rstrip().endswith((".", "->", ",", "+", "-", "*", "/",
                                                                                "return", "(")):
            return None
        # after its parameters only qualifiers, a trailing return type or an initializer list
        j = t.find("(", m.end(1))
        glebia, k = 0, j
        while k < len(t):
            if t[k] == "(":
                glebia += 1
            elif t[k] == ")":
                glebia -= 1
                if glebia == 0:
                    break
            k += 1
        reszta = t[k + 1:].strip()
        if re.fullmatch(r"(?:(?:const|volatile|noexcept(?:\s*\([^)]*\))?|override|final|mutable|&&?|"
                        r"->\s*[\w:<>,\s*&]+?)\s*)*(?::(?!:).*)?", reszta, re.S):
            return nazwa
        return None
    return None


def funkcja_miejsca(ciala, offset):
    """The name of the innermost function body holding the offset, "" at file scope."""
    nazwa = ""
    for poczatek, koniec, n in ciala:
        if poczatek < offset < koniec:
            nazwa = n
        elif poczatek > offset:
            break
    return nazwa


def pliki_drzewa(korzen):
    for katalog, podkatalogi, pliki in os.walk(korzen):
        podkatalogi[:] = sorted(k for k in podkatalogi
                                if k not in POMIJANE_KATALOGI and not k.startswith("build") and not k.startswith("."))
        for plik in sorted(pliki):
            if plik.endswith(ROZSZERZENIA):
                sciezka = os.path.join(katalog, plik)
                yield os.path.relpath(sciezka, korzen).replace(os.sep, "/"), sciezka


def wczytaj_dozwolone(plik):
    """The allowed list: [(file, place, kind, reason, line number)], and the faults of the list."""
    dozwolone, bledy = [], []
    with open(plik, encoding="utf-8") as f:
        for nr, linia in enumerate(f, 1):
            linia = linia.rstrip("\n")
            if not linia.strip() or linia.lstrip().startswith("#"):
                continue
            czesci = linia.split("\t")
            if len(czesci) != 4 or not all(c.strip() for c in czesci) or czesci[1].strip().isdigit():
                bledy.append(f"{plik}:{nr}: a line of the list is 'file<TAB>place<TAB>kind<TAB>why' (place: a "
                             f"function or a \"text of the line\"): {linia!r}")
                continue
            miejsce = czesci[1].strip()
            if miejsce.startswith('"') and (len(miejsce) < 3 or not miejsce.endswith('"')):
                bledy.append(f"{plik}:{nr}: a quoted place is a text between double quotes: {linia!r}")
                continue
            dozwolone.append((czesci[0].strip(), miejsce, czesci[2].strip(), czesci[3].strip(), nr))
    return dozwolone, bledy


def pasuje(miejsce, funkcja, linia):
    if miejsce.startswith('"'):
        return miejsce[1:-1] in linia
    return bool(funkcja) and (miejsce == funkcja or miejsce == funkcja.split("::")[-1])


def main(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--korzen", default=os.path.dirname(KATALOG_SKRYPTU))
    p.add_argument("--dozwolone", default=os.path.join(KATALOG_SKRYPTU, "liczby_z_tekstu.txt"))
    p.add_argument("--wypisz", action="store_true", help="print every call with why it is allowed")
    a = p.parse_args(argv)

    dozwolone, bledy = wczytaj_dozwolone(a.dozwolone)
    wedlug_pliku = {}
    for wpis in dozwolone:
        wedlug_pliku.setdefault(wpis[0], []).append(wpis)
    uzyte = set()
    teksty = {}
    for wzgledna, sciezka in pliki_drzewa(a.korzen):
        with open(sciezka, encoding="utf-8", errors="replace") as f:
            tekst = f.read()
        teksty[wzgledna] = (sciezka, tekst, bez_komentarzy(tekst))
    kontekst = Kontekst(c for _, _, c in teksty.values())
    # The spin boxes and streams every header declares: members a class's code may use in any file.
    for wzgledna, (_, _, czysty) in teksty.items():
        if wzgledna.endswith((".h", ".hpp", ".hh")):
            pokretla, strumienie = kontekst.deklaracje(czysty)
            kontekst.pokretla_naglowkow |= pokretla
            kontekst.strumienie_naglowkow |= strumienie
    for wzgledna, (sciezka, tekst, czysty) in teksty.items():
        # The spin boxes the header of the same name declares (members the file's code uses).
        pokretla_obok = set()
        naglowek = os.path.splitext(sciezka)[0] + ".h"
        if naglowek != sciezka and os.path.exists(naglowek):
            with open(naglowek, encoding="utf-8", errors="replace") as f:
                pokretla_obok = {m.group(1) for m in RE_DEKLARACJA_POKRETLA.finditer(bez_komentarzy(f.read()))}
        znalezione, czysty = wywolania(tekst, pokretla_obok, kontekst, czysty)
        if not znalezione:
            continue
        ciala = funkcje(czysty)
        linie = tekst.split("\n")
        for offset, rodzaj in znalezione:
            nr = czysty.count("\n", 0, offset) + 1
            funkcja = funkcja_miejsca(ciala, offset)
            linia = linie[nr - 1] if nr - 1 < len(linie) else ""
            wpis = next((w for w in wedlug_pliku.get(wzgledna, [])
                         if w[2] == rodzaj and pasuje(w[1], funkcja, linia)), None)
            if wpis is None and rodzaj == "brak=0":
                gdzie = f"in {funkcja}" if funkcja else "outside any function"
                bledy.append(f"{wzgledna}:{nr}: brak=0 ({gdzie}) makes 0 of a value that is none by hand: read it "
                             f"with jakoLiczba() where an amount is computed (it refuses none) or liczbaLubZero() "
                             f"where none is 0, and no line of the allowed list allows it there")
                continue
            if wpis is None:
                gdzie = f"in {funkcja}" if funkcja else "outside any function"
                bledy.append(f"{wzgledna}:{nr}: {rodzaj} ({gdzie}) reads a number from a text outside ocenLiczbe "
                             f"and czytajZapisana, and no line of the allowed list allows it there")
                continue
            uzyte.add(wpis[4])
            if a.wypisz:
                print(f"{wzgledna}:{nr}: {rodzaj} in {funkcja or '(file scope)'} — {wpis[3]}")
    for plik_, miejsce, rodzaj, _, nr in dozwolone:
        if nr not in uzyte:
            print(f"uwaga: {a.dozwolone}:{nr}: {plik_} {miejsce} {rodzaj} allows no call: remove the line")
    for b in bledy:
        print(b)
    if bledy:
        print("A typed or pasted number is read by ocenLiczbe (outside/rdzen/OcenaLiczby.h), a stored or imported "
              "one by czytajZapisana (outside/runtime/Liczby.h); another format's number is added to "
              "scripts/liczby_z_tekstu.txt by its function and kind, with why.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
