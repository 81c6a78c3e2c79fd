// The partner editor's contribution side: the ZUS calculator's feeders, the base entry,
// the exemption periods and the health settings, and the handlers of the ZUS choices.

#include "EdycjaWspolnikow.h"
#include "EdycjaWspolnikowWspolne.h"

#include "DpiScale.h"
#include "Drukarka.h"
#include "GlowneOkno.h"
#include "GrupaZakladek.h"
#include "Komunikaty.h"
#include "KsiegowanieSkladek.h"
#include "LayoutManager.h"
#include "Napis.h"
#include "OknoNormalne.h"
#include "OknoOkresowZwolnieniaWspolnika.h"
#include "PlanWspolnikow.h"
#include "PolaIdentyfikatorow.h"
#include "PoleDaty.h"
#include "PoleRozliczeniePodatkuDochodowego.h"
#include "PoleTekstowe.h"
#include "PoleUdzialuWspolnika.h"
#include "PoleWyboruMiesiaca.h"
#include "PoleZaznaczenia.h"
#include "PoleZlotowki.h"
#include "PoleZwijane.h"
#include "PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika.h"
#include "PrzegladarkaZUSWspolnika.h"
#include "PrzyciskMiesiecy.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SkrotyKlawiszowe.h"
#include "Tekst.h"
#include "Uklad.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"
#include "accounting/FunkcjeKsiegowe.h"
#include "years/MikroRachunek.h"
#include "years/NIP.h"
#include "years/OsobaWspolpracujaca.h"
#include "years/PESEL.h"
#include "years/Wspolnik.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <set>

namespace jx {

// ---- the ZUS table ----

void EdycjaWspolnikow::przygotujKalkulatorZUS(ZusWspolnika& zus)
{
    // A damaged return form is none: the calculator takes the form's choice (pit5L below),
    // which refuses to count with the damaged value until the user chooses a form.
    if (WorkSpace && !nowyRekord() && WorkSpace->maPole("PIT5L"))
        if (const Wartosc forma = WorkSpace->pole("PIT5L"); !forma.jestUszkodzona())
            zus.nPIT5L = static_cast<int>(forma.liczbaLubZero());
    // The lump-sum health base follows the partner's share of the register's revenue, as the
    // closing computes it from the stored row.
    // A damaged share is no share: the calculator names it rather than take 0 % of the revenue.
    if (WorkSpace && !nowyRekord())
        for (int m = 1; m <= 12; ++m)
            if (const std::string k = std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m);
                WorkSpace->maPole(k)) {
                if (!zus.aUdzialy) zus.aUdzialy.emplace();
                // Named in aOdmowyUdzialow below, so the share is read as it stands only for that.
                (*zus.aUdzialy)[static_cast<std::size_t>(m - 1)] = WorkSpace->pole(k).liczbaMimoUszkodzenia();
                zus.aOdmowyUdzialow[static_cast<std::size_t>(m - 1)] = WorkSpace->odmowaPola(k);
            }
    ustawFeederyDla(zus);
    // The calculator reads the return form chosen on the form, 0 when it has none.
    QPointer<EdycjaWspolnikow> ja(this);
    zus.ustaw("pit5L", Wartosc(blokZ([ja](Argumenty) {
                  const PoleEdycyjne* p = ja ? ja->Pole[88] : nullptr;
                  return p != nullptr ? p->pobierzDana() : Wartosc(0);
              })));
    // A lump-sum partner who pays by the previous year's revenue: the amount on the form. An
    // unticked box says the partner does not pay by it, whatever the stored row held: the
    // year's revenue from the register then sets each month's base.
    // A stored amount another program damaged is shown as none: while it stays so, no month's
    // base is known and the calculator names the field (never the lowest base of a revenue
    // read as 0); a typed amount is taken.
    std::string uszkodzonyPrzychod;
    if (WorkSpace && !nowyRekord() && WorkSpace->maPole("DRA_PPR") && WorkSpace->maPole("DRA_NPPZR") &&
        WorkSpace->pole("DRA_NPPZR").jakoLogiczna())
        uszkodzonyPrzychod = WorkSpace->odmowaPola("DRA_PPR");
    zus.cOdmowaPrzychoduRyczaltu = uszkodzonyPrzychod;
    const bool przychodUszkodzony = !uszkodzonyPrzychod.empty();
    zus.ustaw("przychodRyczaltu", Wartosc(blokZ([ja, przychodUszkodzony](Argumenty) {
                  const PoleEdycyjne* wybor = ja ? ja->Pole[308] : nullptr;
                  const PoleEdycyjne* kwota = ja ? ja->Pole[309] : nullptr;
                  if (wybor == nullptr || kwota == nullptr) return Wartosc();
                  if (!wybor->pobierzDana().jakoLogiczna()) return Wartosc(false);
                  // The field shows the damaged amount's bytes until the user types one.
                  if (kwota->pobierzDana().jestUszkodzona()) return Wartosc();
                  if (przychodUszkodzony && kwota->brakWartosci()) return Wartosc();
                  return Wartosc(kwota->pobierzDana().jakoLiczba());
              })));
}

