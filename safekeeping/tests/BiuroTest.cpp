// Office mode over temporary program folders: folder sources in place, zip archives on a
// disk and on a local FTPS server (started by the tests) taken out into the working copy and
// returned, with the lock file beside the archive.

#include "Data.h"
#include "Biuro.h"
#include "ArchiwaMiesiecyOdmowione.h"
#include "BledyDysku.h"
#include "FirmaWBiurzeInfo.h"
#include "FtpsClient.h"
#include "KatalogiProgramu.h"
#include "KopiaRobocza.h"
#include "LockFile.h"
#include "OknoDanychLokalnych.h"
#include "OknoOczekiwania.h"
#include "PlikUstawien.h"
#include "PelnyDysk.h"
#include "PlikiTestow.h"
#include "SkryptowanyRozmowca.h"
#include "TabelaFirmy.h"
#include "Ustawienia.h"
#include "Zip.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace testy_biuro {

using namespace jx;
namespace fs = std::filesystem;
using jx::testy::czytajPlik;
using jx::testy::stanFolderu;
using jx::testy::tabelaFirmy;
using jx::testy::uszkodzeniaFirmy;
using jx::testy::zapiszZFolderami;
using jx::testy::zawartoscFolderu;

namespace {

using Z = ZmiennePubliczne;
using testy::SkryptowanyRozmowca;
using testy::ZakonczenieProgramu;

std::map<std::string, std::string> zawartoscArchiwum(const fs::path& archiwum)
{
    QTemporaryDir tmp;
    const fs::path cel = fs::path(tmp.path().toStdString()) / "x";
    UNZIP(archiwum, cel);
    return zawartoscFolderu(cel);
}

std::string binarne()
{
    std::string t;
    for (int i = 0; i < 256 * 300; ++i)
        t.push_back(static_cast<char>((i * 7) % 256));
    return t;
}

// A company's data: tables, a year folder, a binary file.
std::map<std::string, std::string> danePoczatkowe()
{
    static const std::string firma = tabelaFirmy("Firma", "5260250274");
    return {{"Kontrola.dbf", "kontrola"},
            {"Tabele/FIRMA.DBF", "firma"},
            {"2026/FIRMA.DBF", firma},
            {"2026/DZIENNIK.DBF", binarne()}};
}

// A program folder with the office folder; the company archive made from the given data.
struct Biuro_ {
    QTemporaryDir tmp;
    fs::path program;
    Biuro_()
    {
        program = tmp.path().toStdString();
        Z::wyczysc();
        Biuro::resetuj();
        FirmaWBiurzeInfo::resetuj();
        Z::ustaw("KatalogProgramu", program.string());
        Z::ustaw("gFirma", "");
        Z::ustaw("lPominCheckInFirmy", false);
        fs::create_directories(program / "Biuro");
        Ustawienia::ustawKatalog((program / "Rdzen/JX/Ustawienia").string());
        Ustawienia::zapomnij();
    }
    ~Biuro_()
    {
        Biuro::resetuj();
        Biuro::ustawOdswiezanieSciezek({});
        Z::wyczysc();
        Ustawienia::zapomnij();
    }
    fs::path archiwum(const std::string& nazwa, const std::map<std::string, std::string>& pliki)
    {
        const fs::path zrodlo = program / "zrodlo" / nazwa;
        for (const auto& [n, t] : pliki)
            zapiszZFolderami(zrodlo / n, t);
        const fs::path a = program / "Biuro" / (nazwa + ".zip");
        ZIP(a, zrodlo, FormatArchiwum::Zip);
        fs::remove_all(zrodlo);
        return a;
    }
    // The company's archive in an office folder of its own (under the program folder).
    fs::path archiwumW(const std::string& folder, const std::string& nazwa,
                       const std::map<std::string, std::string>& pliki)
    {
        const fs::path a = archiwum(nazwa, pliki);
        const fs::path cel = program / folder / (nazwa + ".zip");
        fs::create_directories(cel.parent_path());
        fs::copy_file(a, cel); // the folder may be another disk
        fs::remove(a);
        return cel;
    }
    fs::path kopia(const std::string& nazwa) const { return program / "BiuroLokalne" / nazwa; }
    // A copy an earlier run of the office archive "Biuro/<name>.zip" left: it records that archive.
    void kopiaArchiwum(const std::string& nazwa) const
    {
        KopiaRobocza::zapiszZrodlo(kopia(nazwa).string(), (program / "Biuro" / (nazwa + ".zip")).string());
    }
};

// Answers the local-data window with the button of the given text once it shows.
void odpowiedzOknuBiura(const QString& przycisk)
{
    QTimer::singleShot(10, [przycisk] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == OknoDanychLokalnych::NAZWA && w->isVisible()) {
                for (auto* b : w->findChildren<QPushButton*>())
                    if (b->text() == przycisk) b->click();
                return;
            }
        odpowiedzOknuBiura(przycisk);
    });
}

// Answers the local-data window with the button of the given text whenever it shows, for as long
// as it lives.
class OdpowiedziOknuBiura {
public:
    explicit OdpowiedziOknuBiura(const QString& przycisk)
    {
        QObject::connect(&zegar_, &QTimer::timeout, [przycisk] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == OknoDanychLokalnych::NAZWA && w->isVisible())
                    for (auto* b : w->findChildren<QPushButton*>())
                        if (b->text() == przycisk) b->click();
        });
        zegar_.start(10);
    }

private:
    QTimer zegar_;
};

// The question about a lock found beside the company's archive (a killed run's, another computer's).
std::string pytanieOBlokadzie(const std::string& firma, const std::string& host)
{
    return "Dane firmy \"" + firma + "\" zostały już otwarte na komputerze \"" + host +
           "\".\r\nDane wprowadzone na innym komputerze, a nie zatwierdzone mogą zostać utracone.\r\nCzy mimo to "
           "chcesz otworzyć firmę?";
}

const char* const PYTANIE_O_BLOKADE_OBCA =
    "Dane firmy \"Firma\" zostały już otwarte na komputerze \"inny-komputer\".\r\n"
    "Dane wprowadzone na innym komputerze, a nie zatwierdzone mogą zostać "
    "utracone.\r\nCzy mimo to chcesz otworzyć firmę?";

std::string pytanieOZapis(const std::string& srodek)
{
    return "Wersja danych została zmieniona w między czasie, lub ktoś może edytować dane. Twoje dane mogą zostać "
           "utracone, lub możesz nadpisać dane. \r\n" +
           srodek +
           "\r\n\r\nCzy chcesz nadpisać dane na serwerze swoimi danymi?\r\n\r\nTak - dane na serwerze zostaną "
           "nadpisane, ale inna osoba pracująca równolegle na tych danych może je nadpisać.\r\nNie - dane na "
           "serwerze nie zostaną nadpisane, dane zmienione lokalnie zostaną utracone.";
}

LockFile obcaBlokada()
{
    LockFile l;
    l.host = "inny-komputer";
    l.uuid = "obcy-uuid";
    l.date = "01.12.2026 08:00:00";
    return l;
}

} // namespace

TEST(Biuro, CheckOutOfAFolderSourcePointsTheDataRootAtIt)
{
    struct Przypadek {
        std::string zrodlo; // {T}: the temporary folder
        bool przyjete;
        std::string korzen, firma, uzytkownik;
    };
    const Przypadek przypadki[] = {
        {"FirmaA", true, "{T}/Biuro/FirmaA/", "FirmaA", ""},
        {"jan@FirmaA", true, "{T}/Biuro/FirmaA/", "FirmaA", "jan"},
        {"{T}/Inne/Firma B", true, "{T}/Inne/Firma B/", "Firma B", ""},
        {"\"{T}/Inne/Firma B/\"", true, "{T}/Inne/Firma B/", "Firma B", ""},
        {"", false, "", "", ""},
        {"..", false, "", "", ""},
        {".", false, "", "", ""},
        {"Brak", false, "", "", ""},                        // no such company folder
        {"ftp://jan:x@127.0.0.1/Firma", false, "", "", ""}, // a server folder cannot be worked on in place
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.zrodlo);
        Biuro_ b;
        const std::string t = b.program.string();
        auto zamien = [&](std::string s) {
            for (auto poz = s.find("{T}"); poz != std::string::npos; poz = s.find("{T}"))
                s.replace(poz, 3, t);
            return s;
        };
        fs::create_directories(b.program / "Biuro/FirmaA");
        fs::create_directories(b.program / "Inne/Firma B");
        int odswiezenia = 0;
        Biuro::ustawOdswiezanieSciezek([&] { ++odswiezenia; });

        if (p.przyjete) {
            Biuro::checkOut(zamien(p.zrodlo), false);
            EXPECT_EQ(Z::pobierz("KatalogKorzenia").jakoTekst(), zamien(p.korzen));
            EXPECT_EQ(Z::pobierz("gFirma").jakoTekst(), p.firma);
            EXPECT_EQ(Biuro::uzytkownik(), p.uzytkownik);
            EXPECT_EQ(odswiezenia, 1); // the program's folders are recomputed last
            EXPECT_FALSE(Biuro::oLockFile().has_value());
            // Nothing goes back for a folder: its data were changed in place.
            Biuro::checkIn();
            EXPECT_TRUE(fs::is_directory(zamien(p.korzen)));
            Biuro::zachowajInformacje();
            EXPECT_EQ(FirmaWBiurzeInfo::ileZapisow(), 1);
        } else {
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, "Program zatrzymany");
            EXPECT_THROW(Biuro::checkOut(zamien(p.zrodlo), false), ZakonczenieProgramu);
            EXPECT_EQ(Z::pobierz("gFirma").jakoTekst(), "");
            EXPECT_EQ(odswiezenia, 0);
        }
    }
}

TEST(Biuro, ZipArchiveRoundTripsByteForByteAndTheLockGoes)
{
    struct Przypadek {
        std::string zrodlo; // {T}: the temporary folder
        std::string uzytkownik;
    };
    const Przypadek przypadki[] = {
        {"Firma.zip", ""},
        {"anna@Firma.ZIP", "anna"},
        {"\"{T}/Biuro/Firma.zip\"", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.zrodlo);
        Biuro_ b;
        std::string zrodlo = p.zrodlo;
        if (auto poz = zrodlo.find("{T}"); poz != std::string::npos) zrodlo.replace(poz, 3, b.program.string());
        auto dane = danePoczatkowe();
        const fs::path archiwum = b.archiwum("Firma", dane);
        const fs::path archiwumWlasciwe =
            p.zrodlo.find(".ZIP") != std::string::npos ? b.program / "Biuro/Firma.ZIP" : archiwum;
        if (archiwumWlasciwe != archiwum) fs::rename(archiwum, archiwumWlasciwe);
        const fs::path blokada = archiwumWlasciwe.parent_path() / "Firma.lck";

        Biuro::checkOut(zrodlo, false);
        EXPECT_EQ(Z::pobierz("gFirma").jakoTekst(), "Firma");
        EXPECT_EQ(Z::pobierz("KatalogKorzenia").jakoTekst(), b.kopia("Firma").string() + "/");
        EXPECT_EQ(Z::pobierz("gFirmaZrodlo").jakoTekst(), archiwumWlasciwe.string());
        EXPECT_EQ(Biuro::uzytkownik(), p.uzytkownik);
        EXPECT_EQ(zawartoscFolderu(b.kopia("Firma")), dane);
        // The lock beside the archive is this run's, and held open and locked until check-in.
        const auto lock = LockFile::load(blokada.string());
        ASSERT_TRUE(lock.has_value());
        ASSERT_TRUE(Biuro::oLockFile().has_value());
        EXPECT_EQ(lock->uuid, Biuro::oLockFile()->uuid);
        EXPECT_FALSE(lock->host.empty());
        EXPECT_TRUE(Biuro::trzymaBlokade());
        const int fd = ::open(blokada.c_str(), O_RDONLY);
        EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        ::close(fd);

        // Work: a changed table, a new file, a removed one.
        dane["Tabele/FIRMA.DBF"] = "firma po zmianie";
        dane["2026/NOWY.DBF"] = binarne().substr(100);
        dane.erase("Kontrola.dbf");
        zapiszZFolderami(b.kopia("Firma") / "Tabele/FIRMA.DBF", dane["Tabele/FIRMA.DBF"]);
        zapiszZFolderami(b.kopia("Firma") / "2026/NOWY.DBF", dane["2026/NOWY.DBF"]);
        fs::remove(b.kopia("Firma") / "Kontrola.dbf");

        Biuro::checkIn();
        EXPECT_EQ(zawartoscArchiwum(archiwumWlasciwe), dane);
        EXPECT_FALSE(fs::exists(b.kopia("Firma")));
        EXPECT_FALSE(fs::exists(blokada));
        EXPECT_FALSE(Biuro::trzymaBlokade());
    }
}

TEST(Biuro, AnotherComputersLockIsAskedAboutWithATimedQuestionThatSaysNoOnTimeOut)
{
    for (const bool tak : {false, true}) {
        SCOPED_TRACE(tak);
        Biuro_ b;
        const fs::path archiwum = b.archiwum("Firma", danePoczatkowe());
        const fs::path blokada = b.program / "Biuro/Firma.lck";
        ASSERT_TRUE(obcaBlokada().save(blokada.string()));
        SkryptowanyRozmowca rozmowca;
        // The scripted "no" is what the question gives by itself when its time runs out.
        rozmowca.oczekuj(RodzajKomunikatu::PytanieNaCzas, PYTANIE_O_BLOKADE_OBCA, tak);
        if (!tak) {
            rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, "Program zatrzymany");
            EXPECT_THROW(Biuro::checkOut("Firma.zip", false), ZakonczenieProgramu);
            EXPECT_EQ(LockFile::load(blokada.string())->uuid, "obcy-uuid");
            EXPECT_FALSE(fs::exists(b.kopia("Firma")));
        } else {
            Biuro::checkOut("Firma.zip", false);
            EXPECT_EQ(LockFile::load(blokada.string())->uuid, Biuro::oLockFile()->uuid);
            EXPECT_NE(Biuro::oLockFile()->uuid, "obcy-uuid");
        }
        ASSERT_FALSE(rozmowca.pokazane.empty());
        EXPECT_GT(rozmowca.pokazane.front().czasSekund, 0);
    }
}

