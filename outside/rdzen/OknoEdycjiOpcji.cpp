/*
 * Shows and stores the program's options in one dialog of tabbed pages. Stworz opens the single
 * window or brings it back to the front; zbuduj fills the pages from the options object, the
 * settings file and the registered OpcjeCustom elements. Each control carries the name of its
 * option as its object name, and pole, zaznaczenie and lista find it again by that name for
 * checking and saving. Field edits run sprawdz, which shows what blad finds. zapisz refuses while
 * blad reports anything, then stores the custom elements, the options file and the settings file
 * in that order, and closes the window only when all of them succeeded.
 */
#include "OknoEdycjiOpcji.h"

#include "MakraOpcji.h"
#include "OpcjeCustom.h"

#include "BladWykonania.h"
#include "Data.h"
#include "GlowneOkno.h"
#include "Komunikaty.h"
#include "OcenaLiczby.h"
#include "Opcje.h"
#include "OpisBledu.h"
#include "PoleEdycyjne.h"
#include "RejestrKlas.h"
#include "Sciezki.h"
#include "Tekst.h"
#include "Ustawienia.h"
#include "Wyglad.h"
#include "ZmiennePubliczne.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <optional>

namespace jx {

namespace {

// Counts calls of Stworz, including those refused because the page does not exist, until resetuj
// sets it back to 0.
int otwarcia = 0;
// The page last asked for, kept even when it was refused; it is not the page the user has since
// clicked to, which strona() gives.
std::string strona_;
// The window deletes itself on closing, and QPointer turns null at that moment, so the next Stworz
// builds a fresh window with freshly read values.
QPointer<OknoEdycjiOpcji> otwarte_;

// The settings file behind the names written with a slash; ustawienie reads it and zapisz writes
// it, so both must use the same name.
const char* const PLIK_USTAWIEN = "Ustawienia";

// A whole number that the user types, with its room and what to say when it is outside it:
// the rooms every reading of these settings keeps to.
using Liczba = ZakresLiczbyOpcji;
// Each row holds a field's object name, its lowest and highest number and its description. blad
// and sprawdz both walk this table, so a new number field is checked only once it has a row here.
const auto& LICZBY = ZAKRESY_LICZB_OPCJI;

// Splits the name at the first slash into section and key: "Aktualizacja/Interwał" reads the key
// "Interwał" of the section "Aktualizacja". The part before the slash must therefore match the
// sections zapisz writes.
std::string ustawienie(const std::string& nazwa, const std::string& domyslne = {})
{
    try {
        const auto slash = nazwa.find('/');
        const std::string w =
            ALLTRIM(Ustawienia::ini(PLIK_USTAWIEN, true)->get(nazwa.substr(0, slash), nazwa.substr(slash + 1)));
        // An entry that is missing or holds only blanks counts as not set, so the field opens with
        // the default and not empty.
        return w.empty() ? domyslne : w;
    } catch (const BladWykonania&) {
        return domyslne; // no settings folder yet
    }
}

// Reads one option for a control. The default is used when no options are loaded or the option is
// unknown, so the window can still be built then; zapisz is what refuses without options.
Wartosc opcja(const char* nazwa, const Wartosc& domyslna)
{
    const auto o = opcje();
    if (!o || !o->ma(nazwa)) return domyslna;
    return o->wartosc(nazwa);
}

// The documents of the period: the macro text of "Twórz" and "Załącz" and the caption, in the
// order the preparation makes them; the first row (no macros) gives the column captions. The
// switches that say "not" are read through "!", so a ticked box means the document is made or
// attached.
struct WierszDokumentu {
    // Two macros parted by a semicolon, the one for making the document first and the one for
    // attaching it second; zbuduj cuts at the semicolon to test the first.
    const char* makra;
    const char* podpis;
};
// The macro text goes as it stands to the row's element, and the caption also becomes the
// element's object name, so captions should stay unique.
const WierszDokumentu DOKUMENTY_OKRESU[] = {
    {"", "Dokument"},
    {"!oUstawieniaFirmy:ZOKNPIT5;!oUstawieniaFirmy:ZOKNDPIT5", "Zaliczka na podatek dochodowy PIT-5"},
    {"!oUstawieniaFirmy:ZOKNPIT5L;!oUstawieniaFirmy:ZOKNDPIT5L", "Zaliczka na podatek liniowy PIT-5L"},
    {"!oUstawieniaFirmy:ZOKNPIT4;!oUstawieniaFirmy:ZOKNDPIT4", "Zaliczka na podatek od wynagrodzeń PIT-4"},
    {"!oUstawieniaFirmy:ZOKNPKPR;!oUstawieniaFirmy:ZOKNDPKPR", "Podatkowa księga przychodów i rozchodów"},
    {"oUstawieniaFirmy:ZOKNGPKPRD;!oUstawieniaFirmy:ZOKNDPKPRD", "Dokumenty księgi z załącznikami"},
    {"!oUstawieniaFirmy:ZOKNPKPRS;!oUstawieniaFirmy:ZOKNDPKPRS", "Podsumowanie księgi"},
    {"!oUstawieniaFirmy:ZOKNEP;!oUstawieniaFirmy:ZOKNDEP", "Ewidencja przychodów"},
    {"!oUstawieniaFirmy:ZOKNEPS;!oUstawieniaFirmy:ZOKNDEPS", "Podsumowanie ewidencji przychodów i ryczałt"},
    {"!oUstawieniaFirmy:ZOKNEDEK;!oUstawieniaFirmy:ZOKNDEDEK", "e-Deklaracje"},
    {"!oUstawieniaFirmy:ZOKNJV;!oUstawieniaFirmy:ZOKNDJV", "Pliki JPK_VAT"},
    {"!oUstawieniaFirmy:ZOKNEVS;!oUstawieniaFirmy:ZOKNDEVS", "Ewidencja VAT sprzedaży"},
    {"!oUstawieniaFirmy:ZOKNEVZ;!oUstawieniaFirmy:ZOKNDEVZ", "Ewidencja VAT zakupów"},
    {"!oUstawieniaFirmy:ZOKNEUPV;!oUstawieniaFirmy:ZOKNDEUPV", "Uproszczona ewidencja VAT"},
    {"oUstawieniaFirmy:ZOKDW;!oUstawieniaFirmy:ZOKNDDW", "Dowody wewnętrzne"},
    {"!oUstawieniaFirmy:ZOKNDRA;!oUstawieniaFirmy:ZOKNDDRA", "Deklaracje ZUS"},
    {"oUstawieniaFirmy:ZOKYQ;!oUstawieniaFirmy:ZOKNDYQ", "Zestawienia rozliczenia rocznego"},
    {"!oUstawieniaFirmy:ZOKNXML;!oUstawieniaFirmy:ZOKNDXML", "Pliki XML deklaracji"},
    {"!oUstawieniaFirmy:ZOKNUPO;!oUstawieniaFirmy:ZOKNDUPO", "Urzędowe poświadczenia odbioru (UPO)"},
};
// Each row gets this fixed height in pixels, and the layout has no spacing, so the rows stand as
// an even table.
const int WYSOKOSC_WIERSZA = 26;

QString liczbaTekstem(double n)
{
    // The 'g' format drops trailing zeros, so a stored 14.0 appears as "14", which liczbaOpcji can
    // read back as a whole number.
    return QString::number(n, 'g', 15);
}

// The folder part of a cloud file name with its %id% and %data% still in it.
QString folderPliku(const QString& plik)
{
    // "/mnt/chmura/%id%_%data%.zip" gives "/mnt/chmura". A relative name is completed from the
    // current folder, since absolutePath does that.
    return QFileInfo(plik).absolutePath();
}

} // namespace

// The names Stworz accepts. They must equal the tab texts given in zbuduj letter for letter,
// because pokazStrone finds a page by its text.
std::vector<std::string> OknoEdycjiOpcji::strony()
{
    std::vector<std::string> s = {"Ogólne",     "Wygląd",        "Uaktualnienie",     "Archiwum",
                                  "Serwer SQL", "Poczta e-mail", "Zakończenie okresu"};
    // The same test guards the building of the page in zbuduj; the two must change together, or a
    // name would be accepted here with no page to show.
    if (OpcjeCustom::zarejestrowana(KLASA_NUMERACJI)) s.emplace_back(STRONA_NUMERACJI);
    return s;
}

// An empty name means no particular page: a new window opens on its first page and an open one
// stays where it is. An unknown name gives only the notice, and no window is built or raised.
void OknoEdycjiOpcji::Stworz(const std::string& strona)
{
    ++otwarcia;
    strona_ = strona;
    const auto s = strony();
    if (!strona.empty() && std::find(s.begin(), s.end(), strona) == s.end()) {
        // The options of a part of the program that is not built have no page yet.
        POWIADOMIENIE(TEKST_NIEDOSTEPNOSCI);
        return;
    }
    // Only one window exists at a time. An open one is reused with whatever the user has typed in
    // it, so a second call does not reload the values.
    if (otwarte_.isNull()) {
        otwarte_ = new OknoEdycjiOpcji();
        otwarte_->zbuduj();
        otwarte_->dopasujDoMiejsca();
    }
    // Runs for a reused window too, so a call naming another page switches to it before the window
    // is raised.
    otwarte_->pokazStrone(strona);
    otwarte_->show();
    otwarte_->raise();
    otwarte_->activateWindow();
}

// Null when no window exists, also after the user has closed it and it has been destroyed.
OknoEdycjiOpcji* OknoEdycjiOpcji::otwarte()
{
    return otwarte_.data();
}

int OknoEdycjiOpcji::ileOtwarc()
{
    return otwarcia;
}

std::string OknoEdycjiOpcji::ostatniaStrona()
{
    return strona_;
}

// Puts the shared state back to its beginning. The window is deleted without asking or storing,
// and the deletion itself clears otwarte_; with no window open, deleting null does nothing.
void OknoEdycjiOpcji::resetuj()
{
    otwarcia = 0;
    strona_.clear();
    delete otwarte_.data();
}

// Makes Stworz callable by class and method name. A missing first argument, or one that is not
// text, is passed on as an empty page name, so the call still opens the window.
void OknoEdycjiOpcji::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("OknoEdycjiOpcji");
    r.metodaKlasy("OknoEdycjiOpcji", "Stworz", [](Argumenty a) {
        Stworz(!a.empty() && a[0].jestTekstem() ? a[0].tekst() : std::string());
        return Wartosc();
    });
}

