// Legacy fixed-asset month archives unpacked into their month folders, over zip files made
// by the test in a temporary data root.
#include "ArchiwaMiesiecyOdmowione.h"
#include "Indeksowanie.h"
#include "Komunikaty.h"
#include "KorzenDanych.h"
#include "PelnyDysk.h"
#include "PlikiDanych.h"
#include "PlikiTestow.h"
#include "Rozpakowanie.h"
#include "Zip.h"


#include <functional>
#include <map>

namespace testy_archiwa_srodkow_trwalych {

using namespace jx;
using jx::testy::KorzenDanych;
namespace fs = std::filesystem;
using jx::testy::zapiszZFolderami;
using jx::testy::zawartoscFolderu;

namespace {

using Pliki = std::map<std::string, std::string>; // name in the archive -> contents

using Wpisy = std::vector<std::pair<std::string, std::string>>; // in the archive's order, a name may come twice

// A zip archive holding these entries (stored as they are, when asked, so that a test can find
// an entry's bytes in the file).
void zip(const fs::path& sciezka, const Wpisy& pliki, bool bezKompresji = false)
{
    ASSERT_TRUE(archiwa_miesiecy::zipZWpisow(sciezka, pliki, bezKompresji));
}

void zip(const fs::path& sciezka, const Pliki& pliki)
{
    zip(sciezka, Wpisy(pliki.begin(), pliki.end()));
}

// Keeps the text of every message.
class Komunikaty : public Rozmowca {
public:
    Komunikaty() { ustawRozmowce(this); }
    ~Komunikaty() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        teksty.push_back(k.tekst);
        return {};
    }
    std::vector<std::string> teksty;
};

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

        Komunikaty k;
        przenies();

        EXPECT_EQ(zawartoscFolderu(korzen), przed) << "nothing written, the archive kept";
        EXPECT_FALSE(fs::exists(program / "WYKRADZIONY.TXT"));
        EXPECT_FALSE(fs::exists(bezwzgledny));
        ASSERT_EQ(k.teksty.size(), 1u);
        EXPECT_NE(k.teksty[0].find((korzen / "2011/ST-04.zip").string()), std::string::npos) << k.teksty[0];
    }
}

