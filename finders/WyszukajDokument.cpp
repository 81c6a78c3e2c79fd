/*
 * Leads from a row or a record reference to the matching record in its register's browser window.
 * Each finder asks FunkcjeMagazynu for references: none gives a message and false, one is opened
 * directly, and several go to a picker whose choice is opened by the same pokaz. Opening goes
 * through otworzNaRekordzie, which creates the window by class name and then moves its browser.
 * Fields are read from the currently selected work area, so code that opens a table or window
 * selects the earlier area again afterwards. The registration at the end makes the same functions
 * callable by class and method name.
 */
#include "WyszukajDokument.h"

#include "WyborDokumentuSprzedazy.h"

#include "warehouse/FunkcjeMagazynu.h"

#include "GlowneOkno.h"
#include "Komunikaty.h"
#include "Okno.h"
#include "OknoNormalne.h"
#include "Plan.h"
#include "ProstaPrzegladarka.h"
#include "Przegladarka.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "Zdarzenia.h"
#include "ZmiennePubliczne.h"

#include <QPointer>

#include <functional>

namespace jx {

namespace {

// A std::string, so that plain literals can be joined on both sides of it: "Numer" +
// CR_WYSZUKIWANIA + "dokumentu" is one heading with a carriage return between the words.
const std::string CR_WYSZUKIWANIA(1, '\r');

// The registers that are not part of this version yet tell the user so by their title.
std::string tytulRejestru(const std::string& klasa)
{
    if (klasa == "PlanWpisow") return "Dokumenty wprowadzone";
    if (klasa == "PlanDziennika") return "Dokumenty zaksięgowane";
    if (klasa == "PlanDokumentowMagazynu") return "Dokumenty magazynowe";
    if (klasa == "PlanFaktur") return "Faktury";
    // Reached for KartotekaTowarow, the one class opened here that has no line above.
    return "Kartoteka towarów";
}

// Creates the browser window of the class by name and moves the first open window of that
// class in the main window to the record.
void otworzNaRekordzie(const std::string& klasa, double rekord)
{
    const int wybrany = SELECT();
    auto& r = RejestrKlas::instancja();
    // Checked before anything is created; nothing has changed the selection yet, so the early
    // return needs no restoring.
    if (!r.istnieje(klasa)) {
        POWIADOMIENIE("Funkcja \"" + tytulRejestru(klasa) + "\" nie jest jeszcze dostępna w tej wersji programu.");
        return;
    }
    // The result is not used: the window is looked up among the main window's children below, so a
    // registered creator may return null.
    r.utworz(klasa);
    STABLEEVENTS();
    if (GlowneOkno* g = GlowneOkno::instancja())
        for (OknoNormalne* okno : g->childList()) {
            if (!okno || shell::nazwaKlasyOkna(*okno) != klasa) continue;
            // A window that is no Plan, or has no browser yet, stays where it is, and the search
            // still ends with it.
            if (auto* plan = dynamic_cast<Plan*>(okno); plan && plan->Przegladarka)
                plan->Przegladarka->idzDoRekordu(static_cast<long>(rekord));
            break;
        }
    DBSELECTAREA(wybrany);
}

// NIL stands for a value that is no array and for an index past the end, so short or empty rows
// can be read without checks by the caller.
Wartosc poleWiersza(const Wartosc& wiersz, std::size_t i)
{
    if (!wiersz.jestTablica() || !wiersz.tablica() || i >= wiersz.tablica()->size()) return {};
    return (*wiersz.tablica())[i];
}

// The rows of the references, each read from its table opened by name at the record.
Tablica wierszePickera(const std::vector<OdwolanieRekordu>& lista, const std::function<Wartosc()>& czytaj)
{
    // Row n must belong to reference n, because the pickers turn the chosen position back into an
    // index of the same list. A table that does not open or a record that is not found therefore
    // still adds an empty row: if the second of three references fails, position 3 still means the
    // third.
    Tablica wiersze;
    for (const auto& [tabela, rekord] : lista) {
        const int wybrany = SELECT();
        Wartosc w;
        if (OTWORZZBIOR(tabela, Wartosc(0), false) > 0) {
            if (XQLDBGOTO(rekord)) w = czytaj();
            // Closes only what this pass opened; the reader has to take its values before this
            // point.
            ZAMKNIJZBIOR();
        }
        DBSELECTAREA(wybrany);
        wiersze.push_back(w.jestNil() ? Wartosc(Tablica{}) : w);
    }
    return wiersze;
}

// Column i shows element i of a row, so the columns must be listed in the order in which the row
// reader puts its values.
struct KolumnaPickera {
    int szerokosc;
    std::string naglowek;
    char typ;
};

// The picker of both finders: a modal window with the rows and "OK" / "Anuluj". "OK" (and a
// row's choice) destroys the window and then opens the row's reference.
void picker(const std::string& tytul, const char* nazwaOkna, Tablica wiersze,
            const std::vector<KolumnaPickera>& kolumny, std::function<void(int pozycja, const Wartosc& wiersz)> otworz)
{
    auto* okno = new OknoModalne;
    okno->setObjectName(nazwaOkna);
    okno->init({700, 480}, tytul);
    okno->create();
    QWidget* obszar = okno->drawingArea();
    // Guards the handlers below, which can run after this function has returned: a QPointer turns
    // null once the window is deleted.
    QPointer<OknoModalne> o = okno;

    auto* lista = new Przegladarka(obszar, Pozycja{10, 45}, Rozmiar{680, 420});
    lista->setObjectName("lista");
    lista->nWiersze = 2;
    *lista->aArray = std::move(wiersze);
    lista->create();
    for (std::size_t i = 0; i < kolumny.size(); ++i)
        lista->addColumn([i](const Wartosc& w) { return poleWiersza(w, i); }, kolumny[i].szerokosc, kolumny[i].naglowek,
                         kolumny[i].typ);
    lista->przeskaluj();

    QPointer<Przegladarka> l = lista;
    // The position and the row are copied out before destroy, since the list lives inside the
    // window. The reference is opened only afterwards, when the picker is already gone. With no
    // current row the window closes and nothing is opened.
    auto ok = [o, l, otworz] {
        if (!o || !l) return;
        const int pozycja = l->nPos();
        const Wartosc wiersz = l->wiersz();
        o->destroy();
        if (pozycja > 0) otworz(pozycja, wiersz);
    };
    auto* przyciskOk = new PrzyciskZIkona(obszar, Pozycja{245, 10}, {100, 25}, "OK", 9);
    przyciskOk->setObjectName("przyciskOK");
    przyciskOk->helpLink = Wartosc(1592);
    przyciskOk->activate = [ok](PrzyciskZIkona&) { ok(); };
    // Choosing a row shares the button's handler, so both ways close and open in the same order.
    lista->itemSelected = ok;
    auto* anuluj = new PrzyciskZIkona(obszar, Pozycja{355, 10}, {100, 25}, "Anuluj", 24);
    anuluj->setObjectName("przyciskAnuluj");
    anuluj->helpLink = Wartosc(1593);
    anuluj->activate = [o](PrzyciskZIkona&) {
        if (o) o->destroy();
    };
    okno->pokaz();
    lista->setFocus();
    lista->refreshAll();
}

// Gives an empty text both when no area is selected and when the area lacks the field, so a finder
// started from an unsuitable row searches with an empty text.
std::string tekstPola(const char* pole)
{
    if (SELECT() <= 0) return {};
    ObszarRoboczy& o = biezacyObszar();
    return o.maPole(pole) ? o.pole(pole).jakoTekst() : std::string();
}

// Keeps the field's own type, which the date and number columns need. Unlike tekstPola it does not
// check for a selected area; the callers use it just after a table or query has been opened.
Wartosc pole(const char* nazwa)
{
    ObszarRoboczy& o = biezacyObszar();
    return o.maPole(nazwa) ? o.pole(nazwa) : Wartosc();
}

} // namespace

std::string WyszukajDokument::klasaRejestru(const std::string& tabela)
{
    if (tabela == "WPISY") return "PlanWpisow";
    if (tabela == "DZIENNIK") return "PlanDziennika";
    // Two registers can show this table, and the company object decides. No object, an exception
    // from it or an empty answer leads to PlanFaktur; any other answer leads to
    // PlanDokumentowMagazynu.
    if (tabela == "OBROTYD") {
        const Wartosc f = ZmiennePubliczne::pobierz("oFirma");
        Wartosc magazyn;
        if (f.jestObiektem() && f.obiekt()) {
            try {
                magazyn = f.obiekt()->wyslij("gospodarkaMagazynowa", {});
            } catch (const std::exception&) {
            }
        }
        return magazyn.pusta() ? "PlanFaktur" : "PlanDokumentowMagazynu";
    }
    return {};
}

void WyszukajDokument::pokaz(const OdwolanieRekordu& odwolanie)
{
    const std::string klasa = klasaRejestru(odwolanie.first);
    // A table without a register is passed over silently, whereas a known register whose class is
    // not registered gives the user a notice.
    if (klasa.empty()) return;
    otworzNaRekordzie(klasa, odwolanie.second);
}

bool WyszukajDokumentMagazynowy::wyszukaj()
{
    const auto dokumenty = podstawy::FunkcjeMagazynu::wyszukajDokumentMagazynowy(tekstPola("NUMER_DOK"));
    if (dokumenty.empty()) {
        NIEPOWODZENIE(TEKST_BRAKU);
        return false;
    }
    if (dokumenty.size() == 1)
        pokaz(dokumenty.front());
    else
        wybierz(dokumenty);
    // True means that something was found; with the picker open the user may still cancel.
    return true;
}

void WyszukajDokumentMagazynowy::wybierz(const std::vector<OdwolanieRekordu>& dokumenty)
{
    // The reader runs with the document's own table selected and positioned, so numerDokumentu is
    // called while that row is current.
    Tablica wiersze = wierszePickera(dokumenty, [] {
        return Wartosc{pole("NAZWA_SKR"), Wartosc(podstawy::FunkcjeMagazynu::numerDokumentu()), pole("FAKTURA"),
                       pole("DATA_FAKT"), pole("WARTOSC_F")};
    });
    picker(TYTUL, "WyszukajDokumentMagazynowy", std::move(wiersze),
           {{25, "Kontrahent", 'C'},
            {8, "Numer" + CR_WYSZUKIWANIA + "dokumentu", 'C'},
            {30, "Numer" + CR_WYSZUKIWANIA + "faktury", 'C'},
            {10, "Data" + CR_WYSZUKIWANIA + "faktury", 'D'},
            {13, "Wartość faktury", 'N'}},
           [dokumenty](int pozycja, const Wartosc&) {
               // The list is captured by copy because the choice comes after wybierz has returned.
               // Positions start at 1, so position 2 opens dokumenty[1]; picker has already
               // dropped those below 1.
               if (pozycja <= static_cast<int>(dokumenty.size()))
                   pokaz(dokumenty[static_cast<std::size_t>(pozycja) - 1]);
           });
}

bool WyszukajTowar::wyszukaj(const std::string* magazyn, const std::string* indeks)
{
    // The two arguments fall back separately: a null pointer means the current row's field, while
    // a pointer to an empty text is used as given.
    const std::string m = magazyn ? *magazyn : tekstPola("MAGAZYN");
    const std::string i = indeks ? *indeks : tekstPola("INDEX");
    const auto towary = podstawy::FunkcjeMagazynu::wyszukajTowar(m, i);
    if (towary.empty()) {
        NIEPOWODZENIE(TEKST_BRAKU);
        return false;
    }
    if (towary.size() == 1)
        pokaz(m, towary.front());
    else
        wybierz(towary);
    return true;
}

void WyszukajTowar::pokaz(const std::string& magazyn, const OdwolanieRekordu& odwolanie)
{
    const int wybrany = SELECT();
    // The texts are compared exactly, trailing spaces included, so "02" and "02 " count as
    // different and lead to the lookup.
    if (magazyn != ZmiennePubliczne::pobierz("cDomyslnyMagazyn").jakoTekst()) {
        // A code missing from MAGAZYN leaves all three defaults unchanged, and the goods are still
        // opened.
        if (XQL("FROM MAGAZYN WHERE MAGAZYN={1}", magazyn)) {
            ZmiennePubliczne::ustaw("cDomyslnyMagazyn", pole("MAGAZYN"));
            ZmiennePubliczne::ustaw("cDomyslnyMagazynNazwa", Wartosc(ALLTRIM(pole("OPIS").jakoTekst())));
            ZmiennePubliczne::ustaw("nDomyslnyMagazynTyp", pole("TYP"));
            // Closed after the last field has been read, since pole takes its values from the
            // query's row. The main window is updated once all three variables are set.
            XQLCLOSE();
            if (auto* okno = dynamic_cast<shell::Okno*>(GlowneOkno::instancja())) okno->Aktualizuj();
        }
    }
    // Has to come before otworzNaRekordzie, which remembers the area selected at its start and
    // returns to it.
    DBSELECTAREA(wybrany);
    if (odwolanie.first == "TOWAR") otworzNaRekordzie("KartotekaTowarow", odwolanie.second);
}

void WyszukajTowar::wybierz(const std::vector<OdwolanieRekordu>& towary)
{
    Tablica wiersze = wierszePickera(towary, [] { return Wartosc{pole("MAGAZYN"), pole("INDEX"), pole("NAZWA")}; });
    picker(TYTUL, "WyszukajTowar", std::move(wiersze), {{3, "Magazyn", 'C'}, {25, "Indeks", 'C'}, {30, "Nazwa", 'C'}},
           [towary](int pozycja, const Wartosc& wiersz) {
               // The first column is also data: its text becomes the warehouse code given to
               // pokaz.
               if (pozycja <= static_cast<int>(towary.size()))
                   pokaz(poleWiersza(wiersz, 0).jakoTekst(), towary[static_cast<std::size_t>(pozycja) - 1]);
           });
}

namespace {

// Turns an array of {table, record} pairs into references. A value that is no array gives an empty
// list, while an incomplete pair keeps its place.
std::vector<OdwolanieRekordu> odwolania(const Wartosc& w)
{
    std::vector<OdwolanieRekordu> wynik;
    if (!w.jestTablica() || !w.tablica()) return wynik;
    for (const Wartosc& o : *w.tablica())
        wynik.emplace_back(poleWiersza(o, 0).jakoTekst(), poleWiersza(o, 1).liczbaLubZero());
    return wynik;
}

// Gives the registry something to create for classes whose work is done entirely by class methods;
// it knows only its class name.
class ObiektBezStanu : public Obiekt {
public:
    explicit ObiektBezStanu(std::string klasa) : klasa_(std::move(klasa)) {}
    std::string nazwaKlasy() const override { return klasa_; }

private:
    std::string klasa_;
};

} // namespace

void zarejestrujOknaWyszukiwania()
{
    auto& r = RejestrKlas::instancja();
    for (const char* klasa : {"WyszukajDokument", "WyszukajDokumentMagazynowy", "WyszukajTowar"}) {
        // Captured by value as a string, so the stored functions do not depend on the loop
        // variable.
        const std::string k = klasa;
        r.zarejestruj(klasa, [k](Argumenty) { return std::make_shared<ObiektBezStanu>(k); });
        r.metodaKlasy(klasa, "initClass", [k](Argumenty) { return RejestrKlas::instancja().klasa(k); });
    }
    r.dziedziczy("WyszukajDokumentMagazynowy", "WyszukajDokument");
    r.metodaKlasy("WyszukajDokument", "pokaz", [](Argumenty a) {
        const Wartosc& o = argument(a, 0);
        WyszukajDokument::pokaz({poleWiersza(o, 0).jakoTekst(), poleWiersza(o, 1).liczbaLubZero()});
        return Wartosc();
    });
    r.metodaKlasy("WyszukajDokumentMagazynowy", "pokaz", [](Argumenty a) {
        const Wartosc& o = argument(a, 0);
        WyszukajDokument::pokaz({poleWiersza(o, 0).jakoTekst(), poleWiersza(o, 1).liczbaLubZero()});
        return Wartosc();
    });
    r.metodaKlasy("WyszukajDokumentMagazynowy", "wyszukaj",
                  [](Argumenty) { return Wartosc(WyszukajDokumentMagazynowy::wyszukaj()); });
    r.metodaKlasy("WyszukajDokumentMagazynowy", "wybierz", [](Argumenty a) {
        WyszukajDokumentMagazynowy::wybierz(odwolania(argument(a, 0)));
        return Wartosc();
    });
    r.metodaKlasy("WyszukajTowar", "wyszukaj", [](Argumenty a) {
        const Wartosc& m = argument(a, 0);
        const Wartosc& i = argument(a, 1);
        // Named copies, because wyszukaj takes pointers that must stay valid during the call. A
        // NIL argument becomes a null pointer and so selects the current row's field.
        const std::string ms = m.jakoTekst(), is = i.jakoTekst();
        return Wartosc(WyszukajTowar::wyszukaj(m.jestNil() ? nullptr : &ms, i.jestNil() ? nullptr : &is));
    });
    r.metodaKlasy("WyszukajTowar", "pokaz", [](Argumenty a) {
        // The warehouse code comes first and the reference second, unlike the document finders'
        // pokaz, where the reference is the first argument.
        const Wartosc& o = argument(a, 1);
        WyszukajTowar::pokaz(argument(a, 0).jakoTekst(),
                             {poleWiersza(o, 0).jakoTekst(), poleWiersza(o, 1).liczbaLubZero()});
        return Wartosc();
    });
    r.metodaKlasy("WyszukajTowar", "wybierz", [](Argumenty a) {
        WyszukajTowar::wybierz(odwolania(argument(a, 0)));
        return Wartosc();
    });
    WyborDokumentSprzedazy::zarejestrujKlase();
}

} // namespace jx
