// The partner contribution calculator against amounts worked out by hand from the published
// bases and rates: the contribution table WSPLAC is the one the program installs, with its
// built-in rows, in a temporary data root.
#include "ZusWspolnika.h"
#include "BladWykonania.h"

#include "Firma.h"
#include "FormularzBiezacy.h"
#include "Katalog.h"
#include "Kedu.h"
#include "Liczby.h"
#include "ModelUstawyZdrowotnej.h"
#include "PomocTabel.h"
#include "ZdrowotneWTabeli.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QTemporaryDir>

#include <fstream>

#include <gtest/gtest.h>

#include <filesystem>

namespace testy_zus_wspolnika {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;

class Skladki : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        Z::wyczysc();
        korzen = tmp.path().toStdString() + "/";
        Z::ustaw("KatalogKorzenia", korzen);
        Z::ustaw("KatalogDanych", korzen + "2024/");
        Z::ustaw("RokKsiegowy", 2024);
        std::filesystem::create_directories(korzen + "Tabele");
        std::filesystem::create_directories(korzen + "2024");
        ASSERT_TRUE(XDLCREATE(korzen + "Tabele/WSPLAC", "WSPLAC"));
        ASSERT_NO_FATAL_FAILURE(testy::dopiszWierszeKatalogu("WSPLAC", "WSPLAC"));
    }
    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        Z::wyczysc();
    }

    // A company of this form of taxation as oFirma: "RYCZALT", "KARTA_POD" or none.
    static void firma(const std::string& kolumna)
    {
        auto f = std::make_shared<Firma>();
        f->ustawPole("NAZWASKR", Wartosc("Firma"));
        if (!kolumna.empty()) f->ustawPole(kolumna, Wartosc(true));
        Z::ustaw("oFirma", ObiektPtr(f));
    }

    // The table recomputed: every month the same row.
    static ZusWspolnika::Miesiac policz(ZusWspolnika& z, int miesiac)
    {
        z.fromArray(z.oblicz(z.toArray()));
        return z.miesiace[static_cast<std::size_t>(miesiac - 1)];
    }

    QTemporaryDir tmp;
    std::string korzen;
};

struct Skladki5 {
    double emerytalna, rentowa, chorobowa, wypadkowa, fp;
};

void sprawdz(const ZusWspolnika::Miesiac& m, const Skladki5& o)
{
    EXPECT_DOUBLE_EQ(m.emerytalna, o.emerytalna) << "pension";
    EXPECT_DOUBLE_EQ(m.rentowa, o.rentowa) << "disability";
    EXPECT_DOUBLE_EQ(m.chorobowa, o.chorobowa) << "sickness";
    EXPECT_DOUBLE_EQ(m.wypadkowa, o.wypadkowa) << "accident";
    EXPECT_DOUBLE_EQ(m.funduszPracy, o.fp) << "Labour Fund";
}

} // namespace

// The base that the entry dialog fills, by variant and year, and the contributions of it.
TEST_F(Skladki, BaseOfEachVariantAndItsContributions)
{
    struct Przypadek {
        const char* opis;
        int rok, miesiac;
        const char* wariant;
        bool chorobowe;
        std::optional<double> dochod; // "M+": the previous year's income over all its days
        std::optional<double> podstawa;
        Skladki5 skladki;
    };
    const Przypadek przypadki[] = {
        {"full base 2024 with sickness", 2024, 3, "S", true, {}, 4694.40, {916.35, 375.55, 115.01, 78.40, 115.01}},
        {"full base 2024 without sickness", 2024, 3, "S", false, {}, 4694.40, {916.35, 375.55, 0, 78.40, 115.01}},
        {"full base 2025 with sickness", 2025, 5, "S", true, {}, 5203.80, {1015.78, 416.30, 127.49, 86.90, 127.49}},
        {"full base 2025 without sickness", 2025, 5, "S", false, {}, 5203.80, {1015.78, 416.30, 0, 86.90, 127.49}},
        {"co-operating person 2025", 2025, 5, "W", true, {}, 5203.80, {1015.78, 416.30, 127.49, 86.90, 127.49}},
        // 30% of the minimum wage: below it, so no Labour Fund.
        {"preferential January 2024", 2024, 1, "P", true, {}, 1272.60, {248.41, 101.81, 31.18, 21.25, 0}},
        {"preferential July 2024", 2024, 7, "P", true, {}, 1290.00, {251.81, 103.20, 31.61, 21.54, 0}},
        {"preferential 2025 without sickness", 2025, 2, "P", false, {}, 1399.80, {273.24, 111.98, 0, 23.38, 0}},
        // Half of 60 000 / 366 × 30: 2024, the year before, had 366 days.
        {"small ZUS plus 2025", 2025, 4, "M+", true, 60000.0, 2459.02, {480.00, 196.72, 60.25, 41.07, 0}},
        {"small ZUS plus below the preferential base",
         2025,
         4,
         "M+",
         true,
         10000.0,
         1399.80,
         {273.24, 111.98, 34.30, 23.38, 0}},
        {"small ZUS plus above the full base",
         2025,
         4,
         "M+",
         false,
         200000.0,
         5203.80,
         {1015.78, 416.30, 0, 86.90, 127.49}},
        {"small ZUS plus without the income", 2025, 4, "M+", true, {}, {}, {0, 0, 0, 0, 0}},
        {"relief for a start", 2025, 4, "U", true, {}, {}, {0, 0, 0, 0, 0}},
        {"none", 2025, 4, " ", false, {}, {}, {0, 0, 0, 0, 0}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ZusWspolnika z;
        z.nRok = p.rok;
        z.nDochodRokuPoprzedniego = p.dochod;
        const Wartosc tabela = z.wypelnijPodstawePelna(z.toArray(), 1, p.wariant, p.chorobowe, false, Data(), Data(),
                                                       std::string(12, ' '), "");
        ASSERT_TRUE(tabela.jestTablica());
        z.fromArray(tabela);
        const auto m = policz(z, p.miesiac);
        EXPECT_EQ(m.podstawa, p.podstawa);
        EXPECT_EQ(m.wariant, p.wariant);
        sprawdz(m, p.skladki);
    }
}

TEST_F(Skladki, SmallZusPlusTakesTheDaysOfBusinessOfThePreviousYear)
{
    ZusWspolnika z;
    z.nRok = 2025;
    z.nDochodRokuPoprzedniego = 60000.0;
    z.nDniRokuPoprzedniego = 200; // half of 60 000 / 200 × 30
    z.fromArray(z.wypelnijPodstawePelna(z.toArray(), 1, "M+", false, false, Data(), Data(), "", ""));
    EXPECT_EQ(z.miesiace[0].podstawa, 4500.00);
}

// A business that starts on 16 March 2024 is insured for 16 of March's 31 days: the base
// is cut in proportion, and the Labour Fund is due as the whole month's base is above the
// minimum wage. The months before have no base, a suspended month neither; the months after
// pay in full.
TEST_F(Skladki, StartInTheMiddleOfAMonthCutsItsBase)
{
    ZusWspolnika z;
    z.nRok = 2024;
    z.fromArray(
        z.wypelnijPodstawePelna(z.toArray(), 1, "S", true, false, Data(), Data(2024, 3, 16), "NNNNNTNNNNNN", ""));
    z.fromArray(z.oblicz(z.toArray()));
    for (int m : {1, 2, 6}) {
        SCOPED_TRACE(m);
        EXPECT_FALSE(z.miesiace[static_cast<std::size_t>(m - 1)].podstawa);
        EXPECT_EQ(z.miesiace[static_cast<std::size_t>(m - 1)].dni, 0);
        sprawdz(z.miesiace[static_cast<std::size_t>(m - 1)], {0, 0, 0, 0, 0});
    }
    // 16 days insured: the base over 30, times 16 (not over the month's 31 days).
    EXPECT_EQ(z.miesiace[2].podstawa, 2503.68);
    EXPECT_EQ(z.miesiace[2].dni, 16);
    sprawdz(z.miesiace[2], {488.72, 200.29, 61.34, 41.81, 61.34});
    EXPECT_EQ(z.miesiace[3].podstawa, 4694.40);
    EXPECT_FALSE(z.miesiace[3].dni) << "the whole month";
    sprawdz(z.miesiace[3], {916.35, 375.55, 115.01, 78.40, 115.01});

    // A start on the first day of a month is a whole month; otherwise the days count against
    // 30 whatever the month's length: 30 days of March are the whole base, 15 days of
    // February half of it.
    struct Start {
        Data od;
        std::size_t miesiac;
        double podstawa;
    };
    for (const Start& st : {Start{Data(2024, 3, 1), 2, 4694.40}, Start{Data(2024, 3, 2), 2, 4694.40},
                            Start{Data(2024, 2, 15), 1, 2347.20}, Start{Data(2024, 4, 30), 3, 156.48}}) {
        SCOPED_TRACE(st.od.dtos());
        ZusWspolnika od;
        od.nRok = 2024;
        od.fromArray(od.wypelnijPodstawePelna(od.toArray(), 1, "S", false, false, Data(), st.od, "", ""));
        EXPECT_EQ(od.miesiace[st.miesiac].podstawa, st.podstawa);
    }
}

// The Labour Fund is due on a base of at least the month's minimum wage (for a month insured
// in part, the base taken as for the whole month), and not for a woman from the month after
// she turns 55 or a man from the month after he turns 60.
TEST_F(Skladki, LabourFundExemptions)
{
    struct Przypadek {
        const char* opis;
        int rok, miesiac;
        double podstawa;
        const char* pesel;
        double fp;
        std::optional<int> dni = std::nullopt; // insured days of a month insured in part
    };
    const Przypadek przypadki[] = {
        {"exactly the minimum wage", 2025, 6, 4666.00, "", 114.32},
        {"a grosz below the minimum wage", 2025, 6, 4665.99, "", 0},
        {"the July 2024 minimum wage", 2024, 7, 4299.99, "", 0},
        {"the January 2024 minimum wage", 2024, 6, 4242.00, "", 103.93},
        {"16 days, as for the whole month 4 242,00 zł", 2024, 3, 2262.40, "", 55.43, 16},
        {"16 days, as for the whole month 4 241,98 zł", 2024, 3, 2262.39, "", 0, 16},
        {"16 days of the preferential base", 2024, 3, 678.72, "", 0, 16},
        {"a man in the month he turns 60", 2024, 3, 4694.40, "64031512315", 115.01},
        {"a man the month after he turns 60", 2024, 4, 4694.40, "64031512315", 0},
        {"a woman in the month she turns 55", 2024, 5, 4694.40, "69052012344", 115.01},
        {"a woman the month after she turns 55", 2024, 6, 4694.40, "69052012344", 0},
        {"born in the 2000s", 2024, 6, 4694.40, "02250112315", 115.01},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ZusWspolnika z;
        z.nRok = p.rok;
        z.cPESEL = p.pesel;
        z.lPobranoOstatniRok = true;
        auto& m = z.miesiace[static_cast<std::size_t>(p.miesiac - 1)];
        m.wariant = "M+";
        m.podstawa = p.podstawa;
        m.dni = p.dni;
        EXPECT_DOUBLE_EQ(policz(z, p.miesiac).funduszPracy, p.fp);
    }
}

// With the automatic box ticked the health base of a month is raised to the minimum of
// its form of taxation: the scale and the flat rate (9% of the minimum) in contribution
// years from February to January, the tax card and the lump sum (by the year's revenue) in
// calendar years.
TEST_F(Skladki, AutomaticHealthRaisesTheBaseToTheMinimumOfTheFormOfTaxation)
{
    struct Przypadek {
        const char* firma; // oFirma's column: "" the tax book
        int pit5L;         // the return form: 1 scale, 2 flat rate
        std::optional<double> przychod;
        int rok, miesiac;
        double podstawa, zdrowotna;
    };
    const Przypadek przypadki[] = {
        // The scale: the minimum wage on the first day of the contribution year.
        {"", 1, {}, 2022, 6, 3010.00, 270.90},
        {"", 1, {}, 2023, 1, 3010.00, 270.90},
        {"", 1, {}, 2023, 2, 3490.00, 314.10},
        {"", 1, {}, 2024, 1, 3490.00, 314.10}, // not January 2024's 4 242 zł
        {"", 1, {}, 2024, 2, 4242.00, 381.78},
        {"", 1, {}, 2024, 12, 4242.00, 381.78}, // not July's 4 300 zł
        {"", 1, {}, 2025, 1, 4242.00, 381.78},
        {"", 1, {}, 2025, 2, 3499.50, 314.96}, // 75% of 4 666 zł
        {"", 1, {}, 2026, 1, 3499.50, 314.96},
        {"", 1, {}, 2026, 2, 4806.00, 432.54},
        // The flat rate: 4.9% of the income, no less than 9% of the same minimum.
        {"", 2, {}, 2022, 6, 3010.00, 270.90},
        {"", 2, {}, 2023, 2, 3490.00, 314.10},
        {"", 2, {}, 2024, 2, 4242.00, 381.78},
        {"", 2, {}, 2025, 2, 3499.50, 314.96},
        {"", 2, {}, 2026, 2, 4806.00, 432.54},
        // The tax card: the minimum wage of 1 January for the calendar year, 75% in 2025.
        {"KARTA_POD", 0, {}, 2022, 6, 3010.00, 270.90},
        {"KARTA_POD", 0, {}, 2023, 1, 3490.00, 314.10},
        {"KARTA_POD", 0, {}, 2023, 12, 3490.00, 314.10}, // not July's 3 600 zł
        {"KARTA_POD", 0, {}, 2024, 1, 4242.00, 381.78},
        {"KARTA_POD", 0, {}, 2025, 1, 3499.50, 314.96},
        {"KARTA_POD", 0, {}, 2025, 12, 3499.50, 314.96},
        {"KARTA_POD", 0, {}, 2026, 1, 4806.00, 432.54},
        // The lump sum: 60%, 100%, 180% of the previous fourth quarter's average wage; the
        // first contribution year ran from January 2022 to January 2023.
        {"RYCZALT", 0, 50000.0, 2022, 6, 3732.62, 335.94},
        {"RYCZALT", 0, 60000.0, 2022, 6, 3732.62, 335.94},
        {"RYCZALT", 0, 60000.01, 2022, 6, 6221.04, 559.89},
        {"RYCZALT", 0, 300000.0, 2022, 6, 6221.04, 559.89},
        {"RYCZALT", 0, 300000.01, 2022, 6, 11197.87, 1007.81},
        {"RYCZALT", 0, {}, 2026, 2, 5537.18, 498.35}, // revenue unknown: the lowest base
        // Before 2022 one flat base, 75% of the average wage; January 2022 still on it, every
        // form (75 % of 6 221,04 zl = 4 665,78 zl, 419,92 zl), not on 2022's bases by the form.
        {"", 1, {}, 2021, 6, 4242.38, 381.81},
        {"", 1, {}, 2022, 1, 4665.78, 419.92},
        {"", 2, {}, 2022, 1, 4665.78, 419.92},
        {"KARTA_POD", 0, {}, 2022, 1, 4665.78, 419.92},
        {"RYCZALT", 0, 50000.0, 2022, 1, 4665.78, 419.92},
        {"RYCZALT", 0, 400000.0, 2022, 1, 4665.78, 419.92},
        {"", 1, {}, 2022, 2, 3010.00, 270.90},
        {"RYCZALT", 0, 50000.0, 2022, 2, 3732.62, 335.94},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.firma) + " PIT5L " + std::to_string(p.pit5L) + " " + std::to_string(p.rok) + "/" +
                     std::to_string(p.miesiac) + " revenue " + std::to_string(p.przychod.value_or(-1)));
        firma(p.firma);
        ZusWspolnika z;
        z.nRok = p.rok;
        z.nPIT5L = p.pit5L;
        z.nPrzychodRyczaltu = p.przychod;
        z.lPobranoOstatniRok = true;
        z.ustaw("nieObliczajZdrowotnego", Wartosc(false));
        const auto m = policz(z, p.miesiac);
        EXPECT_EQ(m.podstawaZdrowotna, p.podstawa);
        EXPECT_DOUBLE_EQ(m.zdrowotna, p.zdrowotna);
    }
}

