// The toolbar's configurable part and its editor over a small data root: a settings
// folder with "Pasek Narzedzi.ini" and the year's FUNKCJE with a few rows.

#include "PasekNarzedzi.h"
#include "Okno.h"
#include "OknoEdycjiPaskaNarzedzi.h"
#include "ikony/IkonyPaska.h"

#include "Bitmapa.h"
#include "DaneGlownegoOkna.h"
#include "Firma.h"
#include "FunkcjeWyrazen.h"
#include "IniFile.h"
#include "Katalog.h"
#include "ObrazyTestow.h"
#include "Opcje.h"
#include "ProstaPrzegladarka.h"
#include "PrzyciskZIkona.h"
#include "RamkaPrzyciskow.h"
#include "RejestrKlas.h"
#include "Siec.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "Tekst.h"
#include "Ustawienia.h"
#include "Wyrazenie.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace testy_pasek_narzedzi {

using namespace jx;
using namespace jx::shell;
using jx::testy::przetworzZdarzenia;
using jx::testy::SkryptowanyRozmowca;

namespace {

using Z = ZmiennePubliczne;

// What the toolbar's expressions did, in order.
std::vector<std::string> wywolania;
// Set by zagniezdzone while the outer button runs. SetUp clears wywolania but not this flag, so
// its value means something only after the nested button has been clicked in the same test.
bool flagaWZagniezdzonym = false;

// Called without arguments it records an empty text, so even such a call leaves an entry in
// wywolania.
Wartosc zapiszWywolanie(Argumenty a)
{
    // The evaluated argument is recorded, not the macro's source: "it's " + 'ok' arrives here as
    // the single text it's ok.
    wywolania.push_back(a.empty() ? "" : a[0].jakoTekst());
    return {};
}

// A button's expression that presses another button while it runs.
Wartosc zagniezdzone(Argumenty)
{
    // Read before the inner call, so the flag tells about the outer run and cannot have been
    // touched by the inner one.
    flagaWZagniezdzonym = Okno::trwaUruchamianieZPaska();
    // The macro is passed encoded, as a button's block passes it. Were it evaluated, "wewnatrz"
    // would stand before "zewnatrz" in wywolania.
    Okno::uruchomZPaskaNarzedzi("ZAPISZWYWOLANIE(@apo@wewnatrz@apo@)");
    wywolania.push_back("zewnatrz");
    return {};
}

// Classes standing for windows of other parts of the program, registered for one test so
// that the rows naming them count as built.
class KlasyOkien {
public:
    // The pointers are kept and the texts are not copied, so the names must outlive the object;
    // string literals do.
    KlasyOkien(std::initializer_list<const char*> nazwy) : nazwy_(nazwy)
    {
        for (const char* n : nazwy_) RejestrKlas::instancja().zarejestruj(n);
    }
    // The registry is shared by the whole process, so the names are taken out again; otherwise
    // later tests would find these windows built.
    ~KlasyOkien()
    {
        for (const char* n : nazwy_) RejestrKlas::instancja().usun(n);
    }

private:
    std::vector<const char*> nazwy_;
};

// Gives each test its own data root in a temporary folder. The settings folder, the bitmap folder,
// the public variables and the table pool are process-wide, so SetUp points them at that folder
// and TearDown puts them back or empties them.
class PasekNarzedziFixture : public ::testing::Test {
protected:
    // The directories and registrations come first, because the tables created below lie under the
    // root and the rows' macros name the function registered here.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        Z::wyczysc();
        wywolania.clear();
        korzen = tmp.path().toStdString() + "/";
        opcje = testy::ustawDaneGlownegoOkna(korzen);
        Ustawienia::ustawKatalog(korzen + "Ustawienia");
        zainstalujOtwieranieTabel();
        Bitmapa::ustawKatalog(korzen + "Grafika");
        zarejestrujOkno();
        zarejestrujFunkcje("ZAPISZWYWOLANIE", zapiszWywolanie);
        zarejestrujFunkcje("ZAGNIEZDZONE", zagniezdzone);

        // The company's table gets one record, so a test can open FIRMA as the caller's work area
        // and see whether building the toolbar disturbs it.
        XDLCREATE(korzen + "2026/FIRMA", "FIRMA");
        ASSERT_GT(OTWORZZBIOR("FIRMA"), 0);
        RECAPPEND();
        biezacyObszar().ustawPole("NAZWASKR", Wartosc("ABC"));
        RECUNLOCK();
        ZAMKNIJZBIOR();

        ASSERT_TRUE(XDLCREATE(korzen + "2026/FUNKCJE", "FUNKCJE"));
        // Five rows with icons 301 to 305.
        // InstallationRowsReachTheYearsTableOnceAndLeaveTheUsersRows counts on there being exactly
        // five. "Ukryta" has a false condition, and "Raport kasowy" begins with "Raport", which
        // lets a test show that part of a key does not match.
        funkcja("A", "ZAPISZWYWOLANIE('A')", "", 301);
        funkcja("B", "ZAPISZWYWOLANIE('B')", "", 302);
        funkcja("C", "ZAPISZWYWOLANIE('C')", "", 303);
        funkcja("Ukryta", "ZAPISZWYWOLANIE('Ukryta')", ".F.", 304);
        funkcja("Raport kasowy", "ZAPISZWYWOLANIE('Raport')", "", 305);
    }
    // The windows go before the tables are closed and before the directories and public variables
    // are reset, so nothing on screen outlives the data it was built from.
    void TearDown() override
    {
        // The list of widgets is returned by value, so deleting an editor does not change the list
        // being walked. Editors a test left open end here.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<OknoEdycjiPaskaNarzedzi*>(w) != nullptr) delete w;
        zniszczGOkno();
        przetworzZdarzenia();
        PULAZBIOROW().zamknijWszystkie();
        // Undoes the network mode and the rights check that one test switches on, so that the next
        // test starts without them.
        Siec::ustawWersjeSieciowa(false);
        KontrolaUzytkownikow::zakoncz();
        Ustawienia::ustawKatalog("");
        Bitmapa::ustawKatalog("Biblioteki/Grafika");
        Z::wyczysc();
    }

