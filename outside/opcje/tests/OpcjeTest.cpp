#include "Opcje.h"
#include "BladWykonania.h"
#include "Data.h"
#include "Komunikaty.h"
#include "SekretyOpcji.h"
#include "TabelaDbf.h"
#include "UstawieniaDanych.h"
#include "ZmiennePubliczne.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testy_opcje {

using namespace jx;

class OpcjeWKatalogu : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(katalog.isValid());
        ZmiennePubliczne::wyczysc();
        ZmiennePubliczne::ustaw("KatalogRdzenia", (katalog.path() + "/Rdzen/JX/").toStdString());
        ZmiennePubliczne::ustaw("KatalogKorzenia", (katalog.path() + "/Dane/").toStdString());
        ustawSeparatorDaty(".");
    }
    void TearDown() override
    {
        ZmiennePubliczne::wyczysc();
        ustawSeparatorDaty(".");
    }
    QString plik() const { return katalog.path() + "/Rdzen/JX/Ustawienia/Opcje.ini"; }
    QString plikSql() const { return katalog.path() + "/Dane/Sql.ini"; }
    QTemporaryDir katalog;
};

TEST_F(OpcjeWKatalogu, FreshOptionsHaveTheDefaults)
{
    Opcje o;
    o.wczytaj(); // no file yet
    EXPECT_EQ(o.separatorDaty(), ".");
    EXPECT_EQ(o.interfejs(), "MDI");
    EXPECT_EQ(o.compoundDBE(), "DBFNTX");
    EXPECT_TRUE(o.wartosc("ArchiwumOstatnie").jestData());
    EXPECT_TRUE(o.wartosc("ArchiwumOstatnie").pusta());
    EXPECT_EQ(o.wyslij("MAXILOSCIKONPASKANARZEDZI", {}).liczba(), 30);
}

TEST_F(OpcjeWKatalogu, SavedOptionsReadBackInTheirTypes)
{
    {
        Opcje o;
        o.ustaw("separatorDaty", "-");
        o.ustaw("interfejs", "TDI");
        o.ustaw("darkMode", true);
        o.ustaw("wielkoscPaskaNarzedzi", 1.5);
        o.ustaw("ArchiwumOstatnie", Data(2026, 3, 5));
        o.ustaw("uwzgledniajNiezaksiegowaneDokumenty", true);
        o.zapisz();
    }
    ASSERT_TRUE(QFile::exists(plik()));
    Opcje o;
    o.wczytaj();
    EXPECT_EQ(o.interfejs(), "TDI");
    EXPECT_EQ(o.wartosc("darkMode"), Wartosc(true));
    EXPECT_EQ(o.wartosc("wielkoscPaskaNarzedzi"), Wartosc(1.5));
    EXPECT_EQ(o.wartosc("ArchiwumOstatnie").data(), Data(2026, 3, 5));
    // chosen for one run only: never stored
    EXPECT_EQ(o.wartosc("uwzgledniajNiezaksiegowaneDokumenty"), Wartosc(false));
    // the stored separator is the program's date format from the moment it is read
    EXPECT_EQ(DTOC(Data(2026, 3, 5)), "05-03-2026");
}

TEST_F(OpcjeWKatalogu, DamagedValuesKeepTheDefault)
{
    QDir().mkpath(katalog.path() + "/Rdzen/JX/Ustawienia");
    QFile f(plik());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Opcje]\ndarkMode=moze\ntrybMenu=abc\ninterfejs=TDI\n");
    f.close();
    Opcje o;
    o.wczytaj();
    EXPECT_EQ(o.wartosc("darkMode"), Wartosc(false));
    EXPECT_EQ(o.wartosc("trybMenu"), Wartosc(1));
    EXPECT_EQ(o.interfejs(), "TDI");
}

