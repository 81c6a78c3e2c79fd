// The document icon of browser rows and the due dates of declarations.

#include "accounting/BiezacyWiersz.h"
#include "accounting/FunkcjeKsiegowe.h"

#include "DniRobocze.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

namespace jx::podstawy {

Wartosc FunkcjeKsiegowe::ikona()
{
    const bool referencja = !ALLTRIM(wiersz::pole("KSEF_REF").jakoTekst()).empty();
    const std::string typ = ALLTRIM(wiersz::pole("KSEF_TYP").jakoTekst());
    const bool zalacznik = wiersz::pole("ZALACZNIK").jakoLogiczna();
    const char* bitmapa = "XbpBitmapNo";
    if (referencja && typ.empty())
        bitmapa = zalacznik ? "XbpBitmapKsefPaperClip" : "XbpBitmapKsef";
    else if (typ == "OFF")
        bitmapa = "XbpBitmapKsefOffline";
    else if (zalacznik)
        bitmapa = "XbpBitmapPaperClip";
    return ZmiennePubliczne::pobierz(bitmapa);
}

Data FunkcjeKsiegowe::terminPodatku(const std::string& deklaracja, int rok, int miesiac)
{
    // "VAT-7", "VAT-7K", "VAT-8", "VAT-9M" and every other VAT return: the 25th; "PPE",
    // "PIT-5", "PIT-5L", "PIT", "PPL", "DRA" and any other name: the 20th.
    const int dzien = deklaracja.rfind("VAT", 0) == 0 ? 25 : 20;
    return DZIENROBOCZY(NTYDZIENNASTEPNEGOMIESIACA(rok, miesiac, dzien));
}

} // namespace jx::podstawy