    // Appends one row to FUNKCJE. A failing ASSERT leaves only this helper, not the calling test,
    // which then goes on without the row.
    void funkcja(const std::string& klucz, const std::string& makro, const std::string& warunek, int ikona)
    {
        // Declared before the table is opened, so its destructor runs after ZAMKNIJZBIOR has
        // closed the table again.
        ZachowanieObszaru obszar;
        ASSERT_GT(OTWORZZBIOR("FUNKCJE"), 0);
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("FUNKCJA", Wartosc(klucz));
        biezacyObszar().ustawPole("MAKRO", Wartosc(makro));
        biezacyObszar().ustawPole("WARUNEK", Wartosc(warunek));
        biezacyObszar().ustawPole("IMAGE", Wartosc(ikona));
        RECUNLOCK();
        ZAMKNIJZBIOR();
    }

    std::string plikUstawien() const { return korzen + "Ustawienia/Pasek Narzedzi.ini"; }

    // The settings file as another program would leave it; the next reader reads it anew.
    void zapiszSloty(const std::vector<std::string>& sloty)
    {
        std::filesystem::create_directories(korzen + "Ustawienia");
        // Opening truncates the file, so slots of an earlier call do not linger. Slots are
        // numbered from 1, and an empty one is written as a key with no value: {"A", "", "B"}
        // gives "Przycisk 1=A", "Przycisk 2=", "Przycisk 3=B".
        std::ofstream plik(plikUstawien(), std::ios::binary);
        plik << "[Pasek Narzędzi]\n";
        for (std::size_t i = 0; i < sloty.size(); ++i)
            plik << "Przycisk " << i + 1 << "=" << sloty[i] << "\n";
        // Closed before the settings are forgotten, so the text is on disk by the time anything
        // reads it again.
        plik.close();
        Ustawienia::zapomnij();
    }
    // The slots 1..n as the file on disk holds them ("" for a key that is absent or empty).
    std::vector<std::string> slotyZPliku(int n) const
    {
        // A fresh IniFile reads the disk directly, past whatever Ustawienia holds in memory, so
        // the result shows what was really saved.
        IniFile ini;
        ini.load(plikUstawien());
        std::vector<std::string> wynik;
        for (int i = 1; i <= n; ++i)
            wynik.push_back(ini.get("Pasek Narzędzi", "Przycisk " + std::to_string(i)));
        return wynik;
    }

    // The toolbar is built while the window opens, so the slots, rows and classes a test needs
    // must be in place before this call. A test that calls it again must go on with the newly
    // returned pointer.
    Okno* otworzGlowne()
    {
        Okno* okno = utworzGOkno("");
        okno->Show();
        przetworzZdarzenia();
        return okno;
    }

    // The configurable part: "|" for a separator, the function's key for a button.
    static std::string opis(Okno* okno)
    {
        // Slots A, Separator, B come out as "A | B |": the closing bar is the separator that
        // stands between the last button and the edit button.
        std::string wynik;
        for (QAction* a : czescKonfigurowalna(*okno->oToolbar, okno->oToolbarEditButton)) {
            if (!wynik.empty()) wynik += " ";
            // Handled before the key is read, since a separator carries no function key and would
            // otherwise add an empty word.
            if (a->isSeparator()) {
                wynik += "|";
                continue;
            }
            QWidget* w = okno->oToolbar->widgetForAction(a);
            // An action without a widget shows as "?", which matches no expected text, so it
            // cannot pass unnoticed.
            wynik += w ? w->property("funkcja").toString().toStdString() : "?";
        }
        return wynik;
    }
    // Returns the first button with the key, or null when there is none. A rebuild can replace the
    // buttons, so fetch the pointer anew after each zaladujPasekNarzedzi.
    static QToolButton* przycisk(Okno* okno, const std::string& klucz)
    {
        for (QAction* a : czescKonfigurowalna(*okno->oToolbar, okno->oToolbarEditButton))
            if (auto* b = qobject_cast<QToolButton*>(okno->oToolbar->widgetForAction(a)))
                if (b->property("funkcja").toString().toStdString() == klucz) return b;
        return nullptr;
    }

    // The caller need not delete the editor: one still open at the end of the test is deleted by
    // TearDown.
    OknoEdycjiPaskaNarzedzi* otworzEdytor()
    {
        auto* e = OknoEdycjiPaskaNarzedzi::nowe();
        przetworzZdarzenia();
        return e;
    }

    // Removes the folder when the fixture is destroyed, which comes after TearDown has closed the
    // tables in it.
    QTemporaryDir tmp;
    // Ends with a slash, so paths are made by plain joining: korzen + "Ustawienia".
    std::string korzen;
    // The options the program itself reads. Tests change the icon limit and the toolbar size
    // through it, even while the window is open.
    std::shared_ptr<Opcje> opcje;
};

} // namespace

// Needs no data root, since these are plain text conversions.
TEST(KodowanieMakra, ApostrophesTravelAsApoAndComeBackExactly)
{
    struct Przypadek {
        std::string makro;
        std::string zakodowane;
    };
    // Each pair is checked in both directions. The third has an apostrophe inside a text in double
    // quotes, and the last has two side by side, which must become two codes and not one.
    for (const auto& p : {Przypadek{"A()", "A()"}, Przypadek{"A('x')", "A(@apo@x@apo@)"},
                          Przypadek{"A(\"it's\")", "A(\"it@apo@s\")"}, Przypadek{"''", "@apo@@apo@"}}) {
        SCOPED_TRACE(p.makro);
        EXPECT_EQ(zakodujMakro(p.makro), p.zakodowane);
        EXPECT_EQ(odkodujMakro(p.zakodowane), p.makro);
    }
    // The macro ends up inside a literal bounded by apostrophes, so a bare one would end that
    // literal too early. Blanks around the macro are dropped before encoding.
    EXPECT_EQ(blokPrzyciskuPaska("  A('x')  "), "{||Okno():uruchomZPaskaNarzedzi('A(@apo@x@apo@)')}");
    // A macro that itself holds the encoding runs with an apostrophe in its place.
    EXPECT_EQ(odkodujMakro("A(\"@apo@\")"), "A(\"'\")");
}

