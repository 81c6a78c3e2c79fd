#include "Aplikacja.h"
#include "ArchiwumWChmurze.h"
#include "Biuro.h"
#include "Blokada.h"
#include "Deindeksowanie.h"
#include "KSeF.h"
#include "KatalogProgramuTestowy.h"
#include "Opcje.h"
#include "PortalTestowy.h"
#include "Program.h"
#include "Przebieg.h"
#include "Sasiedzi.h"
#include "SekcjaSieciowa.h"
#include "SkryptowanyRozmowca.h"
#include "Zakonczenie.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testy_shell {

using namespace jx;
using namespace jx::shell;
using jx::testy::KatalogProgramuTestowy;

namespace {

using Z = ZmiennePubliczne;

std::string tekst(const char* n) { return Z::pobierz(n).jakoTekst(); }

std::ptrdiff_t pozycja(const std::vector<std::string>& kroki, const std::string& nazwa)
{
    const auto it = std::find(kroki.begin(), kroki.end(), nazwa);
    return it == kroki.end() ? -1 : it - kroki.begin();
}

long ile(const std::vector<std::string>& kroki, const std::string& nazwa) { return std::count(kroki.begin(), kroki.end(), nazwa); }

// Runs the program's entry; the main loop only records that it was reached.
struct Uruchomienie {
    int kod = -1;
    std::vector<int> koncowe;
    bool petla = false;
    std::vector<std::string> kroki;

    explicit Uruchomienie(const std::vector<std::string>& argumenty)
    {
        ustawGlownaPetle([this] { petla = true; });
        ustawKoniecProcesu([this](int k) { koncowe.push_back(k); });
        kod = uruchom(argumenty);
        kroki = przebieg();
    }
};

} // namespace

TEST(Program, PlainStartRunsEveryStepInOrder)
{
    KatalogProgramuTestowy k;
    Uruchomienie u({});

    EXPECT_EQ(u.kod, 0);
    EXPECT_EQ(u.koncowe, std::vector<int>{0});
    EXPECT_TRUE(u.petla);
    const std::vector<std::string> oczekiwane = {
        "DBESYS", "ERRORSYS", "APPSYS", "MAIN", "INICJALIZACJA", "zmienne startowe", "SprawdzWymagania", "DEFINICJE",
        "Rejestruj", "Rdzen", "Portal:inicjalizujZmienne", "SystemPomocy", "Instrukcja", "DRUKARKAINIT",
        "DRUKARKAIGLOWAINIT", "FORMULARZEZMIENNE", "ECommerce:inicjalizujZmienne", "KSeF:inicjalizujZmienne",
        "Ocr:inicjalizujZmienne", "Magazyn:inicjalizujZmienne", "Rozliczenie:inicjalizujZmienne",
        "SendMail:inicjalizujZmienne", "Place:inicjalizujZmienne", "Opcje:sql:wczytaj", "podkatalogi",
        "PoziomZabezpieczen:inicjalizacja", "INICJALIZACJALOCK", "Opcje:wczytaj", "wybor silnika", "XQLENGINE",
        "XDLENGINE",
        // the module objects
        "Siec:new", "Rozliczenie:new", "Magazyn:new", "SrodkiTrwale:new", "Place:new", "Fiskalizacja:new",
        "ECommerce:new", "Ocr:new",
        // no year yet: the first start (no dialog linked here) creates the current year
        "PierwszyStart", "NowyRok:utworz", "glowna petla",
        // the shutdown
        "KSeF:zakoncz", "ZAKONCZENIEFORMULARZA", "UstawieniaOkna:zakoncz", "PULAZBIOROW:zamknijWszystkie",
        "Opcje:zapisz", "zamkniecie obszarow", "Deindeksowanie", "PoziomZabezpieczen:deinicjalizacja",
        "zwolnienie blokady korzenia", "Diagnostyka:zakoncz", "pliki tymczasowe", "APPAPPEXIT"};
    EXPECT_EQ(u.kroki, oczekiwane);

    // a first start: the data root is made, the template copied, the sub-folders created
    EXPECT_TRUE(k.istnieje("Dane/Kontrola.dbf"));
    for (const char* f : {"Raporty", "Rdzen/JX/Ustawienia", "Uaktualnienie", "Biuro"}) EXPECT_TRUE(k.istnieje(f)) << f;
    EXPECT_TRUE(k.istnieje("Rdzen/JX/Ustawienia/Opcje.ini")); // saved after a normal end
    EXPECT_EQ(tekst("KatalogProgramu"), k.sciezka());
    EXPECT_EQ(tekst("KatalogKorzenia"), k.sciezka("Dane/"));
    EXPECT_EQ(tekst("KatalogRdzenia"), k.sciezka("Rdzen/JX/"));
    EXPECT_EQ(tekst("NazwaProgramu"), "Ordavik \"Velmory\"");
    EXPECT_TRUE(Z::pobierz("GOkno").jestNil());
    EXPECT_TRUE(Z::pobierz("Opcje").jestObiektem());
    EXPECT_TRUE(Z::pobierz("oInstrukcja").jestObiektem());
    EXPECT_EQ(aplikacja()->cNumerWersji(), "2026.7.2.5281");
    EXPECT_EQ(domyslnySilnik(), "DBFNTX");
    EXPECT_EQ(Deindeksowanie::ileUruchomien(), 1);
    EXPECT_EQ(KSeF::ileInicjalizujZmienne(), 1);
    EXPECT_EQ(KSeF::ileZakoncz(), 1);
    EXPECT_FALSE(maBlokadeKorzenia()); // released at the end
}

