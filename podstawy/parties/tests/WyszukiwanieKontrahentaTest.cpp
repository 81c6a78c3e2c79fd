// The register lookups of Kontrahent over a real KLIENT: the address set a row selects,
// finding a counterparty by each key (and not finding it), tax numbers that are no numbers,
// address lines built and split, and the short name proposed from a full name.

#include "KartotekaKontrahentow.h"

#include "parties/KlasyKontrahentow.h"

#include "BladWykonania.h"
#include "OknoOczekiwania.h"
#include "RejestrKlas.h"
#include "Tekst.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace testy_wyszukiwanie_kontrahenta {

using jx::FILL;
using jx::Wartosc;
using jx::podstawy::Kontrahent;
using Kartoteka = jx::testy::KartotekaKontrahentow;
using jx::testy::WierszTabeli;

namespace {

// The register of the lookups, in record order: a row without a tax number comes first
// in the short-name order, so a test that matched "no number" would find it.
const std::vector<WierszTabeli> kRejestr = {
    {{"NAZWA_SKR", "ABC"},
     {"NAZWA_PEL", "ABC Sp. z o.o."},
     {"NIP_KOD", "PL"},
     {"NIP", "5831902742"},
     {"EMAIL", "biuro@abc.pl"},
     {"ILN", "5900000000001"}},
    {{"NAZWA_SKR", "AAA BEZ NIP"}, {"NAZWA_PEL", "Jan Kowalski"}, {"EMAIL", "jan@kowalski.pl"}},
    {{"NAZWA_SKR", "MUELLER"},
     {"NAZWA_PEL", "Müller GmbH"},
     {"NIP_KOD", "DE"},
     {"NIP", "123456789"},
     {"EMAIL", "info@mueller.de"},
     {"ILN", "4000000000001"}},
    {{"NAZWA_SKR", "KRESKI"}, {"NAZWA_PEL", "Kreski S.A."}, {"NIP", "111-222-33-44"}},
    {{"NAZWA_SKR", "BEZ KODU"}, {"NAZWA_PEL", "Bez Kodu"}, {"NIP", "  7770001112"}},
};

// Qt lists every top-level window of the process here, so the cast picks out the wait windows: it
// yields null for any other widget, and visibility is then not asked. A hidden wait window that
// still exists does not count.
bool oknoOczekiwaniaWidoczne()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<jx::OknoOczekiwania*>(w) && w->isVisible()) return true;
    return false;
}

} // namespace

// Each case passes one mix of keys to znajdz and checks three things: the short name returned,
// that the work area selected before the call is selected again after it, and that no wait window
// stays on screen, whether or not a row was found.
TEST_F(Kartoteka, FindsARegisteredCounterpartyByEachKeyInTurn)
{
    kartoteka(kRejestr);
    // A table other than KLIENT is the current one during the lookups. Its area number is what
    // jx::SELECT() must still give after each call, so a lookup that left its own area selected
    // would fail.
    const int obszar = otworzNa(dziennik({{{"NAZWA_SKR", "ABC"}}}), 1);
    // A hit is returned as the key padded with blanks to 40 characters, and a miss as the empty
    // string, so expected values have to go through FILL or be "".
    const std::string abc = FILL("ABC", 40);
    const std::string mueller = FILL("MUELLER", 40);
    struct Przypadek {
        const char* opis;
        std::string nip, nazwa, email, iln;
        std::string wynik;
    };
    // The cases fix the precedence of the keys. With the NIP of ABC and the ILN of MUELLER the
    // answer is MUELLER, and with the NIP of ABC and the e-mail of MUELLER it is ABC. They also
    // fix how tax numbers compare: "PL 583-190-27-42" loses its code, blank and dashes and meets
    // the stored 5831902742, while the stored "111-222-33-44" is met by 1112223344. Names are
    // trimmed but keep their letter case.
    const Przypadek przypadki[] = {
        {"ILN", "", "", "", "5900000000001", abc},
        {"ILN first, whatever the others say", "5831902742", "", "", "4000000000001", mueller},
        {"unknown ILN, nothing else", "", "", "", "5900000000999", ""},
        {"NIP as stored", "5831902742", "", "", "", abc},
        {"NIP before e-mail", "5831902742", "", "info@mueller.de", "", abc},
        {"NIP with its country code", "PL5831902742", "", "", "", abc},
        {"NIP with a foreign code", "DE123456789", "", "", "", mueller},
        {"two leading blanks are the home country's code", "  5831902742", "", "", "", abc},
        {"dashed NIP only by the scan", "583-190-27-42", "", "", "", abc},
        {"code and dashes", "PL 583-190-27-42", "", "", "", abc},
        {"stored dashes, argument without", "1112223344", "", "", "", FILL("KRESKI", 40)},
        {"unknown NIP", "9999999999", "", "", "", ""},
        {"e-mail", "", "", "info@mueller.de", "", mueller},
        {"e-mail is compared as stored", "", "", "INFO@MUELLER.DE", "", ""},
        {"full name by the scan", "", "Müller GmbH", "", "", mueller},
        {"full name trimmed", "", "  Müller GmbH  ", "", "", mueller},
        {"full name differs in letter case", "", "müller gmbh", "", "", ""},
        {"nothing given reads every row and finds nothing", "", "", "", "", ""},
        {"blanks only", "   ", "   ", "   ", "   ", ""},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(Kontrahent::znajdz(p.nip, p.nazwa, p.email, p.iln), p.wynik) << p.opis;
        EXPECT_EQ(jx::SELECT(), obszar) << p.opis;
        EXPECT_FALSE(oknoOczekiwaniaWidoczne()) << p.opis;
    }
}

