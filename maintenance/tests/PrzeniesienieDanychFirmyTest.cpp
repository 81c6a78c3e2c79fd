// The company data and registers carried from the base year into a new year.
#include "PrzeniesienieDanychFirmy.h"

#include "Aktywa.h"
#include "KorzenDanych.h"
#include "Place.h"
#include "SkryptowanyRozmowca.h"
#include "SprzedazMieszana.h"
#include "TabeleRoku.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

#include <optional>

namespace testy_przeniesienie_danych_firmy {

using namespace jx;
using testy::dopiszWiersze;
using testy::odczytaj;
using testy::Wiersz;
namespace fs = std::filesystem;
namespace P = PrzeniesienieDanychFirmy;

namespace {

using Z = ZmiennePubliczne;

// The base year 2025 and the new year 2026, with the program pointed at 2026 as the
// roll-over leaves it before its carry-overs.
class PrzeniesienieDanychFirmyTest : public testy::KorzenDanych {
protected:
    // The base class runs first because korzen is used right after it. RokKsiegowy and
    // KatalogDanych are program-wide variables, so the carry-overs take 2026 as the current year,
    // and a test has to pass the base year's folder explicitly.
    void SetUp() override
    {
        KorzenDanych::SetUp();
        fs::create_directories(korzen / "2025");
        fs::create_directories(korzen / "2026");
        Z::ustaw("RokKsiegowy", 2026);
        Z::ustaw("KatalogDanych", (korzen / "2026").string() + "/");
        // The three modules record their calls in state that outlives a test. Without the resets,
        // the call counts asserted below would include calls of an earlier test.
        aktywa::resetuj();
        Place::resetuj();
        SprzedazMieszana::resetuj();
    }
    void TearDown() override
    {
        // Tables still open after a failed assertion are closed before the base class tears the
        // data root down, so the next test starts with an empty pool.
        PULAZBIOROW().zamknijWszystkie();
        XDLRESETLAZY();
        aktywa::resetuj();
        Place::resetuj();
        SprzedazMieszana::resetuj();
        KorzenDanych::TearDown();
    }
    // The slash at the end matches the form of KatalogDanych. The fixed-asset test compares the
    // recorded folder with this text exactly, so dropping it would break that comparison.
    std::string bazowy() const { return (korzen / "2025").string() + "/"; }
    // Table names are given without an extension when rows are written or read. Checks on the file
    // itself add .DBF.
    fs::path wBazie(const std::string& t) const { return korzen / "2025" / t; }
    fs::path wNowym(const std::string& t) const { return korzen / "2026" / t; }

