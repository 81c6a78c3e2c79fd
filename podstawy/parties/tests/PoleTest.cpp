// The field readers and the vehicle-kind label on rows of small tables that carry some
// of the columns, and the classes of this folder by name.

#include "parties/Pole.h"
#include "parties/KlasyKontrahentow.h"
#include "parties/KodKraju.h"
#include "parties/Pojazd.h"

#include "PomocTabel.h"

#include "BladWykonania.h"
#include "RejestrKlas.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <vector>

using jx::BladWykonania;
using jx::Data;
using jx::PoleTabeli;
using jx::Wartosc;
using jx::podstawy::Pojazd;
using jx::podstawy::Pole;

namespace {

using WierszPola = std::vector<std::pair<std::string, Wartosc>>;

// Work areas live in one process-wide pool, so a table left open by one test would still be
// selected in the next. Closing them all after each test is what lets a test begin by checking a
// reader with no table selected.
class Odczyty : public ::testing::Test {
protected:
    // Runs before k_ is destroyed, so the tables are closed while their files still exist.
    void TearDown() override { jx::PULAZBIOROW().zamknijWszystkie(); }

    // Creates the table with the rows and opens it, standing on its first row.
    void tabela(const std::string& nazwa, const std::vector<PoleTabeli>& pola, const std::vector<WierszPola>& wiersze)
    {
        // The folder is the year that k_ is built with; the two have to change together.
        const auto plik = k_.korzen / "2024" / (nazwa + ".DBF");
        jx::TabelaDbf::utworz(plik, pola);
        // An ASSERT that fails here leaves only this helper, and the test goes on with whatever
        // area is selected. Opening also selects the new table, so the calls below and the readers
        // under test work on it.
        ASSERT_GT(jx::OTWORZZBIOR(plik.string()), 0);
        for (const WierszPola& w : wiersze) {
            ASSERT_TRUE(jx::RECAPPEND());
            // Only the columns named in the row are written. The others keep the blank value of an
            // appended record, which is how the tests get unfilled columns.
            for (const auto& [pole, wartosc] : w)
                jx::biezacyObszar().ustawPole(pole, wartosc);
            jx::RECUNLOCK();
        }
        // After the appends the area stands on the last row; without this step a reader called
        // straight away would not see row 1.
        jx::biezacyObszar().naPoczatek();
    }
    // Record numbers start at 1, so loops over a case array pass i + 1.
    static void naWiersz(std::uint32_t n) { jx::biezacyObszar().idzDo(n); }

    jx::testy::TymczasowyKorzen k_{2024};
};

Wartosc wywolaj(const char* klasa, const char* metoda, std::vector<Wartosc> argumenty = {})
{
    return jx::RejestrKlas::instancja().wywolaj(klasa, metoda, argumenty);
}

} // namespace

TEST_F(Odczyty, TransactionTypeFromTheArgumentOrTheRow)
{
    // Has to come before the first call of tabela, which leaves a table selected for the rest of
    // the test.
    EXPECT_EQ(Pole::TYP_FAKT(), 0); // no table selected
    tabela("DOKUMENTY", {{"TYP_FAKT", 'N', 2, 0}}, {{{"TYP_FAKT", 19}}});
    EXPECT_EQ(Pole::TYP_FAKT(), 19);
    EXPECT_EQ(Pole::TYP_FAKT(7), 7);
    // DOKUMENTY stays open with its 19, yet the reader now answers 0: it looks only at the
    // selected table, and a missing column gives 0, not an error.
    tabela("NAGLOWKI", {{"SYMBOL", 'C', 3, 0}}, {{{"SYMBOL", "FA"}}});
    EXPECT_EQ(Pole::TYP_FAKT(), 0);
    EXPECT_EQ(Pole::TYP_FAKT(7), 7);
}

