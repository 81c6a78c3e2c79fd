#pragma once
// Native SQL texts (those beginning with "#") in the dialect the program's texts are written
// in, translated to PostgreSQL: [NAME] quoting, SELECT TOP n (as LIMIT n), table hints such as
// WITH (INDEX(0)) or WITH (NOLOCK) (dropped: the server plans for itself), ISNULL (COALESCE),
// GETDATE() (LOCALTIMESTAMP), "+" next to a text literal (||), and "{n}" (the n-th value,
// bound as a parameter, never written into the text). What cannot be translated is refused
// with the runtime error naming the text: one statement only, of SELECT, INSERT, UPDATE or
// DELETE; no comments, no variables, no functions of the dialect without a sure equivalent.

#include "Wartosc.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jx {

struct OpisTabeli;
namespace xql {
struct Zapytanie;
}

struct PrzetlumaczoneSql {
    std::string tekst;
    // For each $k of the text, the 1-based n of its "{n}".
    std::vector<int> wartosci;
    bool zapytanie = false; // a SELECT: gives rows
    // The text calls the server functions of the Polish order (jx_porzadek, jx_mniejsze ...).
    bool porzadekPolski = false;
};

// Texts sort and compare in the Polish one-level order of the table files: every ORDER BY item
// is given to jx_porzadek (an output column's number or name to its expression; an empty
// value first), and every comparison (<, <=, >, >=, BETWEEN) whose operands stand whole
// between AND, OR, commas and the clauses to jx_mniejsze ... jx_miedzy; the server's
// overloads leave numbers and dates as they are. A comparison written otherwise (an operand of
// several terms) keeps the server's collation. ORDER BY after UNION, INTERSECT or EXCEPT, with
// DISTINCT ON or USING, and a number pointing past "*" are refused naming them.
// Text literals are compared as the table files compare texts (trailing blanks do not count,
// and the server keeps texts without them): a literal loses its trailing blanks unless it is
// joined to another text with "+".
PrzetlumaczoneSql przetlumaczSql(std::string_view natywne);

// The translated text limited to one company's rows (FIRMA_ID, NULL as 0), the one place every
// native text passes before the server runs it: each table kept on the server (naSerwerze)
// that the text names is read through a WITH item of its own name holding only that company's
// rows (so subqueries and joins see no other company), the table an UPDATE or DELETE changes
// gets the condition in its WHERE, and an INSERT's rows are stamped with the company (one given
// by the text, INSERT ... SELECT or without a list of columns is refused). The text names the
// years it wants, as a join's does.
void ograniczDoFirmy(PrzetlumaczoneSql& t, long firma, const std::function<bool(const std::string&)>& naSerwerze);

// A query of the program's own grammar that joins tables ("... FROM A JOIN B ON ..."), which
// only the server can answer, written as one PostgreSQL SELECT over the server tables. Every
// value (a "{n}" and a literal of the text alike) is a bound parameter in the type of the
// column it is compared with; texts without their trailing blanks. Each table gives the rows
// of the data root's company (FIRMA_ID, NULL as 0) of every year: the text names the years
// it wants. A "@" text counts, a "!" text keeps its first row. Refused with the runtime error
// naming the text: a table the description function does not know (not kept on the server),
// a table named twice, a column no table (or more than one) has, IMPORTANT_SIGN, a missing
// value.
struct ZapytanieSerwera {
    std::string tekst;
    std::vector<std::optional<std::string>> parametry;
    // The first row of a range of one tag's index in that index's order: the same plan
    // serves it whatever the values (PolaczenieSql::wykonajZPlanemStalym).
    bool planStaly = false;
};
using OpisyTabelSerwera = std::function<const OpisTabeli*(const std::string& nazwa)>;
ZapytanieSerwera przetlumaczZlaczenie(const xql::Zapytanie& z, Argumenty wartosci, long firma,
                                      const OpisyTabelSerwera& opisTabeli);

// A query of the program's grammar on one table kept on the server, as one SELECT run by the
// server: the numbers (jx_recno) of its rows in the query's order, or their count ("@", COUNT).
// The rows are those of wiersze (the engine's company and year, its values in parametry); with
// a tag whose leading fields the condition fixes, also those whose sort key (sortowanieTagu)
// begins with the fixed fields' key text (przedrostekTagu), and without ORDER BY they come in
// that tag's order (as an index walk gives them), else in row order. Texts compare and sort in
// the Polish one-level order of the table files; IMPORTANT_SIGN compares the significant
// characters. Refused as przetlumaczZlaczenie refuses, naming the part.
struct ZakresZapytaniaSql {
    std::string wiersze;
    std::vector<std::optional<std::string>> parametry;
    std::string sortowanieTagu;
    std::optional<std::string> przedrostekTagu;
    // More than 0: the rows come whole after their numbers, at most this many (a look-up's first
    // ask); along a tag's range without ORDER BY with the plan kept for every value.
    std::size_t calychWierszy = 0;
};
ZapytanieSerwera przetlumaczZapytanieTabeli(const xql::Zapytanie& z, Argumenty wartosci, const OpisTabeli& t,
                                            ZakresZapytaniaSql zakres);

} // namespace jx