TEST(Program, EachModeTakesItsDataAndLockWhereItShould)
{
    enum class Blokada { Wczesna, PoModulach, PoLogowaniu, Brak };
    struct Przypadek {
        const char* opis;
        std::vector<std::string> argumenty;
        bool kontrolaJest; // the data root already holds Kontrola.dbf
        std::string korzen;
        Blokada blokada;
        int biuroCheckOut, chmuraCheckOut;
        int biuroCheckIn, chmuraCheckIn;
        bool sqlNaStarcie; // Opcje:sql:wczytaj among the module start-ups
    };
    const Przypadek przypadki[] = {
        {"jednostanowiskowa, dane są", {}, true, "{P}/Dane/", Blokada::Wczesna, 0, 0, 0, 0, true},
        {"jednostanowiskowa, pierwszy start", {}, false, "{P}/Dane/", Blokada::PoModulach, 0, 0, 0, 0, true},
        {"biuro z kopią roboczą", {"-f", "{T}/Biura/FirmaA"}, true, "{T}/Biura/FirmaA/", Blokada::Wczesna, 1, 0, 1, 0, false},
        {"biuro bez pliku kontroli", {"-f", "{T}/Biura/FirmaA"}, false, "{T}/Biura/FirmaA/", Blokada::PoModulach, 1, 0, 1, 0, false},
        {"chmura", {"-c"}, true, "{P}/DaneLokalne/", Blokada::PoModulach, 0, 1, 0, 1, true},
        {"biuro i chmura", {"-f", "{T}/Biura/FirmaA", "-c"}, true, "{P}/DaneLokalne/", Blokada::PoModulach, 1, 0, 1, 1, false},
        {"sieć", {"-n"}, true, "{P}/Dane/", Blokada::Brak, 0, 0, 0, 0, true},
        {"sieć i chmura", {"-n", "-c"}, true, "{P}/DaneLokalne/", Blokada::PoLogowaniu, 0, 2, 0, 1, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        KatalogProgramuTestowy k;
        QDir().mkpath(QString::fromStdString(k.tmp("Biura/FirmaA")));
        std::vector<std::string> argumenty;
        for (auto a : p.argumenty) {
            if (auto poz = a.find("{T}/"); poz != std::string::npos) a.replace(poz, 4, k.tmp(""));
            argumenty.push_back(a);
        }
        std::string korzen = p.korzen;
        if (korzen.rfind("{T}/", 0) == 0) korzen = k.tmp(korzen.substr(4));
        if (korzen.rfind("{P}/", 0) == 0) korzen = k.sciezka(korzen.substr(4));
        if (p.kontrolaJest) {
            QDir().mkpath(QString::fromStdString(korzen));
            QFile::copy(QString::fromStdString(k.sciezka("Rdzen/JX/Baza Danych/Szablon/Kontrola.dbf")),
                        QString::fromStdString(korzen + "Kontrola.dbf"));
        }
        // The cloud's data come from the portal (a local fake) and go back to it at the end;
        // afterwards they are unpacked where the run had them, for the checks below.
        const bool chmura = p.chmuraCheckOut > 0;
        testy::PrzywrocPortal przywroc;
        const auto portal = testy::PortalTestowy::zainstaluj();
        if (chmura) {
            QDir().mkpath(QString::fromStdString(korzen));
            portal->wgraj(korzen);
            QDir(QString::fromStdString(korzen)).removeRecursively();
        }

        Uruchomienie u(argumenty);
        if (chmura) {
            EXPECT_EQ(portal->zwroty, std::vector<bool>{true});
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(korzen)));
            portal->rozpakuj(korzen);
        }
        EXPECT_EQ(u.kod, 0);
        EXPECT_TRUE(u.petla);
        EXPECT_EQ(tekst("KatalogKorzenia"), korzen);
        EXPECT_EQ(tekst("KatalogRdzenia"), k.sciezka("Rdzen/JX/"));

        const auto blokada = pozycja(u.kroki, "INICJALIZACJALOCK");
        EXPECT_LE(ile(u.kroki, "INICJALIZACJALOCK"), 1);
        switch (p.blokada) {
        case Blokada::Wczesna: EXPECT_TRUE(blokada >= 0 && blokada < pozycja(u.kroki, "SystemPomocy")); break;
        case Blokada::PoModulach:
            EXPECT_GT(blokada, pozycja(u.kroki, "PoziomZabezpieczen:inicjalizacja"));
            EXPECT_LT(blokada, pozycja(u.kroki, "XQLENGINE"));
            EXPECT_EQ(pozycja(u.kroki, "Logowanie:oknoLogowania"), -1);
            break;
        case Blokada::PoLogowaniu:
            EXPECT_GT(blokada, pozycja(u.kroki, "Logowanie:oknoLogowania"));
            EXPECT_GT(pozycja(u.kroki, "Logowanie:oknoLogowania"), 0);
            break;
        case Blokada::Brak: EXPECT_EQ(blokada, -1); break;
        }
        if (blokada >= 0) {
            EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(korzen + "Kontrola.dbf")));
        }
        EXPECT_EQ(Biuro::ileCheckOut(), p.biuroCheckOut);
        EXPECT_EQ(ArchiwumWChmurze::ileCheckOut(), p.chmuraCheckOut);
        EXPECT_EQ(Biuro::ileCheckIn(), p.biuroCheckIn);
        EXPECT_EQ(Biuro::ileZachowanInformacji(), p.biuroCheckIn);
        EXPECT_EQ(ArchiwumWChmurze::ileCheckIn(), p.chmuraCheckIn);
        const auto sql = pozycja(u.kroki, "Opcje:sql:wczytaj");
        EXPECT_EQ(sql >= 0 && sql < pozycja(u.kroki, "podkatalogi"), p.sqlNaStarcie);
        if (p.biuroCheckOut) {
            EXPECT_EQ(tekst("gFirma"), "FirmaA");
            EXPECT_EQ(tekst("gFirmaZrodloParametr"), k.tmp("Biura/FirmaA"));
        }
        // The sections entered on the way (the first start makes its year in one) lock in the
        // data root, and leave no lock file there or in the working folder.
        EXPECT_EQ(SekcjaSieciowa::plikBlokady("Zmiana roku księgowego"), korzen + "Sekcja Zmiana roku księgowego.lck");
        for (const std::string& folder : {QDir::currentPath().toStdString(), korzen})
            for (const auto& plik : QDir(QString::fromStdString(folder)).entryList({"Sekcja *.lck"}, QDir::Files))
                ADD_FAILURE() << folder << ": " << plik.toStdString();
    }
}

