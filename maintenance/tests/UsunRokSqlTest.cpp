// Deleting an accounting year of a data root whose tables are kept on a real PostgreSQL server
// (the throw-away cluster of the SQL tests): the year's rows of the company go with its folder,
// and a server that fails leaves both.
#include "Indeksowanie.h"
#include "NowyRok.h"
#include "UsunRok.h"

#include "Aplikacja.h"
#include "BezZapisu.h"
#include "Komunikaty.h"
#include "KorzenDanych.h"
#include "ObszarRoboczy.h"
#include "PlikiTestow.h"
#include "PolaczenieSql.h"
#include "SekcjaSieciowa.h"
#include "SerwerSqlTestowy.h"
#include "SilnikTabeli.h"
#include "SkryptowanyRozmowca.h"
#include "SqlManager.h"
#include "Katalog.h"
#include "TabelaDbf.h"
#include "TabeleRoku.h"
#include "RokNaSerwerze.h"
#include "RokWolnyPodczasKomunikatu.h"
#include "ZapisujacyRozmowca.h"
#include "Zakonczenie.h"
#include "Zbiory.h"
#include "ZnacznikRoku.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>

namespace testy_usun_rok_sql {

using namespace jx;
namespace fs = std::filesystem;

namespace {

constexpr const char* SEKCJA = "Zmiana roku księgowego";
constexpr long FIRMA = 3;
constexpr const char* NIP = "1234563218"; // the company's, in each year's company row
const char* const TABELE[] = {"DZIENNIK", "WPISY", "CENNIK"};

using testy::Zapisujacy;

// A port of this machine on which nothing listens.
int zamknietyPort()
{
    const int gniazdo = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t dlugosc = sizeof adres;
    int port = 0;
    if (::bind(gniazdo, reinterpret_cast<sockaddr*>(&adres), sizeof adres) == 0 &&
        ::getsockname(gniazdo, reinterpret_cast<sockaddr*>(&adres), &dlugosc) == 0)
        port = ntohs(adres.sin_port);
    ::close(gniazdo);
    return port;
}

// Per table: each server row as "year/company", in the order written.
using StanSerwera = std::map<std::string, std::vector<std::string>>;

class UsuwanieRokuNaSerwerze : public testy::KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        WYMAGA_SERWERA_SQL();
        SekcjaSieciowa::ustawKatalog(korzen.string());
        Aplikacja::ustawPonowneUruchomienie([this](const std::vector<std::string>&) { ++ponowneUruchomienia; });
        // Two years of documents and entries, and a price list kept once.
        for (int rok : {2023, 2024}) {
            const fs::path folder = korzen / std::to_string(rok);
            testy::dopiszWiersze(folder / "DZIENNIK", "DZIENNIK",
                                 {{{"NUMER_DOK", Wartosc("1/" + std::to_string(rok))}},
                                  {{"NUMER_DOK", Wartosc("2/" + std::to_string(rok))}}});
            testy::dopiszWiersze(folder / "WPISY", "WPISY", {{{"ROK", Wartosc(rok)}}});
            testy::dopiszWiersze(folder / "FIRMA", "FIRMA", {{{"NIP", Wartosc(std::string(NIP))}}});
        }
        testy::dopiszWiersze(korzen / "Tabele" / "CENNIK", "CENNIK", {{{"NAZWA_SKR", Wartosc("ABC")}}});
        PULAZBIOROW().zamknijWszystkie();

        // The data root's company and its tables switched over to the server, as the
        // maintenance run does.
        opcje = testy::SerwerSqlTestowy::opcjeSerwera();
        zarejestrujSqlManager(); // as the program's start-up does
        menedzer = std::make_shared<SqlManager>();
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer));
        ASSERT_EQ(menedzer->Connect(true), "");
        usunTabeleSerwera();
        testy::nadajNumerFirmyTestowej(korzen.string(), FIRMA);
        ASSERT_TRUE(menedzer->updateSQL(true, {std::begin(TABELE), std::end(TABELE)})) << menedzer->ostatniBlad;
        menedzer->save();
        // Another company's document of the removed year shares the server table.
        PolaczenieSql::biezace().wykonaj("INSERT INTO dziennik (numer_dok, rok, firma_id) VALUES ('obcy', 2023, 7)");
        ASSERT_EQ(serwer(), (StanSerwera{{"CENNIK", {"0/3"}},
                                         {"DZIENNIK", {"2023/3", "2023/3", "2024/3", "2024/3", "2023/7"}},
                                         {"WPISY", {"2023/3", "2024/3"}}}));

        // The user works in the older year.
        ZmiennePubliczne::ustaw("RokKsiegowy", 2023);
        ZmiennePubliczne::ustaw("KatalogDanych", (korzen / "2023").string() + "/");
    }

    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        XDLRESETLAZY();
        if (opcje) opcje->sql().port = testy::SerwerSqlTestowy::biezacy().port;
        if (opcje && !PolaczenieSql::biezace().polaczone()) PolaczenieSql::biezace().polacz(ustawieniaSqlZOpcji());
        if (PolaczenieSql::biezace().polaczone()) usunTabeleSerwera();
        PolaczenieSql::biezace().rozlacz();
        ustawWyborSilnika(nullptr);
        NowyRok::ustawEdytorFirmy({});
        UsunRok::ustawPrzeniesienieFolderu({});
        UsunRok::ustawUsuwanieFolderu({});
        Aplikacja::ustawPonowneUruchomienie({});
        SekcjaSieciowa::ustawKatalog("");
        ZmiennePubliczne::usun("MiesiacKsiegowy");
        KorzenDanych::TearDown();
    }

    static void usunTabeleSerwera()
    {
        PolaczenieSql::biezace().wykonaj("DROP FUNCTION IF EXISTS jx_test_blokada() CASCADE");
        PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS " + identyfikatorSql("FIRMA"));
        for (const char* t : TABELE)
            PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS " + identyfikatorSql(t));
    }

    static StanSerwera serwer()
    {
        StanSerwera stan;
        for (const char* t : TABELE) {
            const WynikSql w = PolaczenieSql::biezace().wykonaj(
                "SELECT coalesce(rok, 0)::int || '/' || coalesce(firma_id, 0)::int FROM " + identyfikatorSql(t) +
                " ORDER BY jx_recno");
            for (int r = 0; r < w.wiersze(); ++r)
                stan[t].push_back(w.tekst(r, 0));
        }
        return stan;
    }

    // The documents of a year as the program reads them (opened by the year's path).
    std::vector<std::string> dokumenty(int rok) const
    {
        std::vector<std::string> numery;
        KontekstZbioru k;
        if (!k.otworz((korzen / std::to_string(rok) / "DZIENNIK").string())) {
            ADD_FAILURE() << "nie otwarto DZIENNIK " << rok;
            return numery;
        }
        ObszarRoboczy& o = biezacyObszar();
        for (o.naPoczatek(); !o.eof(); o.pomin())
            numery.push_back(RTRIM(o.pole("NUMER_DOK").jakoTekst()));
        return numery;
    }

    // The roll-over making the year again; true when it made it.
    bool utworzPonownie(int rok, std::vector<std::string>& niepowodzenia)
    {
        PULAZBIOROW().zamknijWszystkie();
        NowyRok::ustawEdytorFirmy([](const std::string&, long) -> QWidget* { return nullptr; });
        Zapisujacy rozmowca;
        auto nowy = NowyRok::nowe();
        nowy->rok = rok;
        const bool zrobiony = nowy->utworz();
        niepowodzenia = rozmowca.niepowodzenia;
        return zrobiony;
    }

    // What a killed program leaves behind: its lock of the section goes, and so does its
    // session with the server (whose open transaction the server rolls back).
    void poZabiciu()
    {
        SekcjaSieciowa::opusc(SEKCJA);
        PULAZBIOROW().zamknijWszystkie();
        PolaczenieSql::biezace().rozlacz();
        ASSERT_EQ(PolaczenieSql::biezace().polacz(ustawieniaSqlZOpcji()), "");
    }

    // The deletion of the year killed right after its folder went aside (the rows still on the
    // server), and the program started again to the point of its next start.
    void zabijPoPrzeniesieniuFolderu()
    {
        struct Zabicie {};
        UsunRok::ustawPrzeniesienieFolderu([](const std::string& z, const std::string& na) -> std::string {
            fs::rename(z, na);
            throw Zabicie{};
        });
        {
            Zapisujacy rozmowca;
            EXPECT_THROW(UsunRok::nowe()->usun(), Zabicie);
        }
        UsunRok::ustawPrzeniesienieFolderu({});
        poZabiciu();
    }

    std::shared_ptr<Opcje> opcje;
    std::shared_ptr<SqlManager> menedzer;
    int ponowneUruchomienia = 0;
};

