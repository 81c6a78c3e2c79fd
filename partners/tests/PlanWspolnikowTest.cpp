// The partners list and the owner's data over a temporary data root, headless: the share
// column and warning strip, the buttons, the delete that checks the shares again, and which
// window the owner's data opens for no row, one row and several.

#include "PlanWspolnikow.h"
#include "PlanWlasciciela.h"

#include "EdycjaWspolnikow.h"
#include "Firma.h"
#include "HyperLacze.h"
#include "Katalog.h"
#include "OtwieranieZbiorow.h"
#include "ProstaPrzegladarka.h"
#include "PrzyciskZIkona.h"
#include "RamkaPrzyciskow.h"
#include "RejestrKlas.h"
#include "SkrotyKlawiszowe.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "Tekst.h"
#include "XbpStaticScalable.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>

#include "ObrazyTestow.h"

#include <gtest/gtest.h>

namespace testy_plan_wspolnikow {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;

// One partner as a test states it, turned into a stored row by dopisz. Leaving out marzec stores
// an empty text, so that partner's March keeps the share of its 1st.
struct WspolnikPlanu {
    const char* nazwisko;
    double udzial;           // every month's share on its 1st
    const char* marzec = ""; // the changes of March, "day=share;..."
};

// Every test starts with its own empty partner table for 2026 and accounting month March. Rows
// have to be added with dopisz before the list is opened, because the tests read the shares and
// the warning strip right after PlanWspolnikow::nowe().
class ListaWspolnikow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The trailing slash matters: file names are appended directly, so the table path becomes
        // ".../2026/WSPOLNIK".
        const std::string rok = tmp.path().toStdString() + "/2026/";
        QDir().mkpath(QString::fromStdString(rok));
        Z::ustaw("KatalogKorzenia", tmp.path().toStdString() + "/");
        Z::ustaw("KatalogDanych", rok);
        Z::ustaw("RokKsiegowy", 2026);
        Z::ustaw("MiesiacKsiegowy", 3);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // missing table. TearDown is still called.
        ASSERT_TRUE(XDLCREATE(rok + "WSPOLNIK", "WSPOLNIK"));
        zainstalujOtwieranieTabel();
        EdycjaWspolnikow::zapomnijKlase();
        PlanWspolnikow::initClass();
        firma(false);
    }
    void TearDown() override
    {
        // Windows go first, while their tables are open and the public variables are set, and the
        // pending events are run next. Only then are the opener removed, the pool closed and the
        // variables cleared; the reverse order would take the data away from windows still
        // standing.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = dynamic_cast<OknoNormalne*>(w)) o->destroy();
        testy::przetworzZdarzenia();
        ustawOtwieraczZbiorow({});
        PULAZBIOROW().zamknijWszystkie();
        Z::wyczysc();
    }

    // Replaces the current company. RYCZALT is stored as the opposite of the argument, so
    // firma(true) is a company with the tax book and firma(false) one on the lump sum. Call it
    // before opening the list whose buttons are to be checked.
    void firma(bool pkpir)
    {
        auto f = std::make_shared<Firma>();
        f->ustawPole("RYCZALT", Wartosc(!pkpir));
        f->ustawPole("FORMA_PRAW", Wartosc("F"));
        Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
    }

    // Appends one partner and returns its record number, which tests use to move the list to that
    // row. The area is opened and closed here, so the list opens the table for itself. First name
    // and PESEL are the same for every partner; only the surname and shares tell rows apart.
    long dopisz(const WspolnikPlanu& w)
    {
        EXPECT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        auto& o = biezacyObszar();
        o.dopisz();
        o.ustawPole("NAZWISKO", Wartosc(w.nazwisko));
        o.ustawPole("IMIE", Wartosc("Jan"));
        o.ustawPole("PESEL", Wartosc("44051401359"));
        // Columns run from UDZIAL01 to UDZIAL12, so months below ten need the leading zero: m = 3
        // gives "UDZIAL03".
        for (int m = 1; m <= 12; ++m)
            o.ustawPole("UDZIAL" + std::string(m < 10 ? "0" : "") + std::to_string(m), Wartosc(w.udzial));
        o.ustawPole("ZMIANA03", Wartosc(w.marzec));
        o.zapisz();
        // Read before ZAMKNIJZBIOR, while the appended row is still the current one of the open
        // area.
        const long numer = static_cast<long>(o.numerRekordu());
        o.odblokujRekordy();
        ZAMKNIJZBIOR();
        return numer;
    }

    // Reads one column from the first row to the last, as displayed. Rows are counted from 1, and
    // the padding is trimmed so that cells compare equal to plain literals.
    static std::vector<std::string> kolumna(const PlanWspolnikow& p, int k)
    {
        std::vector<std::string> w;
        for (int i = 1; i <= p.Przegladarka->iloscWierszy(); ++i)
            w.push_back(ALLTRIM(p.Przegladarka->tekst(i, k)));
        return w;
    }

    // Captions keep the order of childList, the same order the button test relies on when it picks
    // buttons by index.
    static std::vector<std::string> przyciski(const PlanWspolnikow& p)
    {
        std::vector<std::string> w;
        for (const PrzyciskZIkona* b : p.Ramka->childList())
            w.push_back(b->caption());
        return w;
    }

    // Qt's isVisible is true only when the parents are shown too, so a true result also means that
    // the list window itself is on the screen. The list must hold at least one strip, shown or
    // hidden, for front() to be valid.
    static bool ostrzezenie(const PlanWspolnikow& p) { return p.paskiInformacji().front()->isVisible(); }

    // Destroyed with the fixture object, after TearDown has closed the tables, and the directory
    // is deleted with it.
    QTemporaryDir tmp;
};

} // namespace

