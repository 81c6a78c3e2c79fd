#include "Katalog.h"
#include "PomocTabel.h"
#include "SkryptowanyRozmowca.h"
#include "Zbiory.h"

#include "BladWykonania.h"
#include "Tekst.h"

#include <gtest/gtest.h>

namespace testy_katalog {

using namespace jx;
using jx::testy::TymczasowyKorzen;
namespace fs = std::filesystem;

namespace {
struct ZamykanieKatalogu {
    ~ZamykanieKatalogu()
    {
        PULAZBIOROW().zamknijWszystkie();
        XDLRESETLAZY();
    }
};
} // namespace

TEST(Katalog, EveryEntryMakesATableThatOpens)
{
    TymczasowyKorzen k;
    ZamykanieKatalogu z;
    ASSERT_FALSE(Katalog::tabele().empty());
    for (const auto& t : Katalog::tabele()) {
        const fs::path p = k.korzen / (t.nazwa + ".DBF");
        ASSERT_NO_THROW(TabelaDbf::utworz(p, t.pola)) << t.nazwa;
        const int n = PULAZBIOROW().otworz(p);
        EXPECT_EQ(PULAZBIOROW().obszar(n)->liczbaPol(), t.pola.size()) << t.nazwa;
        for (const auto& w : t.dane) { // built-in rows fit their columns
            ObszarRoboczy& o = *PULAZBIOROW().obszar(n);
            o.dopisz();
            for (const auto& [pole, wartosc] : w)
                EXPECT_NO_THROW(o.ustawPole(pole, wartosc)) << t.nazwa << "." << pole;
            o.odblokujRekordy();
        }
        PULAZBIOROW().zamknij(n);
    }
}

TEST(Katalog, TablesTheFirstFlowsNeedAreThere)
{
    for (const char* nazwa : {"FIRMA", "WSPOLNIK", "FUNKCJE", "KLAWISZE", "KONTROLA"})
        EXPECT_NE(Katalog::tabela(nazwa), nullptr) << nazwa;
    EXPECT_FALSE(XDLISSINGLETABLE("FIRMA"));
    EXPECT_TRUE(Katalog::tabela("firma")->pole("ZAWIESZONA")->dlugosc == 12);
    EXPECT_GE(XDLLENGTH("FIRMA", "FORMAT_FA"), 24);
    EXPECT_EQ(XDLFILL("ab", "FIRMA", "WSP_SPVPPS"), "a");
}

TEST(Katalog, EntriesAnswerTheirMembersByName)
{
    const Wartosc wszystkie = XDLTABLES();
    ASSERT_EQ(wszystkie.dlugosc(), Katalog::tabele().size());
    const Wartosc firma = XDLTABLE("Firma");
    ASSERT_TRUE(firma.jestObiektem());
    EXPECT_EQ(firma.obiekt()->wyslij("name", {}).tekst(), "FIRMA");
    EXPECT_FALSE(firma.obiekt()->wyslij("isSingleTable", {}).logiczna());
    EXPECT_FALSE(firma.obiekt()->wyslij("isTemporaryTable", {}).logiczna());
    const Wartosc pierwsze = firma.obiekt()->wyslij("Struct", {})[1];
    EXPECT_EQ(pierwsze[1].tekst(), "NAZWASKR");
    EXPECT_EQ(pierwsze[2].tekst(), "C");
    EXPECT_EQ(pierwsze[3].liczba(), 40);

    struct Przypadek {
        const char* plik;
        const char* tabela; // "" = no entry
    };
    const Przypadek pliki[] = {{"/dane/2024/FIRMA.DBF", "FIRMA"},
                               {"C:\\Dane\\2024\\firma.dbt", "FIRMA"},
                               {"/dane/2024/WSPOLNIK.NTX", "WSPOLNIK"},
                               {"/dane/2024/FIRMA.TXT", ""},
                               {"/dane/2024/INNA.DBF", ""}};
    for (const auto& c : pliki) {
        const Wartosc w = XDLTABLE(c.plik, true);
        if (*c.tabela)
            EXPECT_EQ(w.jestObiektem() ? w.obiekt()->wyslij("name", {}).tekst() : "", c.tabela) << c.plik;
        else
            EXPECT_TRUE(w.jestNil()) << c.plik;
    }
    EXPECT_TRUE(XDLTABLE("NIEMA").jestNil());
}

TEST(Katalog, BuiltInRowsComeAsFieldValuePairs)
{
    const OpisTabeli t = Katalog::zJson(R"js({"nazwa": "stawki", "pojedyncza": true,
        "pola": [["ROK", "N", 4, 0], ["OD", "D", 8], ["NAZWA", "C", 20], ["AKT", "L", 1]],
        "indeksy": [{"tag": "ROK", "klucz": "STR(ROK,4)"}],
        "dane": [{"ROK": 2024, "OD": "2024-01-01", "NAZWA": "Zwykła", "AKT": true}]})js",
                                        "stawki.json");
    EXPECT_EQ(t.nazwa, "STAWKI");
    EXPECT_TRUE(t.pojedyncza);
    ASSERT_EQ(t.indeksy.size(), 1u);
    EXPECT_EQ(t.indeksy[0].klucz, "STR(ROK,4)");
    ASSERT_EQ(t.dane.size(), 1u);
    EXPECT_EQ(t.dane[0][1].second.data(), Data(2024, 1, 1));
    EXPECT_EQ(t.dane[0][2].second.tekst(), "Zwykła");

    struct Przypadek {
        const char* tekst;
        const char* fragment;
    };
    const Przypadek zle[] = {
        {"{", "nieprawidłowy JSON"},
        {R"({"nazwa": "X", "pola": [["A", "C"]]})", "opis pola"},
        {R"({"nazwa": "X", "pola": [["A", "C", 5], ["a", "N", 3]]})", "dwukrotnie"},
        {R"({"nazwa": "X", "pola": [["A", "N", 3]], "dane": [{"B": 1}]})", "pole B"},
        {R"({"nazwa": "X", "pola": [["A", "N", 3]], "dane": [{"A": "1"}]})", "wartość pola A"},
        {R"({"nazwa": "X", "pola": [["A", "D", 8]], "dane": [{"A": "2024-13-01"}]})", "wartość pola A"},
    };
    for (const auto& c : zle) {
        try {
            Katalog::zJson(c.tekst, "zly.json");
            ADD_FAILURE() << c.tekst;
        } catch (const BladWykonania& b) {
            EXPECT_NE(b.tekst().find(c.fragment), std::string::npos) << b.tekst();
            EXPECT_NE(b.tekst().find("zly.json"), std::string::npos) << b.tekst();
        }
    }
}

