// The whole program, run in-process through the same start function as main(), headless,
// over temporary program folders, with a scripted user: a timer looks for the windows the
// program shows and works them with their own methods, the way a user's clicks would;
// messages are answered by a responder that knows which ones to expect.

#include "Dokumenty.h"
#include "EdycjaFirmy.h"
#include "EdycjaRoku.h"
#include "EdycjaStawekRyczaltu.h"
#include "Firma.h"
#include "PozycjeMenuFunkcyjnego.h"
#include "PoleSkaliPodatkowej.h"
#include "EdycjaWspolnikow.h"
#include "Katalog.h"
#include "KelvarnoLauncher.h"
#include "PoleRozgalezione.h"
#include "assets/Kelvarno.h"
#include "KatalogProgramuTestowy.h"
#include "NazwyPol.h"
#include "Katalogi.h"
#include "Kreator.h"
#include "Instrukcja.h"
#include "SkrotyKlawiszowe.h"
#include "SkryptowanyRozmowca.h"
#include "Ustawienia.h"
#include "Komunikaty.h"
#include "MenuFunkcyjne.h"
#include "MenuGlowne.h"
#include "ObrazyTestow.h"
#include "Okno.h"
#include "OknoEdycji.h"
#include "OknoEdycjiOpcji.h"
#include "OknoEdycjiPaskaNarzedzi.h"
#include "OpcjeZakonczOkres.h"
#include "PoleDaty.h"
#include "PoleLiczby.h"
#include "PoleZaznaczenia.h"
#include "PoleZlotowki.h"
#include "OknoNormalne.h"
#include "OknoOczekiwania.h"
#include "OtwieranieStron.h"
#include "PasekNarzedzi.h"
#include "Pliki.h"
#include "PortalTestowy.h"
#include "PlanOsobUprawnionychDoWystawianiaFaktur.h"
#include "PlanSkrotow.h"
#include "Plan.h"
#include "PomocTabel.h"
#include "PlanWspolnikow.h"
#include "WydrukPdf.h"
#include "PlanStawekVAT.h"
#include "UsunRok.h"
#include "SkalaPodatkowa.h"
#include "GrupaZakladek.h"
#include "PrzegladarkaZUSWspolnika.h"
#include "ProstaPrzegladarka.h"
#include "ObszarRoboczy.h"
#include "PetlaZdarzen.h"
#include "PierwszyStart.h"
#include "PowiadomienieOArchiwum.h"
#include "BackDown.h"
#include "BackUp.h"
#include "Przebieg.h"
#include "PrzyciskZIkona.h"
#include "Przegladarka.h"
#include "Naprawianie.h"
#include "RejestrKlas.h"
#include "FunkcjeWyrazen.h"
#include "Wyrazenie.h"
#include "Start.h"
#include "Tekst.h"
#include "Zakonczenie.h"
#include "ZnacznikZmiany.h"
#include "Zip.h"
#include "LockFile.h"
#include "ZakonczOkres.h"
#include "ZmienMiesiac.h"
#include "PoleOpisu.h"
#include "PoleTekstowe.h"
#include "PoleWyboruMiesiaca.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"
#include "TabelaDbf.h"
#include "Zbiory.h"
#include "accounting/Ewidencje.h"
#include "Dokumenty.h"
#include "PoleEdycyjne.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QAbstractSpinBox>
#include <QTextEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <cstdio>
#include <deque>
#include <functional>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include <sys/resource.h>

namespace testy_program {

using namespace jx;
using namespace jx::shell;
using jx::testy::KatalogProgramuTestowy;

namespace {

using Z = ZmiennePubliczne;

const char* const NIP_FIRMY = "5260250274";
const char* const NIP_WLASCICIELA = "1234563218";
const char* const PESEL_WLASCICIELA = "44051401359";
const char* const PYTANIE_O_CHMURE = "Kopie bezpieczeństwa Twoich danych są zapisywane w chmurze automatycznie";

// Answers the messages whose text begins with one of its rules, records every message,
// and fails on one that no rule expects.
class Rozmowca : public jx::Rozmowca {
public:
    // The user may do something while the message is open (the action runs before the answer).
    void regula(std::string poczatek, Odpowiedz odpowiedz, std::function<void()> akcja = {})
    {
        reguly_.push_back({std::move(poczatek), odpowiedz, std::move(akcja)});
    }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        pokazane.push_back(k.tekst);
        if (najpierw)
            if (const auto o = najpierw(k)) return *o;
        for (const auto& r : reguly_)
            if (k.tekst.rfind(r.poczatek, 0) == 0) {
                if (r.akcja) r.akcja();
                return r.odpowiedz;
            }
        ADD_FAILURE() << "Nieoczekiwany komunikat: " << k.tekst;
        return {};
    }
    int ile(const std::string& poczatek) const
    {
        return static_cast<int>(std::count_if(pokazane.begin(), pokazane.end(),
                                              [&](const std::string& t) { return t.rfind(poczatek, 0) == 0; }));
    }
    std::vector<std::string> pokazane;
    // Asked before the rules: an answer that a test changes from one step to the next.
    std::function<std::optional<Odpowiedz>(const Komunikat&)> najpierw;

private:
    struct Regula {
        std::string poczatek;
        Odpowiedz odpowiedz;
        std::function<void()> akcja;
    };
    std::vector<Regula> reguly_;
};

// The scripted user: steps taken in order, each tried every few milliseconds until it
// reports that it is done. A step that never can be done fails the test and ends the
// program rather than leaving it waiting.
class Uzytkownik {
public:
    using Krok = std::function<bool()>;
    void potem(std::string opis, Krok krok) { kroki_.push_back({std::move(opis), std::move(krok)}); }
    bool skonczyl() const { return kroki_.empty(); }

    // Called when the program's application exists: the timer lives on it.
    void rozpocznij()
    {
        zegar_.start();
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
            if (kroki_.empty()) {
                // Every step taken: the program must now end by itself.
                if (zegar_.elapsed() > 20000) {
                    ADD_FAILURE() << "Program nie zakończył się po ostatnim kroku użytkownika";
                    std::fflush(stdout);
                    std::_Exit(3);
                }
                return;
            }
            if (dziala_) return; // a step's own nested loop is running
            dziala_ = true;
            const bool gotowe = kroki_.front().krok();
            dziala_ = false;
            if (gotowe) {
                kroki_.pop_front();
                zegar_.restart();
            } else if (zegar_.elapsed() > 20000) {
                ADD_FAILURE() << "Użytkownik nie doczekał się: " << kroki_.front().opis;
                for (QWidget* w : QApplication::topLevelWidgets())
                    std::fprintf(stderr, "okno: %s %s widoczne=%d %s\n", w->metaObject()->className(),
                                 w->windowTitle().toStdString().c_str(), w->isVisible(), nazwaKlasyOkna(*w).c_str());
                std::fflush(stdout);
                std::_Exit(3);
            }
        });
        timer->start();
    }

private:
    struct Opis {
        std::string opis;
        Krok krok;
    };
    std::deque<Opis> kroki_;
    QElapsedTimer zegar_;
    bool dziala_ = false;
};

// What the start function's application calls as it comes up: the test's user and responder.
std::function<void()>& przyStarcie()
{
    static std::function<void()> f;
    return f;
}
void wywolajPrzyStarcie()
{
    if (auto& f = przyStarcie()) f();
}
const bool zarejestrowano = (qAddPreRoutine(wywolajPrzyStarcie), true);

template <class T>
T* widoczne()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = dynamic_cast<T*>(w); t != nullptr && t->isVisible()) return t;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = dynamic_cast<T*>(w); t != nullptr && t->isVisible()) return t;
    return nullptr;
}

PrzyciskZIkona* przycisk(QWidget* okno, const std::string& etykieta)
{
    for (auto* p : okno->findChildren<PrzyciskZIkona*>())
        if (p->caption() == etykieta && p->isVisible()) return p;
    return nullptr;
}

QAction* pozycjaMenu(Okno* okno, const QString& menu, const QString& pozycja)
{
    for (QAction* m : okno->MenuBar()->actions())
        if (m->text() == menu && m->menu() != nullptr)
            for (QAction* a : m->menu()->actions())
                if (a->text().startsWith(pozycja)) return a;
    return nullptr;
}

QToolButton* przyciskPaska(Okno* okno, const QString& podpowiedz)
{
    if (okno->oToolbar == nullptr) return nullptr;
    for (auto* b : okno->oToolbar->findChildren<QToolButton*>())
        if (b->toolTip() == podpowiedz) return b;
    return nullptr;
}

std::string okres(Okno* okno) { return okno->statykaOkresu()->text().toStdString(); }

Okno* glowne()
{
    Okno* o = Okno::instancja();
    return o != nullptr && o->isVisible() ? o : nullptr;
}

// The notices the program opened at start: closed by the user.
bool zamknijPowiadomienia()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != Okno::instancja() && w->isWindow() && w->windowType() != Qt::ToolTip &&
            w->windowType() != Qt::Popup)
            w->close();
    return true;
}

std::string dzisiejszyOkres()
{
    static const char* const skroty[] = {"Sty", "Lut", "Mar", "Kwi", "Maj", "Cze", "Lip", "Sie", "Wrz", "Paź", "Lis", "Gru"};
    const QDate d = QDate::currentDate();
    return std::string(skroty[d.month() - 1]) + " '" + std::to_string(d.year() % 100);
}

// A step's wait for what the window system does later (activation, focus, a deferred
// deletion): true once the condition holds, or once it has been waited for so long that the
// check after it may fail.
bool doczekano(QElapsedTimer& czas, bool warunek, qint64 najdluzej = 10000)
{
    if (!czas.isValid()) czas.start();
    return warunek || czas.elapsed() > najdluzej;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        ustawKoniecProcesu([this](int kod) { kodKonca = kod; });
        przyStarcie() = [this] {
            ustawRozmowce(&rozmowca);
            uzytkownik.rozpocznij();
        };
        rozmowca.regula(EdycjaFirmy::PYTANIE_O_REGON, {true, false});
        rozmowca.regula(EdycjaFirmy::PYTANIE_O_URZAD, {true, false});
        rozmowca.regula("Zmieniono nazwę pliku wykonywalnego", {});
        rozmowca.regula(OknoEdycjiOpcji::TEKST_NIEDOSTEPNOSCI, {});
    }
    void TearDown() override
    {
        przyStarcie() = {};
        ustawRozmowce(nullptr);
    }

    int uruchom(std::vector<std::string> argumenty = {})
    {
        argumenty.insert(argumenty.begin(), "Jx");
        std::vector<char*> argv;
        for (auto& a : argumenty) argv.push_back(a.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(argumenty.size());
        // Each run is a new process of the program: nothing of the last run's state stays
        // but its files.
        resetujProgram();
        ustawKoniecProcesu([this](int k) { kodKonca = k; });
        kodKonca = -1;
        const int kod = start(argc, argv.data());
        EXPECT_TRUE(uzytkownik.skonczyl());
        return kod;
    }

    // The steps of a first start: "Nowa firma", the company editor, the owner editor.
    // The company editor of a new company, once the way to it is walked: the year question of
    // January answered with the current year, the quick start from the registers skipped (the
    // data typed in by hand). nullptr until it stands.
    static EdycjaFirmy* edytorNowejFirmy()
    {
        if (auto* pytanie = widoczne<QMessageBox>()) {
            for (QAbstractButton* b : pytanie->buttons())
                if (b->text() == QString::number(QDate::currentDate().year())) b->click();
            return nullptr;
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && nazwaKlasyOkna(*w) == "OknoModalne")
                if (auto* pomin = przycisk(w, "Pomiń")) {
                    pomin->nacisnij();
                    return nullptr;
                }
        return widoczne<EdycjaFirmy>();
    }

    // ryczalt: the company set up on the lump-sum register; the rates editor it is then shown
    // is confirmed as it stands, its first rate and count kept in pokazaneStawki.
    void pierwszyStart(bool ryczalt = false)
    {
        uzytkownik.potem("okno pierwszego startu", [] {
            // In January the program asks which year to begin with: the current one.
            if (auto* pytanie = widoczne<QMessageBox>()) {
                for (QAbstractButton* b : pytanie->buttons())
                    if (b->text() == QString::number(QDate::currentDate().year())) b->click();
                return false;
            }
            auto* okno = widoczne<PierwszyStart>();
            if (okno == nullptr || przycisk(okno, "Nowa firma") == nullptr) return false;
            przycisk(okno, "Nowa firma")->nacisnij();
            return true;
        });
        uzytkownik.potem("edytor nowej firmy", [ryczalt] {
            auto* e = edytorNowejFirmy();
            if (e == nullptr) return false;
            EXPECT_EQ(e->windowTitle().toStdString().find(EdycjaFirmy::TYTUL_NOWEJ_FIRMY) != std::string::npos, true);
            e->Pole[1]->ustawDana(Wartosc("Kwiatek"));
            e->Pole[2]->ustawDana(Wartosc("Kwiaciarnia Kwiatek Jan Kowalski"));
            e->Pole[3]->ustawDana(Wartosc(NIP_FIRMY));
            if (!ryczalt) {
                EXPECT_TRUE(e->zapisz());
                return true;
            }
            // The save then shows the rates editor and waits in it for the next step's user.
            e->Pole.jako<PoleZaznaczenia>(7)->pole()->click();
            QTimer::singleShot(0, e, [e] { EXPECT_TRUE(e->zapisz()); });
            return true;
        });
        if (ryczalt)
            uzytkownik.potem("edytor stawek ryczałtu", [this] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* e = dynamic_cast<EdycjaStawekRyczaltu*>(w);
                        e != nullptr && e->isVisible() && !e->Przycisk.empty()) {
                        pokazaneStawki = e->Typ;
                        e->Przycisk[0]->nacisnij();
                        return true;
                    }
                return false;
            });
        uzytkownik.potem("edytor danych właściciela", [] {
            auto* e = widoczne<EdycjaWspolnikow>();
            if (e == nullptr) return false;
            e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Kowalski"));
            e->Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc("Jan"));
            e->Pole[EdycjaWspolnikow::PESEL]->ustawDana(Wartosc(PESEL_WLASCICIELA));
            e->Pole[EdycjaWspolnikow::NIP]->ustawDana(Wartosc(NIP_WLASCICIELA));
            EXPECT_TRUE(e->zapisz());
            return true;
        });
    }

    // The company of a first start kept by an office as one archive, "<tmp>/Biura/Kwiatek.zip".
    std::string archiwumBiuraKwiatka(const KatalogProgramuTestowy& k)
    {
        rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
        pierwszyStart();
        oknoGlowne();
        zakoncz();
        EXPECT_EQ(uruchom(), 0);
        QDir().mkpath(QString::fromStdString(k.tmp("Biura")));
        const std::string archiwum = k.tmp("Biura/Kwiatek.zip");
        ZIP(archiwum, k.sciezka("Dane"), FormatArchiwum::Zip);
        return archiwum;
    }

    // The main window up and its start-up notices opened (event 7 comes half a second after
    // the loop starts).
    void oknoGlowne()
    {
        uzytkownik.potem("okno główne", [] { return glowne() != nullptr; });
        uzytkownik.potem("powiadomienia startowe", [this] {
            if (!czekano_.isValid()) czekano_.start();
            if (czekano_.elapsed() < 1500) return false;
            czekano_.invalidate();
            return true;
        });
    }

    void zakoncz()
    {
        uzytkownik.potem("Program/Zakończ", [] {
            zamknijPowiadomienia();
            QAction* a = pozycjaMenu(glowne(), "&Program", "&Zakończ");
            if (a == nullptr) return false;
            a->trigger();
            return true;
        });
    }

    // The cloud archive switched on in the options: only then is the cloud question asked.
    static void chmura(const KatalogProgramuTestowy& k)
    {
        k.utworzPlik("Rdzen/JX/Ustawienia/Opcje.ini", "[Opcje]\nArchiwumChmura=tak\n");
    }

    // A toolbar made of the program's own rows, as the user set it up in the editor.
    void pasekUzytkownika(const KatalogProgramuTestowy& k, const std::vector<std::string>& funkcje)
    {
        QByteArray tresc = "[Pasek Narzędzi]\n";
        for (std::size_t i = 0; i < funkcje.size(); ++i)
            tresc += "Przycisk " + QByteArray::number(static_cast<int>(i + 1)) + "=" + QByteArray::fromStdString(funkcje[i]) + "\n";
        k.utworzPlik("Rdzen/JX/Ustawienia/Pasek Narzedzi.ini", tresc);
    }

    // The list "Wspólnicy" and these functions (with the question each asks before it closes
    // every window, answered "Tak" once) on the toolbar; the program started once and ended.
    void listaIFunkcjeNaPasku(const KatalogProgramuTestowy& k,
                              const std::vector<std::pair<const char*, const char*>>& funkcjeIPytania)
    {
        std::vector<std::string> funkcje{"Wspólnicy"};
        for (const auto& [funkcja, pytanie] : funkcjeIPytania) {
            funkcje.push_back(funkcja);
            rozmowca.regula(pytanie, {true, false});
        }
        pasekUzytkownika(k, funkcje);
        pierwszyStart();
        oknoGlowne();
        zakoncz();
        ASSERT_EQ(uruchom(), 0);
    }

    Rozmowca rozmowca;
    Uzytkownik uzytkownik;
    std::vector<EdycjaStawekRyczaltu::Kolumna> pokazaneStawki;
    int kodKonca = -1;
    QElapsedTimer czekano_;
};

bool ma(const std::vector<std::string>& kroki, const std::string& nazwa)
{
    return std::find(kroki.begin(), kroki.end(), nazwa) != kroki.end();
}

// First start to "Zakończ", then a restart that finds the company, the owner and the toolbar.
// "Nowa firma" on the lump-sum register: the rates editor is shown before the owner's data,
// holding the year's rates (17 % ... 3 %), and what it confirmed is the year's row.
TEST_F(Program, ALumpSumCompanyOfTheFirstStartIsShownItsYearsRates)
{
    KatalogProgramuTestowy k;
    rozmowca.regula("Uzupełniono automatycznie", {});
    pierwszyStart(true);
    oknoGlowne();
    std::vector<double> stawki;
    uzytkownik.potem("stawki roku", [&] {
        KontekstZbioru rok;
        if (!rok.otworz("ROK")) return true;
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
            if (static_cast<int>(o.pole("ROK_KS").jakoLiczba()) == QDate::currentDate().year())
                for (int n = 1; n <= 9; ++n)
                    stawki.push_back(o.pole("STAWKAR" + std::to_string(n)).jakoLiczba());
        return true;
    });
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(kodKonca, 0);
    ASSERT_FALSE(pokazaneStawki.empty()) << "the rates editor was not shown";
    EXPECT_EQ(pokazaneStawki.front().wartosc, 17);
    EXPECT_EQ(stawki, (std::vector<double>{17, 15, 14, 12.5, 12, 10, 8.5, 5.5, 3}));
    const auto kroki = przebieg();
    EXPECT_TRUE(ma(kroki, "EdycjaWspolnikow"));
}

TEST_F(Program, FirstStartNewCompanyOwnerMainWindowAndEndThenARestartFindsThem)
{
    KatalogProgramuTestowy k;
    chmura(k);
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true}); // "Nie" with "Nie pokazuj więcej"
    // The statutory tables come holding their months: nothing to complete, nothing told.
    rozmowca.regula("Uzupełniono automatycznie", {});
    pierwszyStart();
    oknoGlowne();
    std::string tytul;
    std::string okresPierwszy;
    uzytkownik.potem("tytuł i okres", [&] {
        tytul = glowne()->windowTitle().toStdString();
        okresPierwszy = okres(glowne());
        return true;
    });
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(kodKonca, 0);
    EXPECT_NE(tytul.find("dla firmy Kwiaciarnia Kwiatek Jan Kowalski"), std::string::npos) << tytul;
    // The calendar year in today's month.
    EXPECT_EQ(okresPierwszy, dzisiejszyOkres());
    const auto kroki = przebieg();
    for (const char* n : {"PierwszyStart", "NowyRok:utworz", "EdycjaWspolnikow", "glowna petla",
                          "PULAZBIOROW:zamknijWszystkie", "zwolnienie blokady korzenia", "APPAPPEXIT"})
        EXPECT_TRUE(ma(kroki, n)) << n;
    EXPECT_EQ(kroki.back(), "APPAPPEXIT");
    EXPECT_EQ(rozmowca.ile(PYTANIE_O_CHMURE), 1);
    EXPECT_EQ(rozmowca.ile("Uzupełniono automatycznie"), 0) << "no notice of completed contribution months";
    EXPECT_TRUE(k.istnieje("Dane/Tabele/WSPLAC.DBF"));
    // The remembered "do not show again" is in the user's settings folder.
    EXPECT_TRUE(k.istnieje("Rdzen/JX/Ustawienia/" + std::string(PLIK_ODPOWIEDZI)));

    // The restart: no first-start dialog, no owner editor, the user's toolbar; the switched
    // off question stays away.
    pasekUzytkownika(k, {"Dane firmy", "Dane właściciela", "Załóż nowy rok"});
    std::vector<std::string> przyciski;
    oknoGlowne();
    uzytkownik.potem("tytuł i pasek", [&] {
        tytul = glowne()->windowTitle().toStdString();
        for (QAction* a : czescKonfigurowalna(*glowne()->oToolbar, glowne()->oToolbarEditButton))
            if (auto* b = qobject_cast<QToolButton*>(glowne()->oToolbar->widgetForAction(a)))
                przyciski.push_back(b->objectName().toStdString());
        return true;
    });
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(kodKonca, 0);
    EXPECT_NE(tytul.find("dla firmy Kwiaciarnia Kwiatek Jan Kowalski"), std::string::npos) << tytul;
    EXPECT_EQ(przyciski, (std::vector<std::string>{"Dane firmy", "Dane właściciela", "Załóż nowy rok"}));
    const auto drugi = przebieg();
    EXPECT_FALSE(ma(drugi, "PierwszyStart"));
    EXPECT_FALSE(ma(drugi, "EdycjaWspolnikow"));
    EXPECT_EQ(rozmowca.ile(PYTANIE_O_CHMURE), 1) << "a switched-off question is not asked again";
}

// The start-up notices come in their order; the main window's close box ends the program
// like "Zakończ".
TEST_F(Program, StartUpNoticesInTheirOrderAndTheCloseBoxEndsTheProgram)
{
    KatalogProgramuTestowy k;
    chmura(k);
    rozmowca.regula(PYTANIE_O_CHMURE, {false, false});
    pierwszyStart();
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom(), 0);

    // The update last seen long ago, no backup made, the change history of a new version.
    k.utworzPlik("Rdzen/JX/Ustawienia/Ustawienia.ini",
                 "[Aktualizacja]\nWersja=2026.7.2.5281\nData=2020-01-01\nOstatniaWersja=2000.1.1.1\n");
    QFile::copy(JX_POPRAWKI, QString::fromStdString(k.sciezka("Poprawki.text")));
    std::vector<std::string> otwarte;
    std::vector<std::string> widoczneOkna;
    oknoGlowne();
    uzytkownik.potem("okna startowe", [&] {
        otwarte = otwarteOknaStartowe();
        for (QWidget* w : QApplication::allWidgets())
            if (w->isVisible() && w != glowne()) widoczneOkna.push_back(nazwaKlasyOkna(*w));
        zamknijPowiadomienia();
        return true;
    });
    uzytkownik.potem("przycisk zamknięcia okna", [] {
        glowne()->close(); // what the window manager's close does
        return true;
    });
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(kodKonca, 0);
    EXPECT_EQ(otwarte, (std::vector<std::string>{"PowiadomienieOAktualizacjach", "HistoriaZmian",
                                                 "PowiadomienieOArchiwum", "Nowosci"}));
    for (const char* okno : {"PowiadomienieOAktualizacjach", "HistoriaZmian", "PowiadomienieOArchiwum", "Nowosci"})
        EXPECT_TRUE(std::find(widoczneOkna.begin(), widoczneOkna.end(), okno) != widoczneOkna.end()) << okno;
    EXPECT_EQ(przebieg().back(), "APPAPPEXIT");
    EXPECT_EQ(rozmowca.ile(PYTANIE_O_CHMURE), 2) << "asked at every start while not switched off";
}

// The close box pressed while a start-up question is still open, before the main loop has
// begun: the program ends instead of running on with no window.
TEST_F(Program, TheCloseBoxDuringAStartUpQuestionEndsTheProgram)
{
    KatalogProgramuTestowy k;
    chmura(k); // the cloud question is the start-up question here
    bool zamykaj = false;
    bool zamknieto = false;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, false}, [&] {
        if (!zamykaj || glowne() == nullptr) return;
        glowne()->close(); // what the window manager's close does
        // A question on the screen runs its own event loop: the window's end event is
        // delivered while the question is still open.
        QCoreApplication::processEvents();
        zamknieto = true;
    });
    pierwszyStart();
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom(), 0);

    // The next start: the question comes before the main loop runs.
    zamykaj = true;
    EXPECT_EQ(uruchom(), 0);
    EXPECT_TRUE(zamknieto);
    EXPECT_EQ(kodKonca, 0);
    EXPECT_EQ(przebieg().back(), "APPAPPEXIT");
}