TEST(UdzialyWspolnikow, SharesInWords)
{
    struct Przypadek {
        std::array<double, 12> udzialy;
        std::array<std::string, 12> zmiany;
        const char* opis;
    };
    // The same 50 in all twelve months; cases built on it differ only by their changes within a
    // month.
    std::array<double, 12> staly;
    staly.fill(50);
    std::array<double, 12> odLutego;
    odLutego.fill(0);
    // Only January differs, which checks that a period of one whole month reads "w styczniu" and
    // that a share of 0 is still spelled out.
    odLutego[0] = 100;
    // March's "15=30" runs on into April to June, which start at 30 as well, so the text has one
    // period from 15 March to June. July starts at 40 and has 45 from the 20th, and August is back
    // at 40. August's "45" has no day and leaves no trace in the text.
    std::array<double, 12> lipiec{50, 50, 50, 30, 30, 30, 40, 40, 40, 40, 40, 40};
    // A change lasts at most to the end of its month, since the next month starts from its own
    // share: "15=30" in March gives 30 until the end of March and 50 again from April. With
    // "15=30;16=50" the 50 from 16 March joins the equal months after it.
    const Przypadek przypadki[] = {
        {staly, {}, "50% od stycznia do grudnia"},
        {staly,
         {"", "", "15=30", "", "", "", "", "", "", "", "", ""},
         "50% od stycznia do 14 marca, 30% od 15 marca do marca"
         ", 50% od kwietnia do grudnia"},
        {odLutego, {}, "100% w styczniu, 0% od lutego do grudnia"},
        {lipiec,
         {"", "", "15=30", "", "", "", "20=45", "45", "", "", "", ""},
         "50% od stycznia do 14 marca, 30% od 15 marca do czerwca, 40% od lipca do 19 lipca, 45% od 20 lipca do lipca, "
         "40% od sierpnia do grudnia"},
        // A single day reads as that day; a day the month does not have is passed over.
        {staly,
         {"", "", "15=30;16=50", "", "", "", "", "", "", "", "", ""},
         "50% od stycznia do 14 marca, 30% w dniu 15 marca, "
         "50% od 16 marca do grudnia"},
        {staly, {"", "31=20", "", "", "", "", "", "", "", "", "", ""}, "50% od stycznia do grudnia"},
    };
    // This test has no fixture, so it sets the accounting year itself and clears the public
    // variables once the loop is done.
    Z::ustaw("RokKsiegowy", 2026);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(PlanWspolnikow::OpisUdzialowNaturalnie(p.udzialy, p.zmiany), p.opis);
    }
    Z::wyczysc();
    EXPECT_EQ(PlanWspolnikow::UdzialSlownie(50), "50%");
    // A share that does not end is cut to six decimals, with a decimal comma.
    EXPECT_EQ(PlanWspolnikow::UdzialSlownie(1.0 / 3 * 100), "33,333333%");
    EXPECT_EQ(LEFT(PlanWspolnikow::UdzialSlownie(12.5), 2), "12");
    // Five characters leave room for one decimal and the "%", so the six decimals seen above are
    // not padded with zeros here.
    EXPECT_EQ(LEN(PlanWspolnikow::UdzialSlownie(12.5)), 5u);
}

