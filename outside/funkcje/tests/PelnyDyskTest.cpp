// A full disk and a file-size limit met by the table layer: the user is told so in Polish,
// never that another program cut the journal, and nothing is left half-written. The full disk
// is a small tmpfs mounted in a mount namespace of the test's child (nothing outside it sees
// the mount); where the system refuses that, the tests are skipped.

#include "BladWykonania.h"
#include "DziennikRekordow.h"
#include "IndeksyTabel.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "PomocTabel.h"
#include "Tekst.h"
#include "Trwalosc.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace testy_pelny_dysk {

using namespace jx;
namespace fs = std::filesystem;

namespace {

constexpr const char* kBezMontowania = "nie można zamontować";

// Runs f in a child process with a tmpfs of rozmiar bytes mounted at punkt (its own mount
// namespace, so the mount goes with it) and gives what f returned, or what it threw.
std::string wMalymDysku(const fs::path& punkt, std::size_t rozmiar, const std::function<std::string()>& f)
{
    return testy::tekstZDziecka([&] {
        PULAZBIOROW().zamknijWszystkie();
        const std::string opcje = "size=" + std::to_string(rozmiar);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", punkt.c_str(), "tmpfs", 0, opcje.c_str()) != 0)
            return std::string(kBezMontowania);
        return f();
    });
}

// Fills the file system of folder up to its last byte.
void zapelnij(const fs::path& folder)
{
    const int fd = ::open((folder / "wypelnienie.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string blok(4096, 'x');
    while (::write(fd, blok.data(), blok.size()) > 0) {
    }
    while (::write(fd, blok.data(), 1) > 0) {
    }
    ::close(fd);
}

// Every file of the folder with its bytes, but the filler and the journal (the state of a table
// open at the moment, whose locks a descriptor of it closed here would drop).
std::map<std::string, std::string> pliki(const fs::path& folder)
{
    std::map<std::string, std::string> w;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename() != "wypelnienie.bin" && !plikDziennikaRekordow(e.path()))
            w[e.path().filename().string()] = testy::czytajPlik(e.path());
    return w;
}

std::string nazwy(const std::map<std::string, std::string>& p)
{
    std::string w;
    for (const auto& [n, t] : p)
        w += n + " ";
    return w;
}

// A data root on the small disk with TOWARY (twenty rows, an index file) in its year.
fs::path tabelaNaDysku(const fs::path& punkt)
{
    ZmiennePubliczne::ustaw("KatalogKorzenia", punkt.string() + "/");
    ZmiennePubliczne::ustaw("KatalogDanych", (punkt / "2024").string() + "/");
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    fs::create_directories(punkt / "2024");
    const fs::path p = punkt / "2024" / "TOWARY.DBF";
    TabelaDbf::utworz(p, {{"NAZWA", 'C', 200, 0}, {"KWOTA", 'N', 12, 2}, {"OPIS", 'M', 10, 0}});
    ustawTagiTabeli("TOWARY", {{"NAZWA", "NAZWA"}});
    if (OTWORZZBIOR("TOWARY") <= 0) throw std::runtime_error("open");
    for (int i = 0; i < 20; ++i) {
        RECAPPEND();
        biezacyObszar().ustawPole("NAZWA", Wartosc("towar " + std::to_string(i)));
        biezacyObszar().ustawPole("KWOTA", Wartosc(i + 0.5));
        biezacyObszar().ustawPole("OPIS", Wartosc("opis " + std::to_string(i)));
        RECUNLOCK();
    }
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    return p;
}

// The pages of the journal's entries given back while the journal is mapped: the next write
// has to take them again. False when the system refused.
bool oddajMiejsceWpisow(const fs::path& tabela)
{
    const int fd = ::open((tabela.parent_path() / "TOWARY.JXR").c_str(), O_RDWR);
    const bool oddane = fd >= 0 && ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 4096, 1 << 20) == 0;
    if (fd >= 0) ::close(fd);
    return oddane;
}

// Every message the user is shown, one to a line ("komunikat: ...").
struct ZapisKomunikatow : Rozmowca {
    std::string teksty;
    Odpowiedz pokaz(const Komunikat& k) override
    {
        teksty += "komunikat: " + k.tekst + "\n";
        return {};
    }
};

// What a step threw, "" when it went through.
std::string blad(const std::function<void()>& krok)
{
    try {
        krok();
    } catch (const BladWykonania& e) {
        return e.what();
    }
    return {};
}

void zmienKwote(std::uint32_t numer, double kwota)
{
    biezacyObszar().idzDo(numer);
    FORCERECLOCK();
    biezacyObszar().ustawPole("KWOTA", Wartosc(kwota));
    RECUNLOCK();
}

} // namespace

