// Native SQL texts: translated to PostgreSQL or refused; the program's own texts run on a
// real server against the catalogue's tables.
#include "TlumaczSql.h"
#include "BladWykonania.h"
#include "Katalog.h"
#include "ParserXql.h"
#include "PolaczenieSql.h"
#include "PomocTabel.h"
#include "SerwerSqlTestowy.h"
#include "SilnikXql.h"
#include "SqlManager.h"
#include "TabeleSql.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

namespace jx {
namespace {

// Each {n} becomes the next free $k, counted by occurrence and not by n, and wartosci records
// which n each $k stands for. So "A={2} OR B={2}" gives $1 and $2 with {2, 2}, and a lone {3}
// gives $1 with {3}. Whoever runs the text must pick the values through that list.
TEST(TlumaczSql, DialectIsTranslatedAndValuesStayParameters)
{
    struct Przypadek {
        const char* wejscie;
        const char* wyjscie;
        // Element k-1 is the number that stood in braces where $k now stands; it is a position
        // among the caller's values, not a value.
        std::vector<int> wartosci;
    };
    // The comparison is exact, blanks included: a removed WITH hint or TOP leaves the blanks on
    // both its sides, hence the double spaces. "+" turns into "||" only next to a text literal, so
    // "A + B" between two columns stays an addition. Bracketed names come out quoted and in lower
    // case, and TOP n moves to the end as LIMIT n.
    const Przypadek przypadki[] = {
        {"SELECT * FROM FIRMA WITH (INDEX(0)) WHERE ID = 0", "SELECT * FROM FIRMA  WHERE ID = 0", {}},
        {"SELECT * FROM OBROTYD WITH (NOLOCK, INDEX(1,2)) WHERE NAZWA_SKR={1} AND ROK>={2} ORDER BY [ID]",
         "SELECT * FROM OBROTYD  WHERE NAZWA_SKR=$1 AND jx_niemniejsze(ROK, $2) ORDER BY jx_porzadek(\"id\") NULLS "
         "FIRST",
         {1, 2}},
        {"SELECT TOP 1 NAZWA FROM OBROTYT WHERE ID={1} ORDER BY [DATA] DESC",
         "SELECT  NAZWA FROM OBROTYT WHERE ID=$1 ORDER BY jx_porzadek(\"data\") DESC NULLS LAST LIMIT 1",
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
        // Values lose their trailing blanks (the server keeps texts without them); texts joined
        // with "+" keep theirs.
        {"SELECT * FROM OBROTYD WHERE SYMBOL IN ('PZ ','KPZ', 'RR ') AND FAKTURA!='' AND N<>'   '",
         "SELECT * FROM OBROTYD WHERE SYMBOL IN ('PZ','KPZ', 'RR') AND FAKTURA!='' AND N<>''",
         {}},
        {"UPDATE T SET A = 'x  ', B = 'it'' x ', C = 'FV ' + D, E = D + ' /'",
         "UPDATE T SET A = 'x', B = 'it'' x', C = 'FV ' || D, E = D || ' /'",
         {}},
    };
    // Both checks are EXPECT, so one wrong case does not hide the ones after it; the streamed
    // input tells which case failed.
    for (const auto& p : przypadki) {
        const PrzetlumaczoneSql w = przetlumaczSql(p.wejscie);
        EXPECT_EQ(w.tekst, p.wyjscie) << p.wejscie;
        EXPECT_EQ(w.wartosci, p.wartosci) << p.wejscie;
    }
}

// Sorting and comparing go through the server functions of the Polish order: an output
// column's number or name stands for its expression (a bare name there would be the input
// column, a number a constant), DISTINCT becomes grouping by every column (which admits the
// keys), and a comparison the scanner cannot see whole is left as written.
TEST(TlumaczSql, OrderAndComparisonsGoThroughThePolishOrder)
{
    struct Przypadek {
        const char* wejscie;
        const char* wyjscie;
    };
    // In the first case "ORDER BY 2 DESC, X, 1" resolves through the select list: 2 and X both
    // mean B, 1 means A. Without an explicit NULLS clause an ascending key gets NULLS FIRST and a
    // descending one NULLS LAST, so empty values sort as the lowest; a clause already written, as
    // in the second case, is kept.
    const Przypadek przypadki[] = {
        {"SELECT A, B AS X FROM T ORDER BY 2 DESC, X, 1",
         "SELECT A, B AS X FROM T ORDER BY jx_porzadek(B) DESC NULLS "
         "LAST, jx_porzadek(B) NULLS FIRST, jx_porzadek(A) NULLS FIRST"},
        {"SELECT T.[NAZWA], SUM(K) S FROM T GROUP BY T.NAZWA ORDER BY S, NAZWA NULLS LAST",
         "SELECT T.\"nazwa\", SUM(K) S FROM T GROUP BY T.NAZWA ORDER BY jx_porzadek(SUM(K)) NULLS FIRST, "
         "jx_porzadek(T.\"nazwa\") NULLS LAST"},
        {"SELECT DISTINCT TOP 3 A, B FROM T ORDER BY B",
         "SELECT  A, B FROM T GROUP BY 1, 2 ORDER BY jx_porzadek(B) NULLS FIRST LIMIT 3"},
        {"SELECT * FROM T WHERE A > 'x' AND B BETWEEN {1} AND {2} OR C NOT BETWEEN 1 AND 2",
         "SELECT * FROM T WHERE jx_wieksze(A, 'x') AND jx_miedzy(B, $1, $2) OR NOT jx_miedzy(C, 1, 2)"},
        {"SELECT * FROM T WHERE UPPER(A) <= T.B AND (X < {1}) AND ID IN (SELECT ID FROM U ORDER BY N)",
         "SELECT * FROM T WHERE jx_niewieksze(UPPER(A), T.B) AND (jx_mniejsze(X, $1)) AND ID IN (SELECT ID FROM U "
         "ORDER BY jx_porzadek(N) NULLS FIRST)"},
        // Operands of several terms, casts and ANY keep the server's comparison.
        {"SELECT * FROM T WHERE A + 1 > B AND C > B - 1 AND A::text < 'x' AND D > ANY (SELECT E FROM U)",
         "SELECT * FROM T WHERE A + 1 > B AND C > B - 1 AND A::text < 'x' AND D > ANY (SELECT E FROM U)"},
        {"SELECT * FROM T WHERE A = 'x' AND B <> 'y'", "SELECT * FROM T WHERE A = 'x' AND B <> 'y'"},
    };
    for (const auto& p : przypadki) {
        const PrzetlumaczoneSql w = przetlumaczSql(p.wejscie);
        EXPECT_EQ(w.tekst, p.wyjscie) << p.wejscie;
        // The flag is expected exactly when the text changed. This shortcut works because each
        // changed case here changes through an order or a comparison; a case that changed only by
        // a bracketed name or a removed hint would need its own expected flag. The std::string
        // makes this a comparison of contents, not of two pointers.
        EXPECT_EQ(w.porzadekPolski, std::string(p.wejscie) != p.wyjscie) << p.wejscie;
    }
}

// Each case gives a fragment of the message, so the wording around it may change freely. What is
// fixed is that the refusal is a BladWykonania and that it quotes the text refused.
TEST(TlumaczSql, WhatCannotBeTranslatedIsRefusedNamingTheText)
{
    struct Przypadek {
        const char* wejscie;
        const char* powod;
    };
    // With E'x\' OR 1=1 --' PostgreSQL takes \' as an escaped quote and reads on to the last one,
    // while plain quoting ends the text after x\. The two readings disagree on what is text and
    // what is SQL, so the form is refused even when harmless, as in e'x'. The 23-digit column
    // number does not fit a 64-bit integer and must end in the ordinary "no such column" refusal.
    const Przypadek przypadki[] = {
        {"SELECT * FROM T; DROP TABLE T", "więcej niż jedno polecenie"},
        // The server's literal forms that would hide a quote from the scanner.
        {"SELECT * FROM T WHERE A = $$x' OR 1=1 -- $$", "znaki $"},
        {"SELECT * FROM T WHERE A = $1", "znaki $"},
        {"SELECT * FROM T WHERE A = E'x\\' OR 1=1 --'", "E'…'"},
        {"SELECT * FROM T WHERE A = e'x'", "E'…'"},
        {"SELECT * FROM T WHERE A = U&'\\0041'", "U&'…'"},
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
        // An order the Polish keys cannot be given to.
        {"SELECT * , A FROM T ORDER BY 2", "ORDER BY 2 wskazuje kolumnę wyniku po *"},
        {"SELECT A FROM T ORDER BY 3", "ORDER BY 3 nie wskazuje kolumny"},
        {"SELECT A FROM T ORDER BY 99999999999999999999999", "nie wskazuje kolumny"},
        {"SELECT A FROM T UNION SELECT B FROM U ORDER BY 1", "ORDER BY po UNION"},
        {"SELECT DISTINCT * FROM T ORDER BY A", "DISTINCT *"},
    };
    for (const auto& p : przypadki) {
        // ADD_FAILURE records the failure and does not throw, so the catch below cannot swallow
        // it. An exception of another type is not caught here and fails the whole test.
        try {
            przetlumaczSql(p.wejscie);
            ADD_FAILURE() << "not refused: " << p.wejscie;
        } catch (const BladWykonania& e) {
            const std::string t = e.what();
            EXPECT_NE(t.find(p.powod), std::string::npos) << t;
            // Only the opening quote mark is searched together with the text, so the message may
            // go on after it. For the empty command this comes down to a quote mark being present.
            EXPECT_NE(t.find(std::string("\"") + p.wejscie), std::string::npos) << t;
        }
    }
}

// The warehouse tables as the texts of the warehouse functions name them (the lines are not
// in the catalogue yet): enough columns for their joins.
const OpisTabeli& opisTestowy(const std::string& nazwa)
{
    // The shared and the private columns decide what the join tests can check. ROK, SYMBOL,
    // MIESIAC, NUMER and DATA_DOK are in both tables, so without a table name they are ambiguous;
    // CENA is only in OBROTYT, NAZWA_SKR and CENA_BRT only in OBROTYD, so those resolve on their
    // own. The objects are static because callers keep references and pointers to them.
    static const OpisTabeli obrotyt = Katalog::zJson(
        R"({"nazwa": "OBROTYT", "pola": [["ROK", "N", 4, 0], ["SYMBOL", "C", 3, 0], ["MIESIAC", "N", 2, 0],
            ["NUMER", "N", 5, 0], ["ID", "N", 10, 0], ["MAGAZYN", "C", 3, 0], ["INDEX", "C", 30, 0],
            ["CENA", "N", 14, 4], ["DATA_DOK", "D", 8, 0]]})",
        "test");
    static const OpisTabeli obrotyd = Katalog::zJson(
        R"({"nazwa": "OBROTYD", "pola": [["ROK", "N", 4, 0], ["SYMBOL", "C", 3, 0], ["MIESIAC", "N", 2, 0],
            ["NUMER", "N", 5, 0], ["NAZWA_SKR", "C", 40, 0], ["DATA_DOK", "D", 8, 0], ["CENA_BRT", "L", 1, 0]]})",
        "test");
    // Any name other than OBROTYT gives OBROTYD, so a name that may be unknown has to go through
    // opisyTestowe, which checks it first.
    return nazwa == "OBROTYT" ? obrotyt : obrotyd;
}

