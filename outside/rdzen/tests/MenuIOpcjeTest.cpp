// The side panel's functional menu, the options editor and the Polish reasons of system errors.
#include "BladWykonania.h"
#include "Data.h"
#include "GlowneOkno.h"
#include "MenuFunkcyjne.h"
#include "ObrazyTestow.h"
#include "OknoEdycjiOpcji.h"
#include "Opcje.h"
#include "OpisBledu.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "Ustawienia.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>

namespace testy_menu_i_opcje {

using namespace jx;

namespace {

// Reads the whole file into a string. A file that cannot be opened gives an empty string, because
// the iterator of a failed stream is at its end at once; the tests use this to see that nothing
// was written.
std::string czytaj(const std::string& plik)
{
    std::ifstream f(plik);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

} // namespace

// ---- the functional menu ----

TEST(MenuFunkcyjne, GroupsItemsAndTheirKeysRunTheActions)
{
    // Key presses reach shortcuts only in the active window, so the test waits for activation and
    // stops here if it does not come.
    GlowneOkno okno("MDI");
    okno.resize(900, 600);
    okno.create();
    okno.show();
    okno.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));
    MenuFunkcyjne* menu = okno.oMenuFunkcyjne();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parentWidget(), okno.oPanel());

    std::vector<std::string> uruchomione;
    // Makes an item whose action adds its own caption to `uruchomione`, so the list shows which
    // actions ran and in what order. The caption is captured as a pointer, which stays valid
    // because every caller passes a string literal.
    const auto pozycja = [&](const char* podpis, const char* skrot) {
        return PozycjaMenuFunkcyjnego{podpis, skrot, [&uruchomione, podpis] { uruchomione.push_back(podpis); }, {}};
    };
    menu->ustawPozycje({
        {"Kartoteki i ustawienia",
         {},
         {},
         {{"Firma", {}, {}, {pozycja("Dane firmy", "Ctrl+Shift+F")}}, pozycja("Stawki VAT", "Ctrl+Shift+V")}},
        {"Administracja", {}, {}, {pozycja("Załóż nowy rok", "Ctrl+Shift+N")}},
        // A group with nothing built in it is not shown.
        {"Magazyn", {}, {}, {{"Kartoteka towarów", "Ctrl+Shift+Q", {}, {}}}},
    });
    // A path joins the captions from the group down to the item with "/", sub-groups included.
    // Magazyn is absent because its one item has an empty action, which leaves two groups at the
    // top level.
    EXPECT_EQ(menu->sciezki(),
              (std::vector<std::string>{"Kartoteki i ustawienia/Firma/Dane firmy", "Kartoteki i ustawienia/Stawki VAT",
                                        "Administracja/Załóż nowy rok"}));
    EXPECT_EQ(menu->skrot("Administracja/Załóż nowy rok"), "Ctrl+Shift+N");
    EXPECT_EQ(menu->topLevelItemCount(), 2);

    // By its path, by Enter on the chosen item, and by its keys anywhere in the main window.
    EXPECT_TRUE(menu->uruchom("Kartoteki i ustawienia/Stawki VAT"));
    // An item without an action cannot be run by its path either, and the attempt adds nothing to
    // `uruchomione`.
    EXPECT_FALSE(menu->uruchom("Magazyn/Kartoteka towarów"));
    menu->setFocus();
    QTest::keyClick(menu, Qt::Key_Return); // the current item: the one run last
    // The keys go to the drawing area and not to the menu, which shows that the shortcuts work
    // wherever the focus is in the window.
    QTest::keyClick(okno.drawingArea(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(okno.drawingArea(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    // Four runs in order: by path, by Enter on the same item, then Ctrl+Shift+N and Ctrl+Shift+F.
    EXPECT_EQ(uruchomione, (std::vector<std::string>{"Stawki VAT", "Stawki VAT", "Załóż nowy rok", "Dane firmy"}));

    // Built again (a new set of entries), the old keys are gone.
    menu->ustawPozycje({{"Administracja", {}, {}, {pozycja("Kopia bezpieczeństwa", "Ctrl+Shift+B")}}});
    // Emptied so that the list holds only what runs after the rebuild; the old Ctrl+Shift+F must
    // leave no entry, the new Ctrl+Shift+B exactly one.
    uruchomione.clear();
    QTest::keyClick(okno.drawingArea(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(okno.drawingArea(), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(uruchomione, std::vector<std::string>{"Kopia bezpieczeństwa"});
}

// Hides and shows the panel in three ways: by the panel's own button, by the toggle button, which
// stays reachable while the panel is hidden, and by Ctrl+Shift+M, which switches it in both
// directions.
TEST(MenuFunkcyjne, ThePanelHidesAndComesBackFromTheMenuBarAndItsKeys)
{
    GlowneOkno okno("MDI");
    okno.resize(900, 600);
    okno.create();
    okno.show();
    okno.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));
    QWidget* panel = okno.oPanel();
    ASSERT_TRUE(panel->isVisible());
    // Taken before the panel is hidden, to compare with the width it has when it comes back.
    const int szerokosc = panel->width();

    panel->findChild<QToolButton*>("ukryjMenu")->click();
    // The layout is recalculated while events are processed, so the widths are compared only after
    // this.
    testy::przetworzZdarzenia();
    EXPECT_FALSE(panel->isVisible());
    // The drawing area takes the whole width.
    EXPECT_GE(okno.drawingArea()->width(), okno.centralWidget()->width() - 2);
    auto* przelacz = okno.findChild<QToolButton*>("przelaczMenu");
    ASSERT_NE(przelacz, nullptr);
    przelacz->click();
    testy::przetworzZdarzenia();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_NEAR(panel->width(), szerokosc, 2) << "its width kept";
    QTest::keyClick(okno.drawingArea(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(panel->isVisible());
    QTest::keyClick(okno.drawingArea(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(panel->isVisible());
}

// ---- the options editor ----

namespace {

// A program folder's settings folder and the options object the editor edits.
struct FolderOpcji {
    std::string katalog = testy::tymczasowyKatalog("jx-opcje");
    // Shared with the public variable "Opcje", so a test sees through this pointer what the editor
    // stores.
    std::shared_ptr<Opcje> opcje = std::make_shared<Opcje>();
    // The editor applies the separator at once; the tests after this one expect the one before.
    std::string poprzedniSeparator = separatorDaty();
    // Points the program's global state at the temporary folder before an editor is opened. The
    // public variable KatalogRdzenia takes the path with a closing "/", the settings folder
    // without one.
    FolderOpcji()
    {
        std::filesystem::create_directories(katalog + "/Ustawienia");
        ZmiennePubliczne::ustaw("KatalogRdzenia", katalog + "/");
        ZmiennePubliczne::ustaw("Opcje", Wartosc(ObiektPtr(opcje)));
        Ustawienia::ustawKatalog(katalog + "/Ustawienia");
        Ustawienia::zapomnij();
        OknoEdycjiOpcji::resetuj();
    }
    // The editor goes first and the pending events are run while the settings folder and the
    // public variables are still in place; only then are they withdrawn. The separator is put back
    // last, from the value read before the test changed it.
    ~FolderOpcji()
    {
        OknoEdycjiOpcji::resetuj();
        testy::przetworzZdarzenia();
        Ustawienia::zapomnij();
        Ustawienia::ustawKatalog("");
        ZmiennePubliczne::usun("Opcje");
        ZmiennePubliczne::usun("KatalogRdzenia");
        ustawSeparatorDaty(poprzedniSeparator);
    }
    // This and plikOpcji() read the files from disk and not the objects in memory; both give ""
    // while the file does not exist.
    std::string ustawienia() const { return czytaj(katalog + "/Ustawienia/Ustawienia.ini"); }
    std::string plikOpcji() const { return czytaj(katalog + "/Ustawienia/Opcje.ini"); }
};

} // namespace

// One window serves all requests: a further Stworz turns the open editor to the page asked for,
// and a page that does not exist leaves the current one showing.
TEST(OknoEdycjiOpcji, OpensAtThePageAskedForOnceAtATime)
{
    FolderOpcji f;
    OknoEdycjiOpcji::Stworz("Archiwum");
    // A QPointer turns null when the window is destroyed, so the end of the test can tell a
    // deleted window from a hidden one.
    QPointer<OknoEdycjiOpcji> okno(OknoEdycjiOpcji::otwarte());
    ASSERT_FALSE(okno.isNull());
    EXPECT_TRUE(okno->isVisible());
    EXPECT_EQ(okno->windowTitle().toStdString(), "Opcje programu");
    EXPECT_EQ(okno->strona(), "Archiwum");
    okno->grab().save(testy::plikObrazu("jx-opcje-archiwum.png"));
    EXPECT_EQ(OknoEdycjiOpcji::strony(),
              (std::vector<std::string>{"Ogólne", "Wygląd", "Uaktualnienie", "Archiwum", "Serwer SQL", "Poczta e-mail",
                                        "Zakończenie okresu"}));

    OknoEdycjiOpcji::Stworz("Uaktualnienie");
    EXPECT_EQ(OknoEdycjiOpcji::otwarte(), okno.data()) << "the open editor, at the other page";
    EXPECT_EQ(okno->strona(), "Uaktualnienie");
    OknoEdycjiOpcji::Stworz("Wygląd");
    EXPECT_EQ(okno->strona(), "Wygląd");
    // Requests that only turned the page count too: Archiwum, Uaktualnienie and Wygląd make 3.
    EXPECT_EQ(OknoEdycjiOpcji::ileOtwarc(), 3);

    {
        // The options of a part of the program that is not built have no page.
        testy::SkryptowanyRozmowca rozmowca;
        // The expected notice is set before the call, because Stworz shows it while it runs.
        rozmowca.oczekujPowiadomienia(OknoEdycjiOpcji::TEKST_NIEDOSTEPNOSCI);
        OknoEdycjiOpcji::Stworz("Ewidencje");
    }
    EXPECT_EQ(okno->strona(), "Wygląd");
    // The name asked for is remembered even when it was refused, so it differs here from the page
    // on show.
    EXPECT_EQ(OknoEdycjiOpcji::ostatniaStrona(), "Ewidencje");

    // "Anuluj" closes without storing anything.
    okno->pole("Archiwum/Interwał")->setText("7");
    okno->findChild<QPushButton*>("Anuluj")->click();
    testy::przetworzZdarzenia();
    EXPECT_TRUE(okno.isNull());
    EXPECT_EQ(f.ustawienia(), "");
    EXPECT_EQ(f.plikOpcji(), "");
}

// Each wrong value must be reported three times with the same text: by blad(), in the label inside
// the window, and in the failure message of zapisz(), which returns false and keeps the window
// open.
TEST(OknoEdycjiOpcji, ValuesAreCheckedAsTypedAndAWrongOneIsNotStored)
{
    FolderOpcji f;
    OknoEdycjiOpcji::Stworz("");
    OknoEdycjiOpcji* okno = OknoEdycjiOpcji::otwarte();
    ASSERT_NE(okno, nullptr);
    // An empty page name opens the first page.
    EXPECT_EQ(okno->strona(), "Ogólne");
    EXPECT_EQ(okno->blad(), "");
    EXPECT_EQ(okno->pole("Aktualizacja/Interwał")->text(), "30") << "an empty interval means 30 days";

    struct Przypadek {
        const char* pole;
        const char* tekst;
        std::string blad;
    };
    // The numbers sit at the edges of their ranges: 0 is one below the lowest 1, and 301 one above
    // the highest 300. The other rows give letters, an empty field and a folder that does not
    // exist.
    const Przypadek przypadki[] = {
        {"Aktualizacja/Interwał", "0", "Przypomnienie o aktualizacji: wpisz liczbę od 1 do 365."},
        {"Archiwum/Interwał", "abc", "Przypomnienie o kopii bezpieczeństwa: wpisz liczbę od 1 do 365."},
        {"ArchiwumDzienne", "", "Liczba dni przechowywania archiwów dziennych: wpisz liczbę od 1 do 365."},
        {"Kursy/CzasOczekiwania", "301", "Czas oczekiwania na tabelę kursów: wpisz liczbę od 1 do 300."},
        {"Archiwum/Katalog", "/nie/ma/takiego/folderu",
         "Folder kopii bezpieczeństwa \"/nie/ma/takiego/folderu\" nie istnieje."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.pole);
        QLineEdit* pole = okno->pole(p.pole);
        ASSERT_NE(pole, nullptr);
        // Kept so that the field can be put right at the end of the pass; each row then starts
        // with no other error, and blad() can only report the field under test.
        const QString stary = pole->text();
        // For the row with empty text nothing is typed afterwards, so this clearing alone has to
        // raise the error.
        pole->clear();
        testy::wpiszTekst(pole, p.tekst);
        EXPECT_EQ(okno->blad(), p.blad);
        EXPECT_EQ(okno->findChild<QLabel*>("komunikat")->text().toStdString(), p.blad) << "told as it is typed";
        {
            testy::SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujNiepowodzenia("Nie można zapisać opcji programu.\r\n\r\n" + p.blad);
            EXPECT_FALSE(okno->zapisz());
        }
        EXPECT_EQ(OknoEdycjiOpcji::otwarte(), okno) << "the window stays with what was typed";
        pole->setText(stary);
    }
    // The cloud copy needs its file, in a folder that exists.
    okno->zaznaczenie("ArchiwumChmura")->setChecked(true);
    EXPECT_EQ(okno->blad(), "Podaj plik archiwum w chmurze albo wyłącz kopiowanie archiwum do chmury.");
    // Only the folder part is checked, and the message names it without the file name. In the next
    // step the folder exists and the path passes with its %id% and %data% marks unexpanded.
    okno->pole("ArchiwumChmuraPlik")->setText(QString::fromStdString(f.katalog + "/brak/%id%_%data%.zip"));
    EXPECT_EQ(okno->blad(), "Folder pliku archiwum w chmurze \"" + f.katalog + "/brak\" nie istnieje.");
    okno->pole("ArchiwumChmuraPlik")->setText(QString::fromStdString(f.katalog + "/%id%_%data%.zip"));
    EXPECT_EQ(okno->blad(), "");
    EXPECT_EQ(f.ustawienia(), "");
    // The box is ticked in the window, but the options object still holds false: edits stay in the
    // fields until a save succeeds.
    EXPECT_FALSE(f.opcje->wartosc("ArchiwumChmura").jakoLogiczna());
}

// Fills fields on several pages, saves once, and checks the result in the options object, in a
// freshly read options object and in the settings file. A second opening then shows that the
// stored values come back.
TEST(OknoEdycjiOpcji, SaveStoresEveryPageInTheOptionsAndTheSettingsFile)
{
    FolderOpcji f;
    OknoEdycjiOpcji::Stworz("Archiwum");
    QPointer<OknoEdycjiOpcji> okno(OknoEdycjiOpcji::otwarte());
    ASSERT_FALSE(okno.isNull());
    okno->pole("Archiwum/Interwał")->setText("7");
    okno->pole("Aktualizacja/Interwał")->setText("14");
    okno->zaznaczenie("Aktualizacja/Kursy")->setChecked(false);
    okno->pole("Archiwum/Katalog")->setText(QString::fromStdString(f.katalog));
    okno->zaznaczenie("ArchiwumNaKoncu")->setChecked(true);
    okno->zaznaczenie("ArchiwumAutomatyczne")->setChecked(true);
    okno->pole("ArchiwumDzienne")->setText("30");
    // The lists are set by position; the stored values checked below for index 1 are "7z", "-",
    // "TDI" and 125. Reordering a list's entries therefore breaks this test.
    okno->lista("ArchiwumFormat")->setCurrentIndex(1);
    okno->lista("separatorDaty")->setCurrentIndex(1);
    okno->lista("interfejs")->setCurrentIndex(1);
    okno->lista("skalowanie")->setCurrentIndex(1);
    // Enter is "Zapisz".
    QTest::keyClick(okno.data(), Qt::Key_Return);
    testy::przetworzZdarzenia();
    EXPECT_TRUE(okno.isNull()) << "stored and closed";

    // Fields named without a slash are looked up here in the options object.
    EXPECT_TRUE(f.opcje->wartosc("ArchiwumNaKoncu").jakoLogiczna());
    EXPECT_TRUE(f.opcje->wartosc("ArchiwumAutomatyczne").jakoLogiczna());
    EXPECT_EQ(f.opcje->wartosc("ArchiwumDzienne").jakoLiczba(), 30);
    EXPECT_EQ(f.opcje->wartosc("ArchiwumFormat").jakoTekst(), "7z");
    EXPECT_EQ(f.opcje->wartosc("interfejs").jakoTekst(), "TDI");
    EXPECT_EQ(f.opcje->wartosc("skalowanie").jakoLiczba(), 125);
    EXPECT_EQ(separatorDaty(), "-") << "the date separator is used at once";
    // Both files hold it, so the next start reads it back.
    Opcje wczytane;
    // A new object starts without the editor's values, so what it returns has to come from the
    // file.
    wczytane.wczytaj();
    EXPECT_TRUE(wczytane.wartosc("ArchiwumNaKoncu").jakoLogiczna());
    EXPECT_EQ(wczytane.wartosc("separatorDaty").jakoTekst(), "-");
    // Drops the settings held in memory, so the checks below see what the file holds.
    Ustawienia::zapomnij();
    const auto ini = Ustawienia::ini("Ustawienia");
    // A field named with a slash is stored under section and key: "Archiwum/Interwał" becomes key
    // Interwał in section Archiwum. The cleared check box is stored as the word "Nie".
    EXPECT_EQ(ini->get("Archiwum", "Interwał"), "7");
    EXPECT_EQ(ini->get("Aktualizacja", "Interwał"), "14");
    EXPECT_EQ(ini->get("Aktualizacja", "Kursy"), "Nie");
    EXPECT_EQ(ini->get("Archiwum", "Katalog"), f.katalog);

    // Opened again, the editor shows what was stored; Esc closes it storing nothing.
    OknoEdycjiOpcji::Stworz("Archiwum");
    // The pointer went null when the first window was destroyed, so it is set to the new one.
    okno = OknoEdycjiOpcji::otwarte();
    EXPECT_EQ(okno->pole("Archiwum/Interwał")->text(), "7");
    EXPECT_TRUE(okno->zaznaczenie("ArchiwumAutomatyczne")->isChecked());
    // A valid value different from the stored 7, so a save made by mistake on Esc would show as 9.
    okno->pole("Archiwum/Interwał")->setText("9");
    QTest::keyClick(okno.data(), Qt::Key_Escape);
    testy::przetworzZdarzenia();
    EXPECT_TRUE(okno.isNull());
    Ustawienia::zapomnij();
    EXPECT_EQ(Ustawienia::ini("Ustawienia")->get("Archiwum", "Interwał"), "7");
}

// Opens the editor through the class registry, with class and method given as text, and checks
// that the argument arrives as the page name.
TEST(OknoEdycjiOpcji, IsReachedByName)
{
    FolderOpcji f;
    OknoEdycjiOpcji::zarejestrujKlase();
    ASSERT_TRUE(RejestrKlas::instancja().maMetodeKlasy("OknoEdycjiOpcji", "Stworz"));
    const Wartosc strona[] = {Wartosc("Uaktualnienie")};
    RejestrKlas::instancja().wywolaj("OknoEdycjiOpcji", "Stworz", Argumenty(strona));
    ASSERT_NE(OknoEdycjiOpcji::otwarte(), nullptr);
    EXPECT_EQ(OknoEdycjiOpcji::otwarte()->strona(), "Uaktualnienie");
    // The registry is one object for the whole process, so the entry would otherwise outlast this
    // test.
    RejestrKlas::instancja().usun("OknoEdycjiOpcji");
}

// ---- reasons of system errors ----

TEST(OpisBledu, SystemReasonsInPolishWordsOtherwiseQuoted)
{
    struct Przypadek {
        int numer;
        const char* opis;
    };
    // Each number has its own fixed Polish wording, compared in full.
    for (const auto& p :
         {Przypadek{ENOENT, "nie ma takiego pliku ani folderu"},
          Przypadek{EACCES, "brak uprawnień do pliku lub folderu"}, Przypadek{ENOSPC, "brak miejsca na dysku"},
          Przypadek{EROFS, "nośnik jest tylko do odczytu"}, Przypadek{ENOTEMPTY, "folder nie jest pusty"},
          Przypadek{EFBIG, "plik przekroczył największy rozmiar dozwolony dla tego programu"},
          Przypadek{EDQUOT, "przekroczono przydział miejsca na dysku"}})
        EXPECT_EQ(opisBleduSystemu(p.numer), p.opis);
    // A default error_code has the value 0, meaning no error, and gives no text.
    EXPECT_EQ(opisBleduSystemu(std::error_code()), "");
    // No number the system may give reaches a message in the system's English words: the
    // reason is a Polish name, else the number.
    for (int n = 1; n < 134; ++n) {
        // The English text is searched for as a part of the result, so a Polish sentence that
        // merely quotes it fails as well.
        const std::string opis = opisBleduSystemu(n);
        SCOPED_TRACE(std::to_string(n) + ": " + opis);
        EXPECT_EQ(opis.find(std::strerror(n)), std::string::npos);
        EXPECT_EQ(opis.find(std::system_category().message(n)), std::string::npos);
        // The two searches above would pass on an empty text, so emptiness is checked separately.
        EXPECT_FALSE(opis.empty());
    }
    // A number without a Polish name is given as a number, so the user still has something to
    // report.
    EXPECT_EQ(opisBleduSystemu(4000), "błąd systemu numer 4000");
    // This code belongs to the library's own category, so its number must not be looked up among
    // the system's. The expected text takes the number from the enum because the standard leaves
    // its value to the library.
    EXPECT_EQ(opisBleduSystemu(std::make_error_code(std::future_errc::broken_promise)),
              "błąd biblioteki programu numer " + std::to_string(static_cast<int>(std::future_errc::broken_promise)));
    // The system's errors thrown as exceptions have their Polish reason too.
    EXPECT_EQ(opisBledu(std::system_error(std::error_code(EFBIG, std::generic_category()), "write")),
              "plik przekroczył największy rozmiar dozwolony dla tego programu");

    // An error with two paths names both in parentheses after the reason, and the English "cannot
    // copy" is dropped.
    const std::filesystem::filesystem_error plik("cannot copy", "/a/b", "/c/d",
                                                 std::make_error_code(std::errc::permission_denied));
    EXPECT_EQ(opisBledu(plik), "brak uprawnień do pliku lub folderu (/a/b, /c/d)");
    EXPECT_EQ(opisBledu(BladWykonania("Nie można otworzyć zbioru FIRMA")), "Nie można otworzyć zbioru FIRMA");
    // An exception of a general type is marked as unexpected here, while trescBledu below gives
    // the text of the same type without that mark.
    EXPECT_EQ(opisBledu(std::runtime_error("boom")), "nieoczekiwany błąd (boom)");
    // Quoted in a message: the system's errors in Polish, the program's own texts as they are.
    EXPECT_EQ(trescBledu(std::runtime_error("brak miejsca w archiwum")), "brak miejsca w archiwum");
    EXPECT_EQ(trescBledu(plik), "brak uprawnień do pliku lub folderu (/a/b, /c/d)");
    EXPECT_EQ(trescBledu(std::system_error(std::error_code(ENOSPC, std::system_category()), "write")),
              "brak miejsca na dysku");
}

// Over a main window that is not maximised the options editor is no larger than that
// window; its pages scroll inside it.
TEST(OknoEdycjiOpcji, IsNoLargerThanANotMaximisedMainWindowAndScrollsItsPages)
{
    // Declared before the main window and so destroyed after it; the settings stay in place for as
    // long as the window lives.
    FolderOpcji f;
    GlowneOkno glowne("MDI");
    glowne.create();
    glowne.resize(700, 450);
    glowne.show();
    testy::przetworzZdarzenia();
    OknoEdycjiOpcji::Stworz("Archiwum");
    QPointer<OknoEdycjiOpcji> okno(OknoEdycjiOpcji::otwarte());
    ASSERT_FALSE(okno.isNull());
    // The final size is settled while events are processed, so it is measured only afterwards.
    testy::przetworzZdarzenia();
    EXPECT_LE(okno->width(), glowne.width());
    EXPECT_LE(okno->height(), glowne.height());
    auto* przewijanie = okno->findChild<QScrollArea*>("przewijanieStron");
    ASSERT_NE(przewijanie, nullptr);
    // The field has to lie inside the scroll area, otherwise it could not be reached when the page
    // is taller than the window.
    EXPECT_TRUE(przewijanie->isAncestorOf(okno->pole("Archiwum/Interwał")));
    // The editor is closed and its events run before the main window is ended, so it does not
    // outlive the window it was opened over.
    okno->close();
    testy::przetworzZdarzenia();
    glowne.zakoncz();
}

} // namespace testy_menu_i_opcje
