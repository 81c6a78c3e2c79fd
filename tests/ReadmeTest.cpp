// The README's table of switches, run: every row's example is started through the program's own
// start function, headless, on a program folder holding a company's current year, and ends as
// the row's outcome says (exit code, the window the user meets, the message shown, the file
// left). A switch the program reads but the table leaves out fails too, so the README cannot
// go stale unnoticed.

#include "Aplikacja.h"
#include "EdycjaFirmy.h"
#include "Katalog.h"
#include "KatalogProgramuTestowy.h"
#include "Komunikaty.h"
#include "Okno.h"
#include "PierwszyStart.h"
#include "PolaczenieSql.h"
#include "SerwerSqlTestowy.h"
#include "Start.h"
#include "Zakonczenie.h"
#include "Zip.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace testy_readme {

using namespace jx;
using jx::testy::KatalogProgramuTestowy;
namespace fs = std::filesystem;

namespace {

std::string tekstPliku(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string przytnij(std::string s)
{
    const auto b = s.find_first_not_of(" \t");
    const auto e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// One row of the table: the switch, the example's arguments after "./Jx", the outcome.
struct Wiersz {
    std::string przelacznik;
    std::string przyklad;
    std::vector<std::string> argumenty;
    std::string wynik;
};

// The example's words, as a shell splits them: blanks separate, "..." and '...' group.
std::vector<std::string> slowa(const std::string& polecenie)
{
    std::vector<std::string> w;
    std::string biezace;
    bool jest = false;
    char cudzyslow = 0;
    for (char z : polecenie) {
        if (cudzyslow) {
            if (z == cudzyslow)
                cudzyslow = 0;
            else
                biezace += z;
        } else if (z == '"' || z == '\'') {
            cudzyslow = z;
            jest = true;
        } else if (z == ' ') {
            if (jest) w.push_back(biezace);
            biezace.clear();
            jest = false;
        } else {
            biezace += z;
            jest = true;
        }
    }
    if (jest) w.push_back(biezace);
    return w;
}

std::vector<Wiersz> tabelaPrzelacznikow(const std::string& readme)
{
    std::vector<Wiersz> wiersze;
    std::istringstream s(readme);
    std::string linia;
    bool wTabeli = false;
    while (std::getline(s, linia)) {
        if (linia.rfind("| Switch |", 0) == 0) {
            wTabeli = true;
            continue;
        }
        if (!wTabeli) continue;
        if (linia.rfind("|", 0) != 0) break;
        if (linia.rfind("|---", 0) == 0) continue;
        std::vector<std::string> komorki;
        std::string komorka;
        for (std::size_t i = 1; i < linia.size(); ++i) {
            if (linia[i] == '|') {
                komorki.push_back(przytnij(komorka));
                komorka.clear();
            } else {
                komorka += linia[i];
            }
        }
        EXPECT_EQ(komorki.size(), 4u) << linia;
        if (komorki.size() != 4) continue;
        Wiersz w;
        w.przelacznik = komorki[0];
        w.przyklad = komorki[1];
        w.wynik = komorki[3];
        std::smatch m;
        const std::string kod = komorki[1];
        if (!std::regex_match(kod, m, std::regex("`\\./Jx( .*)?`"))) {
            ADD_FAILURE() << "Przykład nie jest poleceniem ./Jx: " << kod;
            continue;
        }
        w.argumenty = slowa(m[1].str());
        wiersze.push_back(std::move(w));
    }
    return wiersze;
}

// What a row's outcome asks of the run. Text in parentheses describes another data root and
// is not checked here.
struct Oczekiwanie {
    int kod = -1;
    bool oknoGlowne = false;
    bool edytorFirmy = false;
    bool bezOkna = false;
    bool komunikatJesliJest = false; // "a message, if any, ...": every message shown holds the text
    std::vector<std::string> komunikaty;
    std::vector<std::string> pliki;
};

Oczekiwanie oczekiwanie(std::string wynik)
{
    wynik = std::regex_replace(wynik, std::regex("\\([^)]*\\)"), "");
    Oczekiwanie o;
    std::smatch m;
    if (std::regex_search(wynik, m, std::regex("exit code (\\d+)"))) o.kod = std::stoi(m[1].str());
    o.oknoGlowne = wynik.find("the main window") != std::string::npos;
    o.edytorFirmy = wynik.find("the company editor") != std::string::npos;
    o.bezOkna = wynik.find("no window") != std::string::npos;
    o.komunikatJesliJest = wynik.find("if any") != std::string::npos;
    static const std::regex cytat("\"([^\"]+)\"");
    static const std::regex plik("`([^`]+)`");
    for (auto it = std::sregex_iterator(wynik.begin(), wynik.end(), cytat); it != std::sregex_iterator(); ++it)
        o.komunikaty.push_back((*it)[1].str());
    for (auto it = std::sregex_iterator(wynik.begin(), wynik.end(), plik); it != std::sregex_iterator(); ++it)
        o.pliki.push_back((*it)[1].str());
    return o;
}

// Every message is recorded. Questions are answered "no" while the user works and "yes" once
// the user is ending the program, so a question confirming the end lets it end.
class Rejestrujacy : public Rozmowca {
public:
    Odpowiedz pokaz(const Komunikat& k) override
    {
        pokazane.push_back(k.tekst);
        return {konczy, false};
    }
    std::vector<std::string> pokazane;
    bool konczy = false;
};

// What the scripted user met in one run.
struct Spotkane {
    bool oknoGlowne = false;
    bool edytorFirmy = false;
    bool pierwszyStart = false;
};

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

template <class T> T* widoczne()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = dynamic_cast<T*>(w); t != nullptr && t->isVisible()) return t;
    return nullptr;
}

// The user: closes what the program shows, the way a user ends work in it; the start-up
// notices first, then the main window; the company editor with "Anuluj".
void uzytkownik(Spotkane& s, Rejestrujacy& rozmowca, QElapsedTimer& zegar)
{
    if (zegar.elapsed() > 240000) {
        ADD_FAILURE() << "Program nie zakończył się w czasie";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                std::fprintf(stderr, "  widoczne okno: %s \"%s\"\n", w->metaObject()->className(),
                             w->windowTitle().toUtf8().constData());
        std::fflush(stdout);
        std::_Exit(3);
    }
    if (auto* e = widoczne<EdycjaFirmy>()) {
        s.edytorFirmy = true;
        e->anuluj();
        return;
    }
    if (auto* p = widoczne<shell::PierwszyStart>()) {
        s.pierwszyStart = true;
        p->close();
        return;
    }
    shell::Okno* o = shell::Okno::instancja();
    if (o == nullptr || !o->isVisible()) return;
    if (!s.oknoGlowne) {
        s.oknoGlowne = true;
        zegar.restart();
    }
    // The start-up notices come half a second after the window; then the window goes.
    if (zegar.elapsed() < 1500) return;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != o && w->isWindow() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
            w->close();
    rozmowca.konczy = true;
    o->close();
}

class Readme : public ::testing::Test {
protected:
    // A program folder whose data root holds a company's current year, made once by the
    // program itself (its first start with a scripted user).
    static void SetUpTestSuite()
    {
        wzor_ = new QTemporaryDir;
        const QString folder = wzor_->path();
        const fs::path program(JX_KATALOG_PROGRAMU);
        fs::copy(program / "Rdzen", fs::path(folder.toStdString()) / "Rdzen", fs::copy_options::recursive);
        fs::copy(program / "Poprawki.text", fs::path(folder.toStdString()) / "Poprawki.text");
        QDir(folder).mkpath("Dane");
        QProcess p;
        p.setWorkingDirectory(folder);
        auto srodowisko = QProcessEnvironment::systemEnvironment();
        srodowisko.insert("QT_QPA_PLATFORM", "offscreen");
        srodowisko.insert("HOME", folder);
        p.setProcessEnvironment(srodowisko);
        p.start(JX_PRZYGOTUJ_DANE, {});
        p.waitForFinished(300000);
        przygotowane_ = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!przygotowane_) std::fprintf(stderr, "%s\n", p.readAllStandardError().constData());
    }
    static void TearDownTestSuite()
    {
        delete wzor_;
        wzor_ = nullptr;
    }