// The lookup handed to the join translator. A null pointer means that the table is not kept on the
// server, which is how KASA comes to be refused in the tests below.
const OpisTabeli* opisyTestowe(const std::string& nazwa)
{
    return nazwa == "OBROTYT" || nazwa == "OBROTYD" ? &opisTestowy(nazwa) : nullptr;
}

// The last purchase and the last sale price of goods from a counterparty.
const char* const kCenaZakupu =
    "!SELECT TOP 1 OBROTYT.CENA, OBROTYD.CENA_BRT FROM OBROTYT JOIN OBROTYD ON OBROTYT.ROK = OBROTYD.ROK AND "
    "OBROTYT.MIESIAC = OBROTYD.MIESIAC AND OBROTYT.SYMBOL = OBROTYD.SYMBOL AND OBROTYT.NUMER = OBROTYD.NUMER WHERE "
    "OBROTYD.SYMBOL IN ('PZ ') AND OBROTYT.MAGAZYN={1} AND OBROTYT.[INDEX]={2} AND OBROTYD.NAZWA_SKR={3} ORDER BY "
    "OBROTYD.DATA_DOK DESC";
// Takes five values where the purchase text takes three: {4} and {5} bound the year. OBROTYT.ID as
// a second key settles which line is the last when several documents share a date, so TOP 1 has a
// definite answer.
const char* const kCenaSprzedazy =
    "!SELECT TOP 1 OBROTYT.CENA, OBROTYD.CENA_BRT FROM OBROTYT JOIN OBROTYD ON OBROTYT.ROK = OBROTYD.ROK AND "
    "OBROTYT.MIESIAC = OBROTYD.MIESIAC AND OBROTYT.SYMBOL = OBROTYD.SYMBOL AND OBROTYT.NUMER = OBROTYD.NUMER WHERE "
    "OBROTYD.SYMBOL IN ('WZ ', 'FA ', 'PA ', 'RA ') AND OBROTYT.MAGAZYN={1} AND OBROTYT.[INDEX]={2} AND "
    "OBROTYD.NAZWA_SKR={3} AND OBROTYT.ROK>={4} AND OBROTYT.ROK<={5} ORDER BY OBROTYD.DATA_DOK DESC, OBROTYT.ID DESC";

