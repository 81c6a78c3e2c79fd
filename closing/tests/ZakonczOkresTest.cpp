// The period-closing window, headless, with a scripted user: the question about other
// windows, the layout, the prefix placeholders, the three states and the symbols and
// partner labels of the tax-due rows.

#include "ZakonczOkres.h"

#include "Firma.h"
#include "LayoutManager.h"
#include "ObrazyTestow.h"
#include "Opcje.h"
#include "PoleOpisu.h"
#include "PoleTekstowe.h"
#include "PoleWyboruMiesiaca.h"
#include "PoleZwijane.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "Tekst.h"
#include "Uklad.h"
#include "ZmiennePubliczne.h"
#include "years/Wspolnik.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace testy_zakoncz_okres {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;
using P = PrzegladarkaZakonczeniaOkresu;

// The main window as other parts see it through GOkno: its open windows and their closing.
class GlowneOknoTestowe : public Obiekt {
public:
    // Tests set this above zero to make the window under test ask its question; a close message
    // brings it back to zero.
    int okna = 0;
    // Counts close messages over the whole test, so a refused question can be told from an
    // accepted one.
    int zamkniecia = 0;
    std::string nazwaKlasy() const override { return "Okno"; }
    // The window reaches this object by message name through the public variable GOkno, so the two
    // names here must match what it sends. An unknown message gets an empty value, not an error.
    Wartosc wyslij(std::string_view m, Argumenty) override
    {
        if (m == "IloscOkien") return Wartosc(okna);
        if (m == "ZamknijOkna") {
            ++zamkniecia;
            okna = 0;
            return Wartosc(true);
        }
        return {};
    }
};

// Gives each test the same world, held in program-wide public variables: a temporary root with two
// year folders, March 2025 as the accounting month, one company and one options object. TearDown
// takes all of it down again, so no test depends on what another left behind.
class Zamkniecie : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a folder
        // that was never created.
        ASSERT_TRUE(katalog.isValid());
        for (const char* rok : {"2024", "2025"})
            QDir(katalog.path()).mkdir(rok);
        // QTemporaryDir gives the path without a closing slash, so it is added here.
        Z::ustaw("KatalogKorzenia", Wartosc(katalog.path().toStdString() + "/"));
        Z::ustaw("RokKsiegowy", Wartosc(2025));
        Z::ustaw("MiesiacKsiegowy", Wartosc(3));
        firma = std::make_shared<Firma>();
        // The blanks around the number are deliberate: the expected prefixes contain none, so they
        // also check that the value is trimmed.
        firma->ustawPole("NIP", Wartosc(" 1234563218 "));
        Z::ustaw("oFirma", Wartosc(ObiektPtr(firma)));
        opcje = std::make_shared<Opcje>();
        // The public variable and the fixture share one object, so a test can change an option
        // through opcje and the code under test sees it at its next reading.
        Z::ustaw("Opcje", Wartosc(ObiektPtr(opcje)));
    }
    void TearDown() override
    {
        // The pointer is null when the test opened no window or the window is already deleted.
        // Destroying comes first, while the company and options are still in the public variables.
        if (okno) okno->destroy();
        ZakonczOkres::ustawPrzygotowanie({});
        // Events left by the destroyed window are handled before the public variables are cleared,
        // not after.
        testy::przetworzZdarzenia();
        Z::wyczysc();
    }

    // Declared first and so destroyed last: the folder is removed from disk after the other
    // members are gone.
    QTemporaryDir katalog;
    std::shared_ptr<Firma> firma;
    std::shared_ptr<Opcje> opcje;
    // Does not own the window; it turns null by itself when Qt deletes it, which makes the checks
    // after "Anuluj" and in TearDown possible.
    QPointer<ZakonczOkres> okno;
};

