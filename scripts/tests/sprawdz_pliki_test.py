#!/usr/bin/python3
"""The check of the places outside the door to files under the data root, fed small trees: a
listed call passes, a new one fails naming its place, a listed call that is gone fails, and a
call in a comment or a string, a member's open and the door itself are no places."""

import contextlib
import importlib.util
import io
import os
import subprocess
import sys
import tempfile
import unittest

SKRYPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "sprawdz_pliki.py")
# The check loaded once: the many small trees are checked in this process (a program started
# for each would make the run long); a few cases run it as the program it is.
_opis = importlib.util.spec_from_file_location("sprawdz_pliki", SKRYPT)
SPRAWDZENIE = importlib.util.module_from_spec(_opis)
_opis.loader.exec_module(SPRAWDZENIE)


class SprawdzeniePlikow(unittest.TestCase):
    def sprawdz(self, pliki, lista, jako_program=False):
        """Runs the check over a tree of the files (path, text) with the list's lines: exit code, output."""
        with tempfile.TemporaryDirectory() as drzewo:
            for sciezka, tekst in pliki:
                pelna = os.path.join(drzewo, sciezka)
                os.makedirs(os.path.dirname(pelna), exist_ok=True)
                with open(pelna, "w", encoding="utf-8") as f:
                    f.write(tekst)
            plik_listy = os.path.join(drzewo, "lista.txt")
            with open(plik_listy, "w", encoding="utf-8") as f:
                f.write("# comment\n\n" + "".join(l + "\n" for l in lista))
            if not jako_program:
                wyjscie = io.StringIO()
                with contextlib.redirect_stdout(wyjscie):
                    kod = SPRAWDZENIE.main([drzewo, "--lista", plik_listy])
                return kod, wyjscie.getvalue()
            w = subprocess.run([sys.executable, SKRYPT, drzewo, "--lista", plik_listy],
                               capture_output=True, text=True, timeout=60)
        return w.returncode, w.stdout

    def test_each_kind_of_call_not_listed_fails_with_its_place(self):
        przypadki = [
            ("int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);", "::open("),
            ("int fd = openat(k, n, O_RDWR);", "openat("),
            ("FILE* f = std::fopen(p, \"rb\");", "fopen("),
            ("std::ofstream out(p, std::ios::binary);", "std::ofstream"),
            ("std::ifstream in(p);", "std::ifstream"),
            ("QFile f(QString::fromStdString(p));", "QFile f("),
            ("QSaveFile f(p);", "QSaveFile f("),
            ("fs::copy_file(a, b);", "copy_file("),
            ("std::filesystem::copy(a, b);", "copy("),
            ("QFile::copy(a, b);", "QFile::copy("),
            ("long fd = syscall(SYS_openat2, k, n, &jak, sizeof jak);", "SYS_openat2"),
            # Renames, removals, links and cuts by name.
            ("::rename(a.c_str(), b.c_str());", "::rename("),
            ("rename(a, b);", "rename("),
            ("std::rename(a, b);", "std::rename("),
            ("renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_NOREPLACE);", "renameat2("),
            ("::unlink(p.c_str());", "::unlink("),
            ("unlinkat(k, n, 0);", "unlinkat("),
            ("std::remove(p.c_str());", "std::remove("),
            ("::remove(p);", "::remove("),
            ("fs::remove(p, e);", "fs::remove("),
            ("std::filesystem::remove_all(p, e);", "remove_all("),
            ("fs::rename(a, b, e);", "fs::rename("),
            ("truncate(p, 0);", "truncate("),
            ("fs::resize_file(p, 0);", "resize_file("),
            ("::link(a, b);", "::link("),
            ("symlink(a, b);", "symlink("),
            ("fs::create_hard_link(a, b);", "create_hard_link("),
            ("fs::create_symlink(a, b);", "create_symlink("),
            ("int fd = mkstemp(wzor);", "mkstemp("),
            # Qt's files by every way of making one.
            ("auto* f = new QFile(p);", "new QFile"),
            ("QFile(p).open(QIODevice::WriteOnly);", "a temporary QFile"),
            ("f.setFileName(p);", "setFileName("),
            ("auto f = std::make_unique<QFile>(p);", "make_unique<QFile>"),
            ("QTemporaryFile t(wzor);", "QTemporaryFile"),
            ("QFile::remove(p);", "QFile::remove("),
            ("QFile::rename(a, b);", "QFile::rename("),
            ("QSettings s(p, QSettings::IniFormat);", "QSettings"),
            ("QDir(p).removeRecursively();", "removeRecursively("),
            # Each library's save to a file.
            ("dokument.save_file(p.c_str());", "save_file("),
            ("obraz.save(sciezka, \"PNG\");", "QImage::save"),
            ("QPdfWriter pdf(sciezka);", "QPdfWriter"),
            ("drukarka.setOutputFileName(p);", "setOutputFileName("),
            ("archive_write_open_filename(a, p.c_str());", "archive_write_open_filename("),
            ("std::basic_ofstream<char> out(p);", "std::basic_ofstream"),
            ("std::basic_fstream<char> io(p);", "std::basic_fstream"),
            # The kinds found by what they do: a settings store made with make_unique, a QDir's
            # folder and file calls, a lock file, folders made, a namespace alias, a
            # using-declaration, remove(3) whose argument holds a comma.
            ("auto s = std::make_unique<QSettings>(QString::fromStdString(plik), QSettings::IniFormat);",
             "make_unique<QSettings>"),
            ("QDir().remove(p);", "QDir remove"),
            ("QDir(k).rename(a, b);", "QDir rename"),
            ("QDir().rmdir(p);", "QDir rmdir"),
            ("QDir().mkpath(QFileInfo(p).absolutePath());", "QDir mkpath"),
            ("QLockFile blokada(p);", "QLockFile"),
            ("::mkdir(p.c_str(), 0700);", "mkdir"),
            ("fs::create_directories(p, e);", "fs::create_directories"),
            ("std::filesystem::create_directory(p);", "create_directory"),
            ("std::remove(std::string(a, b).c_str());", "std::remove with a comma in its argument"),
            # A file's rights, owner, times and attributes changed by its name.
            ("::chmod(p.c_str(), 0600);", "chmod"),
            ("lchmod(p, 0600);", "lchmod"),
            ("::fchmodat(k, n, 0600, 0);", "fchmodat"),
            ("::chown(p, u, g);", "chown"),
            ("::lchown(p, u, g);", "lchown"),
            ("fchownat(k, n, u, g, 0);", "fchownat"),
            ("::utime(p, &czas);", "utime"),
            ("::utimes(p, czasy);", "utimes"),
            ("lutimes(p, czasy);", "lutimes"),
            ("::utimensat(k, n, czasy, 0);", "utimensat"),
            ("::setxattr(p, n, w, r, 0);", "setxattr"),
            ("lremovexattr(p, n);", "lremovexattr"),
            ("::mkfifo(p, 0600);", "mkfifo"),
            ("long r = syscall(SYS_fchmodat, k, n, 0600);", "SYS_fchmodat"),
            ("std::filesystem::last_write_time(p, czas);", "last_write_time setting a time"),
            ("fs::last_write_time(p, czas, e);", "last_write_time setting a time with an error code"),
            ("QFile::setPermissions(p, QFileDevice::ReadOwner);", "QFile::setPermissions of a file by its name"),
            ("QFile::link(a, b);", "QFile::link"),
            ("QFile::moveToTrash(p);", "QFile::moveToTrash"),
            ("QFile::resize(p, 0);", "QFile::resize of a file by its name"),
            # Writers and buffers of files by their names.
            ("QTextDocumentWriter w(p);", "QTextDocumentWriter"),
            ("QImageWriter w(p, \"PNG\");", "QImageWriter"),
            ("auto* w = new QImageWriter(p);", "new QImageWriter"),
            ("pixmap.save(p);", "QPixmap::save"),
            ("std::filebuf b;", "std::filebuf"),
            ("proces.setStandardOutputFile(p);", "a process's output into a file"),
            ("QTemporaryDir t(korzen + \"/XXXXXX\");", "QTemporaryDir of a named template"),
            ("QDir::home().mkpath(p);", "a folder made from QDir::home()"),
            ("QFileInfo(p).dir().mkpath(n);", "a folder made from a file's QDir"),
            ("QFileInfo(p).absoluteDir().remove(n);", "a file removed from a file's absolute QDir"),
            ("struct archive* a = archive_write_disk_new();", "an archive unpacked onto the disk"),
            ("curl_easy_setopt(c, CURLOPT_COOKIEJAR, p.c_str());", "a transfer's cookie file"),
            # A call named, not made: its address kept.
            ("auto g = &::unlink;", "the address of unlink"),
            ("std::function<int(const char*)> g = ::remove;", "remove kept in a std::function"),
            ("zrob(&fs::remove_all);", "the address of fs::remove_all"),
            ("auto g = unlink;", "unlink named bare"),
            ("std::function<int(const char*, const char*)> z = rename;", "rename kept in a std::function"),
            # Commands that may change any file.
            ("FILE* w = popen(polecenie, \"r\");", "popen"),
            ("std::system(polecenie.c_str());", "system"),
            ("::execvp(program, argumenty);", "execvp"),
            ("posix_spawnp(&pid, program, nullptr, nullptr, argumenty, env);", "posix_spawnp"),
            ("QProcess::execute(\"rm\", {p});", "rm run by QProcess"),
            ("proces.start(\"/bin/mv\", {a, b});", "mv run by QProcess"),
            ("proces.startCommand(\"rm -rf \" + p);", "a command line of rm run by QProcess"),
            ("QProcess::startDetached(\"sh\", {\"-c\", polecenie});", "a shell run by QProcess"),
            ("QSettings s;", "the user's own settings store"),
        ]
        for kod, opis in przypadki:
            with self.subTest(opis):
                wynik, tekst = self.sprawdz([("a/Plik.cpp", "void f()\n{\n    " + kod + "\n}\n")], [])
                self.assertEqual(wynik, 1, tekst)
                self.assertIn("a/Plik.cpp:3: opens, creates, writes, renames, links or removes a file outside the door",
                              tekst)

    def test_calls_named_through_the_files_own_names_fail(self):
        przypadki = [
            ("namespace sys = std::filesystem;\nvoid f()\n{\n    sys::remove(p);\n}\n", 4, "a namespace alias"),
            ("namespace sys = ::std::filesystem;\nvoid f()\n{\n    sys::create_directories(p);\n}\n", 4,
             "an alias of ::std::filesystem"),
            ("using std::filesystem::remove_all;\nvoid f()\n{\n    remove_all(p);\n}\n", 4, "a using-declaration"),
            ("using namespace std::filesystem;\nvoid f()\n{\n    resize_file(p, 0);\n}\n", 4,
             "a using-directive"),
            ("void f()\n{\n    QDir d(k);\n    d.mkpath(n);\n}\n", 4, "a QDir variable's mkpath"),
            ("void f(QDir& d)\n{\n    d.remove(n);\n}\n", 3, "a QDir parameter's remove"),
            ("void f()\n{\n    std::remove(\n        std::string(a,\n                    b).c_str());\n}\n", 3,
             "remove(3) over several lines"),
            ("using namespace std::filesystem;\nvoid f()\n{\n    remove(p);\n}\n", 4, "remove under a using-directive"),
            ("using namespace std::filesystem;\nvoid f()\n{\n    rename(a, b);\n}\n", 4,
             "rename under a using-directive"),
            ("using namespace std::filesystem;\nvoid f()\n{\n    create_directories(p);\n}\n", 4,
             "create_directories under a using-directive"),
            ("namespace stdfs = std::filesystem;\nvoid f()\n{\n    stdfs::copy_file(a, b);\n}\n", 4,
             "copy_file through an alias"),
            ("namespace stdfs = std::filesystem;\nvoid f()\n{\n    stdfs::last_write_time(p, czas);\n}\n", 4,
             "last_write_time setting a time through an alias"),
            ("using std::filesystem::remove;\nvoid f()\n{\n    remove(p);\n}\n", 4, "remove by a using-declaration"),
            ("typedef std::ofstream Wyjscie;\nvoid f()\n{\n    Wyjscie o(p);\n}\n", 4, "a stream by a typedef"),
            ("using Wyjscie = std::ofstream;\nvoid f()\n{\n    Wyjscie o(p);\n}\n", 4, "a stream by an alias"),
            ("using Zapis = QSaveFile;\nvoid f()\n{\n    Zapis z(p);\n}\n", 4, "a QSaveFile by an alias"),
            ("using namespace std;\nvoid f()\n{\n    ofstream o(p);\n}\n", 4, "a stream without std::"),
            ("void f()\n{\n    int fd = ::open\n        (p, O_RDONLY);\n}\n", 3, "open over two lines"),
            ("void f()\n{\n    auto d = QDir(k);\n    d.remove(n);\n}\n", 4, "a QDir made with auto"),
            ("void f(QFile& plik)\n{\n    plik.rename(n);\n}\n", 3, "a QFile handed over renamed"),
            ("void f(QSaveFile* plik)\n{\n    plik->setPermissions(prawa);\n}\n", 3,
             "a QSaveFile handed over given rights by its name"),
            ("void f(QFileDevice& plik)\n{\n    plik.setPermissions(prawa);\n}\n", 3,
             "a QFileDevice handed over given rights by its name"),
            ("#define USUN(x) ::unlink(x)\nvoid f()\n{\n    USUN(p);\n}\n", 4, "a macro's use"),
            ("#define PISZ(p) \\\n    std::ofstream(p)\nvoid f()\n{\n    PISZ(n) << 1;\n}\n", 5,
             "a macro of two lines"),
        ]
        for tekst, linia, opis in przypadki:
            with self.subTest(opis):
                wynik, wyjscie = self.sprawdz([("a/Plik.cpp", tekst)], [])
                self.assertEqual(wynik, 1, wyjscie)
                self.assertIn("a/Plik.cpp:%d: opens, creates, writes, renames, links or removes a file outside the door"
                              % linia, wyjscie)

    def test_kinds_found_by_what_they_do_fail(self):
        # Each in a function whose parameters give the types the calls are found through: a path
        # (std::filesystem's calls named bare are found through it), a file system model, a process.
        glowa = ("using Folder = QDir;\n"
                 "void f(const std::filesystem::path& p, QFileSystemModel& model, QProcess& proces)\n{\n    ")
        przypadki = [
            ("remove_all(p);", "remove_all through the path's type"),
            ("create_directories(p);", "create_directories through the path's type"),
            ("resize_file(p, 0);", "resize_file through the path's type"),
            ("create_hard_link(p, q);", "create_hard_link through the path's type"),
            ("create_symlink(p, q);", "create_symlink through the path's type"),
            ("permissions(p, std::filesystem::perms::owner_all);", "permissions through the path's type"),
            ("copy(p, q);", "copy through the path's type"),
            ("copy(p, q, std::filesystem::copy_options::recursive);", "copy with its options"),
            ("sqlite3_open(n, &baza);", "sqlite3_open"),
            ("sqlite3_open_v2(n, &baza, flagi, nullptr);", "sqlite3_open_v2"),
            ("auto b = QSqlDatabase::addDatabase(\"QSQLITE\");", "a QSQLITE database"),
            ("QPDFWriter w(pdf, n.c_str());", "a PDF writer to a file"),
            ("w.setOutputFilename(n.c_str());", "a PDF writer's file set later"),
            ("model.remove(indeks);", "a file system model's remove"),
            ("model.rmdir(indeks);", "a file system model's rmdir"),
            ("proces.start(\"find\", {k, \"-delete\"});", "find run by a process"),
            ("proces.start(\"/usr/bin/env\", {\"rm\", n});", "env run by a process"),
            ("proces.start(\"python3\", {skrypt});", "python3 run by a process"),
            ("proces.start(program, argumenty);", "a program held in a variable"),
            ("QProcess::startDetached(program, argumenty);", "a program held in a variable, started apart"),
            ("QProcess::execute(QStringLiteral(\"rm\"), {n});", "rm in Qt's string maker"),
            ("Folder(k).remove(n);", "a QDir by the file's own name"),
        ]
        for kod, opis in przypadki:
            with self.subTest(opis):
                wynik, tekst = self.sprawdz([("a/Plik.cpp", glowa + kod + "\n}\n")], [])
                self.assertEqual(wynik, 1, tekst)
                self.assertIn("a/Plik.cpp:4: opens, creates, writes, renames, links or removes a file outside the door",
                              tekst)
        # What only looks so: the algorithm's copy of a range, a timer or a thread started, a
        # program written out that changes no file.
        for kod in ["std::copy(v.begin(), v.end(), w.begin());", "copy(v.begin(), v.end(), std::back_inserter(w));",
                    "zegar.start(100);", "watek.start();", "proces.start(\"xdg-open\", {n});",
                    "auto b = QSqlDatabase::addDatabase(\"QPSQL\");"]:
            with self.subTest(kod):
                wynik, tekst = self.sprawdz([("a/Plik.cpp", glowa + kod + "\n}\n")], [])
                self.assertEqual(wynik, 0, tekst)

    def test_a_settings_file_read_outside_its_door_fails_even_when_listed(self):
        przypadki = [
            ("std::ifstream in(plikUstawien());", "std::ifstream in(", "a stream over the settings file"),
            ("std::ifstream in(katalog + \"/Sql.ini\");", "std::ifstream in(", "a stream over Sql.ini"),
            ("QFile f(QString::fromStdString(Ustawienia::plik(\"Ustawienia\")));", "QFile f(",
             "a Qt file over the program's settings"),
            ("FILE* f = std::fopen(\"UstawieniaFirmy.txt\", \"rb\");", "std::fopen(", "the company's settings"),
            ("std::ifstream in(katalog + \"/Odpowiedzi.txt\");", "std::ifstream in(", "the remembered answers"),
            ("QFile f(QString::fromStdString(plikPamieciKomunikatow()));", "QFile f(",
             "the remembered answers by their path's name"),
            ("const QSettings s(sciezka, QSettings::IniFormat);", "QSettings s(", "a settings store in the INI form"),
            ("QSettings* s = new QSettings(n, QSettings::IniFormat);", "new QSettings(", "one made with new"),
            ("const std::string t = KodowanieZnakow::tekstPlikuUstawien(bajty, cp);", "tekstPlikuUstawien",
             "bytes decoded by hand"),
        ]
        for kod, kawalek, opis in przypadki:
            with self.subTest(opis):
                wynik, tekst = self.sprawdz([("a/Plik.cpp", "void f()\n{\n    " + kod + "\n}\n")],
                                            ["a/Plik.cpp | " + kawalek + " | listed all the same"])
                self.assertEqual(wynik, 1, tekst)
                self.assertIn("a/Plik.cpp:3: reads a settings file outside the door to settings files", tekst)
        # The door itself, a comment, and a file whose line names no settings file are none of them.
        for sciezka, kod in [("outside/funkcje/UstawieniaDanych.cpp", "const QSettings s(p, QSettings::IniFormat);"),
                             ("a/Plik.cpp", "// QSettings::IniFormat, tekstPlikuUstawien(b, c)"),
                             ("a/Plik.cpp", "const QSettings s(k, QSettings::NativeFormat);")]:
            with self.subTest(sciezka + ": " + kod):
                lista = [sciezka + " | QSettings s( | the door's own copy, or the registry"] if "QSettings s(" in kod else []
                wynik, tekst = self.sprawdz([(sciezka, "void f()\n{\n    " + kod + "\n}\n")], lista)
                self.assertEqual(wynik, 0, tekst)

    def test_a_listed_call_passes_and_is_listed_with_its_reason(self):
        wynik, tekst = self.sprawdz(
            [("a/Plik.cpp", "int g()\n{\n    return ::open(p.c_str(), O_RDONLY | O_CLOEXEC);\n}\n")],
            ["a/Plik.cpp | ::open(p.c_str(), O_RDONLY | O_CLOEXEC) | the program's own settings file"], jako_program=True)
        self.assertEqual(wynik, 0, tekst)
        self.assertIn("a/Plik.cpp:3: the program's own settings file", tekst)
        self.assertIn("1 allowed, 0 failed", tekst)

    def test_a_listed_call_that_is_gone_fails(self):
        wynik, tekst = self.sprawdz([("a/Plik.cpp", "int g();\n")],
                                    ["a/Plik.cpp | ::open(p.c_str() | gone"], jako_program=True)
        self.assertEqual(wynik, 1, tekst)
        self.assertIn("names no call any more", tekst)

    def test_a_line_not_of_the_form_fails(self):
        wynik, tekst = self.sprawdz([("a/Plik.cpp", "int g();\n")], ["a/Plik.cpp without a reason"])
        self.assertEqual(wynik, 1, tekst)
        self.assertIn("not 'path | piece | reason'", tekst)

    def test_comments_strings_members_tests_and_the_door_are_no_places(self):
        wynik, tekst = self.sprawdz([
            ("a/Plik.cpp",
             "// ::open(p.c_str()) in a comment\n/* std::ifstream f(p); */\n"
             "const char* t = \"::open(x)\";\nconst long n = 1'000'000;\n"
             "void f() { bufor.open(QIODevice::WriteOnly); plik->open(); otworzOpen(x); }\n"),
            ("a/tests/PlikTest.cpp", "int fd = ::open(p, O_RDONLY);\n"),
            ("outside/funkcje/PlikiDanych.cpp", "int fd = ::open(p, O_RDONLY);\n"),
        ], [])
        self.assertEqual(wynik, 0, tekst)
        self.assertIn("0 allowed, 0 failed", tekst)

    def test_calls_that_name_no_file_are_no_places(self):
        kody = [
            "v.erase(std::remove(v.begin(), v.end(), 0), v.end());",
            "if (QFile::exists(p)) return;",
            "void pisz(QFile& f, QSaveFile* g);",
            "::ftruncate(fd, 0);",
            "ini->save();",
            "obraz.save(&bufor, \"PNG\");",
            "#include <QFile>",
            "int n = plik.linkCount();",
            "v.erase(std::remove(v.begin(), v.end(), std::string(a, b)), v.end());",
            "QDir d(k); if (d.exists(n)) return;",
            "const QString n = QDir(k).filePath(p);",
            "void f(QLockFile& l);",
            "namespace sys = std::filesystem; bool b = sys::exists(p);",
            "std::error_code blad; auto t = std::filesystem::last_write_time(p, blad);",
            "auto t = fs::last_write_time(p);",
            "void g(QFileDevice& d, QFileDevice::Permissions u);",
            "f.setPermissions(QFileDevice::ReadOwner);",
            "QImageWriter w(&bufor, \"PNG\");",
            "QTemporaryDir t;",
            "proces->setStandardOutputFile(QProcess::nullDevice());",
            "QProcess::startDetached(\"xdg-open\", {p});",
            "void g(QSettings& s); class QSettings;",
            "bool Urzadzenie::open(OpenMode tryb);",
            "int* l = &link;",
            "pasek->ustaw(lacze, {5, 0}, {link, 20});",
            "void g(QFile& plik) { plik.close(); const bool b = plik.exists(); }",
            "void g(QFileDevice& plik) { plik.close(); const auto p = plik.permissions(); }",
            "#include <QSaveFile>",
        ]
        for kod in kody:
            with self.subTest(kod):
                wynik, tekst = self.sprawdz([("a/Plik.cpp", "void f()\n{\n    " + kod + "\n}\n")], [])
                self.assertEqual(wynik, 0, tekst)

    def test_lines_after_a_digit_separator_keep_their_numbers(self):
        wynik, tekst = self.sprawdz([("a/Plik.cpp", "const long n = 1'000;\nint x;\nstd::ifstream in(p);\n")], [])
        self.assertEqual(wynik, 1, tekst)
        self.assertIn("a/Plik.cpp:3:", tekst)


if __name__ == "__main__":
    unittest.main()
