/*
 * Turns query text into a Zapytanie and writes runtime values as literals into query templates.
 * parsuj takes off a leading mark that sets the kind of query, then Parser reads the rest by
 * recursive descent: nastepny cuts one token into tok_, and the rules decide by that single token,
 * leaving there the first one they do not use. An error throws BladWykonania, so no partly built
 * query comes back. The substitution functions at the end work apart from the parser: they copy a
 * template and react only to quotes and {n}.
 */
#include "ParserXql.h"

#include "BladWykonania.h"
#include "Cytat.h"
#include "Data.h"
#include "Tekst.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace jx::xql {

namespace {

enum class Leksem { Koniec, Nazwa, Tekst, Liczba, Wartosc, Symbol };

// Parentheses and NOT nested deeper are refused: the parser and every walk of the condition
// recurse once per level. A flat chain of AND or OR is one level whatever its length.
constexpr int kNajwiekszeZaglebienie = 100;

struct Token {
    Leksem rodzaj = Leksem::Koniec;
    std::string tekst;       // Nazwa: upper case; Symbol: the operator; Tekst: the literal's content
    bool wNawiasach = false; // [NAME]: never a keyword
    double liczba = 0;
    int wartosc = 0;
};

class Parser {
public:
    // Reads the first token at once, so the rules can count on tok_ being the next unread one; a
    // bad first token throws from here. The text is only viewed, so it must outlive the parser.
    explicit Parser(std::string_view tekst) : t_(tekst) { nastepny(); }

    // Clauses are accepted in one fixed order, and only FROM is required; without SELECT the
    // column list stays empty, as it does for SELECT *.
    Zapytanie zapytanie(Rodzaj rodzaj)
    {
        Zapytanie z;
        z.rodzaj = rodzaj;
        if (slowo("SELECT")) wybor(z);
        oczekuj("FROM");
        z.tabela = nazwaTabeli();
        while (slowo("JOIN")) {
            Zlaczenie j;
            j.tabela = nazwaTabeli();
            oczekuj("ON");
            j.warunek = lub();
            z.zlaczenia.push_back(std::move(j));
        }
        if (slowo("WHERE")) {
            z.warunek = lub();
            // lub() stops at a name that is neither AND nor OR, so this mark is still in tok_
            // here. It is accepted only after a WHERE condition.
            if (slowo("IMPORTANT_SIGN")) z.znakiZnaczace = true;
        }
        if (slowo("ORDER")) {
            oczekuj("BY");
            do {
                // Ascending unless DESC follows; a written ASC changes nothing but must be
                // consumed, or the end check below would refuse it.
                Sortowanie s{kolumna(), false};
                if (slowo("DESC"))
                    s.malejaco = true;
                else
                    slowo("ASC");
                z.porzadek.push_back(std::move(s));
            } while (symbol(","));
        }
        // A token no clause took means the text was not understood whole: in "FROM A B" the B is
        // left here.
        if (tok_.rodzaj != Leksem::Koniec) blad("nieoczekiwane \"" + cytat(tok_.tekst) + "\"");
        // Gathered by nastepny from every {n} in the text, whatever clause it stands in: a query
        // with {3} and {1} gives 3.
        z.najwyzszaWartosc = najwyzsza_;
        return z;
    }

    [[noreturn]] void blad(const std::string& co) const
    {
        // A long text is shown by its beginning: enough to recognise it.
        std::size_t pokazane = std::min<std::size_t>(t_.size(), 200);
        // Byte 200 is the first one not shown. If it is the second byte of a two-byte UTF-8
        // letter, the cut moves back to 199 and the whole letter is left out.
        while (pokazane < t_.size() && (static_cast<unsigned char>(t_[pokazane]) & 0xC0) == 0x80)
            --pokazane; // not in the middle of a character
        const std::string tekst = std::string(t_.substr(0, pokazane)) + (pokazane < t_.size() ? "…" : "");
        throw BladWykonania("Nieprawidłowe zapytanie \"" + tekst + "\": " + co);
    }

private:
    std::string_view t_;
    std::size_t p_ = 0;
    Token tok_;
    int najwyzsza_ = 0;
    int zaglebienie_ = 0;

