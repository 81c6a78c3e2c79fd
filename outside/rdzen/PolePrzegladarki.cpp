#include "PolePrzegladarki.h"

#include "BladWykonania.h"
#include "DpiScale.h"
#include "Katalog.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <algorithm>

namespace jx {

namespace {

std::string nazwaWiersza(const Tablica& w)
{
    return w.empty() ? std::string() : ALLTRIM(w.front().jakoTekst());
}

} // namespace

PolePrzegladarki::PolePrzegladarki(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleEdycyjne(rodzic, pozycja, rozmiar), lista_(new QComboBox)
{
    osadz(lista_);
    lista_->setMaxVisibleItems(15);
    // activated comes from the user's choice only, never from code that shows a value.
    connect(lista_, &QComboBox::activated, this, [this](int i) {
        pokaz(i);
        zmianaUzytkownika();
    });
}

void PolePrzegladarki::create(const Wartosc& podpowiedz)
{
    PoleEdycyjne::create(podpowiedz);
    wczytajWiersze();
    Ustawianie u(*this);
    lista_->clear();
    for (const Tablica& w : wiersze_)
        lista_->addItem(QString::fromStdString(nazwaWiersza(w)));
    lista_->setCurrentIndex(-1);
    const int szerokosc = lista_->view()->sizeHintForColumn(0) + DpiScale::Scale(24);
    if (szerokosc > lista_->view()->minimumWidth()) lista_->view()->setMinimumWidth(szerokosc);
}

void PolePrzegladarki::wczytajWiersze()
{
    wiersze_.clear();
    if (plik.empty() || pola.empty()) return;
    {
        ZachowanieObszaru obszar;
        const int n = OTWORZZBIOR(plik, Wartosc(), false);
        if (n > 0) {
            try {
                for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin()) {
                    Tablica w;
                    for (const std::string& p : pola)
                        w.push_back(o.maPole(p) ? o.pole(p) : Wartosc());
                    wiersze_.push_back(std::move(w));
                }
            } catch (const BladWykonania&) {
                // The rows read so far are offered.
            }
            DBSELECTAREA(n);
            ZAMKNIJZBIOR();
        }
    }
    // The rows the program brings are offered also where the year's table lacks them.
    if (const OpisTabeli* opis = Katalog::tabela(plik))
        for (const WierszDanych& dane : opis->dane) {
            Tablica w;
            for (const std::string& p : pola) {
                Wartosc v;
                for (const auto& [pole, wartosc] : dane)
                    if (UPPER(pole) == UPPER(p)) v = wartosc;
                w.push_back(v);
            }
            const std::string nazwa = nazwaWiersza(w);
            if (std::none_of(wiersze_.begin(), wiersze_.end(),
                             [&](const Tablica& t) { return nazwaWiersza(t) == nazwa; }))
                wiersze_.push_back(std::move(w));
        }
    std::erase_if(wiersze_, [this](const Tablica& w) { return nazwaWiersza(w).empty() || (filtr && !filtr(w)); });
}

void PolePrzegladarki::pokaz(int pozycja)
{
    if (pozycja < 0 || pozycja >= static_cast<int>(wiersze_.size())) return;
    Rekord = wiersze_[static_cast<std::size_t>(pozycja)];
}

void PolePrzegladarki::wybierz(int pozycja)
{
    if (pozycja < 0 || pozycja >= lista_->count()) return;
    lista_->setCurrentIndex(pozycja);
    pokaz(pozycja);
    zmianaUzytkownika();
}

Wartosc PolePrzegladarki::pobierzDana() const
{
    return Wartosc(Rekord.empty() ? std::string() : ALLTRIM(Rekord.front().jakoTekst()));
}

bool PolePrzegladarki::brakWartosci() const
{
    return pobierzDana().jakoTekst().empty();
}

void PolePrzegladarki::ustawDana(const Wartosc& wartosc)
{
    const std::string nazwa = ALLTRIM(wartosc.jakoTekst());
    for (std::size_t i = 0; i < wiersze_.size(); ++i)
        if (nazwaWiersza(wiersze_[i]) == nazwa) {
            Ustawianie u(*this);
            lista_->setCurrentIndex(static_cast<int>(i));
            Rekord = wiersze_[i];
            return;
        }
    Tablica w(std::max<std::size_t>(pola.size(), 2));
    w[0] = Wartosc(nazwa);
    ustawRekord(w);
}

void PolePrzegladarki::ustawRekord(const Tablica& wiersz)
{
    Ustawianie u(*this);
    Rekord = wiersz;
    const std::string nazwa = nazwaWiersza(wiersz);
    if (nazwa.empty()) {
        lista_->setCurrentIndex(-1);
        return;
    }
    // A name the offered rows lack is shown as an item of its own at the end of the list.
    int i = lista_->findText(QString::fromStdString(nazwa));
    if (i < 0) {
        lista_->addItem(QString::fromStdString(nazwa));
        wiersze_.push_back(wiersz);
        i = lista_->count() - 1;
    }
    lista_->setCurrentIndex(i);
}

} // namespace jx
