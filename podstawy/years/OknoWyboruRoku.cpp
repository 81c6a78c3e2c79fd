/*
 * Builds the choose-year window and decides when it is needed at all. The range becomes a list of
 * years; an empty list ends the call, a single year goes straight to the caller's block, and only
 * a longer list opens the window. The window reports through poWyborze, which must be set before
 * it is shown.
 */
#include "years/OknoWyboruRoku.h"

#include "Napis.h"
#include "PoleZwijane.h"
#include "PrzyciskZIkona.h"
#include "Tekst.h"
#include "Zdarzenia.h"

#include <memory>

namespace jx::podstawy {

namespace {

constexpr int szerokoscOkna = 430;
constexpr int ikonaOK = 9;
constexpr int ikonaAnuluj = 24;

} // namespace

OknoWyboruRoku::OknoWyboruRoku(const WyborRoku& wybor, const std::string& tekst)
{
    const int wysokosc = tekst.empty() ? 75 : 105;
    init({szerokoscOkna, wysokosc}, "Wybierz rok księgowy");

    // Rows are counted from the bottom edge upwards. The extra 30 of height pays for the text row,
    // so the year row lands at 45 either way: 75 - 30, or 105 - 30 - 30.
    int wiersz = wysokosc - 30;
    if (!tekst.empty()) {
        new Napis(this, {10, wiersz}, tekst);
        wiersz -= 30;
    }
    new Napis(this, {10, wiersz}, "Rok księgowy");
    pole_ = new PoleZwijane(this, {150, wiersz - 170}, {270, 190});
    for (int rok : wybor.lata)
        pole_->addItem(std::to_string(rok));
    // wybrany counts from 0 and the drop-down from 1, hence the added one.
    if (!wybor.lata.empty()) pole_->ustawDana(Wartosc(static_cast<int>(wybor.wybrany) + 1));

    const int x = (drawingAreaCurrentSize().szerokosc - 210) / 2;
    ok_ = new PrzyciskZIkona(this, Pozycja{x, 10}, {100, 25}, "OK", ikonaOK);
    anuluj_ = new PrzyciskZIkona(this, Pozycja{x + 110, 10}, {100, 25}, "Anuluj", ikonaAnuluj);

    ok_->activate = [this](PrzyciskZIkona&) {
        const int rok = static_cast<int>(VAL(pole_->pobierzZawartosc()));
        // The year and the callback are taken into locals first, because destroy() ends the window
        // that holds both the field and poWyborze.
        auto dalej = std::move(poWyborze);
        destroy();
        if (dalej) dalej(rok);
    };
    anuluj_->activate = [this](PrzyciskZIkona&) { destroy(); };
}

void DaneRoczne::wybierzRok(const Wartosc& zakres, const Wartosc& bContinue, bool modalne, const std::string& tekst)
{
    const WyborRoku wybor = pozycjeWyboru(zakres);
    // Holds its own copy of the block, since a non-modal window calls it after wybierzRok has
    // returned.
    auto przekaz = [bContinue](int rok) {
        if (bContinue.jestBlokiem()) EVAL(bContinue, std::vector<Wartosc>{Wartosc(rok)});
    };
    // No year in the range: nothing to choose and nobody to tell.
    if (wybor.lata.empty()) return;
    // One year is the choice itself; the window would only ask the obvious.
    if (wybor.lata.size() == 1) {
        przekaz(wybor.lata.front());
        return;
    }

    auto* okno = new OknoWyboruRoku(wybor, tekst);
    if (!modalne) {
        okno->poWyborze = przekaz;
        okno->pokaz();
        okno->pole()->setFocus();
        return;
    }
    // The window deletes itself when closed; the choice outlives it.
    auto wybrany = std::make_shared<std::optional<int>>();
    okno->poWyborze = [wybrany](int rok) { *wybrany = rok; };
    okno->pokaz();
    EVENTLOOP(okno);
    // Still empty when the window was closed without "OK"; the block is then not run.
    if (*wybrany) przekaz(**wybrany);
}

} // namespace jx::podstawy