ZusWspolnika& EdycjaWspolnikow::kalkulatorZUS()
{
    std::shared_ptr<ZusWspolnika>& zus = oPrzegladarkaZUS != nullptr ? oPrzegladarkaZUS->oZUS : oZUS_;
    if (!zus) {
        zus = ZusWspolnika::nowe();
        zus->nRok = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
        przygotujKalkulatorZUS(*zus);
    }
    return *zus;
}

TablicaPtr EdycjaWspolnikow::tabelaZUS() const
{
    if (oPrzegladarkaZUS != nullptr && oPrzegladarkaZUS->aArray) return oPrzegladarkaZUS->aArray;
    return aTabelaZUS;
}

void EdycjaWspolnikow::pokazTabeleZUS(const Wartosc& tabela, int odswiezen)
{
    if (!tabela.jestTablica()) return;
    // The table is recomputed in place: the browser, the editor and the grid of the health
    // settings hold the one array.
    const TablicaPtr pokazana = tabelaZUS();
    ZusWspolnika przed;
    przed.fromArray(Wartosc(pokazana));
    ZusWspolnika po;
    po.fromArray(tabela);
    *pokazana = *tabela.tablica();
    if (!(przed.miesiace == po.miesiace)) zmienionoTabeleZUS_ = true;
    if (oPrzegladarkaZUS != nullptr)
        for (int i = 0; i < odswiezen; ++i)
            oPrzegladarkaZUS->refreshAll();
    pokazBrakStawek();
}

void EdycjaWspolnikow::obliczZUSWspolnika()
{
    using namespace edycja_wspolnikow;
    if (WorkSpace) WorkSpace->wybierz();
    ZusWspolnika& zus = kalkulatorZUS();
    auto tekst = [this](int slot) {
        const PoleEdycyjne* p = Pole[static_cast<std::size_t>(slot)];
        return p != nullptr ? ALLTRIM(pustyTekst(p->pobierzDana())) : std::string();
    };
    zus.cNazwisko = tekst(NAZWISKO);
    zus.cPESEL = tekst(PESEL);
    zus.cKodTytuluUbezpieczen = tekst(157);
    zus.lPobranoOstatniRok = false;
    std::string blad;
    const Wartosc tabela = edycja_wspolnikow::obliczBezBledu(zus, Wartosc(tabelaZUS()), blad);
    if (!blad.empty()) {
        NIEPOWODZENIE(blad);
        return;
    }
    pokazTabeleZUS(tabela, 2);
}

void EdycjaWspolnikow::autoObliczZUSWspolnika()
{
    if (lBlokujAutoObliczZUSWspolnika) return;
    obliczZUSWspolnika();
}

