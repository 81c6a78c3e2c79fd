#include "EnumeratorRekordow.h"

#include "BladWykonania.h"
#include "IndeksyTabel.h"
#include "Katalog.h"
#include "PorzadkiSql.h"
#include "SilnikXql.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <algorithm>

namespace jx {

namespace fs = std::filesystem;

namespace {

// The orders the walk may take: the index files' tags, or on the server the tags its order
// keeps (the same catalogue tags), so that a seek there asks for the key's rows only.
int liczbaTagowEnumeratora(ObszarRoboczy& o)
{
    if (PorzadekSql* p = porzadekSql(o)) return liczbaTagowSql(*p);
    const auto indeksy = indeksyObszaru(o);
    return indeksy ? static_cast<int>(indeksy->liczbaTagow()) : 0;
}

} // namespace

EnumeratorRekordow::EnumeratorRekordow(std::string tabela, int indeks, double kierunek)
    : tabela_(std::move(tabela)), indeks_(indeks), wstecz_(kierunek < 0)
{
}

EnumeratorRekordow::~EnumeratorRekordow()
{
    try {
        Zamknij();
    } catch (...) {
        // A failed final write was already the caller's to see at Zamknij.
    }
}

bool EnumeratorRekordow::Otworz(bool)
{
    Zamknij();
    poprzedni_ = PulaZbiorow::biezaca().wybranyNumer();
    lata_.clear();
    const int biezacy = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
    if (XDLISSINGLETABLE(tabela_) || (odRoku == 0 && doRoku == 0)) {
        lata_.push_back(0);
    } else {
        const int od = odRoku ? odRoku : biezacy;
        const int do_ = doRoku ? doRoku : biezacy;
        for (int r = od; r <= do_; ++r)
            lata_.push_back(r);
        if (wstecz_) std::reverse(lata_.begin(), lata_.end());
    }
    nastepnyRok_ = 0;
    otwarty_ = true;
    return true;
}

void EnumeratorRekordow::zamknijPlik()
{
    if (obszar_ == 0) return;
    auto& pula = PulaZbiorow::biezaca();
    const int n = obszar_;
    obszar_ = 0;
    pula.zamknij(n);
}

void EnumeratorRekordow::Zamknij()
{
    if (!otwarty_) return;
    otwarty_ = false;
    zamknijPlik();
    PulaZbiorow::biezaca().wybierz(poprzedni_);
}

bool EnumeratorRekordow::otworzNastepnyPlik()
{
    auto& pula = PulaZbiorow::biezaca();
    while (nastepnyRok_ < lata_.size()) {
        const int rok = lata_[nastepnyRok_++];
        const fs::path plik = rok ? sciezkaTabeli(tabela_, rok) : sciezkaTabeli(tabela_);
        std::error_code e;
        if (!fs::is_regular_file(plik, e)) continue; // a year without the table
        const bool bezIndeksow = tylkoOdczyt && !sql.empty() && !XDLISSQLTABLE(tabela_);
        obszar_ = bezIndeksow ? pula.otworzBezIndeksow(plik) : pula.otworz(plik);
        ObszarRoboczy& o = *pula.obszar(obszar_);
        rokPliku_ = rok;
        rok_ = rok ? rok : static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());

        zListy_ = false;
        if (!sql.empty()) {
            try {
                wiersze_ = wierszeZapytania(sql, o);
                zListy_ = true;
            } catch (const BladWykonania&) {
                zListy_ = false; // the file cannot answer the text: the index walk below
            }
        }
        if (!zListy_) {
            if (bezIndeksow) podlaczIndeksy(o); // the order the walk falls back on
            const int tagi = liczbaTagowEnumeratora(o);
            ustawPorzadekIZakres(o, indeks_ >= 1 && indeks_ <= tagi ? indeks_ : 0, seek);
        }
        pozycja_ = 0;
        naprzod_ = 0;
        strona_ = kPierwszaStrona;
        pierwszyKrok_ = true;
        return true;
    }
    return false;
}

// A table kept once for all years tells a row's year by its ROK column, where it has one.
bool EnumeratorRekordow::naWierszu(ObszarRoboczy& o)
{
    if (rokPliku_ == 0 && o.maPole("ROK")) rok_ = static_cast<int>(o.pole("ROK").liczbaLubZero());
    return true;
}

bool EnumeratorRekordow::Nastepny()
{
    if (!otwarty_) return false;
    auto& pula = PulaZbiorow::biezaca();
    for (;;) {
        if (anuluj_ && anuluj_()) return false;
        if (obszar_ == 0 && !otworzNastepnyPlik()) return false;
        ObszarRoboczy& o = *pula.obszar(obszar_);
        pula.wybierz(obszar_);
        if (zListy_) {
            if (!pierwszyKrok_) ++pozycja_;
            pierwszyKrok_ = false;
            for (; pozycja_ < wiersze_.size(); ++pozycja_) {
                if (pozycja_ >= naprzod_) {
                    // The next page of the list is read at once where the table lies afar; the
                    // pages grow, as a walk that reads a few rows and stops is the common one.
                    const std::size_t ile = std::min(strona_, wiersze_.size() - pozycja_);
                    const auto od = wiersze_.begin() + static_cast<std::ptrdiff_t>(pozycja_);
                    o.tabela().przeczytajNaprzod(std::vector<std::uint32_t>(od, od + static_cast<std::ptrdiff_t>(ile)));
                    naprzod_ = pozycja_ + ile;
                    strona_ = std::min(strona_ * 4, kNajwiekszaStrona);
                }
                o.idzDo(wiersze_[pozycja_]);
                if (!o.eof() && !o.usuniety()) return naWierszu(o);
            }
        } else {
            if (pierwszyKrok_) {
                wstecz_ ? o.naKoniec() : o.naPoczatek();
                pierwszyKrok_ = false;
            } else {
                o.pomin(wstecz_ ? -1 : 1);
            }
            if (!o.eof() && !o.bof()) return naWierszu(o);
        }
        zamknijPlik();
    }
}

} // namespace jx
