#include "NowyRok.h"
#include "UsunRok.h"

#include "Aplikacja.h"
#include "BladWykonania.h"
#include "FunkcjeWyrazen.h"
#include "GlowneOkno.h"
#include "Indeksowanie.h"
#include "Katalog.h"
#include "KorzenDanych.h"
#include "Kreator.h"
#include "Pliki.h"
#include "PoleZaznaczenia.h"
#include "PoleZwijane.h"
#include "PrzyciskZIkona.h"
#include "SekcjaSieciowa.h"
#include "SkryptowanyRozmowca.h"
#include "ZapisujacyRozmowca.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "years/DaneRoczne.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace testy_kreatory_roku {

using namespace jx;
namespace fs = std::filesystem;

namespace {

constexpr const char* SEKCJA = "Zmiana roku księgowego";

// Runs krok inside the wizard's own event loop once it shows; a wizard that a failed
// check left open is closed afterwards, so the test ends instead of waiting.
template <class Obiekt> void wTrakcie(Obiekt& obiekt, std::function<void(Kreator&)> krok)
{
    QTimer::singleShot(0, [&obiekt, krok] {
        QPointer<Kreator> k = obiekt.oKreator;
        if (k.isNull()) {
            ADD_FAILURE() << "the wizard is not open";
            return;
        }
        krok(*k);
        if (!k.isNull() && k->isVisible()) k->destroy();
    });
}

std::vector<std::string> linie(const Kreator& k)
{
    return k.oKrok->linie();
}

class KreatoryRokuTest : public testy::KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        SekcjaSieciowa::ustawKatalog(korzen.string());
        aplikacja()->ustawParametry({"-n", "Dane firmy"});
        Aplikacja::ustawPonowneUruchomienie(
            [this](const std::vector<std::string>& argumenty) { ponowneUruchomienia.push_back(argumenty); });
    }
    void TearDown() override
    {
        Aplikacja::ustawPonowneUruchomienie({});
        UsunRok::ustawUsuwanieFolderu({});
        UsunRok::ustawPrzeniesienieFolderu({});
        PULAZBIOROW().zamknijWszystkie();
        SekcjaSieciowa::ustawKatalog("");
        KorzenDanych::TearDown();
    }

    void lata(const std::vector<int>& lata)
    {
        for (int r : lata)
            plik(std::to_string(r) + "/FIRMA.DBF");
    }

    std::vector<std::vector<std::string>> ponowneUruchomienia;
};

// ---- the new-year wizard ----

