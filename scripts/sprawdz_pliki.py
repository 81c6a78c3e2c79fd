#!/usr/bin/python3
"""Lists every place of the program's sources that opens, creates or copies a file by a call of its
own instead of the door to files under the data root (otworzPlikDanych, PlikiDanych.h), with the
reason each is allowed, and fails on a place the list does not name (and on a listed place that
is gone, so the list stays true).

    python3 scripts/sprawdz_pliki.py [TREE] [--lista FILE]

Every way of naming a file to the system is a call: open, create, rename, link, remove, truncate,
make a folder, change a file's rights, owner, times or attributes, each library's save (the XML
library's, an image's, a PDF writer's, a document or image writer's, an archive's, Qt's files,
folders, locks and settings, the standard streams and their buffers), a command run by the shell.
A call is found by what it does, by whatever name the file gives it: over several lines, through
a namespace alias, a using-declaration or -directive, a type's alias, a macro (each use of the
macro is a place too), or kept by its address. A file under the data root goes through the door
(PlikiDanych.h).

TREE is the source tree (the folder above this script by default); the list is
scripts/sprawdz_pliki.txt beside this script unless --lista names another. Each line of the list:

    path/from/the/tree.cpp | a piece of the call's line | why it may stay outside the door

(the piece may itself hold " | ", the reason may not).

A piece names every call of that file whose line holds it. Lines starting with "#" and blank lines
are skipped. Tests, benchmarks, scripts and the door itself are not looked at. A call in a comment
or a string, a member call (a QBuffer's open), a call through a descriptor (fchmod, futimens) and
a read of a file's state (exists, last_write_time without a time) are not calls that change a
file by its name.
"""

import bisect
import os
import re
import sys

KATALOG_SKRYPTU = os.path.dirname(os.path.abspath(__file__))
DRZWI = {"outside/funkcje/PlikiDanych.cpp"}
# The door to settings files: every settings file (Opcje.ini, Sql.ini, both Ustawienia.ini,
# UstawieniaFirmy.txt, the office's, the posting rules, the remembered answers) is read through czytajPlikUstawien or
# czytajUstawieniaPliku there (IniFile and the company's reader pass through it). A place that
# reads one by a call of its own is never allowed by the list: a settings store in the INI form
# over a file, a settings file's bytes decoded by hand, a file opened by a call whose line names
# a settings file.
DRZWI_USTAWIEN = {"outside/funkcje/UstawieniaDanych.cpp", "outside/funkcje/KodowanieZnakow.cpp",
                  "outside/funkcje/KodowanieZnakow.h"}
WZORY_USTAWIEN = [
    (re.compile(r"\bQSettings\s*::\s*IniFormat\b"), "a settings store over a file in the INI form"),
    (re.compile(r"\btekstPlikuUstawien\s*\("), "a settings file's bytes decoded by hand"),
]
# A settings file named on the line of a call that opens a file: a name ending ".ini", the
# company's settings file, the remembered answers, a settings path by its function's or variable's
# name.
NAZWA_USTAWIEN = re.compile(r"\.ini\b|UstawieniaFirmy|Odpowiedzi\.txt|\bPLIK_ODPOWIEDZI\b|\bplikPamieci\w*|"
                            r"\bplik(?:i)?Ustawie\w*|\bplikOpcji\b|\bplikSql\w*|\bUstawienia::plik\b")
POMIJANE_FOLDERY = {".git", "tests", "bench", "scripts", "build", "third_party"}
ROZSZERZENIA = (".cpp", ".h", ".c", ".cc", ".hpp")

# The system's calls that name a file: they open, create, rename, remove, link, cut it, make a
# folder, a pipe or a node, change its rights, owner, times or attributes. remove(3) is told from
# the algorithm std::remove by its one argument (below).
FUNKCJE_SYSTEMU = ("open|open64|openat|openat64|openat2|creat|creat64|fopen|fopen64|freopen|freopen64"
                   "|mkstemp|mkostemp|mkstemps|mkostemps|mkdtemp|tmpfile|tmpnam|tempnam"
                   "|rename|renameat|renameat2|unlink|unlinkat|rmdir|truncate|truncate64|link|linkat|symlink|symlinkat"
                   "|mkdir|mkdirat|mkfifo|mkfifoat|mknod|mknodat"
                   "|chmod|lchmod|fchmodat|chown|lchown|fchownat|utime|utimes|lutimes|futimesat|utimensat"
                   "|setxattr|lsetxattr|removexattr|lremovexattr")