// The company editor from the toolbar; the new-year wizard; the year and the month through
// the period dialog; after a restart every year is one dialog away.
TEST_F(Program, ToolbarCompanyEditorNewYearWizardAndThePeriodDialog)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pasekUzytkownika(k, {"Dane firmy", "Załóż nowy rok"});
    pierwszyStart();
    oknoGlowne();
    const int rok = QDate::currentDate().year();
    std::string tytulEdytora;
    uzytkownik.potem("Dane firmy z paska", [&] {
        zamknijPowiadomienia();
        auto* b = glowne()->oToolbar->findChild<QToolButton*>("Dane firmy");
        if (b == nullptr) return false;
        // The editor's window loop runs inside the click: the next step closes it.
        QTimer::singleShot(0, b, [b] { b->click(); });
        return true;
    });
    uzytkownik.potem("edytor danych firmy", [&] {
        auto* e = widoczne<EdycjaFirmy>();
        if (e == nullptr) return false;
        tytulEdytora = e->windowTitle().toStdString();
        // The company row as the first start wrote it loads into a form with no change.
        EXPECT_FALSE(e->SaZmiany());
        // An editor left without a change; should it still ask about changes, the answer is no.
        rozmowca.regula("Dane zostały zmienione. Czy chcesz zapisać zmiany?", {false, false});
        EXPECT_TRUE(e->anuluj());
        return true;
    });
    uzytkownik.potem("Załóż nowy rok", [] {
        if (widoczne<EdycjaFirmy>() != nullptr) return false;
        auto* b = glowne()->oToolbar->findChild<QToolButton*>("Załóż nowy rok");
        if (b == nullptr) return false;
        QTimer::singleShot(0, b, [b] { b->click(); });
        return true;
    });
    for (const char* krok : {"kreator: rok", "kreator: podsumowanie"})
        uzytkownik.potem(krok, [] {
            auto* kreator = widoczne<Kreator>();
            if (kreator == nullptr || !kreator->przyciskDalej()->isVisible()) return false;
            kreator->dalej();
            return true;
        });
    std::string okresPoNowymRoku;
    uzytkownik.potem("poprawianie danych firmy nowego roku", [&] {
        auto* e = widoczne<EdycjaFirmy>();
        if (e == nullptr) return false;
        // The row as the year roll-over left it loads into a form with no change either.
        EXPECT_FALSE(e->SaZmiany());
        EXPECT_TRUE(e->zapisz());
        return true;
    });
    uzytkownik.potem("okres nowego roku", [&] {
        if (widoczne<EdycjaFirmy>() != nullptr || widoczne<Kreator>() != nullptr) return false;
        okresPoNowymRoku = okres(glowne());
        return true;
    });
    zakoncz();
    ASSERT_EQ(uruchom(), 0);
    EXPECT_NE(tytulEdytora.find("Edycja danych firmy"), std::string::npos) << tytulEdytora;
    EXPECT_EQ(okresPoNowymRoku, "Sty '" + std::to_string((rok + 1) % 100));
    EXPECT_TRUE(k.istnieje("Dane/" + std::to_string(rok + 1)));

    // A restart opens the calendar year; the new year is one dialog away, and back again.
    std::vector<std::string> okresy;
    std::vector<int> lata;
    int szerokoscTytulu = 0;
    int szerokoscOkna = 0;
    oknoGlowne();
    auto dialog = [&](int rokDialogu, int miesiac) {
        uzytkownik.potem("przycisk okresu", [&] {
            zamknijPowiadomienia();
            auto* b = przyciskPaska(glowne(), "Naciśnij jeśli chcesz zmienić okres księgowy");
            if (b == nullptr) return false;
            okresy.push_back(okres(glowne()));
            QTimer::singleShot(0, b, [b] { b->click(); });
            return true;
        });
        uzytkownik.potem("okno okresu", [&, rokDialogu, miesiac] {
            auto* d = widoczne<ZmienMiesiac>();
            if (d == nullptr) return false;
            lata.clear();
            for (int i = 0; i < d->poleRoku->count(); ++i) lata.push_back(d->poleRoku->itemData(i).toInt());
            // The window is wide enough for its whole title in a bold title-bar font.
            QFont tytulowa = d->font();
            tytulowa.setBold(true);
            szerokoscTytulu = QFontMetrics(tytulowa).horizontalAdvance(d->windowTitle());
            szerokoscOkna = d->width();
            // Pictures of the dialog and the main window to look at.
            d->grab().save(testy::plikObrazu("jx_program_okres.png"));
            glowne()->grab().save(testy::plikObrazu("jx_program_okno.png"));
            d->poleRoku->setCurrentIndex(d->poleRoku->findData(rokDialogu));
            d->poleMiesiaca->setCurrentIndex(miesiac - 1);
            d->przyciskOk->click();
            return true;
        });
    };
    dialog(rok + 1, 3);
    dialog(rok, 11);
    uzytkownik.potem("okres po zmianach", [&] {
        if (widoczne<ZmienMiesiac>() != nullptr) return false;
        okresy.push_back(okres(glowne()));
        return true;
    });
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(lata, (std::vector<int>{rok, rok + 1}));
    EXPECT_GT(szerokoscOkna, szerokoscTytulu + 100);
    ASSERT_EQ(okresy.size(), 3u);
    EXPECT_EQ(okresy[0], dzisiejszyOkres());
    EXPECT_EQ(okresy[1], "Mar '" + std::to_string((rok + 1) % 100));
    EXPECT_EQ(okresy[2], "Lis '" + std::to_string(rok % 100));
}

// The sub-register button of the toolbar opens "Zmień ewidencję" over the year's EWID; the
// sub-register chosen there is stored and shown in the toolbar.
TEST_F(Program, ToolbarSubRegisterDialogStoresTheChoice)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pierwszyStart();
    oknoGlowne();
    std::string przedWyborem;
    std::vector<std::string> pozycjeListy;
    uzytkownik.potem("ewidencje w planie roku", [&] {
        zamknijPowiadomienia();
        // The rows the sub-register plan would hold, written through the database layer.
        const int wybrany = SELECT();
        if (OTWORZZBIOR("EWID", {}, false) < 0) {
            XDLCREATE(Z::pobierz("KatalogDanych").jakoTekst() + "EWID", "EWID");
            EXPECT_GT(OTWORZZBIOR("EWID", {}, false), 0);
        }
        for (const auto& [numer, opis] : {std::pair{2, "Hurtownia"}, std::pair{1, "Sklep"}}) {
            RECAPPEND();
            biezacyObszar().ustawPole("NR_EWID", Wartosc(numer));
            biezacyObszar().ustawPole("OPIS", Wartosc(opis));
            RECUNLOCK();
        }
        ZAMKNIJZBIOR();
        DBSELECTAREA(wybrany);
        przedWyborem = glowne()->statykaEwidencji()->text().toStdString();
        return true;
    });
    uzytkownik.potem("przycisk ewidencji", [] {
        auto* b = przyciskPaska(glowne(), "Naciśnij jeśli chcesz zmienić ewidencję");
        if (b == nullptr) return false;
        QTimer::singleShot(0, b, [b] { b->click(); });
        return true;
    });
    // The plan button opens the plan of the sub-registers over the dialog, which stays.
    uzytkownik.potem("przycisk planu ewidencji", [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == "ZmianaEwidencji")
                if (auto* plan = w->findChild<QAbstractButton*>("przyciskPlanu")) {
                    QTimer::singleShot(0, plan, [plan] { plan->click(); });
                    return true;
                }
        return false;
    });
    uzytkownik.potem("plan ewidencji", [] {
        QWidget* plan = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (w->isVisible() && w->objectName() == "PlanEwidencjiKsiegowych") plan = w;
        if (plan == nullptr) return false;
        EXPECT_EQ(plan->windowTitle().toStdString(), "Plan ewidencji księgowych");
        auto* tabela = plan->findChild<QTableWidget*>("tabelaEwidencji");
        EXPECT_NE(tabela, nullptr);
        if (tabela != nullptr) EXPECT_EQ(tabela->rowCount(), 2);
        przycisk(plan, "Zamknij")->nacisnij();
        return true;
    });
    uzytkownik.potem("okno zmiany ewidencji", [&] {
        for (QWidget* w : QApplication::allWidgets())
            if (w->isVisible() && w->objectName() == "PlanEwidencjiKsiegowych") return false;
        QWidget* okno = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == "ZmianaEwidencji") okno = w;
        if (okno == nullptr) return false;
        EXPECT_EQ(okno->windowTitle().toStdString(), "Zmień ewidencję");
        auto* lista = okno->findChild<QComboBox*>();
        if (lista == nullptr) return false;
        for (int i = 0; i < lista->count(); ++i) pozycjeListy.push_back(lista->itemText(i).toStdString());
        lista->setCurrentIndex(lista->findText("2 - Hurtownia"));
        okno->grab().save(testy::plikObrazu("jx_program_ewidencja.png"));
        przycisk(okno, "OK")->nacisnij();
        return true;
    });
    std::string poWyborze;
    uzytkownik.potem("ewidencja na pasku", [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == "ZmianaEwidencji") return false;
        poWyborze = glowne()->statykaEwidencji()->text().toStdString();
        EXPECT_EQ(podstawy::Ewidencje::NumerEwidencji, 2);
        EXPECT_EQ(podstawy::Ewidencje::PokazNumerEwidencji.jakoLiczba(), 2);
        EXPECT_EQ(podstawy::Ewidencje::PelenNumer(Wartosc(2)), "2 - Hurtownia");
        return true;
    });
    zakoncz();
    ASSERT_EQ(uruchom(), 0);
    EXPECT_EQ(przedWyborem, "");
    EXPECT_EQ(pozycjeListy, (std::vector<std::string>{"<Brak ewidencji>", "<Wszystkie ewidencje>", "1 - Sklep",
                                                     "2 - Hurtownia"}));
    EXPECT_EQ(poWyborze, "002");
}

// Every name that a built-in toolbar row reaches resolves once the program has installed
// its services, unless its part of the program is not built yet; such a row gets no button.
// A backup made from the start-up reminder into a folder of the user's choice, then a new
// computer: its first start's "Mam archiwum" restores the archive and the program starts in
// the archive's year with its company.
TEST_F(Program, ABackupFromTheReminderRestoredAtTheFirstStartOfANewComputer)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    rozmowca.regula("Kopia bezpieczeństwa została zapisana w pliku", {});
    rozmowca.regula("Przywrócono dane z kopii bezpieczeństwa.", {});
    const QString pendrive = QString::fromStdString(k.tmp("pendrive"));
    // The end of work makes the automatic archive as well.
    k.utworzPlik("Rdzen/JX/Ustawienia/Opcje.ini", "[Opcje]\nArchiwumNaKoncu=tak\nArchiwumAutomatyczne=tak\n");
    pierwszyStart();
    oknoGlowne();
    uzytkownik.potem("Wykonaj kopię w przypomnieniu", [] {
        auto* przypomnienie = widoczne<PowiadomienieOArchiwum>();
        if (przypomnienie == nullptr || przycisk(przypomnienie, "Wykonaj kopię") == nullptr) return false;
        przycisk(przypomnienie, "Wykonaj kopię")->nacisnij();
        return true;
    });
    uzytkownik.potem("okno kopii", [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* pole = w->findChild<QLineEdit*>("katalog");
            if (!w->isVisible() || w->windowTitle() != BackUp::TYTUL || pole == nullptr) continue;
            pole->setText(pendrive);
            for (auto* b : w->findChildren<QPushButton*>())
                if (b->text() == BackUp::PRZYCISK) QTimer::singleShot(0, b, [b] { b->click(); });
            return true;
        }
        return false;
    });
    uzytkownik.potem("kopia zapisana", [&] { return !QDir(pendrive).entryList({"Kopia_*.zip"}).isEmpty(); });
    zakoncz();
    ASSERT_EQ(uruchom(), 0);
    const QStringList kopie = QDir(pendrive).entryList({"Kopia_*.zip"});
    ASSERT_EQ(kopie.size(), 1);
    const std::string archiwum = QDir(pendrive).filePath(kopie.front()).toStdString();
    EXPECT_EQ(std::system(("unzip -tqq '" + archiwum + "' > /dev/null").c_str()), 0);
    EXPECT_EQ(rozmowca.ile("Kopia bezpieczeństwa została zapisana w pliku"), 1);
    const QDir dzienne(QString::fromStdString(k.sciezka("Archiwum/Dzienne")));
    const QStringList automatyczne = dzienne.entryList({"*.zip"});
    ASSERT_EQ(automatyczne.size(), 1);
    const std::string test = "unzip -tqq '" + dzienne.filePath(automatyczne.front()).toStdString() + "' > /dev/null";
    EXPECT_EQ(std::system(test.c_str()), 0);

    // The new computer: an empty program folder.
    KatalogProgramuTestowy nowy;
    uzytkownik.potem("Mam archiwum", [] {
        if (auto* pytanie = widoczne<QMessageBox>()) {
            for (QAbstractButton* b : pytanie->buttons())
                if (b->text() == QString::number(QDate::currentDate().year())) b->click();
            return false;
        }
        auto* okno = widoczne<PierwszyStart>();
        if (okno == nullptr || przycisk(okno, "   Mam archiwum") == nullptr) return false;
        przycisk(okno, "   Mam archiwum")->nacisnij();
        return true;
    });
    uzytkownik.potem("okno przywracania", [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* pole = w->findChild<QLineEdit*>("plik");
            if (!w->isVisible() || w->windowTitle() != BackDown::TYTUL || pole == nullptr) continue;
            pole->setText(QString::fromStdString(archiwum));
            for (auto* b : w->findChildren<QPushButton*>())
                if (b->text() == BackDown::PRZYCISK) QTimer::singleShot(0, b, [b] { b->click(); });
            return true;
        }
        return false;
    });
    oknoGlowne();
    std::string tytul;
    std::string okresPo;
    uzytkownik.potem("tytuł po przywróceniu", [&] {
        tytul = glowne()->windowTitle().toStdString();
        okresPo = okres(glowne());
        return true;
    });
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(kodKonca, 0);
    EXPECT_NE(tytul.find("dla firmy Kwiaciarnia Kwiatek Jan Kowalski"), std::string::npos) << tytul;
    EXPECT_EQ(okresPo, dzisiejszyOkres());
    EXPECT_EQ(rozmowca.ile("Przywrócono dane z kopii bezpieczeństwa."), 1);
    const auto kroki = przebieg();
    EXPECT_TRUE(ma(kroki, "BackDown"));
    EXPECT_FALSE(ma(kroki, "NowyRok:utworz"));
    EXPECT_TRUE(nowy.istnieje("Dane/" + std::to_string(QDate::currentDate().year()) + "/FIRMA.DBF"));
}

// A restore killed while the data root's content moved aside, a counterparty's rename, a
// document's deletion, a correction's lines and an owner's save killed part-way: the next
// start puts the data back, finishes the rename and takes the correction's lines back, saying
// each, and settles the deletion's and the save's markers.
TEST_F(Program, WorkThatAKilledRunLeftHalfDoneIsFinishedAtTheNextStart)
{
    namespace fs = std::filesystem;
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pierwszyStart();
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom(), 0);
    const std::string rok = std::to_string(QDate::currentDate().year());
    ASSERT_TRUE(k.istnieje("Dane/" + rok + "/FIRMA.DBF"));

    const fs::path dane = k.sciezka("Dane");
    // What the killed runs left: a correction's lines killed at its second line (appended, still
    // blank), an owner's save whose owner's row was never written and a change of the form of
    // taxation killed before any row, marked as the library marks them; the year's folder
    // aside with the restore's marker beside the data root, and the rename's journal in it.
    Z::ustaw("KatalogKorzenia", dane.string() + "/");
    Z::ustaw("KatalogDanych", (dane / rok).string() + "/");
    Z::ustaw("RokKsiegowy", std::stoi(rok));
    std::uint32_t pozycjiPrzed = 0;
    {
        ASSERT_GT(OTWORZZBIOR((dane / rok / "OBROTYT.DBF").string(), Wartosc(0), false), 0);
        ObszarRoboczy& o = biezacyObszar();
        const std::uint32_t przed = o.liczbaRekordow();
        pozycjiPrzed = o.liczbaZywychRekordow();
        o.dopisz();
        for (const auto& [kolumna, wartosc] :
             std::vector<std::pair<const char*, Wartosc>>{{"ROK", Wartosc(std::stoi(rok))},
                                                          {"SYMBOL", Wartosc("KFA")},
                                                          {"MIESIAC", Wartosc(0)},
                                                          {"NUMER", Wartosc(1)},
                                                          {"INDEX", Wartosc("T1")},
                                                          {"ILOSC_RZ", Wartosc(2)}})
            o.ustawPole(kolumna, wartosc);
        o.odblokujRekordy();
        const std::string pierwszy = ZnacznikZmiany::odcisk(o.tabela(), o.rekord().data());
        o.dopisz();
        o.odblokujRekordy();
        ZAMKNIJZBIOR();
        ASSERT_TRUE(ZnacznikZmiany("DopisywaniePozycji")
                        .zapisz(std::stoi(rok), {{"tabela", "OBROTYT"},
                                                 {"symbol", "KFA"},
                                                 {"miesiac", "0"},
                                                 {"numer", "1"},
                                                 {"przed", std::to_string(przed)},
                                                 {"wiersz", pierwszy},
                                                 {"wiersz", "0123456789abcdef"}}));
        ASSERT_TRUE(ZnacznikZmiany("ZapisWspolnika")
                        .zapisz(std::stoi(rok), {{"wspolnik", "1"},
                                                 {"odcisk", "0123456789abcdef"},
                                                 {"osoba", "Kowalski Jan"},
                                                 {"wiersz_firmy", "1"},
                                                 {"stara_data", "20190401"},
                                                 {"nowa_data", "20200319"}}));
        ASSERT_TRUE(ZnacznikZmiany("ZmianaFormyOpodatkowania")
                        .zapisz(std::stoi(rok), {{"wiersz_firmy", "1"}, {"stary", "F"}, {"nowy", "T"}}));
        // the rename's journal, and a document's move killed after its source had gone
        ZnacznikZmiany::Pola nazwa{{"stary", "ABC"}, {"nowy", "XYZ"}, {"wyczysc", "0"}};
        for (const char* kopia : {"NAZWA_PEL", "ADRES", "KRAJ", "KOD", "MIASTO", "NIP", "NIP_KOD"})
            nazwa.emplace_back("kopia", std::string(kopia) + "=");
        nazwa.emplace_back("tabela", "CENNIK:0");
        ASSERT_TRUE(ZnacznikZmiany("ZmianaNazwyKontrahenta").zapisz(std::stoi(rok), nazwa));
        ASSERT_TRUE(ZnacznikZmiany("PrzenoszenieDokumentu-0123456789abcdef")
                        .zapisz(std::stoi(rok), {{"zrodlo", rok + "/WPISY.DBF"},
                                                 {"rok_dokumentu", rok},
                                                 {"rekord", "1"},
                                                 {"cel", "DZIENNIK"},
                                                 {"nazwa", "ABC"},
                                                 {"numer", "FV 01"},
                                                 {"data", "738000"},
                                                 {"uid", ""}}));
        PULAZBIOROW().zamknijWszystkie();
    }

    const fs::path stare = dane.parent_path() / ".Dane.poprzednie-20250615120000000";
    const fs::path znacznik = dane.parent_path() / ".Dane.przywracanie";
    fs::create_directories(stare);
    fs::rename(dane / rok, stare / rok);
    const std::string stan = "[Przywracanie]\netap=wyprowadzanie\nnowe=" +
                             (dane.parent_path() / ".Dane.przywracanie-1").string() + "\nstare=" + stare.string() +
                             "\nkopia=\nmaski=Kontrola.dbf\n";
    k.utworzPlik(".Dane.przywracanie", QByteArray::fromStdString(stan));
    // and a document's deletion killed once its row had gone (no payment left to take), its
    // marker of the earlier version: whether its row is gone cannot be proved from it, so it is
    // set aside and told
    std::string tabelaHex;
    for (unsigned char c : (dane / rok / "DZIENNIK.DBF").string()) {
        static const char* cyfry = "0123456789abcdef";
        tabelaHex += cyfry[c >> 4];
        tabelaHex += cyfry[c & 15];
    }
    k.utworzPlik("Dane/UsuwanieDokumentu.jrn",
                 QByteArray::fromStdString("[UsuwanieDokumentu]\ntabela=" + tabelaHex + "\nrekord=1\nrok=" + rok +
                                           "\nnazwa=414243\nnumer=4656203031\ndata=738000\nkoniec=1\n"));
    rozmowca.regula("Przywracanie kopii bezpieczeństwa zostało przerwane przed przeniesieniem danych", {});
    rozmowca.regula("Dokończono przerwaną zmianę nazwy skróconej kontrahenta \"ABC\" na \"XYZ\"", {});
    rozmowca.regula("Wycofano przerwane dopisywanie pozycji dokumentu KFA 1/" + rok + ": usunięto 2 z 2 pozycji.", {});
    rozmowca.regula("Nie dokończono przerwanego usuwania dokumentu FV 01 (ABC)", {});
    oknoGlowne();
    std::string tytul;
    uzytkownik.potem("tytuł", [&] {
        tytul = glowne()->windowTitle().toStdString();
        return true;
    });
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(rozmowca.ile("Przywracanie kopii bezpieczeństwa zostało przerwane"), 1);
    EXPECT_EQ(rozmowca.ile("Dokończono przerwaną zmianę nazwy skróconej kontrahenta"), 1);
    EXPECT_NE(tytul.find("dla firmy Kwiaciarnia Kwiatek Jan Kowalski"), std::string::npos) << tytul;
    EXPECT_TRUE(k.istnieje("Dane/" + rok + "/FIRMA.DBF"));
    EXPECT_FALSE(fs::exists(stare));
    EXPECT_FALSE(fs::exists(znacznik));
    EXPECT_FALSE(k.istnieje("Dane/ZmianaNazwyKontrahenta.jrn"));
    EXPECT_FALSE(k.istnieje("Dane/UsuwanieDokumentu.jrn"));
    EXPECT_EQ(rozmowca.ile("Wycofano przerwane dopisywanie pozycji dokumentu KFA 1/"), 1);
    {
        // Both records of the correction are gone.
        Z::ustaw("KatalogKorzenia", dane.string() + "/");
        ASSERT_GT(OTWORZZBIOR((dane / rok / "OBROTYT.DBF").string(), Wartosc(0), false), 0);
        EXPECT_EQ(biezacyObszar().liczbaZywychRekordow(), pozycjiPrzed);
        PULAZBIOROW().zamknijWszystkie();
    }
    EXPECT_FALSE(k.istnieje("Dane/DopisywaniePozycji.jrn"));
    EXPECT_FALSE(k.istnieje("Dane/ZapisWspolnika.jrn"));
    EXPECT_FALSE(k.istnieje("Dane/ZmianaFormyOpodatkowania.jrn"));
    EXPECT_EQ(rozmowca.ile("Nie dokończono przerwanego usuwania dokumentu FV 01 (ABC)"), 1);
    EXPECT_TRUE(k.istnieje("Dane/UsuwanieDokumentu.odlozony-1.jrn"));
    EXPECT_FALSE(k.istnieje("Dane/PrzenoszenieDokumentu-0123456789abcdef.jrn"));
    // The data are back before the year is chosen, so no new company is begun.
    const auto kroki = przebieg();
    EXPECT_FALSE(ma(kroki, "PierwszyStart"));
    const auto przed = [&](const std::string& a, const std::string& b) {
        return std::find(kroki.begin(), kroki.end(), a) < std::find(kroki.begin(), kroki.end(), b);
    };
    EXPECT_TRUE(przed("BackDown:dokonczPrzerwane", "Indeksowanie"));
    EXPECT_TRUE(przed("Kontrahent:dokonczPrzerwanaZmianeNazwy", "glowna petla"));
    EXPECT_TRUE(przed("FunkcjeKsiegowe:dokonczPrzerwaneUsuwanie", "glowna petla"));
    EXPECT_TRUE(przed("FunkcjeKsiegowe:dokonczPrzerwanePrzenoszenie", "glowna petla"));
    EXPECT_TRUE(przed("DopisanieWierszyDokumentu:dokonczPrzerwane", "glowna petla"));
    EXPECT_TRUE(przed("EdycjaWspolnikow:dokonczPrzerwanyZapis", "glowna petla"));
    EXPECT_TRUE(przed("ZmianaFormyOpodatkowania:dokonczPrzerwana", "glowna petla"));
}

// An office workstation: the company's archive in the office folder is taken out at start
// with "-f", worked on in the working copy, and returned whole at the end.
TEST_F(Program, AnOfficeCompanyIsTakenOutOfItsArchiveAndReturnedAtTheEnd)
{
    KatalogProgramuTestowy k;
    // The office keeps the company as one archive.
    const std::string archiwum = archiwumBiuraKwiatka(k);
    const std::string blokada = k.tmp("Biura/Kwiatek.lck");

    oknoGlowne();
    std::string tytul, korzen, uuid;
    uzytkownik.potem("praca w kopii roboczej", [&] {
        tytul = glowne()->windowTitle().toStdString();
        korzen = Z::pobierz("KatalogKorzenia").jakoTekst();
        if (auto l = LockFile::load(blokada)) uuid = l->uuid;
        QFile notatka(QString::fromStdString(korzen + "Notatka.txt"));
        notatka.open(QIODevice::WriteOnly);
        notatka.write("zapisane w biurze");
        return true;
    });
    zakoncz();
    EXPECT_EQ(uruchom({"-f", archiwum}), 0);
    EXPECT_EQ(kodKonca, 0);
    EXPECT_NE(tytul.find("dla firmy Kwiaciarnia Kwiatek Jan Kowalski"), std::string::npos) << tytul;
    EXPECT_EQ(korzen, k.sciezka("BiuroLokalne/Kwiatek/"));
    EXPECT_FALSE(uuid.empty()) << "the lock beside the archive during the run";
    // Returned: the archive holds the work, the working copy and the lock are gone.
    const auto kroki = przebieg();
    EXPECT_TRUE(ma(kroki, "Biuro:checkIn"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(korzen)));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(blokada)));
    const auto wpisy = TESTZIP(archiwum);
    EXPECT_NE(std::find(wpisy.begin(), wpisy.end(), "Notatka.txt"), wpisy.end());
    const std::string rok = std::to_string(QDate::currentDate().year());
    EXPECT_NE(std::find(wpisy.begin(), wpisy.end(), rok + "/FIRMA.DBF"), wpisy.end());
}

// An office archive that holds another company's data by the end of the run (another company's
// archive put in its place at the office) never takes the working copy: the check-in says whose
// data and whose archive, the archive stays as it is and the work stays on this computer.
TEST_F(Program, AnOfficeCheckInNeverWritesOverAnotherCompanysArchive)
{
    KatalogProgramuTestowy k;
    const std::string archiwum = archiwumBiuraKwiatka(k);
    // Another company's archive: its year's company table names that company.
    const std::string rok = std::to_string(QDate::currentDate().year());
    const std::filesystem::path inna = k.tmp("Inna");
    std::filesystem::create_directories(inna / rok);
    TabelaDbf::utworz(inna / rok / "FIRMA.DBF", {{"NAZWASKR", 'C', 40, 0}, {"NIP", 'C', 20, 0}});
    {
        auto t = TabelaDbf::otworz(inna / rok / "FIRMA.DBF", TrybOtwarcia::Wylaczny);
        std::vector<char> rekord = t->pustyRekord();
        t->ustawWartosc(rekord.data(), t->pozycjaPola("NAZWASKR"), Wartosc("Inna"));
        t->ustawWartosc(rekord.data(), t->pozycjaPola("NIP"), Wartosc("5250000009"));
        t->odblokujRekord(t->dopiszRekord(rekord.data(), &rekord), &rekord);
    }
    TabelaDbf::zamknijNieuzywane();
    const std::string obce = k.tmp("obce.zip");
    ZIP(obce, inna, FormatArchiwum::Zip);

    std::string korzen;
    oknoGlowne();
    uzytkownik.potem("praca w kopii roboczej, a w biurze archiwum innej firmy", [&] {
        korzen = Z::pobierz("KatalogKorzenia").jakoTekst();
        QFile notatka(QString::fromStdString(korzen + "Notatka.txt"));
        notatka.open(QIODevice::WriteOnly);
        notatka.write("praca");
        std::filesystem::copy_file(obce, archiwum, std::filesystem::copy_options::overwrite_existing);
        return true;
    });
    const std::string odmowa =
        "Na tym komputerze w folderze \"" + k.sciezka("BiuroLokalne/Kwiatek") + "\" są dane firmy ";
    rozmowca.regula(odmowa, {});
    zakoncz();
    EXPECT_EQ(uruchom({"-f", archiwum}), 0);
    ASSERT_EQ(rozmowca.ile(odmowa), 1) << testing::PrintToString(rozmowca.pokazane);
    for (const auto& t : rozmowca.pokazane)
        if (t.rfind(odmowa, 0) == 0) {
            EXPECT_NE(t.find("zawiera dane firmy Inna, NIP 5250000009, więc dane nie zostały w nim zapisane."),
                      std::string::npos)
                << t;
        }
    const auto bajty = [](const std::string& p) {
        QFile f(QString::fromStdString(p));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    EXPECT_EQ(bajty(archiwum), bajty(obce));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(korzen + "Notatka.txt")));
}