TEST(KreatorNowegoRoku, OffersTheYearsFrom2010ToTheYearAfterTheCalendarYearThatDoNotExist)
{
    const auto lata = NowyRok::lataDoWyboru(2025);
    ASSERT_EQ(lata.size(), 17u);
    EXPECT_EQ(lata.front(), "2010");
    EXPECT_EQ(lata.back(), "2026");
    for (std::size_t i = 0; i < lata.size(); ++i)
        EXPECT_EQ(lata[i], std::to_string(2010 + i));

    // Existing years are left out, also those outside the list's range.
    const auto wolne = NowyRok::lataDoWyboru(2025, {2005, 2010, 2024, 2026});
    ASSERT_EQ(wolne.size(), 14u);
    EXPECT_EQ(wolne.front(), "2011");
    EXPECT_EQ(wolne.back(), "2025");

    struct Przypadek {
        std::vector<std::string> lata;
        int rokKsiegowy;
        std::string wybrany;
    };
    const Przypadek przypadki[] = {
        {{"2021", "2025", "2026"}, 2024, "2025"}, // the year after the one worked in
        {{"2021", "2026"}, 2024, "2026"},         // it exists: the next free one after it
        {{"2019", "2021"}, 2024, "2021"},         // none after it: the newest
        {{}, 2024, ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(NowyRok::rokWybranyNaStarcie(p.lata, p.rokKsiegowy), p.wybrany) << p.wybrany;
}

TEST(KreatorNowegoRoku, BaseYearIsTheNewestBeforeTheYearElseTheOldest)
{
    struct Przypadek {
        int rok;
        std::vector<int> istniejace;
        std::optional<int> bazowy;
    };
    const Przypadek przypadki[] = {
        {2025, {2022, 2023, 2024}, 2024}, {2021, {2022, 2023, 2024}, 2022}, // before the oldest: built from the oldest
        {2023, {2022, 2023, 2024}, 2022}, // an existing year: the roll-over refuses it later
        {2022, {2022, 2023, 2024}, 2022}, {2030, {2019, 2024}, 2024},       {2025, {}, std::nullopt},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(NowyRok::rokBazowy(p.rok, p.istniejace), p.bazowy) << p.rok;
}

TEST_F(KreatoryRokuTest, NewYearWizardSettlesTheYearAndTheBaseYearFromTheChosenItem)
{
    struct Przypadek {
        std::string wybrany;
        int rok;
        std::optional<int> bazowy;
        std::string liniaBazowa;
    };
    const Przypadek przypadki[] = {
        {"2025", 2025, 2024, "Nowy rok zostanie utworzony na podstawie roku 2024"},
        {"2021", 2021, 2022, "Nowy rok zostanie utworzony na podstawie roku 2022"},
        {"2010", 2010, 2022, "Nowy rok zostanie utworzony na podstawie roku 2022"},
    };
    lata({2022, 2023, 2024});
    // An older year: the first free year after it is preselected (2023 exists, so 2025).
    ZmiennePubliczne::ustaw("RokKsiegowy", 2022);
    const int rokKalendarzowy = Data::dzis().rok();

    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wybrany);
        testy::SkryptowanyRozmowca rozmowca;
        auto nowy = NowyRok::nowe();
        wTrakcie(*nowy, [&](Kreator& k) {
            EXPECT_EQ(k.title(), "Kreator tworzenia nowego roku");
            EXPECT_EQ(k.oKrok->id(), "WybierzRok");
            EXPECT_EQ(linie(k), std::vector<std::string>{
                                    "Wybierz rok, który chcesz utworzyć, a następnie naciśnij przycisk Dalej."});
            auto* lista = dynamic_cast<PoleZwijane*>(k.oKrok->pole());
            ASSERT_NE(lista, nullptr);
            EXPECT_EQ(lista->iloscPozycji(), rokKalendarzowy + 1 - 2010 + 1 - 3) << "the three existing years left out";
            for (int i = 0; i < lista->iloscPozycji(); ++i)
                for (const char* istniejacy : {"2022", "2023", "2024"})
                    EXPECT_NE(lista->lista()->itemText(i).toStdString(), istniejacy);
            EXPECT_EQ(lista->pobierzZawartosc(), "2025");
            EXPECT_EQ(k.przyciskDalej()->caption(), "Dalej");
            EXPECT_FALSE(k.przyciskWstecz()->isEnabled());

            lista->ustawZawartosc(p.wybrany);
            k.przyciskDalej()->nacisnij();
            EXPECT_EQ(k.oKrok->id(), "Koniec");
            EXPECT_EQ(linie(k),
                      (std::vector<std::string>{
                          "Kreator zakończył zbieranie danych i jest gotowy do utworzenia nowego roku " + p.wybrany,
                          p.liniaBazowa}));
            EXPECT_EQ(nowy->rok, p.rok);
            EXPECT_EQ(nowy->rokPoprzedni, p.bazowy);
            EXPECT_FALSE(lista->isVisible()) << "the first step's list hides with its step";
            k.przyciskAnuluj()->nacisnij();
        });
        const Wartosc wynik = nowy->kreator();
        EXPECT_TRUE(wynik.jestObiektem());
        EXPECT_TRUE(nowy->oKreator.isNull() || !nowy->oKreator->isVisible());
        EXPECT_FALSE(jest(p.wybrany)) << "a cancelled wizard creates nothing";
    }
}

// With every year of the list made there is nothing to offer: the wizard says why and does
// not open.
TEST_F(KreatoryRokuTest, NewYearWizardWithEveryYearMadeSaysSoAndDoesNotOpen)
{
    std::vector<int> wszystkie;
    for (int r = 2010; r <= Data::dzis().rok() + 1; ++r)
        wszystkie.push_back(r);
    lata(wszystkie);
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia("Nie można założyć nowego roku: dane wszystkich lat od 2010 do " +
                                  std::to_string(Data::dzis().rok() + 1) + " już istnieją.");
    auto nowy = NowyRok::nowe();
    EXPECT_TRUE(nowy->kreator().jestNil());
    EXPECT_TRUE(nowy->oKreator.isNull());
}

TEST_F(KreatoryRokuTest, NewYearWizardWithoutAnyYearHasNoBaseYear)
{
    auto nowy = NowyRok::nowe();
    wTrakcie(*nowy, [&](Kreator& k) {
        k.przyciskDalej()->nacisnij();
        EXPECT_EQ(linie(k).at(1), "Nowy rok zostanie utworzony na podstawie roku ");
        EXPECT_FALSE(nowy->rokPoprzedni.has_value());
        EXPECT_EQ(nowy->rok, 2025) << "RokKsiegowy 2024 preselects 2025";
    });
    nowy->kreator();
}

// What fails after the wizards' work has begun (the options of a made year that cannot be
// stored, a restart after the deletion that cannot start) is told once with its reason, inside
// the wizard's own step: the program goes on, and the work done stays done.
TEST_F(KreatoryRokuTest, AFailureAfterEitherWizardsWorkIsToldOnceAndTheProgramGoesOn)
{
    NowyRok::ustawEdytorFirmy([](const std::string&, long) -> QWidget* { return nullptr; });
    const fs::path plikOpcji = program / "Rdzen" / "JX" / "Ustawienia" / "Opcje.ini";
    fs::create_directories(plikOpcji); // a folder where the options go
    {
        testy::Zapisujacy rozmowca;
        auto nowy = NowyRok::nowe();
        wTrakcie(*nowy, [&](Kreator& k) {
            k.przyciskDalej()->nacisnij();
            k.przyciskDalej()->nacisnij();
        });
        nowy->kreator();
        ASSERT_EQ(rozmowca.niepowodzenia.size(), 1u);
        EXPECT_EQ(rozmowca.niepowodzenia[0],
                  "Rok 2025 został utworzony, ale nie można zapisać opcji programu w pliku " + plikOpcji.string() +
                      " (w miejscu pliku jest folder).");
        EXPECT_TRUE(rozmowca.inne.empty()) << rozmowca.inne.front();
    }
    PULAZBIOROW().zamknijWszystkie();
    EXPECT_TRUE(jest("2025/FIRMA.DBF"));
    EXPECT_EQ(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba(), 2025);
    EXPECT_FALSE(SekcjaSieciowa::wSekcji(SEKCJA));
    NowyRok::ustawEdytorFirmy({});

    Aplikacja::ustawPonowneUruchomienie(
        [](const std::vector<std::string>&) { throw BladWykonania("Nie można uruchomić programu"); });
    {
        testy::Zapisujacy rozmowca;
        auto usun = UsunRok::nowe();
        wTrakcie(*usun, [&](Kreator& k) {
            k.przyciskDalej()->nacisnij();
            dynamic_cast<PoleZaznaczenia*>(k.oKrok->pole())->setData(true);
            k.przyciskDalej()->nacisnij();
            k.przyciskDalej()->nacisnij();
        });
        usun->kreator();
        EXPECT_EQ(rozmowca.niepowodzenia,
                  std::vector<std::string>{"Dane roku 2025 zostały usunięte, ale nie udało się ponownie uruchomić "
                                           "programu: Nie można uruchomić programu\nZamknij program i uruchom go "
                                           "ponownie."});
    }
    EXPECT_FALSE(jest("2025"));
    EXPECT_FALSE(SekcjaSieciowa::wSekcji(SEKCJA));
}

// After the wizard's roll-over only a failed switch to the made year is told as "made, but not
// switched to"; what the roll-over itself throws (the program stopped at one of its last steps)
// is not said to be a failed switch, and reaches the wizard's caller.
TEST_F(KreatoryRokuTest, OnlyTheSwitchToTheMadeYearIsToldAsFailingAfterTheYearWasMade)
{
    struct Przerwanie {};
    struct Przypadek {
        const char* opis;
        FunkcjaWyrazenia zmianaRoku;
        NowyRok::PunktKontrolny punkt;
        std::vector<std::string> niepowodzenia;
        bool przerwany;
    };
    const FunkcjaWyrazenia zlaZmiana = [](Argumenty) -> Wartosc { throw BladWykonania("Brak pliku ustawień."); };
    const Przypadek przypadki[] = {
        {"the switch to the year fails",
         zlaZmiana,
         {},
         {"Rok 2025 został utworzony, ale nie udało się przejść do tego roku: Brak pliku ustawień."},
         false},
        {"the roll-over stops at its step after the year was made",
         nullptr,
         [](const std::string& krok) {
             if (krok == "opcje") throw Przerwanie{};
         },
         {},
         true},
    };
    const FunkcjaWyrazenia bylaZmiana = znajdzFunkcje("ZMIANAROKUKSIEGOWEGO");
    NowyRok::ustawEdytorFirmy([](const std::string&, long) -> QWidget* { return nullptr; });
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(korzen / "2025");
        zarejestrujFunkcje("ZMIANAROKUKSIEGOWEGO", p.zmianaRoku);
        NowyRok::ustawPunktKontrolny(p.punkt);
        bool przerwany = false;
        {
            testy::Zapisujacy rozmowca;
            auto nowy = NowyRok::nowe();
            wTrakcie(*nowy, [&](Kreator& k) {
                k.przyciskDalej()->nacisnij();
                try {
                    k.przyciskDalej()->nacisnij();
                } catch (const Przerwanie&) {
                    przerwany = true;
                }
            });
            nowy->kreator();
            EXPECT_EQ(rozmowca.niepowodzenia, p.niepowodzenia);
        }
        NowyRok::ustawPunktKontrolny({});
        EXPECT_EQ(przerwany, p.przerwany);
        EXPECT_FALSE(SekcjaSieciowa::wSekcji(SEKCJA));
        PULAZBIOROW().zamknijWszystkie();
    }
    zarejestrujFunkcje("ZMIANAROKUKSIEGOWEGO", bylaZmiana);
    NowyRok::ustawEdytorFirmy({});
}

