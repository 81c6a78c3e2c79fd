/*
 * Tests the program's main window in its two interfaces: "MDI", with child windows in an area, and
 * "TDI", with tab pages. The fixture builds a temporary data folder with one company record and
 * sets the options, then opens the window through the same global create and destroy calls that
 * most of the tests end with. Options, public variables, the class registry and the static
 * accounting settings are shared by the whole process, so a test sets them before opening the
 * window and puts back what it changed. Messages go to a scripted responder and web pages to a
 * replaced opener, so nothing waits for a user. Window work is partly deferred, so the event queue
 * is pumped before results are checked.
 */
#include "Okno.h"

#include "DaneGlownegoOkna.h"
#include "Aplikacja.h"
#include "Firma.h"
#include "Instrukcja.h"
#include "FunkcjeWyrazen.h"
#include "Katalog.h"
#include "MenuGlowne.h"
#include "ObrazyTestow.h"
#include "OknaPomocy.h"
#include "OknoEdycjiNotatek.h"
#include "OknoNormalne.h"
#include "ZmianaMagazynu.h"
#include "PlikUstawien.h"
#include "PlikiDanych.h"
#include "PoleOpisu.h"
#include "PrzyciskZIkona.h"
#include "Opcje.h"
#include "OtwieranieStron.h"
#include "RejestrKlas.h"
#include "Siec.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "Ustawienia.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "accounting/Ewidencje.h"
#include "accounting/FunkcjeKsiegowe.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QToolButton>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <cerrno>
#include <set>
#include <tuple>

namespace testy_okno {

using namespace jx;
using namespace jx::shell;
using jx::testy::przetworzZdarzenia;
using jx::testy::SkryptowanyRozmowca;

namespace {

using Z = ZmiennePubliczne;

// These classes add nothing to OknoNormalne; the tests need them as distinct types.
// OknoListyPochodne derives from OknoListy so that a match by exact class can be told from a match
// that also accepts subclasses.
class OknoListy : public OknoNormalne {};
class OknoListyPochodne : public OknoListy {};
class OknoFaktur : public OknoNormalne {};

// The main window over a small data root: one company in 2026, February, with options
// of the chosen interface.
class GlowneOknoProgramu : public ::testing::Test {
protected:
    // Runs before each test: the public variables are emptied first, then the options and data are
    // laid down, and the company table is written last. A failed ASSERT here ends the setup, and
    // the test's body is then not run.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        Z::wyczysc();
        // The root ends with a slash because all paths below are made by plain joining, as in
        // korzen + "2026/FIRMA".
        korzen = tmp.path().toStdString() + "/";
        opcje = testy::ustawDaneGlownegoOkna(korzen);
        zarejestrujOkno();
        podstawy::Ewidencje::resetuj();
        podstawy::FunkcjeKsiegowe::resetuj();

        // The table has to exist before a window opens, since the title takes the company name
        // from it. The full name is stored with spaces at both ends, so the title test also proves
        // that they are trimmed.
        XDLCREATE(korzen + "2026/FIRMA", "FIRMA");
        ASSERT_GT(OTWORZZBIOR("FIRMA"), 0);
        RECAPPEND();
        biezacyObszar().ustawPole("NAZWASKR", Wartosc("ABC"));
        biezacyObszar().ustawPole("NAZWAPELNA", Wartosc("  ABC Spółka Jawna  "));
        RECUNLOCK();
        ZAMKNIJZBIOR();
    }
    // The window goes first, while the tables and public variables it may still use exist. Pumping
    // the queue then lets deferred deletions finish before the tables are closed and the variables
    // emptied.
    void TearDown() override
    {
        zniszczGOkno();
        przetworzZdarzenia();
        Siec::ustawWersjeSieciowa(false);
        PULAZBIOROW().zamknijWszystkie();
        Z::wyczysc();
    }

    // Opens the program's main window in the given interface. The option is set before utworzGOkno
    // because the window is built for the interface it finds there. The caller does not delete the
    // result: zniszczGOkno does, either in the test or in TearDown, and the pointer is invalid
    // after that.
    Okno* otworzGlowne(const std::string& interfejs, const std::string& kolor = "")
    {
        opcje->ustawWartosc("interfejs", Wartosc(interfejs));
        Okno* okno = utworzGOkno(kolor);
        okno->Show();
        przetworzZdarzenia();
        return okno;
    }

    // Creates a window of class T with new, gives it a size and title, and shows it inside the
    // main window that is open, so otworzGlowne must come first. T needs a default constructor.
    // The pump lets the area or the tabs take the window in before the caller looks at it.
    template <class T = OknoNormalne>
    T* otworzOkno(const std::string& tytul)
    {
        auto* o = new T;
        o->init({320, 200}, tytul);
        o->pokaz();
        przetworzZdarzenia();
        return o;
    }

    // The caption must match whole, with its ampersand and the shortcut after the tab, as in
    // "&Notatki\tCTRL+N". The result is null when no item matches, and several callers trigger it
    // without a check, so a renamed item has to be renamed in the tests too.
    static QAction* pozycjaMenu(QMenu* menu, const QString& podpis)
    {
        for (QAction* a : menu->actions())
            if (a->text() == podpis) return a;
        return nullptr;
    }
    // Keeps the order of the menu bar and leaves out actions that have no menu. The Help menu is
    // therefore at index 2 in MDI but at index 1 in TDI, where there is no window menu.
    static std::vector<QMenu*> menuPaska(Okno* okno)
    {
        std::vector<QMenu*> wynik;
        for (QAction* a : okno->menuBar()->actions())
            if (a->menu() != nullptr) wynik.push_back(a->menu());
        return wynik;
    }
    // Separators appear as "-", so one list comparison checks the captions, their order and the
    // grouping.
    static QStringList podpisy(QMenu* menu)
    {
        QStringList wynik;
        for (QAction* a : menu->actions()) wynik << (a->isSeparator() ? QString("-") : a->text());
        return wynik;
    }

    // Replaces the whole file. Binary mode keeps "\r\n" as given, and the temporary stream closes
    // at the end of the statement, so the text is on disk when the call returns. A window already
    // open shows it after ustawNotatki.
    void zapiszNotatki(const std::string& tresc)
    {
        std::ofstream(korzen + "Notatki.txt", std::ios::binary) << tresc;
    }

    QTemporaryDir tmp;
    std::string korzen;
    // The same options object the window reads, so a value set through it is seen by the program
    // without saving or loading.
    std::shared_ptr<Opcje> opcje;
};

// A recorder of the user events the main loop would receive.
struct OdebraneZdarzenia {
    // Takes over the program's handling of user events; returning true reports each one as
    // handled. The handler holds this object's address, so the recorder must stay where it was
    // created and must not be copied.
    OdebraneZdarzenia()
    {
        ustawObslugeZdarzen([this](const ZdarzenieUzytkownika& z, QObject* cel) {
            numery.push_back(z.numer());
            cele.push_back(cel);
            return true;
        });
    }
    // Removes the handler before the two lists it writes to are gone.
    ~OdebraneZdarzenia() { ustawObslugeZdarzen({}); }
    // Filled in step with cele: the event at index i has its number here and its target there.
    std::vector<int> numery;
    std::vector<QObject*> cele;
};

} // namespace

TEST(TekstyOkna, TitlePeriodAndNotes)
{
    // The user and company are trimmed before use. A user of two spaces counts as no user, so the
    // words about the user are left out of the title instead of leaving a gap.
    struct Przypadek {
        std::string uzytkownik, firma, tytul;
    } tytuly[] = {
        {"", "ABC sp. z o.o.", "Jx dla firmy ABC sp. z o.o."},
        {"  ", " ABC ", "Jx dla firmy ABC"},
        {" jan ", "ABC", "Jx użytkownik jan dla firmy ABC"},
    };
    for (const auto& p : tytuly) EXPECT_EQ(tytulOkna("Jx", p.uzytkownik, p.firma), p.tytul) << p.uzytkownik;

    // The period is the first three letters of the month, an apostrophe and the last two digits of
    // the year. Letters are counted, not bytes: "Paź" is four bytes in UTF-8, and cutting at three
    // bytes would split the "ź". The year 2009 keeps its zero.
    EXPECT_EQ(tekstOkresu("Luty", 2026), "Lut '26");
    EXPECT_EQ(tekstOkresu(" Styczeń ", 2024), "Sty '24");
    EXPECT_EQ(tekstOkresu("Październik", 2009), "Paź '09");

    // Up to 15 characters are shown whole; from the 16th on the text is cut to 15 and gets three
    // dots. "Zażółć gęślą ja" is exactly 15 characters though it has more bytes. Text of white
    // space alone counts as empty, and a line break of two characters becomes one space.
    struct Notatka {
        std::string tresc, pokazane;
    } notatki[] = {
        {"123456789012345", "123456789012345"},
        {"1234567890123456", "123456789012345..."},
        {"Zażółć gęślą jaźń!", "Zażółć gęślą ja..."},
        {"", "Brak"},
        {"  \r\n \n\t ", "Brak"},
        {"ab\r\ncd", "ab cd"},
    };
    for (const auto& n : notatki) EXPECT_EQ(tekstNotatek(n.tresc), n.pokazane) << n.tresc;
}

TEST(TekstyOkna, UnpostedNoticeLinesJoinedByCarriageReturnAndLineFeed)
{
    const std::string t = powiadomienieONiezaksiegowanych();
    // rfind with a start position of 0 can match at the very beginning and nowhere else, so a
    // result of 0 means that the text starts with these words.
    EXPECT_EQ(t.rfind("Uwaga!\r\n\r\nWłączasz uwzględnianie", 0), 0u);
    EXPECT_NE(t.find("takich jak:\r\n- PKPiR\r\n- Ewidencja przychodów\r\n"), std::string::npos);
    EXPECT_NE(t.find("- oraz inne zestawienia podatkowe\r\n\r\nTo ustawienie"), std::string::npos);
    const std::string koniec = "\r\nTo ustawienie zostanie automatycznie wyłączone po ponownym uruchomieniu programu.";
    // Compares the tail of the message. If the text were shorter than the expected ending, the
    // unsigned subtraction would wrap round and substr would throw, which also fails the test.
    EXPECT_EQ(t.substr(t.size() - koniec.size()), koniec);
    // A plain message shows no mark-up of its emphasis.
    EXPECT_EQ(t.find('*'), std::string::npos) << t;
}

