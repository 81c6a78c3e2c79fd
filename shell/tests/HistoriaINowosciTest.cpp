#include "Aplikacja.h"
#include "GlowneOkno.h"
#include "HistoriaZmian.h"
#include "HyperLacze.h"
#include "IniFile.h"
#include "Instrukcja.h"
#include "KodowanieZnakow.h"
#include "Napis.h"
#include "NazwyPol.h"
#include "Nowosci.h"
#include "ObrazyTestow.h"
#include "Opcje.h"
#include "OtwieranieStron.h"
#include "PetlaZdarzen.h"
#include "PoleOpisu.h"
#include "PoleZaznaczenia.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "Uklad.h"
#include "UscieteNapisy.h"
#include "Ustawienia.h"
#include "Wyglad.h"
#include "XbpStaticScalable.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace testy_historia_i_nowosci {

using namespace jx;
using namespace jx::shell;

namespace {

const char* const WERSJA = "2026.3.0";
const std::string BRAK_ZMIAN =
    "Brak zmian w tej wersji programu. Pełną historie zmian do wszystkich wersji można zobaczyć w instrukcji programu "
    "bądź na stronie internetowej";

// The change file as it ships: Windows-1250 bytes with CR LF line ends, from UTF-8 lines.
std::string plikZmian(std::initializer_list<const char*> linie, const char* koniec = "\r\n")
{
    std::string tekst;
    for (const char* l : linie)
        tekst += std::string(l) + koniec;
    return KodowanieZnakow::dlaBajtuJezyka(0xC8)->zUtf8(tekst);
}

// Three versions, newest first; inner, leading and trailing blank lines, Polish letters.
const std::string TRZY_WERSJE = plikZmian({
    "Historia zmian",
    "==============",
    "",
    "Wersja 2026.3.0",
    "- Księga przychodów: poprawione sumy stron.",
    "",
    "",
    "- Faktury: nowy wzór wydruku.",
    " \t",
    "Wersja 2026.2.0",
    "- Zmiana stawek ZUS na rok 2026.",
    "",
    "Wersja 2026.1.0",
    "- Pierwsze wydanie.",
});

// A program folder and a settings folder of their own, the running version and options.
struct Srodowisko {
    std::string katalog = testy::tymczasowyKatalog("jx-historia-zmian");
    std::shared_ptr<Opcje> opcje = std::make_shared<Opcje>();

    Srodowisko()
    {
        std::filesystem::create_directories(katalog + "/Program");
        std::filesystem::create_directories(katalog + "/Ustawienia");
        ZmiennePubliczne::ustaw("KatalogProgramu", katalog + "/Program");
        ZmiennePubliczne::ustaw("Opcje", Wartosc(ObiektPtr(opcje)));
        Ustawienia::ustawKatalog(katalog + "/Ustawienia");
        Ustawienia::zapomnij();
        ustawAplikacje(std::make_shared<Aplikacja>(WERSJA));
        Instrukcja::resetuj();
    }
    ~Srodowisko()
    {
        Ustawienia::zapomnij();
        ustawAplikacje(nullptr);
        ZmiennePubliczne::ustaw("Opcje", Wartosc());
        ZmiennePubliczne::ustaw("KatalogProgramu", Wartosc());
    }
    void zmiany(const std::string& bajty) const
    {
        std::ofstream(katalog + "/Program/Poprawki.text", std::ios::binary) << bajty;
    }
    void ustawienia(const std::string& tresc) const
    {
        std::ofstream(katalog + "/Ustawienia/Ustawienia.ini") << tresc;
        Ustawienia::zapomnij();
    }
    // The stored version as a later start reads it from the file.
    std::string ostatniaWersja() const
    {
        IniFile ini;
        ini.load(katalog + "/Ustawienia/Ustawienia.ini");
        return ini.get("Aktualizacja", "OstatniaWersja");
    }
    bool saUstawienia() const { return std::filesystem::exists(katalog + "/Ustawienia/Ustawienia.ini"); }
};

// The windows of a class now open, closed at once as the user might.
template <class Okno> int zamknijOtwarte()
{
    int ile = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* o = dynamic_cast<Okno*>(w); o != nullptr && o->isVisible()) {
            ++ile;
            o->zamknij();
        }
    testy::przetworzZdarzenia();
    return ile;
}

