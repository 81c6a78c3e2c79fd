#include "Bitmapa.h"
#include "BladWykonania.h"
#include "Cache.h"
#include "Diagnostyka.h"
#include "IniFile.h"
#include "SekcjaSieciowa.h"
#include "Siec.h"
#include "SkrotyKlawiszowe.h"
#include "SrodowiskoQt.h"
#include "Ustawienia.h"
#include "XmlDocument.h"
#include "ZmiennePubliczne.h"
#include "ZnacznikZmiany.h"

#include "BezZapisu.h"
#include "SkryptowanyRozmowca.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace testy_uslugi {

using namespace jx;
namespace fs = std::filesystem;

namespace {

std::string wczytajPlik(const std::string& sciezka)
{
    std::ifstream in(sciezka, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(IniFile, KeepsOrderAndGivesEmptyTextForAbsentKeys)
{
    IniFile ini;
    ini.load("", "[Aktualizacja]\nWersja = 2.1\nData=01.02.2026\n\n[Archiwum]\nInterwał=7\n");
    EXPECT_EQ(ini.get("Aktualizacja", "Wersja"), "2.1");
    EXPECT_EQ(ini.get("aktualizacja", "DATA"), "01.02.2026"); // names ignore case
    EXPECT_EQ(ini.get("Archiwum", "Interwał"), "7");
    EXPECT_EQ(ini.get("Archiwum", "Ostatnie"), "");
    EXPECT_EQ(ini.get("Brak", "Wersja"), "");

    ini.update("Aktualizacja", "Interwał", "30");
    ini.update("Aktualizacja", "Wersja", "2.2");
    ini.update("Inne", "Ścieżka", "Zażółć gęślą jaźń");
    EXPECT_EQ(ini.tekst(), "[Aktualizacja]\nWersja=2.2\nData=01.02.2026\nInterwał=30\n\n"
                           "[Archiwum]\nInterwał=7\n\n[Inne]\nŚcieżka=Zażółć gęślą jaźń\n");
}

TEST(IniFile, SavesAndReadsBackUtf8WithoutAStrayFile)
{
    const std::string katalog = testy::tymczasowyKatalog("ini");
    const std::string plik = katalog + "/Ustawienia.ini";
    {
        IniFile ini(plik);
        ini.update("Pasek Narzędzi", "Przycisk 1", "KSIĘGA");
        // A line end in a value must not become a key of its own when read again.
        ini.update("Pasek Narzędzi", "Przycisk 2", "A\nPrzycisk 3=B");
        ASSERT_TRUE(ini.save());
    }
    IniFile wczytany;
    ASSERT_TRUE(wczytany.load(plik));
    EXPECT_EQ(wczytany.get("Pasek Narzędzi", "Przycisk 1"), "KSIĘGA");
    EXPECT_EQ(wczytany.get("Pasek Narzędzi", "Przycisk 2"), "A Przycisk 3=B");
    EXPECT_EQ(wczytany.get("Pasek Narzędzi", "Przycisk 3"), "");
    EXPECT_FALSE(fs::exists(plik + ".tmp"));

    IniFile brak;
    EXPECT_FALSE(brak.load(katalog + "/nie ma.ini"));
    EXPECT_EQ(brak.get("A", "B"), "");
}

// The program folder's settings file is read through the door to settings files: as any editor
// leaves it (a byte-order mark, CRLF, comments, a DOS end-of-file byte, Polish letters in CP1250
// or CP852), and one that cannot be read (a link in its place, zeros, a line that is no setting)
// holds nothing, names the file and why, and is never saved over.
TEST(IniFile, ReadsThroughTheDoorAndNeverSavesOverAFileItCouldNotRead)
{
    const std::string katalog = testy::tymczasowyKatalog("ini-drzwi");
    const std::string plik = katalog + "/Ustawienia.ini";
    const std::string folder = "/kopie/Ksi\xC4\x99gowo\xC5\x9B\xC4\x87";
    const std::pair<const char*, std::string> czytelne[] = {
        {"a byte-order mark and CRLF", "\xEF\xBB\xBF[Archiwum]\r\nKatalog=" + folder + "\r\n"},
        {"comments and an end-of-file byte", "# kopie\r\n[Archiwum]\r\n; folder\r\nKatalog=" + folder + "\r\n\x1A"},
        {"CP1250", "[Archiwum]\r\nKatalog=/kopie/Ksi\xEAgowo\x9C\xE6\r\n"},
        {"CP852", "[Archiwum]\r\nKatalog=/kopie/Ksi\xA9gowo\x98\x86\r\n"},
    };
    for (const auto& [opis, tresc] : czytelne) {
        SCOPED_TRACE(opis);
        fs::remove_all(plik);
        std::ofstream(plik, std::ios::binary) << tresc;
        IniFile ini;
        ASSERT_TRUE(ini.load(plik));
        EXPECT_EQ(ini.odmowa(), "");
        EXPECT_EQ(ini.get("archiwum", "KATALOG"), folder);
    }
    const std::pair<const char*, std::function<void()>> nieczytelne[] = {
        {"a link", [&] { fs::create_symlink(katalog + "/gdzie indziej.ini", plik); }},
        {"zeros", [&] { std::ofstream(plik, std::ios::binary) << std::string(64, '\0'); }},
        {"a line that is no setting", [&] { std::ofstream(plik, std::ios::binary) << "[Archiwum]\nKatalog\n"; }},
    };
    for (const auto& [opis, postaw] : nieczytelne) {
        SCOPED_TRACE(opis);
        fs::remove_all(plik);
        postaw();
        const auto stan = [&] {
            if (fs::is_symlink(fs::symlink_status(plik))) return "-> " + fs::read_symlink(plik).string();
            std::ifstream f(plik, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(f), {});
        };
        const std::string przed = stan();
        IniFile ini(plik);
        EXPECT_FALSE(ini.load(plik));
        EXPECT_EQ(ini.odmowa().rfind("Nie można odczytać pliku ustawień \"" + plik + "\" (", 0), 0u) << ini.odmowa();
        EXPECT_EQ(ini.get("Archiwum", "Katalog"), "");
        ini.update("Archiwum", "Ostatnie", "2026-12-17");
        EXPECT_FALSE(ini.save());
        EXPECT_EQ(stan(), przed);
    }
}

// A link at the program folder's settings file, or at the name it is written under beside it
// ("<file>.tmp"), is replaced by the file: nothing is written where it leads.
TEST(IniFile, ASaveReplacesALinkAtTheFileOrBesideItNeverFollowsIt)
{
    const std::string katalog = testy::tymczasowyKatalog("ini-dowiazanie");
    const std::string plik = katalog + "/Ustawienia.ini";
    const std::string obcy = katalog + "/obcy.txt";
    for (const std::string& dowiazanie : {plik + ".tmp", plik}) {
        SCOPED_TRACE(dowiazanie);
        fs::remove(plik);
        fs::remove(plik + ".tmp");
        std::ofstream(obcy) << "obcy";
        fs::create_symlink(obcy, dowiazanie);
        IniFile ini(plik);
        ini.update("Sekcja", "Klucz", "wartość");
        ASSERT_TRUE(ini.save());
        std::ifstream f(obcy);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "obcy") << "written through the link";
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(plik)));
        IniFile wczytany;
        ASSERT_TRUE(wczytany.load(plik));
        EXPECT_EQ(wczytany.get("Sekcja", "Klucz"), "wartość");
    }
}

