#include "Aplikacja.h"
#include "DataWUstawieniach.h"
#include "InstrukcjaTestowa.h"
#include "ObrazyTestow.h"
#include "OknoEdycjiOpcji.h"
#include "PierwszyStart.h"
#include "PoleOpisu.h"
#include "PowiadomienieOAktualizacjach.h"
#include "PowiadomienieOArchiwum.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SrodowiskoQt.h"
#include "Uklad.h"
#include "Ustawienia.h"
#include "WersjaProgramu.h"
#include "Zakonczenie.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace testy_okna_startowe {

using namespace jx;
using namespace jx::shell;

namespace {

const Data DZIS(2026, 12, 12);
const char* const WERSJA = "2026.1.0";

std::string dniWstecz(int dni)
{
    return (DZIS - dni).iso();
}

// A settings folder of its own with the given "Ustawienia" file, the program's version and title.
struct Ustawienia_ {
    std::string katalog = testy::tymczasowyKatalog("jx-okna-startowe");
    explicit Ustawienia_(const std::string& tresc)
    {
        Ustawienia::ustawKatalog(katalog);
        Ustawienia::zapomnij();
        if (!tresc.empty()) std::ofstream(plik()) << tresc;
        ustawAplikacje(std::make_shared<Aplikacja>(WERSJA));
        ZmiennePubliczne::ustaw("NazwaProgramu", "Ordavik \"Velmory\"");
        OknoEdycjiOpcji::resetuj();
        resetujAktualizator();
    }
    ~Ustawienia_()
    {
        Ustawienia::zapomnij();
        ustawAplikacje(nullptr);
    }
    std::string plik() const { return katalog + "/Ustawienia.ini"; }
    std::string tresc() const
    {
        std::ifstream f(plik());
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // The file as the program would read it afresh.
    IniFile odczyt() const
    {
        IniFile ini;
        ini.load(plik());
        return ini;
    }
};

std::string tekstOkna(QWidget* okno)
{
    auto* pole = okno->findChild<PoleOpisu*>("oTekst");
    return pole == nullptr ? std::string() : pole->pobierzDana().jakoTekst();
}

std::string pierwszyAkapit(const std::string& tekst)
{
    return tekst.substr(0, tekst.find("\r\n\r\n"));
}

PrzyciskZIkona* przycisk(QWidget* okno, const std::string& etykieta)
{
    for (auto* p : okno->findChildren<PrzyciskZIkona*>())
        if (p->caption() == etykieta) return p;
    return nullptr;
}

} // namespace

TEST(DataWUstawieniach, ReadsTheFixedFormAndEarlierSeparators)
{
    struct Przypadek {
        const char* tekst;
        Data data;
    };
    for (const auto& p : {
             Przypadek{"2026-03-09", Data(2026, 3, 9)},
             Przypadek{"09.03.2026", Data(2026, 3, 9)},
             Przypadek{"09-03-2026", Data(2026, 3, 9)},
             Przypadek{"09/03/2026", Data(2026, 3, 9)},
             Przypadek{" 2026-03-09 ", Data(2026, 3, 9)},
             Przypadek{"", Data()},
             Przypadek{"  .  .    ", Data()},
             Przypadek{"nigdy", Data()},
             Przypadek{"2026-02-30", Data()},
         }) {
        SCOPED_TRACE(p.tekst);
        EXPECT_EQ(odczytajDateUstawien(p.tekst), p.data);
    }
    EXPECT_EQ(zapisDatyUstawien(Data(2026, 3, 9)), "2026-03-09");
    EXPECT_EQ(zapisDatyUstawien(Data()), "");
}

TEST(PowiadomienieOAktualizacjach, ShowsWhenTheVersionIsOlderThanTheInterval)
{
    struct Przypadek {
        const char* nazwa;
        std::string plik; // the "Ustawienia" file before the check
        bool pokazuje;
        int dni;            // the count in the text, when shown
        std::string wersja; // "Wersja" and "Data" after the check
        std::string data;
    };
    const std::string dzis = DZIS.iso();
    const std::string wersja = std::string("Wersja=") + WERSJA + "\n";
    for (const auto& p : {
             Przypadek{"no settings file", "", false, 0, WERSJA, dzis},
             Przypadek{"a new version", "[Aktualizacja]\nWersja=2025.4.0\nData=" + dniWstecz(100) + "\n", false, 0,
                       WERSJA, dzis},
             Przypadek{"7 days, 8 back", "[Aktualizacja]\n" + wersja + "Data=" + dniWstecz(8) + "\nInterwał=7\n", true,
                       8, WERSJA, dniWstecz(8)},
             Przypadek{"7 days, 7 back", "[Aktualizacja]\n" + wersja + "Data=" + dniWstecz(7) + "\nInterwał=7\n", true,
                       7, WERSJA, dniWstecz(7)},
             Przypadek{"7 days, 6 back", "[Aktualizacja]\n" + wersja + "Data=" + dniWstecz(6) + "\nInterwał=7\n", false,
                       0, WERSJA, dniWstecz(6)},
             Przypadek{"no interval, 29 back", "[Aktualizacja]\n" + wersja + "Data=" + dniWstecz(29) + "\n", false, 0,
                       WERSJA, dniWstecz(29)},
             Przypadek{"empty interval, 30 back",
                       "[Aktualizacja]\n" + wersja + "Data=" + dniWstecz(30) + "\nInterwał=\n", true, 30, WERSJA,
                       dniWstecz(30)},
             Przypadek{"interval 0, 30 back", "[Aktualizacja]\n" + wersja + "Data=" + dniWstecz(30) + "\nInterwał=0\n",
                       true, 30, WERSJA, dniWstecz(30)},
             // A damaged interval (400 digits once stopped every start) is the default, named.
             Przypadek{"interval of 400 digits, 30 back",
                       "[Aktualizacja]\n" + wersja + "Data=" + dniWstecz(30) + "\nInterwał=" + std::string(400, '9') +
                           "\n",
                       true, 30, WERSJA, dniWstecz(30)},
             Przypadek{"interval nan, 29 back", "[Aktualizacja]\n" + wersja + "Data=" + dniWstecz(29) + "\nInterwał=nan\n",
                       false, 0, WERSJA, dniWstecz(29)},
             Przypadek{"interval 0x10, 30 back",
                       "[Aktualizacja]\n" + wersja + "Data=" + dniWstecz(30) + "\nInterwał=0x10\n", true, 30, WERSJA,
                       dniWstecz(30)},
             Przypadek{"interval 1e300, 30 back",
                       "[Aktualizacja]\n" + wersja + "Data=" + dniWstecz(30) + "\nInterwał=1e300\n", true, 30, WERSJA,
                       dniWstecz(30)},
             Przypadek{"interval -5, 30 back", "[Aktualizacja]\n" + wersja + "Data=" + dniWstecz(30) + "\nInterwał=-5\n",
                       true, 30, WERSJA, dniWstecz(30)},
             Przypadek{"day-month-year with points", "[Aktualizacja]\n" + wersja + "Data=04.12.2026\nInterwał=7\n",
                       true, 8, WERSJA, "04.12.2026"},
             Przypadek{"day-month-year with slashes", "[Aktualizacja]\n" + wersja + "Data=04/12/2026\nInterwał=7\n",
                       true, 8, WERSJA, "04/12/2026"},
             Przypadek{"an unreadable day", "[Aktualizacja]\n" + wersja + "Data=xx.yy\nInterwał=7\n", false, 0, WERSJA,
                       dzis},
             Przypadek{"no day", "[Aktualizacja]\n" + wersja + "Interwał=7\n", false, 0, WERSJA, dzis},
         }) {
        SCOPED_TRACE(p.nazwa);
        Ustawienia_ u(p.plik);
        QPointer<PowiadomienieOAktualizacjach> okno(PowiadomienieOAktualizacjach::nowe(DZIS));
        EXPECT_EQ(!okno.isNull(), p.pokazuje);
        if (okno) {
            EXPECT_EQ(okno->title(), "Powiadomienie o aktualizacjach");
            const std::string poczatek =
                "Twój program został ostatnio uaktualniony " + std::to_string(p.dni) + " dni temu. Od";
            EXPECT_EQ(tekstOkna(okno).substr(0, poczatek.size()), poczatek);
            okno->zamknij();
            testy::przetworzZdarzenia();
        }
        const IniFile zapisane = u.odczyt();
        EXPECT_EQ(zapisane.get("Aktualizacja", "Wersja"), p.wersja);
        EXPECT_EQ(zapisane.get("Aktualizacja", "Data"), p.data);
    }
}

TEST(PowiadomienieOAktualizacjach, TextAndButtonsAsTheUserSeesThem)
{
    Ustawienia_ u("[Aktualizacja]\nWersja=2026.1.0\nData=" + dniWstecz(45) + "\n");
    QPointer<PowiadomienieOAktualizacjach> okno(PowiadomienieOAktualizacjach::nowe(DZIS));
    ASSERT_FALSE(okno.isNull());
    EXPECT_EQ(tekstOkna(okno),
              "Twój program został ostatnio uaktualniony 45 dni temu. Od tego czasu mogła zostać opublikowana nowsza "
              "wersja programu zawierająca najnowsze zmiany w prawie uwzględniające np. nowe wzory formularzy "
              "podatkowych PIT oraz VAT, nowe funkcje usprawniające pracę programu bądź poprawki programu.\r\n\r\n"
              "Nie zwlekaj! Uaktualnij swój program już dziś!\r\n\r\n"
              "Dostęp do Internetu jest wymagany w celu aktualizacji programu.\r\n\r\n"
              "Jeżeli nie możesz pobrać uaktualnienia, spróbuj je pobrać ze strony www.velmory.pl, z menu "
              "Pomoc/Ordavik \"Velmory\" w Internecie lub skontaktuj się z producentem programu.");
    struct Przycisk {
        const char* etykieta;
        int x;
    };
    for (const auto& p :
         {Przycisk{"Uaktualnij", 60}, Przycisk{"Ustawienia", 170}, Przycisk{"Odłóż", 280}, Przycisk{"Zamknij", 390}}) {
        SCOPED_TRACE(p.etykieta);
        ASSERT_NE(przycisk(okno, p.etykieta), nullptr);
        EXPECT_EQ(Uklad::pozycja(przycisk(okno, p.etykieta)).x, p.x);
        EXPECT_EQ(Uklad::pozycja(przycisk(okno, p.etykieta)).y, 10);
    }
    okno->grab().save(testy::plikObrazu("jx-powiadomienie-o-aktualizacjach.png"));
    okno->resize(640, 330);
    testy::przetworzZdarzenia();
    EXPECT_EQ(Uklad::pozycja(przycisk(okno, "Uaktualnij")).x, 200);
    EXPECT_EQ(Uklad::rozmiar(okno->oTekst).szerokosc, 550);
    EXPECT_EQ(Uklad::rozmiar(okno->oTekst).wysokosc, 235);

    const std::string przed = u.tresc();
    przycisk(okno, "Ustawienia")->nacisnij();
    testy::przetworzZdarzenia();
    EXPECT_FALSE(okno.isNull());
    EXPECT_EQ(OknoEdycjiOpcji::ostatniaStrona(), "Uaktualnienie");
    // The options editor itself, at the page of the notice's setting.
    ASSERT_NE(OknoEdycjiOpcji::otwarte(), nullptr);
    EXPECT_TRUE(OknoEdycjiOpcji::otwarte()->isVisible());
    EXPECT_EQ(OknoEdycjiOpcji::otwarte()->strona(), "Uaktualnienie");
    OknoEdycjiOpcji::otwarte()->close();
    przycisk(okno, "Odłóż")->nacisnij();
    testy::przetworzZdarzenia();
    EXPECT_TRUE(okno.isNull());
    EXPECT_EQ(u.tresc(), przed);
    EXPECT_EQ(ileUruchomienAktualizatora(), 0);

    // Postponed, it comes back at the next start; "Uaktualnij" closes it and starts the update.
    okno = PowiadomienieOAktualizacjach::nowe(DZIS);
    ASSERT_FALSE(okno.isNull());
    przycisk(okno, "Uaktualnij")->nacisnij();
    testy::przetworzZdarzenia();
    EXPECT_TRUE(okno.isNull());
    EXPECT_EQ(ileUruchomienAktualizatora(), 1);
}

TEST(PowiadomienieOArchiwum, ShowsWhenTheLastBackupIsOlderThanTheInterval)
{
    struct Przypadek {
        const char* nazwa;
        std::string plik;
        bool pokazuje;
        const char* opis; // the first paragraph's description
    };
    for (const auto& p : {
             Przypadek{"no settings file", "", true, "nigdy nie została wykonana"},
             Przypadek{"no last backup", "[Archiwum]\nInterwał=30\n", true, "nigdy nie została wykonana"},
             Przypadek{"40 back, no interval", "[Archiwum]\nOstatnie=" + dniWstecz(40) + "\n", true,
                       "została ostatnio wykonana 40 dni temu"},
             Przypadek{"1200 back", "[Archiwum]\nOstatnie=" + dniWstecz(1200) + "\n", true,
                       "nigdy nie została wykonana"},
             Przypadek{"1000 back", "[Archiwum]\nOstatnie=" + dniWstecz(1000) + "\n", true,
                       "została ostatnio wykonana 1000 dni temu"},
             Przypadek{"30 days, 29 back", "[Archiwum]\nInterwał=30\nOstatnie=" + dniWstecz(29) + "\n", false, ""},
             Przypadek{"30 days, 30 back", "[Archiwum]\nInterwał=30\nOstatnie=" + dniWstecz(30) + "\n", true,
                       "została ostatnio wykonana 30 dni temu"},
             Przypadek{"7 days, 6 back", "[Archiwum]\nInterwał=7\nOstatnie=" + dniWstecz(6) + "\n", false, ""},
             Przypadek{"interval 0, 29 back", "[Archiwum]\nInterwał=0\nOstatnie=" + dniWstecz(29) + "\n", false, ""},
             // A damaged interval is the default (30 days), named; it never stops the start.
             Przypadek{"interval of 400 digits, 30 back",
                       "[Archiwum]\nInterwał=" + std::string(400, '9') + "\nOstatnie=" + dniWstecz(30) + "\n", true,
                       "została ostatnio wykonana 30 dni temu"},
             Przypadek{"interval 1e300, 29 back", "[Archiwum]\nInterwał=1e300\nOstatnie=" + dniWstecz(29) + "\n", false,
                       ""},
             Przypadek{"interval 0x10, 20 back", "[Archiwum]\nInterwał=0x10\nOstatnie=" + dniWstecz(20) + "\n", false,
                       ""},
             Przypadek{"interval nan, 30 back", "[Archiwum]\nInterwał=nan\nOstatnie=" + dniWstecz(30) + "\n", true,
                       "została ostatnio wykonana 30 dni temu"},
             Przypadek{"day-month-year with points", "[Archiwum]\nOstatnie=02.11.2026\n", true,
                       "została ostatnio wykonana 40 dni temu"},
             Przypadek{"day-month-year with dashes, not due", "[Archiwum]\nOstatnie=02-12-2026\n", false, ""},
             Przypadek{"an unreadable day", "[Archiwum]\nOstatnie=??\n", true, "nigdy nie została wykonana"},
         }) {
        SCOPED_TRACE(p.nazwa);
        Ustawienia_ u(p.plik);
        QPointer<PowiadomienieOArchiwum> okno(PowiadomienieOArchiwum::nowe(DZIS));
        EXPECT_EQ(!okno.isNull(), p.pokazuje);
        if (okno) {
            EXPECT_EQ(okno->title(), "Kopia bezpieczeństwa");
            EXPECT_EQ(pierwszyAkapit(tekstOkna(okno)), std::string("Kopia bezpieczeństwa danych ") + p.opis + ".");
            okno->zamknij();
            testy::przetworzZdarzenia();
        }
        // The notice only reads.
        EXPECT_EQ(u.tresc(), p.plik);
    }
}

TEST(PowiadomienieOArchiwum, TextAndButtonsAsTheUserSeesThem)
{
    Ustawienia_ u("[Archiwum]\nInterwał=14\nOstatnie=" + dniWstecz(21) + "\n");
    QPointer<PowiadomienieOArchiwum> okno(PowiadomienieOArchiwum::nowe(DZIS));
    ASSERT_FALSE(okno.isNull());
    EXPECT_EQ(tekstOkna(okno),
              "Kopia bezpieczeństwa danych została ostatnio wykonana 21 dni temu.\r\n\r\n"
              "Jeżeli nie będziesz wykonywać kopii bezpieczeństwa, w przypadku utraty dostępu do "
              "komputera lub programu możesz utracić wszystkie dane.\r\n\r\n"
              "Zalecamy regularne wykonywanie kopii bezpieczeństwa na zewnętrznym nośniku danych.\r\n\r\n"
              "Nośnik danych powinien być prawidłowo zabezpieczony aby zapewnić możliwość przywrócenia "
              "danych.");
    struct Przycisk {
        const char* etykieta;
        int x;
        int szerokosc;
    };
    for (const auto& p :
         {Przycisk{"Ustawienia", 130, 100}, Przycisk{"Wykonaj kopię", 240, 140}, Przycisk{"Odłóż", 390, 100}}) {
        SCOPED_TRACE(p.etykieta);
        ASSERT_NE(przycisk(okno, p.etykieta), nullptr);
        EXPECT_EQ(Uklad::pozycja(przycisk(okno, p.etykieta)).x, p.x);
        EXPECT_EQ(Uklad::rozmiar(przycisk(okno, p.etykieta)).szerokosc, p.szerokosc);
    }
    EXPECT_EQ(przycisk(okno, "Zamknij"), nullptr);
    EXPECT_EQ(okno->oPrzyciskZamknij, przycisk(okno, "Odłóż"));
    okno->grab().save(testy::plikObrazu("jx-kopia-bezpieczenstwa.png"));

    przycisk(okno, "Ustawienia")->nacisnij();
    testy::przetworzZdarzenia();
    EXPECT_FALSE(okno.isNull());
    EXPECT_EQ(OknoEdycjiOpcji::ostatniaStrona(), "Archiwum");
    // The options editor itself, at the page of the notice's setting.
    ASSERT_NE(OknoEdycjiOpcji::otwarte(), nullptr);
    EXPECT_TRUE(OknoEdycjiOpcji::otwarte()->isVisible());
    EXPECT_EQ(OknoEdycjiOpcji::otwarte()->strona(), "Archiwum");
    OknoEdycjiOpcji::otwarte()->close();
    przycisk(okno, "Odłóż")->nacisnij();
    testy::przetworzZdarzenia();
    EXPECT_TRUE(okno.isNull());

    // "Wykonaj kopię": the notice goes first, then the backup window opens.
    okno = PowiadomienieOArchiwum::nowe(DZIS);
    ASSERT_FALSE(okno.isNull());
    przycisk(okno, "Wykonaj kopię")->nacisnij();
    testy::przetworzZdarzenia();
    EXPECT_TRUE(okno.isNull());
    QDialog* kopia = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d != nullptr && d->isVisible()) kopia = d;
    ASSERT_NE(kopia, nullptr);
    EXPECT_EQ(kopia->windowTitle().toStdString(), "Kopia bezpieczeństwa");
    kopia->close();
    testy::przetworzZdarzenia();
    EXPECT_EQ(u.tresc(), "[Archiwum]\nInterwał=14\nOstatnie=" + dniWstecz(21) + "\n");
}

