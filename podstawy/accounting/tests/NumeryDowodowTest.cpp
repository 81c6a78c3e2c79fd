// Keys and full numbers of internal proofs and accounting notes: the prefix setting, the
// yearly form, the empty number and the defaults read from a DW row.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KlasyKsiegowe.h"

#include "DaneDokumentow.h"

#include "Wyrazenie.h"

#include <gtest/gtest.h>

#include <optional>

using jx::Wartosc;
using jx::ZmiennePubliczne;
using jx::podstawy::FunkcjeKsiegowe;
using jx::testy::KorzenDokumentow;

// Both parts are aligned right and padded with blanks, so March with number 12 gives " 3   12".
// Each field overflows by itself: month 100 becomes "**" and leaves the number readable, and
// number 123456 becomes "*****" after an intact month.
TEST(NumeryDowodow, KeysAreTheMonthInTwoAndTheNumberInFiveCharacters)
{
    struct Przypadek {
        double miesiac, numer;
        const char* klucz;
    };
    const Przypadek przypadki[] = {
        {3, 12, " 3   12"},
        {12, 99999, "1299999"},
        {1, 1, " 1    1"},
        {0, 7, " 0    7"},
        // Too wide for its field: the runtime's overflow text of that width.
        {100, 5, "**    5"},
        {2, 123456, " 2*****"},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(FunkcjeKsiegowe::KluczDowoduWewnetrznego(p.miesiac, p.numer), p.klucz) << p.miesiac << " " << p.numer;
        // Notes share the key layout of proofs, so one expected text serves both; a change to
        // either function alone fails here.
        EXPECT_EQ(FunkcjeKsiegowe::KluczNotyKsiegowej(p.miesiac, p.numer), p.klucz) << p.miesiac << " " << p.numer;
    }
}

// The number comes first without padding, then the month in two digits, then the year. Month 0
// stands for yearly numbering and drops the middle part, as in "7/2024". Number 0 gives an empty
// text, without even the prefix.
TEST(NumeryDowodow, FullNumbersOfProofsWithAndWithoutThePrefix)
{
    KorzenDokumentow korzen(2024);
    struct Przypadek {
        Wartosc dwPrefiks;
        double rok, miesiac, numer;
        bool zPrefiksem;
        const char* dowod;
    };
    // DW_PREFIKS picks the wording and the last argument decides whether it is shown at all. Value
    // 1 gives the long wording; 0, 2 and NIL all give "DW".
    const Przypadek przypadki[] = {
        {0, 2024, 3, 7, false, "7/03/2024"},
        {0, 2024, 3, 7, true, "DW 7/03/2024"},
        {1, 2024, 3, 7, true, "Dowód wewnętrzny nr 7/03/2024"},
        {1, 2024, 3, 7, false, "7/03/2024"},
        {2, 2024, 3, 7, true, "DW 7/03/2024"},
        {Wartosc(), 2024, 3, 7, true, "DW 7/03/2024"},
        {0, 2024, 0, 7, false, "7/2024"},
        {1, 2024, 0, 12345, true, "Dowód wewnętrzny nr 12345/2024"},
        {1, 2024, 3, 0, true, ""},
        {0, 2024, 0, 0, true, ""},
    };
    for (const auto& p : przypadki) {
        // The setting is read through a public variable and not passed as an argument, so it has
        // to be replaced before each call.
        jx::testy::ustawObiekt("oUstawieniaFirmy", {{"DW_PREFIKS", p.dwPrefiks}});
        EXPECT_EQ(FunkcjeKsiegowe::pelenNumerDowoduWewnetrznego(p.rok, p.miesiac, p.numer, p.zPrefiksem), p.dowod)
            << p.dwPrefiks.opis() << " " << p.miesiac << " " << p.numer << " " << p.zPrefiksem;
    }
}

TEST(NumeryDowodow, NotesNeverCarryAPrefix)
{
    KorzenDokumentow korzen(2024);
    // The value that gives proofs their long prefix is set on purpose, to show that it leaves
    // notes untouched.
    jx::testy::ustawObiekt("oUstawieniaFirmy", {{"DW_PREFIKS", 1}});
    EXPECT_EQ(FunkcjeKsiegowe::pelenNumerNotyKsiegowej(2023, 12, 15), "15/12/2023");
    EXPECT_EQ(FunkcjeKsiegowe::pelenNumerNotyKsiegowej(2023, 0, 15), "15/2023");
    EXPECT_EQ(FunkcjeKsiegowe::pelenNumerNotyKsiegowej(2023, 12, 0), "");
}

// The two DW rows differ in form: the first has month 5 and number 3, the second has month 0 and
// so a yearly number.
TEST(NumeryDowodow, ArgumentsLeftOutAreTheAccountingYearAndTheDwRow)
{
    KorzenDokumentow korzen(2025);
    korzen.tabela("DW", 2025,
                  {{{"ROK", 2025}, {"MIESIAC", 5}, {"NUMER", 3}}, {{"ROK", 2025}, {"MIESIAC", 0}, {"NUMER", 8}}});
    // The defaults come from the row the work area stands on, so the position must be set before
    // the calls.
    korzen.stanNa("DW", 2025, 1);
    EXPECT_EQ(FunkcjeKsiegowe::pelenNumerDowoduWewnetrznego(), "3/05/2025");
    // A note takes its defaults from the same DW row as a proof.
    EXPECT_EQ(FunkcjeKsiegowe::pelenNumerNotyKsiegowej(), "3/05/2025");
    // A given argument wins over the row's column.
    EXPECT_EQ(FunkcjeKsiegowe::pelenNumerDowoduWewnetrznego(2024, std::nullopt, 9), "9/05/2024");
    // Moving to the second row changes the result with no argument given: month 0 and number 8
    // make "8/2025".
    jx::biezacyObszar().idzDo(2);
    EXPECT_EQ(FunkcjeKsiegowe::pelenNumerDowoduWewnetrznego(), "8/2025");

    // By name: NIL arguments take the defaults too.
    jx::podstawy::zarejestrujKlasyKsiegowe();
    // The area still stands on the second row, so the number 8 comes from there, while the given
    // month 2 replaces the row's 0 and brings the month part back.
    jx::testy::ustawObiekt("oUstawieniaFirmy", {{"DW_PREFIKS", 1}});
    EXPECT_EQ(jx::Wyrazenie::kompiluj("FunkcjeKsiegowe():pelenNumerDowoduWewnetrznego(NIL, 2, NIL, .T.)")->oblicz(),
              Wartosc("Dowód wewnętrzny nr 8/02/2025"));
    EXPECT_EQ(jx::Wyrazenie::kompiluj("FunkcjeKsiegowe():KluczNotyKsiegowej(12, 99999)")->oblicz(), Wartosc("1299999"));
}
