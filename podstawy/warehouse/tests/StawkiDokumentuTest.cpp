// The per-rate table of a document, net and gross unit prices and the rate texts.

#include "warehouse/FunkcjeMagazynu.h"

#include "DaneMagazynu.h"

#include "vat/StawkiVAT.h"

#include "RejestrKlas.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"
#include "WywolanieMagazynu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

namespace testy_stawki_dokumentu {

using namespace jx;
using namespace jx::podstawy;
using jx::testy::KorzenMagazynu;

namespace {

// The percents are listed in the order of the codes 22, 7, 12, 3 and 0. A code stays fixed while
// its percent depends on the date: code 22 means 23 % here and 22 % at w2010.
const Data w2024(2024, 5, 1); // the 2011 set: 23, 8, 4, 5, 0
const Data w2010(2010, 5, 1); // the 1992 set: 22, 7, 12, 3, 0

// The invoice printing module's current settings.
class UstawieniaDruku : public Obiekt {
public:
    UstawieniaDruku(double nabywca, double pozaKrajem) : nabywca_(nabywca), pozaKrajem_(pozaKrajem) {}
    std::string nazwaKlasy() const override { return "MagDrukUstawienia"; }
    // Answers by exact message name and ignores the arguments; any name other than the two
    // settings gives an empty value, not an error.
    Wartosc wyslij(std::string_view metoda, Argumenty) override
    {
        if (metoda == "nFakturaPodatnikiemNabywcaDrukujStawkeNP") return nabywca_;
        if (metoda == "nFakturaPozaTerytoriumKrajuDrukujStawkeNP") return pozaKrajem_;
        return {};
    }

private:
    double nabywca_, pozaKrajem_;
};

} // namespace

TEST(StawkiDokumentu, RateOrderAndPositions)
{
    EXPECT_EQ(FunkcjeMagazynu::aStawkiVAT(), (std::vector<int>{22, 7, 12, 3, 0, -1, -2, 81, 82, 83, 84}));
    // Positions count from 1 in the order checked above, so 84, the last code, is 11. A code not
    // in the list (5, 25, 22.5) falls to position 7, the one -2 has.
    const std::map<double, int> pozycje = {{22, 1},  {22.0, 1}, {7, 2},  {-1, 6},  {-2, 7},
                                           {84, 11}, {5, 7},    {25, 7}, {22.5, 7}};
    for (const auto& [kod, pozycja] : pozycje)
        EXPECT_EQ(FunkcjeMagazynu::stawkaVATwTabeli(kod), pozycja) << kod;
    const KwotyStawek t = FunkcjeMagazynu::tabela();
    EXPECT_EQ(t.size(), 11u);
    for (const Dziesietna& d : t)
        EXPECT_TRUE(d.zero());
}

TEST(StawkiDokumentu, NetAndGrossAtTheHalfUnitOfEveryRate)
{
    KorzenMagazynu k;
    // The two results are independent: each starts from the same price, so netto is not brutto
    // turned back.
    struct Przypadek {
        double cena;
        double kod;
        int miejsca;
        double brutto; // of the price taken as net
        double netto;  // of the price taken as gross
    };
    // Only the VAT part is rounded, then added to or taken from the price as given, which keeps
    // its extra decimals: 0.615 at 23 % has VAT 0.14145, rounded to 0.14, giving 0.755 at two
    // places. The last row passes 5, which is not a code, so nothing is added; the 5 % rate is
    // code 3.
    const Przypadek przypadki[] = {
        // The VAT part lands on a half of the last decimal and goes up.
        {0.5, 22, 2, 0.62, 0.5 - 0.09},      // 0.115 -> 0.12 ; 0.5 x 23/123 = 0.0935 -> 0.09
        {0.615, 22, 2, 0.615 + 0.14, 0.495}, // net side: 0.615 x 23/123 = 0.115 -> 0.12
        {0.3125, 7, 2, 0.3425, 0.3125 - 0.02},
        {0.3375, 7, 2, 0.3375 + 0.03, 0.3075}, // 0.3375 x 8 / 108 = 0.025
        {0.125, 12, 2, 0.135, 0.125 - 0.0},    // 0.125 x 4 / 104 = 0.0048 -> 0.00
        {0.13, 12, 2, 0.13 + 0.01, 0.12},      // 0.13 x 4 / 104 = 0.005
        {0.1, 3, 2, 0.11, 0.1 - 0.0},          // 0.1 x 5 / 105 = 0.00476 -> 0.00
        {0.105, 3, 2, 0.105 + 0.01, 0.095},    // 0.105 x 5 / 105 = 0.005
        {-0.5, 22, 2, -0.62, -0.41},           // half away from zero below zero too
        {-0.615, 22, 2, -0.755, -0.495},
        // 23 x 0.35 / 100 is 0.0805 exactly; its binary product lies below the half.
        {0.35, 22, 3, 0.431, 0.35 - 0.065},
        // Round prices at 23 %.
        {100, 22, 2, 123, 100 - 18.70},
        {123, 22, 2, 151.29, 100},
        {10, 22, 2, 12.3, 8.13},
        // Without a percent the price stays.
        {10, 0, 2, 10, 10},
        {10, -1, 2, 10, 10},
        {10, -2, 2, 10, 10},
        {10, 81, 2, 10, 10},
        {10, 5, 2, 10, 10},
    };
    for (const auto& p : przypadki) {
        // The number of decimals is no argument: both calls take it from this public variable, so
        // it has to be set before them for each row.
        ZmiennePubliczne::ustaw("MagazynIMPP", p.miejsca);
        EXPECT_DOUBLE_EQ(FunkcjeMagazynu::cenaBrutto(p.cena, p.kod, w2024), p.brutto) << p.cena << " " << p.kod;
        EXPECT_DOUBLE_EQ(FunkcjeMagazynu::cenaNetto(p.cena, p.kod, w2024), p.netto) << p.cena << " " << p.kod;
    }
    ZmiennePubliczne::ustaw("MagazynIMPP", 2);
    // The set in force on the date: 22 % before 2011.
    EXPECT_DOUBLE_EQ(FunkcjeMagazynu::cenaBrutto(100, 22, w2010), 122);
    EXPECT_DOUBLE_EQ(wywolaj("cenaBrutto", {100, 22, w2010}).liczba(), 122);
    EXPECT_DOUBLE_EQ(wywolaj("cenaNetto", {123, 22, w2024}).liczba(), 100);
    // The first argument is a code, not a percent: 7 stands for 8 % at this date.
    EXPECT_DOUBLE_EQ(wywolaj("stawkaVATwartosc", {7, w2024}).liczba(), 8);
}

TEST(StawkiDokumentu, RoundTripDiffersByAtMostOneUnitOfTheLastDecimal)
{
    KorzenMagazynu k;
    for (int miejsca : {2, 4}) {
        ZmiennePubliczne::ustaw("MagazynIMPP", miejsca);
        const double jednostka = std::pow(10.0, -miejsca);
        for (double kod : {22.0, 7.0, 12.0, 3.0}) {
            for (int n = 1; n <= 3000; ++n) {
                // Prices are rounded to the tested decimals first, so the start lies on the same
                // grid as the result. They run from 0.37 to 1110 at two places and from 0.0037 to
                // 11.1 at four.
                const double cena = ZAOKRAGLIJ(n * 0.37 * jednostka * 100, miejsca);
                const double zPowrotem =
                    FunkcjeMagazynu::cenaNetto(FunkcjeMagazynu::cenaBrutto(cena, kod, w2024), kod, w2024);
                const double roznica = std::abs(zPowrotem - cena);
                // The factor just above 1 allows for binary error in the subtraction, so a
                // difference of exactly one unit still passes.
                EXPECT_LE(roznica, jednostka * 1.0000001) << cena << " " << kod;
            }
        }
    }
}

TEST(StawkiDokumentu, RateLabelsOnScreenAndInPrint)
{
    KorzenMagazynu k;
    EXPECT_EQ(FunkcjeMagazynu::stawkaVAT(22, w2024), "23%");
    EXPECT_EQ(FunkcjeMagazynu::stawkaVAT(-1, w2024), "Zwolnione");
    EXPECT_EQ(FunkcjeMagazynu::stawkaVAT(-2, w2024), "Nie podlega");
    EXPECT_EQ(FunkcjeMagazynu::stawkaVAT(81, w2024), "Brak");
    // For these transaction types the -2 label is blank; type 4, or no type given, keeps the text.
    for (int typ : {2, 9, 5, 10})
        EXPECT_EQ(FunkcjeMagazynu::stawkaVAT(-2, w2024, typ), "") << typ;
    EXPECT_EQ(FunkcjeMagazynu::stawkaVAT(-2, w2024, 4), "Nie podlega");
    // By name a missing transaction type is 0.
    EXPECT_EQ(wywolaj("stawkaVAT", {-2, w2024}).tekst(), "Nie podlega");

    struct Przypadek {
        double nabywca, pozaKrajem; // the two print settings
        double kod;
        int typ;
        const char* tekst;
    };
    // For code -2, types 2 and 9 follow the first setting: 2 prints "OO", while 1 prints nothing.
    // Types 4, 6 and 26 follow the second, where 1 blanks the text and 0 or 2 leaves "NP". Types 5
    // and 10 are blank with both settings at 0, and type 3 prints "NP" even with both set. Other
    // codes print their percent or a short text.
    const Przypadek przypadki[] = {
        {2, 0, -2, 2, "OO"},  {1, 0, -2, 2, ""},    {2, 0, -2, 9, "OO"}, {0, 1, -2, 4, ""},  {0, 0, -2, 4, "NP"},
        {0, 2, -2, 26, "NP"}, {0, 1, -2, 6, ""},    {0, 0, -2, 5, ""},   {0, 0, -2, 10, ""}, {0, 0, -2, 0, "NP"},
        {2, 1, -2, 3, "NP"},  {0, 0, 22, 0, "23%"}, {0, 0, -1, 0, "ZW"}, {0, 0, 0, 0, "0%"}, {0, 0, 83, 0, "Brak"},
    };
    for (const auto& p : przypadki) {
        // The settings are fixed when the object is built, so each row publishes a new one before
        // the call reads it.
        ZmiennePubliczne::ustaw("MagDrukUstawieniaBiezace",
                                Wartosc(ObiektPtr(std::make_shared<UstawieniaDruku>(p.nabywca, p.pozaKrajem))));
        EXPECT_EQ(wywolaj("stawkaVATdruk", {p.kod, w2024, p.typ}).tekst(), p.tekst) << p.kod << " " << p.typ;
    }
    // No invoice being printed: the settings read as 0.
    ZmiennePubliczne::usun("MagDrukUstawieniaBiezace");
    // Matches a first setting of 0: type 2 prints "OO" only when that setting is 2.
    EXPECT_EQ(FunkcjeMagazynu::stawkaVATdruk(-2, w2024, 2), "");
    EXPECT_EQ(FunkcjeMagazynu::stawkaVATdruk(-2, w2024, 4), "NP");
}

} // namespace testy_stawki_dokumentu
