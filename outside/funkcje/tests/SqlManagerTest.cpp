// The SQL manager against a real PostgreSQL server (the tests' throw-away cluster).
#include "SqlManager.h"
#include "BladWykonania.h"
#include "PolaczenieSql.h"
#include "PomocTabel.h"
#include "RejestrKlas.h"
#include "SerwerSqlTestowy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace jx {
namespace {

using testy::SerwerSqlTestowy;

class SqlManagerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        PolaczenieSql::biezace().rozlacz();
        ZmiennePubliczne::usun("Opcje");
    }
};

TEST_F(SqlManagerTest, ConnectAnswersWithTheReasonOrEmpty)
{
    struct Przypadek {
        const char* opis;
        std::string serwer, baza;
        int port;
        std::string poczatek; // of the error text; empty when the connection must stand
    };
    // A port nothing listens on: taken from a socket bound and closed at once is overkill
    // here; port 1 is never a PostgreSQL server and refuses at once on the loopback.
    const Przypadek przypadki[] = {
        {"no server named", "", "jx", 5432, "Nie skonfigurowano połączenia z serwerem SQL."},
        {"no database named", "127.0.0.1", "", 5432, "Nie skonfigurowano połączenia z serwerem SQL."},
        {"nothing listens there", "127.0.0.1", "jx", 1,
         "Nie można połączyć się z serwerem SQL 127.0.0.1:1 (baza jx): "},
    };
    for (const auto& p : przypadki) {
        auto o = std::make_shared<Opcje>();
        o->sql().serwer = p.serwer;
        o->sql().baza = p.baza;
        o->sql().port = p.port;
        ZmiennePubliczne::ustaw("Opcje", ObiektPtr(o));
        SqlManager m;
        EXPECT_EQ(m.isSqlConfigured(), !p.serwer.empty() && !p.baza.empty()) << p.opis;
        const Wartosc tak[] = {Wartosc(true)};
        const std::string blad = m.wyslij("connect", tak).jakoTekst();
        EXPECT_EQ(blad.rfind(p.poczatek, 0), 0u) << p.opis << ": " << blad;
        EXPECT_GT(blad.size(), p.poczatek.size() - 1) << p.opis;
        EXPECT_FALSE(m.ensureGrantExecute()) << p.opis;
    }
}

TEST_F(SqlManagerTest, ConnectsListsTheServerTablesAndDisconnects)
{
    WYMAGA_SERWERA_SQL();
    SerwerSqlTestowy::opcjeSerwera();
    SqlManager m;
    ASSERT_TRUE(m.isSqlConfigured());
    ASSERT_EQ(m.Connect(true), "");
    PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS MGR_PROBA");
    PolaczenieSql::biezace().wykonaj("CREATE TABLE MGR_PROBA (ID numeric)");
    ASSERT_EQ(m.Connect(true), "");
    const auto& t = *m.allTables;
    EXPECT_NE(std::find_if(t.begin(), t.end(), [](const Wartosc& w) { return w.jakoTekst() == "MGR_PROBA"; }), t.end());
    EXPECT_TRUE(m.wyslij("ensureGrantExecute", {}).jakoLogiczna());
    EXPECT_TRUE(m.wyslij("CreateFunctions", {}).jakoLogiczna()) << "the layer needs no server function";

    struct Prawo {
        std::string tabela, prawo;
        bool jest;
    };
    const Prawo prawa[] = {
        {"MGR_PROBA", "SELECT", true},
        {"mgr_proba", "select", true},
        {"MGR_PROBA", "UPDATE", true},
        {"BRAK_TAKIEJ", "SELECT", false},
        {"MGR_PROBA", "DROP", false},
        {"MGR_PROBA;DROP", "SELECT", false},
        {"MGR_PROBA", "SELECT') OR ('1'='1", false},
    };
    for (const auto& p : prawa) {
        const Wartosc a[] = {Wartosc(p.tabela), Wartosc(p.prawo)};
        EXPECT_EQ(m.wyslij("isTag", a).jakoLogiczna(), p.jest) << p.tabela << " " << p.prawo;
    }
    PolaczenieSql::biezace().wykonaj("DROP TABLE MGR_PROBA");
    m.wyslij("disconnect", {});
    EXPECT_FALSE(m.ensureGrantExecute());
    EXPECT_THROW(PolaczenieSql::biezace().wykonaj("SELECT 1"), BladWykonania);
}

