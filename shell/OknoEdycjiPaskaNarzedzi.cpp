/*
 * Lets the user edit the ordered list of toolbar functions, which is kept as numbered slots in a
 * settings file. Slots are loaded into a tree, the buttons change only that tree, and zapisz
 * writes it back over all the slots and has the main window rebuild its toolbar. Adding a function
 * goes through a second window whose choice comes back through wybierzZListy; oknoListy_ and
 * przegladarkaListy_ are set only while it is open. The class operations dodajElement and
 * usunElement skip the editor and change the slots directly.
 */
#include "OknoEdycjiPaskaNarzedzi.h"

#include "Okno.h"
#include "PasekNarzedzi.h"
#include "ZbiorWPamieci.h"
#include "ikony/IkonyPaska.h"

#include "BladWykonania.h"
#include "IniFile.h"
#include "Komunikaty.h"
#include "ProstaPrzegladarka.h"
#include "PrzyciskZIkona.h"
#include "RamkaPrzyciskow.h"
#include "RejestrKlas.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <QCursor>
#include <QMenu>
#include <QTreeWidget>

#include <algorithm>

namespace jx::shell {

const char* const TEKST_LIMITU_PASKA = "Osiągnięto maksymalną liczbę ikon na pasku narzędzi.";
const char* const TEKST_ZAPISU_PASKA = "Nie udało się zapisać ustawień paska narzędzi.";

namespace {

// Each tree item carries its macro and icon number under these two roles; its visible text is the
// function key, the only part that zapisz stores.
constexpr int ROLA_MAKRA = Qt::UserRole;
constexpr int ROLA_IKONY = Qt::UserRole + 1;
constexpr int ROZMIAR_IKONY = 20;

void przebudujPasek()
{
    // Without a main window there is no toolbar to rebuild, and the settings alone are changed.
    if (Okno* okno = Okno::instancja()) okno->zaladujPasekNarzedzi();
}

// Writes the file; when that fails the user is told and the settings in memory are read
// again from the file, so the toolbar never shows what was not stored.
bool zapiszPlikPaska(IniFile& ini)
{
    if (ini.save()) return true;
    ini.load(ini.sciezka());
    NIEPOWODZENIE(TEKST_ZAPISU_PASKA);
    return false;
}

} // namespace

OknoEdycjiPaskaNarzedzi::OknoEdycjiPaskaNarzedzi() = default;

OknoEdycjiPaskaNarzedzi::~OknoEdycjiPaskaNarzedzi()
{
    // The list window answers to this editor; it does not outlive it.
    if (OknoModalne* lista = oknoListy_) {
        // The callback captures this editor, so it is emptied before the list window is taken
        // down.
        lista->close = {};
        lista->destroy();
    }
}

OknoEdycjiPaskaNarzedzi* OknoEdycjiPaskaNarzedzi::nowe()
{
    auto* okno = new OknoEdycjiPaskaNarzedzi;
    okno->init();
    return okno;
}

void OknoEdycjiPaskaNarzedzi::init()
{
    OknoNormalne::init({470, 520}, "Edycja paska narzędzi");
    setObjectName("OknoEdycjiPaskaNarzedzi");
    create();
    const Rozmiar obszar = drawingAreaCurrentSize();

    oTree = new QTreeWidget(drawingArea());
    oTree->setObjectName("oTree");
    oTree->setHeaderHidden(true);
    oTree->setRootIsDecorated(false);
    oTree->setSelectionMode(QAbstractItemView::SingleSelection);
    oTree->setIconSize(QSize(ROZMIAR_IKONY, ROZMIAR_IKONY));
    // The 102 units below the list hold the buttons.
    Uklad::umiesc(oTree, {10, 102}, {obszar.szerokosc - 20, obszar.wysokosc - 102 - 10});

    // The tree must exist by now, since wstaw adds the items straight to it.
    zaladuj();

    Ramka = new RamkaPrzyciskow(drawingArea());
    Ramka->setObjectName("Ramka");
    // One row per button. The actions are plain functions without captures, so each gets the
    // editor as its argument; klawisz 0 means no shortcut.
    struct Przycisk {
        const char* podpis;
        int ikona;
        int numer;
        void (*akcja)(OknoEdycjiPaskaNarzedzi&);
        int klawisz;
    };
    const Przycisk przyciski[] = {
        {"Dodaj", 6, 675, [](OknoEdycjiPaskaNarzedzi& o) { o.dodaj(); }, 65649},
        {"Separator", 94, 676, [](OknoEdycjiPaskaNarzedzi& o) { o.wstaw(SEPARATOR_PASKA, "", 0); }, 65650},
        {"W górę", 92, 677, [](OknoEdycjiPaskaNarzedzi& o) { o.przesunWGore(); }, 65652},
        {"W dół", 93, 678, [](OknoEdycjiPaskaNarzedzi& o) { o.przesunWDol(); }, 65653},
        {"Usuń", 12, 679, [](OknoEdycjiPaskaNarzedzi& o) { o.usun(); }, 65655},
        {"OK", 9, 680,
         [](OknoEdycjiPaskaNarzedzi& o) {
             // When the file cannot be written the editor stays open with the list as the user
             // arranged it.
             if (o.zapisz()) o.destroy();
         },
         65657},
        {"Anuluj", 24, 681, [](OknoEdycjiPaskaNarzedzi& o) { o.destroy(); }, 0},
    };
    for (const Przycisk& p : przyciski) {
        PrzyciskZIkona* b =
            Ramka->dodaj(p.podpis, p.ikona, p.numer, [this, a = p.akcja](PrzyciskZIkona&) { a(*this); });
        if (p.klawisz != 0) b->ustawSkrotKlawiszowy(p.klawisz);
    }
    // Runs after the loop because it places the buttons found in the frame's childList.
    ulozPrzyciski();
    pokaz();
}

void OknoEdycjiPaskaNarzedzi::ulozPrzyciski()
{
    // Seven buttons do not fit one row of the narrow window: four to a row, two rows in
    // the room below the list, the first row on top.
    const Rozmiar obszar = drawingAreaCurrentSize();
    const int odstep = 5;
    const int wysokosc = 28;
    const int szerokoscRamki = obszar.szerokosc - 20;
    Uklad::umiesc(Ramka, {10, 10}, {szerokoscRamki, 2 * wysokosc + 3 * odstep});
    Ramka->rozmiesc();
    // Four buttons share a row with five gaps of 5. For an area 470 wide the frame is 450 and a
    // button (450 - 25) / 4 = 106.
    const int szerokosc = (szerokoscRamki - 5 * odstep) / 4;
    const auto& lista = Ramka->childList();
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const int wiersz = static_cast<int>(i) / 4;
        const int kolumna = static_cast<int>(i) % 4;
        // Positions count from the bottom, hence 1 - wiersz. Button 0 lies at height 5 + 33 = 38,
        // on the upper row; button 5 has row 1 and column 1, so it lies at 116, 5.
        Uklad::umiesc(lista[i], {odstep + kolumna * (szerokosc + odstep), odstep + (1 - wiersz) * (wysokosc + odstep)},
                      {szerokosc, wysokosc});
    }
}

