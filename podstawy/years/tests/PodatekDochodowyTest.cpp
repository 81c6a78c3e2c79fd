/*
 * Checks the income tax calculation: scale tax, flat tax, rates, reducing amounts and middle-class
 * relief. The parameters of a year reach PodatekDochodowy through a replaceable source with two
 * parts, a table row looked up by year and the list of built-in rows. The fixture Podatek puts in
 * a source kept in memory, SkalaUstawowa fills its built-in part from the catalogue, and TabelaRok
 * returns to the default source and a real ROK file. The fixtures restore the earlier source and
 * remove the public variables afterwards, since both outlive a single test.
 */
#include "years/PodatekDochodowy.h"

#include "years/KlasyLat.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "PomocTabel.h"
#include "RejestrKlas.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace testy_podatek_dochodowy {

using namespace jx;
using namespace jx::podstawy;

namespace {

// The ROK rows of a test: a few table rows and, apart from them, built-in rows.
class Podatek : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ustawZrodlo returns the source it replaces, kept here for TearDown. The lambdas hold
        // this and read the members when called, so a test may change tabela_ or wbudowane_ at any
        // moment, but the source must not outlive the fixture.
        poprzednie_ = PodatekDochodowy::ustawZrodlo(ZrodloRoku{
            [this](int rok) -> std::optional<ParametryRoku> {
                // Counted so that a test can prove an operation asks for no table row at all.
                ++odczyty_;
                auto w = tabela_.find(rok);
                if (w == tabela_.end()) return std::nullopt;
                return w->second;
            },
            [this] { return wbudowane_; },
        });
        // These supply the year and month a call leaves out; the third variable switches the
        // reducing amount on for obliczPodatek.
        ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
        ZmiennePubliczne::ustaw("MiesiacKsiegowy", 3);
        ZmiennePubliczne::ustaw("CzyOdliczacKwoteWolna", true);
    }
    void TearDown() override
    {
        PodatekDochodowy::ustawZrodlo(poprzednie_);
        for (const char* nazwa : {"RokKsiegowy", "MiesiacKsiegowy", "CzyOdliczacKwoteWolna"})
            ZmiennePubliczne::usun(nazwa);
    }

    // Two brackets: 12 % below 500, 32 % above, a tax-reducing amount of 20.
    static ParametryRoku dwaProgi(int rok)
    {
        ParametryRoku w;
        w.rok = rok;
        w.stawki = {12, 32, 0, 0};
        w.progi = {500, 0, 0};
        // The number of rates is iloscPr + 3: −2 means one, −1 two, 0 three and 1 four. Rates and
        // limits beyond that number are ignored, whatever they hold.
        w.iloscPr = -1;
        w.kwotaZmniejszajaca = 20;
        return w;
    }
    // One rate on the whole income and no reducing amount: the tax of 100 zł is the rate.
    static ParametryRoku jednaStawka(int rok, double stawka)
    {
        ParametryRoku w;
        w.rok = rok;
        w.stawki = {stawka, 32, 0, 0};
        // A limit this high and iloscPr −2 together keep the incomes used here on the first rate,
        // so the 32 is never reached.
        w.progi = {1e9, 0, 0};
        w.iloscPr = -2;
        // With kwotaZmniejszajaca left empty, the reducing amount is derived from this tax-free
        // amount; a test that wants the bare tax turns the switch off.
        w.kwotaWolna = 3091;
        return w;
    }

    std::map<int, ParametryRoku> tabela_;
    // Empty by default: a year without a table row then has no built-in one to fall back on.
    Wartosc wbudowane_ = Tablica{};
    int odczyty_ = 0;

private:
    ZrodloRoku poprzednie_;
};

// Built-in rows are arrays of name and number pairs, the form ParametryRoku::zPar reads.
Wartosc para(const char* nazwa, double wartosc)
{
    return Wartosc{Wartosc(nazwa), Wartosc(wartosc)};
}

nlohmann::json plikKatalogu()
{
    // Read straight from the JSON file for its zrodla entries. If it cannot be opened, parse
    // throws and the test fails instead of comparing nothing.
    std::ifstream plik(std::string(JX_KATALOG_ZRODLOWY) + "/ROK.json");
    return nlohmann::json::parse(plik);
}

TEST_F(Podatek, ScaleTaxOfTheWorkedExamples)
{
    struct Przypadek {
        double dochod;
        double progRup2;
        bool odliczac;
        double podatek;
    };
    const Przypadek przypadki[] = {
        {800, 0, true, 136.00},   // R(300 × 32 % + R(500 × 12 % − 20))
        {800, 1, true, 156.00},   // no reducing amount for an income ending in bracket 2
        {100, 0, true, 0.00},     // 12 − 20 is negative
        {499.99, 0, true, 40.00}, // R(59.9988 − 20)
        {500, 0, true, 40.00},    // at the limit: the upper formula gives the same
        {800, 0, false, 156.00},  // the switch off: no reducing amount in any bracket
        {100, 0, false, 12.00},   {0, 0, true, 0.00},
    };
    for (const auto& p : przypadki) {
        auto w = dwaProgi(2024);
        // A non-zero flag at index 1 denies the reducing amount to an income that ends in the
        // second bracket: 800 then gives 96 + 60 = 156 in place of 96 + 40 = 136.
        w.progiRup[1] = p.progRup2;
        tabela_[2024] = w;
        // Set for every case, as a value of false would carry over to the next one.
        ZmiennePubliczne::ustaw("CzyOdliczacKwoteWolna", p.odliczac);
        EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatek(p.dochod, 2024, 5), p.podatek)
            << p.dochod << " rup2=" << p.progRup2 << " odliczac=" << p.odliczac;
    }
}

