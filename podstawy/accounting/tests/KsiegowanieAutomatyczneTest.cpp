// Automatic posting rules: the conditional rule before the unconditional one, counterparty
// columns bound as values (quotes in a name, longer names), faulty and refused conditions,
// the company's switches, and the move of the INI rules into REGKS.

#include "accounting/KsiegowanieAutomatyczne.h"
#include "accounting/KlasyKsiegowe.h"

#include "DaneDokumentow.h"
#include "JakoNikt.h"
#include "PomocTabel.h"
#include "PrzenoszenieZabite.h"
#include "SlowaPolskie.h"
#include "SkryptowanyRozmowca.h"

#include "IniFile.h"
#include "KodowanieZnakow.h"
#include "Komunikaty.h"
#include "PlikUstawien.h"
#include "SekcjaSieciowa.h"
#include "SilnikXql.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "Wyrazenie.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using jx::Wartosc;
using jx::podstawy::KsiegowanieAutomatyczne;
using jx::testy::jakoInnyUzytkownik;
using jx::testy::KorzenDokumentow;
using jx::testy::SkryptowanyRozmowca;
using jx::testy::Wiersz;

namespace {

Wiersz regula(const char* symbol, const char* warunek, double konto, double rozrachunki, const char* opis)
{
    return {{"SYMBOL", symbol}, {"WARUNEK", warunek}, {"KONTO", konto}, {"ROZRACH", rozrachunki}, {"OPIS", opis}};
}

// REGKS and KLIENT (both kept once, in Tabele) with the given rows; both switches on.
class KorzenRegul : public KorzenDokumentow {
public:
    KorzenRegul(const std::vector<Wiersz>& reguly, const std::vector<Wiersz>& klienci = {}) : KorzenDokumentow(2024)
    {
        wspolna("REGKS", reguly);
        wspolna("KLIENT", klienci);
        // The rules' move takes its section in this data root, not in a folder an earlier test set.
        jx::SekcjaSieciowa::ustawKatalog("");
        jx::testy::ustawObiekt("oFirma", {{"ksiegowanieAutomatyczne", true}, {"rozrachunkiAutomatyczne", true}});
    }

    void wspolna(const std::string& nazwa, const std::vector<Wiersz>& wiersze)
    {
        const auto plik = korzen() / "Tabele" / (nazwa + ".DBF");
        jx::TabelaDbf::utworz(plik, jx::Katalog::tabela(nazwa)->pola);
        dopisz(plik, wiersze);
    }
};

const Wiersz kowalski = {
    {"NAZWA_SKR", "KOWALSKI"}, {"NAZWA_PEL", "Kowalski \"Bud\" Sp. z o.o."}, {"NIP_KOD", "DE"}, {"NIP", "123456789"}};

} // namespace

TEST(KsiegowanieAutomatyczne, TheFirstRuleWhoseConditionHolds)
{
    KorzenRegul korzen({regula("FA", "", 200, 201, "Sprzedaż"),
                        regula("FA", "KLIENT:NIP_KOD == \"DE\"", 220, 221, "Sprzedaż WDT"),
                        regula("FA", "KLIENT:NIP == \"123456789\" .AND. KLIENT:NIP_KOD == \"PL\"", 230, 231, "Kraj"),
                        regula("PZ", "", 300, 0, "Zakup")},
                       {kowalski, {{"NAZWA_SKR", "NOWAK"}, {"NIP_KOD", "PL"}, {"NIP", "5260001246"}}});
    struct Przypadek {
        const char* symbol;
        const char* kontrahent;
        double konto, rozrachunki;
        const char* opis;
    };
    const Przypadek przypadki[] = {
        // NIP_KOD is read whole, never as NIP followed by "_KOD".
        {"FA", "KOWALSKI", 220, 221, "Sprzedaż WDT"},
        {"FA", "NOWAK", 200, 201, "Sprzedaż"},
        {"PZ", "NOWAK", 300, 0, "Zakup"},
        {"KFA", "NOWAK", 0, 0, ""},
        {"", "NOWAK", 0, 0, ""},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(KsiegowanieAutomatyczne::ksiegowanie(p.symbol, p.kontrahent), p.konto) << p.symbol << p.kontrahent;
        EXPECT_EQ(KsiegowanieAutomatyczne::rozrachunki(p.symbol, p.kontrahent), p.rozrachunki)
            << p.symbol << p.kontrahent;
        EXPECT_EQ(jx::RTRIM(KsiegowanieAutomatyczne::opisZdarzenia(p.symbol, p.kontrahent)), p.opis)
            << p.symbol << p.kontrahent;
    }
}

