// The automatic backup archives over a temporary program folder, the days and months
// faked through the archive clock.

#include "AutomatycznaArchiwizacja.h"
#include "KatalogiProgramu.h"
#include "KorzenDanych.h"
#include "Sciezki.h"
#include "SkryptowanyRozmowca.h"
#include "Zip.h"

#include <algorithm>

namespace testy_automatyczna_archiwizacja {

using namespace jx;
using jx::testy::KorzenDanych;
namespace fs = std::filesystem;

namespace {

class Automatyczne : public KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        ZmiennePubliczne::ustaw("NazwaProgramu", "Jx");
        plik("Kontrola.dbf", "k");
        plik("2025/FIRMA.DBF", "firma");
        ustawDzien(QDate(2025, 6, 15));
    }
    void TearDown() override
    {
        AutomatycznaArchiwizacja::ustawZegar({});
        ZmiennePubliczne::usun("NazwaProgramu");
        KorzenDanych::TearDown();
    }
    void ustawDzien(QDate d, QTime t = QTime(12, 0, 0))
    {
        teraz = QDateTime(d, t);
        AutomatycznaArchiwizacja::ustawZegar([this] { return teraz; });
    }
    fs::path dzienne() const { return KatalogiProgramu::archiwum("Dzienne"); }
    fs::path miesieczne() const { return KatalogiProgramu::archiwum("Miesięczne"); }
    static std::vector<std::string> nazwy(const fs::path& f)
    {
        std::vector<std::string> w;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(f, ec))
            w.push_back(e.path().filename().string());
        std::sort(w.begin(), w.end());
        return w;
    }
    QDateTime teraz;
};

} // namespace

TEST_F(Automatyczne, PruningByTheLimitsAndTheArchivesOfTheDayAndThePastMonth)
{
    opcje()->ustawWartosc("ArchiwumDzienne", 7);
    opcje()->ustawWartosc("ArchiwumMiesieczne", 12);
    for (const char* n : {"2025-06-08_10-00-00.zip", "2025-06-07_10-00-00.zip", "2025-06-07_10-00-00.7z", "notatka.zip",
                          "kopia-reczna.zip"})
        zapisz(dzienne() / n, "stare");
    for (const char* n : {"2024-06.zip", "2024-05.zip", "2024-05.7z", "bez-daty.zip"})
        zapisz(miesieczne() / n, "stare");

    AutomatycznaArchiwizacja::wykonaj(false, -1);

    // Seven days back stays, eight days back goes, in either format; names without a date stay.
    EXPECT_EQ(nazwy(dzienne()), (std::vector<std::string>{"2025-06-08_10-00-00.zip", "2025-06-15_12-00-00.zip",
                                                          "kopia-reczna.zip", "notatka.zip"}));
    EXPECT_EQ(nazwy(miesieczne()), (std::vector<std::string>{"2024-06.zip", "2025-05.zip", "bez-daty.zip"}));
    // The new archives hold the data root and their description.
    const auto wpisy = TESTZIP(dzienne() / "2025-06-15_12-00-00.zip");
    EXPECT_NE(std::find(wpisy.begin(), wpisy.end(), "2025/FIRMA.DBF"), wpisy.end());
    fs::path rozpakowane = program / "r";
    UNZIP(miesieczne() / "2025-05.zip", rozpakowane);
    EXPECT_EQ(czytaj(rozpakowane / AutomatycznaArchiwizacja::PLIK_OPISU),
              AutomatycznaArchiwizacja::opis("Archiwum programu Jx na koniec miesiąca maj 2025", false));

    // A second start the same day: no new daily archive; the exit makes one every time.
    ustawDzien(QDate(2025, 6, 15), QTime(15, 30, 0));
    AutomatycznaArchiwizacja::wykonaj(false, -1);
    EXPECT_FALSE(fs::exists(dzienne() / "2025-06-15_15-30-00.zip"));
    AutomatycznaArchiwizacja::wykonaj(true, 0);
    EXPECT_TRUE(fs::exists(dzienne() / "2025-06-15_15-30-00.zip"));
    // Another in the same second takes a name of its own.
    AutomatycznaArchiwizacja::wykonaj(true, 0);
    EXPECT_TRUE(fs::exists(dzienne() / "2025-06-15_15-30-00_1.zip"));
    EXPECT_NO_THROW(TESTZIP(dzienne() / "2025-06-15_15-30-00.zip"));

    // Another format: today counts as missing until an archive of that format exists.
    opcje()->ustawWartosc("ArchiwumFormat", "7z");
    ustawDzien(QDate(2025, 6, 15), QTime(16, 0, 0));
    AutomatycznaArchiwizacja::wykonaj(false, -1);
    EXPECT_TRUE(fs::exists(dzienne() / "2025-06-15_16-00-00.7z"));
    EXPECT_NO_THROW(TESTZIP(dzienne() / "2025-06-15_16-00-00.7z"));
}