TEST_F(Podatek, ScaleTaxNestsTheRoundingsOfFourBrackets)
{
    // podatekZeSkali gets the row, year, month and switch as arguments, so this test fills neither
    // tabela_ nor wbudowane_. For an income of 112 the four brackets are 100, 1, 1 and 10 wide,
    // which makes the middle parts small enough for each rounding to show.
    ParametryRoku w;
    w.stawki = {10, 0.5, 1, 40};
    w.progi = {100, 101, 102};
    w.iloscPr = 1;
    w.kwotaZmniejszajaca = 1.004;
    // R(10 × 0.4 + R(1 × 0.01 + R(1 × 0.005 + R(10 − 1.004)))) = 13.02, where one rounding
    // of the plain sum would give 13.01. Until 2016 the fourth bracket keeps the reducing amount.
    EXPECT_DOUBLE_EQ(PodatekDochodowy::podatekZeSkali(w, 112, 2016, 12, true), 13.02);
    // From 2017 an income in the fourth bracket gets no reducing amount.
    EXPECT_DOUBLE_EQ(PodatekDochodowy::podatekZeSkali(w, 112, 2017, 12, true), 14.02);
    // Even up to 2016 the fourth bracket's own flag takes the reducing amount away: the nested
    // sums are then 10.00, 10.01, 10.02 and finally 14.02.
    w.progiRup[3] = 1;
    EXPECT_DOUBLE_EQ(PodatekDochodowy::podatekZeSkali(w, 112, 2016, 12, true), 14.02);
    // Three rates: every income above the second limit stays in the third bracket.
    w.iloscPr = 0;
    // The third bracket now runs from 101 to 112: 11 × 1 % is 0.11, added to the 9.01 of the first
    // two. The flag set for the fourth bracket has no say here.
    EXPECT_DOUBLE_EQ(PodatekDochodowy::podatekZeSkali(w, 112, 2016, 12, true), 9.12);
    // An empty first limit puts an income outside the first bracket unless there is one rate.
    ParametryRoku bezProgu;
    bezProgu.stawki = {10, 20, 0, 0};
    bezProgu.iloscPr = -1;
    EXPECT_DOUBLE_EQ(PodatekDochodowy::podatekZeSkali(bezProgu, 100, 2024, 12, false), 20.00);
    bezProgu.iloscPr = -2;
    EXPECT_DOUBLE_EQ(PodatekDochodowy::podatekZeSkali(bezProgu, 100, 2024, 12, false), 10.00);
}

TEST_F(Podatek, FirstRateChangesInTheMiddleOf2019And2022)
{
    struct Przypadek {
        int rok;
        double stawkaWiersza;
        int miesiac;
        double wPodatku; // the rate obliczPodatek uses
        double wStawce;  // the rate stawkaPodatku gives
    };
    // The two operations switch in different months. In 2019 the tax goes from 18 to 17.75 in
    // September, the reported rate from 18 to 17 in October; in 2022 a stored 17 becomes 12 in
    // June for the tax and in July for the rate. The month can override the row both ways: 17.75
    // stored for 2019 still gives 18 in March. A rate such as 19 in 2019 or 18 in 2022 stays as
    // stored.
    const Przypadek przypadki[] = {
        {2019, 18, 1, 18, 18},    {2019, 18, 8, 18, 18},     {2019, 18, 9, 17.75, 18}, {2019, 18, 10, 17.75, 17},
        {2019, 17.75, 3, 18, 18}, {2019, 17, 12, 17.75, 17}, {2019, 19, 12, 19, 19},   {2022, 17, 1, 17, 17},
        {2022, 17, 5, 17, 17},    {2022, 17, 6, 12, 17},     {2022, 17, 7, 12, 12},    {2022, 12, 1, 12, 17},
        {2022, 12, 6, 12, 17},    {2022, 12, 7, 12, 12},     {2022, 18, 9, 18, 18},    {2021, 17, 12, 17, 17},
        {2023, 17, 12, 17, 17},
    };
    // Without the reducing amount the tax of 100 equals the rate as a number, so one comparison
    // reveals the rate used.
    ZmiennePubliczne::ustaw("CzyOdliczacKwoteWolna", false);
    for (const auto& p : przypadki) {
        tabela_[p.rok] = jednaStawka(p.rok, p.stawkaWiersza);
        EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatek(100, p.rok, p.miesiac), p.wPodatku)
            << p.rok << "/" << p.miesiac << " " << p.stawkaWiersza;
        EXPECT_DOUBLE_EQ(PodatekDochodowy::stawkaPodatku(100, p.rok, p.miesiac).stawka, p.wStawce)
            << p.rok << "/" << p.miesiac << " " << p.stawkaWiersza;
        tabela_.erase(p.rok);
    }
}

TEST_F(Podatek, ReducingAmountOf2019And2022IsDerivedFromTheRateOfTheMonth)
{
    // The stored amount is ignored in these years; the tax-free amount and the month's rate decide.
    auto w = jednaStawka(2019, 18);
    // A value that would show if it were used: 900 − 1000 is below zero, and the tax would be 0
    // instead of 343.98.
    w.kwotaZmniejszajaca = 1000;
    tabela_[2019] = w;
    EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatek(5000, 2019, 8), 343.98); // 900 − 556.02
    EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatek(5000, 2019, 9), 339.20); // 887.50 − 548.30

    auto w22 = jednaStawka(2022, 17);
    w22.kwotaWolna = 30000;
    w22.kwotaZmniejszajaca = 1;
    tabela_[2022] = w22;
    EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatek(40000, 2022, 5), 1700.00); // 6800 − 5100
    EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatek(40000, 2022, 6), 1200.00); // 4800 − 3600

    // Other years take the stored amount, or derive it when it is empty.
    auto w24 = jednaStawka(2024, 12);
    w24.kwotaWolna = 30000;
    tabela_[2024] = w24;
    EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatek(40000, 2024, 5), 1200.00);
    tabela_[2024].kwotaZmniejszajaca = 100;
    EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatek(40000, 2024, 5), 4700.00);
}

TEST_F(Podatek, TaxReducingAmountOfAYear)
{
    struct Przypadek {
        std::optional<int> rok;
        double kwotaWolna;
        double stawka;
        double kwota;
    };
    // For 2018 and 2019 the results fit a base of 3089, although 3091 is given: 3089 × 18 % =
    // 556.02. The cases of 2017, 2022 and 2024 take the plain product, so 3091 × 18 % = 556.38 in
    // 2022. 2020 and 2021 give 525.12 whatever the amount and the rate.
    const Przypadek przypadki[] = {
        {2018, 3091, 18, 556.02},    {2019, 3091, 17, 525.13},
        {2019, 3091, 17.75, 548.30}, {2020, 0, 0, 525.12},
        {2021, 30000, 12, 525.12},   {2022, 30000, 17, 5100.00},
        {2022, 30000, 12, 3600.00},  {2022, 3091, 18, 556.38},
        {2017, 3090, 18, 556.20},    {std::nullopt, 30000, 12, 3600.00}, // RokKsiegowy 2024
    };
    for (const auto& p : przypadki)
        EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczKwoteZmniejszajacaPodatek(p.rok, p.kwotaWolna, p.stawka), p.kwota)
            << p.rok.value_or(0) << " " << p.kwotaWolna << " " << p.stawka;
    ZmiennePubliczne::ustaw("RokKsiegowy", 2020);
    EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczKwoteZmniejszajacaPodatek(std::nullopt, 30000, 12), 525.12);
}

