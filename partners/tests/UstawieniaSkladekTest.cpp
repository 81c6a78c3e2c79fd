// The contribution posting choices and the income-tax return form: each drop-down's items,
// how its items map to the stored values, and the return form's switching of the reliefs
// on the owner editor.

#include "EdycjaWspolnikow.h"
#include "KsiegowanieSkladek.h"
#include "PoleRozliczeniePodatkuDochodowego.h"

#include "Firma.h"
#include "Katalog.h"
#include "OtwieranieZbiorow.h"
#include "PoleZaznaczenia.h"
#include "SrodowiskoQt.h"
#include "Uklad.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "WyborZListy.h"

#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testy_ustawienia_skladek {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;

// Reads the texts through the combo box itself, top to bottom, so one comparison with an expected
// vector checks the wording, the order and the number of items together.
std::vector<std::string> pozycje(const PoleZwijane& p)
{
    std::vector<std::string> t;
    for (int i = 0; i < p.lista()->count(); ++i)
        t.push_back(p.lista()->itemText(i).toStdString());
    return t;
}

// The user picks the item with this text.
class Skladki : public ::testing::Test {
protected:
    // Prepares March 2022 as the current period. A test that needs another year overwrites
    // RokKsiegowy itself; KatalogDanych keeps pointing at the 2022 folder, so an editor opened for
    // 2021 or 2023 still has this one data folder.
    void SetUp() override
    {
        rodzic.resize(800, 600);
        // The owner editor opens the year's WSPOLNIK of a temporary data root.
        ASSERT_TRUE(tmp.isValid());
        // The closing slash matters: table names are appended directly, so rok + "WSPOLNIK" must
        // give ".../2022/WSPOLNIK".
        const std::string rok = tmp.path().toStdString() + "/2022/";
        QDir().mkpath(QString::fromStdString(rok));
        Z::ustaw("KatalogKorzenia", tmp.path().toStdString() + "/");
        Z::ustaw("KatalogDanych", rok);
        Z::ustaw("RokKsiegowy", 2022);
        Z::ustaw("MiesiacKsiegowy", 3);
        ASSERT_TRUE(XDLCREATE(rok + "WSPOLNIK", "WSPOLNIK"));
        zainstalujOtwieranieTabel();
    }
    void TearDown() override
    {
        // Pending events run first, while the table opener, the open tables and the global
        // variables are still there. The tables are closed before the fixture's members go,
        // because the destructor of tmp removes the folder that holds their files.
        testy::przetworzZdarzenia();
        ustawOtwieraczZbiorow({});
        PULAZBIOROW().zamknijWszystkie();
        Z::wyczysc();
    }

    // Puts a new company in oFirma, replacing the one before. With false the field powrotNaPKPiR
    // is left unset rather than stored as false. The tests call this before they make a field or
    // an editor that depends on the company.
    void firma(bool powrot)
    {
        auto f = std::make_shared<Firma>();
        if (powrot) f->ustawPole("powrotNaPKPiR", Wartosc(true));
        Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
    }

    // Parent of the fields that the tests make with a bare new and do not delete. As a member it
    // is destroyed after TearDown, when the global variables are already cleared.
    QWidget rodzic;
    QTemporaryDir tmp;
};

} // namespace