TEST_F(UsuwanieRokuNaSerwerze, TheYearsRowsOfTheCompanyGoAndAYearMadeAgainIsEmpty)
{
    ASSERT_EQ(dokumenty(2023), (std::vector<std::string>{"1/2023", "2/2023"}));
    {
        Zapisujacy rozmowca;
        auto usun = UsunRok::nowe();
        ASSERT_EQ(usun->Rok, 2023);
        EXPECT_TRUE(usun->usun());
        EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
    }
    EXPECT_FALSE(fs::exists(korzen / "2023"));
    EXPECT_EQ(ponowneUruchomienia, 1);
    EXPECT_FALSE(SekcjaSieciowa::wSekcji(SEKCJA));
    EXPECT_EQ(serwer(),
              (StanSerwera{{"CENNIK", {"0/3"}}, {"DZIENNIK", {"2024/3", "2024/3", "2023/7"}}, {"WPISY", {"2024/3"}}}))
        << "the other year, the other company and the table kept once stay";
    EXPECT_EQ(dokumenty(2024), (std::vector<std::string>{"1/2024", "2/2024"}));

    // The year made again by the roll-over starts empty, though its tables are read from the
    // server by their names.
    PULAZBIOROW().zamknijWszystkie();
    NowyRok::ustawEdytorFirmy([](const std::string&, long) -> QWidget* { return nullptr; });
    {
        Zapisujacy rozmowca;
        auto nowy = NowyRok::nowe();
        nowy->rok = 2023;
        EXPECT_TRUE(nowy->utworz());
        EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
    }
    ASSERT_TRUE(fs::exists(korzen / "2023"));
    EXPECT_TRUE(dokumenty(2023).empty());
}

// A server that cannot be reached, that refuses the deletion or its commit, or a folder that
// cannot be moved aside leaves the year whole: its folder, every row on the server (the
// tables deleted before the failure included) and the program in the year.
TEST_F(UsuwanieRokuNaSerwerze, AFailureOnEitherSideLeavesTheYearWhole)
{
    const std::string bladSerwera =
        "Nie udało się usunąć danych roku 2023 z serwera SQL. Żadne dane nie zostały usunięte.\n";
    const auto blokada = [](const std::string& wyzwalacz) {
        PolaczenieSql::biezace().wykonajSkrypt("CREATE FUNCTION jx_test_blokada() RETURNS trigger LANGUAGE plpgsql AS "
                                               "$$ BEGIN RAISE EXCEPTION 'usuwanie zablokowane'; END $$;\n" +
                                               wyzwalacz + " EXECUTE FUNCTION jx_test_blokada();");
    };
    std::optional<testy::BezZapisu> zablokowany;
    struct Przypadek {
        std::string opis;
        std::function<void()> przygotuj;
        std::string poczatek; // how the message begins
        std::string powod;    // a part of the reason it gives
    };
    const Przypadek przypadki[] = {
        {"the server cannot be reached",
         [this] {
             PolaczenieSql::biezace().rozlacz();
             opcje->sql().port = zamknietyPort();
         },
         bladSerwera, "Nie można połączyć się z serwerem SQL"},
        // The entries' rows go after the documents' inside the same transaction.
        {"the server refuses the deletion",
         [&] { blokada("CREATE TRIGGER jx_test_blokada BEFORE DELETE ON wpisy FOR EACH ROW"); }, bladSerwera,
         "usuwanie zablokowane"},
        // Refused only at the commit, once the folder is aside: it comes back.
        {"the server refuses the commit",
         [&] {
             blokada("CREATE CONSTRAINT TRIGGER jx_test_blokada AFTER DELETE ON wpisy DEFERRABLE INITIALLY DEFERRED "
                     "FOR EACH ROW");
         },
         bladSerwera, "usuwanie zablokowane"},
        {"the folder cannot be moved aside",
         [] {
             UsunRok::ustawPrzeniesienieFolderu(
                 [](const std::string&, const std::string&) { return std::string("Zasób zajęty"); });
         },
         "Nie udało się usunąć danych roku 2023: folderu ", "(Zasób zajęty). Żadne dane nie zostały usunięte."},
        // The section's lock file is there, left by a killed run; the marker's folder cannot be made.
        {"the data root may not be written into",
         [&] {
             std::ofstream(SekcjaSieciowa::plikBlokady(SEKCJA)).flush();
             zablokowany.emplace(korzen);
         },
         "Nie udało się usunąć danych roku 2023: nie można zapisać pliku " +
             (fs::path(UsunRok::folderUsuwany(korzen.string(), 2023)) / "USUWANIE ROKU.TXT").string(),
         "(brak uprawnień do pliku lub folderu). Żadne dane nie zostały usunięte."},
    };
    const StanSerwera przed = serwer();
    const int port = opcje->sql().port;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        PolaczenieSql::biezace().wykonaj("DROP FUNCTION IF EXISTS jx_test_blokada() CASCADE");
        PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS " + identyfikatorSql("FIRMA"));
        p.przygotuj();
        if (zablokowany && !zablokowany->dziala()) {
            zablokowany.reset();
            continue;
        }
        {
            Zapisujacy rozmowca;
            EXPECT_FALSE(UsunRok::nowe()->usun());
            ASSERT_EQ(rozmowca.niepowodzenia.size(), 1u);
            const std::string& tekst = rozmowca.niepowodzenia[0];
            EXPECT_EQ(tekst.rfind(p.poczatek, 0), 0u) << tekst;
            EXPECT_NE(tekst.find(p.powod), std::string::npos) << tekst;
        }
        zablokowany.reset();
        UsunRok::ustawPrzeniesienieFolderu({});

        EXPECT_TRUE(fs::exists(korzen / "2023" / "DZIENNIK.DBF"));
        EXPECT_FALSE(fs::exists(UsunRok::folderUsuwany(korzen.string(), 2023)));
        EXPECT_EQ(ponowneUruchomienia, 0);
        EXPECT_FALSE(SekcjaSieciowa::wSekcji(SEKCJA));
        opcje->sql().port = port;
        if (!PolaczenieSql::biezace().polaczone()) {
            ASSERT_EQ(PolaczenieSql::biezace().polacz(ustawieniaSqlZOpcji()), "");
        }
        EXPECT_EQ(serwer(), przed);
        EXPECT_EQ(dokumenty(2023), (std::vector<std::string>{"1/2023", "2/2023"}));
        PULAZBIOROW().zamknijWszystkie();
    }
}

// The deletion on a disk that cannot sync the data root, or the folder aside, once the year
// went aside (a disk error): the move could be lost by a power loss after the commit, bringing
// the year back without its rows, so it takes the path of a move that failed: the year comes
// back, nothing is deleted on the server, and the user is told why. Run in a child process
// (see the test below) with the disk whose syncs fail loaded.
TEST_F(UsuwanieRokuNaSerwerze, ASyncThatFailsAfterTheMoveLeavesTheYearWhole)
{
    const char* folder = std::getenv("JX_USUN_ROK_ZAWODNY");
    if (!folder) GTEST_SKIP() << "only run as a child of AFailedSyncBeforeTheCommitLeavesTheYearWhole";
    const StanSerwera przed = serwer();
    const bool wKorzeniu = std::string(folder) == "korzen";
    ::setenv("JX_ZAWODNY_FOLDER", (wKorzeniu ? fs::canonical(korzen) : fs::canonical(korzen) / "2023.usuwany").c_str(),
             1);
    // The marker's own sync in the folder aside comes first.
    ::setenv("JX_ZAWODNY_OD", wKorzeniu ? "1" : "2", 1);
    {
        Zapisujacy rozmowca;
        EXPECT_FALSE(UsunRok::nowe()->usun());
        ::unsetenv("JX_ZAWODNY_FOLDER");
        ASSERT_EQ(rozmowca.niepowodzenia.size(), 1u);
        const std::string& tekst = rozmowca.niepowodzenia[0];
        EXPECT_EQ(tekst.rfind("Nie udało się usunąć danych roku 2023: folderu ", 0), 0u) << tekst;
        EXPECT_NE(tekst.find("(przeniesienia nie można utrwalić na dysku: błąd odczytu lub zapisu nośnika). Żadne "
                             "dane nie zostały usunięte."),
                  std::string::npos)
            << tekst;
    }
    EXPECT_FALSE(fs::exists(UsunRok::folderUsuwany(korzen.string(), 2023)));
    EXPECT_EQ(ponowneUruchomienia, 0);
    EXPECT_FALSE(SekcjaSieciowa::wSekcji(SEKCJA));
    EXPECT_EQ(serwer(), przed);
    EXPECT_EQ(dokumenty(2023), (std::vector<std::string>{"1/2023", "2/2023"}));

    // The year cannot come back either: it stays aside with its marker, the rows stay, and the
    // next start finishes the deletion that the user asked for.
    PULAZBIOROW().zamknijWszystkie();
    int przeniesien = 0;
    UsunRok::ustawPrzeniesienieFolderu([&](const std::string& z, const std::string& na) -> std::string {
        if (++przeniesien > 1) return "Zasób zajęty";
        fs::rename(z, na);
        return {};
    });
    ::setenv("JX_ZAWODNY_FOLDER", fs::canonical(korzen).c_str(), 1);
    ::setenv("JX_ZAWODNY_OD", "1", 1);
    {
        Zapisujacy rozmowca;
        EXPECT_FALSE(UsunRok::nowe()->usun());
        ::unsetenv("JX_ZAWODNY_FOLDER");
        ASSERT_EQ(rozmowca.niepowodzenia.size(), 1u);
        const fs::path odlozony = fs::path(UsunRok::folderUsuwany(korzen.string(), 2023)) / "2023";
        EXPECT_NE(rozmowca.niepowodzenia[0].find("Folder roku pozostał jako " + odlozony.string() +
                                                 ", a usuwanie zostanie dokończone przy następnym uruchomieniu "
                                                 "programu."),
                  std::string::npos)
            << rozmowca.niepowodzenia[0];
        EXPECT_TRUE(fs::exists(odlozony / "DZIENNIK.DBF"));
    }
    UsunRok::ustawPrzeniesienieFolderu({});
    EXPECT_FALSE(fs::exists(korzen / "2023"));
    EXPECT_EQ(serwer(), przed);
    {
        Zapisujacy rozmowca;
        UsunRok::dokonczPrzerwaneUsuwanie();
        EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
    }
    EXPECT_FALSE(fs::exists(UsunRok::folderUsuwany(korzen.string(), 2023)));
    EXPECT_EQ(serwer(),
              (StanSerwera{{"CENNIK", {"0/3"}}, {"DZIENNIK", {"2024/3", "2024/3", "2023/7"}}, {"WPISY", {"2024/3"}}}));
}

