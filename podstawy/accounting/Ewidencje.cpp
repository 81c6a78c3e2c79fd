/*
 * Keeps the program-wide choice of sub-register in class variables, turns EWID's rows into lists
 * and display texts, and builds the dialog that changes the choice. Reads of EWID go through
 * naTabeliEwidencji, which gives the caller its work area back. Wybierz builds the dialog and
 * reports the result only through the action it was given; Zmien passes one that stores the result
 * in the class variables. The number and its description are stored as a pair, because PelenNumer
 * answers for the current number from the stored text without opening the table. zarejestrujKlase
 * offers the same methods and variables to callers by name.
 */
#include "accounting/Ewidencje.h"

#include "accounting/PoleNumeruEwidencji.h"

#include "IndeksyTabel.h"
#include "Komunikaty.h"
#include "Napis.h"
#include "OknoEdycjiOpcji.h"
#include "OknoNormalne.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QPointer>

#include <memory>

namespace jx::podstawy {

bool Ewidencje::EwidencjeAktywne = true;
Wartosc Ewidencje::PokazNumerEwidencji;
int Ewidencje::NumerEwidencji = 0;
std::string Ewidencje::OpisEwidencji = Ewidencje::TEKST_WSZYSTKIE;

namespace {

constexpr const char* klasa = "Ewidencje";
constexpr const char* klasaPlanu = "PlanEwidencjiKsiegowych";

// Runs f with EWID open and selected in its number order; the caller's area is selected
// again afterwards. A year without the table counts as one without sub-registers.
template <class F> void naTabeliEwidencji(F f)
{
    // Taken before the opening, which may change the selected area; the branch for a failed
    // opening needs it too.
    const int wybrany = SELECT();
    if (OTWORZZBIOR("EWID", {}, false) > 0) {
        // The destructor does the closing, so it also happens when f throws. The table is closed
        // before the old area is selected, as ZAMKNIJZBIOR is not told which table to close; f
        // should therefore leave EWID's area selected.
        struct Zamkniecie {
            int wybrany;
            ~Zamkniecie()
            {
                ZAMKNIJZBIOR();
                DBSELECTAREA(wybrany);
            }
        } zamkniecie{wybrany};
        f(biezacyObszar());
    } else {
        DBSELECTAREA(wybrany);
    }
}

std::string tekstNumeru(const Wartosc& numer)
{
    return STRTRIM(numer);
}

void odswiezGlowneOkno()
{
    // The window is reached only through the public variable and a message by name. Without a
    // window object there nothing is sent.
    const Wartosc okno = ZmiennePubliczne::pobierz("GOkno");
    if (okno.jestObiektem() && okno.obiekt()) okno.obiekt()->wyslij("Aktualizuj", {});
}

Wartosc listaPoNazwie(const std::vector<Ewidencje::Wiersz>& lista)
{
    // Callers by name read the elements by position, so the order number, number to show, default,
    // description must stay.
    Tablica wynik;
    for (const auto& w : lista)
        wynik.push_back(Wartosc(Tablica{Wartosc(w.numer), w.pokazNumer, Wartosc(w.domyslna), Wartosc(w.opis)}));
    return Wartosc(std::move(wynik));
}

} // namespace

void Ewidencje::InitClass()
{
    // The number starts at 0 while the description starts as the text for all. PelenNumer never
    // shows that pair, because it answers 0 before it looks at the stored description.
    NumerEwidencji = 0;
    PokazNumerEwidencji = Wartosc();
    OpisEwidencji = TEKST_WSZYSTKIE;
    EwidencjeAktywne = true;
}

void Ewidencje::AktywujEwidencje()
{
    // A yes only opens the options window; EwidencjeAktywne is not changed here, and the dialog
    // first asked for does not follow by itself.
    if (PYTANIE(TEKST_AKTYWACJI)) OknoEdycjiOpcji::Stworz("Ewidencje");
}

std::vector<Ewidencje::Wiersz> Ewidencje::OdczytajEwidencje(bool zBrakiem, bool zWszystkimi)
{
    if (!EwidencjeAktywne) return {{0, Wartosc(), false, TEKST_WYLACZONE}};
    std::vector<Wiersz> lista;
    // This row and the next both carry 0 as the number for entries. They differ in the number to
    // show: 0 filters for records without a sub-register, NIL lets all records through.
    if (zBrakiem) lista.push_back({0, Wartosc(0), false, TEKST_BRAK});
    if (zBrakiem && zWszystkimi) lista.push_back({0, Wartosc(), false, TEKST_WSZYSTKIE});
    // When EWID cannot be opened the lambda does not run and the list keeps just the fixed rows,
    // or stays empty when none were asked for.
    naTabeliEwidencji([&](ObszarRoboczy& o) {
        for (; !o.eof(); o.pomin()) {
            const Wartosc numer = o.pole("NR_EWID");
            lista.push_back({static_cast<int>(numer.liczbaLubZero()), numer, o.pole("DOMYSLNA").jakoLogiczna(),
                             o.pole("OPIS").jakoTekst()});
        }
    });
    return lista;
}

int Ewidencje::FaktycznyNumerEwidencji(const Wartosc& numer)
{
    // With NumerEwidencji at 4, NIL gives 4; a given -1 gives 0 and a given 2.7 is cut to 2.
    const double n = numer.jestNil() ? NumerEwidencji : numer.jakoLiczba();
    return n > 0 ? static_cast<int>(n) : 0;
}

bool Ewidencje::CzyPowinienPokazacNumer(const Wartosc& wartosc)
{
    // 0 is a number as well, so "no sub-register" counts as one to show; only the NIL kind of
    // value is refused.
    return EwidencjeAktywne && wartosc.jestLiczba();
}

std::string Ewidencje::PelenNumer(const Wartosc& wartosc)
{
    // The order of tests matters: a non-number has to leave before liczba() is read, and 0 before
    // the comparison with NumerEwidencji, which may itself be 0.
    if (!wartosc.jestLiczba()) return TEKST_WSZYSTKIE;
    if (wartosc.liczba() == 0) return TEKST_BRAK;
    if (wartosc.liczba() == NumerEwidencji)
        return tekstNumeru(Wartosc(NumerEwidencji)) + " - " + ALLTRIM(OpisEwidencji);
    // Prepared as the answer for a number without a row; it stays when the seek finds nothing or
    // EWID cannot be opened.
    std::string tekst = tekstNumeru(wartosc) + TEKST_NIEZNANA;
    naTabeliEwidencji([&](ObszarRoboczy& o) {
        // The seek works on the number order that naTabeliEwidencji has selected.
        if (DBSEEK(wartosc)) tekst = tekstNumeru(o.pole("NR_EWID")) + " - " + ALLTRIM(o.pole("OPIS").jakoTekst());
    });
    return tekst;
}

std::string Ewidencje::KrotkiNumer(const Wartosc& wartosc)
{
    if (!EwidencjeAktywne || !wartosc.jestLiczba()) return "";
    return STRZERO(wartosc.liczba(), 3);
}

void Ewidencje::Zmien(bool pokazywana)
{
    // The shown value may be NIL, the current one is always a number. OK stores all three
    // variables in either case, so changing the shown sub-register also sets the one for new
    // entries.
    Wybierz(pokazywana ? PokazNumerEwidencji : Wartosc(NumerEwidencji), pokazywana,
            [](int numer, const Wartosc& pokazNumer, const std::string& opis) {
                NumerEwidencji = numer;
                PokazNumerEwidencji = pokazNumer;
                OpisEwidencji = opis;
            });
}

OknoModalne* Ewidencje::Wybierz(const Wartosc& wartosc, bool pokazywana, Akcja akcja)
{
    if (!EwidencjeAktywne) {
        AktywujEwidencje();
        return nullptr;
    }
    auto* okno = new OknoModalne;
    okno->setObjectName("ZmianaEwidencji");
    okno->init({340, 80}, TYTUL_OKNA);
    okno->create();
    QWidget* obszar = okno->drawingArea();
    // Becomes null once the window is gone, so the handlers below can test it instead of touching
    // a destroyed dialog.
    QPointer<OknoModalne> o = okno;

    new Napis(obszar, {10, 50}, "Ewidencja");
    // The field is made again after the plan changed the rows; the buttons reach it here.
    auto p = std::make_shared<QPointer<PoleNumeruEwidencji>>();
    // The lambdas copy the shared pointer, not what it points to, so one assignment to *p at the
    // end leads the OK and plan buttons to the new field.
    auto utworzPole = [obszar, p, pokazywana](const Wartosc& wybor) {
        Pozycja pozycja{100, 50};
        Rozmiar rozmiar{210, 20};
        // Deleted at once, so that two fields never share the place and the object name; the
        // QPointer turns null by itself.
        if (*p) delete p->data();
        auto* pole = new PoleNumeruEwidencji(obszar, pozycja, rozmiar, pokazywana);
        pole->setObjectName("poleEwidencji");
        pole->create();
        pole->ustawDana(wybor);
        // Qt leaves a child added to an already visible parent hidden until it is shown, which is
        // the case when the field is made again.
        pole->show();
        // On the first call there is no OK button yet and creation order sets the tab order. A
        // field made again would come last, behind the buttons, so it is put before OK.
        if (auto* ok = obszar->findChild<QWidget*>("przyciskOK")) QWidget::setTabOrder(pole, ok);
        *p = pole;
    };
    utworzPole(wartosc);

    auto* plan = new PrzyciskGraficzny(obszar, {315, 50}, {20, 20}, 8, "Plan ewidencji księgowych");
    plan->setObjectName("przyciskPlanu");
    // Without the icon library's picture the button still shows that it is there.
    if (plan->icon().isNull()) plan->setText("…");
    plan->setFocusPolicy(Qt::NoFocus); // not in the tab order
    plan->activate = [o, p, utworzPole, pokazywana](PrzyciskGraficzny&) {
        // The plan window belongs to another module, reached by its class name. It opens over
        // the dialog, which keeps the user's choice and lists the rows anew once the plan closes.
        auto& rejestr = RejestrKlas::instancja();
        if (!rejestr.istnieje(klasaPlanu)) {
            POWIADOMIENIE("Funkcja \"Plan ewidencji księgowych\" nie jest jeszcze dostępna w tej wersji programu.");
            return;
        }
        rejestr.utworz(klasaPlanu);
        // The new window is looked up among the visible widgets by an object name equal to its
        // class name, as nothing returned by utworz is used.
        QWidget* planOkno = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == klasaPlanu && w->isVisible()) planOkno = w;
        const auto odswiez = [o, p, utworzPole, pokazywana] {
            if (!o) return;
            // The choice is read before utworzPole deletes the old field. The number for entries
            // is an int and cannot hold NIL, so a dialog for the shown sub-register takes the
            // other value to keep "all".
            const Wartosc wybor = *p ? (pokazywana ? (*p)->pobierzPokazNumerEwidencji()
                                                   : Wartosc((*p)->pobierzNumerEwidencji()))
                                     : Wartosc();
            utworzPole(wybor);
        };
        // The dialog is the context of the connection, so Qt drops it if the dialog goes first.
        // With no plan window found the rows are listed anew at once.
        if (planOkno != nullptr)
            QObject::connect(planOkno, &QObject::destroyed, o.data(), odswiez);
        else
            odswiez();
    };