TEST_F(KreatoryRokuTest, NewYearWizardGoesBackToTheYearStep)
{
    lata({2024});
    auto nowy = NowyRok::nowe();
    wTrakcie(*nowy, [&](Kreator& k) {
        k.przyciskDalej()->nacisnij();
        ASSERT_TRUE(k.przyciskWstecz()->isEnabled());
        k.przyciskWstecz()->nacisnij();
        EXPECT_EQ(k.oKrok->id(), "WybierzRok");
        EXPECT_EQ(linie(k).size(), 1u) << "the step is built anew, not on top of the old one";
        auto* lista = dynamic_cast<PoleZwijane*>(k.oKrok->pole());
        ASSERT_NE(lista, nullptr);
        EXPECT_TRUE(lista->isVisibleTo(&k));
        lista->ustawZawartosc("2026");
        k.przyciskDalej()->nacisnij();
        EXPECT_EQ(nowy->rok, 2026);
    });
    nowy->kreator();
}

TEST_F(KreatoryRokuTest, NewYearWizardsLastStepClosesItAndRunsTheRollOver)
{
    lata({2023, 2024});
    // A year made meanwhile by another workstation: the roll-over refuses it; whether the
    // wizard is still shown is noted at that moment, so the roll-over is seen to run after
    // the window closed.
    class Rozmowca : public jx::Rozmowca {
    public:
        Rozmowca() { ustawRozmowce(this); }
        ~Rozmowca() override { ustawRozmowce(nullptr); }
        Rozmowca(const Rozmowca&) = delete;
        Rozmowca& operator=(const Rozmowca&) = delete;
        Odpowiedz pokaz(const Komunikat& k) override
        {
            teksty.push_back(k.tekst);
            kreatorWidoczny = okno && okno->isVisible();
            return {};
        }
        std::vector<std::string> teksty;
        QPointer<Kreator> okno;
        bool kreatorWidoczny = true;
    } rozmowca;
    auto nowy = NowyRok::nowe();
    bool zamknietyPoDalej = false;
    wTrakcie(*nowy, [&](Kreator& k) {
        dynamic_cast<PoleZwijane*>(k.oKrok->pole())->ustawZawartosc("2025");
        k.przyciskDalej()->nacisnij();
        EXPECT_EQ(nowy->rokPoprzedni, 2024);
        plik("2025/FIRMA.DBF");
        QPointer<Kreator> okno(&k);
        rozmowca.okno = okno;
        k.przyciskDalej()->nacisnij();
        zamknietyPoDalej = okno.isNull() || !okno->isVisible();
    });
    nowy->kreator();
    EXPECT_TRUE(zamknietyPoDalej);
    EXPECT_EQ(rozmowca.teksty, std::vector<std::string>{"Dane dla roku 2025 już istnieją"});
    EXPECT_FALSE(rozmowca.kreatorWidoczny) << "the wizard closes before the roll-over starts";
    // The refusing roll-over leaves the program working in the year that exists.
    EXPECT_EQ(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba(), 2025);
    ZmiennePubliczne::usun("oFirma");
}