void EdycjaWspolnikow::odswiezZUS()
{
    const std::shared_ptr<ZusWspolnika> kalkulator = oPrzegladarkaZUS != nullptr ? oPrzegladarkaZUS->oZUS : oZUS_;
    if (!kalkulator) return;
    ZusWspolnika& zus = *kalkulator;
    // The table follows the box of the automatic health calculation for this computation
    // only; whatever the calculator held before is put back.
    const Wartosc poprzedni = zus.wyslij("nieObliczajZdrowotnego", {});
    QPointer<EdycjaWspolnikow> ja(this);
    zus.ustaw("nieObliczajZdrowotnego",
              Wartosc(blokZ([ja](Argumenty) { return ja ? Wartosc(ja->nieObliczajZdrowotnego()) : Wartosc(); })));
    std::string blad;
    const Wartosc tabela = edycja_wspolnikow::obliczBezBledu(zus, Wartosc(tabelaZUS()), blad);
    zus.ustaw("nieObliczajZdrowotnego", poprzedni);
    if (!blad.empty()) {
        NIEPOWODZENIE(blad);
        return;
    }
    pokazTabeleZUS(tabela, 2);
}

// ---- the base entry ----

std::vector<std::pair<std::string, std::string>> EdycjaWspolnikow::wariantyPodstawyZUS(int rok)
{
    std::vector<std::pair<std::string, std::string>> w = {{" ", "Brak"},
                                                          {"S", "Najniższa podstawa ubezpieczenia społecznego"}};
    if (rok == 2019) w.emplace_back("M", "Mały ZUS");
    if (rok >= 2020) w.emplace_back("M+", "Mały ZUS plus");
    w.emplace_back("U", "Ulga na start");
    w.emplace_back("P", "Ubezpieczenie społeczne na warunkach preferencyjnych");
    if (rok >= 2023) w.emplace_back("W", "Osoba współpracująca");
    return w;
}

std::string EdycjaWspolnikow::wariantKoduTytulu(const std::string& kod)
{
    const std::string poczatek = kod.substr(0, 4);
    if (poczatek == "0511") return "W";
    if (poczatek == "0540") return "U";
    if (poczatek == "0570") return "P";
    if (poczatek == "0590") return "M+";
    return "S";
}

std::string EdycjaWspolnikow::poczatekKoduTytulu(const std::string& wariant)
{
    if (wariant == "M+") return "0590";
    if (wariant == "U") return "0540";
    if (wariant == "P") return "0570";
    if (wariant == "W") return "0511";
    return "0510";
}

