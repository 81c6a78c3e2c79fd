/*
 * Builds the main window's menu bar and carries out what is chosen from it. StworzMenu() describes
 * each menu as a list of PozycjaMenu, and dodajMenu() turns that list into Qt actions that ask for
 * the user's right before acting. Many items hold only a class and method name, which
 * wykonajPoNazwie() looks up at the moment of the click, so an item may stand in the menu before
 * its function exists. OdswiezMenu() keeps the window list in step with the open windows and
 * relies on the order in which StworzMenu() placed the items.
 */
#include "MenuGlowne.h"

#include "BladWykonania.h"
#include "FunkcjeWyrazen.h"
#include "Instrukcja.h"
#include "Komunikaty.h"
#include "Okno.h"
#include "OknoNormalne.h"
#include "Opcje.h"
#include "OtwieranieStron.h"
#include "PozycjeMenuFunkcyjnego.h"
#include "RejestrKlas.h"
#include "Siec.h"
#include "Tekst.h"
#include "Ustawienia.h"
#include "ZmiennePubliczne.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

namespace jx::shell {

namespace {

constexpr const char* ADRES_STRONY_WBUDOWANY = "https://www.velmory.pl/";

constexpr int ATRYBUT_NIEAKTYWNY = 16384;
constexpr int ATRYBUT_CIEMNY = 131072;

// One menu line before it becomes a QAction. The label marks its access key with a tilde and may
// carry a shortcut text after a tab; without dzialanie the item is shown but does nothing.
struct PozycjaMenu {
    std::string podpis; // empty: a separator
    std::function<void()> dzialanie;
    int atrybut = 0;
    // The window tools and the end of the program are never refused.
    bool bezUprawnien = false;
};

PozycjaMenu poNazwie(std::string podpis, DzialaniePoNazwie d, int atrybut = 0)
{
    // The name for messages is the label without its shortcut and tildes: "~Opcje\tCTRL+SHIFT+O"
    // gives "Opcje". It is taken before the label is moved away in the next statement.
    const std::string nazwa = bezTyldy(podpis.substr(0, podpis.find('\t')));
    return {std::move(podpis), [d = std::move(d), nazwa] { wykonajPoNazwie(d, nazwa); }, atrybut};
}

PozycjaMenu separator() { return {}; }

QMenu* dodajMenu(QMenuBar* pasek, const std::string& tytul, const std::vector<PozycjaMenu>& pozycje, int atrybutPaska)
{
    // The bar is the menu's parent and deletes it with itself.
    auto* menu = new QMenu(QString::fromStdString(podpisMenu(tytul)), pasek);
    for (const auto& p : pozycje) {
        if (p.podpis.empty()) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(QString::fromStdString(podpisMenu(p.podpis)));
        // Only an attribute equal to ATRYBUT_NIEAKTYWNY greys the item out. The window tools start
        // this way and are enabled later by OdswiezMenu.
        a->setEnabled(p.atrybut != ATRYBUT_NIEAKTYWNY);
        if (!p.dzialanie) continue;
        if (p.bezUprawnien) {
            QObject::connect(a, &QAction::triggered, menu, [f = p.dzialanie] { f(); });
            continue;
        }
        // The item, chosen with the mouse or its keys, asks the network version's right first.
        QObject::connect(
            a, &QAction::triggered, menu,
            [f = p.dzialanie, okno = bezTyldy(tytul), nazwa = bezTyldy(p.podpis.substr(0, p.podpis.find('\t')))] {
                // The right is asked at every click, not when the menu is built, under the menu
                // and item names without tildes, such as "Pomoc" and "Instrukcja programu".
                // Changing a label therefore changes the name that is asked about.
                if (KontrolaUzytkownikow::zezwolNaWywolanie(okno, nazwa)) f();
            });
    }
    menu->menuAction()->setProperty("atrybut", atrybutPaska);
    pasek->addMenu(menu);
    return menu;
}

void ciemnyPasek(QMenuBar* pasek)
{
    // Dark mode reaches the menus too, not only the windows.
    QPalette p = pasek->palette();
    p.setColor(QPalette::Window, QColor(45, 45, 45));
    p.setColor(QPalette::Base, QColor(45, 45, 45));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::ButtonText, Qt::white);
    pasek->setPalette(p);
}

} // namespace

std::string bezTyldy(const std::string& podpis)
{
    std::string wynik;
    for (char c : podpis)
        if (c != '~') wynik.push_back(c);
    return wynik;
}

// Turns a tilde into Qt's access key mark and doubles a real ampersand so that Qt shows it: "A &
// ~B" becomes "A && &B".
std::string podpisMenu(const std::string& podpis)
{
    std::string wynik;
    for (char c : podpis) {
        if (c == '&')
            wynik += "&&";
        else if (c == '~')
            wynik.push_back('&');
        else
            wynik.push_back(c);
    }
    return wynik;
}

