// The cloud archive against a local fake portal: the check-out downloads and unpacks into
// DaneLokalne, the check-in turns pictures and PDF files into hash stubs, drops temporary
// files, refuses executables and unknown files, packs, uploads and removes the working copy.

#include "ArchiwumWChmurze.h"
#include "BackDown.h"
#include "KopiaRobocza.h"
#include "OknoDanychLokalnych.h"
#include "PlikiTestow.h"
#include "PortalTestowy.h"
#include "SekcjaSieciowa.h"
#include "SkryptowanyRozmowca.h"
#include "Zakonczenie.h"
#include "Zip.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace testy_archiwum_w_chmurze {

using namespace jx;
namespace fs = std::filesystem;
using jx::testy::czytajPlik;
using jx::testy::zapiszZFolderami;
using jx::testy::zawartoscFolderu;

namespace {

using Z = ZmiennePubliczne;
using testy::PortalTestowy;
using testy::SkryptowanyRozmowca;
using testy::ZakonczenieProgramu;

void odpowiedzOknuArchiwum(const QString& przycisk)
{
    QTimer::singleShot(10, [przycisk] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == OknoDanychLokalnych::NAZWA && w->isVisible()) {
                for (auto* b : w->findChildren<QPushButton*>())
                    if (b->text() == przycisk) b->click();
                return;
            }
        odpowiedzOknuArchiwum(przycisk);
    });
}

// A program folder, a fake portal and a recorded end of the program.
struct Chmura {
    QTemporaryDir tmp;
    fs::path program;
    std::shared_ptr<PortalTestowy> portal = PortalTestowy::zainstaluj();
    testy::PrzywrocPortal przywroc;
    std::vector<int> kody;

    Chmura()
    {
        program = tmp.path().toStdString();
        Z::wyczysc();
        ArchiwumWChmurze::resetuj();
        resetujZakonczenie();
        ustawKoniecProcesu([this](int kod) { kody.push_back(kod); });
        Z::ustaw("KatalogProgramu", program.string());
        Z::ustaw("KatalogKorzenia", (program / "DaneLokalne").string() + "/");
    }
    ~Chmura()
    {
        ArchiwumWChmurze::resetuj();
        resetujZakonczenie();
        Z::wyczysc();
    }
    fs::path kopia() const { return program / "DaneLokalne"; }
    void naPortalu(const std::map<std::string, std::string>& pliki)
    {
        const fs::path z = program / "naPortal";
        for (const auto& [n, t] : pliki)
            zapiszZFolderami(z / n, t);
        portal->wgraj(z);
        fs::remove_all(z);
    }
    std::map<std::string, std::string> archiwumPortalu() const
    {
        QTemporaryDir t;
        const fs::path cel = fs::path(t.path().toStdString()) / "x";
        portal->rozpakuj(cel);
        return zawartoscFolderu(cel);
    }
};

const std::map<std::string, std::string> DANE = {
    {"Kontrola.dbf", "kontrola"}, {"Tabele/FIRMA.DBF", "firma"}, {"2026/DZIENNIK.DBF", "dziennik"}};

} // namespace