// Literals of the text are bound just like the caller's values, so the expected SQL holds no
// constant taken from the text. Parameters are numbered in the order they appear: first the
// company of each table, then the literals and values of the condition.
TEST(TlumaczSql, JoinsAreWrittenOverTheServerTablesWithEveryValueBound)
{
    const std::string klucz = "ON (\"obrotyt\".\"rok\" = \"obrotyd\".\"rok\" AND \"obrotyt\".\"miesiac\" = "
                              "\"obrotyd\".\"miesiac\" AND \"obrotyt\".\"symbol\" = \"obrotyd\".\"symbol\" AND "
                              "\"obrotyt\".\"numer\" = \"obrotyd\".\"numer\")";
    // Each joined table gets its own company condition and its own parameter, so $1 and $2 both
    // carry the company and the text's values begin at $3. The coalesce makes a row without a
    // company belong to company 0.
    const std::string firmy = " WHERE coalesce(\"obrotyt\".\"firma_id\", 0) = $1::numeric AND "
                              "coalesce(\"obrotyd\".\"firma_id\", 0) = $2::numeric AND ";
    const std::string kolumny = "SELECT \"obrotyt\".\"cena\", \"obrotyd\".\"cena_brt\" FROM \"obrotyt\" JOIN "
                                "\"obrotyd\" ";
    struct Przypadek {
        const char* tekst;
        std::vector<Wartosc> wartosci;
        std::string sql;
        // The values in the order of $1, $2 and so on, already as the server gets them: trailing
        // blanks cut ("MG " is sent as "MG") and numbers written as text, with the cast in the SQL
        // giving the type.
        std::vector<ParametrSql> parametry;
    };
    // In the sales case $1 and $2 are the company, $3 to $6 the four symbols, $7 to $9 the
    // warehouse, index and counterparty, $10 and $11 the years. A NULL year passes "<=" through
    // the added IS NULL but not ">=". In the last case "CENA > 0" carries IS NOT NULL because it
    // stands under NOT: for a NULL price the bare comparison is NULL and so is its negation, while
    // with the addition it is false and NOT makes it true.
    const Przypadek przypadki[] = {
        {kCenaZakupu,
         {Wartosc("MG "), Wartosc("TOWAR-1     "), Wartosc("DOSTAWCA ")},
         kolumny + klucz + firmy +
             "(\"obrotyd\".\"symbol\" IN ($3::text) AND \"obrotyt\".\"magazyn\" = $4::text AND "
             "\"obrotyt\".\"index\" = $5::text AND \"obrotyd\".\"nazwa_skr\" = $6::text) ORDER BY "
             "\"obrotyd\".\"data_dok\" DESC NULLS LAST LIMIT 1",
         {"5", "5", "PZ", "MG", "TOWAR-1", "DOSTAWCA"}},
        {kCenaSprzedazy,
         {Wartosc("MG"), Wartosc("T"), Wartosc("K"), Wartosc("2023"), Wartosc(2024)},
         kolumny + klucz + firmy +
             "(\"obrotyd\".\"symbol\" IN ($3::text, $4::text, $5::text, $6::text) AND \"obrotyt\".\"magazyn\" = "
             "$7::text AND \"obrotyt\".\"index\" = $8::text AND \"obrotyd\".\"nazwa_skr\" = $9::text AND "
             "\"obrotyt\".\"rok\" >= $10::numeric AND (\"obrotyt\".\"rok\" <= $11::numeric OR \"obrotyt\".\"rok\" IS "
             "NULL)) ORDER BY "
             "\"obrotyd\".\"data_dok\" DESC NULLS LAST, coalesce(\"obrotyt\".\"id\", 0) DESC NULLS LAST LIMIT 1",
         {"5", "5", "WZ", "FA", "PA", "RA", "MG", "T", "K", "2023", "2024"}},
        // Empty as the table files know it; NOT and OR nested; a count has no order.
        {"@SELECT COUNT(*) FROM OBROTYD JOIN OBROTYT ON OBROTYD.NUMER = OBROTYT.NUMER WHERE NAZWA_SKR IS NULL AND "
         "NOT (CENA > 0 OR OBROTYD.DATA_DOK IS NULL) AND OBROTYD.ROK = 1 ORDER BY OBROTYD.ROK",
         {},
         "SELECT count(*) FROM \"obrotyd\" JOIN \"obrotyt\" ON \"obrotyd\".\"numer\" = \"obrotyt\".\"numer\" WHERE "
         "coalesce(\"obrotyd\".\"firma_id\", 0) = $1::numeric AND coalesce(\"obrotyt\".\"firma_id\", 0) = "
         "$2::numeric AND (coalesce(\"obrotyd\".\"nazwa_skr\", '') = '' AND NOT (((\"obrotyt\".\"cena\" > "
         "$3::numeric AND \"obrotyt\".\"cena\" IS NOT NULL) OR \"obrotyd\".\"data_dok\" IS NULL)) AND "
         "\"obrotyd\".\"rok\" = $4::numeric)",
         {"5", "5", "0", "1"}},
    };
    // A refusal is caught per case and turned into a failure with its message; otherwise the first
    // refused text would end the test and the remaining ones would go unchecked.
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        try {
            const ZapytanieSerwera w = przetlumaczZlaczenie(xql::parsuj(p.tekst), p.wartosci, 5, opisyTestowe);
            EXPECT_EQ(w.tekst, p.sql);
            EXPECT_EQ(w.parametry, p.parametry);
        } catch (const BladWykonania& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// Covers what the translator must find out from the table descriptions: an unknown table, the same
// table twice, a column found in both or in neither, and a condition on a table outside the join.
TEST(TlumaczSql, JoinsTheServerCannotAnswerAreRefusedNamingTheText)
{
    struct Przypadek {
        const char* tekst;
        const char* powod;
    };
    const Przypadek przypadki[] = {
        {"SELECT * FROM OBROTYD JOIN KASA ON OBROTYD.ROK = KASA.ROK", "tabela KASA nie jest przechowywana"},
        {"SELECT * FROM OBROTYD JOIN OBROTYD ON OBROTYD.ROK = OBROTYD.ROK", "dwa razy"},
        {"SELECT * FROM OBROTYD JOIN OBROTYT ON OBROTYD.ROK = OBROTYT.ROK WHERE SYMBOL = 'PZ'", "w kilku tabelach"},
        {"SELECT * FROM OBROTYD JOIN OBROTYT ON OBROTYD.ROK = OBROTYT.ROK WHERE OBROTYD.CENA = 1",
         "żadna z tabel nie ma kolumny CENA"},
        {"SELECT * FROM OBROTYD JOIN OBROTYT ON OBROTYD.ROK = KASA.ROK", "spoza zapytania"},
        {"SELECT * FROM OBROTYD JOIN OBROTYT ON OBROTYD.ROK = OBROTYT.ROK WHERE OBROTYD.NAZWA_SKR = {2}",
         "brak wartości {2}"},
        {"SELECT * FROM OBROTYD JOIN OBROTYT ON OBROTYD.ROK = OBROTYT.ROK WHERE OBROTYD.NAZWA_SKR = 'A' "
         "IMPORTANT_SIGN",
         "IMPORTANT_SIGN"},
    };
    for (const auto& p : przypadki) {
        try {
            // One value is passed, so {1} would be satisfied and {2} is the first number without a
            // value. Parsing is inside the try as well, so a BladWykonania from either step counts
            // as the refusal.
            przetlumaczZlaczenie(xql::parsuj(p.tekst), std::vector<Wartosc>{Wartosc("A")}, 0, opisyTestowe);
            ADD_FAILURE() << "not refused: " << p.tekst;
        } catch (const BladWykonania& e) {
            const std::string t = e.what();
            EXPECT_NE(t.find(p.powod), std::string::npos) << t;
            EXPECT_NE(t.find(std::string("\"") + p.tekst), std::string::npos) << t;
        }
    }
}

TEST(TlumaczSql, ALookUpsFirstAskBringsItsRowsWholeAlongTheTagWithEveryValueBound)
{
    // The first ask of a look-up along a tag: the rows whole, at most the number asked (fewer
    // under a smaller TOP), with the plan kept for every value; a text value stays a parameter
    // whatever it holds. A count and an ordered query are asked as before.
    const std::string wrogi = "Łoś'); DROP TABLE kasa; --";
    struct Przypadek {
        const char* tekst;
        // True when the text starts with the table's own column list, that is, when it fetches
        // whole rows instead of only their numbers.
        bool cale;
        const char* koniec;
        // Whether the statement is marked as one whose plan may be kept for later values; expected
        // here only for the unordered look-ups that fetch whole rows.
        bool planStaly;
    };
    // The limit is the smaller of TOP and calychWierszy: TOP 3 against 65 gives LIMIT 3, TOP 100
    // gives LIMIT 65, no TOP gives LIMIT 65. The ordered text still fetches whole rows under the
    // limit but is not marked for a constant plan. The "@" text fetches no whole rows, and its SQL
    // ends with the order by jx_recno.
    const Przypadek przypadki[] = {
        {"FROM KASA WHERE ROK={1} AND NAZWA_SKR={2}", true, " LIMIT 65", true},
        {"SELECT TOP 3 * FROM KASA WHERE ROK={1} AND NAZWA_SKR={2}", true, " LIMIT 3", true},
        {"SELECT TOP 100 * FROM KASA WHERE ROK={1} AND NAZWA_SKR={2}", true, " LIMIT 65", true},
        {"SELECT * FROM KASA WHERE ROK={1} AND NAZWA_SKR={2} ORDER BY NUMER_DOK", true, " LIMIT 65", false},
        {"@SELECT * FROM KASA WHERE ROK={1} AND NAZWA_SKR={2}", false, "jx_recno", false},
    };
    for (const auto& p : przypadki) {
        // The scope comes with SQL that already uses $1, and parametry holds the value for it. The
        // two must stay in step, because the parameters the translator adds are numbered after
        // those already there.
        ZakresZapytaniaSql zakres;
        zakres.wiersze = "coalesce(\"firma_id\", 0) = $1::numeric";
        zakres.parametry = {"0"};
        zakres.sortowanieTagu = "\"jx_k_dokument\"";
        // The tag prefix holds the hostile text too, so the checks below cover both ways a value
        // can reach the statement: through the tag and through {2}.
        zakres.przedrostekTagu = "2024" + wrogi;
        zakres.calychWierszy = 65;
        const ZapytanieSerwera t =
            przetlumaczZapytanieTabeli(xql::parsuj(p.tekst), std::vector<Wartosc>{Wartosc(2024), Wartosc(wrogi)},
                                       *Katalog::tabela("KASA"), zakres);
        // rfind with position 0 looks only at the start of the text, so this is a test for a
        // prefix.
        EXPECT_EQ(t.tekst.rfind("SELECT jx_recno, \"rok\", \"nazwa_skr\"", 0) == 0, p.cale) << t.tekst;
        EXPECT_TRUE(t.tekst.ends_with(p.koniec)) << t.tekst;
        EXPECT_EQ(t.planStaly, p.planStaly) << t.tekst;
        EXPECT_EQ(t.tekst.find("DROP"), std::string::npos) << t.tekst;
        // The search compares whole parameters, so the tag prefix, which has 2024 in front, cannot
        // satisfy it. The value of {2} itself must be there, unchanged, quotes and semicolon
        // included.
        EXPECT_NE(std::find(t.parametry.begin(), t.parametry.end(), ParametrSql("Łoś'); DROP TABLE kasa; --")),
                  t.parametry.end())
            << t.tekst;
    }
}

// Every catalogue table a native text names is read as the company's rows only; a change
// touches the company's rows only; an insert's rows get the company.
TEST(TlumaczSql, NativeTextsAreLimitedToTheCompanysRows)
{
    // Stands in for the list of tables kept on the server. KASA is left out on purpose, so that a
    // case below can show a table off the list staying untouched.
    const auto naSerwerze = [](const std::string& n) { return n == "FIRMA" || n == "OBROTYD" || n == "DZIENNIK"; };
    // Runs the two steps in the order they depend on: the company limit works on the text already
    // translated, so the expected results show $1 and quoted names.
    const auto ograniczony = [&](const char* tekst) {
        PrzetlumaczoneSql t = przetlumaczSql(tekst);
        ograniczDoFirmy(t, 5, naSerwerze);
        return t.tekst;
    };
    // A WITH query named like the table hides it from the rest of the statement. Inside its own
    // definition the name still means the real table, since WITH without RECURSIVE does not see
    // itself. NOT MATERIALIZED lets PostgreSQL merge it into the outer query, so the outer
    // conditions can still use the table's indexes.
    const std::string firma = "\"firma\" AS NOT MATERIALIZED (SELECT * FROM \"firma\" WHERE coalesce(\"firma\".firma_id, 0) = 5)";
    const std::string obrotyd =
        "\"obrotyd\" AS NOT MATERIALIZED (SELECT * FROM \"obrotyd\" WHERE coalesce(\"obrotyd\".firma_id, 0) = 5)";
    const std::string dziennik =
        "\"dziennik\" AS NOT MATERIALIZED (SELECT * FROM \"dziennik\" WHERE coalesce(\"dziennik\".firma_id, 0) = 5)";
    struct Przypadek {
        const char* wejscie;
        std::string wyjscie;
    };
    // The WITH queries serve what a statement reads; the target of an UPDATE or DELETE is the real
    // table, so the company is also added to its WHERE. The old condition goes in brackets:
    // without them "firma AND ROK = 2020 OR ROK = 2021" would delete the 2021 rows of every
    // company. An aliased target is limited through the alias, as PostgreSQL no longer accepts the
    // table's name there. In an INSERT the company goes first in each row, and the brackets inside
    // 'A (B)' must not be taken for a new row.
    const Przypadek przypadki[] = {
        {"SELECT * FROM FIRMA WHERE ROK={1}", "WITH " + firma + " SELECT * FROM FIRMA WHERE ROK=$1"},
        {"SELECT NOTATKI FROM [DZIENNIK] d, OBROTYD WHERE d.ID = OBROTYD.ID",
         "WITH " + dziennik + ", " + obrotyd + " SELECT NOTATKI FROM \"dziennik\" d, OBROTYD WHERE d.ID = OBROTYD.ID"},
        {"SELECT * FROM OBROTYD WHERE ID IN (SELECT ID FROM DZIENNIK)",
         "WITH " + obrotyd + ", " + dziennik + " SELECT * FROM OBROTYD WHERE ID IN (SELECT ID FROM DZIENNIK)"},
        // A column or an alias named like a table is no table; a table off the list is left.
        {"SELECT FIRMA FROM KASA FIRMA", "SELECT FIRMA FROM KASA FIRMA"},
        {"UPDATE OBROTYD SET LPARA = 'f' WHERE LPARA IS NULL",
         "WITH " + obrotyd +
             " UPDATE OBROTYD SET LPARA = 'f' WHERE coalesce(\"obrotyd\".firma_id, 0) = 5 AND ( LPARA IS NULL) "},
        {"UPDATE OBROTYD o SET STAN = 1", "WITH " + obrotyd + " UPDATE OBROTYD o SET STAN = 1 WHERE coalesce(\"o\".firma_id, 0) = 5 "},
        {"DELETE FROM FIRMA WHERE ROK = 2020 OR ROK = 2021",
         "WITH " + firma + " DELETE FROM FIRMA WHERE coalesce(\"firma\".firma_id, 0) = 5 AND ( ROK = 2020 OR ROK = 2021) "},
        {"INSERT INTO FIRMA (ROK, NAZWA) VALUES (2024, 'A (B)'), ({1}, 'C')",
         "WITH " + firma + " INSERT INTO FIRMA (firma_id, ROK, NAZWA) VALUES (5, 2024, 'A (B)'), (5, $1, 'C')"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(ograniczony(p.wejscie), p.wyjscie) << p.wejscie;
    // Inserts whose company cannot be set by adding a first column and value: one names FIRMA_ID
    // itself, one has no column list, and one takes its rows from a SELECT.
    for (const char* odmowa : {"INSERT INTO FIRMA (ROK, FIRMA_ID) VALUES (2024, 7)", "INSERT INTO FIRMA VALUES (2024)",
                               "INSERT INTO FIRMA (ROK) SELECT ROK FROM FIRMA"}) {
        try {
            ograniczony(odmowa);
            ADD_FAILURE() << odmowa;
        } catch (const BladWykonania& e) {
            EXPECT_NE(std::string(e.what()).find("Nie można wykonać zapytania SQL"), std::string::npos) << e.what();
        }
    }
}

// The program's own native, "!" and "@" texts against the catalogue's tables on the server.
class TekstyProgramu : public ::testing::Test {
protected:
    // The manager has to be registered and published as oSqlManager before Connect, and connected
    // before the tables can be built. The ASSERTs stop here at the first failure, so a test body
    // never runs on half-built tables.
    void SetUp() override
    {
        WYMAGA_SERWERA_SQL();
        testy::SerwerSqlTestowy::opcjeSerwera();
        zarejestrujSqlManager();
        menedzer = std::make_shared<SqlManager>();
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer));
        // Connect reports a failure as text, and the empty text means success; comparing with ""
        // puts the reason into the test's output.
        ASSERT_EQ(menedzer->Connect(true), "");
        // Dropping before StructureUpdate makes each test start from empty tables with the
        // catalogue's current structure, whatever an earlier or interrupted run left in the
        // database.
        for (const char* t : {"FIRMA", "OBROTYD", "DZIENNIK"}) {
            PolaczenieSql::biezace().wykonaj(std::string("DROP TABLE IF EXISTS ") + t);
            ASSERT_TRUE(menedzer->StructureUpdate(t, true)) << menedzer->ostatniBlad;
        }
        // The one row has no company on purpose: it counts as company 0's when read, and it is the
        // row that the update "WHERE FIRMA_ID IS NULL" finds later.
        PolaczenieSql::biezace().wykonaj(
            "INSERT INTO OBROTYD (NAZWA_SKR, SYMBOL, ROK, FIRMA_ID) VALUES ('ABC', 'PZ ', 2024, NULL)");
        // The data root's rows on the server are company 0's.
        testy::nadajNumerFirmyTestowej(ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst(), 0);
    }
    // GoogleTest calls this even when SetUp stopped early. Open queries and areas are closed
    // before the connection they may read from, and the public variables go last, so the next test
    // does not find this test's manager or options.
    void TearDown() override
    {
        XQLCLOSE();
        PULAZBIOROW().zamknijWszystkie();
        ustawWyborSilnika(nullptr);
        PolaczenieSql::biezace().rozlacz();
        ZmiennePubliczne::usun("oSqlManager");
        ZmiennePubliczne::usun("Opcje");
    }
    // A temporary data root for the year 2024; rows appended through the layer are stamped with
    // this year.
    testy::TymczasowyKorzen korzen{2024};
    std::shared_ptr<SqlManager> menedzer;
};

TEST_F(TekstyProgramu, NativeTextsRunOnTheServerTablesOrAreRefusedClearly)
{
    const std::vector<Wartosc> abc = {Wartosc("ABC"), Wartosc(2020), Wartosc(2030)};
    // The three outcomes of XQL: true, false, or a BladWykonania. For an UPDATE a row means that
    // it changed something.
    enum Wynik { Wiersz, Brak, Blad };
    struct Przypadek {
        const char* tekst;
        std::vector<Wartosc> wartosci;
        Wynik wynik;
        // The default empty fragment is found in any message, so only the cases expecting an error
        // need to name one.
        const char* bladZawiera = "";
    };
    // The catalogue's OBROTYD carries the document columns the warehouse core reads
    // (PODZWO_F, WARTOSC_Z, LPARA ...): texts naming them run; an update writing a number
    // into a logical column is refused by the server with the column named.
    const Przypadek przypadki[] = {
        {"#SELECT * FROM FIRMA WITH (INDEX(0)) WHERE ID = 0", {}, Brak},
        {"#SELECT * FROM FIRMA", {}, Brak},
        {"#SELECT * FROM OBROTYD WHERE NAZWA_SKR={1} AND ROK>={2} AND ROK<={3} ORDER BY [ID]", abc, Wiersz},
        {"#SELECT * FROM OBROTYD WHERE NAZWA_SKR={1} AND SYMBOL IN ('PZ ','KPZ', 'RR ', 'KRR') AND FAKTURA!='' AND "
         "STAN=0 AND ROK>={2} AND ROK<={3} ORDER BY [ID]",
         abc, Brak},
        {"#SELECT PODZWO_F FROM OBROTYD WHERE ID={1}", {Wartosc(5)}, Brak},
        {"#SELECT NAZWA FROM OBROTYT WHERE ID={1}", {Wartosc(5)}, Blad, "obrotyt"},
        {"#UPDATE FIRMA SET FIRMA_ID = 0 WHERE FIRMA_ID IS NULL", {}, Brak},
        {"#UPDATE OBROTYD SET FIRMA_ID = 0 WHERE FIRMA_ID IS NULL", {}, Wiersz},
        {"#UPDATE OBROTYD SET LPARA = 0 WHERE LPARA IS NULL", {}, Blad, "lpara"},
        {"@SELECT COUNT(*) FROM OBROTYD WHERE ROK={1}", {Wartosc(2024)}, Brak},
        {"#SELECT * FROM FIRMA WHERE ROK={1}", {Wartosc(2024)}, Brak},
        {"#SELECT UWAGI FROM DZIENNIK WHERE ID={1}", {Wartosc(5)}, Brak},
        {"#SELECT NOTATKI FROM DZIENNIK WHERE ID={1}", {Wartosc(5)}, Brak},
        {"#SELECT OPIS_KDBR FROM DZIENNIK WHERE ID={1}", {Wartosc(5)}, Brak},
        {"#SELECT * FROM OBROTYD WHERE NAZWA_SKR={1} AND SYMBOL IN ('WZ ','WZ+','KWZ','FA ','FA+','KFA','PA ','KPA',"
         "'RA ','KRA') AND FAKTURA!='' AND STAN=0 AND WARTOSC_Z!=WARTOSC_F AND ROK>={2} AND ROK<={3} ORDER BY [ID]",
         abc, Brak},
        {"#SELECT * FROM OBROTYD WHERE SYMBOL IN ('PZ ','KPZ', 'RR ', 'KRR') AND FAKTURA!='' AND STAN=0 AND ROK>={1} "
         "AND ROK<={2} ORDER BY [ID]",
         {Wartosc(2020), Wartosc(2030)},
         Brak},
        {"#SELECT * FROM OBROTYD WHERE SYMBOL IN ('WZ ','WZ+','KWZ','FA ','FA+','KFA','PA ','KPA','RA ','KRA') AND "
         "FAKTURA!='' AND STAN=0 AND WARTOSC_Z!=WARTOSC_F AND ROK>={1} AND ROK<={2} ORDER BY [ID]",
         {Wartosc(2020), Wartosc(2030)},
         Brak},
        {"#SELECT OPIS FROM OBROTYT WHERE ID={1}", {Wartosc(5)}, Blad, "obrotyt"},
        {"#SELECT OPIS_RZ FROM OBROTYT WHERE ID={1}", {Wartosc(5)}, Blad, "obrotyt"},
        {"#SELECT NAZWA_RZ FROM OBROTYT WHERE ID={1}", {Wartosc(5)}, Blad, "obrotyt"},
        {"#SELECT SWW FROM OBROTYT WHERE ID={1}", {Wartosc(5)}, Blad, "obrotyt"},
        {"#SELECT SWW_RZ FROM OBROTYT WHERE ID={1}", {Wartosc(5)}, Blad, "obrotyt"},
        {"#UPDATE OBROTYD SET LFAKT = 0 WHERE LFAKT IS NULL", {}, Blad, "lfakt"},
        {"#UPDATE OBROTYD SET LFISK = 0 WHERE LFISK IS NULL", {}, Blad, "lfisk"},
        // The warehouse lines are not in the catalogue: their joins are not the server's.
        {kCenaZakupu, {Wartosc("MG"), Wartosc("T"), Wartosc("ABC")}, Blad, "łączy tabele"},
        {kCenaSprzedazy,
         {Wartosc("MG"), Wartosc("T"), Wartosc("ABC"), Wartosc(2024), Wartosc(2024)},
         Blad,
         "łączy tabele"},
    };
    // Each outcome is checked on its own path: returning at all is wrong for Blad, and throwing is
    // wrong for the other two. The area is closed after each text, so that none starts on what its
    // predecessor left open.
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
    // Read straight from the connection, past the layer, to show that the update in the cases
    // above really reached the table.
    EXPECT_EQ(PolaczenieSql::biezace().wykonaj("SELECT FIRMA_ID FROM OBROTYD").tekst(0, 0), "0");
    ASSERT_TRUE(XQL("#SELECT NAZWA_SKR, ROK FROM OBROTYD WHERE NAZWA_SKR={1}", std::vector<Wartosc>{Wartosc("ABC")}));
    EXPECT_EQ(biezacyObszar().alias(), "OBROTYD");
    EXPECT_EQ(RTRIM(biezacyObszar().pole("NAZWA_SKR").jakoTekst()), "ABC");
    EXPECT_EQ(biezacyObszar().pole("ROK").jakoLiczba(), 2024);
    // The fields can be read right after XQL, yet the first XQLNEXT gives that same first row and
    // not the second. With one row it is therefore true once and then false, which is why "while
    // (XQLNEXT())" visits each row.
    EXPECT_TRUE(XQLNEXT());
    EXPECT_FALSE(XQLNEXT());
    XQLCLOSE();
    EXPECT_TRUE(XQLISKNOWN("#SELECT * FROM FIRMA WITH (INDEX(0)) WHERE ID = 0"));
    // A text that cannot be translated is answered with false here, where XQL would throw, so
    // callers can ask before they run it.
    EXPECT_FALSE(XQLISKNOWN("#SELECT LEN(NAZWA) FROM FIRMA"));
    // A value that looks like SQL stays a value.
    EXPECT_FALSE(XQL("#SELECT * FROM OBROTYD WHERE NAZWA_SKR={1}", std::vector<Wartosc>{Wartosc("x' OR '1'='1")}));
    // A join of tables the server does not keep (the warehouse lines are not in the catalogue)
    // is refused by the layer, naming the text.
    try {
        // The text needs no values, so the refusal can come only from the join itself.
        XQL("!SELECT TOP 1 OBROTYT.CENA FROM OBROTYT JOIN OBROTYD ON OBROTYT.ROK = OBROTYD.ROK", {});
        ADD_FAILURE() << "a join must be refused";
    } catch (const BladWykonania& e) {
        EXPECT_NE(std::string(e.what()).find("łączy tabele"), std::string::npos) << e.what();
    }
}

// Joins of tables kept on the server run there: the data root's company only, the years the
// text names, values bound whatever they hold.
TEST_F(TekstyProgramu, JoinsOfServerTablesRunOnTheServer)
{
    auto& p = PolaczenieSql::biezace();
    p.wykonaj("DROP TABLE IF EXISTS OBROTYP");
    ASSERT_TRUE(menedzer->StructureUpdate("OBROTYP", true)) << menedzer->ostatniBlad;
    // Removes the fixture's row, so that the expected counts below depend only on the documents
    // listed here.
    p.wykonaj("DELETE FROM OBROTYD");
    for (const char* t : {"OBROTYD", "OBROTYP"})
        menedzer->aTable->push_back(Wartosc(t));
    // Rows as the layer keeps them (texts without trailing blanks).
    struct Dokument {
        int rok;
        const char* symbol;
        // Different in each document, so the month of the row found tells which document was
        // chosen.
        int miesiac;
        const char* data;
        const char* firma;
    };
    // Of company 0's PZ documents the newest is February 2024 and the oldest December 2023.
    // Company 7's March document would win the descending order if its rows were not kept out, and
    // the WZ of April would win it if the symbol were ignored.
    const Dokument dokumenty[] = {
        {2024, "PZ", 1, "2024-01-10", "0"},  {2024, "PZ", 2, "2024-02-05", "0"},
        {2023, "PZ", 12, "2023-12-01", "0"}, {2024, "PZ", 3, "2024-03-01", "7"}, // another company's, the newest
        {2024, "WZ", 4, "2024-04-01", "0"},                                      // another kind
    };
    // Each document gets one row in both tables with the same ROK, SYMBOL, MIESIAC and NUMER, so
    // the join pairs them one to one. The second insert has no date and takes w[4], the company,
    // as its $4.
    for (const auto& d : dokumenty) {
        const std::vector<ParametrSql> w = {std::to_string(d.rok), std::string(d.symbol), std::to_string(d.miesiac),
                                            std::string(d.data), std::string(d.firma)};
        p.wykonaj("INSERT INTO OBROTYD (ROK, SYMBOL, MIESIAC, NUMER, NAZWA_SKR, DATA_DOK, FIRMA_ID) VALUES "
                  "($1, $2, $3, 1, 'DOSTAWCA', $4, $5)",
                  w);
        p.wykonaj("INSERT INTO OBROTYP (ROK, SYMBOL, MIESIAC, NUMER, ROLA, FIRMA_ID) VALUES ($1, $2, $3, 1, 'P', $4)",
                  {w[0], w[1], w[2], w[4]});
    }
    // Ends inside the WHERE clause, so a case can add a further condition before its own ORDER BY.
    const std::string ostatni = "!SELECT TOP 1 OBROTYP.ROLA, OBROTYD.DATA_DOK, OBROTYD.MIESIAC FROM OBROTYP JOIN "
                                "OBROTYD ON OBROTYP.ROK = OBROTYD.ROK AND OBROTYP.MIESIAC = OBROTYD.MIESIAC AND "
                                "OBROTYP.SYMBOL = OBROTYD.SYMBOL AND OBROTYP.NUMER = OBROTYD.NUMER WHERE "
                                "OBROTYD.SYMBOL IN ('PZ ') AND OBROTYP.[ROLA]={1} AND OBROTYD.NAZWA_SKR={2}";
    // Padded like the fields of a table file, while the rows on the server hold no trailing
    // blanks; the rows are found only if the padding is cut before the comparison.
    const std::vector<Wartosc> dostawca = {Wartosc("P  "), Wartosc("DOSTAWCA                 ")};
    struct Przypadek {
        std::string tekst;
        std::vector<Wartosc> wartosci;
        int miesiac; // of the row found, 0 when none
    };
    // Descending order gives February (2) and ascending December (12). Limiting the years to 2023
    // leaves only December even in descending order. The last value looks like a condition and,
    // being bound, matches no counterparty.
    const Przypadek przypadki[] = {
        {ostatni + " ORDER BY OBROTYD.DATA_DOK DESC", dostawca, 2},
        {ostatni + " ORDER BY OBROTYD.DATA_DOK ASC", dostawca, 12},
        {ostatni + " AND OBROTYD.ROK>={3} AND OBROTYD.ROK<={4} ORDER BY OBROTYD.DATA_DOK DESC",
         {dostawca[0], dostawca[1], Wartosc(2023), Wartosc(2023)},
         12},
        {ostatni + " ORDER BY OBROTYD.DATA_DOK DESC", {Wartosc("P"), Wartosc("x' OR '1'='1")}, 0},
    };
    // The same text goes through XQLISKNOWN, XQLEXISTS and XQL, which must agree. The ASSERT on
    // XQL matters because the checks after it read fields of the row it found.
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.tekst);
        ASSERT_TRUE(XQLISKNOWN(c.tekst));
        EXPECT_EQ(XQLEXISTS(c.tekst, c.wartosci), c.miesiac != 0);
        ASSERT_EQ(XQL(c.tekst, c.wartosci), c.miesiac != 0);
        if (c.miesiac == 0) continue;
        // The area of a join takes the name of the first table in FROM, although some of its
        // columns, such as MIESIAC here, come from the other table.
        EXPECT_EQ(biezacyObszar().alias(), "OBROTYP");
        EXPECT_EQ(biezacyObszar().pole("MIESIAC").jakoLiczba(), c.miesiac);
        EXPECT_EQ(RTRIM(biezacyObszar().pole("ROLA").jakoTekst()), "P");
        EXPECT_FALSE(biezacyObszar().pole("DATA_DOK").jakoData().pusta());
        EXPECT_TRUE(XQLNEXT());
        EXPECT_FALSE(XQLNEXT()) << "\"!\" keeps the first row only";
        XQLCLOSE();
    }
    const std::string licz = "@SELECT COUNT(*) FROM OBROTYD JOIN OBROTYP ON OBROTYP.ROK = OBROTYD.ROK AND "
                             "OBROTYP.MIESIAC = OBROTYD.MIESIAC AND OBROTYP.SYMBOL = OBROTYD.SYMBOL WHERE "
                             "OBROTYD.NAZWA_SKR={1}";
    // Four of the five documents: the three PZ and the WZ of company 0, without company 7's. The
    // symbol is not limited here, and the years 2023 and 2024 both count.
    EXPECT_EQ(XQLLICZBA(licz, std::vector<Wartosc>{Wartosc("DOSTAWCA ")}), 4) << "the company's rows of every year";
    // XQL on a count is true when the count is not zero.
    EXPECT_TRUE(XQL(licz, std::vector<Wartosc>{Wartosc("DOSTAWCA")}));
    XQLCLOSE();

    // A padded value and padded literals of a native text find the rows the layer keeps.
    ASSERT_TRUE(XQL("#SELECT * FROM OBROTYD WHERE NAZWA_SKR={1} AND SYMBOL IN ('PZ ','KPZ', 'RR ', 'KRR') AND "
                    "ROK>={2} AND ROK<={3} ORDER BY [DATA_DOK]",
                    std::vector<Wartosc>{Wartosc("DOSTAWCA   "), Wartosc(2023), Wartosc(2024)}));
    // The expected three are the PZ documents of January and February 2024 and December 2023; the
    // WZ is outside the list of symbols.
    int wiersze = 0;
    while (XQLNEXT())
        ++wiersze;
    XQLCLOSE();
    EXPECT_EQ(wiersze, 3) << "the company's own rows, not company 7's";

    // A join with a table kept in files is not the server's.
    menedzer->aTable->pop_back();
    const std::string tekst = ostatni + " ORDER BY OBROTYD.DATA_DOK DESC";
    // The same text was known and ran above. Only the list in aTable has changed, its last entry
    // OBROTYP being gone, so the answer depends on where the tables are kept and not on the text.
    EXPECT_FALSE(XQLISKNOWN(tekst));
    try {
        XQL(tekst, dostawca);
        ADD_FAILURE() << "a join of a file table must be refused";
    } catch (const BladWykonania& e) {
        EXPECT_NE(std::string(e.what()).find("łączy tabele"), std::string::npos) << e.what();
    }
}

