// The manual backup and the restore over temporary program folders.

#include "AutomatycznaArchiwizacja.h"
#include "BackDown.h"
#include "BackUp.h"
#include "Deindeksowanie.h"
#include "KatalogiProgramu.h"
#include "KorzenDanych.h"
#include "PlikiTestow.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"
#include "Ustawienia.h"
#include "Zakonczenie.h"
#include "Zip.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <fstream>
#include <map>

using namespace jx;
using jx::testy::KorzenDanych;
namespace fs = std::filesystem;
using jx::testy::czytajPlik;
using jx::testy::zawartoscFolderu;

namespace {

// Answers every message "no" and keeps it: the maintenance run over restored data has its
// own notices, which are not what these tests look at.
class Rozmowy : public Rozmowca {
public:
    Rozmowy() { ustawRozmowce(this); }
    ~Rozmowy() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        pokazane.push_back(k);
        return {};
    }
    std::vector<std::string> niepowodzenia() const
    {
        std::vector<std::string> w;
        for (const auto& k : pokazane)
            if (k.rodzaj == RodzajKomunikatu::Niepowodzenie) w.push_back(k.tekst);
        return w;
    }
    std::vector<Komunikat> pokazane;
};

class Kopia : public KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        Diagnostyka::wlacz("");
        ZmiennePubliczne::ustaw("NazwaProgramu", "Jx");
        Ustawienia::ustawKatalog((program / "Rdzen" / "JX" / "Ustawienia").string());
        Ustawienia::zapomnij();
        // What the program's start installs.
        BackUp::zarejestrujKlase();
        BackDown::zarejestrujKlase();
        AutomatycznaArchiwizacja::zainstaluj();
        AutomatycznaArchiwizacja::ustawZegar([] { return QDateTime(QDate(2025, 6, 15), QTime(12, 0, 0)); });
        resetujZakonczenie();
    }
    void TearDown() override
    {
        AutomatycznaArchiwizacja::ustawZegar({});
        Indeksowanie::ustawZapisArchiwum({});
        RejestrKlas::instancja().usun("BackUp");
        RejestrKlas::instancja().usun("BackDown");
        Ustawienia::ustawKatalog("");
        Ustawienia::zapomnij();
        ZmiennePubliczne::usun("NazwaProgramu");
        resetujZakonczenie();
        KorzenDanych::TearDown();
    }

    // A company's data root with two years; the accounting year's folder is not among them.
    void daneFirmy()
    {
        plik("Kontrola.dbf", "blokada tego przebiegu");
        plik("2019/FIRMA.DBF", std::string("\x03\x7d\x00\x01\xff", 5));
        plik("2023/FIRMA.DBF", "firma 2023");
        plik("2023/FIRMA.DBT", "notatki 2023");
        plik("2023/FIRMA_ROK.NTX", std::string(512, '\x01'));
        plik("2023/ST-02/SRODKI.DBF", "środki");
        plik("Tabele/opis.txt", "lata");
    }

    // Every folder beside the data root: none may be left over by a restore.
    std::vector<std::string> obokKorzenia() const
    {
        std::vector<std::string> w;
        for (const auto& e : fs::directory_iterator(program))
            if (e.path().filename().string().front() == '.') w.push_back(e.path().filename().string());
        return w;
    }

    std::string kopia(const std::string& format = "zip")
    {
        auto b = BackUp::nowe();
        const std::string plik = b->wykonajKopie((program / "Kopie").string(), format);
        if (b->okno()) b->okno()->close();
        return plik;
    }
    // The restore's window closed after the work, as the user's click does.
    static void zamknij(const std::shared_ptr<BackDown>& b)
    {
        if (b->okno()) b->okno()->close();
    }
};

