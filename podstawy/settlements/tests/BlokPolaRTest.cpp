// The columns of settlement browsers: the fixed blocks on rows due today, overdue, settled,
// without a due date and on the table's last record, past the last row, and the names handed
// to BLOKPOLA.

#include "settlements/BlokPolaR.h"

#include "settlements/FunkcjeRozliczenia.h"

#include "DaneRozliczen.h"

#include "Wyrazenie.h"

#include <gtest/gtest.h>

namespace testy_blok_pola_r {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

// A browsed table of its own: the delay is a column of it.
class BlokPolaRTest : public ::testing::Test {
protected:
    // Builds a table of four records whose order the tests rely on: due today, a day late,
    // settled, and last in the table. Their dates are counted from a single reading of today, so
    // they agree with one another.
    BlokPolaRTest()
    {
        const auto plik = k.korzen() / "2024" / "ROZRACH.DBF";
        TabelaDbf::utworz(plik, {{"NAZWA_SKR", 'C', 10},
                                 {"NUMER_DOK", 'C', 10},
                                 {"DATA", 'D', 8},
                                 {"ROZL_TYP", 'N', 1},
                                 {"WARTOSC_R", 'N', 12, 2},
                                 {"WARTOSC_Z", 'N', 12, 2},
                                 {"BRUTTO", 'N', 12, 2},
                                 {"TERMIN_P", 'D', 8},
                                 {"OPOZNIENIE", 'N', 5}});
        EXPECT_GT(OTWORZZBIOR(plik.string()), 0);
        const Data dzis = Data::dzis();
        struct {
            double zaplacono;
            Data termin;
            double opoznienie;
        } const wiersze[] = {{40, dzis, 0}, {40, dzis - 1, 1}, {100, dzis - 5, 5}, {0, dzis - 2, 2}};
        for (const auto& w : wiersze) {
            EXPECT_TRUE(RECAPPEND());
            ObszarRoboczy& o = biezacyObszar();
            o.ustawPole("ROZL_TYP", 1);
            o.ustawPole("WARTOSC_R", 100.0);
            // Unlike WARTOSC_R on purpose: a result of 100 shows that the fixed BRUTTO block
            // answered, and 999 that the plain field did.
            o.ustawPole("BRUTTO", 999.0);
            o.ustawPole("WARTOSC_Z", w.zaplacono);
            o.ustawPole("TERMIN_P", w.termin);
            o.ustawPole("OPOZNIENIE", w.opoznienie);
            RECUNLOCK();
        }
    }
    // Runs before the member k is destroyed, so the table is closed while its data root still
    // exists.
    ~BlokPolaRTest() override { ZAMKNIJZBIOR(); }

    // Builds the column's block and evaluates it at once without arguments, so the answer belongs
    // to the record current at the call.
    static Wartosc kolumna(const std::string& nazwa) { return (*BLOKPOLAR(nazwa, "C"))({}); }

    KorzenRozliczen k;
};

} // namespace

// DO_ZAPLATY is the value less the paid amount, 100 - 40 = 60, and Nil once settled. The names
// ending in _S match their plain forms except on the last record, where they are blank. Names are
// matched exactly: lower case or a trailing blank falls back to the field.
TEST_F(BlokPolaRTest, FixedBlocksByRow)
{
    struct {
        const char* kolumna;
        Wartosc wartosci[4]; // due today and underpaid; a day late; settled; the last record, 2 days late
    } const przypadki[] = {
        {"OPOZNIENIE", {"0", "1", "5", "2"}},
        {"OPOZNIENIE_S", {"0", "1", "5", ""}},
        {"ZWLOKA", {"", "1", "", "2"}},
        {"ZWLOKA_S", {"", "1", "", ""}},
        {"CZAS_DO_Z", {"0", "", "", ""}},
        {"CZAS_DO_Z_S", {"0", "", "", ""}},
        {"DO_ZAPLATY", {60.0, 60.0, Wartosc(), 100.0}},
        {"BRUTTO", {100.0, 100.0, 100.0, 100.0}},
        {"WARTOSC_Z", {40.0, 40.0, 100.0, 0.0}},
        {"ROZLICZONY", {false, false, true, false}},
        // not recognised: the field itself
        {"brutto", {999.0, 999.0, 999.0, 999.0}},
        {"BRUTTO ", {999.0, 999.0, 999.0, 999.0}},
    };
    FunkcjeRozliczenia::zarejestrujKlase();
    for (const auto& p : przypadki) {
        for (std::uint32_t n = 1; n <= 4; ++n) {
            SCOPED_TRACE(std::string(p.kolumna) + " " + std::to_string(n));
            biezacyObszar().idzDo(n);
            EXPECT_EQ(kolumna(p.kolumna), p.wartosci[n - 1]) << kolumna(p.kolumna).opis();
        }
    }
}

// Uses the second record, which is a day late until its due date is cleared. The amount still to
// pay remains 60, so the blanks come from the missing date and not from the row counting as
// settled.
TEST_F(BlokPolaRTest, ARowWithoutADueDateIsNeverLate)
{
    biezacyObszar().idzDo(2);
    // The record is locked before the field is changed and released before the columns are read.
    ASSERT_TRUE(RECLOCK());
    biezacyObszar().ustawPole("TERMIN_P", Data());
    RECUNLOCK();
    // underpaid and unsettled, yet neither late nor with days left
    for (const char* nazwa : {"ZWLOKA", "ZWLOKA_S", "CZAS_DO_Z", "CZAS_DO_Z_S"})
        EXPECT_EQ(kolumna(nazwa), Wartosc(std::string())) << nazwa;
    EXPECT_EQ(kolumna("DO_ZAPLATY"), Wartosc(60.0));
}

// One step beyond the fourth record reaches the end of the table. The text columns answer with
// empty text there, while DO_ZAPLATY answers with Nil.
TEST_F(BlokPolaRTest, PastTheLastRowEveryFixedBlockIsEmpty)
{
    biezacyObszar().idzDo(4);
    biezacyObszar().pomin(1);
    ASSERT_TRUE(biezacyObszar().eof());
    for (const char* nazwa : {"OPOZNIENIE", "OPOZNIENIE_S", "ZWLOKA", "ZWLOKA_S", "CZAS_DO_Z", "CZAS_DO_Z_S"})
        EXPECT_EQ(kolumna(nazwa), Wartosc(std::string())) << nazwa;
    EXPECT_TRUE(kolumna("DO_ZAPLATY").jestNil());
}

// Goes through the expression compiler, so the function has to be registered under its name first.
// The second record is one day late, hence the text 1.
TEST_F(BlokPolaRTest, ByNameFromAnExpression)
{
    zarejestrujBlokPolaR();
    FunkcjeRozliczenia::zarejestrujKlase();
    biezacyObszar().idzDo(2);
    EXPECT_EQ(Wyrazenie::kompiluj("EVAL(BLOKPOLAR('ZWLOKA', 'C'))")->oblicz(), Wartosc("1"));
}

} // namespace testy_blok_pola_r
