// The door to files under the data root: a link on any name from the data root's own folder down
// (a year's folder, Tabele, a month's copy, the table file, the data root's folder itself) is named,
// and nothing is read or written through it; a table read only to prove a company writes nothing.

#include "PlikiDanych.h"

#include "BladWykonania.h"
#include "DziennikRekordow.h"
#include "ObszarRoboczy.h"
#include "Pliki.h"
#include "PlikiTestow.h"
#include "PomocTabel.h"
#include "TabelaDbf.h"
#include "TabeleDoKopii.h"
#include "Trwalosc.h"
#include "PlikUstawien.h"
#include "UstawieniaDanych.h"
#include "ZmiennePubliczne.h"
#include "ZnacznikZmiany.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace testy_pliki_danych {

using namespace jx;
namespace fs = std::filesystem;

constexpr const char* kNip = "5260250274";

// A company table with one row of the NIP, made where the path says (inside the data root or not).
void tabelaFirmy(const fs::path& p)
{
    fs::create_directories(p.parent_path());
    TabelaDbf::utworz(p, {{"NIP", 'C', 13, 0}, {"NAZWA", 'C', 20, 0}});
    const auto t = TabelaDbf::otworz(p, TrybOtwarcia::Wspolny);
    std::string r(t->dlugoscRekordu(), ' ');
    std::memcpy(r.data() + 1, kNip, std::strlen(kNip));
    const int kto = 0;
    t->dopiszRekord(r.data(), &kto);
    t->odblokujRekordy(&kto);
    t->zamknijPoUzyciu();
}

std::string bladOtwarcia(const fs::path& p, bool doOdczytu)
{
    try {
        if (doOdczytu)
            TabelaDbf::otworzDoOdczytu(p);
        else
            TabelaDbf::otworz(p, TrybOtwarcia::Wspolny);
    } catch (const BladWykonania& e) {
        return e.what();
    }
    return "";
}