TEST(KsiegowanieAutomatyczne, ANameWithQuotesIsAValueNotText)
{
    KorzenRegul korzen({regula("FA", "", 200, 0, ""),
                        regula("FA", "KLIENT:NAZWA_PEL == 'Kowalski \"Bud\" Sp. z o.o.'", 250, 0, ""),
                        regula("FV", "\"Bud\" $ KLIENT:NAZWA_PEL .AND. KLIENT:NIP_KOD != \"PL\"", 260, 0, "")},
                       {kowalski, {{"NAZWA_SKR", "INNY"}, {"NAZWA_PEL", "\") .OR. .T. .OR. (\""}}});
    EXPECT_EQ(KsiegowanieAutomatyczne::ksiegowanie("FA", "KOWALSKI"), 250);
    EXPECT_EQ(KsiegowanieAutomatyczne::ksiegowanie("FV", "KOWALSKI"), 260);
    // A name written to break out of a pasted text stays a name: no rule of FV holds.
    EXPECT_EQ(KsiegowanieAutomatyczne::ksiegowanie("FV", "INNY"), 0);
    EXPECT_EQ(KsiegowanieAutomatyczne::ksiegowanie("FA", "INNY"), 200);
}

TEST(KsiegowanieAutomatyczne, FaultyAndRefusedConditions)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string plik = QDir(tmp.path()).filePath("jx-regks").toStdString();
    struct Przypadek {
        std::string warunek;
        bool komunikat;
    };
    const Przypadek przypadki[] = {
        {"KLIENT:NIP ==", true},                 // a syntax error
        {"MEMOWRIT('" + plik + "', 'x')", true}, // no file functions
        {"FERASE('Ustawienia.ini') == 0", true},
        {"RUN('rm -rf /') .OR. .T.", true},    // no processes
        {"KLIENT:NIEMA == 1", true},           // no such column
        {"klient:NIP == \"123456789\"", true}, // references are spelled as the catalogue spells them
        {"KLIENT:NIP", false},                 // a text, not a logical: no match, silently
        {"1 + 1", false},
    };
    for (const auto& p : przypadki) {
        KorzenRegul korzen({regula("FA", p.warunek.c_str(), 220, 0, ""), regula("FA", "", 200, 0, "")}, {kowalski});
        SkryptowanyRozmowca rozmowca;
        if (p.komunikat) rozmowca.oczekujNiepowodzenia(std::string("Błąd w trakcie wykonywania warunku ") + p.warunek);
        // The next rule still answers.
        EXPECT_EQ(KsiegowanieAutomatyczne::ksiegowanie("FA", "KOWALSKI"), 200) << p.warunek;
    }
    EXPECT_FALSE(std::filesystem::exists(plik));
}

TEST(KsiegowanieAutomatyczne, AMissingOrUnnamedCounterpartyLeavesItsReferencesUnbound)
{
    KorzenRegul korzen({regula("FA", "KLIENT:NIP_KOD == \"DE\"", 220, 0, ""), regula("FA", "", 200, 0, "")},
                       {kowalski});
    for (const char* kontrahent : {"BRAK", ""}) {
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia("Błąd w trakcie wykonywania warunku KLIENT:NIP_KOD == \"DE\"");
        EXPECT_EQ(KsiegowanieAutomatyczne::ksiegowanie("FA", kontrahent), 200) << kontrahent;
    }
}

TEST(KsiegowanieAutomatyczne, TheCompanysSwitches)
{
    KorzenRegul korzen({regula("FA", "", 200, 201, "Sprzedaż")});
    struct Przypadek {
        bool ksiegowanie, rozrachunki;
        double konto, rozrachunek;
        const char* opis;
    };
    const Przypadek przypadki[] = {
        {false, true, 0, 201, "Sprzedaż"},
        {true, false, 200, 0, "Sprzedaż"},
        {false, false, 0, 0, ""},
    };
    for (const auto& p : przypadki) {
        jx::testy::ustawObiekt(
            "oFirma", {{"ksiegowanieAutomatyczne", p.ksiegowanie}, {"rozrachunkiAutomatyczne", p.rozrachunki}});
        EXPECT_EQ(KsiegowanieAutomatyczne::ksiegowanie("FA", ""), p.konto);
        EXPECT_EQ(KsiegowanieAutomatyczne::rozrachunki("FA", ""), p.rozrachunek);
        EXPECT_EQ(jx::RTRIM(KsiegowanieAutomatyczne::opisZdarzenia("FA", "")), p.opis);
    }
    jx::testy::ustawObiekt("oFirma", {{"ksiegowanieAutomatyczne", true}});
    jx::podstawy::zarejestrujKlasyKsiegowe();
    EXPECT_EQ(jx::Wyrazenie::kompiluj("KsiegowanieAutomatyczne():ksiegowanie('FA', '')")->oblicz().jakoLiczba(), 200);
}

