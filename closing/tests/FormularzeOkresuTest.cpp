// The income-tax advance forms, the lump-sum tax and the e-declarations of "Przygotuj": the
// advance of a tax-book partner computed by the forms layer and shown in the row, an owner's
// lump-sum tax after the contributions, and the stored declarations with their signed XML and
// receipts.

#include "OkresFormularzy.h"
#include "InneDzialalnosci.h"
#include "TozsamoscWspolnikow.h"

#include "Drukarka.h"
#include "PomocTabel.h"
#include "FormularzePit.h"
#include "years/IBAN.h"
#include "years/MikroRachunek.h"
#include "years/PodatekDochodowy.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <regex>

namespace testy_formularze_okresu {

namespace {

TEST(FormularzeOkresu, TheAdvanceOfATaxBookPartnerIsComputedAndShownInTheRow)
{
    struct Przypadek {
        const char* opis;
        int rok, miesiac;
        std::vector<std::pair<int, double>> przychody; // month, revenue (column 7)
        double pit5, pit5l;
        bool terminPit5;
    };
    const std::vector<Przypadek> przypadki = {
        // 60 000 to March, 20 000 to February: 12 % less 3 600 on the scale; 19 % flat.
        {"2025 March", 2025, 3, {{2, 20000}, {3, 40000}}, 3600, 7600, true},
        // The scale's first rate of 2022 falls to 12 % (reducing amount 3 600) from the June
        // advance: 7 200 - 3 600 less May's 17 % (8 500 - 5 100).
        {"2022 June", 2022, 6, {{1, 50000}, {6, 10000}}, 200, 1900, true},
        // January's 17 % advance of 5 100 (10 200 - 5 100) is more than July's 12 % tax from
        // January (8 400 - 3 600): nothing more is due.
        {"2022 July", 2022, 7, {{1, 60000}, {7, 10000}}, 0, 1900, false},
        // Below the reducing amount: 0 due, so no due date and no account on the scale.
        {"2025 February", 2025, 2, {{2, 20000}}, 0, 3800, false},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Okres o(c.rok, c.miesiac);
        // Advances deduct the tax-reducing amount.
        Z::ustaw("CzyOdliczacKwoteWolna", Wartosc(true));
        std::vector<Wiersz> dokumenty;
        for (const auto& [m, kwota] : c.przychody)
            dokumenty.push_back(sprzedazWKsiedze(c.rok, m, 1, "FV " + std::to_string(m), kwota));
        o.korzen.tabela("DZIENNIK", c.rok, dokumenty);
        Wiersz wspolnik = {{"IMIE", "Jan"},          {"NAZWISKO", "Kowalski"}, {"NIP", "5260001246"},
                           {"PESEL", "80010112345"}, {"KOD_T_UB", "051000"},   {"PIT5L", 0},
                           {"POD_OKRES", 0}};
        for (int m = 1; m <= 12; ++m)
            wspolnik.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), 100);
        o.korzen.tabela("WSPOLNIK", c.rok, {wspolnik});
        const auto wiersze = o.przygotuj();
        ASSERT_EQ(wiersze.size(), 2u) << "PIT-5 and PIT-5L";
        const Wartosc& pit5 = wiersze[0];
        const Wartosc& pit5l = wiersze[1];
        EXPECT_EQ(s(pit5, "KOD") + "/" + s(pit5, "PODKOD"), "PIT/PIT-5");
        EXPECT_EQ(s(pit5l, "KOD") + "/" + s(pit5l, "PODKOD"), "PPL/PIT-5L");
        EXPECT_EQ(P::element(pit5, "KWOTA"), Wartosc(c.pit5));
        EXPECT_EQ(P::element(pit5l, "KWOTA"), Wartosc(c.pit5l));
        EXPECT_EQ(s(pit5, "PESEL"), "80010112345");
        const std::string mikro = podstawy::IBAN::format(podstawy::MikroRachunek::generuj("5260001246"));
        EXPECT_EQ(s(pit5l, "NR"), mikro);
        EXPECT_NE(s(pit5l, "OPIS")
                      .find("Podatek dochodowy liniowy\r\nSymbol formularza: PPL\r\nPodatnik: Jan "
                            "Kowalski\r\nNIP: 5260001246\r\nDo zapłaty: "),
                  std::string::npos)
            << s(pit5l, "OPIS");
        EXPECT_EQ(P::element(pit5, "TERMIN").jestNil(), !c.terminPit5);
        EXPECT_EQ(s(pit5, "OPIS").find("Termin zapłaty") != std::string::npos, c.terminPit5);
        const std::string pdf = tekstPdf(s(pit5, "PLIK"));
        EXPECT_NE(pdf.find("PIT-5"), std::string::npos);
        EXPECT_NE(pdf.find("Jan Kowalski"), std::string::npos);
        EXPECT_NE(pdf.find(KWOTA(c.pit5)), std::string::npos) << pdf;
    }
}

// The year's scale as the tests set it: 12 % to 120 000 zł, 32 % above, the tax-reducing
// amount 3 600 zł.
class Skala2026 {
public:
    Skala2026()
    {
        podstawy::ParametryRoku r;
        r.rok = 2026;
        r.stawki = {12, 32, 0, 0};
        r.progi = {120000, 0, 0};
        r.iloscPr = -1;
        r.kwotaZmniejszajaca = 3600;
        r.kwotaWolna = 30000;
        poprzednie_ = podstawy::PodatekDochodowy::ustawZrodlo(
            {[r](int rok) { return rok == 2026 ? std::optional(r) : std::nullopt; }, [] { return Wartosc(); }});
    }
    ~Skala2026() { podstawy::PodatekDochodowy::ustawZrodlo(poprzednie_); }

private:
    podstawy::ZrodloRoku poprzednie_;
};

// The advance as the act gives it, against amounts worked out by hand: the income from
// January less the partner's social contributions (and, on the flat tax, the health ones
// within the year's limit), the base and the tax in whole zloty, the tax-reducing amount with
// the tick only, less the advances due for the earlier months or quarters.
TEST(FormularzeOkresu, TheAdvanceIsTheTaxFromJanuaryLessTheEarlierAdvances)
{
    Skala2026 skala;
    Z::ustaw("CzyOdliczacKwoteWolna", Wartosc(false));
    struct Przypadek {
        const char* opis;
        int miesiac;
        bool liniowy, kwartalnie, ulga;
        std::vector<double> dochody; // the tax book's income of each month from January
        std::vector<double> udzialy; // the share of each month; one value for all
        double spoleczne, zdrowotne; // contributions of each month
        double podstawa, podatek, wczesniej, doZaplaty;
    };
    const double S = 1649.82; // the social contributions of the 2026 full base a month
    const std::vector<Przypadek> przypadki = {
        // 60 000: 7 200 - 3 600; February 40 000: 4 800 - 3 600 (January's is below 0).
        {"scale with the tick", 3, false, false, true, {20000, 20000, 20000}, {100}, 0, 0, 60000, 3600, 1200, 2400},
        // 7 200 less 2 400 and 2 400 of January and February.
        {"scale without the tick", 3, false, false, false, {20000, 20000, 20000}, {100}, 0, 0, 60000, 7200, 4800, 2400},
        // 120 000 - 3 x 1 649,82 = 115 050,54 -> 115 051; 13 806,12 - 3 600 -> 10 206; February
        // 76 700,36 -> 76 700: 9 204 - 3 600 = 5 604.
        {"contributions deducted",
         3,
         false,
         false,
         true,
         {40000, 40000, 40000},
         {100},
         S,
         0,
         115051,
         10206,
         5604,
         4602},
        // January 30 000 pays 3 600; the loss of February takes nothing back and March's 1 800
        // is below it; April's 55 000 owes 6 600 less the 3 600 paid.
        {"a loss month", 4, false, false, false, {30000, -20000, 5000, 40000}, {100}, 0, 0, 55000, 6600, 3600, 3000},
        {"a loss month, before the recovery",
         3,
         false,
         false,
         false,
         {30000, -20000, 5000},
         {100},
         0,
         0,
         15000,
         1800,
         3600,
         0},
        // Contributions larger than the income: the base is 0, never below.
        {"contributions above the income", 2, false, false, false, {1000, 1000}, {100}, S, 0, 0, 0, 0, 0},
        // 60 % of 60 000 = 36 000: 4 320 - 3 600.
        {"a partner with 60 %", 3, false, false, true, {20000, 20000, 20000}, {60}, 0, 0, 36000, 720, 0, 720},
        {"a partner with 40 %", 3, false, false, true, {20000, 20000, 20000}, {40}, 0, 0, 24000, 0, 0, 0},
        // Each month's income at that month's share: 20 000 + 10 000 + 10 000.
        {"a share changed in February",
         3,
         false,
         false,
         true,
         {20000, 20000, 20000},
         {100, 50, 50},
         0,
         0,
         40000,
         1200,
         0,
         1200},
        // Quarterly: only March's tax was due before June (30 000: 0); 60 000 owes 3 600.
        {"quarterly", 6, false, true, true, {60000, -30000, 0, 10000, 10000, 10000}, {100}, 0, 0, 60000, 3600, 0, 3600},
        // The same months paid monthly: January's 3 600 covers June's.
        {"the same monthly",
         6,
         false,
         false,
         true,
         {60000, -30000, 0, 10000, 10000, 10000},
         {100},
         0,
         0,
         60000,
         3600,
         3600,
         0},
        // 150 000 - 4 949,46 - 14 100 (not 15 000: the limit) = 130 950,54 -> 130 951; 19 % =
        // 24 880,69 -> 24 881. January 43 350,18 -> 43 350: 8 236,50 -> 8 237; February
        // 86 700,36 -> 86 700: 16 473.
        {"flat tax with the health limit",
         3,
         true,
         false,
         true,
         {50000, 50000, 50000},
         {100},
         S,
         5000,
         130951,
         24881,
         16473,
         8408},
        // The tick changes nothing on the flat tax.
        {"flat tax without the tick", 1, true, false, false, {10000}, {100}, 0, 0, 10000, 1900, 0, 1900},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        DaneZaliczki d;
        d.rok = 2026;
        d.miesiac = c.miesiac;
        d.liniowy = c.liniowy;
        d.kwartalnie = c.kwartalnie;
        d.kwotaZmniejszajaca = c.ulga;
        d.limitZdrowotnych = 14100;
        for (std::size_t i = 0; i < 12; ++i) {
            d.dochodKsiazki[i] = i < c.dochody.size() ? c.dochody[i] : 0;
            d.udzial[i] = c.udzialy.size() == 1 ? c.udzialy[0] : i < c.udzialy.size() ? c.udzialy[i] : 0;
            d.skladkiSpoleczne[i] = c.spoleczne;
            d.skladkiZdrowotne[i] = c.zdrowotne;
        }
        const ZaliczkaPit z = obliczZaliczke(d);
        EXPECT_EQ(z.podstawa, c.podstawa);
        EXPECT_EQ(z.podatek, c.podatek);
        EXPECT_EQ(z.wczesniej, c.wczesniej);
        EXPECT_EQ(z.doZaplaty, c.doZaplaty);
    }
    // The program's switch is left as it was.
    EXPECT_EQ(Z::pobierz("CzyOdliczacKwoteWolna"), Wartosc(false));
}