// A return form stored damaged is no form: the contributions read from the row refuse naming it
// (the scale's and the flat rate's health differ), never taken as the scale; the form's own
// choice, once the user makes one, is counted with.
TEST_F(Skladki, ADamagedStoredReturnFormIsNamedNeverReadAsTheScale)
{
    firma("");
    const Wartosc zla =
        Wartosc::uszkodzonaLiczba("Zapisana wartość „x” w tabeli „WSPOLNIK.DBF”, pole „PIT5L”, wiersz 1, "
                                  "nie jest liczbą",
                                  "x");
    ZusWspolnika z;
    z.wczytajWiersz([&zla](const std::string& k) -> std::optional<Wartosc> {
        if (k == "PIT5L") return zla;
        return std::nullopt;
    });
    z.nRok = 2024;
    z.lPobranoOstatniRok = true;
    z.ustaw("nieObliczajZdrowotnego", Wartosc(false));
    try {
        policz(z, 2);
        ADD_FAILURE() << "counted with a damaged return form";
    } catch (const BladWykonania& b) {
        EXPECT_NE(b.tekst().find("pole „PIT5L”"), std::string::npos) << b.tekst();
    }
    z.ustaw("pit5L", Wartosc(2));
    EXPECT_DOUBLE_EQ(policz(z, 2).zdrowotna, 381.78);
}

// The lump sum's base is the fourth quarter's average wage of the calendar year before, and
// ZUS gives its amounts from 1 January to 31 December of the year: January takes its own year's
// figures, as February does (the February-January contribution year is the scale's and the flat
// tax's minimum alone). The fourth quarter's average wage of 2021 to 2025 is 6 221,04, 6 965,94,
// 7 767,85, 8 549,18 and 9 228,64 zl; the base 60%, 100% or 180% of it by the revenue up to
// 60 000 zl, up to 300 000 zl, above; the published contributions are checked against the model.
TEST_F(Skladki, LumpSumHealthInJanuaryTakesItsOwnYearsFigures)
{
    struct Przypadek {
        int rok, miesiac;
        double przychod;
        double podstawa, zdrowotna;
    };
    const Przypadek przypadki[] = {
        {2023, 1, 50000.0, 4179.56, 376.16},    {2023, 1, 150000.0, 6965.94, 626.93},
        {2023, 1, 400000.0, 12538.69, 1128.48}, {2023, 2, 50000.0, 4179.56, 376.16},
        {2023, 2, 150000.0, 6965.94, 626.93},   {2023, 2, 400000.0, 12538.69, 1128.48},
        {2024, 1, 50000.0, 4660.71, 419.46},    {2024, 1, 150000.0, 7767.85, 699.11},
        {2024, 1, 400000.0, 13982.13, 1258.39}, {2024, 2, 50000.0, 4660.71, 419.46},
        {2024, 2, 150000.0, 7767.85, 699.11},   {2024, 2, 400000.0, 13982.13, 1258.39},
        {2025, 1, 50000.0, 5129.51, 461.66},    {2025, 1, 150000.0, 8549.18, 769.43},
        {2025, 1, 400000.0, 15388.52, 1384.97}, {2025, 2, 50000.0, 5129.51, 461.66},
        {2025, 2, 150000.0, 8549.18, 769.43},   {2025, 2, 400000.0, 15388.52, 1384.97},
        {2026, 1, 50000.0, 5537.18, 498.35},    {2026, 1, 150000.0, 9228.64, 830.58},
        {2026, 1, 400000.0, 16611.55, 1495.04}, {2026, 2, 50000.0, 5537.18, 498.35},
        {2026, 2, 150000.0, 9228.64, 830.58},   {2026, 2, 400000.0, 16611.55, 1495.04},
        {2026, 12, 400000.0, 16611.55, 1495.04},
    };
    firma("RYCZALT");
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.miesiac) + "/" + std::to_string(p.rok) + " revenue " +
                     std::to_string(p.przychod));
        ZusWspolnika z;
        z.nRok = p.rok;
        z.nPrzychodRyczaltu = p.przychod;
        z.lPobranoOstatniRok = true;
        z.ustaw("nieObliczajZdrowotnego", Wartosc(false));
        const auto m = policz(z, p.miesiac);
        EXPECT_EQ(m.podstawaZdrowotna, p.podstawa);
        EXPECT_DOUBLE_EQ(m.zdrowotna, p.zdrowotna);
        EXPECT_EQ(ZusWspolnika::minimalnaPodstawaZdrowotna(p.rok, p.miesiac, ZusWspolnika::RYCZALT, p.przychod),
                  p.podstawa);
        // The model of the tests gives the published amount too.
        const int prog = p.przychod <= 60000.0 ? 0 : p.przychod <= 300000.0 ? 1 : 2;
        EXPECT_EQ(naGrosze(p.zdrowotna), ustawa::publikowanaRyczaltu(p.rok, prog));
        EXPECT_EQ(ustawa::zdrowotna(ustawa::RYCZALT, p.rok, p.miesiac, {}, naGrosze(p.przychod), false).skladka,
                  naGrosze(p.zdrowotna));
    }
}

// The model of the act the tests hold the calculator to gives the amounts ZUS publishes for
// every year 2022-2026, January and February among them: the scale's and the flat tax's minimum
// from February to the next January, the lump sum's three from January to December, January 2022
// on the rules of 2021.
TEST(ModelUstawy, GivesThePublishedAmounts)
{
    using namespace ustawa;
    for (int r = 2022; r <= 2026; ++r)
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE(std::to_string(m) + "/" + std::to_string(r));
            if (r == 2022 && m == 1) {
                for (const Forma f : {SKALA, LINIOWY, RYCZALT, KARTA})
                    EXPECT_EQ(zdrowotna(f, r, m, {}, 0, true).skladka, 41992);
                continue;
            }
            const long long minimalna = publikowanaMinimalna(m >= 2 ? r : r - 1);
            EXPECT_EQ(zdrowotna(SKALA, r, m, {}, 0, true).skladka, minimalna);
            EXPECT_EQ(zdrowotna(LINIOWY, r, m, {}, 0, true).skladka, minimalna);
            EXPECT_EQ(zdrowotna(KARTA, r, m, {}, 0, false).skladka, czesc(minimalnaRoku(r), 900));
            const long long przychody[] = {6000000, 30000000, 30000001};
            for (int prog = 0; prog < 3; ++prog)
                EXPECT_EQ(zdrowotna(RYCZALT, r, m, {}, przychody[prog], false).skladka, publikowanaRyczaltu(r, prog));
        }
    // The flat tax's typed income above the floor: 4.9 %; the scale's: 9 %; under the floor, the
    // floor, the income kept.
    EXPECT_EQ(zdrowotna(LINIOWY, 2026, 3, 922864, 0, false), (Zdrowotna{922864, 45220}));
    EXPECT_EQ(zdrowotna(LINIOWY, 2026, 3, 600000, 0, false), (Zdrowotna{600000, 43254}));
    EXPECT_EQ(zdrowotna(SKALA, 2026, 3, 600000, 0, false), (Zdrowotna{600000, 54000}));
}

// A typed base of 30 000 zł a month through 2025. The pension and disability bases of the
// year stop at 30 times the forecast average wage, 260 190 zł: eight months use 240 000 zł,
// September's base is the 20 190 zł left (pension 19,52% = 3 941,09 zł, disability 8% =
// 1 615,20 zł, Labour Fund 2,45% = 494,66 zł), then nothing. The accident base has no cap
// (1,67% of 30 000 = 501,00 zł every month); the voluntary sickness base stops at 250% of
// the forecast wage, 21 682,50 zł a month (2,45% = 531,22 zł). 20 000 zł a month stays under
// both caps the whole year.
TEST_F(Skladki, YearlyCapOfThePensionBaseAndMonthlyCapOfTheSicknessBase)
{
    struct Przypadek {
        double podstawa;
        bool chorobowe;
        int miesiac;
        Skladki5 skladki;
    };
    const Przypadek przypadki[] = {
        {30000.00, true, 1, {5856.00, 2400.00, 531.22, 501.00, 735.00}},
        {30000.00, true, 8, {5856.00, 2400.00, 531.22, 501.00, 735.00}},
        {30000.00, true, 9, {3941.09, 1615.20, 531.22, 501.00, 494.66}},
        {30000.00, true, 10, {0, 0, 531.22, 501.00, 0}},
        {30000.00, true, 12, {0, 0, 531.22, 501.00, 0}},
        {30000.00, false, 8, {5856.00, 2400.00, 0, 501.00, 735.00}},
        {30000.00, false, 9, {3941.09, 1615.20, 0, 501.00, 494.66}},
        {30000.00, false, 11, {0, 0, 0, 501.00, 0}},
        {21682.50, true, 1, {4232.42, 1734.60, 531.22, 362.10, 531.22}},
        {20000.00, true, 12, {3904.00, 1600.00, 490.00, 334.00, 490.00}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.podstawa) + (p.chorobowe ? " with" : " without") + " sickness, month " +
                     std::to_string(p.miesiac));
        ZusWspolnika z;
        z.nRok = 2025;
        z.lPobranoOstatniRok = true;
        for (auto& m : z.miesiace) {
            m.wariant = "M";
            m.podstawa = p.podstawa;
            m.chorobowe = p.chorobowe;
        }
        const auto m = policz(z, p.miesiac);
        EXPECT_EQ(m.podstawa, p.podstawa) << "the base stays as typed";
        sprawdz(m, p.skladki);
    }
}