TEST(UsuwanieRokuWDziecku, AFailedSyncBeforeTheCommitLeavesTheYearWhole)
{
    if (std::getenv("JX_USUN_ROK_ZAWODNY")) GTEST_SKIP();
    for (const char* folder : {"korzen", "usuwany"}) {
        SCOPED_TRACE(folder);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("LD_PRELOAD", JX_ZAWODNA_SYNCHRONIZACJA, 1);
            ::setenv("JX_USUN_ROK_ZAWODNY", folder, 1);
            ::execl("/proc/self/exe", "usun_rok",
                    "--gtest_filter=UsuwanieRokuNaSerwerze.ASyncThatFailsAfterTheMoveLeavesTheYearWhole",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int stan = 0;
        ASSERT_EQ(::waitpid(pid, &stan, 0), pid);
        EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0) << stan;
    }
}

// A disk full from the start of a deletion on (the data root and the program's folder alike),
// with room for no byte, a few or plenty, with the tables on the server and (brought back to
// their files, its settings cleared) in files only: the deletion is done or leaves the year
// whole, a stop is told once with its reason, the program goes on, and the next start leaves the
// year whole or gone on both sides. Run in a child process (see the test below) with the disk
// that fills up loaded.
TEST_F(UsuwanieRokuNaSerwerze, AFullDiskDuringADeletionIsToldOnceWithItsReason)
{
    const char* miejsce = std::getenv("JX_USUN_ROK_PELNY");
    if (!miejsce) GTEST_SKIP() << "only run as a child of AFullDiskDuringADeletionLeavesTheYearWholeOrGone";
    const bool naSerwerze = std::string(std::getenv("JX_USUN_ROK_TRYB")) == "serwer";
    if (!naSerwerze) {
        // Back to files only, as a user goes back: the tables written into their files from the
        // server, listed there no more, then the server's address cleared.
        ASSERT_TRUE(menedzer->updateDBF(true, {std::begin(TABELE), std::end(TABELE)})) << menedzer->ostatniBlad;
        menedzer->aTable->clear();
        menedzer->save();
        opcje->sql().serwer.clear();
    }
    const StanSerwera przed = serwer();
    const StanSerwera bezRoku{{"CENNIK", {"0/3"}}, {"DZIENNIK", {"2024/3", "2024/3", "2023/7"}}, {"WPISY", {"2024/3"}}};
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    ::setenv("JX_PELNY_DYSK_PO", miejsce, 1);
    ::setenv("JX_PELNY_DYSK", program.c_str(), 1);
    bool usuniety = false;
    std::vector<std::string> niepowodzenia;
    {
        Zapisujacy rozmowca;
        usuniety = UsunRok::nowe()->usun();
        ::unsetenv("JX_PELNY_DYSK");
        niepowodzenia = rozmowca.niepowodzenia;
    }
    EXPECT_FALSE(SekcjaSieciowa::wSekcji(SEKCJA));
    if (usuniety) {
        EXPECT_TRUE(niepowodzenia.empty()) << niepowodzenia.front();
        EXPECT_EQ(ponowneUruchomienia, 1);
        EXPECT_FALSE(fs::exists(korzen / "2023"));
        EXPECT_EQ(serwer(), naSerwerze ? bezRoku : przed);
    } else {
        ASSERT_EQ(niepowodzenia.size(), 1u);
        EXPECT_NE(niepowodzenia[0].find("brak miejsca na dysku"), std::string::npos) << niepowodzenia[0];
        EXPECT_EQ(ponowneUruchomienia, 0);
        EXPECT_EQ(serwer(), przed);
        EXPECT_EQ(dokumenty(2023), (std::vector<std::string>{"1/2023", "2/2023"}));
    }
    // The next start, on a sound disk.
    {
        Zapisujacy rozmowca;
        Indeksowanie::nowe({}, {}, {}, true);
        EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
    }
    EXPECT_FALSE(fs::exists(UsunRok::folderUsuwany(korzen.string(), 2023)));
    EXPECT_EQ(fs::exists(korzen / "2023"), !usuniety);
    EXPECT_EQ(serwer(), usuniety && naSerwerze ? bezRoku : przed);
    // Without a byte of room the deletion on the server cannot write its marker; in files it
    // writes nothing.
    if (std::string(miejsce) == "0") {
        EXPECT_EQ(usuniety, !naSerwerze);
    }
}

// The server's address cleared while the data root keeps its tables there: the start is refused
// with the tables named (their files hold the rows of the day they moved) as when the server
// cannot be reached, and no copy is made from those files; with the address set again every row
// written on the server is there.
TEST_F(UsuwanieRokuNaSerwerze, AClearedServerAddressRefusesTheStartAndLosesNothing)
{
    PolaczenieSql::biezace().wykonaj("INSERT INTO dziennik (numer_dok, rok, firma_id) VALUES ('3/2024', 2024, $1)",
                                     {std::to_string(FIRMA)});
    PULAZBIOROW().zamknijWszystkie();
    const StanSerwera przed = serwer();
    const std::string adres = opcje->sql().serwer;
    opcje->sql().serwer.clear();
    PolaczenieSql::biezace().rozlacz();
    std::vector<int> kody;
    resetujZakonczenie();
    ustawKoniecProcesu([&](int kod) { kody.push_back(kod); });
    {
        Zapisujacy rozmowca;
        Indeksowanie::nowe({}, {}, {}, true);
        ASSERT_FALSE(rozmowca.niepowodzenia.empty());
        EXPECT_NE(rozmowca.niepowodzenia.back().find("Tabele DZIENNIK, WPISY, CENNIK są przechowywane na serwerze "
                                                     "SQL, a w ustawieniach programu nie podano adresu serwera."),
                  std::string::npos)
            << rozmowca.niepowodzenia.back();
        EXPECT_NE(tabeleSerweraDoPlikow().find("DZIENNIK"), std::string::npos);
    }
    EXPECT_EQ(kody, std::vector<int>{1});
    EXPECT_TRUE(XDLISSQLTABLE("DZIENNIK"));
    resetujZakonczenie();
    PULAZBIOROW().zamknijWszystkie();
    opcje->sql().serwer = adres;
    ASSERT_EQ(menedzer->Connect(true), "");
    EXPECT_EQ(serwer(), przed);
    EXPECT_EQ(dokumenty(2024), (std::vector<std::string>{"1/2024", "2/2024", "3/2024"}));
}

TEST(UsuwanieRokuWDziecku, AFullDiskDuringADeletionLeavesTheYearWholeOrGone)
{
    if (std::getenv("JX_USUN_ROK_PELNY")) GTEST_SKIP();
    for (const char* tryb : {"pliki", "serwer"})
        for (const char* miejsce : {"0", "12", "40", "1000000"}) {
            SCOPED_TRACE(std::string(tryb) + ", miejsce na dysku: " + miejsce);
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::setenv("LD_PRELOAD", JX_PELNY_DYSK, 1);
                ::setenv("JX_USUN_ROK_PELNY", miejsce, 1);
                ::setenv("JX_USUN_ROK_TRYB", tryb, 1);
                ::execl("/proc/self/exe", "usun_rok",
                        "--gtest_filter=UsuwanieRokuNaSerwerze.AFullDiskDuringADeletionIsToldOnceWithItsReason",
                        static_cast<char*>(nullptr));
                ::_exit(127);
            }
            int stan = 0;
            ASSERT_EQ(::waitpid(pid, &stan, 0), pid);
            EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0) << stan;
        }
}