// The session asks the server for keepalives on its socket: a workstation that froze or lost
// its network has its session, and the row locks it holds, ended in bounded time.
TEST_F(SqlManagerTest, TheSessionAsksForKeepalives)
{
    WYMAGA_SERWERA_SQL();
    SerwerSqlTestowy::opcjeSerwera();
    SqlManager m;
    ASSERT_EQ(m.Connect(true), "");
    auto& p = PolaczenieSql::biezace();
    const std::pair<const char*, const char*> ustawienia[] = {
        {"tcp_keepalives_idle", "60"}, {"tcp_keepalives_interval", "10"}, {"tcp_keepalives_count", "6"}};
    const bool tcp = p.wykonaj("SELECT inet_client_addr() IS NOT NULL").tekst(0, 0) == "t";
    for (const auto& [nazwa, wartosc] : ustawienia) {
        // (Over a local socket the server keeps no TCP settings: they read 0 there.)
        const std::string w =
            p.wykonaj(std::string("SELECT setting FROM pg_settings WHERE name = '") + nazwa + "'").tekst(0, 0);
        EXPECT_EQ(w, tcp ? wartosc : "0") << nazwa;
    }
}

TEST_F(SqlManagerTest, RefusedStatementRaisesTheServersMessageAndBoundValuesStayValues)
{
    WYMAGA_SERWERA_SQL();
    SerwerSqlTestowy::opcjeSerwera();
    SqlManager m;
    ASSERT_EQ(m.Connect(true), "");
    auto& p = PolaczenieSql::biezace();
    try {
        p.wykonaj("SELECT * FROM NIE_MA_TAKIEJ");
        FAIL() << "a refused statement must raise";
    } catch (const BladWykonania& e) {
        EXPECT_NE(std::string(e.what()).find("NIE_MA_TAKIEJ"), std::string::npos) << e.what();
    }
    // A value that looks like SQL is only a value.
    const WynikSql w =
        p.wykonaj("SELECT $1::text, $2::text IS NULL", {std::string("x'); DROP TABLE y; --"), std::nullopt});
    ASSERT_EQ(w.wiersze(), 1);
    EXPECT_EQ(w.tekst(0, 0), "x'); DROP TABLE y; --");
    EXPECT_EQ(w.tekst(0, 1), "t");
}

TEST_F(SqlManagerTest, SaveKeepsTheServerTablesInTheDataRoot)
{
    testy::TymczasowyKorzen korzen;
    {
        SqlManager m;
        EXPECT_TRUE(m.aTable->empty());
        m.aTable->push_back(Wartosc("FIRMA"));
        m.aTable->push_back(Wartosc("dziennik"));
        m.aTable->push_back(Wartosc("FIRMA"));
        m.aTable->push_back(Wartosc("X,Y"));
        m.wyslij("save", {});
    }
    SqlManager n;
    ASSERT_EQ(n.aTable->size(), 2u);
    EXPECT_EQ((*n.aTable)[0].jakoTekst(), "FIRMA");
    EXPECT_EQ((*n.aTable)[1].jakoTekst(), "DZIENNIK");
}

