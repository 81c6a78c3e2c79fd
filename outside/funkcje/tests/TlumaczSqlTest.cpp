// Native SQL texts: translated to PostgreSQL or refused; the program's own texts run on a
// real server against the catalogue's tables.
#include "TlumaczSql.h"
#include "BladWykonania.h"
#include "Katalog.h"
#include "PolaczenieSql.h"
#include "PomocTabel.h"
#include "SerwerSqlTestowy.h"
#include "SilnikXql.h"
#include "SqlManager.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

namespace jx {
namespace {

TEST(TlumaczSql, DialectIsTranslatedAndValuesStayParameters)
{
    struct Przypadek {
        const char* wejscie;
        const char* wyjscie;
        std::vector<int> wartosci;
    };
    const Przypadek przypadki[] = {
        {"SELECT * FROM FIRMA WITH (INDEX(0)) WHERE ID = 0", "SELECT * FROM FIRMA  WHERE ID = 0", {}},
        {"SELECT * FROM OBROTYD WITH (NOLOCK, INDEX(1,2)) WHERE NAZWA_SKR={1} AND ROK>={2} ORDER BY [ID]",
         "SELECT * FROM OBROTYD  WHERE NAZWA_SKR=$1 AND ROK>=$2 ORDER BY \"id\"",
         {1, 2}},
        {"SELECT TOP 1 NAZWA FROM OBROTYT WHERE ID={1} ORDER BY [DATA] DESC",
         "SELECT  NAZWA FROM OBROTYT WHERE ID=$1 ORDER BY \"data\" DESC LIMIT 1",
         {1}},
        {"SELECT DISTINCT TOP 10 [INDEX] FROM X", "SELECT DISTINCT  \"index\" FROM X LIMIT 10", {}},
        {"UPDATE OBROTYD SET LPARA = ISNULL(LPARA, 0), ZMI_DATA = GETDATE() WHERE ID = {3}",
         "UPDATE OBROTYD SET LPARA = COALESCE(LPARA, 0), ZMI_DATA = LOCALTIMESTAMP WHERE ID = $1",
         {3}},
        {"SELECT 'FV ' + NUMER + '/' + SYMBOL, A + B FROM T",
         "SELECT 'FV ' || NUMER || '/' || SYMBOL, A + B FROM T",
         {}},
        {"SELECT * FROM T WHERE N = 'it''s + [x] {1}; --'", "SELECT * FROM T WHERE N = 'it''s + [x] {1}; --'", {}},
        {"SELECT * FROM T WHERE A={2} OR B={2}", "SELECT * FROM T WHERE A=$1 OR B=$2", {2, 2}},
        {"INSERT INTO T (A) VALUES ({1})", "INSERT INTO T (A) VALUES ($1)", {1}},
    };
    for (const auto& p : przypadki) {
        const PrzetlumaczoneSql w = przetlumaczSql(p.wejscie);
        EXPECT_EQ(w.tekst, p.wyjscie) << p.wejscie;
        EXPECT_EQ(w.wartosci, p.wartosci) << p.wejscie;
    }
}

TEST(TlumaczSql, WhatCannotBeTranslatedIsRefusedNamingTheText)
{
    struct Przypadek {
        const char* wejscie;
        const char* powod;
    };
    const Przypadek przypadki[] = {
        {"SELECT * FROM T; DROP TABLE T", "więcej niż jedno polecenie"},
        {"DROP TABLE FIRMA", "tylko polecenia SELECT"},
        {"EXEC sp_who", "tylko polecenia SELECT"},
        {"SELECT * FROM T -- x", "komentarze"},
        {"SELECT * FROM T /* x */", "komentarze"},
        {"SELECT @@IDENTITY", "niedozwolony znak @"},
        {"SELECT TOP 10 PERCENT * FROM T", "PERCENT"},
        {"SELECT TOP (5) * FROM T", "TOP bez liczby"},
        {"SELECT * FROM T WHERE ID IN (SELECT TOP 1 ID FROM U)", "TOP poza początkiem"},
        {"SELECT CONVERT(varchar, DATA, 112) FROM T", "brak odpowiednika CONVERT"},
        {"SELECT DATEADD(day, 1, DATA) FROM T", "brak odpowiednika DATEADD"},
        {"SELECT LEN(NAZWA) FROM T", "brak odpowiednika LEN"},
        {"SELECT * INTO KOPIA FROM T", "brak odpowiednika INTO"},
        {"SELECT * FROM T WITH (FASTFIRSTROW)", "nieznana wskazówka"},
        {"SELECT * FROM T WHERE A = 'x", "niezamknięty tekst"},
        {"SELECT [A B] FROM T", "niedozwolona nazwa"},
        {"SELECT \"a\" FROM T", "niedozwolony znak \""},
        {"SELECT * FROM T WHERE A = {x}", "odwołanie do wartości"},
        {"", "puste polecenie"},
    };
    for (const auto& p : przypadki) {
        try {
            przetlumaczSql(p.wejscie);
            ADD_FAILURE() << "not refused: " << p.wejscie;
        } catch (const BladWykonania& e) {
            const std::string t = e.what();
            EXPECT_NE(t.find(p.powod), std::string::npos) << t;
            EXPECT_NE(t.find(std::string("\"") + p.wejscie), std::string::npos) << t;
        }
    }
}

// The program's own native, "!" and "@" texts against the catalogue's tables on the server.
class TekstyProgramu : public ::testing::Test {
protected:
    void SetUp() override
    {
        WYMAGA_SERWERA_SQL();
        testy::SerwerSqlTestowy::opcjeSerwera();
        zarejestrujSqlManager();
        menedzer = std::make_shared<SqlManager>();
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer));
        ASSERT_EQ(menedzer->Connect(true), "");
        for (const char* t : {"FIRMA", "OBROTYD"}) {
            PolaczenieSql::biezace().wykonaj(std::string("DROP TABLE IF EXISTS ") + t);
            ASSERT_TRUE(menedzer->StructureUpdate(t, true)) << menedzer->ostatniBlad;
        }
        PolaczenieSql::biezace().wykonaj(
            "INSERT INTO OBROTYD (NAZWA_SKR, SYMBOL, ROK, FIRMA_ID) VALUES ('ABC', 'PZ ', 2024, NULL)");
    }
    void TearDown() override
    {
        XQLCLOSE();
        PULAZBIOROW().zamknijWszystkie();
        ustawWyborSilnika(nullptr);
        PolaczenieSql::biezace().rozlacz();
        ZmiennePubliczne::usun("oSqlManager");
        ZmiennePubliczne::usun("Opcje");
    }
    testy::TymczasowyKorzen korzen{2024};
    std::shared_ptr<SqlManager> menedzer;
};

