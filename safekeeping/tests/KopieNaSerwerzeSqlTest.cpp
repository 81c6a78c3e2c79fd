// Backups, archives and restores of a data root whose table is kept on a real PostgreSQL server:
// what the archives hold and what the server holds after a restore.

#include "ArchiwaMiesiecyOdmowione.h"
#include "AutomatycznaArchiwizacja.h"
#include "BackDown.h"
#include "BackUp.h"
#include "Biuro.h"
#include "Indeksowanie.h"
#include "Katalog.h"
#include "KatalogiProgramu.h"
#include "KorzenDanych.h"
#include "ObszarRoboczy.h"
#include "PlikiTestow.h"
#include "PolaczenieSql.h"
#include "RejestrKlas.h"
#include "SerwerSqlTestowy.h"
#include "SilnikTabeli.h"
#include "SkryptowanyRozmowca.h"
#include "SqlManager.h"
#include "TabelaDbf.h"
#include "TabelaFirmy.h"
#include "TabeleSql.h"
#include "Tekst.h"
#include "Ustawienia.h"
#include "Zakonczenie.h"
#include "Zip.h"

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

#include <functional>

namespace testy_kopie_na_serwerze_sql {

using namespace jx;
namespace fs = std::filesystem;

namespace {

// Keeps every message; plain questions are answered "no".
class Rozmowy : public Rozmowca {
public:
    Rozmowy() { ustawRozmowce(this); }
    ~Rozmowy() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        pokazane.push_back(k);
        return {};
    }
    std::vector<std::string> teksty(RodzajKomunikatu rodzaj) const
    {
        std::vector<std::string> w;
        for (const auto& k : pokazane)
            if (k.rodzaj == rodzaj) w.push_back(k.tekst);
        return w;
    }
    std::vector<Komunikat> pokazane;
};

class KopieNaSerwerze : public testy::KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        WYMAGA_SERWERA_SQL();
        ZmiennePubliczne::ustaw("NazwaProgramu", "Jx");
        Ustawienia::ustawKatalog((program / "Rdzen" / "JX" / "Ustawienia").string());
        Ustawienia::zapomnij();
        BackUp::zarejestrujKlase();
        BackDown::zarejestrujKlase();
        AutomatycznaArchiwizacja::zainstaluj();
        AutomatycznaArchiwizacja::ustawZegar([] { return QDateTime(QDate(2025, 6, 15), QTime(12, 0, 0)); });
        resetujZakonczenie();
        ustawKoniecProcesu([](int) {});
        testy::SerwerSqlTestowy::opcjeSerwera();
        zarejestrujSqlManager();
        plik("2024/FIRMA.DBF", testy::tabelaFirmy("Kwiatek", "1234563218"));
        kasa({"Kasa z pliku"});
        menedzer = std::make_shared<SqlManager>();
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer));
        ASSERT_EQ(menedzer->Connect(true), "");
        PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS kasa");
        ASSERT_TRUE(menedzer->updateSQL(true, {"KASA"})) << menedzer->ostatniBlad;
        menedzer->save();
    }
    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        if (PolaczenieSql::biezace().polaczone()) PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS kasa");
        PolaczenieSql::biezace().rozlacz();
        ustawWyborSilnika(nullptr);
        AutomatycznaArchiwizacja::ustawZegar({});
        Indeksowanie::ustawZapisArchiwum({});
        RejestrKlas::instancja().usun("BackUp");
        RejestrKlas::instancja().usun("BackDown");
        Ustawienia::ustawKatalog("");
        Ustawienia::zapomnij();
        ZmiennePubliczne::usun("NazwaProgramu");
        resetujZakonczenie();
        KorzenDanych::TearDown();
    }

    // The year's KASA file with these rows.
    void kasa(const std::vector<std::string>& nazwy)
    {
        const fs::path p = korzen / "2024" / "KASA.DBF";
        fs::remove(p);
        TabelaDbf::utworz(p, Katalog::tabela("KASA")->pola);
        auto t = TabelaDbf::otworz(p, TrybOtwarcia::Wylaczny);
        for (const auto& n : nazwy) {
            std::vector<char> r = t->pustyRekord();
            t->ustawWartosc(r.data(), t->pozycjaPola("NAZWA_SKR"), Wartosc(n));
            t->dopiszRekord(r.data(), &r);
        }
    }

    // A row written on the server after the move, as another workstation writes it.
    static void wierszNaSerwerze(const std::string& nazwa)
    {
        PolaczenieSql::biezace().wykonaj("INSERT INTO kasa (nazwa_skr, rok, firma_id) VALUES ($1, 2024, $2)",
                                         {nazwa, std::to_string(idFirmySql())});
    }

    static long wierszeNaSerwerze()
    {
        return std::stol(PolaczenieSql::biezace()
                             .wykonaj("SELECT count(*) FROM kasa WHERE coalesce(firma_id, 0) = $1",
                                      {std::to_string(idFirmySql())})
                             .tekst(0, 0));
    }

    // The KASA rows an archive holds.
    std::vector<std::string> wArchiwum(const std::string& archiwum)
    {
        const fs::path cel = program / ("rozpakowane" + std::to_string(++rozpakowania));
        UNZIP(archiwum, cel);
        std::vector<std::string> w;
        auto t = TabelaDbf::otworz(cel / "2024" / "KASA.DBF", TrybOtwarcia::Wspolny);
        std::vector<char> r(t->dlugoscRekordu());
        for (std::uint32_t n = 1; n <= t->liczbaRekordow(); ++n) {
            t->czytajRekord(n, r.data());
            if (r[0] != '*') w.push_back(RTRIM(t->wartosc(r.data(), t->pozycjaPola("NAZWA_SKR")).jakoTekst()));
        }
        return w;
    }

    std::string najnowszy(const std::string& rodzaj) const
    {
        std::string w;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(KatalogiProgramu::archiwum(rodzaj), ec))
            if (e.path().extension() == ".zip" && e.path().string() > w) w = e.path().string();
        return w;
    }

    std::shared_ptr<SqlManager> menedzer;
    int rozpakowania = 0;
};