namespace {

// Presses the dialog's buttons, in order, once its loop runs.
void nacisnijPoKolei(std::vector<std::string> etykiety)
{
    QTimer::singleShot(0, [etykiety] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<PierwszyStart*>(w); d != nullptr && d->isVisible())
                for (const auto& e : etykiety) {
                    if (e == "[x]")
                        d->QWidget::close();
                    else
                        przycisk(d, e)->nacisnij();
                }
    });
}

struct KoniecProgramu {
    std::vector<int> kody;
    KoniecProgramu()
    {
        resetujZakonczenie();
        ustawKoniecProcesu([this](int kod) { kody.push_back(kod); });
    }
    ~KoniecProgramu() { resetujZakonczenie(); }
};

} // namespace

TEST(PierwszyStart, AnswersTheChoiceAndEndsTheProgramWhenClosed)
{
    auto instrukcja = std::make_shared<testy::InstrukcjaTestowa>();
    ZmiennePubliczne::ustaw("oInstrukcja", Wartosc(ObiektPtr(instrukcja)));
    ZmiennePubliczne::ustaw("NazwaProgramu", "Ordavik \"Velmory\"");
    struct Przypadek {
        std::vector<std::string> przyciski;
        int wynik;
        std::vector<int> kody; // exit codes asked for
        int pokazaniaInstrukcji;
    };
    for (const auto& p : {
             Przypadek{{"Nowa firma"}, 1, {}, 0},
             Przypadek{{"   Mam archiwum"}, 2, {}, 0},
             Przypadek{{"Instrukcja", "Instrukcja", "Nowa firma"}, 1, {}, 2},
             Przypadek{{"Zamknij"}, 3, {1}, 0},
             Przypadek{{"[x]"}, 3, {1}, 0},
             Przypadek{{"Instrukcja", "[x]"}, 3, {1}, 1},
         }) {
        SCOPED_TRACE(p.przyciski.front() + " " + std::to_string(p.przyciski.size()));
        KoniecProgramu koniec;
        instrukcja->pokazania = 0;
        PierwszyStart* okno = PierwszyStart::nowe();
        EXPECT_TRUE(okno->isModal());
        nacisnijPoKolei(p.przyciski);
        EXPECT_EQ(okno->showDialog(), p.wynik);
        EXPECT_EQ(koniec.kody, p.kody);
        EXPECT_EQ(instrukcja->pokazania, p.pokazaniaInstrukcji);
        testy::przetworzZdarzenia();
    }
    ZmiennePubliczne::ustaw("oInstrukcja", Wartosc());
}

