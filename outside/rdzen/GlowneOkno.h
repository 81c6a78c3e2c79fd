#pragma once
// The main window: a menu bar, the side panel with the functional menu, and the drawing
// area where child windows open: as MDI windows, or as tab pages ("TDI").
// Closing it (menu, close box, the window manager, the session's end) first closes the open
// windows as the user would, one by one; only when all of them are gone does it post user
// event 4, which ends the program's main loop.

#include "Uklad.h"
#include "Zdarzenia.h"

#include <QMainWindow>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMdiArea;
class QMenu;
class QMenuBar;
class QTabWidget;
class QSplitter;

namespace jx {

class MenuFunkcyjne;
class OknoNormalne;

constexpr int ZDARZENIE_KONIEC_PETLI = 4;

class GlowneOkno : public QMainWindow, public OdbiorcaZdarzen {
public:
    // interfejs: "MDI" or "TDI" (Opcje:interfejs).
    explicit GlowneOkno(const std::string& interfejs = "MDI");
    ~GlowneOkno() override;

    // The one main window, or nullptr.
    static GlowneOkno* instancja();

    // Builds the menus (StworzMenu, once) and the layout; show() shows it.
    void create();
    bool tdi() const { return tdi_; }

    QWidget* drawingArea() const;
    Rozmiar drawingAreaCurrentSize() const;
    QWidget* oPanel() const { return panel_; }
    // The functional menu the side panel holds; the program fills it.
    MenuFunkcyjne* oMenuFunkcyjne() const { return menuFunkcyjne_; }
    QSplitter* oSplitBar() const { return podzial_; }
    int nSzerokoscPanelu = 200;
    int nFrameSize = 0;
    void setTitle(const std::string& tytul);
    QMenuBar* MenuBar() { return menuBar(); }
    // The window menu, when the program made one (MDI only).
    QMenu* MenuOkno = nullptr;

    // Child windows.
    void dodajOkno(OknoNormalne* okno);
    std::vector<OknoNormalne*> childList() const;
    // The open child windows, not counting the notices that open by themselves.
    virtual int IloscOkien() const;
    static bool oknoPowiadomienia(const OknoNormalne& okno);
    // Closes every child window; false when one of them stayed open.
    bool ZamknijOkna();
    // Before the program ends: closes every open window of the program, in the order they
    // were opened, as the user's close of that window alone would (an editor asks about its
    // changes). Stops at the first window that stays open and answers false.
    bool zamknijOknaPrzedKoncem();
    void Kaskaduj();
    void ulozObokSiebie();
    void MinimalizujOkna();
    void aktywuj(OknoNormalne* okno);

    void ShowPanel();
    void HidePanel();
    // The side panel shown when hidden, else hidden (the menu bar's button, Ctrl+Shift+M).
    void przelaczPanel();

    // While a window of its own holds the user (the period closing), the main window takes
    // nothing but the program's end: its areas, toolbars and every action but the end's go
    // off. The answer turns back on what this turned off (once; later calls do nothing).
    std::function<void()> tylkoKoniec();
    // The menu's action that ends the program: the one tylkoKoniec leaves on.
    void ustawAkcjeKonca(QAction* akcja) { akcjaKonca_ = akcja; }

    // Ends the window for real (after the main loop has ended).
    void zakoncz();
    // The window has ended: its end event came before any main loop took it.
    bool zakonczone() const { return konczy_; }

    void zdarzenieUzytkownika(const ZdarzenieUzytkownika& zdarzenie) override;

protected:
    // The program's fixed menus; called once by create().
    virtual void StworzMenu() {}
    // The window menu's refresh when windows open and close.
    virtual void OdswiezMenu() {}
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    OknoNormalne* oknoZakladki(int i) const;
    void zbudujPanel();

    bool tdi_;
    bool utworzone_ = false;
    bool konczy_ = false;
    bool pyta_ = false;
    QAction* akcjaKonca_ = nullptr;
    QSplitter* podzial_;
    QWidget* panel_;
    MenuFunkcyjne* menuFunkcyjne_ = nullptr;
    QMdiArea* mdi_ = nullptr;
    QTabWidget* zakladki_ = nullptr;
};

} // namespace jx