# A command run by the shell or by name may write any file (cp, mv, rm): no door reaches it.
POLECENIA = "system|popen|execl|execlp|execle|execv|execvp|execvpe|execve|execveat|fexecve|posix_spawn|posix_spawnp"
BEZ_KWALIFIKATORA = "|".join(n for n in (FUNKCJE_SYSTEMU + "|" + POLECENIA).split("|")
                             if n not in {"link", "open", "remove", "truncate", "system"})
# Not a member's call (f.open, plik->open), nor a class's own (Urzadzenie::open), nor a longer name.
PRZED_WYWOLANIEM = r"(?:(?<![\w:])::|\bstd::|(?<![\w.>:]))"

WYWOLANIA_SYS = ("SYS_openat2|SYS_open|SYS_openat|SYS_creat|SYS_rename|SYS_renameat|SYS_renameat2|SYS_unlink"
                 "|SYS_unlinkat|SYS_link|SYS_linkat|SYS_symlink|SYS_symlinkat|SYS_mkdir|SYS_mkdirat|SYS_mknod"
                 "|SYS_mknodat|SYS_rmdir|SYS_truncate|SYS_chmod|SYS_fchmodat|SYS_fchmodat2|SYS_chown|SYS_lchown"
                 "|SYS_fchownat|SYS_utime|SYS_utimes|SYS_utimensat|SYS_futimesat|SYS_setxattr|SYS_lsetxattr"
                 "|SYS_removexattr|SYS_lremovexattr")


def W(wzor, *slowa):
    """A way of naming a call, and the words without one of which a file holds none (so the
    pattern is not tried on it: the check stays fast)."""
    return re.compile(wzor), frozenset(slowa)


WZORY = [
    W(PRZED_WYWOLANIEM + r"(?:" + FUNKCJE_SYSTEMU + "|" + POLECENIA + r")\s*\(",
      *(FUNKCJE_SYSTEMU + "|" + POLECENIA).split("|")),
    W(r"\b(?:" + WYWOLANIA_SYS + r")\b", *WYWOLANIA_SYS.split("|")),
    # A call named, not made: its address kept (&::unlink, std::function<...> f = ::remove).
    W(r"(?:[=,(&{]|\breturn\b)\s*&?\s*(?:::|std::)\s*(?:" + FUNKCJE_SYSTEMU + "|" + POLECENIA +
               r"|remove)\b(?!\s*[(\w<:])", *(FUNKCJE_SYSTEMU + "|" + POLECENIA + "|remove").split("|")),
    # ... and named bare (a variable's name is often link, open, remove, truncate or system: those
    # only with a qualifier above).
    W(r"(?:[=,(&{]|\breturn\b)\s*&?\s*(?<![\w:.>])(?:" + BEZ_KWALIFIKATORA + r")\b(?!\s*[(\w<:.\[-])",
      *BEZ_KWALIFIKATORA.split("|")),
    # Qt's folders and locks: a QDir's member that makes, renames or removes by name (on a
    # temporary, a variable of the type is found by its name below), a lock file.
    W(r"\bQDir\s*(?:\([^;]*?\))?\s*(?:\.|::)\s*(?:remove|rename|rmdir|rmpath|mkdir|mkpath)\s*\(", "QDir"),
    W(r"\bQDir\s*::\s*(?:root|home|current|temp)\s*\(\s*\)\s*\.\s*(?:remove|rename|rmdir|rmpath|mkdir|mkpath"
      r"|removeRecursively)\s*\(", "QDir"),
    W(r"\b(?:dir|absoluteDir)\s*\(\s*\)\s*(?:\.|->)\s*"
      r"(?:remove|rename|rmdir|rmpath|mkdir|mkpath|removeRecursively)\s*\(",
      "dir", "absoluteDir"),
    W(r"\bQLockFile\b(?!\s*[&*>])", "QLockFile"),
    W(r"\bmake_(?:unique|shared)\s*<\s*Q(?:LockFile|Settings|Dir|TemporaryDir)\s*>", "make_unique", "make_shared"),
    W(r"\bnew\s+Q(?:LockFile|Settings)\b", "new"),
    # A folder made of a template the caller names (without one it is made in the system's
    # temporary folder).
    W(r"\bQTemporaryDir\b\s*(?:\w+\s*)?[({]\s*(?![)}])", "QTemporaryDir"),
    W(r"\bnew\s+QTemporaryDir\s*\(\s*(?!\))", "QTemporaryDir"),
]

