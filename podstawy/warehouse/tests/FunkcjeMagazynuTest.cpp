// The transaction-type tests: every code and register through every test, the by-name
// calls reading the current row, and the one test that raises.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/KlasyMagazynu.h"

#include "BladWykonania.h"
#include "PomocTabel.h"
#include "RejestrKlas.h"
#include "Zbiory.h"
#include "WywolanieMagazynu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace testy_funkcje_magazynu {

using namespace jx;
using namespace jx::podstawy;

namespace {

// A test that holds for these codes, and for a register test the registers it asks.
struct Oczekiwanie {
    const char* nazwa;
    std::set<int> kody;
    std::function<bool(double)> rejestrPasuje; // empty: the register does not matter
};

const auto sprzedaz = [](double r) { return r == 1; };
const auto zakup = [](double r) { return r >= 2; };
const auto ponadJeden = [](double r) { return r > 1; };

// The codes each test names, written out from the code table rather than from the code.
const std::vector<Oczekiwanie> oczekiwania = {
    {"ktorakolwiekKrajowa", {0, 11}, {}},
    {"podatnikiemJestNabywca", {2, 9}, {}},
    {"pozaTerytoriumKraju", {4, 6, 26}, {}},
    {"pozaTerytoriumKrajuArt100", {6}, {}},
    {"pozaTerytoriumKrajuBezOdwrotnegoObciazenia", {26}, {}},
    {"odwrotneObciazenie", {2, 4, 6, 9}, {}},
    {"importUslug", {7, 19}, {}},
    {"importTowarow", {3}, ponadJeden},
    {"importTowarow33a", {16}, {}},
    {"eksportTowarow", {3}, sprzedaz},
    {"wewnatrzwspolnotowaDostawaTowarow", {1}, sprzedaz},
    {"wewnatrzwspolnotoweNabycieTowarow", {1}, zakup},
    {"wewnatrzwspolnotoweNabycieSrodkaTransportu", {5}, zakup},
    {"wewnatrzwspolnotoweNabyciePaliwSilnikowych", {10}, zakup},
    {"mechanizmPodzielonejPlatnosci", {20}, {}},
    {"podatekNaleznySpisZNatury", {12}, {}},
    {"wewnatrzwspolnotowaSprzedazTowarowNaOdleglosc", {21}, {}},
    {"wewnatrzwspolnotoweSwiadczenieUslugNaOdleglosc", {23}, {}},
    {"sprzedazNaOdlegloscTowarowImportowanych", {22}, {}},
    {"OSS", {21, 23}, {}},
    {"IOSS", {22}, {}},
    {"OneStopShopLubImportOneStopShop", {21, 22, 23}, {}},
    {"wartosciDokumentuZapisaneWWalucieObcej", {21, 22, 23}, {}},
    {"doWyliczeniaProporcji", {0, 1, 2, 3, 4, 6, 9, 11, 20, 26}, sprzedaz},
};

const std::set<int> kodyZPL = {1, 5, 6, 7, 10, 19, 21, 22, 23, 24};

class TestyTransakcji : public ::testing::Test {
protected:
    void SetUp() override { zarejestrujKlasyMagazynu(); }
};

} // namespace

TEST_F(TestyTransakcji, EveryCodeAndRegisterThroughEveryTest)
{
    const double rejestry[] = {0, 1, 2, 5, 7};
    for (int kod = -2; kod <= 28; ++kod) {
        for (double rejestr : rejestry) {
            for (const auto& o : oczekiwania) {
                const bool oczekiwane = o.kody.count(kod) && (!o.rejestrPasuje || o.rejestrPasuje(rejestr));
                EXPECT_EQ(wywolaj(o.nazwa, {kod, rejestr}).logiczna(), oczekiwane)
                    << o.nazwa << " kod " << kod << " rejestr " << rejestr;
            }
            if (kod == 25 || kod < 0 || kod > 26) continue;
            EXPECT_EQ(FunkcjeMagazynu::wymaganyKodPL(kod), kodyZPL.count(kod) == 1) << kod;
        }
    }
    // A code that is no whole number is none of the codes.
    for (const auto& o : oczekiwania)
        EXPECT_FALSE(wywolaj(o.nazwa, {21.5, 1}).logiczna()) << o.nazwa;
}