void EdycjaWspolnikow::MenuWprowadzZUS()
{
    using namespace edycja_wspolnikow;
    const int rok = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
    const bool zdrowotneWDialogu = rok <= 2021;
    const int h = zdrowotneWDialogu ? 130 : 100;
    std::string tytul = "Wprowadzanie podstawy ubezpieczenia społecznego";
    if (zdrowotneWDialogu) tytul += " oraz zdrowotnego";

    auto* okno = new OknoModalne;
    okno->init({540, h + 30}, tytul);
    okno->create();
    QWidget* obszar = okno->drawingArea();
    int y = h;
    new Napis(obszar, {10, y}, "Wprowadź od");
    auto* miesiac = new PoleWyboruMiesiaca(obszar, {150, y}, {380, 20});
    miesiac->create();
    miesiac->ustawDana(Wartosc(1));
    y -= 30;
    new Napis(obszar, {10, y}, "Ubezpieczenie społeczne");
    auto* wariant = new PoleZwijane(obszar, {150, y - 180}, {380, 200});
    wariant->create();
    const auto warianty = wariantyPodstawyZUS(rok);
    for (const auto& [kod, tekst] : warianty)
        wariant->addItem(tekst, Wartosc(kod));
    // A variant the year does not offer (small ZUS plus in 2019, a co-operating person
    // before 2023) presets the lowest base.
    const PoleEdycyjne* kodTytulu = Pole[157];
    std::string preset = wariantKoduTytulu(kodTytulu != nullptr ? ALLTRIM(pustyTekst(kodTytulu->pobierzDana())) : "");
    if (std::none_of(warianty.begin(), warianty.end(), [&preset](const auto& w) { return w.first == preset; }))
        preset = "S";
    wariant->ustawDana(Wartosc(preset));
    y -= 30;
    auto* chorobowe = new PoleZaznaczenia(obszar, {150, y}, "Ubezpieczenie chorobowe");
    chorobowe->create();
    chorobowe->ustawDana(Wartosc(true));
    PoleZaznaczenia* zdrowotne = nullptr;
    if (zdrowotneWDialogu) {
        y -= 30;
        zdrowotne = new PoleZaznaczenia(obszar, {150, y}, "Ubezpieczenie zdrowotne");
        zdrowotne->create();
        zdrowotne->ustawDana(Wartosc(true));
    }
    // Without social insurance there is no sickness insurance to choose.
    wariant->itemSelected = [wariant, chorobowe] {
        if (wariant->pobierzDana().jakoTekst() == " ") {
            chorobowe->disable();
            chorobowe->ustawDana(Wartosc(false));
        } else if (!chorobowe->isEnabled()) {
            chorobowe->enable();
        }
    };
    const int x = (okno->drawingAreaCurrentSize().szerokosc - 210) / 2;
    auto* ok = new PrzyciskZIkona(obszar, Pozycja{x, 10}, {100, 25}, "OK", 9);
    auto* anuluj = new PrzyciskZIkona(obszar, Pozycja{x + 110, 10}, {100, 25}, "Anuluj", 24);
    QPointer<OknoModalne> o(okno);
    QPointer<EdycjaWspolnikow> ja(this);
    ok->activate = [o, ja, miesiac, wariant, chorobowe, zdrowotne](PrzyciskZIkona&) {
        if (ja)
            ja->WprowadzZUS(static_cast<int>(miesiac->pobierzDana().liczbaLubZero()),
                            wariant->pobierzDana().jakoTekst(), chorobowe->pobierzDana().jakoLogiczna(),
                            zdrowotne != nullptr && zdrowotne->pobierzDana().jakoLogiczna());
        if (o) o->destroy();
    };
    anuluj->activate = [o](PrzyciskZIkona&) {
        if (o) o->destroy();
    };
    okno->pokaz();
    okno->centruj();
}

void EdycjaWspolnikow::WprowadzZUS(int odMiesiaca, const std::string& wariant, bool chorobowe, bool zdrowotne)
{
    using namespace edycja_wspolnikow;
    ZusWspolnika& zus = kalkulatorZUS();
    const Data rozpoczecie = Pole[158] != nullptr ? dataRozpoczeciaDzialalnosci() : Data();
    std::string zawieszone(12, ' ');
    const PoleEdycyjne* zawieszona = Pole[331];
    if (const auto* miesiace = Pole.jako<PrzyciskMiesiecy>(332);
        miesiace != nullptr && zawieszona != nullptr && zawieszona->pobierzDana().jakoLogiczna())
        zawieszone = miesiace->pobierzDana("T", "N");
    const PoleEdycyjne* pesel = Pole[PESEL];
    const PoleEdycyjne* urodzenie = Pole[DATAURODZE];
    const Wartosc dataUrodzenia = urodzenie != nullptr ? urodzenie->pobierzDana() : Wartosc();
    zus.fromArray(Wartosc(tabelaZUS()));
    const Wartosc wypelniona =
        zus.wypelnijPodstawePelna(zus.toArray(), odMiesiaca, wariant, chorobowe, zdrowotne,
                                  dataUrodzenia.jestData() ? dataUrodzenia.data() : Data(), rozpoczecie, zawieszone,
                                  pesel != nullptr ? ALLTRIM(pustyTekst(pesel->pobierzDana())) : std::string());
    if (!wypelniona.jestTablica() || wypelniona.tablica()->empty()) return;
    std::string blad;
    const Wartosc obliczona = edycja_wspolnikow::obliczBezBledu(zus, wypelniona, blad);
    if (!blad.empty()) {
        NIEPOWODZENIE(blad);
        return;
    }
    pokazTabeleZUS(obliczona, 1);

    // The title code of the variant keeps the two last digits of the code it replaces.
    PoleEdycyjne* kod = Pole[157];
    if (kod == nullptr) return;
    const std::string obecny = ALLTRIM(pustyTekst(kod->pobierzDana()));
    kod->ustawDana(Wartosc(poczatekKoduTytulu(wariant) + (obecny.empty()      ? "00"
                                                          : obecny.size() > 4 ? obecny.substr(4)
                                                                              : "")));
    zmianaKoduTytuluUbezpieczenia();
}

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
    // Another choice of a month's health calculation changes that month's contribution: the
    // table is recomputed at once, so what is shown and saved follows the choice.
    PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika::otworzOkno(aTabelaZUS, [ja] {
        if (!ja) return;
        ja->zmienionoTabeleZUS_ = true;
        ja->odswiezZUS();
    });
}

