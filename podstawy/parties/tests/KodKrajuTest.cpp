// Country codes over the built-in row table and a small dictionary KRAJ in a temporary
// data root: codes from names, names and phrases from codes, membership of the Union,
// the dictionary's names, and when the dictionary is read.

#include "SlownikKrajow.h"

#include "PoleZwijane.h"
#include "Tekst.h"

#include <gtest/gtest.h>

using jx::Wartosc;
using jx::podstawy::KodKraju;
using jx::podstawy::KrajRekord;
using Slownik = jx::testy::SlownikKrajow;

namespace {

struct Wiersz {
    const char* kod;
    const char* nazwa;
    const char* wKraju;
};

// The row table as users see it: every member state under its VAT prefix, and the
// United Kingdom.
const Wiersz kWiersze[] = {
    {"AT", "Austria", "w Austrii"},
    {"BE", "Belgia", "w Belgii"},
    {"BG", "Bułgaria", "w Bułgarii"},
    {"CY", "Cypr", "na Cyprze"},
    {"CZ", "Czechy", "w Czechach"},
    {"DE", "Niemcy", "w Niemczech"},
    {"DK", "Dania", "w Danii"},
    {"EE", "Estonia", "w Estonii"},
    {"EL", "Grecja", "w Grecji"},
    {"ES", "Hiszpania", "w Hiszpanii"},
    {"FI", "Finlandia", "w Finlandii"},
    {"FR", "Francja", "w Francji"},
    {"GB", "Wielka Brytania", "w Wielkiej Brytanii"},
    {"HU", "Węgry", "na Węgrzech"},
    {"HR", "Chorwacja", "w Chorwacji"},
    {"IE", "Irlandia", "w Irlandii"},
    {"IT", "Włochy", "w Włoszech"},
    {"LT", "Litwa", "na Litwie"},
    {"LU", "Luksemburg", "w Luksemburgu"},
    {"LV", "Łotwa", "na Łotwie"},
    {"MT", "Malta", "na Malcie"},
    {"NL", "Holandia", "w Holandii"},
    {"PL", "Polska", "w Polsce"},
    {"PT", "Portugalia", "w Portugalii"},
    {"RO", "Rumunia", "w Rumunii"},
    {"SE", "Szwecja", "w Szwecji"},
    {"SK", "Słowacja", "w Słowacji"},
    {"SI", "Słowenia", "w Słowenii"},
};

} // namespace

TEST_F(Slownik, EveryBuiltInCountryByNameAndByCode)
{
    for (const Wiersz& w : kWiersze) {
        const std::string nazwa = w.nazwa;
        // Poland's name finds the blank home code, so without a dictionary it stays blank.
        const std::string kod = nazwa == "Polska" ? "  " : w.kod;
        EXPECT_EQ(KodKraju::kod(nazwa), kod) << nazwa;
        EXPECT_EQ(KodKraju::kod(jx::UPPER(nazwa)), kod) << nazwa;
        EXPECT_EQ(KodKraju::kod("  " + jx::LOWER(nazwa) + " "), kod) << nazwa;
        // A two-character argument is taken for a code and comes back as given.
        EXPECT_EQ(KodKraju::kod(jx::LOWER(w.kod)), jx::LOWER(w.kod));

        for (const std::string& c : {std::string(w.kod), jx::LOWER(w.kod), std::string(" ") + w.kod + " "}) {
            EXPECT_EQ(KodKraju::kraj(c), nazwa) << c;
            EXPECT_EQ(KodKraju::wKraju(c), w.wKraju) << c;
            EXPECT_EQ(KodKraju::kraju(c), jx::SUBSTR(w.wKraju, jx::AT(" ", w.wKraju) + 1)) << c;
        }
    }
    EXPECT_EQ(KodKraju::kod("  "), "  ");
    EXPECT_EQ(KodKraju::kod("Nibylandia"), "  ");
}

TEST_F(Slownik, CodesThatTheRowTableLacksGiveEmptyTexts)
{
    for (const char* kod : {"GR", "NO", "", "  ", "D", "DEU", "XA"}) {
        EXPECT_EQ(KodKraju::kraj(kod), "") << kod;
        EXPECT_EQ(KodKraju::wKraju(kod), "") << kod;
        EXPECT_EQ(KodKraju::kraju(kod), "") << kod;
    }
}

TEST_F(Slownik, AliasesOfTheCzechRepublicAndTheNetherlands)
{
    // Without any dictionary: the aliases answer by themselves.
    for (const char* nazwa : {"Republika Czeska", "Czechy", "REPUBLIKA CZESKA"})
        EXPECT_EQ(KodKraju::kod(nazwa), "CZ") << nazwa;
    for (const char* nazwa : {"Niderlandy", "Holandia (Niderlandy)", "holandia"})
        EXPECT_EQ(KodKraju::kod(nazwa), "NL") << nazwa;
    EXPECT_EQ(KodKraju::NormalizujNazweKraju("Czechy"), "Republika Czeska");
    EXPECT_EQ(KodKraju::NormalizujNazweKraju(" niderlandy"), "Holandia");
    EXPECT_EQ(KodKraju::NormalizujNazweKraju("Holandia (Niderlandy)"), "Holandia");
}