TEST_F(Zamkniecie, OpenWindowsAreClosedFirstOrNothingOpens)
{
    auto glowne = std::make_shared<GlowneOknoTestowe>();
    glowne->okna = 1;
    Z::ustaw("GOkno", Wartosc(ObiektPtr(glowne)));
    {
        // Each scripted user has its own block, so the one answering no is gone before the one
        // answering yes is made.
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(ZakonczOkres::PYTANIE_O_OKNA, false);
        // A refusal yields a null pointer rather than a hidden window, so there is nothing to keep
        // in okno or destroy.
        EXPECT_EQ(ZakonczOkres::nowe(), nullptr);
    }
    // Checked before the second attempt because the counter is cumulative: zero here and one later
    // show that only the accepted question closed anything.
    EXPECT_EQ(glowne->zamkniecia, 0);
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(ZakonczOkres::PYTANIE_O_OKNA, true);
        okno = ZakonczOkres::nowe();
    }
    ASSERT_TRUE(okno);
    EXPECT_EQ(glowne->zamkniecia, 1);
    EXPECT_TRUE(okno->isVisible());
    // The fixture tracks a single window, so this one is destroyed before okno is given the next;
    // TearDown would not find it.
    okno->destroy();
    // Without a main window object nothing is asked.
    Z::ustaw("GOkno", Wartosc());
    testy::SkryptowanyRozmowca r;
    okno = ZakonczOkres::nowe();
    ASSERT_TRUE(okno);
}

TEST_F(Zamkniecie, TheWindowOpensForTheAccountingMonthWithItsPrefix)
{
    // Set before the window is made, since the prefix field is expected to be filled as soon as it
    // opens.
    Z::ustaw("DrukarkaPDFPrefiks", Wartosc("%nip%_%rokKsiegowy%-%miesiacKsiegowy%"));
    testy::SkryptowanyRozmowca r;
    okno = ZakonczOkres::nowe();
    ASSERT_TRUE(okno);
    EXPECT_EQ(okno->windowTitle().toStdString(), ZakonczOkres::TYTUL);
    EXPECT_TRUE(okno->isModal());
    EXPECT_EQ(okno->nRok(), 2025);
    EXPECT_FALSE(okno->poleRoku()->isEnabled());
    EXPECT_EQ(okno->poleRoku()->pobierzZawartosc(), "2025");
    // The list holds three years starting with 2023 although the root has folders for 2024 and
    // 2025 alone, so it is not a plain listing of the folders.
    ASSERT_EQ(okno->poleRoku()->iloscPozycji(), 3);
    EXPECT_EQ(okno->poleRoku()->lista()->itemText(0).toStdString(), "2023");
    EXPECT_EQ(okno->nMiesiac(), 3);
    // The trimmed NIP, an underscore, 2025, a dash and month 3 padded to two digits: "03", not
    // "3".
    EXPECT_EQ(okno->polePrefiksu()->pobierzDana(), Wartosc("1234563218_2025-03"));
    {
        // The prefix's hint, wider than a screen, is shown wrapped (rich text) and read whole.
        const QString hint = okno->polePrefiksu()->toolTip();
        EXPECT_TRUE(Qt::mightBeRichText(hint)) << hint.toStdString();
        // The markup is stripped before comparing, so the checks depend on the words of the hint
        // and not on how it is wrapped.
        const std::string tekst = QTextDocumentFragment::fromHtml(hint).toPlainText().toStdString();
        // A search backwards from position 0 can match only at the start, so this is a "begins
        // with" test.
        EXPECT_EQ(tekst.rfind("Prefiks nazw plików (dotyczy tylko zapisywania plików).", 0), 0u) << tekst;
        EXPECT_NE(tekst.find("Administracja\\PDF"), std::string::npos) << tekst;
        // Whatever blanks end the hint, the description is expected to end with exactly one.
        EXPECT_EQ(okno->polePrefiksu()->accessibleDescription().toStdString(), RTRIM(tekst) + " ")
            << "the description of the field is the hint as plain text";
    }

    // The user chooses November: the prefix follows the month.
    auto* lista = okno->poleMiesiaca()->lista();
    // Positions count from 0, so 10 is November. Changing the index in code does not emit
    // activated, which Qt keeps for a choice by the user, hence the signal sent by hand next.
    lista->setCurrentIndex(10);
    emit lista->activated(10);
    EXPECT_EQ(okno->nMiesiac(), 11);
    EXPECT_EQ(okno->polePrefiksu()->pobierzDana(), Wartosc("1234563218_2025-11"));

    // The opened state.
    EXPECT_TRUE(okno->aPrzycisk[ZakonczOkres::PORTAL]->isHidden());
    EXPECT_TRUE(okno->aPrzycisk[ZakonczOkres::PRZYGOTUJ]->isEnabled());
    EXPECT_TRUE(okno->aPrzycisk[ZakonczOkres::ANULUJ]->isEnabled());
    for (auto b : {ZakonczOkres::DRUKUJ, ZakonczOkres::ZAPISZ, ZakonczOkres::WYSLIJ})
        EXPECT_FALSE(okno->aPrzycisk[b]->isEnabled());
    EXPECT_EQ(okno->oOpis->pobierzDana(), Wartosc(""));
    // A browser with no documents still has one empty row, so a count of 1 does not mean that
    // something was added.
    EXPECT_EQ(okno->oPrzegladarka->iloscWierszy(), 1);

    // "Anuluj" destroys the window.
    okno->aPrzycisk[ZakonczOkres::ANULUJ]->nacisnij();
    testy::przetworzZdarzenia();
    // Both outcomes are accepted: the window already deleted, which makes the pointer null, or
    // still in memory but no longer shown.
    EXPECT_TRUE(!okno || !okno->isVisible());
}