TEST(KsiegowanieAutomatyczne, RulesOfTheIniFileMoveOnce)
{
    KorzenRegul korzen({});
    const auto ini = korzen.korzen() / "Ustawienia.ini";
    {
        std::ofstream plik(ini);
        plik << "[Księgowanie automatyczne]\nKFA=201\n[Opis zdarzenia gospodarczego]\nPZ=Zakup bez konta\n"
                "[Inna]\nKlucz=1\n";
    }
    KsiegowanieAutomatyczne::initClass();
    KsiegowanieAutomatyczne::initClass(); // a second run moves nothing
    ASSERT_TRUE(jx::XQL("FROM REGKS WHERE SYMBOL={1}", "KFA"));
    EXPECT_EQ(jx::biezacyObszar().pole("KONTO").jakoLiczba(), 201);
    EXPECT_EQ(jx::biezacyObszar().pole("ROZRACH").jakoLiczba(), 0);
    EXPECT_EQ(jx::RTRIM(jx::biezacyObszar().pole("WARUNEK").jakoTekst()), "");
    EXPECT_FALSE(jx::XQLNEXT() && jx::XQLNEXT());
    jx::XQLCLOSE();
    const Wartosc kfa[] = {"KFA"};
    EXPECT_EQ(jx::XQLLICZBA("FROM REGKS WHERE SYMBOL={1}", kfa), 1);
    jx::IniFile po;
    ASSERT_TRUE(po.load(ini.string()));
    EXPECT_FALSE(po.istnieje("Księgowanie automatyczne", "KFA"));
    // A description without an account stays where it is.
    EXPECT_EQ(po.get("Opis zdarzenia gospodarczego", "PZ"), "Zakup bez konta");
    EXPECT_EQ(po.get("Inna", "Klucz"), "1");
}

namespace {

// What REGKS holds, row by row: symbol, condition, accounts and description.
std::vector<std::string> reguly()
{
    std::vector<std::string> w;
    const int poprzedni = jx::SELECT();
    EXPECT_GT(jx::OTWORZZBIOR("REGKS"), 0);
    for (jx::biezacyObszar().naPoczatek(); !jx::biezacyObszar().eof(); jx::biezacyObszar().pomin()) {
        const auto& o = jx::biezacyObszar();
        w.push_back(jx::RTRIM(o.pole("SYMBOL").jakoTekst()) + "|" + jx::RTRIM(o.pole("WARUNEK").jakoTekst()) + "|" +
                    jx::STRTRIM(o.pole("KONTO")) + "|" + jx::STRTRIM(o.pole("ROZRACH")) + "|" +
                    jx::RTRIM(o.pole("OPIS").jakoTekst()));
    }
    jx::ZAMKNIJZBIOR();
    jx::DBSELECTAREA(poprzedni);
    std::sort(w.begin(), w.end());
    return w;
}

const char* const kIniCzterechRegul = "[Księgowanie automatyczne]\nWZ=100\nPZ=300\nFA=200\n"
                                      "[Rozrachunki automatyczne]\nFA=201\nKFA=202\n"
                                      "[Opis zdarzenia gospodarczego]\nFA=Sprzedaż towarów\nWZ=Wydanie\n"
                                      "[Inna]\nKlucz=1\n";
const std::vector<std::string> kCzteryReguly = {"FA||200|201|Sprzedaż towarów", "KFA||0|202|", "PZ||300|0|",
                                                "WZ||100|0|Wydanie"};

} // namespace

// The move stopped (the program killed) after each rule and after the INI file is saved, then
// run again at the next start: every rule once, the keys moved gone, the others kept.
TEST(KsiegowanieAutomatyczne, RulesMoveOnceWhereverTheMoveWasStopped)
{
    int kroki = 0;
    for (int zabij = 1;; ++zabij) {
        SCOPED_TRACE("zabity po kroku " + std::to_string(zabij));
        KorzenRegul korzen({});
        const auto ini = korzen.korzen() / "Ustawienia.ini";
        std::ofstream(ini) << kIniCzterechRegul;
        jx::PULAZBIOROW().zamknijWszystkie();
        jx::TabelaDbf::zamknijNieuzywane();
        const int stan = jx::testy::migracjaRegulWDziecku(zabij);
        if (!WIFSIGNALED(stan)) {
            // Passed every step: the kills covered them all.
            EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
            kroki = zabij - 1;
            break;
        }
        KsiegowanieAutomatyczne::initClass(); // the next start
        EXPECT_EQ(reguly(), kCzteryReguly);
        jx::IniFile po;
        ASSERT_TRUE(po.load(ini.string()));
        for (const char* symbol : {"WZ", "PZ", "FA", "KFA"})
            for (const char* sekcja :
                 {"Księgowanie automatyczne", "Rozrachunki automatyczne", "Opis zdarzenia gospodarczego"})
                EXPECT_FALSE(po.istnieje(sekcja, symbol)) << sekcja << " " << symbol;
        EXPECT_EQ(po.get("Inna", "Klucz"), "1");
    }
    EXPECT_EQ(kroki, 5); // four rules and the file
}