    // Counts the open calls of nie(), through which each parenthesis and each NOT recurses. The
    // comparison inside counts too: 99 parentheses around one comparison make 100 and pass, 100
    // make 101 and are refused.
    class Zaglebienie {
    public:
        explicit Zaglebienie(Parser& p) : p_(p)
        {
            if (++p_.zaglebienie_ > kNajwiekszeZaglebienie) p_.blad("warunek zagnieżdżony zbyt głęboko");
        }
        ~Zaglebienie() { --p_.zaglebienie_; }
        Zaglebienie(const Zaglebienie&) = delete;
        Zaglebienie& operator=(const Zaglebienie&) = delete;

    private:
        Parser& p_;
    };

    // --- tokens --------------------------------------------------------------------------

    void nastepny()
    {
        while (p_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[p_])))
            ++p_;
        // Cleared before the end test, so at the end of the text the token stays Koniec, and no
        // content of the previous token leaks into the next.
        tok_ = Token{};
        if (p_ >= t_.size()) return;
        const char c = t_[p_];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const std::size_t od = p_;
            while (p_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[p_])) || t_[p_] == '_'))
                ++p_;
            tok_.rodzaj = Leksem::Nazwa;
            tok_.tekst = wielkie(t_.substr(od, p_ - od));
        } else if (c == '[') {
            const std::size_t koniec = t_.find(']', p_);
            // The name runs to the first ], so it cannot contain one; spaces and dots inside are
            // kept as part of the name. An empty [] is refused.
            if (koniec == std::string_view::npos || koniec == p_ + 1) blad("niedomknięta nazwa w [ ]");
            tok_.rodzaj = Leksem::Nazwa;
            tok_.wNawiasach = true;
            tok_.tekst = wielkie(t_.substr(p_ + 1, koniec - p_ - 1));
            p_ = koniec + 1;
        } else if (c == '\'') {
            tok_.rodzaj = Leksem::Tekst;
            ++p_;
            for (;;) {
                if (p_ >= t_.size()) blad("niedomknięty tekst");
                if (t_[p_] == '\'') {
                    // A doubled quote is one quote of the content, and a single one ends the
                    // literal: 'O''Neil' gives O'Neil.
                    if (p_ + 1 < t_.size() && t_[p_ + 1] == '\'') {
                        tok_.tekst += '\'';
                        p_ += 2;
                        continue;
                    }
                    ++p_;
                    break;
                }
                tok_.tekst += t_[p_++];
            }
        } else if (c == '{') {
            const std::size_t koniec = t_.find('}', p_);
            int n = 0;
            // Without a closing brace the number is read up to the end of the text at most, and
            // the test below then refuses it. The digits must fill the braces exactly: {2} passes,
            // while { 2}, {2x} and {6} do not.
            const auto [ptr, ec] = std::from_chars(t_.data() + p_ + 1, t_.data() + std::min(koniec, t_.size()), n);
            if (koniec == std::string_view::npos || ec != std::errc() || ptr != t_.data() + koniec || n < 1 || n > 5)
                blad("wartość musi mieć postać {1} do {5}");
            tok_.rodzaj = Leksem::Wartosc;
            tok_.wartosc = n;
            tok_.tekst = std::string(t_.substr(p_, koniec - p_ + 1));
            najwyzsza_ = std::max(najwyzsza_, n);
            p_ = koniec + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '-' && p_ + 1 < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_ + 1])))) {
            // A minus belongs to the number only when a digit follows it directly; there is no
            // subtraction. The loop takes any run of digits and dots, and from_chars then has to
            // use all of it, so 1.2.3 is refused after 1.2.
            const std::size_t od = p_;
            ++p_;
            while (p_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[p_])) || t_[p_] == '.'))
                ++p_;
            tok_.rodzaj = Leksem::Liczba;
            tok_.tekst = std::string(t_.substr(od, p_ - od));
            const auto [ptr, ec] = std::from_chars(t_.data() + od, t_.data() + p_, tok_.liczba);
            if (ec != std::errc() || ptr != t_.data() + p_) blad("nieprawidłowa liczba \"" + cytat(tok_.tekst) + "\"");
        } else {
            // Tried before the single characters; otherwise <= would be cut into < and = and the
            // comparison would fail on its right side.
            static constexpr std::string_view dwuznakowe[] = {"<>", "!=", "<=", ">="};
            tok_.rodzaj = Leksem::Symbol;
            for (auto d : dwuznakowe)
                if (t_.substr(p_, 2) == d) {
                    tok_.tekst = std::string(d);
                    p_ += 2;
                    return;
                }
            if (std::string_view("=<>(),.*").find(c) == std::string_view::npos)
                blad(std::string("nieznany znak \"") + c + "\"");
            tok_.tekst = std::string(1, c);
            ++p_;
        }
    }

    static std::string wielkie(std::string_view s)
    {
        std::string w(s);
        for (char& c : w)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return w;
    }

    // Takes the token only when it is that keyword; on false nothing has moved, so callers can try
    // one word after another. A bracketed [ORDER] does not match and stays usable as a name. The
    // argument must be in upper case, as the tokens are.
    bool slowo(std::string_view s)
    {
        if (tok_.rodzaj != Leksem::Nazwa || tok_.wNawiasach || tok_.tekst != s) return false;
        nastepny();
        return true;
    }

    bool symbol(std::string_view s)
    {
        if (tok_.rodzaj != Leksem::Symbol || tok_.tekst != s) return false;
        nastepny();
        return true;
    }

    // Accepts a keyword or an operator, whichever the text names, and moves past it; anything else
    // ends the parse.
    void oczekuj(std::string_view s)
    {
        if (!slowo(s) && !symbol(s)) blad("oczekiwano " + std::string(s));
    }

    // Words that need brackets to serve as a table or column name. COUNT is not among them, so it
    // is a plain column name except as the first item of SELECT.
    static bool zastrzezone(const std::string& s)
    {
        static constexpr std::string_view slowa[] = {
            "SELECT", "TOP",  "FROM",  "JOIN", "ON",  "WHERE", "AND",           "OR", "NOT", "IN",
            "IS",     "NULL", "ORDER", "BY",   "ASC", "DESC",  "IMPORTANT_SIGN"};
        for (auto z : slowa)
            if (s == z) return true;
        return false;
    }

    std::string nazwa(const char* czego)
    {
        if (tok_.rodzaj != Leksem::Nazwa || (!tok_.wNawiasach && zastrzezone(tok_.tekst)))
            blad(std::string("oczekiwano ") + czego);
        std::string n = tok_.tekst;
        nastepny();
        return n;
    }

    std::string nazwaTabeli() { return nazwa("nazwy tabeli"); }

    Kolumna kolumna()
    {
        // The first name is taken as the column and becomes the table only when a dot follows:
        // "A.B" ends as table A, column B, and a lone "B" keeps an empty table.
        Kolumna k{"", nazwa("nazwy kolumny")};
        if (symbol(".")) {
            k.tabela = std::move(k.nazwa);
            k.nazwa = nazwa("nazwy kolumny");
        }
        return k;
    }

    // --- SELECT --------------------------------------------------------------------------

    void wybor(Zapytanie& z)
    {
        if (slowo("TOP")) {
            // A whole number from 1 up: TOP 0, TOP -1 and TOP 2.5 are refused.
            if (tok_.rodzaj != Leksem::Liczba || tok_.liczba < 1 || tok_.liczba != std::floor(tok_.liczba))
                blad("po TOP oczekiwano liczby wierszy");
            z.top = static_cast<int>(tok_.liczba);
            nastepny();
        }
        if (symbol("*")) return;
        // COUNT directly after SELECT (or after TOP n) must go on as COUNT(*). A column of that
        // name in this place has to be written [COUNT].
        if (tok_.rodzaj == Leksem::Nazwa && !tok_.wNawiasach && tok_.tekst == "COUNT") {
            nastepny();
            oczekuj("(");
            oczekuj("*");
            oczekuj(")");
            z.liczbaWierszy = true;
            return;
        }
        do
            z.kolumny.push_back(kolumna());
        while (symbol(","));
    }

    // --- conditions ----------------------------------------------------------------------

    Warunek lub()
    {
        Warunek w = i();
        if (tok_.rodzaj != Leksem::Nazwa || tok_.tekst != "OR" || tok_.wNawiasach) return w;
        Warunek suma;
        suma.typ = Warunek::Typ::Lub;
        suma.skladniki.push_back(std::move(w));
        while (slowo("OR"))
            suma.skladniki.push_back(i());
        return suma;
    }

    Warunek i()
    {
        Warunek w = nie();
        if (tok_.rodzaj != Leksem::Nazwa || tok_.tekst != "AND" || tok_.wNawiasach) return w;
        Warunek iloczyn;
        iloczyn.typ = Warunek::Typ::I;
        iloczyn.skladniki.push_back(std::move(w));
        while (slowo("AND"))
            iloczyn.skladniki.push_back(nie());
        return iloczyn;
    }

    Warunek nie()
    {
        // Guards the recursion below. NOT covers just the next nie(), so "NOT a AND b" is (NOT a)
        // AND b. Parentheses leave no node of their own; their content is returned directly.
        Zaglebienie z(*this);
        if (slowo("NOT")) {
            Warunek w;
            w.typ = Warunek::Typ::Nie;
            w.skladniki.push_back(nie());
            return w;
        }
        if (symbol("(")) {
            Warunek w = lub();
            oczekuj(")");
            return w;
        }
        return porownanie();
    }

    // Reads the left operand first and lets the next token choose the form: IS [NOT] NULL, [NOT]
    // IN with a list, or a comparison operator. Both negated forms set zaprzeczony and do not add
    // a Nie node.
    Warunek porownanie()
    {
        Warunek w;
        w.lewy = operand();
        if (slowo("IS")) {
            w.typ = Warunek::Typ::JestNull;
            w.zaprzeczony = slowo("NOT");
            oczekuj("NULL");
            return w;
        }
        // NOT after an operand can only begin NOT IN, so IN is then required. The list needs at
        // least one operand: "IN ()" fails in operand().
        const bool nieW = slowo("NOT");
        if (nieW || slowo("IN")) {
            if (nieW) oczekuj("IN");
            w.typ = Warunek::Typ::Wsrod;
            w.zaprzeczony = nieW;
            oczekuj("(");
            do
                w.lista.push_back(operand());
            while (symbol(","));
            oczekuj(")");
            return w;
        }
        w.typ = Warunek::Typ::Porownanie;
        // Symbols such as a comma or a parenthesis pass this test and are refused at the end of
        // the chain below.
        if (tok_.rodzaj != Leksem::Symbol) blad("oczekiwano operatora porównania");
        const std::string op = tok_.tekst;
        if (op == "=")
            w.op = Operator::Rowne;
        else if (op == "<>" || op == "!=")
            w.op = Operator::Rozne;
        else if (op == "<")
            w.op = Operator::Mniejsze;
        else if (op == "<=")
            w.op = Operator::MniejszeRowne;
        else if (op == ">")
            w.op = Operator::Wieksze;
        else if (op == ">=")
            w.op = Operator::WiekszeRowne;
        else
            blad("oczekiwano operatora porównania");
        nastepny();
        w.prawy = operand();
        return w;
    }

    Operand operand()
    {
        Operand o;
        switch (tok_.rodzaj) {
        case Leksem::Wartosc:
            o.typ = Operand::Typ::Wartosc;
            o.wartosc = tok_.wartosc;
            nastepny();
            return o;
        case Leksem::Tekst:
            o.typ = Operand::Typ::Tekst;
            o.tekst = tok_.tekst;
            nastepny();
            return o;
        case Leksem::Liczba:
            o.typ = Operand::Typ::Liczba;
            o.liczba = tok_.liczba;
            nastepny();
            return o;
        case Leksem::Nazwa:
            // The keyword NULL leaves the operand as constructed, with no type set. A bracketed
            // [NULL] is not the keyword and is read as a column.
            if (slowo("NULL")) return o;
            o.typ = Operand::Typ::Kolumna;
            o.kolumna = kolumna();
            return o;
        default:
            blad("oczekiwano kolumny lub wartości");
        }
    }
};

} // namespace

