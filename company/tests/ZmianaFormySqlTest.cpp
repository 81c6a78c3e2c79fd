// The change of the form of taxation with the year's tables on a real PostgreSQL server (the
// throw-away cluster of the SQL tests): all five tables there change in one transaction; with
// the company row in files the server's rows are committed before it, under the marker.
// Killed anywhere, the form and the book columns stay together after the next start.

#include "ZmianaFormyZabita.h"

#include "PolaczenieSql.h"
#include "SerwerSqlTestowy.h"
#include "SkryptowanyRozmowca.h"
#include "TabeleNaSerwerzeTestowym.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace testy_zmiana_formy_sql {

using namespace jx;
using namespace jx::testy;

TEST(ZmianaFormySql, AChangeKilledAnywhereLeavesTheColumnsAndTheFormTogether)
{
    WYMAGA_SERWERA_SQL();
    struct Przypadek {
        std::vector<std::string> naSerwerze;
        int wCzasie; // kills at random moments, beside one at each step
    };
    const Przypadek przypadki[] = {{{"DZIENNIK", "WPISY", "KONTA", "KONTAK2", "FIRMA"}, 8},
                                   {{"DZIENNIK", "WPISY", "KONTA", "KONTAK2"}, 4}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.naSerwerze.size() == 5 ? "wszystkie na serwerze" : "FIRMA w plikach");
        RokZmianyFormy rok;
        TabeleNaSerwerzeTestowym serwer(p.naSerwerze);
        {
            SkryptowanyRozmowca rozmowca;
            ASSERT_EQ(serwer.przenies(), "");
        }
        // The children are other programs: this process's connection goes before each fork
        // and comes back when next needed; their engines keep their scratch files in the root.
        const char* tmp = std::getenv("TMPDIR");
        const std::string bylTmp = tmp ? tmp : "";
        std::filesystem::create_directories(rok.korzen() / "robocze");
        ::setenv("TMPDIR", (rok.korzen() / "robocze").c_str(), 1);
        zmianyZabite(
            [] {
                PULAZBIOROW().zamknijWszystkie();
                PolaczenieSql::biezace().rozlacz();
            },
            0, p.wCzasie);
        bylTmp.empty() ? ::unsetenv("TMPDIR") : ::setenv("TMPDIR", bylTmp.c_str(), 1);
    }
}

} // namespace testy_zmiana_formy_sql