// A number of the options file that is no finite number in range (a word, an infinity, an
// exponent beyond any option, a hexadecimal, 400 digits) keeps the default too.
TEST_F(OpcjeWKatalogu, ANumberThatIsNoneInRangeKeepsTheDefault)
{
    QDir().mkpath(katalog.path() + "/Rdzen/JX/Ustawienia");
    for (const std::string& zly : {std::string("nan"), std::string("inf"), std::string("-inf"), std::string("1e300"),
                                   std::string("-0x10"), std::string(400, '9')}) {
        SCOPED_TRACE(zly.substr(0, 12));
        QFile f(plik());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("[Opcje]\ntrybMenu=" + zly + "\nwielkoscPaskaNarzedzi=1.5\n").c_str());
        f.close();
        Opcje o;
        o.wczytaj();
        EXPECT_EQ(o.wartosc("trybMenu"), Wartosc(1));
        EXPECT_EQ(o.wartosc("wielkoscPaskaNarzedzi"), Wartosc(1.5));
    }
}

TEST_F(OpcjeWKatalogu, UnknownOptionIsARuntimeError)
{
    Opcje o;
    EXPECT_THROW(o.ustaw("nieMaTakiej", 1), BladWykonania);
    EXPECT_THROW(o.wyslij("nieMaTakiej", {}), BladWykonania);
}

TEST_F(OpcjeWKatalogu, WithoutTheFoldersNothingIsReadOrWritten)
{
    ZmiennePubliczne::usun("KatalogRdzenia");
    Opcje o;
    o.ustaw("interfejs", "TDI");
    o.zapisz();
    o.wczytaj();
    EXPECT_EQ(o.interfejs(), "TDI");
    EXPECT_FALSE(QFile::exists(plik()));
}

// The SQL settings go with the data they serve: the data root's Sql.ini, not the program's options.
TEST_F(OpcjeWKatalogu, SqlOptionsAreReadBySqlWczytaj)
{
    Opcje o;
    o.sql().serwer = "127.0.0.1";
    o.sql().baza = "jx";
    o.sql().port = 6543;
    o.sql().uzytkownik = "ksiegowa";
    o.sql().zapisz();
    Opcje p;
    p.wyslij("sql", {}).obiekt()->wyslij("wczytaj", {});
    EXPECT_EQ(p.sql().serwer, "127.0.0.1");
    EXPECT_EQ(p.sql().baza, "jx");
    EXPECT_EQ(p.sql().port, 6543);
    EXPECT_EQ(p.sql().uzytkownik, "ksiegowa");
    EXPECT_EQ(p.sql().ileWczytan(), 1);
    // No password of any kind reaches the settings file.
    QFile f(plikSql());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray tresc = f.readAll().toLower();
    EXPECT_TRUE(tresc.contains("ksiegowa"));
    EXPECT_FALSE(tresc.contains("haslo"));
    EXPECT_FALSE(tresc.contains("password"));
    EXPECT_FALSE(QFile::exists(plik())) << "the program's options file holds no SQL setting";
    // Without a data root nothing is read or written.
    ZmiennePubliczne::usun("KatalogKorzenia");
    Opcje bez;
    bez.sql().wczytaj();
    EXPECT_EQ(bez.sql().serwer, "");
    EXPECT_EQ(OpcjeSql::plikUstawien(), "");
}

TEST_F(OpcjeWKatalogu, SqlPortOutOfRangeFallsBackToTheDefault)
{
    Opcje o;
    o.sql().port = 70000;
    o.sql().zapisz();
    Opcje p;
    p.sql().wczytaj();
    EXPECT_EQ(p.sql().port, 5432);
}

