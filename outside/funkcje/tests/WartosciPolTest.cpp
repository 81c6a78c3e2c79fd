// The values a walk reads from a table file, field by field, against a plain reading of the
// same bytes (iconv for texts, strtod for numbers, the general date parser): awkward bytes as
// other programs leave them, in both Polish code pages.

#include "KodowanieZnakow.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "PomocTabel.h"
#include "SilnikTabeli.h"
#include "TabelaDbf.h"
#include "Zbiory.h"

#include "BladWykonania.h"
#include "Data.h"
#include "Tekst.h"

#include <gtest/gtest.h>

#include <regex>

#include <functional>

#include <iconv.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace testy_wartosci_pol {

using namespace jx;
using jx::testy::TymczasowyKorzen;
using jx::testy::Zamykanie;

namespace fs = std::filesystem;

namespace {

std::string iconvem(const std::string& tekst, const char* z, const char* na)
{
    iconv_t cd = iconv_open(na, z);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
    std::string wynik(tekst.size() * 4 + 8, '\0');
    char* we = const_cast<char*>(tekst.data());
    char* wy = wynik.data();
    std::size_t lWe = tekst.size(), lWy = wynik.size();
    const std::size_t r = iconv(cd, &we, &lWe, &wy, &lWy);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) throw std::runtime_error("iconv: " + tekst);
    wynik.resize(wynik.size() - lWy);
    return wynik;
}

// A field's bytes: the text in the code page, padded with blanks to the width.
std::string wPolu(const std::string& utf8, const char* strona, std::size_t szerokosc)
{
    std::string b = iconvem(utf8, "UTF-8", strona);
    if (b.size() > szerokosc) throw std::runtime_error("za długie: " + utf8);
    b.resize(szerokosc, ' ');
    return b;
}

// A table file written byte by byte as another program could leave it: no stamps, the
// records exactly as given. A text field over 255 bytes keeps its high byte in the
// decimals byte, as the long-text extension does.
void zapiszTabele(const fs::path& plik, const std::vector<PoleTabeli>& pola, std::uint8_t bajtJezyka,
                  const std::vector<std::vector<std::string>>& wiersze)
{
    const std::size_t dlNaglowka = 32 + 32 * pola.size() + 1;
    std::size_t dlRekordu = 1;
    for (const auto& p : pola)
        dlRekordu += static_cast<std::size_t>(p.dlugosc);
    std::string n(dlNaglowka, '\0');
    n[0] = 0x03;
    n[1] = 124;
    n[2] = 6;
    n[3] = 30;
    for (int i = 0; i < 4; ++i)
        n[4 + i] = static_cast<char>((wiersze.size() >> (8 * i)) & 0xFF);
    n[8] = static_cast<char>(dlNaglowka & 0xFF);
    n[9] = static_cast<char>(dlNaglowka >> 8);
    n[10] = static_cast<char>(dlRekordu & 0xFF);
    n[11] = static_cast<char>(dlRekordu >> 8);
    n[29] = static_cast<char>(bajtJezyka);
    for (std::size_t i = 0; i < pola.size(); ++i) {
        char* o = n.data() + 32 + 32 * i;
        pola[i].nazwa.copy(o, 10);
        o[11] = pola[i].typ;
        o[16] = static_cast<char>(pola[i].dlugosc & 0xFF);
        o[17] = static_cast<char>(pola[i].typ == 'C' ? pola[i].dlugosc >> 8 : pola[i].dziesietne);
    }
    n[dlNaglowka - 1] = 0x0D;
    for (const auto& w : wiersze) {
        n += ' ';
        for (std::size_t i = 0; i < pola.size(); ++i) {
            if (w[i].size() != static_cast<std::size_t>(pola[i].dlugosc))
                throw std::runtime_error("zła szerokość pola " + pola[i].nazwa + ": \"" + w[i] + "\"");
            n += w[i];
        }
    }
    n += '\x1A';
    testy::zapiszPlik(plik, n);
}

// Whether a number field's bytes are no number: not blanks around [sign]digits[.digits].
bool uszkodzona(const std::string& b)
{
    static const std::regex liczba("^ *([-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+))? *$");
    return !std::regex_match(b, liczba);
}

