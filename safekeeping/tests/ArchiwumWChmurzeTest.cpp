// The cloud archive against a local fake portal: the check-out downloads and unpacks into
// DaneLokalne, the check-in turns pictures and PDF files into hash stubs, drops temporary
// files, refuses executables and unknown files, packs, uploads and removes the working copy.

#include "ArchiwumWChmurze.h"
#include "ArchiwumWChmurzePierwszyStart.h"
#include "BackDown.h"
#include "FirmaWKopii.h"
#include "KopiaRobocza.h"
#include "OknoDanychLokalnych.h"
#include "PlikiTestow.h"
#include "PortalTestowy.h"
#include "PrzyciskZIkona.h"
#include "SekcjaSieciowa.h"
#include "SkryptowanyRozmowca.h"
#include "TabelaFirmy.h"
#include "Zakonczenie.h"
#include "Zip.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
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
    // The working copy recorded as the logged-in account's, as its own check-out leaves it.
    void kopiaTegoKonta() const
    {
        zapiszZFolderami(program / ".DaneLokalne.konto", "konto=" + portal->kontoPortalu + "\nnip=\n");
    }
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
    {
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPowiadomienia("Z katalogu danych usunięto pliki tymczasowe i kopie zapasowe, których nie "
                                      "przesyła się do chmury:\r\n" +
                                      (c.kopia() / "2026/stare.bak").string());
        ArchiwumWChmurze::checkIn();
    }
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

// The check-in's removals and stand-ins stay inside the data: a link at a stand-in's name or at a
// backup file's name is replaced or removed itself, never what it leads to; a file without an
// extension is no file the program makes, so it is never removed: the check-in stops and names it.
TEST(ArchiwumWChmurze, CheckInNeverWritesOrRemovesThroughALinkNorRemovesAFileWithoutAnExtension)
{
    {
        SCOPED_TRACE("links");
        Chmura c;
        auto dane = DANE;
        dane["Dokumenty/faktura.pdf"] = "%PDF faktura";
        c.naPortalu(dane);
        ArchiwumWChmurze::checkOut();
        const fs::path obcy = c.kopia().parent_path() / "obcy.txt";
        const fs::path obcyBak = c.kopia().parent_path() / "obcy.bak";
        zapiszZFolderami(obcy, "cudzy plik");
        zapiszZFolderami(obcyBak, "cudza kopia");
        fs::create_symlink(obcy, c.kopia() / "Dokumenty/faktura.pdf.hash");
        fs::create_symlink(obcyBak, c.kopia() / "stara.bak");
        {
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujPowiadomienia("Z katalogu danych usunięto pliki tymczasowe i kopie zapasowe, których nie "
                                          "przesyła się do chmury:\r\n" +
                                          (c.kopia() / "stara.bak").string());
            ArchiwumWChmurze::checkIn();
        }
        EXPECT_EQ(czytajPlik(obcy), "cudzy plik") << "the stand-in was written through a link";
        EXPECT_EQ(czytajPlik(obcyBak), "cudza kopia");
        const auto naPortalu = c.archiwumPortalu();
        ASSERT_EQ(naPortalu.count("Dokumenty/faktura.pdf.hash"), 1u);
        EXPECT_NE(naPortalu.at("Dokumenty/faktura.pdf.hash").find("nazwa=faktura.pdf"), std::string::npos);
    }
    {
        SCOPED_TRACE("a file without an extension");
        Chmura c;
        c.naPortalu(DANE);
        ArchiwumWChmurze::checkOut();
        zapiszZFolderami(c.kopia() / "Notatki", "moje notatki");
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia("Wykryto nieznany typ pliku " + (c.kopia() / "Notatki").string() +
                                      ". Dane pozostaną na komputerze. Usuń plik z katalogu danych lub skontaktuj się "
                                      "z pomocą techniczną.");
        ArchiwumWChmurze::checkIn();
        EXPECT_EQ(czytajPlik(c.kopia() / "Notatki"), "moje notatki");
    }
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
        c.portal->nipFirmyKonta = "1234563218";
        c.naPortalu(DANE);
        const std::string firma = testy::tabelaFirmy("Kwiatek", "1234563218");
        zapiszZFolderami(c.kopia() / "Tabele/FIRMA.DBF", "lokalne");
        zapiszZFolderami(c.kopia() / "Stary.dbf", "tylko lokalnie");
        zapiszZFolderami(c.kopia() / "2026/FIRMA.DBF", firma);
        c.kopiaTegoKonta();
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
        const std::map<std::string, std::string> lokalne = {
            {"Tabele/FIRMA.DBF", "lokalne"}, {"Stary.dbf", "tylko lokalnie"}, {"2026/FIRMA.DBF", firma}};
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
        c.portal->nipFirmyKonta = "1234563218";
        c.naPortalu(DANE);
        // A restore on the working copy killed at that stage: the local data partly moved aside,
        // the archive unpacked beside, and the marker naming both.
        zapiszZFolderami(c.kopia() / "Tabele/FIRMA.DBF", "lokalne");
        zapiszZFolderami(c.kopia() / "2026/FIRMA.DBF", testy::tabelaFirmy("Kwiatek", "1234563218"));
        c.kopiaTegoKonta();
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
    // Both sides name the account's company by its NIP.
    const std::string firma = testy::tabelaFirmy("Kwiatek", "1234563218");
    const std::map<std::string, std::string> lokalne = {
        {"Tabele/FIRMA.DBF", "lokalne"}, {"Stary.dbf", "tylko lokalnie"}, {"2026/FIRMA.DBF", firma}};
    auto dane = DANE;
    dane["2026/FIRMA.DBF"] = firma;
    for (const char* punkt : {"rozpakowana", "znacznik", "odlozona", "wprowadzona", "usunieta"}) {
        SCOPED_TRACE(punkt);
        Chmura c;
        c.portal->nipFirmyKonta = "1234563218";
        c.naPortalu(dane);
        for (const auto& [n, t] : lokalne)
            zapiszZFolderami(c.kopia() / n, t);
        c.kopiaTegoKonta();
        KopiaRobocza::ustawPunktKontrolny([&](const std::string& p) {
            if (p == punkt) throw Zabity{};
        });
        odpowiedzOknuArchiwum("Dane z serwera");
        EXPECT_THROW(ArchiwumWChmurze::checkOut(), Zabity);
        KopiaRobocza::ustawPunktKontrolny({});
        ArchiwumWChmurze::resetuj();

        odpowiedzOknuArchiwum("Dane lokalne");
        ArchiwumWChmurze::checkOut();
        const auto oczekiwane = std::string(punkt) == "rozpakowana" ? lokalne : dane;
        EXPECT_EQ(zawartoscFolderu(c.kopia()), oczekiwane);
        for (const auto& e : fs::directory_iterator(c.program))
            EXPECT_TRUE(e.path().filename() == "DaneLokalne" || e.path().filename() == ".DaneLokalne.uzywana" ||
                        e.path().filename() == ".DaneLokalne.konto")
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

namespace testy_archiwum_w_chmurze {

namespace {

// A company's data as a portal keeps them: the year's company table names it by its NIP.
std::map<std::string, std::string> daneFirmy(const std::string& nazwa, const std::string& nip,
                                             const std::string& dziennik)
{
    return {{"Kontrola.dbf", "kontrola"},
            {"Tabele/ROK.DBF", "rok"},
            {"2026/FIRMA.DBF", testy::tabelaFirmy(nazwa, nip)},
            {"2026/DZIENNIK.DBF", dziennik}};
}

// Presses a button of the first-start window once it shows.
void odpowiedzPierwszemuStartowi(const std::string& etykieta)
{
    QTimer::singleShot(10, [etykieta] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<ArchiwumWChmurzePierwszyStart*>(w); d != nullptr && d->isVisible()) {
                for (QWidget* p : d->findChildren<QWidget*>())
                    if (auto* b = dynamic_cast<PrzyciskZIkona*>(p); b != nullptr && b->caption() == etykieta) {
                        b->nacisnij();
                        return;
                    }
            }
        odpowiedzPierwszemuStartowi(etykieta);
    });
}

// Keeps every message and answers each with its default.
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

bool zawiera(const std::string& tekst, std::initializer_list<std::string> czesci)
{
    return std::all_of(czesci.begin(), czesci.end(),
                       [&](const std::string& c) { return tekst.find(c) != std::string::npos; });
}

using Foldery = std::vector<std::map<std::string, std::string>>;

// While it lives, answers the local-data window with `przycisk` whenever it shows and counts the
// windows answered: a window nobody expected fails the test instead of waiting for ever.
class OknoLokalnych {
public:
    explicit OknoLokalnych(QString przycisk) : przycisk_(std::move(przycisk))
    {
        QObject::connect(&zegar_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == OknoDanychLokalnych::NAZWA && w->isVisible())
                    for (auto* b : w->findChildren<QPushButton*>())
                        if (b->text() == przycisk_ && odpowiedziane_.insert(w).second) {
                            b->click();
                            return;
                        }
        });
        zegar_.start(10);
    }
    int pokazane() const { return static_cast<int>(odpowiedziane_.size()); }

private:
    QString przycisk_;
    QTimer zegar_;
    std::set<QWidget*> odpowiedziane_;
};

