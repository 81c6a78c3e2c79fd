#include "OknoEdycji.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "DpiScale.h"
#include "Komunikaty.h"
#include "OtwieranieZbiorow.h"
#include "PoleZlotowki.h"
#include "ProstaPrzegladarka.h"
#include "PrzyciskZIkona.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "Wyglad.h"
#include "ZnajdzLubDopisz.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>

#include <cmath>
#include <exception>

namespace jx {

namespace {

constexpr int ODSTEP_PRZYCISKOW = 5;
constexpr int DOL_PRZYCISKOW = 10;

// Releases the record lock on every path out of the save.
class BlokadaRekordu {
public:
    explicit BlokadaRekordu(ZbiorRekordow* z) : z_(z) {}
    ~BlokadaRekordu()
    {
        if (z_ != nullptr) z_->odblokujRekord();
    }

private:
    ZbiorRekordow* z_;
};

// Brings forward every tab page and scrolled area on the way to the field.
void odslon(QWidget* pole)
{
    QWidget* dziecko = pole;
    for (QWidget* w = pole->parentWidget(); w != nullptr; dziecko = w, w = w->parentWidget()) {
        if (auto* stos = qobject_cast<QStackedWidget*>(w)) {
            if (auto* zakladki = qobject_cast<QTabWidget*>(stos->parentWidget()))
                zakladki->setCurrentWidget(dziecko);
            else
                stos->setCurrentWidget(dziecko);
        }
        if (auto* przewijany = qobject_cast<QScrollArea*>(w)) przewijany->ensureWidgetVisible(pole);
        if (w->isWindow()) break;
    }
}

// A field the window hid (one that is not in use); a tab page that is only not in front, or
// a window not shown yet, still counts.
bool ukryte(const QWidget* pole, const QWidget* okno)
{
    for (const QWidget* w = pole; w != nullptr && w != okno; w = w->parentWidget())
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
            qobject_cast<const QStackedWidget*>(w->parentWidget()) == nullptr)
            return true;
    return false;
}

} // namespace

OknoEdycji::OknoEdycji() = default;
OknoEdycji::~OknoEdycji() = default;

void OknoEdycji::init(const std::string& tytul, std::shared_ptr<ZbiorRekordow> obszar, long rekord,
                      QWidget* przegladarka, bool pokazOkno)
{
    WorkSpace = std::move(obszar);
    Rekord = rekord;
    przegladarka_ = przegladarka;
    if (WorkSpace && Rekord > 0) WorkSpace->idzDo(Rekord);

    OknoNormalne::init(Rozmiar, tytul);
    auto* zapiszPrzycisk = new PrzyciskZIkona(this, std::nullopt, {100, 25}, "Zapisz", 1);
    zapiszPrzycisk->activate = [this](PrzyciskZIkona&) { zapisz(); };
    auto* anulujPrzycisk = new PrzyciskZIkona(this, std::nullopt, {100, 25}, "Anuluj", 2);
    anulujPrzycisk->activate = [this](PrzyciskZIkona&) { anuluj(); };
    Przycisk = {zapiszPrzycisk, anulujPrzycisk};

    TworzPola();

    if (!WorkSpace && !WewnetrznyZbior.empty()) WorkSpace = otworzZbior(WewnetrznyZbior);
    if (WorkSpace) {
        WorkSpace->wybierz();
        if (Rekord > 0) WorkSpace->idzDo(Rekord);
    }
    if (Poruszanie && !nowyRekord() && WorkSpace) {
        poprzedni_ = new PrzyciskZIkona(this, std::nullopt, {100, 25}, "Poprzedni", 0);
        poprzedni_->activate = [this](PrzyciskZIkona&) { poprzedni(); };
        nastepny_ = new PrzyciskZIkona(this, std::nullopt, {100, 25}, "Następny", 0);
        nastepny_->activate = [this](PrzyciskZIkona&) { nastepny(); };
    }
    OknoNormalne::init(Rozmiar, tytul);
    organizujPrzyciski();

    WypelnijPola();
    zapamietajWiersz();
    setInputFocus();
    if (pokazOkno) pokaz();
}

