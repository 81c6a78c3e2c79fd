// The manual backup and the restore over temporary program folders.

#include "ArchiwaMiesiecyOdmowione.h"
#include "AutomatycznaArchiwizacja.h"
#include "BackDown.h"
#include "BackUp.h"
#include "Biuro.h"
#include "Deindeksowanie.h"
#include "DziennikRekordow.h"
#include "FirmaWKopii.h"
#include "Indeksowanie.h"
#include "KatalogiProgramu.h"
#include "KorzenDanych.h"
#include "LockFile.h"
#include "ObszarRoboczy.h"
#include "OknoDanychLokalnych.h"
#include "PelnyDysk.h"
#include "PlikiTestow.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"
#include "TabelaDbf.h"
#include "TabelaFirmy.h"
#include "Tekst.h"
#include "PlikUstawien.h"
#include "Ustawienia.h"
#include "Zakonczenie.h"
#include "ZanikZasilania.h"
#include "Zip.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

namespace testy_kopia_i_przywracanie {

using namespace jx;
using jx::testy::KorzenDanych;
namespace fs = std::filesystem;
using jx::testy::czytajPlik;
using jx::testy::stanFolderu;
using jx::testy::tabelaFirmy;
using jx::testy::uszkodzeniaFirmy;
using jx::testy::zapiszZFolderami;
using jx::testy::zawartoscFolderu;

namespace {

// Answers every message "no" (or plain questions "yes" when asked to) and keeps it: the maintenance run over restored
// data has its own notices, which are not what these tests look at.
class Rozmowy : public Rozmowca {
public:
    Rozmowy() { ustawRozmowce(this); }
    ~Rozmowy() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        pokazane.push_back(k);
        Odpowiedz o;
        o.tak = tak && k.rodzaj == RodzajKomunikatu::Pytanie;
        return o;
    }
    bool tak = false; // the answer to plain questions
    std::vector<std::string> niepowodzenia() const
    {
        std::vector<std::string> w;
        for (const auto& k : pokazane)
            if (k.rodzaj == RodzajKomunikatu::Niepowodzenie) w.push_back(k.tekst);
        return w;
    }
    std::vector<Komunikat> pokazane;
};

class Kopia : public KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        Diagnostyka::wlacz("");
        ZmiennePubliczne::ustaw("NazwaProgramu", "Jx");
        Ustawienia::ustawKatalog((program / "Rdzen" / "JX" / "Ustawienia").string());
        Ustawienia::zapomnij();
        // What the program's start installs.
        BackUp::zarejestrujKlase();
        BackDown::zarejestrujKlase();
        AutomatycznaArchiwizacja::zainstaluj();
        AutomatycznaArchiwizacja::ustawZegar([] { return QDateTime(QDate(2025, 6, 15), QTime(12, 0, 0)); });
        resetujZakonczenie();
    }
    void TearDown() override
    {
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

    // A company's data root with two years; the accounting year's folder is not among them.
    void daneFirmy()
    {
        plik("Kontrola.dbf", "blokada tego przebiegu");
        plik("2019/FIRMA.DBF", firma2019());
        plik("2023/FIRMA.DBF", firma2023());
        plik("2023/FIRMA.DBT", "notatki 2023");
        plik("2023/FIRMA_ROK.NTX", std::string(512, '\x01'));
        plik("2023/ST-02/SRODKI.DBF", "środki");
        plik("Tabele/opis.txt", "lata");
    }

    // The company's table after some work: the same company, another row.
    static const std::string& firmaPoPracy()
    {
        static const std::string t = tabelaFirmy("Kwiatek po pracy", "123-456-32-18");
        return t;
    }

    // An older year of the same company: a restore proves every year it replaces.
    static const std::string& firma2019()
    {
        static const std::string t = tabelaFirmy("Kwiatek", "123-456-32-18", "Kwiaciarnia Kwiatek s.c.");
        return t;
    }

    static const std::string& firma2023()
    {
        static const std::string t = tabelaFirmy("Kwiatek", "123-456-32-18", "Kwiaciarnia Kwiatek Sp. z o.o.");
        return t;
    }

    // The company a FIRMA table names, "" when none.
    static std::string firmaTabeli(const std::string& tabela)
    {
        const auto f = FirmaWKopii::zTabeli(tabela);
        return f ? f->opis() : std::string();
    }

    // Every folder beside the data root: none may be left over by a restore.
    std::vector<std::string> obokKorzenia() const
    {
        std::vector<std::string> w;
        for (const auto& e : fs::directory_iterator(program))
            if (e.path().filename().string().front() == '.') w.push_back(e.path().filename().string());
        return w;
    }

    std::string kopia(const std::string& format = "zip")
    {
        auto b = BackUp::nowe();
        const std::string plik = b->wykonajKopie((program / "Kopie").string(), format);
        if (b->okno()) b->okno()->close();
        return plik;
    }
    // The restore's window closed after the work, as the user's click does.
    static void zamknij(const std::shared_ptr<BackDown>& b)
    {
        if (b->okno()) b->okno()->close();
    }
};

void archiwumZWpisow(const fs::path& plik, const std::vector<std::pair<std::string, std::string>>& wpisy,
                     const std::string& dowiazanie = {})
{
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_filename(a, plik.c_str());
    for (const auto& [nazwa, tresc] : wpisy) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, nazwa.c_str());
        const bool katalog = !nazwa.empty() && nazwa.back() == '/';
        archive_entry_set_filetype(e, nazwa == dowiazanie ? AE_IFLNK : katalog ? AE_IFDIR : AE_IFREG);
        if (nazwa == dowiazanie) archive_entry_set_symlink(e, "/etc");
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, nazwa == dowiazanie ? 0 : static_cast<la_int64_t>(tresc.size()));
        archive_write_header(a, e);
        if (nazwa != dowiazanie) archive_write_data(a, tresc.data(), tresc.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

// A backup of this program (its description record first) holding the given entries.
fs::path kopiaZWpisami(const fs::path& plik, const std::vector<std::pair<std::string, std::string>>& wpisy)
{
    std::vector<std::pair<std::string, std::string>> wszystkie{
        {AutomatycznaArchiwizacja::PLIK_OPISU, AutomatycznaArchiwizacja::opis("Archiwum programu Jx", false)}};
    wszystkie.insert(wszystkie.end(), wpisy.begin(), wpisy.end());
    fs::remove(plik);
    archiwumZWpisow(plik, wszystkie);
    return plik;
}

// The office archive "biuro/Kwiatek.zip" of the company Kwiatek, NIP 1234563218, as the
// check-out took it.
fs::path biuroKwiatka(const fs::path& program)
{
    const fs::path a = program / "biuro" / "Kwiatek.zip";
    if (fs::exists(a)) return a;
    zapiszZFolderami(program / "serwer" / "2024" / "FIRMA.DBF", tabelaFirmy("Kwiatek", "1234563218"));
    fs::create_directories(a.parent_path());
    ZIP(a, program / "serwer", FormatArchiwum::Zip);
    return a;
}

// A restore of the archive with every plain question answered as given: whether it was made,
// the questions asked (each with "Nie" the default) and the refusals.
struct Przywrocenie {
    bool wykonane = false;
    std::vector<std::string> pytania, niepowodzenia;
};
Przywrocenie przywrocZOdpowiedzia(const fs::path& archiwum, bool tak)
{
    auto b = BackDown::nowe();
    Rozmowy rozmowy;
    rozmowy.tak = tak;
    Przywrocenie w;
    w.wykonane = b->przywroc(archiwum.string());
    if (b->okno()) b->okno()->close();
    for (const auto& k : rozmowy.pokazane)
        if (k.rodzaj == RodzajKomunikatu::Pytanie) {
            w.pytania.push_back(k.tekst);
            EXPECT_TRUE(k.domyslnieNie) << k.tekst;
        }
    w.niepowodzenia = rozmowy.niepowodzenia();
    return w;
}

// The one message expected, or none.
std::vector<std::string> jedenLubZaden(const std::string& tekst)
{
    return tekst.empty() ? std::vector<std::string>{} : std::vector<std::string>{tekst};
}

} // namespace

TEST_F(Kopia, BackupThenRestoreGivesEveryFileBackAndKeepsTheLockFile)
{
    for (const char* format : {"zip", "7z"}) {
        SCOPED_TRACE(format);
        fs::remove_all(korzen);
        fs::remove_all(program / "Archiwum");
        daneFirmy();
        plik("../Dane/Temp/stary.tmp"); // the program's temporary folder under the program folder
        zapisz(program / "Dane" / "Temp" / "podfolder" / "zostaje.txt", "x");
        auto przed = zawartoscFolderu(korzen);
        przed.erase("Temp/stary.tmp");

        const std::string archiwum = kopia(format);
        ASSERT_FALSE(archiwum.empty());
        EXPECT_EQ(fs::path(archiwum).filename().string(), std::string("Kopia_2025-06-15_12-00-00.") + format);
        EXPECT_EQ(opcje()->wartosc("ArchiwumOstatnie").data(), Data::dzis());
        // The temporary folder's files went before packing, its sub-folders stayed.
        EXPECT_FALSE(jest("Temp/stary.tmp"));
        EXPECT_TRUE(jest("Temp/podfolder/zostaje.txt"));

        // The user works on: a table changes, one is added, one removed, the lock file is this run's.
        plik("2023/FIRMA.DBF", firmaPoPracy());
        plik("2025/NOWA.DBF", "nowa");
        plik("2025/FIRMA.DBF", firmaPoPracy()); // a new year carries the company's table
        plik("2025/FIRMA.DBF", firmaPoPracy()); // a new year carries the company's table
        fs::remove(korzen / "2019" / "FIRMA.DBF");
        plik("Kontrola.dbf", "blokada nowego przebiegu");

        auto b = BackDown::nowe();
        {
            Rozmowy rozmowy;
            EXPECT_TRUE(b->przywroc(archiwum));
            EXPECT_EQ(rozmowy.niepowodzenia(), std::vector<std::string>{});
        }
        zamknij(b);
        auto po = zawartoscFolderu(korzen);
        EXPECT_EQ(po["Kontrola.dbf"], "blokada nowego przebiegu");
        przed.erase("Kontrola.dbf");
        // Every file of the archive is back as it was; the maintenance run over the restored
        // data adds the tables and indexes a year lacks, and nothing else stays.
        for (const auto& [nazwa, tresc] : przed) {
            if (!nazwa.ends_with(".NTX") && !nazwa.starts_with("2023/FIRMA.") && nazwa != "2019/FIRMA.DBF") {
                EXPECT_EQ(po[nazwa], tresc) << nazwa;
            }
        }
        // The company table gets the catalogue's columns from the maintenance run; its row stays.
        EXPECT_EQ(firmaTabeli(po["2023/FIRMA.DBF"]), "Kwiatek, NIP 123-456-32-18");
        EXPECT_EQ(firmaTabeli(po["2019/FIRMA.DBF"]), "Kwiatek, NIP 123-456-32-18");
        EXPECT_FALSE(po.count("2025/NOWA.DBF"));
        EXPECT_TRUE(obokKorzenia().empty());
        // The data that were there are kept in a copy made first.
        const auto dzienne =
            fs::path(KatalogiProgramu::archiwum(AutomatycznaArchiwizacja::FOLDER_PRZED_PRZYWROCENIEM)) /
            "2025-06-15_12-00-00.zip";
        ASSERT_TRUE(fs::exists(dzienne));
        const auto wpisy = TESTZIP(dzienne);
        EXPECT_NE(std::find(wpisy.begin(), wpisy.end(), "2025/NOWA.DBF"), wpisy.end());
        // The accounting year 2024 is not in the archive: its newest year is taken.
        EXPECT_EQ(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba(), 2023);
        EXPECT_EQ(ZmiennePubliczne::pobierz("KatalogDanych").jakoTekst(), korzen.string() + "/2023/");
        ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
        ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + "/2024/");
    }
}

namespace {

// Rows whose every version is known from its number, so a row with bytes of two versions shows.
std::string wersjaTekstu(long nr, char znak)
{
    std::string s;
    while (s.size() < 200)
        s += std::to_string(nr) + znak;
    s.resize(200);
    return s;
}

void nowaWersjaRekordu(ObszarRoboczy& o, std::uint32_t numer)
{
    o.idzDo(numer);
    o.wymusBlokadeRekordu();
    const long nr = static_cast<long>(o.pole("NR").liczba()) + 1;
    o.ustawPole("NR", Wartosc(static_cast<double>(nr)));
    o.ustawPole("TEKST", Wartosc(wersjaTekstu(nr, 'a')));
    o.ustawPole("TEKST2", Wartosc(wersjaTekstu(nr, 'b')));
    o.odblokujRekordy();
}

} // namespace

// Run as another program by the test below: writes the next version of record 5 of
// JX_KOPIA_TABELA and is killed once a third of its new bytes reached the file.
TEST(PisarzKopii, PiszeIGinie)
{
    const char* tabela = std::getenv("JX_KOPIA_TABELA");
    if (!tabela) GTEST_SKIP() << "only run as another program by ABackupAfterAKilledWriter...";
    DziennikRekordow::ustawPrzerwanie([](int fd, const char* bajty, std::uint64_t gdzie, std::size_t ile) {
        if (::pwrite(fd, bajty, ile / 3, static_cast<off_t>(gdzie)) < 0) std::abort();
        ::raise(SIGKILL);
    });
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(tabela));
    nowaWersjaRekordu(o, 5);
}

// A writer killed half-way through a record leaves it to the table's journal: the archives
// carry the record whole and no journal, and the restore gives every record back whole.
TEST_F(Kopia, ABackupAfterAKilledWriterRestoresEveryRecordWholeAndNoArchiveCarriesAJournal)
{
    daneFirmy();
    const fs::path tabela = korzen / "2023" / "WERSJE.DBF";
    TabelaDbf::utworz(tabela, {{"NR", 'N', 10, 0}, {"TEKST", 'C', 200, 0}, {"TEKST2", 'C', 200, 0}});
    {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(tabela));
        for (int i = 0; i < 10; ++i) {
            o.dopisz();
            o.ustawPole("NR", Wartosc(1000 + i));
            o.ustawPole("TEKST", Wartosc(wersjaTekstu(1000 + i, 'a')));
            o.ustawPole("TEKST2", Wartosc(wersjaTekstu(1000 + i, 'b')));
            o.odblokujRekordy();
        }
        PULAZBIOROW().zamknijWszystkie();
    }
    // A journal left by another run and the lock file's own are no data either.
    plik("Kontrola.jxr", "dziennik pliku blokady");
    plik("2019/OSIEROCONY.JXR", "dziennik bez tabeli");

    const pid_t dziecko = ::fork();
    ASSERT_NE(dziecko, -1);
    if (dziecko == 0) {
        ::setenv("JX_KOPIA_TABELA", tabela.c_str(), 1);
        ::execl("/proc/self/exe", "pisarz", "--gtest_filter=PisarzKopii.PiszeIGinie", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int stan = 0;
    ASSERT_EQ(::waitpid(dziecko, &stan, 0), dziecko);
    ASSERT_TRUE(WIFSIGNALED(stan) && WTERMSIG(stan) == SIGKILL) << "the writer was stopped in its write";
    ASSERT_TRUE(jest("2023/WERSJE.JXR")) << "the killed writer's journal stays";

    const std::string reczna = kopia();
    const std::string dzienna = AutomatycznaArchiwizacja::archiwumDzienne();
    for (const auto& a : {reczna, dzienna}) {
        for (const auto& w : TESTZIP(a)) {
            EXPECT_FALSE(plikDziennikaRekordow(w)) << a << ": " << w;
        }
    }

    // The restore of the backup, over data changed meanwhile.
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    fs::remove(tabela);
    auto b = BackDown::nowe();
    {
        Rozmowy rozmowy;
        EXPECT_TRUE(b->przywroc(reczna));
        EXPECT_EQ(rozmowy.niepowodzenia(), std::vector<std::string>{});
    }
    zamknij(b);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(tabela));
    for (std::uint32_t n = 1; n <= 10; ++n) {
        o.idzDo(n);
        const long nr = static_cast<long>(o.pole("NR").liczba());
        EXPECT_EQ(nr, n == 5 ? 1005 : 999 + static_cast<long>(n)) << n;
        EXPECT_EQ(RTRIM(o.pole("TEKST").tekst()), wersjaTekstu(nr, 'a')) << n;
        EXPECT_EQ(RTRIM(o.pole("TEKST2").tekst()), wersjaTekstu(nr, 'b')) << n;
    }
    PULAZBIOROW().zamknijWszystkie();
}