TEST_F(Automatyczne, DayAfterDayAndMonthAfterMonthTheNumberKeptIsWhatTheOptionsSay)
{
    struct Przypadek {
        const char* opis;
        int dni, miesiace;
        std::size_t dzienne, miesieczne;
    };
    const Przypadek przypadki[] = {
        {"3 days, 12 months", 3, 12, 4, 12},
        // 0 is outside the room the options window allows (1-365 days, 1-120 months): a
        // damaged value, which keeps the default (14 days, 12 months), never deletes them all
        {"0 days, 2 months", 0, 2, 15, 2},
        {"1 day, 0 months", 1, 0, 2, 12},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(program / "Archiwum");
        opcje()->ustawWartosc("ArchiwumDzienne", p.dni);
        opcje()->ustawWartosc("ArchiwumMiesieczne", p.miesiace);
        // A start every day for twenty months, starting in January (whose archive is December's).
        for (QDate d(2024, 1, 1); d < QDate(2025, 9, 1); d = d.addDays(1)) {
            ustawDzien(d);
            AutomatycznaArchiwizacja::wykonaj(false, -1);
        }
        EXPECT_EQ(nazwy(dzienne()).size(), p.dzienne);
        EXPECT_EQ(nazwy(miesieczne()).size(), p.miesieczne);
        if (p.miesiace > 0) {
            EXPECT_EQ(nazwy(miesieczne()).back(), "2025-07.zip");
        }
    }
    // January's start made December's archive of the year before.
    opcje()->ustawWartosc("ArchiwumMiesieczne", 30);
    fs::remove_all(program / "Archiwum");
    ustawDzien(QDate(2024, 1, 3));
    AutomatycznaArchiwizacja::wykonaj(false, -1);
    EXPECT_EQ(nazwy(miesieczne()), std::vector<std::string>{"2023-12.zip"});
}