// The program's date format for the texts a test spells out; the one before comes back after.
class SeparatorDatyTestu {
public:
    explicit SeparatorDatyTestu(const std::string& s) : poprzedni_(separatorDaty()) { ustawSeparatorDaty(s); }
    ~SeparatorDatyTestu() { ustawSeparatorDaty(poprzedni_); }

private:
    std::string poprzedni_;
};

TEST(Biuro, CheckInKeepsAnotherComputersLockWhateverTheAnswer)
{
    const SeparatorDatyTestu myslnik("-");
    struct Przypadek {
        const char* opis;
        bool obca; // another computer took the lock during the run; else the lock was deleted
        bool tak;  // the answer to the write-back question
    };
    const Przypadek przypadki[] = {
        {"obca, tak", true, true},
        {"obca, nie", true, false},
        {"brak, tak", false, true},
        {"brak, nie", false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Biuro_ b;
        const auto dane = danePoczatkowe();
        const fs::path archiwum = b.archiwum("Firma", dane);
        const fs::path blokada = b.program / "Biuro/Firma.lck";
        Biuro::checkOut("Firma.zip", false);
        zapiszZFolderami(b.kopia("Firma") / "Tabele/FIRMA.DBF", "zmienione");
        // Someone removed the lock during the run, another computer may have written its own.
        fs::remove(blokada);
        if (p.obca) {
            ASSERT_TRUE(obcaBlokada().save(blokada.string()));
        }

        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPytania(pytanieOZapis(p.obca ? "Dane na serwerze są teraz otwarte na komputerze "
                                                       "inny-komputer.\r\nDane zostały pobrane 01-12-2026 08:00:00 "
                                                       "(według zegara komputera \"inny-komputer\")"
                                                     : "Nie można ustalić, która wersja została otwarta ostatnio na "
                                                       "serwerze."),
                                p.tak);
        Biuro::checkIn();
        auto oczekiwane = dane;
        if (p.tak) oczekiwane["Tabele/FIRMA.DBF"] = "zmienione";
        EXPECT_EQ(zawartoscArchiwum(archiwum), oczekiwane);
        EXPECT_FALSE(fs::exists(b.kopia("Firma")));
        if (p.obca) {
            EXPECT_EQ(LockFile::load(blokada.string())->uuid, "obcy-uuid");
        } else {
            EXPECT_FALSE(fs::exists(blokada));
        }
    }
}

TEST(Biuro, AFailedWriteBackIsReportedAndKeepsTheWorkingCopyAndTheLock)
{
    Biuro_ b;
    const fs::path archiwum = b.archiwum("Firma", danePoczatkowe());
    Biuro::checkOut("Firma.zip", false);
    // The archive's place became a folder: nothing can be written there.
    fs::remove(archiwum);
    fs::create_directories(archiwum / "zajete");
    SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia("Nie można zapisać danych firmy na serwerze. Nie można zapisać pliku " +
                                  archiwum.string() +
                                  ": w miejscu pliku jest folder. Dane pozostaną na komputerze i zostaną "
                                  "zaproponowane przy następnym otwarciu firmy.");
    Biuro::checkIn();
    EXPECT_TRUE(fs::exists(b.kopia("Firma") / "Tabele/FIRMA.DBF"));
    EXPECT_TRUE(fs::exists(b.program / "Biuro/Firma.lck"));
}

// A check-in onto a full office folder says the disk is full; the archive, the working copy and
// the lock stay, and no part of the new archive is left.
TEST(Biuro, ACheckInOntoAFullDiskSaysSoAndKeepsEverything)
{
    Biuro_ b;
    const fs::path folder = b.program / "pelny";
    testy::PelnyDysk dysk(folder, 256 * 1024);
    if (!dysk.gotowy()) GTEST_SKIP() << dysk.powod;
    const auto dane = danePoczatkowe();
    const fs::path archiwum = b.archiwumW("pelny", "Firma", dane);
    Biuro::checkOut(archiwum.string(), false);
    const fs::path kopia = b.kopia("Firma");
    zapiszZFolderami(kopia / "2026/SKANY.DBF", testy::losoweBajty(1 << 20));
    {
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia("Nie można zapisać danych firmy na serwerze. Nie można zapisać pliku " +
                                      archiwum.string() +
                                      ": brak miejsca na dysku (dane do spakowania zajmują 2 MB). Dane pozostaną na "
                                      "komputerze i zostaną zaproponowane przy następnym otwarciu firmy.");
        Biuro::checkIn();
    }
    EXPECT_EQ(zawartoscArchiwum(archiwum), dane);
    EXPECT_EQ(czytajPlik(kopia / "2026/SKANY.DBF").size(), 1u << 20);
    EXPECT_TRUE(fs::exists(folder / "Firma.lck"));
    EXPECT_FALSE(fs::exists(folder / ".Firma.zip.tmp"));
}

TEST(Biuro, ADamagedArchiveIsRefusedAndNothingIsWrittenBack)
{
    Biuro_ b;
    const fs::path archiwum = b.archiwum("Firma", danePoczatkowe());
    std::string uszkodzone = czytajPlik(archiwum);
    uszkodzone.resize(uszkodzone.size() / 2);
    zapiszZFolderami(archiwum, uszkodzone);
    // A working copy left by an earlier run, whose data the user chooses to replace.
    zapiszZFolderami(b.kopia("Firma") / "Tabele/FIRMA.DBF", "stare dane");
    b.kopiaArchiwum("Firma");
    odpowiedzOknuBiura("Dane z serwera");
    SkryptowanyRozmowca rozmowca;
    rozmowca.oczekuj(
        RodzajKomunikatu::BladKrytyczny,
        "Nie można rozpakować danych firmy \"Firma\". Archiwum jest uszkodzone: brak zakończenia archiwum zip.");
    EXPECT_THROW(Biuro::checkOut("Firma.zip", false), ZakonczenieProgramu);
    // The earlier copy is untouched, and an exit that still came to the check-in writes nothing.
    EXPECT_EQ(czytajPlik(b.kopia("Firma") / "Tabele/FIRMA.DBF"), "stare dane");
    Biuro::checkIn();
    EXPECT_EQ(czytajPlik(archiwum), uszkodzone);
}

TEST(Biuro, AnExistingWorkingCopyIsOfferedReusedOrReplaced)
{
    struct Przypadek {
        const char* opis;
        bool ponownie; // "-i": the copy may be used without asking
        QString przycisk;
        bool zatrzymany;
        bool zDanychArchiwum;
    };
    const Przypadek przypadki[] = {
        {"-i", true, "", false, false},
        {"Dane lokalne", false, "Dane lokalne", false, false},
        {"Dane z serwera", false, "Dane z serwera", false, true},
        {"Przerwij", false, "Przerwij", true, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Biuro_ b;
        const auto dane = danePoczatkowe();
        b.archiwum("Firma", dane);
        zapiszZFolderami(b.kopia("Firma") / "Tabele/FIRMA.DBF", "lokalne");
        zapiszZFolderami(b.kopia("Firma") / "Stary.txt", "tylko lokalnie");
        zapiszZFolderami(b.kopia("Firma") / "Pomoc.lck", "zostaje");
        b.kopiaArchiwum("Firma");
        if (!p.przycisk.isEmpty()) odpowiedzOknuBiura(p.przycisk);
        if (p.zatrzymany) {
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, "Program zatrzymany");
            EXPECT_THROW(Biuro::checkOut("Firma.zip", false), ZakonczenieProgramu);
            // This run's lock stays, so the next start asks about it.
            EXPECT_EQ(LockFile::load((b.program / "Biuro/Firma.lck").string())->uuid, Biuro::oLockFile()->uuid);
            continue;
        }
        Biuro::checkOut("Firma.zip", p.ponownie);
        auto oczekiwane = p.zDanychArchiwum ? dane
                                            : std::map<std::string, std::string>{{"Tabele/FIRMA.DBF", "lokalne"},
                                                                                 {"Stary.txt", "tylko lokalnie"}};
        oczekiwane["Pomoc.lck"] = "zostaje"; // lock files of the copy are never emptied out
        EXPECT_EQ(zawartoscFolderu(b.kopia("Firma")), oczekiwane);
        EXPECT_TRUE(fs::exists(b.program / "Biuro/Firma.lck"));
    }
}

// "Dane z serwera" killed at every step of the swap: the copy is the old data or the server's,
// each whole (beside the copy while the swap is under way), and the next start with "-i"
// followed by the check-in writes one of them back whole.
TEST(Biuro, ACheckOutKilledAtAnyStepOfTheSwapLeavesOneWholeCopyForTheNextCheckIn)
{
    struct Zabity {}; // no std::exception: nothing of the check-out catches it, as nothing survives a kill
    auto serwera = danePoczatkowe();
    for (int i = 0; i < 12; ++i)
        serwera["2025/T" + std::to_string(i) + ".DBF"] = "serwer " + std::to_string(i);
    serwera["Wersja.xml"] = "<wersja/>";
    const std::map<std::string, std::string> lokalne{{"Kontrola.dbf", "lokalna"},
                                                     {"Tabele/FIRMA.DBF", "lokalne"},
                                                     {"2025/FIRMA.DBF", danePoczatkowe().at("2026/FIRMA.DBF")},
                                                     {"2024/STARY.DBF", "tylko lokalnie"},
                                                     {"2025/T0.DBF", "lokalne 0"},
                                                     {"Pomoc.lck", "zostaje"}};
    auto nowe = serwera;
    nowe["Pomoc.lck"] = "zostaje"; // the copy's lock files go along into the new data
    const auto przygotuj = [&](Biuro_& b) {
        b.archiwum("Firma", serwera);
        for (const auto& [n, t] : lokalne)
            zapiszZFolderami(b.kopia("Firma") / n, t);
        b.kopiaArchiwum("Firma");
    };

    // The steps of a whole swap.
    std::vector<std::string> punkty;
    {
        Biuro_ b;
        przygotuj(b);
        KopiaRobocza::ustawPunktKontrolny([&](const std::string& p) { punkty.push_back(p); });
        odpowiedzOknuBiura("Dane z serwera");
        Biuro::checkOut("Firma.zip", false);
        KopiaRobocza::ustawPunktKontrolny({});
        EXPECT_EQ(zawartoscFolderu(b.kopia("Firma")), nowe);
    }
    ASSERT_EQ(punkty,
              (std::vector<std::string>{"rozpakowana", "znacznik", "blokada", "odlozona", "wprowadzona", "usunieta"}));

    for (std::size_t n = 0; n < punkty.size(); ++n) {
        SCOPED_TRACE(punkty[n]);
        Biuro_ b;
        przygotuj(b);
        std::size_t licznik = 0;
        KopiaRobocza::ustawPunktKontrolny([&](const std::string&) {
            if (licznik++ == n) throw Zabity{};
        });
        odpowiedzOknuBiura("Dane z serwera");
        EXPECT_THROW(Biuro::checkOut("Firma.zip", false), Zabity);
        KopiaRobocza::ustawPunktKontrolny({});
        const fs::path kopia = b.kopia("Firma");
        const fs::path stara = kopia.parent_path() / ".Firma.poprzednia";
        // Whichever folder holds it, the old data are whole until the new are in place (their
        // lock file may have gone ahead into the new data).
        auto teraz = zawartoscFolderu(fs::exists(kopia) ? kopia : stara);
        teraz.emplace("Pomoc.lck", "zostaje");
        EXPECT_TRUE(teraz == lokalne || teraz == nowe);
        EXPECT_EQ(KopiaRobocza::cala(kopia.string()), n == 0);

        // The next start with "-i" asks about the killed run's lock, then the user ends the run.
        const auto zabitego = LockFile::load((b.program / "Biuro/Firma.lck").string());
        ASSERT_TRUE(zabitego.has_value());
        Biuro::resetuj();
        {
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekuj(RodzajKomunikatu::PytanieNaCzas, pytanieOBlokadzie("Firma", zabitego->host), true);
            Biuro::checkOut("Firma.zip", true);
        }
        // Killed before the marker, the old data stay; after it, the swap is completed.
        const auto oczekiwane = n == 0 ? lokalne : nowe;
        EXPECT_EQ(zawartoscFolderu(kopia), oczekiwane);
        std::vector<std::string> obok;
        for (const auto& e : fs::directory_iterator(kopia.parent_path()))
            // The holds of the copy and of its archive on this computer are lock files that stay.
            if (e.path().filename() != "Firma" && e.path().extension() != ".uzywana" &&
                e.path().filename() != ".Firma.zrodlo")
                obok.push_back(e.path().filename().string());
        EXPECT_TRUE(obok.empty()) << testing::PrintToString(obok);
        Biuro::checkIn();
        EXPECT_EQ(zawartoscArchiwum(b.program / "Biuro/Firma.zip"), oczekiwane);
        EXPECT_FALSE(fs::exists(kopia));
    }
}

// A check-in killed while it removes the copy leaves no part of it: the next start with "-i"
// takes the archive just written, whole.
TEST(Biuro, ACheckInKilledWhileRemovingTheCopyLeavesNothingOfItInPlace)
{
    struct Zabity {};
    Biuro_ b;
    b.archiwum("Firma", danePoczatkowe());
    Biuro::checkOut("Firma.zip", false);
    zapiszZFolderami(b.kopia("Firma") / "Tabele/FIRMA.DBF", "po pracy");
    auto poPracy = danePoczatkowe();
    poPracy["Tabele/FIRMA.DBF"] = "po pracy";
    KopiaRobocza::ustawPunktKontrolny([](const std::string& p) {
        if (p == "odsunieta") throw Zabity{};
    });
    EXPECT_THROW(Biuro::checkIn(), Zabity);
    KopiaRobocza::ustawPunktKontrolny({});
    EXPECT_FALSE(fs::exists(b.kopia("Firma")));
    EXPECT_EQ(zawartoscArchiwum(b.program / "Biuro/Firma.zip"), poPracy);

    const auto zabitego = LockFile::load((b.program / "Biuro/Firma.lck").string());
    ASSERT_TRUE(zabitego.has_value());
    Biuro::resetuj();
    {
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekuj(RodzajKomunikatu::PytanieNaCzas, pytanieOBlokadzie("Firma", zabitego->host), true);
        Biuro::checkOut("Firma.zip", true);
    }
    EXPECT_EQ(zawartoscFolderu(b.kopia("Firma")), poPracy);
    EXPECT_FALSE(fs::exists(b.kopia("Firma").parent_path() / ".Firma.usuwana"));
    Biuro::checkIn();
    EXPECT_EQ(zawartoscArchiwum(b.program / "Biuro/Firma.zip"), poPracy);
}

// A check-in killed while it packed leaves the archive writer's temporary file beside the office
// archive; the next check-out removes it once the company is this run's, unless a writer still
// holds it.
TEST(Biuro, TheTemporaryArchiveOfAKilledCheckInIsRemovedAtTheNextCheckOut)
{
    for (const bool trzymany : {false, true}) {
        SCOPED_TRACE(trzymany ? "held by a writer" : "left by a killed one");
        Biuro_ b;
        b.archiwum("Firma", danePoczatkowe());
        Biuro::checkOut("Firma.zip", false);
        const fs::path tymczasowy = b.program / "Biuro/.Firma.zip.tmp";
        zapiszZFolderami(tymczasowy, "PK\x03\x04 w połowie");
        const int fd = ::open(tymczasowy.c_str(), O_RDONLY);
        if (trzymany) {
            ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        }
        const auto zabitego = LockFile::load((b.program / "Biuro/Firma.lck").string());
        ASSERT_TRUE(zabitego.has_value());
        Biuro::resetuj();
        {
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekuj(RodzajKomunikatu::PytanieNaCzas, pytanieOBlokadzie("Firma", zabitego->host), true);
            Biuro::checkOut("Firma.zip", true);
        }
        EXPECT_EQ(fs::exists(tymczasowy), trzymany);
        ::close(fd);
    }
}

// The record of a copy's archive is written beside it and renamed over: one killed before the
// rename leaves the new file, which the next check-out removes; the record in place still holds.
TEST(Biuro, AHalfWrittenRecordOfTheCopysArchiveIsGoneAtTheNextCheckOut)
{
    Biuro_ b;
    b.archiwum("Firma", danePoczatkowe());
    zapiszZFolderami(b.kopia("Firma") / "Tabele/FIRMA.DBF", "lokalne");
    b.kopiaArchiwum("Firma");
    const fs::path nowy = b.program / "BiuroLokalne/.Firma.zrodlo.nowy";
    zapiszZFolderami(nowy, "/inne/biu");
    Biuro::checkOut("Firma.zip", true);
    EXPECT_FALSE(fs::exists(nowy));
    EXPECT_EQ(czytajPlik(b.kopia("Firma") / "Tabele/FIRMA.DBF"), "lokalne");
    EXPECT_EQ(KopiaRobocza::zrodlo(b.kopia("Firma").string()), (b.program / "Biuro/Firma.zip").string());
}

// The copy's record of its archive is never read or written through a link: a linked record is
// no record, and a link where the new record is written goes, its target untouched.
TEST(Biuro, TheCopysRecordIsNeverReadOrWrittenThroughALink)
{
    Biuro_ b;
    b.archiwum("Firma", danePoczatkowe());
    zapiszZFolderami(b.kopia("Firma") / "Tabele/FIRMA.DBF", "lokalne");
    const fs::path cudzy = b.program / "cudzy.txt";
    zapiszZFolderami(cudzy, (b.program / "Biuro/Firma.zip").string());
    const fs::path rekord = b.program / "BiuroLokalne/.Firma.zrodlo";
    fs::create_symlink(cudzy, rekord);
    EXPECT_EQ(KopiaRobocza::zrodlo(b.kopia("Firma").string()), std::nullopt);
    fs::remove(rekord);

    const fs::path nowy = b.program / "BiuroLokalne/.Firma.zrodlo.nowy";
    fs::create_symlink(cudzy, nowy);
    KopiaRobocza::zapiszZrodlo(b.kopia("Firma").string(), "/biuro/Firma.zip");
    EXPECT_EQ(czytajPlik(cudzy), (b.program / "Biuro/Firma.zip").string());
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(rekord)));
    EXPECT_EQ(KopiaRobocza::zrodlo(b.kopia("Firma").string()), std::optional<std::string>("/biuro/Firma.zip"));
}

