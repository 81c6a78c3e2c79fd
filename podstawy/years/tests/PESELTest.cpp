/*
 * Checks how a PESEL is validated, read for birth date and sex, normalised and compared. crc, data
 * and plec take the text as it comes and answer separately, so a number with a wrong check digit
 * still yields a date and a sex. normalizuj removes blanks and dashes first, and tenSam compares
 * two numbers in that form.
 */
#include "years/PESEL.h"

#include <gtest/gtest.h>

namespace testy_p_e_s_e_l {

using jx::Data;
using jx::podstawy::PESEL;

TEST(Pesel, BirthDateSexAndCheckDigit)
{
    struct Przypadek {
        const char* numer;
        bool poprawny;
        Data urodzony;
        const char* plec;
    };
    // The month field carries the century: 92 − 80 is December of the 1800s, 41 − 40 January of
    // the 2100s. The tenth digit gives the sex, even for K and odd for M. The date needs six
    // leading digits, the sex eleven characters: 850315 has a date but a blank sex. Length is
    // counted in characters, so the row with ą still has its 4 in tenth place.
    const Przypadek przypadki[] = {
        {"85031512344", true, Data(1985, 3, 15), "K"},
        {"85031512341", false, Data(1985, 3, 15), "K"}, // another last digit
        {"44051401359", true, Data(1944, 5, 14), "M"},
        {"03210567893", true, Data(2003, 1, 5), "M"},
        {"99923100151", true, Data(1899, 12, 31), "M"},
        {"05410111146", true, Data(2105, 1, 1), "K"},
        {"02610111127", true, Data(2202, 1, 1), "K"},
        {"85023012346", true, Data(), "K"}, // 30 February
        {"85130112340", true, Data(), "K"}, // month 13
        {"85200112340", true, Data(), "K"}, // month field 20: month 0 of the 2000s
        {"85031500349", true, Data(1985, 3, 15), "K"},
        {"85031500344", false, Data(1985, 3, 15), "K"},
        {"850315", false, Data(1985, 3, 15), " "},
        {"85031", false, Data(), " "},
        {"", false, Data(), " "},
        {"8503151234", false, Data(1985, 3, 15), " "},
        {"850315123441", false, Data(1985, 3, 15), " "},
        // Read as they come: separators are not removed here.
        {"85-03-15-123-44", false, Data(), " "},
        {" 85031512344", false, Data(), " "},
        // Letters or signs are no digits, whatever they would add up to.
        {"8503151234A", false, Data(1985, 3, 15), "K"},
        {"AB031512344", false, Data(), "K"},
        {"8503151234+", false, Data(1985, 3, 15), "K"},
        {"850315123X4", false, Data(1985, 3, 15), " "},
        {"85031512ą44", false, Data(1985, 3, 15), "K"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string("\"") + p.numer + "\"");
        EXPECT_EQ(PESEL::crc(p.numer), p.poprawny);
        EXPECT_EQ(PESEL::data(p.numer), p.urodzony) << PESEL::data(p.numer).iso();
        EXPECT_EQ(PESEL::plec(p.numer), p.plec);
    }
}

// After the separators go, only the length and the placeholder are tested; neither the digits nor
// the check digit are, which is why letters pass.
TEST(Pesel, NormalisingKeepsOnlyElevenCharacterNumbers)
{
    struct Przypadek {
        const char* numer;
        const char* wynik;
    };
    const Przypadek przypadki[] = {
        {"85031512344", "85031512344"},
        {"85-03-15-123-44", "85031512344"},
        {" 850315 12344 ", "85031512344"},
        {"99999999999", ""}, // stands for no number
        {"999-999-999-99", ""},
        {"8503151234", ""},
        {"850315123441", ""},
        {"", ""},
        {"ąęółżźćńśĄĘ", "ąęółżźćńśĄĘ"}, // eleven characters, not bytes
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(PESEL::normalizuj(p.numer), p.wynik) << "\"" << p.numer << "\"";
}

// Two stored PESELs are one number whatever blanks or dashes of any kind they are written with;
// an empty or placeholder number is nobody's.
TEST(Pesel, TwoNumbersAreOneWithoutTheirBlanksOfAnyKind)
{
    for (const char* z : {" ", "-", "\u00A0", "\u2009", "\u202F", "\u2013", "\u200B"}) {
        const std::string numer = std::string("900515") + z + "12340";
        EXPECT_EQ(PESEL::normalizuj(numer), "90051512340") << numer;
        EXPECT_TRUE(PESEL::tenSam(numer, "90051512340")) << numer;
        EXPECT_TRUE(PESEL::tenSam(" 90051512340", numer)) << numer;
    }
    EXPECT_FALSE(PESEL::tenSam("90051512340", "90051512341"));
    EXPECT_FALSE(PESEL::tenSam("", ""));
    EXPECT_FALSE(PESEL::tenSam("99999999999", "99999999999"));
    // Ten digits normalise to an empty text, and two empty texts are not the same number, although
    // the inputs are identical.
    EXPECT_FALSE(PESEL::tenSam("9005151234", "9005151234"));
}

TEST(Pesel, OnlyElevenDigitsCanPass)
{
    const std::string cyfry = "8503151234412345";
    // Lengths 0 to 16 are tried. From six digits on the date is readable, also beyond eleven,
    // where the number itself is refused.
    for (std::size_t dlugosc = 0; dlugosc <= cyfry.size(); ++dlugosc) {
        const std::string numer = cyfry.substr(0, dlugosc);
        EXPECT_EQ(PESEL::crc(numer), dlugosc == 11) << numer;
        EXPECT_EQ(PESEL::plec(numer), dlugosc == 11 ? "K" : " ") << numer;
        EXPECT_EQ(PESEL::data(numer).pusta(), dlugosc < 6) << numer;
        EXPECT_EQ(PESEL::normalizuj(numer), dlugosc == 11 ? numer : "") << numer;
    }
}

} // namespace testy_p_e_s_e_l