TEST_F(Podatek, RateAndBracketsOfAnIncome)
{
    tabela_[2024] = dwaProgi(2024);
    // An income equal to the limit already belongs to the upper bracket. The second member is true
    // while the bracket keeps the reducing amount.
    EXPECT_EQ(PodatekDochodowy::stawkaPodatku(499.99, 2024, 1), (StawkaPodatku{12, true}));
    EXPECT_EQ(PodatekDochodowy::stawkaPodatku(500, 2024, 1), (StawkaPodatku{32, true}));
    EXPECT_EQ(PodatekDochodowy::stawkaPodatku(1e9, 2024, 1), (StawkaPodatku{32, true}));

    using C = CzescPrzedzialu;
    EXPECT_EQ(PodatekDochodowy::stawkiPodatku(400, 800, 2024, 1),
              (std::vector<C>{{400, 500, 12, true}, {500, 800, 32, true}}));
    EXPECT_EQ(PodatekDochodowy::stawkiPodatku(100, 200, 2024, 1), (std::vector<C>{{100, 200, 12, true}}));
    EXPECT_EQ(PodatekDochodowy::stawkiPodatku(500, 900, 2024, 1), (std::vector<C>{{500, 900, 32, true}}));
    // A range that ends exactly at the limit gets no empty second part.
    EXPECT_EQ(PodatekDochodowy::stawkiPodatku(0, 500, 2024, 1), (std::vector<C>{{0, 500, 12, true}}));

    // The flag follows PROG_RUP; the number of rates cuts the brackets, whatever the limits say.
    tabela_[2024].progiRup[1] = 1;
    // A limit of 600 would cut the range from 400 to 800 into three parts, but with two rates it
    // has no effect.
    tabela_[2024].progi = {500, 600, 0};
    EXPECT_EQ(PodatekDochodowy::stawkaPodatku(700, 2024, 1), (StawkaPodatku{32, false}));
    EXPECT_EQ(PodatekDochodowy::stawkiPodatku(400, 800, 2024, 1),
              (std::vector<C>{{400, 500, 12, true}, {500, 800, 32, false}}));
}

TEST_F(Podatek, RateOfAYearWithoutARowComesFromTheDecemberBefore)
{
    using C = CzescPrzedzialu;
    struct Przypadek {
        int rokWiersza;
        double stawka;
        int rok;
        int miesiac;
        StawkaPodatku wynik;
    };
    // The substitute is what stawkaPodatku gives for December of the year before, so the 18 stored
    // for 2019 arrives as 17. The 2022 case turns its 17 into 12 already in March, though a row of
    // 2022 itself would report 17 until June. With no row found the rate is 0 and the flag true.
    const Przypadek przypadki[] = {
        {2023, 12, 2024, 3, {12, true}}, {2023, 12, 2024, 12, {0, true}}, // December never falls back
        {2019, 18, 2020, 3, {17, true}},                                  // 2019's December is already 17
        {2021, 17, 2022, 3, {12, true}},                                  // 17 turns into 12 for 2022
        {2021, 18, 2022, 3, {18, true}}, {2018, 18, 2020, 3, {0, true}},  // one year back at most
    };
    for (const auto& p : przypadki) {
        // Only the row of the current case may exist, or the year before could be found through a
        // row left by an earlier case.
        tabela_.clear();
        tabela_[p.rokWiersza] = jednaStawka(p.rokWiersza, p.stawka);
        EXPECT_EQ(PodatekDochodowy::stawkaPodatku(100, p.rok, p.miesiac), p.wynik) << p.rok << "/" << p.miesiac;
        // stawkiPodatku follows the same fallback; even with the rate 0 it returns the whole range
        // as one part, not an empty list.
        const auto czesci = PodatekDochodowy::stawkiPodatku(10, 20, p.rok, p.miesiac);
        EXPECT_EQ(czesci, (std::vector<C>{{10, 20, p.wynik.stawka, true}})) << p.rok << "/" << p.miesiac;
    }
}

TEST_F(Podatek, FlatTax)
{
    EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatekLiniowy(123456.78), 23456.79);
    EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatekLiniowy(0), 0.0);
    EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatekLiniowy(0.05), 0.01); // 0.0095 rounds up
    // The flat tax is 19 % of the income and asks for no table row.
    EXPECT_EQ(odczyty_, 0);
}

TEST_F(Podatek, MonthlyTaxReducingAmount)
{
    struct Przypadek {
        int rok;
        double kwota;  // KW_ZM_POD
        double stawka; // STAWKA1
        double kwotaWolna;
        int miesiac;
        double miesieczna;
    };
    // A month gets a twelfth rounded so that twelve of them do not exceed the year: 556.02 / 12 =
    // 46.335, but 12 × 46.34 = 556.08 is too much, so 46.33. In 2019 and 2022 the new amount
    // arrives in October and July, as with stawkaPodatku, not in September and June as in
    // obliczPodatek.
    const Przypadek przypadki[] = {
        {2024, 100.07, 12, 30000, 1, 8.33}, // 12 × 8.34 would exceed 100.07
        {2018, 556.02, 18, 3091, 1, 46.33}, {2024, 5100, 17, 0, 1, 425.00},      {2024, 3600, 12, 30000, 12, 300.00},
        {2021, 0, 0, 0, 4, 43.76},                                               // 525.12, whatever the row holds
        {2024, 0, 12, 30000, 1, 300.00},                                         // empty amount: derived
        {2019, 556.02, 18, 3091, 9, 46.33}, {2019, 556.02, 18, 3091, 10, 43.76}, // from 525.13
        {2019, 0, 18, 3091, 9, 46.33},      {2019, 0, 18, 3091, 10, 43.76},      {2022, 5100, 17, 30000, 6, 425.00},
        {2022, 5100, 17, 30000, 7, 300.00}, {2022, 0, 12, 30000, 2, 300.00},
    };
    for (const auto& p : przypadki) {
        ParametryRoku w;
        w.rok = p.rok;
        w.kwotaZmniejszajaca = p.kwota;
        w.stawki[0] = p.stawka;
        w.kwotaWolna = p.kwotaWolna;
        tabela_ = {{p.rok, w}};
        EXPECT_DOUBLE_EQ(PodatekDochodowy::ulgaPodatkowa(p.rok, p.miesiac), p.miesieczna)
            << p.rok << "/" << p.miesiac << " " << p.kwota;
    }
}

