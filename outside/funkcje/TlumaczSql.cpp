#include "TlumaczSql.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "ParserXql.h"
#include "PolaczenieSql.h"
#include "PorzadkiSql.h"
#include "Sciezki.h"
#include "TabeleSql.h"
#include "Tekst.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

namespace jx {

namespace {

bool literaNazwy(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string malymi(std::string_view t)
{
    return QString::fromUtf8(t.data(), static_cast<int>(t.size())).toLower().toStdString();
}

} // namespace

namespace {

// The second pass over a translated native text: texts sorted and compared in the Polish
// one-level order of the table files instead of the server's collation. Each ORDER BY item
// becomes jx_porzadek(item) and each comparison (<, <=, >, >=, BETWEEN) whose operands the
// scanner sees whole becomes a call of jx_mniejsze ... jx_miedzy. The server picks the text
// overload (the Polish sort key) for text operands and the one giving the value itself for
// any other type, so numbers and dates keep their order and their indexes (the functions are
// inlined). The translated text holds only '...' literals, "..." names, $n, words, numbers
// and punctuation: the first pass refused everything else.
struct Element {
    enum class Rodzaj { Slowo, Nazwa, Tekst, Liczba, Parametr, Grupa, Znak } rodzaj;
    std::string bialy; // the white space before it
    std::string tekst;
    std::string duze; // a word in capitals
};

struct Poziom {
    std::vector<Element> e;
    std::string koniec; // the white space before the level's end
};

bool jest(const Element& e, std::string_view znak)
{
    return e.rodzaj == Element::Rodzaj::Znak && e.tekst == znak;
}

bool slowo(const Element& e, std::string_view duze)
{
    return e.rodzaj == Element::Rodzaj::Slowo && e.duze == duze;
}

bool slowoZ(const Element& e, std::initializer_list<std::string_view> lista)
{
    return e.rodzaj == Element::Rodzaj::Slowo && std::find(lista.begin(), lista.end(), e.duze) != lista.end();
}

// Words that never stand alone as an operand.
bool slowoKluczowe(const Element& e)
{
    return slowoZ(e, {"SELECT",  "FROM",  "WHERE",  "AND",      "OR",    "NOT",     "END",       "CASE",
                      "WHEN",    "THEN",  "ELSE",   "ANY",      "ALL",   "SOME",    "EXISTS",    "ARRAY",
                      "ROW",     "IN",    "IS",     "LIKE",     "ILIKE", "SIMILAR", "BETWEEN",   "DISTINCT",
                      "AS",      "ON",    "BY",     "ORDER",    "GROUP", "HAVING",  "UNION",     "INTERSECT",
                      "EXCEPT",  "LIMIT", "OFFSET", "INTERVAL", "DATE",  "TIME",    "TIMESTAMP", "NULL",
                      "COLLATE", "ASC",   "DESC",   "NULLS",    "USING", "ROWS",    "RANGE",     "GROUPS"});
}

std::string tekstZ(const std::vector<Element>& e, std::size_t od, std::size_t doo)
{
    std::string t;
    for (std::size_t i = od; i < doo; ++i)
        t += (i == od ? "" : e[i].bialy) + e[i].tekst;
    return t;
}

Poziom czytajPoziom(const std::string& s, std::size_t& i, bool wNawiasie,
                    const std::function<std::string(Poziom&)>& przepisz);

Element czytajElement(const std::string& s, std::size_t& i, const std::function<std::string(Poziom&)>& przepisz)
{
    using R = Element::Rodzaj;
    const std::size_t n = s.size();
    const char c = s[i];
    Element e{R::Znak, {}, {}, {}};
    const std::size_t od = i;
    if (c == '(') {
        ++i;
        Poziom wewnatrz = czytajPoziom(s, i, true, przepisz);
        e.rodzaj = R::Grupa;
        e.tekst = "(" + przepisz(wewnatrz) + wewnatrz.koniec + ")";
        return e;
    }
    if (c == '\'' || c == '"') {
        for (++i; i < n; ++i)
            if (s[i] == c) {
                if (c == '\'' && i + 1 < n && s[i + 1] == '\'') {
                    ++i;
                    continue;
                }
                break;
            }
        i = std::min(i + 1, n);
        e.rodzaj = c == '\'' ? R::Tekst : R::Nazwa;
    } else if (c == '$' || std::isdigit(static_cast<unsigned char>(c))) {
        ++i;
        while (i < n && (std::isdigit(static_cast<unsigned char>(s[i])) || (c != '$' && s[i] == '.')))
            ++i;
        e.rodzaj = c == '$' ? R::Parametr : R::Liczba;
    } else if (literaNazwy(c)) {
        while (i < n && literaNazwy(s[i]))
            ++i;
        e.rodzaj = R::Slowo;
        e.duze = wielkieLitery(s.substr(od, i - od));
    } else {
        static const char* const kDwuznaki[] = {"<=", ">=", "<>", "!=", "||", "::"};
        i += std::any_of(std::begin(kDwuznaki), std::end(kDwuznaki),
                         [&](const char* d) { return s.compare(i, 2, d) == 0; })
                 ? 2
                 : 1;
    }
    e.tekst = s.substr(od, i - od);
    return e;
}

Poziom czytajPoziom(const std::string& s, std::size_t& i, bool wNawiasie,
                    const std::function<std::string(Poziom&)>& przepisz)
{
    Poziom p;
    const std::size_t n = s.size();
    for (;;) {
        std::string bialy;
        while (i < n && std::isspace(static_cast<unsigned char>(s[i])))
            bialy += s[i++];
        if (i >= n || (wNawiasie && s[i] == ')')) {
            p.koniec = bialy;
            if (i < n) ++i;
            return p;
        }
        Element e = czytajElement(s, i, przepisz);
        e.bialy = std::move(bialy);
        p.e.push_back(std::move(e));
    }
}

class PorzadekPolski {
public:
    explicit PorzadekPolski(std::function<void(const std::string&)> odmowa) : odmowa_(std::move(odmowa)) {}

    std::string przepisz(const std::string& sql)
    {
        std::size_t i = 0;
        Poziom p = czytajPoziom(sql, i, false, [this](Poziom& w) { return przepiszPoziom(w); });
        return przepiszPoziom(p) + p.koniec;
    }

    bool uzyte = false;

private:
    using R = Element::Rodzaj;

    std::string przepiszPoziom(Poziom& p)
    {
        porownania(p.e);
        porzadek(p.e);
        return tekstZ(p.e, 0, p.e.size()).insert(0, p.e.empty() ? "" : p.e.front().bialy);
    }

    // The operand ending at element j (a name, a qualified name, a call, a value, a group);
    // its first element, or npos.
    static std::size_t operandDo(const std::vector<Element>& e, std::size_t j)
    {
        const auto nazwa = [&](std::size_t k) {
            return (e[k].rodzaj == R::Slowo && !slowoKluczowe(e[k])) || e[k].rodzaj == R::Nazwa;
        };
        std::size_t l = j;
        if (e[j].rodzaj == R::Grupa) {
            if (j >= 1 && e[j - 1].rodzaj == R::Slowo && !slowoKluczowe(e[j - 1])) l = j - 1;
        } else if (nazwa(j)) {
            while (l >= 2 && jest(e[l - 1], ".") && nazwa(l - 2))
                l -= 2;
        } else if (e[j].rodzaj != R::Tekst && e[j].rodzaj != R::Liczba && e[j].rodzaj != R::Parametr) {
            return std::string::npos;
        }
        return l;
    }

