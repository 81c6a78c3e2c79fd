// Compiled expressions read and write fields of this layer's work areas.

#include "ObszarRoboczy.h"
#include "PomocTabel.h"
#include "Wyrazenie.h"
#include "Zbiory.h"

#include "Tekst.h"

#include <gtest/gtest.h>

namespace testy_wyrazenia_na_tabelach {

using namespace jx;
using jx::testy::TymczasowyKorzen;
namespace fs = std::filesystem;

// Both expressions are compiled once, with POZ selected, and evaluated later, so the results
// depend on the area and record current at each oblicz call.
TEST(WyrazeniaNaTabelach, FieldsOfTheSelectedAreaAndOfAnAliasAreRead)
{
    TymczasowyKorzen k;
    // Declared after k, so z is destroyed first and the tables are closed before k goes, even when
    // ASSERT_EQ returns early.
    struct Zamykanie {
        ~Zamykanie() { PULAZBIOROW().zamknijWszystkie(); }
    } z;
    TabelaDbf::utworz(k.korzen / "2024" / "FIRMA.DBF", {{"NAZWASKR", 'C', 10, 0}, {"WVAT", 'L', 1, 0}});
    TabelaDbf::utworz(k.korzen / "2024" / "POZ.DBF", {{"KWOTA", 'N', 10, 2}});
    OTWORZZBIOR("FIRMA");
    RECAPPEND();
    biezacyObszar().ustawPole("NAZWASKR", Wartosc("Jaźń"));
    biezacyObszar().ustawPole("WVAT", Wartosc(true));
    RECUNLOCK();
    const int poz = OTWORZZBIOR("POZ");
    for (double kwota : {10.5, 20.25}) {
        RECAPPEND();
        biezacyObszar().ustawPole("KWOTA", Wartosc(kwota));
    }
    RECUNLOCK();

    const auto suma = Wyrazenie::kompiluj("KWOTA * 2");
    const auto warunek = Wyrazenie::kompiluj("FIRMA->WVAT .AND. ALLTRIM(FIRMA->NAZWASKR) == \"Jaźń\"");
    biezacyObszar().naPoczatek();
    // The first record gives 10.5 * 2 = 21; after pomin the second gives 20.25 * 2 = 40.5. These
    // values are exact in binary, so EXPECT_EQ suffices.
    EXPECT_EQ(suma->oblicz().liczba(), 21.0);
    biezacyObszar().pomin();
    EXPECT_EQ(suma->oblicz().liczba(), 40.5);
    EXPECT_TRUE(warunek->oblicz().logiczna());

    // Another table in the same area number: the expression sees the new one's fields.
    ZAMKNIJZBIOR();
    // KWOTA is the second field here but the first in POZ, so a field position kept from POZ would
    // read X.
    TabelaDbf::utworz(k.korzen / "2024" / "INNA.DBF", {{"X", 'C', 2, 0}, {"KWOTA", 'N', 5, 0}});
    ASSERT_EQ(OTWORZZBIOR("INNA"), poz);
    RECAPPEND();
    biezacyObszar().ustawPole("KWOTA", Wartosc(3));
    EXPECT_EQ(suma->oblicz().liczba(), 6.0);
}

} // namespace testy_wyrazenia_na_tabelach
