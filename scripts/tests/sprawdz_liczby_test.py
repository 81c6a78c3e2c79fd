#!/usr/bin/python3
"""The check of the calls that read a number from a text, fed small trees: every kind of reading it
must find and name with its function (member calls, free calls bare or qualified, a function named
without a call, a QVariant's casts, stream reads), the list that allows a reading by its function
or line and its kind (never by a count), and the ones it must pass (in comments and strings, in
tests, another class's function of the name, a shift, a byte stream)."""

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
            ("qreal r = wariant.toReal();", "toReal"),
            ("double d = std::strtod(s, nullptr);", "strtod"),
            ("double d = strtod(s, &e);", "strtod"),
            ("double d = ::strtod(s, &e);", "strtod"),
            ("double d = :: atof(s);", "atof"),
            ("double d = std::stod(s);", "stod"),
            ("int i = std :: stoi(s);", "stoi"),
            ("double a = atof(s);", "atof"),
            ("float f = wcstof(w, nullptr);", "wcstof"),
            ("long double l = std::wcstold(w, nullptr);", "wcstold"),
            ("double d = strtod_l(s, nullptr, lokalizacja);", "strtod_l"),
            ("long long l = wcstoll(w, nullptr, 10);", "wcstoll"),
            ("std::from_chars(b, e, v);", "from_chars"),
            ("sscanf(s, \"%d\", &n);", "sscanf"),
            ("std::fscanf(plik, \"%lf\", &d);", "fscanf"),
            ("long l = std::strtoll(s, nullptr, 16);", "strtoll"),
            ("double (*czytaj)(const char*, char**) = strtod;", "&strtod"),
            ("auto czytaj = &std::strtod;", "&strtod"),
            ("std::transform(a.begin(), a.end(), b.begin(), ::atoi);", "&atoi"),
            ("double d = v.value<double>();", "value<double>"),
            ("auto n = wiersz->value<long long>();", "value<long long>"),
            ("int n = qvariant_cast<int>(v);", "qvariant_cast<int>"),
            ("double d = 0; std::istringstream we(t); we >> d;", ">>"),
            ("std::stringstream ss(t); ss >> n;", ">>"),
            ("QTextStream strumien(&tekst); strumien >> liczba;", ">>"),
            ("std::istringstream(t) >> d;", ">>"),
            ("std::cin >> n;", ">>"),
            ("std::wistringstream w(t); w >> d;", ">>"),
            ("#define CZYTAJ(x) atof(x)", "atof"),
            ("std::ifstream plik(nazwa); plik >> n;", ">>"),
            ("auto f = &QString::toInt;", "&toInt"),
            ("double d = boost::lexical_cast<double>(t);", "lexical_cast<double>"),
            ("auto& g = std::use_facet<std::num_get<char>>(loc);", "&num_get"),
            ("long double l = strtold_l(s, nullptr, lokalizacja);", "strtold_l"),
            ("std::uintmax_t u = std::strtoumax(s, nullptr, 10);", "strtoumax"),
            ("int n = 0; std::sscanf(s, \"%d\", &n);", "sscanf"),
            # a keyword before "::" names no namespace
            ("return ::strtod(s, nullptr);", "strtod"),
            ("return ::atoi(s);", "atoi"),
            ("throw ::atoi(s);", "atoi"),
            ("switch (k) { case 1: return ::strtol(s, nullptr, 10); }", "strtol"),
            ("if (a) return 0; else return ::atof(s);", "atof"),
            # every integral and floating type of a QVariant's value
            ("auto n = v.value<uint>();", "value<uint>"),
            ("auto n = v.value<ulong>();", "value<ulong>"),
            ("auto n = v.value<qsizetype>();", "value<qsizetype>"),
            ("auto n = v.value<long double>();", "value<long double>"),
            ("auto n = v.value<unsigned long long>();", "value<unsigned long long>"),
            ("auto n = v.value<long int>();", "value<long int>"),
            ("auto n = v.value<std::int_fast32_t>();", "value<std::int_fast32_t>"),
            ("auto n = v.value<qlonglong>();", "value<qlonglong>"),
            ("auto n = v.value<bool>();", "value<bool>"),
            ("auto n = qvariant_cast<ushort>(v);", "qvariant_cast<ushort>"),
            # stream iterators
            ("std::vector<double> w{std::istream_iterator<double>(we), {}};", "istream_iterator<double>"),
            ("std::istream_iterator<unsigned long, char> i(we);", "istream_iterator<unsigned long>"),
            # spin boxes: their value, found by type or declared, and their text reading
            ("QSpinBox* p = new QSpinBox; int n = p->value();", "QSpinBox::value"),
            ("QDoubleSpinBox p; double d = p.value();", "QSpinBox::value"),
            ("double d = findChild<QDoubleSpinBox*>(\"kwota\")->value();", "QSpinBox::value"),
            ("double d = pole->valueFromText(t);", "valueFromText"),
            ("auto f = &QDoubleSpinBox::valueFromText;", "&QSpinBox::valueFromText"),
            ("auto f = &QSpinBox::value;", "&QSpinBox::value"),
        ]
        for kod, nazwa in przypadki:
            with self.subTest(kod=kod):
                wynik_kod, wynik = self.drzewo([("a/Pole.cpp", "void f()\n{\n    " + kod + "\n}\n")])
                self.assertEqual(wynik_kod, 1, wynik)
                self.assertIn("a/Pole.cpp:3: " + nazwa + " (in f) reads a number from a text outside ocenLiczbe",
                              wynik)

    def test_readings_made_any_way_are_found(self):
        # Streams made any way, stream views, templates, aliases and spin boxes found at run time.
        przypadki = [
            ("auto we = std::istringstream(t); double d; we >> d;", ">>"),
            ("auto we = std::istringstream{t}; we >> d;", ">>"),
            ("auto strumien = QTextStream(&tekst); strumien >> liczba;", ">>"),
            ("auto* we = new std::istringstream(t); *we >> d;", ">>"),
            ("auto we = std::make_unique<std::istringstream>(t); *we >> d;", ">>"),
            ("std::unique_ptr<std::istringstream> we(nowy(t)); *we >> d;", ">>"),
            ("using Wejscie = std::istringstream; Wejscie we(t); we >> d;", ">>"),
            ("typedef std::istringstream Wejscie; Wejscie we(t); we >> d;", ">>"),
            ("std::basic_istringstream<char> we(t); we >> d;", ">>"),
            ("std::istrstream we(b); we >> d;", ">>"),
            ("std::ispanstream we(b); we >> d;", ">>"),
            ("std::istringstream we(t); we.operator>>(d);", ">>"),
            ("for (double d : std::ranges::istream_view<double>(we)) s += d;", "istream_view<double>"),
            ("for (int d : std::views::istream<int>(we)) s += d;", "istream_view<int>"),
            ("double d = v.template value<double>();", "value<double>"),
            ("double d = p->template value<double>();", "value<double>"),
            ("double d = strtof64(s, nullptr);", "strtof64"),
            ("double d = std::strtof128(s, nullptr);", "strtof128"),
            ("namespace s = std; double d = s::stod(t);", "stod"),
            ("namespace s = ::std; int n = s::stoi(t);", "stoi"),
            ("auto* p = findChild<QSpinBox*>(\"n\"); int n = p->value();", "QSpinBox::value"),
            ("auto p = qobject_cast<QDoubleSpinBox*>(w); double d = p->value();", "QSpinBox::value"),
            ("for (auto* p : findChildren<QDoubleSpinBox*>()) s += p->value();", "QSpinBox::value"),
            ("double d = qobject_cast<QDoubleSpinBox*>(w)->value();", "QSpinBox::value"),
        ]
        for kod, nazwa in przypadki:
            with self.subTest(kod=kod):
                wynik_kod, wynik = self.drzewo([("a/Pole.cpp", "void f()\n{\n    " + kod + "\n}\n")])
                self.assertEqual(wynik_kod, 1, wynik)
                self.assertIn("a/Pole.cpp:3: " + nazwa + " (in f) reads a number from a text outside ocenLiczbe",
                              wynik)

    def test_a_value_made_0_when_none_by_hand_is_found(self):
        # A reading of a runtime value that turns none into 0 without saying so by its reader.
        przypadki = [
            "double d = w.jestLiczba() ? w.liczba() : 0;",
            "double d = w.jestLiczba() ? w.liczba() : 0.0;",
            "int n = w.jestLiczba() ? static_cast<int>(w.liczba()) : 0;",
            "auto k = argument(a, 2).jestLiczba() ? jx::kwota(argument(a, 2).liczba()) : Wartosc(0.0);",
            "double d = !w.jestLiczba() ? 0 : w.liczba();",
            "double d = w.jestNil() ? 0.0 : w.liczba();",
            "if (w.jestNil()) return 0;",
            "if (!p->dana().jestLiczba()) return 0.0;",
            "double d = NVL(w, 0).liczba();",
            "double d = NVL(pole(o, \"CENA\"), Wartosc(0)).liczba();",
            "f(x, w.jestLiczba() ? w.liczba() : 0, y);",
        ]
        for kod in przypadki:
            with self.subTest(kod=kod):
                wynik_kod, wynik = self.drzewo([("a/Kwota.cpp", "double f()\n{\n    " + kod + "\n}\n")])
                self.assertEqual(wynik_kod, 1, wynik)
                self.assertIn("a/Kwota.cpp:3: brak=0 (in f) makes 0 of a value that is none by hand", wynik)
        # a default that is no 0, the named readers and a listed place pass
        for kod in ["int n = w.jestLiczba() ? static_cast<int>(w.liczba()) : 4;", "double d = w.liczbaLubZero();",
                    "double d = w.jakoLiczba();", "double d = w.jestLiczba() ? w.liczba() : 0.5;",
                    "auto d = w.jestNil() ? std::nullopt : std::optional<double>(w.liczba());",
                    "double d = NVL(w, 1).liczba();"]:
            with self.subTest(kod=kod):
                wynik_kod, wynik = self.drzewo([("a/Kwota.cpp", "double f()\n{\n    " + kod + "\n}\n")])
                self.assertEqual(wynik_kod, 0, wynik)
        wynik_kod, wynik = self.drzewo([("a/Kwota.cpp", "double f()\n{\n    if (w.jestNil()) return 0;\n}\n")],
                                       "a/Kwota.cpp\tf\tbrak=0\ta blank field of the format\n")
        self.assertEqual(wynik_kod, 0, wynik)

    def test_a_template_parameter_read_from_a_variant_is_found(self):
        kod, wynik = self.drzewo([("a/Szablon.h",
                                   "template <typename T>\nT odczyt(const QVariant& v)\n{\n    return v.value<T>();\n}\n"
                                   "template <class L, int N>\nL drugi(const QVariant& v)\n{\n"
                                   "    return v.value<L>();\n}\n")])
        self.assertEqual(kod, 1, wynik)
        self.assertIn("a/Szablon.h:4: value<T> (in odczyt)", wynik)
        self.assertIn("a/Szablon.h:9: value<L> (in drugi)", wynik)

    def test_members_and_subclasses_declared_in_any_header_are_found(self):
        kod, wynik = self.drzewo([
            ("a/Wspolne.h", "class Okno {\n    QTextStream wejscie_;\n    QDoubleSpinBox* kwota_ = nullptr;\n"
                            "    std::istringstream* bufor_;\n};\n"),
            ("b/Kwota.h", "class PoleKwoty : public QDoubleSpinBox {\n};\nclass Inne : public QWidget {\n};\n"),
            ("c/Okno.cpp", "int Okno::czytaj()\n{\n    int n = 0;\n    wejscie_ >> n;\n    *bufor_ >> n;\n"
                           "    return n + kwota_->value();\n}\n"
                           "double g(PoleKwoty* p, Inne* i)\n{\n    return p->value() + i->value();\n}\n"),
            ("c/Pola.cpp", "double h(QWidget* w)\n{\n    auto* k = w->findChild<PoleKwoty*>();\n"
                           "    return k->value();\n}\n"),
        ])
        self.assertEqual(kod, 1, wynik)
        for wiersz in ("c/Okno.cpp:4: >> (in Okno::czytaj)", "c/Okno.cpp:5: >> (in Okno::czytaj)",
                       "c/Okno.cpp:6: QSpinBox::value (in Okno::czytaj)", "c/Okno.cpp:10: QSpinBox::value (in g)",
                       "c/Pola.cpp:4: QSpinBox::value (in h)"):
            self.assertIn(wiersz, wynik)
        self.assertEqual(wynik.count("QSpinBox::value"), 3, wynik)

    def test_a_stream_read_in_a_parameter_is_found_in_its_function(self):
        kod, wynik = self.drzewo([("a/Wejscie.cpp",
                                   "namespace {\nint czytaj(std::istream& we)\n{\n    int n = 0;\n"
                                   "    if (we >> n) return n;\n    return 0;\n}\n}\n")])
        self.assertEqual(kod, 1, wynik)
        self.assertIn("a/Wejscie.cpp:5: >> (in czytaj)", wynik)

    def test_a_spin_box_the_header_declares_is_found_in_its_file(self):
        kod, wynik = self.drzewo([("a/Pole.h", "class Pole {\n    QSpinBox* licznik_ = nullptr;\n};\n"),
                                  ("a/Pole.cpp", "int Pole::dana() const\n{\n    return licznik_->value();\n}\n")])
        self.assertEqual(kod, 1, wynik)
        self.assertIn("a/Pole.cpp:3: QSpinBox::value (in Pole::dana)", wynik)

    def test_other_values_and_namespaces_pass(self):
        kod, wynik = self.drzewo([("a/Inne.cpp",
                                   "void f()\n{\n    auto s = v.value<QString>();\n    auto d = Data::stod(t);\n"
                                   "    auto x = mapa.value(k);\n    std::istream_iterator<std::string> i(we);\n}\n")])
        self.assertEqual(kod, 0, wynik)

    def test_a_listed_call_is_allowed_by_its_function_and_kind_not_by_a_count(self):
        plik = ("f/Format.cpp",
                "int Format::naglowek(const std::string& x, const std::string& y)\n{\n"
                "    auto f = [&] { return std::stoi(y); };\n"
                "    return std::stoi(x) + f();\n}\n"
                "int pole(const QString& t)\n{\n    return t.toInt();\n}\n")
        lista = "f/Format.cpp\tFormat::naglowek\tstoi\tthe file format's counters\n"
        kod, wynik = self.drzewo([plik], lista + "f/Format.cpp\tpole\ttoInt\tthe format's field\n")
        self.assertEqual(kod, 0, wynik)
        self.assertIn("f/Format.cpp:3: stoi in Format::naglowek — the file format's counters", wynik)
        self.assertIn("f/Format.cpp:4: stoi in Format::naglowek — the file format's counters", wynik)
        # by its last name too
        kod, wynik = self.drzewo([plik], "f/Format.cpp\tnaglowek\tstoi\tcounters\nf/Format.cpp\tpole\ttoInt\tfield\n")
        self.assertEqual(kod, 0, wynik)
        # the same file's reading in another function, or another kind in the listed one, is not allowed
        kod, wynik = self.drzewo([plik], lista)
        self.assertEqual(kod, 1, wynik)
        self.assertIn("f/Format.cpp:8: toInt (in pole) reads a number", wynik)
        kod, wynik = self.drzewo([plik], "f/Format.cpp\tpole\tstoi\tcounters\nf/Format.cpp\tnaglowek\ttoInt\tfield\n")
        self.assertEqual(kod, 1, wynik)
        self.assertIn("f/Format.cpp:3: stoi (in Format::naglowek)", wynik)
        self.assertIn("f/Format.cpp:8: toInt (in pole)", wynik)
        # a file-format reading replaced by a typed field's reading elsewhere in the file fails
        zamieniony = ("f/Format.cpp",
                      "int Format::naglowek(const std::string& x)\n{\n    return 0;\n}\n"
                      "int wpisane(QLineEdit* p)\n{\n    return p->text().toInt();\n}\n")
        kod, wynik = self.drzewo([zamieniony], lista + "f/Format.cpp\tpole\ttoInt\tthe format's field\n")
        self.assertEqual(kod, 1, wynik)
        self.assertIn("f/Format.cpp:7: toInt (in wpisane)", wynik)
        self.assertIn("allows no call: remove the line", wynik)

    def test_a_quoted_place_allows_the_line_that_holds_it(self):
        plik = ("f/Naglowek.h", "struct D {\n    static D stod(const std::string& t);\n};\n")
        kod, wynik = self.drzewo([plik], 'f/Naglowek.h\t"static D stod("\tstod\tthe declaration\n')
        self.assertEqual(kod, 0, wynik)
        kod, wynik = self.drzewo([plik], 'f/Naglowek.h\t"static D stoi("\tstod\tthe declaration\n')
        self.assertEqual(kod, 1, wynik)
        self.assertIn("f/Naglowek.h:2: stod (outside any function)", wynik)

    def test_a_list_line_without_its_place_kind_or_reason_fails(self):
        for lista in ("f/Format.cpp\t1\tthe old count\n", "f/Format.cpp\tf\tstoi\t\n", "f/Format.cpp\t\"\"\tstoi\tx\n",
                      "f/Format.cpp\t2\tstoi\tx\n"):
            with self.subTest(lista=lista):
                kod, wynik = self.drzewo([("f/Format.cpp", "int f()\n{\n    return std::stoi(x);\n}\n")], lista)
                self.assertEqual(kod, 1, wynik)
                self.assertIn("a line of the list is 'file<TAB>place<TAB>kind<TAB>why'" if "\"\"" not in lista
                              else "a quoted place is a text between double quotes", wynik)

    def test_comments_strings_tests_and_other_functions_of_the_name_pass(self):
        kod, wynik = self.drzewo([
            ("r/Ocena.cpp",
             "#include <cstdlib>\n"
             "// never toDouble() here, nor std::stod(t), nor v.value<double>()\n"
             "/* strtod(s, nullptr) */\n"
             "const char* t = \"x.toInt() atof(s) in >> n\";\n"
             "const char* r = R\"(std::stoi(x))\";\n"
             "Data d = Data::stod(cyfry);\n"
             "Data e = obiekt.stod(cyfry);\n"
             "int tysiac = 1'000;\n"
             "auto o = ocenLiczbe(tekst, 13, 2, true);\n"
             "double w = obiekt.liczba();\n"
             "QString s = v.value<QString>();\n"
             "int polowa = rozmiar >> 1;\n"
             "QDataStream bajty(&dane); bajty >> naglowek;\n"
             "auto wynik = std::from_chars_result{};\n"),
            ("r/tests/OcenaTest.cpp", "double x = t.toDouble();\n"),
            ("bench/B.cpp", "double x = std::stod(t);\n"),
            ("build/gen.cpp", "double x = std::stod(t);\n"),
        ])
        self.assertEqual(kod, 0, wynik)
        self.assertEqual(wynik, "")

if __name__ == "__main__":
    unittest.main()