// The warehouse functions' own joins, as the server gets them, run on PostgreSQL once their
// tables are there (the lines are not in the catalogue yet: tables of their shape stand in).
TEST_F(TekstyProgramu, TheWarehouseJoinsRunOnPostgreSql)
{
    auto& p = PolaczenieSql::biezace();
    // The catalogue's OBROTYD made by SetUp is replaced by the smaller test shape. OBROTYT is
    // dropped as well, in case an interrupted run left it behind.
    p.wykonaj("DROP TABLE IF EXISTS OBROTYT");
    p.wykonaj("DROP TABLE IF EXISTS OBROTYD");
    aktualizujStruktureSql(opisTestowy("OBROTYT"));
    aktualizujStruktureSql(opisTestowy("OBROTYD"));
    // No company is given, so the rows count as company 0's, the number passed to the translator
    // below. The PZ document is meant for the purchase text and the FA for the sales text.
    p.wykonaj(
        "INSERT INTO OBROTYD (ROK, SYMBOL, MIESIAC, NUMER, NAZWA_SKR, DATA_DOK, CENA_BRT) VALUES "
        "(2024, 'PZ', 1, 1, 'DOSTAWCA', '2024-01-10', true), (2024, 'FA', 2, 1, 'ODBIORCA', '2024-02-10', false)");
    p.wykonaj("INSERT INTO OBROTYT (ROK, SYMBOL, MIESIAC, NUMER, ID, MAGAZYN, INDEX, CENA) VALUES "
              "(2024, 'PZ', 1, 1, 1, 'MG', 'TOWAR', 12.5), (2024, 'FA', 2, 1, 2, 'MG', 'TOWAR', 20)");
    struct Przypadek {
        const char* tekst;
        std::vector<Wartosc> wartosci;
        // The server's own text of the value: four decimal places, as the column is described
        // with, so 12.5 comes back as 12.5000. A logical value comes back as t or f.
        const char* cena;
        const char* brutto;
    };
    const Przypadek przypadki[] = {
        {kCenaZakupu, {Wartosc("MG "), Wartosc("TOWAR   "), Wartosc("DOSTAWCA")}, "12.5000", "t"},
        {kCenaSprzedazy,
         {Wartosc("MG"), Wartosc("TOWAR"), Wartosc("ODBIORCA"), Wartosc(2024), Wartosc(2024)},
         "20.0000",
         "f"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.tekst);
        // Goes around XQL, which refuses these joins while OBROTYT is not in the catalogue.
        // Translating with the test descriptions and running the result directly shows that
        // PostgreSQL accepts the SQL and that it finds the right line.
        const ZapytanieSerwera z = przetlumaczZlaczenie(xql::parsuj(c.tekst), c.wartosci, 0, opisyTestowe);
        const WynikSql w = p.wykonaj(z.tekst, z.parametry);
        ASSERT_EQ(w.wiersze(), 1);
        EXPECT_EQ(w.tekst(0, 0), c.cena);
        EXPECT_EQ(w.tekst(0, 1), c.brutto);
    }
    // SetUp does not drop OBROTYT, and another test expects queries on it to fail with its name.
    // Leaving it behind would make the result depend on the order of the tests.
    p.wykonaj("DROP TABLE OBROTYT");
    p.wykonaj("DROP TABLE OBROTYD");
}

