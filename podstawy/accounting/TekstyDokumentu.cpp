// The memo texts of a document: the remarks UWAGI completed with the note of the exchange
// rate applied and the names of the company's partners the document names by their PESEL,
// and the notes NOTATKI and the description OPIS_KDBR, read or written. On an SQL table the
// memo is read from the server by the row's ID.

#include "accounting/FunkcjeKsiegowe.h"

#include "accounting/BiezacyWiersz.h"
#include "vat/Kursy.h"
#include "vat/Waluta.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

namespace jx::podstawy {

namespace {

// The table of an SQL server whose rows have ID: the memo is read by the ID.
bool zSerwera(const std::string& tabela)
{
    return XDLISSQLTABLE(tabela) && wiersz::ma("ID");
}

// The memo of the current row read from the server by its ID. The table name goes into the
// query text, so only a table of the catalogue is named; the ID is a bound value. A failure
// is reported and gives the empty text; the caller's work area is selected again.
std::string odczytZSerwera(const std::string& pole, const std::string& tabela)
{
    const int poprzedni = SELECT();
    std::string tekst;
    bool otwarte = false;
    try {
        if (!Katalog::tabela(tabela)) throw BladWykonania("Nieznana tabela: " + tabela);
        const Wartosc id = wiersz::pole("ID");
        if (XQL("#SELECT " + pole + " FROM " + tabela + " WHERE ID={1}", id)) {
            otwarte = true;
            tekst = biezacyObszar().pole(pole).jakoTekst();
            otwarte = false;
            XQLCLOSE();
        }
    } catch (const std::exception& blad) {
        if (otwarte) XQLCLOSE();
        Diagnostyka::raportujBlad(blad);
        tekst.clear();
    }
    DBSELECTAREA(poprzedni);
    return tekst;
}

// NOTATKI and OPIS_KDBR: with a text, the text written into the row's field (the caller
// holds the row's lock); without, the field.
std::string memo(const std::string& pole, const std::optional<std::string>& tekst, const std::string& tabela)
{
    if (zSerwera(tabela)) {
        if (!tekst) return odczytZSerwera(pole, tabela);
        const int poprzedni = SELECT();
        try {
            biezacyObszar().ustawPole(pole, *tekst);
        } catch (const std::exception& blad) {
            Diagnostyka::raportujBlad(blad);
        }
        DBSELECTAREA(poprzedni);
        return *tekst;
    }
    if (tekst) {
        biezacyObszar().ustawPole(pole, *tekst);
        return *tekst;
    }
    return wiersz::pole(pole).jakoTekst();
}

// The names of the company's partners whose PESEL the row carries, each after one blank.
std::string wspolnicy(std::string tekst)
{
    const auto pesel = wiersz::jesliJest("PESEL");
    if (!pesel || ALLTRIM(pesel->jakoTekst()).empty()) return tekst;
    const std::string szukany = ALLTRIM(pesel->jakoTekst());
    const Wartosc lista = wiersz::czlonFirmy("aWspolnik");
    if (!lista.jestTablica()) return tekst;
    for (const Wartosc& w : *lista.tablica()) {
        if (!w.jestObiektem()) continue;
        if (ALLTRIM(w.obiekt()->wyslij("pesel", {}).jakoTekst()) != szukany) continue;
        const std::string nazwa = ALLTRIM(ALLTRIM(w.obiekt()->wyslij("nazwisko", {}).jakoTekst()) + " " +
                                          ALLTRIM(w.obiekt()->wyslij("imie", {}).jakoTekst()));
        if (!tekst.empty()) tekst += " ";
        tekst += nazwa;
    }
    return tekst;
}

} // namespace

std::string FunkcjeKsiegowe::UWAGI(const ArgumentyUwag& a)
{
    std::string tekst;
    if (a.tekst)
        tekst = *a.tekst;
    else if (zSerwera(a.tabela))
        tekst = odczytZSerwera("UWAGI", a.tabela);
    else
        tekst = wiersz::pole("UWAGI").jakoTekst();

    const bool bezNoty = !wiersz::ustawienieFirmy("PKPIR_UKW").pusta();
    if (!bezNoty && wiersz::ma("WALUTA") && wiersz::ma("KURS") && wiersz::ma("TABELA") && wiersz::ma("TABELA_D")) {
        const std::string walutaWiersza = wiersz::pole("WALUTA").jakoTekst();
        if (Waluta::obca(walutaWiersza)) {
            const std::string waluta = a.waluta.value_or(walutaWiersza);
            const Dziesietna kurs = a.kurs.value_or(Dziesietna::zLiczby(wiersz::pole("KURS").jakoLiczba()));
            const std::string tabela = a.tabelaKursu.value_or(wiersz::pole("TABELA").jakoTekst());
            const Data dataTabeli = a.dataTabeli.value_or(wiersz::pole("TABELA_D").jakoData());
            const std::string nota = Kursy::zastosowanoKurs(kurs, waluta, tabela, dataTabeli);
            if (!nota.empty() && tekst.find(nota) == std::string::npos)
                tekst = tekst.empty() ? nota : ALLTRIM(tekst) + " " + nota;
        }
    }
    return wspolnicy(tekst);
}

std::string FunkcjeKsiegowe::NOTATKI(const std::optional<std::string>& tekst, const std::string& tabela)
{
    return memo("NOTATKI", tekst, tabela);
}

std::string FunkcjeKsiegowe::OPIS_KDBR(const std::optional<std::string>& tekst, const std::string& tabela)
{
    return memo("OPIS_KDBR", tekst, tabela);
}

} // namespace jx::podstawy