// Each place a link may stand on the way to a table: the link's path and the table's path from
// the data root's folder, and what the link leads to outside.
TEST(PlikiDanych, ALinkAnywhereOnTheWayIsNamedAndNothingIsReadOrWrittenThroughIt)
{
    struct Przypadek {
        const char* opis;
        const char* dowiazanie; // from the folder holding the data root ("Dane")
        const char* tabela;
    };
    const Przypadek przypadki[] = {
        {"the data root's own folder", "Dane", "Dane/2024/FIRMA.DBF"},
        {"a year's folder", "Dane/2024", "Dane/2024/FIRMA.DBF"},
        {"the folder of tables kept once", "Dane/Tabele", "Dane/Tabele/FIRMA.DBF"},
        {"a table's folder below a year", "Dane/2024/ST-01", "Dane/2024/ST-01/FIRMA.DBF"},
        {"the table file", "Dane/2024/FIRMA.DBF", "Dane/2024/FIRMA.DBF"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        testy::TymczasowyKorzen k;
        testy::Zamykanie z;
        const fs::path program = k.korzen / "Program";
        const fs::path zewnatrz = k.korzen / "Zewnatrz";
        const fs::path tabela = program / p.tabela;
        const fs::path dowiazanie = program / p.dowiazanie;
        ZmiennePubliczne::ustaw("KatalogKorzenia", (program / "Dane").string() + "/");
        // The table where the link leads, made before the data root exists.
        const bool plik = std::string(p.dowiazanie) == p.tabela;
        const fs::path cel = plik ? zewnatrz / "FIRMA.DBF" : zewnatrz;
        tabelaFirmy(plik ? cel : zewnatrz / fs::relative(tabela, dowiazanie));
        TabelaDbf::zamknijNieuzywane();
        fs::create_directories(dowiazanie.parent_path());
        fs::create_symlink(cel, dowiazanie);
        const auto przed = testy::zawartoscFolderu(zewnatrz);

        EXPECT_EQ(dowiazanieNaSciezce(tabela), dowiazanie);
        for (const bool doOdczytu : {false, true}) {
            const std::string blad = bladOtwarcia(tabela, doOdczytu);
            EXPECT_NE(blad.find("\"" + dowiazanie.string() + "\""), std::string::npos) << blad;
            EXPECT_NE(blad.find("dowiązani"), std::string::npos) << blad;
        }
        errno = 0;
        const fs::path nowy = plik ? tabela : tabela.parent_path() / "NOWY.TXT";
        EXPECT_EQ(otworzPlikDanych(nowy, O_WRONLY | O_CREAT, 0666), -1);
        EXPECT_EQ(errno, ELOOP);
        EXPECT_EQ(otworzPlikDanych(tabela, O_RDONLY), -1);
        EXPECT_EQ(errno, ELOOP);
        EXPECT_EQ(ZnacznikZmiany::nipFirmyWFolderze(tabela.parent_path()), "");
        // A copy neither reads through the link nor writes through it.
        std::string powod;
        testy::zapiszPlik(k.korzen / "zrodlo.txt", "x");
        EXPECT_FALSE(COPYFILE(tabela.string(), (k.korzen / "kopia.dbf").string(), true, &powod));
        EXPECT_NE(powod.find("\"" + dowiazanie.string() + "\""), std::string::npos) << powod;
        if (!plik) {
            EXPECT_FALSE(COPYFILE((k.korzen / "zrodlo.txt").string(), nowy.string(), true, &powod));
            EXPECT_NE(powod.find("\"" + dowiazanie.string() + "\""), std::string::npos) << powod;
        }
        TabelaDbf::zamknijNieuzywane();
        EXPECT_EQ(testy::zawartoscFolderu(zewnatrz), przed) << "nothing written outside the data root";
        if (plik) {
            // A copy in the link's place puts the file there: the link goes, what it led to stays.
            EXPECT_TRUE(COPYFILE((k.korzen / "zrodlo.txt").string(), nowy.string(), true, &powod)) << powod;
            EXPECT_FALSE(fs::is_symlink(fs::symlink_status(dowiazanie)));
            EXPECT_EQ(testy::zawartoscFolderu(zewnatrz), przed);
            fs::remove(dowiazanie);
            fs::create_symlink(cel, dowiazanie);
        }

        // The same table without the link opens and proves its company.
        fs::remove(dowiazanie);
        fs::rename(cel, dowiazanie);
        EXPECT_EQ(dowiazanieNaSciezce(tabela), fs::path());
        EXPECT_EQ(bladOtwarcia(tabela, false), "");
        TabelaDbf::zamknijNieuzywane();
        EXPECT_EQ(ZnacznikZmiany::nipFirmyWFolderze(tabela.parent_path()), kNip);
        const int fd = otworzPlikDanych(tabela.parent_path() / "NOWY.TXT", O_WRONLY | O_CREAT | O_EXCL, 0666);
        EXPECT_GE(fd, 0) << std::strerror(errno);
        if (fd >= 0) ::close(fd);
    }
}

// Outside the data root (a test's folder, a file the user picked) the door opens as open(2).
TEST(PlikiDanych, APathOutsideTheDataRootOpensAsItIs)
{
    testy::TymczasowyKorzen k;
    const fs::path inny = k.korzen.parent_path() / (k.korzen.filename().string() + "-obok");
    fs::create_directories(inny / "cel");
    fs::create_directory_symlink(inny / "cel", inny / "link");
    ZmiennePubliczne::ustaw("KatalogKorzenia", (k.korzen / "Dane").string() + "/");
    const int fd = otworzPlikDanych(inny / "link" / "a.txt", O_WRONLY | O_CREAT | O_EXCL, 0666);
    EXPECT_GE(fd, 0);
    if (fd >= 0) ::close(fd);
    EXPECT_TRUE(fs::exists(inny / "cel" / "a.txt"));
    EXPECT_EQ(dowiazanieNaSciezce(inny / "link" / "a.txt"), fs::path());
    // A data root whose name only begins like another folder's does not take it in.
    ZmiennePubliczne::ustaw("KatalogKorzenia", inny.string().substr(0, inny.string().size() - 1) + "/");
    EXPECT_EQ(dowiazanieNaSciezce(inny / "link" / "a.txt"), fs::path());
    std::error_code e;
    fs::remove_all(inny, e);
}

// A company table read to prove whose data a folder holds: whatever state its file is in, the
// folder's files stay byte for byte as they were (no journal made, no rest set aside, nothing cut).
TEST(PlikiDanych, ATableReadOnlyToProveItsCompanyWritesNothing)
{
    struct Przypadek {
        const char* opis;
        std::string dopisz;   // bytes added at the file's end
        std::uint32_t liczba; // the header's count written (0: as it is)
    };
    const Przypadek przypadki[] = {
        {"whole", "", 0},
        {"a row and a half past the count", std::string(60, 'x'), 0},
        {"a count past the file's rows", "", 3},
        {"an appended row of zeros", std::string(35, '\0'), 0},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        testy::TymczasowyKorzen k;
        testy::Zamykanie z;
        const fs::path folder = k.korzen / "2024";
        const fs::path tabela = folder / "FIRMA.DBF";
        tabelaFirmy(tabela);
        TabelaDbf::zamknijNieuzywane();
        std::string bajty = testy::czytajPlik(tabela);
        if (!p.dopisz.empty()) bajty += p.dopisz;
        if (p.liczba != 0) std::memcpy(bajty.data() + 4, &p.liczba, 4);
        testy::zapiszPlik(tabela, bajty);
        const auto przed = testy::zawartoscFolderu(k.korzen);
        EXPECT_EQ(ZnacznikZmiany::nipFirmyWFolderze(folder), kNip);
        {
            const auto t = TabelaDbf::otworzDoOdczytu(tabela);
            EXPECT_EQ(testy::zawartoscFolderu(k.korzen), przed) << "while it is open";
        }
        TabelaDbf::zamknijNieuzywane();
        EXPECT_EQ(testy::zawartoscFolderu(k.korzen), przed);
        // An open that may write gets a table of its own, not the one opened only to read.
        {
            auto czytana = TabelaDbf::otworzDoOdczytu(tabela);
            std::thread inny([&] {
                const auto t = TabelaDbf::otworz(tabela, TrybOtwarcia::Wspolny);
                EXPECT_NE(t.get(), nullptr);
            });
            std::this_thread::yield();
            // The reader is done with it.
            czytana.reset();
            inny.join();
        }
    }
}

// A table made ready for a copy: a killed writer's torn record is whole in the file, and a count
// of appended rows that waits in the journal while another program keeps the count lock refuses
// the copy, named; once the lock is free the rows are counted in the header and the copy goes on.
TEST(PlikiDanych, ATableIsSettledBeforeACopyOrTheCopyIsRefusedAndTold)
{
    testy::TymczasowyKorzen k;
    testy::Zamykanie z;
    const fs::path p = k.korzen / "2024" / "WERSJE.DBF";
    testy::tabelaDoKopii(p, 10);
    testy::zabijPiszacego(p, 5);
    TabelaDbf::ustalPrzedKopia(p);
    // The file alone, as a copy of it reads it: record 5 old or new, never torn.
    const std::string bajty = testy::czytajPlik(p);
    const std::size_t naglowek = 32 + 32 * 2 + 1, dlugosc = 1 + 10 + 100;
    const std::string piaty = bajty.substr(naglowek + 4 * dlugosc + 11, 100);
    EXPECT_TRUE(piaty == testy::tekstWiersza(5, 'a') || piaty == testy::tekstWiersza(1005, 'b')) << piaty;

    testy::InnyProces blokujacy([&] { return testy::zajmijBlokadeLiczby(p); });
    ASSERT_TRUE(blokujacy.zajal());
    testy::dopiszZCzekajacaLiczba(p, 2);
    ASSERT_EQ(testy::liczbaWNaglowkuPliku(p), 10u) << "the count waits in the journal";
    try {
        TabelaDbf::ustalPrzedKopia(p);
        ADD_FAILURE() << "a copy without rows 11-12 was let go on";
    } catch (const BladWykonania& e) {
        const std::string t = e.what();
        EXPECT_NE(t.find("\"" + p.string() + "\" nie może zostać skopiowana"), std::string::npos) << t;
    }
    TabelaDbf::zamknijNieuzywane();
    blokujacy.zakoncz();
    TabelaDbf::ustalPrzedKopia(p);
    EXPECT_EQ(testy::liczbaWNaglowkuPliku(p), 12u);
    EXPECT_EQ(testy::wierszeCale(p), 12);
}

// A copy made by a program that had the table open before another program was killed in the
// middle of an append (its row a blank placeholder past the header's count, its count waiting
// in the journal): the placeholder is no row, so the copy neither carries it nor is refused for
// it; it is cut as an open cuts it, and told.
TEST(PlikiDanych, ACopyCarriesNoPlaceholderOfAKilledAppendAndIsNotRefusedForIt)
{
    testy::TymczasowyKorzen k;
    testy::Zamykanie z;
    const fs::path p = k.korzen / "2024" / "WERSJE.DBF";
    testy::tabelaDoKopii(p, 10);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    ASSERT_EQ(o.liczbaRekordow(), 10u);
    const pid_t dziecko = testy::wDziecku([&] {
        PULAZBIOROW().zamknijWszystkie();
        ObszarRoboczy& d = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        d.dopisz();
        ::raise(SIGKILL);
    });
    int stan = 0;
    ASSERT_EQ(::waitpid(dziecko, &stan, 0), dziecko);
    ASSERT_TRUE(WIFSIGNALED(stan));
    ASSERT_EQ(testy::liczbaWNaglowkuPliku(p), 10u);
    EXPECT_NO_THROW(TabelaDbf::ustalPrzedKopia(p));
    EXPECT_EQ(testy::liczbaWNaglowkuPliku(p), 10u) << "the placeholder is counted in the copy";
    const std::string bajty = testy::czytajPlik(p);
    const std::size_t naglowek = 32 + 32 * 2 + 1, dlugosc = 1 + 10 + 100;
    EXPECT_EQ(bajty.size(), naglowek + 10 * dlugosc + 1) << "the placeholder is left in the file";
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    EXPECT_EQ(testy::wierszeCale(p), 10);
}

// A file written whole (a setting, an XML of the start-up, a marker): a link at its temporary
// name is removed, never written through; a link at its folder refuses the write, named; a link
// in the file's own place is replaced. Nothing outside the data root changes.
TEST(PlikiDanych, AFileWrittenWholeNeverWritesThroughALinkOnItsWay)
{
    struct Pisarz {
        const char* opis;
        const char* przyrostek; // of its temporary name
        std::function<std::string(const fs::path&, const std::string&)> zapisz;
    };
    const Pisarz pisarze[] = {
        {"the door", ".tmp", [](const fs::path& p, const std::string& t) { return zapiszPlikDanych(p, t); }},
        {"a marker written whole", ".nowy",
         [](const fs::path& p, const std::string& t) { return zapiszPlikCalyZPowodem(p, t); }},
    };
    enum class Gdzie { Tymczasowy, Folder, Plik };
    struct Przypadek {
        const char* opis;
        Gdzie gdzie;
    };
    const Przypadek przypadki[] = {
        {"the temporary name a link to a file outside", Gdzie::Tymczasowy},
        {"the folder (Tabele) a link to a folder outside", Gdzie::Folder},
        {"the file itself a link to a file outside", Gdzie::Plik},
    };
    for (const Pisarz& w : pisarze)
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE(std::string(w.opis) + ": " + p.opis);
            testy::TymczasowyKorzen k;
            const fs::path dane = k.korzen / "Dane";
            const fs::path zewnatrz = k.korzen / "Zewnatrz";
            const fs::path plik = dane / "Tabele" / "UstawieniaFirmy.txt";
            ZmiennePubliczne::ustaw("KatalogKorzenia", dane.string() + "/");
            fs::create_directories(zewnatrz);
            testy::zapiszPlik(zewnatrz / "moje.txt", "dane użytkownika");
            if (p.gdzie == Gdzie::Folder) {
                fs::create_directories(dane);
                fs::create_directory_symlink(zewnatrz, dane / "Tabele");
            } else {
                fs::create_directories(plik.parent_path());
                testy::zapiszPlik(plik, "stare");
                const fs::path dowiazanie = p.gdzie == Gdzie::Plik ? plik : fs::path(plik.string() + w.przyrostek);
                if (p.gdzie == Gdzie::Plik) fs::remove(plik);
                fs::create_symlink(zewnatrz / "moje.txt", dowiazanie);
            }
            const auto przed = testy::zawartoscFolderu(zewnatrz);

            const std::string powod = w.zapisz(plik, "X=C:1\n");
            EXPECT_EQ(testy::zawartoscFolderu(zewnatrz), przed) << "nothing outside the data root changed";
            if (p.gdzie == Gdzie::Folder) {
                EXPECT_NE(powod.find("\"" + (dane / "Tabele").string() + "\""), std::string::npos) << powod;
                continue;
            }
            EXPECT_EQ(powod, "");
            EXPECT_FALSE(fs::is_symlink(fs::symlink_status(plik)));
            EXPECT_EQ(testy::czytajPlik(plik), "X=C:1\n");
            EXPECT_FALSE(fs::exists(fs::symlink_status(plik.string() + w.przyrostek)));
        }
}

