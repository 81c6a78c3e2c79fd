// One-stop-shop correction periods, bad-debt relief entries and their amounts in the tax
// book and the lump-sum register, and the VAT markings text, over DZIENNIK rows.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KlasyKsiegowe.h"

#include "DaneDokumentow.h"

#include "Firma.h"
#include "Wyrazenie.h"

#include <gtest/gtest.h>

using jx::Data;
using jx::Wartosc;
using jx::ZmiennePubliczne;
using jx::podstawy::Dziesietna;
using jx::podstawy::FunkcjeKsiegowe;
using jx::testy::KorzenDokumentow;
using jx::testy::Wiersz;

namespace {

using Czlony = std::map<std::string, Wartosc>;

// Expected amounts are written as text, so 40.5 or 12.34 reaches the comparison as an exact
// decimal and not by way of a double. The text must be a valid number, because the result of
// zTekstu is dereferenced at once.
Dziesietna d(const char* tekst)
{
    return *Dziesietna::zTekstu(tekst);
}

// A DZIENNIK row of 2024 to stand on, in a table of the catalogue's columns but the
// left-out ones, with some columns' decimals changed; the company's FIRMA columns.
struct Dokument {
    // The functions under test take no arguments and work from the current row and the public
    // oFirma, so the constructor puts both in place. "bez" names columns the table is built
    // without, "miejsca" gives other decimals to the columns it names.
    Dokument(const Wiersz& wiersz, const Czlony& firma = {}, const std::vector<std::string>& bez = {},
             const std::map<std::string, int>& miejsca = {})
    {
        std::vector<jx::PoleTabeli> pola;
        // Each column is taken by value, so changing its decimals below leaves the catalogue's own
        // definition as it was for later tests.
        for (jx::PoleTabeli p : jx::Katalog::tabela("DZIENNIK")->pola) {
            if (std::find(bez.begin(), bez.end(), p.nazwa) != bez.end()) continue;
            if (const auto it = miejsca.find(p.nazwa); it != miejsca.end()) p.dziesietne = it->second;
            pola.push_back(p);
        }
        korzen.tabela("ZESTAWIENIE", 2024, pola, {wiersz});
        // A new company object is published for every Dokument, so a switch such as RYCZALT set by
        // one case does not carry over to the next. With an empty "firma" the object has none of
        // its fields set here.
        auto f = std::make_shared<jx::Firma>();
        for (const auto& [nazwa, wartosc] : firma)
            f->ustawPole(nazwa, wartosc);
        ZmiennePubliczne::ustaw("oFirma", Wartosc(jx::ObiektPtr(f)));
        // This comes last: the table must have been created with its row before the test can stand
        // on it.
        korzen.stanNa("ZESTAWIENIE", 2024);
    }
    // As a member it is built before the constructor's body uses it and lives as long as the
    // Dokument, so each pass of a test's loop has a data root object of its own.
    KorzenDokumentow korzen{2024};
};

} // namespace

// The corrected period is that of the delivery date, or of the sale date when there is no delivery
// date. The VIIDO functions compare it with the declaration by month, the VIUDO ones by quarter.
// April declared in June is thus a correction for VIIDO only, as both months lie in quarter 2,
// while December 2023 declared in December 2024 is one for both, because the year counts too.
TEST(KorektyVAT, OneStopShopCorrectionPeriods)
{
    struct Przypadek {
        const char* opis;
        // An empty Data, written {} in the table, is a date not filled in.
        Data dostawa, sprzedaz;
        int miesiacDeklaracji, rokDeklaracji;
        bool viido;
        // The year is expected from both korektaVIIDOrok and korektaVIUDOrok.
        int rok, miesiac;
        bool viudo;
        int kwartal;
    };
    const Przypadek przypadki[] = {
        {"no delivery date: the sale date", {}, Data(2024, 3, 15), 3, 2024, false, 2024, 3, false, 1},
        {"delivered in March, declared in April", Data(2024, 3, 15), Data(2024, 4, 2), 4, 2024, true, 2024, 3, true, 1},
        {"delivered in April, declared in June", Data(2024, 4, 15), {}, 6, 2024, true, 2024, 4, false, 2},
        {"same month of the year before", Data(2023, 12, 20), {}, 12, 2024, true, 2023, 12, true, 4},
        {"the delivery date before the sale date", Data(2024, 7, 1), Data(2024, 9, 30), 7, 2024, false, 2024, 7, false,
         3},
    };
    for (const auto& p : przypadki) {
        // ROK stays 2024 in every case, also for the delivery of December 2023, so the expected
        // 2023 can come only from DATA_DOST.
        Dokument dok({{"ROK", 2024},
                      {"DATA_DOST", p.dostawa},
                      {"DATA_SPRZ", p.sprzedaz},
                      {"MIES_VAT_D", p.miesiacDeklaracji},
                      {"ROK_VAT_D", p.rokDeklaracji}});
        EXPECT_EQ(FunkcjeKsiegowe::korektaVIIDO(), p.viido) << p.opis;
        // Year, month and quarter are checked even where no correction is expected: the period
        // functions answer whatever the two flags say.
        EXPECT_EQ(FunkcjeKsiegowe::korektaVIIDOrok(), p.rok) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::korektaVIIDOmiesiac(), p.miesiac) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::korektaVIUDO(), p.viudo) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::korektaVIUDOrok(), p.rok) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::korektaVIUDOkwartal(), p.kwartal) << p.opis;
    }
}

