// The company row kept on the PostgreSQL test server: what cannot be a name, an address, an
// e-mail or an account is refused by the editor's save with the server's row unchanged, and
// an account that is one is stored, as on the year's file.

#include "FirmaTestowa.h"

#include "SkryptowanyRozmowca.h"
#include "TabeleNaSerwerzeTestowym.h"

#include <gtest/gtest.h>

namespace testy_edycja_firmy_dane_sql {

using namespace jx;
using namespace testy_firmy;

namespace {

// The year's company row moved to the server, as the switch to the server moves it.
class FirmaNaSerwerze : public ::testing::Test {
protected:
    void SetUp() override
    {
        WYMAGA_SERWERA_SQL();
        dane_.emplace();
        dane_->firma(osobaFizyczna());
        PULAZBIOROW().zamknijWszystkie();
        serwer_.emplace(std::vector<std::string>{"FIRMA"});
        ASSERT_EQ(serwer_->przenies(), "");
        WybierzTaFirme();
    }
    void TearDown() override
    {
        serwer_.reset();
        dane_.reset();
    }
    std::optional<DaneFirmy> dane_;
    std::optional<testy::TabeleNaSerwerzeTestowym> serwer_;
};

} // namespace

TEST_F(FirmaNaSerwerze, HostileTextIsRefusedAndTheServersRowStaysAsStored)
{
    const auto przed = wierszFirmy(*dane_);
    ASSERT_EQ(RTRIM(przed.at("NAZWASKR")), "Piekarnia");
    for (const WrogiTekst& p : wrogieTeksty()) {
        SCOPED_TRACE(p.opis);
        Sasiedzi sasiedzi;
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia(p.komunikat);
        {
            Otwarty e;
            ASSERT_TRUE(e.e);
            ustawWartosc(e, p.slot, p.wartosc);
            EXPECT_FALSE(e->zapisz());
        }
        EXPECT_TRUE(rozmowca.wszystkiePokazane());
        EXPECT_EQ(wierszFirmy(*dane_), przed);
        EXPECT_TRUE(sasiedzi.konta.empty());
    }
}

// The company row on the server, the year's rows in files: a refused save that would have
// changed the form of taxation changes nothing.
TEST_F(FirmaNaSerwerze, ARefusedSaveWithAChangeOfTheFormChangesNothing)
{
    Sasiedzi sasiedzi;
    odmowaZapisuZeZmianaFormy(*dane_);
}

TEST_F(FirmaNaSerwerze, AccountsThatAreNumbersAreStored)
{
    // A country outside the registry's table is checked by its check digits alone.
    for (const char* konto : {"PL27114020040000300201355387", "DE89370400440532013000", "US70 021000021 123456789"}) {
        SCOPED_TRACE(konto);
        Sasiedzi sasiedzi;
        testy::SkryptowanyRozmowca rozmowca;
        {
            Otwarty e;
            ASSERT_TRUE(e.e);
            ustawWartosc(e, 19, konto);
            EXPECT_TRUE(e->zapisz());
        }
        EXPECT_TRUE(rozmowca.pokazane.empty());
        EXPECT_EQ(RTRIM(dane_->tekst("KONTO")), konto);
    }
}

} // namespace testy_edycja_firmy_dane_sql
