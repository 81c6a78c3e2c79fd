/*
 * Checks two account-number classes, MikroRachunek and NRS, which derive a 26-digit number from a
 * ten-digit NIP and give back for storing only a number that differs from it. The first test names
 * both classes directly; the others loop over the table klasy, so both must obey the same rules.
 * Deriving comes first, and then reading (pobierz) and storing (doZapisu), which lean on it.
 * Arguments left out are read from a current record that the tests set up for the length of a
 * block.
 */
#include "years/MikroRachunek.h"
#include "years/IBAN.h"
#include "years/NRS.h"

#include "BiezacyRekord.h"

#include "BladWykonania.h"

#include <gtest/gtest.h>

#include <functional>

namespace testy_mikro_rachunek {

using jx::BladWykonania;
using jx::Wartosc;
using jx::podstawy::IBAN;
using jx::podstawy::MikroRachunek;
using jx::podstawy::NRS;
using jx::testy::BiezacyRekord;

namespace {

// Both constants hold the number expected for NIP 1234563218. Its ten digits stand before the
// closing 00 here and at the very end of nrsNipu; the first two digits of each are check digits,
// which IBAN::calculateCRC must leave unchanged.
constexpr const char* mikroNipu = "88101000712222123456321800";
constexpr const char* nrsNipu = "68600000020260011234563218";

struct Klasa {
    const char* nazwa;
    // Default arguments are lost when a function is held in std::function, so the tests pass
    // std::nullopt for an argument left out. Only a direct call, such as MikroRachunek::pobierz()
    // in the last test, uses the defaults.
    std::function<std::string(const std::string&)> generuj;
    std::function<std::string(std::optional<std::string>, std::optional<std::string>)> pobierz;
    std::function<std::string(std::optional<std::string>, std::optional<std::string>)> doZapisu;
    // Field of the current record in which the class looks for the stored number.
    const char* kolumna;
    const char* dlaNipu;
};

const Klasa klasy[] = {
    {"MikroRachunek", MikroRachunek::generuj, MikroRachunek::pobierz, MikroRachunek::doZapisu, "MIKRO_R", mikroNipu},
    {"NRS", NRS::generuj, NRS::pobierz, NRS::doZapisu, "NRS", nrsNipu},
};

} // namespace

TEST(RachunekZNip, DerivedFromAValidNip)
{
    struct Przypadek {
        const char* nip;
        const char* mikro;
        const char* nrs;
    };
    // 1111111111 and 0000000000 satisfy the NIP checksum (the weights 6, 5, 7, 2, 3, 4, 5, 6, 7
    // add up to 45, and 45 mod 11 is 1; zeros give 0), so only the rule against equal digits turns
    // them away.
    const Przypadek przypadki[] = {
        {"1234563218", mikroNipu, nrsNipu},
        {"123-456-32-18", mikroNipu, nrsNipu},
        {"123 456 32 18", mikroNipu, nrsNipu},
        // A number that is no valid NIP gives no account: a wrong check digit, placeholders of
        // equal digits.
        {"1234563219", "", ""},
        {"1111111111", "", ""},
        {"0000000000", "", ""},
        {"123456321", "", ""},    // nine digits
        {"12345632181", "", ""},  // eleven digits
        // The country code and separators of any kind are the same number.
        {"PL1234563218", mikroNipu, nrsNipu},
        {"pl 123-456-32-18", mikroNipu, nrsNipu},
        {"PL\u00a0123\u2013456\u202f32\u201418", mikroNipu, nrsNipu},
        {"123\u2212456\u00a032\u200918", mikroNipu, nrsNipu},
        {"DE1234563218", "", ""}, // another country's number is no Polish account
        {"PLPL1234563218", "", ""},
        {"PL-", "", ""}, // no digits: no NIP
        {"-", "", ""},
        {"", "", ""},
        {"ABCDEFGHIJ", "", ""}, // letters make no account number
        {"123456321Ą", "", ""},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(MikroRachunek::generuj(p.nip), p.mikro) << "\"" << p.nip << "\"";
        EXPECT_EQ(NRS::generuj(p.nip), p.nrs) << "\"" << p.nip << "\"";
    }
    EXPECT_EQ(IBAN::format(mikroNipu), "88 1010 0071 2222 1234 5632 1800");
    EXPECT_EQ(IBAN::format(nrsNipu), "68 6000 0002 0260 0112 3456 3218");
}

TEST(RachunekZNip, OnlyATenDigitNipGivesANumber)
{
    const std::string cyfry = "123456321812345";
    // The first ten digits form a valid NIP, so length 10 is the one hit; the loop starts with the
    // empty text and runs to 15 inclusive.
    for (std::size_t dlugosc = 0; dlugosc <= cyfry.size(); ++dlugosc) {
        const std::string nip = cyfry.substr(0, dlugosc);
        for (const Klasa& k : klasy) {
            const std::string numer = k.generuj(nip);
            EXPECT_EQ(numer.size(), dlugosc == 10 ? 26u : 0u) << k.nazwa << " " << nip;
            if (dlugosc == 10) {
                EXPECT_EQ(IBAN::calculateCRC(numer), numer); // its check digits are right
            }
        }
    }
}

TEST(RachunekZNip, UsesTheStoredNumberElseTheDerivedOne)
{
    for (const Klasa& k : klasy) {
        SCOPED_TRACE(k.nazwa);
        // Stored numbers come back untouched, wrong check digits and blanks included.
        EXPECT_EQ(k.pobierz("00101000712222111111111100", "1234563218"), "00101000712222111111111100");
        // A stored text counts as present once it holds anything but blanks, and then its outer
        // blanks stay too.
        EXPECT_EQ(k.pobierz(" 12 3456 ", "1234563218"), " 12 3456 ");
        EXPECT_EQ(k.pobierz("", "1234563218"), k.dlaNipu);
        EXPECT_EQ(k.pobierz("      ", "123-456-32-18"), k.dlaNipu);
        // Nothing stored and only nine digits: no number can be derived, so the answer is empty
        // and not an error.
        EXPECT_EQ(k.pobierz("", "123456321"), "");
    }
}

TEST(RachunekZNip, StoresOnlyWhatDiffersFromTheDerivedNumber)
{
    for (const Klasa& k : klasy) {
        SCOPED_TRACE(k.nazwa);
        EXPECT_EQ(k.doZapisu(k.dlaNipu, "1234563218"), "");
        EXPECT_EQ(k.doZapisu(k.dlaNipu, "123-456-32-18"), "");
        // The comparison is by exact text. The printed form with blanks, or one trailing blank, is
        // a different value and is kept, though its digits are the derived ones.
        const std::string drukowany = IBAN::format(k.dlaNipu);
        EXPECT_EQ(k.doZapisu(drukowany, "1234563218"), drukowany);
        EXPECT_EQ(k.doZapisu(std::string(k.dlaNipu) + " ", "1234563218"), std::string(k.dlaNipu) + " ");
        EXPECT_EQ(k.doZapisu("12345678901234567890123456", "1234563218"), "12345678901234567890123456");
        EXPECT_EQ(k.doZapisu("", "1234563218"), "");
        // With no derived number every value is kept.
        EXPECT_EQ(k.doZapisu(k.dlaNipu, "123456321"), k.dlaNipu);
        EXPECT_EQ(k.doZapisu("", "123456321"), "");
    }
}

TEST(RachunekZNip, LeftOutArgumentsComeFromTheCurrentRecord)
{
    for (const Klasa& k : klasy) {
        SCOPED_TRACE(k.nazwa);
        {
            // Character fields come padded with blanks.
            BiezacyRekord rekord({{"NIP", Wartosc("123-456-32-18  ")}, {k.kolumna, Wartosc(std::string(26, ' '))}});
            EXPECT_EQ(k.pobierz(std::nullopt, std::nullopt), k.dlaNipu);
            EXPECT_EQ(k.pobierz("99 1234", std::nullopt), "99 1234");
            EXPECT_EQ(k.pobierz(std::nullopt, "1234563218"), k.generuj("1234563218"));
            EXPECT_EQ(k.doZapisu(k.dlaNipu, std::nullopt), "");
            // A blank field is not equal to the derived number, so its 26 blanks come back
            // unchanged and are not shortened to an empty text.
            EXPECT_EQ(k.doZapisu(std::nullopt, std::nullopt), std::string(26, ' '));
        }
        {
            BiezacyRekord rekord({{"NIP", Wartosc("1234563218")}, {k.kolumna, Wartosc("10 2030")}});
            EXPECT_EQ(k.pobierz(std::nullopt, std::nullopt), "10 2030");
            // An empty text is a given argument, unlike std::nullopt: the field's 10 2030 is not
            // used, and the number is derived from the record's NIP.
            EXPECT_EQ(k.pobierz("", std::nullopt), k.dlaNipu);
            EXPECT_EQ(k.doZapisu(std::nullopt, std::nullopt), "10 2030");
        }
    }
}

TEST(RachunekZNip, ReadingAMissingColumnIsARuntimeError)
{
    for (const Klasa& k : klasy) {
        SCOPED_TRACE(k.nazwa);
        {
            // The record lasts until the end of its block; the check below for no table at all
            // depends on that.
            BiezacyRekord rekord({{"NAZWA", Wartosc("Firma")}});
            EXPECT_THROW(k.pobierz(std::nullopt, "1234563218"), BladWykonania);
            EXPECT_THROW(k.doZapisu("", std::nullopt), BladWykonania);
            // With both arguments given no table is read.
            EXPECT_EQ(k.pobierz("", "1234563218"), k.dlaNipu);
        }
        // No table at all.
        EXPECT_THROW(k.pobierz(std::nullopt, std::nullopt), BladWykonania);
    }
    BiezacyRekord rekord({{"NIP", Wartosc("1234563218")}});
    try {
        MikroRachunek::pobierz();
        // FAIL() records a failure and returns from the test; it throws nothing, so the handler
        // below cannot hide it.
        FAIL();
    } catch (const BladWykonania& b) {
        EXPECT_EQ(b.tekst(), "Bieżący zbiór nie ma pola MIKRO_R");
    }
}

} // namespace testy_mikro_rachunek
