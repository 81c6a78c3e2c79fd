// The SQL settings editor, headless: what is typed is checked, stored in the data root's
// Sql.ini and read back; no password is asked, and the editor says where it comes from.
#include "Opcje.h"
#include "SkryptowanyRozmowca.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testy_edytor_sql {

using namespace jx;

namespace {

// QApplication keeps references to argc and argv for as long as it lives, so both are static here.
// One application serves every test and is not deleted; a second call finds the first one through
// qApp.
QApplication& aplikacjaQt()
{
    static int argc = 1;
    static char nazwa[] = "opcje_testy";
    static char* argv[] = {nazwa, nullptr};
    // app stays null when an application already exists, which is why the return goes through qApp
    // and not through app.
    static QApplication* app = qApp ? nullptr : new QApplication(argc, argv);
    (void)app;
    return *qobject_cast<QApplication*>(qApp);
}

// Each test gets its own temporary folder and a fresh Opcje, published as the public variable
// "Opcje". The helpers then act on the window as a user would: open it, type into fields found by
// object name, press buttons found by their text.
class EdytorSql : public ::testing::Test {
protected:
    void SetUp() override
    {
        aplikacjaQt();
        ASSERT_TRUE(katalog.isValid());
        ZmiennePubliczne::wyczysc();
        ZmiennePubliczne::ustaw("KatalogRdzenia", (katalog.path() + "/Rdzen/JX/").toStdString());
        ZmiennePubliczne::ustaw("KatalogKorzenia", (katalog.path() + "/Dane/").toStdString());
        opcje = std::make_shared<Opcje>();
        ZmiennePubliczne::ustaw("Opcje", ObiektPtr(opcje));
    }
    void TearDown() override
    {
        // A test may end with the editor still open. The QPointer is null once the window has been
        // destroyed, so nothing is deleted twice.
        if (okno) delete okno.data();
        ZmiennePubliczne::wyczysc();
    }