// The closing of December: an owner whose contributions of the year exceed his half of the
// income owes nothing; his partner without contributions and without the tick owes 12 % of
// hers; each PDF shows its figures with decimal commas.
TEST(FormularzeOkresu, TheClosingDeductsTheOwnersContributionsAndFollowsHisTick)
{
    Skala2026 skala;
    Okres o(2026, 12);
    ASSERT_NO_FATAL_FAILURE(tabelaSkladek(o.korzen.korzen()));
    Z::ustaw("CzyOdliczacKwoteWolna", Wartosc(false));
    o.korzen.tabela("DZIENNIK", 2026,
                    {sprzedazWKsiedze(2026, 12, 1, "FV 1/12", 18291.0)});
    // The full base of 2026 all year: 1 103,27 + 452,16 + 94,39 = 1 649,82 a month.
    ZusWspolnika zus;
    zus.nRok = 2026;
    for (auto& m : zus.miesiace) {
        m.wariant = "S";
        m.podstawa = 5652.00;
    }
    auto wspolnik = [&](const char* imie, const char* pesel, bool ulga, const std::string& tabela) {
        Wiersz w = {{"IMIE", imie},   {"NAZWISKO", "Kowalski"}, {"NIP", "5260001246"},
                    {"PESEL", pesel}, {"KOD_T_UB", "051000"},   {"PIT5L", 1},
                    {"POD_OKRES", 0}, {"ULGA", ulga},           {"ZUS_WSP", tabela}};
        for (int m = 1; m <= 12; ++m)
            w.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), 50);
        return w;
    };
    // ULGA holds the opposite of the box: Jan's is ticked, Anna's not.
    o.korzen.tabela("WSPOLNIK", 2026,
                    {wspolnik("Jan", "80010112345", false, zus.toXML()), wspolnik("Anna", "80010112346", true, "")});
    const auto wiersze = o.przygotuj();
    ASSERT_EQ(wiersze.size(), 2u);
    // Paid by the 20th of the next month: January's to November's, 11 x 1 649,82 = 18 148,02,
    // above 9 145,50: base 0.
    EXPECT_EQ(P::element(wiersze[0], "KWOTA"), Wartosc(0.0));
    // 9 145,50 -> 9 146: 1 097,52 -> 1 098, no tax-reducing amount.
    EXPECT_EQ(P::element(wiersze[1], "KWOTA"), Wartosc(1098.0));
    const std::string jan = tekstPdf(s(wiersze[0], "PLIK"));
    EXPECT_NE(jan.find("Udział: 50,00%"), std::string::npos) << jan;
    // The income, and as much of the contributions as it can take.
    const auto dochod = jan.find("9 145,50");
    ASSERT_NE(dochod, std::string::npos) << jan;
    EXPECT_NE(jan.find("9 145,50", dochod + 1), std::string::npos) << jan;
    EXPECT_NE(jan.find("Składki na ubezpieczenia społeczne odliczone od dochodu"), std::string::npos) << jan;
    const std::string anna = tekstPdf(s(wiersze[1], "PLIK"));
    EXPECT_NE(anna.find("bez kwoty zmniejszającej podatek"), std::string::npos) << anna;
    EXPECT_NE(anna.find("1 098,00"), std::string::npos) << anna;
    EXPECT_EQ(Z::pobierz("CzyOdliczacKwoteWolna"), Wartosc(false));
}

// The advance deducts the contributions paid in its period, as the owner's "Składki
// zapłacone i odliczane" says. Business and ZUS from April 2025 (the full base without the
// sickness insurance: 1 015,78 + 416,30 + 86,90 = 1 518,98 a month), 42 000 zł of income in
// April, the tax-reducing amount ticked: paid in the same month, 42 000 - 1 518,98 =
// 40 481,02 -> 40 481 x 12 % = 4 857,72 - 3 600 -> 1 258; paid by the 20th of May (the
// default), April deducts March's none: 5 040 - 3 600 = 1 440.
TEST(FormularzeOkresu, TheAdvanceDeductsTheContributionsPaidInItsPeriod)
{
    struct Przypadek {
        const char* opis;
        Wartosc wTymSamymMiesiacu;
        double doZaplaty;
    };
    const std::vector<Przypadek> przypadki = {
        {"by the 20th of the next month (the default)", Wartosc(false), 1440},
        {"the setting never stored: the default", Wartosc(), 1440},
        {"in the same month", Wartosc(true), 1258},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Okres o(2025, 4);
        ASSERT_NO_FATAL_FAILURE(tabelaSkladek(o.korzen.korzen()));
        o.korzen.tabela("DZIENNIK", 2025,
                        {sprzedazWKsiedze(2025, 4, 10, "FV 1/04", 42000.0)});
        ZusWspolnika zus;
        zus.nRok = 2025;
        for (std::size_t m = 3; m < 12; ++m) {
            zus.miesiace[m].wariant = "S";
            zus.miesiace[m].podstawa = 5203.80;
        }
        Wiersz w = {{"IMIE", "Jan"},          {"NAZWISKO", "Kowalski"}, {"NIP", "5260001246"},
                    {"PESEL", "80010112345"}, {"KOD_T_UB", "051000"},   {"PIT5L", 1},
                    {"POD_OKRES", 0},         {"ULGA", false},          {"ZUS_WSP", zus.toXML()}};
        if (!c.wTymSamymMiesiacu.jestNil()) w.emplace_back("SKLADKI", c.wTymSamymMiesiacu);
        for (int m = 1; m <= 12; ++m)
            w.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), 100);
        o.korzen.tabela("WSPOLNIK", 2025, {w});
        const auto wiersze = o.przygotuj();
        ASSERT_EQ(wiersze.size(), 1u);
        EXPECT_EQ(P::element(wiersze[0], "KWOTA"), Wartosc(c.doZaplaty));
        EXPECT_NE(s(wiersze[0], "OPIS").find("Do zapłaty: " + ZLOTY(c.doZaplaty)), std::string::npos)
            << s(wiersze[0], "OPIS");
        EXPECT_NE(tekstPdf(s(wiersze[0], "PLIK")).find(KWOTA(c.doZaplaty)), std::string::npos);
    }
}

// Paid by the 20th of the next month, January's advance deducts the previous December's
// contributions as the previous year's row of the owner gives them, computed from its bases
// as this year's are, whatever amounts it keeps (the rest of the year's contributions are
// those of the months before): 30 000 zł of January income less December 2024's 1 370,30
// (916,35 + 375,55 + 78,40, not the 1 600 kept) = 28 629,70 -> 28 630 x 12 % = 3 435,60 - 3 600:
// nothing; February 60 000 less 1 370,30 and January's 1 518,98 = 57 110,72 -> 57 111 x 12 % =
// 6 853,32 - 3 600 -> 3 253.
TEST(FormularzeOkresu, JanuaryDeductsThePreviousDecembersContributions)
{
    Okres o(2025, 2);
    ASSERT_NO_FATAL_FAILURE(tabelaSkladek(o.korzen.korzen()));
    o.korzen.tabela("DZIENNIK", 2025,
                    {{{"ROK", 2025}, {"NUMER_DOK", "FV 1/01"}, {"MIES_KS", 1}, {"KSIEGA", 7}, {"K_7", 30000.0}},
                     {{"ROK", 2025}, {"NUMER_DOK", "FV 1/02"}, {"MIES_KS", 2}, {"KSIEGA", 7}, {"K_7", 30000.0}}});
    auto wspolnik = [](int rok, double podstawa) {
        ZusWspolnika zus;
        zus.nRok = rok;
        for (auto& m : zus.miesiace) {
            m.wariant = "S";
            m.podstawa = podstawa;
        }
        if (rok == 2024) {
            // Amounts kept in the previous year's table that its bases do not give.
            zus.miesiace[11].emerytalna = 1000;
            zus.miesiace[11].rentowa = 400;
            zus.miesiace[11].wypadkowa = 200;
        }
        Wiersz w = {{"IMIE", "Jan"},          {"NAZWISKO", "Kowalski"}, {"NIP", "5260001246"},
                    {"PESEL", "80010112345"}, {"KOD_T_UB", "051000"},   {"PIT5L", 1},
                    {"POD_OKRES", 0},         {"ULGA", false},          {"ZUS_WSP", zus.toXML()}};
        for (int m = 1; m <= 12; ++m)
            w.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), 100);
        return w;
    };
    o.korzen.tabela("WSPOLNIK", 2024, {wspolnik(2024, 4694.40)});
    o.korzen.tabela("WSPOLNIK", 2025, {wspolnik(2025, 5203.80)});
    const auto wiersze = o.przygotuj();
    ASSERT_EQ(wiersze.size(), 1u);
    EXPECT_EQ(P::element(wiersze[0], "KWOTA"), Wartosc(3253.0));
}

// The lump-sum tax of an owner: the revenue at the owner's share less the social
// contributions and half of the health contribution paid in the period, the base and the
// tax in whole zloty; contributions above the revenue come off the next months. The full
// base of 2025 with the sickness insurance is 1 646,47 a month, the lowest lump-sum health
// contribution 461,66 (half: 230,83).
TEST(FormularzeOkresu, TheLumpSumTaxTakesThePaidContributionsOff)
{
    struct Przypadek {
        const char* opis;
        int miesiac;
        std::vector<std::pair<int, double>> przychody; // month, revenue at 8.5 %
        double udzial;
        bool wTymSamymMiesiacu;
        int zusOd; // the first insured month
        double doZaplaty;
        bool ksiazka = false; // a tax-book company with a private-rental register
    };
    const std::vector<Przypadek> przypadki = {
        // ZUS from February, paid by the 20th of the next month: March takes February's off:
        // 30 000 - 1 646,47 - 230,83 = 28 122,70 -> 28 123 x 8,5 % = 2 390,46 -> 2 390.
        {"March 2025", 3, {{3, 30000}}, 100, false, 2, 2390},
        // Half of the revenue, the owner's contributions whole: 15 000 - 1 877,30 =
        // 13 122,70 -> 13 123 x 8,5 % = 1 115,46 -> 1 115; half of 60 000 as March above.
        {"a 50 % share", 3, {{3, 30000}}, 50, false, 2, 1115},
        {"a 50 % share of twice the revenue", 3, {{3, 60000}}, 50, false, 2, 2390},
        // January's 1 000 takes 1 000 of January's 1 877,30: nothing due.
        {"contributions above the revenue", 1, {{1, 1000}, {2, 30000}}, 100, true, 1, 0},
        // February: 30 000 - 877,30 carried - 1 877,30 = 27 245,40 -> 27 245 x 8,5 % =
        // 2 315,83 -> 2 316.
        {"the rest carried to the next month", 2, {{1, 1000}, {2, 30000}}, 100, true, 1, 2316},
        // Paid in the next month, ZUS from January: February has no revenue, so January's
        // contributions paid then come off March with February's: 30 000 - 2 x 1 877,30 =
        // 26 245,40 -> 26 245 x 8,5 % = 2 230,83 -> 2 231.
        {"a month without revenue carries its contributions", 3, {{3, 30000}}, 100, false, 1, 2231},
        // The tax-book company's advances take the contributions off: the rental's lump sum
        // takes none again, 30 000 x 8,5 %.
        {"a private rental beside the tax book", 3, {{3, 30000}}, 100, false, 2, 2550, true},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Okres o(2025, c.miesiac);
        ASSERT_NO_FATAL_FAILURE(okresRyczaltu(o, c.przychody, c.ksiazka));
        o.korzen.tabela("WSPOLNIK", 2025,
                        {wspolnikRyczaltu("Jan", "Kowalski", "80010112345", c.zusOd, c.udzial, c.wTymSamymMiesiacu)});
        const auto wiersze = o.przygotuj();
        std::vector<Wartosc> ryczalt;
        for (const Wartosc& r : wiersze)
            if (s(r, "KOD") == "PPE") ryczalt.push_back(r);
        ASSERT_EQ(ryczalt.size(), 1u);
        // The row, its text (the mail's and the summary's) and the payment carry one amount,
        // and the printout shows it.
        EXPECT_EQ(P::element(ryczalt[0], "KWOTA"), Wartosc(c.doZaplaty));
        EXPECT_NE(s(ryczalt[0], "OPIS").find("Do zapłaty: " + ZLOTY(c.doZaplaty)), std::string::npos)
            << s(ryczalt[0], "OPIS");
        const std::string pdf = tekstPdf(s(ryczalt[0], "PLIK"));
        EXPECT_NE(pdf.find("Podatek ryczałtowy: " + ZLOTY(c.doZaplaty)), std::string::npos) << pdf;
    }
}

