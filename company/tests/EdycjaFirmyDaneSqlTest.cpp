// The company row kept on the PostgreSQL test server: what cannot be a name, an address, an
// e-mail or an account is refused by the editor's save with the server's row unchanged, and
// an account that is one is stored, as on the year's file.

#include "FirmaTestowa.h"

#include "parties/KontrolaDanych.h"

#include "SkryptowanyRozmowca.h"
#include "TabeleNaSerwerzeTestowym.h"
#include "TabeleSql.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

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
    for (const char* konto : {"PL27114020040000300201355387", "DE89370400440532013000", "GB82 WEST 1234 5698 7654 32"}) {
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

// An account or an address pasted from a web page or a PDF, in files and on the server: its
// no-break blanks, dashes and the blank before it are cleaned and the clean value is stored; a
// character that is none of the number's stays and the save is refused naming the field, never
// with the paste dropped and the old value saved in silence.
TEST(EdycjaFirmyWklejanie, PastedIdentifiersAreStoredCleanOrRefusedByNameInBothModes)
{
    struct Przypadek {
        int slot;
        const char* kolumna;
        std::string wklejone;
        std::string zapisane; // what the column holds after the save
        std::string blad;     // the refusal, when the save is refused
    };
    // A paste longer than the line's own default is neither cut nor told by a cut length.
    const std::size_t dlugoscNazwy = podstawy::KontrolaDanych::dlugoscKolumny("FIRMA", "NAZWASKR");
    const Przypadek przypadki[] = {
        {19, "KONTO", "PL27\u00a01140\u00a02004\u00a00000\u00a03002\u00a00135\u00a05387",
         "PL27 1140 2004 0000 3002 0135 5387", ""},
        {19, "KONTO", "PL27-1140-2004-0000-3002-0135-5387", "PL27 1140 2004 0000 3002 0135 5387", ""},
        {20, "KONTO_VAT", "\u2002PL27\u20131140\u20132004\u20130000\u20133002\u20130135\u20135387\u00a0",
         "PL27 1140 2004 0000 3002 0135 5387", ""},
        {43, "EMAIL", " biuro@firma.pl", "biuro@firma.pl", ""},
        {125, "BDO", "\u00a0000\u00a0012\u202f345\u00a0", "000012345", ""},
        {127, "KRS", "\u20020000\u2013012\u00a0345", "0000012345", ""},
        {223, "EMAIL_US", "\u00a0kontakt@firma.pl\t", "kontakt@firma.pl", ""},
        {19, "KONTO", "PL27/1140/2004/0000/3002/0135/5387", "PL61109010140000071219812874",
         "Pole \"Konto\" " + kZlyRachunek + "w polskim numerze rachunku mogą być tylko cyfry."},
        {43, "EMAIL", "biuro @firma.pl", "",
         "Pole \"E-mail\" zawiera tekst, który nie jest adresem e-mail (na przykład biuro@firma.pl)."},
        {1, "NAZWASKR", std::string(40000, 'P'), "",
         "Pole \"Nazwa skrócona\" ma 40000 znaków, a można w nim zapisać najwyżej " +
             liczbaZnakow(static_cast<long long>(dlugoscNazwy)) + "."},
    };
    for (const bool naSerwerze : {false, true}) {
        SCOPED_TRACE(naSerwerze ? "serwer" : "pliki");
        if (naSerwerze) WYMAGA_SERWERA_SQL();
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE(p.wklejone.substr(0, 40));
            DaneFirmy dane;
            dane.firma(osobaFizyczna());
            std::optional<testy::TabeleNaSerwerzeTestowym> serwer;
            if (naSerwerze) {
                PULAZBIOROW().zamknijWszystkie();
                serwer.emplace(std::vector<std::string>{"FIRMA"});
                ASSERT_EQ(serwer->przenies(), "");
                WybierzTaFirme();
            }
            const auto przed = wierszFirmy(dane);
            Sasiedzi sasiedzi;
            testy::SkryptowanyRozmowca rozmowca;
            if (!p.blad.empty()) rozmowca.oczekujNiepowodzenia(p.blad);
            {
                Otwarty e;
                ASSERT_TRUE(e.e);
                auto* pole = dynamic_cast<PoleTekstowe*>(e.pole(p.slot));
                ASSERT_NE(pole, nullptr);
                pole->linia()->setFocus();
                pole->linia()->selectAll();
                QApplication::clipboard()->setText(QString::fromStdString(p.wklejone));
                pole->linia()->paste();
                EXPECT_EQ(e->zapisz(), p.blad.empty());
            }
            EXPECT_TRUE(rozmowca.wszystkiePokazane());
            if (p.blad.empty())
                EXPECT_EQ(RTRIM(dane.tekst(p.kolumna)), p.zapisane);
            else
                EXPECT_EQ(wierszFirmy(dane), przed) << "nothing written";
        }
    }
}

// The company's NIP corrected in the editor after the move, its row on the server or in its files:
// the server records it as the company's NIP, and the next start opens the company's books.
TEST(EdycjaFirmyNip, ANipCorrectedAfterTheMoveIsTheCompanysOnTheServerAndTheNextStartOpensItsBooks)
{
    WYMAGA_SERWERA_SQL();
    const std::string poprawiony = "1234563218";
    for (const bool firmaNaSerwerze : {true, false}) {
        SCOPED_TRACE(firmaNaSerwerze ? "FIRMA on the server" : "FIRMA in files");
        DaneFirmy dane;
        dane.firma(osobaFizyczna());
        PULAZBIOROW().zamknijWszystkie();
        testy::TabeleNaSerwerzeTestowym serwer(firmaNaSerwerze ? std::vector<std::string>{"FIRMA", "WPISY"}
                                                               : std::vector<std::string>{"WPISY"});
        ASSERT_EQ(serwer.przenies(), "");
        WybierzTaFirme();
        const std::string numer = std::to_string(idFirmySql());
        auto& p = PolaczenieSql::biezace();
        {
            Sasiedzi sasiedzi;
            testy::SkryptowanyRozmowca rozmowca;
            Otwarty e;
            ASSERT_TRUE(e.e);
            ustawWartosc(e, 3, poprawiony);
            EXPECT_TRUE(e->zapisz());
        }
        EXPECT_EQ(RTRIM(dane.tekst("NIP")), poprawiony);
        EXPECT_EQ(p.wykonaj("SELECT nip FROM jx_firmy WHERE firma_id = $1", {numer}).tekst(0, 0), poprawiony);
        // The next start: a new manager proves the data root again.
        PULAZBIOROW().zamknijWszystkie();
        p.rozlacz();
        auto menedzer = std::make_shared<SqlManager>();
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer));
        EXPECT_EQ(menedzer->Connect(true), "");
        EXPECT_EQ(std::to_string(idFirmySql()), numer);
    }
}

} // namespace testy_edycja_firmy_dane_sql