// A full disk met by the journal or by an append: the message names the full disk (never a
// journal cut by another program), the refused change leaves the table's files as they were,
// and no half-made journal stays beside the table.
TEST(PelnyDysk, AFullDiskIsNamedAndLeavesNothingHalfWritten)
{
    struct Przypadek {
        const char* nazwa;
        // Runs on the small disk once TOWARY stands there; gives what the user was told.
        std::function<std::string(const fs::path& p)> krok;
        const char* komunikat;
    };
    const Przypadek przypadki[] = {
        {"the journal cannot be made",
         [](const fs::path& p) {
             zapelnij(p.parent_path());
             const auto przed = pliki(p.parent_path());
             if (OTWORZZBIOR("TOWARY") <= 0) return std::string("nie otwarto");
             std::string w = blad([] { zmienKwote(3, 99.25); });
             PULAZBIOROW().zamknijWszystkie();
             TabelaDbf::zamknijNieuzywane();
             if (pliki(p.parent_path()) != przed) w += " | pliki zmienione: " + nazwy(pliki(p.parent_path()));
             return w;
         },
         "Dziennik zapisów tabeli \"TOWARY.DBF\" nie może być "},
        {"appends once the journal was made",
         [](const fs::path& p) {
             if (OTWORZZBIOR("TOWARY") <= 0) return std::string("nie otwarto");
             zmienKwote(3, 99.25); // the journal in place, its space taken
             zapelnij(p.parent_path());
             // A record fits in what the file's last page has left; appends go on until one
             // needs a page the disk has not.
             std::string w;
             int dopisanych = 0;
             for (; dopisanych < 200 && w.empty(); ++dopisanych)
                 w = blad([dopisanych] {
                     RECAPPEND();
                     biezacyObszar().ustawPole("NAZWA", Wartosc("nowy " + std::to_string(dopisanych)));
                     biezacyObszar().ustawPole("KWOTA", Wartosc(1.5));
                     RECUNLOCK();
                 });
             PULAZBIOROW().zamknijWszystkie();
             TabelaDbf::zamknijNieuzywane();
             // Once the user made room, every row is whole: the twenty, and those appended before
             // the disk was full.
             fs::remove(p.parent_path() / "wypelnienie.bin");
             if (OTWORZZBIOR("TOWARY", Wartosc("NAZWA")) <= 0) return w + " | nie otwarto ponownie";
             int wierszy = 0;
             for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin(), ++wierszy)
                 if (RTRIM(biezacyObszar().pole("NAZWA").tekst()).empty()) w += " | pusty wiersz zmienione";
             if (wierszy != 20 + dopisanych - 1)
                 w += " | wierszy " + std::to_string(wierszy) + " zamiast " + std::to_string(19 + dopisanych) +
                      " zmienione";
             PULAZBIOROW().zamknijWszystkie();
             return w;
         },
         "brak miejsca na dysku"},
        {"a journal whose space is not reserved",
         [](const fs::path& p) {
             if (OTWORZZBIOR("TOWARY") <= 0) return std::string("nie otwarto");
             zmienKwote(3, 99.25);
             if (!oddajMiejsceWpisow(p)) return std::string("fallocate");
             zapelnij(p.parent_path());
             std::string w;
             for (int i = 0; i < 3 && w.empty(); ++i)
                 w = blad([i] { zmienKwote(5 + i, 7.5); });
             PULAZBIOROW().zamknijWszystkie();
             TabelaDbf::zamknijNieuzywane();
             return w;
         },
         "Dziennik zapisów tabeli \"TOWARY.DBF\" nie może być "},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        testy::TymczasowyKorzen k;
        const fs::path punkt = k.korzen / "dysk";
        fs::create_directories(punkt);
        const std::string opis = wMalymDysku(punkt, 256 * 1024, [&] {
            const fs::path p = tabelaNaDysku(punkt);
            std::string w = c.krok(p);
            for (const auto& e : fs::directory_iterator(p.parent_path()))
                if (e.path().filename().string().find(".nowy-") != std::string::npos)
                    w += " | pozostał " + e.path().filename().string();
            return w;
        });
        if (opis == kBezMontowania) GTEST_SKIP() << "no tmpfs can be mounted for the test";
        EXPECT_NE(opis.find(c.komunikat), std::string::npos) << opis;
        // (The journal named made, grown by its part of pending writes, or written: whichever
        // step meets the full disk names it.)
        EXPECT_NE(opis.find("brak miejsca na dysku"), std::string::npos) << opis;
        EXPECT_EQ(opis.find("obcięty"), std::string::npos) << opis;
        EXPECT_EQ(opis.find("pozostał"), std::string::npos) << opis;
        EXPECT_EQ(opis.find("zmienione"), std::string::npos) << opis;
        EXPECT_EQ(opis.find("(No "), std::string::npos) << opis;
    }
}