// The plain reading of one field's bytes.
Wartosc wzorzec(const PoleTabeli& p, const std::string& b, const char* strona)
{
    switch (p.typ) {
    case 'C':
        return Wartosc(iconvem(b, strona, "UTF-8"));
    case 'N':
    case 'F': {
        // A number is a sign, digits and one point with blanks around them; anything else is a
        // damaged field, given as no number holding its bytes (and named, see sprawdzTabele).
        if (uszkodzona(b)) return Wartosc::uszkodzonaLiczba("", b);
        const std::string t = std::regex_replace(b, std::regex("^ +| +$"), "");
        if (t.empty()) return Wartosc(0.0);
        return Wartosc(std::strtod(t.c_str(), nullptr));
    }
    case 'D':
        return Wartosc(Data::stod(b));
    case 'L':
        return Wartosc(b[0] == 'T' || b[0] == 't' || b[0] == 'Y' || b[0] == 'y');
    }
    throw std::runtime_error("typ");
}

std::string powtorz(const std::string& t, int ile)
{
    std::string w;
    for (int i = 0; i < ile; ++i)
        w += t;
    return w;
}

void porownajWartosci(const Wartosc& jest, const Wartosc& ma)
{
    ASSERT_EQ(jest.valtype(), ma.valtype());
    switch (ma.typ()) {
    case Wartosc::Typ::Tekst:
        EXPECT_EQ(jest.tekst(), ma.tekst());
        break;
    case Wartosc::Typ::Liczba: // bit for bit: -0 and the last digit of the mantissa count
        ASSERT_EQ(jest.jestUszkodzona(), ma.jestUszkodzona());
        if (ma.jestUszkodzona()) {
            EXPECT_EQ(jest.bajtyUszkodzone(), ma.bajtyUszkodzone());
            break;
        }
        EXPECT_EQ(std::bit_cast<std::uint64_t>(jest.liczba()), std::bit_cast<std::uint64_t>(ma.liczba()))
            << jest.liczba() << " ma być " << ma.liczba();
        break;
    case Wartosc::Typ::Data:
        EXPECT_EQ(jest.data().numerDnia(), ma.data().numerDnia());
        break;
    case Wartosc::Typ::Logiczna:
        EXPECT_EQ(jest.logiczna(), ma.logiczna());
        break;
    default:
        ADD_FAILURE() << "typ " << ma.valtype();
    }
}

// A fixed sequence of pseudo-random numbers (xorshift), the same in every run.
struct Losowe {
    std::uint64_t stan;
    std::uint64_t operator()()
    {
        stan ^= stan << 13;
        stan ^= stan >> 7;
        stan ^= stan << 17;
        return stan;
    }
};

// Writes the rows into a table file as another program could, then walks it and checks
// every field against the plain reading of its bytes.
void sprawdzTabele(const fs::path& plik, const std::vector<PoleTabeli>& pola, std::uint8_t bajtJezyka,
                   const char* strona, const std::vector<std::vector<std::string>>& wiersze)
{
    zapiszTabele(plik, pola, bajtJezyka, wiersze);
    const int n = PULAZBIOROW().otworz(plik);
    ASSERT_GE(n, 0);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(n);
    std::size_t w = 0;
    for (o.naPoczatek(); !o.eof(); o.pomin(), ++w) {
        ASSERT_LT(w, wiersze.size());
        for (std::size_t i = 0; i < pola.size(); ++i) {
            SCOPED_TRACE("wiersz " + std::to_string(w + 1) + ", pole " + pola[i].nazwa + " " + pola[i].typ + "(" +
                         std::to_string(pola[i].dlugosc) + "," + std::to_string(pola[i].dziesietne) + "): \"" +
                         wiersze[w][i] + "\"");
            porownajWartosci(o.pole(static_cast<int>(i)), wzorzec(pola[i], wiersze[w][i], strona));
            if (pola[i].typ == 'N' || pola[i].typ == 'F') {
                // A damaged number is named by its table, field and row; a number never is.
                const std::string odmowa = odmowaPolaLiczbowego(o, pola[i].nazwa);
                if (uszkodzona(wiersze[w][i])) {
                    EXPECT_NE(odmowa.find("w tabeli „" + plik.filename().string() + "”, pole „" + pola[i].nazwa +
                                          "”, wiersz " + std::to_string(w + 1) + ", "),
                              std::string::npos)
                        << odmowa;
                    EXPECT_EQ(o.pole(static_cast<int>(i)).odmowaLiczby(), odmowa);
                } else
                    EXPECT_EQ(odmowa, "");
            }
        }
    }
    EXPECT_EQ(w, wiersze.size());
    PULAZBIOROW().zamknij(n);
}

} // namespace

