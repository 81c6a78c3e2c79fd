#include "years/NIP.h"

#include "years/ArgumentyKlas.h"
#include "years/Separatory.h"

#include "NumerNip.h"
#include "RejestrKlas.h"
#include "Tekst.h"


namespace jx::podstawy {

namespace {

bool pusty(const std::string& numer)
{
    return ALLTRIM(numer).empty();
}

} // namespace

std::string NIP::normalizuj(const std::string& numer, bool bezPrefiksu)
{
    if (pusty(numer)) return numer;
    // The one reading of a number: separators of any kind out, and the prefix in either case.
    return bezPrefiksu ? nipNormalny(numer) : nipBezSeparatorow(numer);
}

bool NIP::tenSam(const std::string& pierwszy, const std::string& drugi)
{
    return normalizuj(pierwszy, true) == normalizuj(drugi, true);
}

bool NIP::crc(const std::string& numer)
{
    // An empty number is no wrong one here (a field left blank); it proves no company either.
    return pusty(numer) || poprawnyNip(numer);
}

std::string NIP::klucz(const std::string& numer)
{
    return FILL(normalizuj(numer), dlugoscKlucza);
}

void NIP::zarejestrujKlase()
{
    auto& rejestr = RejestrKlas::instancja();
    rejestr.zarejestruj("NIP");
    rejestr.metodaKlasy("NIP", "normalizuj", [](Argumenty a) {
        const Wartosc& numer = argument(a, 0);
        if (numer.pusta()) return numer; // NIL, "" or blanks, as they came
        if (!numer.jestTekstem()) return Wartosc("");
        return Wartosc(normalizuj(numer.tekst(), argument(a, 1).jakoLogiczna()));
    });
    // Modules compare a company's numbers by the one rule that proves a company: two empty
    // numbers or two placeholders are no company at all.
    rejestr.metodaKlasy("NIP", "tenSam", [](Argumenty a) {
        return Wartosc(!jestNieTekst(a, 2) && tenSamNip(tekstArgumentu(a, 0), tekstArgumentu(a, 1)));
    });
    rejestr.metodaKlasy("NIP", "crc",
                        [](Argumenty a) { return Wartosc(!jestNieTekst(a, 1) && crc(tekstArgumentu(a, 0))); });
    rejestr.metodaKlasy("NIP", "klucz", [](Argumenty a) {
        return Wartosc(jestNieTekst(a, 1) ? std::string() : klucz(tekstArgumentu(a, 0)));
    });
}

} // namespace jx::podstawy