// Positions count from 1 while the expected vector counts from 0, so p.pozycje[0] is the item at
// position 1, the one that reads true.
TEST_F(Skladki, TwoItemChoicesReadTrueForTheFirstItemOnly)
{
    struct Przypadek {
        const char* nazwa;
        PoleZwijane* pole;
        std::vector<std::string> pozycje;
    };
    // The year must be set before a field is made, as the month choice words its second item by
    // it: the 10th for 2021, the 20th for 2022. The loop below runs with 2022 current and still
    // expects "do 10-tego" from the 2021 field, so a list already built must not follow a later
    // change of the year.
    Z::ustaw("RokKsiegowy", 2021);
    auto& zus2021 = (new KsiegowanieZUSdoPKPiR(&rodzic, {10, 100}, {160, 20}))->create(Wartosc(1651));
    auto& fp = (new KsiegowanieFPdoPKPiR(&rodzic, {10, 70}, {160, 20}))->create();
    auto& miesiace2021 = (new SkladkiOdliczaneWDanymMiesiacu(&rodzic, {10, 40}, {160, 20}))->create(Wartosc(1650));
    Z::ustaw("RokKsiegowy", 2022);
    auto& miesiace2022 = (new SkladkiOdliczaneWDanymMiesiacu(&rodzic, {10, 10}, {160, 20}))->create();
    const Przypadek przypadki[] = {
        {"ZUS", &zus2021, {"księgowane do PKPiR", "odliczane od dochodu"}},
        {"FP", &fp, {"księgowane do PKPiR", "dodawane do kosztów w PIT-5"}},
        {"months 2021", &miesiace2021, {"w tym samym miesiącu", "do 10-tego następnego miesiąca"}},
        {"months 2022", &miesiace2022, {"w tym samym miesiącu", "do 20-tego następnego miesiąca"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        EXPECT_EQ(pozycje(*p.pole), p.pozycje);
        p.pole->ustawDana(Wartosc(true));
        EXPECT_EQ(p.pole->currentPos(), 1);
        EXPECT_TRUE(p.pole->pobierzDana().logiczna());
        p.pole->ustawDana(Wartosc(false));
        EXPECT_EQ(p.pole->currentPos(), 2);
        EXPECT_FALSE(p.pole->pobierzDana().logiczna());
        // The box stands on item 2 after the false above, so a true read here can come only from
        // the pick.
        wybierz(*p.pole, p.pozycje[0]);
        EXPECT_TRUE(p.pole->pobierzDana().logiczna()) << "the user's pick reads the same way";
    }
}

// Item 1 sets PKPiR_Z, item 3 sets ZDRO_PIT and item 2 leaves both false. A pair of values is read
// in that order: {false, true} skips item 1 and lands on item 3, while {true, true} stops at item
// 1.
TEST_F(Skladki, TheHealthChoiceMapsItsThreeItemsToTwoColumns)
{
    auto& p = (new KsiegowanieZdrowotneDoPKPiR(&rodzic, {10, 100}, {160, 20}))->create();
    EXPECT_EQ(pozycje(p),
              (std::vector<std::string>{"księgowane do PKPiR", "odliczane od dochodu", "dodawane do kosztów"}));
    struct Przypadek {
        Wartosc wartosc;
        int pozycja; // after setting, from item 2
        bool pkpirZ;
        bool zdroPit;
    };
    const Przypadek przypadki[] = {
        {Wartosc(true), 1, true, false},
        {Wartosc(false), 2, false, false},
        {Wartosc(Tablica{Wartosc(true), Wartosc(true)}), 1, true, false}, // the first element wins
        {Wartosc(Tablica{Wartosc(false), Wartosc(true)}), 3, false, true},
        {Wartosc(Tablica{Wartosc(false), Wartosc(false)}), 2, false, false},
        {Wartosc("księgowane do PKPiR"), 2, false, false}, // a text changes nothing
        {Wartosc(1), 2, false, false},                     // nor does a number
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.pozycja);
        // Each case starts again from item 2, so a value that the field ignores must leave
        // position 2 behind, whatever the case before it chose.
        p.ustawDana(Wartosc(false));
        p.ustawDana(c.wartosc);
        EXPECT_EQ(p.currentPos(), c.pozycja);
        EXPECT_EQ(p.PKPiR_Z(), c.pkpirZ);
        EXPECT_EQ(p.ZDRO_PIT(), c.zdroPit);
        // The plain value carries the first column alone: items 2 and 3 both read false here, and
        // ZDRO_PIT is what tells them apart.
        EXPECT_EQ(p.pobierzDana().logiczna(), c.pkpirZ);
    }
}

TEST_F(Skladki, TheDropDownReachesBelowItsRowAndLeavesTheClosedBoxOnIt)
{
    // create() is not called, so the position and the width checked here must be settled by the
    // constructor.
    auto* p = new KsiegowanieFPdoPKPiR(&rodzic, {10, 100}, {160, 20});
    const Pozycja gdzie = Uklad::pozycja(p);
    EXPECT_EQ(gdzie.x, 10);
    EXPECT_EQ(gdzie.y, 100) << "the closed box stands on the row given";
    EXPECT_EQ(Uklad::rozmiar(p).szerokosc, 160);
}

TEST_F(Skladki, TheReturnFormListFollowsTheYearAndTheReturnToTheTaxBook)
{
    struct Przypadek {
        int rok;
        bool powrot;
        std::vector<std::string> pozycje;
    };
    // The return to the tax book outweighs the year: with it the list is "PIT-5" alone in 2021 and
    // in 2024. Without it 2021 also offers the combined item, which 2022 no longer has.
    const Przypadek przypadki[] = {
        {2021, false, {"PIT-5 oraz PIT-5L", "PIT-5", "PIT-5L"}},
        {2022, false, {"PIT-5", "PIT-5L"}},
        {2021, true, {"PIT-5"}},
        {2024, true, {"PIT-5"}},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.rok);
        Z::ustaw("RokKsiegowy", c.rok);
        firma(c.powrot);
        auto& p = (new PoleRozliczeniePodatkuDochodowego(&rodzic, {200, 100}, {150, 20}))->create();
        EXPECT_EQ(pozycje(p), c.pozycje);
    }
}

