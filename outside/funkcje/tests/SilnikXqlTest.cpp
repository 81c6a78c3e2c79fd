#include "SilnikXql.h"
#include "EnumeratorRekordow.h"
#include "IndeksyTabel.h"
#include "KluczIndeksu.h"
#include "PomocTabel.h"
#include "SkryptowanyRozmowca.h"
#include "Zbiory.h"

#include "BladWykonania.h"
#include "Tekst.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>

namespace testy_silnik_xql {

using namespace jx;
using jx::testy::TymczasowyKorzen;

namespace fs = std::filesystem;

namespace {

struct Dokument {
    int rok;
    std::string nazwaSkr;
    std::string numer;
    Data data;
    double kwota;
    std::string uwagi;
};

// Accounting documents of two years, with a key of year, counterparty and number; a
// payment table whose files have no year column.
struct Dane {
    TymczasowyKorzen korzen{2024};
    Dane()
    {
        ustawTagiTabeli("DOKUMENTY", {{"KLUCZ", "STR(ROK,4)+NAZWA_SKR+NUMER_DOK"},
                                      {"DATA", "DTOS(DATA)"},
                                      {"KONTRAHENT", "NAZWA_SKR+NUMER_DOK"}});
        ustawTagiTabeli("ZAPLATY", {{"NAZWA", "NAZWA_SKR"}});
        fs::create_directories(korzen.korzen / "2023");
        for (const char* rok : {"2023", "2024"}) {
            TabelaDbf::utworz(korzen.korzen / rok / "DOKUMENTY.DBF", {{"ROK", 'N', 4, 0},
                                                                      {"NAZWA_SKR", 'C', 10, 0},
                                                                      {"NUMER_DOK", 'C', 20, 0},
                                                                      {"DATA", 'D', 8, 0},
                                                                      {"KWOTA", 'N', 12, 2},
                                                                      {"UWAGI", 'C', 10, 0}});
            TabelaDbf::utworz(korzen.korzen / rok / "ZAPLATY.DBF", {{"NAZWA_SKR", 'C', 10, 0}, {"KWOTA", 'N', 12, 2}});
        }
        const Dokument dokumenty[] = {
            {2024, "ABC", "FV 12/2024", Data(2024, 3, 1), 100, ""},     // 1
            {2024, "ABC", "13/2024", Data(2024, 3, 2), 250.5, "pilne"}, // 2
            {2024, "XYZ", "12-2024", Data(2024, 2, 1), -20, ""},        // 3
            {2024, "O'Neil", "1/2024", Data(2024, 1, 5), 0, "x"},       // 4
            {2024, "ABC", "14/2024", Data(2024, 3, 3), 30, ""},         // 5
        };
        dopisz("2024", dokumenty);
        const Dokument stare[] = {{2023, "ABC", "99/2023", Data(2023, 12, 30), 5, ""}};
        dopisz("2023", stare);
        if (OTWORZZBIOR((korzen.korzen / "2023" / "ZAPLATY").string()) <= 0) throw std::runtime_error("ZAPLATY");
        RECAPPEND();
        biezacyObszar().ustawPole("NAZWA_SKR", "ABC");
        RECUNLOCK();
        ZAMKNIJZBIOR();
    }
    ~Dane() { PULAZBIOROW().zamknijWszystkie(); }

