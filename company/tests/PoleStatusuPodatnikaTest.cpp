/*
 * Checks a combo box for a taxpayer's status: the one-character codes it stores, the captions it
 * shows and the place it takes in its parent. Each test builds its own 700 by 500 parent and calls
 * create() on the field before reading or setting anything. The tests share only the QApplication,
 * which a global test environment holds from before the first test until after the last.
 */
#include "PoleStatusuPodatnika.h"

#include "Uklad.h"

#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

#include <cstdlib>

namespace testy_pole_statusu_podatnika {

using namespace jx;

namespace {

class SrodowiskoOkien : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Must come before QApplication is built, which picks its platform then; the final 0 keeps
        // a platform already set in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Static because QApplication keeps references to argc and argv, which must stay valid as
        // long as it lives.
        static int argc = 1;
        static char nazwa[] = "company_testy";
        static char* argv[] = {nazwa, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};

// Registered during static initialisation, so before the tests run; GoogleTest takes ownership and
// deletes the object.
const auto* const srodowisko = ::testing::AddGlobalTestEnvironment(new SrodowiskoOkien);

} // namespace

TEST(PoleStatusuPodatnika, StartsWithTheBlankStatusAndFiveItemsInOrder)
{
    QWidget rodzic;
    rodzic.resize(700, 500);
    auto* pole = new PoleStatusuPodatnika(&rodzic, {400, 300}, {240, 20});
    pole->create();
    EXPECT_EQ(pole->pobierzDana(), Wartosc(" "));
    // Positions count from 1, while the list's itemText below counts from 0.
    EXPECT_EQ(pole->currentPos(), 1);
    EXPECT_EQ(pole->pobierzZawartosc(), "");
    ASSERT_EQ(pole->iloscPozycji(), 5);
    const char* podpisy[] = {"", "w stanie likwidacji", "w trakcie postępowania restrukturyzacyjnego",
                             "w stanie upadłości", "w spadku"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pole->lista()->itemText(i).toStdString(), podpisy[i]) << i;
}

TEST(PoleStatusuPodatnika, EachCodeSetIsGivenBackWithItsCaption)
{
    QWidget rodzic;
    rodzic.resize(700, 500);
    auto* pole = new PoleStatusuPodatnika(&rodzic, {400, 300}, {240, 20});
    pole->create();
    struct Przypadek {
        const char* kod;
        int pozycja;
        const char* podpis;
    };
    // Set in an order that leaves the blank for last, so each step really changes the choice.
    const Przypadek przypadki[] = {{"L", 2, "w stanie likwidacji"},
                                   {"R", 3, "w trakcie postępowania restrukturyzacyjnego"},
                                   {"U", 4, "w stanie upadłości"},
                                   {"S", 5, "w spadku"},
                                   {" ", 1, ""}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kod);
        pole->ustawDana(Wartosc(p.kod));
        EXPECT_EQ(pole->pobierzDana(), Wartosc(p.kod));
        EXPECT_EQ(pole->currentPos(), p.pozycja);
        EXPECT_EQ(pole->pobierzZawartosc(), p.podpis);
    }
    // Setting a code from the program is not the user's choice: no change action runs.
    int zmiany = 0;
    // Attached only after the loop, with the blank chosen, so setting "U" really changes the
    // choice and a count of 0 means something.
    pole->bZmiana = [&] { ++zmiany; };
    pole->ustawDana(Wartosc("U"));
    EXPECT_EQ(zmiany, 0);
}

TEST(PoleStatusuPodatnika, ListGetsRoomBelowWhileTheBoxStaysWhereTheCallerPutIt)
{
    const Pozycja pozycja{400, 300};
    const Rozmiar rozmiar{240, 20};
    const Pozycja dlaBazy = PoleStatusuPodatnika::pozycjaDlaBazy(pozycja);
    const Rozmiar rozmiarBazy = PoleStatusuPodatnika::rozmiarDlaBazy(rozmiar);
    EXPECT_EQ(dlaBazy.x, 400);
    // y is measured upwards from the parent's bottom: 180 lower and 180 taller keeps the top edge
    // at 300 + 20 = 120 + 200 = 320.
    EXPECT_EQ(dlaBazy.y, 120);
    EXPECT_EQ(rozmiarBazy.szerokosc, 240);
    EXPECT_EQ(rozmiarBazy.wysokosc, 200);

    QWidget rodzic;
    rodzic.resize(700, 500);
    auto* pole = new PoleStatusuPodatnika(&rodzic, pozycja, rozmiar);
    pole->create();
    EXPECT_EQ(Uklad::pozycja(pole).x, 400);
    EXPECT_EQ(Uklad::pozycja(pole).y, 300);
    EXPECT_EQ(Uklad::rozmiar(pole).szerokosc, 240);
    EXPECT_EQ(pole->height(), 20);
    // Qt measures y down from the top, which gives 180 here.
    EXPECT_EQ(pole->y(), 500 - 300 - 20);
}

} // namespace testy_pole_statusu_podatnika