// The backup empties the program's temporary folder (Dane/Temp) first: never through a link. A
// linked Temp is left as it is and named beside the backup made; a link inside goes itself.
TEST_F(Kopia, ABackupEmptiesTheTemporaryFolderNeverThroughALink)
{
    for (const bool linkTemp : {true, false}) {
        SCOPED_TRACE(linkTemp ? "Temp a link to a folder outside" : "a link inside Temp");
        daneFirmy();
        const fs::path zewnatrz = program.parent_path() / (program.filename().string() + "-dom");
        const fs::path temp = program / "Dane" / "Temp";
        fs::create_directories(zewnatrz);
        for (const char* n : {"list.txt", "zdjecie.jpg"})
            std::ofstream(zewnatrz / n) << n;
        std::error_code e;
        fs::remove_all(temp, e);
        if (linkTemp) {
            fs::create_directory_symlink(zewnatrz, temp);
        } else {
            fs::create_directories(temp);
            std::ofstream(temp / "wydruk.pdf") << "x";
            fs::create_symlink(zewnatrz / "list.txt", temp / "dowiazanie.txt");
        }
        auto b = BackUp::nowe();
        const std::string archiwum = b->wykonajKopie((program / "Kopie").string(), "zip");
        if (b->okno()) b->okno()->close();
        EXPECT_FALSE(archiwum.empty());
        EXPECT_TRUE(fs::exists(zewnatrz / "list.txt"));
        EXPECT_TRUE(fs::exists(zewnatrz / "zdjecie.jpg"));
        if (linkTemp) {
            EXPECT_NE(b->cUwagi.find("\"" + temp.string() + "\""), std::string::npos) << b->cUwagi;
        } else {
            EXPECT_EQ(b->cUwagi, "");
            EXPECT_FALSE(fs::exists(temp / "wydruk.pdf"));
            EXPECT_FALSE(fs::exists(fs::symlink_status(temp / "dowiazanie.txt")));
        }
        fs::remove(temp, e);
        fs::remove_all(zewnatrz, e);
    }
}

// A backup folder typed as the data root itself, a folder inside it or a way there through ".."
// or a link is refused before anything is made: each next copy would hold the earlier ones.
TEST_F(Kopia, ABackupFolderInTheDataRootIsRefusedBeforeAnythingIsMade)
{
    daneFirmy();
    fs::create_directory_symlink(korzen, program / "skrot");
    const std::string katalogi[] = {korzen.string(),
                                    korzen.string() + "/",
                                    korzen.string() + "/Kopie",
                                    korzen.string() + "/2023/../Kopie/nowe",
                                    (program / "skrot").string(),
                                    (program / "skrot" / "Kopie").string()};
    const auto przed = zawartoscFolderu(korzen);
    for (const std::string& katalog : katalogi) {
        SCOPED_TRACE(katalog);
        auto b = BackUp::nowe();
        try {
            b->wykonajKopie(katalog, "zip");
            ADD_FAILURE() << "a copy was made";
        } catch (const BladArchiwum& w) {
            EXPECT_NE(std::string(w.what()).find("Folder kopii bezpieczeństwa " + katalog + " jest folderem danych"),
                      std::string::npos)
                << w.what();
        }
        if (b->okno()) b->okno()->close();
        EXPECT_EQ(zawartoscFolderu(korzen), przed) << "nothing made in the data root";
    }
    // A folder beside the data root whose name begins like it is no folder inside it.
    auto b = BackUp::nowe();
    EXPECT_FALSE(b->wykonajKopie(korzen.string() + "-kopie", "zip").empty());
    if (b->okno()) b->okno()->close();
}

TEST_F(Kopia, ADamagedOrUnsafeArchiveIsRefusedAndTheDataRootStaysAsItWas)
{
    daneFirmy();
    const auto przed = zawartoscFolderu(korzen);
    const std::string dobry = kopia();
    struct Przypadek {
        const char* opis;
        std::function<fs::path()> archiwum;
    };
    const Przypadek przypadki[] = {
        {"a \"..\" entry",
         [&] {
             const auto p = program / "kropki.zip";
             archiwumZWpisow(p, {{"2023/FIRMA.DBF", "obca"}, {"../poza.txt", "x"}});
             return p;
         }},
        {"a link",
         [&] {
             const auto p = program / "dowiazanie.zip";
             archiwumZWpisow(p, {{"2023/FIRMA.DBF", "obca"}, {"etc", ""}}, "etc");
             return p;
         }},
        {"a truncated end",
         [&] {
             const auto p = program / "obciete.zip";
             fs::copy_file(dobry, p);
             fs::resize_file(p, fs::file_size(p) - 30);
             return p;
         }},
        {"a name with control characters",
         [&] {
             const auto p = program / "sterujace.zip";
             archiwumZWpisow(p, {{AutomatycznaArchiwizacja::PLIK_OPISU,
                                  AutomatycznaArchiwizacja::opis("Archiwum programu Jx", false)},
                                 {"2023/FIRMA.DBF", "firma"},
                                 {"2023/FI\nRMA\x01.DBF", "obca"}});
             return p;
         }},
        {"no file at all", [&] { return program / "brak.zip"; }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const fs::path archiwum = p.archiwum();
        auto b = BackDown::nowe();
        Rozmowy rozmowy;
        EXPECT_FALSE(b->przywroc(archiwum.string()));
        ASSERT_EQ(rozmowy.pokazane.size(), 1u);
        EXPECT_EQ(rozmowy.niepowodzenia().size(), 1u);
        zamknij(b);
        EXPECT_EQ(zawartoscFolderu(korzen), przed);
        EXPECT_TRUE(obokKorzenia().empty());
        EXPECT_FALSE(fs::exists(program / "poza.txt"));
    }
}

// A month archive of older fixed-asset data that the archive reader refuses is kept by the start-up
// as it is and named. A backup carrying one, under any form of its name and in ordinary and office
// mode alike, is restored with it byte for byte, and the maintenance run after the restore names it
// again: never a reason to refuse the whole backup.
TEST_F(Kopia, ABackupCarryingAMonthArchiveTheStartUpKeepsIsRestoredWithItUnchangedAndNamed)
{
    daneFirmy();
    const fs::path biuro = biuroKwiatka(program);
    // Each name in the backup, and the one the start-up gives an older name before it reads it.
    const std::pair<const char*, const char*> nazwy[] = {{"2011/ST-04.zip", "2011/ST-04.zip"},
                                                         {"2005/$rodkiTrwale-11.zip", "2005/ST-11.zip"},
                                                         {"2012/\xC5\x9ArodkiTrwa\xC5\x82"
                                                          "e-Stycze\xC5\x84.zip",
                                                          "2012/ST-01.zip"}};
    for (const bool wBiurze : {false, true})
        for (const auto& [nazwa, biezaca] : nazwy)
            for (const auto& p : archiwa_miesiecy::odmowioneArchiwaMiesiecy()) {
                // Every kind of damage under the current name; the older names with one kind.
                if (nazwa != nazwy[0].first && &p != &archiwa_miesiecy::odmowioneArchiwaMiesiecy().front()) continue;
                SCOPED_TRACE(std::string(p.opis) + ", " + nazwa + (wBiurze ? ", office" : ""));
                ZmiennePubliczne::ustaw("gFirma", wBiurze ? "Kwiatek" : "");
                ZmiennePubliczne::ustaw("gFirmaZrodlo", wBiurze ? biuro.string() : "");
                const fs::path wewnetrzne = program / "ST-04.zip";
                fs::remove(wewnetrzne);
                archiwumZWpisow(wewnetrzne, p.wewnatrz);
                ASSERT_TRUE(archiwa_miesiecy::opakuj(wewnetrzne, p.opakowanie));
                const std::string bajty = czytajPlik(wewnetrzne);
                // The company's table in the archive's year too: the office mode reads the company there.
                const std::string rok = fs::path(nazwa).parent_path().string();
                std::vector<std::pair<std::string, std::string>> wpisy{
                    {"2011/FIRMA.DBF", tabelaFirmy("Kwiatek", "1234563218")}, {nazwa, bajty}};
                if (rok != "2011") wpisy.push_back({rok + "/FIRMA.DBF", tabelaFirmy("Kwiatek", "1234563218")});
                const fs::path archiwum = kopiaZWpisami(program / "kopia.zip", wpisy);
                const auto w = przywrocZOdpowiedzia(archiwum, true);
                EXPECT_TRUE(w.wykonane) << testing::PrintToString(w.niepowodzenia)
                                        << testing::PrintToString(w.pytania);
                EXPECT_TRUE(fs::is_regular_file(korzen / biezaca));
                EXPECT_EQ(czytajPlik(korzen / biezaca), bajty);
                if (w.niepowodzenia.size() != 1u) {
                    ADD_FAILURE() << testing::PrintToString(w.niepowodzenia);
                    continue;
                }
                EXPECT_NE(w.niepowodzenia[0].find("Archiwa pozostawiono bez zmian"), std::string::npos)
                    << w.niepowodzenia[0];
                EXPECT_NE(w.niepowodzenia[0].find((korzen / biezaca).string() + ": "), std::string::npos)
                    << w.niepowodzenia[0];
                EXPECT_TRUE(obokKorzenia().empty());
                fs::remove(korzen / biezaca);
            }
    ZmiennePubliczne::usun("gFirma");
    ZmiennePubliczne::usun("gFirmaZrodlo");
}

// The program's own backup of a data root that keeps such an archive: made, the archive named in
// what the user is told, and restored by the program with the archive unchanged.
TEST_F(Kopia, TheProgramsOwnBackupOfADataRootKeepingADamagedMonthArchiveIsRestored)
{
    for (const auto& p : archiwa_miesiecy::odmowioneArchiwaMiesiecy()) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(korzen);
        fs::remove_all(program / "Kopie");
        daneFirmy();
        const fs::path zepsute = korzen / "2012" / "ST-05.zip";
        ASSERT_TRUE(archiwa_miesiecy::zipZWpisow(zepsute, p.wewnatrz));
        ASSERT_TRUE(archiwa_miesiecy::opakuj(zepsute, p.opakowanie));
        const std::string bajty = czytajPlik(zepsute);
        auto b = BackUp::nowe();
        const std::string plik = b->wykonajKopie((program / "Kopie").string(), "zip");
        if (b->okno()) b->okno()->close();
        ASSERT_FALSE(plik.empty());
        EXPECT_NE(b->cUwagi.find("Archiwum środków trwałych 2012/ST-05.zip nie może zostać odczytane. " +
                                 std::string(p.powod)),
                  std::string::npos)
            << b->cUwagi;
        // What the trial unpacked is gone again.
        EXPECT_FALSE(fs::exists(korzen / "2012" / ".ST-05.rozpakowywany"));
        fs::remove(zepsute);
        const auto w = przywrocZOdpowiedzia(plik, true);
        EXPECT_TRUE(w.wykonane) << testing::PrintToString(w.niepowodzenia) << testing::PrintToString(w.pytania);
        EXPECT_EQ(czytajPlik(zepsute), bajty);
        EXPECT_TRUE(obokKorzenia().empty());
    }
}

// Section lock files that a backup carries (an older version packed them) are the state of a run
// that is gone, never data: the restore leaves them out and says which.
TEST_F(Kopia, SectionLockFilesABackupCarriesAreLeftOutAndNamed)
{
    daneFirmy();
    const fs::path archiwum =
        kopiaZWpisami(program / "kopia.zip", {{"2023/FIRMA.DBF", firma2023()},
                                              {"Sekcja Zamkniecie.lck", "blokada"},
                                              {"2023/Sekcja Zmiana roku księgowego.lck", "blokada"}});
    auto b = BackDown::nowe();
    Rozmowy rozmowy;
    rozmowy.tak = true;
    ASSERT_TRUE(b->przywroc(archiwum.string()));
    zamknij(b);
    EXPECT_FALSE(jest("Sekcja Zamkniecie.lck"));
    EXPECT_FALSE(jest("2023/Sekcja Zmiana roku księgowego.lck"));
    EXPECT_EQ(firmaTabeli(czytajPlik(korzen / "2023" / "FIRMA.DBF")), "Kwiatek, NIP 123-456-32-18");
    std::vector<std::string> powiadomienia;
    for (const auto& k : rozmowy.pokazane)
        if (k.rodzaj == RodzajKomunikatu::Powiadomienie && k.tekst.rfind("Przywrócono", 0) == 0)
            powiadomienia.push_back(k.tekst);
    EXPECT_EQ(powiadomienia,
              std::vector<std::string>{"Przywrócono dane z kopii bezpieczeństwa.\r\n\r\nNie przywrócono plików blokad "
                                       "sekcji zapisanych w archiwum (nie są danymi, lecz stanem pracy programu z "
                                       "chwili wykonania kopii): 2023/Sekcja Zmiana roku księgowego.lck, Sekcja "
                                       "Zamkniecie.lck."});
}

// A typed path that names no archive is told for what it is, the data root untouched: none
// given, a path that is not whole (the program's working folder is none the user knows), one
// that leads nowhere, a folder.
TEST_F(Kopia, ATypedPathThatLeadsToNoArchiveIsToldAsNotFound)
{
    daneFirmy();
    const auto przed = zawartoscFolderu(korzen);
    const std::string brak = (program / "brak.zip").string();
    const std::string folder = program.string();
    struct Przypadek {
        std::string sciezka;
        std::string komunikat;
    };
    const Przypadek przypadki[] = {
        {"", "Nie wskazano pliku archiwum do przywrócenia."},
        {"kopia.zip",
         "Nie znaleziono pliku archiwum \"kopia.zip\": podaj pełną ścieżkę pliku, zaczynającą się od \"/\"."},
        {"Archiwum/../kopia.zip", "Nie znaleziono pliku archiwum \"Archiwum/../kopia.zip\": podaj pełną ścieżkę pliku, "
                                  "zaczynającą się od \"/\"."},
        {brak, "Nie znaleziono pliku archiwum \"" + brak + "\"."},
        {folder, "\"" + folder + "\" nie jest plikiem archiwum."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.sciezka);
        auto b = BackDown::nowe();
        Rozmowy rozmowy;
        EXPECT_FALSE(b->przywroc(p.sciezka));
        ASSERT_EQ(rozmowy.niepowodzenia().size(), 1u);
        EXPECT_EQ(rozmowy.pokazane[0].tekst, p.komunikat);
        zamknij(b);
        EXPECT_EQ(zawartoscFolderu(korzen), przed);
        EXPECT_TRUE(obokKorzenia().empty());
    }
}

TEST_F(Kopia, ARestoreStopsUntouchedWhenTheDataCannotBeBackedUpFirst)
{
    daneFirmy();
    const std::string archiwum = kopia();
    plik("2023/FIRMA.DBF", firmaPoPracy());
    const auto przed = zawartoscFolderu(korzen);
    // The archive folder cannot be made: a file is in its way.
    zapisz(program / "Archiwum", "plik");
    auto b = BackDown::nowe();
    {
        Rozmowy rozmowy;
        EXPECT_FALSE(b->przywroc(archiwum));
        ASSERT_EQ(rozmowy.pokazane.size(), 1u);
        EXPECT_EQ(rozmowy.pokazane[0].tekst.rfind("Nie udało się wykonać kopii bezpieczeństwa obecnych danych", 0), 0u);
        zamknij(b);
    }
    EXPECT_EQ(zawartoscFolderu(korzen), przed);
    EXPECT_TRUE(obokKorzenia().empty());
}

