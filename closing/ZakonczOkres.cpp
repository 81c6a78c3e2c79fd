/*
 * Builds the period-closing window and runs it from creation to the prepared list of documents.
 * nowe gives back a closing already visible or makes a new one, and init then fills the year,
 * month and prefix fields, the description pane, the browser and the buttons. "Przygotuj" checks
 * the prefix, clears the browser's rows, calls the installed walk of the documents, adds a closing
 * row, locks the inputs and enables printing, saving and sending. The walk is one function shared
 * by the whole program, so zarejestrujKlase or ustawPrzygotowanie has to install it before the
 * button can add documents. The prefix macros read the year and month fields, which therefore have
 * to exist before the prefix is worked out.
 */
#include "ZakonczOkres.h"

#include "Firma.h"
#include "GlowneOkno.h"
#include "Komunikaty.h"
#include "LayoutManager.h"
#include "Napis.h"
#include "OknoOczekiwania.h"
#include "Opcje.h"
#include "PoleOpisu.h"
#include "PoleTekstowe.h"
#include "PoleWyboruMiesiaca.h"
#include "PoleZwijane.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "PrzyciskZIkona.h"
#include "PrzygotowanieDokumentow.h"
#include "RejestrKlas.h"
#include "RodzajeRozliczenOkresu.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"
#include "years/DaneRoczne.h"
#include "years/Wspolnik.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWindow>

