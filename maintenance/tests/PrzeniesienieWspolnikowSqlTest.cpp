// The roll-over of the owners' insurance into a new year, with the owners' table in files and on
// the throw-away PostgreSQL server: a December value of the base year's contribution table that
// cannot be read stops the carrying with the value and the owner named, and changes no row.
#include "PrzeniesienieWspolnikow.h"

#include "FormaDanych.h"
#include "KorzenDanych.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace testy_przeniesienie_wspolnikow_sql {

using namespace jx;
using jx::testy::Forma;
namespace fs = std::filesystem;

namespace {

constexpr int ROK_BAZOWY = 2026;
constexpr int ROK = 2027;

// The base year's table of an owner: every month "S" at 5 203,80 zl, insured for health, with
// December's base as given (text as stored).
std::string tabelaBazowa(const std::string& podstawaGrudnia)
{
    ZusWspolnika z;
    z.nRok = ROK_BAZOWY;
    for (auto& m : z.miesiace)
        m.wariant = "S", m.podstawa = 5203.80, m.zdrowotne = true, m.chorobowe = true;
    z.miesiace[11].podstawa = 1111.11;
    std::string xml = z.toXML();
    const std::string zapisana = "podstawa=\"1111.11\"";
    const auto poz = xml.find(zapisana);
    if (poz == std::string::npos) return {};
    return xml.replace(poz, zapisana.size(), "podstawa=\"" + podstawaGrudnia + "\"");
}

class PrzeniesienieWspolnikowNaObuFormach : public testy::KorzenDanych, public ::testing::WithParamInterface<Forma> {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        FORMA_WYMAGA_SERWERA(GetParam());
        ZmiennePubliczne::ustaw("RokKsiegowy", ROK);
        ZmiennePubliczne::ustaw("KatalogDanych", (korzen / std::to_string(ROK)).string() + "/");
        fs::create_directories(korzen / std::to_string(ROK));
        fs::create_directories(korzen / "Tabele");
        ASSERT_TRUE(XDLCREATE((korzen / std::to_string(ROK) / "WSPOLNIK").string(), "WSPOLNIK"));
        // The rows the roll-over copied from the base year: a sound owner and one whose
        // December base is damaged.
        ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        for (const auto& [nazwisko, pesel, grudzien] :
             {std::tuple{"Nowak", "80010112345", std::string("5203.80")},
              std::tuple{"Kowalski", "80010112346", std::string("nan")}}) {
            ASSERT_TRUE(RECAPPEND());
            biezacyObszar().ustawPole("NAZWISKO", Wartosc(nazwisko));
            biezacyObszar().ustawPole("PESEL", Wartosc(pesel));
            biezacyObszar().ustawPole("KOD_T_UB", Wartosc("051000"));
            biezacyObszar().ustawPole("C1901", Wartosc(123.45));
            const std::string xml = tabelaBazowa(grudzien);
            ASSERT_FALSE(xml.empty());
            biezacyObszar().ustawPole("ZUS_WSP", Wartosc(xml));
            RECUNLOCK();
        }
        ZAMKNIJZBIOR();
        forma.przeniesNaSerwer({"WSPOLNIK"});
    }
    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        forma.zakoncz();
        KorzenDanych::TearDown();
    }

    struct Wiersz {
        std::string pesel, zus;
        double c1901 = 0;
    };
    static std::vector<Wiersz> wiersze()
    {
        std::vector<Wiersz> w;
        KontekstZbioru k;
        EXPECT_TRUE(k.otworz("WSPOLNIK"));
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
            w.push_back({RTRIM(o.pole("PESEL").jakoTekst()), o.pole("ZUS_WSP").jakoTekst(),
                         o.pole("C1901").jakoLiczba()});
        return w;
    }
    static void poprawGrudzien(const std::string& pesel)
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("WSPOLNIK"));
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
            if (RTRIM(o.pole("PESEL").jakoTekst()) == pesel) {
                ASSERT_TRUE(o.zablokujRekord());
                o.ustawPole("ZUS_WSP", Wartosc(tabelaBazowa("5203.80")));
                o.odblokujRekordy();
            }
    }

    testy::FormaDanych forma{GetParam()};
};

} // namespace

// A damaged December base of one owner: the roll-over answers no, naming the value, the field,
// December and the owner; neither owner's row is changed (the copied amounts and tables stand),
// so no year of insurance is made from it. Once the value is mended, both owners carry their
// variant "S" with sickness insurance into every month of the new year.
TEST_P(PrzeniesienieWspolnikowNaObuFormach, ADamagedDecemberStopsTheCarryingNamingTheValue)
{
    const std::vector<Wiersz> przed = wiersze();
    ASSERT_EQ(przed.size(), 2u);

    std::string powod;
    EXPECT_FALSE(przeniesWspolnikow(ROK_BAZOWY, Data(), std::string(12, ' '), &powod));
    EXPECT_NE(powod.find("Kowalski"), std::string::npos) << powod;
    EXPECT_NE(powod.find("80010112346"), std::string::npos) << powod;
    EXPECT_NE(powod.find("nan"), std::string::npos) << powod;
    EXPECT_NE(powod.find("podstawa"), std::string::npos) << powod;
    EXPECT_NE(powod.find("grudnia 2026"), std::string::npos) << powod;
    EXPECT_EQ(powod.find("Nowak"), std::string::npos) << powod;
    EXPECT_TRUE(PULAZBIOROW().otwarte().empty()) << "the table stays open";
    const std::vector<Wiersz> po = wiersze();
    ASSERT_EQ(po.size(), 2u);
    for (std::size_t i = 0; i < po.size(); ++i) {
        EXPECT_EQ(po[i].zus, przed[i].zus) << po[i].pesel;
        EXPECT_DOUBLE_EQ(po[i].c1901, 123.45) << po[i].pesel;
    }

    poprawGrudzien("80010112346");
    powod.clear();
    EXPECT_TRUE(przeniesWspolnikow(ROK_BAZOWY, Data(), std::string(12, ' '), &powod)) << powod;
    for (const Wiersz& w : wiersze()) {
        SCOPED_TRACE(w.pesel);
        EXPECT_DOUBLE_EQ(w.c1901, 0);
        ZusWspolnika z;
        z.fromXML(w.zus);
        ASSERT_TRUE(z.odrzucone.empty());
        EXPECT_EQ(z.nRok, ROK);
        for (const auto& m : z.miesiace) {
            EXPECT_EQ(m.wariant, "S");
            EXPECT_TRUE(m.chorobowe);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formy, PrzeniesienieWspolnikowNaObuFormach, ::testing::Values(Forma::Pliki, Forma::Serwer),
                         testy::nazwaFormy);

} // namespace testy_przeniesienie_wspolnikow_sql
