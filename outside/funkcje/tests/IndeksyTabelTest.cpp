#include "IndeksyTabel.h"
#include "EnumeratorRekordow.h"
#include "InneStanowisko.h"
#include "KodowanieZnakow.h"
#include "PomocTabel.h"
#include "SilnikXql.h"
#include "SkryptowanyRozmowca.h"
#include "Zbiory.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "Tekst.h"
#include "WydrukWpisuNtx.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

namespace testy_indeksy_tabel {

using namespace jx;
using jx::testy::TymczasowyKorzen;
using jx::testy::zakonczDziecko;

namespace fs = std::filesystem;

namespace {

// A small warehouse-like table with a key joined from fields, a computed key (through the
// expression compiler), a date key and a number key.
const std::vector<IndeksTabeli> kTagi = {
    {"DOKUMENT", "STR(ROK,4)+SYMBOL+STR(MIESIAC,2)+STR(NUMER,6)"},
    {"NAZWA", "UPPER(NAZWA)"},
    {"DATA", "DTOS(DATA)"},
    {"ILOSC", "ILOSC"},
};

struct Wiersz {
    int rok;
    std::string symbol;
    int miesiac;
    int numer;
    std::string nazwa;
    Data data;
    double ilosc;
};

struct Tabela {
    TymczasowyKorzen korzen;
    fs::path plik;
    Tabela()
    {
        ustawTagiTabeli("OBROTY", kTagi);
        plik = korzen.korzen / "2024" / "OBROTY.DBF";
        TabelaDbf::utworz(plik, {{"ROK", 'N', 4, 0},
                                 {"SYMBOL", 'C', 3, 0},
                                 {"MIESIAC", 'N', 2, 0},
                                 {"NUMER", 'N', 6, 0},
                                 {"NAZWA", 'C', 20, 0},
                                 {"DATA", 'D', 8, 0},
                                 {"ILOSC", 'N', 10, 2}});
    }
    ~Tabela() { PULAZBIOROW().zamknijWszystkie(); }
};

void dopisz(const Wiersz& w)
{
    ASSERT_TRUE(RECAPPEND());
    ObszarRoboczy& o = biezacyObszar();
    o.ustawPole("ROK", w.rok);
    o.ustawPole("SYMBOL", w.symbol);
    o.ustawPole("MIESIAC", w.miesiac);
    o.ustawPole("NUMER", w.numer);
    o.ustawPole("NAZWA", w.nazwa);
    o.ustawPole("DATA", w.data);
    o.ustawPole("ILOSC", w.ilosc);
    RECUNLOCK();
}

// The record numbers of a walk of the selected area, forwards or backwards.
std::vector<std::uint32_t> przejdz(bool wstecz = false)
{
    ObszarRoboczy& o = biezacyObszar();
    std::vector<std::uint32_t> w;
    if (wstecz) {
        o.naKoniec();
        while (!o.bof() && !o.eof()) {
            w.push_back(o.numerRekordu());
            o.pomin(-1);
        }
    } else {
        for (o.naPoczatek(); !o.eof(); o.pomin())
            w.push_back(o.numerRekordu());
    }
    return w;
}

// The key of the document tag written out here, apart from the code under test.
std::string kluczDokumentu(const Wiersz& w)
{
    return STR(w.rok, 4) + PADR(w.symbol, 3) + STR(w.miesiac, 2) + STR(w.numer, 6);
}

const std::vector<Wiersz> kWiersze = {
    {2024, "FA", 3, 17, "żółw", Data(2024, 3, 5), 2},       // 1
    {2024, "PZ", 1, 2, "Ananas", Data(2024, 1, 9), -1.5},   // 2
    {2024, "FA", 3, 4, "ćma", Data(2024, 3, 1), 10},        // 3
    {2023, "WZ", 12, 99, "Zebra", Data(2023, 12, 31), 0},   // 4
    {2024, "FA", 1, 1, "ANANAS", Data(), 1000.25},          // 5
    {2024, "FA", 3, 17, "żółw drugi", Data(2024, 3, 5), 2}, // 6: same document key as 1
};

// The table with the rows of kWiersze, every table closed after.
void zWierszami()
{
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (const Wiersz& w : kWiersze)
        dopisz(w);
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
}

} // namespace

TEST(IndeksyTabel, AreasWalkTheirTablesInTheOrderOfEachTag)
{
    Tabela t;
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (const auto& w : kWiersze)
        dopisz(w);

    struct Przypadek {
        const char* tag;
        std::vector<std::uint32_t> kolejnosc;
    };
    const Przypadek przypadki[] = {
        {"DOKUMENT", {4, 5, 3, 1, 6, 2}},
        {"NAZWA", {2, 5, 3, 4, 1, 6}}, // upper case, in Polish alphabetical order: Ć before Z, Ż after it
        {"DATA", {5, 4, 2, 3, 1, 6}},  // the empty date first
        {"ILOSC", {2, 4, 1, 6, 3, 5}}, // numbers, the negative one first
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tag);
        ORDSETFOCUS(Wartosc(p.tag));
        EXPECT_EQ(przejdz(), p.kolejnosc);
        auto wstecz = p.kolejnosc;
        std::reverse(wstecz.begin(), wstecz.end());
        EXPECT_EQ(przejdz(true), wstecz);
    }
    EXPECT_EQ(ORDSETFOCUS(Wartosc(0)), 4);
    EXPECT_EQ(przejdz(), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_THROW(ORDSETFOCUS(Wartosc("BRAK")), BladWykonania);
}

// A walk in record order reads each row where it lies in the block read ahead. A row changed
// or deleted there must still be written whole, and the index files must drop the keys the
// row had as read.
TEST(IndeksyTabel, RowsChangedDuringARecordOrderWalkLeaveNoStaleKeys)
{
    Tabela t;
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (const auto& w : kWiersze)
        dopisz(w);
    ObszarRoboczy& o = biezacyObszar();
    ORDSETFOCUS(Wartosc(0));
    FORCEFILELOCK();
    std::vector<std::uint32_t> widziane;
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        widziane.push_back(o.numerRekordu());
        EXPECT_EQ(RTRIM(o.pole("NAZWA").tekst()), kWiersze[o.numerRekordu() - 1].nazwa);
        if (o.numerRekordu() == 3) o.ustawPole("NAZWA", Wartosc("Nowa nazwa"));
        if (o.numerRekordu() == 4) {
            o.usun();
            EXPECT_TRUE(o.usuniety());
        }
        if (o.numerRekordu() == 5) o.ustawPole("ILOSC", Wartosc(7.0));
    }
    FILEUNLOCK();
    EXPECT_EQ(widziane, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));

    struct Przypadek {
        const char* tag;
        Wartosc klucz;
        std::uint32_t rekord; // 0: not found
    };
    const Przypadek przypadki[] = {
        {"NAZWA", Wartosc("ĆMA"), 0},        {"NAZWA", Wartosc("NOWA NAZWA"), 3},
        {"NAZWA", Wartosc("ŻÓŁW DRUGI"), 6}, {"ILOSC", Wartosc(1000.25), 0},
        {"ILOSC", Wartosc(7.0), 5},          {"DOKUMENT", Wartosc("2024FA  3     4"), 3},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.tag) + " " + p.klucz.opis());
        ORDSETFOCUS(Wartosc(p.tag));
        EXPECT_EQ(DBSEEK(p.klucz), p.rekord != 0);
        EXPECT_EQ(o.eof() ? 0u : o.numerRekordu(), p.rekord);
    }
    // The rows as written: the changed fields, and every other field as it was.
    ORDSETFOCUS(Wartosc(0));
    o.idzDo(3);
    EXPECT_EQ(RTRIM(o.pole("NAZWA").tekst()), "Nowa nazwa");
    EXPECT_EQ(RTRIM(o.pole("SYMBOL").tekst()), "FA");
    EXPECT_EQ(o.pole("NUMER").liczba(), 4);
    o.idzDo(4);
    EXPECT_TRUE(o.usuniety());
    EXPECT_EQ(RTRIM(o.pole("NAZWA").tekst()), "Zebra");
    o.idzDo(5);
    EXPECT_EQ(o.pole("ILOSC").liczba(), 7.0);
    EXPECT_EQ(RTRIM(o.pole("NAZWA").tekst()), "ANANAS");
    EXPECT_FALSE(o.usuniety());
}

TEST(IndeksyTabel, SeekFindsExactSoftLastAndWithinScope)
{
    Tabela t;
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (const auto& w : kWiersze)
        dopisz(w);
    ORDSETFOCUS(Wartosc("DOKUMENT"));

    struct Przypadek {
        std::string klucz;
        bool miekko;
        bool ostatni;
        bool znaleziony;
        std::uint32_t rekord; // 0: EOF
    };
    const Przypadek przypadki[] = {
        {"2024FA  3    17", false, false, true, 1},
        {"2024FA  3    17", false, true, true, 6},
        {"2024FA  3", false, false, true, 3}, // a partial key
        {"2024FA  2", false, false, false, 0},
        {"2024FA  2", true, false, false, 3}, // soft: the next key
        {"2025", true, false, false, 0},      // soft past the end: EOF
        {"2023", false, false, true, 4},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.klucz);
        EXPECT_EQ(DBSEEK(Wartosc(p.klucz), p.miekko, p.ostatni), p.znaleziony);
        EXPECT_EQ(FOUND(), p.znaleziony);
        EXPECT_EQ(biezacyObszar().eof() ? 0u : biezacyObszar().numerRekordu(), p.rekord);
    }

    ORDSETFOCUS(Wartosc("ILOSC"));
    EXPECT_TRUE(DBSEEK(Wartosc(-1.5)));
    EXPECT_EQ(biezacyObszar().numerRekordu(), 2u);
    EXPECT_THROW(DBSEEK(Wartosc("2")), BladWykonania) << "a text sought in a number key";

    // The scope of the FA documents of 2024: the walk, and seeks outside it.
    ORDSETFOCUS(Wartosc("DOKUMENT"));
    ORDSCOPE(0, Wartosc("2024FA"));
    ORDSCOPE(1, Wartosc("2024FA"));
    EXPECT_EQ(przejdz(), (std::vector<std::uint32_t>{5, 3, 1, 6}));
    EXPECT_EQ(przejdz(true), (std::vector<std::uint32_t>{6, 1, 3, 5}));
    EXPECT_FALSE(DBSEEK(Wartosc("2023")));
    EXPECT_TRUE(biezacyObszar().eof());
    ORDSCOPE(0);
    ORDSCOPE(1);
    EXPECT_EQ(przejdz().size(), 6u);

    ORDSETFOCUS(Wartosc(0));
    EXPECT_THROW(DBSEEK(Wartosc("2024")), BladWykonania) << "no controlling order";
}