namespace jx {

namespace {

using Z = ZmiennePubliczne;

// The one installed walk, kept in a function-local static so that it is constructed at first use,
// whatever the start-up order of the other files. It may be empty, and the callers test for that.
ZakonczOkres::Przygotowanie& przygotowanie()
{
    static ZakonczOkres::Przygotowanie p;
    return p;
}

// A public that does not exist reads as NIL, so callers need no test of their own before using it.
Wartosc publiczna(const char* nazwa)
{
    return Z::istnieje(nazwa) ? Z::pobierz(nazwa) : Wartosc();
}

// Replaces each occurrence of co, which must not be empty, as an empty text is found at every
// position. The search goes on behind the inserted text, so a value that itself contains co is not
// replaced again.
std::string zamien(std::string tekst, const std::string& co, const std::string& naCo)
{
    for (std::size_t i = tekst.find(co); i != std::string::npos; i = tekst.find(co, i + naCo.size()))
        tekst.replace(i, co.size(), naCo);
    return tekst;
}

// Pads with zeros on the left up to cyfr digits and never cuts: month 3 with 2 gives "03", year
// 2024 with 4 stays "2024".
std::string dwieCyfry(int n, int cyfr)
{
    std::string t = std::to_string(n);
    return t.size() < static_cast<std::size_t>(cyfr) ? std::string(static_cast<std::size_t>(cyfr) - t.size(), '0') + t
                                                     : t;
}

constexpr const char* PODPOWIEDZ_PREFIKSU =
    "Prefiks nazw plików (dotyczy tylko zapisywania plików). Możliwe do wykorzystania makra: %nip%, "
    "%rokKsiegowy%, %miesiacKsiegowy%, %identyfikator%. Prefiks można ustawić w "
    "Administracja\\Ustawienia\\Opcje -> Administracja\\PDF ";

struct OpisPrzycisku {
    const char* podpis;
    int przesuniecie;
    int ikona;
};
// The order has to match the Przycisk constants, because init creates the buttons by position here
// and then reaches them by those constants. "Portal" and "Przygotuj" share offset 0: they stand in
// the same place and one of them is hidden at a time.
constexpr std::array<OpisPrzycisku, 6> PRZYCISKI = {{{"Portal", 0, 80},
                                                     {"Przygotuj", 0, 82},
                                                     {"Drukuj", 110, 4},
                                                     {"Zapisz", 220, 48},
                                                     {"Wyślij", 330, 80},
                                                     {"Anuluj", 440, 24}}};

} // namespace

void ZakonczOkres::ustawPrzygotowanie(Przygotowanie p)
{
    przygotowanie() = std::move(p);
}

// With kod "PIT" and symbol "PIT-5" the option "formularz" gives "PIT-5", "oba" gives "PIT/PIT-5",
// and "podatek", a missing option or an unknown one gives "PIT". An empty symbol or one equal to
// kod returns kod early, so "oba" never yields a doubled name or a trailing slash.
std::string ZakonczOkres::wybierzOznaczenie(const std::string& kod, const std::string& symbol)
{
    const auto o = opcje();
    constexpr const char* OPCJA = "cZakonczOkresKsiegowyPokazujKodPodatkuPrzyDoZaplaty";
    const Wartosc w = o && o->ma(OPCJA) ? o->wartosc(OPCJA) : Wartosc();
    const std::string opcja = w.jestTekstem() ? w.tekst() : std::string();
    if (opcja == "podatek" || symbol.empty() || kod == symbol) return kod;
    if (opcja == "formularz") return symbol;
    if (opcja == "oba") return kod + "/" + symbol;
    return kod;
}

// A sole partner needs no distinguishing, so the result is empty unless there are at least two.
// The outer ALLTRIM drops the joining space when one of the names is blank; with both blank the
// PESEL stands in, and with that empty too no bare brackets are returned.
std::string ZakonczOkres::identyfikatorWspolnika(const std::string& imie, const std::string& nazwisko,
                                                 const std::string& pesel, std::size_t iloscWspolnikow)
{
    std::string etykieta;
    if (iloscWspolnikow > 1) {
        etykieta = ALLTRIM(ALLTRIM(imie) + " " + ALLTRIM(nazwisko));
        if (etykieta.empty()) etykieta = pesel;
    }
    return etykieta.empty() ? std::string() : "(" + etykieta + ")";
}

std::string ZakonczOkres::identyfikatorWspolnika(const podstawy::Wspolnik& w, const ListaWspolnikow& lista)
{
    return identyfikatorWspolnika(w.imie, w.nazwisko, w.pesel, lista.size());
}

// Returns nullptr when the user declines to close the other open windows. When a closing is
// already visible, it keeps its own month and the arguments are ignored.
ZakonczOkres* ZakonczOkres::nowe(const Wartosc& rok, const Wartosc& miesiac)
{
    // One closing at a time: the open one is brought forward.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* otwarte = dynamic_cast<ZakonczOkres*>(w); otwarte != nullptr && otwarte->isVisible()) {
            otwarte->raise();
            otwarte->activateWindow();
            return otwarte;
        }
    const Wartosc gOkno = publiczna("GOkno");
    if (gOkno.jestObiektem() && gOkno.obiekt() && gOkno.obiekt()->wyslij("IloscOkien", {}).liczbaLubZero() != 0) {
        if (!PYTANIE(PYTANIE_O_OKNA)) return nullptr;
        gOkno.obiekt()->wyslij("ZamknijOkna", {});
    }
    auto* okno = new ZakonczOkres;
    okno->init(rok, miesiac);
    return okno;
}

// The width taken by the description pane beside the browser; 0 tells init to put the pane under
// the browser instead.
int ZakonczOkres::szerokoscOpisu(int szerokosc)
{
    return szerokosc <= 800 ? 0 : 350;
}

// This accessor and the two below cast without a check, so they rely on init having stored exactly
// these field types at positions 0, 1 and 2.
PoleZwijane* ZakonczOkres::poleRoku() const
{
    return static_cast<PoleZwijane*>(aPole[0]);
}
PoleWyboruMiesiaca* ZakonczOkres::poleMiesiaca() const
{
    return static_cast<PoleWyboruMiesiaca*>(aPole[1]);
}
PoleTekstowe* ZakonczOkres::polePrefiksu() const
{
    return static_cast<PoleTekstowe*>(aPole[2]);
}

