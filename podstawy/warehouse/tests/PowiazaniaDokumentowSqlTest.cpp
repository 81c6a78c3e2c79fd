// The cross-links with OBROTYD, DZIENNIK, WPISY and TOWAR kept on a real PostgreSQL server
// (the throw-away cluster of the SQL tests): every number finds what it finds in the files,
// and the KSeF reference is written into the server's rows.

#include "PowiazaniaDokumentow.h"

#include "SerwerSqlTestowy.h"
#include "SkryptowanyRozmowca.h"
#include "TabeleNaSerwerzeTestowym.h"

#include "Zbiory.h"

#include <gtest/gtest.h>

namespace testy_powiazania_dokumentow_sql {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

TEST(PowiazaniaDokumentowSql, ServerTablesGiveTheLinksOfTheFiles)
{
    WYMAGA_SERWERA_SQL();
    KorzenMagazynu k;
    dokumentyPowiazan(k);

    TabeleNaSerwerzeTestowym serwer({"OBROTYD", "DZIENNIK", "WPISY", "TOWAR"});
    SkryptowanyRozmowca rozmowca;
    ASSERT_EQ(serwer.przenies(), "");
    sprawdzPrzypadkiDokumentow();
    sprawdzPrzypadkiWpisow();
    EXPECT_EQ(FunkcjeMagazynu::wyszukajTowar("02", "MLEKO").size(), 1u);

    FunkcjeMagazynu::ustawKSeFWZaksiegowanymDokumencie(2024, "FA ", 3, 2);
    ASSERT_TRUE(XQL("FROM DZIENNIK WHERE ROK={1} AND NUMER_DOK={2}", 2024, "00002/03/2024"));
    EXPECT_EQ(ALLTRIM(biezacyObszar().pole("KSEF_REF").jakoTekst()), "REF-2");
    EXPECT_EQ(ALLTRIM(biezacyObszar().pole("KSEF_TYP").jakoTekst()), "OFF");
    EXPECT_EQ(biezacyObszar().pole("KSEF_DATA").jakoData(), Data(2024, 3, 12));
    XQLCLOSE();
    // The reference already there stays.
    ASSERT_TRUE(XQL("FROM DZIENNIK WHERE ROK={1} AND NUMER_DOK={2}", 2024, "FV/3/03/24"));
    EXPECT_EQ(ALLTRIM(biezacyObszar().pole("KSEF_REF").jakoTekst()), "JUZ-JEST");
    XQLCLOSE();
}

} // namespace testy_powiazania_dokumentow_sql
