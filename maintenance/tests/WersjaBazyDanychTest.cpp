/*
 * Tests how version numbers are normalised and compared, and what a maintenance run does with the
 * version kept in Wersja.xml. The comparison test works on plain texts, while the others share a
 * fixture that puts a recording database layer under the run. They write the version file or leave
 * it out, script the answers to expected messages, run Indeksowanie and then read back the file,
 * the result or the recorded calls.
 */
#include "Indeksowanie.h"
#include "KorzenDanych.h"
#include "NagrywajacaBaza.h"
#include "SkryptowanyRozmowca.h"
#include "WersjaProgramu.h"
#include "XmlDocument.h"

namespace testy_wersja_bazy_danych {

using namespace jx;
using jx::testy::KorzenDanych;
namespace fs = std::filesystem;

namespace {

// The runs' calls into the database layer go to a recording fake, so a run shows whether
// it reshaped the tables or only registered them.
class WersjaBazyDanych : public KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        baza = std::make_shared<testy::NagrywajacaBaza>();
        // ROK is the one table in the fake's catalogue, which is why the older program's run is
        // expected to record a single registration, for ROK.
        baza->katalog = {{"ROK", false, true}};
        ustawWarstweBazy(baza);
    }
    void TearDown() override
    {
        // The layer is set through a free function, outside the fixture, so it is taken back here
        // or it would outlast the test.
        ustawWarstweBazy(nullptr);
        KorzenDanych::TearDown();
    }
    std::shared_ptr<testy::NagrywajacaBaza> baza;

    // A file that does not load gives a marker equal to no version. The attribute comes back as
    // written, so 2024.2.1 is not turned into 2024.002.001.
    std::string wersjaWPliku() const
    {
        XmlDocument d;
        if (!d.load((korzen / "Wersja.xml").string())) return "(brak pliku)";
        return d.getRootElement()->getAtribute("wersja");
    }
};

// Both versions are passed in normalised form: a file holding 2030.1 is asked about as 2030.001.
std::string pytanie(const std::string& program, const std::string& dane)
{
    return "Obecnie zainstalowana wersja programu " + program + " jest starsza niż wersja danych " + dane +
           "\r\n\r\nZalecane jest pobranie najnowszej wersji programu.\r\n\r\nCzy chcesz to zrobić teraz?";
}

} // namespace

TEST(WersjaProgramu, NormalisedTextsCompareAsVersions)
{
    struct Przypadek {
        std::string a, b;
        std::string normalnaA;
        bool rowne, aNowsza;
    };
    // Groups after the year are padded to three digits and a trailing zero group is dropped, so
    // 2024.10.0 becomes 2024.010 and ranks above 2024.9.5, which a plain text comparison would
    // reverse. A suffix such as beta does not count, and an empty text stays empty and is not
    // newer.
    const Przypadek przypadki[] = {
        {"2024.2.1", "2024.02.001", "2024.002.001", true, false},
        {"2024.2", "2024.2.0", "2024.002", true, false},
        {"2024.10.0", "2024.9.5", "2024.010", false, true},
        {"2024.2.1", "2025.1", "2024.002.001", false, false},
        {"2024.2.1 beta", "2024.2.1", "2024.002.001", true, false},
        {"", "2024.1", "", false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.a + " / " + p.b);
        EXPECT_EQ(normalizujNumerWersji(p.a, "C2", 3), p.normalnaA);
        EXPECT_EQ(normalizujNumerWersji(p.a) == normalizujNumerWersji(p.b), p.rowne);
        EXPECT_EQ(nowszaWersja(normalizujNumerWersji(p.a), normalizujNumerWersji(p.b)), p.aNowsza);
        EXPECT_EQ(nowszaWersja(p.a, p.b), p.aNowsza) << "the same order before normalising";
    }
}

