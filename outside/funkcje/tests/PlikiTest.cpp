#include "Pliki.h"

#include "BezZapisu.h"
#include "PomocTabel.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace testy_pliki {

using namespace jx;
using jx::testy::TymczasowyKorzen;
namespace fs = std::filesystem;

// A file written whole never writes through a link, at its own name or at its new file's,
// and one that cannot be written leaves what stood there and no new file behind.
TEST(Pliki, AFileWrittenWholeReplacesOnlyItselfAndIsReadOnlyAsARegularFile)
{
    TymczasowyKorzen k;
    const fs::path plik = k.korzen / "znacznik.jrn", nowy = k.korzen / "znacznik.jrn.nowy",
                   ofiara = k.korzen / "ofiara.txt";
    testy::zapiszPlik(ofiara, "nie do ruszenia");
    fs::create_symlink(ofiara, nowy);
    EXPECT_TRUE(zapiszPlikCaly(plik, "pierwszy\n"));
    EXPECT_EQ(testy::czytajPlik(ofiara), "nie do ruszenia");
    EXPECT_FALSE(fs::exists(fs::symlink_status(nowy)));
    EXPECT_EQ(czytajPlikCaly(plik, 100), "pierwszy\n");
    // a link at the file's own name is replaced, not followed
    fs::remove(plik);
    fs::create_symlink(ofiara, plik);
    EXPECT_EQ(czytajPlikCaly(plik, 100), std::nullopt);
    EXPECT_TRUE(zapiszPlikCaly(plik, "drugi"));
    EXPECT_FALSE(fs::is_symlink(plik));
    EXPECT_EQ(testy::czytajPlik(ofiara), "nie do ruszenia");
    EXPECT_EQ(czytajPlikCaly(plik, 100), "drugi");
    // over the cap, or not a file at all
    EXPECT_EQ(czytajPlikCaly(plik, 4), std::nullopt);
    EXPECT_EQ(czytajPlikCaly(plik, 5), "drugi");
    EXPECT_EQ(czytajPlikCaly(k.korzen, 1000), std::nullopt);
    EXPECT_EQ(czytajPlikCaly(k.korzen / "brak", 1000), std::nullopt);
    EXPECT_TRUE(zapiszPlikCaly(plik, ""));
    EXPECT_EQ(czytajPlikCaly(plik, 0), "");
    // the new file's place taken by a folder that cannot go: the file stays as it was
    EXPECT_TRUE(zapiszPlikCaly(plik, "trzeci"));
    fs::create_directory(nowy);
    testy::zapiszPlik(nowy / "x", "x");
    EXPECT_FALSE(zapiszPlikCaly(plik, "czwarty"));
    EXPECT_EQ(czytajPlikCaly(plik, 100), "trzeci");
    EXPECT_FALSE(zapiszPlikCaly(k.korzen / "brak" / "plik", "x"));
    EXPECT_FALSE(fs::exists(k.korzen / "brak"));
}

// A file that cannot be written whole says why in the user's words, and what stood there stays.
TEST(Pliki, AFileNotWrittenWholeSaysWhy)
{
    TymczasowyKorzen k;
    const fs::path plik = k.korzen / "dokument.xml";
    EXPECT_EQ(zapiszPlikCalyZPowodem(plik, "<a/>"), "");
    EXPECT_EQ(czytajPlikCaly(plik, 100), "<a/>");
    EXPECT_EQ(zapiszPlikCalyZPowodem(k.korzen / "brak" / "dokument.xml", "<b/>"), "nie ma takiego pliku ani folderu");
    EXPECT_EQ(zapiszPlikCalyZPowodem(plik / "dokument.xml", "<b/>"), "część ścieżki nie jest folderem");
    fs::create_directory(k.korzen / "dokument.xml.nowy");
    testy::zapiszPlik(k.korzen / "dokument.xml.nowy" / "x", "x");
    EXPECT_NE(zapiszPlikCalyZPowodem(plik, "<b/>"), "");
    EXPECT_EQ(czytajPlikCaly(plik, 100), "<a/>");
}