// ---- both wizards: the open windows ----

TEST_F(KreatoryRokuTest, WizardsAskToCloseTheOpenWindowsFirst)
{
    struct Przypadek {
        std::string pytanie;
        std::function<Wartosc()> kreator;
    };
    const Przypadek przypadki[] = {
        {"Przed rozpoczęciem tworzenia nowego roku księgowego należy zamknąć wszystkie okna. Czy chcesz to zrobić "
         "teraz?",
         [] { return NowyRok::nowe()->kreator(); }},
        {UsunRok::PYTANIE_OKNA, [] { return UsunRok::nowe()->kreator(); }},
    };
    auto* glowne = new GlowneOkno("MDI");
    glowne->resize(900, 700);
    glowne->create();
    for (const auto& p : przypadki) {
        auto* okno = new OknoNormalne;
        okno->init({300, 200}, "Okno");
        okno->pokaz();
        QPointer<OknoNormalne> pilnowane(okno);
        {
            testy::SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujPytania(p.pytanie, false);
            EXPECT_TRUE(p.kreator().jestNil());
        }
        QApplication::processEvents();
        EXPECT_FALSE(pilnowane.isNull()) << "the window the user kept stays open";
        EXPECT_EQ(glowne->IloscOkien(), 1);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_EQ(dynamic_cast<Kreator*>(w), nullptr) << "no wizard opens";

        // On yes the windows close and the wizard opens.
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPytania(p.pytanie, true);
        bool otwarty = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* k = dynamic_cast<Kreator*>(w); k != nullptr && k->isVisible()) {
                    otwarty = true;
                    k->destroy();
                }
        });
        EXPECT_TRUE(p.kreator().jestObiektem());
        EXPECT_TRUE(otwarty);
        EXPECT_EQ(glowne->IloscOkien(), 0);
    }
    glowne->zakoncz();
    delete glowne;
}

// ---- the delete-year wizard ----