void OknoEdycji::organizujPrzyciski()
{
    // The editor's buttons stand in one row along the lower edge, right-aligned in the
    // order of Przycisk; the navigation buttons stand at the left.
    int x = DpiScale::DeScale(width()) - ODSTEP_PRZYCISKOW;
    for (auto it = Przycisk.rbegin(); it != Przycisk.rend(); ++it) {
        PrzyciskZIkona* p = *it;
        if (p == nullptr) continue;
        const int szer = std::max(DpiScale::DeScale(p->width()), DpiScale::DeScale(p->sizeHint().width()));
        x -= szer;
        Uklad::umiesc(p, {x, DOL_PRZYCISKOW}, {szer, 25});
        x -= ODSTEP_PRZYCISKOW;
    }
    int lewy = ODSTEP_PRZYCISKOW;
    for (PrzyciskZIkona* p : {poprzedni_, nastepny_}) {
        if (p == nullptr) continue;
        Uklad::umiesc(p, {lewy, DOL_PRZYCISKOW}, {100, 25});
        lewy += 100 + ODSTEP_PRZYCISKOW;
    }
}

void OknoEdycji::wylaczPrzyciskiPoruszania()
{
    for (PrzyciskZIkona* p : {poprzedni_, nastepny_})
        if (p != nullptr) p->setEnabled(false);
}

bool OknoEdycji::zapiszRekord()
{
    if (!PolaWypelnione() || !kwotyPoprawne()) return false;
    return zapiszBezSprawdzenPol();
}

bool OknoEdycji::zapiszBezSprawdzenPol()
{
    // A column changed both here and on another workstation since the load stops the save with
    // nothing written and no lock held; the user, shown the other's value, decides: the window's
    // value, the other's with the window's other edits saved, or nothing saved.
    std::vector<std::pair<std::string, Wartosc>> zachowane;
    for (;;) {
        std::optional<ZmianaNaInnymStanowisku> zmiana;
        if (const std::optional<bool> wynik = zapiszRaz(zmiana)) {
            if (*wynik && !zachowane.empty()) POWIADOMIENIE(tekstZachowanychZmian(zachowane));
            return *wynik;
        }
        const std::string nazwa = nazwaPolaKolumny(zmiana->kolumna, zmiana->wpisana);
        const std::optional<bool> odpowiedz = zapytajOZmianeZPozostalymi(*zmiana, nazwa);
        if (!odpowiedz) return false;
        if (*odpowiedz) {
            wczytany_.ustaw(zmiana->kolumna, zmiana->inna);
        } else {
            wczytany_.ustap(zmiana->kolumna, zmiana->inna);
            zachowane.emplace_back(nazwa, zmiana->inna);
        }
    }
}

std::optional<bool> OknoEdycji::zapiszRaz(std::optional<ZmianaNaInnymStanowisku>& zmiana)
{
    ZbiorRekordow* zbior = WorkSpace.get();
    if (zbior != nullptr) {
        zbior->wybierz();
        if (nowyRekord() && !KluczPowtarzalny) {
            const std::string warunek = IstniejeKluczSQL();
            if (!warunek.empty() && zbior->istniejeWiersz(warunek)) {
                NIEPOWODZENIE(TEKST_KLUCZA);
                return false;
            }
        }
    }
    // What the save asks about its own changes is asked before anything is locked.
    try {
        if (!przedBlokada()) return false;
    } catch (const BladWykonania& blad) {
        if (!pokazBladPola(blad)) NIEPOWODZENIE(blad.tekst());
        return false;
    }

    // A failed save is told once its lock (and the key's section) is let go.
    std::function<void()> powiedz;
    std::optional<bool> wynik;
    const std::string klucz = zbior != nullptr && nowyRekord() ? kluczNowegoWiersza() : std::string();
    if (klucz.empty()) {
        wynik = zapiszWiersz(zmiana, powiedz);
    } else {
        // Two workstations saving the same new row at once add it once: the row is looked up
        // again and appended inside the key's section.
        bool byl = false;
        const WynikZnajdzLubDopisz w = znajdzLubDopisz(
            klucz,
            [&] {
                if (!istniejeNowyWiersz()) return false;
                byl = true;
                return true;
            },
            [&] {
                wynik = zapiszWiersz(zmiana, powiedz);
                return wynik.value_or(false);
            });
        if (byl) {
            NIEPOWODZENIE(TEKST_KLUCZA);
            return false;
        }
        if (w == WynikZnajdzLubDopisz::Niedopisany && !wynik && !zmiana) {
            NIEPOWODZENIE(TEKST_BLOKADY); // the key's section held elsewhere all the time
            return false;
        }
    }
    if (powiedz) powiedz();
    return wynik;
}

