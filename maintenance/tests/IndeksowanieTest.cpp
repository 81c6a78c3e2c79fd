#include "GlowneOkno.h"
#include "Indeksowanie.h"
#include "KorzenDanych.h"
#include "NagrywajacaBaza.h"
#include "OknoNormalne.h"
#include "OknoOczekiwania.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"

#include <QApplication>

namespace testy_indeksowanie {

using namespace jx;
using jx::testy::KorzenDanych;
namespace fs = std::filesystem;

namespace {

// The progress window needs the widgets application, made once for the whole program.
class SrodowiskoQt : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char nazwa[] = "maintenance_testy";
        static char* argv[] = {nazwa, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};
const auto* const srodowisko = ::testing::AddGlobalTestEnvironment(new SrodowiskoQt);

// The steps' calls into the database layer go to a recording fake with an empty catalogue,
// so the order of the steps is seen without tables made on the way.
class IndeksowanieTest : public KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        baza = std::make_shared<testy::NagrywajacaBaza>();
        ustawWarstweBazy(baza);
    }
    void TearDown() override
    {
        ustawWarstweBazy(nullptr);
        KorzenDanych::TearDown();
    }
    std::shared_ptr<testy::NagrywajacaBaza> baza;
};

} // namespace

TEST_F(IndeksowanieTest, InitFillsTheYearsFromTheFirstArgument)
{
    struct Przypadek {
        const char* opis;
        std::vector<int> foldery;
        Wartosc xLata;
        std::vector<int> indeksowane;
    };
    const Przypadek przypadki[] = {
        {"nothing: the newest year", {2022, 2023, 2024}, {}, {2024}},
        {"one year", {2022, 2023, 2024}, 2023, {2023}},
        {"a year without a folder", {2022, 2023, 2024}, 2030, {2030}},
        {"an array as it is", {2022, 2023, 2024}, Wartosc{Wartosc(2024), Wartosc(2022)}, {2024, 2022}},
        {"an empty array", {2022, 2023}, Wartosc(Tablica{}), {}},
        {"no year folder at all", {}, {}, {}},
        {"other values count as left out", {2021, 2023}, Wartosc("2021"), {2023}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(korzen);
        fs::create_directories(korzen);
        for (int rok : p.foldery) fs::create_directories(korzen / std::to_string(rok));
        plik("2099", "a file named as a year is no year");
        const auto run = Indeksowanie::nowe(p.xLata, {}, {}, true);
        EXPECT_EQ(run->aLata, p.foldery);
        EXPECT_EQ(run->nLata, static_cast<int>(p.foldery.size()));
        EXPECT_EQ(run->aLataIndeksowane, p.indeksowane);
        EXPECT_FALSE(run->lQueit);
        EXPECT_FALSE(run->PojedynczyRok());
    }
}

TEST_F(IndeksowanieTest, LeftOutFlagsTakeTheirDefaults)
{
    struct Przypadek {
        Wartosc automatyczna, szybko;
        bool lAutomatyczna, lQuick;
    };
    const Przypadek przypadki[] = {
        {{}, true, true, true},
        {false, true, false, true},
        {true, true, true, true},
    };
    for (const auto& p : przypadki) {
        const auto run = Indeksowanie::nowe({}, p.automatyczna, {}, p.szybko);
        EXPECT_EQ(run->lAutomatycznaArchiwizacja, p.lAutomatyczna);
        EXPECT_EQ(run->lQuick, p.lQuick);
    }
    const auto pelny = Indeksowanie::nowe();
    EXPECT_FALSE(pelny->lQuick);
    EXPECT_TRUE(pelny->lAutomatycznaArchiwizacja);
    EXPECT_EQ(pelny->oOkno, nullptr) << "the progress window is gone when the run returns";
}

// Which steps each kind of run takes, in their order, and what they leave in the data.
TEST_F(IndeksowanieTest, EachKindOfRunTakesItsStepsInOrder)
{
    const std::vector<std::string> pojedynczeUzupelnienia = {
        "* UzupelnianieSkladekZUS", "+ Indeksowanie:UzupelnianieSkladekZUS()",
        "* UzupelnianieSkladekSrodkowTrwalych", "+ Indeksowanie:UzupelnianieSkladekSrodkowTrwalych()",
        "* UzupelnianieStawekZa1Km", "+ Indeksowanie:UzupelnianieStawekZa1Km()",
        "* UzupelnianieSkaliPodatkowej", "+ Indeksowanie:UzupelnianieSkaliPodatkowej()",
        "* UzupelnianieUIDZaplat", "+ Indeksowanie:UzupelnianieUIDZaplat()",
        "* UzupelnianieSlownikaKrajow", "+ Indeksowanie:UzupelnianieSlownikaKrajow()",
    };
    auto pelny = [&](bool archiwum) {
        std::vector<std::string> k = {
            "+ Indeksowanie:Start()",
            "Indeksowanie:sprawdzanieWersjiBazyDanych",
            "+ Indeksowanie:UsuwaniePlikowIndeksowych()",
            "+ Indeksowanie:UsuwaniePlikowUaktualnien()",
            "+ Indeksowanie:PrzenoszenieTabel()",
            "+ Indeksowanie():UaktualnienieStrukturyBazyDanych",
            "+ Indeksowanie:TworzeniePlikowIndeksowych()",
            "+ Indeksowanie:UzupelnienieDanych()",
        };
        // The completion step runs the six completions itself, then the SQL fix-ups.
        k.insert(k.end(), pojedynczeUzupelnienia.begin(), pojedynczeUzupelnienia.end());
        k.push_back("* UzupelnianieSQL");
        if (archiwum) k.push_back("+ Indeksowanie:AutomatycznaArchiwizacja()");
        return k;
    };
    auto lekki = [&]() {
        std::vector<std::string> k = {
            "+ Indeksowanie:Start()",
            "+ Indeksowanie:PrzenoszenieTabel()",
            "+ Indeksowanie:TworzeniePlikowIndeksowych()",
        };
        k.insert(k.end(), pojedynczeUzupelnienia.begin(), pojedynczeUzupelnienia.end());
        return k;
    };

    struct Przypadek {
        const char* opis;
        Wartosc automatyczna, pelne, szybko;
        bool siec, archiwumNaPoczatku;
        std::vector<std::string> kroki;
        bool pelnaKonserwacja; // the version written, index files removed
        std::vector<std::string> wywolania; // of the database layer, for the one table FIRMA
    };
    const std::string r = korzen.string() + "/";
    const std::string struktura = "XDLSTRUCTUREUPDATE " + r + "2024\\FIRMA NIL .T.";
    const std::string leniwa = "XDLREGISTERCREATELAZY " + r + "2024\\FIRMA";
    const std::string indeksy = "XDLCREATEINDEXES " + r + "2024\\FIRMA FIRMA .T. .F. .F.";
    const Przypadek przypadki[] = {
        // Only SQL tables are indexed unless a full rebuild is asked; FIRMA is none.
        {"start-up, full", {}, {}, {}, false, false, pelny(false), true, {struktura}},
        {"start-up, backup at start", {}, {}, {}, false, true, pelny(true), true, {struktura}},
        {"after a restore", false, true, {}, false, true, pelny(false), true, {struktura, indeksy}},
        {"quick start", {}, {}, true, false, true, lekki(), false, {leniwa}},
        {"quick with a full rebuild asked", {}, true, true, false, false, lekki(), false, {leniwa}},
        {"network version", {}, {}, {}, true, true, lekki(), false, {leniwa}},
        // The network version keeps its index files unless the run is quick.
        {"network version, full rebuild", {}, true, {}, true, false, lekki(), false, {leniwa}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(korzen);
        plik("2024/FIRMA.NTX");
        plik("2024/StopkaFaktury.dat", "Dziękujemy");
        plik("2024/robocze.tmp");
        Siec::ustawWersjeSieciowa(p.siec);
        opcje()->ustawWartosc("ArchiwumNaPoczatku", p.archiwumNaPoczatku);
        wyczyscSlad();
        baza->katalog = {{"FIRMA"}};
        baza->wywolania.clear();

        Indeksowanie::nowe({}, p.automatyczna, p.pelne, p.szybko);

        EXPECT_EQ(kroki(), p.kroki);
        EXPECT_EQ(baza->wywolania, p.wywolania);
        ASSERT_FALSE(slad().empty());
        EXPECT_EQ(slad().back(), "- Indeksowanie:Start()");
        EXPECT_EQ(jest("Wersja.xml"), p.pelnaKonserwacja);
        EXPECT_EQ(jest("2024/FIRMA.NTX"), !p.pelnaKonserwacja);
        // Every kind of run converts the footers and clears the temporary files.
        EXPECT_EQ(czytaj(korzen / "2024" / "StopkaFaktury.txt"), "Dziękujemy");
        EXPECT_FALSE(jest("2024/StopkaFaktury.dat"));
        EXPECT_FALSE(jest("2024/robocze.tmp"));
        EXPECT_TRUE(jest("Tabele"));
    }
}

// The program's temporary folder, the attachments' folder, a company folder in it and a month
// folder, each a link to a folder of the user's own: neither kind of run deletes anything there,
// while the same files in the data root's own folders go as usual.
TEST_F(IndeksowanieTest, LinkedFoldersAreNeverEnteredByEitherKindOfRun)
{
    const std::vector<std::string> plikiUzytkownika = {"umowa.docx", "TEMP-x.pdf", "X.NTX", "X.CDX", "robocze.TMP"};
    struct Link {
        const char* gdzie; // under the program folder
        const char* obcy;  // the user's folder it points to
    };
    const Link linki[] = {
        {"Dane/Temp", "Uzytkownik/Temp"},
        {"Dane/Dokumenty", "Uzytkownik/Dokumenty"},
        {"Dane/2024/ST-02", "Uzytkownik/Miesiac"},
    };
    const Link linkFirmy = {"Dane/Dokumenty/Firma", "Uzytkownik/Firma"};
    struct Przypadek {
        const char* opis;
        bool dokumentyLinkiem; // else only a company folder in it is one
        Wartosc szybko;
    };
    const Przypadek przypadki[] = {
        {"full run, Dokumenty linked", true, {}},
        {"full run, a company folder linked", false, {}},
        {"quick run, Dokumenty linked", true, true},
        {"quick run, a company folder linked", false, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(korzen);
        fs::remove_all(program / "Uzytkownik");
        std::vector<fs::path> obce, dowiazania;
        auto polacz = [&](const Link& l) {
            dowiazania.push_back(program / l.gdzie);
            // Also one folder down, where the attachments' walk looks for its files.
            for (const auto& n : plikiUzytkownika)
                for (const fs::path& folder : {program / l.obcy, program / l.obcy / "Projekt"})
                    obce.push_back(zapisz(folder / n, "moje"));
            fs::create_directories((program / l.gdzie).parent_path());
            fs::create_directory_symlink(program / l.obcy, program / l.gdzie);
        };
        for (const auto& l : linki)
            if (p.dokumentyLinkiem || std::string(l.gdzie) != "Dane/Dokumenty") polacz(l);
        if (!p.dokumentyLinkiem) polacz(linkFirmy);
        // The data root's own files of the same kinds still go.
        plik("2024/ST-03/X.NTX");
        plik("2024/robocze.tmp");
        if (!p.dokumentyLinkiem) plik("Dokumenty/Inna/TEMP-x.pdf");
        baza->katalog = {{"FIRMA"}};

        Indeksowanie::nowe({}, {}, {}, p.szybko);

        for (const auto& f : obce) EXPECT_TRUE(fs::exists(f)) << f;
        EXPECT_FALSE(jest("2024/robocze.tmp"));
        // Only the full run removes index files and temporary attachments.
        const bool pelny = p.szybko.jestNil();
        EXPECT_EQ(jest("2024/ST-03/X.NTX"), !pelny);
        if (!p.dokumentyLinkiem) {
            EXPECT_EQ(jest("Dokumenty/Inna/TEMP-x.pdf"), !pelny);
        }
        for (const auto& d : dowiazania) EXPECT_TRUE(fs::is_symlink(d)) << d;
    }
}

TEST_F(IndeksowanieTest, FootersBecomeTextFilesAndAreNeverLostToAFailedCopy)
{
    plik("2023/StopkaFaktury.dat", "Stopka 2023");
    plik("2023/StopkaFaktury.txt", "stara");
    plik("2024/StopkaWZ.dat", "WZ 2024");
    // A folder with a file in it where the text file should go: the copy cannot be made.
    plik("2024/StopkaFaktury.txt/inny.txt");
    plik("2024/StopkaFaktury.dat", "zostaje");
    const int wczytania = opcje()->ileWczytan();

    Indeksowanie::nowe({}, {}, {}, true);

    EXPECT_EQ(czytaj(korzen / "2023" / "StopkaFaktury.txt"), "Stopka 2023") << "an older text file is replaced";
    EXPECT_FALSE(jest("2023/StopkaFaktury.dat"));
    EXPECT_EQ(czytaj(korzen / "2024" / "StopkaWZ.txt"), "WZ 2024");
    EXPECT_FALSE(jest("2024/StopkaWZ.dat"));
    EXPECT_EQ(czytaj(korzen / "2024" / "StopkaFaktury.dat"), "zostaje") << "no copy, no deletion";
    EXPECT_EQ(opcje()->ileWczytan(), wczytania + 1) << "the options are read again once";

    // Nothing to convert: the options are not read again.
    Indeksowanie::nowe({}, {}, {}, true);
    EXPECT_EQ(opcje()->ileWczytan(), wczytania + 1);
}

TEST_F(IndeksowanieTest, MappingSettingsAreCopiedIntoTheDataRootOnlyWhenMissing)
{
    const fs::path wzor = zapisz(program / "Rdzen" / "JX" / "Ustawienia" / "Mapowanie.ini", "[Mapowanie]\nA=1\n");
    Indeksowanie::nowe({}, {}, {}, true);
    EXPECT_EQ(czytaj(korzen / "Mapowanie.ini"), "[Mapowanie]\nA=1\n");

    plik("Mapowanie.ini", "[Mapowanie]\nA=2\n");
    Indeksowanie::nowe({}, {}, {}, true);
    EXPECT_EQ(czytaj(korzen / "Mapowanie.ini"), "[Mapowanie]\nA=2\n") << "the data's own copy stays";

    fs::remove(korzen / "Mapowanie.ini");
    fs::remove(wzor);
    Indeksowanie::nowe({}, {}, {}, true);
    EXPECT_FALSE(jest("Mapowanie.ini"));
}

TEST_F(IndeksowanieTest, DuringLoadingOnlyNewStepsReachTheWindow)
{
    Indeksowanie run;
    auto* okno = new OknoPostepu(10, "Indeksowanie bazy danych", "Indeksowanie bazy danych");
    run.oOkno.reset(okno);

    aplikacja()->RozpocznijLadowanie(false);
    run.UstawOpis("Sprawdzanie wersji bazy danych");
    EXPECT_EQ(okno->opis(), "Indeksowanie bazy danych");
    run.UstawOpis("Konwersja danych", true);
    EXPECT_EQ(okno->opis(), "Konwersja danych");
    EXPECT_EQ(okno->wykonane(), 1);

    aplikacja()->ZakonczLadowanie();
    run.UstawOpis("Oczyszczanie plików tymczasowych");
    EXPECT_EQ(okno->opis(), "Oczyszczanie plików tymczasowych");
    EXPECT_EQ(okno->wykonane(), 1) << "a text that opens no step moves no bar";
}

TEST_F(IndeksowanieTest, BackupStepRunsOnlyWhenAllowedAndReportsItsFailure)
{
    struct Przypadek {
        bool dozwolona, blad;
        int zapisy;
        bool komunikat;
    };
    const Przypadek przypadki[] = {
        {false, false, 0, false},
        {true, false, 1, false},
        {true, true, 1, true},
    };
    for (const auto& p : przypadki) {
        int zapisy = 0;
        bool dzienne = false;
        int miesieczne = 0;
        Indeksowanie::ustawZapisArchiwum([&](bool d, int m) {
            ++zapisy;
            dzienne = d;
            miesieczne = m;
            if (p.blad) throw std::runtime_error("brak miejsca");
        });
        testy::SkryptowanyRozmowca rozmowca;
        if (p.komunikat)
            rozmowca.oczekujNiepowodzenia(
                "Wystąpił problem w trakcie tworzenia automatycznej kopii bezpieczeństwa. Kopia nie została "
                "utworzona.\r\n\r\nbrak miejsca");
        Indeksowanie run;
        run.lAutomatycznaArchiwizacja = p.dozwolona;
        run.AutomatycznaArchiwizacja(true, 0);
        EXPECT_EQ(zapisy, p.zapisy);
        if (p.zapisy) {
            EXPECT_TRUE(dzienne);
            EXPECT_EQ(miesieczne, 0);
        }
    }
    Indeksowanie::ustawZapisArchiwum({});
}

TEST_F(IndeksowanieTest, ProgressWindowShowsTheStepWhileTheRunWorks)
{
    opcje()->ustawWartosc("ArchiwumNaPoczatku", true);
    std::string tytul, opis;
    int wykonane = -1;
    // The backup is the last step of a full run; it looks at the window then.
    Indeksowanie::ustawZapisArchiwum([&](bool, int) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* okno = dynamic_cast<OknoPostepu*>(w); okno && okno->isVisible()) {
                tytul = okno->windowTitle().toStdString();
                opis = okno->opis();
                wykonane = okno->wykonane();
            }
    });
    Indeksowanie::nowe();
    Indeksowanie::ustawZapisArchiwum({});
    EXPECT_EQ(tytul, "Indeksowanie bazy danych");
    EXPECT_EQ(opis, "Wykonywanie automatycznego archiwum programu");
    EXPECT_EQ(wykonane, 5) << "Przygotowywanie danych, the structures, the index files, Konwersja danych, the backup";
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<OknoPostepu*>(w), nullptr) << "the window is gone after the run";
}