// Health is the rate times the base in the table, and never below the rate times the minimum
// of the form, box or no box: the minimum raises the contribution, and the base typed stays as
// typed. The lump sum's and the tax card's base is the act's: one typed beside it changes
// nothing. The box only fills a month without a base.
TEST_F(Skladki, HealthIsTheRateTimesTheBaseAndNeverBelowTheMinimumBoxOrNoBox)
{
    struct Przypadek {
        const char* opis;
        const char* firma;
        int pit5L;
        int kodMiesiaca; // the month's own health calculation choice
        std::optional<bool> nieObliczaj;
        std::optional<double> wpisana;
        std::optional<double> podstawa;
        double zdrowotna;
    };
    const Przypadek przypadki[] = {
        {"scale, typed, box unticked", "", 1, 0, true, 5000.00, 5000.00, 450.00},
        {"scale, below the minimum, box unticked", "", 1, 0, true, 1000.00, 1000.00, 381.78},
        {"scale, nothing typed, no feeder", "", 1, 0, {}, {}, {}, 0},
        {"scale, nothing typed, box unticked", "", 1, 0, true, {}, {}, 0},
        {"scale, above the minimum, box ticked", "", 1, 0, false, 10000.00, 10000.00, 900.00},
        {"flat rate, typed, box unticked", "", 2, 0, true, 5000.00, 5000.00, 381.78},
        {"flat rate, typed above the floor, box unticked", "", 2, 0, true, 10000.00, 10000.00, 490.00},
        {"flat rate, above the minimum, box ticked", "", 2, 0, false, 10000.00, 10000.00, 490.00},
        {"flat rate, below the minimum, box ticked", "", 2, 0, false, 5000.00, 5000.00, 381.78},
        {"flat rate, below the minimum, box ticked", "", 2, 0, false, 1000.00, 1000.00, 381.78},
        {"lump sum, typed below its base, box unticked", "RYCZALT", 0, 0, true, 3732.62, 3732.62, 419.46},
        {"lump sum, typed above its base, box unticked", "RYCZALT", 0, 0, true, 5000.00, 5000.00, 419.46},
        {"tax card, typed above its base", "KARTA_POD", 0, 0, true, 20000.00, 20000.00, 381.78},
        {"tax card, nothing typed, box unticked", "KARTA_POD", 0, 0, true, {}, 4242.00, 381.78},
        {"the month's own choice: flat rate", "", 1, 2, true, 5000.00, 5000.00, 381.78},
        {"the month's own choice: flat rate above the floor", "", 1, 2, true, 9000.00, 9000.00, 441.00},
        {"the month's own choice: lump sum", "", 2, 3, false, {}, 4660.71, 419.46},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        firma(p.firma);
        ZusWspolnika z;
        z.nRok = 2024;
        z.nPIT5L = p.pit5L;
        z.lPobranoOstatniRok = true;
        if (p.nieObliczaj) z.ustaw("nieObliczajZdrowotnego", Wartosc(*p.nieObliczaj));
        z.miesiace[4].podstawaZdrowotna = p.wpisana;
        z.miesiace[4].zdrowotneLicz = p.kodMiesiaca;
        z.miesiace[4].zdrowotne = true;
        const auto m = policz(z, 5);
        EXPECT_EQ(m.podstawaZdrowotna, p.podstawa);
        EXPECT_DOUBLE_EQ(m.zdrowotna, p.zdrowotna);
    }
}

// The feeders are read at each computation: the return form of the form, the box and the
// business start date, whose earlier months get no minimum health base.
TEST_F(Skladki, FeedersAreReadAtEachComputation)
{
    firma("");
    int forma = 1;
    bool nieObliczaj = true;
    ZusWspolnika z;
    z.nRok = 2024;
    z.lPobranoOstatniRok = true;
    z.ustaw("pit5L", Wartosc(blokZ([&forma](Argumenty) { return Wartosc(forma); })));
    z.ustaw("nieObliczajZdrowotnego", Wartosc(blokZ([&nieObliczaj](Argumenty) { return Wartosc(nieObliczaj); })));
    z.ustaw("dataRozpoczeciaDzialalnosci", Wartosc(Data(2024, 4, 20)));
    z.miesiace[5].podstawaZdrowotna = 9000.00;

    EXPECT_DOUBLE_EQ(policz(z, 6).zdrowotna, 810.00);
    forma = 2;
    EXPECT_DOUBLE_EQ(policz(z, 6).zdrowotna, 441.00);
    EXPECT_DOUBLE_EQ(z.miesiace[3].zdrowotna, 0) << "April without a base, the box unticked";
    nieObliczaj = false;
    EXPECT_DOUBLE_EQ(policz(z, 6).zdrowotna, 441.00);
    EXPECT_DOUBLE_EQ(z.miesiace[3].zdrowotna, 381.78) << "April, the month the business starts";
    EXPECT_DOUBLE_EQ(z.miesiace[2].zdrowotna, 0) << "March, before the start";
    EXPECT_FALSE(z.miesiace[2].podstawaZdrowotna);
}

// A month of contribution holidays pays no pension, disability, accident and Labour Fund
// contributions; the sickness one as chosen.
TEST_F(Skladki, ContributionHolidays)
{
    struct Przypadek {
        char chorobowe; // " " automatically, "T" exempt, "N" not exempt
        bool chorobowePoprzednio;
        double chorobowa;
    };
    const Przypadek przypadki[] = {{'T', true, 0}, {'N', true, 115.01}, {' ', true, 0}, {' ', false, 115.01}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(1, p.chorobowe) + (p.chorobowePoprzednio ? " insured in November" : ""));
        ZusWspolnika z;
        z.nRok = 2024;
        z.lPobranoOstatniRok = true;
        z.fromArray(z.wypelnijPodstawePelna(z.toArray(), 1, "S", true, false, Data(), Data(), "", ""));
        z.miesiace[10].chorobowe = p.chorobowePoprzednio;
        z.ustaw("wakacjeZUS", Wartosc(std::string(11, ' ') + "T"));
        z.ustaw("wakacjeZUSzwolnienieZchorobowego", Wartosc(std::string(11, ' ') + p.chorobowe));
        sprawdz(policz(z, 12), {0, 0, p.chorobowa, 0, 0});
        sprawdz(z.miesiace[9], {916.35, 375.55, 115.01, 78.40, 115.01});
    }
}

TEST_F(Skladki, CompanyAccidentRateReplacesTheStatutoryOne)
{
    ZusWspolnika z;
    z.nRok = 2024;
    z.lPobranoOstatniRok = true;
    z.nStopaWypadkowa = 0.93;
    z.miesiace[0].podstawa = 4694.40;
    EXPECT_DOUBLE_EQ(policz(z, 1).wypadkowa, 43.66);
}

// A month without its row in WSPLAC has no statutory base and its contributions are not
// computed: the array gives them as NIL (no amount, not 0 zł), the table keeps what was
// typed, and the words name the months.
TEST_F(Skladki, MonthWithoutStatutoryFiguresHasNoContributions)
{
    ZusWspolnika z;
    z.nRok = 2031;
    z.lPobranoOstatniRok = true;
    z.ustaw("nieObliczajZdrowotnego", Wartosc(false));
    z.miesiace[0].podstawa = 5000.00;
    z.miesiace[0].podstawaZdrowotna = 5000.00;
    const Wartosc tabela = z.oblicz(z.toArray());
    z.fromArray(tabela);
    const auto& m = z.miesiace[0];
    EXPECT_TRUE(m.bezStawek);
    EXPECT_EQ(m.podstawa, 5000.00);
    EXPECT_EQ(m.podstawaZdrowotna, 5000.00);
    const Tablica& styczen = *(*tabela.tablica())[0].tablica();
    for (int k : {ZusWspolnika::EMERYTALNA, ZusWspolnika::RENTOWA, ZusWspolnika::CHOROBOWA, ZusWspolnika::WYPADKOWA,
                  ZusWspolnika::FUNDUSZ_PRACY, ZusWspolnika::ZDROWOTNA})
        EXPECT_TRUE(styczen[static_cast<std::size_t>(k)].jestNil()) << "element " << k;
    EXPECT_EQ(ZusWspolnika::komunikatBrakuStawek(tabela, 2031),
              "Brak stawek składek ZUS za miesiące: 01.2031-12.2031. Składki tych miesięcy nie zostały obliczone.");
    // The lowest base of a month without rates stays empty.
    const Wartosc wypelniona = z.wypelnijPodstawePelna(z.toArray(), 1, "S", true, false, Data(), Data(), "", "");
    ASSERT_FALSE(wypelniona.jestNil());
    z.fromArray(z.oblicz(wypelniona));
    EXPECT_FALSE(z.miesiace[5].podstawa);
    EXPECT_TRUE(z.miesiace[5].bezStawek);

    // The months of 2026 have their rates: nothing to say.
    ZusWspolnika biezacy;
    biezacy.nRok = 2026;
    biezacy.lPobranoOstatniRok = true;
    EXPECT_EQ(ZusWspolnika::komunikatBrakuStawek(biezacy.oblicz(biezacy.toArray()), 2026), "");
}

// The months without rates as the words give them: runs of months as one range.
TEST_F(Skladki, MonthsWithoutRatesAreNamedInRanges)
{
    struct Przypadek {
        std::vector<int> miesiace;
        const char* lista; // "" no words at all
    };
    const Przypadek przypadki[] = {
        {{}, ""},
        {{7}, "07.2027"},
        {{3, 5, 6}, "03.2027, 05.2027-06.2027"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "01.2027-12.2027"},
        {{1, 12}, "01.2027, 12.2027"},
    };
    for (const auto& p : przypadki) {
        ZusWspolnika z;
        z.nRok = 2027;
        for (int m : p.miesiace)
            z.miesiace[static_cast<std::size_t>(m - 1)].bezStawek = true;
        const Wartosc tabela = z.toArray();
        EXPECT_EQ(ZusWspolnika::miesiaceBezStawek(tabela), p.miesiace);
        const std::string oczekiwany = *p.lista ? "Brak stawek składek ZUS za miesiące: " + std::string(p.lista) +
                                                      ". Składki tych miesięcy nie zostały obliczone."
                                                : std::string();
        EXPECT_EQ(ZusWspolnika::komunikatBrakuStawek(tabela, 2027), oczekiwany);
        // The want of rates is found again at each computation, not kept: a table of nothing
        // else is kept as no text, as before.
        EXPECT_EQ(z.toXML(), "");
    }
    // A stored table reads the same before and after its year's rates arrive.
    ZusWspolnika z;
    z.nRok = 2027;
    z.miesiace[2] = {"S", 5000.00, true, false, 0, 0, 0, 0, 0, 0, std::nullopt, 0, {}, 0, true};
    ZusWspolnika bezBraku = z;
    bezBraku.miesiace[2].bezStawek = false;
    EXPECT_EQ(z.toXML(), bezBraku.toXML());
}

TEST_F(Skladki, NewColumnsSurviveArrayAndXmlAndOldRowsReadAsBefore)
{
    ZusWspolnika z;
    z.nRok = 2024;
    z.miesiace[2] = {"S", 2422.92, true, false, 472.95, 193.83, 59.36, 40.46, 2, 0, 5000.00, 245.00, 16};
    z.miesiace[3] = {"S", 4694.40, true, false, 916.35, 375.55, 115.01, 78.40, 0, 115.01, std::nullopt, 0, {}};
    ZusWspolnika zXml;
    zXml.fromXML(z.toXML());
    EXPECT_EQ(zXml.miesiace, z.miesiace);
    ZusWspolnika zTablicy;
    zTablicy.fromArray(z.toArray());
    EXPECT_EQ(zTablicy.miesiace, z.miesiace);

    // A row of ten elements, as tables were kept before: no Labour Fund, no health base,
    // the whole month.
    Tablica wiersz{Wartosc(5),      Wartosc("S"),    Wartosc(4694.40), Wartosc(true),  Wartosc(false),
                   Wartosc(916.35), Wartosc(375.55), Wartosc(115.01),  Wartosc(78.40), Wartosc(0)};
    ZusWspolnika stary;
    stary.fromArray(Wartosc(Tablica{Wartosc(wiersz)}));
    EXPECT_EQ(stary.miesiace[4].podstawa, 4694.40);
    EXPECT_FALSE(stary.miesiace[4].dni);
    EXPECT_FALSE(stary.miesiace[4].podstawaZdrowotna);
    EXPECT_EQ(stary.podstawaUbezpieczeniaSpolecznego(5), 4694.40);
    EXPECT_EQ(stary.podstawaUbezpieczeniaZdrowotnego(5), 0);
    EXPECT_EQ(stary.podstawaUbezpieczeniaSpolecznego(6), 0);
}