# The standard library's calls that change files by name, under std::filesystem (or a name it is
# given by a namespace alias or a using-declaration in the file). last_write_time sets a time
# only with the time given (told by its arguments, below).
FUNKCJE_FS = ("remove|remove_all|rename|resize_file|copy|copy_file|copy_symlink|create_symlink"
              "|create_directory_symlink|create_hard_link|create_directory|create_directories|permissions")
WZORY += [
    W(r"\b(?:fs|filesystem)::(?:" + FUNKCJE_FS + r")\s*\(", "fs", "filesystem"),
    W(r"(?:[=,(&{]|\breturn\b)\s*&?\s*(?:std::)?(?:fs|filesystem)::(?:" + FUNKCJE_FS + r")\b(?!\s*[(\w<:])",
      "fs", "filesystem"),
    W(r"\bcopy_file\s*\(", "copy_file"),
    # Streams of the standard library by any of their names, and their buffers.
    W(r"\bstd::(?:basic_)?(?:i|o)?fstream\b",
      "fstream", "ifstream", "ofstream", "basic_fstream", "basic_ifstream", "basic_ofstream"),
    W(r"\bstd::(?:basic_)?filebuf\b(?!\s*[&*>])", "filebuf", "basic_filebuf"),
    # Qt's files: a variable, a temporary, one made with new or make_unique/make_shared, a name
    # given later, the static calls that change a file by name, a settings store in a file.
    W(r"\bQ(?:Save|Temporary)?File\b(?!::(?:exists|permissions|encodeName|decodeName|FileError"
               r"|OpenMode|OpenModeFlag|ReadOnly|WriteOnly|ReadWrite|Append|Truncate|Text|Unbuffered|NoError"
               r"|FileTime|Permission|Permissions|ReadOwner|WriteOwner|ReadUser|WriteUser|ReadGroup|ReadOther"
               r"|ExeOwner|ExeUser|ExeGroup|ExeOther|WriteGroup|WriteOther|symLinkTarget|setPermissions)\b)"
               r"(?!\s*[&*>]|\s*\w+\s*[;,)])", "QFile", "QSaveFile", "QTemporaryFile"),
    W(r"\bmake_(?:unique|shared)\s*<\s*Q(?:Save|Temporary)?File\s*>", "make_unique", "make_shared"),
    W(r"\bsetFileName\s*\(", "setFileName"),
    W(r"\bremoveRecursively\s*\(", "removeRecursively"),
    W(r"\bQSettings\s*(?:\w+\s*)?[({]", "QSettings"),
    # (Made without arguments it is the user's own settings file, written by its name.)
    W(r"\bQSettings\s+\w+\s*;", "QSettings"),
    # A process's output or errors written into a file by its name (the null device names none).
    W(r"\bsetStandard(?:Output|Error)File\s*\(\s*(?!QProcess::nullDevice\s*\(\s*\)\s*[,)])",
      "setStandardOutputFile", "setStandardErrorFile"),
    # Each library's save to a file: the XML library's, an image's, a PDF writer's, a document
    # writer's, an image writer's (given a file's name, not a device), an archive's.
    W(r"\bsave_file\s*\(", "save_file"),
    W(r"(?:\.|->)save\s*\(\s*(?![)&])", "save"),
    W(r"\bQPdfWriter\b(?!\s*[&*>])", "QPdfWriter"),
    W(r"\bQ(?:TextDocument|Image)Writer\b\s*(?:\w+\s*)?[({]\s*(?![&)}])", "QTextDocumentWriter", "QImageWriter"),
    W(r"\bnew\s+Q(?:TextDocument|Image)Writer\s*\(\s*(?![&)])", "QTextDocumentWriter", "QImageWriter"),
    W(r"\bsetOutputFileName\s*\(", "setOutputFileName"),
    # An archive unpacked onto the disk by its entries' names; files a transfer library keeps.
    W(r"\b(?:archive_write_disk_new|archive_read_extract2?)\s*\(", "archive_write_disk_new", "archive_read_extract",
      "archive_read_extract2"),
    W(r"\bCURLOPT_(?:COOKIEJAR|ALTSVC|HSTS)\b", "CURLOPT_COOKIEJAR", "CURLOPT_ALTSVC", "CURLOPT_HSTS"),
    W(r"\barchive_(?:read|write)_open_filename(?:_w)?\s*\(", "archive_read_open_filename",
      "archive_write_open_filename", "archive_read_open_filename_w", "archive_write_open_filename_w"),
    # A database file opened (made when missing) by its name; a PDF written to a file by name.
    W(r"\bsqlite3_open(?:_v2|16)?\s*\(", "sqlite3_open", "sqlite3_open_v2", "sqlite3_open16"),
    W(r"\bQPDFWriter\b\s*(?:\w+\s*)?[({][^;{}]*,", "QPDFWriter"),
    W(r"\bmake_(?:unique|shared)\s*<\s*QPDFWriter\s*>\s*\([^;]*,", "make_unique", "make_shared"),
    W(r"\bsetOutputFilename\s*\(", "setOutputFilename"),
    # A file system model's calls that remove, make or rename what it shows, on a temporary.
    W(r"\bQFileSystemModel\s*(?:\([^;]*?\))?\s*\.\s*(?:remove|rmdir|mkdir|setData)\s*\(", "QFileSystemModel"),
]