TEST_F(IndeksowanieTest, IndexingByTheUserRunsAtOnceWithoutOpenWindows)
{
    testy::SkryptowanyRozmowca rozmowca; // no question without open windows
    plik("2024/FIRMA.NTX");
    const auto run = Indeksowanie::Indeksuj(2024, true);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->aLataIndeksowane, std::vector<int>{2024});
    EXPECT_FALSE(jest("2024/FIRMA.NTX"));
    const auto k = kroki();
    EXPECT_NE(std::find(k.begin(), k.end(), "+ Indeksowanie:TworzeniePlikowIndeksowych()"), k.end());
}

TEST_F(IndeksowanieTest, IndexingByTheUserAsksToCloseOpenWindowsFirst)
{
    const std::string pytanie =
        "Należy zamknąć wszystkie okna, aby dokonać indeksowania bazy danych. Czy chcesz to zrobić teraz?";
    auto* glowne = new GlowneOkno("MDI");
    glowne->resize(800, 600);
    glowne->create();
    glowne->show();
    auto* okno = new OknoNormalne;
    okno->init({300, 200}, "Wspólnicy");
    okno->pokaz();
    plik("2024/FIRMA.NTX");
    {
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPytania(pytanie, false);
        EXPECT_EQ(Indeksowanie::Indeksuj(), nullptr);
        EXPECT_EQ(glowne->IloscOkien(), 1);
        EXPECT_TRUE(jest("2024/FIRMA.NTX")) << "no run after no";
    }
    {
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPytania(pytanie, true);
        EXPECT_NE(Indeksowanie::Indeksuj(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_EQ(glowne->IloscOkien(), 0);
        EXPECT_FALSE(jest("2024/FIRMA.NTX"));
    }
    glowne->zakoncz();
    delete glowne;
}

TEST_F(IndeksowanieTest, ClassIsReachedByName)
{
    Indeksowanie::zarejestrujKlase();
    fs::create_directories(korzen / "2023");
    fs::create_directories(korzen / "2024");
    const Wartosc run = RejestrKlas::instancja().klasa("indeksowanie").obiekt()->wyslij("new", std::vector<Wartosc>{
                                                                                                  Wartosc(), Wartosc(), Wartosc(), true});
    ASSERT_TRUE(run.jestObiektem());
    EXPECT_EQ(run.obiekt()->wyslij("nLata", {}).jakoLiczba(), 2);
    EXPECT_EQ(run.obiekt()->wyslij("aLataIndeksowane", {}).tablica()->at(0).jakoLiczba(), 2024);
    EXPECT_TRUE(run.obiekt()->wyslij("lQuick", {}).jakoLogiczna());
}

} // namespace testy_indeksowanie
