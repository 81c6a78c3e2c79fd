// The country dictionary as the program installs it: the catalogue's rows of KRAJ written
// into the table, then every look-up and parsing of a country over all of them.

#include "SlownikKrajow.h"

#include "Katalog.h"
#include "Tekst.h"

#include <gtest/gtest.h>

#include <set>

using jx::Wartosc;
using jx::podstawy::KodKraju;
using Slownik = jx::testy::SlownikKrajow;

namespace {

struct Kraj {
    std::string alpha3, kod, nazwa, en;
};

std::vector<Kraj> krajeKatalogu()
{
    std::vector<Kraj> kraje;
    const Wartosc dane = jx::XDLDATA("KRAJ");
    for (const Wartosc& wiersz : *dane.tablica()) {
        Kraj k;
        for (const Wartosc& para : *wiersz.tablica()) {
            const std::string pole = (*para.tablica())[0].tekst(), w = (*para.tablica())[1].tekst();
            (pole == "ALPHA3" ? k.alpha3 : pole == "KRAJ" ? k.kod : pole == "NAZWA" ? k.nazwa : k.en) = w;
        }
        kraje.push_back(k);
    }
    return kraje;
}

class SlownikKatalogu : public Slownik {
protected:
    void SetUp() override
    {
        Slownik::SetUp();
        kraje_ = krajeKatalogu();
        std::vector<jx::testy::WierszKraju> wiersze;
        for (const Kraj& k : kraje_)
            wiersze.push_back({k.alpha3.c_str(), k.kod.c_str(), k.nazwa.c_str(), k.en.c_str()});
        dopiszKraje(wiersze);
    }
    std::vector<Kraj> kraje_;
};

} // namespace

TEST_F(SlownikKatalogu, EveryCountryOfTheStandardOnceWithItsCodes)
{
    ASSERT_EQ(kraje_.size(), 249u);
    std::set<std::string> alpha3, kody, nazwy;
    for (const Kraj& k : kraje_) {
        EXPECT_EQ(k.alpha3.size(), 3u) << k.nazwa;
        EXPECT_EQ(k.kod.size(), 2u) << k.nazwa;
        EXPECT_EQ(k.alpha3, jx::UPPER(k.alpha3));
        EXPECT_TRUE(alpha3.insert(k.alpha3).second) << k.alpha3;
        EXPECT_TRUE(kody.insert(k.kod).second) << k.kod;
        EXPECT_TRUE(nazwy.insert(k.nazwa).second) << k.nazwa;
        EXPECT_FALSE(k.en.empty()) << k.nazwa;
    }
    // Greece under its VAT prefix, as the row table has it; Poland under the home code.
    EXPECT_TRUE(kody.count("EL"));
    EXPECT_FALSE(kody.count("GR"));
    EXPECT_TRUE(kody.count("  "));
    EXPECT_FALSE(kody.count("PL"));
}

TEST_F(SlownikKatalogu, CodesOfNamesOutsideTheRowTable)
{
    const std::pair<const char*, const char*> przypadki[] = {
        {"Szwajcaria", "CH"},
        {"szwajcaria", "CH"},
        {"SZWAJCARIA", "CH"},
        {"Switzerland", "CH"},
        {"CHE", "CH"},
        {"Stany Zjednoczone", "US"},
        {"stany zjednoczone", "US"},
        {"United States", "US"},
        {"Norwegia", "NO"},
        {"Ukraina", "UA"},
        {"WĘGRY", "HU"},
        {"węgry", "HU"},
        {"Greece", "EL"},
        {"GRC", "EL"},
        {"Grecja", "EL"},
        {"Polska", "  "},
        {"polska", "  "},
        {"Poland", "  "},
        {"POL", "  "},
        {"Nibylandia", "  "},
    };
    for (const auto& [nazwa, kod] : przypadki)
        EXPECT_EQ(KodKraju::kod(nazwa), kod) << nazwa;
    // A Swiss counterparty is no domestic one, a Greek one is in the Union.
    EXPECT_FALSE(KodKraju::toPolska("Szwajcaria"));
    EXPECT_FALSE(KodKraju::uniaEuropejska("Szwajcaria"));
    EXPECT_TRUE(KodKraju::uniaEuropejska("Greece"));
    EXPECT_TRUE(KodKraju::toPolska("Poland"));
    EXPECT_EQ(jx::RTRIM(KodKraju::Alpha3Nazwa("CHE")), "Szwajcaria");
}

TEST_F(SlownikKatalogu, EveryCountryByEachOfItsNamesInAnyCase)
{
    for (const Kraj& k : kraje_) {
        SCOPED_TRACE(k.nazwa);
        for (const std::string& n : {k.nazwa, jx::UPPER(k.nazwa), jx::LOWER(k.nazwa), k.en, jx::UPPER(k.en), k.alpha3})
            EXPECT_EQ(KodKraju::kod(n), k.kod) << n;
        // Names read from the table come with the column's trailing blanks.
        EXPECT_EQ(jx::RTRIM(KodKraju::NormalizujNazweKraju(k.alpha3)), k.nazwa);
        EXPECT_EQ(jx::RTRIM(KodKraju::NormalizujNazweKraju(jx::LOWER(k.en))), k.nazwa);
        EXPECT_EQ(jx::RTRIM(KodKraju::Alpha3Nazwa(k.alpha3)), k.nazwa);

        // At the end of an address line, after a comma or a blank, as written or in capitals.
        for (const std::string& n : {k.nazwa, jx::UPPER(k.nazwa), k.en}) {
            for (const std::string& przed : {std::string("ul. Krótka 5, "), std::string("ul. Krótka 5 ")}) {
                const auto [reszta, kraj] = KodKraju::parsujKraj(przed + n);
                EXPECT_EQ(reszta, "ul. Krótka 5") << n;
                EXPECT_EQ(jx::RTRIM(kraj), k.nazwa) << n;
            }
        }
        // Inside a text, also written without Polish letters.
        EXPECT_EQ(KodKraju::znajdzKraj("Adres: " + k.nazwa + " 12"), k.nazwa);
        EXPECT_EQ(KodKraju::znajdzKraj(jx::BEZPOLSKICHZNAKOW("adres: " + jx::LOWER(k.nazwa))), k.nazwa);
    }
}

TEST_F(SlownikKatalogu, TheCasesThatStrayedBefore)
{
    const auto wegry = KodKraju::parsujKraj("ul. Krótka 5, WĘGRY");
    EXPECT_EQ(wegry[0], "ul. Krótka 5");
    EXPECT_EQ(jx::RTRIM(wegry[1]), "Węgry");
    // A name ending another one is not taken for it.
    EXPECT_EQ(jx::RTRIM(KodKraju::parsujKraj("Port Moresby, Papua-Nowa Gwinea")[1]), "Papua-Nowa Gwinea");
    EXPECT_EQ(jx::RTRIM(KodKraju::parsujKraj("Juba, South Sudan")[1]), "Sudan Południowy");
    EXPECT_EQ(KodKraju::znajdzKraj("Mogadiszu, SOMALIA"), "Somalia");
    EXPECT_EQ(KodKraju::znajdzKraj("Amman, Jordania"), "Jordania");
    EXPECT_EQ(KodKraju::znajdzKraj("Bukareszt, Romania"), "Romania");
    // The aliases still answer.
    EXPECT_EQ(jx::RTRIM(KodKraju::parsujKraj("Praha 1, Czechy")[1]), "Republika Czeska");
    EXPECT_EQ(KodKraju::kod("Niderlandy"), "NL");
}