TEST_F(Zamkniecie, PrefixPlaceholders)
{
    testy::SkryptowanyRozmowca r;
    okno = ZakonczOkres::nowe(Wartosc(), Wartosc(3));
    ASSERT_TRUE(okno);
    struct Przypadek {
        const char* prefiks;
        const char* gFirma;
        const char* wynik;
    };
    // An empty identifier leaves the blank after it, so the function does not trim the finished
    // text. The identifier and NIP are trimmed before joining. Placeholders are case-sensitive, so
    // %NIP% stays as typed, and a repeated one is replaced each time: March twice gives "0303".
    // Text without placeholders passes unchanged.
    const Przypadek przypadki[] = {
        {"%identyfikator% ", "", " "},
        {"%identyfikator%_%nip%", " BIURO7 ", "BIURO7_1234563218"},
        {"%NIP%-%miesiacKsiegowy%%miesiacKsiegowy%", "", "%NIP%-0303"},
        {"bez makr", "", "bez makr"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.prefiks);
        // Changed while the window is open: the identifier is read at each call, not remembered
        // from the opening.
        Z::ustaw("gFirma", Wartosc(c.gFirma));
        EXPECT_EQ(okno->przetworzPrefiks(c.prefiks), c.wynik);
    }
    Z::ustaw("gFirma", Wartosc(""));
    Z::ustaw("DrukarkaPDFPrefiks", Wartosc("%identyfikator% "));
    // Recomputes the field from the new pattern. With no identifier just a blank is left, which
    // cPrefiks() must report as an empty prefix, so that file names do not start with a blank.
    okno->zmianaMiesiacaKsiegowego();
    EXPECT_EQ(ALLTRIM(okno->polePrefiksu()->linia()->text().toStdString()), "");
    EXPECT_EQ(okno->cPrefiks(), "");
}

TEST_F(Zamkniecie, TheDescriptionPaneLiesBesideTheBrowserOrUnderIt)
{
    // Zero means no column of its own beside the browser. The limit is 800 inclusive; from 801 the
    // pane gets 350, and a wider window does not widen it.
    EXPECT_EQ(ZakonczOkres::szerokoscOpisu(700), 0) << "under the browser";
    EXPECT_EQ(ZakonczOkres::szerokoscOpisu(800), 0);
    EXPECT_EQ(ZakonczOkres::szerokoscOpisu(801), 350);
    EXPECT_EQ(ZakonczOkres::szerokoscOpisu(1200), 350);
}