// A symbol whose rule without a condition REGKS holds already gets no second one, whatever the
// INI file says: the search would answer with the first and an edit of the other would never
// take effect. The file's differing rule stays in the file, named; a conditional rule of the
// symbol is another rule.
TEST(KsiegowanieAutomatyczne, ARuleAlreadyThereIsNotAddedAgain)
{
    KorzenRegul korzen({regula("FA", "", 200, 201, "Sprzedaż towarów"), regula("WZ", "", 100, 0, "Inny opis"),
                        regula("PZ", "KLIENT:NIP_KOD == \"DE\"", 300, 0, "")});
    const auto ini = korzen.korzen() / "Ustawienia.ini";
    std::ofstream(ini) << kIniCzterechRegul;
    {
        SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(
            "Nie przeniesiono do tabeli reguł księgowania automatycznego reguł tych symboli z pliku \"" +
            ini.string() +
            "\":\nWZ: tabela zawiera już inną regułę tego symbolu bez warunku.\nPozostawiono je w tym pliku bez "
            "zmian.");
        KsiegowanieAutomatyczne::initClass();
    }
    EXPECT_EQ(reguly(), (std::vector<std::string>{"FA||200|201|Sprzedaż towarów", "KFA||0|202|",
                                                  "PZ|KLIENT:NIP_KOD == \"DE\"|300|0|", "PZ||300|0|",
                                                  "WZ||100|0|Inny opis"}));
    EXPECT_EQ(jx::testy::czytajPlik(ini), "[Księgowanie automatyczne]\nWZ=100\n[Rozrachunki automatyczne]\n"
                                          "[Opis zdarzenia gospodarczego]\nWZ=Wydanie\n[Inna]\nKlucz=1\n");
}

// A rule the table cannot hold (an account longer than its column) is named and left in the INI file with its keys, the others
// move; run after run nothing is doubled, no half rule appended, and the user told each time.
TEST(KsiegowanieAutomatyczne, ARuleThatDoesNotFitTheTableStaysInTheFileAndTheOthersMove)
{
    KorzenRegul korzen({});
    const auto ini = korzen.korzen() / "Ustawienia.ini";
    std::ofstream(ini) << "[Księgowanie automatyczne]\nWZ=100\nFA=203\nKFA=204\nPZ=1234567\n"
                          "[Rozrachunki automatyczne]\nFA=303\n"
                          "[Opis zdarzenia gospodarczego]\nFA=Sprzedaż w €\nKFA=Korekta – zwrot\nWZ=Wydanie\n"
                          "[Inna]\nKlucz=1\n";
    const std::string plik = ini.string();
    const std::string tekst =
        "Nie przeniesiono do tabeli reguł księgowania automatycznego reguł tych symboli z pliku \"" + plik +
        "\":\nPZ: Wartość 1234567 nie mieści się w polu KONTO (N 6,0) tabeli \"REGKS.DBF\"."
        "\nPozostawiono je w tym pliku bez zmian.";
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        {
            SkryptowanyRozmowca r;
            r.oczekujNiepowodzenia(tekst);
            KsiegowanieAutomatyczne::initClass();
        }
        jx::PULAZBIOROW().zamknijWszystkie();
        // The euro sign and the dash the table's code page has no place for go in as the plain
        // signs: those rules move, never refused for a sign.
        EXPECT_EQ(reguly(), (std::vector<std::string>{"FA||203|303|Sprzedaż w EUR", "KFA||204|0|Korekta - zwrot",
                                                      "WZ||100|0|Wydanie"}));
        jx::IniFile po;
        ASSERT_TRUE(po.load(plik));
        for (const char* symbol : {"WZ", "FA", "KFA"})
            for (const char* sekcja :
                 {"Księgowanie automatyczne", "Rozrachunki automatyczne", "Opis zdarzenia gospodarczego"})
                EXPECT_FALSE(po.istnieje(sekcja, symbol)) << sekcja << " " << symbol;
        EXPECT_EQ(po.get("Księgowanie automatyczne", "PZ"), "1234567");
        EXPECT_EQ(po.get("Inna", "Klucz"), "1");
    }
}

// An account that is no number in the file (an exponent, hexadecimal, more digits than a number
// holds) is never moved as part of itself nor ends the move: its rule stays in the file, named.
TEST(KsiegowanieAutomatyczne, AnAccountThatIsNoNumberStaysInTheFileAndIsNamed)
{
    KorzenRegul korzen({});
    const auto ini = korzen.korzen() / "Ustawienia.ini";
    const std::string dlugi(400, '9');
    std::ofstream(ini) << "[Księgowanie automatyczne]\nWZ=1e3\nFA=0x10\nPZ=" << dlugi
                       << "\nKFA=204\n[Rozrachunki automatyczne]\nRA=-inf\n";
    const std::string plik = ini.string();
    const std::string tekst =
        "Nie przeniesiono do tabeli reguł księgowania automatycznego reguł tych symboli z pliku \"" + plik +
        "\":\nWZ: Zapisana wartość „1e3” nie jest liczbą (cyfry z kropką dziesiętną)."
        "\nPZ: Zapisana wartość „999999999999999999999999…” ma za wiele cyfr przed kropką (400, najwyżej 15)."
        "\nFA: Zapisana wartość „0x10” nie jest liczbą (cyfry z kropką dziesiętną)."
        "\nRA: Zapisana wartość „-inf” nie jest liczbą (cyfry z kropką dziesiętną)."
        "\nPozostawiono je w tym pliku bez zmian.";
    SkryptowanyRozmowca r;
    r.oczekujNiepowodzenia(tekst);
    ASSERT_NO_THROW(KsiegowanieAutomatyczne::initClass());
    jx::PULAZBIOROW().zamknijWszystkie();
    EXPECT_EQ(reguly(), (std::vector<std::string>{"KFA||204|0|"}));
    jx::IniFile po;
    ASSERT_TRUE(po.load(plik));
    EXPECT_EQ(po.get("Księgowanie automatyczne", "WZ"), "1e3");
    EXPECT_EQ(po.get("Księgowanie automatyczne", "FA"), "0x10");
    EXPECT_EQ(po.get("Księgowanie automatyczne", "PZ"), dlugi);
    EXPECT_EQ(po.get("Rozrachunki automatyczne", "RA"), "-inf");
}

