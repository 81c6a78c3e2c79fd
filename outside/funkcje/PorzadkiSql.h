#pragma once
// Index orders of tables kept on the SQL server.
//
// Every catalogue tag of a server table is a server index on the tag's key written in SQL:
// the same text the index file of the table would hold (fields padded to their width,
// STR() right-aligned, DTOS(), a lone number in the order-preserving form), given to the
// server's function jx_kolejnosc, which maps each character to one whose code stands where
// the character stands in the Polish one-level order of the index engine (characters below
// "A" by code, then A a Ą ą B b ..., then the rest by code). Compared under the "C"
// collation (code by code), those texts sort as the index files do, so a walk, a seek and a
// scope give the same records in the same order in both modes.
//
// A work area of a server table walks its controlling tag on the server: each step is one
// statement "the next (key, row) after this one" answered from the index.

#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "Wartosc.h"

#include <optional>
#include <string>

namespace jx {

class KluczIndeksu;
class TabelaDbf;
class PolaczenieSql;

// The key of a tag as an SQL expression over the server table's columns, giving the text the
// index file holds (in UTF-8). Raises BladWykonania naming the key when it is not one joined
// from fields (F, STR(F,n,d), DTOS(F), joined with "+"), which the server cannot index.
std::string kluczIndeksuSql(const KluczIndeksu& klucz, const std::vector<PoleTabeli>& pola);

// The server functions jx_kolejnosc and jx_dtos, created when missing.
void utworzFunkcjeSql();

// The server function jx_kolejnosc (and jx_dtos) and one index per catalogue tag of the table,
// created when missing. A key that cannot be translated is refused naming it.
void utworzIndeksySql(const OpisTabeli& t);
// The same with a table of the catalogue's structure at hand (the keys are known by it).
void utworzIndeksySql(const OpisTabeli& t, TabelaDbf& wzor);

// Attaches the server order (the first tag, or the one OTWORZZBIOR asked for) to an area of a
// server table; false when the area is not one (or its table has no tags).
bool podlaczPorzadekSql(ObszarRoboczy& obszar);

// The order's state of an area of a server table; nullptr for any other area.
class PorzadekSql;
PorzadekSql* porzadekSql(ObszarRoboczy& obszar);

// The index calls on an area of a server table (see IndeksyTabel.h for their meaning).
int numerPorzadkuSql(PorzadekSql& p);
int numerTaguSql(PorzadekSql& p, const Wartosc& tag); // 0 when the table has no such tag
void ustawPorzadekSql(ObszarRoboczy& obszar, PorzadekSql& p, int numer);
bool szukajSql(ObszarRoboczy& obszar, PorzadekSql& p, const Wartosc& klucz, bool miekko, bool ostatni);
bool znalezionySql(PorzadekSql& p);
void ustawZakresSql(ObszarRoboczy& obszar, PorzadekSql& p, int ktory, const Wartosc& wartosc);

} // namespace jx