// Taking the country code, dashes and blanks from such an argument leaves nothing, and nothing
// equals the blank NIP of "AAA BEZ NIP". The lookup must therefore drop an emptied number instead
// of comparing it, or it would return a counterparty unrelated to the question.
TEST_F(Kartoteka, ATaxNumberOfDashesOrACodeAloneFindsNoCounterpartyWithoutANumber)
{
    kartoteka(kRejestr);
    for (const char* nip : {"-", "PL-", "PL", " - ", "--", "DE-"})
        EXPECT_EQ(Kontrahent::znajdz(nip), "") << "[" << nip << "]";
    // A name that is registered still finds its row beside such a number.
    EXPECT_EQ(Kontrahent::znajdz("-", "Jan Kowalski"), FILL("AAA BEZ NIP", 40));
    // A real number of a row stored with leading blanks is found without its code.
    EXPECT_EQ(Kontrahent::znajdz("PL7770001112"), FILL("BEZ KODU", 40));
}

TEST_F(Kartoteka, FindsNothingInAnEmptyOrMissingRegister)
{
    // This call has to come before kartoteka({}), since it covers the state in which the KLIENT
    // table does not exist at all; after that line the table exists but has no rows.
    EXPECT_EQ(Kontrahent::znajdz("", "ABC Sp. z o.o."), "") << "no KLIENT file";
    kartoteka({});
    // All four keys belong to the ABC row of kRejestr, so the empty answer comes from the register
    // having no rows and not from a key that would match nothing anyway.
    EXPECT_EQ(Kontrahent::znajdz("5831902742", "ABC Sp. z o.o.", "biuro@abc.pl", "5900000000001"), "");
}

