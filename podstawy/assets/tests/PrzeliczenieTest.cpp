// Depreciation plans worked by hand, month by month, against the monthly run of the
// fixed-asset module (compute with saving, store the charge).
#include "SrodkiTestowe.h"

#include "SilnikXql.h"
#include "SkryptowanyRozmowca.h"

namespace testy_przeliczenie {

using namespace jx;
using namespace jx::podstawy;
using F = FunkcjeAmortyzacji;
using testy::Pola;

namespace {

std::vector<double> powtorz(std::initializer_list<std::pair<int, double>> odcinki)
{
    std::vector<double> w;
    for (const auto& [ile, kwota] : odcinki)
        w.insert(w.end(), static_cast<std::size_t>(ile), kwota);
    return w;
}

// The asset in use since December 2023, charged from January 2024.
Pola wUzyciu(double wartosc, double stawka)
{
    return {{"WART_POCZ", wartosc},
            {"ST_AMORT", stawka},
            {"DATA_PRZ", Data(2023, 12, 10)},
            {"DATA_ZAK", Data(2023, 12, 1)},
            {"MIES_NAMOR", "202401"}};
}

Pola z(Pola p, Pola dodatkowe)
{
    for (auto& d : dodatkowe)
        p.push_back(std::move(d));
    return p;
}

} // namespace

TEST(Przeliczenie, PlansOfAYearWorkedByHand)
{
    struct Przypadek {
        const char* nazwa;
        Pola pola;
        const char* zawieszona; // the company's suspended months
        std::vector<double> odpisy;
        double roczny; // the yearly charge, which no year may exceed
    };
    const Przypadek przypadki[] = {
        // 1 000.00 × 10 % = 100.00 a year, 8.33 a month; December 8.33 + (100.00 - 99.96).
        {"1000 miesięcznie", wUzyciu(1000, 10), nullptr, powtorz({{11, 8.33}, {1, 8.37}}), 100.00},
        {"12000 miesięcznie", wUzyciu(12000, 10), nullptr, powtorz({{12, 100.00}}), 1200.00},
        // Quarterly: the sum of the quarter's months; December balanced once: 8.33 + 8.33 + 8.37.
        {"1000 kwartalnie", z(wUzyciu(1000, 10), {{"CZEST_O", "K"}}), nullptr,
         powtorz({{2, 0}, {1, 24.99}, {2, 0}, {1, 24.99}, {2, 0}, {1, 24.99}, {2, 0}, {1, 25.03}}), 100.00},
        {"12000 kwartalnie", z(wUzyciu(12000, 10), {{"CZEST_O", "K"}}), nullptr,
         powtorz({{2, 0}, {1, 300}, {2, 0}, {1, 300}, {2, 0}, {1, 300}, {2, 0}, {1, 300}}), 1200.00},
        // Yearly: all in December, 100.00 (not 100.04: the balancing is not applied twice).
        {"1000 rocznie", z(wUzyciu(1000, 10), {{"CZEST_O", "R"}}), nullptr, powtorz({{11, 0}, {1, 100.00}}), 100.00},
        {"12000 rocznie", z(wUzyciu(12000, 10), {{"CZEST_O", "R"}}), nullptr, powtorz({{11, 0}, {1, 1200.00}}),
         1200.00},
        // Entered in July at 2.5 %: August to December, 5/12 of 25.00 = 10.42 (not 10.44).
        {"1000 od lipca 2,5%",
         {{"WART_POCZ", 1000}, {"ST_AMORT", 2.5}, {"DATA_PRZ", Data(2024, 7, 10)}, {"MIES_NAMOR", "202408"}},
         nullptr,
         powtorz({{7, 0}, {4, 2.08}, {1, 2.10}}),
         25.00},
        {"12000 od lipca 2,5%",
         {{"WART_POCZ", 12000}, {"ST_AMORT", 2.5}, {"DATA_PRZ", Data(2024, 7, 10)}, {"MIES_NAMOR", "202408"}},
         nullptr,
         powtorz({{7, 0}, {5, 25.00}}),
         300.00},
        // A car at 20 % bought in May: June to December, 7/12 of 10 000.00 = 5 833.33.
        {"samochód 20% od czerwca",
         {{"WART_POCZ", 50000}, {"ST_AMORT", 20}, {"DATA_PRZ", Data(2024, 5, 20)}, {"MIES_NAMOR", "202406"}},
         nullptr,
         powtorz({{5, 0}, {6, 833.33}, {1, 833.35}}),
         10000.00},
        // Seasonal, January to June: 100.00 / 6 = 16.67; June balances the year to 100.00,
        // the out-of-season December stays uncharged.
        {"sezonowy 6 miesięcy", z(wUzyciu(1000, 10), {{"SEZON", "TTTTTTNNNNNN"}}), nullptr,
         powtorz({{5, 16.67}, {1, 16.65}, {6, 0}}), 100.00},
        {"sezonowy 9 miesięcy", z(wUzyciu(1000, 10), {{"SEZON", "TTTTTTTTTNNN"}}), nullptr,
         powtorz({{8, 11.11}, {1, 11.12}, {3, 0}}), 100.00},
        // A suspended December: nothing then; November balances the eleven months to 91.67.
        {"zawieszony grudzień", wUzyciu(1000, 10), "NNNNNNNNNNNT", powtorz({{10, 8.33}, {1, 8.37}, {1, 0}}), 100.00},
        // A suspended March: eleven months, 91.67 - 10 × 8.33 in December.
        {"zawieszony marzec", wUzyciu(1000, 10), "NNTNNNNNNNNN", powtorz({{2, 8.33}, {1, 0}, {8, 8.33}, {1, 8.37}}),
         100.00},
        // Method 2: the stored monthly charge, never balanced.
        {"metoda 2", z(wUzyciu(10000, 10), {{"AMORTYZ", 2}, {"MIES_OA", 150}}), nullptr, powtorz({{12, 150}}), 1800.00},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        testy::SrodkiTestowe t;
        if (p.zawieszona) t.firma->ustawPole("ZAWIESZONA", Wartosc(p.zawieszona));
        t.srodek("ST/1", p.pola);
        const std::vector<double> odpisy = t.naliczRok("ST/1");
        ASSERT_EQ(odpisy.size(), p.odpisy.size());
        for (std::size_t m = 0; m < odpisy.size(); ++m)
            EXPECT_EQ(std::llround(odpisy[m] * 100), std::llround(p.odpisy[m] * 100)) << "miesiąc " << m + 1;
        EXPECT_LE(testy::groszy(odpisy), std::llround(p.roczny * 100));
        // The row holds what was charged.
        t.naSrodku("ST/1");
        EXPECT_EQ(std::llround(t.pole("UMORZENIE").liczba() * 100), testy::groszy(p.odpisy));
        EXPECT_EQ(std::llround(t.pole("WART_INWEN").liczba() * 100),
                  std::llround(t.pole("WART_POCZ").liczba() * 100) - testy::groszy(p.odpisy));
    }
}

TEST(Przeliczenie, ASuspendedMonthIsMarked)
{
    testy::SrodkiTestowe t;
    t.firma->ustawPole("ZAWIESZONA", Wartosc("NNNNNNNNNNNT"));
    t.srodek("ST/1", wUzyciu(1000, 10));
    t.naSrodku("ST/1");
    F::Parametry p;
    p.rok = 2024;
    p.miesiac = 12;
    auto w = F::przelicz(p);
    EXPECT_EQ(w.odpis, 0.0);
    EXPECT_TRUE(w.zawieszona);
    p.miesiac = 11;
    w = F::przelicz(p);
    EXPECT_DOUBLE_EQ(w.odpis, 8.37);
    EXPECT_FALSE(w.zawieszona);
    EXPECT_EQ(w.metoda, 1);
    EXPECT_TRUE(w.wykorzystanyLimit.jestNil()); // no de-minimis flag, none passed
}

TEST(Przeliczenie, SavingAMonthTwiceChangesNothing)
{
    for (const char* czestotliwosc : {"M", "K"}) {
        SCOPED_TRACE(czestotliwosc);
        testy::SrodkiTestowe t;
        t.srodek("ST/1", z(wUzyciu(1200, 10), {{"CZEST_O", czestotliwosc}}));
        t.dokument("ST/1", {{"DOKUMENT", "PK"}, {"DATA_DOK", Data(2024, 3, 10)}, {"ZM_WUMORZ", 5.0}});
        for (int m = 1; m <= 3; ++m)
            t.naliczMiesiac("ST/1", m);
        t.naSrodku("ST/1");
        const double umorzenie = t.pole("UMORZENIE").liczba();
        const double wartosc = t.pole("WART_INWEN").liczba();
        const Data data = t.pole("DATA_OAM").data();
        EXPECT_DOUBLE_EQ(umorzenie, 30.00 + 5.00); // three months of 10.00 and the document's change
        EXPECT_EQ(data, Data(2024, 3, 31));
        // March again, and February: refused, nothing added.
        EXPECT_EQ(t.naliczMiesiac("ST/1", 3), 0.0);
        EXPECT_EQ(t.naliczMiesiac("ST/1", 2), 0.0);
        t.naSrodku("ST/1");
        EXPECT_DOUBLE_EQ(t.pole("UMORZENIE").liczba(), umorzenie);
        EXPECT_DOUBLE_EQ(t.pole("WART_INWEN").liczba(), wartosc);
        EXPECT_EQ(t.pole("DATA_OAM").data(), data);
        // April goes on from there.
        EXPECT_DOUBLE_EQ(t.naliczMiesiac("ST/1", 4), czestotliwosc[0] == 'M' ? 10.00 : 0.0);
    }
}

TEST(Przeliczenie, OneOffCharges)
{
    testy::SrodkiTestowe t;
    t.limit(2024, 10000);
    // 30 % in the month of putting into use, then the monthly charge from the rate.
    t.srodek("TRZY", {{"WART_POCZ", 10000},
                      {"ST_AMORT", 10},
                      {"TRZY", true},
                      {"DATA_PRZ", Data(2024, 3, 5)},
                      {"MIES_NAMOR", "202404"}});
    // De minimis: WART_50 in the month of putting into use, up to the year's limit.
    t.srodek("DM", {{"WART_POCZ", 6000},
                    {"ST_AMORT", 20},
                    {"PIECDZIES", true},
                    {"WART_50", 5000},
                    {"DATA_PRZ", Data(2024, 3, 15)},
                    {"MIES_NAMOR", "202404"}});
    t.srodek("DM0", {{"PIECDZIES", true}, {"DATA_PRZ", Data(2024, 2, 1)}});
    t.odpis("DM0", 2024, 2, 5000);
    t.odpis("DM0", 2024, 3, 3000);
    t.srodek("PROP15", {{"WART_POCZ", 12000}, {"ST_AMORT", 10}, {"PROPORCJA", true}, {"DATA_PRZ", Data(2024, 3, 15)}});
    t.srodek("PROP1", {{"WART_POCZ", 12000}, {"ST_AMORT", 10}, {"PROPORCJA", true}, {"DATA_PRZ", Data(2024, 3, 1)}});

    auto licz = [&t](const char* nr, int miesiac, std::optional<double> limit = {}) {
        t.naSrodku(nr);
        F::Parametry p;
        p.rok = 2024;
        p.miesiac = miesiac;
        p.wykorzystanyLimit = limit;
        return F::przelicz(p);
    };
    auto w = licz("TRZY", 3);
    EXPECT_DOUBLE_EQ(w.odpis, 3000.00);
    EXPECT_EQ(w.metoda, 3);
    EXPECT_EQ(t.naliczMiesiac("TRZY", 3), 3000.00);
    w = licz("TRZY", 4);
    EXPECT_DOUBLE_EQ(w.odpis, 83.33); // 10 000.00 × 10 % / 12
    EXPECT_EQ(w.metoda, 1);

    w = licz("DM", 3, 8000.0);
    EXPECT_DOUBLE_EQ(w.odpis, 2000.00);
    EXPECT_EQ(w.metoda, 3);
    EXPECT_DOUBLE_EQ(w.wykorzystanyLimit.liczba(), 10000.00);
    w = licz("DM", 3, 10000.0);
    EXPECT_DOUBLE_EQ(w.odpis, 0.00);
    EXPECT_DOUBLE_EQ(w.wykorzystanyLimit.liczba(), 10000.00);
    w = licz("DM", 3); // the year's use walked: 8 000.00 by the other asset
    EXPECT_DOUBLE_EQ(w.odpis, 2000.00);
    EXPECT_DOUBLE_EQ(w.wykorzystanyLimit.liczba(), 10000.00);
    w = licz("DM", 2); // before putting into use: nothing
    EXPECT_DOUBLE_EQ(w.odpis, 0.00);

    EXPECT_DOUBLE_EQ(licz("PROP15", 3).odpis, 2700.00); // 12 000 × 0.1 × 3 × (12 - 3) / 12
    EXPECT_DOUBLE_EQ(licz("PROP1", 3).odpis, 3000.00);  // × (13 - 3)
}

TEST(Przeliczenie, RemainderAndCaps)
{
    testy::SrodkiTestowe t;
    t.srodek("ST/1", wUzyciu(12000, 10));
    t.naSrodku("ST/1");
    F::Parametry p;
    p.rok = 2024;
    p.miesiac = 5;
    p.doUmorzenia = 100.50;
    EXPECT_DOUBLE_EQ(F::przelicz(p).odpis, 100.50); // the remainder below 1.00 goes with it
    p.doUmorzenia = 50.00;
    EXPECT_DOUBLE_EQ(F::przelicz(p).odpis, 50.00);
    t.ustawienia->zapisz("ST_AMNBAL", true); // no rounding of the remainder, no balancing
    p.doUmorzenia = 100.50;
    EXPECT_DOUBLE_EQ(F::przelicz(p).odpis, 100.00);
}

TEST(Przeliczenie, ChangeDocuments)
{
    testy::SrodkiTestowe t;
    t.srodek("ST/1", z(wUzyciu(12000, 10), {{"UMORZENIE", 1000}}));
    t.dokument("ST/1", {{"DOKUMENT", "MT"}, {"DATA_DOK", Data(2024, 3, 20)}, {"WARTOSC", 1200}});
    t.dokument("ST/1", {{"DOKUMENT", "PK"}, {"DATA_DOK", Data(2024, 3, 2)}, {"ZM_WUMORZ", 200}, {"ZM_WAMORT", 15}});
    t.naSrodku("ST/1");
    FORCERECLOCK();
    F::Parametry p;
    p.rok = 2024;
    p.miesiac = 3;
    p.zapisz = true;
    const auto w = F::przelicz(p);
    RECUNLOCK();
    t.odpis("ST/1", 2024, 3, w.odpis); // stored as the fixed-asset module stores it
    EXPECT_DOUBLE_EQ(w.odpis, 100.00 + 15.00);
    EXPECT_DOUBLE_EQ(w.umorzenie, 1000.00 + 200.00);
    t.naSrodku("ST/1");
    EXPECT_DOUBLE_EQ(t.pole("UMORZENIE").liczba(), 1300.00); // without the 15.00
    // The increase of the computed month stays unsettled; the change is settled.
    ASSERT_TRUE(XQL("FROM DOKUMENT WHERE ROK={1} AND NR_INWEN={2}", 2024, "ST/1"));
    std::vector<std::pair<std::string, bool>> rozliczone;
    while (XQLNEXT())
        rozliczone.emplace_back(biezacyObszar().pole("DOKUMENT").jakoTekst(),
                                biezacyObszar().pole("ROZLICZ").logiczna());
    XQLCLOSE();
    EXPECT_EQ(rozliczone, (std::vector<std::pair<std::string, bool>>{{"MT", false}, {"PK", true}}));
    // April counts the increase: 13 200.00 × 10 % / 12.
    EXPECT_DOUBLE_EQ(t.naliczMiesiac("ST/1", 4), 110.00);
}

// A change document dated before depreciation starts is settled by the first month stored,
// with its amounts in that month's row and charge; a month that stores nothing neither
// settles it nor counts it.
TEST(Przeliczenie, AChangeBeforeTheStartIsTakenByTheFirstMonthStored)
{
    testy::SrodkiTestowe t;
    t.srodek("ST/1", z(wUzyciu(12000, 10), {{"MIES_NAMOR", "202405"}}));
    t.dokument("ST/1", {{"DOKUMENT", "PK"}, {"DATA_DOK", Data(2024, 3, 2)}, {"ZM_WUMORZ", 200}, {"ZM_WAMORT", 15}});
    const std::vector<double> odpisy = {t.naliczMiesiac("ST/1", 3), t.naliczMiesiac("ST/1", 4),
                                        t.naliczMiesiac("ST/1", 5), t.naliczMiesiac("ST/1", 6)};
    EXPECT_EQ(odpisy, (std::vector<double>{0.00, 0.00, 100.00 + 15.00, 100.00}));
    t.naSrodku("ST/1");
    EXPECT_DOUBLE_EQ(t.pole("UMORZENIE").liczba(), 200.00 + 200.00);
    EXPECT_EQ(t.pole("DATA_OAM").data(), Data(2024, 6, 30));
    ASSERT_TRUE(XQL("FROM DOKUMENT WHERE ROK={1} AND NR_INWEN={2}", 2024, "ST/1"));
    EXPECT_TRUE(biezacyObszar().pole("ROZLICZ").logiczna());
    XQLCLOSE();
}

TEST(Przeliczenie, SavingAnotherYearIsRefusedBeforeAnythingIsSettled)
{
    testy::SrodkiTestowe t;
    t.srodek("ST/1", wUzyciu(12000, 10));
    t.dokument("ST/1", {{"DOKUMENT", "PK"}, {"DATA_DOK", Data(2023, 3, 2)}, {"ZM_WUMORZ", 200}}, 0);
    t.naSrodku("ST/1");
    FORCERECLOCK();
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, "Nie można dokonać przeliczenia dla innego roku księgowego.");
    F::Parametry p;
    p.rok = 2023;
    p.miesiac = 3;
    p.zapisz = true;
    EXPECT_THROW(F::przelicz(p), testy::ZakonczenieProgramu);
    RECUNLOCK();
    t.naSrodku("ST/1");
    EXPECT_EQ(t.pole("UMORZENIE").liczba(), 0.0);
    EXPECT_TRUE(t.pole("DATA_OAM").data().pusta());
}

