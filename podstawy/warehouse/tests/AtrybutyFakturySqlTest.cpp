// The invoice print attributes and the bank accounts with their tables kept on a real
// PostgreSQL server (the throw-away cluster of the SQL tests): the same answers as from the
// table files.

#include "warehouse/FunkcjeMagazynu.h"

#include "DokumentyMagazynu.h"

#include "SerwerSqlTestowy.h"
#include "SkryptowanyRozmowca.h"
#include "TabeleNaSerwerzeTestowym.h"

#include <gtest/gtest.h>

namespace testy_atrybuty_faktury_sql {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

// Fills five tables so that the questions in odpowiedzi get differing answers. FA 1 has the fund
// marker, GTU codes and a negative advance line, FA 2 has a 5% discount, KFA 3 corrects FA 2, and
// PA 4 is a receipt without lines.
void dane(KorzenMagazynu& k)
{
    auto l = [](const char* symbol, double numer, const char* indeks, double ilosc, double rabat, const char* gtu,
                const char* nazwa) {
        Wiersz w = pozycja("01 ", indeks, ilosc, 100, rabat, 23);
        w.push_back({"GTU", gtu});
        w.push_back({"NAZWA", nazwa});
        return linia(symbol, numer, w);
    };
    k.tabela("OBROTYT", {l("FA ", 1, "A", 1, 0, "6", "Towar"), l("FA ", 1, "B", 1, 0, "", "Towar"),
                         l("FA ", 1, "Z", -1, 0, "12", "Rozliczenie zaliczki"), l("FA ", 2, "A", 1, 5, "", "Towar"),
                         l("KFA", 3, "A", 0, 0, "", "Towar")});
    k.tabela(
        "OBROTYD",
        {naglowek("FA ", 1, maj2024, {{"OPIS", "Akcja %funduszPromocji%"}, {"PRZED_HAND", "JK"}}),
         naglowek("FA ", 2, maj2024, {{"PRZED_HAND", "XX"}}),
         naglowek("KFA", 3, maj2024, {{"KROK", 2024}, {"KSYMBOL", "FA "}, {"KMIESIAC", 0}, {"KNUMER", 2}}),
         naglowek(
             "PA ", 4, maj2024,
             {{"LPARA", true}, {"LFISK", true}, {"NIP", "7251801126"}, {"DATA_FAKT", maj2024}, {"WARTOSC_F", 450}})});
    // Line B of FA 1 has a blank code of its own, so its group 7 can come only from this row.
    k.tabela("TOWAR", {{{"MAGAZYN", "01 "}, {"INDEX", "B"}, {"GTU", 7}}});
    k.tabela("PRZEDHAN", {{{"PRZED_HAND", "JK"}, {"NAZWISKO", "Kowalczyk"}, {"IMIE", "Łucja"}}});
    k.tabela("KONTAB", {{{"KONTO", "11 1111"}, {"WALUTA", "PLN"}, {"DRUKWAL", true}, {"BANK", "Bank Śląski"}},
                        {{"KONTO", "22 2222"}, {"WALUTA", "EUR"}, {"DRUKWAL", true}, {"SWIFT", "EUROPLPX"}},
                        {{"KONTO", "33 3333"}, {"WALUTA", "EUR"}, {"DRUKZAW", true}}});
}

// Every answer as one list of texts.
std::vector<std::string> odpowiedzi()
{
    std::vector<std::string> w;
    // With both discount switches on, the discount answer depends on the lines read and not on the
    // settings alone.
    KorzenMagazynu::firma({{"drukujRabat", true}, {"drukujRabatNiezerowy", true}, {"kartotekaTowarow", false}});
    for (double numer : {1.0, 2.0, 3.0, 4.0}) {
        const char* symbol = numer == 3 ? "KFA" : numer == 4 ? "PA " : "FA ";
        const KluczMagazynowy k{2024, symbol, 0, numer};
        w.push_back(FunkcjeMagazynu::funduszPromocji(2024, std::string(symbol), 0, numer).tekst());
        w.push_back(FunkcjeMagazynu::drukujInformacjeORabacie(k).jakoTekst());
        // The number of codes varies by document, so a code lost on one side shifts all later
        // texts and the lists differ.
        for (const std::string& kod : FunkcjeMagazynu::GTU(k))
            w.push_back(kod);
        w.push_back(FunkcjeMagazynu::fakturaKoncowa(k) ? "końcowa" : "-");
        w.push_back(FunkcjeMagazynu::fakturaUproszczona(k) ? "uproszczona" : "-");
    }
    for (const char* kod : {"JK", "XX"})
        w.push_back(ALLTRIM(FunkcjeMagazynu::przedstawicielHandlowy(std::string(kod))));
    for (const char* waluta : {"PLN", "EUR"}) {
        // A fresh list for each currency, since the call adds its accounts to the list it is
        // given. Each entry is itself an array and is flattened into the texts.
        Tablica lista;
        FunkcjeMagazynu::DodajDomyslneKontaBankoweDlaFaktury(lista, Wartosc(waluta), "BS");
        for (const Wartosc& e : lista)
            for (const Wartosc& c : *e.tablica())
                w.push_back(ALLTRIM(c.jakoTekst()));
    }
    return w;
}

} // namespace

TEST(AtrybutyFakturySql, ServerTablesGiveTheAnswersOfTheFiles)
{
    WYMAGA_SERWERA_SQL();
    KorzenMagazynu k;
    dane(k);
    // Asked before the tables are moved, so these answers come from the files and serve as the
    // expected ones.
    const std::vector<std::string> zPlikow = odpowiedzi();
    // Guards against two nearly empty lists comparing equal. Four documents with four fixed
    // answers and two representatives make 18, so GTU codes or accounts must have been found as
    // well.
    ASSERT_GT(zPlikow.size(), 20u);
    // Names every table that dane fills; one left out would not be compared as a server table.
    TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT", "TOWAR", "PRZEDHAN", "KONTAB"});
    SkryptowanyRozmowca rozmowca;
    // The move reports its error as text, so an empty text means success, and a failure stops the
    // test before the second round of questions.
    ASSERT_EQ(serwer.przenies(), "");
    EXPECT_EQ(odpowiedzi(), zPlikow);
}

} // namespace testy_atrybuty_faktury_sql