// A file under the data root that another name shares (a hard link, maybe to a file outside the
// data) is not written: a table is refused, named, and neither name's bytes change.
TEST(PlikiDanych, AFileOfTwoNamesIsRefusedForWriting)
{
    testy::TymczasowyKorzen k;
    testy::Zamykanie z;
    const fs::path dane = k.korzen / "Dane";
    const fs::path zewnatrz = k.korzen / "Zewnatrz" / "FIRMA.DBF";
    const fs::path tabela = dane / "2024" / "FIRMA.DBF";
    tabelaFirmy(zewnatrz);
    TabelaDbf::zamknijNieuzywane();
    fs::create_directories(tabela.parent_path());
    fs::create_hard_link(zewnatrz, tabela);
    ZmiennePubliczne::ustaw("KatalogKorzenia", dane.string() + "/");
    const std::string przed = testy::czytajPlik(zewnatrz);

    const std::string blad = bladOtwarcia(tabela, false);
    EXPECT_NE(blad.find("\"" + tabela.string() + "\""), std::string::npos) << blad;
    EXPECT_NE(blad.find("dowiązanie twarde"), std::string::npos) << blad;
    for (const int flagi : {O_RDWR, O_WRONLY | O_TRUNC, O_WRONLY | O_APPEND}) {
        errno = 0;
        EXPECT_EQ(otworzPlikDanych(tabela, flagi), -1) << flagi;
        EXPECT_EQ(errno, EMLINK);
    }
    TabelaDbf::zamknijNieuzywane();
    EXPECT_EQ(testy::czytajPlik(zewnatrz), przed);
    // Reading it is harmless; a copy over its name replaces the name only.
    const int fd = otworzPlikDanych(tabela, O_RDONLY);
    EXPECT_GE(fd, 0);
    if (fd >= 0) ::close(fd);
    testy::zapiszPlik(k.korzen / "zrodlo.txt", "x");
    std::string powod;
    EXPECT_TRUE(COPYFILE((k.korzen / "zrodlo.txt").string(), tabela.string(), true, &powod)) << powod;
    EXPECT_EQ(testy::czytajPlik(zewnatrz), przed);
}