// A deletion killed after its move and a roll-over stopped after it wrote its marker, then a
// start whose section lock file cannot be made (a folder or a link to nothing at its place): the
// start says why and what stays undone, changes nothing, and once the cause is gone the next
// start finishes both.
TEST_F(UsuwanieRokuNaSerwerze, AStartThatCannotEnterTheSectionSaysWhyAndWhatStaysUndone)
{
    const StanSerwera przed = serwer();
    const fs::path usuwany = UsunRok::folderUsuwany(korzen.string(), 2023);
    const fs::path tworzony = korzen / "2025.nowy";
    const std::string plik = SekcjaSieciowa::plikBlokady(SEKCJA);
    struct Przypadek {
        const char* opis;
        std::function<void()> przeszkoda;
        std::string powod;
    };
    const Przypadek przypadki[] = {
        {"a folder", [&] { fs::create_directories(plik); },
         "w miejscu pliku " + plik + " jest folder. Usuń lub przenieś ten folder"},
        {"a link to nothing", [&] { fs::create_symlink(korzen / "brak", plik); },
         "w miejscu pliku " + plik + " jest dowiązanie do nieistniejącego pliku " + (korzen / "brak").string() +
             ". Usuń to dowiązanie"},
    };
    zabijPoPrzeniesieniuFolderu();
    fs::create_directories(tworzony);
    zapisz(tworzony / "TWORZENIE ROKU.TXT", "Rok 2025 jest tworzony.\r\nFirma=3\r\nRok=2025\r\n");
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        p.przeszkoda();
        {
            Zapisujacy rozmowca;
            Indeksowanie::nowe({}, {}, {}, true);
            EXPECT_EQ(rozmowca.niepowodzenia,
                      (std::vector<std::string>{
                          "Nie można dokończyć przerwanego usuwania roku (" + usuwany.string() + "): " + p.powod +
                              ".\nUsuwanie zostanie dokończone przy następnym uruchomieniu programu.",
                          "Nie można dokończyć przerwanego tworzenia roku (" + tworzony.string() + "): " + p.powod +
                              ".\nZostanie to dokończone przy następnym uruchomieniu programu."}));
        }
        PULAZBIOROW().zamknijWszystkie();
        EXPECT_EQ(serwer(), przed);
        EXPECT_TRUE(fs::exists(usuwany / "2023" / "DZIENNIK.DBF"));
        EXPECT_TRUE(fs::exists(tworzony / "TWORZENIE ROKU.TXT"));
        fs::remove(plik);
    }
    {
        Zapisujacy rozmowca;
        Indeksowanie::nowe({}, {}, {}, true);
        EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
    }
    PULAZBIOROW().zamknijWszystkie();
    EXPECT_FALSE(fs::exists(usuwany));
    EXPECT_FALSE(fs::exists(tworzony));
    EXPECT_EQ(serwer(),
              (StanSerwera{{"CENNIK", {"0/3"}}, {"DZIENNIK", {"2024/3", "2024/3", "2023/7"}}, {"WPISY", {"2024/3"}}}));
}

// A leftover of an earlier deletion ("2023.usuwany", its marker damaged or none) beside the
// folder aside of a deletion killed after its move ("2023.usuwany.2", its marker this company's
// and year's): the folders are judged by their own markers before any advice, so the start
// finishes the deletion and says so once, the leftover goes with it, and nobody is told to move
// the leftover back. While the server is out of reach the leftover is not advised back either.
TEST_F(UsuwanieRokuNaSerwerze, ALeftoverBesideAStoppedDeletionIsNeverAdvisedBack)
{
    const fs::path usuwany = UsunRok::folderUsuwany(korzen.string(), 2023);
    const fs::path drugi = usuwany.string() + ".2";
    const StanSerwera bezRoku{{"CENNIK", {"0/3"}}, {"DZIENNIK", {"2024/3", "2024/3", "2023/7"}}, {"WPISY", {"2024/3"}}};
    zabijPoPrzeniesieniuFolderu();
    fs::rename(usuwany, drugi);
    zapisz(usuwany / "2023" / "DZIENNIK.DBF", "pozostałość");
    zapisz(usuwany / "USUWANIE ROKU.TXT", "uszkodzony");

    // The server out of reach: the stopped deletion is told, the leftover is not advised back.
    const int port = opcje->sql().port;
    opcje->sql().port = zamknietyPort();
    PolaczenieSql::biezace().rozlacz();
    {
        Zapisujacy rozmowca;
        UsunRok::dokonczPrzerwaneUsuwanie();
        for (const std::string& t : rozmowca.niepowodzenia)
            EXPECT_EQ(t.find("przenieś folder"), std::string::npos) << t;
        EXPECT_TRUE(rozmowca.powiadomienia.empty()) << rozmowca.powiadomienia.front();
    }
    opcje->sql().port = port;
    ASSERT_EQ(PolaczenieSql::biezace().polacz(ustawieniaSqlZOpcji()), "");
    EXPECT_TRUE(fs::exists(drugi / "2023" / "DZIENNIK.DBF"));

    {
        Zapisujacy rozmowca;
        Indeksowanie::nowe({}, {}, {}, true);
        EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
        EXPECT_EQ(rozmowca.powiadomienia, std::vector<std::string>{"Dokończono przerwane usuwanie roku 2023: dane "
                                                                   "tego roku zostały usunięte z serwera SQL."});
    }
    PULAZBIOROW().zamknijWszystkie();
    EXPECT_FALSE(fs::exists(usuwany));
    EXPECT_FALSE(fs::exists(drugi));
    EXPECT_EQ(serwer(), bezRoku);
}

// A deletion killed before its commit, then a start whose SQL settings are gone (cleared, or
// unreadable for now): the year aside with this company's marker is no leftover of files only,
// as its rows are still on the server. It stays, the start says why, and a start with the
// settings back finishes the deletion.
TEST_F(UsuwanieRokuNaSerwerze, AStartWithoutTheServerLeavesADeletionItsMarkerTiesToTheServer)
{
    const StanSerwera przed = serwer();
    zabijPoPrzeniesieniuFolderu();
    const fs::path usuwany = UsunRok::folderUsuwany(korzen.string(), 2023);
    const std::string serwerSql = opcje->sql().serwer;
    opcje->sql().serwer.clear();
    {
        Zapisujacy rozmowca;
        UsunRok::dokonczPrzerwaneUsuwanie();
        ASSERT_EQ(rozmowca.niepowodzenia.size(), 1u);
        EXPECT_EQ(rozmowca.niepowodzenia[0],
                  "Nie można dokończyć przerwanego usuwania roku 2023: folder " + usuwany.string() +
                      " pochodzi z usuwania tego roku na serwerze SQL, a program nie korzysta teraz z serwera SQL. "
                      "Folder pozostaje bez zmian do uruchomienia programu z serwerem SQL.");
    }
    EXPECT_TRUE(fs::exists(usuwany / "2023" / "DZIENNIK.DBF"));
    EXPECT_TRUE(fs::exists(usuwany / "USUWANIE ROKU.TXT"));
    opcje->sql().serwer = serwerSql;
    EXPECT_EQ(serwer(), przed);
    {
        Zapisujacy rozmowca;
        UsunRok::dokonczPrzerwaneUsuwanie();
        EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
    }
    EXPECT_FALSE(fs::exists(usuwany));
    EXPECT_EQ(serwer(),
              (StanSerwera{{"CENNIK", {"0/3"}}, {"DZIENNIK", {"2024/3", "2024/3", "2023/7"}}, {"WPISY", {"2024/3"}}}));
}

// While a start tells its user that it cannot finish an unfinished deletion, another
// workstation's roll-over is not refused: the message is shown once the year's section is left.
TEST_F(UsuwanieRokuNaSerwerze, AnotherProgramsRollOverGoesOnWhileTheStartTellsOfAnUnfinishedDeletion)
{
    zabijPoPrzeniesieniuFolderu();
    const std::string serwerSql = opcje->sql().serwer;
    opcje->sql().serwer.clear();
    {
        testy::RokWolnyPodczasKomunikatu rozmowca;
        UsunRok::dokonczPrzerwaneUsuwanie();
        ASSERT_EQ(rozmowca.niepowodzenia.size(), 1u);
        EXPECT_EQ(rozmowca.niepowodzenia[0].rfind("Nie można dokończyć przerwanego usuwania roku 2023: folder ", 0),
                  0u);
        EXPECT_EQ(rozmowca.rokWolny, std::vector<bool>{true});
    }
    opcje->sql().serwer = serwerSql;
    {
        testy::RokWolnyPodczasKomunikatu rozmowca;
        UsunRok::dokonczPrzerwaneUsuwanie();
        EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
        EXPECT_EQ(rozmowca.rokWolny, std::vector<bool>(rozmowca.powiadomienia.size(), true));
    }
}