// A record whose fields a full disk refuses when its lock is released (its memo needs room the
// disk has not): the failure names the full disk, and closing the table afterwards does not try
// the refused fields again without their lock, naming a lock in place of the disk.
TEST(PelnyDysk, FieldsRefusedAtTheUnlockAreNotWrittenAgainWithoutTheirLock)
{
    testy::TymczasowyKorzen k;
    const fs::path punkt = k.korzen / "dysk";
    fs::create_directories(punkt);
    const std::string opis = wMalymDysku(punkt, 256 * 1024, [&] {
        const fs::path p = tabelaNaDysku(punkt);
        if (OTWORZZBIOR("TOWARY") <= 0) return std::string("nie otwarto");
        zmienKwote(3, 99.25); // the journal in place, its space taken
        zapelnij(p.parent_path());
        std::string w;
        for (int i = 0; i < 200 && w.empty(); ++i) {
            // The append itself may find no room either: only a refused unlock counts here.
            if (!blad([] { RECAPPEND(); }).empty()) return std::string("dopisanie odrzucone");
            biezacyObszar().ustawPole("NAZWA", Wartosc("nowy " + std::to_string(i)));
            biezacyObszar().ustawPole("OPIS", Wartosc(std::string(3000, 'o')));
            w = blad([] { RECUNLOCK(); });
        }
        if (w.empty()) return std::string("bez błędu");
        return w + " | zamknięcie: " + blad([] { ZAMKNIJZBIOR(); });
    });
    if (opis == kBezMontowania) GTEST_SKIP() << "no tmpfs can be mounted for the test";
    if (opis == "dopisanie odrzucone") GTEST_SKIP() << "the disk refused the append first";
    EXPECT_NE(opis.find("brak miejsca na dysku"), std::string::npos) << opis;
    EXPECT_EQ(opis.find("bez jego blokady"), std::string::npos) << opis;
}