std::string adresStronyProducenta()
{
    // The settings are asked on each call. A blank entry counts as none, and only BladWykonania is
    // caught here; any other exception reaches the caller.
    try {
        const std::string adres = ALLTRIM(Ustawienia::ini("Ustawienia", false)->get("Program", "AdresStrony"));
        if (!adres.empty()) return adres;
    } catch (const BladWykonania&) {
        // No settings folder yet: the built-in address.
    }
    return ADRES_STRONY_WBUDOWANY;
}

// Shortens an address for display: a scheme is removed only at the very start and only in lower
// case, then all closing slashes go, so "a/b//" gives "a/b".
std::string adresDoTekstu(const std::string& adres)
{
    std::string tekst = adres;
    for (const char* schemat : {"https://", "http://"})
        if (tekst.rfind(schemat, 0) == 0) tekst.erase(0, std::string(schemat).size());
    while (!tekst.empty() && tekst.back() == '/') tekst.pop_back();
    return tekst;
}

void otworzInstrukcje()
{
    const Wartosc instrukcja = ZmiennePubliczne::pobierz("oInstrukcja");
    // The object that the start-up stores in oInstrukcja is preferred and gets the message "open"
    // without a topic. The topic of the front window is used only when no such object is there.
    if (instrukcja.jestObiektem() && instrukcja.obiekt())
        instrukcja.obiekt()->wyslij("open", {});
    else
        Instrukcja::otworz(tematOknaNaWierzchu());
}

std::string tematOknaNaWierzchu()
{
    // The search climbs from the focused widget through its parents, so a field deep inside a
    // window still leads to that window's title. The active window is the starting point when
    // nothing has the focus. An empty result means no topic.
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr) w = QApplication::activeWindow();
    for (; w != nullptr; w = w->parentWidget()) {
        if (const auto* o = dynamic_cast<const OknoNormalne*>(w)) return o->title();
        // The manual's own window, a message or a dialog of the toolkit: the page of the window
        // beneath is not known, the manual opens at its first page.
        if (w->isWindow()) break;
    }
    return {};
}

std::string komunikatNiedostepnosci(const std::string& nazwa)
{
    return "Funkcja \"" + nazwa + "\" nie jest jeszcze dostępna w tej wersji programu.";
}

// Answers whether wykonajPoNazwie would find its target, without calling it. Both use the same
// three cases, so a change to the lookup in one has to be made in the other.
bool dostepne(const DzialaniePoNazwie& d)
{
    const auto& rejestr = RejestrKlas::instancja();
    if (d.klasa.empty()) return znajdzFunkcje(d.metoda) != nullptr;
    if (d.metoda == "new") return rejestr.istnieje(d.klasa);
    return rejestr.maMetodeKlasy(d.klasa, d.metoda);
}

// An empty class means a plain function, "new" creates an object of the class, and any other
// method is called on the class itself. For example {"", "PomocZdalna"} is a function and
// {"HistoriaZmian", "new", {true}} creates an object. True says only that the target was found and
// called, as its own result is dropped; otherwise the user is told and false comes back.
bool wykonajPoNazwie(const DzialaniePoNazwie& d, const std::string& nazwa)
{
    const auto& rejestr = RejestrKlas::instancja();
    const Argumenty argumenty(d.argumenty.data(), d.argumenty.size());
    if (d.klasa.empty()) {
        if (FunkcjaWyrazenia f = znajdzFunkcje(d.metoda)) {
            f(argumenty);
            return true;
        }
    } else if (d.metoda == "new" ? rejestr.istnieje(d.klasa) : rejestr.maMetodeKlasy(d.klasa, d.metoda)) {
        if (d.metoda == "new")
            rejestr.utworz(d.klasa, argumenty);
        else
            rejestr.wywolaj(d.klasa, d.metoda, argumenty);
        return true;
    }
    POWIADOMIENIE(komunikatNiedostepnosci(nazwa));
    return false;
}

