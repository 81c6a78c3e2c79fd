// The company's VAT-rate sets read from STVAT in files and on the SQL server (where the data
// root keeps no STVAT file at all), and the dates before the company's first own set, which
// keep the built-in sets.

#include "TabelaStawek.h"

#include "FormaDanych.h"
#include "SkryptowanyRozmowca.h"

#include <gtest/gtest.h>

namespace testy_zestawy_stawek_sql {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

using Pary = std::vector<std::pair<int, std::string>>;

const Pary ZESTAW_1992 = {{22, "22"}, {7, "7"}, {12, "12"}, {3, "3"}, {0, "0"}, {-1, "0"}, {-2, "0"}};
const Pary ZESTAW_2011 = {{22, "23"}, {7, "8"}, {12, "4"}, {3, "5"}, {0, "0"}, {-1, "0"}, {-2, "0"}};
const Pary ZESTAW_2025 = {{22, "21"}, {7, "8"}, {12, "5"}, {3, "3"}, {0, "0"}, {-1, "0"}, {-2, "0"}};

class ZestawyStawek : public ::testing::TestWithParam<Forma> {
protected:
    void SetUp() override
    {
        FORMA_WYMAGA_SERWERA(GetParam());
        StawkiVAT::resetuj();
    }
    void TearDown() override
    {
        KontekstZbioru::zamknijWszystkie();
        forma.zakoncz();
        StawkiVAT::resetuj();
    }
    static Pary naDzien(const Data& d) { return kodyIProcenty(StawkiVAT::Stawki(testy::naDzien(d))); }

    TymczasowyKorzen korzen{2025};
    FormaDanych forma{GetParam()};
};

} // namespace

TEST_P(ZestawyStawek, TheCompanysSetsAreReadWhereTheTableLivesAndEarlierDatesKeepTheBuiltInSets)
{
    SkryptowanyRozmowca r; // read without a word
    // Before the company has a set of its own: the built-in sets.
    StawkiVAT::wczytaj();
    const Pary dokument2020 = naDzien(Data(2020, 6, 15));
    ASSERT_EQ(dokument2020, ZESTAW_2011);

    // Its first set, from 1 January 2025; on the server the data root keeps no STVAT file.
    dopiszDoSTVAT({{Data(2025, 1, 1), {21, 8, 5, 3, 0}}});
    forma.przeniesNaSerwer({"STVAT"});
    if (forma.naSerwerze()) {
        ASSERT_TRUE(std::filesystem::remove(sciezkaTabeli("STVAT")));
    }
    StawkiVAT::wczytaj();

    struct Przypadek {
        Data dzien;
        Pary stawki;
    };
    const Przypadek przypadki[] = {
        {Data(2025, 2, 15), ZESTAW_2025},  {Data(2025, 1, 1), ZESTAW_2025},   {Data(2024, 12, 31), ZESTAW_2011},
        {Data(2020, 6, 15), dokument2020}, {Data(2010, 12, 31), ZESTAW_1992},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(naDzien(p.dzien), p.stawki) << p.dzien.iso();
    EXPECT_EQ(StawkiVAT::wartosc(22, testy::naDzien(Data(2025, 2, 15))).tekst(), "21");
}

INSTANTIATE_TEST_SUITE_P(Formy, ZestawyStawek, ::testing::Values(Forma::Pliki, Forma::Serwer), nazwaFormy);

} // namespace testy_zestawy_stawek_sql
