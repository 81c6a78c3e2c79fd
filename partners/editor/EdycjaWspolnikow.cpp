#include "EdycjaWspolnikow.h"

#include "DpiScale.h"
#include "GlowneOkno.h"
#include "GrupaZakladek.h"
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
#include "years/PESEL.h"
#include "years/Wspolnik.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>

#include <set>

namespace jx {

namespace {

// The class variable nLiczbaInstancji: NIL until the first init. Windows live on the GUI
// thread only, so a plain variable serves.
std::optional<int> liczbaInstancji;

constexpr int KLAWISZ_F5 = KLAWISZ_F1 + 4;
constexpr int KLAWISZ_F6 = KLAWISZ_F1 + 5;

// A month's name as the program shows it (the public MiesiacE when the program has set it).
std::string nazwaMiesiaca(int miesiac)
{
    static const char* const nazwy[] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień",    "Maj",      "Czerwiec",
                                        "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};
    const Wartosc publiczne = ZmiennePubliczne::pobierz("MiesiacE");
    if (publiczne.jestTablica() && static_cast<std::size_t>(miesiac) <= publiczne.tablica()->size())
        return (*publiczne.tablica())[static_cast<std::size_t>(miesiac - 1)].jakoTekst();
    return nazwy[miesiac - 1];
}

std::string miesiacMalymi(int miesiac)
{
    return LOWER(nazwaMiesiaca(miesiac));
}

std::string pustyTekst(const Wartosc& w)
{
    return w.jestTekstem() ? w.tekst() : std::string();
}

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
    if (!e->init(tytul, std::move(obszar), rekord, przegladarka, dodawanie)) {
        delete e;
        return nullptr;
    }
    return e;
}

// ---- the ZUS side: the monthly table, the base entry and the exemption periods ----
// The form gets its ZUS table with the ZUS tab; until then there is nothing to compute.

void EdycjaWspolnikow::obliczZUSWspolnika() {}

void EdycjaWspolnikow::autoObliczZUSWspolnika()
{
    if (lBlokujAutoObliczZUSWspolnika) return;
    obliczZUSWspolnika();
}

void EdycjaWspolnikow::MenuWprowadzZUS() {}

void EdycjaWspolnikow::WprowadzZUS(int) {}

void EdycjaWspolnikow::OtworzOkresyZwolnienia()
{
    QPointer<EdycjaWspolnikow> ja(this);
    OknoOkresowZwolnieniaWspolnika::nowe(aOkresyZwolnienia, [ja](const auto& okresy) {
        if (ja) ja->WprowadzOkresyZwolnienia(okresy);
    });
}

void EdycjaWspolnikow::OtworzUstawieniaUbezpieczeniaZdrowotnego()
{
    QPointer<EdycjaWspolnikow> ja(this);
    PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika::otworzOkno(aTabelaZUS, [ja] {
        if (ja) ja->zmienionoTabeleZUS_ = true;
    });
}

void EdycjaWspolnikow::WprowadzOkresyZwolnienia(const std::vector<podstawy::Wspolnik::OkresZwolnienia>& okresy)
{
    aOkresyZwolnienia = okresy;
    aktualizujPrzyciskOkresyZwolnienia();
    autoObliczZUSWspolnika();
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
    OknoEdycji::init(tytul, std::move(obszar), rekord, przegladarka);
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

EdycjaWspolnikow* EdycjaWspolnikow::nowyWspolnik()
{
    destroy();
    return nowe("Nowy wspólnik");
}

// Printing needs the print library's partner sheet, which the program does not have yet.
void EdycjaWspolnikow::Drukuj()
{
    POWIADOMIENIE("Funkcja \"Drukuj\" nie jest jeszcze dostępna w tej wersji programu.");
}

// ---- field handlers ----

void EdycjaWspolnikow::zmianaPESELu()
{
    PoleEdycyjne* pesel = Pole[PESEL];
    PoleEdycyjne* urodzenie = Pole[DATAURODZE];
    if (pesel == nullptr || urodzenie == nullptr) return;
    const std::string numer = ALLTRIM(pesel->pobierzDana().jakoTekst());
    if (LEN(numer) != 11) return;
    const Data zPeselu = podstawy::PESEL::data(numer);
    const Wartosc obecna = urodzenie->pobierzDana();
    const Data dotychczasowa = obecna.jestData() ? obecna.data() : Data();
    if (zPeselu == dotychczasowa) return;
    const bool pytanie =
        dotychczasowa.pusta()
            ? PYTANIE("Czy chcesz wprowadzić datę urodzenia na podstawie numeru PESEL?")
            : PYTANIE("Wprowadzony PESEL różni się od wcześniej wprowadzonej daty urodzenia, czy chcesz zmienić datę "
                      "urodzenia na podstawie numeru PESEL?");
    if (pytanie && zPeselu != Data::dzis()) urodzenie->ustawDana(Wartosc(zPeselu));
}

void EdycjaWspolnikow::zmianaNIPu()
{
    auto* nip = Pole.jako<PoleNIPu>(NIP);
    if (nip == nullptr) return;
    const Wartosc numer = nip->pobierzDana();
    if (auto* mikro = Pole.jako<PoleMikrorachunku>(17)) {
        // The field keeps its own number; only a blank one, or the one derived from the NIP it
        // knew, follows the new NIP.
        const std::string obecny = ALLTRIM(pustyTekst(mikro->pobierzDana()));
        if (obecny.empty() || obecny == PoleMikrorachunku::tekstDla(Wartosc(), Wartosc(nipMikrorachunku_)))
            mikro->ustawDana(Wartosc(), numer);
        nipMikrorachunku_ = ALLTRIM(pustyTekst(numer));
    }
    if (auto* nrs = Pole.jako<PoleMikrorachunku>(159)) nrs->ustawDana(Wartosc(), numer);
}

void EdycjaWspolnikow::zmianaDatyUrodzenia()
{
    PoleEdycyjne* pesel = Pole[PESEL];
    PoleEdycyjne* urodzenie = Pole[DATAURODZE];
    if (pesel == nullptr || urodzenie == nullptr) return;
    const std::string numer = ALLTRIM(pesel->pobierzDana().jakoTekst());
    const Wartosc data = urodzenie->pobierzDana();
    if (numer.empty() || !data.jestData() || data.data().pusta()) return;
    if (data.data() == podstawy::PESEL::data(numer)) return;
    if (PYTANIE("Wprowadzona data urodzenia różni się od tej wynikającej z PESEL. Czy wyczyścić pole PESEL?"))
        pesel->ustawDana(Wartosc(std::string()));
}

// PIT-5L (flat rate) has no tax-free amount and no middle-class relief, but allows the
// return to the scale and rental-only settlement; the other forms the reverse. A pick
// of a form ticks or unticks both reliefs, whatever the user had chosen before.
void EdycjaWspolnikow::zmianaRozliczeniaPodatkuDochodowego()
{
    odswiezZUS();
    const auto* forma = Pole.jako<PoleZwijane>(88);
    const bool liniowy = forma != nullptr && forma->pobierzZawartosc() == PoleRozliczeniePodatkuDochodowego::PIT5L;
    PoleEdycyjne* powrot = Pole[313];
    PoleEdycyjne* ulga = Pole[174];
    PoleEdycyjne* ulgaKlasySredniej = Pole[87];
    PoleEdycyjne* tylkoNajem = Pole[156];
    auto wlacz = [](PoleEdycyjne* p, bool wlaczone) {
        if (p == nullptr) return;
        if (wlaczone) {
            p->enable();
        } else {
            p->disable();
        }
    };
    auto zaznacz = [](PoleEdycyjne* p, bool zaznaczone) {
        if (p != nullptr) p->ustawDana(Wartosc(zaznaczone));
    };
    if (liniowy) {
        wlacz(powrot, true);
        wlacz(ulga, false);
        wlacz(ulgaKlasySredniej, false);
        zaznacz(ulga, false);
        zaznacz(ulgaKlasySredniej, false);
        wlacz(tylkoNajem, true);
    } else {
        wlacz(powrot, false);
        zaznacz(powrot, false);
        wlacz(ulga, true);
        wlacz(ulgaKlasySredniej, true);
        zaznacz(ulga, true);
        zaznacz(ulgaKlasySredniej, true);
        wlacz(tylkoNajem, false);
        zaznacz(tylkoNajem, false);
    }
}

// The handlers of the ZUS choices act on fields of the ZUS tab; with none of those
// fields on the form there is nothing for them to do.
void EdycjaWspolnikow::zmianaWakacjiSkladkowych() {}
void EdycjaWspolnikow::zmianaObliczajUbezpieczenieZdrowotneAutomatycznie() {}
void EdycjaWspolnikow::zmianaKoduTytuluUbezpieczenia() {}

void EdycjaWspolnikow::zmianaDatyRozpoczeciaDzialalnosci()
{
    autoObliczZUSWspolnika();
}

// ---- the form ----

void EdycjaWspolnikow::TworzPola()
{
    fakty_ = FaktyFormy::biezace();
    // The NIP field checks its number by the identifiers library's rule.
    if (!PoleNIPu::sprawdzenie)
        PoleNIPu::sprawdzenie = [](const std::string& n) {
            return podstawy::NIP::crc(podstawy::NIP::normalizuj(n, true));
        };
    // The micro-account field derives its number from the NIP by the same library.
    if (!PoleMikrorachunku::generowanie)
        PoleMikrorachunku::generowanie = [](const std::string& n) { return podstawy::MikroRachunek::generuj(n); };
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
        dodajPrzycisk("   Księguj ZUS", 10, KLAWISZ_F6, 1648)->activate = [this](PrzyciskZIkona&) {
            ZapiszZmiany();
            // The posting belongs to the tax-book library, reached by name.
            auto& rejestr = RejestrKlas::instancja();
            if (rejestr.istnieje("KsiegowanieZUS"))
                rejestr.utworz("KsiegowanieZUS");
            else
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
    new Napis(strona, {10, y}, "Urząd skarbowy");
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
    new Napis(strona, {465, y + 2}, "PESEL");
    auto* pesel = Pole.ustaw(PESEL, new PoleTekstowe(strona, {515, y}, {105, 20}, 11));
    pesel->linia()->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), pesel->linia()));
    pesel->create(Wartosc(377));
    pesel->wymagane();
    pesel->bZmiana = [this] { zmianaPESELu(); };