void Okno::StworzMenu()
{
    QMenuBar* pasek = MenuBar();
    const auto o = opcje();
    int atrybut = 0;
    if (o && o->wartosc("darkMode").jakoLogiczna()) {
        ciemnyPasek(pasek);
        atrybut = ATRYBUT_CIEMNY;
    }

    QMenu* program = dodajMenu(pasek, "~Program",
                               {poNazwie("~Opcje\tCTRL+SHIFT+O", {"OknoEdycjiOpcji", "Stworz", {}}),
                                poNazwie("~Notatki\tCTRL+N", {"OknoEdycjiNotatek", "new", {}}),
                                separator(),
                                // The main loop ends the program once it has the end event (4)
                                // that closing posts.
                                {"~Zakończ", [this] { close(); }, 0, true}},
                               atrybut);
    // The last item of this menu is taken as the end of the program, so a new item has to go above
    // it.
    if (program != nullptr && !program->actions().isEmpty()) ustawAkcjeKonca(program->actions().back());

    // With tdi() there is no window menu; MenuOkno then gets no value here, and OdswiezMenu
    // returns at once when it is null.
    if (!tdi()) {
        // The four tools must stay first and in one block, because OdswiezMenu enables them by
        // their positions 0 to 3. The closing separator divides them from the window list appended
        // later.
        MenuOkno = dodajMenu(pasek, "~Okna",
                             {{"~Kaskaduj", [this] { Kaskaduj(); }, ATRYBUT_NIEAKTYWNY, true},
                              {"~Ułóż obok siebie", [this] { ulozObokSiebie(); }, ATRYBUT_NIEAKTYWNY, true},
                              {"~Minimalizuj wszystkie okna", [this] { MinimalizujOkna(); }, ATRYBUT_NIEAKTYWNY, true},
                              {"~Zamknij wszystkie okna", [this] { ZamknijOkna(); }, ATRYBUT_NIEAKTYWNY, true},
                              separator()},
                             atrybut);
        if (auto* mdi = qobject_cast<QMdiArea*>(drawingArea()))
            connect(mdi, &QMdiArea::subWindowActivated, this, [this, mdi] {
                // A window without an icon of its own shows a document, not the toolkit's logo.
                for (QMdiSubWindow* r : mdi->subWindowList())
                    if (!r->testAttribute(Qt::WA_SetWindowIcon))
                        r->setWindowIcon(style()->standardIcon(QStyle::SP_FileIcon));
                OdswiezMenu();
            });
        // Refreshed on opening as well, so a title changed since the last activation is shown
        // correctly.
        connect(MenuOkno, &QMenu::aboutToShow, this, [this] { OdswiezMenu(); });
    }

    // Read once: a change of the network state shows in the menu after a new start.
    const bool siec = Siec::wersjaSieciowa();
    dodajMenu(pasek, "Pomo~c",
              {{"~Instrukcja programu\tF1", [] { otworzInstrukcje(); }},
               poNazwie("Pomoc ~zdalna\tCTRL+SHIFT+P", {"", "PomocZdalna", {}}),
               poNazwie("~Kontakt z autorami", {"PomocTechniczna", "new", {}}),
               poNazwie("~O nowościach...", {"Nowosci", "new", {}}),
               poNazwie("~Historia zmian", {"HistoriaZmian", "new", {Wartosc(true)}}),
               separator(),
               {"~Ordavik \"Velmory\" w Internecie",
                [] {
                    const std::string adres = adresStronyProducenta();
                    if (!OPENWEB(adres))
                        NIEPOWODZENIE("Nie udało się otworzyć strony " + adres + " w przeglądarce internetowej.");
                }},
               poNazwie("Internetowa ~aktualizacja aplikacji", {"", "SprawdzWersje", {}},
                        siec ? ATRYBUT_NIEAKTYWNY : 0),
               separator(),
               poNazwie("Licencje ~open source", {"LicencjeOpenSource", "new", {}}),
               poNazwie("~Polityka prywatności", {"PolitykaPrywatnosci", "new", {}}),
               poNazwie("~O programie", {"", "OProgramie", {}})},
              atrybut);

    // The work itself is in the side panel's functional menu, built with the bar.
    if (MenuFunkcyjne* menu = oMenuFunkcyjne()) menu->ustawPozycje(pozycjeMenuFunkcyjnego());
}

// Rebuilds the window list from scratch: the old actions are removed, then one is added for each
// open window.
void Okno::OdswiezMenu()
{
    if (MenuOkno == nullptr) return;
    // The four window tools act only while windows are open; after the closing separator
    // comes the list of open windows, the one in front ticked.
    const auto okna = childList();
    const QList<QAction*> akcje = MenuOkno->actions();
    for (int i = 0; i < 4 && i < akcje.size(); ++i) akcje[i]->setEnabled(!okna.empty());
    for (QAction* a : akcjeOkien_) {
        MenuOkno->removeAction(a);
        // Deletion is put off until control returns to the event loop, since this can run while
        // one of these very actions is still delivering its signal.
        a->deleteLater();
    }
    akcjeOkien_.clear();
    auto* mdi = qobject_cast<QMdiArea*>(drawingArea());
    const QMdiSubWindow* aktywne = mdi != nullptr ? mdi->activeSubWindow() : nullptr;
    int numer = 0;
    for (OknoNormalne* o : okna) {
        ++numer;
        // Ampersands in the title are doubled before the number is added, so that the access key's
        // own mark stays single: a second window titled "A & B" is shown as "&2 A && B".
        QString podpis = QString::fromStdString(o->title()).replace('&', "&&");
        // Only the first nine windows get a digit as access key; from the tenth on the title
        // stands alone. The title is inserted last, so a "%1" inside it is not taken for a
        // placeholder.
        if (numer < 10) podpis = QString("&%1 %2").arg(numer).arg(podpis);
        QAction* a = MenuOkno->addAction(podpis);
        a->setCheckable(true);
        a->setChecked(o->ramka() == aktywne);
        // The window may be closed between this refresh and the click. The QPointer is then null
        // and the click does nothing, where a plain pointer would dangle.
        QPointer<OknoNormalne> okno(o);
        connect(a, &QAction::triggered, this, [this, okno] {
            if (okno) aktywuj(okno);
        });
        akcjeOkien_.push_back(a);
    }
}

} // namespace jx::shell