// Each month's contributions are paid when the setting of their own year says, so a change of
// the setting at the turn of the year neither loses December's nor takes them twice: with 2024
// paid by the 20th of the next month and 2025 in the same month, January 2025 pays (and takes
// off) both December 2024's and January 2025's. 20 000 zl at 8,5 %; December 2024: 1 485,31
// and half of 419,46; January 2025: 1 646,47 and half of 461,66 (the lump sum's health amount of
// January is that of its own calendar year: 60 % of the average wage of the fourth quarter of
// 2024, 8 549,18 zl, x 9 %, as ZUS gives it from 1 January 2025).
TEST(FormularzeOkresu, TheLumpSumTakesTheContributionsPaidInJanuaryAcrossAChangeOfTheSetting)
{
    struct Przypadek {
        const char* opis;
        bool wTymSamymMiesiacu2024, wTymSamymMiesiacu2025;
        double doZaplaty;
    };
    const std::vector<Przypadek> przypadki = {
        // 20 000 - (1 646,47 + 230,83) - (1 485,31 + 209,73) = 16 427,66 -> 16 428 x 8,5 % -> 1 396.
        {"2024 by the 20th of the next month, 2025 in the same month", false, true, 1396},
        // December 2024's only: 20 000 - 1 695,04 = 18 304,96 -> 18 305 x 8,5 % = 1 555,93 -> 1 556.
        {"both by the 20th of the next month", false, false, 1556},
        // January 2025's only: 20 000 - 1 877,30 = 18 122,70 -> 18 123 x 8,5 % = 1 540,46 -> 1 540.
        {"both in the same month", true, true, 1540},
        // December 2024's were paid in December, January 2025's are paid in February.
        {"2024 in the same month, 2025 by the 20th of the next month", true, false, 1700},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Okres o(2025, 1);
        ASSERT_NO_FATAL_FAILURE(okresRyczaltu(o, {{1, 20000}}));
        Wiersz w2025 = wspolnikRyczaltu("Jan", "Kowalski", "80010112345", 1, 100, c.wTymSamymMiesiacu2025);
        ZusWspolnika zus;
        zus.nRok = 2025;
        for (auto& [pole, wartosc] : w2025)
            if (pole == "ZUS_WSP") {
                zus.fromXML(wartosc.jakoTekst());
                // Last year's base typed: the lump sum's amount is the act's whatever is typed.
                zus.miesiace[0].podstawaZdrowotna = 4660.67;
                wartosc = Wartosc(zus.toXML());
            }
        o.korzen.tabela("WSPOLNIK", 2024, {wspolnikRokuPoprzedniego(2024, true, c.wTymSamymMiesiacu2024, true)});
        o.korzen.tabela("WSPOLNIK", 2025, {w2025});
        std::vector<Wartosc> ryczalt;
        for (const Wartosc& r : o.przygotuj())
            if (s(r, "KOD") == "PPE") ryczalt.push_back(r);
        ASSERT_EQ(ryczalt.size(), 1u);
        EXPECT_EQ(P::element(ryczalt[0], "KWOTA"), Wartosc(c.doZaplaty));
        EXPECT_NE(tekstPdf(s(ryczalt[0], "PLIK")).find("Podatek ryczałtowy: " + ZLOTY(c.doZaplaty)), std::string::npos);
    }
}

// The advances the same way. January 2025: 40 001 zl of income, contributions with the
// sickness insurance all year (1 646,47 a month in 2025, December 2024 1 485,31). April 2025:
// 42 000 zl in April, ZUS from April without the sickness insurance (1 518,98), December
// 2024 1 370,30 paid in January, the tax-reducing amount ticked.
TEST(FormularzeOkresu, TheAdvanceTakesTheContributionsPaidInJanuaryAcrossAChangeOfTheSetting)
{
    struct Przypadek {
        const char* opis;
        int miesiac;
        bool wTymSamymMiesiacu2024, wTymSamymMiesiacu2025;
        double doZaplaty;
    };
    const std::vector<Przypadek> przypadki = {
        // 40 001 - 1 646,47 - 1 485,31 = 36 869,22 -> 36 869 x 12 % = 4 424,28 - 3 600 -> 824.
        {"January, 2025 in the same month", 1, false, true, 824},
        // 40 001 - 1 485,31 = 38 515,69 -> 38 516 x 12 % = 4 621,92 - 3 600 -> 1 022.
        {"January, both by the 20th", 1, false, false, 1022},
        // 40 001 - 1 646,47 = 38 354,53 -> 38 355 x 12 % = 4 602,60 - 3 600 -> 1 003.
        {"January, both in the same month", 1, true, true, 1003},
        // 40 001 x 12 % = 4 800,12 - 3 600 -> 1 200.
        {"January, 2024 in the same month, 2025 by the 20th", 1, true, false, 1200},
        // 42 000 - 1 518,98 - 1 370,30 = 39 110,72 -> 39 111 x 12 % = 4 693,32 - 3 600 -> 1 093.
        {"April, 2025 in the same month", 4, false, true, 1093},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Okres o(2025, c.miesiac);
        ASSERT_NO_FATAL_FAILURE(tabelaSkladek(o.korzen.korzen()));
        o.korzen.tabela("DZIENNIK", 2025,
                        {sprzedazWKsiedze(2025, c.miesiac, 10, "FV 1", c.miesiac == 1 ? 40001.0 : 42000.0)});
        const bool chorobowe = c.miesiac == 1;
        ZusWspolnika zus;
        zus.nRok = 2025;
        for (std::size_t m = c.miesiac == 1 ? 0 : 3; m < 12; ++m) {
            zus.miesiace[m].wariant = "S";
            zus.miesiace[m].podstawa = 5203.80;
            zus.miesiace[m].chorobowe = chorobowe;
        }
        Wiersz w = wspolnikRokuPoprzedniego(2024, chorobowe, c.wTymSamymMiesiacu2024, false);
        o.korzen.tabela("WSPOLNIK", 2024, {w});
        for (auto& [pole, wartosc] : w) {
            if (pole == "ZUS_WSP") wartosc = Wartosc(zus.toXML());
            if (pole == "SKLADKI") wartosc = Wartosc(c.wTymSamymMiesiacu2025);
        }
        o.korzen.tabela("WSPOLNIK", 2025, {w});
        const auto wiersze = o.przygotuj();
        ASSERT_EQ(wiersze.size(), 1u);
        EXPECT_EQ(P::element(wiersze[0], "KWOTA"), Wartosc(c.doZaplaty));
        EXPECT_NE(s(wiersze[0], "OPIS").find("Do zapłaty: " + ZLOTY(c.doZaplaty)), std::string::npos)
            << s(wiersze[0], "OPIS");
    }
}

// Who the owner was last year: the row of the same person, found by PESEL where both rows have
// one, else by NIP, else by surname, first name and birth date, and only when one row alone
// fits. January 2025 by the 20th of the next month, both years: a lump sum of 20 000 zl at
// 8,5 % takes off December 2024's 1 485,31 and half of 419,46: 20 000 - 1 695,04 = 18 304,96
// -> 18 305 x 8,5 % = 1 555,93 -> 1 556 (1 700 without them); an advance of 40 001 zl of
// income takes off the 1 485,31: 38 515,69 -> 38 516 x 12 % = 4 621,92 - 3 600 -> 1 022 (4 800,12
// - 3 600 -> 1 200 without them).
// Who the owner was last year: the row of the same person, found by PESEL where both rows have
// one, else by NIP, else by surname, first name and birth date, and only when one row alone
// fits. January 2025 by the 20th of the next month, both years: a lump sum of 20 000 zl at
// 8,5 % takes off December 2024's 1 485,31 and half of 419,46: 20 000 - 1 695,04 = 18 304,96
// -> 18 305 x 8,5 % = 1 555,93 -> 1 556 (1 700 without them); an advance of 40 001 zl of
// income takes off the 1 485,31: 38 515,69 -> 38 516 x 12 % = 4 621,92 - 3 600 -> 1 022 (4 800,12
// - 3 600 -> 1 200 without them).
TEST(FormularzeOkresu, JanuaryFindsLastYearsRowOfTheSamePerson)
{
    const Data urodzony(1980, 1, 1);
    struct Przypadek {
        const char* opis;
        std::vector<Tozsamosc> rok2024;
        std::vector<Tozsamosc> rok2025; // the owner first
        const char* powod;              // why December's were not taken; none: they were
    };
    const std::vector<Przypadek> przypadki = {
        {"the same PESEL", {{}}, {{}}, nullptr},
        {"no PESEL this year, the same NIP", {{}}, {{"Jan", "Kowalski", ""}}, nullptr},
        // A row whose filled keys disagree is no proof of the person, whichever key found it.
        {"a PESEL corrected since last year, the same NIP",
         {{"Jan", "Kowalski", "80010112354"}},
         {{}},
         "wiersz wspólnika z tym samym numerem NIP ma inny numer PESEL, więc nie wiadomo, czy to ta sama osoba"},
        {"no PESEL last year, the NIP written with dashes", {{"Jan", "Kowalski", "", "526-000-12-46"}}, {{}}, nullptr},
        {"neither PESEL nor NIP, the same name and birth date",
         {{"Jan", "Kowalski", "", "", urodzony}},
         {{"Jan", "Kowalski", "", "", urodzony}},
         nullptr},
        {"a partner found by PESEL is nobody else's by NIP",
         {{"Anna", "Nowak", "85020254321"}, {}},
         {{"Jan", "Kowalski", ""}, {"Anna", "Nowak", "85020254321"}},
         nullptr},
        {"two rows of the same name and birth date, neither PESEL nor NIP",
         {{"Jan", "Kowalski", "", "", urodzony}, {"Jan", "Kowalski", "", "", urodzony}},
         {{"Jan", "Kowalski", "", "", urodzony}},
         "więcej niż jeden wiersz wspólnika ma te same nazwisko, imię i data urodzenia"},
        // Another name denies the person whatever number the rows share.
        {"two rows of last year with the NIP, one of another name, no PESEL this year",
         {{"Anna", "Nowak", "85020254321"}, {"Jan", "Kowalski", "80010112346"}},
         {{"Jan", "Kowalski", ""}},
         nullptr},
        {"two rows of last year with the NIP and the name, no PESEL this year",
         {{"Jan", "Kowalski", "85020254321"}, {"Jan", "Kowalski", "80010112346"}},
         {{"Jan", "Kowalski", ""}},
         "więcej niż jeden wiersz wspólnika ma ten sam numer NIP"},
        {"two rows of this year with the NIP, neither with a PESEL",
         {{}},
         {{"Jan", "Kowalski", ""}, {"Jan", "Kowalski", ""}},
         "więcej niż jeden wiersz wspólnika ma ten sam numer NIP"},
        {"the same name without a birth date", {{"Jan", "Kowalski", "", ""}}, {{"Jan", "Kowalski", "", ""}}, nullptr},
        {"another name, neither PESEL nor NIP", {{"Anna", "Nowak", "", ""}}, {{"Jan", "Kowalski", "", ""}},
         "nie znaleziono tego wspólnika"},
        {"another person only",
         {{"Anna", "Nowak", "85020254321", "1234563218"}},
         {{}},
         "nie znaleziono tego wspólnika"},
        {"last year's only row another person's with this PESEL",
         {{"Anna", "Nowak", "85030312345", "5260250274", Data(1990, 5, 5)}},
         {{"Jan", "Kowalski", "85030312345", "1234563218", Data(1985, 3, 3)}},
         "wiersz wspólnika z tym samym numerem PESEL ma inne nazwisko, imię lub datę urodzenia, więc nie wiadomo, czy "
         "to ta sama osoba"},
        // The company's NIP typed in the owner's row, last year's only row another person's
        // with that NIP, neither PESEL nor birth date there.
        {"the company's NIP in both rows, another name",
         {{"Anna", "Nowak", "", "1234563218"}},
         {{"Jan", "Kowalski", "85030312345", "1234563218", Data(1985, 3, 3)}},
         "nie znaleziono tego wspólnika"},
        {"the same NIP, another name, neither PESEL nor birth date this year",
         {{"Anna", "Nowak", "", "5260001246"}},
         {{"Jan", "Kowalski", ""}},
         "wiersz wspólnika z tym samym numerem NIP ma inne nazwisko lub imię"},
        {"another person's row with the owner's NIP by a typo",
         {{"Anna", "Nowak", "85020254321", "5260001246", Data(1990, 5, 5)}},
         {{"Jan", "Kowalski", "80010112345", "5260001246", Data(1985, 3, 3)}},
         "wiersz wspólnika z tym samym numerem NIP ma inny numer PESEL"},
        {"another person's row with the owner's PESEL and no other key",
         {{"Anna", "Nowak", "80010112345", ""}},
         {{"Jan", "Kowalski", "80010112345", ""}},
         "wiersz wspólnika z tym samym numerem PESEL ma inne nazwisko lub imię"},
        {"the company's NIP in this year's row, last year's own without it",
         {{"Jan", "Kowalski", "", ""}},
         {{"Jan", "Kowalski", "", "1234563218"}},
         nullptr},
        {"another person's row with this PESEL beside the owner's own without one",
         {{"Anna", "Nowak", "85030312345", "5260250274", Data(1990, 5, 5)},
          {"Jan", "Kowalski", "", "1234563218", Data(1985, 3, 3)}},
         {{"Jan", "Kowalski", "85030312345", "1234563218", Data(1985, 3, 3)}},
         nullptr},
        {"two partners whose PESELs were swapped by a typo",
         {{"Jan", "Kowalski", "80010112345", "5260001246", urodzony},
          {"Anna", "Nowak", "85020254321", "1234563218", Data(1985, 2, 2)}},
         {{"Jan", "Kowalski", "85020254321", "5260001246", urodzony},
          {"Anna", "Nowak", "80010112345", "1234563218", Data(1985, 2, 2)}},
         "wiersz wspólnika z tym samym numerem NIP ma inny numer PESEL"},
        {"the PESEL and the NIP point to different rows",
         {{"Jan", "Kowalski", "80010112345", ""}, {"Jan", "Kowalski", "", "5260001246"}},
         {{}},
         "jeden wiersz wspólnika ma ten sam numer PESEL, a inny ten sam numer NIP, więc nie wiadomo, czyje to "
         "składki"},
        {"the same PESEL, another birth date",
         {{"Jan", "Kowalski", "80010112345", "5260001246", Data(1980, 1, 2)}},
         {{"Jan", "Kowalski", "80010112345", "5260001246", urodzony}},
         "wiersz wspólnika z tym samym numerem PESEL ma inne nazwisko, imię lub datę urodzenia"},
        // The son's PESEL finds his own row of last year, whose name is mistyped: his father's
        // row of his name (no PESEL, no birth date) is not his then.
        {"the son's own row mistyped, his father's of his name without PESEL",
         {{"Jan", "Kowalski", "", "", {}}, {"Jann", "Kowalski", "90051512349", "", Data(1990, 5, 15)}},
         {{"Jan", "Kowalski", "90051512349", "", Data(1990, 5, 15)}},
         "wiersz wspólnika z tym samym numerem PESEL ma inne nazwisko, imię lub datę urodzenia"},
        {"the son's own row mistyped and without a birth date, his father's of his name",
         {{"Jan", "Kowalski", "", "", {}}, {"Jann", "Kowalski", "90051512349", "", {}}},
         {{"Jan", "Kowalski", "90051512349", "", {}}},
         "wiersz wspólnika z tym samym numerem PESEL ma inne nazwisko lub imię"},
        // A name is the same name whatever blanks it is written with.
        {"the first names written with a no-break space and with a blank",
         {{"Jan\u00A0Maria", "Kowalski", "90051512349", "", {}}},
         {{"Jan Maria", "Kowalski", "90051512349", "", {}}},
         nullptr},
        {"the first names written with two blanks and in capitals",
         {{"JAN  MARIA", "kowalski", "90051512349", "", {}}},
         {{"Jan Maria", "Kowalski", "90051512349", "", {}}},
         nullptr},
        // A PESEL holds its holder's birth date: the father's PESEL is not the son's birth date.
        {"the father's PESEL last year, the son's birth date this year",
         {{"Piotr", "Kowalski", "60030312345", "", {}}},
         {{"Piotr", "Kowalski", "", "", Data(1990, 5, 15)}},
         "wiersz wspólnika z tymi samymi nazwiskiem i imieniem ma inną datę urodzenia"},
        {"the son's birth date last year, the father's PESEL this year",
         {{"Piotr", "Kowalski", "", "", Data(1990, 5, 15)}},
         {{"Piotr", "Kowalski", "60030312345", "", {}}},
         "wiersz wspólnika z tymi samymi nazwiskiem i imieniem ma inną datę urodzenia"},
        {"the PESEL's birth date the one stored in the other year", {{"Jan", "Kowalski", "", "", Data(1990, 5, 15)}},
         {{"Jan", "Kowalski", "90051512349", "", {}}}, nullptr},
        // A NIP is the same number with its country prefix, blanks and dashes.
        {"the NIP with its prefix in one year", {{"Jan", "Kowalski", "", "PL5260001246"}},
         {{"Jan", "Kowalski", "", "5260001246"}}, nullptr},
        {"the NIP with its prefix and dashes in one year", {{"Jan", "Kowalski", "", "5260001246"}},
         {{"Jan", "Kowalski", "", "PL 526-000-12-46"}}, nullptr},
        // ... and with the blanks of other kinds a row typed before the paste cleaning, or brought
        // by an importer, holds.
        {"the NIP with no-break blanks last year", {{"Jan", "Kowalski", "", "526\u00A0000\u00A012\u00A046"}},
         {{}}, nullptr},
        {"the NIP with no-break blanks this year", {{"Jan", "Kowalski", "", "5260001246"}},
         {{"Jan", "Kowalski", "", "PL\u00A0526\u00A0000\u00A012\u00A046"}}, nullptr},
    };
    for (const auto& c : przypadki)
        for (const bool ryczalt : {true, false}) {
            SCOPED_TRACE(std::string(c.opis) + (ryczalt ? ", lump sum" : ", advance"));
            const Styczen w = styczen2025(ryczalt, c.rok2024, c.rok2025);
            const double kwota = ryczalt ? (c.powod ? 1700 : 1556) : (c.powod ? 1200 : 1022);
            EXPECT_EQ(P::element(w.wiersz, "KWOTA"), Wartosc(kwota));
            const std::string opis = s(w.wiersz, "OPIS");
            EXPECT_NE(opis.find("Do zapłaty: " + ZLOTY(kwota)), std::string::npos) << opis;
            const std::string uwaga = "Składki za grudzień 2024 nie zostały odliczone: w danych roku 2024 ";
            // The row's text, the summary (the mail's and the description file's) and the
            // printout say it, or none of them does.
            for (const std::string* t : {&opis, &w.podsumowanie, &w.pdf}) {
                EXPECT_EQ(t->find(uwaga) != std::string::npos, c.powod != nullptr) << *t;
                if (c.powod) {
                    EXPECT_NE(t->find(c.powod), std::string::npos) << *t;
                }
            }
            if (c.powod) {
                EXPECT_NE(opis.find("Uwaga: " + uwaga), std::string::npos) << opis;
            }
        }
}