void archiwumZWpisow(const fs::path& plik, const std::vector<std::pair<std::string, std::string>>& wpisy,
                     const std::string& dowiazanie = {})
{
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_filename(a, plik.c_str());
    for (const auto& [nazwa, tresc] : wpisy) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, nazwa.c_str());
        const bool katalog = !nazwa.empty() && nazwa.back() == '/';
        archive_entry_set_filetype(e, nazwa == dowiazanie ? AE_IFLNK : katalog ? AE_IFDIR : AE_IFREG);
        if (nazwa == dowiazanie) archive_entry_set_symlink(e, "/etc");
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, nazwa == dowiazanie ? 0 : static_cast<la_int64_t>(tresc.size()));
        archive_write_header(a, e);
        if (nazwa != dowiazanie) archive_write_data(a, tresc.data(), tresc.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

} // namespace

TEST_F(Kopia, BackupThenRestoreGivesEveryFileBackAndKeepsTheLockFile)
{
    for (const char* format : {"zip", "7z"}) {
        SCOPED_TRACE(format);
        fs::remove_all(korzen);
        fs::remove_all(program / "Archiwum");
        daneFirmy();
        plik("../Dane/Temp/stary.tmp"); // the program's temporary folder under the program folder
        zapisz(program / "Dane" / "Temp" / "podfolder" / "zostaje.txt", "x");
        auto przed = zawartoscFolderu(korzen);
        przed.erase("Temp/stary.tmp");

        const std::string archiwum = kopia(format);
        ASSERT_FALSE(archiwum.empty());
        EXPECT_EQ(fs::path(archiwum).filename().string(), std::string("Kopia_2025-06-15_12-00-00.") + format);
        EXPECT_EQ(opcje()->wartosc("ArchiwumOstatnie").data(), Data::dzis());
        // The temporary folder's files went before packing, its sub-folders stayed.
        EXPECT_FALSE(jest("Temp/stary.tmp"));
        EXPECT_TRUE(jest("Temp/podfolder/zostaje.txt"));

        // The user works on: a table changes, one is added, one removed, the lock file is this run's.
        plik("2023/FIRMA.DBF", "zmieniona");
        plik("2025/NOWA.DBF", "nowa");
        fs::remove(korzen / "2019" / "FIRMA.DBF");
        plik("Kontrola.dbf", "blokada nowego przebiegu");

        auto b = BackDown::nowe();
        {
            Rozmowy rozmowy;
            EXPECT_TRUE(b->przywroc(archiwum));
            EXPECT_EQ(rozmowy.niepowodzenia(), std::vector<std::string>{});
        }
        zamknij(b);
        auto po = zawartoscFolderu(korzen);
        EXPECT_EQ(po["Kontrola.dbf"], "blokada nowego przebiegu");
        przed.erase("Kontrola.dbf");
        // Every file of the archive is back as it was; the maintenance run over the restored
        // data adds the tables and indexes a year lacks, and nothing else stays.
        for (const auto& [nazwa, tresc] : przed) {
            if (!nazwa.ends_with(".NTX")) {
                EXPECT_EQ(po[nazwa], tresc) << nazwa;
            }
        }
        EXPECT_FALSE(po.count("2025/NOWA.DBF"));
        EXPECT_TRUE(obokKorzenia().empty());
        // The data that were there are kept in a copy made first.
        const auto dzienne =
            fs::path(KatalogiProgramu::archiwum(AutomatycznaArchiwizacja::FOLDER_PRZED_PRZYWROCENIEM)) /
            "2025-06-15_12-00-00.zip";
        ASSERT_TRUE(fs::exists(dzienne));
        const auto wpisy = TESTZIP(dzienne);
        EXPECT_NE(std::find(wpisy.begin(), wpisy.end(), "2025/NOWA.DBF"), wpisy.end());
        // The accounting year 2024 is not in the archive: its newest year is taken.
        EXPECT_EQ(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba(), 2023);
        EXPECT_EQ(ZmiennePubliczne::pobierz("KatalogDanych").jakoTekst(), korzen.string() + "/2023/");
        ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
        ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + "/2024/");
    }
}