// A row whose year is damaged keeps its key apart from every year's, so a seek or a scope of a
// year never lands on it: the look meets it and refuses naming the table, the field and the row
// (a year it might be any of), never passes over it in silence. A row whose sound fields put it
// outside the look, and a tag without the damaged field, answer as before.
TEST(IndeksyTabel, SeekAndScopeOverADamagedYearRefuseNamingTableFieldAndRow)
{
    TymczasowyKorzen korzen{2024};
    const fs::path plik = korzen.korzen / "2024" / "DZIENNIK.DBF";
    const std::string tabela = (korzen.korzen / "2024" / "DZIENNIK").string();
    struct Dokument {
        int rok;
        const char* kontrahent;
        const char* numer;
    };
    const Dokument dokumenty[] = {{2024, "ABC", "FV 1"}, {2024, "XYZ", "FV 2"}, {2024, "ABC", "FV 3"}, {2023, "QQQ", "FV 9"}};
    const auto ustaw = [&](const char* tag) {
        ASSERT_GT(OTWORZZBIOR(tabela), 0);
        ORDSETFOCUS(Wartosc(tag));
    };
    const auto rekord = [] { return biezacyObszar().eof() ? 0u : biezacyObszar().numerRekordu(); };
    struct Przypadek {
        const char* opis;
        std::function<std::uint32_t()> szukaj; // the row it stands on after
        std::uint32_t rekord;                  // 0: refused
    };
    const Przypadek przypadki[] = {
        {"seek of the year", [&] { ustaw("DOKUMENT"); DBSEEK(Wartosc("2024")); return rekord(); }, 0},
        {"seek of another year", [&] { ustaw("DOKUMENT"); DBSEEK(Wartosc("2023")); return rekord(); }, 0},
        {"seek of the year and the row's counterparty",
         [&] { ustaw("DOKUMENT"); DBSEEK(Wartosc("2024XYZ")); return rekord(); }, 0},
        {"seek of the year and another counterparty",
         [&] { ustaw("DOKUMENT"); DBSEEK(Wartosc("2024ABC")); return rekord(); }, 1},
        {"soft seek", [&] { ustaw("DOKUMENT"); DBSEEK(Wartosc("2024ZZZ"), true); return rekord(); }, 0},
        {"seek of the last", [&] { ustaw("DOKUMENT"); DBSEEK(Wartosc("2024"), false, true); return rekord(); }, 0},
        {"seek through another tag of the year", [&] { ustaw("NUMER_DOK"); DBSEEK(Wartosc("2024")); return rekord(); }, 0},
        {"seek through a tag without the year", [&] { ustaw("NAZWA_SKR"); DBSEEK(Wartosc("XYZ")); return rekord(); }, 2},
        {"scope of the year, from the top",
         [&] {
             ustaw("DOKUMENT");
             ORDSCOPE(0, Wartosc("2024"));
             ORDSCOPE(1, Wartosc("2024"));
             biezacyObszar().naPoczatek();
             return rekord();
         },
         0},
        {"scope of the year, from the bottom",
         [&] {
             ustaw("DOKUMENT");
             ORDSCOPE(0, Wartosc("2024"));
             ORDSCOPE(1, Wartosc("2024"));
             biezacyObszar().naKoniec();
             return rekord();
         },
         0},
        {"scope of the year's ABC documents",
         [&] {
             ustaw("DOKUMENT");
             ORDSCOPE(0, Wartosc("2024ABC"));
             ORDSCOPE(1, Wartosc("2024ABC"));
             biezacyObszar().naPoczatek();
             return rekord();
         },
         1},
        {"walk of the year's rows by a key",
         [&] {
             EnumeratorRekordow e("DZIENNIK", 1);
             e.seek = Wartosc("2024");
             e.Otworz();
             const bool jest = e.Nastepny();
             const std::uint32_t n = jest ? rekord() : 0;
             e.Zamknij();
             return n;
         },
         0},
    };
    for (const std::string& zle : {std::string("nan"), std::string("1,5"), std::string("\x01\xff", 2)}) {
        TabelaDbf::zamknijNieuzywane();
        for (const auto& e : fs::directory_iterator(plik.parent_path()))
            if (e.path().filename().string().starts_with("DZIENNIK")) fs::remove(e.path());
        TabelaDbf::utworz(plik, Katalog::tabela("DZIENNIK")->pola);
        for (const auto& d : dokumenty)
            testy::dopiszWiersz(tabela, {{"ROK", Wartosc(d.rok)},
                                         {"NAZWA_SKR", Wartosc(d.kontrahent)},
                                         {"NUMER_DOK", Wartosc(d.numer)}});
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        testy::zepsujPole(plik, 2, "ROK", zle);
        // Index files made anew from the damaged table, so no notice of an index out of step.
        for (const auto& e : fs::directory_iterator(plik.parent_path()))
            if (e.path().filename().string().starts_with("DZIENNIK") && e.path().extension() == ".NTX")
                fs::remove(e.path());
        for (const auto& p : przypadki) {
            SCOPED_TRACE(std::string(p.opis) + " / " + zle);
            try {
                EXPECT_EQ(p.szukaj(), p.rekord);
                EXPECT_NE(p.rekord, 0u) << "answered over a damaged year";
            } catch (const BladWykonania& b) {
                EXPECT_EQ(p.rekord, 0u) << b.tekst();
                EXPECT_NE(b.tekst().find("„DZIENNIK.DBF”, pole „ROK”, wiersz 2"), std::string::npos) << b.tekst();
            }
            PULAZBIOROW().zamknijWszystkie();
        }
    }
}

TEST(IndeksyTabel, TextIndexAndOrderByGiveOnePolishAlphabeticalOrder)
{
    const std::vector<std::string> imiona = {"Adam", "Bob",  "Zed", "Óla", "Ąda", "Ćma",
                                             "Łoś",  "adam", "ąda", "ÓLA", "zed", "łoś"};
    // Each capital just before its small letter; Ą after A, Ć after C, Ł after L, Ó after O.
    const std::vector<std::string> alfabetycznie = {"Adam", "adam", "Ąda", "ąda", "Bob", "Ćma",
                                                    "Łoś",  "łoś",  "ÓLA", "Óla", "Zed", "zed"};
    struct Przypadek {
        const char* nazwa;
        std::uint8_t bajtJezyka; // the keys are the bytes of the table's code page
    };
    for (const Przypadek& p : {Przypadek{"CP852", 0x64}, Przypadek{"CP1250", 0xC8}}) {
        SCOPED_TRACE(p.nazwa);
        TymczasowyKorzen k;
        ustawTagiTabeli("IMIONA", {{"NAZWA", "NAZWA"}});
        TabelaDbf::utworz(k.korzen / "2024" / "IMIONA.DBF", {{"NAZWA", 'C', 10, 0}},
                          *KodowanieZnakow::dlaBajtuJezyka(p.bajtJezyka));
        ASSERT_GT(OTWORZZBIOR("IMIONA"), 0);
        for (const auto& i : imiona) {
            ASSERT_TRUE(RECAPPEND());
            biezacyObszar().ustawPole("NAZWA", Wartosc(i));
            RECUNLOCK();
        }
        const auto nazwy = [&](const std::vector<std::uint32_t>& rekordy) {
            std::vector<std::string> w;
            for (auto r : rekordy)
                w.push_back(imiona[r - 1]);
            return w;
        };
        ORDSETFOCUS(Wartosc("NAZWA"));
        EXPECT_EQ(nazwy(przejdz()), alfabetycznie) << "index walk";

        std::vector<std::uint32_t> zapytanie;
        ASSERT_TRUE(XQL("SELECT * FROM IMIONA ORDER BY NAZWA", Argumenty({})));
        while (XQLNEXT())
            zapytanie.push_back(static_cast<std::uint32_t>(XQLRECNO()));
        XQLCLOSE();
        EXPECT_EQ(nazwy(zapytanie), alfabetycznie) << "ORDER BY";

        // Keys that begin alike stay together, so a partial key finds its first one.
        for (const char* szukany : {"Ą", "ą", "Ł", "ł", "Ó", "z"}) {
            EXPECT_TRUE(DBSEEK(Wartosc(std::string(szukany)))) << szukany;
            EXPECT_EQ(imiona[biezacyObszar().numerRekordu() - 1].rfind(szukany, 0), 0u) << szukany;
        }
        EXPECT_FALSE(DBSEEK(Wartosc(std::string("Ż"))));
        PULAZBIOROW().zamknijWszystkie();
    }
}

TEST(IndeksyTabel, OpeningBuildsMissingIndexFilesAndTheOrderAskedFor)
{
    Tabela t;
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (const auto& w : kWiersze)
        dopisz(w);
    ZAMKNIJZBIOR();
    for (const auto& tag : kTagi)
        ASSERT_TRUE(fs::exists(plikIndeksu(t.plik, tag.tag))) << tag.tag;

    fs::remove(plikIndeksu(t.plik, "NAZWA"));
    ASSERT_GT(OTWORZZBIOR("OBROTY", Wartosc("NAZWA")), 0);
    EXPECT_TRUE(fs::exists(plikIndeksu(t.plik, "NAZWA")));
    EXPECT_EQ(biezacyObszar().numerRekordu(), 2u) << "opened on the first record of the tag asked for";
    EXPECT_EQ(przejdz(), (std::vector<std::uint32_t>{2, 5, 3, 4, 1, 6}));
    ZAMKNIJZBIOR();

    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    EXPECT_EQ(biezacyObszar().numerRekordu(), 4u) << "without an order asked for: the first tag";
}

TEST(IndeksyTabel, WrongKeyExpressionIsAClearErrorWhenTheTableOpens)
{
    Tabela t;
    ustawTagiTabeli("OBROTY", {{"ZLY", "NIEMA+SYMBOL"}});
    EXPECT_EQ(OTWORZZBIOR("OBROTY", {}, false), -1);
    EXPECT_EQ(PULAZBIOROW().otwarte().size(), 0u) << "no area stays half opened";
    try {
        PULAZBIOROW().otworz(t.plik);
        ADD_FAILURE() << "opened";
    } catch (const BladWykonania& b) {
        EXPECT_NE(b.tekst().find("NIEMA+SYMBOL"), std::string::npos) << b.tekst();
    }
    EXPECT_EQ(PULAZBIOROW().otwarte().size(), 0u);
    ustawTagiTabeli("OBROTY", kTagi);
}

// Appends, key changes and deletes from two processes at once: every index file then
// lists exactly the live records, in key order; rebuilt from scratch it is the same.
TEST(IndeksyTabel, IndexesStayConsistentUnderChangesFromTwoProcesses)
{
    Tabela t;
    const auto praca = [&](unsigned ziarno) {
        std::mt19937 los(ziarno);
        ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
        ObszarRoboczy& o = biezacyObszar();
        for (int krok = 0; krok < 300; ++krok) {
            const int co = static_cast<int>(los() % 10);
            const std::uint32_t ile = o.liczbaRekordow();
            if (co < 5 || ile == 0) {
                dopisz({2024, los() % 2 ? "FA" : "PZ", static_cast<int>(los() % 12 + 1), static_cast<int>(los() % 50),
                        "n" + std::to_string(los() % 100), Data(2024, 1, 1) + static_cast<long>(los() % 300),
                        static_cast<double>(static_cast<int>(los() % 2000) - 1000) / 4});
                continue;
            }
            o.idzDo(static_cast<std::uint32_t>(los() % ile + 1));
            if (o.usuniety()) continue;
            if (!o.zablokujRekord()) continue;
            if (co < 8) {
                o.ustawPole("NUMER", static_cast<int>(los() % 50));
                o.ustawPole("NAZWA", "z" + std::to_string(los() % 100));
                o.ustawPole("ILOSC", static_cast<double>(los() % 100));
            } else {
                o.usun();
            }
            o.odblokujRekordy();
        }
        ZAMKNIJZBIOR();
    };
    const pid_t dziecko = ::fork();
    ASSERT_GE(dziecko, 0);
    if (dziecko == 0) zakonczDziecko([&] { praca(7); });
    praca(11);
    int stan = 0;
    ::waitpid(dziecko, &stan, 0);
    ASSERT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);

    // What the indexes must list, read from the table here.
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    ORDSETFOCUS(Wartosc(0));
    std::vector<std::pair<std::string, std::uint32_t>> oczekiwane;
    ObszarRoboczy& o = biezacyObszar();
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        Wiersz w{static_cast<int>(o.pole("ROK").liczba()),
                 o.pole("SYMBOL").tekst(),
                 static_cast<int>(o.pole("MIESIAC").liczba()),
                 static_cast<int>(o.pole("NUMER").liczba()),
                 "",
                 {},
                 0};
        oczekiwane.emplace_back(kluczDokumentu(w), o.numerRekordu());
    }
    ASSERT_GT(oczekiwane.size(), 100u);
    std::sort(oczekiwane.begin(), oczekiwane.end());
    std::vector<std::uint32_t> kolejnosc;
    for (const auto& [k, n] : oczekiwane)
        kolejnosc.push_back(n);

    std::vector<std::vector<WpisNtx>> przed;
    for (const auto& tag : kTagi)
        przed.push_back(IndeksNtx(plikIndeksu(t.plik, tag.tag)).wszystkie());
    for (std::size_t i = 0; i < przed.size(); ++i)
        EXPECT_EQ(przed[i].size(), kolejnosc.size()) << kTagi[i].tag;
    std::vector<std::pair<std::string, std::uint32_t>> zPliku;
    for (const auto& w : przed[0])
        zPliku.emplace_back(w.klucz, w.rekord);
    ASSERT_EQ(zPliku, oczekiwane);
    ORDSETFOCUS(Wartosc("DOKUMENT"));
    EXPECT_EQ(przejdz(), kolejnosc);
    ZAMKNIJZBIOR();

    for (const auto& tag : kTagi)
        fs::remove(plikIndeksu(t.plik, tag.tag));
    ASSERT_TRUE(XDLCREATEINDEXES((t.korzen.korzen / "2024" / "OBROTY").string(), {}, false, true, false));
    for (std::size_t i = 0; i < kTagi.size(); ++i)
        EXPECT_EQ(IndeksNtx(plikIndeksu(t.plik, kTagi[i].tag)).wszystkie(), przed[i]) << kTagi[i].tag;
}