// "Przygotuj" with a stand-in walk of the kinds: the browser filled through its adders, the
// prepared state, the summary in the pane and the ticks of the row for all.
TEST_F(Zamkniecie, PreparingFillsTheBrowserAndLeavesThePreparedState)
{
    Z::ustaw("DrukarkaPDFPrefiks", Wartosc("%rokKsiegowy%"));
    // Runs when "Przygotuj" is pressed and fills the window it is handed, so it must be set before
    // the press.
    ZakonczOkres::ustawPrzygotowanie([](ZakonczOkres& o) {
        EXPECT_TRUE(o.poleMiesiaca()->isEnabled()) << "the month stays until the end of the run";
        // dodajZalacznik takes no path; it picks the file up from this variable, which therefore
        // has to be set before each call.
        Z::ustaw("cDrukPDFNazwaPliku", Wartosc("/tmp/zamkniecie/PIT-5.pdf"));
        Z::ustaw("DrukarkaOrientacja", Wartosc(1));
        o.oPrzegladarka->dodajZalacznik(true, "PIT", "PIT-5", 300.0, Wartosc(Data(2025, 4, 22)), "PL 10", "PIT 300");
        // Same code, symbol, due date and account as the attachment above, with 310 instead of
        // 300. The two describe one payment, so the amount and the text must end up on this later
        // row alone.
        o.oPrzegladarka->dodajInfo("PIT-5 do zapłaty", "PIT", "PIT-5", 310.0, Wartosc(Data(2025, 4, 22)), "PL 10",
                                   "PIT 310");
        o.oPrzegladarka->dodajInfo("VAT-7", "VAT", "VAT-7", 50.0, Wartosc(), Wartosc(), "VAT 50");
        o.oPrzegladarka->dodajPlik(true, "VAT", "UPO", "/tmp/zamkniecie/upo.xml");
        o.oPrzegladarka->dodajBlad("Nie znaleziono pliku JPK");
    });
    testy::SkryptowanyRozmowca r;
    okno = ZakonczOkres::nowe();
    ASSERT_TRUE(okno);
    // Replaces the prefix the window opened with. Preparing must expand the placeholder and drop
    // the closing blank, giving "Firma 03".
    okno->polePrefiksu()->ustawDana(Wartosc("Firma %miesiacKsiegowy% "));
    okno->aPrzycisk[ZakonczOkres::PRZYGOTUJ]->nacisnij();

    auto* p = okno->oPrzegladarka;
    // Five rows come from the walk and the sixth is the row for all, which does not count as an
    // entry.
    ASSERT_EQ(p->iloscWierszy(), 6);
    EXPECT_FALSE(p->czyWierszToWpis(6));
    EXPECT_EQ(okno->polePrefiksu()->linia()->text().toStdString(), "Firma 03");
    EXPECT_EQ(p->cPrefiks, "Firma 03");
    // The prefix, one blank and the file name without its folder.
    EXPECT_EQ(p->tekst(1, P::K_NAZWA), "Firma 03 PIT-5.pdf");
    EXPECT_EQ(p->tekst(1, P::K_KWOTA), "") << "the later row took the amount over";
    EXPECT_EQ(p->tekst(2, P::K_KWOTA), "310,00");
    // Texts of the rows ticked "do opisu" are joined by an empty line with CR LF ends. "PIT 300"
    // is missing because its payment moved to the later row.
    EXPECT_EQ(okno->oOpis->pobierzDana(), Wartosc("PIT 310\r\n\r\nVAT 50"));

    EXPECT_FALSE(okno->poleMiesiaca()->isEnabled());
    EXPECT_FALSE(okno->polePrefiksu()->isEnabled());
    EXPECT_TRUE(okno->aPrzycisk[ZakonczOkres::PRZYGOTUJ]->isHidden());
    EXPECT_FALSE(okno->aPrzycisk[ZakonczOkres::PORTAL]->isHidden());
    for (auto b : {ZakonczOkres::DRUKUJ, ZakonczOkres::ZAPISZ, ZakonczOkres::WYSLIJ, ZakonczOkres::ANULUJ})
        EXPECT_TRUE(okno->aPrzycisk[b]->isEnabled()) << b;

    // The user unticks "do opisu" of the row for all: the pane empties; ticking it again
    // brings both texts back.
    ASSERT_TRUE(p->przelaczZaznaczenie(6, P::K_DOOPISU));
    EXPECT_EQ(okno->oOpis->pobierzDana(), Wartosc(""));
    EXPECT_EQ(p->opis(), "");
    ASSERT_TRUE(p->przelaczZaznaczenie(6, P::K_DOOPISU));
    EXPECT_EQ(okno->oOpis->pobierzDana(), Wartosc("PIT 310\r\n\r\nVAT 50"));

    // "Drukuj" prints the ticked PDF: this one was never written, and the user is told so.
    r.oczekujNiepowodzenia("Nie udało się przygotować wydruku plików: /tmp/zamkniecie/PIT-5.pdf");
    okno->aPrzycisk[ZakonczOkres::DRUKUJ]->nacisnij();

    EXPECT_TRUE(okno->grab().save(testy::plikObrazu("jx_zakoncz_okres.png")));
}