// A link at a settings file, or at the name it is written under beside it, leads outside: the
// save replaces the link with the file and never writes where it leads. So for the program
// folder's options (Opcje.ini) and the data root's server settings (Sql.ini).
TEST_F(OpcjeWKatalogu, ALinkAtASettingsFileOrBesideItIsReplacedNeverFollowed)
{
    namespace fs = std::filesystem;
    const fs::path obcy = fs::path(katalog.path().toStdString()) / "obcy.ini";
    const auto przygotuj = [&](const fs::path& plik, const fs::path& dowiazanie) {
        fs::create_directories(plik.parent_path());
        fs::remove(plik);
        fs::remove(plik.string() + ".tmp");
        std::ofstream(obcy) << "[Obcy]\nnie=ruszac\n";
        fs::create_symlink(obcy, dowiazanie);
    };
    const auto nietkniety = [&] {
        std::ifstream f(obcy);
        return std::string(std::istreambuf_iterator<char>(f), {}) == "[Obcy]\nnie=ruszac\n";
    };
    for (const bool obok : {false, true}) {
        SCOPED_TRACE(obok ? "a link at <file>.tmp" : "a link at the file");
        const fs::path opcje = plik().toStdString(), sql = plikSql().toStdString();
        // A link at the file itself is no file that can be read: refused, the link stays.
        przygotuj(opcje, obok ? fs::path(opcje.string() + ".tmp") : opcje);
        Opcje o;
        o.ustawWartosc("interfejs", Wartosc("SDI"));
        if (obok)
            o.zapisz();
        else
            EXPECT_THROW(o.zapisz(), BladWykonania);
        EXPECT_TRUE(nietkniety()) << "the options were written through the link";
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(opcje)), !obok);
        Opcje p;
        p.wczytaj();
        EXPECT_EQ(p.odmowa().empty(), obok) << p.odmowa();
        if (obok) {
            EXPECT_EQ(p.wartosc("interfejs").jakoTekst(), "SDI");
        }

        przygotuj(sql, obok ? fs::path(sql.string() + ".tmp") : sql);
        o.sql().serwer = "127.0.0.1";
        if (obok)
            o.sql().zapisz();
        else
            EXPECT_THROW(o.sql().zapisz(), BladWykonania);
        EXPECT_TRUE(nietkniety()) << "Sql.ini was written through the link";
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(sql)), !obok);
        Opcje q;
        q.sql().wczytaj();
        EXPECT_EQ(q.sql().serwer, obok ? "127.0.0.1" : "");
        EXPECT_EQ(q.sql().odmowa().empty(), obok);
        fs::remove(opcje);
        fs::remove(sql);
    }
}

