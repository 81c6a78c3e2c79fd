// The year roll-over on both storage modes, in table files and with the year tables kept on a
// real PostgreSQL server (the throw-away cluster of the SQL tests): the new year holds what
// the base year carries, as the program reads it, and a roll-over that stops leaves nothing
// of itself behind, so that the next one gives the same year.
#include "Indeksowanie.h"
#include "NowyRok.h"

#include "Aplikacja.h"
#include "BezZapisu.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "KorzenDanych.h"
#include "ObszarRoboczy.h"
#include "PlikiTestow.h"
#include "PolaczenieSql.h"
#include "PrzeniesienieDanychFirmy.h"
#include "RokWolnyPodczasKomunikatu.h"
#include "SekcjaSieciowa.h"
#include "SerwerSqlTestowy.h"
#include "SilnikTabeli.h"
#include "SqlManager.h"
#include "TabelaDbf.h"
#include "TabeleRoku.h"
#include "Tekst.h"
#include "ZapisujacyRozmowca.h"
#include "WarstwaBazy.h"
#include "Zbiory.h"
#include "ZnacznikRoku.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <tuple>

#include <sys/wait.h>
#include <unistd.h>

namespace testy_nowy_rok_sql {

using namespace jx;
namespace fs = std::filesystem;
using Z = ZmiennePubliczne;

namespace {

constexpr long ID_FIRMY = 3;
// The tax number of the company's row, carried into the new year.
constexpr const char* NIP_FIRMY = "1234563218";
// The year tables the server keeps in the server mode: the carried ones, the trips the
// registers are carried with, and one that the new year gets empty.
const std::vector<std::string> TABELE_SERWERA = {"FIRMA",     "EWID",    "KONTA",  "WSPOLNIK",
                                                 "PRZEJAZEW", "PRZEJAZ", "INWENT", "DZIENNIK", "SRODKI"};

enum class Tryb { Pliki, Serwer };

std::string nazwaTrybu(const ::testing::TestParamInfo<Tryb>& i)
{
    return i.param == Tryb::Pliki ? "Pliki" : "Serwer";
}

using testy::Zapisujacy;

class RokNaObuTrybach : public testy::KorzenDanych, public ::testing::WithParamInterface<Tryb> {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        if (serwerowy()) WYMAGA_SERWERA_SQL();
        SekcjaSieciowa::ustawKatalog(korzen.string());
        NowyRok::ustawEdytorFirmy([](const std::string&, long) -> QWidget* { return nullptr; });
        rokBazowy();
        PULAZBIOROW().zamknijWszystkie();
        if (serwerowy()) {
            opcje = testy::SerwerSqlTestowy::opcjeSerwera();
            zarejestrujSqlManager(); // as the program's start-up does
            menedzer = std::make_shared<SqlManager>();
            Z::ustaw("oSqlManager", ObiektPtr(menedzer));
            ASSERT_EQ(menedzer->Connect(true), "");
            usunTabeleSerwera();
            testy::nadajNumerFirmyTestowej(korzen.string(), ID_FIRMY);
            ASSERT_TRUE(menedzer->updateSQL(true, TABELE_SERWERA)) << menedzer->ostatniBlad;
            menedzer->save();
        }
        usunRok(2025);
        // The program as it works after its start: the statutory tables completed, which the
        // partners' contributions of the new year are computed from.
        Zapisujacy rozmowca;
        Indeksowanie::nowe({}, {}, {}, true);
        ASSERT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
        PULAZBIOROW().zamknijWszystkie();
    }

    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        XDLRESETLAZY();
        if (serwerowy()) {
            if (!PolaczenieSql::biezace().polaczone()) PolaczenieSql::biezace().polacz(ustawieniaSqlZOpcji());
            if (PolaczenieSql::biezace().polaczone()) usunTabeleSerwera();
            PolaczenieSql::biezace().rozlacz();
            ustawWyborSilnika(nullptr);
        }
        NowyRok::ustawEdytorFirmy({});
        SekcjaSieciowa::ustawKatalog("");
        Z::usun("MiesiacKsiegowy");
        for (const char* nazwa : {"oFirma", "oUstawieniaFirmy", "Firma", "FirmaPelna", "RodzajDzialalnosci", "Ryczalt",
                                  "WVat", "RejestryNVat", "Vat_Kw", "Vat_UE_Kw", "Ryczalt_KW"})
            Z::usun(nazwa);
        KorzenDanych::TearDown();
    }

    bool serwerowy() const { return GetParam() == Tryb::Serwer; }

    static void usunTabeleSerwera()
    {
        for (const std::string& t : TABELE_SERWERA)
            PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS " + identyfikatorSql(t));
    }

    fs::path tabela(int rok, const std::string& t) const { return korzen / std::to_string(rok) / t; }

    // 2024: a company, two sub-registers, two accounts, two partners, an open trip register
    // with its trips, and a closing stock that counts.
    void rokBazowy()
    {
        using testy::dopiszWiersze;
        dopiszWiersze(tabela(2024, "FIRMA"), "FIRMA",
                      {{{"NAZWASKR", Wartosc("Piekarnia")},
                        {"NIP", Wartosc(NIP_FIRMY)},
                        {"M_KAS", Wartosc("NNNNNNNNNNNT")},
                        {"WVAT", Wartosc(true)}}});
        dopiszWiersze(tabela(2024, "EWID"), "EWID",
                      {{{"NR_EWID", Wartosc(1)}, {"OPIS", Wartosc("Sklep")}},
                       {{"NR_EWID", Wartosc(2)}, {"OPIS", Wartosc("Hurtownia")}}});
        dopiszWiersze(tabela(2024, "KONTA"), "KONTA", {{{"KSIEGA", Wartosc(7)}}, {{"KSIEGA", Wartosc(8)}}});
        dopiszWiersze(tabela(2024, "WSPOLNIK"), "WSPOLNIK",
                      {{{"NAZWISKO", Wartosc("Kowalski")}, {"UDZIAL12", Wartosc(60)}},
                       {{"NAZWISKO", Wartosc("Nowak")}, {"UDZIAL12", Wartosc(40)}}});
        dopiszWiersze(tabela(2024, "PRZEJAZEW"), "PRZEJAZEW",
                      {{{"NR_EW", Wartosc(1)}, {"RODZAJ", Wartosc(1)}, {"LICZNIK_S", Wartosc(1000)}}});
        dopiszWiersze(tabela(2024, "PRZEJAZ"), "PRZEJAZ",
                      {{{"NR_EW", Wartosc(1)}, {"DATA", Wartosc(Data(2024, 12, 20))}, {"LICZNIK_K", Wartosc(15300)}}});
        std::vector<testy::Wiersz> inwent(13);
        inwent[12] = {{"WARTOSC", Wartosc(5000.5)}, {"PODLEGA", Wartosc(true)}};
        dopiszWiersze(tabela(2024, "INWENT"), "INWENT", inwent);
        dopiszWiersze(tabela(2024, "DZIENNIK"), "DZIENNIK", {{{"ROK", Wartosc(2024)}}});
    }

    // The live rows of a year's table as the program reads them (by the year's path: the
    // file, or the server in the server mode).
    long wierszy(int rok, const std::string& t) const
    {
        long n = 0;
        KontekstZbioru k;
        if (!k.otworz(tabela(rok, t).string())) return -1;
        ObszarRoboczy& o = biezacyObszar();
        for (o.naPoczatek(); !o.eof(); o.pomin())
            ++n;
        return n;
    }

    // The server's rows of the company's year, per table kept there (empty in the file mode).
    std::map<std::string, long> wierszeSerwera(int rok) const
    {
        std::map<std::string, long> w;
        if (!serwerowy()) return w;
        for (const std::string& t : TABELE_SERWERA) {
            const WynikSql r =
                PolaczenieSql::biezace().wykonaj("SELECT count(*) FROM " + identyfikatorSql(t) +
                                                     " WHERE coalesce(firma_id, 0) = $1 AND coalesce(rok, 0) = $2",
                                                 {std::to_string(ID_FIRMY), std::to_string(rok)});
            if (const long n = std::stol(r.tekst(0, 0)); n > 0) w[t] = n;
        }
        return w;
    }

    // The year as the program reads it: every year table of the catalogue with each live row's
    // fields as text, and on the server the company's rows of the year per table.
    using StanRoku = std::map<std::string, std::vector<std::string>>;
    StanRoku stanRoku(int rok) const
    {
        StanRoku stan;
        for (const auto& t : Katalog::tabele()) {
            if (t.tymczasowa || t.pojedyncza) continue;
            KontekstZbioru k;
            if (!k.otworz(tabela(rok, t.nazwa).string())) {
                stan[t.nazwa].push_back("(brak tabeli)");
                continue;
            }
            ObszarRoboczy& o = biezacyObszar();
            for (o.naPoczatek(); !o.eof(); o.pomin()) {
                std::string w;
                for (const auto& pole : t.pola)
                    w += RTRIM(o.pole(pole.nazwa).jakoTekst()) + "|";
                stan[t.nazwa].push_back(w);
            }
        }
        for (const auto& [t, n] : wierszeSerwera(rok))
            stan["serwer " + t].push_back(std::to_string(n));
        return stan;
    }