TEST_F(Odczyty, RegisterFromTheColumnOrTheWarehouseSymbol)
{
    EXPECT_EQ(Pole::REJESTR(), 0); // no table selected
    struct Przypadek {
        const char* symbol;
        double rejestr;
    };
    // The sale symbols, with their "+" and "K" forms, give 1 and everything else gives 5. The
    // single letters "A" and "Z" check that a part of "PA" or "ZO" is not taken for the whole
    // symbol, and a blank symbol still counts as a symbol and gives 5.
    const Przypadek przypadki[] = {
        {"FA", 1}, {"FA+", 1}, {"KFA", 1}, {"WZ", 1}, {"WZ+", 1}, {"KWZ", 1}, {"ZO", 1}, {"PA", 1}, {"KPA", 1},
        {"RA", 1}, {"KRA", 1}, {"FZ", 5},  {"PZ", 5}, {"", 5},    {"MM", 5},  {"A", 5},  {"Z", 5},
    };
    // One row per case in the same order, so case i is record i + 1.
    std::vector<WierszPola> wiersze;
    for (const auto& p : przypadki)
        wiersze.push_back({{"SYMBOL", p.symbol}});
    tabela("NAGLOWKI", {{"SYMBOL", 'C', 3, 0}}, wiersze);
    for (std::size_t i = 0; i < std::size(przypadki); ++i) {
        naWiersz(static_cast<std::uint32_t>(i + 1));
        EXPECT_EQ(Pole::REJESTR(), przypadki[i].rejestr) << "[" << przypadki[i].symbol << "]";
        // A given register wins on every row, whether its symbol would give 1 or 5.
        EXPECT_EQ(Pole::REJESTR(2), 2);
    }

    // The register column wins over a symbol.
    tabela("DOKUMENTY", {{"SYMBOL", 'C', 3, 0}, {"REJESTR", 'N', 2, 0}},
           {{{"SYMBOL", "FA"}, {"REJESTR", 3}}, {{"SYMBOL", "FZ"}, {"REJESTR", 1}}});
    // Both rows disagree with their symbols: "FA" alone would give 1 but the column says 3, and
    // "FZ" alone would give 5 but the column says 1.
    EXPECT_EQ(Pole::REJESTR(), 3);
    naWiersz(2);
    EXPECT_EQ(Pole::REJESTR(), 1);

    // With neither column the answer is 0, unlike the 5 of a blank symbol. The "FA" in NAZWA shows
    // that the value counts only under the name SYMBOL.
    tabela("INNA", {{"NAZWA", 'C', 10, 0}}, {{{"NAZWA", "FA"}}});
    EXPECT_EQ(Pole::REJESTR(), 0);
    EXPECT_EQ(Pole::REJESTR(2), 2);
}

TEST_F(Odczyty, SecondRateFallsBackToTheFirstWhenOnlyTheFirstIsFilled)
{
    // The four rows cover the combinations of each pair: only the first column filled, both,
    // neither, and only the second. In row 1 KURSV is empty and KURS is 4.2, so 4.2 is expected;
    // in row 2 the reader keeps the second column's own 4.3.
    tabela("DOKUMENTY",
           {{"KURS", 'N', 10, 4},
            {"KURSV", 'N', 10, 4},
            {"TABELA", 'C', 20, 0},
            {"TABELAV", 'C', 20, 0},
            {"TABELA_D", 'D', 8, 0},
            {"TABELA_DV", 'D', 8, 0}},
           {
               {{"KURS", 4.2}, {"TABELA", "001/A/NBP/2024"}, {"TABELA_D", Data(2024, 1, 2)}},
               {{"KURS", 4.2},
                {"KURSV", 4.3},
                {"TABELA", "001/A/NBP/2024"},
                {"TABELAV", "002/A/NBP/2024"},
                {"TABELA_D", Data(2024, 1, 2)},
                {"TABELA_DV", Data(2024, 1, 3)}},
               {},
               {{"KURSV", 4.3}, {"TABELAV", "002/A/NBP/2024"}, {"TABELA_DV", Data(2024, 1, 3)}},
           });
    struct Przypadek {
        Wartosc kursv, tabelav, tabela_dv;
    };
    const Przypadek przypadki[] = {
        {4.2, "001/A/NBP/2024", Data(2024, 1, 2)},
        {4.3, "002/A/NBP/2024", Data(2024, 1, 3)},
        {0, jx::FILL("", 20), Data()},
        {4.3, "002/A/NBP/2024", Data(2024, 1, 3)},
    };
    for (std::size_t i = 0; i < std::size(przypadki); ++i) {
        naWiersz(static_cast<std::uint32_t>(i + 1));
        EXPECT_EQ(Pole::KURSV(), przypadki[i].kursv) << i + 1;
        // Both sides are trimmed because a character column comes back padded to its width of 20,
        // while the expected names are shorter.
        EXPECT_EQ(jx::RTRIM(Pole::TABELAV().jakoTekst()), jx::RTRIM(przypadki[i].tabelav.jakoTekst())) << i + 1;
        EXPECT_EQ(Pole::TABELA_DV(), przypadki[i].tabela_dv) << i + 1;
    }
}