TEST(WartosciPol, EveryFieldOfAwkwardRowsReadsAsThePlainReadingOfItsBytes)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const std::vector<PoleTabeli> pola = {
        {"KROTKI", 'C', 5, 0}, {"SREDNI", 'C', 16, 0}, {"NAZWA", 'C', 40, 0},
        {"DLUGI", 'C', 70, 0}, {"KWOTA", 'N', 14, 2},  {"ILOSC", 'N', 20, 6},
        {"WSP", 'F', 8, 3},    {"DATA", 'D', 8, 0},    {"FLAGA", 'L', 1, 0},
    };
    const std::string polski = "Zażółć gęślą jaźń";
    struct Strona {
        const char* nazwa;
        std::uint8_t bajt;
        const char* znakiSpoza; // characters of this code page only, some of three UTF-8 bytes
    };
    for (const Strona s : {Strona{"CP852", 0x64, "│╬▓Ő"}, Strona{"CP1250", 0xC8, "€„”Ť"}}) {
        SCOPED_TRACE(s.nazwa);
        auto c = [&](const std::string& t, std::size_t w) { return wPolu(t, s.nazwa, w); };
        // Texts: blank, full to the last byte with a letter, around the value's own room
        // (63 bytes), past it, bytes below blank; numbers: blank, overflow stars, negative
        // zero, left-aligned, a comma, an exponent, blanks inside, more than 15 digits,
        // halves that round; dates: empty, impossible, leap day, not digits.
        const std::vector<std::vector<std::string>> wiersze = {
            {c("", 5), c("", 16), c("", 40), c("", 70), std::string(14, ' '), std::string(20, ' '), "        ",
             "        ", " "},
            {c("ąęółż", 5), c("żółćęśąź", 16), c(polski, 40), c(polski + " " + polski + " " + polski, 70),
             "**************", "********************", "********", "20240229", "T"},
            {c("Ab", 5), c("ZAŻÓŁĆ GĘŚLĄ JA", 16), c(std::string(s.znakiSpoza) + " " + polski, 40),
             c(std::string(30, 'x') + "ółż", 70), "         -0.00", "           -0.000000", "  -0.000", "20230229",
             "t"},
            {c("a", 5), c("0123456789ABCDEF", 16), c(std::string(37, 'a') + "ą", 40), c(powtorz("ż", 70), 70),
             "      12345.67", "    123456789.123456", "   1.005", "        ", "Y"},
            {c("Łódź", 5), c("Łódź", 16), c("Zażółć", 40), c(polski + std::string(40, ' ') + "ń", 70), "0.1           ",
             "1234567890.123456   ", "1,5     ", "2024-1-1", "y"},
            {std::string("a\0b  ", 5), c("tab\there", 16), c(std::string(25, ' ') + "ę", 40), c("x", 70),
             "   1e3        ", "12345678901234567890", "  12 34.", "00000000", "F"},
            {c("ż", 5), c("ęęęęęęęę", 16), c(powtorz("ą", 20), 40), c(powtorz("ą", 31), 70), "            -.",
             "                   .", "       -", "99991231", "N"},
            {c("", 5), c("                ", 16), c(s.znakiSpoza, 40), c(std::string(s.znakiSpoza) + "abc", 70),
             "           .25", "             2.675  ", "  -8.345", "20241301", "?"},
            {c("zz", 5), c("zz", 16), c("zz", 40), c("zz", 70), "   5.         ", "  99999999999999.999", "-1.23e-2",
             "2024063 ", "t"},
            {c("b", 5), c("Ó", 16), c("ó", 40), c("Ó", 70), "99999999999.99", "-0.000001           ", "0.300000",
             "19000101", "T"},
            // 63 bytes read, all the value keeps inside itself, then one more.
            {c("ab", 5), c("ab", 16), c(powtorz("ą", 23) + std::string(17, 'a'), 40), c("a", 70), "             1",
             "1                   ", "       1", "20000101", "T"},
            {c("ab", 5), c("ab", 16), c(powtorz("ą", 24) + std::string(16, 'a'), 40), c("a", 70), "            -1",
             "                  -1", "      -1", "20000101", "T"},
        };
        sprawdzTabele(k.korzen / (std::string("W") + s.nazwa + ".DBF"), pola, s.bajt, s.nazwa, wiersze);
    }
}

