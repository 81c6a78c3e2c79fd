#include "parties/Pole.h"
#include "parties/WierszBiezacy.h"

#include "BladWykonania.h"
#include "DostepDoPol.h"
#include "RejestrKlas.h"

#include <string>
#include <string_view>

namespace jx::podstawy {

namespace {

// The sales symbols of warehouse documents, three characters each; a symbol is tested as
// stored, with its trailing blanks.
constexpr std::string_view kSymboleSprzedazy = "WZ |WZ+|KWZ|FA |FA+|KFA|ZO |PA |KPA|RA |KRA";

// The current row's column, or nothing when no table is selected or it lacks the column.
std::optional<Wartosc> kolumnaPola(std::string_view nazwa)
{
    return wiersz::kolumnaWiersza(nazwa);
}

Wartosc wymaganaKolumna(std::string_view nazwa)
{
    auto w = kolumnaPola(nazwa);
    if (!w) throw BladWykonania("Bieżący zbiór nie ma pola " + std::string(nazwa));
    return std::move(*w);
}

Wartosc drugaLubPierwsza(std::string_view pierwsza, std::string_view druga)
{
    Wartosc wynik = wymaganaKolumna(druga);
    const Wartosc pierwszaWartosc = wymaganaKolumna(pierwsza);
    if (wynik.pusta() && !pierwszaWartosc.pusta()) return pierwszaWartosc;
    return wynik;
}

std::optional<double> liczbaPola(Argumenty a)
{
    const Wartosc& w = argument(a, 0);
    if (w.jestLiczba()) return w.liczba();
    return std::nullopt;
}

} // namespace

double Pole::TYP_FAKT(std::optional<double> typ)
{
    if (typ) return *typ;
    const auto w = kolumnaPola("TYP_FAKT");
    return w ? w->jakoLiczba() : 0;
}

double Pole::REJESTR(std::optional<double> rejestr)
{
    if (rejestr) return *rejestr;
    if (const auto w = kolumnaPola("REJESTR")) return w->jakoLiczba();
    if (const auto symbol = kolumnaPola("SYMBOL")) {
        const std::string s = symbol->jakoTekst();
        // As the runtime's "$": an empty text is contained in nothing.
        return !s.empty() && kSymboleSprzedazy.find(s) != std::string_view::npos ? 1 : 5;
    }
    return 0;
}

Wartosc Pole::KURSV()
{
    return drugaLubPierwsza("KURS", "KURSV");
}
Wartosc Pole::TABELAV()
{
    return drugaLubPierwsza("TABELA", "TABELAV");
}
Wartosc Pole::TABELA_DV()
{
    return drugaLubPierwsza("TABELA_D", "TABELA_DV");
}

void Pole::zarejestrujKlase()
{
    auto& rejestr = RejestrKlas::instancja();
    rejestr.zarejestruj("Pole");
    rejestr.metodaKlasy("Pole", "TYP_FAKT", [](Argumenty a) { return Wartosc(TYP_FAKT(liczbaPola(a))); });
    rejestr.metodaKlasy("Pole", "REJESTR", [](Argumenty a) { return Wartosc(REJESTR(liczbaPola(a))); });
    rejestr.metodaKlasy("Pole", "KURSV", [](Argumenty) { return KURSV(); });
    rejestr.metodaKlasy("Pole", "TABELAV", [](Argumenty) { return TABELAV(); });
    rejestr.metodaKlasy("Pole", "TABELA_DV", [](Argumenty) { return TABELA_DV(); });
}

} // namespace jx::podstawy