void OknoEdycjiPaskaNarzedzi::zaladuj()
{
    ZachowanieObszaru obszar;
    const int funkcje = OTWORZZBIOR("FUNKCJE", Wartosc(), false);
    try {
        for (const std::string& v : wczytajSloty(plikPaska(), maxIlosc())) {
            if (v == SEPARATOR_PASKA) {
                wstaw(SEPARATOR_PASKA, "", 0, true);
            } else if (funkcje <= 0) {
                // Without the catalogue nothing tells a stale key from a good one: the key
                // stays, so that saving loses none of the user's functions.
                wstaw(v, "", 0, true);
            } else {
                DBSELECTAREA(funkcje);
                // A key that the catalogue does not know is left out of the list, so the next
                // zapisz removes it from the settings too.
                if (const auto f = znajdzFunkcjePaska(v)) wstaw(f->funkcja, f->makro, f->image, true);
            }
        }
    } catch (const BladWykonania&) {
        // The items loaded so far stay.
    }
    // Placed after the try block so that the catalogue is closed after an error as well.
    // ZAMKNIJZBIOR is given no area, so the catalogue's is selected first.
    if (funkcje > 0) {
        DBSELECTAREA(funkcje);
        ZAMKNIJZBIOR();
    }
}

int OknoEdycjiPaskaNarzedzi::maxIlosc() const
{
    return maxIloscIkonPaska();
}

int OknoEdycjiPaskaNarzedzi::ilosc() const
{
    return oTree->topLevelItemCount();
}