// The social contributions of a past year, booked into the tax book or deducted, by the
// row of that year's WSPOLNIK with the partner's PESEL.
TEST_F(Skladki, SocialContributionsOfAPastYear)
{
    std::filesystem::create_directories(korzen + "2023");
    ASSERT_TRUE(XDLCREATE(korzen + "2023/WSPOLNIK", "WSPOLNIK"));
    auto wiersz = [](const std::string& pesel, bool pkpir, double emerytalna) {
        ZusWspolnika z;
        z.nRok = 2023;
        for (auto& m : z.miesiace) {
            m.emerytalna = emerytalna;
            m.rentowa = 100.00;
            m.chorobowa = 10.00;
            m.wypadkowa = 1.01;
            m.funduszPracy = 50.00; // not a social insurance contribution
            m.zdrowotna = 300.00;
        }
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("PESEL", Wartosc(pesel));
        biezacyObszar().ustawPole("PKPIR", Wartosc(pkpir));
        biezacyObszar().ustawPole("ZUS_WSP", Wartosc(z.toXML()));
        RECUNLOCK();
    };
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("WSPOLNIK", {}, 2023));
        wiersz("80010112345", true, 800.00);
        wiersz("80010112346", false, 900.00);
    }
    // 12 × (800 + 100 + 10 + 1.01)
    EXPECT_DOUBLE_EQ(ZusWspolnika::skladkiSpoleczneZaliczoneDoPKPiR("80010112345", 2023), 10932.12);
    EXPECT_DOUBLE_EQ(ZusWspolnika::skladkiSpoleczneOdliczoneWRoku("80010112345", 2023), 0);
    EXPECT_DOUBLE_EQ(ZusWspolnika::skladkiSpoleczneZaliczoneDoPKPiR("80010112346", 2023), 0);
    EXPECT_DOUBLE_EQ(ZusWspolnika::skladkiSpoleczneOdliczoneWRoku("80010112346", 2023), 12132.12);
    EXPECT_DOUBLE_EQ(ZusWspolnika::skladkiSpoleczneZaliczoneDoPKPiR("99999999999", 2023), 0);
    EXPECT_DOUBLE_EQ(ZusWspolnika::skladkiSpoleczneOdliczoneWRoku("80010112345", 2022), 0) << "no such year";
}

// The days of an exemption period (sick leave or another) pay no social contributions: the
// month's base is cut in proportion to the insured days outside the periods. Health stays.
TEST_F(Skladki, ExemptionPeriodsCutTheSocialBase)
{
    auto okres = [](const Data& od, const Data& doDnia) {
        return Wartosc(Tablica{Wartosc("L4"), Wartosc(od), Wartosc(doDnia), Wartosc(313)});
    };
    ZusWspolnika z;
    z.nRok = 2024;
    z.lPobranoOstatniRok = true;
    z.fromArray(z.wypelnijPodstawePelna(z.toArray(), 1, "S", true, false, Data(), Data(), "", ""));
    for (auto& m : z.miesiace)
        m.podstawaZdrowotna = 5000.00;
    z.ustaw("okresyZwolnienia",
            Wartosc(Tablica{okres(Data(2024, 3, 11), Data(2024, 3, 20)), okres(Data(2024, 4, 1), Data(2024, 4, 30)),
                            okres(Data(2024, 5, 25), Data(2024, 6, 5)), okres(Data(2024, 5, 28), Data(2024, 5, 30)),
                            Wartosc(Tablica{Wartosc("Inny"), Wartosc(), Wartosc(), Wartosc(0)})}));
    z.fromArray(z.oblicz(z.toArray()));
    struct Przypadek {
        int miesiac, dniZwolnienia;
        Skladki5 skladki;
    };
    const Przypadek przypadki[] = {
        {2, 0, {916.35, 375.55, 115.01, 78.40, 115.01}},
        {3, 10, {641.44, 262.89, 80.51, 54.88, 80.51}}, // 21 days: the base over 30, times 21
        {4, 30, {0, 0, 0, 0, 0}},
        {5, 7, {733.08, 300.44, 92.01, 62.72, 92.01}}, // overlapping periods count a day once
        {6, 5, {763.62, 312.96, 95.84, 65.33, 95.84}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.miesiac);
        const auto& m = z.miesiace[static_cast<std::size_t>(p.miesiac - 1)];
        EXPECT_EQ(m.dniZwolnienia, p.dniZwolnienia);
        EXPECT_EQ(m.podstawa, 4694.40) << "the base stays as entered";
        sprawdz(m, p.skladki);
        EXPECT_DOUBLE_EQ(m.zdrowotna, 450.00);
    }

    // A business started on 16 March: of its 16 insured days, 5 are in the period.
    ZusWspolnika start;
    start.nRok = 2024;
    start.lPobranoOstatniRok = true;
    start.fromArray(
        start.wypelnijPodstawePelna(start.toArray(), 1, "S", true, false, Data(), Data(2024, 3, 16), "", ""));
    start.ustaw("okresyZwolnienia", Wartosc(Tablica{okres(Data(2024, 3, 11), Data(2024, 3, 20))}));
    const auto marzec = policz(start, 3);
    EXPECT_EQ(marzec.dniZwolnienia, 5);
    sprawdz(marzec, {335.99, 137.70, 42.17, 28.75, 42.17}); // the base over 30, times 11
}

// The health flag of the fill gives the flat health base of the years up to 2021 only.
TEST_F(Skladki, HealthFlagFillsTheFlatBaseUpTo2021Only)
{
    struct Przypadek {
        int rok;
        bool zdrowotne;
        std::optional<double> podstawa;
        double zdrowotna;
    };
    for (const auto& p :
         {Przypadek{2021, true, 4242.38, 381.81}, Przypadek{2021, false, {}, 0}, Przypadek{2025, true, {}, 0}}) {
        SCOPED_TRACE(std::to_string(p.rok) + (p.zdrowotne ? " with health" : " without health"));
        ZusWspolnika z;
        z.nRok = p.rok;
        z.lPobranoOstatniRok = true;
        z.fromArray(z.wypelnijPodstawePelna(z.toArray(), 1, "S", true, p.zdrowotne, Data(), Data(), "", ""));
        const auto m = policz(z, 6);
        EXPECT_EQ(m.podstawaZdrowotna, p.podstawa);
        EXPECT_DOUBLE_EQ(m.zdrowotna, p.zdrowotna);
    }
}

// The same month's contributions from the calculator and from the DRA made of the saved row:
// the row's PESEL and form of taxation, the table as stored.
namespace {

DeklaracjaKedu::Ubezpieczony zDeklaracji(const std::string& korzen, int rok, int miesiac, const std::string& pesel,
                                         const ZusWspolnika& z)
{
    Z::ustaw("KatalogDanych", korzen + std::to_string(rok) + "/");
    std::filesystem::create_directories(korzen + std::to_string(rok));
    EXPECT_TRUE(XDLCREATE(korzen + std::to_string(rok) + "/WSPOLNIK", "WSPOLNIK"));
    EXPECT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
    EXPECT_TRUE(RECAPPEND());
    biezacyObszar().ustawPole("IMIE", Wartosc("Jan"));
    biezacyObszar().ustawPole("NAZWISKO", Wartosc("Kowalski"));
    biezacyObszar().ustawPole("PESEL", Wartosc(pesel));
    biezacyObszar().ustawPole("ZUS_WSP", Wartosc(z.toXML()));
    RECUNLOCK();
    const auto u = Kedu::ubezpieczonyZWiersza(miesiac);
    ZAMKNIJZBIOR();
    return u;
}

} // namespace

// Why a month of the calculator gives no amount due: no contribution rates of the month, a
// month insured for health without its health base, or a month of business insured for nothing
// at all; a month with its rates and bases, or socially insured alone, or without insured
// days, gives its amount.
TEST(Kedu, AMonthWithoutItsRatesOrHealthBaseGivesNoAmount)
{
    struct Przypadek {
        const char* opis;
        bool bezStawek, zdrowotne;
        std::optional<double> podstawaZdrowotna;
        std::optional<int> dni;
        std::string poczatek; // of the reason; "" for none
        const char* wariant = "S";
    };
    const Przypadek przypadki[] = {
        {"no rates", true, true, 4000.0, {}, "Brak stawek składek ZUS za miesiąc 01.2027: "},
        {"no health base", false, true, {}, {}, "Brak podstawy składki zdrowotnej za miesiąc 01.2027: "},
        {"health base entered", false, true, 4000.0, {}, ""},
        {"not insured for health", false, false, {}, {}, ""},
        {"no insured days", false, true, {}, 0, ""},
        {"insured for nothing", false, false, {}, {}, "Brak ubezpieczeń za miesiąc 01.2027: ", ""},
        {"insured for nothing, no insured days", false, false, {}, 0, "", ""},
    };
    for (const auto& p : przypadki) {
        ZusWspolnika::Miesiac m;
        m.wariant = p.wariant;
        m.bezStawek = p.bezStawek;
        m.zdrowotne = p.zdrowotne;
        m.podstawaZdrowotna = p.podstawaZdrowotna;
        m.dni = p.dni;
        const std::string powod = Kedu::brakKwotyMiesiaca(m, 2027, 1);
        if (p.poczatek.empty())
            EXPECT_EQ(powod, "") << p.opis;
        else
            EXPECT_EQ(powod.rfind(p.poczatek, 0), 0u) << p.opis << ": " << powod;
    }
}

// A man born in 1944 pays no Labour Fund: the table filled for him in a new partner's form
// (the PESEL typed after the calculator was made) and his DRA give the same amount, 5 203,80
// zł of 2025 with sickness: 1 015,78 + 416,30 + 127,49 + 86,90 = 1 646,47 (the Labour Fund
// would add 127,49), and the health contribution at the scale's minimum, 9 % of 3 499,50 zł =
// 314,96 zł (the automatic calculation, as the DRA of a company without a company object).
TEST_F(Skladki, AManPastSixtyPaysNoLabourFundInTheCalculatorAndTheDra)
{
    Z::ustaw("RokKsiegowy", 2025);
    const std::string pesel = "44051401359";
    ZusWspolnika z;
    z.nRok = 2025;
    z.lPobranoOstatniRok = true;
    z.ustaw("nieObliczajZdrowotnego", Wartosc(false));
    const Wartosc wypelniona =
        z.wypelnijPodstawePelna(z.toArray(), 1, "S", true, true, Data(1944, 5, 14), Data(), "", pesel);
    z.fromArray(z.oblicz(wypelniona));
    const auto& m = z.miesiace[5];
    sprawdz(m, {1015.78, 416.30, 127.49, 86.90, 0});
    EXPECT_DOUBLE_EQ(m.zdrowotna, 314.96);
    const auto u = zDeklaracji(korzen, 2025, 6, pesel, z);
    EXPECT_EQ(u.funduszPracy, 0);
    EXPECT_EQ(u.razem(), 164647 + 31496);
    EXPECT_EQ(u.razem(), naGrosze(m.emerytalna + m.rentowa + m.chorobowa + m.wypadkowa + m.funduszPracy + m.zdrowotna));
}

// A lump-sum owner insured for health pays the health contribution of the base the law sets
// by the year's revenue, also when the table holds no health base and the automatic box is
// unticked (as a loaded form leaves it): 2025 from January 9 % of 60 % of 8 549,18 =
// 5 129,51 zł, 461,66 zł, January too (ZUS's amount from 1 January 2025). The DRA agrees.
TEST_F(Skladki, ALumpSumOwnersHealthContributionIsNeverZero)
{
    firma("RYCZALT");
    Z::ustaw("RokKsiegowy", 2025);
    ZusWspolnika z;
    z.nRok = 2025;
    z.lPobranoOstatniRok = true;
    z.ustaw("nieObliczajZdrowotnego", Wartosc(true));
    z.fromArray(z.wypelnijPodstawePelna(z.toArray(), 1, "S", false, true, Data(), Data(), "", "80010112345"));
    z.fromArray(z.oblicz(z.toArray()));
    EXPECT_DOUBLE_EQ(z.miesiace[0].zdrowotna, 461.66);
    EXPECT_DOUBLE_EQ(z.miesiace[2].zdrowotna, 461.66);
    EXPECT_EQ(z.miesiace[2].podstawaZdrowotna, 5129.51);
    // A base the user typed stays as typed, and the contribution is the act's of the revenue,
    // above it or below; a month without the health flag pays none.
    ZusWspolnika wpisana = z;
    wpisana.miesiace[3].podstawaZdrowotna = 9000.00;
    wpisana.miesiace[5].podstawaZdrowotna = 4000.00;
    wpisana.miesiace[4].zdrowotne = false;
    wpisana.miesiace[4].podstawaZdrowotna.reset();
    wpisana.fromArray(wpisana.oblicz(wpisana.toArray()));
    EXPECT_EQ(wpisana.miesiace[3].podstawaZdrowotna, 9000.00);
    EXPECT_EQ(wpisana.miesiace[5].podstawaZdrowotna, 4000.00);
    EXPECT_DOUBLE_EQ(wpisana.miesiace[3].zdrowotna, 461.66);
    EXPECT_DOUBLE_EQ(wpisana.miesiace[4].zdrowotna, 0);
    EXPECT_DOUBLE_EQ(wpisana.miesiace[5].zdrowotna, 461.66);
    // The stored table without health bases: the DRA of March has the same 461,66 zł.
    ZusWspolnika zapisana;
    zapisana.nRok = 2025;
    zapisana.fromArray(
        zapisana.wypelnijPodstawePelna(zapisana.toArray(), 1, "S", false, true, Data(), Data(), "", "80010112345"));
    const auto u = zDeklaracji(korzen, 2025, 3, "80010112345", zapisana);
    EXPECT_EQ(u.zdrowotna, 46166);
    EXPECT_EQ(u.razem(), naGrosze(z.miesiace[2].emerytalna + z.miesiace[2].rentowa + z.miesiace[2].wypadkowa +
                                  z.miesiace[2].funduszPracy + z.miesiace[2].zdrowotna));
}

