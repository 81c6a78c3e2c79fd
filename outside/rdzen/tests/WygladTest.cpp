// Renders an editor with every kind of field and a list window to PNG files in the build
// folder, so that a person can look at them, and checks that no caption is clipped.

#include "Wyglad.h"
#include "GlowneOkno.h"
#include "GrupaZakladek.h"
#include "LayoutManager.h"
#include "Napis.h"
#include "NazwyPol.h"
#include "ObrazyTestow.h"
#include "OchronaOkna.h"
#include "OknoEdycji.h"
#include "OknoKomunikatu.h"
#include "OknoOczekiwania.h"
#include "Panel.h"
#include "Plan.h"
#include "PoleDaty.h"
#include "PoleOpisu.h"
#include "PoleTekstowe.h"
#include "PoleZaznaczenia.h"
#include "PoleZlotowki.h"
#include "PoleZwijane.h"
#include "ProstaPrzegladarka.h"
#include "PrzyciskMiesiecy.h"
#include "PrzyciskZIkona.h"
#include "RamkaGrupujaca.h"
#include "RamkaPrzyciskow.h"
#include "SrodowiskoQt.h"
#include "Tekst.h"
#include "UscieteNapisy.h"
#include "ZbiorWPamieci.h"

#include <QAbstractProxyModel>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace testy_wyglad {

using namespace jx;

namespace {

// Each call builds a new set with one record, so tests never share data. Its two columns are
// exactly the ones EdycjaPokazowa::WypelnijPola reads, and renaming one here means renaming it
// there.
std::shared_ptr<ZbiorWPamieci> firma()
{
    auto z = std::make_shared<ZbiorWPamieci>(
        "FIRMA", std::vector<ZbiorWPamieci::Kolumna>{{"NAZWASKR", Wartosc("")}, {"NAZWAPELNA", Wartosc("")}});
    z->dodaj({{"NAZWASKR", "Sowa"}, {"NAZWAPELNA", "Biuro Rachunkowe Sowa Jan Sowa"}});
    return z;
}

// An editor that exists only to be drawn and measured. TworzPola places the controls and registers
// some of them in Pole under a number, and WypelnijPola reaches them again by the same numbers, so
// the two methods must agree on these. SaZmiany reports no changes and ZapiszZmiany does nothing,
// so the values shown are never written back to the record set.
class EdycjaPokazowa : public OknoEdycji {
public:
    // Null until TworzPola runs. The tests use it to switch tabs, so they may touch it only after
    // init().
    GrupaZakladek* oGrupaZakladek = nullptr;