// A copy that cannot be moved aside is marked before it is removed in place: a removal killed
// half-way leaves nothing that a later "-i" takes for the company's data.
TEST(Biuro, ACopyRemovedInPlaceAndKilledHalfWayIsNeverTakenByALaterStart)
{
    struct Zabity {};
    Biuro_ b;
    b.archiwum("Firma", danePoczatkowe());
    Biuro::checkOut("Firma.zip", false);
    zapiszZFolderami(b.kopia("Firma") / "Tabele/FIRMA.DBF", "po pracy");
    auto poPracy = danePoczatkowe();
    poPracy["Tabele/FIRMA.DBF"] = "po pracy";
    const fs::path usuwana = b.program / "BiuroLokalne/.Firma.usuwana";
    KopiaRobocza::ustawPunktKontrolny([&](const std::string& p) {
        // Something in the way of the move aside, then the kill while the copy is half removed.
        if (p == "odsuwanie") zapiszZFolderami(usuwana / "zajete", "x");
        if (p == "oznaczona") {
            fs::remove(b.kopia("Firma") / "Tabele/FIRMA.DBF");
            throw Zabity{};
        }
    });
    EXPECT_THROW(Biuro::checkIn(), Zabity);
    KopiaRobocza::ustawPunktKontrolny({});
    EXPECT_EQ(zawartoscArchiwum(b.program / "Biuro/Firma.zip"), poPracy);
    ASSERT_TRUE(fs::exists(b.kopia("Firma") / "2026/DZIENNIK.DBF")); // the partial copy
    EXPECT_FALSE(KopiaRobocza::cala(b.kopia("Firma").string()));

    const auto zabitego = LockFile::load((b.program / "Biuro/Firma.lck").string());
    ASSERT_TRUE(zabitego.has_value());
    Biuro::resetuj();
    {
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekuj(RodzajKomunikatu::PytanieNaCzas, pytanieOBlokadzie("Firma", zabitego->host), true);
        Biuro::checkOut("Firma.zip", true);
    }
    // The archive's data, whole: the partial copy was not taken.
    EXPECT_EQ(zawartoscFolderu(b.kopia("Firma")), poPracy);
    EXPECT_TRUE(KopiaRobocza::cala(b.kopia("Firma").string()));
    Biuro::checkIn();
    EXPECT_EQ(zawartoscArchiwum(b.program / "Biuro/Firma.zip"), poPracy);
    EXPECT_FALSE(fs::exists(b.kopia("Firma")));
}

// A copy whose swap is under way is never packed back: the archive and the copy stay.
TEST(Biuro, ACopyMarkedAsBeingSwappedIsNotWrittenBack)
{
    Biuro_ b;
    const auto dane = danePoczatkowe();
    b.archiwum("Firma", dane);
    Biuro::checkOut("Firma.zip", false);
    const fs::path znacznik = b.kopia("Firma").parent_path() / ".Firma.zamiana";
    zapiszZFolderami(znacznik, "[Zamiana]\n");
    fs::remove(b.kopia("Firma") / "2026/DZIENNIK.DBF");
    {
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia("Dane firmy na tym komputerze nie są kompletne, więc nie zostały zapisane na "
                                      "serwerze. Dane pozostaną na komputerze.");
        Biuro::checkIn();
    }
    EXPECT_EQ(zawartoscArchiwum(b.program / "Biuro/Firma.zip"), dane);
    EXPECT_TRUE(fs::exists(b.kopia("Firma")));
    EXPECT_TRUE(fs::exists(b.program / "Biuro/Firma.lck"));
}

// Two clients of one surname from two office folders. The copy a killed run of one left is never
// taken for the other's data: not at a "-i" start, not in the local-data window, not at the other's
// check-in. The user is told whose copy it is, and it waits for its own archive.
TEST(Biuro, ACopyLeftByOneOfficeArchiveIsNeverCheckedInOverAnotherOfTheSameName)
{
    Biuro_ b;
    auto daneA = danePoczatkowe();
    daneA["Tabele/FIRMA.DBF"] = "Kowalski A, NIP 111";
    auto daneB = danePoczatkowe();
    daneB["Tabele/FIRMA.DBF"] = "Kowalski B, NIP 222";
    const fs::path a = b.archiwumW("biuroA", "Kowalski", daneA);
    const fs::path bb = b.archiwumW("biuroB", "Kowalski", daneB);

    // A is opened and worked on; the program is killed before its check-in.
    Biuro::checkOut(a.string(), false);
    const fs::path kopiaA = Z::pobierz("KatalogKorzenia").jakoTekst();
    zapiszZFolderami(kopiaA / "Tabele/FIRMA.DBF", "praca A");
    auto pracaA = daneA;
    pracaA["Tabele/FIRMA.DBF"] = "praca A";
    Biuro::resetuj();

    const std::string komunikat = "Na tym komputerze są dane firmy \"Kowalski\" z archiwum \"" + a.string() +
                                  "\", które nie zostały w nim zapisane. Firma z archiwum \"" + bb.string() +
                                  "\" zostanie otwarta z danych tego archiwum, a tamte dane zostaną zaproponowane "
                                  "przy otwarciu firmy z archiwum \"" +
                                  a.string() + "\".";
    for (const bool ponownie : {true, false}) {
        SCOPED_TRACE(ponownie ? "-i" : "bez -i");
        Biuro::resetuj();
        Z::ustaw("gFirma", "");
        {
            // Without "-i" no local-data window shows: B has no copy of its own.
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujPowiadomienia(komunikat);
            Biuro::checkOut(bb.string(), ponownie);
        }
        const fs::path kopiaB = Z::pobierz("KatalogKorzenia").jakoTekst();
        EXPECT_NE(kopiaB, kopiaA);
        EXPECT_EQ(Z::pobierz("gFirma").jakoTekst(), "Kowalski");
        EXPECT_EQ(zawartoscFolderu(kopiaB), daneB);
        Biuro::checkIn();
        EXPECT_EQ(zawartoscArchiwum(bb), daneB);
        EXPECT_FALSE(fs::exists(kopiaB));
        // A's work waits on this computer, A's archive as it was.
        EXPECT_EQ(zawartoscFolderu(kopiaA), pracaA);
        EXPECT_EQ(zawartoscArchiwum(a), daneA);
    }

    // B is opened once more, worked on and killed too: now each has a copy waiting.
    Biuro::resetuj();
    Z::ustaw("gFirma", "");
    {
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPowiadomienia(komunikat);
        Biuro::checkOut(bb.string(), true);
    }
    const fs::path kopiaB = Z::pobierz("KatalogKorzenia").jakoTekst();
    zapiszZFolderami(kopiaB / "Tabele/FIRMA.DBF", "praca B");
    auto pracaB = daneB;
    pracaB["Tabele/FIRMA.DBF"] = "praca B";

    // Each opened again with "-i" takes its own copy (after the question about its killed run's
    // lock), A first, so that B's copy is found after A's has gone.
    const auto otworzPoZabitym = [&](const fs::path& archiwum) {
        Biuro::resetuj();
        Z::ustaw("gFirma", "");
        const auto zabitego = LockFile::load((archiwum.parent_path() / "Kowalski.lck").string());
        ASSERT_TRUE(zabitego.has_value());
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekuj(RodzajKomunikatu::PytanieNaCzas, pytanieOBlokadzie("Kowalski", zabitego->host), true);
        Biuro::checkOut(archiwum.string(), true);
    };
    otworzPoZabitym(a);
    EXPECT_EQ(fs::path(Z::pobierz("KatalogKorzenia").jakoTekst()), kopiaA);
    Biuro::checkIn();
    EXPECT_EQ(zawartoscArchiwum(a), pracaA);
    EXPECT_EQ(zawartoscArchiwum(bb), daneB);
    EXPECT_FALSE(fs::exists(kopiaA));
    otworzPoZabitym(bb);
    EXPECT_EQ(fs::path(Z::pobierz("KatalogKorzenia").jakoTekst()), kopiaB);
    Biuro::checkIn();
    EXPECT_EQ(zawartoscArchiwum(bb), pracaB);
    EXPECT_EQ(zawartoscArchiwum(a), pracaA);
    EXPECT_FALSE(fs::exists(kopiaB));
}

// A copy an earlier version left records no archive: the user is asked whether it is this
// archive's data, "Nie" the default; "Nie" leaves it as it is and opens the archive's data.
TEST(Biuro, ACopyWithoutItsArchiveRecordedIsOfferedOnlyWithAQuestion)
{
    for (const bool tak : {false, true}) {
        SCOPED_TRACE(tak);
        Biuro_ b;
        const auto dane = danePoczatkowe();
        const fs::path archiwum = b.archiwumW("biuroB", "Kowalski", dane);
        const std::map<std::string, std::string> lokalne{{"Tabele/FIRMA.DBF", "nie wiadomo czyje"},
                                                         {"2026/FIRMA.DBF", dane.at("2026/FIRMA.DBF")},
                                                         {"2026/DZIENNIK.DBF", "stare"}};
        for (const auto& [n, t] : lokalne)
            zapiszZFolderami(b.kopia("Kowalski") / n, t);
        const std::string pytanie =
            "Na tym komputerze odnaleziono dane firmy \"Kowalski\" w folderze \"" + b.kopia("Kowalski").string() +
            "\" (liczba plików: 3, dane z: " + dataNajnowszegoPliku(b.kopia("Kowalski").string()) +
            "), ale nie wiadomo, z którego archiwum pochodzą.\r\nCzy są to dane firmy z archiwum \"" +
            archiwum.string() +
            "\"?\r\n\r\nTak - dane zostaną użyte dla tego archiwum.\r\nNie - dane pozostaną na komputerze bez "
            "zmian, a firma zostanie otwarta z danych archiwum.";
        {
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujPytania(pytanie, tak);
            Biuro::checkOut(archiwum.string(), true);
            ASSERT_FALSE(rozmowca.pokazane.empty());
            EXPECT_TRUE(rozmowca.pokazane.front().domyslnieNie);
        }
        std::string korzen = Z::pobierz("KatalogKorzenia").jakoTekst();
        korzen.pop_back(); // the data root ends with "/"
        const fs::path kopia = korzen;
        EXPECT_EQ(kopia == b.kopia("Kowalski"), tak);
        EXPECT_EQ(zawartoscFolderu(kopia), tak ? lokalne : dane);
        Biuro::checkIn();
        EXPECT_EQ(zawartoscArchiwum(archiwum), tak ? lokalne : dane);
        // Not taken, the copy stays as it was.
        EXPECT_EQ(fs::exists(b.kopia("Kowalski")), !tak);
        if (!tak) {
            EXPECT_EQ(zawartoscFolderu(b.kopia("Kowalski")), lokalne);
        }
    }
}