// A text field of the long-text extension is wider than anything a value keeps inside
// itself; its letters take two bytes each when read.
TEST(WartosciPol, TextFieldOfTheLongTextExtensionReadsWhole)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const std::vector<PoleTabeli> pola = {{"OPIS", 'C', 600, 0}, {"KOD", 'C', 3, 0}};
    const std::vector<std::vector<std::string>> w = {
        {wPolu(std::string(600, 'a'), "CP852", 600), wPolu("abc", "CP852", 3)},
        {wPolu(powtorz("ą", 600), "CP852", 600), wPolu("ąęó", "CP852", 3)},
        {wPolu(powtorz("Zażółć", 100), "CP852", 600), wPolu("", "CP852", 3)},
    };
    const fs::path plik = k.korzen / "DLUGIE.DBF";
    zapiszTabele(plik, pola, 0x64, w);
    const int n = PULAZBIOROW().otworz(plik);
    ASSERT_GE(n, 0);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(n);
    std::size_t r = 0;
    for (o.naPoczatek(); !o.eof(); o.pomin(), ++r)
        for (std::size_t i = 0; i < pola.size(); ++i)
            porownajWartosci(o.pole(static_cast<int>(i)), wzorzec(pola[i], w[r][i], "CP852"));
    EXPECT_EQ(r, w.size());
    EXPECT_EQ(o.liczbaPol(), 2u);
    PULAZBIOROW().zamknij(n);
}

// Memos and texts written through the program read back as written, in both code pages.
TEST(WartosciPol, MemosAndTextsWrittenByTheProgramReadBackUnchanged)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const std::vector<std::string> teksty = {"", "a", "Zażółć gęślą jaźń", std::string(300, 'x') + "ółż\nkoniec",
                                             "  odstępy na końcu  "};
    for (std::uint8_t bajt : {std::uint8_t{0x64}, std::uint8_t{0xC8}}) {
        SCOPED_TRACE(static_cast<int>(bajt));
        const fs::path plik = k.korzen / (bajt == 0x64 ? "M852.DBF" : "M1250.DBF");
        TabelaDbf::utworz(plik, {{"NAZWA", 'C', 30, 0}, {"UWAGI", 'M', 10, 0}}, *KodowanieZnakow::dlaBajtuJezyka(bajt));
        const int n = PULAZBIOROW().otworz(plik);
        ObszarRoboczy& o = *PULAZBIOROW().obszar(n);
        for (const auto& t : teksty) {
            o.dopisz();
            o.ustawPole("NAZWA", Wartosc("Pozycja ąę " + std::to_string(t.size())));
            o.ustawPole("UWAGI", Wartosc(t));
            o.odblokujRekordy();
        }
        std::size_t r = 0;
        for (o.naPoczatek(); !o.eof(); o.pomin(), ++r) {
            ASSERT_LT(r, teksty.size());
            EXPECT_EQ(o.pole("UWAGI").tekst(), teksty[r]);
            // The field keeps its trailing blanks: 30 places.
            std::string nazwa = "Pozycja ąę " + std::to_string(teksty[r].size());
            nazwa.resize(nazwa.size() + 30 - LEN(nazwa), ' ');
            EXPECT_EQ(o.pole("NAZWA").tekst(), nazwa);
        }
        EXPECT_EQ(r, teksty.size());
        PULAZBIOROW().zamknij(n);
    }
}