TEST(SubRejestry, ShortNumberOnlyWhileInUse)
{
    using podstawy::Ewidencje;
    // The settings are static and shared with other tests, so they are reset here and again at the
    // end.
    Ewidencje::resetuj();
    // The switch alone decides: even a valid number gives an empty text while the registers are
    // off. Once they are on, a number is padded to three digits, so 0 gives "000" and 12 gives
    // "012", while the text "12" is not taken as a number and gives an empty result.
    Ewidencje::EwidencjeAktywne = false;
    EXPECT_EQ(Ewidencje::KrotkiNumer(Wartosc(3)), "");
    Ewidencje::EwidencjeAktywne = true;
    EXPECT_EQ(Ewidencje::KrotkiNumer(Wartosc(0)), "000");
    EXPECT_EQ(Ewidencje::KrotkiNumer(Wartosc(12)), "012");
    EXPECT_EQ(Ewidencje::KrotkiNumer(Wartosc("12")), "");
    Ewidencje::resetuj();
}

TEST(Strony, OnlyWebAddressesAreOpened)
{
    std::vector<std::string> otwarte;
    // The recorder stands in for the real browser call, so no page is opened. It refers to the
    // local list and has to be removed before the test ends.
    ustawOtwieranieStron([&](const std::string& a) {
        otwarte.push_back(a);
        return true;
    });
    // Both web schemes are accepted. The refused list holds other schemes, a program option, a
    // file path, an empty text and a scheme with no host after it.
    EXPECT_TRUE(OPENWEB("https://www.velmory.pl/"));
    EXPECT_TRUE(OPENWEB("http://example.com/a?b=c"));
    for (const char* zly : {"file:///etc/passwd", "-display x", "javascript:alert(1)", "/usr/bin/xterm", "", "https://"})
        EXPECT_FALSE(OPENWEB(zly)) << zly;
    ustawOtwieranieStron({});
    // Proves that the refused addresses did not reach the opener at all, which the return value
    // alone would not show.
    EXPECT_EQ(otwarte, (std::vector<std::string>{"https://www.velmory.pl/", "http://example.com/a?b=c"}));
}

TEST_F(GlowneOknoProgramu, TitleAndStatusTextsForCompanyAndPeriodInBothInterfaces)
{
    for (const char* interfejs : {"MDI", "TDI"}) {
        SCOPED_TRACE(interfejs);
        zapiszNotatki("Zadzwonić do urzędu skarbowego");
        Okno* okno = otworzGlowne(interfejs);
        // The title uses the trimmed full name from the company table, not the short name "ABC"
        // stored beside it.
        EXPECT_EQ(okno->windowTitle().toStdString(), "Ordavik \"Velmory\" dla firmy ABC Spółka Jawna");
        ASSERT_NE(okno->oToolbar, nullptr);
        EXPECT_EQ(okno->statykaOkresu()->text().toStdString(), "Lut '26");
        // No warehouse and no registers are in use, so both texts are empty. The width of 0
        // matters too, as an empty label with a width would leave a gap in the toolbar.
        EXPECT_EQ(okno->statykaMagazynu()->text().toStdString(), "");
        EXPECT_EQ(okno->statykaMagazynu()->width(), 0);
        EXPECT_EQ(okno->statykaEwidencji()->text().toStdString(), "");
        EXPECT_EQ(okno->statykaNotatek()->text().toStdString(), "Zadzwonić do ur...");
        // Other code reaches the window through this public variable and sends it messages by
        // method name, so the count has to be available that way and not just as a C++ call.
        const Wartosc gokno = Z::pobierz("GOkno");
        ASSERT_TRUE(gokno.jestObiektem());
        EXPECT_EQ(gokno.obiekt()->wyslij("IloscOkien", {}), Wartosc(0));
        zniszczGOkno();
        // Checked before the queue is pumped: the variable must be empty as soon as the window is
        // destroyed, so that nothing running from a later event picks up the old window.
        EXPECT_TRUE(Z::pobierz("GOkno").jestNil());
        przetworzZdarzenia();
    }
}

TEST_F(GlowneOknoProgramu, RefreshRewritesOnlyChangedStatics)
{
    Okno* okno = otworzGlowne("MDI");
    // The toolbar counts its layouts. The counter tells a real change from a refresh that wrote
    // the same texts again, which the texts themselves cannot show.
    const int ulozenia = okno->ileUlozenPaska();
    okno->Aktualizuj();
    EXPECT_EQ(okno->ileUlozenPaska(), ulozenia) << "nothing changed, no new layout";

    // Changes the inputs of three labels together: the period, the register and the warehouse.
    // None of them shows until Aktualizuj reads the values.
    Z::ustaw("MiesiacKsiegowy", 12);
    podstawy::Ewidencje::EwidencjeAktywne = true;
    podstawy::Ewidencje::PokazNumerEwidencji = 0;
    firma()->gospodarkaMagazynowa = Wartosc(false); // a logical of either value shows the warehouse
    Z::ustaw("cDomyslnyMagazyn", "MAG1");
    okno->Aktualizuj();
    EXPECT_EQ(okno->statykaOkresu()->text().toStdString(), "Gru '26");
    EXPECT_EQ(okno->statykaEwidencji()->text().toStdString(), "000");
    EXPECT_EQ(okno->statykaMagazynu()->text().toStdString(), "MAG1");
    EXPECT_GT(okno->statykaMagazynu()->width(), 0);
    // Three labels changed in one refresh, but the toolbar is laid out once for all of them, not
    // once per label.
    EXPECT_EQ(okno->ileUlozenPaska(), ulozenia + 1);

    // Going back to an empty text must also take the width back to 0.
    podstawy::Ewidencje::EwidencjeAktywne = false;
    okno->Aktualizuj();
    EXPECT_EQ(okno->statykaEwidencji()->text().toStdString(), "");
    EXPECT_EQ(okno->statykaEwidencji()->width(), 0);
}

TEST_F(GlowneOknoProgramu, NotesMissingOrBlankShowBrak)
{
    // No notes file has been written yet, so this is the case of a missing file. The two cases
    // below write the file and call ustawNotatki, which reads it again for the open window.
    Okno* okno = otworzGlowne("MDI");
    EXPECT_EQ(okno->statykaNotatek()->text().toStdString(), "Brak");
    zapiszNotatki(" \r\n\r\n  ");
    okno->ustawNotatki();
    EXPECT_EQ(okno->statykaNotatek()->text().toStdString(), "Brak");
    zapiszNotatki("Krótka");
    okno->ustawNotatki();
    EXPECT_EQ(okno->statykaNotatek()->text().toStdString(), "Krótka");
}

TEST_F(GlowneOknoProgramu, MenusOfBothInterfaces)
{
    Okno* mdi = otworzGlowne("MDI");
    auto menu = menuPaska(mdi);
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[0]->title(), "&Program");
    EXPECT_EQ(menu[1]->title(), "&Okna");
    EXPECT_EQ(menu[2]->title(), "Pomo&c");
    EXPECT_EQ(mdi->MenuOkno, menu[1]);
    EXPECT_EQ(podpisy(menu[0]), (QStringList{"&Opcje\tCTRL+SHIFT+O", "&Notatki\tCTRL+N", "-", "&Zakończ"}));
    // These four commands and the separator are the fixed part of the window menu. The open
    // windows are listed after them, so code that looks for a window starts at index 5.
    const QStringList okna{"&Kaskaduj", "&Ułóż obok siebie", "&Minimalizuj wszystkie okna", "&Zamknij wszystkie okna", "-"};
    EXPECT_EQ(podpisy(menu[1]), okna);
    // With no child window open there is nothing to arrange or close, so all four commands are
    // disabled.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(menu[1]->actions()[i]->isEnabled()) << i;
    EXPECT_EQ(podpisy(menu[2]),
              (QStringList{"&Instrukcja programu\tF1", "Pomoc &zdalna\tCTRL+SHIFT+P", "&Kontakt z autorami",
                           "&O nowościach...", "&Historia zmian", "-", "&Ordavik \"Velmory\" w Internecie",
                           "Internetowa &aktualizacja aplikacji", "-", "Licencje &open source",
                           "&Polityka prywatności", "&O programie"}));
    // The caption only shows the shortcut: the menu binds no key.
    for (QAction* a : menu[0]->actions()) EXPECT_TRUE(a->shortcut().isEmpty());
    EXPECT_TRUE(pozycjaMenu(menu[2], "Internetowa &aktualizacja aplikacji")->isEnabled());
    zniszczGOkno();
    przetworzZdarzenia();

    // The network setting has to be in place before the window builds its menus. The update item
    // checked as enabled above is disabled in this version.
    Siec::ustawWersjeSieciowa(true);
    Okno* tdi = otworzGlowne("TDI");
    menu = menuPaska(tdi);
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0]->title(), "&Program");
    EXPECT_EQ(menu[1]->title(), "Pomo&c");
    EXPECT_EQ(tdi->MenuOkno, nullptr);
    EXPECT_FALSE(pozycjaMenu(menu[1], "Internetowa &aktualizacja aplikacji")->isEnabled());
}

