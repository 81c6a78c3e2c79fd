#include "EdycjaWspolnikow.h"
#include "NumerNip.h"
#include "EdycjaWspolnikowWspolne.h"

#include "DpiScale.h"
#include "GlowneOkno.h"
#include "GrupaZakladek.h"
#include "Kartoteki.h"
#include "Komunikaty.h"
#include "KsiegowanieSkladek.h"
#include "LayoutManager.h"
#include "Napis.h"
#include "OknoOkresowZwolnieniaWspolnika.h"
#include "PlanWspolnikow.h"
#include "PolaIdentyfikatorow.h"
#include "PoleDaty.h"
#include "PoleRozliczeniePodatkuDochodowego.h"
#include "PoleTekstowe.h"
#include "PoleUdzialuWspolnika.h"
#include "PoleZaznaczenia.h"
#include "PoleZlotowki.h"
#include "PoleZwijane.h"
#include "PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SkrotyKlawiszowe.h"
#include "Tekst.h"
#include "Uklad.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"
#include "years/MikroRachunek.h"
#include "years/NIP.h"
#include "years/NRS.h"
#include "years/PESEL.h"
#include "years/Wspolnik.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>

#include <set>

namespace jx {

namespace {

// A share field of the other activities and the rental: "100,000000" and its " %" whole.
constexpr int SZEROKOSC_UDZIALU = 85;

// The class variable nLiczbaInstancji: NIL until the first init. Windows live on the GUI
// thread only, so a plain variable serves.
std::optional<int> liczbaInstancji;

} // namespace

EdycjaWspolnikow::EdycjaWspolnikow() = default;

EdycjaWspolnikow::~EdycjaWspolnikow()
{
    zwolnij();
}

std::optional<int> EdycjaWspolnikow::nLiczbaInstancji()
{
    return liczbaInstancji;
}

void EdycjaWspolnikow::zapomnijKlase()
{
    liczbaInstancji.reset();
}

EdycjaWspolnikow* EdycjaWspolnikow::nowe(const std::string& tytul, std::shared_ptr<ZbiorRekordow> obszar, long rekord,
                                         QWidget* przegladarka, std::optional<bool> dodawanie)
{
    auto* e = new EdycjaWspolnikow;
    // Before the main window is shown its drawing area cannot be seen: the editor stands alone.
    const GlowneOkno* glowne = GlowneOkno::instancja();
    if (glowne == nullptr || !glowne->isVisible()) e->setWindowFlag(Qt::Dialog);
    try {
        if (!e->init(tytul, std::move(obszar), rekord, przegladarka, dodawanie)) {
            delete e;
            return nullptr;
        }
    } catch (...) {
        // A row that cannot be read (a damaged number named on its way to the user) leaves no
        // half-built editor behind.
        e->deleteLater();
        throw;
    }
    return e;
}

// ---- opening and closing ----

bool EdycjaWspolnikow::init(const std::string& tytul, std::shared_ptr<ZbiorRekordow> obszar, long rekord,
                            QWidget* przegladarka, std::optional<bool> dodawanie)
{
    lAllowAdd = dodawanie.value_or(true);
    if (!liczbaInstancji) liczbaInstancji = 0;
    // Another partner editor is open: nothing is built, shown or said.
    if (*liczbaInstancji != 0) return false;
    ++*liczbaInstancji;
    policzony_ = true;
    try {
        OknoEdycji::init(tytul, std::move(obszar), rekord, przegladarka);
    } catch (...) {
        // An editor that could not be opened counts no longer: the next opening is not refused
        // in silence as if it stood open.
        zwolnij();
        throw;
    }
    return true;
}

void EdycjaWspolnikow::zwolnij()
{
    if (!policzony_) return;
    policzony_ = false;
    if (liczbaInstancji && *liczbaInstancji > 0) --*liczbaInstancji;
}

void EdycjaWspolnikow::destroy()
{
    zwolnij();
    OknoEdycji::destroy();
}

void EdycjaWspolnikow::closeEvent(QCloseEvent* zdarzenie)
{
    // The base's own ways out (save, cancel, the close box) end here too.
    OknoEdycji::closeEvent(zdarzenie);
    if (zdarzenie->isAccepted()) zwolnij();
}

// ---- the income-tax form field ----

// PIT-5L (flat rate) has no tax-free amount and no middle-class relief, but allows the
// return to the scale and rental-only settlement; the other forms the reverse. A pick
// of a form ticks or unticks both reliefs, whatever the user had chosen before.
void EdycjaWspolnikow::zmianaRozliczeniaPodatkuDochodowego()
{
    odswiezZUS();
    const bool liniowy = wlaczUlgiFormyRozliczenia();
    auto zaznacz = [](PoleEdycyjne* p, bool zaznaczone) {
        if (p != nullptr) p->ustawDana(Wartosc(zaznaczone));
    };
    zaznacz(Pole[174], !liniowy);
    zaznacz(Pole[87], !liniowy);
    if (!liniowy) {
        zaznacz(Pole[313], false);
        zaznacz(Pole[156], false);
    }
}

// Opens the reliefs and options of the return form chosen in slot 88 and closes the others,
// leaving their ticks alone; whether the form is the flat rate.
bool EdycjaWspolnikow::wlaczUlgiFormyRozliczenia()
{
    const auto* forma = Pole.jako<PoleZwijane>(88);
    const bool liniowy = forma != nullptr && forma->pobierzZawartosc() == PoleRozliczeniePodatkuDochodowego::PIT5L;
    auto wlacz = [](PoleEdycyjne* p, bool wlaczone) {
        if (p == nullptr) return;
        if (wlaczone) {
            p->enable();
        } else {
            p->disable();
        }
    };
    wlacz(Pole[313], liniowy);
    wlacz(Pole[174], !liniowy);
    wlacz(Pole[87], !liniowy);
    wlacz(Pole[156], liniowy);
    return liniowy;
}

// ---- the form ----

void EdycjaWspolnikow::TworzPola()
{
    using namespace edycja_wspolnikow;
    fakty_ = FaktyFormy::biezace();
    // The NIP field checks its number by the identifiers library's rule.
    if (!PoleNIPu::sprawdzenie)
        PoleNIPu::sprawdzenie = [](const std::string& n) { return poprawnyNip(n); };
    // The micro-account field derives its number from the NIP by the same library.
    if (!PoleMikrorachunku::generowanie)
        PoleMikrorachunku::generowanie = [](const std::string& n) { return podstawy::MikroRachunek::generuj(n); };
    // The contribution account too, by its own rule.
    if (!PoleNRS::wyprowadzenie)
        PoleNRS::wyprowadzenie = [](const std::string& n) { return podstawy::NRS::generuj(n); };
    const int y0 = fakty_.jedenWlasciciel() ? 500 : 470;
    Pole.ustawRozmiar(LICZBA_SLOTOW);
    Rozmiar = LayoutManager::recommendedSize({{995, y0 + 155}, {895, y0 + 155}, {795, y0 + 155}});
    const int w = Rozmiar.szerokosc;
    WewnetrznyZbior = "WSPOLNIK";

    // The editor's own buttons, after the base's save and cancel.
    const bool wlascicielZapisany = !nowyRekord() && fakty_.jedenWlasciciel();
    auto dodajPrzycisk = [this](const std::string& etykieta, int ikona, int klawisz, int pomoc) {
        auto* p = new PrzyciskZIkona(drawingArea(), std::nullopt, {100, 25}, etykieta, ikona);
        if (klawisz != 0) p->ustawSkrotKlawiszowy(klawisz);
        p->helpLink = Wartosc(pomoc);
        Przycisk.push_back(p);
        return p;
    };
    if (wlascicielZapisany && lAllowAdd)
        dodajPrzycisk("Nowy", 6, 0, 33)->activate = [this](PrzyciskZIkona&) { nowyWspolnik(); };
    if (wlascicielZapisany) Poruszanie = false;
    dodajPrzycisk("Drukuj", 4, KLAWISZ_F5, 342)->activate = [this](PrzyciskZIkona&) { Drukuj(); };
    if (wlascicielZapisany && fakty_.pkpir)
        dodajPrzycisk("   Księguj ZUS", 10, KLAWISZ_F6, 1648)->activate = [this](PrzyciskZIkona& przycisk) {
            // Posting reads the saved row: nothing is posted when the row was not written.
            if (!zapiszPrzedAkcja()) return;
            // The posting belongs to the tax-book library, reached by name; it gets the pressed
            // button.
            // It takes the partner of the selected area's current row: the saved one.
            if (WorkSpace) WorkSpace->wybierz();
            auto& rejestr = RejestrKlas::instancja();
            if (rejestr.istnieje("KsiegowanieZUS")) {
                const Wartosc argument(ObiektPtr(std::make_shared<ObiektPrzycisku>(przycisk)));
                rejestr.utworz("KsiegowanieZUS", Argumenty(&argument, 1));
            } else
                POWIADOMIENIE("Funkcja \"Księguj ZUS\" nie jest jeszcze dostępna w tej wersji programu.");
        };
    KluczPowtarzalny = true;

    oGrupaZakladek = new GrupaZakladek(drawingArea(), {5, 45}, {5, 5});
    for (const std::string& tytul :
         {std::string("Informacje ogólne"), std::string("Udział"), std::string("ZUS i ubezpieczenie zdrowotne"),
          tytulZakladkiPodatku(fakty_), std::string("Inne działalności"), std::string("Najem"),
          std::string("ZUS/Płatnik")})
        oGrupaZakladek->dodaj(tytul);
    bResize = [this] { oGrupaZakladek->dostosuj(); };
    PierwszePole = NAZWISKO;

    // Tab 1: the person's name, tax office, birth date and identifiers.
    QWidget* strona = oGrupaZakladek->Zakladka(1);
    int y = y0 + 20;
    new Napis(strona, {10, y}, "Nazwisko");
    auto* nazwisko = Pole.ustaw(NAZWISKO, new PoleTekstowe(strona, {100, y}, {270, 20}, 30));
    nazwisko->create(Wartosc(119));
    nazwisko->wymagane();
    new Napis(strona, {380, y}, "Pierwsze imię");
    auto* imie = Pole.ustaw(IMIE, new PoleTekstowe(strona, {470, y}, {w - 495, 20}, 30));
    imie->create(Wartosc(120));
    imie->wymagane();
    y -= 30;
    // One label on two lines, as "Numer dowodu osobistego" below: on one line it would shrink its
    // font; read as one caption of the field.
    new Napis(strona, {10, y - 5}, "Urząd\rskarbowy", {85, 35});
    auto* urzad = Pole.ustaw(URZADSKARB, new PoleUrzeduSkarbowego(strona, {100, y}, {w - 145, 20}));
    urzad->create(Wartosc(117));
    y -= 30;
    new Napis(strona, {10, y + 2}, "Data urodzenia");
    auto* urodzenie = Pole.ustaw(DATAURODZE, new PoleDaty(strona, {100, y}));
    urodzenie->create(Wartosc(121));
    urodzenie->dataZmieniona = [this] { zmianaDatyUrodzenia(); };
    urodzenie->UstawPustaDana();
    urodzenie->mozeBycPuste();
    new Napis(strona, {240, y + 2}, "NIP");
    auto* nip = Pole.ustaw(NIP, new PoleNIPu(strona, {270, y}));
    nip->create(Wartosc(122));
    nip->bZmiana = [this] { zmianaNIPu(); };
    // The button at the end of the NIP field fills the person in from the REGON register.
    nip->rejestrKontrahentow([this](const Wartosc& wpis) { wypelnijZRejestruKontrahentow(wpis); },
                             {Wartosc(ObiektPtr(std::make_shared<RejestrRegon>()))});
    new Napis(strona, {465, y + 2}, "PESEL");
    auto* pesel = Pole.ustaw(PESEL, new PoleTekstowe(strona, {515, y}, {105, 20}, 11));
    pesel->dozwoloneZnaki(QStringLiteral("[0-9]"));
    pesel->create(Wartosc(377));
    pesel->wymagane();
    pesel->bZmiana = [this] { zmianaPESELu(); };

    y -= 30;
    new Napis(strona, {10, y}, "Mikrorachunek");
    Pole.ustaw(17, new PoleMikrorachunku(strona, {100, y}, {230, 20}))->create();
    y -= 30;
    new Napis(strona, {10, y - 5}, "Numer dowodu\rosobistego", {85, 35});
    Pole.ustaw(160, new PoleTekstowe(strona, {100, y}, {200, 20}, 9))->create();
    y -= 30;
    new Napis(strona, {10, y}, "Kraj");
    Pole.ustaw(7, new PoleKraju(strona, {100, y}, {180, 20}))->create(Wartosc(123));
    y -= 30;
    new Napis(strona, {10, y}, "Województwo");
    Pole.ustaw(8, new PoleWojewodztwa(strona, {100, y}, {200, 20}))->create(Wartosc(124));
    y -= 30;
    new Napis(strona, {10, y}, "Powiat");
    Pole.ustaw(9, new PoleTekstowe(strona, {100, y}, {200, 20}, 30))->create(Wartosc(125));
    y -= 30;
    new Napis(strona, {10, y}, "Gmina");
    Pole.ustaw(10, new PoleTekstowe(strona, {100, y}, {200, 20}, 30))->create(Wartosc(126));
    y -= 30;
    new Napis(strona, {10, y}, "Ulica");
    Pole.ustaw(11, new PoleTekstowe(strona, {100, y}, {200, 20}, 50))->create(Wartosc(127));
    new Napis(strona, {310, y}, "Numer domu");
    Pole.ustaw(12, new PoleTekstowe(strona, {400, y}, {50, 20}, 7))->create(Wartosc(128));
    new Napis(strona, {460, y}, "Numer lokalu");
    Pole.ustaw(13, new PoleTekstowe(strona, {550, y}, {70, 20}, 7))->create(Wartosc(129));
    y -= 30;
    new Napis(strona, {10, y}, "Miejscowość");
    Pole.ustaw(14, new PoleTekstowe(strona, {100, y}, {200, 20}, 30))->create(Wartosc(130));
    new Napis(strona, {310, y}, "Kod");
    Pole.ustaw(15, new PoleKodu(strona, {350, y}))->create(Wartosc(131));
    y -= 30;
    new Napis(strona, {10, y}, "Poczta");
    Pole.ustaw(16, new PoleTekstowe(strona, {100, y}, {200, 20}, 30))->create(Wartosc(132));
    y -= 30;
    new Napis(strona, {10, y}, "Bank");
    Pole.ustaw(125, new PoleTekstowe(strona, {100, y}, {250, 20}, 50))->create(Wartosc(378));
    new Napis(strona, {360, y}, "Konto");
    // An account number (Polish or IBAN) in its groups.
    auto* konto = Pole.ustaw(126, new PoleTekstowe(strona, {450, y}, {200, 20}, 52));
    konto->dozwoloneZnaki(QStringLiteral("[0-9A-Za-z ]"));
    konto->create(Wartosc(379));

    // Tab 2: the share over the year, one field without a label; it exists and is saved also
    // when the tab is hidden for a single owner.
    oPoleUdzialu = new PoleUdzialuWspolnika(oGrupaZakladek->Zakladka(2), {10, 10}, {340, y0 + 30});
    oPoleUdzialu->create();
    tworzZakladkeZUS(y0, w);
    tworzZakladkePodatku(y0);
    tworzZakladkeInnychDzialalnosci(y0);
    tworzZakladkeNajmu(y0);
    tworzZakladkePlatnika(y0);

    // Tabs that do not apply to the company are hidden; their fields stay.
    if (!fakty_.ryczalt && !fakty_.pkpir) {
        oGrupaZakladek->ukryj(6);
        oGrupaZakladek->ukryj(4);
    }
    const bool jednaOsoba = fakty_.iloscOsobFizycznych <= 1 && fakty_.formaPrawna != "P";
    if (jednaOsoba && fakty_.rok >= 2023) oGrupaZakladek->ukryj(6);
    if (jednaOsoba) oGrupaZakladek->ukryj(2);
}

namespace {

// A heading of the income-tax tab: bold text 20 pixels high, its lower-left corner at the
// position given.
void naglowek(QWidget* strona, Pozycja pozycja, const std::string& tekst)
{
    auto* n = new Napis(strona, pozycja, tekst);
    QFont czcionka = n->font();
    czcionka.setPixelSize(DpiScale::Scale(20));
    czcionka.setBold(true);
    n->setFont(czcionka);
    const QSize rozmiar = n->sizeHint();
    Uklad::umiesc(n, pozycja, {DpiScale::DeScale(rozmiar.width()), DpiScale::DeScale(rozmiar.height())});
}

const char* const PODPOWIEDZ_POWROT = "Zaznacz jeżeli chcesz stosować ulgę na powrót do wysokości nieprzekraczającej w "
                                      "roku podatkowym kwoty 85 528 zł po spełnieniu wszystkich wymagań";
const char* const PODPOWIEDZ_RODZINY = "Zaznacz jeżeli chcesz stosować ulgę dla rodzin 4+ do wysokości "
                                       "nieprzekraczającej w roku podatkowym kwoty 85 528 zł po spełnieniu wszystkich "
                                       "wymagań";
const char* const PODPOWIEDZ_SENIORZY =
    "Zaznacz jeżeli chcesz stosować ulgę na przychody otrzymane przez podatnika po ukończeniu 60 roku życia w "
    "przypadku kobiety i 65 roku życia w przypadku mężczyzny, do wysokości nieprzekraczającej w roku podatkowym "
    "kwoty 85 528 zł po spełnieniu wszystkich wymagań";
const char* const PODPOWIEDZ_STRATA = "Wprowadź stratę z lat ubiegłych do rozliczenia w danym roku. Strata obliczona "
                                      "zgodnie z art. 9 ust. 3 i 3a ustawy o podatku dochodowym.";

} // namespace

// Tab 4: the PIT-5 side for a company with the tax book (kept or returned to), the lump-sum
// side for a lump-sum company, nothing otherwise.
void EdycjaWspolnikow::tworzZakladkePodatku(int y0)
{
    using namespace edycja_wspolnikow;
    QWidget* strona = oGrupaZakladek->Zakladka(4);
    const int rok = fakty_.rok;
    int y = y0 + 20;
    auto zaznaczenie = [&](int slot, const std::string& etykieta, const Wartosc& pomoc) {
        auto* p = Pole.ustaw(static_cast<std::size_t>(slot), new PoleZaznaczenia(strona, {10, y}, etykieta));
        p->create(pomoc);
        y -= 30;
        return p;
    };
    auto limitNajmu = [&] {
        new Napis(strona, {10, y}, "Limit dla przychodów z czynszu najmu");
        auto* limit = Pole.ustaw(316, new PoleZwijane(strona, {240, y - 180}, {100, 200}));
        limit->create();
        limit->addItem("100 000 zł", Wartosc(100000));
        limit->addItem("200 000 zł", Wartosc(200000));
        limit->ustawDana(Wartosc(100000));
        y -= 30;
        zaznaczenie(339, "Odrębne limity dla czynszu najmu prywatnego i firmowego", {})->ustawDana(Wartosc(true));
    };
    auto strata = [&](int x) {
        new Napis(strona, {10, y}, "Strata z lat ubiegłych");
        Pole.ustaw(311, new PoleZlotowki(strona, {x, y}, {100, 20}))->create(Wartosc(PODPOWIEDZ_STRATA));
        y -= 30;
    };
    if (fakty_.stronaPIT5()) {
        if (fakty_.powrotNaPKPiR) {
            naglowek(strona, {10, y - 5}, "PIT-5");
            y -= 30;
        }
        new Napis(strona, {10, y}, "Rozliczenie podatku dochodowego");
        auto* forma =
            Pole.ustaw(88, new PoleRozliczeniePodatkuDochodowego(strona, PoleWyboruSkladek::pozycjaZLista({200, y}),
                                                                 PoleWyboruSkladek::rozmiarZLista({150, 20})));
        forma->create();
        forma->itemSelected = [this] { zmianaRozliczeniaPodatkuDochodowego(); };
        auto* okres = Pole.ustaw(161, new PoleZwijane(strona, {360, y - 180}, {100, 200}));
        okres->create(Wartosc(1649));
        okres->addItem("Miesięczne");
        okres->addItem("Kwartalne");
        okres->ustawDana(Wartosc(1));
        y -= 30;
        auto* zaliczka = zaznaczenie(336, "Zaliczka uproszczona",
                                     Wartosc("Zaznacz jeżeli chcesz rozliczać się według zaliczki uproszczonej zgodnie "
                                             "z art. 44 ust. 6b\u00a0ustawy o PIT"));
        auto* kwotaZaliczki = Pole.ustaw(337, new PoleZlotowki(strona, {200, y + 30}, {150, 20}));
        kwotaZaliczki->create();
        kwotaZaliczki->setAccessibleName("Kwota zaliczki uproszczonej"); // captioned by the check box above
        kwotaZaliczki->ustaw(0.0, 0, false);
        kwotaZaliczki->hide();
        zaliczka->selected = [this](bool zaznaczone) {
            if (PoleEdycyjne* p = Pole[337]) p->setVisible(zaznaczone);
        };
        if (rok == 2022 && !fakty_.powrotNaPKPiR) zaznaczenie(313, "Powrót na skalę podatkową", {});
        zaznaczenie(174, "Ulga podatkowa (kwota wolna od podatku)", Wartosc(1721));
        if (rok == 2022) zaznaczenie(87, "Ulga dla podatników (art. 26 ust. 1 pkt 2aa (dla klasy średniej))", {});
        if (rok >= 2022) {
            zaznaczenie(315, "Ulga na powrót (art. 21 ust. 1 pkt 152)", Wartosc(PODPOWIEDZ_POWROT));
            zaznaczenie(307, "Ulga dla rodzin 4+ (art. 21 ust. 1 pkt 153)", Wartosc(PODPOWIEDZ_RODZINY));
            zaznaczenie(306, "Ulga dla pracujących seniorów (art. 21 ust. 1 pkt 154)", Wartosc(PODPOWIEDZ_SENIORZY));
        }
        zaznaczenie(175, "Uwzględniaj inwentaryzację końcową grudnia", Wartosc(1828));
        if (rok <= 2022) zaznaczenie(156, "Tylko najem rozliczany w PIT-5", Wartosc(1200));
        if (fakty_.powrotNaPKPiR) {
            naglowek(strona, {10, y - 5}, "Ryczałt");
            y -= 30;
            strata(180);
        }
        if (fakty_.ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego && rok >= 2023) limitNajmu();

        // The amounts that increase revenue and costs, month by month, on the right.
        naglowek(strona, {470, y0 + 20}, "Kwota zwiększająca");
        new Napis(strona, {540, y0 - 10}, "Przychód");
        new Napis(strona, {650, y0 - 10}, "Koszty");
        for (int m = 1; m <= 12; ++m)
            new Napis(strona, {470, y0 - 10 - 30 * m}, nazwaMiesiaca(m));
        // Each field is read by its month and its column, as the other activities' grid is.
        for (const auto& [baza, x, pomoc, kolumna] : {std::tuple{40, 540, Wartosc(359), "Przychód"},
                                                      std::tuple{316, 650, Wartosc(), "Koszty"}})
            for (int m = 1; m <= 12; ++m) {
                auto* p = Pole.ustaw(static_cast<std::size_t>(baza + m),
                                     new PoleZlotowki(strona, {x, y0 - 10 - 30 * m}, {90, 20}));
                p->create(pomoc);
                p->ustaw(0.0, 2, true);
                p->setAccessibleName(QString::fromStdString(nazwaMiesiaca(m)) + " – " + kolumna);
            }
    } else if (fakty_.stronaRyczaltu()) {
        if (rok <= 2021) zaznaczenie(164, "ZUS rozliczany miesięcznie/kwartalnie", Wartosc(1668));
        if (rok >= 2022) {
            zaznaczenie(315, "Ulga na powrót art. 21 ust. 1 pkt 152", Wartosc(PODPOWIEDZ_POWROT));
            zaznaczenie(307, "Ulga dla rodzin 4+ art. 21 ust. 1 pkt 153", Wartosc(PODPOWIEDZ_RODZINY));
            zaznaczenie(306, "Ulga dla seniorów art. 21 ust. 1 pkt 154", Wartosc(PODPOWIEDZ_SENIORZY));
        }
        strata(240);
        if (rok >= 2023) limitNajmu();
    }
}

// Tab 5: two other businesses side by side, each with its identity, its form of taxation and
// a month grid whose slots are base + month.
void EdycjaWspolnikow::tworzZakladkeInnychDzialalnosci(int y0)
{
    using namespace edycja_wspolnikow;
    QWidget* strona = oGrupaZakladek->Zakladka(5);
    const bool doRoku2021 = fakty_.rok <= 2021;
    struct Blok {
        int x; // the block's left edge: 10 or 390
        int nip, regon, forma, nazwa, miejsce;
        int udzial, przychod, koszty, zus, zdrowotne; // month bases
    };
    const Blok bloki[] = {{10, 238, 239, 329, 240, 241, 177, 189, 201, 213, 225},
                          {390, 302, 303, 330, 304, 305, 241, 253, 265, 277, 289}};
    for (int d = 0; d < 2; ++d) {
        const Blok& b = bloki[d];
        // The labels start at 10 and 390, the fields of activity 2 lie 390 right of those of
        // activity 1.
        const int dx = 390 * d;
        const int xp = 145 + dx; // the fields' column: 145 or 535
        int y = y0 + 20;
        // The two blocks are alike row for row: a reader tells them apart by the activity's number.
        const auto nazwij = [d](PoleEdycyjne* pole, const QString& podpis) {
            pole->setAccessibleName(podpis + " – działalność " + QString::number(d + 1));
        };
        new Napis(strona, {b.x, y}, "NIP");
        Pole.ustaw(static_cast<std::size_t>(b.nip), new PoleNIPu(strona, {xp, y}))->create();
        nazwij(Pole[static_cast<std::size_t>(b.nip)], "NIP");
        y -= 25;
        new Napis(strona, {b.x, y}, "REGON");
        Pole.ustaw(static_cast<std::size_t>(b.regon), new PoleREGONu(strona, {xp, y}, {155, 20}))->create();
        nazwij(Pole[static_cast<std::size_t>(b.regon)], "REGON");
        y -= 25;
        new Napis(strona, {b.x, y + 10}, "Forma");
        new Napis(strona, {b.x, y - 5}, "opodatkowania");
        auto* forma = Pole.ustaw(static_cast<std::size_t>(b.forma), new PoleZwijane(strona, {xp, y - 180}, {230, 200}));
        forma->create();
        nazwij(forma, "Forma opodatkowania");
        for (const auto& [tekst, kod] :
             {std::pair{"PIT-5", "PIT5"}, std::pair{"PIT-5L", "PIT5L"}, std::pair{"Ryczałt", "RYCZALT"},
              std::pair{"Karta podatkowa", "KARTA"}, std::pair{"Spółka komandytowa", "SP_KOM"},
              std::pair{"Spółka z o.o.", "SP_ZOO"}, std::pair{"Bez formy opodatkowania", "BEZ"}})
            forma->addItem(tekst, Wartosc(kod));
        forma->itemSelected = [this, d] { zmianaFormyOpodatkowaniaInnejDzialalnosci(d + 1); };
        forma->ustawDana(Wartosc("PIT5"));
        y -= 25;
        new Napis(strona, {b.x, y}, "Nazwa pełna");
        Pole.ustaw(static_cast<std::size_t>(b.nazwa), new PoleTekstowe(strona, {xp, y}, {230, 20}, 200))->create();
        nazwij(Pole[static_cast<std::size_t>(b.nazwa)], "Nazwa pełna");
        y -= 25;
        new Napis(strona, {b.x, y + 10}, "Miejsce prowadzenia");
        new Napis(strona, {b.x, y - 5}, "działalności");
        Pole.ustaw(static_cast<std::size_t>(b.miejsce), new PoleTekstowe(strona, {xp, y}, {230, 20}, 60))->create();
        nazwij(Pole[static_cast<std::size_t>(b.miejsce)], "Miejsce prowadzenia działalności");
        y -= 25;
        // Up to 2021 five quantities a month; from 2022 the contributions go and the amounts widen.
        // The share takes the width of its six decimals and its "%" ("0,000000 %" whole, not
        // scrolled to "000000 %"), the amounts of the month moving right for it.
        const int szerokoscUdzialu = doRoku2021 ? 75 : SZEROKOSC_UDZIALU;
        const int szerokoscKwoty = doRoku2021 ? 58 : 100;
        const int xUdzialu = 70 + dx;
        const int xPrzychodu = (doRoku2021 ? 150 : 165) + dx;
        const int xKosztow = (doRoku2021 ? 212 : 275) + dx;
        const int xZUS = 275 + dx;
        const int xZdrowotnych = 330 + dx;
        new Napis(strona, {xUdzialu, y}, "Udział");
        new Napis(strona, {xPrzychodu, y}, "Przychód");
        new Napis(strona, {xKosztow, y}, "Koszty");
        if (doRoku2021) {
            new Napis(strona, {xZUS, y}, "ZUS");
            new Napis(strona, {xZdrowotnych, y}, "Ub. zd.");
        }
        auto kwota = [&](int slot, int x, int szerokosc, int wiersz, const QString& podpis) {
            auto* p =
                Pole.ustaw(static_cast<std::size_t>(slot), new PoleZlotowki(strona, {x, wiersz}, {szerokosc, 20}, ""));
            p->create();
            p->ustaw(0.0, 2, true);
            nazwij(p, podpis);
        };
        for (int m = 1; m <= 12; ++m) {
            y -= 30;
            new Napis(strona, {b.x, y}, nazwaMiesiaca(m));
            // Each field is read by its month and its column.
            const QString miesiac = QString::fromStdString(nazwaMiesiaca(m)) + " – ";
            auto* udzial = Pole.ustaw(static_cast<std::size_t>(b.udzial + m),
                                      new PoleZlotowki(strona, {xUdzialu, y}, {szerokoscUdzialu, 20}, "%"));
            udzial->create();
            udzial->ustaw(0.0, 6, false);
            nazwij(udzial, miesiac + "Udział");
            kwota(b.przychod + m, xPrzychodu, szerokoscKwoty, y, miesiac + "Przychód");
            kwota(b.koszty + m, xKosztow, doRoku2021 ? szerokoscKwoty : 105, y, miesiac + "Koszty");
            if (doRoku2021) {
                kwota(b.zus + m, xZUS, 50, y, miesiac + "ZUS");
                kwota(b.zdrowotne + m, xZdrowotnych, 50, y, miesiac + "Ub. zd.");
            }
        }
    }
    // A PIT-5P setting before 2022 clears and locks the other activities; the two forms of
    // taxation stay open.
    if (fakty_.inneDzialalnosciZablokowane())
        for (int slot = 178; slot <= 305; ++slot)
            if (PoleEdycyjne* p = Pole[static_cast<std::size_t>(slot)]) {
                if (dynamic_cast<PoleZlotowki*>(p) != nullptr)
                    p->ustawDana(Wartosc(0.0));
                else
                    p->ustawDana(Wartosc(std::string()));
                p->disable();
            }
}

// Tab 6: the rental settled in the personal return (up to 2022) and the registered rental.
void EdycjaWspolnikow::tworzZakladkeNajmu(int y0)
{
    using namespace edycja_wspolnikow;
    QWidget* strona = oGrupaZakladek->Zakladka(6);
    const bool zwrotem = fakty_.rok <= 2022;
    auto udzial = [&](int slot, int x, int y, int pomoc) {
        auto* p =
            Pole.ustaw(static_cast<std::size_t>(slot), new PoleZlotowki(strona, {x, y}, {SZEROKOSC_UDZIALU, 20}, "%"));
        p->create(Wartosc(pomoc));
        p->ustaw(0.0, 6, false);
    };
    if (zwrotem) {
        int y = y0 + 20;
        new Napis(strona, {10, y}, "PIT-5");
        Pole.ustaw(310, new PoleZaznaczenia(strona, {190, y}, "Najem prywatny"))
            ->create(Wartosc("Zazna jeżeli wprowadzane kwoty mają dotyczyć najmu prywatnego."));
        y -= 30;
        new Napis(strona, {10, y}, "Źródło przychodu");
        Pole.ustaw(152, new PoleTekstowe(strona, {190, y}, {190, 20}, 60))->create(Wartosc(1166));
        y -= 30;
        new Napis(strona, {10, y + 10}, "Miejsce położenia");
        new Napis(strona, {10, y - 5}, "źródła przychodu");
        Pole.ustaw(153, new PoleTekstowe(strona, {190, y}, {190, 20}, 60))->create(Wartosc(1167));
        y -= 30;
        new Napis(strona, {100, y}, "Udział");
        new Napis(strona, {195, y}, "Przychód");
        new Napis(strona, {285, y}, "Koszty");
        for (int m = 1; m <= 12; ++m) {
            y -= 30;
            new Napis(strona, {10, y}, nazwaMiesiaca(m));
            udzial(88 + m, 100, y, 360);
            for (const auto& [baza, x, pomoc] : {std::tuple{100, 195, 361}, std::tuple{112, 285, 362}}) {
                auto* p = Pole.ustaw(static_cast<std::size_t>(baza + m), new PoleZlotowki(strona, {x, y}, {70, 20}));
                p->create(Wartosc(pomoc));
            }
        }
    }
    const int d = zwrotem ? 380 : 10;
    int y = y0 + 20;
    new Napis(strona, {d + 10, y}, "Ewidencja najmu");
    y -= 30;
    new Napis(strona, {d + 10, y}, "Źródło przychodu");
    Pole.ustaw(154, new PoleTekstowe(strona, {d + 200, y}, {190, 20}, 60))->create(Wartosc(1168));
    y -= 30;
    new Napis(strona, {d + 10, y + 10}, "Miejsce położenia");
    new Napis(strona, {d + 10, y - 5}, "źródła przychodu");
    Pole.ustaw(155, new PoleTekstowe(strona, {d + 200, y}, {190, 20}, 60))->create(Wartosc(1169));
    y -= 30;
    new Napis(strona, {d + 100, y}, "Udział");
    for (int m = 1; m <= 12; ++m) {
        y -= 30;
        new Napis(strona, {d + 10, y}, nazwaMiesiaca(m));
        udzial(139 + m, d + 100, y, 1165);
    }
}

// Tab 7: the partner as a ZUS contribution payer, typed as plain text and copied on demand
// from tab 1 by "Wypełnij".
void EdycjaWspolnikow::tworzZakladkePlatnika(int y0)
{
    QWidget* strona = oGrupaZakladek->Zakladka(7);
    int y = y0 + 20;
    auto* wypelnij = new PrzyciskZIkona(strona, Pozycja{120, y}, {100, 25}, "Wypełnij", 117);
    wypelnij->activate = [this](PrzyciskZIkona&) { kopiujDoZusPlatnika(); };
    y -= 30;
    new Napis(strona, {10, y}, "Nazwa skrócona");
    Pole.ustaw(165, new PoleTekstowe(strona, {120, y}, {590, 20}, 31))->create(Wartosc(2001));
    y -= 30;
    // The payer's numbers are identifiers: a paste is cleaned as in the person's own fields.
    const auto identyfikator = [&](std::size_t slot, Pozycja pozycja, int dlugosc, const char* znaki, int pomoc) {
        auto* pole = Pole.ustaw(slot, new PoleTekstowe(strona, pozycja, {240, 20}, dlugosc));
        pole->dozwoloneZnaki(QString::fromLatin1(znaki));
        pole->create(Wartosc(pomoc));
    };
    new Napis(strona, {10, y}, "NIP");
    identyfikator(166, {120, y}, 15, "[0-9A-Za-z -]", 2002);
    new Napis(strona, {370, y}, "REGON");
    identyfikator(167, {470, y}, 14, "[0-9]", 2003);
    y -= 30;
    new Napis(strona, {10, y}, "PESEL");
    identyfikator(168, {120, y}, 11, "[0-9]", 2004);
    y -= 30;
    new Napis(strona, {10, y}, "Rodzaj dokumentu");
    auto* rodzaj = Pole.ustaw(169, new PoleZwijane(strona, {120, y - 180}, {240, 200}));
    rodzaj->create(Wartosc(2005));
    for (const char* pozycja : {"Brak", "Dowód osobisty", "Paszport"})
        rodzaj->addItem(pozycja);
    rodzaj->ustawDana(Wartosc(1));
    rodzaj->itemSelected = [this] { zmianaRodzajuDokumentuZUS(); };
    new Napis(strona, {370, y}, "Seria i numer");
    Pole.ustaw(170, new PoleTekstowe(strona, {470, y}, {240, 20}, 9))->create(Wartosc(2006));
    y -= 30;
    new Napis(strona, {10, y}, "Nazwisko");
    auto* nazwisko = Pole.ustaw(171, new PoleTekstowe(strona, {120, y}, {240, 20}, 31));
    nazwisko->create(Wartosc(2007));
    nazwisko->bZmiana = [this] { zmianaRodzajuDokumentuZUS(); };
    new Napis(strona, {370, y}, "Imię pierwsze");
    auto* imie = Pole.ustaw(172, new PoleTekstowe(strona, {470, y}, {240, 20}, 22));
    imie->create(Wartosc(2008));
    imie->bZmiana = [this] { zmianaRodzajuDokumentuZUS(); };
    y -= 30;
    new Napis(strona, {10, y}, "Data urodzenia");
    Pole.ustaw(173, new PoleDaty(strona, {120, y}))->create(Wartosc(2009));
}

// ---- by name ----

namespace {

// EdycjaWspolnikow():new(...) by name: the editor, or an object without a window (its
// oGrupaZakladek NIL) when another partner editor is open.
class ObiektEdycjiWspolnikow : public Obiekt {
public:
    explicit ObiektEdycjiWspolnikow(EdycjaWspolnikow* e) : edytor_(e) {}
    std::string nazwaKlasy() const override { return "EdycjaWspolnikow"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override
    {
        const std::string m = UPPER(std::string(metoda));
        if (m == "OGRUPAZAKLADEK") {
            if (!edytor_ || edytor_->oGrupaZakladek == nullptr) return {};
            return Wartosc(ObiektPtr(shared_from_this()));
        }
        if (m == "USTAWAKTYWNA") {
            if (edytor_ && edytor_->oGrupaZakladek != nullptr)
                edytor_->oGrupaZakladek->UstawAktywna(static_cast<int>(argument(argumenty, 0).liczbaLubZero()));
            return {};
        }
        if (m == "DESTROY") {
            if (edytor_) edytor_->destroy();
            return {};
        }
        if (m == "TITLE") return edytor_ ? Wartosc(edytor_->title()) : Wartosc();
        return Obiekt::wyslij(metoda, argumenty);
    }

private:
    QPointer<EdycjaWspolnikow> edytor_;
};

} // namespace

void EdycjaWspolnikow::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("EdycjaWspolnikow", [](Argumenty a) -> ObiektPtr {
        const Wartosc& rekord = argument(a, 2);
        const Wartosc& dodawanie = argument(a, 4);
        EdycjaWspolnikow* e = nowe(argument(a, 0).jestTekstem() ? argument(a, 0).tekst() : std::string(), nullptr,
                                   rekord.jestLiczba() ? static_cast<long>(rekord.liczba()) : -1, nullptr,
                                   dodawanie.jestLogiczna() ? std::optional<bool>(dodawanie.logiczna()) : std::nullopt);
        return std::make_shared<ObiektEdycjiWspolnikow>(e);
    });
    r.metodaKlasy("EdycjaWspolnikow", "nLiczbaInstancji",
                  [](Argumenty) { return liczbaInstancji ? Wartosc(*liczbaInstancji) : Wartosc(); });
    // The start finishes a save a killed run left between its rows (the shell reaches it so).
    r.metodaKlasy("EdycjaWspolnikow", "dokonczPrzerwanyZapis",
                  [](Argumenty) { return Wartosc(dokonczPrzerwanyZapis()); });
    // The windows of the partner's contribution settings, reached by name too.
    OknoOkresowZwolnieniaWspolnika::zarejestrujKlase();
    PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika::zarejestrujKlase();
}

} // namespace jx