// Emptying a folder never leaves it through a link: a linked folder (or one on its way) is
// refused, named, and a link inside goes itself, never what it leads to.
TEST(PlikiDanych, EmptyingAFolderNeverLeavesItThroughALink)
{
    struct Przypadek {
        const char* opis;
        const char* dowiazanie; // from the program's folder; "" none
        bool folderem;          // the link leads to a folder (else to a file)
        bool odmowa;            // the emptying is refused
    };
    const Przypadek przypadki[] = {
        {"Temp a link to a folder outside", "Dane/Temp", true, true},
        {"Dane a link to a folder outside", "Dane", true, true},
        {"a link inside Temp to a folder outside", "Dane/Temp/podfolder", true, false},
        {"a link inside Temp to a file outside", "Dane/Temp/plik.txt", false, false},
        {"no link", "", false, false},
    };
    for (const bool podfoldery : {false, true})
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE(std::string(p.opis) + (podfoldery ? ", with its folders" : ", its files only"));
            testy::TymczasowyKorzen k;
            const fs::path program = k.korzen / "Program";
            const fs::path zewnatrz = k.korzen / "Zewnatrz";
            const fs::path temp = program / "Dane" / "Temp";
            ZmiennePubliczne::ustaw("KatalogKorzenia", (program / "Dane").string() + "/");
            fs::create_directories(zewnatrz / "Temp" / "pod");
            testy::zapiszPlik(zewnatrz / "Temp" / "a.txt", "a");
            testy::zapiszPlik(zewnatrz / "Temp" / "pod" / "b.txt", "b");
            const std::string dowiazanie = p.dowiazanie;
            if (dowiazanie == "Dane") {
                fs::create_directories(program);
                fs::create_directory_symlink(zewnatrz, program / "Dane");
            } else if (dowiazanie == "Dane/Temp") {
                fs::create_directories(program / "Dane");
                fs::create_directory_symlink(zewnatrz / "Temp", temp);
            } else {
                fs::create_directories(temp / "wlasny");
                testy::zapiszPlik(temp / "stary.txt", "x");
                testy::zapiszPlik(temp / "wlasny" / "c.txt", "c");
                if (!dowiazanie.empty()) {
                    if (p.folderem)
                        fs::create_directory_symlink(zewnatrz / "Temp", program / dowiazanie);
                    else
                        fs::create_symlink(zewnatrz / "Temp" / "a.txt", program / dowiazanie);
                }
            }
            const auto przed = testy::zawartoscFolderu(zewnatrz);

            for (const fs::path& od : {fs::path(), program}) {
                const std::string powod = usunZawartoscFolderuDanych(temp, podfoldery, od);
                EXPECT_EQ(testy::zawartoscFolderu(zewnatrz), przed) << "nothing outside changed";
                if (p.odmowa) {
                    EXPECT_NE(powod.find("\"" + (program / dowiazanie).string() + "\""), std::string::npos) << powod;
                    continue;
                }
                EXPECT_EQ(powod, "");
                EXPECT_FALSE(fs::exists(temp / "stary.txt"));
                EXPECT_FALSE(fs::exists(fs::symlink_status(program / (dowiazanie.empty() ? "x" : dowiazanie))));
                EXPECT_EQ(fs::exists(temp / "wlasny" / "c.txt"), !podfoldery);
                EXPECT_TRUE(fs::is_directory(temp));
            }
        }
}

