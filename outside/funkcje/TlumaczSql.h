#pragma once
// Native SQL texts (those beginning with "#") in the dialect the program's texts are written
// in, translated to PostgreSQL: [NAME] quoting, SELECT TOP n (as LIMIT n), table hints such as
// WITH (INDEX(0)) or WITH (NOLOCK) (dropped: the server plans for itself), ISNULL (COALESCE),
// GETDATE() (LOCALTIMESTAMP), "+" next to a text literal (||), and "{n}" (the n-th value,
// bound as a parameter, never written into the text). What cannot be translated is refused
// with the runtime error naming the text: one statement only, of SELECT, INSERT, UPDATE or
// DELETE; no comments, no variables, no functions of the dialect without a sure equivalent.

#include <string>
#include <string_view>
#include <vector>

namespace jx {

struct PrzetlumaczoneSql {
    std::string tekst;
    // For each $k of the text, the 1-based n of its "{n}".
    std::vector<int> wartosci;
    bool zapytanie = false; // a SELECT: gives rows
};

PrzetlumaczoneSql przetlumaczSql(std::string_view natywne);

} // namespace jx
