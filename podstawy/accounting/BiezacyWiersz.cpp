#include "accounting/BiezacyWiersz.h"

#include "BladWykonania.h"
#include "DostepDoPol.h"
#include "ZmiennePubliczne.h"

#include <string>

namespace jx::podstawy::wiersz {

namespace {

// The selected area and the column's position in it; -1 when there is none.
std::pair<int, int> polozenie(std::string_view kolumna)
{
    DostepDoPol* dostep = dostepDoPol();
    const int obszar = dostep ? dostep->biezacyObszar() : 0;
    if (obszar == 0) return {0, -1};
    return {obszar, dostep->pozycjaPola(obszar, kolumna)};
}

} // namespace

bool ma(std::string_view kolumna)
{
    return polozenie(kolumna).second >= 0;
}

Wartosc pole(std::string_view kolumna)
{
    const auto [obszar, pozycja] = polozenie(kolumna);
    if (obszar == 0) RAISEERROR("Brak bieżącego zbioru do odczytania pola " + std::string(kolumna));
    if (pozycja < 0) RAISEERROR("Bieżący zbiór nie ma pola " + std::string(kolumna));
    return dostepDoPol()->wartoscPola(obszar, pozycja);
}

std::optional<Wartosc> jesliJest(std::string_view kolumna)
{
    const auto [obszar, pozycja] = polozenie(kolumna);
    if (pozycja < 0) return std::nullopt;
    return dostepDoPol()->wartoscPola(obszar, pozycja);
}

std::string tekst(std::string_view kolumna)
{
    return pole(kolumna).jakoTekst();
}

int rokKsiegowy()
{
    return static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
}

namespace {

Wartosc czlon(std::string_view zmienna, std::string_view nazwa)
{
    const Wartosc obiekt = ZmiennePubliczne::pobierz(zmienna);
    if (!obiekt.jestObiektem()) return {};
    return obiekt.obiekt()->wyslij(nazwa, {});
}

} // namespace

Wartosc czlonFirmy(std::string_view nazwa)
{
    return czlon("oFirma", nazwa);
}

Wartosc ustawienieFirmy(std::string_view nazwa)
{
    return czlon("oUstawieniaFirmy", nazwa);
}

} // namespace jx::podstawy::wiersz