// The sign of the entry and the side of the book together choose the function that returns the
// amount, and the amount itself is positive. Minus 100 in revenue column 7 reduces the base by
// 100, minus 100 in cost column 10 increases it by 100. In the lump-sum register minus 50 reduces
// the revenue by 50.
TEST(KorektyVAT, BadDebtReliefInTheTaxBookAndTheLumpSumRegister)
{
    const Czlony ksiega = {{"WVAT", true}};
    const Czlony ryczalt = {{"RYCZALT", true}};
    const Czlony karta = {{"KARTA_POD", true}};
    struct Przypadek {
        const char* opis;
        Czlony firma;
        Wiersz wiersz;
        // No case expects both this and ulgaRyczaltu: an entry is relief in one of the books or in
        // neither.
        bool ulga;
        const char* zmniejsza;
        const char* zwieksza;
        bool ulgaRyczaltu;
        const char* zmniejszaPrzychod;
        const char* zwiekszaPrzychod;
    };
    // Types 17 and 18 count as relief in the tax book without ZLY_DLUG, but type 17 does not in
    // the lump-sum register. There KSIEGA is a slot and not the column's number: slot 3 goes with
    // K_9. KSIEGA 0 means not booked, which rules out relief in both books.
    const Przypadek przypadki[] = {
        {"revenue column, minus 100",
         ksiega,
         {{"KSIEGA", 7}, {"K_7", -100}, {"BRUTTO", -100}, {"ZLY_DLUG", true}},
         true,
         "100",
         "0",
         false,
         "0",
         "0"},
        {"revenue column, plus 100",
         ksiega,
         {{"KSIEGA", 8}, {"K_8", 100}, {"BRUTTO", 100}, {"ZLY_DLUG", true}},
         true,
         "0",
         "100",
         false,
         "0",
         "0"},
        {"cost column, plus 100",
         ksiega,
         {{"KSIEGA", 10}, {"K_10", 100}, {"BRUTTO", 100}, {"ZLY_DLUG", true}},
         true,
         "100",
         "0",
         false,
         "0",
         "0"},
        {"cost column, minus 100",
         ksiega,
         {{"KSIEGA", 10}, {"K_10", -100}, {"BRUTTO", -100}, {"ZLY_DLUG", true}},
         true,
         "0",
         "100",
         false,
         "0",
         "0"},
        {"type 17 without the flag",
         ksiega,
         {{"KSIEGA", 7}, {"K_7", -40.5}, {"BRUTTO", -40.5}, {"TYP_FAKT", 17}},
         true,
         "40.5",
         "0",
         false,
         "0",
         "0"},
        {"type 18 without the flag",
         ksiega,
         {{"KSIEGA", 13}, {"K_13", 12.34}, {"BRUTTO", 12.34}, {"TYP_FAKT", 18}},
         true,
         "12.34",
         "0",
         false,
         "0",
         "0"},
        {"no flag, ordinary type",
         ksiega,
         {{"KSIEGA", 7}, {"K_7", -100}, {"BRUTTO", -100}},
         false,
         "0",
         "0",
         false,
         "0",
         "0"},
        {"booked in no column",
         ksiega,
         {{"KSIEGA", 0}, {"BRUTTO", -100}, {"ZLY_DLUG", true}},
         false,
         "0",
         "0",
         false,
         "0",
         "0"},
        {"lump sum, minus 50",
         ryczalt,
         {{"KSIEGA", 3}, {"K_9", -50}, {"BRUTTO", -50}, {"ZLY_DLUG", true}},
         false,
         "0",
         "0",
         true,
         "50",
         "0"},
        {"lump sum, plus 50",
         ryczalt,
         {{"KSIEGA", 3}, {"K_9", 50}, {"BRUTTO", 50}, {"ZLY_DLUG", true}},
         false,
         "0",
         "0",
         true,
         "0",
         "50"},
        {"lump sum, type 17 without the flag",
         ryczalt,
         {{"KSIEGA", 3}, {"K_9", -50}, {"TYP_FAKT", 17}},
         false,
         "0",
         "0",
         false,
         "0",
         "0"},
        {"lump sum, slot 0",
         ryczalt,
         {{"KSIEGA", 0}, {"BRUTTO", -50}, {"ZLY_DLUG", true}},
         false,
         "0",
         "0",
         false,
         "0",
         "0"},
        {"neither book",
         karta,
         {{"KSIEGA", 7}, {"K_7", -100}, {"BRUTTO", -100}, {"ZLY_DLUG", true}},
         false,
         "0",
         "0",
         false,
         "0",
         "0"},
    };
    for (const auto& p : przypadki) {
        // The case's columns are appended to these common ones, so a case should not name any of
        // these four again.
        Wiersz w = {{"ROK", 2024}, {"ROK_KS", 2024}, {"DZIEN", 5}, {"MIES_KS", 5}};
        w.insert(w.end(), p.wiersz.begin(), p.wiersz.end());
        Dokument dok(w, p.firma);
        EXPECT_EQ(FunkcjeKsiegowe::ulgaNaZleDlugi(), p.ulga) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::wartoscZobowiazanIWierzytelnosciZmniejszajacychPodstawe(), d(p.zmniejsza)) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::wartoscZobowiazanIWierzytelnosciZwiekszajacychPodstawe(), d(p.zwieksza)) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::ulgaNaZleDlugiWRyczalcie(), p.ulgaRyczaltu) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::wartoscZobowiazanIWierzytelnosciZmniejszajacychPrzychod(), d(p.zmniejszaPrzychod))
            << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::wartoscZobowiazanIWierzytelnosciZwiekszajacychPrzychod(), d(p.zwiekszaPrzychod))
            << p.opis;
    }
}