TEST_F(PasekNarzedziFixture, ButtonsFollowTheSlotsUpToTheFirstEmptyOneAndTheLimit)
{
    struct Przypadek {
        const char* nazwa;
        std::vector<std::string> sloty;
        int max;
        std::string pasek;
    };
    // Two cases show that the limit counts slots and not buttons. With limit 3, "C" in slot 4 is
    // not reached and the separator in slot 3 merges with the closing one: "A B |". With limit 2,
    // the leading separator is dropped yet has used up slot 1, so "B" in slot 3 is lost: "A |".
    const Przypadek przypadki[] = {
        {"the first empty slot ends the list", {"A", "", "B"}, 30, "A |"},
        {"leading and doubled separators dropped", {"Separator", "A", "Separator", "Separator", "B"}, 30, "A | B |"},
        {"no slots", {}, 30, ""},
        {"separators only", {"Separator", "Separator"}, 30, ""},
        {"a key FUNKCJE does not hold", {"A", "Nie ma takiej", "B"}, 30, "A B |"},
        {"a group whose only button is hidden loses its separator",
         {"A", "Separator", "Ukryta", "Separator", "B"},
         30,
         "A | B |"},
        {"slots above the limit are never read", {"A", "B", "Separator", "C"}, 3, "A B |"},
        {"separators count against the limit", {"Separator", "A", "B"}, 2, "A |"},
        {"only the very key names a function", {"Raport"}, 30, ""},
        {"blanks around a key", {"  B  "}, 30, "B |"},
    };
    // One window serves all the cases, so each reload must also clear away the buttons of the case
    // before it.
    Okno* okno = otworzGlowne();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The limit and the file are both set before the reload, which reads them.
        opcje->ustawWartosc("maxIloscIkonPaskaNarzedzi", Wartosc(p.max));
        zapiszSloty(p.sloty);
        okno->zaladujPasekNarzedzi();
        EXPECT_EQ(opis(okno), p.pasek);
        // The edit button follows the configurable part, then the fixed part.
        const QList<QAction*> akcje = okno->oToolbar->actions();
        const auto czesc = czescKonfigurowalna(*okno->oToolbar, okno->oToolbarEditButton);
        // Strictly less, so the index used next exists. With no configurable buttons the size is 0
        // and the edit button must be the first action.
        ASSERT_LT(czesc.size(), static_cast<std::size_t>(akcje.size()));
        EXPECT_EQ(okno->oToolbar->widgetForAction(akcje[static_cast<int>(czesc.size())]), okno->oToolbarEditButton);
    }
    EXPECT_EQ(okno->oToolbarEditButton->toolTip().toStdString(), "Dodaj nową funkcję");
    EXPECT_EQ(okno->oToolbarEditButton->width(), okno->rozmiarPrzycisku() / 2);
}

TEST_F(PasekNarzedziFixture, ConditionsOfferAFunctionOnlyWhenTheirValueIsNotEmpty)
{
    struct Przypadek {
        std::string warunek;
        bool pokazany;
    };
    // What counts is emptiness, not only a logical value: .F., 0, '' and NIL hide the button,
    // while 1 and 'x' show it. The two conditions on RokKsiegowy differ only in the year, and the
    // fixture's tables lie in the folder of 2026.
    const Przypadek przypadki[] = {
        {"", true},
        {".T.", true},
        {".F.", false},
        {"0", false},
        {"1", true},
        {"''", false},
        {"'x'", true},
        {"NIL", false},
        {"RokKsiegowy = 2026", true},
        {"RokKsiegowy = 2025", false},
        // In error: the button is left out silently and the loop goes on.
        {"NIEZNANA()", false},
        {"1 + 'a'", false},
        {"(", false},
        // Nothing outside the registered functions and classes is reachable.
        {"RUN('rm -rf /')", false},
        {"&('ZAPISZWYWOLANIE(1)')", false},
    };
    // The fifteen cases become the keys W1 to W15, and "A" takes slot 16, within the default limit
    // of 30. The second loop counts in the same order to find each key again.
    std::vector<std::string> sloty;
    int numer = 0;
    for (const auto& p : przypadki) {
        const std::string klucz = "W" + std::to_string(++numer);
        funkcja(klucz, "ZAPISZWYWOLANIE('" + klucz + "')", p.warunek, 301);
        sloty.push_back(klucz);
    }
    sloty.push_back("A");
    zapiszSloty(sloty);
    SkryptowanyRozmowca rozmowca; // no message may come
    // Gives the caller a selected work area. Building the toolbar looks up rows in FUNKCJE, so it
    // has to come back to FIRMA afterwards.
    ASSERT_GT(OTWORZZBIOR("FIRMA"), 0);
    const int obszar = SELECT();
    Okno* okno = otworzGlowne();
    // The toolbar was already built when the window opened; this explicit second build has to
    // leave the work area alone too.
    okno->zaladujPasekNarzedzi();
    EXPECT_EQ(SELECT(), obszar) << "the caller's work area is selected again";
    EXPECT_EQ(biezacyObszar().alias(), "FIRMA");
    numer = 0;
    for (const auto& p : przypadki) {
        const std::string klucz = "W" + std::to_string(++numer);
        SCOPED_TRACE(p.warunek);
        EXPECT_EQ(przycisk(okno, klucz) != nullptr, p.pokazany);
    }
    EXPECT_NE(przycisk(okno, "A"), nullptr) << "the slots after a failing condition are still read";
    EXPECT_TRUE(wywolania.empty()) << "a condition never runs a macro";
}

TEST_F(PasekNarzedziFixture, EachButtonRunsItsOwnExpressionWithItsApostrophes)
{
    // Mixes both kinds of quotes. The inner apostrophe and the two delimiters around ok are all
    // encoded, and decoding must bring back the same expression.
    funkcja("Cudzysłów", "ZAPISZWYWOLANIE(\"it's \" + 'ok')", "", 305);
    funkcja("Kodowanie", "ZAPISZWYWOLANIE(\"@apo@\")", "", 306);
    zapiszSloty({"A", "Separator", "B", "Cudzysłów", "Kodowanie"});
    Okno* okno = otworzGlowne();
    ASSERT_EQ(opis(okno), "A | B Cudzysłów Kodowanie |");

    EXPECT_EQ(przycisk(okno, "Cudzysłów")->property("blok").toString().toStdString(),
              "{||Okno():uruchomZPaskaNarzedzi('ZAPISZWYWOLANIE(\"it@apo@s \" + @apo@ok@apo@)')}");
    EXPECT_EQ(przycisk(okno, "B")->toolTip().toStdString(), "B");
    // Clicked in another order than they stand on the toolbar, so the recorded order shows that
    // each button runs its own expression.
    for (const char* k : {"B", "A", "Cudzysłów", "Kodowanie"})
        przycisk(okno, k)->click();
    // "Kodowanie" records a lone apostrophe, because the @apo@ written in its macro is decoded
    // like any other.
    EXPECT_EQ(wywolania, (std::vector<std::string>{"B", "A", "it's ok", "'"}));
    EXPECT_FALSE(Okno::trwaUruchamianieZPaska());
}