// Decoding into a buffer of given room, as a walk fills a value: for every width up to a
// few words and every room, the whole text exactly when it fits, "does not fit" otherwise,
// and never a byte written past the room.
TEST(WartosciPol, TextDecodedIntoARoomOfAnySizeIsWholeOrRefusedAndStaysInside)
{
    // With the processor's vector path (where it has one) and without.
    struct Przywrocenie {
        ~Przywrocenie() { KodowanieZnakow::pozwolNaWektory(true); }
    } przywrocenie;
    for (const bool wektory : {true, false})
    for (std::uint8_t bajt : {std::uint8_t{0x64}, std::uint8_t{0xC8}}) {
        KodowanieZnakow::pozwolNaWektory(wektory);
        const KodowanieZnakow& kod = *KodowanieZnakow::dlaBajtuJezyka(bajt);
        SCOPED_TRACE(kod.nazwa() + (wektory ? "" : ", bez wektorów"));
        Losowe nastepny{0x9E3779B97F4A7C15ull};
        for (std::size_t szerokosc = 0; szerokosc <= 40; ++szerokosc) {
            // Plain ASCII, mixed, all above 127, ASCII with one letter at the end, and every
            // byte in turn (control bytes among them).
            for (int rodzaj = 0; rodzaj < 5; ++rodzaj) {
                std::string b(szerokosc, ' ');
                const auto od = nastepny();
                for (std::size_t i = 0; i < szerokosc; ++i) {
                    const auto r = nastepny();
                    if (rodzaj == 0) b[i] = static_cast<char>(0x20 + r % 0x5F);
                    if (rodzaj == 1) b[i] = static_cast<char>(r % 2 ? 0x20 + r % 0x5F : 0x80 + (r >> 8) % 0x80);
                    if (rodzaj == 2) b[i] = static_cast<char>(0x80 + r % 0x80);
                    if (rodzaj == 4) b[i] = static_cast<char>((od + 7 * i) % 256);
                }
                if (rodzaj == 3 && szerokosc > 0) b.back() = static_cast<char>(0xA5); // "ą" in CP852, "Ą" in CP1250
                const std::string wzor = kod.doUtf8(b);
                for (std::size_t pokoj = 0; pokoj <= wzor.size() + 40; ++pokoj) {
                    SCOPED_TRACE("szerokość " + std::to_string(szerokosc) + ", rodzaj " + std::to_string(rodzaj) +
                                 ", miejsce " + std::to_string(pokoj));
                    std::string cel(pokoj + 64, '\x7F');
                    const std::size_t n = kod.doUtf8(b, cel.data(), pokoj);
                    if (wzor.size() <= pokoj) {
                        ASSERT_EQ(n, wzor.size());
                        EXPECT_EQ(cel.substr(0, n), wzor);
                    } else {
                        ASSERT_EQ(n, KodowanieZnakow::kNieMiesci);
                    }
                    EXPECT_EQ(cel.substr(pokoj), std::string(64, '\x7F'));
                }
            }
        }
    }
}