// The first character other than white space picks the kind: # passes the rest on unparsed as
// native text, @ gives Licznik, ! gives Pierwszy, and anything else is parsed as Wiersze. The mark
// is removed before parsing, but z.tekst keeps the caller's text whole, mark included.
Zapytanie parsuj(std::string_view tekst)
{
    std::string_view reszta = tekst;
    while (!reszta.empty() && std::isspace(static_cast<unsigned char>(reszta.front())))
        reszta.remove_prefix(1);
    Rodzaj rodzaj = Rodzaj::Wiersze;
    if (!reszta.empty() && reszta.front() == '#') {
        Zapytanie z;
        z.tekst = std::string(tekst);
        z.rodzaj = Rodzaj::Natywne;
        z.natywne = std::string(reszta.substr(1));
        return z;
    }
    if (!reszta.empty() && (reszta.front() == '@' || reszta.front() == '!')) {
        rodzaj = reszta.front() == '@' ? Rodzaj::Licznik : Rodzaj::Pierwszy;
        reszta.remove_prefix(1);
    }
    Parser p(reszta);
    Zapytanie z = p.zapytanie(rodzaj);
    z.tekst = std::string(tekst);
    return z;
}

// Reduces a text to its upper-case letters A to Z and digits, after dropping one leading document
// prefix: "FV 12/2024" gives "122024".
std::string znakiZnaczace(std::string_view tekst)
{
    std::string t = UPPER(std::string(tekst));
    for (std::string_view przedrostek : {"WN ", "FV ", "FS "})
        if (t.starts_with(przedrostek)) {
            // Only the two letters go; the filter below drops the space. The space is part of the
            // match, so "FV12" keeps its letters, and after the first match the search ends: "WN
            // FV 1" gives "FV1".
            t.erase(0, 2);
            break;
        }
    std::string wynik;
    for (char c : t)
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) wynik += c;
    return wynik;
}

