#include "SqlManager.h"

#include "RejestrKlas.h"
#include "Sciezki.h"

namespace jx {

SqlManager::SqlManager() : allTables(std::make_shared<Tablica>()), aTable(std::make_shared<Tablica>()) {}

std::string SqlManager::Connect(bool)
{
    return "Nie skonfigurowano połączenia z serwerem SQL.";
}

Wartosc SqlManager::wyslij(std::string_view metoda, Argumenty argumenty)
{
    const std::string m = wielkieLitery(metoda);
    if (m == "ISSQLCONFIGURED") return isSqlConfigured();
    if (m == "CONNECT") return Connect(!argumenty.empty() && argumenty[0].jakoLogiczna());
    if (m == "ALLTABLES") return Wartosc(allTables);
    if (m == "ATABLE") return Wartosc(aTable);
    // Without a server no table lives there and there is nothing to move, store or create.
    if (m == "ISTAG" || m == "UPDATESQL" || m == "UPDATEDBF" || m == "STRUCTUREUPDATE" || m == "GENERATESTRUCTURE" ||
        m == "CREATEFUNCTIONS")
        return false;
    if (m == "SAVE") return {};
    return Obiekt::wyslij(metoda, argumenty);
}

ObiektPtr SQLMANAGER()
{
    return std::make_shared<SqlManager>();
}

void zarejestrujSqlManager()
{
    RejestrKlas::instancja().zarejestruj("SQLMANAGER", [](Argumenty) -> ObiektPtr { return SQLMANAGER(); });
}

} // namespace jx