TEST(Pliki, CopyReplacesAnExistingFileOnlyWhenAsked)
{
    TymczasowyKorzen k;
    const fs::path z = k.korzen / "zrodlo.txt", d = k.korzen / "cel.txt";
    testy::zapiszPlik(z, "nowa treść");
    EXPECT_TRUE(COPYFILE(z.string(), d.string()));
    EXPECT_EQ(testy::czytajPlik(d), "nowa treść");
    testy::zapiszPlik(d, "stara");
    EXPECT_FALSE(COPYFILE(z.string(), d.string()));
    EXPECT_EQ(testy::czytajPlik(d), "stara");
    EXPECT_TRUE(COPYFILE(z.string(), d.string(), true));
    EXPECT_EQ(testy::czytajPlik(d), "nowa treść");
    EXPECT_FALSE(COPYFILE((k.korzen / "brak.txt").string(), d.string(), true));
    EXPECT_TRUE(COPYFILE(z.string(), (k.korzen / "2024").string())); // into a folder
    EXPECT_EQ(testy::czytajPlik(k.korzen / "2024" / "zrodlo.txt"), "nowa treść");
    for (const auto& p : fs::recursive_directory_iterator(k.korzen))
        EXPECT_EQ(p.path().string().find(".tmp"), std::string::npos) << p.path();
}

// A copy or a whole-file write that fails says why, in the system's words put in Polish, so a
// caller can tell the user the cause and not only that it failed.
TEST(Pliki, AFailedCopyOrWriteGivesTheSystemsReason)
{
    TymczasowyKorzen k;
    const fs::path z = k.korzen / "zrodlo.txt", d = k.korzen / "cel.txt", zamkniety = k.korzen / "zamkniety";
    testy::zapiszPlik(z, "treść");
    testy::zapiszPlik(d, "stara");
    fs::create_directories(zamkniety);
    testy::zapiszPlik(k.korzen / "plik", "x");
    testy::BezZapisu blokada(zamkniety);
    struct Przypadek {
        const char* opis;
        fs::path skad, dokad;
        bool zastap;
        std::string powod;
    };
    std::vector<Przypadek> przypadki = {
        {"no source", k.korzen / "brak.txt", d, true, "nie ma takiego pliku ani folderu"},
        {"a target not to be replaced", z, d, false, "plik lub folder o tej nazwie już istnieje"},
        {"a missing folder", z, k.korzen / "brak" / "cel.txt", true, "nie ma takiego pliku ani folderu"},
        {"a file where a folder should be", z, k.korzen / "plik" / "cel.txt", true, "część ścieżki nie jest folderem"},
    };
    if (blokada.dziala())
        przypadki.push_back({"a folder that may not be written", z, zamkniety / "cel.txt", true,
                             "brak uprawnień do pliku lub folderu"});
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::string powod;
        EXPECT_FALSE(COPYFILE(p.skad.string(), p.dokad.string(), p.zastap, &powod));
        EXPECT_EQ(powod, p.powod);
        if (p.skad == z && p.zastap) {
            EXPECT_EQ(zapiszPlikCalyZPowodem(p.dokad, "x"), p.powod);
        }
    }
    EXPECT_EQ(testy::czytajPlik(d), "stara");
}

TEST(Pliki, RemovingAFolderKeepsTheFilesOfTheKeepList)
{
    TymczasowyKorzen k;
    const fs::path f = k.korzen / "dane";
    for (const char* p : {"Kontrola.DBF", "a.pdf", "b.txt", "sub/c.PDF", "sub/d.dbf", "pusty/e.tmp", "g/h/i.jpg"}) {
        fs::create_directories((f / p).parent_path());
        testy::zapiszPlik(f / p, "x");
    }
    ASSERT_TRUE(REMOVEDIR(f.string(), {"kontrola.dbf", "*.pdf", "*.jpg"}));
    std::vector<std::string> zostaly;
    for (const auto& p : GETFILESRECURSIVE(f.string()))
        zostaly.push_back(fs::relative(p, f).string());
    EXPECT_EQ(zostaly, (std::vector<std::string>{"Kontrola.DBF", "a.pdf", "g/h/i.jpg", "sub/c.PDF"}));
    EXPECT_FALSE(fs::exists(f / "pusty"));
    EXPECT_TRUE(REMOVEDIR(f.string()));
    EXPECT_FALSE(fs::exists(f));
}