// A check-in writes a copy only into the archive it came from.
TEST(Biuro, ACheckInWritesACopyOnlyIntoItsOwnArchive)
{
    struct Przypadek {
        const char* opis;
        std::optional<std::string> zapis; // what the copy records; nullopt: nothing
    };
    const Przypadek przypadki[] = {{"inne archiwum", std::string("/inne/biuro/Firma.zip")},
                                   {"brak zapisu", std::nullopt}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Biuro_ b;
        const auto dane = danePoczatkowe();
        const fs::path archiwum = b.archiwum("Firma", dane);
        Biuro::checkOut("Firma.zip", false);
        const std::string kopia = Z::pobierz("KatalogKorzenia").jakoTekst();
        zapiszZFolderami(fs::path(kopia) / "Tabele/FIRMA.DBF", "zmienione");
        KopiaRobocza::zapiszZrodlo(kopia, p.zapis.value_or(""));
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia(
            p.zapis ? "Dane firmy na tym komputerze pochodzą z archiwum \"" + *p.zapis +
                          "\", więc nie zostały zapisane w archiwum \"" + archiwum.string() +
                          "\". Dane pozostaną na komputerze."
                    : "Nie wiadomo, z którego archiwum pochodzą dane firmy na tym komputerze, więc nie zostały "
                      "zapisane w archiwum \"" +
                          archiwum.string() + "\". Dane pozostaną na komputerze.");
        Biuro::checkIn();
        EXPECT_EQ(zawartoscArchiwum(archiwum), dane);
        EXPECT_EQ(czytajPlik(fs::path(kopia) / "Tabele/FIRMA.DBF"), "zmienione");
    }
}

// The archive written anew with the same entries and one more: other bytes, the same company.
static void przepakuj(const fs::path& a)
{
    QTemporaryDir tmp;
    const fs::path z = fs::path(tmp.path().toStdString()) / "z";
    UNZIP(a, z);
    zapiszZFolderami(z / "2026" / "INNY.DBF", "zmiana z innego komputera");
    ZIP(a, z, FormatArchiwum::Zip);
}

// The check-in reads whose data the office archive holds as it is now, and whose the working copy
// holds, and writes the copy back only over the same company's data (or an archive that names no
// company yet, or none at all): another company's, a copy whose company cannot be named, or an
// archive that cannot be read keep the archive, the copy and the lock as they are, and say why.
TEST(Biuro, ACheckInWritesOnlyOverTheSameCompanysData)
{
    const std::string kowalskiB = tabelaFirmy("Kowalski B", "5261040828");
    const std::string kowalskiA = tabelaFirmy("Kowalski A", "7740001454");
    struct Przypadek {
        std::string opis;
        std::string archiwumFirma;                                            // the archive's 2026/FIRMA.DBF ("" none)
        std::function<void(const fs::path& rok, const fs::path& obok)> kopia; // what becomes of the copy's 2026
        std::function<void(const fs::path& archiwum)> archiwum;               // and of the archive since
        std::string niepowodzenie; // "{K}": the copy's folder, "{A}": the archive's full path; "" written
    };
    const std::string obca = "Na tym komputerze w folderze \"{K}\" są dane firmy Kowalski A, NIP 7740001454, a "
                             "archiwum \"{A}\" zawiera dane firmy Kowalski B, NIP 5261040828, więc dane nie zostały "
                             "w nim zapisane. Dane pozostaną na komputerze.";
    const std::string nieznana = "Nie można ustalić, której firmy dane są na tym komputerze w folderze \"{K}\", a "
                                 "archiwum \"{A}\" zawiera dane firmy Kowalski B, NIP 5261040828, więc dane nie "
                                 "zostały w nim zapisane. Dane pozostaną na komputerze.";
    const std::string bezFirmy = "Na tym komputerze w folderze \"{K}\" są dane firmy Kowalski A, NIP 7740001454, a "
                                 "nie można ustalić, której firmy dane zawiera archiwum \"{A}\", więc dane nie "
                                 "zostały w nim zapisane. Dane pozostaną na komputerze.";
    const auto firma = [](const std::string& t) {
        return [t](const fs::path& rok, const fs::path&) { zapiszZFolderami(rok / "FIRMA.DBF", t); };
    };
    std::vector<Przypadek> przypadki{
        {"the same company under a new name",
         kowalskiB,
         firma(tabelaFirmy("Kowalski B nowa nazwa", "526-104-08-28")),
         {},
         ""},
        {"another company's data", kowalskiB, firma(kowalskiA), {}, obca},
        // An archive without a NIP that still has the bytes this run unpacked is the copy's own
        // (a company whose data entry is finished in this run gets its NIP only now).
        {"an archive that names no company, as unpacked", tabelaFirmy("", ""), firma(kowalskiA), {}, ""},
        {"an archive without a company table, as unpacked", "", firma(kowalskiA), {}, ""},
        {"an archive whose company has no NIP, as unpacked", tabelaFirmy("Kowalski", ""), firma(kowalskiA), {}, ""},
        // Changed since the check-out, an archive holding a year's data whose company cannot be
        // proved may be anybody's.
        {"an archive that names no company, rewritten since", tabelaFirmy("", ""), firma(kowalskiA),
         [](const fs::path& a) { przepakuj(a); }, bezFirmy},
        {"an archive without a company table, rewritten since", "", firma(kowalskiA),
         [](const fs::path& a) { przepakuj(a); }, bezFirmy},
        {"an archive whose company has no NIP, rewritten since", tabelaFirmy("Kowalski", ""), firma(kowalskiA),
         [](const fs::path& a) { przepakuj(a); },
         "Na tym komputerze w folderze \"{K}\" są dane firmy Kowalski A, NIP 7740001454, a archiwum \"{A}\" zawiera "
         "dane firmy Kowalski, bez numeru NIP; bez numerów NIP obu firm nie można potwierdzić, że to ta sama "
         "firma, więc dane nie zostały w nim zapisane. Dane pozostaną na komputerze."},
        {"a copy whose company has no NIP, of the archive's name",
         kowalskiB,
         firma(tabelaFirmy("Kowalski B", "")),
         {},
         "Na tym komputerze w folderze \"{K}\" są dane firmy Kowalski B, bez numeru NIP, a archiwum \"{A}\" zawiera "
         "dane firmy Kowalski B, NIP 5261040828; bez numerów NIP obu firm nie można potwierdzić, że to ta sama "
         "firma, więc dane nie zostały w nim zapisane. Dane pozostaną na komputerze."},
        {"the archive removed since the check-out", kowalskiB, firma(kowalskiA),
         [](const fs::path& a) { fs::remove(a); }, ""},
        {"the archive damaged since the check-out", kowalskiB, firma(kowalskiB),
         [](const fs::path& a) { fs::resize_file(a, fs::file_size(a) - 30); },
         "Nie można zapisać danych firmy na serwerze. Nie można odczytać archiwum \"{A}\", aby sprawdzić, której "
         "firmy dane zawiera: Archiwum jest uszkodzone: brak zakończenia archiwum zip. Dane pozostaną na komputerze "
         "i zostaną zaproponowane przy następnym otwarciu firmy."},
        {"another company's archive put in its place", kowalskiA, firma(tabelaFirmy("Kowalski A", "7740001454")),
         [&](const fs::path& a) {
             const fs::path z = a.parent_path() / "z";
             zapiszZFolderami(z / "2026" / "FIRMA.DBF", kowalskiB);
             ZIP(a, z, FormatArchiwum::Zip);
             fs::remove_all(z);
         },
         "Na tym komputerze w folderze \"{K}\" są dane firmy Kowalski A, NIP 7740001454, a archiwum \"{A}\" zawiera "
         "dane firmy Kowalski B, NIP 5261040828, więc dane nie zostały w nim zapisane. Dane pozostaną na "
         "komputerze."},
    };
    for (const auto& u : uszkodzeniaFirmy(kowalskiB))
        przypadki.push_back({std::string("the copy's company table: ") + u.opis, kowalskiB, u.zrob, {}, nieznana});
    // Another company's archive whose company table has been damaged since: it may be anybody's
    // and keeps what it holds. (A year's folder that is a link is not packed: such an archive holds
    // no year at all.)
    for (const auto& u : uszkodzeniaFirmy(kowalskiB)) {
        if (std::string(u.opis).find("year's folder") != std::string::npos) continue;
        const auto uszkodz = u.zrob;
        przypadki.push_back({std::string("the archive's company table: ") + u.opis, kowalskiB, firma(kowalskiA),
                             [uszkodz](const fs::path& a) {
                                 QTemporaryDir tmp;
                                 const fs::path z = fs::path(tmp.path().toStdString()) / "z";
                                 UNZIP(a, z);
                                 fs::create_directories(z.parent_path() / "obok");
                                 uszkodz(z / "2026", z.parent_path() / "obok");
                                 ZIP(a, z, FormatArchiwum::Zip);
                             },
                             bezFirmy});
    }
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Biuro_ b;
        std::map<std::string, std::string> dane{{"2026/DZIENNIK.DBF", "serwer"}};
        if (!p.archiwumFirma.empty()) dane["2026/FIRMA.DBF"] = p.archiwumFirma;
        const fs::path archiwum = b.archiwumW("biuroB", "Kowalski", dane);
        Biuro::checkOut(archiwum.string(), false);
        const fs::path kopia = b.kopia("Kowalski");
        zapiszZFolderami(kopia / "2026/DZIENNIK.DBF", "praca");
        fs::create_directories(b.program / "obok");
        p.kopia(kopia / "2026", b.program / "obok");
        if (p.archiwum) p.archiwum(archiwum);
        const bool jestArchiwum = fs::exists(archiwum);
        const std::string przed = jestArchiwum ? czytajPlik(archiwum) : "";
        const auto kopiaPrzed = stanFolderu(kopia);
        const auto zamien = [&](std::string t) {
            for (auto [z, na] : {std::pair<std::string, std::string>{"{K}", kopia.string()},
                                 {"{A}", KatalogiProgramu::pelnaSciezkaZrodla(archiwum.string())}})
                for (auto poz = t.find(z); poz != std::string::npos; poz = t.find(z))
                    t.replace(poz, z.size(), na);
            return t;
        };
        {
            SkryptowanyRozmowca rozmowca;
            if (!p.niepowodzenie.empty()) rozmowca.oczekujNiepowodzenia(zamien(p.niepowodzenie));
            Biuro::checkIn();
        }
        if (p.niepowodzenie.empty()) {
            EXPECT_EQ(zawartoscArchiwum(archiwum).at("2026/DZIENNIK.DBF"), "praca");
            EXPECT_FALSE(fs::exists(kopia));
        } else {
            EXPECT_EQ(fs::exists(archiwum), jestArchiwum);
            if (jestArchiwum) {
                EXPECT_EQ(czytajPlik(archiwum), przed);
            }
            EXPECT_EQ(stanFolderu(kopia), kopiaPrzed);
            const auto blokada = LockFile::load((archiwum.parent_path() / "Kowalski.lck").string());
            ASSERT_TRUE(blokada.has_value());
            EXPECT_EQ(blokada->uuid, Biuro::oLockFile()->uuid);
        }
    }
}

// A company whose data entry is not finished has no NIP (or has one only in the copy, typed in
// this run). A run of it killed while checked out leaves its copy: the next start takes that copy
// up again ("-i" or "Dane lokalne") and checks it in, as long as the archive still has the very
// bytes that copy was unpacked from. An archive rewritten since may be anybody's: the check-out
// stops, or, rewritten while the resumed run works, the check-in keeps archive and copy.
TEST(Biuro, AKilledRunOfACompanyWithoutANipResumesAndChecksIn)
{
    const std::string bezNipu = tabelaFirmy("Kowalski", "");
    struct Przypadek {
        const char* opis;
        std::string archiwumFirma; // the archive's 2026/FIRMA.DBF
        std::string kopiaFirma;    // the copy's, as the killed run left it
        bool ponownie;             // "-i", else "Dane lokalne" in the local-data window
        bool przedStartem;         // the archive rewritten (other bytes) before the next start
        bool wTrakcie;             // or while the resumed run works
        std::string komunikat;     // "{K}": the copy, "{A}": the archive; "" checked in
    };
    const std::string zatrzymany = "Na tym komputerze w folderze \"{K}\" są dane firmy Kowalski, bez numeru NIP, a "
                                   "archiwum \"{A}\" zawiera dane firmy Kowalski, bez numeru NIP. Dane pozostaną bez "
                                   "zmian. Program zatrzymany.";
    const std::string bezPotwierdzenia =
        "Na tym komputerze w folderze \"{K}\" są dane firmy Kowalski, bez numeru NIP, a archiwum \"{A}\" zawiera "
        "dane firmy Kowalski, bez numeru NIP; bez numerów NIP obu firm nie można potwierdzić, że to ta sama firma, "
        "więc dane nie zostały w nim zapisane. Dane pozostaną na komputerze.";
    const Przypadek przypadki[] = {
        {"no NIP on either side, -i", bezNipu, bezNipu, true, false, false, ""},
        {"no NIP on either side, local data", bezNipu, bezNipu, false, false, false, ""},
        {"the NIP typed into the copy only", bezNipu, tabelaFirmy("Kowalski", "5260250274"), true, false, false, ""},
        {"a company table that names nothing yet", tabelaFirmy("", ""), tabelaFirmy("", ""), true, false, false, ""},
        {"the archive rewritten before the next start", bezNipu, bezNipu, true, true, false, zatrzymany},
        {"the archive rewritten while the resumed run works", bezNipu, bezNipu, true, false, true, bezPotwierdzenia},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Biuro_ b;
        const std::map<std::string, std::string> dane{{"2026/FIRMA.DBF", p.archiwumFirma},
                                                      {"2026/DZIENNIK.DBF", "serwer"}};
        const fs::path archiwum = b.archiwum("Kowalski", dane);
        const fs::path kopia = b.kopia("Kowalski");
        const auto zamien = [&](std::string t) {
            for (auto [z, na] : {std::pair<std::string, std::string>{"{K}", kopia.string()},
                                 {"{A}", KatalogiProgramu::pelnaSciezkaZrodla(archiwum.string())}})
                for (auto poz = t.find(z); poz != std::string::npos; poz = t.find(z))
                    t.replace(poz, z.size(), na);
            return t;
        };
        // The run works on the copy and is killed: its lock stays, nothing of it in memory.
        Biuro::checkOut("Kowalski.zip", false);
        zapiszZFolderami(kopia / "2026/DZIENNIK.DBF", "praca");
        zapiszZFolderami(kopia / "2026/FIRMA.DBF", p.kopiaFirma);
        const auto zabitego = LockFile::load(archiwum.parent_path().string() + "/Kowalski.lck");
        ASSERT_TRUE(zabitego.has_value());
        Biuro::resetuj();
        Z::ustaw("gFirma", "");
        if (p.przedStartem) przepakuj(archiwum);
        const std::string przed = czytajPlik(archiwum);
        const auto praca = stanFolderu(kopia);

        std::optional<OdpowiedziOknuBiura> okno;
        if (!p.ponownie) okno.emplace("Dane lokalne");
        if (p.przedStartem) {
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, zamien(p.komunikat));
            EXPECT_THROW(Biuro::checkOut("Kowalski.zip", p.ponownie), ZakonczenieProgramu);
            EXPECT_EQ(czytajPlik(archiwum), przed);
            EXPECT_EQ(stanFolderu(kopia), praca);
            continue;
        }
        {
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekuj(RodzajKomunikatu::PytanieNaCzas, pytanieOBlokadzie("Kowalski", zabitego->host), true);
            Biuro::checkOut("Kowalski.zip", p.ponownie);
        }
        EXPECT_EQ(stanFolderu(kopia), praca);
        if (p.wTrakcie) przepakuj(archiwum);
        const std::string przedZapisem = czytajPlik(archiwum);
        {
            SkryptowanyRozmowca rozmowca;
            if (!p.komunikat.empty()) rozmowca.oczekujNiepowodzenia(zamien(p.komunikat));
            Biuro::checkIn();
        }
        if (p.komunikat.empty()) {
            EXPECT_EQ(zawartoscArchiwum(archiwum).at("2026/DZIENNIK.DBF"), "praca");
            EXPECT_EQ(zawartoscArchiwum(archiwum).at("2026/FIRMA.DBF"), p.kopiaFirma);
            EXPECT_FALSE(fs::exists(kopia));
        } else {
            EXPECT_EQ(czytajPlik(archiwum), przedZapisem);
            EXPECT_EQ(stanFolderu(kopia), praca);
        }
    }
}

