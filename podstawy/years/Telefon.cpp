#include "years/Telefon.h"

#include "years/ArgumentyKlas.h"

#include "RejestrKlas.h"
#include "Tekst.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace jx::podstawy {

namespace {

// Within each family the longer marker comes first, so that "TELEFON" is cut out whole;
// the separators between numbers follow the markers.
constexpr std::array<std::string_view, 17> ciecia{
    "TELEFON:", "TELEFON", "TEL.",   "TEL:",  "TEL", "FAX:", "FAX.", "FAX", "KOM:",
    "KOM.",     "KOM",     "PHONE:", "PHONE", ",",   "/",    "|",    ":",
};

constexpr std::size_t najmniejCyfr = 3;

char wielkaAscii(char znak)
{
    return znak >= 'a' && znak <= 'z' ? static_cast<char>(znak - 'a' + 'A') : znak;
}

// Every occurrence of the marker, letters compared without regard to case, becomes ";".
// The markers are plain ASCII, so bytes of Polish letters never match them.
std::string zastapCiecie(const std::string& tekst, std::string_view znacznik)
{
    std::string wynik;
    wynik.reserve(tekst.size());
    std::size_t i = 0;
    while (i < tekst.size()) {
        const bool pasuje = tekst.size() - i >= znacznik.size() &&
                            std::equal(znacznik.begin(), znacznik.end(), tekst.begin() + static_cast<long>(i),
                                       [](char z, char t) { return z == wielkaAscii(t); });
        if (pasuje) {
            wynik += ';';
            i += znacznik.size();
        } else {
            wynik += tekst[i++];
        }
    }
    return wynik;
}

} // namespace

std::vector<std::string> Telefon::parsuj(const std::optional<std::string>& tekst)
{
    std::vector<std::string> numery;
    if (!tekst || ALLTRIM(*tekst).empty()) return numery;
    std::string pociety = *tekst;
    for (const std::string_view ciecie : ciecia)
        pociety = zastapCiecie(pociety, ciecie);
    for (const std::string& kawalek : ASPLIT(pociety, ";"))
        if (DIGITCOUNT(kawalek) >= najmniejCyfr) numery.push_back(ALLTRIM(kawalek));
    return numery;
}

void Telefon::zarejestrujKlase()
{
    auto& rejestr = RejestrKlas::instancja();
    rejestr.zarejestruj("Telefon");
    rejestr.metodaKlasy("Telefon", "parsuj", [](Argumenty a) {
        Tablica numery;
        if (jestNieTekst(a, 1)) return Wartosc(std::move(numery));
        for (std::string& numer : parsuj(opcjonalnyTekst(a, 0)))
            numery.emplace_back(std::move(numer));
        return Wartosc(std::move(numery));
    });
}

} // namespace jx::podstawy