    // The operand beginning at element j; one past its last element, or npos.
    static std::size_t operandOd(const std::vector<Element>& e, std::size_t j)
    {
        if (j >= e.size()) return std::string::npos;
        const auto nazwa = [&](std::size_t k) {
            return k < e.size() && ((e[k].rodzaj == R::Slowo && !slowoKluczowe(e[k])) || e[k].rodzaj == R::Nazwa);
        };
        if (nazwa(j)) {
            std::size_t k = j + 1;
            if (e[j].rodzaj == R::Slowo && k < e.size() && e[k].rodzaj == R::Grupa) return k + 1;
            while (k + 1 < e.size() && jest(e[k], ".") && nazwa(k + 1))
                k += 2;
            return k;
        }
        if (e[j].rodzaj == R::Grupa || e[j].rodzaj == R::Tekst || e[j].rodzaj == R::Liczba ||
            e[j].rodzaj == R::Parametr)
            return j + 1;
        return std::string::npos;
    }

    static bool granicaPrzed(const std::vector<Element>& e, std::size_t l)
    {
        return l == 0 || jest(e[l - 1], ",") ||
               slowoZ(e[l - 1], {"WHERE", "AND", "OR", "NOT", "ON", "HAVING", "WHEN", "THEN", "ELSE", "SELECT"});
    }

    static bool granicaPo(const std::vector<Element>& e, std::size_t r)
    {
        return r == e.size() || jest(e[r], ",") ||
               slowoZ(e[r], {"AND", "OR", "THEN", "WHEN", "ELSE", "END", "ORDER", "GROUP", "HAVING", "LIMIT", "OFFSET",
                             "UNION", "EXCEPT", "INTERSECT", "AS", "FROM", "WHERE", "ASC", "DESC"});
    }

    void zastap(std::vector<Element>& e, std::size_t l, std::size_t r, std::string tekst)
    {
        Element w{R::Grupa, e[l].bialy, std::move(tekst), {}};
        e.erase(e.begin() + static_cast<std::ptrdiff_t>(l), e.begin() + static_cast<std::ptrdiff_t>(r));
        e.insert(e.begin() + static_cast<std::ptrdiff_t>(l), std::move(w));
        uzyte = true;
    }

    // Comparisons whose operands stand whole between the level's separators; any other is
    // left as written (the server's order for texts).
    void porownania(std::vector<Element>& e)
    {
        for (std::size_t k = 1; k < e.size(); ++k) {
            const char* funkcja = jest(e[k], "<")          ? "jx_mniejsze"
                                  : jest(e[k], "<=")       ? "jx_niewieksze"
                                  : jest(e[k], ">")        ? "jx_wieksze"
                                  : jest(e[k], ">=")       ? "jx_niemniejsze"
                                  : slowo(e[k], "BETWEEN") ? "jx_miedzy"
                                                           : nullptr;
            if (!funkcja) continue;
            const bool nie = slowo(e[k - 1], "NOT") && slowo(e[k], "BETWEEN");
            const std::size_t lewyKoniec = nie ? k - 1 : k;
            if (lewyKoniec == 0) continue;
            const std::size_t l = operandDo(e, lewyKoniec - 1);
            if (l == std::string::npos || !granicaPrzed(e, l)) continue;
            const std::size_t r1 = operandOd(e, k + 1);
            if (r1 == std::string::npos) continue;
            std::string t =
                std::string(nie ? "NOT " : "") + funkcja + "(" + tekstZ(e, l, lewyKoniec) + ", " + tekstZ(e, k + 1, r1);
            std::size_t r = r1;
            if (slowo(e[k], "BETWEEN")) {
                if (r1 >= e.size() || !slowo(e[r1], "AND")) continue;
                r = operandOd(e, r1 + 1);
                if (r == std::string::npos) continue;
                t += ", " + tekstZ(e, r1 + 1, r);
            }
            if (!granicaPo(e, r)) continue;
            zastap(e, l, r, t + ")");
            k = l;
        }
    }

    struct Kolumna {
        std::size_t od, doo; // the expression
        std::string nazwa;   // the output name (an alias, or a name's last part), folded
        bool gwiazdka = false;
    };

    static std::string zlozona(const Element& e)
    {
        if (e.rodzaj == R::Nazwa) return e.tekst.substr(1, e.tekst.size() - 2);
        return malymi(e.tekst);
    }

    static std::vector<Kolumna> kolumnyWyniku(const std::vector<Element>& e, std::size_t od, std::size_t doo)
    {
        std::vector<Kolumna> k;
        std::size_t p = od;
        for (std::size_t i = od; i <= doo; ++i) {
            if (i < doo && !jest(e[i], ",")) continue;
            Kolumna c{p, i, {}, false};
            const std::size_t n = i - p;
            if (n >= 1 && jest(e[i - 1], "*")) c.gwiazdka = true;
            const auto nazwa = [&](std::size_t j) {
                return (e[j].rodzaj == R::Slowo && !slowoKluczowe(e[j])) || e[j].rodzaj == R::Nazwa;
            };
            if (n >= 3 && slowo(e[i - 2], "AS") && nazwa(i - 1)) {
                c.doo = i - 2;
                c.nazwa = zlozona(e[i - 1]);
            } else if (n >= 2 && nazwa(i - 1) && !jest(e[i - 2], ".") &&
                       (e[i - 2].rodzaj != R::Znak || jest(e[i - 2], ")")) &&
                       (!slowoKluczowe(e[i - 2]) || slowo(e[i - 2], "END"))) {
                c.doo = i - 1;
                c.nazwa = zlozona(e[i - 1]);
            } else if (n >= 1 && nazwa(i - 1) && operandDo(e, i - 1) == p) {
                c.nazwa = zlozona(e[i - 1]);
            }
            k.push_back(c);
            p = i + 1;
        }
        return k;
    }