struct RodzajKopii {
    const char* opis;
    std::function<std::string(const fs::path& program)> wykonaj;
};

const RodzajKopii kRodzaje[] = {
    {"the user's backup",
     [](const fs::path& program) {
         auto b = BackUp::nowe();
         return b->wykonajKopie((program / "Kopie").string(), "zip");
     }},
    {"the daily archive", [](const fs::path&) { return AutomatycznaArchiwizacja::archiwumDzienne(); }},
    {"the copy made before a restore",
     [](const fs::path&) { return AutomatycznaArchiwizacja::archiwumPrzedPrzywroceniem(); }},
    {"the maintenance run's archive",
     [](const fs::path&) {
         AutomatycznaArchiwizacja::wykonaj(true, 0);
         std::string w;
         std::error_code ec;
         for (const auto& e : fs::directory_iterator(KatalogiProgramu::archiwum("Dzienne"), ec))
             if (e.path().extension() == ".zip" && e.path().string() > w) w = e.path().string();
         return w;
     }},
};

} // namespace

TEST_F(KopieNaSerwerze, EveryKindOfBackupHoldsTheRowsWrittenOnTheServer)
{
    int n = 0;
    for (const auto& rodzaj : kRodzaje) {
        SCOPED_TRACE(rodzaj.opis);
        const std::string nowy = "Kasa z serwera " + std::to_string(++n);
        wierszNaSerwerze(nowy);
        Rozmowy rozmowy;
        std::string archiwum;
        ASSERT_NO_THROW(archiwum = rodzaj.wykonaj(program));
        ASSERT_FALSE(archiwum.empty());
        const auto wiersze = wArchiwum(archiwum);
        EXPECT_EQ(static_cast<long>(wiersze.size()), wierszeNaSerwerze());
        EXPECT_NE(std::find(wiersze.begin(), wiersze.end(), nowy), wiersze.end());
        fs::remove_all(KatalogiProgramu::archiwum("Dzienne"));
    }
}

TEST_F(KopieNaSerwerze, ABackupThatCannotReadTheServerIsRefusedNamingTheTable)
{
    wierszNaSerwerze("tylko na serwerze");
    menedzer->disconnect();
    testy::SerwerSqlTestowy::opcjeSerwera()->sql().port = 1; // nothing answers there
    for (const auto& rodzaj : kRodzaje) {
        SCOPED_TRACE(rodzaj.opis);
        Rozmowy rozmowy;
        try {
            rodzaj.wykonaj(program);
            ADD_FAILURE() << "no refusal";
        } catch (const BladArchiwum& e) {
            EXPECT_NE(std::string(e.what()).find("KASA"), std::string::npos) << e.what();
        }
    }
    std::error_code ec;
    EXPECT_TRUE(najnowszy("Dzienne").empty());
    EXPECT_TRUE(fs::is_empty(program / "Kopie", ec) || !fs::exists(program / "Kopie"));
}

