/*
 * Drives the list and array browsers inside real Qt windows and checks what the user sees, presses
 * or is refused. A small in-memory table, built afresh on each call of wspolnicy(), feeds the
 * record browsers, while the array browsers read and write a shared Tablica through aArray.
 * Columns are added before create(); the tests then act through keys, clicks, the Qt model or the
 * item delegate and compare cell texts, positions and the callbacks that ran. tekst() and
 * zmienKomorke() count rows and columns from 1, Qt model indexes from 0. The opening hook and the
 * network mode outlive a window, so the tests that change them set them back.
 */
#include "Plan.h"
#include "ProstaPrzegladarka.h"
#include "Przegladarka.h"
#include "PrzyciskZIkona.h"
#include "RamkaPrzyciskow.h"
#include "Siec.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "Tekst.h"
#include "ZbiorWPamieci.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace testy_przegladarki {

using namespace jx;

namespace {

// Each call gives a separate table, so a test may delete or append records without disturbing
// another one.
std::shared_ptr<ZbiorWPamieci> wspolnicy()
{
    auto z = std::make_shared<ZbiorWPamieci>(
        "WSPOLNIK", std::vector<ZbiorWPamieci::Kolumna>{{"NAZWISKO", Wartosc(std::string(30, ' '))},
                                                        {"IMIE", Wartosc(std::string(20, ' '))},
                                                        {"UDZIAL01", Wartosc(0)},
                                                        {"DATA_UR", Wartosc(Data())}});
    // Texts are padded to the widths of the blank values above (30 and 20), yet the tests expect
    // cells without the padding, "Kowalski" and not "Kowalski" with 22 blanks.
    z->dodaj({{"NAZWISKO", PADR("Kowalski", 30)},
              {"IMIE", PADR("Jan", 20)},
              {"UDZIAL01", 50},
              {"DATA_UR", GOTOWADATA(1980, 1, 2)}});
    // DATA_UR is left out here and in the next record; the list window test expects such a date to
    // show as an empty cell.
    z->dodaj({{"NAZWISKO", PADR("Żółkiewska", 30)}, {"IMIE", PADR("Anna", 20)}, {"UDZIAL01", 30}});
    z->dodaj({{"NAZWISKO", PADR("Nowak", 30)}, {"IMIE", PADR("Ewa", 20)}, {"UDZIAL01", 20}});
    return z;
}

// A list window as the program's list windows are built: Init, the browser over the
// table, the columns, the button strip.
class PlanWspolnikow : public Plan {
public:
    std::vector<long> otwarte;

    // Gives false before any child is built when Init refuses, so Przegladarka stays null;
    // RefusedOpeningBuildsNothing depends on that early return.
    bool init(std::shared_ptr<ZbiorWPamieci> z)
    {
        if (!Init(nullptr, {795, 400}, "Wspólnicy", 119)) return false;
        // The size is left empty: the window test expects the browser to grow beyond 700 in a
        // window 795 wide and still leave at least 50 below it for the buttons.
        Przegladarka = new ProstaPrzegladarka(drawingArea(), this, {5, 57}, {}, z);
        Przegladarka->Wiersze = 2;
        WorkSpace = z;
        Przegladarka->addColumn("NAZWISKO", 20, "Nazwisko");
        Przegladarka->addColumn("IMIE", 20, "Imię");
        // The function gets no row: it reads whichever record z stands on when it is called, so
        // the value is right only while the table is on the row being shown. A share of 30 becomes
        // "30%".
        Przegladarka->addColumn([z] { return Wartosc(STRTRIM(z->pole("UDZIAL01").liczba()) + "%"); }, 10,
                                "Udział\rw styczniu");
        Przegladarka->addColumn("DATA_UR", 12, "Data urodzenia", 'D');
        Przegladarka->create();
        Przegladarka->itemSelected = [this] { otwarte.push_back(WorkSpace->numerRekordu()); };
        Ramka = new RamkaPrzyciskow(drawingArea());
        Ramka->dodaj("Nowy", 6, 33, [](PrzyciskZIkona&) {})->ustawSkrotKlawiszowy(65649);
        // Calls the browser's itemSelected at the time of the click instead of keeping a copy, so
        // the button and the selection of a row always do the same thing, even if the callback is
        // replaced later.
        Ramka->dodaj("Edytuj", 8, 34, [this](PrzyciskZIkona&) { Przegladarka->itemSelected(); })
            ->ustawSkrotKlawiszowy(65651);
        Ramka->dodaj("Drukuj", 4, 342, [](PrzyciskZIkona&) {});
        Ramka->dodaj("Usuń", 12, 1636, [](PrzyciskZIkona&) {});
        Ramka->rozmiesc();
        pokaz();
        return true;
    }
};

} // namespace