void ZakonczOkres::init(const Wartosc& rok, const Wartosc& miesiac)
{
    const std::vector<int> lata = podstawy::DaneRoczne::dostepneLata();
    const int rokKsiegowy = static_cast<int>(publiczna("RokKsiegowy").liczbaLubZero());
    // The year argument is accepted, but the closing is always of the accounting year.
    (void)rok;
    // Without a month argument the closing starts at the accounting month.
    const Wartosc m = miesiac.jestNil() ? publiczna("MiesiacKsiegowy") : miesiac;

    OknoNormalne::init(LayoutManager::recommendedSize({{1290, 585}, {795, 585}}), TYTUL);
    create();
    QWidget* obszar = drawingArea();
    const Rozmiar r = drawingAreaCurrentSize();
    const int W = r.szerokosc, H = r.wysokosc;

    // y counts from the bottom edge: the fields start near the top and move down by 30, while the
    // buttons lie at 10.
    int y = H - 30;
    new Napis(obszar, {10, y}, "Rok księgowy");
    // The box starts 200 below y and is 220 high, so its upper edge is at y + 20, level with that
    // of a field 20 high.
    auto* poleRoku = new PoleZwijane(obszar, {150, y - 200}, {W - 160, 220});
    if (!lata.empty()) poleRoku->addItem(std::to_string(lata.front() - 1));
    for (int l : lata)
        poleRoku->addItem(std::to_string(l), Wartosc(l));
    poleRoku->ustawDana(Wartosc(rokKsiegowy));
    poleRoku->disable();
    aPole[0] = poleRoku;

    y -= 30;
    new Napis(obszar, {10, y}, "Miesiąc księgowy");
    auto* poleMiesiaca = new PoleWyboruMiesiaca(obszar, {150, y}, {W - 160, 20});
    poleMiesiaca->ustawDana(m);
    // Set only after the first month is in place, because the handler writes to the prefix field,
    // which does not exist yet at this point.
    poleMiesiaca->itemSelected = [this] { zmianaMiesiacaKsiegowego(); };
    aPole[1] = poleMiesiaca;

    y -= 30;
    new Napis(obszar, {10, y}, "Prefiks");
    auto* polePrefiksu = new PoleTekstowe(obszar, {150, y}, {W - 160, 20}, 100);
    polePrefiksu->create(Wartosc(PODPOWIEDZ_PREFIKSU));
    polePrefiksu->linia()->setPlaceholderText(QString::fromStdString(PODPOWIEDZ_PREFIKSU));
    // The hint is longer than a line of the screen: as rich text the tooltip wraps it instead of
    // running off the screen's edge; a screen reader gets it as plain text.
    polePrefiksu->setToolTip("<p>" + QString::fromStdString(PODPOWIEDZ_PREFIKSU).toHtmlEscaped() + "</p>");
    polePrefiksu->setAccessibleDescription(QString::fromStdString(PODPOWIEDZ_PREFIKSU));
    aPole[2] = polePrefiksu;
    polePrefiksu->ustawDana(Wartosc(przetworzPrefiks(publiczna("DrukarkaPDFPrefiks").jakoTekst())));

    // The pane beside the browser; in a narrow window under it, a third of the height.
    const int D = szerokoscOpisu(W);
    // For an area of 795 by 585 the pane gets (585 - 145) / 3 = 146, less a gap of 10, and the
    // browser starts at 191 with a height of 294. For a width of 1290 the pane is 340 wide and the
    // browser starts at 360.
    const int opisPod = D == 0 ? (H - 145) / 3 : 0;
    oOpis = new PoleOpisu(obszar, {10, 45}, {D == 0 ? W - 20 : D - 10, D == 0 ? opisPod - 10 : H - 145}, true);
    oOpis->setAccessibleName("Opis dokumentów okresu"); // no label of its own
    oPrzegladarka = new PrzegladarkaZakonczeniaOkresu(obszar, {10 + D, 45 + opisPod}, {W - 20 - D, H - 145 - opisPod});
    oPrzegladarka->setAccessibleName("Dokumenty okresu"); // no label of its own either
    oPrzegladarka->refreshAll();
    oPrzegladarka->update = [this] {
        oOpis->ustawDana(Wartosc(oPrzegladarka->opis()));
        oPrzegladarka->refreshAll();
    };

    // The row is 540 wide, the last offset 440 plus a button of 100, and is centred in the window.
    const int X = (W - 540) / 2;
    for (std::size_t i = 0; i < PRZYCISKI.size(); ++i) {
        const auto& p = PRZYCISKI[i];
        aPrzycisk[i] = new PrzyciskZIkona(obszar, Pozycja{X + p.przesuniecie, 10}, {100, 25}, p.podpis, p.ikona);
    }
    aPrzycisk[PORTAL]->activate = [this](PrzyciskZIkona&) { zakoncz(); };
    aPrzycisk[PRZYGOTUJ]->activate = [this](PrzyciskZIkona&) { przygotujDokumenty(); };
    aPrzycisk[DRUKUJ]->activate = [this](PrzyciskZIkona&) { drukuj(); };
    aPrzycisk[ZAPISZ]->activate = [this](PrzyciskZIkona&) { zapisz(); };
    aPrzycisk[WYSLIJ]->activate = [this](PrzyciskZIkona&) { wyslij(); };
    aPrzycisk[ANULUJ]->activate = [this](PrzyciskZIkona&) { destroy(); };
    aPrzycisk[PORTAL]->hide();
    for (Przycisk p : {DRUKUJ, ZAPISZ, WYSLIJ})
        aPrzycisk[p]->disable();
    // Enter prepares the period's documents; once they are, it saves them (the window's
    // "Zapisz"), unless the list of documents takes it.
    aPrzycisk[PRZYGOTUJ]->setDefault(true);

    // Over the main window the closing keeps the user in it without blocking the program's
    // end (Program → Zakończ): the main window itself takes nothing else while it is open.
    if (GlowneOkno* glowne = GlowneOkno::instancja(); glowne != nullptr && glowne->isVisible()) {
        setWindowModality(Qt::NonModal);
        przywrocGlowne_ = glowne->tylkoKoniec();
        // winId() forces the native window into being, as windowHandle() would otherwise be null
        // before the first show.
        if (QWindow* w = (winId(), windowHandle()); w != nullptr) w->setTransientParent(glowne->windowHandle());
    }
    pokaz();
    centruj();
    poleMiesiaca->setFocus();
}