// The system's own calls on names under the data root (remove, rename, exchange, a second name, a
// new scratch folder, a folder removed whole) go through the door: with the year's folder a link
// to a folder outside, each is refused naming the link and nothing outside changes; without it,
// each does what the call does, a link at the last name acted on itself.
TEST(PlikiDanych, TheSystemsCallsOnNamesNeverLeaveTheDataRootThroughALinkedFolder)
{
    using Wynik = std::string;
    // Every name below the folder (folders and links too), with a file's bytes.
    const auto wpisy = [](const fs::path& f) {
        std::map<std::string, std::string> w;
        for (const auto& e : fs::recursive_directory_iterator(f))
            w[fs::relative(e.path(), f).generic_string()] = e.is_symlink() ? "->" + fs::read_symlink(e.path()).string()
                                                            : e.is_regular_file() ? testy::czytajPlik(e.path())
                                                                                  : "/";
        return w;
    };
    const auto przez = [](int w, const fs::path& p) { return w == 0 ? Wynik() : powodOtwarciaPlikuDanych(p, errno); };
    struct Przypadek {
        const char* opis;
        std::function<Wynik(const fs::path&)> wykonaj; // on the year's folder
        std::function<void(const fs::path&)> sprawdz;  // what it left there, when it was done
    };
    const Przypadek przypadki[] = {
        {"a name removed", [&](const fs::path& r) { return przez(usunNazwePlikuDanych(r / "a.txt"), r / "a.txt"); },
         [](const fs::path& r) { EXPECT_FALSE(fs::exists(r / "a.txt")); }},
        {"a rename over another",
         [&](const fs::path& r) { return przez(przemianujPlikDanych(r / "a.txt", r / "b.txt"), r / "b.txt"); },
         [](const fs::path& r) {
             EXPECT_FALSE(fs::exists(r / "a.txt"));
             EXPECT_EQ(testy::czytajPlik(r / "b.txt"), "a");
         }},
        {"a rename that never replaces",
         [&](const fs::path& r) {
             errno = 0;
             EXPECT_EQ(przemianujPlikDanych(r / "a.txt", r / "b.txt", RENAME_NOREPLACE), -1);
             if (errno == EEXIST) errno = 0; // (refused for the name taken only where the folder is reached)
             return przez(przemianujPlikDanych(r / "a.txt", r / "c.txt", RENAME_NOREPLACE), r / "c.txt");
         },
         [](const fs::path& r) {
             EXPECT_EQ(testy::czytajPlik(r / "b.txt"), "b");
             EXPECT_EQ(testy::czytajPlik(r / "c.txt"), "a");
         }},
        {"an exchange",
         [&](const fs::path& r) {
             return przez(przemianujPlikDanych(r / "a.txt", r / "b.txt", RENAME_EXCHANGE), r / "a.txt");
         },
         [](const fs::path& r) {
             EXPECT_EQ(testy::czytajPlik(r / "a.txt"), "b");
             EXPECT_EQ(testy::czytajPlik(r / "b.txt"), "a");
         }},
        {"a second name, never over another",
         [&](const fs::path& r) {
             EXPECT_EQ(dowiazPlikDanych(r / "a.txt", r / "b.txt"), -1);
             return przez(dowiazPlikDanych(r / "a.txt", r / "c.txt"), r / "c.txt");
         },
         [](const fs::path& r) {
             EXPECT_EQ(testy::czytajPlik(r / "b.txt"), "b");
             EXPECT_EQ(testy::czytajPlik(r / "c.txt"), "a");
             EXPECT_EQ(fs::hard_link_count(r / "a.txt"), 2u);
         }},
        {"a scratch folder of its own",
         [&](const fs::path& r) {
             const fs::path f = utworzFolderTymczasowyDanych(r / "jx-XXXXXX");
             if (!f.empty()) {
                 EXPECT_EQ(f.parent_path(), r);
                 EXPECT_TRUE(fs::is_directory(fs::symlink_status(f)));
                 EXPECT_NE(f.filename(), "jx-XXXXXX");
             }
             return f.empty() ? powodOtwarciaPlikuDanych(r / "jx-XXXXXX", errno) : Wynik();
         },
         [](const fs::path&) {}},
        {"a folder removed whole", [](const fs::path& r) { return usunFolderDanych(r / "pod"); },
         [](const fs::path& r) {
             EXPECT_FALSE(fs::exists(fs::symlink_status(r / "pod")));
             EXPECT_TRUE(fs::exists(r / "a.txt"));
         }},
    };
    for (const bool dowiazany : {true, false})
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE(std::string(p.opis) + (dowiazany ? ", the year's folder a link" : ""));
            testy::TymczasowyKorzen k;
            const fs::path dane = k.korzen / "Dane";
            const fs::path rok = dane / "2024";
            const fs::path zewnatrz = k.korzen / "Zewnatrz";
            ZmiennePubliczne::ustaw("KatalogKorzenia", dane.string() + "/");
            const fs::path pliki = dowiazany ? zewnatrz : rok;
            fs::create_directories(pliki / "pod");
            testy::zapiszPlik(pliki / "a.txt", "a");
            testy::zapiszPlik(pliki / "b.txt", "b");
            testy::zapiszPlik(pliki / "pod" / "d.txt", "d");
            // Inside the folder removed whole: links to a folder and a file outside, gone themselves.
            fs::create_directories(k.korzen / "Inne");
            testy::zapiszPlik(k.korzen / "Inne" / "e.txt", "e");
            fs::create_directory_symlink(k.korzen / "Inne", pliki / "pod" / "inne");
            fs::create_symlink(k.korzen / "Inne" / "e.txt", pliki / "pod" / "e.txt");
            fs::create_directories(dane);
            fs::create_directories(zewnatrz);
            if (dowiazany) fs::create_directory_symlink(zewnatrz, rok);
            const auto przedZewnatrz = wpisy(zewnatrz);
            const auto przedInne = wpisy(k.korzen / "Inne");

            const Wynik w = p.wykonaj(rok);
            EXPECT_EQ(wpisy(k.korzen / "Inne"), przedInne);
            if (dowiazany) {
                EXPECT_EQ(wpisy(zewnatrz), przedZewnatrz) << "nothing outside changed";
                EXPECT_NE(w.find("\"" + rok.string() + "\""), std::string::npos) << w;
                EXPECT_NE(w.find("dowiązani"), std::string::npos) << w;
                continue;
            }
            EXPECT_EQ(w, "");
            p.sprawdz(rok);
        }
}

// The table layer's own removals through the door: a marker or a file removed durably through a
// linked year's folder removes nothing outside and says it could not.
TEST(PlikiDanych, ADurableRemovalThroughALinkedFolderRemovesNothingOutside)
{
    testy::TymczasowyKorzen k;
    const fs::path dane = k.korzen / "Dane";
    const fs::path rok = dane / "2024";
    const fs::path zewnatrz = k.korzen / "Zewnatrz";
    ZmiennePubliczne::ustaw("KatalogKorzenia", dane.string() + "/");
    fs::create_directories(zewnatrz);
    fs::create_directories(dane);
    testy::zapiszPlik(zewnatrz / "ZNACZNIK.TXT", "z");
    testy::zapiszPlik(zewnatrz / "moje.txt", "m");
    fs::create_directory_symlink(zewnatrz, rok);

    EXPECT_FALSE(usunPlikTrwale(rok / "moje.txt"));
    EXPECT_FALSE(usunZnacznikZmiany(rok / "ZNACZNIK.TXT"));
    EXPECT_EQ(testy::czytajPlik(zewnatrz / "moje.txt"), "m");
    EXPECT_EQ(testy::czytajPlik(zewnatrz / "ZNACZNIK.TXT"), "z");
    // Without the link, each goes.
    fs::remove(rok);
    fs::create_directories(rok);
    testy::zapiszPlik(rok / "moje.txt", "m");
    EXPECT_TRUE(usunPlikTrwale(rok / "moje.txt"));
    EXPECT_FALSE(fs::exists(rok / "moje.txt"));
}