// Appends at the end of the list, whatever item is selected, and makes the new item current.
// Returns false when the list is full; lCicho drops the message, so loading a file does not bring
// one up for each surplus item.
bool OknoEdycjiPaskaNarzedzi::wstaw(const std::string& cFunkcja, const std::string& cMakro, int nImage, bool lCicho)
{
    if (ilosc() >= maxIlosc()) {
        if (!lCicho) NIEPOWODZENIE(TEKST_LIMITU_PASKA);
        return false;
    }
    // Separators and keys loaded without the catalogue come with image 0 and get icon 1.
    const int numer = std::max(1, nImage);
    auto* pozycja = new QTreeWidgetItem(oTree, {QString::fromStdString(ALLTRIM(cFunkcja))});
    pozycja->setData(0, ROLA_MAKRA, QString::fromStdString(cMakro));
    pozycja->setData(0, ROLA_IKONY, numer);
    pozycja->setIcon(0, QIcon(bitmapaPaska(numer, false, ROZMIAR_IKONY)));
    oTree->setCurrentItem(pozycja);
    return true;
}

// The result tells only that the choice window was opened, not that a function was added; that
// happens later, in wybierzZListy. The limit is checked here already so that the user does not
// choose in vain.
bool OknoEdycjiPaskaNarzedzi::dodaj()
{
    if (ilosc() >= maxIlosc()) {
        NIEPOWODZENIE(TEKST_LIMITU_PASKA);
        return false;
    }
    auto* lista = new OknoModalne;
    lista->setObjectName("DodajNowaFunkcje");
    lista->init({500, 480}, "Dodaj nową funkcję");
    // The functions there are to choose: the year's rows and the program's own, each only
    // when its part of the program is built.
    auto wiersze = std::make_shared<ZbiorWPamieci>(
        "FUNKCJE", std::vector<ZbiorWPamieci::Kolumna>{{"FUNKCJA", Wartosc("")}, {"MAKRO", Wartosc("")},
                                                       {"WARUNEK", Wartosc("")}, {"IMAGE", Wartosc(0)}});
    // The choices are copied into an in-memory set because the browser shows a record set, not a
    // vector.
    for (const FunkcjaPaska& f : funkcjeDoWyboru())
        wiersze->dodaj({{"FUNKCJA", Wartosc(f.funkcja)},
                        {"MAKRO", Wartosc(f.makro)},
                        {"WARUNEK", Wartosc(f.warunek)},
                        {"IMAGE", Wartosc(f.image)}});
    przegladarkaListy_ = new ProstaPrzegladarka(lista, lista, {10, 45}, {480, 420}, wiersze);
    przegladarkaListy_->addColumn(std::string("FUNKCJA"), 55, "Funkcja");
    przegladarkaListy_->create();
    przegladarkaListy_->przeskalujProporcjonalnie();
    przegladarkaListy_->itemSelected = [this] { wybierzZListy(); };

    auto* ok = new PrzyciskZIkona(lista, Pozycja{145, 10}, {100, 25}, "OK", 9);
    ok->helpLink = Wartosc(1144);
    ok->activate = [this](PrzyciskZIkona&) { wybierzZListy(); };
    auto* anuluj = new PrzyciskZIkona(lista, Pozycja{255, 10}, {100, 25}, "Anuluj", 24);
    anuluj->helpLink = Wartosc(1145);
    anuluj->activate = [this](PrzyciskZIkona&) { zamknijListe(); };
    // Closing the list by its frame is "Anuluj"; the window then closes itself.
    lista->close = [this] {
        przegladarkaListy_ = nullptr;
        oknoListy_ = nullptr;
        return true;
    };
    oknoListy_ = lista;
    lista->pokaz();
    przegladarkaListy_->setFocus();
    return true;
}

void OknoEdycjiPaskaNarzedzi::wybierzZListy()
{
    zamknijListe(true);
}

void OknoEdycjiPaskaNarzedzi::zamknijListe()
{
    zamknijListe(false);
}