TEST(Katalog, PageFillFactorIsAWholePercentFrom10To100OrTheServersDefault)
{
    struct Przypadek {
        const char* wpis; // the entry's "wypelnienieStron" part, empty when absent
        int oczekiwane;   // -1: refused
    };
    const Przypadek przypadki[] = {
        {"", 0},
        {R"("wypelnienieStron": 50,)", 50},
        {R"("wypelnienieStron": 10,)", 10},
        {R"("wypelnienieStron": 100,)", 100},
        {R"("wypelnienieStron": 0,)", -1},
        {R"("wypelnienieStron": 5,)", -1},
        {R"("wypelnienieStron": 101,)", -1},
        {R"("wypelnienieStron": "x",)", -1},
        {R"("wypelnienieStron": 50.5,)", -1},
        {R"("wypelnienieStron": -50,)", -1},
    };
    for (const auto& c : przypadki) {
        const std::string tekst = std::string(R"({"nazwa": "X", )") + c.wpis + R"( "pola": [["A", "N", 3]]})";
        try {
            const OpisTabeli t = Katalog::zJson(tekst, "wypelnienie.json");
            EXPECT_EQ(t.wypelnienieStron, c.oczekiwane) << tekst;
        } catch (const BladWykonania& b) {
            EXPECT_EQ(c.oczekiwane, -1) << tekst << ": " << b.tekst();
            EXPECT_NE(b.tekst().find("wypelnienie.json"), std::string::npos) << b.tekst();
            EXPECT_NE(b.tekst().find("wypelnienieStron"), std::string::npos) << b.tekst();
        }
    }
    // The tables whose rows' paid amount is rewritten as payments come in leave room on the
    // server's pages; every other table keeps the server's default.
    for (const OpisTabeli& t : Katalog::tabele())
        EXPECT_EQ(t.wypelnienieStron, t.pole("WARTOSC_Z") ? 50 : 0) << t.nazwa;
}