// "Dane z serwera" for a company without a NIP, killed anywhere in the swap once the unpack is
// marked whole: the swap the next start completes records the bytes its copy came from, so that
// start takes the copy up and checks it in.
TEST(Biuro, ASwapOfACompanyWithoutANipKilledAfterItsMarkerLeavesACopyItsArchiveTakesBack)
{
    struct Zabity {};
    const std::string bezNipu = tabelaFirmy("Kowalski", "");
    for (const char* punkt : {"znacznik", "odlozona", "wprowadzona", "usunieta"}) {
        SCOPED_TRACE(punkt);
        Biuro_ b;
        b.archiwum("Kowalski", {{"2026/FIRMA.DBF", bezNipu}, {"2026/DZIENNIK.DBF", "serwer"}});
        const fs::path kopia = b.kopia("Kowalski");
        zapiszZFolderami(kopia / "2026/FIRMA.DBF", tabelaFirmy("", "")); // names nobody yet
        zapiszZFolderami(kopia / "2026/DZIENNIK.DBF", "lokalne");
        b.kopiaArchiwum("Kowalski");
        KopiaRobocza::ustawPunktKontrolny([&](const std::string& p) {
            if (p == punkt) throw Zabity{};
        });
        odpowiedzOknuBiura("Dane z serwera");
        EXPECT_THROW(Biuro::checkOut("Kowalski.zip", false), Zabity);
        KopiaRobocza::ustawPunktKontrolny({});
        const auto zabitego = LockFile::load((b.program / "Biuro/Kowalski.lck").string());
        ASSERT_TRUE(zabitego.has_value());
        Biuro::resetuj();
        Z::ustaw("gFirma", "");
        {
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekuj(RodzajKomunikatu::PytanieNaCzas, pytanieOBlokadzie("Kowalski", zabitego->host), true);
            Biuro::checkOut("Kowalski.zip", true);
        }
        EXPECT_EQ(czytajPlik(kopia / "2026/DZIENNIK.DBF"), "serwer");
        zapiszZFolderami(kopia / "2026/DZIENNIK.DBF", "praca");
        {
            SkryptowanyRozmowca rozmowca;
            Biuro::checkIn();
        }
        EXPECT_EQ(zawartoscArchiwum(b.program / "Biuro/Kowalski.zip").at("2026/DZIENNIK.DBF"), "praca");
        EXPECT_FALSE(fs::exists(kopia));
    }
}

// Company A's copy whose record names company B's archive of the same name (a record damaged, a
// folder renamed): the record is never taken on its word. The check-out of B stops before anything
// is changed, and a check-in of that copy leaves B's archive as it was; A's data stay on this
// computer and the user hears whose data and whose archive.
TEST(Biuro, ACopyWhoseRecordNamesAnotherCompanysArchiveNeverReachesIt)
{
    // Two companies of one name: another NIP each, or one of them without a NIP (a name proves
    // nothing, so neither may take the other's place).
    struct Para {
        const char* opis;
        std::string firmaA, nipA, firmaB, nipB;
        std::string opisA, opisB; // as the messages name them
        bool bezNipu;
    };
    const Para pary[] = {
        {"two NIPs", "Kowalski A", "7740001454", "Kowalski B", "5261040828", "Kowalski A, NIP 7740001454",
         "Kowalski B, NIP 5261040828", false},
        {"A without a NIP, the same name", "Kowalski", "", "Kowalski", "5261040828", "Kowalski, bez numeru NIP",
         "Kowalski, NIP 5261040828", true},
        {"B without a NIP, the same name", "Kowalski", "7740001454", "Kowalski", "", "Kowalski, NIP 7740001454",
         "Kowalski, bez numeru NIP", true},
        {"neither with a NIP, the same name", "Kowalski", "", "Kowalski", "", "Kowalski, bez numeru NIP",
         "Kowalski, bez numeru NIP", true},
    };
    for (const auto& para : pary) {
        SCOPED_TRACE(para.opis);
        Biuro_ b;
        const std::map<std::string, std::string> daneA{{"2026/FIRMA.DBF", tabelaFirmy(para.firmaA, para.nipA)},
                                                       {"2026/DZIENNIK.DBF", "A"}};
        const std::map<std::string, std::string> daneB{{"2026/FIRMA.DBF", tabelaFirmy(para.firmaB, para.nipB)},
                                                       {"2026/DZIENNIK.DBF", "B"}};
        const fs::path a = b.archiwumW("biuroA", "Kowalski", daneA);
        const fs::path bb = b.archiwumW("biuroB", "Kowalski", daneB);
        // A is opened and worked on; the program is killed; the copy's record then names B's archive.
        Biuro::checkOut(a.string(), false);
        const fs::path kopia = b.kopia("Kowalski");
        zapiszZFolderami(kopia / "2026/DZIENNIK.DBF", "praca A");
        Biuro::resetuj();
        KopiaRobocza::zapiszZrodlo(kopia.string(), bb.string());
        const auto pracaA = zawartoscFolderu(kopia);
        const std::string archiwumB = czytajPlik(bb);

        const std::string pelnaB = KatalogiProgramu::pelnaSciezkaZrodla(bb.string());
        const std::string zatrzymany = "Na tym komputerze w folderze \"" + kopia.string() + "\" są dane firmy " +
                                       para.opisA + ", a archiwum \"" + pelnaB + "\" zawiera dane firmy " + para.opisB +
                                       ". Dane pozostaną bez zmian. Program zatrzymany.";
        for (const bool ponownie : {true, false}) {
            SCOPED_TRACE(ponownie ? "-i" : "the local-data window");
            Biuro::resetuj();
            Z::ustaw("gFirma", "");
            // Whatever the window would be answered, nothing of either company's data may go.
            OdpowiedziOknuBiura odpowiedzi("Dane z serwera");
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, zatrzymany);
            EXPECT_THROW(Biuro::checkOut(bb.string(), ponownie), ZakonczenieProgramu);
            EXPECT_EQ(zawartoscFolderu(kopia), pracaA);
            EXPECT_EQ(czytajPlik(bb), archiwumB);
            EXPECT_FALSE(fs::exists(bb.parent_path() / "Kowalski.lck"));
        }

        // The run that holds B's archive with that copy as its data root, at its end.
        Biuro::resetuj();
        Z::ustaw("gFirma", "Kowalski");
        Z::ustaw("gFirmaZrodlo", bb.string());
        Z::ustaw("KatalogKorzenia", kopia.string() + "/");
        {
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujNiepowodzenia(
                "Na tym komputerze w folderze \"" + kopia.string() + "\" są dane firmy " + para.opisA +
                ", a archiwum \"" + pelnaB + "\" zawiera dane firmy " + para.opisB +
                (para.bezNipu ? "; bez numerów NIP obu firm nie można potwierdzić, że to ta sama firma"
                              : std::string()) +
                ", więc dane nie zostały w nim zapisane. Dane pozostaną na komputerze.");
            Biuro::checkIn();
        }
        EXPECT_EQ(czytajPlik(bb), archiwumB);
        EXPECT_EQ(zawartoscArchiwum(a), daneA);
        EXPECT_EQ(zawartoscFolderu(kopia), pracaA);
        Z::ustaw("gFirma", "");
        Z::ustaw("gFirmaZrodlo", "");
    }
}

// One office archive reached through a linked folder and by its own path is one archive: the same
// working copy, the same record, the same archive folders; a record an earlier version wrote
// through the link names it too.
TEST(Biuro, OneArchiveReachedThroughALinkedFolderIsOneArchive)
{
    for (const bool staryZapis : {false, true}) {
        SCOPED_TRACE(staryZapis ? "a record written through the link" : "a record of this version");
        Biuro_ b;
        const auto dane = danePoczatkowe();
        const fs::path archiwum = b.archiwumW("biuro", "Firma", dane);
        fs::create_directory_symlink(b.program / "biuro", b.program / "skrot");
        const fs::path przezDowiazanie = b.program / "skrot" / "Firma.zip";
        EXPECT_EQ(KatalogiProgramu::pelnaSciezkaZrodla(przezDowiazanie.string()), fs::canonical(archiwum).string());
        // An archive not made yet: the folder's links resolved, its own name kept.
        EXPECT_EQ(KatalogiProgramu::pelnaSciezkaZrodla((b.program / "skrot" / "Nowa.zip").string()),
                  (fs::canonical(b.program / "biuro") / "Nowa.zip").string());

        Biuro::checkOut(przezDowiazanie.string(), false);
        const std::string folder = KatalogiProgramu::folderFirmy();
        zapiszZFolderami(b.kopia("Firma") / "Tabele/FIRMA.DBF", "praca");
        if (staryZapis) KopiaRobocza::zapiszZrodlo(b.kopia("Firma").string(), przezDowiazanie.string());
        const auto zabitego = LockFile::load((b.program / "biuro" / "Firma.lck").string());
        ASSERT_TRUE(zabitego.has_value());

        // Opened again by the archive's own path: the copy is taken as this archive's, with no word
        // about another archive's data (only the killed run's lock is asked about).
        Biuro::resetuj();
        Z::ustaw("gFirma", "");
        {
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekuj(RodzajKomunikatu::PytanieNaCzas, pytanieOBlokadzie("Firma", zabitego->host), true);
            Biuro::checkOut(archiwum.string(), true);
        }
        EXPECT_EQ(Z::pobierz("KatalogKorzenia").jakoTekst(), b.kopia("Firma").string() + "/");
        EXPECT_EQ(KatalogiProgramu::folderFirmy(), folder);
        Biuro::checkIn();
        EXPECT_EQ(zawartoscArchiwum(archiwum).at("Tabele/FIRMA.DBF"), "praca");
        EXPECT_FALSE(fs::exists(b.kopia("Firma")));
    }
}

TEST(Biuro, AWorkingCopyHeldByAnotherRunStopsTheCheckOut)
{
    // A run of this very archive holds the archive's hold on this computer: refused.
    {
        Biuro_ b;
        b.archiwum("Firma", danePoczatkowe());
        Biuro::checkOut("Firma.zip", false);
        const fs::path kopia = Z::pobierz("KatalogKorzenia").jakoTekst();
        Biuro::resetuj();
        Z::ustaw("gFirma", "");
        LockFile::usun((b.program / "Biuro/Firma.lck").string());
        const fs::path hold = kopia.parent_path().parent_path() /
                              ("." + kopia.parent_path().filename().string() + "-" +
                               KatalogiProgramu::skrotZrodla(
                                   KatalogiProgramu::pelnaSciezkaZrodla((b.program / "Biuro/Firma.zip").string())) +
                               ".uzywana");
        const int fd = ::open(hold.c_str(), O_RDWR);
        ASSERT_GE(fd, 0) << hold;
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, "Program jest już otwarty dla wybranej firmy");
        EXPECT_THROW(Biuro::checkOut("Firma.zip", false), ZakonczenieProgramu);
        EXPECT_FALSE(fs::exists(b.program / "Biuro/Firma.lck"));
        ::close(fd);
    }
    // The copy named by the company is in use by a run that records no archive (no run of this
    // archive, which would hold the archive's hold): it stays untouched, and this archive opens in
    // a copy of its own.
    Biuro_ b;
    b.archiwum("Firma", danePoczatkowe());
    zapiszZFolderami(b.kopia("Firma") / "Tabele/INNA.DBF", "w użyciu");
    const int fd = ::open(b.kopia("Firma").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    {
        SkryptowanyRozmowca rozmowca;
        Biuro::checkOut("Firma.zip", false);
    }
    EXPECT_NE(Z::pobierz("KatalogKorzenia").jakoTekst(), b.kopia("Firma").string() + "/");
    EXPECT_EQ(zawartoscFolderu(b.kopia("Firma")),
              (std::map<std::string, std::string>{{"Tabele/INNA.DBF", "w użyciu"}}));
    Biuro::checkIn();
    EXPECT_EQ(zawartoscArchiwum(b.program / "Biuro/Firma.zip"), danePoczatkowe());
    ::close(fd);
}