TEST_F(Podatek, MonthlyReducingAmountFallsBackToBuiltInRowsThenToTheYearBefore)
{
    wbudowane_ = Tablica{
        Tablica{para("ROK_KS", 2030), para("ulga_pod", 30000), para("stawka1", 12), para("kw_zm_pod", 0)},
        Tablica{para("rok_ks", 2031), para("KW_ZM_POD", 1200)},
        Tablica{para("ROK_KS", 2033), para("KW_ZM_POD", 2400)},
    };
    ParametryRoku w2034;
    // The map key makes this the row of 2034; its own rok is not set.
    w2034.kwotaZmniejszajaca = 3600;
    tabela_[2034] = w2034;

    struct Przypadek {
        int rok;
        int miesiac;
        double miesieczna;
    };
    // The order is the table row, the built-in row of the year, then December of the year before.
    // December itself does not look back, so the search ends after one step: 2032 finds nothing in
    // 2031 and never reaches 2030.
    const Przypadek przypadki[] = {
        {2030, 5, 300.00}, // built-in row with names in small letters
        {2031, 5, 300.00}, // its year pair is not named "ROK_KS": December of 2030
        {2031, 12, 0.00},  {2033, 5, 200.00}, {2034, 5, 300.00}, // the table row wins
        {2035, 5, 300.00},                                       // December of 2034
        {2032, 5, 0.00},                                         // nothing in 2031's December either
        {2029, 12, 0.00},
    };
    for (const auto& p : przypadki)
        EXPECT_DOUBLE_EQ(PodatekDochodowy::ulgaPodatkowa(p.rok, p.miesiac), p.miesieczna) << p.rok << "/" << p.miesiac;

    // Left out: RokKsiegowy and MiesiacKsiegowy.
    ZmiennePubliczne::ustaw("RokKsiegowy", 2035);
    // 2035 has no row and December does not look back, hence 0; November below takes 3600 / 12
    // from 2034.
    ZmiennePubliczne::ustaw("MiesiacKsiegowy", 12);
    EXPECT_DOUBLE_EQ(PodatekDochodowy::ulgaPodatkowa(), 0.00);
    ZmiennePubliczne::ustaw("MiesiacKsiegowy", 11);
    EXPECT_DOUBLE_EQ(PodatekDochodowy::ulgaPodatkowa(), 300.00);
}

TEST_F(Podatek, MiddleClassRelief)
{
    struct Przypadek {
        double kwota;
        double roczna;
    };
    // Both outer limits belong to the relief, and one grosz beyond either gives 0. Above 102588 a
    // second formula takes over with a step up from 13452.23 to 13463.42, so that limit must stay
    // with the first one.
    const Przypadek roczne[] = {
        {68411.99, 0.0}, {68412, 23.07},   {102588, 13452.23}, {102588.01, 13463.42},
        {133692, 15.52}, {133692.01, 0.0}, {0, 0.0},           {-80000, 0.0},
    };
    for (const auto& p : roczne)
        EXPECT_DOUBLE_EQ(PodatekDochodowy::ulgaDlaKlasySredniej(p.kwota), p.roczna) << p.kwota;

    // The monthly variant has its own limits, 5701, 8549 and 11141. The expected value sits in the
    // field roczna although it is for a month.
    const Przypadek miesieczne[] = {
        {5700.99, 0.0}, {5701, 1.92}, {8549, 1121.02}, {8549.01, 1121.93}, {11141, 1.27}, {11141.01, 0.0},
    };
    for (const auto& p : miesieczne)
        EXPECT_DOUBLE_EQ(PodatekDochodowy::ulgaDlaKlasySredniejZaliczkaMiesieczna(p.kwota), p.roczna) << p.kwota;
    EXPECT_EQ(odczyty_, 0);
}

TEST_F(Podatek, ScaleTaxOfAYearWithoutARowNeverSilentlyFallsToZero)
{
    // Built-in 2030 only; the table holds 2032.
    wbudowane_ = Tablica{Tablica{para("ROK_KS", 2030), para("PROG_POD1", 500), para("STAWKA1", 12), para("STAWKA2", 32),
                                 para("ILOSC_PR", -1), para("KW_ZM_POD", 20)}};
    tabela_[2032] = dwaProgi(2032);
    // Rates different from the built-in row, so that the result tells which row was used: 90 for
    // the table, 136 for the built-in one.
    tabela_[2032].stawki = {10, 20, 0, 0};

    struct Przypadek {
        int rok;
        double podatek;
    };
    // Unlike the rate and the monthly amount, the tax may go back more than one year and takes the
    // newest row from the table and the built-in ones together: 2040 uses 2032, eight years
    // earlier.
    const Przypadek przypadki[] = {
        {2030, 136.00}, // the built-in row of the year
        {2031, 136.00}, // the newest earlier year: built-in 2030
        {2032, 90.00},  // the table row: R(300 × 20 % + R(50 − 20))
        {2040, 90.00},  // the newest earlier year: table 2032
        {2029, 0.00},   // nothing at or before the year
    };
    for (const auto& p : przypadki)
        EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatek(800, p.rok, 12), p.podatek) << p.rok;
}