TEST(Katalog, LazyTableIsCreatedOnFirstOpenOnly)
{
    TymczasowyKorzen k;
    ZamykanieKatalogu z;
    const fs::path plik = k.korzen / "2024" / "FIRMA.DBF";
    XDLREGISTERCREATELAZY((k.korzen / "2024" / "FIRMA").string());
    EXPECT_FALSE(fs::exists(plik)); // nothing is made at registration
    const int n = OTWORZZBIOR("FIRMA");
    ASSERT_GT(n, 0);
    EXPECT_TRUE(fs::exists(plik));
    EXPECT_TRUE(biezacyObszar().maPole("ZAWIESZONA"));
    ZAMKNIJZBIOR();
    fs::remove(plik);
    XDLRESETLAZY();
    EXPECT_EQ(OTWORZZBIOR("FIRMA", Wartosc(), false), -1);
}

namespace {

// A FIRMA file of an older program: fewer columns, narrower ones, one the catalogue lacks.
fs::path staraFirma(const TymczasowyKorzen& k)
{
    const fs::path p = k.korzen / "2024" / "FIRMA.DBF";
    TabelaDbf::utworz(p, {{"NAZWASKR", 'C', 10, 0},
                          {"TYP_NUMER", 'N', 1, 0},
                          {"WSP_SPVAT", 'N', 2, 0},
                          {"PODZWO_F", 'M', 10, 0},
                          {"STARE", 'C', 5, 0},
                          {"RYCZALT", 'C', 1, 0}});
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    for (int i = 1; i <= 3; ++i) {
        o.dopisz();
        o.ustawPole("NAZWASKR", Wartosc("Firma " + std::to_string(i) + "ąę"));
        o.ustawPole("TYP_NUMER", Wartosc(i));
        o.ustawPole("WSP_SPVAT", Wartosc(90 + i));
        o.ustawPole("PODZWO_F", Wartosc("Podstawa zwolnienia nr " + std::to_string(i)));
        o.ustawPole("STARE", Wartosc("s" + std::to_string(i)));
        o.ustawPole("RYCZALT", Wartosc("T"));
        if (i == 2) o.usun();
        o.odblokujRekordy();
    }
    PULAZBIOROW().zamknijWszystkie();
    return p;
}

} // namespace

TEST(AktualizacjaStruktury, AddsAndWidensColumnsKeepingEveryRowAndValue)
{
    TymczasowyKorzen k;
    ZamykanieKatalogu z;
    const fs::path p = staraFirma(k);
    ASSERT_TRUE(XDLSTRUCTUREUPDATE("FIRMA", Wartosc(), true));

    auto t = TabelaDbf::otworz(p, TrybOtwarcia::Wspolny);
    const OpisTabeli& opis = *Katalog::tabela("FIRMA");
    EXPECT_EQ(t->pola().size(), opis.pola.size() + 1); // the catalogue's, and STARE kept
    EXPECT_EQ(t->pola()[t->pozycjaPola("NAZWASKR")].dlugosc, 40);
    EXPECT_EQ(t->pola()[t->pozycjaPola("WSP_SPVAT")].dlugosc, 3);
    EXPECT_EQ(t->pola()[t->pozycjaPola("RYCZALT")].typ, 'C'); // another type is kept, not converted
    t.reset();

    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    EXPECT_EQ(o.liczbaRekordow(), 3u);
    for (std::uint32_t i = 1; i <= 3; ++i) {
        o.idzDo(i);
        EXPECT_EQ(o.usuniety(), i == 2);
        EXPECT_EQ(RTRIM(o.pole("NAZWASKR").tekst()), "Firma " + std::to_string(i) + "ąę");
        EXPECT_EQ(o.pole("TYP_NUMER").liczba(), i);
        EXPECT_EQ(o.pole("WSP_SPVAT").liczba(), 90 + i);
        EXPECT_EQ(o.pole("PODZWO_F").tekst(), "Podstawa zwolnienia nr " + std::to_string(i));
        EXPECT_EQ(RTRIM(o.pole("STARE").tekst()), "s" + std::to_string(i));
        EXPECT_EQ(o.pole("ZAWIESZONA").tekst(), std::string(12, ' '));
    }
    // Widened fields take the wider values now, and the memo file takes new texts.
    o.idzDo(1);
    ASSERT_TRUE(o.zablokujRekord());
    o.ustawPole("WSP_SPVAT", Wartosc(100));
    o.ustawPole("PODZWO_F", Wartosc("nowa"));
    o.odblokujRekordy();
    PULAZBIOROW().zamknijWszystkie();

    ASSERT_TRUE(XDLSTRUCTUREUPDATE((k.korzen / "2024" / "firma").string(), Wartosc(), true)); // nothing left to do
    for (const auto& wpis : fs::directory_iterator(k.korzen / "2024"))
        EXPECT_EQ(wpis.path().string().find("JXNOWY"), std::string::npos) << wpis.path();
}