// One row is written per case, each with all three address sets filled in and only DANE_ADR and
// KORESPOND varying. Each row is then made current and read with odczytaj, so a difference in the
// result can come only from those two columns.
TEST_F(Kartoteka, ReadsTheAddressSetTheRowSelects)
{
    // The unprefixed, K_ and O_ columns hold different values throughout, so a block mixed from
    // two sets shows up. The blanks around the main name and street check that the values are
    // trimmed on reading.
    const WierszTabeli zestawy = {
        {"NAZWA_PEL", " Główna "},    {"ADRES", " ul. Główna 1 "}, {"KOD", "00-950"},
        {"MIASTO", "Warszawa"},       {"KRAJ", "Polska"},          {"K_NAZWA", "Korespondencja"},
        {"K_ADRES", "ul. Listowa 2"}, {"K_KOD", "30-001"},         {"K_MIASTO", "Kraków"},
        {"K_KRAJ", "Czechy"},         {"O_NAZWA", "Inny"},         {"O_ADRES", "Hauptstraße 3"},
        {"O_KOD", "10115"},           {"O_MIASTO", "Berlin"},      {"O_KRAJ", "Niemcy"},
    };
    struct Przypadek {
        const char* daneAdr;
        bool korespond;
        std::array<const char*, 5> wynik; // nazwa, adres, kod, miejscowosc, kraj
    };
    const std::array<const char*, 5> glowny = {"Główna", "ul. Główna 1", "00-950", "Warszawa", "Polska"};
    const std::array<const char*, 5> korespondencyjny = {"Korespondencja", "ul. Listowa 2", "30-001", "Kraków",
                                                         "Czechy"};
    // The set chosen by KORESPOND alone has the correspondence name, street, code and town but an
    // empty country, even though K_KRAJ holds "Czechy". Only the letter K brings that country
    // along.
    const std::array<const char*, 5> dawny = {"Korespondencja", "ul. Listowa 2", "30-001", "Kraków", ""};
    // A recognised letter decides by itself: N and X give the main set although KORESPOND is true,
    // and K gives the correspondence set although it is false. KORESPOND counts only for a blank
    // or unknown letter, which is why "k" with true behaves like a blank with true.
    const Przypadek przypadki[] = {
        {"N", true, glowny},
        {"X", true, glowny},
        {"K", false, korespondencyjny},
        {"O", true, {"Inny", "Hauptstraße 3", "10115", "Berlin", "Niemcy"}},
        {" ", true, dawny},
        {" ", false, glowny},
        // The letters are compared exactly.
        {"k", true, dawny},
        {"o", false, glowny},
    };
    std::vector<WierszTabeli> wiersze;
    for (const auto& p : przypadki) {
        WierszTabeli w = zestawy;
        // The short name is only a filler and repeats between rows, for example for the two blank
        // letters. That does no harm because the rows are reached by record number and not by key.
        w.push_back({"NAZWA_SKR", p.daneAdr});
        w.push_back({"DANE_ADR", p.daneAdr});
        w.push_back({"KORESPOND", p.korespond});
        wiersze.push_back(w);
    }
    kartoteka(wiersze);
    const int obszar = otworzNa((k_.korzen / "Tabele" / "KLIENT.DBF").string(), 1);
    // Records are numbered from 1 and were written in the order of the cases, so record n belongs
    // to przypadki[n - 1]. Reordering one without the other would compare rows with the wrong
    // expectations.
    for (std::uint32_t n = 1; n <= std::size(przypadki); ++n) {
        const auto& p = przypadki[n - 1];
        // odczytaj takes no key and reads the row the current area stands on, so the position has
        // to be set before the call.
        jx::biezacyObszar().idzDo(n);
        const auto k = Kontrahent::odczytaj();
        const std::array<std::string, 5> wynik = {k->blok.nazwa, k->blok.adres, k->blok.kod, k->blok.miejscowosc,
                                                  k->blok.kraj};
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(wynik[i], p.wynik[i]) << "DANE_ADR [" << p.daneAdr << "] KORESPOND " << p.korespond << " #" << i;
        EXPECT_EQ(k->blok.identyfikatorWewnetrzny, "");
        // Reading is expected to leave no trace for the caller: the same area stays selected, and
        // it still stands on the same record.
        EXPECT_EQ(jx::SELECT(), obszar);
        EXPECT_EQ(jx::biezacyObszar().numerRekordu(), n);
    }
}