// A first start whose restore is cancelled ends the program with code 1 and says why.
TEST_F(Program, ACancelledRestoreAtTheFirstStartSaysWhyTheProgramEnds)
{
    KatalogProgramuTestowy k;
    const std::string powod = "Nie przywrócono danych z archiwum. Program zostanie zamknięty.";
    rozmowca.regula(powod, {});
    uzytkownik.potem("Mam archiwum", [] {
        if (auto* pytanie = widoczne<QMessageBox>()) {
            for (QAbstractButton* b : pytanie->buttons())
                if (b->text() == QString::number(QDate::currentDate().year())) b->click();
            return false;
        }
        auto* okno = widoczne<PierwszyStart>();
        if (okno == nullptr || przycisk(okno, "   Mam archiwum") == nullptr) return false;
        przycisk(okno, "   Mam archiwum")->nacisnij();
        return true;
    });
    uzytkownik.potem("Anuluj w oknie przywracania", [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->windowTitle() != BackDown::TYTUL) continue;
            for (auto* b : w->findChildren<QPushButton*>())
                if (b->text() == "Anuluj") QTimer::singleShot(0, b, [b] { b->click(); });
            return true;
        }
        return false;
    });
    EXPECT_EQ(uruchom(), 1);
    EXPECT_EQ(rozmowca.ile(powod), 1);
    EXPECT_TRUE(ma(przebieg(), "BackDown"));
}

// An office company whose entry was left unfinished (the new-company editor closed without a
// save) goes back to the office archive with nothing lost, and the next check-out offers to
// finish it before the main window: the name typed then is the window's company.
TEST_F(Program, AnUnfinishedOfficeCompanyIsOfferedToBeFinishedAtTheNextCheckOut)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    QDir().mkpath(QString::fromStdString(k.tmp("Biura")));
    const std::string archiwum = k.tmp("Biura/Nowa.zip");
    const std::string pytanie = "Wprowadzanie danych firmy \"Nowa\" nie zostało dokończone.";

    uzytkownik.potem("edytor nowej firmy zamknięty bez zapisu", [this] {
        auto* e = edytorNowejFirmy();
        if (e == nullptr) return false;
        // The form's starting values count as changes: they are not saved.
        rozmowca.regula("Dane zostały zmienione. Czy chcesz zapisać zmiany?", {false});
        EXPECT_TRUE(e->anuluj());
        return true;
    });
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom({"-f", archiwum}), 0);
    EXPECT_EQ(rozmowca.ile(pytanie), 0);
    const std::string rok = std::to_string(QDate::currentDate().year());
    {
        // Checked in whole: the year's tables are in the office archive.
        const auto wpisy = TESTZIP(archiwum);
        EXPECT_NE(std::find(wpisy.begin(), wpisy.end(), rok + "/FIRMA.DBF"), wpisy.end());
    }

    // The next check-out: the answer "no" goes on to the main window as it is.
    bool dokonczyc = false;
    rozmowca.najpierw = [&](const Komunikat& kom) -> std::optional<Odpowiedz> {
        if (kom.tekst.rfind(pytanie, 0) != 0) return std::nullopt;
        return Odpowiedz{dokonczyc};
    };
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom({"-f", archiwum}), 0);
    EXPECT_EQ(rozmowca.ile(pytanie), 1);

    // "Yes" opens the new-company editor; the saved name is the main window's company.
    dokonczyc = true;
    std::string tytulEdytora, tytul;
    uzytkownik.potem("dokończenie danych firmy", [&] {
        auto* e = edytorNowejFirmy();
        if (e == nullptr) return false;
        tytulEdytora = e->windowTitle().toStdString();
        e->Pole[1]->ustawDana(Wartosc("Nowa"));
        e->Pole[2]->ustawDana(Wartosc("Nowa Firma Anna Nowak"));
        e->Pole[3]->ustawDana(Wartosc(NIP_FIRMY));
        EXPECT_TRUE(e->zapisz());
        return true;
    });
    // A natural person's company goes on to the owner's data, as after a first start.
    uzytkownik.potem("dane właściciela po dokończeniu", [&] {
        auto* e = widoczne<EdycjaWspolnikow>();
        if (e == nullptr) return false;
        e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Nowak"));
        e->Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc("Anna"));
        e->Pole[EdycjaWspolnikow::PESEL]->ustawDana(Wartosc(PESEL_WLASCICIELA));
        e->Pole[EdycjaWspolnikow::NIP]->ustawDana(Wartosc(NIP_WLASCICIELA));
        EXPECT_TRUE(e->zapisz());
        tytul = glowne()->windowTitle().toStdString();
        return true;
    });
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom({"-f", archiwum}), 0);
    EXPECT_EQ(rozmowca.ile(pytanie), 2);
    EXPECT_NE(tytulEdytora.find(EdycjaFirmy::TYTUL_NOWEJ_FIRMY), std::string::npos) << tytulEdytora;
    EXPECT_NE(tytul.find("dla firmy Nowa Firma Anna Nowak"), std::string::npos) << tytul;

    // Finished: the next check-out asks nothing.
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom({"-f", archiwum}), 0);
    EXPECT_EQ(rozmowca.ile(pytanie), 2);
}

// The cloud mode: the company's data come from the portal at start with "-c" and go back to it
// at the end, the working copy removed.
TEST_F(Program, TheCloudCompanyComesFromThePortalAndGoesBackAtTheEnd)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pierwszyStart();
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom(), 0);
    testy::PrzywrocPortal przywroc;
    const auto portal = testy::PortalTestowy::zainstaluj();
    portal->wgraj(k.sciezka("Dane"));

    oknoGlowne();
    std::string tytul, korzen;
    uzytkownik.potem("praca w kopii roboczej", [&] {
        tytul = glowne()->windowTitle().toStdString();
        korzen = Z::pobierz("KatalogKorzenia").jakoTekst();
        QFile notatka(QString::fromStdString(korzen + "Notatka.txt"));
        notatka.open(QIODevice::WriteOnly);
        notatka.write("zapisane w chmurze");
        return true;
    });
    zakoncz();
    EXPECT_EQ(uruchom({"-c"}), 0);
    EXPECT_EQ(kodKonca, 0);
    EXPECT_NE(tytul.find("dla firmy Kwiaciarnia Kwiatek Jan Kowalski"), std::string::npos) << tytul;
    EXPECT_EQ(korzen, k.sciezka("DaneLokalne/"));
    EXPECT_EQ(portal->pobrania, 1);
    EXPECT_EQ(portal->zwroty, std::vector<bool>{true});
    EXPECT_FALSE(k.istnieje("DaneLokalne"));
    const auto wpisy = TESTZIP(portal->archiwum());
    EXPECT_NE(std::find(wpisy.begin(), wpisy.end(), "Notatka.txt"), wpisy.end());
    const std::string rok = std::to_string(QDate::currentDate().year());
    EXPECT_NE(std::find(wpisy.begin(), wpisy.end(), rok + "/FIRMA.DBF"), wpisy.end());
}

TEST_F(Program, EveryBuiltInToolbarRowResolvesOrIsHidden)
{
    zainstalujUslugiProgramu();
    struct Przypadek {
        const char* funkcja;
        bool zbudowana;
    };
    const Przypadek przypadki[] = {
        {"Dane firmy", true},
        {"Dane właściciela", true},
        {"Wspólnicy", true},
        {"Dokumenty wprowadzone", false},
        {"Dokumenty zaksięgowane", false},
        {"Faktury", false},
        {"Dokumenty magazynowe", false},
        {"Kartoteka towarów", false},
        {"Zakończ okres księgowy", true},
        {"Rozliczenie roczne", true},
        {"Stawki VAT", true},
        {"Edycja skali podatkowej", true},
        {"Edycja stawek ryczałtu", true},
        {"Osoby uprawnione do wystawiania faktur", true},
        {"Skróty klawiszowe", true},
        {"Załóż nowy rok", true},
        {"Usuń rok księgowy", true},
        {"Indeksowanie bazy danych", true},
        {"Naprawa bazy danych", true},
        {"Przywracanie stanów magazynowych", true},
        {"Kopia bezpieczeństwa", true},
        {"Przywracanie kopii bezpieczeństwa", true},
        {"Opcje programu", true},
    };
    const auto wbudowane = wbudowaneFunkcjePaska();
    ASSERT_EQ(wbudowane.size(), std::size(przypadki)) << "every built-in row has its case";
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.funkcja);
        const auto f = wbudowanaFunkcjaPaska(p.funkcja);
        ASSERT_TRUE(f);
        EXPECT_EQ(funkcjaPaskaDostepna(f->makro), p.zbudowana) << f->makro;
    }
    // The fixed part's names: the period dialog and the year switch it goes through.
    EXPECT_TRUE(RejestrKlas::instancja().istnieje("ZmienMiesiac"));
    EXPECT_TRUE(RejestrKlas::instancja().istnieje("EdycjaFirmy"));
    EXPECT_TRUE(RejestrKlas::instancja().istnieje("NowyRok"));
    EXPECT_TRUE(RejestrKlas::instancja().maMetodeKlasy("Okno", "uruchomZPaskaNarzedzi"));
}

// The accounting classes that other modules reach by name, and the tax-books classes that
// the year revenue asks by name, are there once the program has installed its services.
TEST_F(Program, AccountingClassesCalledByNameAreRegistered)
{
    zainstalujUslugiProgramu();
    const std::pair<const char*, const char*> metody[] = {
        {"FunkcjeKsiegowe", "kolumnaKsiazki"},
        {"FunkcjeKsiegowe", "przychodRoku"},
        {"FunkcjeKsiegowe", "typDokumentu"},
        {"FunkcjeKsiegowe", "wartoscKsiegowa"},
        {"FunkcjeKsiegowe", "ov"},
        {"FunkcjeKsiegowe", "wartoscZobowiazanIWierzytelnosciZmniejszajacychPodstawe"},
        {"FunkcjeKsiegowe", "dotyczyOkresuZamknietego"},
        {"EwidencjaVat", "miesiacVat"},
        {"KontoKsiegowe", "najemPrywatny"},
        {"KsiegowanieAutomatyczne", "ksiegowanie"},
        {"SprawdzDuplikat", "identyfikatorDuplikatu"},
        {"NumerDokumentu", "normalizuj"},
        {"FunkcjeZalacznikowDokumentowKsiegowych", "identyfikator"},
        {"EwidencjaPrzychodow", "przychodZaOkres"},
        // the settlement module's calls: schedules, due dates, payments, the all-years run
        {"FunkcjeRozliczenia", "przygotujTerminarzZobowiazanWPamieci"},
        {"FunkcjeRozliczenia", "przygotujTerminarzNaleznosciWPamieci"},
        {"FunkcjeRozliczenia", "obliczTerminZaplaty"},
        {"FunkcjeRozliczenia", "opoznienie"},
        {"FunkcjeRozliczenia", "colorBlock"},
        {"FunkcjeRozliczenia", "wprowadzZaplateDoDokumentu"},
        {"FunkcjeRozliczenia", "aktualizujZaplaconoWszystkichDokumentow"},
        {"FunkcjeKSeF", "moznaWystawicPZ"},
    };
    for (const auto& [klasa, metoda] : metody)
        EXPECT_TRUE(RejestrKlas::instancja().maMetodeKlasy(klasa, metoda)) << klasa << ":" << metoda;
    EXPECT_NE(znajdzFunkcje("BLOKPOLAR"), nullptr); // the settlement browsers' column blocks
    EXPECT_TRUE(RejestrKlas::instancja().utworz("DochodRocznyObliczenia"));
    EXPECT_TRUE(RejestrKlas::instancja().utworz("SprawdzDuplikat"));
}

// The warehouse module, in a running program, reaches the document periphery by name: the
// correction documents, the print attributes with the e-invoice extension reader it finds by
// name, and the bank accounts of an invoice filled into its own array.
TEST_F(Program, WarehousePeripheryAnswersByNameInARunningProgram)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pierwszyStart();
    oknoGlowne();
    std::vector<Wartosc> wyniki;
    Tablica konta;
    uzytkownik.potem("magazyn", [&] {
        for (const char* w : {"FunkcjeMagazynu():korekta('KFA')", "FunkcjeMagazynu():typKorekty(2)",
                              "FunkcjeMagazynu():oryginalKopia()",
                              "LEN(KSeFEX():forID('RozliczenieObciazenia'):loadKSeFNode("
                              "'<a><RozliczenieObciazenia><Kwota>5</Kwota></RozliczenieObciazenia></a>'))",
                              "FunkcjeMagazynu():fakturaKoncowa(2000, 'FA ', 0, 1)"})
            wyniki.push_back(Wyrazenie::kompiluj(w)->oblicz());
        const Wartosc lista = Wartosc(Tablica{});
        const Wartosc a[] = {lista, Wartosc("PLN"), Wartosc("B"), Wartosc("12 3456")};
        RejestrKlas::instancja().wywolaj("FunkcjeMagazynu", "DodajDomyslneKontaBankoweDlaFaktury", Argumenty(a));
        konta = *lista.tablica();
        return true;
    });
    zakoncz();
    ASSERT_EQ(uruchom(), 0);
    ASSERT_EQ(wyniki.size(), 5u);
    EXPECT_TRUE(wyniki[0].jestLogiczna() && wyniki[0].logiczna());
    EXPECT_EQ(wyniki[1].jakoTekst(), "Korekta skutkująca w dacie wystawienia faktury korygującej");
    EXPECT_EQ(wyniki[2].jakoTekst(), "Oryginał/Kopia");
    EXPECT_DOUBLE_EQ(wyniki[3].jakoLiczba(), 1);
    EXPECT_TRUE(wyniki[4].jestLogiczna() && !wyniki[4].logiczna());
    ASSERT_EQ(konta.size(), 1u);
    EXPECT_EQ((*konta[0].tablica())[0].jakoTekst(), "12 3456");
}

// The fixed-asset module reaches the depreciation, document-number and document classes by
// name once the program has installed its services.
TEST_F(Program, FixedAssetClassesCalledByNameAreRegistered)
{
    zainstalujUslugiProgramu();
    const std::pair<const char*, const char*> metody[] = {
        {"FunkcjeAmortyzacji", "przelicz"},
        {"FunkcjeAmortyzacji", "dataZakonczeniaAmortyzacji"},
        {"FunkcjeAmortyzacji", "WartoscInwentarzowa"},
        {"FunkcjeAmortyzacji", "limitDeMinimis"},
        {"NumerDokumentuSrodkaTrwalego", "zrob"},
        {"NumerDokumentuSrodkaTrwalego", "walidujFormat"},
        {"FunkcjeSrodkowTrwalych", "kluczDokumentu"},
        {"FunkcjeSrodkowTrwalych", "informacjeODokumencieSprzedazy"},
    };
    for (const auto& [klasa, metoda] : metody)
        EXPECT_TRUE(RejestrKlas::instancja().maMetodeKlasy(klasa, metoda)) << klasa << ":" << metoda;
}

// The warehouse module and the registers reach the cross-links, the goods, the attachment
// identifiers and the finder windows by name once the program has installed its services.
TEST_F(Program, WarehousePeripheryClassesCalledByNameAreRegistered)
{
    zainstalujUslugiProgramu();
    const std::pair<const char*, const char*> metody[] = {
        {"FunkcjeMagazynu", "wyszukajTowar"},
        {"FunkcjeMagazynu", "wyszukajDokumentKsiegowy"},
        {"FunkcjeMagazynu", "wyszukajDokumentMagazynowy"},
        {"FunkcjeMagazynu", "wyszukajDokumentKsiegowyDlaBiezacegoDokumentu"},
        {"FunkcjeMagazynu", "ustawKSeFWZaksiegowanymDokumencie"},
        {"FunkcjeZalacznikowDokumentowMagazynowych", "identyfikator"},
        {"FunkcjeZalacznikowDokumentowMagazynowych", "obiekt"},
        {"Towar", "znajdz"},
        {"Towar", "cenaZaJednostkeGlowna"},
        {"WyszukajDokument", "pokaz"},
        {"WyszukajDokumentMagazynowy", "wyszukaj"},
        {"WyszukajDokumentMagazynowy", "wybierz"},
        {"WyszukajTowar", "wyszukaj"},
        {"WyszukajTowar", "wybierz"},
    };
    for (const auto& [klasa, metoda] : metody)
        EXPECT_TRUE(RejestrKlas::instancja().maMetodeKlasy(klasa, metoda)) << klasa << ":" << metoda;
    EXPECT_TRUE(RejestrKlas::instancja().istnieje("WyborDokumentSprzedazy"));
    EXPECT_EQ(RejestrKlas::instancja()
                  .wywolaj("Towar", "znajdzJednostekMiary", std::vector<Wartosc>{Wartosc("MLEKO 6x0,5l")})
                  .tablica()
                  ->front()
                  .jakoLiczba(),
              3);
}

} // namespace

namespace {

// The program's start makes a file-size limit (RLIMIT_FSIZE) an error like a full disk: an
// append that meets it is refused with a Polish reason and the table keeps every byte, where
// the system's signal would have ended the program. The start is run with no screen, so it ends
// at once, having set up what it sets up first.
TEST(ProgramSygnaly, AFileSizeLimitIsAnErrorAndTheProgramLives)
{
    const auto bajty = [](const std::filesystem::path& plik) {
        std::ifstream in(plik, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // (What the child says comes after the append: nothing when the signal ended it there.)
    const std::string opis = testy::tekstZDziecka([&] {
        for (const char* z : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            ::unsetenv(z);
        std::FILE* bledy = std::freopen("/dev/null", "w", stderr);
        (void)bledy;
        char nazwa[] = "Jx";
        char* argv[] = {nazwa, nullptr};
        std::string w = "start " + std::to_string(start(1, argv)) + "\n";
        QTemporaryDir katalog;
        const std::filesystem::path p = katalog.path().toStdString() + "/TOWARY.DBF";
        TabelaDbf::utworz(p, {{"NAZWA", 'C', 20, 0}});
        const std::string przed = bajty(p);
        if (OTWORZZBIOR(p.string()) <= 0) throw std::runtime_error("open");
        struct rlimit r {};
        r.rlim_cur = r.rlim_max = std::filesystem::file_size(p);
        ::setrlimit(RLIMIT_FSIZE, &r);
        try {
            RECAPPEND();
            w += "dopisano\n";
        } catch (const BladWykonania& e) {
            w += std::string("odmowa: ") + e.what() + "\n";
        }
        ZAMKNIJZBIOR();
        PULAZBIOROW().zamknijWszystkie();
        if (bajty(p) != przed) w += "tabela zmieniona\n";
        return w;
    });
    EXPECT_NE(opis.find("odmowa: Błąd zapisu pliku bazy danych"), std::string::npos) << opis;
    EXPECT_NE(opis.find("plik przekroczył największy rozmiar dozwolony dla tego programu"), std::string::npos) << opis;
    EXPECT_EQ(opis.find("tabela zmieniona"), std::string::npos) << opis;
}

// F1 and the Help menu open the manual shipped beside the program, at the page of the window in
// front; a manual that is not there is said. The maker's address is one setting that the menu
// opens and the update notice names.
TEST(ProgramUslugi, F1OpensTheManualAtTheWindowsPageAndTheMakersAddressIsOneSetting)
{
    KatalogProgramuTestowy k;
    // The manual is a window: the program's application is there, as in every run with a screen.
    int argc = 1;
    char nazwa[] = "shell_program_testy";
    char* argv[] = {nazwa, nullptr};
    std::optional<QApplication> aplikacja;
    if (QCoreApplication::instance() == nullptr) aplikacja.emplace(argc, argv);
    zainstalujUslugiProgramu();
    Z::ustaw("KatalogProgramu", k.sciezka() + "/");
    Z::ustaw("oInstrukcja", Wartosc(ObiektPtr(std::make_shared<Instrukcja>())));
    SkrotyKlawiszowe::ustawWlaczone(true);
    {
        // Not installed: said, never a silent key.
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie można otworzyć instrukcji programu: brak pliku " + Instrukcja::plik() +
                               ". Zainstaluj program ponownie.");
        EXPECT_TRUE(SkrotyKlawiszowe::obsluz(KLAWISZ_F1));
        EXPECT_EQ(Instrukcja::pokazanaStrona(), "");
    }
    QDir().mkpath(QString::fromStdString(k.sciezka("Instrukcja")));
    ASSERT_TRUE(QFile::copy(JX_ZRODLA "/outside/pomoc/Instrukcja.txt", QString::fromStdString(Instrukcja::plik())));
    {
        testy::SkryptowanyRozmowca r;
        EXPECT_TRUE(SkrotyKlawiszowe::obsluz(KLAWISZ_F1));
        EXPECT_EQ(Instrukcja::pokazanaStrona(), "Okno główne");
        // A window of the program in front: its own page, by the menu as by the key.
        auto* okno = new OknoNormalne;
        okno->init({320, 200}, "Stawki VAT");
        okno->pokaz();
        okno->activateWindow();
        okno->setFocus();
        QApplication::processEvents();
        if (QApplication::focusWidget() == okno) {
            otworzInstrukcje();
            EXPECT_EQ(Instrukcja::pokazanaStrona(), "Stawki VAT");
        }
        okno->destroy();
        // The topic a link opens the manual at.
        Instrukcja w("sprzedaz/dokumenty/ksef.html");
        EXPECT_EQ(Instrukcja::pokazanaStrona(), "Numery KSeF faktur");
        Instrukcja::resetuj();
    }
    Z::ustaw("oInstrukcja", Wartosc());
    SkrotyKlawiszowe::ustawWlaczone(false);

    Ustawienia::ustawKatalog(k.sciezka("Ustawienia"));
    EXPECT_EQ(adresStronyProducenta(), "https://www.velmory.pl/");
    EXPECT_EQ(adresDoTekstu(adresStronyProducenta()), "www.velmory.pl");
    k.utworzPlik("Ustawienia/Ustawienia.ini", "[Program]\nAdresStrony=https://example.com/jx/\n");
    Ustawienia::zapomnij();
    EXPECT_EQ(adresStronyProducenta(), "https://example.com/jx/");
    EXPECT_EQ(adresDoTekstu(adresStronyProducenta()), "example.com/jx");
    Ustawienia::ustawKatalog("");
}

} // namespace

namespace {

// Every item of the main menu and of the side panel's functional menu does something the
// user sees: a window opens, a message says what happened or that the function is not
// available, or the browser is asked for a page. None is a silent no-op.
TEST_F(Program, EveryMenuItemDoesSomethingVisible)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    QFile::copy(JX_POPRAWKI, QString::fromStdString(k.sciezka("Poprawki.text")));
    // The manual and the licence texts as the build ships them beside the program.
    QDir().mkpath(QString::fromStdString(k.sciezka("Instrukcja")));
    QFile::copy(JX_ZRODLA "/outside/pomoc/Instrukcja.txt", QString::fromStdString(k.sciezka("Instrukcja/Instrukcja.txt")));
    QDir().mkpath(QString::fromStdString(k.sciezka("Licencje")));
    for (const QFileInfo& f : QDir(JX_ZRODLA "/shell/licencje").entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), QString::fromStdString(k.sciezka("Licencje/" + f.fileName().toStdString())));
    std::vector<std::string> niedostepne;
    rozmowca.regula("Funkcja \"", {}, [&] { niedostepne.push_back(rozmowca.pokazane.back()); });
    // The sub-register dialog asks to switch sub-registers on first.
    rozmowca.regula(podstawy::Ewidencje::TEKST_AKTYWACJI, {false, false});
    // The repair of a sound database says so; the stock rebuild asks first (no).
    rozmowca.regula(Naprawianie::BRAK_BLEDOW, {});
    rozmowca.regula("Zamierzasz przywrócić stany magazynowe", {false, false});
    // An editor closed untouched asks about changes only when it offers values not stored.
    std::string biezaca;
    std::vector<std::string> zmienione;
    rozmowca.regula(OknoEdycji::TEKST_ZMIAN, {false, false}, [&] { zmienione.push_back(biezaca); });
    // A window shown and closed again within the item's own work (a progress window) counts.
    struct Pokazane : QObject {
        int ile = 0;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) ++ile;
            return false;
        }
    } pokazane;
    pierwszyStart();
    oknoGlowne();
    struct Pozycja {
        QString menu; // empty: the functional menu, tekst its path
        QString tekst;
    };
    std::vector<std::string> funkcyjne, zMagazynem;
    std::vector<Pozycja> pozycje;
    std::vector<std::string> nieme;
    std::vector<std::string> strony;
    std::vector<std::string> tytuly;
    uzytkownik.potem("pozycje menu", [&] {
        zamknijPowiadomienia();
        // Removed with the program's application at its end.
        QCoreApplication::instance()->installEventFilter(&pokazane);
        // The window menu's tools act on the open windows and are enabled only with some.
        for (QAction* m : glowne()->MenuBar()->actions())
            if (m->menu() != nullptr && m->text() != "&Okna")
                for (QAction* a : m->menu()->actions())
                    if (!a->isSeparator() && a->isEnabled() && a->text() != "&Zakończ" && !a->isCheckable())
                        pozycje.push_back({m->text(), a->text()});
        glowne()->grab().save(testy::plikObrazu("jx-menu-funkcyjne.png"));
        // Qt's own texts speak Polish where the system holds the translation, and every
        // toolbar button has a name a screen reader says.
        if (QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_pl.qm")) {
            QDialogButtonBox przyciski(QDialogButtonBox::Cancel);
            EXPECT_EQ(przyciski.buttons().front()->text().remove('&').toStdString(), "Anuluj");
        }
        for (QAbstractButton* b : glowne()->findChildren<QAbstractButton*>()) {
            if (qobject_cast<QToolBar*>(b->parentWidget()) != nullptr) {
                EXPECT_FALSE(b->accessibleName().isEmpty()) << b->toolTip().toStdString();
            }
        }
        // The numbering question's "Tak" has its options page to open.
        const auto stronyOpcji = OknoEdycjiOpcji::strony();
        EXPECT_NE(std::find(stronyOpcji.begin(), stronyOpcji.end(), OknoEdycjiOpcji::STRONA_NUMERACJI),
                  stronyOpcji.end());
        // The functional menu's entries, every one with its own keys.
        for (const std::string& sciezka : glowne()->oMenuFunkcyjne()->sciezki()) {
            funkcyjne.push_back(sciezka);
            pozycje.push_back({QString(), QString::fromStdString(sciezka)});
            EXPECT_FALSE(glowne()->oMenuFunkcyjne()->skrot(sciezka).empty()) << sciezka;
        }
        // The browser is the platform's: here the test records the page asked for.
        ustawOtwieranieStron([&](const std::string& adres) {
            strony.push_back(adres);
            return true;
        });
        return true;
    });
    // One item after another: pressed from the event loop (its window may wait in a loop of
    // its own), then the answer looked for and the windows it opened closed.
    struct Stan {
        std::size_t komunikaty = 0;
        std::size_t strony = 0;
        int pokazane = 0;
        QWidgetList okna;
        QElapsedTimer czas;
    };
    auto stan = std::make_shared<Stan>();
    for (std::size_t i = 0; i < 40; ++i) {
        uzytkownik.potem("pozycja menu", [&, i, stan] {
            if (i >= pozycje.size()) return true;
            stan->komunikaty = rozmowca.pokazane.size();
            stan->strony = strony.size();
            stan->okna.clear();
            for (QWidget* w : QApplication::allWidgets())
                if (w->isVisible()) stan->okna.push_back(w);
            stan->czas.start();
            stan->pokazane = pokazane.ile;
            biezaca = pozycje[i].tekst.toStdString();
            if (pozycje[i].menu.isEmpty()) {
                const std::string sciezka = pozycje[i].tekst.toStdString();
                QTimer::singleShot(0, glowne(), [sciezka] { glowne()->oMenuFunkcyjne()->uruchom(sciezka); });
                return true;
            }
            QAction* a = pozycjaMenu(glowne(), pozycje[i].menu, pozycje[i].tekst);
            EXPECT_NE(a, nullptr) << pozycje[i].tekst.toStdString();
            if (a != nullptr) QTimer::singleShot(0, a, [a] { a->trigger(); });
            return true;
        });
        uzytkownik.potem("odpowiedź pozycji", [&, i, stan] {
            if (i >= pozycje.size()) return true;
            std::vector<QWidget*> nowe;
            for (QWidget* w : QApplication::allWidgets())
                if (w->isVisible() && !stan->okna.contains(w) && (w->isWindow() || dynamic_cast<OknoNormalne*>(w)))
                    nowe.push_back(w);
            const bool widac =
                rozmowca.pokazane.size() > stan->komunikaty || strony.size() > stan->strony || !nowe.empty() ||
                pokazane.ile > stan->pokazane;
            if (!widac && stan->czas.elapsed() < 1000) return false;
            if (!widac) nieme.push_back(pozycje[i].tekst.toStdString());
            for (QWidget* w : nowe) {
                // A progress window is no window of the user's to read about.
                if (dynamic_cast<const OknoOczekiwania*>(w) != nullptr) continue;
                const auto* o = dynamic_cast<const OknoNormalne*>(w);
                tytuly.push_back(o != nullptr ? o->title() : w->windowTitle().toStdString());
            }
            for (QWidget* w : nowe) w->close();
            return true;
        });
    }
    uzytkownik.potem("menu firmy z magazynem", [&] {
        // The menu as the main window builds it for a company whose warehouse library answers.
        firma()->gospodarkaMagazynowa = Wartosc(true);
        glowne()->oMenuFunkcyjne()->ustawPozycje(pozycjeMenuFunkcyjnego());
        zMagazynem = glowne()->oMenuFunkcyjne()->sciezki();
        firma()->gospodarkaMagazynowa = Wartosc();
        glowne()->oMenuFunkcyjne()->ustawPozycje(pozycjeMenuFunkcyjnego());
        return true;
    });
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(pozycje.size(), 12u + funkcyjne.size());
    // No editor asks: the lump-sum editor over the new year's row that holds no rates yet shows
    // the built-in ones, which are not the user's change.
    EXPECT_EQ(zmienione, std::vector<std::string>{}) << "asked about changes never made";
    EXPECT_TRUE(nieme.empty()) << "silent: " << ::testing::PrintToString(nieme);
    // Every item leads somewhere: none answers that it is not there yet.
    EXPECT_EQ(niedostepne, std::vector<std::string>{});
    // The manual has a page for every window the menus open.
    std::ifstream instrukcja(JX_ZRODLA "/outside/pomoc/Instrukcja.txt", std::ios::binary);
    const std::string tekst{std::istreambuf_iterator<char>(instrukcja), std::istreambuf_iterator<char>()};
    const auto stronyInstrukcji = Instrukcja::strony(tekst);
    EXPECT_GT(tytuly.size(), 20u);
    for (const std::string& tytul : tytuly)
        EXPECT_GE(Instrukcja::stronaTematu(stronyInstrukcji, tytul), 0) << "no page of the manual for " << tytul;
    // Every window the functional menu opens is there, in its group.
    for (const char* sciezka :
         {"Kartoteki i ustawienia/Firma/Dane firmy", "Kartoteki i ustawienia/Firma/Dane właściciela",
          "Kartoteki i ustawienia/Firma/Wspólnicy", "Kartoteki i ustawienia/Firma/Osoby uprawnione do wystawiania faktur",
          "Kartoteki i ustawienia/Podatki/Stawki VAT", "Kartoteki i ustawienia/Podatki/Edycja skali podatkowej",
          "Kartoteki i ustawienia/Podatki/Edycja stawek ryczałtu", "Księgowość/Zmień okres księgowy",
          "Administracja/Załóż nowy rok", "Administracja/Usuń rok księgowy", "Administracja/Kopia bezpieczeństwa",
          "Administracja/Przywracanie kopii bezpieczeństwa", "Administracja/Naprawa bazy danych",
          "Administracja/Ustawienia/Opcje",
          "Administracja/Ustawienia/Skróty klawiszowe", "Administracja/Ustawienia/Pasek narzędzi"})
        EXPECT_NE(std::find(funkcyjne.begin(), funkcyjne.end(), sciezka), funkcyjne.end()) << sciezka;
    // The company keeps no warehouse: nothing of the warehouse is offered, until it keeps one.
    const std::string stany = "Administracja/Przywracanie stanów magazynowych";
    EXPECT_EQ(std::find(funkcyjne.begin(), funkcyjne.end(), stany), funkcyjne.end());
    EXPECT_NE(std::find(zMagazynem.begin(), zMagazynem.end(), stany), zMagazynem.end());
    EXPECT_EQ(strony, std::vector<std::string>{adresStronyProducenta()});
}

} // namespace