// Writes a value as an SQL literal. Quotes in a text are doubled, so its content cannot end the
// literal early; an empty date becomes NULL. Infinite numbers, NaN and types without a case here
// raise a runtime error.
std::string literalSql(const Wartosc& w)
{
    switch (w.typ()) {
    case Wartosc::Typ::Nil:
        return "NULL";
    case Wartosc::Typ::Tekst: {
        std::string s = "'";
        for (char c : w.tekst()) {
            if (c == '\'') s += '\'';
            s += c;
        }
        return s + "'";
    }
    case Wartosc::Typ::Liczba: {
        const double d = w.liczba();
        if (!std::isfinite(d)) RAISEERROR("Nie można zapisać liczby jako wartości zapytania");
        char b[64];
        // Whole numbers below 1e15 are written without a fraction or exponent, 12 as "12". Others
        // get 17 significant digits, enough to read the same double back: 0.1 becomes
        // 0.10000000000000001.
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            std::snprintf(b, sizeof b, "%.0f", d);
        else
            std::snprintf(b, sizeof b, "%.17g", d);
        return b;
    }
    case Wartosc::Typ::Logiczna:
        return w.logiczna() ? "1" : "0";
    case Wartosc::Typ::Data:
        return w.data().pusta() ? "NULL" : "'" + w.data().dtos() + "'";
    default:
        RAISEERROR("Wartości typu " + std::string(1, w.valtype()) + " nie można użyć w zapytaniu");
    }
}

