#include "Aplikacja.h"
#include "BladWykonania.h"
#include "InneStanowisko.h"
#include "Komunikaty.h"
#include "PomocTabel.h"
#include "SilnikXql.h"
#include "TabelaDbf.h"
#include "Zbiory.h"
#include "Zakonczenie.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <algorithm>

namespace testy_aplikacja {

using namespace jx;

TEST(Aplikacja, FindsSwitchAnywhereAmongArguments)
{
    struct Przypadek {
        std::vector<std::string> argumenty;
        std::string przelacznik;
        bool jest;
    };
    const Przypadek przypadki[] = {
        {{"-n"}, "-n", true},
        {{"", "C:/Firmy/abc", "", "-f"}, "-f", true},
        {{"x", "-d", "y"}, "-d", true},
        {{"-N"}, "-n", true},
        {{"-nx"}, "-n", false},   // a longer argument is not the switch
        {{"--n"}, "-n", false},
        {{"n"}, "-n", false},
        {{}, "-c", false},
    };
    for (const auto& p : przypadki) {
        Aplikacja app("1.0");
        app.ustawParametry(p.argumenty);
        EXPECT_EQ(app.parametr(p.przelacznik), p.jest) << p.przelacznik;
    }
}

TEST(Aplikacja, KeepsArgumentsInOrderAndAnswersByName)
{
    auto app = std::make_shared<Aplikacja>("2026.7.2.5281");
    app->ustawParametry({"pierwszy", "", "-c"});
    ASSERT_EQ(app->aParametry->size(), 3u);
    EXPECT_EQ((*app->aParametry)[2].tekst(), "-c");
    EXPECT_EQ(app->argument(1), "pierwszy");
    EXPECT_EQ(app->argument(2), "");
    EXPECT_EQ(app->argument(4), "");

    const Wartosc arg[] = {Wartosc("-C")};
    EXPECT_TRUE(app->wyslij("parametr", arg).logiczna());
    EXPECT_EQ(app->wyslij("cNumerWersji", {}).tekst(), "2026.7.2.5281");
    EXPECT_EQ(app->wyslij("aParametry", {}).dlugosc(), 3u);

    ZmiennePubliczne::wyczysc();
    ustawAplikacje(app);
    EXPECT_EQ(aplikacja(), app);
    ZmiennePubliczne::wyczysc();
    EXPECT_EQ(aplikacja(), nullptr);
}

TEST(Aplikacja, LoadingWindowShownOnlyWhenAsked)
{
    Aplikacja app("1");
    app.RozpocznijLadowanie(false);
    EXPECT_TRUE(app.trwaLadowanie());
    EXPECT_FALSE(app.oknoLadowania());
    app.RozpocznijLadowanie(true);
    app.ustawNapisLadowania("Przygotowywanie do uruchomienia");
    EXPECT_TRUE(app.oknoLadowania());
    EXPECT_EQ(app.napisLadowania(), "Przygotowywanie do uruchomienia");
    app.ZakonczLadowanie();
    EXPECT_FALSE(app.trwaLadowanie());
    EXPECT_FALSE(app.oknoLadowania());
}

TEST(Aplikacja, RestartHandsTheSameArgumentsToWhatStartsTheProgramAgain)
{
    auto app = std::make_shared<Aplikacja>("2024.1.0");
    app->ustawParametry({"-n", "C:\\Dane firmy", "-i"});
    std::vector<std::vector<std::string>> uruchomienia;
    Aplikacja::ustawPonowneUruchomienie([&](const std::vector<std::string>& a) { uruchomienia.push_back(a); });
    app->wyslij("restart", {});
    app->restart();
    Aplikacja::ustawPonowneUruchomienie({});
    const std::vector<std::string> oczekiwane{"-n", "C:\\Dane firmy", "-i"};
    EXPECT_EQ(uruchomienia, (std::vector<std::vector<std::string>>{oczekiwane, oczekiwane}));
}

class Zakonczenie : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetujZakonczenie();
        ustawKoniecProcesu([this](int kod) { kody.push_back(kod); });
    }
    void TearDown() override { resetujZakonczenie(); }
    std::vector<int> kody;
};

TEST_F(Zakonczenie, QuitSetsLevelAndRunsExitProceduresOnce)
{
    int uruchomienia = 0;
    int poziomWidziany = -1;
    dodajProcedureWyjscia([&] {
        ++uruchomienia;
        poziomWidziany = poziomBledu();
    });
    APPQUIT(1);
    APPQUIT(0); // a later quit changes neither the level nor runs the shutdown again
    EXPECT_EQ(uruchomienia, 1);
    EXPECT_EQ(poziomWidziany, 1);
    EXPECT_EQ(poziomBledu(), 1);
    EXPECT_EQ(kody, std::vector<int>{1});
}

