#include "KodowanieZnakow.h"
#include "LiniaUstawien.h"

#include "BladWykonania.h"
#include "Tekst.h"

#include <iconv.h>

#if defined(__x86_64__)
#include <immintrin.h>
#define JX_WEKTORY 1
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstring>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace jx {

namespace {

// Whether the processor has the byte permutes and packing the vector decoder uses.
bool procesorMaWektory()
{
#ifdef JX_WEKTORY
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
           __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("popcnt");
#else
    return false;
#endif
}

char32_t dekodujZnak(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto dalszy = [&](std::size_t k) -> int {
        if (i + k >= s.size()) return -1;
        const auto b = static_cast<unsigned char>(s[i + k]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int ile = 0;
    char32_t z = 0;
    if ((b0 & 0xE0) == 0xC0) {
        ile = 1;
        z = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        ile = 2;
        z = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        ile = 3;
        z = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= ile; ++k) {
        const int d = dalszy(static_cast<std::size_t>(k));
        if (d < 0) {
            ++i;
            return 0xFFFD;
        }
        z = (z << 6) | static_cast<char32_t>(d);
    }
    i += static_cast<std::size_t>(ile) + 1;
    return z;
}

std::string utf8Znaku(char32_t z)
{
    std::string w;
    if (z < 0x80) {
        w.push_back(static_cast<char>(z));
    } else if (z < 0x800) {
        w.push_back(static_cast<char>(0xC0 | (z >> 6)));
        w.push_back(static_cast<char>(0x80 | (z & 0x3F)));
    } else if (z < 0x10000) {
        w.push_back(static_cast<char>(0xE0 | (z >> 12)));
        w.push_back(static_cast<char>(0x80 | ((z >> 6) & 0x3F)));
        w.push_back(static_cast<char>(0x80 | (z & 0x3F)));
    } else {
        w.push_back(static_cast<char>(0xF0 | (z >> 18)));
        w.push_back(static_cast<char>(0x80 | ((z >> 12) & 0x3F)));
        w.push_back(static_cast<char>(0x80 | ((z >> 6) & 0x3F)));
        w.push_back(static_cast<char>(0x80 | (z & 0x3F)));
    }
    return w;
}

// The letters in Polish alphabetical order, each capital before its small letter.
constexpr char32_t kAlfabet[] = U"AaĄąBbCcĆćDdEeĘęFfGgHhIiJjKkLlŁłMmNnŃńOoÓóPpQqRrSsŚśTtUuVvWwXxYyZzŹźŻż";

} // namespace

std::uint32_t wagaZnaku(char32_t znak)
{
    if (znak < U'A') return znak;
    for (std::uint32_t i = 0; kAlfabet[i] != 0; ++i)
        if (kAlfabet[i] == znak) return 0x100 + i;
    return 0x200 + static_cast<std::uint32_t>(znak);
}

int porownajTekstyAlfabetycznie(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[j]);
        if (x < 0x80 && y < 0x80 && x == y) { // the common case: one equal ASCII character
            ++i;
            ++j;
            continue;
        }
        const std::uint32_t wx = wagaZnaku(dekodujZnak(a, i)), wy = wagaZnaku(dekodujZnak(b, j));
        if (wx != wy) return wx < wy ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    // Only bytes that are no UTF-8 (read as one replacement character) can get here unequal.
    const int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

KodowanieZnakow::KodowanieZnakow(std::string nazwa, std::uint8_t bajtJezyka,
                                 std::span<const std::pair<std::uint8_t, char32_t>> zmiany)
    : nazwa_(std::move(nazwa)), bajtJezyka_(bajtJezyka)
{
    iconv_t cd = iconv_open("UTF-8", nazwa_.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) throw BladWykonania("Brak konwersji strony kodowej " + nazwa_);
    for (int b = 0; b < 256; ++b) {
        char wej = static_cast<char>(b);
        char wyj[8] = {};
        char* pw = &wej;
        char* po = wyj;
        std::size_t lw = 1, lo = sizeof wyj;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // The flush gives what a converter holds back for marks that might follow (the
        // Hebrew and Vietnamese code pages do).
        if (iconv(cd, &pw, &lw, &po, &lo) == static_cast<std::size_t>(-1) ||
            iconv(cd, nullptr, nullptr, &po, &lo) == static_cast<std::size_t>(-1) || po == wyj)
            doUtf8_[b].assign(1, '?'); // an undefined byte of the code page
        else
            doUtf8_[b] = std::string(wyj, po);
    }
    iconv_close(cd);
    for (const auto& [bajt, znak] : zmiany)
        doUtf8_[bajt] = utf8Znaku(znak);
    for (int b = 0; b < 256; ++b) {
        if (doUtf8_[b].empty() || doUtf8_[b].size() > 4) {
            stalaSzerokosc_ = false;
            continue;
        }
        std::memcpy(znaki_[b].bajty, doUtf8_[b].data(), doUtf8_[b].size());
        znaki_[b].dlugosc = static_cast<std::uint8_t>(doUtf8_[b].size());
        if (doUtf8_[b].size() > 3) {
            trzyBajty_ = false;
            continue;
        }
        std::uint32_t z = 0;
        std::memcpy(&z, doUtf8_[b].data(), doUtf8_[b].size());
        znaki3_[b] = z | static_cast<std::uint32_t>(doUtf8_[b].size()) << 24;
    }
    trzyBajty_ = trzyBajty_ && stalaSzerokosc_;
    wektorowo_ = trzyBajty_ && procesorMaWektory();
    for (int b = 0; b < 128; ++b)
        wektorowo_ = wektorowo_ && znaki3_[b] == (static_cast<std::uint32_t>(b) | 1u << 24);
    for (int b = 128; b < 256; ++b) {
        for (int k = 0; k < 3; ++k)
            wektory_[128 * k + (b - 128)] = static_cast<std::uint8_t>(znaki3_[b] >> (8 * k));
        wektory_[3 * 128 + (b - 128)] = static_cast<std::uint8_t>(znaki3_[b] >> 24);
    }
    for (int b = 255; b >= 0; --b) {
        std::size_t i = 0;
        if (doUtf8_[b] == "?" && b != '?') continue;
        zUnicode_[dekodujZnak(doUtf8_[b], i)] = static_cast<char>(b);
    }
    // Bytes in the order of their characters; bytes of one character (the undefined ones,
    // all "?") follow in their own order, so the order stays a permutation.
    std::array<std::pair<std::uint32_t, int>, 256> wagi;
    for (int b = 0; b < 256; ++b) {
        std::size_t i = 0;
        wagi[b] = {wagaZnaku(dekodujZnak(doUtf8_[b], i)), b};
    }
    std::sort(wagi.begin(), wagi.end());
    for (int miejsce = 0; miejsce < 256; ++miejsce)
        kolejnosc_[wagi[miejsce].second] = static_cast<std::uint8_t>(miejsce);
}

namespace {

// The published language-driver bytes of dBASE, FoxPro and the BDE with their code pages.
// Several bytes name one code page (CP852 is 0x1F Czech, 0x22 Hungarian, 0x23 Polish, 0x40
// Romanian, 0x64 Eastern European, 0x87 Slovak); a code page without a conversion here
// has no iconv name and is refused with its own name.
struct BajtJezyka {
    std::uint8_t bajt;
    const char* iconv; // nullptr: known, not converted
    const char* opis;
};
constexpr BajtJezyka kBajtyJezyka[] = {
    {0x01, "CP437", "CP437"},
    {0x02, "CP850", "CP850"},
    {0x03, "CP1252", "CP1252"},
    {0x04, "MACINTOSH", "Macintosh Roman"},
    {0x08, "CP865", "CP865"},
    {0x09, "CP437", "CP437"},
    {0x0A, "CP850", "CP850"},
    {0x0B, "CP437", "CP437"},
    {0x0D, "CP437", "CP437"},
    {0x0E, "CP850", "CP850"},
    {0x0F, "CP437", "CP437"},
    {0x10, "CP850", "CP850"},
    {0x11, "CP437", "CP437"},
    {0x12, "CP850", "CP850"},
    {0x13, nullptr, "CP932 (wielobajtowa)"},
    {0x14, "CP850", "CP850"},
    {0x15, "CP437", "CP437"},
    {0x16, "CP850", "CP850"},
    {0x17, "CP865", "CP865"},
    {0x18, "CP437", "CP437"},
    {0x19, "CP437", "CP437"},
    {0x1A, "CP850", "CP850"},
    {0x1B, "CP437", "CP437"},
    {0x1C, "CP863", "CP863"},
    {0x1D, "CP850", "CP850"},
    {0x1F, "CP852", "CP852"},
    {0x20, nullptr, "CP867 (Kamenický)"},
    {0x22, "CP852", "CP852"},
    {0x23, "CP852", "CP852"},
    {0x24, "CP860", "CP860"},
    {0x25, "CP850", "CP850"},
    {0x26, "CP866", "CP866"},
    {0x37, "CP850", "CP850"},
    {0x40, "CP852", "CP852"},
    {0x4D, nullptr, "CP936 (wielobajtowa)"},
    {0x4E, nullptr, "CP949 (wielobajtowa)"},
    {0x4F, nullptr, "CP950 (wielobajtowa)"},
    {0x50, "CP874", "CP874"},
    {0x56, nullptr, "CP932 (wielobajtowa)"},
    {0x57, "CP1252", "CP1252"},
    {0x58, "CP1252", "CP1252"},
    {0x59, "CP1252", "CP1252"},
    {0x5E, "CP437", "CP437"},
    {0x5F, "CP437", "CP437"},
    {0x60, "CP850", "CP850"},
    {0x61, "CP1252", "CP1252"},
    {0x62, "CP1252", "CP1252"},
    {0x64, "CP852", "CP852"},
    {0x65, "CP866", "CP866"},
    {0x66, "CP865", "CP865"},
    {0x67, "CP861", "CP861"},
    {0x68, nullptr, "CP895 (Kamenický)"},
    {0x69, "CP437", "Mazovia"}, // CP437 with the Polish letters below
    {0x6A, "CP737", "CP737"},
    {0x6B, "CP857", "CP857"},
    {0x78, nullptr, "CP950 (wielobajtowa)"},
    {0x79, nullptr, "CP949 (wielobajtowa)"},
    {0x7A, nullptr, "CP936 (wielobajtowa)"},
    {0x7B, nullptr, "CP932 (wielobajtowa)"},
    {0x7C, "CP874", "CP874"},
    {0x7D, "CP1255", "CP1255"},
    {0x7E, "CP1256", "CP1256"},
    {0x85, "CP862", "CP862"},
    {0x86, "CP737", "CP737"},
    {0x87, "CP852", "CP852"},
    {0x88, "CP857", "CP857"},
    {0x8E, nullptr, "CP868"},
    {0x96, "MAC-CYRILLIC", "Macintosh Cyrillic"},
    {0x97, "MAC-CENTRALEUROPE", "Macintosh Central European"},
    {0x98, nullptr, "Macintosh Greek"},
    {0x9B, "CP1250", "CP1250"},
    {0x9C, "CP850", "CP850"},
    {0xC8, "CP1250", "CP1250"},
    {0xC9, "CP1251", "CP1251"},
    {0xCA, "CP1254", "CP1254"},
    {0xCB, "CP1253", "CP1253"},
};

// Mazovia: CP437 with the Polish letters in place of some of its accented ones.
constexpr std::pair<std::uint8_t, char32_t> kMazovia[] = {
    {0x86, U'ą'}, {0x8D, U'ć'}, {0x8F, U'Ą'}, {0x90, U'Ę'}, {0x91, U'ę'}, {0x92, U'ł'},
    {0x95, U'Ć'}, {0x98, U'Ś'}, {0x9C, U'Ł'}, {0x9E, U'ś'}, {0xA0, U'Ź'}, {0xA1, U'Ż'},
    {0xA3, U'Ó'}, {0xA4, U'ń'}, {0xA5, U'Ń'}, {0xA6, U'ź'}, {0xA7, U'ż'},
};

const BajtJezyka* opisBajtu(std::uint8_t bajt)
{
    for (const auto& b : kBajtyJezyka)
        if (b.bajt == bajt) return &b;
    return nullptr;
}

} // namespace

const KodowanieZnakow& KodowanieZnakow::cp852()
{
    static const KodowanieZnakow k("CP852", 0x64);
    return k;
}

const KodowanieZnakow& KodowanieZnakow::cp1250()
{
    static const KodowanieZnakow& k = *dlaBajtuJezyka(0xC8);
    return k;
}

std::string KodowanieZnakow::tekstPlikuUstawien(std::string_view bajty, bool& wCp1250)
{
    // The file's lines, each read as the settings move reads it; a line no page decides is read
    // in the file's page, else in CP1250, as settings files of the program have always been.
    std::vector<std::string_view> linie;
    for (std::size_t p = 0; p < bajty.size();) {
        std::size_t k = bajty.find('\n', p);
        k = k == std::string_view::npos ? bajty.size() : k + 1;
        linie.push_back(bajty.substr(p, k - p));
        p = k;
    }
    const std::optional<StronaKodowa> strona = stronaPliku(linie);
    wCp1250 = strona == StronaKodowa::Cp1250 || (!strona && !poprawnyUtf8(bajty));
    std::string tekst;
    for (const std::string_view l : linie) {
        const std::optional<std::string> odczyt = liniaPlikuUstawien(l, strona);
        tekst += odczyt ? *odczyt : strona == StronaKodowa::Cp852 ? cp852().doUtf8(l) : cp1250().doUtf8(l);
    }
    return tekst;
}

namespace {

bool polskaLitera(char32_t z)
{
    return std::u32string_view(U"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ").find(z) != std::u32string_view::npos;
}

bool malaLitera(char32_t z)
{
    return (z >= U'a' && z <= U'z') || (z >= 0xDF && z <= 0xFF && z != 0xF7) ||
           std::u32string_view(U"ąćęłńśźżőűřšžťďňčěůĺľŕ").find(z) != std::u32string_view::npos;
}

bool wielkaLitera(char32_t z)
{
    return (z >= U'A' && z <= U'Z') || (z >= 0xC0 && z <= 0xDE && z != 0xD7) ||
           std::u32string_view(U"ĄĆĘŁŃŚŹŻŐŰŘŠŽŤĎŇČĚŮĹĽŔ").find(z) != std::u32string_view::npos;
}

// The small letter of an ASCII or Polish capital; any other character as it is.
char32_t malaPolska(char32_t z)
{
    if (z >= U'A' && z <= U'Z') return z + 32;
    constexpr std::u32string_view wielkie = U"ĄĆĘŁŃÓŚŹŻ", male = U"ąćęłńóśźż";
    const auto p = wielkie.find(z);
    return p == std::u32string_view::npos ? z : male[p];
}

// A letter of a Latin alphabet of Europe. The letters of other scripts and the rare Latin ones
// past them are what bytes of one page read in another give ("ӣ" for CP1250 "ÓŁ" read as UTF-8).
bool litera(char32_t z)
{
    return malaLitera(z) || wielkaLitera(z) || (z >= 0x100 && z <= 0x17F) || (z >= 0x218 && z <= 0x21B);
}

// What a description or a comment may hold besides letters: typographic dashes, quotes, the
// ellipsis, the euro sign and the like.
bool interpunkcja(char32_t z)
{
    return (z >= 0x2010 && z <= 0x2026) || z == 0x2030 || z == 0x2039 || z == 0x203A || z == 0x20AC ||
           z == 0x2122 || z == 0xA0 || z == 0xA7 || z == 0xAB || z == 0xBB || z == 0xB0;
}

// Signs nobody types into a text: the currency sign and the spacing accents ("¨" is CP852's
// "Ę" read in CP1250), beside frames, blocks, controls and other scripts' letters.
bool znakTekstu(char32_t z)
{
    if (z < 0x80) return true;
    if (litera(z) || interpunkcja(z)) return true;
    return z >= 0xA1 && z <= 0xBF && z != 0xA4 && z != 0xA8 && z != 0xB4 && z != 0xB8;
}

bool samogloska(char32_t mala)
{
    return std::u32string_view(U"aeiouyąęó").find(mala) != std::u32string_view::npos;
}

// Whether Polish words put "ć" or "ź" between these neighbours (their small letters, or a blank
// for none): the two share a byte in CP1250 and CP852 as capitals ("DŹWIG" is "DĆWIG" in the
// other page, "ĆMA" "ŹMA"), so their neighbours are what tells the pages apart. Neither is ever
// followed by a vowel.
bool sasiedziCZ(char32_t mala, char32_t przed, char32_t po)
{
    const bool poczatek = !litera(przed), koniec = !litera(po);
    auto w = [](std::u32string_view zbior, char32_t z) { return zbior.find(z) != std::u32string_view::npos; };
    if (mala == U'ć') {
        if (!poczatek && !samogloska(przed) && !w(U"śrł", przed)) return false; // część, ćwierć, żółć
        return koniec || w(poczatek ? U"wm" : U"wmbkds", po);                   // ćma, choćby, pięćset
    }
    if (!poczatek && !samogloska(przed) && przed != U'd') return false; // groźba, dźwig
    if (koniec) return true;
    if (poczatek) return w(U"lrd", po);                          // źle, źródło, źdźbło
    return w(U"dlrnńbmcź", po) || (po == U'w' && przed == U'd'); // weźmie, przyjaźń, dźwig
}

// How well one reading of a line reads as Polish text: its letters count, the more when they
// are Polish; signs no text holds (frames, blocks, controls, accents alone, other scripts'
// letters) count against it, and so do letters where no word has them: a capital after a small
// letter ("pieniĄdza"), a small one among capitals ("ROBIą"), "ń" before a vowel, "ć" or "ź"
// between letters no Polish word puts around them. A byte both pages read as a Polish letter
// decides nothing by itself.
int ocenaOdczytu(const std::u32string& t)
{
    int ocena = 0;
    auto znak = [&t](std::size_t i, std::ptrdiff_t o) -> char32_t {
        const auto j = static_cast<std::ptrdiff_t>(i) + o;
        return j >= 0 && j < static_cast<std::ptrdiff_t>(t.size()) ? t[static_cast<std::size_t>(j)] : U' ';
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char32_t z = t[i];
        if (z < 0x80) continue;
        const char32_t przed = znak(i, -1), po = znak(i, 1);
        if (polskaLitera(z))
            ocena += 3;
        else if (litera(z) || interpunkcja(z))
            ocena += 1;
        else if (!znakTekstu(z))
            ocena -= 3;
        // A letter of its own between blanks is no word ("Kredyt Ś rata" for a dash).
        if (litera(z) && !litera(przed) && !litera(po)) ocena -= polskaLitera(z) ? 4 : 2;
        if (wielkaLitera(z) && malaLitera(przed)) ocena -= 4;
        if (malaLitera(z) && wielkaLitera(przed) && (wielkaLitera(po) || (!litera(po) && wielkaLitera(znak(i, -2)))))
            ocena -= 4;
        // A low quote opens a quotation: after a letter it is another page's letter ("Caf‚").
        if ((z == 0x201A || z == 0x201E) && litera(przed)) ocena -= 3;
        const char32_t mala = malaPolska(z);
        if (mala == U'ń' && std::u32string_view(U"aeiouyąęórlj").find(malaPolska(po)) != std::u32string_view::npos)
            ocena -= 3;
        if ((mala == U'ć' || mala == U'ź') &&
            !sasiedziCZ(mala, litera(przed) ? malaPolska(przed) : U' ', litera(po) ? malaPolska(po) : U' '))
            ocena -= 3;
    }
    return ocena;
}

bool tylkoZnakiTekstu(const std::u32string& t)
{
    return std::all_of(t.begin(), t.end(), znakTekstu);
}

// The readings of a line that exist: UTF-8 when its bytes are UTF-8, CP1250 when it has a
// character for every byte, CP852 always.
struct Odczyty {
    std::optional<std::string> tekst[3];
};

Odczyty odczyty(std::string_view bajty)
{
    Odczyty o;
    if (poprawnyUtf8(bajty)) o.tekst[0] = std::string(bajty);
    bool pelnyCp1250 = true;
    for (const char z : bajty)
        if (static_cast<std::uint8_t>(z) >= 0x80 && KodowanieZnakow::cp1250().doUtf8(std::string_view(&z, 1)) == "?")
            pelnyCp1250 = false;
    if (pelnyCp1250) o.tekst[1] = KodowanieZnakow::cp1250().doUtf8(bajty);
    o.tekst[2] = KodowanieZnakow::cp852().doUtf8(bajty);
    return o;
}

// The pages whose readings of the line are the best (one for a decided line), none when no page
// gives a text: a page is a candidate only where its reading holds Polish text (UTF-8 of text
// signs alone; a code page whose reading beats the others', or CP852 alone giving Polish
// letters where CP1250 cannot read the line).
std::vector<StronaKodowa> najlepszeStrony(std::string_view bajty, Odczyty& o)
{
    o = odczyty(bajty);
    if (o.tekst[0] &&
        (std::all_of(bajty.begin(), bajty.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x80; }) ||
         tylkoZnakiTekstu(naZnaki(*o.tekst[0]))))
        return {StronaKodowa::Utf8};
    int oceny[3] = {0, 0, 0};
    bool jest[3] = {false, false, false};
    for (int s = 0; s < 3; ++s)
        if (o.tekst[s]) {
            const std::u32string znaki = naZnaki(*o.tekst[s]);
            jest[s] = true;
            oceny[s] = ocenaOdczytu(znaki);
            // A reading of signs alone, with no Polish letter, is no reading when CP1250 cannot
            // read the line (a DOS editor's file holds Polish letters, not German ones).
            if (s == 2 && !o.tekst[1] && !std::any_of(znaki.begin(), znaki.end(), polskaLitera)) jest[s] = false;
        }
    // UTF-8 holding signs no text holds is kept only to lose to a page that reads.
    std::vector<StronaKodowa> najlepsze;
    int najlepsza = 0;
    for (int s = 0; s < 3; ++s) {
        if (!jest[s]) continue;
        if (najlepsze.empty() || oceny[s] > najlepsza) {
            najlepsze = {static_cast<StronaKodowa>(s)};
            najlepsza = oceny[s];
        } else if (oceny[s] == najlepsza) {
            najlepsze.push_back(static_cast<StronaKodowa>(s));
        }
    }
    return najlepsze;
}

} // namespace

std::optional<StronaKodowa> stronaLinii(std::string_view bajty)
{
    if (std::all_of(bajty.begin(), bajty.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x80; }))
        return std::nullopt;
    Odczyty o;
    const std::vector<StronaKodowa> strony = najlepszeStrony(bajty, o);
    if (strony.size() != 1) return std::nullopt;
    return strony.front();
}

OdczytLiniiUstawien odczytLiniiUstawien(std::string_view bajty, std::optional<StronaKodowa> stronaPliku)
{
    Odczyty o;
    const std::vector<StronaKodowa> strony = najlepszeStrony(bajty, o);
    OdczytLiniiUstawien wynik;
    if (strony.size() == 1) {
        wynik.tekst = o.tekst[static_cast<int>(strony.front())];
    } else if (strony.size() > 1) {
        if (stronaPliku && std::find(strony.begin(), strony.end(), *stronaPliku) != strony.end())
            wynik.tekst = o.tekst[static_cast<int>(*stronaPliku)];
        else
            wynik.nierozstrzygnieta = true;
    }
    return wynik;
}

std::optional<std::string> liniaPlikuUstawien(std::string_view bajty, std::optional<StronaKodowa> stronaPliku)
{
    return odczytLiniiUstawien(bajty, stronaPliku).tekst;
}

const KodowanieZnakow* KodowanieZnakow::dlaBajtuJezyka(std::uint8_t bajt)
{
    if (bajt == 0x00) return &cp852();
    const BajtJezyka* b = opisBajtu(bajt);
    if (!b || !b->iconv) return nullptr;
    if (std::string_view(b->iconv) == "CP852") return &cp852();
    static std::mutex blokada;
    static std::unique_ptr<KodowanieZnakow> gotowe[256];
    std::lock_guard lock(blokada);
    if (!gotowe[bajt]) {
        if (bajt == 0x69)
            gotowe[bajt] = std::make_unique<KodowanieZnakow>(b->iconv, bajt, kMazovia);
        else
            gotowe[bajt] = std::make_unique<KodowanieZnakow>(b->iconv, bajt);
    }
    return gotowe[bajt].get();
}

std::string KodowanieZnakow::opisBajtuJezyka(std::uint8_t bajt)
{
    const BajtJezyka* b = opisBajtu(bajt);
    return b && !b->iconv ? b->opis : "";
}

void KodowanieZnakow::doUtf8(std::string_view bajty, std::string& wynik) const
{
    wynik.clear();
    wynik.reserve(bajty.size());
    for (char c : bajty) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            wynik.push_back(c);
        else
            wynik += doUtf8_[b];
    }
}