    y -= 30;
    new Napis(strona, {10, y}, "Mikrorachunek");
    Pole.ustaw(17, new PoleMikrorachunku(strona, {100, y}, {230, 20}))->create();
    y -= 30;
    new Napis(strona, {10, y + 10}, "Numer dowodu");
    new Napis(strona, {10, y - 5}, "osobistego");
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
    Pole.ustaw(126, new PoleTekstowe(strona, {450, y}, {200, 20}, 52))->create(Wartosc(379));

    // Tab 3: the exemption periods and the months' health settings, the two windows of
    // the partner's contribution table, side by side at the top of the tab.
    QWidget* zus = oGrupaZakladek->Zakladka(3);
    const int c = (w - 35 - 10) / 2;
    const int b = std::min(150, c / 2 - 10);
    oPrzyciskOkresyZwolnienia =
        new PrzyciskZIkona(zus, Pozycja{10 + b + 10, y0 + 20 - 2}, {b, 25}, "Okresy zwolnienia", 1);
    oPrzyciskOkresyZwolnienia->helpLink = Wartosc("Naciśnij jeśli chcesz wprowadzić okresy zwolnienia dla właściciela");
    oPrzyciskOkresyZwolnienia->activate = [this](PrzyciskZIkona&) { OtworzOkresyZwolnienia(); };
    oPrzyciskUbezpieczenieZdrowotne =
        new PrzyciskZIkona(zus, Pozycja{10 + 2 * (b + 10), y0 + 20 - 2}, {b, 25}, "Składka zdrowotna", 8);
    oPrzyciskUbezpieczenieZdrowotne->helpLink =
        Wartosc("Naciśnij jeśli chcesz wybrać sposób obliczania składki zdrowotnej w poszczególnych miesiącach");
    oPrzyciskUbezpieczenieZdrowotne->activate = [this](PrzyciskZIkona&) { OtworzUstawieniaUbezpieczeniaZdrowotnego(); };