    auto* ok = new PrzyciskZIkona(obszar, Pozycja{60, 10}, {100, 25}, "OK", 9);
    ok->setObjectName("przyciskOK");
    // The action moves into the button's handler, as it runs long after Wybierz may have returned;
    // akcja is empty from here on.
    ok->activate = [o, p, akcja = std::move(akcja)](PrzyciskZIkona&) {
        if (!o || !*p) return;
        const PoleNumeruEwidencji& pole = **p;
        // The values are taken while the field still exists, since it lives inside the dialog. The
        // main window is refreshed last and so sees the new choice.
        if (akcja) akcja(pole.pobierzNumerEwidencji(), pole.pobierzPokazNumerEwidencji(), pole.opis());
        o->destroy();
        odswiezGlowneOkno();
    };
    auto* anuluj = new PrzyciskZIkona(obszar, Pozycja{170, 10}, {100, 25}, "Anuluj", 24);
    anuluj->setObjectName("przyciskAnuluj");
    anuluj->activate = [o](PrzyciskZIkona&) {
        if (o) o->destroy();
    };
    okno->pokaz();
    return okno;
}

int Ewidencje::DomyslnaEwidencja()
{
    // Read straight from EWID whether or not sub-registers are switched on; 0 also stands for a
    // table that cannot be opened.
    int numer = 0;
    naTabeliEwidencji([&](ObszarRoboczy& o) {
        for (; !o.eof(); o.pomin())
            if (o.pole("DOMYSLNA").jakoLogiczna()) {
                numer = static_cast<int>(o.pole("NR_EWID").liczbaLubZero());
                break;
            }
    });
    return numer;
}