namespace {

// The two lists open from their toolbar rows; a shortcut stored in the year's SKROTY runs
// its function when its key is pressed in the main window, and one naming a function the
// program does not have is refused with the shortcut's message.
TEST_F(Program, ListsOpenFromTheToolbarAndAStoredShortcutRunsItsFunction)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pierwszyStart();
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom(), 0);

    // The user's shortcuts, as the editor stores them.
    const std::string rok = std::to_string(QDate::currentDate().year());
    {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(k.sciezka("Dane/" + rok + "/SKROTY.DBF")));
        const std::vector<std::tuple<const char*, int, const char*, const char*>> skroty = {
            {"F5", 65652, "Dane firmy", "EdycjaFirmy():new()"}, {"F7", 65654, "Inne", "OknoNieznane():new()"}};
        for (const auto& [klawisz, kod, funkcja, makro] : skroty) {
            o.dopisz();
            o.ustawPole("KLAWISZ", Wartosc(klawisz));
            o.ustawPole("KOD", Wartosc(kod));
            o.ustawPole("FUNKCJA", Wartosc(funkcja));
            o.ustawPole("MAKRO", Wartosc(makro));
        }
        PULAZBIOROW().zamknijWszystkie();
    }
    pasekUzytkownika(k, {"Osoby uprawnione do wystawiania faktur", "Skróty klawiszowe"});
    rozmowca.regula(tekstBleduSkrotu("OknoNieznane():new()"), {});
    std::vector<std::string> tytuly;
    std::vector<std::string> skrotyNaLiscie;
    oknoGlowne();
    for (const char* funkcja : {"Osoby uprawnione do wystawiania faktur", "Skróty klawiszowe"}) {
        uzytkownik.potem(funkcja, [funkcja] {
            zamknijPowiadomienia();
            auto* b = glowne()->oToolbar->findChild<QToolButton*>(funkcja);
            if (b == nullptr) return false;
            b->click();
            return true;
        });
    }
    uzytkownik.potem("listy otwarte", [&] {
        auto* osoby = widoczne<PlanOsobUprawnionychDoWystawianiaFaktur>();
        auto* skroty = widoczne<PlanSkrotow>();
        if (osoby == nullptr || skroty == nullptr) return false;
        tytuly = {osoby->title(), skroty->title()};
        for (int i = 1; i <= skroty->Przegladarka->iloscWierszy(); ++i)
            skrotyNaLiscie.push_back(skroty->Przegladarka->tekst(i, 1));
        glowne()->grab().save(testy::plikObrazu("jx_program_listy.png"));
        osoby->destroy();
        skroty->destroy();
        return true;
    });
    uzytkownik.potem("F7 w oknie głównym", [&] {
        if (widoczne<PlanSkrotow>() != nullptr) return false;
        glowne()->activateWindow();
        QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
        QApplication::sendEvent(glowne(), &f7);
        return true;
    });
    uzytkownik.potem("F5 w oknie głównym", [&] {
        // The company editor may wait in a loop of its own: pressed from the event loop.
        QTimer::singleShot(0, glowne(), [] {
            QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
            QApplication::sendEvent(glowne(), &f5);
        });
        return true;
    });
    uzytkownik.potem("edytor danych firmy ze skrótu", [&] {
        auto* e = widoczne<EdycjaFirmy>();
        if (e == nullptr) return false;
        rozmowca.regula("Dane zostały zmienione. Czy chcesz zapisać zmiany?", {false, false});
        EXPECT_TRUE(e->anuluj());
        return true;
    });
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(tytuly, (std::vector<std::string>{"Osoby uprawnione do wystawiania faktur", "Skróty klawiszowe"}));
    EXPECT_EQ(skrotyNaLiscie, (std::vector<std::string>{"F5", "F7"}));
    EXPECT_EQ(rozmowca.ile(tekstBleduSkrotu("OknoNieznane():new()")), 1);
}

} // namespace

namespace {

// The audit-file module's table in the year's folder, as it stores one VAT file of the month
// with its receipt. The stored XML.
std::string zapiszJpkMiesiaca(int rok, int miesiac)
{
    const std::string xml = "<JPK><Naglowek><KodFormularza kodSystemowy=\"JPK_V7M (2)\">JPK_VAT</KodFormularza>"
                            "</Naglowek><Podmiot1><OsobaNiefizyczna><NIP>5260001246</NIP><PelnaNazwa>Firma testowa"
                            "</PelnaNazwa></OsobaNiefizyczna></Podmiot1><Deklaracja><PozycjeSzczegolowe><P_51>321"
                            "</P_51></PozycjeSzczegolowe></Deklaracja></JPK>";
    const std::string plik = Z::pobierz("KatalogDanych").jakoTekst() + "JPK.DBF";
    TabelaDbf::utworz(plik, {{"KOD", 'C', 20, 0},
                             {"KOD_SYS", 'C', 20, 0},
                             {"DATA_OD", 'D', 8, 0},
                             {"DATA_DO", 'D', 8, 0},
                             {"JPK", 'M', 10, 0},
                             {"KWOTA", 'N', 14, 2},
                             {"KWOTA_PRZ", 'N', 14, 2},
                             {"WYS_UPO", 'M', 10, 0},
                             {"CEL", 'N', 2, 0}});
    const int poprzedni = SELECT();
    EXPECT_GT(OTWORZZBIOR(plik, Wartosc(0), false), 0);
    EXPECT_TRUE(RECAPPEND());
    ObszarRoboczy& o = biezacyObszar();
    o.ustawPole("KOD", Wartosc("JPK_VAT"));
    o.ustawPole("KOD_SYS", Wartosc("JPK_V7M (2)"));
    o.ustawPole("DATA_OD", Wartosc(PIERWSZYDZIENMIESIACA(rok, miesiac)));
    o.ustawPole("DATA_DO", Wartosc(OSTATNIDZIENMIESIACA(rok, miesiac)));
    o.ustawPole("JPK", Wartosc(xml));
    o.ustawPole("KWOTA", Wartosc(321.0));
    o.ustawPole("WYS_UPO", Wartosc("<Potwierdzenie><NumerReferencyjny>r-1</NumerReferencyjny></Potwierdzenie>"));
    o.ustawPole("CEL", Wartosc(1));
    RECUNLOCK();
    ZAMKNIJZBIOR();
    DBSELECTAREA(poprzedni);
    return xml;
}

// A lump-sum company as its owner sets it up and works a quarter: "Nowa firma" on the lump-sum
// register (the year's rates shown and confirmed), the revenue of January to March in three
// register columns, and the closing of each month: its lump sum is the month's revenue at the
// year's rates, rounded to whole złoty, as the act computes it.
TEST_F(Program, ALumpSumCompanysFirstQuarterIsTaxedAtTheYearsRates)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    rozmowca.regula("Uzupełniono automatycznie", {});
    pierwszyStart(true);
    oknoGlowne();
    const int rok = QDate::currentDate().year();
    // The month's revenue by register column: K_7 at 17 %, K_13 at 10 %, K_16 at 3 %.
    struct Przychod {
        int miesiac;
        const char* kolumna;
        double kwota;
        double stawka;
    };
    const std::vector<Przychod> przychody = {
        {1, "K_7", 4000.00, 17},  {1, "K_16", 12500.50, 3}, {2, "K_13", 7300.00, 10},
        {2, "K_16", 899.99, 3},   {3, "K_7", 1234.56, 17},  {3, "K_13", 10000.00, 10},
        {3, "K_16", 20000.00, 3},
    };
    std::map<int, Wartosc> kwoty;
    std::map<int, std::string> opisy;
    std::vector<std::string> zerowe;
    uzytkownik.potem("dokumenty kwartału i zamknięcia miesięcy", [&] {
        zamknijPowiadomienia();
        {
            KontekstZbioru dziennik;
            EXPECT_TRUE(dziennik.otworz("DZIENNIK")) << dziennik.blad();
            int n = 0;
            for (const auto& p : przychody) {
                EXPECT_TRUE(RECAPPEND());
                ObszarRoboczy& o = biezacyObszar();
                o.ustawPole("ROK", Wartosc(rok));
                o.ustawPole("NUMER_DOK", Wartosc("R " + std::to_string(++n)));
                o.ustawPole("DATA", Wartosc(Data(rok, p.miesiac, 10)));
                o.ustawPole("MIES_KS", Wartosc(p.miesiac));
                o.ustawPole("DZIEN", Wartosc(10));
                o.ustawPole("KSIEGA", Wartosc(1));
                o.ustawPole(p.kolumna, Wartosc(p.kwota));
                RECUNLOCK();
            }
        }
        for (int m = 1; m <= 3; ++m) {
            QPointer<ZakonczOkres> z = ZakonczOkres::nowe(Wartosc(rok), Wartosc(m));
            if (z == nullptr) return false;
            z->przygotujDokumenty();
            for (const Wartosc& w : *z->oPrzegladarka->aArray) {
                const std::string opis = PrzegladarkaZakonczeniaOkresu::element(w, "OPIS").jakoTekst();
                if (opis.rfind("Podatek ryczałtowy", 0) == 0) {
                    kwoty[m] = PrzegladarkaZakonczeniaOkresu::element(w, "KWOTA");
                    opisy[m] = opis;
                }
                // No row of the month says an amount of 0,00 zł is due.
                if (opis.find(" 0,00 zł") != std::string::npos)
                    zerowe.push_back(std::to_string(m) + ": " + opis);
            }
            z->destroy();
        }
        return true;
    });
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    ASSERT_FALSE(pokazaneStawki.empty()) << "the rates editor was not shown";
    for (int m = 1; m <= 3; ++m) {
        // The model: each rate's revenue of the month (in grosze) times the rate, summed, then
        // to whole złoty.
        std::map<double, std::int64_t> wedlugStawek;
        for (const auto& p : przychody)
            if (p.miesiac == m) wedlugStawek[p.stawka] += std::llround(p.kwota * 100);
        double grosze = 0;
        for (const auto& [stawka, przychod] : wedlugStawek)
            grosze += static_cast<double>(przychod) * stawka / 100;
        const double model = std::round(grosze / 100);
        SCOPED_TRACE(m);
        ASSERT_TRUE(kwoty[m].jestLiczba()) << opisy[m];
        EXPECT_EQ(kwoty[m].jakoLiczba(), model) << opisy[m];
    }
    // The owner was entered by his name alone: his DRA names the missing insurance rather than
    // an amount of 0,00 zł.
    EXPECT_TRUE(zerowe.empty()) << zerowe.front();
}

namespace {

// The text of a printed PDF as one line of single blanks (pdftotext may break a line anywhere).
std::string tekstWydruku(const std::string& plik)
{
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(plik), "-"});
    if (!p.waitForFinished(30000)) return {};
    std::string w;
    for (char z : p.readAllStandardOutput().toStdString())
        if (!std::isspace(static_cast<unsigned char>(z)) || (!w.empty() && w.back() != ' '))
            w += std::isspace(static_cast<unsigned char>(z)) ? ' ' : z;
    return w;
}

// An amount due of a print: "Do zapłaty" followed by 0,00 (with or without its colon).
bool doZaplatyZero(const std::string& tekst)
{
    for (std::size_t i = tekst.find("Do zapłaty"); i != std::string::npos; i = tekst.find("Do zapłaty", i + 1)) {
        std::size_t j = i + std::string("Do zapłaty").size();
        if (j < tekst.size() && tekst[j] == ':') ++j;
        if (tekst.compare(j, 5, " 0,00") == 0) return true;
    }
    return false;
}

} // namespace

// The first January after the roll-over, as an owner meets it, for a tax-book and a lump-sum
// company of "Nowa firma": the owner insured all year (full base, sickness, health), revenue
// each month, December closed, the new year made by the wizard, and January closed through
// "Zakończ okres księgowy" while the program holds no contribution rates for it. No row,
// declaration or print of January says 0,00 zł is due; the DRA names the missing rates of
// 01.<year> and where they come from.
TEST_F(Program, TheFirstJanuaryWithoutContributionRatesOwesNoZeroAnywhere)
{
    for (const bool ryczalt : {false, true}) {
        SCOPED_TRACE(ryczalt ? "lump sum" : "tax book");
        KatalogProgramuTestowy k;
        rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
        rozmowca.regula("Uzupełniono automatycznie", {});
        pasekUzytkownika(k, {"Załóż nowy rok", "Zakończ okres księgowy"});
        pierwszyStart(ryczalt);
        oknoGlowne();
        const int rok = QDate::currentDate().year();
        // The tax book's revenue in K_7; the register's K_7 is taxed at 17 %.
        auto przychod = [ryczalt](int r, int m, const std::string& numer, double kwota) {
            EXPECT_TRUE(RECAPPEND());
            ObszarRoboczy& o = biezacyObszar();
            o.ustawPole("ROK", Wartosc(r));
            o.ustawPole("NUMER_DOK", Wartosc(numer));
            o.ustawPole("DATA", Wartosc(Data(r, m, 10)));
            o.ustawPole("MIES_KS", Wartosc(m));
            o.ustawPole("DZIEN", Wartosc(10));
            o.ustawPole("KSIEGA", Wartosc(ryczalt ? 1 : 7));
            o.ustawPole("K_7", Wartosc(kwota));
            RECUNLOCK();
        };
        std::string grudzien;
        uzytkownik.potem("ubezpieczenia właściciela, przychody roku i grudzień", [&] {
            zamknijPowiadomienia();
            {
                // What the owner's ZUS page stores once the user ticked the full base, sickness
                // and health from January and typed each month's health base.
                KontekstZbioru wspolnik;
                EXPECT_TRUE(wspolnik.otworz("WSPOLNIK")) << wspolnik.blad();
                ObszarRoboczy& o = biezacyObszar();
                EXPECT_FALSE(o.eof());
                EXPECT_TRUE(RECLOCK());
                ZusWspolnika z;
                z.fromDB();
                z.nRok = rok;
                z.fromArray(z.wypelnijPodstawePelna(z.toArray(), 1, "S", true, true, Data(), Data(), "", PESEL_WLASCICIELA));
                for (auto& m : z.miesiace)
                    m.podstawaZdrowotna = ryczalt ? 5537.18 : 6000.00;
                z.fromArray(z.oblicz(z.toArray()));
                o.ustawPole("KOD_T_UB", Wartosc("051000"));
                o.ustawPole("ZUS_WSP", Wartosc(z.toXML()));
                RECUNLOCK();
            }
            {
                KontekstZbioru dziennik;
                EXPECT_TRUE(dziennik.otworz("DZIENNIK")) << dziennik.blad();
                for (int m = 1; m <= 12; ++m)
                    przychod(rok, m, "FV " + std::to_string(m), 8000.0);
            }
            QPointer<ZakonczOkres> z = ZakonczOkres::nowe(Wartosc(rok), Wartosc(12));
            if (z == nullptr) return false;
            z->przygotujDokumenty();
            for (const Wartosc& w : *z->oPrzegladarka->aArray)
                grudzien += PrzegladarkaZakonczeniaOkresu::element(w, "OPIS").jakoTekst() + "\n";
            z->destroy();
            return true;
        });
        uzytkownik.potem("Załóż nowy rok", [] {
            auto* b = glowne()->oToolbar->findChild<QToolButton*>("Załóż nowy rok");
            if (b == nullptr || widoczne<ZakonczOkres>() != nullptr || !b->isEnabled()) return false;
            QTimer::singleShot(0, b, [b] { b->click(); });
            return true;
        });
        // The wizard's last step makes the year, which shows a lump-sum company its rates:
        // pressed from the window's own loop, so that the user can work them.
        for (const char* krok : {"kreator: rok", "kreator: podsumowanie"})
            uzytkownik.potem(krok, [] {
                auto* kreator = widoczne<Kreator>();
                if (kreator == nullptr || !kreator->przyciskDalej()->isVisible()) return false;
                QTimer::singleShot(0, kreator, [kreator] { kreator->dalej(); });
                return true;
            });
        std::vector<EdycjaStawekRyczaltu::Kolumna> stawkiNowegoRoku;
        if (ryczalt)
            uzytkownik.potem("stawki ryczałtu nowego roku", [&] {
                auto* e = widoczne<EdycjaStawekRyczaltu>();
                if (e == nullptr || e->Przycisk.empty()) return false;
                stawkiNowegoRoku = e->Typ;
                e->Przycisk[0]->nacisnij();
                return true;
            });
        uzytkownik.potem("dane firmy nowego roku", [] {
            auto* e = widoczne<EdycjaFirmy>();
            if (e == nullptr) return false;
            EXPECT_TRUE(e->zapisz());
            return true;
        });
        // The program was not updated for the new year: no contribution rates of its months.
        uzytkownik.potem("stawki i przychód nowego roku", [&] {
            if (widoczne<EdycjaFirmy>() != nullptr || widoczne<Kreator>() != nullptr) return false;
            {
                KontekstZbioru wsplac;
                EXPECT_TRUE(wsplac.otworz("WSPLAC")) << wsplac.blad();
                for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin()) {
                    if (o.pole("ROK").jakoLiczba() > rok) { EXPECT_TRUE(USUNREKORD()); }
                }
            }
            KontekstZbioru dziennik;
            EXPECT_TRUE(dziennik.otworz("DZIENNIK")) << dziennik.blad();
            // Enough for a tax above the scale's reducing amount.
            przychod(rok + 1, 1, "FV 1/" + std::to_string(rok + 1), 50000.0);
            return true;
        });
        std::string okresStycznia;
        uzytkownik.potem("Zakończ okres księgowy", [&] {
            zamknijPowiadomienia();
            auto* b = glowne()->oToolbar->findChild<QToolButton*>("Zakończ okres księgowy");
            if (b == nullptr) return false;
            okresStycznia = okres(glowne());
            b->click();
            return true;
        });
        struct Wiersz {
            std::string kod, nazwa, opis, wydruk;
            Wartosc kwota;
        };
        std::vector<Wiersz> styczen;
        std::string podsumowanie;
        uzytkownik.potem("styczeń przygotowany", [&] {
            auto* z = widoczne<ZakonczOkres>();
            if (z == nullptr) return false;
            EXPECT_EQ(z->nRok(), rok + 1);
            EXPECT_EQ(z->nMiesiac(), 1);
            przycisk(z, "Przygotuj")->nacisnij();
            for (const Wartosc& w : *z->oPrzegladarka->aArray) {
                const std::string plik = PrzegladarkaZakonczeniaOkresu::element(w, "PLIK").jakoTekst();
                styczen.push_back({PrzegladarkaZakonczeniaOkresu::element(w, "KOD").jakoTekst(),
                                   PrzegladarkaZakonczeniaOkresu::element(w, "NAZWA").jakoTekst(),
                                   PrzegladarkaZakonczeniaOkresu::element(w, "OPIS").jakoTekst(),
                                   plik.size() > 4 && plik.substr(plik.size() - 4) == ".pdf" ? tekstWydruku(plik) : "",
                                   PrzegladarkaZakonczeniaOkresu::element(w, "KWOTA")});
            }
            podsumowanie = z->oPrzegladarka->opis();
            przycisk(z, "Anuluj")->nacisnij();
            return true;
        });
        zakoncz();
        EXPECT_EQ(uruchom(), 0);
        EXPECT_EQ(okresStycznia, "Sty '" + std::to_string((rok + 1) % 100));
        if (ryczalt) {
            ASSERT_FALSE(stawkiNowegoRoku.empty()) << "the new year's rates were not shown";
            EXPECT_EQ(stawkiNowegoRoku.front().wartosc, 17);
        }
        EXPECT_EQ(grudzien.find(" 0,00 zł"), std::string::npos) << grudzien;
        bool dra = false, podatek = false;
        for (const Wiersz& w : styczen) {
            SCOPED_TRACE(w.kod + " " + w.nazwa);
            EXPECT_EQ(w.opis.find(" 0,00 zł"), std::string::npos) << w.opis;
            EXPECT_FALSE(w.kwota.jestLiczba() && w.kwota.jakoLiczba() == 0) << w.opis;
            EXPECT_FALSE(doZaplatyZero(w.wydruk)) << w.wydruk;
            if (w.nazwa.rfind(ryczalt ? "PIT-28" : "PIT-5 ", 0) == 0 || (ryczalt && w.kod == "PPE")) podatek = true;
            if (w.nazwa.rfind("ZUS DRA ", 0) == 0) {
                dra = true;
                EXPECT_TRUE(w.kwota.jestNil()) << w.opis;
                const std::string brak = "Brak stawek składek ZUS za miesiąc 01." + std::to_string(rok + 1);
                EXPECT_NE(w.opis.find(brak), std::string::npos) << w.opis;
                EXPECT_NE(w.opis.find("zakładka \"ZUS i ubezpieczenie zdrowotne\""), std::string::npos) << w.opis;
                EXPECT_NE(w.wydruk.find(brak), std::string::npos) << w.wydruk;
                EXPECT_NE(w.wydruk.find("Do zapłaty: brak kwoty"), std::string::npos) << w.wydruk;
                EXPECT_EQ(w.wydruk.find("0,00"), std::string::npos) << w.wydruk;
            }
        }
        EXPECT_TRUE(dra) << "no DRA of January";
        EXPECT_TRUE(podatek) << "no tax of January";
        EXPECT_EQ(podsumowanie.find(" 0,00 zł"), std::string::npos) << podsumowanie;
    }
}

