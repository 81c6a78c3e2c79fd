// The yes/no tests of a document's VAT kind: its transaction code TYP_FAKT and, where one
// code serves both sides, its register REJESTR (1 sales, 2 and above purchase).

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "parties/Pole.h"

#include "BladWykonania.h"
#include "Tekst.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace jx::podstawy {

namespace {

// An exact match against a short list. The order of the codes does not matter, and typ may be any
// int, including the minimum that typTransakcji returns for an unusable code.
bool jeden(int typ, std::initializer_list<int> kody)
{
    return std::find(kody.begin(), kody.end(), typ) != kody.end();
}

} // namespace

// A number passed in is taken as the code itself. The int minimum stands for "no type": it is in
// no list below, so 3.5 answers false to the int tests instead of being cut to 3 and taken for an
// import or export.
int FunkcjeMagazynu::typTransakcji(const Wartosc& dokument)
{
    // Anything but a number: the TYP_FAKT column of the current row (0 without one).
    const double n = Pole::TYP_FAKT(dokument.jestLiczba() ? std::optional<double>(dokument.liczba()) : std::nullopt);
    // A code that is no whole number is none of the types tested.
    if (!std::isfinite(n) || std::abs(n) > 1e6 || n != std::floor(n)) return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}

// Kept as a double and not checked for a whole number, unlike the type, so the tests compare it as
// it comes.
double FunkcjeMagazynu::rejestr(const Wartosc& dokument)
{
    return Pole::REJESTR(dokument.jestLiczba() ? std::optional<double>(dokument.liczba()) : std::nullopt);
}

bool FunkcjeMagazynu::ktorakolwiekKrajowa(int typ)
{
    return jeden(typ, {0, 11});
}

bool FunkcjeMagazynu::podatnikiemJestNabywca(int typ)
{
    return jeden(typ, {2, 9});
}

// Codes 6 and 26 also have tests of their own below; odwrotneObciazenie builds on this wider set.
bool FunkcjeMagazynu::pozaTerytoriumKraju(int typ)
{
    return jeden(typ, {4, 6, 26});
}

bool FunkcjeMagazynu::pozaTerytoriumKrajuArt100(int typ)
{
    return typ == 6;
}

bool FunkcjeMagazynu::pozaTerytoriumKrajuBezOdwrotnegoObciazenia(int typ)
{
    return typ == 26;
}

bool FunkcjeMagazynu::odwrotneObciazenie(int typ)
{
    if (podatnikiemJestNabywca(typ)) return true;
    // Must come before the wider test, which also holds 26. The outcome is true for 2, 9, 4 and 6,
    // and false for 26.
    if (pozaTerytoriumKrajuBezOdwrotnegoObciazenia(typ)) return false;
    return pozaTerytoriumKraju(typ);
}

bool FunkcjeMagazynu::importUslug(int typ)
{
    return jeden(typ, {7, 19});
}

// Code 3 is shared with eksportTowarow and the register decides: 2 gives an import, 1 an export, 0
// neither.
bool FunkcjeMagazynu::importTowarow(int typ, double rejestr)
{
    return typ == 3 && rejestr > 1;
}

bool FunkcjeMagazynu::importTowarow33a(int typ)
{
    return typ == 16;
}

bool FunkcjeMagazynu::eksportTowarow(int typ, double rejestr)
{
    return typ == 3 && rejestr == 1;
}

bool FunkcjeMagazynu::wewnatrzwspolnotowaDostawaTowarow(int typ, double rejestr)
{
    return typ == 1 && rejestr == 1;
}

bool FunkcjeMagazynu::wewnatrzwspolnotoweNabycieTowarow(int typ, double rejestr)
{
    return typ == 1 && rejestr >= 2;
}

bool FunkcjeMagazynu::wewnatrzwspolnotoweNabycieSrodkaTransportu(int typ, double rejestr)
{
    return typ == 5 && rejestr >= 2;
}

bool FunkcjeMagazynu::wewnatrzwspolnotoweNabyciePaliwSilnikowych(int typ, double rejestr)
{
    return typ == 10 && rejestr >= 2;
}

bool FunkcjeMagazynu::mechanizmPodzielonejPlatnosci(int typ)
{
    return typ == 20;
}

bool FunkcjeMagazynu::podatekNaleznySpisZNatury(int typ)
{
    return typ == 12;
}

bool FunkcjeMagazynu::wewnatrzwspolnotowaSprzedazTowarowNaOdleglosc(int typ)
{
    return typ == 21;
}

bool FunkcjeMagazynu::wewnatrzwspolnotoweSwiadczenieUslugNaOdleglosc(int typ)
{
    return typ == 23;
}

bool FunkcjeMagazynu::sprzedazNaOdlegloscTowarowImportowanych(int typ)
{
    return typ == 22;
}

bool FunkcjeMagazynu::OSS(int typ)
{
    return wewnatrzwspolnotowaSprzedazTowarowNaOdleglosc(typ) || wewnatrzwspolnotoweSwiadczenieUslugNaOdleglosc(typ);
}

bool FunkcjeMagazynu::IOSS(int typ)
{
    return sprzedazNaOdlegloscTowarowImportowanych(typ);
}

bool FunkcjeMagazynu::OneStopShopLubImportOneStopShop(int typ)
{
    return OSS(typ) || IOSS(typ);
}

bool FunkcjeMagazynu::wartosciDokumentuZapisaneWWalucieObcej(int typ)
{
    return OneStopShopLubImportOneStopShop(typ);
}

// Sales register only: type 1 counts with register 1 but not with register 2.
bool FunkcjeMagazynu::doWyliczeniaProporcji(int typ, double rejestr)
{
    if (rejestr != 1) return false;
    return jeden(typ, {0, 1, 2, 3, 4, 6, 9, 11, 20, 26});
}

bool FunkcjeMagazynu::samofakturowanie()
{
    return magazyn::logiczna("LFAKT_SF");
}

// The type stays a double here, so 3.5 matches neither list and ends in the error, as does 25. A
// new code has to be added to one of the lists; if it were in both, the first would win.
bool FunkcjeMagazynu::wymaganyKodPL(double typ)
{
    for (int k : {0, 2, 3, 4, 8, 9, 11, 12, 13, 16, 14, 15, 17, 18, 20, 26})
        if (typ == k) return false;
    for (int k : {1, 6, 7, 5, 10, 19, 21, 22, 23, 24})
        if (typ == k) return true;
    RAISEERROR("Nieobsługiwany typ transakcji " + STRTRIM(typ));
}

} // namespace jx::podstawy