std::size_t KodowanieZnakow::doUtf8(std::string_view bajty, char* cel) const
{
    if (!stalaSzerokosc_) {
        char* w = cel;
        for (char c : bajty) {
            const std::string& z = doUtf8_[static_cast<unsigned char>(c)];
            std::memcpy(w, z.data(), z.size());
            w += z.size();
        }
        return static_cast<std::size_t>(w - cel);
    }
    return doUtf8(bajty, cel, 4 * bajty.size() + 8); // always room enough
}

namespace {

#ifdef JX_WEKTORY
// Where byte 4k + j of the 64 comes from: character k's first UTF-8 byte, then its second
// (from the second source); character k (its third byte, and its length); place j.
alignas(64) constexpr std::array<std::uint8_t, 3 * 64> kUklady = [] {
    std::array<std::uint8_t, 3 * 64> u{};
    for (int k = 0; k < 16; ++k)
        for (int j = 0; j < 4; ++j) {
            u[4 * k + j] = static_cast<std::uint8_t>(j == 1 ? 64 + k : k);
            u[64 + 4 * k + j] = static_cast<std::uint8_t>(k);
            u[128 + 4 * k + j] = static_cast<std::uint8_t>(j);
        }
    return u;
}();

// Sixteen bytes at a step, in registers: each byte's UTF-8 bytes from the tables by a
// permutation of bytes, laid out four to a character, then the ones of each character's
// length packed together and stored at once. The last step takes only the bytes left.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,popcnt"))) std::size_t
doUtf8Wektorowo(const std::uint8_t* tablice, const char* p, std::size_t n, char* cel, std::size_t pojemnosc)
{
    const __m512i t0a = _mm512_load_si512(tablice), t0b = _mm512_load_si512(tablice + 64);
    const __m512i t1a = _mm512_load_si512(tablice + 128), t1b = _mm512_load_si512(tablice + 192);
    const __m512i t2a = _mm512_load_si512(tablice + 256), t2b = _mm512_load_si512(tablice + 320);
    const __m512i tda = _mm512_load_si512(tablice + 384), tdb = _mm512_load_si512(tablice + 448);
    const __m512i uklad01 = _mm512_load_si512(kUklady.data()), uklad2 = _mm512_load_si512(kUklady.data() + 64);
    const __m512i rozciagnij = uklad2, miejsce = _mm512_load_si512(kUklady.data() + 128);
    const __m512i jeden = _mm512_set1_epi8(1);
    std::size_t i = 0, w = 0;
    while (i < n) {
        const std::size_t ile = std::min<std::size_t>(16, n - i);
        const auto m = static_cast<__mmask16>(ile == 16 ? 0xFFFF : (1u << ile) - 1);
        const __m128i x = _mm_maskz_loadu_epi8(m, p + i);
        const __mmask16 wysokie = _mm_movepi8_mask(x);
        const std::size_t wolne = pojemnosc - w;
        if (wysokie == 0) {
            if (wolne < ile) return KodowanieZnakow::kNieMiesci;
            if (wolne >= 16)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(cel + w), x);
            else
                _mm_mask_storeu_epi8(cel + w, m, x);
            w += ile;
            i += ile;
            continue;
        }
        const __m512i z = _mm512_castsi128_si512(x);
        const __m512i b0 = _mm512_mask_blend_epi8(wysokie, z, _mm512_permutex2var_epi8(t0a, z, t0b));
        const __m512i b1 = _mm512_permutex2var_epi8(t1a, z, t1b);
        const __m512i b2 = _mm512_permutex2var_epi8(t2a, z, t2b);
        const __m512i dl = _mm512_mask_blend_epi8(wysokie, jeden, _mm512_permutex2var_epi8(tda, z, tdb));
        __m512i v = _mm512_permutex2var_epi8(b0, uklad01, b1);
        v = _mm512_mask_permutexvar_epi8(v, 0x4444444444444444ull, uklad2, b2);
        const __m512i dlugosci = _mm512_maskz_permutexvar_epi8(~__mmask64{0}, rozciagnij, dl);
        __mmask64 wazne = _mm512_cmplt_epu8_mask(miejsce, dlugosci);
        if (ile < 16) wazne &= (std::uint64_t{1} << (4 * ile)) - 1;
        const __m512i spakowane = _mm512_maskz_compress_epi8(wazne, v);
        const auto dlugosc = static_cast<std::size_t>(std::popcount(static_cast<std::uint64_t>(wazne)));
        if (wolne < dlugosc) return KodowanieZnakow::kNieMiesci;
        if (wolne >= 64)
            _mm512_storeu_si512(cel + w, spakowane);
        else
            _mm512_mask_storeu_epi8(cel + w, (std::uint64_t{1} << dlugosc) - 1, spakowane);
        w += dlugosc;
        i += ile;
    }
    return w;
}