ZakonczOkres::~ZakonczOkres()
{
    if (przywrocGlowne_) przywrocGlowne_();
}

// The base class decides first: when it refuses to close, the main window stays restricted, since
// the closing is still open.
void ZakonczOkres::closeEvent(QCloseEvent* zdarzenie)
{
    OknoNormalne::closeEvent(zdarzenie);
    if (zdarzenie->isAccepted() && przywrocGlowne_) przywrocGlowne_();
}

int ZakonczOkres::nRok() const
{
    return static_cast<int>(poleRoku()->pobierzDana().liczbaLubZero());
}

int ZakonczOkres::nMiesiac() const
{
    return static_cast<int>(poleMiesiaca()->pobierzDana().liczbaLubZero());
}

std::string ZakonczOkres::cPrefiks() const
{
    return ALLTRIM(polePrefiksu()->pobierzDana().jakoTekst());
}

// For March 2024 "%rokKsiegowy%-%miesiacKsiegowy%" becomes "2024-03". Without a company %nip%
// becomes empty, and a text without macros comes back unchanged.
std::string ZakonczOkres::przetworzPrefiks(const std::string& prefiks) const
{
    const auto f = firma();
    const std::string nip = f ? ALLTRIM(f->pole("NIP").jakoTekst()) : std::string();
    const Wartosc gFirma = publiczna("gFirma");
    const std::string identyfikator = gFirma.pusta() ? std::string() : ALLTRIM(gFirma.jakoTekst());
    std::string t = zamien(prefiks, "%nip%", nip);
    t = zamien(t, "%rokKsiegowy%", dwieCyfry(nRok(), 4));
    t = zamien(t, "%miesiacKsiegowy%", dwieCyfry(nMiesiac(), 2));
    return zamien(t, "%identyfikator%", identyfikator);
}

// Starts again from the public's template, because the field holds text whose macros are already
// replaced and would keep the old month. Anything typed into the field is overwritten.
ZakonczOkres& ZakonczOkres::zmianaMiesiacaKsiegowego()
{
    polePrefiksu()->ustawDana(Wartosc(przetworzPrefiks(publiczna("DrukarkaPDFPrefiks").jakoTekst())));
    return *this;
}