// The program killed in the middle of a year deletion, after the year's folder was moved aside
// or after the server's rows were committed: the next start finishes the deletion, so the year
// is gone with all its rows, and the year made again starts empty.
TEST_F(UsuwanieRokuNaSerwerze, ADeletionKilledHalfWayIsFinishedByTheNextStart)
{
    struct Zabicie {};
    struct Przypadek {
        const char* opis;
        std::function<void()> hak;
        bool wierszePoZabiciu; // the year's rows still on the server right after the kill
    };
    const Przypadek przypadki[] = {
        {"killed after the folder move",
         [] {
             UsunRok::ustawPrzeniesienieFolderu([](const std::string& z, const std::string& na) -> std::string {
                 fs::rename(z, na);
                 throw Zabicie{};
             });
         },
         true},
        {"killed after the commit",
         [] { UsunRok::ustawUsuwanieFolderu([](const std::string&) -> bool { throw Zabicie{}; }); }, false},
    };
    const StanSerwera przed = serwer();
    const StanSerwera bezRoku{{"CENNIK", {"0/3"}}, {"DZIENNIK", {"2024/3", "2024/3", "2023/7"}}, {"WPISY", {"2024/3"}}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        p.hak();
        {
            Zapisujacy rozmowca;
            EXPECT_THROW(UsunRok::nowe()->usun(), Zabicie);
        }
        UsunRok::ustawPrzeniesienieFolderu({});
        UsunRok::ustawUsuwanieFolderu({});
        poZabiciu();
        EXPECT_FALSE(fs::exists(korzen / "2023"));
        EXPECT_EQ(serwer(), p.wierszePoZabiciu ? przed : bezRoku);

        // The next start: the start-up's quick maintenance run.
        {
            Zapisujacy rozmowca;
            Indeksowanie::nowe({}, {}, {}, true);
            EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
        }
        EXPECT_FALSE(SekcjaSieciowa::wSekcji(SEKCJA));
        EXPECT_FALSE(fs::exists(korzen / "2023"));
        // Killed before the commit, the folder aside is the deletion's to finish; after it, what
        // stays aside is the leftover of a finished deletion: both go.
        EXPECT_FALSE(fs::exists(UsunRok::folderUsuwany(korzen.string(), 2023)));
        EXPECT_EQ(serwer(), bezRoku) << "the year is gone with all its rows";

        std::vector<std::string> niepowodzenia;
        EXPECT_TRUE(utworzPonownie(2023, niepowodzenia));
        EXPECT_TRUE(niepowodzenia.empty()) << niepowodzenia.front();
        EXPECT_TRUE(dokumenty(2023).empty()) << "the year made again is empty";

        // The next case starts from the year made again, with rows of its own.
        PULAZBIOROW().zamknijWszystkie();
        for (int n : {1, 2})
            PolaczenieSql::biezace().wykonaj("INSERT INTO dziennik (numer_dok, rok, firma_id) VALUES ('" +
                                             std::to_string(n) + "/2023', 2023, 3)");
        PolaczenieSql::biezace().wykonaj("INSERT INTO wpisy (rok, firma_id) VALUES (2023, 3)");
    }
}

// A link standing where the year's marker is written (left by anyone who may write into the
// data root) is no way to overwrite the file it points to: the link goes, the marker is a file
// of its own, and the next start finishes the deletion it stands for.
TEST_F(UsuwanieRokuNaSerwerze, ALinkInPlaceOfTheMarkerIsReplacedAndItsTargetUntouched)
{
    const fs::path cudzy = korzen / "cudzy.txt";
    zapisz(cudzy, "dane uzytkownika");
    fs::create_symlink(cudzy, korzen / "2023" / "USUWANIE ROKU.TXT");
    zabijPoPrzeniesieniuFolderu();
    EXPECT_EQ(czytaj(cudzy), "dane uzytkownika");
    const fs::path znacznik = fs::path(UsunRok::folderUsuwany(korzen.string(), 2023)) / "USUWANIE ROKU.TXT";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(znacznik)));

    {
        Zapisujacy rozmowca;
        Indeksowanie::nowe({}, {}, {}, true);
        EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
    }
    EXPECT_FALSE(fs::exists(UsunRok::folderUsuwany(korzen.string(), 2023))) << "the deletion was finished";
    EXPECT_EQ(serwer(),
              (StanSerwera{{"CENNIK", {"0/3"}}, {"DZIENNIK", {"2024/3", "2024/3", "2023/7"}}, {"WPISY", {"2024/3"}}}));
    EXPECT_EQ(czytaj(cudzy), "dane uzytkownika");
}

// A deletion stopped after it moved the year aside (its folder "2023.usuwany" with its marker,
// the rows still on the server) is finished by the next start only when the marker names the
// company the program works for (its server number and the tax number of the year's company
// row) and the year, and is whole (its end line last). Any other marker (blank, text, a year out
// of range, another company's, another company's tax number with this server number, another
// year's, cut before or in its end line, without it, with something after it, of the earlier
// format without the tax number and the end line, too large, a link, a folder) or none at all leaves the
// folder and every row, and the start says once where the year is and what to do; the
// roll-over of that year says the same instead of making it; doing what it says gives the year
// back whole. The deletion it finishes is told once.
TEST_F(UsuwanieRokuNaSerwerze, TheStartFinishesADeletionOnlyAsFarAsItsMarkerProvesAndTellsTheRest)
{
    const StanSerwera przed = serwer();
    const fs::path usuwany = UsunRok::folderUsuwany(korzen.string(), 2023);
    const fs::path znacznik = usuwany / "USUWANIE ROKU.TXT";
    const fs::path obcy = program / "obcy.txt";
    const std::string poczatek = "Rok 2023 jest usuwany.\r\n";
    const std::string nip = "1234563218";
    testy::dopiszWiersze(korzen / "2023" / "FIRMA", "FIRMA", {{{"NIP", Wartosc(nip)}}});
    PULAZBIOROW().zamknijWszystkie();
    const std::string dobry = testy::znacznikRoku(poczatek, "3", nip, "2023");
    zapisz(obcy, dobry);
    const auto naStart = [] {
        Zapisujacy rozmowca;
        Indeksowanie::nowe({}, {}, {}, true);
        PULAZBIOROW().zamknijWszystkie();
        return std::make_pair(rozmowca.niepowodzenia, rozmowca.powiadomienia);
    };
    struct Przypadek {
        const char* opis;
        std::function<void()> znacznik;
        std::string powod; // what the user is told of the marker
    };
    const auto tekst = [&](std::string t) { return [&, t] { zapisz(znacznik, t); }; };
    std::vector<Przypadek> uszkodzone;
    for (const auto& u : testy::uszkodzoneZnacznikiRoku(poczatek, nip, "2023", "2024"))
        uszkodzone.push_back({u.opis, tekst(u.tekst), u.powod});
    const std::string nieczytelny = "nie jest plikiem znacznika, który można odczytać";
    uszkodzone.push_back({"a link to a marker outside", [&] { fs::create_symlink(obcy, znacznik); }, nieczytelny});
    uszkodzone.push_back({"a folder", [&] { fs::create_directories(znacznik); }, nieczytelny});
    uszkodzone.push_back({"none", [] {}, "nie istnieje"});
    for (const auto& p : uszkodzone) {
        SCOPED_TRACE(p.opis);
        zabijPoPrzeniesieniuFolderu(); // the next start has it to finish
        ASSERT_TRUE(fs::exists(usuwany / "2023" / "DZIENNIK.DBF")) << "the year lies in the folder aside";
        fs::remove(znacznik);
        p.znacznik();
        const auto [bledy, powiadomienia] = naStart();
        EXPECT_TRUE(powiadomienia.empty()) << powiadomienia.front();
        ASSERT_EQ(bledy.size(), 1u);
        EXPECT_EQ(bledy[0].rfind("Nie można dokończyć przerwanego usuwania roku 2023: serwer SQL przechowuje dane roku "
                                 "2023 (tabele DZIENNIK, WPISY)",
                                 0),
                  0u)
            << bledy[0];
        EXPECT_NE(bledy[0].find("a plik " + znacznik.string() + ", który pozwoliłby dokończyć ich usuwanie, " +
                                p.powod + ". "),
                  std::string::npos)
            << bledy[0];
        EXPECT_NE(bledy[0].find("przenieś folder " + (usuwany / "2023").string() + " na miejsce " +
                                (korzen / "2023").string()),
                  std::string::npos)
            << bledy[0];
        EXPECT_EQ(serwer(), przed);
        EXPECT_TRUE(fs::exists(usuwany / "2023" / "DZIENNIK.DBF"));
        EXPECT_EQ(czytaj(obcy), dobry);
        EXPECT_EQ(ponowneUruchomienia, 0);

        // The roll-over of that year says the same, once.
        std::vector<std::string> niepowodzenia;
        EXPECT_FALSE(utworzPonownie(2023, niepowodzenia));
        ASSERT_EQ(niepowodzenia.size(), 1u);
        EXPECT_EQ(niepowodzenia[0],
                  "Nie można utworzyć danych dla roku 2023: " + bledy[0].substr(bledy[0].find(": ") + 2));
        EXPECT_EQ(serwer(), przed);

        // What the user is told to do gives the year back whole.
        fs::rename(usuwany / "2023", korzen / "2023");
        fs::remove_all(usuwany);
        EXPECT_TRUE(naStart().first.empty());
        EXPECT_EQ(dokumenty(2023), (std::vector<std::string>{"1/2023", "2/2023"}));
        ZmiennePubliczne::ustaw("RokKsiegowy", 2023);
        ZmiennePubliczne::ustaw("KatalogDanych", (korzen / "2023").string() + "/");
    }
    EXPECT_EQ(czytaj(obcy), dobry);

    // The marker of the company and the year: the start finishes the deletion and says so.
    zabijPoPrzeniesieniuFolderu();
    zapisz(znacznik, dobry);
    const auto [bledy, powiadomienia] = naStart();
    EXPECT_TRUE(bledy.empty()) << bledy.front();
    ASSERT_EQ(powiadomienia.size(), 1u);
    EXPECT_NE(powiadomienia.front().find("2023"), std::string::npos) << powiadomienia.front();
    EXPECT_NE(powiadomienia.front().find("serwera SQL"), std::string::npos);
    EXPECT_FALSE(fs::exists(usuwany));
    EXPECT_EQ(serwer(),
              (StanSerwera{{"CENNIK", {"0/3"}}, {"DZIENNIK", {"2024/3", "2024/3", "2023/7"}}, {"WPISY", {"2024/3"}}}));
}