TEST(Plan, ListWindowShowsTheRowsOfItsTable)
{
    auto z = wspolnicy();
    QPointer<PlanWspolnikow> plan = new PlanWspolnikow;
    ASSERT_TRUE(plan->init(z));
    ProstaPrzegladarka* p = plan->Przegladarka;
    ASSERT_EQ(p->iloscWierszy(), 3);
    EXPECT_EQ(p->tekst(1, 1), "Kowalski");
    EXPECT_EQ(p->tekst(2, 1), "Żółkiewska");
    EXPECT_EQ(p->tekst(2, 3), "30%");
    EXPECT_EQ(p->tekst(1, 4), "02-01-1980");
    EXPECT_EQ(p->tekst(2, 4), "");
    // Model columns count from 0, so 2 is the third column; the "\r" in its heading has to arrive
    // as "\n" for Qt to break the line.
    EXPECT_EQ(p->model()->headerData(2, Qt::Horizontal).toString().toStdString(), "Udział\nw styczniu");
    EXPECT_EQ(plan->Ramka->childList().size(), 4u);
    // Buttons are found by the third argument of dodaj(), here 342, not by their place in the
    // strip.
    EXPECT_EQ(plan->Ramka->przycisk(342)->caption(), "Drukuj");

    // The browser stands above the button strip and fills the window.
    EXPECT_GE(plan->height() - p->geometry().bottom(), 50);
    EXPECT_GT(p->width(), 700);
    plan->destroy();
    testy::przetworzZdarzenia();
}

TEST(ProstaPrzegladarka, MovesTheAreaWithTheCurrentRowAndSkipsDeletedRows)
{
    auto z = wspolnicy();
    QWidget okno;
    okno.resize(600, 300);
    // The browser is a child of okno, which deletes it when the test ends, so there is no delete
    // here.
    auto* p = new ProstaPrzegladarka(&okno, &okno, {5, 5}, {500, 250}, z);
    p->addColumn("NAZWISKO", 20, "Nazwisko");
    p->create();
    int oznaczone = 0;
    long wybrany = 0;
    p->itemMarked = [&] { ++oznaczone; };
    p->itemSelected = [&] { wybrany = z->numerRekordu(); };

    // Moving the browser moves the table itself, which is why the Return key below reports record
    // 3 through z.
    p->idzDoRekordu(3);
    EXPECT_EQ(z->numerRekordu(), 3);
    EXPECT_GE(oznaczone, 1);
    QTest::keyClick(p, Qt::Key_Return);
    EXPECT_EQ(wybrany, 3);

    // Painting other rows must not leave the area elsewhere.
    EXPECT_EQ(p->tekst(1, 1), "Kowalski");
    EXPECT_EQ(z->numerRekordu(), 3);

    // Record 2 is deleted while record 3 is current, and the new row becomes record 4. The rows
    // shown are then records 1, 3 and 4: still three, but row 2 is now record 3. Row numbers and
    // record numbers part here, so the last row, the third, is record 4.
    z->usun(2);
    z->dodaj({{"NAZWISKO", PADR("Wiśniewski", 30)}});
    p->RefreshAll();
    ASSERT_EQ(p->iloscWierszy(), 3);
    EXPECT_EQ(p->tekst(2, 1), "Nowak");
    EXPECT_EQ(p->biezacyRekord(), 3) << "the current record stays current after a refresh";
    p->skoczNaKoniec();
    EXPECT_EQ(z->numerRekordu(), 4);
}