    template <std::size_t N> void dopisz(const char* rok, const Dokument (&dokumenty)[N])
    {
        if (OTWORZZBIOR((korzen.korzen / rok / "DOKUMENTY").string()) <= 0) throw std::runtime_error("DOKUMENTY");
        ObszarRoboczy& o = biezacyObszar();
        for (const auto& d : dokumenty) {
            RECAPPEND();
            o.ustawPole("ROK", d.rok);
            o.ustawPole("NAZWA_SKR", d.nazwaSkr);
            o.ustawPole("NUMER_DOK", d.numer);
            o.ustawPole("DATA", d.data);
            o.ustawPole("KWOTA", d.kwota);
            o.ustawPole("UWAGI", d.uwagi);
            RECUNLOCK();
        }
        ZAMKNIJZBIOR();
    }
};

// The record numbers a query walks, its area closed again.
std::vector<std::uint32_t> wiersze(std::string_view tekst, std::vector<Wartosc> wartosci = {})
{
    std::vector<std::uint32_t> w;
    if (!XQL(tekst, Argumenty(wartosci))) return w;
    while (XQLNEXT())
        w.push_back(static_cast<std::uint32_t>(XQLRECNO()));
    XQLCLOSE();
    return w;
}

using Numery = std::vector<std::uint32_t>;

} // namespace

TEST(SilnikXql, FindsTheRowsOfBoundValues)
{
    Dane d;
    struct Przypadek {
        const char* tekst;
        std::vector<Wartosc> wartosci;
        Numery oczekiwane;
    };
    const Przypadek przypadki[] = {
        {"FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2}", {2024, "ABC"}, {2, 5, 1}},        // key order
        {"FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2}", {2024, "ABC       "}, {2, 5, 1}}, // trailing blanks
        {"FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2}", {2024, "ab"}, {}},                // exact case, no prefix
        {"FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2}", {"2024", "ABC"}, {2, 5, 1}},      // a year given as text
        {"FROM DOKUMENTY WHERE NAZWA_SKR={1}", {"O'Neil"}, {4}},
        {"FROM DOKUMENTY WHERE NAZWA_SKR={1}", {"x' OR '1'='1"}, {}}, // a value is only ever a value
        {"FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", {2024, "ABC", "13/2024"}, {2}},
        {"FROM DOKUMENTY WHERE ROK={1} AND DATA={2}", {2024, Data(2024, 3, 2)}, {2}},
        {"FROM DOKUMENTY WHERE ROK={1} AND KWOTA<{2}", {2024, 30}, {4, 3}},
        {"FROM DOKUMENTY WHERE ROK={1} AND KWOTA>=30 AND NOT NAZWA_SKR='XYZ'", {2024}, {2, 5, 1}},
        {"FROM DOKUMENTY WHERE ROK={1} AND (NAZWA_SKR='XYZ' OR KWOTA=0)", {2024}, {4, 3}},
        {"FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR IN ('XYZ', 'O''Neil')", {2024}, {4, 3}},
        {"FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR NOT IN ({2})", {2024, "ABC"}, {4, 3}},
        {"FROM DOKUMENTY WHERE ROK={1} AND UWAGI IS NULL", {2024}, {5, 1, 3}},
        {"FROM DOKUMENTY WHERE ROK={1} AND UWAGI IS NOT NULL AND UWAGI!=''", {2024}, {2, 4}},
        {"SELECT * FROM DOKUMENTY WHERE ROK={1} ORDER BY KWOTA DESC", {2024}, {2, 1, 5, 4, 3}},
        {"SELECT TOP 2 * FROM DOKUMENTY WHERE ROK={1} ORDER BY DATA", {2024}, {4, 3}},
        {"!SELECT * FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2} ORDER BY [DATA] DESC", {2024, "ABC"}, {5}},
        {"FROM DOKUMENTY WHERE ROK={1} AND NUMER_DOK={2} IMPORTANT_SIGN", {2024, "12/2024"}, {1, 3}},
        {"FROM DOKUMENTY WHERE ROK={1} AND NUMER_DOK={2}", {2024, "12/2024"}, {}},
        {"FROM DOKUMENTY WHERE ROK={1}", {2023}, {1}},                        // the year's own file
        {"FROM DOKUMENTY WHERE ROK={1}", {2019}, {}},                         // a year without a file: no rows
        {"FROM DOKUMENTY WHERE ROK={1}", {}, {}},                             // a missing value is NIL
        {"FROM ZAPLATY WHERE ROK={1} AND NAZWA_SKR={2}", {2023, "ABC"}, {1}}, // no year column in the file
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        EXPECT_EQ(wiersze(p.tekst, p.wartosci), p.oczekiwane);
        EXPECT_EQ(XQLEXISTS(p.tekst, Argumenty(p.wartosci)), !p.oczekiwane.empty());
        EXPECT_EQ(PULAZBIOROW().otwarte().size(), 0u) << "nothing left open";
    }
}

TEST(SilnikXql, CountsAndExistenceLeaveTheSelectionAlone)
{
    Dane d;
    const int obszar = OTWORZZBIOR("ZAPLATY");
    ASSERT_GT(obszar, 0);
    EXPECT_EQ(XQLLICZBA("@SELECT COUNT(*) FROM DOKUMENTY WHERE ROK={1}", std::vector<Wartosc>{2024}), 5);
    EXPECT_TRUE(XQL("@SELECT COUNT(*) FROM DOKUMENTY WHERE ROK={1}", 2024));
    EXPECT_FALSE(XQL("@SELECT COUNT(*) FROM DOKUMENTY WHERE ROK={1} AND KWOTA>1000", 2024));
    EXPECT_TRUE(XQLEXISTS("FROM DOKUMENTY WHERE NAZWA_SKR={1}", "XYZ"));
    EXPECT_FALSE(XQLEXISTS("FROM DOKUMENTY WHERE NAZWA_SKR={1}", "NIKT"));
    EXPECT_EQ(SELECT(), obszar);
    EXPECT_EQ(PULAZBIOROW().otwarte().size(), 1u);
}

TEST(SilnikXql, NestedQueriesGiveBackTheOuterRowAndTheCallersArea)
{
    Dane d;
    const int obszar = OTWORZZBIOR("ZAPLATY");
    ASSERT_TRUE(XQL("FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2}", 2024, "ABC"));
    const int zewnetrzny = SELECT();
    EXPECT_NE(zewnetrzny, obszar);
    EXPECT_EQ(XQLRECNO(), 2) << "the first row is current at once";
    ASSERT_TRUE(XQLNEXT());
    EXPECT_EQ(XQLRECNO(), 2) << "the first XQLNEXT gives the first row";
    ASSERT_TRUE(XQLNEXT());
    EXPECT_EQ(XQLRECNO(), 5);

    ASSERT_TRUE(XQL("FROM DOKUMENTY WHERE NAZWA_SKR={1}", "XYZ"));
    EXPECT_EQ(XQLRECNO(), 3);
    XQLCLOSE();
    EXPECT_EQ(SELECT(), zewnetrzny);
    EXPECT_EQ(XQLRECNO(), 5) << "the outer row is current again";

    EXPECT_FALSE(XQL("FROM DOKUMENTY WHERE NAZWA_SKR={1}", "NIKT"));
    EXPECT_EQ(SELECT(), zewnetrzny);
    ASSERT_TRUE(XQLNEXT()) << "a false inner query leaves the outer one as it was";
    EXPECT_EQ(XQLRECNO(), 1);
    EXPECT_FALSE(XQLNEXT());

    XQLCLOSE();
    EXPECT_EQ(SELECT(), obszar);
    EXPECT_EQ(PULAZBIOROW().otwarte().size(), 1u);
    XQLCLOSE(); // nothing open: harmless
    EXPECT_EQ(SELECT(), obszar);
    EXPECT_FALSE(XQL("FROM DOKUMENTY WHERE NAZWA_SKR={1}", "NIKT"));
    XQLCLOSE();
    EXPECT_EQ(PULAZBIOROW().otwarte().size(), 1u);
}

TEST(SilnikXql, QueryRowsAreLockedWrittenThroughAndDeleted)
{
    Dane d;
    ASSERT_TRUE(XQL("FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", 2024, "ABC", "13/2024"));
    ASSERT_TRUE(RECLOCK());
    biezacyObszar().ustawPole("NUMER_DOK", "13/2024/K");
    biezacyObszar().ustawPole("KWOTA", 7.5);
    RECUNLOCK();
    XQLCLOSE();

    const char* poNumerze = "FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}";
    EXPECT_EQ(wiersze(poNumerze, {2024, "ABC", "13/2024"}), Numery{});
    EXPECT_EQ(wiersze(poNumerze, {2024, "ABC", "13/2024/K"}), Numery{2});

    ASSERT_TRUE(XQL(poNumerze, 2024, "ABC", "13/2024/K"));
    EXPECT_EQ(biezacyObszar().pole("KWOTA").liczba(), 7.5);
    EXPECT_TRUE(XQLDELETERECORD("DOKUMENTY"));
    XQLCLOSE();
    EXPECT_EQ(wiersze(poNumerze, {2024, "ABC", "13/2024/K"}), Numery{});
    EXPECT_EQ(wiersze("FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2}", {2024, "ABC"}), (Numery{5, 1}));

    // XQLDBGOTO in a table opened directly.
    ASSERT_GT(OTWORZZBIOR("DOKUMENTY"), 0);
    EXPECT_TRUE(XQLDBGOTO(4));
    EXPECT_EQ(XQLRECNO(), 4);
    EXPECT_EQ(biezacyObszar().pole("NAZWA_SKR").tekst(), "O'Neil    ");
    EXPECT_FALSE(XQLDBGOTO(99));
    ZAMKNIJZBIOR();

    // The index files list the live rows only.
    const auto wpisy = IndeksNtx(plikIndeksu(d.korzen.korzen / "2024" / "DOKUMENTY.DBF", "KLUCZ")).wszystkie();
    Numery numery;
    for (const auto& w : wpisy)
        numery.push_back(w.rekord);
    EXPECT_EQ(numery, (Numery{5, 1, 4, 3}));
}

TEST(SilnikXql, UsesTheIndexWhoseLeadingFieldsAreFixed)
{
    Dane d;
    // The index files proved against the table's rows first (no write of the table after it).
    EXPECT_EQ(wiersze("FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2}", {2024, "ABC"}), (Numery{2, 5, 1}));
    // Record 1 taken out of the index file behind the engine's back (the table file untouched, so
    // the file is taken as current): a query through the index no longer sees it, a query that
    // must read the table still does.
    IndeksNtx klucz(plikIndeksu(d.korzen.korzen / "2024" / "DOKUMENTY.DBF", "KLUCZ"));
    ASSERT_TRUE(klucz.usun(STR(2024, 4) + PADR("ABC", 10) + PADR("FV 12/2024", 20), 1));
    EXPECT_EQ(wiersze("FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2}", {2024, "ABC"}), (Numery{2, 5}));
    EXPECT_EQ(wiersze("FROM DOKUMENTY WHERE ROK={1}", {2024}), (Numery{2, 5, 4, 3}));
    EXPECT_EQ(wiersze("FROM DOKUMENTY WHERE NAZWA_SKR={1}", {"ABC"}), (Numery{2, 5, 1})) << "another tag";
    EXPECT_EQ(wiersze("FROM DOKUMENTY WHERE DATA={1}", {Data(2024, 3, 1)}), (Numery{1}));
    EXPECT_EQ(wiersze("FROM DOKUMENTY WHERE KWOTA={1}", {100}), (Numery{1})) << "no tag fits: the table is read";
}

namespace {

// Payments of one year in two tables of the same rows: one with tags whose keys hold the date
// (after the counterparty, alone, after the year), one without any. Some rows deleted, one
// without a date.
struct Wplaty {
    TymczasowyKorzen korzen{2024};
    Wplaty()
    {
        ustawTagiTabeli(
            "WPLATY",
            {{"KONTR", "NAZWA_SKR+DTOS(DATA)"}, {"DZIEN", "DTOS(DATA)"}, {"ROKDATA", "STR(ROK,4)+DTOS(DATA)"}});
        ustawTagiTabeli("WPLATYB", {});
        for (const char* t : {"WPLATY", "WPLATYB"}) {
            TabelaDbf::utworz(
                korzen.korzen / "2024" / (std::string(t) + ".DBF"),
                {{"ROK", 'N', 4, 0}, {"NAZWA_SKR", 'C', 10, 0}, {"DATA", 'D', 8, 0}, {"KWOTA", 'N', 12, 2}});
            if (OTWORZZBIOR((korzen.korzen / "2024" / t).string()) <= 0) throw std::runtime_error(t);
            ObszarRoboczy& o = biezacyObszar();
            for (int i = 0; i < 40; ++i) {
                RECAPPEND();
                o.ustawPole("ROK", 2024);
                o.ustawPole("NAZWA_SKR", std::string(1, static_cast<char>('A' + (i * 7) % 3)));
                // Record 13 has no date; the others fall on days of every month, out of order.
                o.ustawPole("DATA", i == 12 ? Data() : Data(2024, 1 + (i * 5) % 12, 1 + (i * 11) % 28));
                o.ustawPole("KWOTA", (i % 9) * 10.5);
                if (i % 8 == 3) o.usun();
                RECUNLOCK();
            }
            ZAMKNIJZBIOR();
        }
    }
    ~Wplaty() { PULAZBIOROW().zamknijWszystkie(); }
};

} // namespace

// A bound on a date that a tag's key holds after its fixed fields (or first) narrows the walk
// to the entries within it; the rows are those of the same question on a table without tags,
// in the same order (record order when no field is fixed), whatever else the condition says.
TEST(SilnikXql, ABoundOnTheDateOfATagsKeyGivesTheRowsOfTheTableRead)
{
    Wplaty d;
    struct Przypadek {
        const char* warunek;
        std::vector<Wartosc> wartosci;
        bool kolejnoscTabeli = true; // false: a fixed field, the rows in the tag's order
    };
    const Data marzec(2024, 3, 1), czerwiec(2024, 6, 30);
    const Przypadek przypadki[] = {
        {"NAZWA_SKR={1} AND DATA>={2} AND DATA<={3}", {"B", marzec, czerwiec}, false},
        {"NAZWA_SKR={1} AND DATA>{2} AND DATA<{3}", {"A", marzec, czerwiec}, false},  // bounds themselves left out
        {"NAZWA_SKR={1} AND DATA>={2}", {"C", "20240601"}, false},                    // a date given as text
        {"NAZWA_SKR={1} AND {2}<=DATA AND {3}>DATA", {"B", marzec, czerwiec}, false}, // the value on the left
        {"DATA>={1} AND DATA<={2}", {marzec, czerwiec}},
        {"DATA<={1}", {marzec}}, // the row without a date too, as the table read takes it
        {"DATA>={1} AND DATA<={2} AND DATA>={3}", {marzec, czerwiec, Data(2024, 5, 1)}}, // the narrower bound
        {"DATA>={1} AND KWOTA>{2}", {marzec, 40}},                                       // another condition
        {"DATA>={1} AND (KWOTA<{2} OR NAZWA_SKR={3})", {czerwiec, 20, "A"}},
        {"DATA>={1} OR KWOTA>{2}", {czerwiec, 80}}, // no bound of the whole condition
        {"NOT DATA>={1}", {marzec}},
        {"DATA>={1}", {""}},                             // a bound that is no date
        {"DATA>={1} AND DATA<={2}", {czerwiec, marzec}}, // an empty range
        {"ROK={1} AND DATA>={2} AND DATA<={3}", {2024, marzec, czerwiec}, false},
        {"NAZWA_SKR={1} AND DATA>={2} ORDER BY KWOTA DESC, DATA", {"A", marzec}},
    };
    const auto posortowane = [](Numery n) {
        std::sort(n.begin(), n.end());
        return n;
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.warunek);
        const Numery bez = wiersze(std::string("SELECT * FROM WPLATYB WHERE ") + p.warunek, p.wartosci);
        const Numery z = wiersze(std::string("SELECT * FROM WPLATY WHERE ") + p.warunek, p.wartosci);
        EXPECT_EQ(p.kolejnoscTabeli ? z : posortowane(z), bez);
        EXPECT_EQ(XQLLICZBA(std::string("@SELECT COUNT(*) FROM WPLATY WHERE ") + p.warunek, Argumenty(p.wartosci)),
                  static_cast<double>(bez.size()));
        EXPECT_EQ(wiersze(std::string("SELECT TOP 2 * FROM WPLATY WHERE ") + p.warunek, p.wartosci),
                  Numery(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(2, z.size()))));
    }
    // The tag serves the question: record 9 (5 May) taken out of the date tag behind the
    // engine's back is no longer seen by a question bounded by dates, and still by one that
    // must read the table.
    const Numery przed = wiersze("FROM WPLATY WHERE DATA>={1} AND DATA<={2}", {marzec, czerwiec});
    ASSERT_NE(std::find(przed.begin(), przed.end(), 9u), przed.end());
    IndeksNtx dzien(plikIndeksu(d.korzen.korzen / "2024" / "WPLATY.DBF", "DZIEN"));
    ASSERT_TRUE(dzien.usun(Data(2024, 5, 5).dtos(), 9));
    Numery bez9 = przed;
    bez9.erase(std::find(bez9.begin(), bez9.end(), 9u));
    EXPECT_EQ(wiersze("FROM WPLATY WHERE DATA>={1} AND DATA<={2}", {marzec, czerwiec}), bez9);
    EXPECT_EQ(wiersze("FROM WPLATY WHERE KWOTA>={1} AND DATA>={2} AND DATA<={3}", {0, marzec, czerwiec}), bez9);
    const Numery wszystkie = wiersze("FROM WPLATY WHERE KWOTA>={1}", {0});
    EXPECT_NE(std::find(wszystkie.begin(), wszystkie.end(), 9u), wszystkie.end());
}

