#pragma once
// The SQL-server manager of the database layer (SQLMANAGER():new(), held by the public
// oSqlManager). No SQL server can be configured yet: the manager answers that none is,
// keeps no table on a server and does nothing when asked to work on one.

#include "Wartosc.h"

#include <string>
#include <string_view>

namespace jx {

class SqlManager : public Obiekt {
public:
    SqlManager();
    std::string nazwaKlasy() const override { return "SQLMANAGER"; }
    // isSqlConfigured(), Connect(lCicho), allTables, aTable, isTag(t, cTag), updateSQL(lCicho,
    // aTabele), updateDBF(lCicho, aTabele), save(), StructureUpdate(t, lCicho),
    // generateStructure(t), CreateFunctions(lCicho).
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;

    bool isSqlConfigured() const { return false; }
    // The error text of the connection; empty when connected.
    std::string Connect(bool lCicho);

    TablicaPtr allTables; // tables present on the server, names in capitals
    TablicaPtr aTable;    // tables the program keeps on the server, names in capitals
};

// SQLMANAGER():new()
ObiektPtr SQLMANAGER();
// Registers SQLMANAGER():new() in the class registry.
void zarejestrujSqlManager();

} // namespace jx