// Number fields of many widths and decimals, as the program writes them (the point at its
// place) and as other programs may leave them (left-aligned, fewer decimals, a blank among
// the digits, no digits before the point), read bit for bit as strtod reads their bytes.
TEST(WartosciPol, NumbersOfEveryLayoutReadAsStrtodReadsThem)
{
    TymczasowyKorzen k;
    Zamykanie z;
    std::vector<PoleTabeli> pola;
    for (int w : {8, 9, 10, 12, 14, 15, 16, 18, 20})
        for (int d : {1, 2, 3, 4, 6, 8})
            if (d + 2 <= w) pola.push_back({"N" + std::to_string(pola.size()), 'N', w, d});
    Losowe nastepny{0x2545F4914F6CDD1Dull};
    std::vector<std::vector<std::string>> wiersze;
    for (int r = 0; r < 600; ++r) {
        std::vector<std::string> w;
        for (const auto& p : pola) {
            const auto szer = static_cast<std::size_t>(p.dlugosc);
            // 1 to 17 digits, as many short as long: small amounts fit a field's last eight
            // bytes, and some long ones pass the 15 an exact reading takes.
            static constexpr std::uint64_t kDo[] = {10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
                                                    10000000ull, 100000000ull, 1000000000ull, 10000000000ull,
                                                    100000000000ull, 1000000000000ull, 10000000000000ull,
                                                    100000000000000ull, 1000000000000000ull, 10000000000000000ull,
                                                    100000000000000000ull};
            const std::uint64_t cyfry = nastepny() % kDo[nastepny() % 17];
            double v = static_cast<double>(cyfry) / std::pow(10.0, static_cast<double>(nastepny() % 12));
            if (nastepny() % 3 == 0) v = -v;
            if (nastepny() % 7 == 0) v = 0.0;
            char t[64];
            std::string b;
            switch (nastepny() % 6) {
            case 0: // left-aligned
                std::snprintf(t, sizeof t, "%-*.*f", p.dlugosc, p.dziesietne, v);
                b = t;
                break;
            case 1: // fewer decimals than the field has
                std::snprintf(t, sizeof t, "%*.*f", p.dlugosc, p.dziesietne - 1, v);
                b = t;
                break;
            case 2: { // a blank among the decimals or digits
                std::snprintf(t, sizeof t, "%*.*f", p.dlugosc, p.dziesietne, v);
                b = t;
                b[nastepny() % 2 ? szer - 1 - nastepny() % 3 : nastepny() % szer] = ' ';
                break;
            }
            case 3: // no digit before the point
                std::snprintf(t, sizeof t, "%*.*f", p.dlugosc, p.dziesietne, v);
                b = t;
                if (const auto kropka = b.find('.'); kropka != std::string::npos && kropka > 0 && b[kropka - 1] == '0' &&
                                                      (kropka < 2 || b[kropka - 2] == ' ' || b[kropka - 2] == '-'))
                    b[kropka - 1] = ' ';
                break;
            default: // as the program writes it
                std::snprintf(t, sizeof t, "%*.*f", p.dlugosc, p.dziesietne, v);
                b = t;
            }
            if (b.size() != szer) b = std::string(szer, '*'); // what does not fit overflows
            w.push_back(b);
        }
        wiersze.push_back(w);
    }
    sprawdzTabele(k.korzen / "LICZBY.DBF", pola, 0x64, "CP852", wiersze);
}

namespace {
struct ZapisPowiadomien : Rozmowca {
    std::vector<std::string> teksty;
    Odpowiedz pokaz(const Komunikat& k) override
    {
        teksty.push_back(k.tekst);
        return {};
    }
};
} // namespace