// This register has no DANE_ADR, no KORESPOND and no K_ or O_ columns. The reader has to treat the
// missing columns as no choice made and fall back to the main set, instead of failing on a field
// that does not exist.
TEST_F(Kartoteka, ARowWithoutTheLetterColumnGivesTheMainSet)
{
    kartotekaZKolumnami({{"NAZWA_SKR", 'C', 40, 0},
                         {"NAZWA_PEL", 'C', 60, 0},
                         {"ADRES", 'C', 60, 0},
                         {"KOD", 'C', 10, 0},
                         {"MIASTO", 'C', 40, 0},
                         {"KRAJ", 'C', 30, 0}},
                        {{{"NAZWA_SKR", "STARY"},
                          {"NAZWA_PEL", "Stary Układ"},
                          {"ADRES", "Krótka 5"},
                          {"MIASTO", "Łódź"},
                          {"KRAJ", ""}}});
    otworzNa((k_.korzen / "Tabele" / "KLIENT.DBF").string(), 1);
    const auto k = Kontrahent::odczytaj();
    EXPECT_EQ(k->blok.nazwa, "Stary Układ");
    EXPECT_EQ(k->blok.adres, "Krótka 5");
    // The column KOD exists here but the row gives it no value, and a blank field reads as an
    // empty string, not as ten blanks.
    EXPECT_EQ(k->blok.kod, "");
    EXPECT_EQ(k->blok.miejscowosc, "Łódź");
    EXPECT_EQ(k->blok.kraj, "");
}

TEST(AdresKontrahenta, BuildsALineFromItsParts)
{
    struct Przypadek {
        std::array<const char*, 6> czesci; // street, house, flat, postal code, town, country
        const char* linia;
    };
    // Parts are trimmed, and the slash appears only when both house and flat are given: 43 and 12
    // make "43/12", while 12 alone makes "12". Each later part that is not empty brings its own
    // leading blank, so a line without a street starts with one, as in " 43 00-950 Warszawa".
    // Polska is left out in any letter case; another country is appended.
    const Przypadek przypadki[] = {
        {{"Krótka", "43", "12", "00-950", "Warszawa", ""}, "Krótka 43/12 00-950 Warszawa"},
        {{"Krótka", "", "12", "00-950", "Warszawa", ""}, "Krótka 12 00-950 Warszawa"},
        {{"Krótka", "43", "", "00-950", "Warszawa", ""}, "Krótka 43 00-950 Warszawa"},
        {{"Krótka", "43", "12", "00-950", "Warszawa", "Niemcy"}, "Krótka 43/12 00-950 Warszawa Niemcy"},
        {{"Krótka", "43", "12", "00-950", "Warszawa", "Polska"}, "Krótka 43/12 00-950 Warszawa"},
        {{"Krótka", "43", "12", "00-950", "Warszawa", "  POLSKA "}, "Krótka 43/12 00-950 Warszawa"},
        {{"", "43", "", "00-950", "Warszawa", ""}, " 43 00-950 Warszawa"},
        {{" Hauptstraße ", " 5 ", " ", " 10115 ", " Berlin ", " Niemcy "}, "Hauptstraße 5 10115 Berlin Niemcy"},
        {{"Rynek", "", "", "", "Kraków", ""}, "Rynek Kraków"},
        {{"", "", "", "", "", ""}, ""},
        {{"", "", "", "", "", "Francja"}, " Francja"},
    };
    for (const auto& p : przypadki) {
        const auto& c = p.czesci;
        EXPECT_EQ(Kontrahent::zbudujAdres(c[0], c[1], c[2], c[3], c[4], c[5]), p.linia) << p.linia;
    }
}

TEST(AdresKontrahenta, SplitsAStreetLine)
{
    struct Przypadek {
        const char* linia;
        std::array<const char*, 3> czesci;
    };
    // Only what follows the last blank can be the number, and its last slash parts house from
    // flat: "Aleja 3 Maja 10/2/1" gives "10/2" and "1". Hence "Krótka 5 m. 3" takes 3 as the house
    // and leaves "Krótka 5 m." as the street, and a trailing blank, as in "Krótka 43 ", leaves no
    // number at all. A last word such as "numeru" stays in the street.
    const Przypadek przypadki[] = {
        {"Krótka 43", {"Krótka", "43", ""}},
        {"Starych Lip 12", {"Starych Lip", "12", ""}},
        {"Zielonego Wzgórza 43/12", {"Zielonego Wzgórza", "43", "12"}},
        {"Bez numeru", {"Bez numeru", "", ""}},
        {"12/3", {"", "12", "3"}},
        {"Krótka 5 m. 3", {"Krótka 5 m.", "3", ""}},
        {"Krótka 43 ", {"Krótka 43", "", ""}},
        {"Aleja 3 Maja 10/2/1", {"Aleja 3 Maja", "10/2", "1"}},
        {"Długa 7a/", {"Długa", "7a", ""}},
        {"", {"", "", ""}},
    };
    for (const auto& p : przypadki) {
        const auto wynik = Kontrahent::parsujAdres(p.linia);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(wynik[i], p.czesci[i]) << "[" << p.linia << "] #" << i;
    }
}

