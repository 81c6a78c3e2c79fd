// The share field: its change list, the stored columns it reads and writes, and the grid
// with its dialogs.

#include "PoleUdzialuWspolnika.h"

#include "Komunikaty.h"
#include "Napis.h"
#include "OknoNormalne.h"
#include "PoleDaty.h"
#include "PoleZlotowki.h"
#include "Przegladarka.h"
#include "PrzyciskZIkona.h"
#include "Tekst.h"
#include "ZbiorRekordow.h"
#include "ZmiennePubliczne.h"

#include <algorithm>

namespace jx {

namespace {

using podstawy::Wspolnik;

// The width of ZMIANA01..12 in the table's catalogue, for a row that cannot say its own.
constexpr std::size_t kSzerokoscZmiany = 100;

// Indexed from 0, like the share arrays: kMiesiace[0] names January. The names go into the refusal
// messages of waliduj.
constexpr std::array<const char*, 12> kMiesiace = {"styczeń",  "luty",        "marzec",   "kwiecień",
                                                   "maj",      "czerwiec",    "lipiec",   "sierpień",
                                                   "wrzesień", "październik", "listopad", "grudzień"};

// Read afresh at each call and not kept in the field, so the starting date, the date limits and
// the month columns all follow the public variable's present value.
int rokKsiegowy()
{
    return static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
}

// The month is padded to two digits, so "UDZIAL" and 3 give UDZIAL03.
std::string kolumna(const char* przedrostek, int miesiac)
{
    return przedrostek + STRZERO(miesiac, 2);
}

// Month m lands at index m - 1 of both arrays. A column the row does not have is skipped and
// leaves its element as KolumnyUdzialu initialised it.
Wspolnik::KolumnyUdzialu czytajKolumny(const ZbiorRekordow& wiersz)
{
    Wspolnik::KolumnyUdzialu k;
    for (int m = 1; m <= 12; ++m) {
        const auto i = static_cast<std::size_t>(m - 1);
        // The field shows the row to mend: a damaged share is named by the row's check, not read here.
        if (wiersz.maPole(kolumna("UDZIAL", m)))
            k.udzial[i] = wiersz.pole(kolumna("UDZIAL", m)).liczbaMimoUszkodzenia();
        if (wiersz.maPole(kolumna("ZMIANA", m))) k.zmiana[i] = ALLTRIM(wiersz.pole(kolumna("ZMIANA", m)).jakoTekst());
    }
    return k;
}

// Tablica is read from 1: w[1] is the date and w[2] the share. The grid's column blocks, lista()
// and the edit window rely on this order.
Wartosc wpis(const Wspolnik::ZmianaUdzialu& z)
{
    return Wartosc(Tablica{Wartosc(z.od), Wartosc(z.udzial)});
}

} // namespace

PoleUdzialuWspolnika::PoleUdzialuWspolnika(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : XbpStaticScalable(rodzic, pozycja, rozmiar)
{
}

// Has to run before the field is filled: without the grid ustawListe drops what it is given and
// lista() returns an empty list.
PoleUdzialuWspolnika& PoleUdzialuWspolnika::create()
{
    const Rozmiar r = Uklad::rozmiar(this);
    // The lowest 35 units stay free for the row of buttons, which are 25 high.
    oPrzegladarka = new Przegladarka(this, {0, 35}, {r.szerokosc, r.wysokosc - 35});
    oPrzegladarka->addColumn([](const Wartosc& w) { return w[1]; }, 10, "Od", 'D');
    oPrzegladarka->addColumn([](const Wartosc& w) { return w[2]; }, 10, "Udział", 'N');
    // The list starts with one entry on 1 January, because dodajNowy accepts a date only when some
    // entry is earlier. This must follow the creation of the grid object, whose array holds the
    // list.
    ustawListe({{PIERWSZYDZIENROKU(rokKsiegowy()), 0.0}});
    oPrzegladarka->create();
    oPrzegladarka->itemSelected = [this] { Edytuj(); };

    // Three buttons of 100 with two gaps of 10 take 320. In a field 400 wide x0 is 40, so they
    // stand at 40, 150 and 260.
    const int x0 = (r.szerokosc - 320) / 2;
    oPrzyciskDodaj = new PrzyciskZIkona(this, Pozycja{x0, 0}, {100, 25}, "Dodaj", 6);
    oPrzyciskDodaj->activate = [this](PrzyciskZIkona&) { Nowy(); };
    oPrzyciskEdytuj = new PrzyciskZIkona(this, Pozycja{x0 + 110, 0}, {100, 25}, "Edytuj", 8);
    oPrzyciskEdytuj->activate = [this](PrzyciskZIkona&) { Edytuj(); };
    oPrzyciskUsun = new PrzyciskZIkona(this, Pozycja{x0 + 220, 0}, {100, 25}, "Usuń", 12);
    oPrzyciskUsun->activate = [this](PrzyciskZIkona&) { Usun(); };
    return *this;
}

// The grid's array is the only store of the changes; each call builds a fresh copy, and edits to
// it take effect only through ustawListe.
PoleUdzialuWspolnika::Lista PoleUdzialuWspolnika::lista() const
{
    Lista l;
    if (oPrzegladarka == nullptr) return l;
    for (const Wartosc& w : *oPrzegladarka->aArray)
        l.push_back({w[1].data(), w[2].liczbaLubZero()});
    return l;
}

// Replaces the whole list and keeps the order given, so a caller that adds or moves an entry sorts
// first. The cursor is not set here; the editing methods do it afterwards.
void PoleUdzialuWspolnika::ustawListe(const Lista& lista)
{
    if (oPrzegladarka == nullptr) return;
    Tablica t;
    for (const auto& z : lista)
        t.push_back(wpis(z));
    *oPrzegladarka->aArray = std::move(t);
    oPrzegladarka->refreshAll();
}

// The columns carry only a month in their names, so the accounting year is passed along to turn
// them into dated entries.
void PoleUdzialuWspolnika::wypelnijPola(const ZbiorRekordow& wiersz)
{
    ustawListe(Wspolnik::zmianyUdzialu(rokKsiegowy(), czytajKolumny(wiersz)));
}

// Discards the entries present and leaves 100% from 1 January. No row is touched until
// zapiszZmiany.
PoleUdzialuWspolnika& PoleUdzialuWspolnika::ustawDlaJednejOsoby()
{
    ustawListe({{PIERWSZYDZIENROKU(rokKsiegowy()), 100.0}});
    return *this;
}

// The list is compared in its stored form, so two lists that give the same columns count as
// unchanged. Shares are compared by rowneUdzialy rather than bit by bit, and texts without their
// outer blanks.
bool PoleUdzialuWspolnika::saZmiany(const ZbiorRekordow& wiersz) const
{
    const Wspolnik::KolumnyUdzialu zapisane = czytajKolumny(wiersz);
    const Wspolnik::KolumnyUdzialu nowe = Wspolnik::kolumnyUdzialu(lista());
    for (std::size_t i = 0; i < 12; ++i)
        if (!Wspolnik::rowneUdzialy(zapisane.udzial[i], nowe.udzial[i])) return true;
    for (std::size_t i = 0; i < 12; ++i)
        if (ALLTRIM(zapisane.zmiana[i]) != ALLTRIM(nowe.zmiana[i])) return true;
    return false;
}

// Checks the columns that would be stored, not the entries, and stops at the first month refused,
// after its message. A share of exactly 100 passes.
bool PoleUdzialuWspolnika::waliduj() const
{
    const Wspolnik::KolumnyUdzialu k = Wspolnik::kolumnyUdzialu(lista());
    for (std::size_t i = 0; i < 12; ++i)
        if (k.udzial[i] > 100) {
            NIEPOWODZENIE(std::string("Wielkość udziału wspólnika w miesiącu ") + kMiesiace[i] +
                          " nie może przekraczać 100%");
            return false;
        }
    // A month's changes are never cut to the column: a text that would not fit is refused.
    for (std::size_t i = 0; i < 12; ++i)
        if (k.zmiana[i].size() > kSzerokoscZmiany) {
            NIEPOWODZENIE(std::string("Zbyt wiele zmian udziału wspólnika w miesiącu ") + kMiesiace[i] +
                          ". Zmiany udziału w tym miesiącu nie zmieszczą się w danych wspólnika; proszę usunąć "
                          "niektóre z nich.");
            return false;
        }
    return true;
}

// Only sets the row's fields and checks nothing, so waliduj should have returned true beforehand.
PoleUdzialuWspolnika& PoleUdzialuWspolnika::zapiszZmiany(ZbiorRekordow& wiersz)
{
    const Wspolnik::KolumnyUdzialu k = Wspolnik::kolumnyUdzialu(lista());
    for (int m = 1; m <= 12; ++m)
        if (wiersz.maPole(kolumna("UDZIAL", m)))
            wiersz.ustawPole(kolumna("UDZIAL", m), Wartosc(k.udzial[static_cast<std::size_t>(m - 1)]));
    for (int m = 1; m <= 12; ++m)
        if (wiersz.maPole(kolumna("ZMIANA", m)))
            wiersz.ustawPole(kolumna("ZMIANA", m), Wartosc(k.zmiana[static_cast<std::size_t>(m - 1)]));
    return *this;
}

// ---- editing ----

bool PoleUdzialuWspolnika::datawRoku(const Data& od) const
{
    const int rok = rokKsiegowy();
    // Both ends belong to the year: for 2024, 1 January and 31 December pass and 1 January 2025 is
    // refused. The message is shown here, so callers just return false.
    if (od.pusta() || od < PIERWSZYDZIENROKU(rok) || od > GOTOWADATA(rok, 12, 31)) {
        NIEPOWODZENIE("Proszę wprowadzić datę dotyczące obecnego roku księgowego");
        return false;
    }
    return true;
}

bool PoleUdzialuWspolnika::dodajNowy(const Data& od, double udzial)
{
    if (!datawRoku(od)) return false;
    Lista l = lista();
    // An earlier entry must exist, and an equal date is not enough: with a list starting on 1
    // January, a new entry for 1 January is refused.
    if (std::none_of(l.begin(), l.end(), [&](const auto& z) { return z.od < od; })) {
        NIEPOWODZENIE("Nie można określić po którym okresie wprowadzić wartość");
        return false;
    }
    // The cursor returns to the same row number, not to the new entry. With entries of 1 January
    // and 1 May and the cursor on row 2, adding 15 March leaves it on row 2, now 15 March.
    const int pozycja = oPrzegladarka->nPos();
    // Appended, then sorted stably: among entries of one date the new one is the last, so it
    // is the one in force from that date.
    l.push_back({od, udzial});
    Wspolnik::sortujZmianyUdzialu(l);
    ustawListe(l);
    oPrzegladarka->idzDo(pozycja);
    return true;
}

bool PoleUdzialuWspolnika::edytujZapisz(const Data& od, double udzial)
{
    if (!datawRoku(od)) return false;
    const int pozycja = oPrzegladarka->nPos();
    Lista l = lista();
    // nPos counts from 1, so 0 or a number past the end means there is no entry to change.
    if (pozycja < 1 || pozycja > static_cast<int>(l.size())) return false;
    const auto i = static_cast<std::size_t>(pozycja - 1);
    // Only the first entry stands on 1 January: another one moved there would be a second
    // starting share and would read apart from the row it is stored in.
    if (i > 0 && od <= l.front().od) {
        NIEPOWODZENIE("Nie można określić po którym okresie wprowadzić wartość");
        return false;
    }
    // For the starting entry the date passed in is ignored and its old date stays.
    if (i == 0) {
        l.front().udzial = udzial;
    } else {
        // The edited entry goes after the others of its date, as an added one does.
        l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
        // With entries of 1 January, 1 March and 1 June, moving row 2 to 1 July gives January,
        // June, July; the cursor, kept on row 2, then shows June.
        l.push_back({od, udzial});
        Wspolnik::sortujZmianyUdzialu(l);
    }
    ustawListe(l);
    oPrzegladarka->idzDo(pozycja);
    return true;
}

// The first entry is never deleted, so the year keeps its starting share. Both refusals come
// before the question.
bool PoleUdzialuWspolnika::Usun()
{
    const int liczba = oPrzegladarka->iloscWierszy();
    if (liczba <= 1) {
        NIEPOWODZENIE("Nie można usunąć zapisu");
        return false;
    }
    const int pozycja = oPrzegladarka->nPos();
    if (pozycja == 1) {
        NIEPOWODZENIE("Nie można usunąć pierwszego zapisu");
        return false;
    }
    if (!PYTANIE("Czy chcesz usunąć zapis?")) return false;
    Lista l = lista();
    l.erase(l.begin() + (pozycja - 1));
    ustawListe(l);
    // After deleting row 3 of 3 the cursor goes to row 2; after deleting row 2 of 3 it stays on 2,
    // the entry that moved up.
    oPrzegladarka->idzDo(std::min(pozycja, static_cast<int>(l.size())));
    return true;
}

PoleUdzialuWspolnika& PoleUdzialuWspolnika::Nowy()
{
    otworzOkno(false);
    return *this;
}

PoleUdzialuWspolnika& PoleUdzialuWspolnika::Edytuj()
{
    if (oPrzegladarka->nPos() >= 1) otworzOkno(true);
    return *this;
}

// One window serves both modes; edycja decides the title, whether the current row is loaded, and
// which method OK calls.
void PoleUdzialuWspolnika::otworzOkno(bool edycja)
{
    if (oOknoZmiany) oOknoZmiany->destroy();
    auto* okno = new OknoModalne;
    okno->init({220, 100}, edycja ? "Edycja udziału" : "Nowa zmiana udziału");
    okno->create();
    // A QPointer turns null when its object is destroyed, so the handlers below can test it before
    // using the window or its fields.
    QPointer<OknoModalne> o = okno;
    okno->close = [o] {
        if (o) o->destroy();
        return false;
    };
    new Napis(okno->drawingArea(), {10, 70}, "Od");
    auto* data = new PoleDaty(okno->drawingArea(), {100, 70});
    data->zablokujRok(rokKsiegowy());
    new Napis(okno->drawingArea(), {10, 40}, "Udział");
    auto* udzial = new PoleZlotowki(okno->drawingArea(), {100, 40}, {90, 20}, "%");
    udzial->ustaw(100, 6, false);
    if (edycja) {
        const Wartosc w = oPrzegladarka->wiersz();
        data->ustawDana(w[1]);
        udzial->ustawDana(w[2]);
        // The starting share keeps its date; only its share can change.
        if (w[1].data() == PIERWSZYDZIENROKU(rokKsiegowy())) data->disable();
    }
    // Two buttons of 100 and a gap of 10 take 210; in an area 220 wide they stand at 5 and 115.
    const int x1 = (okno->drawingAreaCurrentSize().szerokosc - 210) / 2;
    auto* ok = new PrzyciskZIkona(okno->drawingArea(), Pozycja{x1, 10}, {100, 25}, "OK", 9);
    QPointer<PoleDaty> d = data;
    QPointer<PoleZlotowki> u = udzial;
    ok->activate = [this, o, d, u, edycja](PrzyciskZIkona&) {
        if (!o || !d || !u) return;
        // A date not in the calendar is refused, never taken for no date.
        if (const std::string blad = d->bladWartosci("Od"); !blad.empty()) {
            NIEPOWODZENIE(blad);
            d->setFocus();
            return;
        }
        // A typed minus is refused, never taken as the positive share.
        if (const std::string blad = u->blad("Udział"); !blad.empty()) {
            NIEPOWODZENIE(blad);
            u->setFocus();
            return;
        }
        const Data od = d->pobierzDana().data();
        const double wartosc = u->pobierzDana().jakoLiczba();
        // The window closes only when the list has accepted the entry; after a refusal it stays
        // open with the typed values.
        if (edycja ? edytujZapisz(od, wartosc) : dodajNowy(od, wartosc)) o->destroy();
    };
    auto* anuluj = new PrzyciskZIkona(okno->drawingArea(), Pozycja{x1 + 110, 10}, {100, 25}, "Anuluj", 24);
    // Cancel asks before dropping the input, whereas the window's own close handler destroys it
    // without a question.
    anuluj->activate = [o](PrzyciskZIkona&) {
        if (o && PYTANIE("Czy chcesz porzucić zmiany?")) o->destroy();
    };
    oOknoZmiany = okno;
    oPoleOd = data;
    oPoleUdzialu = udzial;
    oPrzyciskOK = ok;
    oPrzyciskAnuluj = anuluj;
    okno->pokaz();
    data->setFocus();
}

} // namespace jx