TEST_F(Zakonczenie, QuitFromInsideTheShutdownDoesNotStartItAgain)
{
    std::vector<std::string> kolejnosc;
    dodajProcedureWyjscia([&] {
        kolejnosc.push_back("pierwsza");
        APPQUIT(1);
        kolejnosc.push_back("pierwsza dalej");
    });
    dodajProcedureWyjscia([&] { throw std::runtime_error("awaria"); });
    dodajProcedureWyjscia([&] { kolejnosc.push_back("trzecia"); });
    APPQUIT(0);
    EXPECT_EQ(kolejnosc, (std::vector<std::string>{"pierwsza", "pierwsza dalej", "trzecia"}));
    EXPECT_EQ(poziomBledu(), 0);
    EXPECT_EQ(kody, std::vector<int>{0});
}

// A refusal no window caught (an amount computed from a value that is none) is told and the
// program goes on; an error before the error system stands still ends it.
TEST_F(Zakonczenie, ARefusedActionIsToldAndTheProgramGoesOn)
{
    struct Zapis : Rozmowca {
        std::vector<Komunikat> pokazane;
        Odpowiedz pokaz(const Komunikat& k) override
        {
            pokazane.push_back(k);
            return {};
        }
    } zapis;
    ustawRozmowce(&zapis);
    const std::string odmowa = "Brak liczby: wartość nie została podana (NIL), kwoty nie obliczono.";
    APPERRORSYS();
    obsluzOdmoweZdarzenia(odmowa);
    ASSERT_EQ(zapis.pokazane.size(), 1u);
    EXPECT_EQ(zapis.pokazane[0].rodzaj, RodzajKomunikatu::Niepowodzenie);
    EXPECT_NE(zapis.pokazane[0].tekst.find(odmowa), std::string::npos);
    EXPECT_FALSE(trwaZakonczenie());
    EXPECT_TRUE(kody.empty());

    // The same out of a window's event; the next event is handled as ever.
    EXPECT_FALSE(obsluzZdarzenie([&]() -> bool { throw BladWykonania(odmowa); }));
    ASSERT_EQ(zapis.pokazane.size(), 2u);
    EXPECT_NE(zapis.pokazane[1].tekst.find(odmowa), std::string::npos);
    EXPECT_TRUE(obsluzZdarzenie([] { return true; }));
    EXPECT_FALSE(trwaZakonczenie());
    EXPECT_TRUE(kody.empty());

    // Another error out of an event is the program's own fault: told, and the program ends.
    EXPECT_FALSE(obsluzZdarzenie([]() -> bool { throw std::logic_error("zły indeks"); }));
    EXPECT_EQ(kody, std::vector<int>{1});

    resetujZakonczenie();
    kody.clear();
    ustawKoniecProcesu([this](int kod) { kody.push_back(kod); });
    obsluzOdmoweZdarzenia(odmowa); // no error system yet: the start cannot go on
    EXPECT_EQ(kody, std::vector<int>{1});
    ustawRozmowce(nullptr);
}