void EdycjaWspolnikow::WprowadzOkresyZwolnienia(const std::vector<podstawy::Wspolnik::OkresZwolnienia>& okresy)
{
    aOkresyZwolnienia = okresy;
    aktualizujPrzyciskOkresyZwolnienia();
    autoObliczZUSWspolnika();
}

// ---- the handlers of the ZUS choices ----

void EdycjaWspolnikow::zmianaWakacjiSkladkowych()
{
    const PoleEdycyjne* wakacje = Pole[333];
    auto* miesiace = Pole.jako<PrzyciskMiesiecy>(334);
    PoleEdycyjne* chorobowe = Pole[335];
    const bool zaznaczone = wakacje != nullptr && wakacje->pobierzDana().jakoLogiczna();
    if (zaznaczone) {
        if (miesiace != nullptr) {
            miesiace->ustawMiesiac(static_cast<int>(ZmiennePubliczne::pobierz("MiesiacKsiegowy").liczbaLubZero()),
                                   true);
            miesiace->show();
        }
        if (chorobowe != nullptr) chorobowe->show();
    } else {
        // Unticked, the holidays forget their month and their sickness choice.
        if (miesiace != nullptr) {
            miesiace->ustawDana(Wartosc(false));
            miesiace->hide();
        }
        if (chorobowe != nullptr) {
            chorobowe->ustawDana(Wartosc(" "));
            chorobowe->hide();
        }
    }
    odswiezZUS();
}

namespace {

const char* const OSTRZEZENIE_ZDROWOTNEGO[] = {
    "Zaznaczenie tej opcji spowoduje, że składka ubezpieczenia zdrowotnego zostanie obliczona w oparciu o wprowadzoną "
    "podstawę ubezpieczenia zdrowotnego z uwzględnieniem tylko i wyłącznie głównej formy opodatkowania.",
    "Funkcja nie oblicza podstawy ubezpieczenia zdrowotnego, może ją jednak zwiększyć jeżeli wprowadzona podstawa "
    "będzie poniżej minimalnej podstawy ubezpieczenia zdrowotnego.",
    "ZALECAMY KORZYSTANIE z formularza ZUS DRA oraz przycisku \"Wypełnij\" w celu obliczenia podstawy ubezpieczenia "
    "zdrowotnego oraz ubezpieczenia zdrowotnego, które po obliczeniu zostaną automatycznie przeniesione do tej tabeli.",
    "Pozostawienie tej opcji zaznaczonej nie spowoduje jej zapisania - t.j. każdorazowo po otworzeniu danych "
    "właściciela/wspólnika opcja ta będzie wyłączona.",
    "Jeżeli użyjesz tej funkcji możesz również UTRACIĆ dane dotyczące nadpłaty składki zdrowotnej wynikającej z "
    "rozliczenia rocznego składki zdrowotnej."};

} // namespace

void EdycjaWspolnikow::zmianaObliczajUbezpieczenieZdrowotneAutomatycznie()
{
    const PoleEdycyjne* automatycznie = Pole[314];
    if (automatycznie != nullptr && automatycznie->pobierzDana().jakoLogiczna()) {
        std::string tekst;
        for (const char* akapit : OSTRZEZENIE_ZDROWOTNEGO)
            tekst += (tekst.empty() ? "" : "\r\n\r\n") + std::string(akapit);
        POWIADOMIENIEZMOZLIWOSCIAUKRYCIA(tekst);
    }
    odswiezZUS();
}