// Generated pairs of rows, each key empty, equal or different on either side.
TEST(FormularzeOkresu, GeneratedPairsOfRowsAreOnePersonOnlyByEveryKey)
{
    parySprawdzone({});
}

// A father and his son of one name, the son's key mistyped in one year and corrected in the
// other: neither takes the other's December through the name, and the son is told with both rows.
TEST(FormularzeOkresu, AFatherAndSonOfOneNameNeverTakeEachOthersDecember)
{
    ojciecISynSprawdzeni({});
}

// Last year's December is computed from that year's row as this year's months are: a row
// holding the bases alone (no amounts kept) gives December's 1 485,31 and 419,46.
TEST(FormularzeOkresu, LastYearsDecemberIsComputedFromItsRow)
{
    for (const bool ryczalt : {true, false}) {
        SCOPED_TRACE(ryczalt ? "lump sum" : "advance");
        const Styczen w = styczen2025(ryczalt, {{}}, {{}}, [ryczalt](const Tozsamosc& t) {
            Wiersz w = zTozsamoscia(wspolnikRokuPoprzedniego(2024, true, false, ryczalt), t);
            for (auto& [pole, wartosc] : w)
                if (pole == "ZUS_WSP") {
                    ZusWspolnika zus;
                    zus.fromXML(wartosc.jakoTekst());
                    auto& grudzien = zus.miesiace[11];
                    grudzien.emerytalna = grudzien.rentowa = grudzien.chorobowa = grudzien.wypadkowa = 0;
                    grudzien.zdrowotna = 0;
                    wartosc = Wartosc(zus.toXML());
                }
            return w;
        });
        EXPECT_EQ(P::element(w.wiersz, "KWOTA"), Wartosc(ryczalt ? 1556.0 : 1022.0));
    }
}

// A lump-sum company's period of 2025 with several rates: the rates of the slots 1, 2, 3
// (K_7, K_8, K_9) and the revenue of each document (month, slot, amount).
struct PrzychodStawki {
    int miesiac, slot;
    double kwota;
};
void okresStawek(Okres& o, const std::vector<double>& stawki, const std::vector<PrzychodStawki>& przychody,
                 int rokOkresu = 2025)
{
    ASSERT_NO_FATAL_FAILURE(tabelaSkladek(o.korzen.korzen()));
    o.firma->ustawPole("RYCZALT", Wartosc(true));
    for (const char* n : {"ZOKNEP", "ZOKNPIT5", "ZOKNPIT5L"})
        o.ustawienia->zapisz(n, Wartosc(true));
    const auto rok = o.korzen.korzen() / "Tabele" / "ROK.DBF";
    std::vector<PoleTabeli> pola = {{"ROK_KS", 'N', 4, 0}};
    Wiersz wiersz = {{"ROK_KS", rokOkresu}};
    for (std::size_t i = 0; i < stawki.size(); ++i) {
        pola.push_back({"STAWKAR" + std::to_string(i + 1), 'N', 5, 1});
        wiersz.emplace_back("STAWKAR" + std::to_string(i + 1), stawki[i]);
    }
    TabelaDbf::utworz(rok, pola);
    testy::KorzenDokumentow::dopisz(rok, {wiersz});
    std::vector<Wiersz> dokumenty;
    for (const auto& p : przychody)
        dokumenty.push_back({{"ROK", rokOkresu},
                             {"NUMER_DOK", "R " + std::to_string(dokumenty.size() + 1)},
                             {"DATA", Data(rokOkresu, p.miesiac, 1)},
                             {"MIES_KS", p.miesiac},
                             {"KSIEGA", 1},
                             {"K_" + std::to_string(6 + p.slot), p.kwota}});
    o.korzen.tabela("DZIENNIK", rokOkresu, dokumenty);
}