// A refused action gives back every lock it took, whatever the window did: a record lock, the
// table's lock, and what it wrote into the locked record goes unwritten; another workstation
// then locks the row. A lock taken before the action, or by an action that went through, stays.
TEST_F(Zakonczenie, ARefusedActionGivesBackEveryLockItTook)
{
    struct Zapis : Rozmowca {
        std::vector<Komunikat> pokazane;
        Odpowiedz pokaz(const Komunikat& k) override
        {
            pokazane.push_back(k);
            return {};
        }
    } zapis;
    ustawRozmowce(&zapis);
    APPERRORSYS();
    testy::TymczasowyKorzen k;
    const auto plik = k.korzen / "2024" / "KWOTY.DBF";
    TabelaDbf::utworz(plik, {{"NAZWA", 'C', 10, 0}, {"KWOTA", 'N', 12, 2}});
    for (const char* nazwa : {"pierwszy", "drugi", "trzeci"})
        testy::dopiszWiersz((k.korzen / "2024" / "KWOTY").string(), {{"NAZWA", Wartosc(nazwa)}});
    ASSERT_GT(OTWORZZBIOR((k.korzen / "2024" / "KWOTY").string()), 0);
    ObszarRoboczy& o = biezacyObszar();
    const auto wolny = [&](std::uint32_t r) {
        return testy::InneStanowisko(plik, r, testy::InneStanowisko::Blokady::TylkoSprawdza).zablokowal();
    };
    o.idzDo(1);
    ASSERT_TRUE(o.zablokujRekord()); // before any action

    const auto odmowa = [](const char* co) -> bool { throw BladWykonania(co); };
    EXPECT_FALSE(obsluzZdarzenie([&] {
        o.idzDo(2);
        if (!o.zablokujRekord()) return true;
        o.ustawPole("KWOTA", Wartosc(5.0));
        return odmowa("Zapisana wartość „x” nie jest liczbą.");
    }));
    EXPECT_TRUE(wolny(2)) << "the refused action's record lock went";
    EXPECT_FALSE(wolny(1)) << "the lock taken before it stays";
    o.naPoczatek(); // moving off the row stores nothing of the refused write
    o.idzDo(2);
    EXPECT_EQ(o.pole("KWOTA").liczba(), 0.0);

    EXPECT_FALSE(obsluzZdarzenie([&] { return o.zablokujPlik(false) && odmowa("Nie można."); }));
    EXPECT_TRUE(wolny(3)) << "the table's lock went";
    EXPECT_FALSE(wolny(1));

    // Actions within actions (a window opened from a window): the inner refusal gives back its
    // own, the outer one that went through keeps what it took.
    EXPECT_TRUE(obsluzZdarzenie([&] {
        o.idzDo(3);
        EXPECT_TRUE(o.zablokujRekord());
        EXPECT_FALSE(obsluzZdarzenie([&] {
            o.idzDo(2);
            return o.zablokujRekord() && odmowa("Nie można.");
        }));
        return true;
    }));
    EXPECT_FALSE(wolny(3));
    EXPECT_TRUE(wolny(2));
    ASSERT_EQ(zapis.pokazane.size(), 3u);
    EXPECT_TRUE(kody.empty());
    o.odblokujRekordy();
    EXPECT_TRUE(wolny(1));
    EXPECT_TRUE(wolny(3));

    // A query's rows are an area of their own on the table: a row it locked goes with the refusal.
    EXPECT_FALSE(obsluzZdarzenie([&] {
        if (!XQL("FROM KWOTY WHERE NAZWA={1}", Wartosc("trzeci"))) return true;
        return RECLOCK() && odmowa("Nie można.");
    }));
    EXPECT_TRUE(wolny(3)) << "the query's row lock went";
    XQLCLOSE();
    PULAZBIOROW().zamknijWszystkie();
    ustawRozmowce(nullptr);
}

TEST_F(Zakonczenie, EnginesAfterDbeSys)
{
    APPDBESYS(false);
    const auto silniki = zaladowaneSilniki();
    EXPECT_NE(std::find(silniki.begin(), silniki.end(), "DBFNTX"), silniki.end());
    EXPECT_EQ(domyslnySilnik(), "DBFNTX");
}

TEST(Aplikacja, LoadingWindowOnTheScreen)
{
    static int argc = 1;
    static char nazwa[] = "aplikacja_testy";
    static char* argv[] = {nazwa, nullptr};
    static QApplication qt(argc, argv);
    ZmiennePubliczne::ustaw("NazwaProgramu", "Ordavik \"Velmory\"");
    auto widoczne = [] {
        std::vector<QWidget*> w;
        for (auto* o : QApplication::topLevelWidgets())
            if (o->isVisible()) w.push_back(o);
        return w;
    };
    {
        Aplikacja app("1");
        app.RozpocznijLadowanie(false);
        EXPECT_TRUE(widoczne().empty());
        app.RozpocznijLadowanie(true);
        ASSERT_EQ(widoczne().size(), 1u);
        EXPECT_EQ(widoczne()[0]->windowTitle(), "Ordavik \"Velmory\"");
        app.ustawNapisLadowania("Trwa sprawdzanie czy dostępna jest nowsza wersja");
        QCoreApplication::processEvents();
        const auto napisy = widoczne()[0]->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(napisy.begin(), napisy.end(), [](QLabel* l) {
            return l->text() == QString::fromUtf8("Trwa sprawdzanie czy dostępna jest nowsza wersja");
        }));
        app.oknoLadowaniaNaWierzch();
        app.ZakonczLadowanie();
        EXPECT_TRUE(widoczne().empty());
        app.RozpocznijLadowanie(true);
    } // the window goes with the object
    EXPECT_TRUE(widoczne().empty());
    ZmiennePubliczne::wyczysc();
}

} // namespace testy_aplikacja
