// The shares of a partner by month: the reading side of UDZIAL01..12 and ZMIANA01..12.
// A month's change text is "dd=share;dd=share", the changes after the 1st in order of days.

#include "years/Wspolnik.h"

#include "DostepDoPol.h"
#include "Liczby.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"
#include "vat/Dziesietna.h"

#include <optional>

#include <algorithm>

namespace jx::podstawy {

std::vector<std::pair<double, double>> Wspolnik::parsujZmiany(const std::string& zmiany,
                                                             const MiejsceWartosci& miejsce, std::string& odmowa)
{
    std::vector<std::pair<double, double>> wynik;
    for (const std::string& pozycja : ASPLIT(zmiany, ";")) {
        const std::vector<std::string> czesci = ASPLIT(pozycja, "=");
        if (czesci.size() != 2) continue; // an item without "=" or with two is no change
        // Read as every stored number is: a day or share that is no plain decimal (an exponent,
        // hex, nan, 400 digits) makes the item no change, as a malformed item is.
        const WartoscZapisana dzien = czytajZapisana(ALLTRIM(czesci[0]), 2, 0, miejsce);
        const WartoscZapisana udzial = czytajZapisana(ALLTRIM(czesci[1]), 3, 6, miejsce);
        if (odmowa.empty()) odmowa = !dzien.odmowa.empty() ? dzien.odmowa : udzial.odmowa;
        if (!dzien.liczba || !udzial.liczba) continue;
        wynik.emplace_back(*dzien.liczba, *udzial.liczba);
    }
    return wynik;
}

std::vector<std::pair<double, double>> Wspolnik::parsujZmiany(const std::string& zmiany)
{
    std::string odmowa;
    return parsujZmiany(zmiany, {"zmiany udziału", {}, {}}, odmowa);
}

Wartosc Wspolnik::ParsujZmiany(const std::string& zmiany, const std::string& tryb, int miesiac)
{
    Tablica wynik;
    if (tryb != "N" && tryb != "D") return Wartosc(std::move(wynik));
    const int rok = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
    for (const auto& [dzien, udzial] : parsujZmiany(zmiany)) {
        const Wartosc pierwsza =
            tryb == "N" ? Wartosc(dzien) : Wartosc(GOTOWADATA(rok, miesiac, static_cast<int>(dzien)));
        wynik.emplace_back(Tablica{pierwsza, Wartosc(udzial)});
    }
    return Wartosc(std::move(wynik));
}

double Wspolnik::udzialNaDzien(const Data& data, const std::string& zmiany, double udzialPierwszegoDnia)
{
    double udzial = udzialPierwszegoDnia;
    if (data.pusta()) return udzial;
    // The changes belong to the month of the date, in its own year: a day of the text is
    // on or before the date exactly when its number is not above the date's day. So the
    // last day of a past year reads that year's December text right.
    for (const auto& [dzien, nowy] : parsujZmiany(zmiany)) {
        if (dzien > data.dzien()) break; // the text is in order of days
        udzial = nowy;
    }
    return udzial;
}

double Wspolnik::maksymalnyUdzial(const std::string& zmiany, double udzialPierwszegoDnia)
{
    double najwiekszy = udzialPierwszegoDnia;
    for (const auto& zmiana : parsujZmiany(zmiany))
        najwiekszy = std::max(najwiekszy, zmiana.second);
    return najwiekszy;
}

std::array<std::string, 12> Wspolnik::przeczytajZmianyZDBDoTablicy()
{
    std::array<std::string, 12> zmiany;
    DostepDoPol* dostep = dostepDoPol();
    const int obszar = dostep ? dostep->biezacyObszar() : 0;
    if (obszar == 0 || dostep->pozycjaPola(obszar, "ZMIANA01") < 0) return zmiany;
    for (std::size_t m = 0; m < zmiany.size(); ++m) {
        const int pozycja = dostep->pozycjaPola(obszar, STRZERO(static_cast<double>(m + 1), 2).insert(0, "ZMIANA"));
        if (pozycja >= 0) zmiany[m] = dostep->wartoscPola(obszar, pozycja).jakoTekst();
    }
    return zmiany;
}

} // namespace jx::podstawy

// ---- the change list and its stored columns ----

namespace jx::podstawy {

std::string Wspolnik::tekstUdzialu(double udzial)
{
    return Dziesietna::zLiczby(udzial).tekst();
}

bool Wspolnik::rowneUdzialy(double a, double b)
{
    return Dziesietna::zLiczby(a) == Dziesietna::zLiczby(b);
}

Wspolnik::KolumnyUdzialu Wspolnik::kolumnyUdzialu(const ZmianyUdzialu& lista)
{
    KolumnyUdzialu k;
    std::optional<double> poprzedni;
    for (const ZmianaUdzialu& z : lista) {
        if (poprzedni && rowneUdzialy(*poprzedni, z.udzial)) continue;
        poprzedni = z.udzial;
        if (z.od.pusta()) continue;
        const int m = z.od.miesiac();
        // A change on the 1st is the month's starting share; a later day is an item of the
        // month's text and the share the following months start with.
        const int odMiesiaca = z.od.dzien() == 1 ? m : m + 1;
        for (int i = odMiesiaca; i <= 12; ++i)
            k.udzial[static_cast<std::size_t>(i - 1)] = z.udzial;
        if (z.od.dzien() != 1) {
            std::string& tekst = k.zmiana[static_cast<std::size_t>(m - 1)];
            if (!tekst.empty()) tekst += ';';
            tekst += STRZERO(z.od.dzien(), 2) + "=" + tekstUdzialu(z.udzial);
        }
    }
    return k;
}

Wspolnik::ZmianyUdzialu Wspolnik::zmianyUdzialu(int rok, const KolumnyUdzialu& kolumny)
{
    ZmianyUdzialu lista{{PIERWSZYDZIENROKU(rok), kolumny.udzial[0]}};
    double ostatni = kolumny.udzial[0];
    for (int m = 1; m <= 12; ++m) {
        const double naPoczatek = kolumny.udzial[static_cast<std::size_t>(m - 1)];
        if (!rowneUdzialy(naPoczatek, ostatni)) {
            lista.push_back({GOTOWADATA(rok, m, 1), naPoczatek});
            ostatni = naPoczatek;
        }
        for (const auto& [dzien, udzial] : parsujZmiany(kolumny.zmiana[static_cast<std::size_t>(m - 1)])) {
            // A day the month does not have is never reached by a reader of the month.
            const Data od = GOTOWADATA(rok, m, static_cast<int>(dzien));
            if (od.pusta() || rowneUdzialy(udzial, ostatni)) continue;
            lista.push_back({od, udzial});
            ostatni = udzial;
        }
    }
    return lista;
}

void Wspolnik::sortujZmianyUdzialu(ZmianyUdzialu& lista)
{
    std::stable_sort(lista.begin(), lista.end(),
                     [](const ZmianaUdzialu& a, const ZmianaUdzialu& b) { return a.od < b.od; });
}

} // namespace jx::podstawy