// The list over one, two and three partners: the share column, and the warning strip shown
// exactly while the shares do not add up on some day, its link telling the first failing day.
TEST_F(ListaWspolnikow, ShareColumnAndWarningStripOverOneTwoAndThreePartners)
{
    // One table content with what the list must show for it: a share text per partner in row
    // order, and the first failing day with its sum. suma is read only when bladDnia is set.
    struct Przypadek {
        std::vector<WspolnikPlanu> wspolnicy;
        std::vector<std::string> udzialy;
        Data bladDnia; // the first failing day, none when the shares add up
        const char* suma = "";
    };
    // The March cases in numbers: from the 15th, 30 + 45 + 25 is still 100, while 30 + 25 + 25 is
    // 80, although 1 March adds up to 100 in both. Sums below and above 100 both fail, as 50 + 30
    // = 80 and 3 x 40 = 120 show, and then from 1 January.
    const Przypadek przypadki[] = {
        {{{"Kowalski", 100}}, {"100%"}, {}},
        {{{"Kowalski", 60}, {"Nowak", 40}}, {"60%", "40%"}, {}},
        {{{"Kowalski", 50}, {"Nowak", 30}}, {"50%", "30%"}, Data(2026, 1, 1), "80,00%"},
        {{{"Kowalski", 50}, {"Nowak", 25}, {"Wiśniewski", 25}}, {"50%", "25%", "25%"}, {}},
        {{{"Kowalski", 33.33}, {"Nowak", 33.33}, {"Wiśniewski", 33.34}}, {"33,33%", "33,33%", "33,34%"}, {}},
        // Changes within a month that keep the sum: no warning.
        {{{"Kowalski", 50, "15=30"}, {"Nowak", 25, "15=45"}, {"Wiśniewski", 25}},
         {"50% od stycznia do 14 marca, 30% od 15 marca do marca, 50% od kwietnia do grudnia",
          "25% od stycznia do 14 marca, 45% od 15 marca do marca, 25% od kwietnia do grudnia", "25%"},
         {}},
        // A change within a month alone breaks the sum from its day, though every month
        // still starts at 100 %.
        {{{"Kowalski", 50, "15=30"}, {"Nowak", 25}, {"Wiśniewski", 25}},
         {"50% od stycznia do 14 marca, 30% od 15 marca do marca, 50% od kwietnia do grudnia", "25%", "25%"},
         Data(2026, 3, 15),
         "80,00%"},
        {{{"Kowalski", 40}, {"Nowak", 40}, {"Wiśniewski", 40}}, {"40%", "40%", "40%"}, Data(2026, 1, 1), "120,00%"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.udzialy.front() + " x" + std::to_string(p.wspolnicy.size()));
        const bool blad = !p.bladDnia.pusta();
        // The pool lets go of the table before its file is removed and created anew. Without this
        // each case would also hold the partners of the cases before it.
        PULAZBIOROW().zamknijWszystkie();
        QFile::remove(QString::fromStdString(Z::pobierz("KatalogDanych").jakoTekst() + "WSPOLNIK.DBF"));
        ASSERT_TRUE(XDLCREATE(Z::pobierz("KatalogDanych").jakoTekst() + "WSPOLNIK", "WSPOLNIK"));
        for (const auto& w : p.wspolnicy)
            dopisz(w);
        QPointer<PlanWspolnikow> plan = PlanWspolnikow::nowe();
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->title(), "Wspólnicy");
        EXPECT_EQ(kolumna(*plan, 6), p.udzialy);
        EXPECT_EQ(ostrzezenie(*plan), blad);
        // Odleglosc is the room given to the strip: 30 while it is shown, 0 otherwise.
        EXPECT_EQ(plan->Odleglosc, blad ? 30 : 0);
        // Several cases write to the same picture, so the last matching one remains, the one with
        // the long share descriptions.
        if (p.wspolnicy.size() == 3 && !blad)
            plan->grab().save(testy::plikObrazu("jx_plan_wspolnikow_udzialy.png"));
        if (blad) {
            testy::SkryptowanyRozmowca r;
            // The notice is announced before the click, because the click is what brings it up.
            r.oczekujPowiadomienia("Błąd udziałów w dniu " + DTOC(p.bladDnia) + ". Suma " + p.suma);
            plan->laczeOstrzezenia()->kliknij();
            EXPECT_TRUE(r.wszystkiePokazane());
        }
        // The list has to be gone before the next case closes the pool and deletes the table under
        // it.
        plan->destroy();
        testy::przetworzZdarzenia();
    }
}

