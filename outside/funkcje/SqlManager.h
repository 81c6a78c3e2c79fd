#pragma once
// The SQL-server manager of the database layer (SQLMANAGER():new(), held by the public
// oSqlManager): the connection to the PostgreSQL server named by Opcje:sql, the tables the
// program keeps there (aTable, stored in the data root's "Sql.ini" by save()) and those
// the server holds (allTables, read when connecting).

#include "Wartosc.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace jx {

class BladKopiiFolderuSql;

class SqlManager : public Obiekt {
public:
    SqlManager();
    std::string nazwaKlasy() const override { return "SQLMANAGER"; }
    // isSqlConfigured(), Connect(lCicho), ensureGrantExecute(), disconnect(), allTables, aTable,
    // isTag(t, cTag), updateSQL(lCicho, aTabele), updateDBF(lCicho, aTabele), save(),
    // StructureUpdate(t, lCicho), generateStructure(t), CreateFunctions(lCicho).
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;

    // True when Opcje:sql names a server and a database.
    bool isSqlConfigured() const;
    // The error text of the connection; empty when connected.
    std::string Connect(bool lCicho);
    // Grants on the server-side functions of the layer: it keeps none, so there is nothing
    // to grant; true while connected.
    bool ensureGrantExecute() const;
    void disconnect();
    // True when the server holds table t and the connected user has that right on it
    // (SELECT, INSERT, UPDATE or DELETE).
    bool isTag(const std::string& tabela, const std::string& prawo) const;
    // Stores aTable in the data root.
    void save() const;
    // Each table's rows from its files to the server (one transaction per table); a table is
    // kept on the server (in aTable) only once its transfer committed, and taken out of aTable
    // when it failed (its files stay in use). False when any failed: the reason is shown, or
    // with lCicho kept in ostatniBlad.
    bool updateSQL(bool lCicho, const std::vector<std::string>& tabele);
    // Each table's files written anew from the server (temporary file renamed into place).
    bool updateDBF(bool lCicho, const std::vector<std::string>& tabele);
    // The server table brought up to the catalogue (created, columns added or widened).
    bool StructureUpdate(const std::string& tabela, bool lCicho);
    // The table's CREATE TABLE script written as "<TABLE>.sql" in the SQL scripts folder
    // (KatalogProgramu + "/Rdzen/JX/Baza danych/SQL"), when that folder exists.
    bool generateStructure(const std::string& tabela);

    // The tables of aTable, valid names in capitals, each once: what updateSQL and updateDBF
    // sent without a list work on.
    std::vector<std::string> tabeleNaSerwerze() const;

    std::string ostatniBlad; // the reason of the last failure
    // Why the data root's Sql.ini cannot be read (empty when it was read or is not there): every
    // method then refuses with it, and no table is taken for its files' or the server's.
    std::string odmowaUstawien;

    // Tables present on the server, names in capitals: read by Connect, and at the first
    // reading by name (allTables) of a configured manager not yet connected, so that the
    // maintenance run, which reads them before its connection test, sees the server's.
    TablicaPtr allTables;
    TablicaPtr aTable; // tables the program keeps on the server, names in capitals

private:
    bool niepowodzenie(bool lCicho, const std::string& tekst);
    // The data root found at the start to be a copy of the company's folder: the user chooses
    // the same company moved here or a new company, which is then carried out. False when the
    // user chose neither (nothing changed).
    bool rozstrzygnijKopie(const BladKopiiFolderuSql& kopia);
    // Reads allTables from the connected server; false when it could not.
    bool wczytajTabeleSerwera();
    bool tabeleSerweraWczytane_ = false;
};

// What must be settled before a table moves between its files and the server: an interrupted
// many-row change of that table (a marker whose rows live where the table lives now). The
// check settles it where the table still is and gives "", or gives why the table cannot move
// now (the marker named); the table then stays where it is. One check per kind, by its name.
using WarunekPrzeniesieniaTabeli = std::function<std::string(const std::string& tabela)>;
void ustawWarunekPrzeniesieniaTabeli(const std::string& rodzaj, WarunekPrzeniesieniaTabeli warunek);

// XDLISSQLTABLE: whether the catalogue table is kept on the server of oSqlManager (listed in
// its aTable, whether or not a server is named now).
bool tabelaNaSerwerze(const std::string& nazwa);

// The tables the public oSqlManager keeps on the server (tabeleNaSerwerze); empty when none.
std::vector<std::string> tabeleSerweraKorzenia();

// Every table the data root keeps on the server written anew into its files from the server's
// rows (one read of each table), so that a copy of the files holds what the program shows. ""
// when done or when no table is kept there; else why not, the table named.
std::string tabeleSerweraDoPlikow();
// The names joined by ", ".
std::string polaczoneNazwy(const std::vector<std::string>& tabele);

// Whether the table file at the path is read on the server: its table is kept there and, for a
// table of the years, the file lies in a year's folder, whose year its rows carry there. A file
// of any other folder (a year being built, a month's copy) is the file itself.
bool plikNaSerwerze(const std::filesystem::path& plik);

// SQLMANAGER():new()
ObiektPtr SQLMANAGER();
// SQLMANAGER():IsSQLConfiguredOnLocalServer(): whether the program server of this machine
// (the network version's) keeps its data on an SQL server. No such server program is part of
// this installation, so it is false.
bool IsSQLConfiguredOnLocalServer();
// Registers SQLMANAGER():new() and its class method in the class registry.
void zarejestrujSqlManager();

} // namespace jx