std::string tekstOkna(HistoriaZmian* okno)
{
    return okno->oTekst->pobierzDana().jakoTekst();
}

void zapiszObraz(QWidget* okno, const std::string& nazwa)
{
    EXPECT_TRUE(okno->grab().save(testy::plikObrazu(QString::fromStdString("jx-" + nazwa + ".png"))));
}

} // namespace

TEST(HistoriaZmian, TextOfTheChangeFile)
{
    struct Przypadek {
        const char* nazwa;
        std::string bajty;
        std::string ostatniaWersja;
        std::string tekst;
    };
    const std::string calosc = "Wersja 2026.3.0\r\n- Księga przychodów: poprawione sumy stron.\r\n\r\n\r\n"
                               "- Faktury: nowy wzór wydruku.\r\n\r\nWersja 2026.2.0\r\n- Zmiana stawek ZUS na rok "
                               "2026.\r\n\r\nWersja 2026.1.0\r\n- Pierwsze wydanie.\r\n";
    for (const auto& p : {
             // Above the seen version's heading only; blank lines around dropped, inner ones
             // kept one for one, a line of blanks and tabs a bare line break.
             Przypadek{"after an update", TRZY_WERSJE, "2026.2.0",
                       "Wersja 2026.3.0\r\n- Księga przychodów: poprawione sumy stron.\r\n\r\n\r\n"
                       "- Faktury: nowy wzór wydruku.\r\n"},
             Przypadek{"two versions behind", TRZY_WERSJE, "2026.1.0",
                       "Wersja 2026.3.0\r\n- Księga przychodów: poprawione sumy stron.\r\n\r\n\r\n"
                       "- Faktury: nowy wzór wydruku.\r\n\r\nWersja 2026.2.0\r\n- Zmiana stawek ZUS na rok 2026.\r\n"},
             Przypadek{"first start", TRZY_WERSJE, "", calosc},
             Przypadek{"seen version no longer in the file", TRZY_WERSJE, "2025.9.0", calosc},
             Przypadek{"the first section is the seen one", TRZY_WERSJE, "2026.3.0", BRAK_ZMIAN},
             Przypadek{"heading with trailing blanks is not the heading",
                       plikZmian({"x", "y", "Nowe", "Wersja 2026.2.0 ", "Stare"}), "2026.2.0",
                       "Nowe\r\nWersja 2026.2.0 \r\nStare\r\n"},
             Przypadek{"a heading in line 2 is never compared", plikZmian({"x", "Wersja 2026.2.0", "Nowe"}), "2026.2.0",
                       "Nowe\r\n"},
             Przypadek{"line feeds only: one line", plikZmian({"x", "y", "Nowe"}, "\n"), "", BRAK_ZMIAN},
             Przypadek{"an empty file", "", "", BRAK_ZMIAN},
             Przypadek{"only the heading lines", plikZmian({"x", "y"}), "", BRAK_ZMIAN},
             Przypadek{"no line end after the last line",
                       KodowanieZnakow::dlaBajtuJezyka(0xC8)->zUtf8("x\r\ny\r\nżółć"), "", "żółć\r\n"},
         }) {
        SCOPED_TRACE(p.nazwa);
        EXPECT_EQ(HistoriaZmian::tekstZmian(p.bajty, p.ostatniaWersja), p.tekst);
    }
}

