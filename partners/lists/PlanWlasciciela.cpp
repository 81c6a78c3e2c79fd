/*
 * Chooses the window by the number of partner rows: the rows are collected and the table closed
 * first, then either the list or the editor is opened. The class registry leads to the same method
 * by name.
 */
#include "PlanWlasciciela.h"

#include "EdycjaWspolnikow.h"
#include "GrupaZakladek.h"
#include "ObszarRoboczy.h"
#include "PlanWspolnikow.h"
#include "RejestrKlas.h"
#include "Zbiory.h"

#include <vector>

namespace jx {

namespace {

// The record numbers of the year's WSPOLNIK rows, in order; the caller's area selected again.
std::vector<long> rekordyWspolnikow()
{
    std::vector<long> rekordy;
    ZachowanieObszaru wybor;
    if (OTWORZZBIOR("WSPOLNIK") <= 0) return rekordy;
    ObszarRoboczy& o = biezacyObszar();
    for (; !o.eof(); o.pomin(1))
        rekordy.push_back(static_cast<long>(o.numerRekordu()));
    ZAMKNIJZBIOR();
    return rekordy;
}

} // namespace

void PlanWlasciciela::nowe(std::optional<bool> dodawanie, const Wartosc& zakladka)
{
    const std::vector<long> rekordy = rekordyWspolnikow();
    // With several rows the list opens, and neither the adding choice nor the tab is used.
    if (rekordy.size() > 1) {
        PlanWspolnikow::nowe();
        return;
    }
    // Another partner editor open: the editor refuses silently and nothing more happens.
    EdycjaWspolnikow* e =
        rekordy.empty()
            ? EdycjaWspolnikow::nowe("Nowe dane właściciela", nullptr, -1, nullptr, dodawanie)
            : EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, rekordy.front(), nullptr, dodawanie);
    if (e != nullptr && e->oGrupaZakladek != nullptr && !zakladka.pusta()) {
        // A number picks the tab by its value cut to an integer, a text by the text itself; a
        // value of another type leaves the active tab alone.
        if (zakladka.jestLiczba())
            e->oGrupaZakladek->UstawAktywna(static_cast<int>(zakladka.liczba()));
        else if (zakladka.jestTekstem())
            e->oGrupaZakladek->UstawAktywna(zakladka.tekst());
    }
}

void PlanWlasciciela::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("PlanWlasciciela", [](Argumenty a) -> ObiektPtr {
        const Wartosc& dodawanie = argument(a, 1);
        // Only a logical value is handed on; anything else becomes nullopt, which stays distinct
        // from an explicit false.
        nowe(dodawanie.jestLogiczna() ? std::optional<bool>(dodawanie.logiczna()) : std::nullopt, argument(a, 2));
        return nullptr;
    });
}

} // namespace jx
