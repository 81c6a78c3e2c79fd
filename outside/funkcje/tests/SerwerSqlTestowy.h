#pragma once
// The throw-away PostgreSQL server of the tests (scripts/sql-testowy.sh, started by ctest as
// a fixture): where it listens, and the options pointing the program at it. Without one the
// test is skipped, naming the reason; under CI (CI=true) that is a failure.

#include "Opcje.h"
#include "PolaczenieSql.h"
#include "TabeleSql.h"
#include "ZmiennePubliczne.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace jx::testy {

struct SerwerSqlTestowy {
    std::string host, uzytkownik, baza, brak;
    int port = 0;
    bool jest() const { return port > 0; }

    static const SerwerSqlTestowy& biezacy()
    {
        static const SerwerSqlTestowy s = wczytaj();
        return s;
    }

    // The public Opcje with its SQL settings aimed at the test server.
    static std::shared_ptr<Opcje> opcjeSerwera()
    {
        const auto& s = biezacy();
        auto o = std::make_shared<Opcje>();
        o->sql().serwer = s.host;
        o->sql().port = s.port;
        o->sql().baza = s.baza;
        o->sql().uzytkownik = s.uzytkownik;
        ZmiennePubliczne::ustaw("Opcje", ObiektPtr(o));
        return o;
    }

private:
    static SerwerSqlTestowy wczytaj()
    {
        SerwerSqlTestowy s;
        std::ifstream f(JX_SQL_STAN);
        std::map<std::string, std::string> w;
        for (std::string linia; std::getline(f, linia);)
            if (auto p = linia.find('='); p != std::string::npos) w[linia.substr(0, p)] = linia.substr(p + 1);
        if (w.count("JX_PG_PORT")) {
            s.host = w["JX_PG_HOST"];
            s.port = std::stoi(w["JX_PG_PORT"]);
            s.uzytkownik = w["JX_PG_USER"];
            s.baza = w["JX_PG_DB"];
        } else {
            std::ifstream b(std::string(JX_SQL_STAN) + ".brak");
            std::getline(b, s.brak);
            if (s.brak.empty()) s.brak = "the test server was not started (run the tests through ctest)";
        }
        return s;
    }
};

// The data root given the company number as a move gives it (on the connected server): the number
// and the data root's mark written in its Sql.ini and recorded on the server with that mark,
// replacing an earlier test's record of the same number.
inline void nadajNumerFirmyTestowej(const std::string& korzen, long numer)
{
    const std::string znak = "test-" + std::to_string(numer) + "-" + std::to_string(std::hash<std::string>{}(korzen));
    {
        QSettings s(QString::fromStdString(korzen + "/Sql.ini"), QSettings::IniFormat);
        s.setValue("Sql/FirmaId", static_cast<qlonglong>(numer));
        s.setValue("Sql/Znak", QString::fromStdString(znak));
    }
    auto& p = PolaczenieSql::biezace();
    p.wykonaj("CREATE TABLE IF NOT EXISTS jx_firmy (firma_id numeric(10,0) PRIMARY KEY)");
    p.wykonaj("ALTER TABLE jx_firmy ADD COLUMN IF NOT EXISTS nip varchar(20), ADD COLUMN IF NOT EXISTS znak "
              "varchar(64), ADD COLUMN IF NOT EXISTS korzen varchar(64), ADD COLUMN IF NOT EXISTS dawne text");
    // The number is this data root's from now on: bound to its folder by the first proof.
    std::error_code e;
    std::filesystem::remove(std::filesystem::path(korzen) / kPlikKorzeniaSql, e);
    p.wykonaj("INSERT INTO jx_firmy (firma_id, znak) VALUES ($1, $2) ON CONFLICT (firma_id) DO UPDATE SET znak = "
              "excluded.znak, nip = NULL, korzen = NULL, dawne = NULL",
              {std::to_string(numer), znak});
}

} // namespace jx::testy

// Skips the test without a server, except under CI, where the server is required.
#define WYMAGA_SERWERA_SQL()                                                                                           \
    do {                                                                                                               \
        const auto& s_ = ::jx::testy::SerwerSqlTestowy::biezacy();                                                     \
        if (!s_.jest()) {                                                                                              \
            const char* ci_ = std::getenv("CI");                                                                       \
            if (ci_ && std::string(ci_) == "true") FAIL() << "CI requires the PostgreSQL test server: " << s_.brak;    \
            GTEST_SKIP() << "no PostgreSQL test server: " << s_.brak;                                                  \
        }                                                                                                              \
    } while (0)