// A write refused on a full disk, then the table opened again while the disk is still full (and
// the system's temporary folder too): the open and a walk along the tag need no room on the
// disk. When the index files must be built again, they are built where there is room (in
// memory) and the user is told; every row comes in the tag's order.
TEST(PelnyDysk, AReadAfterARefusedWriteNeedsNoRoomOnTheDisk)
{
    testy::TymczasowyKorzen k;
    const fs::path punkt = k.korzen / "dysk";
    fs::create_directories(punkt);
    for (const bool staryIndeks : {false, true}) {
        SCOPED_TRACE(staryIndeks ? "the index file out of step" : "as the refused write left it");
        const std::string opis = wMalymDysku(punkt, 256 * 1024, [&] {
            ZapisKomunikatow r;
            ustawRozmowce(&r);
            const fs::path p = tabelaNaDysku(punkt);
            if (OTWORZZBIOR("TOWARY") <= 0) return std::string("nie otwarto");
            zmienKwote(3, 99.25);
            zapelnij(p.parent_path());
            std::string w;
            int dopisanych = 0;
            for (; dopisanych < 200 && w.empty(); ++dopisanych)
                w = blad([dopisanych] {
                    RECAPPEND();
                    biezacyObszar().ustawPole("NAZWA", Wartosc("nowy " + std::to_string(dopisanych)));
                    RECUNLOCK();
                });
            if (w.empty()) return std::string("no write was refused");
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            if (staryIndeks) {
                // The table's change counter moved by another program (its index files not
                // written: a stopped run of changes).
                const int fd = ::open(p.c_str(), O_RDWR);
                unsigned char b[8] = {1, 2, 3, 4, 5, 6, 7, 9};
                if (fd < 0 || ::pwrite(fd, b, 8, 16) != 8) return std::string("licznik");
                ::close(fd);
            }
            zapelnij(p.parent_path()); // (what the journal's removal gave back too)
            ::setenv("TMPDIR", punkt.c_str(), 1);
            std::string opis;
            const std::string odczyt = blad([&] {
                if (OTWORZZBIOR("TOWARY", Wartosc("NAZWA")) <= 0) throw BladWykonania("nie otwarto");
                int wierszy = 0;
                std::string poprzedni;
                for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin(), ++wierszy) {
                    const std::string n = RTRIM(biezacyObszar().pole("NAZWA").tekst());
                    if (n < poprzedni) opis += " poza kolejnością";
                    poprzedni = n;
                }
                opis += "wierszy " + std::to_string(wierszy) + " z " + std::to_string(20 + dopisanych - 1);
            });
            TabelaDbf::powiadomONiezgodnosciach();
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            ustawRozmowce(nullptr);
            return odczyt.empty() ? opis + "\n" + r.teksty : "błąd odczytu: " + odczyt + "\n" + r.teksty;
        });
        if (opis == kBezMontowania) GTEST_SKIP() << "no tmpfs can be mounted for the test";
        EXPECT_EQ(opis.find("błąd"), std::string::npos) << opis;
        EXPECT_EQ(opis.find("poza kolejnością"), std::string::npos) << opis;
        const auto wiersze = opis.substr(0, opis.find('\n'));
        const auto z = wiersze.find(" z ");
        EXPECT_TRUE(z != std::string::npos && wiersze.substr(8, z - 8) == wiersze.substr(z + 3)) << opis;
        if (staryIndeks) {
            EXPECT_NE(opis.find("w pamięci programu"), std::string::npos) << "the user is not told\n" << opis;
        }
    }
}

// A table whose journal finds no room on the disk is only read, its index files out of step
// ordered in memory: the user is told that cause, never that this program may only read it.
TEST(PelnyDysk, AJournalWithoutRoomIsToldAsTheCauseOfIndexFilesOrderedInMemory)
{
    testy::TymczasowyKorzen k;
    const fs::path punkt = k.korzen / "dysk";
    fs::create_directories(punkt);
    const std::string opis = wMalymDysku(punkt, 256 * 1024, [&] {
        ZapisKomunikatow r;
        ustawRozmowce(&r);
        const fs::path p = tabelaNaDysku(punkt);
        std::error_code e;
        fs::remove(p.parent_path() / "TOWARY.JXR", e);
        // The table's change counter moved by another program (its index files not written).
        const int fd = ::open(p.c_str(), O_RDWR);
        unsigned char b[8] = {1, 2, 3, 4, 5, 6, 7, 9};
        if (fd < 0 || ::pwrite(fd, b, 8, 16) != 8) return std::string("licznik");
        ::close(fd);
        zapelnij(p.parent_path());
        ::setenv("TMPDIR", punkt.c_str(), 1);
        std::string wiersze;
        const std::string odczyt = blad([&] {
            if (OTWORZZBIOR("TOWARY", Wartosc("NAZWA")) <= 0) throw BladWykonania("nie otwarto");
            int n = 0;
            for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin())
                ++n;
            wiersze = "wierszy " + std::to_string(n);
        });
        TabelaDbf::powiadomONiezgodnosciach();
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        ustawRozmowce(nullptr);
        return (odczyt.empty() ? wiersze : "błąd odczytu: " + odczyt) + "\n" + r.teksty;
    });
    if (opis == kBezMontowania) GTEST_SKIP() << "no tmpfs can be mounted for the test";
    EXPECT_EQ(opis.rfind("wierszy 20\n", 0), 0u) << opis;
    EXPECT_NE(opis.find("Pliki indeksów tabeli TOWARY"), std::string::npos) << opis;
    EXPECT_NE(opis.find("brak miejsca na dysku"), std::string::npos) << opis;
    EXPECT_EQ(opis.find("może ją tylko czytać"), std::string::npos) << opis;
}