TEST(Ustawienia, SharesOneFilePerNameAndRefusesPaths)
{
    Ustawienia::ustawKatalog(testy::tymczasowyKatalog("ustawienia") + "/Ustawienia");
    auto a = Ustawienia::ini("Ustawienia");
    auto b = Ustawienia::ini("USTAWIENIA");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->get("Archiwum", "Ostatnie"), "");
    a->update("Archiwum", "Ostatnie", "12.12.2026");
    ASSERT_TRUE(a->save());
    Ustawienia::zapomnij();
    EXPECT_EQ(Ustawienia::ini("Ustawienia")->get("Archiwum", "Ostatnie"), "12.12.2026");

    for (const std::string zla : {"../inne", "a/b", "..", "c:\\x"})
        EXPECT_THROW(Ustawienia::plik(zla), BladWykonania) << zla;
    Ustawienia::ustawKatalog("");
}

TEST(XmlDocument, SelectsValuesByPathFromDocumentAndElement)
{
    XmlDocument d;
    ASSERT_TRUE(d.load("", "<?xml version=\"1.0\"?><Okresy><Okres od=\"01.01.2026\"><Do>31.03.2026</Do></Okres>"
                           "<Okres od=\"01.07.2026\"><Do>30.09.2026</Do></Okres></Okresy>"));
    EXPECT_EQ(d.selectValue("/Okresy/Okres/Do"), "31.03.2026");
    EXPECT_EQ(d.selectValue("Okres/Do"), "31.03.2026");
    EXPECT_EQ(d.selectValue("/Okresy/Brak"), "");
    auto okresy = d.select("/Okresy/Okres");
    ASSERT_EQ(okresy.size(), 2u);
    EXPECT_EQ(okresy[1]->getAtribute("od"), "01.07.2026");
    // A path with a leading "/" asked of an element resolves among its children.
    EXPECT_EQ(okresy[1]->selectValue("/Do"), "30.09.2026");
    EXPECT_EQ(okresy[1]->selectValue("Do"), "30.09.2026");
    EXPECT_EQ(d.getRootElement()->getChildList().size(), 2u);

    XmlDocument zly;
    EXPECT_FALSE(zly.load("", "<a><b></a>"));
    EXPECT_EQ(zly.getRootElement(), nullptr);
}

// A document saved under the data root (the start-up's Wersja.xml, Szablony.xml): a link left at
// its temporary name is never written through, nor does the file become a link; a linked folder
// on its way refuses the save. The file the links lead to stays as it was.
TEST(XmlDocument, ASaveUnderTheDataRootNeverWritesThroughALink)
{
    namespace fs = std::filesystem;
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "the data root's folder a link" : "the temporary name a link");
        QTemporaryDir tmp;
        const fs::path k = tmp.path().toStdString();
        const fs::path zewnatrz = k / "Zewnatrz";
        fs::create_directories(zewnatrz);
        { std::ofstream(zewnatrz / "moje.txt") << "dane użytkownika"; }
        ZmiennePubliczne::ustaw("KatalogKorzenia", (k / "Program" / "Dane").string() + "/");
        const fs::path plik = k / "Program" / "Dane" / "Wersja.xml";
        fs::create_directories(k / "Program");
        if (folder) {
            fs::create_directory_symlink(zewnatrz, k / "Program" / "Dane");
        } else {
            fs::create_directories(plik.parent_path());
            fs::create_symlink(zewnatrz / "moje.txt", plik.string() + ".tmp");
        }
        XmlDocument d;
        ASSERT_TRUE(d.load("", "<?xml version=\"1.0\"?><Wersja>7</Wersja>"));
        EXPECT_EQ(d.save(plik.string()), !folder);
        std::ifstream we(zewnatrz / "moje.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(we), {}), "dane użytkownika");
        EXPECT_EQ(std::distance(fs::directory_iterator(zewnatrz), fs::directory_iterator()), 1);
        if (!folder) {
            EXPECT_FALSE(fs::is_symlink(fs::symlink_status(plik)));
            XmlDocument z;
            EXPECT_TRUE(z.load(plik.string()));
            EXPECT_EQ(z.selectValue("/Wersja"), "7");
        }
        ZmiennePubliczne::usun("KatalogKorzenia");
    }
}

TEST(XmlDocument, IgnoresNamespacePrefixesOnRequest)
{
    XmlDocument d;
    ASSERT_TRUE(d.load("", "<tns:Faktura xmlns:tns=\"urn:x\"><tns:Podmiot1><tns:NIP>5260250274</tns:NIP>"
                           "</tns:Podmiot1></tns:Faktura>"));
    EXPECT_EQ(d.selectValue("/Faktura/Podmiot1/NIP"), "");
    d.ignoreNameSpace();
    EXPECT_EQ(d.selectValue("/Faktura/Podmiot1/NIP"), "5260250274");
}

TEST(XmlDocument, BuildsElementsAndSavesThemReadably)
{
    auto korzen = XmlObject::nowy(nullptr, "Okresy");
    auto okres = XmlObject::nowy(nullptr, "Okres");
    okres->setAtribute("od", "01.01.2026");
    okres->setAtribute("opis", "Zwolnienie \"A\" & <B>");
    auto dodany = korzen->addChild(okres);
    dodany->addChild("Do")->setValue("31.12.2026");
    EXPECT_EQ(okres->getChildList().size(), 0u); // the original stays as it was

    const std::string plik = testy::tymczasowyKatalog("xml") + "/okresy.xml";
    XmlDocument d;
    d.setRootElement(korzen);
    ASSERT_TRUE(d.save(plik));

    XmlDocument wczytany;
    ASSERT_TRUE(wczytany.load(plik));
    EXPECT_EQ(wczytany.getRootElement()->getName(), "Okresy");
    EXPECT_EQ(wczytany.selectSingleNode("/Okresy/Okres")->getAtribute("opis"), "Zwolnienie \"A\" & <B>");
    EXPECT_EQ(wczytany.selectValue("/Okresy/Okres/Do"), "31.12.2026");
}