// The period closing from the toolbar: the window opens for the accounting month, prepares
// the month's documents (the books, the audit file of the month that the audit-file module
// stored, the registers) and leaves its prepared state; "Anuluj" closes it.
TEST_F(Program, ThePeriodClosingOpensFromTheToolbarAndPrepares)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pierwszyStart();
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom(), 0);

    pasekUzytkownika(k, {"Zakończ okres księgowy"});
    std::string tytul;
    int miesiac = 0, rok = 0, wiersze = 0;
    std::vector<std::string> dokumenty, xmle;
    std::string jpk;
    Wartosc kwotaJpk;
    bool przygotowane = false;
    std::string nazwaZUS, plikZUS;
    oknoGlowne();
    uzytkownik.potem("Zakończ okres księgowy", [] {
        zamknijPowiadomienia();
        auto* b = glowne()->oToolbar->findChild<QToolButton*>("Zakończ okres księgowy");
        if (b == nullptr) return false;
        b->click();
        return true;
    });
    QElapsedTimer czasFokusu;
    uzytkownik.potem("okno zamknięcia okresu", [&] {
        auto* z = widoczne<ZakonczOkres>();
        if (z == nullptr) return false;
        // The window manager gives the new window the keyboard a moment later.
        if (!doczekano(czasFokusu, z->isAncestorOf(QApplication::focusWidget()))) return false;
        tytul = z->title();
        rok = z->nRok();
        miesiac = z->nMiesiac();
        jpk = zapiszJpkMiesiaca(rok, miesiac);
        // Enter where the keyboard is prepares the documents: "Przygotuj" is the default.
        EXPECT_TRUE(z->isAncestorOf(QApplication::focusWidget()));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : z, &enter);
        przygotowane = przycisk(z, "Przygotuj") == nullptr && przycisk(z, "Portal") != nullptr &&
                       przycisk(z, "Drukuj")->isEnabled() && !z->poleMiesiaca()->isEnabled();
        wiersze = z->oPrzegladarka->iloscWierszy();
        for (const Wartosc& w : *z->oPrzegladarka->aArray) {
            const std::string plik = PrzegladarkaZakonczeniaOkresu::element(w, "PLIK").jakoTekst();
            const bool jest = QFileInfo::exists(QString::fromStdString(plik));
            dokumenty.push_back(PrzegladarkaZakonczeniaOkresu::element(w, "KOD").jakoTekst() + "/" +
                                PrzegladarkaZakonczeniaOkresu::element(w, "PODKOD").jakoTekst() +
                                (plik.empty() ? "" : jest ? " pdf" : " brak"));
            const std::string nazwa = PrzegladarkaZakonczeniaOkresu::element(w, "NAZWA").jakoTekst();
            if (nazwa.rfind("ZUS DRA ", 0) == 0) {
                nazwaZUS = nazwa;
                plikZUS = plik;
            }
            if (plik.size() > 4 && plik.substr(plik.size() - 4) == ".xml") {
                QFile f(QString::fromStdString(plik));
                if (f.open(QIODevice::ReadOnly)) xmle.push_back(f.readAll().toStdString());
            }
            if (PrzegladarkaZakonczeniaOkresu::element(w, "PODKOD").jakoTekst() == "JPK_V7M" && kwotaJpk.jestNil())
                kwotaJpk = PrzegladarkaZakonczeniaOkresu::element(w, "KWOTA");
        }
        z->grab().save(testy::plikObrazu("jx_program_zakonczenie_okresu.png"));
        glowne()->grab().save(testy::plikObrazu("jx_program_zakonczenie_okresu_glowne.png"));
        przycisk(z, "Anuluj")->nacisnij();
        return true;
    });
    uzytkownik.potem("okno zamknięte", [] { return widoczne<ZakonczOkres>() == nullptr; });
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(tytul, "Zakończ okres księgowy");
    EXPECT_EQ(rok, QDate::currentDate().year());
    EXPECT_GE(miesiac, 1);
    EXPECT_TRUE(przygotowane);
    // The month's documents of the new company, each printed into its PDF, and the row for all.
    EXPECT_EQ(dokumenty, (std::vector<std::string>{"PIT/PIT-5 pdf", "PIT/PKPiR pdf", "PIT/ pdf", "VAT/JPK_V7M pdf",
                                                   "VAT/JPK_V7M pdf", "VAT/UPO pdf", "VAT/UPO pdf", "VAT/ pdf", "ZUS/ pdf", "/"}));
    // The audit file's amount as stored, its XML and the receipt's as stored.
    EXPECT_EQ(kwotaJpk, Wartosc(321.0));
    ASSERT_EQ(xmle.size(), 2u);
    EXPECT_EQ(xmle[0], jpk);
    EXPECT_NE(xmle[1].find("r-1"), std::string::npos);
    EXPECT_EQ(wiersze, static_cast<int>(dokumenty.size()));
    // The owner has no declaration of the month in the payroll data: his DRA comes from the
    // DRA form, printed into the period's folder.
    EXPECT_EQ(nazwaZUS.rfind("ZUS DRA ", 0), 0u) << nazwaZUS;
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(plikZUS))) << plikZUS;
}

// The program ends from its menu while "Zakończ okres księgowy" is open with the month prepared:
// the main window is not blocked by the closing, yet takes nothing but the end while it is open
// (its toolbar off, so one closing at a time), and is whole again once the closing is left.
TEST_F(Program, TheProgramEndsFromItsMenuWithThePeriodClosingOpen)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pasekUzytkownika(k, {"Zakończ okres księgowy"});
    pierwszyStart();
    oknoGlowne();
    auto przyciskZamkniecia = [] { return glowne()->oToolbar->findChild<QToolButton*>("Zakończ okres księgowy"); };
    struct Stan {
        bool zablokowane = true, pasek = true, koniec = false, opcje = true;
    };
    auto stan = [&] {
        Stan s;
        s.zablokowane = QGuiApplication::modalWindow() != nullptr;
        s.pasek = przyciskZamkniecia()->isEnabled();
        QAction* koniec = pozycjaMenu(glowne(), "&Program", "&Zakończ");
        QAction* opcje = pozycjaMenu(glowne(), "&Program", "&Opcje");
        s.koniec = koniec != nullptr && koniec->isEnabled();
        s.opcje = opcje != nullptr && opcje->isEnabled();
        return s;
    };
    Stan przygotowane, poAnulowaniu, drugiePrzygotowane;
    for (int raz = 0; raz < 2; ++raz) {
        uzytkownik.potem("Zakończ okres księgowy z paska", [&, raz] {
            zamknijPowiadomienia();
            auto* b = przyciskZamkniecia();
            if (b == nullptr || widoczne<ZakonczOkres>() != nullptr) return false;
            if (raz == 1) poAnulowaniu = stan();
            b->click();
            return true;
        });
        uzytkownik.potem("Przygotuj", [&, raz] {
            auto* z = widoczne<ZakonczOkres>();
            if (z == nullptr || przycisk(z, "Przygotuj") == nullptr) return false;
            przycisk(z, "Przygotuj")->nacisnij();
            (raz == 0 ? przygotowane : drugiePrzygotowane) = stan();
            if (raz == 0) przycisk(z, "Anuluj")->nacisnij();
            return true;
        });
    }
    uzytkownik.potem("Program/Zakończ przy otwartym zamknięciu okresu", [] {
        QAction* a = pozycjaMenu(glowne(), "&Program", "&Zakończ");
        if (a == nullptr || widoczne<ZakonczOkres>() == nullptr) return false;
        a->trigger();
        return true;
    });
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(kodKonca, 0);
    for (const Stan* s : {&przygotowane, &drugiePrzygotowane}) {
        EXPECT_FALSE(s->zablokowane) << "the main window is blocked by the closing";
        EXPECT_TRUE(s->koniec);
        EXPECT_FALSE(s->pasek) << "a second closing could be opened";
        EXPECT_FALSE(s->opcje);
    }
    EXPECT_TRUE(poAnulowaniu.pasek);
    EXPECT_TRUE(poAnulowaniu.opcje);
    EXPECT_TRUE(poAnulowaniu.koniec);
}

// The period's documents on the options page "Zakończenie okresu": unticking "Twórz" of the
// tax book and "Załącz" of the advance form is stored in the company's settings; "Przygotuj"
// then leaves the book out and offers the form unticked, and after a restart the page shows
// the same and ticking the book again brings it back.
TEST_F(Program, ThePeriodsDocumentsChosenInTheOptionsDecideWhatIsPrepared)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pierwszyStart();
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom(), 0);
    pasekUzytkownika(k, {"Zakończ okres księgowy"});

    const std::string KSIEGA = "Podatkowa księga przychodów i rozchodów";
    const std::string PIT5 = "Zaliczka na podatek dochodowy PIT-5";
    struct Stan {
        bool ksiegaTworz = false, ksiegaZalacz = false, pitTworz = false, pitZalacz = false, wlaczone = false;
    };
    // The user opens the options from the menu, goes to the closing page, sees the rows and
    // changes them (change: a step on the open page, before "Zapisz").
    const auto opcjeOkresu = [&](Stan& widziane, std::function<void(OknoEdycjiOpcji*)> zmiana) {
        uzytkownik.potem("Program/Opcje", [] {
            zamknijPowiadomienia();
            QAction* a = pozycjaMenu(glowne(), "&Program", "&Opcje");
            if (a == nullptr) return false;
            QTimer::singleShot(0, a, [a] { a->trigger(); });
            return true;
        });
        uzytkownik.potem("strona zakończenia okresu", [&, KSIEGA, PIT5, zmiana] {
            auto* okno = OknoEdycjiOpcji::otwarte();
            if (okno == nullptr || !okno->isVisible()) return false;
            // The user clicks the page's tab, then looks at the page laid out.
            if (okno->strona() != "Zakończenie okresu") {
                auto* zakladki = okno->findChild<QTabWidget*>();
                for (int i = 0; zakladki != nullptr && i < zakladki->count(); ++i)
                    if (zakladki->tabText(i) == "Zakończenie okresu") zakladki->setCurrentIndex(i);
                EXPECT_EQ(okno->strona(), "Zakończenie okresu");
                return okno->strona() != "Zakończenie okresu";
            }
            auto* ksiega = okno->findChild<OpcjeZakonczOkresZalacznik*>(QString::fromStdString(KSIEGA));
            auto* pit = okno->findChild<OpcjeZakonczOkresZalacznik*>(QString::fromStdString(PIT5));
            EXPECT_TRUE(ksiega && pit);
            if (!ksiega || !pit) return true;
            widziane = {ksiega->oPoleTworz->lSelected(), ksiega->oPoleDolacz->lSelected(), pit->oPoleTworz->lSelected(),
                        pit->oPoleDolacz->lSelected(), ksiega->isEnabled() && ksiega->isVisible()};
            zmiana(okno);
            okno->findChild<QPushButton*>("Zapisz")->click();
            return true;
        });
        uzytkownik.potem("opcje zapisane", [] { return OknoEdycjiOpcji::otwarte() == nullptr; });
    };
    // "Przygotuj" in the closing window: the rows as code/subcode and their "Załącz".
    const auto przygotuj = [&](std::vector<std::string>& dokumenty) {
        uzytkownik.potem("Zakończ okres księgowy", [] {
            zamknijPowiadomienia();
            auto* b = glowne()->oToolbar->findChild<QToolButton*>("Zakończ okres księgowy");
            if (b == nullptr) return false;
            b->click();
            return true;
        });
        uzytkownik.potem("przygotowanie", [&] {
            auto* z = widoczne<ZakonczOkres>();
            if (z == nullptr) return false;
            przycisk(z, "Przygotuj")->nacisnij();
            for (const Wartosc& w : *z->oPrzegladarka->aArray)
                dokumenty.push_back(PrzegladarkaZakonczeniaOkresu::element(w, "KOD").jakoTekst() + "/" +
                                    PrzegladarkaZakonczeniaOkresu::element(w, "PODKOD").jakoTekst() +
                                    (PrzegladarkaZakonczeniaOkresu::element(w, "ZALACZ").jakoLogiczna() ? " +" : ""));
            przycisk(z, "Anuluj")->nacisnij();
            return true;
        });
        uzytkownik.potem("okno zamknięte", [] { return widoczne<ZakonczOkres>() == nullptr; });
    };
    const auto klik = [](OknoEdycjiOpcji* okno, const std::string& wiersz, bool tworz) {
        auto* w = okno->findChild<OpcjeZakonczOkresZalacznik*>(QString::fromStdString(wiersz));
        (tworz ? w->oPoleTworz : w->oPoleDolacz)->pole()->click();
    };

    // Every document is made and attached until the user says otherwise.
    Stan przed, poRestarcie, naKoniec;
    std::vector<std::string> bezKsiegi, zKsiega;
    std::string ustawienia;
    oknoGlowne();
    opcjeOkresu(przed, [&](OknoEdycjiOpcji* okno) {
        okno->grab().save(testy::plikObrazu("jx_program_opcje_zakonczenia_okresu.png"));
        klik(okno, KSIEGA, true);
        klik(okno, PIT5, false);
    });
    przygotuj(bezKsiegi);
    uzytkownik.potem("ustawienia firmy", [&] {
        QFile f(QString::fromStdString(ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst()) +
                "Tabele/UstawieniaFirmy.txt");
        if (f.open(QIODevice::ReadOnly)) ustawienia = f.readAll().toStdString();
        return true;
    });
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    EXPECT_TRUE(przed.ksiegaTworz && przed.ksiegaZalacz && przed.pitTworz && przed.pitZalacz && przed.wlaczone);
    EXPECT_EQ(bezKsiegi, (std::vector<std::string>{"PIT/PIT-5", "PIT/ +", "VAT/ +", "ZUS/ +", "/"}));
    EXPECT_NE(ustawienia.find("ZOKNPKPR=L:T"), std::string::npos) << ustawienia;
    EXPECT_NE(ustawienia.find("ZOKNDPIT5=L:T"), std::string::npos) << ustawienia;

    // After a restart the page shows what was stored; the book ticked again is made again.
    oknoGlowne();
    opcjeOkresu(poRestarcie, [&](OknoEdycjiOpcji* okno) { klik(okno, KSIEGA, true); });
    przygotuj(zKsiega);
    opcjeOkresu(naKoniec, [](OknoEdycjiOpcji*) {});
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    EXPECT_FALSE(poRestarcie.ksiegaTworz || poRestarcie.ksiegaZalacz || poRestarcie.pitZalacz);
    EXPECT_TRUE(poRestarcie.pitTworz);
    EXPECT_EQ(zKsiega, (std::vector<std::string>{"PIT/PIT-5", "PIT/PKPiR +", "PIT/ +", "VAT/ +", "ZUS/ +", "/"}));
    // Ticking "Twórz" ticked "Załącz" with it.
    EXPECT_TRUE(naKoniec.ksiegaTworz && naKoniec.ksiegaZalacz && !naKoniec.pitZalacz);
}

// The owner's data from the toolbar and from the company editor's owner button: the editor
// on the owner's row while the company has one person, the partners list once it has two;
// "Wspólnicy" opens the list.
TEST_F(Program, OwnerDataOpensTheEditorForOneOwnerAndTheListForSeveral)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pasekUzytkownika(k, {"Dane firmy", "Dane właściciela", "Wspólnicy"});
    pierwszyStart();
    oknoGlowne();
    const auto nacisnij = [this](const char* funkcja) {
        uzytkownik.potem(funkcja, [funkcja] {
            zamknijPowiadomienia();
            auto* b = glowne()->oToolbar->findChild<QToolButton*>(funkcja);
            if (b == nullptr) return false;
            QTimer::singleShot(0, b, [b] { b->click(); });
            return true;
        });
    };
    std::vector<std::string> edytory;
    const auto edytorWlasciciela = [&](const char* opis) {
        uzytkownik.potem(opis, [&] {
            auto* e = widoczne<EdycjaWspolnikow>();
            if (e == nullptr) return false;
            edytory.push_back(e->title() + "|" + ALLTRIM(e->Pole[EdycjaWspolnikow::NAZWISKO]->pobierzDana().jakoTekst()) +
                              "|" + (e->lAllowAdd ? "Nowy" : "bez Nowy"));
            // The ZUS tab shows the owner's monthly contribution table.
            e->oGrupaZakladek->UstawAktywna(3);
            EXPECT_EQ(e->oGrupaZakladek->tabText(2).toStdString(), "ZUS i ubezpieczenie zdrowotne");
            EXPECT_TRUE(e->oPrzegladarkaZUS != nullptr && e->oPrzegladarkaZUS->isVisible() &&
                        e->oPrzegladarkaZUS->iloscWierszy() == 12);
            EXPECT_TRUE(e->anuluj());
            return true;
        });
    };
    nacisnij("Dane właściciela");
    edytorWlasciciela("edytor właściciela z paska");
    nacisnij("Dane firmy");
    uzytkownik.potem("przycisk właściciela w danych firmy", [&] {
        if (widoczne<EdycjaWspolnikow>() != nullptr) return false;
        auto* f = widoczne<EdycjaFirmy>();
        if (f == nullptr || f->przyciskWlasciciela() == nullptr) return false;
        f->przyciskWlasciciela()->nacisnij();
        return true;
    });
    edytorWlasciciela("edytor właściciela z danych firmy");
    uzytkownik.potem("zamknięcie danych firmy", [&] {
        if (widoczne<EdycjaWspolnikow>() != nullptr) return false;
        auto* f = widoczne<EdycjaFirmy>();
        if (f == nullptr) return false;
        rozmowca.regula("Dane zostały zmienione. Czy chcesz zapisać zmiany?", {false, false});
        EXPECT_TRUE(f->anuluj());
        return true;
    });
    uzytkownik.potem("drugi wspólnik", [&] {
        if (widoczne<EdycjaFirmy>() != nullptr) return false;
        const int wybrany = SELECT();
        EXPECT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        RECAPPEND();
        biezacyObszar().ustawPole("NAZWISKO", Wartosc("Nowak"));
        biezacyObszar().ustawPole("IMIE", Wartosc("Anna"));
        RECUNLOCK();
        ZAMKNIJZBIOR();
        DBSELECTAREA(wybrany);
        return true;
    });
    nacisnij("Dane właściciela");
    std::vector<std::string> nazwiska;
    uzytkownik.potem("lista wspólników z paska", [&] {
        auto* plan = widoczne<PlanWspolnikow>();
        if (plan == nullptr) return false;
        EXPECT_EQ(widoczne<EdycjaWspolnikow>(), nullptr);
        for (int i = 1; i <= plan->Przegladarka->iloscWierszy(); ++i)
            nazwiska.push_back(ALLTRIM(plan->Przegladarka->tekst(i, 1)));
        glowne()->grab().save(testy::plikObrazu("jx_program_wspolnicy.png"));
        plan->destroy();
        return true;
    });
    nacisnij("Wspólnicy");
    // "Drukuj dane wspólnika" of the list: the sheet of the partner under the cursor, written
    // as a PDF and handed to the desktop's program (caught here).
    // The program removes its printouts at its end, so the test keeps a copy of the sheet.
    std::vector<std::string> wydruki;
    uzytkownik.potem("lista z przycisku Wspólnicy", [&] {
        auto* plan = widoczne<PlanWspolnikow>();
        if (plan == nullptr) return false;
        ustawOtwieranieDokumentow([&wydruki](const std::string& sciezka) {
            const QString kopia = testy::plikObrazu("jx_program_arkusz_wspolnika.pdf");
            QFile::remove(kopia);
            QFile::copy(QString::fromStdString(sciezka), kopia);
            wydruki.push_back(kopia.toStdString());
            return true;
        });
        plan->Drukuj(2);
        ustawOtwieranieDokumentow({});
        plan->destroy();
        return true;
    });
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    ASSERT_EQ(wydruki.size(), 1u);
    QProcess pdf;
    pdf.start("pdftotext", {"-enc", "UTF-8", QString::fromStdString(wydruki.front()), "-"});
    ASSERT_TRUE(pdf.waitForFinished(30000));
    const QString arkusz = QString::fromUtf8(pdf.readAllStandardOutput()).simplified();
    QFile::remove(QString::fromStdString(wydruki.front()));
    for (const char* tekst : {"Dane wspólnika", "Kowalski", "Składki ZUS", "Emerytalna", "Styczeń", "Grudzień"})
        EXPECT_TRUE(arkusz.contains(QString::fromUtf8(tekst))) << tekst << ": " << arkusz.toStdString();
    EXPECT_EQ(edytory, (std::vector<std::string>{"Edycja danych właściciela|Kowalski|bez Nowy",
                                                 "Edycja danych właściciela|Kowalski|bez Nowy"}));
    EXPECT_EQ(nazwiska, (std::vector<std::string>{"Kowalski", "Nowak"}));
}

} // namespace

namespace {

std::string imieWlasciciela(const KatalogProgramuTestowy& k)
{
    const std::string rok = std::to_string(QDate::currentDate().year());
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(k.sciezka("Dane/" + rok + "/WSPOLNIK.DBF")));
    o.naPoczatek();
    const std::string imie = o.eof() ? std::string() : ALLTRIM(o.pole("IMIE").jakoTekst());
    PULAZBIOROW().zamknijWszystkie();
    return imie;
}

// "Zakończ" with an edited owner editor open asks about its changes first: "Anuluj" keeps
// the program running with the edit, "Nie" ends without saving, "Tak" saves and ends.
TEST_F(Program, EndingWithAnEditedOwnerEditorAsksAndCancelKeepsTheProgramRunning)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pasekUzytkownika(k, {"Dane właściciela"});
    pierwszyStart();
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom(), 0);
    ASSERT_EQ(imieWlasciciela(k), "Jan");

    Odpowiedz odpowiedz;
    int pytania = 0;
    rozmowca.najpierw = [&](const Komunikat& kom) -> std::optional<Odpowiedz> {
        if (kom.tekst != OknoEdycji::TEKST_ZMIAN) return std::nullopt;
        EXPECT_EQ(static_cast<int>(kom.rodzaj), static_cast<int>(RodzajKomunikatu::PytanieZAnulowaniem));
        ++pytania;
        return odpowiedz;
    };
    const auto edytuj = [&] {
        oknoGlowne();
        uzytkownik.potem("Dane właściciela", [] {
            zamknijPowiadomienia();
            auto* b = glowne()->oToolbar->findChild<QToolButton*>("Dane właściciela");
            if (b == nullptr) return false;
            QTimer::singleShot(0, b, [b] { b->click(); });
            return true;
        });
        uzytkownik.potem("zmiana imienia", [] {
            auto* e = widoczne<EdycjaWspolnikow>();
            if (e == nullptr) return false;
            e->Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc("Janusz"));
            EXPECT_TRUE(e->SaZmiany());
            return true;
        });
    };
    const auto zakonczZOdpowiedzia = [&](Odpowiedz o) {
        uzytkownik.potem("Program/Zakończ", [&, o] {
            odpowiedz = o;
            QAction* a = pozycjaMenu(glowne(), "&Program", "&Zakończ");
            if (a == nullptr) return false;
            a->trigger();
            return true;
        });
    };

    // "Anuluj": the program goes on, the editor with its edit; then "Nie" ends it unsaved.
    // Before the edit the owner's sheet is printed: the printout is gone after the end.
    bool dziala = false;
    std::string imieWOknie;
    std::vector<std::string> wydruki;
    edytuj();
    uzytkownik.potem("wydruk danych właściciela", [&] {
        auto* e = widoczne<EdycjaWspolnikow>();
        if (e == nullptr) return false;
        ustawOtwieranieDokumentow([&](const std::string& sciezka) {
            wydruki.push_back(sciezka);
            return true;
        });
        const std::string imie = e->Pole[EdycjaWspolnikow::IMIE]->pobierzDana().jakoTekst();
        e->Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc("Jan"));
        e->Drukuj();
        e->Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc(imie));
        EXPECT_EQ(wydruki.size(), 1u);
        for (const auto& w : wydruki)
            EXPECT_TRUE(QFile::exists(QString::fromStdString(w))) << w;
        return true;
    });
    zakonczZOdpowiedzia({false, false, true});
    uzytkownik.potem("program dalej działa", [&] {
        auto* e = widoczne<EdycjaWspolnikow>();
        dziala = glowne() != nullptr && e != nullptr;
        if (e != nullptr) imieWOknie = e->Pole[EdycjaWspolnikow::IMIE]->pobierzDana().jakoTekst();
        return true;
    });
    // Esc in the editor's field is its close: the same question, "Anuluj" keeps it.
    bool poEsc = false;
    uzytkownik.potem("Esc w edytorze", [&] {
        auto* e = widoczne<EdycjaWspolnikow>();
        if (e == nullptr) return false;
        QWidget* pole = e->Pole[EdycjaWspolnikow::IMIE];
        QWidget* cel = pole->focusProxy() != nullptr ? pole->focusProxy() : pole;
        for (QLineEdit* l : pole->findChildren<QLineEdit*>())
            cel = l;
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(cel, &esc);
        QApplication::processEvents();
        poEsc = widoczne<EdycjaWspolnikow>() != nullptr;
        return true;
    });
    zakonczZOdpowiedzia({false, false, false});
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(kodKonca, 0);
    EXPECT_TRUE(dziala);
    EXPECT_TRUE(poEsc);
    EXPECT_EQ(ALLTRIM(imieWOknie), "Janusz");
    EXPECT_EQ(pytania, 3);
    EXPECT_EQ(imieWlasciciela(k), "Jan") << "\"Nie\" ends without saving";
    ASSERT_EQ(wydruki.size(), 1u);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(wydruki[0]))) << "the printout is removed at the end";

    // "Tak": saved, then the program ends.
    pytania = 0;
    edytuj();
    zakonczZOdpowiedzia({true, false, false});
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(kodKonca, 0);
    EXPECT_EQ(pytania, 1);
    EXPECT_EQ(imieWlasciciela(k), "Janusz");
    EXPECT_EQ(przebieg().back(), "APPAPPEXIT");
}

} // namespace