// A row whose stored number is damaged is shown as it is stored, for the user to see and mend;
// a column computed from it shows why it cannot be, never a number.
TEST(ProstaPrzegladarka, ShowsADamagedNumberAsStoredAndNoAmountFromIt)
{
    auto z = wspolnicy();
    // Becomes record 4. The damaged value carries both the message and the stored text; the plain
    // column shows the text without its leading blanks, the computed one shows the message closed
    // with a full stop.
    z->dodaj({{"NAZWISKO", PADR("Zły", 30)},
              {"UDZIAL01", Wartosc::uszkodzonaLiczba("Zapisana wartość „8.0.0” w tabeli „WSPOLNIK.DBF”, pole "
                                                     "„UDZIAL01”, wiersz 4, nie jest liczbą",
                                                     "     8.0.0")}});
    QWidget okno;
    okno.resize(600, 300);
    auto* p = new ProstaPrzegladarka(&okno, &okno, {5, 5}, {500, 250}, z);
    p->addColumn("NAZWISKO", 20, "Nazwisko");
    p->addColumn("UDZIAL01", 10, "Udział");
    // Asks the field for a number, which record 4 cannot give; the cell must then hold the
    // explanation and no percentage.
    p->addColumn([z] { return Wartosc(STRTRIM(z->pole("UDZIAL01").liczba()) + "%"); }, 10, "Procent");
    p->create();
    ASSERT_EQ(p->iloscWierszy(), 4);
    EXPECT_EQ(p->tekst(1, 2), "50");
    EXPECT_EQ(p->tekst(4, 2), "8.0.0");
    EXPECT_EQ(p->tekst(4, 3), "Zapisana wartość „8.0.0” w tabeli „WSPOLNIK.DBF”, pole „UDZIAL01”, wiersz 4, nie jest "
                              "liczbą.");
}

TEST(Plan, RefusedOpeningBuildsNothing)
{
    int zapytano = 0;
    // The hook is static and holds a reference to the local counter, so it must be cleared before
    // this test returns or a later window would call into a dead variable.
    Plan::ustawPrzelaczanie([&](Plan&) {
        ++zapytano;
        return false;
    });
    QPointer<PlanWspolnikow> plan = new PlanWspolnikow;
    EXPECT_FALSE(plan->init(wspolnicy()));
    EXPECT_EQ(zapytano, 1);
    EXPECT_EQ(plan->Przegladarka, nullptr);
    Plan::ustawPrzelaczanie({});
    delete plan.data();
}

TEST(Przegladarka, ShowsAnArrayAndFollowsItsCurrentRow)
{
    QWidget okno;
    okno.resize(500, 300);
    auto* p = new Przegladarka(&okno, {5, 5}, {450, 250});
    // Each element is one row. Wartosc counts its elements from 1, so w[1] is the period and w[2]
    // the amount, while the Tablica itself counts from 0.
    p->aArray = std::make_shared<Tablica>(Tablica{Wartosc(Tablica{Wartosc("2026-01"), Wartosc(1200.5)}),
                                                  Wartosc(Tablica{Wartosc("2026-02"), Wartosc(80)})});
    p->addColumn([](const Wartosc& w) { return w[1]; }, 10, "Okres");
    p->addColumn([](const Wartosc& w) { return w[2]; }, 12, "Kwota", 'N');
    p->create();
    EXPECT_EQ(p->iloscWierszy(), 2);
    EXPECT_EQ(p->nPos(), 1);
    // Type 'N' writes 1200.5 with a comma and two decimals but without grouping the thousands;
    // compare 'K' in the money test.
    EXPECT_EQ(p->tekst(1, 2), "1200,50");
    p->down();
    EXPECT_EQ(p->nPos(), 2);
    EXPECT_EQ(p->wiersz()[1].tekst(), "2026-02");
    // The row is added behind the browser's back, straight into the shared array. After
    // refreshAll() the count is 3 and the position stays on row 2 instead of going back to the
    // start.
    p->aArray->push_back(Wartosc(Tablica{Wartosc("2026-03"), Wartosc(0)}));
    p->refreshAll();
    EXPECT_EQ(p->iloscWierszy(), 3);
    EXPECT_EQ(p->nPos(), 2);
}