// What a finished deletion left aside (its rows gone from the server) goes at the next start,
// whatever its marker holds, also beside the year made again; so does the folder aside of a
// deletion stopped before the year was moved into it, beside the year it did not delete.
TEST_F(UsuwanieRokuNaSerwerze, LeftoversOfADeletionGoAtTheNextStart)
{
    const fs::path usuwany = UsunRok::folderUsuwany(korzen.string(), 2023);
    const StanSerwera przed = serwer();
    {
        // Stopped before the year went aside: only the folder aside with its marker.
        struct Zabicie {};
        UsunRok::ustawPrzeniesienieFolderu(
            [](const std::string&, const std::string&) -> std::string { throw Zabicie{}; });
        Zapisujacy rozmowca;
        EXPECT_THROW(UsunRok::nowe()->usun(), Zabicie);
        UsunRok::ustawPrzeniesienieFolderu({});
        poZabiciu();
    }
    ASSERT_TRUE(fs::exists(usuwany));
    {
        Zapisujacy rozmowca;
        Indeksowanie::nowe({}, {}, {}, true);
        EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
        EXPECT_TRUE(rozmowca.powiadomienia.empty()) << rozmowca.powiadomienia.front();
    }
    PULAZBIOROW().zamknijWszystkie();
    EXPECT_FALSE(fs::exists(usuwany));
    EXPECT_EQ(serwer(), przed);
    EXPECT_EQ(dokumenty(2023), (std::vector<std::string>{"1/2023", "2/2023"}));

    // A deletion that committed and left files aside, with any marker or none, beside the year
    // made again or without it.
    struct Przypadek {
        const char* opis;
        std::string znacznik; // "" none
        bool rokPonownie;
    };
    const Przypadek przypadki[] = {
        {"no marker", "", false},
        {"a damaged marker", "uszkodzony", false},
        {"no marker, the year made again", "", true},
        {"the company's marker, the year made again", "Rok 2023 jest usuwany.\r\nFirma=3\r\nRok=2023\r\n", true},
    };
    PULAZBIOROW().zamknijWszystkie();
    {
        Zapisujacy rozmowca;
        ASSERT_TRUE(UsunRok::nowe()->usun());
    }
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        zapisz(usuwany / "2023" / "DZIENNIK.DBF", "pozostałość");
        if (!p.znacznik.empty()) zapisz(usuwany / "USUWANIE ROKU.TXT", p.znacznik);
        std::vector<std::string> niepowodzenia;
        if (p.rokPonownie) {
            ASSERT_TRUE(utworzPonownie(2023, niepowodzenia));
        }
        {
            Zapisujacy rozmowca;
            Indeksowanie::nowe({}, {}, {}, true);
            EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
            EXPECT_TRUE(rozmowca.powiadomienia.empty()) << rozmowca.powiadomienia.front();
        }
        PULAZBIOROW().zamknijWszystkie();
        EXPECT_FALSE(fs::exists(usuwany));
        EXPECT_EQ(fs::exists(korzen / "2023" / "DZIENNIK.DBF"), p.rokPonownie);
        if (p.rokPonownie) {
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            fs::remove_all(korzen / "2023");
        }
    }
}

// A year whose folder is a link to a folder outside the data root: its deletion writes nothing
// there (the marker stays in the data root), a deletion stopped after the move is finished by
// the next start, and the linked folder keeps every file; only the link goes.
TEST_F(UsuwanieRokuNaSerwerze, AYearFolderThatIsALinkIsDeletedWithoutWritingOutsideTheDataRoot)
{
    struct Zabicie {};
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path zewnetrzny = program / "Zewnetrzne" / "2023";
    fs::create_directories(zewnetrzny.parent_path());
    fs::rename(korzen / "2023", zewnetrzny);
    fs::create_symlink(zewnetrzny, korzen / "2023");
    const auto przed = testy::zawartoscFolderu(zewnetrzny);
    const StanSerwera zRokiem = serwer();
    UsunRok::ustawPrzeniesienieFolderu([&](const std::string& z, const std::string& na) -> std::string {
        EXPECT_EQ(testy::zawartoscFolderu(zewnetrzny), przed) << "nothing written outside before the move";
        fs::rename(z, na);
        throw Zabicie{};
    });
    {
        Zapisujacy rozmowca;
        EXPECT_THROW(UsunRok::nowe()->usun(), Zabicie);
    }
    UsunRok::ustawPrzeniesienieFolderu({});
    poZabiciu();
    EXPECT_EQ(testy::zawartoscFolderu(zewnetrzny), przed);
    {
        // The year's company row is read through no link, so the marker names no company and
        // proves nothing: the start deletes none of the server's rows and says how to get the
        // year back.
        Zapisujacy rozmowca;
        Indeksowanie::nowe({}, {}, {}, true);
        ASSERT_EQ(rozmowca.niepowodzenia.size(), 1u);
        EXPECT_NE(rozmowca.niepowodzenia.front().find("nie podaje NIP firmy"), std::string::npos)
            << rozmowca.niepowodzenia.front();
        EXPECT_TRUE(rozmowca.powiadomienia.empty());
    }
    PULAZBIOROW().zamknijWszystkie();
    EXPECT_EQ(serwer(), zRokiem);
    EXPECT_EQ(testy::zawartoscFolderu(zewnetrzny), przed);
}