// A link at the last name is acted on itself: removed or renamed, never what it leads to; and a
// folder removed whole that is itself a link goes as the link.
TEST(PlikiDanych, TheSystemsCallsActOnALinkAtTheLastNameItself)
{
    testy::TymczasowyKorzen k;
    const fs::path dane = k.korzen / "Dane";
    const fs::path rok = dane / "2024";
    const fs::path zewnatrz = k.korzen / "Zewnatrz";
    ZmiennePubliczne::ustaw("KatalogKorzenia", dane.string() + "/");
    fs::create_directories(rok);
    fs::create_directories(zewnatrz / "folder");
    testy::zapiszPlik(zewnatrz / "moje.txt", "m");
    testy::zapiszPlik(zewnatrz / "folder" / "f.txt", "f");
    fs::create_symlink(zewnatrz / "moje.txt", rok / "x.txt");
    fs::create_symlink(zewnatrz / "moje.txt", rok / "y.txt");
    fs::create_directory_symlink(zewnatrz / "folder", rok / "Temp");
    const auto przed = testy::zawartoscFolderu(zewnatrz);

    EXPECT_EQ(usunNazwePlikuDanych(rok / "x.txt"), 0);
    EXPECT_EQ(przemianujPlikDanych(rok / "y.txt", rok / "z.txt"), 0);
    EXPECT_TRUE(fs::is_symlink(rok / "z.txt"));
    EXPECT_EQ(dowiazPlikDanych(rok / "z.txt", rok / "w.txt"), 0);
    EXPECT_TRUE(fs::is_symlink(rok / "w.txt")) << "the link got the second name, not the file outside";
    EXPECT_EQ(usunFolderDanych(rok / "Temp"), "");
    EXPECT_FALSE(fs::exists(fs::symlink_status(rok / "Temp")));
    EXPECT_EQ(usunFolderDanych(rok / "Brak"), "") << "a folder not there is gone";
    EXPECT_EQ(usunNazwePlikuDanych(rok / "Brak.txt"), -1);
    EXPECT_EQ(testy::zawartoscFolderu(zewnatrz), przed);
    EXPECT_EQ(fs::hard_link_count(zewnatrz / "moje.txt"), 1u);
}

// A user who may only read cannot settle a record another program's killed write left torn in
// the file or pending in the journal: a copy of the table (and its settling) is refused, the
// record named, instead of carrying it torn or older than the program shows it.
TEST(PlikiDanych, AReadOnlyUsersCopyOfATableWithAnUnsettledRecordIsRefusedNamingIt)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can read as another user";
    struct Przypadek {
        const char* opis;
        std::size_t zapisane;         // bytes of the new record the killed writer put in place, of 111
        const char* coNazwane;        // what the refusal names
        bool czekajacaLiczba = false; // rows 11-12 appended whose count waits in the journal instead
    };
    const Przypadek przypadki[] = {
        {"torn in the file", 111 / 3, "rekord 5 "},
        {"pending, the file not yet written", 0, "rekord 5 "},
        // The count no one wrote into the header is the user's rights' doing, said so.
        {"rows whose count waits in the journal", 0, "wiersze od 11 do 12 ", true},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        testy::TymczasowyKorzen k;
        testy::Zamykanie z;
        const fs::path p = k.korzen / "2024" / "WERSJE.DBF";
        const fs::path cele = k.korzen.parent_path() / (k.korzen.filename().string() + "-kopie");
        testy::tabelaDoKopii(p, 10);
        const std::size_t zapisane = c.zapisane;
        if (c.czekajacaLiczba) {
            testy::InnyProces blokujacy([&] { return testy::zajmijBlokadeLiczby(p); });
            ASSERT_TRUE(blokujacy.zajal());
            testy::dopiszZCzekajacaLiczba(p, 2);
            ASSERT_EQ(testy::liczbaWNaglowkuPliku(p), 10u);
        }
        const pid_t pisarz = c.czekajacaLiczba ? -1 : ::fork();
        if (pisarz == 0) {
            static std::size_t doZapisania;
            doZapisania = zapisane;
            DziennikRekordow::ustawPrzerwanie([](int fd, const char* bajty, std::uint64_t gdzie, std::size_t) {
                if (doZapisania > 0 && ::pwrite(fd, bajty, doZapisania, static_cast<off_t>(gdzie)) < 0) std::abort();
                ::raise(SIGKILL);
            });
            try {
                ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
                o.idzDo(5);
                o.wymusBlokadeRekordu();
                o.ustawPole("NR", Wartosc(1005));
                o.ustawPole("TEKST", Wartosc(testy::tekstWiersza(1005, 'b')));
                o.odblokujRekordy();
                PULAZBIOROW().zamknijWszystkie();
            } catch (...) {
            }
            ::_exit(3);
        }
        if (pisarz > 0) {
            int stan = 0;
            ::waitpid(pisarz, &stan, 0);
            ASSERT_TRUE(WIFSIGNALED(stan)) << "the writer was killed in its write";
        }
        fs::create_directories(cele);
        fs::permissions(cele, fs::perms::all);
        for (const fs::path& f : {k.korzen, p.parent_path()})
            fs::permissions(f, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        for (const auto& e : fs::directory_iterator(p.parent_path()))
            fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                          fs::perms::others_read);
        const std::string przed = testy::czytajPlik(p);

        const std::string opis = testy::tekstZDziecka([&] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) throw std::runtime_error("setuid");
            std::string w;
            try {
                TabelaDbf::ustalPrzedKopia(p);
                w += "ustalona\n";
            } catch (const BladWykonania& e) {
                w += std::string("ustalanie: ") + e.what() + "\n";
            }
            std::string powod;
            w += COPYFILE(p.string(), (cele / "WERSJE.DBF").string(), true, &powod) ? "skopiowana\n"
                                                                                    : "kopia: " + powod + "\n";
            return w;
        });
        for (const char* krok : {"ustalanie: ", "kopia: "}) {
            const std::size_t i = opis.find(krok);
            ASSERT_NE(i, std::string::npos) << opis;
            const std::string t = opis.substr(i, opis.find('\n', i) - i);
            EXPECT_NE(t.find("\"" + p.string() + "\" nie może zostać skopiowana"), std::string::npos) << t;
            EXPECT_NE(t.find(c.coNazwane), std::string::npos) << t;
            EXPECT_NE(t.find("użytkownik, który może "), std::string::npos) << t;
            EXPECT_EQ(t.find("zapisuje inny program"), std::string::npos) << "the cause is the user's rights: " << t;
            if (c.czekajacaLiczba) {
                EXPECT_NE(t.find("użytkownik może tylko odczytywać tę tabelę"), std::string::npos) << t;
            }
        }
        EXPECT_FALSE(fs::exists(cele / "WERSJE.DBF"));
        EXPECT_TRUE(testy::czytajPlik(p) == przed) << "the reader changed the table";
        std::error_code e;
        fs::remove_all(cele, e);
    }
}