// Each rate is a base of its own: a month's base at a rate is never below 0, a reduction the
// month's revenue at its rate cannot take reduces the next months' revenue at that rate, and
// one rate never lowers another's tax. Each base and each rate's tax are rounded to whole
// zloty and the taxes added. The owner is not insured unless the case says so.
TEST(FormularzeOkresu, TheLumpSumIsTakenRateByRate)
{
    struct Przypadek {
        const char* opis;
        int miesiac;
        std::vector<double> stawki;
        std::vector<PrzychodStawki> przychody;
        double doZaplaty;
        std::vector<std::string> naWydruku; // lines of the sums' printout
        int zusOd = 13;                     // the first insured month; none by default
    };
    const std::vector<Przypadek> przypadki = {
        {"a month of a correction only",
         3,
         {8.5},
         {{3, 1, -1000}},
         0,
         {"Podstawa opodatkowania (8,5%): 0,00", "Podatek ryczałtowy: 0,00 zł",
          "Zmniejszenie przychodu do odliczenia w następnych miesiącach (8,5%): 1 000,00"}},
        // 10 000 - 1 000 carried = 9 000 x 8,5 % = 765.
        {"the correction carried to the next month",
         4,
         {8.5},
         {{3, 1, -1000}, {4, 1, 10000}},
         765,
         {"Zmniejszenie przychodu z poprzednich miesięcy (8,5%): 1 000,00", "Podstawa opodatkowania (8,5%): 9 000,00",
          "Podatek ryczałtowy: 765,00 zł"}},
        // 10 000 x 12 % = 1 200; the 8,5 % correction lowers no tax at 12 %.
        {"a correction at another rate",
         3,
         {8.5, 12},
         {{3, 1, -2000}, {3, 2, 10000}},
         1200,
         {"Podstawa opodatkowania (12,0%): 10 000,00", "Podatek od stawki 12,0%: 1 200,00",
          "Podstawa opodatkowania (8,5%): 0,00", "Podatek od stawki 8,5%: 0,00", "Podatek ryczałtowy: 1 200,00 zł"}},
        // ... and waits for the revenue at its own rate: 5 000 - 2 000 = 3 000 x 8,5 % = 255
        // with April's 1 000 x 12 % = 120.
        {"the other rate's correction in the next month",
         4,
         {8.5, 12},
         {{3, 1, -2000}, {3, 2, 10000}, {4, 1, 5000}, {4, 2, 1000}},
         375,
         {"Podstawa opodatkowania (8,5%): 3 000,00", "Podatek od stawki 8,5%: 255,00",
          "Podstawa opodatkowania (12,0%): 1 000,00", "Podatek od stawki 12,0%: 120,00"}},
        // A correction the next month's revenue at its rate cannot take either: 500 - 800
        // carried = 0, 300 left for the months after.
        {"a correction larger than the next month's revenue",
         4,
         {8.5},
         {{3, 1, -800}, {4, 1, 500}},
         0,
         {"Zmniejszenie przychodu z poprzednich miesięcy (8,5%): 800,00", "Podstawa opodatkowania (8,5%): 0,00",
          "Zmniejszenie przychodu do odliczenia w następnych miesiącach (8,5%): 300,00"}},
        // December leaves the rest to no later month of the year.
        {"a correction in December",
         12,
         {8.5},
         {{12, 1, -1000}},
         0,
         {"Zmniejszenie przychodu nieodliczone w roku (8,5%): 1 000,00 (nie przechodzi na następny rok)"}},
        // Insured from February: March's 1 877,30 come off the 12 % revenue only: 10 000 -
        // 1 877,30 = 8 122,70 -> 8 123 x 12 % = 974,76 -> 975.
        {"contributions beside a correction",
         3,
         {8.5, 12},
         {{3, 1, -2000}, {3, 2, 10000}},
         975,
         {"Składki odliczone od przychodu: 1 877,30", "Podstawa opodatkowania (12,0%): 8 123,00",
          "Podstawa opodatkowania (8,5%): 0,00"},
         2},
        // Each rate's tax rounded to whole zloty, then added: 1 025 x 2 % = 20,50 -> 21;
        // 1 017 x 3 % = 30,51 -> 31: 52 (the sum rounded once would be 51).
        {"each rate's tax rounded",
         3,
         {2, 3},
         {{3, 1, 1025}, {3, 2, 1017}},
         52,
         {"Podstawa opodatkowania (3,0%): 1 017,00", "Podatek od stawki 3,0%: 31,00",
          "Podstawa opodatkowania (2,0%): 1 025,00", "Podatek od stawki 2,0%: 21,00", "Podatek ryczałtowy: 52,00 zł"}},
        // 1 020 x 2 % = 20,40 -> 20; 1 015 x 3 % = 30,45 -> 30: 50 (51 if rounded once).
        {"each rate's tax rounded down",
         3,
         {2, 3},
         {{3, 1, 1020}, {3, 2, 1015}},
         50,
         {"Podatek od stawki 2,0%: 20,00", "Podatek od stawki 3,0%: 30,00", "Podatek ryczałtowy: 50,00 zł"}},
        // 8,5 %: 1 003 -> 85,255 -> 85; 5,5 %: 1 010 -> 55,55 -> 56; 3 %: 1 015 -> 30,45 -> 30.
        {"three rates",
         3,
         {8.5, 5.5, 3},
         {{3, 1, 1003}, {3, 2, 1010}, {3, 3, 1015}},
         171,
         {"Podatek od stawki 8,5%: 85,00", "Podatek od stawki 5,5%: 56,00", "Podatek od stawki 3,0%: 30,00"}},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Okres o(2025, c.miesiac);
        ASSERT_NO_FATAL_FAILURE(okresStawek(o, c.stawki, c.przychody));
        o.korzen.tabela("WSPOLNIK", 2025, {wspolnikRyczaltu("Jan", "Kowalski", "80010112345", c.zusOd, 100)});
        std::vector<Wartosc> ryczalt;
        for (const Wartosc& r : o.przygotuj())
            if (s(r, "KOD") == "PPE") ryczalt.push_back(r);
        ASSERT_EQ(ryczalt.size(), 1u);
        // The row, its text (the mail's, the summary's and the portal's amount) and the
        // printout carry one amount, never below 0.
        EXPECT_EQ(P::element(ryczalt[0], "KWOTA"), Wartosc(c.doZaplaty));
        EXPECT_NE(s(ryczalt[0], "OPIS").find("Do zapłaty: " + ZLOTY(c.doZaplaty)), std::string::npos)
            << s(ryczalt[0], "OPIS");
        std::string pdf = tekstPdf(s(ryczalt[0], "PLIK"));
        const std::string jedenWiersz = testy::jednymWierszem(pdf);
        for (const auto& linia : c.naWydruku)
            EXPECT_NE(jedenWiersz.find(linia), std::string::npos) << linia << " in\n" << pdf;
        EXPECT_FALSE(std::regex_search(jedenWiersz, std::regex("(Podstawa opodatkowania|Podatek)[^:]*: -"))) << pdf;
    }
}

// The health contribution half of which comes off the lump sum follows the year's revenue from
// 1 January: March's is at the 100 % base once the revenue passed 60 000 zl; month by month
// through 60 000 and 300 000 zl against a model.
TEST(FormularzeOkresu, TheLumpSumTakesTheHealthContributionOfTheYearsRevenue)
{
    const Wartosc w = ryczaltPoProguPrzychodu();
    EXPECT_EQ(P::element(w, "KWOTA"), Wartosc(1952.0));
    EXPECT_NE(s(w, "OPIS").find("Do zapłaty: " + ZLOTY(1952.0)), std::string::npos) << s(w, "OPIS");
    // Month by month through both limits of the year.
    for (const MiesiacProgu& m : miesiacePoProgach()) {
        SCOPED_TRACE(std::to_string(m.miesiac) + ": " + std::to_string(m.procent) + " %");
        const Wartosc r = ryczaltPoProguPrzychodu({}, m.miesiac, przychodyPoProgach(m.miesiac));
        EXPECT_EQ(P::element(r, "KWOTA"), Wartosc(m.podatek)) << s(r, "OPIS");
    }
}

// Revenue booked in a column the year has no rate for (a year row left without its lump-sum
// rates, a rate removed after booking): the lump sum is none, never 0,00 zl, and the row and
// the printout name the columns and where their rates are entered; the register prints the
// amounts of such a column.
TEST(FormularzeOkresu, TheLumpSumOfRevenueWithoutItsRateIsNotGiven)
{
    struct Przypadek {
        const char* opis;
        std::vector<double> stawki;
        std::vector<PrzychodStawki> przychody;
        std::string kolumny;
    };
    const Przypadek przypadki[] = {
        {"a year without rates", {}, {{1, 1, 20000}, {3, 1, 10000}}, "7"},
        {"revenue at a column without its rate beside one with it", {8.5}, {{3, 1, 10000}, {2, 2, 500}}, "8"},
        {"a rate set to 0", {0, 12}, {{3, 1, 1000}, {3, 2, 1000}, {3, 4, 50}}, "7, 10"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Okres o(2025, 3);
        ASSERT_NO_FATAL_FAILURE(okresStawek(o, c.stawki, c.przychody));
        o.korzen.tabela("WSPOLNIK", 2025, {wspolnikRyczaltu("Jan", "Kowalski", "80010112345", 13, 100)});
        std::vector<Wartosc> ryczalt;
        for (const Wartosc& r : o.przygotuj())
            if (s(r, "KOD") == "PPE") ryczalt.push_back(r);
        ASSERT_EQ(ryczalt.size(), 1u);
        const std::string powod = "Brak stawki ryczałtu roku 2025 dla kolumn ewidencji przychodów: " + c.kolumny +
                                  ". Podatek nie został wyliczony. Wprowadź stawki w Kartoteki i ustawienia → "
                                  "Podatki → Edycja stawek ryczałtu.";
        EXPECT_TRUE(P::element(ryczalt[0], "KWOTA").jestNil());
        EXPECT_EQ(s(ryczalt[0], "OPIS").find("Do zapłaty"), std::string::npos) << s(ryczalt[0], "OPIS");
        EXPECT_NE(s(ryczalt[0], "OPIS").find("Uwaga: " + powod), std::string::npos) << s(ryczalt[0], "OPIS");
        const std::string pdf = testy::jednymWierszem(tekstPdf(s(ryczalt[0], "PLIK")));
        EXPECT_NE(pdf.find(powod), std::string::npos) << pdf;
        EXPECT_EQ(pdf.find("Podatek ryczałtowy"), std::string::npos) << pdf;
        EXPECT_NE(pdf.find("(brak stawki)"), std::string::npos) << pdf;
    }
}

// A damaged number the lump sum is computed from (the year's rate, the partner's share, a
// revenue of the register): no tax, and the row or the warning names its table, field and row;
// never a tax at a rate, share or revenue read as 0.
TEST(FormularzeOkresu, ALumpSumFromADamagedRateShareOrRevenueIsNotGiven)
{
    struct Przypadek {
        const char* tabela;
        const char* pole;
        std::uint32_t wiersz;
    };
    const Przypadek przypadki[] = {{"ROK", "STAWKAR1", 1}, {"WSPOLNIK", "UDZIAL03", 1}, {"DZIENNIK", "K_7", 2}};
    for (const Przypadek& c : przypadki) {
        // Every damage that fits the rate's field, three on the others: the door is the same.
        std::vector<std::string> zle = testy::uszkodzoneLiczby(5);
        if (&c != &przypadki[0]) zle = {zle[0], zle[2], zle[6]};
        for (const std::string& zly : zle) {
            SCOPED_TRACE(std::string(c.pole) + " " + zly);
            ryczaltZUszkodzonym(
                [&](Okres& o) {
                    PULAZBIOROW().zamknijWszystkie();
                    const std::filesystem::path plik = std::string(c.tabela) == "ROK"
                                                           ? o.korzen.korzen() / "Tabele" / "ROK.DBF"
                                                           : o.korzen.plik(c.tabela, 2025);
                    testy::zepsujPole(plik, c.wiersz, c.pole, zly);
                },
                std::string("w tabeli „") + c.tabela + ".DBF”, pole „" + c.pole + "”, wiersz " +
                    std::to_string(c.wiersz));
        }
    }
}

// Contributions the year's revenue could not take: November's printout carries them to the
// next months, December's says they do not pass to the next year (the act takes off the
// contributions paid in the tax year from that year's revenue). 32 000 zl a month from January
// to October, 1 000 zl in November or December, paid in each month: 1 646,47 of social
// contributions and the health one of the year's revenue so far less the social contributions
// deducted from it, which passes 300 000 zl in November (180 % of 8 549,18 = 15 388,52 zl, 9 %: 1 384,97 zl, half 692,49): 2 338,96 less
// the month's 1 000 zl leaves 1 338,96.
TEST(FormularzeOkresu, DecembersPrintoutSaysTheUnusedContributionsDoNotPassToTheNextYear)
{
    struct Przypadek {
        int miesiac;
        std::string jest, niema;
    };
    const std::vector<Przypadek> przypadki = {
        {11, "Składki do odliczenia w następnych miesiącach: 1 338,96", "nie przechodzą na następny rok"},
        {12, "Składki nieodliczone w roku: 1 338,96 (nie przechodzą na następny rok)",
         "Składki do odliczenia w następnych miesiącach"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.miesiac);
        Okres o(2025, c.miesiac);
        std::vector<std::pair<int, double>> przychody;
        for (int m = 1; m < c.miesiac; ++m)
            przychody.emplace_back(m, 32000);
        przychody.emplace_back(c.miesiac, 1000);
        ASSERT_NO_FATAL_FAILURE(okresRyczaltu(o, przychody));
        o.korzen.tabela("WSPOLNIK", 2025, {wspolnikRyczaltu("Jan", "Kowalski", "80010112345", 1, 100, true)});
        std::vector<Wartosc> ryczalt;
        for (const Wartosc& r : o.przygotuj())
            if (s(r, "KOD") == "PPE") ryczalt.push_back(r);
        ASSERT_EQ(ryczalt.size(), 1u);
        EXPECT_EQ(P::element(ryczalt[0], "KWOTA"), Wartosc(0.0));
        const std::string pdf = tekstPdf(s(ryczalt[0], "PLIK"));
        const std::string jedenWiersz = testy::jednymWierszem(pdf);
        EXPECT_NE(jedenWiersz.find(c.jest), std::string::npos) << pdf;
        EXPECT_EQ(jedenWiersz.find(c.niema), std::string::npos) << pdf;
    }
}

// Before 2022 the health contribution was taken off the lump-sum tax itself (within its limit),
// not half of it off the revenue: for an owner who paid one the tax is not given, and the
// printout, the row's text and the summary say why where the amount would stand; an owner who
// paid none owes the same under either rule, whatever the calculator's table holds for months
// he was not insured in.
TEST(FormularzeOkresu, ALumpSumBefore2022WithAHealthContributionIsNotGiven)
{
    enum Zus { zdrowotne, nieUbezpieczony, bezWariantu };
    struct Przypadek {
        const char* opis;
        Zus zus;
        Wartosc doZaplaty;
    };
    const std::vector<Przypadek> przypadki = {
        {"health contributions paid", zdrowotne, Wartosc()},
        // 30 000 x 8,5 %.
        {"no contributions", nieUbezpieczony, Wartosc(2550.0)},
        {"no contribution variant at all", bezWariantu, Wartosc(2550.0)},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Okres o(2021, 3);
        ASSERT_NO_FATAL_FAILURE(okresStawek(o, {8.5}, {{3, 1, 30000}}, 2021));
        ZusWspolnika zus;
        zus.nRok = 2021;
        for (auto& m : zus.miesiace)
            if (c.zus == zdrowotne) {
                m.wariant = "S";
                m.podstawa = 3155.40;
                m.zdrowotne = true;
                m.zdrowotneLicz = ZusWspolnika::RYCZALT;
                m.podstawaZdrowotna = 4242.38;
            } else if (c.zus == nieUbezpieczony) {
                m.dni = 0; // not insured in the month
            }
        Wiersz w = {{"IMIE", "Jan"},        {"NAZWISKO", "Kowalski"}, {"NIP", "5260001246"}, {"PESEL", "80010112345"},
                    {"KOD_T_UB", "051000"}, {"ZUS_WSP", zus.toXML()}, {"SKLADKI", true}};
        for (int m = 1; m <= 12; ++m)
            w.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), 100);
        o.korzen.tabela("WSPOLNIK", 2021, {w});
        std::vector<Wartosc> ryczalt;
        for (const Wartosc& r : o.przygotuj())
            if (s(r, "KOD") == "PPE") ryczalt.push_back(r);
        ASSERT_EQ(ryczalt.size(), 1u);
        EXPECT_EQ(P::element(ryczalt[0], "KWOTA"), c.doZaplaty);
        const std::string pdf = tekstPdf(s(ryczalt[0], "PLIK"));
        const std::string jedenWiersz = testy::jednymWierszem(pdf);
        const std::string powod = "Do 2021 roku składkę na ubezpieczenie zdrowotne odlicza się od podatku "
                                  "ryczałtowego (do 7,75% jej podstawy), a nie od przychodu: podatek nie został "
                                  "wyliczony.";
        EXPECT_EQ(jedenWiersz.find(powod) != std::string::npos, c.doZaplaty.jestNil()) << pdf;
        EXPECT_EQ(s(ryczalt[0], "OPIS").find("Do zapłaty") != std::string::npos, !c.doZaplaty.jestNil())
            << s(ryczalt[0], "OPIS");
        const std::string opis = s(ryczalt[0], "OPIS");
        EXPECT_EQ(opis.find("\r\nUwaga: " + powod) != std::string::npos, c.doZaplaty.jestNil()) << opis;
        EXPECT_EQ(o.okno->oPrzegladarka->opis().find(powod) != std::string::npos, c.doZaplaty.jestNil());
    }
}