// To the grosz, minus 0.004 is 0.00. Its bare sign would make the cost an increase of the base and
// the revenue a reduction, so all four functions are checked for zero.
TEST(KorektyVAT, ABookValueBelowAGroszHasNoSign)
{
    // A table of an outside module keeping BRUTTO to four places: minus 0.004 is no amount,
    // neither a reduction nor an increase.
    struct Przypadek {
        const char* opis;
        Czlony firma;
        double kod;
    };
    const Przypadek przypadki[] = {
        {"tax book, cost", {}, 10}, {"tax book, revenue", {}, 7}, {"lump sum", {{"RYCZALT", true}}, 3}};
    for (const auto& p : przypadki) {
        // BRUTTO needs the four places here, or the row could not hold minus 0.004 as it is. No K_
        // column is filled, so BRUTTO is the one amount in the row.
        Dokument dok({{"ROK", 2024}, {"KSIEGA", p.kod}, {"BRUTTO", -0.004}, {"ZLY_DLUG", true}}, p.firma, {},
                     {{"BRUTTO", 4}});
        EXPECT_EQ(FunkcjeKsiegowe::wartoscZobowiazanIWierzytelnosciZmniejszajacychPodstawe(), Dziesietna()) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::wartoscZobowiazanIWierzytelnosciZwiekszajacychPodstawe(), Dziesietna()) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::wartoscZobowiazanIWierzytelnosciZmniejszajacychPrzychod(), Dziesietna()) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::wartoscZobowiazanIWierzytelnosciZwiekszajacychPrzychod(), Dziesietna()) << p.opis;
    }
}