TEST(Biuro, OfficeSettingsChooseTheOfficeFolderAndKeepTheCoreFolder)
{
    struct Przypadek {
        std::string ini;
        std::string biuro; // {T}
        bool lokalna;
    };
    const Przypadek przypadki[] = {
        {"", "{T}/Biuro", false},
        {"[Inne]\nUzywajZdalnegoKatalogu=tak\nZdalnyKatalogDanych=/srv/biuro\nPracujNaLokalnejKopiiDanych=tak\n",
         "/srv/biuro", true},
        {"[Inne]\nUzywajZdalnegoKatalogu=tak\nZdalnyKatalogDanych=\n", "{T}/Biuro", false},
        {"[Inne]\nUzywajZdalnegoKatalogu=TAK\nZdalnyKatalogDanych=/srv/biuro\nPracujNaLokalnejKopiiDanych=nie\n",
         "{T}/Biuro", false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.ini);
        Biuro_ b;
        if (!p.ini.empty()) zapiszZFolderami(Biuro::plikUstawienBiura(b.program.string()), p.ini);
        Z::ustaw("KatalogRdzenia", "rdzen/");
        Z::ustaw("gFirmaZrodlo", "Firma.zip");
        Z::ustaw("KatalogKorzenia", "korzen/");
        Biuro::odswiezSciezki();
        std::string biuro = p.biuro;
        if (biuro.rfind("{T}", 0) == 0) biuro.replace(0, 3, b.program.string());
        EXPECT_EQ(Z::pobierz("KatalogBiura").jakoTekst(), biuro);
        EXPECT_EQ(Z::pobierz("BiuroNaLokalnejKopiiDanych").jakoLogiczna(), p.lokalna);
        EXPECT_EQ(Z::pobierz("KatalogRdzenia").jakoTekst(), "rdzen/");
        EXPECT_EQ(Z::pobierz("KatalogKorzenia").jakoTekst(), "korzen/"); // a zip source keeps its data root
    }
}

// The office settings as an office leaves them after editing them by hand are read as written: a
// byte-order mark, CRLF, comments of either kind, a DOS end-of-file byte, names in any letter case,
// the folder's Polish letters in UTF-8, CP1250 or CP852.
TEST(Biuro, OfficeSettingsAreReadAsAnOfficeEditorLeavesThem)
{
    const std::string polska = "/srv/Ksi\xC4\x99gowo\xC5\x9B\xC4\x87"; // "Księgowość" in UTF-8
    struct Przypadek {
        const char* opis;
        std::string ini;
    };
    const Przypadek przypadki[] = {
        {"UTF-8", "[Inne]\nUzywajZdalnegoKatalogu=tak\nZdalnyKatalogDanych=" + polska + "\n"},
        {"a byte-order mark and CRLF",
         "\xEF\xBB\xBF[Inne]\r\nUzywajZdalnegoKatalogu=tak\r\nZdalnyKatalogDanych=" + polska + "\r\n"},
        {"comments of both kinds",
         "# biuro\n[Inne]\n; folder na serwerze\nUzywajZdalnegoKatalogu=tak\n  # stary: /srv/stare\n"
         "ZdalnyKatalogDanych=" + polska + "\n"},
        {"a DOS end-of-file byte",
         "[Inne]\r\nUzywajZdalnegoKatalogu=tak\r\nZdalnyKatalogDanych=" + polska + "\r\n\x1A"},
        {"names in other letter case",
         "[inne]\nuzywajzdalnegokatalogu=tak\nZDALNYKATALOGDANYCH=" + polska + "\n"},
        {"CP1250", "[Inne]\r\nUzywajZdalnegoKatalogu=tak\r\nZdalnyKatalogDanych=/srv/Ksi\xEAgowo\x9C\xE6\r\n"},
        {"CP852", "[Inne]\r\nUzywajZdalnegoKatalogu=tak\r\nZdalnyKatalogDanych=/srv/Ksi\xA9gowo\x98\x86\r\n"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Biuro_ b;
        zapiszZFolderami(Biuro::plikUstawienBiura(b.program.string()), p.ini);
        Z::ustaw("gFirmaZrodlo", "Firma.zip");
        Biuro::odswiezSciezki();
        EXPECT_EQ(Z::pobierz("KatalogBiura").jakoTekst(), polska);
    }
}

// Office settings that cannot be read (a folder in their place, a power cut's zeros, a line that
// is no setting) are no office at its defaults: the start is refused naming the file and why, no
// company is started in the program's own office folder, no lock is taken there.
TEST(Biuro, OfficeSettingsThatCannotBeReadRefuseTheStartNamingTheFile)
{
    struct Przypadek {
        const char* opis;
        std::function<void(const fs::path&)> postaw;
        std::string powod;
    };
    const Przypadek przypadki[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "x"); }, "w miejscu pliku jest folder"},
        {"zeros", [](const fs::path& p) { zapiszZFolderami(p, std::string(200, '\0')); },
         "jest uszkodzony: zawiera bajty zerowe"},
        {"a line that is no setting",
         [](const fs::path& p) { zapiszZFolderami(p, "[Inne]\nUzywajZdalnegoKatalogu=tak\n/srv/biuro\n"); },
         "jest uszkodzony: nie ma postaci pliku ustawień: wiersz 3 („/srv/biuro”) nie jest ani nagłówkiem sekcji w "
         "nawiasach kwadratowych, ani wpisem nazwa=wartość, ani komentarzem zaczynającym się od „;” lub „#”. "
         "Popraw lub usuń ten wiersz w edytorze tekstu"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Biuro_ b;
        const std::string plik = Biuro::plikUstawienBiura(b.program.string());
        p.postaw(plik);
        const auto przed = zawartoscFolderu(b.program);
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny,
                         odmowaPlikuUstawien(plik, p.powod) +
                             "\r\n\r\nNie wiadomo, w którym folderze biuro przechowuje dane firm, więc żadna firma "
                             "nie zostanie otwarta. Popraw ten plik albo przywróć go z kopii i uruchom program "
                             "ponownie. Program zatrzymany.");
        EXPECT_THROW(Biuro::checkOut("Firma.zip", false), ZakonczenieProgramu);
        EXPECT_EQ(zawartoscFolderu(b.program), przed);
        EXPECT_FALSE(fs::exists(b.program / "BiuroLokalne"));
    }
}

// The office folder the settings name that cannot be reached (a network disk not connected) is
// told with the folder and the settings file; no company is started anywhere.
TEST(Biuro, AnOfficeFolderThatCannotBeReachedIsNamedWithTheSettingsFile)
{
    Biuro_ b;
    const std::string plik = Biuro::plikUstawienBiura(b.program.string());
    const std::string folder = (b.program / "siec" / "Ksi\xC4\x99gowo\xC5\x9B\xC4\x87").string();
    zapiszZFolderami(plik, "[Inne]\r\nUzywajZdalnegoKatalogu=tak\r\nZdalnyKatalogDanych=" +
                               (b.program / "siec").string() + "/Ksi\xEAgowo\x9C\xE6\r\n");
    const auto przed = zawartoscFolderu(b.program);
    SkryptowanyRozmowca rozmowca;
    rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny,
                     "Nie można otworzyć folderu biura \"" + folder + "\" wskazanego w pliku ustawień \"" + plik +
                         "\" (nie ma takiego pliku ani folderu). Sprawdź, czy dysk z danymi biura jest dostępny, albo popraw "
                         "folder w ustawieniach biura. Program zatrzymany.");
    EXPECT_THROW(Biuro::checkOut("Firma.zip", false), ZakonczenieProgramu);
    EXPECT_EQ(zawartoscFolderu(b.program), przed);
    EXPECT_FALSE(fs::exists(b.program / "BiuroLokalne"));
    // Once the disk is there, the company opens from it.
    fs::create_directories(folder);
    SkryptowanyRozmowca dalej;
    EXPECT_NO_THROW(Biuro::checkOut("Firma.zip", false));
    EXPECT_TRUE(fs::exists(fs::path(folder) / "Firma.lck"));
}

TEST(Biuro, CompanyInformationIsStoredInOfficeModeExceptForAnFtpSource)
{
    Biuro_ b;
    Biuro::zachowajInformacje();
    EXPECT_EQ(FirmaWBiurzeInfo::ileZapisow(), 0);
    Z::ustaw("gFirma", "Firma");
    Z::ustaw("gFirmaZrodlo", "/biuro/Firma.zip");
    Biuro::zachowajInformacje();
    EXPECT_EQ(FirmaWBiurzeInfo::ileZapisow(), 1);
    EXPECT_EQ(FirmaWBiurzeInfo::ostatnieZrodlo(), "/biuro/Firma.zip");
    Z::ustaw("gFirmaZrodlo", "ftp://biuro:x@127.0.0.1/Firma.zip");
    Biuro::zachowajInformacje();
    EXPECT_EQ(FirmaWBiurzeInfo::ileZapisow(), 1);
}

TEST(Biuro, CheckInIsSkippedWhenAsked)
{
    Biuro_ b;
    b.archiwum("Firma", danePoczatkowe());
    Biuro::checkOut("Firma.zip", false);
    Z::ustaw("lPominCheckInFirmy", true);
    Biuro::checkIn();
    EXPECT_TRUE(fs::exists(b.kopia("Firma")));
    EXPECT_TRUE(fs::exists(b.program / "Biuro/Firma.lck"));
}

TEST(Biuro, TheLocalDataWindowDescribesBothSides)
{
    struct Przypadek {
        bool tabele; // the working copy has its Tabele folder
        int wysokosc;
    };
    for (const auto& p : {Przypadek{true, 230}, Przypadek{false, 270}}) {
        SCOPED_TRACE(p.tabele);
        Biuro_ b;
        b.archiwum("Firma", danePoczatkowe());
        zapiszZFolderami(b.kopia("Firma") / (p.tabele ? "Tabele/FIRMA.DBF" : "FIRMA.DBF"), "lokalne");
        zapiszZFolderami(b.kopia("Firma") / "Kontrola.dbf", "nie liczy się");
        zapiszZFolderami(b.kopia("Firma") / "FIRMA.NTX", "nie liczy się");
        b.kopiaArchiwum("Firma");
        int wysokosc = 0;
        QStringList napisy;
        std::function<void()> odczytaj = [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == OknoDanychLokalnych::NAZWA && w->isVisible()) {
                    wysokosc = w->height();
                    for (auto* l : w->findChildren<QLabel*>())
                        napisy << l->text();
                    for (auto* przycisk : w->findChildren<QPushButton*>())
                        if (przycisk->text() == "Dane lokalne") przycisk->click();
                    return;
                }
            QTimer::singleShot(10, odczytaj);
        };
        QTimer::singleShot(10, odczytaj);
        Biuro::checkOut("Firma.zip", false);
        EXPECT_EQ(wysokosc, p.wysokosc);
        EXPECT_TRUE(napisy.contains("Na lokalnym komputerze odnaleziono dane firmy \"Firma\","));
        EXPECT_TRUE(napisy.contains("Liczba plików: 4")); // the archive's files
        EXPECT_TRUE(napisy.contains("Liczba plików: 1")); // the copy's, without indexes and Kontrola.dbf
        EXPECT_EQ(napisy.contains("są niekompletne"), !p.tabele);
        EXPECT_EQ(napisy.filter("Dane z: ").size(), 2);
    }
}

TEST(Biuro, ACompanyWithoutAnArchiveYetStartsEmptyAndGetsItsArchiveAtCheckIn)
{
    Biuro_ b;
    Biuro::checkOut("Nowa.zip", false);
    EXPECT_TRUE(fs::is_directory(b.kopia("Nowa")));
    EXPECT_TRUE(fs::is_empty(b.kopia("Nowa")));
    zapiszZFolderami(b.kopia("Nowa") / "Tabele/FIRMA.DBF", "nowa firma");
    Biuro::checkIn();
    EXPECT_EQ(zawartoscArchiwum(b.program / "Biuro/Nowa.zip"),
              (std::map<std::string, std::string>{{"Tabele/FIRMA.DBF", "nowa firma"}}));
    EXPECT_FALSE(fs::exists(b.program / "Biuro/Nowa.lck"));
}

// A new company left as it started (nothing entered, or only empty folders) has nothing to check
// in: no archive is made of it (an archive of nothing could not be read back), the user is told
// so in Polish, the lock is given back and the empty copy goes; the next start begins it again.
TEST(Biuro, ANewCompanyLeftEmptyIsToldAndGetsNoArchive)
{
    for (const bool zFolderem : {false, true}) {
        SCOPED_TRACE(zFolderem ? "an empty folder in it" : "nothing in it");
        Biuro_ b;
        Biuro::checkOut("Nowa.zip", false);
        ASSERT_TRUE(fs::is_empty(b.kopia("Nowa")));
        if (zFolderem) fs::create_directories(b.kopia("Nowa") / "Tabele");
        {
            SkryptowanyRozmowca r;
            r.oczekujPowiadomienia("Firma \"Nowa\" nie zawiera jeszcze żadnych danych, więc nie utworzono jej "
                                   "archiwum \"" + (b.program / "Biuro/Nowa.zip").string() +
                                   "\". Przy następnym otwarciu firma zostanie rozpoczęta od nowa.");
            Biuro::checkIn();
        }
        EXPECT_FALSE(fs::exists(b.program / "Biuro/Nowa.zip"));
        EXPECT_FALSE(fs::exists(b.program / "Biuro/Nowa.lck"));
        EXPECT_FALSE(fs::exists(b.kopia("Nowa")));
        Biuro::resetuj();
        Biuro::checkOut("Nowa.zip", false);
        EXPECT_TRUE(fs::is_empty(b.kopia("Nowa")));
        zapiszZFolderami(b.kopia("Nowa") / "Tabele/FIRMA.DBF", "nowa firma");
        Biuro::checkIn();
        EXPECT_EQ(zawartoscArchiwum(b.program / "Biuro/Nowa.zip"),
                  (std::map<std::string, std::string>{{"Tabele/FIRMA.DBF", "nowa firma"}}));
    }
}