TEST_F(Podatek, ReachableByNameWithLeftOutYearAndMonth)
{
    zarejestrujKlasyLat();
    const auto& rejestr = RejestrKlas::instancja();
    tabela_[2024] = dwaProgi(2024);

    // Class and method names are found whatever the case of their letters: the class is written in
    // small letters here and one method in capitals below. An empty Wartosc in the middle of the
    // list counts as an argument left out.
    auto wywolaj = [&](const char* metoda, Tablica argumenty) {
        return rejestr.wywolaj("podatekdochodowy", metoda, argumenty);
    };
    EXPECT_DOUBLE_EQ(wywolaj("obliczPodatek", {800}).liczba(), 136.00); // RokKsiegowy 2024
    EXPECT_DOUBLE_EQ(wywolaj("OBLICZPODATEK", {800, Wartosc(), 2}).liczba(), 136.00);
    EXPECT_DOUBLE_EQ(wywolaj("obliczPodatek", {800, 2020, 2}).liczba(), 0.00); // no row up to 2020
    EXPECT_DOUBLE_EQ(wywolaj("obliczPodatekLiniowy", {123456.78}).liczba(), 23456.79);
    EXPECT_DOUBLE_EQ(wywolaj("obliczKwoteZmniejszajacaPodatek", {2018, 3091, 18}).liczba(), 556.02);
    EXPECT_DOUBLE_EQ(wywolaj("ulgaPodatkowa", {}).liczba(), 1.66); // R(20 / 12) = 1.67 is too much
    EXPECT_DOUBLE_EQ(wywolaj("ulgaDlaKlasySredniej", {68412}).liczba(), 23.07);
    EXPECT_DOUBLE_EQ(wywolaj("ulgaDlaKlasySredniejZaliczkaMiesieczna", {5701}).liczba(), 1.92);

    const Wartosc stawka = wywolaj("stawkaPodatku", {500});
    // By name, a result structure comes back as an array indexed from 1: rate and flag here, and
    // from, to, rate and flag for each part further on.
    ASSERT_TRUE(stawka.jestTablica());
    ASSERT_EQ(stawka.dlugosc(), 2u);
    EXPECT_DOUBLE_EQ(stawka[1].liczba(), 32);
    EXPECT_TRUE(stawka[2].logiczna());

    const Wartosc czesci = wywolaj("stawkiPodatku", {400, 800});
    ASSERT_EQ(czesci.dlugosc(), 2u);
    EXPECT_DOUBLE_EQ(czesci[1][1].liczba(), 400);
    EXPECT_DOUBLE_EQ(czesci[1][2].liczba(), 500);
    EXPECT_DOUBLE_EQ(czesci[2][3].liczba(), 32);
    EXPECT_TRUE(czesci[2][4].logiczna());

    EXPECT_FALSE(rejestr.maMetodeKlasy("PodatekDochodowy", "obliczUlgePodatkowa"));
    // Text is not converted to a number: "800" ends in an error, not in a tax.
    EXPECT_THROW(wywolaj("obliczPodatek", {"800"}), BladWykonania);
}

// An income, a threshold or a rate that is none gives no tax: the call is refused and says so,
// never computes from 0 (a tax of 0, a relief of the full amount).
TEST_F(Podatek, AnAmountNotGivenGivesNoTax)
{
    zarejestrujKlasyLat();
    const auto& rejestr = RejestrKlas::instancja();
    tabela_[2024] = dwaProgi(2024);
    struct Przypadek {
        const char* metoda;
        Tablica argumenty;
    };
    // Year and month may be left out, amounts and rates may not. Both forms of absence are tried,
    // an empty value in its place and a list that ends too early, such as stawkiPodatku with 400
    // and no upper end.
    const Przypadek przypadki[] = {
        {"obliczPodatek", {Wartosc()}},
        {"obliczPodatek", {Wartosc(), 2024, 2}},
        {"obliczPodatekLiniowy", {}},
        {"obliczKwoteZmniejszajacaPodatek", {2018, Wartosc(), 18}},
        {"obliczKwoteZmniejszajacaPodatek", {2018, 3091}},
        {"stawkaPodatku", {Wartosc()}},
        {"stawkiPodatku", {400}},
        {"ulgaDlaKlasySredniej", {Wartosc()}},
        {"ulgaDlaKlasySredniejZaliczkaMiesieczna", {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.metoda) + " with " + std::to_string(p.argumenty.size()) + " arguments");
        try {
            const Wartosc w = rejestr.wywolaj("podatekdochodowy", p.metoda, p.argumenty);
            // ADD_FAILURE only records the failure and throws nothing, so the handler below does
            // not swallow it and the loop goes on with the next case.
            ADD_FAILURE() << "answered " << w.opis();
        } catch (const BladWykonania& b) {
            EXPECT_NE(b.tekst().find("Brak liczby"), std::string::npos) << b.tekst();
        }
    }
}

// A parameter of a year's scale given without its number gives no scale, naming it; one the scale
// does not read is no matter, and a row without the parameter keeps its empty value.
TEST(ParametryRoku, AParameterWithoutItsNumberIsNamedNotTakenAs0)
{
    const Wartosc bezStawki{Wartosc{Wartosc("ROK_KS"), Wartosc(2024)}, Wartosc{Wartosc("STAWKA1"), Wartosc()}};
    try {
        (void)ParametryRoku::zPar(bezStawki);
        ADD_FAILURE() << "a scale was made without its rate";
    } catch (const BladWykonania& b) {
        EXPECT_NE(b.tekst().find("STAWKA1"), std::string::npos) << b.tekst();
    }
    const Wartosc zOpisem{Wartosc{Wartosc("ROK_KS"), Wartosc(2024)}, Wartosc{Wartosc("OPIS"), Wartosc()},
                          Wartosc{Wartosc("STAWKA1"), Wartosc(12)}};
    const ParametryRoku p = ParametryRoku::zPar(zOpisem);
    EXPECT_EQ(p.rok, 2024);
    EXPECT_EQ(p.stawki[0], 12);
    EXPECT_EQ(p.stawki[1], 0); // not in the row at all: the scale has no second rate
}

// The statutory scales as the catalogue's built-in rows carry them, with no table row.
class SkalaUstawowa : public Podatek {
protected:
    void SetUp() override
    {
        // An override does not run the base SetUp on its own. Without this call the earlier source
        // would stay in use, and TearDown would put back an empty one.
        Podatek::SetUp();
        // tabela_ stays empty, so the answers come from these catalogue rows.
        wbudowane_ = XDLDATA("ROK");
    }
};