TEST_F(Slownik, TheDictionaryAnswersNamesAndCodesTheRowTableLacks)
{
    slownikZTabeli();
    struct Przypadek {
        const char* tekst;
        const char* kod;
    };
    const Przypadek przypadki[] = {
        {"Norwegia", "NO"},  {"norway", "NO"},
        {"NOR", "NO"},       {" nor ", "NO"},
        {"Ukraina", "UA"},   {"United States", "US"},
        {"Germany", "DE"},   {"Greece", "GR"},
        {"Grecja", "EL"}, // the row table's VAT prefix wins
        {"Polska", "PL"},    {"Stany Zjednoczone", "US"},
        {"Atlantyda", "  "},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(KodKraju::kod(p.tekst), p.kod) << p.tekst;
}

TEST_F(Slownik, WhenSeveralRecordsMatchTheLastGivesTheCode)
{
    KodKraju::ustawAKraj({KrajRekord("KSV", "XK", "Kosowo", "Kosovo"), KrajRekord("", "QZ", "Kosowo", "")});
    EXPECT_EQ(KodKraju::kod("Kosowo"), "QZ");
    EXPECT_EQ(KodKraju::kod("Kosovo"), "XK");
}

TEST_F(Slownik, MembersOfTheUnionAndOthers)
{
    slownikZTabeli();
    for (const Wiersz& w : kWiersze) {
        const bool czlonek = std::string(w.kod) != "PL" && std::string(w.kod) != "GB";
        for (const std::string& t :
             {std::string(w.kod), jx::LOWER(w.kod), std::string(w.nazwa), "\"" + std::string(w.kod) + "\""})
            EXPECT_EQ(KodKraju::uniaEuropejska(t), czlonek) << t;
    }
    struct Przypadek {
        const char* tekst;
        bool czlonek;
    };
    const Przypadek przypadki[] = {
        {"GR", false},
        {"Greece", false}, // Greece counts under its VAT prefix only
        {"Norwegia", false},
        {"NO", false},
        {"Polska", false},
        {"Poland", false},
        {"", false},
        {"  ", false},
        {"Germany", true},
        {" DE", true},
        {"Niemcy ", true},
        // Letters of the list that are no code of it.
        {"D ", false},
        {" E", false},
        {"E ", false},
        {"T|", false},
        {"|B", false},
        {"\"D\"", false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(KodKraju::uniaEuropejska(p.tekst), p.czlonek) << "[" << p.tekst << "]";
}

TEST_F(Slownik, DictionaryNamesOfAnyForm)
{
    slownikZTabeli();
    struct Przypadek {
        const char* tekst;
        const char* nazwa;
    };
    // Names read from the table keep the column's trailing blanks.
    const std::string niemcy = jx::FILL("Niemcy", jx::XDLLENGTH("KRAJ", "NAZWA"));
    const Przypadek przypadki[] = {
        {"pl", "Polska"},
        {" Poland ", "Polska"},
        {"polska", "Polska"},
        {"DEU", niemcy.c_str()},
        {"de", niemcy.c_str()},
        {"germany", niemcy.c_str()},
        {"Atlantyda", "ATLANTYDA"},
        {"  atlantyda ", "ATLANTYDA"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(KodKraju::NormalizujNazweKraju(p.tekst), p.nazwa) << p.tekst;

    for (const char* t : {"", "  ", "PL", "pl", "Poland", " POLSKA "})
        EXPECT_TRUE(KodKraju::toPolska(t)) << t;
    // A dictionary name comes with its trailing blanks, so only the fixed forms mean Poland.
    for (const char* t : {"Niemcy", "DE", "Atlantyda", "Opolska"})
        EXPECT_FALSE(KodKraju::toPolska(t)) << t;
}

TEST_F(Slownik, ThreeLetterCodesToNames)
{
    slownikZTabeli();
    struct Przypadek {
        const char* tekst;
        std::string nazwa;
    };
    const Przypadek przypadki[] = {
        {"POL", "Polska"}, {" POL ", "Polska"}, {"NOR", jx::FILL("Norwegia", jx::XDLLENGTH("KRAJ", "NAZWA"))},
        {"nor", "nor"},    {"XYZ", "XYZ"},      {"DE", "DE "},
        {"", ""},          {"ABCD", "ABC"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(KodKraju::Alpha3Nazwa(p.tekst), p.nazwa) << p.tekst;
}

TEST_F(Slownik, PolandByItsThreeLetterCodeNeedsNoDictionary)
{
    EXPECT_EQ(KodKraju::Alpha3Nazwa("POL"), "Polska");
    EXPECT_EQ(KodKraju::Alpha3Nazwa("DEU"), "DEU");
}

TEST_F(Slownik, SpecialCodes)
{
    struct Przypadek {
        const char* kod;
        const char* prawdziwy;
        const char* dlaPIT;
    };
    const Przypadek przypadki[] = {
        {"XA", "PT", "XA"}, {"XM", "PT", "XM"}, {"XG", "EL", "XG"}, {"xa", "xa", "xa"},
        {"EL", "EL", "GR"}, {"GR", "GR", "GR"}, {"DE", "DE", "DE"}, {"el", "el", "el"},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(KodKraju::prawdziwyKodKraju(p.kod), p.prawdziwy) << p.kod;
        EXPECT_EQ(KodKraju::kodKrajuDlaPIT(p.kod), p.dlaPIT) << p.kod;
    }
}

TEST_F(Slownik, TheCodeListStartsWithTheHomeCountry)
{
    const auto kody = KodKraju::pobierz();
    ASSERT_EQ(kody.size(), 29u);
    EXPECT_EQ(kody[0], "  ");
    EXPECT_EQ(kody[23], "PL");
    EXPECT_EQ(kody[28], "SI");
    for (std::size_t i = 1; i < kody.size(); ++i)
        EXPECT_EQ(kody[i], kWiersze[i - 1].kod);

    jx::PoleZwijane pole(nullptr, {0, 0}, {60, 200});
    EXPECT_EQ(&KodKraju::dodajDoPolaZwijanego(pole), &pole);
    EXPECT_EQ(pole.iloscPozycji(), 29);
    EXPECT_EQ(pole.currentPos(), 1);
    EXPECT_EQ(pole.pobierzZawartosc(), "  ");
}

TEST_F(Slownik, TheDictionaryIsReadOnceAndKeptUntilEmptied)
{
    dopiszKraje({{"NOR", "NO", "Norwegia", "Norway"}});
    EXPECT_EQ(KodKraju::kod("Norwegia"), "NO");
    // Rows added later are not seen while the loaded dictionary is held.
    dopiszKraje({{"ISL", "IS", "Islandia", "Iceland"}});
    EXPECT_EQ(KodKraju::kod("Islandia"), "  ");
    KodKraju::initClass();
    EXPECT_EQ(KodKraju::kod("Islandia"), "IS");

    // Records assigned in memory answer instead of the table, until emptied again.
    KodKraju::ustawAKraj({KrajRekord("ATL", "AX", "Atlantyda", "Atlantis")});
    EXPECT_EQ(KodKraju::kod("Atlantis"), "AX");
    EXPECT_EQ(KodKraju::kod("Norwegia"), "  ");
    EXPECT_EQ(KodKraju::Alpha3Nazwa("ATL"), "Atlantyda");
    EXPECT_EQ(KodKraju::NormalizujNazweKraju("ax"), "Atlantyda");
    KodKraju::ustawAKraj(KodKraju::Slownik{});
    EXPECT_EQ(KodKraju::kod("Norwegia"), "NO");
}

TEST_F(Slownik, AnEmptyOrMissingTableIsReadAgainAtTheNextNeed)
{
    // No table at all: nothing is told to the user, and the dictionary stays empty. Each
    // of the three dictionary walks runs over an empty dictionary that no one else holds
    // (under AddressSanitizer a walk over a freed dictionary stops the test).
    EXPECT_EQ(KodKraju::kod("Norwegia"), "  ");
    EXPECT_EQ(KodKraju::Alpha3Nazwa("NOR"), "NOR");
    EXPECT_EQ(KodKraju::NormalizujNazweKraju(" Norwegia "), "NORWEGIA");
    EXPECT_FALSE(KodKraju::toPolska("Norwegia"));
    EXPECT_TRUE(KodKraju::aKraj()->empty());
    dopiszKraje({});
    EXPECT_EQ(KodKraju::kod("Norwegia"), "  ");
    dopiszKraje({{"NOR", "NO", "Norwegia", "Norway"}});
    EXPECT_EQ(KodKraju::kod("Norwegia"), "NO");
}

TEST_F(Slownik, ReadingTheDictionaryKeepsTheCallersWorkArea)
{
    slownikZTabeli();
    const std::string firma = (k_.korzen / "2024" / "FIRMA").string();
    ASSERT_TRUE(jx::XDLCREATE(firma, "FIRMA"));
    const int obszar = jx::OTWORZZBIOR(firma);
    ASSERT_GT(obszar, 0);
    EXPECT_EQ(KodKraju::kod("Norway"), "NO");
    EXPECT_EQ(jx::SELECT(), obszar);
    // Deleted rows are no countries.
    jx::KontekstZbioru kraj;
    ASSERT_TRUE(kraj.otworz("KRAJ"));
    jx::biezacyObszar().idzDo(29);
    ASSERT_EQ(jx::biezacyObszar().pole("ALPHA3"), Wartosc("NOR"));
    ASSERT_TRUE(jx::USUNREKORD());
    kraj.zamknij();
    KodKraju::initClass();
    EXPECT_EQ(KodKraju::kod("Norway"), "  ");
    EXPECT_EQ(KodKraju::aKraj()->size(), jx::testy::krajeSlownika().size() - 1);
    EXPECT_EQ(jx::SELECT(), obszar);
}