// A picture cell (a tick, a cross, a file's sheet) is read by its column and what it shows, so a
// screen reader finds no cell without a name.
TEST(Przegladarka, APictureCellIsReadByItsColumnAndWhatItShows)
{
    QWidget okno;
    okno.resize(500, 300);
    auto* p = new Przegladarka(&okno, {5, 5}, {450, 250});
    // A picture cell is an array whose first number picks the picture. The expectations below read
    // 9 as "tak", 24 as "nie" and 6 as "plik".
    const auto obraz = [](int n) { return Wartosc(Tablica{Wartosc(n), Wartosc(1)}); };
    p->aArray = std::make_shared<Tablica>(Tablica{Wartosc(Tablica{obraz(9), obraz(6)}),
                                                  Wartosc(Tablica{obraz(24), Wartosc()}),
                                                  Wartosc(Tablica{Wartosc(), Wartosc()})});
    p->addColumn([](const Wartosc& w) { return w[1]; }, 5, "Kwota\r\ndo opisu", 'B');
    p->addColumn([](const Wartosc& w) { return w[2]; }, 2, "", 'B');
    p->create();
    const auto czytane = [p](int wiersz, int kolumna) {
        return p->model()->data(p->model()->index(wiersz, kolumna), Qt::AccessibleTextRole).toString().toStdString();
    };
    EXPECT_EQ(czytane(0, 0), "Kwota do opisu: tak");
    EXPECT_EQ(czytane(1, 0), "Kwota do opisu: nie");
    // An empty cell is read by its heading alone, with the line break in the heading turned into a
    // space; a picture under an empty heading is read by its own word alone, without a colon.
    EXPECT_EQ(czytane(2, 0), "Kwota do opisu");
    EXPECT_EQ(czytane(0, 1), "plik");
}

TEST(PrzegladarkaEdytowalna, CellsChangeThroughTheirSettersOnly)
{
    QWidget okno;
    okno.resize(500, 300);
    auto* p = new PrzegladarkaEdytowalna(&okno, {5, 5}, {450, 250});
    p->aArray = std::make_shared<Tablica>(Tablica{Wartosc(Tablica{Wartosc("Czynsz"), Wartosc(100)})});
    p->addColumn([](const Wartosc& w) { return w[1]; }, 20, "Opis");
    p->addColumn([](const Wartosc& w) { return w[2]; }, 10, "Kwota", 'N');
    // The setter receives the row by reference, so assigning w[2] changes the array itself. It
    // must refuse before it writes: false has to leave the row as it was.
    p->ustawZwrot(2, [](Wartosc& w, const Wartosc& nowa) {
        if (nowa.jakoLiczba() < 0) return false;
        w[2] = nowa;
        return true;
    });
    p->create();
    std::vector<std::pair<int, int>> edycje;
    p->edytuj = [&](int w, int k) { edycje.emplace_back(w, k); };

    EXPECT_TRUE(p->zmienKomorke(1, 2, Wartosc(250)));
    EXPECT_EQ((*p->aArray)[0][2].liczba(), 250.0);
    EXPECT_FALSE(p->zmienKomorke(1, 2, Wartosc(-5))) << "the setter refuses";
    EXPECT_FALSE(p->zmienKomorke(1, 1, Wartosc("Prąd"))) << "a column without a setter is read-only";
    // Only the accepted change is reported to edytuj; the refused amount and the read-only column
    // leave no entry.
    EXPECT_EQ(edycje, (std::vector<std::pair<int, int>>{{1, 2}}));

    p->dodajWiersz();
    EXPECT_EQ(p->iloscWierszy(), 1) << "a fixed number of rows";
    // dodajWiersz() adds nothing until this flag is set, and the new row's content comes from
    // pustyWiersz. The position then moves to the added row.
    p->lZmiennaIloscWierszy = true;
    p->pustyWiersz = [] { return Wartosc(Tablica{Wartosc(""), Wartosc(0)}); };
    p->dodajWiersz();
    EXPECT_EQ(p->iloscWierszy(), 2);
    EXPECT_EQ(p->nPos(), 2);
}