    // ORDER BY of this level: each item sorted by its Polish key (an output column's number
    // or name stands for its expression), an empty value first as in the table files.
    void porzadek(std::vector<Element>& e)
    {
        std::size_t ob = 0;
        while (ob + 1 < e.size() && !(slowo(e[ob], "ORDER") && slowo(e[ob + 1], "BY")))
            ++ob;
        if (ob + 1 >= e.size()) return;
        std::size_t koniec = ob + 2;
        while (koniec < e.size() && !slowoZ(e[koniec], {"LIMIT", "OFFSET", "FETCH", "FOR", "ROWS", "RANGE", "GROUPS"}))
            ++koniec;
        // The query of this level: its output columns.
        const auto select = std::find_if(e.begin(), e.begin() + static_cast<std::ptrdiff_t>(ob),
                                         [](const Element& x) { return slowo(x, "SELECT"); });
        const bool zapytanie = select != e.begin() + static_cast<std::ptrdiff_t>(ob);
        std::vector<Kolumna> kolumny;
        bool distinct = false;
        std::size_t poczatekListy = 0;
        if (zapytanie) {
            for (std::size_t i = 0; i < ob; ++i)
                if (slowoZ(e[i], {"UNION", "INTERSECT", "EXCEPT"}))
                    odmowa_("ORDER BY po " + e[i].duze + " nie może porządkować tekstów jak tabele programu");
            std::size_t s = static_cast<std::size_t>(select - e.begin()) + 1;
            if (s < ob && slowo(e[s], "DISTINCT")) {
                distinct = true;
                if (s + 1 < ob && slowo(e[s + 1], "ON")) odmowa_("DISTINCT ON z ORDER BY");
                poczatekListy = s;
                ++s;
            } else if (s < ob && slowo(e[s], "ALL")) {
                ++s;
            }
            std::size_t f = s;
            while (f < ob && !slowoZ(e[f], {"FROM", "WHERE", "GROUP", "HAVING", "WINDOW"}))
                ++f;
            kolumny = kolumnyWyniku(e, s, f);
        }
        // The items, from the last: replacing one leaves the places of those before it.
        std::vector<std::pair<std::size_t, std::size_t>> pozycje;
        for (std::size_t p = ob + 2, i = ob + 2; i <= koniec; ++i)
            if (i == koniec || jest(e[i], ",")) {
                pozycje.emplace_back(p, i);
                p = i + 1;
            }
        for (auto it = pozycje.rbegin(); it != pozycje.rend(); ++it) {
            auto [od, doo] = *it;
            if (od >= doo) continue;
            std::string dopisek; // ASC, DESC, NULLS ...
            std::size_t t = doo;
            bool malejaco = false, nulls = false;
            while (t > od + 1 && (slowoZ(e[t - 1], {"ASC", "DESC", "FIRST", "LAST"}) || (slowo(e[t - 1], "NULLS")))) {
                malejaco = malejaco || slowo(e[t - 1], "DESC");
                nulls = nulls || slowo(e[t - 1], "NULLS");
                --t;
            }
            if (t > od && slowo(e[t - 1], "USING")) odmowa_("ORDER BY ... USING");
            dopisek = tekstZ(e, t, doo);
            if (t < doo) dopisek.insert(0, e[t].bialy);
            if (!nulls) dopisek += malejaco ? " NULLS LAST" : " NULLS FIRST";
            std::string wyrazenie = tekstZ(e, od, t);
            if (zapytanie && t == od + 1) {
                const Element& x = e[od];
                const Kolumna* k = nullptr;
                if (x.rodzaj == R::Liczba) {
                    const std::size_t numer =
                        x.tekst.size() <= 4 && x.tekst.find('.') == std::string::npos ? std::stoul(x.tekst) : 0;
                    for (std::size_t j = 0; j < kolumny.size() && j < numer; ++j)
                        if (kolumny[j].gwiazdka)
                            odmowa_("ORDER BY " + x.tekst + " wskazuje kolumnę wyniku po *; podaj jej nazwę");
                    if (numer < 1 || numer > kolumny.size())
                        odmowa_("ORDER BY " + x.tekst + " nie wskazuje kolumny wyniku");
                    k = &kolumny[numer - 1];
                } else if (x.rodzaj == R::Slowo || x.rodzaj == R::Nazwa) {
                    for (const Kolumna& c : kolumny)
                        if (!c.nazwa.empty() && c.nazwa == zlozona(x)) {
                            k = &c;
                            break;
                        }
                }
                if (k) wyrazenie = tekstZ(e, k->od, k->doo);
            }
            zastap(e, od, doo, "jx_porzadek(" + wyrazenie + ")" + dopisek);
        }
        // DISTINCT admits no ORDER BY key outside its columns: the same rows grouped by every
        // column, which admits the keys of them.
        if (distinct) {
            for (std::size_t i = 0; i < ob; ++i)
                if (slowoZ(e[i], {"GROUP", "HAVING"})) odmowa_("DISTINCT z GROUP BY i ORDER BY");
            std::string grupy;
            for (std::size_t j = 0; j < kolumny.size(); ++j) {
                if (kolumny[j].gwiazdka) odmowa_("DISTINCT * z ORDER BY; wymień kolumny");
                grupy += (j ? ", " : "") + std::to_string(j + 1);
            }
            e.insert(e.begin() + static_cast<std::ptrdiff_t>(ob), Element{R::Grupa, " ", "GROUP BY " + grupy, {}});
            e.erase(e.begin() + static_cast<std::ptrdiff_t>(poczatekListy));
        }
    }