    // One start of the program with the row's arguments; what the user met and the end code.
    int uruchom(std::vector<std::string> argumenty, Spotkane& spotkane, Rejestrujacy& rozmowca)
    {
        QElapsedTimer zegar;
        przyStarcie() = [&] {
            ustawRozmowce(&rozmowca);
            zegar.start();
            auto* timer = new QTimer(QCoreApplication::instance());
            timer->setInterval(50);
            QObject::connect(timer, &QTimer::timeout, timer, [&] { uzytkownik(spotkane, rozmowca, zegar); });
            timer->start();
        };
        argumenty.insert(argumenty.begin(), "Jx");
        std::vector<char*> argv;
        for (auto& a : argumenty)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(argumenty.size());
        shell::resetujProgram();
        // Where the process would end, the start's loading window goes as it would with the
        // process (a start ended inside the check-out leaves it open); the run then returns.
        ustawKoniecProcesu([](int) {
            if (auto app = aplikacja()) app->ZakonczLadowanie();
        });
        const int kod = shell::start(argc, argv.data());
        przyStarcie() = {};
        ustawRozmowce(nullptr);
        return kod;
    }

    static inline QTemporaryDir* wzor_ = nullptr;
    static inline bool przygotowane_ = false;
};

const fs::path README = fs::path(JX_ZRODLA) / "README.md";