// What the user types into a cell reaches the column's setter: a number as a number, in
// the Polish way, anything else as the text typed, never as a silent zero.
TEST(PrzegladarkaEdytowalna, TypedTextReachesTheSetterAndMoneyShowsTwoDecimals)
{
    QWidget okno;
    okno.resize(500, 300);
    auto* p = new PrzegladarkaEdytowalna(&okno, {5, 5}, {450, 250});
    p->aArray = std::make_shared<Tablica>(Tablica{Wartosc(Tablica{Wartosc("Styczeń"), Wartosc(5652.0)})});
    p->addColumn([](const Wartosc& w) { return w[1]; }, 20, "Miesiąc");
    p->addColumn([](const Wartosc& w) { return w[2]; }, 10, "Podstawa", 'K');
    std::vector<Wartosc> podane;
    // Records the value before deciding, so that the loop can also inspect what a refused entry
    // delivered.
    p->ustawZwrot(2, [&](Wartosc& w, const Wartosc& nowa) {
        podane.push_back(nowa);
        if (!nowa.jestLiczba()) return false;
        w[2] = nowa;
        return true;
    });
    p->create();
    EXPECT_EQ(p->tekst(1, 2), "5 652,00");
    // The same cell as tekst(1, 2): model row 0, column 1.
    const QModelIndex komorka = p->model()->index(0, 1);
    EXPECT_EQ(p->model()->data(komorka, Qt::EditRole).toString(), "5652,00") << "edited without the groups";

    struct Przypadek {
        const char* wpisane;
        bool przyjete;
        Wartosc podana;
        const char* pokazane;
    };
    // The cases run in order on one cell, so each refused entry expects the amount left by the
    // last accepted one, "4 694,40". "12,5zł" must arrive whole as text, not as 12,5; blanks
    // around a number and a decimal point are accepted; minus zero shows without its sign.
    for (const Przypadek& c : {Przypadek{"4 694,40", true, Wartosc(4694.40), "4 694,40"},
                               Przypadek{"abc", false, Wartosc("abc"), "4 694,40"},
                               Przypadek{"12,5zł", false, Wartosc("12,5zł"), "4 694,40"},
                               Przypadek{" 1234567.5 ", true, Wartosc(1234567.5), "1 234 567,50"},
                               Przypadek{"-0", true, Wartosc(-0.0), "0,00"}}) {
        SCOPED_TRACE(c.wpisane);
        podane.clear();
        EXPECT_EQ(p->model()->setData(komorka, QString::fromUtf8(c.wpisane), Qt::EditRole), c.przyjete);
        // The setter runs exactly once per entry, refused or not; the assertion also guards the
        // reads of podane[0] below.
        ASSERT_EQ(podane.size(), 1u);
        EXPECT_EQ(podane[0].jestLiczba(), c.podana.jestLiczba());
        if (c.podana.jestLiczba())
            EXPECT_DOUBLE_EQ(podane[0].liczba(), c.podana.liczba());
        else
            EXPECT_EQ(podane[0].tekst(), c.podana.tekst());
        EXPECT_EQ(p->tekst(1, 2), c.pokazane);
    }
}

TEST(PrzegladarkaEdytowalna, ADropDownCellWritesTheChosenValueIntoItsRowElement)
{
    QWidget okno;
    okno.resize(500, 300);
    auto* p = new PrzegladarkaEdytowalna(&okno, {5, 5}, {450, 250});
    p->aArray = std::make_shared<Tablica>(Tablica{Wartosc(Tablica{Wartosc("Styczeń"), Wartosc(0)}),
                                                  Wartosc(Tablica{Wartosc("Luty"), Wartosc(1)})});
    const char* const opisy[] = {"zero", "jeden", "dwa"};
    p->addColumn([](const Wartosc& w) { return w[1]; }, 10, "Miesiąc");
    // The stored number is an index into opisy, so it must stay between 0 and 2.
    p->addColumn([&opisy](const Wartosc& w) { return Wartosc(opisy[static_cast<int>(w[2].jakoLiczba())]); }, 10,
                 "Wybór");
    // A null result means that the cell has no drop-down; here only column 2 has one.
    p->edytorKomorki = [p, &opisy](int wiersz, int kolumna) -> std::shared_ptr<KomorkaZwijana> {
        if (kolumna != 2) return nullptr;
        auto k = std::make_shared<KomorkaZwijana>(*p, wiersz, kolumna);
        // With this shift the third entry, "dwa", is stored as 2 and a stored 1 opens on "jeden",
        // so the stored values agree with the indexes of opisy.
        k->nShift = -1;
        for (const char* o : opisy)
            k->addItem(o);
        k->ustawZwrot(wiersz, 2);
        // wiersz counts from 1 and the array from 0, hence the subtraction; the element after it
        // counts from 1 again.
        k->ustawDana((*p->aArray)[static_cast<std::size_t>(wiersz - 1)][2]);
        return k;
    };
    p->create();
    std::vector<std::pair<int, int>> edycje;
    p->edytuj = [&](int w, int k) { edycje.emplace_back(w, k); };
    okno.show();

    EXPECT_EQ(p->otworzKomorke(1, 1), nullptr);
    // The user opens the cell: a drop-down on the row's present choice; picking "dwa" writes 2.
    p->edit(p->model()->index(1, 1));
    auto* lista = p->findChild<QComboBox*>();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->count(), 3);
    EXPECT_EQ(lista->currentText(), "jeden");
    lista->setCurrentIndex(2);
    // Choosing an entry changes only the combo box; this signal makes the view take the value over
    // into the row, as leaving the editor would.
    emit p->itemDelegate()->commitData(lista);
    EXPECT_EQ((*p->aArray)[1][2].jakoLiczba(), 2.0);
    EXPECT_EQ(p->tekst(2, 2), "dwa");
    EXPECT_EQ(edycje, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ((*p->aArray)[0][2].jakoLiczba(), 0.0) << "other rows untouched";
}