TEST_F(Kopia, PicturesAndPdfFilesSurviveTheRestoreOfADailyArchiveOnly)
{
    daneFirmy();
    const std::string reczna = kopia();
    AutomatycznaArchiwizacja::wykonaj(true, 0);
    const std::string dzienna = (fs::path(KatalogiProgramu::archiwum("Dzienne")) / "2025-06-15_12-00-00.zip").string();
    struct Przypadek {
        const char* opis;
        std::string archiwum;
        bool zostaja;
    };
    for (const auto& p : {Przypadek{"daily", dzienna, true}, Przypadek{"manual", reczna, false}}) {
        SCOPED_TRACE(p.opis);
        plik("2023/skan.PDF", "skan");
        plik("Zdjecia/paragon.jpg", "zdjęcie");
        plik("2023/notatka.txt", "notatka");
        auto b = BackDown::nowe();
        {
            Rozmowy rozmowy;
            EXPECT_TRUE(b->przywroc(p.archiwum));
            EXPECT_TRUE(rozmowy.niepowodzenia().empty());
        }
        zamknij(b);
        EXPECT_EQ(b->lDzienne, p.zostaja);
        EXPECT_EQ(jest("2023/skan.PDF"), p.zostaja);
        EXPECT_EQ(jest("Zdjecia/paragon.jpg"), p.zostaja);
        EXPECT_FALSE(jest("2023/notatka.txt"));
        EXPECT_EQ(firmaTabeli(czytaj(korzen / "2023" / "FIRMA.DBF")), "Kwiatek, NIP 123-456-32-18");
        EXPECT_TRUE(obokKorzenia().empty());
    }
}

// The program's settings file (the backup folder, the day of the last backup, the office's
// certificate) that cannot be read when a backup is made is never saved over with the backup's two
// keys alone: the backup is made, the file stays as it was, and the user hears which file and why.
TEST_F(Kopia, ABackupNeverSavesOverASettingsFileThatCannotBeRead)
{
    daneFirmy();
    const fs::path plik = Ustawienia::plik("Ustawienia");
    struct Przypadek {
        const char* opis;
        std::function<void()> postaw;
        std::string powod;
    };
    const Przypadek przypadki[] = {
        {"a folder", [&] { fs::create_directories(plik / "x"); }, "w miejscu pliku jest folder"},
        {"zeros", [&] { zapiszZFolderami(plik, std::string(500, '\0')); }, "jest uszkodzony: zawiera bajty zerowe"},
        {"a line that is no setting",
         [&] { zapiszZFolderami(plik, "[FtpsClient]\nCA=/etc/biuro.pem\n-----BEGIN CERTIFICATE-----\n"); },
         "jest uszkodzony: nie ma postaci pliku ustawień: wiersz 3 („-----BEGIN CERTIFICATE-----”) nie jest ani "
         "nagłówkiem sekcji w nawiasach kwadratowych, ani wpisem nazwa=wartość, ani komentarzem zaczynającym się od "
         "„;” lub „#”. Popraw lub usuń ten wiersz w edytorze tekstu"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(plik);
        Ustawienia::zapomnij();
        p.postaw();
        const auto przed = fs::is_regular_file(plik) ? czytajPlik(plik) : std::string("(folder)");
        auto b = BackUp::nowe();
        const std::string archiwum = b->wykonajKopie((program / "Kopie").string(), "zip");
        if (b->okno()) b->okno()->close();
        EXPECT_FALSE(archiwum.empty());
        EXPECT_EQ(fs::is_regular_file(plik) ? czytajPlik(plik) : std::string("(folder)"), przed);
        EXPECT_NE(b->cUwagi.find("Nie zapisano daty wykonania kopii, więc przypomnienie o kopii pojawi się wcześniej. " +
                                 odmowaPlikuUstawien(plik, p.powod)),
                  std::string::npos)
            << b->cUwagi;
        // Once mended, the next backup writes it.
        fs::remove_all(plik);
        auto c = BackUp::nowe();
        EXPECT_FALSE(c->wykonajKopie((program / "Kopie").string(), "zip").empty());
        if (c->okno()) c->okno()->close();
        EXPECT_EQ(c->cUwagi, "");
        EXPECT_EQ(Ustawienia::ini("Ustawienia")->get("Archiwum", "Ostatnie"), Data::dzis().iso());
    }
}

TEST_F(Kopia, TheClosingRunsYesOpensTheBackupWindowWhichMakesARealArchive)
{
    daneFirmy();
    opcje()->ustawWartosc("ArchiwumNaKoncu", true);
    opcje()->ustawWartosc("ArchiwumAutomatyczne", false);
    bool okno = false;
    const fs::path folder = program / "Pendrive";
    // The user picks the folder, makes the backup in the window, and the window closes.
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->windowTitle() == BackUp::TYTUL) {
                okno = true;
                d->findChild<QLineEdit*>("katalog")->setText(QString::fromStdString(folder.string()));
                for (auto* b : d->findChildren<QPushButton*>())
                    if (b->text() == BackUp::PRZYCISK) b->click();
            }
    });
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujPytania("Nie można ustalić kiedy było wykonywane ostatnie archiwum.\r\n\r\nCzy chcesz teraz "
                            "wykonać kopię bezpieczeństwa?",
                            true);
    rozmowca.oczekujPowiadomienia("Kopia bezpieczeństwa została zapisana w pliku \"" +
                                  (folder / "Kopia_2025-06-15_12-00-00.zip").string() + "\".");
    Deindeksowanie::nowe();
    EXPECT_TRUE(okno);
    EXPECT_NO_THROW(TESTZIP(folder / "Kopia_2025-06-15_12-00-00.zip"));
    EXPECT_EQ(opcje()->wartosc("ArchiwumOstatnie").data(), Data::dzis());
    // The start-up reminder reads the day from the settings file, read afresh from disk;
    // the window offers the same folder next time.
    Ustawienia::zapomnij();
    EXPECT_EQ(Ustawienia::ini("Ustawienia")->get("Archiwum", "Ostatnie"), Data::dzis().iso());
    EXPECT_EQ(BackUp::domyslnyKatalog(), folder.string());
}

TEST_F(Kopia, TheYearAfterARestoreIsTheNewestTheArchiveHolds)
{
    struct Przypadek {
        const char* opis;
        std::vector<std::string> lata;
        int rokPrzed, rokPo;
    };
    const Przypadek przypadki[] = {
        {"the accounting year is in the archive", {"2019", "2023"}, 2023, 2023},
        {"older years only", {"2019", "2023"}, 2025, 2023},
        {"a year past 2030", {"2031"}, 2025, 2031},
        {"a year past 2030 beside older ones", {"2024", "2032"}, 2026, 2032},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(korzen);
        fs::remove_all(program / "Kopie");
        plik("Kontrola.dbf", "blokada");
        for (const auto& rok : p.lata)
            plik(rok + "/FIRMA.DBF", "firma " + rok);
        const std::string archiwum = kopia();
        for (const auto& rok : p.lata)
            fs::remove_all(korzen / rok);
        ZmiennePubliczne::ustaw("RokKsiegowy", p.rokPrzed);
        ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + "/" + std::to_string(p.rokPrzed) + "/");
        auto b = BackDown::nowe();
        {
            Rozmowy rozmowy;
            EXPECT_TRUE(b->przywroc(archiwum));
        }
        zamknij(b);
        EXPECT_EQ(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba(), p.rokPo);
        EXPECT_EQ(ZmiennePubliczne::pobierz("KatalogDanych").jakoTekst(),
                  korzen.string() + "/" + std::to_string(p.rokPo) + "/");
    }
}

TEST_F(Kopia, OnlyABackupOfThisProgramIsRestoredAndAnyOtherArchiveChangesNothing)
{
    daneFirmy();
    const auto przed = zawartoscFolderu(korzen);
    const std::string opis = AutomatycznaArchiwizacja::opis("Archiwum programu Jx", false);
    const std::string dzienny = AutomatycznaArchiwizacja::opis("Archiwum programu Jx", true);
    struct Przypadek {
        const char* opis;
        std::vector<std::pair<std::string, std::string>> wpisy;
        bool wDziennych = false; // lies in the program's daily archive folder
    };
    const Przypadek przypadki[] = {
        {"photos and a text", {{"README.txt", "czytaj"}, {"photos/a.jpg", "zdjęcie"}}},
        {"an empty year folder", {{"2023/", ""}}},
        {"a year with its company table but no description", {{"2023/FIRMA.DBF", "firma"}}},
        {"the description without a year", {{AutomatycznaArchiwizacja::PLIK_OPISU, opis}, {"Tabele/KRAJ.DBF", "k"}}},
        {"a year folder without the company table",
         {{AutomatycznaArchiwizacja::PLIK_OPISU, opis}, {"2023/DZIENNIK.DBF", "d"}}},
        {"another program's description",
         {{AutomatycznaArchiwizacja::PLIK_OPISU, "[Inne]\n"}, {"2023/FIRMA.DBF", "f"}}},
        {"a daily description away from the program's archive folders",
         {{AutomatycznaArchiwizacja::PLIK_OPISU, dzienny}, {"Tabele/KRAJ.DBF", "k"}}},
        {"a daily archive in the daily folder without a year's company table",
         {{AutomatycznaArchiwizacja::PLIK_OPISU, dzienny}, {"Tabele/KRAJ.DBF", "k"}, {"2023/DZIENNIK.DBF", "d"}},
         true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const fs::path archiwum = p.wDziennych
                                      ? fs::path(KatalogiProgramu::archiwum("Dzienne")) / "2025-06-14_10-00-00.zip"
                                      : program / "obce.zip";
        fs::create_directories(archiwum.parent_path());
        fs::remove(archiwum);
        archiwumZWpisow(archiwum, p.wpisy);
        auto b = BackDown::nowe();
        Rozmowy rozmowy;
        EXPECT_FALSE(b->przywroc(archiwum.string()));
        ASSERT_EQ(rozmowy.pokazane.size(), 1u);
        EXPECT_EQ(rozmowy.niepowodzenia(),
                  std::vector<std::string>{"Wybrany plik nie jest kopią bezpieczeństwa danych programu."});
        zamknij(b);
        EXPECT_EQ(zawartoscFolderu(korzen), przed);
        EXPECT_TRUE(obokKorzenia().empty());
        // Nothing was touched, so no copy of the data was needed.
        EXPECT_FALSE(fs::exists(KatalogiProgramu::archiwum(AutomatycznaArchiwizacja::FOLDER_PRZED_PRZYWROCENIEM)));
    }
}

TEST_F(Kopia, AnyArchiveIsABackupOnlyWithItsDescriptionAndAYearsCompanyTable)
{
    const fs::path rozpakowane = program / "rozpakowane";
    for (const bool dzienne : {true, false}) {
        SCOPED_TRACE(dzienne);
        fs::remove_all(rozpakowane);
        zapisz(rozpakowane / AutomatycznaArchiwizacja::PLIK_OPISU,
               AutomatycznaArchiwizacja::opis("Archiwum programu Jx", dzienne));
        zapisz(rozpakowane / "Tabele" / "KRAJ.DBF", "k");
        EXPECT_FALSE(BackDown::kopiaProgramu(rozpakowane));
        zapisz(rozpakowane / "2024" / "DZIENNIK.DBF", "d");
        EXPECT_FALSE(BackDown::kopiaProgramu(rozpakowane));
        zapisz(rozpakowane / "2024" / "firma.dbf", "f");
        EXPECT_TRUE(BackDown::kopiaProgramu(rozpakowane));
        fs::remove(rozpakowane / AutomatycznaArchiwizacja::PLIK_OPISU);
        EXPECT_FALSE(BackDown::kopiaProgramu(rozpakowane));
    }
}

// A full disk is named wherever an archive is written: the hand-made backup, the daily archive
// and the copy kept before a restore. The data stay as they were, and nothing half-written is left.
TEST_F(Kopia, AFullDiskIsNamedWhereverAnArchiveIsWritten)
{
    daneFirmy();
    plik("2023/SKANY.DBF", testy::losoweBajty(1 << 20));
    const std::string archiwum = kopia(); // made while the disk had room
    const auto przed = zawartoscFolderu(korzen);
    const fs::path archiwa = program / "Archiwum";
    testy::PelnyDysk dysk(archiwa, 256 * 1024);
    if (!dysk.gotowy()) GTEST_SKIP() << dysk.powod;
    const std::string brak = ": brak miejsca na dysku (dane do spakowania zajmują 2 MB)";
    const auto zawiera = [](const std::vector<std::string>& teksty, const std::string& fragment) {
        return teksty.size() == 1 && teksty[0].find(fragment) != std::string::npos;
    };

    // The hand-made backup, through its window.
    {
        auto b = BackUp::nowe();
        const fs::path folder = archiwa / "Kopie";
        b->okno()->findChild<QLineEdit*>("katalog")->setText(QString::fromStdString(folder.string()));
        Rozmowy rozmowy;
        for (auto* przycisk : b->okno()->findChildren<QPushButton*>())
            if (przycisk->text() == BackUp::PRZYCISK) przycisk->click();
        const auto n = rozmowy.niepowodzenia();
        EXPECT_TRUE(zawiera(n, "Nie można zapisać pliku " + (folder / "Kopia_2025-06-15_12-00-00.zip").string() + brak))
            << testing::PrintToString(n);
        if (b->okno()) b->okno()->close();
    }
    // The daily archive of the maintenance run.
    {
        opcje()->ustawWartosc("ArchiwumDzienne", 7);
        Rozmowy rozmowy;
        std::make_unique<Indeksowanie>()->AutomatycznaArchiwizacja(true, 0);
        const auto n = rozmowy.niepowodzenia();
        EXPECT_TRUE(zawiera(
            n, "Nie można zapisać pliku " +
                   (fs::path(KatalogiProgramu::archiwum("Dzienne")) / "2025-06-15_12-00-00.zip").string() + brak))
            << testing::PrintToString(n);
    }
    // The copy of the current data before a restore: the restore stops.
    {
        auto b = BackDown::nowe();
        Rozmowy rozmowy;
        EXPECT_FALSE(b->przywroc(archiwum));
        zamknij(b);
        const auto n = rozmowy.niepowodzenia();
        EXPECT_TRUE(
            zawiera(n, "Nie można zapisać pliku " +
                           (fs::path(KatalogiProgramu::archiwum(AutomatycznaArchiwizacja::FOLDER_PRZED_PRZYWROCENIEM)) /
                            "2025-06-15_12-00-00.zip")
                               .string() +
                           brak))
            << testing::PrintToString(n);
    }
    EXPECT_EQ(zawartoscFolderu(korzen), przed);
    EXPECT_TRUE(obokKorzenia().empty());
    // No archive and no part of one stays on the full disk.
    for (const auto& e : fs::recursive_directory_iterator(archiwa))
        EXPECT_TRUE(e.is_directory()) << e.path();
}

TEST_F(Kopia, TheCopyOfTheCurrentDataIsNamedBeforeTheRestoreAndOutlivesTheDailyRotation)
{
    daneFirmy();
    const std::string archiwum = kopia();
    plik("2023/FIRMA.DBF", firmaPoPracy());
    opcje()->ustawWartosc("ArchiwumDzienne", 14);
    AutomatycznaArchiwizacja::wykonaj(true, 0); // a daily archive of the same day, pruned in its time
    auto b = BackDown::nowe();
    Rozmowy rozmowy;
    EXPECT_TRUE(b->przywroc(archiwum));
    zamknij(b);
    const fs::path zachowana =
        fs::path(KatalogiProgramu::archiwum(AutomatycznaArchiwizacja::FOLDER_PRZED_PRZYWROCENIEM)) /
        "2025-06-15_12-00-00.zip";
    EXPECT_EQ(b->kopiaBiezacych, zachowana.string());
    ASSERT_GE(rozmowy.pokazane.size(), 2u);
    EXPECT_EQ(rozmowy.pokazane[0].tekst, "Bieżące dane zapisano w pliku " + zachowana.string() + ".");
    EXPECT_EQ(rozmowy.pokazane[1].tekst, "Przywrócono dane z kopii bezpieczeństwa.");
    const auto wpisy = TESTZIP(zachowana);
    EXPECT_NE(std::find(wpisy.begin(), wpisy.end(), "2023/FIRMA.DBF"), wpisy.end());
    const auto lista = BackDown::dostepneArchiwa();
    EXPECT_NE(std::find(lista.begin(), lista.end(), zachowana.string()), lista.end());

    // A hundred days on, the rotation prunes the daily archive and keeps the copy.
    AutomatycznaArchiwizacja::ustawZegar([] { return QDateTime(QDate(2025, 9, 23), QTime(12, 0, 0)); });
    AutomatycznaArchiwizacja::wykonaj(true, 0);
    EXPECT_FALSE(fs::exists(fs::path(KatalogiProgramu::archiwum("Dzienne")) / "2025-06-15_12-00-00.zip"));
    EXPECT_TRUE(fs::exists(zachowana));
}

TEST_F(Kopia, ARestoreKilledAtAnyStepIsUndoneOrCompletedAtTheNextStart)
{
    struct Zabity {}; // no std::exception: nothing of the restore catches it, as nothing survives a kill
    daneFirmy();
    const std::string archiwum = kopia();
    const auto zArchiwum = zawartoscFolderu(korzen);
    plik("2023/FIRMA.DBF", firmaPoPracy());
    plik("2025/NOWA.DBF", "nowa");
    plik("2025/FIRMA.DBF", firmaPoPracy()); // a new year carries the company's table
    fs::remove(korzen / "2019" / "FIRMA.DBF");
    const auto biezace = zawartoscFolderu(korzen);
    // Every run starts from the same folders, empty ones included.
    const fs::path migawka = program / "migawka";
    fs::copy(korzen, migawka, fs::copy_options::recursive);
    const auto odtworz = [&] {
        PULAZBIOROW().zamknijWszystkie();
        fs::remove_all(korzen);
        fs::copy(migawka, korzen, fs::copy_options::recursive);
        ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
        ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + "/2024/");
    };

    // The steps of a whole swap.
    odtworz();
    std::vector<std::string> punkty;
    // (The marker's own renames are the next test's.)
    BackDown::ustawPunktKontrolny([&](const std::string& p) {
        if (p != "znacznik zapisany obok") punkty.push_back(p);
    });
    {
        auto b = BackDown::nowe();
        Rozmowy rozmowy;
        ASSERT_TRUE(b->przywroc(archiwum));
        zamknij(b);
    }
    BackDown::ustawPunktKontrolny({});
    const auto wprowadzanie = std::find(punkty.begin(), punkty.end(), "wprowadzanie") - punkty.begin();
    ASSERT_LT(wprowadzanie, static_cast<long>(punkty.size()));
    // The marker is written before the archive is unpacked.
    const auto zmiany = std::find(punkty.begin(), punkty.end(), "znacznik") - punkty.begin();
    ASSERT_EQ(std::vector<std::string>(punkty.begin(), punkty.begin() + zmiany),
              (std::vector<std::string>{"rozpakowywanie", "rozpakowane"}));
    ASSERT_GT(std::count(punkty.begin(), punkty.end(), "wyprowadz"), 3);

    for (std::size_t n = 0; n < punkty.size(); ++n) {
        SCOPED_TRACE(std::to_string(n) + " " + punkty[n]);
        odtworz();
        std::size_t licznik = 0;
        BackDown::ustawPunktKontrolny([&](const std::string& p) {
            if (p != "znacznik zapisany obok" && licznik++ == n) throw Zabity{};
        });
        {
            auto b = BackDown::nowe();
            Rozmowy rozmowy;
            EXPECT_THROW(b->przywroc(archiwum), Zabity);
            BackDown::ustawPunktKontrolny({});
            zamknij(b);
        }
        ASSERT_TRUE(fs::exists(BackDown::plikZnacznika(korzen)));
        Rozmowy rozmowy;
        EXPECT_TRUE(BackDown::dokonczPrzerwane());
        ASSERT_EQ(rozmowy.pokazane.size(), 1u);
        const std::string& tekst = rozmowy.pokazane[0].tekst;
        const auto po = zawartoscFolderu(korzen);
        if (static_cast<long>(n) < zmiany) {
            // Killed before anything of the data root moved: only the unpacked archive was there.
            EXPECT_EQ(tekst, "Przywracanie kopii bezpieczeństwa zostało przerwane przed zmianą danych. Dane programu "
                             "nie zostały zmienione.");
            EXPECT_EQ(po, biezace);
        } else if (static_cast<long>(n) < wprowadzanie) {
            // Killed while the current data moved aside: they are back as they were.
            EXPECT_EQ(tekst.rfind("Przywracanie kopii bezpieczeństwa zostało przerwane przed przeniesieniem danych", 0),
                      0u)
                << tekst;
            EXPECT_EQ(po, biezace);
        } else {
            // Killed once the archive's content was moving in: the move is completed.
            EXPECT_EQ(tekst.rfind("Dokończono przerwane przywracanie kopii bezpieczeństwa", 0), 0u) << tekst;
            for (const auto& [nazwa, tresc] : zArchiwum) {
                if (nazwa != "Kontrola.dbf") {
                    EXPECT_EQ(po.count(nazwa) ? po.at(nazwa) : "(brak)", tresc) << nazwa;
                }
            }
            EXPECT_FALSE(po.count("2025/NOWA.DBF"));
            EXPECT_EQ(po.at("Kontrola.dbf"), biezace.at("Kontrola.dbf"));
        }
        EXPECT_TRUE(obokKorzenia().empty());
        EXPECT_FALSE(BackDown::dokonczPrzerwane());
    }
}