// Converts a value to the type of a field, given by its type letter. A value already of that type
// is returned unchanged, and one with no conversion gives the type's blank: empty text, 0, a
// default Data or false.
Wartosc wTypiePola(const Wartosc& w, char typ)
{
    switch (typ) {
    case 'C':
    case 'M':
        if (w.jestTekstem()) return w;
        if (w.jestNil()) return Wartosc(std::string());
        if (w.jestLiczba()) return Wartosc(STRTRIM(w.liczba()));
        if (w.jestData()) return Wartosc(w.data().dtos());
        return Wartosc(w.jakoTekst());
    case 'N':
    case 'F':
    case 'I':
        if (w.jestLiczba()) return w;
        if (w.jestTekstem()) return Wartosc(VAL(w.tekst()));
        if (w.jestLogiczna()) return Wartosc(w.logiczna() ? 1.0 : 0.0);
        return Wartosc(0.0);
    case 'D':
        if (w.jestData()) return w;
        if (w.jestTekstem()) {
            const std::string t = ALLTRIM(w.tekst());
            // Eight digits are read as year, month and day, the form dtos() writes: "20240131".
            // Any other text goes through CTOD.
            const bool cyfry =
                t.size() == 8 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
            return Wartosc(cyfry ? Data::stod(t) : CTOD(t));
        }
        return Wartosc(Data());
    case 'L':
        if (w.jestLogiczna()) return w;
        if (w.jestLiczba()) return Wartosc(w.liczba() != 0);
        return Wartosc(false);
    }
    // A field type not listed above gets the value unconverted.
    return w;
}

} // namespace jx::xql