// A settings file that is there and cannot be read (a link at its name, a folder or a special file
// in its place, no right to read it, damaged bytes) is refused by the one reading, named, and never
// saved over: not by the options, not by the SQL settings page, not by a change of one key. What
// can be read keeps every key another save did not change.
TEST_F(OpcjeWKatalogu, ASettingsFileThatCannotBeReadIsRefusedNamedAndNeverSavedOver)
{
    namespace fs = std::filesystem;
    const fs::path obcy = fs::path(katalog.path().toStdString()) / "obcy.ini";
    const std::string dobry = "[Opcje]\nArchiwumAutomatyczne=tak\n[Sql]\nSerwer=db\nFirmaId=3\nZnak=z\nTabele=KASA\n";
    struct Przypadek {
        const char* opis;
        std::function<void(const fs::path&)> zrob;
        const char* powod;
    };
    const Przypadek przypadki[] = {
        {"a link at its name",
         [&](const fs::path& p) {
             std::ofstream(obcy) << dobry;
             fs::create_symlink(obcy, p);
         },
         "dowiązanie symboliczne"},
        {"a folder in its place", [](const fs::path& p) { fs::create_directory(p); }, "jest folder"},
        {"a special file in its place", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "plik specjalny"},
        {"another user's file it may not read",
         [&](const fs::path& p) {
             std::ofstream(p) << dobry;
             fs::permissions(p, fs::perms::none);
         },
         ""},
        {"zero bytes in it",
         [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << dobry << std::string(3, '\0'); },
         "bajty zerowe"},
        {"longer than a settings file",
         [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << dobry << std::string(5 << 20, '#'); },
         "za długi"},
    };
    const auto stan = [](const fs::path& p) {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        std::string tresc;
        if (S_ISREG(st.st_mode)) {
            std::ifstream f(p, std::ios::binary); // (a pipe is never opened: that would wait for a writer)
            tresc.assign(std::istreambuf_iterator<char>(f), {});
        }
        return std::to_string(st.st_mode) + ":" + std::to_string(st.st_size) + ":" + tresc;
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        // Root reads every file: a file it may not read cannot be made.
        if (std::string(c.powod).empty() && ::geteuid() == 0) continue;
        for (const fs::path plik : {fs::path(plik().toStdString()), fs::path(plikSql().toStdString())}) {
            SCOPED_TRACE(plik.filename().string());
            fs::create_directories(plik.parent_path());
            c.zrob(plik);
            const std::string przed = stan(plik);
            const UstawieniaPliku u = czytajUstawieniaPliku(plik);
            EXPECT_TRUE(u.odmowiony());
            EXPECT_TRUE(u.wartosci.isEmpty());
            EXPECT_NE(u.odmowa.find("\"" + plik.string() + "\""), std::string::npos) << u.odmowa;
            EXPECT_NE(u.odmowa.find(c.powod), std::string::npos) << u.odmowa;
            EXPECT_EQ(zmienUstawieniaPliku(plik, [](QSettings& s) { s.setValue("Sql/Serwer", "inny"); }), u.odmowa);
            Opcje o;
            o.wczytaj();
            o.sql().wczytaj();
            const std::string odmowa = plik.filename() == "Sql.ini" ? o.sql().odmowa() : o.odmowa();
            EXPECT_EQ(odmowa, u.odmowa);
            if (plik.filename() == "Sql.ini") {
                EXPECT_THROW(o.sql().zapisz(), BladWykonania);
                // The settings page saves a fresh object: the file refuses it all the same.
                OpcjeSql nowe;
                nowe.serwer = "inny";
                EXPECT_THROW(nowe.zapisz(), BladWykonania);
            } else {
                EXPECT_THROW(o.zapisz(), BladWykonania);
            }
            EXPECT_EQ(stan(plik), przed) << "the refused file was written";
            if (fs::exists(fs::symlink_status(plik)))
                fs::permissions(plik, fs::perms::owner_all, fs::perm_options::add);
            fs::remove_all(plik);
        }
        std::ifstream f(obcy);
        if (f) {
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), dobry) << "the link's file was written";
        }
    }
    // A file that can be read: one key's change keeps every other key as the file has it.
    const fs::path sql = plikSql().toStdString();
    std::ofstream(sql) << dobry;
    OpcjeSql nowe;
    nowe.serwer = "nowy";
    nowe.baza = "jx";
    nowe.zapisz();
    const UstawieniaPliku po = czytajUstawieniaPliku(sql);
    EXPECT_FALSE(po.odmowiony());
    EXPECT_EQ(po.value("Sql/Serwer").toString(), "nowy");
    EXPECT_EQ(po.value("Sql/FirmaId").toString(), "3");
    EXPECT_EQ(po.value("Sql/Znak").toString(), "z");
    EXPECT_EQ(po.value("Sql/Tabele").toString(), "KASA");
    EXPECT_EQ(po.value("Opcje/ArchiwumAutomatyczne").toString(), "tak");
}