TEST_F(PasekNarzedziFixture, AFailingExpressionIsReportedAndLeavesTheToolbarWorking)
{
    // The trailing plus makes the macro a syntax error, which comes to light only when the button
    // is pressed and the text is compiled.
    funkcja("Zla", "ZAPISZWYWOLANIE('Zla') +", "", 305);
    funkcja("Nieznana", "PlanNieistniejacy():new()", "", 306);
    zapiszSloty({"Zla", "Nieznana", "A"});
    Okno* okno = otworzGlowne();
    // A macro that does not compile still gets its button: it sits inside a literal. A row
    // whose class is not part of the program gets none.
    ASSERT_EQ(opis(okno), "Zla A |");
    // Once a class of that name is there, the button comes and its failure is told.
    RejestrKlas::instancja().metodaKlasy("PlanNieistniejacy", "new", [](Argumenty) -> Wartosc {
        // Thrown when the button's expression is evaluated, so this failure arises at run time,
        // unlike the compile error of "Zla".
        throw BladWykonania("Okno nie powstało");
    });
    // Whether a row's class exists is decided while the toolbar is built, so the window is opened
    // again after the registration.
    okno = otworzGlowne();
    ASSERT_EQ(opis(okno), "Zla Nieznana A |");

    // Builds the expected message by running the expression itself and catching its error, so the
    // test does not repeat the interpreter's wording. It must be called while PlanNieistniejacy is
    // still registered, or the error would be another one. An expression that does not fail yields
    // a text no message would match.
    auto bladKompilacji = [](const std::string& wyrazenie) {
        try {
            EVAL(Wartosc(kompilujBlok("{||" + wyrazenie + "}")));
        } catch (const BladWykonania& e) {
            return std::string("Nie można wykonać funkcji z paska narzędzi:\r\n") + e.what();
        }
        return std::string("(bez błędu)");
    };
    {
        SkryptowanyRozmowca rozmowca;
        // The messages are expected in the order of the clicks below.
        rozmowca.oczekujNiepowodzenia(bladKompilacji("ZAPISZWYWOLANIE('Zla') +"));
        rozmowca.oczekujNiepowodzenia(bladKompilacji("PlanNieistniejacy():new()"));
        przycisk(okno, "Zla")->click();
        // The running flag must fall after a failure too; left raised, it would make later presses
        // be ignored.
        EXPECT_FALSE(Okno::trwaUruchamianieZPaska());
        przycisk(okno, "Nieznana")->click();
        EXPECT_FALSE(Okno::trwaUruchamianieZPaska());
    }
    // Taken out by hand, since no KlasyOkien object looks after this name.
    RejestrKlas::instancja().usun("PlanNieistniejacy");
    EXPECT_TRUE(okno->isVisible()) << "the program goes on";
    przycisk(okno, "A")->click();
    // "Zla" is missing here because its macro never compiled, so the recording function inside it
    // was not reached.
    EXPECT_EQ(wywolania, (std::vector<std::string>{"A"}));
}

TEST_F(PasekNarzedziFixture, ASecondActionWhileOneRunsIsIgnored)
{
    funkcja("Zagniezdzona", "ZAGNIEZDZONE()", "", 305);
    zapiszSloty({"Zagniezdzona", "A"});
    Okno* okno = otworzGlowne();
    przycisk(okno, "Zagniezdzona")->click();
    EXPECT_TRUE(flagaWZagniezdzonym);
    EXPECT_EQ(wywolania, (std::vector<std::string>{"zewnatrz"})) << "the inner call evaluated nothing";
    EXPECT_FALSE(Okno::trwaUruchamianieZPaska());
    // Once the outer expression has ended, the toolbar takes the next press.
    przycisk(okno, "A")->click();
    EXPECT_EQ(wywolania.back(), "A");
    // By name, as the buttons' blocks call it; the class object comes back.
    const Wartosc w = Wyrazenie::kompiluj("Okno():uruchomZPaskaNarzedzi('ZAPISZWYWOLANIE(@apo@nazwa@apo@)')")->oblicz();
    EXPECT_TRUE(w.jestObiektem());
    EXPECT_EQ(wywolania.back(), "nazwa");
}

TEST_F(PasekNarzedziFixture, NetworkVersionAsksTheUsersRightsBeforeAButtonRuns)
{
    zapiszSloty({"A", "B"});
    Okno* okno = otworzGlowne();
    // Switched on after the window is built: the rights are asked at the press, not while the
    // buttons are made.
    Siec::ustawWersjeSieciowa(true);
    std::vector<std::string> pytania;
    // The check notes each question and refuses those that name "B" in quotes. It refers to the
    // local pytania, so it must not be called after this test's body has ended.
    KontrolaUzytkownikow::ustawSprawdzenie([&pytania](const std::string& prawo) {
        pytania.push_back(prawo);
        return prawo.find("\"B\"") == std::string::npos;
    });
    SkryptowanyRozmowca rozmowca;
    const std::string tekst = "Wywołanie w oknie \"Pasek narzędzi\" funkcji \"B\"";
    // The message is the general refusal, a carriage return and then the text of the right that
    // was asked for.
    rozmowca.oczekujNiepowodzenia(std::string(KontrolaUzytkownikow::TEKST_ODMOWY) + "\r" + tekst);
    przycisk(okno, "B")->click();
    przycisk(okno, "A")->click();
    EXPECT_EQ(wywolania, (std::vector<std::string>{"A"})) << "a refused call runs nothing";
    EXPECT_EQ(pytania, (std::vector<std::string>{tekst, "Wywołanie w oknie \"Pasek narzędzi\" funkcji \"A\""}));
}

