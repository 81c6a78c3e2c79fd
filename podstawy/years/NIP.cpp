#include "years/NIP.h"

#include "years/ArgumentyKlas.h"
#include "years/Separatory.h"

#include "RejestrKlas.h"
#include "Tekst.h"

#include <array>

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
    std::string wynik = bezKresekISpacji(numer);
    if (bezPrefiksu && STARTSWITH(wynik, "PL")) wynik.erase(0, 2);
    return wynik;
}

bool NIP::tenSam(const std::string& pierwszy, const std::string& drugi)
{
    return normalizuj(pierwszy, true) == normalizuj(drugi, true);
}

bool NIP::crc(const std::string& numer)
{
    if (pusty(numer)) return true;
    const std::string cyfry = normalizuj(numer);
    // Letters or signs in place of digits make no tax number, whatever they would sum to.
    if (cyfry.size() != 10 || !sameCyfry(cyfry)) return false;
    static constexpr std::array<int, 9> wagi{6, 5, 7, 2, 3, 4, 5, 6, 7};
    int suma = 0;
    for (std::size_t i = 0; i < wagi.size(); ++i)
        suma += (cyfry[i] - '0') * wagi[i];
    // A remainder of 10 matches no digit, so such a number is never valid.
    return suma % 11 == cyfry[9] - '0';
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
    rejestr.metodaKlasy("NIP", "tenSam", [](Argumenty a) {
        return Wartosc(!jestNieTekst(a, 2) && tenSam(tekstArgumentu(a, 0), tekstArgumentu(a, 1)));
    });
    rejestr.metodaKlasy("NIP", "crc",
                        [](Argumenty a) { return Wartosc(!jestNieTekst(a, 1) && crc(tekstArgumentu(a, 0))); });
    rejestr.metodaKlasy("NIP", "klucz", [](Argumenty a) {
        return Wartosc(jestNieTekst(a, 1) ? std::string() : klucz(tekstArgumentu(a, 0)));
    });
}

} // namespace jx::podstawy