TEST(HistoriaZmian, AtStartupOncePerVersion)
{
    struct Przypadek {
        const char* nazwa;
        bool plik;
        std::string ustawienia; // the settings file before the start
        bool okno;
        std::string pierwszyWiersz; // of the shown text
        std::string zapisane;       // "OstatniaWersja" after the start
    };
    for (const auto& p : {
             Przypadek{"first start", true, "", true, "Wersja 2026.3.0", WERSJA},
             Przypadek{"after an update", true, "[Aktualizacja]\nOstatniaWersja=2026.1.0\nData=2026-01-05\n", true,
                       "Wersja 2026.3.0", WERSJA},
             Przypadek{"same version again", true, "[Aktualizacja]\nOstatniaWersja=2026.3.0\n", false, "", WERSJA},
             Przypadek{"no change file: nothing stored", false, "[Aktualizacja]\nOstatniaWersja=2026.1.0\n", false, "",
                       "2026.1.0"},
         }) {
        SCOPED_TRACE(p.nazwa);
        Srodowisko s;
        if (p.plik) s.zmiany(TRZY_WERSJE);
        if (!p.ustawienia.empty()) s.ustawienia(p.ustawienia);
        QPointer<HistoriaZmian> okno(HistoriaZmian::nowe());
        ASSERT_EQ(!okno.isNull(), p.okno);
        if (okno) {
            EXPECT_EQ(okno->title(), "Historia zmian");
            const std::string tekst = tekstOkna(okno);
            EXPECT_EQ(tekst.substr(0, tekst.find("\r\n")), p.pierwszyWiersz);
            okno->ramka()->close(); // the close box
            testy::przetworzZdarzenia();
            EXPECT_TRUE(okno.isNull());
        }
        EXPECT_EQ(s.ostatniaWersja(), p.zapisane);
        // Stored at once: the next start of the same version shows nothing, closed or not.
        if (p.plik) {
            EXPECT_EQ(HistoriaZmian::nowe(), nullptr);
        }
    }
    // The other keys of the section stay as the update reminder left them.
    Srodowisko s;
    s.zmiany(TRZY_WERSJE);
    s.ustawienia("[Aktualizacja]\nOstatniaWersja=2026.2.0\nData=2026-01-05\n");
    QPointer<HistoriaZmian> okno(HistoriaZmian::nowe());
    ASSERT_FALSE(okno.isNull());
    EXPECT_EQ(tekstOkna(okno), "Wersja 2026.3.0\r\n- Księga przychodów: poprawione sumy stron.\r\n\r\n\r\n"
                               "- Faktury: nowy wzór wydruku.");
    IniFile ini;
    ini.load(s.katalog + "/Ustawienia/Ustawienia.ini");
    EXPECT_EQ(ini.get("Aktualizacja", "Data"), "2026-01-05");
    okno->zamknij();
    testy::przetworzZdarzenia();
}

TEST(HistoriaZmian, FromTheHelpMenuTheWholeFileAndNothingStored)
{
    Srodowisko s;
    s.zmiany(TRZY_WERSJE);
    s.ustawienia("[Aktualizacja]\nOstatniaWersja=2026.3.0\n");
    HistoriaZmian::zarejestrujKlase();
    // The menu reaches the class by name with the whole-history flag.
    const Wartosc calaHistoria[] = {Wartosc(true)};
    RejestrKlas::instancja().utworz("HistoriaZmian", calaHistoria);
    QPointer<HistoriaZmian> okno;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = dynamic_cast<HistoriaZmian*>(w)) okno = h;
    ASSERT_FALSE(okno.isNull());
    const std::string tekst = tekstOkna(okno);
    EXPECT_EQ(tekst.substr(0, 17), "Wersja 2026.3.0\r\n");
    EXPECT_NE(tekst.find("- Pierwsze wydanie."), std::string::npos);
    EXPECT_EQ(s.ostatniaWersja(), "2026.3.0");

    // The field takes the drawing area less the picture strip and the bottom row; a long
    // text scrolls inside it.
    EXPECT_EQ(Uklad::pozycja(okno->oTekst).x, 80);
    EXPECT_EQ(Uklad::pozycja(okno->oTekst).y, 55);
    EXPECT_EQ(Uklad::rozmiar(okno->oTekst).szerokosc, 410);
    EXPECT_EQ(Uklad::rozmiar(okno->oTekst).wysokosc, 165);
    EXPECT_TRUE(okno->oTekst->tekst()->isReadOnly());
    zapiszObraz(okno, "historia-zmian");
    okno->resize(700, 400);
    testy::przetworzZdarzenia();
    EXPECT_EQ(Uklad::rozmiar(okno->oTekst).szerokosc, 610);
    EXPECT_EQ(Uklad::rozmiar(okno->oTekst).wysokosc, 295);
    okno->zamknij();
    testy::przetworzZdarzenia();
    EXPECT_TRUE(okno.isNull());

    // Without the file the Help menu says so and opens nothing.
    std::filesystem::remove(s.katalog + "/Program/Poprawki.text");
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia("Nie można odnaleźć pliku historii zmian");
    EXPECT_EQ(HistoriaZmian::nowe(true), nullptr);
    RejestrKlas::instancja().usun("HistoriaZmian");
}