// Size 1 gives icons of 22 and size 2 icons of 36. Size 1.5 also takes 36 but adds the highlighted
// style, and 3, which is none of these, falls back to the look of 1.
TEST_F(PasekNarzedziFixture, ToolbarSizeChoosesTheIconLibraryAndStyle)
{
    struct Przypadek {
        double wielkosc;
        int ikona;
        bool wyroznione;
    };
    zapiszSloty({"A"});
    Okno* okno = otworzGlowne();
    for (const auto& p :
         {Przypadek{1, 22, false}, Przypadek{2, 36, false}, Przypadek{1.5, 36, true}, Przypadek{3, 22, false}}) {
        SCOPED_TRACE(p.wielkosc);
        opcje->ustawWartosc("wielkoscPaskaNarzedzi", Wartosc(p.wielkosc));
        okno->zaladujPasekNarzedzi();
        // Fetched after each reload, because the reload builds the buttons anew.
        QToolButton* b = przycisk(okno, "A");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->iconSize(), QSize(p.ikona, p.ikona));
        // The picture is measured as well as the icon size, since the icon size alone would not
        // show which library the picture came from.
        EXPECT_EQ(b->icon().pixmap(p.ikona).size(), QSize(p.ikona, p.ikona));
        // A highlighted button keeps its frame, so autoRaise is off exactly when the style is set.
        EXPECT_EQ(b->autoRaise(), !p.wyroznione);
        EXPECT_EQ(b->property("styl").toString() == "sredni", p.wyroznione);
    }
}

TEST_F(PasekNarzedziFixture, AnInstallationsOwnBitmapFileComesBeforeTheDrawnOne)
{
    // The folder of the large library, under the bitmap folder that SetUp set. The small library
    // must not look here.
    const QString folder = QString::fromStdString(korzen + "Grafika/") + folderBibliotekiIkon(true);
    QDir().mkpath(folder);
    // The file is 48 pixels wide and is asked for at 36. One solid colour makes the middle pixel
    // red whatever the scaling; 18 and 11 are the middles of 36 and 22.
    QPixmap czerwona(48, 48);
    czerwona.fill(Qt::red);
    ASSERT_TRUE(czerwona.save(folder + "/301.png"));
    EXPECT_EQ(bitmapaPaska(301, true, 36).toImage().pixelColor(18, 18), QColor(Qt::red));
    EXPECT_NE(bitmapaPaska(301, false, 22).toImage().pixelColor(11, 11), QColor(Qt::red)) << "the small library";
    // A number without a picture still gives a bitmap.
    EXPECT_FALSE(maRysunekIkony(9999));
    EXPECT_FALSE(bitmapaPaska(9999, false, 22).isNull());
}

TEST(FunkcjeInstalacji, EveryRowCompilesHasAPictureAndAUniqueKey)
{
    const OpisTabeli* opis = Katalog::tabela("FUNKCJE");
    ASSERT_NE(opis, nullptr);
    ASSERT_GE(opis->dane.size(), 15u);
    std::set<std::string> klucze;
    for (const WierszDanych& w : opis->dane) {
        // As a map the row can be read by field name, and a field the row does not give becomes a
        // default value instead of an error.
        std::map<std::string, Wartosc> pola(w.begin(), w.end());
        const std::string klucz = pola["FUNKCJA"].jakoTekst();
        SCOPED_TRACE(klucz);
        // Compared in upper case, so two keys that differ only in case count as the same key.
        EXPECT_TRUE(klucze.insert(UPPER(klucz)).second) << "a key twice";
        EXPECT_LE(LEN(klucz), 40u);
        EXPECT_FALSE(klucz.empty());
        // Compiled as the button's block and then bare. The block alone would not reveal a bad
        // macro, which is merely text inside a literal there, as "Zla" shows above.
        EXPECT_NO_THROW(kompilujBlok(blokPrzyciskuPaska(pola["MAKRO"].jakoTekst())));
        EXPECT_NO_THROW(Wyrazenie::kompiluj(pola["MAKRO"].jakoTekst()));
        if (!pola["WARUNEK"].jakoTekst().empty()) {
            EXPECT_NO_THROW(Wyrazenie::kompiluj(pola["WARUNEK"].jakoTekst()));
        }
        EXPECT_TRUE(maRysunekIkony(static_cast<int>(pola["IMAGE"].jakoLiczba())));
    }
    // Pictures needed apart from the rows; icon 1, for one, is what the editor shows for a
    // separator.
    for (int n : {1, 2, 8, 9, 185, 197, 198, 287})
        EXPECT_TRUE(maRysunekIkony(n)) << n;
}

TEST_F(PasekNarzedziFixture, InstallationRowsReachTheYearsTableOnceAndLeaveTheUsersRows)
{
    // With N rows in the program and one of their keys already used by the year, the first call
    // adds N - 1 and the second adds none.
    const std::size_t wbudowane = Katalog::tabela("FUNKCJE")->dane.size();
    funkcja("Stawki VAT", "ZAPISZWYWOLANIE('moja')", "", 305); // the year's own row of that key
    EXPECT_EQ(uzupelnijFunkcjeInstalacji(), static_cast<int>(wbudowane) - 1);
    EXPECT_EQ(uzupelnijFunkcjeInstalacji(), 0);
    ZachowanieObszaru obszar;
    ASSERT_GT(OTWORZZBIOR("FUNKCJE"), 0);
    // Five rows from SetUp, the year's own "Stawki VAT" and the N - 1 added ones make 5 + N.
    EXPECT_EQ(biezacyObszar().liczbaZywychRekordow(), 5 + wbudowane);
    const auto stawki = znajdzFunkcjePaska("Stawki VAT");
    ASSERT_TRUE(stawki);
    // The year's own row wins: its macro is not overwritten by the installation's row of the same
    // key.
    EXPECT_EQ(stawki->makro, "ZAPISZWYWOLANIE('moja')");
    const auto wspolnicy = znajdzFunkcjePaska("Wspólnicy");
    ASSERT_TRUE(wspolnicy);
    EXPECT_EQ(wspolnicy->makro, "PlanWspolnikow():new()");
    EXPECT_EQ(wspolnicy->image, 302);
    ZAMKNIJZBIOR();

    // The toolbar offers them once their windows are part of the program; the warehouse
    // functions only to a company that keeps one.
    zapiszSloty({"Faktury", "Dokumenty magazynowe", "Wspólnicy"});
    EXPECT_EQ(opis(otworzGlowne()), "") << "no window of these rows is built";
    // Registered before the window is opened again and kept to the end of the test. All three
    // classes exist now, so the warehouse button can be missing only because of its row's
    // condition.
    KlasyOkien klasy{"PlanFaktur", "PlanDokumentowMagazynu", "PlanWspolnikow"};
    Okno* okno = otworzGlowne();
    EXPECT_EQ(opis(okno), "Faktury Wspólnicy |");
}

// --- the editor ---

