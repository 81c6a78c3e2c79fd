/*
 * Fills ZmiennePubliczne with the starting values that other code reads by name. Z::ustaw
 * overwrites whatever is there, while deklaruj adds a NIL only for a missing name, so values set
 * earlier survive it. DEFINICJE relies on this for the folders, which must exist as names before
 * ODSWIEZSCIEZKI is called. No state is kept here; it all lives in ZmiennePubliczne.
 */
#include "Definicje.h"

#include "Firma.h"
#include "Katalogi.h"
#include "ZmiennePubliczne.h"

#include <filesystem>

namespace jx::shell {

namespace {

using Z = ZmiennePubliczne;

Wartosc tablicaZ(std::initializer_list<const char*> teksty)
{
    Tablica t;
    for (const char* s : teksty) t.push_back(Wartosc(s));
    return Wartosc(std::move(t));
}

// The parentheses choose the constructor taking a count and a value: powtorz(Wartosc(false), 4)
// gives four times false. ile must not be negative, as the cast would turn it into a huge size.
Wartosc powtorz(const Wartosc& w, int ile) { return Wartosc(Tablica(static_cast<std::size_t>(ile), w)); }

// The browser bitmaps: the framework's Bitmapa comes with the window framework; until then
// each public holds the icon's id and scale so the columns know what to draw.
Wartosc bitmapa(int id, double skala) { return Wartosc(Tablica{Wartosc(id), Wartosc(skala)}); }

std::string biezacyKatalog()
{
    // With an error code, a working folder that was removed or cannot be read gives "" instead of
    // an exception.
    std::error_code blad;
    const auto sciezka = std::filesystem::current_path(blad);
    return blad ? std::string() : sciezka.string();
}

} // namespace

void deklaruj(std::string_view nazwa)
{
    if (!Z::istnieje(nazwa)) Z::ustaw(nazwa, Wartosc());
}

void deklarujZmienneStartowe()
{
    // Only declared, so a value it already has is kept; the variables below are reset on each
    // call.
    deklaruj("oInstrukcja");
    Z::ustaw("gFirma", "");
    Z::ustaw("gFirmaZrodlo", "");
    Z::ustaw("gFirmaZrodloParametr", "");
    Z::ustaw("lFirmaMozeBycIstniejacaLokalna", false);
    Z::ustaw("lPominCheckInFirmy", false);
    Z::ustaw("lNiepowodzenie", true);
    Z::ustaw("cNiepowodzenie", "");
    Z::ustaw("lTrybTestowania", false);
}

void DEFINICJE(const Data& dzis)
{
    Z::ustaw("GOkno", Wartosc());
    Z::ustaw("MiesiacE", tablicaZ({"Styczeń", "Luty", "Marzec", "Kwiecień", "Maj", "Czerwiec", "Lipiec", "Sierpień",
                                   "Wrzesień", "Październik", "Listopad", "Grudzień"}));
    Z::ustaw("KWARTALY", tablicaZ({"Kwartał I", "Kwartał II", "Kwartał III", "Kwartał IV"}));
    Z::ustaw("POLOWY_ROKU", tablicaZ({"I połowa roku", "II połowa roku"}));
    Z::ustaw("LICZBY_RZYMSKIE", tablicaZ({"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"}));

    // This is the working folder at the moment of the call, not the place of the executable, so a
    // change of folder before DEFINICJE changes the result.
    Z::ustaw("KatalogProgramu", biezacyKatalog());
    deklaruj("KatalogBiura");
    Z::ustaw("BiuroNaLokalnejKopiiDanych", false);
    deklaruj("KatalogKorzenia");
    deklaruj("KatalogRdzenia");
    deklaruj("KatalogDanych");
    ODSWIEZSCIEZKI();

    Z::ustaw("TypNumeracji", 0);
    Z::ustaw("NumeracjaMiesiaca", powtorz(Wartosc(1), 12));
    Z::ustaw("cKontrahentIncydentalny", "#");
    Z::ustaw("cKontrahentAnonimowy", "#");
    Z::ustaw("cKontrahentBrak", "#");
    Z::ustaw("Firma", "");
    Z::ustaw("FirmaPelna", "");
    Z::ustaw("RodzajDzialalnosci", "");
    Z::ustaw("MiesiacKsiegowy", 1);
    // Taken from the parameter, so a caller can fix the year: a date in March 2024 gives 2024.
    Z::ustaw("RokKsiegowy", dzis.rok());
    Z::ustaw("Ryczalt", false);
    Z::ustaw("WVat", true);
    Z::ustaw("aWVat", Wartosc(Tablica{}));
    Z::ustaw("RejestryNVat", false);
    Z::ustaw("Vat_Kw", powtorz(Wartosc(false), 4));
    Z::ustaw("Vat_UE_Kw", powtorz(Wartosc(false), 4));
    Z::ustaw("Ryczalt_KW", powtorz(Wartosc(false), 4));
    Z::ustaw("CzyOdliczacKwoteWolna", false);
    Z::ustaw("CzyUlgaDlaKlasySredniej", false);
    Z::ustaw("CzyUlgaDlaSeniorowLubRodzin4", false);
    // Each call makes new objects; code that kept a pointer from before goes on using the old one.
    Z::ustaw("oFirma", Wartosc(ObiektPtr(std::make_shared<Firma>())));
    Z::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(std::make_shared<UstawieniaFirmy>())));
    deklaruj("Opcje");

    Z::ustaw("XbpBitmapYes", bitmapa(9, 0.75));
    // An empty array, without the id and scale its neighbours have, so a reader must check the
    // length before taking the first element.
    Z::ustaw("XbpBitmapNo", Wartosc(Tablica{}));
    Z::ustaw("XbpBitmapCross", bitmapa(24, 0.75));
    Z::ustaw("XbpBitmapLock", bitmapa(127, 0.75));
    Z::ustaw("XbpBitmapPaperClip", bitmapa(166, 0.75));
    Z::ustaw("XbpBitmapKsef", bitmapa(140, 0.5));
    Z::ustaw("XbpBitmapKsefPaperClip", bitmapa(186, 0.5));
    Z::ustaw("XbpBitmapKsefOffline", bitmapa(142, 0.5));
    Z::ustaw("XbpBitmapCalculator", bitmapa(20, 0.75));
    Z::ustaw("XbpBitmapCalendar", bitmapa(1, 0.75));

    deklaruj("oSqlManager");
}

// This also drops the values deklaruj would otherwise carry over, such as the folders.
void resetujZmienne() { Z::wyczysc(); }

} // namespace jx::shell
