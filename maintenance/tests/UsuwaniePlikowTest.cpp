/*
 * Tests the file deletion of Indeksowanie against real files on disk. Most tests lay out a small
 * tree, call one cleaning method on a run object that knows only the years it is given, and then
 * check which paths are left. Many cases are tables of a path and its expected fate, so one list
 * drives both the setup and the check. The creation-date test instead covers dataUtworzeniaPliku,
 * whose result the installer test uses as its starting day.
 */
#include "Data.h"
#include "Indeksowanie.h"
#include "KorzenDanych.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace testy_usuwanie_plikow {

using namespace jx;
using jx::testy::KorzenDanych;
namespace fs = std::filesystem;

namespace {

class UsuwaniePlikow : public KorzenDanych {
protected:
    // A run object over the data root's years, made without running anything.
    std::unique_ptr<Indeksowanie> run(std::vector<int> lata)
    {
        // nLata has to match the size of aLata, so both are set here together. An empty list gives
        // a run that knows no years, which suits the cleaning that does not depend on them.
        auto r = std::make_unique<Indeksowanie>();
        r->aLata = lata;
        r->nLata = static_cast<int>(lata.size());
        return r;
    }
    // The path is relative to the data root; zostaje says whether the file must still exist after
    // the cleaning.
    struct Plik {
        std::string sciezka;
        bool zostaje;
    };
    void utworz(const std::vector<Plik>& pliki, const std::string& tresc = "x")
    {
        for (const auto& p : pliki) plik(p.sciezka, tresc);
    }
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports every
    // wrong path by name.
    void sprawdz(const std::vector<Plik>& pliki)
    {
        for (const auto& p : pliki) EXPECT_EQ(jest(p.sciezka), p.zostaje) << p.sciezka;
    }
};

} // namespace

TEST_F(UsuwaniePlikow, IndexFilesGoFromYearsTheirFoldersTabeleAndTheRootItself)
{
    // FIRMA.NTX and firma.ntx are two files only where the file system tells case apart; elsewhere
    // the second write lands on the first.
    const std::vector<Plik> pliki = {
        {"2023/FIRMA.NTX", false},
        {"2023/firma.ntx", false}, // masks ignore case
        {"2023/KSIEGA.CDX", false},
        {"2023/ST-05/SRODKI.NTX", false},     // a month folder
        {"2023/ST-05/Stare/SRODKI.NTX", false}, // deeper still
        {"2023/Inne/A/B/X.ntx", false},
        {"2024/ST-12/AMORTYZ.cdx", false},
        {"Tabele/ROK.NTX", false},
        {"Tabele/Stare/ROK.NTX", false},
        {"KONTROLA.NTX", false},              // directly in the data root
        {"Dokumenty/ZALACZNIK.NTX", true},    // a root folder that is not searched
        {"2022/FIRMA.NTX", true},             // a year the run does not know
        {"2023/FIRMA.DBF", true},
        {"2023/FIRMA.NTX.bak", true},
        {"2023/NTX", true},
    };
    utworz(pliki);
    run({2023, 2024})->UsuwaniePlikowIndeksowych();
    sprawdz(pliki);
    EXPECT_TRUE(fs::is_directory(korzen / "2023" / "ST-05")) << "folders stay";
}

TEST_F(UsuwaniePlikow, LinksAreRemovedAsLinksAndNeverFollowed)
{
    const fs::path obcy = program / "Obcy";
    const fs::path obcyIndeks = zapisz(obcy / "OBCY.NTX", "x");
    fs::create_directories(korzen / "2024");
    // The folder link offers a way to OBCY.NTX, which matches the index mask, so a search that
    // followed it would delete a file elsewhere. The second link matches the mask by its own name,
    // and only the link may go.
    fs::create_directory_symlink(obcy, korzen / "2024" / "Link");
    fs::create_symlink(obcyIndeks, korzen / "2024" / "LINK.NTX");
    run({2024})->UsuwaniePlikowIndeksowych();
    EXPECT_TRUE(fs::exists(obcyIndeks)) << "nothing outside the data root is deleted";
    // is_symlink looks at the entry itself, while exists would answer for the target.
    EXPECT_FALSE(fs::is_symlink(korzen / "2024" / "LINK.NTX"));
}

TEST_F(UsuwaniePlikow, TemporaryAttachmentsGoOnlyFromFoldersDirectlyUnderDokumenty)
{
    // The name must begin with TEMP-, in either case, and the file must lie exactly one folder
    // below Dokumenty. Skan-TEMP-.pdf has the mark in the middle and 2024/TEMP-glebiej.pdf lies
    // one level too deep, so both stay.
    const std::vector<Plik> pliki = {
        {"Dokumenty/TEMP-lezy-w-dokumentach.pdf", true},
        {"Dokumenty/Faktury/TEMP-skan.pdf", false},
        {"Dokumenty/Faktury/temp-maly.PDF", false},
        {"Dokumenty/Faktury/TEMP-bez-kropki", false},
        {"Dokumenty/Faktury/Skan-TEMP-.pdf", true},
        {"Dokumenty/Faktury/2024/TEMP-glebiej.pdf", true},
        {"Dokumenty/Umowy/TEMP-umowa.docx", false},
    };
    utworz(pliki);
    run({})->UsuwaniePlikowIndeksowych();
    sprawdz(pliki);
}

