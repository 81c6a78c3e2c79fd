#!/usr/bin/python3
"""The check of messages told while a section of the workstations is held, fed small trees: each
way of holding a section with a message inside fails naming its place, a listed place passes, a
listed place that is gone fails, and a message told after the section is left, or where its entry
was refused, is no place."""

import os
import subprocess
import sys
import tempfile
import unittest

SKRYPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "sprawdz_sekcje.py")


class SprawdzenieSekcji(unittest.TestCase):
    def sprawdz(self, kod, lista=()):
        """Runs the check over a tree of one file a/Plik.cpp holding kod: exit code, output."""
        with tempfile.TemporaryDirectory() as drzewo:
            os.makedirs(os.path.join(drzewo, "a"))
            with open(os.path.join(drzewo, "a", "Plik.cpp"), "w", encoding="utf-8") as f:
                f.write(kod)
            plik_listy = os.path.join(drzewo, "lista.txt")
            with open(plik_listy, "w", encoding="utf-8") as f:
                f.write("# comment\n\n" + "".join(l + "\n" for l in lista))
            w = subprocess.run([sys.executable, SKRYPT, drzewo, "--lista", plik_listy],
                               capture_output=True, text=True, timeout=60)
        return w.returncode, w.stdout

    def test_a_message_inside_each_kind_of_section_fails_with_its_place(self):
        przypadki = [
            ("a guard for the scope",
             'void f()\n{\n    WSekcjiSieciowej s("Zmiana", czas);\n    if (!s.weszla()) return;\n'
             '    PYTANIE("Czy?");\n}\n', 5),
            ("an optional guard entered by emplace",
             'void f()\n{\n    std::optional<WSekcjiSieciowej> s;\n    s.emplace("Zmiana", czas);\n'
             '    POWIADOMIENIE("Gotowe");\n    s.reset();\n}\n', 5),
            ("an optional guard handed to a helper that enters it",
             'void f()\n{\n    std::optional<WSekcjiSieciowej> s;\n    wejdz(s, "Zmiana");\n'
             '    NIEPOWODZENIE("Błąd");\n}\n', 5),
            ("entered by name and left later",
             'bool f()\n{\n    if (!SekcjaSieciowa::wejdz(S, true)) return false;\n    praca();\n'
             '    POWIADOMIENIE("Zakończono");\n    SekcjaSieciowa::opusc(S);\n    return true;\n}\n', 5),
            ("left on one way out only",
             'bool f()\n{\n    if (!SekcjaSieciowa::wejdz(S)) return false;\n    if (zle) {\n'
             '        SekcjaSieciowa::opusc(S);\n        return false;\n    }\n    PYTANIEDOMYSLNIENIE("Czy?");\n'
             '    SekcjaSieciowa::opusc(S);\n    return true;\n}\n', 8),
            ("a dialog run in the section",
             'void f()\n{\n    WSekcjiSieciowej s("Zmiana", czas);\n    okno.exec();\n}\n', 4),
            ("entered through a helper class of the file",
             'class Sekcja {\npublic:\n    bool wejdz() { return SekcjaSieciowa::wejdz(S); }\n'
             '    void opusc() { SekcjaSieciowa::opusc(S); }\n};\n'
             'void f()\n{\n    Sekcja sekcja;\n    if (!sekcja.wejdz()) return;\n    NIEPOWODZENIE("Błąd");\n'
             '    sekcja.opusc();\n}\n', 10),
        ]
        for opis, kod, wiersz in przypadki:
            with self.subTest(opis):
                wynik, tekst = self.sprawdz(kod)
                self.assertEqual(wynik, 1, tekst)
                self.assertIn(f"a/Plik.cpp:{wiersz}: shows a message while a section is held", tekst)

    def test_messages_told_outside_the_section_are_no_places(self):
        przypadki = [
            ("after the guard's block",
             'void f()\n{\n    {\n        WSekcjiSieciowej s("Zmiana", czas);\n        praca();\n    }\n'
             '    POWIADOMIENIE("Gotowe");\n}\n'),
            ("the refused entry",
             'void f()\n{\n    WSekcjiSieciowej s("Zmiana", czas);\n    if (!s.weszla()) {\n'
             '        NIEPOWODZENIE("Zajęte");\n        return;\n    }\n}\n'),
            ("the refused entry on its line",
             'bool f()\n{\n    if (!SekcjaSieciowa::wejdz(S)) NIEPOWODZENIE("Zajęte");\n}\n'),
            ("after reset",
             'void f()\n{\n    std::optional<WSekcjiSieciowej> s;\n    s.emplace("Zmiana", czas);\n'
             '    s.reset();\n    POWIADOMIENIE("Gotowe");\n}\n'),
            ("after a lambda that resets",
             'void f()\n{\n    std::optional<WSekcjiSieciowej> s;\n    const auto wyjdz = [&] { s.reset(); };\n'
             '    s.emplace("Zmiana", czas);\n    wyjdz();\n    POWIADOMIENIE("Gotowe");\n}\n'),
            ("left before the message on that way out",
             'bool f()\n{\n    if (!SekcjaSieciowa::wejdz(S)) return false;\n    if (zle) {\n'
             '        SekcjaSieciowa::opusc(S);\n        NIEPOWODZENIE("Błąd");\n        return false;\n    }\n'
             '    SekcjaSieciowa::opusc(S);\n    POWIADOMIENIE("Gotowe");\n    return true;\n}\n'),
            ("left by a guard's clean-up at the end of its block",
             'bool f()\n{\n    if (!SekcjaSieciowa::wejdz(S)) return false;\n    {\n'
             '        const auto sprzatanie = [&] { SekcjaSieciowa::opusc(S); };\n        Straz straz{sprzatanie};\n'
             '        praca();\n    }\n    POWIADOMIENIE("Gotowe");\n    return true;\n}\n'),
            ("in a comment or a string",
             'void f()\n{\n    WSekcjiSieciowej s("Zmiana", czas);\n    // POWIADOMIENIE("x");\n'
             '    slad("NIEPOWODZENIE(");\n}\n'),
            ("a helper class's section left before the message",
             'class Sekcja {\npublic:\n    bool wejdz() { return SekcjaSieciowa::wejdz(S); }\n'
             '    void opusc() { SekcjaSieciowa::opusc(S); }\n};\n'
             'void f()\n{\n    Sekcja sekcja;\n    if (!sekcja.wejdz()) return;\n    praca();\n'
             '    sekcja.opusc();\n    NIEPOWODZENIE("Błąd");\n}\n'),
            ("a message kept to be told later",
             'void f()\n{\n    WSekcjiSieciowej s("Zmiana", czas);\n    odlozone.niepowodzenie("Błąd");\n}\n'),
        ]
        for opis, kod in przypadki:
            with self.subTest(opis):
                wynik, tekst = self.sprawdz(kod)
                self.assertEqual(wynik, 0, tekst)
                self.assertIn("0 allowed, 0 failed", tekst)

    def test_a_listed_place_passes_with_its_reason_and_a_gone_one_fails(self):
        kod = 'void f()\n{\n    WSekcjiSieciowej s("Zmiana", czas);\n    PYTANIE("Czy na pewno?");\n}\n'
        wynik, tekst = self.sprawdz(kod, ['a/Plik.cpp | PYTANIE("Czy na pewno?") | the question decides the run'])
        self.assertEqual(wynik, 0, tekst)
        self.assertIn("a/Plik.cpp:4: the question decides the run", tekst)
        wynik, tekst = self.sprawdz("void f();\n", ['a/Plik.cpp | PYTANIE("Czy na pewno?") | why'])
        self.assertEqual(wynik, 1, tekst)
        self.assertIn("listed place is gone: a/Plik.cpp", tekst)

    def test_the_programs_tree_passes(self):
        w = subprocess.run([sys.executable, SKRYPT], capture_output=True, text=True, timeout=120)
        self.assertEqual(w.returncode, 0, w.stdout)


if __name__ == "__main__":
    unittest.main()
