// The long texts of warehouse documents: the correction reason and the VAT-exemption basis of
// a header, the description of a header or a line, and a line's name, description and
// classification symbol with their before-correction copies. A text given is written into the
// current row's field (the caller holds the row's lock or append); none reads the field, on a
// table kept on the SQL server by asking the server for that column of that row. A server read
// that fails is reported and gives what it holds ("" before the value came); the caller's work
// area is selected again in every case.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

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
#include "warehouse/ZapytaniaObrotow.h"

namespace jx::podstawy {

namespace {


bool maPole(std::string_view nazwa)
{
    const ObszarRoboczy* o = PulaZbiorow::biezaca().wybrany();
    return o && o->maPole(nazwa);
}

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

// How the server's row of the field is found.
enum class Wiersz { PoId, PoKluczu };

struct PoleTekstu {
    const char* nazwa;
    std::string tabela;
    Wiersz wiersz = Wiersz::PoId;
    bool wymagaId = false; // the server is asked only when the selected area has ID
};

// The field's text from the server. The row is found by its ID (a bound value; the table is
// one of the catalogue, so the text holds no outside input) or, for the correction reason, by
// the header's key.
std::string zSerwera(const PoleTekstu& p, bool zamien)
{
    std::string wynik;
    bool otwarte = false;
    try {
        if (p.wiersz == Wiersz::PoKluczu) {
            const KluczMagazynowy k = KluczMagazynowy::zWiersza();
            if (XQL(kNaglowekObrotow, k.rok, k.symbol, k.miesiac, k.numer)) {
                otwarte = true;
                wynik = biezacyObszar().pole(p.nazwa).jakoTekst();
                otwarte = false;
                XQLCLOSE();
            }
        } else {
            if (!Katalog::tabela(p.tabela)) throw BladWykonania("Nieznana tabela: " + p.tabela);
            const Wartosc id = biezacyObszar().pole("ID");
            if (XQL("#SELECT " + std::string(p.nazwa) + " FROM " + p.tabela + " WHERE ID={1}", id)) {
                otwarte = true;
                wynik = biezacyObszar().pole(p.nazwa).jakoTekst();
                otwarte = false;
                XQLCLOSE();
            }
        }
        // The server keeps no trailing blanks; those of the query's row are its field's padding.
        wynik = RTRIM(wynik);
        if (zamien) wynik = zamienZmienne(wynik);
    } catch (const std::exception& blad) {
        if (otwarte) XQLCLOSE();
        Diagnostyka::raportujBlad(blad);
    }
    return wynik;
}

std::string tekstPola(const PoleTekstu& p, const std::optional<std::string>& tekst, bool zamien = false)
{
    const int wybrany = SELECT();
    bool serwer = XDLISSQLTABLE(p.tabela) && (!p.wymagaId || maPole("ID"));
    // A row without an ID has no identity on the server (ID 0 would name whichever row holds
    // 0 first, of any company or year): its own field, read from the server with the row, is
    // the text.
    if (serwer && p.wiersz == Wiersz::PoId && maPole("ID") && magazyn::liczba("ID") == 0) serwer = false;
    if (!serwer) {
        if (tekst) {
            biezacyObszar().ustawPole(p.nazwa, *tekst);
            return *tekst;
        }
        const std::string wynik = biezacyObszar().pole(p.nazwa).jakoTekst();
        return zamien ? zamienZmienne(wynik) : wynik;
    }
    std::string wynik;
    if (tekst) {
        wynik = *tekst;
        try {
            biezacyObszar().ustawPole(p.nazwa, *tekst);
        } catch (const std::exception& blad) {
            Diagnostyka::raportujBlad(blad);
        }
    } else {
        wynik = zSerwera(p, zamien);
    }
    DBSELECTAREA(wybrany);
    return wynik;
}

} // namespace

std::string FunkcjeMagazynu::POWOD_K(const std::optional<std::string>& tekst)
{
    return tekstPola({"POWOD_K", "OBROTYD", Wiersz::PoKluczu}, tekst);
}

std::string FunkcjeMagazynu::OPIS(const std::optional<std::string>& tekst, const std::string& tabela, bool zamien)
{
    return tekstPola({"OPIS", tabela.empty() ? std::string("OBROTYT") : UPPER(tabela), Wiersz::PoId, true}, tekst,
                     zamien);
}

std::string FunkcjeMagazynu::OPIS_RZ(const std::optional<std::string>& tekst)
{
    return tekstPola({"OPIS_RZ", "OBROTYT"}, tekst);
}

std::string FunkcjeMagazynu::PODZWO_F(const std::optional<std::string>& tekst)
{
    return tekstPola({"PODZWO_F", "OBROTYD", Wiersz::PoId, true}, tekst);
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