TEST_F(Readme, EverySwitchTheProgramReadsHasARow)
{
    std::set<std::string> wTabeli;
    for (const Wiersz& w : tabelaPrzelacznikow(tekstPliku(README)))
        if (std::regex_match(w.przelacznik, std::regex("`-[a-z]`"))) wTabeli.insert(w.przelacznik.substr(1, 2));
    // The switches the program's code asks for: parametr("-x") or the start's przelacznik("-x").
    std::set<std::string> wProgramie;
    const std::regex pytanie("(?:parametr|przelacznik)\\(\"(-[a-z])\"\\)");
    for (const char* folder : {"shell", "safekeeping", "maintenance", "outside", "company", "partners", "podstawy"})
        for (const auto& wpis : fs::recursive_directory_iterator(fs::path(JX_ZRODLA) / folder)) {
            const std::string sciezka = wpis.path().generic_string();
            if (wpis.path().extension() != ".cpp" || sciezka.find("/tests/") != std::string::npos) continue;
            const std::string kod = tekstPliku(wpis.path());
            for (auto it = std::sregex_iterator(kod.begin(), kod.end(), pytanie); it != std::sregex_iterator(); ++it)
                wProgramie.insert((*it)[1].str());
        }
    EXPECT_FALSE(wProgramie.empty());
    for (const std::string& p : wProgramie)
        EXPECT_TRUE(wTabeli.count(p)) << "README nie opisuje przełącznika " << p;
    for (const std::string& p : wTabeli)
        EXPECT_TRUE(wProgramie.count(p)) << "program nie czyta przełącznika " << p;
}

