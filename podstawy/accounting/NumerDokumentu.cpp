/*
 * Cuts a number down step by step (upper case, prefix, filter, padding) to a fixed-width key, so
 * that equal keys stand for equal documents.
 */
#include "accounting/NumerDokumentu.h"

#include "RejestrKlas.h"
#include "Tekst.h"

namespace jx::podstawy {

namespace {

constexpr long dlugoscNumeru = 45;

} // namespace

std::string NumerDokumentu::normalizuj(const std::string& numer)
{
    // Upper case comes first, because both the prefix test and the A-Z filter know only capitals.
    std::string tekst = UPPER(numer);
    for (const char* prefiks : {"WN ", "FV ", "FS "})
        if (tekst.starts_with(prefiks)) {
            // The prefix's blank stays in front, so no later prefix can match.
            tekst.erase(0, 2);
            break;
        }
    // "fv 12/03-a" is " 12/03-A" by now and leaves as "1203A" with 40 blanks.
    std::string znaczace;
    for (const char c : tekst)
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) znaczace += c;
    return FILL(znaczace, dlugoscNumeru);
}

void NumerDokumentu::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("NumerDokumentu");
    r.metodaKlasy("NumerDokumentu", "normalizuj",
                  [](Argumenty a) { return Wartosc(normalizuj(argument(a, 0).jakoTekst())); });
    r.metodaKlasy("NumerDokumentu", "initClass",
                  [](Argumenty) { return RejestrKlas::instancja().klasa("NumerDokumentu"); });
}

} // namespace jx::podstawy
