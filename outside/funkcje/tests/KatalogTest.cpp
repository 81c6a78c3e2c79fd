#include "Katalog.h"
#include "PomocTabel.h"
#include "SkryptowanyRozmowca.h"
#include "Zbiory.h"

#include "BladWykonania.h"
#include "Tekst.h"

#include <gtest/gtest.h>

using namespace jx;
using jx::testy::TymczasowyKorzen;
namespace fs = std::filesystem;

namespace {
struct Zamykanie {
    ~Zamykanie()
    {
        PULAZBIOROW().zamknijWszystkie();
        XDLRESETLAZY();
    }
};
} // namespace

TEST(Katalog, EveryEntryMakesATableThatOpens)
{
    TymczasowyKorzen k;
    Zamykanie z;
    ASSERT_FALSE(Katalog::tabele().empty());
    for (const auto& t : Katalog::tabele()) {
        const fs::path p = k.korzen / (t.nazwa + ".DBF");
        ASSERT_NO_THROW(TabelaDbf::utworz(p, t.pola)) << t.nazwa;
        const int n = PULAZBIOROW().otworz(p);
        EXPECT_EQ(PULAZBIOROW().obszar(n)->liczbaPol(), t.pola.size()) << t.nazwa;
        for (const auto& w : t.dane) { // built-in rows fit their columns
            ObszarRoboczy& o = *PULAZBIOROW().obszar(n);
            o.dopisz();
            for (const auto& [pole, wartosc] : w) EXPECT_NO_THROW(o.ustawPole(pole, wartosc)) << t.nazwa << "." << pole;
            o.odblokujRekordy();
        }
        PULAZBIOROW().zamknij(n);
    }
}

TEST(Katalog, TablesTheFirstFlowsNeedAreThere)
{
    for (const char* nazwa : {"FIRMA", "WSPOLNIK", "FUNKCJE", "KLAWISZE", "KONTROLA"})
        EXPECT_NE(Katalog::tabela(nazwa), nullptr) << nazwa;
    EXPECT_FALSE(XDLISSINGLETABLE("FIRMA"));
    EXPECT_TRUE(Katalog::tabela("firma")->pole("ZAWIESZONA")->dlugosc == 12);
    EXPECT_GE(XDLLENGTH("FIRMA", "FORMAT_FA"), 24);
    EXPECT_EQ(XDLFILL("ab", "FIRMA", "WSP_SPVPPS"), "a");
}