// Sql.ini of the data root, or the name it is written under beside it, a link to a file outside:
// a link at the name it is written under is replaced by the save, never written through, and the
// list of server tables reads back; a link at Sql.ini itself is no file that can be read: the
// manager names it, every save is refused and the link stays, what it leads to untouched.
TEST_F(SqlManagerTest, SaveReplacesALinkAtSqlIniNeverFollowsIt)
{
    for (const char* gdzie : {"Sql.ini", "Sql.ini.tmp"}) {
        SCOPED_TRACE(gdzie);
        const bool naPliku = std::string(gdzie) == "Sql.ini";
        testy::TymczasowyKorzen korzen;
        const std::filesystem::path obcy = korzen.korzen.parent_path() / (korzen.korzen.filename().string() + ".obcy");
        std::ofstream(obcy) << "[Sql]\nTabele=OBCA\n";
        std::filesystem::create_symlink(obcy, korzen.korzen / gdzie);
        {
            SqlManager m;
            EXPECT_EQ(m.odmowaUstawien.empty(), !naPliku) << m.odmowaUstawien;
            m.aTable->clear();
            m.aTable->push_back(Wartosc("FIRMA"));
            if (naPliku) {
                EXPECT_THROW(m.save(), BladWykonania);
                EXPECT_EQ(m.Connect(true), m.odmowaUstawien);
            } else {
                m.save();
            }
        }
        std::ifstream f(obcy);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "[Sql]\nTabele=OBCA\n")
            << "the file the link leads to was written";
        EXPECT_EQ(std::filesystem::is_symlink(std::filesystem::symlink_status(korzen.korzen / "Sql.ini")), naPliku);
        SqlManager n;
        if (naPliku) {
            EXPECT_TRUE(n.aTable->empty());
        } else {
            ASSERT_EQ(n.aTable->size(), 1u);
            EXPECT_EQ((*n.aTable)[0].jakoTekst(), "FIRMA");
        }
        std::filesystem::remove(obcy);
    }
}

// The connection's error text never carries a password: not the one of the user's password
// file, and not one written by hand into the server setting (which is then not used at all).
TEST_F(SqlManagerTest, ConnectionErrorsNeverCarryAPassword)
{
    const std::string haslo = "Sekret-123";
    testy::TymczasowyKorzen korzen;
    const auto plikHasel = korzen.korzen / "pgpass";
    {
        std::ofstream f(plikHasel);
        f << "*:*:*:*:" << haslo << "\n";
    }
    std::filesystem::permissions(plikHasel, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const char* poprzedni = std::getenv("PGPASSFILE");
    const std::string zachowany = poprzedni ? poprzedni : "";
    ::setenv("PGPASSFILE", plikHasel.c_str(), 1);
    const auto& serwer = SerwerSqlTestowy::biezacy();
    struct Przypadek {
        const char* opis;
        std::string serwer, baza;
        int port;
        bool wymagaSerwera;
    };
    const Przypadek przypadki[] = {
        {"nothing listens there", "127.0.0.1", "jx", 1, false},
        {"a user and password in the server setting", "jx:" + haslo + "@127.0.0.1", "jx", 1, false},
        {"a connection address in the server setting", "postgresql://jx:" + haslo + "@127.0.0.1/jx", "jx", 1, false},
        {"a socket folder with keywords", "/tmp password=" + haslo, "jx", 1, false},
        {"a database the server does not have", serwer.host, "nie_ma_takiej_bazy", serwer.port, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (p.wymagaSerwera && !serwer.jest()) continue;
        auto o = std::make_shared<Opcje>();
        o->sql().serwer = p.serwer;
        o->sql().baza = p.baza;
        o->sql().port = p.port;
        o->sql().uzytkownik = serwer.uzytkownik;
        ZmiennePubliczne::ustaw("Opcje", ObiektPtr(o));
        const std::string blad = SqlManager().Connect(true);
        EXPECT_FALSE(blad.empty());
        EXPECT_EQ(blad.find("Sekret"), std::string::npos) << blad;
        EXPECT_EQ(blad.rfind("Nie można połączyć się z serwerem SQL", 0), 0u) << blad;
    }
    if (zachowany.empty())
        ::unsetenv("PGPASSFILE");
    else
        ::setenv("PGPASSFILE", zachowany.c_str(), 1);
}

TEST_F(SqlManagerTest, ClassMethodOfTheLocalServerIsRegistered)
{
    zarejestrujSqlManager();
    auto& r = RejestrKlas::instancja();
    ASSERT_TRUE(r.maMetodeKlasy("SQLMANAGER", "IsSQLConfiguredOnLocalServer"));
    EXPECT_FALSE(r.wywolaj("SQLMANAGER", "IsSQLConfiguredOnLocalServer").jakoLogiczna());
    EXPECT_EQ(r.utworz("SQLMANAGER")->nazwaKlasy(), "SQLMANAGER");
}

} // namespace
} // namespace jx