TEST(AdresKontrahenta, AStreetLineBuiltIsSplitBackIntoItsParts)
{
    // A flat without a house is not among these cases because it cannot survive the trip: "Krótka"
    // with flat 12 is built as "Krótka 12", which splits into house 12. The case without a street
    // does survive, since " 12/3" is cut at its leading blank and gives an empty street.
    const std::array<const char*, 3> przypadki[] = {
        {"Krótka", "43", "12"},      {"Zielonego Wzgórza", "7", ""}, {"Hauptstraße", "5", "1"},
        {"Aleja 3 Maja", "10", "2"}, {"Rue de la Paix", "15", ""},   {"", "12", "3"},
        {"Bez numeru", "", ""},
    };
    for (const auto& c : przypadki) {
        const std::string linia = Kontrahent::zbudujAdres(c[0], c[1], c[2]);
        const auto wynik = Kontrahent::parsujAdres(linia);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(wynik[i], c[i]) << "[" << linia << "] #" << i;
        // The whole line with a postal code and a foreign country keeps the street line first.
        const std::string pelna = Kontrahent::zbudujAdres(c[0], c[1], c[2], "00-950", "Warszawa", "Niemcy");
        EXPECT_TRUE(jx::STARTSWITH(pelna, linia)) << pelna;
        // The country must be a foreign one for this ending to hold, as zbudujAdres drops Polska
        // from the line.
        EXPECT_TRUE(jx::ENDSWITH(pelna, " 00-950 Warszawa Niemcy")) << pelna;
    }
}