TEST(AktualizacjaStruktury, FileInUseIsLeftAsItWasAndTheUserTold)
{
    TymczasowyKorzen k;
    ZamykanieKatalogu z;
    const fs::path p = staraFirma(k);
    const std::string przed = testy::czytajPlik(p);
    ASSERT_GT(OTWORZZBIOR("FIRMA"), 0);
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie można uaktualnić struktury tabeli FIRMA.\nPlik bazy danych \"" + p.string() +
                               "\" jest już otwarty i nie może być otwarty na wyłączność.");
        EXPECT_FALSE(XDLSTRUCTUREUPDATE("FIRMA"));
    }
    EXPECT_FALSE(XDLSTRUCTUREUPDATE("FIRMA", Wartosc(), true));
    ZAMKNIJZBIOR();
    EXPECT_EQ(testy::czytajPlik(p), przed);
}

TEST(AktualizacjaStruktury, LeftoversOfAStoppedUpdateChangeNothing)
{
    TymczasowyKorzen k;
    ZamykanieKatalogu z;
    const fs::path p = staraFirma(k);
    // What an update stopped before its renames leaves: a half-written new file.
    testy::zapiszPlik(k.korzen / "2024" / "FIRMA.JXNOWY.DBF", "\x03 half");
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    EXPECT_EQ(o.liczbaRekordow(), 3u);
    EXPECT_FALSE(o.maPole("ZAWIESZONA"));
    PULAZBIOROW().zamknijWszystkie();
    ASSERT_TRUE(XDLSTRUCTUREUPDATE("FIRMA", Wartosc(), true));
    ObszarRoboczy& po = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    EXPECT_TRUE(po.maPole("ZAWIESZONA"));
    EXPECT_EQ(po.liczbaRekordow(), 3u);
    EXPECT_FALSE(fs::exists(k.korzen / "2024" / "FIRMA.JXNOWY.DBF"));
}

TEST(AktualizacjaStruktury, MissingFileIsCreatedAndSingleTablesGoToTabele)
{
    TymczasowyKorzen k;
    ZamykanieKatalogu z;
    EXPECT_TRUE(XDLSTRUCTUREUPDATE((k.korzen / "2023" / "WSPOLNIK").string(), Wartosc(), true));
    EXPECT_TRUE(fs::exists(k.korzen / "2023" / "WSPOLNIK.DBF"));
    EXPECT_TRUE(fs::exists(k.korzen / "2023" / "WSPOLNIK.DBT"));
    EXPECT_FALSE(XDLSTRUCTUREUPDATE("NIEMATAKIEJ", Wartosc(), true));
    for (const auto& t : Katalog::tabele())
        if (t.pojedyncza) {
            EXPECT_TRUE(XDLSTRUCTUREUPDATE(t.nazwa, Wartosc(), true));
            EXPECT_TRUE(fs::exists(k.korzen / "Tabele" / (t.nazwa + ".DBF"))) << t.nazwa;
        }
}

} // namespace testy_katalog
