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

constexpr const char* mikro1111 = "74101000712222111111111100";
constexpr const char* nrs1111 = "31600000020260011111111111";

struct Klasa {
    const char* nazwa;
    std::function<std::string(const std::string&)> generuj;
    std::function<std::string(std::optional<std::string>, std::optional<std::string>)> pobierz;
    std::function<std::string(std::optional<std::string>, std::optional<std::string>)> doZapisu;
    const char* kolumna;
    const char* dla1111;
};

const Klasa klasy[] = {
    {"MikroRachunek", MikroRachunek::generuj, MikroRachunek::pobierz, MikroRachunek::doZapisu, "MIKRO_R", mikro1111},
    {"NRS", NRS::generuj, NRS::pobierz, NRS::doZapisu, "NRS", nrs1111},
};

} // namespace

TEST(RachunekZNip, DerivedFromTenCharacterNip)
{
    struct Przypadek {
        const char* nip;
        const char* mikro;
        const char* nrs;
    };
    const Przypadek przypadki[] = {
        {"1111111111", mikro1111, nrs1111},
        {"111-111-11-11", mikro1111, nrs1111},
        {"111 111 11 11", mikro1111, nrs1111},
        {"1234563218", "88101000712222123456321800", "68600000020260011234563218"},
        {"111111111", "", ""},    // nine digits
        {"11111111111", "", ""},  // eleven digits
        // The country code and separators of any kind are the same number.
        {"PL1111111111", mikro1111, nrs1111},
        {"pl 111-111-11-11", mikro1111, nrs1111},
        {"PL\u00a0111\u2013111\u202f11\u201411", mikro1111, nrs1111},
        {"111\u2212111\u00a011\u200911", mikro1111, nrs1111},
        {"DE1111111111", "", ""}, // another country's number is no Polish account
        {"PLPL1111111111", "", ""},
        {"PL-", "", ""}, // no digits: no NIP
        {"-", "", ""},
        {"", "", ""},
        {"ABCDEFGHIJ", "", ""}, // letters make no account number
        {"111111111Ą", "", ""},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(MikroRachunek::generuj(p.nip), p.mikro) << "\"" << p.nip << "\"";
        EXPECT_EQ(NRS::generuj(p.nip), p.nrs) << "\"" << p.nip << "\"";
    }
    EXPECT_EQ(IBAN::format(mikro1111), "74 1010 0071 2222 1111 1111 1100");
    EXPECT_EQ(IBAN::format(nrs1111), "31 6000 0002 0260 0111 1111 1111");
}

TEST(RachunekZNip, OnlyATenDigitNipGivesANumber)
{
    const std::string cyfry = "123456321812345";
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
        EXPECT_EQ(k.pobierz("00101000712222111111111100", "1111111111"), "00101000712222111111111100");
        EXPECT_EQ(k.pobierz(" 12 3456 ", "1111111111"), " 12 3456 ");
        EXPECT_EQ(k.pobierz("", "1111111111"), k.dla1111);
        EXPECT_EQ(k.pobierz("      ", "111-111-11-11"), k.dla1111);
        EXPECT_EQ(k.pobierz("", "111111111"), "");
    }
}

TEST(RachunekZNip, StoresOnlyWhatDiffersFromTheDerivedNumber)
{
    for (const Klasa& k : klasy) {
        SCOPED_TRACE(k.nazwa);
        EXPECT_EQ(k.doZapisu(k.dla1111, "1111111111"), "");
        EXPECT_EQ(k.doZapisu(k.dla1111, "111-111-11-11"), "");
        const std::string drukowany = IBAN::format(k.dla1111);
        EXPECT_EQ(k.doZapisu(drukowany, "1111111111"), drukowany);
        EXPECT_EQ(k.doZapisu(std::string(k.dla1111) + " ", "1111111111"), std::string(k.dla1111) + " ");
        EXPECT_EQ(k.doZapisu("12345678901234567890123456", "1111111111"), "12345678901234567890123456");
        EXPECT_EQ(k.doZapisu("", "1111111111"), "");
        // With no derived number every value is kept.
        EXPECT_EQ(k.doZapisu(k.dla1111, "111111111"), k.dla1111);
        EXPECT_EQ(k.doZapisu("", "111111111"), "");
    }
}

TEST(RachunekZNip, LeftOutArgumentsComeFromTheCurrentRecord)
{
    for (const Klasa& k : klasy) {
        SCOPED_TRACE(k.nazwa);
        {
            // Character fields come padded with blanks.
            BiezacyRekord rekord({{"NIP", Wartosc("111-111-11-11  ")}, {k.kolumna, Wartosc(std::string(26, ' '))}});
            EXPECT_EQ(k.pobierz(std::nullopt, std::nullopt), k.dla1111);
            EXPECT_EQ(k.pobierz("99 1234", std::nullopt), "99 1234");
            EXPECT_EQ(k.pobierz(std::nullopt, "1234563218"), k.generuj("1234563218"));
            EXPECT_EQ(k.doZapisu(k.dla1111, std::nullopt), "");
            EXPECT_EQ(k.doZapisu(std::nullopt, std::nullopt), std::string(26, ' '));
        }
        {
            BiezacyRekord rekord({{"NIP", Wartosc("1111111111")}, {k.kolumna, Wartosc("10 2030")}});
            EXPECT_EQ(k.pobierz(std::nullopt, std::nullopt), "10 2030");
            EXPECT_EQ(k.pobierz("", std::nullopt), k.dla1111);
            EXPECT_EQ(k.doZapisu(std::nullopt, std::nullopt), "10 2030");
        }
    }
}

TEST(RachunekZNip, ReadingAMissingColumnIsARuntimeError)
{
    for (const Klasa& k : klasy) {
        SCOPED_TRACE(k.nazwa);
        {
            BiezacyRekord rekord({{"NAZWA", Wartosc("Firma")}});
            EXPECT_THROW(k.pobierz(std::nullopt, "1111111111"), BladWykonania);
            EXPECT_THROW(k.doZapisu("", std::nullopt), BladWykonania);
            // With both arguments given no table is read.
            EXPECT_EQ(k.pobierz("", "1111111111"), k.dla1111);
        }
        // No table at all.
        EXPECT_THROW(k.pobierz(std::nullopt, std::nullopt), BladWykonania);
    }
    BiezacyRekord rekord({{"NIP", Wartosc("1111111111")}});
    try {
        MikroRachunek::pobierz();
        FAIL();
    } catch (const BladWykonania& b) {
        EXPECT_EQ(b.tekst(), "Bieżący zbiór nie ma pola MIKRO_R");
    }
}

} // namespace testy_mikro_rachunek