// A damaged number of a row refuses a question bounded by dates as it does any other: in the
// key before the date (kept apart, read whatever the bounds) and in the condition beside it.
TEST(SilnikXql, ADamagedNumberRefusesAQuestionBoundedByDates)
{
    struct Pytanie {
        const char* tekst;
        std::vector<Wartosc> wartosci;
        const char* pole;
        std::uint32_t wiersz;
    };
    const Pytanie pytania[] = {
        // Row 2 falls on 12 June: out of the bounds, read all the same.
        {"FROM WPLATY WHERE ROK={1} AND DATA>={2} AND DATA<={3}",
         {2024, Data(2024, 1, 1), Data(2024, 3, 31)},
         "ROK",
         2},
        {"FROM WPLATY WHERE DATA>={1} AND KWOTA>{2}", {Data(2024, 6, 1), 0}, "KWOTA", 2},
    };
    for (const auto& p : pytania) {
        SCOPED_TRACE(p.tekst);
        Wplaty d;
        PULAZBIOROW().zamknijWszystkie();
        const fs::path dbf = d.korzen.korzen / "2024" / "WPLATY.DBF";
        testy::zepsujPole(dbf, p.wiersz, p.pole, "1,5");
        for (const auto& e : fs::directory_iterator(dbf.parent_path()))
            if (e.path().extension() != ".DBF" && e.path().extension() != ".dbf") fs::remove(e.path());
        const std::string miejsce =
            "„WPLATY.DBF”, pole „" + std::string(p.pole) + "”, wiersz " + std::to_string(p.wiersz);
        try {
            wiersze(p.tekst, p.wartosci);
            ADD_FAILURE() << "answered over a damaged number";
        } catch (const BladWykonania& b) {
            EXPECT_NE(b.tekst().find(miejsce), std::string::npos) << b.tekst();
        }
        XQLCLOSE();
        PULAZBIOROW().zamknijWszystkie();
    }
}

