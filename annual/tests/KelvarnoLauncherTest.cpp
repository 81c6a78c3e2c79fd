// The launcher over a data root with two partners and saved statements, headless; the
// program it starts is the tests' stand-in, behind the bridge's start hook.

#include "KelvarnoLauncher.h"

#include "assets/Kelvarno.h"

#include "Katalog.h"
#include "ObrazyTestow.h"
#include "PoleRozgalezione.h"
#include "PomocTabel.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"
#include "ZbiorObszaru.h"
#include "ZestawieniaTestowe.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace testy_kelvarno_launcher {

using namespace jx;
using podstawy::Kelvarno;
namespace fs = std::filesystem;

namespace {

class Launcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string rok = k.korzen.string() + "/2024/";
        ASSERT_TRUE(XDLCREATE(rok + "WSPOLNIK", "WSPOLNIK"));
        zainstalujOtwieranieTabel();
        testy::dopiszWiersz(
            rok + "WSPOLNIK",
            {{"IMIE", "Jan"}, {"NAZWISKO", "Kowalski"}, {"NIP", "1234563218"}, {"PESEL", "44051401359"}});
        // The spaces around the first name check the trimming, the empty NIP that an empty value
        // is still passed on, and the Polish letter that the identifier is made plain.
        testy::dopiszWiersz(rok + "WSPOLNIK",
                            {{"IMIE", " Zofia "}, {"NAZWISKO", "Żak"}, {"NIP", ""}, {"PESEL", "02070803628"}});
        Kelvarno::ustawUruchamianie([this](const std::string& p, const std::vector<std::string>& a, bool) {
            programy.push_back(p);
            argumenty.push_back(a);
            QProcess proces;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Set for the child process alone; the environment of the test process stays as it
            // was.
            env.insert("JX_ZASTEPCZY_ROK", "2024");
            proces.setProcessEnvironment(env);
            QStringList lista;
            for (const auto& s : a)
                lista << QString::fromStdString(s);
            proces.start(JX_ZASTEPCZY_PROGRAM, lista);
            ASSERT_TRUE(proces.waitForFinished(30000));
            EXPECT_EQ(proces.exitCode(), 0);
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it must be gone before the fixture is.
        Kelvarno::ustawUruchamianie({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<KelvarnoLauncher*>(w) != nullptr) w->deleteLater();
        // No event loop runs in the tests, so the deletions asked for by deleteLater() are carried
        // out by hand.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    fs::path pit(const std::string& nazwa) const { return k.korzen / "2024" / "Kelvarno" / nazwa; }
    void zapisz(const std::string& nazwa, const testy::Zestawienie& z) { testy::zapiszZestawienie(pit(nazwa), z); }
    // The registry returns no object for this class, so the window is looked up among the visible
    // top-level widgets. The class must have been registered before; without a year the launcher
    // takes RokKsiegowy.
    KelvarnoLauncher* otworz()
    {
        RejestrKlas::instancja().utworz("KelvarnoLauncher");
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = dynamic_cast<KelvarnoLauncher*>(w); l != nullptr && l->isVisible()) return l;
        return nullptr;
    }
    // 0 is "Otwórz", 1 "Usuń", 2 "Anuluj"; at() throws on a wrong index.
    PrzyciskZIkona* przycisk(KelvarnoLauncher* l, int i) const { return l->aPrzyciski.at(static_cast<std::size_t>(i)); }

    testy::TymczasowyKorzen k{2024};
    // Grows in step with argumenty: the same index in both describes the same start.
    std::vector<std::string> programy;
    std::vector<std::vector<std::string>> argumenty;
};

} // namespace

TEST_F(Launcher, PartnersWithTheirStatementsAndANewStatementForAPartnerWithout)
{
    KelvarnoLauncher::zarejestrujKlase();
    zapisz("a.pit", {"K1", "PIT-36", "Jan", "Kowalski", "2025-03-01 10:00:00"});
    zapisz("b.pit", {"K1", "PIT-36 starszy", "Jan", "Kowalski", "2025-02-01 10:00:00"}); // a copy: not shown
    zapisz("c.pit", {"K2", "PIT-37", "Jan", "Kowalski", "2025-01-15 08:30:00"});
    zapisz("d.pit", {"", "bez klucza", "Jan", "Kowalski", "2025-01-01 08:30:00"});  // never shown
    zapisz("e.pit", {"K3", "PIT-28", "Piotr", "Zieliński", "2025-04-01 12:00:00"}); // no such partner
    zapisz("f.pit", {"K4", "za stary", "Jan", "Kowalski", "2025-04-01 12:00:00", 24});

    // QPointer turns null when the window is deleted, so it can still be checked after the
    // launcher closes itself.
    QPointer<KelvarnoLauncher> l = otworz();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->title(), "Kelvarno 2024");
    // The two leading spaces mark an item inside a group. Piotr Zieliński has a group without
    // "Dodaj nowe zeznanie", as he has no row in the partner table.
    EXPECT_EQ(
        l->oLista->podpisy(),
        (std::vector<std::string>{"Uruchom program Kelvarno 2024", "Dla Jan Kowalski", "  PIT-36 (2025-03-01 10:00:00)",
                                  "  PIT-37 (2025-01-15 08:30:00)", "  Dodaj nowe zeznanie", "Dla Piotr Zieliński",
                                  "  PIT-28 (2025-04-01 12:00:00)", "Utwórz nowe zeznanie dla Zofia Żak"}));
    // The hidden copy and the statement without a key are counted too; usun() needs the hidden
    // ones to find every file.
    EXPECT_EQ(l->aPozycje.size(), 8u); // the program, two partners, six files of which five read
    l->grab().save(testy::plikObrazu("jx_kelvarno_launcher.png"));