TEST(Pliki, ExtensionsAndNames)
{
    struct Przypadek {
        std::string sciezka, rozszerzenie, bezRozszerzenia;
    };
    const Przypadek przypadki[] = {
        {"C:\\Dane\\2024\\ST-03.zip", "zip", "C:\\Dane\\2024\\ST-03"},
        {"/dane/2024/FIRMA.DBF", "DBF", "/dane/2024/FIRMA"},
        {"/dane/v1.2/PLIK", "", "/dane/v1.2/PLIK"},
        {"notatki.txt", "txt", "notatki"},
    };
    for (const auto& c : przypadki) {
        EXPECT_EQ(EXTENSION(c.sciezka), c.rozszerzenie) << c.sciezka;
        EXPECT_EQ(FILENAMEWITHOUTEXTENSION(c.sciezka), c.bezRozszerzenia) << c.sciezka;
    }
    EXPECT_TRUE(ISEXTENSION("ntx", "CDX|NTX"));
    EXPECT_TRUE(ISEXTENSION(".Tmp", "TMP"));
    EXPECT_FALSE(ISEXTENSION("TXT", "CDX|NTX"));
    EXPECT_FALSE(ISEXTENSION("", "CDX|NTX"));
    EXPECT_TRUE(pasujeDoMaski("TEMP-123.pdf", "temp-*.*"));
    EXPECT_TRUE(pasujeDoMaski("FIRMA.DBT", "*.DB?"));
    EXPECT_FALSE(pasujeDoMaski("FIRMA.NTX", "*.DB?"));
}

TEST(Pliki, ProgramGetsItsArgumentsAsTheyAreWithoutAShell)
{
    TymczasowyKorzen k;
    // A shell would split this at the blank and run what follows the semicolon.
    const fs::path cel = k.korzen / "a b;touch ZLE";
    ASSERT_TRUE(URUCHOM("/usr/bin/touch", {cel.string()}));
    for (int i = 0; i < 100 && !fs::exists(cel); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(fs::exists(cel));
    EXPECT_FALSE(fs::exists(k.korzen / "ZLE"));
    EXPECT_FALSE(URUCHOM((k.korzen / "niema").string()));
}

TEST(Pliki, RegistryValuesComeFromTheUsersSettings)
{
    TymczasowyKorzen k;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(k.korzen.string()));
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Wytworca");
        s.setValue("Program/InstPath", "/opt/program");
    }
    EXPECT_EQ(QUERYREGISTRY(2147483649.0, "Software\\Wytworca\\Program\\", "InstPath"), "/opt/program");
    EXPECT_EQ(QUERYREGISTRY(2147483649.0, "Software\\Wytworca\\Program\\", "Brak"), "");
    EXPECT_EQ(QUERYREGISTRY(2147483649.0, "Software\\Inny\\", "InstPath"), "");
}

TEST(Pliki, TemporaryFileControllerCountsFilesInUse)
{
    TymczasowyKorzen k;
    auto& kontroler = KONTROLERPLIKOWTYMCZASOWYCH();
    const std::size_t przed = kontroler.ilosc();
    const fs::path p = k.korzen / "podglad.pdf";
    testy::zapiszPlik(p, "%PDF");
    kontroler.dodaj(p.string());
    kontroler.dodaj(p.string());
    EXPECT_EQ(kontroler.ilosc(), przed + 1);
    kontroler.zwolnij(p.string());
    EXPECT_EQ(kontroler.ilosc(), przed);
    EXPECT_FALSE(fs::exists(p));
}

} // namespace testy_pliki