TEST(Diagnostyka, WritesTraceLinesOnlyWhileSwitchedOn)
{
    const std::string plik = testy::tymczasowyKatalog("slad") + "/slad.txt";
    Diagnostyka::trace("przed włączeniem");
    Diagnostyka::wlacz(plik);
    EXPECT_TRUE(Diagnostyka::wlaczona());
    Diagnostyka::trace("Zamykanie zbiorów");
    Diagnostyka::raportujBlad(std::runtime_error("brak pliku"));
    EXPECT_FALSE(Diagnostyka::assertTrue(false, "warunek"));
    Diagnostyka::zakoncz();
    Diagnostyka::trace("po zakończeniu");
    EXPECT_FALSE(Diagnostyka::wlaczona());

    const std::string slad = wczytajPlik(plik);
    EXPECT_NE(slad.find(" Zamykanie zbiorów\n"), std::string::npos);
    EXPECT_NE(slad.find(" Błąd: brak pliku\n"), std::string::npos);
    EXPECT_NE(slad.find(" Asercja: warunek\n"), std::string::npos);
    EXPECT_EQ(slad.find("przed"), std::string::npos);
    EXPECT_EQ(slad.find("po zakończeniu"), std::string::npos);
}

TEST(Cache, ForgetsItemsAfterTheirTimeAndHandsOutCopies)
{
    auto teraz = std::chrono::steady_clock::time_point{};
    Cache c(60, [&] { return teraz; });
    c.setItem("stawki", Wartosc(Tablica{Wartosc(23), Wartosc(8)}));

    Wartosc pierwsza = c.getItem("stawki");
    ASSERT_TRUE(pierwsza.jestTablica());
    (*pierwsza.tablica())[0] = Wartosc(99); // the caller changes what it got
    EXPECT_EQ(c.getItem("stawki")[1].liczba(), 23.0);

    teraz += std::chrono::seconds(59);
    EXPECT_FALSE(c.getItem("stawki").jestNil());
    teraz += std::chrono::seconds(1);
    EXPECT_TRUE(c.getItem("stawki").jestNil());

    c.setItem("a", Wartosc("x"));
    c.clearItem("a");
    EXPECT_TRUE(c.getItem("a").jestNil());
}

TEST(KontrolaUzytkownikow, GrantsEverythingInTheSingleUserVersion)
{
    KontrolaUzytkownikow::ustawSprawdzenie(
        [](const std::string& prawo) { return prawo == "Otworzenie okna \"Firma\""; });
    Siec::ustawWersjeSieciowa(false);
    EXPECT_TRUE(KontrolaUzytkownikow::dostep("Usunięcie roku"));
    Siec::ustawWersjeSieciowa(true);
    EXPECT_TRUE(KontrolaUzytkownikow::dostep("Otworzenie okna \"Firma\""));
    EXPECT_FALSE(KontrolaUzytkownikow::dostep("Usunięcie roku"));
    KontrolaUzytkownikow::zakoncz();
    EXPECT_FALSE(KontrolaUzytkownikow::dostep("Otworzenie okna \"Firma\""));
    Siec::ustawWersjeSieciowa(false);
}

// A right that rests on another right asks for it from inside the check.
TEST(KontrolaUzytkownikow, ACheckMayAskForAnotherRight)
{
    Siec::ustawWersjeSieciowa(true);
    KontrolaUzytkownikow::ustawSprawdzenie([](const std::string& prawo) {
        return prawo == "Kartoteki" || (prawo == "Firma" && KontrolaUzytkownikow::dostep("Kartoteki"));
    });
    EXPECT_TRUE(KontrolaUzytkownikow::dostep("Firma"));
    EXPECT_FALSE(KontrolaUzytkownikow::dostep("Usunięcie roku"));
    KontrolaUzytkownikow::zakoncz();
    Siec::ustawWersjeSieciowa(false);
}

TEST(SkrotyKlawiszowe, MapsKeysToRuntimeCodesAndRunsShortcutsOnlyWhenOn)
{
    struct Przypadek {
        int klawisz;
        int kod;
    };
    for (const auto& p : {Przypadek{Qt::Key_F2, 65649}, Przypadek{Qt::Key_F5, 65652}, Przypadek{Qt::Key_F9, 65656},
                          Przypadek{Qt::Key_Return, 13}, Przypadek{Qt::Key_Escape, 27}}) {
        QKeyEvent z(QEvent::KeyPress, p.klawisz, Qt::NoModifier);
        EXPECT_EQ(kodKlawisza(z), p.kod) << p.klawisz;
        EXPECT_EQ(sekwencjaKlawisza(p.kod), QKeySequence(p.klawisz == Qt::Key_Return ? Qt::Key_Return : p.klawisz));
    }

    int uruchomiono = 0;
    SkrotyKlawiszowe::przypisz(65650, [&] { ++uruchomiono; });
    SkrotyKlawiszowe::ustawWlaczone(false);
    EXPECT_FALSE(SkrotyKlawiszowe::obsluz(65650));
    SkrotyKlawiszowe::ustawWlaczone(true);
    EXPECT_TRUE(SkrotyKlawiszowe::obsluz(65650));
    EXPECT_FALSE(SkrotyKlawiszowe::obsluz(65651));
    EXPECT_EQ(uruchomiono, 1);
    SkrotyKlawiszowe::usunWszystkie();
    SkrotyKlawiszowe::ustawWlaczone(false);
}