TEST_F(KopieNaSerwerze, ARestoreBringsTheServerToTheRestoredRowsBeforeItIsTold)
{
    wierszNaSerwerze("przed kopią");
    std::string archiwum;
    {
        Rozmowy rozmowy;
        archiwum = BackUp::nowe()->wykonajKopie((program / "Kopie").string(), "zip");
    }
    ASSERT_EQ(wierszeNaSerwerze(), 2);
    for (const char* n : {"po kopii 1", "po kopii 2", "po kopii 3"})
        wierszNaSerwerze(n);
    ASSERT_EQ(wierszeNaSerwerze(), 5);

    auto b = BackDown::nowe();
    Rozmowy rozmowy;
    ASSERT_TRUE(b->przywroc(archiwum));
    if (b->okno()) b->okno()->close();
    const auto powiadomienia = rozmowy.teksty(RodzajKomunikatu::Powiadomienie);
    EXPECT_NE(std::find(powiadomienia.begin(), powiadomienia.end(), "Przywrócono dane z kopii bezpieczeństwa."),
              powiadomienia.end());
    for (const auto& t : rozmowy.teksty(RodzajKomunikatu::Niepowodzenie))
        EXPECT_EQ(t.find("serwerze SQL"), std::string::npos) << t;
    if (!PolaczenieSql::biezace().polaczone()) { ASSERT_EQ(menedzer->Connect(true), ""); }
    EXPECT_EQ(wierszeNaSerwerze(), 2);
    EXPECT_TRUE(XDLISSQLTABLE("KASA"));
}

// A server installation's backup restored on a files installation (a new computer): the archive's
// server settings stay out, the rows stay in the restored files, the server's rows, written
// after the backup, are untouched, and the user is told.
TEST_F(KopieNaSerwerze, AServerBackupRestoredOnAFilesInstallationStaysOnFilesAndLeavesTheServer)
{
    std::string archiwum;
    {
        Rozmowy rozmowy;
        archiwum = BackUp::nowe()->wykonajKopie((program / "Kopie").string(), "zip");
    }
    wierszNaSerwerze("po kopii");
    const std::string firma = std::to_string(idFirmySql());
    const auto naSerwerze = [&] {
        return PolaczenieSql::biezace()
            .wykonaj("SELECT count(*) FROM kasa WHERE coalesce(firma_id, 0) = $1", {firma})
            .tekst(0, 0);
    };
    ASSERT_EQ(naSerwerze(), "2");

    // The files installation: no server settings (nor the record of a move), a manager keeping
    // no table there.
    fs::remove(korzen / "Sql.ini");
    fs::remove(korzen / kPlikKorzeniaSql);
    auto ustawienia = testy::SerwerSqlTestowy::opcjeSerwera();
    ustawienia->sql().serwer.clear();
    auto plikowy = std::make_shared<SqlManager>();
    ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(plikowy));
    ASSERT_FALSE(XDLISSQLTABLE("KASA"));
    ASSERT_FALSE(fs::exists(korzen / "Sql.ini"));
    auto b = BackDown::nowe();
    Rozmowy rozmowy;
    ASSERT_TRUE(b->przywroc(archiwum));
    if (b->okno()) b->okno()->close();
    EXPECT_FALSE(fs::exists(korzen / "Sql.ini")) << czytaj(korzen / "Sql.ini");
    const auto powiadomienia = rozmowy.teksty(RodzajKomunikatu::Powiadomienie);
    ASSERT_FALSE(powiadomienia.empty());
    EXPECT_EQ(powiadomienia.back().rfind("Przywrócono dane z kopii bezpieczeństwa.", 0), 0u) << powiadomienia.back();
    EXPECT_NE(powiadomienia.back().find("przywrócone dane pozostają w plikach programu"), std::string::npos)
        << powiadomienia.back();
    EXPECT_TRUE(rozmowy.teksty(RodzajKomunikatu::Niepowodzenie).empty());
    // The next start's manager keeps nothing on the server; the server is as it was.
    auto start = std::make_shared<SqlManager>();
    ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(start));
    EXPECT_FALSE(XDLISSQLTABLE("KASA"));
    testy::SerwerSqlTestowy::opcjeSerwera();
    if (!PolaczenieSql::biezace().polaczone()) { ASSERT_EQ(menedzer->Connect(true), ""); }
    EXPECT_EQ(naSerwerze(), "2");
    auto t = TabelaDbf::otworz(korzen / "2024" / "KASA.DBF", TrybOtwarcia::Wspolny);
    EXPECT_EQ(t->liczbaRekordow(), 1u);
    ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer));
}

