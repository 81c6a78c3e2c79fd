// The year roll-over on both storage modes, in table files and with the year tables kept on a
// real PostgreSQL server (the throw-away cluster of the SQL tests): the new year holds what
// the base year carries, as the program reads it, and a roll-over that stops leaves nothing
// of itself behind, so that the next one gives the same year.
#include "Indeksowanie.h"
#include "NowyRok.h"

#include "Katalog.h"
#include "Komunikaty.h"
#include "KorzenDanych.h"
#include "ObszarRoboczy.h"
#include "PolaczenieSql.h"
#include "SekcjaSieciowa.h"
#include "SerwerSqlTestowy.h"
#include "SilnikTabeli.h"
#include "SqlManager.h"
#include "TabelaDbf.h"
#include "TabeleRoku.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace testy_nowy_rok_sql {

using namespace jx;
namespace fs = std::filesystem;
using Z = ZmiennePubliczne;

namespace {

constexpr long FIRMA = 3;
// The year tables the server keeps in the server mode: the carried ones, the trips the
// registers are carried with, and one that the new year gets empty.
const std::vector<std::string> TABELE_SERWERA = {"FIRMA",     "EWID",    "KONTA",  "WSPOLNIK",
                                                 "PRZEJAZEW", "PRZEJAZ", "INWENT", "DZIENNIK"};

enum class Tryb { Pliki, Serwer };

std::string nazwaTrybu(const ::testing::TestParamInfo<Tryb>& i)
{
    return i.param == Tryb::Pliki ? "Pliki" : "Serwer";
}

// Records the failures and notices shown; questions are answered no.
class Zapisujacy : public Rozmowca {
public:
    Zapisujacy() { ustawRozmowce(this); }
    ~Zapisujacy() override { ustawRozmowce(nullptr); }
    Zapisujacy(const Zapisujacy&) = delete;
    Zapisujacy& operator=(const Zapisujacy&) = delete;
    Odpowiedz pokaz(const Komunikat& k) override
    {
        if (k.rodzaj == RodzajKomunikatu::Niepowodzenie) niepowodzenia.push_back(k.tekst);
        if (k.rodzaj == RodzajKomunikatu::Powiadomienie) powiadomienia.push_back(k.tekst);
        return {};
    }
    std::vector<std::string> niepowodzenia;
    std::vector<std::string> powiadomienia;
};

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
            QSettings(QString::fromStdString((korzen / "Sql.ini").string()), QSettings::IniFormat)
                .setValue("Sql/FirmaId", static_cast<qlonglong>(FIRMA));
            opcje = testy::SerwerSqlTestowy::opcjeSerwera();
            zarejestrujSqlManager(); // as the program's start-up does
            menedzer = std::make_shared<SqlManager>();
            Z::ustaw("oSqlManager", ObiektPtr(menedzer));
            ASSERT_EQ(menedzer->Connect(true), "");
            usunTabeleSerwera();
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
        dopiszWiersze(
            tabela(2024, "FIRMA"), "FIRMA",
            {{{"NAZWASKR", Wartosc("Piekarnia")}, {"M_KAS", Wartosc("NNNNNNNNNNNT")}, {"WVAT", Wartosc(true)}}});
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
                                                 {std::to_string(FIRMA), std::to_string(rok)});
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

// 2025 from 2024: the company, its two sub-registers, two accounts and two partners are read
// in the new year as they were in the base year, the open trip register and the opening
// stock with them, and every other table is empty; on the server those are the year's rows.
TEST_P(RokNaObuTrybach, TheNewYearReadsTheCarriedRows)
{
    std::vector<std::string> niepowodzenia;
    ASSERT_TRUE(utworz(2025, 2024, niepowodzenia));
    EXPECT_TRUE(niepowodzenia.empty()) << niepowodzenia.front();

    const std::map<std::string, long> oczekiwane{{"FIRMA", 1},     {"EWID", 2},    {"KONTA", 2},   {"WSPOLNIK", 2},
                                                 {"PRZEJAZEW", 1}, {"PRZEJAZ", 0}, {"INWENT", 13}, {"DZIENNIK", 0}};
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
    ASSERT_EQ(inwent.size(), 13u);
    EXPECT_DOUBLE_EQ(inwent[0][0].jakoLiczba(), 5000.5);
    EXPECT_TRUE(inwent[0][1].jakoLogiczna());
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

INSTANTIATE_TEST_SUITE_P(Tryby, RokNaObuTrybach, ::testing::Values(Tryb::Pliki, Tryb::Serwer), nazwaTrybu);

} // namespace testy_nowy_rok_sql