// The other workstation: this test program run again with only the helper test, which
// holds the section until told to let it go.
TEST(SekcjaSieciowaPomocnik, HoldsTheSectionForAnotherProcess)
{
    const char* katalog = std::getenv("JX_SEKCJA_KATALOG");
    if (katalog == nullptr) GTEST_SKIP() << "uruchamiany tylko przez test dwóch procesów";
    SekcjaSieciowa::ustawKatalog(katalog);
    const bool weszlo = SekcjaSieciowa::wejdz("Zmiana roku księgowego");
    // Written whole under another name and renamed: the other process never reads it half made.
    std::ofstream(std::string(katalog) + "/gotowy.tmp") << (weszlo ? "T" : "N");
    fs::rename(std::string(katalog) + "/gotowy.tmp", std::string(katalog) + "/gotowy");
    for (int i = 0; i < 600 && !fs::exists(std::string(katalog) + "/koniec"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    SekcjaSieciowa::opusc("Zmiana roku księgowego");
}

TEST(SekcjaSieciowa, ExcludesASecondProcessUntilTheFirstLeaves)
{
    const std::string katalog = testy::tymczasowyKatalog("sekcja");
    SekcjaSieciowa::ustawKatalog(katalog);

    QProcess drugi;
    QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
    srodowisko.insert("JX_SEKCJA_KATALOG", QString::fromStdString(katalog));
    drugi.setProcessEnvironment(srodowisko);
    drugi.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=SekcjaSieciowaPomocnik.HoldsTheSectionForAnotherProcess"});
    ASSERT_TRUE(drugi.waitForStarted());
    // A loaded machine may take a while to start the other process.
    for (int i = 0; i < 1200 && !fs::exists(katalog + "/gotowy"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_EQ(wczytajPlik(katalog + "/gotowy"), "T");

    EXPECT_FALSE(SekcjaSieciowa::wejdz("Zmiana roku księgowego"));
    EXPECT_TRUE(SekcjaSieciowa::wejdz("Księgowanie dokumentów")); // another section is free
    SekcjaSieciowa::opusc("Księgowanie dokumentów");

    std::ofstream(katalog + "/koniec") << "";
    ASSERT_TRUE(drugi.waitForFinished(15000));
    EXPECT_EQ(drugi.exitCode(), 0);

    EXPECT_TRUE(SekcjaSieciowa::wejdz("Zmiana roku księgowego"));
    // Entering twice from one workstation is refused as well: the section is held.
    EXPECT_FALSE(SekcjaSieciowa::wejdz("Zmiana roku księgowego"));
    SekcjaSieciowa::opusc("Zmiana roku księgowego");
    EXPECT_TRUE(SekcjaSieciowa::wejdz("Zmiana roku księgowego"));
    SekcjaSieciowa::opusc("Zmiana roku księgowego");
}

TEST(SekcjaSieciowa, TellsTheUserWhenAskedAndKeepsNamesInsideTheDataRoot)
{
    const std::string katalog = testy::tymczasowyKatalog("sekcja2");
    SekcjaSieciowa::ustawKatalog(katalog);
    const std::string plik = SekcjaSieciowa::plikBlokady("../../etc/passwd");
    EXPECT_EQ(fs::path(plik).parent_path(), fs::path(katalog));

    ASSERT_TRUE(SekcjaSieciowa::wejdz("Zmiana roku księgowego"));
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Operacja \"Zmiana roku księgowego\" jest w tej chwili wykonywana na innym "
                               "stanowisku. Spróbuj ponownie później.");
        EXPECT_FALSE(SekcjaSieciowa::wejdz("Zmiana roku księgowego", true));
    }
    SekcjaSieciowa::opusc("Zmiana roku księgowego");
}

// A lock file that cannot be made (a data root this user may not write into, a missing one, a
// file where the folder should be) is no other workstation's work: the refusal names the file
// and the system's reason, and the section can be entered once the cause is gone. A folder or a
// link (to a file elsewhere or to none) where the lock file goes is named as what it is, and what
// a link leads to is never opened, made or written.
TEST(SekcjaSieciowa, ALockFileThatCannotBeMadeIsToldWithItsReason)
{
    const std::string katalog = testy::tymczasowyKatalog("sekcja3");
    struct Przypadek {
        const char* opis;
        std::string folder;
        std::function<bool()> przygotuj; // false: this system cannot make the case
        std::function<std::string(const std::string& plik)> powod;
    };
    const auto systemu = [](std::string p) {
        return [p](const std::string& plik) { return "nie można utworzyć pliku " + plik + " (" + p + ")"; };
    };
    std::optional<testy::BezZapisu> blokada;
    const Przypadek przypadki[] = {
        {"a folder this user may not write into", katalog + "/dane",
         [&] {
             fs::create_directories(katalog + "/dane");
             blokada.emplace(katalog + "/dane");
             return blokada->dziala();
         },
         systemu("brak uprawnień do pliku lub folderu")},
        {"a missing folder", katalog + "/brak", [] { return true; }, systemu("nie ma takiego pliku ani folderu")},
        {"a file where the folder should be", katalog + "/plik",
         [&] {
             std::ofstream(katalog + "/plik") << "x";
             return true;
         },
         systemu("część ścieżki nie jest folderem")},
        {"a folder in place of the lock file", katalog + "/folder",
         [&] {
             fs::create_directories(katalog + "/folder/Sekcja Zmiana roku księgowego.lck");
             return true;
         },
         [](const std::string& plik) {
             return "w miejscu pliku " + plik + " jest folder. Usuń lub przenieś ten folder";
         }},
        {"a link to a file elsewhere", katalog + "/lacze",
         [&] {
             fs::create_directories(katalog + "/lacze");
             std::ofstream(katalog + "/cel") << "cel";
             fs::create_symlink(katalog + "/cel", katalog + "/lacze/Sekcja Zmiana roku księgowego.lck");
             return true;
         },
         [&](const std::string& plik) {
             return "w miejscu pliku " + plik + " jest dowiązanie do " + katalog + "/cel. Usuń to dowiązanie";
         }},
        {"a link to a missing file", katalog + "/lacze2",
         [&] {
             fs::create_directories(katalog + "/lacze2");
             fs::create_symlink(katalog + "/brakujacy", katalog + "/lacze2/Sekcja Zmiana roku księgowego.lck");
             return true;
         },
         [&](const std::string& plik) {
             return "w miejscu pliku " + plik + " jest dowiązanie do nieistniejącego pliku " + katalog +
                    "/brakujacy. Usuń to dowiązanie";
         }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (!p.przygotuj()) continue;
        SekcjaSieciowa::ustawKatalog(p.folder);
        const std::string plik = SekcjaSieciowa::plikBlokady("Zmiana roku księgowego");
        {
            testy::SkryptowanyRozmowca r;
            r.oczekujNiepowodzenia("Nie można rozpocząć operacji \"Zmiana roku księgowego\": " + p.powod(plik) + ".");
            EXPECT_FALSE(SekcjaSieciowa::wejdz("Zmiana roku księgowego", true));
        }
        std::string powod;
        EXPECT_FALSE(SekcjaSieciowa::wejdz("Zmiana roku księgowego", powod));
        EXPECT_EQ(powod, p.powod(plik)) << "the same reason for a caller that tells it itself";
        EXPECT_FALSE(SekcjaSieciowa::wSekcji("Zmiana roku księgowego"));
        blokada.reset();
    }
    {
        std::ifstream cel(katalog + "/cel");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(cel), {}), "cel");
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(katalog + "/brakujacy")));
    EXPECT_TRUE(fs::is_directory(katalog + "/folder/Sekcja Zmiana roku księgowego.lck"));
    SekcjaSieciowa::ustawKatalog(katalog + "/dane");
    EXPECT_TRUE(SekcjaSieciowa::wejdz("Zmiana roku księgowego", true));
    SekcjaSieciowa::opusc("Zmiana roku księgowego");
    SekcjaSieciowa::ustawKatalog("");
}

