// The long texts of warehouse documents: the correction reason and the VAT-exemption basis of
// a header, the description of a header or a line, and a line's name, description and
// classification symbol with their before-correction copies. A text given is written into the
// current row's field (the caller holds the row's lock or append); none reads the row's own
// field, on the SQL server too (the row the area read by its own key). A server write that
// fails is reported; the caller's work area is selected again.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"
#include "accounting/BiezacyWiersz.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "ZamienZmienne.h"
#include "Zbiory.h"

#include <memory>

namespace jx::podstawy {

namespace {

// The invoice's variables filled by the warehouse module's FakturaUzupelnij:Zmienne, found by
// name; without that class the text keeps its variables.
std::string zamienZmienne(const std::string& tekst)
{
    auto zamiana = std::make_shared<ZamienZmienne>();
    const auto& rejestr = RejestrKlas::instancja();
    if (rejestr.maMetodeKlasy("FakturaUzupelnij", "Zmienne")) {
        const Wartosc w[] = {Wartosc(ObiektPtr(zamiana))};
        rejestr.wywolaj("FakturaUzupelnij", "Zmienne", Argumenty(w));
    }
    return zamiana->zmienTekst(tekst);
}

struct PoleTekstu {
    const char* nazwa;
    std::string tabela;
};

// A text given is written into the current row's field; none reads the row's own field (on
// the server the row the area read by its own key, never a look-up by ID or another key).
std::string tekstPola(const PoleTekstu& p, const std::optional<std::string>& tekst, bool zamien = false)
{
    if (!tekst) {
        const std::string wynik = wiersz::tekst(p.nazwa);
        return zamien ? zamienZmienne(wynik) : wynik;
    }
    if (!XDLISSQLTABLE(p.tabela)) {
        biezacyObszar().ustawPole(p.nazwa, *tekst);
        return *tekst;
    }
    const int wybrany = SELECT();
    try {
        biezacyObszar().ustawPole(p.nazwa, *tekst);
    } catch (const std::exception& blad) {
        Diagnostyka::raportujBlad(blad);
    }
    DBSELECTAREA(wybrany);
    return *tekst;
}

} // namespace

std::string FunkcjeMagazynu::POWOD_K(const std::optional<std::string>& tekst)
{
    return tekstPola({"POWOD_K", "OBROTYD"}, tekst);
}

std::string FunkcjeMagazynu::OPIS(const std::optional<std::string>& tekst, const std::string& tabela, bool zamien)
{
    return tekstPola({"OPIS", tabela.empty() ? std::string("OBROTYT") : UPPER(tabela)}, tekst,
                     zamien);
}

std::string FunkcjeMagazynu::OPIS_RZ(const std::optional<std::string>& tekst)
{
    return tekstPola({"OPIS_RZ", "OBROTYT"}, tekst);
}

std::string FunkcjeMagazynu::PODZWO_F(const std::optional<std::string>& tekst)
{
    return tekstPola({"PODZWO_F", "OBROTYD"}, tekst);
}

std::string FunkcjeMagazynu::NAZWA(const std::optional<std::string>& tekst)
{
    return tekstPola({"NAZWA", "OBROTYT"}, tekst);
}

std::string FunkcjeMagazynu::NAZWA_RZ(const std::optional<std::string>& tekst)
{
    return tekstPola({"NAZWA_RZ", "OBROTYT"}, tekst);
}

std::string FunkcjeMagazynu::SWW(const std::optional<std::string>& tekst)
{
    return tekstPola({"SWW", "OBROTYT"}, tekst);
}

std::string FunkcjeMagazynu::SWW_RZ(const std::optional<std::string>& tekst)
{
    return tekstPola({"SWW_RZ", "OBROTYT"}, tekst);
}

} // namespace jx::podstawy