// Another program appends to the table and leaves the index files as they were (the change
// counter untouched): no index file is trusted for the rows it lacks, and every query the tags
// would serve answers as one that reads the table, however the records end (deleted ones too).
TEST(SilnikXql, AnIndexFileLeftBehindByAnotherProgramsAppendIsNotTrusted)
{
    const auto dopiszObok = [](const fs::path& dbf, std::uint32_t wzor, char znacznik) {
        PULAZBIOROW().zamknijWszystkie();
        std::fstream f(dbf, std::ios::in | std::ios::out | std::ios::binary);
        unsigned char n[32];
        f.read(reinterpret_cast<char*>(n), 32);
        const std::uint32_t liczba = n[4] | (n[5] << 8) | (n[6] << 16) | (static_cast<std::uint32_t>(n[7]) << 24);
        const std::uint32_t naglowek = n[8] | (n[9] << 8), dlugosc = n[10] | (n[11] << 8);
        std::string rekord(dlugosc, ' ');
        f.seekg(naglowek + (wzor - 1) * dlugosc);
        f.read(rekord.data(), dlugosc);
        rekord[0] = znacznik;
        f.seekp(naglowek + liczba * dlugosc);
        f.write(rekord.data(), dlugosc);
        f.put('\x1A');
        const std::uint32_t nowa = liczba + 1;
        const char b[4] = {static_cast<char>(nowa & 0xFF), static_cast<char>((nowa >> 8) & 0xFF),
                           static_cast<char>((nowa >> 16) & 0xFF), static_cast<char>(nowa >> 24)};
        f.seekp(4);
        f.write(b, 4);
        ASSERT_TRUE(f.good());
    };
    struct Zapytanie {
        const char* tekst;
        std::vector<Wartosc> wartosci;
    };
    const Zapytanie zapytania[] = {
        {"FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", {2024, "ABC", "14/2024"}},
        {"FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2}", {2024, "ABC"}},
        {"FROM DOKUMENTY WHERE NAZWA_SKR={1}", {"ABC"}},
        {"FROM DOKUMENTY WHERE DATA={1}", {Data(2024, 3, 3)}},
    };
    const auto posortowane = [](Numery n) {
        std::sort(n.begin(), n.end());
        return n;
    };
    // The answers as the table gives them: each query's condition with a term no tag serves.
    const auto zTabeli = [&](const Zapytanie& z) {
        return posortowane(wiersze(std::string(z.tekst) + " AND KWOTA<>{5}", [&] {
            auto w = z.wartosci;
            w.resize(4);
            w.push_back(-12345);
            return w;
        }()));
    };
    // This program's own write after the other program's append never makes the index file
    // look current: each of its writes of another row (XYZ, record 3) leaves the answers the
    // table's.
    struct Zapis {
        const char* opis;
        std::function<void(ObszarRoboczy&)> zrob;
        int wierszy; // the table's rows the write leaves (the appended ones in)
    };
    const Zapis zapisy[] = {
        {"no write", [](ObszarRoboczy&) {}, 0},
        {"an append",
         [](ObszarRoboczy& o) {
             RECAPPEND();
             o.ustawPole("ROK", 2024);
             o.ustawPole("NAZWA_SKR", "XYZ");
             o.ustawPole("NUMER_DOK", "15/2024");
             RECUNLOCK();
         },
         1},
        {"a change of another row",
         [](ObszarRoboczy& o) {
             o.idzDo(3);
             ASSERT_TRUE(RECLOCK());
             o.ustawPole("KWOTA", 21);
             RECUNLOCK();
         },
         0},
        {"a change of another row's key",
         [](ObszarRoboczy& o) {
             o.idzDo(3);
             ASSERT_TRUE(RECLOCK());
             o.ustawPole("NUMER_DOK", "12-2024/K");
             RECUNLOCK();
         },
         0},
        {"a deletion of another row",
         [](ObszarRoboczy& o) {
             o.idzDo(3);
             ASSERT_TRUE(RECLOCK());
             o.usun();
             RECUNLOCK();
         },
         0},
    };
    for (const char* koniec : {"a live row", "a live row and a deleted one after it"})
        for (const Zapis& zapis : zapisy) {
            SCOPED_TRACE(std::string(koniec) + ", then " + zapis.opis);
            Dane d;
            const fs::path dbf = d.korzen.korzen / "2024" / "DOKUMENTY.DBF";
            dopiszObok(dbf, 5, ' ');
            if (std::string(koniec).find("deleted") != std::string::npos) dopiszObok(dbf, 2, '*');
            ASSERT_GT(OTWORZZBIOR(dbf.string()), 0);
            zapis.zrob(biezacyObszar());
            ZAMKNIJZBIOR();
            for (int i = 0; i < 2; ++i) // and again, with the set the first look left
                for (const Zapytanie& z : zapytania) {
                    SCOPED_TRACE(z.tekst);
                    EXPECT_EQ(posortowane(wiersze(z.tekst, z.wartosci)), zTabeli(z));
                }
            EXPECT_EQ(posortowane(wiersze(zapytania[0].tekst, zapytania[0].wartosci)), (Numery{5, 6}));
            EXPECT_EQ(XQLLICZBA(std::string("@") + zapytania[1].tekst, Argumenty(zapytania[1].wartosci)), 4);
            EXPECT_EQ(XQLLICZBA("@FROM DOKUMENTY WHERE ROK={1}", Argumenty({Wartosc(2024)})),
                      5 + 1 + zapis.wierszy - (std::string(zapis.opis).find("deletion") != std::string::npos));
        }
}