TEST_F(GlowneOknoProgramu, MenuActionsOfLaterWindowsSayTheyAreNotAvailableUntilRegistered)
{
    Okno* okno = otworzGlowne("MDI");
    QMenu* program = menuPaska(okno)[0];
    QMenu* pomoc = menuPaska(okno)[2];
    {
        // The options editor is the framework's, registered by the program's start.
        SkryptowanyRozmowca r;
        // The expected message is queued before the item is triggered, because the responder
        // answers while trigger is still running.
        r.oczekujPowiadomienia(komunikatNiedostepnosci("Opcje"));
        pozycjaMenu(program, "&Opcje\tCTRL+SHIFT+O")->trigger();
    }

    // A static can be used inside a lambda without a capture. It outlives the test, so it is
    // cleared here in case the test runs more than once in one process.
    static std::vector<std::string> wywolane;
    wywolane.clear();
    static std::vector<std::string>* const zapis = &wywolane;
    auto& rejestr = RejestrKlas::instancja();
    rejestr.zarejestruj("OknoEdycjiOpcji");
    rejestr.metodaKlasy("OknoEdycjiOpcji", "Stworz", [](Argumenty) {
        zapis->push_back("Stworz");
        return Wartosc();
    });
    // This factory records its argument and returns no object, so the menu item must cope with a
    // null result. The recorded text shows that the item passes true as the first argument.
    rejestr.zarejestruj("HistoriaZmian", [](Argumenty a) -> ObiektPtr {
        zapis->push_back("HistoriaZmian " + argument(a, 0).opis());
        return nullptr;
    });
    zarejestrujFunkcje("OProgramie", [](Argumenty) {
        zapis->push_back("OProgramie");
        return Wartosc();
    });
    // The same item that gave the notice above now runs the registered method. The registry is
    // therefore asked at each click and not when the menu is built.
    pozycjaMenu(program, "&Opcje\tCTRL+SHIFT+O")->trigger();
    pozycjaMenu(pomoc, "&Historia zmian")->trigger();
    pozycjaMenu(pomoc, "&O programie")->trigger();
    EXPECT_EQ(wywolane, (std::vector<std::string>{"Stworz", "HistoriaZmian " + Wartosc(true).opis(), "OProgramie"}));
    // The registry belongs to the whole process. Entries left in it would make later tests run
    // these recorders instead of the real windows.
    rejestr.usun("OknoEdycjiOpcji");
    rejestr.usun("HistoriaZmian");
    zarejestrujFunkcje("OProgramie", nullptr);
}

namespace {

// The program folder as the build lays it out: the licence texts and the manual beside it.
void ustawKatalogProgramu(const std::string& katalog)
{
    namespace fs = std::filesystem;
    // create_directories also makes the parent folder and accepts one that exists, and the copies
    // below overwrite, so the function can be called again for the same folder.
    fs::create_directories(katalog + "/Licencje");
    fs::create_directories(katalog + "/Instrukcja");
    for (const auto& f : fs::directory_iterator(JX_ZRODLA "/shell/licencje"))
        fs::copy_file(f.path(), katalog + "/Licencje/" + f.path().filename().string(),
                      fs::copy_options::overwrite_existing);
    fs::copy_file(JX_ZRODLA "/outside/pomoc/Instrukcja.txt", katalog + "/Instrukcja/Instrukcja.txt",
                  fs::copy_options::overwrite_existing);
    // Readers of this variable join file names straight to it, hence the slash at the end. It has
    // to be set in the test, after SetUp has emptied the public variables.
    Z::ustaw("KatalogProgramu", katalog + "/");
}

// The program's window with that title, open anywhere (a child window, a modal one, a window
// of its own).
QWidget* oknoOTytule(const std::string& tytul)
{
    // Looks in two places because a child window keeps its title in its own title method, while a
    // dialog or separate window has it as the system's window title. Hidden widgets are skipped,
    // so a window that was closed but not yet deleted is not found. Null means no such window, and
    // a test uses that to show that a dialog has gone.
    for (QWidget* w : QApplication::allWidgets()) {
        if (!w->isVisible()) continue;
        if (const auto* o = dynamic_cast<const OknoNormalne*>(w); o != nullptr && o->title() == tytul) return w;
        if (w->isWindow() && w->windowTitle().toStdString() == tytul) return w;
    }
    return nullptr;
}

QToolButton* przyciskPaska(Okno* okno, const QString& nazwa)
{
    // The buttons show pictures and have no text to search for, so they are found by their
    // accessible name. The toolbar must exist already. A toolbar that was built again has new
    // buttons, so the result should not be kept across a rebuild.
    for (auto* b : okno->oToolbar->findChildren<QToolButton*>())
        if (b->accessibleName() == nazwa) return b;
    return nullptr;
}

} // namespace

// Each item of the Program and Help menus and of the toolbar's fixed part opens its window in
// both interfaces; none answers that it is not there yet (the scripted responder fails on any
// message).
TEST_F(GlowneOknoProgramu, EveryItemOfTheMenusAndTheToolbarOpensItsWindow)
{
    ustawKatalogProgramu(korzen + "Program");
    Instrukcja::resetuj();
    struct Przypadek {
        int menu; // 0 "Program", last "Pomoc"
        QString podpis;
        std::string tytul;
    };
    // The index 1 stands for the last menu, not the second one. In MDI the second menu lists
    // windows, so the loop takes the Help menu with back(), which is right for both interfaces.
    const Przypadek przypadki[] = {
        {0, "&Notatki\tCTRL+N", "Notatki"},
        {1, "&Instrukcja programu\tF1", "Instrukcja programu"},
        {1, "Pomoc &zdalna\tCTRL+SHIFT+P", "Pomoc zdalna"},
        {1, "&Kontakt z autorami", "Kontakt z autorami"},
        {1, "Internetowa &aktualizacja aplikacji", "Internetowa aktualizacja aplikacji"},
        {1, "Licencje &open source", "Licencje open source"},
        {1, "&Polityka prywatności", "Polityka prywatności"},
        {1, "&O programie", "O programie"},
    };
    for (const char* interfejs : {"MDI", "TDI"}) {
        SCOPED_TRACE(interfejs);
        Okno* okno = otworzGlowne(interfejs);
        const auto menu = menuPaska(okno);
        SkryptowanyRozmowca r;
        for (const auto& p : przypadki) {
            SCOPED_TRACE(p.tytul);
            QAction* a = pozycjaMenu(p.menu == 0 ? menu.front() : menu.back(), p.podpis);
            ASSERT_NE(a, nullptr);
            a->trigger();
            przetworzZdarzenia();
            QWidget* w = oknoOTytule(p.tytul);
            ASSERT_NE(w, nullptr);
            // Each window is closed before the next item is triggered. A window left open could be
            // found in place of a new one and hide an item that opens nothing.
            w->close();
            przetworzZdarzenia();
        }
        // The toolbar's notes button opens the same editor.
        QToolButton* notatki = przyciskPaska(okno, "Notatki");
        ASSERT_NE(notatki, nullptr);
        notatki->click();
        przetworzZdarzenia();
        QWidget* edytor = oknoOTytule("Notatki");
        ASSERT_NE(edytor, nullptr);
        edytor->QWidget::close();
        przetworzZdarzenia();
        zniszczGOkno();
        przetworzZdarzenia();
    }
    Instrukcja::resetuj();
}