// A lump-sum owner who did not choose the previous year's revenue: each month's health base
// follows the year's revenue from 1 January to that month as the register holds it (his share
// of it), 60 %, 100 % or 180 % of the fourth quarter's average wage by 60 000 and 300 000 zl;
// with the previous year's revenue chosen every month takes that. Against a model in grosze:
// every month of 2026, January among them, takes 2025's 9 228,64 zl. Bases stored before the
// program marked its own are the user's, kept as typed: the act's base by the revenue is paid.
TEST_F(Skladki, ALumpSumOwnersHealthFollowsTheYearsRevenueMonthByMonth)
{
    firma("RYCZALT");
    Z::ustaw("RokKsiegowy", 2026);
    Z::ustaw("KatalogDanych", korzen + "2026/");
    std::filesystem::create_directories(korzen + "2026");
    // Revenue of the months: 55 000 by March, 68 700 in April, 301 000 in October.
    const double przychody[12] = {20000, 20000, 15000, 13700, 30000, 40000, 50000, 30000, 40000, 42300, 1000, 2000};
    ASSERT_TRUE(XDLCREATE(korzen + "2026/DZIENNIK", "DZIENNIK"));
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("DZIENNIK", {}, 2026));
        for (int m = 1; m <= 12; ++m) {
            // Half at 8,5 % (K_7), half at 3 % (K_15); K_11 holds no rate and counts no revenue.
            for (const char* kolumna : {"K_7", "K_15"}) {
                ASSERT_TRUE(RECAPPEND());
                biezacyObszar().ustawPole("ROK", Wartosc(2026));
                biezacyObszar().ustawPole("MIES_KS", Wartosc(m));
                biezacyObszar().ustawPole("KSIEGA", Wartosc(1));
                biezacyObszar().ustawPole(kolumna, Wartosc(przychody[m - 1] / 2));
                biezacyObszar().ustawPole("K_11", Wartosc(999999.0));
                RECUNLOCK();
            }
        }
        // An entry of another year and one not booked count for nothing.
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("ROK", Wartosc(2025));
        biezacyObszar().ustawPole("MIES_KS", Wartosc(1));
        biezacyObszar().ustawPole("KSIEGA", Wartosc(1));
        biezacyObszar().ustawPole("K_7", Wartosc(500000.0));
        RECUNLOCK();
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("ROK", Wartosc(2026));
        biezacyObszar().ustawPole("MIES_KS", Wartosc(1));
        biezacyObszar().ustawPole("K_7", Wartosc(500000.0));
        RECUNLOCK();
    }
    // The revenue less the social contributions deducted from it by the month: "S" of 2026
    // without sickness, 1 649,82 zl a month (19,52 %, 8 % and 1,67 % of 5 652,00 zl), paid and
    // deducted the month after.
    auto model = [&](int miesiac, double udzial, std::optional<double> zPoprzedniegoRoku) {
        long long narastajaco = 0;
        for (int m = 1; m <= miesiac; ++m)
            narastajaco += std::llround(przychody[m - 1] * 100 * udzial / 100);
        narastajaco = std::max(0LL, narastajaco - 164982LL * (miesiac - 1));
        const long long przychod = zPoprzedniegoRoku ? std::llround(*zPoprzedniegoRoku * 100) : narastajaco;
        const long long swp = 922864;
        const int procent = przychod <= 6000000 ? 60 : przychod <= 30000000 ? 100 : 180;
        const long long podstawa = (swp * procent + 50) / 100;
        return std::pair{podstawa, (podstawa * 9 + 50) / 100};
    };
    struct Przypadek {
        const char* opis;
        std::optional<double> udzial; // of every month; none: the row has no shares
        std::optional<double> zPoprzedniegoRoku;
        bool zapisane60 = false; // the table stored in January, every month at the 60 % base
        bool automatycznie = false;
    };
    const Przypadek przypadki[] = {
        {"a single owner", {}, {}},
        {"a partner of half", 50.0, {}},
        {"the previous year's revenue chosen", {}, 50000.0},
        {"the bases stored at January's revenue", {}, {}, true},
        {"the bases stored, the automatic box ticked", {}, {}, true, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ZusWspolnika z;
        z.nRok = 2026;
        z.lPobranoOstatniRok = true;
        z.nPrzychodRyczaltu = p.zPoprzedniegoRoku;
        if (p.udzial) {
            z.aUdzialy.emplace();
            z.aUdzialy->fill(*p.udzial);
        }
        z.ustaw("nieObliczajZdrowotnego", Wartosc(!p.automatycznie));
        z.fromArray(z.wypelnijPodstawePelna(z.toArray(), 1, "S", false, true, Data(), Data(), "", "80010112345"));
        if (p.zapisane60)
            for (std::size_t i = 0; i < 12; ++i)
                z.miesiace[i].podstawaZdrowotna = 5537.18;
        z.fromArray(z.oblicz(z.toArray()));
        for (int m = 1; m <= 12; ++m) {
            const auto [podstawa, zdrowotna] = model(m, p.udzial.value_or(100), p.zPoprzedniegoRoku);
            const auto& miesiac = z.miesiace[static_cast<std::size_t>(m - 1)];
            ASSERT_TRUE(miesiac.podstawaZdrowotna.has_value()) << m;
            EXPECT_EQ(naGrosze(*miesiac.podstawaZdrowotna), p.zapisane60 ? 553718 : podstawa) << m;
            EXPECT_EQ(naGrosze(miesiac.zdrowotna), zdrowotna) << m;
        }
    }
    // April at 100 % (830,58 zl); November at 100 % too: 302 000 zl of revenue less ten months'
    // contributions deducted from it is below 300 000 zl.
    ZusWspolnika z;
    z.nRok = 2026;
    z.lPobranoOstatniRok = true;
    z.ustaw("nieObliczajZdrowotnego", Wartosc(true));
    z.fromArray(z.wypelnijPodstawePelna(z.toArray(), 1, "S", false, true, Data(), Data(), "", "80010112345"));
    z.fromArray(z.oblicz(z.toArray()));
    EXPECT_DOUBLE_EQ(z.miesiace[2].zdrowotna, 498.35);
    EXPECT_DOUBLE_EQ(z.miesiace[3].zdrowotna, 830.58);
    EXPECT_DOUBLE_EQ(z.miesiace[10].zdrowotna, 830.58);
    // A base of the user's own above the one of the revenue or below it stays as typed, and the
    // act's base of the revenue is paid.
    z.miesiace[5].podstawaZdrowotna = 10000.00;
    z.miesiace[6].podstawaZdrowotna = 5000.00;
    z.fromArray(z.oblicz(z.toArray()));
    EXPECT_EQ(z.miesiace[5].podstawaZdrowotna, 10000.00);
    EXPECT_EQ(z.miesiace[6].podstawaZdrowotna, 5000.00);
    EXPECT_DOUBLE_EQ(z.miesiace[5].zdrowotna, 830.58);
    EXPECT_DOUBLE_EQ(z.miesiace[6].zdrowotna, 830.58);
}

// A damaged value of the stored table (nan, an infinity, an exponent, a hexadecimal, 400
// digits) is taken as empty and named by its field and month: the table reads, computes,
// recomputes with every partner and makes its DRA without ending on it.
namespace {

std::string zAtrybutem(std::string xml, const std::string& atrybut, const std::string& wartosc)
{
    const std::string poczatek = " " + atrybut + "=\"";
    const std::size_t i = xml.find(poczatek);
    if (i == std::string::npos) return xml;
    const std::size_t od = i + poczatek.size();
    return xml.replace(od, xml.find('"', od) - od, wartosc);
}

} // namespace

TEST_F(Skladki, ADamagedStoredValueIsTakenAsEmptyNamedAndNeverEndsAComputation)
{
    ZusWspolnika dobra;
    dobra.nRok = 2024;
    dobra.lPobranoOstatniRok = true;
    dobra.fromArray(
        dobra.oblicz(dobra.wypelnijPodstawePelna(dobra.toArray(), 1, "S", true, false, Data(), Data(), "", "")));
    dobra.miesiace[0].dni = 31;
    const std::string xml = dobra.toXML();
    ASSERT_TRUE(dobra.miesiace[0].podstawa) << xml;
    ASSERT_NE(dobra.miesiace[0].emerytalna, 0.0) << xml;
    ASSERT_TRUE(XDLCREATE(korzen + "2024/WSPOLNIK", "WSPOLNIK"));
    for (const char* atrybut : {"podstawa", "emerytalna", "dni", "nr", "rok"})
        for (const std::string& zly : {std::string("nan"), std::string("inf"), std::string("1e300"),
                                       std::string("-0x10"), std::string(400, '9')}) {
            SCOPED_TRACE(std::string(atrybut) + "=" + zly.substr(0, 12));
            const std::string zepsuty = zAtrybutem(xml, atrybut, zly);
            ASSERT_NE(zepsuty, xml);
            ZusWspolnika z;
            z.nRok = 2024;
            z.lPobranoOstatniRok = true;
            ASSERT_NO_THROW(z.fromXML(zepsuty));
            ASSERT_EQ(z.odrzucone.size(), 1u);
            const std::string wiersz =
                std::string(atrybut) == "nr" || std::string(atrybut) == "rok" ? "" : ", wiersz 1";
            EXPECT_NE(
                z.odrzucone[0].find("w tabeli ZUS (WSPOLNIK.ZUS_WSP), pole „" + std::string(atrybut) + "”" + wiersz),
                std::string::npos)
                << z.odrzucone[0];
            EXPECT_LT(z.odrzucone[0].size(), 250u);
            if (std::string(atrybut) == "podstawa") {
                EXPECT_FALSE(z.miesiace[0].podstawa);
            }
            if (std::string(atrybut) == "emerytalna") {
                EXPECT_EQ(z.miesiace[0].emerytalna, 0.0);
            }
            if (std::string(atrybut) == "dni") {
                EXPECT_FALSE(z.miesiace[0].dni);
            }
            if (std::string(atrybut) == "nr") {
                EXPECT_EQ(z.miesiace[0], ZusWspolnika::Miesiac{}) << "no month to put it in";
            }
            if (std::string(atrybut) == "rok") {
                EXPECT_EQ(z.nRok, 2024) << "the calculator's year stays";
            }
            EXPECT_EQ(z.miesiace[1], dobra.miesiace[1]) << "the other months as stored";
            ASSERT_NO_THROW(z.fromArray(z.oblicz(z.toArray())));

            // Every partner recomputed, and the DRA of the row.
            ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
            ASSERT_TRUE(RECAPPEND());
            biezacyObszar().ustawPole("NAZWISKO", Wartosc("Kowalski"));
            biezacyObszar().ustawPole("PESEL", Wartosc("44051401359"));
            biezacyObszar().ustawPole("ZUS_WSP", Wartosc(zepsuty));
            RECUNLOCK();
            EXPECT_NO_THROW(Kedu::ubezpieczonyZWiersza(1));
            ZAMKNIJZBIOR();
            EXPECT_NO_THROW(ZusWspolnika::przeliczWszystko());
            ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
            biezacyObszar().idzDo(static_cast<std::uint32_t>(biezacyObszar().liczbaRekordow()));
            EXPECT_EQ(RTRIM(biezacyObszar().pole("ZUS_WSP").jakoTekst()), zepsuty) << "left as stored, not erased";
            ZAMKNIJZBIOR();
        }
}