// Another program changes rows in place (the count and the change counter as they were) and
// leaves the index files: whether this program kept the table open meanwhile or opens it anew,
// and whatever it writes after, every query the tags serve answers as one that reads the table.
TEST(SilnikXql, AnIndexFileLeftBehindByAnotherProgramsChangeInPlaceIsNotTrusted)
{
    // Record numer becomes a copy of record wzor with another amount: its key moves to wzor's,
    // whose entries all stand as they were.
    const auto nadpiszObok = [](const fs::path& dbf, std::uint32_t numer, std::uint32_t wzor) {
        testy::nadpiszJakInnyProgram(
            dbf, numer, wzor, [](std::string& rekord) { rekord.replace(1 + 4 + 10 + 20 + 8, 12, "        5.00"); });
    };
    struct Zapytanie {
        const char* tekst;
        std::vector<Wartosc> wartosci;
        Numery przed, po; // the rows before the other program's change and after it
    };
    const Zapytanie zapytania[] = {
        {"FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", {2024, "ABC", "14/2024"}, {5}, {3, 5}},
        {"FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2}", {2024, "ABC"}, {1, 2, 5}, {1, 2, 3, 5}},
        {"FROM DOKUMENTY WHERE NAZWA_SKR={1}", {"ABC"}, {1, 2, 5}, {1, 2, 3, 5}},
        {"FROM DOKUMENTY WHERE DATA={1}", {Data(2024, 3, 3)}, {5}, {3, 5}},
        {"FROM DOKUMENTY WHERE DATA={1}", {Data(2024, 2, 1)}, {3}, {}},
        {"FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2}", {2024, "XYZ"}, {3}, {}},
    };
    const auto posortowane = [](Numery n) {
        std::sort(n.begin(), n.end());
        return n;
    };
    struct Zapis {
        const char* opis;
        std::function<void(ObszarRoboczy&)> zrob; // of record 4 (O'Neil), which the other program leaves
    };
    const Zapis zapisy[] = {
        {"no write", [](ObszarRoboczy&) {}},
        {"an append",
         [](ObszarRoboczy& o) {
             RECAPPEND();
             o.ustawPole("ROK", 2024);
             o.ustawPole("NAZWA_SKR", "QWE");
             o.ustawPole("NUMER_DOK", "15/2024");
             RECUNLOCK();
         }},
        {"a change of another row's key",
         [](ObszarRoboczy& o) {
             o.idzDo(4);
             ASSERT_TRUE(RECLOCK());
             o.ustawPole("NUMER_DOK", "2/2024");
             RECUNLOCK();
         }},
        {"a deletion of another row",
         [](ObszarRoboczy& o) {
             o.idzDo(4);
             ASSERT_TRUE(RECLOCK());
             o.usun();
             RECUNLOCK();
         }},
    };
    for (const bool otwarta : {true, false})
        for (const Zapis& zapis : zapisy) {
            SCOPED_TRACE(std::string(otwarta ? "kept open" : "opened anew") + ", then " + zapis.opis);
            Dane d;
            const fs::path dbf = d.korzen.korzen / "2024" / "DOKUMENTY.DBF";
            for (const Zapytanie& z : zapytania) // the index files proved, the table kept open
                ASSERT_EQ(posortowane(wiersze(z.tekst, z.wartosci)), z.przed) << z.tekst;
            if (!otwarta) {
                PULAZBIOROW().zamknijWszystkie();
                TabelaDbf::zamknijNieuzywane();
            }
            // XYZ's 12-2024 (record 3) becomes another row of ABC's 14/2024 (record 5).
            nadpiszObok(dbf, 3, 5);
            ASSERT_GT(OTWORZZBIOR(dbf.string()), 0);
            zapis.zrob(biezacyObszar());
            ZAMKNIJZBIOR();
            for (int i = 0; i < 2; ++i) // and again, with the set the first look left
                for (const Zapytanie& z : zapytania)
                    EXPECT_EQ(posortowane(wiersze(z.tekst, z.wartosci)), z.po) << z.tekst;
        }
}