#endif

std::atomic<bool> gWektoryDozwolone{true};

} // namespace

void KodowanieZnakow::pozwolNaWektory(bool pozwol)
{
    gWektoryDozwolone = pozwol;
}

std::size_t KodowanieZnakow::doUtf8(std::string_view bajty, char* cel, std::size_t pojemnosc) const
{
    if (!stalaSzerokosc_) return kNieMiesci;
#ifdef JX_WEKTORY
    if (wektorowo_ && gWektoryDozwolone.load(std::memory_order_relaxed))
        return doUtf8Wektorowo(wektory_.data(), bajty.data(), bajty.size(), cel, pojemnosc);
#endif
    const char* p = bajty.data();
    const std::size_t n = bajty.size();
    char* w = cel;
    char* const koniec = cel + pojemnosc;
    std::size_t i = 0;
    // A character of at most three UTF-8 bytes (every one of a single-byte code page in
    // practice) comes from one 32-bit entry: its bytes, then their number in the top byte.
    // All four are stored; the next character or the room kept free takes the fourth.
    // Read once: the stores below go through char*, which the compiler must assume may
    // change any member.
    const bool trzy = trzyBajty_;
    const std::uint32_t* const znaki3 = znaki3_.data();
    const Znak* const znaki = znaki_.data();
    const auto znak3 = [&](unsigned char c) {
        const std::uint32_t z = znaki3[c];
        std::memcpy(w, &z, 4);
        w += z >> 24;
    };
    // Near the end of the room: exactly the character's bytes, or false when they do not fit.
    const auto znakDokladnie = [&](unsigned char c) {
        const std::size_t dl = znaki[c].dlugosc;
        if (static_cast<std::size_t>(koniec - w) < dl) return false;
        for (std::size_t k = 0; k < dl; ++k)
            w[k] = znaki[c].bajty[k];
        w += dl;
        return true;
    };
    // What eight bytes can take at most, with the four of the last store.
    const std::size_t naSlowo = 8 * (trzy ? 3 : 4) + 4;
    static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
    while (i + 8 <= n) {
        // Eight bytes at a step: plain ASCII ones (most of a field, its trailing blanks
        // always) are copied as they are; a step with any other byte takes all eight
        // through the table, in a fixed sequence with no branch on what the bytes are, so
        // the reads and stores of the eight overlap.
        std::uint64_t slowo;
        std::memcpy(&slowo, p + i, 8);
        if ((slowo & 0x8080808080808080ull) == 0) {
            if (koniec - w < 8) return kNieMiesci;
            std::memcpy(w, &slowo, 8);
            w += 8;
        } else if (static_cast<std::size_t>(koniec - w) >= naSlowo) {
            if (trzy) {
#pragma GCC unroll 8
                for (int k = 0; k < 8; ++k)
                    znak3(static_cast<unsigned char>(slowo >> (8 * k)));
            } else {
                for (int k = 0; k < 8; ++k) {
                    const Znak& z = znaki[(slowo >> (8 * k)) & 0xFF];
                    std::memcpy(w, z.bajty, 4);
                    w += z.dlugosc;
                }
            }
        } else {
            for (std::size_t k = 0; k < 8; ++k)
                if (!znakDokladnie(static_cast<unsigned char>(p[i + k]))) return kNieMiesci;
        }
        i += 8;
    }
    if (i < n && n >= 8) {
        // The last bytes of a field wider than eight: the field's last eight bytes moved
        // down so only the unconverted ones remain; plain ASCII ones go in one store.
        std::uint64_t slowo;
        std::memcpy(&slowo, p + n - 8, 8);
        slowo >>= 8 * (8 - (n - i));
        if ((slowo & 0x8080808080808080ull) == 0 && koniec - w >= 8) {
            std::memcpy(w, &slowo, 8);
            return static_cast<std::size_t>(w - cel) + (n - i);
        }
    }
    // The rest one by one: through the table's four-byte stores while the room holds them.
    if (trzy && static_cast<std::size_t>(koniec - w) >= 3 * (n - i) + 4) {
        for (; i < n; ++i)
            znak3(static_cast<unsigned char>(p[i]));
    }
    for (; i < n; ++i)
        if (!znakDokladnie(static_cast<unsigned char>(p[i]))) return kNieMiesci;
    return static_cast<std::size_t>(w - cel);
}

