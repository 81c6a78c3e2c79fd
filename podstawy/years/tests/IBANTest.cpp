/*
 * Checks the text handling of bank account numbers: setting the two check digits, the remainder of
 * a long number, the printed form in groups and the plain form. Tables pair inputs with exact
 * answers, and no test leaves anything behind for another, so their order is free. Check digits
 * are tested twice, first against fixed numbers and then by a separate calculation over numbers
 * cut to each length.
 */
#include "years/IBAN.h"

#include "BladWykonania.h"

#include <gtest/gtest.h>

#include <cctype>

namespace testy_i_b_a_n {

using jx::BladWykonania;
using jx::podstawy::IBAN;

// The row "12" shows why the result is padded: with nothing after the check digits, PL00 is read
// as 252100, which leaves 94 by 97, and 98 - 94 = 4 has to be written "04". The answers also fix
// that blanks and dashes go while the case of letters stays.
TEST(Iban, CheckDigitsReplaceWhateverWasGiven)
{
    struct Przypadek {
        const char* numer;
        const char* wynik;
    };
    const Przypadek przypadki[] = {
        {"BE99 5100 0754 7061", "BE62510007547061"},
        {"BE62510007547061", "BE62510007547061"}, // right digits come back unchanged
        {"PL00 1140 0000 1234 5678 9012 3456", "PL62114000001234567890123456"},
        {"PL00-1140-0000-1234-5678-9012-3456", "PL62114000001234567890123456"},
        {"PL62114000001234567890123456", "PL62114000001234567890123456"},
        // The domestic form is computed as Polish and comes back without a country code.
        {"00 1140 0000 1234 5678 9012 3456", "62114000001234567890123456"},
        {"00-1140-0000-1234-5678-9012-3456", "62114000001234567890123456"},
        {"99114000001234567890123456", "62114000001234567890123456"},
        {"00101000712222111111111100", "74101000712222111111111100"},
        {"DE00370400440532013000", "DE89370400440532013000"},
        {"GB00NWBK60161331926819", "GB29NWBK60161331926819"}, // letters inside the domestic number
        // A country code in small letters gets the digits of its capital form.
        {"pl00114000001234567890123456", "pl62114000001234567890123456"},
        {"be99 5100 0754 7061", "be62510007547061"},
        {"gb00nwbk60161331926819", "gb29nwbk60161331926819"},
        // Too short for check digits: cleaned and returned.
        {"", ""},
        {"5", "5"},
        {"BE9", "BE9"},
        {" - ", ""},
        {"12", "04"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(IBAN::calculateCRC(p.numer), p.wynik) << "\"" << p.numer << "\"";
}

namespace {

// An independent check of ISO 13616: the number rearranged, letters as 10..35, leaves 1 by 97.
bool sprawdzCyfryKontrolne(std::string numer)
{
    // A number starting with a digit is taken as Polish. The prefix also makes the shortest input
    // long enough: "04" becomes PL04, and substr(4) throws on fewer than four characters.
    if (!numer.empty() && numer[0] >= '0' && numer[0] <= '9') numer = "PL" + numer;
    const std::string przestawiony = numer.substr(4) + numer.substr(0, 4);
    int reszta = 0;
    for (const char znak : przestawiony) {
        const int wartosc = znak >= '0' && znak <= '9' ? znak - '0' : std::toupper(znak) - 'A' + 10;
        // A letter fills two decimal places, so the remainder shifts by 100 instead of 10. PL04
        // runs 25, 2521 % 97 = 96, 960 % 97 = 87, 874 % 97 = 1. Reducing at each character keeps
        // the int small for a number of any length.
        reszta = (reszta * (wartosc >= 10 ? 100 : 10) + wartosc) % 97;
    }
    return reszta == 1;
}

} // namespace

TEST(Iban, ComputedDigitsValidateAtEveryLength)
{
    const std::string krajowy = "00114000001234567890123456789";
    const std::string miedzynarodowy = "GB00NWBK60161331926819ABCD1234";
    for (std::size_t dlugosc = 0; dlugosc <= krajowy.size(); ++dlugosc) {
        const std::string numer = krajowy.substr(0, dlugosc);
        const std::string wynik = IBAN::calculateCRC(numer);
        // A wrong length ends the test here, before the substr calls below could throw on a short
        // result.
        ASSERT_EQ(wynik.size(), numer.size()) << numer;
        if (dlugosc >= 2) {
            EXPECT_TRUE(sprawdzCyfryKontrolne(wynik)) << wynik;
            EXPECT_EQ(wynik.substr(2), numer.substr(2));
        }
    }
    for (std::size_t dlugosc = 0; dlugosc <= miedzynarodowy.size(); ++dlugosc) {
        const std::string numer = miedzynarodowy.substr(0, dlugosc);
        const std::string wynik = IBAN::calculateCRC(numer);
        ASSERT_EQ(wynik.size(), numer.size()) << numer;
        // After a country code the check digits are the third and fourth characters, so G, GB and
        // GB0 have none to replace and must come back as given.
        if (dlugosc >= 4) {
            EXPECT_TRUE(sprawdzCyfryKontrolne(wynik)) << wynik;
            EXPECT_EQ(wynik.substr(0, 2), "GB");
            EXPECT_EQ(wynik.substr(4), numer.substr(4));
        } else {
            EXPECT_EQ(wynik, numer);
        }
    }
}

// The dividend is text because 18 digits are more than a double holds exactly. Working in parts
// gives the same remainder: 123456 leaves 72, and 72 followed by 789012 leaves 18, as the rows
// expect. The first row is BE99 5100 0754 7061 rearranged with 00 as check digits; its 36 gives 98
// - 36 = 62.
TEST(Iban, ModReducesLongDigitStringsSixAtATime)
{
    struct Przypadek {
        const char* dzielna;
        double dzielnik;
        double reszta;
    };
    const Przypadek przypadki[] = {
        {"510007547061111400", 97, 36},
        {"123456789012", 97, 18},
        {"123456", 97, 72},
        {"000097", 97, 0},
        {"", 97, 0},
        {"3214282912345698765432161182", 97, 1},       // a valid IBAN rearranged leaves 1
        {"99999999999999999999999999999999", 9999, 0}, // the largest divisor that always reduces
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(IBAN::mod(p.dzielna, p.dzielnik), p.reszta) << p.dzielna;
    EXPECT_EQ(IBAN::mod(123456789012.0, 97), 18);
}

TEST(Iban, ModRaisesTheRuntimeErrorWhenARemainderIsTooLong)
{
    struct Przypadek {
        const char* dzielna;
        double dzielnik;
        const char* blad;
    };
    const Przypadek przypadki[] = {
        {"1234567", 100000, "Can not mod 1234567 % 100000"},
        {"98765432", 50000, "Can not mod 98765432 % 50000"},
        {"12", 0, "Can not mod 12 % 0"},
        {"1234567", 0, "Can not mod 1234567 % 0"},
    };
    for (const auto& p : przypadki) {
        try {
            IBAN::mod(p.dzielna, p.dzielnik);
            ADD_FAILURE() << p.dzielna << " % " << p.dzielnik;
        } catch (const BladWykonania& b) {
            // The text is compared whole: the message carries the full dividend as given, and the
            // divisor without decimals although it is a double.
            EXPECT_EQ(b.tekst(), p.blad);
        }
    }
}

// Old separators are dropped before grouping, so misplaced ones do not matter. With a country code
// the first group has four characters, without one it has two, which is why "621" becomes "62 1".
// The Polish letters take two bytes each in UTF-8 and must not be split.
TEST(Iban, PrintedFormInGroupsOfFour)
{
    struct Przypadek {
        const char* numer;
        const char* wynik;
    };
    const Przypadek przypadki[] = {
        {"BE99510007547061", "BE99 5100 0754 7061"},
        {"PL62 1140 0000 12345678 9012 3456", "PL62 1140 0000 1234 5678 9012 3456"},
        {"62 1140 00001234 5678 9012 3456", "62 1140 0000 1234 5678 9012 3456"},
        {"62-1140-0000-1234-5678-9012-3456", "62 1140 0000 1234 5678 9012 3456"},
        {"74101000712222111111111100", "74 1010 0071 2222 1111 1111 1100"},
        {"PL621140000012345678901234567890", "PL62 1140 0000 1234 5678 9012 3456"}, // only 28 shown
        {"62114000001234567890123456789", "62 1140 0000 1234 5678 9012 3456"},      // only 26 shown
        {"621", "62 1"},
        {"PL6", "PL6"},
        {"", ""},
        {"PL62 ĄĘ", "PL62 ĄĘ"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(IBAN::format(p.numer), p.wynik) << "\"" << p.numer << "\"";
}

TEST(Iban, PlainFormWithoutSeparators)
{
    EXPECT_EQ(IBAN::unformat("PL62-1140 0000-1234 5678 9012 3456"), "PL62114000001234567890123456");
    EXPECT_EQ(IBAN::unformat(" 62 1140 "), "621140");
    EXPECT_EQ(IBAN::unformat(""), "");
    // The way there and back holds because this number has 28 characters; format cuts a longer
    // one, and the rest could not be restored.
    EXPECT_EQ(IBAN::unformat(IBAN::format("PL62114000001234567890123456")), "PL62114000001234567890123456");
}

} // namespace testy_i_b_a_n