bool Ewidencje::CzyZgadzaSieEwidencja(const Wartosc& filtr, const Wartosc& numer)
{
    if (!filtr.jestLiczba()) return true;
    // A number that is not numeric counts as 0, so filter 0 accepts it while filter 4 accepts only
    // 4.
    const double n = numer.liczbaLubZero();
    return n == filtr.liczba();
}

void Ewidencje::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj(klasa);
    auto metoda = [&r](const char* nazwa, MetodaKlasy m) { r.metodaKlasy(klasa, nazwa, std::move(m)); };
    metoda("OdczytajEwidencje", [](Argumenty a) {
        return listaPoNazwie(OdczytajEwidencje(argument(a, 0).jakoLogiczna(), argument(a, 1).jakoLogiczna()));
    });
    metoda("FaktycznyNumerEwidencji", [](Argumenty a) { return Wartosc(FaktycznyNumerEwidencji(argument(a, 0))); });
    metoda("CzyPowinienPokazacNumer", [](Argumenty a) { return Wartosc(CzyPowinienPokazacNumer(argument(a, 0))); });
    metoda("PelenNumer", [](Argumenty a) { return Wartosc(PelenNumer(argument(a, 0))); });
    metoda("KrotkiNumer", [](Argumenty a) { return Wartosc(KrotkiNumer(argument(a, 0))); });
    metoda("Zmien", [](Argumenty a) {
        Zmien(argument(a, 0).jakoLogiczna());
        return Wartosc();
    });
    metoda("ZmienPokazywana", [](Argumenty) {
        ZmienPokazywana();
        return Wartosc();
    });
    metoda("Wybierz", [](Argumenty a) {
        // Copied into the action, which runs after this call has ended. Without a code block OK
        // just closes the dialog, and the window itself is not handed to the caller.
        const Wartosc blok = argument(a, 2);
        Wybierz(argument(a, 0), argument(a, 1).jakoLogiczna(),
                [blok](int numer, const Wartosc& pokazNumer, const std::string& opis) {
                    if (!blok.jestBlokiem()) return;
                    const Wartosc argumenty[] = {Wartosc(numer), pokazNumer, Wartosc(opis)};
                    EVAL(blok, argumenty);
                });
        return Wartosc();
    });
    metoda("InitClass", [](Argumenty) {
        InitClass();
        return Wartosc();
    });
    metoda("BrakEwidencji", [](Argumenty) { return Wartosc(BrakEwidencji()); });
    metoda("WszystkieEwidencje", [](Argumenty) { return WszystkieEwidencje(); });
    metoda("DomyslnaEwidencja", [](Argumenty) { return Wartosc(DomyslnaEwidencja()); });
    metoda("CzyEwidencja", [](Argumenty a) { return Wartosc(CzyEwidencja(argument(a, 0))); });
    metoda("CzyBrakEwidencji", [](Argumenty a) { return Wartosc(CzyBrakEwidencji(argument(a, 0))); });
    metoda("CzyWszystkieEwidencje", [](Argumenty a) { return Wartosc(CzyWszystkieEwidencje(argument(a, 0))); });
    metoda("CzyZgadzaSieEwidencja",
           [](Argumenty a) { return Wartosc(CzyZgadzaSieEwidencja(argument(a, 0), argument(a, 1))); });
    // The class variables, read like members and assigned through "_name".
    metoda("EwidencjeAktywne", [](Argumenty) { return Wartosc(EwidencjeAktywne); });
    metoda("_EwidencjeAktywne", [](Argumenty a) { return Wartosc(EwidencjeAktywne = argument(a, 0).jakoLogiczna()); });
    metoda("PokazNumerEwidencji", [](Argumenty) { return PokazNumerEwidencji; });
    metoda("_PokazNumerEwidencji", [](Argumenty a) { return PokazNumerEwidencji = argument(a, 0); });
    metoda("NumerEwidencji", [](Argumenty) { return Wartosc(NumerEwidencji); });
    // Sets the number alone; _OpisEwidencji has to follow, or PelenNumer joins the new number to
    // the old description.
    metoda("_NumerEwidencji", [](Argumenty a) {
        NumerEwidencji = static_cast<int>(argument(a, 0).liczbaLubZero());
        return Wartosc(NumerEwidencji);
    });
    metoda("OpisEwidencji", [](Argumenty) { return Wartosc(OpisEwidencji); });
    metoda("_OpisEwidencji", [](Argumenty a) { return Wartosc(OpisEwidencji = argument(a, 0).jakoTekst()); });
}

} // namespace jx::podstawy