TEST_F(KreatoryRokuTest, DeleteYearWizardRemovesTheConfirmedYearAndStartsTheProgramAgain)
{
    lata({2023, 2024});
    plik("2024/ST-01/SRODKI.DBF");
    plik("Tabele/ROK.DBF");
    ASSERT_TRUE(XDLCREATE((korzen / "2024" / "WSPOLNIK").string(), "WSPOLNIK"));
    ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0); // a table still open is closed before the removal

    auto usun = UsunRok::nowe();
    EXPECT_EQ(usun->Rok, 2024);
    // The restart comes last; the wizard must be closed by then.
    QPointer<Kreator> okno;
    bool widocznyPrzyRestarcie = true;
    Aplikacja::ustawPonowneUruchomienie([&](const std::vector<std::string>& argumenty) {
        widocznyPrzyRestarcie = okno && okno->isVisible();
        ponowneUruchomienia.push_back(argumenty);
    });
    wTrakcie(*usun, [&](Kreator& k) {
        okno = &k;
        EXPECT_EQ(k.title(), "Kreator usuwania roku");
        EXPECT_EQ(k.oKrok->id(), "Start");
        EXPECT_EQ(linie(k),
                  (std::vector<std::string>{"Ten kreator umożliwi Ci usunięcie danych roku księgowego.",
                                            "Niektóre dane, które nie są przypisane do roku mogą nie zostać usunięte.",
                                            "Jeżeli będziesz gotowy, po prostu naciśnij przycisk Dalej."}));
        k.przyciskDalej()->nacisnij();
        EXPECT_EQ(k.oKrok->id(), "Potwierdz");
        auto* pole = dynamic_cast<PoleZaznaczenia*>(k.oKrok->pole());
        ASSERT_NE(pole, nullptr);
        EXPECT_EQ(pole->pole()->text().toStdString(), "Chcę usunąć rok 2024");
        EXPECT_FALSE(pole->lSelected()) << "left as created";
        pole->setData(true);
        k.przyciskDalej()->nacisnij();
        EXPECT_EQ(k.oKrok->id(), "Koniec");
        EXPECT_EQ(linie(k), std::vector<std::string>{
                                "Kreator zakończył zbieranie danych i jest gotowy do usunięcia danych roku 2024"});
        EXPECT_TRUE(jest("2024"));
        k.przyciskDalej()->nacisnij();
    });
    usun->kreator();

    EXPECT_FALSE(jest("2024"));
    EXPECT_TRUE(jest("2023"));
    EXPECT_TRUE(jest("Tabele/ROK.DBF")) << "tables kept once stay";
    EXPECT_TRUE(PULAZBIOROW().otwarte().empty());
    EXPECT_FALSE(SekcjaSieciowa::wSekcji(SEKCJA));
    ASSERT_EQ(ponowneUruchomienia.size(), 1u);
    EXPECT_EQ(ponowneUruchomienia[0], (std::vector<std::string>{"-n", "Dane firmy"}));
    EXPECT_FALSE(widocznyPrzyRestarcie);
}

TEST_F(KreatoryRokuTest, DeleteYearWizardWithTheBoxLeftUntickedKeepsTheData)
{
    lata({2024});
    auto usun = UsunRok::nowe();
    bool zamkniety = false;
    wTrakcie(*usun, [&](Kreator& k) {
        k.przyciskDalej()->nacisnij();
        k.przyciskDalej()->nacisnij();
        EXPECT_EQ(k.oKrok->id(), "Koniec");
        EXPECT_EQ(linie(k), std::vector<std::string>{"Dane nie zostaną usunięte."});
        EXPECT_TRUE(k.oKrok->koniec());
        EXPECT_EQ(k.przyciskDalej()->caption(), "Zakończ");
        EXPECT_FALSE(k.przyciskWstecz()->isEnabled());
        QPointer<Kreator> okno(&k);
        k.przyciskDalej()->nacisnij();
        zamkniety = okno.isNull() || !okno->isVisible();
    });
    usun->kreator();
    EXPECT_TRUE(zamkniety);
    EXPECT_TRUE(jest("2024/FIRMA.DBF"));
    EXPECT_TRUE(ponowneUruchomienia.empty());
}