TEST(ArchiwumWChmurze, CheckOutWorkCheckInReturnsTheDataWithHashStubsAndRemovesTheCopy)
{
    Chmura c;
    auto dane = DANE;
    dane["Dokumenty/faktura.pdf"] = "%PDF faktura";
    dane["Dokumenty/zdjecie.HEIC"] = "zdjęcie";
    dane["2026/stare.bak"] = "kopia";
    dane["ustawienia.ini"] = "[a]";
    c.naPortalu(dane);

    ArchiwumWChmurze::checkOut();
    EXPECT_TRUE(ArchiwumWChmurze::lCheckedOut());
    EXPECT_EQ(zawartoscFolderu(c.kopia()), dane);
    EXPECT_TRUE(c.kody.empty());
    ArchiwumWChmurze::checkOut(); // asked again in the same run: nothing more is downloaded
    EXPECT_EQ(c.portal->pobrania, 1);

    zapiszZFolderami(c.kopia() / "Tabele/FIRMA.DBF", "firma po pracy");
    ArchiwumWChmurze::checkIn();
    EXPECT_FALSE(ArchiwumWChmurze::lCheckedOut());
    EXPECT_FALSE(fs::exists(c.kopia()));
    EXPECT_EQ(c.portal->zwroty, std::vector<bool>{true});
    const auto naPortalu = c.archiwumPortalu();
    EXPECT_EQ(naPortalu.at("Tabele/FIRMA.DBF"), "firma po pracy");
    EXPECT_EQ(naPortalu.count("2026/stare.bak"), 0u);
    EXPECT_EQ(naPortalu.count("Dokumenty/faktura.pdf"), 0u);
    EXPECT_EQ(naPortalu.count("Dokumenty/zdjecie.HEIC"), 0u);
    ASSERT_EQ(naPortalu.count("Dokumenty/faktura.pdf.hash"), 1u);
    EXPECT_NE(naPortalu.at("Dokumenty/faktura.pdf.hash").find("nazwa=faktura.pdf"), std::string::npos);
    // The picture and the PDF went to the portal themselves before their stubs replaced them.
    EXPECT_EQ(c.portal->wyslanePliki, (std::vector<std::string>{"faktura.pdf", "zdjecie.HEIC", "archiwum.zip"}));

    ArchiwumWChmurze::checkIn(); // a second check-in does nothing
    EXPECT_EQ(c.portal->zwroty.size(), 1u);
}

// The lock files of sections (one in use by this run, one left by a killed run) are no data
// and no unknown file: the check-in goes on, and the archive carries neither.
TEST(ArchiwumWChmurze, SectionLockFilesAreNeitherUploadedNorAnUnknownFile)
{
    Chmura c;
    c.naPortalu(DANE);
    ArchiwumWChmurze::checkOut();
    SekcjaSieciowa::ustawKatalog("");
    ASSERT_TRUE(SekcjaSieciowa::wejdz("Zmiana roku księgowego"));
    ASSERT_TRUE(fs::exists(c.kopia() / "Sekcja Zmiana roku księgowego.lck"));
    zapiszZFolderami(c.kopia() / "Sekcja Przenoszenie kont księgowych.lck", "");
    {
        SkryptowanyRozmowca rozmowca; // any message fails the test
        ArchiwumWChmurze::checkIn();
    }
    SekcjaSieciowa::opusc("Zmiana roku księgowego");
    EXPECT_EQ(c.portal->zwroty, std::vector<bool>{true});
    EXPECT_EQ(c.archiwumPortalu(), DANE);
}

