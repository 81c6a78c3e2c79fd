/*
 * Pins down the text, number and tax-number functions by comparing their results with fixed
 * values. Texts are UTF-8 held in std::string, so much of the checking is that lengths, positions
 * and widths count characters while damaged bytes survive. The number tests cover rounding on the
 * decimal value, formatting to a width and reading back from text. The tax-number tests follow one
 * path: blanks and dashes go, the prefix goes, and then the digits are judged. The tests share no
 * state and can run in any order.
 */
#include "BladWykonania.h"
#include "NumerNip.h"
#include "Tekst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace testy_tekst {

using namespace jx;

TEST(Tekst, LengthsAndCutsCountCharactersOfPolishTexts)
{
    // Twelve characters with the blank, but more bytes, since each Polish letter takes two; a
    // function counting bytes would fail here.
    const std::string t = "Zażółć gęślą";
    EXPECT_EQ(LEN(t), 12u);
    EXPECT_EQ(LEFT(t, 4), "Zażó");
    EXPECT_EQ(RIGHT(t, 5), "gęślą");
    // Positions count from 1, so this takes characters 3 to 6.
    EXPECT_EQ(SUBSTR(t, 3, 4), "żółć");
    EXPECT_EQ(SUBSTR(t, 8), "gęślą");
    // A negative start counts from the end: -3 begins at the third character from the last.
    EXPECT_EQ(SUBSTR(t, -3), "ślą");
    EXPECT_EQ(SUBSTR(t, 20), "");
    // A start of 0 acts as the first character and does not shorten the cut.
    EXPECT_EQ(SUBSTR(t, 0, 2), "Za");
    EXPECT_EQ(LEFT(t, 0), "");
    EXPECT_EQ(LEFT(t, 100), t);
    EXPECT_EQ(AT("ół", t), 4u);
    EXPECT_EQ(AT("x", t), 0u);
    // An empty text sought is reported as not found, the same 0 as for a missing one.
    EXPECT_EQ(AT("", t), 0u);
    EXPECT_EQ(RAT("ą", "ąbą"), 3u);
}

TEST(Tekst, InvalidBytesAreKeptAndCounted)
{
    // The literal is split because a hex escape takes in every hex digit after it, and "b" is one.
    const std::string zly = "a\xFF" "b";
    EXPECT_EQ(LEN(zly), 3u);
    EXPECT_EQ(LEFT(zly, 2), "a\xFF");
    EXPECT_EQ(UPPER(zly).size(), 4u); // the stray byte comes back as a two-byte letter, nothing is dropped
}

TEST(Tekst, LengthsAndTrimsOfLongAndBrokenTexts)
{
    // Runs of plain ASCII, two-byte letters, longer characters and broken sequences in every
    // position a counter taking several bytes at once could miss.
    const std::vector<std::pair<std::string, std::size_t>> dlugosci = {
        {"", 0},
        {"abcdefgh", 8},
        {"abcdefghijklmnopq", 17},
        {"abcdefgżółć", 11},
        {"żółćabcdefgh", 12},
        {"ab\xC3", 3},
        {"\xC3" "a", 2},
        {"\xE2\x82\xACuro", 4},
        {"\xF0\x9F\x98\x80!", 2},
        {"\xC0\x80", 1},
        {"\x80\x80", 2},
        {"\xE2\x82" "abcdefgh", 10},
        {"abcdefg\xC5", 8},
    };
    // A broken sequence counts byte by byte: a lone lead byte before "a" gives 2, and two bytes of
    // an unfinished three-byte character before eight letters give 10. The pair C0 80 counts as 1,
    // while two stray continuation bytes count as 2.
    for (const auto& [t, n] : dlugosci)
        EXPECT_EQ(LEN(t), n) << t;
    const std::string odstepy(16, ' ');
    EXPECT_EQ(RTRIM("x" + odstepy + odstepy + "\t"), "x");
    EXPECT_EQ(RTRIM("ab\t" + odstepy), "ab");
    // Mixed blanks, tabs and line ends go from the end only; the tab between the letters stays.
    EXPECT_EQ(RTRIM("a\tb   \t" + odstepy + "\r\n"), "a\tb");
    EXPECT_EQ(RTRIM("   \t" + odstepy), "");
    EXPECT_EQ(ALLTRIM(odstepy + " Łódź  " + odstepy), "Łódź");
}