// A check run elsewhere (the editor's save) reaches the strip when the list next gains the
// focus; showing a shown strip changes nothing.
TEST_F(ListaWspolnikow, TheStripFollowsTheLastCheckWhenTheListGainsTheFocus)
{
    dopisz({"Kowalski", 50});
    dopisz({"Nowak", 50});
    QPointer<PlanWspolnikow> plan = PlanWspolnikow::nowe();
    ASSERT_TRUE(plan);
    EXPECT_FALSE(ostrzezenie(*plan));
    // Stands in for a check made elsewhere. The stored shares still add up to 50 + 50 = 100, so
    // only this flag can bring the strip up.
    PlanWspolnikow::lUdzialyWspolnikowNieSumujaSie = true;
    EXPECT_FALSE(ostrzezenie(*plan)) << "until the list gains the focus";
    plan->setInputFocus();
    EXPECT_TRUE(ostrzezenie(*plan));
    plan->setInputFocus();
    EXPECT_EQ(plan->Odleglosc, 30) << "a shown strip is not added twice";
    // Measured while the strip is shown, to compare with the height after it goes.
    const int wysokoscZPaskiem = plan->Przegladarka->height();
    PlanWspolnikow::lUdzialyWspolnikowNieSumujaSie = false;
    plan->setInputFocus();
    EXPECT_FALSE(ostrzezenie(*plan));
    EXPECT_EQ(plan->Odleglosc, 0);
    EXPECT_GT(plan->Przegladarka->height(), wysokoscZPaskiem) << "the browser takes the strip's room back";
}

// Deleting a partner checks the shares again, so the strip never describes partners that
// are gone; a "no" keeps the row.
TEST_F(ListaWspolnikow, DeleteAsksThenChecksTheSharesAgain)
{
    dopisz({"Kowalski", 50});
    dopisz({"Nowak", 50});
    dopisz({"Wiśniewski", 10});
    QPointer<PlanWspolnikow> plan = PlanWspolnikow::nowe();
    ASSERT_TRUE(plan);
    ASSERT_TRUE(ostrzezenie(*plan)) << "110% on every day";

    // Record 3 is Wiśniewski, since the table was new and the partners were appended in order.
    plan->Przegladarka->idzDoRekordu(3);
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(PlanWspolnikow::PYTANIE_USUNIECIA, false);
        plan->usun();
        EXPECT_TRUE(r.wszystkiePokazane());
    }
    EXPECT_EQ(kolumna(*plan, 1).size(), 3u);
    EXPECT_TRUE(ostrzezenie(*plan));
    EXPECT_EQ(plan->WorkSpace->numerRekordu(), 1) << "the list goes to its first row with either answer";

    // The refused delete moved the list to its first row, so the third has to be chosen again;
    // otherwise Kowalski would be deleted.
    plan->Przegladarka->idzDoRekordu(3);
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(PlanWspolnikow::PYTANIE_USUNIECIA, true);
        plan->usun();
        EXPECT_TRUE(r.wszystkiePokazane());
    }
    // With Wiśniewski's 10 gone, 50 + 50 gives 100 and the strip has to disappear.
    EXPECT_EQ(kolumna(*plan, 1), (std::vector<std::string>{"Kowalski", "Nowak"}));
    EXPECT_FALSE(ostrzezenie(*plan)) << "the delete mended the sum and the strip says so at once";
    EXPECT_FALSE(PlanWspolnikow::lUdzialyWspolnikowNieSumujaSie);

    plan->Przegladarka->idzDoRekordu(2);
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(PlanWspolnikow::PYTANIE_USUNIECIA, true);
        plan->usun();
    }
    EXPECT_TRUE(ostrzezenie(*plan)) << "50% left";
    plan->grab().save(testy::plikObrazu("jx_plan_wspolnikow.png"));

    // The last row gone, then a delete on an empty list does nothing and asks nothing.
    {
        testy::SkryptowanyRozmowca r;
        // One question is scripted for two deletes: the first removes Kowalski, the last row, and
        // the second finds the list empty and must not ask.
        r.oczekujPytania(PlanWspolnikow::PYTANIE_USUNIECIA, true);
        plan->usun();
        plan->usun();
        EXPECT_TRUE(r.wszystkiePokazane());
    }
    EXPECT_TRUE(kolumna(*plan, 1).empty());
}