// A rate of the contribution table damaged in its file (another program's bytes: nan, hex,
// an exponent, binary bytes) is never read as a number: the month has no rates, as without its
// row, its contributions are none, and the words name the table, the field and the row. The
// other months are computed as before.
TEST_F(Skladki, ADamagedRateInTheContributionTableMakesItsMonthNoneAndIsNamed)
{
    ASSERT_GT(OTWORZZBIOR("WSPLAC"), 0);
    std::uint32_t numer = 0;
    for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin())
        if (biezacyObszar().pole("ROK").jakoLiczba() == 2026 && biezacyObszar().pole("MIESIAC").jakoLiczba() == 3)
            numer = biezacyObszar().numerRekordu();
    ASSERT_GT(numer, 0u);
    const PoleTabeli pole =
        biezacyObszar().tabela().pola()[static_cast<std::size_t>(biezacyObszar().pozycjaPola("EMERYTALNE"))];
    const std::size_t dlugoscRekordu = biezacyObszar().tabela().dlugoscRekordu();
    ZAMKNIJZBIOR();
    PULAZBIOROW().zamknijWszystkie();
    const std::string plik = korzen + "Tabele/WSPLAC.DBF";
    std::uint16_t naglowek = 0;
    {
        std::ifstream f(plik, std::ios::binary);
        f.seekg(8);
        f.read(reinterpret_cast<char*>(&naglowek), 2);
    }
    for (const std::string& zly :
         {std::string("nan"), std::string("0x10"), std::string("1e2"), std::string("1,6"), std::string("\x01\xff")}) {
        SCOPED_TRACE(zly);
        std::string bajty(static_cast<std::size_t>(pole.dlugosc) - zly.size(), ' ');
        bajty += zly;
        {
            std::fstream f(plik, std::ios::binary | std::ios::in | std::ios::out);
            f.seekp(static_cast<std::streamoff>(naglowek + (numer - 1) * dlugoscRekordu + pole.przesuniecie));
            f.write(bajty.data(), static_cast<std::streamsize>(bajty.size()));
        }
        ZusWspolnika z;
        z.nRok = 2026;
        z.lPobranoOstatniRok = true;
        for (auto& m : z.miesiace)
            m.wariant = "S", m.podstawa = 5000.00;
        const Wartosc tabela = z.oblicz(z.toArray());
        z.fromArray(tabela);
        EXPECT_TRUE(z.miesiace[2].bezStawek);
        const Tablica& marzec = *(*tabela.tablica())[2].tablica();
        EXPECT_TRUE(marzec[ZusWspolnika::EMERYTALNA].jestNil()) << marzec[ZusWspolnika::EMERYTALNA].opis();
        EXPECT_FALSE(z.miesiace[1].bezStawek);
        EXPECT_DOUBLE_EQ(z.miesiace[1].emerytalna, 976.00);
        const std::string slowa = ZusWspolnika::komunikatBrakuStawek(tabela, 2026);
        EXPECT_NE(slowa.find("Brak stawek składek ZUS za miesiące: 03.2026."), std::string::npos) << slowa;
        EXPECT_NE(slowa.find("w tabeli „WSPLAC.DBF”, pole „EMERYTALNE”, wiersz " + std::to_string(numer)),
                  std::string::npos)
            << slowa;
        PULAZBIOROW().zamknijWszystkie();
    }
}

// A damaged year or month of the contribution table's row, or a damaged rate, is named as
// damaged, never as rates the program lacks: the words name the table, the field and the row,
// and send the user to mend the value rather than to wait for an update.
TEST_F(Skladki, ADamagedYearMonthOrRateIsNamedAsDamagedNotAsMissing)
{
    ASSERT_GT(OTWORZZBIOR("WSPLAC"), 0);
    std::uint32_t numer = 0;
    for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin())
        if (biezacyObszar().pole("ROK").jakoLiczba() == 2026 && biezacyObszar().pole("MIESIAC").jakoLiczba() == 3)
            numer = biezacyObszar().numerRekordu();
    ASSERT_GT(numer, 0u);
    ZAMKNIJZBIOR();
    PULAZBIOROW().zamknijWszystkie();
    const std::string plik = korzen + "Tabele/WSPLAC.DBF";
    const std::string oryginal = testy::czytajPlik(plik);
    for (const char* pole : {"ROK", "MIESIAC", "EMERYTALNE"})
        for (const std::string& zly : {std::string("x"), std::string(","), std::string("\x01\xff")}) {
            SCOPED_TRACE(std::string(pole) + " " + zly);
            PULAZBIOROW().zamknijWszystkie();
            testy::zapiszPlik(plik, oryginal);
            testy::zepsujPole(plik, numer, pole, zly);
            ZusWspolnika z;
            z.nRok = 2026;
            z.lPobranoOstatniRok = true;
            for (auto& m : z.miesiace)
                m.wariant = "S", m.podstawa = 5000.00;
            const Wartosc tabela = z.oblicz(z.toArray());
            z.fromArray(tabela);
            ASSERT_TRUE(z.miesiace[2].bezStawek);
            const std::string miejsce = "w tabeli „WSPLAC.DBF”, pole „" + std::string(pole) + "”, wiersz " +
                                        std::to_string(numer);
            const std::string slowa = ZusWspolnika::komunikatBrakuStawek(tabela, 2026);
            EXPECT_NE(slowa.find(miejsce), std::string::npos) << slowa;
            EXPECT_TRUE(ZusWspolnika::stawkiUszkodzone(2026, 3));
            const std::string dra = Kedu::brakKwotyMiesiaca(z.miesiace[2], 2026, 3);
            EXPECT_NE(dra.find(miejsce), std::string::npos) << dra;
            EXPECT_EQ(dra.find("aktualizacja programu"), std::string::npos) << dra;
            EXPECT_NE(dra.find("Popraw tę wartość"), std::string::npos) << dra;
        }
    // Mended, the month has its rates again; a month the table lacks still waits for an update.
    PULAZBIOROW().zamknijWszystkie();
    testy::zapiszPlik(plik, oryginal);
    ZusWspolnika z;
    z.nRok = 2026;
    z.lPobranoOstatniRok = true;
    for (auto& m : z.miesiace)
        m.wariant = "S", m.podstawa = 5000.00;
    z.fromArray(z.oblicz(z.toArray()));
    EXPECT_FALSE(z.miesiace[2].bezStawek);
    EXPECT_FALSE(ZusWspolnika::stawkiUszkodzone(2026, 3));
    ZusWspolnika::Miesiac bez;
    bez.bezStawek = true;
    EXPECT_NE(Kedu::brakKwotyMiesiaca(bez, 2099, 1).find("aktualizacja programu"), std::string::npos);
}

// A stored KEDU declaration with an amount that is no amount: that amount is none in its
// sums and named by its declaration, element and insured person; never rounded from an
// infinity.
TEST(DeklaracjaKeduZapisana, AnAmountThatIsNoDecimalIsNoneAndNamed)
{
    auto deklaracja = [](const std::string& emerytalna) {
        return "<Deklaracja nazwa=\"ZUS DRA\" identyfikator=\"01\" nazwaSkrocona=\"Piekarnia\" nip=\"1234563218\" "
               "pesel=\"44051401359\"><Ubezpieczony pesel=\"44051401359\" nazwisko=\"Kowalski\" imie=\"Jan\">"
               "<Emerytalna>" +
               emerytalna +
               "</Emerytalna><Rentowa>80.00</Rentowa><Chorobowa/><Wypadkowa>16.70</Wypadkowa><FunduszPracy/>"
               "<Zdrowotna>314.96</Zdrowotna><Razem>0</Razem></Ubezpieczony></Deklaracja>";
    };
    const auto dobra = DeklaracjaKedu::zXML(deklaracja("916.35"));
    ASSERT_TRUE(dobra);
    EXPECT_TRUE(dobra->odrzucone.empty());
    EXPECT_EQ(dobra->ubezpieczeni.at(0).razem(), 91635 + 8000 + 1670 + 31496);
    for (const std::string& zly : {std::string("nan"), std::string("inf"), std::string("-inf"), std::string("1e300"),
                                   std::string("-0x10"), std::string("0x10"), std::string(400, '9')}) {
        SCOPED_TRACE(zly.substr(0, 12));
        std::shared_ptr<DeklaracjaKedu> d;
        ASSERT_NO_THROW(d = DeklaracjaKedu::zXML(deklaracja(zly)));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->ubezpieczeni.at(0).emerytalna, 0);
        EXPECT_EQ(d->ubezpieczeni.at(0).razem(), 8000 + 1670 + 31496);
        EXPECT_DOUBLE_EQ(d->doZaplaty(nullptr), 411.66);
        ASSERT_EQ(d->odrzucone.size(), 1u);
        EXPECT_NE(
            d->odrzucone[0].find("w deklaracji ZUS DRA 01 (KEDU), pole „Emerytalna”, wiersz 1 (PESEL 44051401359)"),
            std::string::npos)
            << d->odrzucone[0];
    }
}

// Every form of taxation, year 2022-2026 and month, a base around the minimum and the flat
// tax's floor (a lump sum's revenue around 60 000 and 300 000 zl), the box ticked or not, a
// base typed, none, or one the program set for another form (marked, or kept before the mark):
// the table gives the act's base and contribution, and the stored table read back and computed
// again with the box unticked, as the DRA, the KEDU rows and the deductions compute it, gives
// the same amounts.
TEST_F(Skladki, TheHealthContributionFollowsTheActForEveryFormYearMonthAndBox)
{
    using namespace ustawa;
    for (const FormaFirmy& ff : kFormyFirmy) {
        firma(ff.firma);
        const std::vector<long long> przychody = ff.forma == RYCZALT
                                                     ? std::vector<long long>{0, 6000000, 6000001, 30000000, 30000001}
                                                     : std::vector<long long>{0};
        for (int rok = 2022; rok <= 2026; ++rok)
            for (const long long przychod : przychody)
                for (const bool automatycznie : {false, true})
                    for (const Zapisana zapisana : {WPISANA, PROGRAMU, SPRZED_ZNACZNIKA})
                        for (int rodzaj = 0; rodzaj < (zapisana == WPISANA ? kRodzajowWpisanych : 1); ++rodzaj) {
                            SCOPED_TRACE(std::string(ff.firma) + " PIT5L " + std::to_string(ff.pit5L) + " " +
                                         std::to_string(rok) + " revenue " + std::to_string(przychod) +
                                         (automatycznie ? " box" : " no box") + " stored " + std::to_string(zapisana) +
                                         " base " + std::to_string(rodzaj));
                            ZusWspolnika z;
                            const auto dane = wypelnijZdrowotne(z, ff, rok, przychod, automatycznie, zapisana, rodzaj);
                            z.fromArray(z.oblicz(z.toArray()));
                            // The stored table as every door reads it: the box unticked.
                            ZusWspolnika zapis;
                            zapis.nRok = rok;
                            zapis.nPIT5L = ff.pit5L;
                            zapis.lPobranoOstatniRok = true;
                            zapis.nPrzychodRyczaltu = zGroszy(przychod);
                            zapis.ustaw("nieObliczajZdrowotnego", Wartosc(true));
                            zapis.fromXML(z.toXML());
                            ASSERT_TRUE(zapis.odrzucone.empty());
                            zapis.fromArray(zapis.oblicz(zapis.toArray()));
                            // Reopened, the table is the one saved: nothing to ask about.
                            EXPECT_EQ(zapis.toXML(), z.toXML());
                            for (int m = 1; m <= 12; ++m) {
                                const auto i = static_cast<std::size_t>(m - 1);
                                // The program's base of another kind says nothing of this
                                // form's: only the box fills the month again.
                                const Zdrowotna oczekiwana =
                                    zdrowotna(ff.forma, rok, m, dane[i], przychod, automatycznie);
                                for (const ZusWspolnika* t : {&z, &zapis}) {
                                    const auto& mm = t->miesiace[i];
                                    const Zdrowotna jest{mm.podstawaZdrowotna
                                                             ? std::optional(naGrosze(*mm.podstawaZdrowotna))
                                                             : std::nullopt,
                                                         naGrosze(mm.zdrowotna)};
                                    ASSERT_EQ(jest, oczekiwana)
                                        << "month " << m << (t == &z ? " in the editor" : " stored") << ": base "
                                        << jest.podstawa.value_or(-1) << " contribution " << jest.skladka
                                        << ", the act " << oczekiwana.podstawa.value_or(-1) << " "
                                        << oczekiwana.skladka;
                                    EXPECT_FALSE(mm.bezStawek) << m;
                                }
                            }
                        }
    }
}

