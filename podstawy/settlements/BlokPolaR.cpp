/*
 * Turns a column name into a code block that computes the column's value for the current row of
 * the selected table. BLOKPOLAR picks the block: some names get a lambda built here, the rest go
 * to BLOKPOLA as expression text. The lambdas look up the work area when they are evaluated, not
 * when they are built, so the right table must be selected and positioned at that moment.
 */
#include "settlements/BlokPolaR.h"

#include "settlements/FunkcjeRozliczenia.h"

#include "BlokPola.h"
#include "FunkcjeWyrazen.h"
#include "ObszarRoboczy.h"
#include "Tekst.h"
#include "Zbiory.h"

namespace jx::podstawy {

namespace {

// The browser's area: nothing past its last row (or with no table selected).
ObszarRoboczy* wierszBloku()
{
    ObszarRoboczy* o = PULAZBIOROW().obszar(SELECT());
    return o && !o->eof() ? o : nullptr;
}

// Not the table's last physical record (the "_S" columns leave it blank).
bool nieOstatni(ObszarRoboczy& o)
{
    // Compares record numbers, not screen position: in a table of 10 records, record 10 is the one
    // left blank.
    return o.numerRekordu() != o.liczbaRekordow();
}

Data terminPlatnosci(ObszarRoboczy& o)
{
    // Tables without TERMIN_P, and values that are not dates, give an empty date.
    const Wartosc t = o.maPole("TERMIN_P") ? o.pole("TERMIN_P") : Wartosc();
    return t.jestData() ? t.data() : Data();
}

BlokPtr opoznienie(bool bezOstatniego)
{
    // The flag is captured by value because the block outlives this call.
    return blokZ([bezOstatniego](Argumenty) -> Wartosc {
        ObszarRoboczy* o = wierszBloku();
        if (!o || (bezOstatniego && !nieOstatni(*o))) return std::string();
        return STRTRIM(o->pole("OPOZNIENIE"));
    });
}

BlokPtr zwloka(bool bezOstatniego)
{
    return blokZ([bezOstatniego](Argumenty) -> Wartosc {
        ObszarRoboczy* o = wierszBloku();
        if (!o || (bezOstatniego && !nieOstatni(*o))) return std::string();
        if (!FunkcjeRozliczenia::niedoplata()) return std::string();
        // A row without a due date is never late.
        const Data dzis = Data::dzis(), termin = terminPlatnosci(*o);
        // Strictly later: a payment due today is not late yet. Due on the 10th and viewed on the
        // 13th, it gives 3 days.
        if (termin.pusta() || !(dzis > termin)) return std::string();
        return STRTRIM(static_cast<double>(dzis - termin));
    });
}

BlokPtr czasDoZaplaty(bool bezOstatniego)
{
    return blokZ([bezOstatniego](Argumenty) -> Wartosc {
        ObszarRoboczy* o = wierszBloku();
        if (!o || (bezOstatniego && !nieOstatni(*o))) return std::string();
        if (!FunkcjeRozliczenia::nieRozliczony()) return std::string();
        const Data dzis = Data::dzis(), termin = terminPlatnosci(*o);
        // The due day itself still counts here, with 0 days left.
        if (dzis > termin) return std::string();
        return STRTRIM(static_cast<double>(termin - dzis));
    });
}

} // namespace

BlokPtr BLOKPOLAR(const std::string& pole, const std::string& typ)
{
    if (pole == "OPOZNIENIE") return opoznienie(false);
    if (pole == "OPOZNIENIE_S") return opoznienie(true);
    if (pole == "BRUTTO") return BLOKPOLA("FunkcjeRozliczenia():wartoscRozrachunku()", typ);
    if (pole == "VAT") return BLOKPOLA("FunkcjeRozliczenia():vatRozrachunku()", typ);
    if (pole == "WARTOSC_Z") return BLOKPOLA("FunkcjeRozliczenia():zaplacono()", typ);
    if (pole == "DO_ZAPLATY")
        return blokZ([](Argumenty) -> Wartosc {
            // The blank result is an empty Wartosc, not an empty string as in the day-count
            // columns.
            if (!wierszBloku() || !FunkcjeRozliczenia::nieRozliczony()) return Wartosc();
            return FunkcjeRozliczenia::doZaplaty().liczba();
        });
    if (pole == "ZWLOKA") return zwloka(false);
    if (pole == "CZAS_DO_Z") return czasDoZaplaty(false);
    if (pole == "ZWLOKA_S") return zwloka(true);
    if (pole == "CZAS_DO_Z_S") return czasDoZaplaty(true);
    if (pole == "ROZLICZONY") return BLOKPOLA(".NOT. FunkcjeRozliczenia():niedoplata()", typ);
    // Names not matched above are passed on unchanged, with the caller's type.
    return BLOKPOLA(pole, typ);
}

void zarejestrujBlokPolaR()
{
    zarejestrujFunkcje("BLOKPOLAR", [](Argumenty a) -> Wartosc {
        // The second argument is optional; without it the type is "C".
        return BLOKPOLAR(argumentTekst(a, 0, "BLOKPOLAR"), a.size() > 1 ? a[1].jakoTekst() : std::string("C"));
    });
}

} // namespace jx::podstawy