TEST(HistoriaZmian, ShippedFileHoldsTheRunningVersion)
{
    std::ifstream f(JX_POPRAWKI, std::ios::binary);
    ASSERT_TRUE(f.good());
    std::stringstream bajty;
    bajty << f.rdbuf();
    const std::string plik = bajty.str();
    // Every line ends in CR LF: a lone line feed would merge lines in the window.
    for (std::size_t i = 0; i < plik.size(); ++i) {
        if (plik[i] == '\n') {
            ASSERT_TRUE(i > 0 && plik[i - 1] == '\r') << "bajt " << i;
        }
    }
    ASSERT_GE(plik.size(), 2u);
    EXPECT_EQ(plik.substr(plik.size() - 2), "\r\n");
    // Windows-1250, not UTF-8: the Polish letters are single bytes.
    EXPECT_EQ(plik.find("\xC5"), std::string::npos);
    EXPECT_NE(plik.find("\xB9"), std::string::npos); // "ą"

    // The running program's version (Program.cpp) heads the newest section.
    const std::string wersja = "2026.7.2.5281";
    const std::string tekst = HistoriaZmian::tekstZmian(plik, "");
    EXPECT_EQ(tekst.substr(0, tekst.find("\r\n")), "Wersja " + wersja);
    EXPECT_NE(tekst.find("nowości"), std::string::npos);
    EXPECT_EQ(HistoriaZmian::tekstZmian(plik, wersja), BRAK_ZMIAN);
}

TEST(Nowosci, ShownUntilDismissed)
{
    struct Przypadek {
        const char* nazwa;
        Wartosc opcja; // NIL: no options object at all
        bool pokazac;
    };
    for (const auto& p : {Przypadek{"no options", Wartosc(), true}, Przypadek{"default", Wartosc(""), true},
                          Przypadek{"dismissed", Wartosc("ksef-2.0"), false},
                          Przypadek{"an earlier announcement", Wartosc("ksef-1.0"), true},
                          Przypadek{"case counts", Wartosc("KSEF-2.0"), true}}) {
        SCOPED_TRACE(p.nazwa);
        Srodowisko s;
        if (p.opcja.jestNil())
            ZmiennePubliczne::ustaw("Opcje", Wartosc());
        else if (p.opcja.jakoTekst() != "")
            s.opcje->ustawWartosc("Nowosci", p.opcja);
        EXPECT_EQ(Nowosci::czyPokazac(), p.pokazac);
    }
    Srodowisko s;
    Nowosci::zarejestrujKlase();
    EXPECT_TRUE(RejestrKlas::instancja().wywolaj("Nowosci", "czyPokazac").jakoLogiczna());
    RejestrKlas::instancja().usun("Nowosci");
}