namespace jx {

namespace {

// "{n}" of a template replaced by the n-th value written as a literal (a missing one as
// brak); the template's own literals, between the given quote characters, are copied whole,
// so a "{1}" inside quotes stays text.
template <class Literal>
std::string podstawWartosci(std::string_view szablon, Argumenty wartosci, std::string_view cudzyslowy,
                            Literal literal, const char* brak)
{
    std::string wynik;
    std::size_t p = 0;
    while (p < szablon.size()) {
        const char c = szablon[p];
        if (cudzyslowy.find(c) != std::string_view::npos) {
            // An unclosed literal takes the rest of the template. A doubled quote needs no case of
            // its own: 'a''b' is copied as two literals standing side by side.
            const std::size_t koniec = szablon.find(c, p + 1);
            const std::size_t do_ = koniec == std::string_view::npos ? szablon.size() : koniec + 1;
            wynik.append(szablon.substr(p, do_ - p));
            p = do_;
            continue;
        }
        if (c == '{') {
            const std::size_t koniec = szablon.find('}', p);
            int n = 0;
            if (koniec != std::string_view::npos) {
                const auto [ptr, ec] = std::from_chars(szablon.data() + p + 1, szablon.data() + koniec, n);
                // Braces that do not hold just a number from 1 up, such as {0} or {x}, fall
                // through and are copied as text. With two values, {2} gives the second and {3}
                // gives brak. The inserted literal is not scanned again, so a value containing
                // "{1}" stays as it is.
                if (ec == std::errc() && ptr == szablon.data() + koniec && n >= 1) {
                    wynik += static_cast<std::size_t>(n) <= wartosci.size()
                                 ? literal(wartosci[static_cast<std::size_t>(n) - 1])
                                 : std::string(brak);
                    p = koniec + 1;
                    continue;
                }
            }
        }
        wynik += c;
        ++p;
    }
    return wynik;
}

} // namespace

// Only single quotes protect text here, so a {1} between double quotes is replaced.
std::string XQLPARSE(std::string_view szablon, Argumenty wartosci)
{
    return podstawWartosci(szablon, wartosci, "'", xql::literalSql, "NULL");
}

std::string XQLPARSEARRAY(std::string_view szablon, const Tablica& wartosci)
{
    return XQLPARSE(szablon, Argumenty(wartosci.data(), wartosci.size()));
}

// Writes a value as a literal of the expression language. Values other than text, numbers,
// logicals and dates become NIL without an error, where literalSql refuses the types it does not
// know.
std::string literalWyrazenia(const Wartosc& w)
{
    if (w.jestTekstem()) {
        // "ab"+'"'+"cd": the pieces between double quotes hold none, the quote itself is a
        // literal of its own in single quotes.
        std::string wynik = "\"";
        for (const char c : w.tekst()) {
            if (c == '"')
                wynik += "\"+'\"'+\"";
            else
                wynik += c;
        }
        return wynik + "\"";
    }
    if (w.jestLiczba()) return STRTRIM(w.liczba());
    if (w.jestLogiczna()) return w.jakoLogiczna() ? ".T." : ".F.";
    if (w.jestData()) return "STOD(\"" + w.data().dtos() + "\")";
    return "NIL";
}

// The expression counterpart of XQLPARSEARRAY: text in either kind of quotes is left alone, and a
// number beyond the array's end gives NIL.
std::string XQLDBFPARSEARRAY(std::string_view szablon, const Tablica& wartosci)
{
    return podstawWartosci(szablon, Argumenty(wartosci.data(), wartosci.size()), "'\"", literalWyrazenia, "NIL");
}

} // namespace jx