# The types that open a file by name, for the names a file gives them (typedef, using).
TYPY_PLIKOW = (r"(?:(?:::)?std\s*::\s*)?(?:basic_)?(?:(?:i|o)?fstream|filebuf)(?:\s*<[^;>]*>)?"
               r"|Q(?:Save|Temporary)?File|QLockFile|QSettings|QPdfWriter|QImageWriter|QTextDocumentWriter"
               r"|QTemporaryDir")

SLOWA_STRUMIENI = {"fstream", "ifstream", "ofstream", "basic_fstream", "basic_ifstream", "basic_ofstream", "filebuf",
                   "basic_filebuf"}
SLOWA_TYPOW_PLIKOW = SLOWA_STRUMIENI | {"QFile", "QSaveFile", "QTemporaryFile", "QLockFile", "QSettings", "QPdfWriter",
                                        "QImageWriter", "QTextDocumentWriter", "QTemporaryDir"}

# Programs that change files by name, run by QProcess with their name written out.
# (A shell runs any of them.)
# (Also run through env, find or an interpreter, and with the name wrapped in Qt's string makers.)
POLECENIA_PLIKOW = re.compile(r'^(?:(?:QStringLiteral|QString|QLatin1String|QLatin1StringView|QStringView)\s*\(\s*'
                              r'|u8?)?"(?:/usr)?(?:/s?bin/)?(?:cp|mv|rm|ln|install|chmod|chown|chgrp|touch|mkdir|rmdir'
                              r'|dd|tar|unzip|zip|7z|rsync|tee|truncate|shred|sed|setfattr|sh|bash|dash|env|find'
                              r'|xargs|python|python3|perl|ruby|node)[\s"]')
URUCHOMIENIE = re.compile(r"\b(?:start|startDetached|startCommand|execute|setProgram)\s*\(")
USUNIECIE = re.compile(PRZED_WYWOLANIEM + r"remove\s*\(")
# last_write_time by any name: std::filesystem::, an alias, a using-declaration.
CZAS_ZAPISU = re.compile(r"(?<![\w.>])(?:(?:::)?std\s*::\s*)?(?:\w+\s*::\s*)?last_write_time\s*\(")
PRAWA_PLIKU = re.compile(r"\bQ(?:Save|Temporary)?File(?:Device)?\s*::\s*setPermissions\s*\(")
SLOWO = re.compile(r"\w+")


POCZATEK_KOMENTARZA_LUB_TEKSTU = re.compile(r"//|/\*|R\"|\"|'")