std::optional<bool> OknoEdycji::zapiszWiersz(std::optional<ZmianaNaInnymStanowisku>& zmiana,
                                             std::function<void()>& powiedz)
{
    ZbiorRekordow* zbior = WorkSpace.get();
    // The row is locked (or appended locked) before anything is written, and the lock
    // is released on every path; a refused lock writes nothing and keeps the edits.
    std::optional<BlokadaRekordu> blokada;
    if (zbior != nullptr) {
        zbior->wybierz();
        bool zablokowany = false;
        if (nowyRekord()) {
            // Only a lock held elsewhere is the refused lock; any other failure says why.
            try {
                zablokowany = zbior->dopiszRekord();
            } catch (const BladWykonania& blad) {
                powiedz = [t = blad.tekst()] { NIEPOWODZENIE(t); };
                return false;
            }
        } else if (zbior->idzDo(Rekord)) {
            zablokowany = zbior->zablokujRekord();
            // Deleted by another workstation between the look and the lock.
            if (zablokowany && !zbior->idzDo(Rekord)) {
                zbior->odblokujRekord();
                powiedz = [] { NIEPOWODZENIE(TEKST_USUNIETEGO); };
                return false;
            }
        } else if (wczytany_.rekord() == Rekord) {
            // The row this window loaded is gone: the edits are not saved to nowhere.
            powiedz = [] { NIEPOWODZENIE(TEKST_USUNIETEGO); };
            return false;
        } else {
            zablokowany = true; // no such row yet: the subclass appends its own
        }
        if (!zablokowany) {
            powiedz = [] { NIEPOWODZENIE(TEKST_BLOKADY); };
            return false;
        }
        blokada.emplace(zbior);
    }

    // The locked row (read again) is written through a view that keeps what another
    // workstation stored since the load in every column the user left alone.
    std::optional<WierszPorownywany> porownywany;
    const std::shared_ptr<ZbiorRekordow> wlasny = WorkSpace;
    if (zbior != nullptr && !nowyRekord() && wczytany_.dotyczy(*zbior)) {
        porownywany.emplace(*zbior, wczytany_);
        WorkSpace = std::shared_ptr<ZbiorRekordow>(wlasny, &*porownywany);
    }
    struct Przywrocenie {
        std::shared_ptr<ZbiorRekordow>& cel;
        std::shared_ptr<ZbiorRekordow> wartosc;
        ~Przywrocenie() { cel = wartosc; }
    } przywrocenie{WorkSpace, wlasny};

    try {
        ZapiszZmiany();
    } catch (const KonfliktZapisu& konflikt) {
        try {
            zbior->porzucZmiany();
        } catch (const BladWykonania& drugi) {
            Diagnostyka::raportujBlad(drugi);
        }
        blokada.reset();
        zmiana = konflikt.zmiana();
        return std::nullopt;
    } catch (const BladWykonania& blad) {
        // A stored row keeps nothing of a write refused half-way; a new row that could not be
        // written whole does not stay behind as a blank one.
        if (zbior != nullptr) {
            try {
                zbior->porzucZmiany();
                if (nowyRekord() && !zbior->eof()) zbior->usunRekord();
            } catch (const BladWykonania& drugi) {
                Diagnostyka::raportujBlad(drugi); // the user is told of the first failure below
            }
        }
        blokada.reset();
        powiedz = [this, e = std::current_exception()] {
            try {
                std::rethrow_exception(e);
            } catch (const BladWykonania& b) {
                if (!pokazBladPola(b)) NIEPOWODZENIE(b.tekst());
            }
        };
        return false;
    }
    if (zbior != nullptr && nowyRekord() && !zbior->eof()) Rekord = zbior->numerRekordu();
    blokada.reset();
    if (zbior != nullptr && Rekord > 0 && (zbior->numerRekordu() == Rekord || zbior->idzDo(Rekord))) {
        // The next save compares with the row as stored now, and with what the window shows.
        if (porownywany && porownywany->zachowanoInne())
            wczytany_ = porownywany->poZapisie();
        else
            wczytany_.zapamietaj(*zbior);
    }
    odswiezPrzegladarke();
    return true;
}

void OknoEdycji::zapamietajWiersz()
{
    wczytany_.zapomnij();
    if (!WorkSpace || nowyRekord()) return;
    ZbiorRekordow& z = *WorkSpace;
    if (z.numerRekordu() == Rekord || z.idzDo(Rekord)) {
        wczytany_.zapamietaj(z);
        zglosUszkodzoneLiczby(z);
    }
}