TEST(Tekst, PaddingAndTrimming)
{
    struct Przypadek {
        std::string wynik, oczekiwany;
    };
    // Widths are in characters. When PADC has an odd number of blanks to add, the extra one goes
    // on the right: "łąk" in 6 gets one before and two after. A text too long keeps its left part
    // even in PADL. STRTRAN does not search its own replacement again, deletes when none is given,
    // and leaves the text alone when the sought text is empty.
    const Przypadek przypadki[] = {
        {PADR("łąka", 6), "łąka  "},
        {PADL("łąka", 6), "  łąka"},
        {PADC("łą", 6), "  łą  "},
        {PADC("łąk", 6), " łąk  "},
        {PADR("łąka", 2), "łą"},
        {PADL("łąka", 2), "łą"},
        {PADR("7", 3, "0"), "700"},
        {PADL("7", 3, "0"), "007"},
        {PADL("7", 3, "ż"), "żż7"},
        {FILL("ab", 4), "ab  "},
        {PADR("x", 0), ""},
        {ALLTRIM("  ść \t\r\n"), "ść"},
        {RTRIM("  a  "), "  a"},
        {LTRIM("  a  "), "a  "},
        {TRIM("a "), "a"},
        {SPACE(3), "   "},
        {SPACE(-1), ""},
        {REPLICATE("ó", 3), "óóó"},
        {REPLICATE("ab", 0), ""},
        {STRTRAN("a-b-c", "-", "--"), "a--b--c"},
        {STRTRAN("a-b-c", "-"), "abc"},
        {STRTRAN("abc", "", "x"), "abc"},
    };
    for (const auto& p : przypadki) EXPECT_EQ(p.wynik, p.oczekiwany);
}