// A folder's content; none when it does not exist.
std::map<std::string, std::string> zawartoscJesliJest(const fs::path& f)
{
    return fs::exists(f) ? zawartoscFolderu(f) : std::map<std::string, std::string>{};
}

// The copies set aside, each with its content.
Foldery odlozone(const fs::path& program)
{
    std::vector<std::map<std::string, std::string>> w;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(program / "DaneLokalneOdlozone", ec))
        if (fs::is_directory(e.path())) w.push_back(zawartoscFolderu(e.path()));
    return w;
}

// Company A (Kwiatek) works in the cloud on account "konto-a"; its upload fails, so its work stays
// in the working copy only: that copy's content.
std::map<std::string, std::string> niewyslaneDaneA(Chmura& c, const std::map<std::string, std::string>& daneA)
{
    c.portal->kontoPortalu = "konto-a";
    c.portal->nipFirmyKonta = "1234563218";
    c.naPortalu(daneA);
    ArchiwumWChmurze::checkOut();
    zapiszZFolderami(c.kopia() / "2026/DZIENNIK.DBF", "praca A niewysłana");
    c.portal->przyjmuj = false;
    {
        SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie można przesłać danych do chmury. Dane pozostaną na komputerze.");
        ArchiwumWChmurze::checkIn();
    }
    ArchiwumWChmurze::resetuj();
    return zawartoscFolderu(c.kopia());
}

// Company B's account (Bratek) logged in on the same computer, its archive holding the given data
// (none: no archive yet).
std::shared_ptr<PortalTestowy> kontoB(const Chmura& c, const std::map<std::string, std::string>& daneB)
{
    auto b = PortalTestowy::zainstaluj();
    b->kontoPortalu = "konto-b";
    b->nipFirmyKonta = "5261040828";
    if (!daneB.empty()) {
        const fs::path z = c.program / "naPortalB";
        for (const auto& [n, t] : daneB)
            zapiszZFolderami(z / n, t);
        b->wgraj(z);
        fs::remove_all(z);
    }
    return b;
}

} // namespace

// Company A's data never reached its cloud archive (its upload failed); then the user logs in to
// company B's account on the same computer. A's data are named and set aside whole: B's archive
// never takes them, B never opens them as its new company, and A gets them back at its next login.
TEST(ArchiwumWChmurze, AnotherAccountsUnsentDataAreSetAsideNamedAndComeBackToTheirOwnAccount)
{
    const auto daneA = daneFirmy("Kwiatek", "1234563218", "księgi A z chmury");
    const auto daneB = daneFirmy("Bratek", "5261040828", "księgi B z chmury");
    enum class B { ZArchiwum, NowaFirma, Zamknij };
    struct Przypadek {
        const char* opis;
        B b;
    };
    const Przypadek przypadki[] = {
        {"B holds an archive", B::ZArchiwum},
        {"B holds none and starts a new company", B::NowaFirma},
        {"B holds none and closes the first start", B::Zamknij},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Chmura c;
        const auto niewyslaneA = niewyslaneDaneA(c, daneA);
        const auto archiwumA = c.archiwumPortalu();

        // The next run: company B's account.
        auto b = kontoB(c, p.b == B::ZArchiwum ? daneB : std::map<std::string, std::string>{});
        if (p.b == B::NowaFirma) odpowiedzPierwszemuStartowi("Nowa firma");
        if (p.b == B::Zamknij) odpowiedzPierwszemuStartowi("Zamknij");
        {
            Komunikaty k;
            ArchiwumWChmurze::checkOut();
            // Closing the first start also says the program ends.
            ASSERT_EQ(k.teksty.size(), p.b == B::Zamknij ? 2u : 1u) << testing::PrintToString(k.teksty);
            EXPECT_TRUE(zawiera(k.teksty[0], {"Kwiatek, NIP 1234563218", "\"konto-a\"", "\"konto-b\"",
                                              (c.program / "DaneLokalneOdlozone").string()}))
                << k.teksty[0];
        }
        EXPECT_EQ(odlozone(c.program), Foldery{niewyslaneA});
        if (p.b == B::Zamknij) {
            EXPECT_FALSE(c.kody.empty());
            EXPECT_FALSE(ArchiwumWChmurze::lCheckedOut());
            EXPECT_FALSE(b->maArchiwum());
        } else {
            ASSERT_TRUE(ArchiwumWChmurze::lCheckedOut());
            if (p.b == B::ZArchiwum) {
                EXPECT_EQ(zawartoscFolderu(c.kopia()), daneB);
            } else {
                // The new company begins with nothing of A's.
                EXPECT_TRUE(zawartoscJesliJest(c.kopia()).empty());
                for (const auto& [n, t] : daneB)
                    zapiszZFolderami(c.kopia() / n, t);
            }
            {
                SkryptowanyRozmowca r; // any message fails the test
                ArchiwumWChmurze::checkIn();
            }
            QTemporaryDir t;
            const fs::path cel = fs::path(t.path().toStdString()) / "b";
            b->rozpakuj(cel);
            EXPECT_EQ(zawartoscFolderu(cel), daneB);
        }
        EXPECT_EQ(c.archiwumPortalu(), archiwumA);
        ArchiwumWChmurze::resetuj();
        resetujZakonczenie();
        ustawKoniecProcesu([&c](int kod) { c.kody.push_back(kod); });

        // A logs in again: its data come back and are offered, and go up to its own archive.
        ustawUslugePortalu(c.portal);
        c.portal->przyjmuj = true;
        odpowiedzOknuArchiwum("Dane lokalne");
        {
            Komunikaty k;
            ArchiwumWChmurze::checkOut();
            ASSERT_EQ(k.teksty.size(), 1u) << testing::PrintToString(k.teksty);
            EXPECT_TRUE(zawiera(k.teksty[0], {"Kwiatek, NIP 1234563218", "wróciły"})) << k.teksty[0];
        }
        EXPECT_EQ(zawartoscFolderu(c.kopia()), niewyslaneA);
        EXPECT_TRUE(odlozone(c.program).empty());
        {
            SkryptowanyRozmowca r;
            ArchiwumWChmurze::checkIn();
        }
        EXPECT_EQ(c.archiwumPortalu().at("2026/DZIENNIK.DBF"), "praca A niewysłana");
    }
}