TEST_F(TekstyProgramu, NativeTextsRunOnTheServerTablesOrAreRefusedClearly)
{
    const std::vector<Wartosc> abc = {Wartosc("ABC"), Wartosc(2020), Wartosc(2030)};
    enum Wynik { Wiersz, Brak, Blad };
    struct Przypadek {
        const char* tekst;
        std::vector<Wartosc> wartosci;
        Wynik wynik;
        const char* bladZawiera = "";
    };
    // The catalogue's OBROTYD has no further document columns (PODZWO_F, LPARA ...) yet:
    // texts naming them are refused by the server with the column named.
    const Przypadek przypadki[] = {
        {"#SELECT * FROM FIRMA WITH (INDEX(0)) WHERE ID = 0", {}, Brak},
        {"#SELECT * FROM FIRMA", {}, Brak},
        {"#SELECT * FROM OBROTYD WHERE NAZWA_SKR={1} AND ROK>={2} AND ROK<={3} ORDER BY [ID]", abc, Wiersz},
        {"#SELECT * FROM OBROTYD WHERE NAZWA_SKR={1} AND SYMBOL IN ('PZ ','KPZ', 'RR ', 'KRR') AND FAKTURA!='' AND "
         "STAN=0 AND ROK>={2} AND ROK<={3} ORDER BY [ID]",
         abc, Brak},
        {"#SELECT PODZWO_F FROM OBROTYD WHERE ID={1}", {Wartosc(5)}, Blad, "podzwo_f"},
        {"#SELECT NAZWA FROM OBROTYT WHERE ID={1}", {Wartosc(5)}, Blad, "obrotyt"},
        {"#UPDATE FIRMA SET FIRMA_ID = 0 WHERE FIRMA_ID IS NULL", {}, Brak},
        {"#UPDATE OBROTYD SET FIRMA_ID = 0 WHERE FIRMA_ID IS NULL", {}, Wiersz},
        {"#UPDATE OBROTYD SET LPARA = 0 WHERE LPARA IS NULL", {}, Blad, "lpara"},
        {"@SELECT COUNT(*) FROM OBROTYD WHERE ROK={1}", {Wartosc(2024)}, Brak},
    };
    for (const auto& p : przypadki) {
        try {
            const bool jest = XQL(p.tekst, p.wartosci);
            EXPECT_NE(p.wynik, Blad) << p.tekst;
            EXPECT_EQ(jest, p.wynik == Wiersz) << p.tekst;
        } catch (const BladWykonania& e) {
            EXPECT_EQ(p.wynik, Blad) << p.tekst << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(p.bladZawiera), std::string::npos) << e.what();
        }
        XQLCLOSE();
    }
    EXPECT_EQ(PolaczenieSql::biezace().wykonaj("SELECT FIRMA_ID FROM OBROTYD").tekst(0, 0), "0");
    ASSERT_TRUE(XQL("#SELECT NAZWA_SKR, ROK FROM OBROTYD WHERE NAZWA_SKR={1}", std::vector<Wartosc>{Wartosc("ABC")}));
    EXPECT_EQ(biezacyObszar().alias(), "OBROTYD");
    EXPECT_EQ(RTRIM(biezacyObszar().pole("NAZWA_SKR").jakoTekst()), "ABC");
    EXPECT_EQ(biezacyObszar().pole("ROK").jakoLiczba(), 2024);
    EXPECT_TRUE(XQLNEXT());
    EXPECT_FALSE(XQLNEXT());
    XQLCLOSE();
    EXPECT_TRUE(XQLISKNOWN("#SELECT * FROM FIRMA WITH (INDEX(0)) WHERE ID = 0"));
    EXPECT_FALSE(XQLISKNOWN("#SELECT LEN(NAZWA) FROM FIRMA"));
    // A value that looks like SQL stays a value.
    EXPECT_FALSE(XQL("#SELECT * FROM OBROTYD WHERE NAZWA_SKR={1}", std::vector<Wartosc>{Wartosc("x' OR '1'='1")}));
    // The joins of the "!" texts are refused by the layer, naming the text.
    try {
        XQL("!SELECT TOP 1 OBROTYT.CENA FROM OBROTYT JOIN OBROTYD ON OBROTYT.ROK = OBROTYD.ROK", {});
        ADD_FAILURE() << "a join must be refused";
    } catch (const BladWykonania& e) {
        EXPECT_NE(std::string(e.what()).find("łączy tabele"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace jx