namespace {

// The main window comes back as the user left it: its size and place, and maximised.
TEST_F(Program, TheMainWindowComesBackAsItWasLeft)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pierwszyStart();
    oknoGlowne();
    uzytkownik.potem("rozmiar okna", [] {
        glowne()->setGeometry(40, 50, 700, 560);
        return true;
    });
    zakoncz();
    ASSERT_EQ(uruchom(), 0);

    QSize rozmiar;
    bool zmaksymalizowane = true;
    oknoGlowne();
    uzytkownik.potem("okno jak zostawione", [&] {
        rozmiar = glowne()->size();
        zmaksymalizowane = glowne()->isMaximized();
        glowne()->showMaximized();
        return true;
    });
    zakoncz();
    ASSERT_EQ(uruchom(), 0);
    EXPECT_EQ(rozmiar, QSize(700, 560));
    EXPECT_FALSE(zmaksymalizowane);

    oknoGlowne();
    uzytkownik.potem("okno zmaksymalizowane", [&] {
        zmaksymalizowane = glowne()->isMaximized();
        return true;
    });
    zakoncz();
    ASSERT_EQ(uruchom(), 0);
    EXPECT_TRUE(zmaksymalizowane);
}

} // namespace

namespace {

std::string opisKontrolki(const QWidget& w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(&w); b != nullptr && !b->text().isEmpty())
        return "przycisk \"" + b->text().toStdString() + "\"";
    return nazwaKlasyOkna(w) + " w " + std::to_string(w.x()) + "," + std::to_string(w.y());
}

bool wnetrzeKontrolki(const QWidget& w, const QWidget& okno)
{
    for (const QWidget* p = w.parentWidget(); p != nullptr && p != &okno; p = p->parentWidget())
        if (dynamic_cast<const PoleEdycyjne*>(p) || qobject_cast<const QAbstractItemView*>(p) ||
            qobject_cast<const QTabBar*>(p) || qobject_cast<const QScrollBar*>(p))
            return true;
    return false;
}

// The fields and buttons of the shown page that the user cannot reach: cut off by their
// window or a part of it with nothing that scrolls them into sight, or in a window whose frame
// runs off the main window's work area where the area does not scroll to it.
std::vector<std::string> nieosiagalneNaStronie(OknoNormalne& okno)
{
    std::vector<std::string> wynik;
    for (QWidget* w : okno.findChildren<QWidget*>()) {
        if (!w->isVisible() || wnetrzeKontrolki(*w, okno)) continue;
        if (dynamic_cast<PoleEdycyjne*>(w) == nullptr && qobject_cast<QAbstractButton*>(w) == nullptr) continue;
        QRect r = w->rect();
        const QWidget* c = w;
        bool osiagalna = true;
        while (c != &okno && osiagalna) {
            const QWidget* p = c->parentWidget();
            r.translate(c->pos());
            auto* przewijany = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            if (przewijany != nullptr && przewijany->viewport() == p) {
                // Inside a scrolled area: reached by scrolling it, which stands in its place.
                r = p->rect();
            } else if (!p->rect().contains(r)) {
                osiagalna = false;
            }
            c = p;
        }
        if (!osiagalna) wynik.push_back(opisKontrolki(*w));
    }
    if (auto* ramka = qobject_cast<QMdiSubWindow*>(okno.ramka())) {
        auto* mdi = ramka->mdiArea();
        const QRect obszar = mdi->viewport()->rect();
        const QRect g = ramka->geometry();
        const bool poziomo = g.left() >= 0 && g.right() <= obszar.right();
        const bool pionowo = g.top() >= 0 && g.bottom() <= obszar.bottom();
        if (!poziomo && !mdi->horizontalScrollBar()->isVisible()) wynik.push_back("okno poza obszarem w poziomie");
        if (!pionowo && !mdi->verticalScrollBar()->isVisible()) wynik.push_back("okno poza obszarem w pionie");
    }
    return wynik;
}

// Every page of every tab group in turn.
std::vector<std::string> nieosiagalne(OknoNormalne& okno)
{
    // The work area sets its scroll bars once its pending layout has run.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    std::vector<std::string> wynik = nieosiagalneNaStronie(okno);
    for (QTabWidget* zakladki : okno.findChildren<QTabWidget*>()) {
        const int biezaca = zakladki->currentIndex();
        for (int i = 0; i < zakladki->count(); ++i) {
            if (!zakladki->isTabEnabled(i) || !zakladki->isTabVisible(i) || i == biezaca) continue;
            zakladki->setCurrentIndex(i);
            QApplication::processEvents();
            for (const std::string& n : nieosiagalneNaStronie(okno))
                wynik.push_back(zakladki->tabText(i).toStdString() + ": " + n);
        }
        zakladki->setCurrentIndex(biezaca);
    }
    return wynik;
}

std::vector<OknoNormalne*> otwarteOkna()
{
    std::vector<OknoNormalne*> wynik;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* o = dynamic_cast<OknoNormalne*>(w);
            o != nullptr && o->isVisible() && !GlowneOkno::oknoPowiadomienia(*o))
            wynik.push_back(o);
    return wynik;
}

// The user opens the list "Wspólnicy" once no window is open, then, once the list shows,
// presses the function's button.
void listaPotemFunkcja(Uzytkownik& uzytkownik, const char* funkcja)
{
    for (const char* f : {"Wspólnicy", funkcja})
        uzytkownik.potem(f, [f] {
            const bool lista = std::string(f) == "Wspólnicy";
            if (lista ? !otwarteOkna().empty() : widoczne<PlanWspolnikow>() == nullptr) return false;
            auto* b = glowne()->oToolbar->findChild<QToolButton*>(QString::fromUtf8(f));
            if (b == nullptr) return false;
            QTimer::singleShot(0, b, [b] { b->click(); });
            return true;
        });
}

// The windows the user has in front of him: the program's windows inside the main window
// and its dialogs, less the notices that open by themselves.
std::vector<QWidget*> oknaUzytkownika()
{
    std::vector<QWidget*> wynik;
    for (OknoNormalne* o : otwarteOkna())
        wynik.push_back(o);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QDialog*>(w) != nullptr && qobject_cast<QMessageBox*>(w) == nullptr &&
            dynamic_cast<OknoNormalne*>(w) == nullptr)
            wynik.push_back(w);
    return wynik;
}

// The windows closed as their user would, no window asking about unsaved changes.
void zamknijBezPytania(const std::vector<QWidget*>& okna)
{
    for (QWidget* o : okna) {
        if (auto* n = dynamic_cast<OknoNormalne*>(o)) {
            n->close = nullptr;
            n->destroy();
        } else {
            o->close();
        }
    }
}

std::string tytulOkna(const QWidget& w)
{
    if (auto* o = dynamic_cast<const OknoNormalne*>(&w)) return o->title();
    return w.windowTitle().toStdString();
}

// The window's own buttons, those not scrolled with its content nor part of a field or a list.
std::vector<QAbstractButton*> przyciskiOkna(QWidget& okno)
{
    std::vector<QAbstractButton*> wynik;
    for (QAbstractButton* b : okno.findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || wnetrzeKontrolki(*b, okno) || qobject_cast<QPushButton*>(b) == nullptr) continue;
        bool przewijany = false;
        for (const QWidget* p = b->parentWidget(); p != nullptr && p != &okno; p = p->parentWidget())
            if (auto* s = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); s != nullptr && s->viewport() == p)
                przewijany = true;
        if (!przewijany) wynik.push_back(b);
    }
    return wynik;
}

// What the user meets in a window just opened: buttons cut off by the work area (or by the
// screen), the keyboard focus elsewhere, controls without a name for a screen reader, a
// "Zapisz" or "OK" that Enter does not press.
std::vector<std::string> bledyOkna(QWidget& okno, QSize ekran)
{
    std::vector<std::string> wynik;
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    QRect widoczne(QPoint(0, 0), ekran);
    if (!okno.isWindow()) {
        QWidget* obszar = glowne()->drawingArea();
        if (auto* mdi = qobject_cast<QMdiArea*>(obszar)) obszar = mdi->viewport();
        if (auto* z = qobject_cast<QTabWidget*>(obszar)) obszar = z->currentWidget();
        widoczne &= QRect(obszar->mapToGlobal(QPoint(0, 0)), obszar->size());
    }
    for (QAbstractButton* b : przyciskiOkna(okno)) {
        const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        if (!widoczne.contains(r)) wynik.push_back("poza ekranem: " + opisKontrolki(*b));
    }
    QWidget* fokus = QApplication::focusWidget();
    if (fokus == nullptr || (fokus != &okno && !okno.isAncestorOf(fokus)))
        wynik.push_back("fokus poza oknem: " + (fokus != nullptr ? nazwaKlasyOkna(*fokus) : std::string("brak")));
    for (QAbstractButton* b : okno.findChildren<QAbstractButton*>()) {
        if (!b->isVisible()) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        if (a == nullptr || a->text(QAccessible::Name).trimmed().isEmpty())
            wynik.push_back("bez nazwy: " + opisKontrolki(*b) + " " + b->toolTip().toStdString());
    }
    // Every stop of the Tab key is named for a screen reader, the lists and tables too.
    for (QWidget* w : okno.findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus ||
            w->focusProxy() != nullptr || qobject_cast<QAbstractButton*>(w) != nullptr)
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (a == nullptr || a->text(QAccessible::Name).trimmed().isEmpty())
            wynik.push_back("krok Tab bez nazwy: " + opisKontrolki(*w));
    }
    for (QPushButton* p : okno.findChildren<QPushButton*>()) {
        const QString t = p->text().remove('&').trimmed();
        if (p->isVisible() && p->isEnabled() && (t == "Zapisz" || t == "OK") && !p->isDefault() &&
            p->window() == okno.window())
            wynik.push_back("Enter nie naciska: " + t.toStdString());
    }
    // A list keeps Enter for its rows, and says what it does there.
    if (auto* plan = dynamic_cast<Plan*>(&okno); plan != nullptr && plan->Przegladarka != nullptr &&
                                                 !plan->Przegladarka->toolTip().startsWith("Enter"))
        wynik.push_back("lista nie mówi, co robi Enter");
    return wynik;
}

// Every window that the side menu and the toolbar open, in the main window that is not
// maximised on a 1366×768 and on a 1600×1000 screen, in windows and in tabs: each field and
// button lies in sight or in a scrolled part, the window's buttons are whole on the screen,
// the keyboard is in the window, Enter presses its "Zapisz" or "OK", every button has a name
// and Esc closes it. The lists' "Nowy" opens editors that fit as well.
TEST_F(Program, EveryWindowOfTheMenuAndToolbarFitsTakesTheKeysAndClosesOnEsc)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    rozmowca.regula(podstawy::Ewidencje::TEKST_AKTYWACJI, {false, false});
    rozmowca.regula(Naprawianie::BRAK_BLEDOW, {});
    rozmowca.regula("Zamierzasz przywrócić stany magazynowe", {false, false});
    rozmowca.regula(OknoEdycji::TEKST_ZMIAN, {false, false});
    rozmowca.regula("Funkcja \"", {});
    pasekUzytkownika(k, {"Rozliczenie roczne"});
    pierwszyStart();
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom(), 0);

    struct Przebieg {
        const char* interfejs;
        QSize ekran; // less the desktop's own panel
    };
    std::map<std::string, std::vector<std::string>> bledy;
    std::set<std::string> sprawdzone;
    for (const Przebieg przebieg : {Przebieg{"MDI", QSize(1366, 738)}, Przebieg{"MDI", QSize(1600, 970)},
                                    Przebieg{"TDI", QSize(1366, 738)}}) {
        const QSize ekran = przebieg.ekran;
        const std::string nazwaEkranu = std::string(przebieg.interfejs) + " " + std::to_string(ekran.width()) + "x" +
                                        std::to_string(ekran.height() + 30);
        k.utworzPlik("Rdzen/JX/Ustawienia/Opcje.ini", QByteArray("[Opcje]\ninterfejs=") + przebieg.interfejs + "\n");
        oknoGlowne();
        std::vector<std::string> sciezki;
        uzytkownik.potem("okno główne " + nazwaEkranu, [&, ekran] {
            zamknijPowiadomienia();
            glowne()->showNormal();
            glowne()->resize(Okno::rozmiarPoczatkowy(ekran));
            glowne()->move(0, 0);
            glowne()->activateWindow();
            sciezki = glowne()->oMenuFunkcyjne()->sciezki();
            sciezki.push_back("Rozliczenie roczne");
            return true;
        });
        for (std::size_t i = 0; i < 24; ++i) {
            auto czas = std::make_shared<QElapsedTimer>();
            uzytkownik.potem("otwarcie " + std::to_string(i), [&, i, czas] {
                if (i >= sciezki.size() || !oknaUzytkownika().empty()) return i >= sciezki.size();
                const std::string sciezka = sciezki[i];
                czas->start();
                if (auto* b = glowne()->oToolbar->findChild<QToolButton*>(QString::fromStdString(sciezka)))
                    QTimer::singleShot(0, b, [b] { b->click(); });
                else
                    QTimer::singleShot(0, glowne(), [sciezka] { glowne()->oMenuFunkcyjne()->uruchom(sciezka); });
                return true;
            });
            uzytkownik.potem("sprawdzenie " + std::to_string(i), [&, i, czas, ekran, nazwaEkranu] {
                if (i >= sciezki.size()) return true;
                auto okna = oknaUzytkownika();
                // Items that only ask or tell something open no window.
                if (okna.empty()) return czas->elapsed() > 1500;
                if (czas->elapsed() < 200) return false; // its layout settles
                // The keyboard comes to the new window when the window system activates it.
                const QWidget* fokus = QApplication::focusWidget();
                const bool fokusWOknie = std::any_of(okna.begin(), okna.end(), [fokus](const QWidget* o) {
                    return fokus != nullptr && (fokus == o || o->isAncestorOf(fokus));
                });
                if (!doczekano(*czas, fokusWOknie)) return false;
                for (QWidget* o : okna) {
                    const std::string klucz = nazwaEkranu + " " + tytulOkna(*o);
                    sprawdzone.insert(tytulOkna(*o));
                    for (const auto& n : bledyOkna(*o, ekran))
                        bledy[klucz].push_back(n);
                    if (auto* n = dynamic_cast<OknoNormalne*>(o))
                        for (const auto& b : nieosiagalne(*n))
                            bledy[klucz].push_back(b);
                    // A reader names each field, by a name of its own.
                    for (const auto& b : testy::bledyNazw(*o))
                        bledy[klucz].push_back(b);
                    if (dynamic_cast<EdycjaWspolnikow*>(o) != nullptr || dynamic_cast<EdycjaFirmy*>(o) != nullptr) {
                        glowne()->grab().save(testy::plikObrazu(QString::fromStdString(
                            "jx_" + nazwaKlasyOkna(*o) + "_" + std::string(przebieg.interfejs) + "_" +
                            std::to_string(ekran.width()) + ".png")));
                        // The form's captions in one font: none shrunk to fit its room.
                        for (QLabel* l : o->findChildren<QLabel*>())
                            if (l->isVisible() && !wnetrzeKontrolki(*l, *o) && !l->text().isEmpty() &&
                                QFontInfo(l->font()).pixelSize() != QFontInfo(o->font()).pixelSize())
                                bledy[klucz].push_back("mniejsza czcionka: " + l->text().toStdString());
                    }
                }
                // Esc where the keyboard is closes the window (a dialog's loop ends with it).
                QWidget* cel = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : okna.front();
                QPointer<QWidget> okno = okna.front();
                const std::string klucz = nazwaEkranu + " " + tytulOkna(*okno);
                QTimer::singleShot(0, cel, [cel, okno, klucz, &bledy] {
                    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(cel, &esc);
                    QTimer::singleShot(300, [okno, klucz, &bledy] {
                        if (okno && okno->isVisible()) {
                            bledy[klucz].push_back("Esc nie zamyka");
                            if (auto* n = dynamic_cast<OknoNormalne*>(okno.data())) {
                                n->close = nullptr;
                                n->destroy();
                            } else {
                                okno->close();
                            }
                        }
                    });
                });
                return true;
            });
        }
        zakoncz();
        ASSERT_EQ(uruchom(), 0);
    }
    for (const auto& [okno, opisy] : bledy)
        for (const std::string& opis : opisy)
            ADD_FAILURE() << okno << ": " << opis;
    for (const char* tytul : {"Edycja danych właściciela", "Zakończ okres księgowy", "Stawki VAT"})
        EXPECT_EQ(sprawdzone.count(tytul), 1u) << ::testing::PrintToString(sprawdzone);
    EXPECT_GE(sprawdzone.size(), 15u) << ::testing::PrintToString(sprawdzone);
}

// A window of its own (the period closing, the toolbar editor) opens inside a main window that
// is not maximised, in windows and in tabs; where the main window is smaller than the window,
// it takes the main window's size with its buttons whole.
TEST_F(Program, WindowsOfTheirOwnOpenInsideAMainWindowThatIsNotMaximised)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pasekUzytkownika(k, {"Zakończ okres księgowy"});
    pierwszyStart();
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom(), 0);

    struct Okno_ {
        const char* tytul;
        std::function<void()> otworz;
    };
    const Okno_ okna[] = {
        {"Zakończ okres księgowy",
         [] { glowne()->oToolbar->findChild<QToolButton*>("Zakończ okres księgowy")->click(); }},
        {"Edycja paska narzędzi", [] { OknoEdycjiPaskaNarzedzi::nowe(); }},
    };
    std::map<std::string, std::vector<std::string>> bledy;
    std::set<std::string> sprawdzone;
    for (const char* interfejs : {"MDI", "TDI"}) {
        k.utworzPlik("Rdzen/JX/Ustawienia/Opcje.ini", QByteArray("[Opcje]\ninterfejs=") + interfejs + "\n");
        oknoGlowne();
        for (const QRect glowny : {QRect(8, 32, 1100, 720), QRect(8, 32, 700, 480)}) {
            const std::string opisGlownego = std::string(interfejs) + " " + std::to_string(glowny.width()) + "x" +
                                             std::to_string(glowny.height());
            uzytkownik.potem("okno główne " + opisGlownego, [glowny] {
                zamknijPowiadomienia();
                glowne()->showNormal();
                glowne()->setGeometry(glowny);
                return true;
            });
            for (const Okno_& o : okna) {
                const std::string klucz = opisGlownego + " " + o.tytul;
                const std::string tytul = o.tytul;
                auto czas = std::make_shared<QElapsedTimer>();
                uzytkownik.potem("otwarcie " + klucz, [o] {
                    if (!otwarteOkna().empty()) return false;
                    QTimer::singleShot(0, glowne(), o.otworz);
                    return true;
                });
                uzytkownik.potem("położenie " + klucz, [&, klucz, tytul, czas] {
                    OknoNormalne* okno = nullptr;
                    for (OknoNormalne* n : otwarteOkna())
                        if (n->title() == tytul) okno = n;
                    if (okno == nullptr) return false;
                    const QRect obszar = glowne()->geometry();
                    // The window is placed and laid out a moment after it opens.
                    if (!doczekano(*czas, obszar.contains(okno->frameGeometry()))) return false;
                    sprawdzone.insert(klucz);
                    const auto opis = [](const QRect& r) {
                        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
                    };
                    if (!obszar.contains(okno->frameGeometry()))
                        bledy[klucz].push_back("poza oknem głównym: " + opis(okno->frameGeometry()) + " w " + opis(obszar));
                    for (QAbstractButton* b : przyciskiOkna(*okno))
                        if (!obszar.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())))
                            bledy[klucz].push_back("przycisk poza oknem głównym: " + b->text().toStdString());
                    okno->grab().save(testy::plikObrazu(QString::fromStdString("jx_wlasne_" + klucz + ".png")));
                    okno->close = nullptr;
                    okno->destroy();
                    return true;
                });
            }
        }
        zakoncz();
        EXPECT_EQ(uruchom(), 0) << interfejs;
    }
    EXPECT_EQ(sprawdzone.size(), 8u) << ::testing::PrintToString(sprawdzone);
    EXPECT_TRUE(bledy.empty()) << ::testing::PrintToString(bledy);
}

// Every text field of the company editor and the owner editor has a name a screen reader reads,
// the one of its label; a label on two lines is read as one.
TEST_F(Program, TheTextFieldsOfTheCompanyAndOwnerEditorsAreNamedByTheirLabels)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    rozmowca.regula(OknoEdycji::TEKST_ZMIAN, {false, false});
    pasekUzytkownika(k, {"Dane firmy", "Dane właściciela"});
    pierwszyStart();
    oknoGlowne();
    std::map<std::string, std::vector<std::string>> bezNazwy;
    std::map<std::string, std::size_t> ilePol;
    std::string urzad;
    for (const char* funkcja : {"Dane firmy", "Dane właściciela"}) {
        uzytkownik.potem(funkcja, [funkcja] {
            zamknijPowiadomienia();
            if (!otwarteOkna().empty()) return false;
            auto* b = glowne()->oToolbar->findChild<QToolButton*>(QString::fromUtf8(funkcja));
            if (b == nullptr) return false;
            QTimer::singleShot(0, b, [b] { b->click(); });
            return true;
        });
        uzytkownik.potem(std::string(funkcja) + ": pola", [&, funkcja] {
            OknoEdycji* e = widoczne<EdycjaFirmy>();
            if (e == nullptr) e = widoczne<EdycjaWspolnikow>();
            if (e == nullptr) return false;
            const auto pola = testy::polaTekstowe(*e);
            ilePol[funkcja] = pola.size();
            for (const auto& [pole, nazwa] : pola) {
                if (nazwa.empty())
                    bezNazwy[funkcja].push_back(nazwaKlasyOkna(*pole) + " " + pole->objectName().toStdString() + " " +
                                                std::to_string(pole->mapTo(e, QPoint(0, 0)).x()) + "," +
                                                std::to_string(pole->mapTo(e, QPoint(0, 0)).y()));
                if (auto* w = dynamic_cast<EdycjaWspolnikow*>(e);
                    w != nullptr && (pole == w->Pole[EdycjaWspolnikow::URZADSKARB] ||
                                     w->Pole[EdycjaWspolnikow::URZADSKARB]->isAncestorOf(pole)))
                    urzad = nazwa;
            }
            e->close = nullptr;
            e->destroy();
            return true;
        });
    }
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    EXPECT_GE(ilePol["Dane firmy"], 15u);
    EXPECT_GE(ilePol["Dane właściciela"], 15u);
    EXPECT_TRUE(bezNazwy.empty()) << ::testing::PrintToString(bezNazwy);
    EXPECT_EQ(urzad, "Urząd skarbowy");
}

// Every editor that the toolbar's rows open, and the editors their lists open with "Nowy",
// in the main window that is not maximised on a 1366×768 and on a 1600×1000 screen: each
// field and button lies in sight or in a scrolled area.
TEST_F(Program, EveryEditorFitsTheWorkAreaOfTheMainWindowOrScrolls)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    const std::vector<std::string> funkcje = {"Dane firmy",
                                              "Dane właściciela",
                                              "Wspólnicy",
                                              "Stawki VAT",
                                              "Edycja skali podatkowej",
                                              "Edycja stawek ryczałtu",
                                              "Osoby uprawnione do wystawiania faktur",
                                              "Skróty klawiszowe"};
    pasekUzytkownika(k, funkcje);
    pierwszyStart();
    oknoGlowne();
    std::map<std::string, std::vector<std::string>> bledy;
    std::set<std::string> sprawdzone;
    for (const QSize ekran : {QSize(1366, 738), QSize(1600, 970)}) {
        const std::string nazwaEkranu = std::to_string(ekran.width()) + "x" + std::to_string(ekran.height() + 30);
        uzytkownik.potem("okno główne " + nazwaEkranu, [ekran] {
            zamknijPowiadomienia();
            glowne()->showNormal();
            glowne()->resize(Okno::rozmiarPoczatkowy(ekran));
            return true;
        });
        for (const std::string& funkcja : funkcje) {
            auto przed = std::make_shared<std::vector<OknoNormalne*>>();
            uzytkownik.potem(funkcja, [funkcja, przed] {
                if (!otwarteOkna().empty()) return false;
                auto* b = glowne()->oToolbar->findChild<QToolButton*>(QString::fromStdString(funkcja));
                if (b == nullptr) return false;
                QTimer::singleShot(0, b, [b] { b->click(); });
                return true;
            });
            uzytkownik.potem(funkcja + " sprawdzone", [&, funkcja, nazwaEkranu] {
                auto okna = otwarteOkna();
                if (okna.empty()) return false;
                for (OknoNormalne* o : okna) {
                    const std::string klucz = nazwaEkranu + " " + o->title();
                    sprawdzone.insert(o->title());
                    for (const auto& n : nieosiagalne(*o))
                        bledy[klucz].push_back(n);
                    if (dynamic_cast<EdycjaWspolnikow*>(o) != nullptr || dynamic_cast<EdycjaFirmy*>(o) != nullptr)
                        glowne()->grab().save(testy::plikObrazu(
                            QString::fromStdString("jx_" + nazwaKlasyOkna(*o) + "_" + nazwaEkranu + ".png")));
                }
                // A list: its "Nowy" opens the editor of a new row.
                for (OknoNormalne* o : okna)
                    if (auto* nowy = przycisk(o, "Nowy"); nowy != nullptr && dynamic_cast<OknoEdycji*>(o) == nullptr) {
                        QTimer::singleShot(0, nowy, [nowy] { nowy->nacisnij(); });
                        return true;
                    }
                for (OknoNormalne* o : okna) {
                    o->close = nullptr;
                    o->destroy();
                }
                return true;
            });
            uzytkownik.potem(funkcja + ": edytor z listy", [&, nazwaEkranu] {
                auto okna = otwarteOkna();
                for (OknoNormalne* o : okna)
                    if (auto* e = dynamic_cast<OknoEdycji*>(o)) {
                        sprawdzone.insert(e->title());
                        for (const auto& n : nieosiagalne(*e))
                            bledy[nazwaEkranu + " " + e->title()].push_back(n);
                    }
                for (OknoNormalne* o : okna) {
                    o->close = nullptr;
                    o->destroy();
                }
                return true;
            });
        }
    }
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    EXPECT_TRUE(bledy.empty()) << ::testing::PrintToString(bledy);
    for (const char* tytul : {"Edycja danych właściciela"})
        EXPECT_EQ(sprawdzone.count(tytul), 1u) << ::testing::PrintToString(sprawdzone);
    EXPECT_GE(sprawdzone.size(), 8u) << ::testing::PrintToString(sprawdzone);
}

