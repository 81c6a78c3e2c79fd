// Tab 3 of the partner editor, "ZUS i ubezpieczenie zdrowotne": the partner's insurance and
// health settings in two columns, the buttons that fill the monthly table, and the browser
// of that table under them; and the company's business start date and suspended months,
// which the tab shows and which belong to the year's FIRMA row.

#include "EdycjaWspolnikow.h"
#include "EdycjaWspolnikowWspolne.h"

#include "DpiScale.h"
#include "GrupaZakladek.h"
#include "Komunikaty.h"
#include "KsiegowanieSkladek.h"
#include "LayoutManager.h"
#include "Napis.h"
#include "PolaIdentyfikatorow.h"
#include "PolaUbezpieczen.h"
#include "PoleDaty.h"
#include "PoleZaznaczenia.h"
#include "PoleZlotowki.h"
#include "PoleZwijane.h"
#include "PrzegladarkaZUSWspolnika.h"
#include "PrzyciskMiesiecy.h"
#include "PrzyciskZIkona.h"
#include "SilnikXql.h"
#include "Uklad.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>

#include <cmath>
#include <exception>

namespace jx {

namespace {

const char* const PODPOWIEDZ_ZDROWOTNE_AUTOMATYCZNIE =
    "Zaznacz jeżeli chcesz, aby podstawa i składka na ubezpieczenie zdrowotne była obliczana automatycznie według "
    "głównego sposobu rozliczania. Odznacz jeżeli składka zdrowotna i podstawa jest wypadkową wielu różnych źródeł "
    "rozliczanych innym sposobem np. Podatkowa Księga Przychodów i Rozchodów + Ryczałt. Pamiętaj, że istnieją "
    "przypadku w których składka zdrowotna nie stanowi % podstawy ubezpieczenia zdrowotnego oraz że składka "
    "zdrowotna może być powiększona o nadpłatę.";

} // namespace

void EdycjaWspolnikow::tworzZakladkeZUS(int y0, int w)
{
    QWidget* strona = oGrupaZakladek->Zakladka(3);
    const int c = (w - 35 - 10) / 2;
    const int x1 = 10;
    const int x2 = 10 + c + 10;
    int y1 = y0 + 20;
    int y2 = y0 + 20;
    const bool ksiega = fakty_.ksiegaPodatkowa();
    const bool ryczalt = fakty_.ryczaltBezKsiegi();
    const jx::Rozmiar szerokiePole{c - 160, 20};
    auto etykieta = [strona](int x, int y, const char* tekst) { new Napis(strona, {x, y}, tekst); };
    auto naZmiane = [this](PoleZwijane* p) { p->itemSelected = [this] { odswiezZUS(); }; };
    // The check box of the automatic health computation stands under the browser, fixed; its
    // long caption keeps within the browser's right edge where column 2 is too narrow for it.
    auto zdrowotneAutomatycznie = [&] {
        auto* p = Pole.ustaw(314, new PoleZaznaczenia(strona, {x2, 10},
                                                      "[Zaawansowane] W tabeli powyżej obliczaj ubezpieczenie "
                                                      "zdrowotne automatycznie"));
        const int szerokosc = DpiScale::DeScale(p->sizeHint().width());
        if (x2 + szerokosc > w - 25) Uklad::przesun(p, {std::max(x1, w - 25 - szerokosc), 10});
        p->create(Wartosc(PODPOWIEDZ_ZDROWOTNE_AUTOMATYCZNIE));
        p->ustawDana(Wartosc(false));
        p->selected = [this](bool) { zmianaObliczajUbezpieczenieZdrowotneAutomatycznie(); };
    };

    // Row A: the insurance title code with the partner of a co-operating person beside it,
    // and the contribution account.
    etykieta(x1, y1, "Kod tytułu ubezpieczeń");
    auto* kod = Pole.ustaw(157, new PoleKoduTytuluUbezpieczenia(strona, {x1 + 160, y1}));
    kod->create(Wartosc(2020));
    kod->bZmiana = [this] { zmianaKoduTytuluUbezpieczenia(); };
    auto* wspolnik = Pole.ustaw(338, new PrzyciskWspolnika(strona, LayoutManager::flowPos(kod)));
    wspolnik->create();
    wspolnik->hide();
    wspolnik->disable();
    wspolnik->nExceptXqlRecNo = 0;
    etykieta(x2, y2, "Numer rachunku składkowego");
    Pole.ustaw(159, new PoleNRS(strona, {x2 + 160, y2}, szerokiePole))->create();
    y1 -= 30;
    y2 -= 30;

    // Rows B and B2: how the contributions are posted, for the tax book.
    if (ksiega) {
        etykieta(x1, y1, "Składki ZUS");
        auto* zus = Pole.ustaw(162, new KsiegowanieZUSdoPKPiR(strona, {x1 + 160, y1}, szerokiePole));
        zus->create(Wartosc(1651));
        zus->ustawDana(Wartosc(false));
        naZmiane(zus);
        etykieta(x2, y2, "Składki FP");
        auto* fp = Pole.ustaw(176, new KsiegowanieFPdoPKPiR(strona, {x2 + 160, y2}, szerokiePole));
        fp->create();
        fp->ustawDana(Wartosc(true));
        naZmiane(fp);
        y1 -= 30;
        y2 -= 30;
        if (fakty_.rok >= 2022) {
            etykieta(x1, y1, "Składki zdrowotne");
            auto* zdrowotne = Pole.ustaw(312, new KsiegowanieZdrowotneDoPKPiR(strona, {x1 + 160, y1}, szerokiePole));
            zdrowotne->create();
            zdrowotne->ustawDana(Wartosc(false));
            naZmiane(zdrowotne);
            zdrowotneAutomatycznie();
            y1 -= 30;
        }
    }

    // Rows R and R2: a lump-sum partner's health contribution from last year's revenue.
    if (ryczalt) {
        auto* zPrzychodu = Pole.ustaw(308, new PoleZaznaczenia(strona, {x1, y1},
                                                               "Składki zdrowotne na podstawie przychodów w "
                                                               "poprzednim roku"));
        zPrzychodu->create(Wartosc("Zaznacz jeżeli chcesz, aby opłacać składki na podstawie przychodów uzyskanych "
                                   "w poprzednim roku kalendarzowym."));
        zPrzychodu->ustawDana(Wartosc(false));
        etykieta(x2, y2, "Przychód w poprzednim roku");
        auto* przychod = Pole.ustaw(309, new PoleZlotowki(strona, {x2 + 160, y2}, {100, 20}));
        przychod->create();
        przychod->disable();
        oCalculate = nullptr;
        if (fakty_.iloscWspolnikow == 1) {
            oCalculate = new PrzyciskGraficzny(strona, {x2 + 280, y2}, {30, 20}, 20,
                                               "Naciśnij jeśli chcesz wyliczyć kwotę przychodu na podstawie "
                                               "informacji z programu.");
            oCalculate->activate = [this](PrzyciskGraficzny&) { pobierzPrzychodZPoprzedniegoRoku(); };
            oCalculate->setEnabled(false);
        }
        // Ticked: the revenue and the calculate button open; unticked: both close and the
        // revenue goes back to 0.00.
        zPrzychodu->selected = [this](bool) {
            PoleEdycyjne* pole = Pole[309];
            const bool zaznaczone = Pole[308] != nullptr && Pole[308]->pobierzDana().jakoLogiczna();
            if (pole != nullptr) {
                if (zaznaczone) {
                    pole->enable();
                } else {
                    pole->disable();
                    pole->ustawDana(Wartosc(0.0));
                }
            }
            if (oCalculate != nullptr) oCalculate->setEnabled(zaznaczone);
        };
        y1 -= 30;
        y2 -= 30;
        if (fakty_.rok >= 2022) zdrowotneAutomatycznie();
    }

    // Row C: when the paid contributions are deducted.
    etykieta(x1, y1, "Składki zapłacone i odliczane");
    auto* odliczane = Pole.ustaw(163, new SkladkiOdliczaneWDanymMiesiacu(strona, {x1 + 160, y1}, szerokiePole));
    odliczane->create(Wartosc(1650));
    odliczane->ustawDana(Wartosc(false));
    naZmiane(odliczane);
    y1 -= 30;

    // Rows D and D2: the company's start and suspension, for a single owner.
    if (fakty_.jedenWlasciciel()) {
        etykieta(x2, y2, "Data rozpoczęcia działalności");
        auto* start = Pole.ustaw(158, new PoleDaty(strona, {x2 + 160, y2}));
        start->create();
        start->mozeBycPuste();
        start->dataZmieniona = [this] { zmianaDatyRozpoczeciaDzialalnosci(); };
        y2 -= 30;
        auto* zawieszona = Pole.ustaw(331, new PoleZaznaczenia(strona, {x2, y2}, "Działalność zawieszona"));
        zawieszona->create();
        auto* miesiace = Pole.ustaw(332, new PrzyciskMiesiecy(strona, {x2 + 160, y2}));
        miesiace->create();
        miesiace->hide();
        // Ticked: the months from the current accounting month on are marked and shown.
        zawieszona->selected = [this](bool) {
            auto* m = Pole.jako<PrzyciskMiesiecy>(332);
            if (m == nullptr) return;
            const bool zaznaczone = Pole[331] != nullptr && Pole[331]->pobierzDana().jakoLogiczna();
            if (zaznaczone)
                m->ustawOdMiesiaca(true,
                                   static_cast<int>(ZmiennePubliczne::pobierz("MiesiacKsiegowy").liczbaLubZero()));
            m->setVisible(zaznaczone);
        };
        y2 -= 30;
    }

    // Row E: the contribution holidays.
    if (fakty_.wakacjeSkladkowe()) {
        auto* wakacje = Pole.ustaw(333, new PoleZaznaczenia(strona, {x2, y2}, "Wakacje składkowe"));
        wakacje->create();
        wakacje->selected = [this](bool) { zmianaWakacjiSkladkowych(); };
        auto* miesiace = Pole.ustaw(334, new PrzyciskMiesiecy(strona, {x2 + 160, y2}, {80, 20}));
        miesiace->create();
        miesiace->wybranoMiesiace = [this] { odswiezZUS(); };
        miesiace->hide();
        // The choice ends at the column's edge; its list opens as wide as its items.
        auto* chorobowe = Pole.ustaw(335, new PoleZwijane(strona, {x2 + 270, y2 - 180}, {std::min(150, c - 270), 200}));
        chorobowe->create();
        chorobowe->setAccessibleName("Ubezpieczenie chorobowe w wakacje składkowe"); // no label beside it
        chorobowe->addItem("automatycznie", Wartosc(" "));
        chorobowe->addItem("zwolnienie z ub. chorobowego", Wartosc("T"));
        chorobowe->addItem("brak zwolnienia z ub. chorobowego", Wartosc("N"));
        chorobowe->ustawDana(Wartosc(" "));
        naZmiane(chorobowe);
        chorobowe->lista()->view()->setMinimumWidth(chorobowe->lista()->minimumSizeHint().width() + 40);
        chorobowe->hide();
        y2 -= 30;
    }

    // The button row under the lower column, then the browser from y 40 up to 10 below it.
    const int b = std::min(150, static_cast<int>(std::lround(c / 2.0 - 10)));
    const int y = std::min(y1, y2 + 30);
    int x = x1;
    oPrzyciskWprowadzZUS = new PrzyciskZIkona(strona, Pozycja{x, y - 2}, {b, 25}, "Wprowadź podstawę", 34);
    oPrzyciskWprowadzZUS->helpLink = Wartosc("Naciśnij jeśli chcesz automatycznie wprowadzić podstawę obliczenia "
                                             "składek do ZUS oraz ubezpieczenia zdrowotnego");
    oPrzyciskWprowadzZUS->activate = [this](PrzyciskZIkona&) { MenuWprowadzZUS(); };
    x += b + 10;
    oPrzyciskOkresyZwolnienia = new PrzyciskZIkona(strona, Pozycja{x, y - 2}, {b, 25}, "Okresy zwolnienia", 1);
    oPrzyciskOkresyZwolnienia->helpLink = Wartosc("Naciśnij jeśli chcesz wprowadzić okresy zwolnienia dla właściciela");
    oPrzyciskOkresyZwolnienia->activate = [this](PrzyciskZIkona&) { OtworzOkresyZwolnienia(); };
    x += b + 10;
    // The months' health calculation choices, in a window of their own: in the button row where
    // column 2 leaves room for it, else under the browser, at the tab's lower-left corner.
    const bool wRzedzie = y < y2 + 30 || x + b <= x2 - 10;
    oPrzyciskUbezpieczenieZdrowotne =
        new PrzyciskZIkona(strona, wRzedzie ? Pozycja{x, y - 2} : Pozycja{x1, 8}, {b, 25}, "Składka zdrowotna", 8);
    oPrzyciskUbezpieczenieZdrowotne->helpLink =
        Wartosc("Naciśnij jeśli chcesz wybrać sposób obliczania składki zdrowotnej w poszczególnych miesiącach");
    oPrzyciskUbezpieczenieZdrowotne->activate = [this](PrzyciskZIkona&) { OtworzUstawieniaUbezpieczeniaZdrowotnego(); };

    wysokoscPrzegladarkiZUS_ = y - 10 - 40;
    oPrzegladarkaZUS = new PrzegladarkaZUSWspolnika(strona, {10, 40}, {w - 35, wysokoscPrzegladarkiZUS_});
    oPrzegladarkaZUS->aArray = aTabelaZUS;
    oPrzegladarkaZUS->refreshAll();
    // A year's months without contribution rates are named over the browser, in its top row.
    oNapisBrakuStawek = new Napis(strona, {10, y - 10 - 18}, "", {w - 35, 18});
    oNapisBrakuStawek->setStyleSheet("color: #b00000; font-weight: bold");
    oNapisBrakuStawek->hide();
    // A base typed in the browser is a change of the row's table.
    oPrzegladarkaZUS->zmienionoPodstawe = [this] {
        zmienionoTabeleZUS_ = true;
        pokazBrakStawek();
    };
    ustawFeederyDla(*oPrzegladarkaZUS);

    // Bringing tab 3 to the front recomputes the monthly table.
    auto poprzednia = oGrupaZakladek->TabActivate;
    oGrupaZakladek->TabActivate = [this, poprzednia](int n) {
        if (poprzednia) poprzednia(n);
        if (n != 3) return;
        oGrupaZakladek->UstawAktywna(3);
        obliczZUSWspolnika();
    };
}

// What loading adds for tab 3, at the end of WypelnijPola: the default insurance title
// code, the record the partner chooser leaves out, the FIRMA row's fields and the holidays.
// The table is loaded after it (wczytajTabeleZUS), from what these fields hold.
void EdycjaWspolnikow::wczytajZakladkeZUS()
{
    using namespace edycja_wspolnikow;
    if (auto* wspolnik = Pole.jako<PrzyciskWspolnika>(338))
        wspolnik->nExceptXqlRecNo = WorkSpace && !nowyRekord() ? WorkSpace->numerRekordu() : 0;
    if (PoleEdycyjne* kod = Pole[157]; kod != nullptr && ALLTRIM(pustyTekst(kod->pobierzDana())).empty()) {
        kod->ustawDana(Wartosc("051000"));
        // The default stands for a blank stored code: opening the row is no change.
        if (WorkSpace && !nowyRekord()) pokazanePoZaladowaniu_[{157, "KOD_T_UB"}] = kod->pobierzDana();
        zmianaKoduTytuluUbezpieczenia();
    }
    // The previous-year revenue opens with its box; a stored amount is shown either way.
    if (auto* zPrzychodu = Pole.jako<PoleZaznaczenia>(308); zPrzychodu != nullptr && zPrzychodu->selected) {
        const Wartosc przychod = Pole[309] != nullptr ? Pole[309]->pobierzDana() : Wartosc();
        zPrzychodu->selected(zPrzychodu->lSelected());
        if (Pole[309] != nullptr && przychod.jestLiczba()) Pole[309]->ustawDana(przychod);
    }
    // The health contributions' posting and the holidays: columns the save writes itself.
    if (WorkSpace && !nowyRekord()) wczytajSkladkiIWakacje(*WorkSpace);
    // The holidays' sickness choice shows with the holiday months.
    if (const PoleEdycyjne* wakacje = Pole[333])
        for (std::size_t n : {334u, 335u})
            if (PoleEdycyjne* p = Pole[n]) p->setVisible(wakacje->pobierzDana().jakoLogiczna());
    wczytajDaneFirmy();
}

// The browser shows the table the loader read (the same array, so the health settings
// window and the browser edit one table) through a calculator of this partner's year.
void EdycjaWspolnikow::wczytajTabeleZUS()
{
    using namespace edycja_wspolnikow;
    if (oPrzegladarkaZUS == nullptr) return;
    auto zus = ZusWspolnika::nowe();
    zus->nRok = fakty_.rok;
    if (const PoleEdycyjne* pesel = Pole[PESEL]) zus->cPESEL = ALLTRIM(pustyTekst(pesel->pobierzDana()));
    przygotujKalkulatorZUS(*zus);
    oPrzegladarkaZUS->oZUS = zus;
    oPrzegladarkaZUS->aArray = aTabelaZUS;
    oPrzegladarkaZUS->refreshAll();
    pokazBrakStawek();
}

std::string EdycjaWspolnikow::brakStawek() const
{
    return oNapisBrakuStawek != nullptr ? oNapisBrakuStawek->caption() : std::string();
}

void EdycjaWspolnikow::pokazBrakStawek()
{
    if (oPrzegladarkaZUS == nullptr || oNapisBrakuStawek == nullptr) return;
    const std::string tekst = ZusWspolnika::komunikatBrakuStawek(Wartosc(tabelaZUS()), fakty_.rok);
    if (tekst == oNapisBrakuStawek->caption()) return;
    oNapisBrakuStawek->setCaption(tekst);
    oNapisBrakuStawek->setVisible(!tekst.empty());
    const jx::Rozmiar r = Uklad::rozmiar(oPrzegladarkaZUS);
    Uklad::zmienRozmiar(oPrzegladarkaZUS, {r.szerokosc, wysokoscPrzegladarkiZUS_ - (tekst.empty() ? 0 : 22)});
}

// The year's FIRMA row, sought by its year: its business start date and suspended months
// ("T" a suspended month, "N" another). Nothing when the form has neither field.
void EdycjaWspolnikow::wczytajDaneFirmy()
{
    using namespace edycja_wspolnikow;
    dDataRozpoczeciaDzialalnosci = Data();
    cDzialalnoscZawieszona.clear();
    if (Pole[158] == nullptr && Pole[331] == nullptr) return;
    try {
        if (XQL("FROM FIRMA WHERE ROK={1}", fakty_.rok)) {
            const ObszarRoboczy& firma = biezacyObszar();
            if (firma.maPole("DATA_R_DZ")) {
                const Wartosc data = firma.pole("DATA_R_DZ");
                if (data.jestData()) dDataRozpoczeciaDzialalnosci = data.data();
            }
            if (firma.maPole("ZAWIESZONA")) cDzialalnoscZawieszona = RTRIM(pustyTekst(firma.pole("ZAWIESZONA")));
            XQLCLOSE();
        }
    } catch (const std::exception&) {
        XQLCLOSE();
    }
    if (auto* start = Pole[158]) start->ustawDana(Wartosc(dDataRozpoczeciaDzialalnosci));
    const bool zawieszona = !ALLTRIM(cDzialalnoscZawieszona).empty();
    if (auto* pole = Pole[331]) pole->ustawDana(Wartosc(zawieszona));
    if (auto* miesiace = Pole.jako<PrzyciskMiesiecy>(332)) {
        miesiace->ustawDana(Wartosc(false));
        miesiace->ustawDana(Wartosc(cDzialalnoscZawieszona));
        miesiace->setVisible(zawieszona);
    }
}

// The suspension text the form stands for: the months as "T" and "N" while the box is
// ticked, else empty.
std::string EdycjaWspolnikow::zawieszenieZFormularza() const
{
    const PoleEdycyjne* pole = Pole[331];
    const auto* miesiace = Pole.jako<PrzyciskMiesiecy>(332);
    if (pole == nullptr || miesiace == nullptr || !pole->pobierzDana().jakoLogiczna()) return {};
    return miesiace->pobierzDana("T", "N");
}

// The start date or the suspended months on the form differ from the FIRMA row's as loaded.
bool EdycjaWspolnikow::daneFirmyZmienione() const
{
    if (Pole[158] != nullptr && dataRozpoczeciaDzialalnosci() != dDataRozpoczeciaDzialalnosci) return true;
    return Pole[331] != nullptr && ALLTRIM(zawieszenieZFormularza()) != ALLTRIM(cDzialalnoscZawieszona);
}

} // namespace jx
