/*
 * Runs the registered functions the way stored expressions do: a short text is compiled, evaluated
 * and its result compared with a fixed value. Most tables go through sprawdz; the TRANSFORM table
 * compares plain text in its own loop. The last tests register functions of their own and pin how
 * exceptions leave an evaluation. Those registrations are not undone here, so their names must not
 * clash with a real function.
 */
#include "FunkcjeWyrazen.h"
#include "BladWykonania.h"
#include "Data.h"
#include "Wyrazenie.h"

#include <gtest/gtest.h>

namespace testy_funkcje_wyrazen {

using namespace jx;

namespace {

struct PrzypadekWyrazen {
    std::string tekst;
    Wartosc oczekiwana;
};

// The catch sits inside the loop, so a row that throws is recorded and the next ones still run.
// BladSkladni derives from BladWykonania, so a text that does not parse is reported the same way.
void sprawdz(const std::vector<PrzypadekWyrazen>& przypadki)
{
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        try {
            const Wartosc w = Wyrazenie::kompiluj(p.tekst)->oblicz();
            EXPECT_TRUE(w == p.oczekiwana) << "otrzymano " << w.opis() << ", oczekiwano " << p.oczekiwana.opis();
        } catch (const BladWykonania& b) {
            ADD_FAILURE() << b.tekst();
        }
    }
}

} // namespace

TEST(FunkcjeWyrazen, TextFunctionsUnderTheirRuntimeNames)
{
    // Lengths and positions count characters from 1, not bytes: 'zażółć' has 6 characters in 10
    // UTF-8 bytes, and SUBSTR from 3 for 2 gives 'żó'. The padding functions also cut:
    // PADR('abcdef', 3) keeps 'abc'.
    sprawdz({
        {"LEN('zażółć')", 6},
        {"LEN({1, 2})", 2},
        {"AllTrim('  a b ')", "a b"},
        {"RTRIM('a  ') + TRIM(' b ') + LTRIM('  c')", "a bc"},
        {"PADR('ab', 4)", "ab  "},
        {"PADL('ab', 4, '*')", "**ab"},
        {"PADC('ab', 6)", "  ab  "},
        {"PADL(5, 3)", "  5"},
        {"PADR('abcdef', 3)", "abc"},
        {"FILL('ab', 3)", "ab "},
        {"SUBSTR('zażółć', 3, 2)", "żó"},
        {"SUBSTR('zażółć', 4)", "ółć"},
        {"LEFT('gęślą', 2) + RIGHT('gęślą', 2)", "gęlą"},
        {"UPPER('zażółć')", "ZAŻÓŁĆ"},
        {"lower('ĄĘ')", "ąę"},
        {"BEZPOLSKICHZNAKOW('Łódź')", "Lodz"},
        {"AT('ół', 'zażółć')", 4},
        {"RAT('a', 'abca')", 4},
        {"STRTRAN('a-b-c', '-')", "abc"},
        {"STRTRAN('a-b', '-', '+')", "a+b"},
        {"REPLICATE('ab', 3)", "ababab"},
        {"SPACE(2)", "  "},
        {"STARTSWITH('FA/1', 'FA') .AND. ENDSWITH('FA/1', '/1')", true},
        {"LEN(ASPLIT('a;b;c', ';'))", 3},
        {"ASPLIT('a;b', ';')[2]", "b"},
        {"DIGITCOUNT('a1b22')", 3},
        {"COUNTIN('a-b-c', '-')", 2},
    });
}

TEST(FunkcjeWyrazen, NumberFunctions)
{
    // ROUND takes halves away from zero on the decimal value: the double for 2.675 lies just below
    // it, yet 2.68 is expected. MOD takes the sign of the divisor: -7 - 3 * floor(-7 / 3) = -7 + 9
    // = 2. INT cuts towards zero, and a number wider than its field becomes asterisks.
    sprawdz({
        {"ROUND(2.675, 2)", 2.68},
        {"ROUND(-2.675, 2)", -2.68},
        {"ROUND(1250, -2)", 1300},
        {"ZAOKRAGLIJ(1.005)", 1.01},
        {"INT(-3.7)", -3},
        {"INT(3.7)", 3},
        {"ABS(-2)", 2},
        {"MAX(1, 2)", 2},
        {"MIN(1, 2)", 1},
        {"MOD(7, 3)", 1},
        {"MOD(-7, 3)", 2},
        {"MOD(7, -3)", -2},
        {"STR(3.5, 6, 2)", "  3.50"},
        {"STR(42)", "        42"},
        {"STRZERO(5, 4)", "0005"},
        {"StrZero(2020,4)+StrZero(9,2)", "202009"},
        {"STRTRIM(12.50)", "12.5"},
        {"STRTRIM(12345, 3)", "***"},
        {"VAL('12.5abc')", 12.5},
        {"VAL('x')", 0},
        {"DTOS(MAX(STOD('20240101'), STOD('20230101')))", "20240101"},
    });
    try {
        Wyrazenie::kompiluj("MAX(1, 'a')")->oblicz();
        ADD_FAILURE();
    } catch (const BladWykonania& b) {
        EXPECT_EQ(b.tekst(), "Nieprawidłowe argumenty funkcji MAX: oczekiwano dwóch liczb albo dwóch dat, otrzymano "
                             "liczba i tekst");
    }
}