TEST_F(Readme, EveryRowOfTheSwitchTableEndsAsItSays)
{
    ASSERT_TRUE(przygotowane_) << "nie przygotowano danych firmy";
    const auto wiersze = tabelaPrzelacznikow(tekstPliku(README));
    ASSERT_GE(wiersze.size(), 10u);
    const fs::path wzor(wzor_->path().toStdString());
    for (const Wiersz& w : wiersze) {
        SCOPED_TRACE(w.przyklad);
        std::fprintf(stderr, "README: %s\n", w.przyklad.c_str());
        const Oczekiwanie o = oczekiwanie(w.wynik);
        ASSERT_GE(o.kod, 0) << "wiersz bez kodu wyjścia: " << w.wynik;
        KatalogProgramuTestowy k;
        fs::copy(wzor / "Dane", k.sciezka("Dane"), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::create_directories(k.sciezka("Rdzen/JX/Ustawienia"));
        fs::copy(wzor / "Rdzen/JX/Ustawienia", k.sciezka("Rdzen/JX/Ustawienia"),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::vector<std::string> argumenty = w.argumenty;
        // The office's archive of the example is made here from the same company.
        std::string archiwum;
        for (std::size_t i = 0; i + 1 < argumenty.size(); ++i)
            if (argumenty[i] == "-f" && argumenty[i + 1].size() > 4 &&
                argumenty[i + 1].substr(argumenty[i + 1].size() - 4) == ".zip") {
                archiwum = k.tmp(fs::path(argumenty[i + 1]).filename().string());
                ZIP(archiwum, k.sciezka("Dane"), FormatArchiwum::Zip);
                fs::remove_all(k.sciezka("Dane"));
                argumenty[i + 1] = archiwum;
            }

        Spotkane s;
        Rejestrujacy rozmowca;
        const int kod = uruchom(argumenty, s, rozmowca);
        std::string pokazane;
        for (const auto& t : rozmowca.pokazane)
            pokazane += "\n  " + t;
        EXPECT_EQ(kod, o.kod) << pokazane;
        EXPECT_FALSE(s.pierwszyStart) << "the data root's company was not found";
        if (o.oknoGlowne) {
            EXPECT_TRUE(s.oknoGlowne);
        } else {
            EXPECT_FALSE(s.oknoGlowne);
        }
        if (o.edytorFirmy) {
            EXPECT_TRUE(s.edytorFirmy);
        }
        if (o.bezOkna) {
            EXPECT_FALSE(s.oknoGlowne || s.edytorFirmy);
        }
        for (const std::string& tekst : o.komunikaty) {
            const auto zawiera = [&](const std::string& t) { return t.find(tekst) != std::string::npos; };
            if (o.komunikatJesliJest)
                EXPECT_TRUE(std::all_of(rozmowca.pokazane.begin(), rozmowca.pokazane.end(), zawiera)) << pokazane;
            else
                EXPECT_TRUE(std::any_of(rozmowca.pokazane.begin(), rozmowca.pokazane.end(), zawiera))
                    << "\"" << tekst << "\" nie pokazano:" << pokazane;
        }
        for (const std::string& plik : o.pliki)
            EXPECT_TRUE(k.istnieje(plik)) << plik;
        if (!archiwum.empty()) {
            // Written back and let go: the archive holds the company, the working copy is gone.
            EXPECT_TRUE(fs::exists(archiwum));
            EXPECT_FALSE(fs::exists(archiwum.substr(0, archiwum.size() - 4) + ".lck"));
            EXPECT_FALSE(k.istnieje("BiuroLokalne/" + fs::path(archiwum).stem().string()));
        }
    }
}

// The README's steps of the SQL-server mode, on the test server (its trust login stands in for
// the user and the password file of steps 1 and 2): the settings block of step 3 with the
// server's values, the scripts folder and "./Jx -x" of step 4, every script run with psql as in
// step 5, and the second "./Jx -x" of step 6, after which the data root's settings name the
// tables kept on the server.
TEST_F(Readme, TheSqlServerStepsMoveTheTablesToTheServer)
{
    WYMAGA_SERWERA_SQL();
    ASSERT_TRUE(przygotowane_) << "nie przygotowano danych firmy";
    const std::string readme = tekstPliku(README);
    const auto poczatek = readme.find("## SQL-server mode");
    ASSERT_NE(poczatek, std::string::npos);
    const std::string kroki = readme.substr(poczatek, readme.find("\n## ", poczatek + 1) - poczatek);

    // Step 3: the block's keys, each given the test server's value.
    const auto& serwer = testy::SerwerSqlTestowy::biezacy();
    const std::map<std::string, std::string> wartosci{{"Serwer", serwer.host},
                                                      {"Port", std::to_string(serwer.port)},
                                                      {"Baza", serwer.baza},
                                                      {"Uzytkownik", serwer.uzytkownik}};
    std::string ini;
    std::set<std::string> klucze;
    static const std::regex wpis("\\n +(\\[Sql\\]|(\\w+)=[^\\n]*)");
    for (auto it = std::sregex_iterator(kroki.begin(), kroki.end(), wpis); it != std::sregex_iterator(); ++it) {
        if ((*it)[2].matched) {
            ASSERT_TRUE(wartosci.count((*it)[2].str())) << (*it)[0].str();
            klucze.insert((*it)[2].str());
            ini += (*it)[2].str() + "=" + wartosci.at((*it)[2].str()) + "\n";
        } else {
            ini += "[Sql]\n";
        }
    }
    ASSERT_EQ(klucze.size(), wartosci.size()) << ini;
    // Step 4: the scripts folder as the README names it.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(kroki, m, std::regex("`mkdir -p \"([^\"]+)\"`")));
    const std::string skrypty = m[1].str();
    ASSERT_NE(kroki.find("`./Jx -x`"), std::string::npos);

    const auto usunTabeleSerwera = [] {
        for (const auto& t : Katalog::tabele())
            PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS " + identyfikatorSql(t.nazwa));
    };
    const UstawieniaSql polaczenie{serwer.host, serwer.port, serwer.baza, serwer.uzytkownik};
    ASSERT_EQ(PolaczenieSql::biezace().polacz(polaczenie), "");
    usunTabeleSerwera();
    PolaczenieSql::biezace().rozlacz();

    KatalogProgramuTestowy k;
    const fs::path wzor(wzor_->path().toStdString());
    fs::copy(wzor / "Dane", k.sciezka("Dane"), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::copy(wzor / "Rdzen/JX/Ustawienia", k.sciezka("Rdzen/JX/Ustawienia"),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    k.utworzPlik("Dane/Sql.ini", QByteArray::fromStdString(ini));
    fs::create_directories(k.sciezka(skrypty));

    Spotkane s;
    Rejestrujacy rozmowca;
    EXPECT_EQ(uruchom({"-x"}, s, rozmowca), 0);
    std::vector<fs::path> pliki;
    for (const auto& w : fs::directory_iterator(k.sciezka(skrypty)))
        if (w.path().extension() == ".sql") pliki.push_back(w.path());
    std::sort(pliki.begin(), pliki.end());
    ASSERT_TRUE(k.istnieje(skrypty + "/FIRMA.sql"));

    // Step 5: psql runs each script against the server.
    for (const fs::path& p : pliki) {
        QProcess psql;
        psql.start("psql", {"-q", "-v", "ON_ERROR_STOP=1", "-h", QString::fromStdString(serwer.host), "-p",
                            QString::number(serwer.port), "-U", QString::fromStdString(serwer.uzytkownik), "-d",
                            QString::fromStdString(serwer.baza), "-f", QString::fromStdString(p.string())});
        ASSERT_TRUE(psql.waitForFinished(60000)) << p;
        EXPECT_EQ(psql.exitCode(), 0) << p << psql.readAllStandardError().toStdString();
    }

    // Step 6: the tables the server holds are moved; the settings name them.
    Spotkane s2;
    Rejestrujacy rozmowca2;
    EXPECT_EQ(uruchom({"-x"}, s2, rozmowca2), 0);
    const std::string zapisane = tekstPliku(k.sciezka("Dane/Sql.ini"));
    EXPECT_TRUE(std::regex_search(zapisane, std::regex("Tabele=[^\\n]*FIRMA"))) << zapisane;
    std::string pokazane;
    for (const auto& t : rozmowca2.pokazane)
        pokazane += "\n  " + t;
    EXPECT_TRUE(rozmowca2.pokazane.empty()) << pokazane;

    ASSERT_EQ(PolaczenieSql::biezace().polacz(polaczenie), "");
    const WynikSql firma = PolaczenieSql::biezace().wykonaj("SELECT count(*) FROM firma");
    EXPECT_EQ(firma.tekst(0, 0), "1");
    usunTabeleSerwera();
    PolaczenieSql::biezace().rozlacz();
}

// The accounting-office examples of the README, each with the company its source names: an
// archive given by path, a folder worked on in place and an archive of the office folder named
// with its user. Each opens the main window and ends with exit code 0; an archive is written
// back, its lock and working copy gone. The FTPS example needs an FTPS server and is left to
// the office tests, which start one.
TEST_F(Readme, TheOfficeExamplesOpenTheCompanyAndReturnIt)
{
    ASSERT_TRUE(przygotowane_) << "nie przygotowano danych firmy";
    const std::string readme = tekstPliku(README);
    const auto poczatek = readme.find("## Accounting-office mode");
    ASSERT_NE(poczatek, std::string::npos);
    const std::string opis = readme.substr(poczatek, readme.find("\n## ", poczatek + 1) - poczatek);
    static const std::regex przyklad("\\n +\\./Jx -f (\\S+) +#");
    std::vector<std::string> zrodla;
    for (auto it = std::sregex_iterator(opis.begin(), opis.end(), przyklad); it != std::sregex_iterator(); ++it)
        zrodla.push_back((*it)[1].str());
    ASSERT_GE(zrodla.size(), 3u);

    const fs::path wzor(wzor_->path().toStdString());
    int uruchomione = 0;
    for (const std::string& zrodlo : zrodla) {
        SCOPED_TRACE(zrodlo);
        if (zrodlo.find("://") != std::string::npos) continue;
        KatalogProgramuTestowy k;
        fs::copy(wzor / "Rdzen/JX/Ustawienia", k.sciezka("Rdzen/JX/Ustawienia"),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const bool archiwum = zrodlo.size() > 4 && zrodlo.substr(zrodlo.size() - 4) == ".zip";
        const auto malpa = zrodlo.find('@');
        std::string argument;
        fs::path miejsce;
        if (malpa != std::string::npos) {
            // "user@archive": the archive lies in the office folder of the program folder.
            miejsce = fs::path(k.sciezka("Biuro")) / zrodlo.substr(malpa + 1);
            argument = zrodlo;
        } else {
            miejsce = fs::path(k.tmp(fs::path(zrodlo).filename().string()));
            argument = miejsce.string();
        }
        fs::create_directories(miejsce.parent_path());
        if (archiwum)
            ZIP(miejsce, wzor / "Dane", FormatArchiwum::Zip);
        else
            fs::copy(wzor / "Dane", miejsce, fs::copy_options::recursive);

        Spotkane s;
        Rejestrujacy rozmowca;
        std::string pokazane;
        const int kod = uruchom({"-f", argument}, s, rozmowca);
        for (const auto& t : rozmowca.pokazane)
            pokazane += "\n  " + t;
        EXPECT_EQ(kod, 0) << pokazane;
        EXPECT_TRUE(s.oknoGlowne);
        EXPECT_FALSE(s.pierwszyStart);
        if (archiwum) {
            const std::string firma = miejsce.stem().string();
            EXPECT_FALSE(k.istnieje("BiuroLokalne/" + firma));
            EXPECT_FALSE(fs::exists(miejsce.parent_path() / (firma + ".lck")));
            const auto wpisy = TESTZIP(miejsce);
            EXPECT_NE(std::find(wpisy.begin(), wpisy.end(), "Kontrola.dbf"), wpisy.end());
        }
        ++uruchomione;
    }
    EXPECT_GE(uruchomione, 3);
}

} // namespace

} // namespace testy_readme