namespace {

// A settings file as Windows writes it: the text in CP1250.
std::string wCp1250(const std::string& utf8)
{
    std::string bajty, brak;
    EXPECT_TRUE(jx::KodowanieZnakow::cp1250().zUtf8(utf8, bajty, brak)) << brak;
    return bajty;
}

} // namespace

// The settings file in CP1250, the move killed after each step and then run three times: each
// rule once with its Polish letters (never "?"), the moved keys gone and the file still in its
// code page with the rest as it was; a rule the table cannot hold named each time, left in place.
TEST(KsiegowanieAutomatyczne, RulesOfACp1250SettingsFileMoveOnceWithTheirLetters)
{
    const std::string tekst = std::string(kIniCzterechRegul) + "[Opis zdarzenia gospodarczego]\nPZ=Zakup – hurt\n";
    ASSERT_EQ(wCp1250("Księgowanie żółć"), "Ksi\xEAgowanie \xBF\xF3\xB3\xE6") << "the code page's own bytes";
    // The dash the table's code page has no place for goes in as the plain one: the rule is never
    // refused for it, on no start.
    const std::vector<std::string> poMigracji = {"FA||200|201|Sprzedaż towarów", "KFA||0|202|", "PZ||300|0|Zakup - hurt",
                                                 "WZ||100|0|Wydanie"};
    int kroki = 0;
    for (int zabij = 1;; ++zabij) {
        SCOPED_TRACE("zabity po kroku " + std::to_string(zabij));
        KorzenRegul korzen({});
        const auto ini = korzen.korzen() / "Ustawienia.ini";
        std::ofstream(ini, std::ios::binary) << wCp1250(tekst);
        jx::PULAZBIOROW().zamknijWszystkie();
        jx::TabelaDbf::zamknijNieuzywane();
        const int stan = jx::testy::migracjaRegulWDziecku(zabij);
        const bool zabity = WIFSIGNALED(stan);
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE("uruchomienie " + std::to_string(run));
            {
                SkryptowanyRozmowca r;
                KsiegowanieAutomatyczne::initClass();
            }
            jx::PULAZBIOROW().zamknijWszystkie();
            EXPECT_EQ(reguly(), poMigracji);
        }
        const std::string bajty = jx::testy::czytajPlik(ini);
        EXPECT_FALSE(jx::poprawnyUtf8(bajty)) << "the file keeps its code page";
        bool cp1250 = false;
        jx::IniFile po;
        po.load("", jx::KodowanieZnakow::tekstPlikuUstawien(bajty, cp1250));
        for (const char* symbol : {"WZ", "FA", "KFA", "PZ"})
            for (const char* sekcja :
                 {"Księgowanie automatyczne", "Rozrachunki automatyczne", "Opis zdarzenia gospodarczego"})
                EXPECT_FALSE(po.istnieje(sekcja, symbol)) << sekcja << " " << symbol;
        EXPECT_EQ(po.get("Inna", "Klucz"), "1");
        if (!zabity) {
            kroki = zabij - 1;
            break;
        }
    }
    EXPECT_GE(kroki, 4); // the four rules that move (and the file)
}