    // The same year, or the first table in which the two differ.
    static ::testing::AssertionResult takiSam(const StanRoku& jest, const StanRoku& wzor)
    {
        if (jest == wzor) return ::testing::AssertionSuccess();
        std::set<std::string> tabele;
        for (const auto* s : {&jest, &wzor})
            for (const auto& [t, w] : *s)
                tabele.insert(t);
        for (const std::string& t : tabele) {
            const auto a = jest.count(t) ? jest.at(t) : std::vector<std::string>{};
            const auto b = wzor.count(t) ? wzor.at(t) : std::vector<std::string>{};
            if (a == b) continue;
            std::string opis = t + ": " + std::to_string(a.size()) + " wierszy, wzór " + std::to_string(b.size());
            for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
                if (a[i] != b[i]) {
                    opis += "; wiersz " + std::to_string(i + 1) + ": " + a[i].substr(0, 120) + " / wzór " +
                            b[i].substr(0, 120);
                    break;
                }
            return ::testing::AssertionFailure() << opis;
        }
        return ::testing::AssertionFailure();
    }

    // The year gone without a trace, on both sides: a fresh start for the next roll-over.
    void usunRok(int rok)
    {
        PULAZBIOROW().zamknijWszystkie();
        XDLRESETLAZY();
        TabelaDbf::zamknijNieuzywane();
        for (const fs::path& f : {korzen / std::to_string(rok), korzen / (std::to_string(rok) + ".nowy")})
            fs::remove_all(f);
        if (serwerowy())
            for (const std::string& t : TABELE_SERWERA)
                PolaczenieSql::biezace().wykonaj("DELETE FROM " + identyfikatorSql(t) + " WHERE rok = $1",
                                                 {std::to_string(rok)});
        // The program works in the base year again.
        Z::ustaw("RokKsiegowy", 2024);
        Z::ustaw("KatalogDanych", (korzen / "2024").string() + "/");
    }

    // What the data root holds beside the years: nothing that a roll-over left.
    std::vector<std::string> pozostalosci() const
    {
        std::vector<std::string> w;
        for (const auto& e : fs::directory_iterator(korzen)) {
            const std::string n = e.path().filename().string();
            if (n.find(".nowy") != std::string::npos || n.find(".usuwany") != std::string::npos) w.push_back(n);
            if (fs::exists(e.path() / "TWORZENIE ROKU.TXT")) w.push_back(n + "/TWORZENIE ROKU.TXT");
        }
        return w;
    }

    bool utworz(int rok, std::optional<int> bazowy, std::vector<std::string>& niepowodzenia)
    {
        PULAZBIOROW().zamknijWszystkie();
        Zapisujacy rozmowca;
        auto nowy = NowyRok::nowe();
        nowy->rok = rok;
        nowy->rokPoprzedni = bazowy;
        const bool zrobiony = nowy->utworz();
        niepowodzenia = rozmowca.niepowodzenia;
        PULAZBIOROW().zamknijWszystkie();
        return zrobiony;
    }

    std::shared_ptr<Opcje> opcje;
    std::shared_ptr<SqlManager> menedzer;
};

} // namespace

namespace {

// The closing stock-taking of the year saved as its window saves it: record 13 of the year's
// INWENT (by the year's path: the file, or the server in the server mode) under the table's lock,
// then carried into the next year when that one exists. What the carry told ("" for nothing).
std::string zapiszSpisZamkniecia(const fs::path& korzen, int rok, double wartosc, bool podlega)
{
    {
        KontekstZbioru k;
        if (!k.otworz((korzen / std::to_string(rok) / "INWENT").string())) return "nie otwarto spisu";
        ObszarRoboczy& o = biezacyObszar();
        FORCEFILELOCK();
        o.idzDo(13);
        o.ustawPole("WARTOSC", Wartosc(wartosc));
        o.ustawPole("PODLEGA", Wartosc(podlega));
        o.zapisz();
        FILEUNLOCK();
    }
    return PrzeniesienieDanychFirmy::przeniesStanZamkniecia(rok);
}

// A record of the year's INWENT written as the stock-taking window writes it, under the table's
// lock and nothing carried: the value and whether it counts.
bool zapiszSpis(const fs::path& korzen, int rok, int rekord, double wartosc, bool podlega)
{
    KontekstZbioru k;
    if (!k.otworz((korzen / std::to_string(rok) / "INWENT").string())) return false;
    ObszarRoboczy& o = biezacyObszar();
    FORCEFILELOCK();
    o.idzDo(rekord);
    o.ustawPole("WARTOSC", Wartosc(wartosc));
    o.ustawPole("PODLEGA", Wartosc(podlega));
    o.zapisz();
    FILEUNLOCK();
    return true;
}

// Record 1 of the year's INWENT as the program reads it: the value, whether it counts and
// whether it is the opening one.
std::tuple<double, bool, bool> otwarcie(const fs::path& korzen, int rok)
{
    KontekstZbioru k;
    if (!k.otworz((korzen / std::to_string(rok) / "INWENT").string())) return {-1, false, false};
    ObszarRoboczy& o = biezacyObszar();
    o.idzDo(1);
    return {o.pole("WARTOSC").jakoLiczba(), o.pole("PODLEGA").jakoLogiczna(), o.pole("PIERWSZA").jakoLogiczna()};
}

} // namespace

namespace {

// What a child process does with the data root: a roll-over of 2025 from 2024, or a start (the
// quick maintenance run), killing itself with SIGKILL at the given step (counted from 1) of
// the roll-over and its finishing; 0 never.
int wDziecku(const fs::path& program, bool serwer, const std::string& co, int zabijPrzy,
             const std::map<std::string, std::string>& srodowisko = {})
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const auto& [nazwa, wartosc] : srodowisko)
            ::setenv(nazwa.c_str(), wartosc.c_str(), 1);
        ::setenv("JX_NOWY_ROK_PROGRAM", program.c_str(), 1);
        ::setenv("JX_NOWY_ROK_TRYB", serwer ? "serwer" : "pliki", 1);
        ::setenv("JX_NOWY_ROK_CO", co.c_str(), 1);
        ::setenv("JX_NOWY_ROK_KROK", std::to_string(zabijPrzy).c_str(), 1);
        ::execl("/proc/self/exe", "nowy_rok", "--gtest_filter=NowyRokWDziecku.*", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int stan = 0;
    ::waitpid(pid, &stan, 0);
    return stan;
}

} // namespace

// 2025 from 2024: the company, its two sub-registers, two accounts and two partners are read
// in the new year as they were in the base year, the open trip register and the opening
// stock with them, and every other table is empty; on the server those are the year's rows.
TEST_P(RokNaObuTrybach, TheNewYearReadsTheCarriedRows)
{
    std::vector<std::string> niepowodzenia;
    ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
    EXPECT_TRUE(niepowodzenia.empty()) << niepowodzenia.front();

    const std::map<std::string, long> oczekiwane{{"FIRMA", 1},     {"EWID", 2},    {"KONTA", 2},   {"WSPOLNIK", 2},
                                                 {"PRZEJAZEW", 1}, {"PRZEJAZ", 0}, {"INWENT", 14}, {"DZIENNIK", 0}};
    for (const auto& [t, n] : oczekiwane)
        EXPECT_EQ(wierszy(2025, t), n) << t;
    if (serwerowy()) {
        std::map<std::string, long> naSerwerze = oczekiwane;
        std::erase_if(naSerwerze, [](const auto& w) { return w.second == 0; });
        EXPECT_EQ(wierszeSerwera(2025), naSerwerze);
    }
    const auto wspolnicy = testy::odczytaj(tabela(2025, "WSPOLNIK"), {"NAZWISKO", "UDZIAL01"});
    ASSERT_EQ(wspolnicy.size(), 2u);
    EXPECT_EQ(RTRIM(wspolnicy[0][0].jakoTekst()), "Kowalski");
    EXPECT_EQ(wspolnicy[0][1].jakoLiczba(), 60);
    const auto inwent = testy::odczytaj(tabela(2025, "INWENT"), {"WARTOSC", "PIERWSZA"});
    // Thirteen records and the one that records what was carried.
    ASSERT_EQ(inwent.size(), 14u);
    EXPECT_DOUBLE_EQ(inwent[0][0].jakoLiczba(), 5000.5);
    EXPECT_TRUE(inwent[0][1].jakoLogiczna());
    EXPECT_DOUBLE_EQ(inwent[13][0].jakoLiczba(), 5000.5);
    EXPECT_TRUE(inwent[13][1].jakoLogiczna());
    // the base year is as it was
    EXPECT_EQ(wierszy(2024, "FIRMA"), 1);
    EXPECT_EQ(wierszy(2024, "WSPOLNIK"), 2);
}