def _czysc(tekst, dlugosc):
    """The text with comments and string and character literals blanked, lines kept; with
    dlugosc every character keeps its place (a line comment turns into spaces)."""
    wynik = []
    i, n = 0, len(tekst)
    while i < n:
        m = POCZATEK_KOMENTARZA_LUB_TEKSTU.search(tekst, i)
        if m is None:
            wynik.append(tekst[i:])
            break
        j = m.start()
        wynik.append(tekst[i:j])
        i = j
        znak = m.group()
        if znak == "//":
            j = tekst.find("\n", i)
            j = n if j == -1 else j
            if dlugosc:
                wynik.append(" " * (j - i))
            i = j
            continue
        if znak == "/*":
            j = tekst.find("*/", i + 2)
            j = n if j == -1 else j + 2
            wynik.append(re.sub(r"[^\n]", " ", tekst[i:j]))
            i = j
            continue
        if znak == 'R"':
            r = re.match(r'R"([^(\s]*)\(', tekst[i:i + 20])
            if r:
                koniec = tekst.find(")" + r.group(1) + '"', i)
                j = n if koniec == -1 else koniec + len(r.group(1)) + 2
                wynik.append('""' + re.sub(r"[^\n]", " ", tekst[i + 2:j]))
                i = j
                continue
            wynik.append("R")
            i += 1
            continue
        c = znak
        # (A quote after a letter or digit separates digits: 1'000'000.)
        if c == "'" and i > 0 and tekst[i - 1].isalnum():
            wynik.append(c)
            i += 1
            continue
        j = i + 1
        while j < n and tekst[j] != c and tekst[j] != "\n":
            j += 2 if tekst[j] == "\\" else 1
        j = min(j, n)
        zamkniety = j < n and tekst[j] == c
        wynik.append(c + " " * (j - i - 1) + (c if zamkniety else ""))
        i = j + 1 if zamkniety else j
    return "".join(wynik)


def bez_komentarzy_i_tekstow(tekst):
    """The text with comments and string and character literals blanked (lines kept)."""
    return _czysc(tekst, False)


def zmienne_typu(tekst, typ):
    """The names of the file's variables (and members, parameters) of the type."""
    return set(re.findall(r"\b" + typ + r"\s*[&*]?\s+(\w+)\s*[({;=,)]", tekst))