TEST_F(Kopia, ADamagedOrUnsafeArchiveIsRefusedAndTheDataRootStaysAsItWas)
{
    daneFirmy();
    const auto przed = zawartoscFolderu(korzen);
    const std::string dobry = kopia();
    struct Przypadek {
        const char* opis;
        std::function<fs::path()> archiwum;
    };
    const Przypadek przypadki[] = {
        {"a \"..\" entry",
         [&] {
             const auto p = program / "kropki.zip";
             archiwumZWpisow(p, {{"2023/FIRMA.DBF", "obca"}, {"../poza.txt", "x"}});
             return p;
         }},
        {"a link",
         [&] {
             const auto p = program / "dowiazanie.zip";
             archiwumZWpisow(p, {{"2023/FIRMA.DBF", "obca"}, {"etc", ""}}, "etc");
             return p;
         }},
        {"a truncated end",
         [&] {
             const auto p = program / "obciete.zip";
             fs::copy_file(dobry, p);
             fs::resize_file(p, fs::file_size(p) - 30);
             return p;
         }},
        {"no file at all", [&] { return program / "brak.zip"; }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const fs::path archiwum = p.archiwum();
        auto b = BackDown::nowe();
        Rozmowy rozmowy;
        EXPECT_FALSE(b->przywroc(archiwum.string()));
        ASSERT_EQ(rozmowy.pokazane.size(), 1u);
        EXPECT_EQ(rozmowy.niepowodzenia().size(), 1u);
        zamknij(b);
        EXPECT_EQ(zawartoscFolderu(korzen), przed);
        EXPECT_TRUE(obokKorzenia().empty());
        EXPECT_FALSE(fs::exists(program / "poza.txt"));
    }
}

TEST_F(Kopia, ARestoreStopsUntouchedWhenTheDataCannotBeBackedUpFirst)
{
    daneFirmy();
    const std::string archiwum = kopia();
    plik("2023/FIRMA.DBF", "praca po kopii");
    const auto przed = zawartoscFolderu(korzen);
    // The archive folder cannot be made: a file is in its way.
    zapisz(program / "Archiwum", "plik");
    auto b = BackDown::nowe();
    {
        Rozmowy rozmowy;
        EXPECT_FALSE(b->przywroc(archiwum));
        ASSERT_EQ(rozmowy.pokazane.size(), 1u);
        EXPECT_EQ(rozmowy.pokazane[0].tekst.rfind("Nie udało się wykonać kopii bezpieczeństwa obecnych danych", 0), 0u);
        zamknij(b);
    }
    EXPECT_EQ(zawartoscFolderu(korzen), przed);
    EXPECT_TRUE(obokKorzenia().empty());
}

TEST_F(Kopia, PicturesAndPdfFilesSurviveTheRestoreOfADailyArchiveOnly)
{
    daneFirmy();
    const std::string reczna = kopia();
    AutomatycznaArchiwizacja::wykonaj(true, 0);
    const std::string dzienna = (fs::path(KatalogiProgramu::archiwum("Dzienne")) / "2025-06-15_12-00-00.zip").string();
    struct Przypadek {
        const char* opis;
        std::string archiwum;
        bool zostaja;
    };
    for (const auto& p : {Przypadek{"daily", dzienna, true}, Przypadek{"manual", reczna, false}}) {
        SCOPED_TRACE(p.opis);
        plik("2023/skan.PDF", "skan");
        plik("Zdjecia/paragon.jpg", "zdjęcie");
        plik("2023/notatka.txt", "notatka");
        auto b = BackDown::nowe();
        {
            Rozmowy rozmowy;
            EXPECT_TRUE(b->przywroc(p.archiwum));
            EXPECT_TRUE(rozmowy.niepowodzenia().empty());
        }
        zamknij(b);
        EXPECT_EQ(b->lDzienne, p.zostaja);
        EXPECT_EQ(jest("2023/skan.PDF"), p.zostaja);
        EXPECT_EQ(jest("Zdjecia/paragon.jpg"), p.zostaja);
        EXPECT_FALSE(jest("2023/notatka.txt"));
        EXPECT_EQ(czytaj(korzen / "2023" / "FIRMA.DBF"), "firma 2023");
        EXPECT_TRUE(obokKorzenia().empty());
    }
}

TEST_F(Kopia, TheClosingRunsYesOpensTheBackupWindowWhichMakesARealArchive)
{
    daneFirmy();
    opcje()->ustawWartosc("ArchiwumNaKoncu", true);
    opcje()->ustawWartosc("ArchiwumAutomatyczne", false);
    bool okno = false;
    const fs::path folder = program / "Pendrive";
    // The user picks the folder, makes the backup in the window, and the window closes.
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->windowTitle() == BackUp::TYTUL) {
                okno = true;
                d->findChild<QLineEdit*>("katalog")->setText(QString::fromStdString(folder.string()));
                for (auto* b : d->findChildren<QPushButton*>())
                    if (b->text() == BackUp::PRZYCISK) b->click();
            }
    });
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujPytania("Nie można ustalić kiedy było wykonywane ostatnie archiwum.\r\n\r\nCzy chcesz teraz "
                            "wykonać kopię bezpieczeństwa?",
                            true);
    rozmowca.oczekujPowiadomienia("Kopia bezpieczeństwa została zapisana w pliku \"" +
                                  (folder / "Kopia_2025-06-15_12-00-00.zip").string() + "\".");
    Deindeksowanie::nowe();
    EXPECT_TRUE(okno);
    EXPECT_NO_THROW(TESTZIP(folder / "Kopia_2025-06-15_12-00-00.zip"));
    EXPECT_EQ(opcje()->wartosc("ArchiwumOstatnie").data(), Data::dzis());
    // The start-up reminder reads the day from the settings file, read afresh from disk;
    // the window offers the same folder next time.
    Ustawienia::zapomnij();
    EXPECT_EQ(Ustawienia::ini("Ustawienia")->get("Archiwum", "Ostatnie"), Data::dzis().iso());
    EXPECT_EQ(BackUp::domyslnyKatalog(), folder.string());
}