// A file named by the year where the finished year's folder goes: the roll-over says so and
// writes nothing. A file that appears there while the year is being built stops its rename: the
// year is taken back on both sides, also the rows the build sent to the server. Once the file
// is gone the roll-over gives the same year as one that never stopped.
TEST_P(RokNaObuTrybach, AFileNamedByTheYearStopsTheRollOverWithoutLeavingAnything)
{
    std::vector<std::string> niepowodzenia;
    ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
    const StanRoku wzor = stanRoku(2025);
    usunRok(2025);

    const fs::path plik = korzen / "2025";
    struct Przypadek {
        const char* opis;
        std::string krok; // the step at which the file appears; "" for one there from the start
        std::string komunikat;
    };
    const Przypadek przypadki[] = {
        {"a file from the start", "",
         "Nie można utworzyć danych dla roku 2025: w miejscu folderu " + plik.string() +
             " jest plik, a nie folder. Usuń lub przenieś ten plik i spróbuj ponownie."},
        {"a file made while the year is built", serwerowy() ? "zatwierdzone" : "proporcja VAT",
         "Nie można utworzyć danych dla roku 2025: nie udało się przenieść folderu " + (korzen / "2025.nowy").string() +
             " na miejsce roku: część ścieżki nie jest folderem."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (p.krok.empty()) testy::zapiszPlik(plik, "to nie jest rok");
        NowyRok::ustawPunktKontrolny([&](const std::string& krok) {
            if (krok == p.krok) testy::zapiszPlik(plik, "to nie jest rok");
        });
        EXPECT_FALSE(utworz(2025, 2024, niepowodzenia));
        NowyRok::ustawPunktKontrolny({});
        EXPECT_EQ(niepowodzenia, std::vector<std::string>{p.komunikat});
        EXPECT_EQ(testy::czytajPlik(plik), "to nie jest rok");
        EXPECT_EQ(wierszeSerwera(2025), (std::map<std::string, long>{})) << "no row of the stopped roll-over";
        EXPECT_EQ(pozostalosci(), std::vector<std::string>{});
        EXPECT_EQ(Z::pobierz("RokKsiegowy").jakoLiczba(), 2024);

        fs::remove(plik);
        ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
        EXPECT_TRUE(niepowodzenia.empty()) << niepowodzenia.front();
        EXPECT_TRUE(takiSam(stanRoku(2025), wzor));
        usunRok(2025);
    }
}

// A roll-over stopped after it sent the year (its folder "2025.nowy" with its marker, the rows on
// the server): the next start finishes it only when the marker is whole (its end line last) and
// names this company (its server number and the tax number of its company row) and the year.
// Any other marker (blank, text, a year out of range, another company's, another company's tax
// number with this server number, another year's, cut before or in its end line, without it,
// with something after it, of the earlier format without the tax number and the end line, a
// link, a folder, too large) leaves the folder and the rows, and the start says once where the
// folder is and what to do, as the roll-over of that year does instead of making it; doing what
// it says (the folder renamed to the year) gives the year back whole. A folder that cannot be
// removed keeps its rows deleted and goes at a later start. Without a server the folder of a
// stopped roll-over is only files and goes.
TEST_P(RokNaObuTrybach, TheStartFinishesAStoppedRollOverOnlyAsFarAsItsMarkerProves)
{
    std::vector<std::string> niepowodzenia;
    ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
    const StanRoku wzor = stanRoku(2025);
    const std::map<std::string, long> wiersze = wierszeSerwera(2025);
    const fs::path folder = korzen / "2025.nowy";
    const fs::path znacznik = folder / "TWORZENIE ROKU.TXT";
    const fs::path obcy = program / "obcy.txt";
    const std::string poczatek = "Rok 2025 jest tworzony.\r\n";
    const std::string dobry = testy::znacznikRoku(poczatek, "3", NIP_FIRMY, "2025");
    testy::zapiszPlik(obcy, dobry);
    const auto naStart = [this] {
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
    const auto tekst = [&](std::string t) { return [&, t] { testy::zapiszPlik(znacznik, t); }; };
    std::vector<Przypadek> uszkodzone;
    for (const auto& u : testy::uszkodzoneZnacznikiRoku(poczatek, NIP_FIRMY, "2025", "2024"))
        uszkodzone.push_back({u.opis, tekst(u.tekst), u.powod});
    const std::string nieczytelny = "nie jest plikiem znacznika, który można odczytać";
    uszkodzone.push_back({"a link to a marker outside", [&] { fs::create_symlink(obcy, znacznik); }, nieczytelny});
    uszkodzone.push_back({"a folder", [&] { fs::create_directories(znacznik); }, nieczytelny});
    const std::string folderTekst = folder.string();
    for (const auto& p : uszkodzone) {
        SCOPED_TRACE(p.opis);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        fs::rename(korzen / "2025", folder);
        p.znacznik();
        const auto [bledy, powiadomienia] = naStart();
        EXPECT_TRUE(powiadomienia.empty()) << powiadomienia.front();
        if (!serwerowy()) {
            EXPECT_TRUE(bledy.empty()) << bledy.front();
            EXPECT_FALSE(fs::exists(folder)) << "only files";
            ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
            continue;
        }
        ASSERT_EQ(bledy.size(), 1u);
        EXPECT_EQ(bledy[0].rfind("Nie można dokończyć przerwanego tworzenia roku 2025: serwer SQL przechowuje dane "
                                 "roku 2025 (tabele EWID, FIRMA, INWENT, KONTA, PRZEJAZEW, WSPOLNIK)",
                                 0),
                  0u)
            << bledy[0];
        EXPECT_NE(bledy[0].find("a plik " + znacznik.string() + ", który by to rozstrzygnął, " + p.powod + ". "),
                  std::string::npos)
            << bledy[0];
        EXPECT_NE(bledy[0].find("Zmień nazwę folderu " + folderTekst + " na 2025"), std::string::npos) << bledy[0];
        EXPECT_TRUE(fs::exists(folder));
        EXPECT_EQ(wierszeSerwera(2025), wiersze);
        EXPECT_EQ(testy::czytajPlik(obcy), dobry);

        // The roll-over of that year says the same, once.
        EXPECT_FALSE(utworz(2025, 2024, niepowodzenia));
        ASSERT_EQ(niepowodzenia.size(), 1u);
        EXPECT_EQ(niepowodzenia[0],
                  "Nie można utworzyć danych dla roku 2025: " + bledy[0].substr(bledy[0].find(": ") + 2));
        EXPECT_EQ(wierszeSerwera(2025), wiersze);

        // What the user is told to do gives the year back whole.
        fs::rename(folder, korzen / "2025");
        if (&p == &uszkodzone[0]) {
            EXPECT_TRUE(naStart().first.empty());
            EXPECT_TRUE(takiSam(stanRoku(2025), wzor));
        }
        fs::remove_all(korzen / "2025" / "TWORZENIE ROKU.TXT");
    }
    if (!serwerowy()) return;

    // The marker of this company and year: the start finishes the roll-over and says so. A
    // folder that cannot be removed keeps the rows deleted and goes at a later start.
    struct Dobry {
        const char* opis;
        bool zablokowany;
    };
    for (const Dobry d : {Dobry{"a folder that cannot be removed", true}, Dobry{"a folder that goes", false}}) {
        SCOPED_TRACE(d.opis);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        if (!fs::exists(korzen / "2025")) {
            ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
        }
        fs::rename(korzen / "2025", folder);
        testy::zapiszPlik(znacznik, dobry);
        std::optional<testy::BezZapisu> blokada;
        if (d.zablokowany) {
            blokada.emplace(folder);
            if (!blokada->dziala()) continue;
        }
        const auto [bledy, powiadomienia] = naStart();
        EXPECT_TRUE(bledy.empty()) << bledy.front();
        ASSERT_EQ(powiadomienia.size(), 1u);
        EXPECT_EQ(powiadomienia[0], "Tworzenie roku 2025 zostało wcześniej przerwane: jego niepełne dane zostały "
                                    "usunięte z serwera SQL (tabele EWID, FIRMA, INWENT, KONTA, PRZEJAZEW, WSPOLNIK). "
                                    "Rok można utworzyć ponownie.");
        EXPECT_EQ(wierszeSerwera(2025), (std::map<std::string, long>{}));
        EXPECT_EQ(fs::exists(folder), d.zablokowany);
        if (d.zablokowany) {
            blokada->zwolnij();
            const auto [drugieBledy, drugiePowiadomienia] = naStart();
            EXPECT_TRUE(drugieBledy.empty()) << drugieBledy.front();
            EXPECT_TRUE(drugiePowiadomienia.empty()) << "nothing more was on the server";
            EXPECT_FALSE(fs::exists(folder));
        }
    }
    ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
    EXPECT_TRUE(niepowodzenia.empty()) << niepowodzenia.front();
    EXPECT_TRUE(takiSam(stanRoku(2025), wzor));
    EXPECT_EQ(pozostalosci(), std::vector<std::string>{});
}

// A roll-over stopped after its commit, then a start whose SQL settings are gone (cleared, or
// unreadable for now): the folder with this company's marker is no leftover of files only, as
// its rows are on the server. It stays, the start says why, and a start with the settings back
// finishes it.
TEST_P(RokNaObuTrybach, AStartWithoutTheServerLeavesAStoppedRollOverItsMarkerTiesToTheServer)
{
    if (!serwerowy()) GTEST_SKIP() << "a marker is written only for the server's rows";
    std::vector<std::string> niepowodzenia;
    ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
    const std::map<std::string, long> wiersze = wierszeSerwera(2025);
    const fs::path folder = korzen / "2025.nowy";
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    fs::rename(korzen / "2025", folder);
    testy::zapiszPlik(folder / "TWORZENIE ROKU.TXT",
                      testy::znacznikRoku("Rok 2025 jest tworzony.\r\n", "3", NIP_FIRMY, "2025"));
    const std::string serwerSql = opcje->sql().serwer;
    opcje->sql().serwer.clear();
    {
        // told once the year's section is left: another workstation's roll-over is not refused meanwhile
        testy::RokWolnyPodczasKomunikatu rozmowca;
        NowyRok::dokonczPrzerwaneTworzenie();
        ASSERT_EQ(rozmowca.niepowodzenia.size(), 1u);
        EXPECT_EQ(rozmowca.niepowodzenia[0],
                  "Nie można dokończyć przerwanego tworzenia roku 2025: folder " + folder.string() +
                      " pochodzi z tworzenia tego roku na serwerze SQL, a program nie korzysta teraz z serwera SQL. "
                      "Folder pozostaje bez zmian do uruchomienia programu z serwerem SQL.");
        EXPECT_EQ(rozmowca.rokWolny, std::vector<bool>{true});
    }
    EXPECT_TRUE(fs::exists(folder / "TWORZENIE ROKU.TXT"));
    // Nor does a roll-over of that year made meanwhile take it away.
    EXPECT_FALSE(utworz(2025, 2024, niepowodzenia));
    ASSERT_EQ(niepowodzenia.size(), 1u);
    EXPECT_EQ(niepowodzenia[0], "Nie można utworzyć danych dla roku 2025: folder " + folder.string() +
                                    " pochodzi z tworzenia tego roku na serwerze SQL, a program nie korzysta teraz "
                                    "z serwera SQL.");
    EXPECT_TRUE(fs::exists(folder / "TWORZENIE ROKU.TXT"));
    opcje->sql().serwer = serwerSql;
    EXPECT_EQ(wierszeSerwera(2025), wiersze);
    {
        testy::RokWolnyPodczasKomunikatu rozmowca;
        NowyRok::dokonczPrzerwaneTworzenie();
        EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
        EXPECT_EQ(rozmowca.powiadomienia.size(), 1u);
        EXPECT_EQ(rozmowca.rokWolny, std::vector<bool>{true});
    }
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(wierszeSerwera(2025), (std::map<std::string, long>{}));
}

namespace {

std::vector<std::string> linie(const fs::path& plik)
{
    std::vector<std::string> w;
    std::ifstream f(plik);
    for (std::string l; std::getline(f, l);)
        w.push_back(l);
    return w;
}

// What the roll-over told, without the table layer's own notice that a table's index files are
// kept in memory until the disk has room again (a read after a refused write, told as well).
std::vector<std::string> powiedzianePrzezRok(const fs::path& plik)
{
    std::vector<std::string> w = linie(plik);
    std::erase_if(w, [](const std::string& l) { return l.rfind("P Pliki indeksów tabeli ", 0) == 0; });
    return w;
}

} // namespace

// A disk that fills up at different moments of the roll-over (a stand-in for the disk loaded
// into the process that makes the year): the user is told once that there is no room on the
// disk, the roll-over stops and leaves nothing behind, the base year as it was; once there is
// room again the year is made as if nothing had happened.
TEST_P(RokNaObuTrybach, AFullDiskIsToldOnceAndLeavesNothingBehind)
{
    // The year's tax parameters too are to be written by each roll-over: ROK as it is before.
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const auto tabele = testy::zawartoscFolderu(korzen / "Tabele");
    // Also without the table of the years' tax parameters, which the roll-over then makes.
    bool bezRoku = false;
    const auto przywrocTabele = [&] {
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        fs::remove_all(korzen / "Tabele");
        for (const auto& [nazwa, tresc] : tabele)
            if (!bezRoku || nazwa.rfind("ROK.", 0) != 0) testy::zapiszZFolderami(korzen / "Tabele" / nazwa, tresc);
    };
    std::vector<std::string> niepowodzenia;
    ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
    const StanRoku wzor = stanRoku(2025);
    usunRok(2025);
    const StanRoku bazowy = stanRoku(2024);

    const fs::path komunikaty = program / "komunikaty.txt";
    // Among them the room the journal of a table kept once cannot be made in, whose index files
    // then cannot be written either: one cause, told once.
    for (const long long miejsce : {0LL, 3000LL, 10000LL, 20000LL, 30000LL, 40000LL, 50000LL, 60000LL, 70000LL})
      for (const bool bez : {false, true}) {
        bezRoku = bez;
        SCOPED_TRACE("miejsce na dysku: " + std::to_string(miejsce) + (bez ? ", bez tabeli ROK" : ""));
        przywrocTabele();
        fs::remove(komunikaty);
        const int stan = wDziecku(program, serwerowy(), "utworz", 0,
                                  {{"LD_PRELOAD", JX_PELNY_DYSK},
                                   {"JX_PELNY_DYSK", korzen.string()},
                                   {"JX_PELNY_DYSK_PO", std::to_string(miejsce)},
                                   {"JX_NOWY_ROK_KOMUNIKATY", komunikaty.string()}});
        ASSERT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0) << stan;
        const std::vector<std::string> powiedziane = linie(komunikaty);
        std::size_t razy = 0;
        for (const std::string& l : powiedziane)
            for (std::size_t i = l.find("brak miejsca na dysku"); i != std::string::npos;
                 i = l.find("brak miejsca na dysku", i + 1))
                ++razy;
        EXPECT_EQ(razy, 1u) << ::testing::PrintToString(powiedziane);
        EXPECT_EQ(powiedziane.size(), 1u) << ::testing::PrintToString(powiedziane);
        for (const std::string& l : powiedziane)
            EXPECT_EQ(l.rfind("N ", 0), 0u) << l;
        EXPECT_FALSE(fs::exists(korzen / "2025"));
        EXPECT_EQ(pozostalosci(), std::vector<std::string>{});
        EXPECT_EQ(wierszeSerwera(2025), (std::map<std::string, long>{}));
        EXPECT_TRUE(takiSam(stanRoku(2024), bazowy));
        for (const auto& e : fs::directory_iterator(korzen / "2024"))
            EXPECT_EQ(e.path().filename().string().find(".JXSQL."), std::string::npos) << e.path();
    }
    bezRoku = false;
    przywrocTabele();
    ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
    EXPECT_TRUE(niepowodzenia.empty()) << niepowodzenia.front();
    EXPECT_TRUE(takiSam(stanRoku(2025), wzor));
}

// The disk full from each step of the roll-over on (the data root and the program's settings
// alike): the program goes on, the roll-over gives its result and the user is told once, with
// the reason; a year that was not made leaves nothing behind, and the next start on a sound
// disk followed by the roll-over gives the same year as one that never met a full disk.
TEST_P(RokNaObuTrybach, AFullDiskFromAnyStepIsToldOnceWithItsReasonAndTheProgramGoesOn)
{
    std::vector<std::string> kroki;
    NowyRok::ustawPunktKontrolny([&](const std::string& k) { kroki.push_back(k); });
    std::vector<std::string> niepowodzenia;
    ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
    NowyRok::ustawPunktKontrolny({});
    const StanRoku wzor = stanRoku(2025);
    usunRok(2025);
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const auto tabele = testy::zawartoscFolderu(korzen / "Tabele");
    const fs::path komunikaty = program / "komunikaty.txt";
    const fs::path wynik = program / "wynik.txt";
    // Also without the country table, which the new year's maintenance run then makes: a failure
    // after the year took its name, which takes the year back.
    // (Before the year goes to the server or takes its name the maintenance run is not reached.)
    const std::size_t ostatniePrzedKonserwacja =
        std::find_if(kroki.begin(), kroki.end(),
                     [](const std::string& k) { return k == "znacznik" || k == "przeniesiony"; }) -
        kroki.begin() + 1;
    for (const bool bezKrajow : {false, true}) {
        for (std::size_t krok = bezKrajow ? ostatniePrzedKonserwacja : 1; krok <= kroki.size(); ++krok) {
            SCOPED_TRACE("dysk pełny od kroku " + std::to_string(krok) + " (" + kroki[krok - 1] + ")" +
                         (bezKrajow ? ", bez tabeli KRAJ" : ""));
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            fs::remove_all(korzen / "Tabele");
            for (const auto& [nazwa, tresc] : tabele)
                if (!bezKrajow || nazwa.rfind("KRAJ.", 0) != 0)
                    testy::zapiszZFolderami(korzen / "Tabele" / nazwa, tresc);
            fs::remove(komunikaty);
            fs::remove(wynik);
            const int stan = wDziecku(program, serwerowy(), "utworz", 0,
                                      {{"LD_PRELOAD", JX_PELNY_DYSK},
                                       {"JX_NOWY_ROK_PELNY_OD", std::to_string(krok)},
                                       {"JX_NOWY_ROK_WYNIK", wynik.string()},
                                       {"JX_NOWY_ROK_KOMUNIKATY", komunikaty.string()}});
            EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0) << stan;
            const std::vector<std::string> powiedziane = powiedzianePrzezRok(komunikaty);
            const std::vector<std::string> zwrocone = linie(wynik);
            EXPECT_EQ(zwrocone.size(), 1u) << "the roll-over gave its result";
            if (zwrocone.size() != 1u) {
                usunRok(2025);
                continue;
            }
            const bool zrobiony = zwrocone[0] == "1";
            // A year that took its name and cannot be taken back (its marker finds no room) stays
            // whole, and the user is told so.
            const bool pozostal = !zrobiony && fs::exists(korzen / "2025");
            if (zrobiony) {
                EXPECT_TRUE(fs::exists(korzen / "2025"));
            }
            // Past the last step nothing more is written: a made year, nothing to tell.
            EXPECT_EQ(powiedziane.size(), zrobiony && krok == kroki.size() ? 0u : 1u)
                << ::testing::PrintToString(powiedziane);
            for (const std::string& l : powiedziane) {
                EXPECT_EQ(l.rfind("N ", 0), 0u) << l;
                EXPECT_NE(l.find("brak miejsca na dysku"), std::string::npos) << l;
                if (pozostal) {
                    EXPECT_NE(
                        l.find("Rok pozostaje taki, jaki został utworzony, w folderze " + (korzen / "2025").string()),
                        std::string::npos)
                        << l;
                }
            }
            if (!zrobiony && !pozostal) {
                EXPECT_EQ(pozostalosci(), std::vector<std::string>{});
                EXPECT_EQ(wierszeSerwera(2025), (std::map<std::string, long>{}));
            }
            // The next start, on a sound disk.
            XDLRESETLAZY();
            {
                Zapisujacy rozmowca;
                Indeksowanie::nowe({}, {}, {}, true);
                EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
            }
            PULAZBIOROW().zamknijWszystkie();
            EXPECT_EQ(pozostalosci(), std::vector<std::string>{});
            if (!fs::exists(korzen / "2025")) {
                ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
                EXPECT_TRUE(niepowodzenia.empty()) << niepowodzenia.front();
            }
            EXPECT_TRUE(takiSam(stanRoku(2025), wzor));
            usunRok(2025);
        }
    }
}

