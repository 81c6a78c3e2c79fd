#!/usr/bin/python3
"""The check of the unwind entries fed small programs: a function whose entry an empty part
hides (two objects linked by lld, as the build once linked), the same objects linked by GNU ld,
and a search table altered by hand.

Without ld.lld the first case cannot be made: the test then exits with 77, which CTest reports as
skipped."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

KATALOG = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKRYPT = os.path.join(KATALOG, "sprawdz_wpisy_odwijania.py")
sys.path.insert(0, KATALOG)
import sprawdz_wpisy_odwijania as odwijanie  # noqa: E402

KOD_POMINIECIA = 77

# An empty cold part as GCC leaves it: a label with an unwind entry of length zero, aligned so
# that the code of the next object starts at its address.
PUSTA_CZESC = """\
	.text
	.p2align 4
	.globl jx_pusta_czesc
	.type jx_pusta_czesc,@function
jx_pusta_czesc:
	.cfi_startproc
	.cfi_endproc
	.size jx_pusta_czesc, 0
	.section .note.GNU-stack,"",@progbits
"""

# The real function comes first in its object, so it starts where the empty part stands. The
# exception passes through it (its destructor runs), and main catches it.
PRAWDZIWA = r"""
#include <cstdio>
#include <stdexcept>
[[gnu::noinline]] void rzuc(int x);
struct Straz { ~Straz() { std::puts("sprzatanie"); } };
[[gnu::noinline]] int przezFunkcje(int x) { Straz s; rzuc(x); return x + 1; }
[[gnu::noinline]] void rzuc(int x) { if (x > 0) throw std::runtime_error("blad w rzuc"); }
int main(int argc, char**)
{
    try {
        return przezFunkcje(argc);
    } catch (const std::exception& e) {
        std::printf("zlapany: %s\n", e.what());
        return 0;
    }
}
"""


class WpisyOdwijania(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.katalog = tempfile.mkdtemp(prefix="jx_odwijanie_")
        cls.obiekty = []
        for nazwa, tekst, flagi in (("pusta.s", PUSTA_CZESC, []), ("prawdziwa.cpp", PRAWDZIWA, ["-O0"])):
            zrodlo = os.path.join(cls.katalog, nazwa)
            with open(zrodlo, "w", encoding="utf-8") as f:
                f.write(tekst)
            obiekt = zrodlo + ".o"
            subprocess.run(["g++", *flagi, "-c", zrodlo, "-o", obiekt], check=True, timeout=120)
            cls.obiekty.append(obiekt)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.katalog, ignore_errors=True)

    def zlinkuj(self, linker):
        program = os.path.join(self.katalog, "program_" + linker)
        subprocess.run(["g++", "-fuse-ld=" + linker, *self.obiekty, "-o", program], check=True, timeout=120)
        return program

    def sprawdz(self, *pliki):
        w = subprocess.run([sys.executable, SKRYPT, *pliki], capture_output=True, text=True, timeout=120)
        return w.returncode, w.stdout + w.stderr

    def uruchom(self, program):
        return subprocess.run([program], capture_output=True, text=True, timeout=60)

    def test_an_entry_hidden_by_an_empty_part_is_named_and_the_program_aborts(self):
        program = self.zlinkuj("lld")
        kod, wynik = self.sprawdz(program)
        self.assertEqual(kod, 1, wynik)
        self.assertIn("przezFunkcje(int)", wynik)
        self.assertIn("shadowed by a zero-length entry at the same address (jx_pusta_czesc)", wynik)
        self.assertIn("1 unwind entry that an exception cannot find", wynik)
        # What the finding means: the exception never reaches main's handler.
        uruchomiony = self.uruchom(program)
        self.assertEqual(uruchomiony.returncode, -6, uruchomiony.stdout + uruchomiony.stderr)
        self.assertNotIn("zlapany", uruchomiony.stdout)

    def test_the_same_objects_linked_by_gnu_ld_pass_and_the_error_is_caught(self):
        program = self.zlinkuj("bfd")
        kod, wynik = self.sprawdz(program)
        self.assertEqual(kod, 0, wynik)
        self.assertIn("1 file(s) checked", wynik)
        uruchomiony = self.uruchom(program)
        self.assertEqual(uruchomiony.returncode, 0, uruchomiony.stderr)
        self.assertEqual(uruchomiony.stdout, "sprzatanie\nzlapany: blad w rzuc\n")

    def test_a_table_entry_that_leads_to_another_function_is_found(self):
        # The search table of a sound program, the entry of przezFunkcje pointed at the entry
        # of rzuc: the check must follow the table as the unwinder does, not trust it.
        program = self.zlinkuj("bfd")
        elf = odwijanie.Elf(program)
        hdr, adres_hdr = elf.tresc(".eh_frame_hdr")
        ramki, adres_ramek = elf.tresc(".eh_frame")
        self.assertEqual(hdr[3], 0x3B, "table of datarel sdata4 pairs expected")
        funkcje = {lista[0][0]: adres for adres, lista in elf.funkcje().items()}
        wpisy = {start: adres_ramek + p for p, start, _ in odwijanie.wpisy_eh_frame(ramki, adres_ramek)}
        przez, rzuc = funkcje["_Z12przezFunkcjei"], funkcje["_Z4rzuci"]
        liczba = struct.unpack_from("<i", hdr, 8)[0]
        zmieniony = bytearray(hdr)
        for k in range(liczba):
            miejsce = 12 + 8 * k
            if struct.unpack_from("<i", hdr, miejsce)[0] + adres_hdr == przez:
                struct.pack_into("<i", zmieniony, miejsce + 4, wpisy[rzuc] - adres_hdr)
                break
        else:
            self.fail("no table entry for przezFunkcje")
        popsuty = program + "_zmieniony"
        shutil.copy(program, popsuty)
        with open(popsuty, "r+b") as f:
            f.seek(elf.sekcje[".eh_frame_hdr"][3])
            f.write(zmieniony)
        kod, wynik = self.sprawdz(popsuty)
        self.assertEqual(kod, 1, wynik)
        self.assertIn("przezFunkcje(int) (0x%x)" % przez, wynik)
        self.assertIn("the search table leads to the entry of 0x%x" % rzuc, wynik)

    def test_a_build_folder_is_searched_for_programs_only(self):
        with tempfile.TemporaryDirectory() as budowa:
            os.makedirs(os.path.join(budowa, "modul", "CMakeFiles"))
            shutil.copy(self.zlinkuj("bfd"), os.path.join(budowa, "modul", "program"))
            shutil.copy(self.obiekty[1], os.path.join(budowa, "modul", "CMakeFiles", "prawdziwa.o"))
            shutil.copy(self.zlinkuj("lld"), os.path.join(budowa, "modul", "CMakeFiles", "a.out"))
            with open(os.path.join(budowa, "modul", "opis.txt"), "w") as f:
                f.write("nie program\n")
            self.assertEqual(odwijanie.pliki_budowy(budowa), [os.path.join(budowa, "modul", "program")])
            kod, wynik = self.sprawdz(budowa)
            self.assertEqual(kod, 0, wynik)
        with tempfile.TemporaryDirectory() as pusta:
            kod, wynik = self.sprawdz(pusta)
            self.assertEqual(kod, 1, wynik)
            self.assertIn("Brak zbudowanych programów", wynik)


if __name__ == "__main__":
    if shutil.which("ld.lld") is None:
        print("Pominięte: brak ld.lld, bez niego nie da się zbudować programu, w którym wpis jest ukryty.")
        sys.exit(KOD_POMINIECIA)
    unittest.main()