TEST(Nowosci, TheCheckBoxDecidesHowEveryWayOfClosingEnds)
{
    struct Przypadek {
        const char* nazwa;
        bool zaznaczone;
        bool przyciskiem; // the close button, else the close box
        std::string przed;
        std::string po;
    };
    for (const auto& p : {
             Przypadek{"ticked, close box", true, false, "", "ksef-2.0"},
             Przypadek{"ticked, close button", true, true, "", "ksef-2.0"},
             Przypadek{"unticked, close box", false, false, "", ""},
             // Opened from the Help menu after a dismissal: unticked, it returns at the next start.
             Przypadek{"reopened after a dismissal, unticked", false, true, "ksef-2.0", ""},
             Przypadek{"reopened after a dismissal, ticked", true, false, "ksef-2.0", "ksef-2.0"},
         }) {
        SCOPED_TRACE(p.nazwa);
        Srodowisko s;
        s.opcje->ustawWartosc("Nowosci", Wartosc(p.przed));
        QPointer<Nowosci> okno(Nowosci::nowe());
        ASSERT_FALSE(okno.isNull());
        EXPECT_EQ(s.opcje->wartosc("Nowosci").jakoTekst(), "");
        EXPECT_FALSE(okno->oPole->pobierzDana().jakoLogiczna());
        if (p.zaznaczone) okno->oPole->pole()->click();
        if (p.przyciskiem)
            okno->oPrzyciskZamknij->nacisnij();
        else
            okno->ramka()->close(); // the close box
        testy::przetworzZdarzenia();
        EXPECT_TRUE(okno.isNull());
        EXPECT_EQ(s.opcje->wartosc("Nowosci").jakoTekst(), p.po);
        EXPECT_EQ(Nowosci::czyPokazac(), p.po != "ksef-2.0");
    }
}

TEST(Nowosci, TheDismissalLastsAcrossStarts)
{
    Srodowisko s;
    ZmiennePubliczne::ustaw("KatalogRdzenia", s.katalog + "/");
    QPointer<Nowosci> okno(Nowosci::nowe());
    okno->oPole->pole()->click();
    okno->zamknij();
    testy::przetworzZdarzenia();
    s.opcje->zapisz();

    auto nastepne = std::make_shared<Opcje>();
    nastepne->wczytaj();
    ZmiennePubliczne::ustaw("Opcje", Wartosc(ObiektPtr(nastepne)));
    EXPECT_FALSE(Nowosci::czyPokazac());
    ZmiennePubliczne::ustaw("KatalogRdzenia", Wartosc());
}