// A write or an append a full disk refuses changes nothing: the table's change stamp is even
// again (as it was), so the next open, with the disk still full, does not tell the user that the
// index files do not match the table, and every row is found along the tag.
TEST(PelnyDysk, ARefusedWriteLeavesNoChangeStampThatAccusesTheIndexFiles)
{
    struct Przypadek {
        const char* nazwa;
        bool pierwszyZapis; // a write made before the disk is full (the journal's pending part made)
        std::function<void()> krok; // met by the full disk
    };
    const Przypadek przypadki[] = {
        {"a write the journal's pending part has no room for", false, [] { zmienKwote(3, 7.5); }},
        {"writes whose journal entries' room was given back", true,
         [] {
             for (int i = 0; i < 40; ++i)
                 zmienKwote(1 + i % 20, 7.5 + i);
         }},
        {"an append", true,
         [] {
             for (int i = 0; i < 200; ++i) {
                 RECAPPEND();
                 biezacyObszar().ustawPole("NAZWA", Wartosc("nowy " + std::to_string(i)));
                 RECUNLOCK();
             }
         }},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        testy::TymczasowyKorzen k;
        const fs::path punkt = k.korzen / "dysk";
        fs::create_directories(punkt);
        const std::string opis = wMalymDysku(punkt, 256 * 1024, [&] {
            ZapisKomunikatow r;
            ustawRozmowce(&r);
            const fs::path p = tabelaNaDysku(punkt);
            if (OTWORZZBIOR("TOWARY") <= 0) return std::string("nie otwarto");
            if (c.pierwszyZapis) {
                zmienKwote(3, 99.25);
                if (!oddajMiejsceWpisow(p)) return std::string("fallocate");
            }
            zapelnij(p.parent_path());
            const std::string odmowa = blad(c.krok);
            if (odmowa.empty()) return std::string("no write was refused");
            biezacyObszar().porzucZmiany(); // the refused change dropped, as the program's windows do
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            const std::string naglowek = testy::czytajPlik(p).substr(16, 8);
            std::string w = "odmowa: " + odmowa + "\n";
            if ((static_cast<unsigned char>(naglowek[0]) & 1) != 0) w += "licznik nieparzysty\n";
            zapelnij(p.parent_path());
            r.teksty.clear();
            const std::string odczyt = blad([&] {
                if (OTWORZZBIOR("TOWARY", Wartosc("NAZWA")) <= 0) throw BladWykonania("nie otwarto");
                int wierszy = 0;
                for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin())
                    ++wierszy;
                if (wierszy != static_cast<int>(biezacyObszar().liczbaRekordow()))
                    w += "wierszy " + std::to_string(wierszy) + "\n";
            });
            TabelaDbf::powiadomONiezgodnosciach();
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            ustawRozmowce(nullptr);
            return w + (odczyt.empty() ? "" : "błąd odczytu: " + odczyt + "\n") + r.teksty;
        });
        if (opis == kBezMontowania) GTEST_SKIP() << "no tmpfs can be mounted for the test";
        EXPECT_NE(opis.find("brak miejsca na dysku"), std::string::npos) << opis;
        EXPECT_EQ(opis.find("licznik nieparzysty"), std::string::npos) << opis;
        EXPECT_EQ(opis.find("nie są zgodne"), std::string::npos) << opis;
        EXPECT_EQ(opis.find("błąd odczytu"), std::string::npos) << opis;
        EXPECT_EQ(opis.find("wierszy"), std::string::npos) << opis;
    }
}