// The text has a fixed order: OZN_VAT, the GTU codes ascending, the flags, the bad-debt label and
// KAS_VAT last, joined by a comma and a space.
TEST(OznaczeniaVAT, LabelsInTheirOrder)
{
    // These columns print under their own names, underscores kept, while GTU_02 prints as GTU-02.
    // They are listed in the order the text is expected to have.
    std::vector<std::string> wszystkie = {"SW",   "EE",    "WSTO_EE", "IED",  "TP",    "TT_WNT",     "TT_D",
                                          "MR_T", "MR_UZ", "I_42",    "I_63", "B_SPV", "B_SPV_DOST", "B_MPV_PROW"};
    // GTU_13 is put in before GTU_02, and KAS_VAT before the flags, to show that the order of
    // filling the row does not decide the order of the labels.
    Wiersz wszystko = {{"ROK", 2024},      {"OZN_VAT", "WEW"}, {"GTU_13", true}, {"GTU_02", true},
                       {"ZLY_DLUG", true}, {"BRUTTO", -5},     {"KAS_VAT", true}};
    for (const auto& k : wszystkie)
        wszystko.emplace_back(k, true);
    struct Przypadek {
        const char* opis;
        Wiersz wiersz;
        std::vector<std::string> bez;
        std::map<std::string, int> miejsca;
        const char* tekst;
    };
    // The bad-debt label depends on BRUTTO: below zero gives ust.1, zero or more gives ust.4, and
    // minus 0.004 counts as zero. Without the column the sign is unknown and the label names both,
    // ust.1/4. A missing KAS_VAT column just leaves its label out.
    const Przypadek przypadki[] = {
        {"no marking", {{"ROK", 2024}}, {}, {}, ""},
        {"FP, GTU-01 and TP",
         {{"ROK", 2024}, {"OZN_VAT", "FP"}, {"GTU_01", true}, {"TP", true}},
         {},
         {},
         "FP, GTU-01, TP"},
        {"every label",
         wszystko,
         {},
         {},
         "WEW, GTU-02, GTU-13, SW, EE, WSTO_EE, IED, TP, TT_WNT, TT_D, MR_T, MR_UZ, I_42, I_63, B_SPV, B_SPV_DOST, "
         "B_MPV_PROW, korekta art. 89a ust.1, KAS_VAT"},
        {"bad debt, gross 0", {{"ROK", 2024}, {"ZLY_DLUG", true}}, {}, {}, "korekta art. 89a ust.4"},
        {"bad debt, gross positive",
         {{"ROK", 2024}, {"ZLY_DLUG", true}, {"BRUTTO", 10}},
         {},
         {},
         "korekta art. 89a ust.4"},
        {"bad debt, gross below a grosz under zero",
         {{"ROK", 2024}, {"ZLY_DLUG", true}, {"BRUTTO", -0.004}},
         {},
         {{"BRUTTO", 4}},
         "korekta art. 89a ust.4"},
        {"bad debt without BRUTTO", {{"ROK", 2024}, {"ZLY_DLUG", true}}, {"BRUTTO"}, {}, "korekta art. 89a ust.1/4"},
        {"a table without KAS_VAT", {{"ROK", 2024}, {"EE", true}}, {"KAS_VAT"}, {}, "EE"},
    };
    for (const auto& p : przypadki) {
        Dokument dok(p.wiersz, {}, p.bez, p.miejsca);
        EXPECT_EQ(FunkcjeKsiegowe::ov(), p.tekst) << p.opis;
    }
}

// The same functions are called through compiled expressions, as text, to check that their names
// are registered and their results arrive as plain values.
TEST(KorektyVAT, ByName)
{
    // Registration has to come before the first expression that names the class.
    jx::podstawy::zarejestrujKlasyKsiegowe();
    // One row serves all the calls: minus 100 in revenue column 7 gives a reduction of 100, and a
    // delivery in March declared in April gives month 3 and quarter 1. No company field is set,
    // and the entry still counts as relief in the tax book.
    Dokument dok({{"ROK", 2024},
                  {"KSIEGA", 7},
                  {"K_7", -100},
                  {"BRUTTO", -100},
                  {"ZLY_DLUG", true},
                  {"OZN_VAT", "FP"},
                  {"DATA_DOST", Data(2024, 3, 15)},
                  {"MIES_VAT_D", 4},
                  {"ROK_VAT_D", 2024}});
    const auto oblicz = [](const std::string& tekst) { return jx::Wyrazenie::kompiluj(tekst)->oblicz(); };
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():ov()"), Wartosc("FP, korekta art. 89a ust.1"));
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():korektaVIIDO()"), Wartosc(true));
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():korektaVIIDOmiesiac()"), Wartosc(3));
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():korektaVIUDOkwartal()"), Wartosc(1));
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():korektaVIUDOrok()"), Wartosc(2024));
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():ulgaNaZleDlugi()"), Wartosc(true));
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():wartoscZobowiazanIWierzytelnosciZmniejszajacychPodstawe()"), Wartosc(100));
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():wartoscZobowiazanIWierzytelnosciZwiekszajacychPodstawe()"), Wartosc(0));
    // False because RYCZALT is not set, though the row carries ZLY_DLUG.
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():ulgaNaZleDlugiWRyczalcie()"), Wartosc(false));
    // The hidden date of the period is not reached by name.
    EXPECT_THROW(oblicz("FunkcjeKsiegowe():dataNaPotrzebyVIxDO()"), jx::BladWykonania);
}
