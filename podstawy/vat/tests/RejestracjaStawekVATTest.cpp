/*
 * Checks the VAT rate class as it is reached by name, with runtime values going in and coming out.
 * Calls pass through wywolaj to the class registry, so the registration done in SetUp has to come
 * first; results are then read as numbers, texts, truth values, nil or arrays. The first two tests
 * rest on the built-in rate sets that the base fixture restores. The last one loads a set from a
 * temporary STVAT table and reads it back through compiled expressions.
 */
#include "TabelaStawek.h"

#include "vat/KlasyVat.h"

#include "BladWykonania.h"
#include "RejestrKlas.h"
#include "Wyrazenie.h"

namespace testy_rejestracja_stawek_v_a_t {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

Wartosc wywolaj(const char* metoda, std::initializer_list<Wartosc> argumenty = {})
{
    const std::vector<Wartosc> a(argumenty);
    return RejestrKlas::instancja().wywolaj("StawkiVAT", metoda, a);
}

// A drop-down field of an outside window: whatever answers addItem(text).
struct PoleObce : Obiekt {
    std::vector<std::string> pozycje;
    std::string nazwaKlasy() const override { return "PoleObce"; }
    Wartosc wyslij(std::string_view metoda, Argumenty a) override
    {
        if (metoda == "addItem") pozycje.push_back(a[0].tekst());
        return {};
    }
};

// Nested arrays recurse into nested braces and other values use opis(), so a whole result compares
// as one text such as {21, 11}. Indices run from 1 to dlugosc(), and an empty array gives {}.
std::string opisWartosci(const Wartosc& w)
{
    if (!w.jestTablica()) return w.opis();
    std::string t = "{";
    for (std::size_t i = 1; i <= w.dlugosc(); ++i)
        t += (i > 1 ? ", " : "") + opisWartosci(w[i]);
    return t + "}";
}

class RejestracjaStawek : public StawkiVATTestowe {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the reset to the built-in sets has to be
        // called explicitly.
        StawkiVATTestowe::SetUp();
        zarejestrujKlasyVat();
    }
};

const Wartosc R2011_REJESTRACJI = Wartosc(Data(2011, 3, 15));

} // namespace