// Shared end of both buttons and of a choice made in the list. The members are cleared before the
// work they guard, so a repeated call while the window goes down adds nothing twice and destroys
// nothing twice. The chosen record is read before destroy, while the browser still exists.
void OknoEdycjiPaskaNarzedzi::zamknijListe(bool dopisz)
{
    ProstaPrzegladarka* przegladarka = przegladarkaListy_;
    przegladarkaListy_ = nullptr;
    if (dopisz && przegladarka != nullptr) {
        ZbiorRekordow* zbior = przegladarka->zbior();
        const long rekord = przegladarka->biezacyRekord();
        // Without a current record nothing is added, and the list closes as if cancelled.
        if (zbior != nullptr && rekord > 0 && zbior->idzDo(rekord))
            wstaw(zbior->pole("FUNKCJA").jakoTekst(), ALLTRIM(zbior->pole("MAKRO").jakoTekst()),
                  static_cast<int>(zbior->pole("IMAGE").liczbaLubZero()));
    }
    // The browser's table closes with the window.
    if (OknoModalne* lista = oknoListy_) {
        oknoListy_ = nullptr;
        lista->destroy();
    }
}

QTreeWidgetItem* OknoEdycjiPaskaNarzedzi::wybrany() const
{
    return oTree->currentItem();
}

// Returns false only when no item is selected; on the first item it returns true and moves
// nothing.
bool OknoEdycjiPaskaNarzedzi::przesunWGore()
{
    QTreeWidgetItem* pozycja = wybrany();
    if (pozycja == nullptr) return false;
    const int i = oTree->indexOfTopLevelItem(pozycja);
    if (i < 0) return false;
    if (i > 0) {
        // Taking an item out does not delete it, so the same object goes back in with its macro
        // and icon. Removal changes the current item, so it is selected again and the button can
        // be pressed repeatedly.
        oTree->takeTopLevelItem(i);
        oTree->insertTopLevelItem(i - 1, pozycja);
        oTree->setCurrentItem(pozycja);
    }
    return true;
}

bool OknoEdycjiPaskaNarzedzi::przesunWDol()
{
    QTreeWidgetItem* pozycja = wybrany();
    if (pozycja == nullptr) return false;
    const int i = oTree->indexOfTopLevelItem(pozycja);
    if (i < 0) return false;
    if (i + 1 < ilosc()) {
        oTree->takeTopLevelItem(i);
        // After the removal the next item has moved up to i, so i + 1 lands right behind it:
        // moving B in A, B, C takes it from 1 and puts it at 2, giving A, C, B.
        oTree->insertTopLevelItem(i + 1, pozycja);
        oTree->setCurrentItem(pozycja);
    }
    return true;
}

bool OknoEdycjiPaskaNarzedzi::usun()
{
    QTreeWidgetItem* pozycja = wybrany();
    if (pozycja == nullptr) return false;
    const int i = oTree->indexOfTopLevelItem(pozycja);
    if (i < 0) return false;
    // The tree gives up ownership of an item that is taken out, so it has to be deleted here.
    delete oTree->takeTopLevelItem(i);
    return true;
}

bool OknoEdycjiPaskaNarzedzi::zapisz()
{
    IniFile& ini = plikPaska();
    const int max = maxIlosc();
    const std::vector<std::string> lista = podpisy();
    // All slots are written, not just the used ones: with a limit of 5 and three items, slots 4
    // and 5 become empty, and functions removed in the editor do not linger there.
    for (int i = 1; i <= max; ++i)
        ini.update(SEKCJA_PASKA, kluczPrzycisku(i), i <= static_cast<int>(lista.size()) ? lista[i - 1] : "");
    const bool zapisane = zapiszPlikPaska(ini);
    // Rebuilds after a failed write too, from the settings that were read back from the file.
    przebudujPasek();
    return zapisane;
}

std::vector<std::string> OknoEdycjiPaskaNarzedzi::podpisy() const
{
    std::vector<std::string> wynik;
    for (int i = 0; i < ilosc(); ++i)
        wynik.push_back(oTree->topLevelItem(i)->text(0).toStdString());
    return wynik;
}

// Positions count from 1, as the slots do. One outside the list yields no item and so an empty
// text.
std::string OknoEdycjiPaskaNarzedzi::makro(int pozycja) const
{
    const QTreeWidgetItem* p = oTree->topLevelItem(pozycja - 1);
    return p ? p->data(0, ROLA_MAKRA).toString().toStdString() : "";
}

int OknoEdycjiPaskaNarzedzi::ikona(int pozycja) const
{
    const QTreeWidgetItem* p = oTree->topLevelItem(pozycja - 1);
    return p ? p->data(0, ROLA_IKONY).toInt() : 0;
}

