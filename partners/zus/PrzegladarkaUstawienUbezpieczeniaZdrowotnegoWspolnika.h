#pragma once
// A partner's months with one setting each: how the month's health contribution
// ("Składka zdrowotna") is calculated. It edits month rows of the partner's ZUS table in
// the caller's own array; the choices and the place of the code within a row are the
// ZUS calculator's.

#include "Przegladarka.h"

#include <array>

namespace jx {

class OknoModalne;

class PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika : public PrzegladarkaEdytowalna {
public:
    // The rows are the caller's: the grid edits them in place, without a copy.
    PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika(QWidget* rodzic, Pozycja pozycja, jx::Rozmiar rozmiar,
                                                          TablicaPtr aWiersze);
    // By name: PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika():new(oParent, aPos,
    // aSize, aWiersze), and the editor's window that shows the grid over its ZUS table.
    static void zarejestrujKlase();
    // The window "Składka zdrowotna" with the grid over the rows; poZmianie runs after each
    // choice the user makes.
    static OknoModalne* otworzOkno(TablicaPtr aWiersze, std::function<void()> poZmianie = {});

    // The editor of a cell: a drop-down of the choices for the health column, none for the
    // month.
    std::shared_ptr<KomorkaZwijana> edytujKomorke(int wiersz, int kolumna);
    static Wartosc pustyWierszUstawien() { return Wartosc(Tablica{Wartosc(std::string()), Wartosc(0)}); }
    static bool pelnyWiersz() { return true; }

    // Element numbers (1-based) of a row: the month and the health calculation code.
    std::array<int, 2> aKolumnaWiersza{1, 1};
    Wartosc aMapaZdrowotneLicz;
    // Named like the ZUS calculator's feeders, for an opener's use; the grid leaves them.
    Wartosc ksiegowanieSkladekZUSDoPKPiR, ksiegowanieSkladekZdrowotneDoPKPiR, dodawanieSkladekZdrowotnychDoKosztow,
        skladkiOdliczaneWDanymMiesiacu, nieObliczajZdrowotnego, wakacjeZUS, wakacjeZUSzwolnienieZchorobowego;
};

} // namespace jx