// A restore killed once its files were restored but before the server held their rows (at the
// swap's last stage, and just before the tables move): the next start moves them and says so;
// nothing of the server is left as it was before the restore.
TEST_F(KopieNaSerwerze, ARestoreKilledBeforeItsTablesReachedTheServerIsFinishedAtTheNextStart)
{
    wierszNaSerwerze("przed kopią");
    std::string archiwum;
    {
        Rozmowy rozmowy;
        archiwum = BackUp::nowe()->wykonajKopie((program / "Kopie").string(), "zip");
    }
    ASSERT_EQ(wierszeNaSerwerze(), 2);
    struct Zabity {};
    for (const char* zabij : {"porzadki", "serwer"}) {
        SCOPED_TRACE(zabij);
        if (!PolaczenieSql::biezace().polaczone()) { ASSERT_EQ(menedzer->Connect(true), ""); }
        for (const char* n : {"po kopii 1", "po kopii 2"})
            wierszNaSerwerze(n);
        ASSERT_EQ(wierszeNaSerwerze(), 4);
        BackDown::ustawPunktKontrolny([&](const std::string& p) {
            if (p == zabij) throw Zabity{};
        });
        {
            auto b = BackDown::nowe();
            Rozmowy rozmowy;
            EXPECT_THROW(b->przywroc(archiwum), Zabity);
            BackDown::ustawPunktKontrolny({});
            if (b->okno()) b->okno()->close();
        }
        PULAZBIOROW().zamknijWszystkie();
        if (!PolaczenieSql::biezace().polaczone()) { ASSERT_EQ(menedzer->Connect(true), ""); }
        EXPECT_EQ(wierszeNaSerwerze(), 4); // the kill came before the move
        ASSERT_TRUE(fs::exists(BackDown::plikZnacznika(korzen)));
        Rozmowy rozmowy;
        EXPECT_TRUE(BackDown::dokonczPrzerwane());
        ASSERT_EQ(rozmowy.pokazane.size(), 1u);
        EXPECT_EQ(rozmowy.pokazane[0].tekst.rfind("Dokończono przerwane przywracanie kopii bezpieczeństwa: dane "
                                                  "programu pochodzą z przywróconego archiwum.",
                                                  0),
                  0u)
            << rozmowy.pokazane[0].tekst;
        EXPECT_FALSE(fs::exists(BackDown::plikZnacznika(korzen)));
        if (!PolaczenieSql::biezace().polaczone()) { ASSERT_EQ(menedzer->Connect(true), ""); }
        EXPECT_EQ(wierszeNaSerwerze(), 2);
        EXPECT_TRUE(XDLISSQLTABLE("KASA"));
        EXPECT_FALSE(BackDown::dokonczPrzerwane());
    }
}