// Enter presses the default that both wizards draw, "Dalej": the delete-year wizard's first
// page holds only text, and its first button in the tab order is "Anuluj", which Enter used
// to press, closing the wizard. Each wizard is activated as the user sees it and gets Enter
// where its focus is.
TEST_F(KreatoryRokuTest, EnterInEitherYearWizardPressesItsDrawnDefaultNext)
{
    lata({2024});
    testy::SkryptowanyRozmowca rozmowca;
    const auto enter = [](Kreator& k, const std::string& nastepny) {
        k.activateWindow();
        QApplication::setActiveWindow(&k);
        QApplication::processEvents();
        EXPECT_TRUE(k.przyciskDalej()->isDefault());
        QWidget* fokus = k.focusWidget();
        ASSERT_NE(fokus, nullptr);
        EXPECT_NE(fokus, k.przyciskAnuluj());
        QKeyEvent wcisniety(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(fokus, &wcisniety);
        ASSERT_FALSE(k.oKrok == nullptr);
        EXPECT_EQ(k.oKrok->id(), nastepny);
        EXPECT_TRUE(k.isVisible()) << "Enter went on to the next step and did not close the wizard";
    };
    auto usun = UsunRok::nowe();
    wTrakcie(*usun, [&](Kreator& k) { enter(k, "Potwierdz"); });
    usun->kreator();
    auto nowy = NowyRok::nowe();
    wTrakcie(*nowy, [&](Kreator& k) {
        ASSERT_EQ(k.oKrok->id(), "WybierzRok");
        enter(k, "Koniec");
    });
    nowy->kreator();
    EXPECT_TRUE(jest("2024/FIRMA.DBF"));
    EXPECT_TRUE(ponowneUruchomienia.empty());
}

// As the user works with the keyboard alone: the wizard is the active window, each key goes to
// the control that has the focus, and every page starts with its focus on its own field or on
// "Dalej". Hiding a page moved the focus of the active window on to "Anuluj", so Enter on the
// last page closed the wizard without the roll-over or the deletion.
TEST_F(KreatoryRokuTest, KeysAloneWalkEitherActiveYearWizardToWhatItsLastPageSays)
{
    lata({2023, 2024});
    testy::SkryptowanyRozmowca rozmowca;
    // The control that has the focus once the window is active and a control has it. A
    // control added to a page shows through the event queue and takes the focus the page gave
    // it then.
    const auto fokus = [](Kreator& k) -> QWidget* {
        if (!QTest::qWaitForWindowActive(&k)) return nullptr;
        QCoreApplication::processEvents();
        QPointer<QWidget> w;
        const bool jest = QTest::qWaitFor([&] {
            w = QApplication::focusWidget();
            return w != nullptr && k.isAncestorOf(w) && w->isVisible();
        });
        return jest ? w.data() : nullptr;
    };
    // A key where the focus stands; a page starts at its field or at the drawn default.
    const auto klawisz = [&fokus](Kreator& k, Qt::Key klawisz, bool poczatekStrony = true) {
        QWidget* w = fokus(k);
        ASSERT_NE(w, nullptr) << "no control of the active wizard has the focus";
        if (poczatekStrony) {
            EXPECT_NE(w, k.przyciskAnuluj()) << "the focus left on \"Anuluj\" on page " << k.oKrok->id();
            EXPECT_NE(w, k.przyciskWstecz()) << "on page " << k.oKrok->id();
        }
        EXPECT_TRUE(k.przyciskDalej()->isDefault());
        QTest::keyClick(w, klawisz);
    };
    const auto aktywuj = [](Kreator& k) {
        k.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&k)) << "the wizard is not the active window";
    };

    // The new year: Enter on the year, Tab to "Wstecz" and Enter back to the year, Enter on the
    // year, Enter on the summary runs the roll-over, which refuses a year made meanwhile by
    // another workstation and says so.
    auto nowy = NowyRok::nowe();
    QPointer<Kreator> okno;
    wTrakcie(*nowy, [&](Kreator& k) {
        okno = &k;
        aktywuj(k);
        ASSERT_EQ(k.oKrok->id(), "WybierzRok");
        klawisz(k, Qt::Key_Return);
        ASSERT_EQ(k.oKrok->id(), "Koniec");
        klawisz(k, Qt::Key_Tab);
        ASSERT_EQ(fokus(k), k.przyciskWstecz());
        klawisz(k, Qt::Key_Return, false);
        ASSERT_EQ(k.oKrok->id(), "WybierzRok");
        klawisz(k, Qt::Key_Return);
        ASSERT_EQ(k.oKrok->id(), "Koniec");
        EXPECT_EQ(nowy->rok, 2025);
        plik("2025/FIRMA.DBF");
        rozmowca.oczekujNiepowodzenia("Dane dla roku 2025 już istnieją");
        klawisz(k, Qt::Key_Return);
    });
    nowy->kreator();
    EXPECT_TRUE(rozmowca.wszystkiePokazane()) << "Enter on the last page ran the roll-over";
    EXPECT_TRUE(okno.isNull() || !okno->isVisible());
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    ZmiennePubliczne::usun("oFirma");
    fs::remove_all(korzen / "2025");

    // The deletion: Enter, Shift+Tab to "Wstecz" and Enter back to the first page, which has
    // no field, Enter, Space ticks the box, Enter, Enter on the summary deletes the year.
    auto usun = UsunRok::nowe();
    ASSERT_EQ(usun->Rok, 2024);
    wTrakcie(*usun, [&](Kreator& k) {
        aktywuj(k);
        klawisz(k, Qt::Key_Return);
        ASSERT_EQ(k.oKrok->id(), "Potwierdz");
        QTest::keyClick(fokus(k), Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(fokus(k), k.przyciskWstecz());
        klawisz(k, Qt::Key_Return, false);
        ASSERT_EQ(k.oKrok->id(), "Start");
        klawisz(k, Qt::Key_Return);
        ASSERT_EQ(k.oKrok->id(), "Potwierdz");
        klawisz(k, Qt::Key_Space);
        EXPECT_TRUE(k.oKrok->dozor("Potwierdz").jakoLogiczna());
        klawisz(k, Qt::Key_Enter);
        ASSERT_EQ(k.oKrok->id(), "Koniec");
        klawisz(k, Qt::Key_Return);
    });
    usun->kreator();
    EXPECT_FALSE(jest("2024")) << "Enter on the last page deleted the year";
    EXPECT_TRUE(jest("2023"));
    EXPECT_EQ(ponowneUruchomienia.size(), 1u);
}