TEST_F(WersjaBazyDanych, OutcomesForEachStateOfTheFile)
{
    struct Przypadek {
        const char* opis;
        std::string tresc; // "" : no file
        bool odpowiedz;    // to the question, when asked
        bool pytanie, koniec, wynik;
        std::string wersjaPo;
        bool daneNowsze;
    };
    const std::string programu = "2024.002.001";
    // The result is true where the file ends up with the program's version. An equal version gives
    // false and keeps its own spelling, 2024.2.1. Newer data lead to a question: yes starts the
    // updater and ends the program, no lets it go on with the data marked as newer.
    const Przypadek przypadki[] = {
        {"missing", "", false, false, false, true, programu, false},
        {"no attribute", "<Wersja/>", false, false, false, true, programu, false},
        {"another element", "<Inna wersja=\"2024.2.1\"/>", false, false, false, true, programu, false},
        {"not XML", "wersja 2024", false, false, false, true, programu, false},
        {"equal", "<Wersja wersja=\"2024.2.1\"/>", false, false, false, false, "2024.2.1", false},
        {"older", "<Wersja wersja=\"2023.5.0\"/>", false, false, false, true, programu, false},
        {"newer, yes", "<Wersja wersja=\"2025.001\"/>", true, true, true, false, "2025.001", false},
        {"newer, no", "<Wersja wersja=\"2025.001\"/>", false, true, false, false, "2025.001", true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove(korzen / "Wersja.xml");
        if (!p.tresc.empty()) plik("Wersja.xml", p.tresc);
        // The case answered no expects 0 updater starts right after the case answered yes expects
        // 1, so the count must begin afresh.
        resetujAktualizator();
        testy::SkryptowanyRozmowca rozmowca;
        if (p.pytanie) rozmowca.oczekuj(RodzajKomunikatu::PytanieNaCzas, pytanie(programu, "2025.001"), p.odpowiedz);
        if (p.koniec) rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, "Zatrzymano program");

        Indeksowanie run;
        bool zakonczono = false;
        bool wynik = false;
        // The program's end arrives here as an exception, so the loop can go on to the next case.
        try {
            wynik = run.SprawdzanieWersjiBazyDanych();
        } catch (const testy::ZakonczenieProgramu&) {
            zakonczono = true;
        }
        EXPECT_EQ(zakonczono, p.koniec);
        EXPECT_EQ(ileUruchomienAktualizatora(), p.koniec ? 1 : 0);
        // After an exception the call returned nothing, so there is no result to compare.
        if (!p.koniec) {
            EXPECT_EQ(wynik, p.wynik);
        }
        EXPECT_EQ(wersjaWPliku(), p.wersjaPo);
        EXPECT_EQ(run.daneNowsze(), p.daneNowsze);
        if (p.pytanie) {
            EXPECT_EQ(rozmowca.pokazane.at(0).czasSekund, 7);
        }
    }
}

TEST_F(WersjaBazyDanych, SecondStartOfTheSameProgramWritesNothing)
{
    EXPECT_TRUE(Indeksowanie().SprawdzanieWersjiBazyDanych());
    const auto zapisany = fs::last_write_time(korzen / "Wersja.xml");
    const std::string tresc = czytaj(korzen / "Wersja.xml");
    EXPECT_FALSE(Indeksowanie().SprawdzanieWersjiBazyDanych());
    // The time is compared as well as the text, because rewriting the same version would leave the
    // text equal.
    EXPECT_EQ(fs::last_write_time(korzen / "Wersja.xml"), zapisany);
    EXPECT_EQ(czytaj(korzen / "Wersja.xml"), tresc);
}

// An older program that goes on leaves the newer data as they are: the version stays and
// the run registers the tables instead of reshaping them.
TEST_F(WersjaBazyDanych, OlderProgramThatGoesOnChangesNoStructure)
{
    // No statutory contribution month is due after 2027: the run appends none and tells of none.
    ZmiennePubliczne::ustaw("RokKsiegowy", 2028);
    plik("Wersja.xml", "<Wersja wersja=\"2030.1\"/>");
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekuj(RodzajKomunikatu::PytanieNaCzas, pytanie("2024.002.001", "2030.001"), false);
    Indeksowanie::nowe();
    EXPECT_EQ(wersjaWPliku(), "2030.1");
    const auto k = kroki();
    // The step log shows that the reshaping step was not entered, and the recorded calls below
    // show that registration was the only work that reached the database layer.
    EXPECT_EQ(std::count(k.begin(), k.end(), "+ Indeksowanie():UaktualnienieStrukturyBazyDanych"), 0);
    EXPECT_EQ(baza->wywolania, std::vector<std::string>{"XDLREGISTERCREATELAZY ROK"});
}

TEST_F(WersjaBazyDanych, QuickAndNetworkRunsNeverTouchTheFile)
{
    // No statutory contribution month is due after 2027: the run appends none and tells of none.
    ZmiennePubliczne::ustaw("RokKsiegowy", 2028);
    for (bool siec : {false, true}) {
        SCOPED_TRACE(siec ? "network" : "quick");
        plik("Wersja.xml", "<Wersja wersja=\"2030.1\"/>"); // would ask, were it read
        Siec::ustawWersjeSieciowa(siec);
        testy::SkryptowanyRozmowca rozmowca;
        // The last argument is true for the quick run and false for the network run. No answer is
        // scripted, as no question is expected.
        Indeksowanie::nowe({}, {}, {}, !siec);
        EXPECT_EQ(wersjaWPliku(), "2030.1");
        // With the file gone, a second run shows that the version is not written either.
        fs::remove(korzen / "Wersja.xml");
        Indeksowanie::nowe({}, {}, {}, !siec);
        EXPECT_FALSE(fs::exists(korzen / "Wersja.xml"));
    }
}

} // namespace testy_wersja_bazy_danych