namespace {

// A settings file of lines in different code pages, what the table holds after its move and
// what the file holds then: every line but the moved ones byte for byte.
struct PlikUstawien {
    const char* nazwa;
    std::string bajty;
    std::vector<std::string> reguly;
    std::string poPrzeniesieniu;
    std::string odmowa; // the rules named as not moved, "" when all move
};

// A text in UTF-16 with its mark, little-endian, as a Windows editor saves "Unicode".
std::string wUtf16(const std::string& utf8)
{
    std::string bajty = "\xFF\xFE";
    for (const char16_t z : QString::fromStdString(utf8).toStdU16String()) {
        bajty += static_cast<char>(z & 0xFF);
        bajty += static_cast<char>(z >> 8);
    }
    return bajty;
}

std::vector<PlikUstawien> plikiUstawien()
{
    const std::string kont = "[Ksi\xC4\x99gowanie automatyczne]\n"; // UTF-8
    const std::string opisow = "[Opis zdarzenia gospodarczego]\n";
    return {
        // section names in UTF-8, one description and another section's letters in CP1250,
        // a comment, CRLF line ends and a repeated section
        {"mieszany",
         "; ustawienia stanowiska\r\n" + kont + "WZ=301\r\nFA=203\r\n" + opisow +
             "WZ=Wydanie\r\nFA=Sprzeda\xBF towar\xF3w\r\n[Inne]\r\nNazwa=Pi\xB3" "a \xA3\xCA\r\n" + kont + "KFA=204",
         {"FA||203|0|Sprzedaż towarów", "KFA||204|0|", "WZ||301|0|Wydanie"},
         "; ustawienia stanowiska\r\n" + kont + opisow + "[Inne]\r\nNazwa=Pi\xB3" "a \xA3\xCA\r\n" + kont,
         ""},
        // UTF-8 with a byte order mark and one stray byte in a section no rule is read from
        {"bledny bajt",
         "\xEF\xBB\xBF" + kont + "FA=201\n[Inne]\nZnak=\xFF\n" + opisow + "FA=\xC5\x81\xC3\xB3" "d\xC5\xBA\n",
         {"FA||201|0|Łódź"},
         "\xEF\xBB\xBF" + kont + "[Inne]\nZnak=\xFF\n" + opisow,
         ""},
        // a file of a DOS editor, wholly in CP852
        {"CP852",
         "[Ksi\xA9gowanie automatyczne]\nFA=202\n[Rozrachunki automatyczne]\nFA=302\n" + opisow +
             "FA=\x9D\xA2" "d\xAB\n[Inne]\nNazwa=\x9D\xA2" "d\xAB\n",
         {"FA||202|302|Łódź"},
         "[Ksi\xA9gowanie automatyczne]\n[Rozrachunki automatyczne]\n" + opisow + "[Inne]\nNazwa=\x9D\xA2" "d\xAB\n",
         ""},
        // a description no code page reads: that rule stays whole in the file, named; WZ moves
        {"nieczytelny wiersz",
         opisow + "FA=Sprzeda\x81\n" + kont + "FA=203\nWZ=301\n",
         {"WZ||301|0|"},
         opisow + "FA=Sprzeda\x81\n" + kont + "FA=203\n",
         "\nFA: nie można odczytać wiersza 2 (nie jest zapisany w UTF-8, CP1250 ani CP852)."},
        // "CHOĆBY" in CP852 is "CHOŹBY" in CP1250, Polish either way: with no other line in a
        // code page nothing tells which, and the rule stays whole in the file, named; WZ moves
        {"nierozstrzygniety wiersz",
         opisow + "FA=CHO\x8F" "BY\n" + kont + "FA=203\nWZ=301\n",
         {"WZ||301|0|"},
         opisow + "FA=CHO\x8F" "BY\n" + kont + "FA=203\n",
         "\nFA: nie można odczytać wiersza 2 (jego litery czyta się równie dobrze w dwóch stronach kodowych, a "
         "reszta pliku nie rozstrzyga, w której go zapisano)."},
        // the same line in a file whose other lines are mostly CP852 ("Łódź", "Koń"): read in CP852
        {"wiersz rozstrzygniety przez plik",
         opisow + "FA=CHO\x8F" "BY\n" + kont + "FA=203\n[Inne]\nNazwa=\x9D\xA2" "d\xAB\nZwierz=Ko\xE4\n",
         {"FA||203|0|CHOĆBY"},
         opisow + kont + "[Inne]\nNazwa=\x9D\xA2" "d\xAB\nZwierz=Ko\xE4\n",
         ""},
        // a file of UTF-16 with its mark: its lines moved, the rest kept in UTF-16
        {"UTF-16",
         wUtf16(kont + "FA=201\r\n" + opisow + "FA=Łódź – „x”\r\n[Inne]\r\nA=ż\r\n"),
         {"FA||201|0|Łódź - \"x\""},
         wUtf16(kont + opisow + "[Inne]\r\nA=ż\r\n"),
         ""},
        // lines ended by a lone CR (an old Mac editor's file, or a damaged one): each its own line
        {"samo CR",
         kont + "WZ=201\rPZ=202\n[Inne]\rKlucz=1\r" + opisow + "PZ=Przyj\xEA" "cie\r",
         {"PZ||202|0|Przyjęcie", "WZ||201|0|"},
         kont + "[Inne]\rKlucz=1\r" + opisow,
         ""},
        // CP852 letters on bytes CP1250 reads as other Polish letters, a CP1250 line with a German
        // letter that is "ń" in CP852, and the typographic signs of a CP1250 description
        {"wspolne bajty",
         kont + "FA=201\nKFA=202\nWZ=203\n" + opisow + "FA=Zwrot pieni\xA5" "dza\nKFA=\x8Fwiartka\nWZ=B\xE4r \x96 \x84" "a\x94 5 \x80 \x85\n",
         {"FA||201|0|Zwrot pieniądza", "KFA||202|0|Ćwiartka", "WZ||203|0|Bär - \"a\" 5 EUR ..."},
         kont + opisow,
         ""},
    };
}

std::string odmowaPrzeniesienia(const std::filesystem::path& ini, const std::string& reguly)
{
    return "Nie przeniesiono do tabeli reguł księgowania automatycznego reguł tych symboli z pliku \"" + ini.string() +
           "\":" + reguly + "\nPozostawiono je w tym pliku bez zmian.";
}

} // namespace