// Rows of a year that the server holds while the year has no folder (a folder removed by hand,
// a deletion by an older program) would come back in a year made again: the start tells the user
// what they are and what to do; the roll-over of that year asks, and on no changes nothing; on yes
// the rows go in one transaction (another company's stay) and the year is made empty.
TEST_F(UsuwanieRokuNaSerwerze, TheRollOverOfAYearWhoseRowsTheServerStillHoldsAsksFirst)
{
    PULAZBIOROW().zamknijWszystkie();
    fs::remove_all(korzen / "2023");
    const StanSerwera przed = serwer();
    {
        Zapisujacy rozmowca;
        Indeksowanie::nowe({}, {}, {}, true);
        PULAZBIOROW().zamknijWszystkie();
        ASSERT_EQ(rozmowca.niepowodzenia.size(), 1u);
        EXPECT_EQ(rozmowca.niepowodzenia[0],
                  "Serwer SQL przechowuje dane roku 2023 (tabele DZIENNIK, WPISY), a w folderze danych nie ma folderu "
                  "tego roku (" +
                      (korzen / "2023").string() +
                      "), więc rok 2023 nie jest widoczny w programie. Mogą to być dane przerwanego tworzenia roku "
                      "albo roku, którego folder usunięto.\nAby zachować te dane, przywróć folder roku z kopii "
                      "bezpieczeństwa. Aby utworzyć rok 2023 od nowa, wybierz Administracja/Załóż nowy rok i rok "
                      "2023: program zapyta o usunięcie tych danych z serwera SQL.");
    }
    const std::string pytanie =
        "Serwer SQL przechowuje dane roku 2023 (tabele DZIENNIK, WPISY), dla którego w folderze danych nie ma "
        "folderu roku. Mogą to być dane przerwanego tworzenia roku albo roku, którego folder usunięto.\nCzy usunąć "
        "te dane z serwera SQL i utworzyć rok 2023 od nowa?\nAby je zachować, odpowiedz Nie i przywróć folder roku z "
        "kopii bezpieczeństwa.";
    {
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPytania(pytanie, false);
        auto nowy = NowyRok::nowe();
        nowy->rok = 2023;
        EXPECT_FALSE(nowy->utworz());
    }
    EXPECT_FALSE(fs::exists(korzen / "2023"));
    EXPECT_FALSE(SekcjaSieciowa::wSekcji(SEKCJA));
    EXPECT_EQ(serwer(), przed);
    {
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPytania(pytanie, true);
        NowyRok::ustawEdytorFirmy([](const std::string&, long) -> QWidget* { return nullptr; });
        auto nowy = NowyRok::nowe();
        nowy->rok = 2023;
        EXPECT_TRUE(nowy->utworz());
    }
    EXPECT_FALSE(SekcjaSieciowa::wSekcji(SEKCJA));
    EXPECT_TRUE(dokumenty(2023).empty()) << "the year made again is empty";
    EXPECT_EQ(serwer(),
              (StanSerwera{{"CENNIK", {"0/3"}}, {"DZIENNIK", {"2024/3", "2024/3", "2023/7"}}, {"WPISY", {"2024/3"}}}));
}

} // namespace

// A FIRMA file of its own at the folder (whichever way the program keeps the table) with one
// company row of the tax number, or none when it is nullopt.
void plikFirmy(const fs::path& folder, const std::optional<std::string>& nip)
{
    PULAZBIOROW().zamknijWszystkie();
    fs::create_directories(folder);
    fs::remove(folder / "FIRMA.DBF");
    TabelaDbf::utworz(folder / "FIRMA.DBF", Katalog::tabela("FIRMA")->pola);
    if (!nip) return;
    const auto t = TabelaDbf::otworz(folder / "FIRMA.DBF", TrybOtwarcia::Wylaczny);
    std::vector<char> rekord = t->pustyRekord();
    t->ustawWartosc(rekord.data(), t->pozycjaPola("NIP"), Wartosc(*nip));
    t->dopiszRekord(rekord.data(), nullptr);
}

// The company's rows kept on the server too, as a year made there without a base year has them:
// the year's company row only on the server (with the tax number given), the year's FIRMA file
// in its folder empty.
void firmaNaSerwerze(SqlManager& menedzer, const fs::path& korzen, const std::string& nip)
{
    ASSERT_TRUE(menedzer.updateSQL(true, {"FIRMA"})) << menedzer.ostatniBlad;
    menedzer.save();
    PULAZBIOROW().zamknijWszystkie();
    auto& p = PolaczenieSql::biezace();
    p.wykonaj("DELETE FROM " + identyfikatorSql("FIRMA"));
    for (const int rok : {2023, 2024}) {
        p.wykonaj("INSERT INTO " + identyfikatorSql("FIRMA") + " (nip, rok, firma_id) VALUES ($1, $2, 3)",
                  {nip, std::to_string(rok)});
        plikFirmy(korzen / std::to_string(rok), std::nullopt);
    }
    // Another company's row of the year with another number shares the table.
    p.wykonaj("INSERT INTO " + identyfikatorSql("FIRMA") + " (nip, rok, firma_id) VALUES ('5252248481', 2023, 7)");
    // The company's number is recorded with the tax number its rows now carry, as it would be had
    // the company been moved to the server with it.
    p.wykonaj("UPDATE jx_firmy SET nip = NULLIF($1, '') WHERE firma_id = 3", {nip});
}

// A year whose company row the server keeps (its folder's FIRMA file empty): the deletion's
// marker carries the server's tax number, so a deletion killed after its move is finished by the
// next start. With no tax number entered, on the server and so in the marker, it proves nothing:
// the start finishes nothing, deletes no row and says why.
TEST_F(UsuwanieRokuNaSerwerze, ADeletionMarkerCarriesTheTaxNumberOfTheServersCompanyRow)
{
    struct Przypadek {
        const char* opis;
        std::string nip;
        bool dokonczone;
    };
    const Przypadek przypadki[] = {
        {"the server's row with a tax number", "5260250995", true},
        {"a company whose tax number is not entered yet", "", false},
    };
    const fs::path usuwany = UsunRok::folderUsuwany(korzen.string(), 2023);
    const fs::path znacznik = usuwany / "USUWANIE ROKU.TXT";
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        firmaNaSerwerze(*menedzer, korzen, p.nip);
        const StanSerwera przed = serwer();
        zabijPoPrzeniesieniuFolderu();
        EXPECT_NE(czytaj(znacznik).find("\r\nNip=" + naHex(p.nip) + "\r\n"), std::string::npos) << czytaj(znacznik);
        Zapisujacy rozmowca;
        Indeksowanie::nowe({}, {}, {}, true);
        PULAZBIOROW().zamknijWszystkie();
        if (p.dokonczone) {
            EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
            EXPECT_FALSE(fs::exists(usuwany));
            EXPECT_EQ(serwer(), (StanSerwera{{"CENNIK", {"0/3"}},
                                             {"DZIENNIK", {"2024/3", "2024/3", "2023/7"}},
                                             {"WPISY", {"2024/3"}}}));
            EXPECT_EQ(PolaczenieSql::biezace()
                          .wykonaj("SELECT count(*) FROM " + identyfikatorSql("FIRMA") +
                                   " WHERE rok = 2023 AND firma_id = 3")
                          .tekst(0, 0),
                      "0");
        } else {
            EXPECT_TRUE(rozmowca.powiadomienia.empty()) << rozmowca.powiadomienia.front();
            ASSERT_EQ(rozmowca.niepowodzenia.size(), 1u);
            EXPECT_NE(rozmowca.niepowodzenia[0].find(
                          "nie podaje NIP firmy, więc nie dowodzi, której firmy dotyczy"),
                      std::string::npos)
                << rozmowca.niepowodzenia[0];
            EXPECT_EQ(serwer(), przed) << "no row deleted";
            EXPECT_TRUE(fs::exists(usuwany / "2023" / "DZIENNIK.DBF"));
        }
        // The next case from the year back in place, its rows on the server.
        PULAZBIOROW().zamknijWszystkie();
        if (fs::exists(usuwany / "2023")) fs::rename(usuwany / "2023", korzen / "2023");
        fs::remove_all(usuwany);
        if (!fs::exists(korzen / "2023")) {
            std::vector<std::string> niepowodzenia;
            ASSERT_TRUE(utworzPonownie(2023, niepowodzenia)) << (niepowodzenia.empty() ? "" : niepowodzenia.front());
            PULAZBIOROW().zamknijWszystkie();
        }
        ZmiennePubliczne::ustaw("RokKsiegowy", 2023);
        ZmiennePubliczne::ustaw("KatalogDanych", (korzen / "2023").string() + "/");
    }
}