// A roll-over on the server killed after its commit, and then its marker removed, or its whole
// folder: the server's rows of the year stand for no folder. The start changes nothing it cannot
// prove and tells the user what the rows are and what to do in the program; the roll-over of that
// year asks, and on yes takes the rows back in one transaction and makes the year equal to one
// that never stopped; on no it changes nothing.
TEST_P(RokNaObuTrybach, ARollOverKilledAfterItsCommitWithoutItsMarkerOrFolderIsNoDeadEnd)
{
    if (!serwerowy()) GTEST_SKIP() << "only the server keeps rows without a folder";
    std::vector<std::string> kroki;
    NowyRok::ustawPunktKontrolny([&](const std::string& k) { kroki.push_back(k); });
    std::vector<std::string> niepowodzenia;
    ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
    NowyRok::ustawPunktKontrolny({});
    const StanRoku wzor = stanRoku(2025);
    const std::map<std::string, long> wiersze = wierszeSerwera(2025);
    usunRok(2025);
    const int zatwierdzone =
        static_cast<int>(std::find(kroki.begin(), kroki.end(), "zatwierdzone") - kroki.begin()) + 1;
    const fs::path folder = korzen / "2025.nowy";
    const std::string przyczyna = "Serwer SQL przechowuje dane roku 2025 (tabele EWID, FIRMA, INWENT, KONTA, "
                                  "PRZEJAZEW, WSPOLNIK)";
    for (const bool bezFolderu : {false, true}) {
        SCOPED_TRACE(bezFolderu ? "the folder removed" : "the marker removed");
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        const int stan = wDziecku(program, true, "utworz", zatwierdzone);
        ASSERT_TRUE(WIFSIGNALED(stan) && WTERMSIG(stan) == SIGKILL) << stan;
        ASSERT_TRUE(fs::exists(folder / "TWORZENIE ROKU.TXT"));
        if (bezFolderu)
            fs::remove_all(folder);
        else
            fs::remove(folder / "TWORZENIE ROKU.TXT");
        XDLRESETLAZY();
        for (int start = 0; start < 2; ++start) {
            Zapisujacy rozmowca;
            Indeksowanie::nowe({}, {}, {}, true);
            PULAZBIOROW().zamknijWszystkie();
            ASSERT_EQ(rozmowca.niepowodzenia.size(), 1u) << "told at every start";
            EXPECT_EQ(rozmowca.niepowodzenia[0].rfind(przyczyna + ", a w folderze danych nie ma folderu tego roku", 0),
                      0u)
                << rozmowca.niepowodzenia[0];
            EXPECT_NE(rozmowca.niepowodzenia[0].find("Aby utworzyć rok 2025 od nowa, wybierz Administracja/Załóż "
                                                     "nowy rok i rok 2025"),
                      std::string::npos)
                << rozmowca.niepowodzenia[0];
            EXPECT_EQ(wierszeSerwera(2025), wiersze) << "nothing deleted";
        }

        // No: nothing changes.
        EXPECT_FALSE(utworz(2025, 2024, niepowodzenia));
        EXPECT_TRUE(niepowodzenia.empty()) << niepowodzenia.front();
        EXPECT_EQ(wierszeSerwera(2025), wiersze);
        EXPECT_FALSE(fs::exists(korzen / "2025"));

        // Yes: the rows go first, and the year is made as if nothing had stopped.
        class Tak : public Zapisujacy {
        public:
            Odpowiedz pokaz(const Komunikat& k) override
            {
                Odpowiedz o = Zapisujacy::pokaz(k);
                if (k.rodzaj == RodzajKomunikatu::Pytanie) o.tak = true;
                return o;
            }
        };
        {
            PULAZBIOROW().zamknijWszystkie();
            Tak rozmowca;
            auto nowy = NowyRok::nowe();
            nowy->rok = 2025;
            nowy->rokPoprzedni = 2024;
            EXPECT_TRUE(nowy->utworz());
            EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
            ASSERT_EQ(rozmowca.inne.size(), 1u);
            EXPECT_EQ(rozmowca.inne[0].rfind(przyczyna + ", dla którego w folderze danych nie ma folderu roku", 0), 0u)
                << rozmowca.inne[0];
            PULAZBIOROW().zamknijWszystkie();
        }
        EXPECT_TRUE(takiSam(stanRoku(2025), wzor));
        EXPECT_EQ(pozostalosci(), std::vector<std::string>{});
        {
            Zapisujacy rozmowca;
            Indeksowanie::nowe({}, {}, {}, true);
            EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
        }
        usunRok(2025);
    }
}