// A co-operating person's title code asks for the partner the person belongs to.
void EdycjaWspolnikow::zmianaKoduTytuluUbezpieczenia()
{
    using namespace edycja_wspolnikow;
    const PoleEdycyjne* kod = Pole[157];
    PoleEdycyjne* wspolnik = Pole[338];
    if (wspolnik == nullptr) return;
    if (podstawy::OsobaWspolpracujaca::toOsobaWspolpracujaca(kod != nullptr ? pustyTekst(kod->pobierzDana())
                                                                            : std::string())) {
        wspolnik->show();
        wspolnik->enable();
    } else {
        wspolnik->hide();
        wspolnik->disable();
        wspolnik->ustawDana(Wartosc(std::string()));
    }
}

void EdycjaWspolnikow::zmianaDatyRozpoczeciaDzialalnosci()
{
    autoObliczZUSWspolnika();
}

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

// The previous year's revenue less the social contributions paid in that year (the previous
// December's paid in January among them), into "Przychód w poprzednim roku".
void EdycjaWspolnikow::pobierzPrzychodZPoprzedniegoRoku()
{
    using namespace edycja_wspolnikow;
    const int rok = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero()) - 1;
    // Without the year's revenue the revenue function has said why; the field keeps its amount.
    const std::optional<double> przychod = podstawy::FunkcjeKsiegowe::przychodRoku(rok, false, false);
    if (!przychod) return;
    const PoleEdycyjne* pesel = Pole[PESEL];
    const std::string cPESEL = pesel != nullptr ? ALLTRIM(pustyTekst(pesel->pobierzDana())) : std::string();
    // The contributions paid in that year, as the months of this year count them.
    std::string odmowa;
    const std::optional<double> zaplacone = ZusWspolnika::skladkiSpoleczneZaplaconeWRoku(cPESEL, rok, &odmowa);
    const double skladki = zaplacone.value_or(0.0);
    // Contributions that cannot be read are not taken as none: the field keeps its amount.
    if (!zaplacone) {
        POWIADOMIENIE("Nie obliczono przychodu z poprzedniego roku, bo składek społecznych roku " +
                      std::to_string(rok) + " nie można odczytać: " + odmowa +
                      ". Kwota przychodu nie została zmieniona.");
        return;
    }
    const double kwota = ZusWspolnika::przychodDoPodstawyZdrowotnej(*przychod, skladki);
    if (PoleEdycyjne* p = Pole[309]) p->ustawDana(Wartosc(kwota));
    std::string tekst = "Kwota przychodu została obliczona tylko i wyłącznie w oparciu o dane z programu i może nie "
                        "być prawidłową kwotą.";
    if (skladki != 0) tekst += " Od przychodu zostały odjęte składki społeczne w wysokości " + ZLOTY(skladki);
    tekst += "\r\n\r\nProszę zweryfikować kwotę.";
    POWIADOMIENIE(tekst);
}

bool EdycjaWspolnikow::nieObliczajZdrowotnego() const
{
    const PoleEdycyjne* p = Pole[314];
    return p != nullptr && !p->pobierzDana().jakoLogiczna();
}

std::string EdycjaWspolnikow::wakacjeZUS() const
{
    using namespace edycja_wspolnikow;
    const PoleEdycyjne* p = Pole[334];
    if (p == nullptr) return std::string(12, ' ');
    // The months button gives its months as a text only when asked for one.
    const std::string miesiace = PADR(tekstMiesiecy(p, "T", " "), 12);
    std::string wynik(12, ' ');
    for (std::size_t m = 0; m < 12; ++m)
        if (miesiace[m] == 'T') wynik[m] = 'T';
    return wynik;
}

std::string EdycjaWspolnikow::wakacjeZUSzwolnienieZchorobowego() const
{
    using namespace edycja_wspolnikow;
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

} // namespace jx