TEST_F(SkalaUstawowa, EveryYearFrom2010To2026HasOneBuiltInRow)
{
    std::map<int, int> lata;
    for (const Wartosc& wiersz : *wbudowane_.tablica())
        ++lata[ParametryRoku::zPar(wiersz).rok];
    const auto zrodla = plikKatalogu().at("zrodla");
    for (int rok = 2010; rok <= 2026; ++rok) {
        // operator[] adds a zero entry for a year not counted, so after the loop the size is 17
        // only if no row lies outside 2010 to 2026.
        EXPECT_EQ(lata[rok], 1) << rok;
        EXPECT_TRUE(zrodla.contains(std::to_string(rok))) << rok << ": the legal source of the row";
    }
    EXPECT_EQ(lata.size(), 17u);
}

TEST_F(SkalaUstawowa, EachSourceNamesTheRatesOfItsRowAndTheFiguresInForce)
{
    const auto zrodla = plikKatalogu().at("zrodla");
    for (const Wartosc& wiersz : *wbudowane_.tablica()) {
        // Maps name to number for one row. Reading a name the row lacks gives 0, which the loop
        // below takes as an unused rate column.
        std::map<std::string, double> pola;
        for (const Wartosc& p : *wiersz.tablica())
            pola[p[1].tekst()] = p[2].liczba();
        const std::string rok = std::to_string(static_cast<int>(pola["ROK_KS"]));
        const std::string zrodlo = zrodla.at(rok).get<std::string>();
        for (int k = 1; k <= 9; ++k) {
            const double stawka = pola["STAWKAR" + std::to_string(k)];
            if (stawka == 0) continue;
            // Turns the number into the form the sources use: 8.500000 loses its zeros and becomes
            // 8,5, while 10.000000 is cut back to the point, keeps the zero of 10 and then drops
            // the point.
            std::string tekst = std::to_string(stawka);
            tekst.erase(tekst.find_last_not_of('0') + 1);
            if (tekst.back() == '.') tekst.pop_back();
            if (const auto kropka = tekst.find('.'); kropka != std::string::npos) tekst[kropka] = ',';
            // The leading blank keeps a short rate from matching inside a longer one, such as 5%
            // in 15%.
            EXPECT_NE(zrodlo.find(" " + tekst + "%"), std::string::npos) << rok << ": " << tekst << "%";
        }
    }
    // Figures the sources once had wrong.
    struct Fragment {
        const char* rok;
        const char* tekst;
        bool jest;
    };
    // An entry with false must not occur in the source of its year.
    const Fragment fragmenty[] = {
        {"2017", "556,02 zł od 11 000 zł do 85 528 zł", true},
        {"2017", "od 13 000 zł", false},
        {"2010", "Dz.U. Nr 219, poz. 1836", true},
        {"2020", "Dz.U. Nr 219, poz. 1836", true},
    };
    for (const auto& f : fragmenty)
        EXPECT_EQ(zrodla.at(f.rok).get<std::string>().find(f.tekst) != std::string::npos, f.jest)
            << f.rok << " " << f.tekst;
    for (const auto& [rok, zrodlo] : zrodla.items())
        EXPECT_EQ(zrodlo.get<std::string>().find("poz. 1848"), std::string::npos) << rok;
}

TEST_F(SkalaUstawowa, TaxAroundTheBracketLimits)
{
    struct Przypadek {
        int rok;
        int miesiac;
        double dochod;
        double podatek;
    };
    // Incomes on both sides of a limit show whether passing it costs the reducing amount. In 2018
    // it does: 14839.02 at 85527.99 rises by 556.02 to 15395.04 at 85528. In 2012 the tax is still
    // 14839.02 at the limit, and May 2022 gives 15300 on either side of 120000.
    const Przypadek przypadki[] = {
        // 2010-2016: 18 % less 556.02; above 85,528: 14,839.02 + 32 %.
        {2012, 12, 3089, 0.00},
        {2012, 12, 85528, 14839.02},
        {2012, 12, 100000, 19470.06},
        // 2018: advances lose the reducing amount once the income passes 85,528.
        {2018, 12, 3000, 0.00},
        {2018, 12, 5000, 343.98},
        {2018, 12, 85527.99, 14839.02},
        {2018, 12, 85528, 15395.04},
        {2018, 12, 85528.01, 15395.04},
        {2018, 12, 100000, 20026.08},
        // 2019: 18 % until August, 17.75 % (reducing amount 548.30) from September.
        {2019, 8, 85527.99, 14839.02},
        {2019, 9, 85527.99, 14632.92},
        {2019, 12, 85527.99, 14632.92},
        {2019, 8, 85528, 15395.04},
        {2019, 9, 85528, 15181.22},
        {2019, 12, 100000, 19812.26},
        {2019, 1, 3089, 0.00},
        {2019, 12, 3089, 0.00},
        // 2021: 17 % less 525.12; above 85,528: 14,539.76 + 32 %.
        {2021, 12, 3088, 0.00},
        {2021, 12, 3100, 1.88},
        {2021, 12, 85527.99, 14014.64},
        {2021, 12, 85528, 14539.76},
        {2021, 12, 100000, 19170.80},
        // 2022: 17 % less 5,100 until May, 12 % less 3,600 from June; limit 120,000.
        {2022, 5, 30000, 0.00},
        {2022, 5, 119999.99, 15300.00},
        {2022, 5, 120000, 15300.00},
        {2022, 5, 150000, 24900.00},
        {2022, 6, 30000, 0.00},
        {2022, 6, 119999.99, 10800.00},
        {2022, 6, 120000, 10800.00},
        {2022, 12, 150000, 20400.00},
        // 2023 and 2026: 12 % less 3,600; above 120,000: 10,800 + 32 %.
        {2023, 12, 29000, 0.00},
        {2023, 12, 30000, 0.00},
        {2023, 12, 30100, 12.00},
        {2023, 12, 120000, 10800.00},
        {2023, 12, 120000.01, 10800.00},
        {2023, 12, 200000, 36400.00},
        {2026, 1, 30000, 0.00},
        {2026, 6, 119999.99, 10800.00},
        {2026, 12, 120000, 10800.00},
        {2026, 12, 250000, 52400.00},
    };
    for (const auto& p : przypadki)
        EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatek(p.dochod, p.rok, p.miesiac), p.podatek)
            << p.rok << "/" << p.miesiac << " " << p.dochod;
}

