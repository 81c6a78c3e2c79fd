// The door to files under the data root: a link on any name from the data root's own folder down
// (a year's folder, Tabele, a month's copy, the table file, the data root's folder itself) is named,
// and nothing is read or written through it; a table read only to prove a company writes nothing.

#include "PlikiDanych.h"

#include "BladWykonania.h"
#include "Pliki.h"
#include "PlikiTestow.h"
#include "PomocTabel.h"
#include "TabeleDoKopii.h"
#include "TabelaDbf.h"
#include "ZmiennePubliczne.h"
#include "ZnacznikZmiany.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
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
        std::string dopisz;    // bytes added at the file's end
        std::uint32_t liczba;  // the header's count written (0: as it is)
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

} // namespace testy_pliki_danych