// Whether the file system of the folder stamps a change made after a look at the file with a
// time of its own (finer than the clock's tick): two changes a look apart get times closer than
// a millisecond.
static bool stemplujeDrobno(const fs::path& folder)
{
    const fs::path p = folder / "proba-stempla";
    const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::int64_t czasy[2] = {};
    for (std::int64_t& c : czasy) {
        struct stat st {};
        if (::pwrite(fd, "x", 1, 0) != 1 || ::fstat(fd, &st) != 0) break;
        c = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    }
    ::close(fd);
    fs::remove(p);
    return czasy[1] > czasy[0] && czasy[1] - czasy[0] < 1'000'000;
}

// Index files proved against the rows stay proved while the table file is as it was: after the
// table is closed and opened again, and after a write of this program's (its own change of the
// files it keeps in step), a question does not look at every row again. Another program's change
// in place is found all the same (the test above).
TEST(SilnikXql, IndexFilesStayProvedAcrossAnOpenAndThisProgramsOwnWrite)
{
    Dane d;
    const fs::path dbf = d.korzen.korzen / "2024" / "DOKUMENTY.DBF";
    if (!stemplujeDrobno(dbf.parent_path()))
        GTEST_SKIP() << "the file system stamps changes by the clock's tick: a proof waits for the tick";
    const auto potwierdzony = [&] {
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        return TabelaDbf::otworz(dbf, TrybOtwarcia::Wspolny)->indeksyPotwierdzone(1); // the tag KLUCZ
    };
    EXPECT_EQ(wiersze("FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2}", {2024, "ABC"}), (Numery{2, 5, 1}));
    EXPECT_TRUE(potwierdzony()) << "closed and opened again";
    ASSERT_GT(OTWORZZBIOR(dbf.string()), 0);
    biezacyObszar().idzDo(4);
    ASSERT_TRUE(RECLOCK());
    biezacyObszar().ustawPole("UWAGI", "y");
    RECUNLOCK();
    ZAMKNIJZBIOR();
    EXPECT_TRUE(potwierdzony()) << "after a write of this program's";
    EXPECT_EQ(wiersze("FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2}", {2024, "ABC"}), (Numery{2, 5, 1}));
}

TEST(SilnikXql, RowFoundThroughAnIndexKeyIsCheckedAgainstItsRecord)
{
    Dane d;
    // A stale entry behind the engine's back: record 2 listed also under record 3's key.
    IndeksNtx klucz(plikIndeksu(d.korzen.korzen / "2024" / "DOKUMENTY.DBF", "KLUCZ"));
    ASSERT_TRUE(klucz.dodaj(STR(2024, 4) + PADR("XYZ", 10) + PADR("12-2024", 20), 2));
    const char* tekst = "FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}";
    const std::vector<Wartosc> wartosci = {2024, "XYZ", "12-2024"};
    EXPECT_EQ(wiersze(tekst, wartosci), (Numery{3})) << "every condition fixed by the key prefix";
    EXPECT_EQ(XQLLICZBA(std::string("@") + tekst, Argumenty(wartosci)), 1);
}