TEST(FunkcjeWyrazen, DateFunctions)
{
    // The DTOC row holds only while '-' is the date separator, which this test does not set. DOW
    // counts from Sunday as 1, so Friday 15 March 2024 gives 6.
    sprawdz({
        {"YEAR(STOD('20240315'))", 2024},
        {"MONTH(STOD('20240315'))", 3},
        {"DAY(STOD('20240315'))", 15},
        {"DOW(STOD('20240315'))", 6},
        {"DOW(STOD(''))", 0},
        {"YEAR(STOD(''))", 0},
        {"DTOS(CTOD('15-03-2024'))", "20240315"},
        {"DTOC(STOD('20240315'))", "15-03-2024"},
        {"DTOS(GOTOWADATA(2024, 2, 29))", "20240229"},
        {"EMPTY(GOTOWADATA(2023, 2, 29))", true},
        {"DTOS(OSTATNIDZIENMIESIACA(2024, 2))", "20240229"},
        {"DTOS(PIERWSZYDZIENMIESIACA(STOD('20240315')))", "20240301"},
        {"DTOS(OSTATNIDZIENROKU(2024))", "20241231"},
        {"DTOS(PIERWSZYDZIENROKU(STOD('20240315')))", "20240101"},
        {"DTOS(DZIENROBOCZY(STOD('20241020')))", "20241021"},
        {"DTOS(NTYDZIENNASTEPNEGOMIESIACA(2024, 12, 20))", "20250120"},
        {"DATE() - DATE()", 0},
    });
    // Today is read twice here; the listener in JedenDzienTestu.cpp holds it for the whole test,
    // so midnight cannot fall between the reads.
    EXPECT_TRUE(Wyrazenie::kompiluj("DATE()")->oblicz() == Wartosc(Data::dzis()));
}

TEST(FunkcjeWyrazen, ValueFunctions)
{
    // An array is empty by its element count, not its contents: {0} has one element and is not
    // empty, though 0 alone is.
    sprawdz({
        {"EMPTY('  ')", true},
        {"EMPTY('a')", false},
        {"EMPTY(0)", true},
        {"EMPTY(.F.)", true},
        {"EMPTY(STOD(''))", true},
        {"EMPTY(NIL)", true},
        {"EMPTY({})", true},
        {"EMPTY({0})", false},
        {"VALTYPE('a')", "C"},
        {"VALTYPE(1)", "N"},
        {"VALTYPE(NIL)", "U"},
        {"VALTYPE({})", "A"},
        {"VALTYPE({|| 1})", "B"},
        {"VALTYPE(DATE())", "D"},
        {"VALTYPE(.T.)", "L"},
        {"NVL(NIL, 5)", 5},
        {"NVL(1, 5)", 1},
        {"EVAL({|a| a * 2}, 4)", 8},
    });
}