// Files that cannot be removed stay only in the folder moved aside: the year is gone from
// every list, the user is told what stayed, and the program starts again without the year.
TEST_F(KreatoryRokuTest, DeletingAYearWhoseFilesCannotAllBeRemovedLeavesNoHalfDeletedYear)
{
    struct Przypadek {
        std::string opis;
        UsunRok::UsuwanieFolderu usuwanie;
        std::vector<std::string> pozostale;
    };
    const fs::path usuwany = UsunRok::folderUsuwany(korzen.string(), 2024);
    const Przypadek przypadki[] = {
        // Says it removed the folder but did not.
        {"nothing removed", [](const std::string&) { return true; }, {"FIRMA.DBF", "KSIEGA.DBF"}},
        // Removed a part and stopped.
        {"a part removed",
         [](const std::string& f) {
             fs::remove(fs::path(f) / "FIRMA.DBF");
             return false;
         },
         {"KSIEGA.DBF"}},
        // Failed with an error once the year was gone: told as what stayed, not as a deletion
        // that failed.
        {"an error", [](const std::string&) -> bool { throw BladWykonania("Błąd odczytu nośnika"); },
         {"FIRMA.DBF", "KSIEGA.DBF"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ponowneUruchomienia.clear();
        fs::remove_all(usuwany);
        lata({2023, 2024});
        plik("2024/KSIEGA.DBF");
        std::vector<std::string> usuwane;
        UsunRok::ustawUsuwanieFolderu([&](const std::string& f) {
            usuwane.push_back(f);
            return p.usuwanie(f);
        });
        std::string lista;
        for (const auto& nazwa : p.pozostale)
            lista += "\n" + (usuwany / nazwa).string();
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia("Dane roku 2024 zostały usunięte, ale nie udało się usunąć wszystkich plików. "
                                      "Pozostały:" +
                                      lista + "\nZamknij programy, które mogą używać tych plików, i usuń je ręcznie.");
        EXPECT_TRUE(UsunRok::nowe()->usun());
        EXPECT_EQ(usuwane, std::vector<std::string>{usuwany.string()}) << "only the folder aside is removed";
        EXPECT_FALSE(jest("2024"));
        EXPECT_EQ(podstawy::DaneRoczne::dostepneLata(), std::vector<int>{2023});
        EXPECT_EQ(ponowneUruchomienia.size(), 1u);
        EXPECT_FALSE(SekcjaSieciowa::wSekcji(SEKCJA)) << "the section is left also after a failure";
    }

    // The next removal of the year clears what the last one left aside.
    UsunRok::ustawUsuwanieFolderu({});
    lata({2024});
    ASSERT_TRUE(fs::exists(usuwany));
    EXPECT_TRUE(UsunRok::nowe()->usun());
    EXPECT_FALSE(jest("2024"));
    EXPECT_FALSE(fs::exists(usuwany));
}

// Links planted where the year deletion moves and removes (the year's folder itself, a leftover
// of an earlier deletion in the name aside, a folder or file inside the year): each goes as a
// name, and what it leads to, outside the data root, keeps every file.
TEST_F(KreatoryRokuTest, DeletingAYearNeverRemovesAnythingALinkLeadsTo)
{
    const fs::path obcy = program / "Obcy";
    const fs::path usuwany = UsunRok::folderUsuwany(korzen.string(), 2024);
    struct Przypadek {
        const char* opis;
        std::function<void()> zasadz;
    };
    const Przypadek przypadki[] = {
        {"the year's folder a link", [&] { fs::create_directory_symlink(obcy, korzen / "2024"); }},
        {"a leftover in the name aside a link",
         [&] {
             lata({2024});
             fs::create_directory_symlink(obcy, usuwany);
         }},
        {"a folder and a file inside the year links",
         [&] {
             lata({2024});
             fs::create_directory_symlink(obcy, korzen / "2024" / "ST-01");
             fs::create_symlink(obcy / "WAZNY.DBF", korzen / "2024" / "KSIEGA.DBF");
         }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(korzen / "2024");
        fs::remove_all(usuwany);
        fs::remove_all(obcy);
        zapisz(obcy / "WAZNY.DBF", "ważny");
        zapisz(obcy / "Pod" / "FIRMA.DBF", "firma");
        const auto przed = testy::zawartoscFolderu(obcy);
        lata({2023});
        p.zasadz();
        testy::Zapisujacy rozmowca;
        EXPECT_TRUE(UsunRok::nowe()->usun());
        EXPECT_EQ(rozmowca.niepowodzenia, std::vector<std::string>{});
        EXPECT_EQ(testy::zawartoscFolderu(obcy), przed) << "nothing a link leads to is removed";
        EXPECT_FALSE(fs::exists(fs::symlink_status(korzen / "2024")));
        EXPECT_FALSE(fs::exists(fs::symlink_status(usuwany)));
        EXPECT_TRUE(jest("2023/FIRMA.DBF"));
    }
}

// Without a server a folder aside holds only the files of a deletion the user confirmed: the
// next start removes it (a deletion killed after the move, or leftovers), beside the year made
// again too; a link in its place goes as a link, the folder it points to keeps its files.
TEST_F(KreatoryRokuTest, WhatADeletionLeftAsideGoesAtTheNextStart)
{
    const fs::path zewnetrzny = program / "Zewnetrzne";
    plik("../Zewnetrzne/FIRMA.DBF", "dane poza folderem danych");
    struct Przypadek {
        const char* opis;
        std::string folder; // under the data root
        bool link;
        bool rokPonownie;
    };
    const Przypadek przypadki[] = {
        {"the year moved aside", "2024.usuwany", false, false},
        {"a numbered folder aside beside the year made again", "2024.usuwany.2", false, true},
        {"a link in place of the folder aside", "2024.usuwany", true, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        lata({2023});
        if (p.rokPonownie) lata({2023, 2024});
        const fs::path odlozony = korzen / p.folder;
        if (p.link)
            fs::create_symlink(zewnetrzny, odlozony);
        else
            plik(p.folder + "/KSIEGA.DBF");
        {
            testy::SkryptowanyRozmowca rozmowca;
            Indeksowanie::nowe({}, {}, {}, true);
        }
        PULAZBIOROW().zamknijWszystkie();
        EXPECT_FALSE(fs::exists(fs::symlink_status(odlozony)));
        EXPECT_EQ(czytaj(zewnetrzny / "FIRMA.DBF"), "dane poza folderem danych");
        EXPECT_EQ(jest("2024"), p.rokPonownie);
        EXPECT_FALSE(SekcjaSieciowa::wSekcji(SEKCJA));
        fs::remove_all(korzen / "2024");
    }
}

// A year folder that cannot be moved aside is left whole: nothing is deleted, the user is
// told, and the program goes on in the year.
TEST_F(KreatoryRokuTest, DeletingAYearThatCannotBeMovedAsideDeletesNothing)
{
    lata({2023, 2024});
    plik("2024/KSIEGA.DBF");
    bool usuwano = false;
    UsunRok::ustawUsuwanieFolderu([&](const std::string& f) {
        usuwano = true;
        REMOVEDIR(f);
        return true;
    });
    UsunRok::ustawPrzeniesienieFolderu(
        [](const std::string&, const std::string&) { return std::string("Zasób zajęty"); });
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia("Nie udało się usunąć danych roku 2024: folderu " + (korzen / "2024").string() +
                                  " nie można przenieść (Zasób zajęty). Żadne dane nie zostały usunięte.\n"
                                  "Zamknij programy, które mogą używać tych plików, i spróbuj ponownie.");
    EXPECT_FALSE(UsunRok::nowe()->usun());
    EXPECT_FALSE(usuwano);
    EXPECT_TRUE(jest("2024/FIRMA.DBF"));
    EXPECT_TRUE(jest("2024/KSIEGA.DBF"));
    EXPECT_TRUE(ponowneUruchomienia.empty());
    EXPECT_FALSE(SekcjaSieciowa::wSekcji(SEKCJA));
}

} // namespace

namespace {

TEST_F(KreatoryRokuTest, DeletingAYearWithoutADataRootRemovesNothing)
{
    std::vector<std::string> usuwane;
    UsunRok::ustawUsuwanieFolderu([&](const std::string& folder) {
        usuwane.push_back(folder);
        return true;
    });
    ZmiennePubliczne::ustaw("KatalogKorzenia", std::string());
    EXPECT_FALSE(UsunRok::nowe()->usun());
    EXPECT_TRUE(usuwane.empty()) << "the year's name alone would be a folder of the working directory";
    EXPECT_TRUE(ponowneUruchomienia.empty());
}

} // namespace

} // namespace testy_kreatory_roku