TEST_F(Kopia, TheYearAfterARestoreIsTheNewestTheArchiveHolds)
{
    struct Przypadek {
        const char* opis;
        std::vector<std::string> lata;
        int rokPrzed, rokPo;
    };
    const Przypadek przypadki[] = {
        {"the accounting year is in the archive", {"2019", "2023"}, 2023, 2023},
        {"older years only", {"2019", "2023"}, 2025, 2023},
        {"a year past 2030", {"2031"}, 2025, 2031},
        {"a year past 2030 beside older ones", {"2024", "2032"}, 2026, 2032},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(korzen);
        fs::remove_all(program / "Kopie");
        plik("Kontrola.dbf", "blokada");
        for (const auto& rok : p.lata)
            plik(rok + "/FIRMA.DBF", "firma " + rok);
        const std::string archiwum = kopia();
        for (const auto& rok : p.lata)
            fs::remove_all(korzen / rok);
        ZmiennePubliczne::ustaw("RokKsiegowy", p.rokPrzed);
        ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + "/" + std::to_string(p.rokPrzed) + "/");
        auto b = BackDown::nowe();
        {
            Rozmowy rozmowy;
            EXPECT_TRUE(b->przywroc(archiwum));
        }
        zamknij(b);
        EXPECT_EQ(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba(), p.rokPo);
        EXPECT_EQ(ZmiennePubliczne::pobierz("KatalogDanych").jakoTekst(),
                  korzen.string() + "/" + std::to_string(p.rokPo) + "/");
    }
}

