/*
 * Lets the user list, add, change and delete a partner's exemption periods and hands the resulting
 * list to a callback when the window closes. The window works on its own copy, aOkresyZwolnien,
 * and rebuilds the browser's rows from it after a change, so browser row n stands for element n -
 * 1. edytuj opens a dialog for one row; OK stores through edytujZapisz, while Anuluj and the
 * dialog's close box go through porzucDialog, which also drops a new period that was never
 * confirmed. The last part lets the window be created and addressed by class name.
 */
#include "OknoOkresowZwolnieniaWspolnika.h"

#include "Choroba.h"
#include "Komunikaty.h"
#include "Napis.h"
#include "PoleDaty.h"
#include "PoleZwijane.h"
#include "Przegladarka.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"
#include "accounting/BiezacyWiersz.h"

#include <algorithm>
#include <utility>

namespace jx {

namespace {

constexpr Rozmiar ROZMIAR_OKNA{500, 400};
constexpr Rozmiar ROZMIAR_DIALOGU{220, 165};
constexpr int KLAWISZ_F2 = 65649;
constexpr int KLAWISZ_F4 = 65651;
constexpr int KLAWISZ_F8 = 65655;

// The element order (reason, from, to, code) is a contract: the column blocks in tworzPola pick
// elements by index and okresyZTablicy reads the same order back.
Wartosc wierszOkresu(const podstawy::Wspolnik::OkresZwolnienia& o)
{
    return Wartosc(Tablica{Wartosc(o.powod), Wartosc(o.od), Wartosc(o.doDnia), Wartosc(o.kod)});
}

// A field that yields no date gives an empty Data, which sorts before every real one.
Data dataPola(const PoleDaty& pole)
{
    const Wartosc w = pole.pobierzDana();
    return w.jestData() ? w.data() : Data();
}

} // namespace

std::vector<std::pair<int, std::string>> OknoOkresowZwolnieniaWspolnika::kodyChorob()
{
    return Choroba::aKodyChorob();
}

OknoOkresowZwolnieniaWspolnika* OknoOkresowZwolnieniaWspolnika::nowe(const Okresy& okresy, Wpisz wpisz)
{
    auto* okno = new OknoOkresowZwolnieniaWspolnika;
    okno->init(okresy, std::move(wpisz));
    return okno;
}

void OknoOkresowZwolnieniaWspolnika::init(const Okresy& okresy, Wpisz wpisz)
{
    bWpisz = std::move(wpisz);
    aOkresyZwolnien = okresy;
    OknoNormalne::init(ROZMIAR_OKNA, "Okresy zwolnień");
    create();
    // An open dialog is dealt with first, so that a period still waiting for OK is out of the list
    // before bWpisz receives it.
    close = [this] {
        if (oDialog) {
            porzucDialog();
            oDialog->destroy();
        }
        if (bWpisz) bWpisz(aOkresyZwolnien);
        return true;
    };
    tworzPola(ROZMIAR_OKNA);
    // A window that did not reach status 1 is not shown, yet nowe still returns its pointer.
    if (status() != 1) return;
    minSize(ROZMIAR_OKNA);
    pokaz();
    centruj();
}

// The sort is stable, so periods with the same from date keep their present order. Row numbers
// taken before a sort may name another period after it.
void OknoOkresowZwolnieniaWspolnika::sortuj()
{
    // An empty date is the earliest, so periods without a from date come first.
    std::stable_sort(aOkresyZwolnien.begin(), aOkresyZwolnien.end(),
                     [](const Okres& a, const Okres& b) { return a.od < b.od; });
}

// Rows are written in the order of aOkresyZwolnien without sorting. edytuj and usun turn a browser
// position straight into an index, so the list must not be reordered without a call to this
// method.
void OknoOkresowZwolnieniaWspolnika::odswiez()
{
    Tablica wiersze;
    for (const Okres& o : aOkresyZwolnien)
        wiersze.push_back(wierszOkresu(o));
    *oPrzegladarka->aArray = std::move(wiersze);
    oPrzegladarka->refreshAll();
}

void OknoOkresowZwolnieniaWspolnika::tworzPola(Rozmiar rozmiar)
{
    sortuj();
    oPrzegladarka = new Przegladarka(drawingArea(), {10, 45}, {rozmiar.szerokosc - 20, rozmiar.wysokosc - 55});
    // A row that is no array, or is too short, shows an empty cell instead of being read past its
    // end.
    auto element = [](const Wartosc& w, std::size_t i) {
        return w.jestTablica() && w.tablica()->size() > i ? (*w.tablica())[i] : Wartosc();
    };
    oPrzegladarka->addColumn([element](const Wartosc& w) { return element(w, 0); }, 20, "Powód", 'C');
    oPrzegladarka->addColumn(
        [element](const Wartosc& w) {
            // Code 0 means no code chosen, as with the "<Brak>" item of the dialog, and is shown
            // as a blank cell.
            const double kod = element(w, 3).liczbaLubZero();
            return kod == 0 ? Wartosc(std::string()) : Wartosc(kod);
        },
        4, "Kod", 'N');
    oPrzegladarka->addColumn([element](const Wartosc& w) { return element(w, 1); }, 10, "Od", 'D');
    oPrzegladarka->addColumn([element](const Wartosc& w) { return element(w, 2); }, 10, "Do", 'D');
    oPrzegladarka->create();
    oPrzegladarka->itemSelected = [this] { edytuj(); };

    auto przycisk = [this](const char* etykieta, Rozmiar r, int ikona, int klawisz,
                           void (OknoOkresowZwolnieniaWspolnika::*akcja)()) {
        auto* b = new PrzyciskZIkona(drawingArea(), std::nullopt, r, etykieta, ikona);
        if (klawisz != 0) b->ustawSkrotKlawiszowy(klawisz);
        b->activate = [this, akcja](PrzyciskZIkona&) { (this->*akcja)(); };
        aPrzyciski.push_back(b);
    };
    // The presence of the callback decides the button set: without one there is nobody to take
    // changes, and only "Zamknij" is made.
    if (bWpisz) {
        przycisk("Dodaj", {90, 25}, 6, KLAWISZ_F2, &OknoOkresowZwolnieniaWspolnika::nowy);
        przycisk("Edytuj", {90, 25}, 8, KLAWISZ_F4, &OknoOkresowZwolnieniaWspolnika::edytuj);
        przycisk("Usuń", {90, 25}, 12, KLAWISZ_F8, &OknoOkresowZwolnieniaWspolnika::usun);
        przycisk("Zamknij", {90, 25}, 9, 0, &OknoOkresowZwolnieniaWspolnika::zamknij);
    } else {
        przycisk("Zamknij", {100, 25}, 24, 0, &OknoOkresowZwolnieniaWspolnika::zamknij);
    }
    odswiez();
    organizujPrzyciski();
}

// Centres the row of buttons with gaps of 10. Four buttons of 90 take 360 + 30 = 390, so in an
// area 500 wide the first stands at x 55; a single one of 100 stands at 200.
void OknoOkresowZwolnieniaWspolnika::organizujPrzyciski()
{
    int razem = 0;
    for (const PrzyciskZIkona* b : aPrzyciski)
        razem += Uklad::rozmiar(b).szerokosc;
    razem += 10 * (static_cast<int>(aPrzyciski.size()) - 1);
    int x = (drawingAreaCurrentSize().szerokosc - razem) / 2;
    for (PrzyciskZIkona* b : aPrzyciski) {
        Uklad::przesun(b, {x, 10});
        x += Uklad::rozmiar(b).szerokosc + 10;
    }
}

// Keeps the order of the close handler: the unconfirmed period goes first, then the list is
// delivered, and the window is destroyed last because the callback reads its member.
void OknoOkresowZwolnieniaWspolnika::zamknij()
{
    if (oDialog) {
        porzucDialog();
        oDialog->destroy();
    }
    if (bWpisz) bWpisz(aOkresyZwolnien);
    destroy();
}

void OknoOkresowZwolnieniaWspolnika::nowy()
{
    const Data dzis = Data::dzis(); // one day for both ends, also at midnight
    aOkresyZwolnien.push_back({"L4", dzis, dzis, 0});
    // Only a refresh, not zmieniono: sorting could move the new period away from the end, where
    // the next line selects it. With three periods before, it is row 4.
    odswiez();
    oPrzegladarka->idzDo(oPrzegladarka->iloscWierszy());
    edytuj();
    // Set after edytuj, which clears the flag for every dialog it opens, and only when a dialog
    // really stands.
    lNowyWDialogu_ = oDialog != nullptr;
}

// The list shows the full wording, while the item's value stays the short reason that is stored in
// the period and compared in powodZmieniony.
void OknoOkresowZwolnieniaWspolnika::dodajPowod(PoleZwijane& pole, const std::string& powod)
{
    pole.addItem(podstawy::Wspolnik::powodOkresuZwolnieniaPelen(powod), Wartosc(powod));
}

void OknoOkresowZwolnieniaWspolnika::edytuj()
{
    const int n = oPrzegladarka->nPos();
    if (n <= 0 || n > static_cast<int>(aOkresyZwolnien.size())) return;
    if (oDialog) oDialog->destroy();
    // The row is remembered here, so that OK writes to the period the dialog was opened for and
    // not to whatever the browser has selected by then.
    nEdytowany_ = n;
    lNowyWDialogu_ = false;
    const Okres okres = aOkresyZwolnien[static_cast<std::size_t>(n - 1)];

    auto* dialog = new OknoModalne;
    oDialog = dialog;
    dialog->init(ROZMIAR_DIALOGU, "Edycja okresu zwolnienia");
    dialog->create();
    QPointer<OknoOkresowZwolnieniaWspolnika> ja(this);
    // The dialog's close box leaves without a question and stores nothing.
    dialog->close = [ja] {
        if (ja) ja->porzucDialog();
        return true;
    };
    QWidget* obszar = dialog->drawingArea();
    const int szerokoscPola = ROZMIAR_DIALOGU.szerokosc - 100 - 10;

    new Napis(obszar, {10, 135}, "Powód");
    // The rectangle includes the opened list: y 135 - 180 = -45 with height 200 ends at 155, which
    // leaves a closed box 20 high on the row at 135.
    auto* powod = new PoleZwijane(obszar, {100, 135 - 180}, {szerokoscPola, 200});
    dodajPowod(*powod, "L4");
    dodajPowod(*powod, "Inny");
    new Napis(obszar, {10, 105}, "Kod");
    auto* kod = new PoleZwijane(obszar, {100, 105 - 180}, {szerokoscPola, 200});
    kod->ustawMinimalnaSzerokoscListy(1200);
    kod->addItem("<Brak>", Wartosc(0));
    kod->ustawDana(Wartosc(0));
    for (const auto& [numer, nazwa] : kodyChorob())
        kod->addItem(PADL(std::to_string(numer), 3, "0") + " - " + nazwa, Wartosc(numer));
    powod->itemSelected = [this, powod, kod] { powodZmieniony(*powod, *kod); };

    new Napis(obszar, {10, 75}, "Od");
    auto* od = new PoleDaty(obszar, {100, 75});
    new Napis(obszar, {10, 45}, "Do");
    auto* doDnia = new PoleDaty(obszar, {100, 45});
    od->dataZmieniona = [this, od, doDnia] { dataZmieniona(1, *od, *doDnia); };
    doDnia->dataZmieniona = [this, od, doDnia] { dataZmieniona(2, *od, *doDnia); };
    for (PoleEdycyjne* p : std::initializer_list<PoleEdycyjne*>{powod, kod, od, doDnia})
        p->create();

    powod->ustawDana(Wartosc(okres.powod));
    od->ustawDana(Wartosc(okres.od));
    doDnia->ustawDana(Wartosc(okres.doDnia));
    kod->ustawDana(Wartosc(okres.kod));

    // 210 is two buttons of 100 and the gap of 10; in an area 220 wide they begin at x 5 and x
    // 115.
    const int x = (dialog->drawingAreaCurrentSize().szerokosc - 210) / 2;
    auto* ok = new PrzyciskZIkona(obszar, Pozycja{x, 10}, {100, 25}, "OK", 9);
    // Both dates are checked before anything is stored, so a refused one leaves the period
    // untouched and the dialog open with the focus on the faulty field. The window is held through
    // a QPointer, which turns null if it is deleted first.
    ok->activate = [ja, powod, kod, od, doDnia](PrzyciskZIkona&) {
        if (!ja) return;
        // A date not in the calendar is refused by its label, never taken for no date.
        for (const auto& [pole, nazwa] : {std::pair<PoleDaty*, const char*>{od, "Od"}, {doDnia, "Do"}})
            if (const std::string blad = pole->bladWartosci(nazwa); !blad.empty()) {
                NIEPOWODZENIE(blad);
                pole->setFocus();
                return;
            }
        const Wartosc p = powod->pobierzDana();
        if (ja->edytujZapisz(p.jestTekstem() ? p.tekst() : std::string(), dataPola(*od), dataPola(*doDnia),
                             kod->pobierzDana().liczbaLubZero()) &&
            ja->oDialog)
            ja->oDialog->destroy();
    };
    auto* anuluj = new PrzyciskZIkona(obszar, Pozycja{x + 110, 10}, {100, 25}, "Anuluj", 24);
    anuluj->activate = [ja](PrzyciskZIkona&) {
        // Answering no keeps the dialog and its entries as they are.
        if (!ja || !PYTANIE("Czy chcesz porzucić zmiany?")) return;
        ja->porzucDialog();
        if (ja->oDialog) ja->oDialog->destroy();
    };
    oPolePowod = powod;
    oPoleKod = kod;
    oPoleOd = od;
    oPoleDo = doDnia;
    oPrzyciskOK = ok;
    oPrzyciskAnuluj = anuluj;
    dialog->pokaz();
    powod->edytor()->setFocus();
}

// Forgets the edit but leaves the dialog standing; the caller destroys it or lets it close. An
// existing period keeps its stored values, since the fields are copied into the list only by
// edytujZapisz.
void OknoOkresowZwolnieniaWspolnika::porzucDialog()
{
    // A period appended by "Dodaj" that was never confirmed would pass for a real sick
    // leave in the contribution table and be saved: it goes with its dialog.
    if (lNowyWDialogu_ && nEdytowany_ >= 1 && nEdytowany_ <= static_cast<int>(aOkresyZwolnien.size())) {
        aOkresyZwolnien.erase(aOkresyZwolnien.begin() + (nEdytowany_ - 1));
        odswiez();
    }
    // With both markers cleared, a second call removes nothing.
    lNowyWDialogu_ = false;
    nEdytowany_ = 0;
}

// Replaces the whole period, then sorts and refreshes. Without a remembered row it falls back to
// the browser's selected one; a number outside the list stores nothing, and the result is true all
// the same.
bool OknoOkresowZwolnieniaWspolnika::edytujZapisz(const std::string& powod, const Data& od, const Data& doDnia,
                                                  double kod)
{
    const int n = nEdytowany_ > 0 ? nEdytowany_ : oPrzegladarka->nPos();
    if (n >= 1 && n <= static_cast<int>(aOkresyZwolnien.size()))
        aOkresyZwolnien[static_cast<std::size_t>(n - 1)] = {powod, od, doDnia, kod};
    // This confirms a period added by "Dodaj": from now on porzucDialog will not erase it. The row
    // number is dropped too, because the sort below may move the period.
    lNowyWDialogu_ = false;
    nEdytowany_ = 0;
    zmieniono();
    return true;
}

// With no row selected it returns before asking. Row n is erased as element n - 1.
void OknoOkresowZwolnieniaWspolnika::usun()
{
    const int n = oPrzegladarka->nPos();
    if (n <= 0 || n > static_cast<int>(aOkresyZwolnien.size())) return;
    if (PYTANIE("Czy na pewno chcesz usunąć ten okres zwolnienia?"))
        aOkresyZwolnien.erase(aOkresyZwolnien.begin() + (n - 1));
    zmieniono();
}

void OknoOkresowZwolnieniaWspolnika::zmieniono()
{
    sortuj();
    odswiez();
}

// Only the exact reason "L4" opens the code field; another reason, or none, disables it.
void OknoOkresowZwolnieniaWspolnika::powodZmieniony(PoleZwijane& powod, PoleZwijane& kod)
{
    const Wartosc p = powod.pobierzDana();
    if (p.jestTekstem() && p.tekst() == "L4")
        kod.enable();
    else
        kod.disable();
}

// Holds both dates within the accounting year and in order, letting the field just changed win. If
// Od is moved to 10 May while Do is 3 May, Do becomes 10 May; if Do is moved to 3 May while Od is
// 10 May, Od becomes 3 May. An empty field takes 1 January first, as an empty date is the
// earliest.
void OknoOkresowZwolnieniaWspolnika::dataZmieniona(int ktora, PoleDaty& od, PoleDaty& doDnia)
{
    const Data pierwszy = PIERWSZYDZIENROKU(podstawy::wiersz::rokKsiegowy());
    const Data ostatni = OSTATNIDZIENROKU(podstawy::wiersz::rokKsiegowy());
    auto wRoku = [&](Data d) { return std::min(std::max(d, pierwszy), ostatni); };
    Data dataOd = wRoku(dataPola(od));
    Data dataDo = wRoku(dataPola(doDnia));
    if (ktora == 1) dataDo = std::max(dataOd, dataDo);
    if (ktora == 2) dataOd = std::min(dataOd, dataDo);
    od.ustawDana(Wartosc(dataOd));
    doDnia.ustawDana(Wartosc(dataDo));
}

// ---- by name ----

namespace {

// The reverse of wierszOkresu, tolerant of its input: a value that is no array gives an empty
// list, rows that are no arrays are skipped, and {"L4", date} becomes a period with an empty end
// date and code 0.
std::vector<podstawy::Wspolnik::OkresZwolnienia> okresyZTablicy(const Wartosc& w)
{
    std::vector<podstawy::Wspolnik::OkresZwolnienia> okresy;
    if (!w.jestTablica()) return okresy;
    for (const Wartosc& wiersz : *w.tablica()) {
        if (!wiersz.jestTablica()) continue;
        const Tablica& t = *wiersz.tablica();
        auto el = [&t](std::size_t i) { return i < t.size() ? t[i] : Wartosc(); };
        okresy.push_back({el(0).jakoTekst(), el(1).jestData() ? el(1).data() : Data(),
                          el(2).jestData() ? el(2).data() : Data(), el(3).liczbaLubZero()});
    }
    return okresy;
}

// Gives callers by name a handle to the window without owning it. The QPointer turns null once the
// window is deleted; after that ZAMKNIJ does nothing and AOKRESYZWOLNIEN gives an empty array.
class ObiektOknaOkresow : public Obiekt {
public:
    explicit ObiektOknaOkresow(OknoOkresowZwolnieniaWspolnika* o) : okno_(o) {}
    std::string nazwaKlasy() const override { return "OknoOkresowZwolnieniaWspolnika"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override
    {
        // Upper-casing makes the method name independent of case; names not handled here go to the
        // base class.
        const std::string m = UPPER(std::string(metoda));
        if (m == "ZAMKNIJ") {
            if (okno_) okno_->zamknij();
            return {};
        }
        if (m == "AOKRESYZWOLNIEN") {
            // The array is built anew on each call, so changing it does not change the window's
            // periods.
            Tablica t;
            if (okno_)
                for (const auto& o : okno_->aOkresyZwolnien)
                    t.push_back(wierszOkresu(o));
            return Wartosc(std::move(t));
        }
        return Obiekt::wyslij(metoda, argumenty);
    }

private:
    QPointer<OknoOkresowZwolnieniaWspolnika> okno_;
};

} // namespace

// Argument 0 is the array of periods and argument 1 the block to run on closing. Anything but a
// block leaves wpisz empty, and the window then comes up with "Zamknij" alone.
void OknoOkresowZwolnieniaWspolnika::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("OknoOkresowZwolnieniaWspolnika", [](Argumenty a) -> ObiektPtr {
        const Wartosc blok = argument(a, 1);
        Wpisz wpisz;
        if (blok.jestBlokiem())
            wpisz = [blok](const Okresy& okresy) {
                Tablica t;
                for (const auto& o : okresy)
                    t.push_back(wierszOkresu(o));
                const Wartosc lista(std::move(t));
                // The whole list goes to the block as one argument, an array of rows, not as one
                // argument per period.
                EVAL(blok, std::span<const Wartosc>(&lista, 1));
            };
        return std::make_shared<ObiektOknaOkresow>(nowe(okresyZTablicy(argument(a, 0)), std::move(wpisz)));
    });
}

} // namespace jx