    testy::SkryptowanyRozmowca rozmowca; // no message expected from any carry-over
};

// A register without a closing date counts as open, which is why the date defaults to an empty
// one. LICZNIK_S is the counter at the start of the register.
Wiersz rejestr(int nr, int rodzaj, double licznik, Data zakonczony = {})
{
    return {{"NR_EW", Wartosc(nr)}, {"RODZAJ", Wartosc(rodzaj)}, {"LICZNIK_S", Wartosc(licznik)}, {"ZAKONCZ", Wartosc(zakonczony)}};
}

// LICZNIK_K is the counter after the trip. The one from the latest trip becomes the new year's
// LICZNIK_S.
Wiersz przejazd(int nr, Data data, double licznik)
{
    return {{"NR_EW", Wartosc(nr)}, {"DATA", Wartosc(data)}, {"LICZNIK_K", Wartosc(licznik)}};
}

} // namespace

// Open registers are carried with their new start counter; closed ones stay behind. The
// trips are written out of date order, so only their index order finds the last one.
TEST_F(PrzeniesienieDanychFirmyTest, OpenTripRegistersCarryTheirLastCounter)
{
    // Each register stands for one rule: 1 and 5 have several trips, 2 is of another kind, 3 was
    // closed on 30 June, and 4 has no trip at all.
    dopiszWiersze(wBazie("PRZEJAZEW"), "PRZEJAZEW",
                  {rejestr(1, 1, 10000), rejestr(2, 2, 500), rejestr(3, 1, 800, Data(2025, 6, 30)), rejestr(4, 1, 7000),
                   rejestr(5, 1, 2000)});
    // Register 3 has a trip although it is closed, and register 2 has one although its counter
    // starts from 0. A carry-over that looked at trips alone would get both wrong.
    dopiszWiersze(wBazie("PRZEJAZ"), "PRZEJAZ",
                  {przejazd(1, Data(2025, 11, 3), 15300), przejazd(5, Data(2025, 2, 1), 2500),
                   przejazd(1, Data(2025, 3, 10), 12000), przejazd(2, Data(2025, 12, 1), 900),
                   przejazd(3, Data(2025, 6, 1), 950), przejazd(5, Data(2025, 1, 5), 2100)});

    // The carry-over opens tables of both years in work areas of its own. The caller's area must
    // be selected again afterwards, and none of the others may stay open.
    const int wybrany = SELECT();
    P::przeniesRejestryPrzejazdow(bazowy());
    EXPECT_EQ(SELECT(), wybrany);
    EXPECT_TRUE(PULAZBIOROW().otwarte().empty());

    struct Oczekiwany {
        double nr, rodzaj, licznik;
    };
    // Register 1 has 15300 on 3 November and 12000 on 10 March, so 15300 is carried. Register 5
    // has 2500 on 1 February and 2100 on 5 January, so 2500 is carried. Register 3 is missing
    // because it is closed.
    const Oczekiwany oczekiwane[] = {
        {1, 1, 15300}, // the latest trip, though written before the earlier one
        {2, 2, 0},     // another kind starts from 0
        {4, 1, 7000},  // no trip: its own start counter
        {5, 1, 2500},
    };
    const auto w = odczytaj(wNowym("PRZEJAZEW"), {"NR_EW", "RODZAJ", "LICZNIK_S", "ZAKONCZ"});
    // The loop indexes the expected rows by the size of the read ones, so a different count has to
    // stop the test here.
    ASSERT_EQ(w.size(), std::size(oczekiwane));
    for (std::size_t i = 0; i < w.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w[i][0].jakoLiczba(), oczekiwane[i].nr);
        EXPECT_EQ(w[i][1].jakoLiczba(), oczekiwane[i].rodzaj);
        EXPECT_EQ(w[i][2].jakoLiczba(), oczekiwane[i].licznik);
        EXPECT_TRUE(w[i][3].pusta());
    }
    // the base year is read only
    EXPECT_EQ(odczytaj(wBazie("PRZEJAZEW"), {"NR_EW"}).size(), 5u);
}

