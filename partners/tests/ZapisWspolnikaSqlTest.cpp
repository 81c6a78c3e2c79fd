// The owner's save with the owner's and the company's rows on a real PostgreSQL server (the
// throw-away cluster of the SQL tests), the two tables together or either alone beside the
// other's files: killed between its rows, or at any moment, it leaves both rows old or both
// new after the next start.

#include "ZapisWspolnikaZabity.h"

#include "PolaczenieSql.h"
#include "PrzyciskMiesiecy.h"
#include "SerwerSqlTestowy.h"
#include "SkryptowanyRozmowca.h"
#include "TabeleNaSerwerzeTestowym.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace testy_zapis_wspolnika_sql {

using namespace jx;
using namespace jx::testy;

namespace {

// The owner renamed, the business started on 19 March 2020 and suspended in March and April.
void zmienWlasciciela(EdycjaWspolnikow& e)
{
    e.Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Nowak"));
    e.Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc("Jan"));
    e.Pole[158]->ustawDana(Wartosc(Data(2020, 3, 19)));
    e.Pole[331]->ustawDana(Wartosc(true));
    e.Pole.jako<PrzyciskMiesiecy>(332)->ustawMiesiac(3, true);
    e.Pole.jako<PrzyciskMiesiecy>(332)->ustawMiesiac(4, true);
}

} // namespace

TEST(ZapisWspolnikaSql, BothRowsAreOldOrBothNewAfterTheNextStart)
{
    WYMAGA_SERWERA_SQL();
    struct Przypadek {
        std::vector<std::string> naSerwerze;
        int wCzasie; // kills at random moments, beside one at each step
    };
    // Both on the server: one transaction; one of them in files: the marker and a transaction.
    const Przypadek przypadki[] = {{{"WSPOLNIK", "FIRMA"}, 8}, {{"WSPOLNIK"}, 2}, {{"FIRMA"}, 2}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.naSerwerze.size() == 2 ? "WSPOLNIK i FIRMA" : p.naSerwerze[0]);
        KorzenWlasciciela k;
        TabeleNaSerwerzeTestowym serwer(p.naSerwerze);
        {
            SkryptowanyRozmowca rozmowca;
            ASSERT_EQ(serwer.przenies(), "");
        }
        // The children are other programs: this process's connection goes before each fork
        // and comes back when next needed; their engines keep their scratch files in the root.
        const char* tmp = std::getenv("TMPDIR");
        const std::string bylTmp = tmp ? tmp : "";
        std::filesystem::create_directories(k.korzen + "robocze");
        ::setenv("TMPDIR", (k.korzen + "robocze").c_str(), 1);
        zapisyZabite(
            k, zmienWlasciciela,
            [] {
                PULAZBIOROW().zamknijWszystkie();
                PolaczenieSql::biezace().rozlacz();
            },
            0, p.wCzasie);
        bylTmp.empty() ? ::unsetenv("TMPDIR") : ::setenv("TMPDIR", bylTmp.c_str(), 1);
    }
}

} // namespace testy_zapis_wspolnika_sql