// The month archives are read by the same reader as every other archive of the program: what it
// refuses is neither unpacked nor deleted, and the user hears which archive stays and why; a good
// archive beside it is unpacked all the same.
TEST_F(ArchiwaSrodkow, AnArchiveTheReaderRefusesIsKeptAndNamedAndNothingOfItIsWritten)
{
    struct Przypadek {
        const char* opis;
        Wpisy wpisy;
        const char* powod; // a part of the reason told
    };
    const Przypadek przypadki[] = {
        {"names differing in case only",
         {{"SRODKI.DBF", "srodki"}, {"srodki.dbf", "inne srodki"}},
         "różniących się tylko wielkością liter"},
        {"a table's record journal", {{"SRODKI.DBF", "srodki"}, {"SRODKI.JXR", "dziennik"}}, "dziennik zapisów"},
        {"one file named twice", {{"SRODKI.DBF", "srodki"}, {"SRODKI.DBF", "druga kopia"}}, "dwie pozycje"},
        {"a line break in a name", {{"SRODKI.DBF", "srodki"}, {"AMORTYZ\n.DBF", "x"}}, "znakami sterującymi"},
        {"a name that begins with a byte-order mark",
         {{"SRODKI.DBF", "srodki"},
          {"\xEF\xBB\xBF"
           "AMORTYZ.DBF",
           "x"}},
         "znakami sterującymi"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(korzen);
        zip(korzen / "2011/ST-04.zip", p.wpisy);
        plik("2011/ST-04/SRODKI.DBF", "dotychczasowe"); // the month folder as it was
        zip(korzen / "2011/ST-05.zip", kMiesiac);
        const std::string zly = czytaj(korzen / "2011/ST-04.zip");

        Komunikaty k;
        przenies();

        EXPECT_EQ(czytaj(korzen / "2011/ST-04.zip"), zly) << "the refused archive is kept as it was";
        EXPECT_EQ(zawartoscFolderu(korzen / "2011/ST-04"), (Pliki{{"SRODKI.DBF", "dotychczasowe"}}));
        EXPECT_EQ(czytaj(korzen / "2011/ST-05/SRODKI.DBF"), "srodki");
        EXPECT_FALSE(jest("2011/ST-05.zip"));
        for (const auto& e : fs::directory_iterator(korzen / "2011"))
            EXPECT_TRUE(e.path().filename() == "ST-04.zip" || e.path().filename() == "ST-04" ||
                        e.path().filename() == "ST-05")
                << "nothing of the unpack is left beside: " << e.path();
        ASSERT_EQ(k.teksty.size(), 1u) << testing::PrintToString(k.teksty);
        EXPECT_NE(k.teksty[0].find((korzen / "2011/ST-04.zip").string()), std::string::npos) << k.teksty[0];
        EXPECT_NE(k.teksty[0].find(p.powod), std::string::npos) << k.teksty[0];
    }
}

// An archive found damaged part way through (an entry's bytes no longer match their checksum), and
// one too big for the free space of the disk (refused before anything is written): kept, named,
// and nothing of it is written; the month folder stays as it was.
TEST_F(ArchiwaSrodkow, AnArchiveDamagedPartWayOrTooBigForTheDiskIsKeptAndNamedAndNothingIsWritten)
{
    {
        SCOPED_TRACE("damaged in its last entry");
        const std::string tresc = "AMORTYZACJA-MIESIACA-KWIECIEN";
        zip(korzen / "2011/ST-04.zip", Wpisy{{"SRODKI.DBF", "srodki"}, {"AMORTYZ.DBF", tresc}}, true);
        std::string bajty = czytaj(korzen / "2011/ST-04.zip");
        const auto gdzie = bajty.find(tresc);
        ASSERT_NE(gdzie, std::string::npos);
        bajty[gdzie] = 'X';
        zapisz(korzen / "2011/ST-04.zip", bajty);
        plik("2011/ST-04/SRODKI.DBF", "dotychczasowe");
        const Pliki przed = zawartoscFolderu(korzen);

        Komunikaty k;
        przenies();

        EXPECT_EQ(zawartoscFolderu(korzen), przed);
        for (const auto& e : fs::directory_iterator(korzen / "2011"))
            EXPECT_TRUE(e.path().filename() == "ST-04.zip" || e.path().filename() == "ST-04") << e.path();
        ASSERT_EQ(k.teksty.size(), 1u) << testing::PrintToString(k.teksty);
        EXPECT_NE(k.teksty[0].find((korzen / "2011/ST-04.zip").string() + ": Archiwum jest uszkodzone"),
                  std::string::npos)
            << k.teksty[0];
    }
    {
        SCOPED_TRACE("too big for the free space");
        fs::remove_all(korzen);
        fs::create_directories(korzen);
        testy::PelnyDysk dysk(korzen / "2012", 256 * 1024);
        if (!dysk.gotowy()) GTEST_SKIP() << dysk.powod;
        // A megabyte of one byte packs into a few hundred bytes: the archive fits, its files do not.
        zip(korzen / "2012/ST-03.zip", Wpisy{{"SRODKI.DBF", std::string(1 << 20, 'S')}, {"AMORTYZ.DBF", "a"}});
        const Pliki przed = zawartoscFolderu(korzen);

        Komunikaty k;
        przenies();

        EXPECT_EQ(zawartoscFolderu(korzen), przed);
        for (const auto& e : fs::directory_iterator(korzen / "2012"))
            EXPECT_EQ(e.path().filename(), "ST-03.zip") << "nothing of the unpack is left: " << e.path();
        ASSERT_EQ(k.teksty.size(), 1u) << testing::PrintToString(k.teksty);
        EXPECT_NE(k.teksty[0].find((korzen / "2012/ST-03.zip").string() +
                                   ": Brak miejsca na dysku: rozpakowane archiwum zajmie 2 MB"),
                  std::string::npos)
            << k.teksty[0];
    }
}

// A disk that runs out of room for one more folder while the unpacked files go into the month
// folder (the first file has replaced the month's own, a folder of the archive cannot be made): the
// file that went in goes back out, the month's own file comes back, the archive stays, named.
TEST_F(ArchiwaSrodkow, AFileThatCannotTakeItsPlacePartWayPutsBackWhatWentIn)
{
    testy::PelnyDysk dysk(korzen / "2011", 1 << 20, 64);
    if (!dysk.gotowy()) GTEST_SKIP() << dysk.powod;
    zip(korzen / "2011/ST-04.zip", Wpisy{{"SRODKI.DBF", "srodki z archiwum"}, {"ZPOD/AMORTYZ.DBF", "amortyzacja"}});
    plik("2011/ST-04/SRODKI.DBF", "dotychczasowe");
    const Pliki przed = zawartoscFolderu(korzen);
    // Every name the disk can still hold taken, but for those of the unpack itself: its folder, the
    // two files and the folder above one of them, and the folder the replaced files wait in.
    std::vector<fs::path> wypelnienie;
    for (int i = 0;; ++i) {
        const fs::path f = korzen / "2011" / (".w" + std::to_string(i));
        std::error_code ec;
        if (!fs::create_directory(f, ec)) break;
        wypelnienie.push_back(f);
    }
    ASSERT_GE(wypelnienie.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        fs::remove(wypelnienie.back());
        wypelnienie.pop_back();
    }

    Komunikaty k;
    przenies();

    for (const auto& f : wypelnienie)
        fs::remove(f);
    EXPECT_EQ(zawartoscFolderu(korzen), przed);
    for (const auto& e : fs::directory_iterator(korzen / "2011"))
        EXPECT_TRUE(e.path().filename() == "ST-04.zip" || e.path().filename() == "ST-04") << e.path();
    ASSERT_EQ(k.teksty.size(), 1u) << testing::PrintToString(k.teksty);
    EXPECT_NE(k.teksty[0].find((korzen / "2011/ST-04.zip").string() + ": nie można utworzyć folderu " +
                               (korzen / "2011/ST-04/ZPOD").string()),
              std::string::npos)
        << k.teksty[0];

    // With room again, the kept archive goes in whole at the next start.
    k.teksty.clear();
    przenies();
    EXPECT_TRUE(k.teksty.empty()) << testing::PrintToString(k.teksty);
    EXPECT_EQ(zawartoscFolderu(korzen / "2011"),
              (Pliki{{"ST-04/SRODKI.DBF", "srodki z archiwum"}, {"ST-04/ZPOD/AMORTYZ.DBF", "amortyzacja"}}));
}

// Files that cannot all take their places in the month folder (a folder where a file goes) leave
// the month folder as it was, and the archive stays.
TEST_F(ArchiwaSrodkow, AnArchiveWhoseFilesCannotAllBePlacedChangesNothing)
{
    zip(korzen / "2011/ST-04.zip", kMiesiac);
    plik("2011/ST-04/AMORTYZ.DBF/PLIK.TXT", "folder w miejscu tabeli");
    plik("2011/ST-04/srodki.dbf", "dotychczasowe");
    const Pliki przed = zawartoscFolderu(korzen);

    Komunikaty k;
    przenies();

    EXPECT_EQ(zawartoscFolderu(korzen), przed);
    EXPECT_EQ(k.teksty.size(), 1u) << testing::PrintToString(k.teksty);

    // Once the folder is gone, a table of the same name in another case is replaced, never doubled.
    fs::remove_all(korzen / "2011/ST-04/AMORTYZ.DBF");
    k.teksty.clear();
    przenies();
    EXPECT_TRUE(k.teksty.empty()) << testing::PrintToString(k.teksty);
    EXPECT_EQ(zawartoscFolderu(korzen / "2011/ST-04"),
              (Pliki{{"srodki.dbf", "srodki"}, {"AMORTYZ.DBF", "amortyzacja"}}));
    EXPECT_FALSE(jest("2011/ST-04.zip"));
}

// The month archives of a data root that the start-up's unpacking refuses and keeps, each named
// with why, under every form of its name; the archives it takes are not named, nothing of the data
// changes and nothing is left of the trial.
TEST_F(ArchiwaSrodkow, TheArchivesTheStartUpKeepsAreNamedAndTheDataRootStaysAsItWas)
{
    zip(korzen / "2011/ST-05.zip", kMiesiac);
    zip(korzen / "2019/ST-01.zip", Wpisy{{"A.DBF", "a"}, {"a.dbf", "b"}}); // no month archive of the step
    EXPECT_EQ(archiwaMiesiecyDoPozostawienia(korzen), std::vector<std::string>{});
    const std::string nazwy[] = {"2011/ST-04.zip",
                                 "2012/\xC5\x9ArodkiTrwa\xC5\x82"
                                 "e-Stycze\xC5\x84.zip",
                                 "2005/$rodkiTrwale-11.zip", "2000/st-02.zip"};
    for (const auto& n : nazwy) {
        SCOPED_TRACE(n);
        zip(korzen / n, Wpisy{{"SRODKI.DBF", "a"}, {"srodki.dbf", "b"}});
        const Pliki przed = zawartoscFolderu(korzen);
        const auto nazwane = archiwaMiesiecyDoPozostawienia(korzen);
        ASSERT_EQ(nazwane.size(), 1u) << testing::PrintToString(nazwane);
        EXPECT_EQ(nazwane[0].rfind("Archiwum środków trwałych " + n + " nie może zostać odczytane. Archiwum zawiera "
                                   "pozycje o nazwach różniących się tylko wielkością liter",
                                   0),
                  0u)
            << nazwane[0];
        EXPECT_EQ(zawartoscFolderu(korzen), przed);
        fs::remove(korzen / n);
    }
    // An archive the reader takes whose files could not take their places in the month folder the
    // data hold (a folder where a table goes): named as the start-up's unpacking names it.
    plik("2011/ST-05/srodki.dbf/PLIK.TXT", "folder w miejscu tabeli");
    const Pliki przed = zawartoscFolderu(korzen);
    EXPECT_EQ(archiwaMiesiecyDoPozostawienia(korzen),
              std::vector<std::string>{"Archiwum środków trwałych 2011/ST-05.zip nie może zostać odczytane. w miejscu "
                                       "pliku " +
                                       (korzen / "2011/ST-05/srodki.dbf").string() + " jest folder lub dowiązanie"});
    EXPECT_EQ(zawartoscFolderu(korzen), przed);
}

// A link planted on the way of a start-up step that renames, unpacks or removes under the data
// root (a year's folder, a month's folder, a temporary name): nothing outside is written, moved or
// removed, and where the step tells of it the link is named.
TEST_F(ArchiwaSrodkow, ALinkOnTheWayOfAStartUpStepTouchesNothingOutsideAndIsNamed)
{
    const fs::path obcy = program / "Obcy";
    struct Przypadek {
        const char* opis;
        std::function<fs::path()> przygotuj; // plants the link, gives its path
        std::function<std::string()> krok;   // runs the step, gives what it told (or threw)
        bool nazwany;                        // the link is named in what the step told
    };
    const auto start = [this] {
        Komunikaty k;
        przenies();
        std::string t;
        for (const auto& x : k.teksty)
            t += x;
        return t;
    };
    const auto link = [&](const fs::path& gdzie, const fs::path& dokad) {
        fs::create_directories(gdzie.parent_path());
        if (fs::is_directory(dokad))
            fs::create_directory_symlink(dokad, gdzie);
        else
            fs::create_symlink(dokad, gdzie);
        return gdzie;
    };
    const Przypadek przypadki[] = {
        {"a linked year folder holding an archive of the oldest name",
         [&] {
             zip(obcy / "$rodkiTrwale-01.zip", kMiesiac);
             return link(korzen / "2015", obcy);
         },
         start, true},
        {"a linked year folder holding an archive of the current name",
         [&] {
             zip(obcy / "ST-02.zip", kMiesiac);
             return link(korzen / "2016", obcy);
         },
         start, true},
        {"a month folder of the archive a link",
         [&] {
             zip(korzen / "2017" / "ST-03.zip", kMiesiac);
             return link(korzen / "2017" / "ST-03", obcy);
         },
         start, true},
        {"a month archive a link to one outside the data",
         [&] {
             zip(obcy / "ST-06.zip", kMiesiac);
             return link(korzen / "2012" / "ST-06.zip", obcy / "ST-06.zip");
         },
         [&] {
             const std::string t = start();
             EXPECT_FALSE(fs::exists(korzen / "2012" / "ST-06")) << "nothing read through the link";
             EXPECT_TRUE(fs::is_symlink(korzen / "2012" / "ST-06.zip")) << "the link is kept";
             return t;
         },
         true},
        {"the unpack's own folder a link",
         [&] {
             zip(korzen / "2014" / "ST-04.zip", kMiesiac);
             return link(korzen / "2014" / ".ST-04.rozpakowywany", obcy);
         },
         start, false},
        {"an archive unpacked into a month folder of a linked year",
         [&] {
             zip(obcy / "ST-05.zip", kMiesiac);
             return link(korzen / "2013", obcy);
         },
         [&]() -> std::string {
             try {
                 rozpakujArchiwumMiesiaca(obcy / "ST-05.zip", korzen / "2013" / "ST-05");
             } catch (const std::exception& e) {
                 return e.what();
             }
             return {};
         },
         true},
        {"the data version's temporary name a link to a file",
         [&] {
             zapiszZFolderami(obcy / "wersja.txt", "cudzy plik");
             return link(korzen / "Wersja.xml.tmp", obcy / "wersja.txt");
         },
         [] {
             Komunikaty k;
             Indeksowanie().SprawdzanieWersjiBazyDanych();
             return std::string();
         },
         false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(korzen);
        fs::remove_all(obcy);
        fs::create_directories(korzen);
        zapiszZFolderami(obcy / "ST-09" / "WAZNY.DBF", "ważny");
        const fs::path dowiazanie = p.przygotuj();
        const Pliki przed = zawartoscFolderu(obcy);
        const std::string powiedziano = p.krok();
        EXPECT_EQ(zawartoscFolderu(obcy), przed) << "nothing outside the data root changes";
        if (p.nazwany) {
            EXPECT_NE(powiedziano.find("\"" + dowiazanie.string() + "\""), std::string::npos) << powiedziano;
            EXPECT_NE(powiedziano.find("symboliczn"), std::string::npos) << powiedziano;
        }
        EXPECT_FALSE(fs::is_symlink(korzen / "Wersja.xml"));
    }
}

// The door's removal of a folder tree and its rename that never replaces.
TEST_F(ArchiwaSrodkow, AFolderTreeIsRemovedWithoutLeavingItThroughALinkAndANameIsNeverRenamedOver)
{
    const fs::path obcy = program / "Obcy";
    zapiszZFolderami(obcy / "WAZNY.DBF", "ważny");
    zapiszZFolderami(obcy / "Pod" / "TEZ.DBF", "też");
    const Pliki przed = zawartoscFolderu(obcy);

    // Links inside the tree go as names; the tree goes whole.
    plik("2015/ST-01/SRODKI.DBF", "s");
    fs::create_directory_symlink(obcy, korzen / "2015" / "ST-01" / "Folder");
    fs::create_symlink(obcy / "WAZNY.DBF", korzen / "2015" / "WAZNY.DBF");
    EXPECT_EQ(usunFolderDanych(korzen / "2015"), "");
    EXPECT_FALSE(fs::exists(fs::symlink_status(korzen / "2015")));
    EXPECT_EQ(zawartoscFolderu(obcy), przed);

    // A link in the folder's place goes itself.
    fs::create_directory_symlink(obcy, korzen / "2016");
    EXPECT_EQ(usunFolderDanych(korzen / "2016"), "");
    EXPECT_FALSE(fs::exists(fs::symlink_status(korzen / "2016")));
    EXPECT_EQ(zawartoscFolderu(obcy), przed);

    // A folder reached through a link is refused, the link named.
    fs::create_directory_symlink(obcy, korzen / "2017");
    const std::string powod = usunFolderDanych(korzen / "2017" / "Pod");
    EXPECT_NE(powod.find("dowiązanie symboliczne \"" + (korzen / "2017").string() + "\""), std::string::npos) << powod;
    EXPECT_EQ(zawartoscFolderu(obcy), przed);

    // Only an empty folder goes when asked so; a missing one is gone already.
    plik("2018/A.DBF", "a");
    EXPECT_NE(usunFolderDanych(korzen / "2018", true), "");
    EXPECT_TRUE(jest("2018/A.DBF"));
    EXPECT_EQ(usunFolderDanych(korzen / "2019"), "");

    // A rename that never replaces: the name there stays, EEXIST told; through a link refused.
    plik("2020/A.DBF", "a");
    plik("2020/B.DBF", "b");
    EXPECT_NE(zmienNazwePlikuDanychBezZastepowania(korzen / "2020" / "A.DBF", korzen / "2020" / "B.DBF"), "");
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(czytaj(korzen / "2020" / "B.DBF"), "b");
    EXPECT_EQ(zmienNazwePlikuDanychBezZastepowania(korzen / "2020" / "A.DBF", korzen / "2020" / "C.DBF"), "");
    EXPECT_EQ(czytaj(korzen / "2020" / "C.DBF"), "a");
    EXPECT_NE(zmienNazwePlikuDanychBezZastepowania(korzen / "2017" / "WAZNY.DBF", korzen / "2020" / "W.DBF"), "");
    EXPECT_EQ(zawartoscFolderu(obcy), przed);
}

} // namespace testy_archiwa_srodkow_trwalych
