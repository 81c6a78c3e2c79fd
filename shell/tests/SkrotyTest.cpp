// The keyboard shortcuts over a small data root: the editor's checks (one function per key
// code) and save, the list's delete and "Uruchom", and the service that serves the stored
// rows to the keyboard. Expressions reach only registered names: a class registered here
// stands for a window of the program.

#include "EdycjaSkrotu.h"
#include "PlanSkrotow.h"

#include "BladWykonania.h"
#include "InneStanowisko.h"
#include "Katalog.h"
#include "ObrazyTestow.h"
#include "OtwieranieZbiorow.h"
#include "PolePrzegladarki.h"
#include "PomocTabel.h"
#include "ProstaPrzegladarka.h"
#include "PrzyciskZIkona.h"
#include "RamkaPrzyciskow.h"
#include "RejestrKlas.h"
#include "SkrotyKlawiszowe.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "Tekst.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"

#include <QComboBox>
#include <QPointer>

#include <gtest/gtest.h>

namespace testy_skroty {

using namespace jx;
using namespace jx::shell;
using testy::InneStanowisko;

namespace {

constexpr int F2 = 65649, F5 = 65652, F7 = 65654;

struct Skrot {
    const char* klawisz;
    int kod;
    const char* funkcja;
    const char* makro;
};

// A data root of 2024 with SKROTY, the key dictionary KLAWISZE and the function catalogue
// FUNKCJE (their files hold only the rows given; the program's own rows come from the
// catalogue); a window class "OknoProby" that counts its openings, and one of its methods
// that fails.
class Dane {
public:
    explicit Dane(const std::vector<Skrot>& skroty, const std::vector<std::pair<std::string, int>>& klawisze = {})
    {
        const auto rok = korzen.korzen / "2024";
        for (const char* t : {"SKROTY", "KLAWISZE", "FUNKCJE"})
            EXPECT_TRUE(XDLCREATE((rok / t).string(), t));
        for (const auto& s : skroty)
            testy::dopiszWiersz("SKROTY", {{"KLAWISZ", Wartosc(s.klawisz)},
                                           {"KOD", Wartosc(s.kod)},
                                           {"FUNKCJA", Wartosc(s.funkcja)},
                                           {"MAKRO", Wartosc(s.makro)}});
        for (const auto& [nazwa, kod] : klawisze)
            testy::dopiszWiersz("KLAWISZE", {{"KLAWISZ", Wartosc(nazwa)}, {"KOD", Wartosc(kod)}});
        testy::dopiszWiersz("FUNKCJE", {{"FUNKCJA", Wartosc("Okno próby")}, {"MAKRO", Wartosc("OknoProby():new()")}});
        testy::dopiszWiersz("FUNKCJE",
                            {{"FUNKCJA", Wartosc("Okno drugie")}, {"MAKRO", Wartosc("OknoProby():drugie()")}});
        auto& r = RejestrKlas::instancja();
        r.zarejestruj("OknoProby", [this](Argumenty) -> ObiektPtr {
            ++otwarcia;
            return nullptr;
        });
        r.metodaKlasy("OknoProby", "drugie", [this](Argumenty) {
            ++drugie;
            return Wartosc();
        });
        r.metodaKlasy("OknoProby", "blad", [](Argumenty) -> Wartosc { throw BladWykonania("okno zepsute"); });
        zainstalujOtwieranieTabel();
        odswiezSkrotyUzytkownika();
    }
    ~Dane()
    {
        testy::przetworzZdarzenia();
        PULAZBIOROW().zamknijWszystkie();
        ustawOtwieraczZbiorow({});
        RejestrKlas::instancja().usun("OknoProby");
        SkrotyKlawiszowe::ustawZrodlo({});
        SkrotyKlawiszowe::ustawWlaczone(false);
        odswiezSkrotyUzytkownika();
    }
    // The live rows of SKROTY as "key|code|function|expression".
    static std::vector<std::string> skroty()
    {
        std::vector<std::string> w;
        KontekstZbioru k;
        if (!k.otworz("SKROTY")) return w;
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
            w.push_back(ALLTRIM(o.pole("KLAWISZ").jakoTekst()) + "|" +
                        std::to_string(static_cast<int>(o.pole("KOD").liczba())) + "|" +
                        ALLTRIM(o.pole("FUNKCJA").jakoTekst()) + "|" + ALLTRIM(o.pole("MAKRO").jakoTekst()));
        return w;
    }