std::string KodowanieZnakow::doUtf8(std::string_view bajty) const
{
    std::string w;
    doUtf8(bajty, w);
    return w;
}

bool KodowanieZnakow::zUtf8(std::string_view utf8, std::string& w, std::string& brak) const
{
    w.clear();
    w.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            w.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        const std::size_t od = i;
        const char32_t z = dekodujZnak(utf8, i);
        const auto it = zUnicode_.find(z);
        if (it == zUnicode_.end()) {
            if (z == 0xFFFD && utf8.substr(od, i - od) != "\xEF\xBF\xBD") {
                // Bytes that are no UTF-8 (a text read in another code page) are refused as such,
                // never stored as "?": named by their values, which a message can show.
                brak.clear();
                for (std::size_t b = od; b < i; ++b) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(utf8[b]));
                    brak += hex;
                }
                return false;
            }
            brak.assign(utf8.substr(od, i - od));
            return false;
        }
        w.push_back(it->second);
    }
    return true;
}

std::string KodowanieZnakow::zUtf8(std::string_view utf8) const
{
    std::string w;
    w.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            w.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        const char32_t z = dekodujZnak(utf8, i);
        const auto it = zUnicode_.find(z);
        w.push_back(it == zUnicode_.end() ? '?' : it->second);
    }
    return w;
}

} // namespace jx

#undef JX_WEKTORY
