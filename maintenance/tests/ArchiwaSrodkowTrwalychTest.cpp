// Legacy fixed-asset month archives unpacked into their month folders, over zip files made
// by the test in a temporary data root.
#include "Indeksowanie.h"
#include "KorzenDanych.h"
#include "PlikiTestow.h"
#include "Rozpakowanie.h"

#include <archive.h>
#include <archive_entry.h>

#include <map>

namespace testy_archiwa_srodkow_trwalych {

using namespace jx;
using jx::testy::KorzenDanych;
namespace fs = std::filesystem;
using jx::testy::zawartoscFolderu;

namespace {

using Pliki = std::map<std::string, std::string>; // name in the archive -> contents

// A zip archive holding these files.
void zip(const fs::path& sciezka, const Pliki& pliki)
{
    fs::create_directories(sciezka.parent_path());
    archive* a = archive_write_new();
    ASSERT_EQ(archive_write_set_format_zip(a), ARCHIVE_OK);
    ASSERT_EQ(archive_write_open_filename(a, sciezka.string().c_str()), ARCHIVE_OK);
    for (const auto& [nazwa, tresc] : pliki) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, nazwa.c_str());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(tresc.size()));
        archive_write_header(a, e);
        archive_write_data(a, tresc.data(), tresc.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

class ArchiwaSrodkow : public KorzenDanych {
protected:
    void przenies() { std::make_unique<Indeksowanie>()->PrzenoszenieTabel(); }
};

const Pliki kMiesiac = {{"SRODKI.DBF", "srodki"}, {"AMORTYZ.DBF", "amortyzacja"}, {"SRODKI.NTX", "indeks"}};

} // namespace

TEST_F(ArchiwaSrodkow, MonthArchivesOfEveryFormEndUnpackedInTheirMonthFolders)
{
    struct Przypadek {
        const char* archiwum;
        const char* folder;
    };
    const Przypadek przypadki[] = {
        {"2010/ŚrodkiTrwałe-Styczeń.zip", "2010/ST-01"},
        {"2012/ŚrodkiTrwałe-Październik.zip", "2012/ST-10"},
        {"2013/\x8CrodkiTrwa\xB3"
         "e-Stycze\xF1.zip",
         "2013/ST-01"}, // the name in Windows-1250 bytes
        {"2005/$rodkiTrwale-11.zip", "2005/ST-11"},
        {"2018/ST-12.zip", "2018/ST-12"},
        {"2000/st-02.zip", "2000/st-02"}, // the mask ignores case
    };
    for (const auto& p : przypadki)
        zip(korzen / p.archiwum, kMiesiac);
    // A month folder keeps the files the archive does not hold.
    plik("2010/ST-01/DOKUMENT.DBF", "dokument");

    przenies();

    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.archiwum);
        EXPECT_FALSE(jest(p.archiwum));
        EXPECT_EQ(czytaj(korzen / p.folder / "SRODKI.DBF"), "srodki");
        EXPECT_EQ(czytaj(korzen / p.folder / "AMORTYZ.DBF"), "amortyzacja");
        EXPECT_FALSE(jest(std::string(p.folder) + "/SRODKI.NTX")) << "index files are not kept";
    }
    EXPECT_EQ(czytaj(korzen / "2010/ST-01/DOKUMENT.DBF"), "dokument");
    for (const auto& e : fs::recursive_directory_iterator(korzen))
        EXPECT_NE(e.path().extension(), ".zip") << e.path();

    // Run again, the step finds nothing to do.
    const Pliki przed = zawartoscFolderu(korzen);
    przenies();
    EXPECT_EQ(zawartoscFolderu(korzen), przed);
}

TEST_F(ArchiwaSrodkow, WhatIsNoMonthArchiveOrCouldNotBeUnpackedStays)
{
    plik("2015/ST-05.zip", "");               // empty: deleted without a month folder
    zip(korzen / "2019/ST-01.zip", kMiesiac); // years outside 2000 to 2018
    zip(korzen / "2024/ST-02.zip", kMiesiac);
    zip(korzen / "1999/ST-03.zip", kMiesiac);
    zip(korzen / "2015/Inne.zip", kMiesiac); // a zip file that is no month archive
    plik("2015/ST-06.zip", "to nie jest archiwum zip");
    const Pliki przed = zawartoscFolderu(korzen);

    przenies();

    EXPECT_FALSE(jest("2015/ST-05.zip"));
    EXPECT_FALSE(jest("2015/ST-05"));
    Pliki oczekiwane = przed;
    oczekiwane.erase("2015/ST-05.zip");
    EXPECT_EQ(zawartoscFolderu(korzen), oczekiwane);
}

TEST_F(ArchiwaSrodkow, AnArchiveWithNamesLeadingOutOfItsFolderIsRefusedWhole)
{
    const fs::path bezwzgledny = program / "BEZWZGLEDNY.TXT";
    const Pliki zle[] = {
        {{"SRODKI.DBF", "srodki"}, {"../../WYKRADZIONY.TXT", "x"}},
        {{"SRODKI.DBF", "srodki"}, {bezwzgledny.string(), "x"}},
        {{"SRODKI.DBF", "srodki"}, {"..\\WYKRADZIONY.TXT", "x"}},
        {{"PODFOLDER/../../WYKRADZIONY.TXT", "x"}},
    };
    for (const auto& pliki : zle) {
        fs::remove_all(korzen);
        zip(korzen / "2011/ST-04.zip", pliki);
        const Pliki przed = zawartoscFolderu(korzen);

        przenies();

        EXPECT_EQ(zawartoscFolderu(korzen), przed) << "nothing written, the archive kept";
        EXPECT_FALSE(fs::exists(program / "WYKRADZIONY.TXT"));
        EXPECT_FALSE(fs::exists(bezwzgledny));
        EXPECT_FALSE(UNZIP((korzen / "2011/ST-04.zip").string(), (korzen / "2011/ST-04").string()));
    }
}

} // namespace testy_archiwa_srodkow_trwalych