    // "Usuń" only on a statement; the program item is marked at first.
    EXPECT_FALSE(przycisk(l, 1)->isEnabled());
    ASSERT_TRUE(l->oLista->zaznacz("PIT-37 (2025-01-15 08:30:00)"));
    EXPECT_TRUE(przycisk(l, 1)->isEnabled());
    ASSERT_TRUE(l->oLista->zaznacz("Dla Jan Kowalski"));
    EXPECT_FALSE(przycisk(l, 1)->isEnabled());
    // Choosing a group item does nothing and leaves the window open.
    l->oLista->wybierz();
    EXPECT_TRUE(programy.empty());
    ASSERT_TRUE(l && l->isVisible());

    // A new statement for the partner without one: the five pairs, the identifier plain.
    ASSERT_TRUE(l->oLista->zaznacz("Utwórz nowe zeznanie dla Zofia Żak"));
    przycisk(l, 0)->nacisnij();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!l || !l->isVisible());
    ASSERT_EQ(argumenty.size(), 1u);
    const auto& a = argumenty[0];
    // "-f" and the root make 2, the five pairs make 10.
    ASSERT_EQ(a.size(), 12u);
    EXPECT_EQ(programy[0], ZmiennePubliczne::pobierz("KatalogProgramu").jakoTekst() + "/Yq2024.exe");
    EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + 3),
              (std::vector<std::string>{"-f", k.korzen.string(), "-jxuid"}));
    // Ż became Z here, while the surname argument checked next keeps it.
    EXPECT_TRUE(std::regex_match(a[3], std::regex("Zofia Zak [0-9]{19}"))) << a[3];
    EXPECT_EQ(std::vector<std::string>(a.begin() + 4, a.end()),
              (std::vector<std::string>{"-jxwimie", "Zofia", "-jxwnazwisko", "Żak", "-jxwnip", "", "-jxwpesel",
                                        "02070803628"}));

    // The statement the stand-in saved is listed under her name next time.
    l = otworz();
    ASSERT_TRUE(l);
    const auto podpisy = l->oLista->podpisy();
    // The earlier 8 less the single "Utwórz" item, plus a group, a statement and "Dodaj nowe
    // zeznanie": 8 - 1 + 3 = 10.
    ASSERT_EQ(podpisy.size(), 10u);
    EXPECT_EQ(podpisy[7], "Dla Zofia Żak");
    EXPECT_EQ(podpisy[8].rfind("  PIT-36 2024 (", 0), 0u) << podpisy[8];
    EXPECT_EQ(podpisy[9], "  Dodaj nowe zeznanie");
    l->destroy();
}

