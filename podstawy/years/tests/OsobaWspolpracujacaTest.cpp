// Cooperating persons: the insurance title code and the assignment to a partner.

#include "years/OsobaWspolpracujaca.h"
#include "years/KlasyLat.h"

#include "BiezacyRekord.h"

#include "RejestrKlas.h"

#include <gtest/gtest.h>

using jx::Wartosc;
using jx::podstawy::OsobaWspolpracujaca;

// Only the first four characters decide, and they are compared from the very start: 051101 passes
// whatever follows 0511, while a leading blank or the three characters 051 fail.
TEST(OsobaWspolpracujaca, TitleCodeBeginningWith0511MarksTheRow)
{
    struct Przypadek {
        std::string kod;
        bool wspolpracujaca;
    };
    const std::vector<Przypadek> przypadki = {
        {"0511", true}, {"051100", true}, {"051101", true}, {"0510", false}, {"051000", false},
        {"", false},    {" 0511", false}, {"051", false},   {"0512", false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(OsobaWspolpracujaca::toOsobaWspolpracujaca(p.kod), p.wspolpracujaca) << '"' << p.kod << '"';
}

// An assignment that is empty or all blanks counts with every partner, even one with an empty
// PESEL. Otherwise both numbers are compared without their outer blanks, so padded fields match,
// and an assigned row does not count with a partner who has no PESEL.
TEST(OsobaWspolpracujaca, AssignmentCountsWithItsPartnerOrWithEveryone)
{
    struct Przypadek {
        std::string pesel;
        std::string przypisanie;
        bool doliczany;
    };
    const std::vector<Przypadek> przypadki = {
        {"44051401458", "", true},
        {"", "", true},
        {"", "           ", true},
        {"44051401458   ", "44051401458", true},
        {"44051401458", " 44051401458 ", true},
        {"44051401458", "02070803628", false},
        {"", "02070803628", false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(OsobaWspolpracujaca::doliczDo(p.pesel, p.przypisanie), p.doliczany)
            << '"' << p.pesel << "\" \"" << p.przypisanie << '"';
}

TEST(OsobaWspolpracujaca, LeftOutArgumentsComeFromTheCurrentRow)
{
    // This row stays in force to the end of the test, so the first call by name below reads it
    // too.
    jx::testy::BiezacyRekord wiersz({{"KOD_T_UB", Wartosc("051100")}, {"WSP_PESEL", Wartosc("02070803628")}});
    EXPECT_TRUE(OsobaWspolpracujaca::toOsobaWspolpracujaca());
    EXPECT_TRUE(OsobaWspolpracujaca::doliczDo("02070803628"));
    EXPECT_FALSE(OsobaWspolpracujaca::doliczDo("44051401458"));

    // Calls by name need the classes registered first.
    jx::podstawy::zarejestrujKlasyLat();
    auto& r = jx::RejestrKlas::instancja();
    EXPECT_TRUE(r.wywolaj("OSOBAWSPOLPRACUJACA", "toOsobaWspolpracujaca").logiczna());
    // A given code wins over the row's 051100, which would have answered true.
    const std::vector<Wartosc> kod{Wartosc("051000")};
    EXPECT_FALSE(r.wywolaj("OsobaWspolpracujaca", "toOsobaWspolpracujaca", kod).logiczna());
    const std::vector<Wartosc> pesel{Wartosc("44051401458")};
    EXPECT_FALSE(r.wywolaj("OsobaWspolpracujaca", "doliczDo", pesel).logiczna());
}
