// Keys and printable numbers of documents and goods, the goods name and the parse of an
// order reference.

#include "warehouse/FunkcjeMagazynu.h"

#include "DaneMagazynu.h"

#include "RejestrKlas.h"
#include "WywolanieMagazynu.h"

#include <gtest/gtest.h>

namespace testy_klucze_dokumentow {

using namespace jx;
using namespace jx::podstawy;
using jx::testy::KorzenMagazynu;

// The document key is four characters of year, three of symbol, two of month and five of number,
// the last two right-aligned with spaces. Month 3 and number 17 therefore become " 3" and "   17".
TEST(KluczeDokumentow, KeysHaveTheirFixedLayout)
{
    using F = FunkcjeMagazynu;
    struct Przypadek {
        std::string klucz;
        std::string oczekiwany;
    };
    // Unlike kluczDokumentu, indeksDokumentu writes a trailing plus as a space, so WZ+ and WZ with
    // the same numbers get one index value. Goods and production keys hold the warehouse in three
    // characters and the index in thirty; the norm key joins two such pairs, 66 characters in all.
    const Przypadek przypadki[] = {
        {F::kluczDokumentu(2024, "PZ ", 3, 17), "2024PZ  3   17"},
        // A short symbol padded to three; the order key keeps it as given.
        {F::kluczDokumentu(2024, "PZ", 3, 17), "2024PZ  3   17"},
        {F::kluczZamowienia(2024, "PZ", 3, 17), "2024PZ 3   17"},
        {F::kluczOferty(2024, "OF ", 12, 12345), "2024OF 1212345"},
        {F::kluczDokumentu(2024, "WZ+", 0, 5), "2024WZ+ 0    5"},
        {F::indeksDokumentu(2024, "WZ+", 0, 5), "2024WZ  0    5"},
        {F::indeksDokumentu(2024, "WZ ", 0, 5), "2024WZ  0    5"},
        {F::indeksDokumentu(2024, "MM+", 1, 1), "2024MM  1    1"},
        {F::kluczSzablonu("Abonament"), "Abonament" + std::string(16, ' ')},
        {F::kluczTowaru("01", "ABC"), "01 ABC" + std::string(27, ' ')},
        {F::kluczProdukcji("01", "ABC"), "01 ABC" + std::string(27, ' ')},
        {F::kluczNormProdukcji("01", "ABC", "2", "X"), "01 ABC" + std::string(27, ' ') + "2  X" + std::string(29, ' ')},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(p.klucz, p.oczekiwany);
    // 4 + 3 + 2 + 5 characters: short months and numbers must not shorten the key.
    EXPECT_EQ(F::kluczDokumentu(2024, "PZ ", 3, 17).size(), 14u);
    EXPECT_EQ(F::kluczTowaru("01", "ABC").size(), 33u);
}

TEST(KluczeDokumentow, PrintableNumbers)
{
    using F = FunkcjeMagazynu;
    // The symbol loses its padding and one space follows it, even when it is empty. The month is
    // printed with two digits, and month 0 drops out together with its slash, as in "BO 1/2024".
    EXPECT_EQ(F::pelenNumer(2024, "PZ ", 3, 17), "PZ 17/03/2024");
    EXPECT_EQ(F::pelenNumer(2024, "BO ", 0, 1), "BO 1/2024");
    EXPECT_EQ(F::pelenNumer(2024, "", 3, 17), " 17/03/2024");
    EXPECT_EQ(F::numerZamowienia(2024, "ZO ", 0, 5), "ZO 5/2024");
    EXPECT_EQ(F::numerOferty(2024, "OF ", 11, 2), "OF 2/11/2024");
    EXPECT_EQ(F::uproszczonyNumer(2024, 3, 17), "17/03/2024");
    EXPECT_EQ(F::uproszczonyNumer(2024, 0, 17), "17/2024");
    // Given parts need no row.
    EXPECT_EQ(F::numerDokumentu(2024, std::string("FA "), 0, 1, std::string(" 12/2024 ")), "FA 12/2024");
    // For WZ the invoice text passed is ignored: the result is built from 7, 3 and 2024, where FA
    // above printed the trimmed invoice text in place of its number 1.
    EXPECT_EQ(F::numerDokumentu(2024, std::string("WZ "), 3, 7, std::string("12/2024")), "WZ 7/03/2024");
    // By name a symbol left out is an empty text.
    KorzenMagazynu k;
    EXPECT_EQ(wywolaj("pelenNumer", {2024, Wartosc(), 3, 17}).tekst(), " 17/03/2024");
}

TEST(KluczeDokumentow, NumbersOfTheCurrentHeader)
{
    KorzenMagazynu k;
    k.tabela("OBROTYD", {{{"ROK", 2024}, {"SYMBOL", "FA "}, {"MIESIAC", 0}, {"NUMER", 12}, {"FAKTURA", "12/2024"}},
                         {{"ROK", 2024}, {"SYMBOL", "WZ "}, {"MIESIAC", 3}, {"NUMER", 7}, {"FAKTURA", "5/2024"}},
                         {{"ROK", 2024}, {"SYMBOL", "FA+"}, {"MIESIAC", 0}, {"NUMER", 4}, {"FAKTURA", "4/2024"}},
                         {{"ROK", 2024}, {"SYMBOL", "BO "}, {"MIESIAC", 0}, {"NUMER", 1}}});
    struct Przypadek {
        std::uint32_t rekord;
        std::string numer;
        std::string doSortowania;
    };
    // The sortable form puts the year first, then a two-digit month and a five-digit number, so
    // that comparing texts follows the numbers within a symbol; month 0 stays as 00. FA is the
    // exception and keeps its printed invoice number in both forms, while FA+ is built from its
    // parts.
    const Przypadek przypadki[] = {
        {1, "FA 12/2024", "FA 12/2024"},
        {2, "WZ 7/03/2024", "WZ 2024/03/00007"},
        {3, "FA+ 4/2024", "FA+ 2024/00/00004"},
        {4, "BO 1/2024", "BO 2024/00/00001"},
    };
    for (const auto& p : przypadki) {
        k.stanNa("OBROTYD", p.rekord);
        EXPECT_EQ(wywolaj("numerDokumentu").tekst(), p.numer) << p.rekord;
        EXPECT_EQ(wywolaj("numerDokumentuDoSortowania").tekst(), p.doSortowania) << p.rekord;
        ZAMKNIJZBIOR();
    }
    // Some parts given, the others from the row.
    k.stanNa("OBROTYD", 2);
    // A month of 0 counts as given and replaces the row's 3; nil is what falls back to the row.
    EXPECT_EQ(wywolaj("numerDokumentu", {Wartosc(), Wartosc(), 0}).tekst(), "WZ 7/2024");
    // The symbol given decides the source: as FA, the row prints its FAKTURA, "5/2024", and not
    // its NUMER 7.
    EXPECT_EQ(wywolaj("numerDokumentu", {Wartosc(), "FA ", Wartosc(), Wartosc(), Wartosc()}).tekst(), "FA 5/2024");
    ZAMKNIJZBIOR();
}

TEST(KluczeDokumentow, GoodsNameAndItsCallersArea)
{
    KorzenMagazynu k;
    k.tabela("TOWAR", {{{"MAGAZYN", "01 "}, {"INDEX", "ABC"}, {"NAZWA", "  Śruba M6  "}}});
    k.tabela("OBROTYD", {{{"ROK", 2024}, {"SYMBOL", "PZ "}, {"NUMER", 3}}});
    k.stanNa("OBROTYD");
    // Remembered because the lookups below read TOWAR while OBROTYD is the caller's selected area.
    const int obszar = SELECT();
    EXPECT_EQ(wywolaj("nazwaTowaru", {"01 ", "ABC"}).tekst(), "Śruba M6");
    // An unknown index, a warehouse that is not a text and a missing index each give an empty
    // name, not an error.
    EXPECT_EQ(wywolaj("nazwaTowaru", {"01 ", "XYZ"}).tekst(), "");
    EXPECT_EQ(wywolaj("nazwaTowaru", {1, "ABC"}).tekst(), "");
    EXPECT_EQ(wywolaj("nazwaTowaru", {"01 "}).tekst(), "");
    EXPECT_EQ(SELECT(), obszar);
    // The caller's area must also still stand on its own row, not merely be selected again.
    EXPECT_EQ(biezacyObszar().pole("NUMER").jakoLiczba(), 3);
}

TEST(KluczeDokumentow, OrderReferenceParse)
{
    KorzenMagazynu k;
    // Called by name, the result is an array read from 1: the number first, then the date that
    // followed "z dnia".
    const Wartosc z = wywolaj("parsujNumerZamowienia", {"ZO 5/2024 z dnia 01.03.2024"});
    EXPECT_EQ(z[1].tekst(), "ZO 5/2024");
    EXPECT_EQ(z[2].data(), Data(2024, 3, 1));
    // Without "z dnia" the whole text is the number and the date stays empty.
    const Wartosc bez = wywolaj("parsujNumerZamowienia", {"ZO 5/2024"});
    EXPECT_EQ(bez[1].tekst(), "ZO 5/2024");
    EXPECT_TRUE(bez[2].data().pusta());
    // The C++ call returns a pair. Spaces around both parts are dropped, and a date written year
    // first is read as well.
    const auto [numer, data] = FunkcjeMagazynu::parsujNumerZamowienia("  ZO 6/2024   z dnia  2024-03-02 ");
    EXPECT_EQ(numer, "ZO 6/2024");
    EXPECT_EQ(data, Data(2024, 3, 2));
}

} // namespace testy_klucze_dokumentow