// An archive of nothing (as the archive library writes a folder holding nothing: its end record
// alone) is told as empty in Polish by every reading, never in the library's English.
TEST(Biuro, AnArchiveOfNothingIsToldAsEmptyInPolish)
{
    QTemporaryDir tmp;
    const fs::path pusty = fs::path(tmp.path().toStdString()) / "pusty";
    fs::create_directories(pusty);
    const fs::path archiwum = fs::path(tmp.path().toStdString()) / "Pusta.zip";
    // The end record of a zip of no entries.
    zapiszZFolderami(archiwum, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    const std::string tekst = "Archiwum " + archiwum.string() + " jest puste: nie zawiera żadnego pliku ani folderu.";
    const std::pair<const char*, std::function<void()>> czytania[] = {
        {"TESTZIP", [&] { TESTZIP(archiwum); }},
        {"UNZIP", [&] { UNZIP(archiwum, fs::path(tmp.path().toStdString()) / "cel"); }},
        {"ZIP of an empty folder", [&] { ZIP(archiwum, pusty, FormatArchiwum::Zip); }},
    };
    for (const auto& [opis, czytaj] : czytania) {
        SCOPED_TRACE(opis);
        try {
            czytaj();
            ADD_FAILURE() << "read";
        } catch (const std::exception& e) {
            const std::string blad = e.what();
            EXPECT_EQ(blad.find("Unrecognized"), std::string::npos) << blad;
            if (std::string(opis) == "ZIP of an empty folder") {
                EXPECT_EQ(blad, "Folder " + pusty.string() + " jest pusty, więc jego archiwum byłoby puste: nie "
                                "zawierałoby żadnego pliku ani folderu.");
            } else {
                EXPECT_EQ(blad, tekst);
            }
        }
    }
}

namespace {

constexpr const char* DRUGA_KOPIA = "JX_DRUGA_KOPIA_PROGRAMU";
constexpr const char* KOMUNIKAT = "KOMUNIKAT: ";

// A second copy of the program checking the company "Firma" out, in a process of its own (this
// test program run on the test below); what it showed, and "URUCHOMIONY" once it has the data.
std::pair<int, QStringList> drugaKopia(const fs::path& program)
{
    QProcess p;
    auto srodowisko = QProcessEnvironment::systemEnvironment();
    srodowisko.insert(DRUGA_KOPIA, QString::fromStdString(program.string()));
    p.setProcessEnvironment(srodowisko);
    p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Biuro.DrugaKopiaProgramu"});
    if (!p.waitForFinished(60000)) p.kill();
    QStringList pokazane;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (l.startsWith(KOMUNIKAT)) pokazane << l.mid(static_cast<int>(std::strlen(KOMUNIKAT)));
    return {p.exitCode(), pokazane};
}

// Says yes to every question, as a user sure that the lock is a leftover of their own.
class MowiacyTak : public Rozmowca {
public:
    std::function<void(const Komunikat&)> przy;
    Odpowiedz pokaz(const Komunikat& k) override
    {
        if (przy) przy(k);
        Odpowiedz o;
        o.tak = true;
        return o;
    }
};

} // namespace

TEST(Biuro, DrugaKopiaProgramu)
{
    const char* program = std::getenv(DRUGA_KOPIA);
    if (program == nullptr) GTEST_SKIP() << "the second copy of the test below";
    MowiacyTak rozmowca;
    rozmowca.przy = [](const Komunikat& k) {
        std::string t = k.tekst;
        std::replace(t.begin(), t.end(), '\n', ' ');
        std::printf("%s%s\n", KOMUNIKAT, t.c_str());
        std::fflush(stdout);
    };
    ustawRozmowce(&rozmowca);
    ustawZakonczenieKrytyczne([](int kod) { std::_Exit(kod); });
    Z::wyczysc();
    Z::ustaw("KatalogProgramu", std::string(program));
    Z::ustaw("gFirma", "");
    Biuro::checkOut("Firma.zip", true);
    std::printf("%sURUCHOMIONY\n", KOMUNIKAT);
    std::fflush(stdout);
    std::_Exit(0);
}

TEST(Biuro, ASecondCopyStartedWhileTheFirstChecksOutIsRefusedAndTakesNothingFromIt)
{
    for (const bool przyPytaniu : {false, true}) {
        // The first copy waits at the local-data window, or at the question about a lock an
        // earlier run left.
        SCOPED_TRACE(przyPytaniu ? "at the lock question" : "at the local-data window");
        Biuro_ b;
        b.archiwum("Firma", danePoczatkowe());
        if (przyPytaniu) {
            ASSERT_TRUE(obcaBlokada().save((b.program / "Biuro/Firma.lck").string()));
        } else {
            zapiszZFolderami(b.kopia("Firma") / "Tabele/FIRMA.DBF", "lokalne");
            b.kopiaArchiwum("Firma");
        }
        std::pair<int, QStringList> druga{-1, {}};
        MowiacyTak rozmowca;
        ustawRozmowce(&rozmowca);
        // Lives as long as the check-out: each wait schedules the next through it.
        std::function<void()> czekaj;
        if (przyPytaniu) {
            rozmowca.przy = [&](const Komunikat& k) {
                if (k.rodzaj == RodzajKomunikatu::PytanieNaCzas) druga = drugaKopia(b.program);
            };
        } else {
            czekaj = [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == OknoDanychLokalnych::NAZWA && w->isVisible()) {
                        druga = drugaKopia(b.program);
                        for (auto* p : w->findChildren<QPushButton*>())
                            if (p->text() == "Dane lokalne") p->click();
                        return;
                    }
                QTimer::singleShot(10, czekaj);
            };
            QTimer::singleShot(10, czekaj);
        }
        Biuro::checkOut("Firma.zip", false);
        ustawRozmowce(nullptr);
        EXPECT_EQ(druga.first, 1);
        EXPECT_EQ(druga.second.join(" | ").toStdString(), "Program jest już otwarty dla wybranej firmy");
        // The first copy keeps its lock and its working copy.
        const auto blokada = LockFile::load((b.program / "Biuro/Firma.lck").string());
        ASSERT_TRUE(blokada.has_value());
        EXPECT_EQ(blokada->uuid, Biuro::oLockFile()->uuid);
        EXPECT_EQ(czytajPlik(b.kopia("Firma") / "Tabele/FIRMA.DBF"), przyPytaniu ? "firma" : "lokalne");
    }
    // Once the first copy has ended, the company opens again.
    Biuro_ b;
    b.archiwum("Firma", danePoczatkowe());
    const auto druga = drugaKopia(b.program);
    EXPECT_EQ(druga.first, 0);
    EXPECT_EQ(druga.second.join(" | ").toStdString(), "URUCHOMIONY");
}

} // namespace testy_biuro

namespace testy_biuro {

// The office archive another program could have made: entries written by hand, a link where named.
void archiwumBiuraZWpisow(const fs::path& plik, const std::vector<std::pair<std::string, std::string>>& wpisy,
                          const std::string& dowiazanie)
{
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_filename(a, plik.c_str());
    for (const auto& [nazwa, tresc] : wpisy) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, nazwa.c_str());
        archive_entry_set_filetype(e, nazwa == dowiazanie ? AE_IFLNK : AE_IFREG);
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

// The office check-out unpacks through the one archive reader the restore uses: an archive the
// restore refuses (case twins, a record journal, a link, a way out of the folder) is refused here
// too, with the same reason, and the working copy the user chose to replace stays as it was. The
// refused check-out gives its lock back: the next to open the company is not told it is open here.
TEST(Biuro, TheCheckOutRefusesEveryArchiveTheRestoreRefuses)
{
    const std::string firma = tabelaFirmy("Kwiatek", "1234563218");
    struct Przypadek {
        const char* opis;
        std::vector<std::pair<std::string, std::string>> wpisy;
        std::string dowiazanie;
        std::string powod;
    };
    std::vector<Przypadek> przypadki = {
        {"the company's table and another's in lower case",
         {{"2024/FIRMA.DBF", firma}, {"2024/firma.dbf", tabelaFirmy("INNA", "5261040828")}},
         "",
         "Archiwum zawiera pozycje o nazwach różniących się tylko wielkością liter: \"2024/FIRMA.DBF\" i "
         "\"2024/firma.dbf\"."},
        {"a record journal",
         {{"2024/FIRMA.DBF", firma}, {"2024/WERSJE.JXR", "wpis"}},
         "",
         "Archiwum zawiera dziennik zapisów tabeli: 2024/WERSJE.JXR. Zapis tej tabeli mógł zostać przerwany przed "
         "utworzeniem archiwum, a dziennika nie można zastosować do tabeli rozpakowanej z archiwum, więc jej dane "
         "mogłyby zostać odtworzone niekompletne."},
        {"a link", {{"2024/FIRMA.DBF", firma}, {"2024/etc", ""}}, "2024/etc", "Archiwum zawiera dowiązanie: 2024/etc"},
        {"a way out of the folder",
         {{"2024/FIRMA.DBF", firma}, {"2024/../../poza.txt", "x"}},
         "",
         "Archiwum zawiera pozycję wychodzącą poza folder: 2024/../../poza.txt"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Biuro_ b;
        const fs::path archiwum = b.program / "Biuro" / "Firma.zip";
        fs::create_directories(archiwum.parent_path());
        archiwumBiuraZWpisow(archiwum, p.wpisy, p.dowiazanie);
        const std::string bajty = czytajPlik(archiwum);
        zapiszZFolderami(b.kopia("Firma") / "Tabele/FIRMA.DBF", "stare dane");
        b.kopiaArchiwum("Firma");
        odpowiedzOknuBiura("Dane z serwera");
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, "Nie można rozpakować danych firmy \"Firma\". " + p.powod);
        EXPECT_THROW(Biuro::checkOut("Firma.zip", false), ZakonczenieProgramu);
        EXPECT_EQ(zawartoscFolderu(b.kopia("Firma")),
                  (std::map<std::string, std::string>{{"Tabele/FIRMA.DBF", "stare dane"}}));
        EXPECT_FALSE(fs::exists(b.program / "poza.txt"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(b.program / "Biuro" / "Firma.lck")));
        Biuro::checkIn();
        EXPECT_EQ(czytajPlik(archiwum), bajty);
    }
}

// A month archive of older fixed-asset data that the start-up keeps as it is (it cannot unpack it)
// is carried by the check-in and taken by another computer's check-out unchanged, whatever the
// reader refuses in it: the company can still be opened.
TEST(Biuro, AMonthArchiveTheStartUpKeepsGoesThroughTheCheckInAndTheCheckOutUnchanged)
{
    const std::string firma = tabelaFirmy("Kwiatek", "1234563218");
    QTemporaryDir tmp;
    int n = 0;
    for (const auto& m : archiwa_miesiecy::odmowioneArchiwaMiesiecy()) {
        SCOPED_TRACE(m.opis);
        const fs::path w = fs::path(tmp.path().toStdString()) / ("m" + std::to_string(++n) + ".zip");
        ASSERT_TRUE(archiwa_miesiecy::zipZWpisow(w, m.wewnatrz));
        ASSERT_TRUE(archiwa_miesiecy::opakuj(w, m.opakowanie));
        const std::string bajty = czytajPlik(w);
        Biuro_ b;
        const fs::path archiwum = b.program / "Biuro" / "Firma.zip";
        fs::create_directories(archiwum.parent_path());
        archiwumBiuraZWpisow(archiwum, {{"2024/FIRMA.DBF", firma}, {"2012/ST-05.zip", bajty}}, "");
        {
            SkryptowanyRozmowca rozmowca;
            ASSERT_NO_THROW(Biuro::checkOut("Firma.zip", false));
        }
        EXPECT_EQ(czytajPlik(b.kopia("Firma") / "2012" / "ST-05.zip"), bajty);
        // Work on the copy, checked in: the archive goes back with it.
        zapiszZFolderami(b.kopia("Firma") / "2024" / "Notatka.txt", "praca");
        Biuro::checkIn();
        EXPECT_FALSE(fs::exists(b.kopia("Firma")));
        // Another computer opens the company next.
        Biuro::resetuj();
        {
            SkryptowanyRozmowca rozmowca;
            ASSERT_NO_THROW(Biuro::checkOut("Firma.zip", false));
        }
        EXPECT_EQ(czytajPlik(b.kopia("Firma") / "2012" / "ST-05.zip"), bajty);
        EXPECT_EQ(czytajPlik(b.kopia("Firma") / "2024" / "Notatka.txt"), "praca");
        Biuro::checkIn();
    }
}

} // namespace testy_biuro

namespace testy_biuro {

// Three computers: A checks the company in; while it packs, B takes the company over (its "Tak"
// replaces A's lock). A gives back only its own lock, so C, opening next, is asked about B's.
TEST(Biuro, ACheckInNeverRemovesALockItDoesNotOwn)
{
    Biuro_ b;
    b.archiwum("Firma", danePoczatkowe());
    const fs::path blokada = b.program / "Biuro/Firma.lck";
    LockFile::ustawNazweKomputera("kompA");
    Biuro::checkOut("Firma.zip", false);
    const auto aA = LockFile::load(blokada.string());
    ASSERT_TRUE(aA.has_value());
    EXPECT_EQ(aA->host, "kompA");
    LockFile wB = LockFile::nowy();
    wB.host = "kompB";
    KopiaRobocza::ustawPunktKontrolny([&](const std::string& p) {
        if (p != "odsuwanie") return;
        // B, asked about A's lock, answered "Tak" just now.
        const auto tekstA = LockFile::czytaj(blokada.string());
        ASSERT_TRUE(tekstA.has_value());
        EXPECT_EQ(wB.zastap(blokada.string(), *tekstA).wynik, LockFile::Wziecie::Wynik::Wziety);
    });
    Biuro::checkIn();
    KopiaRobocza::ustawPunktKontrolny({});
    ASSERT_TRUE(fs::exists(blokada));
    EXPECT_EQ(LockFile::load(blokada.string())->uuid, wB.uuid);

    Biuro::resetuj();
    LockFile::ustawNazweKomputera("kompC");
    {
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekuj(RodzajKomunikatu::PytanieNaCzas, pytanieOBlokadzie("Firma", "kompB"), false);
        rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, "Program zatrzymany");
        EXPECT_THROW(Biuro::checkOut("Firma.zip", false), ZakonczenieProgramu);
    }
    EXPECT_EQ(LockFile::load(blokada.string())->uuid, wB.uuid);
    LockFile::ustawNazweKomputera("");
}