// Run as another program with the call recorder by the test below: the restore of the archive
// JX_ARCHIWUM over the program folder JX_KROK_KORZEN (this fixture's own folder stays unused).
TEST_F(Kopia, NagrywanePrzywracanie)
{
    const char* folder = std::getenv("JX_KROK_KORZEN");
    if (!folder) GTEST_SKIP() << "only run as another program by the power-cut test";
    program = folder;
    korzen = program / "Dane";
    ZmiennePubliczne::ustaw("KatalogProgramu", program.string());
    ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
    ZmiennePubliczne::ustaw("KatalogRdzenia", (program / "Rdzen" / "JX").string() + "/");
    ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + "/2024/");
    Ustawienia::ustawKatalog((program / "Rdzen" / "JX" / "Ustawienia").string());
    // The record ends where the user is told the data are back (what follows is the next work).
    struct DoPowiadomienia : Rozmowy {
        Odpowiedz pokaz(const Komunikat& k) override
        {
            if (k.tekst == "Przywrócono dane z kopii bezpieczeństwa.") ::_exit(0);
            return Rozmowy::pokaz(k);
        }
    };
    auto b = BackDown::nowe();
    DoPowiadomienia rozmowy;
    // The newest year's folder names no company (2025 holds no company table): the user
    // confirms the archive's company replaces the data.
    rozmowy.tak = true;
    b->przywroc(std::getenv("JX_ARCHIWUM"));
    ADD_FAILURE() << "the restore ended without telling the user";
}

// A restore recorded call by call, and the program folder rebuilt as a power cut after each call
// would leave it (every unsynced write lost, every one kept, or a page-by-page mix): after the
// next start the data root holds the old data whole or the archive's whole, never a mix of
// both nor less than either, and nothing is left beside it.
TEST_F(Kopia, APowerCutAnywhereInARestoreLeavesTheOldDataOrTheArchivesAfterTheNextStart)
{
    daneFirmy();
    const std::string archiwum = kopia();
    const auto zArchiwum = zawartoscFolderu(korzen);
    plik("2023/FIRMA.DBF", firmaPoPracy());
    plik("2025/NOWA.DBF", "nowa");
    fs::remove(korzen / "2019" / "FIRMA.DBF");
    const auto biezace = zawartoscFolderu(korzen);
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    ::sync();
    const auto przed = testy::zdejmijStan(program);
    const auto z = testy::nagrajWDziecku("Kopia.NagrywanePrzywracanie", program,
                                         {{"JX_KROK_KORZEN", program.string()}, {"JX_ARCHIWUM", archiwum}});
    ASSERT_FALSE(z.empty());
    const testy::PrzebiegPlikow przebieg(przed, z);
    const auto punkty = testy::punktyZaniku(z, 24);
    for (std::size_t n = 0; n < punkty.size(); ++n) {
        for (auto m : testy::modeleZaniku(n, punkty.size())) {
            SCOPED_TRACE("power cut after event " + std::to_string(punkty[n]) + " of " + std::to_string(z.size()) +
                         ", model " + std::to_string(static_cast<int>(m)));
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            przebieg.odtworz(punkty[n], m, static_cast<unsigned>(n) + 1, program);
            ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
            ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + "/2024/");
            {
                Rozmowy rozmowy;
                BackDown::dokonczPrzerwane();
            }
            const auto po = zawartoscFolderu(korzen);
            bool noweDane = !po.count("2025/NOWA.DBF");
            for (const auto& [nazwa, tresc] : zArchiwum)
                if (nazwa != "Kontrola.dbf") noweDane = noweDane && po.count(nazwa) && po.at(nazwa) == tresc;
            EXPECT_TRUE(po == biezace || noweDane) << "neither the old data nor the archive's";
            if (punkty[n] == z.size()) {
                EXPECT_TRUE(noweDane) << "the user was told the data are back";
            }
            EXPECT_TRUE(obokKorzenia().empty());
        }
    }
    if (HasFailure()) ADD_FAILURE() << "the recorded calls:\n" << testy::opisZdarzen(przed, z);
}

// The marker is written beside itself and renamed over: a restore killed at any of those renames
// leaves the new marker's file, which the next start removes with the rest; the data are the old
// or the archive's, whole.
TEST_F(Kopia, ARestoreKilledAtItsMarkersRenameLeavesNothingAfterTheNextStart)
{
    struct Zabity {};
    daneFirmy();
    const std::string archiwum = kopia();
    const auto zArchiwum = zawartoscFolderu(korzen);
    plik("2023/FIRMA.DBF", firmaPoPracy());
    plik("2025/NOWA.DBF", "nowa");
    plik("2025/FIRMA.DBF", firmaPoPracy()); // a new year carries the company's table
    const auto biezace = zawartoscFolderu(korzen);
    const fs::path migawka = program / "migawka";
    fs::copy(korzen, migawka, fs::copy_options::recursive);
    // The marker's stages: unpacking, moving aside, moving in, clearing up.
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        PULAZBIOROW().zamknijWszystkie();
        fs::remove_all(korzen);
        fs::copy(migawka, korzen, fs::copy_options::recursive);
        ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
        ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + "/2024/");
        int licznik = 0;
        BackDown::ustawPunktKontrolny([&](const std::string& p) {
            if (p == "znacznik zapisany obok" && licznik++ == n) throw Zabity{};
        });
        {
            auto b = BackDown::nowe();
            Rozmowy rozmowy;
            EXPECT_THROW(b->przywroc(archiwum), Zabity);
            BackDown::ustawPunktKontrolny({});
            zamknij(b);
        }
        ASSERT_TRUE(fs::exists(program / ".Dane.przywracanie.nowy"));
        {
            Rozmowy rozmowy;
            BackDown::dokonczPrzerwane();
        }
        EXPECT_TRUE(obokKorzenia().empty()) << testing::PrintToString(obokKorzenia());
        const auto po = zawartoscFolderu(korzen);
        if (n < 3) {
            EXPECT_TRUE(po == biezace);
        } else {
            for (const auto& [nazwa, tresc] : zArchiwum)
                if (nazwa != "Kontrola.dbf") {
                    EXPECT_TRUE(po.count(nazwa) && po.at(nazwa) == tresc) << nazwa;
                }
        }
        EXPECT_FALSE(BackDown::dokonczPrzerwane());
    }
}

// A restore killed while it packed the copy of the current data leaves the archive writer's
// temporary file; the next start removes it with the rest of the killed restore.
TEST_F(Kopia, TheUnfinishedCopyOfAKilledRestoreIsGoneAfterTheNextStart)
{
    struct Zabity {};
    daneFirmy();
    const std::string archiwum = kopia();
    const auto przed = zawartoscFolderu(korzen);
    BackDown::ustawPunktKontrolny([&](const std::string& p) {
        if (p == "rozpakowane") throw Zabity{};
    });
    {
        auto b = BackDown::nowe();
        Rozmowy rozmowy;
        EXPECT_THROW(b->przywroc(archiwum), Zabity);
        BackDown::ustawPunktKontrolny({});
        zamknij(b);
    }
    // What the kill left of the copy, as the archive writer names it.
    const fs::path folderPrzed = KatalogiProgramu::archiwum(AutomatycznaArchiwizacja::FOLDER_PRZED_PRZYWROCENIEM);
    zapisz(folderPrzed / ".2025-06-15_12-00-00.zip.tmp", "PK\x03\x04 w połowie");
    zapisz(folderPrzed / "2025-06-01_12-00-00.zip", "kopia użytkownika");
    Rozmowy rozmowy;
    EXPECT_TRUE(BackDown::dokonczPrzerwane());
    std::vector<std::string> zostalo;
    for (const auto& e : fs::directory_iterator(folderPrzed))
        zostalo.push_back(e.path().filename().string());
    EXPECT_EQ(zostalo, std::vector<std::string>{"2025-06-01_12-00-00.zip"});
    EXPECT_EQ(zawartoscFolderu(korzen), przed);
    EXPECT_TRUE(obokKorzenia().empty());
}

// An archive writer killed while it wrote a daily, monthly or hand-made archive leaves its
// temporary file in the program's archive folder; the next start removes it, unless a writer
// still holds it. Nothing else there is touched.
TEST_F(Kopia, TheTemporaryFileOfAKilledArchiveWriterIsGoneAfterTheNextStart)
{
    daneFirmy();
    struct Plik {
        std::string rodzaj, nazwa;
        bool zostaje;
        bool trzymany = false;
    };
    const Plik pliki[] = {
        {"Dzienne", ".2025-06-15_12-00-00.zip.tmp", false},
        {"Miesięczne", ".2025-05.7z.tmp", false},
        {"Kopie", ".Kopia_2025-06-15_12-00-00.zip.tmp", false},
        {AutomatycznaArchiwizacja::FOLDER_PRZED_PRZYWROCENIEM, ".2025-06-15_12-00-00.zip.tmp", false},
        {"Dzienne", ".2025-06-14_12-00-00.zip.tmp", true, true}, // a live writer's
        {"Dzienne", "2025-06-13_12-00-00.zip", true},
        {"Dzienne", ".notatka.txt", true},
    };
    std::vector<int> uchwyty;
    for (const auto& p : pliki) {
        const fs::path plik = fs::path(KatalogiProgramu::archiwum(p.rodzaj)) / p.nazwa;
        zapisz(plik, "PK\x03\x04 w połowie");
        if (p.trzymany) {
            uchwyty.push_back(::open(plik.c_str(), O_RDONLY));
            ASSERT_EQ(::flock(uchwyty.back(), LOCK_EX | LOCK_NB), 0);
        }
    }
    Rozmowy rozmowy;
    EXPECT_FALSE(BackDown::dokonczPrzerwane());
    EXPECT_TRUE(rozmowy.pokazane.empty());
    for (const auto& p : pliki) {
        SCOPED_TRACE(p.rodzaj + "/" + p.nazwa);
        EXPECT_EQ(fs::exists(fs::path(KatalogiProgramu::archiwum(p.rodzaj)) / p.nazwa), p.zostaje);
    }
    for (int u : uchwyty)
        ::close(u);
}

TEST_F(Kopia, TheRestoreWindowIsModalListsArchivesByTimeAndTakesAWholePath)
{
    daneFirmy();
    AutomatycznaArchiwizacja::wykonaj(true, 0);
    const QString dzienna =
        QString::fromStdString((fs::path(KatalogiProgramu::archiwum("Dzienne")) / "2025-06-15_12-00-00.zip").string());
    auto b = BackDown::nowe();
    auto* okno = qobject_cast<QDialog*>(b->okno());
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(okno->windowModality(), Qt::ApplicationModal);
    EXPECT_GE(okno->minimumWidth(), okno->fontMetrics().horizontalAdvance(okno->windowTitle()));
    auto* lista = okno->findChild<QListWidget*>("archiwa");
    auto* plik = okno->findChild<QLineEdit*>("plik");
    ASSERT_TRUE(lista && plik);
    ASSERT_EQ(lista->count(), 1);
    // The company is read from the archive: the short name and the NIP of its newest year.
    EXPECT_TRUE(lista->item(0)->text().endsWith("(archiwum dzienne)  Kwiatek, NIP 123-456-32-18"))
        << lista->item(0)->text().toStdString();
    EXPECT_TRUE(lista->item(0)->text().contains(QDate::currentDate().toString("dd.MM.yyyy")));
    EXPECT_EQ(lista->item(0)->data(Qt::UserRole).toString(), dzienna);
    // Nothing is in the field until an archive is chosen; a choice replaces it whole.
    EXPECT_TRUE(plik->text().isEmpty());
    lista->setCurrentRow(0);
    EXPECT_EQ(plik->text(), dzienna);
    zamknij(b);
}