// Two partners of half each: each row takes its own partner's contributions (the second in the
// table insured from February, the first only from March, so March takes nothing off for her).
TEST(FormularzeOkresu, EachPartnersLumpSumTaxTakesTheirOwnContributions)
{
    Okres o(2025, 3);
    ASSERT_NO_FATAL_FAILURE(okresRyczaltu(o, {{3, 30000}}));
    o.korzen.tabela("WSPOLNIK", 2025,
                    {wspolnikRyczaltu("Anna", "Nowak", "85020254321", 3, 50),
                     wspolnikRyczaltu("Jan", "Kowalski", "80010112345", 2, 50)});
    std::map<std::string, double> kwoty;
    for (const Wartosc& r : o.przygotuj())
        if (s(r, "KOD") == "PPE") {
            const std::string pdf = tekstPdf(s(r, "PLIK"));
            kwoty[pdf.find("Anna Nowak") != std::string::npos ? "Anna Nowak" : "Jan Kowalski"] =
                P::element(r, "KWOTA").jakoLiczba();
        }
    // 15 000 x 8,5 % = 1 275; 15 000 - 1 877,30 = 13 122,70 -> 13 123 x 8,5 % = 1 115,46 -> 1 115.
    EXPECT_EQ(kwoty, (std::map<std::string, double>{{"Anna Nowak", 1275}, {"Jan Kowalski", 1115}}));
}

// Partners without a PESEL, or one person on two rows, each keep their own amount, due date and
// text: 15 000 x 8,5 % = 1 275 and 13 123 x 8,5 % -> 1 115.
TEST(FormularzeOkresu, EveryPartnersLumpSumKeepsItsAmount)
{
    const std::pair<const char*, const char*> przypadki[] = {
        {"", ""}, {"85020254321", ""}, {"", "80010112345"}, {"80010112345", "80010112345"}};
    for (const auto& [pierwszy, drugi] : przypadki) {
        SCOPED_TRACE(std::string("PESELs \"") + pierwszy + "\", \"" + drugi + "\"");
        const std::vector<Wartosc> wiersze = ryczaltDwochWspolnikow(pierwszy, drugi);
        ASSERT_EQ(wiersze.size(), 2u);
        EXPECT_EQ(P::element(wiersze[0], "KWOTA"), Wartosc(1275.0));
        EXPECT_EQ(P::element(wiersze[1], "KWOTA"), Wartosc(1115.0));
        for (const Wartosc& w : wiersze) {
            EXPECT_NE(s(w, "OPIS").find("Do zapłaty: "), std::string::npos) << s(w, "OPIS");
            EXPECT_FALSE(P::element(w, "TERMIN").jestNil());
        }
    }
}

// An insured owner whose months have no contribution rates (no WSPLAC rows): the form says
// why it gives no advance, and the row claims no amount.
TEST(FormularzeOkresu, AnAdvanceWithoutTheContributionRatesIsNotGiven)
{
    Skala2026 skala;
    Okres o(2026, 2);
    o.korzen.tabela("DZIENNIK", 2026,
                    {sprzedazWKsiedze(2026, 2, 1, "FV 1/02", 50000.0)});
    ZusWspolnika zus;
    zus.nRok = 2026;
    zus.miesiace[0].wariant = zus.miesiace[1].wariant = "S";
    zus.miesiace[0].podstawa = zus.miesiace[1].podstawa = 5652.00;
    Wiersz w = {{"IMIE", "Jan"},          {"NAZWISKO", "Kowalski"}, {"NIP", "5260001246"},
                {"PESEL", "80010112345"}, {"KOD_T_UB", "051000"},   {"PIT5L", 1},
                {"POD_OKRES", 0},         {"ZUS_WSP", zus.toXML()}};
    for (int m = 1; m <= 12; ++m)
        w.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), 100);
    o.korzen.tabela("WSPOLNIK", 2026, {w});
    const auto wiersze = o.przygotuj();
    ASSERT_EQ(wiersze.size(), 1u);
    EXPECT_TRUE(P::element(wiersze[0], "KWOTA").jestNil());
    EXPECT_EQ(s(wiersze[0], "OPIS").find("Do zapłaty"), std::string::npos) << s(wiersze[0], "OPIS");
    // The reason stands in the row's text where the amount would, and so in the summary.
    const std::string powod = "Uwaga: Brak stawek składek ZUS za miesiące: 01.2026. Nie można odliczyć składek, więc "
                              "zaliczka nie została wyliczona.";
    EXPECT_NE(s(wiersze[0], "OPIS").find("NIP: 5260001246\r\n" + powod), std::string::npos) << s(wiersze[0], "OPIS");
    EXPECT_NE(o.okno->oPrzegladarka->opis().find(powod), std::string::npos);
    const std::string pdf = tekstPdf(s(wiersze[0], "PLIK"));
    // The owner pays by the 20th of the next month (the default): February's advance takes
    // January's contributions off, not February's.
    EXPECT_NE(pdf.find("Brak stawek składek ZUS za miesiące: 01.2026."), std::string::npos) << pdf;
    EXPECT_EQ(pdf.find("Do zapłaty"), std::string::npos) << pdf;
}

// A number the advance is computed from, damaged in its file by another program (the partner's
// share of a month up to the advance's, the year's own scale): no advance is given, and the row
// says why, naming the table, the field and the row, never an amount from a number read as 0.
TEST(FormularzeOkresu, AnAdvanceFromADamagedShareOrScaleIsNotGiven)
{
    struct Przypadek {
        const char* tabela;
        const char* pole;
        int wiersz;
    };
    const Przypadek przypadki[] = {
        {"WSPOLNIK", "UDZIAL02", 1}, {"WSPOLNIK", "UDZIAL01", 1}, {"WSPOLNIK", "POD_OKRES", 1}, {"ROK", "STAWKA1", 1},
        {"ROK", "PROG_POD1", 1}, {"DZIENNIK", "K_7", 1}};
    for (const Przypadek& c : przypadki) {
        int szerokosc = 0;
        for (const PoleTabeli& p : Katalog::tabela(c.tabela)->pola)
            if (p.nazwa == c.pole) szerokosc = p.dlugosc;
        // Every damage on one field of each table, three on the others: the door is the same.
        std::vector<std::string> zle = testy::uszkodzoneLiczby(szerokosc);
        if (std::string(c.pole) != "UDZIAL02" && std::string(c.pole) != "STAWKA1" && zle.size() > 6)
            zle = {zle[0], zle[2], zle[6]};
        for (const std::string& zly : zle) {
            SCOPED_TRACE(std::string(c.pole) + " " + zly);
            zaliczkaZUszkodzonym(
                c.tabela,
                [&](Okres& o) {
                    PULAZBIOROW().zamknijWszystkie();
                    const std::filesystem::path plik = std::string(c.tabela) == "ROK"
                                                           ? o.korzen.korzen() / "Tabele" / "ROK.DBF"
                                                           : o.korzen.plik(c.tabela, 2026);
                    testy::zepsujPole(plik, static_cast<std::uint32_t>(c.wiersz), c.pole, zly);
                },
                std::string("w tabeli „") + c.tabela + ".DBF”, pole „" + c.pole + "”, wiersz " +
                    std::to_string(c.wiersz));
        }
    }
}

// A damaged amount, or a number deciding what is summed, in the documents' table: the book, its
// sums and the VAT registers that read it are not made, the warning names table, field and row;
// no sum is printed around it, and the lists that do not read it come out as before.
TEST(FormularzeOkresu, ASumOverADamagedDocumentNumberIsNoneAndNamesIt)
{
    struct Przypadek {
        const char* pole;
        std::uint32_t wiersz;
        std::set<std::string> nieudane;
    };
    const Przypadek przypadki[] = {
        {"K_7", 1, {"PKPIR", "PKPIR-SUMY"}},
        {"K_7", 3, {"PKPIR-SUMY"}}, // February's: the sums from January
        {"KSIEGA", 2, {"PKPIR", "PKPIR-SUMY"}},
        {"NETTO22", 1, {"EWIDENCJA-VAT-SPRZEDAŻY"}},
        {"VAT22", 2, {"EWIDENCJA-VAT-ZAKUPÓW"}},
    };
    for (const Przypadek& c : przypadki) {
        int szerokosc = 0;
        for (const PoleTabeli& p : Katalog::tabela("DZIENNIK")->pola)
            if (p.nazwa == c.pole) szerokosc = p.dlugosc;
        // Every damage on the first case, three on the others: the door is the same.
        std::vector<std::string> zle = testy::uszkodzoneLiczby(szerokosc);
        if (&c != &przypadki[0] && zle.size() > 6) zle = {zle[0], zle[2], zle[6]};
        for (const std::string& zly : zle) {
            SCOPED_TRACE(std::string(c.pole) + " " + std::to_string(c.wiersz) + " " + zly);
            const auto wiersze = ksiegiMarca([&](Okres& o) {
                PULAZBIOROW().zamknijWszystkie();
                testy::zepsujPole(o.korzen.plik("DZIENNIK", 2025), c.wiersz, c.pole, zly);
            });
            sprawdzKsiegiMarca(wiersze, c.nieudane,
                               std::string("w tabeli „DZIENNIK.DBF”, pole „") + c.pole + "”, wiersz " +
                                   std::to_string(c.wiersz));
        }
    }
    // Undamaged, every list comes out.
    sprawdzKsiegiMarca(ksiegiMarca([](Okres&) {}), {}, "");
}