TEST_F(UsuwaniePlikow, InstallersOlderThanAYearAreRemoved)
{
    const fs::path katalog = program / "Uaktualnienie";
    zapisz(katalog / "Jx-2024.exe", "x");
    zapisz(katalog / "Jx-2024.EXE", "x");
    zapisz(katalog / "Jx-2024.msi", "x");
    // Counting starts from the date the tested function itself reports, so the limit below is
    // exact to the day.
    const Data dzis = dataUtworzeniaPliku((katalog / "Jx-2024.exe").string());
    ASSERT_FALSE(dzis.pusta());

    struct Przypadek {
        int dniPozniej; // today counted as this many days after the files were made
        bool zostaje;
    };
    // The files are made once, before the loop, so the case that deletes them must come last. Day
    // 365 still keeps them and day 366 does not.
    const Przypadek przypadki[] = {{0, true}, {365, true}, {366, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dniPozniej);
        run({})->UsuwaniePlikowUaktualnien(dzis + p.dniPozniej);
        EXPECT_EQ(fs::exists(katalog / "Jx-2024.exe"), p.zostaje);
        EXPECT_EQ(fs::exists(katalog / "Jx-2024.EXE"), p.zostaje);
        EXPECT_TRUE(fs::exists(katalog / "Jx-2024.msi")) << "other extensions always stay";
    }
}

TEST_F(UsuwaniePlikow, CreationDateIsTheBirthTimeOrElseTheModificationTime)
{
    const fs::path p = plik("plik.exe");
    // Modification time set 400 days back; a file system that keeps birth times still
    // answers today.
    const std::time_t teraz = std::time(nullptr);
    // The two entries are the access and the modification time. utimensat cannot set the birth
    // time, which is what lets the test tell the two sources apart.
    const timespec czasy[2] = {{teraz - 400L * 86400, 0}, {teraz - 400L * 86400, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), czasy, 0), 0);
    struct statx st {};
    ASSERT_EQ(statx(AT_FDCWD, p.c_str(), 0, STATX_BTIME, &st), 0);
    // statx can succeed without a birth time, so the returned mask, not the return value, tells
    // whether the file system gave one.
    const bool maNarodziny = st.stx_mask & STATX_BTIME;
    const Data oczekiwana = maNarodziny ? Data::dzis() : Data::dzis() - 400;
    // One day of slack covers midnight passing during the test and a clock change within the 400
    // days.
    EXPECT_LE(std::abs(dataUtworzeniaPliku(p.string()) - oczekiwana), 1);
    EXPECT_TRUE(dataUtworzeniaPliku((korzen / "brak.exe").string()).pusta());
}

TEST_F(UsuwaniePlikow, TemporaryFilesAndOneByteFootersAreCleared)
{
    zapisz(program / "Dane" / "Temp" / "wydruk.pdf", "x");
    zapisz(program / "Dane" / "Temp" / "Podfolder" / "zostaje.pdf", "x");
    const std::vector<Plik> pliki = {
        {"2024/robocze.tmp", false},
        {"2024/ST-01/robocze.TMP", false},
        {"robocze.tmp", false},
        {"2024/robocze.tmp.txt", true},
    };
    utworz(pliki);
    struct Stopka {
        std::string sciezka, tresc;
        bool zostaje;
    };
    // Size decides, not content: a space or a newline is one byte and goes, while zero bytes or
    // two stay.
    const Stopka stopki[] = {
        {"2024/StopkaFaktury.txt", " ", false},
        {"2023/Gleboko/W/Danych/StopkaFaktury.txt", "\n", false},
        {"2022/StopkaFaktury.txt", "", true},
        {"2021/StopkaFaktury.txt", "ab", true},
        {"2020/stopkafaktury.txt", " ", true},  // the name's case differs
        {"2019/StopkaFaktury.TXT", " ", false}, // the extension's case does not matter
        {"2018/StopkaWZ.txt", " ", true},
    };
    for (const auto& s : stopki) plik(s.sciezka, s.tresc);

    run({})->OczyszczaniePlikowTymczasowych();

    sprawdz(pliki);
    for (const auto& s : stopki) EXPECT_EQ(jest(s.sciezka), s.zostaje) << s.sciezka;
    EXPECT_FALSE(fs::exists(program / "Dane" / "Temp" / "wydruk.pdf"));
    EXPECT_TRUE(fs::exists(program / "Dane" / "Temp" / "Podfolder" / "zostaje.pdf")) << "subfolders stay";
}

TEST_F(UsuwaniePlikow, TableFilesOutsideTheirCataloguePlaceAreRemoved)
{
    // ROK.DBF shows the rule from three sides: it goes from 2024, stays in Tabele, and stays in
    // 2023 because the run is given only 2024.
    const std::vector<Plik> pliki = {
        {"2024/FIRMA.DBF", true},   // a per-year table in its year
        {"2024/FIRMA.DBT", true},
        {"2024/ROK.DBF", false},    // a table kept once, left in a year folder
        {"2024/NIEZNANA.DBF", false},
        {"2024/NOTATKI.TXT", true}, // not a table file
        {"Tabele/ROK.DBF", true},
        {"Tabele/FIRMA.DBF", false},
        {"2023/ROK.DBF", true},     // a year the run does not know
    };
    utworz(pliki);
    run({2024})->SprawdzaniePlikowBazyDanych();
    sprawdz(pliki);
}

} // namespace testy_usuwanie_plikow