void OknoEdycji::zglosUszkodzoneLiczby(const ZbiorRekordow& z)
{
    // A number another program damaged in the row is shown as none: the window opens, the
    // field is named (its table, field and row) each time a window shows the row until a
    // good value is saved, and no amount comes from it.
    std::string odmowy;
    for (const std::string& kolumna : z.nazwyPol())
        if (const std::string o = z.odmowaPola(kolumna); !o.empty()) odmowy += o + ". ";
    if (odmowy.empty()) return;
    TabelaDbf::zglosUszkodzenie(odmowy +
                                "Wpisz właściwe wartości i zapisz; do tego czasu nie liczy się z nich żadnej kwoty.");
    TabelaDbf::powiadomONiezgodnosciach();
}

std::string OknoEdycji::nazwaPolaKolumny(const std::string& kolumna, const Wartosc& wpisana)
{
    // The field that holds the value written: the only one, else the column's own name.
    const auto rowna = [&wpisana](const Wartosc& w) {
        if (w.jestTekstem() && wpisana.jestTekstem()) return RTRIM(w.tekst()) == RTRIM(wpisana.tekst());
        if (w.jestLiczba() && wpisana.jestLiczba()) return std::fabs(w.liczba() - wpisana.liczba()) < 0.000001;
        return w == wpisana;
    };
    PoleEdycyjne* znalezione = nullptr;
    for (QWidget* w : findChildren<QWidget*>()) {
        auto* pole = dynamic_cast<PoleEdycyjne*>(w);
        if (pole == nullptr || !pole->isEnabled() || ukryte(pole, this) || !rowna(pole->pobierzDana())) continue;
        if (znalezione != nullptr) return kolumna;
        znalezione = pole;
    }
    if (znalezione == nullptr) return kolumna;
    QWidget* edytor = znalezione->edytor() != nullptr ? znalezione->edytor() : znalezione;
    if (edytor->accessibleName().isEmpty()) nazwijPola(this);
    return edytor->accessibleName().isEmpty() ? kolumna : edytor->accessibleName().toStdString();
}

bool OknoEdycji::kwotyPoprawne()
{
    // The editor's own checks name their fields in their own words; a field they leave with a
    // text that is no value it takes (a letter in an amount, a minus where none is allowed, a
    // date not in the calendar) is refused here, rather than stored as another value than the
    // one typed.
    for (QWidget* w : findChildren<QWidget*>()) {
        auto* pole = dynamic_cast<PoleEdycyjne*>(w); // the fields are no QObject classes of their own
        if (pole == nullptr || !pole->isEnabled() || ukryte(pole, this)) continue;
        QWidget* edytor = pole->edytor() != nullptr ? pole->edytor() : pole;
        if (pole->bladWartosci("").empty()) continue;
        if (edytor->accessibleName().isEmpty()) nazwijPola(this);
        QString nazwa = edytor->accessibleName();
        if (nazwa.isEmpty()) nazwa = QStringLiteral("Wartość");
        NIEPOWODZENIE(pole->bladWartosci(nazwa.toStdString()));
        wskazPole(pole);
        return false;
    }
    return true;
}

PoleEdycyjne* OknoEdycji::poleZWartoscia(const BladWartosciPola& blad)
{
    // The value came from one of the window's fields: the one that holds the refused character,
    // or the number that did not fit. Two fields that hold it do not say which the table meant.
    PoleEdycyjne* znalezione = nullptr;
    for (QWidget* w : findChildren<QWidget*>()) {
        auto* pole = dynamic_cast<PoleEdycyjne*>(w);
        if (pole == nullptr || !pole->isEnabled() || ukryte(pole, this)) continue;
        const Wartosc wartosc = pole->pobierzDana();
        const bool maZnak =
            !blad.znak().empty() && wartosc.jestTekstem() && wartosc.tekst().find(blad.znak()) != std::string::npos;
        const bool maLiczbe =
            blad.liczba() && wartosc.jestLiczba() && std::fabs(wartosc.liczba() - *blad.liczba()) < 0.005;
        if (!maZnak && !maLiczbe) continue;
        if (znalezione != nullptr) return nullptr;
        znalezione = pole;
    }
    return znalezione;
}