OknoEdycjiOpcji::OknoEdycjiOpcji() : QDialog(GlowneOkno::instancja())
{
    setObjectName("OknoEdycjiOpcji");
    // Closing destroys the window, which is what clears otwarte_; without it a closed window would
    // be shown again with its old, unsaved entries.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Opcje programu");
}

OknoEdycjiOpcji::~OknoEdycjiOpcji() = default;

// The largest size the window may take. An invalid QSize means that there is no screen to measure,
// and dopasujDoMiejsca then sets no limit.
QSize OknoEdycjiOpcji::miejsce()
{
    // Over a main window that is not maximised, the window it stands over; else the screen.
    if (const GlowneOkno* g = GlowneOkno::instancja(); g != nullptr && g->isVisible() && !g->isMaximized())
        return g->size();
    const QScreen* ekran = QGuiApplication::primaryScreen();
    // Leaves 16 pixels of width and 48 of height for the window's frame and title: an available
    // area of 1920 x 1040 gives 1904 x 992.
    return ekran != nullptr ? ekran->availableGeometry().size() - QSize(16, 48) : QSize();
}

// Must run after zbuduj, since it measures the finished pages.
void OknoEdycjiOpcji::dopasujDoMiejsca()
{
    // Every page whole where there is room; the window no larger than its room, the pages
    // scrolled inside it where there is not.
    QSize strony = zakladki_->sizeHint().expandedTo(zakladki_->minimumSizeHint());
    // Takes the largest width and the largest height over all pages, each with the tab bar's
    // height added, so that changing the page never calls for a larger window.
    for (int i = 0; i < zakladki_->count(); ++i)
        strony =
            strony.expandedTo(zakladki_->widget(i)->sizeHint() + QSize(0, zakladki_->tabBar()->sizeHint().height()));
    // The margins, the message line and the buttons below the pages.
    const QSize potrzebny = strony + QSize(2 * 12 + 4, 2 * 12 + 90);
    const QSize jest = miejsce();
    // boundedTo takes the smaller width and the smaller height separately: 700 x 900 needed in
    // 1000 x 800 gives 700 x 800, and the pages then scroll only downwards.
    resize(jest.isValid() ? potrzebny.boundedTo(jest) : potrzebny);
}