TEST(ArchiwumWChmurze, AnyProblemAtCheckInKeepsTheWorkingCopyAndThePortalsArchive)
{
    struct Przypadek {
        const char* opis;
        std::map<std::string, std::string> dodatkowe;
        bool portalPrzyjmuje;
        std::string komunikat; // {K}: the working copy
        bool pdfZastapiony;    // b.pdf, after the problem file in order
    };
    const Przypadek przypadki[] = {
        {"exe",
         {{"a.exe", "MZ"}, {"b.pdf", "pdf"}},
         true,
         "W katalogu danych wykryto plik wykonywalny {K}/a.exe. Dane pozostaną na komputerze.",
         false},
        {"cdx",
         {{"a.cdx", "indeks"}, {"b.pdf", "pdf"}},
         true,
         "Wykryto nieznany typ pliku {K}/a.cdx. Dane pozostaną na komputerze. Usuń plik z katalogu danych lub "
         "skontaktuj "
         "się z pomocą techniczną.",
         false},
        {"portal odmawia",
         {{"b.pdf", "pdf"}},
         false,
         "Nie można przesłać danych do chmury. Dane pozostaną na komputerze.",
         true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Chmura c;
        c.naPortalu(DANE);
        const std::string przed = czytajPlik(c.portal->archiwum());
        ArchiwumWChmurze::checkOut();
        for (const auto& [n, t] : p.dodatkowe)
            zapiszZFolderami(c.kopia() / n, t);
        c.portal->przyjmuj = p.portalPrzyjmuje;
        std::string komunikat = p.komunikat;
        if (auto poz = komunikat.find("{K}"); poz != std::string::npos) komunikat.replace(poz, 3, c.kopia().string());
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia(komunikat);
        ArchiwumWChmurze::checkIn();
        EXPECT_TRUE(fs::exists(c.kopia() / "Tabele/FIRMA.DBF"));
        EXPECT_EQ(czytajPlik(c.portal->archiwum()), przed);
        EXPECT_EQ(fs::exists(c.kopia() / "b.pdf.hash"), p.pdfZastapiony);
        EXPECT_FALSE(ArchiwumWChmurze::lCheckedOut());
    }
}

TEST(ArchiwumWChmurze, RefusedCheckOutsTellWhyAndEndTheProgram)
{
    struct Przypadek {
        std::string odpowiedz;
        std::string komunikat; // "" none
    };
    const Przypadek przypadki[] = {
        {"locked",
         "Archiwum jest zablokowane. Program może być uruchomiony na innym komputerze lub został uruchomiony i "
         "nieprawidłowo zamknięty.\r\n\r\nJeżeli nikt nie korzysta z programu możesz odblokować archiwum na stronie "
         "https://portal.test w Ustawienia\\Archiwum w chmurze i spróbuj ponownie."},
        {"notReady", "Archiwum nie jest jeszcze gotowe, spróbuj ponownie później."},
        {"unknown", "Niespodziewany rezultat"},
        {"serwisowy", "Niespodziewany rezultat +serwisowy"},
        {"", "Nie udało się pobrać danych firmy z archiwum w chmurze: portal nie podał przyczyny. Program zostanie "
             "zamknięty."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.odpowiedz);
        Chmura c;
        c.portal->odmowa = p.odpowiedz;
        SkryptowanyRozmowca rozmowca;
        if (!p.komunikat.empty()) rozmowca.oczekujNiepowodzenia(p.komunikat);
        ArchiwumWChmurze::checkOut();
        EXPECT_EQ(c.kody, std::vector<int>{1});
        EXPECT_FALSE(ArchiwumWChmurze::lCheckedOut());
    }
    // Not logged in: the program ends, saying why, and the portal is not asked.
    Chmura c;
    c.portal->zalogowany = false;
    c.naPortalu(DANE);
    SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia("Nie zalogowano się do portalu, więc nie można pobrać danych firmy z archiwum w "
                                  "chmurze. Program zostanie zamknięty.");
    ArchiwumWChmurze::checkOut();
    EXPECT_EQ(c.kody, std::vector<int>{1});
    EXPECT_EQ(c.portal->pobrania, 0);
}

TEST(ArchiwumWChmurze, ADamagedDownloadIsRefusedAndNeverOverwritesThePortalsArchive)
{
    Chmura c;
    c.naPortalu(DANE);
    std::string uszkodzone = czytajPlik(c.portal->archiwum());
    uszkodzone.resize(uszkodzone.size() - 10);
    zapiszZFolderami(c.portal->archiwum(), uszkodzone);
    {
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny,
                         "Nie można rozpakować danych pobranych z chmury. Archiwum jest "
                         "uszkodzone: brak zakończenia archiwum zip.");
        EXPECT_THROW(ArchiwumWChmurze::checkOut(), ZakonczenieProgramu);
    }
    EXPECT_FALSE(ArchiwumWChmurze::lCheckedOut());
    ArchiwumWChmurze::checkIn();
    EXPECT_EQ(czytajPlik(c.portal->archiwum()), uszkodzone);
    EXPECT_TRUE(c.portal->wyslanePliki.empty());
}