TEST(Nowosci, AnnouncementLinksAndLayout)
{
    Srodowisko s;
    std::vector<std::string> otwarte;
    ustawOtwieranieStron([&](const std::string& a) {
        otwarte.push_back(a);
        return true;
    });
    QPointer<Nowosci> okno(Nowosci::nowe());
    ASSERT_FALSE(okno.isNull());
    EXPECT_EQ(okno->title(), "O nowościach");
    ASSERT_NE(okno->oTytul, nullptr);
    EXPECT_EQ(okno->oTytul->caption(), "KSeF 2.0");
    EXPECT_EQ(okno->oRysunek->property("jx_numerRysunku").toInt(), 105);

    // The lines of the announcement, bottom-up positions inside the container.
    struct Wiersz {
        const char* tekst;
        int x;
        int y;
    };
    std::map<std::string, Pozycja> napisy;
    for (auto* n : okno->oStatic->findChildren<Napis*>())
        napisy[n->caption()] = Uklad::pozycja(n);
    for (const auto& w : {Wiersz{"W programie obsłużysz numery KSeF faktur:", 0, 140},
                          Wiersz{"- numer KSeF faktury przechodzi do jej zapisu w księgach,", 0, 120},
                          Wiersz{"- program ostrzeże przed ponownym księgowaniem tej faktury.", 0, 100},
                          Wiersz{"Wysyłanie i pobieranie faktur z KSeF odbywa się poza programem.", 0, 80},
                          Wiersz{"Zobacz film wprowadzający w serwisie", 0, 20}, Wiersz{"Przeczytaj także", 0, 0}}) {
        SCOPED_TRACE(w.tekst);
        ASSERT_EQ(napisy.count(w.tekst), 1u);
        EXPECT_EQ(napisy[w.tekst].x, w.x);
        EXPECT_EQ(napisy[w.tekst].y, w.y);
    }
    // The announcement promises nothing the program does not do: it neither sends invoices to
    // KSeF nor fetches them, and has no offline mode.
    for (const auto& [tekst, pozycja] : napisy)
        for (const char* obietnica : {"wyślesz", "pobierzesz", "OFFLINE", "offline", "integracja"})
            EXPECT_EQ(tekst.find(obietnica), std::string::npos) << tekst;
    // Each line reads whole inside the announcement's width.
    for (auto* n : okno->oStatic->findChildren<Napis*>())
        EXPECT_LE(n->x() + n->sizeHint().width(), okno->oStatic->width()) << n->caption();
    // Each link follows its label on the same line, and the closing text follows the link.
    struct Lacze {
        HyperLacze* lacze;
        const char* przed;
        const char* podpis;
        const char* po;
    };
    for (const auto& l : {Lacze{okno->oFilm, "Zobacz film wprowadzający w serwisie", "YouTube", "."},
                          Lacze{okno->oInstrukcja, "Przeczytaj także", "instrukcją", "programu."}}) {
        SCOPED_TRACE(l.podpis);
        EXPECT_EQ(l.lacze->caption(), l.podpis);
        const Pozycja p = Uklad::pozycja(l.lacze);
        EXPECT_EQ(p.y, napisy[l.przed].y);
        EXPECT_GT(p.x, 60);
        EXPECT_EQ(napisy[l.po].y, p.y);
        EXPECT_GT(napisy[l.po].x, p.x + Uklad::rozmiar(l.lacze).szerokosc - 1);
    }
    EXPECT_EQ(Uklad::pozycja(okno->oPole).x, 20);
    EXPECT_EQ(Uklad::pozycja(okno->oPole).y, 15);
    EXPECT_EQ(okno->oPole->pole()->text().toStdString(), "Nie pokazuj więcej tego okna");
    // At the design height 270 the announcement's top stands 50 below the top edge.
    EXPECT_EQ(Uklad::pozycja(okno->oStatic).x, 80);
    EXPECT_EQ(Uklad::pozycja(okno->oStatic).y, 60);
    zapiszObraz(okno, "o-nowosciach");

    okno->resize(640, 420);
    testy::przetworzZdarzenia();
    EXPECT_EQ(Uklad::pozycja(okno->oStatic).y, 420 - 210);
    EXPECT_EQ(Uklad::pozycja(okno->oPole).y, 15);
    zapiszObraz(okno, "o-nowosciach-powiekszone");

    // The video through the platform's browser opener; the manual at its topic.
    okno->oFilm->kliknij();
    EXPECT_EQ(otwarte, std::vector<std::string>{Nowosci::ADRES_FILMU});
    EXPECT_EQ(std::string(Nowosci::ADRES_FILMU).rfind("https://", 0), 0u);
    std::filesystem::create_directories(s.katalog + "/Program/Instrukcja");
    std::filesystem::copy_file(JX_ZRODLA "/outside/pomoc/Instrukcja.txt", Instrukcja::plik());
    okno->oInstrukcja->kliknij();
    EXPECT_EQ(Instrukcja::ostatniTemat(), "sprzedaz/dokumenty/ksef.html");
    EXPECT_EQ(Instrukcja::pokazanaStrona(), "Numery KSeF faktur");
    Instrukcja::resetuj();
    EXPECT_FALSE(okno.isNull());

    // A browser that cannot be started is reported, never passed over in silence.
    ustawOtwieranieStron([](const std::string&) { return false; });
    {
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia(std::string("Nie udało się otworzyć strony ") + Nowosci::ADRES_FILMU +
                                      " w przeglądarce internetowej.");
        okno->oFilm->kliknij();
    }
    ustawOtwieranieStron({});
    okno->zamknij();
    testy::przetworzZdarzenia();
}