    void TworzPola() override
    {
        // The design size goes through recommendedSize() first, and the code below takes heights
        // from Rozmiar rather than from the literal 570. Where the size stays 690 by 570, the
        // panel is 570 - 110 = 460 high and the first row of the second tab stands at 570 - 130 =
        // 440.
        Rozmiar = LayoutManager::recommendedSize({{690, 570}});
        // The form scrolls in its panel: the window may be made lower than its design.
        ustawNajmniejszyRozmiar({690, 250});
        Pole.ustawRozmiar(40);
        Poruszanie = false;
        oGrupaZakladek = new GrupaZakladek(drawingArea(), {5, 45}, {5, 5});
        // dodaj() returns the page of the new tab, which serves as parent for the controls on it.
        // The order of the calls matters: UstawAktywna(2) in the tests means the second page added
        // here.
        QWidget* ogolne = oGrupaZakladek->dodaj("Informacje ogólne");
        QWidget* adres = oGrupaZakladek->dodaj("Adres siedziby");
        // The callback captures this and reads the member when it runs, so it must not be called
        // after the editor is gone.
        bResize = [this] { oGrupaZakladek->dostosuj(); };
        auto* panel = new Panel(ogolne, {5, 5}, {660, Rozmiar.wysokosc - 110});

        // Positions count from the bottom upwards and give a control's lower left corner, so each
        // next row subtracts 30 from y. The rows go 630, 600, 570, 540, 510 and 480, and the two
        // frames are then placed relative to the last of them. Inserting a row means one more
        // subtraction, and everything below it moves along.
        int y = 630;
        new Napis(panel, {10, y}, "Nazwa skrócona");
        // Pole.ustaw() hands back the control it was given with its own type, which is why
        // wymagane() can be chained here and addItem() called on the drop-down lists below.
        Pole.ustaw(1, new PoleTekstowe(panel, {110, y}, {300, 20}, 40))->wymagane();
        new Napis(panel, {420, y}, "Forma prawna");
        // The height of a PoleZwijane takes in its unfolded list, not just the visible line. To
        // bring its upper edge level with a text field 20 high, the position goes down by 200 - 20
        // = 180: for y = 630 the control spans 450 to 650, and its upper 20 units match a field at
        // 630 to 650.
        auto* forma = Pole.ustaw(23, new PoleZwijane(panel, {510, y - 180}, {130, 200}));
        forma->addItem("osoba fizyczna", Wartosc("F"));
        forma->addItem("osoba nie fizyczna", Wartosc("P"));
        y -= 30;
        new Napis(panel, {10, y}, "Nazwa pełna");
        Pole.ustaw(2, new PoleTekstowe(panel, {110, y}, {530, 20}, 200));
        y -= 30;
        new Napis(panel, {10, y}, "E-mail");
        Pole.ustaw(43, new PoleEmail(panel, {110, y}, {300, 20}, 60));
        y -= 30;
        new Napis(panel, {10, y}, "Rodzaj działalności");
        Pole.ustaw(28, new PoleTekstowe(panel, {110, y}, {320, 20}, 50));
        // A caption in two lines is made of two labels 15 apart, one above and one below the row's
        // y, so that together they are centred on the date field. At y = 540 they stand at 550 and
        // 535.
        new Napis(panel, {440, y + 10}, "Data rozpoczęcia");
        new Napis(panel, {440, y - 5}, "działalności");
        Pole.ustaw(29, new PoleDaty(panel, {530, y}));
        y -= 30;
        auto* zawieszona = Pole.ustaw(27, new PoleZaznaczenia(panel, {10, y}, "Działalność zawieszona"));
        // The position is worked out from the check box rather than given as numbers, so the
        // button follows the box if its caption changes length. The box must therefore be created
        // first.
        Pole.ustaw(30, new PrzyciskMiesiecy(panel, LayoutManager::flowPos(zawieszona)));
        y -= 30;
        new Napis(panel, {10, y}, "Kapitał zakładowy");
        Pole.ustaw(31, new PoleZlotowki(panel, {110, y}, {150, 20}));

        // With y at 480 the frame spans 365 to 470, which leaves 10 free under the row above.
        // Controls inside it are placed relative to the frame, not to the panel.
        auto* ramka =
            new RamkaGrupujaca(panel, {10, y - 115}, {630, 105}, "Sposób rozliczenia prowadzonej działalności");
        Pole.ustaw(18, new PoleZaznaczenia(ramka, {10, 60}, "Podatkowa Księga Przychodów i Rozchodów"));
        Pole.ustaw(24, new PoleZaznaczenia(ramka, {400, 60}, "Karta podatkowa"));
        Pole.ustaw(7, new PoleZaznaczenia(ramka, {10, 35}, "Ewidencja przychodów (ryczałt)"));
        Pole.ustaw(25, new PoleZaznaczenia(ramka, {400, 35}, "Bez formy opodatkowania"));
        new Napis(ramka, {10, 10}, "Rozliczenie kwartalne ryczałtu");
        // The four quarters stand at x = 180, 290, 400 and 510 within a frame 630 wide, so the
        // last caption has 120 units at most. They are not registered in Pole, so WypelnijPola
        // can't set them; they are here for their captions alone.
        int x = 180;
        for (const char* k : {"I Kwartał", "II Kwartał", "III Kwartał", "IV Kwartał"}) {
            new PoleZaznaczenia(ramka, {x, 10}, k);
            x += 110;
        }
        // This frame spans 245 to 360 when y is 480, 5 units below the frame above, which ends at
        // 365. A change to the height of either frame needs both offsets from y worked out again.
        auto* vat = new RamkaGrupujaca(panel, {10, y - 235}, {630, 115}, "Ewidencja VAT");
        new Napis(vat, {10, 55}, "Podstawa zwolnienia z VAT");
        // The same shift by 180 as for the other drop-down list. The position becomes -125, below
        // the frame's own edge, yet the visible line lies at 55 to 75, level with its caption.
        auto* podstawa = Pole.ustaw(32, new PoleZwijane(vat, {180, 55 - 180}, {330, 200}));
        podstawa->addItem("przepis ustawy albo aktu wydanego na podstawie ustawy");
        podstawa->addItem("przepis dyrektywy 2006/112/WE");
        // The list to the left ends at 180 + 330 = 510, so the button starts 10 further on and
        // ends at 620, within the frame's 630.
        new PrzyciskZIkona(vat, Pozycja{520, 53}, {100, 25}, "Przykład", 117);
        Pole.ustaw(33, new PoleOpisu(vat, {180, 10}, {440, 40}, false, true, true));
        // Called once all children of the panel are in place. The coordinates used above run from
        // 245 to 650 and so pass the panel's own height of 460, although the content is only 405
        // high.
        panel->arrange();

        // For a height of 570 the rows stand at 440, 410, 380 and 350. The loop subtracts once
        // more after the last of them, so the e-mail row that follows uses a = 320 with no further
        // step.
        int a = Rozmiar.wysokosc - 130;
        for (const char* n : {"Kraj", "Województwo", "Powiat", "Gmina"}) {
            new Napis(adres, {10, a}, n);
            new PoleTekstowe(adres, {120, a}, {200, 20}, 30);
            a -= 30;
        }
        new Napis(adres, {10, a + 10}, "E-mail do kontaktu");
        new Napis(adres, {10, a - 5}, "z Urzędem Skarbowym");
        new PoleEmail(adres, {120, a}, {300, 20}, 60);

        // The button gets no position of its own, and it is listed in Przycisk, the list the small
        // work area test goes through to see that the buttons stay in sight. The blanks at the
        // start of the caption are deliberate test data, since names must come out without them.
        auto* wiecej = new PrzyciskZIkona(drawingArea(), std::nullopt, {100, 25}, "   Więcej opcji", 157);
        Przycisk.push_back(wiecej);
    }
    void WypelnijPola() override
    {
        // Only fields 1 and 2 come from the record; the rest get fixed samples, chosen so that the
        // picture shows text, a date, an amount and ticked boxes. Fields 7, 23, 24, 25 and 32 are
        // left as they were created.
        Pole[1]->ustawDana(WorkSpace->pole("NAZWASKR"));
        Pole[2]->ustawDana(WorkSpace->pole("NAZWAPELNA"));
        Pole[43]->ustawDana(Wartosc("biuro@sowa.pl"));
        Pole[28]->ustawDana(Wartosc("Usługi rachunkowo-księgowe"));
        Pole[29]->ustawDana(Wartosc(GOTOWADATA(2019, 3, 1)));
        Pole[27]->ustawDana(Wartosc(true));
        Pole[30]->ustawDana(Wartosc("NNNNTTTTTTTT"));
        Pole[31]->ustawDana(Wartosc(5000.0));
        Pole[18]->ustawDana(Wartosc(true));
        Pole[33]->ustawDana(Wartosc("art. 113 ust. 1 ustawy o VAT"));
    }
    bool SaZmiany() override { return false; }
    void ZapiszZmiany() override {}
};

std::string katalogObrazow()
{
    // The pictures go beside the test program, whatever the current folder is. mkpath() also
    // succeeds when the folder exists, so each test may call this function; if the folder can't be
    // made, the save() checks of the callers fail.
    const QString k = QCoreApplication::applicationDirPath() + "/wyglad";
    QDir().mkpath(k);
    return k.toStdString();
}

// A label or check box narrower than its text would cut the caption.
void sprawdzNieprzyciete(QWidget* okno)
{
    // isVisibleTo() asks whether the label would show if the window did, so controls on a tab that
    // is not in front are passed over: a test has to bring a page forward to have it measured.
    // Labels that wrap are left out because their preferred width is not the least they need, and
    // empty ones have no text to cut.
    for (QLabel* l : okno->findChildren<QLabel*>()) {
        if (l->isVisibleTo(okno) && !l->wordWrap() && !l->text().isEmpty()) {
            EXPECT_GE(l->width(), l->sizeHint().width()) << "przycięty napis: " << l->text().toStdString();
        }
    }
    // The preferred width of a check box includes its square and the gap after it, so a box as
    // wide as its words alone fails too.
    for (QCheckBox* c : okno->findChildren<QCheckBox*>()) {
        if (c->isVisibleTo(okno)) {
            EXPECT_GE(c->width(), c->sizeHint().width()) << c->text().toStdString();
        }
    }
    // For a button the preferred width also counts its margins and icon, which makes this check
    // stricter than the bare length of the caption.
    for (QAbstractButton* b : okno->findChildren<QPushButton*>()) {
        if (b->isVisibleTo(okno)) {
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        }
    }
}

// A label must not run under the control to its right on the same line.
void sprawdzNapisyObokPol(QWidget* okno)
{
    // Only siblings are compared, because geometry() is given in the parent's coordinates and two
    // rectangles can be set against each other only when the parent is the same.
    for (Napis* n : okno->findChildren<Napis*>()) {
        if (!n->isVisibleTo(okno)) continue;
        for (QObject* o : n->parentWidget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Other labels are skipped since captions in two lines are stacked closely on purpose.
            // The children of a widget may also be plain objects such as layouts, for which the
            // cast gives null.
            if (w == nullptr || w == n || dynamic_cast<Napis*>(w) != nullptr || !w->isVisibleTo(okno)) continue;
            // A label may be wider than its words, and its empty part may lie under a field
            // without harm. The rectangle therefore covers only the text, measured from the left
            // edge: a label 200 wide at x = 10 with 80 units of text counts as reaching 90, so a
            // field at 110 passes.
            const QRect tekst(n->geometry().topLeft(), QSize(std::min(n->width(), n->sizeHint().width()), n->height()));
            EXPECT_FALSE(tekst.intersects(w->geometry()))
                << "napis \"" << n->text().toStdString() << "\" zachodzi na kontrolkę";
        }
    }
}

// Tells a drawn window from a blank one by comparing samples with the corner pixel. The image must
// have at least one pixel, since the corner is read before any check of its size.
bool maTresc(const QImage& obraz)
{
    const QRgb pierwszy = obraz.pixel(0, 0);
    // Every seventh pixel in both directions is enough for a window full of text and frames and
    // costs about a fiftieth of a full scan. A detail smaller than that grid can slip between the
    // samples.
    for (int y = 0; y < obraz.height(); y += 7)
        for (int x = 0; x < obraz.width(); x += 7)
            if (obraz.pixel(x, y) != pierwszy) return true;
    return false;
}

} // namespace