// A backup of the data root (its rows taken from the server) that carries a month archive of older
// fixed-asset data the archive reader refuses (the start-up keeps it as it is and names it): the
// restore takes it back whole, the archive unchanged and named again, the server's rows those of
// the backup.
TEST_F(KopieNaSerwerze, ABackupCarryingAMonthArchiveTheStartUpKeepsIsRestoredOnFilesAndServer)
{
    int n = 0;
    for (const auto& p : archiwa_miesiecy::odmowioneArchiwaMiesiecy()) {
        SCOPED_TRACE(p.opis);
        if (!PolaczenieSql::biezace().polaczone()) { ASSERT_EQ(menedzer->Connect(true), ""); }
        fs::remove_all(program / "Kopie");
        fs::remove_all(korzen / "2011");
        const fs::path zepsute = korzen / "2011" / "ST-04.zip";
        archiwa_miesiecy::zipZWpisow(zepsute, p.wewnatrz);
        // The year's own company table: the restore proves each year's company.
        plik("2011/FIRMA.DBF", testy::tabelaFirmy("Kwiatek", "1234563218"));
        ASSERT_TRUE(archiwa_miesiecy::opakuj(zepsute, p.opakowanie));
        const std::string bajty = testy::czytajPlik(zepsute);
        const long wKopii = wierszeNaSerwerze();
        std::string archiwum;
        {
            Rozmowy rozmowy;
            archiwum = BackUp::nowe()->wykonajKopie((program / "Kopie").string(), "zip");
        }
        ASSERT_FALSE(archiwum.empty());
        // Work after the backup: the restore takes it back.
        wierszNaSerwerze("po kopii " + std::to_string(++n));
        PULAZBIOROW().zamknijWszystkie();

        auto b = BackDown::nowe();
        Rozmowy rozmowy;
        EXPECT_TRUE(b->przywroc(archiwum)) << testing::PrintToString(rozmowy.teksty(RodzajKomunikatu::Pytanie));
        if (b->okno()) b->okno()->close();
        const auto niepowodzenia = rozmowy.teksty(RodzajKomunikatu::Niepowodzenie);
        ASSERT_EQ(niepowodzenia.size(), 1u) << testing::PrintToString(niepowodzenia);
        EXPECT_NE(niepowodzenia[0].find("Archiwa pozostawiono bez zmian"), std::string::npos) << niepowodzenia[0];
        EXPECT_NE(niepowodzenia[0].find(zepsute.string() + ": "), std::string::npos) << niepowodzenia[0];
        EXPECT_EQ(testy::czytajPlik(zepsute), bajty);
        if (!PolaczenieSql::biezace().polaczone()) { ASSERT_EQ(menedzer->Connect(true), ""); }
        EXPECT_EQ(wierszeNaSerwerze(), wKopii);
        EXPECT_TRUE(XDLISSQLTABLE("KASA"));
    }
}

// The office's working copy of a company whose table is kept on the server is unpacked anew at
// each check-out: each is the archive's own data root, opened without a word. A copy of the
// archive under another name, and a copy of the working folder, are asked whose they are.
class BiuroNaSerwerze : public testy::KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        WYMAGA_SERWERA_SQL();
        Biuro::resetuj();
        ZmiennePubliczne::ustaw("gFirma", "");
        ZmiennePubliczne::ustaw("lPominCheckInFirmy", false);
        fs::create_directories(program / "Biuro");
        Ustawienia::ustawKatalog((program / "Rdzen" / "JX" / "Ustawienia").string());
        Ustawienia::zapomnij();
        resetujZakonczenie();
        ustawKoniecProcesu([](int) {});
        testy::SerwerSqlTestowy::opcjeSerwera();
        zarejestrujSqlManager();
        plik("2024/FIRMA.DBF", testy::tabelaFirmy("Kwiatek", "1234563218"));
        TabelaDbf::utworz(korzen / "2024" / "KASA.DBF", Katalog::tabela("KASA")->pola);
        ZIP(program / "Biuro" / "Firma.zip", korzen, FormatArchiwum::Zip);
        ASSERT_EQ(polacz(), "");
        PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS kasa");
    }
    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        if (PolaczenieSql::biezace().polaczone()) PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS kasa");
        PolaczenieSql::biezace().rozlacz();
        ustawWyborSilnika(nullptr);
        Biuro::resetuj();
        Ustawienia::ustawKatalog("");
        Ustawienia::zapomnij();
        resetujZakonczenie();
        ZmiennePubliczne::usun("gFirma");
        ZmiennePubliczne::usun("gFirmaZrodlo");
        KorzenDanych::TearDown();
    }
    // The start's connection to the server of the data root KatalogKorzenia names.
    std::string polacz()
    {
        PULAZBIOROW().zamknijWszystkie();
        PolaczenieSql::biezace().rozlacz();
        menedzer = std::make_shared<SqlManager>();
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer));
        return menedzer->Connect(true);
    }
    void oddaj()
    {
        PULAZBIOROW().zamknijWszystkie();
        PolaczenieSql::biezace().rozlacz();
        Biuro::checkIn();
        Biuro::resetuj();
    }
    static bool pytanoOKopie(const Rozmowy& r)
    {
        for (const std::string& t : r.teksty(RodzajKomunikatu::Pytanie))
            if (t.find("Czy to ta sama firma") != std::string::npos) return true;
        return false;
    }
    std::shared_ptr<SqlManager> menedzer;
};