// The journal takes room on the disk for the writes in flight, not for the most a batch may
// hold: a table of 1,500 rows of 343 bytes on a disk with 256 KiB left takes a user's few
// writes (the journal then holds some 100 KB), and a batch of 400 rewrites still goes through,
// made durable in parts as the room allows; every value is there after.
TEST(PelnyDysk, TheJournalTakesRoomForTheWritesInFlightOnly)
{
    testy::TymczasowyKorzen k;
    const fs::path punkt = k.korzen / "dysk";
    fs::create_directories(punkt);
    const std::string opis = wMalymDysku(punkt, 3 * 1024 * 1024, [&] {
        const fs::path p = punkt / "WIERSZE.DBF";
        TabelaDbf::utworz(p, {{"NR", 'N', 10, 0}, {"TEKST", 'C', 200, 0}, {"TEKST2", 'C', 132, 0}});
        const auto zapisz = [&](ObszarRoboczy& o, std::uint32_t n, long wartosc) {
            o.idzDo(n);
            o.wymusBlokadeRekordu();
            o.ustawPole("NR", Wartosc(static_cast<double>(wartosc)));
            o.odblokujRekordy();
        };
        {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
            for (int i = 0; i < 1500; ++i) {
                o.dopisz();
                o.ustawPole("NR", Wartosc(0));
                o.ustawPole("TEKST", Wartosc("wiersz " + std::to_string(i)));
                o.odblokujRekordy();
            }
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
        }
        // 256 KiB left.
        struct statvfs v {};
        if (::statvfs(punkt.c_str(), &v) != 0) return std::string("statvfs");
        const std::uint64_t wolne = static_cast<std::uint64_t>(v.f_bavail) * v.f_frsize;
        if (wolne < 300 * 1024) return std::string("za mało miejsca na próbę");
        {
            const int fd = ::open((punkt / "wypelnienie.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::posix_fallocate(fd, 0, static_cast<off_t>(wolne - 256 * 1024)) != 0)
                return std::string("wypełnienie");
            ::close(fd);
        }
        std::string w;
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        w += blad([&] {
            for (std::uint32_t n : {3u, 700u, 1500u})
                zapisz(o, n, 7);
            utrwalZapisaneTabele();
        });
        struct stat d {};
        if (::stat((punkt / "WIERSZE.JXR").c_str(), &d) != 0) return w + " | brak dziennika";
        const std::uint64_t zajete = static_cast<std::uint64_t>(d.st_blocks) * 512;
        if (zajete > 160 * 1024) w += " | dziennik zajmuje " + std::to_string(zajete) + " B";
        w += blad([&] {
            for (std::uint32_t n = 1; n <= 400; ++n)
                zapisz(o, n, 1000 + n);
            utrwalZapisaneTabele();
        });
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        ObszarRoboczy& c = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        for (std::uint32_t n : {1u, 3u, 400u, 700u, 1500u}) {
            c.idzDo(n);
            const long jest = static_cast<long>(c.pole("NR").liczba());
            const long ma = n <= 400 ? 1000 + static_cast<long>(n) : 7;
            if (jest != ma) w += " | rekord " + std::to_string(n) + ": " + std::to_string(jest);
        }
        PULAZBIOROW().zamknijWszystkie();
        return w.empty() ? std::string("dobrze") : w;
    });
    if (opis == kBezMontowania) GTEST_SKIP() << "no tmpfs can be mounted for the test";
    EXPECT_EQ(opis, "dobrze");
}

// A file-size limit (RLIMIT_FSIZE) met by an append, in a process that ignores SIGXFSZ as the
// program does: the append is refused with a Polish reason and the files keep every byte; a
// memo that cannot be written leaves the memo file as it was, and the row dropped by the
// caller is not in the table.
TEST(PelnyDysk, AFileSizeLimitRefusesTheAppendWithAPolishReason)
{
    for (const bool memo : {false, true}) {
        SCOPED_TRACE(memo ? "the memo file at the limit" : "the table file at the limit");
        testy::TymczasowyKorzen k;
        testy::Zamykanie z;
        const fs::path p = tabelaNaDysku(k.korzen);
        const fs::path folder = p.parent_path();
        {
            ASSERT_GT(OTWORZZBIOR("TOWARY"), 0); // the journal made: the append makes no file
            const auto przed = pliki(folder);
            const rlim_t granica = memo ? fs::file_size(folder / "TOWARY.DBT") : fs::file_size(p);
            ASSERT_TRUE(!memo || fs::file_size(p) + 300 < granica);
            const std::string opis = testy::tekstZDziecka([&] {
                std::string w;
                PULAZBIOROW().zamknijWszystkie();
                ::signal(SIGXFSZ, SIG_IGN);
                struct rlimit r {};
                r.rlim_cur = r.rlim_max = granica;
                ::setrlimit(RLIMIT_FSIZE, &r);
                if (OTWORZZBIOR("TOWARY") <= 0) w = "nie otwarto";
                w += blad([&] {
                    RECAPPEND();
                    biezacyObszar().ustawPole("NAZWA", Wartosc("mleko"));
                    try {
                        biezacyObszar().ustawPole("OPIS", Wartosc("opis mleka"));
                    } catch (...) {
                        biezacyObszar().porzucZmiany(); // as the program's callers drop a row refused half-way
                        RECUNLOCK();
                        throw;
                    }
                    RECUNLOCK();
                });
                PULAZBIOROW().zamknijWszystkie();
                return w;
            });
            EXPECT_NE(opis.find("plik przekroczył największy rozmiar dozwolony dla tego programu"), std::string::npos)
                << opis;
            EXPECT_EQ(opis.find("File too large"), std::string::npos) << opis;
            auto po = pliki(folder);
            if (memo) {
                EXPECT_TRUE(po["TOWARY.DBT"] == przed.at("TOWARY.DBT")) << "the memo file changed";
            } else {
                EXPECT_TRUE(po == przed) << "the refused append changed a file";
            }
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
        }
        ASSERT_GT(OTWORZZBIOR("TOWARY"), 0);
        int wierszy = 0;
        for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin())
            ++wierszy;
        EXPECT_EQ(wierszy, 20);
        PULAZBIOROW().zamknijWszystkie();
    }
}

// An area closed by a guard while an error is already on its way up (the stack unwinding),
// whose last write then fails as well (a file-size limit met by its index): the error on its way
// reaches its catcher and the program goes on, instead of a second error thrown from the guard
// ending the program; the rows written before are all there.
TEST(PelnyDysk, AWriteFailedWhileAnErrorUnwindsDoesNotEndTheProgram)
{
    for (const bool wszystkie : {false, true}) {
        SCOPED_TRACE(wszystkie ? "every area closed" : "one area closed");
        testy::TymczasowyKorzen k;
        testy::Zamykanie z;
        const fs::path p = tabelaNaDysku(k.korzen);
        const fs::path folder = p.parent_path();
        fs::path indeks;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".NTX") indeks = e.path();
        ASSERT_FALSE(indeks.empty());
        ASSERT_GT(OTWORZZBIOR("TOWARY"), 0); // the journal made: the appends make no file
        const std::string opis = testy::tekstZDziecka([&] {
            PULAZBIOROW().zamknijWszystkie();
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit r {};
            r.rlim_cur = r.rlim_max = fs::file_size(indeks);
            ::setrlimit(RLIMIT_FSIZE, &r);
            int zlapanych = 0;
            // Each row is appended in its own open of the table and left in the area's buffer;
            // the guard's close writes it, with its key, until a key needs a page the limit
            // leaves no room for.
            for (int i = 0; i < 60; ++i) {
                try {
                    if (OTWORZZBIOR("TOWARY", Wartosc("NAZWA")) <= 0) return std::string("nie otwarto");
                    struct Zamkniecie {
                        bool wszystkie;
                        ~Zamkniecie()
                        {
                            if (wszystkie)
                                PULAZBIOROW().zamknijWszystkie();
                            else
                                ZAMKNIJZBIOR();
                        }
                    } zamkniecie{wszystkie};
                    RECAPPEND();
                    biezacyObszar().ustawPole("NAZWA", Wartosc("nowy " + std::to_string(i)));
                    throw std::runtime_error("przerwano");
                } catch (const std::runtime_error& e) {
                    if (std::string(e.what()) != "przerwano") return std::string(e.what());
                    ++zlapanych;
                }
            }
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            return "złapanych " + std::to_string(zlapanych);
        });
        EXPECT_EQ(opis, "złapanych 60");
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        ASSERT_GT(OTWORZZBIOR("TOWARY", Wartosc("NAZWA")), 0);
        int stare = 0;
        for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin())
            if (biezacyObszar().pole("NAZWA").tekst().rfind("towar ", 0) == 0) ++stare;
        EXPECT_EQ(stare, 20);
        PULAZBIOROW().zamknijWszystkie();
    }
}

} // namespace testy_pelny_dysk