namespace {

// Appends rows and changes the keys of random rows of OBROTY until killed. Tells gotowy once
// the table is open.
[[noreturn]] void piszAzDoZabicia(unsigned ziarno, int gotowy)
{
    std::mt19937 los(ziarno);
    if (OTWORZZBIOR("OBROTY") <= 0) ::_exit(2);
    (void)!::write(gotowy, "1", 1);
    ObszarRoboczy& o = biezacyObszar();
    for (int n = 0;; ++n) {
        const std::uint32_t liczba = o.tabela().odswiezLiczbeRekordow();
        if (liczba < 20 || los() % 3 == 0) {
            dopisz({2024, los() % 2 ? "FA" : "WZ", static_cast<int>(los() % 12) + 1, static_cast<int>(los() % 500),
                    "Wiersz " + std::to_string(n), Data(2024, 1, 1) + static_cast<int>(los() % 300),
                    static_cast<double>(los() % 1000)});
            continue;
        }
        o.idzDo(los() % liczba + 1);
        FORCERECLOCK();
        o.ustawPole("NUMER", static_cast<int>(los() % 500));
        o.ustawPole("NAZWA", "Zmiana " + std::to_string(n));
        o.ustawPole("ILOSC", static_cast<double>(los() % 1000));
        RECUNLOCK();
    }
}

// In a process of its own: every tag's file lists exactly the live rows under the keys
// their records have, in key order, and a query by document finds exactly its rows.
int sprawdzIndeksyWNowymProcesie()
{
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        zakonczDziecko([] {
            ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
            ObszarRoboczy& o = biezacyObszar();
            auto zestaw = indeksyObszaru(o);
            ASSERT_TRUE(zestaw);
            const std::uint32_t liczba = o.tabela().odswiezLiczbeRekordow();
            std::vector<char> r(o.tabela().dlugoscRekordu());
            for (auto& tag : zestaw->tagi()) {
                std::vector<WpisNtx> oczekiwane;
                for (std::uint32_t n = 1; n <= liczba; ++n) {
                    o.tabela().czytajRekord(n, r.data());
                    if (r[0] != '*') oczekiwane.push_back({tag.klucz.zRekordu(r.data()), n});
                }
                // In the index's own order of keys (the code page's alphabet), equal keys by record.
                std::sort(oczekiwane.begin(), oczekiwane.end(), [&](const WpisNtx& a, const WpisNtx& b) {
                    const int r = tag.plik.porownajPrzedrostek(a.klucz, b.klucz);
                    return r != 0 ? r < 0 : a.rekord < b.rekord;
                });
                ASSERT_EQ(IndeksNtx(tag.plik.plik(), o.tabela().kodowanie()).wszystkie(), oczekiwane) << tag.nazwa;
            }
            for (std::uint32_t n = 1; n <= liczba; n += 7) {
                o.idzDo(n);
                if (o.usuniety()) continue; // a query gives live rows only
                const Wartosc rok = o.pole("ROK"), symbol = o.pole("SYMBOL"), miesiac = o.pole("MIESIAC"),
                              numer = o.pole("NUMER");
                std::vector<std::uint32_t> oczekiwane;
                for (std::uint32_t m = 1; m <= liczba; ++m) {
                    o.idzDo(m);
                    if (!o.usuniety() && o.pole("ROK") == rok && o.pole("SYMBOL") == symbol &&
                        o.pole("MIESIAC") == miesiac && o.pole("NUMER") == numer)
                        oczekiwane.push_back(m);
                }
                const Wartosc w[] = {rok, symbol, miesiac, numer};
                auto wiersze = wierszeZapytania(
                    "FROM OBROTY WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", o, Argumenty(w, 4));
                std::sort(wiersze.begin(), wiersze.end());
                ASSERT_EQ(wiersze, oczekiwane) << "dokument w rekordzie " << n;
            }
        });
    }
    int stan = 0;
    ::waitpid(dziecko, &stan, 0);
    return WIFEXITED(stan) ? WEXITSTATUS(stan) : 100;
}

} // namespace

TEST(IndeksyTabel, WriterKilledAnywhereLeavesNoIndexOutOfStepWithItsTable)
{
    Tabela t; // this process never opens the table: each writer and the checker are processes of their own
    std::mt19937 los(31);
    constexpr int kRundy = 60;
    for (int runda = 0; runda < kRundy; ++runda) {
        const unsigned ziarno = los();
        int rura[2];
        ASSERT_EQ(::pipe(rura), 0);
        const pid_t pisarz = ::fork();
        ASSERT_GE(pisarz, 0);
        if (pisarz == 0) zakonczDziecko([&] { piszAzDoZabicia(ziarno, rura[1]); });
        // Killed at work, not while it opens the table (after a kill the open builds the
        // index files again first).
        char c = 0;
        ASSERT_EQ(::read(rura[0], &c, 1), 1);
        ::close(rura[0]);
        ::close(rura[1]);
        ::usleep(static_cast<useconds_t>(300 + los() % 6000));
        ::kill(pisarz, SIGKILL);
        int stan = 0;
        ::waitpid(pisarz, &stan, 0);
        ASSERT_TRUE(WIFSIGNALED(stan)) << "the writer stopped by itself in round " << runda;
    }
    EXPECT_EQ(sprawdzIndeksyWNowymProcesie(), 0);
    for (const auto& p : fs::directory_iterator(t.plik.parent_path()))
        EXPECT_EQ(p.path().filename().string().find(".tmp"), std::string::npos) << "a killed build's file is left";
}

namespace {

// Runs of appends, key changes and deletes under the file lock, until killed: a run of changes
// is one change of the index files, ended at the lock's release. Tells gotowy once the table is
// open (an open after a kill builds the index files again, which takes a while).
[[noreturn]] void piszPartiamiAzDoZabicia(unsigned ziarno, int gotowy)
{
    std::mt19937 los(ziarno);
    if (OTWORZZBIOR("OBROTY") <= 0) ::_exit(2);
    (void)!::write(gotowy, "1", 1);
    ObszarRoboczy& o = biezacyObszar();
    for (int n = 0;;) {
        FORCEFILELOCK();
        for (int k = static_cast<int>(los() % 40) + 1; k > 0; --k, ++n) {
            const std::uint32_t liczba = o.tabela().odswiezLiczbeRekordow();
            if (liczba < 20 || los() % 2 == 0) {
                dopisz({2024, los() % 2 ? "FA" : "WZ", static_cast<int>(los() % 12) + 1, static_cast<int>(los() % 500),
                        "Partia " + std::to_string(n), Data(2024, 1, 1) + static_cast<int>(los() % 300),
                        static_cast<double>(los() % 1000)});
                continue;
            }
            o.idzDo(los() % liczba + 1);
            if (los() % 5 == 0) {
                o.usun();
                continue;
            }
            o.ustawPole("NUMER", static_cast<int>(los() % 500));
            o.ustawPole("NAZWA", "Zmiana " + std::to_string(n));
        }
        FILEUNLOCK();
    }
}

// The table's counter even and carried by every tag's file: the run of changes ended, and
// the next user takes the files as they are.
void oczekujZakonczonejZmiany(ObszarRoboczy& o, const fs::path& plik)
{
    const std::uint64_t licznik = o.tabela().plikDbf()->licznikZmian();
    EXPECT_EQ(licznik % 2, 0u);
    for (const auto& tag : kTagi)
        EXPECT_EQ(IndeksNtx(plikIndeksu(plik, tag.tag)).stanTabeli(), licznik) << tag.tag;
}

} // namespace

TEST(IndeksyTabel, WriterKilledWithinARunUnderTheFileLockLeavesNoIndexOutOfStep)
{
    Tabela t; // rows to change and delete from the first round on; then each writer and the checker are processes of
              // their own
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (int i = 0; i < 40; ++i)
        dopisz({2024, i % 2 ? "FA" : "WZ", i % 12 + 1, i, "Wiersz " + std::to_string(i), Data(2024, 2, 1), 1.0});
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    std::mt19937 los(47);
    for (int runda = 0; runda < 40; ++runda) {
        const unsigned ziarno = los();
        int rura[2];
        ASSERT_EQ(::pipe(rura), 0);
        const pid_t pisarz = ::fork();
        ASSERT_GE(pisarz, 0);
        if (pisarz == 0) piszPartiamiAzDoZabicia(ziarno, rura[1]);
        char c = 0;
        ASSERT_EQ(::read(rura[0], &c, 1), 1);
        ::close(rura[0]);
        ::close(rura[1]);
        ::usleep(static_cast<useconds_t>(300 + los() % 8000));
        ::kill(pisarz, SIGKILL);
        int stan = 0;
        ::waitpid(pisarz, &stan, 0);
        ASSERT_TRUE(WIFSIGNALED(stan)) << "the writer stopped by itself in round " << runda;
    }
    EXPECT_EQ(sprawdzIndeksyWNowymProcesie(), 0);
}

// A writer killed half-way through its run under the file lock leaves the table's change
// counter odd; a program that had the table open all along then takes the file lock and writes:
// its index files are built again under its own file lock, never refused as locked by another
// area of its thread.
TEST(IndeksyTabel, FileLockWriterAfterAWriterKilledHalfWayIsNotRefusedAsLockedByItsOwnThread)
{
    Tabela t;
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (std::size_t i = 0; i < 3; ++i)
        dopisz(kWiersze[i]);
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    for (int runda = 0; runda < 20; ++runda) {
        SCOPED_TRACE(runda);
        int doDziecka[2], odDziecka[2];
        ASSERT_EQ(::pipe(doDziecka), 0);
        ASSERT_EQ(::pipe(odDziecka), 0);
        const pid_t pisarz = ::fork();
        ASSERT_GE(pisarz, 0);
        if (pisarz == 0) {
            zakonczDziecko([&] {
                char c = 0;
                if (OTWORZZBIOR("OBROTY") <= 0 || ::read(doDziecka[0], &c, 1) != 1) ::_exit(1);
                FORCEFILELOCK();
                dopisz({2024, "KW", 1, 100 + runda, "Zabity", Data(2024, 3, 1), 1.0});
                // A write on a busy machine may find its run at the longest and end it: the next
                // write opens another.
                ObszarRoboczy& o = biezacyObszar();
                for (int proba = 0; proba < 200 && o.tabela().plikDbf()->licznikZmian() % 2 == 0; ++proba) {
                    o.ustawPole("NAZWA", "Zabity " + std::to_string(proba));
                    o.zapisz();
                }
                (void)!::write(odDziecka[1], o.tabela().plikDbf()->licznikZmian() % 2 ? "1" : "0", 1);
                ::pause(); // killed in its run, the counter odd
                ::_exit(1);
            });
        }
        ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
        ASSERT_EQ(::write(doDziecka[1], "1", 1), 1);
        char c = 0;
        ASSERT_EQ(::read(odDziecka[0], &c, 1), 1);
        ::kill(pisarz, SIGKILL);
        ::waitpid(pisarz, nullptr, 0);
        for (int* r : {doDziecka, odDziecka}) {
            ::close(r[0]);
            ::close(r[1]);
        }
        ObszarRoboczy& o = biezacyObszar();
        EXPECT_EQ(c, '1') << "the writer's run never stayed open";
        EXPECT_EQ(o.tabela().plikDbf()->licznikZmian() % 2, 1u) << "the killed writer left its change open";
        FORCEFILELOCK();
        EXPECT_NO_THROW({
            o.idzDo(1);
            o.ustawPole("NUMER", 500 + runda);
            o.zapisz();
        });
        FILEUNLOCK();
        EXPECT_TRUE(DBSEEK(Wartosc(kluczDokumentu({2024, "KW", 1, 100 + runda, "", Data(), 0.0}))))
            << "the killed writer's whole appended row is taken in";
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    }
    EXPECT_EQ(sprawdzIndeksyWNowymProcesie(), 0);
}