// The about window names the version and its build, the data root and where the tables live; the
// licence window lists every library the program is linked with (the linker's own list of the
// program's libraries, so a new one cannot be added without its licence), each with its version
// and the whole text of its licence.
TEST_F(GlowneOknoProgramu, TheAboutWindowAndTheLicencesOfEveryLinkedLibrary)
{
    ustawKatalogProgramu(korzen + "Program");
    // The version is given as four numbers: the first three, "2026.7.2", are shown as the version
    // and the last, "5281", as the build. The text is taken while this object is in place, and the
    // object is removed before the checks.
    ustawAplikacje(std::make_shared<Aplikacja>("2026.7.2.5281"));
    const std::string o = tekstOProgramie();
    ustawAplikacje(nullptr);
    for (const std::string& s : {std::string("Wersja: 2026.7.2\n"), std::string("Kompilacja: 5281\n"),
                                 "Folder danych: " + korzen + "\n", std::string("pliki tabel")})
        EXPECT_NE(o.find(s), std::string::npos) << s << "\n" << o;

    // The libraries the linker put in this program (the test links the window's library as the
    // program does), less the system's own runtime.
    const QString exe = QFileInfo("/proc/self/exe").symLinkTarget();
    // The link is resolved to a real path first. Given "/proc/self/exe" itself, readelf would open
    // its own program file, because "self" means the process that reads it.
    QProcess readelf;
    readelf.start("readelf", {"-d", exe});
    ASSERT_TRUE(readelf.waitForFinished(60000));
    const QString dynamiczne = QString::fromLocal8Bit(readelf.readAllStandardOutput());
    // A line of interest ends in something like "[libcurl.so.4]". The first section call takes
    // what follows "[", and the second takes what stands before "]", leaving "libcurl.so.4".
    QStringList potrzebne;
    for (const QString& linia : dynamiczne.split('\n'))
        if (linia.contains("(NEEDED)")) potrzebne << linia.section('[', 1).section(']', 0, 0);
    // With an empty list the loop over the libraries would check nothing and pass, for example if
    // the output had another form.
    ASSERT_FALSE(potrzebne.isEmpty()) << dynamiczne.toStdString();
    // Pairs the beginning of a file name with the name shown in the window. One entry, "libQt6",
    // covers all the Qt modules. The dot in "libpq." keeps out other libraries whose names merely
    // begin with the same letters.
    const std::pair<const char*, const char*> doBibliotek[] = {
        {"libQt6", "Qt"},         {"libqpdf", "qpdf"},     {"libcurl", "libcurl"}, {"libarchive", "libarchive"},
        {"libpq.", "libpq (PostgreSQL)"}, {"libpugixml", "pugixml"}};
    // Libraries skipped by the beginning of their name. The dot in "libc." is needed: a plain
    // "libc" would also match "libcurl", which would then be skipped without a check of its
    // licence.
    const QStringList systemowe{"libc.", "libm.", "libstdc++", "libgcc_s", "ld-linux", "libGL", "libOpenGL",
                                "libGLX", "libEGL", "libgtest", "libgmock"};
    std::set<std::string> nazwy;
    for (const auto& b : bibliotekiProgramu()) {
        nazwy.insert(b.nazwa);
        EXPECT_FALSE(b.wersja.empty()) << b.nazwa;
        // The whole text is there, no note of a missing file.
        const std::string tekst = tekstLicencji(b);
        EXPECT_EQ(tekst.find("Nie można odczytać"), std::string::npos) << tekst;
        EXPECT_GT(tekst.size(), 600u) << b.nazwa;
    }
    // Goes from the linked libraries to the licence list, not the other way round. A new
    // dependency that is in neither table stops the test at the ASSERT, so linking a library means
    // adding it to doBibliotek and to the window's list.
    for (const QString& biblioteka : potrzebne) {
        if (std::any_of(systemowe.begin(), systemowe.end(), [&](const QString& s) { return biblioteka.startsWith(s); }))
            continue;
        const auto* d = std::find_if(std::begin(doBibliotek), std::end(doBibliotek),
                                     [&](const auto& p) { return biblioteka.startsWith(p.first); });
        ASSERT_NE(d, std::end(doBibliotek)) << "linked without its licence in the window: " << biblioteka.toStdString();
        EXPECT_TRUE(nazwy.count(d->second)) << d->second;
    }
    // The header-only library is in the window too, and Qt's licence says where its sources are.
    EXPECT_TRUE(nazwy.count("JSON for Modern C++ (nlohmann/json)"));
    EXPECT_NE(tekstLicencji(bibliotekiProgramu().front()).find("GNU LESSER GENERAL PUBLIC LICENSE"), std::string::npos);
    EXPECT_NE(bibliotekiProgramu().front().uwagi.find("Kod źródłowy Qt"), std::string::npos);

    // A licence text the installation lost is named, not left out.
    std::filesystem::remove(korzen + "Program/Licencje/curl.txt");
    // begin() and end() come from two separate calls, so bibliotekiProgramu has to return a
    // reference to one lasting list. The file was readable in the loop above and is missing now,
    // so this also shows that the text is read again at each call.
    const auto curl = std::find_if(bibliotekiProgramu().begin(), bibliotekiProgramu().end(),
                                   [](const auto& b) { return b.nazwa == "libcurl"; });
    EXPECT_NE(tekstLicencji(*curl).find("Nie można odczytać tekstu licencji z pliku " + korzen +
                                        "Program/Licencje/curl.txt"),
              std::string::npos);

    // The window lists them and shows the chosen one's text.
    Okno* okno = otworzGlowne("MDI");
    (void)okno;
    SkryptowanyRozmowca r;
    OknoPomocy* licencje = OknoPomocy::licencje();
    przetworzZdarzenia();
    ASSERT_NE(licencje->oBiblioteki, nullptr);
    EXPECT_EQ(static_cast<std::size_t>(licencje->oBiblioteki->count()), bibliotekiProgramu().size());
    // Row 1 is qpdf, so the order of the list matters here, as it does for front() above, which is
    // expected to be Qt. Setting the row stands for the user's click and must change the text at
    // once.
    licencje->oBiblioteki->setCurrentRow(1);
    const std::string qpdf = licencje->oTekst->pobierzDana().jakoTekst();
    EXPECT_EQ(qpdf.rfind("qpdf", 0), 0u) << qpdf;
    EXPECT_NE(qpdf.find("Apache License"), std::string::npos);
    licencje->zamknij();
    przetworzZdarzenia();
}

// The toolbar's warehouse button lets the user choose among the year's warehouses; the choice is
// the default one and the toolbar shows it at once. A company without a warehouse, or without any
// warehouse row yet, is told so.
TEST_F(GlowneOknoProgramu, TheDefaultWarehouseIsChosenFromTheToolbar)
{
    Okno* okno = otworzGlowne("MDI");
    SkryptowanyRozmowca r;
    QToolButton* przycisk = przyciskPaska(okno, "Zmiana domyślnego magazynu");
    ASSERT_NE(przycisk, nullptr);
    // Nothing has set the company's warehouse value yet, and an unset value means that no
    // warehouse is kept. Each notice is queued before the click that brings it up.
    r.oczekujPowiadomienia("Firma nie prowadzi gospodarki magazynowej, więc nie ma domyślnego magazynu do zmiany.");
    przycisk->click();
    przetworzZdarzenia();

    // Passes the first condition, so the next click reaches the second one: the table exists but
    // has no rows.
    firma()->gospodarkaMagazynowa = Wartosc(true);
    XDLCREATE(korzen + "2026/MAGAZYN", "MAGAZYN");
    r.oczekujPowiadomienia("Firma nie ma jeszcze żadnego magazynu w tym roku, więc nie ma czego wybrać.");
    przycisk->click();
    przetworzZdarzenia();

    ASSERT_GT(OTWORZZBIOR("MAGAZYN"), 0);
    // The rows are added with "02 " before "01 ", yet the list below starts with "01 ", so the
    // window must sort by symbol and not show the rows in the order they were stored.
    for (const auto& [symbol, opis, typ] : {std::tuple{"02 ", "Hurtownia", 2}, std::tuple{"01 ", "Główny", 1}}) {
        RECAPPEND();
        biezacyObszar().ustawPole("MAGAZYN", Wartosc(symbol));
        biezacyObszar().ustawPole("OPIS", Wartosc(opis));
        biezacyObszar().ustawPole("TYP", Wartosc(typ));
        RECUNLOCK();
    }
    ZAMKNIJZBIOR();
    // The symbol is kept with its trailing space, just as in the table. The same form is expected
    // in the public variable and the toolbar text after the choice.
    Z::ustaw("cDomyslnyMagazyn", "01 ");
    przycisk->click();
    przetworzZdarzenia();
    auto* wybor = dynamic_cast<ZmianaMagazynu*>(oknoOTytule("Zmiana domyślnego magazynu"));
    ASSERT_NE(wybor, nullptr);
    ASSERT_EQ(wybor->oMagazyny->count(), 2);
    EXPECT_EQ(wybor->oMagazyny->item(0)->text().toStdString(), "01  Główny");
    EXPECT_EQ(wybor->oMagazyny->currentRow(), 0) << "the current default is chosen first";
    wybor->oMagazyny->setCurrentRow(1);
    wybor->oPrzyciskOK->click();
    przetworzZdarzenia();
    // One choice sets three variables that have to agree: the symbol, the name and the type of the
    // same row. The click also has to refresh the toolbar, as the test does not call Aktualizuj
    // itself.
    EXPECT_EQ(Z::pobierz("cDomyslnyMagazyn").jakoTekst(), "02 ");
    EXPECT_EQ(Z::pobierz("cDomyslnyMagazynNazwa").jakoTekst(), "Hurtownia");
    EXPECT_EQ(Z::pobierz("nDomyslnyMagazynTyp").jakoLiczba(), 2);
    EXPECT_EQ(okno->statykaMagazynu()->text().toStdString(), "02 ");
    EXPECT_EQ(oknoOTytule("Zmiana domyślnego magazynu"), nullptr);
    firma()->gospodarkaMagazynowa = Wartosc();
}

// On a tab page Tab and Shift+Tab go round the page's own fields however often they are
// pressed, so Esc still closes the page; a window of the window area keeps them by itself.
TEST_F(GlowneOknoProgramu, TabKeepsTheFocusInsideThePageAndEscClosesIt)
{
    for (const char* interfejs : {"TDI", "MDI"}) {
        SCOPED_TRACE(interfejs);
        otworzGlowne(interfejs);
        auto* okno = otworzOkno("Strona z polami");
        // Esc may delete the window or just hide it. The QPointer turns null on deletion, so the
        // last check can ask about the window in both cases, while the plain pointer could not be
        // used then.
        QPointer<OknoNormalne> strona = okno;
        std::vector<QLineEdit*> pola;
        for (int i = 0; i < 3; ++i) {
            auto* p = new QLineEdit(okno);
            p->setAccessibleName(QString("Pole %1").arg(i));
            p->show();
            pola.push_back(p);
        }
        // Keys are sent to whichever widget has the focus, so the walk needs a known starting
        // point inside the page.
        pola.front()->setFocus();
        przetworzZdarzenia();
        ASSERT_EQ(QApplication::focusWidget(), pola.front());
        for (int i = 0; i < 40; ++i) {
            // Each seventh step goes backwards, at i = 6, 13, 20, 27 and 34. With 35 steps forward
            // and 5 back over a few fields, the focus passes both ends of the page's tab order
            // many times.
            const bool wstecz = i % 7 == 6;
            QKeyEvent tab(QEvent::KeyPress, wstecz ? Qt::Key_Backtab : Qt::Key_Tab,
                          wstecz ? Qt::ShiftModifier : Qt::NoModifier);
            QApplication::sendEvent(QApplication::focusWidget(), &tab);
            przetworzZdarzenia();
            // With no focus at all, isAncestorOf gets null and returns false, so losing the focus
            // fails here too. The test must stop at that point, as the next step sends its key to
            // the focused widget.
            ASSERT_TRUE(okno->isAncestorOf(QApplication::focusWidget()))
                << i << ": " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "");
        }
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &esc);
        przetworzZdarzenia();
        EXPECT_TRUE(strona.isNull() || !strona->isVisible());
        zniszczGOkno();
        przetworzZdarzenia();
    }
}