TEST(PierwszyStart, ShowsTheWelcomeAndItsFourButtons)
{
    ZmiennePubliczne::ustaw("NazwaProgramu", "Ordavik \"Velmory\"");
    QPointer<PierwszyStart> okno(PierwszyStart::nowe());
    EXPECT_EQ(okno->title(), "Pierwszy start");
    EXPECT_EQ(tekstOkna(okno),
              "Witamy w programie Ordavik \"Velmory\"!\r\n\r\n"
              "Jeżeli po raz pierwszy chcesz skorzystać z programu, bądź nie posiadasz wykonanej kopii bezpieczeństwa "
              "powinieneś nacisnąć przycisk \"Nowa firma\".\r\n\r\n"
              "Jeżeli zainstalowałeś program na nowym komputerze i chcesz odtworzyć dane z kopii bezpieczeństwa "
              "powinieneś skorzystać z przycisku \"Mam archiwum\".\r\n\r\n"
              "Przed rozpoczęciem pracy z programem możesz również zapoznać się z instrukcją programu. W tym celu "
              "naciśnij przycisk \"Instrukcja\".");
    struct Przycisk {
        const char* etykieta;
        int x;
        int szerokosc;
    };
    for (const auto& p : {Przycisk{"Nowa firma", 10, 112}, Przycisk{"   Mam archiwum", 132, 113},
                          Przycisk{"Instrukcja", 255, 112}, Przycisk{"Zamknij", 377, 113}}) {
        SCOPED_TRACE(p.etykieta);
        ASSERT_NE(przycisk(okno, p.etykieta), nullptr);
        EXPECT_EQ(Uklad::pozycja(przycisk(okno, p.etykieta)).x, p.x);
        EXPECT_EQ(Uklad::rozmiar(przycisk(okno, p.etykieta)).szerokosc, p.szerokosc);
    }
    EXPECT_EQ(okno->findChildren<PrzyciskZIkona*>().size(), 4);
    EXPECT_EQ(okno->oPrzyciskZamknij, przycisk(okno, "Zamknij"));
    okno->grab().save(testy::plikObrazu("jx-pierwszy-start.png"));
    okno->destroy();
    testy::przetworzZdarzenia();
    EXPECT_TRUE(okno.isNull());
}