// "Rozliczenie roczne" on the toolbar opens the annual-settlement launcher over the owner;
// a new statement for the owner starts the year's edition of the settlement program with
// the owner's data, each switch and value one argument (the start is caught here).
TEST_F(Program, AnnualSettlementFromTheToolbarStartsTheProgramForTheOwner)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pasekUzytkownika(k, {"Rozliczenie roczne"});
    pierwszyStart();
    oknoGlowne();
    std::vector<std::string> programy;
    std::vector<std::vector<std::string>> argumenty;
    podstawy::Kelvarno::ustawUruchamianie([&](const std::string& p, const std::vector<std::string>& a, bool) {
        programy.push_back(p);
        argumenty.push_back(a);
    });
    std::vector<std::string> podpisy;
    std::string korzen;
    uzytkownik.potem("Rozliczenie roczne", [] {
        zamknijPowiadomienia();
        auto* b = glowne()->oToolbar->findChild<QToolButton*>("Rozliczenie roczne");
        if (b == nullptr) return false;
        QTimer::singleShot(0, b, [b] { b->click(); });
        return true;
    });
    uzytkownik.potem("okno rozliczenia rocznego", [&] {
        auto* l = widoczne<KelvarnoLauncher>();
        if (l == nullptr) return false;
        podpisy = l->oLista->podpisy();
        korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
        l->grab().save(testy::plikObrazu("jx_program_kelvarno.png"));
        EXPECT_TRUE(l->oLista->zaznacz("Utwórz nowe zeznanie dla Jan Kowalski"));
        przycisk(l, "Otwórz")->nacisnij();
        return true;
    });
    uzytkownik.potem("okno zamknięte", [] { return widoczne<KelvarnoLauncher>() == nullptr; });
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    podstawy::Kelvarno::ustawUruchamianie({});
    const std::string rok = std::to_string(QDate::currentDate().year());
    EXPECT_EQ(podpisy,
              (std::vector<std::string>{"Uruchom program Kelvarno " + rok, "Utwórz nowe zeznanie dla Jan Kowalski"}));
    ASSERT_EQ(argumenty.size(), 1u);
    EXPECT_TRUE(programy[0].ends_with("/Yq" + rok + ".exe")) << programy[0];
    const auto& a = argumenty[0];
    ASSERT_EQ(a.size(), 12u);
    EXPECT_EQ(a[0], "-f");
    EXPECT_EQ(a[1], NORMALIZEDIR(korzen));
    EXPECT_EQ(a[2], "-jxuid");
    EXPECT_EQ(a[3].rfind("Jan Kowalski ", 0), 0u) << a[3];
    EXPECT_EQ(std::vector<std::string>(a.begin() + 4, a.end()),
              (std::vector<std::string>{"-jxwimie", "Jan", "-jxwnazwisko", "Kowalski", "-jxwnip", NIP_WLASCICIELA,
                                        "-jxwpesel", PESEL_WLASCICIELA}));
}

} // namespace

namespace {

// The database repair from the functional menu over a year with a damaged accounting
// document: the month is put right in the table and listed in the summary window.
TEST_F(Program, TheDatabaseRepairFromTheMenuCorrectsAndListsWhatItFound)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pierwszyStart();
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom(), 0);
    const int rok = QDate::currentDate().year();
    const std::string wpisy = k.sciezka("Dane/" + std::to_string(rok) + "/WPISY");
    {
        XDLCREATE(wpisy, "WPISY");
        KontekstZbioru z;
        ASSERT_TRUE(z.otworz(wpisy));
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("ROK", Wartosc(rok));
        biezacyObszar().ustawPole("NUMER_DOK", Wartosc("FV/1"));
        biezacyObszar().ustawPole("DATA", Wartosc(Data(rok, 1, 2)));
        biezacyObszar().ustawPole("MIES_KS", Wartosc(0));
        biezacyObszar().ustawPole("UID", Wartosc("U000000001"));
        RECUNLOCK();
    }
    PULAZBIOROW().zamknijWszystkie();

    std::vector<std::string> wiersze;
    oknoGlowne();
    uzytkownik.potem("Naprawa bazy danych", [] {
        zamknijPowiadomienia();
        QTimer::singleShot(0, glowne(),
                           [] { glowne()->oMenuFunkcyjne()->uruchom("Administracja/Naprawa bazy danych"); });
        return true;
    });
    uzytkownik.potem("podsumowanie naprawy", [&] {
        for (QWidget* w : QApplication::allWidgets()) {
            auto* okno = dynamic_cast<OknoModalne*>(w);
            if (okno == nullptr || !okno->isVisible() || okno->title() != "Podsumowanie naprawiania bazy danych")
                continue;
            auto* p = okno->findChild<Przegladarka*>();
            if (p == nullptr) return false;
            for (int i = 1; i <= p->iloscWierszy(); ++i)
                wiersze.push_back(p->tekst(i, 1) + ": " + p->tekst(i, 2));
            okno->grab().save(testy::plikObrazu("jx_program_naprawa_bazy.png"));
            przycisk(okno, "OK")->nacisnij();
            return true;
        }
        return false;
    });
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    KontekstZbioru z;
    ASSERT_TRUE(z.otworz(wpisy));
    const double miesiac = biezacyObszar().pole("MIES_KS").jakoLiczba();
    EXPECT_GE(miesiac, 1);
    EXPECT_LE(miesiac, 12);
    EXPECT_EQ(wiersze,
              std::vector<std::string>{"Poprawiono: Nieprawidłowy miesiąc księgowania w dokumencie FV/1 z dnia " +
                                       DTOC(Data(rok, 1, 2)) + ", było 0, jest " +
                                       std::to_string(static_cast<int>(miesiac)) + ". Sprawdź dokument."});
}

} // namespace

namespace {

// The first bracket's rate of the year's tax scale as the year editor shows it, read by
// opening the editor from the toolbar (no window open, so nothing is asked) and closing it.
void odczytajStawke(Uzytkownik& uzytkownik, double& stawka)
{
    uzytkownik.potem("Edycja skali podatkowej: odczyt", [] {
        if (!otwarteOkna().empty()) return false;
        auto* b = glowne()->oToolbar->findChild<QToolButton*>("Edycja skali podatkowej");
        if (b == nullptr) return false;
        QTimer::singleShot(0, b, [b] { b->click(); });
        return true;
    });
    uzytkownik.potem("stawka odczytana", [&stawka] {
        auto* e = widoczne<EdycjaRoku>();
        if (e == nullptr) return false;
        stawka = e->poleSkali()->skala().stawki[0];
        e->close = nullptr;
        e->destroy();
        return true;
    });
    uzytkownik.potem("edytor skali zamknięty", [] { return widoczne<EdycjaRoku>() == nullptr; });
}

// A list open, "Edycja skali podatkowej" asks to close every window; after "Tak" the year
// editor opens over the year's row, and its changed rate is stored whether the user ends it
// with "Zapisz", with Esc (and "Tak" to saving) or with Enter: the program runs on, in
// windows and in tabs alike, and the rate is there after a restart.
TEST_F(Program, TheTaxScaleEditedAfterClosingEveryWindowIsStoredAndTheProgramRunsOn)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    rozmowca.regula(SkalaPodatkowa::PYTANIE_OKNA, {true, false});
    rozmowca.regula(OknoEdycji::TEKST_ZMIAN, {true, false});
    pasekUzytkownika(k, {"Wspólnicy", "Edycja skali podatkowej"});
    pierwszyStart();
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom(), 0);

    enum class Koniec { Zapisz, Esc, Enter };
    struct Przypadek {
        const char* interfejs;
        Koniec koniec;
        double stawka;
    };
    const Przypadek przypadki[] = {{"MDI", Koniec::Zapisz, 13}, {"MDI", Koniec::Esc, 14},  {"MDI", Koniec::Enter, 15},
                                   {"TDI", Koniec::Zapisz, 16}, {"TDI", Koniec::Esc, 17},  {"TDI", Koniec::Enter, 18}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.interfejs) + " " + std::to_string(static_cast<int>(p.koniec)));
        k.utworzPlik("Rdzen/JX/Ustawienia/Opcje.ini", QByteArray("[Opcje]\ninterfejs=") + p.interfejs + "\n");
        bool dzialaPoZapisie = false;
        bool zamkniety = false;
        double odczytana = 0;
        oknoGlowne();
        uzytkownik.potem("Wspólnicy", [] {
            zamknijPowiadomienia();
            auto* b = glowne()->oToolbar->findChild<QToolButton*>("Wspólnicy");
            if (b == nullptr) return false;
            QTimer::singleShot(0, b, [b] { b->click(); });
            return true;
        });
        auto lista = std::make_shared<QPointer<PlanWspolnikow>>();
        uzytkownik.potem("Edycja skali podatkowej", [lista] {
            *lista = widoczne<PlanWspolnikow>();
            if (lista->isNull()) return false;
            auto* b = glowne()->oToolbar->findChild<QToolButton*>("Edycja skali podatkowej");
            QTimer::singleShot(0, b, [b] { b->click(); });
            return true;
        });
        auto czas = std::make_shared<QElapsedTimer>();
        auto edytor = std::make_shared<QPointer<EdycjaRoku>>();
        uzytkownik.potem("zmiana stawki", [&, p, czas, lista, edytor] {
            auto* e = widoczne<EdycjaRoku>();
            if (e == nullptr) return false;
            // The closed list is deleted later.
            if (!doczekano(*czas, lista->isNull())) return false;
            *edytor = e;
            PoleSkaliPodatkowej::Skala s = e->poleSkali()->skala();
            s.stawki[0] = p.stawka;
            e->poleSkali()->ustawSkale(s);
            QWidget* cel = QApplication::focusWidget() != nullptr && e->isAncestorOf(QApplication::focusWidget())
                               ? QApplication::focusWidget()
                               : static_cast<QWidget*>(e);
            QTimer::singleShot(0, e, [e = QPointer<EdycjaRoku>(e), cel = QPointer<QWidget>(cel), p] {
                if (!e || !cel) return;
                if (p.koniec == Koniec::Zapisz) {
                    przycisk(e, "Zapisz")->nacisnij();
                } else {
                    QKeyEvent klawisz(QEvent::KeyPress, p.koniec == Koniec::Esc ? Qt::Key_Escape : Qt::Key_Return,
                                      Qt::NoModifier);
                    QApplication::sendEvent(cel, &klawisz);
                }
            });
            return true;
        });
        uzytkownik.potem("edytor zamknięty", [&] {
            if (widoczne<EdycjaRoku>() != nullptr) return false;
            zamkniety = true;
            return true;
        });
        auto czasUsuniecia = std::make_shared<QElapsedTimer>();
        uzytkownik.potem("program działa", [&, edytor, czasUsuniecia] {
            // The closed editor is deleted later, and its area closes with it.
            if (!doczekano(*czasUsuniecia, edytor->isNull())) return false;
            dzialaPoZapisie = glowne() != nullptr && kodKonca == -1;
            return true;
        });
        odczytajStawke(uzytkownik, odczytana);
        zakoncz();
        EXPECT_EQ(uruchom(), 0);
        EXPECT_EQ(kodKonca, 0);
        EXPECT_TRUE(zamkniety);
        EXPECT_TRUE(dzialaPoZapisie);
        EXPECT_EQ(odczytana, p.stawka);
    }
    EXPECT_EQ(rozmowca.ile("Wystąpił błąd"), 0);
    // After a restart the last rate saved is the year's.
    double poRestarcie = 0;
    oknoGlowne();
    uzytkownik.potem("powiadomienia", [] { return zamknijPowiadomienia(); });
    odczytajStawke(uzytkownik, poRestarcie);
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(poRestarcie, przypadki[std::size(przypadki) - 1].stawka);
}

// A field the window hid (one not in use); one on a tab page not in front counts as shown.
bool ukrytePole(const QWidget& pole, const QWidget& okno)
{
    for (const QWidget* w = &pole; w != nullptr && w != &okno; w = w->parentWidget())
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
            qobject_cast<const QStackedWidget*>(w->parentWidget()) == nullptr)
            return true;
    return false;
}

// The user's typing: each character as a key press; a long text or one of other letters than
// the keyboard's as a paste from the clipboard.
void wpiszJakUzytkownik(QLineEdit* linia, const std::string& tekst)
{
    linia->setFocus(Qt::OtherFocusReason);
    linia->setCursorPosition(0);
    linia->selectAll();
    const bool klawisze = tekst.size() <= 40 && std::all_of(tekst.begin(), tekst.end(), [](char z) {
                              return z > ' ' && z < 127;
                          });
    if (!klawisze) {
        QApplication::clipboard()->setText(QString::fromStdString(tekst));
        linia->paste();
        return;
    }
    for (char z : tekst) {
        QKeyEvent nacisniecie(QEvent::KeyPress, z, Qt::NoModifier, QString(QChar(z)));
        QApplication::sendEvent(linia, &nacisniecie);
        QKeyEvent puszczenie(QEvent::KeyRelease, z, Qt::NoModifier, QString(QChar(z)));
        QApplication::sendEvent(linia, &puszczenie);
    }
}

// Long and hostile texts typed and pasted into every amount, number and date field of every
// window the side menu opens, and of the editor a list opens with "Nowy": the program runs on,
// no character typed into an amount or a number vanishes, and a save with such a text left in
// the window is refused, never ending the program.
TEST_F(Program, HostileTextsInEveryAmountNumberAndDateFieldLeaveTheProgramRunning)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pierwszyStart();
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom(), 0);

    const std::string megabajt(1 << 20, '9');
    // The last text of each list stays in the field for the save.
    const std::vector<std::string> liczby = {"12,345.67",     "1e4",       "1e400",    "-0", std::string(400, '9'),
                                             "1.234,5",       "7,5.1",     "\u0424\u20ac", "5-", megabajt,
                                             "12,345.67"};
    const std::vector<std::string> daty = {"31022026", "00002026", "99999999", megabajt, "31022026"};

    std::map<std::string, std::vector<std::string>> bledy;
    std::set<std::string> sprawdzone;
    std::vector<std::string> komunikaty;
    int wpisanychPol = 0;
    std::vector<std::string> sciezki;
    oknoGlowne();
    uzytkownik.potem("okno główne", [&] {
        zamknijPowiadomienia();
        sciezki = glowne()->oMenuFunkcyjne()->sciezki();
        // From here every message is recorded and answered "Nie".
        rozmowca.najpierw = [&](const Komunikat& m) -> std::optional<Odpowiedz> {
            komunikaty.push_back(m.tekst);
            return Odpowiedz{};
        };
        return true;
    });
    // The amount, number and date fields of a window that it shows or has on a tab page.
    const auto polaOkna = [](QWidget& okno) {
        std::deque<QPointer<PoleEdycyjne>> pola;
        for (QWidget* w : okno.findChildren<QWidget*>())
            if (auto* p = dynamic_cast<PoleEdycyjne*>(w);
                p != nullptr && (dynamic_cast<PoleZlotowki*>(p) != nullptr || dynamic_cast<PoleLiczby*>(p) != nullptr ||
                                 dynamic_cast<PoleDaty*>(p) != nullptr))
                pola.emplace_back(p);
        return pola;
    };
    // Types every text into the field (the megabyte into the first few fields of a window only:
    // it is the same paste each time); false when the program ended.
    const auto wpiszWPolu = [&](PoleEdycyjne* pole, const std::string& tytul, bool zMegabajtem) {
        auto* linia = qobject_cast<QLineEdit*>(pole->edytor());
        if (linia == nullptr) return true;
        QPointer<PoleEdycyjne> p = pole;
        const bool data = dynamic_cast<PoleDaty*>(pole) != nullptr;
        ++wpisanychPol;
        for (const std::string& tekst : data ? daty : liczby) {
            if (tekst.size() == megabajt.size() && !zMegabajtem) continue;
            QPointer<QLineEdit> l = linia;
            wpiszJakUzytkownik(linia, tekst);
            if (l.isNull() || p.isNull()) return true;
            if (!data && l->text().toStdString() != tekst)
                bledy[tytul].push_back("pole „" + l->accessibleName().toStdString() + "” zgubiło znaki z " +
                                       tekst.substr(0, 20));
            emit l->editingFinished(); // the user leaves the field
            if (kodKonca != -1 || glowne() == nullptr) {
                bledy[tytul].push_back("program zakończony po " + tekst.substr(0, 20));
                return false;
            }
        }
        return true;
    };
    struct Stan {
        QElapsedTimer czas;
        std::set<QWidget*> przejrzane;
        QPointer<QWidget> okno; // the window being typed into
        std::deque<QPointer<PoleEdycyjne>> pola;
        int wpisane = 0;
        QPointer<QWidget> zapisywane;
        bool zapis = false;
        bool nowy = false;
        bool koniec = false;
    };
    for (std::size_t i = 0; i < 30; ++i) {
        uzytkownik.potem("otwarcie " + std::to_string(i), [&, i] {
            if (i >= sciezki.size()) return true;
            if (!oknaUzytkownika().empty()) return false;
            const std::string sciezka = sciezki[i];
            QTimer::singleShot(0, glowne(), [sciezka] { glowne()->oMenuFunkcyjne()->uruchom(sciezka); });
            return true;
        });
        auto stan = std::make_shared<Stan>();
        // A step types into a few fields at a time, so that no step runs long.
        const auto krok = [&, i, stan] {
            if (i >= sciezki.size() || stan->koniec) return true;
            if (!stan->czas.isValid()) stan->czas.start();
            if (!stan->okno.isNull() && !stan->pola.empty()) {
                const std::string tytul = tytulOkna(*stan->okno);
                for (int n = 0; n < 12 && !stan->pola.empty(); ++n) {
                    QPointer<PoleEdycyjne> p = stan->pola.front();
                    stan->pola.pop_front();
                    if (p.isNull() || !p->isEnabled() || ukrytePole(*p, *stan->okno)) continue;
                    if (!wpiszWPolu(p.data(), tytul, stan->wpisane++ < 3)) {
                        stan->koniec = true;
                        return true;
                    }
                }
                if (!stan->pola.empty()) return true;
                stan->czas.restart();
                // The window's fields all hold a hostile text: its save is refused.
                QWidget* o = stan->okno.data();
                if (auto* zapisz = przycisk(o, "Zapisz");
                    zapisz != nullptr && stan->wpisane > 0 && dynamic_cast<OknoEdycji*>(o) != nullptr) {
                    stan->zapisywane = o;
                    stan->zapis = true;
                    QTimer::singleShot(0, zapisz, [zapisz] { zapisz->nacisnij(); });
                } else if (auto* nowy = przycisk(o, "Nowy"); nowy != nullptr && !stan->nowy) {
                    stan->nowy = true;
                    QTimer::singleShot(0, nowy, [nowy] { nowy->nacisnij(); });
                }
                stan->okno = nullptr;
                return false;
            }
            const auto okna = oknaUzytkownika();
            if (okna.empty()) {
                // An item that only asks or tells opens nothing.
                stan->koniec = stan->czas.elapsed() > 1500;
                return stan->koniec;
            }
            if (stan->czas.elapsed() < 500) return false; // its window settles
            if (stan->zapis) {
                stan->zapis = false;
                if (stan->zapisywane.isNull() || !stan->zapisywane->isVisible())
                    bledy[sciezki[i]].push_back("zapisano okno z niepoprawnymi polami");
            }
            for (QWidget* o : okna) {
                if (!stan->przejrzane.insert(o).second) continue;
                sprawdzone.insert(tytulOkna(*o));
                stan->okno = o;
                stan->pola = polaOkna(*o);
                stan->wpisane = 0;
                if (stan->pola.empty()) {
                    stan->okno = nullptr;
                    if (auto* nowy = przycisk(o, "Nowy"); nowy != nullptr && !stan->nowy) {
                        stan->nowy = true;
                        stan->czas.restart();
                        QTimer::singleShot(0, nowy, [nowy] { nowy->nacisnij(); });
                        return false;
                    }
                    continue;
                }
                return true;
            }
            // Every window seen: closed without a question.
            zamknijBezPytania(okna);
            stan->koniec = true;
            return true;
        };
        for (int j = 0; j < 60; ++j)
            uzytkownik.potem("pola " + std::to_string(i) + "/" + std::to_string(j), krok);
        uzytkownik.potem("koniec " + std::to_string(i), [&, i, stan] {
            if (i < sciezki.size() && !stan->koniec) bledy[sciezki[i]].push_back("zbyt wiele pól do przejrzenia");
            return true;
        });
    }
    uzytkownik.potem("koniec sprawdzania", [&] {
        if (!oknaUzytkownika().empty()) return false;
        rozmowca.najpierw = nullptr;
        return true;
    });
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(kodKonca, 0);
    for (const auto& [okno, opisy] : bledy)
        for (const std::string& opis : opisy)
            ADD_FAILURE() << okno << ": " << opis;
    for (const std::string& m : komunikaty) {
        EXPECT_EQ(m.find("Wystąpił błąd"), std::string::npos) << m;
        EXPECT_EQ(m.find("tabeli"), std::string::npos) << "a column's name instead of the field's: " << m;
    }
    for (const char* tytul : {"Edycja danych właściciela", "Stawki VAT"})
        EXPECT_EQ(sprawdzone.count(tytul), 1u) << ::testing::PrintToString(sprawdzone);
    EXPECT_GE(wpisanychPol, 100) << ::testing::PrintToString(sprawdzone);
    std::printf("pola: %d, okna: %s\n", wpisanychPol, ::testing::PrintToString(sprawdzone).c_str());
}

// What the user types or pastes into the owner editor's ZUS grid and its surname, in windows and
// in tabs: every hostile number is refused by its column and row, the too long surname by its
// limit, nothing is stored, and the program runs on to its normal end.
TEST_F(Program, HostileCellsAndALongSurnameInTheOwnerEditorAreRefusedInBothModes)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pasekUzytkownika(k, {"Dane właściciela"});
    pierwszyStart();
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom(), 0);

    const std::vector<std::string> wpisy = {"nan", "inf", "-inf", "1e300", "0x10", "1e4", "100\t200", "300\n400", "12 34"};
    const std::string nazwisko(41, 'N');
    for (const char* interfejs : {"MDI", "TDI"}) {
        SCOPED_TRACE(interfejs);
        k.utworzPlik("Rdzen/JX/Ustawienia/Opcje.ini", QByteArray("[Opcje]\ninterfejs=") + interfejs + "\n");
        std::vector<std::string> komunikaty;
        std::vector<std::string> bledy;
        oknoGlowne();
        uzytkownik.potem("Dane właściciela", [] {
            zamknijPowiadomienia();
            auto* b = glowne()->oToolbar->findChild<QToolButton*>("Dane właściciela");
            if (b == nullptr) return false;
            QTimer::singleShot(0, b, [b] { b->click(); });
            return true;
        });
        uzytkownik.potem("wpisy w komórkach i nazwisko", [&] {
            auto* e = widoczne<EdycjaWspolnikow>();
            if (e == nullptr || e->oPrzegladarkaZUS == nullptr) return false;
            rozmowca.najpierw = [&](const Komunikat& m) -> std::optional<Odpowiedz> {
                komunikaty.push_back(m.tekst);
                return Odpowiedz{};
            };
            e->oGrupaZakladek->UstawAktywna(3);
            PrzegladarkaZUSWspolnika* zus = e->oPrzegladarkaZUS;
            for (int kolumna : {PrzegladarkaZUSWspolnika::K_PODSTAWA, PrzegladarkaZUSWspolnika::K_PODSTAWA_ZDROWOTNA})
                for (const std::string& t : wpisy) {
                    const std::string przed = zus->tekst(1, kolumna);
                    if (zus->model()->setData(zus->model()->index(0, kolumna - 1), QString::fromStdString(t),
                                              Qt::EditRole))
                        bledy.push_back("przyjęto „" + t + "”");
                    if (kodKonca != -1 || glowne() == nullptr) bledy.push_back("program zakończony po „" + t + "”");
                    if (zus->tekst(1, kolumna) != przed) bledy.push_back("zapisano „" + t + "”");
                }
            EXPECT_FALSE(e->SaZmiany()) << "nothing refused counts as a change";
            e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc(nazwisko));
            EXPECT_EQ(e->Pole[EdycjaWspolnikow::NAZWISKO]->pobierzDana().jakoTekst(), nazwisko) << "shown whole";
            EXPECT_FALSE(e->zapisz());
            e->close = nullptr;
            e->destroy();
            return true;
        });
        uzytkownik.potem("okno zamknięte", [&] {
            if (widoczne<EdycjaWspolnikow>() != nullptr) return false;
            rozmowca.najpierw = nullptr;
            // The stored surname is the one of the first start, not the long one nor a part of it.
            const int wybrany = SELECT();
            EXPECT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
            EXPECT_EQ(ALLTRIM(biezacyObszar().pole("NAZWISKO").jakoTekst()), "Kowalski");
            ZAMKNIJZBIOR();
            DBSELECTAREA(wybrany);
            return true;
        });
        zakoncz();
        EXPECT_EQ(uruchom(), 0);
        EXPECT_EQ(kodKonca, 0);
        for (const std::string& b : bledy)
            ADD_FAILURE() << b;
        int podstawa = 0, zdrowotna = 0, dlugie = 0;
        for (const std::string& m : komunikaty) {
            EXPECT_EQ(m.find("Wystąpił błąd"), std::string::npos) << m;
            podstawa += m.rfind("Kolumna „Podstawa” w wierszu 1 ", 0) == 0;
            zdrowotna += m.rfind("Kolumna „Podstawa zdrowotna” w wierszu 1 ", 0) == 0;
            dlugie += m == "Pole „Nazwisko” ma 41 znaków, a można w nim zapisać najwyżej 30 znaków.";
        }
        EXPECT_EQ(podstawa, static_cast<int>(wpisy.size())) << ::testing::PrintToString(komunikaty);
        EXPECT_EQ(zdrowotna, static_cast<int>(wpisy.size()));
        EXPECT_EQ(dlugie, 1) << ::testing::PrintToString(komunikaty);
    }
}

