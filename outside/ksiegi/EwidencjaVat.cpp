/*
 * Reads the VAT period of a document from the selected table row. A missing column reads as 0, and
 * 0 also stands for a column not filled in, so both methods first test the side by REJESTR and
 * then fall back from one column to the next.
 */
#include "EwidencjaVat.h"

#include "DostepDoPol.h"
#include "RejestrKlas.h"

#include <string>

namespace jx {

namespace {

// A column of the selected row; 0 when there is no row or no such column.
double kolumna(const char* nazwa)
{
    DostepDoPol* dostep = dostepDoPol();
    const int obszar = dostep ? dostep->biezacyObszar() : 0;
    if (obszar == 0) return 0;
    const int pozycja = dostep->pozycjaPola(obszar, nazwa);
    if (pozycja < 0) return 0;
    return dostep->wartoscPola(obszar, pozycja).jakoLiczba();
}

// The row stands in a register of that side.
bool naStronie(const char* strona)
{
    const double rejestr = kolumna("REJESTR");
    // With no side given, registers 1 to 7 all count; a row with REJESTR 0 or 8 has no period.
    if (strona == nullptr) return rejestr >= 1 && rejestr <= 7;
    const std::string s(strona);
    if (s == "S") return rejestr == 1;
    if (s == "Z") return rejestr >= 2 && rejestr <= 7;
    return false;
}

} // namespace

int EwidencjaVat::rokVat(const char* strona)
{
    if (!naStronie(strona)) return 0;
    // ROK_KS 0 with ROK 2024 gives 2024.
    const double rokKs = kolumna("ROK_KS");
    return static_cast<int>(rokKs != 0 ? rokKs : kolumna("ROK"));
}

int EwidencjaVat::miesiacVat(const char* strona)
{
    if (!naStronie(strona)) return 0;
    const double miesiacVat = kolumna("MIES_VAT");
    return static_cast<int>(miesiacVat != 0 ? miesiacVat : kolumna("MIES_KS"));
}

void EwidencjaVat::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("EwidencjaVat");
    const auto strona = [](Argumenty a) -> std::string {
        return argument(a, 0).jestTekstem() ? argument(a, 0).tekst() : "";
    };
    r.metodaKlasy("EwidencjaVat", "rokVat", [strona](Argumenty a) {
        // The text stays in s for the whole call, because c_str() points into it.
        const std::string s = strona(a);
        return Wartosc(rokVat(s.empty() ? nullptr : s.c_str()));
    });
    r.metodaKlasy("EwidencjaVat", "miesiacVat", [strona](Argumenty a) {
        const std::string s = strona(a);
        return Wartosc(miesiacVat(s.empty() ? nullptr : s.c_str()));
    });
}

} // namespace jx