// The notes editor writes Notatki.txt whole and the toolbar shows the new beginning at once; a
// close with edits asks, and "Nie" leaves the file as it was. Notes that cannot be read (a link in
// the file's place, a folder) are named and never opened for editing, so nothing is saved over them.
TEST_F(GlowneOknoProgramu, TheNotesEditorSavesTheNotesAndTheToolbarShowsThem)
{
    Okno* okno = otworzGlowne("TDI");
    zapiszNotatki("Stare notatki");
    okno->ustawNotatki();
    SkryptowanyRozmowca r;
    OknoEdycjiNotatek* edytor = OknoEdycjiNotatek::nowe();
    ASSERT_NE(edytor, nullptr);
    EXPECT_EQ(edytor->oNotatki->pobierzDana().jakoTekst(), "Stare notatki");
    // The editor holds line ends as a single "\n", and saving turns them into "\r\n". The file is
    // read below in binary mode so that both characters are seen.
    edytor->oNotatki->ustawDana(Wartosc(std::string("Zadzwonić do ZUS\nw piątek")));
    edytor->oPrzyciskZapisz->click();
    przetworzZdarzenia();
    std::ifstream f(korzen + "Notatki.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "Zadzwonić do ZUS\r\nw piątek");
    EXPECT_EQ(okno->statykaNotatek()->text().toStdString(), "Zadzwonić do ZU...");

    edytor = OknoEdycjiNotatek::nowe();
    ASSERT_NE(edytor, nullptr);
    edytor->oNotatki->ustawDana(Wartosc(std::string("nie zapisywać")));
    // The false given here is the answer "Nie". The question can also be cancelled, which would be
    // a third outcome.
    r.oczekujPytaniaZAnulowaniem("Dane zostały zmienione. Czy chcesz zapisać zmiany?", false);
    // The class name is needed because OknoNormalne has a member of its own called close, a
    // function that can refuse closing. It hides the QWidget method, which is the one that sends
    // the close event.
    edytor->QWidget::close();
    przetworzZdarzenia();
    EXPECT_TRUE(r.wszystkiePokazane());
    EXPECT_EQ(wczytajNotatki().tekst, "Zadzwonić do ZUS\r\nw piątek");

    const std::string plik = korzen + "Notatki.txt";
    const std::string obcy = korzen + "obce.txt";
    std::ofstream(obcy) << "cudze";
    std::filesystem::remove(plik);
    // Puts a link to another file where the notes should be. The reason in the message is built
    // from ELOOP, the error POSIX systems give when a file is opened without following links and a
    // link is found.
    std::filesystem::create_symlink(obcy, plik);
    r.oczekujNiepowodzenia("Nie można odczytać notatek firmy z pliku " + plik + ": " +
                           powodOtwarciaPlikuDanych(plik, ELOOP));
    EXPECT_EQ(OknoEdycjiNotatek::nowe(), nullptr);
    okno->ustawNotatki();
    // Notes that cannot be read have a text of their own. Showing "Brak" would tell the user that
    // there are none.
    EXPECT_EQ(okno->statykaNotatek()->text().toStdString(), "Nieczytelne");
    // The file behind the link must be untouched, which shows that neither the refused editor nor
    // the refresh wrote through the link.
    std::ifstream o(obcy);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(o), {}), "cudze");
    EXPECT_TRUE(r.wszystkiePokazane());
}

// A menu item asks the network version's right before it runs, however it was chosen; the
// end of the program and the window tools never do, and the single-user version asks nothing.
TEST_F(GlowneOknoProgramu, MenuItemsAskTheNetworkRightsBeforeTheyRun)
{
    // One row per situation: siec turns the network version on, prawo is the answer the check
    // gives, wykonan is how many times the item must run, and komunikat says whether a refusal is
    // shown.
    struct Przypadek {
        const char* opis;
        bool siec;
        bool prawo;
        int wykonan;
        bool komunikat;
    };
    const Przypadek przypadki[] = {
        {"sieć bez prawa", true, false, 0, true},
        {"sieć z prawem", true, true, 1, false},
        {"jednostanowiskowa", false, false, 1, false},
    };
    static int notatki = 0;
    auto& rejestr = RejestrKlas::instancja();
    // A counting factory takes the place of the notes editor, so the test sees whether the item
    // ran without opening a window. Returning null is accepted by the menu.
    rejestr.zarejestruj("OknoEdycjiNotatek", [](Argumenty) -> ObiektPtr {
        ++notatki;
        return nullptr;
    });
    // The right is identified by this whole sentence, built from the menu's name and the item's
    // name without the ampersand. Renaming either one changes the right that is asked for.
    const std::string wywolanie = "Wywołanie w oknie \"Program\" funkcji \"Notatki\"";
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        notatki = 0;
        std::vector<std::string> zapytane;
        // The check refers to the current case and to a list that lives for one pass of the loop,
        // so each pass installs a new one before it triggers anything.
        KontrolaUzytkownikow::ustawSprawdzenie([&](const std::string& prawo) {
            zapytane.push_back(prawo);
            return p.prawo;
        });
        Siec::ustawWersjeSieciowa(p.siec);
        Okno* okno = otworzGlowne("MDI");
        QMenu* program = menuPaska(okno)[0];
        {
            SkryptowanyRozmowca r;
            if (p.komunikat)
                r.oczekujNiepowodzenia("Nie posiadasz wystarczających uprawnień aby skorzystać z opcji:\r" + wywolanie);
            pozycjaMenu(program, "&Notatki\tCTRL+N")->trigger();
            // Runs in each case as a control: the window command must add no entry to zapytane, so
            // the expected list holds at most the one question about the notes.
            pozycjaMenu(menuPaska(okno)[1], "&Kaskaduj")->trigger();
        }
        EXPECT_EQ(notatki, p.wykonan);
        EXPECT_EQ(zapytane, p.siec ? std::vector<std::string>{wywolanie} : std::vector<std::string>{});
        zniszczGOkno();
        przetworzZdarzenia();
    }
    rejestr.usun("OknoEdycjiNotatek");
    KontrolaUzytkownikow::zakoncz();
}

TEST_F(GlowneOknoProgramu, HomePageOpensInTheBrowser)
{
    std::vector<std::string> otwarte;
    // Records the address in place of opening a browser. It refers to a local list, so it is
    // removed right after the item has run.
    ustawOtwieranieStron([&](const std::string& a) {
        otwarte.push_back(a);
        return true;
    });
    Okno* okno = otworzGlowne("TDI");
    pozycjaMenu(menuPaska(okno)[1], "&Ordavik \"Velmory\" w Internecie")->trigger();
    ustawOtwieranieStron({});
    EXPECT_EQ(otwarte, std::vector<std::string>{adresStronyProducenta()});
}

TEST_F(GlowneOknoProgramu, ChildWindowsOpenAndCloseThroughTheMenuInBothInterfaces)
{
    for (const char* interfejs : {"MDI", "TDI"}) {
        SCOPED_TRACE(interfejs);
        Okno* okno = otworzGlowne(interfejs);
        otworzOkno("Księga przychodów i rozchodów");
        otworzOkno("Kontrahenci");
        EXPECT_EQ(okno->IloscOkien(), 2);
        otworzOkno("Historia zmian"); // a notice that opens by itself is not counted
        EXPECT_EQ(okno->IloscOkien(), 2);
        // childList includes the notice that IloscOkien leaves out: 3 windows against a count of
        // 2. Code that goes through the windows therefore sees more of them than the count says.
        EXPECT_EQ(okno->childList().size(), 3u);
        if (okno->MenuOkno != nullptr) {
            const auto akcje = okno->MenuOkno->actions();
            EXPECT_TRUE(akcje[0]->isEnabled());
            // After the separator: the open windows.
            EXPECT_EQ(akcje.size(), 5 + 3);
            akcje[0]->trigger(); // cascade
            akcje[3]->trigger(); // close all
        } else {
            // TDI has no window menu, so closing goes through the public variable and the method
            // name, the way other code would call it.
            Z::pobierz("GOkno").obiekt()->wyslij("ZamknijOkna", {});
        }
        przetworzZdarzenia();
        EXPECT_EQ(okno->IloscOkien(), 0);
        EXPECT_TRUE(okno->childList().empty());
        zniszczGOkno();
        przetworzZdarzenia();
    }
}

TEST_F(GlowneOknoProgramu, WindowThatRefusesToCloseStaysOpen)
{
    Okno* okno = otworzGlowne("MDI");
    auto* uparte = otworzOkno("Edycja dokumentu");
    // The window asks this function before it closes, and false keeps it open.
    uparte->close = [] { return false; };
    otworzOkno("Kontrahenci");
    // False says that at least one window stayed. The refusal does not stop the others:
    // "Kontrahenci" is closed, and the count falls from 2 to 1.
    EXPECT_FALSE(okno->ZamknijOkna());
    przetworzZdarzenia();
    EXPECT_EQ(okno->IloscOkien(), 1);
    // Without the refusal the window can be closed normally when the main window is destroyed in
    // TearDown.
    uparte->close = nullptr;
}

TEST_F(GlowneOknoProgramu, CloseByClassMatchesExactlyThatClass)
{
    for (const char* interfejs : {"MDI", "TDI"}) {
        SCOPED_TRACE(interfejs);
        Okno* okno = otworzGlowne(interfejs);
        otworzOkno<OknoListy>("Lista 1");
        otworzOkno<OknoListy>("Lista 2");
        otworzOkno<OknoListyPochodne>("Lista pochodna");
        otworzOkno<OknoFaktur>("Faktury");
        // An empty list of classes closes nothing. It must not be read as "all classes", so the
        // four windows stay.
        okno->Zamknij(std::vector<std::type_index>{});
        przetworzZdarzenia();
        EXPECT_EQ(okno->IloscOkien(), 4);
        okno->Zamknij<OknoListy>();
        przetworzZdarzenia();
        std::vector<std::string> zostaly;
        for (OknoNormalne* o : okno->childList()) zostaly.push_back(o->title());
        // The two OknoListy windows are gone and the derived one stays, as the match is by exact
        // type. The rest keep the order in which they were opened.
        EXPECT_EQ(zostaly, (std::vector<std::string>{"Lista pochodna", "Faktury"}));
        // Naming the same class twice is allowed and has no further effect.
        okno->Zamknij<OknoFaktur, OknoListyPochodne, OknoFaktur>();
        przetworzZdarzenia();
        EXPECT_EQ(okno->IloscOkien(), 0);
        zniszczGOkno();
        przetworzZdarzenia();
    }
}