TEST_F(PasekNarzedziFixture, EditorListsSlotsUntilTheFirstEmptyAndSavingRewritesEverySlot)
{
    opcje->ustawWartosc("maxIloscIkonPaskaNarzedzi", Wartosc(6));
    // Slot 5 is empty, so "B" in slot 6 is not loaded into the editor.
    zapiszSloty({"A", "Separator", "Nie ma takiej", "Ukryta", "", "B"});
    otworzGlowne();
    SkryptowanyRozmowca rozmowca;
    OknoEdycjiPaskaNarzedzi* e = otworzEdytor();
    EXPECT_EQ(e->windowTitle().toStdString(), "Edycja paska narzędzi");
    // A stale key is dropped; a function its condition hides is still listed.
    EXPECT_EQ(e->podpisy(), (std::vector<std::string>{"A", "Separator", "Ukryta"}));
    EXPECT_EQ(e->makro(1), "ZAPISZWYWOLANIE('A')");
    EXPECT_EQ(e->ikona(1), 301);
    EXPECT_EQ(e->makro(2), "");
    EXPECT_EQ(e->ikona(2), 1) << "a separator shows icon 1";
    EXPECT_EQ(e->ilosc(), 3);
    EXPECT_EQ(e->maxIlosc(), 6);

    e->Ramka->przycisk(680)->nacisnij(); // "OK"
    przetworzZdarzenia();
    // Saving writes slots 1 to 6, the whole limit, and so clears the old "B" in slot 6. Slot 7 was
    // never there and reads as empty too.
    EXPECT_EQ(slotyZPliku(7), (std::vector<std::string>{"A", "Separator", "Ukryta", "", "", "", ""}));
    // "Ukryta" is stored, but its condition keeps it off the toolbar, and the separator before it
    // then has nothing to divide.
    EXPECT_EQ(opis(Okno::instancja()), "A |");
}

// A limit outside its room (a damaged options file, or one set so) never makes the editor walk
// a billion slots: the toolbar and its editor keep to the default of 30, and saving ends.
TEST_F(PasekNarzedziFixture, EditorWithALimitOutsideItsRoomKeepsToTheDefault)
{
    otworzGlowne();
    // Values far above the room, zero, a negative one and 101, the first whole number past the
    // upper end.
    for (const double limit : {999999999.0, 20000.0, 0.0, -5.0, 101.0}) {
        SCOPED_TRACE(limit);
        opcje->ustawWartosc("maxIloscIkonPaskaNarzedzi", Wartosc(limit));
        zapiszSloty({"A", "B"});
        SkryptowanyRozmowca rozmowca;
        OknoEdycjiPaskaNarzedzi* e = otworzEdytor();
        EXPECT_EQ(e->maxIlosc(), 30);
        EXPECT_TRUE(e->zapisz());
        // One entry more than the default of 30, so that slot 31 is looked at as well.
        std::vector<std::string> sloty(31, "");
        sloty[0] = "A";
        sloty[1] = "B";
        EXPECT_EQ(slotyZPliku(31), sloty) << "every slot up to the default written, none past it";
        // zapisz alone leaves the editor open, so it is deleted here and the next limit is read by
        // a new one.
        delete e;
        przetworzZdarzenia();
    }
    opcje->ustawWartosc("maxIloscIkonPaskaNarzedzi", Wartosc(100.0));
    EXPECT_EQ(opcje->liczba("maxIloscIkonPaskaNarzedzi"), 100.0) << "the room's end is within it";
}

TEST_F(PasekNarzedziFixture, EditorWithoutTheCatalogueKeepsTheKeysItCannotCheck)
{
    zapiszSloty({"A", "Separator", "Nie ma takiej"});
    otworzGlowne();
    // The tables are closed before the file is removed, so none of them still holds it open.
    PULAZBIOROW().zamknijWszystkie();
    std::filesystem::remove(sciezkaTabeli("FUNKCJE"));
    SkryptowanyRozmowca rozmowca;
    OknoEdycjiPaskaNarzedzi* e = otworzEdytor();
    // With no catalogue the editor cannot tell a stale key from a good one. Dropping it would lose
    // the user's slot at the next save, so it stays, unlike in the test with the catalogue
    // present.
    EXPECT_EQ(e->podpisy(), (std::vector<std::string>{"A", "Separator", "Nie ma takiej"}));
    EXPECT_TRUE(e->zapisz());
    EXPECT_EQ(slotyZPliku(4), (std::vector<std::string>{"A", "Separator", "Nie ma takiej", ""}));
}

TEST_F(PasekNarzedziFixture, EditorAppendsUpToTheLimitAndSaysSoUnlessQuiet)
{
    opcje->ustawWartosc("maxIloscIkonPaskaNarzedzi", Wartosc(3));
    // With a limit of 3, slots 4 and 5 are filled but not loaded.
    zapiszSloty({"A", "B", "C", "A", "B"});
    otworzGlowne();
    SkryptowanyRozmowca rozmowca; // loading a full list says nothing
    OknoEdycjiPaskaNarzedzi* e = otworzEdytor();
    ASSERT_EQ(e->podpisy(), (std::vector<std::string>{"A", "B", "C"}));

    // One message is expected for each refused attempt, first the separator button and then dodaj.
    // The last wstaw passes true to stay quiet, so it refuses without a third.
    rozmowca.oczekujNiepowodzenia(TEKST_LIMITU_PASKA);
    e->Ramka->przycisk(676)->nacisnij(); // "Separator"
    rozmowca.oczekujNiepowodzenia(TEKST_LIMITU_PASKA);
    EXPECT_FALSE(e->dodaj());
    // A full list is refused before the window with the functions is opened.
    EXPECT_EQ(e->oknoListy(), nullptr);
    EXPECT_FALSE(e->wstaw("D", "", 0, true));
    EXPECT_EQ(e->ilosc(), 3);

    // Nothing was selected by hand, yet "C" goes: after loading, the last item is the selected
    // one.
    EXPECT_TRUE(e->usun());
    EXPECT_TRUE(e->wstaw("Separator", "", 0));
    EXPECT_EQ(e->podpisy(), (std::vector<std::string>{"A", "B", "Separator"}));
    EXPECT_EQ(e->zaznaczony(), 3) << "the new item is selected";
    // Only slots 1 to 3 are rewritten, so the "A" and "B" beyond the limit stay in the file.
    EXPECT_TRUE(e->zapisz());
    // Slots above the limit are not written.
    EXPECT_EQ(slotyZPliku(5), (std::vector<std::string>{"A", "B", "Separator", "A", "B"}));
}