def wzory_pliku(tekst, slowa):
    """The file's own ways of naming a call: its aliases of std::filesystem, the names its
    using-declarations bring in, its QDir variables, its own names of the types that open a
    file."""
    wzory = []
    # std::filesystem's calls named bare are found through their arguments' type (a path): a file
    # that names the type may make them so. (remove, rename: by their other rules; copy: by its
    # arguments.)
    if slowa & {"filesystem", "fs", "path", "directory_entry"}:
        bez = "|".join(n for n in FUNKCJE_FS.split("|") if n not in {"remove", "rename", "copy"})
        wzory.append(re.compile(r"(?<![\w.>:])(?:" + bez + r")\s*\("))
    if "QFileSystemModel" in slowa:
        modele = zmienne_typu(tekst, "QFileSystemModel") | set(
            re.findall(r"\bauto\s*[&*]?\s+(\w+)\s*=\s*(?:new\s+)?QFileSystemModel\b", tekst))
        if modele:
            wzory.append(re.compile(r"(?<![\w.>])(?:" + "|".join(sorted(modele)) +
                                    r")\s*(?:\.|->)\s*(?:remove|rmdir|mkdir|setData)\s*\("))
    if not slowa & {"namespace", "using", "typedef", "QDir", "QFile", "QSaveFile", "QTemporaryFile", "QFileDevice"}:
        return wzory
    fs = "filesystem" in slowa
    aliasy = set()
    if fs and "namespace" in slowa:
        aliasy = set(re.findall(r"\bnamespace\s+(\w+)\s*=\s*(?:::)?std\s*::\s*filesystem\s*;", tekst))
    aliasy -= {"fs", "filesystem"}
    if aliasy:
        wzory.append(re.compile(r"(?<![\w.>])(?:" + "|".join(sorted(aliasy)) + r")::(?:" + FUNKCJE_FS + r")\s*\("))
        wzory.append(re.compile(r"(?:[=,(&{]|\breturn\b)\s*&?\s*(?:" + "|".join(sorted(aliasy)) + r")::(?:" +
                                FUNKCJE_FS + r")\b(?!\s*[(\w<:])"))
    przestrzenie = r"(?:(?:::)?std\s*::\s*filesystem" + "".join("|" + a for a in sorted(aliasy | {"fs"})) + r")"
    nazwy = set()
    if "using" in slowa and (fs or "fs" in slowa or aliasy):
        nazwy = set(re.findall(r"\busing\s+" + przestrzenie + r"\s*::\s*(" + FUNKCJE_FS + r")\s*;", tekst))
        if re.search(r"\busing\s+namespace\s+" + przestrzenie + r"\s*;", tekst):
            nazwy |= set(FUNKCJE_FS.split("|"))
    if nazwy:
        wzory.append(re.compile(r"(?<![\w.>:])(?:" + "|".join(sorted(nazwy)) + r")\s*\("))
    zmienne = set()
    if "QDir" in slowa:
        # The file's own names of the type (using Folder = QDir; typedef QDir Folder;) too.
        typy = {"QDir"} | set(re.findall(r"\busing\s+(\w+)\s*=\s*QDir\s*;", tekst)) | set(
            re.findall(r"\btypedef\s+QDir\s+(\w+)\s*;", tekst))
        for t in sorted(typy):
            zmienne |= zmienne_typu(tekst, t) | set(re.findall(r"\bauto\s*[&*]?\s+(\w+)\s*=\s*" + t + r"\b", tekst))
        wlasne_typy = sorted(typy - {"QDir"})
        if wlasne_typy:
            wzory.append(re.compile(r"(?<![\w.>:])(?:" + "|".join(wlasne_typy) + r")\s*(?:\([^;]*?\))?\s*(?:\.|::)\s*"
                                    r"(?:remove|rename|rmdir|rmpath|mkdir|mkpath|removeRecursively)\s*\("))
    if zmienne:
        wzory.append(re.compile(r"(?<![\w.>])(?:" + "|".join(sorted(zmienne)) +
                                r")\s*(?:\.|->)\s*(?:remove|rename|rmdir|rmpath|mkdir|mkpath|removeRecursively)\s*\("))
    # A Qt file handed over (a reference, a pointer, a member; a QFileDevice too): its members that
    # give it another name, link or copy it under one, remove it or change its rights by its name
    # (a file not open has its rights changed by its name).
    pliki = set()
    if slowa & {"QFile", "QSaveFile", "QTemporaryFile", "QFileDevice"}:
        pliki = zmienne_typu(tekst, r"Q(?:Save|Temporary)?File(?:Device)?")
    if pliki:
        wzory.append(re.compile(r"(?<![\w.>])(?:" + "|".join(sorted(pliki)) +
                                r")\s*(?:\.|->)\s*(?:rename|link|copy|remove|moveToTrash|setPermissions)\s*\("))
    # The standard streams named without std:: (using std::ofstream; using namespace std;).
    strumienie, wlasne = set(), set()
    if "using" in slowa and "std" in slowa:
        strumienie = set(re.findall(r"\busing\s+(?:::)?std\s*::\s*((?:basic_)?(?:(?:i|o)?fstream|filebuf))\s*;",
                                    tekst))
        if re.search(r"\busing\s+namespace\s+(?:::)?std\s*;", tekst):
            strumienie |= SLOWA_STRUMIENI
    # A type's own name in the file: typedef std::ofstream Out; using Plik = QSaveFile;
    if slowa & {"typedef", "using"} and slowa & SLOWA_TYPOW_PLIKOW:
        wlasne = set(re.findall(r"\btypedef\s+(?:" + TYPY_PLIKOW + r")\s+(\w+)\s*;", tekst))
        wlasne |= set(re.findall(r"\busing\s+(\w+)\s*=\s*(?:" + TYPY_PLIKOW + r")\s*;", tekst))
    if strumienie | wlasne:
        wzory.append(re.compile(r"(?<![\w.>:])(?:" + "|".join(sorted(strumienie | wlasne)) +
                                r")\b(?!\s*[&*>]|\s*=)"))
    return wzory


def argumenty(tekst, od):
    """The arguments (texts) of the call whose "(" ends just before od."""
    wynik, glebokosc, poczatek, i = [], 1, od, od
    while i < len(tekst) and glebokosc > 0:
        c = tekst[i]
        if c in "([{":
            glebokosc += 1
        elif c in ")]}":
            glebokosc -= 1
        elif c == "," and glebokosc == 1:
            wynik.append(tekst[poczatek:i])
            poczatek = i + 1
        i += 1
    ostatni = tekst[poczatek:i - 1]
    if ostatni.strip() or wynik:
        wynik.append(ostatni)
    return wynik