namespace {

constexpr uid_t INNY_UZYTKOWNIK = 65534;

// Another user of the data root (this test program run again as that user) entering the section:
// "T" or "N" and the reason it was given, in a file of the folder.
std::string wejscieInnegoUzytkownika(const std::string& katalog)
{
    QProcess drugi;
    QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
    srodowisko.insert("JX_SEKCJA_INNY", QString::fromStdString(katalog));
    drugi.setProcessEnvironment(srodowisko);
    drugi.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SekcjaSieciowaPomocnik.EntersAsAnotherUser"});
    if (!drugi.waitForStarted() || !drugi.waitForFinished(30000)) return "nie uruchomiono";
    return wczytajPlik(katalog + "/wynik");
}

// A holder of the section that ends without leaving it (killed): its file stays, unlocked.
void zabityPosiadacz(const std::string& katalog)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        SekcjaSieciowa::ustawKatalog(katalog);
        ::_exit(SekcjaSieciowa::wejdz("Zmiana roku księgowego") ? 0 : 1);
    }
    int stan = 0;
    ::waitpid(pid, &stan, 0);
    EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
}

} // namespace

TEST(SekcjaSieciowaPomocnik, EntersAsAnotherUser)
{
    const char* katalog = std::getenv("JX_SEKCJA_INNY");
    if (katalog == nullptr) GTEST_SKIP() << "uruchamiany tylko przez test innego użytkownika";
    ASSERT_EQ(::setgid(INNY_UZYTKOWNIK), 0);
    ASSERT_EQ(::setuid(INNY_UZYTKOWNIK), 0);
    SekcjaSieciowa::ustawKatalog(katalog);
    std::string powod;
    const bool weszlo = SekcjaSieciowa::wejdz("Zmiana roku księgowego", powod);
    if (weszlo) SekcjaSieciowa::opusc("Zmiana roku księgowego");
    std::ofstream(std::string(katalog) + "/wynik") << (weszlo ? "T" : "N") << powod;
}

