// A row appended with its values: a value that does not fit its column (a character outside the
// table's code page, a number wider than its column, a column the table lacks) refuses the append
// before anything is written; a row that fits is one record with its fields from its first write.

#include "ObszarRoboczy.h"
#include "PomocTabel.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testy_dopisanie_z_wartosciami {

using namespace jx;

TEST(DopisanieZWartosciami, ARefusedValueAppendsNothingAndAFittingRowIsOneRecordWithItsFields)
{
    testy::TymczasowyKorzen k;
    testy::Zamykanie zamykanie;
    TabelaDbf::utworz(k.korzen / "2024" / "TOWARY.DBF", {{"NAZWA", 'C', 20, 0}, {"KWOTA", 'N', 6, 2}});
    ASSERT_GT(OTWORZZBIOR("TOWARY"), 0);
    ObszarRoboczy& o = biezacyObszar();
    struct Przypadek {
        const char* opis;
        ObszarRoboczy::WartosciWiersza wartosci;
        std::string odmowa;
    };
    const Przypadek przypadki[] = {
        {"znak spoza strony kodowej", {{"NAZWA", Wartosc("chleb – razowy")}, {"KWOTA", Wartosc(2.5)}},
         "Znak „–” nie może być zapisany w polu NAZWA tabeli TOWARY."},
        {"liczba szersza niż kolumna", {{"NAZWA", Wartosc("chleb")}, {"KWOTA", Wartosc(12345.0)}},
         "Wartość 12345 nie mieści się w polu KWOTA (N 6,2) tabeli \"TOWARY.DBF\"."},
        {"kolumna, której nie ma", {{"NAZWA", Wartosc("chleb")}, {"CENA", Wartosc(1.0)}},
         "Tabela TOWARY nie ma pola CENA."},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(o.sprawdzWartosci(p.wartosci), std::optional<std::string>(p.odmowa));
        try {
            o.dopiszZWartosciami(p.wartosci);
            ADD_FAILURE() << "appended";
        } catch (const BladWykonania& b) {
            EXPECT_EQ(b.tekst(), p.odmowa);
        }
        EXPECT_EQ(o.tabela().liczbaRekordow(), 0u);
    }
    const ObszarRoboczy::WartosciWiersza chleb{{"NAZWA", Wartosc("chleb")}, {"KWOTA", Wartosc(2.5)}};
    EXPECT_EQ(o.sprawdzWartosci(chleb), std::nullopt);
    o.dopiszZWartosciami(chleb);
    // On the table before the area lets it go: the record bytes as appended, not deleted.
    std::vector<char> rekord(o.tabela().dlugoscRekordu());
    o.tabela().czytajRekord(1, rekord.data());
    EXPECT_EQ(rekord[0], ' ');
    EXPECT_EQ(RTRIM(o.tabela().wartosc(rekord.data(), 0).jakoTekst()), "chleb");
    EXPECT_EQ(o.tabela().wartosc(rekord.data(), 1).jakoLiczba(), 2.5);
    RECUNLOCK();
    EXPECT_EQ(o.liczbaZywychRekordow(), 1u);
}

} // namespace testy_dopisanie_z_wartosciami