TEST_F(SkalaUstawowa, MonthlyReducingAmountOfEachScale)
{
    struct Przypadek {
        int rok;
        int miesiac;
        double miesieczna;
    };
    // 2027 has no row: January takes December of 2026, while December itself gives 0. 2009 lies
    // before the first row and has no earlier year to use.
    const Przypadek przypadki[] = {
        {2010, 1, 46.33},   {2016, 12, 46.33}, {2018, 5, 46.33},  {2019, 9, 46.33},  {2019, 10, 43.76},
        {2020, 1, 43.76},   {2021, 12, 43.76}, {2022, 6, 425.00}, {2022, 7, 300.00}, {2023, 1, 300.00},
        {2026, 12, 300.00}, {2027, 1, 300.00}, {2027, 12, 0.00},  {2009, 12, 0.00},
    };
    for (const auto& p : przypadki)
        EXPECT_DOUBLE_EQ(PodatekDochodowy::ulgaPodatkowa(p.rok, p.miesiac), p.miesieczna) << p.rok << "/" << p.miesiac;
}

TEST_F(SkalaUstawowa, LumpSumColumnsAreThoseOfTheYearsRevenueRegisterWithOneTotalOfAllRates)
{
    // The rate columns of the revenue-register form in force in each year, in the form's order.
    struct Wzor {
        int od, doRoku;
        std::vector<double> stawki;
    };
    // Both years of a range are included. Whole vectors are compared, so the order of the rates
    // matters: 10 comes last until 2020 but between 12.5 and 8.5 in 2021.
    const Wzor wzory[] = {
        {2007, 2020, {20, 17, 8.5, 5.5, 3, 10}},
        {2021, 2021, {17, 15, 12.5, 10, 8.5, 5.5, 3}},
        {2022, 2026, {17, 15, 14, 12.5, 12, 10, 8.5, 5.5, 3}},
    };
    int sprawdzone = 0;
    for (const Wartosc& wiersz : *wbudowane_.tablica()) {
        std::map<std::string, double> pola;
        for (const Wartosc& p : *wiersz.tablica())
            pola[p[1].tekst()] = p[2].liczba();
        const int rok = static_cast<int>(pola["ROK_KS"]);
        std::vector<double> stawki;
        for (int k = 1; k <= 9; ++k) {
            const double stawka = pola["STAWKAR" + std::to_string(k)];
            const double suma = pola["SUMAR" + std::to_string(k)];
            // A rate of 0 marks an unused column, whose SUMAR must be 0 as well.
            if (stawka == 0) {
                EXPECT_EQ(suma, 0) << rok << " SUMAR" << k;
                continue;
            }
            // Fails on a gap: with column 3 empty and column 4 filled, two rates would have been
            // gathered where three are expected.
            EXPECT_EQ(stawki.size(), static_cast<std::size_t>(k - 1)) << rok << ": rate columns follow each other";
            stawki.push_back(stawka);
            // Only the last used column carries a sum, and it equals the number of rates: with
            // seven rates in 2021, SUMAR7 is 7 and SUMAR1 to SUMAR6 are 0.
            const bool ostatnia = k == 9 || pola["STAWKAR" + std::to_string(k + 1)] == 0;
            EXPECT_EQ(suma, ostatnia ? static_cast<double>(stawki.size()) : 0) << rok << " SUMAR" << k;
        }
        for (const auto& w : wzory) {
            if (rok < w.od || rok > w.doRoku) continue;
            EXPECT_EQ(stawki, w.stawki) << rok;
            ++sprawdzone;
        }
    }
    // A row whose year fits no range would be compared with nothing; this count exposes it.
    EXPECT_EQ(sprawdzone, static_cast<int>(wbudowane_.tablica()->size())) << "a built-in year without its form";
}

// The ROK table of a temporary data root, read through the database layer.
class TabelaRok : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Puts the default source in force, whatever was set before. RokKsiegowy is not set here:
        // it comes with korzen_, a member built for 2024 before SetUp runs.
        poprzednie_ = PodatekDochodowy::ustawZrodlo(PodatekDochodowy::zrodloDomyslne());
        ZmiennePubliczne::ustaw("MiesiacKsiegowy", 3);
        ZmiennePubliczne::ustaw("CzyOdliczacKwoteWolna", true);
    }
    void TearDown() override
    {
        // The tables are closed while korzen_ still exists; as a member it is destroyed only after
        // TearDown.
        KontekstZbioru::zamknijWszystkie();
        PodatekDochodowy::ustawZrodlo(poprzednie_);
        for (const char* nazwa :
             {"RokKsiegowy", "MiesiacKsiegowy", "CzyOdliczacKwoteWolna", "KatalogKorzenia", "KatalogDanych"})
            ZmiennePubliczne::usun(nazwa);
    }

    // Writes only the fields a row names. An ASSERT in this helper ends the helper alone, not the
    // test that called it. The table is closed at the end, so a test that needs its own work area
    // must open it again.
    void utworzTabele(const std::vector<std::vector<std::pair<const char*, double>>>& wiersze)
    {
        ASSERT_TRUE(XDLCREATE((korzen_.korzen / "Tabele" / "ROK").string(), "ROK"));
        ASSERT_GT(OTWORZZBIOR("ROK"), 0);
        for (const auto& wiersz : wiersze) {
            ASSERT_TRUE(RECAPPEND());
            for (const auto& [pole, wartosc] : wiersz)
                biezacyObszar().ustawPole(pole, wartosc);
            RECUNLOCK();
        }
        ZAMKNIJZBIOR();
    }

    // Width of a field in the catalogue's definition of ROK, or 0 for a name it does not have; the
    // damage test passes it to uszkodzoneLiczby.
    static int szerokosc(const std::string& pole)
    {
        for (const PoleTabeli& p : Katalog::tabela("ROK")->pola)
            if (p.nazwa == pole) return p.dlugosc;
        return 0;
    }

    jx::testy::TymczasowyKorzen korzen_{2024};