// The lock file left by a holder of another user that ended is no wall: a file made by this
// program is taken by any user of the data root, one of an older program (this user's only) is
// taken over when nobody holds it; a section held by another user stays held; a file that
// cannot be taken (a folder where others may remove only their own files) says which file, whose
// and why.
TEST(SekcjaSieciowa, ALockFileOfAnotherUserIsTakenOverOnceItsHolderEnded)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user is played by root only";
    const std::string katalog = testy::tymczasowyKatalog("sekcja-uzytkownicy");
    fs::permissions(katalog, fs::perms::all);
    SekcjaSieciowa::ustawKatalog(katalog);
    const std::string plik = SekcjaSieciowa::plikBlokady("Zmiana roku księgowego");
    const auto plikStarszegoProgramu = [&] {
        ::close(::open(plik.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        fs::permissions(plik, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read);
    };

    zabityPosiadacz(katalog);
    ASSERT_TRUE(fs::exists(plik));
    EXPECT_EQ(wejscieInnegoUzytkownika(katalog), "T") << "a file made by this program";
    EXPECT_FALSE(fs::exists(plik));

    plikStarszegoProgramu();
    EXPECT_EQ(wejscieInnegoUzytkownika(katalog), "T") << "a file of an older program, held by nobody";
    EXPECT_FALSE(fs::exists(plik));

    ASSERT_TRUE(SekcjaSieciowa::wejdz("Zmiana roku księgowego"));
    EXPECT_EQ(wejscieInnegoUzytkownika(katalog), "N") << "held by this user";
    const std::string nieDoPrzejecia =
        "Nplik " + plik +
        " należy do innego użytkownika (root) i nie można go przejąć (brak uprawnień do pliku lub folderu). "
        "Jeżeli na żadnym stanowisku nie trwa ta operacja, usuń ten plik";
    // A file the other may not even read: whether it is held cannot be seen, so it is not taken.
    fs::permissions(plik, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(wejscieInnegoUzytkownika(katalog), nieDoPrzejecia);
    SekcjaSieciowa::opusc("Zmiana roku księgowego");

    fs::permissions(katalog, fs::perms::all | fs::perms::sticky_bit);
    plikStarszegoProgramu();
    EXPECT_EQ(wejscieInnegoUzytkownika(katalog), nieDoPrzejecia);
    EXPECT_TRUE(fs::exists(plik));
    SekcjaSieciowa::ustawKatalog("");
}

// The file a takeover locks is made with the folder's rights whatever its maker's umask, so that
// a takeover by one user leaves no wall for the next user's takeover; one an older program left
// with its maker's rights only is named when it blocks.
TEST(SekcjaSieciowa, TheTakeOversOwnFileServesEveryUserAndOneThatBlocksIsNamed)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user is played by root only";
    const std::string katalog = testy::tymczasowyKatalog("sekcja-straz");
    fs::permissions(katalog, fs::perms::all);
    SekcjaSieciowa::ustawKatalog(katalog);
    const std::string nazwa = "Zmiana roku księgowego";
    const std::string plik = SekcjaSieciowa::plikBlokady(nazwa);
    const std::string straz = plik.substr(0, plik.size() - 4) + ".przejmowanie.lck";
    // A lock file an older program of this user left: other users may read it only.
    const auto plikStarszegoProgramu = [&] {
        ::close(::open(plik.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        ::chmod(plik.c_str(), 0644);
    };
    // A program of another user with its umask entering and leaving: "" when it entered, else why not.
    const auto wejscie = [&](uid_t uzytkownik, mode_t maska) {
        int rura[2];
        EXPECT_EQ(::pipe(rura), 0);
        const pid_t d = ::fork();
        if (d == 0) {
            ::close(rura[0]);
            ::umask(maska);
            if (::setgid(uzytkownik) != 0 || ::setuid(uzytkownik) != 0) ::_exit(3);
            std::string powod;
            const bool weszlo = SekcjaSieciowa::wejdz(nazwa, powod);
            if (weszlo) SekcjaSieciowa::opusc(nazwa);
            const std::string w = weszlo ? std::string() : "nie weszło: " + powod;
            (void)!::write(rura[1], w.data(), w.size());
            ::_exit(0);
        }
        ::close(rura[1]);
        std::string w;
        char b[512];
        for (ssize_t n; (n = ::read(rura[0], b, sizeof b)) > 0;)
            w.append(b, static_cast<std::size_t>(n));
        ::close(rura[0]);
        int stan = 0;
        ::waitpid(d, &stan, 0);
        EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
        return w;
    };
    constexpr uid_t TRZECI_UZYTKOWNIK = 2;

    plikStarszegoProgramu();
    EXPECT_EQ(wejscie(INNY_UZYTKOWNIK, 077), "") << "the first takeover";
    ASSERT_TRUE(fs::exists(straz));
    EXPECT_EQ(fs::status(straz).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::group_read | fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    plikStarszegoProgramu();
    EXPECT_EQ(wejscie(TRZECI_UZYTKOWNIK, 022), "") << "another user's takeover after it";
    EXPECT_FALSE(fs::exists(plik));

    // made by an older program with its maker's rights only: the refusal names it, not the lock file
    ASSERT_EQ(::chown(straz.c_str(), INNY_UZYTKOWNIK, INNY_UZYTKOWNIK), 0);
    ::chmod(straz.c_str(), 0600);
    plikStarszegoProgramu();
    const std::string powod = wejscie(TRZECI_UZYTKOWNIK, 022);
    EXPECT_NE(powod.find("plik " + straz + " należy do innego użytkownika"), std::string::npos) << powod;
    EXPECT_NE(powod.find("usuń plik " + straz), std::string::npos) << powod;
    SekcjaSieciowa::ustawKatalog("");
}

// Another user takes over the lock file of a holder that ended while programs of the file's owner
// keep entering: one that locked the file just as it was moved aside, and one that made a new
// file at its place, are never inside at once. The owner's programs here lock the file as this
// program does and leave it behind unlocked, as one killed inside does.
TEST(SekcjaSieciowa, ATakeOverNeverLetsTwoIn)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user is played by root only";
    const std::string katalog = testy::tymczasowyKatalog("sekcja-przejecie-wyscig");
    const std::string znaki = testy::tymczasowyKatalog("sekcja-przejecie-znak");
    fs::permissions(katalog, fs::perms::all);
    fs::permissions(znaki, fs::perms::all);
    const std::string wewnatrz = znaki + "/wewnatrz";
    SekcjaSieciowa::ustawKatalog(katalog);
    const std::string plik = SekcjaSieciowa::plikBlokady("Zmiana roku księgowego");
    const auto wSrodku = [&] {
        const int fd = ::open(wewnatrz.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0) return false;
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ::unlink(wewnatrz.c_str());
        return true;
    };
    const auto posiadacz = [&] {
        ::umask(022);
        int wynik = 0;
        const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
        while (std::chrono::steady_clock::now() < koniec) {
            const int fd = ::open(plik.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0) continue;
            struct flock f {};
            f.l_type = F_WRLCK;
            f.l_whence = SEEK_SET;
            f.l_len = 1;
            struct stat otwarty {};
            struct stat naMiejscu {};
            if (::fcntl(fd, F_SETLK, &f) == 0 && ::fstat(fd, &otwarty) == 0 && ::stat(plik.c_str(), &naMiejscu) == 0 &&
                otwarty.st_ino == naMiejscu.st_ino) {
                if (!wSrodku()) ::_exit(1);
                wynik = 2;
            }
            ::close(fd);
            std::this_thread::sleep_for(std::chrono::microseconds(50)); // now and then the file is free
        }
        ::_exit(wynik);
    };
    const auto przejmujacy = [&] {
        if (::setgid(INNY_UZYTKOWNIK) != 0 || ::setuid(INNY_UZYTKOWNIK) != 0) ::_exit(3);
        int wynik = 0;
        const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
        while (std::chrono::steady_clock::now() < koniec) {
            if (!SekcjaSieciowa::wejdz("Zmiana roku księgowego")) continue;
            if (!wSrodku()) ::_exit(1);
            SekcjaSieciowa::opusc("Zmiana roku księgowego");
            wynik = 2;
        }
        ::_exit(wynik);
    };
    // Four programs of the owner and one of the other user.
    std::vector<std::pair<pid_t, bool>> dzieci; // the process, whether it takes over
    for (int i = 0; i < 5; ++i) {
        const bool przejmuje = i == 1;
        const pid_t d = ::fork();
        ASSERT_NE(d, -1);
        if (d == 0) przejmuje ? przejmujacy() : posiadacz();
        dzieci.emplace_back(d, przejmuje);
    }
    int przejmujacyWeszli = 0;
    for (const auto& [d, przejmuje] : dzieci) {
        int stan = 0;
        ASSERT_EQ(::waitpid(d, &stan, 0), d);
        ASSERT_TRUE(WIFEXITED(stan));
        EXPECT_NE(WEXITSTATUS(stan), 1) << "two were inside at once";
        EXPECT_NE(WEXITSTATUS(stan), 3) << "another user could not be played";
        if (przejmuje && WEXITSTATUS(stan) == 2) ++przejmujacyWeszli;
    }
    EXPECT_GT(przejmujacyWeszli, 0) << "the other user never took the file over";
    SekcjaSieciowa::ustawKatalog("");
}

// Three or four programs of two users released at once over a stale lock file of one of them (0644
// and unlocked, as a killed holder of an older program leaves it), round after round: each gets
// in, never two at once, none is told a reason (another program's section is only busy), and
// nothing is left moved aside. JX_SEKCJA_RUNDY sets the rounds (short by default),
// JX_SEKCJA_ZIARNO the seed of who plays which user and how long each stays.
TEST(SekcjaSieciowa, ProgramsOfTwoUsersRacingOverAStaleLockFileEnterOneAtATime)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user is played by root only";
    const char* zRund = std::getenv("JX_SEKCJA_RUNDY");
    const int rundy = zRund ? std::max(1, std::atoi(zRund)) : 40;
    const char* zZiarna = std::getenv("JX_SEKCJA_ZIARNO");
    const unsigned ziarno = zZiarna ? static_cast<unsigned>(std::strtoul(zZiarna, nullptr, 10)) : std::random_device{}();
    SCOPED_TRACE("ziarno " + std::to_string(ziarno) + " (JX_SEKCJA_ZIARNO)");
    std::mt19937 los(ziarno);
    const std::string katalog = testy::tymczasowyKatalog("sekcja-wyscig-uzytkownikow");
    const std::string znaki = testy::tymczasowyKatalog("sekcja-wyscig-znaki");
    fs::permissions(katalog, fs::perms::all);
    fs::permissions(znaki, fs::perms::all);
    SekcjaSieciowa::ustawKatalog(katalog);
    const std::string nazwa = "Zmiana roku księgowego";
    const std::string plik = SekcjaSieciowa::plikBlokady(nazwa);
    const std::string wewnatrz = znaki + "/wewnatrz";
    enum Koniec { Weszlo = 0, DwaWSrodku = 1, PodanoPowod = 2, NieWeszlo = 3, BezUzytkownika = 4 };
    std::map<int, int> konce;
    for (int runda = 0; runda < rundy && !HasFailure(); ++runda) {
        ::close(::open(plik.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        fs::permissions(plik, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read);
        const int programy = 3 + static_cast<int>(los() % 2);
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> dzieci;
        for (int i = 0; i < programy; ++i) {
            const bool inny = i == 0 || los() % 3 != 0; // at least one takes the file over
            const unsigned pobyt = los() % 300;
            const pid_t d = ::fork();
            ASSERT_NE(d, -1);
            if (d == 0) {
                ::close(start[1]);
                if (inny && (::setgid(INNY_UZYTKOWNIK) != 0 || ::setuid(INNY_UZYTKOWNIK) != 0)) ::_exit(BezUzytkownika);
                char c;
                (void)!::read(start[0], &c, 1); // released with the others
                for (int proba = 0; proba < 200000; ++proba) {
                    std::string powod;
                    if (SekcjaSieciowa::wejdz(nazwa, powod)) {
                        const int fd = ::open(wewnatrz.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                        if (fd < 0) ::_exit(DwaWSrodku);
                        ::close(fd);
                        std::this_thread::sleep_for(std::chrono::microseconds(pobyt));
                        ::unlink(wewnatrz.c_str());
                        SekcjaSieciowa::opusc(nazwa);
                        ::_exit(Weszlo);
                    }
                    if (!powod.empty()) {
                        std::ofstream(znaki + "/powod-" + std::to_string(::getpid())) << powod;
                        ::_exit(PodanoPowod);
                    }
                    std::this_thread::yield();
                }
                ::_exit(NieWeszlo);
            }
            dzieci.push_back(d);
        }
        ::close(start[0]);
        ::close(start[1]); // all at once
        for (const pid_t d : dzieci) {
            int stan = 0;
            ASSERT_EQ(::waitpid(d, &stan, 0), d);
            ASSERT_TRUE(WIFEXITED(stan)) << "runda " << runda;
            ++konce[WEXITSTATUS(stan)];
            EXPECT_NE(WEXITSTATUS(stan), DwaWSrodku) << "two were inside at once, round " << runda;
            EXPECT_NE(WEXITSTATUS(stan), BezUzytkownika) << "another user could not be played";
            EXPECT_NE(WEXITSTATUS(stan), NieWeszlo) << "a program never got in, round " << runda;
            if (WEXITSTATUS(stan) == PodanoPowod)
                ADD_FAILURE() << "round " << runda << ": " << wczytajPlik(znaki + "/powod-" + std::to_string(d));
        }
        for (const auto& e : fs::directory_iterator(katalog))
            EXPECT_EQ(e.path().filename().string().find(".przejmowany-"), std::string::npos)
                << e.path() << " left aside, round " << runda;
        EXPECT_FALSE(fs::exists(plik)) << "round " << runda;
    }
    EXPECT_EQ(konce[Weszlo] > 0, true);
    SekcjaSieciowa::ustawKatalog("");
}

namespace {

// The section lock files in a folder ("Sekcja <name>.lck").
std::vector<std::string> plikiSekcji(const fs::path& folder)
{
    std::vector<std::string> pliki;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind("Sekcja ", 0) == 0 && e.path().extension() == ".lck")
            pliki.push_back(e.path().filename().string());
    return pliki;
}

// The data root as the program keeps it, and no folder set for the sections apart from it.
struct KorzenSekcji {
    explicit KorzenSekcji(const std::string& korzen)
    {
        SekcjaSieciowa::ustawKatalog("");
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.empty() ? korzen : korzen + "/");
    }
    ~KorzenSekcji() { ZmiennePubliczne::ustaw("KatalogKorzenia", Wartosc()); }
};

// The working folder of this program for a scope.
struct FolderRoboczy {
    QString poprzedni = QDir::currentPath();
    explicit FolderRoboczy(const std::string& folder)
    {
        fs::create_directories(folder);
        QDir::setCurrent(QString::fromStdString(folder));
    }
    ~FolderRoboczy() { QDir::setCurrent(poprzedni); }
};

} // namespace

// The other workstation of the test below: its own working folder, the shared data root.
TEST(SekcjaSieciowaPomocnik, HoldsTheSectionOfTheDataRoot)
{
    const char* korzen = std::getenv("JX_SEKCJA_KORZEN");
    const char* znaki = std::getenv("JX_SEKCJA_ZNAKI");
    if (korzen == nullptr || znaki == nullptr) GTEST_SKIP() << "uruchamiany tylko przez test dwóch stanowisk";
    const KorzenSekcji k(korzen);
    const bool weszlo = SekcjaSieciowa::wejdz("Zmiana roku księgowego");
    std::ofstream(std::string(znaki) + "/gotowy.tmp") << (weszlo ? "T" : "N");
    fs::rename(std::string(znaki) + "/gotowy.tmp", std::string(znaki) + "/gotowy");
    for (int i = 0; i < 600 && !fs::exists(std::string(znaki) + "/koniec"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    SekcjaSieciowa::opusc("Zmiana roku księgowego");
}

// Two workstations that share a data root on a network drive start in folders of their own:
// the lock lives in the data root, so they exclude each other, and leaving takes it away.
TEST(SekcjaSieciowa, TwoWorkstationsOnOneDataRootExcludeEachOtherAndLeaveNoLockFile)
{
    const std::string katalog = testy::tymczasowyKatalog("sekcja-stanowiska");
    const std::string korzen = katalog + "/Dane", znaki = katalog + "/znaki";
    fs::create_directories(korzen);
    fs::create_directories(znaki);
    fs::create_directories(katalog + "/drugie");
    const FolderRoboczy roboczy(katalog + "/pierwsze");
    const KorzenSekcji k(korzen);

    QProcess drugi;
    QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
    srodowisko.insert("JX_SEKCJA_KORZEN", QString::fromStdString(korzen));
    srodowisko.insert("JX_SEKCJA_ZNAKI", QString::fromStdString(znaki));
    drugi.setProcessEnvironment(srodowisko);
    drugi.setWorkingDirectory(QString::fromStdString(katalog + "/drugie"));
    drugi.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=SekcjaSieciowaPomocnik.HoldsTheSectionOfTheDataRoot"});
    ASSERT_TRUE(drugi.waitForStarted());
    for (int i = 0; i < 1200 && !fs::exists(znaki + "/gotowy"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_EQ(wczytajPlik(znaki + "/gotowy"), "T");

    EXPECT_EQ(plikiSekcji(korzen), std::vector<std::string>{"Sekcja Zmiana roku księgowego.lck"});
    EXPECT_FALSE(SekcjaSieciowa::wejdz("Zmiana roku księgowego")) << "the other workstation is in it";
    ASSERT_TRUE(SekcjaSieciowa::wejdz("Księgowanie dokumentów")); // another section is free
    SekcjaSieciowa::opusc("Księgowanie dokumentów");

    std::ofstream(znaki + "/koniec") << "";
    ASSERT_TRUE(drugi.waitForFinished(15000));
    EXPECT_EQ(drugi.exitCode(), 0);
    EXPECT_EQ(plikiSekcji(korzen), std::vector<std::string>{}) << "left: no lock file stays";

    ASSERT_TRUE(SekcjaSieciowa::wejdz("Zmiana roku księgowego"));
    EXPECT_EQ(plikiSekcji(korzen), std::vector<std::string>{"Sekcja Zmiana roku księgowego.lck"});
    SekcjaSieciowa::opusc("Zmiana roku księgowego");
    EXPECT_EQ(plikiSekcji(korzen), std::vector<std::string>{});
    for (const char* f : {"/pierwsze", "/drugie"})
        EXPECT_EQ(plikiSekcji(katalog + f), std::vector<std::string>{}) << "nothing in the working folder " << f;
}

// A holder killed inside the section leaves its lock file, but the system released its lock:
// the next one takes the file, and removes it when it leaves.
TEST(SekcjaSieciowa, ALockFileLeftByAKilledHolderIsTaken)
{
    const std::string korzen = testy::tymczasowyKatalog("sekcja-zabity");
    const KorzenSekcji k(korzen);
    const pid_t dziecko = ::fork();
    ASSERT_NE(dziecko, -1);
    if (dziecko == 0) {
        if (SekcjaSieciowa::wejdz("Zmiana roku księgowego")) ::raise(SIGKILL);
        ::_exit(1);
    }
    int stan = 0;
    ASSERT_EQ(::waitpid(dziecko, &stan, 0), dziecko);
    ASSERT_TRUE(WIFSIGNALED(stan)) << "killed inside the section";
    ASSERT_EQ(plikiSekcji(korzen), std::vector<std::string>{"Sekcja Zmiana roku księgowego.lck"});

    ASSERT_TRUE(SekcjaSieciowa::wejdz("Zmiana roku księgowego"));
    SekcjaSieciowa::opusc("Zmiana roku księgowego");
    EXPECT_EQ(plikiSekcji(korzen), std::vector<std::string>{});
}

// Leaving removes the lock file while its lock is still held, so one who opened the file just
// before may lock a file no longer at its place; it must see that and start again. Several
// workstations enter and leave as fast as they can: never two are inside at once.
TEST(SekcjaSieciowa, TheRemovalOfTheLockFileOnLeavingNeverLetsTwoIn)
{
    const std::string korzen = testy::tymczasowyKatalog("sekcja-wyscig");
    const std::string wewnatrz = testy::tymczasowyKatalog("sekcja-wyscig-znak") + "/wewnatrz";
    const KorzenSekcji k(korzen);
    constexpr int kStanowisk = 4;
    std::vector<pid_t> dzieci;
    for (int i = 0; i < kStanowisk; ++i) {
        const pid_t d = ::fork();
        ASSERT_NE(d, -1);
        if (d == 0) {
            // 1: two were inside at once; else 2 when it was inside, 0 when never.
            int wynik = 0;
            const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
            while (std::chrono::steady_clock::now() < koniec) {
                if (!SekcjaSieciowa::wejdz("Zmiana roku księgowego")) continue;
                const int fd = ::open(wewnatrz.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                if (fd < 0) ::_exit(1);
                ::close(fd);
                ::unlink(wewnatrz.c_str());
                SekcjaSieciowa::opusc("Zmiana roku księgowego");
                wynik = 2;
            }
            ::_exit(wynik);
        }
        dzieci.push_back(d);
    }
    int weszly = 0;
    for (const pid_t d : dzieci) {
        int stan = 0;
        ASSERT_EQ(::waitpid(d, &stan, 0), d);
        ASSERT_TRUE(WIFEXITED(stan));
        EXPECT_NE(WEXITSTATUS(stan), 1) << "two workstations were inside at once";
        weszly += WEXITSTATUS(stan) == 2 ? 1 : 0;
    }
    EXPECT_GT(weszly, 0);
    EXPECT_EQ(plikiSekcji(korzen), std::vector<std::string>{});
}

// With no data root chosen there is no place shared with other workstations: the section is
// refused with its reason, and no lock file is made in the working folder.
TEST(SekcjaSieciowa, WithoutADataRootNoLockFileIsMadeInTheWorkingFolder)
{
    const std::string katalog = testy::tymczasowyKatalog("sekcja-bez-korzenia");
    const FolderRoboczy roboczy(katalog);
    const KorzenSekcji k("");
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(
            "Nie można rozpocząć operacji \"Zmiana roku księgowego\": nie wybrano folderu danych programu.");
        EXPECT_FALSE(SekcjaSieciowa::wejdz("Zmiana roku księgowego", true));
    }
    EXPECT_FALSE(SekcjaSieciowa::wejdz("Zmiana roku księgowego"));
    EXPECT_FALSE(SekcjaSieciowa::wSekcji("Zmiana roku księgowego"));
    EXPECT_EQ(plikiSekcji(katalog), std::vector<std::string>{});
}

// The start's finishing of a stopped change whose section lock file cannot be made (a folder at
// its place): the marker is not acted on, and the user is told which marker stays and why; with
// the folder gone it is finished.
TEST(SekcjaSieciowa, AFinishingThatCannotEnterItsSectionSaysWhyAndLeavesTheMarker)
{
    const std::string korzen = testy::tymczasowyKatalog("sekcja-dokonczenie");
    const KorzenSekcji k(korzen);
    const ZnacznikZmiany znacznik("Zmiana testowa");
    std::ofstream(znacznik.plik()) << "znacznik";
    const std::string plik = SekcjaSieciowa::plikBlokady("Zmiana testowa");
    fs::create_directories(plik);
    int dokonczen = 0;
    const auto dokoncz = [&](const ZnacznikZmiany&) {
        ++dokonczen;
        return std::string();
    };
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Plik \"" + znacznik.plik().string() +
                               "\" nie mógł zostać teraz użyty do dokończenia przerwanej zmiany: nie można rozpocząć "
                               "operacji \"Zmiana testowa\": w miejscu pliku " +
                               plik +
                               " jest folder. Usuń lub przenieś ten folder. Zmiana zostanie dokończona przy następnym "
                               "uruchomieniu programu. Plik pozostawiono bez zmian.");
        EXPECT_FALSE(dokonczZmianeWSekcji(znacznik, "Zmiana testowa", dokoncz));
    }
    EXPECT_EQ(dokonczen, 0);
    EXPECT_TRUE(znacznik.jest());
    fs::remove(plik);
    EXPECT_TRUE(dokonczZmianeWSekcji(znacznik, "Zmiana testowa", dokoncz));
    EXPECT_EQ(dokonczen, 1);
    EXPECT_FALSE(SekcjaSieciowa::wSekcji("Zmiana testowa"));
}

TEST(Bitmapa, LoadsNumberedIconsAndGivesNothingForAMissingOne)
{
    const std::string katalog = testy::tymczasowyKatalog("ikony");
    QImage obraz(16, 16, QImage::Format_ARGB32);
    obraz.fill(Qt::red);
    ASSERT_TRUE(obraz.save(QString::fromStdString(katalog + "/117.png")));
    Bitmapa::ustawKatalog(katalog);
    EXPECT_EQ(Bitmapa::wczytaj(117).size(), QSize(16, 16));
    EXPECT_EQ(Bitmapa::wczytaj(117, 1.5).size(), QSize(24, 24));
    EXPECT_TRUE(Bitmapa::wczytaj(118).isNull());
    EXPECT_TRUE(Bitmapa::ikona(0).isNull());
    Bitmapa::ustawKatalog("Biblioteki/Grafika");
}

} // namespace testy_uslugi
