// The revenue of a year: the two messages, the lump-sum register for a lump-sum year and
// the annual income computation otherwise, over a year with documents.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KlasyKsiegowe.h"

#include "DaneDokumentow.h"
#include "SkryptowanyRozmowca.h"

#include "DochodRocznyObliczenia.h"
#include "EwidencjaPrzychodow.h"
#include "Wyrazenie.h"

#include <gtest/gtest.h>

using jx::Data;
using jx::Wartosc;
using jx::podstawy::FunkcjeKsiegowe;
using jx::testy::KorzenDokumentow;
using jx::testy::SkryptowanyRozmowca;
using jx::testy::Wiersz;

namespace {

// The year, month and day fill both the separate columns and DATA, so a row's date parts can't
// disagree. KSIEGA is given apart because some cases depend on it, and kwoty adds just the amount
// columns a case needs.
Wiersz dokument(int rok, int miesiac, int dzien, double ksiega, std::vector<std::pair<std::string, Wartosc>> kwoty)
{
    Wiersz w = {
        {"ROK", rok}, {"MIES_KS", miesiac}, {"DZIEN", dzien}, {"DATA", Data(rok, miesiac, dzien)}, {"KSIEGA", ksiega}};
    w.insert(w.end(), kwoty.begin(), kwoty.end());
    return w;
}

class KorzenPrzychodu : public KorzenDokumentow {
public:
    KorzenPrzychodu() : KorzenDokumentow(2024)
    {
        jx::EwidencjaPrzychodow::zarejestrujKlase();
        jx::DochodRocznyObliczenia::zarejestrujKlase();
        // 2023 a lump-sum year, 2024 a tax-book year, 2022 a folder without its company.
        tabela("FIRMA", 2023, {{{"NAZWASKR", "Firma"}, {"RYCZALT", true}}});
        tabela("FIRMA", 2024, {{{"NAZWASKR", "Firma"}, {"RYCZALT", false}}});
        std::filesystem::create_directories(korzen() / "2022");
        // The expected revenue is 100.10 + 50 + 0.02 = 150.12. The row with KSIEGA 0 holds 999 so
        // that counting it by mistake would show at once.
        tabela("DZIENNIK", 2023,
               {dokument(2023, 1, 5, 1, {{"K_7", 100.10}, {"K_9", 50}}), dokument(2023, 12, 31, 6, {{"K_16", 0.02}}),
                dokument(2023, 6, 1, 0, {{"K_7", 999}})});
        // Here the expected sum is 1000 + 20.5 + 0.25 = 1020.75: K_7 and K_8 count, while the 300
        // in K_13 on the row with KSIEGA 13 stays out.
        tabela("DZIENNIK", 2024,
               {dokument(2024, 2, 1, 7, {{"K_7", 1000}, {"K_8", 20.5}}), dokument(2024, 3, 1, 13, {{"K_13", 300}}),
                dokument(2024, 4, 1, 8, {{"K_8", 0.25}})});
    }
};

} // namespace

TEST(PrzychodRoku, RevenueOfALumpSumYearAndOfATaxBookYear)
{
    KorzenPrzychodu korzen;
    const auto ryczaltowy = FunkcjeKsiegowe::przychodRoku(2023);
    ASSERT_TRUE(ryczaltowy);
    EXPECT_DOUBLE_EQ(*ryczaltowy, 150.12);
    const auto ksiegowy = FunkcjeKsiegowe::przychodRoku(2024, false, false);
    ASSERT_TRUE(ksiegowy);
    EXPECT_DOUBLE_EQ(*ksiegowy, 1020.75);
}

TEST(PrzychodRoku, AYearWithoutDataOrWithoutItsCompanyRow)
{
    KorzenPrzychodu korzen;
    SkryptowanyRozmowca rozmowca;
    // 2019 has no folder at all and 2022 has one without a FIRMA table, hence the two different
    // messages. They are scripted in the order of the two calls below, so keep both in step.
    rozmowca.oczekujNiepowodzenia("Nie można obliczyć kwoty przychodu za rok 2019. Brak wprowadzonych danych.")
        .oczekujNiepowodzenia("Nie można obliczyć kwoty przychodu za rok 2022. Nie można odnaleźć roku.");
    EXPECT_EQ(FunkcjeKsiegowe::przychodRoku(2019), std::nullopt);
    EXPECT_EQ(FunkcjeKsiegowe::przychodRoku(2022), std::nullopt);
}

TEST(PrzychodRoku, ByNameAndTheDayOfTheReturnToTheTaxBook)
{
    KorzenPrzychodu korzen;
    jx::podstawy::zarejestrujKlasyKsiegowe();
    EXPECT_DOUBLE_EQ(jx::Wyrazenie::kompiluj("FunkcjeKsiegowe():przychodRoku(2023, .F., .F.)")->oblicz().jakoLiczba(),
                     150.12);
    // The day must not depend on the accounting year that is open: with 2022 and with 2024 set,
    // both the direct call and the call by name give 1 July 2022.
    for (int rok : {2022, 2024}) {
        jx::ZmiennePubliczne::ustaw("RokKsiegowy", rok);
        EXPECT_EQ(FunkcjeKsiegowe::DataPowrotuNaPKPiR(), Data(2022, 7, 1));
        EXPECT_EQ(jx::Wyrazenie::kompiluj("FunkcjeKsiegowe():DataPowrotuNaPKPiR")->oblicz().jakoData(),
                  Data(2022, 7, 1));
    }
}
