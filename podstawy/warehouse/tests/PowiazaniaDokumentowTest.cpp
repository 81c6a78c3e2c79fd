// Links between the journal and the warehouse over the year's files: the warehouse
// documents of an accounting-document number in every numbering format, the accounting
// documents of a number and of the current row, the KSeF reference copied into the journal,
// and the goods of a warehouse and index, in C++ and by name.

#include "PowiazaniaDokumentow.h"

#include "RejestrKlas.h"
#include "Zbiory.h"
#include "WywolanieMagazynu.h"

#include <gtest/gtest.h>

namespace testy_powiazania_dokumentow {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

// Stands on the OBROTYD row of the key, in a table opened by name.
void stanNaDokumencie(const char* symbol, double numer)
{
    ASSERT_GT(OTWORZZBIOR("OBROTYD", Wartosc(0)), 0);
    while (!biezacyObszar().eof()) {
        if (biezacyObszar().pole("SYMBOL").jakoTekst() == symbol && biezacyObszar().pole("NUMER").jakoLiczba() == numer)
            return;
        biezacyObszar().pomin(1);
    }
    FAIL() << symbol << numer;
}

// {NUMER_DOK, KSEF_REF, KSEF_TYP, KSEF_DATA} of every row of the table.
std::vector<std::vector<std::string>> ksef(const char* tabela)
{
    std::vector<std::vector<std::string>> wynik;
    KontekstZbioru k;
    if (!k.otworz(tabela, Wartosc(0))) return wynik;
    for (; !biezacyObszar().eof(); biezacyObszar().pomin(1)) {
        const ObszarRoboczy& o = biezacyObszar();
        wynik.push_back({ALLTRIM(o.pole("NUMER_DOK").jakoTekst()), ALLTRIM(o.pole("KSEF_REF").jakoTekst()),
                         ALLTRIM(o.pole("KSEF_TYP").jakoTekst()), o.pole("KSEF_DATA").jakoData().dtos()});
    }
    k.zamknij();
    return wynik;
}

} // namespace

TEST(PowiazaniaDokumentow, WarehouseDocumentsOfANumberInEveryFormat)
{
    KorzenMagazynu k;
    dokumentyPowiazan(k);
    sprawdzPrzypadkiDokumentow();
}

TEST(PowiazaniaDokumentow, ByNameTheModesGiveReferencesKeysOrNothing)
{
    KorzenMagazynu k;
    dokumentyPowiazan(k);
    const Wartosc odwolania = wywolaj("wyszukajDokumentMagazynowy", {"PZ 17/03/2024"});
    ASSERT_TRUE(odwolania.jestTablica());
    ASSERT_EQ(odwolania.tablica()->size(), 1u);
    EXPECT_EQ((*(*odwolania.tablica())[0].tablica())[0].jakoTekst(), "OBROTYD");
    EXPECT_EQ((*(*odwolania.tablica())[0].tablica())[1].jakoLiczba(), 11);

    const Wartosc klucze = wywolaj("wyszukajDokumentMagazynowy", {"FA 00002/03/2024", "", 1});
    ASSERT_EQ(klucze.tablica()->size(), 1u);
    const Tablica& klucz = *(*klucze.tablica())[0].tablica();
    ASSERT_EQ(klucz.size(), 5u);
    EXPECT_EQ(klucz[0].jakoTekst(), "OBROTYD");
    EXPECT_EQ(klucz[1].jakoLiczba(), 2024);
    EXPECT_EQ(klucz[2].jakoTekst(), "FA ");
    EXPECT_EQ(klucz[3].jakoLiczba(), 3);
    EXPECT_EQ(klucz[4].jakoLiczba(), 2);

    EXPECT_TRUE(wywolaj("wyszukajDokumentMagazynowy", {"FA 00002/03/2024", "", 2}).tablica()->empty());
    EXPECT_TRUE(wywolaj("wyszukajDokumentMagazynowy", {"FA 00002/03/2024", "WZ "}).tablica()->empty());
}

TEST(PowiazaniaDokumentow, AccountingDocumentsOfANumberTryPrefixesOnlyWhenNothingIsFound)
{
    KorzenMagazynu k;
    dokumentyPowiazan(k);
    sprawdzPrzypadkiWpisow();
    // By name, with the date and the flag.
    EXPECT_EQ(wywolaj("wyszukajDokumentKsiegowy", {"5/2024"}).tablica()->size(), 2u);
    EXPECT_EQ(wywolaj("wyszukajDokumentKsiegowy", {"5/2024", Wartosc(), true}).tablica()->size(), 0u);
    EXPECT_EQ(wywolaj("wyszukajDokumentKsiegowy", {"00002/03/2024", dataFaktury}).tablica()->size(), 1u);
}

