#include "BladWykonania.h"
#include "Wartosc.h"

#include <gtest/gtest.h>

using namespace jx;

TEST(Wartosc, EmptyValuesOfTheRuntime)
{
    struct Przypadek {
        Wartosc w;
        bool pusta;
        char typ;
    };
    const Przypadek przypadki[] = {
        {Wartosc(), true, 'U'},          {Wartosc(""), true, 'C'},       {Wartosc("   "), true, 'C'},
        {Wartosc(" a "), false, 'C'},    {Wartosc(0), true, 'N'},        {Wartosc(0.01), false, 'N'},
        {Wartosc(false), true, 'L'},     {Wartosc(true), false, 'L'},    {Wartosc(Data()), true, 'D'},
        {Wartosc(Data(2026, 1, 1)), false, 'D'}, {Wartosc(Tablica{}), true, 'A'}, {Wartosc({1, 2}), false, 'A'},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(p.w.pusta(), p.pusta) << p.w.opis();
        EXPECT_EQ(p.w.valtype(), p.typ) << p.w.opis();
    }
}

TEST(Wartosc, NILDiffersFromEmptyTextAndZero)
{
    EXPECT_FALSE(Wartosc() == Wartosc(""));
    EXPECT_FALSE(Wartosc("") == Wartosc(0));
    EXPECT_TRUE(rowne(Wartosc(), Wartosc(), true));
    EXPECT_FALSE(rowne(Wartosc(), Wartosc(""), false));
    EXPECT_EQ(NVL(Wartosc(), Wartosc(5)).liczba(), 5);
    EXPECT_EQ(NVL(Wartosc(""), Wartosc(5)).tekst(), "");
}

TEST(Wartosc, TextComparisonWithAndWithoutPadding)
{
    struct Przypadek {
        const char* a;
        const char* b;
        bool rowneProste; // =
        bool rowneDokladne; // ==
    };
    const Przypadek przypadki[] = {
        {"abc", "abc", true, true},   {"abc", "ab", true, false},   {"ab", "abc", false, false},
        {"abc", "", true, false},     {"", "", true, true},         {"abc ", "abc", true, false},
        {"abc", "abc ", false, false}, {"Łódź", "Łó", true, false}, {"łódź", "Łódź", false, false},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(rowne(p.a, p.b, false), p.rowneProste) << p.a << " = " << p.b;
        EXPECT_EQ(rowne(p.a, p.b, true), p.rowneDokladne) << p.a << " == " << p.b;
    }
    EXPECT_EQ(porownaj("ab", "abc"), -1);
    EXPECT_EQ(porownaj("abc", "ab"), 0);
    EXPECT_EQ(porownaj("abd", "abc"), 1);
    EXPECT_EQ(porownajTekst("abc  ", "abc", true), 0);
    EXPECT_EQ(porownajTekst("abcd", "abc", true), 1);
    EXPECT_EQ(porownajTekst("abc", "abcd", true), -1);
}

TEST(Wartosc, ComparisonsOfNumbersDatesAndLogicals)
{
    EXPECT_EQ(porownaj(1.5, 2), -1);
    EXPECT_EQ(porownaj(Data(2026, 1, 2), Data(2026, 1, 1)), 1);
    EXPECT_EQ(porownaj(Data(), Data(2026, 1, 1)), -1);
    EXPECT_EQ(porownaj(true, false), 1);
    EXPECT_TRUE(rowne(2.0, 2, true));
    EXPECT_THROW(porownaj("1", 1), BladWykonania);
    EXPECT_THROW(rowne(Data(), 0, false), BladWykonania);
}

TEST(Wartosc, StrictAccessorsRaiseAClearError)
{
    try {
        (void)Wartosc("12").liczba();
        FAIL();
    } catch (const BladWykonania& b) {
        EXPECT_NE(b.tekst().find("liczba"), std::string::npos);
    }
    EXPECT_EQ(Wartosc("12").jakoLiczba(), 0);
    EXPECT_EQ(Wartosc().jakoTekst(), "");
    EXPECT_TRUE(Wartosc(3).jakoData().pusta());
}

TEST(Wartosc, ArraysAreSharedAndCountedFromOne)
{
    Wartosc a = Tablica{Wartosc(1), Wartosc("dwa")};
    Wartosc b = a;
    b[1] = Wartosc(10);
    EXPECT_EQ(a[1].liczba(), 10);
    EXPECT_EQ(a.dlugosc(), 2u);
    EXPECT_EQ(Wartosc("żółw").dlugosc(), 4u);
    EXPECT_THROW((void)a[3], BladWykonania);
    EXPECT_THROW((void)a[0], BladWykonania);
}

TEST(Wartosc, CodeBlocksRunWithArguments)
{
    Wartosc blok = blokZ([](Argumenty a) { return Wartosc(a[0].liczba() * 2); });
    const Wartosc arg[] = {Wartosc(21)};
    EXPECT_EQ(EVAL(blok, arg).liczba(), 42);
    EXPECT_THROW(EVAL(Wartosc(1)), BladWykonania);
    EXPECT_THROW(RAISEERROR("Błąd"), BladWykonania);
}
