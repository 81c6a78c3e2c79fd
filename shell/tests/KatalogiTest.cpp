#include "Aplikacja.h"
#include "Biuro.h"
#include "Definicje.h"
#include "KatalogProgramuTestowy.h"
#include "Opcje.h"
#include "Przebieg.h"
#include "Sasiedzi.h"
#include "Katalogi.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

namespace testy_katalogi {

using namespace jx;
using namespace jx::shell;
using jx::testy::KatalogProgramuTestowy;

namespace {

using Z = ZmiennePubliczne;

std::string tekstKatalogow(const char* n) { return Z::pobierz(n).jakoTekst(); }

std::string zamien(std::string t, const KatalogProgramuTestowy& k)
{
    for (auto [znacznik, sciezka] : {std::pair<std::string, std::string>{"{P}", k.sciezka()}, {"{T}", k.tmp("")}}) {
        if (!sciezka.empty() && sciezka.back() == '/') sciezka.pop_back();
        for (auto poz = t.find(znacznik); poz != std::string::npos; poz = t.find(znacznik)) t.replace(poz, znacznik.size(), sciezka);
    }
    return t;
}

void aplikacjaZKatalogami(const std::vector<std::string>& argumenty)
{
    auto app = std::make_shared<Aplikacja>("1");
    app->ustawParametry(argumenty);
    jx::ustawAplikacje(app);
}

} // namespace

TEST(Katalogi, JoinsWithOneSeparator)
{
    EXPECT_EQ(dolacz("/p", "Dane/"), "/p/Dane/");
    EXPECT_EQ(dolacz("/p/", "Dane"), "/p/Dane");
    EXPECT_EQ(dolacz("/p/", "/Dane"), "/p/Dane");
    EXPECT_EQ(dolacz("", "Dane"), "Dane");
}

TEST(Katalogi, FoldersOfEveryMode)
{
    struct Przypadek {
        const char* opis;
        std::vector<std::string> argumenty;
        bool siec;
        std::string serwer;
        std::string gFirma;
        std::string zrodlo;
        const char* korzenPrzed; // nullptr: not declared yet
        const char* danePrzed;
        std::string korzen, dane, biura;
    };
    const Przypadek przypadki[] = {
        {"pierwsze obliczenie", {}, false, "", "", "", nullptr, nullptr, "{P}/Dane/", "{P}/Dane/", "{P}/Biuro"},
        {"rok zostaje", {}, false, "", "", "", "{P}/Dane/", "{P}/Dane/2026/", "{P}/Dane/", "{P}/Dane/2026/", "{P}/Biuro"},
        {"-c z rokiem", {"-c"}, false, "", "", "", "{P}/Dane/", "{P}/Dane/2026/", "{P}/DaneLokalne/", "{P}/DaneLokalne/2026/", "{P}/Biuro"},
        {"-c bez roku", {"-c"}, false, "", "", "", "{P}/Dane/", "{P}/Dane/", "{P}/DaneLokalne/", "{P}/DaneLokalne/", "{P}/Biuro"},
        {"sieć przed zalogowaniem", {"-n", "-c"}, true, "", "", "", "{P}/Dane/", "{P}/Dane/", "{P}/DaneLokalne/", "{P}/DaneLokalne/", "{P}/Biuro"},
        {"sieć po zalogowaniu, -c", {"-n", "-c"}, true, "{T}/Serwer", "", "", "{P}/DaneLokalne/", "{P}/DaneLokalne/2025/", "{T}/Serwer/Dane/", "{T}/Serwer/Dane/2025/", "{P}/Biuro"},
        {"sieć po zalogowaniu", {"-n"}, true, "{T}/Serwer/", "", "", "{P}/Dane/", "{P}/Dane/", "{T}/Serwer/Dane/", "{T}/Serwer/Dane/", "{P}/Biuro"},
        {"biuro, ścieżka", {"-f"}, false, "", "FirmaA", "{T}/Biura/FirmaA", "{P}/Dane/", "{P}/Dane/2026/", "{T}/Biura/FirmaA/", "{T}/Biura/FirmaA/2026/", "{P}/Biuro"},
        {"biuro, nazwa", {"-f"}, false, "", "FirmaB", "FirmaB", "{P}/Dane/", "{P}/Dane/", "{P}/Biuro/FirmaB/", "{P}/Biuro/FirmaB/", "{P}/Biuro"},
        {"biuro, zip", {"-f"}, false, "", "FirmaC", "{T}/FirmaC.ZIP", "{P}/Dane/", "{P}/Dane/", "{P}/Dane/", "{P}/Dane/", "{P}/Biuro"},
        {"-f i -c", {"-f", "x", "-c"}, false, "", "FirmaA", "{T}/Biura/FirmaA", "{P}/Dane/", "{P}/Dane/", "{P}/DaneLokalne/", "{P}/DaneLokalne/", "{P}/Biuro"},
        // the year part is cut by length alone, the texts are not compared
        {"część roku z długości", {}, false, "", "", "", "{P}/Dane/", "{P}/Inne/2025/", "{P}/Dane/", "{P}/Dane/2025/", "{P}/Biuro"},
        {"dane krótsze niż korzeń", {}, false, "", "", "", "{P}/Dane/2026/", "{P}/Dane/", "{P}/Dane/", "{P}/Dane/", "{P}/Biuro"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        KatalogProgramuTestowy k;
        aplikacjaZKatalogami(p.argumenty);
        ustawWersjeSieciowa(p.siec);
        ustawSerwerLogowania(zamien(p.serwer, k));
        Z::ustaw("KatalogProgramu", k.sciezka());
        Z::ustaw("gFirma", p.gFirma);
        Z::ustaw("gFirmaZrodlo", zamien(p.zrodlo, k));
        if (p.korzenPrzed) Z::ustaw("KatalogKorzenia", zamien(p.korzenPrzed, k));
        if (p.danePrzed) Z::ustaw("KatalogDanych", zamien(p.danePrzed, k));

        ODSWIEZSCIEZKI();

        EXPECT_EQ(tekstKatalogow("KatalogKorzenia"), zamien(p.korzen, k));
        EXPECT_EQ(tekstKatalogow("KatalogDanych"), zamien(p.dane, k));
        EXPECT_EQ(tekstKatalogow("KatalogBiura"), zamien(p.biura, k));
        EXPECT_EQ(tekstKatalogow("KatalogRdzenia"), k.sciezka("Rdzen/JX/")); // in every mode
        EXPECT_TRUE(QFileInfo(QString::fromStdString(tekstKatalogow("KatalogBiura"))).isDir());
    }
}

TEST(Katalogi, OfficeSettingsMayNameARemoteOfficeFolder)
{
    struct Przypadek {
        QByteArray ustawienia;
        std::string biura;
        bool lokalnaKopia;
    };
    const Przypadek przypadki[] = {
        {"[Inne]\nUzywajZdalnegoKatalogu=tak\nZdalnyKatalogDanych={T}/Zdalny\nPracujNaLokalnejKopiiDanych=tak\n", "{T}/Zdalny", true},
        {"[Inne]\nUzywajZdalnegoKatalogu=nie\nZdalnyKatalogDanych={T}/Zdalny\n", "{P}/Biuro", false},
        {"[Inne]\nUzywajZdalnegoKatalogu=tak\nZdalnyKatalogDanych=\n", "{P}/Biuro", false},
        {"", "{P}/Biuro", false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.ustawienia.toStdString());
        KatalogProgramuTestowy k;
        if (!p.ustawienia.isEmpty())
            k.utworzPlik("Rdzen/Biuro/Ustawienia/Ustawienia.ini", QByteArray::fromStdString(zamien(p.ustawienia.toStdString(), k)));
        aplikacjaZKatalogami({"-f"});
        Z::ustaw("KatalogProgramu", k.sciezka());
        Z::ustaw("KatalogRdzenia", k.sciezka("Rdzen/JX/"));
        Z::ustaw("gFirma", "FirmaA");
        Z::ustaw("gFirmaZrodlo", "FirmaA");
        ODSWIEZSCIEZKI();
        EXPECT_EQ(tekstKatalogow("KatalogBiura"), zamien(p.biura, k));
        EXPECT_EQ(Z::pobierz("BiuroNaLokalnejKopiiDanych"), Wartosc(p.lokalnaKopia));
        EXPECT_EQ(tekstKatalogow("KatalogRdzenia"), k.sciezka("Rdzen/JX/"));
    }
}

TEST(Katalogi, RejestrujTakesTheInstallationFolderOnlyWhenTheProgramIsNotHere)
{
    struct Przypadek {
        const char* opis;
        bool plikProgramu;
        const char* instPath; // nullptr: no value in the registry
        bool oczekiwanaZmiana;
    };
    const Przypadek przypadki[] = {
        {"program w bieżącym katalogu", true, "{T}/Inst", false},
        {"InstPath wskazuje instalację", false, "{T}/Inst", true},
        {"InstPath z separatorem na końcu", false, "{T}/Inst/", true},
        {"InstPath pusty", false, "   ", false},
        {"brak InstPath", false, nullptr, false},
        {"InstPath nie istnieje", false, "{T}/Brak", false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        KatalogProgramuTestowy k;
        QDir().mkpath(QString::fromStdString(k.tmp("Inst")));
        if (!p.plikProgramu) k.usunPlik("Jx");
        if (p.instPath) k.ustawInstPath(zamien(p.instPath, k));
        aplikacjaZKatalogami({});
        Z::ustaw("KatalogProgramu", k.sciezka());
        Z::ustaw("gFirma", "");
        Z::ustaw("KatalogKorzenia", "znacznik/");
        Z::ustaw("KatalogDanych", "znacznik/");

        Rejestruj();

        if (p.oczekiwanaZmiana) {
            EXPECT_EQ(tekstKatalogow("KatalogProgramu"), k.tmp("Inst"));
            EXPECT_EQ(QDir::currentPath().toStdString(), k.tmp("Inst"));
            EXPECT_EQ(tekstKatalogow("KatalogKorzenia"), k.tmp("Inst/Dane/"));
        } else if (p.plikProgramu) {
            EXPECT_EQ(tekstKatalogow("KatalogProgramu"), k.sciezka());
            EXPECT_EQ(tekstKatalogow("KatalogKorzenia"), k.sciezka("Dane/")); // only recomputed
        } else {
            EXPECT_EQ(tekstKatalogow("KatalogProgramu"), k.sciezka());
            EXPECT_EQ(QDir::currentPath().toStdString(), k.sciezka());
            EXPECT_EQ(tekstKatalogow("KatalogKorzenia"), "znacznik/"); // not even recomputed
        }
    }
}

TEST(Definicje, StartingValues)
{
    KatalogProgramuTestowy k;
    auto opcje = std::make_shared<Opcje>();
    Z::ustaw("Opcje", Wartosc(ObiektPtr(opcje)));
    auto sql = std::make_shared<Opcje>();
    Z::ustaw("oSqlManager", Wartosc(ObiektPtr(sql))); // an earlier value survives the declaration
    aplikacjaZKatalogami({});
    deklarujZmienneStartowe();
    DEFINICJE(Data(2026, 1, 15));

    const Wartosc miesiace = Z::pobierz("MiesiacE");
    ASSERT_EQ(miesiace.dlugosc(), 12u);
    EXPECT_EQ(miesiace[1].tekst(), "Styczeń");
    EXPECT_EQ(miesiace[12].tekst(), "Grudzień");
    EXPECT_EQ(Z::pobierz("LICZBY_RZYMSKIE")[9].tekst(), "IX");
    EXPECT_EQ(Z::pobierz("KWARTALY")[4].tekst(), "Kwartał IV");
    EXPECT_EQ(Z::pobierz("POLOWY_ROKU")[2].tekst(), "II połowa roku");
    const Wartosc numeracja = Z::pobierz("NumeracjaMiesiaca");
    ASSERT_EQ(numeracja.dlugosc(), 12u);
    for (std::size_t i = 1; i <= 12; ++i) EXPECT_EQ(numeracja[i], Wartosc(1)) << i;
    EXPECT_EQ(Z::pobierz("Vat_Kw").dlugosc(), 4u);
    EXPECT_EQ(Z::pobierz("Vat_Kw")[3], Wartosc(false));
    EXPECT_EQ(Z::pobierz("RokKsiegowy"), Wartosc(2026));
    EXPECT_EQ(Z::pobierz("MiesiacKsiegowy"), Wartosc(1));
    EXPECT_EQ(Z::pobierz("WVat"), Wartosc(true));
    EXPECT_EQ(Z::pobierz("cKontrahentAnonimowy"), Wartosc("#"));
    EXPECT_TRUE(Z::pobierz("GOkno").jestNil());
    EXPECT_EQ(Z::pobierz("Opcje").obiekt(), opcje);       // APPSYS's object stays
    EXPECT_EQ(Z::pobierz("oSqlManager").obiekt(), sql);
    EXPECT_EQ(Z::pobierz("oFirma").obiekt()->nazwaKlasy(), "Firma");
    EXPECT_EQ(Z::pobierz("oUstawieniaFirmy").obiekt()->nazwaKlasy(), "UstawieniaFirmy");
    EXPECT_EQ(tekstKatalogow("KatalogProgramu"), k.sciezka());
    EXPECT_EQ(tekstKatalogow("KatalogKorzenia"), k.sciezka("Dane/"));
    EXPECT_TRUE(Z::istnieje("XbpBitmapCalendar"));
    EXPECT_EQ(Z::pobierz("gFirma"), Wartosc(""));
    EXPECT_EQ(Z::pobierz("lNiepowodzenie"), Wartosc(true));
}

TEST(Przebieg, TraceNeverCarriesAPassword)
{
    struct Przypadek {
        std::string zrodlo, slad;
    };
    const Przypadek przypadki[] = {
        {"ftps://jan:tajne@serwer.pl/firmy/abc.zip", "ftps://jan:***@serwer.pl/firmy/abc.zip"},
        {"ftp://jan:ta@jne@serwer.pl/abc.zip", "ftp://jan:***@serwer.pl/abc.zip"},
        {"ftps://:tajne@serwer.pl/abc.zip", "ftps://:***@serwer.pl/abc.zip"},
        // the password runs to the last "@" before the host, whatever it holds
        {"ftp://jan:ha/slo@serwer.pl/abc.zip", "ftp://jan:***@serwer.pl/abc.zip"},
        {"ftp://jan:ha#s?lo@serwer.pl/abc.zip", "ftp://jan:***@serwer.pl/abc.zip"},
        {"ftp://jan:ha slo@serwer.pl/abc.zip", "ftp://jan:***@serwer.pl/abc.zip"},
        {"ftp://jan:a://b@serwer.pl/abc.zip", "ftp://jan:***@serwer.pl/abc.zip"},
        {"ftp://jan@firma.pl:tajne@serwer.pl/abc.zip", "ftp://jan@firma.pl:***@serwer.pl/abc.zip"},
        {"ftp://jan:ha/slo@a.pl/x.zip ftps://ewa:ta jne@b.pl/y.zip",
         "ftp://jan:***@a.pl/x.zip ftps://ewa:***@b.pl/y.zip"},
        {"ftp://serwer.pl:21/abc.zip", "ftp://serwer.pl:21/abc.zip"},
        {"ftps://serwer.pl/abc.zip?user=jan&password=tajne", "ftps://serwer.pl/abc.zip?user=jan&password=***"},
        {"ftps://jan@serwer.pl/abc.zip", "ftps://jan@serwer.pl/abc.zip"},
        {"/srv/biuro/Firma ABC", "/srv/biuro/Firma ABC"},
        {"C:\\Biuro\\abc.zip", "C:\\Biuro\\abc.zip"},
        {"", ""},
    };
    for (const auto& p : przypadki) EXPECT_EQ(ukryjPoswiadczenia(p.zrodlo), p.slad) << p.zrodlo;
}

} // namespace testy_katalogi
