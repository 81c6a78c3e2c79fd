#include "Opcje.h"
#include "BladWykonania.h"
#include "Data.h"
#include "ZmiennePubliczne.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
        przygotuj(opcje, obok ? fs::path(opcje.string() + ".tmp") : opcje);
        Opcje o;
        o.ustawWartosc("interfejs", Wartosc("SDI"));
        o.zapisz();
        EXPECT_TRUE(nietkniety()) << "the options were written through the link";
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(opcje)));
        Opcje p;
        p.wczytaj();
        EXPECT_EQ(p.wartosc("interfejs").jakoTekst(), "SDI");

        przygotuj(sql, obok ? fs::path(sql.string() + ".tmp") : sql);
        o.sql().serwer = "127.0.0.1";
        o.sql().zapisz();
        EXPECT_TRUE(nietkniety()) << "Sql.ini was written through the link";
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(sql)));
        Opcje q;
        q.sql().wczytaj();
        EXPECT_EQ(q.sql().serwer, "127.0.0.1");
    }
}

} // namespace testy_opcje