TEST(FunkcjeWyrazen, TransformPictures)
{
    struct Obraz {
        std::string tekst, wynik;
    };
    // The picture fixes the width: 1234.5 in '999,999.99' fills ten places, with unused ones
    // blank. A minus sign takes a digit place, so -123 does not fit '999' and gives asterisks.
    // With @R the dashes are inserted between characters of the value, none of which is lost.
    const std::vector<Obraz> przypadki = {
        {"TRANSFORM(1234.5, '999,999.99')", "  1,234.50"},
        {"TRANSFORM(1234.5, '@E 999,999.99')", "  1.234,50"},
        {"TRANSFORM(1234567.891, '9,999,999.99')", "1,234,567.89"},
        {"TRANSFORM(-12.3, '9999.99')", " -12.30"},
        {"TRANSFORM(0.5, '999.99')", "  0.50"},
        {"TRANSFORM(0, '@Z 999.99')", "      "},
        {"TRANSFORM(123456, '999')", "***"},
        {"TRANSFORM(-123, '999')", "***"},
        {"TRANSFORM(42, '@B 9999')", "42  "},
        {"TRANSFORM(2.675, '9.99')", "2.68"},
        {"TRANSFORM(12.5, '')", "12.5"},
        {"TRANSFORM('abc', '@!')", "ABC"},
        {"TRANSFORM('zażółć', '@!')", "ZAŻÓŁĆ"},
        {"TRANSFORM('abc', '!XX')", "Abc"},
        {"TRANSFORM('abcdef', 'XXX')", "abc"},
        {"TRANSFORM('1234567890', '@R 999-999-99-99')", "123-456-78-90"},
        {"TRANSFORM(.T., 'Y')", "Y"},
        {"TRANSFORM(.F., '')", "F"},
        {"TRANSFORM(STOD('20240315'), '')", "15-03-2024"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        // Errors are not caught here, so a row that throws ends the test and leaves later rows
        // unrun.
        EXPECT_EQ(Wyrazenie::kompiluj(p.tekst)->oblicz().tekst(), p.wynik);
    }
}

TEST(FunkcjeWyrazen, LaterModulesRegisterFunctionsByName)
{
    zarejestrujFunkcje("PodwojTest", [](Argumenty a) -> Wartosc { return argumentLiczba(a, 0, "PODWOJTEST") * 2; });
    EXPECT_EQ(Wyrazenie::kompiluj("podwojtest(4) + PODWOJTEST(1)")->oblicz().liczba(), 10);
    EXPECT_NE(znajdzFunkcje("PODWOJTEST"), nullptr);
    EXPECT_EQ(znajdzFunkcje("BRAK_TAKIEJ"), nullptr);
    // The standard ones are there from the start, under any case.
    EXPECT_NE(znajdzFunkcje("alltrim"), nullptr);
    try {
        Wyrazenie::kompiluj("PodwojTest('x')")->oblicz();
        ADD_FAILURE();
    } catch (const BladWykonania& b) {
        // Index 0 in argumentLiczba is reported as argument 1.
        EXPECT_EQ(b.tekst(), "Nieprawidłowy argument 1 funkcji PODWOJTEST: oczekiwano liczby, otrzymano tekst");
    }
}

TEST(FunkcjeWyrazen, LibraryFaultsOfRegisteredFunctionsBecomeTheRuntimeError)
{
    zarejestrujFunkcje("RzucaTest", [](Argumenty) -> Wartosc { throw std::out_of_range("poza zakresem"); });
    try {
        Wyrazenie::kompiluj("RzucaTest()")->oblicz();
        ADD_FAILURE();
    } catch (const BladWykonania& b) {
        EXPECT_EQ(b.tekst(), "poza zakresem");
    }
    // An exception that ends the program is not turned into an error of the expression.
    struct KoniecProgramu : std::runtime_error {
        KoniecProgramu() : std::runtime_error("koniec") {}
    };
    zarejestrujFunkcje("KonczyTest", [](Argumenty) -> Wartosc { throw KoniecProgramu(); });
    // The throw has to pass through both the addition and the block with its type intact, so the
    // conversion above must not take every std::runtime_error.
    EXPECT_THROW(kompilujBlok("{|| 1 + KonczyTest()}")->wykonaj({}), KoniecProgramu);
}

TEST(FunkcjeWyrazen, ExtremeArgumentsGiveAValueOrTheRuntimeError)
{
    // No results are compared; the texts aim at conversions and sizes. 10 ** 300 fits a double but
    // no integer type, and casting it unchecked is undefined in C++, so a range check must come
    // first. SPACE(10 ** 12) asks for a million million characters.
    const char* const teksty[] = {
        "LEFT('abc', -5)",
        "RIGHT('abc', 2147483647)",
        "SUBSTR('abc', -2147483647, 2147483647)",
        "SUBSTR('abc', 2147483647, -5)",
        "PADL('a', -1)",
        "PADR('a', 10 ** 300)",
        "STR(1, 10 ** 300)",
        "STR(10 ** 300, 10, 10 ** 9)",
        "STRZERO(-10 ** 300, 5)",
        "STRTRIM(10 ** 300, 3, -7)",
        "ROUND(10 ** 300, 400)",
        "ZAOKRAGLIJ(-(10 ** -300), -400)",
        "TRANSFORM(10 ** 300, '999,999.99')",
        "TRANSFORM(-10 ** 300, '@E 9.99')",
        "TRANSFORM('ab', '@R !!-!!-!!')",
        "GOTOWADATA(10 ** 300, -10 ** 300, 0)",
        "OSTATNIDZIENMIESIACA(99999, 13)",
        "PIERWSZYDZIENROKU(-5)",
        "CTOD('99-99-99999')",
        "STOD('99999999')",
        "VAL('10 ** 999999')",
        "SPACE(10 ** 12)",
        "REPLICATE('', 10 ** 12)",
        "ASPLIT('abc', '')",
        "AT('', '')",
        "STRTRAN('aaa', '', 'b')",
        "INT(10 ** 300) + MOD(10 ** 300, 7)",
        "2 ** 0.5 ** -1",
        "MOD(-0, -3)",
    };
    for (const char* t : teksty) {
        const auto w = Wyrazenie::kompiluj(t); // each one is valid text
        try {
            // A value or BladWykonania passes; another exception type escapes the loop and fails
            // the test.
            w->oblicz();
        } catch (const BladWykonania&) {
        }
    }
}

} // namespace testy_funkcje_wyrazen
