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

} // namespace testy_stany_sql