    void otworz()
    {
        okno = opcje->sql().edytuj();
        ASSERT_TRUE(okno);
    }
    void wpisz(const char* pole, const std::string& tekst)
    {
        auto* p = okno->findChild<QLineEdit*>(pole);
        ASSERT_TRUE(p) << pole;
        p->setText(QString::fromStdString(tekst));
    }
    void nacisnij(const char* napis)
    {
        // The press may close the window that owns these buttons, so the loop is left right after
        // the click and no further pointer in the list is touched.
        for (auto* b : okno->findChildren<QPushButton*>())
            if (b->text() == napis) {
                b->click();
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no button " << napis;
    }
    QString plikSql() const { return katalog.path() + "/Dane/Sql.ini"; }

    QTemporaryDir katalog;
    std::shared_ptr<Opcje> opcje;
    QPointer<QWidget> okno;
};

TEST_F(EdytorSql, TypedSettingsAreCheckedStoredAndReadBack)
{
    const std::string zlyPort = "Port serwera SQL musi być liczbą od 1 do 65535.";
    struct Przypadek {
        const char* opis;
        std::string serwer, port, baza, uzytkownik;
        std::string komunikat; // empty: stored and the window closed
    };
    // The port rows sit at the edges: 0 and 65536 are refused, 1 is accepted with the IPv6
    // address. "::1" passes because colons are allowed, while "@", "/" and "?" are not. An empty
    // database is refused beside a server but accepted when the server is empty too.
    const Przypadek przypadki[] = {
        {"letters in the port", "db.biuro.local", "54a2", "jx", "ksiegowa", zlyPort},
        {"port zero", "db.biuro.local", "0", "jx", "ksiegowa", zlyPort},
        {"port too high", "db.biuro.local", "65536", "jx", "ksiegowa", zlyPort},
        {"no port", "db.biuro.local", "", "jx", "ksiegowa", zlyPort},
        {"a server without its database", "db.biuro.local", "5432", "", "ksiegowa",
         "Podaj nazwę bazy danych na serwerze SQL."},
        {"a user and password in the server field", "ksiegowa:tajne@db.biuro.local", "5432", "jx", "",
         "Nazwa serwera SQL może zawierać tylko litery, cyfry, kropki, myślniki i dwukropki (bez nazwy użytkownika "
         "i hasła)."},
        {"a connection address in the server field", "postgresql://db/jx?password=tajne", "5432", "jx", "",
         "Nazwa serwera SQL może zawierać tylko litery, cyfry, kropki, myślniki i dwukropki (bez nazwy użytkownika "
         "i hasła)."},
        {"valid", " db.biuro.local ", "6543", " jx_firma ", "ksiegowa", ""},
        {"an IPv6 address", "::1", "1", "jx", "", ""},
        {"emptied: the server switched off", "", "5432", "", "", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Without this, the file stored by one row would make the "nothing is stored" check of
        // another fail.
        QFile::remove(plikSql());
        opcje->sql() = OpcjeSql();
        // A marker value: a refused save must leave it in place, an accepted one must replace it.
        opcje->sql().serwer = "stary";
        otworz();
        wpisz("serwer", p.serwer);
        wpisz("port", p.port);
        wpisz("baza", p.baza);
        wpisz("uzytkownik", p.uzytkownik);
        {
            // The scripted conversation lasts only for this one press; a row with no message
            // expects none.
            testy::SkryptowanyRozmowca rozmowca;
            if (!p.komunikat.empty()) rozmowca.oczekujNiepowodzenia(p.komunikat);
            nacisnij("Zapisz");
        }
        if (!p.komunikat.empty()) {
            EXPECT_TRUE(okno && okno->isVisible()) << "a refused value keeps the editor open";
            EXPECT_FALSE(QFile::exists(plikSql())) << "nothing is stored";
            EXPECT_EQ(opcje->sql().serwer, "stary");
            // A refused row has no file to read back, so it ends by closing its editor.
            nacisnij("Anuluj");
            QApplication::processEvents();
            continue;
        }
        // processEvents does not carry out deferred deletions, so they are sent explicitly before
        // the QPointer is expected to be null.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(okno) << "the window closes after saving";
        OpcjeSql wczytane;
        wczytane.wczytaj();
        // Blanks around the server and database are dropped on saving: " jx_firma " comes back as
        // "jx_firma".
        EXPECT_EQ(wczytane.serwer, QString::fromStdString(p.serwer).trimmed().toStdString());
        EXPECT_EQ(wczytane.port, std::stoi(p.port));
        EXPECT_EQ(wczytane.baza, QString::fromStdString(p.baza).trimmed().toStdString());
        EXPECT_EQ(wczytane.uzytkownik, p.uzytkownik);
        EXPECT_EQ(opcje->sql().serwer, wczytane.serwer) << "the options in use follow what was saved";
    }
}

TEST_F(EdytorSql, AsksNoPasswordAndSaysWhereItComesFrom)
{
    otworz();
    // A field hiding its text would have another echo mode, so this finds a password field
    // whatever its name.
    for (auto* p : okno->findChildren<QLineEdit*>())
        EXPECT_EQ(p->echoMode(), QLineEdit::Normal) << p->objectName().toStdString();
    EXPECT_EQ(okno->findChildren<QLineEdit*>().size(), 4) << "server, port, database and user only";
    auto* uwaga = okno->findChild<QLabel*>("haslo");
    ASSERT_TRUE(uwaga);
    EXPECT_TRUE(uwaga->text().contains("~/.pgpass"));
    EXPECT_TRUE(uwaga->text().contains("PGPASSFILE"));
}

TEST_F(EdytorSql, SavingKeepsTheServerTablesOfTheDataRootAndClosingStoresNothing)
{
    {
        // The block ends before the editor opens, because the destructor of QSettings writes
        // pending values to disk.
        QSettings s(plikSql(), QSettings::IniFormat);
        s.setValue("Sql/Tabele", "FIRMA,KASA");
        s.setValue("Sql/FirmaId", 3);
    }
    otworz();
    wpisz("serwer", "127.0.0.1");
    wpisz("baza", "jx");
    nacisnij("Anuluj");
    // The file exists already from the block above but has no server key, so an empty server shows
    // that Anuluj wrote nothing.
    OpcjeSql bezZmian;
    bezZmian.wczytaj();
    EXPECT_EQ(bezZmian.serwer, "");

    otworz();
    wpisz("serwer", "127.0.0.1");
    wpisz("baza", "jx");
    testy::SkryptowanyRozmowca rozmowca; // no message
    nacisnij("Zapisz");
    QSettings s(plikSql(), QSettings::IniFormat);
    EXPECT_EQ(s.value("Sql/Serwer").toString(), "127.0.0.1");
    // The editor has no fields for these two keys, so they survive only if saving changes its own
    // keys and leaves the rest.
    EXPECT_EQ(s.value("Sql/Tabele").toString(), "FIRMA,KASA");
    EXPECT_EQ(s.value("Sql/FirmaId").toInt(), 3);
}

} // namespace

} // namespace testy_edytor_sql