TEST_F(Kopia, ARestoreMarkerNamingOtherFoldersMovesAndRemovesNothing)
{
    daneFirmy();
    const auto przed = zawartoscFolderu(korzen);
    const fs::path obcy = program / "Pendrive";
    zapisz(obcy / "wazne.txt", "ważne");
    for (const std::string& stan :
         {"etap=porzadki\nnowe=" + obcy.string() + "\nstare=" + obcy.string() + "\n",
          "etap=wyprowadzanie\nnowe=" + (program / ".Dane.przywracanie-1").string() + "\nstare=" + obcy.string() + "\n",
          "etap=wprowadzanie\nnowe=" + (program / ".Dane.przywracanie-1/../Pendrive").string() +
              "\nstare=" + (program / ".Dane.poprzednie-1").string() + "\n"}) {
        SCOPED_TRACE(stan);
        zapisz(BackDown::plikZnacznika(korzen), "[Przywracanie]\n" + stan);
        Rozmowy rozmowy;
        EXPECT_TRUE(BackDown::dokonczPrzerwane());
        ASSERT_EQ(rozmowy.niepowodzenia().size(), 1u);
        EXPECT_EQ(rozmowy.niepowodzenia()[0].rfind("Nie rozpoznano stanu przerwanego przywracania", 0), 0u);
        EXPECT_EQ(czytaj(obcy / "wazne.txt"), "ważne");
        EXPECT_EQ(zawartoscFolderu(korzen), przed);
    }
    // While the marker waits for the user, no new restore writes over it.
    const std::string archiwum = kopia();
    auto b = BackDown::nowe();
    Rozmowy rozmowy;
    EXPECT_FALSE(b->przywroc(archiwum));
    ASSERT_EQ(rozmowy.niepowodzenia().size(), 1u);
    EXPECT_EQ(
        rozmowy.niepowodzenia()[0].rfind("Poprzednie przywracanie kopii bezpieczeństwa nie zostało dokończone", 0), 0u);
    zamknij(b);
    EXPECT_EQ(zawartoscFolderu(korzen), przed);
}

// Links planted beside the data root where a restore writes, renames or removes: the marker's
// temporary name, a folder of an unpacked archive, a folder moved aside. Nothing outside is
// written or removed through them; the restore goes on with names made afresh.
TEST_F(Kopia, ALinkWhereARestoreWritesOrRemovesBesideTheDataRootLeadsNowhere)
{
    daneFirmy();
    const std::string archiwum = kopia();
    const fs::path obcy = program / "Pendrive";
    struct Przypadek {
        const char* opis;
        fs::path dowiazanie; // planted beside the data root
        fs::path cel;        // what it leads to, outside
        bool przywracanie;   // a restore runs (else the next start's settling)
    };
    const Przypadek przypadki[] = {
        {"the marker's temporary name a link to a file", BackDown::plikZnacznika(korzen).string() + ".nowy",
         obcy / "wazne.txt", true},
        {"an unpacked archive's folder a link to a folder", program / ".Dane.przywracanie-20250614120000000", obcy,
         false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(obcy);
        zapisz(obcy / "wazne.txt", "ważne");
        zapisz(obcy / "Tabele" / "KRAJ.DBF", "k");
        const auto obcyPrzed = zawartoscFolderu(obcy);
        if (fs::is_directory(p.cel))
            fs::create_directory_symlink(p.cel, p.dowiazanie);
        else
            fs::create_symlink(p.cel, p.dowiazanie);
        Rozmowy rozmowy;
        if (p.przywracanie) {
            auto b = BackDown::nowe();
            EXPECT_TRUE(b->przywroc(archiwum));
            EXPECT_EQ(rozmowy.niepowodzenia(), std::vector<std::string>{});
            zamknij(b);
        } else {
            BackDown::dokonczPrzerwane();
        }
        EXPECT_EQ(zawartoscFolderu(obcy), obcyPrzed) << "nothing outside written or removed";
        EXPECT_FALSE(fs::exists(fs::symlink_status(p.dowiazanie))) << "the link went as a name";
        EXPECT_FALSE(fs::exists(fs::symlink_status(BackDown::plikZnacznika(korzen))));
    }
}

TEST_F(Kopia, AnUnpackedArchiveNoMarkerNamesIsRemovedAtTheNextStart)
{
    daneFirmy();
    const auto przed = zawartoscFolderu(korzen);
    zapisz(program / ".Dane.przywracanie-20250615120000000" / "2023" / "FIRMA.DBF", firma2023());
    zapisz(program / ".Dane.przywracanie-20250614120000000" / "Tabele" / "KRAJ.DBF", "k");
    // Data moved aside are the user's: without a marker they are left for the user to see.
    zapisz(program / ".Dane.poprzednie-20250614120000000" / "2023" / "FIRMA.DBF", "poprzednie");
    // Another data root's folders are not this one's.
    zapisz(program / ".Inne.przywracanie-20250614120000000" / "x", "x");
    Rozmowy rozmowy;
    EXPECT_FALSE(BackDown::dokonczPrzerwane());
    EXPECT_TRUE(rozmowy.pokazane.empty());
    auto obok = obokKorzenia();
    std::sort(obok.begin(), obok.end());
    EXPECT_EQ(obok,
              (std::vector<std::string>{".Dane.poprzednie-20250614120000000", ".Inne.przywracanie-20250614120000000"}));
    EXPECT_EQ(zawartoscFolderu(korzen), przed);
}

TEST_F(Kopia, AnotherCompanysBackupIsRestoredOnlyWhenTheUserAgreesAndNeverInOfficeMode)
{
    daneFirmy();
    plik("2024/FIRMA.DBF", tabelaFirmy("Kwiatek nowa nazwa", "1234563218"));
    const auto przed = zawartoscFolderu(korzen);
    const auto archiwumFirmy = [&](const std::string& firma) {
        const fs::path zrodlo = program / "inna";
        fs::remove_all(zrodlo);
        zapisz(zrodlo / "2022" / "FIRMA.DBF", firma);
        const fs::path a = program / "inna.zip";
        ZIP(a, zrodlo, FormatArchiwum::Zip,
            {{AutomatycznaArchiwizacja::PLIK_OPISU, AutomatycznaArchiwizacja::opis("Archiwum programu Jx", false)}});
        return a.string();
    };
    const std::string pytanie = "Archiwum zawiera dane firmy INNA, NIP 525-000-00-09; bieżąca firma to Kwiatek nowa "
                                "nazwa, NIP 1234563218. Czy na pewno zastąpić dane?";
    struct Przypadek {
        const char* opis;
        std::string firma; // the archive's company table
        const char* biuro; // gFirma
        int pytania;       // the question asked
        bool tak;
        bool przywrocone;
        std::string niepowodzenie;
    };
    const Przypadek przypadki[] = {
        {"another company, no", tabelaFirmy("INNA", "525-000-00-09"), "", 1, false, false, ""},
        {"another company, yes", tabelaFirmy("INNA", "525-000-00-09"), "", 1, true, true, ""},
        {"the same NIP under an older name", tabelaFirmy("Kwiatek", "PL 123 456 32 18"), "", 0, false, true, ""},
        {"another company in office mode", tabelaFirmy("INNA", "525-000-00-09"), "Kwiatek", 0, false, false,
         "Archiwum zawiera dane firmy INNA, NIP 525-000-00-09; bieżąca firma to Kwiatek nowa nazwa, NIP 1234563218. W "
         "biurze rachunkowym nie można przywrócić danych innej firmy.\r\n\r\nDane programu nie zostały zmienione."},
        {"an unreadable company table in office mode", "zepsuta", "Kwiatek", 0, false, false,
         "Nie można ustalić, której firmy dane zawiera archiwum. W biurze rachunkowym przywracane są tylko dane "
         "bieżącej firmy.\r\n\r\nDane programu nie zostały zmienione."},
        {"the same company in office mode", tabelaFirmy("Kwiatek", "1234563218"), "Kwiatek", 0, false, true, ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        PULAZBIOROW().zamknijWszystkie();
        fs::remove_all(korzen);
        for (const auto& [nazwa, tresc] : przed)
            plik(nazwa, tresc);
        ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
        ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + "/2024/");
        ZmiennePubliczne::ustaw("gFirma", p.biuro);
        const std::string archiwum = archiwumFirmy(p.firma);
        auto b = BackDown::nowe();
        Rozmowy rozmowy;
        rozmowy.tak = p.tak;
        EXPECT_EQ(b->przywroc(archiwum), p.przywrocone);
        zamknij(b);
        std::vector<Komunikat> pytania;
        for (const auto& k : rozmowy.pokazane)
            if (k.rodzaj == RodzajKomunikatu::Pytanie) pytania.push_back(k);
        ASSERT_EQ(pytania.size(), static_cast<std::size_t>(p.pytania));
        if (p.pytania) {
            EXPECT_EQ(pytania[0].tekst, pytanie);
            EXPECT_TRUE(pytania[0].domyslnieNie);
        }
        if (!p.niepowodzenie.empty()) {
            EXPECT_EQ(rozmowy.niepowodzenia(), std::vector<std::string>{p.niepowodzenie});
        }
        if (p.przywrocone) {
            EXPECT_EQ(firmaTabeli(czytaj(korzen / "2022" / "FIRMA.DBF")), firmaTabeli(p.firma));
            EXPECT_FALSE(jest("2024/FIRMA.DBF"));
        } else {
            EXPECT_EQ(zawartoscFolderu(korzen), przed);
        }
        EXPECT_TRUE(obokKorzenia().empty());
    }
    ZmiennePubliczne::usun("gFirma");
}

// The company compared is the one the program works with after the restore, read by the name
// it opens: another company hidden in another year, or behind a name in another case, or a
// company that cannot be read is never restored silently.
TEST_F(Kopia, TheCompanyCheckReadsTheYearTheProgramOpensAndCannotBeFooled)
{
    daneFirmy();
    plik("2024/FIRMA.DBF", tabelaFirmy("Kwiatek nowa nazwa", "1234563218"));
    const auto przed = zawartoscFolderu(korzen);
    const std::string kwiatek = tabelaFirmy("Kwiatek", "1234563218");
    const std::string inna = tabelaFirmy("INNA", "525-000-00-09");
    const std::string biezaca = "bieżąca firma to Kwiatek nowa nazwa, NIP 1234563218.";
    const std::string pytanieInna =
        "Archiwum zawiera dane firmy INNA, NIP 525-000-00-09; " + biezaca + " Czy na pewno zastąpić dane?";
    const std::string niezmienione = "\r\n\r\nDane programu nie zostały zmienione.";
    struct Przypadek {
        const char* opis;
        std::map<std::string, std::string> wpisy; // the archive's files
        const char* biuro;                        // gFirma
        std::string pytanie;                      // the question asked ("" none)
        std::string niepowodzenie;                // the refusal ("" none)
        bool przywrocone;                         // with "Nie" to any question
    };
    const Przypadek przypadki[] = {
        {"an unreadable company table is asked about",
         {{"2024/FIRMA.DBF", "zepsuta"}},
         "",
         "Nie można ustalić, której firmy dane zawiera archiwum; " + biezaca + " Czy na pewno zastąpić dane?",
         "",
         false},
        {"an unreadable company table in office mode",
         {{"2024/FIRMA.DBF", "zepsuta"}},
         "Kwiatek",
         "",
         "Nie można ustalić, której firmy dane zawiera archiwum. W biurze rachunkowym przywracane są tylko dane "
         "bieżącej firmy." +
             niezmienione,
         false},
        {"the current year holds another company, a later one this",
         {{"2099/FIRMA.DBF", kwiatek}, {"2024/FIRMA.DBF", inna}},
         "",
         pytanieInna,
         "",
         false},
        {"without the current year the newest is opened",
         {{"2099/FIRMA.DBF", inna}, {"2023/FIRMA.DBF", kwiatek}},
         "",
         pytanieInna,
         "",
         false},
        {"the current year's company, another one in an older year",
         {{"2024/FIRMA.DBF", kwiatek}, {"2019/FIRMA.DBF", inna}},
         "",
         "Archiwum zawiera w roku 2019 dane firmy INNA, NIP 525-000-00-09; " + biezaca + " Czy na pewno zastąpić dane?",
         "",
         false},
        {"the current year's company, another one in an older year in office mode",
         {{"2024/FIRMA.DBF", kwiatek}, {"2019/FIRMA.DBF", inna}},
         "Kwiatek",
         "",
         "Archiwum zawiera w roku 2019 dane firmy INNA, NIP 525-000-00-09; " + biezaca +
             " W biurze rachunkowym nie można przywrócić danych innej firmy." + niezmienione,
         false},
        {"the current year's company, the same one under an older name in an older year",
         {{"2024/FIRMA.DBF", kwiatek}, {"2019/FIRMA.DBF", tabelaFirmy("Kwiatek stara nazwa", "123-456-32-18")}},
         "",
         "",
         "",
         true},
        {"two names in one case each",
         {{"2024/firma.dbf", kwiatek}, {"2024/FIRMA.DBF", inna}},
         "",
         "",
         "Nie można przywrócić kopii bezpieczeństwa z pliku \"" + (program / "obca.zip").string() +
             "\".\r\n\r\nArchiwum zawiera pozycje o nazwach różniących się tylko wielkością liter: "
             "\"2024/FIRMA.DBF\" i \"2024/firma.dbf\"." +
             niezmienione,
         false},
        {"two names in one case each in office mode",
         {{"2024/firma.dbf", kwiatek}, {"2024/FIRMA.DBF", inna}},
         "Kwiatek",
         "",
         "Nie można przywrócić kopii bezpieczeństwa z pliku \"" + (program / "obca.zip").string() +
             "\".\r\n\r\nArchiwum zawiera pozycje o nazwach różniących się tylko wielkością liter: "
             "\"2024/FIRMA.DBF\" i \"2024/firma.dbf\"." +
             niezmienione,
         false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        PULAZBIOROW().zamknijWszystkie();
        fs::remove_all(korzen);
        for (const auto& [nazwa, tresc] : przed)
            plik(nazwa, tresc);
        ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
        ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + "/2024/");
        ZmiennePubliczne::ustaw("gFirma", p.biuro);
        const auto w =
            przywrocZOdpowiedzia(kopiaZWpisami(program / "obca.zip", {p.wpisy.begin(), p.wpisy.end()}), false);
        EXPECT_EQ(w.wykonane, p.przywrocone);
        EXPECT_EQ(w.pytania, jedenLubZaden(p.pytanie));
        EXPECT_EQ(w.niepowodzenia, jedenLubZaden(p.niepowodzenie));
        if (!p.przywrocone) {
            EXPECT_EQ(zawartoscFolderu(korzen), przed);
        }
        EXPECT_TRUE(obokKorzenia().empty());
    }
    ZmiennePubliczne::usun("gFirma");
}

// A damaged current company table is when a user restores: the archive's company is then asked
// about (ordinary mode, "Nie" the default and keeping the data) or compared with the office
// company (office mode), never taken on trust.
TEST_F(Kopia, ARestoreOverAnUnreadableCurrentCompanyAsksOrComparesWithTheOfficeCompany)
{
    daneFirmy();
    plik("2024/FIRMA.DBF", "zepsuta tabela");
    plik("2023/FIRMA.DBF", "zepsuta tabela");
    const auto przed = zawartoscFolderu(korzen);
    const std::string kwiatek = tabelaFirmy("Kwiatek", "1234563218");
    const std::string inna = tabelaFirmy("INNA", "525-000-00-09");
    const fs::path biuroKwiatka = testy_kopia_i_przywracanie::biuroKwiatka(program);
    const std::string niezmienione = "\r\n\r\nDane programu nie zostały zmienione.";
    struct Przypadek {
        const char* opis;
        std::string firma;   // the archive's 2024 company table
        const char* biuro;   // gFirma
        std::string zrodlo;  // gFirmaZrodlo
        bool tak;            // the answer to the question
        std::string pytanie; // "" none
        std::string niepowodzenie;
        bool przywrocone;
    };
    const std::string pytanieKwiatek = "Nie można odczytać danych bieżącej firmy. Archiwum zawiera dane firmy Kwiatek, "
                                       "NIP 1234563218. Czy na pewno zastąpić dane?";
    const Przypadek przypadki[] = {
        {"ordinary, Nie", kwiatek, "", "", false, pytanieKwiatek, "", false},
        {"ordinary, Tak", kwiatek, "", "", true, pytanieKwiatek, "", true},
        {"ordinary, neither company readable", "zepsuta", "", "", false,
         "Nie można odczytać danych bieżącej firmy ani ustalić, której firmy dane zawiera archiwum. Czy na pewno "
         "zastąpić dane?",
         "", false},
        {"office, the office archive's company", kwiatek, "Kwiatek", biuroKwiatka.string(), false, "", "", true},
        {"office, another company", inna, "Kwiatek", biuroKwiatka.string(), false, "",
         "Nie można odczytać danych bieżącej firmy. Archiwum zawiera dane firmy INNA, NIP 525-000-00-09; firma biura "
         "to Kwiatek, NIP 1234563218. W biurze rachunkowym nie można przywrócić danych innej firmy." +
             niezmienione,
         false},
        // Only the name the program was started for is known of the office company: it proves none.
        {"office without its archive, another company", inna, "Kwiatek", (program / "brak.zip").string(), false, "",
         "Nie można odczytać danych bieżącej firmy. Nie można potwierdzić numerem NIP, że archiwum zawiera dane tej "
         "samej firmy. Archiwum zawiera dane firmy INNA, NIP 525-000-00-09; firma biura to \"Kwiatek\", jej numeru "
         "NIP nie można odczytać. W biurze rachunkowym przywracane są tylko dane bieżącej firmy." +
             niezmienione,
         false},
        {"office without its archive, a company of the office company's name", kwiatek, "Kwiatek",
         (program / "brak.zip").string(), false, "",
         "Nie można odczytać danych bieżącej firmy. Nie można potwierdzić numerem NIP, że archiwum zawiera dane tej "
         "samej firmy. Archiwum zawiera dane firmy Kwiatek, NIP 1234563218; firma biura to \"Kwiatek\", jej numeru "
         "NIP nie można odczytać. W biurze rachunkowym przywracane są tylko dane bieżącej firmy." +
             niezmienione,
         false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        PULAZBIOROW().zamknijWszystkie();
        fs::remove_all(korzen);
        for (const auto& [nazwa, tresc] : przed)
            plik(nazwa, tresc);
        ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
        ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + "/2024/");
        ZmiennePubliczne::ustaw("gFirma", p.biuro);
        ZmiennePubliczne::ustaw("gFirmaZrodlo", p.zrodlo);
        const auto w = przywrocZOdpowiedzia(kopiaZWpisami(program / "obca.zip", {{"2024/FIRMA.DBF", p.firma}}), p.tak);
        EXPECT_EQ(w.wykonane, p.przywrocone);
        EXPECT_EQ(w.pytania, jedenLubZaden(p.pytanie));
        EXPECT_EQ(w.niepowodzenia, jedenLubZaden(p.niepowodzenie));
        if (p.przywrocone) {
            // The maintenance run after the restore rewrites the table's header.
            EXPECT_EQ(firmaTabeli(czytaj(korzen / "2024" / "FIRMA.DBF")), firmaTabeli(p.firma));
        } else {
            EXPECT_EQ(zawartoscFolderu(korzen), przed);
        }
        EXPECT_TRUE(obokKorzenia().empty());
    }
    ZmiennePubliczne::usun("gFirma");
    ZmiennePubliczne::usun("gFirmaZrodlo");
}

// A restore over data whose company cannot be named (a damaged company table is when a user
// restores): in ordinary mode the user is asked, "Nie" the default and keeping every byte; in
// office mode the archive is compared with the office company, so another company's backup is
// refused and the company's own is restored.
TEST_F(Kopia, ARestoreOverDataWhoseCompanyCannotBeNamedAsksOrComparesWithTheOfficeCompany)
{
    const std::string kwiatek = tabelaFirmy("Kwiatek", "1234563218");
    const std::string inna = tabelaFirmy("INNA", "525-000-00-09");
    const fs::path biuroKwiatka = testy_kopia_i_przywracanie::biuroKwiatka(program);
    const std::string nieczytelna = "Nie można odczytać danych bieżącej firmy. ";
    struct Tryb {
        const char* opis;
        bool biuro;
        const std::string& firma; // the archive's company table
        bool tak;                 // the answer to a question
        std::string pytanie;      // "" none
        std::string niepowodzenie;
        bool przywrocone;
    };
    const Tryb tryby[] = {
        {"ordinary, another company, Nie", false, inna, false,
         nieczytelna + "Archiwum zawiera dane firmy INNA, NIP 525-000-00-09. Czy na pewno zastąpić dane?", "", false},
        {"ordinary, the company's own, Nie", false, kwiatek, false,
         nieczytelna + "Archiwum zawiera dane firmy Kwiatek, NIP 1234563218. Czy na pewno zastąpić dane?", "", false},
        {"ordinary, another company, Tak", false, inna, true,
         nieczytelna + "Archiwum zawiera dane firmy INNA, NIP 525-000-00-09. Czy na pewno zastąpić dane?", "", true},
        {"office, another company", true, inna, false, "",
         nieczytelna + "Archiwum zawiera dane firmy INNA, NIP 525-000-00-09; firma biura to Kwiatek, NIP 1234563218. W "
                       "biurze rachunkowym nie można przywrócić danych innej firmy.\r\n\r\nDane programu nie zostały "
                       "zmienione.",
         false},
        {"office, the company's own", true, kwiatek, false, "", "", true},
    };
    const fs::path obok = program / "obok";
    for (const bool innyRokKsiegowy : {false, true}) {
        for (const auto& u : uszkodzeniaFirmy(kwiatek)) {
            for (const auto& t : tryby) {
                SCOPED_TRACE(std::string(u.opis) + ", " + t.opis +
                             (innyRokKsiegowy ? ", the accounting year's folder missing" : ""));
                PULAZBIOROW().zamknijWszystkie();
                fs::remove_all(korzen);
                fs::remove_all(obok);
                fs::create_directories(obok);
                plik("Kontrola.dbf", "blokada tego przebiegu");
                plik("2023/FIRMA.DBF", kwiatek);
                plik("2024/FIRMA.DBF", kwiatek);
                plik("2024/DZIENNIK.DBF", "praca 2024");
                u.zrob(korzen / "2024", obok);
                // Without the accounting year's folder the program opens the newest year.
                ZmiennePubliczne::ustaw("RokKsiegowy", innyRokKsiegowy ? 2025 : 2024);
                ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + (innyRokKsiegowy ? "/2025/" : "/2024/"));
                ZmiennePubliczne::ustaw("gFirma", t.biuro ? "Kwiatek" : "");
                ZmiennePubliczne::ustaw("gFirmaZrodlo", t.biuro ? biuroKwiatka.string() : "");
                const auto przed = stanFolderu(korzen);
                const auto w = przywrocZOdpowiedzia(
                    kopiaZWpisami(program / "przywracane.zip",
                                  {{"2024/FIRMA.DBF", t.firma}, {"2024/Notatka.txt", "z archiwum"}}),
                    t.tak);
                EXPECT_EQ(w.wykonane, t.przywrocone);
                EXPECT_EQ(w.pytania, jedenLubZaden(t.pytanie));
                EXPECT_EQ(w.niepowodzenia, jedenLubZaden(t.niepowodzenie));
                if (t.przywrocone) {
                    EXPECT_EQ(firmaTabeli(czytaj(korzen / "2024" / "FIRMA.DBF")), firmaTabeli(t.firma));
                    EXPECT_EQ(czytaj(korzen / "2024" / "Notatka.txt"), "z archiwum");
                } else {
                    EXPECT_EQ(stanFolderu(korzen), przed);
                }
                EXPECT_TRUE(obokKorzenia().empty());
                // The office archive is never touched by a restore.
                EXPECT_EQ(FirmaWKopii::zArchiwum(biuroKwiatka)->opis(), "Kwiatek, NIP 1234563218");
            }
        }
    }
    ZmiennePubliczne::usun("gFirma");
    ZmiennePubliczne::usun("gFirmaZrodlo");
}