TEST(ArchiwumWChmurze, AnEarlierWorkingCopyIsOfferedBeforeThePortalIsAsked)
{
    struct Przypadek {
        QString przycisk;
        bool zatrzymany;
        bool zPortalu;
    };
    const Przypadek przypadki[] = {
        {"Dane lokalne", false, false}, {"Dane z serwera", false, true}, {"Przerwij", true, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.przycisk.toStdString());
        Chmura c;
        c.naPortalu(DANE);
        zapiszZFolderami(c.kopia() / "Tabele/FIRMA.DBF", "lokalne");
        zapiszZFolderami(c.kopia() / "Stary.dbf", "tylko lokalnie");
        odpowiedzOknuArchiwum(p.przycisk);
        if (p.zatrzymany) {
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, "Program zatrzymany");
            EXPECT_THROW(ArchiwumWChmurze::checkOut(), ZakonczenieProgramu);
            EXPECT_FALSE(ArchiwumWChmurze::lCheckedOut());
            continue;
        }
        ArchiwumWChmurze::checkOut();
        EXPECT_TRUE(ArchiwumWChmurze::lCheckedOut());
        EXPECT_EQ(c.portal->pobrania, p.zPortalu ? 1 : 0);
        const std::map<std::string, std::string> lokalne = {{"Tabele/FIRMA.DBF", "lokalne"},
                                                            {"Stary.dbf", "tylko lokalnie"}};
        EXPECT_EQ(zawartoscFolderu(c.kopia()), p.zPortalu ? DANE : lokalne);
    }
}

TEST(ArchiwumWChmurze, AWorkingCopyHeldByAnotherRunStopsBeforeThePortalIsAsked)
{
    Chmura c;
    c.naPortalu(DANE);
    fs::create_directories(c.kopia());
    const int fd = ::open(c.kopia().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    SkryptowanyRozmowca rozmowca;
    rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, "Program jest już otwarty dla wybranej firmy");
    EXPECT_THROW(ArchiwumWChmurze::checkOut(), ZakonczenieProgramu);
    EXPECT_EQ(c.portal->pobrania, 0);
    ::close(fd);
}

TEST(ArchiwumWChmurze, TheServersDataReplaceWhatAKilledRestoreLeftAndNothingOfItIsMergedIn)
{
    for (const char* etap : {"rozpakowywanie", "wyprowadzanie", "wprowadzanie", "porzadki"}) {
        SCOPED_TRACE(etap);
        Chmura c;
        c.naPortalu(DANE);
        // A restore on the working copy killed at that stage: the local data partly moved aside,
        // the archive unpacked beside, and the marker naming both.
        zapiszZFolderami(c.kopia() / "Tabele/FIRMA.DBF", "lokalne");
        const fs::path nowe = c.program / ".DaneLokalne.przywracanie-20260101120000000";
        const fs::path stare = c.program / ".DaneLokalne.poprzednie-20260101120000000";
        zapiszZFolderami(nowe / "2026/Z_ARCHIWUM.DBF", "z archiwum");
        zapiszZFolderami(stare / "Tabele/STARY.DBF", "stare lokalne");
        zapiszZFolderami(c.program / ".DaneLokalne.przywracanie",
                         std::string("[Przywracanie]\netap=") + etap + "\nnowe=" + nowe.string() +
                             "\nstare=" + stare.string() + "\nkopia=\nmaski=Kontrola.dbf\n");
        odpowiedzOknuArchiwum("Dane z serwera");
        ArchiwumWChmurze::checkOut();
        EXPECT_EQ(zawartoscFolderu(c.kopia()), DANE);
        for (const auto& e : fs::directory_iterator(c.program))
            EXPECT_NE(e.path().filename().string().rfind(".DaneLokalne.p", 0), 0u) << e.path();
        // The start goes on to the completion of interrupted restores: there is none left.
        SkryptowanyRozmowca rozmowca;
        EXPECT_FALSE(BackDown::dokonczPrzerwane());
        EXPECT_EQ(zawartoscFolderu(c.kopia()), DANE);
    }
}