int OknoEdycjiPaskaNarzedzi::zaznaczony() const
{
    const QTreeWidgetItem* p = wybrany();
    // 0 stands for no selection. The const_cast only satisfies Qt's signature; the item is not
    // changed.
    return p ? oTree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(p)) + 1 : 0;
}

void OknoEdycjiPaskaNarzedzi::zaznacz(int pozycja)
{
    // Zero or less clears the selection; a position past the end does too, as the tree then
    // returns no item.
    if (pozycja <= 0)
        oTree->setCurrentItem(nullptr);
    else
        oTree->setCurrentItem(oTree->topLevelItem(pozycja - 1));
}

// --- class operations ---

QMenu* OknoEdycjiPaskaNarzedzi::dodajUsun(QWidget* oButton)
{
    auto* menu = new QMenu(oButton);
    menu->setObjectName("menuPaska");
    // The menu deletes itself on closing and popup returns at once, so the returned pointer holds
    // only while the menu is open.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(menu->addAction("&Edytuj"), &QAction::triggered, [] { nowe(); });
    // Opens at the button's lower left corner, or at the mouse pointer when there is no button.
    menu->popup(oButton != nullptr ? oButton->mapToGlobal(QPoint(0, oButton->height())) : QCursor::pos());
    return menu;
}

void OknoEdycjiPaskaNarzedzi::dodajElement(const std::string& cElement)
{
    IniFile& ini = plikPaska();
    const int max = maxIloscIkonPaska();
    // The first slot that is empty or holds only spaces takes the element. With every slot in use
    // the loop ends without a change, and no message is shown.
    for (int i = 1; i <= max; ++i)
        if (ALLTRIM(ini.get(SEKCJA_PASKA, kluczPrzycisku(i))).empty()) {
            ini.update(SEKCJA_PASKA, kluczPrzycisku(i), cElement);
            break;
        }
    zapiszPlikPaska(ini);
    przebudujPasek();
}

void OknoEdycjiPaskaNarzedzi::usunElement(const std::string& cElement)
{
    IniFile& ini = plikPaska();
    const int max = maxIloscIkonPaska();
    for (int i = 1; i <= max; ++i) {
        // The match is exact, spaces included, and only the first one is removed.
        if (ini.get(SEKCJA_PASKA, kluczPrzycisku(i)) != cElement) continue;
        // The later slots move up: the toolbar's list ends at the first empty slot, so a
        // gap would hide every button after it.
        for (int j = i; j < max; ++j)
            ini.update(SEKCJA_PASKA, kluczPrzycisku(j), ini.get(SEKCJA_PASKA, kluczPrzycisku(j + 1)));
        // The last slot has no successor to copy from. With a limit of 3 and A, B, C, removing A
        // shifts to B, C, C, and this line makes it B, C and an empty slot.
        ini.update(SEKCJA_PASKA, kluczPrzycisku(max), "");
        break;
    }
    zapiszPlikPaska(ini);
    przebudujPasek();
}

void OknoEdycjiPaskaNarzedzi::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("OknoEdycjiPaskaNarzedzi", [](Argumenty) -> ObiektPtr {
        nowe();
        return nullptr;
    });
    // The class object is looked up at each call and returned by the operations below, so an
    // expression can go on with it.
    const auto klasa = [] { return RejestrKlas::instancja().klasa("OknoEdycjiPaskaNarzedzi"); };
    r.metodaKlasy("OknoEdycjiPaskaNarzedzi", "dodajUsun", [klasa](Argumenty) {
        // From an expression the button is the main window's edit button.
        Okno* okno = Okno::instancja();
        // Before the first toolbar build the edit button is null too, and the menu then opens at
        // the mouse pointer.
        dodajUsun(okno != nullptr ? static_cast<QWidget*>(okno->oToolbarEditButton) : nullptr);
        return klasa();
    });
    r.metodaKlasy("OknoEdycjiPaskaNarzedzi", "dodajElement", [klasa](Argumenty a) {
        dodajElement(argument(a, 0).jakoTekst());
        return klasa();
    });
    r.metodaKlasy("OknoEdycjiPaskaNarzedzi", "usunElement", [klasa](Argumenty a) {
        usunElement(argument(a, 0).jakoTekst());
        return klasa();
    });
}

} // namespace jx::shell