// A change of the form of taxation, either way and between the scale and the flat tax, in
// the middle of the year: every base the program set follows the new form at once, with the
// box unticked as the stored table is read, but a lump sum's says nothing of an income: after a
// change to the tax book the income is the user's to type, and the month names it missing. A
// base the user typed for an income stays an income's between the scale and the flat tax, and
// is no base of a lump sum, nor a lump sum's of an income.
TEST_F(Skladki, AChangeOfTheFormOfTaxationLeavesNoBaseOfTheOldForm)
{
    using namespace ustawa;
    struct Zmiana {
        const char* opis;
        const char* firmaPrzed;
        int pit5LPrzed;
        const char* firmaPo;
        int pit5LPo;
        Forma po;
        std::optional<double> wpisana;     // in July, the rest the box's
        std::optional<long long> lipiecPo; // July's base after the change (none: none)
    };
    const Zmiana zmiany[] = {
        {"scale to lump sum", "", 1, "RYCZALT", 0, RYCZALT, {}, 553718},
        {"flat tax to lump sum", "", 2, "RYCZALT", 0, RYCZALT, {}, 553718},
        {"lump sum to the scale", "RYCZALT", 0, "", 1, SKALA, {}, {}},
        {"lump sum to the flat tax", "RYCZALT", 0, "", 2, LINIOWY, {}, {}},
        {"scale to flat tax", "", 1, "", 2, LINIOWY, {}, 480600},
        {"flat tax to scale", "", 2, "", 1, SKALA, {}, 480600},
        {"scale to tax card", "", 1, "KARTA_POD", 0, KARTA, {}, 480600},
        {"scale, income typed, to flat tax", "", 1, "", 2, LINIOWY, 12000.00, 1200000},
        {"scale, income typed, to lump sum", "", 1, "RYCZALT", 0, RYCZALT, 12000.00, 553718},
        {"lump sum, base typed, to the scale: no base of an income", "RYCZALT", 0, "", 1, SKALA, 12000.00, {}},
    };
    for (const Zmiana& z : zmiany) {
        SCOPED_TRACE(z.opis);
        firma(z.firmaPrzed);
        ZusWspolnika przed;
        przed.nRok = 2026;
        przed.nPIT5L = z.pit5LPrzed;
        przed.lPobranoOstatniRok = true;
        przed.nPrzychodRyczaltu = 0.0;
        przed.ustaw("nieObliczajZdrowotnego", Wartosc(false));
        for (auto& m : przed.miesiace)
            m.wariant = "S", m.zdrowotne = true;
        przed.miesiace[6].podstawaZdrowotna = z.wpisana;
        przed.fromArray(przed.oblicz(przed.toArray()));
        const std::string xml = przed.toXML();

        firma(z.firmaPo);
        ZusWspolnika po;
        po.nRok = 2026;
        po.nPIT5L = z.pit5LPo;
        po.lPobranoOstatniRok = true;
        po.nPrzychodRyczaltu = 0.0;
        po.ustaw("nieObliczajZdrowotnego", Wartosc(true));
        po.fromXML(xml);
        po.fromArray(po.oblicz(po.toArray()));
        for (int m = 2; m <= 12; ++m) {
            const auto& mm = po.miesiace[static_cast<std::size_t>(m - 1)];
            const std::optional<long long> podstawa =
                mm.podstawaZdrowotna ? std::optional(naGrosze(*mm.podstawaZdrowotna)) : std::nullopt;
            if (m == 7) {
                EXPECT_EQ(podstawa, z.lipiecPo);
                const long long skladka = !z.lipiecPo       ? 0
                                          : z.po == LINIOWY ? std::max(czesc(*z.lipiecPo, 490), czesc(480600, 900))
                                                            : czesc(*z.lipiecPo, 900);
                EXPECT_EQ(naGrosze(mm.zdrowotna), skladka);
                continue;
            }
            if (std::string(z.firmaPrzed) == "RYCZALT" && z.po != RYCZALT && z.po != KARTA) {
                EXPECT_EQ(podstawa, std::nullopt) << m;
                EXPECT_EQ(mm.zdrowotna, 0) << m;
                continue;
            }
            const long long min = minimum(z.po, 2026, m, 0);
            EXPECT_EQ(podstawa, min) << m;
            EXPECT_EQ(naGrosze(mm.zdrowotna), czesc(min, 900)) << m;
        }
    }
}

// An income typed is kept as typed, whatever its value: under the flat tax's floor it pays the
// floor and stays the income the scale then charges 9 % of; one equal to a statutory base of
// some form (typed as the browser leaves it, no mark of the program's beside it) is no base of
// the program's. The stored table read back, as the DRA reads it, gives the same.
TEST_F(Skladki, ATypedIncomeIsKeptAsTypedWhateverItsValue)
{
    struct Przypadek {
        const char* opis;
        int pit5L;
        int rok, miesiac;
        double wpisana;
        double zdrowotna;
        double zdrowotnaPoZmianie; // after a change to the other of the scale and the flat tax
    };
    const Przypadek przypadki[] = {
        {"flat tax under its floor", 2, 2026, 3, 6000.00, 432.54, 540.00},
        {"scale, the lump sum's 60 % base", 1, 2026, 2, 5537.18, 498.35, 432.54},
        {"scale, the tax card's base in January", 1, 2026, 1, 4806.00, 432.54, 314.96},
        {"scale, the lump sum's 100 % base of 2025", 1, 2025, 6, 8549.18, 769.43, 418.91},
        {"flat tax, the lump sum's 100 % base", 2, 2026, 5, 9228.64, 452.20, 830.58},
        {"scale, under the minimum", 1, 2026, 3, 3499.50, 432.54, 432.54},
    };
    firma("");
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const auto i = static_cast<std::size_t>(p.miesiac - 1);
        ZusWspolnika z;
        z.nRok = p.rok;
        z.nPIT5L = p.pit5L;
        z.lPobranoOstatniRok = true;
        z.ustaw("nieObliczajZdrowotnego", Wartosc(true));
        z.miesiace[i].wariant = "S";
        z.miesiace[i].zdrowotne = true;
        z.miesiace[i].podstawaZdrowotna = p.wpisana;
        z.fromArray(z.oblicz(z.toArray()));
        EXPECT_EQ(z.miesiace[i].podstawaZdrowotna, p.wpisana);
        EXPECT_FALSE(z.miesiace[i].zdrowotnaProgramu);
        EXPECT_DOUBLE_EQ(z.miesiace[i].zdrowotna, p.zdrowotna);

        ZusWspolnika zapis;
        zapis.nRok = p.rok;
        zapis.nPIT5L = 3 - p.pit5L;
        zapis.lPobranoOstatniRok = true;
        zapis.ustaw("nieObliczajZdrowotnego", Wartosc(true));
        zapis.fromXML(z.toXML());
        zapis.fromArray(zapis.oblicz(zapis.toArray()));
        EXPECT_EQ(zapis.miesiace[i].podstawaZdrowotna, p.wpisana);
        EXPECT_DOUBLE_EQ(zapis.miesiace[i].zdrowotna, p.zdrowotnaPoZmianie) << "after the change of form";
    }
}

// A health base of a table kept before the program marked its own bases is the user's: one
// equal to a statutory base cannot be told from an income typed so, is charged as typed and is
// named once, beside the words of the months without contributions; the table the computation
// marked says nothing more. One equal to none is plainly the user's, and not named.
TEST_F(Skladki, ABaseKeptBeforeTheMarkIsTheUsersAndNamedOnce)
{
    firma("");
    ZusWspolnika z;
    z.nRok = 2026;
    z.nPIT5L = 1;
    z.lPobranoOstatniRok = true;
    z.ustaw("nieObliczajZdrowotnego", Wartosc(true));
    for (auto& m : z.miesiace)
        m.wariant = "S", m.zdrowotne = true;
    z.miesiace[1].podstawaZdrowotna = 5537.18; // the lump sum's base of 2026
    z.miesiace[2].podstawaZdrowotna = 7000.00;
    const Wartosc policzona = z.oblicz(z.toArray());
    z.fromArray(policzona);
    EXPECT_DOUBLE_EQ(z.miesiace[1].zdrowotna, 498.35);
    EXPECT_EQ(z.miesiace[1].podstawaZdrowotna, 5537.18);
    EXPECT_DOUBLE_EQ(z.miesiace[2].zdrowotna, 630.00);
    const std::string uwaga = ZusWspolnika::uwagaPodstawZdrowotnych(2026);
    EXPECT_NE(uwaga.find("02.2026"), std::string::npos) << uwaga;
    EXPECT_EQ(uwaga.find("03.2026"), std::string::npos) << uwaga;
    EXPECT_NE(ZusWspolnika::komunikatBrakuStawek(policzona, 2026).find(uwaga), std::string::npos);

    z.fromArray(z.oblicz(z.toArray()));
    EXPECT_EQ(ZusWspolnika::uwagaPodstawZdrowotnych(2026), "") << "said once";
    EXPECT_DOUBLE_EQ(z.miesiace[1].zdrowotna, 498.35);
}

// A flat-tax owner's stored table, made with the box ticked: the DRA of every month, read from
// the row as the closing reads it (the box unticked), charges the act's 9 % of the minimum
// (432,54 zl from February 2026, 314,96 zl in January), not 4.9 % of it.
TEST_F(Skladki, AFlatTaxOwnersDraChargesTheMinimum)
{
    firma("");
    Z::ustaw("RokKsiegowy", 2026);
    ZusWspolnika z;
    z.nRok = 2026;
    z.nPIT5L = 2;
    z.lPobranoOstatniRok = true;
    z.ustaw("nieObliczajZdrowotnego", Wartosc(false));
    z.fromArray(z.wypelnijPodstawePelna(z.toArray(), 1, "S", false, false, Data(), Data(), "", "80010112345"));
    z.fromArray(z.oblicz(z.toArray()));
    Z::ustaw("KatalogDanych", korzen + "2026/");
    std::filesystem::create_directories(korzen + "2026");
    ASSERT_TRUE(XDLCREATE(korzen + "2026/WSPOLNIK", "WSPOLNIK"));
    ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
    ASSERT_TRUE(RECAPPEND());
    biezacyObszar().ustawPole("NAZWISKO", Wartosc("Kowalski"));
    biezacyObszar().ustawPole("PESEL", Wartosc("80010112345"));
    biezacyObszar().ustawPole("PIT5L", Wartosc(2));
    biezacyObszar().ustawPole("ZUS_WSP", Wartosc(z.toXML()));
    RECUNLOCK();
    for (int m = 1; m <= 12; ++m) {
        std::string brak;
        const auto u = Kedu::ubezpieczonyZWiersza(m, &brak);
        EXPECT_EQ(brak, "") << m;
        EXPECT_EQ(u.zdrowotna, m == 1 ? 31496 : 43254) << m;
        EXPECT_EQ(u.emerytalna, naGrosze(z.miesiace[static_cast<std::size_t>(m - 1)].emerytalna)) << m;
    }
    ZAMKNIJZBIOR();
}

// A damaged value of a month's row in the stored table (its base, its health base, a stored
// amount) gives no contributions of that month at the DRA and the KEDU rows, with the words
// naming the value, the field and the month; the other months are computed as before, but for
// the months after a damaged base, whose yearly cap it leaves unknown. A damage outside every
// month's row leaves every month none.
TEST_F(Skladki, ADamagedStoredValueGivesNoAmountOfItsMonthAtTheDra)
{
    Z::ustaw("RokKsiegowy", 2026);
    firma("");
    ZusWspolnika dobra;
    dobra.nRok = 2026;
    dobra.lPobranoOstatniRok = true;
    dobra.ustaw("nieObliczajZdrowotnego", Wartosc(false));
    dobra.fromArray(
        dobra.oblicz(dobra.wypelnijPodstawePelna(dobra.toArray(), 1, "S", true, false, Data(), Data(), "", "")));
    const std::string xml = dobra.toXML();
    Z::ustaw("KatalogDanych", korzen + "2026/");
    std::filesystem::create_directories(korzen + "2026");
    ASSERT_TRUE(XDLCREATE(korzen + "2026/WSPOLNIK", "WSPOLNIK"));
    // The attribute of March's row (the third "miesiac" element), or of the table.
    auto zepsuj = [&xml](const std::string& atrybut, const std::string& wartosc, int miesiac) {
        std::size_t od = 0;
        for (int i = 0; i < miesiac; ++i)
            od = xml.find("<miesiac ", od + 1);
        const std::string poczatek = " " + atrybut + "=\"";
        const std::size_t a = xml.find(poczatek, od) + poczatek.size();
        std::string z = xml;
        return z.replace(a, z.find('"', a) - a, wartosc);
    };
    struct Przypadek {
        std::string atrybut, wartosc;
        int miesiac; // 0: the table's own attribute
    };
    const Przypadek przypadki[] = {{"podstawa", "nan", 3},          {"podstawa", "5e3", 3},
                                   {"zdrowotnaProgramu", "1e3", 3}, {"emerytalna", "0x10", 3},
                                   {"podstawaZdrowotna", "inf", 3}, {"rok", "nan", 0}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.atrybut + "=" + p.wartosc);
        const std::string zepsuty = zepsuj(p.atrybut, p.wartosc, p.miesiac);
        ASSERT_NE(zepsuty, xml);
        ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("NAZWISKO", Wartosc("Kowalski"));
        biezacyObszar().ustawPole("PESEL", Wartosc("80010112345"));
        biezacyObszar().ustawPole("ZUS_WSP", Wartosc(zepsuty));
        RECUNLOCK();
        for (int m : {2, 3, 4}) {
            std::string brak;
            const auto u = Kedu::ubezpieczonyZWiersza(m, &brak);
            // A damaged base leaves the yearly cap of the later months unknown as well.
            if (m == 3 || p.miesiac == 0 || (m > 3 && p.atrybut == "podstawa")) {
                EXPECT_EQ(u.razem(), 0) << m;
                EXPECT_EQ(
                    brak.rfind("Uszkodzona wartość w tabeli ZUS wspólnika za miesiąc 0" + std::to_string(m) + ".2026: ",
                               0),
                    0u)
                    << brak;
                if (m > 3 && p.miesiac != 0) {
                    EXPECT_NE(brak.find("za miesiąc 03.2026 nie można"), std::string::npos);
                }
                EXPECT_NE(brak.find("pole „" + p.atrybut + "”"), std::string::npos) << brak;
            } else {
                EXPECT_EQ(brak, "") << m;
                EXPECT_EQ(u.emerytalna, naGrosze(dobra.miesiace[static_cast<std::size_t>(m - 1)].emerytalna)) << m;
                EXPECT_EQ(u.zdrowotna, 43254) << m;
            }
        }
        ZAMKNIJZBIOR();
    }
}