TEST_F(BiuroNaSerwerze, EachCheckOutOfTheArchiveIsItsOwnDataRootAndCopiesAreAsked)
{
    Rozmowy rozmowy;
    Biuro::checkOut("Firma.zip", false);
    ASSERT_EQ(polacz(), "");
    ASSERT_TRUE(menedzer->updateSQL(true, {"KASA"})) << menedzer->ostatniBlad;
    menedzer->save();
    PolaczenieSql::biezace().wykonaj("INSERT INTO kasa (nazwa_skr, rok, firma_id) VALUES ('na serwerze', 2024, $1)",
                                     {std::to_string(idFirmySql())});
    const long numer = idFirmySql();
    oddaj();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("check-out " + std::to_string(i + 2));
        Biuro::checkOut("Firma.zip", false);
        EXPECT_EQ(polacz(), "");
        EXPECT_FALSE(pytanoOKopie(rozmowy));
        EXPECT_EQ(idFirmySql(), numer);
        oddaj();
    }

    // A copy of the archive under another name.
    fs::copy_file(program / "Biuro" / "Firma.zip", program / "Biuro" / "Kopia.zip");
    Biuro::checkOut("Kopia.zip", false);
    EXPECT_NE(polacz(), "") << "unanswered, the start is refused";
    EXPECT_TRUE(pytanoOKopie(rozmowy));
    oddaj();

    // A copy of the working folder, outside the office.
    rozmowy.pokazane.clear();
    Biuro::checkOut("Firma.zip", false);
    const std::string kopia = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    const fs::path skopiowany = program / "Skopiowany";
    fs::copy(kopia, skopiowany, fs::copy_options::recursive);
    ZmiennePubliczne::ustaw("KatalogKorzenia", skopiowany.string() + "/");
    EXPECT_NE(polacz(), "");
    EXPECT_TRUE(pytanoOKopie(rozmowy));
    // The working copy itself still opens without a word.
    rozmowy.pokazane.clear();
    ZmiennePubliczne::ustaw("KatalogKorzenia", kopia);
    EXPECT_EQ(polacz(), "");
    EXPECT_FALSE(pytanoOKopie(rozmowy));
    oddaj();
}

// Two computers of an office may name the shared folder by different paths. The second one's
// check-out is asked whose the data are; confirming it never shuts the first computer out: its
// next check-out is asked again, as a folder it cannot tell apart would be.
TEST_F(BiuroNaSerwerze, AnOfficeFolderNamedByAnotherPathIsAskedAndNeverShutOut)
{
    class TaSama : public Rozmowy {
    public:
        Odpowiedz pokaz(const Komunikat& k) override
        {
            Rozmowy::pokaz(k);
            Odpowiedz o;
            o.tak = k.tekst.find("Czy to ta sama firma") != std::string::npos;
            return o;
        }
    } rozmowy;
    Biuro::checkOut("Firma.zip", false);
    ASSERT_EQ(polacz(), "");
    ASSERT_TRUE(menedzer->updateSQL(true, {"KASA"})) << menedzer->ostatniBlad;
    menedzer->save();
    const long numer = idFirmySql();
    oddaj();

    // The other computer named the archive by another path and confirmed the company there: the
    // server's record is that path's. Each computer's check-out is then asked, and confirming it
    // on one never refuses the other's from then on.
    auto &p = PolaczenieSql::biezace();
    const std::string nasza =
        p.wykonaj("SELECT korzen FROM jx_firmy WHERE firma_id = $1", {std::to_string(numer)}).tekst(0, 0);
    ASSERT_EQ(nasza.rfind("a:", 0), 0u) << nasza;
    const std::string innego = "a:" + std::string(60, '7');
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("check-out " + std::to_string(i + 2));
        p.wykonaj("UPDATE jx_firmy SET korzen = $2 WHERE firma_id = $1", {std::to_string(numer), innego});
        rozmowy.pokazane.clear();
        Biuro::checkOut("Firma.zip", false);
        EXPECT_EQ(polacz(), "");
        EXPECT_TRUE(pytanoOKopie(rozmowy));
        EXPECT_EQ(idFirmySql(), numer);
        const WynikSql w = PolaczenieSql::biezace().wykonaj(
            "SELECT korzen, coalesce(dawne, '') FROM jx_firmy WHERE firma_id = $1", {std::to_string(numer)});
        EXPECT_EQ(w.tekst(0, 0), nasza);
        EXPECT_EQ(w.tekst(0, 1).find("a:"), std::string::npos) << w.tekst(0, 1);
        oddaj();
    }
}

} // namespace testy_kopie_na_serwerze_sql
