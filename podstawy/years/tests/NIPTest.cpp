#include "years/NIP.h"

#include <gtest/gtest.h>

namespace testy_n_i_p {

using jx::podstawy::NIP;

TEST(Nip, CheckDigitOfNumbersOfEveryShape)
{
    struct Przypadek {
        const char* numer;
        bool poprawny;
    };
    const Przypadek przypadki[] = {
        {"1234563218", true},
        {"123-456-32-18", true},
        {"123 456 32 18", true},
        {" 123-456 32-18 ", true},
        {"7740001454", true},
        {"1234563219", false}, // last digit raised by one
        {"1234563217", false},
        // The one rule of every NIP: the country prefix goes, and ten equal digits are a placeholder.
        {"PL1234563218", true},
        {"PL 123-456-32-18", true},
        {"0000000000", false},
        {"111-111-11-11", false},
        {"9999999999", false},
        {"", true}, // nothing typed is not an error
        {"   ", true},
        {"123456321", false},   // nine digits
        {"12345632181", false}, // eleven digits
        {"1", false},
        // Letters or signs are no digits, whatever they would add up to.
        {"ABCDEFGHIJ", false},
        {"12345632I8", false},
        {"+234563218", false},
        {"123456321.", false},
        {"ĄĄĄĄĄĄĄĄĄĄ", false},
        // A full-width digit is the digit, as the NIP field reads one typed or pasted.
        {"123456321８", true},
        {"１２３４５６３２１８", true},
        {"ＰＬ１２３４５６３２１８", true},
        {"１２３４５６３２１９", false},
        // Letters that stand for digits or for no prefix are none.
        {"12345632I8", false},
        {"PLPL1234563218", false},
        {"NIP: 1234563218", false},
        {"DE1234563218", false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(NIP::crc(p.numer), p.poprawny) << "\"" << p.numer << "\"";
}

TEST(Nip, OnlyTenDigitsCanPass)
{
    // Prefixes and extensions of a valid number, with and without separators.
    const std::string cyfry = "123456321812345";
    for (std::size_t dlugosc = 1; dlugosc <= cyfry.size(); ++dlugosc) {
        const std::string numer = cyfry.substr(0, dlugosc);
        EXPECT_EQ(NIP::crc(numer), dlugosc == 10) << numer;
        EXPECT_EQ(NIP::crc("-" + numer + " "), dlugosc == 10) << numer;
    }
}

TEST(Nip, RemainderTenMatchesNoCheckDigit)
{
    // 1,2,...,9 weighted leave 10: no tenth digit can follow them.
    for (char ostatnia = '0'; ostatnia <= '9'; ++ostatnia)
        EXPECT_FALSE(NIP::crc(std::string("123456789") + ostatnia)) << ostatnia;
}

TEST(Nip, NormalisingRemovesSeparatorsAndOnlyAskedForPolishPrefix)
{
    struct Przypadek {
        const char* numer;
        bool bezPrefiksu;
        const char* wynik;
    };
    const Przypadek przypadki[] = {
        {"123-456-32-18", false, "1234563218"},
        {"123 456 32 18", false, "1234563218"},
        {"PL1234563218", false, "PL1234563218"},
        {"PL1234563218", true, "1234563218"},
        {"PL 123-456-32-18", true, "1234563218"},
        {"DE123456789", true, "DE123456789"}, // no other country's prefix is removed
        {"12PL34", true, "12PL34"},           // only at the very start
        {"PLPL1234563218", true, "PL1234563218"},
        {"pl1234563218", true, "1234563218"}, // the prefix in either case
        {"pl1234563218", false, "pl1234563218"},
        {"PL\u00a0123\u2013456\u202f32\u201418", true, "1234563218"}, // blanks and dashes of any kind
        {"123\u2212456\u200932\u300018", false, "1234563218"},
        {"PL-", true, ""}, // no digits: nothing of a number is left
        {" - ", true, ""},
        {"", true, ""},
        {"   ", false, "   "}, // an empty number comes back as it came
        {"   ", true, "   "},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(NIP::normalizuj(p.numer, p.bezPrefiksu), p.wynik) << "\"" << p.numer << "\" " << p.bezPrefiksu;
}

TEST(Nip, SameNumberIgnoresSeparatorsAndPolishPrefix)
{
    struct Przypadek {
        const char* pierwszy;
        const char* drugi;
        bool tenSam;
    };
    const Przypadek przypadki[] = {
        {"PL 123-456-32-18", "1234563218", true},
        {"123-456-32-18", "123 456 32 18", true},
        {"PL1234563218", "PL1234563218", true},
        {"pl1234563218", "123\u2013456\u00a032\u201418", true},
        {"1234563218", "1234563219", false},
        {"DE1234563218", "1234563218", false},
        {"   ", "", false}, // blanks are an empty number kept as it came, not the empty text
        {"PL-", "-", true}, // the same text, though no number: tenSam proves no company
        {"12345632180", "1234563218", false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(NIP::tenSam(p.pierwszy, p.drugi), p.tenSam) << "\"" << p.pierwszy << "\" \"" << p.drugi << "\"";
}

TEST(Nip, KeyIsTheNormalisedNumberPaddedToSeventeen)
{
    EXPECT_EQ(NIP::klucz("123-456-32-18"), "1234563218       ");
    EXPECT_EQ(NIP::klucz("PL 1234563218"), "PL1234563218     ");
    EXPECT_EQ(NIP::klucz(""), std::string(17, ' '));
    EXPECT_EQ(NIP::klucz("123456789012345678901"), "12345678901234567");
}

} // namespace testy_n_i_p