private:
    ZrodloRoku poprzednie_;
};

TEST_F(TabelaRok, RowOfTheYearIsReadAndTheCallersWorkAreaSelectedAgain)
{
    utworzTabele({
        {{"ROK_KS", 2023}, {"PROG_POD1", 1000}, {"STAWKA1", 10}, {"STAWKA2", 20}, {"ILOSC_PR", -1}},
        {{"ROK_KS", 2024}, {"PROG_POD1", 500}, {"STAWKA1", 12}, {"STAWKA2", 32}, {"ILOSC_PR", -1}, {"KW_ZM_POD", 20}},
    });
    // The caller keeps ROK open on record 2 while the calls below look up rows of several years in
    // the same table; the work area and record number are compared at the end.
    const int obszar = OTWORZZBIOR("ROK");
    ASSERT_GT(obszar, 0);
    biezacyObszar().idzDo(2);

    EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatek(800, 2024, 5), 136.00);
    EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatek(800), 136.00); // RokKsiegowy of the data root
    EXPECT_EQ(PodatekDochodowy::stawkaPodatku(499.99, 2024, 1), (StawkaPodatku{12, true}));
    EXPECT_EQ(PodatekDochodowy::stawkiPodatku(900, 1100, 2023, 1),
              (std::vector<CzescPrzedzialu>{{900, 1000, 10, true}, {1000, 1100, 20, true}}));
    EXPECT_DOUBLE_EQ(PodatekDochodowy::ulgaPodatkowa(2024, 1), 1.66);

    // A year the table lacks takes the built-in row of the catalogue.
    EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatek(85528, 2018, 12), 15395.04);
    EXPECT_DOUBLE_EQ(PodatekDochodowy::ulgaPodatkowa(2018, 5), 46.33);

    EXPECT_EQ(SELECT(), obszar);
    EXPECT_EQ(biezacyObszar().numerRekordu(), 2u);
}

// A number of the year's own row damaged in its file (another program's nan, hex, exponent,
// comma, bytes): the year has no scale. No tax, rate or relief comes from it (nor from the
// built-in row or the year before, which are not the user's), and the reason names the table,
// the field and the row; the other year's row is read as before.
TEST_F(TabelaRok, ADamagedNumberOfTheYearsRowGivesNoTaxAndNamesItsField)
{
    zarejestrujKlasyLat();
    const auto& rejestr = RejestrKlas::instancja();
    auto wywolaj = [&](const char* metoda, Tablica argumenty) {
        return rejestr.wywolaj("podatekdochodowy", metoda, argumenty);
    };
    for (const char* pole : {"STAWKA1", "STAWKA2", "PROG_POD1", "PROG_RUP1", "ILOSC_PR", "KW_ZM_POD", "ULGA_POD"})
        for (const std::string& zly : jx::testy::uszkodzoneLiczby(szerokosc(pole))) {
            SCOPED_TRACE(std::string(pole) + " " + zly);
            // Files are closed before the deletion so that each round starts with a new table.
            // They are closed again before zepsujPole changes the file directly, so that no open
            // table stands between the damage and the next read.
            KontekstZbioru::zamknijWszystkie();
            std::filesystem::remove(korzen_.korzen / "Tabele" / "ROK.DBF");
            utworzTabele({
                {{"ROK_KS", 2023}, {"PROG_POD1", 1000}, {"STAWKA1", 10}, {"STAWKA2", 20}, {"ILOSC_PR", -1}},
                {{"ROK_KS", 2024}, {"PROG_POD1", 500}, {"STAWKA1", 12}, {"STAWKA2", 32}, {"ILOSC_PR", -1}},
            });
            KontekstZbioru::zamknijWszystkie();
            // Damages record 2, the row of 2024. Its ROK_KS stays readable, so the year is still
            // found and the refusal concerns the damaged field.
            jx::testy::zepsujPole(korzen_.korzen / "Tabele" / "ROK.DBF", 2, pole, zly);

            const std::string odmowa = PodatekDochodowy::odmowaSkali(2024);
            EXPECT_NE(odmowa.find("w tabeli „ROK.DBF”, pole „" + std::string(pole) + "”, wiersz 2"), std::string::npos)
                << odmowa;
            // By name the refusal is an empty value and not 0, so a caller can tell it from a tax
            // of nothing; the direct stawkiPodatku gives an empty list.
            EXPECT_TRUE(wywolaj("obliczPodatek", {800, 2024, 5}).jestNil());
            EXPECT_TRUE(wywolaj("stawkaPodatku", {800, 2024, 5}).jestNil());
            EXPECT_TRUE(wywolaj("stawkiPodatku", {400, 800, 2024, 5}).jestNil());
            EXPECT_TRUE(wywolaj("ulgaPodatkowa", {2024, 5}).jestNil());
            EXPECT_TRUE(PodatekDochodowy::stawkiPodatku(400, 800, 2024, 5).empty());
            // The other year is untouched.
            EXPECT_EQ(PodatekDochodowy::odmowaSkali(2023), "");
            // 1000 × 10 % + 500 × 20 % = 200, from record 1.
            EXPECT_DOUBLE_EQ(wywolaj("obliczPodatek", {1500, 2023, 5}).liczba(), 200.00);
        }
}

TEST_F(TabelaRok, WithoutTheTableTheBuiltInRowsAnswer)
{
    // The built-in rows can be what answers only if the temporary root starts without this file.
    ASSERT_FALSE(std::filesystem::exists(korzen_.korzen / "Tabele" / "ROK.DBF"));
    const int wybrany = SELECT();
    EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatek(120000, 2023, 12), 10800.00);
    EXPECT_DOUBLE_EQ(PodatekDochodowy::obliczPodatek(120000, 2031, 12), 10800.00); // the newest earlier year
    EXPECT_DOUBLE_EQ(PodatekDochodowy::ulgaPodatkowa(2026, 12), 300.00);
    // The rate operations read the table only and give their own answer for a missing row.
    EXPECT_EQ(PodatekDochodowy::stawkaPodatku(100, 2023, 12), (StawkaPodatku{0, true}));
    // A lookup that finds no table must leave the selected work area unchanged too.
    EXPECT_EQ(SELECT(), wybrany);
}

} // namespace

} // namespace testy_podatek_dochodowy