// The program stopped dead (SIGKILL) at steps of the roll-over, chosen at random with a fixed
// seed and every step of its sending to the server, and at the steps with which the next start
// finishes it: the start leaves no trace of the stopped roll-over (or the year whole, when it
// got its name), and the roll-over made again gives the same year as one that never stopped.
TEST_P(RokNaObuTrybach, ARollOverKilledAtAnyStepIsMadeAgainEqualToAnUnbrokenOne)
{
    std::vector<std::string> kroki;
    NowyRok::ustawPunktKontrolny([&](const std::string& k) { kroki.push_back(k); });
    std::vector<std::string> niepowodzenia;
    ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
    NowyRok::ustawPunktKontrolny({});
    const StanRoku wzor = stanRoku(2025);
    usunRok(2025);

    struct Przypadek {
        int krok;                // of the roll-over
        int krokDokonczenia = 0; // of the start that finishes it, killed too; 0 none
    };
    std::vector<Przypadek> przypadki;
    std::mt19937 losowanie(2025);
    for (int i = 0; i < (serwerowy() ? 2 : 4); ++i)
        przypadki.push_back({std::uniform_int_distribution<int>(1, static_cast<int>(kroki.size()))(losowanie)});
    for (std::size_t i = 0; i < kroki.size(); ++i)
        for (const char* k : {"znacznik", "wiersze na serwerze", "zatwierdzone", "przeniesiony", "bez znacznika"})
            if (kroki[i] == k) przypadki.push_back({static_cast<int>(i) + 1});
    if (serwerowy()) {
        // Committed and not yet renamed: the start that finishes it is stopped before and after
        // it deleted the rows.
        const auto zatwierdzone = std::find(kroki.begin(), kroki.end(), "zatwierdzone") - kroki.begin() + 1;
        przypadki.push_back({static_cast<int>(zatwierdzone), 1});
        przypadki.push_back({static_cast<int>(zatwierdzone), 2});
    }
    for (const auto& p : przypadki) {
        SCOPED_TRACE("zabity przy kroku " + std::to_string(p.krok) + " (" + kroki[p.krok - 1] + ")" +
                     (p.krokDokonczenia ? ", dokończenie przy kroku " + std::to_string(p.krokDokonczenia) : ""));
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        const int stan = wDziecku(program, serwerowy(), "utworz", p.krok);
        ASSERT_TRUE(WIFSIGNALED(stan) && WTERMSIG(stan) == SIGKILL) << stan;
        if (p.krokDokonczenia) {
            const int drugi = wDziecku(program, serwerowy(), "start", p.krokDokonczenia);
            ASSERT_TRUE(WIFSIGNALED(drugi) && WTERMSIG(drugi) == SIGKILL) << drugi;
        }
        // The next start.
        XDLRESETLAZY();
        {
            Zapisujacy rozmowca;
            Indeksowanie::nowe({}, {}, {}, true);
            EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
        }
        PULAZBIOROW().zamknijWszystkie();
        EXPECT_EQ(pozostalosci(), std::vector<std::string>{});
        EXPECT_TRUE(SekcjaSieciowa::wejdz(NowyRok::SEKCJA));
        SekcjaSieciowa::opusc(NowyRok::SEKCJA);
        if (!fs::exists(korzen / "2025")) {
            EXPECT_EQ(wierszeSerwera(2025), (std::map<std::string, long>{})) << "no row of the stopped roll-over";
            ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
            EXPECT_TRUE(niepowodzenia.empty()) << niepowodzenia.front();
        }
        EXPECT_TRUE(takiSam(stanRoku(2025), wzor));
        EXPECT_EQ(pozostalosci(), std::vector<std::string>{});
        usunRok(2025);
    }
}

