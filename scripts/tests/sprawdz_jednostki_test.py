#!/usr/bin/python3
"""The check of the joined units fed small files: the clashes it must find, and the files it
must pass (names in comments and strings, function-local names, aliases said twice)."""

import os
import subprocess
import sys
import tempfile
import unittest

SKRYPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "sprawdz_jednostki.py")


class SprawdzenieJednostek(unittest.TestCase):
    def jednostka(self, *pliki, naglowki=()):
        """Runs the check on the files (name, text) as one unit, the headers (name, text) beside
        them: exit code and output."""
        with tempfile.TemporaryDirectory() as katalog:
            sciezki = []
            for nazwa, tekst in naglowki:
                with open(os.path.join(katalog, nazwa), "w", encoding="utf-8") as f:
                    f.write(tekst)
            for nazwa, tekst in pliki:
                sciezka = os.path.join(katalog, nazwa)
                with open(sciezka, "w", encoding="utf-8") as f:
                    f.write(tekst)
                sciezki.append(nazwa)
            w = subprocess.run([sys.executable, SKRYPT, "--pliki", *sciezki], cwd=katalog,
                               capture_output=True, text=True, timeout=60)
        return w.returncode, w.stdout

    def test_two_files_defining_one_file_local_name_fail_with_both_places(self):
        kod, wynik = self.jednostka(
            ("A.cpp", "namespace jx {\nnamespace {\n\nbool folder(const char* p)\n{\n    return p;\n}\n\n"
                      "} // namespace\n} // namespace jx\n"),
            ("B.cpp", "#include <string>\n\nstatic int folder(const std::string& s)\n{\n    return 1;\n}\n"))
        self.assertEqual(kod, 1, wynik)
        self.assertIn("B.cpp:3: 'folder' file-local in two files of the unit; also A.cpp:4", wynik)

    def test_file_local_types_variables_and_a_using_of_another_function_clash(self):
        kod, wynik = self.jednostka(
            ("A.cpp", "namespace {\nstruct Przypadek { int a; };\nconst int kLimit = 3;\n"
                      "std::string tekst(int a, int b) { return {}; }\n}\n"),
            ("B.cpp", "namespace jx::podstawy {\nnamespace {\nusing magazyn::tekst;\nclass Przypadek;\n"
                      "static const char* kLimit = \"x\";\n}\n}\n"))
        self.assertEqual(kod, 1, wynik)
        for nazwa, linia, pierwsza in (("tekst", 3, 4), ("Przypadek", 4, 2), ("kLimit", 5, 3)):
            self.assertIn("B.cpp:%d: '%s' file-local in two files of the unit; also A.cpp:%d"
                          % (linia, nazwa, pierwsza), wynik)

    def test_using_namespace_in_a_file_before_the_last_fails(self):
        for tekst, linia in (("using namespace jx;\n", 1),
                             ("namespace jx {\nnamespace {\n\nusing namespace xql;\n}\n}\n", 4),
                             ("namespace jx::podstawy {\n\nusing magazyn::czlonFirmy;\n}\n", 3)):
            kod, wynik = self.jednostka(("A.cpp", tekst), ("B.cpp", "namespace jx::podstawy {\nint f();\n}\n"))
            self.assertEqual(kod, 1, wynik)
            self.assertIn("A.cpp:%d:" % linia, wynik)
            self.assertIn("reaches B.cpp", wynik)

    def test_a_using_that_reaches_no_later_file_passes(self):
        # In the last file, inside a function, or in a namespace no later file opens.
        kod, wynik = self.jednostka(
            ("A.cpp", "namespace testy_a {\nusing namespace jx;\n}\nvoid f()\n{\n    using namespace jx;\n"
                      "    using magazyn::tekst;\n}\n"),
            ("B.cpp", "namespace jx {\nusing namespace xql;\n}\n"))
        self.assertEqual(kod, 0, wynik)

    def test_a_macro_left_defined_fails_and_one_undefined_passes(self):
        kod, wynik = self.jednostka(("A.cpp", "#define POINTERHOLDER_TRANSITION 4\n#include <x.h>\n"),
                                    ("B.cpp", "#define JX_W 1\nint a = JX_W;\n#undef JX_W\n"))
        self.assertEqual(kod, 1, wynik)
        self.assertIn("A.cpp:1: macro 'POINTERHOLDER_TRANSITION'", wynik)
        self.assertNotIn("JX_W", wynik)

    def test_each_kind_of_hazard_fails_and_names_its_place(self):
        # (what, files of the unit in order, headers beside them, the finding's beginning)
        B = ("B.cpp", "namespace jx {\nint f();\n}\n")
        przypadki = [
            ("an attribute before static",
             [("A.cpp", "[[maybe_unused]] static int licz(int a) { return a; }\n"),
              ("B.cpp", "static double licz(double a) { return a; }\n")], [],
             "B.cpp:1: 'licz' file-local in two files of the unit; also A.cpp:1"),
            ("an attribute in an anonymous namespace",
             [("A.cpp", "namespace {\n[[nodiscard]] bool gotowe() { return true; }\n}\n"),
              ("B.cpp", "namespace {\nint gotowe(int) { return 1; }\n}\n")], [],
             "B.cpp:2: 'gotowe' file-local in two files of the unit; also A.cpp:2"),
            ("a noreturn helper",
             [("A.cpp", "namespace jx {\nnamespace {\n[[noreturn]] void bladTypu(const char* t) { throw t; }\n}\n}\n"),
              ("B.cpp", "namespace jx {\n[[noreturn]] static void bladTypu(int k)\n{\n    throw k;\n}\n}\n")], [],
             "B.cpp:2: 'bladTypu' file-local in two files of the unit; also A.cpp:3"),
            ("a header's file-local function",
             [("A.cpp", '#include "Pomoc.h"\nint a() { return zaokraglij(1.5); }\n'),
              ("B.cpp", "static int zaokraglij(int x) { return x; }\n")],
             [("Pomoc.h", "#pragma once\nnamespace {\ninline double zaokraglij(double x) { return x; }\n}\n")],
             "B.cpp:1: 'zaokraglij' file-local in two files of the unit; also Pomoc.h:3"),
            ("a header's file-local function a later member calls",
             [("A.cpp", '#include "Pomoc.h"\n'),
              ("B.cpp", "namespace jx {\nint zaokraglij(int x);\nint b() { return zaokraglij(2); }\n}\n")],
             [("Pomoc.h", "#pragma once\nnamespace jx {\nstatic double zaokraglij(double x) { return x; }\n}\n")],
             "Pomoc.h:3: 'zaokraglij' file-local in a header reaches B.cpp"),
            ("a header's using namespace",
             [("A.cpp", '#include "Pomoc.h"\n'), B],
             [("Pomoc.h", "#pragma once\nnamespace jx {\nusing namespace magazyn;\n}\n")],
             "Pomoc.h:3: 'using namespace magazyn' at namespace scope reaches B.cpp"),
            ("a header's macro",
             [("A.cpp", '#include "Pomoc.h"\n'), ("B.cpp", "int ZAOKRAGLIJ(int x) { return x; }\n")],
             [("Pomoc.h", "#pragma once\n#define ZAOKRAGLIJ(x) ((x) + 0.5)\n")],
             "Pomoc.h:2: macro 'ZAOKRAGLIJ' of a header reaches B.cpp"),
            ("two aliases of one name",
             [("A.cpp", "namespace {\nusing Kwota = int;\n}\n"),
              ("B.cpp", "namespace jx {\nusing Kwota = double;\n}\n")], [],
             "B.cpp:2: 'Kwota' file-local in two files of the unit; also A.cpp:2"),
            ("a typedef and an alias",
             [("A.cpp", "namespace jx::vat {\ntypedef long Kwota;\n}\n"),
              ("B.cpp", "namespace jx {\nusing Kwota = double;\n}\n")], [],
             "B.cpp:2: 'Kwota' file-local in two files of the unit; also A.cpp:2"),
            ("a const in a named namespace",
             [("A.cpp", "namespace jx {\nconst int kLimit = 3;\n}\n"),
              ("B.cpp", "namespace jx::vat {\nconst char* const kLimit = \"x\";\n}\n")], [],
             "B.cpp:2: 'kLimit' file-local in two files of the unit; also A.cpp:2"),
            ("a constexpr in a named namespace",
             [("A.cpp", "namespace jx {\nconstexpr double kStawka = 0.23;\n}\n"),
              ("B.cpp", "namespace {\nint kStawka(int) { return 8; }\n}\n")], [],
             "B.cpp:2: 'kStawka' file-local in two files of the unit; also A.cpp:2"),
            ("an enumerator",
             [("A.cpp", "namespace jx {\nenum Okres : int { Miesiac, Kwartal = 2, Rok };\n}\n"),
              ("B.cpp", "namespace jx {\nstatic const int Kwartal = 3;\n}\n")], [],
             "B.cpp:2: 'Kwartal' file-local in two files of the unit; also A.cpp:2"),
            ("a using of a standard function",
             [("A.cpp", "#include <string>\nnamespace jx {\nusing std::to_string;\n}\n"), B], [],
             "A.cpp:3: 'using std::to_string' at namespace scope reaches B.cpp"),
            ("a packing left on",
             [("A.cpp", "#pragma pack(1)\nstruct Naglowek { char a; int b; };\n"), B], [],
             "A.cpp:1: '#pragma pack(1)' is still in force at the end of the file"),
            ("a packing pushed and not popped",
             [("A.cpp", "#pragma pack(push, 2)\nstruct Naglowek { char a; int b; };\n"), B], [],
             "A.cpp:1: '#pragma pack(push, 2)' is still in force at the end of the file"),
            ("a warning switched off",
             [("A.cpp", '#pragma GCC diagnostic ignored "-Wconversion"\nint a = 1;\n'), B], [],
             "A.cpp:1: '#pragma GCC diagnostic ignored \"-Wconversion\"' is still in force"),
            ("a diagnostic push not popped",
             [("A.cpp", '#pragma GCC diagnostic push\n#pragma GCC diagnostic ignored "-Wshadow"\n'), B], [],
             "A.cpp:1: '#pragma GCC diagnostic push' is still in force"),
            ("a standard macro undefined",
             [("A.cpp", "#undef NDEBUG\n#include <cassert>\n"), B], [],
             "A.cpp:1: '#undef NDEBUG' removes a macro the file did not define"),
            ("a using directive before a qualified definition",
             [("A.cpp", "namespace jx {\nusing namespace magazyn;\n}\n"),
              ("B.cpp", '#include "Klasa.h"\nvoid jx::Klasa::metoda()\n{\n    policz();\n}\n')],
             [("Klasa.h", "namespace jx { struct Klasa { void metoda(); }; }\n")],
             "A.cpp:2: 'using namespace magazyn' at namespace scope reaches B.cpp"),
            ("the second name of a list",
             [("A.cpp", "static int licznik{0}, suma = 0;\n"),
              ("B.cpp", "namespace {\ndouble suma(double a) { return a; }\n}\n")], [],
             "B.cpp:2: 'suma' file-local in two files of the unit; also A.cpp:1"),
            ("the first name of a list",
             [("A.cpp", "static int licznik, suma;\n"),
              ("B.cpp", "static long licznik(long a) { return a; }\n")], [],
             "B.cpp:1: 'licznik' file-local in two files of the unit; also A.cpp:1"),
            ("a function pointer",
             [("A.cpp", "static int (*przelicz)(int) = nullptr;\n"),
              ("B.cpp", "namespace {\nint przelicz(int a) { return a; }\n}\n")], [],
             "B.cpp:2: 'przelicz' file-local in two files of the unit; also A.cpp:1"),
            ("a file-local function a later member's call to an outside one may reach",
             [("A.cpp", "namespace jx {\nnamespace {\nlong zaokraglij(long x) { return x; }\n}\n"
                        "long a() { return zaokraglij(3L); }\n}\n"),
              ("B.cpp", '#include "Zaokraglanie.h"\nnamespace jx {\ndouble b() { return zaokraglij(149.4); }\n}\n')],
             [("Zaokraglanie.h", "#pragma once\nnamespace jx {\ndouble zaokraglij(double x);\n}\n")],
             "A.cpp:3: file-local 'zaokraglij' may take the call at B.cpp:3 of the function declared at "
             "Zaokraglanie.h:3"),
            ("a static function and a qualified call",
             [("A.cpp", "namespace jx {\nstatic int licz(int x) { return x; }\nint a() { return licz(1); }\n}\n"),
              ("B.cpp", "namespace jx {\nlong licz(long x);\n}\nlong b() { return jx::licz(2L) + 1; }\n")], [],
             "A.cpp:2: file-local 'licz' may take the call at B.cpp:4 of the function declared at B.cpp:2"),
            ("a file-local function at global scope",
             [("A.cpp", "static double pole(double a) { return a; }\ndouble a() { return pole(1); }\n"),
              ("B.cpp", '#include "Pole.h"\nnamespace jx::vat {\nint b() { auto x = 2 * pole(3); return x; }\n}\n')],
             [("Pole.h", "#pragma once\nint pole(int a);\n")],
             "A.cpp:1: file-local 'pole' may take the call at B.cpp:3 of the function declared at Pole.h:2"),
        ]
        for opis, pliki, naglowki, oczekiwany in przypadki:
            with self.subTest(opis):
                kod, wynik = self.jednostka(*pliki, naglowki=naglowki)
                self.assertEqual(kod, 1, wynik)
                self.assertIn(oczekiwany, wynik)

    def test_what_reaches_no_later_file_or_changes_nothing_passes(self):
        przypadki = [
            ("a header both members include",
             [("A.cpp", '#include "Pomoc.h"\n'), ("B.cpp", '#include "Pomoc.h"\nint b() { return ZAOKRAGLIJ(1); }\n')],
             [("Pomoc.h", "#pragma once\n#define ZAOKRAGLIJ(x) ((x) + 0.5)\nnamespace jx {\nusing namespace magazyn;\n"
                          "namespace {\nint pomoc() { return 1; }\n}\n}\n")]),
            ("a header's macro a later member does not use",
             [("A.cpp", '#include "Pomoc.h"\n'), ("B.cpp", "int b() { return 1; }\n")],
             [("Pomoc.h", "#pragma once\n#define ZAOKRAGLIJ(x) ((x) + 0.5)\n")]),
            ("pragmas put back",
             [("A.cpp", "#pragma pack(push, 1)\nstruct N { char a; int b; };\n#pragma pack(pop)\n#pragma pack(4)\n"
                        "#pragma pack()\n#pragma GCC diagnostic push\n#pragma GCC diagnostic ignored \"-Wshadow\"\n"
                        "#pragma GCC diagnostic pop\n#define JX_W 1\n#undef JX_W\n"), ("B.cpp", "int b;\n")], []),
            ("a file-local function that a later member's calls cannot reach",
             [("A.cpp", "static double pole(double a) { return a; }\ndouble a() { return pole(1); }\n"
                        "namespace jx {\nnamespace {\nlong zaokraglij(long x) { return x; }\n}\n"
                        "long a() { return zaokraglij(3L); }\n}\n"),
              ("B.cpp", '#include "Pole.h"\nnamespace jx::vat {\nint b() { return pole(3); }\n'
                        "struct Kwota {\n    double zaokraglij(double x) const;\n    double c() const { return zaokraglij(1.5); }\n};\n"
                        "double d(const Kwota& k) { return k.zaokraglij(2.5); }\n}\n")],
             [("Pole.h", "#pragma once\nnamespace jx::vat {\nint pole(int a);\n}\n")]),
            ("one alias said twice, a pointer to const, an inline constant, a scoped enum",
             [("A.cpp", "namespace jx {\nusing Kwota = double;\ntypedef void (*Zwrot)(int);\nconst char* tekst = \"a\";\n"
                        "inline constexpr int kStala = 1;\nenum class Okres { Miesiac, Rok };\n}\n"),
              ("B.cpp", "namespace {\nusing Kwota = double;\nusing Zwrot = void (*)(int);\n}\nnamespace jx {\nconst char* tekst();\n"
                        "int kStala();\nint Miesiac(int);\nstatic int (*f)(int);\n}\n")], []),
        ]
        for opis, pliki, naglowki in przypadki:
            with self.subTest(opis):
                kod, wynik = self.jednostka(*pliki, naglowki=naglowki)
                self.assertEqual(kod, 0, wynik)

    def test_a_configured_tree_not_built_yet_is_checked_without_its_generated_files(self):
        # CMake writes the units when it configures; a generated member appears only when built.
        with tempfile.TemporaryDirectory() as katalog:
            budowa = os.path.join(katalog, "build", "modul", "CMakeFiles", "cel.dir", "Unity")
            os.makedirs(budowa)
            zrodlo = os.path.join(katalog, "A.cpp")
            with open(zrodlo, "w", encoding="utf-8") as f:
                f.write("static int a;\n")
            generowany = os.path.join(katalog, "build", "modul", "KatalogOsadzony.cpp")
            with open(os.path.join(budowa, "unity_0_cxx.cxx"), "w", encoding="utf-8") as f:
                f.write('/* generated */\n#include "%s"\n\n#include "%s"\n\n' % (zrodlo, generowany))
            w = subprocess.run([sys.executable, SKRYPT, os.path.join(katalog, "build")],
                               capture_output=True, text=True, timeout=60)
            self.assertEqual(w.returncode, 0, w.stdout + w.stderr)
            self.assertIn("1 checked", w.stdout)
            self.assertIn("KatalogOsadzony.cpp", w.stdout)
            self.assertEqual(w.stderr, "")

    def test_clean_files_pass_whatever_their_comments_and_strings_hold(self):
        a = r'''// namespace { static int folder(); }
/* using namespace jx;
   static void folder() {} */
#include "a.h"
namespace jx {
namespace {
const char* kTekst = "namespace { static int folder(); } using namespace x;";
const char* kSurowy = R"x(static int folder() { "}" })x";
char kZnak = '"';
int kLiczba = 1'000'000;
std::string nazwaA(int folder) { struct Przypadek { int x; }; return "a"; }
} // namespace
void A::metoda() { static int licznik = 0; using namespace xql; }
} // namespace jx
'''
        b = '''namespace jx {
namespace {
using Z = ZmiennePubliczne;
namespace fs = std::filesystem;
std::string nazwaB(int folder) { struct Przypadek { int y; }; return "b"; }
struct Licznik {
    static int folder();
    int licznik;
};
} // namespace
TEST(Sprawdzenie, Nazwa) { EXPECT_EQ(1, 1); }
} // namespace jx
'''
        kod, wynik = self.jednostka(("A.cpp", a), ("B.cpp", b))
        self.assertEqual(kod, 0, wynik)
        self.assertIn("nothing one file could change in another", wynik)


if __name__ == "__main__":
    unittest.main()