bool OknoEdycji::pokazBladPola(const BladWykonania& blad)
{
    const auto* bladPola = dynamic_cast<const BladWartosciPola*>(&blad);
    PoleEdycyjne* pole = bladPola != nullptr ? poleZWartoscia(*bladPola) : nullptr;
    if (pole == nullptr) return false;
    QWidget* edytor = pole->edytor() != nullptr ? pole->edytor() : pole;
    if (edytor->accessibleName().isEmpty()) nazwijPola(this);
    if (edytor->accessibleName().isEmpty()) return false;
    // The user reads the field as the window shows it; the table's column goes to the trace.
    Diagnostyka::raportujBlad(blad);
    NIEPOWODZENIE("Pole „" + edytor->accessibleName().toStdString() + "” " + bladPola->powod() + ".");
    wskazPole(pole);
    return true;
}

void OknoEdycji::wskazPole(PoleEdycyjne* pole)
{
    nieprawidlowe_ = 0;
    for (std::size_t n = 1; n <= Pole.rozmiar(); ++n)
        if (Pole[n] == pole) nieprawidlowe_ = static_cast<int>(n);
    odslon(pole);
    pole->setFocus(Qt::OtherFocusReason);
}

bool OknoEdycji::zapisz()
{
    if (!zapiszRekord()) return false;
    zapisano_ = true;
    destroy();
    return true;
}

bool OknoEdycji::zapytajOZmiany()
{
    if (!SaZmiany()) return true;
    // "Anuluj" (or Esc) keeps the editor with its edits: whatever asked (the close, a move to
    // another record, the end of the program) does not happen.
    const std::optional<bool> zapisac = PYTANIEZANULOWANIEM(TEKST_ZMIAN);
    if (!zapisac) return false;
    if (!*zapisac) return true;
    return zapiszRekord();
}

bool OknoEdycji::anuluj()
{
    if (!zapytajOZmiany()) return false;
    zapisano_ = true; // answered: the close asks nothing more
    destroy();
    return true;
}

bool OknoEdycji::moznaZamknac()
{
    if (zapisano_) return true;
    return zapytajOZmiany();
}

bool OknoEdycji::przejdz(long kierunek)
{
    if (!WorkSpace || nowyRekord()) return false;
    if (!zapytajOZmiany()) return false;
    ZbiorRekordow& z = *WorkSpace;
    z.wybierz();
    if (!z.idzDo(Rekord)) return false;
    z.przeskocz(kierunek);
    if (z.eof() || z.bof()) {
        z.idzDo(Rekord);
        return false;
    }
    Rekord = z.numerRekordu();
    WypelnijPola();
    zapamietajWiersz();
    if (auto* p = dynamic_cast<Odswiezalna*>(przegladarka_.data())) p->idzDoRekordu(Rekord);
    return true;
}

bool OknoEdycji::nastepny()
{
    return przejdz(1);
}
bool OknoEdycji::poprzedni()
{
    return przejdz(-1);
}

void OknoEdycji::NieprawidlowePole(const std::string& komunikat, int numerPola)
{
    nieprawidlowe_ = numerPola;
    NIEPOWODZENIE(komunikat);
    if (PoleEdycyjne* p = Pole[static_cast<std::size_t>(numerPola)]) {
        odslon(p);
        p->setFocus(Qt::OtherFocusReason);
    }
}

void OknoEdycji::setInputFocus()
{
    // Coming back to the window keeps the field the user (or a failed check) left it on.
    if (QWidget* f = focusWidget(); f != nullptr && isAncestorOf(f)) return;
    PoleEdycyjne* p = PierwszePole > 0 ? Pole[static_cast<std::size_t>(PierwszePole)] : nullptr;
    for (std::size_t n = 1; p == nullptr && n <= Pole.rozmiar(); ++n)
        if (Pole[n] != nullptr && Pole[n]->isEnabled()) p = Pole[n];
    if (p != nullptr) {
        odslon(p);
        p->setFocus(Qt::OtherFocusReason);
    }
}

void OknoEdycji::odswiezPrzegladarke()
{
    if (auto* p = dynamic_cast<Odswiezalna*>(przegladarka_.data())) {
        p->RefreshAll();
        if (Rekord > 0) p->idzDoRekordu(Rekord);
    }
}

void OknoEdycji::resizeEvent(QResizeEvent* zdarzenie)
{
    OknoNormalne::resizeEvent(zdarzenie);
    if (!Przycisk.empty()) organizujPrzyciski();
    if (bResize) bResize();
}

bool OknoEdycji::event(QEvent* zdarzenie)
{
    const bool wynik = OknoNormalne::event(zdarzenie);
    if (zdarzenie->type() == QEvent::WindowActivate) setInputFocus();
    return wynik;
}

} // namespace jx
