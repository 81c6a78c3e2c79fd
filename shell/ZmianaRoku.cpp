#include "ZmianaRoku.h"

#include "Data.h"
#include "Firma.h"
#include "FunkcjeWyrazen.h"
#include "Okno.h"
#include "Opcje.h"
#include "ZmiennePubliczne.h"
#include "vat/StawkiVAT.h"
#include "warehouse/NumerFaktury.h"

namespace jx::shell {

namespace {

using Z = ZmiennePubliczne;

void zapiszOpcje()
{
    if (auto o = opcje()) o->zapisz();
}

} // namespace

void ZMIANAROKUKSIEGOWEGO(int rok)
{
    zapiszOpcje();
    // The year's folders first: the options and the company below are the new year's.
    Z::ustaw("RokKsiegowy", rok);
    Z::ustaw("KatalogDanych", Z::pobierz("KatalogKorzenia").jakoTekst() + std::to_string(rok) + "/");
    if (auto o = opcje()) {
        const Wartosc a[] = {Wartosc(rok), Wartosc(), Wartosc(true)};
        o->wyslij("wczytaj", a);
    }
    WybierzTaFirme();
    podstawy::StawkiVAT::wczytaj(); // the rate sets of this company
    podstawy::odswiezNumeracje();   // and its number formats
    const Data dzis = Data::dzis();
    if (rok == dzis.rok() && Z::istnieje("MiesiacKsiegowy")) Z::ustaw("MiesiacKsiegowy", dzis.miesiac());
    zapiszOpcje();
    if (auto* okno = Okno::instancja()) {
        okno->zaladujPasekNarzedzi();
        okno->Aktualizuj(); // the title names the new year's company
    }
}

void zarejestrujZmianeRoku()
{
    zarejestrujFunkcje("ZMIANAROKUKSIEGOWEGO", [](Argumenty a) {
        ZMIANAROKUKSIEGOWEGO(argumentCalkowity(a, 0, "ZMIANAROKUKSIEGOWEGO"));
        return Wartosc();
    });
}

} // namespace jx::shell