// A print that the desktop's viewer does not show is not lost: the viewer command (here a
// script standing in for it) that exits with an error, or none at all, brings a notice with
// the path of the PDF written, in every print; a viewer that shows it brings nothing.
TEST_F(Program, APrintThatNoViewerShowsTellsWhereThePdfIs)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pasekUzytkownika(k, {"Stawki VAT", "Wspólnicy"});
    pierwszyStart();
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom(), 0);

    QTemporaryDir przegladarki;
    ASSERT_TRUE(przegladarki.isValid());
    struct Przegladarka {
        const char* opis;
        std::optional<int> kod; // none: no viewer command at all
        bool czeka = false;     // the viewer it starts stays open and the opener waits on it
        bool odchodzi = false;  // the opener starts the viewer in a process group of its own and exits
    };
    const Przegladarka przypadki[] = {{"kod 3", 3},
                                      {"kod 1", 1},
                                      {"brak", std::nullopt},
                                      {"pokazuje", 0},
                                      {"nie kończy się", 0, true},
                                      {"odchodzi", 0, false, true}};
    const QByteArray sciezkaProgramow = qgetenv("PATH");
    for (const Przegladarka& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString katalog = przegladarki.path() + "/" + p.opis;
        QDir().mkpath(katalog);
        const QString pokazane = katalog + "/pokazane";
        if (p.kod) {
            QFile skrypt(katalog + "/xdg-open");
            ASSERT_TRUE(skrypt.open(QIODevice::WriteOnly));
            skrypt.write("#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/pokazane\"\n");
            // A viewer that never ends, whose process the test finds afterwards.
            if (p.czeka) skrypt.write("sleep 600 &\necho $! >> \"$(dirname \"$0\")/przegladarki\"\nwait\n");
            // As a desktop's opener does: the viewer in a process group of its own, the opener gone.
            if (p.odchodzi) skrypt.write("set -m\nsleep 600 &\necho $! >> \"$(dirname \"$0\")/przegladarki\"\n");
            skrypt.write("exit " + QByteArray::number(*p.kod) + "\n");
            skrypt.close();
            skrypt.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Only the viewer's folder and the shell's: no other viewer of the system is found.
        qputenv("PATH", (katalog + ":/bin:/usr/bin").toUtf8());
        if (!p.kod) qputenv("PATH", katalog.toUtf8());
        std::vector<Komunikat> powiadomienia;
        rozmowca.najpierw = [&](const Komunikat& kom) -> std::optional<Odpowiedz> {
            if (kom.tekst.find(".pdf") == std::string::npos) return std::nullopt;
            powiadomienia.push_back(kom);
            return Odpowiedz{};
        };
        std::vector<std::string> wydruki;
        oknoGlowne();
        const auto lista = [](const char* funkcja) {
            return [funkcja] {
                zamknijPowiadomienia();
                if (!otwarteOkna().empty()) return false;
                auto* b = glowne()->oToolbar->findChild<QToolButton*>(QString::fromUtf8(funkcja));
                if (b == nullptr) return false;
                QTimer::singleShot(0, b, [b] { b->click(); });
                return true;
            };
        };
        const auto czekajNaPowiadomienie = [&, p, pokazane](std::size_t ile) {
            auto czas = std::make_shared<QElapsedTimer>();
            return [&, p, ile, czas, pokazane] {
                if (p.kod != 0 || p.czeka) return powiadomienia.size() >= ile;
                // A viewer that shows the file says nothing: once it has the file, a moment for
                // a notice that must not come.
                QFile f(pokazane);
                if (!f.open(QIODevice::ReadOnly) || f.readAll().count('\n') < static_cast<qsizetype>(ile)) return false;
                if (!czas->isValid()) czas->start();
                return czas->elapsed() > 300;
            };
        };
        uzytkownik.potem("Stawki VAT", lista("Stawki VAT"));
        uzytkownik.potem("Stawki VAT: Drukuj", [] {
            auto* plan = widoczne<PlanStawekVAT>();
            if (plan == nullptr || przycisk(plan, "Drukuj") == nullptr) return false;
            QTimer::singleShot(0, plan, [plan] { przycisk(plan, "Drukuj")->nacisnij(); });
            return true;
        });
        uzytkownik.potem("powiadomienie o stawkach", czekajNaPowiadomienie(1));
        uzytkownik.potem("Stawki VAT zamknięte", [] {
            for (OknoNormalne* o : otwarteOkna()) {
                o->close = nullptr;
                o->destroy();
            }
            return true;
        });
        uzytkownik.potem("Wspólnicy", lista("Wspólnicy"));
        for (int pozycja : {1, 2}) {
            uzytkownik.potem("Wspólnicy: Drukuj " + std::to_string(pozycja), [pozycja] {
                auto* plan = widoczne<PlanWspolnikow>();
                if (plan == nullptr) return false;
                QTimer::singleShot(0, plan, [plan, pozycja] { plan->Drukuj(pozycja); });
                return true;
            });
            uzytkownik.potem("powiadomienie o wydruku wspólników", czekajNaPowiadomienie(1u + pozycja));
        }
        zakoncz();
        EXPECT_EQ(uruchom(), 0);
        qputenv("PATH", sciezkaProgramow);
        rozmowca.najpierw = {};

        QStringList widziane;
        if (QFile f(pokazane); f.open(QIODevice::ReadOnly))
            widziane = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        if (!p.kod) {
            EXPECT_TRUE(widziane.isEmpty());
        } else {
            EXPECT_EQ(widziane.size(), 3) << widziane.join(" ").toStdString();
            for (const QString& w : widziane)
                EXPECT_TRUE(w.endsWith(".pdf")) << w.toStdString();
        }
        if (p.czeka || p.odchodzi) {
            // The viewers started end with the program.
            QFile f(katalog + "/przegladarki");
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QStringList pidy = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
            EXPECT_EQ(pidy.size(), 3);
            for (const QString& pid : pidy) {
                QElapsedTimer czas;
                const auto skonczony = [&pid] {
                    // Gone, or a zombie that nobody has reaped yet.
                    QFile stan("/proc/" + pid + "/stat");
                    if (!stan.open(QIODevice::ReadOnly)) return true;
                    const QByteArray t = stan.readAll();
                    const auto nawias = t.lastIndexOf(')');
                    return nawias < 0 || t.mid(nawias + 2, 1) == "Z";
                };
                while (!doczekano(czas, skonczony()))
                    QThread::msleep(20);
                EXPECT_TRUE(skonczony()) << "przeglądarka " << pid.toStdString();
                if (!skonczony()) ::kill(pid.toInt(), SIGKILL); // nothing left behind by the test
            }
        }
        if (p.kod == 0 && !p.czeka) {
            EXPECT_TRUE(powiadomienia.empty());
            continue;
        }
        ASSERT_EQ(powiadomienia.size(), 3u);
        for (std::size_t i = 0; i < powiadomienia.size(); ++i) {
            const Komunikat& kom = powiadomienia[i];
            EXPECT_EQ(static_cast<int>(kom.rodzaj), static_cast<int>(RodzajKomunikatu::Powiadomienie)) << kom.tekst;
            EXPECT_EQ(kom.tytul.find("Błąd"), std::string::npos) << kom.tytul;
            EXPECT_EQ(kom.tekst.rfind(p.czeka ? TEKST_PODGLADU_BEZ_ODPOWIEDZI : TEKST_BRAKU_PODGLADU, 0), 0u)
                << kom.tekst;
            // The path named is the file the viewer was given.
            if (i < static_cast<std::size_t>(widziane.size())) {
                EXPECT_NE(kom.tekst.find(widziane[static_cast<int>(i)].toStdString()), std::string::npos) << kom.tekst;
            }
        }
    }
}

// With a list open, each entry that must have every window closed asks, and after "Tak" it
// opens its window, in windows and in tabs alike (a closed tab goes only a moment later).
TEST_F(Program, AfterClosingEveryWindowTheEntryThatAskedOpensItsWindowInBothModes)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    struct Wejscie {
        const char* funkcja;
        const char* pytanie;
        const char* tytul;
    };
    const Wejscie wejscia[] = {
        {"Stawki VAT", PlanStawekVAT::PYTANIE_OKNA, "Stawki VAT"},
        {"Edycja skali podatkowej", SkalaPodatkowa::PYTANIE_OKNA, nullptr},
        {"Edycja stawek ryczałtu", StawkiRyczaltu::PYTANIE_OKNA, StawkiRyczaltu::TYTUL},
        {"Załóż nowy rok", "Przed rozpoczęciem tworzenia nowego roku księgowego należy zamknąć wszystkie okna",
         "Kreator tworzenia nowego roku"},
        {"Usuń rok księgowy", UsunRok::PYTANIE_OKNA, "Kreator usuwania roku"},
    };
    std::vector<std::pair<const char*, const char*>> funkcje;
    for (const Wejscie& w : wejscia)
        funkcje.emplace_back(w.funkcja, w.pytanie);
    ASSERT_NO_FATAL_FAILURE(listaIFunkcjeNaPasku(k, funkcje));

    for (const char* interfejs : {"MDI", "TDI"}) {
        k.utworzPlik("Rdzen/JX/Ustawienia/Opcje.ini", QByteArray("[Opcje]\ninterfejs=") + interfejs + "\n");
        std::map<std::string, std::string> otwarte;
        oknoGlowne();
        uzytkownik.potem("powiadomienia zamknięte", [] { return zamknijPowiadomienia(); });
        for (const Wejscie& w : wejscia) {
            const std::string funkcja = w.funkcja;
            listaPotemFunkcja(uzytkownik, w.funkcja);
            const std::string tytul = w.tytul != nullptr ? w.tytul : "";
            uzytkownik.potem(funkcja + " otwarte", [&otwarte, funkcja, tytul] {
                for (OknoNormalne* o : otwarteOkna()) {
                    const bool szukane = tytul.empty() ? dynamic_cast<EdycjaRoku*>(o) != nullptr : o->title() == tytul;
                    if (!szukane) continue;
                    otwarte[funkcja] = o->title();
                    o->close = nullptr;
                    o->destroy();
                    return true;
                }
                return false;
            });
        }
        zakoncz();
        EXPECT_EQ(uruchom(), 0) << interfejs;
        EXPECT_EQ(otwarte.size(), std::size(wejscia)) << interfejs << " " << ::testing::PrintToString(otwarte);
    }
}

// A window the user agreed to close for a wizard is gone while the wizard runs: in tabs its tab
// (a closed window is deleted only when the wizard's own loop has ended), in windows its frame.
TEST_F(Program, AWindowClosedForAWizardIsGoneWhileTheWizardRuns)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    struct Wejscie {
        const char* funkcja;
        const char* pytanie;
        const char* kreator;
    };
    const Wejscie wejscia[] = {
        {"Załóż nowy rok", "Przed rozpoczęciem tworzenia nowego roku księgowego należy zamknąć wszystkie okna",
         "Kreator tworzenia nowego roku"},
        {"Usuń rok księgowy", UsunRok::PYTANIE_OKNA, "Kreator usuwania roku"},
    };
    std::vector<std::pair<const char*, const char*>> funkcje;
    for (const Wejscie& w : wejscia)
        funkcje.emplace_back(w.funkcja, w.pytanie);
    ASSERT_NO_FATAL_FAILURE(listaIFunkcjeNaPasku(k, funkcje));

    // The windows the main window shows: its tabs, or its frames in sight.
    const auto okna = [] {
        std::vector<std::string> wynik;
        if (auto* zakladki = qobject_cast<QTabWidget*>(glowne()->drawingArea()))
            for (int i = 0; i < zakladki->count(); ++i)
                wynik.push_back(zakladki->tabText(i).toStdString());
        if (auto* mdi = qobject_cast<QMdiArea*>(glowne()->drawingArea()))
            for (QMdiSubWindow* r : mdi->subWindowList())
                if (r->isVisible()) wynik.push_back(r->windowTitle().toStdString());
        return wynik;
    };
    for (const char* interfejs : {"TDI", "MDI"}) {
        SCOPED_TRACE(interfejs);
        k.utworzPlik("Rdzen/JX/Ustawienia/Opcje.ini", QByteArray("[Opcje]\ninterfejs=") + interfejs + "\n");
        std::map<std::string, std::vector<std::string>> podKreatorem;
        oknoGlowne();
        uzytkownik.potem("powiadomienia zamknięte", [] { return zamknijPowiadomienia(); });
        for (const Wejscie& w : wejscia) {
            const std::string funkcja = w.funkcja;
            const std::string kreator = w.kreator;
            listaPotemFunkcja(uzytkownik, w.funkcja);
            auto czas = std::make_shared<QElapsedTimer>();
            uzytkownik.potem(kreator, [&podKreatorem, okna, funkcja, kreator, czas] {
                OknoNormalne* okno = nullptr;
                for (OknoNormalne* o : otwarteOkna())
                    if (o->title() == kreator) okno = o;
                if (okno == nullptr) return false;
                const auto widoczne = okna();
                const bool lista = std::find(widoczne.begin(), widoczne.end(), PlanWspolnikow::TYTUL) != widoczne.end();
                if (!doczekano(*czas, !lista)) return false;
                podKreatorem[funkcja] = widoczne;
                okno->close = nullptr;
                okno->destroy();
                return true;
            });
        }
        zakoncz();
        EXPECT_EQ(uruchom(), 0);
        ASSERT_EQ(podKreatorem.size(), std::size(wejscia));
        for (const auto& [funkcja, widoczne] : podKreatorem)
            EXPECT_EQ(widoczne, std::vector<std::string>{}) << funkcja;
    }
}


// Numbers another program left damaged in the stored rate, owner, year and document tables:
// every numeric column of a table's first row holds one kind of damage in each run, the kinds
// moved one column on between the runs, so that each column holds every kind once. The windows
// that show these tables open (or refuse naming the table or field), every message that shows
// a damaged value names its field, and the program runs to its normal end.
TEST_F(Program, DamagedNumbersInEveryNumericColumnOfTheStoredTablesLeaveTheirWindowsUsable)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    const std::vector<std::pair<const char*, const char*>> funkcje = {
        {"Dane właściciela", nullptr},
        {"Stawki VAT", PlanStawekVAT::PYTANIE_OKNA},
        {"Edycja skali podatkowej", SkalaPodatkowa::PYTANIE_OKNA},
        {"Edycja stawek ryczałtu", StawkiRyczaltu::PYTANIE_OKNA},
    };
    std::vector<std::string> pasek{"Wspólnicy"};
    std::vector<std::string> pytania{PYTANIE_O_CHMURE};
    for (const auto& [funkcja, pytanie] : funkcje) {
        pasek.push_back(funkcja);
        if (pytanie != nullptr) {
            rozmowca.regula(pytanie, {true, false});
            pytania.push_back(pytanie);
        }
    }
    pasekUzytkownika(k, pasek);
    pierwszyStart();
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom(), 0);

    // The tables as the first start left them, each with its numeric columns.
    static const std::set<std::string> nazwy = {"WSPLAC", "WSST",  "STAWKI", "ROK",     "WSPOLNIK",
                                                "WPISY",  "DZIENNIK", "OBROTYD", "KASA"};
    struct Tabela {
        std::filesystem::path plik;
        std::string wzor;
        std::vector<PoleTabeli> kolumny;
    };
    std::vector<Tabela> tabele;
    for (const auto& w : std::filesystem::recursive_directory_iterator(k.sciezka("Dane"))) {
        std::string rdzen = w.path().stem().string();
        std::transform(rdzen.begin(), rdzen.end(), rdzen.begin(), [](unsigned char c) { return std::toupper(c); });
        std::string rozszerzenie = w.path().extension().string();
        std::transform(rozszerzenie.begin(), rozszerzenie.end(), rozszerzenie.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        if (!w.is_regular_file() || rozszerzenie != ".DBF" || nazwy.count(rdzen) == 0) continue;
        Tabela t{w.path(), {}, {}};
        {
            auto otwarta = TabelaDbf::otworz(t.plik, TrybOtwarcia::Wspolny);
            if (otwarta->liczbaRekordow() == 0) continue;
            for (const PoleTabeli& p : otwarta->pola())
                if (p.typ == 'N' || p.typ == 'F') t.kolumny.push_back(p);
        }
        TabelaDbf::zamknijNieuzywane();
        t.wzor = testy::czytajPlik(t.plik);
        if (!t.kolumny.empty()) tabele.push_back(std::move(t));
    }
    std::set<std::string> znalezione;
    for (const Tabela& t : tabele)
        znalezione.insert(t.plik.stem().string());
    for (const char* nazwa : {"WSPLAC", "WSST", "STAWKI", "ROK", "WSPOLNIK"})
        ASSERT_EQ(znalezione.count(nazwa), 1u) << nazwa << ": " << ::testing::PrintToString(znalezione);

    // The kinds of damage, each cut to the column's width (a file's column bounds the digits).
    const auto uszkodzenie = [](std::size_t rodzaj, const PoleTabeli& p) {
        const auto szerokosc = static_cast<std::size_t>(p.dlugosc);
        const std::string rodzaje[] = {"nan", "0x10", "1e300", std::string(400, '9'), std::string("\x01\xff", 2)};
        const std::string& z = rodzaje[rodzaj];
        return z.substr(0, std::min(z.size(), szerokosc));
    };
    constexpr std::size_t RODZAJOW = 5;
    for (std::size_t przebieg = 0; przebieg < RODZAJOW; ++przebieg) {
        SCOPED_TRACE("przebieg " + std::to_string(przebieg));
        // The damaged value of each column this run, with the field that holds it.
        std::vector<std::pair<std::string, std::string>> wpisane;
        for (const Tabela& t : tabele) {
            testy::zapiszPlik(t.plik, t.wzor);
            for (std::size_t c = 0; c < t.kolumny.size(); ++c) {
                const std::string z = uszkodzenie((c + przebieg) % RODZAJOW, t.kolumny[c]);
                ASSERT_NO_FATAL_FAILURE(testy::zepsujPole(t.plik, 1, t.kolumny[c].nazwa, z));
                wpisane.emplace_back(z, t.kolumny[c].nazwa);
            }
            TabelaDbf::zamknijNieuzywane();
        }
        std::vector<std::string> komunikaty;
        rozmowca.najpierw = [&](const Komunikat& m) -> std::optional<Odpowiedz> {
            for (const std::string& p : pytania)
                if (m.tekst.rfind(p, 0) == 0) return std::nullopt;
            komunikaty.push_back(m.tekst);
            return Odpowiedz{true, false, false};
        };
        std::map<std::string, std::string> wynik;
        // The start-up notices are not waited for: each step closes those that stand.
        uzytkownik.potem("okno główne", [] { return glowne() != nullptr; });
        for (const std::string& funkcja : pasek) {
            auto stan = std::make_shared<std::pair<QElapsedTimer, std::size_t>>();
            uzytkownik.potem(funkcja, [&, funkcja, stan] {
                zamknijPowiadomienia();
                if (!oknaUzytkownika().empty()) return false;
                auto* b = glowne()->oToolbar->findChild<QToolButton*>(QString::fromStdString(funkcja));
                if (b == nullptr) return false;
                stan->first.start();
                stan->second = komunikaty.size();
                QTimer::singleShot(0, b, [b] { b->click(); });
                return true;
            });
            uzytkownik.potem(funkcja + " otwarte", [&, funkcja, stan] {
                const auto okna = oknaUzytkownika();
                const bool odmowa = komunikaty.size() > stan->second;
                if (okna.empty() && stan->first.elapsed() < (odmowa ? 1500 : 8000)) return false;
                if (!okna.empty() && stan->first.elapsed() < 200) return false; // its window settles
                wynik[funkcja] = okna.empty() ? (odmowa ? "odmowa: " + komunikaty.back() : "nic")
                                              : "otwarte: " + tytulOkna(*okna.front());
                zamknijBezPytania(okna);
                return true;
            });
        }
        uzytkownik.potem("okna zamknięte", [] { return oknaUzytkownika().empty(); });
        zakoncz();
        EXPECT_EQ(uruchom(), 0);
        EXPECT_EQ(kodKonca, 0);
        rozmowca.najpierw = nullptr;
        ASSERT_EQ(wynik.size(), pasek.size()) << ::testing::PrintToString(wynik);
        for (const auto& [funkcja, co] : wynik) {
            const bool otwarte = co.rfind("otwarte: ", 0) == 0;
            const bool nazwana = co.rfind("odmowa: ", 0) == 0 &&
                                 std::any_of(wpisane.begin(), wpisane.end(), [&](const auto& w) {
                                     return co.find(w.second) != std::string::npos;
                                 });
            EXPECT_TRUE(otwarte || nazwana) << funkcja << ": " << co;
        }
        for (const std::string& m : komunikaty) {
            EXPECT_EQ(m.find("Wystąpił błąd"), std::string::npos) << m;
            // A value shown is shown with the field that holds it (the short ones are words' parts).
            for (const auto& [wartosc, pole] : wpisane) {
                if (m.find("„" + wartosc + "”") == std::string::npos) continue;
                EXPECT_TRUE(std::any_of(wpisane.begin(), wpisane.end(), [&](const auto& w) {
                    return w.first == wartosc && m.find("„" + w.second + "”") != std::string::npos;
                }))
                    << wartosc << " bez pola: " << m;
            }
        }
    }
}

} // namespace

namespace {

QWidget* widoczneOkno(const char* nazwa)
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && w->objectName() == nazwa) return w;
    return nullptr;
}

} // namespace

// In both window modes the owners' buttons reach their windows: the owner's editor's and the
// list's "   Księguj ZUS" open the posting of the owner's contributions, the list's "Stawki"
// the payroll rates; none answers that the function is not there.
TEST_F(Program, TheOwnersButtonsOpenThePostingAndTheRatesWindows)
{
    KatalogProgramuTestowy k;
    rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
    pasekUzytkownika(k, {"Dane właściciela", "Wspólnicy"});
    pierwszyStart();
    oknoGlowne();
    zakoncz();
    ASSERT_EQ(uruchom(), 0);

    for (const char* interfejs : {"MDI", "TDI"}) {
        SCOPED_TRACE(interfejs);
        k.utworzPlik("Rdzen/JX/Ustawienia/Opcje.ini", QByteArray("[Opcje]\ninterfejs=") + interfejs + "\n");
        std::vector<std::string> komunikaty;
        rozmowca.najpierw = [&](const Komunikat& m) -> std::optional<Odpowiedz> {
            komunikaty.push_back(m.tekst);
            return Odpowiedz{};
        };
        const auto pasek = [](const char* funkcja) {
            return [funkcja] {
                zamknijPowiadomienia();
                if (!otwarteOkna().empty()) return false;
                auto* b = glowne()->oToolbar->findChild<QToolButton*>(QString::fromUtf8(funkcja));
                if (b == nullptr) return false;
                QTimer::singleShot(0, b, [b] { b->click(); });
                return true;
            };
        };
        // Presses the button of the window once it shows; then waits for the window it opens and
        // closes it with its "Anuluj" or "Zamknij".
        const auto nacisnij = [](std::function<QWidget*()> okno, const char* etykieta) {
            return [okno, etykieta] {
                QWidget* o = okno();
                if (o == nullptr) return false;
                PrzyciskZIkona* b = przycisk(o, etykieta);
                EXPECT_NE(b, nullptr) << etykieta;
                if (b != nullptr) QTimer::singleShot(0, b, [b] { b->nacisnij(); });
                return true;
            };
        };
        bool posting = false, stawki = false;
        const auto zamknijOkno = [](const char* nazwa, const char* etykieta, bool& widziane) {
            return [nazwa, etykieta, &widziane] {
                QWidget* o = widoczneOkno(nazwa);
                if (o == nullptr) return false;
                widziane = true;
                if (PrzyciskZIkona* b = przycisk(o, etykieta)) b->nacisnij();
                return true;
            };
        };
        oknoGlowne();
        uzytkownik.potem("Dane właściciela", pasek("Dane właściciela"));
        uzytkownik.potem("Księguj ZUS w edytorze", nacisnij([] { return static_cast<QWidget*>(widoczne<EdycjaWspolnikow>()); },
                                                            "   Księguj ZUS"));
        uzytkownik.potem("księgowanie z edytora", zamknijOkno("KsiegowanieZUS", "Anuluj", posting));
        uzytkownik.potem("edytor zamknięty", [] {
            if (widoczneOkno("KsiegowanieZUS") != nullptr) return false;
            auto* e = widoczne<EdycjaWspolnikow>();
            if (e != nullptr) {
                e->close = nullptr;
                e->destroy();
            }
            return true;
        });
        uzytkownik.potem("Wspólnicy", pasek("Wspólnicy"));
        uzytkownik.potem("Stawki", nacisnij([] { return static_cast<QWidget*>(widoczne<PlanWspolnikow>()); }, "Stawki"));
        uzytkownik.potem("okno stawek", zamknijOkno("PlanWspolczynnikowPlac", "Zamknij", stawki));
        uzytkownik.potem("Księguj ZUS na liście", [] {
            if (widoczneOkno("PlanWspolczynnikowPlac") != nullptr) return false;
            // Its "Zamknij" closes the window with its frame: no empty frame stays behind.
            for (QMdiSubWindow* r : glowne()->findChildren<QMdiSubWindow*>())
                EXPECT_FALSE(r->isVisible() && (r->widget() == nullptr || !r->widget()->isVisible()))
                    << "pusta ramka okna: " << r->windowTitle().toStdString();
            auto* l = widoczne<PlanWspolnikow>();
            if (l == nullptr) return false;
            PrzyciskZIkona* b = przycisk(l, "   Księguj ZUS");
            EXPECT_NE(b, nullptr);
            if (b != nullptr) QTimer::singleShot(0, b, [b] { b->nacisnij(); });
            return true;
        });
        bool postingListy = false;
        uzytkownik.potem("księgowanie z listy", zamknijOkno("KsiegowanieZUS", "Anuluj", postingListy));
        uzytkownik.potem("lista zamknięta", [] {
            if (widoczneOkno("KsiegowanieZUS") != nullptr) return false;
            if (auto* l = widoczne<PlanWspolnikow>()) l->destroy();
            return true;
        });
        zakoncz();
        EXPECT_EQ(uruchom(), 0);
        EXPECT_EQ(kodKonca, 0);
        EXPECT_TRUE(posting);
        EXPECT_TRUE(stawki);
        EXPECT_TRUE(postingListy);
        for (const std::string& m : komunikaty)
            EXPECT_EQ(m.find("nie jest jeszcze dostępna"), std::string::npos) << m;
        rozmowca.najpierw = nullptr;
    }
}

} // namespace testy_program