namespace {

// A list window whose actions record that they ran: "Nowy" with F2, "Edytuj" and "Popraw"
// both run on the browser's item selection, "Wyjście", and a button without a caption.
class PlanZUprawnieniami : public Plan {
public:
    std::vector<std::string> wykonane;

    void init()
    {
        Init(nullptr, {600, 300}, "Kontrahenci");
        auto z = wspolnicy();
        Przegladarka = new ProstaPrzegladarka(drawingArea(), this, {5, 57}, {}, z);
        WorkSpace = z;
        Przegladarka->addColumn("NAZWISKO", 20, "Nazwisko");
        Przegladarka->create();
        Ramka = new RamkaPrzyciskow(drawingArea());
        // Records the caption exactly as given, blanks included: " Edytuj " is what the cases
        // expect in wykonane, although the right asked for and the message name "Edytuj".
        auto zapisz = [this](PrzyciskZIkona& p) { wykonane.push_back(p.caption()); };
        Ramka->dodaj("Nowy", 6, 1, zapisz)->ustawSkrotKlawiszowy(65649);
        // Two different ties to the selection. With all rights granted, selecting a row runs this
        // button's action and not that of "Popraw", yet the rights of both are asked, in this
        // order.
        wyborPrzyciskiem(Ramka->dodaj(" Edytuj ", 8, 2, zapisz));
        Ramka->dodaj("Popraw", 8, 3, zapisz)->wyborPrzegladarki = true;
        Ramka->dodaj("Wyjście", 5, 4, zapisz);
        Ramka->dodaj("", 0, 5, [this](PrzyciskZIkona&) { wykonane.push_back("(bez podpisu)"); });
        Ramka->rozmiesc();
        pokaz();
    }
};

const std::string ODMOWA = "Nie posiadasz wystarczających uprawnień aby skorzystać z opcji:\r";

// The same text serves as the right put to the check and as the end of the refusal message. It
// contains the window's title, so it must change together with the title given to Init.
std::string wywolanie(const std::string& funkcja)
{
    return "Wywołanie w oknie \"Kontrahenci\" funkcji \"" + funkcja + "\"";
}

} // namespace

