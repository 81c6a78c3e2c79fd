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

#include "BladWykonania.h"

#include <gtest/gtest.h>

#include <functional>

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

// A number no file holds (NaN) in a line on the server gives the document no value: each valuation
// raises the refusal naming the table, the field and what it holds; the other documents keep theirs.
TEST(WartosciDokumentuSql, ADamagedLineOnTheServerGivesNoValueAndNamesIt)
{
    WYMAGA_SERWERA_SQL();
    KorzenMagazynu k;
    dokumenty(k);
    const auto innyNetto = FunkcjeMagazynu::wartoscDokumentuNettoIBrutto(2024, "FA ", 0, 2).first.suma.liczba();
    TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT"});
    SkryptowanyRozmowca rozmowca;
    ASSERT_EQ(serwer.przenies(), "");
    for (const char* pole : {"CENA", "ILOSC", "RABAT", "STAWKAVAT"}) {
        SCOPED_TRACE(pole);
        PolaczenieSql::biezace().wykonaj(std::string("UPDATE obrotyt SET ") + pole +
                                         " = 'NaN' WHERE symbol = 'FA' AND numer = 1 AND \"index\" = 'A'");
        for (const auto& wycena : std::vector<std::function<void()>>{
                 [] { (void)FunkcjeMagazynu::wartoscDokumentuKwoty(2024, "FA ", 0, 1); },
                 [] { (void)FunkcjeMagazynu::wartoscDokumentuNettoIBrutto(2024, "FA ", 0, 1); }}) {
            try {
                wycena();
                ADD_FAILURE() << "a value computed from a damaged line";
            } catch (const BladWykonania& b) {
                EXPECT_NE(b.tekst().find("„NaN” w tabeli „OBROTYT.DBF”, pole „" + std::string(pole) + "”"),
                          std::string::npos)
                    << b.tekst();
            }
        }
        EXPECT_EQ(FunkcjeMagazynu::wartoscDokumentuNettoIBrutto(2024, "FA ", 0, 2).first.suma.liczba(), innyNetto);
        PolaczenieSql::biezace().wykonaj(std::string("UPDATE obrotyt SET ") + pole +
                                         " = 1 WHERE symbol = 'FA' AND numer = 1 AND \"index\" = 'A'");
    }
}

} // namespace testy_wartosci_dokumentu_sql
