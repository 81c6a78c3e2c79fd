#pragma once
// The program's main window: the desktop background of the MDI interface, the title with
// the user and the company, the fixed menus, the toolbar's status statics and company
// notes, and the operations on the child windows. Exactly one exists per run (GOkno).

#include "GlowneOkno.h"
#include "Wartosc.h"

#include <QPixmap>
#include <QPointer>
#include <QSize>

#include <initializer_list>
#include <string>
#include <typeindex>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace jx::shell {

class Okno : public GlowneOkno {
public:
    // Okno():new(create-now flag, background colour): the background colour is the text of
    // a runtime colour number, used only under Opcje:trybMenu 2.
    explicit Okno(bool utworzTeraz = true, const std::string& kolorTla = "");
    ~Okno() override;

    // The program's main window, or nullptr.
    static Okno* instancja();
    // The size of a main window that has no stored state, on a screen of this available size.
    static QSize rozmiarPoczatkowy(QSize ekran);
    // A window's place and size (its drawing part) fitted to a screen's free area, with room
    // for the frame the window manager draws around it: shrunk where it is larger, moved
    // where an edge is off the area.
    static QRect dopasujDoEkranu(const QRect& okno, const QRect& dostepny, const QMargins& ramka);

    void Create();
    // Shows the window as the user left it at the last end (maximised or not, size, place).
    Okno& Show();
    // Stores the window's state for the next start (settings file "Ustawienia").
    void zapiszStan() const;
    // Ends the window for real; the caller drops it afterwards.
    void Destroy();

    // Child windows.
    int IloscOkien() const override;
    // Cascades the open MDI windows, each keeping its own size.
    void Kaskaduj();
    // Sends the close to every child window of exactly these classes (a subclass does not
    // match); a class listed twice is asked twice.
    Okno& Zamknij(std::initializer_list<std::type_index> klasy);
    Okno& Zamknij(const std::vector<std::type_index>& klasy);
    template <class... Klasy>
    Okno& Zamknij()
    {
        return Zamknij({std::type_index(typeid(Klasy))...});
    }
    // true when the window may open; false when an open window of its class was brought
    // forward instead.
    bool Przelacz(OknoNormalne* okno);
    void ShowMenu();
    void HideMenu();
    void barcode(const std::string& kod);
    void zmienUwzglednienieDokumentow();

    // Title and the three status statics; builds the toolbar when there is none.
    void Aktualizuj();
    Okno& ustawNotatki();
    // false when nothing was done (a drawing area of 60 pixels or less).
    bool drawingAreaResize(Rozmiar stary, Rozmiar nowy);
    void setInputFocus();
    // The whole toolbar anew: the functions of the settings file "Pasek Narzedzi", the edit
    // button, then the fixed part (period, warehouse, sub-register, the unposted-documents
    // switch and the company notes).
    void zaladujPasekNarzedzi();
    // Okno():uruchomZPaskaNarzedzi(expression with "@apo@" for its apostrophes): what a
    // toolbar button runs. A second one while the first is still running is ignored.
    static void uruchomZPaskaNarzedzi(const std::string& zakodowane);
    static bool trwaUruchamianieZPaska();

    // The toolbar and its edit button; empty until the first build.
    QToolBar* oToolbar = nullptr;
    QToolButton* oToolbarEditButton = nullptr;

    // What tests and the program's neighbours read back.
    QLabel* statykaOkresu() const { return oOkres; }
    QLabel* statykaMagazynu() const { return oMagazyn; }
    QLabel* statykaEwidencji() const { return oEwidencja; }
    QLabel* statykaNotatek() const { return oNotatki; }
    // The indicator items "!", the unposted-documents button and "+", in that order.
    std::vector<QAction*> wskaznikiNiezaksiegowanych() const;
    bool pokazanoPowiadomienieONiezaksiegowanych() const
    {
        return lPokazanoPowiadomienieDotyczaceDokumentowNiezaksiegowanych;
    }
    int ileUlozenPaska() const { return ileUlozenPaska_; }
    int ileBudowPaska() const { return ileBudowPaska_; }
    // The toolbar's button size in pixels (its height).
    int rozmiarPrzycisku() const;
    const QPixmap& tlo() const { return tlo_; }
    QColor kolorTla() const { return kolorTla_; }

protected:
    void StworzMenu() override;
    void OdswiezMenu() override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
    void changeEvent(QEvent* zdarzenie) override;

private:
    void dopasujDoSwojegoEkranu();
    void ustawTlo(const std::string& kolorTla);
    bool pokazane_ = false;
    void ulozPasek();
    void ustawStatyke(QLabel* statyka, QAction* akcja, const std::string& tekst);

    QLabel* oOkres = nullptr;
    QLabel* oMagazyn = nullptr;
    QLabel* oEwidencja = nullptr;
    QLabel* oNotatki = nullptr;
    QAction* oUwzgledniajDokumentyWykrzyknik = nullptr;
    QAction* oUwzgledniajDokumentyNiezaksiegowane = nullptr;
    QAction* oUwzgledniajDokumentyPlus = nullptr;
    QAction* oUwzgledniajDokumentyZaksiegowane = nullptr;
    bool lPokazanoPowiadomienieDotyczaceDokumentowNiezaksiegowanych = false;

    QAction* akcjaMagazynu_ = nullptr;
    QAction* akcjaEwidencji_ = nullptr;
    std::vector<QAction*> akcjeOkien_;
    QPixmap tlo_;
    QPixmap tloWSkali_;
    QSize rozmiarTla_;
    QColor kolorTla_;
    int ileUlozenPaska_ = 0;
    int ileBudowPaska_ = 0;
};

// The texts the window shows, as plain logic.
// Title: program + [" użytkownik " + user] + " dla firmy " + company, names trimmed.
std::string tytulOkna(const std::string& nazwaProgramu, const std::string& uzytkownik, const std::string& firma);
// "Lut '26": the month name's first three letters, " '", the year's last two digits.
std::string tekstOkresu(const std::string& nazwaMiesiaca, int rok);
// The notes static: at most 15 characters and "...", "Brak" for an empty text.
std::string tekstNotatek(const std::string& notatki);
// The period text of the public variables MiesiacE, MiesiacKsiegowy and RokKsiegowy.
std::string biezacyOkres();
// cDomyslnyMagazyn when oFirma:gospodarkaMagazynowa holds a logical, else "".
std::string biezacyMagazyn();
// The shown sub-register's three digits while sub-registers are in use, else "".
std::string biezacaEwidencja();
// The logged-in user of the network version (Logowanie:uzytkownik), "" when none.
std::string zalogowanyUzytkownik();

// The notice shown on the first switching on of the unposted documents in a run.
std::string powiadomienieONiezaksiegowanych();

// The class name that windows are told apart by (without namespaces).
std::string nazwaKlasyOkna(const QObject& okno);

// The window's operations by name for the rest of the program (GOkno:IloscOkien() ...).
Wartosc obiektOkna(Okno* okno);
// Registers Okno() in the class registry, and the accounting services it reads.
void zarejestrujOkno();

// The start of the program's main window: Okno():new(false, colour), Create, the company of
// the year, Aktualizuj; GOkno holds it. The caller shows it and runs the loop.
Okno* utworzGOkno(const std::string& kolorTla);
// The end: Destroy, and GOkno back to NIL.
void zniszczGOkno();

} // namespace jx::shell
