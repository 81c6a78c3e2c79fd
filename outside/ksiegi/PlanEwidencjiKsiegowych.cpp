/*
 * Keeps the list of sub-registers in the table EWID and shows the dialog that edits it. Each
 * operation opens the table anew through naTabeli; those that change it return an empty text on
 * success or a sentence saying why not. Numbers run from 1 to 999, a number already taken is
 * refused, and the default mark is cleared from other rows before it is set on a new one. After an
 * edit or a deletion the program's current choice, held in Ewidencje, is moved along and the main
 * window is told. The dialog calls these same methods and then reloads its list.
 */
#include "PlanEwidencjiKsiegowych.h"

#include "accounting/Ewidencje.h"

#include "Komunikaty.h"
#include "Napis.h"
#include "OknoNormalne.h"
#include "PoleLiczby.h"
#include "PoleTekstowe.h"
#include "PoleZaznaczenia.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SilnikTabeli.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QHeaderView>
#include <QPointer>
#include <QTableWidget>

#include <cmath>
#include <functional>
#include <optional>

namespace jx {

namespace {

using podstawy::Ewidencje;

constexpr const char* klasaPlanuEwidencji = "PlanEwidencjiKsiegowych";

// Runs f over EWID opened in a work area of its own; the caller's area is selected again
// afterwards. A table that cannot be opened gives the reason.
std::string naTabeli(const std::function<std::string(ObszarRoboczy&)>& f)
{
    KontekstZbioru k;
    if (!k.otworz("EWID", Wartosc(), 0)) return PlanEwidencjiKsiegowych::TEKST_TABELI;
    return f(biezacyObszar());
}

// The row numbered n made current; false when there is none. A row whose number is
// damaged is never taken for one.
bool idzDoNumeru(ObszarRoboczy& o, int n)
{
    // On success the table stands on the found row, which the callers then read, change or delete;
    // on failure it stands at the end.
    for (o.naPoczatek(); !o.eof(); o.pomin())
        if (odmowaPolaLiczbowego(o, "NR_EWID").empty() && o.pole("NR_EWID").jestLiczba() &&
            static_cast<int>(o.pole("NR_EWID").liczba()) == n)
            return true;
    return false;
}

// The checks shared by dodaj and zmien, made before the table is opened, so a bad number or a
// description of spaces alone costs no lock.
std::string sprawdzWiersz(const PlanEwidencjiKsiegowych::Wiersz& w)
{
    if (w.numer < 1 || w.numer > 999) return PlanEwidencjiKsiegowych::TEKST_NUMERU;
    if (ALLTRIM(w.opis).empty()) return PlanEwidencjiKsiegowych::TEKST_OPISU;
    return {};
}

void zapiszWiersz(ObszarRoboczy& o, const PlanEwidencjiKsiegowych::Wiersz& w)
{
    o.ustawPole("NR_EWID", Wartosc(w.numer));
    o.ustawPole("OPIS", Wartosc(ALLTRIM(w.opis)));
    o.ustawPole("DOMYSLNA", Wartosc(w.domyslna));
}

// A new default takes the mark from every other row, so that one row is the default.
std::string zapiszZDomyslna(ObszarRoboczy& o, std::uint32_t rekord, const PlanEwidencjiKsiegowych::Wiersz& w)
{
    // The record numbers are gathered in one pass and the rows changed in a second, because going
    // to a row and writing it would disturb the scan.
    std::vector<std::uint32_t> inne;
    if (w.domyslna)
        for (o.naPoczatek(); !o.eof(); o.pomin())
            if (o.numerRekordu() != rekord && o.pole("DOMYSLNA").jakoLogiczna()) inne.push_back(o.numerRekordu());
    // One row after another, each under its own lock: the mark is cleared first, so that a
    // refused lock of the edited row leaves at most no default, never two.
    for (const std::uint32_t r : inne) {
        o.idzDo(r);
        if (!RECLOCK()) return PlanEwidencjiKsiegowych::TEKST_BLOKADY;
        o.ustawPole("DOMYSLNA", Wartosc(false));
        RECUNLOCK();
    }
    // Clearing the marks moved the current row, so the edited one is reached again by its record
    // number.
    o.idzDo(rekord);
    if (!RECLOCK()) return PlanEwidencjiKsiegowych::TEKST_BLOKADY;
    zapiszWiersz(o, w);
    RECUNLOCK();
    return {};
}

void odswiezGlowneOkno()
{
    const Wartosc okno = ZmiennePubliczne::pobierz("GOkno");
    // GOkno may hold no object; then there is no window to refresh and nothing is sent.
    if (okno.jestObiektem() && okno.obiekt()) okno.obiekt()->wyslij("Aktualizuj", {});
}

// 5 and "Sklep  " give "5 - Sklep".
std::string pelnyOpis(int numer, const std::string& opis)
{
    return std::to_string(numer) + " - " + ALLTRIM(opis);
}

} // namespace

// Gives the rows with a readable number, sorted by it; rows that share a number keep their table
// order. A table that cannot be opened gives an empty list.
std::vector<PlanEwidencjiKsiegowych::Wiersz> PlanEwidencjiKsiegowych::wiersze()
{
    std::vector<Wiersz> lista;
    naTabeli([&](ObszarRoboczy& o) {
        for (o.naPoczatek(); !o.eof(); o.pomin()) {
            if (!odmowaPolaLiczbowego(o, "NR_EWID").empty()) continue;
            const Wartosc numer = o.pole("NR_EWID");
            if (!numer.jestLiczba()) continue;
            lista.push_back({static_cast<int>(numer.liczba()), RTRIM(o.pole("OPIS").jakoTekst()),
                             o.pole("DOMYSLNA").jakoLogiczna()});
        }
        return std::string();
    });
    std::stable_sort(lista.begin(), lista.end(), [](const Wiersz& a, const Wiersz& b) { return a.numer < b.numer; });
    return lista;
}

// The counterpart of wiersze(): collects the refusals for rows left out because their number is
// damaged, one line for each, and is empty when there are none.
std::string PlanEwidencjiKsiegowych::odmowy()
{
    std::string tekst;
    naTabeli([&](ObszarRoboczy& o) {
        for (o.naPoczatek(); !o.eof(); o.pomin())
            if (const std::string odmowa = odmowaPolaLiczbowego(o, "NR_EWID"); !odmowa.empty())
                tekst += (tekst.empty() ? "" : "\r\n") + odmowa;
        return std::string();
    });
    return tekst;
}

std::string PlanEwidencjiKsiegowych::dodaj(const Wiersz& w)
{
    if (std::string blad = sprawdzWiersz(w); !blad.empty()) return blad;
    return naTabeli([&](ObszarRoboczy& o) -> std::string {
        // The look-up leaves the table on the row that holds the number, so its description can go
        // straight into the message.
        if (idzDoNumeru(o, w.numer)) return TEKST_ZAJETY + pelnyOpis(w.numer, o.pole("OPIS").jakoTekst()) + ".";
        if (!RECAPPEND()) return TEKST_BLOKADY;
        const std::uint32_t rekord = o.numerRekordu();
        // Written without the default mark even when it was asked for: zapiszZDomyslna sets it
        // after clearing the others, so this row does not stand as a second default beside the old
        // one.
        zapiszWiersz(o, {w.numer, w.opis, false});
        // Given back before zapiszZDomyslna, which takes the lock of the same row again itself.
        RECUNLOCK();
        return w.domyslna ? zapiszZDomyslna(o, rekord, w) : std::string();
    });
}

// numer is the number the row has now, and w is what the row should become, possibly under another
// number.
std::string PlanEwidencjiKsiegowych::zmien(int numer, const Wiersz& w)
{
    if (std::string blad = sprawdzWiersz(w); !blad.empty()) return blad;
    const std::string blad = naTabeli([&](ObszarRoboczy& o) -> std::string {
        // A row that keeps its number is not checked against itself. Renumbering 3 to 5 is refused
        // when 5 is already there.
        if (w.numer != numer && idzDoNumeru(o, w.numer))
            return TEKST_ZAJETY + pelnyOpis(w.numer, o.pole("OPIS").jakoTekst()) + ".";
        // The look-up of the new number may have moved the current row, so the row to be edited is
        // looked up last.
        if (!idzDoNumeru(o, numer)) return TEKST_BRAK_WIERSZA;
        return zapiszZDomyslna(o, o.numerRekordu(), w);
    });
    // The choice kept in memory changes only after the table has taken the edit; on a refusal both
    // stay as they were.
    if (!blad.empty()) return blad;
    // The program's choice follows its sub-register to the new number and description.
    if (Ewidencje::NumerEwidencji == numer) {
        Ewidencje::NumerEwidencji = w.numer;
        Ewidencje::OpisEwidencji = ALLTRIM(w.opis);
    }
    // PokazNumerEwidencji is a value apart from NumerEwidencji and may hold something other than a
    // number, so it is tested and moved on its own.
    if (Ewidencje::PokazNumerEwidencji.jestLiczba() && Ewidencje::PokazNumerEwidencji.liczba() == numer)
        Ewidencje::PokazNumerEwidencji = Wartosc(w.numer);
    odswiezGlowneOkno();
    return {};
}

// Tests the same two values that usun resets, so the dialog can warn before a deletion that would
// change the choice.
bool PlanEwidencjiKsiegowych::wybrana(int numer)
{
    return Ewidencje::NumerEwidencji == numer ||
           (Ewidencje::PokazNumerEwidencji.jestLiczba() && Ewidencje::PokazNumerEwidencji.liczba() == numer);
}

std::string PlanEwidencjiKsiegowych::usun(int numer)
{
    const std::string blad = naTabeli([&](ObszarRoboczy& o) -> std::string {
        if (!idzDoNumeru(o, numer)) return TEKST_BRAK_WIERSZA;
        return USUNREKORD() ? std::string() : TEKST_BLOKADY;
    });
    if (!blad.empty()) return blad;
    // Entries are not made into a sub-register that is gone: the choice goes to none.
    if (Ewidencje::NumerEwidencji == numer) {
        Ewidencje::NumerEwidencji = 0;
        Ewidencje::OpisEwidencji = Ewidencje::TEKST_BRAK;
    }
    if (Ewidencje::PokazNumerEwidencji.jestLiczba() && Ewidencje::PokazNumerEwidencji.liczba() == numer)
        Ewidencje::PokazNumerEwidencji = Wartosc(0);
    odswiezGlowneOkno();
    return {};
}

// List, selection and fields form a chain: wczytaj fills the table and selects a row, the
// selection handler copies that row into the fields, and the buttons pass the fields or the chosen
// number to dodaj, zmien or usun and then run wczytaj again.
OknoModalne* PlanEwidencjiKsiegowych::otworz()
{
    auto* okno = new OknoModalne;
    okno->setObjectName(klasaPlanuEwidencji);
    okno->init({460, 330}, TYTUL);
    okno->create();
    QWidget* obszar = okno->drawingArea();
    QPointer<OknoModalne> o = okno;

    auto* tabela = new QTableWidget(0, 3, obszar);
    tabela->setObjectName("tabelaEwidencji");
    tabela->setAccessibleName("Ewidencje księgowe");
    tabela->setHorizontalHeaderLabels({"Numer", "Opis", "Domyślna"});
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are read-only, so that every edit goes through the fields and buttons, where it is
    // checked.
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->verticalHeader()->hide();
    tabela->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Uklad::umiesc(tabela, {10, 130}, {440, 190});

    new Napis(obszar, {10, 95}, "Numer");
    auto* numer = new PoleLiczby(obszar, {90, 95}, {60, 20});
    numer->setObjectName("poleNumeru");
    numer->Ustaw(3, 0, false);
    numer->create();
    numer->setAccessibleName("Numer");
    new Napis(obszar, {170, 95}, "Domyślna");
    auto* domyslna = new PoleZaznaczenia(obszar, {250, 95}, "Domyślna ewidencja");
    domyslna->setObjectName("poleDomyslnej");
    domyslna->create();
    new Napis(obszar, {10, 65}, "Opis");
    auto* opis = new PoleTekstowe(obszar, {90, 65}, {360, 20}, 100);
    opis->setObjectName("poleOpisu");
    opis->create();
    opis->setAccessibleName("Opis");

    QPointer<QTableWidget> t = tabela;
    QPointer<PoleLiczby> pn = numer;
    QPointer<PoleTekstowe> po = opis;
    QPointer<PoleZaznaczenia> pd = domyslna;
    // The rows as listed, so that the chosen line is read from them and not from its text.
    auto lista = std::make_shared<std::vector<Wiersz>>();
    // Shared so that the actions of three buttons can run the same loader. It captures the table
    // and the list but not itself, so it does not keep itself alive.
    auto wczytaj = std::make_shared<std::function<void(int)>>();
    *wczytaj = [t, lista](int zaznacz) {
        if (!t) return;
        *lista = wiersze();
        // Clearing first makes the selectRow below a real change even when the same line is chosen
        // again; otherwise itemSelectionChanged would not fire and the fields would keep old
        // values.
        t->clearSelection();
        t->setRowCount(static_cast<int>(lista->size()));
        // The first row is taken when zaznacz is not in the list, and none when the list is empty.
        // As 0 is no valid number, a call with 0 selects the first row.
        int wybrany = lista->empty() ? -1 : 0;
        for (std::size_t i = 0; i < lista->size(); ++i) {
            const Wiersz& w = (*lista)[i];
            const int r = static_cast<int>(i);
            t->setItem(r, 0, new QTableWidgetItem(QString::number(w.numer)));
            t->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(w.opis)));
            t->setItem(r, 2, new QTableWidgetItem(w.domyslna ? "Tak" : ""));
            if (w.numer == zaznacz) wybrany = r;
        }
        if (wybrany >= 0) t->selectRow(wybrany);
    };
    // The chosen row goes into the fields, where it is changed.
    // The number of the chosen row; none without one.
    auto wybranyNumer = [t, lista]() -> std::optional<int> {
        // The selection is asked first, because currentRow() can still name a row when nothing is
        // selected.
        if (!t || t->selectedItems().isEmpty()) return std::nullopt;
        const int r = t->currentRow();
        if (r < 0 || static_cast<std::size_t>(r) >= lista->size()) return std::nullopt;
        return (*lista)[static_cast<std::size_t>(r)].numer;
    };
    QObject::connect(tabela, &QTableWidget::itemSelectionChanged, tabela, [t, lista, pn, po, pd] {
        // This also runs when the selection is cleared; the fields then keep what they hold.
        if (!t || !pn || !po || !pd || t->selectedItems().isEmpty()) return;
        const int r = t->currentRow();
        if (r < 0 || static_cast<std::size_t>(r) >= lista->size()) return;
        const Wiersz& w = (*lista)[static_cast<std::size_t>(r)];
        pn->ustawDana(Wartosc(w.numer));
        po->ustawDana(Wartosc(w.opis));
        pd->ustawDana(Wartosc(w.domyslna));
    });
    // What the fields hold; none (after telling why) when the number is no whole number.
    auto zPol = [pn, po, pd]() -> std::optional<Wiersz> {
        if (!pn || !po || !pd) return std::nullopt;
        const double n = pn->pobierzDana().jakoLiczba();
        // Tested while still a double: 7.5 is refused here, where a cast to int would quietly make
        // it 7.
        if (!pn->poprawna() || n != std::floor(n) || n < 1 || n > 999) {
            NIEPOWODZENIE(TEKST_NUMERU);
            pn->setFocus(Qt::OtherFocusReason);
            return std::nullopt;
        }
        return Wiersz{static_cast<int>(n), po->pobierzDana().jakoTekst(), pd->pobierzDana().jakoLogiczna()};
    };

    auto* dodajP = new PrzyciskZIkona(obszar, Pozycja{10, 10}, {100, 25}, "Dodaj", 6);
    dodajP->setObjectName("przyciskDodaj");
    dodajP->activate = [zPol, wczytaj](PrzyciskZIkona&) {
        const auto w = zPol();
        if (!w) return;
        // After a refusal the list is not reloaded, so the fields keep what the user typed and can
        // be corrected.
        if (const std::string blad = dodaj(*w); !blad.empty()) {
            NIEPOWODZENIE(blad);
            return;
        }
        (*wczytaj)(w->numer);
    };
    auto* zmienP = new PrzyciskZIkona(obszar, Pozycja{120, 10}, {100, 25}, "Zmień", 8);
    zmienP->setObjectName("przyciskZmien");
    zmienP->activate = [zPol, wczytaj, wybranyNumer](PrzyciskZIkona&) {
        // The old number comes from the chosen row and the new one from the fields; they differ
        // when the row is being renumbered.
        const auto stary = wybranyNumer();
        if (!stary) {
            NIEPOWODZENIE(TEKST_BRAK_WIERSZA);
            return;
        }
        const auto w = zPol();
        if (!w) return;
        if (const std::string blad = zmien(*stary, *w); !blad.empty()) {
            NIEPOWODZENIE(blad);
            return;
        }
        (*wczytaj)(w->numer);
    };
    auto* usunP = new PrzyciskZIkona(obszar, Pozycja{230, 10}, {100, 25}, "Usuń", 12);
    usunP->setObjectName("przyciskUsun");
    usunP->activate = [wczytaj, wybranyNumer](PrzyciskZIkona&) {
        const auto numer = wybranyNumer();
        if (!numer) {
            NIEPOWODZENIE(TEKST_BRAK_WIERSZA);
            return;
        }
        std::string opis;
        // Read from the table again, so that the question shows the description as it stands now
        // and not as it was when the list was loaded.
        for (const Wiersz& w : wiersze())
            if (w.numer == *numer) opis = w.opis;
        std::string pytanie = PYTANIE_USUNIECIA + std::string("\"") + pelnyOpis(*numer, opis) + "\"?";
        if (wybrana(*numer)) pytanie += std::string("\r\n\r\n") + TEKST_WYBRANEJ;
        if (!PYTANIE(pytanie)) return;
        if (const std::string blad = usun(*numer); !blad.empty()) {
            NIEPOWODZENIE(blad);
            return;
        }
        (*wczytaj)(0);
    };
    auto* zamknij = new PrzyciskZIkona(obszar, Pozycja{350, 10}, {100, 25}, "Zamknij", 24);
    zamknij->setObjectName("przyciskZamknij");
    zamknij->activate = [o](PrzyciskZIkona&) {
        if (o) o->destroy();
    };

    (*wczytaj)(0);
    okno->pokaz();
    // A row whose number is damaged is in no list: the user is told which, every time.
    if (const std::string o = odmowy(); !o.empty()) NIEPOWODZENIE(o);
    return okno;
}

void PlanEwidencjiKsiegowych::zarejestrujKlase()
{
    // Creating the class by name opens the dialog and gives the caller no object.
    RejestrKlas::instancja().zarejestruj(klasaPlanuEwidencji, [](Argumenty) -> ObiektPtr {
        otworz();
        return nullptr;
    });
}

} // namespace jx