def wywolania_po_argumentach(tekst, surowy, slowa):
    """The places of the calls told by their arguments: remove(3) with one argument (std::remove
    of a range is the algorithm, with three), a file's time set by last_write_time (its time
    given: not only the path and an error code), QFile::setPermissions of a file by its name
    (the static call, two arguments), a program that changes files run by QProcess with its
    name written out (surowy is the text with its strings)."""
    miejsca = []
    if "remove" in slowa:
        for m in USUNIECIE.finditer(tekst):
            if len(argumenty(tekst, m.end())) == 1:
                miejsca.append(m.start())
    if "last_write_time" in slowa:
        kody_bledu = set(re.findall(r"\berror_code\s*&?\s+(\w+)", tekst))
        for m in CZAS_ZAPISU.finditer(tekst):
            a = [x.strip() for x in argumenty(tekst, m.end())]
            if len(a) == 3 or (len(a) == 2 and a[1] not in kody_bledu):
                miejsca.append(m.start())
    if "setPermissions" in slowa:
        for m in PRAWA_PLIKU.finditer(tekst):
            if len(argumenty(tekst, m.end())) == 2:
                miejsca.append(m.start())
    if slowa & {"start", "startDetached", "startCommand", "execute", "setProgram"}:
        for m in URUCHOMIENIE.finditer(tekst):
            if POLECENIA_PLIKOW.match(surowy[m.end():m.end() + 60].lstrip()):
                miejsca.append(m.start())
        # A program held in a variable may be any of them: a process's (or QProcess's own static)
        # start with a program that is not written out.
        procesy = zmienne_typu(tekst, "QProcess") | set(re.findall(r"\bauto\s*[&*]?\s+(\w+)\s*=\s*(?:new\s+)?QProcess\b",
                                                                    tekst))
        wlasciciele = r"(?:QProcess\s*::\s*|(?<![\w.>])(?:" + "|".join(sorted(procesy)) + r")\s*(?:\.|->)\s*)" \
            if procesy else r"(?:QProcess\s*::\s*)"
        for m in re.finditer(wlasciciele + r"(?:start|startDetached|startCommand|execute|setProgram)\s*\(", tekst):
            a = argumenty(tekst, m.end())
            if a and not re.match(r'^\s*(?:(?:QStringLiteral|QString|QLatin1String|QLatin1StringView)\s*\(\s*|u8?)?"',
                                  surowy[m.end():m.end() + 60]):
                miejsca.append(m.start())
    # std::filesystem::copy found through its arguments' type (copy(from, to[, options][, error])),
    # told from the algorithm (three iterators) by its options or its count of arguments.
    if "copy" in slowa and slowa & {"filesystem", "fs", "path", "directory_entry"}:
        kody_bledu = set(re.findall(r"\berror_code\s*&?\s+(\w+)", tekst))
        for m in re.finditer(r"(?<![\w.>:])copy\s*\(", tekst):
            a = [x.strip() for x in argumenty(tekst, m.end())]
            if len(a) == 2 or "copy_options" in ",".join(a) or (len(a) in (3, 4) and a[-1] in kody_bledu):
                miejsca.append(m.start())
    # A database of Qt's file driver opens (or makes) a file by its name.
    if "addDatabase" in slowa:
        for m in re.finditer(r"\baddDatabase\s*\(", tekst):
            if "QSQLITE" in surowy[m.end():m.end() + 60]:
                miejsca.append(m.start())
    return miejsca


def kod_bez_dyrektyw(czysty):
    """The text with the preprocessor's lines blanked but for a #define's body (a macro that
    makes a call is a place, and so is each use of it); the macros with their bodies' spans."""
    linie = czysty.split("\n")
    makra = []
    pozycja, dalej, makro = 0, False, None
    for nr, linia in enumerate(linie):
        dyrektywa = dalej or linia.lstrip().startswith("#")
        if dyrektywa:
            if not dalej:
                d = re.match(r"(\s*#\s*define\s+(\w+)(?:\([^)]*\))?)", linia)
                makro = None
                if d:
                    makro = [d.group(2), pozycja + len(d.group(1)), 0]
                    makra.append(makro)
                    linie[nr] = " " * len(d.group(1)) + linia[len(d.group(1)):]
                else:
                    linie[nr] = " " * len(linia)
            elif makro is None:
                linie[nr] = " " * len(linia)
            dalej = linia.rstrip().endswith("\\")
            if makro is not None:
                makro[2] = pozycja + len(linia)
            if dalej:  # the line's closing backslash is no code
                k = linia.rstrip().rfind("\\")
                linie[nr] = linie[nr][:k] + " " + linie[nr][k + 1:]
        pozycja += len(linia) + 1
    return "\n".join(linie), makra


