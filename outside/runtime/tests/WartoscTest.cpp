#include "BladWykonania.h"
#include "Wartosc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace testy_wartosc {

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
    EXPECT_EQ(Wartosc("12").liczbaLubZero(), 0);
    EXPECT_EQ(Wartosc().jakoTekst(), "");
    EXPECT_TRUE(Wartosc(3).jakoData().pusta());
}

// A value read as a number where an amount is computed: what is no number gives no amount and
// says what it got; only the reader named for it makes 0 of none.
TEST(Wartosc, NoneOrAnotherTypeIsNoNumberUnlessAskedAsZero)
{
    struct Przypadek {
        const char* opis;
        Wartosc w;
        const char* nazwane; // what the refusal names
    };
    const Przypadek przypadki[] = {
        {"NIL", Wartosc(), "NIL"},
        {"an array element never filled", (*Wartosc(Tablica(3)).tablica())[1], "NIL"},
        {"a text", Wartosc("12,50"), "\"12,50\""},
        {"a logical", Wartosc(true), ".T."},
        {"a date", Wartosc(Data(2024, 3, 1)), "data"},
        {"an array", Wartosc{Wartosc(1), Wartosc(2)}, "tablica"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        try {
            (void)p.w.jakoLiczba();
            ADD_FAILURE() << "a number was made of " << p.w.opis();
        } catch (const BladWykonania& b) {
            EXPECT_NE(b.tekst().find("Brak liczby"), std::string::npos) << b.tekst();
            EXPECT_NE(b.tekst().find(p.nazwane), std::string::npos) << b.tekst();
        }
        EXPECT_EQ(p.w.liczbaLubZero(), 0.0);
    }
    // Numbers read as they are by both; a damaged one is refused by both, with its own reason.
    EXPECT_EQ(Wartosc(12.5).jakoLiczba(), 12.5);
    EXPECT_EQ(Wartosc(0).jakoLiczba(), 0.0);
    EXPECT_EQ(Wartosc(-3).liczbaLubZero(), -3.0);
    const Wartosc uszkodzona = Wartosc::uszkodzonaLiczba("Pole CENA tabeli OBROTYT.DBF zawiera „8.0.0”", "8.0.0");
    for (auto czytaj : {&Wartosc::jakoLiczba, &Wartosc::liczbaLubZero}) {
        try {
            (void)(uszkodzona.*czytaj)();
            ADD_FAILURE() << "a damaged number was read";
        } catch (const BladWykonania& b) {
            EXPECT_NE(b.tekst().find("OBROTYT.DBF"), std::string::npos) << b.tekst();
        }
    }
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

// A field's text kept inside the value must behave in every way as the same text in a
// string: lengths around the string's own buffer and the value's room, Polish letters
// and trailing blanks, through every reader, comparison, copy and assignment.
TEST(Wartosc, FieldTextKeptInsideTheValueBehavesAsAString)
{
    const std::string wzor = "Zażółć gęślą jaźń, Łódź; ";
    std::vector<std::string> teksty = {"", " ", "   ", "a"};
    for (std::size_t dl : {14u, 15u, 16u, 17u, 31u, 32u, 33u, 47u, 62u, 63u, 64u, 65u, 120u}) {
        std::string t;
        while (t.size() < dl)
            t += wzor;
        // Cut on a character's boundary, then pad with blanks to the length, as a field is.
        t.resize(dl);
        while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80)
            t.pop_back();
        if (!t.empty() && static_cast<unsigned char>(t.back()) >= 0xC0) t.pop_back();
        t.resize(dl, ' ');
        teksty.push_back(t);
        teksty.push_back(std::string(dl, ' '));
    }
    for (const std::string& t : teksty) {
        SCOPED_TRACE("długość " + std::to_string(t.size()) + ": \"" + t + "\"");
        const Wartosc zwykly(t);
        const Wartosc pole = Wartosc::tekstPola(t);
        const Wartosc zapisany = Wartosc::tekstPola(
            [&](char* cel, std::size_t pojemnosc) {
                if (t.size() > pojemnosc) return pojemnosc + 1;
                std::copy(t.begin(), t.end(), cel);
                return t.size();
            },
            [&] { return t; });
        for (const Wartosc* w : {&pole, &zapisany}) {
            EXPECT_EQ(w->typ(), Wartosc::Typ::Tekst);
            EXPECT_TRUE(w->jestTekstem());
            EXPECT_EQ(w->valtype(), 'C');
            EXPECT_EQ(w->tekst(), t);
            EXPECT_EQ(&w->tekst(), &w->tekst()); // one string, made once
            EXPECT_EQ(w->widokTekstu(), t);
            EXPECT_EQ(w->jakoTekst(), t);
            EXPECT_EQ(w->pusta(), zwykly.pusta());
            EXPECT_EQ(w->dlugosc(), zwykly.dlugosc());
            EXPECT_EQ(w->opis(), zwykly.opis());
            EXPECT_TRUE(*w == zwykly);
            EXPECT_TRUE(zwykly == *w);
            EXPECT_TRUE(rowne(*w, zwykly, true));
            EXPECT_TRUE(rowne(zwykly, *w, false));
            EXPECT_EQ(porownaj(*w, zwykly), 0);
            EXPECT_FALSE(*w == Wartosc(t + "x"));
            EXPECT_EQ(porownaj(*w, Wartosc(t + "x")), -1);
            EXPECT_EQ(porownaj(Wartosc(t + "x"), *w), 0); // "=" stops at the right side's end
            EXPECT_THROW((void)w->liczba(), BladWykonania);
            EXPECT_THROW((void)w->jakoLiczba(), BladWykonania);
            EXPECT_EQ(w->liczbaLubZero(), 0.0);

            Wartosc kopia = *w;
            EXPECT_EQ(kopia.tekst(), t);
            Wartosc przypisana(5);
            przypisana = *w;
            EXPECT_EQ(przypisana.tekst(), t);
            przypisana = kopia; // over a text held the same way, whose string was made
            EXPECT_EQ(przypisana.tekst(), t);
            przypisana = Wartosc("inny");
            EXPECT_EQ(przypisana.tekst(), "inny");
            Wartosc przeniesiona = std::move(kopia);
            EXPECT_EQ(przeniesiona.tekst(), t);
            const Tablica tablica{*w, *w};
            EXPECT_EQ(tablica[1].tekst(), t);
        }
    }
}

// A value moved into another, empty or holding any kind of value, is the moved value there,
// and what the target held is released once (arrays counted, texts freed: the sanitizers'
// leak check sees the rest).
TEST(Wartosc, MovingIntoAnyValueGivesTheMovedValue)
{
    const auto tablica = std::make_shared<Tablica>(Tablica{1, "a"});
    const BlokPtr blok = blokZ([](Argumenty) { return Wartosc(1); });
    Wartosc zeSlowem = Wartosc::tekstPola("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    (void)zeSlowem.tekst(); // with the string tekst() makes, which the value owns
    const std::vector<Wartosc> rodzaje = {
        Wartosc(), Wartosc(""), Wartosc("abc"), zeSlowem, Wartosc(std::string(100, 'x')), Wartosc(2.5),
        Wartosc(true), Wartosc(Data(2024, 2, 29)), Wartosc(tablica), Wartosc(blok)};
    for (const Wartosc& cel : rodzaje)
        for (const Wartosc& zrodlo : rodzaje) {
            SCOPED_TRACE(zrodlo.opis() + " do " + cel.opis());
            Wartosc c = cel;
            Wartosc z = zrodlo;
            c = std::move(z);
            EXPECT_TRUE(c == zrodlo);
            if (zrodlo.jestTekstem()) {
                EXPECT_EQ(c.tekst(), zrodlo.tekst());
            }
        }
    EXPECT_EQ(tablica.use_count(), 2); // here and in the kinds
}

// Values are shared read-only between threads (a value captured by a background search):
// the string tekst() makes on first use must be one string whichever thread asks first.
TEST(Wartosc, FieldTextReadFromManyThreadsAtOnceGivesOneString)
{
    const std::string t = "Przedsiębiorstwo Handlowe „Ząb” Spółka Jawna";
    for (int proba = 0; proba < 50; ++proba) {
        const Wartosc w = Wartosc::tekstPola(t);
        std::vector<const std::string*> adresy(4);
        std::vector<std::thread> watki;
        for (std::size_t i = 0; i < adresy.size(); ++i)
            watki.emplace_back([&, i] { adresy[i] = &w.tekst(); });
        for (auto& watek : watki)
            watek.join();
        for (const std::string* a : adresy) {
            EXPECT_EQ(a, adresy[0]);
            EXPECT_EQ(*a, t);
        }
    }
}

} // namespace testy_wartosc
