// The office lock file on a share that fails: one I/O error (or a full folder) at each step of a
// take, a give-back and a replacement. Whatever step fails, the lock that stood stays as it was,
// a lock this run made is whole or gone, nothing of a refused take is left beside the archive,
// and the reason is said in Polish. A link at the lock's path is never written or read through.

#include "BledyDysku.h"
#include "LockFile.h"
#include "OpisBledu.h"
#include "PlikiTestow.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <sys/stat.h>

namespace testy_blokada_biura {

using namespace jx;
namespace fs = std::filesystem;
using jx::testy::BledyDysku;
using jx::testy::czytajPlik;
using jx::testy::zapiszZFolderami;
using W = LockFile::Wziecie::Wynik;

namespace {

std::set<std::string> nazwyW(const fs::path& folder)
{
    std::set<std::string> n;
    for (const auto& p : fs::directory_iterator(folder))
        n.insert(p.path().filename().string());
    return n;
}

LockFile komputer(const std::string& host)
{
    LockFile l = LockFile::nowy();
    l.host = host;
    return l;
}

// What stood at the lock's path before the step, and what the step was.
enum class Stoi { Nic, CudzaB, WlasnaA, Pusta };
enum class Krok { Wez, Oddaj, ZastapWidziana, ZastapZmieniona };

struct Przypadek {
    const char* opis;
    Stoi stoi;
    Krok krok;
};

const Przypadek PRZYPADKI[] = {
    {"a take where B's lock stands", Stoi::CudzaB, Krok::Wez},
    {"a take where no lock stands", Stoi::Nic, Krok::Wez},
    {"a give-back of B's lock by A", Stoi::CudzaB, Krok::Oddaj},
    {"a give-back of A's own lock", Stoi::WlasnaA, Krok::Oddaj},
    {"B's lock replaced by A as asked", Stoi::CudzaB, Krok::ZastapWidziana},
    {"B's lock replaced by A, asked about another", Stoi::CudzaB, Krok::ZastapZmieniona},
    {"an empty lock replaced by A as asked", Stoi::Pusta, Krok::ZastapWidziana},
};

// One step of A on the lock in a folder of its own, with the call numbered `ktora` failing;
// the calls it made.
int sprawdzKrok(const Przypadek& p, bool bezDowiazan, int ktora, int blad)
{
    QTemporaryDir tmp;
    const fs::path folder = tmp.path().toStdString();
    const std::string blokada = (folder / "Firma.lck").string();
    LockFile a = komputer("kompA"), b = komputer("kompB"), c = komputer("kompC");
    std::string przed; // the bytes of the lock that stood
    if (p.stoi == Stoi::CudzaB || p.stoi == Stoi::WlasnaA) {
        EXPECT_EQ((p.stoi == Stoi::CudzaB ? b : a).wez(blokada).wynik, W::Wziety);
        przed = czytajPlik(blokada);
    } else if (p.stoi == Stoi::Pusta) {
        zapiszZFolderami(blokada, "");
    }
    const std::string widziany = p.krok == Krok::ZastapZmieniona ? c.tekst() : przed;

    BledyDysku dysk(folder.string(), "Firma.lck", ktora, blad, bezDowiazan);
    LockFile::Wziecie w;
    bool oddana = false;
    switch (p.krok) {
    case Krok::Wez:
        w = a.wez(blokada);
        break;
    case Krok::Oddaj:
        oddana = a.oddaj(blokada);
        break;
    case Krok::ZastapWidziana:
    case Krok::ZastapZmieniona:
        w = a.zastap(blokada, widziany);
        break;
    }
    const int wywolania = dysk.wywolania();
    const bool zawiodl = dysk.zawiodl();
    SCOPED_TRACE(std::string(p.opis) + (bezDowiazan ? ", no links" : "") + ", call " + std::to_string(ktora) +
                 (zawiodl ? " failed" : ""));

    // Only the lock's own name is left in the folder, or nothing.
    const auto nazwy = nazwyW(folder);
    EXPECT_TRUE(nazwy.empty() || nazwy == std::set<std::string>{"Firma.lck"}) << ::testing::PrintToString(nazwy);
    const bool stoiTeraz = fs::exists(blokada);
    const std::string teraz = stoiTeraz ? czytajPlik(blokada) : std::string();
    const bool aMa = p.krok == Krok::Oddaj ? false : w.wynik == W::Wziety;
    if (aMa) EXPECT_EQ(teraz, a.tekst());
    if (w.wynik == W::Blad && p.krok != Krok::Oddaj) {
        EXPECT_EQ(w.blad, opisBleduSystemu(blad));
    }
    switch (p.stoi) {
    case Stoi::CudzaB:
        // B's lock is taken over only by A as asked; otherwise it stays, byte for byte.
        if (!aMa) {
            EXPECT_TRUE(stoiTeraz);
            EXPECT_EQ(teraz, przed);
        }
        if (p.krok == Krok::Oddaj) EXPECT_FALSE(oddana);
        if (p.krok == Krok::ZastapZmieniona) EXPECT_FALSE(aMa);
        if (p.krok == Krok::Wez) EXPECT_NE(w.wynik, W::Wziety);
        break;
    case Stoi::WlasnaA:
        // A's own lock is gone when given back, or stands whole.
        EXPECT_EQ(oddana, !stoiTeraz);
        if (stoiTeraz) EXPECT_EQ(teraz, przed);
        break;
    case Stoi::Nic:
        // A has it whole, or nothing stands.
        if (!aMa) EXPECT_FALSE(stoiTeraz) << teraz;
        break;
    case Stoi::Pusta:
        if (!aMa) {
            EXPECT_TRUE(stoiTeraz);
            EXPECT_EQ(teraz, "");
        }
        break;
    }
    if (!zawiodl && ktora == 0) {
        // Without a fault each step does what it is for.
        if (p.krok == Krok::Wez) EXPECT_EQ(w.wynik, p.stoi == Stoi::Nic ? W::Wziety : W::Zajety);
        if (p.krok == Krok::Oddaj) EXPECT_EQ(oddana, p.stoi == Stoi::WlasnaA);
        if (p.krok == Krok::ZastapWidziana) EXPECT_EQ(w.wynik, W::Wziety);
        if (p.krok == Krok::ZastapZmieniona) EXPECT_EQ(w.wynik, W::Zajety);
    }
    return wywolania;
}

} // namespace

TEST(BlokadaBiura, OneFailedCallAtAnyStepLeavesTheLockThatStoodAndNothingBeside)
{
    for (const auto& p : PRZYPADKI) {
        for (const bool bezDowiazan : {false, true}) {
            const int wszystkie = sprawdzKrok(p, bezDowiazan, 0, EIO);
            ASSERT_GT(wszystkie, 0) << p.opis;
            for (int ktora = 1; ktora <= wszystkie; ++ktora)
                for (const int blad : {EIO, ENOSPC})
                    sprawdzKrok(p, bezDowiazan, ktora, blad);
        }
    }
}

// A link at the lock's path (planted, or left by another program) is never followed: a save is
// refused, a take finds a lock there that it cannot read, and the file it points to stays as it was.
TEST(BlokadaBiura, ALinkAtTheLocksPathIsNeverWrittenOrReadThrough)
{
    QTemporaryDir tmp;
    const fs::path folder = tmp.path().toStdString();
    const fs::path cel = folder / "inny.txt";
    zapiszZFolderami(cel, "host=obcy\nuuid=u\ndate=01.12.2026 08:00:00\n");
    const fs::path blokada = folder / "Firma.lck";
    fs::create_symlink(cel, blokada);
    const LockFile a = komputer("kompA");
    EXPECT_FALSE(a.save(blokada.string()));
    EXPECT_TRUE(fs::is_symlink(blokada));
    const auto w = a.wez(blokada.string());
    EXPECT_EQ(w.wynik, W::Zajety);
    ASSERT_TRUE(w.posiadacz.has_value());
    EXPECT_TRUE(w.posiadacz->uszkodzony());
    EXPECT_EQ(czytajPlik(cel), "host=obcy\nuuid=u\ndate=01.12.2026 08:00:00\n");
    // Taken over as asked: the link goes, its target stays.
    EXPECT_EQ(a.zastap(blokada.string(), w.tekst).wynik, W::Wziety);
    EXPECT_FALSE(fs::is_symlink(blokada));
    EXPECT_EQ(LockFile::load(blokada.string())->uuid, a.uuid);
    EXPECT_EQ(czytajPlik(cel), "host=obcy\nuuid=u\ndate=01.12.2026 08:00:00\n");
    EXPECT_EQ(nazwyW(folder), (std::set<std::string>{"Firma.lck", "inny.txt"}));
}

// A pipe or a folder at the lock's path is no lock: a take never waits on it (a pipe would hold
// a read until someone writes), and is refused naming what stands there; nothing is removed.
TEST(BlokadaBiura, APipeOrAFolderAtTheLocksPathIsToldForWhatItIsAndNeverWaitedOn)
{
    struct Przypadek {
        const char* opis;
        std::function<void(const fs::path&)> postaw;
        const char* powod;
    };
    const Przypadek przypadki[] = {
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "w miejscu pliku blokady jest plik specjalny (na przykład potok), a nie zwykły plik"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "w miejscu pliku blokady jest folder"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QTemporaryDir tmp;
        const fs::path blokada = fs::path(tmp.path().toStdString()) / "Firma.lck";
        p.postaw(blokada);
        const LockFile a = komputer("kompA");
        const auto w = a.wez(blokada.string());
        EXPECT_EQ(w.wynik, W::Blad);
        EXPECT_EQ(w.blad, p.powod);
        std::string powod;
        EXPECT_EQ(LockFile::czytaj(blokada.string(), &powod), std::optional<std::string>(""));
        EXPECT_EQ(powod, p.powod);
        EXPECT_TRUE(fs::exists(fs::symlink_status(blokada)));
    }
}

// A computer's name in a lock written by a system in its ANSI code page reads with its letters;
// one in UTF-8 stays as it is.
TEST(BlokadaBiura, AComputersNameInCp1250ReadsWithItsLetters)
{
    for (const std::string& host : {std::string("Ksi\xEAgowa"), std::string("Ksi\xC4\x99gowa")}) {
        const auto l = LockFile::zTekstu("host=" + host + "\nuuid=u\ndate=01.12.2026 08:00:00\n");
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->host, "Ksi\xC4\x99gowa");
        EXPECT_FALSE(l->uszkodzony());
    }
}

} // namespace testy_blokada_biura