TEST_F(Odczyty, APairedReaderNeedsBothColumns)
{
    // Each pair lacks one side: KURSV, TABELA and TABELA_DV are missing. The fallback is for an
    // empty column, not an absent one, so the reader throws even where the other column is filled,
    // as KURS is here.
    tabela("NAGLOWKI", {{"KURS", 'N', 10, 4}, {"TABELAV", 'C', 20, 0}, {"TABELA_D", 'D', 8, 0}}, {{{"KURS", 4.2}}});
    EXPECT_THROW(Pole::KURSV(), BladWykonania);
    EXPECT_THROW(Pole::TABELAV(), BladWykonania);
    EXPECT_THROW(Pole::TABELA_DV(), BladWykonania);
    // The label needs its RODZAJ column too, whereas TYP_FAKT and REJESTR answer 0 when theirs is
    // missing.
    EXPECT_THROW(Pojazd::rodzaj(), BladWykonania);
}

TEST_F(Odczyty, VehicleKindLabels)
{
    struct Przypadek {
        double rodzaj;
        const char* etykieta;
    };
    // Only the exact values 1 to 4 have a label of their own. 2.5 is neither rounded nor cut to 2,
    // and zero, negative and larger kinds all give "Inny".
    const Przypadek przypadki[] = {
        {1, "Do 900 cm3"}, {2, "Powyżej 900 cm3"}, {3, "Motocykl"}, {4, "Motorower"}, {0, "Inny"},
        {5, "Inny"},       {-1, "Inny"},           {2.5, "Inny"},
    };
    std::vector<WierszPola> wiersze;
    for (const auto& p : przypadki)
        wiersze.push_back({{"RODZAJ", p.rodzaj}});
    // Four places with one decimal are just enough for "-1.0" and leave 2.5 unrounded in the row.
    tabela("POJAZDY", {{"RODZAJ", 'N', 4, 1}}, wiersze);
    for (std::size_t i = 0; i < std::size(przypadki); ++i) {
        naWiersz(static_cast<std::uint32_t>(i + 1));
        EXPECT_EQ(Pojazd::rodzaj(), przypadki[i].etykieta) << przypadki[i].rodzaj;
        EXPECT_EQ(Pojazd::rodzaj(przypadki[i].rodzaj), przypadki[i].etykieta) << przypadki[i].rodzaj;
        // A given kind wins over the row's.
        EXPECT_EQ(Pojazd::rodzaj(2), "Powyżej 900 cm3");
    }
}

TEST_F(Odczyty, ClassesByName)
{
    // Classes have to be registered before they can be called by name.
    jx::podstawy::zarejestrujKlasyKontrahentow();
    // The country dictionary is held by the class, not by the fixture, so it is reset here to keep
    // the answers independent of earlier tests.
    jx::podstawy::KodKraju::initClass();
    // One row serves both Pole and Pojazd. It has no SYMBOL or REJESTR column, hence the 0
    // expected from REJESTR without an argument.
    tabela("DOKUMENTY", {{"TYP_FAKT", 'N', 2, 0}, {"RODZAJ", 'N', 1, 0}}, {{{"TYP_FAKT", 19}, {"RODZAJ", 3}}});
    struct Przypadek {
        const char* klasa;
        const char* metoda;
        std::vector<Wartosc> argumenty;
        Wartosc wynik;
    };
    // Arguments of the wrong type are treated differently by each method: TYP_FAKT ignores "7" and
    // reads 19 from the row, rodzaj turns "2" into "Inny" instead of reading the row's 3, kod
    // answers two blanks for 12, and prawdziwyKodKraju hands 5 back unchanged.
    const Przypadek przypadki[] = {
        {"Pole", "TYP_FAKT", {}, 19},
        {"Pole", "TYP_FAKT", {7}, 7},
        {"Pole", "TYP_FAKT", {"7"}, 19}, // only numbers pass through
        {"Pole", "REJESTR", {}, 0},
        {"Pole", "REJESTR", {2}, 2},
        {"Pojazd", "rodzaj", {}, "Motocykl"},
        {"Pojazd", "rodzaj", {2}, "Powyżej 900 cm3"},
        {"Pojazd", "rodzaj", {"2"}, "Inny"},
        {"KodKraju", "kod", {"niemcy"}, "DE"},
        {"KodKraju", "kod", {}, "  "},
        {"KodKraju", "kod", {12}, "  "},
        {"KodKraju", "kraj", {"el"}, "Grecja"},
        {"KodKraju", "wKraju", {"HU"}, "na Węgrzech"},
        {"KodKraju", "kraju", {"DE"}, "Niemczech"},
        {"KodKraju", "uniaEuropejska", {"\"DE\""}, true},
        {"KodKraju", "uniaEuropejska", {"D "}, false},
        {"KodKraju", "uniaEuropejska", {Data(2024, 1, 1)}, false},
        {"KodKraju", "Alpha3Nazwa", {"POL"}, "Polska"},
        {"KodKraju", "NormalizujNazweKraju", {"Czechy"}, "Republika Czeska"},
        {"KodKraju", "toPolska", {}, true},
        {"KodKraju", "toPolska", {"Poland"}, true},
        {"KodKraju", "toPolska", {1}, false},
        {"KodKraju", "znajdzKraj", {"Niderlandy, Amsterdam"}, "Niderlandy"},
        {"KodKraju", "prawdziwyKodKraju", {"XG"}, "EL"},
        {"KodKraju", "prawdziwyKodKraju", {5}, 5},
        {"KodKraju", "kodKrajuDlaPIT", {"EL"}, "GR"},
        {"KodKraju", "aKraj", {}, Wartosc()},
    };
    for (const auto& p : przypadki) {
        const Wartosc wynik = wywolaj(p.klasa, p.metoda, p.argumenty);
        EXPECT_EQ(wynik, p.wynik) << p.klasa << ":" << p.metoda << " gave " << wynik.opis();
    }

    const Wartosc linia = wywolaj("KodKraju", "parsujKraj", {"Klaine 43, Czechy"});
    ASSERT_TRUE(linia.jestTablica());
    // The length is asserted first because the elements are indexed next. Indexing a Wartosc
    // starts at 1: the rest of the address comes first, the country second.
    ASSERT_EQ(linia.dlugosc(), 2u);
    EXPECT_EQ(linia[1], Wartosc("Klaine 43"));
    EXPECT_EQ(linia[2], Wartosc("Republika Czeska"));
    const Wartosc kody = wywolaj("KodKraju", "pobierz");
    ASSERT_EQ(kody.dlugosc(), 29u);
    EXPECT_EQ(kody[24], Wartosc("PL"));
    const Wartosc wiersze = wywolaj("KodKraju", "aKod");
    ASSERT_EQ(wiersze.dlugosc(), 29u);
    const char* wegry[] = {"HU", "Węgry", "na", "Węgrzech"};
    // The C++ array counts from 0 and the row from 1, hence i + 1.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(wiersze[15][i + 1], Wartosc(wegry[i]));
}