// A working copy on the disk is this account's only when recorded for it (and naming no other
// company) or, left without an account, naming the account's company by a valid NIP; each choice
// of the user over the account's own copy is done as chosen, and what is set aside is kept whole.
TEST(ArchiwumWChmurze, AWorkingCopyIsOpenedOrUploadedOnlyForItsOwnAccountAndCompany)
{
    const auto lokalne = daneFirmy("Bratek", "5261040828", "praca B niewysłana");
    const auto serwera = daneFirmy("Bratek", "5261040828", "księgi B z chmury");
    const auto obce = daneFirmy("Kwiatek", "1234563218", "księgi Kwiatka");
    auto bezFirmy = lokalne;
    bezFirmy["2026/FIRMA.DBF"] = "zepsuta tabela";
    enum class Wynik { Lokalne, Serwera, Pusta, Zatrzymany };
    struct Przypadek {
        const char* opis;
        std::map<std::string, std::string> kopia;
        std::string zapis;    // the record beside the copy ("" none)
        bool archiwum;        // the account's archive on the portal
        QString przycisk;     // the local-data window's answer ("" not shown)
        const char* pierwszy; // the first-start window's answer ("" not shown)
        bool odlozona;        // the copy set aside
        Wynik wynik;
        std::vector<std::string> komunikat; // parts of the one notice ({} none)
    };
    const std::string tegoKonta = "konto=konto-b\nnip=5261040828\n";
    const Przypadek przypadki[] = {
        {"its own copy, Dane lokalne", lokalne, tegoKonta, true, "Dane lokalne", "", false, Wynik::Lokalne, {}},
        {"its own copy, Dane z serwera", lokalne, tegoKonta, true, "Dane z serwera", "", false, Wynik::Serwera, {}},
        {"its own copy, Dane z serwera with no archive yet, Nowa firma",
         lokalne,
         tegoKonta,
         false,
         "Dane z serwera",
         "Nowa firma",
         true,
         Wynik::Pusta,
         {"Wgraj dane z serwera", "Bratek, NIP 5261040828", "DaneLokalneOdlozone"}},
        {"its own copy, Przerwij", lokalne, tegoKonta, true, "Przerwij", "", false, Wynik::Zatrzymany, {}},
        {"no record, the account's company by its NIP",
         lokalne,
         "",
         true,
         "Dane lokalne",
         "",
         false,
         Wynik::Lokalne,
         {}},
        {"no record, nothing but its lock file",
         {{"Kontrola.dbf", "blokada"}},
         "",
         true,
         "Dane z serwera",
         "",
         false,
         Wynik::Serwera,
         {}},
        {"no record, another company by its NIP",
         obce,
         "",
         true,
         "",
         "",
         true,
         Wynik::Serwera,
         {"Kwiatek, NIP 1234563218", "\"konto-b\"", "DaneLokalneOdlozone"}},
        {"no record, a company that cannot be read",
         bezFirmy,
         "",
         true,
         "",
         "",
         true,
         Wynik::Serwera,
         {"firmy, której nie można ustalić", "DaneLokalneOdlozone"}},
        {"recorded for this account, another company's data",
         obce,
         tegoKonta,
         true,
         "",
         "",
         true,
         Wynik::Serwera,
         {"Kwiatek, NIP 1234563218", "DaneLokalneOdlozone"}},
        {"recorded for another account, no archive, Nowa firma",
         lokalne,
         "konto=konto-c\nnip=\n",
         false,
         "",
         "Nowa firma",
         true,
         Wynik::Pusta,
         {"\"konto-c\"", "\"konto-b\"", "DaneLokalneOdlozone"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Chmura c;
        c.portal->kontoPortalu = "konto-b";
        c.portal->nipFirmyKonta = "5261040828";
        if (p.archiwum) c.naPortalu(serwera);
        for (const auto& [n, t] : p.kopia)
            zapiszZFolderami(c.kopia() / n, t);
        if (!p.zapis.empty()) zapiszZFolderami(c.program / ".DaneLokalne.konto", p.zapis);
        if (!p.przycisk.isEmpty()) odpowiedzOknuArchiwum(p.przycisk);
        if (*p.pierwszy) odpowiedzPierwszemuStartowi(p.pierwszy);
        if (p.wynik == Wynik::Zatrzymany) {
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, "Program zatrzymany");
            EXPECT_THROW(ArchiwumWChmurze::checkOut(), ZakonczenieProgramu);
            EXPECT_EQ(zawartoscFolderu(c.kopia()), p.kopia);
            continue;
        }
        Komunikaty k;
        ArchiwumWChmurze::checkOut();
        ASSERT_TRUE(ArchiwumWChmurze::lCheckedOut());
        if (p.komunikat.empty()) {
            EXPECT_TRUE(k.teksty.empty()) << testing::PrintToString(k.teksty);
        } else {
            ASSERT_EQ(k.teksty.size(), 1u) << testing::PrintToString(k.teksty);
            for (const auto& czesc : p.komunikat)
                EXPECT_NE(k.teksty[0].find(czesc), std::string::npos) << czesc << " in " << k.teksty[0];
        }
        EXPECT_EQ(odlozone(c.program), p.odlozona ? Foldery{p.kopia} : Foldery{});
        const std::map<std::string, std::string> pusta;
        EXPECT_EQ(zawartoscJesliJest(c.kopia()), p.wynik == Wynik::Lokalne   ? p.kopia
                                                 : p.wynik == Wynik::Serwera ? serwera
                                                                             : pusta);
        // What goes up is this account's company only.
        if (p.wynik == Wynik::Pusta)
            for (const auto& [n, t] : serwera)
                zapiszZFolderami(c.kopia() / n, t);
        k.teksty.clear();
        ArchiwumWChmurze::checkIn();
        EXPECT_TRUE(k.teksty.empty()) << testing::PrintToString(k.teksty);
        const auto firmaNaPortalu = FirmaWKopii::zTabeli(c.archiwumPortalu().at("2026/FIRMA.DBF"));
        ASSERT_TRUE(firmaNaPortalu.has_value());
        EXPECT_EQ(firmaNaPortalu->opis(), "Bratek, NIP 5261040828");
        // A copy given up on "Wgraj dane z serwera" is kept, but never offered again.
        if (p.odlozona) {
            ArchiwumWChmurze::resetuj();
            k.teksty.clear();
            const bool porzucona = std::string(p.opis).find("its own copy") == 0;
            if (porzucona) {
                ArchiwumWChmurze::checkOut();
                EXPECT_TRUE(k.teksty.empty()) << testing::PrintToString(k.teksty);
                EXPECT_EQ(odlozone(c.program).size(), 1u);
                ArchiwumWChmurze::resetuj();
            }
        }
    }
}

// A copy recorded for another account is never uploaded, even when this run took it for its own.
TEST(ArchiwumWChmurze, ACopyOfAnotherAccountIsNeverUploaded)
{
    Chmura c;
    c.portal->kontoPortalu = "konto-b";
    c.naPortalu(daneFirmy("Bratek", "5261040828", "księgi B"));
    ArchiwumWChmurze::checkOut();
    const std::string przed = czytajPlik(c.portal->archiwum());
    zapiszZFolderami(c.program / ".DaneLokalne.konto", "konto=konto-a\nnip=\n");
    SkryptowanyRozmowca r;
    r.oczekujNiepowodzenia("Dane firmy Bratek, NIP 5261040828 na tym komputerze nie należą do konta \"konto-b\", na "
                           "które zalogowano się w portalu, więc nie zostały przesłane do chmury. Dane pozostaną na "
                           "komputerze.");
    ArchiwumWChmurze::checkIn();
    EXPECT_EQ(czytajPlik(c.portal->archiwum()), przed);
    EXPECT_TRUE(fs::exists(c.kopia() / "2026/DZIENNIK.DBF"));
}

} // namespace testy_archiwum_w_chmurze