// A rate of the contribution table that is blank in its file (no number at all) is no 0 %
// rate: the month has no rates, and the words name the field.
TEST_F(Skladki, ABlankRateIsNoRate)
{
    ASSERT_GT(OTWORZZBIOR("WSPLAC"), 0);
    std::uint32_t numer = 0;
    for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin())
        if (biezacyObszar().pole("ROK").jakoLiczba() == 2026 && biezacyObszar().pole("MIESIAC").jakoLiczba() == 3)
            numer = biezacyObszar().numerRekordu();
    ASSERT_GT(numer, 0u);
    const PoleTabeli pole =
        biezacyObszar().tabela().pola()[static_cast<std::size_t>(biezacyObszar().pozycjaPola("ZDROWOTNE"))];
    const std::size_t dlugoscRekordu = biezacyObszar().tabela().dlugoscRekordu();
    ZAMKNIJZBIOR();
    PULAZBIOROW().zamknijWszystkie();
    const std::string plik = korzen + "Tabele/WSPLAC.DBF";
    std::uint16_t naglowek = 0;
    {
        std::fstream f(plik, std::ios::binary | std::ios::in | std::ios::out);
        f.seekg(8);
        f.read(reinterpret_cast<char*>(&naglowek), 2);
        const std::string puste(static_cast<std::size_t>(pole.dlugosc), ' ');
        f.seekp(static_cast<std::streamoff>(naglowek + (numer - 1) * dlugoscRekordu + pole.przesuniecie));
        f.write(puste.data(), static_cast<std::streamsize>(puste.size()));
    }
    ZusWspolnika z;
    z.nRok = 2026;
    z.lPobranoOstatniRok = true;
    z.ustaw("nieObliczajZdrowotnego", Wartosc(false));
    for (auto& m : z.miesiace)
        m.wariant = "S", m.podstawa = 5000.00;
    const Wartosc tabela = z.oblicz(z.toArray());
    z.fromArray(tabela);
    EXPECT_TRUE(z.miesiace[2].bezStawek);
    EXPECT_FALSE(z.miesiace[3].bezStawek);
    EXPECT_DOUBLE_EQ(z.miesiace[3].zdrowotna, 432.54);
    const std::string slowa = ZusWspolnika::komunikatBrakuStawek(tabela, 2026);
    EXPECT_NE(slowa.find("„ZDROWOTNE”"), std::string::npos) << slowa;
}

// The revenue by which a lump sum's health base is set is the revenue less the social
// contributions deducted from it, for the months of the year and the previous year's box
// alike: 3 x 20 500 zl of revenue with 3 x 1 649,82 zl of contributions paid in their month is
// 56 550,54 zl by March, the 60 % base (498,35 zl), not the 100 % one.
TEST_F(Skladki, TheLumpSumRevenueIsLessTheDeductedSocialContributions)
{
    EXPECT_DOUBLE_EQ(ZusWspolnika::przychodDoPodstawyZdrowotnej(61500.00, 4949.46), 56550.54);
    EXPECT_DOUBLE_EQ(ZusWspolnika::przychodDoPodstawyZdrowotnej(1000.00, 4949.46), 0.0);
    firma("RYCZALT");
    Z::ustaw("RokKsiegowy", 2026);
    Z::ustaw("KatalogDanych", korzen + "2026/");
    std::filesystem::create_directories(korzen + "2026");
    ASSERT_NO_FATAL_FAILURE(przychodyRyczaltu2026(korzen, 20500.0));
    for (const bool wTymSamym : {true, false}) {
        SCOPED_TRACE(wTymSamym ? "paid in their month" : "paid the month after");
        ZusWspolnika z;
        z.nRok = 2026;
        z.lPobranoOstatniRok = true;
        z.ustaw("nieObliczajZdrowotnego", Wartosc(true));
        z.ustaw("skladkiOdliczaneWDanymMiesiacu", Wartosc(wTymSamym));
        z.fromArray(z.wypelnijPodstawePelna(z.toArray(), 1, "S", false, true, Data(), Data(), "", "80010112345"));
        z.fromArray(z.oblicz(z.toArray()));
        EXPECT_DOUBLE_EQ(z.miesiace[0].emerytalna + z.miesiace[0].rentowa + z.miesiace[0].wypadkowa, 1649.82);
        // March: 61 500 less three months' (56 550,54) or two months' (58 200,36): 60 %.
        EXPECT_DOUBLE_EQ(z.miesiace[2].zdrowotna, 498.35);
        // April: 82 000 less four or three months' contributions, above 60 000 zl: 100 %.
        EXPECT_DOUBLE_EQ(z.miesiace[3].zdrowotna, 830.58);
    }
}

// A contribution table that lacks a column of its rates or figures altogether (a foreign or
// damaged file) gives no month's amount: the DRA says "brak kwoty" and names the missing
// column, never 0,00 zł, and the owners' stored tables are not written over from it.
TEST_F(Skladki, AContributionTableWithoutAColumnGivesNoAmountNamingIt)
{
    firma("");
    Z::ustaw("RokKsiegowy", 2026);
    ZusWspolnika dobra;
    dobra.nRok = 2026;
    dobra.lPobranoOstatniRok = true;
    dobra.ustaw("nieObliczajZdrowotnego", Wartosc(false));
    dobra.fromArray(
        dobra.oblicz(dobra.wypelnijPodstawePelna(dobra.toArray(), 1, "S", true, true, Data(), Data(), "", "")));
    ASSERT_GT(dobra.miesiace[2].emerytalna, 0.0);
    const std::string xml = dobra.toXML();
    Z::ustaw("KatalogDanych", korzen + "2026/");
    std::filesystem::create_directories(korzen + "2026");
    ASSERT_TRUE(XDLCREATE(korzen + "2026/WSPOLNIK", "WSPOLNIK"));
    ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
    ASSERT_TRUE(RECAPPEND());
    biezacyObszar().ustawPole("NAZWISKO", Wartosc("Kowalski"));
    biezacyObszar().ustawPole("PESEL", Wartosc("80010112345"));
    biezacyObszar().ustawPole("ZUS_WSP", Wartosc(xml));
    RECUNLOCK();
    ZAMKNIJZBIOR();
    const OpisTabeli* opis = Katalog::tabela("WSPLAC");
    ASSERT_NE(opis, nullptr);
    for (const std::string kolumna : {"EMERYTALNE", "CHOROBOWE", "ZDROWOTNE", "FP", "LIMIT_ROCZ", "MINIMALNE"}) {
        SCOPED_TRACE(kolumna);
        // The table made again without the column, its rows as installed.
        PULAZBIOROW().zamknijWszystkie();
        std::filesystem::remove(korzen + "Tabele/WSPLAC.DBF");
        std::vector<PoleTabeli> pola;
        for (const PoleTabeli& p : opis->pola)
            if (p.nazwa != kolumna) pola.push_back(p);
        ASSERT_EQ(pola.size() + 1, opis->pola.size());
        TabelaDbf::utworz(korzen + "Tabele/WSPLAC.DBF", pola);
        ASSERT_NO_FATAL_FAILURE(testy::dopiszWierszeKatalogu("WSPLAC", "WSPLAC", kolumna));

        ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        biezacyObszar().idzDo(1);
        for (int m : {1, 3, 12}) {
            std::string brak;
            const auto u = Kedu::ubezpieczonyZWiersza(m, &brak);
            EXPECT_EQ(u.razem(), 0) << m;
            EXPECT_NE(brak.find("„" + kolumna + "”"), std::string::npos) << m << ": " << brak;
        }
        ZAMKNIJZBIOR();
        URUCHOMDRA();
        przeczytajFormularzDRA(2026, 3, 1);
        const auto f = formularzBiezacy();
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->kwotaPrzelewu);
        EXPECT_NE(f->brakKwoty.find("„" + kolumna + "”"), std::string::npos) << f->brakKwoty;
        for (const std::string& linia : f->linie)
            EXPECT_EQ(linia.find("0,00 zł"), std::string::npos) << linia;
        zamknijFormularzBiezacy();
        // Every owner recomputed: the stored table stays as it was.
        ZusWspolnika::przeliczWszystko();
        ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        biezacyObszar().idzDo(1);
        EXPECT_EQ(RTRIM(biezacyObszar().pole("ZUS_WSP").jakoTekst()), xml);
        ZAMKNIJZBIOR();
    }
}

// A month whose stored social base is damaged leaves the year's pension and disability cap
// unknown from then on: the later months of a base that counts toward the cap give no amount
// at the DRA, naming the damaged month, never one computed as if it had been 0; the months
// before are computed as ever.
TEST_F(Skladki, ADamagedMonthLeavesTheLaterMonthsOfTheYearlyCapWithoutAmount)
{
    firma("");
    Z::ustaw("RokKsiegowy", 2025);
    ZusWspolnika dobra;
    dobra.nRok = 2025;
    dobra.lPobranoOstatniRok = true;
    for (auto& m : dobra.miesiace)
        m.wariant = "M", m.podstawa = 30000.00;
    dobra.fromArray(dobra.oblicz(dobra.toArray()));
    ASSERT_DOUBLE_EQ(dobra.miesiace[8].emerytalna, 3941.09);
    const std::string xml = dobra.toXML();
    Z::ustaw("KatalogDanych", korzen + "2025/");
    std::filesystem::create_directories(korzen + "2025");
    ASSERT_TRUE(XDLCREATE(korzen + "2025/WSPOLNIK", "WSPOLNIK"));
    struct Przypadek {
        const char* atrybut;
        const char* wartosc;
        int miesiac;
    };
    const Przypadek przypadki[] = {{"podstawa", "nan", 3}, {"podstawa", "5e3", 7}, {"dni", "inf", 3}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.atrybut) + "=" + p.wartosc + " in month " + std::to_string(p.miesiac));
        std::size_t od = 0;
        for (int i = 0; i < p.miesiac; ++i)
            od = xml.find("<miesiac ", od + 1);
        std::string zepsuty = xml;
        const std::string poczatek = " " + std::string(p.atrybut) + "=\"";
        if (zepsuty.find(poczatek, od) > zepsuty.find("/>", od))
            zepsuty.insert(zepsuty.find("/>", od), poczatek + p.wartosc + "\" ");
        else {
            const std::size_t a = zepsuty.find(poczatek, od) + poczatek.size();
            zepsuty.replace(a, zepsuty.find('"', a) - a, p.wartosc);
        }
        ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("NAZWISKO", Wartosc("Kowalski"));
        biezacyObszar().ustawPole("PESEL", Wartosc("80010112345"));
        biezacyObszar().ustawPole("ZUS_WSP", Wartosc(zepsuty));
        RECUNLOCK();
        for (int m = 1; m <= 12; ++m) {
            std::string brak;
            const auto u = Kedu::ubezpieczonyZWiersza(m, &brak);
            if (m < p.miesiac) {
                EXPECT_EQ(brak, "") << m;
                EXPECT_EQ(u.emerytalna, naGrosze(dobra.miesiace[static_cast<std::size_t>(m - 1)].emerytalna)) << m;
                continue;
            }
            EXPECT_EQ(u.razem(), 0) << m;
            const std::string miesiac = (p.miesiac < 10 ? "0" : "") + std::to_string(p.miesiac) + ".2025";
            EXPECT_NE(brak.find(miesiac), std::string::npos) << m << ": " << brak;
            EXPECT_NE(brak.find("pole „" + std::string(p.atrybut) + "”"), std::string::npos) << m << ": " << brak;
        }
        ZAMKNIJZBIOR();
    }
}

} // namespace testy_zus_wspolnika