TEST(OknaStartowe, HistoryOncePerVersionAndNewsUntilDismissed)
{
    Srodowisko s;
    s.zmiany(TRZY_WERSJE);
    HistoriaZmian::zarejestrujKlase();
    Nowosci::zarejestrujKlase();
    struct Start {
        const char* nazwa;
        bool zaznacz; // the news closed with the box ticked
        int historia;
        int nowosci;
    };
    for (const auto& st : {Start{"first start", false, 1, 1}, Start{"second start", true, 0, 1},
                           Start{"after the dismissal", false, 0, 0}}) {
        SCOPED_TRACE(st.nazwa);
        oknaStartowe();
        EXPECT_EQ(zamknijOtwarte<HistoriaZmian>(), st.historia);
        if (st.zaznacz)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* n = dynamic_cast<Nowosci*>(w); n != nullptr && n->isVisible()) n->oPole->pole()->click();
        EXPECT_EQ(zamknijOtwarte<Nowosci>(), st.nowosci);
    }
    RejestrKlas::instancja().usun("HistoriaZmian");
    RejestrKlas::instancja().usun("Nowosci");
}

// Neither window cuts a caption short, at the program's font or at a larger default font:
// the announcement's lines, the links' lines and the bottom row stay whole inside the window.
TEST(OknaStartowe, EveryCaptionIsWholeInsideTheWindow)
{
    const QFont czcionka = QApplication::font();
    struct Czcionka {
        const char* opis;
        std::function<void()> ustaw;
    };
    const Czcionka czcionki[] = {
        {"czcionka programu", [] { ustawWygladProgramu(); }},
        {"domyślna czcionka 10 pt",
         [] {
             QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
             f.setPointSize(10);
             QApplication::setFont(f);
         }},
    };
    for (const auto& c : czcionki) {
        SCOPED_TRACE(c.opis);
        c.ustaw();
        Srodowisko s;
        s.zmiany(TRZY_WERSJE);
        QPointer<Nowosci> nowosci(Nowosci::nowe());
        ASSERT_FALSE(nowosci.isNull());
        testy::przetworzZdarzenia();
        EXPECT_EQ(testy::uscieteNapisy(*nowosci), std::vector<std::string>{});
        nowosci->zamknij();
        QPointer<HistoriaZmian> historia(HistoriaZmian::nowe(true));
        ASSERT_FALSE(historia.isNull());
        testy::przetworzZdarzenia();
        EXPECT_EQ(testy::uscieteNapisy(*historia), std::vector<std::string>{});
        historia->zamknij();
        testy::przetworzZdarzenia();
    }
    QApplication::setFont(czcionka);
}

// A screen reader reads the text of each start-up window under a name, as it shows on its own
// and inside the main window, in windows and in tabs.
TEST(OknaStartowe, TheTextOfEachWindowHasAName)
{
    ustawWygladProgramu(); // as the program's start
    Srodowisko s;
    s.zmiany(TRZY_WERSJE);
    for (const char* interfejs : {"", "MDI", "TDI"}) {
        SCOPED_TRACE(interfejs);
        GlowneOkno* glowne = nullptr;
        if (*interfejs != 0) {
            glowne = new GlowneOkno(interfejs);
            glowne->resize(1000, 700);
            glowne->show();
        }
        QPointer<Nowosci> nowosci(Nowosci::nowe());
        QPointer<HistoriaZmian> historia(HistoriaZmian::nowe(true));
        ASSERT_FALSE(nowosci.isNull() || historia.isNull());
        testy::przetworzZdarzenia();
        for (OknoNormalne* okno : std::initializer_list<OknoNormalne*>{nowosci, historia}) {
            SCOPED_TRACE(okno->title());
            // In tabs each window shows once its tab is chosen.
            if (auto* zakladki = glowne != nullptr ? qobject_cast<QTabWidget*>(glowne->drawingArea()) : nullptr)
                for (int i = 0; i < zakladki->count(); ++i)
                    if (zakladki->tabText(i).toStdString() == okno->title()) zakladki->setCurrentIndex(i);
            testy::przetworzZdarzenia();
            EXPECT_EQ(testy::bledyNazw(*okno), std::vector<std::string>{});
        }
        nowosci->zamknij();
        historia->zamknij();
        testy::przetworzZdarzenia();
        if (glowne != nullptr) {
            glowne->zakoncz();
            delete glowne;
        }
    }
}

} // namespace testy_historia_i_nowosci
