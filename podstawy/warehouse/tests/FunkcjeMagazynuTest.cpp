#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/KlasyMagazynu.h"

#include "PomocTabel.h"
#include "RejestrKlas.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

using namespace jx;
using namespace jx::podstawy;

TEST(FunkcjeMagazynu, TransactionTypeTests)
{
    struct Przypadek {
        int typ;
        bool walutaObca;
        bool nabywca;
        bool pozaKrajem;
    };
    const Przypadek przypadki[] = {
        {0, false, false, false},   {1, false, false, false}, {2, false, true, false},   {9, false, true, false},
        {4, false, false, true},    {6, false, false, true},  {26, false, false, true},  {21, true, false, false},
        {22, true, false, false},   {23, true, false, false}, {20, false, false, false}, {24, false, false, false},
        {-21, false, false, false},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(FunkcjeMagazynu::wartosciDokumentuZapisaneWWalucieObcej(p.typ), p.walutaObca) << p.typ;
        EXPECT_EQ(FunkcjeMagazynu::podatnikiemJestNabywca(p.typ), p.nabywca) << p.typ;
        EXPECT_EQ(FunkcjeMagazynu::pozaTerytoriumKraju(p.typ), p.pozaKrajem) << p.typ;
    }
}

TEST(FunkcjeMagazynu, ByNameANumberIsTheTypeItself)
{
    zarejestrujKlasyMagazynu();
    auto test = [](const char* metoda, const Wartosc& typ) {
        const Wartosc a[] = {typ};
        return RejestrKlas::instancja().wywolaj("FunkcjeMagazynu", metoda, a).logiczna();
    };
    EXPECT_TRUE(test("wartosciDokumentuZapisaneWWalucieObcej", 22));
    EXPECT_FALSE(test("wartosciDokumentuZapisaneWWalucieObcej", 21.5)); // no whole number: no type
    EXPECT_TRUE(test("podatnikiemJestNabywca", 9));
    EXPECT_TRUE(test("pozaTerytoriumKraju", 26));
    EXPECT_FALSE(test("pozaTerytoriumKraju", 2));
    // Without a number: the document in the current row, 0 when there is none.
    EXPECT_FALSE(test("podatnikiemJestNabywca", Wartosc()));
    testy::TymczasowyKorzen korzen;
    const std::string tabela = (korzen.korzen / "2024" / "DOKUMENT").string();
    TabelaDbf::utworz(tabela + ".DBF", {{"TYP_FAKT", 'N', 2, 0}});
    ASSERT_GT(OTWORZZBIOR(tabela), 0);
    ASSERT_TRUE(RECAPPEND());
    biezacyObszar().ustawPole("TYP_FAKT", Wartosc(23));
    RECUNLOCK();
    EXPECT_TRUE(test("wartosciDokumentuZapisaneWWalucieObcej", Wartosc()));
    EXPECT_TRUE(test("wartosciDokumentuZapisaneWWalucieObcej", Wartosc("dokument")));
    EXPECT_FALSE(test("podatnikiemJestNabywca", Wartosc()));
    ZAMKNIJZBIOR();
}