// The whole number typed into an option's field, read as every typed number is; nullopt when
// the text is none (a longer one than the field shows is refused by its range, never cut).
static std::optional<int> liczbaOpcji(const QLineEdit* p)
{
    const OcenaLiczby o = ocenLiczbe(p->text(), 9, 0, true);
    // A blank field is tested by itself, so it is refused as no number and not taken as some
    // value. A text with a stated reason for refusal is dropped even if a value came with it.
    if (p->text().trimmed().isEmpty() || !o.wartosc || !o.powod.empty()) return std::nullopt;
    return static_cast<int>(*o.wartosc);
}

// The name given here is the key by which LICZBY, blad and zapisz find the field, so it must match
// the table's spelling exactly. The start value is set before the signal is connected, so filling
// the field does not start a check.
QLineEdit* OknoEdycjiOpcji::dodajLiczbe(QWidget* strona, const char* nazwa, const QString& wartosc)
{
    auto* p = new QLineEdit(wartosc, strona);
    p->setObjectName(nazwa);
    p->setMaximumWidth(80);
    connect(p, &QLineEdit::textChanged, this, [this] { sprawdz(); });
    return p;
}

// Builds every page once, with the current values already in the controls. The message label is
// made after the pages, and the closing call of sprawdz gives the first check of the whole window,
// so stored values out of range are marked at once.
void OknoEdycjiOpcji::zbuduj()
{
    auto* uklad = new QVBoxLayout(this);
    // The pages scroll inside the window where the room over the main window is smaller.
    auto* przewijanie = new QScrollArea(this);
    przewijanie->setObjectName("przewijanieStron");
    przewijanie->setFocusPolicy(Qt::NoFocus); // its pages' fields take the focus
    przewijanie->setWidgetResizable(true);
    przewijanie->setFrameShape(QFrame::NoFrame);
    zakladki_ = new QTabWidget;
    // The scroll area takes ownership of the tabs, which is why they are created without a parent.
    przewijanie->setWidget(zakladki_);
    uklad->addWidget(przewijanie, 1);
    const auto zmiana = [this] { sprawdz(); };

    // General: the date separator, which every date of the program shows.
    {
        auto* s = new QWidget;
        auto* f = new QFormLayout(s);
        auto* sep = new QComboBox(s);
        sep->setObjectName("separatorDaty");
        sep->addItem("Kropka (31.12.2026)", ".");
        sep->addItem("Myślnik (31-12-2026)", "-");
        sep->addItem("Ukośnik (31/12/2026)", "/");
        const int i = sep->findData(QString::fromStdString(opcja("separatorDaty", ".").jakoTekst()));
        // findData gives -1 for a stored separator that is not in the list; the first entry, the
        // dot, is then selected, and saving stores it.
        sep->setCurrentIndex(std::max(i, 0));
        f->addRow("Separator daty", sep);
        zakladki_->addTab(s, "Ogólne");
    }
    // Look: read once at start, so a change shows after the next start.
    {
        auto* s = new QWidget;
        auto* f = new QFormLayout(s);
        auto* interfejs = new QComboBox(s);
        interfejs->setObjectName("interfejs");
        interfejs->addItem("Okna wewnątrz okna głównego (MDI)", "MDI");
        interfejs->addItem("Zakładki (TDI)", "TDI");
        // Any stored value other than "TDI" selects the first entry, so an unknown text falls back
        // to MDI.
        interfejs->setCurrentIndex(opcja("interfejs", "MDI").jakoTekst() == "TDI" ? 1 : 0);
        f->addRow("Interfejs okien", interfejs);
        auto* ciemny = new QCheckBox("Tryb ciemny", s);
        ciemny->setObjectName("darkMode");
        ciemny->setChecked(opcja("darkMode", false).jakoLogiczna());
        f->addRow(ciemny);
        auto* pasek = new QComboBox(s);
        pasek->setObjectName("wielkoscPaskaNarzedzi");
        pasek->addItem("Małe", 1.0);
        pasek->addItem("Średnie", 1.5);
        pasek->addItem("Duże", 2.0);
        const double w = opcja("wielkoscPaskaNarzedzi", 1).liczbaLubZero();
        // A value between two sizes takes the lower one: 1.9 selects "Średnie" and 1.2 selects
        // "Małe".
        pasek->setCurrentIndex(w >= 2 ? 2 : w >= 1.5 ? 1 : 0);
        f->addRow("Ikony paska narzędzi", pasek);
        auto* skala = new QComboBox(s);
        skala->setObjectName("skalowanie");
        for (int p : {100, 125, 150, 175, 200})
            skala->addItem(QString::number(p) + "%", p);
        // Only the listed percentages match. A stored 130 is not found, and the next line falls
        // back to the first entry, 100%.
        const int i = skala->findData(static_cast<int>(opcja("skalowanie", 100).liczbaLubZero()));
        skala->setCurrentIndex(std::max(i, 0));
        f->addRow("Skalowanie okien", skala);
        auto* uwaga = new QLabel("Zmiany wyglądu zostaną uwzględnione po ponownym uruchomieniu programu.", s);
        uwaga->setWordWrap(true);
        f->addRow(uwaga);
        zakladki_->addTab(s, "Wygląd");
    }
    // Updates: the reminder's interval and the exchange rates fetched from the bank.
    {
        auto* s = new QWidget;
        auto* f = new QFormLayout(s);
        f->addRow(
            "Przypominaj o aktualizacji co (dni)",
            dodajLiczbe(s, "Aktualizacja/Interwał", QString::fromStdString(ustawienie("Aktualizacja/Interwał", "30"))));
        auto* kursy = new QCheckBox("Pobieraj kursy walut z Internetu", s);
        kursy->setObjectName("Aktualizacja/Kursy");
        // Ticked unless the entry begins with "Nie", so a missing entry means that the rates are
        // fetched. zapisz writes "Tak" or "Nie" to fit this test.
        kursy->setChecked(ustawienie("Aktualizacja/Kursy").rfind("Nie", 0) != 0);
        f->addRow(kursy);
        f->addRow(
            "Czas oczekiwania na tabelę kursów (sekundy)",
            dodajLiczbe(s, "Kursy/CzasOczekiwania", QString::fromStdString(ustawienie("Kursy/CzasOczekiwania", "15"))));
        zakladki_->addTab(s, "Uaktualnienie");
    }
    // Backups: the reminder, the automatic archives and where the copies go.
    {
        auto* s = new QWidget;
        auto* f = new QFormLayout(s);
        f->addRow("Przypominaj o kopii bezpieczeństwa co (dni)",
                  dodajLiczbe(s, "Archiwum/Interwał", QString::fromStdString(ustawienie("Archiwum/Interwał", "30"))));
        auto* katalog = new QLineEdit(QString::fromStdString(ustawienie("Archiwum/Katalog")), s);
        katalog->setObjectName("Archiwum/Katalog");
        connect(katalog, &QLineEdit::textChanged, this, zmiana);
        f->addRow("Folder kopii bezpieczeństwa", katalog);
        // The name serves both for reading the option and as the object name that zapisz looks up.
        // The box is set before its signal is connected, so loading the value does not start a
        // check.
        const auto zaznacz = [&](const char* nazwa, const QString& podpis) {
            auto* z = new QCheckBox(podpis, s);
            z->setObjectName(nazwa);
            z->setChecked(opcja(nazwa, false).jakoLogiczna());
            connect(z, &QCheckBox::toggled, this, zmiana);
            f->addRow(z);
            return z;
        };
        zaznacz("ArchiwumNaPoczatku", "Wykonuj archiwum automatyczne przy uruchomieniu programu");
        auto* naKoncu = zaznacz("ArchiwumNaKoncu", "Wykonuj archiwum przy zakończeniu pracy");
        auto* bezPytania = zaznacz("ArchiwumAutomatyczne", "Przy zakończeniu pracy archiwizuj bez pytania");
        // Archiving without asking has a meaning only when an archive is made at the end. The box
        // is greyed but keeps its tick, and zapisz stores that tick even while the box is
        // disabled.
        bezPytania->setEnabled(naKoncu->isChecked());
        connect(naKoncu, &QCheckBox::toggled, bezPytania, &QWidget::setEnabled);
        auto* format = new QComboBox(s);
        format->setObjectName("ArchiwumFormat");
        format->addItem("zip", "zip");
        format->addItem("7z", "7z");
        format->setCurrentIndex(opcja("ArchiwumFormat", "zip").jakoTekst() == "7z" ? 1 : 0);
        f->addRow("Format archiwów automatycznych", format);
        f->addRow("Archiwa dzienne przechowuj przez (dni)",
                  dodajLiczbe(s, "ArchiwumDzienne", liczbaTekstem(opcja("ArchiwumDzienne", 14).liczbaLubZero())));
        f->addRow("Archiwa miesięczne przechowuj przez (miesiące)",
                  dodajLiczbe(s, "ArchiwumMiesieczne", liczbaTekstem(opcja("ArchiwumMiesieczne", 12).liczbaLubZero())));
        auto* chmura = zaznacz("ArchiwumChmura", "Kopiuj archiwum dzienne do folderu w chmurze");
        auto* plik = new QLineEdit(QString::fromStdString(opcja("ArchiwumChmuraPlik", "").jakoTekst()), s);
        plik->setObjectName("ArchiwumChmuraPlik");
        plik->setToolTip("Nazwa pliku może zawierać %id% (firma) i %data% (dzień archiwum).");
        // The file name can be edited only while copying is ticked; blad likewise tests it only
        // then. Its text stays in the field and is saved either way.
        plik->setEnabled(chmura->isChecked());
        connect(chmura, &QCheckBox::toggled, plik, &QWidget::setEnabled);
        connect(plik, &QLineEdit::textChanged, this, zmiana);
        f->addRow("Plik archiwum w chmurze", plik);
        zakladki_->addTab(s, "Archiwum");
    }
    // The SQL server: its own editor, which stores what it is given by itself.
    {
        auto* s = new QWidget;
        auto* f = new QFormLayout(s);
        auto* opis = new QLabel(s);
        opis->setObjectName("opisSql");
        opis->setWordWrap(true);
        const auto o = opcje();
        // Without loaded options the server name stays empty, so the conditional below takes its
        // first branch and never reaches through the null pointer.
        const std::string serwer = o ? o->sql().serwer : std::string();
        opis->setText(serwer.empty() ? "Dane przechowywane są w plikach tabel (serwer SQL nie jest skonfigurowany)."
                                     : QString::fromStdString("Serwer: " + serwer + ", baza danych: " + o->sql().baza));
        f->addRow(opis);
        auto* edycja = new QPushButton("Konfiguracja serwera SQL...", s);
        edycja->setObjectName("konfiguracjaSql");
        connect(edycja, &QPushButton::clicked, this, [] {
            // The options are asked for again at the click, since they may have been absent or
            // different when the page was built.
            if (const auto o = opcje()) o->sql().edytuj();
        });
        f->addRow(edycja);
        zakladki_->addTab(s, "Serwer SQL");
    }
    // The mail account of the program's mail: always encrypted; the password is kept apart
    // from the options file (SekretyOpcji) and shown masked.
    {
        auto* s = new QWidget;
        auto* f = new QFormLayout(s);
        // These fields start no check when edited, because blad has no rule for them; zapisz takes
        // their text directly by the same names.
        const auto tekst = [&](const char* nazwa, const char* podpis, bool haslo = false) {
            auto* p = new QLineEdit(QString::fromStdString(opcja(nazwa, "").jakoTekst()), s);
            p->setObjectName(nazwa);
            if (haslo) p->setEchoMode(QLineEdit::Password);
            f->addRow(podpis, p);
            return p;
        };
        tekst("cPocztaSerwer", "Serwer SMTP");
        f->addRow("Port", dodajLiczbe(s, "nPocztaPort", liczbaTekstem(opcja("nPocztaPort", 587).liczbaLubZero())));
        auto* szyfrowanie = new QComboBox(s);
        szyfrowanie->setObjectName("cPocztaSzyfrowanie");
        szyfrowanie->addItem("STARTTLS", "STARTTLS");
        szyfrowanie->addItem("SSL/TLS", "SSL");
        szyfrowanie->setCurrentIndex(opcja("cPocztaSzyfrowanie", "STARTTLS").jakoTekst() == "SSL" ? 1 : 0);
        f->addRow("Szyfrowanie", szyfrowanie);
        tekst("cPocztaUzytkownik", "Użytkownik");
        tekst("cPocztaHaslo", "Hasło", true);
        tekst("cPocztaNadawca", "Adres nadawcy");
        tekst("cPocztaPodpis", "Podpis");
        tekst("cPocztaCertyfikat", "Plik certyfikatu urzędu (opcjonalnie)");
        zakladki_->addTab(s, "Poczta e-mail");
    }
    // Period closing: the elements its part of the program registers; the documents of the
    // period beside them, one row a kind, bound to the company's settings by macros.
    {
        auto* s = new QWidget;
        auto* kolumny = new QHBoxLayout(s);
        auto* lewa = new QVBoxLayout;
        kolumny->addLayout(lewa);
        // The pair holds the element's class and its height. A class for which utworz returns null
        // is passed over, and the page simply lacks that part.
        for (const auto& [klasa, wysokosc] : {std::pair<const char*, int>{"OpcjeZakonczOkres", 40},
                                              std::pair<const char*, int>{"OpcjeZakonczOkresMail", 330}})
            if (OpcjeCustom* e = OpcjeCustom::utworz(klasa, s)) {
                e->setObjectName(klasa);
                e->setFixedSize(460, wysokosc);
                // The fields are created before the values are loaded, since wczytaj has nothing
                // to fill without them.
                e->tworzPola(wysokosc - 30);
                e->wczytaj();
                lewa->addWidget(e);
            }
        lewa->addStretch(1);
        // Created without a parent, because it is either handed to the scroll area below or
        // deleted when no row was made.
        auto* dokumenty = new QWidget;
        dokumenty->setObjectName("DokumentyOkresu");
        auto* wiersze = new QVBoxLayout(dokumenty);
        wiersze->setSpacing(0);
        wiersze->setContentsMargins(4, 8, 4, 4);
        // One macro object is shared by all the rows and kept by the window, so that it outlives
        // this method; the rows receive only a plain pointer to it.
        makra_ = std::make_unique<MakraOpcji>();
        for (const WierszDokumentu& d : DOKUMENTY_OKRESU)
            if (OpcjeCustom* e =
                    OpcjeCustom::utworz("OpcjeZakonczOkresZalacznik", dokumenty, {d.makra, d.podpis}, makra_.get())) {
                e->setObjectName(QString::fromUtf8(d.podpis));
                e->setFixedSize(420, WYSOKOSC_WIERSZA);
                e->tworzPola(3);
                e->wczytaj();
                // Without a chosen company its settings have nowhere to go.
                const std::string makra = d.makra;
                // The text before the semicolon decides for the whole row: for PIT-5 that is
                // "!oUstawieniaFirmy:ZOKNPIT5". The caption row has no macros and stays enabled.
                e->setEnabled(makra.empty() || MakraOpcji::dostepne(makra.substr(0, makra.find(';'))));
                wiersze->addWidget(e);
            }
        if (wiersze->count() > 0) {
            wiersze->addStretch(1);
            auto* przewijanie = new QScrollArea(s);
            przewijanie->setObjectName("DokumentyOkresuPrzewijanie");
            przewijanie->setFocusPolicy(Qt::NoFocus);
            przewijanie->setWidget(dokumenty);
            przewijanie->setWidgetResizable(true);
            przewijanie->setFrameShape(QFrame::NoFrame);
            przewijanie->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // The width covers the rows and the vertical scroll bar together. The horizontal bar
            // is switched off, so without this allowance the bar could hide the rows' right edge.
            przewijanie->setFixedWidth(dokumenty->sizeHint().width() +
                                       przewijanie->verticalScrollBar()->sizeHint().width());
            // All rows at once where the screen allows; a low screen scrolls them.
            przewijanie->setMinimumHeight(std::min(dokumenty->sizeHint().height() + 2, 560));
            kolumny->addWidget(przewijanie);
        } else {
            // With no rows the widget has neither a parent nor a scroll area to own it, so it has
            // to be deleted here.
            delete dokumenty;
        }
        zakladki_->addTab(s, "Zakończenie okresu");
    }
    // The company's number formats of the accounting year.
    if (OpcjeCustom::zarejestrowana(KLASA_NUMERACJI)) {
        // This page comes last, as its name does in strony().
        auto* s = new QWidget;
        auto* u = new QVBoxLayout(s);
        if (OpcjeCustom* e = OpcjeCustom::utworz(KLASA_NUMERACJI, s)) {
            e->setObjectName(KLASA_NUMERACJI);
            e->tworzPola(0);
            e->wczytaj();
            u->addWidget(e);
        }
        u->addStretch(1);
        zakladki_->addTab(s, STRONA_NUMERACJI);
    }

    komunikat_ = new QLabel(this);
    komunikat_->setObjectName("komunikat");
    komunikat_->setStyleSheet("color: #b00000");
    komunikat_->setWordWrap(true);
    uklad->addWidget(komunikat_);
    auto* przyciski = new QDialogButtonBox(this);
    auto* zapiszP = przyciski->addButton("Zapisz", QDialogButtonBox::AcceptRole);
    zapiszP->setObjectName("Zapisz");
    zapiszP->setDefault(true);
    auto* anuluj = przyciski->addButton("Anuluj", QDialogButtonBox::RejectRole);
    anuluj->setObjectName("Anuluj");
    // accepted leads to zapisz and not to QDialog::accept, so a refused save leaves the window
    // open with the entries in it.
    connect(przyciski, &QDialogButtonBox::accepted, this, [this] { zapisz(); });
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::close);
    uklad->addWidget(przyciski);
    // Has to follow the creation of komunikat_, since sprawdz returns at once while there is no
    // label.
    sprawdz();
}

