// The one-stop-shop declaration periods a row corrects (monthly VII-DO, quarterly VIU-DO),
// and the bad-debt relief entries of the tax book and of the lump-sum register with their
// amounts.

#include "accounting/FunkcjeKsiegowe.h"

#include "accounting/BiezacyWiersz.h"
#include "accounting/RozliczenieKwartalne.h"

namespace jx::podstawy {

namespace {

double liczba(std::string_view kolumna)
{
    return wiersz::pole(kolumna).jakoLiczba();
}

bool logiczna(std::string_view kolumna)
{
    return wiersz::pole(kolumna).jakoLogiczna();
}

// The row's book value to the grosz: the sign tests below read this, never a binary
// fraction of it.
Dziesietna wartoscDoGrosza()
{
    return FunkcjeKsiegowe::wartoscKsiegowa().zaokraglona(2);
}

Dziesietna dodatnia(Dziesietna v)
{
    return v > Dziesietna() ? v : Dziesietna();
}

} // namespace

Data FunkcjeKsiegowe::dataNaPotrzebyVIxDO()
{
    const Data dostawa = wiersz::pole("DATA_DOST").jakoData();
    return dostawa.pusta() ? wiersz::pole("DATA_SPRZ").jakoData() : dostawa;
}

bool FunkcjeKsiegowe::korektaVIIDO()
{
    return korektaVIIDOmiesiac() != liczba("MIES_VAT_D") || korektaVIIDOrok() != liczba("ROK_VAT_D");
}

int FunkcjeKsiegowe::korektaVIIDOrok()
{
    return dataNaPotrzebyVIxDO().rok();
}

int FunkcjeKsiegowe::korektaVIIDOmiesiac()
{
    return dataNaPotrzebyVIxDO().miesiac();
}

bool FunkcjeKsiegowe::korektaVIUDO()
{
    return korektaVIUDOkwartal() != RozliczenieKwartalne::Kwartal(liczba("MIES_VAT_D")) ||
           korektaVIUDOrok() != liczba("ROK_VAT_D");
}

int FunkcjeKsiegowe::korektaVIUDOrok()
{
    return dataNaPotrzebyVIxDO().rok();
}

int FunkcjeKsiegowe::korektaVIUDOkwartal()
{
    return RozliczenieKwartalne::Kwartal(dataNaPotrzebyVIxDO().miesiac());
}

bool FunkcjeKsiegowe::ulgaNaZleDlugi()
{
    if (!wiersz::czlonFirmy("pkpir").jakoLogiczna()) return false;
    if (liczba("KSIEGA") == 0) return false;
    if (logiczna("ZLY_DLUG")) return true;
    const double typ = liczba("TYP_FAKT");
    return typ == 17 || typ == 18;
}

bool FunkcjeKsiegowe::ulgaNaZleDlugiWRyczalcie()
{
    return wiersz::czlonFirmy("ryczalt").jakoLogiczna() && liczba("KSIEGA") != 0 && logiczna("ZLY_DLUG");
}

// In the revenue columns (codes 7 and 8) a negative entry reduces the tax base and a
// positive one increases it; in every other column the reverse.
Dziesietna FunkcjeKsiegowe::wartoscZobowiazanIWierzytelnosciZmniejszajacychPodstawe()
{
    if (!ulgaNaZleDlugi()) return {};
    const Dziesietna v = wartoscDoGrosza();
    const double kod = liczba("KSIEGA");
    if (kod == 0) return {};
    return kod == 7 || kod == 8 ? dodatnia(-v) : dodatnia(v);
}

Dziesietna FunkcjeKsiegowe::wartoscZobowiazanIWierzytelnosciZwiekszajacychPodstawe()
{
    if (!ulgaNaZleDlugi()) return {};
    const Dziesietna v = wartoscDoGrosza();
    const double kod = liczba("KSIEGA");
    if (kod == 0) return {};
    return kod == 7 || kod == 8 ? dodatnia(v) : dodatnia(-v);
}

Dziesietna FunkcjeKsiegowe::wartoscZobowiazanIWierzytelnosciZmniejszajacychPrzychod()
{
    if (!ulgaNaZleDlugiWRyczalcie()) return {};
    if (liczba("KSIEGA") == 0) return {};
    return dodatnia(-wartoscDoGrosza());
}

Dziesietna FunkcjeKsiegowe::wartoscZobowiazanIWierzytelnosciZwiekszajacychPrzychod()
{
    if (!ulgaNaZleDlugiWRyczalcie()) return {};
    if (liczba("KSIEGA") == 0) return {};
    return dodatnia(wartoscDoGrosza());
}

} // namespace jx::podstawy