// The network version asks the user's rights wherever a list window's action is activated:
// a click, the button's shortcut, the browser's selection tied to buttons. A refused action
// does not run; the single-user version asks nothing.
TEST(UprawnieniaAkcji, RefusedActionsDoNotRunWhicheverWayTheyAreActivated)
{
    enum class Sposob { Klik, Skrot, WyborEnter, WyborDwuklik };
    struct Przypadek {
        const char* opis;
        bool siec;
        std::vector<std::string> dozwolone; // functions the user may call
        Sposob sposob;
        int przycisk;                    // the button clicked (Klik)
        std::vector<std::string> odmowy; // the functions named in the messages, in order
        std::vector<std::string> wykonane;
    };
    // A selection tied to two buttons runs only if both are allowed: with "Edytuj" granted and
    // "Popraw" refused nothing runs, and only the refused one is named. "Wyjście" and the button
    // without a caption run with no rights at all.
    const Przypadek przypadki[] = {
        {"klik bez prawa", true, {}, Sposob::Klik, 1, {"Nowy"}, {}},
        {"klik z prawem", true, {"Nowy"}, Sposob::Klik, 1, {}, {"Nowy"}},
        {"skrót bez prawa", true, {"Edytuj"}, Sposob::Skrot, 0, {"Nowy"}, {}},
        {"skrót z prawem", true, {"Nowy"}, Sposob::Skrot, 0, {}, {"Nowy"}},
        {"Wyjście nigdy nie pytane", true, {}, Sposob::Klik, 4, {}, {"Wyjście"}},
        {"przycisk bez podpisu nigdy nie pytany", true, {}, Sposob::Klik, 5, {}, {"(bez podpisu)"}},
        {"wybór: oba powiązane przyciski odmówione", true, {}, Sposob::WyborEnter, 0, {"Edytuj", "Popraw"}, {}},
        {"wybór: jeden z dwóch odmówiony", true, {"Edytuj"}, Sposob::WyborDwuklik, 0, {"Popraw"}, {}},
        {"wybór z prawami", true, {"Edytuj", "Popraw"}, Sposob::WyborEnter, 0, {}, {" Edytuj "}},
        {"jednostanowiskowa: klik", false, {}, Sposob::Klik, 1, {}, {"Nowy"}},
        {"jednostanowiskowa: skrót", false, {}, Sposob::Skrot, 0, {}, {"Nowy"}},
        {"jednostanowiskowa: wybór", false, {}, Sposob::WyborEnter, 0, {}, {" Edytuj "}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::vector<std::string> zapytane;
        // Set anew for each case, because the function refers to that case's list and to the local
        // zapytane.
        KontrolaUzytkownikow::ustawSprawdzenie([&](const std::string& prawo) {
            zapytane.push_back(prawo);
            for (const auto& d : p.dozwolone)
                if (prawo == wywolanie(d)) return true;
            return false;
        });
        Siec::ustawWersjeSieciowa(p.siec);
        testy::SkryptowanyRozmowca rozmowca;
        // The refusals are announced before the action, in the order they should appear;
        // wszystkiePokazane() later confirms that none was left out.
        for (const auto& o : p.odmowy) rozmowca.oczekujNiepowodzenia(ODMOWA + wywolanie(o));

        QPointer<PlanZUprawnieniami> plan = new PlanZUprawnieniami;
        plan->init();
        switch (p.sposob) {
        case Sposob::Klik: plan->Ramka->przycisk(p.przycisk)->click(); break;
        case Sposob::Skrot:
            // Qt fires a shortcut only in the active window, so the case waits for activation
            // before pressing F2. The key goes to the browser, not to the button, as it would with
            // the list in focus.
            plan->activateWindow();
            QApplication::setActiveWindow(plan);
            ASSERT_TRUE(QTest::qWaitForWindowActive(plan));
            QTest::keyClick(plan->Przegladarka, Qt::Key_F2);
            break;
        case Sposob::WyborEnter: QTest::keyClick(plan->Przegladarka, Qt::Key_Return); break;
        case Sposob::WyborDwuklik: {
            auto* p = plan->Przegladarka;
            // Emits the view's own signal for the first row, which needs no mouse position.
            emit p->doubleClicked(p->model()->index(0, 0));
            break;
        }
        }
        EXPECT_EQ(plan->wykonane, p.wykonane);
        EXPECT_TRUE(rozmowca.wszystkiePokazane());
        if (!p.siec) {
            // An empty list proves that the single-user version never consulted the check, not
            // merely that it was answered favourably.
            EXPECT_TRUE(zapytane.empty());
        }
        plan->destroy();
        // Carries out the pending deletions, so that the next case does not start with this window
        // still alive.
        testy::przetworzZdarzenia();
    }
    // The mode is shared by the whole test program; left on, it would make later tests ask for
    // rights.
    Siec::ustawWersjeSieciowa(false);
    KontrolaUzytkownikow::zakoncz();
}

} // namespace testy_przegladarki
