// The long texts of warehouse documents on the year files: a text given is written into the
// current row's field and given back, none reads the field; the description can have the
// invoice's variables replaced when it is read.

#include "warehouse/FunkcjeMagazynu.h"

#include "LancuchKorekt.h"

#include "Magazyn.h"
#include "RejestrKlas.h"
#include "ZamienZmienne.h"
#include "WywolanieMagazynu.h"

#include <gtest/gtest.h>

namespace testy_teksty_magazynu {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

TEST(TekstyMagazynu, EachTextIsReadAndWrittenOnItsRow)
{
    KorzenMagazynu k;
    lancuchKorekt(k, false);
    k.stanNa("OBROTYT", 2);
    using Dostep = std::string (*)(const std::optional<std::string>&);
    const std::pair<const char*, Dostep> pola[] = {{"NAZWA", &FunkcjeMagazynu::NAZWA},
                                                   {"NAZWA_RZ", &FunkcjeMagazynu::NAZWA_RZ},
                                                   {"SWW", &FunkcjeMagazynu::SWW},
                                                   {"SWW_RZ", &FunkcjeMagazynu::SWW_RZ},
                                                   {"OPIS_RZ", &FunkcjeMagazynu::OPIS_RZ}};
    for (const auto& [pole, dostep] : pola) {
        SCOPED_TRACE(pole);
        EXPECT_EQ(ALLTRIM(dostep(std::nullopt)), ALLTRIM(biezacyObszar().pole(pole).jakoTekst()));
        ASSERT_TRUE(RECLOCK());
        EXPECT_EQ(dostep(std::string("Żółć ") + pole), std::string("Żółć ") + pole);
        RECUNLOCK();
        EXPECT_EQ(ALLTRIM(biezacyObszar().pole(pole).jakoTekst()), std::string("Żółć ") + pole);
        // By name a value that is no text reads.
        EXPECT_EQ(ALLTRIM(wywolaj(pole, {5}).jakoTekst()), std::string("Żółć ") + pole);
    }
    EXPECT_EQ(FunkcjeMagazynu::OPIS(), "Opis pozycji B: źdźbło");

    // The header's texts.
    k.stanNa("OBROTYD", 2);
    ASSERT_TRUE(RECLOCK());
    EXPECT_EQ(wywolaj("POWOD_K", {"Zwrot części towaru - uszkodzenie"}).jakoTekst(),
              "Zwrot części towaru - uszkodzenie");
    EXPECT_EQ(FunkcjeMagazynu::PODZWO_F(std::string("art. 43 ust. 1 pkt 18")), "art. 43 ust. 1 pkt 18");
    EXPECT_EQ(FunkcjeMagazynu::OPIS(std::string("Nagłówek"), "OBROTYD"), "Nagłówek");
    RECUNLOCK();
    EXPECT_EQ(FunkcjeMagazynu::POWOD_K(), "Zwrot części towaru - uszkodzenie");
    EXPECT_EQ(FunkcjeMagazynu::PODZWO_F(), "art. 43 ust. 1 pkt 18");
    EXPECT_EQ(wywolaj("OPIS", {Wartosc(), "OBROTYD"}).jakoTekst(), "Nagłówek");
}

TEST(TekstyMagazynu, VariablesOfTheInvoiceAreReplacedOnReading)
{
    KorzenMagazynu k;
    lancuchKorekt(k, false);
    Magazyn::inicjalizujZmienne(); // the warehouse module's classes, as at start-up
    k.stanNa("OBROTYD", 1);
    ASSERT_TRUE(RECLOCK());
    biezacyObszar().ustawPole("NAZWA_SKR", "Hurtownia Łódź");
    biezacyObszar().ustawPole("TERMIN", Data(2024, 11, 19));
    const std::string wzor = "Faktura %faktura% z %DATA%, płatna do %Termin%; %kontrahent% - 100% %brak%";
    // A text written with substitution on is written and given back as it is.
    EXPECT_EQ(FunkcjeMagazynu::OPIS(wzor, "OBROTYD", true), wzor);
    RECUNLOCK();
    EXPECT_EQ(biezacyObszar().pole("OPIS").jakoTekst(), wzor);
    const std::string zamieniony = "Faktura 1/2024 z " + DTOC(Data(2024, 11, 5)) + ", płatna do " +
                                   DTOC(Data(2024, 11, 19)) + "; Hurtownia Łódź - 100% %brak%";
    EXPECT_EQ(FunkcjeMagazynu::OPIS(std::nullopt, "OBROTYD", true), zamieniony);
    EXPECT_EQ(wywolaj("OPIS", {Wartosc(), "OBROTYD", true}).jakoTekst(), zamieniony);
    EXPECT_EQ(FunkcjeMagazynu::OPIS(std::nullopt, "OBROTYD"), wzor);

    // On a line the variables are those of the line's invoice.
    k.stanNa("OBROTYT", 1);
    ASSERT_TRUE(RECLOCK());
    FunkcjeMagazynu::OPIS(std::string("Do faktury %FAKTURA%"));
    RECUNLOCK();
    EXPECT_EQ(FunkcjeMagazynu::OPIS(std::nullopt, "OBROTYT", true), "Do faktury 1/2024");
    EXPECT_EQ(FunkcjeMagazynu::danePozycjiDoKorekty(false).opis, "Do faktury %FAKTURA%");
}

TEST(TekstyMagazynu, ReplacerLeavesWhatIsNoVariable)
{
    ZamienZmienne z;
    z.dodaj("kwota", Wartosc("12,50 zł"));
    z.dodaj("nazwa", Wartosc("%kwota%"));
    const std::pair<const char*, const char*> przypadki[] = {
        {"", ""},
        {"bez zmiennych", "bez zmiennych"},
        {"%KWOTA%", "12,50 zł"},
        {"rabat 5% i %kwota%", "rabat 5% i 12,50 zł"},
        {"%nazwa%", "%kwota%"}, // a value put in is not searched again
        {"%kwota", "%kwota"},
        {"%%kwota%%", "%12,50 zł%"},
    };
    for (const auto& [tekst, wynik] : przypadki)
        EXPECT_EQ(z.zmienTekst(tekst), wynik) << tekst;
}

} // namespace testy_teksty_magazynu