TEST_F(GlowneOknoProgramu, SwitchBringsForwardTheOpenWindowOfTheClass)
{
    Okno* okno = otworzGlowne("MDI");
    auto* pierwsze = otworzOkno<OknoListy>("Lista");
    otworzOkno<OknoFaktur>("Faktury");
    auto* ramka = qobject_cast<QMdiSubWindow*>(pierwsze->ramka());
    ASSERT_NE(ramka, nullptr);
    ramka->showMinimized();
    przetworzZdarzenia();
    ASSERT_TRUE(ramka->isMinimized());

    // This window is neither initialised nor shown; it serves as a sample of the class to look
    // for. A false result tells the caller not to open it, because a window of that class was
    // found and brought forward.
    OknoListy drugie;
    EXPECT_FALSE(okno->Przelacz(&drugie));
    przetworzZdarzenia();
    EXPECT_FALSE(ramka->isMinimized());
    EXPECT_EQ(qobject_cast<QMdiArea*>(okno->drawingArea())->activeSubWindow(), ramka);
    EXPECT_EQ(okno->IloscOkien(), 2) << "the second window is not opened";

    // A window remembers the state it is brought back to.
    ramka->showMinimized();
    // The state is kept as a number in a property of the window. With 2 the minimised frame comes
    // back maximised and not at its normal size.
    pierwsze->setProperty("defaultFrameState", 2);
    EXPECT_FALSE(okno->Przelacz(&drugie));
    przetworzZdarzenia();
    EXPECT_TRUE(ramka->isMaximized());

    OknoListyPochodne pochodne; // a subclass is another class
    EXPECT_TRUE(okno->Przelacz(&pochodne));
    EXPECT_TRUE(okno->Przelacz(pierwsze)) << "the window itself is not a second one";
}

// The tab page that holds a window of the tab interface (a scrolled page).
static QWidget* stronaZakladki(QWidget* okno)
{
    // Starts at the window and climbs through its parents. A scroll area counts only when this
    // very window is its content, so one that merely lies further up is passed over. If none is
    // found the window itself is returned, which suits a window placed directly in a tab.
    for (QWidget* w = okno; w != nullptr; w = w->parentWidget())
        if (auto* strona = qobject_cast<QScrollArea*>(w); strona != nullptr && strona->widget() == okno) return strona;
    return okno;
}

TEST_F(GlowneOknoProgramu, SwitchInTabsBringsTheTabToTheFront)
{
    Okno* okno = otworzGlowne("TDI");
    auto* pierwsze = otworzOkno<OknoListy>("Lista");
    otworzOkno<OknoFaktur>("Faktury");
    auto* zakladki = qobject_cast<QTabWidget*>(okno->drawingArea());
    ASSERT_NE(zakladki, nullptr);
    // The window opened last is in front, so the switch below has something to change.
    EXPECT_NE(zakladki->currentWidget(), stronaZakladki(pierwsze));
    OknoListy drugie;
    EXPECT_FALSE(okno->Przelacz(&drugie));
    EXPECT_EQ(zakladki->currentWidget(), stronaZakladki(pierwsze));
}

TEST_F(GlowneOknoProgramu, WarehouseEntryWindowsAlwaysOpen)
{
    class WprowadzanieDokumentowMagazynu : public OknoNormalne {};
    Okno* okno = otworzGlowne("MDI");
    otworzOkno<WprowadzanieDokumentowMagazynu>("Dokumenty magazynowe");
    WprowadzanieDokumentowMagazynu drugie;
    // This is the case that returns false in the switch test: a window of the same class is
    // already open. For this class the answer is true, so several can be open side by side.
    EXPECT_TRUE(okno->Przelacz(&drugie));
}

TEST_F(GlowneOknoProgramu, UnpostedDocumentsSwitchShowsItsNoticeOncePerRun)
{
    Okno* okno = otworzGlowne("MDI");
    // The indicators start hidden. Their "cargo" value is the opposite of their visibility, and
    // the loop below checks both after each step.
    for (QAction* a : okno->wskaznikiNiezaksiegowanych()) {
        EXPECT_FALSE(a->isVisible());
        EXPECT_TRUE(a->property("cargo").toBool());
    }
    SkryptowanyRozmowca r;
    // One notice is queued for the whole test. A second one would be unexpected and would fail, as
    // the responder accepts nothing that was not announced.
    r.oczekuj(RodzajKomunikatu::PowiadomienieZMozliwosciaUkrycia, powiadomienieONiezaksiegowanych());
    struct Krok {
        bool wlaczone;
    } kroki[] = {{true}, {false}, {true}};
    // The third step turns the setting on again. It is the one that shows the notice is remembered
    // for the run: a notice tied to the setting alone would appear twice.
    for (const auto& k : kroki) {
        okno->zmienUwzglednienieDokumentow();
        EXPECT_EQ(opcje->wartosc("uwzgledniajNiezaksiegowaneDokumenty"), Wartosc(k.wlaczone));
        for (QAction* a : okno->wskaznikiNiezaksiegowanych()) {
            EXPECT_EQ(a->isVisible(), k.wlaczone);
            EXPECT_EQ(a->property("cargo").toBool(), !k.wlaczone);
        }
    }
    EXPECT_TRUE(okno->pokazanoPowiadomienieONiezaksiegowanych());
    EXPECT_EQ(r.pokazane.size(), 1u);
    // Changing the setting must also stamp the accounting data as modified. The length is 10
    // characters of date, a space and 8 of time, 19 in all.
    const std::string znacznik = podstawy::FunkcjeKsiegowe::dataOstatniejModyfikacji();
    EXPECT_EQ(znacznik.size(), 19u) << znacznik; // "dd.mm.yyyy hh:mm:ss"
}

TEST_F(GlowneOknoProgramu, BarcodeStartsAReceiptOnlyForACreatedDialog)
{
    // Both values are static because the methods of a class declared inside a function cannot use
    // that function's ordinary local variables.
    static std::vector<std::string> wywolania;
    static double status = 1;
    struct Dokument : Obiekt {
        std::string nazwaKlasy() const override { return "NowyDokumentMagazynu"; }
        Wartosc wyslij(std::string_view m, Argumenty a) override
        {
            // The question about the status is answered but not recorded, so the list holds just
            // the calls that change the document.
            if (m == "status") return Wartosc(status);
            wywolania.push_back(std::string(m) + " " + argument(a, 0).jakoTekst());
            return Wartosc();
        }
    };
    wywolania.clear();
    status = 1;
    Okno* okno = otworzGlowne("MDI");
    okno->barcode("5901234123457"); // no warehouse module: the code is dropped without a message

    RejestrKlas::instancja().zarejestruj("NowyDokumentMagazynu",
                                         [](Argumenty) -> ObiektPtr { return std::make_shared<Dokument>(); });
    okno->barcode("5901234123457");
    // The order matters: the document's symbol and kind are set before the barcode is passed on.
    EXPECT_EQ(wywolania, (std::vector<std::string>{"ustawSymbol WZ", "ustawRodzaj Paragon", "barcode 5901234123457"}));
    wywolania.clear();
    // The object is still made, but its status now says that the dialog was not created. The
    // window must then leave it alone, with no symbol, kind or code sent.
    status = 0;
    okno->barcode("5901234123457");
    EXPECT_TRUE(wywolania.empty());
    RejestrKlas::instancja().usun("NowyDokumentMagazynu");
}

TEST_F(GlowneOknoProgramu, ClosingTheMainWindowPostsUserEvent4)
{
    Okno* okno = otworzGlowne("MDI");
    // From here on user events go to this recorder and not to the program's main loop, so the
    // window is not closed by them. It is destroyed at the end of the test, before TearDown runs.
    OdebraneZdarzenia odebrane;
    okno->close();
    przetworzZdarzenia();
    EXPECT_EQ(odebrane.numery, std::vector<int>{4});
    EXPECT_EQ(odebrane.cele, std::vector<QObject*>{okno});
    EXPECT_TRUE(okno->isVisible()) << "the main loop closes it after the event";

    // The menu's exit takes the same way as the window's close button: it posts event 4 and leaves
    // the closing to the main loop.
    pozycjaMenu(menuPaska(okno)[0], "&Zakończ")->trigger();
    przetworzZdarzenia();
    EXPECT_EQ(odebrane.numery, (std::vector<int>{4, 4}));
}

TEST_F(GlowneOknoProgramu, BackgroundOfTheDrawingArea)
{
    struct Przypadek {
        const char* interfejs;
        std::string kolor;
        int trybMenu;
        bool ciemny;
        // An invalid colour equals another invalid one, so a single comparison covers the rows
        // with a colour and those without. The text "255" is read as a number whose lowest byte is
        // red, which gives pure red. In the second row the dark grey takes the place of the chosen
        // colour, and the last row shows that tabs get neither a colour nor a picture.
        QColor oczekiwanyKolor; // invalid: the picture
        bool obraz;
    } przypadki[] = {
        {"MDI", "255", 2, false, QColor(255, 0, 0), false},
        {"MDI", "255", 1, true, QColor(45, 45, 45), false},
        {"MDI", "", 2, false, QColor(), true},
        {"MDI", "", 1, false, QColor(), true},
        {"TDI", "255", 2, true, QColor(), false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.interfejs) + " " + p.kolor);
        // The options are set before the window opens, and each case gets a new window, so what is
        // checked is the background chosen at creation.
        opcje->ustawWartosc("trybMenu", Wartosc(p.trybMenu));
        opcje->ustawWartosc("darkMode", Wartosc(p.ciemny));
        Okno* okno = otworzGlowne(p.interfejs, p.kolor);
        EXPECT_EQ(okno->kolorTla(), p.oczekiwanyKolor);
        EXPECT_EQ(!okno->tlo().isNull(), p.obraz);
        if (p.obraz) {
            EXPECT_EQ(okno->tlo().size(), QSize(859, 486));
        }
        zniszczGOkno();
        przetworzZdarzenia();
    }
}

