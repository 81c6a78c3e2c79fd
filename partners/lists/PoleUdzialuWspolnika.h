#pragma once
// The share field of the partner form: the dated changes of the partner's share in the
// accounting year as a grid with "Dodaj", "Edytuj" and "Usuń" and two small dialogs. The
// grid's array is the change list itself; the row gets it only through zapiszZmiany when
// the editor saves.

#include "Wartosc.h"
#include "XbpStaticScalable.h"
#include "years/Wspolnik.h"

#include <QPointer>

namespace jx {

class OknoModalne;
class PoleDaty;
class PoleZlotowki;
class Przegladarka;
class PrzyciskZIkona;
class ZbiorRekordow;

class PoleUdzialuWspolnika : public XbpStaticScalable {
public:
    using Lista = podstawy::Wspolnik::ZmianyUdzialu;

    PoleUdzialuWspolnika(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);

    // Builds the grid and the buttons; the list is {1 January, 0}.
    PoleUdzialuWspolnika& create();
    // The list from the row's UDZIAL01..12 and ZMIANA01..12.
    void wypelnijPola(const ZbiorRekordow& wiersz);
    // One entry: 1 January, 100.
    PoleUdzialuWspolnika& ustawDlaJednejOsoby();
    // Whether the row holds other than what the list stores.
    bool saZmiany(const ZbiorRekordow& wiersz) const;
    // False after a message: a month-start share above 100, or a month's changes that do
    // not fit the row's ZMIANA column.
    bool waliduj() const;
    // Writes the 24 columns into the row (the caller holds its lock).
    PoleUdzialuWspolnika& zapiszZmiany(ZbiorRekordow& wiersz);

    PoleUdzialuWspolnika& Nowy();
    PoleUdzialuWspolnika& Edytuj();
    bool Usun();
    bool dodajNowy(const Data& od, double udzial);
    bool edytujZapisz(const Data& od, double udzial);

    Lista lista() const;
    void ustawListe(const Lista& lista);

    Przegladarka* oPrzegladarka = nullptr;
    PrzyciskZIkona* oPrzyciskDodaj = nullptr;
    PrzyciskZIkona* oPrzyciskEdytuj = nullptr;
    PrzyciskZIkona* oPrzyciskUsun = nullptr;
    // The open dialog and its fields, while there is one.
    QPointer<OknoModalne> oOknoZmiany;
    QPointer<PoleDaty> oPoleOd;
    QPointer<PoleZlotowki> oPoleUdzialu;
    QPointer<PrzyciskZIkona> oPrzyciskOK;
    QPointer<PrzyciskZIkona> oPrzyciskAnuluj;

private:
    void otworzOkno(bool edycja);
    bool datawRoku(const Data& od) const;
};

} // namespace jx