TEST_F(Odczyty, TheDictionaryIsAssignedByName)
{
    jx::podstawy::zarejestrujKlasyKontrahentow();
    auto& rejestr = jx::RejestrKlas::instancja();
    const jx::ObiektPtr rekord = rejestr.utworz("KrajRekord");
    // A text field of a new record is empty text, not NIL.
    EXPECT_EQ(rekord->wyslij("NAZWA", {}), Wartosc(""));
    // Field names ignore case: this value is read back below as "ALPHA3".
    rekord->ustaw("alpha3", Wartosc("ATL"));
    rekord->ustaw("KRAJ", Wartosc("AX"));
    rekord->ustaw("NAZWA", Wartosc("Atlantyda"));
    // A field keeps its type, and an unknown field is refused. The rejected number leaves "AX" in
    // place, as the look-up below shows.
    EXPECT_THROW(rekord->ustaw("KRAJ", Wartosc(1)), BladWykonania);
    EXPECT_THROW(rekord->ustaw("STOLICA", Wartosc("Posejdonia")), BladWykonania);

    const Wartosc klasa = rejestr.klasa("KodKraju");
    // The inner Wartosc wraps the record and the braces make an array of one element, since the
    // dictionary is assigned as an array of records.
    klasa.obiekt()->ustaw("aKraj", Wartosc{Wartosc(rekord)});
    EXPECT_EQ(wywolaj("KodKraju", "kod", {"Atlantyda"}), Wartosc("AX"));
    const Wartosc aKraj = wywolaj("KodKraju", "aKraj");
    ASSERT_EQ(aKraj.dlugosc(), 1u);
    EXPECT_EQ(aKraj[1].obiekt()->wyslij("ALPHA3", {}), Wartosc("ATL"));
    // The copy handed out does not change the dictionary.
    aKraj[1].obiekt()->ustaw("KRAJ", Wartosc("QQ"));
    EXPECT_EQ(wywolaj("KodKraju", "kod", {"Atlantyda"}), Wartosc("AX"));
    // Elements have to be records; plain text is refused.
    EXPECT_THROW(klasa.obiekt()->ustaw("aKraj", Wartosc{Wartosc("Atlantyda")}), BladWykonania);

    // NIL makes the next need read the table, which this data root lacks.
    klasa.obiekt()->ustaw("aKraj", Wartosc());
    // The assigned record is gone and no table replaces it, so the name is unknown again and gives
    // two blanks.
    EXPECT_EQ(wywolaj("KodKraju", "kod", {"Atlantyda"}), Wartosc("  "));
    EXPECT_EQ(wywolaj("KrajRekord", "inicjalizujRepozytorium").dlugosc(), 0u);
}
