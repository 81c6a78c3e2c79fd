#include "Blokada.h"
#include "Aplikacja.h"
#include "KatalogProgramuTestowy.h"
#include "Katalogi.h"
#include "ObszarRoboczy.h"
#include "Sasiedzi.h"
#include "SkryptowanyRozmowca.h"
#include "ZmiennePubliczne.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace testy_blokada {

using namespace jx;
using namespace jx::shell;
using jx::testy::KatalogProgramuTestowy;

namespace {

using Z = ZmiennePubliczne;

// The folders of a single-user start in the test's program folder.
void folderyJednostanowiskowe(const KatalogProgramuTestowy& k)
{
    auto app = std::make_shared<Aplikacja>("1");
    app->RozpocznijLadowanie(true);
    ustawAplikacje(app);
    Z::ustaw("KatalogProgramu", k.sciezka());
    Z::ustaw("gFirma", "");
    ODSWIEZSCIEZKI();
}

struct WynikKopii {
    int kod;
    std::string wyjscie;
};

// A second copy of the program's start, as a process of its own, on the same data.
WynikKopii drugaKopia(const KatalogProgramuTestowy& k)
{
    QProcess p;
    p.start(JX_DRUGA_KOPIA, {QString::fromStdString(k.sciezka())});
    EXPECT_TRUE(p.waitForFinished(20000));
    return {p.exitCode(), p.readAllStandardOutput().trimmed().toStdString()};
}

// The control table's lock as a second process finds it, without the data root's lock.
std::string kontrolaWDrugiejKopii(const KatalogProgramuTestowy& k)
{
    QProcess p;
    p.start(JX_DRUGA_KOPIA, {QString::fromStdString(k.sciezka()), "kontrola"});
    EXPECT_TRUE(p.waitForFinished(20000));
    return p.readAllStandardOutput().trimmed().toStdString();
}

void zwolnijWszystko()
{
    zamknijWszystkieObszary();
    zwolnijBlokadeKorzenia();
}

} // namespace

TEST(Blokada, FirstStartMakesTheDataRootAndCopiesTheTemplate)
{
    KatalogProgramuTestowy k;
    folderyJednostanowiskowe(k);
    ASSERT_FALSE(k.istnieje("Dane"));
    INICJALIZACJALOCK();
    EXPECT_TRUE(k.istnieje("Dane/Kontrola.dbf"));
    QFile kopia(QString::fromStdString(k.sciezka("Dane/Kontrola.dbf")));
    ASSERT_TRUE(kopia.open(QIODevice::ReadOnly));
    EXPECT_EQ(kopia.readAll(), KatalogProgramuTestowy::szablonKontroli());
    EXPECT_TRUE(QDir(QString::fromStdString(k.sciezka("Dane"))).entryList({"*.tmp"}, QDir::Files).isEmpty());
    zwolnijWszystko();
}

TEST(Blokada, ControlFileFoundWhateverTheCaseOfItsName)
{
    KatalogProgramuTestowy k;
    k.usunPlik("Rdzen/JX/Baza Danych/Szablon/Kontrola.dbf");
    k.utworzPlik("Dane/KONTROLA.DBF", KatalogProgramuTestowy::szablonKontroli());
    folderyJednostanowiskowe(k);
    INICJALIZACJALOCK(); // no template needed: the table is there
    EXPECT_FALSE(k.istnieje("Dane/Kontrola.dbf") && k.istnieje("Dane/KONTROLA.DBF") &&
                 QFileInfo(QString::fromStdString(k.sciezka("Dane/Kontrola.dbf"))).size() == 0);
    zwolnijWszystko();
}

TEST(Blokada, MissingTemplateIsACriticalError)
{
    KatalogProgramuTestowy k;
    k.usunPlik("Rdzen/JX/Baza Danych/Szablon/Kontrola.dbf");
    folderyJednostanowiskowe(k);
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny,
                     "Program nie odnalazł pliku \"Kontrola\" w katalogu " + k.sciezka("Dane/"));
    EXPECT_THROW(INICJALIZACJALOCK(), testy::ZakonczenieProgramu);
    EXPECT_FALSE(aplikacja()->trwaLadowanie()); // the loading window closed first
    EXPECT_TRUE(k.istnieje("Dane")); // the data root was made for the copy
}

TEST(Blokada, SecondProcessOnTheSameDataIsRefused)
{
    struct Przypadek {
        bool serwer;
        std::string komunikat;
    };
    const Przypadek przypadki[] = {
        {false, "Program został już uruchomiony."},
        {true, "Program lub serwer aplikacji został już uruchomiony."},
    };
    for (const auto& p : przypadki) {
        KatalogProgramuTestowy k;
        if (p.serwer) k.utworzPlik(nazwaPlikuSerwera(), "");
        folderyJednostanowiskowe(k);
        INICJALIZACJALOCK();

        const auto odmowa = drugaKopia(k);
        EXPECT_EQ(odmowa.kod, 1);
        EXPECT_EQ(odmowa.wyjscie, p.komunikat);

        zwolnijWszystko(); // the first copy ends
        const auto start = drugaKopia(k);
        EXPECT_EQ(start.kod, 0);
        EXPECT_EQ(start.wyjscie, "URUCHOMIONY");
    }
}

TEST(Blokada, ThisProcessIsRefusedWhileAnotherHoldsTheData)
{
    KatalogProgramuTestowy k;
    QProcess pierwsza;
    pierwsza.start(JX_DRUGA_KOPIA, {QString::fromStdString(k.sciezka()), "hold"});
    ASSERT_TRUE(pierwsza.waitForReadyRead(20000));
    ASSERT_EQ(pierwsza.readLine().trimmed().toStdString(), "URUCHOMIONY");

    folderyJednostanowiskowe(k);
    {
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, "Program został już uruchomiony.");
        EXPECT_THROW(INICJALIZACJALOCK(), testy::ZakonczenieProgramu);
        EXPECT_FALSE(aplikacja()->trwaLadowanie());
    }
    pierwsza.closeWriteChannel();
    ASSERT_TRUE(pierwsza.waitForFinished(20000));
    INICJALIZACJALOCK(); // free again
    zwolnijWszystko();
}

// Closing every table (each maintenance run starts and ends so, and the roll-over runs one)
// must not give up the control table's lock: it guards the data for the whole run, also
// where the data root's folder lock is not available.
TEST(Blokada, ControlTableStaysLockedWhenAllTablesAreClosed)
{
    struct Przypadek {
        const char* opis;
        void (*zamkniecie)();
    };
    const Przypadek przypadki[] = {
        {"PULAZBIOROW():zamknijWszystkie()", [] { PULAZBIOROW().zamknijWszystkie(); }},
        {"the shutdown's pool and area steps",
         [] {
             zamknijPuleZbiorow();
             zamknijWszystkieObszary();
         }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        KatalogProgramuTestowy k;
        folderyJednostanowiskowe(k);
        INICJALIZACJALOCK();
        ASSERT_EQ(kontrolaWDrugiejKopii(k), "ZAJETA");

        p.zamkniecie();
        EXPECT_EQ(kontrolaWDrugiejKopii(k), "ZAJETA");
        EXPECT_EQ(drugaKopia(k).kod, 1);

        zwolnijBlokadeKorzenia(); // the end of the run gives both locks up
        EXPECT_EQ(kontrolaWDrugiejKopii(k), "WOLNA");
        EXPECT_EQ(drugaKopia(k).kod, 0);
    }
}

} // namespace testy_blokada