// The options' secrets are settings files of the program folder too: a link at a secret's file,
// or at the name it is written under beside it, leads to a file in another folder, and the save
// replaces the link with the secret, never writes or opens up where it leads (its bytes and its
// rights stay). A secret that cannot be written is told, not passed over.
TEST_F(OpcjeWKatalogu, ALinkAtASecretsFileOrBesideItIsReplacedNeverFollowed)
{
    namespace fs = std::filesystem;
    QTemporaryDir inny;
    ASSERT_TRUE(inny.isValid());
    const fs::path obcy = fs::path(inny.path().toStdString()) / "obcy";
    const fs::path sekret = plikSekretu("cPocztaHaslo");
    ASSERT_FALSE(sekret.empty());
    const std::string tresc = "nie ruszac\n";
    const auto nietkniety = [&] {
        std::ifstream f(obcy);
        return std::string(std::istreambuf_iterator<char>(f), {}) == tresc &&
               fs::status(obcy).permissions() ==
                   (fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    };
    for (const std::string gdzie : {"", ".tmp"}) {
        SCOPED_TRACE("a link at the secret's file" + gdzie);
        fs::create_directories(sekret.parent_path());
        fs::remove(sekret);
        fs::remove(sekret.string() + ".tmp");
        std::ofstream(obcy) << tresc;
        fs::permissions(obcy, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read);
        fs::create_symlink(obcy, sekret.string() + gdzie);
        Opcje o;
        o.ustawWartosc("cPocztaHaslo", Wartosc(std::string("nowe haslo")));
        o.zapisz();
        EXPECT_TRUE(nietkniety()) << "the secret was written through the link";
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(sekret)));
        EXPECT_EQ(fs::status(sekret).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(wczytajSekret("cPocztaHaslo"), "nowe haslo");
    }
    // An empty secret removes its file: a link there goes itself, never what it leads to.
    fs::remove(sekret);
    fs::create_symlink(obcy, sekret);
    Opcje o;
    o.zapisz();
    EXPECT_TRUE(nietkniety());
    EXPECT_FALSE(fs::exists(fs::symlink_status(sekret)));
    // A file in the place of the secrets' folder: the save is refused and the secret's file named.
    fs::remove_all(sekret.parent_path());
    std::ofstream(sekret.parent_path()) << "";
    o.ustawWartosc("cPocztaHaslo", Wartosc(std::string("nowe haslo")));
    try {
        o.zapisz();
        ADD_FAILURE() << "a secret that could not be written was passed over";
    } catch (const BladWykonania& w) {
        EXPECT_NE(std::string(w.what()).find(sekret.string()), std::string::npos) << w.what() << " / " << sekret;
    }
}

namespace {
struct ZapisUwag : Rozmowca {
    std::vector<std::string> teksty;
    Odpowiedz pokaz(const Komunikat& k) override
    {
        teksty.push_back(k.tekst);
        return {};
    }
};
} // namespace

// Two settings files of one size read in turn, and one file rewritten with other values of its
// size: each read gives the file's values as they stand, never the values of the read before
// (the reading goes through a file in memory whose name the next read gets again).
TEST_F(OpcjeWKatalogu, EachReadOfASettingsFileGivesItsOwnValues)
{
    const std::filesystem::path a = katalog.path().toStdString() + "/a.ini",
                                b = katalog.path().toStdString() + "/b.ini";
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        std::ofstream(a) << "[S]\nk=" << (i % 10) << "\n";
        std::ofstream(b) << "[S]\nk=" << ((i + 5) % 10) << "\n";
        EXPECT_EQ(czytajUstawieniaPliku(a).value("S/k").toString().toStdString(), std::to_string(i % 10));
        EXPECT_EQ(czytajUstawieniaPliku(b).value("S/k").toString().toStdString(), std::to_string((i + 5) % 10));
    }
}