// Another program keeps a run of changes under its file lock open, stopped or idle outside any
// event loop: this program's open of the table, or its look-up through the index files, ends
// after the bounded wait with a message naming the table and the holder.
TEST(IndeksyTabel, RunHolderStoppedOrIdleEndsOpensAndLookUpsWithAMessage)
{
    Tabela t;
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (std::size_t i = 0; i < 3; ++i)
        dopisz(kWiersze[i]);
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    struct Przypadek {
        const char* nazwa;
        bool zatrzymany; // SIGSTOP, else idle
        bool wyszukanie; // a look-up in an area open before the run, else an open
    };
    for (const Przypadek& c :
         {Przypadek{"stopped holder, open", true, false}, Przypadek{"idle holder, look-up", false, true}}) {
        SCOPED_TRACE(c.nazwa);
        if (c.wyszukanie) {
            ASSERT_GT(OTWORZZBIOR("OBROTY", Wartosc("DOKUMENT")), 0);
        }
        int rura[2];
        ASSERT_EQ(::pipe(rura), 0);
        const pid_t pisarz = ::fork();
        ASSERT_GE(pisarz, 0);
        if (pisarz == 0) {
            ::close(rura[0]);
            zakonczDziecko([&] {
                PULAZBIOROW().zamknijWszystkie();
                if (OTWORZZBIOR("OBROTY") <= 0) ::_exit(1);
                FORCEFILELOCK();
                dopisz({2024, "KW", 2, 1, "Partia", Data(2024, 3, 1), 1.0});
                (void)!::write(rura[1], "1", 1);
                if (c.zatrzymany) ::raise(SIGSTOP);
                ::pause();
                ::_exit(1);
            });
        }
        ::close(rura[1]);
        char b = 0;
        ASSERT_EQ(::read(rura[0], &b, 1), 1);
        ::close(rura[0]);
        std::string komunikat;
        try {
            if (c.wyszukanie)
                DBSEEK(Wartosc(kluczDokumentu(kWiersze[0])));
            else
                PULAZBIOROW().otworz(t.plik);
        } catch (const BladWykonania& e) {
            komunikat = e.what();
        }
        ::kill(pisarz, SIGKILL);
        ::waitpid(pisarz, nullptr, 0);
        EXPECT_NE(komunikat.find("OBROTY"), std::string::npos) << komunikat;
        EXPECT_NE(komunikat.find("przez inny program (proces " + std::to_string(pisarz) + ")"), std::string::npos)
            << komunikat;
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    }
}

