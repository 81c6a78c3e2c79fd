/*
 * Runs the closing pass of the program over a temporary data root and checks which index files
 * remain and which backup was requested. The fixture puts a recorder in place of the backup
 * writer, so a request leaves a line of text instead of an archive. Options, network mode and
 * error level are set before Deindeksowanie::nowe, which does its work within that call. One test
 * walks a table of option combinations, the other looks at the wait window while the backup runs.
 */
#include "Deindeksowanie.h"
#include "KorzenDanych.h"
#include "OknoOczekiwania.h"
#include "SkryptowanyRozmowca.h"
#include "Ustawienia.h"
#include "Zakonczenie.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

namespace testy_deindeksowanie {

using namespace jx;
using jx::testy::KorzenDanych;
namespace fs = std::filesystem;

namespace {

class ZamykajacyPrzebieg : public KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        Diagnostyka::wlacz("");
        // The flag is written as a number, so a call with true and 0 is recorded as "1,0", the
        // form the expected lists use.
        Indeksowanie::ustawZapisArchiwum([this](bool dzienne, int miesieczne) {
            archiwa.push_back(std::to_string(dzienne) + "," + std::to_string(miesieczne));
        });
        resetujZakonczenie();
    }
    void TearDown() override
    {
        // The recorder captures this fixture, so it is taken out before the fixture is destroyed.
        Indeksowanie::ustawZapisArchiwum({});
        resetujZakonczenie();
        KorzenDanych::TearDown();
    }
    std::vector<std::string> archiwa;
};

} // namespace

TEST_F(ZamykajacyPrzebieg, RemovesIndexFilesAndMakesOrOffersTheBackup)
{
    const std::string pytanieBezDaty =
        "Nie można ustalić kiedy było wykonywane ostatnie archiwum.\r\n\r\nCzy chcesz teraz wykonać kopię bezpieczeństwa?";
    struct Przypadek {
        const char* opis;
        bool siec, naKoncu, automatyczne, wymus;
        int poziomBledu;
        Data ostatnie;
        std::string pytanie; // empty: none asked
        bool tak;
        std::vector<std::string> archiwa;
        bool usuniete;
    };
    // Network mode wins even over a forced backup and keeps the index files; in the other cases
    // the files go, whether or not a backup is made. Forcing works with both backup options off.
    const Przypadek przypadki[] = {
        {"network version, even forced", true, true, true, true, 0, {}, "", false, {}, false},
        {"no backup at the end", false, false, true, false, 0, {}, "", false, {}, true},
        {"asked, no date recorded, no", false, true, false, false, 0, {}, pytanieBezDaty, false, {}, true},
        {"asked with the date of the last backup, no",
         false, true, false, false, 0, Data(2024, 3, 5),
         "Ostatnie archiwum było wykonane w dniu " + DTOC(Data(2024, 3, 5)) +
             ".\r\n\r\nCzy chcesz teraz wykonać kopię bezpieczeństwa?",
         false, {}, true},
        {"automatic", false, true, true, false, 0, {}, "", false, {"1,0"}, true},
        {"automatic, but the program ends on an error", false, true, true, false, 1, {}, "", false, {}, true},
        {"forced whatever the options say", false, false, false, true, 0, {}, "", false, {"1,0"}, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The cases share one fixture, so the requests recorded by the previous case are dropped
        // first.
        archiwa.clear();
        resetujZakonczenie();
        // Set in each case, so the level 1 of the error case does not carry over into the forced
        // one.
        ustawPoziomBledu(p.poziomBledu);
        plik("2024/FIRMA_ROK.NTX");
        plik("2024/ST-03/SRODKI_NR.NTX");
        plik("Tabele/ROK_ROK.NTX");
        plik("2024/FIRMA.DBF", "dane");
        Siec::ustawWersjeSieciowa(p.siec);
        opcje()->ustawWartosc("ArchiwumNaKoncu", p.naKoncu);
        opcje()->ustawWartosc("ArchiwumAutomatyczne", p.automatyczne);
        opcje()->ustawWartosc("ArchiwumOstatnie", p.ostatnie);
        {
            testy::SkryptowanyRozmowca rozmowca;
            // Both cases that ask are answered no, so their expected backup list is empty.
            if (!p.pytanie.empty()) rozmowca.oczekujPytania(p.pytanie, p.tak);
            const auto run = Deindeksowanie::nowe(p.wymus);
            EXPECT_TRUE(run->lAutomatycznaArchiwizacja);
        }
        EXPECT_EQ(archiwa, p.archiwa);
        for (const char* indeks : {"2024/FIRMA_ROK.NTX", "2024/ST-03/SRODKI_NR.NTX", "Tabele/ROK_ROK.NTX"})
            EXPECT_EQ(jest(indeks), !p.usuniete) << indeks;
        EXPECT_TRUE(jest("2024/FIRMA.DBF"));
    }
}

TEST_F(ZamykajacyPrzebieg, AutomaticBackupRunsUnderItsWaitWindowWhichIsGoneAfterwards)
{
    opcje()->ustawWartosc("ArchiwumNaKoncu", true);
    opcje()->ustawWartosc("ArchiwumAutomatyczne", true);
    std::vector<std::string> tytuly;
    // Replaces the fixture's recorder. The titles are gathered inside the callback because the
    // window has to be observed while the backup is being made.
    Indeksowanie::ustawZapisArchiwum([&](bool, int) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* okno = dynamic_cast<OknoOczekiwania*>(w); okno && okno->isVisible())
                tytuly.push_back(okno->windowTitle().toStdString());
    });
    testy::SkryptowanyRozmowca rozmowca;
    Deindeksowanie::nowe();
    EXPECT_EQ(tytuly, std::vector<std::string>{"Wykonywanie automatycznego archiwum programu"});
    // A hidden window may still be among the top-level widgets, so visibility is checked, not
    // absence.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* okno = dynamic_cast<OknoOczekiwania*>(w)) {
            EXPECT_FALSE(okno->isVisible());
        }
}

} // namespace testy_deindeksowanie
