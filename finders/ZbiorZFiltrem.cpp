/*
 * Limits movement in a wrapped work area to the rows for which a compiled filter gives logical
 * true. Skips and moves to either end position the wrapped set first, then step on past hidden
 * rows. The position belongs to the wrapped set, so counting the visible rows moves it and has to
 * put it back.
 */
#include "ZbiorZFiltrem.h"

#include "Tekst.h"

namespace jx {

void ZbiorZFiltrem::ustawFiltr(const std::string& wyrazenie)
{
    std::shared_ptr<const Wyrazenie> nowy;
    if (!ALLTRIM(wyrazenie).empty()) nowy = Wyrazenie::kompiluj(wyrazenie);
    filtr_ = std::move(nowy);
    tekst_ = filtr_ ? wyrazenie : std::string();
}

bool ZbiorZFiltrem::widoczny() const
{
    if (!filtr_ || z_->eof()) return true;
    // The expression reads the fields of the selected area: this one, for the moment.
    auto& z = const_cast<ZbiorRekordow&>(*z_);
    const int poprzedni = z.wybierzNaChwile();
    bool wynik = false;
    try {
        const Wartosc w = filtr_->oblicz();
        // A result that is not logical hides the row, as false does.
        wynik = w.jestLogiczna() && w.jakoLogiczna();
    } catch (...) {
        z.przywrocWybor(poprzedni);
        throw;
    }
    z.przywrocWybor(poprzedni);
    return wynik;
}

void ZbiorZFiltrem::doWidocznego(long kierunek)
{
    while (!z_->eof() && !z_->bof() && !widoczny())
        z_->przeskocz(kierunek);
}

bool ZbiorZFiltrem::idzDo(long rekord)
{
    // A hidden record gives false, yet the wrapped set stays on it.
    return z_->idzDo(rekord) && widoczny();
}

void ZbiorZFiltrem::naPoczatek()
{
    z_->naPoczatek();
    doWidocznego(1);
}

void ZbiorZFiltrem::naKoniec()
{
    z_->naKoniec();
    doWidocznego(-1);
    // Nothing visible from the end backwards: the end of the table.
    if (z_->bof() || (!z_->eof() && !widoczny())) {
        z_->naKoniec();
        z_->przeskocz(1);
    }
}

void ZbiorZFiltrem::przeskocz(long ile)
{
    const long kierunek = ile < 0 ? -1 : 1;
    // Hidden rows do not count as steps: with row 2 of 3 hidden, przeskocz(1) from row 1 ends on
    // row 3.
    for (long i = 0; i < (ile < 0 ? -ile : ile) && !z_->eof(); ++i) {
        z_->przeskocz(kierunek);
        doWidocznego(kierunek);
    }
}

long ZbiorZFiltrem::iloscRekordow() const
{
    if (!filtr_) return z_->iloscRekordow();
    auto& self = const_cast<ZbiorZFiltrem&>(*this);
    const long biezacy = z_->numerRekordu();
    long ile = 0;
    for (self.naPoczatek(); !z_->eof(); self.przeskocz(1))
        ++ile;
    if (biezacy > 0) self.z_->idzDo(biezacy);
    return ile;
}

} // namespace jx