TEST(PowiazaniaDokumentow, AccountingDocumentsOfTheCurrentRow)
{
    KorzenMagazynu k;
    dokumentyPowiazan(k);
    {
        // By its invoice number with the invoice date, then by its printable number with the
        // document date; the row stays current.
        stanNaDokumencie("FA ", 1);
        const int obszar = SELECT();
        EXPECT_EQ(wpisy(FunkcjeMagazynu::wyszukajDokumentKsiegowyDlaBiezacegoDokumentu()),
                  (std::vector<Wpis>{{"DZIENNIK", "FA 00001/2024"}}));
        EXPECT_EQ(SELECT(), obszar);
        ZAMKNIJZBIOR();
    }
    {
        stanNaDokumencie("PZ ", 17);
        EXPECT_EQ(wpisy(FunkcjeMagazynu::wyszukajDokumentKsiegowyDlaBiezacegoDokumentu()),
                  (std::vector<Wpis>{{"DZIENNIK", "PZ 17/03/2024"}}));
        ZAMKNIJZBIOR();
    }
    {
        // An accounting document: by its own NUMER_DOK, any date (and so itself).
        ASSERT_GT(OTWORZZBIOR("WPISY", Wartosc(0)), 0);
        EXPECT_EQ(wpisy(FunkcjeMagazynu::wyszukajDokumentKsiegowyDlaBiezacegoDokumentu()),
                  (std::vector<Wpis>{{"WPISY", "FA 5/2024"}}));
        ZAMKNIJZBIOR();
    }
}

TEST(PowiazaniaDokumentow, KsefReferenceGoesIntoAccountingDocumentsWithoutOne)
{
    KorzenMagazynu k;
    dokumentyPowiazan(k);
    k.tabela(
        "OBROTYD",
        {dokument("FA ", 3, 30, "FV/3/03/24",
                  {{"KSEF_REF", "1234567890-20240310-ABCDEF-01"}, {"KSEF_TYP", ""}, {"KSEF_DATA", Data(2024, 3, 11)}}),
         dokument("FA ", 0, 31, "00001/2024")});
    const auto przed = ksef("DZIENNIK");

    // A key that names nothing, and a document without a reference, change nothing.
    FunkcjeMagazynu::ustawKSeFWZaksiegowanymDokumencie(2024, "FA ", 3, 99);
    FunkcjeMagazynu::ustawKSeFWZaksiegowanymDokumencie(2024, "FA ", 0, 31);
    EXPECT_EQ(ksef("DZIENNIK"), przed);

    // By key: FV/3/03/24 in the journal already has its own reference and keeps it; the
    // entered "FA FV/3/03/24" carries the invoice date, not the document date that goes with
    // the printable number, so it is not this document's and stays empty.
    FunkcjeMagazynu::ustawKSeFWZaksiegowanymDokumencie(2024, "FA ", 3, 30);
    EXPECT_EQ(ksef("DZIENNIK"), przed);
    EXPECT_EQ(ksef("WPISY")[1][1], "");

    // From the current row, by name: the documents of its invoice number (with the invoice
    // date) and of its printable number (with the document date) get all three fields.
    k.tabela("DZIENNIK", {wpis("FA 00002/03/2024", dataDokumentu)});
    k.tabela("OBROTYD", {dokument("FA ", 3, 32, "00002/03/2024",
                                  {{"KSEF_REF", "REF-32"}, {"KSEF_TYP", "OFF"}, {"KSEF_DATA", Data(2024, 3, 12)}})});
    stanNaDokumencie("FA ", 32);
    const int obszar = SELECT();
    wywolaj("ustawKSeFWZaksiegowanymDokumencie");
    EXPECT_EQ(SELECT(), obszar);
    ZAMKNIJZBIOR();
    const auto po = ksef("DZIENNIK");
    ASSERT_EQ(po.size(), 6u);
    EXPECT_EQ(po[5], (std::vector<std::string>{"FA 00002/03/2024", "REF-32", "OFF", "20240312"}));
    EXPECT_EQ(po[1], (std::vector<std::string>{"00002/03/2024", "REF-32", "OFF", "20240312"}));
    EXPECT_EQ(po[2], przed[2]);
}

TEST(PowiazaniaDokumentow, GoodsOfAWarehouseAndIndex)
{
    KorzenMagazynu k;
    dokumentyPowiazan(k);
    const auto t = FunkcjeMagazynu::wyszukajTowar("02 ", "MLEKO");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0], (std::pair<std::string, double>{"TOWAR", 2}));
    EXPECT_TRUE(FunkcjeMagazynu::wyszukajTowar("03 ", "MLEKO").empty());
    EXPECT_TRUE(FunkcjeMagazynu::wyszukajTowar("01 ", "MLEKO'--").empty());
    EXPECT_EQ(wywolaj("wyszukajTowar", {"01", "MLEKO"}).tablica()->size(), 1u);
}

} // namespace testy_powiazania_dokumentow