namespace testy_archiwum_w_chmurze {

// Setting another account's copy aside, and bringing it back to its account, killed at each step:
// the next start of either account finds every byte of it, in place or set aside, and neither
// account's archive ever takes the other's data.
TEST(ArchiwumWChmurze, SettingACopyAsideOrBringingItBackKilledAtAnyStepLosesNothing)
{
    struct Zabity {};
    const auto daneA = daneFirmy("Kwiatek", "1234563218", "księgi A z chmury");
    const auto daneB = daneFirmy("Bratek", "5261040828", "księgi B z chmury");
    for (const char* punkt : {"odkladanie-zapis", "odkladanie-przeniesiona", "powrot-zapis", "powrot-przeniesiona"}) {
        SCOPED_TRACE(punkt);
        Chmura c;
        const auto niewyslaneA = niewyslaneDaneA(c, daneA);

        auto b = kontoB(c, daneB);
        const bool odkladanie = std::string(punkt).rfind("odkladanie", 0) == 0;
        const auto zabij = [&] {
            ArchiwumWChmurze::ustawPunktKontrolny([&](const std::string& p) {
                if (p == punkt) throw Zabity{};
            });
        };
        if (odkladanie) zabij();
        {
            Komunikaty k;
            if (odkladanie)
                EXPECT_THROW(ArchiwumWChmurze::checkOut(), Zabity);
            else
                ArchiwumWChmurze::checkOut();
        }
        ArchiwumWChmurze::ustawPunktKontrolny({});
        if (odkladanie) {
            // B starts again: its own data, A's set aside whole.
            ArchiwumWChmurze::resetuj();
            Komunikaty k;
            ArchiwumWChmurze::checkOut();
        }
        ASSERT_TRUE(ArchiwumWChmurze::lCheckedOut());
        EXPECT_EQ(zawartoscFolderu(c.kopia()), daneB);
        EXPECT_EQ(odlozone(c.program), Foldery{niewyslaneA});
        {
            SkryptowanyRozmowca r;
            ArchiwumWChmurze::checkIn();
        }
        {
            QTemporaryDir t;
            const fs::path cel = fs::path(t.path().toStdString()) / "b";
            b->rozpakuj(cel);
            EXPECT_EQ(zawartoscFolderu(cel), daneB);
        }
        ArchiwumWChmurze::resetuj();

        // A logs in again, killed while its copy comes back, then once more.
        ustawUslugePortalu(c.portal);
        c.portal->przyjmuj = true;
        if (!odkladanie) {
            zabij();
            Komunikaty k;
            EXPECT_THROW(ArchiwumWChmurze::checkOut(), Zabity);
            ArchiwumWChmurze::ustawPunktKontrolny({});
            ArchiwumWChmurze::resetuj();
        }
        odpowiedzOknuArchiwum("Dane lokalne");
        {
            Komunikaty k;
            ArchiwumWChmurze::checkOut();
        }
        EXPECT_EQ(zawartoscFolderu(c.kopia()), niewyslaneA);
        EXPECT_TRUE(odlozone(c.program).empty());
        {
            SkryptowanyRozmowca r;
            ArchiwumWChmurze::checkIn();
        }
        EXPECT_EQ(c.archiwumPortalu().at("2026/DZIENNIK.DBF"), "praca A niewysłana");
    }
}

namespace {

// Every copy set aside with its content, and the working copy's, as one list: what the computer
// holds of the companies' data.
Foldery wszystkieKopie(const Chmura& c)
{
    Foldery w = odlozone(c.program);
    if (fs::exists(c.kopia())) w.push_back(zawartoscFolderu(c.kopia()));
    return w;
}

} // namespace

// Company A's unsent data in the working copy, with the record beside it in every state, met by a
// login to A's or B's account with the portal telling the account's NIP or not: the data open (and
// go up) only for A, proved by the NIP on both sides; else they are set aside whole, with a notice,
// and the login goes on with the account's own archive, which takes nothing of A's.
TEST(ArchiwumWChmurze, ACopyGoesUpOnlyUnderTheAccountItsRecordAndTheNipProveAndEveryLoginGoesOn)
{
    const std::string nipA = "1234563218";
    const std::string nipB = "5261040828";
    struct Kopia {
        const char* opis;
        std::string nip; // of company A in its data
    };
    const Kopia kopie[] = {{"A with its NIP", nipA}, {"A without a NIP yet", ""}};
    struct Zapis {
        const char* opis;
        std::string tresc; // "" none; "/" a folder in its place
        bool nazywaB;      // a whole record naming account B
    };
    const Zapis zapisy[] = {
        {"none", "", false},
        {"account A", "konto=konto-a\nnip=\n", false},
        {"account A, CR LF", "konto=konto-a\r\nnip=\r\n", false},
        {"account B", "konto=konto-b\nnip=\n", true},
        {"account B, CR LF", "konto=konto-b\r\nnip=" + nipB + "\r\n", true},
        {"A then B", "konto=konto-a\nkonto=konto-b\nnip=\n", false},
        {"B then A", "konto=konto-b\nkonto=konto-a\nnip=\n", false},
        {"empty", "", false},
        {"cut", "konto=konto-b", false},
        {"garbled", "\x01\x02 konto\n", false},
        {"no account", "nip=" + nipA + "\n", false},
        {"a folder", "/", false},
    };
    struct Logowanie {
        const char* opis;
        bool a;     // A's account, else B's
        bool znany; // the portal tells the account's NIP
    };
    const Logowanie logowania[] = {{"A, NIP told", true, true},
                                   {"A, no NIP", true, false},
                                   {"B, NIP told", false, true},
                                   {"B, no NIP", false, false}};
    for (const auto& k : kopie)
        for (const auto& z : zapisy)
            for (const auto& l : logowania) {
                SCOPED_TRACE(std::string(k.opis) + " / " + z.opis + " / " + l.opis);
                Chmura c;
                auto a = c.portal;
                a->kontoPortalu = "konto-a";
                a->nipFirmyKonta = l.znany ? nipA : "";
                const auto serweraA = daneFirmy("Kwiatek", k.nip, "księgi A z chmury");
                c.naPortalu(serweraA);
                const auto serweraB = daneFirmy("Bratek", nipB, "księgi B z chmury");
                auto b = kontoB(c, serweraB);
                b->nipFirmyKonta = l.znany ? nipB : "";
                ustawUslugePortalu(l.a ? a : b);
                const auto niewyslane = daneFirmy("Kwiatek", k.nip, "praca A niewysłana");
                for (const auto& [n, t] : niewyslane)
                    zapiszZFolderami(c.kopia() / n, t);
                if (z.tresc == "/")
                    fs::create_directories(c.program / ".DaneLokalne.konto");
                else if (std::string(z.opis) != "none")
                    zapiszZFolderami(c.program / ".DaneLokalne.konto", z.tresc);
                const bool otwarta = l.a && l.znany && !k.nip.empty() && !z.nazywaB;
                {
                    OknoLokalnych okno("Dane lokalne");
                    Komunikaty kom;
                    ArchiwumWChmurze::checkOut();
                    EXPECT_EQ(okno.pokazane(), otwarta ? 1 : 0) << "the local data offered";
                    if (!otwarta) {
                        EXPECT_FALSE(kom.teksty.empty()) << "setting aside is told";
                    }
                }
                ASSERT_TRUE(ArchiwumWChmurze::lCheckedOut());
                EXPECT_TRUE(c.kody.empty());
                const auto swoje = l.a ? serweraA : serweraB;
                EXPECT_EQ(zawartoscFolderu(c.kopia()), otwarta ? niewyslane : swoje);
                // Nothing lost: A's work is on this computer once, whole.
                const Foldery wszystkie = wszystkieKopie(c);
                EXPECT_EQ(std::count(wszystkie.begin(), wszystkie.end(), niewyslane), 1)
                    << testing::PrintToString(wszystkie);
                {
                    Komunikaty kom;
                    ArchiwumWChmurze::checkIn();
                    EXPECT_TRUE(kom.teksty.empty()) << testing::PrintToString(kom.teksty);
                }
                QTemporaryDir t;
                b->rozpakuj(fs::path(t.path().toStdString()) / "b");
                EXPECT_EQ(zawartoscFolderu(fs::path(t.path().toStdString()) / "b"), serweraB);
                a->rozpakuj(fs::path(t.path().toStdString()) / "a");
                EXPECT_EQ(zawartoscFolderu(fs::path(t.path().toStdString()) / "a"), otwarta ? niewyslane : serweraA);
                ArchiwumWChmurze::resetuj();

                // A logs in again, the portal telling its NIP: A's work set aside comes back and
                // is offered when its company is proved A's and no whole record names another
                // account that may hold it (B's login disproved that for B, when it knew B's NIP).
                a->nipFirmyKonta = nipA;
                ustawUslugePortalu(a);
                const bool wraca = !otwarta && !k.nip.empty() && (!z.nazywaB || (!l.a && l.znany));
                {
                    OknoLokalnych okno("Dane lokalne");
                    Komunikaty kom;
                    ArchiwumWChmurze::checkOut();
                    EXPECT_EQ(okno.pokazane(), wraca ? 1 : 0) << "A's work offered again";
                    if (wraca) {
                        ASSERT_EQ(kom.teksty.size(), 1u) << testing::PrintToString(kom.teksty);
                        EXPECT_TRUE(zawiera(kom.teksty[0], {"Kwiatek, NIP " + nipA, "wróciły"})) << kom.teksty[0];
                    }
                }
                ASSERT_TRUE(ArchiwumWChmurze::lCheckedOut());
                EXPECT_TRUE(c.kody.empty());
                EXPECT_EQ(zawartoscFolderu(c.kopia()), wraca ? niewyslane : otwarta ? niewyslane : serweraA);
                if (!otwarta) {
                    const Foldery teraz = wszystkieKopie(c);
                    EXPECT_EQ(std::count(teraz.begin(), teraz.end(), niewyslane), 1) << testing::PrintToString(teraz);
                }
                {
                    Komunikaty kom;
                    ArchiwumWChmurze::checkIn();
                    EXPECT_TRUE(kom.teksty.empty()) << testing::PrintToString(kom.teksty);
                }
                a->rozpakuj(fs::path(t.path().toStdString()) / "a2");
                EXPECT_EQ(zawartoscFolderu(fs::path(t.path().toStdString()) / "a2"),
                          otwarta || wraca ? niewyslane : serweraA);
                b->rozpakuj(fs::path(t.path().toStdString()) / "b2");
                EXPECT_EQ(zawartoscFolderu(fs::path(t.path().toStdString()) / "b2"), serweraB);
            }
}

// Two uploads fail, A's and then B's, and A logs in: B's copy goes aside first, so A's own copy,
// set aside at B's login, is offered to A before A works on the portal's older data; B then gets
// its own back.
TEST(ArchiwumWChmurze, AfterTwoFailedUploadsEachAccountIsOfferedItsOwnCopy)
{
    Chmura c;
    const auto niewyslaneA = niewyslaneDaneA(c, daneFirmy("Kwiatek", "1234563218", "księgi A z chmury"));
    auto b = kontoB(c, daneFirmy("Bratek", "5261040828", "księgi B z chmury"));
    {
        Komunikaty k;
        ArchiwumWChmurze::checkOut();
    }
    zapiszZFolderami(c.kopia() / "2026/DZIENNIK.DBF", "praca B niewysłana");
    const auto niewyslaneB = zawartoscFolderu(c.kopia());
    b->przyjmuj = false;
    {
        Komunikaty k;
        ArchiwumWChmurze::checkIn();
    }
    ArchiwumWChmurze::resetuj();

    ustawUslugePortalu(c.portal);
    c.portal->przyjmuj = true;
    {
        OknoLokalnych okno("Dane lokalne");
        Komunikaty k;
        ArchiwumWChmurze::checkOut();
        EXPECT_EQ(okno.pokazane(), 1) << "A's own copy offered";
    }
    EXPECT_EQ(c.portal->pobrania, 1) << "A's data come from its own copy, not the portal";
    EXPECT_EQ(zawartoscFolderu(c.kopia()), niewyslaneA);
    EXPECT_EQ(odlozone(c.program), Foldery{niewyslaneB});
    {
        SkryptowanyRozmowca r;
        ArchiwumWChmurze::checkIn();
    }
    EXPECT_EQ(c.archiwumPortalu().at("2026/DZIENNIK.DBF"), "praca A niewysłana");
    ArchiwumWChmurze::resetuj();

    ustawUslugePortalu(b);
    b->przyjmuj = true;
    {
        OknoLokalnych okno("Dane lokalne");
        Komunikaty k;
        ArchiwumWChmurze::checkOut();
        EXPECT_EQ(okno.pokazane(), 1) << "B's own copy offered";
    }
    EXPECT_EQ(zawartoscFolderu(c.kopia()), niewyslaneB);
    EXPECT_TRUE(odlozone(c.program).empty());
}

} // namespace testy_archiwum_w_chmurze