TEST_F(TestyTransakcji, RequiredCountryCodeRaisesForUnknownCodes)
{
    struct Przypadek {
        double kod;
        const char* opis;
    };
    const Przypadek przypadki[] = {
        {25, "Nieobsługiwany typ transakcji 25"},   {27, "Nieobsługiwany typ transakcji 27"},
        {-1, "Nieobsługiwany typ transakcji -1"},   {2.5, "Nieobsługiwany typ transakcji 2.5"},
        {100, "Nieobsługiwany typ transakcji 100"},
    };
    for (const auto& p : przypadki) {
        try {
            wywolaj("wymaganyKodPL", {p.kod});
            ADD_FAILURE() << p.kod;
        } catch (const BladWykonania& b) {
            EXPECT_EQ(std::string(b.what()), p.opis);
        }
    }
    EXPECT_FALSE(wywolaj("wymaganyKodPL", {4}).logiczna());
    EXPECT_TRUE(wywolaj("wymaganyKodPL", {6}).logiczna());
}

TEST_F(TestyTransakcji, ArgumentsLeftOutReadTheCurrentRow)
{
    // Without a table every test works on code 0 and register 0.
    EXPECT_TRUE(wywolaj("ktorakolwiekKrajowa").logiczna());
    EXPECT_FALSE(wywolaj("doWyliczeniaProporcji").logiczna());
    EXPECT_FALSE(wywolaj("samofakturowanie").logiczna());

    testy::TymczasowyKorzen korzen;
    const std::string tabela = (korzen.korzen / "2024" / "DOKUMENT").string();
    TabelaDbf::utworz(tabela + ".DBF", {{"SYMBOL", 'C', 3, 0}, {"TYP_FAKT", 'N', 2, 0}, {"LFAKT_SF", 'L', 1, 0}});
    ASSERT_GT(OTWORZZBIOR(tabela), 0);
    ASSERT_TRUE(RECAPPEND());
    biezacyObszar().ustawPole("SYMBOL", Wartosc("FZ "));
    biezacyObszar().ustawPole("TYP_FAKT", Wartosc(23));
    biezacyObszar().ustawPole("LFAKT_SF", Wartosc(true));
    RECUNLOCK();
    auto ustaw = [](const char* pole, const Wartosc& w) {
        FORCERECLOCK();
        biezacyObszar().ustawPole(pole, w);
        RECUNLOCK();
    };
    // A text argument is no number: each inner test reads the row.
    EXPECT_TRUE(wywolaj("OSS", {"dokument"}).logiczna());
    EXPECT_TRUE(wywolaj("wartosciDokumentuZapisaneWWalucieObcej").logiczna());
    EXPECT_TRUE(wywolaj("wymaganyKodPL").logiczna());
    EXPECT_TRUE(wywolaj("samofakturowanie", {7}).logiczna());
    // No REJESTR column: "FZ " is a purchase document, register 5.
    ustaw("TYP_FAKT", Wartosc(1));
    EXPECT_TRUE(wywolaj("wewnatrzwspolnotoweNabycieTowarow").logiczna());
    EXPECT_FALSE(wywolaj("wewnatrzwspolnotowaDostawaTowarow").logiczna());
    // A register given, the code read from the row.
    EXPECT_TRUE(wywolaj("wewnatrzwspolnotowaDostawaTowarow", {Wartosc(), 1}).logiczna());
    ustaw("SYMBOL", Wartosc("FA "));
    EXPECT_TRUE(wywolaj("wewnatrzwspolnotowaDostawaTowarow").logiczna());
    ustaw("TYP_FAKT", Wartosc(25));
    EXPECT_THROW(wywolaj("wymaganyKodPL"), BladWykonania);
    EXPECT_FALSE(wywolaj("doWyliczeniaProporcji").logiczna());
    ZAMKNIJZBIOR();
}

} // namespace testy_funkcje_magazynu
