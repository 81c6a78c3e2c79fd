// Stock, FIFO batches and last prices with OBROTYD and OBROTYT kept on a real PostgreSQL
// server (the throw-away cluster of the SQL tests): every answer over three years of history
// equals the answer from the years' files.

#include "warehouse/FunkcjeMagazynu.h"

#include "WynikiStanow.h"

#include "SerwerSqlTestowy.h"
#include "TabeleNaSerwerzeTestowym.h"
#include "SkryptowanyRozmowca.h"

#include "Katalog.h"
#include "PolaczenieSql.h"
#include "SilnikTabeli.h"
#include "SqlManager.h"

#include <gtest/gtest.h>

namespace testy_stany_sql {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {


} // namespace

TEST(StanySql, ServerTablesGiveTheAnswersOfTheFiles)
{
    WYMAGA_SERWERA_SQL();
    KorzenMagazynu k;
    historiaTowaru(k);
    KorzenMagazynu::ustawienia({{"SWOCKL", Data::dzis().rok() - 2 - 2023}});
    const std::vector<std::string> zPlikow = wynikiStanow();
    // A few answers that show the data were read at all.
    ASSERT_GT(zPlikow.size(), 60u);
    EXPECT_NE(std::find(zPlikow.begin(), zPlikow.end(), "-3 10 20230201 1"), zPlikow.end());
    EXPECT_NE(std::find(zPlikow.begin(), zPlikow.end(), "35 T"), zPlikow.end());

    TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
        const std::vector<std::string> zSerwera = wynikiStanow();
        EXPECT_EQ(zSerwera, zPlikow);
        // The walk reads the server's rows: with every quantity there cleared nothing is
        // rolled back any more.
        PolaczenieSql::biezace().wykonaj("UPDATE " + identyfikatorSql("OBROTYT") + " SET " + identyfikatorSql("ILOSC") +
                                         " = 0");
        EXPECT_EQ(RejestrKlas::instancja()
                      .wywolaj("FunkcjeMagazynu", "stan", std::vector<Wartosc>{"01 ", "A", Data(2022, 1, 31)})
                      .liczba(),
                  12);
    }
}

// The round trips to the server that one goods item's stock questions cost while the
// table holds `inne` lines of another goods item (2024): read only when the question is not
// limited to its own item's lines.
std::uint64_t poleceniaPytanOStan(int inne)
{
    KorzenMagazynu k;
    historiaTowaru(k);
    std::vector<Wiersz> obce;
    for (int i = 0; i < inne; ++i) {
        Wiersz w = ruch(2024, i % 3 ? "WZ " : "PZ ", 100 + i, Data(2024, 6, 1) + i % 180,
                        {{"ILOSC", 1}, {"CENA", 5}, {"STAWKAVAT", 22}}, 1000 + i);
        w[5].second = Wartosc("Z");
        obce.push_back(std::move(w));
    }
    k.tabela("OBROTYT", obce, 2024);
    TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT"});
    SkryptowanyRozmowca rozmowca;
    EXPECT_EQ(serwer.przenies(), "");
    auto& rejestr = RejestrKlas::instancja();
    const std::uint64_t przed = PolaczenieSql::biezace().liczbaPolecen();
    // No position: every stock-moving line of A is rolled back from the card's 12 units; at a
    // date only the later ones.
    EXPECT_EQ(rejestr.wywolaj("FunkcjeMagazynu", "stan", std::vector<Wartosc>{"01 ", "A", Wartosc()}).liczba(), 0);
    EXPECT_EQ(rejestr.wywolaj("FunkcjeMagazynu", "stan", std::vector<Wartosc>{"01 ", "A", Data(2023, 12, 31)}).liczba(),
              16);
    // Without a position nothing is left to cover; at a late date the card's 12 units are.
    EXPECT_TRUE(
        partie(rejestr.wywolaj("FunkcjeMagazynu", "stanFifo", std::vector<Wartosc>{"01 ", "A", Wartosc()})).empty());
    EXPECT_EQ(partie(rejestr.wywolaj("FunkcjeMagazynu", "stanFifo",
                                     std::vector<Wartosc>{"01 ", "A", Data(2099, 12, 31)})),
              (std::vector<std::string>{"3 48 20220601 3", "8 16.26 20230501 4", "-2 16.26 20240301 3",
                                        "3 13.5 20240401 4"}));
    EXPECT_EQ(rejestr.wywolaj("FunkcjeMagazynu", "dostepnyStan", std::vector<Wartosc>{"01 ", "A"}).liczba(), 10);
    return PolaczenieSql::biezace().liczbaPolecen() - przed;
}

TEST(StanySql, StockQuestionsReadOnlyTheGoodsItemsLinesWithOrWithoutAPosition)
{
    WYMAGA_SERWERA_SQL();
    // Another item's history, small or large, costs the questions about A nothing: the server
    // is asked for A's lines only, so the round trips (pages of a walk among them) stay equal.
    const std::uint64_t male = poleceniaPytanOStan(5);
    const std::uint64_t duze = poleceniaPytanOStan(3000);
    EXPECT_EQ(duze, male);
}

} // namespace testy_stany_sql