namespace testy_archiwum_w_chmurze {

namespace {

// A login in a child process, killed (SIGKILL) at its `zabij`-th step of setting a copy aside or
// bringing one back (0: never); every step it reached is appended to `kroki`. A child that
// brought a copy back ends there, before the local data's window. -1 when it was killed.
int logowanieWDziecku(int zabij, const fs::path& kroki)
{
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        int n = 0;
        ArchiwumWChmurze::ustawPunktKontrolny([&](const std::string& punkt) {
            {
                std::ofstream(kroki, std::ios::app) << punkt << '\n';
            }
            if (++n == zabij) ::kill(::getpid(), SIGKILL);
            if (punkt == "powrot-koniec") ::_exit(0);
        });
        Komunikaty k;
        try { // an error ends the child here, never in the test's own code
            ArchiwumWChmurze::checkOut();
        } catch (...) {
            ::_exit(254);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(dziecko, &status, 0);
    if (WIFSIGNALED(status)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

std::vector<std::string> wiersze(const fs::path& plik)
{
    std::vector<std::string> w;
    std::ifstream f(plik);
    for (std::string s; std::getline(f, s);)
        w.push_back(s);
    return w;
}

} // namespace

// A login killed at each step of setting the copy in the way aside and of bringing the account's
// own copy back (the process ends there, nothing unwinds): every copy stays on the computer whole,
// once, and the next login of each account finishes the work and uploads only its own data.
TEST(ArchiwumWChmurze, ALoginKilledAtEachStepOfSettingAsideOrBringingBackLosesAndMixesNothing)
{
    const auto daneA = daneFirmy("Kwiatek", "1234563218", "księgi A z chmury");
    const auto daneB = daneFirmy("Bratek", "5261040828", "księgi B z chmury");
    const std::vector<std::string> odkladanie = {"odkladanie-zapis", "odkladanie-przeniesiona", "odkladanie-koniec"};
    auto obaKroki = odkladanie;
    for (const char* p : {"powrot-zapis", "powrot-przeniesiona", "powrot-koniec"})
        obaKroki.push_back(p);
    struct Przypadek {
        const char* opis;
        bool dwieNieudane; // B's upload failed too, and A logs in; else B logs in over A's copy
        std::vector<std::string> kroki;
    };
    const Przypadek przypadki[] = {
        {"B logs in over A's unsent copy", false, odkladanie},
        {"A logs in after A's and B's uploads failed", true, obaKroki},
    };
    for (const auto& p : przypadki)
        for (int zabij = 0; zabij <= static_cast<int>(p.kroki.size()); ++zabij) {
            SCOPED_TRACE(std::string(p.opis) + ", killed at step " + std::to_string(zabij));
            Chmura c;
            const auto niewyslaneA = niewyslaneDaneA(c, daneA);
            const auto archiwumA = c.archiwumPortalu();
            c.portal->przyjmuj = true;
            auto b = kontoB(c, daneB);
            std::map<std::string, std::string> niewyslaneB;
            if (p.dwieNieudane) {
                {
                    Komunikaty k;
                    ArchiwumWChmurze::checkOut();
                }
                zapiszZFolderami(c.kopia() / "2026/DZIENNIK.DBF", "praca B niewysłana");
                niewyslaneB = zawartoscFolderu(c.kopia());
                b->przyjmuj = false;
                {
                    Komunikaty k;
                    ArchiwumWChmurze::checkIn();
                }
                ArchiwumWChmurze::resetuj();
                ustawUslugePortalu(c.portal);
            }
            const fs::path kroki = c.program / "kroki.txt";
            const int wynik = logowanieWDziecku(zabij, kroki);
            if (zabij == 0) {
                // Unkilled, the steps are these, in this order.
                EXPECT_EQ(wynik, 0);
                EXPECT_EQ(wiersze(kroki), p.kroki);
                continue;
            }
            EXPECT_EQ(wynik, -1);
            EXPECT_EQ(wiersze(kroki).size(), static_cast<std::size_t>(zabij));
            // Nothing lost, nothing doubled: each account's unsent work is on the computer once.
            const Foldery wszystkie = wszystkieKopie(c);
            EXPECT_EQ(std::count(wszystkie.begin(), wszystkie.end(), niewyslaneA), 1)
                << testing::PrintToString(wszystkie);
            if (p.dwieNieudane) {
                EXPECT_EQ(std::count(wszystkie.begin(), wszystkie.end(), niewyslaneB), 1)
                    << testing::PrintToString(wszystkie);
            }
            EXPECT_EQ(c.archiwumPortalu(), archiwumA);

            // The next login of the account that was killed finishes the work.
            if (!p.dwieNieudane) ustawUslugePortalu(b);
            {
                OknoLokalnych okno("Dane lokalne");
                Komunikaty k;
                ArchiwumWChmurze::checkOut();
                EXPECT_EQ(okno.pokazane(), p.dwieNieudane ? 1 : 0);
            }
            ASSERT_TRUE(ArchiwumWChmurze::lCheckedOut());
            EXPECT_TRUE(c.kody.empty());
            EXPECT_EQ(zawartoscFolderu(c.kopia()), p.dwieNieudane ? niewyslaneA : daneB);
            EXPECT_EQ(odlozone(c.program), Foldery{p.dwieNieudane ? niewyslaneB : niewyslaneA});
            {
                SkryptowanyRozmowca r; // any message fails the test
                ArchiwumWChmurze::checkIn();
            }
            ArchiwumWChmurze::resetuj();

            // The other account gets its own back, and each archive holds its own company only.
            auto drugie = p.dwieNieudane ? b : c.portal;
            ustawUslugePortalu(drugie);
            drugie->przyjmuj = true;
            {
                OknoLokalnych okno("Dane lokalne");
                Komunikaty k;
                ArchiwumWChmurze::checkOut();
                EXPECT_EQ(okno.pokazane(), 1);
            }
            EXPECT_EQ(zawartoscFolderu(c.kopia()), p.dwieNieudane ? niewyslaneB : niewyslaneA);
            EXPECT_TRUE(odlozone(c.program).empty());
            {
                SkryptowanyRozmowca r;
                ArchiwumWChmurze::checkIn();
            }
            EXPECT_EQ(c.archiwumPortalu().at("2026/DZIENNIK.DBF"), "praca A niewysłana");
            QTemporaryDir t;
            b->rozpakuj(fs::path(t.path().toStdString()) / "b");
            EXPECT_EQ(zawartoscFolderu(fs::path(t.path().toStdString()) / "b").at("2026/DZIENNIK.DBF"),
                      p.dwieNieudane ? "praca B niewysłana" : "księgi B z chmury");
        }
}

} // namespace testy_archiwum_w_chmurze

namespace testy_archiwum_w_chmurze {

// A's unsent copy, its record naming A in forms a record may take, is set aside at B's login and
// offered to A at A's next login: what else the record says (given up, another NIP noted, no NIP
// line) neither gives it up nor hands it to anyone else.
TEST(ArchiwumWChmurze, ACopySetAsideAtAnotherLoginComesBackToTheAccountItsRecordNames)
{
    const std::string nipA = "1234563218";
    const auto serweraA = daneFirmy("Kwiatek", nipA, "księgi A z chmury");
    const auto serweraB = daneFirmy("Bratek", "5261040828", "księgi B z chmury");
    const auto niewyslane = daneFirmy("Kwiatek", nipA, "praca A niewysłana");
    const std::pair<const char*, std::string> zapisy[] = {
        {"given up", "konto=konto-a\nnip=\nporzucona=1\n"},
        {"given up, CR LF", "konto=konto-a\r\nporzucona=1\r\n"},
        {"B's NIP noted", "konto=konto-a\nnip=5261040828\n"},
        {"no NIP line", "konto=konto-a\n"},
    };
    for (const auto& [opis, zapis] : zapisy) {
        SCOPED_TRACE(opis);
        Chmura c;
        auto a = c.portal;
        a->kontoPortalu = "konto-a";
        a->nipFirmyKonta = nipA;
        c.naPortalu(serweraA);
        auto b = kontoB(c, serweraB);
        for (const auto& [n, t] : niewyslane)
            zapiszZFolderami(c.kopia() / n, t);
        zapiszZFolderami(c.program / ".DaneLokalne.konto", zapis);
        {
            OknoLokalnych okno("Dane lokalne");
            Komunikaty k;
            ArchiwumWChmurze::checkOut();
            EXPECT_EQ(okno.pokazane(), 0);
            ASSERT_EQ(k.teksty.size(), 1u) << testing::PrintToString(k.teksty);
            EXPECT_TRUE(zawiera(k.teksty[0], {"\"konto-a\"", "\"konto-b\"", "DaneLokalneOdlozone"})) << k.teksty[0];
        }
        EXPECT_EQ(odlozone(c.program), Foldery{niewyslane});
        {
            SkryptowanyRozmowca r;
            ArchiwumWChmurze::checkIn();
        }
        ArchiwumWChmurze::resetuj();

        ustawUslugePortalu(a);
        {
            OknoLokalnych okno("Dane lokalne");
            Komunikaty k;
            ArchiwumWChmurze::checkOut();
            EXPECT_EQ(okno.pokazane(), 1);
        }
        EXPECT_EQ(zawartoscFolderu(c.kopia()), niewyslane);
        EXPECT_TRUE(odlozone(c.program).empty());
        {
            SkryptowanyRozmowca r;
            ArchiwumWChmurze::checkIn();
        }
        EXPECT_EQ(c.archiwumPortalu(), niewyslane);
        QTemporaryDir t;
        b->rozpakuj(fs::path(t.path().toStdString()) / "b");
        EXPECT_EQ(zawartoscFolderu(fs::path(t.path().toStdString()) / "b"), serweraB);
    }
}

} // namespace testy_archiwum_w_chmurze

namespace testy_archiwum_w_chmurze {

// A set-aside copy that cannot be moved back (something took its place meanwhile) stays set aside
// whole with its record, the user is told, and the login goes on.
TEST(ArchiwumWChmurze, ACopyThatCannotComeBackStaysSetAsideAndIsTold)
{
    Chmura c;
    const auto niewyslaneA = niewyslaneDaneA(c, daneFirmy("Kwiatek", "1234563218", "księgi A z chmury"));
    auto b = kontoB(c, daneFirmy("Bratek", "5261040828", "księgi B z chmury"));
    {
        Komunikaty k;
        ArchiwumWChmurze::checkOut();
    }
    {
        SkryptowanyRozmowca r;
        ArchiwumWChmurze::checkIn();
    }
    ArchiwumWChmurze::resetuj();

    ustawUslugePortalu(c.portal);
    c.portal->przyjmuj = true;
    ArchiwumWChmurze::ustawPunktKontrolny([&](const std::string& p) {
        if (p == "powrot-zapis") zapiszZFolderami(c.kopia() / "obcy.txt", "w drodze");
    });
    {
        OknoLokalnych okno("Dane z serwera");
        Komunikaty k;
        ArchiwumWChmurze::checkOut();
        ASSERT_EQ(k.teksty.size(), 1u) << testing::PrintToString(k.teksty);
        EXPECT_TRUE(zawiera(k.teksty[0], {"Nie można przywrócić danych lokalnych odłożonych wcześniej",
                                          (c.program / "DaneLokalneOdlozone").string()}))
            << k.teksty[0];
    }
    ArchiwumWChmurze::ustawPunktKontrolny({});
    ASSERT_TRUE(ArchiwumWChmurze::lCheckedOut());
    EXPECT_TRUE(c.kody.empty());
    EXPECT_EQ(odlozone(c.program), Foldery{niewyslaneA});
    std::error_code ec;
    int zapisy = 0;
    for (const auto& e : fs::directory_iterator(c.program / "DaneLokalneOdlozone", ec))
        zapisy += e.path().extension() == ".konto" ? 1 : 0;
    EXPECT_EQ(zapisy, 1) << "the set-aside copy keeps its record";
    // What took the copy's place was never proved A's; the record in place is the download's.
    EXPECT_EQ(zawartoscFolderu(c.kopia()), c.archiwumPortalu());
}

} // namespace testy_archiwum_w_chmurze

namespace testy_archiwum_w_chmurze {

// Two copies of A set aside (the first could not be proved A's at a login whose portal told no
// NIP, so A worked on the portal's data and that upload failed too): the newer comes back, and the
// older, which would go up over the newer once that is uploaded, is kept where it is, named, and
// never offered as the local data again.
TEST(ArchiwumWChmurze, AnOlderCopySetAsideIsNeverOfferedOverANewerOne)
{
    for (int zabij = 0; zabij <= 4; ++zabij) {
        SCOPED_TRACE("killed at step " + std::to_string(zabij));
        Chmura c;
        const auto niewyslane1 = niewyslaneDaneA(c, daneFirmy("Kwiatek", "1234563218", "księgi A z chmury"));
        auto a = c.portal;
        auto b = kontoB(c, daneFirmy("Bratek", "5261040828", "księgi B z chmury"));
        const auto logowanieB = [&] {
            ustawUslugePortalu(b);
            {
                Komunikaty k;
                ArchiwumWChmurze::checkOut();
            }
            {
                SkryptowanyRozmowca r;
                ArchiwumWChmurze::checkIn();
            }
            ArchiwumWChmurze::resetuj();
        };
        logowanieB();
        const fs::path folder1 = [&] {
            for (const auto& e : fs::directory_iterator(c.program / "DaneLokalneOdlozone"))
                if (fs::is_directory(e.path())) return e.path();
            return fs::path();
        }();

        // A's portal tells no NIP: its copy cannot be proved A's and stays set aside, and A is told
        // where it waits; A works on the portal's data and that upload fails as well.
        ustawUslugePortalu(a);
        a->nipFirmyKonta = "";
        {
            OknoLokalnych okno("Dane lokalne");
            Komunikaty k;
            ArchiwumWChmurze::checkOut();
            EXPECT_EQ(okno.pokazane(), 0);
            ASSERT_EQ(k.teksty.size(), 1u) << testing::PrintToString(k.teksty);
            EXPECT_TRUE(zawiera(k.teksty[0], {"\"konto-a\" czekają", folder1.string(), "NIP"})) << k.teksty[0];
        }
        zapiszZFolderami(c.kopia() / "2026/DZIENNIK.DBF", "praca A druga");
        const auto niewyslane2 = zawartoscFolderu(c.kopia());
        {
            Komunikaty k;
            ArchiwumWChmurze::checkIn();
        }
        ArchiwumWChmurze::resetuj();
        logowanieB();
        ASSERT_EQ(odlozone(c.program).size(), 2u);

        // A logs in, its NIP told: the newer copy comes back; the older is named and given up. A
        // first login killed at a step of that leaves both whole, and the next finishes it.
        ustawUslugePortalu(a);
        a->nipFirmyKonta = "1234563218";
        a->przyjmuj = true;
        if (zabij > 0) {
            const fs::path kroki = c.program / "kroki.txt";
            EXPECT_EQ(logowanieWDziecku(zabij, kroki), -1);
            const Foldery wszystkie = wszystkieKopie(c);
            EXPECT_EQ(std::count(wszystkie.begin(), wszystkie.end(), niewyslane1), 1);
            EXPECT_EQ(std::count(wszystkie.begin(), wszystkie.end(), niewyslane2), 1);
            const std::vector<std::string> wszystkieKroki = {"powrot-starsza", "powrot-zapis", "powrot-przeniesiona",
                                                             "powrot-koniec"};
            EXPECT_EQ(wiersze(kroki), std::vector<std::string>(wszystkieKroki.begin(), wszystkieKroki.begin() + zabij));
        }
        {
            OknoLokalnych okno("Dane lokalne");
            Komunikaty k;
            ArchiwumWChmurze::checkOut();
            EXPECT_EQ(okno.pokazane(), 1);
            // Killed once the newer copy was in place, it is simply offered there.
            ASSERT_EQ(k.teksty.size(), zabij >= 3 ? 0u : 1u) << testing::PrintToString(k.teksty);
            if (zabij < 3) {
                EXPECT_TRUE(zawiera(k.teksty[0], {"wróciły"})) << k.teksty[0];
            }
            if (zabij == 0) {
                EXPECT_TRUE(zawiera(k.teksty[0], {"nie będą już proponowane", folder1.string()})) << k.teksty[0];
            }
        }
        EXPECT_EQ(zawartoscFolderu(c.kopia()), niewyslane2);
        EXPECT_EQ(odlozone(c.program), Foldery{niewyslane1});
        {
            SkryptowanyRozmowca r;
            ArchiwumWChmurze::checkIn();
        }
        EXPECT_EQ(c.archiwumPortalu(), niewyslane2);
        ArchiwumWChmurze::resetuj();

        // The next login offers nothing: the portal's archive is the newest, the older copy stays kept.
        {
            OknoLokalnych okno("Dane lokalne");
            Komunikaty k;
            ArchiwumWChmurze::checkOut();
            EXPECT_EQ(okno.pokazane(), 0);
            EXPECT_TRUE(k.teksty.empty()) << testing::PrintToString(k.teksty);
        }
        EXPECT_EQ(zawartoscFolderu(c.kopia()), niewyslane2);
        EXPECT_EQ(odlozone(c.program), Foldery{niewyslane1});
    }
}

} // namespace testy_archiwum_w_chmurze

namespace testy_archiwum_w_chmurze {

namespace {

// Every message kept, each question answered in turn ("Nie" once the answers run out); a critical
// error ends the program as a throw.
class ZapisujacyRozmowca : public Rozmowca {
public:
    std::vector<Komunikat> pokazane;
    std::vector<bool> odpowiedzi;
    ZapisujacyRozmowca()
    {
        ustawRozmowce(this);
        ustawZakonczenieKrytyczne([](int kod) { throw ZakonczenieProgramu(kod); });
    }
    ~ZapisujacyRozmowca() override
    {
        ustawRozmowce(nullptr);
        ustawZakonczenieKrytyczne({});
    }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        pokazane.push_back(k);
        Odpowiedz o;
        if (k.rodzaj == RodzajKomunikatu::Pytanie && ktora_ < odpowiedzi.size()) o.tak = odpowiedzi[ktora_++];
        return o;
    }
    std::vector<std::string> teksty(RodzajKomunikatu rodzaj) const
    {
        std::vector<std::string> t;
        for (const auto& k : pokazane)
            if (k.rodzaj == rodzaj) t.push_back(k.tekst);
        return t;
    }

private:
    std::size_t ktora_ = 0;
};

// Presses the local-data window's buttons in turn ("S", "L", "W"), one a showing, and keeps what
// each showing said.
class PrzyciskiOkna {
public:
    std::vector<std::string> naglowki; // each showing's text, its lines joined by "|"
    explicit PrzyciskiOkna(std::string przyciski) : przyciski_(std::move(przyciski))
    {
        QObject::connect(&zegar_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == OknoDanychLokalnych::NAZWA && w->isVisible() && !w->property("nacisniety").toBool()) {
                    w->setProperty("nacisniety", true);
                    std::string tekst;
                    for (auto* l : w->findChildren<QLabel*>())
                        tekst += l->text().toStdString() + "|";
                    naglowki.push_back(tekst);
                    const char c = ktory_ < przyciski_.size() ? przyciski_[ktory_] : 'W';
                    ++ktory_;
                    const QString p = c == 'S' ? "Dane z serwera" : c == 'L' ? "Dane lokalne" : "Przerwij";
                    for (auto* b : w->findChildren<QPushButton*>())
                        if (b->text() == p) b->click();
                }
        });
        zegar_.start(10);
    }

private:
    std::string przyciski_;
    std::size_t ktory_ = 0;
    QTimer zegar_;
};

constexpr const char* NIP_CHMURY = "1234563218";

// Two computers on one portal account: each a program folder of its own, the portal telling the
// computer of each check-in. Like the real portal, a check-out locks the archive for its computer.
struct DwaKomputeryChmury {
    QTemporaryDir tmp;
    fs::path korzen = tmp.path().toStdString();
    std::shared_ptr<PortalTestowy> portal = PortalTestowy::zainstaluj();
    testy::PrzywrocPortal przywroc;
    std::vector<int> kody;