// A data root that holds no year's data (a first start's "Mam archiwum", a new office company)
// names no company and asks nothing in ordinary mode; office mode still compares with the office
// company.
TEST_F(Kopia, ARestoreIntoDataWithoutAYearAsksNothingOutsideOfficeMode)
{
    const std::string kwiatek = tabelaFirmy("Kwiatek", "1234563218");
    const std::string inna = tabelaFirmy("INNA", "525-000-00-09");
    const fs::path biuroKwiatka = testy_kopia_i_przywracanie::biuroKwiatka(program);
    struct Przypadek {
        const char* opis;
        bool biuro;
        std::string firma;
        std::string niepowodzenie;
        bool przywrocone;
    };
    const Przypadek przypadki[] = {
        {"ordinary", false, inna, "", true},
        {"office, the company's own", true, kwiatek, "", true},
        {"office, another company", true, inna,
         "Archiwum zawiera dane firmy INNA, NIP 525-000-00-09; firma biura to Kwiatek, NIP 1234563218. W biurze "
         "rachunkowym nie można przywrócić danych innej firmy.\r\n\r\nDane programu nie zostały zmienione.",
         false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        PULAZBIOROW().zamknijWszystkie();
        fs::remove_all(korzen);
        plik("Kontrola.dbf", "blokada tego przebiegu");
        fs::create_directories(korzen / "2024");
        ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
        ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + "/2024/");
        ZmiennePubliczne::ustaw("gFirma", p.biuro ? "Kwiatek" : "");
        ZmiennePubliczne::ustaw("gFirmaZrodlo", p.biuro ? biuroKwiatka.string() : "");
        const auto w =
            przywrocZOdpowiedzia(kopiaZWpisami(program / "przywracane.zip", {{"2024/FIRMA.DBF", p.firma}}), false);
        EXPECT_EQ(w.wykonane, p.przywrocone);
        EXPECT_EQ(w.pytania, std::vector<std::string>{});
        EXPECT_EQ(w.niepowodzenia, jedenLubZaden(p.niepowodzenie));
        if (p.przywrocone) {
            EXPECT_EQ(firmaTabeli(czytaj(korzen / "2024" / "FIRMA.DBF")), firmaTabeli(p.firma));
        } else {
            EXPECT_FALSE(jest("2024/FIRMA.DBF"));
        }
    }
    ZmiennePubliczne::usun("gFirma");
    ZmiennePubliczne::usun("gFirmaZrodlo");
}

namespace {

// An office company's working copy as the program points at it after the check-out.
void firmaBiura(const fs::path& program, const std::string& firma)
{
    const fs::path kopia = program / "BiuroLokalne" / firma;
    ZmiennePubliczne::ustaw("gFirma", firma);
    ZmiennePubliczne::ustaw("KatalogKorzenia", kopia.string() + "/");
    ZmiennePubliczne::ustaw("RokKsiegowy", 2025);
    ZmiennePubliczne::ustaw("KatalogDanych", (kopia / "2025").string() + "/");
}

// Answers the local-data window with the button of the given text once it shows.
void odpowiedzOknu(const QString& przycisk)
{
    QTimer::singleShot(10, [przycisk] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == OknoDanychLokalnych::NAZWA && w->isVisible()) {
                for (auto* b : w->findChildren<QPushButton*>())
                    if (b->text() == przycisk) b->click();
                return;
            }
        odpowiedzOknu(przycisk);
    });
}

} // namespace

TEST_F(Kopia, TwoOfficeCompaniesOnOneDayEachGetTheirOwnArchivesAndSeeOnlyThem)
{
    opcje()->ustawWartosc("ArchiwumDzienne", 7);
    opcje()->ustawWartosc("ArchiwumMiesieczne", 12);
    const std::map<std::string, std::string> nip{{"Alfa", "774-000-14-54"}, {"Beta", "526-104-08-28"}};
    // Both start on the same day, one after the other.
    for (const auto& [firma, n] : nip) {
        firmaBiura(program, firma);
        zapisz(program / "BiuroLokalne" / firma / "2025" / "FIRMA.DBF", tabelaFirmy(firma, n));
        zapisz(program / "BiuroLokalne" / firma / "Kontrola.dbf", "k");
        AutomatycznaArchiwizacja::wykonaj(false, -1);
    }
    for (const auto& [firma, n] : nip) {
        SCOPED_TRACE(firma);
        firmaBiura(program, firma);
        const fs::path dzienne = program / "Archiwum" / "Dzienne" / firma;
        const fs::path miesieczne = program / "Archiwum" / "Miesięczne" / firma;
        auto lista = BackDown::dostepneArchiwa();
        std::sort(lista.begin(), lista.end());
        EXPECT_EQ(lista, (std::vector<std::string>{(dzienne / "2025-06-15_12-00-00.zip").string(),
                                                   (miesieczne / "2025-05.zip").string()}));
        // The window names each archive's company as read from it.
        auto b = BackDown::nowe();
        auto* okno = b->okno()->findChild<QListWidget*>("archiwa");
        ASSERT_NE(okno, nullptr);
        ASSERT_EQ(okno->count(), 2);
        for (int i = 0; i < okno->count(); ++i)
            EXPECT_TRUE(okno->item(i)->text().endsWith(QString::fromStdString("  " + firma + ", NIP " + n)))
                << okno->item(i)->text().toStdString();
        // The copy kept before a restore is the company's too.
        {
            Rozmowy rozmowy;
            EXPECT_TRUE(b->przywroc((dzienne / "2025-06-15_12-00-00.zip").string()));
            EXPECT_TRUE(rozmowy.niepowodzenia().empty());
        }
        zamknij(b);
        EXPECT_EQ(b->kopiaBiezacych, (program / "Archiwum" / AutomatycznaArchiwizacja::FOLDER_PRZED_PRZYWROCENIEM /
                                      firma / "2025-06-15_12-00-00.zip")
                                         .string());
    }
    // Outside office mode none of them is offered.
    ZmiennePubliczne::ustaw("gFirma", "");
    EXPECT_TRUE(BackDown::dostepneArchiwa().empty());
    ZmiennePubliczne::usun("gFirma");
}

// Two office companies of one name from two office folders: each gets its own folders, so each
// gets its daily archive of the day, holding its own data; the folder an earlier version kept
// the name's archives in is still offered.
TEST_F(Kopia, TwoSameNamedOfficeCompaniesFromTwoOfficeFoldersEachGetTheirOwnArchives)
{
    opcje()->ustawWartosc("ArchiwumDzienne", 7);
    const fs::path dawny = program / "Archiwum" / "Dzienne" / "Kowalski" / "2025-06-10_12-00-00.zip";
    zapisz(dawny, "");
    fs::last_write_time(dawny, fs::file_time_type::clock::now() - std::chrono::hours(24 * 5));
    struct Przypadek {
        std::string zrodlo, nip;
    };
    const Przypadek przypadki[] = {{(program / "biuroA" / "Kowalski.zip").string(), "774-000-14-54"},
                                   {(program / "biuroB" / "Kowalski.zip").string(), "526-104-08-28"}};
    std::vector<std::string> foldery;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.zrodlo);
        const fs::path kopiaRobocza = program / "BiuroLokalne" / p.nip;
        ZmiennePubliczne::ustaw("gFirma", "Kowalski");
        ZmiennePubliczne::ustaw("gFirmaZrodlo", p.zrodlo);
        ZmiennePubliczne::ustaw("KatalogKorzenia", kopiaRobocza.string() + "/");
        zapisz(kopiaRobocza / "2025" / "FIRMA.DBF", tabelaFirmy("Kowalski", p.nip));
        AutomatycznaArchiwizacja::wykonaj(false, 0);
        const fs::path dzienne = KatalogiProgramu::archiwum("Dzienne");
        EXPECT_EQ(dzienne.parent_path(), program / "Archiwum" / "Dzienne");
        EXPECT_EQ(dzienne.filename().string().rfind("Kowalski-", 0), 0u) << dzienne;
        foldery.push_back(dzienne.string());
        const fs::path dzisiejsze = dzienne / "2025-06-15_12-00-00.zip";
        ASSERT_TRUE(fs::exists(dzisiejsze));
        EXPECT_EQ(FirmaWKopii::zArchiwum(dzisiejsze)->nip, p.nip);
        // Newest first.
        EXPECT_EQ(BackDown::dostepneArchiwa(), (std::vector<std::string>{dzisiejsze.string(), dawny.string()}));
    }
    EXPECT_NE(foldery[0], foldery[1]);
    // The same archive reached by another way to it is the same company.
    ZmiennePubliczne::ustaw("gFirmaZrodlo", (program / "biuroA" / ".." / "biuroA" / "Kowalski.zip").string());
    EXPECT_EQ(KatalogiProgramu::archiwum("Dzienne"), foldery[0]);
    ZmiennePubliczne::usun("gFirma");
    ZmiennePubliczne::usun("gFirmaZrodlo");
}