// The stored numbers are 0 for the combined item, 1 for "PIT-5" and 2 for "PIT-5L". They belong to
// the texts, not to positions: in 2022 "PIT-5L" is the second item of two and still reads 2.
TEST_F(Skladki, TheReturnFormReadsTheWholeTextAndFallsBackToPit5)
{
    struct Przypadek {
        int rok;
        Wartosc ustaw;
        int odczyt; // pobierzDana after the set, from "PIT-5L"
    };
    const Przypadek przypadki[] = {
        {2021, Wartosc(0), 0}, {2021, Wartosc(1), 1},
        {2021, Wartosc(2), 2}, {2022, Wartosc(0), 1}, // no combined item: "PIT-5"
        {2022, Wartosc(2), 2}, {2022, Wartosc(3), 2}, // any other number changes nothing
    };
    firma(false);
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(std::to_string(c.rok) + " " + std::to_string(c.ustaw.liczba()));
        Z::ustaw("RokKsiegowy", c.rok);
        auto& p = (new PoleRozliczeniePodatkuDochodowego(&rodzic, {200, 100}, {150, 20}))->create();
        // Starting from 2 makes the outcomes distinct: in 2022 a set of 0 must move the field to
        // 1, while a set of 3 must leave the 2 standing.
        p.ustawDana(Wartosc(2));
        ASSERT_EQ(p.pobierzZawartosc(), "PIT-5L");
        EXPECT_EQ(p.pobierzDana().liczba(), 2) << "PIT-5L is 2 although it begins with PIT-5";
        p.ustawDana(c.ustaw);
        EXPECT_EQ(p.pobierzDana().liczba(), c.odczyt);
    }
    // Without create() no item is chosen, and the field reads 0, the same number as the combined
    // item. A reader of the value alone cannot tell the two apart.
    auto* pusta = new PoleRozliczeniePodatkuDochodowego(&rodzic, {200, 100}, {150, 20});
    EXPECT_EQ(pusta->pobierzDana().liczba(), 0) << "nothing chosen";
}

namespace {

// The return form's boxes on the owner editor as the income-tax tab makes them for a year.
struct Formularz {
    // The QPointer turns null when the editor is deleted, but the plain pointers below do not, so
    // they may be used only until the editor is destroyed. A box that the year lacks stays null.
    QPointer<EdycjaWspolnikow> e;
    PoleRozliczeniePodatkuDochodowego* forma = nullptr;
    PoleZaznaczenia* powrot = nullptr;       // 313
    PoleZaznaczenia* ulga = nullptr;         // 174
    PoleZaznaczenia* klasaSrednia = nullptr; // 87
    PoleZaznaczenia* najem = nullptr;        // 156
};

} // namespace

