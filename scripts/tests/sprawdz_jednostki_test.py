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
    def jednostka(self, *pliki):
        """Runs the check on the files (name, text) as one unit: exit code and output."""
        with tempfile.TemporaryDirectory() as katalog:
            sciezki = []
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