TEST(Program, SwitchesSetTheirVariablesAndTheLoadingWindow)
{
    struct Przypadek {
        std::vector<std::string> argumenty;
        bool test, diagnostyka, mozeLokalna, oknoLadowania, siec;
        int deindeksowanie;
    };
    const Przypadek przypadki[] = {
        {{}, false, false, false, true, false, 1},
        {{"-t"}, true, false, false, true, false, 1},
        {{"-d"}, false, true, false, true, false, 0}, // diagnostics keep the index files
        {{"-i"}, false, false, true, true, false, 1},
        {{"-u"}, false, false, false, false, false, 1},
        {{"-e"}, false, false, false, false, false, 1},
        {{"-x"}, false, false, false, false, false, 1},
        {{"-n"}, false, false, false, true, true, 1},
        {{"x", "-T", "y", "-D"}, true, true, false, true, false, 0}, // anywhere, any case
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(::testing::PrintToString(p.argumenty));
        KatalogProgramuTestowy k;
        Uruchomienie u(p.argumenty);
        EXPECT_EQ(u.kod, 0);
        EXPECT_EQ(Z::pobierz("lTrybTestowania"), Wartosc(p.test));
        EXPECT_EQ(!k.slad().empty(), p.diagnostyka); // the trace file was written
        EXPECT_EQ(Z::pobierz("lFirmaMozeBycIstniejacaLokalna"), Wartosc(p.mozeLokalna));
        EXPECT_EQ(aplikacja()->pokazanoOknoLadowania(), p.oknoLadowania);
        EXPECT_FALSE(aplikacja()->trwaLadowanie());
        EXPECT_EQ(wersjaSieciowa(), p.siec);
        EXPECT_EQ(Deindeksowanie::ileUruchomien(), p.deindeksowanie);
        EXPECT_EQ(ile(u.kroki, "Logowanie:wyloguj"), p.siec ? 1 : 0);
    }
}