// The window itself on a 1366×768 screen: in the work area of the main window that is not
// maximised (806×665, where the narrow window opens) and of one that is, the "Nazwa" column
// takes the width the other columns leave, so the period's names read whole, and the
// description pane keeps its own place.
TEST_F(Zamkniecie, TheNameColumnShowsWholeNamesInTheWindowAt1366x768)
{
    // The work area is a program-wide setting. A destructor resets it even when a failed ASSERT
    // leaves the test early.
    struct Przywrocenie {
        ~Przywrocenie() { LayoutManager::ustawDostepnyObszar({}); }
    } przywrocenie;
    const std::vector<std::string> nazwy = {
        "PIT-5L 2025-03 Jan Kowalski 80010112345.pdf", "Podatkowa księga przychodów i rozchodów 2025-03.pdf",
        "Podatkowa księga przychodów i rozchodów - sumy 2025-03.pdf",
        "Ewidencja przychodów - sumy 2025-03 Anna Nowak-Kowalska.pdf", "ZUS DRA 2025-03 01 - Jan Kowalski.pdf"};
    // Holds nazwy by reference, which is sound because the button is pressed within this test and
    // TearDown drops the function.
    ZakonczOkres::ustawPrzygotowanie([&](ZakonczOkres& o) {
        for (const std::string& n : nazwy) {
            Z::ustaw("cDrukPDFNazwaPliku", Wartosc("/tmp/zamkniecie/" + n));
            o.oPrzegladarka->dodajZalacznik(true, "PPL", "PIT-5L", 12345.67, Wartosc(Data(2025, 4, 22)), Wartosc(),
                                            "Podatek");
        }
    });
    struct Przypadek {
        const char* opis;
        // For the first case 846×805 leaves the 806×665 named above, so the frame takes 40 of the
        // width and 140 of the height.
        Rozmiar ekran; // the work area given as a screen, less the main window's frame
    };
    const std::vector<Przypadek> przypadki = {{"main window not maximised", {846, 805}},
                                              {"main window maximised", {1366, 768}}};
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        // Must come before the window is made, which opens to fit the area known at that moment.
        LayoutManager::ustawDostepnyObszar(c.ekran);
        testy::SkryptowanyRozmowca r;
        okno = ZakonczOkres::nowe();
        ASSERT_TRUE(okno);
        okno->aPrzycisk[ZakonczOkres::PRZYGOTUJ]->nacisnij();
        // Lets pending layout work finish; widths measured earlier could be those from before the
        // rows were added.
        testy::przetworzZdarzenia();
        auto* p = okno->oPrzegladarka;
        // The browser's column constants count from 1 and Qt's columns from 0, hence the minus
        // one; tekst() takes the constants as they are.
        const int nazwa = p->columnWidth(P::K_NAZWA - 1);
        for (std::size_t i = 0; i < nazwy.size(); ++i) {
            const std::string t = p->tekst(static_cast<int>(i + 1), P::K_NAZWA);
            EXPECT_EQ(t, nazwy[i]);
            // The text's width in the browser's own font plus 8 pixels to spare, so a name that
            // just touches the edge fails.
            EXPECT_GE(nazwa, p->fontMetrics().horizontalAdvance(QString::fromStdString(t)) + 8) << t;
        }
        int razem = 0;
        for (int k = 0; k < p->model()->columnCount(); ++k)
            razem += p->columnWidth(k);
        EXPECT_LE(razem, p->viewport()->width()) << "no column runs off";
        EXPECT_GE(p->columnWidth(P::K_KWOTA - 1), p->fontMetrics().horizontalAdvance("12 345,67"));
        EXPECT_FALSE(okno->oOpis->geometry().intersects(p->geometry()));
        EXPECT_GE(okno->oOpis->height(), 80);
        EXPECT_GE(okno->oOpis->width(), 300);
        EXPECT_TRUE(okno->grab().save(
            testy::plikObrazu(QString("jx_zakoncz_okres_%1x%2.png").arg(c.ekran.szerokosc).arg(c.ekran.wysokosc))));
        // The next turn of the loop reuses okno, so this window has to be gone first.
        okno->destroy();
        testy::przetworzZdarzenia();
    }
}

TEST_F(Zamkniecie, PreparingNothingLeavesOneEmptyRow)
{
    testy::SkryptowanyRozmowca r;
    okno = ZakonczOkres::nowe();
    ASSERT_TRUE(okno);
    okno->aPrzycisk[ZakonczOkres::PRZYGOTUJ]->nacisnij();
    ASSERT_EQ(okno->oPrzegladarka->iloscWierszy(), 1);
    // The remaining empty row counts as an entry, unlike the row for all, so that row is not added
    // when there is nothing to sum up.
    EXPECT_TRUE(okno->oPrzegladarka->czyWierszToWpis(1));
    EXPECT_EQ(okno->oOpis->pobierzDana(), Wartosc(""));
}