// The company editor's year row on a server: whether the year has one is asked with a native
// text, and a row appended to the native query's area reaches the server, stamped with the
// accounting year and the company; a row such a query chose keeps its own year when written.
TEST_F(TekstyProgramu, NativeQueryOfATableKeptOnTheServerWritesThrough)
{
    auto& p = PolaczenieSql::biezace();
    // Puts FIRMA among the tables kept on the server; this has to come before the queries whose
    // areas are written to.
    menedzer->aTable->push_back(Wartosc("FIRMA"));
    p.wykonaj("INSERT INTO FIRMA (NAZWASKR, ROK, FIRMA_ID) VALUES ('ZESZŁOROCZNA', 2023, 0)");
    const Wartosc rok(2024);
    // Only the 2023 row exists so far, so the year 2024 must be reported as missing before the
    // append.
    EXPECT_FALSE(XQLEXISTS("#SELECT * FROM FIRMA WHERE ROK={1}", Argumenty(&rok, 1)));
    ASSERT_TRUE(XQL("#SELECT * FROM FIRMA", Argumenty()));
    EXPECT_EQ(biezacyObszar().alias(), "FIRMA");
    // No field is set by hand: the year and the company that the checks below look for come from
    // the layer alone.
    ASSERT_TRUE(RECAPPEND(true));
    RECUNLOCK();
    XQLCLOSE();
    EXPECT_TRUE(XQLEXISTS("#SELECT * FROM FIRMA WHERE ROK={1}", Argumenty(&rok, 1)));
    // Asked directly on the connection, so it sees the stored row itself and checks both stamps at
    // once.
    EXPECT_EQ(p.wykonaj("SELECT count(*) FROM FIRMA WHERE ROK = 2024 AND FIRMA_ID = 0").tekst(0, 0), "1");
    ASSERT_NE(OTWORZZBIOR("FIRMA", {}, false), -1);
    // The server now holds a 2023 and a 2024 row of the company. Opened by name, the table shows
    // the accounting year's row only, unlike the native query, which also found 2023.
    EXPECT_EQ(biezacyObszar().tabela().liczbaRekordow(), 1u) << "the year's row, opened by name";
    ZAMKNIJZBIOR();

    const Wartosc zeszly(2023);
    ASSERT_TRUE(XQL("#SELECT * FROM FIRMA WHERE ROK={1}", Argumenty(&zeszly, 1)));
    // The row is locked before the change and unlocked after it, and the area is closed before the
    // server is asked, so the direct query below can see the result.
    ASSERT_TRUE(RECLOCK());
    biezacyObszar().ustawPole("NAZWASKR", Wartosc("POPRAWIONA"));
    RECUNLOCK();
    XQLCLOSE();
    // Searching by the old year is the check itself: had the write stamped the row with 2024, no
    // row would be found here.
    const WynikSql w = p.wykonaj("SELECT NAZWASKR FROM FIRMA WHERE ROK = 2023");
    ASSERT_EQ(w.wiersze(), 1);
    EXPECT_EQ(w.tekst(0, 0), "POPRAWIONA");
    // Another company's row is not this company's to choose: a native text never finds it.
    p.wykonaj("INSERT INTO FIRMA (NAZWASKR, NAZWAPELNA, ROK, FIRMA_ID) VALUES ('OBCA', 'Obca', 2023, 7)");
    EXPECT_FALSE(XQL("#SELECT * FROM FIRMA WHERE NAZWASKR={1}", std::vector<Wartosc>{Wartosc("OBCA")}));
    XQLCLOSE();
    // An UPDATE that changes no row gives false and no error, so the row is read back below to
    // show that it is untouched. That read goes straight to the connection, where no company limit
    // applies.
    EXPECT_FALSE(XQL("#UPDATE FIRMA SET NAZWAPELNA = 'Zmieniona' WHERE NAZWASKR={1}",
                     std::vector<Wartosc>{Wartosc("OBCA")}));
    const WynikSql obca = p.wykonaj("SELECT NAZWAPELNA, FIRMA_ID, ROK FROM FIRMA WHERE NAZWASKR = 'OBCA'");
    ASSERT_EQ(obca.wiersze(), 1);
    EXPECT_EQ(obca.tekst(0, 0), "Obca");
    EXPECT_EQ(std::stoi(obca.tekst(0, 1)), 7);
    // A column chosen by the text is only read: its rows are a table of their own.
    ASSERT_TRUE(XQL("#SELECT NAZWASKR FROM FIRMA WHERE ROK={1}", Argumenty(&zeszly, 1)));
    EXPECT_EQ(RTRIM(biezacyObszar().pole("NAZWASKR").jakoTekst()), "POPRAWIONA");
    XQLCLOSE();
}