// Each kind of damage another program may leave in a number field (a word, hexadecimal, an
// exponent, a comma, other bytes, a sign alone) reads as no number, never as what strtod would
// make of it, and is told once, naming the table, the field and every row holding it; the
// area's reading names its own row, so an amount is never computed from it.
TEST(WartosciPol, ADamagedNumberIsNoneAndNamedByTableFieldAndRows)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const std::vector<PoleTabeli> pola = {{"NAZWA", 'C', 4, 0}, {"KWOTA", 'N', 14, 2}, {"STOPA", 'F', 8, 2}};
    const std::vector<std::string> zle = {"nan", "-nan", "inf", "0x10", "-0x10", "1e300", "1E2", "1,5",
                                          "1 234", "--1", "+-1", "1.2.3", "-", ".", std::string("\x01\xff", 2),
                                          std::string("1\0", 2)};
    std::vector<std::vector<std::string>> wiersze;
    for (const std::string& zly : zle)
        wiersze.push_back({"zly ", std::string(14 - zly.size(), ' ') + zly, "    2.50"});
    wiersze.push_back({"dobr", "      12345.67", std::string(8 - zle[0].size(), ' ') + zle[0]});
    const fs::path plik = k.korzen / "KWOTY.DBF";
    zapiszTabele(plik, pola, 0x64, wiersze);
    ZapisPowiadomien r;
    ustawRozmowce(&r);
    TabelaDbf::powiadomONiezgodnosciach(); // what earlier tests left to be told
    r.teksty.clear();
    const int n = PULAZBIOROW().otworz(plik);
    ASSERT_GE(n, 0);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(n);
    std::uint32_t w = 0;
    for (o.naPoczatek(); !o.eof(); o.pomin(), ++w) {
        SCOPED_TRACE("wiersz " + std::to_string(w + 1));
        if (w < zle.size()) {
            EXPECT_EQ(o.pole("KWOTA").typ(), Wartosc::Typ::Liczba);
            const std::string odmowa = odmowaPolaLiczbowego(o, "KWOTA");
            EXPECT_NE(odmowa.find("w tabeli „KWOTY.DBF”, pole „KWOTA”, wiersz " + std::to_string(w + 1) + ", "),
                      std::string::npos)
                << odmowa;
            // No reading of it for a computation gives a number: each raises the refusal, named.
            const Wartosc kwota = o.pole("KWOTA");
            EXPECT_TRUE(kwota.jestUszkodzona());
            EXPECT_FALSE(kwota.pusta()) << "it holds something, only no number";
            for (const auto& czytaj : std::vector<std::function<double()>>{
                     [&] { return kwota.liczba(); }, [&] { return kwota.jakoLiczba(); },
                     [&] { return liczbaDoSumy(o, "KWOTA"); }, [&] { return o.pole(1).jakoLiczba(); }}) {
                try {
                    const double v = czytaj();
                    ADD_FAILURE() << "read as " << v;
                } catch (const BladWykonania& e) {
                    EXPECT_EQ(std::string(e.what()), odmowa + ".");
                }
            }
            // The few readers that must see it ask by name.
            EXPECT_EQ(kwota.bajtyUszkodzone(), wiersze[w][1]);
            EXPECT_EQ(kwota.liczbaMimoUszkodzenia(), 0.0);
            EXPECT_EQ(odmowaPolaLiczbowego(o, "STOPA"), "");
            EXPECT_EQ(o.pole("STOPA").liczba(), 2.5);
        } else {
            EXPECT_EQ(o.pole("KWOTA").liczba(), 12345.67);
            EXPECT_TRUE(o.pole("STOPA").jestUszkodzona());
            EXPECT_NE(odmowaPolaLiczbowego(o, "STOPA").find("pole „STOPA”, wiersz " + std::to_string(w + 1)),
                      std::string::npos);
        }
        EXPECT_EQ(odmowaPolaLiczbowego(o, "NAZWA"), "") << "not a number field";
    }
    PULAZBIOROW().zamknij(n);
    ustawRozmowce(nullptr);
}

// The plain whole number of a field's bytes, as the passes that choose rows by their bytes read
// it: blanks, then digits to the field's end (at least one, at most 18) are the number; anything
// else (blank, a sign, a point, an exponent, blanks after the digits or among them, other bytes)
// is none, left to the full reading of the row.
TEST(WartosciPol, APlainWholeNumberIsReadFromTheBytesAsThePlainReadingReadsIt)
{
    struct Przypadek {
        std::string bajty;
        std::optional<std::int64_t> liczba;
    };
    const std::vector<Przypadek> przypadki = {
        {"", std::nullopt},
        {"    ", std::nullopt},
        {"   7", 7},
        {"7", 7},
        {"0", 0},
        {"  00", 0},
        {"0042", 42},
        {"2026", 2026},
        {"12345678", 12345678},
        {"99999999", 99999999},
        {"  -5", std::nullopt},
        {" 1.0", std::nullopt},
        {"1.", std::nullopt},
        {" 1e3", std::nullopt},
        {" 12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"+1", std::nullopt},
        {"  x", std::nullopt},
        {std::string{'1', '\0'}, std::nullopt},
        {std::string{'\0', '1'}, std::nullopt},
        {std::string{'\x80', '1'}, std::nullopt},
        {"/", std::nullopt},
        {":", std::nullopt},
        {"\t1", std::nullopt},
        {"1234567890", 1234567890},
        {"         1", 1},
        {"123456789012345678", 123456789012345678},
        {" 123456789012345678", 123456789012345678},
        {"1234567890123456789", std::nullopt},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE("[" + p.bajty + "]");
        EXPECT_EQ(liczbaCalkowitaPola(p.bajty), p.liczba);
    }
}

} // namespace testy_wartosci_pol