TEST_F(Launcher, OpenAStatementAndDeleteAllItsCopies)
{
    zapisz("a.pit", {"K1", "PIT-36", "Jan", "Kowalski", "2025-03-01 10:00:00"});
    zapisz("bb.pit", {"K1", "PIT-36 kopia", "Jan", "Kowalski", "2025-02-01 10:00:00"});
    zapisz("c.pit", {"K2", "PIT-37", "Jan", "Kowalski", "2025-01-15 08:30:00"});
    // Copies under paths of different lengths: the file changed last shows.
    fs::last_write_time(pit("bb.pit"), fs::last_write_time(pit("a.pit")) - std::chrono::hours(1));

    // Called directly, so this test needs no registration and gets the pointer itself.
    KelvarnoLauncher* l = KelvarnoLauncher::nowe(2024);
    ASSERT_TRUE(l->oLista->zaznacz("PIT-36 (2025-03-01 10:00:00)"));
    {
        testy::SkryptowanyRozmowca r;
        // The refusal comes first: both the file and the mark must survive it, since the button
        // pressed below acts on the same marked item.
        r.oczekuj(RodzajKomunikatu::PytanieNaCzas, KelvarnoLauncher::PYTANIE_O_USUNIECIE, false);
        l->usun();
    }
    EXPECT_TRUE(fs::exists(pit("a.pit")));
    {
        testy::SkryptowanyRozmowca r;
        r.oczekuj(RodzajKomunikatu::PytanieNaCzas, KelvarnoLauncher::PYTANIE_O_USUNIECIE, true);
        przycisk(l, 1)->nacisnij();
    }
    EXPECT_FALSE(fs::exists(pit("a.pit")));
    // This copy was never in the tree; it is found through aPozycje by its key K1.
    EXPECT_FALSE(fs::exists(pit("bb.pit")));
    EXPECT_TRUE(fs::exists(pit("c.pit")));
    // Jan Kowalski keeps his group, as his partner entry and K2 still make two.
    EXPECT_EQ(l->oLista->podpisy(), (std::vector<std::string>{"Uruchom program Kelvarno 2024", "Dla Jan Kowalski",
                                                              "  PIT-37 (2025-01-15 08:30:00)", "  Dodaj nowe zeznanie",
                                                              "Utwórz nowe zeznanie dla Zofia Żak"}));

    // Opening a statement passes its file alone, and the stand-in saves it again.
    ASSERT_TRUE(l->oLista->zaznacz("PIT-37 (2025-01-15 08:30:00)"));
    l->oLista->wybierz();
    ASSERT_EQ(argumenty.size(), 1u);
    // A statement adds one bare path after the root, with no name before it.
    EXPECT_EQ(argumenty[0], (std::vector<std::string>{"-f", k.korzen.string(), pit("c.pit").string()}));
    EXPECT_NE(Kelvarno::WczytajInformacjeOZestawieniu(pit("c.pit").string())[9].tekst(), "2025-01-15 08:30:00");
}

TEST_F(Launcher, WithoutPartnersAndStatementsOnlyTheProgramStarts)
{
    // Takes away whatever begins with WSPOLNIK, so that the table made next starts without rows.
    for (const auto& w : fs::directory_iterator(k.korzen / "2024"))
        if (w.path().filename().string().rfind("WSPOLNIK", 0) == 0) fs::remove(w.path());
    ASSERT_TRUE(XDLCREATE(k.korzen.string() + "/2024/WSPOLNIK", "WSPOLNIK"));
    KelvarnoLauncher* l = KelvarnoLauncher::nowe(2024);
    EXPECT_EQ(l->oLista->podpisy(), std::vector<std::string>{"Uruchom program Kelvarno 2024"});
    // The program item is marked, so usun() returns before its question; no scripted answer is set
    // up for one.
    l->usun(); // nothing to delete, nothing asked
    przycisk(l, 0)->nacisnij();
    ASSERT_EQ(argumenty.size(), 1u);
    // The program item adds nothing to the root argument.
    EXPECT_EQ(argumenty[0], (std::vector<std::string>{"-f", k.korzen.string()}));
    EXPECT_EQ(KelvarnoLauncher::utworzUID().size(), 19u);
}

} // namespace testy_kelvarno_launcher