// A damaged stored number takes part in no comparison: a question that meets it, through an
// index whose leading field it is (where it never sorts as 0) or by reading the table, in its
// condition or its order, refuses naming the table, the field and the row, never drops the row.
TEST(SilnikXql, ADamagedNumberRefusesTheQuestionNamingTableFieldAndRow)
{
    struct Pytanie {
        const char* tekst;
        std::vector<Wartosc> wartosci;
        const char* pole;
        std::uint32_t wiersz;
    };
    const Pytanie pytania[] = {
        {"FROM DOKUMENTY WHERE ROK={1}", {2024}, "ROK", 2},                                  // the index's first field
        {"FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2}", {2024, "ABC"}, "ROK", 2},         // a longer prefix
        {"FROM DOKUMENTY WHERE ROK={1} AND NAZWA_SKR={2}", {2024, "XYZ"}, "ROK", 2},         // another counterparty
        {"FROM DOKUMENTY WHERE KWOTA>{1}", {0}, "KWOTA", 3},                                 // the table read
        {"SELECT * FROM DOKUMENTY WHERE NAZWA_SKR={1} ORDER BY KWOTA", {"XYZ"}, "KWOTA", 3}, // an order
    };
    for (const std::string& zle : {std::string("nan"), std::string("1,5"), std::string("\x01\xff", 2)})
        for (const auto& p : pytania) {
            SCOPED_TRACE(std::string(p.tekst) + " / " + zle);
            Dane d;
            PULAZBIOROW().zamknijWszystkie();
            const fs::path dbf = d.korzen.korzen / "2024" / "DOKUMENTY.DBF";
            testy::zepsujPole(dbf, p.wiersz, p.pole, zle);
            // Index files made anew from the damaged table, so no notice of an index out of step.
            for (const auto& e : fs::directory_iterator(dbf.parent_path()))
                if (e.path().extension() != ".DBF" && e.path().extension() != ".dbf") fs::remove(e.path());
            const std::string miejsce =
                "„DOKUMENTY.DBF”, pole „" + std::string(p.pole) + "”, wiersz " + std::to_string(p.wiersz);
            std::vector<std::function<void()>> pytajace = {[&] { wiersze(p.tekst, p.wartosci); }};
            if (std::string_view(p.tekst).starts_with("FROM")) { // one row, a count: the same
                pytajace.push_back([&] { XQLEXISTS(p.tekst, Argumenty(p.wartosci)); });
                pytajace.push_back(
                    [&] { XQLLICZBA(std::string("@SELECT COUNT(*) ") + p.tekst, Argumenty(p.wartosci)); });
            }
            for (const auto& zapytaj : pytajace) {
                try {
                    zapytaj();
                    ADD_FAILURE() << "answered over a damaged number";
                } catch (const BladWykonania& b) {
                    EXPECT_NE(b.tekst().find(miejsce), std::string::npos) << b.tekst();
                }
                XQLCLOSE();
                PULAZBIOROW().zamknijWszystkie();
            }
            // The damaged year is kept apart in the index, never among the rows of year 0.
            if (std::string(p.pole) == "ROK") {
                IndeksNtx klucz(plikIndeksu(dbf, "KLUCZ"));
                EXPECT_TRUE(klucz.zakres(STR(0, 4)).empty());
                EXPECT_EQ(klucz.zakres(STR(2024, 4)).size(), 4u);
                const auto uszkodzone = klucz.zakres(std::string(4, KluczIndeksu::kBajtUszkodzonej));
                ASSERT_EQ(uszkodzone.size(), 1u);
                EXPECT_EQ(uszkodzone[0].rekord, p.wiersz);
            }
        }
}

// A pass over a table gives the rows of its query in record order, less those its look at a few
// fields passes over (shown the live records only, those fields as the table holds them), each
// row current in a selected area of its own; a damaged number the condition reads refuses the
// pass as the query is refused; the caller's area is selected afterwards, nothing left open.
TEST(SilnikXql, APassGivesTheQuerysRowsInRecordOrderLessThosePassedOver)
{
    struct Przypadek {
        const char* tekst;
        std::vector<Wartosc> wartosci;
        const char* bezKontrahenta; // passed over by its bytes ("": none)
        Numery oczekiwane;
    };
    const Przypadek przypadki[] = {
        {"FROM DOKUMENTY WHERE ROK={1}", {2024}, "", {1, 2, 3, 4, 5}},
        {"FROM DOKUMENTY WHERE ROK={1}", {2024}, "ABC", {3, 4}},
        {"FROM DOKUMENTY WHERE ROK={1} AND KWOTA>={2}", {2024, 30}, "XYZ", {1, 2, 5}},
        {"FROM DOKUMENTY WHERE ROK={1}", {2019}, "", {}},
        {"SELECT * FROM DOKUMENTY WHERE ROK={1} ORDER BY KWOTA DESC", {2024}, "XYZ", {2, 1, 5, 4}}, // as XQL
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.tekst) + " / " + p.bezKontrahenta);
        Dane d;
        // Record 4 deleted: its bytes are never shown.
        ASSERT_GT(OTWORZZBIOR((d.korzen.korzen / "2024" / "DOKUMENTY").string()), 0);
        biezacyObszar().idzDo(4);
        ASSERT_TRUE(USUNREKORD());
        ZAMKNIJZBIOR();
        Numery oczekiwane;
        for (std::uint32_t n : p.oczekiwane)
            if (n != 4) oczekiwane.push_back(n);
        const int obszar = OTWORZZBIOR("ZAPLATY");
        ASSERT_GT(obszar, 0);
        Numery dane;
        const std::string bez = p.bezKontrahenta;
        przejdzZapytanie(
            p.tekst, Argumenty(p.wartosci), {"NAZWA_SKR"},
            [&](const SilnikTabeli& t, const char* r) {
                EXPECT_NE(r[0], '*');
                const PoleTabeli& pole = t.pola()[static_cast<std::size_t>(t.pozycjaPola("NAZWA_SKR"))];
                return bez.empty() || RTRIM(std::string(r + pole.przesuniecie, 10)) != bez;
            },
            [&](ObszarRoboczy& o) {
                EXPECT_EQ(&o, &biezacyObszar());
                dane.push_back(o.numerRekordu());
            });
        EXPECT_EQ(dane, oczekiwane);
        EXPECT_EQ(SELECT(), obszar);
        EXPECT_EQ(PULAZBIOROW().otwarte().size(), 1u) << "nothing left open";
    }
    // A damaged year in a row the look would pass over is the condition's to refuse.
    Dane d;
    PULAZBIOROW().zamknijWszystkie();
    testy::zepsujPole(d.korzen.korzen / "2024" / "DOKUMENTY.DBF", 2, "ROK", "x");
    try {
        przejdzZapytanie(
            "FROM DOKUMENTY WHERE ROK={1}", Argumenty(std::vector<Wartosc>{2024}), {"ROK"},
            [](const SilnikTabeli& t, const char* r) {
                const PoleTabeli& pole = t.pola()[static_cast<std::size_t>(t.pozycjaPola("ROK"))];
                return !liczbaCalkowitaPola({r + pole.przesuniecie, 4}).has_value();
            },
            [](ObszarRoboczy&) {});
        ADD_FAILURE() << "a pass over a damaged year";
    } catch (const BladWykonania& b) {
        EXPECT_NE(b.tekst().find("„DOKUMENTY.DBF”, pole „ROK”, wiersz 2"), std::string::npos) << b.tekst();
    }
    EXPECT_EQ(PULAZBIOROW().otwarte().size(), 0u);
}