    DwaKomputeryChmury()
    {
        resetujZakonczenie();
        ustawKoniecProcesu([this](int kod) { kody.push_back(kod); });
        portal->blokuje = true;
        portal->nipFirmyKonta = NIP_CHMURY;
        const fs::path z = korzen / "naPortal";
        for (const auto& [n, t] : dane())
            zapiszZFolderami(z / n, t);
        portal->wgraj(z);
    }
    ~DwaKomputeryChmury()
    {
        ArchiwumWChmurze::resetuj();
        resetujZakonczenie();
        Z::wyczysc();
    }
    static std::map<std::string, std::string> dane()
    {
        return {{"Kontrola.dbf", "kontrola"},
                {"Tabele/FIRMA.DBF", "firma"},
                {"2026/FIRMA.DBF", testy::tabelaFirmy("Kwiatek", NIP_CHMURY)}};
    }
    fs::path kopia(const std::string& host) const { return korzen / ("program-" + host) / "DaneLokalne"; }
    // The computer's run begins (the run before on this process ends as a killed one would:
    // nothing checked in, its hold gone).
    void komputer(const std::string& host)
    {
        ArchiwumWChmurze::resetuj();
        Z::wyczysc();
        Z::ustaw("KatalogProgramu", (korzen / ("program-" + host)).string());
        Z::ustaw("KatalogKorzenia", kopia(host).string() + "/");
        portal->komputer = host;
    }
    std::map<std::string, std::string> archiwum() const
    {
        QTemporaryDir t;
        const fs::path cel = fs::path(t.path().toStdString()) / "x";
        portal->rozpakuj(cel);
        return zawartoscFolderu(cel);
    }
    // A takes the company out, works and is killed; B finds the archive locked, has it unlocked on
    // the portal's site, takes it out, works and checks in.
    void zabityIZapisany()
    {
        komputer("kompA");
        {
            ZapisujacyRozmowca r;
            ArchiwumWChmurze::checkOut();
            ASSERT_TRUE(ArchiwumWChmurze::lCheckedOut());
        }
        zapiszZFolderami(kopia("kompA") / "Tabele/A.TXT", "pracaA");
        komputer("kompB");
        {
            ZapisujacyRozmowca r;
            ArchiwumWChmurze::checkOut();
            ASSERT_FALSE(ArchiwumWChmurze::lCheckedOut());
            ASSERT_EQ(kody, std::vector<int>{1});
            ASSERT_EQ(r.teksty(RodzajKomunikatu::Niepowodzenie).size(), 1u);
            EXPECT_EQ(r.teksty(RodzajKomunikatu::Niepowodzenie)[0].rfind("Archiwum jest zablokowane.", 0), 0u);
        }
        portal->odblokuj();
        komputer("kompB");
        {
            ZapisujacyRozmowca r;
            ArchiwumWChmurze::checkOut();
            ASSERT_TRUE(ArchiwumWChmurze::lCheckedOut());
            zapiszZFolderami(kopia("kompB") / "Tabele/B.TXT", "pracaB");
            ArchiwumWChmurze::checkIn();
            EXPECT_TRUE(r.pokazane.empty());
        }
        ASSERT_EQ(archiwum().count("Tabele/B.TXT"), 1u);
        kody.clear();
    }
};

// What the portal tells of its archive: the print, the date and size, or both.
struct OdpowiedzPortalu {
    const char* opis;
    bool odcisk;
    bool dataIRozmiar;
};
constexpr OdpowiedzPortalu ODPOWIEDZI_PORTALU[] = {
    {"odcisk, data i rozmiar", true, true}, {"sam odcisk", true, false}, {"data i rozmiar", false, true}};

const std::string POCZATEK_PYTANIA = "Dane firmy w chmurze zapisano na komputerze \"kompB\" dnia ";

} // namespace

TEST(ArchiwumWChmurze, AKilledComputersLocalDataNeverReplaceALaterCheckInFromAnotherComputerUnasked)
{
    struct Przypadek {
        const char* opis;
        std::string przyciski;
        std::vector<bool> odpowiedzi;
        bool zatrzymany;
        bool pracaA; // A's work goes up, over B's
    };
    const Przypadek przypadki[] = {
        {"Dane lokalne, Tak", "L", {true}, false, true},
        {"Dane lokalne, Nie, Przerwij", "LW", {false}, true, false},
        {"Dane lokalne, Nie, Dane z serwera", "LS", {false}, false, false},
        {"Dane z serwera", "S", {}, false, false},
    };
    for (const auto& odpowiedz : ODPOWIEDZI_PORTALU) {
        for (const auto& p : przypadki) {
            SCOPED_TRACE(std::string(odpowiedz.opis) + ": " + p.opis);
            DwaKomputeryChmury c;
            c.portal->podajeOdcisk = odpowiedz.odcisk;
            c.portal->podajeDateIRozmiar = odpowiedz.dataIRozmiar;
            c.zabityIZapisany();
            if (HasFatalFailure()) return;
            // A starts again: the window tells who checked in since, and when (when told).
            c.komputer("kompA");
            const int pobraniaPrzed = c.portal->pobrania;
            ZapisujacyRozmowca r;
            r.odpowiedzi = p.odpowiedzi;
            PrzyciskiOkna okno(p.przyciski);
            if (p.zatrzymany) {
                EXPECT_THROW(ArchiwumWChmurze::checkOut(), ZakonczenieProgramu);
            } else {
                ArchiwumWChmurze::checkOut();
            }
            ASSERT_FALSE(okno.naglowki.empty());
            EXPECT_NE(okno.naglowki[0].find("Od ich pobrania dane w chmurze zapisano na komputerze \"kompB\",|" +
                                            std::string(odpowiedz.dataIRozmiar ? "dnia " : "a dane lokalne")),
                      std::string::npos)
                << okno.naglowki[0];
            const auto pytania = r.teksty(RodzajKomunikatu::Pytanie);
            ASSERT_EQ(pytania.size(), p.przyciski[0] == 'L' ? 1u : 0u);
            for (const auto& t : pytania) {
                EXPECT_EQ(t.rfind(odpowiedz.dataIRozmiar ? POCZATEK_PYTANIA
                                                         : "Dane firmy w chmurze zapisano na komputerze \"kompB\", po",
                                  0),
                          0u)
                    << t;
                EXPECT_NE(t.find("zmiany zapisane na komputerze \"kompB\" zostaną utracone"), std::string::npos);
            }
            if (p.zatrzymany) {
                // Nothing changed: B's work on the portal, A's on A's computer, the portal not asked
                // for the archive.
                EXPECT_EQ(c.portal->pobrania, pobraniaPrzed);
                EXPECT_EQ(c.archiwum().count("Tabele/B.TXT"), 1u);
                EXPECT_EQ(czytajPlik(c.kopia("kompA") / "Tabele/A.TXT"), "pracaA");
                continue;
            }
            ASSERT_TRUE(ArchiwumWChmurze::lCheckedOut());
            if (!p.pracaA) {
                // B's work came down; A's is kept beside and the user told where.
                EXPECT_EQ(zawartoscFolderu(c.kopia("kompA")).count("Tabele/B.TXT"), 1u);
                EXPECT_FALSE(fs::exists(c.kopia("kompA") / "Tabele/A.TXT"));
                const auto powiadomienia = r.teksty(RodzajKomunikatu::Powiadomienie);
                ASSERT_EQ(powiadomienia.size(), 1u);
                const std::string poczatek = "Dane, które były na tym komputerze i nie zostały przesłane do chmury, "
                                             "zostały zachowane w folderze \"";
                ASSERT_EQ(powiadomienia[0].rfind(poczatek, 0), 0u) << powiadomienia[0];
                const fs::path zachowane =
                    powiadomienia[0].substr(poczatek.size(), powiadomienia[0].size() - poczatek.size() - 2);
                EXPECT_EQ(czytajPlik(zachowane / "Tabele/A.TXT"), "pracaA");
            }
            // The check-in asks nothing more: the choice was made.
            const std::size_t przedZamknieciem = r.pokazane.size();
            ArchiwumWChmurze::checkIn();
            EXPECT_EQ(r.pokazane.size(), przedZamknieciem);
            const auto arch = c.archiwum();
            EXPECT_EQ(arch.count("Tabele/A.TXT"), p.pracaA ? 1u : 0u);
            EXPECT_EQ(arch.count("Tabele/B.TXT"), p.pracaA ? 0u : 1u);
        }
    }
}

TEST(ArchiwumWChmurze, ACheckInAfterAnotherComputersCheckInAsksAndKeepsTheLocalWork)
{
    // A works; the archive is unlocked on the portal's site, B takes it out, works and checks in;
    // A checks in after.
    for (const auto& odpowiedz : ODPOWIEDZI_PORTALU) {
        for (const bool tak : {false, true}) {
            SCOPED_TRACE(std::string(odpowiedz.opis) + (tak ? ", tak" : ", nie"));
            DwaKomputeryChmury c;
            c.portal->podajeOdcisk = odpowiedz.odcisk;
            c.portal->podajeDateIRozmiar = odpowiedz.dataIRozmiar;
            c.zabityIZapisany();
            if (HasFatalFailure()) return;
            // A's run goes on where it was.
            c.komputer("kompA");
            ArchiwumWChmurze::ustawLCheckedOut(true);
            ZapisujacyRozmowca r;
            r.odpowiedzi = {tak};
            ArchiwumWChmurze::checkIn();
            const auto pytania = r.teksty(RodzajKomunikatu::Pytanie);
            ASSERT_EQ(pytania.size(), 1u);
            EXPECT_EQ(pytania[0].rfind("Dane firmy w chmurze zapisano na komputerze \"kompB\"", 0), 0u) << pytania[0];
            EXPECT_NE(pytania[0].find("a dane z tego komputera pozostaną w folderze \"" + c.kopia("kompA").string() +
                                      "\""),
                      std::string::npos)
                << pytania[0];
            const auto arch = c.archiwum();
            EXPECT_EQ(arch.count("Tabele/A.TXT"), tak ? 1u : 0u);
            EXPECT_EQ(arch.count("Tabele/B.TXT"), tak ? 0u : 1u);
            EXPECT_FALSE(ArchiwumWChmurze::lCheckedOut());
            // Not sent, A's work stays on A's computer and is offered at its next start.
            EXPECT_EQ(fs::exists(c.kopia("kompA") / "Tabele/A.TXT"), !tak);
        }
    }
}

TEST(ArchiwumWChmurze, TheComputersOwnCheckInOrAnUnchangedArchiveAsksNothing)
{
    // A uploads in the middle of its run and is killed: its own check-in is no other computer's.
    // A portal that tells nothing of its archive leaves the window as it was.
    for (const bool opis : {true, false}) {
        SCOPED_TRACE(opis);
        DwaKomputeryChmury c;
        c.portal->podajeOpis = opis;
        c.komputer("kompA");
        {
            ZapisujacyRozmowca r;
            ArchiwumWChmurze::checkOut();
            zapiszZFolderami(c.kopia("kompA") / "Tabele/A.TXT", "pracaA");
            ArchiwumWChmurze::checkIn(false);
            EXPECT_TRUE(r.pokazane.empty());
        }
        zapiszZFolderami(c.kopia("kompA") / "Tabele/A2.TXT", "pracaA2");
        c.komputer("kompA");
        ZapisujacyRozmowca r;
        PrzyciskiOkna okno("L");
        ArchiwumWChmurze::checkOut();
        ASSERT_EQ(okno.naglowki.size(), 1u);
        EXPECT_NE(okno.naglowki[0].find("Mogło tak się stać jeżeli program nie został prawidłowo zamknięty,"),
                  std::string::npos);
        ArchiwumWChmurze::checkIn();
        EXPECT_TRUE(r.pokazane.empty()) << r.pokazane[0].tekst;
        EXPECT_EQ(c.archiwum().at("Tabele/A2.TXT"), "pracaA2");
    }
}

} // namespace testy_archiwum_w_chmurze