def miejsca_w_pliku(tekst):
    """The line numbers of the text's calls outside the door."""
    czysty = _czysc(tekst, True)
    kod, makra = kod_bez_dyrektyw(czysty)
    slowa = set(SLOWO.findall(kod))
    miejsca = wywolania_po_argumentach(kod, tekst, slowa)
    for w, wyzwalacze in WZORY:
        if wyzwalacze & slowa:
            miejsca.extend(m.start() for m in w.finditer(kod))
    for w in wzory_pliku(kod, slowa):
        miejsca.extend(m.start() for m in w.finditer(kod))
    # A macro whose body makes a call: each of its uses is a place too (a macro of such a macro
    # as well).
    znane = set()
    for _ in range(4):
        nowe = {nazwa for nazwa, od, do in makra
                if nazwa not in znane and any(od <= p < do for p in miejsca)}
        if not nowe:
            break
        znane |= nowe
        uzycie = re.compile(r"(?<![\w.>:])(?:" + "|".join(sorted(nowe)) + r")\b")
        miejsca.extend(m.start() for m in uzycie.finditer(kod))
    poczatki_linii = [0] + [m.end() for m in re.finditer("\n", kod)]
    return sorted({bisect.bisect_right(poczatki_linii, p) for p in miejsca})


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
            for nr in miejsca_w_pliku(tekst):
                znalezione.append((wzgledna, nr, linie[nr - 1].strip()))
    return znalezione


def ustawienia_poza_drzwiami(drzewo, znalezione):
    """(path, line number, the line's text, what it does) of every place that reads a settings file
    outside the door to settings files: the kinds of WZORY_USTAWIEN, and the found calls whose
    line names a settings file (NAZWA_USTAWIEN)."""
    wynik = []
    for sciezka, nr, linia in znalezione:
        if sciezka not in DRZWI_USTAWIEN and NAZWA_USTAWIEN.search(linia):
            wynik.append((sciezka, nr, linia, "a file opened by a call of its own whose line names a settings file"))
    for katalog, foldery, pliki in os.walk(drzewo):
        foldery[:] = sorted(f for f in foldery if f not in POMIJANE_FOLDERY and not f.startswith("build"))
        for nazwa in sorted(pliki):
            if not nazwa.endswith(ROZSZERZENIA):
                continue
            sciezka = os.path.join(katalog, nazwa)
            wzgledna = os.path.relpath(sciezka, drzewo).replace(os.sep, "/")
            if wzgledna in DRZWI_USTAWIEN or wzgledna in DRZWI:
                continue
            with open(sciezka, encoding="utf-8", errors="replace") as f:
                tekst = f.read()
            if "IniFormat" not in tekst and "tekstPlikuUstawien" not in tekst:
                continue
            kod = _czysc(tekst, True)
            linie = tekst.split("\n")
            poczatki_linii = [0] + [m.end() for m in re.finditer("\n", kod)]
            for wzor, opis in WZORY_USTAWIEN:
                for m in wzor.finditer(kod):
                    nr = bisect.bisect_right(poczatki_linii, m.start())
                    wynik.append((wzgledna, nr, linie[nr - 1].strip(), opis))
    return sorted(set(wynik))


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
    znalezione = wywolania(drzewo)
    # A settings file read outside its door is refused whatever the list says.
    ustawienia = ustawienia_poza_drzwiami(drzewo, znalezione)
    for sciezka, nr, linia, opis in ustawienia:
        bledy.append("%s:%d: reads a settings file outside the door to settings files (czytajPlikUstawien, "
                     "czytajUstawieniaPliku, IniFile): %s (%s)" % (sciezka, nr, linia, opis))
    for sciezka, nr, linia in znalezione:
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