// The lock itself, taken by threads at one moment as two computers would: exactly one takes it,
// the other reads whose it is; a left lock replaced by two: one gets it; given back only by its
// own run.
TEST(Biuro, TheOfficeLockIsTakenByExactlyOne)
{
    QTemporaryDir tmp;
    const std::string blokada = tmp.filePath("Firma.lck").toStdString();
    for (int runda = 0; runda < 100; ++runda) {
        SCOPED_TRACE(runda);
        LockFile a = LockFile::nowy(), c = LockFile::nowy();
        a.host = "kompA";
        c.host = "kompB";
        const bool zastapic = runda % 2 == 1;
        std::string widziany;
        if (zastapic) {
            LockFile martwy = LockFile::nowy();
            martwy.host = "kompC";
            ASSERT_EQ(martwy.wez(blokada).wynik, LockFile::Wziecie::Wynik::Wziety);
            widziany = *LockFile::czytaj(blokada);
        }
        std::atomic<int> gotowe{0};
        LockFile::Wziecie wa, wc;
        const auto bierz = [&](const LockFile& l, LockFile::Wziecie& w) {
            ++gotowe;
            while (gotowe.load() < 2) {
            }
            w = zastapic ? l.zastap(blokada, widziany) : l.wez(blokada);
        };
        std::thread ta(bierz, std::cref(a), std::ref(wa));
        std::thread tc(bierz, std::cref(c), std::ref(wc));
        ta.join();
        tc.join();
        using W = LockFile::Wziecie::Wynik;
        ASSERT_TRUE((wa.wynik == W::Wziety) != (wc.wynik == W::Wziety));
        const LockFile& ma = wa.wynik == W::Wziety ? a : c;
        const LockFile::Wziecie& nie = wa.wynik == W::Wziety ? wc : wa;
        EXPECT_EQ(nie.wynik, W::Zajety);
        ASSERT_TRUE(nie.posiadacz.has_value());
        EXPECT_EQ(nie.posiadacz->uuid, ma.uuid);
        EXPECT_EQ(LockFile::load(blokada)->uuid, ma.uuid);
        // Only its own run gives it back.
        const LockFile& inny = &ma == &a ? c : a;
        EXPECT_FALSE(inny.oddaj(blokada));
        EXPECT_EQ(LockFile::load(blokada)->uuid, ma.uuid);
        EXPECT_TRUE(ma.oddaj(blokada));
        EXPECT_FALSE(fs::exists(blokada));
        ASSERT_TRUE(fs::is_empty(tmp.path().toStdString()));
    }
}

} // namespace testy_biuro

namespace testy_biuro {

namespace {

std::string pytanieOUszkodzonejBlokadzie(const std::string& tekst)
{
    return "Plik blokady danych firmy \"Firma\" jest " + std::string(tekst.empty() ? "pusty" : "uszkodzony") +
           " i nie wskazuje komputera, na którym otwarto dane firmy. Mogło tak się stać po awarii zasilania lub "
           "błędzie zapisu na dysku sieciowym.\r\nJeżeli dane firmy są otwarte na innym komputerze, dane tam "
           "wprowadzone, a nie zatwierdzone mogą zostać utracone.\r\nCzy mimo to chcesz otworzyć firmę?";
}

} // namespace

// A lock file left empty (a power cut on a share without hard links) or holding something that
// names no computer is a lock all the same: the question names it as damaged, "Nie" (the answer
// when its time runs out) leaves it as it was, "Tak" takes the company over. At check-in a lock
// damaged meanwhile is named so too.
TEST(Biuro, ADamagedOrEmptyLockIsNamedAsDamagedAndTakenOverOnlyWithTheAnswer)
{
    const std::string teksty[] = {"", "\x01\x02 zapis przerwany", "host=\nuuid=\ndate=\n", "uuid=abc\n"};
    for (const auto& tekst : teksty) {
        for (const bool tak : {false, true}) {
            SCOPED_TRACE(::testing::PrintToString(tekst) + (tak ? " tak" : " nie"));
            Biuro_ b;
            b.archiwum("Firma", danePoczatkowe());
            const fs::path blokada = b.program / "Biuro/Firma.lck";
            zapiszZFolderami(blokada, tekst);
            {
                SkryptowanyRozmowca rozmowca;
                rozmowca.oczekuj(RodzajKomunikatu::PytanieNaCzas, pytanieOUszkodzonejBlokadzie(tekst), tak);
                if (!tak) {
                    rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, "Program zatrzymany");
                    EXPECT_THROW(Biuro::checkOut("Firma.zip", false), ZakonczenieProgramu);
                    EXPECT_EQ(czytajPlik(blokada), tekst);
                    EXPECT_FALSE(fs::exists(b.kopia("Firma")));
                    continue;
                }
                Biuro::checkOut("Firma.zip", false);
            }
            EXPECT_EQ(LockFile::load(blokada.string())->uuid, Biuro::oLockFile()->uuid);
            // Damaged again while this run works: the check-in's question says so.
            zapiszZFolderami(blokada, tekst);
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujPytania(
                pytanieOZapis("Plik blokady danych firmy \"Firma\" jest " +
                              std::string(tekst.empty() ? "pusty" : "uszkodzony") +
                              " i nie wskazuje komputera, na którym otwarto dane firmy. Mogło tak się stać po "
                              "awarii zasilania lub błędzie zapisu na dysku sieciowym."),
                true);
            Biuro::checkIn();
            EXPECT_FALSE(fs::exists(b.kopia("Firma")));
            EXPECT_EQ(czytajPlik(blokada), tekst);
        }
    }
}

// A link at the lock's path is no lock this program made and is never followed: the question names
// it as a link (not as an empty file), "Tak" replaces the link with this run's lock, its target
// untouched.
TEST(Biuro, ALinkAtTheLockIsToldAsALinkAndReplacedOnlyWithTheAnswer)
{
    Biuro_ b;
    b.archiwum("Firma", danePoczatkowe());
    const fs::path blokada = b.program / "Biuro/Firma.lck";
    const fs::path cel = b.program / "inny.txt";
    zapiszZFolderami(cel, "host=obcy\nuuid=u\ndate=01.12.2026 08:00:00\n");
    fs::create_symlink(cel, blokada);
    {
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekuj(RodzajKomunikatu::PytanieNaCzas,
                         "Plik blokady danych firmy \"Firma\" jest dowiązaniem symbolicznym, a nie plikiem, i nie "
                         "wskazuje komputera, na którym otwarto dane firmy. Mogło tak się stać po awarii zasilania lub "
                         "błędzie zapisu na dysku sieciowym.\r\nJeżeli dane firmy są otwarte na innym komputerze, dane "
                         "tam wprowadzone, a nie zatwierdzone mogą zostać utracone.\r\nCzy mimo to chcesz otworzyć "
                         "firmę?",
                         true);
        Biuro::checkOut("Firma.zip", false);
    }
    EXPECT_FALSE(fs::is_symlink(blokada));
    EXPECT_EQ(LockFile::load(blokada.string())->uuid, Biuro::oLockFile()->uuid);
    EXPECT_EQ(czytajPlik(cel), "host=obcy\nuuid=u\ndate=01.12.2026 08:00:00\n");
}

namespace {

// Watches the office's progress window: the text it opens with, each time; with `anuluj`, its
// "Anuluj" is pressed as soon as it is offered.
class PodgladPostepu : public QObject {
public:
    explicit PodgladPostepu(bool anuluj = false) : anuluj_(anuluj) { qApp->installEventFilter(this); }
    ~PodgladPostepu() override { qApp->removeEventFilter(this); }
    std::vector<std::string> opisy;
    int anulowane = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show) return false;
        if (auto* okno = dynamic_cast<OknoOczekiwania*>(o); okno && okno->objectName() == Biuro::OKNO_POSTEPU)
            opisy.push_back(okno->opis());
        auto* przycisk = qobject_cast<QPushButton*>(o);
        if (anuluj_ && przycisk && przycisk->text() == "Anuluj" &&
            przycisk->window()->objectName() == Biuro::OKNO_POSTEPU) {
            ++anulowane;
            przycisk->click();
        }
        return false;
    }

private:
    bool anuluj_;
};

// A company of a few megabytes that do not pack small.
std::map<std::string, std::string> danePrzedsiebiorstwa()
{
    auto dane = danePoczatkowe();
    std::string duzy;
    std::uint32_t x = 12345;
    for (int i = 0; i < 3 * 1024 * 1024; ++i) {
        x = x * 1103515245u + 12345u;
        duzy.push_back(static_cast<char>(x >> 24));
    }
    dane["2026/WPISY.DBF"] = duzy;
    return dane;
}

} // namespace

// The check-out of a larger company shows its window while it reads the archive and while it
// unpacks, and reads the archive off the office folder once (for its print and its unpacking
// alike); the check-in shows its window too.
TEST(Biuro, TheCheckOutAndCheckInShowTheirProgressAndReadTheArchiveOnce)
{
    Biuro_ b;
    const auto dane = danePrzedsiebiorstwa();
    b.archiwum("Firma", dane);
    {
        PodgladPostepu podglad;
        jx::testy::BledyDysku dysk((b.program / "Biuro").string(), "Firma", 0);
        Biuro::checkOut("Firma.zip", false);
        EXPECT_EQ(dysk.odczyty("Firma.zip"), 1);
        EXPECT_EQ(podglad.opisy, (std::vector<std::string>{"Odczytywanie danych firmy \"Firma\" z serwera",
                                                           "Rozpakowywanie danych firmy \"Firma\""}));
    }
    EXPECT_EQ(zawartoscFolderu(b.kopia("Firma")), dane);
    zapiszZFolderami(b.kopia("Firma") / "Tabele/PRACA.TXT", "praca");
    {
        PodgladPostepu podglad;
        jx::testy::BledyDysku dysk((b.program / "Biuro").string(), "Firma", 0);
        Biuro::checkIn();
        // The archive that stood, read once before it is replaced; the one written, once for its print.
        EXPECT_EQ(dysk.odczyty("Firma.zip"), 2);
        EXPECT_EQ(podglad.opisy, (std::vector<std::string>{"Trwa przesyłanie danych na serwer"}));
    }
    EXPECT_EQ(zawartoscArchiwum(b.program / "Biuro/Firma.zip").at("Tabele/PRACA.TXT"), "praca");
    EXPECT_FALSE(fs::exists(b.program / "Biuro/Firma.lck"));
}

// "Anuluj" while the archive is only read: the check-out stops with this run's lock given back and
// no working copy made; the check-in stops with the archive as it was, the working copy and the
// lock kept for the next start.
TEST(Biuro, StoppedWhileTheArchiveIsReadNothingIsReplaced)
{
    Biuro_ b;
    const fs::path archiwum = b.archiwum("Firma", danePrzedsiebiorstwa());
    const std::string przed = czytajPlik(archiwum);
    {
        PodgladPostepu podglad(true);
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, "Odczytywanie danych firmy \"Firma\" zostało przerwane. "
                                                          "Dane na tym komputerze pozostały bez zmian. Program "
                                                          "zatrzymany.");
        EXPECT_THROW(Biuro::checkOut("Firma.zip", false), ZakonczenieProgramu);
        EXPECT_EQ(podglad.anulowane, 1);
    }
    EXPECT_FALSE(fs::exists(b.program / "Biuro/Firma.lck"));
    EXPECT_FALSE(fs::exists(b.kopia("Firma")));

    Biuro::resetuj();
    Z::ustaw("lPominCheckInFirmy", false);
    Biuro::checkOut("Firma.zip", false);
    const auto lock = LockFile::czytaj((b.program / "Biuro/Firma.lck").string());
    zapiszZFolderami(b.kopia("Firma") / "Tabele/PRACA.TXT", "praca");
    {
        PodgladPostepu podglad(true);
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia("Przesyłanie danych firmy na serwer zostało przerwane; dane na serwerze "
                                      "pozostały bez zmian. Dane pozostaną na komputerze w folderze \"" +
                                      b.kopia("Firma").string() +
                                      "\" i zostaną zaproponowane przy następnym otwarciu firmy.");
        Biuro::checkIn();
        EXPECT_EQ(podglad.anulowane, 1);
    }
    EXPECT_EQ(czytajPlik(archiwum), przed);
    EXPECT_EQ(czytajPlik(b.kopia("Firma") / "Tabele/PRACA.TXT"), "praca");
    EXPECT_EQ(LockFile::czytaj((b.program / "Biuro/Firma.lck").string()), lock);
}

} // namespace testy_biuro

namespace testy_biuro {

// Another computer, its clock ten minutes ahead, checked the company in after this computer's copy
// was taken (this computer's run was killed): the window tells the time of the server's data once,
// in the program's date format, by that computer's clock and named so, in its header and on the
// server's side alike.
TEST(Biuro, TheLocalDataWindowTellsOneTimeOfTheServersDataWithItsClockNamed)
{
    const SeparatorDatyTestu myslnik("-");
    Biuro_ b;
    const fs::path archiwum = b.archiwum("Firma", danePoczatkowe());
    Biuro::checkOut("Firma.zip", false);
    Biuro::resetuj();
    // B took the company over, checked it in and gave its lock back.
    fs::remove(b.program / "Biuro/Firma.lck");
    przepakuj(archiwum);
    LockFile zapis = LockFile::nowy();
    zapis.host = "kompB";
    const QDateTime czasB = QDateTime::currentDateTime().addSecs(600);
    zapis.date = czasB.toString("dd.MM.yyyy HH:mm:ss").toStdString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArray::fromStdString(czytajPlik(archiwum)));
    zapis.odcisk = h.result().toHex().toStdString();
    ASSERT_TRUE(zapis.save((b.program / "Biuro/Firma.zapis").string()));

    QStringList napisy;
    std::function<void()> odczytaj = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == OknoDanychLokalnych::NAZWA && w->isVisible()) {
                for (auto* l : w->findChildren<QLabel*>())
                    napisy << l->text();
                for (auto* przycisk : w->findChildren<QPushButton*>())
                    if (przycisk->text() == "Dane z serwera") przycisk->click();
                return;
            }
        QTimer::singleShot(10, odczytaj);
    };
    QTimer::singleShot(10, odczytaj);
    Biuro::checkOut("Firma.zip", false);
    const QString czas = QString::fromStdString(dataICzas(czasB));
    const QString zegar = "(według zegara komputera \"kompB\")";
    EXPECT_TRUE(napisy.contains("Od ich pobrania dane na serwerze zapisano na komputerze \"kompB\","))
        << napisy.join("\n").toStdString();
    EXPECT_TRUE(napisy.contains("dnia " + czas + " " + zegar + ", a dane lokalne nie zawierają tych zmian."))
        << napisy.join("\n").toStdString();
    EXPECT_TRUE(napisy.contains("Dane z: " + czas)) << napisy.join("\n").toStdString();
    EXPECT_TRUE(napisy.contains(zegar)) << napisy.join("\n").toStdString();
    // No other time of the server's data, and no second date format.
    EXPECT_EQ(napisy.filter("Dane z: ").size(), 2);
    EXPECT_TRUE(napisy.filter(QString::fromStdString(czasB.toString("dd.MM.yyyy").toStdString())).isEmpty());
}

} // namespace testy_biuro