// The prepared window by the keyboard alone: Tab walks from the list of documents on to the
// window's buttons (the list does not keep it among its cells), and Space presses the button
// the focus is on, as Return does.
TEST_F(Zamkniecie, TabReachesTheButtonsAndSpacePressesTheFocusedOne)
{
    ZakonczOkres::ustawPrzygotowanie([](ZakonczOkres& o) {
        Z::ustaw("cDrukPDFNazwaPliku", Wartosc("/tmp/zamkniecie/PIT-5.pdf"));
        o.oPrzegladarka->dodajZalacznik(true, "PIT", "PIT-5", 300.0, Wartosc(Data(2025, 4, 22)), "PL 10", "PIT 300");
        o.oPrzegladarka->dodajInfo("VAT-7", "VAT", "VAT-7", 50.0, Wartosc(), Wartosc(), "VAT 50");
    });
    testy::SkryptowanyRozmowca r;
    okno = ZakonczOkres::nowe();
    ASSERT_TRUE(okno);
    okno->aPrzycisk[ZakonczOkres::PRZYGOTUJ]->nacisnij();
    okno->activateWindow();
    // Without an active window the application has no focus widget, and the key presses below
    // would have no receiver.
    ASSERT_TRUE(QTest::qWaitForWindowActive(okno));
    okno->oPrzegladarka->setFocus();
    testy::przetworzZdarzenia();
    ASSERT_EQ(QApplication::focusWidget(), okno->oPrzegladarka);

    std::map<int, int> nacisniete;
    // The real actions are replaced by counters, so Space does not print, save or send, and
    // "Anuluj" does not destroy the window halfway through the walk. The button's number is
    // captured by value, as the loop variable is gone by then.
    for (const auto b : {ZakonczOkres::DRUKUJ, ZakonczOkres::ZAPISZ, ZakonczOkres::WYSLIJ, ZakonczOkres::ANULUJ})
        okno->aPrzycisk[b]->activate = [&nacisniete, b](PrzyciskZIkona&) { ++nacisniete[b]; };
    // Tab at most once round the window's controls: each button it reaches is pressed by Space.
    std::vector<int> osiagniete;
    // Ends when all four buttons were reached, or after 20 steps, so a focus that is stuck fails
    // the test instead of hanging it.
    for (int krok = 0; krok < 20 && osiagniete.size() < 4; ++krok) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        testy::przetworzZdarzenia();
        QWidget* f = QApplication::focusWidget();
        for (const auto b : {ZakonczOkres::DRUKUJ, ZakonczOkres::ZAPISZ, ZakonczOkres::WYSLIJ, ZakonczOkres::ANULUJ})
            if (f == okno->aPrzycisk[b] &&
                std::find(osiagniete.begin(), osiagniete.end(), static_cast<int>(b)) == osiagniete.end()) {
                // Remembered so that a second visit does not press the button again, which keeps
                // the expected count at exactly 1.
                osiagniete.push_back(b);
                QTest::keyClick(f, Qt::Key_Space);
                testy::przetworzZdarzenia();
                EXPECT_EQ(nacisniete[b], 1) << "Space on button " << b;
            }
        // The next step uses the buttons through this pointer, so the walk stops if a key press
        // closed the window.
        ASSERT_TRUE(okno);
    }
    EXPECT_EQ(osiagniete.size(), 4u) << "Tab reached only some of the buttons";
}

TEST_F(Zamkniecie, TheSymbolFollowsTheOption)
{
    struct Przypadek {
        Wartosc opcja;
        const char* kod;
        const char* symbol;
        const char* wynik;
    };
    // "oba" gives code/symbol, but the code alone when the symbol is empty or equal to it;
    // "formularz" gives the symbol. "podatek", an unknown word, a missing option and "Oba" with a
    // capital letter all give the code, so the comparison is case-sensitive.
    const Przypadek przypadki[] = {
        {"oba", "PIT", "PIT-5", "PIT/PIT-5"},   {"oba", "PIT", "", "PIT"},       {"podatek", "PIT", "PIT-5", "PIT"},
        {"formularz", "VAT", "VAT-7", "VAT-7"}, {"inna", "VAT", "VAT-7", "VAT"}, {Wartosc(), "VAT", "VAT-7", "VAT"},
        {"Oba", "VAT", "VAT-7", "VAT"},         {"oba", "PPE", "PPE", "PPE"},    {"formularz", "PPE", "PPE", "PPE"},
        {"podatek", "PPE", "PPE", "PPE"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opcja.opis() + " " + c.kod + " " + c.symbol);
        // The option is read at each call, so changing it between cases is enough.
        opcje->ustawWartosc("cZakonczOkresKsiegowyPokazujKodPodatkuPrzyDoZaplaty", c.opcja);
        EXPECT_EQ(ZakonczOkres::wybierzOznaczenie(c.kod, c.symbol), c.wynik);
    }
    Z::ustaw("Opcje", Wartosc());
    EXPECT_EQ(ZakonczOkres::wybierzOznaczenie("PIT", "PIT-5"), "PIT") << "no options object";
}