TEST(NazwaSkrocona, EveryLegalFormPhraseIsRemovedInAnyLetterCase)
{
    // The phrases as the register's users write them; a phrase is found inside a name.
    const char* frazy[] = {
        "Firma Handlowa",
        "Firma Handlowo Usługowa",
        "Firma Handlowo-Przewozowa",
        "Firma Handlowo-Transportowa",
        "Firma Handlowo-Usługowa",
        "Firma Produkcyjno-Handlowa",
        "Firma Produkcyjno-Usługowa",
        "Firma Remontowo-Budowlana",
        "Firma Transportowa",
        "Firma Transportowo-Budowlana",
        "Firma Transportowo-Handlowa",
        "Firma Transportowo-Ogólnobudowlana",
        "Firma Transportowo-Sprzętowa",
        "Firma Usługowa",
        "Firma Usługowo-Transportowa",
        "Firma Wielobranżowa",
        "Gospodarstwo Nasienno-Hodowlane",
        "Gospodarstwo Ogrodnicze",
        "Gospodarstwo Ogrodniczo-Warzywne",
        "Gospodarstwo Rolne",
        "Gospodarstwo Rolno-Przetwórcze",
        "Gospodarstwo Rybackie",
        "Gospodarstwo Warzywno-Ogrodowe",
        "Kancelaria Radcy Prawnego",
        "Przedsiębiorstwo Handlowe",
        "Przedsiębiorstwo Handlowo Usługowe",
        "Przedsiębiorstwo Handlowo-Usługowe",
        "Przedsiębiorstwo Usługowo Produkcyjne",
        "Przedsiębiorstwo Usługowo-Produkcyjne",
        "Przedsiębiorstwo Wielobranżowe",
        "Radca Prawny",
        "Skup Sprzedaż",
        "Skup i Sprzedaż",
        "Sp. z o.o.",
        "Spółka Akcyjna",
        "Spółka Komadytowa",
        "Spółka Komandytowa",
        "Spółka z Ograniczoną Odpowiedzialnością",
        "Transport Ciężarowy",
        "Transport Drogowy-Handel",
        "Transport Drogowy",
        "Transport Krajowy i Międzynarodowy",
        "Transport Krajowy",
        "Transport Międzynarodowy",
        "Transport Osobowo-Towarowy",
        "Transport Osobowy",
        "Transport Osób i Towarów",
        "Transport Osób",
        "Transport Towarowy",
        "Transport Towarów",
        "Transport-Spedycja",
        "Usługi Budowlane",
        "Usługi Leśne",
        "Usługi Ogólno-Budowlane",
        "Usługi Ogólnobudowlane",
        "Usługi Przewozowe",
        "Usługi Remontowe",
        "Usługi Remontowo-Budowlane",
        "Usługi Remontowo-Wykończeniowe",
        "Usługi Transportowe",
        "Usługi Transportowo-Budowlane",
        "Usługi Transportowo-Drogowe",
        "Usługi Transportowo-Handlowe",
        "Usługi Transportowo-Spedycyjne",
        "Usługi Transportowo-Sprzętowe",
        "Zakład Handlu i Usług",
        "Zakład Kominiarski",
        "Zakład Mechaniczny",
        "Zakład Mięsny",
        "Zakład Ogólno Budowlany",
        "Zakład Ogólno-Budowlany",
        "Zakład Produkcyjno-Handlowy",
        "Zakład Produkcyjny",
        "Zakład Przerobu",
        "Zakład Remontowo Budowlany",
        "Zakład Remontowo-Budowlany",
        "Zakład Remontowy",
        "Zakład Rolniczo-Przemysłowy",
        "Zakład Transportowo-Handlowy",
        "Zakład Transportowy",
        "Zakład Usług Leśnych",
        "Zakład Usługowo Handlowy",
        "Zakład Usługowo Produkcyjny",
        "Zakład Usługowo Wytwórczy",
        "Zakład Usługowo-Handlowy",
        "Zakład Usługowo-Produkcyjny",
    };
    // Both sizes are asserted before the loop, since the loop indexes formyPrawne() with positions
    // of frazy and would read past its end if it were shorter. A phrase added to the class has to
    // be added here at the same position, and both counts raised.
    ASSERT_EQ(std::size(frazy), 86u);
    ASSERT_EQ(Kontrahent::formyPrawne().size(), 86u);
    for (std::size_t i = 0; i < std::size(frazy); ++i) {
        const std::string f = frazy[i];
        // The order is checked as well as the content. Longer phrases stand before the shorter
        // ones that begin them, such as "Transport Osób i Towarów" before "Transport Osób"; taking
        // the shorter one out first would leave "i Towarów" behind in the name.
        EXPECT_EQ(Kontrahent::formyPrawne()[i], f) << "phrase " << i + 1;
        // Taking a phrase out of the middle leaves the blanks of both sides, and these have to
        // shrink to one. The next two checks put the phrase at the start in capitals and at the
        // end in small letters, where no blank may remain at the edge.
        EXPECT_EQ(Kontrahent::uproscNazweSkrocona("Kowalski " + f + " Nowak"), "Kowalski Nowak") << f;
        EXPECT_EQ(Kontrahent::uproscNazweSkrocona(jx::UPPER(f) + " KOWALSKI"), "KOWALSKI") << f;
        EXPECT_EQ(Kontrahent::uproscNazweSkrocona("Nowak " + jx::LOWER(f)), "Nowak") << f;
    }
}