TEST(IndeksyTabel, RowsWrittenUnderAFileLockReachOtherProcessesWholeAtTheLocksRelease)
{
    Tabela t;
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (std::size_t i = 0; i < 3; ++i)
        dopisz(kWiersze[i]);
    ZAMKNIJZBIOR();
    const auto wiersz = [](int numer) {
        return Wiersz{2024, "RN", 5, numer, "Partia " + std::to_string(numer), Data(2024, 5, numer % 28 + 1), 1.0};
    };
    int rura[2];
    ASSERT_EQ(::pipe(rura), 0);
    const pid_t pisarz = ::fork();
    ASSERT_GE(pisarz, 0);
    if (pisarz == 0) {
        ::close(rura[0]);
        zakonczDziecko([&] {
            ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
            FORCEFILELOCK();
            for (int i = 0; i < 30; ++i)
                dopisz(wiersz(i));
            biezacyObszar().idzDo(1);
            biezacyObszar().ustawPole("NUMER", 777);
            biezacyObszar().zapisz();
            // The other process looks now, while the run is under way.
            (void)!::write(rura[1], "1", 1);
            ::usleep(300'000);
            FILEUNLOCK();
            ZAMKNIJZBIOR();
        });
    }
    ::close(rura[1]);
    char c = 0;
    ASSERT_EQ(::read(rura[0], &c, 1), 1);
    ::close(rura[0]);

    // Whatever this process looks at through the index files, it sees every row the run wrote
    // (it waits for the run's end, its pages being written only then), and the changed key
    // only under its new value.
    ASSERT_GT(OTWORZZBIOR("OBROTY", Wartosc("DOKUMENT")), 0);
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(DBSEEK(Wartosc(kluczDokumentu(wiersz(i))))) << i;
    Wiersz pierwszy = kWiersze[0];
    EXPECT_FALSE(DBSEEK(Wartosc(kluczDokumentu(pierwszy))));
    pierwszy.numer = 777;
    EXPECT_TRUE(DBSEEK(Wartosc(kluczDokumentu(pierwszy))));
    EXPECT_EQ(przejdz().size(), 33u);
    oczekujZakonczonejZmiany(biezacyObszar(), t.plik);
    int stan = 0;
    ::waitpid(pisarz, &stan, 0);
    ASSERT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
    PULAZBIOROW().zamknijWszystkie();
    EXPECT_EQ(sprawdzIndeksyWNowymProcesie(), 0);
}

TEST(IndeksyTabel, RunUnderTheFileLockIsSeenByTheProgramsOtherAreasAndEndsWithTheLockOrTheClose)
{
    Tabela t;
    auto& pula = PulaZbiorow::biezaca();
    const int a = OTWORZZBIOR("OBROTY");
    ASSERT_GT(a, 0);
    for (std::size_t i = 0; i < 3; ++i)
        dopisz(kWiersze[i]);
    const int b = pula.otworz(t.plik, TrybOtwarcia::Wspolny, "DRUGI");
    ustawPorzadekObszaru(*pula.obszar(b), 1);

    DBSELECTAREA(a);
    FORCEFILELOCK();
    ASSERT_TRUE(RECAPPEND()); // a record another area's walk meets once its fields are written
    DBSELECTAREA(b);
    EXPECT_EQ(przejdz().size(), 3u);
    DBSELECTAREA(a);
    ObszarRoboczy& o = biezacyObszar();
    o.ustawPole("ROK", 2024);
    o.ustawPole("SYMBOL", "KP");
    ASSERT_TRUE(RECAPPEND());
    EXPECT_THROW(o.ustawPole("ROK", 123456), BladWykonania); // refused first value: the record goes again
    dopisz(kWiersze[3]);
    FILEUNLOCK();
    oczekujZakonczonejZmiany(o, t.plik);
    DBSELECTAREA(b);
    EXPECT_EQ(przejdz().size(), 5u);

    DBSELECTAREA(a);
    FORCEFILELOCK();
    dopisz(kWiersze[4]);
    ZAMKNIJZBIOR(); // the close ends the run as the lock's release does
    DBSELECTAREA(b);
    oczekujZakonczonejZmiany(biezacyObszar(), t.plik);
    EXPECT_EQ(przejdz().size(), 6u);
    PULAZBIOROW().zamknijWszystkie();
    EXPECT_EQ(sprawdzIndeksyWNowymProcesie(), 0);
}

TEST(IndeksyTabel, ARunUnderTheFileLockEndsWhenItsThreadWaitsForTheUser)
{
    Tabela t;
    int argc = 1;
    char nazwa[] = "test";
    char* argv[] = {nazwa, nullptr};
    std::unique_ptr<QCoreApplication> program;
    if (!QCoreApplication::instance()) program = std::make_unique<QCoreApplication>(argc, argv);
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    FORCEFILELOCK();
    dopisz(kWiersze[0]);
    ObszarRoboczy& o = biezacyObszar();
    ASSERT_EQ(o.tabela().plikDbf()->licznikZmian() % 2, 1u) << "the run is open while the file lock is held";
    // A dialog's wait, as the event loop waits: the run has ended when the first event comes.
    std::uint64_t licznik = 1;
    QTimer::singleShot(50, [&] {
        licznik = o.tabela().plikDbf()->licznikZmian();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_EQ(licznik % 2, 0u);
    dopisz(kWiersze[1]); // the lock still held: a new run
    FILEUNLOCK();
    oczekujZakonczonejZmiany(o, t.plik);
    PULAZBIOROW().zamknijWszystkie();
    EXPECT_EQ(sprawdzIndeksyWNowymProcesie(), 0);
}

namespace {

// A child process running f, its end waited for at most a while (then killed): a circle of
// waits shows as a failure, not as a test that never ends.
struct Proces {
    pid_t pid = -1;
    int doDziecka[2] = {-1, -1}, odDziecka[2] = {-1, -1};
    explicit Proces(const std::function<void(Proces&)>& f)
    {
        if (::pipe(doDziecka) != 0 || ::pipe(odDziecka) != 0) return;
        pid = ::fork();
        if (pid == 0) zakonczDziecko([&] { f(*this); });
    }
    void powiedz() { (void)!::write(pid == 0 ? odDziecka[1] : doDziecka[1], "1", 1); }
    bool czekajNaSlowo()
    {
        char c;
        return ::read(pid == 0 ? doDziecka[0] : odDziecka[0], &c, 1) == 1;
    }
    // 0 when it ended well within the time, else why not.
    std::string koniec(int sekundy)
    {
        for (int i = 0; i < sekundy * 100; ++i) {
            int stan = 0;
            if (::waitpid(pid, &stan, WNOHANG) == pid)
                return WIFEXITED(stan) && WEXITSTATUS(stan) == 0 ? "" : "the process failed";
            ::usleep(10'000);
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return "the process never ended (a circle of waits)";
    }
};

} // namespace

TEST(IndeksyTabel, ARunUnderTheFileLockEndsBeforeItsThreadWaitsSoNoTwoProgramsWaitForEachOther)
{
    Tabela t;
    const fs::path konta = t.korzen.korzen / "2024" / "KONTA.DBF";
    TabelaDbf::utworz(konta, {{"NAZWA", 'C', 10, 0}});
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (std::size_t i = 0; i < 3; ++i)
        dopisz(kWiersze[i]);
    ZAMKNIJZBIOR();
    ASSERT_GT(OTWORZZBIOR(konta.string()), 0);
    ASSERT_TRUE(RECAPPEND());
    ZAMKNIJZBIOR();
    PULAZBIOROW().zamknijWszystkie();

    // The other program holds an account and then looks a document up by its index.
    Proces b([&](Proces& p) {
        ASSERT_GT(OTWORZZBIOR(konta.string()), 0);
        biezacyObszar().idzDo(1);
        ASSERT_TRUE(RECLOCK());
        p.powiedz();
        ASSERT_TRUE(p.czekajNaSlowo());
        ASSERT_GT(OTWORZZBIOR("OBROTY", Wartosc("DOKUMENT")), 0);
        EXPECT_TRUE(DBSEEK(Wartosc(kluczDokumentu(kWiersze[0]))));
        ::usleep(200'000);
        PULAZBIOROW().zamknijWszystkie(); // the account's lock goes with it
    });
    ASSERT_TRUE(b.czekajNaSlowo());
    // This one appends documents under the file lock, then waits for the account.
    Proces a([&](Proces& p) {
        ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
        FORCEFILELOCK();
        dopisz(kWiersze[3]);
        p.powiedz(); // its run is open now
        ::usleep(300'000);
        const int obroty = SELECT();
        ASSERT_GT(OTWORZZBIOR(konta.string()), 0);
        biezacyObszar().idzDo(1);
        FORCERECLOCK();
        RECUNLOCK();
        DBSELECTAREA(obroty);
        dopisz(kWiersze[4]);
        FILEUNLOCK();
        PULAZBIOROW().zamknijWszystkie();
    });
    ASSERT_TRUE(a.czekajNaSlowo());
    b.powiedz();
    EXPECT_EQ(a.koniec(20), "");
    EXPECT_EQ(b.koniec(20), "");
    EXPECT_EQ(sprawdzIndeksyWNowymProcesie(), 0);
}

namespace {

std::string uruchom(const std::string& polecenie)
{
    std::string wynik;
    FILE* f = ::popen(polecenie.c_str(), "r");
    if (!f) return wynik;
    char bufor[4096];
    std::size_t n;
    while ((n = std::fread(bufor, 1, sizeof bufor, f)) > 0)
        wynik.append(bufor, n);
    ::pclose(f);
    return wynik;
}

} // namespace

TEST(IndeksyTabel, TableAndIndexFilesWithTheChangeCounterReadInOtherReaders)
{
    if (uruchom("/usr/bin/python3 -c 'import dbfread; print(1)' 2>/dev/null") != "1\n" ||
        uruchom("/usr/bin/perl -MXBase -MXBase::Index -e 'print 1' 2>/dev/null") != "1")
        GTEST_SKIP() << "python3-dbfread and libdbd-xbase-perl are needed";
    Tabela t;
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (const auto& w : kWiersze)
        dopisz(w);
    ObszarRoboczy& o = biezacyObszar();
    o.idzDo(3);
    ASSERT_TRUE(RECLOCK());
    o.ustawPole("NUMER", 5);
    RECUNLOCK();
    ASSERT_NE(o.tabela().plikDbf()->licznikZmian(), 0u) << "the counter is in the file";
    ZAMKNIJZBIOR();

    const std::string dbf = t.plik.string();
    EXPECT_EQ(
        uruchom("/usr/bin/python3 -c 'import dbfread,sys; print([r[\"NUMER\"] for r in dbfread.DBF(sys.argv[1])])' " +
                dbf),
        "[17, 2, 5, 99, 1, 17]\n");
    EXPECT_EQ(uruchom("/usr/bin/perl -MXBase -e '$t = XBase->new($ARGV[0]) or die; print join(\",\", map { "
                      "($t->get_record($_, \"NUMER\"))[1] } 0 .. $t->last_record)' " +
                      dbf),
              "17,2,5,99,1,17");
    // The document tag walked by the other reader: record numbers in key order.
    EXPECT_EQ(uruchom("/usr/bin/perl -MXBase::Index -e '$i = XBase::Index->new($ARGV[0], type => \"ntx\") or die; "
                      "$i->prepare_select; while (($k, $r) = $i->fetch) { print \"$r \" }' " +
                      plikIndeksu(t.plik, "DOKUMENT").string()),
              "4 5 3 1 6 2 ");
}

TEST(IndeksyTabel, DamagedIndexFileIsAClearErrorUntilTheMaintenanceRunBuildsItAgain)
{
    Tabela t;
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (int n = 0; n < 300; ++n)
        dopisz({2024, "FA", 1 + n % 12, n, "Wiersz", Data(2024, 1, 1), 1});
    ZAMKNIJZBIOR();
    const fs::path ntx = plikIndeksu(t.plik, "DOKUMENT");
    const std::string czysty = testy::czytajPlik(ntx);
    const std::uint32_t korzen = static_cast<unsigned char>(czysty[4]) | (static_cast<unsigned char>(czysty[5]) << 8);
    const auto slot0 = static_cast<std::size_t>(static_cast<unsigned char>(czysty[korzen + 2]) |
                                                (static_cast<unsigned char>(czysty[korzen + 3]) << 8));
    struct Przypadek {
        const char* nazwa;
        std::size_t gdzie;
        std::string bajty;
        bool budowanyPrzyOtwarciu; // a header that cannot be read: the file is built again at once
    };
    const Przypadek przypadki[] = {
        {"the root's first child pointing at the root", korzen + slot0,
         std::string{static_cast<char>(korzen & 0xff), static_cast<char>(korzen >> 8), 0, 0}, false},
        {"the root's first key moved past the others", korzen + slot0 + 8, "9999", false},
        {"a key length that does not fit a page", 14, std::string{'\x30', '\x01'}, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        std::string b = czysty;
        b.replace(p.gdzie, p.bajty.size(), p.bajty);
        // The damaged file carries the table's current stamp, as if damaged in place.
        b.replace(1008, 8, testy::czytajPlik(ntx).substr(1008, 8));
        testy::zapiszPlik(ntx, b);
        if (p.budowanyPrzyOtwarciu) {
            ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
            EXPECT_EQ(przejdz().size(), 300u);
            ZAMKNIJZBIOR();
        } else {
            // The open stands on the first record of the order, so it meets the damage itself.
            const std::string uszkodzony = "Uszkodzony plik indeksu " + ntx.string() +
                                           ". Indeks zostanie odbudowany przy najbliższym indeksowaniu.";
            testy::SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujNiepowodzenia("Nie można otworzyć zbioru OBROTY.\n" + uszkodzony);
            EXPECT_EQ(OTWORZZBIOR("OBROTY"), -1);
        }
        ASSERT_TRUE(XDLCREATEINDEXES(t.plik.string(), {}, false, true));
        ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
        EXPECT_EQ(przejdz().size(), 300u);
        ZAMKNIJZBIOR();
    }
}

namespace {

// Takes every message the layer shows, answering none.
class ZapisujacyRozmowca : public Rozmowca {
public:
    ZapisujacyRozmowca() { ustawRozmowce(this); }
    ~ZapisujacyRozmowca() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        teksty.push_back(k.tekst);
        return {};
    }
    std::vector<std::string> teksty;
};

// What a user gets from opening the table and walking its document order: the rows, or the
// message that stopped the open or the walk, and every message shown on the way.
struct Przejscie {
    std::vector<std::uint32_t> wiersze;
    bool przerwane = false;
    std::vector<std::string> komunikaty;
};

Przejscie otworzIPrzejdz()
{
    Przejscie p;
    ZapisujacyRozmowca r;
    if (OTWORZZBIOR("OBROTY") <= 0) {
        p.przerwane = true;
    } else {
        try {
            p.wiersze = przejdz();
        } catch (const BladWykonania& b) {
            p.przerwane = true;
            p.komunikaty.push_back(b.tekst());
        }
        ZAMKNIJZBIOR();
    }
    p.komunikaty.insert(p.komunikaty.end(), r.teksty.begin(), r.teksty.end());
    return p;
}

// The live rows of the table file in the document tag's order, read from the file itself
// (keys of digits, capitals and blanks: byte order is the index's order).
std::vector<std::uint32_t> wierszeWKolejnosciDokumentu(const fs::path& plik)
{
    auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wspolny);
    std::vector<std::pair<std::string, std::uint32_t>> klucze;
    std::vector<char> r(t->dlugoscRekordu());
    for (std::uint32_t n = 1; n <= t->odswiezLiczbeRekordow(); ++n) {
        t->czytajRekord(n, r.data());
        if (r[0] == '*') continue;
        const Wiersz w{static_cast<int>(t->wartosc(r.data(), 0).liczba()),
                       t->wartosc(r.data(), 1).tekst(),
                       static_cast<int>(t->wartosc(r.data(), 2).liczba()),
                       static_cast<int>(t->wartosc(r.data(), 3).liczba()),
                       "",
                       Data(),
                       0};
        klucze.emplace_back(kluczDokumentu(w), n);
    }
    std::sort(klucze.begin(), klucze.end());
    std::vector<std::uint32_t> wynik;
    for (const auto& k : klucze)
        wynik.push_back(k.second);
    return wynik;
}

// Every live row is found by a query on its document's key.
void kazdyWierszZnajdowanyZapytaniem(const fs::path& plik)
{
    auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wspolny);
    std::vector<char> r(t->dlugoscRekordu());
    for (std::uint32_t n = 1; n <= t->odswiezLiczbeRekordow(); ++n) {
        t->czytajRekord(n, r.data());
        if (r[0] == '*') continue;
        const Wartosc w[] = {t->wartosc(r.data(), 0), t->wartosc(r.data(), 1), t->wartosc(r.data(), 2),
                             t->wartosc(r.data(), 3)};
        EXPECT_GE(XQLLICZBA("FROM OBROTY WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", Argumenty(w, 4)),
                  1.0)
            << "rekord " << n;
    }
}

// Another program's change of a record's field, in the file's bytes.
void zmienPoleWPliku(const fs::path& plik, std::uint32_t rekord, const std::string& pole, const std::string& bajty)
{
    std::string b = testy::czytajPlik(plik);
    auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wspolny);
    const auto& p = t->pola()[static_cast<std::size_t>(t->pozycjaPola(pole))];
    const std::size_t naglowek = static_cast<unsigned char>(b[8]) | (static_cast<unsigned char>(b[9]) << 8);
    b.replace(naglowek + (rekord - 1) * t->dlugoscRekordu() + p.przesuniecie, bajty.size(), bajty);
    t.reset();
    testy::zapiszPlik(plik, b);
}

void zmienNumer(std::uint32_t rekord, int numer)
{
    ObszarRoboczy& o = biezacyObszar();
    o.idzDo(rekord);
    ASSERT_TRUE(RECLOCK());
    o.ustawPole("NUMER", numer);
    RECUNLOCK();
}

} // namespace

// Damage that leaves every page readable and consistent: the open checks, the entry checks and
// the stamp shared by a table and its index files end each case in a rebuild or the damaged
// file's message, and the next open walks every committed row.
TEST(IndeksyTabel, DamagedIndexOrTableChangedBehindItsBackNeverGivesAWalkThatMissesARow)
{
    Tabela t;
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (int n = 0; n < 300; ++n)
        dopisz({2024, "FA", 1 + n % 12, n, "Wiersz", Data(2024, 1, 1), 1});
    ZAMKNIJZBIOR();
    const fs::path ntx = plikIndeksu(t.plik, "DOKUMENT");
    const std::string uszkodzony =
        "Uszkodzony plik indeksu " + ntx.string() + ". Indeks zostanie odbudowany przy najbliższym indeksowaniu.";
    const std::string niezgodny = "Plik indeksu " + ntx.string() +
                                  " nie zgadza się z tabelą OBROTY i nie będzie używany. Indeks zostanie odbudowany.";
    const auto u16 = [](const std::string& b, std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i]) |
                                          (static_cast<unsigned char>(b[i + 1]) << 8));
    };
    const auto pisz16 = [](std::string& b, std::size_t i, std::uint32_t v) {
        b[i] = static_cast<char>(v & 0xff);
        b[i + 1] = static_cast<char>(v >> 8);
    };

    struct Przypadek {
        const char* nazwa;
        std::function<void()> uszkodz;
        bool powiadomienie; // the key mismatch is told, the walk goes on
    };
    const Przypadek przypadki[] = {
        {"the root pointer moved to another page of the file",
         [&] {
             std::string b = testy::czytajPlik(ntx);
             pisz16(b, 4, u16(b, 4) == 1024 ? 2048 : 1024);
             testy::zapiszPlik(ntx, b);
         },
         false},
        {"a page's count of keys lowered by one",
         [&] {
             std::string b = testy::czytajPlik(ntx);
             pisz16(b, 1024, u16(b, 1024) - 1);
             testy::zapiszPlik(ntx, b);
         },
         false},
        {"a page's last key's record number changed",
         [&] {
             std::string b = testy::czytajPlik(ntx);
             const std::size_t element = 1024 + u16(b, 1024 + 2 + 2 * (u16(b, 1024) - 1));
             pisz16(b, element + 4, 7);
             testy::zapiszPlik(ntx, b);
         },
         false},
        {"the table cut short by another program: entries past its end",
         [&] {
             std::string b = testy::czytajPlik(t.plik);
             const std::size_t naglowek = u16(b, 8), dl = u16(b, 10);
             b.resize(naglowek + 290 * dl);
             b.push_back('\x1A');
             b[4] = static_cast<char>(290 & 0xff);
             b[5] = static_cast<char>(290 >> 8);
             b[6] = b[7] = 0;
             testy::zapiszPlik(t.plik, b);
         },
         false},
        {"a document number changed by another program", [&] { zmienPoleWPliku(t.plik, 5, "NUMER", "   777"); }, true},
        {"a second number changed: the file was told of once", [&] { zmienPoleWPliku(t.plik, 6, "NUMER", "   778"); },
         false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        p.uszkodz();
        const auto oczekiwane = wierszeWKolejnosciDokumentu(t.plik);
        const Przejscie pierwsze = otworzIPrzejdz();
        if (pierwsze.przerwane) {
            ASSERT_FALSE(pierwsze.komunikaty.empty());
            EXPECT_TRUE(pierwsze.komunikaty.front().ends_with(uszkodzony)) << pierwsze.komunikaty.front();
        } else {
            EXPECT_EQ(pierwsze.wiersze, oczekiwane);
            EXPECT_EQ(pierwsze.komunikaty,
                      p.powiadomienie ? std::vector<std::string>{niezgodny} : std::vector<std::string>{});
        }
        const Przejscie drugie = otworzIPrzejdz();
        EXPECT_FALSE(drugie.przerwane);
        EXPECT_EQ(drugie.wiersze, oczekiwane);
        EXPECT_TRUE(drugie.komunikaty.empty());
        kazdyWierszZnajdowanyZapytaniem(t.plik);
    }
}

// Two copies of a table changed apart, then one copy's table file put over the other's: the
// other's index files carry a stamp the copied table never had, so they are built again.
TEST(IndeksyTabel, TableFileCopiedOverAnotherCopyIsNotTrustedWithTheOtherCopysIndexFiles)
{
    Tabela t;
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (int n = 0; n < 200; ++n)
        dopisz({2024, "FA", 1 + n % 12, n, "Wiersz", Data(2024, 1, 1), 1});
    ZAMKNIJZBIOR();
    std::vector<std::pair<fs::path, std::string>> poczatek;
    for (const auto& e : fs::directory_iterator(t.plik.parent_path()))
        poczatek.emplace_back(e.path(), testy::czytajPlik(e.path()));

    // Copy A: twenty documents renumbered.
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (std::uint32_t r = 1; r <= 20; ++r)
        zmienNumer(r, 1000 + static_cast<int>(r));
    ZAMKNIJZBIOR();
    const std::string tabelaA = testy::czytajPlik(t.plik);

    // Copy B: from the same start, as many changes of other documents.
    for (const auto& [p, b] : poczatek)
        testy::zapiszPlik(p, b);
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (std::uint32_t r = 21; r <= 40; ++r)
        zmienNumer(r, 2000 + static_cast<int>(r));
    ZAMKNIJZBIOR();

    testy::zapiszPlik(t.plik, tabelaA); // B's index files stay
    const Przejscie p = otworzIPrzejdz();
    EXPECT_FALSE(p.przerwane);
    EXPECT_EQ(p.wiersze, wierszeWKolejnosciDokumentu(t.plik));
    EXPECT_TRUE(p.komunikaty.empty());
    kazdyWierszZnajdowanyZapytaniem(t.plik);
}

// A query reads each record an index entry names and checks its key: a record another program
// changed behind the index is told once, the rest of the query reads the table (no row lost,
// none given twice), and the next query uses the file built again.
TEST(IndeksyTabel, QueryThatMeetsARecordWhoseKeyIsNotItsEntrysReadsTheTableAndTheFileIsBuiltAgain)
{
    Tabela t;
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (int n = 0; n < 300; ++n)
        dopisz({2024, "FA", 1 + n % 12, n, "Wiersz", Data(2024, 1, 1), 1});
    ZAMKNIJZBIOR();
    const fs::path ntx = plikIndeksu(t.plik, "DOKUMENT");
    const std::string niezgodny = "Plik indeksu " + ntx.string() +
                                  " nie zgadza się z tabelą OBROTY i nie będzie używany. Indeks zostanie odbudowany.";
    // Month 5 holds records 5, 17, 29, ...; record 101 (number 100, the ninth in key order)
    // gets number 3 in the file, so its entry stands in the middle of the month's entries.
    zmienPoleWPliku(t.plik, 101, "NUMER", "     3");
    const char* miesiac = "FROM OBROTY WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3}";
    const char* dokument = "FROM OBROTY WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}";
    {
        ZapisujacyRozmowca r;
        std::vector<std::uint32_t> wiersze;
        ASSERT_TRUE(XQL(miesiac, 2024, "FA", 5));
        while (XQLNEXT())
            wiersze.push_back(static_cast<std::uint32_t>(XQLRECNO()));
        XQLCLOSE();
        std::vector<std::uint32_t> oczekiwane;
        for (std::uint32_t n = 5; n <= 300; n += 12)
            oczekiwane.push_back(n);
        std::sort(wiersze.begin(), wiersze.end());
        EXPECT_EQ(wiersze, oczekiwane);
        EXPECT_EQ(r.teksty, std::vector<std::string>{niezgodny});
    }
    ZapisujacyRozmowca r;
    const Wartosc stary[] = {2024, "FA", 5, 100}, nowy[] = {2024, "FA", 5, 3};
    EXPECT_EQ(XQLLICZBA(dokument, stary), 0.0);
    EXPECT_EQ(XQLLICZBA(dokument, nowy), 1.0);
    ASSERT_TRUE(XQL(dokument, nowy));
    EXPECT_EQ(XQLRECNO(), 101.0);
    XQLCLOSE();
    EXPECT_TRUE(r.teksty.empty());
    kazdyWierszZnajdowanyZapytaniem(t.plik);
}

// ---- tables kept open after their last area closed ----

namespace {

// The descriptors of this process open on files of a folder (a removed file's too).
int deskryptoryWFolderze(const fs::path& folder, std::string_view rozszerzenie = {})
{
    int n = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
        std::error_code blad;
        const std::string p = fs::read_symlink(e.path(), blad).string();
        if (p.starts_with(folder.string() + "/") && p.ends_with(rozszerzenie)) ++n;
    }
    return n;
}

// Waits until the folder's last change lies in an earlier second than the clock's: only then
// does an open trust that no name in it changed, as long as its times stay the same.
void czekajNaUstalonyFolder(const fs::path& folder)
{
    for (int i = 0; i < 40; ++i) {
        struct stat st {};
        struct timespec teraz {};
        ::stat(folder.c_str(), &st);
        ::clock_gettime(CLOCK_REALTIME_COARSE, &teraz);
        if (std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec) < teraz.tv_sec) return;
        ::usleep(50'000);
    }
}

// Another program's copy of a file put in place under its name (a new file, renamed over it).
void podmienPlik(const fs::path& plik, const std::string& tresc)
{
    const fs::path tymczasowy = plik.string() + ".nowy";
    testy::zapiszPlik(tymczasowy, tresc);
    fs::rename(tymczasowy, plik);
}

} // namespace

// Whatever happened to the files while the table was kept (renamed over, copied over with
// another structure, its index file replaced, rows appended by another process), the next open
// finds the table as a fresh open would: every committed row walked and found, or the damaged
// file's message and then every row.
TEST(IndeksyTabel, ChangesMadeWhileATableIsKeptAreSeenByTheNextOpen)
{
    Tabela t;
    const fs::path ntx = plikIndeksu(t.plik, "DOKUMENT");
    struct Przypadek {
        const char* nazwa;
        std::function<void()> zmien;
        std::uint32_t wierszy; // live rows after the change
    };
    std::string poczatekNtx;
    // The table's bytes as they would be with its first n rows only (n < 256).
    const auto pierwszeWiersze = [&](std::size_t n) {
        std::string b = testy::czytajPlik(t.plik);
        const std::size_t naglowek = static_cast<unsigned char>(b[8]) | (static_cast<unsigned char>(b[9]) << 8);
        const std::size_t dl = static_cast<unsigned char>(b[10]) | (static_cast<unsigned char>(b[11]) << 8);
        b.resize(naglowek + n * dl);
        b.push_back('\x1A');
        b[4] = static_cast<char>(n);
        b[5] = b[6] = b[7] = 0;
        return b;
    };
    const Przypadek przypadki[] = {
        {"another copy with fewer rows renamed over the table", [&] { podmienPlik(t.plik, pierwszeWiersze(150)); },
         150},
        {"rows appended by another program",
         [&] {
             testy::InnyProces inny([&] {
                 if (OTWORZZBIOR("OBROTY") <= 0) return false;
                 for (int n = 0; n < 30; ++n)
                     dopisz({2024, "PZ", 2, 500 + n, "Nowy", Data(2024, 2, 1), 1});
                 ZAMKNIJZBIOR();
                 return true;
             });
             ASSERT_TRUE(inny.zajal());
         },
         180},
        {"an index file of an earlier state renamed over the table's", [&] { podmienPlik(ntx, poczatekNtx); }, 180},
        {"the table copied over in place with a field added",
         [&] {
             const fs::path nowa = t.korzen.korzen / "NOWA.DBF";
             auto stara = TabelaDbf::otworz(t.plik, TrybOtwarcia::Wspolny);
             auto pola = stara->pola();
             pola.push_back({"UWAGI", 'C', 12, 0});
             TabelaDbf::utworz(nowa, pola);
             auto n = TabelaDbf::otworz(nowa, TrybOtwarcia::Wylaczny);
             std::vector<char> r(stara->dlugoscRekordu());
             for (std::uint32_t i = 1; i <= stara->odswiezLiczbeRekordow(); ++i) {
                 stara->czytajRekord(i, r.data());
                 std::vector<char> w(n->pustyRekord());
                 std::copy(r.begin(), r.end(), w.begin());
                 n->dopiszRekord(w.data(), &w);
                 n->odblokujWszystko(&w);
             }
             n.reset();
             stara.reset();
             testy::zapiszPlik(t.plik, testy::czytajPlik(nowa));
         },
         180},
        {"an earlier, shorter state of the table written over it in place",
         [&] { testy::zapiszPlik(t.plik, pierwszeWiersze(120)); }, 120},
    };
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (int n = 0; n < 200; ++n)
        dopisz({2024, "FA", 1 + n % 12, n, "Wiersz", Data(2024, 1, 1), 1});
    ZAMKNIJZBIOR();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Opened and closed twice, the folder unchanged for a while: the table is kept, its
        // index files with it, and the second open takes them without looking at their names.
        czekajNaUstalonyFolder(t.plik.parent_path());
        ASSERT_EQ(otworzIPrzejdz().wiersze, wierszeWKolejnosciDokumentu(t.plik));
        ASSERT_EQ(otworzIPrzejdz().wiersze, wierszeWKolejnosciDokumentu(t.plik));
        if (poczatekNtx.empty()) poczatekNtx = testy::czytajPlik(ntx);
        ASSERT_GE(TabelaDbf::liczbaOdlozonych(), 1u);
        p.zmien();
        const auto oczekiwane = wierszeWKolejnosciDokumentu(t.plik);
        EXPECT_EQ(oczekiwane.size(), p.wierszy);
        const Przejscie pierwsze = otworzIPrzejdz();
        if (!pierwsze.przerwane) {
            EXPECT_EQ(pierwsze.wiersze, oczekiwane);
        }
        const Przejscie drugie = otworzIPrzejdz();
        EXPECT_FALSE(drugie.przerwane);
        EXPECT_EQ(drugie.wiersze, oczekiwane);
        kazdyWierszZnajdowanyZapytaniem(t.plik);
    }
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    EXPECT_TRUE(biezacyObszar().maPole("UWAGI"));
    ZAMKNIJZBIOR();
}