// The act's advance apart from the program's code, in whole grosze: the income from January
// less the social contributions (and from 2022, on the flat tax, the health ones within the
// limit), the base in whole zloty, the tax on it (the first rate of the scale less the
// reducing amount, or 19 %), up to 2021 less the health contributions given (each already
// within 7.75 % of its base) as far as there is tax, in whole zloty; the advance is that less
// the advances due for the earlier months or quarters.
namespace model {

long long doZlotych(long long grosze)
{
    return grosze >= 0 ? (grosze + 50) / 100 : -((-grosze + 50) / 100);
}

long long grosze(double kwota)
{
    return static_cast<long long>(std::llround(kwota * 100));
}

// The first rate in hundredths of a percent and the reducing amount in grosze of the advances.
std::pair<long long, long long> skala(int rok, int miesiac)
{
    if (rok == 2019) return miesiac >= 9 ? std::pair{1775LL, 54830LL} : std::pair{1800LL, 55602LL};
    if (rok <= 2021) return {1700, 52512};
    // 2022: 17 % less 5 100 until May, 12 % less 3 600 from the June advance.
    if (rok == 2022 && miesiac < 6) return {1700, 510000};
    return {1200, 360000};
}

long long podatekDoMiesiaca(const DaneZaliczki& d, int k)
{
    long long dochod = 0, spoleczne = 0, zdrowotne = 0, odPodatku = 0;
    // A share (six decimals) of grosze, half away from zero.
    const auto udzialem = [](long long kwota, double udzial) {
        const __int128 iloczyn = static_cast<__int128>(kwota) * std::llround(udzial * 1000000);
        const __int128 modul = iloczyn < 0 ? -iloczyn : iloczyn;
        const long long wynik = static_cast<long long>((modul + 50000000) / 100000000);
        return iloczyn < 0 ? -wynik : wynik;
    };
    for (int m = 0; m < k; ++m) {
        const auto i = static_cast<std::size_t>(m);
        dochod += udzialem(grosze(d.dochodKsiazki[i]), d.udzial[i]);
        spoleczne += grosze(d.skladkiSpoleczne[i]);
        zdrowotne += grosze(d.skladkiZdrowotne[i]);
        odPodatku += grosze(d.zdrowotneOdPodatku[i]);
        // Each other business of the same form: the share (six decimals) of its revenue less
        // costs, in grosze half away from zero; up to 2021 its contributions as the partner's own.
        for (const auto& inna : d.inneDzialalnosci) {
            dochod += udzialem(grosze(inna.przychod[i]) - grosze(inna.koszty[i]), inna.udzial[i]);
            spoleczne += grosze(inna.skladkiSpoleczne[i]);
            odPodatku += grosze(inna.skladkiZdrowotne[i]);
        }
    }
    const long long spol = std::min(spoleczne, std::max(0LL, dochod));
    const long long zdr =
        d.liniowy ? std::min({zdrowotne, grosze(d.limitZdrowotnych), std::max(0LL, dochod) - spol}) : 0;
    const long long podstawa = doZlotych(std::max(0LL, dochod - spol - zdr));
    long long podatek;
    if (d.liniowy) {
        podatek = podstawa * 19;
    } else {
        const auto [stawka, kwota] = skala(d.rok, k);
        podatek = (podstawa * stawka + 50) / 100 - (d.kwotaZmniejszajaca ? kwota : 0);
    }
    podatek = std::max(0LL, podatek);
    return doZlotych(podatek - std::min(odPodatku, podatek));
}

long long doZaplaty(const DaneZaliczki& d)
{
    long long wczesniej = 0;
    for (int k = 1; k < d.miesiac; ++k)
        if (!d.kwartalnie || k % 3 == 0) wczesniej += std::max(0LL, podatekDoMiesiaca(d, k) - wczesniej);
    return std::max(0LL, podatekDoMiesiaca(d, d.miesiac) - wczesniej);
}

} // namespace model

// Random histories of every year from 2019 to 2026 (incomes below the scale's threshold, losses,
// shares, social and health contributions, monthly and quarterly, both forms) against the
// model: up to 2021 the health contributions come off the tax on the scale and the flat tax,
// from 2022 off the flat tax's income only.
TEST(FormularzeOkresu, TheAdvanceOfEveryYearEqualsTheModelOfTheAct)
{
    testy::KorzenDokumentow korzen(2025); // the scales of the years: the program's own rows
    std::mt19937 los(20190101);
    auto kwota = [&](int odZl, int doZl) {
        return static_cast<double>(std::uniform_int_distribution<int>(odZl * 100, doZl * 100)(los)) / 100;
    };
    auto historia = [&](int rok, int n) {
        DaneZaliczki d;
        d.rok = rok;
        d.miesiac = std::uniform_int_distribution<int>(1, 12)(los);
        d.liniowy = los() % 2;
        d.kwartalnie = los() % 3 == 0;
        d.kwotaZmniejszajaca = los() % 4 != 0;
        const double udzialy[] = {100, 50, 33};
        const double udzial = udzialy[los() % 3];
        // The flat tax's yearly limits of the health contributions taken off the income.
        const std::map<int, double> limity = {{2022, 8700}, {2023, 10200}, {2024, 11600}, {2025, 12900}, {2026, 14100}};
        d.limitZdrowotnych = d.rok < 2022 ? 0 : limity.at(d.rok);
        for (std::size_t i = 0; i < 12; ++i) {
            d.dochodKsiazki[i] = los() % 6 == 0 ? kwota(-4000, 0) : kwota(0, 7000);
            d.udzial[i] = udzial;
            d.skladkiSpoleczne[i] = los() % 3 == 0 ? 0 : kwota(0, 1700);
            if (d.rok < 2022)
                d.zdrowotneOdPodatku[i] = los() % 3 == 0 ? 0 : kwota(0, 330);
            else if (d.liniowy)
                d.skladkiZdrowotne[i] = los() % 3 == 0 ? 0 : kwota(0, 1500);
        }
        const ZaliczkaPit z = obliczZaliczke(d);
        ASSERT_EQ(model::grosze(z.doZaplaty), model::doZaplaty(d) * 100)
            << d.rok << "-" << d.miesiac << (d.liniowy ? " flat" : " scale") << (d.kwartalnie ? " quarterly" : "")
            << " history " << n;
        EXPECT_LE(z.zdrowotneOdPodatku, z.podatekOdPodstawy);
    };
    for (int n = 0; n < 700; ++n)
        ASSERT_NO_FATAL_FAILURE(historia(2019 + n % 7, n));
    // 2026 with the scale the tests set for it.
    Skala2026 skala;
    for (int n = 0; n < 100; ++n)
        ASSERT_NO_FATAL_FAILURE(historia(2026, n));
}

// The same with one or two other businesses of the partner taxed on the same form: shares of
// six decimals, revenue and costs (losses among them), up to 2021 their contributions too.
TEST(FormularzeOkresu, TheAdvanceWithThePartnersOtherBusinessesEqualsTheModelOfTheAct)
{
    testy::KorzenDokumentow korzen(2025);
    const char* z = std::getenv("JX_ZIARNO_ZALICZEK");
    const unsigned ziarno = z ? static_cast<unsigned>(std::strtoul(z, nullptr, 10)) : std::random_device{}();
    SCOPED_TRACE("JX_ZIARNO_ZALICZEK=" + std::to_string(ziarno));
    std::mt19937 los(ziarno);
    auto kwota = [&](int odZl, int doZl) {
        return static_cast<double>(std::uniform_int_distribution<int>(odZl * 100, doZl * 100)(los)) / 100;
    };
    const double udzialy[] = {100, 50, 33.333333, 12.5, 0.000001, 66.666667};
    auto historia = [&](int rok, int n) {
        DaneZaliczki d;
        d.rok = rok;
        d.miesiac = std::uniform_int_distribution<int>(1, 12)(los);
        d.liniowy = los() % 2;
        d.kwartalnie = los() % 3 == 0;
        d.kwotaZmniejszajaca = los() % 4 != 0;
        const std::map<int, double> limity = {{2022, 8700}, {2023, 10200}, {2024, 11600}, {2025, 12900}, {2026, 14100}};
        d.limitZdrowotnych = d.rok < 2022 ? 0 : limity.at(d.rok);
        const double udzial = udzialy[los() % 3];
        d.inneDzialalnosci.resize(1 + los() % 2);
        for (std::size_t i = 0; i < 12; ++i) {
            d.dochodKsiazki[i] = los() % 6 == 0 ? kwota(-3000, 0) : kwota(0, 4000);
            d.udzial[i] = udzial;
            d.skladkiSpoleczne[i] = los() % 3 == 0 ? 0 : kwota(0, 1000);
            if (d.rok < 2022)
                d.zdrowotneOdPodatku[i] = los() % 3 == 0 ? 0 : kwota(0, 330);
            else if (d.liniowy)
                d.skladkiZdrowotne[i] = los() % 3 == 0 ? 0 : kwota(0, 1500);
            for (auto& inna : d.inneDzialalnosci) {
                inna.udzial[i] = udzialy[los() % std::size(udzialy)];
                inna.przychod[i] = kwota(0, 6000);
                inna.koszty[i] = los() % 5 == 0 ? kwota(0, 9000) : kwota(0, 2000);
                if (d.rok < 2022) {
                    inna.skladkiSpoleczne[i] = los() % 2 ? 0 : kwota(0, 500);
                    inna.skladkiZdrowotne[i] = los() % 2 ? 0 : kwota(0, 150);
                }
            }
        }
        const ZaliczkaPit z = obliczZaliczke(d);
        ASSERT_EQ(model::grosze(z.doZaplaty), model::doZaplaty(d) * 100)
            << d.rok << "-" << d.miesiac << (d.liniowy ? " flat" : " scale") << (d.kwartalnie ? " quarterly" : "")
            << " history " << n;
        ASSERT_EQ(z.dochodInnych.size(), d.inneDzialalnosci.size());
        double razem = z.dochodTejDzialalnosci;
        for (const double inny : z.dochodInnych)
            razem += inny;
        EXPECT_EQ(model::grosze(razem), model::grosze(z.dochod));
    };
    for (int n = 0; n < 560; ++n)
        ASSERT_NO_FATAL_FAILURE(historia(2019 + n % 7, n));
    Skala2026 skala;
    for (int n = 0; n < 80; ++n)
        ASSERT_NO_FATAL_FAILURE(historia(2026, n));
}

// The partner's other businesses join the advance of their form (InneDzialalnosci.h).
TEST(FormularzeOkresu, TheAdvanceTakesThePartnersOtherBusinesses)
{
    zaliczkiZInnymiDzialalnosciami({});
}

// The advances of 2019 and 2021 on the full ZUS (with the sickness insurance), paid by the 10th
// of the next month, 20 000 zl of income a month, the tax-reducing amount ticked. March 2021:
// the contributions of January and February paid (998,37 social and 381,81 health a month, of
// which 7,75 % of the base 4 242,38, 328,78, comes off the tax): 58 003,26 -> 58 003; scale
// 9 860,51 - 525,12 = 9 335,39 - 657,56 -> 8 678 less February's 5 776 = 2 902; flat 11 020,57 -
// 657,56 -> 10 363 less 7 082 = 3 281. March 2019 (904,60 and 294,78 of 342,32 a month): 58 191
// at 18 % less 556,02 = 9 918,36 - 589,56 -> 9 329 less 6 186 = 3 143; flat 11 056,29 - 589,56 ->
// 10 467 less 7 133 = 3 334. Quarterly, March owes the
// whole tax from January.
TEST(FormularzeOkresu, UpTo2021TheAdvanceTakesTheHealthContributionOffTheTax)
{
    struct Przypadek {
        const char* opis;
        int rok;
        bool kwartalnie;
        double pit5, pit5l;
        const char* zdrowotne; // the health contributions taken off the tax, as the printout shows them
    };
    const std::vector<Przypadek> przypadki = {
        {"March 2021", 2021, false, 2902, 3281, "657,56"},
        {"March 2021, quarterly", 2021, true, 8678, 10363, "657,56"},
        {"March 2019", 2019, false, 3143, 3334, "589,56"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Okres o(c.rok, 3);
        ASSERT_NO_FATAL_FAILURE(tabelaSkladek(o.korzen.korzen()));
        std::vector<Wiersz> dokumenty;
        for (int m = 1; m <= 3; ++m)
            dokumenty.push_back(sprzedazWKsiedze(c.rok, m, 1, "FV " + std::to_string(m), 20000.0));
        o.korzen.tabela("DZIENNIK", c.rok, dokumenty);
        ZusWspolnika zus;
        zus.nRok = c.rok;
        for (auto& m : zus.miesiace) {
            m.wariant = "S";
            m.podstawa = c.rok == 2019 ? 2859.00 : 3155.40;
            m.chorobowe = true;
            m.zdrowotne = true;
            m.podstawaZdrowotna = c.rok == 2019 ? 3803.56 : 4242.38;
        }
        Wiersz w = {{"IMIE", "Jan"},
                    {"NAZWISKO", "Kowalski"},
                    {"NIP", "5260001246"},
                    {"PESEL", "80010112345"},
                    {"KOD_T_UB", "051000"},
                    {"PIT5L", 0},
                    {"POD_OKRES", c.kwartalnie ? 1 : 0},
                    {"ULGA", false},
                    {"ZUS_WSP", zus.toXML()}};
        for (int m = 1; m <= 12; ++m)
            w.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), 100);
        o.korzen.tabela("WSPOLNIK", c.rok, {w});
        const auto wiersze = o.przygotuj();
        ASSERT_EQ(wiersze.size(), 2u) << "PIT-5 and PIT-5L";
        EXPECT_EQ(P::element(wiersze[0], "KWOTA"), Wartosc(c.pit5));
        EXPECT_EQ(P::element(wiersze[1], "KWOTA"), Wartosc(c.pit5l));
        for (const Wartosc& r : wiersze) {
            const std::string pdf = testy::jednymWierszem(tekstPdf(s(r, "PLIK")));
            EXPECT_NE(pdf.find("Składki na ubezpieczenie zdrowotne odliczone od podatku " + std::string(c.zdrowotne)),
                      std::string::npos)
                << pdf;
            EXPECT_EQ(pdf.find("zdrowotne odliczone od dochodu"), std::string::npos) << pdf;
            EXPECT_NE(pdf.find("Podatek należny od początku roku"), std::string::npos) << pdf;
        }
    }
}

