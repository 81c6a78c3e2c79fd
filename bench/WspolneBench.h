#pragma once
// What several benchmarks of the database layer share: the 20-field table they walk and the
// way they reach the tests' throw-away PostgreSQL cluster (`scripts/sql-testowy.sh start FILE`,
// then JX_PG_STAN=FILE).

#include "SqlManager.h"
#include "TabelaDbf.h"
#include "ZmiennePubliczne.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace jx::bench {

// A benchmark's own folder in the system's temporary folder (prefix "jx-bench-..."), removed with
// its files when the object goes. The path lives in the object that removes it, so nothing
// destroyed earlier is used at the end.
class Folder {
public:
    explicit Folder(const std::string& przedrostek = "jx-bench")
    {
        std::string wzor = (std::filesystem::temp_directory_path() / (przedrostek + "-XXXXXX")).string();
        if (!::mkdtemp(wzor.data())) std::abort();
        sciezka = wzor;
    }
    ~Folder()
    {
        std::error_code e;
        std::filesystem::remove_all(sciezka, e);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::filesystem::path sciezka;
};

// Eight texts, eight amounts, two dates and two logicals.
inline std::vector<PoleTabeli> dwadziesciaPol()
{
    std::vector<PoleTabeli> p;
    for (int i = 1; i <= 8; ++i)
        p.push_back({"TEKST" + std::to_string(i), 'C', 10 + 5 * i, 0});
    for (int i = 1; i <= 8; ++i)
        p.push_back({"KWOTA" + std::to_string(i), 'N', 14, 2});
    p.push_back({"DATA1", 'D', 8, 0});
    p.push_back({"DATA2", 'D', 8, 0});
    p.push_back({"FLAGA1", 'L', 1, 0});
    p.push_back({"FLAGA2", 'L', 1, 0});
    return p;
}

inline constexpr const char* kBrakSerwera = "no server: scripts/sql-testowy.sh start FILE, then JX_PG_STAN=FILE";

// The cluster's settings (JX_PG_HOST, JX_PG_PORT, JX_PG_USER, JX_PG_DB) from the file JX_PG_STAN
// names; empty without one.
inline std::map<std::string, std::string> stanSerweraTestowego()
{
    std::map<std::string, std::string> w;
    if (const char* stan = std::getenv("JX_PG_STAN")) {
        std::ifstream f(stan);
        for (std::string l; std::getline(f, l);)
            if (auto p = l.find('='); p != std::string::npos) w[l.substr(0, p)] = l.substr(p + 1);
    }
    return w;
}

// Opcje:sql as the options object gives it to the layer.
class OpcjeBench : public Obiekt {
public:
    std::map<std::string, Wartosc> sql;
    std::string nazwaKlasy() const override { return "OpcjeSql"; }
    Wartosc wyslij(std::string_view m, Argumenty) override
    {
        if (m == "sql") return Wartosc(std::static_pointer_cast<Obiekt>(shared_from_this()));
        const auto it = sql.find(std::string(m));
        return it == sql.end() ? Wartosc() : it->second;
    }
};

// The layer connected to the cluster: Opcje:sql, the server's engine choice and the public
// oSqlManager. Gives why it could not be (kBrakSerwera without a cluster), empty when connected.
inline std::string polaczZSerweremTestowym(std::shared_ptr<SqlManager>& manager)
{
    auto w = stanSerweraTestowego();
    if (!w.count("JX_PG_PORT")) return kBrakSerwera;
    auto o = std::make_shared<OpcjeBench>();
    o->sql = {{"serwer", w["JX_PG_HOST"]},
              {"port", std::stoi(w["JX_PG_PORT"])},
              {"baza", w["JX_PG_DB"]},
              {"uzytkownik", w["JX_PG_USER"]}};
    ZmiennePubliczne::ustaw("Opcje", ObiektPtr(o));
    zarejestrujSqlManager();
    manager = std::make_shared<SqlManager>();
    ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(manager));
    return manager->Connect(true);
}

} // namespace jx::bench