TEST(Wyglad, RecordEditorWithEveryKindOfFieldRendersUnclipped)
{
    QPointer<EdycjaPokazowa> e = new EdycjaPokazowa;
    e->init("Edycja danych firmy", firma(), 1);
    // Layout and showing are finished by pending events, so sizes are measured and pictures taken
    // only after these have run. The same holds after each change of tab.
    testy::przetworzZdarzenia();
    sprawdzNieprzyciete(e);
    sprawdzNapisyObokPol(e);

    const std::string katalog = katalogObrazow();
    QImage pierwsza = e->grab().toImage();
    EXPECT_TRUE(maTresc(pierwsza));
    EXPECT_TRUE(pierwsza.save(QString::fromStdString(katalog + "/edytor_ogolne.png")));
    // Tabs count from 1 here, so 2 is the address page. Its picture is saved for a person to look
    // at; the checks above ran while the first page was in front.
    e->oGrupaZakladek->UstawAktywna(2);
    testy::przetworzZdarzenia();
    EXPECT_TRUE(e->grab().toImage().save(QString::fromStdString(katalog + "/edytor_adres.png")));
    e->destroy();
    testy::przetworzZdarzenia();
}

// An editor opened in a main window whose work area is smaller than the editor is fitted
// into it: its buttons stay in sight along the lower edge and its panel scrolls. Its
// captions fit at a larger font than the program's too, with no label run under a field.
TEST(Wyglad, EditorFitsASmallWorkAreaAndItsCaptionsFitALargerFont)
{
    // Kept so that each round can put it back. Rounds with punkty equal to 0, and the tests that
    // run later in the same process, count on the program's own font.
    const QFont czcionka = QApplication::font();
    struct Przypadek {
        int wysokosc; // of the main window
        int punkty;   // the font's size; 0: the program's font
    };
    // Both heights are tried with the normal font, then each with a larger one. At 460 the main
    // window is lower than the editor's design of 570, so the editor fits only because its least
    // height was set to 250.
    for (const Przypadek p : {Przypadek{738, 0}, Przypadek{460, 0}, Przypadek{460, 10}, Przypadek{738, 11}}) {
        SCOPED_TRACE(std::to_string(p.wysokosc) + " / " + std::to_string(p.punkty));
        // The font is set before any window of the round exists, so all controls are created and
        // measured with it.
        if (p.punkty > 0) {
            QFont f("DejaVu Sans");
            f.setPointSize(p.punkty);
            QApplication::setFont(f);
        }
        // The editor is never told about this window: init() gets only a title, a record set and a
        // number. The main window must therefore be created and shown before the editor is opened,
        // so that the editor's frame lands in its work area.
        GlowneOkno glowne("MDI");
        glowne.create();
        glowne.resize(1366, p.wysokosc);
        glowne.show();
        testy::przetworzZdarzenia();
        QPointer<EdycjaPokazowa> e = new EdycjaPokazowa;
        e->init("Edycja danych firmy", firma(), 1);
        testy::przetworzZdarzenia();

        // The parent of the editor's frame is the work area itself, so the frame's geometry can be
        // compared directly with the area's rectangle.
        QWidget* obszar = e->ramka()->parentWidget();
        ASSERT_NE(obszar, nullptr);
        EXPECT_TRUE(obszar->rect().contains(e->ramka()->geometry()));
        // The buttons sit deeper in the tree than the frame, so their corners are first mapped to
        // the work area's coordinates.
        for (PrzyciskZIkona* b : e->Przycisk)
            EXPECT_TRUE(obszar->rect().contains(QRect(b->mapTo(obszar, QPoint(0, 0)), b->size()))) << b->caption();
        auto* panel = e->findChild<Panel*>();
        ASSERT_NE(panel, nullptr);
        // A negative value would mean that the panel's upper edge, and the first row with it, had
        // been pushed out of its page when the window was made lower.
        EXPECT_GE(panel->geometry().top(), 0);
        sprawdzNieprzyciete(e);
        sprawdzNapisyObokPol(e);
        // Comparing with an empty list rather than testing for emptiness makes a failure print the
        // captions that were cut.
        EXPECT_EQ(testy::uscieteNapisy(*e), std::vector<std::string>{});
        e->oGrupaZakladek->UstawAktywna(2);
        testy::przetworzZdarzenia();
        EXPECT_EQ(testy::uscieteNapisy(*e), std::vector<std::string>{});

        // The editor goes first and its events run while the main window still exists; then the
        // main window is ended and the font restored for the next round.
        e->destroy();
        testy::przetworzZdarzenia();
        glowne.zakoncz();
        QApplication::setFont(czcionka);
    }
}