TEST_F(Zamkniecie, PartnerLabels)
{
    // Builds a partner from raw texts, blanks included, so the cases can check the trimming.
    auto wspolnik = [](const char* imie, const char* nazwisko, const char* pesel) {
        auto w = std::make_shared<podstawy::Wspolnik>();
        w->imie = imie;
        w->nazwisko = nazwisko;
        w->pesel = pesel;
        return w;
    };
    const auto jan = wspolnik(" Jan ", " Kowalski ", "85010112345");
    const auto bezNazwiska = wspolnik("", " ", "90020254321");
    const auto nikt = wspolnik("", "", "");
    // Each entry pairs a number with a partner. The length of the list matters: a sole partner
    // needs no telling apart and gets an empty label.
    const ZakonczOkres::ListaWspolnikow jeden{{1, jan}};
    const ZakonczOkres::ListaWspolnikow trzech{{1, jan}, {2, bezNazwiska}, {3, nikt}};
    EXPECT_EQ(ZakonczOkres::identyfikatorWspolnika(*jan, jeden), "");
    // The label brings no blank or brackets of its own when empty, so a caption put before it
    // stays as it was.
    EXPECT_EQ("Zaliczka PIT " + ZakonczOkres::identyfikatorWspolnika(*jan, jeden), "Zaliczka PIT ");
    EXPECT_EQ(ZakonczOkres::identyfikatorWspolnika(*jan, trzech), "(Jan Kowalski)");
    // A name made of blanks counts as missing, and the PESEL takes its place in the brackets.
    EXPECT_EQ(ZakonczOkres::identyfikatorWspolnika(*bezNazwiska, trzech), "(90020254321)");
    // With neither name nor PESEL the result is empty, not a pair of empty brackets.
    EXPECT_EQ(ZakonczOkres::identyfikatorWspolnika(*nikt, trzech), "");
}

// Other parts reach the window and its two class methods by name.
TEST_F(Zamkniecie, ReachedByName)
{
    // Registers the class before the calls below look it up by its name.
    ZakonczOkres::zarejestrujKlase();
    auto& rejestr = RejestrKlas::instancja();
    opcje->ustawWartosc("cZakonczOkresKsiegowyPokazujKodPodatkuPrzyDoZaplaty", Wartosc("oba"));
    const Wartosc argumenty[] = {Wartosc("PIT"), Wartosc("PIT-5")};
    EXPECT_EQ(rejestr.wywolaj("ZakonczOkres", "wybierzOznaczenie", argumenty), Wartosc("PIT/PIT-5"));
    auto w = std::make_shared<podstawy::Wspolnik>();
    w->imie = "Anna";
    w->nazwisko = "Nowak";
    // The same pair is put in the list twice to make it two entries long; with one the label would
    // be empty.
    const Wartosc para{Wartosc(1), Wartosc(ObiektPtr(w))};
    const Wartosc wspolnicy[] = {Wartosc(ObiektPtr(w)), Wartosc(Tablica{para, para})};
    EXPECT_EQ(rejestr.wywolaj("ZakonczOkres", "identyfikatorWspolnika", wspolnicy), Wartosc("(Anna Nowak)"));
    testy::SkryptowanyRozmowca r;
    rejestr.utworz("ZakonczOkres", {});
    bool otwarte = false;
    // The object made through the registry is not taken from its return value, so the window is
    // looked for among the application's top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* z = dynamic_cast<ZakonczOkres*>(w); z && z->isVisible()) {
            otwarte = true;
            // Handing the found window to the fixture lets TearDown destroy it.
            okno = z;
        }
    EXPECT_TRUE(otwarte);
}

} // namespace

} // namespace testy_zakoncz_okres