TEST_F(GlowneOknoProgramu, ResizeLaysOutOnlyAboveSixtyPixelsAndRebuildsAMisfitToolbar)
{
    Okno* okno = otworzGlowne("MDI");
    const int budowy = okno->ileBudowPaska();
    // The limit applies to the new height, the second size: 60 is refused and 61 is laid out.
    // Neither call may build the toolbar again.
    EXPECT_FALSE(okno->drawingAreaResize({600, 400}, {600, 60}));
    EXPECT_TRUE(okno->drawingAreaResize({600, 400}, {600, 61}));
    EXPECT_EQ(okno->ileBudowPaska(), budowy);

    const int bs = okno->rozmiarPrzycisku();
    okno->oToolbar->setFixedHeight(bs + 5);
    okno->drawingAreaResize({600, 400}, {600, 300});
    EXPECT_EQ(okno->ileBudowPaska(), budowy) << "5 pixels off is kept";
    // The height may differ from the button size by up to 5 pixels; at 6 the toolbar is built
    // anew.
    okno->oToolbar->setFixedHeight(bs + 6);
    okno->drawingAreaResize({600, 400}, {600, 300});
    EXPECT_EQ(okno->ileBudowPaska(), budowy + 1);
    // After a rebuild oToolbar points to a different object, so it is read again from the window.
    // The new labels must be filled as well, which the period text shows.
    przetworzZdarzenia();
    EXPECT_EQ(okno->oToolbar->height(), bs);
    EXPECT_EQ(okno->statykaOkresu()->text().toStdString(), "Lut '26");
}

TEST_F(GlowneOknoProgramu, SidePanelKeepsItsWidthWhileHidden)
{
    Okno* okno = otworzGlowne("MDI");
    ASSERT_TRUE(okno->oPanel()->isVisible());
    okno->oSplitBar()->setSizes({260, 700});
    przetworzZdarzenia();
    // The width is read back after the layout has settled and not taken as 260, because a splitter
    // adjusts the sizes it is given to the space and the limits of its parts.
    const int szerokosc = okno->oPanel()->width();
    okno->HideMenu();
    EXPECT_FALSE(okno->oPanel()->isVisible());
    okno->HideMenu(); // hiding again keeps the width
    okno->ShowMenu();
    przetworzZdarzenia();
    EXPECT_TRUE(okno->oPanel()->isVisible());
    EXPECT_EQ(okno->oPanel()->width(), szerokosc);
}

TEST_F(GlowneOknoProgramu, RendersWithTwoChildWindowsInBothInterfaces)
{
    for (const char* interfejs : {"MDI", "TDI"}) {
        SCOPED_TRACE(interfejs);
        zapiszNotatki("Przelew ZUS do 20-go");
        Okno* okno = otworzGlowne(interfejs);
        okno->resize(1100, 720);
        for (const char* tytul : {"Księga przychodów i rozchodów", "Kontrahenci"}) {
            auto* o = new OknoNormalne;
            o->init({560, 300}, tytul);
            auto* tabela = new QTableWidget(3, 4, o);
            tabela->setHorizontalHeaderLabels({"Lp.", "Data", "Nr dowodu", "Kontrahent"});
            tabela->setItem(0, 3, new QTableWidgetItem("Hurtownia Papieru sp. z o.o."));
            (new QVBoxLayout(o))->addWidget(tabela);
            o->pokaz();
        }
        okno->Kaskaduj();
        przetworzZdarzenia();
        if (!okno->tdi()) {
            // Creation order is asked for explicitly, so ramki[1] is the second window opened,
            // whichever one is active. Cascading must then place it further right than the first.
            const auto ramki = qobject_cast<QMdiArea*>(okno->drawingArea())->subWindowList(QMdiArea::CreationOrder);
            ASSERT_EQ(ramki.size(), 2);
            EXPECT_GE(ramki[1]->width(), 560) << "cascading keeps the windows' size";
            EXPECT_GT(ramki[1]->pos().x(), ramki[0]->pos().x());
        }
        const QImage obraz = okno->grab().toImage();
        ASSERT_FALSE(obraz.isNull());
        // The image is measured in device pixels and the window in logical ones, so the two widths
        // agree at a screen scale of 1.
        EXPECT_EQ(obraz.width(), okno->width());
        const QString plik = testy::plikObrazu(QString("jx_okno_%1.png").arg(interfejs));
        EXPECT_TRUE(obraz.save(plik));
        zniszczGOkno();
        przetworzZdarzenia();
    }
}

TEST_F(GlowneOknoProgramu, DarkModeReachesEveryMenu)
{
    struct Przypadek {
        bool ciemny;
        int atrybut;
    } przypadki[] = {{false, 0}, {true, 131072}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.ciemny);
        opcje->ustawWartosc("darkMode", Wartosc(p.ciemny));
        Okno* okno = otworzGlowne("MDI");
        // The menu's action carries the dark mode as a number in a property, and each menu of the
        // bar must have it, not just the first.
        for (QMenu* m : menuPaska(okno)) EXPECT_EQ(m->menuAction()->property("atrybut").toInt(), p.atrybut);
        // Comparing the result of the colour test with p.ciemny checks both ways: the bar is dark
        // in dark mode and is not dark otherwise.
        EXPECT_EQ(okno->menuBar()->palette().color(QPalette::Window) == QColor(45, 45, 45), p.ciemny);
        zniszczGOkno();
        przetworzZdarzenia();
    }
}

TEST_F(GlowneOknoProgramu, TitleNamesTheLoggedInUser)
{
    RejestrKlas::instancja().zarejestruj("Logowanie");
    RejestrKlas::instancja().metodaKlasy("Logowanie", "uzytkownik", [](Argumenty) { return Wartosc(" anna "); });
    Okno* okno = otworzGlowne("TDI");
    EXPECT_EQ(okno->windowTitle().toStdString(), "Ordavik \"Velmory\" użytkownik anna dla firmy ABC Spółka Jawna");
    RejestrKlas::instancja().usun("Logowanie");
}

TEST_F(GlowneOknoProgramu, FocusInTabsGoesToTheBrowserOfTheTabInFront)
{
    Okno* okno = otworzGlowne("TDI");
    auto* lista = otworzOkno("Kontrahenci");
    auto* tabela = new QTableWidget(2, 2, lista);
    auto* pole = new QLineEdit(lista);
    (new QVBoxLayout(lista))->addWidget(pole);
    lista->layout()->addWidget(tabela);
    auto* notatka = otworzOkno("Notatka");
    // The second tab gets an ordinary field but no table. The field is there to show that the
    // focus goes to the tab itself and not to the first thing that could take it.
    auto* poleNotatki = new QLineEdit(notatka);
    okno->activateWindow();
    pole->setFocus();

    okno->setInputFocus();
    EXPECT_EQ(QApplication::focusWidget(), notatka) << "a tab without a browser gets the focus itself";
    // Now the page with the table is in front. Its line edit comes first in the layout and had
    // been given the focus earlier, yet the table must get it.
    qobject_cast<QTabWidget*>(okno->drawingArea())->setCurrentWidget(stronaZakladki(lista));
    okno->setInputFocus();
    EXPECT_EQ(QApplication::focusWidget(), tabela);
    (void)poleNotatki;
}

TEST_F(GlowneOknoProgramu, WindowMenuListsTheOpenWindowsAndActivatesTheChosenOne)
{
    Okno* okno = otworzGlowne("MDI");
    auto* pierwsze = otworzOkno("Księga");
    otworzOkno("Kontrahenci");
    // The signal is sent by hand, as opening the menu would do, so that the list of windows is
    // brought up to date before it is read.
    emit okno->MenuOkno->aboutToShow();
    const auto akcje = okno->MenuOkno->actions();
    // Five fixed entries and the two windows. The windows are numbered from 1 with the digit as
    // the access key, and the active one, opened last, is ticked.
    ASSERT_EQ(akcje.size(), 7);
    EXPECT_EQ(akcje[5]->text(), "&1 Księga");
    EXPECT_EQ(akcje[6]->text(), "&2 Kontrahenci");
    EXPECT_TRUE(akcje[6]->isChecked());
    akcje[5]->trigger();
    przetworzZdarzenia();
    EXPECT_EQ(qobject_cast<QMdiArea*>(okno->drawingArea())->activeSubWindow(), pierwsze->ramka());
}

TEST_F(GlowneOknoProgramu, MenusExistOnceTheWindowIsCreated)
{
    opcje->ustawWartosc("interfejs", Wartosc("MDI"));
    // The argument false puts off the creation, so the object exists without menus until Create is
    // called. It lives on the stack and is not the program's global window.
    Okno pozniej(false);
    EXPECT_TRUE(menuPaska(&pozniej).empty()) << "not created yet";
    pozniej.Create();
    pozniej.Create(); // a second creation adds nothing
    EXPECT_EQ(menuPaska(&pozniej).size(), 3u);
    // Create alone gives the bare program name: no company part is in the title, although the
    // company table exists.
    EXPECT_EQ(pozniej.windowTitle().toStdString(), "Ordavik \"Velmory\"");
}

TEST_F(GlowneOknoProgramu, PlainWidgetsInTheDesktopAreNotCountedAsWindows)
{
    Okno* okno = otworzGlowne("MDI");
    otworzOkno("Kontrahenci");
    // A label is put straight into the window area. It has a frame there like any child window but
    // is no OknoNormalne, so the count must pass over it.
    auto* obcy = qobject_cast<QMdiArea*>(okno->drawingArea())->addSubWindow(new QLabel("obcy"));
    obcy->show();
    przetworzZdarzenia();
    EXPECT_EQ(okno->IloscOkien(), 1);
}