TEST(Tekst, CaseFoldingHandlesEveryPolishLetter)
{
    EXPECT_EQ(UPPER("zażółć gęślą jaźń"), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
    EXPECT_EQ(LOWER("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"), "zażółć gęślą jaźń");
    EXPECT_EQ(UPPER("ąćęłńóśźż"), "ĄĆĘŁŃÓŚŹŻ");
    EXPECT_EQ(LOWER("ĄĆĘŁŃÓŚŹŻ"), "ąćęłńóśźż");
    // A letter outside the Polish alphabet is folded too, and digits and blanks pass through.
    EXPECT_EQ(UPPER("müller 123"), "MÜLLER 123");
    EXPECT_EQ(BEZPOLSKICHZNAKOW("Łódź, Żółć, ŚĆIĘĄŃ"), "Lodz, Zolc, SCIEAN");
}

TEST(Tekst, SplittingAndCounting)
{
    // Empty pieces are kept, between two separators as well as after the last one. Only an empty
    // text gives no pieces at all, rather than one empty piece.
    EXPECT_EQ(ASPLIT("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(ASPLIT("a;b;", ";"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_TRUE(ASPLIT("", ",").empty());
    EXPECT_EQ(ASPLIT("a::b", "::"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(DIGITCOUNT("+48 (22) 123-45-67"), 11u);
    EXPECT_EQ(COUNTIN("a.b.c", "."), 2u);
    EXPECT_TRUE(STARTSWITH("PL123", "PL"));
    // A text shorter than the prefix is simply no match; the comparison must not run past its end.
    EXPECT_FALSE(STARTSWITH("P", "PL"));
    EXPECT_TRUE(ENDSWITH("plik.DBF", ".DBF"));
    EXPECT_FALSE(ENDSWITH("F", ".DBF"));
}

TEST(Zaokraglij, RoundsHalfAwayFromZeroOnTheDecimalValue)
{
    struct Przypadek {
        double wartosc;
        int miejsca;
        double oczekiwana;
    };
    // The double written 2.675 is slightly below that value, so rounding the stored binary value
    // would give 2.67; the decimal the user sees is what counts, hence 2.68. Values truly below
    // the half, such as 2.674999, still go down. Negative places round left of the point: with -1,
    // 1235 becomes 1240.
    const Przypadek przypadki[] = {
        {2.675, 2, 2.68},       {-2.675, 2, -2.68},     {1.005, 2, 1.01},         {-1.005, 2, -1.01},
        {0.285, 2, 0.29},       {-0.285, 2, -0.29},     {1234567.125, 2, 1234567.13}, {-1234567.125, 2, -1234567.13},
        {2.5, 0, 3.0},          {-2.5, 0, -3.0},        {0.5, 0, 1.0},            {-0.5, 0, -1.0},
        {2.4999, 0, 2.0},       {2.674999, 2, 2.67},    {1.0049999, 2, 1.0},      {0.0, 2, 0.0},
        {1.23456, 4, 1.2346},   {12.3456785, 4, 12.3457}, {1234.5, -1, 1230.0},    {1235.0, -1, 1240.0},
        {0.045, 2, 0.05},       {8.345, 2, 8.35},       {10.075, 2, 10.08},       {-0.005, 2, -0.01},
        {1e300, 2, 1e300},      {0.1 + 0.2, 2, 0.3},    {100.0, 2, 100.0},        {0.004, 2, 0.0},
    };
    for (const auto& p : przypadki) {
        const double r = ZAOKRAGLIJ(p.wartosc, p.miejsca);
        EXPECT_EQ(r, p.oczekiwana) << p.wartosc << " to " << p.miejsca;
        // -0.0 equals 0.0, so the comparison above cannot tell them apart; only the sign bit shows
        // it.
        EXPECT_FALSE(std::signbit(r) && r == 0) << "negative zero from " << p.wartosc;
    }
    // Two rounded amounts of equal value are equal doubles, whatever the path to them.
    EXPECT_EQ(ZAOKRAGLIJ(0.1 * 3, 2), ZAOKRAGLIJ(0.3, 2));
    // The sum is a little more than the double 3.3, and rounding must land on exactly that double.
    EXPECT_EQ(ZAOKRAGLIJ(1.1 + 2.2, 2), 3.3);
}

TEST(Liczby, STRAndSTRZEROAndSTRTRIM)
{
    struct Przypadek {
        std::string wynik, oczekiwany;
    };
    // A number that does not fit is shown as stars, never cut: 12345 in width 3 gives "***". The
    // default width is 10. A minus sign takes one place of the width, so STRZERO(-5, 4) is "-005",
    // and a value rounded to zero loses its sign. Without a count of decimals STRTRIM drops
    // trailing zeros; with one it keeps them, as in "12.00".
    const Przypadek przypadki[] = {
        {STR(123.456, 10, 2), "    123.46"},
        {STR(-5, 4), "  -5"},
        {STR(12345, 3), "***"},
        {STR(2.675, 6, 2), "  2.68"},
        {STR(-0.001, 6, 2), "  0.00"},
        {STR(42), "        42"},
        {STRZERO(5, 3), "005"},
        {STRZERO(-5, 4), "-005"},
        {STRZERO(2026, 4), "2026"},
        {STRZERO(7.5, 5, 1), "007.5"},
        {STRTRIM(12.5), "12.5"},
        {STRTRIM(12.0), "12"},
        {STRTRIM(0.1 + 0.2), "0.3"},
        {STRTRIM(12.345, std::nullopt, 2), "12.35"},
        {STRTRIM(12, std::nullopt, 2), "12.00"},
        {STRTRIM(-0.0), "0"},
        {STRTRIM(Wartosc("  ab  ")), "ab"},
        {STRTRIM(Wartosc(true)), ".T."},
    };
    for (const auto& p : przypadki) EXPECT_EQ(p.wynik, p.oczekiwany);
}

TEST(Liczby, VALReadsTheLeadingNumber)
{
    struct Przypadek {
        std::string tekst;
        double oczekiwana;
    };
    // Reading skips leading blanks and stops at the first character that cannot continue the
    // number. Only a dot is a decimal point, so "1,5" reads as 1. A text with no digits gives 0
    // and no error.
    const Przypadek przypadki[] = {
        {"123", 123},   {"  12.5abc", 12.5}, {"-7", -7},   {"+3", 3},  {"abc", 0}, {"", 0},
        {"1,5", 1},     {".5", 0.5},         {"12.", 12},  {"-", 0},   {".", 0},   {"007", 7},
        {"2026 rok", 2026},
    };
    for (const auto& p : przypadki) EXPECT_EQ(VAL(p.tekst), p.oczekiwana) << p.tekst;
}

TEST(Tekst, HexKeepsEveryByteAndRefusesWhatIsNotItsDigits)
{
    std::string wszystkie;
    // The counter is an int because an unsigned char could never reach 256. The text includes the
    // zero byte, which must not end it early.
    for (int b = 0; b < 256; ++b)
        wszystkie += static_cast<char>(b);
    EXPECT_EQ(jx::naHex("Aż\n"), "41c5bc0a");
    EXPECT_EQ(jx::zHex(jx::naHex(wszystkie)), wszystkie);
    // Empty input is a valid result holding an empty text, unlike the refusals below, which hold
    // no value.
    EXPECT_EQ(jx::zHex(""), std::string());
    // Refused in turn: an odd length, a letter beyond f, an upper-case digit, a blank and a sign.
    // naHex writes lower case, and zHex takes nothing else.
    for (const char* zly : {"4", "4g", "4A", "41 ", "-1"})
        EXPECT_FALSE(jx::zHex(zly).has_value()) << zly;
}

TEST(Tekst, AWholeIntegerIsOnlyDigitsWithinSixtyFourBits)
{
    EXPECT_EQ(jx::liczbaCalkowita("0"), 0);
    EXPECT_EQ(jx::liczbaCalkowita("-12"), -12);
    // The largest 64-bit value passes, and the same number plus one, in the list below, must be
    // refused rather than wrap round.
    EXPECT_EQ(jx::liczbaCalkowita("9223372036854775807"), INT64_MAX);
    for (const char* zly : {"", "-", "+1", " 1", "1 ", "1.5", "0x10", "9223372036854775808", "12a"})
        EXPECT_FALSE(jx::liczbaCalkowita(zly).has_value()) << zly;
}

// The one check of a tax number: an empty one proves no company, and only ten digits with their
// check digit pass; cyfryNip drops the prefix only when asked, as a company's row may hold it.
TEST(Tekst, ATaxNumberIsValidOnlyWithTenDigitsAndItsCheckDigit)
{
    struct Przypadek {
        const char* numer;
        bool poprawny;
        const char* cyfry; // without the prefix
    };
    const Przypadek przypadki[] = {
        {"1234563218", true, "1234563218"},     {"123-456-32-18", true, "1234563218"},
        {" 526 025 09 95 ", true, "5260250995"}, {"", false, ""},
        {"   ", false, ""},                     {"-", false, ""},
        {"1234563219", false, "1234563219"},    {"123456321", false, "123456321"},
        {"12345632181", false, "12345632181"},  {"PL1234563218", true, "1234563218"},
        {"12345632I8", false, "12345632I8"},    {"1234567890", false, "1234567890"},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(jx::poprawnyNip(p.numer), p.poprawny) << "\"" << p.numer << "\"";
        EXPECT_EQ(jx::cyfryNip(p.numer, true), p.cyfry) << "\"" << p.numer << "\"";
    }
    // Asked to keep the prefix, it still removes the blank.
    EXPECT_EQ(jx::cyfryNip("PL 123", false), "PL123");
}

// A number pasted from a page or brought by an importer holds blanks and dashes of every kind:
// none of them is part of it. A byte that is no UTF-8 stays, so that it is still refused.
TEST(Tekst, ANumberLosesEveryKindOfBlankAndDash)
{
    const char* odstepy[] = {" ", "\t", "\u00A0", "\u2009", "\u202F", "\u2007", "\u200B", "\u3000", "\uFEFF",
                             "-", "\u2010", "\u2011", "\u2013", "\u2014", "\u2212", "\u00AD"};
    for (const char* z : odstepy) {
        // The same separator stands between all the groups, so one kind left in place spoils every
        // check below.
        const std::string nip = std::string("725") + z + "180" + z + "11" + z + "26";
        EXPECT_EQ(jx::bezOdstepowIKresek(nip), "7251801126") << nip;
        EXPECT_EQ(jx::nipNormalny(nip), "7251801126") << nip;
        // A separator right after the prefix must not hide the prefix.
        EXPECT_EQ(jx::nipNormalny(std::string("PL") + z + nip), "7251801126") << nip;
        EXPECT_TRUE(jx::tenSamNip(nip, "7251801126")) << nip;
        EXPECT_EQ(jx::cyfryNip(nip), "7251801126") << nip;
    }
    // A0 alone is only the second byte of the UTF-8 no-break blank, so it must not be taken for
    // one.
    EXPECT_EQ(jx::bezOdstepowIKresek("12\xA0" "34"), "12\xA0" "34");
    EXPECT_EQ(jx::bezOdstepowIKresek("Łódź 1"), "Łódź1");
}

// Every proof of a company and every NIP field judge a number by this one rule: the spellings
// people type are one number, and the placeholders a check digit cannot catch are no number.
TEST(Tekst, ATaxNumberIsJudgedInOneNormalFormAndPlaceholdersAreRefused)
{
    struct Przypadek {
        const char* numer;
        bool poprawny;
        const char* normalny;
    };
    // The repeated digits pass the checksum: zeros sum to 0, ones to 45 (remainder 1) and nines to
    // 405 (remainder 9), so they need a refusal of their own. Only one PL prefix is removed, in
    // either case; a second one, or another country's letters, stays and makes the number invalid.
    // The normal form is returned for invalid numbers too, so it proves nothing by itself.
    const Przypadek przypadki[] = {
        {"7740001454", true, "7740001454"},       {"PL 774-000-14-54", true, "7740001454"},
        {"pl7740001454", true, "7740001454"},     {"774 000\t14 54", true, "7740001454"},
        {"0000000000", false, "0000000000"},      {"000-000-00-00", false, "0000000000"},
        {"1111111111", false, "1111111111"},      {"9999999999", false, "9999999999"},
        {"PL0000000000", false, "0000000000"},    {"DE7740001454", false, "DE7740001454"},
        {"PLPL7740001454", false, "PL7740001454"}, {"774000145", false, "774000145"},
        {"A7740001454", false, "A7740001454"},    {"", false, ""},
        // Pasted from a PDF or a web page: no-break and thin blanks, en and em dashes, the minus.
        {"PL\u00a0774\u2013000\u202f14\u201454", true, "7740001454"},
        {"774\u2212000\u200914\u3000 54\u2010", true, "7740001454"},
        {"pL 7740001454", true, "7740001454"},
        // Separators and the prefix alone are no number at all.
        {"PL", false, ""}, {"pl-", false, ""}, {" \u2013 ", false, ""}, {"--", false, ""},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(jx::poprawnyNip(p.numer), p.poprawny) << "\"" << p.numer << "\"";
        EXPECT_EQ(jx::nipNormalny(p.numer), p.normalny) << "\"" << p.numer << "\"";
    }
    // One company only by two valid numbers that agree; a placeholder on both sides proves nothing.
    EXPECT_TRUE(jx::tenSamNip("PL 774-000-14-54", "7740001454"));
    // Equal texts are not enough: each side must be valid first.
    for (const char* zastepczy : {"0000000000", "1111111111", "9999999999", ""})
        EXPECT_FALSE(jx::tenSamNip(zastepczy, zastepczy)) << zastepczy;
    // Both numbers are valid here, so only the difference between them can refuse the match.
    EXPECT_FALSE(jx::tenSamNip("7740001454", "1234563218"));
}

} // namespace testy_tekst