// The date separator of the options file is one the options window offers: a digit, a letter,
// two signs, a blank or bytes keep the default ".", named once; the three offered are taken.
TEST_F(OpcjeWKatalogu, ADateSeparatorTheWindowDoesNotOfferKeepsTheDefaultAndIsNamedOnce)
{
    QDir().mkpath(katalog.path() + "/Rdzen/JX/Ustawienia");
    struct Przypadek {
        std::string zapisany;
        std::string przyjety;
    };
    const Przypadek przypadki[] = {{"1", "."},  {"0", "."}, {"a", "."},
                                   {"..", "."}, {" ", "."}, {std::string("\xff", 1), "."},
                                   {".", "."},  {"-", "-"}, {"/", "/"}};
    ZapisUwag r;
    ustawRozmowce(&r);
    TabelaDbf::powiadomONiezgodnosciach();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.zapisany);
        QFile f(plik());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("[Opcje]\nseparatorDaty=\"" + p.zapisany + "\"\n").c_str());
        f.close();
        r.teksty.clear();
        for (int raz = 0; raz < 2; ++raz) {
            Opcje o;
            o.wczytaj();
            EXPECT_EQ(o.separatorDaty(), p.przyjety);
            EXPECT_EQ(jx::separatorDaty(), p.przyjety);
            TabelaDbf::powiadomONiezgodnosciach();
        }
        if (p.zapisany == p.przyjety) {
            EXPECT_TRUE(r.teksty.empty());
        } else {
            ASSERT_EQ(r.teksty.size(), 1u) << "named once";
            EXPECT_NE(r.teksty[0].find("pole „separatorDaty”, nie jest separatorem daty"), std::string::npos)
                << r.teksty[0];
        }
    }
    ustawSeparatorDaty(".");
    ustawRozmowce(nullptr);
}

// Every number of the options file holding a damaged value (a word, hex, an exponent, 400
// digits, other bytes) or one outside the room the options window allows (a retention of 0,
// -1 or 1e-300 days) keeps its default, and each is named once with its file and key; the
// settings' intervals and the server's port alike. A value within its room is taken.
TEST_F(OpcjeWKatalogu, EveryStoredNumberIsReadWithinItsRoomAndADamagedOneIsNamedOnce)
{
    QDir().mkpath(katalog.path() + "/Rdzen/JX/Ustawienia");
    const char* liczbowe[] = {"trybMenu",        "wielkoscPaskaNarzedzi", "skalowanie", "maxIloscIkonPaskaNarzedzi",
                              "ArchiwumDzienne", "ArchiwumMiesieczne",    "nPocztaPort"};
    const std::vector<std::string> zle = {
        "nan", "0x10", "1e300", "1e-300", std::string(400, '9'), std::string("\x01\xff", 2), "-1", "0", "-0", "99999"};
    ZapisUwag r;
    ustawRozmowce(&r);
    TabelaDbf::powiadomONiezgodnosciach();
    for (const std::string& zly : zle) {
        SCOPED_TRACE(zly.substr(0, 12));
        QFile f(plik());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        std::string tekst = "[Opcje]\n";
        for (const char* n : liczbowe)
            tekst += std::string(n) + "=" + zly + "\n";
        f.write(tekst.c_str());
        f.close();
        Opcje domyslne;
        Opcje o;
        r.teksty.clear();
        o.wczytaj();
        Opcje ponownie;
        ponownie.wczytaj();
        TabelaDbf::powiadomONiezgodnosciach();
        const bool wZakresieBezZakresu = zly == "-1" || zly == "0" || zly == "-0" || zly == "99999";
        std::size_t nazwane = 0;
        for (const char* n : liczbowe) {
            const ZakresLiczbyOpcji* z = zakresLiczbyOpcji(n);
            if (!z && wZakresieBezZakresu) {
                EXPECT_EQ(o.wartosc(n).liczba(), std::stod(zly)) << n << ": a number, no room of its own";
                continue;
            }
            if (z && zly == "99999" && std::string(n) == "nPocztaPort") {
                EXPECT_EQ(o.wartosc(n).liczba(), 99999.0 > z->doLiczby ? z->domyslna : 99999.0);
            }
            EXPECT_EQ(o.wartosc(n), domyslne.wartosc(n)) << n;
            ++nazwane;
            const auto tekstO = std::count_if(r.teksty.begin(), r.teksty.end(), [&](const std::string& t) {
                return t.find("Opcje.ini, pole „" + std::string(n) + "”") != std::string::npos;
            });
            EXPECT_EQ(tekstO, 1) << n << " named once";
        }
        EXPECT_EQ(r.teksty.size(), nazwane);
        for (const std::string& t : r.teksty)
            EXPECT_NE(t.find("Przyjęto wartość domyślną"), std::string::npos) << t;
        // The settings' intervals, and the server's port, by the same reading.
        EXPECT_EQ(liczbaUstawienia(zly, "Archiwum/Interwał", 30, "Ustawienia.ini"), 30.0);
        EXPECT_EQ(liczbaUstawienia(zly, "Aktualizacja/Interwał", 30, "Ustawienia.ini"), 30.0);
        EXPECT_EQ(liczbaUstawienia(zly, "Sql/Port", 5432, "Sql.ini"), 5432.0);
        TabelaDbf::powiadomONiezgodnosciach();
    }
    EXPECT_EQ(liczbaUstawienia("", "Archiwum/Interwał", 30, "Ustawienia.ini"), 30.0);
    EXPECT_EQ(liczbaUstawienia(" 7 ", "Archiwum/Interwał", 30, "Ustawienia.ini"), 7.0);
    EXPECT_EQ(liczbaUstawienia("365", "ArchiwumDzienne", 14, "Opcje.ini"), 365.0);
    EXPECT_EQ(wZakresie("ArchiwumDzienne", 1e-300, 14), 14.0);
    EXPECT_EQ(wZakresie("ArchiwumDzienne", -1, 14), 14.0);
    EXPECT_EQ(wZakresie("ArchiwumMiesieczne", 121, 12), 12.0);
    EXPECT_EQ(wZakresie("ArchiwumMiesieczne", 120, 12), 120.0);
    ustawRozmowce(nullptr);
}