TEST(Wyglad, ListWindowRendersItsRowsAndButtons)
{
    // The records cover a long surname with Polish letters and an empty NIP, and their number must
    // match the row count expected further down.
    auto z =
        std::make_shared<ZbiorWPamieci>("WSPOLNIK", std::vector<ZbiorWPamieci::Kolumna>{{"NAZWISKO", Wartosc("")},
                                                                                        {"IMIE", Wartosc("")},
                                                                                        {"NIP", Wartosc("")},
                                                                                        {"PESEL", Wartosc("")},
                                                                                        {"KOD_T_UB", Wartosc("")}});
    z->dodaj({{"NAZWISKO", "Kowalski"},
              {"IMIE", "Jan"},
              {"NIP", "5260250274"},
              {"PESEL", "80010212345"},
              {"KOD_T_UB", "0510 0 0"}});
    z->dodaj({{"NAZWISKO", "Żółkiewska-Śliwińska"},
              {"IMIE", "Anna"},
              {"NIP", "7740001454"},
              {"PESEL", "85121554321"},
              {"KOD_T_UB", "0570 0 0"}});
    z->dodaj({{"NAZWISKO", "Nowak"}, {"IMIE", "Ewa"}, {"NIP", ""}, {"PESEL", "90070311111"}, {"KOD_T_UB", "0511 0 0"}});

    QPointer<Plan> plan = new Plan;
    ASSERT_TRUE(plan->Init(nullptr, {795, 400}, "Wspólnicy", 119));
    plan->Przegladarka = new ProstaPrzegladarka(plan->drawingArea(), plan, {5, 57}, {}, z);
    // This is not the number of records: the set holds three, and iloscWierszy() is expected to
    // count three all the same.
    plan->Przegladarka->Wiersze = 2;
    plan->Przegladarka->addColumn("NAZWISKO", 20, "Nazwisko");
    plan->Przegladarka->addColumn("IMIE", 20, "Imię");
    plan->Przegladarka->addColumn("NIP", 12, "NIP");
    plan->Przegladarka->addColumn("PESEL", 12, "PESEL");
    // The sequence \r is a carriage return that splits the heading in two; the second part reads
    // "ubezpieczeń", with its u directly after the escape.
    plan->Przegladarka->addColumn("KOD_T_UB", 10, "Kod tytułu\rubezpieczeń");
    // This column takes its value from a function instead of a field of the set, so the same text
    // stands in each row.
    plan->Przegladarka->addColumn([] { return Wartosc("50% od stycznia do grudnia"); }, 40, "Udział");
    // The columns are all added before create(), and the buttons below are all added before
    // rozmiesc() places them. The window is shown last, when both parts are complete.
    plan->Przegladarka->create();
    plan->Ramka = new RamkaPrzyciskow(plan->drawingArea());
    for (const char* k : {"Nowy", "Edytuj", "Drukuj", "   Księguj ZUS", "Stawki", "Usuń"})
        plan->Ramka->dodaj(k, 0, 0, [](PrzyciskZIkona&) {});
    plan->Ramka->rozmiesc();
    plan->pokaz();
    testy::przetworzZdarzenia();
    sprawdzNieprzyciete(plan);
    EXPECT_EQ(plan->Przegladarka->iloscWierszy(), 3);

    QImage obraz = plan->grab().toImage();
    EXPECT_TRUE(maTresc(obraz));
    EXPECT_TRUE(obraz.save(QString::fromStdString(katalogObrazow() + "/lista.png")));
    plan->destroy();
    testy::przetworzZdarzenia();
}