// The flat-tax limit of the health contributions deducted: the month's WSPLAC row, else the
// amount of the year.
TEST(FormularzeOkresu, TheHealthLimitOfTheFlatTax)
{
    testy::KorzenDokumentow korzen(2026);
    EXPECT_EQ(limitOdliczeniaZdrowotnych(2025, 3), 12900);
    EXPECT_EQ(limitOdliczeniaZdrowotnych(2021, 3), 0);
    ASSERT_NO_FATAL_FAILURE(tabelaSkladek(korzen.korzen()));
    EXPECT_EQ(limitOdliczeniaZdrowotnych(2026, 3), 14100);
}

// A flat-tax owner in a year whose limit of the health contributions deducted nobody gave (the
// program's rates carried into 2027 without MAX_ODL_Z): no advance, the missing limit named;
// with the limit in the month's row the advance is given.
TEST(FormularzeOkresu, AFlatTaxAdvanceWithoutTheYearsHealthLimitIsNone)
{
    EXPECT_EQ(limitOdliczeniaZdrowotnych(2027, 3), 0) << "no year's amount guessed from an earlier one";
    for (const double limit : {0.0, 15000.0}) {
        SCOPED_TRACE(limit);
        Okres o(2027, 3);
        ASSERT_NO_FATAL_FAILURE(tabelaSkladek(o.korzen.korzen()));
        // The rates of 2026 carried into 2027, the limit as given.
        ASSERT_GT(OTWORZZBIOR((o.korzen.korzen() / "Tabele" / "WSPLAC").string()), 0);
        for (const WierszDanych& wiersz : Katalog::tabela("WSPLAC")->dane) {
            const auto rok = std::find_if(wiersz.begin(), wiersz.end(), [](const auto& p) { return p.first == "ROK"; });
            if (rok == wiersz.end() || rok->second.jakoLiczba() != 2026) continue;
            ASSERT_TRUE(RECAPPEND());
            for (const auto& [pole, wartosc] : wiersz)
                biezacyObszar().ustawPole(pole, wartosc);
            biezacyObszar().ustawPole("ROK", Wartosc(2027));
            biezacyObszar().ustawPole("MAX_ODL_Z", Wartosc(limit));
            RECUNLOCK();
        }
        ZAMKNIJZBIOR();
        std::vector<Wiersz> dokumenty;
        for (int m = 1; m <= 3; ++m)
            dokumenty.push_back(sprzedazWKsiedze(2027, m, 1, "FV " + std::to_string(m), 20000.0));
        o.korzen.tabela("DZIENNIK", 2027, dokumenty);
        ZusWspolnika zus;
        zus.nRok = 2027;
        for (auto& m : zus.miesiace) {
            m.wariant = "S";
            m.podstawa = 5652.00;
            m.zdrowotne = true;
            m.podstawaZdrowotna = 15000.00;
        }
        Wiersz w = {{"IMIE", "Jan"},          {"NAZWISKO", "Kowalski"}, {"NIP", "5260001246"},
                    {"PESEL", "80010112345"}, {"KOD_T_UB", "051000"},   {"PIT5L", 2},
                    {"POD_OKRES", 0},         {"ULGA", false},          {"ZUS_WSP", zus.toXML()}};
        for (int m = 1; m <= 12; ++m)
            w.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), 100);
        o.korzen.tabela("WSPOLNIK", 2027, {w});
        const auto wiersze = o.przygotuj();
        ASSERT_EQ(wiersze.size(), 1u);
        const std::string opis = s(wiersze[0], "OPIS");
        if (limit > 0) {
            EXPECT_FALSE(P::element(wiersze[0], "KWOTA").jestNil()) << opis;
            EXPECT_EQ(opis.find("Brak limitu"), std::string::npos) << opis;
            continue;
        }
        EXPECT_TRUE(P::element(wiersze[0], "KWOTA").jestNil()) << P::element(wiersze[0], "KWOTA").opis();
        EXPECT_NE(opis.find("Brak limitu odliczenia składek zdrowotnych za 2027 r."), std::string::npos) << opis;
        EXPECT_NE(opis.find("Zaliczka nie została wyliczona."), std::string::npos) << opis;
        EXPECT_EQ(opis.find("0,00 zł"), std::string::npos) << opis;
    }
}

TEST(FormularzeOkresu, EDeclarationsOfTheMonthWithTheirXmlAndReceipts)
{
    Okres o(2025, 3);
    ASSERT_NO_FATAL_FAILURE(o.korzen.tabela(
        "EDEK", 2025,
        {{"NAZWA", 'C', 60, 0}, {"XML_EDEK", 'M', 10, 0}, {"XML_SIG", 'M', 10, 0}, {"GS_UPO", 'M', 10, 0}},
        {edek("VAT-8 2025-03", deklaracja("VAT-8", "150.00", "1234563218", false), "PHNpZy8+",
              "<UPO><NumerReferencyjny>abc123</NumerReferencyjny></UPO>"),
         edek("VAT-9M 2025-03", deklaracja("VAT-9M", "80", "526-000-12-46", true), "", ""),
         edek("VAT-9M 2025-03 korekta", deklaracja("VAT-9M", "40", "PL 123-456-32-18", false), "", "<UPO><a>"),
         edek("IFT-2R 2025-03", deklaracja("IFT-2R", "abc", "1234563218", false), "", "<UPO><b>1</b></UPO>"),
         edek("VAT-UE 2025-03", "nie XML", "", ""),
         edek("VAT-7 2025-02", deklaracja("VAT-7", "10", "1234563218", false), "", "")}));
    bool vatUe = false;
    zamkniecie::ustawRodzaj("JPK", [&](zamkniecie::Przygotowanie& p) { vatUe = p.vatUe; });
    const auto wiersze = o.przygotuj();
    std::vector<std::string> opis;
    for (const auto& w : wiersze)
        opis.push_back((P::element(w, "OSTRZEZENIE").logiczna() ? "!" : "") + s(w, "KOD") + "/" + s(w, "PODKOD") +
                       (s(w, "PLIK").size() > 4 ? " " + s(w, "PLIK").substr(s(w, "PLIK").size() - 3) : ""));
    const std::vector<std::string> oczekiwane = {"VAT/VAT-8 pdf",
                                                 "VAT/VAT-8 xml",
                                                 "VAT/UPO pdf",
                                                 "VAT/UPO xml", // the whole set
                                                 "VAT/VAT-9M pdf",
                                                 "!/", // the receipt missing
                                                 "VAT/VAT-9M pdf",
                                                 "!/", // the receipt damaged
                                                 "PIT/IFT-2R pdf",
                                                 "PIT/UPO pdf",
                                                 "PIT/UPO xml", // no signed XML stored
                                                 "!/"};         // VAT-UE unreadable: no receipt
    EXPECT_EQ(opis, oczekiwane);
    ASSERT_EQ(wiersze.size(), oczekiwane.size());
    EXPECT_TRUE(vatUe);
    // The signed XML decoded beside its print; the receipt's XML as stored.
    QFile sig(QString::fromStdString(s(wiersze[1], "PLIK")));
    ASSERT_TRUE(sig.open(QIODevice::ReadOnly));
    EXPECT_EQ(sig.readAll().toStdString(), "<sig/>");
    EXPECT_EQ(QFileInfo(sig).completeBaseName(),
              QFileInfo(QString::fromStdString(s(wiersze[0], "PLIK"))).completeBaseName());
    EXPECT_NE(tekstPdf(s(wiersze[2], "PLIK")).find("abc123"), std::string::npos);
    // Amounts: the company's micro-account for its own NIP however written, a generated one for
    // another taxpayer; the two taxpayers' VAT-9M keep their amounts; no number is no amount.
    const std::string firmowy = podstawy::IBAN::format(podstawy::MikroRachunek::generuj("1234563218"));
    EXPECT_EQ(P::element(wiersze[0], "KWOTA"), Wartosc(150.0));
    EXPECT_EQ(s(wiersze[0], "NR"), firmowy);
    EXPECT_NE(s(wiersze[0], "OPIS")
                  .find("Podatek VAT-8\r\nPodatnik: Firma Sp. z o.o.\r\nNIP: 1234563218\r\nDo "
                        "zapłaty: 150,00 zł\r\nTermin zapłaty: "),
              std::string::npos)
        << s(wiersze[0], "OPIS");
    EXPECT_EQ(P::element(wiersze[4], "KWOTA"), Wartosc(80.0));
    EXPECT_EQ(s(wiersze[4], "NR"), podstawy::MikroRachunek::generuj("526-000-12-46"));
    EXPECT_NE(s(wiersze[4], "OPIS").find("Podatnik: Anna Nowak"), std::string::npos);
    EXPECT_EQ(P::element(wiersze[6], "KWOTA"), Wartosc(40.0));
    EXPECT_EQ(s(wiersze[6], "NR"), firmowy);
    EXPECT_TRUE(P::element(wiersze[8], "KWOTA").jestNil());
    EXPECT_EQ(s(wiersze[8], "OPIS"), "");
    EXPECT_NE(s(wiersze[5], "NAZWA").find("Brak potwierdzenia odbioru (UPO) deklaracji VAT-9M 2025-03"),
              std::string::npos);
    EXPECT_NE(s(wiersze[7], "NAZWA").find("Uszkodzone potwierdzenie"), std::string::npos);
}

TEST(FormularzeOkresu, DeclarationsSwitchedOffGiveInformationRowsForTheForcedTaxOnly)
{
    Okres o(2025, 3);
    o.korzen.tabela("EDEK", 2025,
                    {{"NAZWA", 'C', 60, 0}, {"XML_EDEK", 'M', 10, 0}, {"XML_SIG", 'M', 10, 0}, {"GS_UPO", 'M', 10, 0}},
                    {edek("VAT-8 2025-03", deklaracja("VAT-8", "0", "1234563218", false), "PHNpZy8+", "<UPO/>"),
                     edek("IFT-1 2025-03", deklaracja("IFT-1", "5", "1234563218", false), "", "<UPO/>"),
                     edek("VAT-7 2025-03", deklaracja("VAT-7", "12", "1234563218", false), "", "<UPO/>")});
    o.ustawienia->zapisz("ZOKNEDEK", Wartosc(true));
    o.ustawienia->zapisz("ZOKKVAT", Wartosc(true));
    o.ustawienia->zapisz("ZOKNEUPV", Wartosc(true));
    const auto wiersze = o.przygotuj();
    ASSERT_EQ(wiersze.size(), 2u);
    EXPECT_EQ(s(wiersze[0], "NAZWA"), "Do zapłaty z VAT");
    EXPECT_EQ(s(wiersze[0], "PLIK"), "");
    // An amount of 0: "Do zapłaty" without a due date or an account.
    EXPECT_EQ(s(wiersze[0], "OPIS"), "Podatek VAT-8\r\nPodatnik: Firma Sp. z o.o.\r\nNIP: 1234563218\r\nDo zapłaty: "
                                     "0,00 zł");
    // An unmatched name: its first ten characters are the code.
    EXPECT_EQ(s(wiersze[1], "NAZWA"), "Do zapłaty z VAT-7 2025");
    EXPECT_EQ(s(wiersze[1], "KOD"), "VAT-7 2025");
}

} // namespace

} // namespace testy_formularze_okresu