// A kept table holds its lock for a moment only: another program may open it exclusively meanwhile
// (its open waits that moment out; the next open here is then refused as any open is), an
// exclusive open in this program closes it, and a forked process does not take its parent's kept
// tables for its own.
TEST(IndeksyTabel, AKeptTableGivesWayToExclusiveOpens)
{
    Tabela t;
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    for (int n = 0; n < 20; ++n)
        dopisz({2024, "FA", 1, n, "Wiersz", Data(2024, 1, 1), 1});
    ZAMKNIJZBIOR();
    ASSERT_GE(TabelaDbf::liczbaOdlozonych(), 1u);

    EXPECT_TRUE(testy::InnyProces([] { return TabelaDbf::liczbaOdlozonych() == 0; }).zajal());
    {
        testy::InnyProces wylacznie([&] {
            static std::shared_ptr<TabelaDbf> trzymana;
            trzymana = TabelaDbf::otworz(t.plik, TrybOtwarcia::Wylaczny);
            return true;
        });
        ASSERT_TRUE(wylacznie.zajal());
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia("Nie można otworzyć zbioru OBROTY.\nPlik bazy danych \"" + t.plik.string() +
                                      "\" jest otwarty na wyłączność przez inny program.");
        EXPECT_EQ(OTWORZZBIOR("OBROTY"), -1);
    }
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    EXPECT_EQ(przejdz().size(), 20u);
    ZAMKNIJZBIOR();

    // Exclusive here: indexing, repair and a new structure open the file so.
    const std::size_t odlozonych = TabelaDbf::liczbaOdlozonych();
    EXPECT_NO_THROW(TabelaDbf::otworz(t.plik, TrybOtwarcia::Wylaczny));
    EXPECT_EQ(TabelaDbf::liczbaOdlozonych(), odlozonych - 1);
    EXPECT_TRUE(XDLCREATEINDEXES(t.plik.string(), {}, false, true));
    ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
    EXPECT_EQ(przejdz().size(), 20u);
    ZAMKNIJZBIOR();

    // Kept again: a thread gives its open-mode lock back after a moment, with nothing done here,
    // so another program's look finds the file free while it is still kept.
    ASSERT_GE(TabelaDbf::liczbaOdlozonych(), 1u);
    const auto wolnyDlaInnego = [&] {
        return testy::InnyProces([&] {
                   const int fd = ::open(t.plik.c_str(), O_RDWR);
                   struct flock fl {};
                   fl.l_type = F_WRLCK;
                   fl.l_whence = SEEK_SET;
                   fl.l_start = TabelaDbf::kBlokadaOtwarcia;
                   fl.l_len = 1;
                   const bool wolny = ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type == F_UNLCK;
                   ::close(fd);
                   return wolny;
               })
            .zajal();
    };
    bool wolny = false;
    for (int i = 0; i < 200 && !wolny; ++i) {
        wolny = wolnyDlaInnego();
        if (!wolny) ::usleep(50'000);
    }
    EXPECT_TRUE(wolny);
    EXPECT_GE(TabelaDbf::liczbaOdlozonych(), 1u);
}

// Kept tables are few (the longest kept close first), a removed file is let go by the next open
// of its name, and closing everything closes them all, so no descriptor keeps a file of a
// folder that is about to be removed or replaced.
TEST(IndeksyTabel, KeptTablesAreBoundedAndClosingEverythingClosesThem)
{
    TymczasowyKorzen k;
    PULAZBIOROW().zamknijWszystkie();
    const fs::path folder = k.korzen / "2024";
    const std::size_t ile = TabelaDbf::kNajwiecejOdlozonych + 8;
    for (std::size_t i = 0; i < ile; ++i)
        TabelaDbf::utworz(folder / ("T" + std::to_string(i) + ".DBF"), {{"NAZWA", 'C', 10, 0}});
    for (std::size_t i = 0; i < ile; ++i) {
        ASSERT_GT(OTWORZZBIOR("T" + std::to_string(i)), 0);
        ZAMKNIJZBIOR();
    }
    EXPECT_EQ(TabelaDbf::liczbaOdlozonych(), TabelaDbf::kNajwiecejOdlozonych);
    EXPECT_EQ(deskryptoryWFolderze(folder, ".DBF"), static_cast<int>(TabelaDbf::kNajwiecejOdlozonych));

    const std::string ostatnia = "T" + std::to_string(ile - 1);
    fs::remove(folder / (ostatnia + ".DBF"));
    EXPECT_EQ(OTWORZZBIOR(ostatnia, {}, false), -1);
    EXPECT_EQ(TabelaDbf::liczbaOdlozonych(), TabelaDbf::kNajwiecejOdlozonych - 1);

    PULAZBIOROW().zamknijWszystkie();
    EXPECT_EQ(TabelaDbf::liczbaOdlozonych(), 0u);
    EXPECT_EQ(deskryptoryWFolderze(folder), 0);
}

namespace {

// The bytes of the table and of its index files (the journal, the state of a table open at the
// moment, left out).
std::map<std::string, std::string> plikiTabeli(const fs::path& folder)
{
    std::map<std::string, std::string> w;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string r = e.path().extension().string();
        if (r == ".DBF" || r == ".NTX") w[e.path().filename().string()] = testy::czytajPlik(e.path());
    }
    return w;
}

// Runs f in a child process (as the user "nobody" with jakoNikt) and gives what it wrote to the
// pipe, or the message of what it threw.
std::string wInnymProcesie(const std::function<std::string()>& f, bool jakoNikt = false)
{
    return testy::tekstZDziecka([&] {
        PULAZBIOROW().zamknijWszystkie();
        if (jakoNikt && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            throw std::runtime_error("setuid");
        return f();
    });
}

} // namespace

// An append refused half-way (another program holds the file lock, or the lock of one index
// file, bytes past the last record cannot be kept because the user may not write the folder,
// or the file cannot grow) leaves every byte of the table and of its index files as it was: no odd change stamp
// that makes every later open wait or build the index files again, no blank record without its
// keys. The wait for the append names the append.
TEST(IndeksyTabel, RefusedAppendLeavesTheTableAndItsIndexFilesAsTheyWere)
{
    struct Przypadek {
        const char* nazwa;
        // Takes what stands in the append's way, in another program (true when it did).
        std::function<bool(const fs::path& plik)> zajmij;
        bool folderTylkoDoOdczytu;
        const char* komunikat;      // a part of the refusal's message
        bool plikNieRosnie = false; // the table file may not grow (as on a full disk)
    };
    const Przypadek przypadki[] = {
        {"another program holds the file lock",
         [](const fs::path&) {
             if (OTWORZZBIOR("OBROTY") <= 0) return false;
             FORCEFILELOCK();
             return true;
         },
         false, "Dopisywanie rekordów do tabeli \"OBROTY.DBF\" jest zablokowane przez inny program"},
        {"another program holds the lock of the second index file",
         [](const fs::path& plik) {
             const int fd = ::open(plikIndeksu(plik, "NAZWA").c_str(), O_RDWR);
             struct flock f {};
             f.l_type = F_WRLCK;
             f.l_whence = SEEK_SET;
             f.l_start = 1000000000;
             f.l_len = 1;
             return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &f) == 0;
         },
         false, "jest zablokowany przez inny program"},
        {"bytes past the last record cannot be kept in a folder the user may not write", nullptr, true,
         "Rekordu nie dopisano"},
        {"the table file may not grow, as on a full disk", nullptr, false, "Błąd zapisu pliku bazy danych", true},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        Tabela t;
        ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
        for (std::size_t i = 0; i < 3; ++i)
            dopisz(kWiersze[i]);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        const fs::path folder = t.plik.parent_path();
        std::optional<testy::InnyProces> inny;
        if (c.zajmij) {
            inny.emplace([&] { return c.zajmij(t.plik); });
            ASSERT_TRUE(inny->zajal());
        }
        if (c.folderTylkoDoOdczytu) {
            fs::permissions(t.korzen.korzen, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                 fs::perms::others_read | fs::perms::others_exec);
            for (const auto& [nazwa, tresc] : plikiTabeli(folder))
                fs::permissions(folder / nazwa, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                                   fs::perms::others_exec));
            // The journal comes from a program that has the table open; then bytes past the last
            // record that the next append has to keep beside the table.
            ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
            std::ofstream(t.plik, std::ios::binary | std::ios::app) << "XYZXY";
        }
        if (c.plikNieRosnie) {
            ASSERT_GT(OTWORZZBIOR("OBROTY"), 0); // its journal made here: the appender makes no file
        }
        const auto przed = plikiTabeli(folder);
        const auto rozmiar = static_cast<rlim_t>(fs::file_size(t.plik));
        const std::string wynik = wInnymProcesie(
            [&] {
                if (OTWORZZBIOR("OBROTY", {}, false) <= 0) return std::string("nie otwarto");
                if (c.plikNieRosnie) {
                    ::signal(SIGXFSZ, SIG_IGN);
                    struct rlimit r {};
                    r.rlim_cur = r.rlim_max = rozmiar;
                    if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return std::string("setrlimit");
                }
                RECAPPEND();
                return std::string("dopisano");
            },
            c.folderTylkoDoOdczytu);
        EXPECT_NE(wynik.find(c.komunikat), std::string::npos) << wynik;
        EXPECT_EQ(wynik.find("Rekord 0"), std::string::npos) << wynik;
        if (inny) inny->zakoncz();
        EXPECT_TRUE(plikiTabeli(folder) == przed) << "the refused append changed the table or an index file";
        // The next program opens and reads the table at once, in every order.
        const std::string odczyt = wInnymProcesie(
            [] {
                if (OTWORZZBIOR("OBROTY", Wartosc("NAZWA"), false) <= 0) return std::string("nie otwarto");
                return std::to_string(przejdz().size()) + " wierszy";
            },
            c.folderTylkoDoOdczytu);
        EXPECT_EQ(odczyt, "3 wierszy");
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    }
}