TEST(OknaStartowe, ReachedByNameAsTheMainLoopAndTheMainFlowDo)
{
    PowiadomienieOAktualizacjach::zarejestrujKlase();
    PowiadomienieOArchiwum::zarejestrujKlase();
    PierwszyStart::zarejestrujKlase();
    auto& rejestr = RejestrKlas::instancja();
    auto widoczne = [](const std::string& tytul) {
        int ile = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = dynamic_cast<OknoNormalne*>(w); o != nullptr && o->isVisible() && o->title() == tytul) ++ile;
        return ile;
    };
    {
        // Due backup, update not due (a new version is recorded today).
        Ustawienia_ u("");
        rejestr.utworz("PowiadomienieOAktualizacjach");
        rejestr.utworz("PowiadomienieOArchiwum");
        EXPECT_EQ(widoczne("Powiadomienie o aktualizacjach"), 0);
        EXPECT_EQ(widoczne("Kopia bezpieczeństwa"), 1);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = dynamic_cast<PowiadomienieOArchiwum*>(w)) o->zamknij();
        testy::przetworzZdarzenia();
    }
    KoniecProgramu koniec;
    nacisnijPoKolei({"   Mam archiwum"});
    const ObiektPtr dialog = rejestr.utworz("PierwszyStart");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->wyslij("showDialog", {}), Wartosc(2));
    EXPECT_TRUE(koniec.kody.empty());
    testy::przetworzZdarzenia();
}

} // namespace testy_okna_startowe