TEST_F(RejestracjaStawek, ExportedMethodsAnswerByNameWithRuntimeValues)
{
    // Code 22 is a key, not a percentage: on this date its row carries 23. StawkaWBazieDanych
    // below goes the other way, from 23 to code 22, and gives nil for 2010, when no row has 23%.
    EXPECT_DOUBLE_EQ(wywolaj("wartosc", {22, R2011_REJESTRACJI}).liczba(), 23);
    EXPECT_DOUBLE_EQ(wywolaj("wartosc", {22.5, R2011_REJESTRACJI}).liczba(), 0); // no row has such a code
    EXPECT_DOUBLE_EQ(wywolaj("wartoscBrutto", {7, R2011_REJESTRACJI}).liczba(), 1.08);
    EXPECT_DOUBLE_EQ(wywolaj("wartoscVAT", {7, R2011_REJESTRACJI}).liczba(), 0.08);
    EXPECT_DOUBLE_EQ(wywolaj("StawkaWBazieDanych", {23, R2011_REJESTRACJI}).liczba(), 22);
    EXPECT_TRUE(wywolaj("StawkaWBazieDanych", {23, Wartosc(Data(2010, 1, 1))}).jestNil());
    EXPECT_EQ(opisWartosci(wywolaj("StawkiWBazieDanych", {0, R2011_REJESTRACJI})), "{0, -1, -2}");
    // The second argument acts as the tax amount: 8% of 100 is 8.00, so 8.04 is 0.04 off and
    // matches, while 8.06 is 0.06 off and gives nil. Passing 0.1 in eighth place widens the
    // tolerance enough for 8.06.
    EXPECT_DOUBLE_EQ(wywolaj("naPodstawieNettoIBrutto", {100, 8.04, R2011_REJESTRACJI}).liczba(), 8);
    EXPECT_TRUE(wywolaj("naPodstawieNettoIBrutto", {100, 8.06, R2011_REJESTRACJI}).jestNil());
    EXPECT_DOUBLE_EQ(wywolaj("naPodstawieNettoIBrutto", {100, 8.06, R2011_REJESTRACJI, {}, {}, {}, {}, 0.1}).liczba(), 8);
    // Splits a net total and a tax total into two rates: 1002.00 + 2277.00 = 3279.00, and 23% of
    // the first (230.46) plus 8% of the second (182.16) = 412.62.
    EXPECT_EQ(opisWartosci(wywolaj("jakoKombinacjaStawek", {3279.00, 412.62, Wartosc(Data(2020, 1, 1))})),
              opisWartosci(Wartosc{Wartosc{1002.00, 230.46, 23}, Wartosc{2277.00, 182.16, 8}}));
    EXPECT_TRUE(wywolaj("jakoKombinacjaStawek", {1234.56, 0.12, R2011_REJESTRACJI}).jestNil());
    EXPECT_EQ(wywolaj("opis", {-1, R2011_REJESTRACJI}).tekst(), "Zwolnione");
    EXPECT_EQ(wywolaj("opisKrotki", {7, R2011_REJESTRACJI}).tekst(), "8%");
    // Positions count from 1 in descending order of rate (23, 8, 5, 4, ...), so the fourth item is
    // code 12 at 4%. With seven items, position 9 gives nil.
    EXPECT_DOUBLE_EQ(wywolaj("zPolaZwijanego", {4, R2011_REJESTRACJI}).liczba(), 12);
    EXPECT_DOUBLE_EQ(wywolaj("zPolaZwijanego", {}).liczba(), 22);
    EXPECT_TRUE(wywolaj("zPolaZwijanego", {9, R2011_REJESTRACJI}).jestNil());
    EXPECT_DOUBLE_EQ(wywolaj("wPoluZwijanym", {3, R2011_REJESTRACJI}).liczba(), 3);
    EXPECT_DOUBLE_EQ(wywolaj("wDacie", {0, Wartosc(Data(2010, 1, 1)), R2011_REJESTRACJI}).liczba(), 0);
    EXPECT_FALSE(wywolaj("okresPrzejsciowy", {R2011_REJESTRACJI}).logiczna());
    EXPECT_EQ(opisWartosci(wywolaj("DlaKraju", {"RO", 2025, 8})), "{21, 11}");
    EXPECT_EQ(opisWartosci(wywolaj("DlaKraju", {"EE", Wartosc(Data(2025, 6, 30))})), "{22, 9}");
    // With no year passed, DlaKraju falls back on this variable; LU has these four rates in 2023
    // only among the years tested.
    ZmiennePubliczne::ustaw("RokKsiegowy", 2023);
    EXPECT_EQ(opisWartosci(wywolaj("DlaKraju", {"LU"})), "{16, 13, 7, 3}");
    // The same array each time, as the warehouse core keeps it.
    const Wartosc kody = wywolaj("wszystkieStawki");
    EXPECT_EQ(kody.tablica(), wywolaj("wszystkieStawki").tablica());
    EXPECT_EQ(opisWartosci(kody), "{22, 7, 12, 3, 0, -1, -2, 81, 82, 83, 84}");
}

TEST_F(RejestracjaStawek, OutsideFieldReceivesItsItemsAndWrongArgumentsAreRuntimeErrors)
{
    auto pole = std::make_shared<PoleObce>();
    wywolaj("wypelnijPole", {Wartosc(ObiektPtr(pole)), R2011_REJESTRACJI, {}, 2});
    // Items follow the rate, not the order of the set's rows: 5% (code 3) comes before 4% (code
    // 12).
    EXPECT_EQ(pole->pozycje,
              (std::vector<std::string>{"23%", "8%", "5%", "4%", "0%", "Zwolnione", "Odwrotne obciążenie"}));
    // Arguments are not converted: a text is refused where a number or a date is due, and so are a
    // truth value for the year and a number for the field object.
    EXPECT_THROW(wywolaj("wartosc", {"22"}), BladWykonania);
    EXPECT_THROW(wywolaj("wartosc", {22, "2011-03-15"}), BladWykonania);
    EXPECT_THROW(wywolaj("DlaKraju", {"DE", true}), BladWykonania);
    EXPECT_THROW(wywolaj("wypelnijPole", {22}), BladWykonania);
}

TEST_F(RejestracjaStawek, StoredExpressionsReachTheClassAndReadTheTable)
{
    TymczasowyKorzen korzen;
    dopiszDoSTVAT({{Data(2026, 1, 1), {24, 9, 6, 5, 0}}});
    // The row just written counts only once wczytaj has run; without it the built-in set would
    // answer 23 below instead of 24.
    Wyrazenie::kompiluj("StawkiVAT():wczytaj()")->oblicz();
    EXPECT_DOUBLE_EQ(Wyrazenie::kompiluj("StawkiVAT():wartosc(22, STOD(\"20260201\"))")->oblicz().liczba(), 24);
}

} // namespace testy_rejestracja_stawek_v_a_t