// Each line of a settings file read in its own code page: a rule moves whole with its account and
// its letters, never split by a section name read in the wrong code page nor stored with '?',
// and the file keeps every byte but the moved lines. Killed at every step, then started twice.
TEST(KsiegowanieAutomatyczne, RulesOfAFileOfMixedCodePagesMoveWholeAndTheRestStaysByteForByte)
{
    for (const PlikUstawien& p : plikiUstawien()) {
        SCOPED_TRACE(p.nazwa);
        for (int zabij = 1;; ++zabij) {
            SCOPED_TRACE("zabity po kroku " + std::to_string(zabij));
            KorzenRegul korzen({});
            const auto ini = korzen.korzen() / "Ustawienia.ini";
            std::ofstream(ini, std::ios::binary) << p.bajty;
            jx::PULAZBIOROW().zamknijWszystkie();
            jx::TabelaDbf::zamknijNieuzywane();
            const int stan = jx::testy::migracjaRegulWDziecku(zabij);
            for (int start = 1; start <= 2; ++start) {
                SkryptowanyRozmowca r;
                if (!p.odmowa.empty()) r.oczekujNiepowodzenia(odmowaPrzeniesienia(ini, p.odmowa));
                KsiegowanieAutomatyczne::initClass();
            }
            jx::PULAZBIOROW().zamknijWszystkie();
            EXPECT_EQ(reguly(), p.reguly);
            EXPECT_EQ(jx::testy::czytajPlik(ini), p.poPrzeniesieniu);
            if (!WIFSIGNALED(stan)) {
                EXPECT_EQ(zabij - 1, static_cast<int>(p.reguly.size()) + 1); // each rule and the file
                break;
            }
        }
    }
}

// Programs of one data root starting together: each rule is moved once, whichever moves it.
TEST(KsiegowanieAutomatyczne, ProgramsStartingTogetherMoveEachRuleOnce)
{
    for (int runda = 0; runda < 40; ++runda) {
        SCOPED_TRACE(runda);
        KorzenRegul korzen({});
        std::ofstream(korzen.korzen() / "Ustawienia.ini") << kIniCzterechRegul;
        jx::PULAZBIOROW().zamknijWszystkie();
        jx::TabelaDbf::zamknijNieuzywane();
        std::vector<pid_t> programy;
        for (int i = 0; i < 4; ++i)
            programy.push_back(jx::testy::wDziecku([] { KsiegowanieAutomatyczne::initClass(); }));
        for (const pid_t p : programy) {
            int stan = 0;
            EXPECT_EQ(::waitpid(p, &stan, 0), p);
            EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
        }
        EXPECT_EQ(reguly(), kCzteryReguly);
    }
}

// Settings files in CP1250, CP852 and UTF-8 whose descriptions are Polish words in small letters,
// with a capital and in capitals, many on bytes the pages share: every rule moves with its
// letters, none refused for a letter of another page nor stored in one.
TEST(KsiegowanieAutomatyczne, PolishWordsOfEveryFormMoveWithTheirLettersFromFilesOfEachCodePage)
{
    static const char* const symbole[] = {"WZ", "WZ+", "KWZ", "PZ", "KPZ", "FA", "FA+", "KFA",
                                          "FW", "KFW", "FZ",  "KFZ", "PA", "KPA", "RA", "KRA"};
    std::vector<std::string> opisy;
    for (const std::string& slowo : jx::testy::slowaPolskie())
        for (const std::string& forma : jx::testy::formySlowa(slowo))
            opisy.push_back(forma);
    const std::pair<const char*, const jx::KodowanieZnakow*> strony[] = {
        {"UTF-8", nullptr}, {"CP1250", &jx::KodowanieZnakow::cp1250()}, {"CP852", &jx::KodowanieZnakow::cp852()}};
    for (const auto& [nazwa, kodowanie] : strony)
        for (std::size_t od = 0; od < opisy.size(); od += std::size(symbole)) {
            SCOPED_TRACE(std::string(nazwa) + " od " + opisy[od]);
            KorzenRegul korzen({});
            std::string tekst = "[Księgowanie automatyczne]\r\n";
            std::vector<std::string> oczekiwane;
            for (std::size_t i = 0; i < std::size(symbole) && od + i < opisy.size(); ++i)
                tekst += std::string(symbole[i]) + "=" + std::to_string(100 + i) + "\r\n";
            tekst += "[Opis zdarzenia gospodarczego]\r\n";
            for (std::size_t i = 0; i < std::size(symbole) && od + i < opisy.size(); ++i) {
                tekst += std::string(symbole[i]) + "=" + opisy[od + i] + "\r\n";
                oczekiwane.push_back(std::string(symbole[i]) + "||" + std::to_string(100 + i) + "|0|" + opisy[od + i]);
            }
            std::sort(oczekiwane.begin(), oczekiwane.end());
            const auto ini = korzen.korzen() / "Ustawienia.ini";
            std::ofstream(ini, std::ios::binary) << (kodowanie ? kodowanie->zUtf8(tekst) : tekst);
            {
                SkryptowanyRozmowca r; // no message expected: nothing left unmoved
                KsiegowanieAutomatyczne::initClass();
            }
            jx::PULAZBIOROW().zamknijWszystkie();
            EXPECT_EQ(reguly(), oczekiwane);
        }
}

