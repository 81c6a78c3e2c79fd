/*
 * Splits the text of an internal-proof number into its parts with one regular expression and
 * offers the same to callers by name.
 */
#include "NumerDowoduWewnetrznego.h"

#include "RejestrKlas.h"

#include <regex>

namespace jx {

std::optional<NumerDowodu> NumerDowoduWewnetrznego::parsuj(const std::string& numer)
{
    // The two prefixes the proof numbers are written with, then number/[month/]year.
    static const std::regex wzor(R"(^\s*(?:DW |Dowód wewnętrzny nr )?(\d{1,5})/(?:(\d{1,2})/)?(\d{4})\s*$)");
    std::smatch m;
    if (!std::regex_match(numer, m, wzor)) return std::nullopt;
    NumerDowodu d;
    // The pattern allows at most five digits, so stoi cannot overflow.
    d.numer = std::stoi(m[1].str());
    // "7/03/2024" gives month 3; "7/2024" has no second group and gives 0.
    d.miesiac = m[2].matched ? std::stoi(m[2].str()) : 0;
    d.rok = std::stoi(m[3].str());
    if (d.miesiac > 12 || d.numer == 0) return std::nullopt;
    return d;
}

void NumerDowoduWewnetrznego::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("NumerDowoduWewnetrznego");
    r.metodaKlasy("NumerDowoduWewnetrznego", "parsuj", [](Argumenty a) {
        // An argument that is not text ends as NIL, like a text that does not match.
        const Wartosc tekst = argument(a, 0);
        const auto d = parsuj(tekst.jestTekstem() ? tekst.tekst() : std::string());
        if (!d) return Wartosc();
        auto t = std::make_shared<Tablica>();
        t->push_back(Wartosc(static_cast<double>(d->rok)));
        t->push_back(Wartosc(static_cast<double>(d->miesiac)));
        t->push_back(Wartosc(static_cast<double>(d->numer)));
        return Wartosc(t);
    });
}

} // namespace jx