TEST(SilnikXql, TextsItCannotServeRaiseAClearError)
{
    Dane d;
    struct Przypadek {
        const char* tekst;
        const char* wBledzie;
    };
    const Przypadek przypadki[] = {
        {"#SELECT UWAGI FROM DOKUMENTY WHERE ID={1}", "#SELECT UWAGI FROM DOKUMENTY WHERE ID={1}"},
        {"!SELECT TOP 1 A.X FROM DOKUMENTY JOIN ZAPLATY ON DOKUMENTY.NAZWA_SKR = ZAPLATY.NAZWA_SKR", "łączy tabele"},
        {"FROM DOKUMENTY WHERE NIEMA={1}", "nie ma kolumny NIEMA"},
        {"FROM DOKUMENTY WHERE NAZWA_SKR LIKE {1}", "FROM DOKUMENTY WHERE NAZWA_SKR LIKE {1}"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        try {
            XQL(p.tekst, "ABC");
            ADD_FAILURE() << "no error";
        } catch (const BladWykonania& b) {
            EXPECT_NE(b.tekst().find(p.wBledzie), std::string::npos) << b.tekst();
        }
        EXPECT_EQ(PULAZBIOROW().otwarte().size(), 0u);
        EXPECT_FALSE(XQLISKNOWN(p.tekst) && std::string(p.wBledzie) != "nie ma kolumny NIEMA");
    }
    EXPECT_TRUE(XQLISKNOWN("FROM DOKUMENTY WHERE NAZWA_SKR={1}"));
    EXPECT_TRUE(XQLISKNOWN("@SELECT COUNT(*) FROM DOKUMENTY WHERE ROK={1}"));
}

TEST(EnumeratorRekordow, WalksTheYearsForwardsAndBackwards)
{
    Dane d;
    const int obszar = OTWORZZBIOR("ZAPLATY");
    using Para = std::pair<int, std::uint32_t>;
    struct Przypadek {
        const char* opis;
        int indeks;
        double kierunek;
        Wartosc seek;
        std::string sql;
        int od, do_;
        std::vector<Para> oczekiwane;
    };
    const Przypadek przypadki[] = {
        {"klucz kontrahenta", 3, 1.0, Wartosc("ABC"), "", 2023, 2024, {{2023, 1}, {2024, 2}, {2024, 5}, {2024, 1}}},
        {"wstecz", 3, -1.0, Wartosc("ABC"), "", 2023, 2024, {{2024, 1}, {2024, 5}, {2024, 2}, {2023, 1}}},
        {"SELECT",
         3,
         1.0,
         Wartosc("ABC"),
         "SELECT * FROM DOKUMENTY WHERE NAZWA_SKR='ABC' ORDER BY KWOTA DESC",
         2023,
         2024,
         {{2023, 1}, {2024, 2}, {2024, 1}, {2024, 5}}},
        {"SELECT z kolumną, której plik nie ma",
         3,
         1.0,
         Wartosc("XYZ"),
         "SELECT * FROM DOKUMENTY WHERE NAZWA_SKR='XYZ' ORDER BY [ID]",
         2023,
         2024,
         {{2024, 3}}},
        {"cała tabela bieżącego roku",
         0,
         1.0,
         Wartosc(),
         "",
         0,
         0,
         {{2024, 1}, {2024, 2}, {2024, 3}, {2024, 4}, {2024, 5}}},
        {"lata bez plików", 1, 1.0, Wartosc(), "", 2020, 2022, {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        EnumeratorRekordow e("DOKUMENTY", p.indeks, p.kierunek);
        e.seek = p.seek;
        e.sql = p.sql;
        e.odRoku = p.od;
        e.doRoku = p.do_;
        ASSERT_TRUE(e.Otworz());
        std::vector<Para> przejscie;
        while (e.Nastepny())
            przejscie.emplace_back(e.Rok(), static_cast<std::uint32_t>(XQLRECNO()));
        e.Zamknij();
        EXPECT_EQ(przejscie, p.oczekiwane);
        EXPECT_EQ(SELECT(), obszar);
        EXPECT_EQ(PULAZBIOROW().otwarte().size(), 1u);
    }
}

TEST(EnumeratorRekordow, LookupsOnTheWayAndCancelKeepTheWalkSound)
{
    Dane d;
    EnumeratorRekordow e("DOKUMENTY", 3);
    e.seek = Wartosc("ABC");
    e.odRoku = 2023;
    e.doRoku = 2024;
    int kroki = 0;
    e.ustawAnuluj([&] { return kroki >= 3; });
    ASSERT_TRUE(e.Otworz());
    std::vector<std::uint32_t> numery;
    while (e.Nastepny()) {
        ++kroki;
        const double rekord = XQLRECNO();
        if (XQL("FROM ZAPLATY WHERE NAZWA_SKR={1}", "ABC")) XQLCLOSE();
        EXPECT_EQ(XQLRECNO(), rekord) << "the walked record is current again";
        numery.push_back(static_cast<std::uint32_t>(rekord));
    }
    EXPECT_EQ(numery, (std::vector<std::uint32_t>{1, 2, 5})) << "stopped by the signal";
}

} // namespace testy_silnik_xql
