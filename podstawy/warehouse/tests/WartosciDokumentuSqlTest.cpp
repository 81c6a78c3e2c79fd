// The document totals with OBROTYD and OBROTYT kept on a real PostgreSQL server (the
// throw-away cluster of the SQL tests): the same documents give the same per-rate amounts
// and totals as from the year's files.

#include "warehouse/FunkcjeMagazynu.h"

#include "DokumentyMagazynu.h"

#include "SerwerSqlTestowy.h"
#include "TabeleNaSerwerzeTestowym.h"
#include "SkryptowanyRozmowca.h"

#include "Katalog.h"
#include "PolaczenieSql.h"
#include "SilnikTabeli.h"
#include "SqlManager.h"

#include <gtest/gtest.h>

namespace testy_wartosci_dokumentu_sql {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

struct Dokument {
    const char* symbol;
    double numer;
};

const Dokument dokumentyTestu[] = {{"FA ", 1}, {"FA ", 2}, {"FW ", 3}, {"PA ", 4},  {"WZ ", 5},
                                   {"FA ", 6}, {"FA ", 7}, {"FA ", 8}, {"KFA", 11}, {"KFA", 12}};

// Every document's per-rate amounts, net and gross, as one list of numbers.
std::vector<double> wyceny()
{
    std::vector<double> w;
    for (const auto& d : dokumentyTestu) {
        for (const Dziesietna& k : FunkcjeMagazynu::wartoscDokumentuKwoty(2024, d.symbol, 0, d.numer))
            w.push_back(k.liczba());
        const auto [netto, brutto] = FunkcjeMagazynu::wartoscDokumentuNettoIBrutto(2024, d.symbol, 0, d.numer);
        w.push_back(netto.suma.liczba());
        w.push_back(brutto.suma.liczba());
    }
    return w;
}


} // namespace

TEST(WartosciDokumentuSql, ServerTablesGiveTheTotalsOfTheFiles)
{
    WYMAGA_SERWERA_SQL();
    KorzenMagazynu k;
    dokumenty(k);
    const std::vector<double> zPlikow = wyceny();

    TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
        EXPECT_EQ(wyceny(), zPlikow);
    }
}

} // namespace testy_wartosci_dokumentu_sql