namespace {

// Row n of a copy's bytes whole (NR n or 1000 + n with its own text, not deleted), and the
// header's count matching the file's size: what a copy must hold to open without an alarm.
std::string wadaKopii(const std::string& b)
{
    constexpr std::size_t naglowek = 32 + 32 * 2 + 1, dlugosc = 1 + 10 + 100;
    if (b.size() < naglowek) return "no header";
    std::uint32_t n = 0;
    std::memcpy(&n, b.data() + 4, 4);
    const std::size_t koniec = naglowek + n * dlugosc;
    if (b.size() != koniec && b.size() != koniec + 1)
        return "count " + std::to_string(n) + " for a file of " + std::to_string(b.size()) + " bytes";
    for (std::uint32_t i = 1; i <= n; ++i) {
        const std::string r = b.substr(naglowek + (i - 1) * dlugosc, dlugosc);
        const long nr = std::atol(r.substr(1, 10).c_str());
        // A rewritten row carries 1000 + its number and the text 'b'; an appended row past 1000
        // carries its own number and 'a', so the version is told by the row, not by the size of NR.
        const bool przepisany = nr == static_cast<long>(1000 + i);
        if (r[0] != ' ' || (nr != i && !przepisany) || r.substr(11) != testy::tekstWiersza(nr, przepisany ? 'b' : 'a'))
            return "row " + std::to_string(i) + " not whole: [" + r + "]";
    }
    return "";
}

} // namespace

// Copies made while other programs write the table (one rewrites rows, one appends, one keeps
// syncing): each copy is the table whole at one moment, or refused with "spróbuj ponownie".
TEST(PlikiDanych, ACopyBesideLiveWritersIsWholeOrRefused)
{
    testy::TymczasowyKorzen k;
    testy::Zamykanie z;
    const fs::path p = k.korzen / "2024" / "WERSJE.DBF";
    testy::tabelaDoKopii(p, 50);
    std::vector<pid_t> pisarze;
    for (int rola = 0; rola < 3; ++rola)
        pisarze.push_back(testy::wDziecku([&, rola] {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            for (std::uint32_t krok = 1;; ++krok) {
                if (rola == 0) {
                    const std::uint32_t nr = 1 + krok * 7 % 50;
                    o.idzDo(nr);
                    o.wymusBlokadeRekordu();
                    const bool nowy = o.pole("NR").liczba() < 1000;
                    const long wersja = nowy ? 1000 + nr : nr;
                    o.ustawPole("NR", Wartosc(static_cast<int>(wersja)));
                    o.ustawPole("TEKST", Wartosc(testy::tekstWiersza(wersja, nowy ? 'b' : 'a')));
                } else if (rola == 1) {
                    const int n = static_cast<int>(o.liczbaRekordow()) + 1;
                    o.dopiszZWartosciami({{"NR", Wartosc(n)}, {"TEKST", Wartosc(testy::tekstWiersza(n, 'a'))}});
                }
                o.odblokujRekordy();
                if (rola == 2 || krok % 3 == 0) utrwalZapisaneTabele();
                ::usleep(300); // a user's pace, fast: the copy must find a moment between writes
            }
        }));
    const fs::path cel = k.korzen.parent_path() / (k.korzen.filename().string() + "-kopia.dbf");
    int cale = 0;
    for (int runda = 0; runda < 30; ++runda) {
        SCOPED_TRACE("round " + std::to_string(runda));
        std::string powod;
        if (!COPYFILE(p.string(), cel.string(), true, &powod)) {
            EXPECT_NE(powod.find("Spróbuj ponownie"), std::string::npos) << powod;
            continue;
        }
        const std::string wada = wadaKopii(testy::czytajPlik(cel));
        EXPECT_EQ(wada, "");
        cale += wada.empty();
    }
    for (const pid_t d : pisarze) {
        ::kill(d, SIGKILL);
        ::waitpid(d, nullptr, 0);
    }
    EXPECT_GT(cale, 0) << "no copy was made beside the writers";
    std::error_code e;
    fs::remove(cel, e);
}

// Settings files of one size read one after the other, each just written (so read from its
// bytes every time), and then from several threads at once, each file kept unchanged long enough
// to be taken from memory meanwhile: each gives its own values, never the other's. Two data roots'
// Sql.ini of one size differ in the company's number alone.
TEST(PlikiDanych, SettingsFilesOfOneSizeReadOneAfterTheOtherEachGiveTheirOwnValues)
{
    const testy::TymczasowyKorzen korzen;
    std::vector<fs::path> pliki;
    for (int i = 0; i < 3; ++i) {
        const fs::path folder = korzen.korzen / ("firma" + std::to_string(i));
        fs::create_directories(folder);
        pliki.push_back(folder / "Sql.ini");
        std::ofstream(pliki.back()) << "[Sql]\nFirmaId=" << i << "\nTabele=KASA\n";
    }
    const auto czytaj = [&](int rundy) {
        int bledne = 0;
        for (int runda = 0; runda < rundy; ++runda)
            for (int i = 0; i < 3; ++i)
                if (czytajUstawieniaPliku(pliki[static_cast<std::size_t>(i)]).value("Sql/FirmaId").toString() !=
                    QString::number(i))
                    ++bledne;
        return bledne;
    };
    EXPECT_EQ(czytaj(300), 0) << "of 900 reads";

    std::atomic<int> bledne{0};
    std::vector<std::thread> watki;
    const auto koniec = std::chrono::steady_clock::now() + kNiepewnyZnacznikCzasu + std::chrono::milliseconds(300);
    for (int w = 0; w < 4; ++w)
        watki.emplace_back([&] {
            while (std::chrono::steady_clock::now() < koniec)
                bledne += czytaj(10);
        });
    for (auto& w : watki)
        w.join();
    EXPECT_EQ(bledne.load(), 0) << "read from four threads at once";
}