// "Dane z serwera" killed on the way: the next start settles the swap before it offers the
// copy, which is then the local data (killed before the unpack was marked) or the portal's,
// whole, and that is what goes back at the end.
TEST(ArchiwumWChmurze, ACheckOutKilledWhileSwappingIsSettledBeforeTheCopyIsOffered)
{
    struct Zabity {};
    const std::map<std::string, std::string> lokalne = {{"Tabele/FIRMA.DBF", "lokalne"},
                                                        {"Stary.dbf", "tylko lokalnie"}};
    for (const char* punkt : {"rozpakowana", "znacznik", "odlozona", "wprowadzona", "usunieta"}) {
        SCOPED_TRACE(punkt);
        Chmura c;
        c.naPortalu(DANE);
        for (const auto& [n, t] : lokalne)
            zapiszZFolderami(c.kopia() / n, t);
        KopiaRobocza::ustawPunktKontrolny([&](const std::string& p) {
            if (p == punkt) throw Zabity{};
        });
        odpowiedzOknuArchiwum("Dane z serwera");
        EXPECT_THROW(ArchiwumWChmurze::checkOut(), Zabity);
        KopiaRobocza::ustawPunktKontrolny({});
        ArchiwumWChmurze::resetuj();

        odpowiedzOknuArchiwum("Dane lokalne");
        ArchiwumWChmurze::checkOut();
        const auto oczekiwane = std::string(punkt) == "rozpakowana" ? lokalne : DANE;
        EXPECT_EQ(zawartoscFolderu(c.kopia()), oczekiwane);
        for (const auto& e : fs::directory_iterator(c.program))
            EXPECT_TRUE(e.path().filename() == "DaneLokalne" || e.path().filename() == ".DaneLokalne.uzywana")
                << e.path();
        ArchiwumWChmurze::checkIn();
        EXPECT_EQ(c.archiwumPortalu(), oczekiwane);
    }
}

namespace {

// The main window as the rest of the program reaches it by name: its open child windows.
class OknoGlowne : public Obiekt {
public:
    int okna = 3;
    std::string nazwaKlasy() const override { return "GOkno"; }
    Wartosc wyslij(std::string_view metoda, Argumenty) override
    {
        if (metoda == "IloscOkien") return Wartosc(static_cast<double>(okna));
        if (metoda == "ZamknijOkna") okna = 0;
        return {};
    }
};

} // namespace

TEST(ArchiwumWChmurze, AnUploadDuringTheRunClosesTheWindowsFirstAndKeepsTheWorkingCopy)
{
    for (const bool tak : {false, true}) {
        SCOPED_TRACE(tak);
        Chmura c;
        c.naPortalu(DANE);
        ArchiwumWChmurze::checkOut();
        auto okno = std::make_shared<OknoGlowne>();
        Z::ustaw("GOkno", Wartosc(ObiektPtr(okno)));
        zapiszZFolderami(c.kopia() / "Tabele/FIRMA.DBF", "w trakcie");
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPytania(ArchiwumWChmurze::PRZED_PRZESLANIEM, tak);
        ArchiwumWChmurze::checkIn(false);
        EXPECT_EQ(okno->okna, tak ? 0 : 3);
        // Not the final return: the working copy stays either way.
        EXPECT_TRUE(fs::exists(c.kopia() / "Tabele/FIRMA.DBF"));
        EXPECT_EQ(c.portal->zwroty, tak ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(ArchiwumWChmurze::lCheckedOut(), !tak);
        if (tak) {
            EXPECT_EQ(c.archiwumPortalu().at("Tabele/FIRMA.DBF"), "w trakcie");
        }
    }
}

} // namespace testy_archiwum_w_chmurze