TEST(Wyglad, MainWindowHoldsChildWindowsAsMdiWindowsAndTabs)
{
    // The same steps run for both kinds of main window, and the mode becomes part of the picture's
    // file name, which keeps the second round from overwriting the first.
    for (const std::string interfejs : {"MDI", "TDI"}) {
        auto* glowne = new GlowneOkno(interfejs);
        glowne->setTitle("Jx dla firmy Biuro Rachunkowe Sowa");
        glowne->resize(1100, 760);
        glowne->create();
        glowne->show();
        auto z = firma();
        QPointer<EdycjaPokazowa> e = new EdycjaPokazowa;
        e->init("Edycja danych firmy", z, 1);
        testy::przetworzZdarzenia();
        EXPECT_EQ(glowne->IloscOkien(), 1);
        // Only as an MDI window does the editor have a size of its own to compare with the design
        // of 690 by 570. As a tab it takes the size it is given.
        if (interfejs == "MDI") { // the whole drawing area of the editor is inside its frame
            EXPECT_GE(e->width(), 690);
            EXPECT_GE(e->height(), 570);
        }
        QImage obraz = glowne->grab().toImage();
        EXPECT_TRUE(obraz.save(QString::fromStdString(katalogObrazow() + "/glowne_" + interfejs + ".png")));
        // The test does not destroy the editor itself: the main window is ended with its child
        // still open, then deleted, and the remaining events run before the next round starts.
        glowne->zakoncz();
        delete glowne;
        testy::przetworzZdarzenia();
    }
}