// A settings file as an office leaves it after editing it by hand (Sql.ini, which users write, and
// Opcje.ini) is read as written: a byte-order mark, CRLF, comments of either kind, a DOS
// end-of-file byte, section and key names in any letter case, Polish letters in UTF-8, CP1250 or
// CP852. A change then keeps every value, and the file reads back the same.
TEST(PlikiDanych, ASettingsFileEditedByHandIsReadAsWrittenAndChangedKeepingIt)
{
    const testy::TymczasowyKorzen korzen;
    const std::string baza = "ksi\xC4\x99gowo\xC5\x9B\xC4\x87"; // "księgowość"
    struct Przypadek {
        const char* opis;
        std::string tresc;
    };
    const Przypadek przypadki[] = {
        {"UTF-8", "[Sql]\nSerwer=10.0.0.5\nBaza=" + baza + "\nFirmaId=7\n"},
        {"a byte-order mark", "\xEF\xBB\xBF[Sql]\nSerwer=10.0.0.5\nBaza=" + baza + "\nFirmaId=7\n"},
        {"CRLF", "[Sql]\r\nSerwer=10.0.0.5\r\nBaza=" + baza + "\r\nFirmaId=7\r\n"},
        {"comments", "# serwer biura\n[Sql]\n; adres\nSerwer=10.0.0.5\n   # stara baza: x\nBaza=" + baza +
                         "\nFirmaId=7\n"},
        {"a DOS end-of-file byte", "[Sql]\r\nSerwer=10.0.0.5\r\nBaza=" + baza + "\r\nFirmaId=7\r\n\x1A"},
        {"names in other letter case", "[sql]\nSERWER=10.0.0.5\nbaza=" + baza + "\nFirmaID=7\n"},
        {"CP1250", "[Sql]\r\nSerwer=10.0.0.5\r\nBaza=ksi\xEAgowo\x9C\xE6\r\nFirmaId=7\r\n"},
        {"CP852", "[Sql]\r\nSerwer=10.0.0.5\r\nBaza=ksi\xA9gowo\x98\x86\r\nFirmaId=7\r\n"},
    };
    const fs::path plik = korzen.korzen / "Sql.ini";
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove(plik);
        std::ofstream(plik, std::ios::binary) << p.tresc;
        const auto sprawdz = [&](const UstawieniaPliku& s) {
            EXPECT_FALSE(s.odmowiony()) << s.odmowa;
            EXPECT_EQ(s.value("Sql/Serwer").toString().toStdString(), "10.0.0.5");
            EXPECT_EQ(s.value("Sql/Baza").toString().toStdString(), baza);
            EXPECT_EQ(s.value("Sql/FirmaId").toString().toStdString(), "7");
            EXPECT_TRUE(s.contains("Sql/FirmaId"));
        };
        sprawdz(czytajUstawieniaPliku(plik));
        ASSERT_EQ(zmienUstawieniaPliku(plik, [](QSettings& s) { s.setValue("Sql/Port", 5433); }), "");
        const UstawieniaPliku po = czytajUstawieniaPliku(plik);
        sprawdz(po);
        EXPECT_EQ(po.value("Sql/Port").toString().toStdString(), "5433");
        // One section and one name for each key, whatever case the hand wrote them in.
        std::ifstream f(plik, std::ios::binary);
        const QString zapisany = QString::fromStdString(std::string(std::istreambuf_iterator<char>(f), {}));
        EXPECT_EQ(zapisany.count(QStringLiteral("[sql]"), Qt::CaseInsensitive), 1) << zapisany.toStdString();
        EXPECT_EQ(zapisany.count(QStringLiteral("firmaid="), Qt::CaseInsensitive), 1) << zapisany.toStdString();
    }
}

// A file truly not of settings form is refused naming the first such line and what to do, and a
// change is refused with it, the file left as it was; a line the form allows is none of them.
TEST(PlikiDanych, ASettingsFileNotOfSettingsFormIsRefusedNamingTheLine)
{
    const testy::TymczasowyKorzen korzen;
    const fs::path plik = korzen.korzen / "Opcje.ini";
    struct Przypadek {
        std::string tresc;
        std::string wiersz; // "" when read
    };
    const Przypadek przypadki[] = {
        {"[Opcje]\nseparatorDaty=.\nto nie jest ustawienie\n", "wiersz 3 („to nie jest ustawienie”)"},
        {"[Opcje\nseparatorDaty=.\n", "wiersz 1 („[Opcje”)"},
        {"[Opcje]\r\n=bez nazwy\r\n", "wiersz 2 („=bez nazwy”)"},
        {"[]\n", "wiersz 1 („[]”)"},
        {"\n\n[Opcje]\n  \t\nseparatorDaty = .\n", ""},
        {"klucz=przed sekcja\n[Opcje]\nseparatorDaty=.\n", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tresc);
        fs::remove(plik);
        std::ofstream(plik, std::ios::binary) << p.tresc;
        const UstawieniaPliku s = czytajUstawieniaPliku(plik);
        if (p.wiersz.empty()) {
            EXPECT_FALSE(s.odmowiony()) << s.odmowa;
            continue;
        }
        EXPECT_EQ(s.odmowa, odmowaPlikuUstawien(plik, "jest uszkodzony: nie ma postaci pliku ustawień: " + p.wiersz +
                                                          " nie jest ani nagłówkiem sekcji w nawiasach kwadratowych, "
                                                          "ani wpisem nazwa=wartość, ani komentarzem zaczynającym się "
                                                          "od „;” lub „#”. Popraw lub usuń ten wiersz w edytorze "
                                                          "tekstu"));
        EXPECT_TRUE(s.wartosci.isEmpty());
        EXPECT_EQ(zmienUstawieniaPliku(plik, [](QSettings& u) { u.setValue("Opcje/separatorDaty", "-"); }), s.odmowa);
        std::ifstream f(plik, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), p.tresc);
    }
}

} // namespace testy_pliki_danych