TEST_F(Automatyczne, AnArchiveThatCannotBeWrittenIsReportedAndNothingIsPrunedAfterIt)
{
    opcje()->ustawWartosc("ArchiwumDzienne", 1);
    opcje()->ustawWartosc("ArchiwumMiesieczne", 1);
    struct Przypadek {
        const char* opis;
        std::function<void(const fs::path&)> przeszkoda;
    };
    const Przypadek przypadki[] = {
        {"the disk is full",
         [](const fs::path& cel) {
             fs::create_symlink("/dev/full", cel.parent_path() / ("." + cel.filename().string() + ".tmp"));
         }},
        {"the target cannot be written",
         [](const fs::path& cel) {
             fs::create_directories(cel.parent_path() / ("." + cel.filename().string() + ".tmp"));
         }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(program / "Archiwum");
        zapisz(dzienne() / "2025-06-01_10-00-00.zip", "stare");
        zapisz(miesieczne() / "2024-01.zip", "stare");
        p.przeszkoda(dzienne() / "2025-06-15_12-00-00.zip");
        EXPECT_THROW(AutomatycznaArchiwizacja::wykonaj(true, 0), BladArchiwum);
        EXPECT_TRUE(fs::exists(dzienne() / "2025-06-01_10-00-00.zip"));
        EXPECT_TRUE(fs::exists(miesieczne() / "2024-01.zip"));
        EXPECT_FALSE(fs::is_regular_file(dzienne() / "2025-06-15_12-00-00.zip"));
    }
    // The archive folder itself cannot be made.
    fs::remove_all(program / "Archiwum");
    zapisz(program / "Archiwum", "plik w miejscu folderu");
    EXPECT_THROW(AutomatycznaArchiwizacja::wykonaj(true, 0), BladArchiwum);
}

TEST_F(Automatyczne, TheDailyArchiveIsCopiedToTheCloudFolderUnderTheCompanysName)
{
    opcje()->ustawWartosc("ArchiwumChmura", true);
    opcje()->ustawWartosc("ArchiwumChmuraPlik", (program / "Chmura" / "%id%_%data%.zip").string());
    fs::create_directories(program / "Chmura");
    zapisz(program / "Chmura" / "Firma podstawowa_2025-06-15.zip", "stara kopia");
    AutomatycznaArchiwizacja::wykonaj(true, 0);
    EXPECT_EQ(czytaj(program / "Chmura" / "Firma podstawowa_2025-06-15.zip"),
              czytaj(dzienne() / "2025-06-15_12-00-00.zip"));

    // In office mode the company's name; a cloud folder that is not there is reported and
    // the archive itself stays.
    ZmiennePubliczne::ustaw("gFirmaZrodlo", "/biuro/firma");
    ZmiennePubliczne::ustaw("gFirma", "Kwiatek");
    opcje()->ustawWartosc("ArchiwumChmuraPlik", (program / "Brak" / "%id%.zip").string());
    ustawDzien(QDate(2025, 6, 15), QTime(13, 0, 0));
    {
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia("Nie można utworzyć pliku archiwum w chmurze \"" +
                                      (program / "Brak" / "Kwiatek.zip").string() + "\". Sprawdź opcje archiwizacji.");
        AutomatycznaArchiwizacja::wykonaj(true, 0);
    }
    EXPECT_TRUE(fs::exists(dzienne() / "2025-06-15_13-00-00.zip"));
    ZmiennePubliczne::usun("gFirmaZrodlo");
    ZmiennePubliczne::usun("gFirma");
}

// The cloud copy's file inside the data root (as the file itself, a folder of it, or through
// ".." or a link) is refused before anything is removed or written there: the next archive
// would hold this one. The daily archive itself is made.
TEST_F(Automatyczne, TheCloudCopysFileInsideTheDataRootIsRefusedAndNothingIsWrittenThere)
{
    opcje()->ustawWartosc("ArchiwumChmura", true);
    fs::create_directories(korzen / "Chmura");
    fs::create_directory_symlink(korzen, program / "DoDanych");
    int godzina = 12;
    for (const fs::path& cel : {korzen / "chmura.zip", korzen / "Chmura" / "%id%.zip",
                                program / "Chmura" / ".." / fs::path(korzen).filename() / "c.zip",
                                program / "DoDanych" / "c.zip"}) {
        SCOPED_TRACE(cel.string());
        opcje()->ustawWartosc("ArchiwumChmuraPlik", cel.string());
        ustawDzien(QDate(2025, 6, 15), QTime(godzina++, 0, 0));
        std::string sciezka = cel.string();
        if (const auto id = sciezka.find("%id%"); id != std::string::npos) sciezka.replace(id, 4, "Firma podstawowa");
        const std::string odmowa = odmowaMiejscaArchiwum("Plik archiwum w chmurze", sciezka, korzen.string() + "/");
        ASSERT_NE(odmowa.find("jest w folderze danych albo jest nim"), std::string::npos) << odmowa;
        {
            testy::SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujNiepowodzenia(odmowa + " Sprawdź opcje archiwizacji.");
            AutomatycznaArchiwizacja::wykonaj(true, 0);
        }
        EXPECT_EQ(nazwy(korzen / "Chmura"), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(korzen / "chmura.zip"));
        EXPECT_FALSE(fs::exists(korzen / "c.zip"));
    }
    EXPECT_EQ(nazwy(dzienne()).size(), 4u);
}

// A retention outside the room the options window allows (0, -1, 1e-300 days, 0 or 1000
// months, as a damaged options file or another way may leave it) keeps the default and deletes
// nothing the default keeps: yesterday's and five days' old archives stay, and today's is made.
TEST_F(Automatyczne, ARetentionOutsideItsRoomDeletesNoRecentArchive)
{
    for (const double zla : {0.0, -0.0, -1.0, 1e-300, 1000.0}) {
        SCOPED_TRACE(zla);
        opcje()->ustawWartosc("ArchiwumDzienne", zla);
        opcje()->ustawWartosc("ArchiwumMiesieczne", zla);
        for (const char* n : {"2025-06-14_10-00-00.zip", "2025-06-10_10-00-00.zip", "2025-06-15_08-00-00.zip"})
            zapisz(dzienne() / n, "stare");
        zapisz(miesieczne() / "2025-04.zip", "stare");
        AutomatycznaArchiwizacja::wykonaj(false, -1);
        for (const char* n : {"2025-06-14_10-00-00.zip", "2025-06-10_10-00-00.zip", "2025-06-15_08-00-00.zip"})
            EXPECT_TRUE(fs::exists(dzienne() / n)) << n;
        EXPECT_TRUE(fs::exists(miesieczne() / "2025-04.zip"));
    }
}

} // namespace testy_automatyczna_archiwizacja