// A place saved on another screen comes back whole on the screen the window opens on: on a
// 1366×768 screen the window saved at 1100×720 at (250,147) on a 1600×1000 one kept its
// bottom 99 pixels below the screen. Room is left for the window manager's frame.
TEST(OknoGlowne, APlaceIsFittedToTheScreensFreeArea)
{
    struct Przypadek {
        const char* opis;
        QRect okno;
        QRect dostepny;
        QRect wynik;
    };
    // The margins are left, top, right and bottom: 8 pixels at the sides and below, and 32 above
    // for the title bar. On a 1366×768 screen that leaves 1350×728 for the window itself. In the
    // first case the top edge can be at most 768 - 8 - 720 = 40, and at the right edge the left
    // side moves to 1366 - 8 - 800 = 558. With a panel of 30 pixels the top starts at 30 + 32 =
    // 62.
    const QMargins ramka(8, 32, 8, 8);
    const Przypadek przypadki[] = {
        {"saved on a larger screen: moved up", {250, 147, 1100, 720}, {0, 0, 1366, 768}, {250, 40, 1100, 720}},
        {"larger than the screen: shrunk", {0, 0, 1500, 900}, {0, 0, 1366, 768}, {8, 32, 1350, 728}},
        {"off the left and top edges", {-300, -50, 800, 600}, {0, 0, 1366, 768}, {8, 32, 800, 600}},
        {"off the right edge", {1000, 100, 800, 600}, {0, 0, 1366, 768}, {558, 100, 800, 600}},
        {"a panel at the top", {100, 0, 800, 600}, {0, 30, 1366, 738}, {100, 62, 800, 600}},
        {"a second screen to the right", {1700, 200, 1100, 720}, {1366, 0, 1600, 1000}, {1700, 200, 1100, 720}},
        {"whole already", {250, 147, 1100, 720}, {0, 0, 1600, 1000}, {250, 147, 1100, 720}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QRect wynik = Okno::dopasujDoEkranu(p.okno, p.dostepny, ramka);
        EXPECT_EQ(wynik, p.wynik);
        // A general check beside the exact numbers: the window together with its frame lies wholly
        // inside the free area, also where that area does not start at zero.
        EXPECT_TRUE(p.dostepny.contains(wynik.marginsAdded(ramka)));
    }
}

TEST_F(GlowneOknoProgramu, ARestoredMainWindowComesBackWholeOnTheScreen)
{
    const std::string ustawienia = korzen + "Ustawienia";
    std::filesystem::create_directories(ustawienia);
    // The settings folder is changed before the window opens, and the settings already held in
    // memory are dropped so that they are read from the new folder.
    Ustawienia::ustawKatalog(ustawienia);
    Ustawienia::zapomnij();
    const QRect ekran = QGuiApplication::primaryScreen()->availableGeometry();
    {
        // The state a larger screen left: the window reaches past this screen's lower right.
        QWidget wzor;
        // The right edge lies a third of the screen's width too far, and the height is 100 pixels
        // more than the screen has. Moving the window is therefore not enough; it has to be made
        // smaller too.
        wzor.setGeometry(ekran.x() + ekran.width() / 3, ekran.y() + ekran.height() / 3, ekran.width(),
                         ekran.height() + 100);
        const auto ini = Ustawienia::ini("Ustawienia", true);
        // Qt gives the geometry as bytes, and base64 turns them into text that fits on one line of
        // the settings file.
        ini->update("Okno glowne", "Stan", wzor.saveGeometry().toBase64().toStdString());
        ini->save();
        // The settings are forgotten once more so that the window reads the saved file and not the
        // copy in memory.
        Ustawienia::zapomnij();
    }
    Okno* okno = otworzGlowne("MDI");
    EXPECT_TRUE(ekran.contains(okno->geometry())) << "window " << okno->geometry().x() << "," << okno->geometry().y()
                                                  << " " << okno->width() << "×" << okno->height();
    Ustawienia::ustawKatalog("");
    Ustawienia::zapomnij();
}

// The window's place is never saved over a settings file that cannot be read (a folder stands at
// its name, a power cut left it zeros, a line of it is no setting): the file is named and why, the
// window's place is told not saved, and the file stays as it was.
TEST_F(GlowneOknoProgramu, AWindowStateIsNeverSavedOverASettingsFileThatCannotBeRead)
{
    const std::string ustawienia = korzen + "Ustawienia";
    struct Przypadek {
        const char* opis;
        // Puts the obstacle at the path of the settings file. It runs after the folder is made and
        // before the window opens.
        std::function<void(const std::filesystem::path&)> postaw;
        std::string powod;
    };
    const Przypadek przypadki[] = {
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "zajete"); },
         "w miejscu pliku jest folder"},
        {"zeros",
         [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << std::string(300, '\0'); },
         "jest uszkodzony: zawiera bajty zerowe"},
        {"a line that is no setting",
         [](const std::filesystem::path& p) {
             std::ofstream(p, std::ios::binary) << "[Archiwum]\nKatalog=/kopie\nto nie jest ustawienie\n";
         },
         "jest uszkodzony: nie ma postaci pliku ustawień: wiersz 3 („to nie jest ustawienie”) nie jest ani "
         "nagłówkiem sekcji w nawiasach kwadratowych, ani wpisem nazwa=wartość, ani komentarzem zaczynającym się "
         "od „;” lub „#”. Popraw lub usuń ten wiersz w edytorze tekstu"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Clears what the pass before left. After the first case a folder stands at the file's
        // name, and the next case could not write its file there.
        std::filesystem::remove_all(ustawienia);
        std::filesystem::create_directories(ustawienia);
        Ustawienia::ustawKatalog(ustawienia);
        Ustawienia::zapomnij();
        const std::string plik = Ustawienia::plik("Ustawienia", true);
        p.postaw(plik);
        // Describes what stands at the path: the bytes of a regular file, or a fixed word when it
        // is something else. Calling it before and after lets one comparison serve all the cases.
        const auto stan = [&plik] {
            if (!std::filesystem::is_regular_file(plik)) return std::string("(folder)");
            std::ifstream f(plik, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(f), {});
        };
        const std::string przed = stan();
        otworzGlowne("MDI");
        {
            // The responder covers just the destruction of the window, which is when its place is
            // saved. The message must come at that moment, with the reason first and the
            // consequence for the window after it.
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujPowiadomienia(odmowaPlikuUstawien(plik, p.powod) +
                                          "\r\n\r\nNie zapisano położenia i wielkości okna. Przy następnym "
                                          "uruchomieniu okno będzie tam, gdzie było poprzednio.");
            zniszczGOkno();
        }
        EXPECT_EQ(stan(), przed);
        Ustawienia::ustawKatalog("");
        Ustawienia::zapomnij();
    }
}

// Every button of the main window has a name a screen reader says: the toolbar's buttons,
// which show pictures only, are named by their function (the tooltip says more), the menu's
// switches by what they do. The accessibility tree is walked as a reader walks it.
TEST_F(GlowneOknoProgramu, EveryButtonOfTheMainWindowHasAnAccessibleName)
{
    for (const std::string interfejs : {"MDI", "TDI"}) {
        SCOPED_TRACE(interfejs);
        Okno* okno = otworzGlowne(interfejs);
        okno->resize(1366, 768);
        przetworzZdarzenia();
        std::vector<std::string> bezNazwy;
        int przyciski = 0;
        // Held in a std::function because a plain lambda has no name by which to call itself. The
        // depth limit of 40 ends the walk even if the tree should lead back to itself.
        std::function<void(QAccessibleInterface*, int)> obejdz = [&](QAccessibleInterface* i, int glebokosc) {
            if (i == nullptr || glebokosc > 40) return;
            const QAccessible::Role rola = i->role();
            if (rola == QAccessible::Button || rola == QAccessible::ButtonMenu || rola == QAccessible::ButtonDropDown) {
                // Counts all the buttons met, with or without a name. The check after the walk
                // needs more than 6, so a walk that found nothing cannot pass as one without
                // faults.
                ++przyciski;
                const QString nazwa = i->text(QAccessible::Name).trimmed();
                // A symbol ("«", "☰") is no name either.
                bool litera = false;
                for (const QChar c : nazwa)
                    litera = litera || c.isLetter();
                // A button marked invisible is not reported, as a reader would not offer it. The
                // others are listed by description and object name, so a failure tells which
                // button it is.
                if (!litera && !i->state().invisible)
                    bezNazwy.push_back(i->text(QAccessible::Description).toStdString() + " [" +
                                       (i->object() ? i->object()->objectName().toStdString() : std::string()) + "]");
            }
            for (int k = 0; k < i->childCount(); ++k)
                obejdz(i->child(k), glebokosc + 1);
        };
        obejdz(QAccessible::queryAccessibleInterface(okno), 0);
        EXPECT_GT(przyciski, 6);
        EXPECT_EQ(bezNazwy, std::vector<std::string>{});
        // The toolbar's own buttons, whether shown or not, by their function.
        std::set<std::string> nazwy;
        // findChildren returns buttons from all levels, also hidden ones. Those whose direct
        // parent is not a toolbar are passed over, so the buttons of the side panel and the menu
        // do not count here.
        for (QAbstractButton* b : okno->findChildren<QAbstractButton*>()) {
            if (qobject_cast<QToolBar*>(b->parentWidget()) == nullptr) continue;
            EXPECT_FALSE(b->accessibleName().isEmpty()) << b->toolTip().toStdString();
            nazwy.insert(b->accessibleName().toStdString());
        }
        for (const char* n : {"Zmiana okresu księgowego", "Zmiana ewidencji", "Notatki", "Dodaj nową funkcję"})
            EXPECT_TRUE(nazwy.count(n)) << n;
        zniszczGOkno();
        przetworzZdarzenia();
    }
}

} // namespace testy_okno