// A disk that stops syncing the data root at each of its syncs in the roll-over, for good (a
// disk error). The new year's folder is on the disk under its building name before the server
// gets its rows; a roll-over whose rename onto the year (or back) cannot be made durable never
// deletes the rows it committed, as a power loss could then bring back the named year without
// them: they stay with the folder and its marker, and the next start, on a sound disk, finishes
// it. Whatever the failed sync, the next start leaves the year whole or gone on both sides.
TEST_P(RokNaObuTrybach, ASyncOfTheDataRootThatFailsNeverLeavesTheYearWithoutItsRows)
{
    std::vector<std::string> niepowodzenia;
    ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
    const StanRoku wzor = stanRoku(2025);
    usunRok(2025);
    const fs::path dziennik = program / "syncs.txt";
    const fs::path komunikaty = program / "komunikaty.txt";
    const auto przebieg = [&](int od) {
        fs::remove(dziennik);
        fs::remove(komunikaty);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        const int stan = wDziecku(program, serwerowy(), "utworz", 0,
                                  {{"LD_PRELOAD", JX_ZAWODNA_SYNCHRONIZACJA},
                                   {"JX_ZAWODNY_FOLDER", fs::canonical(korzen).string()},
                                   {"JX_ZAWODNY_OD", std::to_string(od)},
                                   {"JX_ZAWODNY_DZIENNIK", dziennik.string()},
                                   {"JX_NOWY_ROK_KOMUNIKATY", komunikaty.string()}});
        EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0) << stan;
        return linie(dziennik);
    };

    // A sound disk: where the root's syncs come among the steps.
    const std::vector<std::string> wzorowy = przebieg(0);
    const auto gdzie = [&](const std::string& l) {
        return std::find(wzorowy.begin(), wzorowy.end(), l) - wzorowy.begin();
    };
    if (serwerowy()) {
        ASSERT_LT(gdzie("krok zatwierdzone"), static_cast<long>(wzorowy.size()));
        EXPECT_NE(std::find(wzorowy.begin() + gdzie("krok znacznik"),
                            wzorowy.begin() + gdzie("krok wiersze na serwerze"), "sync ok"),
                  wzorowy.begin() + gdzie("krok wiersze na serwerze"))
            << "the folder's name is on the disk before the rows go to the server\n"
            << ::testing::PrintToString(wzorowy);
    }
    EXPECT_TRUE(takiSam(stanRoku(2025), wzor));
    const long synchronizacji = std::count(wzorowy.begin(), wzorowy.end(), "sync ok");
    ASSERT_GT(synchronizacji, 0);
    usunRok(2025);

    for (int od = 1; od <= synchronizacji; ++od) {
        SCOPED_TRACE("synchronizacja korzenia zawodzi od " + std::to_string(od));
        const std::vector<std::string> kroki = przebieg(od);
        const std::vector<std::string> powiedziane = linie(komunikaty);
        EXPECT_FALSE(powiedziane.empty()) << "the failure is told";
        const auto blad = std::find(kroki.begin(), kroki.end(), "sync blad");
        const bool poZatwierdzeniu = std::find(kroki.begin(), blad, "krok zatwierdzone") != blad;
        if (serwerowy() && poZatwierdzeniu && !fs::exists(korzen / "2025")) {
            // Taken back after the commit on a disk that cannot make the rename durable.
            EXPECT_FALSE(wierszeSerwera(2025).empty()) << ::testing::PrintToString(kroki);
            EXPECT_TRUE(fs::exists(korzen / "2025.nowy" / "TWORZENIE ROKU.TXT"));
        }
        // The next start, on a sound disk.
        XDLRESETLAZY();
        {
            Zapisujacy rozmowca;
            Indeksowanie::nowe({}, {}, {}, true);
            EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
        }
        PULAZBIOROW().zamknijWszystkie();
        EXPECT_EQ(pozostalosci(), std::vector<std::string>{});
        if (!fs::exists(korzen / "2025")) {
            EXPECT_EQ(wierszeSerwera(2025), (std::map<std::string, long>{}));
            ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
            EXPECT_TRUE(niepowodzenia.empty()) << niepowodzenia.front();
        }
        EXPECT_TRUE(takiSam(stanRoku(2025), wzor));
        usunRok(2025);
    }
}

