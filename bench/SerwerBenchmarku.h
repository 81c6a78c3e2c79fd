#pragma once
// The tests' throw-away PostgreSQL cluster for a benchmark: `scripts/sql-testowy.sh start FILE`,
// then JX_PG_STAN=FILE. The tables named are moved there from the data root's files.

#include "Opcje.h"
#include "SqlManager.h"
#include "ZmiennePubliczne.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace jx {

// "" when every table is kept on the server now, else why not.
inline std::string przeniesNaSerwerBenchmarku(const std::vector<std::string>& tabele)
{
    const char* stan = std::getenv("JX_PG_STAN");
    std::map<std::string, std::string> w;
    if (stan) {
        std::ifstream f(stan);
        for (std::string l; std::getline(f, l);)
            if (auto p = l.find('='); p != std::string::npos) w[l.substr(0, p)] = l.substr(p + 1);
    }
    if (!w.count("JX_PG_PORT")) return "no server: scripts/sql-testowy.sh start FILE, then JX_PG_STAN=FILE";
    auto o = std::make_shared<Opcje>();
    o->sql().serwer = w["JX_PG_HOST"];
    o->sql().port = std::stoi(w["JX_PG_PORT"]);
    o->sql().baza = w["JX_PG_DB"];
    o->sql().uzytkownik = w["JX_PG_USER"];
    ZmiennePubliczne::ustaw("Opcje", ObiektPtr(o));
    zarejestrujSqlManager();
    auto m = std::make_shared<SqlManager>();
    ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(m));
    if (std::string b = m->Connect(true); !b.empty()) return b;
    if (!m->updateSQL(true, tabele)) return m->ostatniBlad;
    m->save();
    return {};
}

} // namespace jx