// With nothing to carry, the new year must not get even an empty PRZEJAZEW. That holds both when
// the base table is missing and when all its registers are closed.
TEST_F(PrzeniesienieDanychFirmyTest, NoOpenRegisterLeavesTheNewTableUnmade)
{
    struct Przypadek {
        const char* opis;
        std::vector<Wiersz> rejestry; // empty: the base year has no PRZEJAZEW
        bool plik;
    };
    const Przypadek przypadki[] = {
        {"brak tabeli w roku bazowym", {}, false},
        {"wszystkie zakończone", {rejestr(1, 1, 100, Data(2025, 12, 31)), rejestr(2, 2, 5, Data(2025, 1, 2))}, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The base folder is emptied for each case, so the rows come from that case alone. The
        // 2026 folder can stay as it is, because neither case may put a table there.
        fs::remove_all(korzen / "2025");
        fs::create_directories(korzen / "2025");
        if (p.plik) dopiszWiersze(wBazie("PRZEJAZEW"), "PRZEJAZEW", p.rejestry);
        P::przeniesRejestryPrzejazdow(bazowy());
        EXPECT_FALSE(fs::exists(wNowym("PRZEJAZEW.DBF")));
    }
}

// Record 13 of the base year becomes record 1 of the new year only when it counts.
TEST_F(PrzeniesienieDanychFirmyTest, ClosingStockOpensTheNewYearWhenItCounts)
{
    struct Przypadek {
        const char* opis;
        // The cases stand on both sides of the limit: with 13 records there is a closing stock,
        // with 12 there is none.
        int rekordy; // records in the base year's INWENT (0: no table)
        bool podlega;
        bool zapisany;
    };
    const Przypadek przypadki[] = {
        {"rekord 13 podlega", 13, true, true},
        {"rekord 13 nie podlega", 13, false, false},
        {"brak rekordu 13", 12, true, false},
        {"brak tabeli", 0, true, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Both years start from nothing in each case, otherwise record 1 or 14 written by the case
        // before would be taken for this one's. The folder of 2026 is not made again here, so
        // XDLCREATE has to succeed without it.
        fs::remove_all(korzen / "2025");
        fs::remove_all(korzen / "2026");
        fs::create_directories(korzen / "2025");
        ASSERT_TRUE(XDLCREATE(wNowym("INWENT").string(), "INWENT"));
        // The thirteen blank records must exist before the opening stock is stored, because record
        // 1 is filled in place and the carried record is added behind them as the fourteenth.
        P::przygotujInwentaryzacje();
        if (p.rekordy > 0) {
            std::vector<Wiersz> w;
            // Record 13 repeats month 12, as the closing stock after December. The other records
            // hold 100 times their number, so taking record 12 by mistake would carry 1200 instead
            // of 45678.91.
            for (int i = 1; i <= p.rekordy; ++i)
                w.push_back({{"MIESIAC", Wartosc(i > 12 ? 12 : i)},
                             {"WARTOSC", Wartosc(i == 13 ? 45678.91 : 100.0 * i)},
                             {"PODLEGA", Wartosc(i == 13 ? p.podlega : true)}});
            dopiszWiersze(wBazie("INWENT"), "INWENT", w);
        }

        // Reading takes the base year's folder, while storing works on the year the program is
        // pointed at. The value passes between them, so a failed read leaves the new year's table
        // untouched.
        P::zapiszStanOtwarcia(P::odczytajStanZamkniecia(bazowy()));

        // The second index below follows this list: 0 is WARTOSC, 1 is PODLEGA, 2 is MIESIAC and 3
        // is PIERWSZA.
        const auto w = odczytaj(wNowym("INWENT"), {"WARTOSC", "PODLEGA", "MIESIAC", "PIERWSZA"});
        // Record 14 records what was carried, whether it counts or not.
        ASSERT_EQ(w.size(), 14u);
        // PODLEGA of record 14 is true just when the stock was carried. A stock that does not
        // count, a missing record and a missing table all give false.
        EXPECT_EQ(w[13][1].jakoLogiczna(), p.zapisany);
        EXPECT_TRUE(w[13][3].jakoLogiczna());
        if (p.zapisany) EXPECT_DOUBLE_EQ(w[13][0].jakoLiczba(), 45678.91);
        if (p.zapisany) {
            // Record 1 gets the carried value and becomes January's, although the source record
            // bore month 12.
            EXPECT_DOUBLE_EQ(w[0][0].jakoLiczba(), 45678.91);
            EXPECT_TRUE(w[0][1].jakoLogiczna());
            EXPECT_EQ(w[0][2].jakoLiczba(), 1);
            EXPECT_TRUE(w[0][3].jakoLogiczna());
        } else {
            // When nothing is carried, record 1 must stay as blank as it was prepared, without
            // even a month number.
            for (const auto& v : w[0])
                EXPECT_TRUE(v.pusta());
        }
        // Records 2 to 13 are the months still to be filled in by the user's year, so a carry-over
        // must not touch them.
        for (std::size_t i = 1; i < 13; ++i)
            for (const auto& v : w[i])
                EXPECT_TRUE(v.pusta()) << "rekord " << i + 1;
    }
}

// A damaged closing value never becomes the new year's opening value: the roll-over stops, naming
// the table, the field, the row and what it holds, before the new year's inventory is written.
TEST_F(PrzeniesienieDanychFirmyTest, ADamagedClosingStockStopsTheRollOverByName)
{
    // Each text fits in the field but is no plain decimal number in range: words, a hexadecimal
    // form, a huge exponent, a decimal comma, two dots and a space between digits. A lenient
    // parser would accept some of them or read just their beginning.
    for (const std::string forma : {"nan", "0x10", "1e300", "-inf", "1,5", "8.0.0", "2 0"}) {
        SCOPED_TRACE(forma);
        fs::remove_all(korzen / "2025");
        fs::remove_all(korzen / "2026");
        fs::create_directories(korzen / "2025");
        std::size_t szerokosc = 0;
        // The width comes from the catalogue, so the damaged text can be padded on the left to
        // fill the whole field. For "nan" that means the width less 3 spaces.
        for (const PoleTabeli& pole : Katalog::tabela("INWENT")->pola)
            if (pole.nazwa == "WARTOSC") szerokosc = static_cast<std::size_t>(pole.dlugosc);
        // The subtraction below is unsigned and would wrap to a huge count if the field were
        // narrower than the text, or if WARTOSC were not found and the width stayed 0.
        ASSERT_GE(szerokosc, forma.size());
        std::vector<Wiersz> w;
        // Twelve sound records come before the damaged one, so the row number 13 in the message
        // proves that the right record was named.
        for (int i = 1; i <= 13; ++i)
            w.push_back(
                {{"MIESIAC", Wartosc(i > 12 ? 12 : i)},
                 {"WARTOSC", i == 13 ? Wartosc::uszkodzonaLiczba("", std::string(szerokosc - forma.size(), ' ') + forma)
                                     : Wartosc(100.0 * i)},
                 {"PODLEGA", Wartosc(true)}});
        dopiszWiersze(wBazie("INWENT"), "INWENT", w);
        // The exception is caught by hand, since its text is checked as well as its type.
        try {
            P::odczytajStanZamkniecia(bazowy());
            ADD_FAILURE() << "a closing value read from a damaged field";
        } catch (const BladNowegoRoku& b) {
            // The value is expected directly between the quotation marks, so the message must show
            // it without the spaces it was padded with.
            EXPECT_NE(std::string(b.what()).find("„" + forma + "” w tabeli „INWENT.DBF”, pole „WARTOSC”, wiersz 13"),
                      std::string::npos)
                << b.what();
        }
        // The read fails while the base table is open, so it has to be closed on the way out of
        // the exception too.
        EXPECT_TRUE(PULAZBIOROW().otwarte().empty());
    }
}

// Preparing the inventory can be repeated: the second call finds the records and adds none, so the
// table has 13 and not 26.
TEST_F(PrzeniesienieDanychFirmyTest, NewInventoryTableGetsItsThirteenRecordsOnce)
{
    ASSERT_TRUE(XDLCREATE(wNowym("INWENT").string(), "INWENT"));
    P::przygotujInwentaryzacje();
    P::przygotujInwentaryzacje();
    EXPECT_EQ(testy::liczbaRekordow(wNowym("INWENT")), 13u);
}

// The December of the copied row decides the whole new year.
TEST_F(PrzeniesienieDanychFirmyTest, CompanyRowIsResetFromItsOwnDecember)
{
    struct Przypadek {
        const char* opis;
        // The texts hold one character for each month, with December as the twelfth.
        std::string mKas, mKasR, zawieszona;
        bool pns2022;
        std::string nowyMKas, nowyMKasR, nowaZawieszona;
    };
    // A cleared setting is not written the same way everywhere: M_KAS and M_KASR get twelve
    // letters N, while ZAWIESZONA gets twelve spaces.
    const std::string T12(12, 'T'), N12(12, 'N'), S12(12, ' ');
    // The first eleven months are the opposite of December in the first two cases, so a rule that
    // used January or the majority would fail. In "NNNNNNNNNNNT" the twelfth letter is T, and the
    // whole new year becomes T.
    const Przypadek przypadki[] = {
        {"grudzień zaznaczony", "NNNNNNNNNNNT", "NNNNNNNNNNNT", "NNNNNNNNNNNT", false, T12, T12, T12},
        {"grudzień nie zaznaczony", "TTTTTTTTTTTN", "TTTTTTTTTTT ", "TTTTTTTTTTTN", false, N12, N12, S12},
        {"puste", "", "", "", true, N12, N12, S12},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The memo file goes together with the table, so that each case writes to a new FIRMA with
        // a single row.
        fs::remove(wNowym("FIRMA.DBF"));
        fs::remove(wNowym("FIRMA.DBT"));
        dopiszWiersze(wNowym("FIRMA"), "FIRMA",
                      {{{"NAZWASKR", Wartosc("Piekarnia")},
                        {"DATA_R_DZ", Wartosc(Data(2019, 4, 1))},
                        {"M_KAS", Wartosc(p.mKas)},
                        {"M_KASR", Wartosc(p.mKasR)},
                        {"ZAWIESZONA", Wartosc(p.zawieszona)},
                        {"WVAT12", Wartosc("TTTTTTTTTTTT")},
                        {"PNS2022", Wartosc(p.pns2022)},
                        {"RYCZALT", Wartosc(true)},
                        {"WVAT", Wartosc(true)}}});

        // The row is changed in place in the new year's FIRMA. The returned start date and
        // suspended months are the same two values that przeniesWspolnikow takes as arguments.
        const P::DaneFirmyNowegoRoku d = P::przeniesFirme();

        EXPECT_EQ(d.dataRozpoczecia, Data(2019, 4, 1));
        EXPECT_EQ(d.zawieszona, p.nowaZawieszona);
        const auto w = odczytaj(wNowym("FIRMA"), {"NAZWASKR", "M_KAS", "M_KASR", "ZAWIESZONA", "WVAT12", "PNS2022",
                                                  "RYCZALT", "WVAT"});
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(ALLTRIM(w[0][0].jakoTekst()), "Piekarnia");
        // The month texts are compared without trimming, because their length and their spaces are
        // part of the value.
        EXPECT_EQ(w[0][1].jakoTekst(), p.nowyMKas);
        EXPECT_EQ(w[0][2].jakoTekst(), p.nowyMKasR);
        EXPECT_EQ(w[0][3].jakoTekst(), p.nowaZawieszona);
        EXPECT_TRUE(w[0][4].pusta());
        // PNS2022 ends up off in each case. RYCZALT was on in each source row and goes off just in
        // the third case, where PNS2022 had been on.
        EXPECT_FALSE(w[0][5].jakoLogiczna());
        EXPECT_EQ(w[0][6].jakoLogiczna(), !p.pns2022) << "lump sum ends only with PNS2022";
        EXPECT_TRUE(w[0][7].jakoLogiczna());
    }
}

// The proportion is computed from the base year's sales and stored in one of two columns, while
// the other keeps its value. It is asked for just when the company pays VAT, has exempt sales and
// the base year directly precedes the new one.
TEST_F(PrzeniesienieDanychFirmyTest, VatProportionOfTheYearBeforeGoesToItsColumn)
{
    struct Przypadek {
        const char* opis;
        int bazowy;
        bool wvat;
        const char* spZwol;
        bool ryczalt;
        const char* spvpps;
        double spvata;
        std::optional<double> udzial; // what the calculator computes (none: nothing)
        bool liczone;                 // the calculator was asked
        bool flaga;
        double nowySpvat, nowySpvata;
        const char* nowySpvpps;
    };
    // In the first case 63 replaces the 80 in WSP_SPVATA, and WSP_SPVAT stays 10. In the second,
    // WSP_SPVATA is 100 and stays so, and 47 replaces the 10 in WSP_SPVAT. A lump-sum company with
    // N still asks with the flag on and ends with T. When the calculator gives nothing, both
    // columns keep their values.
    const Przypadek przypadki[] = {
        {"proporcja do WSP_SPVATA", 2025, true, "T", false, "T", 80, 63, true, true, 10, 63, "T"},
        {"WSP_SPVATA 100: do WSP_SPVAT", 2025, true, "T", false, "N", 100, 47, true, false, 47, 100, "N"},
        {"ryczałt zawsze T", 2025, true, "T", true, "N", 90, 55, true, true, 10, 55, "T"},
        {"puste WSP_SPVPPS liczy się jak T", 2025, true, " ", false, " ", 70, 40, true, true, 10, 40, "T"},
        {"bez zwolnień", 2025, true, "N", false, "N", 80, 63, false, false, 10, 80, "N"},
        {"nie płatnik VAT", 2025, false, "T", false, "N", 80, 63, false, false, 10, 80, "N"},
        {"rok bazowy dwa lata wcześniej", 2024, true, "T", false, "N", 80, 63, false, false, 10, 80, "N"},
        {"rok bazowy późniejszy", 2027, true, "T", false, "N", 80, 63, false, false, 10, 80, "N"},
        {"nic nie policzono", 2025, true, "T", false, "N", 80, std::nullopt, true, false, 10, 80, "N"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        SprzedazMieszana::resetuj();
        const std::optional<double> udzial = p.udzial;
        // The calculation ignores its arguments and returns the case's answer. The year and flag
        // it was given are checked afterwards through the recorded calls.
        SprzedazMieszana::ustawObliczenie([udzial](int, bool) { return udzial; });
        fs::remove(wNowym("FIRMA.DBF"));
        fs::remove(wNowym("FIRMA.DBT"));
        dopiszWiersze(wNowym("FIRMA"), "FIRMA",
                      {{{"WVAT", Wartosc(p.wvat)},
                        {"SP_ZWOL", Wartosc(p.spZwol)},
                        {"RYCZALT", Wartosc(p.ryczalt)},
                        {"WSP_SPVPPS", Wartosc(p.spvpps)},
                        {"WSP_SPVAT", Wartosc(10)},
                        {"WSP_SPVATA", Wartosc(p.spvata)}}});

        P::przeniesProporcjeVat(p.bazowy, 2026);

        const auto wywolania = SprzedazMieszana::wywolania();
        // The count is asserted first, since element 0 is read next. It also proves that the
        // excluded cases never reach the calculator.
        ASSERT_EQ(wywolania.size(), p.liczone ? 1u : 0u);
        if (p.liczone) {
            EXPECT_EQ(wywolania[0].rok, p.bazowy);
            EXPECT_EQ(wywolania[0].flaga, p.flaga);
        }
        const auto w = odczytaj(wNowym("FIRMA"), {"WSP_SPVAT", "WSP_SPVATA", "WSP_SPVPPS"});
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(w[0][0].jakoLiczba(), p.nowySpvat);
        EXPECT_EQ(w[0][1].jakoLiczba(), p.nowySpvata);
        EXPECT_EQ(ALLTRIM(w[0][2].jakoTekst()), ALLTRIM(p.nowySpvpps));
    }
}

// The fixed-asset library works in the base year for its one call, and the program is in
// the new year again afterwards, also when the balance fails.
TEST_F(PrzeniesienieDanychFirmyTest, FixedAssetBalanceRunsInTheBaseYearAndComesBack)
{
    for (bool udany : {true, false}) {
        SCOPED_TRACE(udany);
        // The reset drops the call recorded in the round before, so exactly one call is expected
        // in both rounds.
        aktywa::resetuj();
        aktywa::ustawWynikBilansu(udany);
        if (udany) {
            P::bilansOtwarciaSrodkowTrwalych(2025, bazowy());
        } else {
            EXPECT_THROW(P::bilansOtwarciaSrodkowTrwalych(2025, bazowy()), BladNowegoRoku);
        }
        const auto& w = aktywa::wywolaniaBilansu();
        ASSERT_EQ(w.size(), 1u);
        EXPECT_FALSE(w[0].argument);
        // The year and folder were recorded during the call itself, so they show what the library
        // saw, not what the variables hold now.
        EXPECT_EQ(w[0].rokKsiegowy, 2025);
        EXPECT_EQ(w[0].katalogDanych, bazowy());
        // In the failing round this is reached after an exception, so the restoring must not
        // depend on a normal return.
        EXPECT_EQ(Z::pobierz("RokKsiegowy").jakoLiczba(), 2026);
        EXPECT_EQ(Z::pobierz("KatalogDanych").jakoTekst(), (korzen / "2026").string() + "/");
    }
}

// Both folders and the new year are handed over unchanged, and a refusal by the payroll module
// becomes a BladNowegoRoku.
TEST_F(PrzeniesienieDanychFirmyTest, PayrollYearIsMadeFromBothFolders)
{
    P::utworzDanePlacowe(bazowy(), (korzen / "2026").string() + "/", 2026);
    Place::ustawWynikUtworzNowyRok(false);
    EXPECT_THROW(P::utworzDanePlacowe(bazowy(), (korzen / "2026").string() + "/", 2026), BladNowegoRoku);
    const auto w = Place::wywolaniaUtworzNowyRok();
    // The refused call is recorded as well, which makes two.
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].katalogBazowy, bazowy());
    EXPECT_EQ(w[0].katalogNowy, (korzen / "2026").string() + "/");
    EXPECT_EQ(w[0].rok, 2026);
}

// A base table that cannot be read stops the carry-over with its name and why, and leaves no
// table of the new year open.
TEST_F(PrzeniesienieDanychFirmyTest, DamagedBaseTableStopsWithItsName)
{
    struct Przypadek {
        const char* plik;
        const char* komunikat;
    };
    // The order follows the reading: the registers, then their trips, then the inventory in the
    // second function called below.
    const Przypadek przypadki[] = {
        {"PRZEJAZEW.DBF", "nie udało się otworzyć ewidencji przebiegu pojazdów roku bazowego"},
        {"PRZEJAZ.DBF", "nie udało się otworzyć przejazdów roku bazowego"},
        {"INWENT.DBF", "nie udało się otworzyć spisu z natury roku bazowego"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.plik);
        fs::remove_all(korzen / "2025");
        fs::remove_all(korzen / "2026");
        fs::create_directories(korzen / "2026");
        // One open register is needed for the trips to be looked up. In the INWENT case there is
        // no PRZEJAZ file at all, and that must pass without an error for the inventory to be
        // reached.
        dopiszWiersze(wBazie("PRZEJAZEW"), "PRZEJAZEW", {rejestr(1, 1, 100)});
        // The text has 18 characters, fewer than the 32 bytes with which a DBF header begins. In
        // the first case it replaces the table just written.
        zapisz(korzen / "2025" / p.plik, "to nie jest tabela");
        try {
            P::przeniesRejestryPrzejazdow(bazowy());
            P::odczytajStanZamkniecia(bazowy());
            ADD_FAILURE() << "bez błędu";
        } catch (const BladNowegoRoku& b) {
            // The reason follows the name: the damaged file itself.
            EXPECT_EQ(std::string(b.what()), std::string(p.komunikat) + ": Plik bazy danych \"" +
                                                 (korzen / "2025" / p.plik).string() +
                                                 "\" jest uszkodzony: plik jest krótszy niż nagłówek");
        }
        EXPECT_TRUE(PULAZBIOROW().otwarte().empty());
    }
}

} // namespace testy_przeniesienie_danych_firmy