void ZakonczOkres::przygotujDokumenty()
{
    // The prefix starts the names of the files saved later, and is fixed once they are made.
    std::string zly = polePrefiksu()->bladWartosci("Prefiks");
    // The expanded text is tested as well, since the macro values can bring in characters that the
    // typed text does not have.
    if (zly.empty()) zly = bladPrefiksu(ALLTRIM(przetworzPrefiks(cPrefiks())));
    if (!zly.empty()) {
        NIEPOWODZENIE(zly);
        polePrefiksu()->linia()->setFocus();
        return;
    }
    QPointer<ZakonczOkres> ja(this);
    auto oczekiwanie = std::make_unique<OknoOczekiwania>(TEKST_OCZEKIWANIA, nullptr, this);
    oczekiwanie->show();
    oPrzegladarka->aArray->clear();
    if (przygotowanie()) przygotowanie()(*this);
    // If the window was deleted during the walk, ja is null and no member may be touched any more.
    if (!ja) return;
    // Decided only after the walk, when it is known whether the kinds added rows: none gives the
    // single empty row, while five documents give six rows with the one for all of them last.
    oPrzegladarka->aArray->push_back(oPrzegladarka->aArray->empty()
                                         ? PrzegladarkaZakonczeniaOkresu::pustyWierszDokumentow()
                                         : PrzegladarkaZakonczeniaOkresu::wierszWszystkich());
    poleMiesiaca()->disable();
    polePrefiksu()->ustawDana(Wartosc(przetworzPrefiks(polePrefiksu()->pobierzDana().jakoTekst())));
    polePrefiksu()->disable();
    // Taken after the macros in the field were replaced, so the browser gets the final prefix and
    // not the template.
    oPrzegladarka->cPrefiks = cPrefiks();
    aPrzycisk[PRZYGOTUJ]->hide();
    aPrzycisk[PORTAL]->show();
    oPrzegladarka->uaktualnijWierszWszystkich();
    oPrzegladarka->refreshAll();
    for (Przycisk p : {DRUKUJ, ZAPISZ, WYSLIJ})
        aPrzycisk[p]->enable();
    if (oOpis) oOpis->ustawDana(Wartosc(oPrzegladarka->opis()));
    oczekiwanie->destroy();
}

void ZakonczOkres::niedostepne(const std::string& nazwa)
{
    POWIADOMIENIE("Funkcja \"" + nazwa + "\" nie jest jeszcze dostępna w tej wersji programu.");
}

void ZakonczOkres::zarejestrujKlase()
{
    // The program's own walk of the document kinds, unless one was installed already.
    if (!przygotowanie()) ustawPrzygotowanie(zamkniecie::przygotujDokumentyOkresu);
    zamkniecie::ustawRodzajeRozliczen();
    auto& r = RejestrKlas::instancja();
    // The window is made for its effect alone: the calling code gets a null object. Missing
    // arguments are passed on as NIL.
    r.zarejestruj("ZakonczOkres", [](Argumenty a) -> ObiektPtr {
        nowe(a.size() > 0 ? a[0] : Wartosc(), a.size() > 1 ? a[1] : Wartosc());
        return nullptr;
    });
    r.metodaKlasy("ZakonczOkres", "wybierzOznaczenie", [](Argumenty a) {
        return Wartosc(wybierzOznaczenie(a.size() > 0 ? a[0].jakoTekst() : std::string(),
                                         a.size() > 1 ? a[1].jakoTekst() : std::string()));
    });
    r.metodaKlasy("ZakonczOkres", "identyfikatorWspolnika", [](Argumenty a) {
        const Wartosc w = a.size() > 0 ? a[0] : Wartosc();
        // Only the length of the partners' array matters; anything other than an array counts as 0
        // and so gives an empty identifier.
        const std::size_t ilosc = a.size() > 1 && a[1].jestTablica() ? a[1].tablica()->size() : 0;
        if (!w.jestObiektem() || !w.obiekt()) return Wartosc(std::string());
        const auto pole = [&](const char* n) { return w.obiekt()->wyslij(n, {}).jakoTekst(); };
        return Wartosc(identyfikatorWspolnika(pole("imie"), pole("nazwisko"), pole("pesel"), ilosc));
    });
}

} // namespace jx
