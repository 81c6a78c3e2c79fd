#include "years/Bank.h"

#include <gtest/gtest.h>

using jx::podstawy::Bank;

TEST(Bank, NamedFromTheFourDigitsAfterTheCheckDigits)
{
    struct Przypadek {
        const char* rachunek;
        const char* nazwa;
    };
    const Przypadek przypadki[] = {
        {"PL00114000000000000000000000", "mBank"}, // wrong check digits do not matter
        {"00113000000000000000000000", "BGK"},
        {"PL 00 1140 0000 0000 0000 0000 0000", "mBank"},
        {"62 1140 0000 1234 5678 9012 3456", "mBank"},
        {"Konto: 62 1140 0000 1234 5678 9012 3456", "mBank"},
        {"nr rach. -> 62 1140 0000 1234 5678 9012 3456", "mBank"},
        {"62 1050-0000-1234-5678-9012-3456", "ING Bank Śląski"}, // dashes further on do no harm
        {"10 1010 0071 2222", "Narodowy Bank Polski"},
        {"PL10 1540 0000", "BOŚ Bank"},
        {"101930", "Bank Polskiej Spółdzielczości"}, // six characters are enough
        {"102910", "Aion Bank"},
        {"62-1140-0000-1234-5678-9012-3456", ""}, // the dash is read with the bank number
        {"62 1234 0000 1234 5678 9012 3456", ""},
        {"62 1141 0000", ""},
        {"", ""},
        {"PL", ""},
        {"brak numeru", ""},
        {"62114", ""}, // fewer than six characters from the first digit
        {"PL6211", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Bank::nazwa(p.rachunek), p.nazwa) << "\"" << p.rachunek << "\"";
}

TEST(Bank, TableHoldsThirtyBanksInOrder)
{
    Bank::initClass();
    const auto& tabela = Bank::aBank();
    ASSERT_EQ(tabela.size(), 30u);
    EXPECT_EQ(tabela.front(), Bank::Wpis(1010, "Narodowy Bank Polski"));
    EXPECT_EQ(tabela.back(), Bank::Wpis(2910, "Aion Bank"));
    for (std::size_t i = 1; i < tabela.size(); ++i)
        EXPECT_LT(tabela[i - 1].first, tabela[i].first);
    // Every bank of the table is found through an account number.
    for (const auto& [numer, nazwa] : tabela)
        EXPECT_EQ(Bank::nazwa("00" + std::to_string(numer) + "0000"), nazwa);
}

TEST(Bank, SixCharactersFromTheFirstDigitAreNeeded)
{
    const std::string rachunek = "62114000001234567890123456";
    for (std::size_t dlugosc = 0; dlugosc <= rachunek.size(); ++dlugosc) {
        const std::string numer = rachunek.substr(0, dlugosc);
        EXPECT_EQ(Bank::nazwa(numer), dlugosc >= 6 ? "mBank" : "") << numer;
        EXPECT_EQ(Bank::nazwa("PL " + numer), dlugosc >= 6 ? "mBank" : "") << numer;
    }
}