    std::function<void(const std::string&)> odmowa_;
};

} // namespace

PrzetlumaczoneSql przetlumaczSql(std::string_view natywne)
{
    const std::string pelny(natywne);
    const auto odmowa = [&](const std::string& dlaczego) -> void {
        throw BladWykonania("Nie można wykonać zapytania SQL \"" + pelny.substr(0, 200) + "\": " + dlaczego + ".");
    };
    PrzetlumaczoneSql w;
    std::string& o = w.tekst;
    std::string limit;
    std::string poprzedniSlowo;
    bool ostatniTekst = false; // the last thing written was a text literal
    bool poPlusie = false;     // the last thing written was "+" (or "||")
    bool pierwsze = true;
    int selecty = 0;
    std::size_t i = 0;
    const std::size_t n = natywne.size();
    const auto pominBiale = [&](std::size_t j) {
        while (j < n && std::isspace(static_cast<unsigned char>(natywne[j])))
            ++j;
        return j;
    };
    while (i < n) {
        const char c = natywne[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            o += c;
            ++i;
            continue;
        }
        if (c != '\'' && c != '+') poPlusie = false;
        if (c == '\'') { // a text literal ('' inside)
            std::size_t j = i + 1;
            for (;; ++j) {
                if (j >= n) odmowa("niezamknięty tekst");
                if (natywne[j] == '\'') {
                    if (j + 1 < n && natywne[j + 1] == '\'') {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            // A literal joined to another text keeps its blanks; any other is a value, which
            // the server holds without trailing blanks, as the table files compare it.
            std::string_view literal = natywne.substr(i, j + 1 - i);
            const std::size_t dalej = pominBiale(j + 1);
            const bool laczony = poPlusie || (dalej < n && natywne[dalej] == '+');
            if (!laczony) {
                std::size_t koniec = literal.size() - 1; // the closing quote
                while (koniec > 1 && literal[koniec - 1] == ' ')
                    --koniec;
                o.append(literal.substr(0, koniec));
                o += '\'';
            } else {
                o.append(literal);
            }
            i = j + 1;
            ostatniTekst = true;
            poPlusie = false;
            continue;
        }
        if (c == '[') {
            const std::size_t j = natywne.find(']', i);
            if (j == std::string_view::npos) odmowa("niezamknięty nawias [");
            const std::string nazwa(natywne.substr(i + 1, j - i - 1));
            if (nazwa.empty() || std::any_of(nazwa.begin(), nazwa.end(), [](char z) { return !literaNazwy(z); }))
                odmowa("niedozwolona nazwa [" + nazwa + "]");
            o += "\"" + malymi(nazwa) + "\"";
            i = j + 1;
            ostatniTekst = false;
            continue;
        }
        if (c == '{') {
            const std::size_t j = natywne.find('}', i);
            if (j == std::string_view::npos || j == i + 1) odmowa("niepełne odwołanie do wartości");
            const std::string numer(natywne.substr(i + 1, j - i - 1));
            if (numer.find_first_not_of("0123456789") != std::string::npos || numer.size() > 3)
                odmowa("niepełne odwołanie do wartości");
            w.wartosci.push_back(std::stoi(numer));
            o += "$" + std::to_string(w.wartosci.size());
            i = j + 1;
            ostatniTekst = false;
            continue;
        }
        // The server's own literal forms would hide a quote (and with it a comment or a second
        // condition) from this scanner: dollar-quoted texts and E'...' with backslash escapes.
        if (c == '$') odmowa("teksty ujęte w znaki $ nie są dozwolone");
        if ((c == 'E' || c == 'e' || c == 'U' || c == 'u') && i + 1 < n &&
            (natywne[i + 1] == '\'' || natywne[i + 1] == '&') && (i == 0 || !literaNazwy(natywne[i - 1])))
            odmowa("teksty E'…' i U&'…' nie są dozwolone");
        if (c == ';') odmowa("więcej niż jedno polecenie");
        if (c == '@' || c == '#' || c == '"' || c == '`') odmowa(std::string("niedozwolony znak ") + c);
        if ((c == '-' && i + 1 < n && natywne[i + 1] == '-') || (c == '/' && i + 1 < n && natywne[i + 1] == '*'))
            odmowa("komentarze nie są dozwolone");
        if (c == '+') {
            // Joining texts: "+" next to a text literal.
            const std::size_t j = pominBiale(i + 1);
            o += (ostatniTekst || (j < n && natywne[j] == '\'')) ? "||" : "+";
            ++i;
            ostatniTekst = false;
            poPlusie = true;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t j = i;
            while (j < n && literaNazwy(natywne[j]))
                ++j;
            const std::string slowo(natywne.substr(i, j - i));
            const std::string duze = wielkieLitery(slowo);
            if (pierwsze) {
                if (duze != "SELECT" && duze != "UPDATE" && duze != "INSERT" && duze != "DELETE")
                    odmowa("dozwolone są tylko polecenia SELECT, INSERT, UPDATE i DELETE");
                w.zapytanie = duze == "SELECT";
                pierwsze = false;
            }
            static const char* const kBezOdpowiednika[] = {"CONVERT", "DATEADD",    "DATEDIFF", "DATEPART", "CHARINDEX",
                                                           "LEN",     "IIF",        "NEWID",    "EXEC",     "EXECUTE",
                                                           "OUTPUT",  "GETUTCDATE", "INTO"};
            for (const char* b : kBezOdpowiednika)
                if (duze == b && !(duze == "INTO" && wielkieLitery(poprzedniSlowo) == "INSERT"))
                    odmowa("brak odpowiednika " + slowo + " na serwerze PostgreSQL");
            if (duze == "SELECT") ++selecty;
            if (duze == "TOP") {
                if (selecty != 1 ||
                    (wielkieLitery(poprzedniSlowo) != "SELECT" && wielkieLitery(poprzedniSlowo) != "DISTINCT"))
                    odmowa("TOP poza początkiem zapytania");
                std::size_t k = pominBiale(j);
                std::size_t kk = k;
                while (kk < n && std::isdigit(static_cast<unsigned char>(natywne[kk])))
                    ++kk;
                if (kk == k) odmowa("TOP bez liczby wierszy");
                limit = std::string(natywne.substr(k, kk - k));
                const std::size_t dalej = pominBiale(kk);
                if (dalej + 7 <= n && wielkieLitery(natywne.substr(dalej, 7)) == "PERCENT") odmowa("TOP ... PERCENT");
                i = kk;
                poprzedniSlowo = "TOP";
                continue;
            }
            if (duze == "WITH") {
                // Table hints: WITH ( hint [, hint] ) are dropped.
                std::size_t k = pominBiale(j);
                if (k < n && natywne[k] == '(') {
                    int glebokosc = 0;
                    std::size_t kk = k;
                    for (; kk < n; ++kk) {
                        if (natywne[kk] == '(') ++glebokosc;
                        if (natywne[kk] == ')' && --glebokosc == 0) break;
                    }
                    if (kk >= n) odmowa("niezamknięty nawias");
                    const std::string wskazowki = wielkieLitery(natywne.substr(k + 1, kk - k - 1));
                    static const char* const kWskazowki[] = {"INDEX",    "NOLOCK",   "ROWLOCK",         "UPDLOCK",
                                                             "READPAST", "HOLDLOCK", "READUNCOMMITTED", "NOWAIT",
                                                             "TABLOCK",  "PAGLOCK",  "FORCESEEK"};
                    std::string reszta;
                    for (std::size_t z = 0; z < wskazowki.size(); ++z) {
                        bool znana = false;
                        for (const char* h : kWskazowki) {
                            const std::size_t d = std::char_traits<char>::length(h);
                            if (wskazowki.compare(z, d, h) == 0 &&
                                (z + d == wskazowki.size() || !literaNazwy(wskazowki[z + d]))) {
                                z += d - 1;
                                znana = true;
                                break;
                            }
                        }
                        if (!znana && wskazowki[z] != ' ' && wskazowki[z] != ',' && wskazowki[z] != '(' &&
                            wskazowki[z] != ')' && !std::isdigit(static_cast<unsigned char>(wskazowki[z])))
                            odmowa("nieznana wskazówka tabeli WITH (" + wskazowki + ")");
                    }
                    i = kk + 1;
                    continue;
                }
                odmowa("WITH poza wskazówką tabeli");
            }
            if (duze == "ISNULL") {
                o += "COALESCE";
            } else if (duze == "GETDATE") {
                std::size_t k = pominBiale(j);
                if (k < n && natywne[k] == '(') {
                    k = pominBiale(k + 1);
                    if (k < n && natywne[k] == ')')
                        j = k + 1;
                    else
                        odmowa("GETDATE z argumentem");
                }
                o += "LOCALTIMESTAMP";
            } else {
                o += slowo;
            }
            poprzedniSlowo = slowo;
            ostatniTekst = false;
            i = j;
            continue;
        }
        o += c;
        ++i;
        ostatniTekst = false;
    }
    if (pierwsze) odmowa("puste polecenie");
    PorzadekPolski polski(odmowa);
    o = polski.przepisz(o);
    w.porzadekPolski = polski.uzyte;
    if (!limit.empty()) o += " LIMIT " + limit;
    return w;
}

namespace {

// A word or a quoted name of a translated text, outside its literals, with its parentheses level.
struct SlowoSql {
    std::size_t od = 0, doo = 0;
    std::string duze; // in capitals, without quotes
    int poziom = 0;
    bool poKropce = false;  // qualified: a column or a schema's table
    bool przedNawiasem = false; // a function's name
    bool poPrzecinku = false;   // directly after a comma
};

std::vector<SlowoSql> slowaSql(const std::string& s)
{
    std::vector<SlowoSql> w;
    int poziom = 0;
    const std::size_t n = s.size();
    const auto poprzedniZnak = [&](std::size_t i) {
        while (i > 0 && std::isspace(static_cast<unsigned char>(s[i - 1])))
            --i;
        return i > 0 ? s[i - 1] : ' ';
    };
    const auto nastepnyZnak = [&](std::size_t i) {
        while (i < n && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        return i < n ? s[i] : ' ';
    };
    for (std::size_t i = 0; i < n;) {
        const char c = s[i];
        if (c == '\'') {
            for (++i; i < n; ++i)
                if (s[i] == '\'') {
                    if (i + 1 < n && s[i + 1] == '\'') {
                        ++i;
                        continue;
                    }
                    break;
                }
            ++i;
            continue;
        }
        if (c == '(' || c == ')') {
            poziom += c == '(' ? 1 : -1;
            ++i;
            continue;
        }
        if (c == '"' || std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            SlowoSql x;
            x.od = i;
            x.poziom = poziom;
            x.poKropce = poprzedniZnak(i) == '.';
            x.poPrzecinku = poprzedniZnak(i) == ',';
            if (c == '"') {
                const std::size_t j = s.find('"', i + 1);
                x.doo = j == std::string::npos ? n : j + 1;
                x.duze = wielkieLitery(s.substr(i + 1, x.doo - i - 2));
            } else {
                std::size_t j = i;
                while (j < n && literaNazwy(s[j]))
                    ++j;
                x.doo = j;
                x.duze = wielkieLitery(s.substr(i, j - i));
            }
            x.przedNawiasem = nastepnyZnak(x.doo) == '(';
            i = x.doo;
            w.push_back(std::move(x));
            continue;
        }
        ++i;
    }
    return w;
}

// The words that end a FROM list at their level.
bool slowoKluczoweKlauzuli(const std::string& duze)
{
    static const char* const kSlowa[] = {"WHERE",  "SET",    "ON",        "GROUP",  "ORDER", "HAVING",  "LIMIT",
                                         "OFFSET", "UNION",  "INTERSECT", "EXCEPT", "SELECT", "VALUES", "RETURNING",
                                         "WINDOW", "FETCH",  "FOR"};
    return std::any_of(std::begin(kSlowa), std::end(kSlowa), [&](const char* s) { return duze == s; });
}

} // namespace

void ograniczDoFirmy(PrzetlumaczoneSql& t, long firma, const std::function<bool(const std::string&)>& naSerwerze)
{
    const std::string pelny = t.tekst;
    const auto odmowa = [&](const std::string& dlaczego) -> void {
        throw BladWykonania("Nie można wykonać zapytania SQL \"" + pelny.substr(0, 200) + "\": " + dlaczego + ".");
    };
    const std::vector<SlowoSql> slowa = slowaSql(t.tekst);
    if (slowa.empty()) return;
    const std::string numer = std::to_string(firma);
    const auto warunek = [&](const std::string& kto) { return "coalesce(" + kto + ".firma_id, 0) = " + numer; };

    // The tables the text names, each once, in their order: a name right after FROM, JOIN,
    // UPDATE or INTO, or after a comma of a FROM list (an alias, a column or a function of the
    // same name is none).
    std::vector<std::string> tabele;
    std::vector<char> listaTabel(1, 0); // per parentheses level: inside a list of tables
    for (std::size_t i = 0; i < slowa.size(); ++i) {
        const SlowoSql& x = slowa[i];
        if (listaTabel.size() <= static_cast<std::size_t>(std::max(x.poziom, 0)))
            listaTabel.resize(static_cast<std::size_t>(x.poziom) + 1, 0);
        char& lista = listaTabel[static_cast<std::size_t>(std::max(x.poziom, 0))];
        const bool poSlowie = i > 0 && slowa[i - 1].poziom == x.poziom &&
                              (slowa[i - 1].duze == "FROM" || slowa[i - 1].duze == "JOIN" ||
                               slowa[i - 1].duze == "UPDATE" || slowa[i - 1].duze == "INTO" ||
                               slowa[i - 1].duze == "ONLY");
        // INSERT INTO t (columns): the table before its list of columns is no function.
        const bool funkcja = x.przedNawiasem && !(poSlowie && slowa[i - 1].duze == "INTO");
        if (!x.poKropce && !funkcja && (poSlowie || (lista && x.poPrzecinku)) && naSerwerze(x.duze) &&
            std::find(tabele.begin(), tabele.end(), x.duze) == tabele.end())
            tabele.push_back(x.duze);
        if (x.duze == "FROM" || x.duze == "JOIN" || x.duze == "UPDATE" || x.duze == "USING")
            lista = 1;
        else if (slowoKluczoweKlauzuli(x.duze))
            lista = 0;
    }
    if (tabele.empty()) return;

    // The table an UPDATE, DELETE or INSERT writes (the server's table itself, never the WITH
    // item of its name) and its name in the text.
    std::string tekst = t.tekst;
    const std::string rodzaj = slowa[0].duze;
    if (rodzaj == "UPDATE" || rodzaj == "DELETE" || rodzaj == "INSERT") {
        std::size_t k = 1;
        if (rodzaj != "UPDATE") {
            if (k >= slowa.size() || slowa[k].duze != (rodzaj == "DELETE" ? "FROM" : "INTO"))
                odmowa("nie wskazano tabeli");
            ++k;
        }
        if (k < slowa.size() && slowa[k].duze == "ONLY") ++k;
        if (k >= slowa.size()) odmowa("nie wskazano tabeli");
        const SlowoSql& cel = slowa[k];
        if (naSerwerze(cel.duze)) {
            if (rodzaj == "INSERT") {
                // INSERT INTO t (columns) VALUES (...), (...): each row gets the company.
                const std::size_t nawias = tekst.find_first_not_of(" \t\r\n", cel.doo);
                if (nawias == std::string::npos || tekst[nawias] != '(')
                    odmowa("dopisanie wierszy bez listy kolumn");
                bool wartosci = false;
                std::vector<std::size_t> wiersze; // where each row's values begin
                for (std::size_t j = k + 1; j < slowa.size(); ++j) {
                    if (slowa[j].poziom == cel.poziom + 1 && slowa[j].duze == "FIRMA_ID")
                        odmowa("numer firmy nadaje program");
                    if (slowa[j].poziom == cel.poziom && slowa[j].duze == "VALUES") wartosci = true;
                    if (slowa[j].poziom == cel.poziom && (slowa[j].duze == "SELECT" || slowa[j].duze == "RETURNING"))
                        odmowa("dopisanie wierszy inaczej niż przez VALUES");
                }
                if (!wartosci) odmowa("dopisanie wierszy inaczej niż przez VALUES");
                const std::size_t poWartosciach = [&] {
                    for (const SlowoSql& x : slowa)
                        if (x.poziom == cel.poziom && x.duze == "VALUES") return x.doo;
                    return tekst.size();
                }();
                int poziom = cel.poziom;
                for (std::size_t j = poWartosciach; j < tekst.size(); ++j) {
                    if (tekst[j] == '\'') { // a literal, '' inside
                        for (++j; j < tekst.size(); ++j)
                            if (tekst[j] == '\'') {
                                if (j + 1 < tekst.size() && tekst[j + 1] == '\'') {
                                    ++j;
                                    continue;
                                }
                                break;
                            }
                        continue;
                    }
                    if (tekst[j] == '(' && poziom++ == cel.poziom) wiersze.push_back(j + 1);
                    if (tekst[j] == ')') --poziom;
                }
                if (wiersze.empty()) odmowa("dopisanie wierszy bez wartości");
                for (auto it = wiersze.rbegin(); it != wiersze.rend(); ++it)
                    tekst.insert(*it, numer + ", ");
                tekst.insert(nawias + 1, "firma_id, ");
            } else {
                // The name the text gives the table (an alias after it, AS or not).
                std::string kto = "\"" + malymi(cel.duze) + "\"";
                std::size_t dalej = k + 1;
                if (dalej < slowa.size() && slowa[dalej].duze == "AS") ++dalej;
                static const char* const kPoCelu[] = {"SET", "WHERE", "USING", "RETURNING", "FROM"};
                if (dalej < slowa.size() && slowa[dalej].poziom == cel.poziom &&
                    std::none_of(std::begin(kPoCelu), std::end(kPoCelu),
                                 [&](const char* w) { return slowa[dalej].duze == w; }))
                    kto = "\"" + malymi(slowa[dalej].duze) + "\"";
                std::optional<std::size_t> gdzie, zwrot;
                for (std::size_t j = k + 1; j < slowa.size(); ++j) {
                    if (slowa[j].poziom != cel.poziom) continue;
                    if (slowa[j].duze == "WHERE" && !gdzie) gdzie = j;
                    if (slowa[j].duze == "RETURNING") zwrot = j;
                }
                const std::size_t koniec = zwrot ? slowa[*zwrot].od : tekst.size();
                if (gdzie) {
                    tekst = tekst.substr(0, slowa[*gdzie].od) + "WHERE " + warunek(kto) + " AND (" +
                            tekst.substr(slowa[*gdzie].doo, koniec - slowa[*gdzie].doo) + ") " + tekst.substr(koniec);
                } else {
                    tekst = tekst.substr(0, koniec) + " WHERE " + warunek(kto) + " " + tekst.substr(koniec);
                }
            }
        }
    }

    std::string z = "WITH ";
    for (std::size_t i = 0; i < tabele.size(); ++i) {
        const std::string nazwa = "\"" + malymi(tabele[i]) + "\"";
        z += (i ? ", " : "") + nazwa + " AS NOT MATERIALIZED (SELECT * FROM " + nazwa + " WHERE " + warunek(nazwa) + ")";
    }
    t.tekst = z + " " + tekst;
}

// A namespace of this file alone: the parser's names are used unqualified here, and a using in
// the anonymous namespace would reach every file compiled after this one.
namespace tlumacz_sql {

using namespace xql;

const char* rzutowanie(char typ)
{
    switch (typ) {
    case 'N':
    case 'F':
        return "::numeric";
    case 'I':
        return "::integer";
    case 'D':
        return "::date";
    case 'L':
        return "::boolean";
    default:
        return "::text";
    }
}

class TlumaczZlaczenia {
public:
    // One server table: the numbers of its rows within the range.
    TlumaczZlaczenia(const Zapytanie& z, Argumenty wartosci, const OpisTabeli& t, ZakresZapytaniaSql zakres)
        : z_(z), wartosci_(wartosci), jedna_(true), zakres_(std::move(zakres))
    {
        if (!z.zlaczenia.empty()) odmowa("łączy tabele");
        tabele_.push_back({wielkieLitery(t.nazwa), &t, kolumnySql(t)});
        wynik_.parametry = zakres_.parametry;
    }

    TlumaczZlaczenia(const Zapytanie& z, Argumenty wartosci, const OpisyTabelSerwera& opisTabeli)
        : z_(z), wartosci_(wartosci)
    {
        if (z.znakiZnaczace) odmowa("IMPORTANT_SIGN nie ma odpowiednika na serwerze");
        dodajTabele(z.tabela, opisTabeli);
        for (const auto& j : z.zlaczenia)
            dodajTabele(j.tabela, opisTabeli);
    }

    ZapytanieSerwera przetlumacz(long firma)
    {
        const Zapytanie& z = z_;
        std::string t = "SELECT ";
        const bool caleWiersze = jedna_ && zakres_.calychWierszy > 0 && z.rodzaj == Rodzaj::Wiersze && !z.liczbaWierszy;
        if (jedna_) {
            t += "jx_recno"; // a count too: the rows are counted as the table files' are
            // "!" gives the row itself too, and so does a look-up's first ask: the area reads it
            // without a second round trip.
            if ((z.rodzaj == Rodzaj::Pierwszy && !z.liczbaWierszy) || caleWiersze)
                for (const PoleTabeli& p : tabele_.front().opis->pola)
                    t += ", " + identyfikatorSql(p.nazwa);
        } else if (z.liczbaWierszy || z.rodzaj == Rodzaj::Licznik) {
            t += "count(*)";
        } else if (z.kolumny.empty()) {
            // Every catalogue column of every table, in the order of the tables.
            bool pierwsza = true;
            for (const auto& tab : tabele_)
                for (const PoleTabeli& p : tab.opis->pola) {
                    t += (pierwsza ? "" : ", ") + identyfikatorSql(tab.nazwa) + "." + identyfikatorSql(p.nazwa);
                    pierwsza = false;
                }
        } else {
            for (std::size_t i = 0; i < z.kolumny.size(); ++i)
                t += (i ? ", " : "") + kolumna(z.kolumny[i]).first;
        }
        t += " FROM " + identyfikatorSql(tabele_.front().nazwa);
        for (std::size_t i = 0; i < z.zlaczenia.size(); ++i)
            t += " JOIN " + identyfikatorSql(tabele_[i + 1].nazwa) + " ON " + warunek(z.zlaczenia[i].warunek);
        // The data root's company in every table; the years are the text's.
        std::string gdzie;
        if (jedna_) {
            gdzie = zakres_.wiersze;
            if (zakres_.przedrostekTagu) {
                // The prefix's sort key made here, as the tag's own look-ups make it: the server
                // then plans the look-up with its bounds as they are, not working them out by
                // jx_kolejnosc at every bind. The upper bound is the key followed by U+10FFFF.
                const std::string k = kluczSortowania(*zakres_.przedrostekTagu);
                const std::string od = parametr(k, 'C');
                const std::string doKlucza = parametr(k + "\xF4\x8F\xBF\xBF", 'C');
                gdzie += " AND " + zakres_.sortowanieTagu + " >= " + od + " AND " + zakres_.sortowanieTagu + " < " +
                         doKlucza;
            }
        } else {
            for (const auto& tab : tabele_)
                gdzie += (gdzie.empty() ? "" : " AND ") + std::string("coalesce(") + identyfikatorSql(tab.nazwa) +
                         ".\"firma_id\", 0) = " + parametr(std::to_string(firma), 'N');
        }
        if (z.warunek) gdzie += " AND " + warunek(*z.warunek);
        t += " WHERE " + gdzie;
        if (jedna_ || !(z.liczbaWierszy || z.rodzaj == Rodzaj::Licznik)) {
            std::string porzadek;
            for (std::size_t i = 0; i < z.porzadek.size(); ++i)
                porzadek += (i ? ", " : "") + sortowana(z.porzadek[i].kolumna, z.porzadek[i].malejaco);
            if (jedna_) {
                // Equal values and a query without ORDER BY: in the order the table files give
                // (the fitting tag's, else the rows').
                if (porzadek.empty() && !zakres_.sortowanieTagu.empty()) porzadek = zakres_.sortowanieTagu;
                porzadek += std::string(porzadek.empty() ? "" : ", ") + "jx_recno";
            }
            if (!porzadek.empty()) t += " ORDER BY " + porzadek;
            if (z.rodzaj == Rodzaj::Pierwszy) {
                t += " LIMIT 1";
                wynik_.planStaly = jedna_ && zakres_.przedrostekTagu && z.porzadek.empty() && !z.liczbaWierszy;
            } else if (caleWiersze) {
                const std::size_t n =
                    z.top ? std::min(static_cast<std::size_t>(std::max(*z.top, 0)), zakres_.calychWierszy)
                          : zakres_.calychWierszy;
                t += " LIMIT " + std::to_string(n);
                wynik_.planStaly = zakres_.przedrostekTagu && z.porzadek.empty();
            } else if (z.top)
                t += " LIMIT " + std::to_string(*z.top);
        }
        wynik_.tekst = std::move(t);
        return std::move(wynik_);
    }

private:
    struct Tabela {
        std::string nazwa;
        const OpisTabeli* opis;
        std::vector<PoleTabeli> kolumny;
    };

    [[noreturn]] void odmowa(const std::string& dlaczego) const
    {
        throw BladWykonania("Nie można wykonać zapytania \"" + z_.tekst.substr(0, 200) +
                            "\" na serwerze SQL: " + dlaczego + ".");
    }

    void dodajTabele(const std::string& nazwa, const OpisyTabelSerwera& opisTabeli)
    {
        const std::string n = wielkieLitery(nazwa);
        for (const auto& t : tabele_)
            if (t.nazwa == n) odmowa("tabela " + n + " występuje w nim dwa razy");
        const OpisTabeli* opis = nazwaSqlPoprawna(n) ? opisTabeli(n) : nullptr;
        if (!opis) odmowa("tabela " + n.substr(0, 60) + " nie jest przechowywana na serwerze SQL");
        tabele_.push_back({n, opis, kolumnySql(*opis)});
    }

    // The column written with its table, and its description.
    std::pair<std::string, const PoleTabeli*> kolumna(const Kolumna& k) const
    {
        const std::string nazwa = wielkieLitery(k.nazwa);
        const Tabela* znaleziona = nullptr;
        const PoleTabeli* pole = nullptr;
        for (const auto& t : tabele_) {
            if (!k.tabela.empty() && wielkieLitery(k.tabela) != t.nazwa) continue;
            for (const PoleTabeli& p : t.kolumny)
                if (p.nazwa == nazwa) {
                    if (znaleziona) odmowa("kolumna " + nazwa + " jest w kilku tabelach");
                    znaleziona = &t;
                    pole = &p;
                }
        }
        if (!znaleziona) {
            if (!k.tabela.empty() && std::none_of(tabele_.begin(), tabele_.end(),
                                                  [&](const Tabela& t) { return t.nazwa == wielkieLitery(k.tabela); }))
                odmowa("kolumna " + k.tabela + "." + nazwa + " odwołuje się do tabeli spoza zapytania");
            odmowa("żadna z tabel nie ma kolumny " + nazwa);
        }
        return {identyfikatorSql(znaleziona->nazwa) + "." + identyfikatorSql(nazwa), pole};
    }

    std::string parametr(ParametrSql wartosc, char typ)
    {
        wynik_.parametry.push_back(std::move(wartosc));
        return "$" + std::to_string(wynik_.parametry.size()) + rzutowanie(typ);
    }

    // The value of an operand that is not a column.
    Wartosc stala(const Operand& o) const
    {
        switch (o.typ) {
        case Operand::Typ::Wartosc:
            if (o.wartosc < 1 || static_cast<std::size_t>(o.wartosc) > wartosci_.size())
                odmowa("brak wartości {" + std::to_string(o.wartosc) + "}");
            return wartosci_[static_cast<std::size_t>(o.wartosc) - 1];
        case Operand::Typ::Tekst:
            return Wartosc(o.tekst);
        case Operand::Typ::Liczba:
            return Wartosc(o.liczba);
        default:
            return Wartosc();
        }
    }

    // An operand: a column, or a bound value in the type of the column it meets. A number is
    // bound with every digit it has, not rounded to the column's places: the files compare the
    // field with the value itself (1.005 is not the 1.01 a two-place column holds).
    std::string operand(const Operand& o, const PoleTabeli* typ)
    {
        if (o.typ == Operand::Typ::Kolumna) return kolumna(o.kolumna).first;
        const Wartosc w = stala(o);
        if (!typ) {
            const PoleTabeli tekst{"", 'C', 254, 0};
            return parametr(parametrSql(tekst, w), 'C');
        }
        const Wartosc v = wTypiePola(w, typ->typ);
        if (typ->typ == 'N' || typ->typ == 'F' || typ->typ == 'I') return parametr(liczbaPelna(v.liczba()), 'N');
        return parametr(parametrSql(*typ, v), typ->typ);
    }

    static std::string liczbaPelna(double v)
    {
        if (!std::isfinite(v)) v = 0;
        char b[64];
        const auto r = std::to_chars(b, b + sizeof b, v == 0 ? 0.0 : v); // the shortest text that reads back as v
        return std::string(b, r.ptr);
    }

    // Whether a row whose column is empty meets "column op value", as the files decide it: the
    // server keeps an empty date (and a number, text or logical value of a column added later)
    // as NULL, which no operator matches.
    static bool pustaSpelnia(char typ, Operator op, const Wartosc& v)
    {
        int r = 0;
        switch (typ) {
        case 'D': {
            const int d = v.jestData() && !v.data().pusta() ? 1 : 0;
            r = -d; // the empty date comes before every date
            break;
        }
        case 'N':
        case 'F':
        case 'I': {
            const double x = v.liczbaLubZero();
            r = 0.0 < x ? -1 : (0.0 > x ? 1 : 0);
            break;
        }
        case 'L':
            r = v.jestLogiczna() && v.logiczna() ? -1 : 0;
            break;
        default: {
            const std::string t = v.jestTekstem() ? RTRIM(v.tekst()) : std::string();
            r = t.empty() ? 0 : -1; // the empty text comes before every other
        }
        }
        return spelnia(op, r);
    }

    static bool spelnia(Operator op, int r)
    {
        switch (op) {
        case Operator::Rowne: return r == 0;
        case Operator::Rozne: return r != 0;
        case Operator::Mniejsze: return r < 0;
        case Operator::MniejszeRowne: return r <= 0;
        case Operator::Wieksze: return r > 0;
        case Operator::WiekszeRowne: return r >= 0;
        }
        return false;
    }

    // value op column is column op' value.
    static Operator odwrocony(Operator op)
    {
        switch (op) {
        case Operator::Mniejsze: return Operator::Wieksze;
        case Operator::MniejszeRowne: return Operator::WiekszeRowne;
        case Operator::Wieksze: return Operator::Mniejsze;
        case Operator::WiekszeRowne: return Operator::MniejszeRowne;
        default: return op;
        }
    }

    // A column compared with a bound value, answering as the files do for the rows whose column
    // is empty (NULL on the server): those rows join by "OR column IS NULL" when an empty value
    // meets the comparison. An empty date is no parameter at all (NULL would match nothing): a
    // date that is there comes after it.
    std::string porownanieZPusta(const Warunek& w, const PoleTabeli& p)
    {
        const bool kolumnaLewa = w.lewy.typ == Operand::Typ::Kolumna;
        const Operand& k = kolumnaLewa ? w.lewy : w.prawy;
        const Operand& o = kolumnaLewa ? w.prawy : w.lewy;
        const Operator op = kolumnaLewa ? w.op : odwrocony(w.op);
        const Wartosc v = wTypiePola(stala(o), p.typ);
        const std::string nazwa = kolumna(k.kolumna).first;
        std::string t;
        if (p.typ == 'D' && v.data().pusta()) {
            t = spelnia(op, 1) ? nazwa + " IS NOT NULL" : "FALSE";
        } else {
            Warunek kolumnaPierwsza = w;
            kolumnaPierwsza.lewy = k;
            kolumnaPierwsza.prawy = o;
            kolumnaPierwsza.op = op;
            t = porownanie(kolumnaPierwsza, &p);
        }
        return zPustymi(t, nazwa, pustaSpelnia(p.typ, op, v));
    }

    // A comparison t of column nazwa made to answer for an empty column (NULL) as the files do:
    // true when spelnia, else false. Where NULL already reads as false (not under a NOT) nothing
    // is added for false; a TRUE (NOT IN a list of empty dates only) holds for NULL too, so it
    // always becomes IS NOT NULL.
    std::string zPustymi(const std::string& t, const std::string& nazwa, bool spelnia) const
    {
        if (spelnia) {
            if (t == "FALSE") return nazwa + " IS NULL";
            if (t == "TRUE") return t;
            return "(" + t + " OR " + nazwa + " IS NULL)";
        }
        if (t == "TRUE") return nazwa + " IS NOT NULL";
        if (negacje_ == 0 || t == "FALSE") return t;
        return "(" + t + " AND " + nazwa + " IS NOT NULL)";
    }

    std::string porownanie(const Warunek& w, const PoleTabeli* p)
    {
        static const char* const kOperatory[] = {" = ", " <> ", " < ", " <= ", " > ", " >= "};
        std::string lewy = operand(w.lewy, p), prawy = operand(w.prawy, p);
        const bool tekst = p && (p->typ == 'C' || p->typ == 'M');
        if (tekst && z_.znakiZnaczace && (w.op == Operator::Rowne || w.op == Operator::Rozne)) {
            // Only the significant characters: capitals A to Z and digits, after a kind prefix.
            const auto znaczace = [](const std::string& x) {
                return "regexp_replace(regexp_replace(upper(coalesce(" + x +
                       ", '')), '^(WN|FV|FS) ', ''), "
                       "'[^A-Z0-9]', '', 'g')";
            };
            return znaczace(lewy) + kOperatory[static_cast<int>(w.op)] + znaczace(prawy);
        }
        if (tekst && w.op != Operator::Rowne && w.op != Operator::Rozne) {
            // Texts are compared in the Polish order of the table files, not the server's collation.
            lewy = "jx_kolejnosc(coalesce(" + lewy + ", '')) COLLATE \"C\"";
            prawy = "jx_kolejnosc(coalesce(" + prawy + ", ''))";
        }
        return lewy + kOperatory[static_cast<int>(w.op)] + prawy;
    }

    const PoleTabeli* typ(const Operand& o) const
    {
        return o.typ == Operand::Typ::Kolumna ? kolumna(o.kolumna).second : nullptr;
    }

    std::string warunek(const Warunek& w)
    {
        switch (w.typ) {
        case Warunek::Typ::I:
        case Warunek::Typ::Lub: {
            std::string t = "(";
            for (std::size_t i = 0; i < w.skladniki.size(); ++i)
                t += (i ? (w.typ == Warunek::Typ::I ? " AND " : " OR ") : "") + warunek(w.skladniki[i]);
            return t + ")";
        }
        case Warunek::Typ::Nie: {
            ++negacje_;
            const std::string t = warunek(w.skladniki.front());
            --negacje_;
            return "NOT (" + t + ")";
        }
        case Warunek::Typ::JestNull: {
            // Empty as the table files know it: a blank text, zero, an empty date, false.
            const PoleTabeli* p = typ(w.lewy);
            std::string t;
            if (!p) {
                t = stala(w.lewy).pusta() ? "TRUE" : "FALSE";
            } else {
                const std::string k = kolumna(w.lewy.kolumna).first;
                switch (p->typ) {
                case 'D':
                    t = k + " IS NULL";
                    break;
                case 'N':
                case 'F':
                case 'I':
                    t = "coalesce(" + k + ", 0) = 0";
                    break;
                case 'L':
                    t = "coalesce(" + k + ", false) = false";
                    break;
                default:
                    t = "coalesce(" + k + ", '') = ''";
                }
            }
            return w.zaprzeczony ? "NOT (" + t + ")" : t;
        }
        case Warunek::Typ::Wsrod: {
            const PoleTabeli* p = typ(w.lewy);
            const std::string lewy = operand(w.lewy, nullptr);
            const bool kolumna = p && w.lewy.typ == Operand::Typ::Kolumna;
            // A row whose column is empty (NULL on the server) is in the list when an empty value
            // is; an empty date (no parameter but NULL) is left out of the list itself.
            bool pustaWLiscie = false;
            std::string lista;
            for (const auto& o : w.lista) {
                if (o.typ == Operand::Typ::Null) continue;
                if (kolumna && o.typ != Operand::Typ::Kolumna &&
                    pustaSpelnia(p->typ, Operator::Rowne, wTypiePola(stala(o), p->typ))) {
                    pustaWLiscie = true;
                    if (p->typ == 'D') continue;
                }
                lista += (lista.empty() ? "" : ", ") + operand(o, p);
            }
            const std::string t = lista.empty() ? (w.zaprzeczony ? "TRUE" : "FALSE")
                                                : lewy + (w.zaprzeczony ? " NOT IN (" : " IN (") + lista + ")";
            if (!kolumna) return t;
            return zPustymi(t, lewy, pustaWLiscie != w.zaprzeczony);
        }
        case Warunek::Typ::Porownanie:
            break;
        }
        // A comparison with NULL holds for no row, as in the table files.
        if (w.lewy.typ == Operand::Typ::Null || w.prawy.typ == Operand::Typ::Null) return "FALSE";
        const PoleTabeli* p = typ(w.lewy);
        if (!p) p = typ(w.prawy);
        const bool jednaKolumna = (w.lewy.typ == Operand::Typ::Kolumna) != (w.prawy.typ == Operand::Typ::Kolumna);
        const bool znaczace = z_.znakiZnaczace && (p && (p->typ == 'C' || p->typ == 'M')) &&
                              (w.op == Operator::Rowne || w.op == Operator::Rozne);
        if (p && jednaKolumna && !znaczace) return porownanieZPusta(w, *p);
        return porownanie(w, p);
    }

    // A column of ORDER BY as the table files sort it: texts in the Polish one-level order, an
    // empty value (NULL on the server) first.
    std::string sortowana(const Kolumna& k, bool malejaco) const
    {
        const auto [nazwa, pole] = kolumna(k);
        std::string t;
        switch (pole->typ) {
        case 'C':
        case 'M':
            t = "jx_kolejnosc(coalesce(" + nazwa + "::text, '')) COLLATE \"C\"";
            break;
        case 'N':
        case 'F':
        case 'I':
            t = "coalesce(" + nazwa + ", 0)";
            break;
        case 'L':
            t = "coalesce(" + nazwa + ", false)";
            break;
        default:
            t = nazwa;
        }
        return t + (malejaco ? " DESC NULLS LAST" : " ASC NULLS FIRST");
    }

    const Zapytanie& z_;
    Argumenty wartosci_;
    bool jedna_ = false;
    ZakresZapytaniaSql zakres_;
    std::vector<Tabela> tabele_;
    ZapytanieSerwera wynik_;
    int negacje_ = 0; // how many NOTs the condition being written stands under
};

} // namespace tlumacz_sql

ZapytanieSerwera przetlumaczZapytanieTabeli(const xql::Zapytanie& z, Argumenty wartosci, const OpisTabeli& t,
                                            ZakresZapytaniaSql zakres)
{
    return tlumacz_sql::TlumaczZlaczenia(z, wartosci, t, std::move(zakres)).przetlumacz(0);
}

ZapytanieSerwera przetlumaczZlaczenie(const xql::Zapytanie& z, Argumenty wartosci, long firma,
                                      const OpisyTabelSerwera& opisTabeli)
{
    return tlumacz_sql::TlumaczZlaczenia(z, wartosci, opisTabeli).przetlumacz(firma);
}

} // namespace jx