// The folder of the hand-made backup used last is remembered for each office company apart.
TEST_F(Kopia, EachOfficeCompanysHandMadeBackupGoesToItsOwnFolder)
{
    const auto pole = [](const std::shared_ptr<BackUp>& b) {
        return b->okno()->findChild<QLineEdit*>("katalog")->text().toStdString();
    };
    const auto firma = [&](const std::string& nazwa) {
        firmaBiura(program, nazwa);
        ZmiennePubliczne::ustaw("gFirmaZrodlo", (program / "Biuro" / (nazwa + ".zip")).string());
        zapisz(program / "BiuroLokalne" / nazwa / "2025" / "FIRMA.DBF", tabelaFirmy(nazwa, ""));
    };
    // Alfa's backup goes to a folder the user picked.
    firma("Alfa");
    const std::string alfy = (program / "Pendrive" / "Alfa").string();
    {
        auto b = BackUp::nowe();
        EXPECT_EQ(pole(b), KatalogiProgramu::archiwum("Kopie"));
        EXPECT_FALSE(b->wykonajKopie(alfy, "zip").empty());
        b->okno()->close();
    }
    // Beta's window offers Beta's own folder, and Beta's backup goes there.
    firma("Beta");
    {
        auto b = BackUp::nowe();
        const std::string bety = pole(b);
        EXPECT_EQ(bety, KatalogiProgramu::archiwum("Kopie"));
        const std::string plik = b->wykonajKopie(bety, "zip");
        EXPECT_EQ(fs::path(plik).parent_path().string(), bety);
        EXPECT_EQ(FirmaWKopii::zArchiwum(plik)->nazwa, "Beta");
        b->okno()->close();
    }
    // Alfa's is still where Alfa's backup went.
    firma("Alfa");
    {
        auto b = BackUp::nowe();
        EXPECT_EQ(pole(b), alfy);
        b->okno()->close();
    }
    ZmiennePubliczne::usun("gFirma");
    ZmiennePubliczne::usun("gFirmaZrodlo");
}

TEST_F(Kopia, ARestoreKilledInOfficeModeLeavesNothingForTheServersDataToMergeWith)
{
    struct Zabity {};
    // The office archive of the company, as the server has it.
    const fs::path zrodlo = program / "zrodlo";
    zapisz(zrodlo / "2025" / "FIRMA.DBF", firma2023());
    zapisz(zrodlo / "2025" / "DZIENNIK.DBF", "serwer");
    fs::create_directories(program / "Biuro");
    ZIP(program / "Biuro" / "Firma.zip", zrodlo, FormatArchiwum::Zip);
    std::map<std::string, std::string> naSerwerze = zawartoscFolderu(zrodlo);
    const fs::path kopiaRobocza = program / "BiuroLokalne" / "Firma";
    const auto obokKopii = [&] {
        std::vector<std::string> w;
        for (const auto& e : fs::directory_iterator(kopiaRobocza.parent_path()))
            // The holds of the copy and of its archive on this computer are lock files that stay; the
            // records of the archive the copy came from stay with it.
            if (e.path().filename() != "Firma" && e.path().extension() != ".uzywana" &&
                e.path().filename() != ".Firma.zrodlo" && e.path().filename() != ".Firma.archiwum-sql")
                w.push_back(e.path().filename().string());
        return w;
    };

    struct Przypadek {
        const char* zabityPrzy; // the step of the restore the run is killed at
        QString przycisk;       // the answer at the next check-out
        const char* dziennik;   // the journal the data root holds afterwards
    };
    const Przypadek przypadki[] = {
        {"rozpakowane", "Dane z serwera", "serwer"},
        {"wyprowadz", "Dane z serwera", "serwer"},
        {"wprowadz", "Dane z serwera", "serwer"},
        {"porzadki", "Dane z serwera", "serwer"},
        // The local data: the restore is undone, or completed from the archive.
        {"wyprowadz", "Dane lokalne", "lokalne 2"},
        {"wprowadz", "Dane lokalne", "lokalne 1"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.zabityPrzy) + ", " + p.przycisk.toStdString());
        Biuro::resetuj();
        fs::remove_all(program / "BiuroLokalne");
        fs::remove_all(program / "Archiwum");
        fs::remove(program / "Biuro" / "Firma.lck");
        Biuro::checkOut("Firma.zip", false);
        firmaBiura(program, "Firma");
        // The user works, a daily archive is made, and the user works on.
        zapisz(kopiaRobocza / "2025" / "DZIENNIK.DBF", "lokalne 1");
        zapisz(kopiaRobocza / "2025" / "NOWA.DBF", "lokalne 1");
        const std::string dzienne = AutomatycznaArchiwizacja::archiwumDzienne();
        zapisz(kopiaRobocza / "2025" / "DZIENNIK.DBF", "lokalne 2");
        zapisz(kopiaRobocza / "Dokumenty" / "tylko-lokalnie.txt", "lokalne 2");
        // The restore of that archive is killed at the step.
        BackDown::ustawPunktKontrolny([&](const std::string& punkt) {
            if (punkt == p.zabityPrzy) throw Zabity{};
        });
        {
            auto b = BackDown::nowe();
            Rozmowy rozmowy;
            EXPECT_THROW(b->przywroc(dzienne), Zabity);
            BackDown::ustawPunktKontrolny({});
            zamknij(b);
        }
        ASSERT_FALSE(obokKopii().empty());

        // The next start: the check-out, then the completion of what a killed run left.
        PULAZBIOROW().zamknijWszystkie();
        Biuro::resetuj();
        ZmiennePubliczne::ustaw("gFirma", "");
        odpowiedzOknu(p.przycisk);
        {
            // The killed run's lock is still there.
            const auto zabitego = LockFile::load((program / "Biuro" / "Firma.lck").string());
            ASSERT_TRUE(zabitego.has_value());
            testy::SkryptowanyRozmowca rozmowca;
            rozmowca.oczekuj(RodzajKomunikatu::PytanieNaCzas,
                             "Dane firmy \"Firma\" zostały już otwarte na komputerze \"" + zabitego->host +
                                 "\".\r\nDane wprowadzone na innym komputerze, a nie zatwierdzone mogą zostać "
                                 "utracone.\r\nCzy mimo to chcesz otworzyć firmę?",
                             true);
            Biuro::checkOut("Firma.zip", false);
        }
        firmaBiura(program, "Firma");
        Rozmowy rozmowy;
        const bool dokonczone = BackDown::dokonczPrzerwane();
        const auto po = zawartoscFolderu(kopiaRobocza);
        EXPECT_EQ(po.count("2025/DZIENNIK.DBF") ? po.at("2025/DZIENNIK.DBF") : "(brak)", p.dziennik);
        if (p.przycisk == "Dane z serwera") {
            // The server's data, exactly: nothing of the killed restore or the old local data.
            EXPECT_FALSE(dokonczone);
            EXPECT_TRUE(rozmowy.pokazane.empty());
            EXPECT_EQ(po, naSerwerze);
        } else {
            EXPECT_TRUE(dokonczone);
            EXPECT_EQ(rozmowy.pokazane.size(), 1u);
        }
        EXPECT_TRUE(obokKopii().empty()) << testing::PrintToString(obokKopii());
    }
    Biuro::resetuj();
    ZmiennePubliczne::usun("gFirma");
    ZmiennePubliczne::usun("gFirmaZrodlo");
}

// An office company whose working copy's company table was damaged during the run: another
// company's backup is refused and the check-in then keeps the office archive the company's (the
// copy, whose company cannot be named, stays on this computer); the company's own backup restores
// over the damage, and the check-in takes it back into the office archive.
TEST_F(Kopia, AnOfficeArchiveStaysItsCompanysWhateverBecomesOfTheWorkingCopysCompanyTable)
{
    const std::string kwiatek = tabelaFirmy("Kwiatek", "1234563218");
    const std::string inna = tabelaFirmy("INNA", "525-000-00-09");
    const fs::path zrodlo = program / "zrodlo";
    zapisz(zrodlo / "2025" / "FIRMA.DBF", kwiatek);
    zapisz(zrodlo / "2025" / "DZIENNIK.DBF", "serwer");
    fs::create_directories(program / "Biuro");
    const fs::path biuroKwiatka = program / "Biuro" / "Kwiatek.zip";
    ZIP(biuroKwiatka, zrodlo, FormatArchiwum::Zip);
    const auto kopiaFirmy = [&](const std::string& firma) {
        return kopiaZWpisami(program / "przywracane.zip", {{"2025/FIRMA.DBF", firma}, {"2025/Notatka.txt", "z kopii"}});
    };
    const fs::path kopiaRobocza = program / "BiuroLokalne" / "Kwiatek";
    const fs::path obok = program / "obok";
    for (const auto& u : uszkodzeniaFirmy(kwiatek)) {
        SCOPED_TRACE(u.opis);
        Biuro::resetuj();
        fs::remove_all(program / "BiuroLokalne");
        fs::remove(program / "Biuro" / "Kwiatek.lck");
        fs::remove_all(obok);
        fs::create_directories(obok);
        ZmiennePubliczne::ustaw("gFirma", "");
        Biuro::checkOut("Kwiatek.zip", false);
        firmaBiura(program, "Kwiatek");
        zapisz(kopiaRobocza / "2025" / "DZIENNIK.DBF", "praca");
        u.zrob(kopiaRobocza / "2025", obok);
        const std::string przed = czytaj(biuroKwiatka);
        {
            const auto w = przywrocZOdpowiedzia(kopiaFirmy(inna), false);
            EXPECT_FALSE(w.wykonane);
            EXPECT_EQ(w.niepowodzenia.size(), 1u);
        }
        {
            Rozmowy rozmowy;
            Biuro::checkIn();
            ASSERT_EQ(rozmowy.niepowodzenia().size(), 1u);
            EXPECT_EQ(rozmowy.niepowodzenia()[0].rfind("Nie można ustalić, której firmy dane są na tym komputerze", 0),
                      0u)
                << rozmowy.niepowodzenia()[0];
        }
        EXPECT_EQ(czytaj(biuroKwiatka), przed);
        EXPECT_EQ(FirmaWKopii::zArchiwum(biuroKwiatka)->opis(), "Kwiatek, NIP 1234563218");
        EXPECT_EQ(czytaj(kopiaRobocza / "2025" / "DZIENNIK.DBF"), "praca");

        // The company's own backup restores over the damage in the same run; the check-in takes it.
        {
            const auto w = przywrocZOdpowiedzia(kopiaFirmy(kwiatek), false);
            EXPECT_TRUE(w.wykonane);
            EXPECT_TRUE(w.niepowodzenia.empty()) << testing::PrintToString(w.niepowodzenia);
        }
        firmaBiura(program, "Kwiatek");
        {
            Rozmowy rozmowy;
            PULAZBIOROW().zamknijWszystkie();
            Biuro::checkIn();
            EXPECT_TRUE(rozmowy.niepowodzenia().empty()) << testing::PrintToString(rozmowy.niepowodzenia());
        }
        EXPECT_FALSE(fs::exists(kopiaRobocza));
        EXPECT_EQ(FirmaWKopii::zArchiwum(biuroKwiatka)->opis(), "Kwiatek, NIP 1234563218");
        const auto wpisy = TESTZIP(biuroKwiatka);
        EXPECT_NE(std::find(wpisy.begin(), wpisy.end(), "2025/Notatka.txt"), wpisy.end());
    }
    Biuro::resetuj();
    ZmiennePubliczne::usun("gFirma");
    ZmiennePubliczne::usun("gFirmaZrodlo");
}

TEST_F(Kopia, TheCompanyOfABackupIsTheNewestYearsAndAnythingElseNamesNone)
{
    const std::string kwiatek = tabelaFirmy("", "123-456-32-18", "Kwiaciarnia Kwiatek");
    std::string usuniety = kwiatek;
    usuniety[static_cast<unsigned char>(usuniety[8]) | static_cast<unsigned char>(usuniety[9]) << 8] = '*';
    struct Przypadek {
        const char* opis;
        std::string tabela;
        std::optional<std::string> firma;
    };
    const Przypadek przypadki[] = {
        {"the full name when the short one is empty", kwiatek, "Kwiaciarnia Kwiatek, NIP 123-456-32-18"},
        {"Polish letters", tabelaFirmy("Żółw Łódź", "525"), "Żółw Łódź, NIP 525"},
        {"the only row deleted", usuniety, std::nullopt},
        {"no name and no NIP", tabelaFirmy("", ""), std::nullopt},
        {"a header cut short", kwiatek.substr(0, 40), std::nullopt},
        {"no table at all", "firma 2023", std::nullopt},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const auto f = FirmaWKopii::zTabeli(p.tabela);
        EXPECT_EQ(f ? std::optional<std::string>(f->opis()) : std::nullopt, p.firma);
    }
    // From an archive of either format: the newest year's table, whatever else the archive holds.
    const fs::path zrodlo = program / "zrodlo";
    zapisz(zrodlo / "2019" / "FIRMA.DBF", tabelaFirmy("Stara", "1"));
    zapisz(zrodlo / "2023" / "firma.dbf", tabelaFirmy("Nowa", "2"));
    zapisz(zrodlo / "2023" / "ST" / "FIRMA.DBF", tabelaFirmy("Głębiej", "3"));
    zapisz(zrodlo / "Tabele" / "FIRMA.DBF", tabelaFirmy("Tabele", "4"));
    for (const char* format : {"zip", "7z"}) {
        const fs::path a = program / (std::string("a.") + format);
        ZIP(a, zrodlo, formatArchiwum(format));
        const auto f = FirmaWKopii::zArchiwum(a);
        ASSERT_TRUE(f.has_value()) << format;
        EXPECT_EQ(f->opis(), "Nowa, NIP 2") << format;
    }
    // The same company only by a valid Polish NIP on both sides; a name proves nothing, and a side
    // without one (blank, foreign, a placeholder, a wrong check digit) is neither the same company
    // nor proved another, even when both sides hold the same such number.
    struct Para {
        FirmaWKopii a, b;
        bool taSama, inna;
    };
    const Para pary[] = {
        {{"A", "PL 123-456-32-18"}, {"B", "1234563218"}, true, false},
        {{"A", "123-456-32-18"}, {"A", "526-104-08-28"}, false, true},
        {{"A", "CZ1234563218"}, {"A", "1234563218"}, false, false},
        {{"A", "CZ7740001454"}, {"A", "7740001454"}, false, false},
        {{"A", "CZ7740001454"}, {"A", "CZ7740001454"}, false, false},
        {{"A", "0000000000"}, {"A", "0000000000"}, false, false},
        {{"A", "000-000-00-00"}, {"A", "1234563218"}, false, false},
        {{"A", "9999999999"}, {"A", "9999999999"}, false, false},
        {{"A", "1234563219"}, {"A", "1234563219"}, false, false},
        {{"A", "1234563219"}, {"A", "1234563218"}, false, false},
        {{"A", "12345632180"}, {"A", "12345632180"}, false, false},
        {{"A", "123456321"}, {"A", "123456321"}, false, false},
        {{"A", "1234563218 x"}, {"A", "1234563218"}, false, false},
        {{" kwiatek ", ""}, {"KWIATEK", "525"}, false, false},
        {{"Kwiatek", "525"}, {"Kwiatek", "brak"}, false, false},
        {{"Kwiatek", ""}, {"Kwiatek", ""}, false, false},
        {{"Kwiatek", ""}, {"Bratek", ""}, false, false},
    };
    for (const auto& p : pary) {
        SCOPED_TRACE(p.a.opis() + " / " + p.b.opis());
        EXPECT_EQ(p.a.taSama(p.b), p.taSama);
        EXPECT_EQ(p.b.taSama(p.a), p.taSama);
        EXPECT_EQ(p.a.inna(p.b), p.inna);
        EXPECT_EQ(p.b.inna(p.a), p.inna);
    }
    EXPECT_EQ((FirmaWKopii{"Kwiatek", " "}.opis()), "Kwiatek, bez numeru NIP");
}

} // namespace testy_kopia_i_przywracanie

