// Countries in free text: the country at the end of an address line and a country name
// anywhere in a text, over a dictionary in memory and over the table KRAJ.

#include "SlownikKrajow.h"

#include "Tekst.h"

#include <gtest/gtest.h>

using jx::podstawy::KodKraju;
using jx::podstawy::KrajRekord;
using Slownik = jx::testy::SlownikKrajow;

namespace {

// Three records with empty codes, as a dictionary assigned by other code may hold them.
void trzyKraje()
{
    KodKraju::ustawAKraj({KrajRekord("", "", "Niemcy", "Germany"), KrajRekord("", "", "Polska", "Poland"),
                          KrajRekord("", "", "Holandia", "Netherlands")});
}

struct PrzypadekKraju {
    const char* linia;
    const char* reszta;
    const char* kraj;
};

} // namespace

TEST_F(Slownik, AddressLinesEndingInACountry)
{
    trzyKraje();
    const PrzypadekKraju przypadki[] = {
        {"Klaine 43 Polska", "Klaine 43", "Polska"},
        {"Klaine 43, Polska", "Klaine 43", "Polska"},
        {"Klaine 43 ,Polska", "Klaine 43", "Polska"},
        {"Klaine 43,Germany", "Klaine 43", "Niemcy"},
        {"Klaine 43 Germany", "Klaine 43", "Niemcy"},
        {"Klaine 43, Netherlands", "Klaine 43", "Holandia"},
        {"  Klaine 43 ,  POLSKA  ", "Klaine 43", "Polska"},
        {"ul. Długa 5 germany", "ul. Długa 5", "Niemcy"},
        {"Germany", "", "Niemcy"},
        {"  poland ", "", "Polska"},
        // Aliases of the Czech Republic and the Netherlands, unknown to the dictionary.
        {"Václavské nám. 1 Czechy", "Václavské nám. 1", "Republika Czeska"},
        {"Damrak 1, Holandia (Niderlandy)", "Damrak 1", "Holandia"},
        {"Damrak 1 Niderlandy", "Damrak 1", "Holandia"},
        // No blank or comma before the name: no country.
        {"Opolska", "Opolska", ""},
        {"ul. Opolska", "ul. Opolska", ""},
        {"Klaine 43", "Klaine 43", ""},
        {"Klaine 43, Polska.", "Klaine 43, Polska.", ""},
        {"Polska 12", "Polska 12", ""},
        {"", "", ""},
        {"   ", "", ""},
    };
    for (const auto& p : przypadki) {
        const auto [reszta, kraj] = KodKraju::parsujKraj(p.linia);
        EXPECT_EQ(reszta, p.reszta) << "[" << p.linia << "]";
        EXPECT_EQ(kraj, p.kraj) << "[" << p.linia << "]";
    }
}

TEST_F(Slownik, CountryNamesInsideAText)
{
    trzyKraje();
    struct PrzypadekKraju {
        const char* tekst;
        const char* kraj;
    };
    const PrzypadekKraju przypadki[] = {
        {"Opolska", "Polska"}, // a name inside a longer word counts
        {"Made in Germany, 2024", "Germany"},
        {"NIEMCY", "Niemcy"},
        {"dostawa do Czech: Czechy", "Czechy"},
        {"Amsterdam", ""},
        {"", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(KodKraju::znajdzKraj(p.tekst), p.kraj) << p.tekst;
}

TEST_F(Slownik, EveryDictionaryCountryFoundWithAndWithoutPolishLetters)
{
    slownikZTabeli();
    for (const auto& w : jx::testy::krajeSlownika()) {
        const std::string nazwa = w[2];
        const std::string bez = jx::BEZPOLSKICHZNAKOW(nazwa);
        for (const std::string& zapis : {nazwa, jx::UPPER(nazwa), jx::LOWER(nazwa), bez, jx::LOWER(bez)})
            EXPECT_EQ(KodKraju::znajdzKraj("ul. Długa 5, 00-001 " + zapis + " (UE)"), nazwa) << zapis;
        // The end of a line is compared with the letters as written; the English name
        // comes back as the Polish one.
        for (const std::string& zapis : {nazwa, jx::UPPER(nazwa), std::string(w[3])}) {
            const auto [reszta, kraj] = KodKraju::parsujKraj("ul. Długa 5, " + zapis);
            EXPECT_EQ(reszta, "ul. Długa 5") << zapis;
            EXPECT_EQ(jx::RTRIM(kraj), nazwa) << zapis;
        }
    }
    // Without its Polish letters a name does not end the line as that country.
    const auto [reszta, kraj] = KodKraju::parsujKraj("ul. Długa 5, Lotwa");
    EXPECT_EQ(reszta, "ul. Długa 5, Lotwa");
    EXPECT_EQ(kraj, "");
}

TEST_F(Slownik, TheFirstPassingNameWinsInDictionaryOrder)
{
    // The line ends with both names; the record that comes first decides.
    KodKraju::ustawAKraj({KrajRekord("GIN", "GN", "Gwinea", "Guinea"),
                          KrajRekord("PNG", "PG", "Papua-Nowa Gwinea", "Papua New Guinea")});
    const auto [reszta, kraj] = KodKraju::parsujKraj("Port Moresby, Papua-Nowa Gwinea");
    EXPECT_EQ(reszta, "Port Moresby, Papua-Nowa");
    EXPECT_EQ(kraj, "Gwinea");
    EXPECT_EQ(KodKraju::znajdzKraj("Papua New Guinea"), "Guinea");
}