// A table cut short by another program while it is kept after its close (the header's count
// left as it was): a query right after takes it again and counts the rows the file holds, never
// failing on a record past its end; for a user who may write the table and for one who may
// only read it.
TEST(IndeksyTabel, CutTableQueriedRightAfterItWasClosedReturnsItsRows)
{
    for (const bool tylkoOdczyt : {false, true}) {
        SCOPED_TRACE(tylkoOdczyt ? "a user who may only read" : "a user who may write");
        Tabela t;
        ASSERT_GT(OTWORZZBIOR("OBROTY"), 0);
        for (int n = 0; n < 200; ++n)
            dopisz({2024, "FA", 1 + n % 12, n, "Wiersz", Data(2024, 1, 1), 1});
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        fs::permissions(t.korzen.korzen, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                             fs::perms::others_read | fs::perms::others_exec);
        const std::string b = testy::czytajPlik(t.plik);
        const std::size_t naglowek = static_cast<unsigned char>(b[8]) | (static_cast<unsigned char>(b[9]) << 8);
        const std::size_t dl = static_cast<unsigned char>(b[10]) | (static_cast<unsigned char>(b[11]) << 8);
        const std::string wynik = wInnymProcesie([&] {
            // The cut comes from a descriptor opened before the user became one who may only read.
            const int fd = ::open(t.plik.c_str(), O_RDWR);
            if (tylkoOdczyt && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                return std::string("setuid");
            std::string w;
            for (int i = 0; i < 3; ++i) {
                if (i == 2) {
                    if (::ftruncate(fd, static_cast<off_t>(naglowek + 120 * dl)) != 0) return std::string("cut");
                } else {
                    czekajNaUstalonyFolder(t.plik.parent_path());
                }
                w += std::to_string(static_cast<int>(XQLLICZBA("FROM OBROTY WHERE ROK=2024", {}))) + " ";
                w += std::to_string(static_cast<int>(XQLLICZBA("FROM OBROTY WHERE NAZWA='Wiersz'", {}))) + ";";
            }
            return w;
        });
        EXPECT_EQ(wynik, "200 200;200 200;120 120;");
    }
}

// A user who may only read the table and its folder reads it whatever its index files are (one
// missing, one made for an earlier state, a writer killed half-way through a change): the rows
// come in each tag's order, a look-up finds its row, the user is told once, and nothing is
// written or locked for a change.
TEST(IndeksyTabel, UserWhoMayOnlyReadReadsATableWhoseIndexFilesAreNotInStep)
{
    struct Przypadek {
        const char* nazwa;
        std::function<void(const fs::path& plik)> zepsuj;
    };
    const auto licznik = [](const fs::path& plik, std::uint64_t wartosc) {
        std::string b = testy::czytajPlik(plik);
        std::memcpy(b.data() + 16, &wartosc, 8);
        std::ofstream(plik, std::ios::binary | std::ios::in | std::ios::out) << b;
    };
    const Przypadek przypadki[] = {
        {"an index file missing", [](const fs::path& plik) { fs::remove(plikIndeksu(plik, "NAZWA")); }},
        {"the table changed after its index files were written",
         [&](const fs::path& plik) { licznik(plik, 0x123456780ull); }},
        {"a writer killed half-way through a change", [&](const fs::path& plik) { licznik(plik, 0x123456781ull); }},
    };
    for (const Przypadek& c : przypadki)
        for (const bool zapisBezDziennika : {false, true}) {
            SCOPED_TRACE(c.nazwa);
            // A user who may write the table and its index files but not their folder, where no
            // journal is, has its writes refused: it reads as one who may only read.
            SCOPED_TRACE(zapisBezDziennika ? "a user who may write the files but not the folder"
                                           : "a user who may only read");
            Tabela t;
            zWierszami();
            c.zepsuj(t.plik);
            const fs::path folder = t.plik.parent_path();
            fs::permissions(t.korzen.korzen, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                 fs::perms::others_read | fs::perms::others_exec);
            if (zapisBezDziennika)
                for (const auto& [nazwa, tresc] : plikiTabeli(folder))
                    fs::permissions(folder / nazwa, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                                       fs::perms::others_exec));
            const auto przed = plikiTabeli(folder);
            // The reader's temporary folder of its own: other programs' folders come and go in
            // the system's.
            const fs::path tymczasowe = t.korzen.korzen / "tmp";
            fs::create_directories(tymczasowe);
            fs::permissions(tymczasowe, fs::perms::all | fs::perms::sticky_bit);
            const auto prywatneFoldery = [&] {
                std::set<std::string> w;
                for (const auto& e : fs::directory_iterator(tymczasowe))
                    if (e.path().filename().string().starts_with("jx-indeksy-")) w.insert(e.path().string());
                return w;
            };
            const auto prywatnePrzed = prywatneFoldery();
            const std::string opis = wInnymProcesie(
                [&] {
                    ::setenv("TMPDIR", tymczasowe.c_str(), 1);
                    ZapisujacyRozmowca r;
                    std::string w;
                    for (const char* tag : {"NAZWA", "DOKUMENT"}) {
                        if (OTWORZZBIOR("OBROTY", Wartosc(tag)) <= 0)
                            return "nie otwarto: " + (r.teksty.empty() ? std::string() : r.teksty.back());
                        for (std::uint32_t n : przejdz())
                            w += std::to_string(n) + " ";
                        w += "; ";
                        ZAMKNIJZBIOR();
                    }
                    if (OTWORZZBIOR("OBROTY", Wartosc("NAZWA"), false) <= 0) return std::string("nie otwarto");
                    DBSEEK(Wartosc("ZEBRA"));
                    w += "znaleziony " + std::to_string(biezacyObszar().numerRekordu()) + "; ";
                    w += "komunikatów " + std::to_string(r.teksty.size());
                    for (const auto& k : r.teksty)
                        w += "\n" + k;
                    PULAZBIOROW().zamknijWszystkie();
                    TabelaDbf::zamknijNieuzywane();
                    return w;
                },
                true);
            EXPECT_TRUE(opis.starts_with("2 5 3 4 1 6 ; 4 5 3 1 6 2 ; znaleziony 4; komunikatów 1\n")) << opis;
            EXPECT_NE(opis.find("OBROTY"), std::string::npos) << opis;
            EXPECT_TRUE(plikiTabeli(folder) == przed) << "the reader wrote a file";
            EXPECT_EQ(prywatneFoldery(), prywatnePrzed)
                << "the reader's own index files stay after it closed the table";
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
        }
}