// The buttons in their order and keys; "Księguj ZUS" only for a company keeping the tax book.
TEST_F(ListaWspolnikow, ButtonsFollowTheTaxBookAndThePrintMenuPopsUpAtDrukuj)
{
    dopisz({"Kowalski", 100});
    for (bool pkpir : {false, true}) {
        SCOPED_TRACE(pkpir);
        // Set before the list opens; each pass builds a new list for its own kind of company.
        firma(pkpir);
        QPointer<PlanWspolnikow> plan = PlanWspolnikow::nowe();
        ASSERT_TRUE(plan);
        std::vector<std::string> oczekiwane{"Nowy", "Edytuj", "Drukuj", "Stawki", "Usuń"};
        // Index 3 puts the button between "Drukuj" and "Stawki". The three leading spaces belong
        // to the caption.
        if (pkpir) oczekiwane.insert(oczekiwane.begin() + 3, "   Księguj ZUS");
        EXPECT_EQ(przyciski(*plan), oczekiwane);
        const PrzyciskZIkona* usun = plan->Ramka->childList().back();
        EXPECT_EQ(usun->numer, 1636);
        if (!pkpir) plan->grab().save(testy::plikObrazu("jx_plan_wspolnikow_przyciski.png"));

        plan->Drukuj();
        ASSERT_NE(plan->menuDrukowania(), nullptr);
        std::vector<std::string> pozycje;
        for (QAction* a : plan->menuDrukowania()->actions())
            pozycje.push_back(a->text().toStdString());
        EXPECT_EQ(pozycje, (std::vector<std::string>{"Drukuj zestawienie", "Drukuj dane wspólnika"}));
        // "Drukuj" has index 2 in both passes, because the optional button comes after it.
        const QWidget* drukuj = plan->Ramka->childList()[2];
        // A popup's position is in screen coordinates, so the button's top left corner is mapped
        // to the screen before comparing.
        EXPECT_EQ(plan->menuDrukowania()->pos(), drukuj->mapToGlobal(QPoint(0, 0)));
        plan->menuDrukowania()->hide();

        // The print and rate libraries are not in the program: the user is told so.
        testy::SkryptowanyRozmowca r;
        // The three notices are listed in the order in which the calls below bring them up.
        r.oczekujPowiadomienia("Funkcja \"Drukuj zestawienie\" nie jest jeszcze dostępna w tej wersji programu.");
        r.oczekujPowiadomienia("Funkcja \"Drukuj dane wspólnika\" nie jest jeszcze dostępna w tej wersji programu.");
        r.oczekujPowiadomienia("Funkcja \"Stawki\" nie jest jeszcze dostępna w tej wersji programu.");
        plan->menuDrukowania()->actions()[0]->trigger();
        plan->menuDrukowania()->actions()[1]->trigger();
        plan->stawkiIWspolczynniki();
        EXPECT_TRUE(r.wszystkiePokazane());

        // The posting of the contributions gets the button that was pressed.
        if (pkpir) {
            // Static, so that the lambda handed to the class registry can write to them without
            // capturing locals. They keep their values between runs and are therefore reset below.
            static PrzyciskZIkona* nacisniety = nullptr;
            static std::string wspolnik;
            nacisniety = nullptr;
            wspolnik.clear();
            // A substitute for the posting class: it records the button it was given and the
            // partner on the current row, then returns no object. It is unregistered after the
            // checks so that it does not stay in the shared registry.
            RejestrKlas::instancja().zarejestruj("KsiegowanieZUS", [](Argumenty a) -> ObiektPtr {
                if (!a.empty() && a[0].jestObiektem())
                    if (auto o = std::dynamic_pointer_cast<ObiektPrzycisku>(a[0].obiekt())) nacisniety = o->przycisk();
                // It posts for the partner of the selected area's current row.
                if (SELECT() != 0 && !biezacyObszar().eof() && biezacyObszar().maPole("NAZWISKO"))
                    wspolnik = RTRIM(biezacyObszar().pole("NAZWISKO").jakoTekst());
                return nullptr;
            });
            PrzyciskZIkona* ksieguj = plan->Ramka->childList()[3];
            ASSERT_EQ(ksieguj->caption(), "   Księguj ZUS");
            // Moves the selection away from the list's table. Reading "Kowalski" afterwards shows
            // that pressing the button selects the list's own area before the posting starts.
            DBSELECTAREA(0);
            ksieguj->nacisnij();
            EXPECT_EQ(nacisniety, ksieguj);
            EXPECT_EQ(wspolnik, "Kowalski");
            RejestrKlas::instancja().usun("KsiegowanieZUS");
        }
        plan->destroy();
        testy::przetworzZdarzenia();
    }
}

