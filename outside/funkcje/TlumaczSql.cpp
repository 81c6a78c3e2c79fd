#include "TlumaczSql.h"

#include "BladWykonania.h"
#include "Sciezki.h"

#include <QString>

#include <cctype>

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
        if (c == '\'') { // a text literal, copied as it stands ('' inside)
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
            o.append(natywne.substr(i, j + 1 - i));
            i = j + 1;
            ostatniTekst = true;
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
    if (!limit.empty()) o += " LIMIT " + limit;
    return w;
}

} // namespace jx
