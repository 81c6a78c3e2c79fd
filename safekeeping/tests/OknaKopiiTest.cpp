// The backup and restore windows while a chooser they opened runs, and their keys.

#include "BackDown.h"
#include "BackUp.h"
#include "KorzenDanych.h"
#include "NazwyPol.h"
#include "RejestrKlas.h"
#include "SrodowiskoQt.h"
#include "Ustawienia.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <map>

namespace testy_okna_kopii {

using namespace jx;
using jx::testy::KorzenDanych;

namespace {

class OknaKopii : public KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        ZmiennePubliczne::ustaw("NazwaProgramu", "Jx");
        Ustawienia::ustawKatalog((program / "Rdzen" / "JX" / "Ustawienia").string());
        Ustawienia::zapomnij();
    }
    void TearDown() override
    {
        Ustawienia::ustawKatalog("");
        Ustawienia::zapomnij();
        ZmiennePubliczne::usun("NazwaProgramu");
        KorzenDanych::TearDown();
    }
};

// Waits for the chooser the window opened, then does what the user does meanwhile: the
// window behind it is closed (a screen reader's close reaches it), then the chooser is left.
void zamknijOknoPodWyborem(QWidget* okno, bool& widzianyWybor)
{
    auto* zegar = new QTimer;
    zegar->setInterval(20);
    QObject::connect(zegar, &QTimer::timeout, zegar, [zegar, okno, &widzianyWybor] {
        auto* wybor = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (wybor == nullptr) return;
        widzianyWybor = true;
        zegar->stop();
        zegar->deleteLater();
        okno->close();
        QTimer::singleShot(0, wybor, [wybor] { wybor->reject(); });
    });
    zegar->start();
}

} // namespace

// Closing a window whose folder or file chooser is open used to delete the window, and the
// chooser with it, under the running chooser: the program ended with a corrupted heap. Each
// window that runs a chooser is closed with its chooser open; it goes only after the chooser
// returned, and its field keeps what it held.
TEST_F(OknaKopii, AWindowClosedUnderItsChooserGoesOnlyAfterTheChooserReturns)
{
    struct Przypadek {
        const char* okno;
        std::function<QWidget*()> otworz;
        const char* pole;
    };
    std::shared_ptr<BackUp> kopia;
    std::shared_ptr<BackDown> przywracanie;
    const Przypadek przypadki[] = {
        {"Kopia bezpieczeństwa", [&] { return (kopia = BackUp::nowe())->okno(); }, "katalog"},
        {"Przywracanie kopii", [&] { return (przywracanie = BackDown::nowe())->okno(); }, "plik"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.okno);
        QPointer<QWidget> okno(p.otworz());
        ASSERT_FALSE(okno.isNull());
        const QString przed = okno->findChild<QLineEdit*>(p.pole)->text();
        auto* wybierz = okno->findChild<QPushButton*>();
        for (QPushButton* b : okno->findChildren<QPushButton*>())
            if (b->text() == "Wybierz...") wybierz = b;
        ASSERT_EQ(wybierz->text(), "Wybierz...");
        bool widzianyWybor = false;
        zamknijOknoPodWyborem(okno, widzianyWybor);
        wybierz->click();
        EXPECT_TRUE(widzianyWybor);
        // Back from the chooser: the window is closed but still whole until the click's
        // handler is left, and it has not taken anything from the cancelled chooser.
        ASSERT_FALSE(okno.isNull());
        EXPECT_FALSE(okno->isVisible());
        EXPECT_EQ(okno->findChild<QLineEdit*>(p.pole)->text(), przed);
        testy::przetworzZdarzenia();
        EXPECT_TRUE(okno.isNull()) << "the closed window is deleted once the chooser has returned";
    }
}

// Enter in the backup window makes the backup, whatever field holds the focus; the restore
// window's Enter restores. Neither opens its chooser.
TEST_F(OknaKopii, EnterPressesTheWindowsOwnWorkNotItsChooser)
{
    auto kopia = BackUp::nowe();
    auto przywracanie = BackDown::nowe();
    const std::pair<QWidget*, std::string> okna[] = {{kopia->okno(), BackUp::PRZYCISK},
                                                     {przywracanie->okno(), BackDown::PRZYCISK}};
    for (const auto& [okno, przycisk] : okna) {
        ASSERT_NE(okno, nullptr);
        std::vector<std::string> domyslne;
        for (QPushButton* b : okno->findChildren<QPushButton*>())
            if (b->isDefault()) domyslne.push_back(b->text().toStdString());
        EXPECT_EQ(domyslne, std::vector<std::string>{przycisk}) << okno->windowTitle().toStdString();
        okno->close();
    }
    testy::przetworzZdarzenia();
}

// A screen reader names every field of the backup and restore windows by its label: the
// folder of the copy and its format, the archive file to restore.
TEST_F(OknaKopii, EveryFieldOfTheBackupAndRestoreWindowsHasANameOfItsOwn)
{
    auto kopia = BackUp::nowe();
    auto przywracanie = BackDown::nowe();
    struct Przypadek {
        QWidget* okno;
        std::map<std::string, std::string> nazwy; // field's object name -> its name
    };
    const Przypadek przypadki[] = {
        {kopia->okno(), {{"katalog", "Folder kopii bezpieczeństwa"}, {"format", "Format archiwum"}}},
        {przywracanie->okno(), {{"plik", "Plik archiwum"}}},
    };
    testy::przetworzZdarzenia();
    for (const Przypadek& p : przypadki) {
        ASSERT_NE(p.okno, nullptr);
        SCOPED_TRACE(p.okno->windowTitle().toStdString());
        EXPECT_EQ(testy::bledyNazw(*p.okno), std::vector<std::string>{});
        for (const auto& [pole, nazwa] : p.nazwy) {
            auto* w = p.okno->findChild<QWidget*>(QString::fromStdString(pole));
            ASSERT_NE(w, nullptr) << pole;
            EXPECT_EQ(testy::nazwaPola(*p.okno, w), nazwa) << pole;
        }
        p.okno->close();
    }
    testy::przetworzZdarzenia();
}

} // namespace testy_okna_kopii