TEST_F(Kopia, OnlyABackupOfThisProgramIsRestoredAndAnyOtherArchiveChangesNothing)
{
    daneFirmy();
    const auto przed = zawartoscFolderu(korzen);
    const std::string opis = AutomatycznaArchiwizacja::opis("Archiwum programu Jx", false);
    const std::string dzienny = AutomatycznaArchiwizacja::opis("Archiwum programu Jx", true);
    struct Przypadek {
        const char* opis;
        std::vector<std::pair<std::string, std::string>> wpisy;
    };
    const Przypadek przypadki[] = {
        {"photos and a text", {{"README.txt", "czytaj"}, {"photos/a.jpg", "zdjęcie"}}},
        {"an empty year folder", {{"2023/", ""}}},
        {"a year with its company table but no description", {{"2023/FIRMA.DBF", "firma"}}},
        {"the description without a year", {{AutomatycznaArchiwizacja::PLIK_OPISU, opis}, {"Tabele/KRAJ.DBF", "k"}}},
        {"a year folder without the company table",
         {{AutomatycznaArchiwizacja::PLIK_OPISU, opis}, {"2023/DZIENNIK.DBF", "d"}}},
        {"another program's description",
         {{AutomatycznaArchiwizacja::PLIK_OPISU, "[Inne]\n"}, {"2023/FIRMA.DBF", "f"}}},
        {"a daily description away from the program's archive folders",
         {{AutomatycznaArchiwizacja::PLIK_OPISU, dzienny}, {"Tabele/KRAJ.DBF", "k"}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const fs::path archiwum = program / "obce.zip";
        fs::remove(archiwum);
        archiwumZWpisow(archiwum, p.wpisy);
        auto b = BackDown::nowe();
        Rozmowy rozmowy;
        EXPECT_FALSE(b->przywroc(archiwum.string()));
        ASSERT_EQ(rozmowy.pokazane.size(), 1u);
        EXPECT_EQ(rozmowy.niepowodzenia(),
                  std::vector<std::string>{"Wybrany plik nie jest kopią bezpieczeństwa danych programu."});
        zamknij(b);
        EXPECT_EQ(zawartoscFolderu(korzen), przed);
        EXPECT_TRUE(obokKorzenia().empty());
        // Nothing was touched, so no copy of the data was needed.
        EXPECT_FALSE(fs::exists(KatalogiProgramu::archiwum(AutomatycznaArchiwizacja::FOLDER_PRZED_PRZYWROCENIEM)));
    }
}

TEST_F(Kopia, ADailyArchiveCountsAsABackupOnlyInTheProgramsArchiveFolders)
{
    const fs::path rozpakowane = program / "rozpakowane";
    zapisz(rozpakowane / AutomatycznaArchiwizacja::PLIK_OPISU,
           AutomatycznaArchiwizacja::opis("Archiwum programu Jx", true));
    zapisz(rozpakowane / "Tabele" / "KRAJ.DBF", "k");
    for (const char* rodzaj : {"Dzienne", AutomatycznaArchiwizacja::FOLDER_PRZED_PRZYWROCENIEM})
        EXPECT_TRUE(
            BackDown::kopiaProgramu(rozpakowane, KatalogiProgramu::archiwum(rodzaj) + "/2025-06-15_12-00-00.zip"))
            << rodzaj;
    for (const std::string& inny :
         {(program / "2025-06-15_12-00-00.zip").string(), KatalogiProgramu::archiwum("Miesięczne") + "/2025-05.zip"})
        EXPECT_FALSE(BackDown::kopiaProgramu(rozpakowane, inny)) << inny;
    // A backup (not daily) with a year's company table is one wherever it lies.
    zapisz(rozpakowane / AutomatycznaArchiwizacja::PLIK_OPISU, AutomatycznaArchiwizacja::opis("Jx", false));
    zapisz(rozpakowane / "2024" / "firma.dbf", "f");
    EXPECT_TRUE(BackDown::kopiaProgramu(rozpakowane, (program / "Pendrive" / "Kopia.zip").string()));
}

TEST_F(Kopia, TheCopyOfTheCurrentDataIsNamedBeforeTheRestoreAndOutlivesTheDailyRotation)
{
    daneFirmy();
    const std::string archiwum = kopia();
    plik("2023/FIRMA.DBF", "praca po kopii");
    opcje()->ustawWartosc("ArchiwumDzienne", 14);
    AutomatycznaArchiwizacja::wykonaj(true, 0); // a daily archive of the same day, pruned in its time
    auto b = BackDown::nowe();
    Rozmowy rozmowy;
    EXPECT_TRUE(b->przywroc(archiwum));
    zamknij(b);
    const fs::path zachowana =
        fs::path(KatalogiProgramu::archiwum(AutomatycznaArchiwizacja::FOLDER_PRZED_PRZYWROCENIEM)) /
        "2025-06-15_12-00-00.zip";
    EXPECT_EQ(b->kopiaBiezacych, zachowana.string());
    ASSERT_GE(rozmowy.pokazane.size(), 2u);
    EXPECT_EQ(rozmowy.pokazane[0].tekst, "Bieżące dane zapisano w pliku " + zachowana.string() + ".");
    EXPECT_EQ(rozmowy.pokazane[1].tekst, "Przywrócono dane z kopii bezpieczeństwa.");
    const auto wpisy = TESTZIP(zachowana);
    EXPECT_NE(std::find(wpisy.begin(), wpisy.end(), "2023/FIRMA.DBF"), wpisy.end());
    const auto lista = BackDown::dostepneArchiwa();
    EXPECT_NE(std::find(lista.begin(), lista.end(), zachowana.string()), lista.end());

    // A hundred days on, the rotation prunes the daily archive and keeps the copy.
    AutomatycznaArchiwizacja::ustawZegar([] { return QDateTime(QDate(2025, 9, 23), QTime(12, 0, 0)); });
    AutomatycznaArchiwizacja::wykonaj(true, 0);
    EXPECT_FALSE(fs::exists(fs::path(KatalogiProgramu::archiwum("Dzienne")) / "2025-06-15_12-00-00.zip"));
    EXPECT_TRUE(fs::exists(zachowana));
}

TEST_F(Kopia, ARestoreKilledAtAnyStepIsUndoneOrCompletedAtTheNextStart)
{
    struct Zabity {}; // no std::exception: nothing of the restore catches it, as nothing survives a kill
    daneFirmy();
    const std::string archiwum = kopia();
    const auto zArchiwum = zawartoscFolderu(korzen);
    plik("2023/FIRMA.DBF", "praca po kopii");
    plik("2025/NOWA.DBF", "nowa");
    fs::remove(korzen / "2019" / "FIRMA.DBF");
    const auto biezace = zawartoscFolderu(korzen);
    // Every run starts from the same folders, empty ones included.
    const fs::path migawka = program / "migawka";
    fs::copy(korzen, migawka, fs::copy_options::recursive);
    const auto odtworz = [&] {
        PULAZBIOROW().zamknijWszystkie();
        fs::remove_all(korzen);
        fs::copy(migawka, korzen, fs::copy_options::recursive);
        ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
        ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + "/2024/");
    };

    // The steps of a whole swap.
    odtworz();
    std::vector<std::string> punkty;
    BackDown::ustawPunktKontrolny([&](const std::string& p) { punkty.push_back(p); });
    {
        auto b = BackDown::nowe();
        Rozmowy rozmowy;
        ASSERT_TRUE(b->przywroc(archiwum));
        zamknij(b);
    }
    BackDown::ustawPunktKontrolny({});
    const auto wprowadzanie = std::find(punkty.begin(), punkty.end(), "wprowadzanie") - punkty.begin();
    ASSERT_LT(wprowadzanie, static_cast<long>(punkty.size()));
    ASSERT_GT(std::count(punkty.begin(), punkty.end(), "wyprowadz"), 3);

    for (std::size_t n = 0; n < punkty.size(); ++n) {
        SCOPED_TRACE(std::to_string(n) + " " + punkty[n]);
        odtworz();
        std::size_t licznik = 0;
        BackDown::ustawPunktKontrolny([&](const std::string&) {
            if (licznik++ == n) throw Zabity{};
        });
        {
            auto b = BackDown::nowe();
            Rozmowy rozmowy;
            EXPECT_THROW(b->przywroc(archiwum), Zabity);
            BackDown::ustawPunktKontrolny({});
            zamknij(b);
        }
        ASSERT_TRUE(fs::exists(BackDown::plikZnacznika(korzen)));
        Rozmowy rozmowy;
        EXPECT_TRUE(BackDown::dokonczPrzerwane());
        ASSERT_EQ(rozmowy.pokazane.size(), 1u);
        const std::string& tekst = rozmowy.pokazane[0].tekst;
        const auto po = zawartoscFolderu(korzen);
        if (static_cast<long>(n) < wprowadzanie) {
            // Killed while the current data moved aside: they are back as they were.
            EXPECT_EQ(tekst.rfind("Przywracanie kopii bezpieczeństwa zostało przerwane przed przeniesieniem danych", 0),
                      0u)
                << tekst;
            EXPECT_EQ(po, biezace);
        } else {
            // Killed once the archive's content was moving in: the move is completed.
            EXPECT_EQ(tekst.rfind("Dokończono przerwane przywracanie kopii bezpieczeństwa", 0), 0u) << tekst;
            for (const auto& [nazwa, tresc] : zArchiwum) {
                if (nazwa != "Kontrola.dbf") {
                    EXPECT_EQ(po.count(nazwa) ? po.at(nazwa) : "(brak)", tresc) << nazwa;
                }
            }
            EXPECT_FALSE(po.count("2025/NOWA.DBF"));
            EXPECT_EQ(po.at("Kontrola.dbf"), biezace.at("Kontrola.dbf"));
        }
        EXPECT_TRUE(obokKorzenia().empty());
        EXPECT_FALSE(BackDown::dokonczPrzerwane());
    }
}

TEST_F(Kopia, TheRestoreWindowIsModalListsArchivesByTimeAndTakesAWholePath)
{
    daneFirmy();
    AutomatycznaArchiwizacja::wykonaj(true, 0);
    const QString dzienna =
        QString::fromStdString((fs::path(KatalogiProgramu::archiwum("Dzienne")) / "2025-06-15_12-00-00.zip").string());
    auto b = BackDown::nowe();
    auto* okno = qobject_cast<QDialog*>(b->okno());
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(okno->windowModality(), Qt::ApplicationModal);
    EXPECT_GE(okno->minimumWidth(), okno->fontMetrics().horizontalAdvance(okno->windowTitle()));
    auto* lista = okno->findChild<QListWidget*>("archiwa");
    auto* plik = okno->findChild<QLineEdit*>("plik");
    ASSERT_TRUE(lista && plik);
    ASSERT_EQ(lista->count(), 1);
    EXPECT_TRUE(lista->item(0)->text().endsWith("(archiwum dzienne)")) << lista->item(0)->text().toStdString();
    EXPECT_TRUE(lista->item(0)->text().contains(QDate::currentDate().toString("dd.MM.yyyy")));
    EXPECT_EQ(lista->item(0)->data(Qt::UserRole).toString(), dzienna);
    // Nothing is in the field until an archive is chosen; a choice replaces it whole.
    EXPECT_TRUE(plik->text().isEmpty());
    lista->setCurrentRow(0);
    EXPECT_EQ(plik->text(), dzienna);
    zamknij(b);
}

TEST_F(Kopia, ARestoreMarkerNamingOtherFoldersMovesAndRemovesNothing)
{
    daneFirmy();
    const auto przed = zawartoscFolderu(korzen);
    const fs::path obcy = program / "Pendrive";
    zapisz(obcy / "wazne.txt", "ważne");
    for (const std::string& stan :
         {"etap=porzadki\nnowe=" + obcy.string() + "\nstare=" + obcy.string() + "\n",
          "etap=wyprowadzanie\nnowe=" + (program / ".Dane.przywracanie-1").string() + "\nstare=" + obcy.string() + "\n",
          "etap=wprowadzanie\nnowe=" + (program / ".Dane.przywracanie-1/../Pendrive").string() +
              "\nstare=" + (program / ".Dane.poprzednie-1").string() + "\n"}) {
        SCOPED_TRACE(stan);
        zapisz(BackDown::plikZnacznika(korzen), "[Przywracanie]\n" + stan);
        Rozmowy rozmowy;
        EXPECT_TRUE(BackDown::dokonczPrzerwane());
        ASSERT_EQ(rozmowy.niepowodzenia().size(), 1u);
        EXPECT_EQ(rozmowy.niepowodzenia()[0].rfind("Nie rozpoznano stanu przerwanego przywracania", 0), 0u);
        EXPECT_EQ(czytaj(obcy / "wazne.txt"), "ważne");
        EXPECT_EQ(zawartoscFolderu(korzen), przed);
    }
}