namespace testy_kopia_i_przywracanie {

// Every pair of a current company table (whole, with a blank NIP, or damaged in any way) and an
// archive's (the same NIP, the same name under another NIP or none, no company at all), in
// ordinary mode and against every state of the office archive: the data are replaced without a
// question only when the NIP of both sides is read and the same. Otherwise ordinary mode asks once,
// naming both sides as far as they are known ("Nie" keeps every byte), and office mode refuses.
TEST_F(Kopia, NoCompanyIsReplacedUnlessItsNipIsProvedOnBothSidesOrTheUserAgrees)
{
    const std::string kwiatek = tabelaFirmy("Kwiatek", "1234563218");
    const std::string naglowek = kwiatek.substr(0, jx::testy::dlugoscNaglowka(kwiatek));
    struct Firma {
        const char* opis;
        std::optional<std::string> tabela; // none: no FIRMA.DBF at all
        std::string nip;                   // the NIP's digits it is proved by ("" none)
        std::string nazwa;                 // how a message names it ("" no company)
    };
    const Firma archiwa[] = {
        {"the same NIP under another name", tabelaFirmy("Kwiatek po zmianie", "PL 123-456-32-18"), "1234563218",
         "Kwiatek po zmianie, NIP PL 123-456-32-18"},
        {"the same name under another NIP", tabelaFirmy("Kwiatek", "5261040828"), "5261040828",
         "Kwiatek, NIP 5261040828"},
        {"the same name without a NIP", tabelaFirmy("Kwiatek", ""), "", "Kwiatek, bez numeru NIP"},
        {"the same name with a NIP without digits", tabelaFirmy("Kwiatek", "brak"), "", "Kwiatek, bez numeru NIP"},
        {"the same digits behind a foreign prefix", tabelaFirmy("Kwiatek", "CZ1234563218"), "",
         "Kwiatek, NIP CZ1234563218"},
        {"a placeholder NIP", tabelaFirmy("Kwiatek", "0000000000"), "", "Kwiatek, NIP 0000000000"},
        {"a NIP with a wrong check digit", tabelaFirmy("Kwiatek", "1234563219"), "", "Kwiatek, NIP 1234563219"},
        {"no company table", std::nullopt, "", ""},
        {"the company table cut after its header", naglowek, "", ""},
        {"name and NIP blank", tabelaFirmy("", ""), "", ""},
    };
    struct Biuro {
        const char* opis;
        bool biuro;
        std::function<fs::path()> archiwum; // gFirmaZrodlo
        std::string nip;                    // the office company's NIP as its archive gives it
    };
    const auto biuroZ = [&](const std::optional<std::string>& firma) {
        const fs::path z = program / "serwer-biura";
        fs::remove_all(z);
        zapisz(z / "2024" / "DZIENNIK.DBF", "serwer");
        if (firma) zapisz(z / "2024" / "FIRMA.DBF", *firma);
        const fs::path a = program / "biuro" / "Kwiatek.zip";
        fs::create_directories(a.parent_path());
        fs::remove(a);
        ZIP(a, z, FormatArchiwum::Zip);
        return a;
    };
    const Biuro tryby[] = {
        {"ordinary mode", false, [] { return fs::path(); }, ""},
        {"office, its archive names the company", true, [&] { return biuroZ(kwiatek); }, "1234563218"},
        {"office, its archive's company table cut", true, [&] { return biuroZ(naglowek); }, ""},
        {"office, its archive without a company table", true, [&] { return biuroZ(std::nullopt); }, ""},
        {"office, its archive damaged", true,
         [&] {
             const fs::path a = biuroZ(kwiatek);
             fs::resize_file(a, fs::file_size(a) - 30);
             return a;
         },
         ""},
    };
    // The current year's company table: whole, without a NIP, or damaged in each way.
    struct Biezaca {
        std::string opis;
        std::function<void(const fs::path& rok, const fs::path& obok)> zrob;
        std::string nip, nazwa;
    };
    std::vector<Biezaca> biezace{
        {"whole", [](const fs::path&, const fs::path&) {}, "1234563218", "Kwiatek, NIP 1234563218"},
        {"without a NIP",
         [](const fs::path& rok, const fs::path&) { zapisz(rok / "FIRMA.DBF", tabelaFirmy("Kwiatek", "")); }, "",
         "Kwiatek, bez numeru NIP"},
        {"with the archive's placeholder NIP",
         [](const fs::path& rok, const fs::path&) { zapisz(rok / "FIRMA.DBF", tabelaFirmy("Kwiatek", "0000000000")); },
         "", "Kwiatek, NIP 0000000000"},
        {"with the archive's wrong check digit",
         [](const fs::path& rok, const fs::path&) { zapisz(rok / "FIRMA.DBF", tabelaFirmy("Kwiatek", "1234563219")); },
         "", "Kwiatek, NIP 1234563219"},
        {"with the archive's foreign number",
         [](const fs::path& rok, const fs::path&) {
             zapisz(rok / "FIRMA.DBF", tabelaFirmy("Kwiatek", "CZ1234563218"));
         },
         "", "Kwiatek, NIP CZ1234563218"},
    };
    for (const auto& u : uszkodzeniaFirmy(kwiatek))
        biezace.push_back({u.opis, u.zrob, "", ""});
    const fs::path obok = program / "obok";
    int przypadki = 0;
    for (const auto& t : tryby) {
        const fs::path biuro = t.archiwum();
        for (std::size_t i = 0; i < biezace.size(); ++i) {
            const auto& b = biezace[i];
            for (const auto& a : archiwa) {
                for (const bool tak : {false, true}) {
                    // Every damage against ordinary mode's "Nie" and the readable office archive;
                    // a few against the rest (a restore that is made takes its time).
                    const bool pelny = !tak && (!t.biuro || !t.nip.empty());
                    if ((tak && t.biuro) || (!pelny && i >= 7)) continue;
                    SCOPED_TRACE(std::string(t.opis) + "; current: " + b.opis + "; archive: " + a.opis +
                                 (tak ? "; Tak" : ""));
                    ++przypadki;
                    PULAZBIOROW().zamknijWszystkie();
                    fs::remove_all(korzen);
                    fs::remove_all(obok);
                    fs::create_directories(obok);
                    plik("Kontrola.dbf", "blokada tego przebiegu");
                    plik("2024/FIRMA.DBF", kwiatek);
                    plik("2024/DZIENNIK.DBF", "praca 2024");
                    b.zrob(korzen / "2024", obok);
                    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
                    ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + "/2024/");
                    ZmiennePubliczne::ustaw("gFirma", t.biuro ? "Kwiatek" : "");
                    ZmiennePubliczne::ustaw("gFirmaZrodlo", biuro.string());
                    std::vector<std::pair<std::string, std::string>> wpisy{{"2024/Notatka.txt", "z archiwum"}};
                    if (a.tabela) wpisy.push_back({"2024/FIRMA.DBF", *a.tabela});
                    const auto przed = stanFolderu(korzen);
                    const auto w = przywrocZOdpowiedzia(kopiaZWpisami(program / "przywracane.zip", wpisy), tak);
                    // The office company: its archive's, else the working copy's; a name proves none.
                    const std::string wzor = t.biuro && !t.nip.empty() ? t.nip : b.nip;
                    const bool dowiedziona = !wzor.empty() && wzor == a.nip;
                    if (!a.tabela) {
                        // Without a year's company table it is no backup of this program.
                        EXPECT_FALSE(w.wykonane);
                        EXPECT_TRUE(w.pytania.empty()) << testing::PrintToString(w.pytania);
                        EXPECT_EQ(w.niepowodzenia, std::vector<std::string>{
                                                       "Wybrany plik nie jest kopią bezpieczeństwa danych programu."});
                    } else if (dowiedziona) {
                        EXPECT_TRUE(w.wykonane);
                        EXPECT_TRUE(w.pytania.empty()) << testing::PrintToString(w.pytania);
                        EXPECT_TRUE(w.niepowodzenia.empty()) << testing::PrintToString(w.niepowodzenia);
                    } else if (t.biuro) {
                        EXPECT_FALSE(w.wykonane);
                        EXPECT_TRUE(w.pytania.empty()) << testing::PrintToString(w.pytania);
                        ASSERT_EQ(w.niepowodzenia.size(), 1u);
                        if (!a.nazwa.empty()) {
                            EXPECT_NE(w.niepowodzenia[0].find(a.nazwa), std::string::npos);
                        }
                        EXPECT_NE(w.niepowodzenia[0].find("Dane programu nie zostały zmienione."), std::string::npos);
                    } else {
                        EXPECT_EQ(w.wykonane, tak);
                        ASSERT_EQ(w.pytania.size(), 1u) << testing::PrintToString(w.pytania);
                        // Both sides as far as they are known.
                        if (!a.nazwa.empty()) {
                            EXPECT_NE(w.pytania[0].find(a.nazwa), std::string::npos) << w.pytania[0];
                        }
                        if (!b.nazwa.empty()) {
                            EXPECT_NE(w.pytania[0].find(b.nazwa), std::string::npos) << w.pytania[0];
                        }
                        EXPECT_TRUE(w.niepowodzenia.empty()) << testing::PrintToString(w.niepowodzenia);
                    }
                    if (w.wykonane) {
                        EXPECT_EQ(czytaj(korzen / "2024" / "Notatka.txt"), "z archiwum");
                    } else {
                        EXPECT_EQ(stanFolderu(korzen), przed);
                    }
                    EXPECT_TRUE(obokKorzenia().empty());
                }
            }
        }
    }
    EXPECT_GE(przypadki, 300);
    ZmiennePubliczne::usun("gFirma");
    ZmiennePubliczne::usun("gFirmaZrodlo");
}

} // namespace testy_kopia_i_przywracanie

namespace testy_kopia_i_przywracanie {

// A backup carrying a table's record journal (an older version packed it beside its table) is
// refused with its reason before anything of the data root moves: unpacked without it, the record
// the journal held would come back torn.
TEST_F(Kopia, ABackupCarryingARecordJournalIsRefusedAndTheDataStay)
{
    daneFirmy();
    plik("2024/FIRMA.DBF", tabelaFirmy("Kwiatek", "1234563218"));
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + "/2024/");
    const auto przed = stanFolderu(korzen);
    for (const char* tryb : {"", "Kwiatek"}) {
        SCOPED_TRACE(*tryb ? "office mode" : "ordinary mode");
        ZmiennePubliczne::ustaw("gFirma", tryb);
        ZmiennePubliczne::ustaw("gFirmaZrodlo", *tryb ? biuroKwiatka(program).string() : std::string());
        const fs::path a = kopiaZWpisami(program / "z-dziennikiem.zip",
                                         {{"2024/FIRMA.DBF", tabelaFirmy("Kwiatek", "1234563218")},
                                          {"2024/WERSJE.DBF", "wersje z rekordem 5 w połowie"},
                                          {"2024/WERSJE.JXR", std::string("JXREDO\0\2", 8) + "rekord 5"}});
        const auto w = przywrocZOdpowiedzia(a, true);
        EXPECT_FALSE(w.wykonane);
        EXPECT_TRUE(w.pytania.empty());
        EXPECT_EQ(w.niepowodzenia,
                  std::vector<std::string>{
                      "Nie można przywrócić kopii bezpieczeństwa z pliku \"" + a.string() +
                      "\".\r\n\r\nArchiwum zawiera dziennik zapisów tabeli: 2024/WERSJE.JXR. Zapis tej tabeli mógł "
                      "zostać przerwany przed utworzeniem archiwum, a dziennika nie można zastosować do tabeli "
                      "rozpakowanej z archiwum, więc jej dane mogłyby zostać odtworzone niekompletne.\r\n\r\nDane "
                      "programu nie zostały zmienione."});
        EXPECT_EQ(stanFolderu(korzen), przed);
        EXPECT_TRUE(obokKorzenia().empty());
    }
    ZmiennePubliczne::usun("gFirma");
    ZmiennePubliczne::usun("gFirmaZrodlo");
}

} // namespace testy_kopia_i_przywracanie

namespace testy_kopia_i_przywracanie {

// The archive's newest year proves the company by its NIP; its other year holds books whose
// company table is damaged in each way a table can name no company. That year replaces the data
// root's only when the user agrees (asked naming both sides, "Nie" keeping every byte), and never in
// office mode.
TEST_F(Kopia, AnArchivesYearWhoseCompanyCannotBeReadReplacesNothingUnasked)
{
    const std::string kwiatek = tabelaFirmy("Kwiatek", "1234563218");
    const std::size_t naglowek = jx::testy::dlugoscNaglowka(kwiatek);
    const std::string obca = tabelaFirmy("OBCA", "5260250274");
    struct Uszkodzenie {
        const char* opis;
        std::optional<std::string> tabela; // none: the year has no company table
    };
    std::string zero = obca.substr(0, jx::testy::dlugoscNaglowka(obca)) + '\x1A';
    zero[4] = zero[5] = zero[6] = zero[7] = '\0';
    std::string usuniety = obca;
    usuniety[jx::testy::dlugoscNaglowka(obca)] = '*';
    const Uszkodzenie uszkodzenia[] = {
        {"cut after its header", obca.substr(0, jx::testy::dlugoscNaglowka(obca))},
        {"missing", std::nullopt},
        {"a record count of 0", zero},
        {"name and NIP blank", tabelaFirmy("", "")},
        {"its only row deleted", usuniety},
    };
    ASSERT_GT(naglowek, 0u);
    const fs::path biuro = biuroKwiatka(program);
    for (const bool wBiurze : {false, true}) {
        for (const auto& u : uszkodzenia) {
            for (const bool tak : {false, true}) {
                if (tak && wBiurze) continue;
                SCOPED_TRACE(std::string(wBiurze ? "office mode; " : "ordinary mode; ") + u.opis +
                             (tak ? "; Tak" : ""));
                PULAZBIOROW().zamknijWszystkie();
                fs::remove_all(korzen);
                plik("Kontrola.dbf", "blokada tego przebiegu");
                plik("2024/FIRMA.DBF", kwiatek);
                plik("2023/FIRMA.DBF", kwiatek);
                plik("2023/DZIENNIK.DBF", "księgi Kwiatka 2023");
                ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
                ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + "/2024/");
                ZmiennePubliczne::ustaw("gFirma", wBiurze ? "Kwiatek" : "");
                ZmiennePubliczne::ustaw("gFirmaZrodlo", wBiurze ? biuro.string() : "");
                std::vector<std::pair<std::string, std::string>> wpisy{{"2024/FIRMA.DBF", kwiatek},
                                                                       {"2024/Notatka.txt", "z archiwum"},
                                                                       {"2023/DZIENNIK.DBF", "księgi innej firmy"}};
                if (u.tabela) wpisy.push_back({"2023/FIRMA.DBF", *u.tabela});
                const auto przed = stanFolderu(korzen);
                const auto w = przywrocZOdpowiedzia(kopiaZWpisami(program / "przywracane.zip", wpisy), tak);
                const std::string obieStrony = "Nie można ustalić, której firmy dane zawiera archiwum w roku 2023; "
                                               "bieżąca firma to Kwiatek, NIP 1234563218.";
                if (wBiurze) {
                    EXPECT_FALSE(w.wykonane);
                    EXPECT_TRUE(w.pytania.empty()) << testing::PrintToString(w.pytania);
                    ASSERT_EQ(w.niepowodzenia.size(), 1u) << testing::PrintToString(w.niepowodzenia);
                    EXPECT_NE(w.niepowodzenia[0].find("w roku 2023"), std::string::npos) << w.niepowodzenia[0];
                    EXPECT_NE(w.niepowodzenia[0].find("Kwiatek, NIP 1234563218"), std::string::npos);
                    EXPECT_NE(w.niepowodzenia[0].find("Dane programu nie zostały zmienione."), std::string::npos);
                } else {
                    EXPECT_EQ(w.wykonane, tak);
                    EXPECT_EQ(w.pytania, std::vector<std::string>{obieStrony + " Czy na pewno zastąpić dane?"});
                    EXPECT_TRUE(w.niepowodzenia.empty()) << testing::PrintToString(w.niepowodzenia);
                }
                if (w.wykonane) {
                    EXPECT_EQ(czytaj(korzen / "2023" / "DZIENNIK.DBF"), "księgi innej firmy");
                } else {
                    EXPECT_EQ(stanFolderu(korzen), przed);
                }
                EXPECT_TRUE(obokKorzenia().empty());
            }
        }
    }
    ZmiennePubliczne::usun("gFirma");
    ZmiennePubliczne::usun("gFirmaZrodlo");
}

} // namespace testy_kopia_i_przywracanie
