/*
 * Works on UTF-8 texts and counts in characters, not bytes, and turns numbers into text and back.
 * One decoder sets what a character is, and lengths, cuts and letter changes all agree with it.
 * The Widoku functions do the cutting and trimming as views into the caller's bytes, and their
 * upper-case namesakes return copies of those views. Searches compare bytes and then turn the byte
 * offset into a 1-based character position, with 0 for not found. Rounding and the reading of
 * decimal numbers are left to the functions of Liczby.h.
 */
#include "Tekst.h"
#include "NumerNip.h"

#include "BladWykonania.h"
#include "Liczby.h"
#include "TekstWidoku.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace jx {

namespace {

// Decodes one code point; invalid bytes stand for themselves (as Latin-1) so nothing is lost.
char32_t dekoduj(std::string_view t, std::size_t& i)
{
    // The caller must make sure that i lies inside the text. Each call moves i forward by at least
    // one byte, so loops over a text always end.
    const auto b0 = static_cast<unsigned char>(t[i]);
    auto ciag = [&](int n, char32_t poczatek) -> char32_t {
        char32_t cp = poczatek;
        for (int k = 1; k <= n; ++k) {
            if (i + k >= t.size()) return 0xFFFFFFFF;
            const auto b = static_cast<unsigned char>(t[i + k]);
            if ((b & 0xC0) != 0x80) return 0xFFFFFFFF;
            cp = (cp << 6) | (b & 0x3F);
        }
        // i moves only once all the following bytes have passed, so a broken sequence costs one
        // byte and the next byte is read afresh.
        i += n + 1;
        return cp;
    };
    char32_t cp = 0xFFFFFFFF;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The top bits of the first byte tell how many bytes follow. The bytes C4 85 give 4 and 5, and
    // (4 << 6) | 5 is 0x105, the letter ą. Overlong forms and surrogates are accepted here;
    // poprawnyUtf8 is the strict test.
    if ((b0 & 0xE0) == 0xC0) cp = ciag(1, b0 & 0x1F);
    else if ((b0 & 0xF0) == 0xE0) cp = ciag(2, b0 & 0x0F);
    else if ((b0 & 0xF8) == 0xF0) cp = ciag(3, b0 & 0x07);
    if (cp == 0xFFFFFFFF) {
        ++i;
        return b0;
    }
    return cp;
}

// The reverse of dekoduj for valid text. A stray byte that was read as Latin-1 is written as a
// two-byte character, so it does not come back as the same byte.
void koduj(char32_t cp, std::string& wynik)
{
    if (cp < 0x80) {
        wynik += static_cast<char>(cp);
    } else if (cp < 0x800) {
        wynik += static_cast<char>(0xC0 | (cp >> 6));
        wynik += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        wynik += static_cast<char>(0xE0 | (cp >> 12));
        wynik += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        wynik += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        wynik += static_cast<char>(0xF0 | (cp >> 18));
        wynik += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        wynik += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        wynik += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Byte offset of character n (0-based); the text's size when past the end.
std::size_t bajtZnaku(std::string_view t, std::size_t n)
{
    std::size_t i = 0;
    while (n > 0 && i < t.size()) {
        if (static_cast<unsigned char>(t[i]) < 0x80)
            ++i;
        else
            dekoduj(t, i);
        --n;
    }
    return i;
}

// The four blanks are ASCII, and no byte of a longer UTF-8 character is below 0x80, so trimming
// byte by byte cannot cut a character in half. A no-break space is not trimmed.
bool bialy(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct ParaLiter {
    char32_t mala, wielka;
};
// The letters ł, ń, ś, ź and ż lie beyond the ranges handled by arithmetic in wielka and mala, so
// they change case only through this table.
constexpr ParaLiter kPolskie[] = {{U'ą', U'Ą'}, {U'ć', U'Ć'}, {U'ę', U'Ę'}, {U'ł', U'Ł'}, {U'ń', U'Ń'},
                                  {U'ó', U'Ó'}, {U'ś', U'Ś'}, {U'ź', U'Ź'}, {U'ż', U'Ż'}};

char32_t wielka(char32_t c)
{
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    for (const auto& p : kPolskie)
        if (p.mala == c) return p.wielka;
    // In Latin-1 the two cases lie 32 apart; 0xF7 is the division sign, as 0xD7 is the
    // multiplication sign in mala, and neither has a pair.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    // In this range capitals are even and their small letters follow them. It must end at 0x137,
    // because from 0x139 the capitals are odd.
    if (c >= 0x100 && c <= 0x137 && (c & 1)) return c - 1;
    return c;
}

char32_t mala(char32_t c)
{
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    for (const auto& p : kPolskie)
        if (p.wielka == c) return p.mala;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x100 && c <= 0x137 && !(c & 1)) return c + 1;
    return c;
}

// Calls f for each character and puts one character in its place, so the number of characters
// stays the same though the number of bytes may change. A letter whose capital would need two
// letters, such as ß, therefore cannot be expanded.
template <class F>
std::string mapuj(std::string_view t, F f)
{
    std::string wynik;
    wynik.reserve(t.size());
    for (std::size_t i = 0; i < t.size();) {
        const auto b = static_cast<unsigned char>(t[i]);
        if (b < 0x80) {
            koduj(f(b), wynik);
            ++i;
        } else {
            koduj(f(dekoduj(t, i)), wynik);
        }
    }
    return wynik;
}

// Takes only the first character of znak, or a blank when it is empty, so that ile counts
// characters and the padded width comes out exact.
std::string wypelnienie(const std::string& znak, long ile)
{
    const std::string z = znak.empty() ? std::string(" ") : LEFT(znak, 1);
    return REPLICATE(z, ile);
}

} // namespace

// Stricter than the decoder: it answers whether the whole text is well-formed, and an empty text
// is.
bool poprawnyUtf8(std::string_view t)
{
    for (std::size_t i = 0; i < t.size();) {
        const auto b = static_cast<unsigned char>(t[i]);
        std::size_t n = 0;
        char32_t z = 0, najmniejszy = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 could only begin overlong forms, and bytes above F4 only values past 0x10FFFF,
        // so both fall through to the refusal.
        if (b >= 0xC2 && b <= 0xDF) {
            n = 1, z = b & 0x1F, najmniejszy = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 2, z = b & 0x0F, najmniejszy = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3, z = b & 0x07, najmniejszy = 0x10000;
        } else {
            return false;
        }
        if (i + n >= t.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto c = static_cast<unsigned char>(t[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            z = (z << 6) | (c & 0x3F);
        }
        // Catches what the first byte alone does not show: E0 80 80 decodes to 0, below the 0x800
        // that three bytes must reach, and surrogates are not characters.
        if (z < najmniejszy || z > 0x10FFFF || (z >= 0xD800 && z <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

std::u32string naZnaki(const std::string& t)
{
    std::u32string wynik;
    wynik.reserve(t.size());
    for (std::size_t i = 0; i < t.size();) wynik += dekoduj(t, i);
    return wynik;
}

std::string zZnakow(const std::u32string& t)
{
    std::string wynik;
    wynik.reserve(t.size());
    for (char32_t c : t) koduj(c, wynik);
    return wynik;
}

std::size_t LEN(const std::string& t) { return dlugoscWidoku(t); }

std::size_t dlugoscWidoku(std::string_view t)
{
    // Invalid bytes count as one character each, as the decoder reads them. A run of plain
    // ASCII (the usual field) is counted eight bytes at a time.
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < t.size()) {
        if (t.size() - i >= 8) {
            // Copied with memcpy because the text may start at any address. The mask picks the top
            // bit of each byte; if none is set, the eight bytes are eight characters.
            std::uint64_t x;
            std::memcpy(&x, t.data() + i, 8);
            if ((x & 0x8080808080808080ull) == 0) {
                i += 8;
                n += 8;
                continue;
            }
        }
        const auto b = static_cast<unsigned char>(t[i]);
        if (b < 0x80)
            ++i;
        else if ((b & 0xE0) == 0xC0 && i + 1 < t.size() && (static_cast<unsigned char>(t[i + 1]) & 0xC0) == 0x80)
            i += 2; // a letter of two bytes (the Polish ones), as the decoder reads it
        else
            dekoduj(t, i);
        ++n;
    }
    return n;
}

std::string LEFT(const std::string& t, long n) { return std::string(leftWidoku(t, n)); }

std::string RIGHT(const std::string& t, long n) { return std::string(rightWidoku(t, n)); }

std::string SUBSTR(const std::string& t, long start, std::optional<long> dlugosc)
{
    return std::string(substrWidoku(t, start, dlugosc));
}

// The view points into t and is good only as long as those bytes are. Two characters of "żółw" are
// its first four bytes; an n past the end gives the whole text.
std::string_view leftWidoku(std::string_view t, long n)
{
    if (n <= 0) return {};
    return t.substr(0, bajtZnaku(t, static_cast<std::size_t>(n)));
}

std::string_view rightWidoku(std::string_view t, long n)
{
    if (n <= 0) return {};
    const std::size_t dl = dlugoscWidoku(t);
    // Must come before the subtraction, which is unsigned and would wrap round for an n greater
    // than the length.
    if (static_cast<std::size_t>(n) >= dl) return t;
    return t.substr(bajtZnaku(t, dl - static_cast<std::size_t>(n)));
}

std::string_view substrWidoku(std::string_view t, long start, std::optional<long> dlugosc)
{
    const long dl = static_cast<long>(dlugoscWidoku(t));
    // A negative start counts from the end: with 5 characters, -2 becomes 4, the last but one, and
    // -9 is held at 1. Zero means the first character as well.
    if (start < 0) start = std::max(1L, dl + start + 1);
    if (start == 0) start = 1;
    if (start > dl) return {};
    // The rest starts on a character, so its characters are the text's from there on.
    const std::string_view reszta = t.substr(bajtZnaku(t, static_cast<std::size_t>(start - 1)));
    if (!dlugosc) return reszta;
    if (*dlugosc <= 0) return {};
    return reszta.substr(0, bajtZnaku(reszta, static_cast<std::size_t>(*dlugosc)));
}

// In "żółw" the letter w is found at byte 6; the three characters before it give the answer 4. An
// empty sought text is never found.
std::size_t AT(const std::string& szukany, const std::string& t)
{
    if (szukany.empty()) return 0;
    const auto p = t.find(szukany);
    return p == std::string::npos ? 0 : LEN(t.substr(0, p)) + 1;
}

std::size_t RAT(const std::string& szukany, const std::string& t)
{
    if (szukany.empty()) return 0;
    const auto p = t.rfind(szukany);
    return p == std::string::npos ? 0 : LEN(t.substr(0, p)) + 1;
}

// Goes on after the match in the original text, so the replacement is not searched again: "aaa"
// with "aa" changed to "a" gives "aa". An empty sought text must return early, as it would match
// without moving on.
std::string STRTRAN(const std::string& t, const std::string& szukany, const std::string& zamiana)
{
    if (szukany.empty()) return t;
    std::string wynik;
    std::size_t od = 0;
    for (auto p = t.find(szukany); p != std::string::npos; p = t.find(szukany, od)) {
        wynik.append(t, od, p - od);
        wynik += zamiana;
        od = p + szukany.size();
    }
    wynik.append(t, od);
    return wynik;
}

std::string REPLICATE(const std::string& t, long ile)
{
    std::string wynik;
    if (ile <= 0) return wynik;
    wynik.reserve(t.size() * static_cast<std::size_t>(ile));
    for (long i = 0; i < ile; ++i) wynik += t;
    return wynik;
}

std::string SPACE(long ile) { return ile > 0 ? std::string(static_cast<std::size_t>(ile), ' ') : std::string(); }

// Both trims are views, so only the final result is copied; a text of blanks alone gives an empty
// one.
std::string ALLTRIM(const std::string& t) { return std::string(ltrimWidoku(rtrimWidoku(t))); }

std::string RTRIM(const std::string& t) { return std::string(rtrimWidoku(t)); }

std::string TRIM(const std::string& t) { return RTRIM(t); }

std::string LTRIM(const std::string& t) { return std::string(ltrimWidoku(t)); }

std::string_view rtrimWidoku(std::string_view t)
{
    // A field's padding (blanks) is passed over eight bytes at a time.
    std::size_t k = t.size();
    constexpr std::uint64_t kOdstepy = 0x2020202020202020ull;
    // The comma loads x before it is compared. The constant has equal bytes, so byte order does
    // not matter, and whatever stops this loop, a tab or a short rest, is left to the byte loop
    // below.
    for (std::uint64_t x; k >= 8 && (std::memcpy(&x, t.data() + k - 8, 8), x == kOdstepy);)
        k -= 8;
    while (k > 0 && bialy(t[k - 1])) --k;
    return t.substr(0, k);
}

std::string_view ltrimWidoku(std::string_view t)
{
    std::size_t p = 0;
    while (p < t.size() && bialy(t[p])) ++p;
    return t.substr(p);
}

std::string PADR(const std::string& t, long n, const std::string& znak)
{
    if (n <= 0) return {};
    const long dl = static_cast<long>(LEN(t));
    if (dl >= n) return LEFT(t, n);
    return t + wypelnienie(znak, n - dl);
}

// A text that is too long keeps its left part here too, although the padding goes on the left.
std::string PADL(const std::string& t, long n, const std::string& znak)
{
    if (n <= 0) return {};
    const long dl = static_cast<long>(LEN(t));
    if (dl >= n) return LEFT(t, n);
    return wypelnienie(znak, n - dl) + t;
}

std::string PADC(const std::string& t, long n, const std::string& znak)
{
    if (n <= 0) return {};
    const long dl = static_cast<long>(LEN(t));
    if (dl >= n) return LEFT(t, n);
    // An odd blank goes to the right: "abc" in 6 has 3 spare characters, 1 before and 2 after.
    const long lewe = (n - dl) / 2;
    return wypelnienie(znak, lewe) + t + wypelnienie(znak, n - dl - lewe);
}

std::string FILL(const std::string& t, long n) { return PADR(t, n); }

std::string UPPER(const std::string& t) { return mapuj(t, wielka); }
std::string LOWER(const std::string& t) { return mapuj(t, mala); }
std::string upperWidoku(std::string_view t) { return mapuj(t, wielka); }
std::string lowerWidoku(std::string_view t) { return mapuj(t, mala); }

// Touches only the Polish letters; other accented ones, such as é, stay.
std::string BEZPOLSKICHZNAKOW(const std::string& t)
{
    return mapuj(t, [](char32_t c) -> char32_t {
        switch (c) {
        case U'ą': return 'a';
        case U'ć': return 'c';
        case U'ę': return 'e';
        case U'ł': return 'l';
        case U'ń': return 'n';
        case U'ó': return 'o';
        case U'ś': return 's';
        case U'ź': case U'ż': return 'z';
        case U'Ą': return 'A';
        case U'Ć': return 'C';
        case U'Ę': return 'E';
        case U'Ł': return 'L';
        case U'Ń': return 'N';
        case U'Ó': return 'O';
        case U'Ś': return 'S';
        case U'Ź': case U'Ż': return 'Z';
        default: return c;
        }
    });
}

// compare cuts its range to the text's end, so a text shorter than p simply differs. An empty p
// fits every text.
bool STARTSWITH(const std::string& t, const std::string& p) { return t.compare(0, p.size(), p) == 0; }

bool ENDSWITH(const std::string& t, const std::string& k)
{
    return t.size() >= k.size() && t.compare(t.size() - k.size(), k.size(), k) == 0;
}

// Empty parts are kept: "a,,b," by "," gives "a", "", "b" and "". An empty text gives no parts at
// all, and an empty separator gives the whole text as one.
std::vector<std::string> ASPLIT(const std::string& t, const std::string& separator)
{
    std::vector<std::string> wynik;
    if (t.empty()) return wynik;
    if (separator.empty()) return {t};
    std::size_t od = 0;
    for (auto p = t.find(separator); p != std::string::npos; p = t.find(separator, od)) {
        wynik.push_back(t.substr(od, p - od));
        od = p + separator.size();
    }
    wynik.push_back(t.substr(od));
    return wynik;
}

std::size_t DIGITCOUNT(const std::string& t)
{
    return static_cast<std::size_t>(std::count_if(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// Matches do not overlap: "aa" is counted once in "aaa".
std::size_t COUNTIN(const std::string& t, const std::string& znak)
{
    if (znak.empty()) return 0;
    std::size_t n = 0;
    for (auto p = t.find(znak); p != std::string::npos; p = t.find(znak, p + znak.size())) ++n;
    return n;
}

double ZAOKRAGLIJ(double wartosc, int miejsca)
{
    // The one rounding of the program (Liczby.h); a value it cannot place stays as it is.
    const auto d = zaokraglona(wartosc, miejsca);
    return d ? d->liczba() : wartosc;
}

// A width of zero or less means 10, and decimals are held between 0 and 15. The result has exactly
// the asked width: a 5-character number in 8 gets three blanks in front, and one that does not fit
// becomes a row of asterisks.
std::string STR(double n, int dlugosc, int miejsca)
{
    if (dlugosc <= 0) dlugosc = 10;
    miejsca = std::clamp(miejsca, 0, 15);
    std::string wynik = tekstStaly(n, miejsca);
    if (static_cast<int>(wynik.size()) > dlugosc) return std::string(static_cast<std::size_t>(dlugosc), '*');
    return std::string(static_cast<std::size_t>(dlugosc) - wynik.size(), ' ') + wynik;
}

std::string STRZERO(double n, int dlugosc, int miejsca)
{
    // Starts from STR's text, so the width is already right. "  -5" loses its minus, becomes
    // "0005" and then gets the minus in the first place: "-005". The row of asterisks passes
    // unchanged.
    std::string s = STR(n, dlugosc, miejsca);
    if (s.find('*') != std::string::npos) return s;
    const bool ujemna = s.find('-') != std::string::npos;
    if (ujemna) s[s.find('-')] = ' ';
    for (char& c : s) {
        if (c != ' ') break;
        c = '0';
    }
    if (ujemna) s[0] = '-';
    return s;
}

std::string STRTRIM(double n, std::optional<int> dlugosc, std::optional<int> miejsca)
{
    if (miejsca) {
        const int dl = dlugosc && *dlugosc > 0 ? *dlugosc : 40;
        return ALLTRIM(STR(n, dl, *miejsca));
    }
    // No decimals given: as many as the value needs, up to ten.
    const double r = ZAOKRAGLIJ(n, 10);
    char bufor[64];
    // With no precision given, to_chars writes the fewest digits that read back as the same value,
    // so 2.5 has no trailing zeros, and the point does not depend on the locale.
    const auto wynik = std::to_chars(bufor, bufor + sizeof bufor, r, std::chars_format::fixed);
    std::string s(bufor, wynik.ptr);
    // to_chars keeps the sign of a negative zero.
    if (s == "-0") s = "0";
    if (dlugosc && *dlugosc > 0 && static_cast<int>(s.size()) > *dlugosc) return std::string(static_cast<std::size_t>(*dlugosc), '*');
    return s;
}

// The width and the decimals matter only for a number; the other types ignore them.
std::string STRTRIM(const Wartosc& w, std::optional<int> dlugosc, std::optional<int> miejsca)
{
    switch (w.typ()) {
    case Wartosc::Typ::Liczba: return STRTRIM(w.liczba(), dlugosc, miejsca);
    case Wartosc::Typ::Tekst: return ALLTRIM(w.tekst());
    case Wartosc::Typ::Data: return w.data().pusta() ? std::string() : DTOC(w.data());
    case Wartosc::Typ::Logiczna: return w.logiczna() ? ".T." : ".F.";
    case Wartosc::Typ::Nil: return "NIL";
    default: return w.opis();
    }
}

// Reads the number at the start and ignores what follows: " 12.5 kg" gives 12.5, and a text that
// does not begin with a number gives 0.
double VAL(const std::string& t)
{
    std::size_t i = 0;
    while (i < t.size() && bialy(t[i])) ++i;
    std::size_t k = i;
    if (k < t.size() && (t[k] == '-' || t[k] == '+')) ++k;
    const std::size_t cyfryOd = k;
    while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k;
    if (k < t.size() && t[k] == '.') {
        ++k;
        while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k;
    }
    // At least one digit is needed, so a lone sign or point gives 0, while ".5" and "5." go on.
    // Past this line the cut text is not empty and its first character can be read.
    if (k == cyfryOd || (k == cyfryOd + 1 && t[cyfryOd] == '.')) return 0.0;
    std::string liczba = t.substr(i, k - i);
    if (liczba[0] == '+') liczba.erase(0, 1);
    return czytajLiczbe(liczba);
}

// Writes two small digits for each byte, high half first; the unsigned loop variable keeps both
// indexes within 0 to 15.
std::string naHex(std::string_view t)
{
    static const char* cyfry = "0123456789abcdef";
    std::string w;
    w.reserve(t.size() * 2);
    for (unsigned char c : t) {
        w += cyfry[c >> 4];
        w += cyfry[c & 15];
    }
    return w;
}

// Takes back just what naHex writes: an odd length, a capital such as in "4F" or any other
// character gives no result. "c5" is 12 * 16 + 5 = 197.
std::optional<std::string> zHex(std::string_view t)
{
    if (t.size() % 2) return std::nullopt;
    std::string w;
    w.reserve(t.size() / 2);
    for (std::size_t i = 0; i < t.size(); i += 2) {
        int c = 0;
        for (std::size_t j = i; j < i + 2; ++j) {
            const char z = t[j];
            const int n = z >= '0' && z <= '9' ? z - '0' : z >= 'a' && z <= 'f' ? z - 'a' + 10 : -1;
            if (n < 0) return std::nullopt;
            c = c * 16 + n;
        }
        w += static_cast<char>(c);
    }
    return w;
}

std::optional<std::int64_t> liczbaCalkowita(std::string_view t)
{
    std::int64_t w = 0;
    const auto [koniec, blad] = std::from_chars(t.data(), t.data() + t.size(), w);
    // The whole text must be the number: from_chars takes no leading blank or plus, "12a" leaves a
    // rest, and a value beyond 64 bits reports an error. All of these give no result.
    if (t.empty() || blad != std::errc() || koniec != t.data() + t.size()) return std::nullopt;
    return w;
}

namespace {

// A blank, an invisible format mark or a dash of any kind: what a number typed, pasted from a
// page or brought by an importer may hold between its digits.
bool separatorNumeru(char32_t z)
{
    switch (z) {
    case U'\t': case U'\n': case U'\v': case U'\f': case U'\r': case U' ': case U'-':
    case 0x0085: case 0x00A0: case 0x00AD: case 0x1680: case 0x180E:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x2060: case 0x2212:
    case 0x3000: case 0xFE58: case 0xFE63: case 0xFEFF: case 0xFF0D:
        return true;
    default:
        // the spaces of every width, the zero-width ones, and the hyphens and dashes
        return (z >= 0x2000 && z <= 0x200D) || (z >= 0x2010 && z <= 0x2015);
    }
}

} // namespace

// Copies the kept characters as their original bytes, not through koduj, so stray bytes come out
// unchanged. "123-456 78" gives "12345678"; other marks, such as a point or a slash, stay.
std::string bezOdstepowIKresek(std::string_view numer)
{
    std::string wynik;
    wynik.reserve(numer.size());
    for (std::size_t i = 0; i < numer.size();) {
        const std::size_t od = i;
        const char32_t z = dekoduj(numer, i);
        // A byte that is no UTF-8 stays as it is: it is no blank of a known kind.
        const bool calyZnak = z < 0x80 || i - od > 1;
        // A lone byte A0 also decodes to 0x00A0, but it took only one byte and is kept; the pair
        // C2 A0 is a true no-break space and is dropped.
        if (!calyZnak || !separatorNumeru(z)) wynik.append(numer.substr(od, i - od));
    }
    return wynik;
}

} // namespace jx