    // Tab 2: the share over the year, one field without a label; it exists and is saved also
    // when the tab is hidden for a single owner.
    oPoleUdzialu = new PoleUdzialuWspolnika(oGrupaZakladek->Zakladka(2), {10, 10}, {340, y0 + 30});
    oPoleUdzialu->create();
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
        for (const auto& [baza, x, pomoc] : {std::tuple{40, 540, Wartosc(359)}, std::tuple{316, 650, Wartosc()}})
            for (int m = 1; m <= 12; ++m) {
                auto* p = Pole.ustaw(static_cast<std::size_t>(baza + m),
                                     new PoleZlotowki(strona, {x, y0 - 10 - 30 * m}, {90, 20}));
                p->create(pomoc);
                p->ustaw(0.0, 2, true);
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
        const int xp = b.x + 135; // the fields' column: 145 or 535
        int y = y0 + 20;
        new Napis(strona, {b.x, y}, "NIP");
        Pole.ustaw(static_cast<std::size_t>(b.nip), new PoleNIPu(strona, {xp, y}))->create();
        y -= 25;
        new Napis(strona, {b.x, y}, "REGON");
        Pole.ustaw(static_cast<std::size_t>(b.regon), new PoleREGONu(strona, {xp, y}, {155, 20}))->create();
        y -= 25;
        new Napis(strona, {b.x, y + 10}, "Forma");
        new Napis(strona, {b.x, y - 5}, "opodatkowania");
        auto* forma = Pole.ustaw(static_cast<std::size_t>(b.forma), new PoleZwijane(strona, {xp, y - 180}, {230, 200}));
        forma->create();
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
        y -= 25;
        new Napis(strona, {b.x, y + 10}, "Miejsce prowadzenia");
        new Napis(strona, {b.x, y - 5}, "działalności");
        Pole.ustaw(static_cast<std::size_t>(b.miejsce), new PoleTekstowe(strona, {xp, y}, {230, 20}, 60))->create();
        y -= 25;
        // Up to 2021 five quantities a month; from 2022 the contributions go and the amounts widen.
        const int szerokoscKwoty = doRoku2021 ? 60 : 110;
        const int xKosztow = b.x + (doRoku2021 ? 200 : 255);
        new Napis(strona, {b.x + 60, y}, "Udział");
        new Napis(strona, {xp, y}, "Przychód");
        new Napis(strona, {xKosztow, y}, "Koszty");
        if (doRoku2021) {
            new Napis(strona, {b.x + 265, y}, "ZUS");
            new Napis(strona, {b.x + 320, y}, "Ub. zd.");
        }
        auto kwota = [&](int slot, int x, int szerokosc, int wiersz) {
            auto* p =
                Pole.ustaw(static_cast<std::size_t>(slot), new PoleZlotowki(strona, {x, wiersz}, {szerokosc, 20}, ""));
            p->create();
            p->ustaw(0.0, 2, true);
        };
        for (int m = 1; m <= 12; ++m) {
            y -= 30;
            new Napis(strona, {b.x, y}, nazwaMiesiaca(m));
            auto* udzial = Pole.ustaw(static_cast<std::size_t>(b.udzial + m),
                                      new PoleZlotowki(strona, {b.x + 60, y}, {60, 20}, "%"));
            udzial->create();
            udzial->ustaw(0.0, 6, false);
            kwota(b.przychod + m, xp, szerokoscKwoty, y);
            kwota(b.koszty + m, xKosztow, szerokoscKwoty, y);
            if (doRoku2021) {
                kwota(b.zus + m, b.x + 265, 50, y);
                kwota(b.zdrowotne + m, b.x + 320, 50, y);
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
    QWidget* strona = oGrupaZakladek->Zakladka(6);
    const bool zwrotem = fakty_.rok <= 2022;
    auto udzial = [&](int slot, int x, int y, int pomoc) {
        auto* p = Pole.ustaw(static_cast<std::size_t>(slot), new PoleZlotowki(strona, {x, y}, {60, 20}, "%"));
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
        new Napis(strona, {180, y}, "Przychód");
        new Napis(strona, {280, y}, "Koszty");
        for (int m = 1; m <= 12; ++m) {
            y -= 30;
            new Napis(strona, {10, y}, nazwaMiesiaca(m));
            udzial(88 + m, 100, y, 360);
            for (const auto& [baza, x, pomoc] : {std::tuple{100, 180, 361}, std::tuple{112, 280, 362}}) {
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
    new Napis(strona, {10, y}, "NIP");
    Pole.ustaw(166, new PoleTekstowe(strona, {120, y}, {240, 20}, 15))->create(Wartosc(2002));
    new Napis(strona, {370, y}, "REGON");
    Pole.ustaw(167, new PoleTekstowe(strona, {470, y}, {240, 20}, 14))->create(Wartosc(2003));
    y -= 30;
    new Napis(strona, {10, y}, "PESEL");
    Pole.ustaw(168, new PoleTekstowe(strona, {120, y}, {240, 20}, 11))->create(Wartosc(2004));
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

void EdycjaWspolnikow::ustawWartoscSlotu(const OpisSlotu& opis, const ZbiorRekordow& wiersz)
{
    PoleEdycyjne* pole = Pole[static_cast<std::size_t>(opis.slot)];
    if (pole == nullptr || opis.tabela != Tabela::Wspolnik || opis.kolumny.empty()) return;
    const std::string& kolumna = opis.kolumny.front().nazwa;
    if (!wiersz.maPole(kolumna)) return;
    const Wartosc w = wiersz.pole(kolumna);
    switch (opis.kodowanie) {
    case Kodowanie::Wprost:
        pole->ustawDana(w.jestTekstem() ? Wartosc(RTRIM(w.tekst())) : w);
        break;
    case Kodowanie::BezKoncowychSpacji:
        pole->ustawDana(Wartosc(RTRIM(pustyTekst(w))));
        break;
    case Kodowanie::Zanegowane:
        pole->ustawDana(Wartosc(!w.jakoLogiczna()));
        break;
    case Kodowanie::PozycjaMinusJeden:
        pole->ustawDana(Wartosc(w.jakoLiczba() + 1));
        break;
    case Kodowanie::NumerZKodemKraju:
        if (auto* nip = dynamic_cast<PoleNIPu*>(pole)) {
            const std::string kod = wiersz.maPole("NIP_KOD") ? ALLTRIM(pustyTekst(wiersz.pole("NIP_KOD"))) : "";
            nip->ustawDana(Wartosc(RTRIM(pustyTekst(w))), Wartosc(kod));
        }
        break;
    case Kodowanie::ZaznaczonyGdyNiePusty: {
        // The check box stands for an amount in its column; the amount field beside it shows.
        const bool jest = w.jestLiczba() ? w.liczba() != 0 : !ALLTRIM(pustyTekst(w)).empty();
        pole->ustawDana(Wartosc(jest));
        if (PoleEdycyjne* kwota = Pole[static_cast<std::size_t>(opis.slot + 1)]) kwota->setVisible(jest);
        break;
    }
    case Kodowanie::KwotaZaznaczenia:
        pole->ustawDana(w.jestLiczba() ? w : Wartosc(0.0));
        break;
    case Kodowanie::FormaInnejDzialalnosci: {
        // A blank column stands for the form derived from the company.
        const std::string forma =
            ALLTRIM(opis.slot == 329 ? podstawy::Wspolnik::D1FORMA() : podstawy::Wspolnik::D2FORMA());
        formyZaladowane_[opis.slot == 329 ? 0 : 1] = forma;
        pole->ustawDana(Wartosc(forma));
        break;
    }
    case Kodowanie::KontoZNipem:
        if (auto* konto = dynamic_cast<PoleMikrorachunku*>(pole)) {
            const Wartosc nip = wiersz.maPole("NIP") ? wiersz.pole("NIP") : Wartosc();
            konto->ustawDana(w, nip);
            if (opis.slot == 17) nipMikrorachunku_ = ALLTRIM(pustyTekst(nip));
        }
        break;
    default:
        // The fields of the other encodings come with the tabs that hold them, and load
        // their columns themselves.
        break;
    }
}

namespace {

bool zapisywanyWprost(Kodowanie k)
{
    return k == Kodowanie::Wprost || k == Kodowanie::BezKoncowychSpacji || k == Kodowanie::Zanegowane ||
           k == Kodowanie::PozycjaMinusJeden || k == Kodowanie::NumerZKodemKraju || k == Kodowanie::KontoZNipem ||
           k == Kodowanie::FormaInnejDzialalnosci || k == Kodowanie::KwotaZaznaczenia;
}

bool rowne(const Wartosc& a, const Wartosc& b)
{
    if (a.jestTekstem() || b.jestTekstem()) return ALLTRIM(pustyTekst(a)) == ALLTRIM(pustyTekst(b));
    if (a.pusta() && b.pusta()) return true;
    if (a.jestData() && b.jestData()) return a.data() == b.data();
    if (a.jestLogiczna() || b.jestLogiczna()) return a.jakoLogiczna() == b.jakoLogiczna();
    return a.jakoLiczba() == b.jakoLiczba();
}

} // namespace

void EdycjaWspolnikow::WypelnijPola()
{
    lBlokujAutoObliczZUSWspolnika = true;
    dDataRozpoczeciaDzialalnosci = Data();
    cDzialalnoscZawieszona.clear();
    nipMikrorachunku_.clear();
    pokazanePoZaladowaniu_.clear();
    formyZaladowane_[0].clear();
    formyZaladowane_[1].clear();
    if (WorkSpace && !nowyRekord()) {
        for (const OpisSlotu& opis : slotyWspolnika())
            if (!slotZablokowany(opis.slot, fakty_)) ustawWartoscSlotu(opis, *WorkSpace);
        zmianaNIPu();
        // A stored value that its field cannot show (a return form no longer offered in the
        // year, a choice outside the list) is shown as the field's nearest; opening the row
        // is no change, so the change test starts from what the form shows.
        for (const OpisSlotu& opis : slotyWspolnika()) {
            if (Pole[static_cast<std::size_t>(opis.slot)] == nullptr || opis.tabela != Tabela::Wspolnik ||
                opis.kolumny.size() != 1 || !zapisywanyWprost(opis.kodowanie) || slotZablokowany(opis.slot, fakty_) ||
                !WorkSpace->maPole(opis.kolumny.front().nazwa))
                continue;
            const Wartosc pokazana = wartoscSlotuDoZapisu(opis, 0);
            if (!rowne(pokazana, WorkSpace->pole(opis.kolumny.front().nazwa)))
                pokazanePoZaladowaniu_[opis.slot] = pokazana;
        }
        aOkresyZwolnienia = podstawy::Wspolnik::okresyZwolnieniaZXML(
            WorkSpace->maPole("OKR_ZWOL") ? pustyTekst(WorkSpace->pole("OKR_ZWOL")) : std::string());
        ZusWspolnika zus;
        zus.nRok = fakty_.rok;
        if (WorkSpace->maPole("ZUS_WSP")) zus.fromXML(pustyTekst(WorkSpace->pole("ZUS_WSP")));
        aTabelaZUS = zus.toArray().tablica();
    } else {
        // A new row starts empty, except the choices whose first value the form sets.
        static const std::set<int> ustawianePrzezFormularz = {161, 162, 163, 169, 176, 312, 316, 329, 330, 335, 339};
        for (const OpisSlotu& opis : slotyWspolnika())
            if (PoleEdycyjne* p = Pole[static_cast<std::size_t>(opis.slot)];
                p != nullptr && opis.slot != DATAURODZE && !ustawianePrzezFormularz.count(opis.slot))
                p->ustawDana(Wartosc(std::string()));
        aOkresyZwolnienia.clear();
        aTabelaZUS = ZusWspolnika().toArray().tablica();
    }
    zmienionoTabeleZUS_ = false;
    aktualizujPrzyciskOkresyZwolnienia();
    if (oPoleUdzialu != nullptr) {
        if (WorkSpace && !nowyRekord()) oPoleUdzialu->wypelnijPola(*WorkSpace);
        if (fakty_.iloscOsobFizycznych <= 1 && fakty_.formaPrawna != "P") oPoleUdzialu->ustawDlaJednejOsoby();
        udzialyPoZaladowaniu_ = podstawy::Wspolnik::kolumnyUdzialu(oPoleUdzialu->lista());
    }
    lBlokujAutoObliczZUSWspolnika = false;
}

Wartosc EdycjaWspolnikow::wartoscSlotuDoZapisu(const OpisSlotu& opis, std::size_t kolumna) const
{
    const PoleEdycyjne* pole = Pole[static_cast<std::size_t>(opis.slot)];
    const Wartosc w = pole->pobierzDana();
    switch (opis.kodowanie) {
    case Kodowanie::Wprost:
        return w.jestTekstem() ? Wartosc(ALLTRIM(w.tekst())) : w;
    case Kodowanie::BezKoncowychSpacji:
        return Wartosc(RTRIM(pustyTekst(w)));
    case Kodowanie::Zanegowane:
        return Wartosc(!w.jakoLogiczna());
    case Kodowanie::PozycjaMinusJeden:
        return Wartosc(w.jakoLiczba() - 1);
    case Kodowanie::NumerZKodemKraju: {
        const auto* nip = dynamic_cast<const PoleNIPu*>(pole);
        if (kolumna == 1) return Wartosc(nip != nullptr ? nip->pobierzKod() : std::string());
        return Wartosc(ALLTRIM(pustyTekst(w)));
    }
    case Kodowanie::KontoZNipem:
    case Kodowanie::FormaInnejDzialalnosci:
        return Wartosc(ALLTRIM(pustyTekst(w)));
    case Kodowanie::KwotaZaznaczenia: {
        // The check box stands in the slot before the amount.
        const PoleEdycyjne* zaznaczenie = Pole[static_cast<std::size_t>(opis.slot - 1)];
        return zaznaczenie != nullptr && zaznaczenie->pobierzDana().jakoLogiczna() ? Wartosc(w.jakoLiczba())
                                                                                   : Wartosc(0.0);
    }
    default:
        return {};
    }
}

bool EdycjaWspolnikow::SaZmiany()
{
    if (oPoleUdzialu != nullptr) {
        const bool zmienione = WorkSpace && !nowyRekord()
                                   ? oPoleUdzialu->saZmiany(*WorkSpace)
                                   : podstawy::Wspolnik::kolumnyUdzialu(oPoleUdzialu->lista()) != udzialyPoZaladowaniu_;
        if (zmienione) return true;
    }
    for (const OpisSlotu& opis : slotyWspolnika()) {
        const PoleEdycyjne* pole = Pole[static_cast<std::size_t>(opis.slot)];
        if (pole == nullptr || opis.tabela != Tabela::Wspolnik || !zapisywanyWprost(opis.kodowanie) ||
            slotZablokowany(opis.slot, fakty_))
            continue;
        for (std::size_t k = 0; k < opis.kolumny.size(); ++k) {
            const std::string& kolumna = opis.kolumny[k].nazwa;
            const bool zWiersza = WorkSpace && !nowyRekord();
            Wartosc zapisana = zWiersza && WorkSpace->maPole(kolumna) ? WorkSpace->pole(kolumna) : Wartosc();
            // A blank stored account stands for the one derived from the stored NIP.
            if (const auto p = pokazanePoZaladowaniu_.find(opis.slot); p != pokazanePoZaladowaniu_.end() && k == 0)
                zapisana = p->second;
            if (opis.kodowanie == Kodowanie::FormaInnejDzialalnosci && zWiersza &&
                ALLTRIM(pustyTekst(zapisana)).empty())
                zapisana = Wartosc(formyZaladowane_[opis.slot == 329 ? 0 : 1]);
            if (opis.kodowanie == Kodowanie::KontoZNipem)
                zapisana = Wartosc(PoleMikrorachunku::tekstDla(
                    zapisana, zWiersza && WorkSpace->maPole("NIP") ? WorkSpace->pole("NIP") : Wartosc()));
            if (!rowne(wartoscSlotuDoZapisu(opis, k), zapisana)) return true;
        }
    }
    const std::string okresy =
        WorkSpace && !nowyRekord() && WorkSpace->maPole("OKR_ZWOL") ? pustyTekst(WorkSpace->pole("OKR_ZWOL")) : "";
    if (ALLTRIM(podstawy::Wspolnik::okresyZwolnieniaDoXML(okresyZwolnienia())) != ALLTRIM(okresy)) return true;
    return zmienionoTabeleZUS_;
}

void EdycjaWspolnikow::ZapiszZmiany()
{
    if (!WorkSpace) return;
    ZbiorRekordow& wiersz = *WorkSpace;
    for (const OpisSlotu& opis : slotyWspolnika()) {
        if (opis.tabela != Tabela::Wspolnik) continue;
        // A slot locked by PIT-5P shows zeros, not the row: its columns keep what they hold.
        const bool jest = Pole[static_cast<std::size_t>(opis.slot)] != nullptr && !slotZablokowany(opis.slot, fakty_);
        for (std::size_t k = 0; k < opis.kolumny.size(); ++k) {
            const std::string& kolumna = opis.kolumny[k].nazwa;
            if (!wiersz.maPole(kolumna)) continue;
            if (jest && zapisywanyWprost(opis.kodowanie))
                wiersz.ustawPole(kolumna, wartoscSlotuDoZapisu(opis, k));
            else if (opis.falszGdyBrak && !slotIstnieje(opis.slot, fakty_))
                wiersz.ustawPole(kolumna, Wartosc(false));
        }
    }
    if (wiersz.maPole("OKR_ZWOL"))
        wiersz.ustawPole("OKR_ZWOL", Wartosc(podstawy::Wspolnik::okresyZwolnieniaDoXML(okresyZwolnienia())));
    // The table is written only when its settings were edited here: otherwise the stored
    // text of the calculator stays as it is.
    if (zmienionoTabeleZUS_ && wiersz.maPole("ZUS_WSP")) {
        ZusWspolnika zus;
        zus.nRok = fakty_.rok;
        zus.fromXML(pustyTekst(wiersz.pole("ZUS_WSP")));
        if (zus.nRok == 0) zus.nRok = fakty_.rok;
        zus.fromArray(Wartosc(aTabelaZUS));
        wiersz.ustawPole("ZUS_WSP", Wartosc(zus.toXML()));
    }
    if (oPoleUdzialu != nullptr) oPoleUdzialu->zapiszZmiany(wiersz);
    // The row reaches the table and its lock is released before the shares of all the
    // year's partners are summed, so the partners list warns from what was just saved.
    wiersz.odblokujRekord();
    PlanWspolnikow::SprawdzSumeUdzialow();
}

bool EdycjaWspolnikow::PolaWypelnione()
{
    if (oPoleUdzialu != nullptr && !oPoleUdzialu->waliduj()) return false;
    for (int miesiac = 1; miesiac <= 12; ++miesiac) {
        const PoleEdycyjne* udzial = Pole[static_cast<std::size_t>(88 + miesiac)];
        if (udzial != nullptr && udzial->pobierzDana().jakoLiczba() > 100) {
            NieprawidlowePole("Wielkość udziału w najmie w miesiącu " + miesiacMalymi(miesiac) +
                                  " nie może przekraczać 100%",
                              88 + miesiac);
            return false;
        }
    }
    if (Pole[NAZWISKO]->brakWartosci()) {
        NieprawidlowePole("Pole nazwiska nie zostało wypełnione", NAZWISKO);
        return false;
    }
    if (Pole[IMIE]->brakWartosci()) {
        NieprawidlowePole("Pole pierwszego imienia nie zostało wypełnione", IMIE);
        return false;
    }
    if (Pole[PESEL]->brakWartosci()) {
        NieprawidlowePole("Pole PESELu nie zostało wypełnione. Pole to będzie używane do jednoznacznego "
                          "identyfikowania danych osoby. Jeżeli nie chcesz lub nie możesz podać numeru PESEL, podaj "
                          "unikatową dla tej osoby wartość.",
                          PESEL);
        return false;
    }
    // The NIP field's own check: a number that is given must pass its check digit.
    if (const auto* nip = Pole.jako<PoleNIPu>(NIP); nip != nullptr && !nip->poprawny()) {
        NieprawidlowePole("Numer NIP jest nieprawidłowy", NIP);
        return false;
    }
    if (const PoleEdycyjne* kod = Pole[157]) {
        const std::string tytul = ALLTRIM(kod->pobierzDana().jakoTekst());
        if (tytul.empty()) {
            NieprawidlowePole("Pole kodu tytułu ubezpieczenia nie zostało wypełnione.", 157);
            return false;
        }
        if (tytul.rfind("05", 0) != 0 &&
            !PYTANIE("Pole kodu tytułu ubezpieczenia ma wartość " + tytul +
                     ". Proszę sprawdzić czy wartość jest wpisana prawidłowo. Powinien zostać użyty kod osoby "
                     "prowadzącej działalność gospodarczą np. 0510, 0570, 0590."))
            return false;
    }
    return true;
}

// ---- ZUS payer data, registers and copies ----

void EdycjaWspolnikow::zmianaRodzajuDokumentuZUS()
{
    PoleEdycyjne* rodzaj = Pole[169];
    if (rodzaj == nullptr) return;
    if (PoleEdycyjne* numer = Pole[170]) {
        if (rodzaj->pobierzDana().jakoLiczba() == 1) {
            numer->ustawDana(Wartosc(std::string()));
            numer->disable();
        } else {
            numer->enable();
        }
    }
    for (std::size_t n : {171u, 172u, 173u})
        if (PoleEdycyjne* p = Pole[n]) p->enable();
}

void EdycjaWspolnikow::odswiezZUS() {}

// The register entry fills the fields of the identity tab; the form has no register
// look-up of its own yet, so nothing calls these.
void EdycjaWspolnikow::wypelnijZRejestruKontrahentow(const Wartosc&) {}
void EdycjaWspolnikow::poPobieraniuDanych(const Wartosc& wpis)
{
    wypelnijZRejestruKontrahentow(wpis);
}
void EdycjaWspolnikow::kopiujDoZusPlatnika() {}

// ---- feeders of the ZUS calculator: the form's current choices ----

bool EdycjaWspolnikow::ksiegowanieSkladekZUSDoPKPiR() const
{
    const PoleEdycyjne* p = Pole[162];
    return p != nullptr && p->pobierzDana().jakoLogiczna();
}

bool EdycjaWspolnikow::ksiegowanieFPDoPKPiR() const
{
    const PoleEdycyjne* p = Pole[176];
    return p != nullptr && p->pobierzDana().jakoLogiczna();
}

bool EdycjaWspolnikow::ksiegowanieSkladekZdrowotneDoPKPiR() const
{
    const auto* p = Pole.jako<KsiegowanieZdrowotneDoPKPiR>(312);
    return p != nullptr && p->PKPiR_Z();
}

bool EdycjaWspolnikow::dodawanieSkladekZdrowotnychDoKosztow() const
{
    const auto* p = Pole.jako<KsiegowanieZdrowotneDoPKPiR>(312);
    return p != nullptr && p->ZDRO_PIT();
}

void EdycjaWspolnikow::pobierzPrzychodZPoprzedniegoRoku() {}

bool EdycjaWspolnikow::nieObliczajZdrowotnego() const
{
    const PoleEdycyjne* p = Pole[314];
    return p != nullptr && !p->pobierzDana().jakoLogiczna();
}

std::string EdycjaWspolnikow::wakacjeZUS() const
{
    const PoleEdycyjne* p = Pole[334];
    if (p == nullptr) return std::string(12, ' ');
    const std::string miesiace = PADR(pustyTekst(p->pobierzDana()), 12);
    std::string wynik(12, ' ');
    for (std::size_t m = 0; m < 12; ++m)
        if (miesiace[m] == 'T') wynik[m] = 'T';
    return wynik;
}

std::string EdycjaWspolnikow::wakacjeZUSzwolnienieZchorobowego() const
{
    const PoleEdycyjne* wybor = Pole[335];
    std::string wynik(12, ' ');
    if (wybor == nullptr) return wynik;
    const std::string znak = PADR(pustyTekst(wybor->pobierzDana()), 1);
    const std::string miesiace = wakacjeZUS();
    for (std::size_t m = 0; m < 12; ++m)
        if (miesiace[m] == 'T') wynik[m] = znak[0];
    return wynik;
}

std::vector<podstawy::Wspolnik::OkresZwolnienia> EdycjaWspolnikow::okresyZwolnienia() const
{
    return aOkresyZwolnienia;
}

Data EdycjaWspolnikow::dataRozpoczeciaDzialalnosci() const
{
    const PoleEdycyjne* p = Pole[158];
    if (p == nullptr) return {};
    const Wartosc w = p->pobierzDana();
    return w.jestData() ? w.data() : Data();
}

void EdycjaWspolnikow::zmianaFormyOpodatkowaniaInnejDzialalnosci(int dzialalnosc)
{
    if (dzialalnosc != 1 && dzialalnosc != 2) return;
    const PoleEdycyjne* forma = Pole[dzialalnosc == 1 ? 329u : 330u];
    if (forma == nullptr) return;
    const std::string kod = ALLTRIM(forma->pobierzDana().jakoTekst());
    // Revenue, costs, ZUS and health of the month: which the form of taxation keeps.
    bool wlaczone[4] = {false, false, false, false};
    if (kod == "PIT5" || kod == "PIT5L")
        wlaczone[0] = wlaczone[1] = wlaczone[2] = wlaczone[3] = true;
    else if (kod == "RYCZALT")
        wlaczone[0] = true;
    else if (kod != "KARTA" && kod != "BEZ" && kod != "SP_KOM" && kod != "SP_ZOO")
        return;
    const int podstawy1[4] = {189, 201, 213, 225};
    const int podstawy2[4] = {253, 265, 277, 289};
    const int* podstawa = dzialalnosc == 1 ? podstawy1 : podstawy2;
    for (int m = 1; m <= 12; ++m)
        for (int i = 0; i < 4; ++i) {
            PoleEdycyjne* p = Pole[static_cast<std::size_t>(podstawa[i] + m)];
            if (p == nullptr) continue;
            if (wlaczone[i]) {
                p->enable();
            } else {
                p->ustawDana(Wartosc(0.0));
                p->disable();
            }
        }
}

void EdycjaWspolnikow::ustawFeederyDla(Obiekt& cel)
{
    QPointer<EdycjaWspolnikow> ja(this);
    auto blok = [ja](auto odczyt) {
        return Wartosc(blokZ([ja, odczyt](Argumenty) { return ja ? odczyt(*ja) : Wartosc(); }));
    };
    cel.ustaw("ksiegowanieSkladekZUSDoPKPiR",
              blok([](EdycjaWspolnikow& e) { return Wartosc(e.ksiegowanieSkladekZUSDoPKPiR()); }));
    cel.ustaw("ksiegowanieFPDoPKPiR", blok([](EdycjaWspolnikow& e) { return Wartosc(e.ksiegowanieFPDoPKPiR()); }));
    cel.ustaw("ksiegowanieSkladekZdrowotneDoPKPiR",
              blok([](EdycjaWspolnikow& e) { return Wartosc(e.ksiegowanieSkladekZdrowotneDoPKPiR()); }));
    cel.ustaw("dodawanieSkladekZdrowotnychDoKosztow",
              blok([](EdycjaWspolnikow& e) { return Wartosc(e.dodawanieSkladekZdrowotnychDoKosztow()); }));
    cel.ustaw("skladkiOdliczaneWDanymMiesiacu", blok([](EdycjaWspolnikow& e) {
                  const PoleEdycyjne* p = e.Pole[163];
                  return p != nullptr ? p->pobierzDana() : Wartosc(false);
              }));
    cel.ustaw("nieObliczajZdrowotnego", blok([](EdycjaWspolnikow& e) { return Wartosc(e.nieObliczajZdrowotnego()); }));
    cel.ustaw("wakacjeZUS", blok([](EdycjaWspolnikow& e) { return Wartosc(e.wakacjeZUS()); }));
    cel.ustaw("wakacjeZUSzwolnienieZchorobowego",
              blok([](EdycjaWspolnikow& e) { return Wartosc(e.wakacjeZUSzwolnienieZchorobowego()); }));
    cel.ustaw(
        "okresyZwolnienia", blok([](EdycjaWspolnikow& e) {
            Tablica okresy;
            for (const auto& o : e.aOkresyZwolnienia)
                okresy.push_back(Wartosc(Tablica{Wartosc(o.powod), Wartosc(o.od), Wartosc(o.doDnia), Wartosc(o.kod)}));
            return Wartosc(std::move(okresy));
        }));
    cel.ustaw("dataRozpoczeciaDzialalnosci",
              blok([](EdycjaWspolnikow& e) { return Wartosc(e.dataRozpoczeciaDzialalnosci()); }));
}

void EdycjaWspolnikow::aktualizujPrzyciskOkresyZwolnienia()
{
    if (oPrzyciskOkresyZwolnienia == nullptr) return;
    std::string tytul = oPrzyciskOkresyZwolnienia->caption();
    if (const auto nawias = tytul.find('['); nawias != std::string::npos) tytul.resize(nawias);
    tytul = ALLTRIM(tytul);
    if (!aOkresyZwolnienia.empty()) tytul += " [" + std::to_string(aOkresyZwolnienia.size()) + "]";
    oPrzyciskOkresyZwolnienia->setCaption(tytul);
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
                edytor_->oGrupaZakladek->UstawAktywna(static_cast<int>(argument(argumenty, 0).jakoLiczba()));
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
    // The windows of the partner's contribution settings, reached by name too.
    OknoOkresowZwolnieniaWspolnika::zarejestrujKlase();
    PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika::zarejestrujKlase();
}

} // namespace jx
