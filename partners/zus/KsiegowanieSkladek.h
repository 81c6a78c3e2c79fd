#pragma once
// The contribution posting choices of the partner form: how social (ZUS), Labour Fund (FP)
// and health contributions are treated for income tax, and in which month paid
// contributions are deducted. Each is a drop-down whose item numbers map to the logical
// values that WSPOLNIK keeps and the ZUS calculator reads.
//
// The family builds its drop-down over the row it is given: the closed box stays on the
// row and the rectangle reaches 180 further down, room for the opened list.

#include "PoleZwijane.h"

namespace jx {

// The drop-down of the family: the rectangle enlarged below the row.
class PoleWyboruSkladek : public PoleZwijane {
public:
    PoleWyboruSkladek(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
    // The rectangle a drop-down on this row occupies with its opened list.
    static Pozycja pozycjaZLista(Pozycja pozycja) { return {pozycja.x, pozycja.y - 180}; }
    static Rozmiar rozmiarZLista(Rozmiar rozmiar) { return {rozmiar.szerokosc, rozmiar.wysokosc + 180}; }
};

// A choice of two items: item 1 reads .T., item 2 (and nothing chosen) .F.
class PoleWyboruDwuwartosciowego : public PoleWyboruSkladek {
public:
    using PoleWyboruSkladek::PoleWyboruSkladek;
    Wartosc pobierzDana() const override;
    // .T. chooses item 1, anything else item 2.
    void ustawDana(const Wartosc& wartosc) override;
};

// "Składki ZUS": item 1 "księgowane do PKPiR" (PKPIR .T.), item 2 "odliczane od dochodu".
class KsiegowanieZUSdoPKPiR : public PoleWyboruDwuwartosciowego {
public:
    KsiegowanieZUSdoPKPiR(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
    KsiegowanieZUSdoPKPiR& create(const Wartosc& podpowiedz = {});
};

// "Składki FP": item 1 "księgowane do PKPiR", item 2 "dodawane do kosztów w PIT-5". The
// column FP_PIT holds the opposite of pobierzDana.
class KsiegowanieFPdoPKPiR : public PoleWyboruDwuwartosciowego {
public:
    KsiegowanieFPdoPKPiR(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
    KsiegowanieFPdoPKPiR& create(const Wartosc& podpowiedz = {});
};

// "Składki zapłacone i odliczane": item 1 "w tym samym miesiącu" (SKLADKI .T.), item 2 by
// the 10th (years up to 2021) or the 20th (from 2022) of the following month.
class SkladkiOdliczaneWDanymMiesiacu : public PoleWyboruDwuwartosciowego {
public:
    SkladkiOdliczaneWDanymMiesiacu(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
    // The second item's text is decided from RokKsiegowy now.
    SkladkiOdliczaneWDanymMiesiacu& create(const Wartosc& podpowiedz = {});
};

// "Składki zdrowotne": item 1 "księgowane do PKPiR" (PKPIR_Z), item 2 "odliczane od
// dochodu" (neither column), item 3 "dodawane do kosztów" (ZDRO_PIT).
class KsiegowanieZdrowotneDoPKPiR : public PoleWyboruSkladek {
public:
    KsiegowanieZdrowotneDoPKPiR(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
    KsiegowanieZdrowotneDoPKPiR& create(const Wartosc& podpowiedz = {});

    // The value of PKPiR_Z.
    Wartosc pobierzDana() const override;
    // A logical chooses item 1 (.T.) or 2; an array {PKPIR_Z, ZDRO_PIT} item 1 when the
    // first is true, else item 3 when the second is, else item 2; any other value nothing.
    void ustawDana(const Wartosc& wartosc) override;

    bool PKPiR_Z() const { return currentPos() == 1; }
    bool ZDRO_PIT() const { return currentPos() == 3; }
};

} // namespace jx