TEST(Program, ThirdArgumentSetsTheBaseColour)
{
    KatalogProgramuTestowy k;
    Uruchomienie u({"", "", "16777215"});
    EXPECT_EQ(kolorPodstawowy(), 16777215);
}

TEST(Program, DiagnosticsTraceTheOfficeSourceWithoutItsPassword)
{
    const std::vector<std::string> wywolania[] = {
        {"-d", "ftps://jan:tajne@127.0.0.1:1/abc.zip", "", "-f"},
        {"-f", "ftps://jan:tajne@127.0.0.1:1/abc.zip", "-d"},
    };
    for (const auto& argumenty : wywolania) {
        KatalogProgramuTestowy k;
        testy::SkryptowanyRozmowca rozmowca;
        // no FTPS server answers there: taking the office lock, the check-out's first step, stops
        // the program
        rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny,
                         "Nie można oznaczyć danych firmy \"abc\" jako otwartych na tym komputerze: brak połączenia "
                         "z serwerem FTP. Program zatrzymany.");
        ustawZakonczenieKrytyczne([](int kod) {
            APPQUIT(kod);
            throw testy::ZakonczenieProgramu(kod);
        });
        Uruchomienie u(argumenty);
        EXPECT_EQ(u.kod, 1);
        EXPECT_FALSE(u.petla);
        const auto slad = k.slad();
        EXPECT_NE(std::find(slad.begin(), slad.end(), "zapamietaj firme parametr: ftps://jan:***@127.0.0.1:1/abc.zip"),
                  slad.end());
        for (const auto& l : slad) EXPECT_EQ(l.find("tajne"), std::string::npos) << l;
        EXPECT_EQ(tekst("gFirmaZrodloParametr"), "ftps://jan:tajne@127.0.0.1:1/abc.zip"); // the value itself is kept
        EXPECT_EQ(pozycja(u.kroki, "Opcje:zapisz"), -1); // a start that gave up saves no options
        EXPECT_EQ(pozycja(u.kroki, "APPAPPEXIT"), static_cast<std::ptrdiff_t>(u.kroki.size()) - 1);
    }
}

TEST(Program, EngineChoiceFollowsTheOptionsOnlyForALoadedEngine)
{
    struct Przypadek {
        std::string chciany, domyslny;
    };
    const Przypadek przypadki[] = {{"DBFNTX", "DBFNTX"}, {"FOXCDX", "FOXCDX"}, {"NIEMA", "DBFNTX"}, {"dbfcdx", "DBFNTX"}};
    for (const auto& p : przypadki) {
        KatalogProgramuTestowy k;
        {
            Opcje o;
            Z::ustaw("KatalogRdzenia", k.sciezka("Rdzen/JX/"));
            o.ustaw("compoundDBE", p.chciany);
            o.zapisz();
            Z::wyczysc();
        }
        Uruchomienie u({});
        EXPECT_EQ(domyslnySilnik(), p.domyslny) << p.chciany;
    }
}

TEST(Program, AppSysSetsTheDateFormatFromTheOptions)
{
    struct Przypadek {
        std::string separator, tekst;
    };
    for (const auto& p : {Przypadek{".", "05.03.2026"}, Przypadek{"-", "05-03-2026"}}) {
        KatalogProgramuTestowy k;
        APPSYS();
        const auto o = opcje();
        ASSERT_TRUE(o);
        EXPECT_EQ(DTOC(Data(2026, 3, 5)), "05.03.2026"); // the options' starting separator
        o->ustaw("separatorDaty", p.separator);
        APPSYS(); // a fresh options object: the starting separator again
        EXPECT_NE(opcje(), o);
        EXPECT_EQ(DTOC(Data(2026, 3, 5)), "05.03.2026");
        Z::ustaw("KatalogRdzenia", k.sciezka("Rdzen/JX/"));
        o->zapisz();
        opcje()->wczytaj();
        EXPECT_EQ(DTOC(Data(2026, 3, 5)), p.tekst);
    }
}

} // namespace testy_shell