TEST(Przeliczenie, UnknownFrequencyChargesNothing)
{
    testy::SrodkiTestowe t;
    t.srodek("ST/1", z(wUzyciu(12000, 10), {{"CZEST_O", "X"}}));
    EXPECT_EQ(t.naliczMiesiac("ST/1", 12), 0.0);
    t.naSrodku("ST/1");
    EXPECT_TRUE(t.pole("DATA_OAM").data().pusta()); // nothing written
}

TEST(Przeliczenie, ThePlanAddsUpToTheInitialValue)
{
    struct Przypadek {
        const char* nazwa;
        Pola pola;
        int rok, miesiac;            // the first month charged
        std::vector<long long> lata; // the yearly sums in grosze, from the first year
    };
    const Przypadek przypadki[] = {
        {"1000 × 10 %", wUzyciu(1000, 10), 2024, 1, std::vector<long long>(10, 10000)},
        {"samochód 50 000 × 20 % od czerwca",
         {{"WART_POCZ", 50000}, {"ST_AMORT", 20}, {"DATA_PRZ", Data(2024, 5, 20)}, {"MIES_NAMOR", "202406"}},
         2024,
         6,
         {583333, 1000000, 1000000, 1000000, 1000000, 416667}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        testy::SrodkiTestowe t;
        t.srodek("ST/1", p.pola);
        t.naSrodku("ST/1");
        long long pozostalo = std::llround(t.pole("WART_POCZ").liczba() * 100);
        const long long poczatkowa = pozostalo;
        std::vector<long long> lata;
        int rok = p.rok, miesiac = p.miesiac;
        for (int n = 0; n < 240 && pozostalo > 0; ++n) {
            F::Parametry a;
            a.rok = rok;
            a.miesiac = miesiac;
            a.doUmorzenia = pozostalo / 100.0;
            t.naSrodku("ST/1");
            const long long odpis = std::llround(F::przelicz(a).odpis * 100);
            if (static_cast<int>(lata.size()) <= rok - p.rok) lata.push_back(0);
            lata[static_cast<std::size_t>(rok - p.rok)] += odpis;
            pozostalo -= odpis;
            if (++miesiac > 12) miesiac = 1, ++rok;
        }
        EXPECT_EQ(pozostalo, 0);
        EXPECT_EQ(lata, p.lata);
        long long suma = 0;
        for (long long r : lata)
            suma += r;
        EXPECT_EQ(suma, poczatkowa);
    }
}

namespace {

// What the law gives for the year of liquidation: the yearly charge of the months charged
// (those to the end of the liquidation month that are in season and not suspended) over the
// months the yearly charge is spread over, rounded to the grosz once.
long long wedlugPrawa(long long wartoscGroszy, int stawka, int miesiacyNaliczonych, int miesiacyRoku)
{
    const long long licznik = wartoscGroszy * stawka * miesiacyNaliczonych;
    const long long mianownik = 100LL * miesiacyRoku;
    return (2 * licznik + mianownik) / (2 * mianownik);
}

} // namespace

TEST(Przeliczenie, TheLiquidationYearChargesThroughTheLiquidationMonthBalanced)
{
    struct Przypadek {
        const char* nazwa;
        Pola pola;
        const char* zawieszona;
        std::vector<double> odpisy;
        long long prawo; // the year's total by the law, in grosze
    };
    const Data sierpien = Data(2024, 8, 15);
    const Przypadek przypadki[] = {
        // 1 000.00 × 10 % liquidated on 15 August: eight months of 100.00 / 12, 66.67; August
        // takes the balance 66.67 - 7 × 8.33 = 8.36, September to December nothing.
        {"miesięcznie", z(wUzyciu(1000, 10), {{"DATA_LIK", sierpien}}), nullptr,
         powtorz({{7, 8.33}, {1, 8.36}, {4, 0}}), wedlugPrawa(100000, 10, 8, 12)},
        // Quarterly: March and June 24.99 each; August, the liquidation month, July and August.
        {"kwartalnie", z(wUzyciu(1000, 10), {{"CZEST_O", "K"}, {"DATA_LIK", sierpien}}), nullptr,
         powtorz({{2, 0}, {1, 24.99}, {2, 0}, {1, 24.99}, {1, 0}, {1, 16.69}, {4, 0}}), wedlugPrawa(100000, 10, 8, 12)},
        // Yearly: all eight months in August.
        {"rocznie", z(wUzyciu(1000, 10), {{"CZEST_O", "R"}, {"DATA_LIK", sierpien}}), nullptr,
         powtorz({{7, 0}, {1, 66.67}, {4, 0}}), wedlugPrawa(100000, 10, 8, 12)},
        // 12 000.00 quarterly liquidated in May: March 300.00, May April and May.
        {"kwartalnie w maju", z(wUzyciu(12000, 10), {{"CZEST_O", "K"}, {"DATA_LIK", Data(2024, 5, 2)}}), nullptr,
         powtorz({{2, 0}, {1, 300}, {1, 0}, {1, 200}, {7, 0}}), wedlugPrawa(1200000, 10, 5, 12)},
        // In season January to March and September to December (seven months, 14.29 each),
        // liquidated in June, a month of the pause: three months of seven, 42.86, balanced in
        // March, the last month charged.
        {"sezonowy, likwidacja w przerwie",
         z(wUzyciu(1000, 10), {{"SEZON", "TTTNNNNNTTTT"}, {"DATA_LIK", Data(2024, 6, 15)}}), nullptr,
         powtorz({{2, 14.29}, {1, 14.28}, {9, 0}}), wedlugPrawa(100000, 10, 3, 7)},
        {"sezonowy kwartalnie, likwidacja w przerwie",
         z(wUzyciu(1000, 10), {{"CZEST_O", "K"}, {"SEZON", "TTTNNNNNTTTT"}, {"DATA_LIK", Data(2024, 6, 15)}}), nullptr,
         powtorz({{2, 0}, {1, 42.86}, {9, 0}}), wedlugPrawa(100000, 10, 3, 7)},
        {"sezonowy rocznie, likwidacja w przerwie",
         z(wUzyciu(1000, 10), {{"CZEST_O", "R"}, {"SEZON", "TTTNNNNNTTTT"}, {"DATA_LIK", Data(2024, 6, 15)}}), nullptr,
         powtorz({{5, 0}, {1, 42.86}, {6, 0}}), wedlugPrawa(100000, 10, 3, 7)},
        // July suspended, liquidated in August: seven months of twelve, 58.33; August 8.35.
        {"zawieszony lipiec", z(wUzyciu(1000, 10), {{"DATA_LIK", sierpien}}), "NNNNNNTNNNNN",
         powtorz({{6, 8.33}, {1, 0}, {1, 8.35}, {4, 0}}), wedlugPrawa(100000, 10, 7, 12)},
        // Liquidated the year before: nothing in any month, whatever the frequency.
        {"zlikwidowany rok wcześniej", z(wUzyciu(1000, 10), {{"DATA_LIK", Data(2023, 12, 20)}}), nullptr,
         powtorz({{12, 0}}), 0},
        {"zlikwidowany rok wcześniej, rocznie",
         z(wUzyciu(1000, 10), {{"CZEST_O", "R"}, {"DATA_LIK", Data(2023, 12, 20)}}), nullptr, powtorz({{12, 0}}), 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        testy::SrodkiTestowe t;
        if (p.zawieszona) t.firma->ustawPole("ZAWIESZONA", Wartosc(p.zawieszona));
        t.srodek("ST/1", p.pola);
        const std::vector<double> odpisy = t.naliczRok("ST/1");
        ASSERT_EQ(odpisy.size(), p.odpisy.size());
        for (std::size_t m = 0; m < odpisy.size(); ++m)
            EXPECT_EQ(std::llround(odpisy[m] * 100), std::llround(p.odpisy[m] * 100)) << "miesiąc " << m + 1;
        EXPECT_EQ(testy::groszy(odpisy), p.prawo);
        t.naSrodku("ST/1");
        EXPECT_EQ(std::llround(t.pole("UMORZENIE").liczba() * 100), p.prawo);
    }
}

// The liquidation date given to the computation (its seventh argument) ends the charges as
// the asset's own does, also in the months a quarterly charge sums; and the end date of the
// liquidated asset is the last month the computation charges.
TEST(Przeliczenie, TheLiquidationDateArgumentAndTheEndDateAgree)
{
    testy::SrodkiTestowe t;
    t.srodek("ST/1", z(wUzyciu(1000, 10), {{"CZEST_O", "K"}}));
    auto licz = [&t](int rok, int miesiac, std::optional<Data> likwidacji) {
        t.naSrodku("ST/1");
        F::Parametry p;
        p.rok = rok;
        p.miesiac = miesiac;
        p.likwidacji = likwidacji;
        return std::llround(F::przelicz(p).odpis * 100);
    };
    EXPECT_EQ(licz(2024, 8, Data(2024, 8, 15)), 1669); // July 8.33 and August balanced 8.36
    EXPECT_EQ(licz(2024, 9, Data(2024, 8, 15)), 0);
    EXPECT_EQ(licz(2024, 9, std::nullopt), 2499); // not liquidated: the third quarter
    EXPECT_EQ(licz(2025, 3, Data(2024, 8, 15)), 0);

    t.srodek("ST/2", z(wUzyciu(1000, 10), {{"DATA_LIK", Data(2024, 8, 15)}}));
    t.naSrodku("ST/2");
    EXPECT_EQ(F::dataZakonczeniaAmortyzacji(), "Sierpień 2024");
    for (int m = 1; m <= 12; ++m) {
        t.naSrodku("ST/2");
        F::Parametry p;
        p.rok = 2024;
        p.miesiac = m;
        EXPECT_EQ(F::przelicz(p).odpis > 0, m <= 8) << "miesiąc " << m;
    }
}

} // namespace testy_przeliczenie