// A table only read by a user who may write it keeps every byte whatever index files it lacks
// (one missing, all missing beside a table no change of this program ever stamped, one made for
// an earlier state): the files are built for the table as it is, and a second open finds them
// in step and writes nothing.
TEST(IndeksyTabel, TableOnlyReadKeepsEveryByteWhateverIndexFilesItLacks)
{
    struct Przypadek {
        const char* nazwa;
        std::function<void(const fs::path& plik)> zepsuj;
    };
    const Przypadek przypadki[] = {
        {"an index file missing", [](const fs::path& plik) { fs::remove(plikIndeksu(plik, "NAZWA")); }},
        {"every index file missing, a table never stamped",
         [](const fs::path& plik) {
             for (const auto& t : kTagi)
                 fs::remove(plikIndeksu(plik, t.tag));
             std::string b = testy::czytajPlik(plik);
             std::memset(b.data() + 16, 0, 8);
             std::memset(b.data() + 24, 0, 4); // nor bound to a journal
             std::ofstream(plik, std::ios::binary | std::ios::in | std::ios::out) << b;
         }},
        {"the index files made for an earlier state of the table",
         [](const fs::path& plik) {
             std::string b = testy::czytajPlik(plik);
             const std::uint64_t inny = 0x2468ACE0ull;
             std::memcpy(b.data() + 16, &inny, 8);
             std::ofstream(plik, std::ios::binary | std::ios::in | std::ios::out) << b;
         }},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        Tabela t;
        zWierszami();
        c.zepsuj(t.plik);
        const std::string przed = testy::czytajPlik(t.plik);
        const auto czytaj = [&] {
            std::string w;
            for (const char* tag : {"NAZWA", "DOKUMENT"}) {
                EXPECT_GT(OTWORZZBIOR("OBROTY", Wartosc(tag)), 0);
                for (std::uint32_t n : przejdz())
                    w += std::to_string(n) + " ";
                w += "; ";
                ZAMKNIJZBIOR();
            }
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            return w;
        };
        EXPECT_EQ(czytaj(), "2 5 3 4 1 6 ; 4 5 3 1 6 2 ; ");
        EXPECT_TRUE(testy::czytajPlik(t.plik) == przed) << "the table only read was written";
        const auto zbudowane = plikiTabeli(t.plik.parent_path());
        EXPECT_EQ(czytaj(), "2 5 3 4 1 6 ; 4 5 3 1 6 2 ; ");
        EXPECT_TRUE(plikiTabeli(t.plik.parent_path()) == zbudowane) << "the files built were not in step";
        // The next change goes through them as through any.
        ASSERT_GT(OTWORZZBIOR("OBROTY", Wartosc("NAZWA")), 0);
        dopisz({2024, "FZ", 3, 7, "AAA", Data(2024, 3, 1), 1});
        EXPECT_EQ(przejdz().front(), 7u);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    }
}

// A user who may only read closes the table and opens it again (its folder unchanged, so the
// files kept from the last open are taken without a look at their paths): the rows come in each
// tag's order through the files built in its private folder, which stays as long as they do.
TEST(IndeksyTabel, UserWhoMayOnlyReadOpensTheTableAgainThroughItsKeptPrivateFiles)
{
    Tabela t;
    zWierszami();
    // The table changed after its index files were written: every tag's file is built privately.
    std::string b = testy::czytajPlik(t.plik);
    const std::uint64_t inny = 0x2468ACE0ull;
    std::memcpy(b.data() + 16, &inny, 8);
    std::ofstream(t.plik, std::ios::binary | std::ios::in | std::ios::out) << b;
    fs::permissions(t.korzen.korzen, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
    czekajNaUstalonyFolder(t.plik.parent_path());
    const std::string opis = wInnymProcesie(
        [] {
            std::string w;
            for (const char* tag : {"NAZWA", "DOKUMENT", "NAZWA", "DOKUMENT"}) {
                if (OTWORZZBIOR("OBROTY", Wartosc(tag), false) <= 0) return w + "nie otwarto";
                for (std::uint32_t n : przejdz())
                    w += std::to_string(n) + " ";
                w += "; ";
                ZAMKNIJZBIOR();
            }
            PULAZBIOROW().zamknijWszystkie();
            return w;
        },
        true);
    EXPECT_EQ(opis, "2 5 3 4 1 6 ; 4 5 3 1 6 2 ; 2 5 3 4 1 6 ; 4 5 3 1 6 2 ; ");
}

// The private index folders of readers that may only read (jx-indeksy-XXXXXX in the temporary
// folder): one whose reader was killed is removed by the next reader that makes one; one of a
// reader still running, and one this program did not mark as its own, stay.
TEST(IndeksyTabel, PrivateIndexFolderOfAKilledReaderIsRemovedByTheNext)
{
    Tabela t;
    zWierszami();
    fs::remove(plikIndeksu(t.plik, "NAZWA"));
    fs::permissions(t.korzen.korzen, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
    const fs::path tymczasowe = t.korzen.korzen / "tmp";
    fs::create_directories(tymczasowe);
    fs::permissions(tymczasowe, fs::perms::all | fs::perms::sticky_bit);
    const auto prywatne = [&] {
        std::set<std::string> w;
        for (const auto& e : fs::directory_iterator(tymczasowe))
            w.insert(e.path().filename().string());
        return w;
    };
    // A reader that may only read, holding its private index files until it is told to end.
    const auto czytelnik = [&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return false;
        ::setenv("TMPDIR", tymczasowe.c_str(), 1);
        return OTWORZZBIOR("OBROTY", Wartosc("NAZWA"), false) > 0 && przejdz().size() == kWiersze.size();
    };
    std::set<std::string> zabitego;
    {
        int rura[2];
        ASSERT_EQ(::pipe(rura), 0);
        const pid_t zabity = testy::wDziecku([&] {
            PULAZBIOROW().zamknijWszystkie();
            const char k = czytelnik() ? 1 : 0;
            (void)!::write(rura[1], &k, 1);
            ::pause();
        });
        char k = 0;
        ASSERT_EQ(::read(rura[0], &k, 1), 1);
        ::close(rura[0]);
        ::close(rura[1]);
        ASSERT_EQ(k, 1);
        ::kill(zabity, SIGKILL);
        ::waitpid(zabity, nullptr, 0);
        zabitego = prywatne();
        ASSERT_EQ(zabitego.size(), 1u) << "the killed reader left its folder";
    }
    // A folder of the same name's pattern with no owner's mark: an older program's, never removed.
    fs::create_directories(tymczasowe / "jx-indeksy-Xy12Zq");
    testy::InnyProces zywy([&] {
        PULAZBIOROW().zamknijWszystkie();
        return czytelnik();
    });
    ASSERT_TRUE(zywy.zajal());
    std::set<std::string> zywego = prywatne();
    for (const auto& n : zabitego)
        zywego.erase(n);
    zywego.erase("jx-indeksy-Xy12Zq");
    ASSERT_EQ(zywego.size(), 1u);
    // The next reader, closing what it opened.
    const auto nastepny = [&] {
        return wInnymProcesie([&] {
            const bool przeczytano = czytelnik();
            PULAZBIOROW().zamknijWszystkie();
            return przeczytano ? std::string("przeczytano") : std::string("nie przeczytano");
        });
    };
    EXPECT_EQ(nastepny(), "przeczytano");
    std::set<std::string> oczekiwane = zywego;
    oczekiwane.insert("jx-indeksy-Xy12Zq");
    EXPECT_EQ(prywatne(), oczekiwane) << "the killed reader's folder goes, the live one's and the unmarked stay";
    // The live reader ends without closing its table (as a killed one): the next reader takes its folder.
    zywy.zakoncz();
    EXPECT_EQ(nastepny(), "przeczytano");
    EXPECT_EQ(prywatne(), std::set<std::string>{"jx-indeksy-Xy12Zq"});
}

} // namespace testy_indeksy_tabel