TEST_F(PasekNarzedziFixture, EditorMovesTheSelectedItemAndKeepsItSelected)
{
    zapiszSloty({"A", "B", "C"});
    otworzGlowne();
    OknoEdycjiPaskaNarzedzi* e = otworzEdytor();
    // Positions count from 1 and 0 means nothing is selected, so moving and removing report false
    // and change nothing.
    e->zaznacz(0);
    EXPECT_FALSE(e->przesunWGore());
    EXPECT_FALSE(e->przesunWDol());
    EXPECT_FALSE(e->usun());

    e->zaznacz(1);
    EXPECT_TRUE(e->przesunWGore()) << "the first item stays where it is";
    EXPECT_EQ(e->podpisy(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(e->zaznaczony(), 1);
    // Two presses take "A" from position 1 to 3; the third finds it at the end and leaves it
    // there.
    for (int i = 0; i < 3; ++i)
        e->Ramka->przycisk(678)->nacisnij(); // "W dół" walks it to the end
    EXPECT_EQ(e->podpisy(), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(e->zaznaczony(), 3);
    e->Ramka->przycisk(677)->nacisnij(); // "W górę"
    EXPECT_EQ(e->podpisy(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(e->zaznaczony(), 2);
    EXPECT_EQ(e->makro(2), "ZAPISZWYWOLANIE('A')") << "the macro moves with its item";
    e->Ramka->przycisk(679)->nacisnij(); // "Usuń", without a question
    EXPECT_EQ(e->podpisy(), (std::vector<std::string>{"B", "C"}));
}

TEST_F(PasekNarzedziFixture, CancelLeavesTheFileAndTheToolbarAsTheyWere)
{
    zapiszSloty({"A", "B"});
    Okno* okno = otworzGlowne();
    // Taken after the window's own build, so that any rebuild caused by the editor would show as a
    // difference.
    const int budowy = okno->ileBudowPaska();
    // The pointer turns null once the editor is destroyed, which is how the test sees that
    // cancelling got rid of it.
    QPointer<OknoEdycjiPaskaNarzedzi> e = otworzEdytor();
    e->zaznacz(1);
    // This and the next call change only the editor's own list; the file is written by saving
    // alone.
    e->usun();
    e->wstaw("Separator", "", 0);
    e->Ramka->przycisk(681)->nacisnij(); // "Anuluj"
    przetworzZdarzenia();
    EXPECT_TRUE(e.isNull());
    EXPECT_EQ(slotyZPliku(3), (std::vector<std::string>{"A", "B", ""}));
    EXPECT_EQ(okno->ileBudowPaska(), budowy);
    EXPECT_EQ(opis(okno), "A B |");
}

TEST_F(PasekNarzedziFixture, EditorAddsTheFunctionChosenInTheCatalogueList)
{
    zapiszSloty({"A"});
    otworzGlowne();
    OknoEdycjiPaskaNarzedzi* e = otworzEdytor();
    ASSERT_TRUE(e->dodaj());
    przetworzZdarzenia();
    ASSERT_NE(e->oknoListy(), nullptr);
    EXPECT_EQ(e->oknoListy()->windowTitle().toStdString(), "Dodaj nową funkcję");
    ProstaPrzegladarka* lista = e->przegladarkaListy();
    ASSERT_NE(lista, nullptr);
    // In key order: the installation's rows are there as well.
    int wiersz = 0;
    // The text is read by rows counted from 1, while selectRow counts from 0, hence the
    // subtraction below. The row is searched for because the installation's rows are mixed in with
    // the test's own. RTRIM removes the padding of the key.
    for (int i = 1; i <= lista->iloscWierszy(); ++i)
        if (RTRIM(lista->tekst(i, 1)) == "C") wiersz = i;
    ASSERT_GT(wiersz, 0);
    EXPECT_EQ(RTRIM(lista->tekst(1, 1)), "A");
    lista->selectRow(wiersz - 1);
    e->wybierzZListy();
    przetworzZdarzenia();
    EXPECT_EQ(e->oknoListy(), nullptr);
    EXPECT_EQ(e->podpisy(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(e->makro(2), "ZAPISZWYWOLANIE('C')");
    EXPECT_EQ(e->ikona(2), 303);

    // "Anuluj" appends nothing.
    ASSERT_TRUE(e->dodaj());
    e->zamknijListe();
    przetworzZdarzenia();
    EXPECT_EQ(e->oknoListy(), nullptr);
    EXPECT_EQ(e->ilosc(), 2);
}

TEST_F(PasekNarzedziFixture, AddingOrRemovingOneFunctionFromOutsideKeepsTheLaterSlots)
{
    opcje->ustawWartosc("maxIloscIkonPaskaNarzedzi", Wartosc(5));
    zapiszSloty({"A", "B", "C"});
    Okno* okno = otworzGlowne();
    // Works on the stored slots and rebuilds the toolbar at once, with no editor opened by the
    // test. "C" moves up into the freed slot, since a gap there would end the list and hide it.
    OknoEdycjiPaskaNarzedzi::usunElement("B");
    EXPECT_EQ(slotyZPliku(5), (std::vector<std::string>{"A", "C", "", "", ""}));
    EXPECT_EQ(opis(okno), "A C |") << "C stays on the toolbar";
    // The function goes to the end of the list and not back to its former place.
    OknoEdycjiPaskaNarzedzi::dodajElement("B");
    EXPECT_EQ(opis(okno), "A C B |");
    // A key no slot holds changes nothing, but the toolbar is still built again.
    const int budowy = okno->ileBudowPaska();
    OknoEdycjiPaskaNarzedzi::usunElement("Nie ma takiej");
    EXPECT_EQ(okno->ileBudowPaska(), budowy + 1);
    EXPECT_EQ(slotyZPliku(4), (std::vector<std::string>{"A", "C", "B", ""}));
    // Reached by name by other modules; a full list takes nothing more.
    Wyrazenie::kompiluj("OknoEdycjiPaskaNarzedzi():dodajElement('Separator')")->oblicz();
    Wyrazenie::kompiluj("OknoEdycjiPaskaNarzedzi():dodajElement('A')")->oblicz();
    Wyrazenie::kompiluj("OknoEdycjiPaskaNarzedzi():dodajElement('C')")->oblicz();
    // The separator takes slot 4 and a second "A" slot 5, so a function may stand twice. "C" then
    // meets the limit of 5 and is not stored.
    EXPECT_EQ(slotyZPliku(5), (std::vector<std::string>{"A", "C", "B", "Separator", "A"}));
}

TEST_F(PasekNarzedziFixture, ASavingThatFailsIsToldAndTheEditorStaysOpen)
{
    zapiszSloty({"A"});
    otworzGlowne();
    QPointer<OknoEdycjiPaskaNarzedzi> e = otworzEdytor();
    // Makes the editor differ from the file, so that there is something to lose when the saving
    // fails.
    e->wstaw("B", "ZAPISZWYWOLANIE('B')", 302);
    // The file's place is taken by a folder, so nothing can be renamed into it.
    std::filesystem::remove(plikUstawien());
    std::filesystem::create_directories(plikUstawien());
    SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia(TEKST_ZAPISU_PASKA);
    e->Ramka->przycisk(680)->nacisnij(); // "OK"
    przetworzZdarzenia();
    // The editor stays open with its items, so the user's changes are kept for another attempt.
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(e->podpisy(), (std::vector<std::string>{"A", "B"}));
    EXPECT_NE(opis(Okno::instancja()), "A B |") << "the toolbar shows only what was stored";
}

TEST_F(PasekNarzedziFixture, EditButtonPopsUpItsMenuWhichOpensTheEditor)
{
    Okno* okno = otworzGlowne();
    okno->oToolbarEditButton->click();
    przetworzZdarzenia();
    // Found by its object name among the button's children, so the menu has to keep both the name
    // and that parent.
    auto* menu = okno->oToolbarEditButton->findChild<QMenu*>("menuPaska");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text().toStdString(), "&Edytuj");
    menu->actions()[0]->trigger();
    menu->close();
    przetworzZdarzenia();
    int edytory = 0;
    // Only visible editors count, so a hidden one does not pass for the editor the menu should
    // open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<OknoEdycjiPaskaNarzedzi*>(w) != nullptr && w->isVisible()) ++edytory;
    EXPECT_EQ(edytory, 1);
}

TEST_F(PasekNarzedziFixture, RendersTheMainWindowWithItsToolbarAndTheEditor)
{
    // The windows named by the rows below must count as built, or their buttons would be missing
    // from the pictures. The names stay registered until the test ends.
    KlasyOkien klasy{"EdycjaFirmy", "PlanWspolnikow", "PlanWpisow", "PlanDziennika", "PlanFaktur",
                     "ZakonczOkres", "PlanStawekVAT", "BackUp"};
    // The rows have to be in the year's table before the first window is opened.
    uzupelnijFunkcjeInstalacji();
    zapiszSloty({"Dane firmy", "Wspólnicy", "Separator", "Dokumenty wprowadzone", "Dokumenty zaksięgowane", "Faktury",
                 "Separator", "Zakończ okres księgowy", "Stawki VAT", "Kopia bezpieczeństwa"});
    for (double wielkosc : {1.0, 1.5, 2.0}) {
        opcje->ustawWartosc("wielkoscPaskaNarzedzi", Wartosc(wielkosc));
        Okno* okno = otworzGlowne();
        okno->resize(1100, 500);
        przetworzZdarzenia();
        EXPECT_EQ(opis(okno), "Dane firmy Wspólnicy | Dokumenty wprowadzone Dokumenty zaksięgowane Faktury | "
                              "Zakończ okres księgowy Stawki VAT Kopia bezpieczeństwa |");
        const QImage obraz = okno->grab().toImage();
        ASSERT_FALSE(obraz.isNull());
        // The size times ten goes into the name, giving 10, 15 and 20; cut to a whole number
        // without that, 1.5 would overwrite the picture of 1.
        EXPECT_TRUE(obraz.save(testy::plikObrazu(QString("jx_pasek_%1.png").arg(static_cast<int>(wielkosc * 10)))));
        // The window is destroyed so that the next pass builds a new one with its own size.
        zniszczGOkno();
        przetworzZdarzenia();
    }
    otworzGlowne();
    OknoEdycjiPaskaNarzedzi* e = otworzEdytor();
    const QImage obraz = e->grab().toImage();
    EXPECT_TRUE(obraz.save(testy::plikObrazu("jx_edytor_paska.png")));
}

// A year's FUNKCJE that cannot be opened or written (a read-only folder, a damaged file) does
// not take the user's buttons away: the program's own rows stand in for it. The in-place
// directory makes the table impossible to open or create, for root as well.
TEST_F(PasekNarzedziFixture, AYearTableThatCannotBeOpenedKeepsTheButtonsOfTheProgramsOwnRows)
{
    // The table must be closed before its files are replaced.
    PULAZBIOROW().zamknijWszystkie();
    std::string plikDanych;
    for (const auto& wpis : std::filesystem::directory_iterator(korzen + "2026")) {
        const std::string nazwa = UPPER(wpis.path().filename().string());
        // Removes each file whose name begins with FUNKCJE, in either case, not just the data
        // file.
        if (nazwa.rfind("FUNKCJE", 0) != 0) continue;
        // The name is kept as it is spelled on disk, so the folder takes exactly the data file's
        // place even where case matters.
        if (nazwa == "FUNKCJE.DBF") plikDanych = wpis.path().string();
        std::filesystem::remove_all(wpis.path());
    }
    ASSERT_FALSE(plikDanych.empty());
    std::filesystem::create_directory(plikDanych);
    // Two of the program's own rows get their windows; the rest count as not built and are
    // therefore not offered below.
    KlasyOkien klasy{"EdycjaFirmy", "NowyRok"};
    zapiszSloty({"Dane firmy", "Separator", "Załóż nowy rok", "A"});
    Okno* okno = otworzGlowne();
    // The separator after "Załóż nowy rok" is the closing one. "A" was a row of the year's table
    // only, so nothing stands in for it.
    EXPECT_EQ(opis(okno), "Dane firmy | Załóż nowy rok |") << "the year's own row A is gone with its table";
    EXPECT_EQ(przycisk(okno, "Dane firmy")->property("blok").toString().toStdString(),
              "{||Okno():uruchomZPaskaNarzedzi('EdycjaFirmy():new()')}");
    // The editor offers the program's rows whose windows are built.
    std::vector<std::string> oferowane;
    for (const FunkcjaPaska& f : funkcjeDoWyboru()) oferowane.push_back(f.funkcja);
    EXPECT_EQ(oferowane, (std::vector<std::string>{"Dane firmy", "Załóż nowy rok"}));
}

} // namespace testy_pasek_narzedzi