// The roll-over or the start of a child process of the test above, stopped at a step.
TEST(NowyRokWDziecku, UtworzAlboStart)
{
    const char* program = std::getenv("JX_NOWY_ROK_PROGRAM");
    if (!program) GTEST_SKIP() << "only run as a child of ARollOverKilledAtAnyStepIsMadeAgainEqualToAnUnbrokenOne";
    const fs::path p(program);
    const fs::path korzen = p / "Dane";
    Z::ustaw("KatalogProgramu", p.string());
    Z::ustaw("KatalogKorzenia", korzen.string() + "/");
    Z::ustaw("KatalogRdzenia", (p / "Rdzen" / "JX").string() + "/");
    Z::ustaw("RokKsiegowy", 2024);
    Z::ustaw("KatalogDanych", (korzen / "2024").string() + "/");
    ustawAplikacje(std::make_shared<Aplikacja>("2024.2.1"));
    Z::ustaw("Opcje", ObiektPtr(std::make_shared<Opcje>()));
    SekcjaSieciowa::ustawKatalog(korzen.string());
    NowyRok::ustawEdytorFirmy([](const std::string&, long) -> QWidget* { return nullptr; });
    if (std::string(std::getenv("JX_NOWY_ROK_TRYB")) == "serwer") {
        testy::SerwerSqlTestowy::opcjeSerwera();
        zarejestrujSqlManager();
        auto menedzer = std::make_shared<SqlManager>();
        Z::ustaw("oSqlManager", ObiektPtr(menedzer));
        ASSERT_EQ(menedzer->Connect(true), "");
    }
    const int zabij = std::atoi(std::getenv("JX_NOWY_ROK_KROK"));
    // The disk full from that step on, the program's own folder with the data root.
    const char* pelnyOd = std::getenv("JX_NOWY_ROK_PELNY_OD");
    const int pelny = pelnyOd ? std::atoi(pelnyOd) : 0;
    int krok = 0;
    const char* dziennik = std::getenv("JX_ZAWODNY_DZIENNIK");
    NowyRok::ustawPunktKontrolny([&](const std::string& k) {
        // The steps among the syncs that the loaded disk notes in the same file.
        if (dziennik) std::ofstream(dziennik, std::ios::app) << "krok " << k << "\n";
        if (++krok == zabij) ::kill(::getpid(), SIGKILL);
        if (krok == pelny) {
            ::setenv("JX_PELNY_DYSK_PO", "0", 1);
            ::setenv("JX_PELNY_DYSK", p.c_str(), 1);
        }
    });
    Zapisujacy rozmowca;
    bool zrobiony = false;
    if (std::string(std::getenv("JX_NOWY_ROK_CO")) == "start") {
        Indeksowanie::nowe({}, {}, {}, true);
    } else if (std::string(std::getenv("JX_NOWY_ROK_CO")) == "spis") {
        // Another workstation saves 2024's closing stock-taking while this one's roll-over of
        // 2025 runs: the value is written, then said so, then carried.
        std::string powiedziane;
        {
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz((korzen / "2024" / "INWENT").string()));
            ObszarRoboczy& o = biezacyObszar();
            FORCEFILELOCK();
            o.idzDo(13);
            o.ustawPole("WARTOSC", Wartosc(22222.22));
            o.zapisz();
            FILEUNLOCK();
        }
        PULAZBIOROW().zamknijWszystkie();
        std::ofstream(std::getenv("JX_NOWY_ROK_ZAPISANY")) << "1\n";
        powiedziane = PrzeniesienieDanychFirmy::przeniesStanZamkniecia(2024);
        if (const char* plik = std::getenv("JX_NOWY_ROK_WYNIK")) std::ofstream(plik) << "[" << powiedziane << "]\n";
        PULAZBIOROW().zamknijWszystkie();
        return;
    } else if (std::string(std::getenv("JX_NOWY_ROK_CO")) == "spis-obcy") {
        // Another workstation saves 2024's closing stock-taking with a program that does not
        // carry it into the next year.
        ASSERT_TRUE(zapiszSpis(korzen, 2024, 13, std::atof(std::getenv("JX_SPIS_WARTOSC")),
                               std::string(std::getenv("JX_SPIS_PODLEGA")) == "T"));
        PULAZBIOROW().zamknijWszystkie();
        return;
    } else {
        auto nowy = NowyRok::nowe();
        nowy->rok = 2025;
        nowy->rokPoprzedni = 2024;
        zrobiony = nowy->utworz();
    }
    // Room on the disk again for what the test reads.
    ::unsetenv("JX_PELNY_DYSK");
    PULAZBIOROW().zamknijWszystkie();
    if (const char* plik = std::getenv("JX_NOWY_ROK_WYNIK")) std::ofstream(plik) << (zrobiony ? "1" : "0") << "\n";
    // What the user was told, for the test that started this process: one message a line.
    if (const char* plik = std::getenv("JX_NOWY_ROK_KOMUNIKATY")) {
        std::ofstream f(plik);
        const auto wiersz = [&](const char* rodzaj, std::string t) {
            for (std::size_t i = t.find('\n'); i != std::string::npos; i = t.find('\n', i))
                t.replace(i, 1, " / ");
            f << rodzaj << t << "\n";
        };
        for (const auto* lista : {&rozmowca.niepowodzenia, &rozmowca.inne})
            for (const std::string& t : *lista)
                wiersz("N ", t);
        for (const std::string& t : rozmowca.powiadomienia)
            wiersz("P ", t);
    }
}