// Every native text of the program (the whole literals its code gives XQL, XQLEXISTS and
// XQLLICZBA, and the texts it builds) run against a database holding another company's rows
// of every table and year: each gives what it gives without them, and leaves them as they were.
TEST_F(TekstyProgramu, EveryNativeTextOfTheProgramSeesItsOwnCompanysRowsOnly)
{
    // Matches a call of XQL, XQLEXISTS or XQLLICZBA whose first argument consists only of adjacent
    // string literals. The closing group demands a comma or bracket right after them, so a text
    // continued with "+" and a variable does not match; such texts are listed by hand below.
    const std::regex wywolanie(R"re(\bXQL(?:EXISTS|LICZBA)?\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)([,)]))re");
    // Picks the single literals out of the matched run, so they can be joined as the compiler
    // joins adjacent ones.
    const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    // A set, so a text used in several places runs once and both runs go through the texts in the
    // same order; the results are later compared by position.
    std::set<std::string> teksty = {
        // Built by the code: the warehouse documents of a counterparty, the data's completion.
        "#SELECT * FROM OBROTYD WHERE NAZWA_SKR={1} AND SYMBOL IN ('PZ ','KPZ') AND ROK>={2} AND ROK<={3} ORDER BY [ID]",
        "#SELECT * FROM OBROTYD WHERE SYMBOL IN ('WZ ','FA ') AND ROK>={2} AND ROK<={3} ORDER BY [ID]",
        "#UPDATE DZIENNIK SET FIRMA_ID = 0 WHERE FIRMA_ID IS NULL",
        "#SELECT NOTATKI FROM DZIENNIK WHERE ID={1}",
    };
    for (const auto& w : std::filesystem::recursive_directory_iterator(JX_ZRODLA)) {
        const std::string sciezka = w.path().string();
        // Leaves out tests, build directories and hidden directories, so that only texts from the
        // program's own sources are collected.
        if (w.path().extension() != ".cpp" || sciezka.find("/tests/") != std::string::npos ||
            sciezka.find("/build") != std::string::npos || sciezka.find("/.") != std::string::npos)
            continue;
        const std::string tresc = testy::czytajPlik(w.path());
        for (std::sregex_iterator i(tresc.begin(), tresc.end(), wywolanie), e; i != e; ++i) {
            std::string t;
            // A named copy is needed because the inner iterator keeps pointing into the string it
            // searches; a temporary would be gone by the first step.
            const std::string czesci = (*i)[1];
            for (std::sregex_iterator j(czesci.begin(), czesci.end(), literal); j != std::sregex_iterator(); ++j)
                t += (*j)[1];
            // Keeps native texts that look finished. One that ends with a blank is a beginning to
            // be continued. When there is no FROM, find gives npos and adding 6 wraps round to 5,
            // so a longer text such as an UPDATE still passes.
            if (t.rfind("#", 0) == 0 && t.back() != ' ' && t.find(" FROM ") + 6 < t.size()) teksty.insert(t);
        }
    }
    // Four texts are written in above, so at least two more must come from the sources. Without
    // this a scan of the wrong directory would find nothing and the test would still pass.
    ASSERT_GE(teksty.size(), 6u);
    auto& p = PolaczenieSql::biezace();
    // The same ID and name go to every company, so that only firma_id tells their rows apart and a
    // query missing the limit would show it. The short name's column is spelt differently in
    // FIRMA.
    const auto wiersze = [&](const char* tabela, long firma, int rok) {
        const std::string nazwa = std::string(tabela) == "FIRMA" ? "NAZWASKR" : "NAZWA_SKR";
        p.wykonaj(std::string("INSERT INTO ") + tabela + " (ID, ROK, FIRMA_ID, " + nazwa + ") VALUES (5, " +
                  std::to_string(rok) + ", " + std::to_string(firma) + ", 'ABC')");
    };
    // Writes all fields of company 7's rows into one string. The order by jx_recno makes two calls
    // comparable, and NULL is written out so that it differs from an empty text.
    const auto stanFirmyB = [&] {
        std::string s;
        for (const char* t : {"FIRMA", "OBROTYD", "DZIENNIK"}) {
            const WynikSql w = p.wykonaj(std::string("SELECT * FROM ") + t + " WHERE firma_id = 7 ORDER BY jx_recno");
            for (int r = 0; r < w.wiersze(); ++r)
                for (int k = 0; k < w.kolumny(); ++k)
                    s += (w.pusta(r, k) ? std::string("NULL") : w.tekst(r, k)) + "|";
        }
        return s;
    };
    // What every text gives: the rows of a query (each field), else whether it changed rows.
    const auto wyniki = [&] {
        std::vector<std::string> w;
        for (const std::string& t : teksty) {
            // The same three values serve each text: {1} fits a year, {2} and {3} the bounds of a
            // range of years.
            const std::vector<Wartosc> wartosci = {Wartosc(2024), Wartosc(2020), Wartosc(2030)};
            std::string s = t + ": ";
            try {
                if (!XQL(t, wartosci)) {
                    s += "brak";
                } else {
                    ObszarRoboczy& o = biezacyObszar();
                    while (XQLNEXT()) {
                        // The record number is left out because the second run uses rows inserted
                        // anew, after company 7's, so it differs even when the content is the
                        // same.
                        for (std::size_t k = 0; k < o.liczbaPol(); ++k)
                            if (UPPER(o.tabela().pola()[k].nazwa) != "JX_RECNO")
                                s += RTRIM(o.pole(static_cast<int>(k)).jakoTekst()) + ",";
                        s += "|";
                    }
                    XQLCLOSE();
                }
            } catch (const BladWykonania& b) {
                // A refusal is a result too: a text the server rejects must be rejected with the
                // same message in both runs.
                s += b.tekst();
            }
            w.push_back(s);
        }
        return w;
    };
    p.wykonaj("DELETE FROM OBROTYD");
    for (const int rok : {2023, 2024}) {
        for (const char* t : {"FIRMA", "OBROTYD", "DZIENNIK"})
            wiersze(t, 0, rok);
    }
    // The reference run with company 0 alone. Its updates may change the rows, so the tables are
    // emptied and filled again before the second run to give it the same start.
    const std::vector<std::string> sama = wyniki();
    // Company 7's rows of every table and year, the first ones of their IDs.
    for (const char* t : {"FIRMA", "OBROTYD", "DZIENNIK"}) {
        p.wykonaj(std::string("DELETE FROM ") + t);
        for (const int rok : {2023, 2024})
            wiersze(t, 7, rok);
        for (const int rok : {2023, 2024})
            wiersze(t, 0, rok);
    }
    // Taken after the tables are filled and before the second run, so that any difference at the
    // end comes from the texts themselves.
    const std::string przed = stanFirmyB();
    const std::vector<std::string> obok = wyniki();
    // Has to stop the test on failure, since the loop below indexes both lists with one counter.
    ASSERT_EQ(sama.size(), obok.size());
    for (std::size_t i = 0; i < sama.size(); ++i)
        EXPECT_EQ(obok[i], sama[i]);
    // Equal results alone would not show an update that also changed the other company's rows;
    // comparing their full content does.
    EXPECT_EQ(stanFirmyB(), przed);
}

} // namespace
} // namespace jx