TEST(NazwaSkrocona, KeepsWhatIsNoLegalFormAndRemovesEveryOccurrence)
{
    struct Przypadek {
        const char* nazwa;
        const char* wynik;
    };
    // A phrase that makes up the whole name is kept, so that the proposal does not become empty.
    // This is judged on what is left at that moment: "Firma Handlowa Sp. z o.o." first loses
    // "Firma Handlowa", and the remaining "Sp. z o.o." is then the whole name and stays.
    const Przypadek przypadki[] = {
        {"Nazwa firmy", "Nazwa firmy"},
        {"Gospodarstwo rolne Pod Lipą", "Pod Lipą"},
        {"Gospodarstwo rolne", "Gospodarstwo rolne"},
        {" Radca Prawny ", "Radca Prawny"},
        // Once the longer phrase is left alone, the shorter one that begins it still goes.
        {"Transport Drogowy-Handel", "-Handel"},
        {"Lucjan Brzezik radca prawny", "Lucjan Brzezik"},
        {"WIRALMEX SP. Z O.O.", "WIRALMEX"},
        {"Firma Handlowa Sp. z o.o.", "Sp. z o.o."},
        {"Transport Drogowy-Handel Jan Nowak", "Jan Nowak"},
        {"Transport Osób i Towarów Jan Nowak", "Jan Nowak"},
        {"Radca Prawny Anna Lis Radca Prawny", "Anna Lis"},
        {"ZAKŁAD MIĘSNY Bolek", "Bolek"},
        {"Alfa Sp. z o.o. Beta Sp. z o.o. Gamma", "Alfa Beta Gamma"},
        {"  Spacje  ", "Spacje"},
        {"", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Kontrahent::uproscNazweSkrocona(p.nazwa), p.wynik) << p.nazwa;
}

// The same methods are called here by class and method name through the registry, with arguments
// and results as Wartosc. This checks the conversions on the way in and out, not the lookup rules
// again.
TEST_F(Kartoteka, LookupsByName)
{
    // The class has to be registered before the first call by name, because the registry is asked
    // for "Kontrahent" below.
    jx::podstawy::zarejestrujKlasyKontrahentow();
    kartoteka(kRejestr);
    auto& rejestr = jx::RejestrKlas::instancja();
    const auto wywolaj = [&](const char* metoda, std::vector<Wartosc> argumenty) {
        return rejestr.wywolaj("Kontrahent", metoda, argumenty);
    };
    EXPECT_EQ(wywolaj("znajdz", {"PL5831902742"}), Wartosc(FILL("ABC", 40)));
    // An empty Wartosc stands for an argument not given and holds its place, so that the ILN
    // arrives as the fourth argument.
    EXPECT_EQ(wywolaj("znajdz", {Wartosc(), Wartosc(), Wartosc(), "4000000000001"}), Wartosc(FILL("MUELLER", 40)));
    EXPECT_EQ(wywolaj("znajdz", {}), Wartosc(""));
    EXPECT_EQ(wywolaj("zbudujAdres", {"Krótka", "43"}), Wartosc("Krótka 43"));
    const Wartosc czesci = wywolaj("parsujAdres", {"Krótka 43/12"});
    // These two assertions guard the element reads below. The array in a Wartosc is indexed from
    // 1, whereas the result of the direct C++ call is indexed from 0.
    ASSERT_TRUE(czesci.jestTablica());
    ASSERT_EQ(czesci.dlugosc(), 3u);
    EXPECT_EQ(czesci[1], Wartosc("Krótka"));
    EXPECT_EQ(czesci[2], Wartosc("43"));
    EXPECT_EQ(czesci[3], Wartosc("12"));
    EXPECT_EQ(wywolaj("uproscNazweSkrocona", {"ABC Spółka Akcyjna"}), Wartosc("ABC"));
    // A number where text is expected is refused with an exception and is not converted to "12".
    EXPECT_THROW(wywolaj("parsujAdres", {12}), jx::BladWykonania);

    // Record 3 of kRejestr is MUELLER, the row whose full name is expected from the object below.
    otworzNa((k_.korzen / "Tabele" / "KLIENT.DBF").string(), 3);
    const Wartosc k = wywolaj("odczytaj", {});
    // The result must be known to be an object before obiekt() is dereferenced in the next check.
    ASSERT_TRUE(k.jestObiektem());
    EXPECT_EQ(k.obiekt()->wyslij("nazwa", {}), Wartosc("Müller GmbH"));
}

} // namespace testy_wyszukiwanie_kontrahenta
