/*
 * Fills the contribution drop-downs of the partner form and translates between item numbers and
 * stored values. Each create runs the base create first and then adds its items, so the order of
 * the addItem calls fixes the numbers that pobierzDana and ustawDana work with. The two-item
 * fields share one conversion to a logical; the health field has three items and a conversion of
 * its own.
 */
#include "KsiegowanieSkladek.h"

#include "ZmiennePubliczne.h"

namespace jx {

// Both helpers together move only the lower edge: a row at y 100 with height 20 becomes y -80 with
// height 200, and its top stays at 120.
PoleWyboruSkladek::PoleWyboruSkladek(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleZwijane(rodzic, pozycjaZLista(pozycja), rozmiarZLista(rozmiar))
{
}

Wartosc PoleWyboruDwuwartosciowego::pobierzDana() const
{
    return Wartosc(currentPos() == 1);
}

void PoleWyboruDwuwartosciowego::ustawDana(const Wartosc& wartosc)
{
    // The base call must stay qualified: it takes the item number, while an unqualified call would
    // come back here without end.
    PoleZwijane::ustawDana(Wartosc(wartosc.jestLogiczna() && wartosc.logiczna() ? 1 : 2));
}

KsiegowanieZUSdoPKPiR::KsiegowanieZUSdoPKPiR(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleWyboruDwuwartosciowego(rodzic, pozycja, rozmiar)
{
}

KsiegowanieZUSdoPKPiR& KsiegowanieZUSdoPKPiR::create(const Wartosc& podpowiedz)
{
    PoleEdycyjne::create(podpowiedz);
    addItem("księgowane do PKPiR");
    addItem("odliczane od dochodu");
    return *this;
}

KsiegowanieFPdoPKPiR::KsiegowanieFPdoPKPiR(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleWyboruDwuwartosciowego(rodzic, pozycja, rozmiar)
{
}

KsiegowanieFPdoPKPiR& KsiegowanieFPdoPKPiR::create(const Wartosc& podpowiedz)
{
    PoleEdycyjne::create(podpowiedz);
    addItem("księgowane do PKPiR");
    addItem("dodawane do kosztów w PIT-5");
    return *this;
}

SkladkiOdliczaneWDanymMiesiacu::SkladkiOdliczaneWDanymMiesiacu(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleWyboruDwuwartosciowego(rodzic, pozycja, rozmiar)
{
}

SkladkiOdliczaneWDanymMiesiacu& SkladkiOdliczaneWDanymMiesiacu::create(const Wartosc& podpowiedz)
{
    PoleEdycyjne::create(podpowiedz);
    addItem("w tym samym miesiącu");
    const double rok = ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero();
    addItem(rok <= 2021 ? "do 10-tego następnego miesiąca" : "do 20-tego następnego miesiąca");
    return *this;
}

KsiegowanieZdrowotneDoPKPiR::KsiegowanieZdrowotneDoPKPiR(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleWyboruSkladek(rodzic, pozycja, rozmiar)
{
}

KsiegowanieZdrowotneDoPKPiR& KsiegowanieZdrowotneDoPKPiR::create(const Wartosc& podpowiedz)
{
    PoleEdycyjne::create(podpowiedz);
    addItem("księgowane do PKPiR");
    addItem("odliczane od dochodu");
    addItem("dodawane do kosztów");
    return *this;
}

Wartosc KsiegowanieZdrowotneDoPKPiR::pobierzDana() const
{
    // Items 2 and 3 both read false here and only ZDRO_PIT tells them apart, so restoring item 3
    // takes the array form of ustawDana.
    return Wartosc(PKPiR_Z());
}

void KsiegowanieZdrowotneDoPKPiR::ustawDana(const Wartosc& wartosc)
{
    int pozycja = 0;
    if (wartosc.jestLogiczna()) {
        pozycja = wartosc.logiczna() ? 1 : 2;
    } else if (wartosc.jestTablica()) {
        const Tablica& t = *wartosc.tablica();
        const bool pkpir = !t.empty() && t[0].jakoLogiczna();
        // Absent elements count as false: {false} gives item 2, {false, true} item 3 and {true,
        // true} item 1.
        const bool koszty = t.size() > 1 && t[1].jakoLogiczna();
        pozycja = pkpir ? 1 : koszty ? 3 : 2;
    } else {
        return;
    }
    PoleZwijane::ustawDana(Wartosc(pozycja));
}

} // namespace jx