// The boxes form two groups that switch in opposite directions: slots 174 and 87 go with PIT-5,
// slots 313 and 156 with PIT-5L. The group switched off is both disabled and unticked.
TEST_F(Skladki, ThePickOfAReturnFormSwitchesTheReliefsOfTheYear)
{
    struct Przypadek {
        int rok;
        bool powrot, klasaSrednia, najem; // which boxes the year has
    };
    const Przypadek przypadki[] = {
        {2021, false, false, true},
        {2022, true, true, true},
        {2023, false, false, false},
    };
    // Without the return to the tax book the list offers "PIT-5L", which the picks below need.
    firma(false);
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.rok);
        Z::ustaw("RokKsiegowy", c.rok);
        EdycjaWspolnikow::zapomnijKlase();
        Formularz f;
        f.e = EdycjaWspolnikow::nowe("Edycja danych właściciela");
        ASSERT_TRUE(f.e);
        // The fields are placed on the editor itself. An editor without its tab group gives null
        // here, and the next assertion ends the test.
        QWidget* strona = f.e->oGrupaZakladek ? static_cast<QWidget*>(f.e) : nullptr;
        ASSERT_NE(strona, nullptr);
        f.forma = f.e->Pole.ustaw(88, new PoleRozliczeniePodatkuDochodowego(strona, {200, 400}, {150, 20}));
        f.forma->create();
        // The test makes this connection itself, so that a pick runs the editor's handler, which
        // works on the boxes in the numbered slots.
        f.forma->itemSelected = [e = f.e] { e->zmianaRozliczeniaPodatkuDochodowego(); };
        // For a box the year lacks the slot is not filled, so the handler also has to cope with
        // gaps: in 2023 only slot 174 is set here.
        auto pudelko = [&](int slot, bool jest, const char* tekst) -> PoleZaznaczenia* {
            if (!jest) return nullptr;
            return f.e->Pole.ustaw(static_cast<std::size_t>(slot), new PoleZaznaczenia(strona, {10, 300}, tekst));
        };
        f.powrot = pudelko(313, c.powrot, "Powrót na skalę podatkową");
        f.ulga = pudelko(174, true, "Ulga podatkowa (kwota wolna od podatku)");
        f.klasaSrednia = pudelko(87, c.klasaSrednia, "Ulga dla podatników");
        f.najem = pudelko(156, c.najem, "Tylko najem rozliczany w PIT-5");
        // Ticked in advance, so that keeping the tick under PIT-5L and losing it under PIT-5 can
        // both be seen.
        if (f.powrot) f.powrot->ustawDana(Wartosc(true));
        if (f.najem) f.najem->ustawDana(Wartosc(true));

        wybierz(*f.forma, "PIT-5L");
        EXPECT_FALSE(f.ulga->isEnabled());
        EXPECT_FALSE(f.ulga->pobierzDana().logiczna());
        if (f.klasaSrednia) {
            EXPECT_FALSE(f.klasaSrednia->isEnabled());
            EXPECT_FALSE(f.klasaSrednia->pobierzDana().logiczna());
        }
        for (PoleZaznaczenia* b : {f.powrot, f.najem})
            if (b) {
                EXPECT_TRUE(b->isEnabled());
                EXPECT_TRUE(b->pobierzDana().logiczna()) << "an enabled box keeps its tick";
            }

        wybierz(*f.forma, "PIT-5");
        EXPECT_TRUE(f.ulga->isEnabled());
        EXPECT_TRUE(f.ulga->pobierzDana().logiczna()) << "both reliefs are ticked again";
        if (f.klasaSrednia) {
            EXPECT_TRUE(f.klasaSrednia->isEnabled());
            EXPECT_TRUE(f.klasaSrednia->pobierzDana().logiczna());
        }
        for (PoleZaznaczenia* b : {f.powrot, f.najem})
            if (b) {
                EXPECT_FALSE(b->isEnabled());
                EXPECT_FALSE(b->pobierzDana().logiczna());
            }

        // A relief unticked by the user is ticked again by the next pick of PIT-5.
        f.ulga->ustawDana(Wartosc(false));
        // "PIT-5" is already the chosen item, so the handler has to run on the pick itself and not
        // just on a change of item.
        wybierz(*f.forma, "PIT-5");
        EXPECT_TRUE(f.ulga->pobierzDana().logiczna());
        f.e->destroy();
        testy::przetworzZdarzenia();
    }
}

TEST_F(Skladki, TheFeedersReadTheHealthChoiceThroughItsTwoMembers)
{
    firma(false);
    EdycjaWspolnikow::zapomnijKlase();
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela");
    ASSERT_TRUE(e);
    // Asked before slot 312 is filled: a missing field must answer false instead of failing.
    EXPECT_FALSE(e->ksiegowanieSkladekZdrowotneDoPKPiR()) << "no field: .F.";
    auto* zdrowotne = e->Pole.ustaw(312, new KsiegowanieZdrowotneDoPKPiR(e, {10, 100}, {160, 20}));
    zdrowotne->create();
    auto* zus = e->Pole.ustaw(162, new KsiegowanieZUSdoPKPiR(e, {10, 70}, {160, 20}));
    zus->create();
    struct Przypadek {
        int pozycja;
        bool pkpir, koszty;
    };
    for (const Przypadek& c : {Przypadek{1, true, false}, Przypadek{2, false, false}, Przypadek{3, false, true}}) {
        // The base class's setter is named explicitly because it takes an item number; the health
        // field's own ustawDana ignores numbers. Position 3 thus gives false for the tax book and
        // true for the costs.
        zdrowotne->PoleZwijane::ustawDana(Wartosc(c.pozycja));
        EXPECT_EQ(e->ksiegowanieSkladekZdrowotneDoPKPiR(), c.pkpir) << c.pozycja;
        EXPECT_EQ(e->dodawanieSkladekZdrowotnychDoKosztow(), c.koszty) << c.pozycja;
    }
    zus->ustawDana(Wartosc(true));
    EXPECT_TRUE(e->ksiegowanieSkladekZUSDoPKPiR());
    zus->ustawDana(Wartosc(false));
    EXPECT_FALSE(e->ksiegowanieSkladekZUSDoPKPiR());
    e->destroy();
    testy::przetworzZdarzenia();
}

} // namespace testy_ustawienia_skladek