// Every text field of every window, a dialog Qt lays out included, is named from its label as
// it shows, by one rule for all windows: no field without a name, none under another's name, no
// name with blanks around it. A field made after its window showed is named as it shows.
TEST(Wyglad, EveryTextFieldOfAnyWindowIsNamedByItsLabelAsItShows)
{
    // One dialog to build and the names expected in it. potem may be left empty, and nazwy may
    // list only some of the fields: those are compared exactly, while bledyNazw() is asked about
    // the whole dialog in each case.
    struct Przypadek {
        const char* opis;
        std::function<void(QDialog&)> zbuduj;     // before the window shows
        std::function<void(QDialog&)> potem;      // after it showed
        std::map<std::string, std::string> nazwy; // field's object name -> its name
    };
    // The object name is the key under which the check finds the field again, so it must match a
    // key in nazwy. The parent owns the field.
    const auto linia = [](QWidget* rodzic, const char* nazwa) {
        auto* l = new QLineEdit(rodzic);
        l->setObjectName(nazwa);
        return l;
    };
    const Przypadek przypadki[] = {
        {"etykieta nad polem, lista bez etykiety obok",
         [&](QDialog& d) {
             // Here the label stands above its field, and the button in the field's row must not
             // disturb the match. The colon that ends the label is not part of the expected name.
             auto* u = new QVBoxLayout(&d);
             u->addWidget(new QLabel("Folder kopii bezpieczeństwa:", &d));
             auto* wiersz = new QHBoxLayout;
             wiersz->addWidget(linia(&d, "katalog"));
             wiersz->addWidget(new QPushButton("Wybierz...", &d));
             u->addLayout(wiersz);
             u->addWidget(new QLabel("Format archiwum:", &d));
             auto* format = new QComboBox(&d);
             format->setObjectName("format");
             format->addItems({"zip", "7z"});
             u->addWidget(format);
         },
         {},
         {{"katalog", "Folder kopii bezpieczeństwa"}, {"format", "Format archiwum"}}},
        {"etykiety z lewej w położeniach programu",
         [&](QDialog& d) {
             // The text area is a plain Qt widget, so Uklad::umiesc() puts it at the program's
             // coordinates. It spans 20 to 140 upwards, and its label at 120 stands beside its
             // upper part, not its middle.
             d.resize(460, 200);
             new Napis(&d, {10, 150}, "Adres e-mail biura");
             new PoleTekstowe(&d, {160, 150}, {290, 20}, 200);
             d.findChildren<PoleTekstowe*>().back()->setObjectName("adres");
             new Napis(&d, {10, 120}, "Treść wiadomości");
             auto* tresc = new QPlainTextEdit(&d);
             tresc->setObjectName("tresc");
             Uklad::umiesc(tresc, {160, 20}, {290, 120});
         },
         {},
         {{"adres", "Adres e-mail biura"}, {"tresc", "Treść wiadomości"}}},
        {"lista programu z etykietą obok",
         [&](QDialog& d) {
             d.resize(460, 200);
             new Napis(&d, {10, 150}, "Forma prawna");
             // Shifted like the lists in the editor: at -30 with a height of 200 the control ends
             // at 170, level with a field 20 high at 150. The label must be matched to the visible
             // line, although the widget itself reaches far below it.
             auto* forma = new PoleZwijane(&d, {160, 150 - 180}, {200, 200});
             forma->setObjectName("forma");
             forma->addItem("osoba fizyczna", Wartosc("F"));
         },
         {},
         {{"forma", "Forma prawna"}}},
        {"formularz Qt",
         [&](QDialog& d) {
             // addRow() makes the label from the text by itself. A bracket at the end of a label
             // belongs to the name, unlike a colon.
             auto* f = new QFormLayout(&d);
             auto* sep = new QComboBox(&d);
             sep->setObjectName("separator");
             sep->addItem("Kropka (31.12.2026)");
             f->addRow("Separator daty", sep);
             f->addRow("Przypominaj o kopii bezpieczeństwa co (dni)", linia(&d, "interwal"));
         },
         {},
         {{"separator", "Separator daty"}, {"interwal", "Przypominaj o kopii bezpieczeństwa co (dni)"}}},
        {"pole dodane po pokazaniu okna",
         [&](QDialog& d) { d.resize(460, 200); },
         [&](QDialog& d) {
             // Children added to a window that is already visible stay hidden until shown, hence
             // create() and the loop of show() calls. Only then is there a field on screen to be
             // named.
             new Napis(&d, {10, 150}, "Hasło PDF");
             auto* haslo = new PoleTekstowe(&d, {160, 150}, {290, 20}, 100);
             haslo->setObjectName("haslo");
             haslo->create();
             for (QWidget* w : d.findChildren<QWidget*>())
                 w->show();
         },
         {{"haslo", "Hasło PDF"}}},
        {"dwa pola jednego wiersza",
         [&](QDialog& d) {
             // One label is followed by two fields, at 160 to 310 and at 330 to 420. Only the
             // nearer one may take the label's name, so the second is missing from nazwy and is
             // left to bledyNazw(). The last child found is the field just made, so each name must
             // be set before the next field is created.
             d.resize(460, 200);
             new Napis(&d, {10, 150}, "Stawka pierwsza");
             new PoleTekstowe(&d, {160, 150}, {150, 20}, 5);
             d.findChildren<PoleTekstowe*>().back()->setObjectName("stawka");
             new PoleTekstowe(&d, {330, 150}, {90, 20}, 10);
             d.findChildren<PoleTekstowe*>().back()->setObjectName("uwagi");
         },
         {},
         {{"stawka", "Stawka pierwsza"}}},
        {"tabela miesięcy, nazwa miesiąca sięga nad kolumnę",
         [&](QDialog& d) {
             // A field of a table is named from its row and its column together, as in "Listopad –
             // Udział". The headings stand at 160 and the rows at 130, 100, 70 and 40, with the
             // fields directly under their headings at x = 70 and 150.
             d.resize(460, 200);
             new Napis(&d, {70, 160}, "Udział");
             new Napis(&d, {150, 160}, "Przychód");
             int y = 160;
             for (const char* miesiac : {"Wrzesień", "Październik", "Listopad", "Grudzień"}) {
                 y -= 30;
                 // Once widened to 64, the label of Październik runs from 10 to 74 and so reaches
                 // 4 units into the first column. It must not be taken for the heading of the
                 // fields in the rows below it.
                 auto* n = new Napis(&d, {10, y}, miesiac);
                 // A long month's label as the program widens it to its text.
                 if (std::string(miesiac) == "Październik") n->resize(64, n->height());
                 auto* udzial = new PoleZlotowki(&d, {70, y}, {70, 20}, "%");
                 udzial->setObjectName(QString("udzial ") + miesiac);
                 auto* przychod = new PoleZlotowki(&d, {150, y}, {90, 20}, "");
                 przychod->setObjectName(QString("przychod ") + miesiac);
             }
         },
         {},
         {{"udzial Listopad", "Listopad – Udział"},
          {"udzial Grudzień", "Grudzień – Udział"},
          {"przychod Grudzień", "Grudzień – Przychód"},
          {"udzial Wrzesień", "Wrzesień – Udział"}}},
        {"ta sama etykieta na dwóch zakładkach",
         [&](QDialog& d) {
             // The page's title serves as the object name of its field too. After the window
             // shows, the second page is brought forward (QTabWidget counts from 0), so the name
             // checked is that of a field on a hidden page, whose label has a twin on the visible
             // one.
             auto* u = new QVBoxLayout(&d);
             auto* z = new QTabWidget(&d);
             z->setObjectName("zakladki");
             for (const char* strona : {"Adres siedziby", "Adres korespondencyjny"}) {
                 auto* s = new QWidget;
                 auto* f = new QFormLayout(s);
                 f->addRow("Ulica", linia(s, strona));
                 z->addTab(s, strona);
             }
             u->addWidget(z);
         },
         [&](QDialog& d) { d.findChild<QTabWidget*>("zakladki")->setCurrentIndex(1); },
         {{"Adres siedziby", "Ulica"}}},
        {"przycisk z odstępami przed napisem",
         [&](QDialog& d) {
             // There is no field here, so nazwy is empty and the whole check rests on bledyNazw(),
             // which must find no fault with the captions that begin with blanks.
             auto* u = new QVBoxLayout(&d);
             u->addWidget(new QPushButton("   Księguj ZUS", &d));
             u->addWidget(new PrzyciskZIkona(&d, std::nullopt, {100, 25}, "   Więcej opcji", 157));
         },
         {},
         {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The dialog deletes itself when closed, and the QPointer turns null at that moment. The
        // last check of the loop relies on this to show that the dialog is really gone before the
        // next case.
        QPointer<QDialog> d = new QDialog;
        d->setAttribute(Qt::WA_DeleteOnClose);
        p.zbuduj(*d);
        d->show();
        testy::przetworzZdarzenia();
        // An empty std::function counts as false here; calling it would throw.
        if (p.potem) {
            p.potem(*d);
            testy::przetworzZdarzenia();
        }
        EXPECT_EQ(testy::bledyNazw(*d), std::vector<std::string>{});
        for (const auto& [pole, nazwa] : p.nazwy) {
            auto* w = d->findChild<QWidget*>(QString::fromStdString(pole));
            ASSERT_NE(w, nullptr) << pole;
            EXPECT_EQ(testy::nazwaPola(*d, w), nazwa) << pole;
        }
        d->close();
        testy::przetworzZdarzenia();
        EXPECT_TRUE(d.isNull());
    }
}

// A screen reader reads a list of rows under the caption above it, else under its window's
// title (the partners' list under "Wspólnicy"), never under a field's label; a list that pops
// up from a list to pick from is read by its items only.
TEST(Wyglad, AListIsReadUnderItsCaptionElseItsWindowsTitle)
{
    auto z =
        std::make_shared<ZbiorWPamieci>("WSPOLNIK", std::vector<ZbiorWPamieci::Kolumna>{{"NAZWISKO", Wartosc("")}});
    z->dodaj({{"NAZWISKO", "Kowalski"}});
    QPointer<Plan> plan = new Plan;
    // The list in this window has no caption above it, so this title is the name expected for it
    // below.
    ASSERT_TRUE(plan->Init(nullptr, {500, 300}, "Wspólnicy", 119));
    plan->Przegladarka = new ProstaPrzegladarka(plan->drawingArea(), plan, {5, 57}, {}, z);
    plan->Przegladarka->addColumn("NAZWISKO", 20, "Nazwisko");
    plan->Przegladarka->create();
    plan->pokaz();

    QPointer<QDialog> d = new QDialog;
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle("Edycja paska narzędzi");
    auto* u = new QVBoxLayout(d);
    // This label directly above the tree is its caption, and the tree is expected to carry the
    // same words without the colon.
    u->addWidget(new QLabel("Dostępne funkcje:", d));
    auto* funkcje = new QTreeWidget(d);
    u->addWidget(funkcje);
    // A field's row above a list names the field, not the list.
    auto* wiersz = new QHBoxLayout;
    wiersz->addWidget(new QLabel("Rok księgowy", d));
    wiersz->addWidget(new QLineEdit(d));
    u->addLayout(wiersz);
    // What stands above this list is the row of a field, so the list must fall back to the
    // dialog's title.
    auto* bezNapisu = new QListWidget(d);
    u->addWidget(bezNapisu);
    auto* wybor = new QComboBox(d);
    wybor->addItems({"zip", "7z"});
    u->addWidget(wybor);
    d->show();
    testy::przetworzZdarzenia();
    // The list of a combo box gets its window only when it pops up, so it is opened, and its
    // events run, before its name is read.
    wybor->showPopup();
    testy::przetworzZdarzenia();

    // Reads the name the way a screen reader gets it, through the accessibility interface. A
    // widget without one gives an empty string, so the comparison fails instead of crashing. Qt
    // keeps the interface, so it is not deleted here.
    const auto nazwa = [](QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a != nullptr ? a->text(QAccessible::Name).toStdString() : std::string();
    };
    EXPECT_EQ(nazwa(plan->Przegladarka), "Wspólnicy");
    EXPECT_EQ(nazwa(funkcje), "Dostępne funkcje");
    EXPECT_EQ(nazwa(bezNapisu), "Edycja paska narzędzi");
    // The name set on the widget itself is read here, not the one from the interface: it must stay
    // empty so that nothing is read out besides the items.
    EXPECT_EQ(wybor->view()->accessibleName().toStdString(), "");
    wybor->hidePopup();
    d->close();
    plan->destroy();
    testy::przetworzZdarzenia();
}

TEST(Wyglad, MessageDialogsAndProgressWindowRenderTheirPolishTexts)
{
    // The text has paragraphs parted by \r\n pairs, a phrase between double asterisks and lines
    // long enough to need wrapping.
    const std::string tekst =
        "Uwaga!\r\n\r\nWłączasz uwzględnianie dokumentów niezaksięgowanych we wszystkich zestawieniach "
        "podatkowych oraz wyliczeniach podatku.\r\n\r\nTo ustawienie zostanie **automatycznie wyłączone** po "
        "ponownym uruchomieniu programu.";
    // The windows of this test are shown with show(), which returns at once, so the test goes on
    // without anyone answering them.
    OknoKomunikatu ukrywalne({RodzajKomunikatu::PowiadomienieZMozliwosciaUkrycia, tekst, "", 0});
    ukrywalne.show();
    testy::przetworzZdarzenia();
    sprawdzNieprzyciete(&ukrywalne);
    EXPECT_TRUE(ukrywalne.grab().toImage().save(QString::fromStdString(katalogObrazow() + "/powiadomienie.png")));

    OknoKomunikatu naCzas({RodzajKomunikatu::PytanieNaCzas, "Czy chcesz teraz pobrać nową wersję programu?", "", 30});
    naCzas.show();
    testy::przetworzZdarzenia();
    sprawdzNieprzyciete(&naCzas);
    EXPECT_TRUE(naCzas.grab().toImage().save(QString::fromStdString(katalogObrazow() + "/pytanie_na_czas.png")));

    // zrob() is called twice before the window shows, so the picture is of an operation under way
    // and not of one just begun.
    OknoPostepu postep(10, "Przeliczanie stanów magazynowych za rok 2026", "Zamknięcie roku", nowySygnal());
    postep.zrob();
    postep.zrob();
    postep.show();
    testy::przetworzZdarzenia();
    EXPECT_TRUE(postep.grab().toImage().save(QString::fromStdString(katalogObrazow() + "/postep.png")));
}

// Qt's own texts (the buttons of standard boxes, the file chooser) are Polish once the
// translations the system installs with Qt are loaded, as the program's start loads them.
TEST(Wyglad, QtsOwnDialogsSpeakPolishWhereTheTranslationIsInstalled)
{
    const QString plik = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_pl.qm";
    // GTEST_SKIP leaves the test at once, so on a system without the file no translator is loaded
    // and there is none to remove.
    if (!QFileInfo::exists(plik)) GTEST_SKIP() << "Qt's Polish translation is not installed";
    ASSERT_TRUE(zaladujTlumaczeniaQt());
    EXPECT_TRUE(zaladujTlumaczeniaQt()) << "a second call keeps the one translator";
    // The translator is a child of the application object, which is how it can be counted here and
    // found again for removal at the end.
    EXPECT_EQ(qApp->findChildren<QTranslator*>().size(), 1);

    // The boxes are built after the translator is loaded, because they fetch their captions as
    // they are created. The & that marks the shortcut letter is removed before comparing, so
    // "&Cancel" would read "Cancel".
    QDialogButtonBox przyciski(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(przyciski.button(QDialogButtonBox::Cancel)->text().remove('&').toStdString(), "Anuluj");
    EXPECT_EQ(przyciski.button(QDialogButtonBox::Save)->text().remove('&').toStdString(), "Zachowaj");
    QFileDialog wybor(nullptr, "Folder kopii bezpieczeństwa");
    // A chooser drawn by the system would have no Qt labels to look up. The names lookInLabel and
    // fileNameLabel are the ones Qt gives to the children of its own dialog.
    wybor.setOption(QFileDialog::DontUseNativeDialog);
    wybor.setFileMode(QFileDialog::Directory);
    const auto* szukajW = wybor.findChild<QLabel*>("lookInLabel");
    ASSERT_NE(szukajW, nullptr);
    EXPECT_EQ(szukajW->text().toStdString(), "Szukaj w:");
    const auto* nazwa = wybor.findChild<QLabel*>("fileNameLabel");
    ASSERT_NE(nazwa, nullptr);
    EXPECT_NE(nazwa->text().toStdString(), "File name:");
    wybor.resize(700, 450);
    wybor.grab().save(testy::plikObrazu("jx-wybor-folderu.png"));

    // The other tests of this program see Qt as it is without the program's start.
    delete qApp->findChild<QTranslator*>();
    // Deleting a translator also takes it out of the application, so a box made now has its
    // English caption again.
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).buttons().front()->text().remove('&').toStdString(), "Cancel");
}

// The program's file chooser speaks Polish in every column, whatever the system's language:
// the size with a decimal comma, the kind of a file by its Polish description.
TEST(Wyglad, FileChooserColumnsFollowTheProgramsLanguageUnderAnyLocale)
{
    // The folder is deleted with this object, so it is declared before the choosers that read it
    // and outlives them all.
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    {
        // The inner block closes the file at its end, so the full size is on disk before any
        // chooser lists it.
        QFile plik(katalog.filePath("kopia.zip"));
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        // Four bytes of the ZIP signature and 30786 zeros make 30790 bytes. Divided by 1024 that
        // is about 30.07, a size with a fraction, so the decimal sign shows in the column.
        plik.write(QByteArray("PK\x03\x04") + QByteArray(30790 - 4, '\0'));
    }
    const QLocale polski(QLocale::Polish, QLocale::Poland);
    // A QLocale made without arguments takes the default in force now, so this must stand before
    // the loop that changes it.
    const QLocale poprzedni;
    for (const QLocale& jezyk : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates), polski}) {
        SCOPED_TRACE(jezyk.name().toStdString());
        // Set before the chooser is created, so that the dialog and its models start out under the
        // foreign language. The expected texts come from polski, which does not depend on the
        // default.
        QLocale::setDefault(jezyk);
        QFileDialog wybor(nullptr, "Plik kopii", katalog.path());
        wybor.setOption(QFileDialog::DontUseNativeDialog);
        polskieDatyWyboru(wybor);
        // A file dialog has no proxy model of its own accord, so a null here would mean that
        // polskieDatyWyboru() installed none. The columns are read through the proxy, as the
        // dialog's views show them.
        QAbstractProxyModel* model = wybor.proxyModel();
        ASSERT_NE(model, nullptr);
        auto* pliki = qobject_cast<QFileSystemModel*>(model->sourceModel());
        ASSERT_NE(pliki, nullptr);
        // The folder is read on another thread: its row shows once it is.
        QModelIndex wiersz;
        // QTRY_VERIFY repeats the condition while events run, until it holds or time is up. The
        // index is fetched anew on each try, since an earlier one may be invalid, and the size
        // must be there too, because a row can appear before its details.
        QTRY_VERIFY((wiersz = model->mapFromSource(pliki->index(katalog.filePath("kopia.zip")))).isValid() &&
                    !model->data(wiersz.siblingAtColumn(1)).toString().isEmpty());
        // Columns 1, 2 and 3 of a file system model are the size, the kind and the time of the
        // last change; column 0 is the name.
        EXPECT_EQ(model->data(wiersz.siblingAtColumn(1)).toString().toStdString(),
                  polski.formattedDataSize(30790).toStdString());
        EXPECT_EQ(model->data(wiersz.siblingAtColumn(2)).toString().toStdString(), "Archiwum ZIP");
        EXPECT_EQ(model->data(wiersz.siblingAtColumn(3)).toString().toStdString(),
                  polski.toString(QFileInfo(katalog.filePath("kopia.zip")).lastModified(), QLocale::ShortFormat)
                      .toStdString());
    }
    // Puts the earlier default back, so that tests run later do not inherit the last language of
    // the loop.
    QLocale::setDefault(poprzedni);
}

} // namespace testy_wyglad