// A folder aside whose year's folder was emptied or removed, or replaced by another company's
// folder carrying its own marker, proves nothing whatever its marker says: the start deletes no
// row, moves nothing and says why; both where the server keeps the company rows and where the
// year's folder holds them.
TEST_F(UsuwanieRokuNaSerwerze, AnEmptiedOrForeignFolderAsideProvesNothing)
{
    const fs::path usuwany = UsunRok::folderUsuwany(korzen.string(), 2023);
    const fs::path znacznik = usuwany / "USUWANIE ROKU.TXT";
    const std::string obcyNip = "5252248481";
    const std::string poczatek = "Rok 2023 jest usuwany.\r\n";
    struct Przypadek {
        const char* opis;
        std::function<void()> uszkodz;
        std::string powod;
    };
    const std::string bezDanych =
        "dotyczy folderu " + (usuwany / "2023").string() + ", który nie zawiera danych roku (tabeli FIRMA)";
    const auto obcyFolder = [&] {
        fs::remove_all(usuwany / "2023");
        plikFirmy(usuwany / "2023", obcyNip);
    };
    for (const bool firmaSerwera : {false, true}) {
        SCOPED_TRACE(firmaSerwera ? "the company rows on the server" : "the company row in the folder");
        if (firmaSerwera) firmaNaSerwerze(*menedzer, korzen, NIP);
        const Przypadek przypadki[] = {
            {"the year's folder emptied",
             [&] {
                 for (const auto& e : fs::directory_iterator(usuwany / "2023"))
                     fs::remove_all(e.path());
             },
             bezDanych},
            {"the year's folder removed", [&] { fs::remove_all(usuwany / "2023"); }, bezDanych},
            {"another company's folder with its own marker",
             [&] {
                 obcyFolder();
                 zapisz(znacznik, testy::znacznikRoku(poczatek, "3", obcyNip, "2023"));
             },
             firmaSerwera ? "dotyczy innej firmy"
                          : "dotyczy folderu " + (usuwany / "2023").string() + ", który zawiera dane innej firmy"},
            {"another company's folder with this company's marker", [&] { obcyFolder(); },
             firmaSerwera ? "dotyczy folderu " + (usuwany / "2023").string() + ", który zawiera dane innej firmy"
                          : "dotyczy innej firmy"},
        };
        for (const auto& p : przypadki) {
            SCOPED_TRACE(p.opis);
            const StanSerwera przed = serwer();
            zabijPoPrzeniesieniuFolderu();
            const std::string zapisany = czytaj(znacznik);
            p.uszkodz();
            const std::string tekstZnacznika = czytaj(znacznik);
            Zapisujacy rozmowca;
            Indeksowanie::nowe({}, {}, {}, true);
            PULAZBIOROW().zamknijWszystkie();
            EXPECT_TRUE(rozmowca.powiadomienia.empty()) << rozmowca.powiadomienia.front();
            ASSERT_EQ(rozmowca.niepowodzenia.size(), 1u);
            EXPECT_NE(rozmowca.niepowodzenia[0].find(", który pozwoliłby dokończyć ich usuwanie, " + p.powod + ". "),
                      std::string::npos)
                << rozmowca.niepowodzenia[0];
            EXPECT_EQ(serwer(), przed) << "no row deleted";
            EXPECT_EQ(czytaj(znacznik), tekstZnacznika) << "the marker left as it is";
            // The next case from the year back in place, with this company's folder.
            fs::remove_all(usuwany);
            // (the year's rows of the tables kept on the server are still there).
            if (!fs::exists(korzen / "2023"))
                plikFirmy(korzen / "2023", firmaSerwera ? std::nullopt : std::optional<std::string>(NIP));
            (void)zapisany;
        }
    }
}

// The advice after a deletion the start cannot finish names a folder to move back onto the year's
// place only when the folder is proved to hold this company's year: a real folder inside the data
// root (no link) with the year's company table whose tax number is the company's. A leftover with
// no company table is named as a leftover; a folder that cannot be proved (a company without a
// tax number, a link) is said to be so, and no folder is advised.
TEST_F(UsuwanieRokuNaSerwerze, TheAdviceAfterAnUnfinishedDeletionNamesOnlyAFolderProvedToHoldTheYear)
{
    const fs::path usuwany = UsunRok::folderUsuwany(korzen.string(), 2023);
    const fs::path drugi = usuwany.string() + ".2";
    const fs::path zewnetrzny = program / "Zewnetrzne";
    struct Przypadek {
        const char* opis;
        std::function<void()> przygotuj; // after the killed deletion
        std::string doradzony;           // the folder advised back, "" for none
        std::vector<std::string> powody; // each must be told
    };
    const std::string naMiejsce = " na miejsce " + (korzen / "2023").string();
    // (A company without a tax number comes last: its server rows stay so.)
    const Przypadek przypadki[] = {
        {"the year's folder aside whole, its marker damaged",
         [&] {
             zabijPoPrzeniesieniuFolderu();
             zapisz(usuwany / "USUWANIE ROKU.TXT", "uszkodzony");
         },
         (usuwany / "2023").string(),
         {}},
        {"the year's folder aside a link to a copy of it outside",
         [&] {
             zabijPoPrzeniesieniuFolderu();
             zapisz(usuwany / "USUWANIE ROKU.TXT", "uszkodzony");
             PULAZBIOROW().zamknijWszystkie();
             fs::create_directories(zewnetrzny);
             fs::rename(usuwany / "2023", zewnetrzny / "2023");
             fs::create_directory_symlink(zewnetrzny / "2023", usuwany / "2023");
         },
         "",
         {"folder " + (usuwany / "2023").string() + " jest dowiązaniem symbolicznym"}},
        {"a company without a tax number, a leftover beside the deletion's folder",
         [&] {
             firmaNaSerwerze(*menedzer, korzen, "");
             zabijPoPrzeniesieniuFolderu();
             fs::rename(usuwany, drugi);
             zapisz(usuwany / "DZIENNIK.DBF", "pozostałość");
         },
         "",
         {"Folder " + usuwany.string() + " jest pozostałością usuwania, a nie folderem roku 2023",
          "Nie można potwierdzić, że folder " + (drugi / "2023").string() + " zawiera dane roku 2023 tej firmy"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        p.przygotuj();
        Zapisujacy rozmowca;
        UsunRok::dokonczPrzerwaneUsuwanie();
        PULAZBIOROW().zamknijWszystkie();
        std::string wszystko;
        for (const std::string& t : rozmowca.niepowodzenia)
            wszystko += t + "\n";
        ASSERT_FALSE(rozmowca.niepowodzenia.empty());
        if (p.doradzony.empty())
            EXPECT_EQ(wszystko.find("przenieś folder"), std::string::npos) << wszystko;
        else
            EXPECT_NE(wszystko.find("przenieś folder " + p.doradzony + naMiejsce), std::string::npos) << wszystko;
        for (const std::string& powod : p.powody)
            EXPECT_NE(wszystko.find(powod), std::string::npos) << wszystko;
        // The next case from the year back in place, its rows still on the server.
        PULAZBIOROW().zamknijWszystkie();
        for (const fs::path& f : {usuwany, drugi}) {
            if (fs::is_symlink(f / "2023")) fs::remove(f / "2023");
            if (fs::is_directory(zewnetrzny / "2023")) fs::rename(zewnetrzny / "2023", korzen / "2023");
            if (fs::is_directory(f / "2023")) fs::rename(f / "2023", korzen / "2023");
            fs::remove_all(f);
        }
        ASSERT_TRUE(fs::is_directory(korzen / "2023"));
        PULAZBIOROW().zamknijWszystkie();
        ZmiennePubliczne::ustaw("RokKsiegowy", 2023);
        ZmiennePubliczne::ustaw("KatalogDanych", (korzen / "2023").string() + "/");
    }
}

// Asked at every start, at a roll-over and at a deletion: the company's rows of a year are found,
// listed by years and deleted through the table's index on (firma_id, rok); another company's
// 500,000 rows of the same year in the shared table are never read through.
TEST_F(UsuwanieRokuNaSerwerze, TheYearsRowsAreAskedByTheIndexWhateverAnotherCompanyKeepsThere)
{
    auto& p = PolaczenieSql::biezace();
    p.wykonaj("INSERT INTO dziennik (numer_dok, rok, firma_id) SELECT 'O' || g, 2023, 8 FROM "
              "generate_series(1, 500000) g");
    p.wykonaj("ANALYZE dziennik");
    const auto przeszukania = [&] {
        const WynikSql w = p.wykonaj("SELECT seq_scan::text FROM pg_stat_xact_user_tables WHERE relname = 'dziennik'");
        return w.wiersze() == 1 ? w.tekst(0, 0) : std::string("?");
    };
    // One transaction: its own counts, and the deletion undone at its end.
    TransakcjaSql transakcja;
    const std::string przed = przeszukania();
    std::vector<std::string> tabele;
    ASSERT_EQ(RokNaSerwerze::sprawdzWiersze(2023, tabele), "");
    EXPECT_EQ(tabele, (std::vector<std::string>{"DZIENNIK", "WPISY"}));
    std::map<int, std::vector<std::string>> lata;
    ASSERT_EQ(RokNaSerwerze::lataZWierszami(lata), "");
    EXPECT_EQ(lata, (std::map<int, std::vector<std::string>>{{2023, {"DZIENNIK", "WPISY"}},
                                                             {2024, {"DZIENNIK", "WPISY"}}}));
    RokNaSerwerze::usunWiersze(2023);
    EXPECT_EQ(przeszukania(), przed) << "no statement read the shared table through";
    EXPECT_EQ(p.wykonaj("SELECT count(*)::text FROM dziennik WHERE rok = 2023 AND firma_id <> $1",
                        {std::to_string(FIRMA)})
                  .tekst(0, 0),
              "500001")
        << "the other companies' rows stay";
    EXPECT_EQ(p.wykonaj("SELECT count(*)::text FROM dziennik WHERE firma_id = $1", {std::to_string(FIRMA)}).tekst(0, 0),
              "2");
}

} // namespace testy_usun_rok_sql