// "Nowy" and "Edytuj" open the one partner editor with the list's table and row.
TEST_F(ListaWspolnikow, NewAndEditOpenThePartnerEditor)
{
    dopisz({"Kowalski", 50});
    const long nowak = dopisz({"Nowak", 50});
    QPointer<PlanWspolnikow> plan = PlanWspolnikow::nowe();
    ASSERT_TRUE(plan);
    // Moves off the first row, so finding Nowak in the editor proves that the chosen row was
    // passed on.
    plan->Przegladarka->idzDoRekordu(nowak);
    plan->Ramka->przycisk(34)->nacisnij();
    // The editor is searched for only when exactly one is open; with none or several the pointer
    // stays null and the assertion below stops the test.
    auto* e = EdycjaWspolnikow::iloscOtwartych() == 1 ? [] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* e = dynamic_cast<EdycjaWspolnikow*>(w)) return e;
        return static_cast<EdycjaWspolnikow*>(nullptr);
    }()
                                                       : nullptr;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->title(), "Edycja danych o wspólnikach");
    EXPECT_EQ(ALLTRIM(e->Pole[EdycjaWspolnikow::NAZWISKO]->pobierzDana().jakoTekst()), "Nowak");
    plan->Ramka->przycisk(33)->nacisnij();
    EXPECT_EQ(EdycjaWspolnikow::iloscOtwartych(), 1) << "one editor at a time";
    e->destroy();
    testy::przetworzZdarzenia();
    // With the first editor destroyed the same button opens one again, so the refusal above came
    // from the open editor.
    plan->Ramka->przycisk(33)->nacisnij();
    EXPECT_EQ(EdycjaWspolnikow::iloscOtwartych(), 1);
}

// The owner's data: an editor for no row or one row, the list for several; an editor
// already open means nothing more opens and nothing is said.
TEST_F(ListaWspolnikow, OwnerDataOpensTheEditorOrTheList)
{
    // Titles of the visible windows. All widgets are searched, not just the top-level ones, so a
    // window placed inside another one is counted too.
    const auto otwarte = [] {
        std::vector<std::string> w;
        for (QWidget* o : QApplication::allWidgets())
            if (auto* n = dynamic_cast<OknoNormalne*>(o); n != nullptr && n->isVisible()) w.push_back(n->title());
        return w;
    };
    // Closes every window between the steps and runs the events, so that one step's windows are
    // not counted in the next.
    const auto zamknij = [] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* o = dynamic_cast<OknoNormalne*>(w)) o->destroy();
        testy::przetworzZdarzenia();
    };
    PlanWlasciciela::zarejestrujKlase();
    const Wartosc argumenty[] = {Wartosc(), Wartosc(false)};
    // Created by name through the registry while the partner table is still empty; the later calls
    // use nowe directly.
    RejestrKlas::instancja().utworz("PlanWlasciciela", Argumenty(argumenty, 2));
    EXPECT_EQ(otwarte(), std::vector<std::string>{"Nowe dane właściciela"});
    {
        testy::SkryptowanyRozmowca r; // a second press while the editor is open: silence
        PlanWlasciciela::nowe(false);
        EXPECT_EQ(otwarte().size(), 1u);
    }
    zamknij();

    dopisz({"Kowalski", 100});
    PlanWlasciciela::nowe(false, Wartosc(3));
    EXPECT_EQ(otwarte(), std::vector<std::string>{"Edycja danych właściciela"});
    for (QWidget* w : QApplication::allWidgets())
        if (auto* e = dynamic_cast<EdycjaWspolnikow*>(w)) {
            // With a single owner row the editor opens on that row and does not allow another to
            // be added.
            EXPECT_FALSE(e->lAllowAdd);
            EXPECT_EQ(ALLTRIM(e->Pole[EdycjaWspolnikow::NAZWISKO]->pobierzDana().jakoTekst()), "Kowalski");
        }
    zamknij();

    // A second row with a share of 0 still leads to the list: the number of rows decides, not the
    // shares.
    dopisz({"Nowak", 0});
    PlanWlasciciela::nowe(false);
    EXPECT_EQ(otwarte(), std::vector<std::string>{"Wspólnicy"});
    RejestrKlas::instancja().usun("PlanWlasciciela");
}

} // namespace testy_plan_wspolnikow
