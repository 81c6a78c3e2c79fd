#pragma once
// The query texts of XQL read into a tree. Only the subset the program writes is known:
//   [@|!] [SELECT [TOP n] * | COUNT(*) | col, ...] FROM table [JOIN table ON cond]...
//   [WHERE cond [IMPORTANT_SIGN]] [ORDER BY col [ASC|DESC], ...]
// with =, <>, !=, <, <=, >, >=, IN (...), IS [NOT] NULL, AND, OR, NOT, parentheses, [NAME]
// quoting, 'text' and number literals and "{n}" values. A "{n}" stays a reference to the
// n-th value: values are bound when the query runs and never become part of any text.
// A text beginning with "#" is native SQL for the SQL server and is only marked as such.

#include "Wartosc.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jx::xql {

enum class Rodzaj {
    Wiersze,  // the matching rows
    Licznik,  // "@": the number of matching rows
    Pierwszy, // "!": the first matching row only
    Natywne,  // "#": native SQL, passed to the SQL server unread
};

struct Kolumna {
    std::string tabela; // empty when the name is not qualified
    std::string nazwa;  // upper case, without [ ]
    bool operator==(const Kolumna&) const = default;
};

struct Operand {
    enum class Typ { Kolumna, Wartosc, Tekst, Liczba, Null };
    Typ typ = Typ::Null;
    Kolumna kolumna;
    int wartosc = 0; // {n}: 1-based
    std::string tekst;
    double liczba = 0;
};

enum class Operator { Rowne, Rozne, Mniejsze, MniejszeRowne, Wieksze, WiekszeRowne };

struct Warunek {
    enum class Typ { I, Lub, Nie, Porownanie, Wsrod, JestNull };
    Typ typ = Typ::I;
    std::vector<Warunek> skladniki; // I, Lub: two or more; Nie: one
    Operand lewy;
    Operator op = Operator::Rowne;
    Operand prawy;
    std::vector<Operand> lista; // IN ( ... )
    bool zaprzeczony = false;   // NOT IN, IS NOT NULL
};

struct Zlaczenie {
    std::string tabela;
    Warunek warunek;
};

struct Sortowanie {
    Kolumna kolumna;
    bool malejaco = false;
};

struct Zapytanie {
    std::string tekst; // as given
    Rodzaj rodzaj = Rodzaj::Wiersze;
    std::string natywne;          // Natywne: the text after "#"
    bool liczbaWierszy = false;   // SELECT COUNT(*)
    std::vector<Kolumna> kolumny; // empty: every column
    std::optional<int> top;
    std::string tabela; // upper case
    std::vector<Zlaczenie> zlaczenia;
    std::optional<Warunek> warunek;
    // IMPORTANT_SIGN: text equalities compare only the significant characters of both sides.
    bool znakiZnaczace = false;
    std::vector<Sortowanie> porzadek;
    int najwyzszaWartosc = 0; // the highest n of "{n}"
};

// Reads a query text; raises BladWykonania naming the text when the grammar does not know it.
Zapytanie parsuj(std::string_view tekst);

// The significant characters of a document number: upper-cased letters A to Z and digits,
// after a leading "WN ", "FV " or "FS " kind prefix.
std::string znakiZnaczace(std::string_view tekst);

// A value written as an SQL literal: texts quoted with inner quotes doubled, dates as
// 'YYYYMMDD', logicals 1 or 0, NIL as NULL. Raises BladWykonania for arrays, objects, blocks.
std::string literalSql(const Wartosc& wartosc);

// A value in the type of the column (C, M, N, F, I, D, L) it is compared with, as the query
// engine of the table files takes it: a text read as a number or a date, a number written
// as text, NIL as the type's empty value.
Wartosc wTypiePola(const Wartosc& w, char typ);

} // namespace jx::xql

namespace jx {
// XQLPARSE: the template with each "{n}" written as the SQL literal of the n-th value; for
// texts handed to the SQL server, never for the queries run here, whose values stay bound.
std::string XQLPARSE(std::string_view szablon, Argumenty wartosci);
// XQLPARSEARRAY: the same with the values in an array.
std::string XQLPARSEARRAY(std::string_view szablon, const Tablica& wartosci);
// XQLDBFPARSEARRAY: the template of a work-area filter expression with each "{n}" written as
// the expression literal of the n-th value. A text is written between double quotes, and a
// double quote inside it is joined on as '"', so no text can end its literal early and become
// expression; a number plainly, a logical .T./.F., a date STOD("YYYYMMDD"), anything else NIL.
std::string XQLDBFPARSEARRAY(std::string_view szablon, const Tablica& wartosci);
// The expression literal XQLDBFPARSEARRAY writes for a value.
std::string literalWyrazenia(const Wartosc& wartosc);
} // namespace jx