    testy::TymczasowyKorzen korzen{2024};
    int otwarcia = 0;
    int drugie = 0;
};

// An editor over SKROTY on record `rekord` (0: a new shortcut) with the list's area
// standing on `pozycja`.
QPointer<EdycjaSkrotu> edytor(long rekord, long pozycja = 1)
{
    auto zbior = ZbiorObszaru::otworz("SKROTY");
    zbior->idzDo(pozycja);
    QPointer<EdycjaSkrotu> e = new EdycjaSkrotu;
    e->init(rekord ? PlanSkrotow::TYTUL_EDYCJI : PlanSkrotow::TYTUL_NOWEGO, zbior, rekord, nullptr, false);
    return e;
}

void wybierz(PolePrzegladarki* p, const std::string& nazwa)
{
    for (std::size_t i = 0; i < p->wiersze().size(); ++i)
        if (ALLTRIM(p->wiersze()[i][0].jakoTekst()) == nazwa) return p->wybierz(static_cast<int>(i));
    ADD_FAILURE() << "nie oferuje: " << nazwa;
}

std::vector<std::string> nazwy(const PolePrzegladarki* p)
{
    std::vector<std::string> n;
    for (const auto& w : p->wiersze())
        n.push_back(ALLTRIM(w[0].jakoTekst()));
    return n;
}

} // namespace

// The editor offers the program's keys and only the functions whose part of the program is
// registered, and a new shortcut stores the key's name and code and the function's name and
// expression.
TEST(Skroty, EditorOffersTheDictionariesAndStoresNameCodeFunctionAndExpression)
{
    Dane dane({});
    auto e = edytor(0);
    EXPECT_EQ(nazwy(e->poleKlawisza()),
              (std::vector<std::string>{"F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"}));
    const auto funkcje = nazwy(e->poleFunkcji());
    EXPECT_NE(std::find(funkcje.begin(), funkcje.end(), "Okno próby"), funkcje.end());
    EXPECT_EQ(std::find(funkcje.begin(), funkcje.end(), "Faktury"), funkcje.end()) << "its window is not there";
    wybierz(e->poleKlawisza(), "F7");
    wybierz(e->poleFunkcji(), "Okno próby");
    EXPECT_TRUE(e->SaZmiany());
    e->grab().save(testy::plikObrazu("jx_skrot_edycja.png"));
    testy::SkryptowanyRozmowca r;
    EXPECT_TRUE(e->zapisz());
    EXPECT_EQ(Dane::skroty(), std::vector<std::string>{"F7|65654|Okno próby|OknoProby():new()"});
}

// One function per key code: the checks in their order, with the field that gets the focus.
TEST(Skroty, EditorKeepsOneFunctionPerKeyCode)
{
    struct Przypadek {
        const char* opis;
        std::vector<Skrot> skroty;
        long rekord;  // 0: new
        long pozycja; // where the list stands
        const char* klawisz;
        const char* funkcja;
        const char* komunikat; // nullptr: saved
        int pole;
    };
    const Skrot f5{"F5", F5, "Okno próby", "OknoProby():new()"};
    const Skrot f2{"F2", F2, "Okno drugie", "OknoProby():drugie()"};
    const Przypadek przypadki[] = {
        {"nic nie wybrano", {f5}, 0, 1, "", "", EdycjaSkrotu::TEKST_KLAWISZA, 1},
        {"bez funkcji", {f5}, 0, 1, "F7", "", EdycjaSkrotu::TEKST_FUNKCJI, 2},
        {"klawisz zajęty", {f2, f5}, 0, 1, "F5", "Okno drugie", EdycjaSkrotu::TEKST_ZAJETEGO, 1},
        {"klawisz zajęty przez wiersz, na którym stoi lista",
         {f5},
         0,
         1,
         "F5",
         "Okno drugie",
         EdycjaSkrotu::TEKST_ZAJETEGO,
         1},
        {"ten sam kod pod inną nazwą", {f5}, 0, 1, "Klawisz piąty", "Okno drugie", EdycjaSkrotu::TEKST_ZAJETEGO, 1},
        {"własny klawisz przy edycji", {f2, f5}, 2, 2, "F5", "Okno drugie", nullptr, 0},
        {"cudzy klawisz przy edycji", {f2, f5}, 2, 2, "F2", "Okno drugie", EdycjaSkrotu::TEKST_ZAJETEGO, 1},
        {"ta sama funkcja pod drugim klawiszem", {f5}, 0, 1, "F7", "Okno próby", nullptr, 0},
        {"pusta tabela", {}, 0, 0, "F5", "Okno próby", nullptr, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Dane dane(p.skroty, {{"Klawisz piąty", F5}});
        auto e = edytor(p.rekord, p.pozycja);
        if (*p.klawisz) wybierz(e->poleKlawisza(), p.klawisz);
        if (*p.funkcja) wybierz(e->poleFunkcji(), p.funkcja);
        const auto przed = Dane::skroty();
        testy::SkryptowanyRozmowca r;
        if (p.komunikat) {
            r.oczekujNiepowodzenia(p.komunikat);
            EXPECT_FALSE(e->zapisz());
            EXPECT_EQ(e->ostatnieNieprawidlowePole(), p.pole);
            EXPECT_EQ(Dane::skroty(), przed);
            e->destroy();
        } else {
            EXPECT_TRUE(e->zapisz());
            EXPECT_EQ(Dane::skroty().size(), p.skroty.size() + (p.rekord ? 0 : 1));
        }
    }
}

// A stored shortcut: its own values are no change (blanks aside); a key the dictionary no
// longer offers keeps its stored code when only the function is changed; the expression is
// the function's current one at the save.
TEST(Skroty, EditorLoadsAStoredShortcutAndKeepsWhatTheDictionariesLack)
{
    Dane dane({{"Ctrl+Q", 1234, "Okno próby", "OknoProby():stare()"}});
    auto e = edytor(1);
    EXPECT_EQ(e->poleKlawisza()->pobierzDana().jakoTekst(), "Ctrl+Q");
    EXPECT_EQ(e->poleKlawisza()->Rekord[1].liczba(), 1234);
    EXPECT_FALSE(e->SaZmiany());
    wybierz(e->poleFunkcji(), "Okno drugie");
    EXPECT_TRUE(e->SaZmiany());
    testy::SkryptowanyRozmowca r;
    EXPECT_TRUE(e->zapisz());
    EXPECT_EQ(Dane::skroty(), std::vector<std::string>{"Ctrl+Q|1234|Okno drugie|OknoProby():drugie()"});
}

// A shortcut's row locked by another process at the save: nothing written, the user told,
// the editor open with the edits.
TEST(Skroty, EditorSaveUnderAnotherProcesssLockWritesNothing)
{
    Dane dane({{"F5", F5, "Okno próby", "OknoProby():new()"}});
    auto e = edytor(1);
    wybierz(e->poleKlawisza(), "F7");
    {
        InneStanowisko inne(dane.korzen.korzen / "2024" / "SKROTY.DBF", 1);
        ASSERT_TRUE(inne.zablokowal());
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(OknoEdycji::TEKST_BLOKADY);
        EXPECT_FALSE(e->zapisz());
        testy::przetworzZdarzenia();
        ASSERT_FALSE(e.isNull());
        EXPECT_EQ(e->poleKlawisza()->pobierzDana().jakoTekst(), "F7");
        EXPECT_EQ(Dane::skroty(), std::vector<std::string>{"F5|65652|Okno próby|OknoProby():new()"});
    }
    testy::SkryptowanyRozmowca r;
    EXPECT_TRUE(e->zapisz());
    EXPECT_EQ(Dane::skroty(), std::vector<std::string>{"F7|65654|Okno próby|OknoProby():new()"});
}

// "Uruchom" runs a registered function silently; an expression that names anything not
// registered, is no call of the program, or fails when run is told with the trimmed text.
TEST(Skroty, RunGoesOnlyThroughRegisteredNamesAndTellsEveryFailure)
{
    struct Przypadek {
        const char* makro;
        bool dziala;
    };
    const Przypadek przypadki[] = {
        {"OknoProby():new()", true},     {"  OknoProby():drugie()  ", true},  {"OknoProby():blad()", false},
        {"OknoNieznane():new()", false}, {"FERASE('Tabele/ROK.DBF')", false}, {"M->RokKsiegowy := 1999", false},
        {"OknoProby():new(", false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.makro);
        Dane dane({{"F5", F5, "Okno", p.makro}});
        QPointer<PlanSkrotow> plan = PlanSkrotow::nowe();
        ASSERT_NE(plan, nullptr);
        {
            testy::SkryptowanyRozmowca r;
            if (!p.dziala) r.oczekujNiepowodzenia(tekstBleduSkrotu(p.makro));
            plan->Ramka->przycisk(355)->nacisnij();
        }
        EXPECT_EQ(dane.otwarcia + dane.drugie, p.dziala ? 1 : 0);
        EXPECT_EQ(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba(), 2024);
        plan->destroy();
    }
    EXPECT_EQ(tekstBleduSkrotu(" X() "),
              "Wystąpił problem ze skrótem (\"X()\"). Jeśli problem będzie się powtarzał skontaktuj się z "
              "producentem oprogramowania.");
}

// "Usuń" answered no keeps the row, yes removes it and the list shows it at once; on an
// empty list "Edytuj", "Usuń" and "Uruchom" do nothing while "Nowy" opens the editor.
TEST(Skroty, DeleteAsksAndAnEmptyListOnlyOpensNew)
{
    Dane dane({{"F5", F5, "Okno próby", "OknoProby():new()"}});
    QPointer<PlanSkrotow> plan = PlanSkrotow::nowe();
    ASSERT_NE(plan, nullptr);
    plan->grab().save(testy::plikObrazu("jx_skroty_lista.png"));
    for (bool tak : {false, true}) {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(PlanSkrotow::PYTANIE_USUNIECIA, tak);
        plan->usun();
        EXPECT_EQ(plan->Przegladarka->iloscWierszy(), tak ? 0 : 1);
    }
    EXPECT_TRUE(Dane::skroty().empty());
    {
        testy::SkryptowanyRozmowca r; // nothing shown
        EXPECT_EQ(plan->edycja(), nullptr);
        plan->usun();
        plan->Uruchom();
    }
    EXPECT_EQ(dane.otwarcia, 0);
    QPointer<OknoEdycji> nowy = plan->nowy();
    ASSERT_NE(nowy, nullptr);
    EXPECT_EQ(nowy->title(), PlanSkrotow::TYTUL_NOWEGO);
    nowy->destroy();
    plan->destroy();
}

// The keyboard service serves the stored rows: a stored key runs its expression, a change
// saved in the editor is served at the next press, an unregistered name is refused with
// the message, a key that is not stored is not taken.
TEST(Skroty, TheKeyboardServiceRunsTheStoredShortcuts)
{
    Dane dane({{"F5", F5, "Okno próby", "OknoProby():new()"}, {"F7", F7, "Zepsute", "QOUT('x')"}});
    zainstalujSkrotyUzytkownika();
    SkrotyKlawiszowe::ustawWlaczone(true);
    {
        testy::SkryptowanyRozmowca r;
        EXPECT_TRUE(SkrotyKlawiszowe::obsluz(F5));
        EXPECT_FALSE(SkrotyKlawiszowe::obsluz(F2));
        r.oczekujNiepowodzenia(tekstBleduSkrotu("QOUT('x')"));
        EXPECT_TRUE(SkrotyKlawiszowe::obsluz(F7));
    }
    EXPECT_EQ(dane.otwarcia, 1);
    auto e = edytor(1);
    wybierz(e->poleFunkcji(), "Okno drugie");
    {
        testy::SkryptowanyRozmowca r;
        EXPECT_TRUE(e->zapisz());
        EXPECT_TRUE(SkrotyKlawiszowe::obsluz(F5));
    }
    EXPECT_EQ(dane.drugie, 1);
    EXPECT_EQ(dane.otwarcia, 1);
    SkrotyKlawiszowe::ustawWlaczone(false);
    EXPECT_FALSE(SkrotyKlawiszowe::obsluz(F5)) << "only while switched on";
}

} // namespace testy_skroty
