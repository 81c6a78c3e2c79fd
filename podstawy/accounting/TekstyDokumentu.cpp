// The memo texts of a document: the remarks UWAGI completed with the note of the exchange
// rate applied and the names of the company's partners the document names by their PESEL,
// and the notes NOTATKI and the description OPIS_KDBR, read or written. Each is read from the
// current row itself (on the SQL server the row the area read by its own key).

#include "accounting/FunkcjeKsiegowe.h"

#include "accounting/BiezacyWiersz.h"
#include "vat/Kursy.h"
#include "vat/Waluta.h"

#include "Diagnostyka.h"
#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

namespace jx::podstawy {

namespace {

// NOTATKI and OPIS_KDBR: with a text, the text written into the row's field (the caller
// holds the row's lock); without, the row's own text.
std::string memo(const std::string& pole, const std::optional<std::string>& tekst, const std::string& tabela)
{
    if (!tekst) return wiersz::tekst(pole);
    if (XDLISSQLTABLE(tabela)) {
        const int poprzedni = SELECT();
        try {
            biezacyObszar().ustawPole(pole, *tekst);
        } catch (const std::exception& blad) {
            Diagnostyka::raportujBlad(blad);
        }
        DBSELECTAREA(poprzedni);
        return *tekst;
    }
    biezacyObszar().ustawPole(pole, *tekst);
    return *tekst;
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
    std::string tekst = a.tekst ? *a.tekst : wiersz::tekst("UWAGI");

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