// A number without a room of its own is never read as one: the stored value keeps the default and
// is named; an option's number read within its room, whatever was set; a name without a room
// raises the error instead of giving a number.
TEST_F(OpcjeWKatalogu, ANumberWithoutARoomIsNeverReadAsOne)
{
    ZapisUwag r;
    ustawRozmowce(&r);
    TabelaDbf::powiadomONiezgodnosciach();
    r.teksty.clear();
    EXPECT_EQ(liczbaUstawienia("7", "Nieznana/Liczba", 3, "Ustawienia.ini"), 3.0);
    TabelaDbf::powiadomONiezgodnosciach();
    ASSERT_EQ(r.teksty.size(), 1u);
    EXPECT_NE(r.teksty[0].find("pole „Nieznana/Liczba”, nie ma określonego zakresu liczb"), std::string::npos)
        << r.teksty[0];
    EXPECT_EQ(wZakresie("Nieznana/Liczba", 7, 3), 3.0);
    ustawRozmowce(nullptr);

    Opcje o;
    for (const ZakresLiczbyOpcji& z : ZAKRESY_LICZB_OPCJI) {
        if (!o.ma(z.nazwa)) continue;
        SCOPED_TRACE(z.nazwa);
        for (const double zla :
             {static_cast<double>(z.od) - 1, static_cast<double>(z.doLiczby) + 1, 999999999.0, -1e300, std::nan("")}) {
            o.ustawWartosc(z.nazwa, Wartosc(zla));
            EXPECT_EQ(o.liczba(z.nazwa), z.domyslna) << zla;
        }
        o.ustawWartosc(z.nazwa, Wartosc("tekst"));
        EXPECT_EQ(o.liczba(z.nazwa), z.domyslna);
        o.ustawWartosc(z.nazwa, Wartosc(static_cast<double>(z.doLiczby)));
        EXPECT_EQ(o.liczba(z.nazwa), z.doLiczby);
    }
    EXPECT_THROW((void)o.liczba("separatorDaty"), BladWykonania);
    EXPECT_THROW((void)o.liczba("nieznana"), BladWykonania);
}

} // namespace testy_opcje
