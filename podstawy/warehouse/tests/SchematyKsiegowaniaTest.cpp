// Booking schemes and lump-sum rates of goods with their warehouse's fallback, and the
// schemes of a document's lines.

#include "warehouse/FunkcjeMagazynu.h"

#include "DaneMagazynu.h"

#include "RejestrKlas.h"
#include "WywolanieMagazynu.h"

#include <gtest/gtest.h>

namespace testy_schematy_ksiegowania {

using namespace jx;
using namespace jx::podstawy;
using jx::testy::KorzenMagazynu;

namespace {

// Warehouse 01 with scheme M and rate 8.5, warehouse 02 with neither; goods A (own scheme A,
// rate 3), B (blank scheme, rate 0) in 01, C (none) in 02, D in the warehouse 03 that has no row.
void magazyny(KorzenMagazynu& k)
{
    k.tabela("MAGAZYN", {{{"MAGAZYN", "01 "}, {"SCHEMATKS", "M"}, {"STAWKAR", 8.5}}, {{"MAGAZYN", "02 "}}});
    k.tabela("TOWAR", {{{"MAGAZYN", "01 "}, {"INDEX", "A"}, {"SCHEMATKS", "A"}, {"STAWKAR", 3}},
                       {{"MAGAZYN", "01 "}, {"INDEX", "B"}, {"SCHEMATKS", "   "}, {"STAWKAR", 0}},
                       {{"MAGAZYN", "02 "}, {"INDEX", "C"}},
                       {{"MAGAZYN", "03 "}, {"INDEX", "D"}, {"SCHEMATKS", "D"}}});
}

} // namespace

TEST(SchematyKsiegowania, GoodsFallBackOnTheirWarehouse)
{
    KorzenMagazynu k;
    magazyny(k);
    struct Przypadek {
        const char* magazyn;
        const char* indeks;
        const char* schemat;
        double stawka;
    };
    const Przypadek przypadki[] = {
        {"01 ", "A", "A", 3},   // own values, whatever the warehouse has
        {"01 ", "B", "M", 8.5}, // blank and 0: the warehouse's
        {"02 ", "C", "", 0},    // neither has one
        {"01 ", "X", "M", 8.5}, // no goods card: the warehouse's
        {"03 ", "D", "D", 0},   // no warehouse row
        {"04 ", "Y", "", 0},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(wywolaj("schematKsiegowaniaTowaru", {p.magazyn, p.indeks}).tekst(), p.schemat) << p.indeks;
        EXPECT_EQ(wywolaj("stawkaRyczaltuTowaru", {p.magazyn, p.indeks}).liczba(), p.stawka) << p.indeks;
    }
    EXPECT_EQ(wywolaj("schematKsiegowaniaMagazynu", {"01 "}).tekst(), "M");
    EXPECT_EQ(wywolaj("stawkaRyczaltuMagazynu", {"01 "}).liczba(), 8.5);
    EXPECT_EQ(wywolaj("stawkaRyczaltuMagazynu", {"09 "}).liczba(), 0);
}

TEST(SchematyKsiegowania, DocumentListsEachSchemeOnceInLineOrder)
{
    KorzenMagazynu k;
    magazyny(k);
    auto linia = [](double numer, const char* magazyn, const char* indeks) {
        return testy::Wiersz{{"ROK", 2024},    {"SYMBOL", "FA "},    {"MIESIAC", 0},
                             {"NUMER", numer}, {"MAGAZYN", magazyn}, {"INDEX", indeks}};
    };
    k.tabela("OBROTYT", {linia(1, "01 ", "B"), linia(1, "01 ", "A"), linia(1, "01 ", "X"), linia(1, "01 ", "A"),
                         linia(2, "02 ", "C"), linia(2, "02 ", "C"), linia(3, "01 ", "A")});
    k.tabela("OBROTYD", {{{"ROK", 2024}, {"SYMBOL", "FA "}, {"NUMER", 9}}});
    k.stanNa("OBROTYD");
    const int obszar = SELECT();

    auto schematy = [](double numer) {
        std::vector<std::string> s;
        const Wartosc w = wywolaj("schematyKsiegowaniaDokumentu", {2024, "FA ", 0, numer});
        for (std::size_t i = 1; i <= w.dlugosc(); ++i)
            s.push_back(w[i].tekst());
        return s;
    };
    // The company does not book with schemes: nothing for every document.
    EXPECT_TRUE(schematy(1).empty());
    KorzenMagazynu::firma({{"KsiegujPrzyUzyciuSchematowKsiegowych", true}});
    EXPECT_EQ(schematy(1), (std::vector<std::string>{"M", "A"}));
    EXPECT_EQ(schematy(2), (std::vector<std::string>{""}));
    EXPECT_TRUE(schematy(4).empty());
    EXPECT_EQ(SELECT(), obszar);
    EXPECT_EQ(biezacyObszar().pole("NUMER").jakoLiczba(), 9);
}

} // namespace testy_schematy_ksiegowania
