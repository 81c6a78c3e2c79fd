#!/usr/bin/python3
"""The check of the calls that read a number from a text, fed small trees: the calls it must find
and name, the ones it must pass (listed, in comments and strings, in tests, another class's)."""

import os
import subprocess
import sys
import tempfile
import unittest

SKRYPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "sprawdz_liczby.py")


class SprawdzenieLiczb(unittest.TestCase):
    def drzewo(self, pliki, lista=""):
        """Runs the check on a tree of the files (path, text) with the allowed list: exit code and
        output."""
        with tempfile.TemporaryDirectory() as katalog:
            for sciezka, tekst in pliki:
                pelna = os.path.join(katalog, "drzewo", sciezka)
                os.makedirs(os.path.dirname(pelna), exist_ok=True)
                with open(pelna, "w", encoding="utf-8") as f:
                    f.write(tekst)
            os.makedirs(os.path.join(katalog, "drzewo"), exist_ok=True)
            dozwolone = os.path.join(katalog, "lista.txt")
            with open(dozwolone, "w", encoding="utf-8") as f:
                f.write(lista)
            w = subprocess.run([sys.executable, SKRYPT, "--korzen", os.path.join(katalog, "drzewo"),
                                "--dozwolone", dozwolone, "--wypisz"],
                               capture_output=True, text=True, timeout=60)
        return w.returncode, w.stdout

    def test_every_kind_of_reading_outside_the_list_fails_with_its_place(self):
        przypadki = [
            ("double x = t.toDouble();", "toDouble"),
            ("int n = p->text().toInt(&ok);", "toInt"),
            ("auto v = s.toLongLong();", "toLongLong"),
            ("double d = std::strtod(s, nullptr);", "strtod"),
            ("double d = strtod(s, &e);", "strtod"),
            ("double d = std::stod(s);", "stod"),
            ("int i = std :: stoi(s);", "stoi"),
            ("double a = atof(s);", "atof"),
            ("std::from_chars(b, e, v);", "from_chars"),
            ("sscanf(s, \"%d\", &n);", "sscanf"),
            ("long l = std::strtoll(s, nullptr, 16);", "strtoll"),
        ]
        for kod, nazwa in przypadki:
            with self.subTest(kod=kod):
                wynik_kod, wynik = self.drzewo([("a/Pole.cpp", "void f()\n{\n    " + kod + "\n}\n")])
                self.assertEqual(wynik_kod, 1, wynik)
                self.assertIn("a/Pole.cpp:3: " + nazwa + " reads a number from a text outside ocenLiczbe", wynik)

    def test_a_listed_file_passes_up_to_its_count_and_fails_past_it(self):
        plik = ("f/Format.cpp", "int a = std::stoi(x);\nint b = std::stoi(y);\n")
        kod, wynik = self.drzewo([plik], "f/Format.cpp\t2\tthe file format's counters\n")
        self.assertEqual(kod, 0, wynik)
        self.assertIn("f/Format.cpp:1: stoi — the file format's counters", wynik)
        kod, wynik = self.drzewo([plik], "f/Format.cpp\t1\tthe file format's counters\n")
        self.assertEqual(kod, 1, wynik)
        self.assertIn("f/Format.cpp: 2 calls that read a number from a text, 1 allowed", wynik)
        self.assertIn("f/Format.cpp:1 stoi, f/Format.cpp:2 stoi", wynik)
        kod, wynik = self.drzewo([plik], "f/Format.cpp\t3\tthe file format's counters\n")
        self.assertEqual(kod, 0, wynik)
        self.assertIn("uwaga: f/Format.cpp: 2 calls, the list allows 3", wynik)

    def test_a_list_line_without_its_reason_fails(self):
        kod, wynik = self.drzewo([("f/Format.cpp", "int a = std::stoi(x);\n")], "f/Format.cpp\t1\t\n")
        self.assertEqual(kod, 1, wynik)
        self.assertIn("a line of the list is 'file<TAB>count<TAB>why'", wynik)

    def test_comments_strings_tests_and_other_functions_of_the_name_pass(self):
        kod, wynik = self.drzewo([
            ("r/Ocena.cpp",
             "// never toDouble() here, nor std::stod(t)\n"
             "/* strtod(s, nullptr) */\n"
             "const char* t = \"x.toInt() atof(s)\";\n"
             "const char* r = R\"(std::stoi(x))\";\n"
             "Data d = Data::stod(cyfry);\n"
             "int tysiac = 1'000;\n"
             "auto o = ocenLiczbe(tekst, 13, 2, true);\n"
             "double w = obiekt.liczba();\n"),
            ("r/tests/OcenaTest.cpp", "double x = t.toDouble();\n"),
            ("bench/B.cpp", "double x = std::stod(t);\n"),
            ("build/gen.cpp", "double x = std::stod(t);\n"),
        ])
        self.assertEqual(kod, 0, wynik)
        self.assertEqual(wynik, "")


if __name__ == "__main__":
    unittest.main()