void OknoEdycjiOpcji::keyPressEvent(QKeyEvent* zdarzenie)
{
    // Esc closes without storing, as "Anuluj" does; Enter is "Zapisz".
    if (zdarzenie->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (zdarzenie->key() == Qt::Key_Return || zdarzenie->key() == Qt::Key_Enter) {
        // Same path as the button: the window stays open when the save is refused.
        zapisz();
        return;
    }
    QDialog::keyPressEvent(zdarzenie);
}

std::string OknoEdycjiOpcji::strona() const
{
    // The text of the page now in front, or an empty text before the pages are built.
    return zakladki_ != nullptr ? zakladki_->tabText(zakladki_->currentIndex()).toStdString() : std::string();
}

// A name that matches no tab leaves the current page in front, which is how the empty name from
// Stworz works.
void OknoEdycjiOpcji::pokazStrone(const std::string& strona)
{
    if (zakladki_ == nullptr) return;
    for (int i = 0; i < zakladki_->count(); ++i)
        if (zakladki_->tabText(i).toStdString() == strona) zakladki_->setCurrentIndex(i);
}

QLineEdit* OknoEdycjiOpcji::pole(const std::string& nazwa) const
{
    // Searches all levels of children and gives null when no line edit has this name. Callers that
    // use the result unchecked rely on zbuduj having made the field.
    return findChild<QLineEdit*>(QString::fromStdString(nazwa));
}
QCheckBox* OknoEdycjiOpcji::zaznaczenie(const std::string& nazwa) const
{
    return findChild<QCheckBox*>(QString::fromStdString(nazwa));
}
QComboBox* OknoEdycjiOpcji::lista(const std::string& nazwa) const
{
    return findChild<QComboBox*>(QString::fromStdString(nazwa));
}

// Returns the first thing that prevents saving, ready to show to the user, or an empty text when
// there is none. The order is the number ranges, the custom fields, the backup folder and then the
// cloud file; later checks wait until the earlier ones pass.
std::string OknoEdycjiOpcji::blad() const
{
    for (const Liczba& l : LICZBY) {
        const QLineEdit* p = pole(l.nazwa);
        // A row of the table without a field in this window is passed over, so the table may hold
        // more settings than are shown.
        if (p == nullptr) continue;
        // Both limits are allowed values: with a range of 1 to 30, the numbers 1 and 30 pass,
        // while 0, 31 and an unreadable text give the message.
        const std::optional<int> n = liczbaOpcji(p);
        if (!n || *n < l.od || *n > l.doLiczby)
            return std::string(l.opis) + ": wpisz liczbę od " + std::to_string(l.od) + " do " +
                   std::to_string(l.doLiczby) + ".";
    }
    // A page's field with a text it does not take (one longer than it holds), named as shown.
    for (QWidget* w : findChildren<QWidget*>()) {
        const auto* p = dynamic_cast<const PoleEdycyjne*>(w);
        // isHidden is true only for a field hidden by itself, so fields on pages that are not in
        // front are still checked; isVisible would leave them out. Disabled fields cannot be
        // corrected by the user and are skipped.
        if (p == nullptr || !p->isEnabled() || p->isHidden() || p->bladWartosci("").empty()) continue;
        QWidget* edytor = p->edytor() != nullptr ? p->edytor() : w;
        // The names are filled in only when a message needs one. The cast is there because this
        // method is const, while nazwijPola is given the window to change.
        if (edytor->accessibleName().isEmpty()) nazwijPola(const_cast<OknoEdycjiOpcji*>(this));
        const QString nazwa = edytor->accessibleName().isEmpty() ? QStringLiteral("Wartość") : edytor->accessibleName();
        return p->bladWartosci(nazwa.toStdString());
    }
    if (const QLineEdit* k = pole("Archiwum/Katalog");
        k != nullptr && !k->text().trimmed().isEmpty() && !QFileInfo(k->text().trimmed()).isDir())
        return "Folder kopii bezpieczeństwa \"" + k->text().trimmed().toStdString() + "\" nie istnieje.";
    // The root folder is passed to the place test for both the backup folder and the cloud file;
    // that test returns the reason for refusal, or an empty text.
    const std::string korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    if (const QLineEdit* k = pole("Archiwum/Katalog"); k != nullptr && !k->text().trimmed().isEmpty())
        if (std::string o = odmowaMiejscaArchiwum("Folder kopii bezpieczeństwa", k->text().trimmed().toStdString(), korzen);
            !o.empty())
            return o;
    if (const QCheckBox* c = zaznaczenie("ArchiwumChmura"); c != nullptr && c->isChecked()) {
        // The name is trimmed here as it is in zapisz, so what is tested is what will be stored.
        const QString plik = pole("ArchiwumChmuraPlik")->text().trimmed();
        if (plik.isEmpty()) return "Podaj plik archiwum w chmurze albo wyłącz kopiowanie archiwum do chmury.";
        if (!QFileInfo(folderPliku(plik)).isDir())
            return "Folder pliku archiwum w chmurze \"" + folderPliku(plik).toStdString() + "\" nie istnieje.";
        if (std::string o = odmowaMiejscaArchiwum("Plik archiwum w chmurze", plik.toStdString(), korzen); !o.empty())
            return o;
    }
    return {};
}

// Only the first problem is put into words, but every number field out of range is coloured, so
// the user sees them all at once.
void OknoEdycjiOpcji::sprawdz()
{
    if (komunikat_ == nullptr) return;
    komunikat_->setText(QString::fromStdString(blad()));
    // The fields holding a wrong number are marked.
    for (const Liczba& l : LICZBY)
        if (QLineEdit* p = pole(l.nazwa)) {
            const std::optional<int> n = liczbaOpcji(p);
            // An empty style sheet removes the colour as soon as the number is right again.
            p->setStyleSheet(n && *n >= l.od && *n <= l.doLiczby ? QString() : "background: #ffd8d8");
        }
}

// Returns true only when everything was stored and the window is closing; after false it stays
// open with the user's entries. All checks come before the first change, including the custom
// elements' own.
bool OknoEdycjiOpcji::zapisz()
{
    // Checks again rather than relying on the message label, since some controls start no check
    // when changed and a folder may have vanished since the last one.
    if (const std::string b = blad(); !b.empty()) {
        NIEPOWODZENIE("Nie można zapisać opcji programu.\r\n\r\n" + b);
        return false;
    }
    const auto o = opcje();
    if (!o) {
        NIEPOWODZENIE("Nie można zapisać opcji programu: opcje nie zostały wczytane.");
        return false;
    }
    // blad has already refused unreadable numbers for the fields listed in LICZBY, so the 0 is
    // only a fallback and not a value meant to be stored.
    const auto liczba = [this](const char* n) { return liczbaOpcji(pole(n)).value_or(0); };
    // All values are gathered before anything is changed. Each control must exist under its name,
    // as the results of the look-ups are used without a null test. Names and addresses are
    // trimmed, while the password and the signature are kept exactly as typed, blanks included.
    const std::map<std::string, Wartosc> nowe = {
        {"separatorDaty", lista("separatorDaty")->currentData().toString().toStdString()},
        {"interfejs", lista("interfejs")->currentData().toString().toStdString()},
        {"darkMode", zaznaczenie("darkMode")->isChecked()},
        {"wielkoscPaskaNarzedzi", lista("wielkoscPaskaNarzedzi")->currentData().toDouble()},
        {"skalowanie", lista("skalowanie")->currentData().toInt()},
        {"ArchiwumNaPoczatku", zaznaczenie("ArchiwumNaPoczatku")->isChecked()},
        {"ArchiwumNaKoncu", zaznaczenie("ArchiwumNaKoncu")->isChecked()},
        {"ArchiwumAutomatyczne", zaznaczenie("ArchiwumAutomatyczne")->isChecked()},
        {"ArchiwumFormat", lista("ArchiwumFormat")->currentData().toString().toStdString()},
        {"ArchiwumDzienne", liczba("ArchiwumDzienne")},
        {"ArchiwumMiesieczne", liczba("ArchiwumMiesieczne")},
        {"ArchiwumChmura", zaznaczenie("ArchiwumChmura")->isChecked()},
        {"ArchiwumChmuraPlik", pole("ArchiwumChmuraPlik")->text().trimmed().toStdString()},
        {"cPocztaSerwer", pole("cPocztaSerwer")->text().trimmed().toStdString()},
        {"nPocztaPort", liczba("nPocztaPort")},
        {"cPocztaSzyfrowanie", lista("cPocztaSzyfrowanie")->currentData().toString().toStdString()},
        {"cPocztaUzytkownik", pole("cPocztaUzytkownik")->text().trimmed().toStdString()},
        {"cPocztaHaslo", pole("cPocztaHaslo")->text().toStdString()},
        {"cPocztaNadawca", pole("cPocztaNadawca")->text().trimmed().toStdString()},
        {"cPocztaPodpis", pole("cPocztaPodpis")->text().toStdString()},
        {"cPocztaCertyfikat", pole("cPocztaCertyfikat")->text().trimmed().toStdString()},
    };
    // The custom elements (no meta-object of their own: found by their type).
    std::vector<OpcjeCustom*> elementy;
    // Walks all levels of children, so it finds the document rows inside the scroll area as well
    // as the elements placed directly on a page.
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* e = dynamic_cast<OpcjeCustom*>(w)) elementy.push_back(e);
    for (OpcjeCustom* e : elementy)
        if (!e->poprawnie()) return false;
    // The options file first: when it cannot be written the object keeps its old values.
    std::map<std::string, Wartosc> stare;
    for (const auto& [n, w] : nowe) {
        // The old value is kept before it is overwritten, so that both failure paths below can put
        // the options object back. The values change only in memory here; o->zapisz() further down
        // writes them.
        stare[n] = o->wartosc(n);
        o->ustawWartosc(n, w);
    }
    std::string opis;
    try {
        for (OpcjeCustom* e : elementy) {
            // Noted before the element is saved, so that the catch can name the settings that
            // failed.
            opis = e->opisUstawien();
            e->zapisz();
        }
    } catch (const std::exception& e) {
        // A company setting that cannot be stored: the options file stays as it was.
        for (const auto& [n, w] : stare)
            o->ustawWartosc(n, w);
        NIEPOWODZENIE("Nie udało się zapisać ustawień " + opis + ".\r\n\r\n" + trescBledu(e));
        return false;
    }
    try {
        // Comes after the custom elements, so a failure among them ends the save before this write
        // is tried.
        o->zapisz();
    } catch (const BladWykonania& e) {
        for (const auto& [n, w] : stare)
            o->ustawWartosc(n, w);
        NIEPOWODZENIE("Nie udało się zapisać opcji programu.\r\n\r\n" + e.tekst());
        return false;
    }
    // Becomes true only through the result of save(), so both an exception and a plain refusal end
    // in the message below.
    bool zapisane = false;
    std::string plik;
    try {
        const auto ini = Ustawienia::ini(PLIK_USTAWIEN, true);
        plik = ini->sciezka();
        // Section and key must be the two halves of the name that ustawienie reads;
        // "Kursy/CzasOczekiwania" is the section "Kursy" and the key "CzasOczekiwania".
        ini->update("Aktualizacja", "Interwał", std::to_string(liczba("Aktualizacja/Interwał")));
        ini->update("Aktualizacja", "Kursy", zaznaczenie("Aktualizacja/Kursy")->isChecked() ? "Tak" : "Nie");
        ini->update("Kursy", "CzasOczekiwania", std::to_string(liczba("Kursy/CzasOczekiwania")));
        ini->update("Archiwum", "Interwał", std::to_string(liczba("Archiwum/Interwał")));
        ini->update("Archiwum", "Katalog", pole("Archiwum/Katalog")->text().trimmed().toStdString());
        zapisane = ini->save();
    } catch (const BladWykonania& e) {
        plik = e.tekst();
    }
    if (!zapisane) {
        NIEPOWODZENIE("Nie udało się zapisać ustawień programu w pliku \"" + plik +
                      "\". Opcje zostały zapisane, przypomnienia i kursy walut nie.");
        // The options are already stored at this point and are not taken back. The window stays
        // open, so the user can press "Zapisz" again.
        return false;
    }
    // The date separator is used at once; the look after the next start.
    ustawSeparatorDaty(nowe.at("separatorDaty").jakoTekst());
    // Last step, because closing also marks the window for deletion; no control should be read
    // after it.
    close();
    return true;
}

} // namespace jx