// A closing stock-taking of the base year changed after the roll-over, as an office finishes it
// in January: the save carries it into the new year's opening; one that no longer counts takes
// the carried opening back; with no next year there is nothing to carry into.
TEST_P(RokNaObuTrybach, AStockTakingChangedAfterTheRollOverReachesTheNewYearsOpening)
{
    std::vector<std::string> niepowodzenia;
    ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
    ASSERT_EQ(otwarcie(korzen, 2025), std::make_tuple(5000.5, true, true));

    struct Przypadek {
        const char* opis;
        double wartosc;
        bool podlega;
        std::tuple<double, bool, bool> otwarcie2025;
    };
    const Przypadek przypadki[] = {
        {"wartość zmieniona", 22222.22, true, {22222.22, true, true}},
        {"spis już nie podlega", 22222.22, false, {22222.22, false, false}},
        {"znów podlega", 12345.67, true, {12345.67, true, true}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(zapiszSpisZamkniecia(korzen, 2024, p.wartosc, p.podlega), "");
        PULAZBIOROW().zamknijWszystkie();
        EXPECT_EQ(otwarcie(korzen, 2025), p.otwarcie2025);
    }
    // 2025 has no next year: its save carries nothing and makes no year
    EXPECT_EQ(zapiszSpisZamkniecia(korzen, 2025, 777, true), "");
    EXPECT_FALSE(fs::exists(korzen / "2026"));
    EXPECT_EQ(otwarcie(korzen, 2025), std::make_tuple(12345.67, true, true));

    // An opening the user changed after the carry is not overwritten: the save tells both values,
    // once; a later save of the same stock-taking tells nothing more.
    ASSERT_TRUE(zapiszSpis(korzen, 2025, 1, 13000, true));
    PULAZBIOROW().zamknijWszystkie();
    const std::string powiedziane = zapiszSpisZamkniecia(korzen, 2024, 30000, true);
    for (const char* czesc : {"koniec roku 2024", "30000,00 zł", "otwarcia roku 2025", "13000,00 zł"})
        EXPECT_NE(powiedziane.find(czesc), std::string::npos) << czesc << " w: " << powiedziane;
    PULAZBIOROW().zamknijWszystkie();
    EXPECT_EQ(otwarcie(korzen, 2025), std::make_tuple(13000.0, true, true));
    EXPECT_EQ(zapiszSpisZamkniecia(korzen, 2024, 30000, true), "");
    PULAZBIOROW().zamknijWszystkie();
    EXPECT_EQ(otwarcie(korzen, 2025), std::make_tuple(13000.0, true, true));
}

// Another workstation saves the base year's closing stock-taking after this one's roll-over has
// read it and before the new year has its name: its carry waits for the roll-over and reaches
// the new year all the same.
TEST_P(RokNaObuTrybach, AStockTakingSavedOnAnotherWorkstationDuringTheRollOverIsCarried)
{
    const fs::path zapisany = program / "zapisany.txt";
    const fs::path wynik = program / "wynik.txt";
    pid_t dziecko = -1;
    NowyRok::ustawPunktKontrolny([&](const std::string& krok) {
        if (krok != "płace" || dziecko > 0) return;
        dziecko = ::fork();
        if (dziecko == 0) {
            ::setenv("JX_NOWY_ROK_PROGRAM", program.c_str(), 1);
            ::setenv("JX_NOWY_ROK_TRYB", serwerowy() ? "serwer" : "pliki", 1);
            ::setenv("JX_NOWY_ROK_CO", "spis", 1);
            ::setenv("JX_NOWY_ROK_KROK", "0", 1);
            ::setenv("JX_NOWY_ROK_ZAPISANY", zapisany.c_str(), 1);
            ::setenv("JX_NOWY_ROK_WYNIK", wynik.c_str(), 1);
            ::execl("/proc/self/exe", "nowy_rok", "--gtest_filter=NowyRokWDziecku.*", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The other workstation's value is in the base year before this roll-over goes on.
        while (!fs::exists(zapisany) && ::waitpid(dziecko, nullptr, WNOHANG) == 0)
            ::usleep(10000);
    });
    std::vector<std::string> niepowodzenia;
    const bool zrobiony = utworz(2025, 2024, niepowodzenia);
    NowyRok::ustawPunktKontrolny({});
    ASSERT_GT(dziecko, 0);
    int stan = 0;
    ::waitpid(dziecko, &stan, 0);
    ASSERT_TRUE(zrobiony);
    EXPECT_TRUE(niepowodzenia.empty()) << niepowodzenia.front();
    ASSERT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0) << stan;
    EXPECT_TRUE(fs::exists(zapisany));
    EXPECT_EQ(testy::czytajPlik(wynik), "[]\n");
    EXPECT_EQ(otwarcie(korzen, 2025), std::make_tuple(22222.22, true, true));
}

// A closing stock-taking saved on another workstation after the roll-over, by a program that does
// not carry it: this program's next start carries it into the new year's opening while that
// opening still holds what the roll-over carried; an opening the user changed meanwhile stays as
// it is and the user is told both values, once.
TEST_P(RokNaObuTrybach, AStockTakingChangedElsewhereAfterTheRollOverIsCarriedOrToldAtTheNextStart)
{
    const auto naStart = [] {
        Zapisujacy rozmowca;
        Indeksowanie::nowe({}, {}, {}, true);
        PULAZBIOROW().zamknijWszystkie();
        std::vector<std::string> t = rozmowca.niepowodzenia;
        t.insert(t.end(), rozmowca.powiadomienia.begin(), rozmowca.powiadomienia.end());
        t.insert(t.end(), rozmowca.inne.begin(), rozmowca.inne.end());
        return t;
    };
    struct Przypadek {
        const char* opis;
        std::optional<double> otwarcieUzytkownika; // 2025's opening changed by the user first
        double wartosc;                            // 2024's closing saved elsewhere
        bool podlega;
        std::tuple<double, bool, bool> otwarcie2025;
        std::vector<std::string> powiedziane; // parts of the one message; none when nothing is told
    };
    const Przypadek przypadki[] = {
        {"otwarcie jak przeniesione", {}, 22222.22, true, {22222.22, true, true}, {}},
        {"spis już nie podlega", {}, 22222.22, false, {5000.5, false, false}, {}},
        {"zmienione tylko otwarcie", 13000, 5000.5, true, {13000, true, true}, {}},
        {"otwarcie zmienione przez użytkownika",
         13000,
         22222.22,
         true,
         {13000, true, true},
         {"koniec roku 2024", "22222,22 zł", "otwarcia roku 2025", "13000,00 zł"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        usunRok(2025);
        ASSERT_TRUE(zapiszSpis(korzen, 2024, 13, 5000.5, true));
        PULAZBIOROW().zamknijWszystkie();
        std::vector<std::string> niepowodzenia;
        ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
        if (p.otwarcieUzytkownika) ASSERT_TRUE(zapiszSpis(korzen, 2025, 1, *p.otwarcieUzytkownika, true));
        PULAZBIOROW().zamknijWszystkie();
        const int stan =
            wDziecku(program, serwerowy(), "spis-obcy", 0,
                     {{"JX_SPIS_WARTOSC", std::to_string(p.wartosc)}, {"JX_SPIS_PODLEGA", p.podlega ? "T" : "N"}});
        ASSERT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0) << stan;

        const std::vector<std::string> powiedziane = naStart();
        EXPECT_EQ(otwarcie(korzen, 2025), p.otwarcie2025);
        if (p.powiedziane.empty()) {
            EXPECT_TRUE(powiedziane.empty()) << powiedziane.front();
        } else {
            ASSERT_EQ(powiedziane.size(), 1u);
            for (const std::string& czesc : p.powiedziane)
                EXPECT_NE(powiedziane.front().find(czesc), std::string::npos) << czesc << " w: " << powiedziane.front();
        }
        // Met once: the next start neither carries again nor tells again.
        const std::vector<std::string> ponownie = naStart();
        EXPECT_TRUE(ponownie.empty()) << ponownie.front();
        EXPECT_EQ(otwarcie(korzen, 2025), p.otwarcie2025);
    }
}

// The new year's maintenance run on the server, beside another company's large tables and the
// company's own other years in the same server tables: what it sends reads, writes or reshapes no
// row but the new year's of the company, so its cost does not grow with theirs.
TEST_P(RokNaObuTrybach, TheNewYearsRunOnTheServerTouchesOnlyThatCompanysNewYear)
{
    if (!serwerowy()) GTEST_SKIP() << "the server's tables only";
    auto& sql = PolaczenieSql::biezace();
    for (const std::string& t : TABELE_SERWERA)
        sql.wykonaj("INSERT INTO " + identyfikatorSql(t) +
                    " (firma_id, rok) SELECT 4, 2019 + g % 6 FROM generate_series(1, 3000) g");
    std::vector<std::string> polecenia;
    bool zbieraj = false;
    PolaczenieSql::ustawSladPolecen([&](const std::string& t) {
        if (zbieraj) polecenia.push_back(t);
    });
    NowyRok::ustawPunktKontrolny([&](const std::string& krok) {
        if (krok == "przeniesiony") zbieraj = true;
        if (krok == "konserwacja") zbieraj = false;
    });
    std::vector<std::string> niepowodzenia;
    const bool zrobiony = utworz(2025, 2024, niepowodzenia);
    NowyRok::ustawPunktKontrolny({});
    PolaczenieSql::ustawSladPolecen({});
    ASSERT_TRUE(zrobiony);
    EXPECT_TRUE(niepowodzenia.empty()) << niepowodzenia.front();

    // A statement that names a year table of the server's reads or writes its rows: only those of
    // the company's year (a condition on both); none changes a table's structure.
    std::string tabele;
    for (const std::string& t : TABELE_SERWERA)
        tabele += (tabele.empty() ? "" : "|") + t;
    const std::regex nazwaTabeli("\\b(" + tabele + ")\\b", std::regex::icase);
    const std::regex struktura("^\\s*(ALTER|CREATE|DROP)\\b", std::regex::icase);
    const std::regex firmaIRok("\\bfirma_id\\b[\\s\\S]*\\brok\\b|\\brok\\b[\\s\\S]*\\bfirma_id\\b", std::regex::icase);
    std::vector<std::string> obce;
    for (const std::string& t : polecenia) {
        const bool tabelaRoku = std::regex_search(t, nazwaTabeli) &&
                                t.find("information_schema") == std::string::npos && t.find("pg_") == std::string::npos;
        if (std::regex_search(t, struktura) || (tabelaRoku && !std::regex_search(t, firmaIRok)))
            obce.push_back(t.substr(0, 1000));
    }
    std::string wykaz;
    for (const std::string& t : obce)
        wykaz += "\n  " + t;
    EXPECT_TRUE(obce.empty()) << obce.size() << " z " << polecenia.size() << ":" << wykaz;
    // The other company's rows are as they were.
    for (const std::string& t : TABELE_SERWERA)
        EXPECT_EQ(sql.wykonaj("SELECT count(*) FROM " + identyfikatorSql(t) + " WHERE firma_id = 4").tekst(0, 0),
                  "3000")
            << t;
}

// A base year with fixed assets (two in use, one liquidated): this installation has no fixed-asset
// library, so the year is made and the user is told once that its fixed assets were not carried;
// a base year without any is told nothing.
TEST_P(RokNaObuTrybach, FixedAssetsNotCarriedAreToldNotAnsweredAsDone)
{
    std::vector<std::string> niepowodzenia;
    ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
    EXPECT_TRUE(niepowodzenia.empty()) << niepowodzenia.front();
    usunRok(2025);

    {
        // written as the program writes them: on the server in the server mode; in the files the
        // base year's table made first (the new year's run no longer makes other years' tables)
        if (!serwerowy()) warstwaBazy().XDLCREATE(tabela(2024, "SRODKI").string(), "SRODKI");
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz(tabela(2024, "SRODKI").string()));
        ObszarRoboczy& o = biezacyObszar();
        FORCEFILELOCK();
        for (const char* nr : {"ST/1", "ST/2", "ST/3"}) {
            o.dopisz();
            o.ustawPole("ROK", Wartosc(2024));
            o.ustawPole("NR_INWEN", Wartosc(nr));
            if (std::string(nr) == "ST/3") o.ustawPole("DATA_LIK", Wartosc(Data(2024, 9, 30)));
            o.zapisz();
        }
        FILEUNLOCK();
    }
    PULAZBIOROW().zamknijWszystkie();
    ASSERT_EQ(wierszy(2024, "SRODKI"), 3);
    ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
    EXPECT_EQ(niepowodzenia,
              std::vector<std::string>{
                  "Rok 2025 został utworzony, ale środki trwałe roku 2024 nie zostały przeniesione: ta instalacja "
                  "programu nie ma modułu środków trwałych, który tworzy ich bilans otwarcia w nowym roku; w roku 2024 "
                  "pozostają bez zmian."});
    EXPECT_TRUE(fs::exists(korzen / "2025"));
    EXPECT_EQ(wierszy(2025, "SRODKI"), 0);
    EXPECT_EQ(wierszy(2024, "SRODKI"), 3);
}

INSTANTIATE_TEST_SUITE_P(Tryby, RokNaObuTrybach, ::testing::Values(Tryb::Pliki, Tryb::Serwer), nazwaTrybu);

} // namespace testy_nowy_rok_sql