namespace {

// Every message shown, one a line, by kind and text.
class ZapisRozmow : public jx::Rozmowca {
public:
    ZapisRozmow() { jx::ustawRozmowce(this); }
    ~ZapisRozmow() override { jx::ustawRozmowce(nullptr); }
    jx::Odpowiedz pokaz(const jx::Komunikat& k) override
    {
        tekst += std::to_string(static_cast<int>(k.rodzaj)) + ":" + k.tekst + "\n";
        return {};
    }
    std::string tekst;
};

} // namespace

// The data root's settings file that cannot be read (a link, a folder or a special file in its
// place, another user's file, zeros after a power cut): the move refuses it and names it with
// why, moves no rule and never rewrites it; the next start, once it is mended, moves them.
TEST(KsiegowanieAutomatyczne, RulesOfASettingsFileThatCannotBeReadStayAndTheFileIsNamed)
{
    namespace fs = std::filesystem;
    const std::string dobry = "[Księgowanie automatyczne]\nKFA=201\n[Inna]\nKlucz=1\n";
    struct Przypadek {
        const char* opis;
        std::function<void(const fs::path&, const fs::path&)> zrob; // the file, a file outside
        const char* powod;
        bool jakoInny = false;
    };
    const Przypadek przypadki[] = {
        {"a link in its place",
         [&](const fs::path& p, const fs::path& obcy) {
             std::ofstream(obcy) << dobry;
             fs::create_symlink(obcy, p);
         },
         "dowiązanie symboliczne"},
        {"a link leading nowhere", [](const fs::path& p, const fs::path& obcy) { fs::create_symlink(obcy, p); },
         "dowiązanie symboliczne"},
        {"a folder in its place", [](const fs::path& p, const fs::path&) { fs::create_directory(p); }, "jest folder"},
        {"a special file in its place", [](const fs::path& p, const fs::path&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "plik specjalny"},
        {"another user's file of mode 0600",
         [&](const fs::path& p, const fs::path&) {
             std::ofstream(p) << dobry;
             // (Run by another user than root, the file is the test's own: it may not read it.)
             fs::permissions(p, ::geteuid() == 0 ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);
         },
         "", true},
        {"zeros after a power cut",
         [](const fs::path& p, const fs::path&) { std::ofstream(p, std::ios::binary) << std::string(4096, '\0'); },
         "bajty zerowe"},
        {"zero bytes after the rules",
         [&](const fs::path& p, const fs::path&) { std::ofstream(p, std::ios::binary) << dobry << std::string(3, '\0'); },
         "bajty zerowe"},
    };
    const auto stan = [](const fs::path& p) {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        std::string tresc;
        if (S_ISREG(st.st_mode)) {
            std::ifstream f(p, std::ios::binary);
            tresc.assign(std::istreambuf_iterator<char>(f), {});
        }
        return std::to_string(st.st_mode) + ":" + std::to_string(st.st_size) + ":" + tresc;
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        KorzenRegul korzen({});
        const fs::path ini = korzen.korzen() / "Ustawienia.ini";
        const fs::path obcy = korzen.korzen().parent_path() / (korzen.korzen().filename().string() + "-obcy.ini");
        c.zrob(ini, obcy);
        const std::string przed = stan(ini);
        const auto praca = [&] {
            const std::string odmowa = jx::czytajBajtyPlikuUstawien(ini).odmowa;
            ZapisRozmow r;
            KsiegowanieAutomatyczne::initClass();
            return odmowa + "\n--\n" + r.tekst;
        };
        // The other user may walk the data root and take the section there; the file is not its own.
        if (c.jakoInny) fs::permissions(korzen.korzen(), fs::perms::all);
        const std::string wynik = c.jakoInny ? jakoInnyUzytkownik(praca) : praca();
        const std::string odmowa = wynik.substr(0, wynik.find("\n--\n"));
        EXPECT_NE(odmowa.find("\"" + ini.string() + "\""), std::string::npos) << wynik;
        EXPECT_NE(odmowa.find(c.powod), std::string::npos) << wynik;
        EXPECT_EQ(wynik, odmowa + "\n--\n" + std::to_string(static_cast<int>(jx::RodzajKomunikatu::Niepowodzenie)) +
                             ":Nie przeniesiono do tabeli reguł księgowania automatycznego reguł z pliku ustawień "
                             "danych. " + odmowa + "\n");
        jx::PULAZBIOROW().zamknijWszystkie();
        EXPECT_EQ(reguly(), std::vector<std::string>{});
        EXPECT_EQ(stan(ini), przed) << "the refused file was written";
        if (fs::exists(obcy)) {
            std::ifstream f(obcy);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), dobry) << "the link's file was written";
        }
        // Mended, it moves at the next start.
        fs::remove_all(ini);
        fs::remove(obcy);
        std::ofstream(ini) << dobry;
        {
            SkryptowanyRozmowca r;
            KsiegowanieAutomatyczne::initClass();
        }
        jx::PULAZBIOROW().zamknijWszystkie();
        EXPECT_EQ(reguly(), std::vector<std::string>{"KFA||201|0|"});
    }
}
