/*
 * Checks the expression engine from the outside: a text goes through Wyrazenie::kompiluj,
 * sometimes with parameter names, the compiled object is evaluated, and the value or the error
 * text is compared with an expected one. Small helpers near the top turn a text into a value or an
 * error message, and tables of cases feed them. Tests that read fields open in-memory work areas
 * and install them for the length of a scope. Classes, functions and public variables live in
 * process-wide registries that the tests share, so a test that replaces a function or sets a
 * variable puts the earlier state back before it ends.
 */
#include "ObszaryWPamieci.h"

#include "BladWykonania.h"
#include "FunkcjeWyrazen.h"
#include "RejestrKlas.h"
#include "Wyrazenie.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <thread>

namespace testy_wyrazenie {

using namespace jx;
using jx::testy::ObszaryWPamieci;
using jx::testy::ZainstalowaneObszary;

namespace {

// Compiles without parameter names and evaluates at once, so a bare name can resolve only to a
// field or a public variable. Both stages may throw, and nothing is caught here; callers choose
// what a failure means.
Wartosc oblicz(const std::string& tekst)
{
    return Wyrazenie::kompiluj(tekst)->oblicz();
}

// The runtime error's text for a text that compiles but fails when evaluated.
std::string bladObliczenia(const std::string& tekst)
{
    // The syntax error is caught first. The random-text test catches it through a BladWykonania
    // handler alone, so it counts as one of those too, and with the handlers swapped the branch
    // below would not be reached.
    try {
        oblicz(tekst);
    } catch (const BladSkladni& b) {
        // The prefix keeps the two stages apart: a case that expects an evaluation error fails if
        // its text did not even compile, whatever the message says.
        return "składnia: " + b.tekst();
    } catch (const BladWykonania& b) {
        return b.tekst();
    }
    // Returned when the evaluation succeeds. It equals no expected message in the tables, so a
    // missing error shows up as an ordinary mismatch with this text in the output.
    return "(bez błędu)";
}

// Expected values are written as plain bools, numbers, dates or texts and convert to Wartosc on
// the way in; an expected NIL is written as Wartosc().
struct Przypadek {
    std::string tekst;
    Wartosc oczekiwana;
};

// Runs a table of cases in which success is expected. An error in one case is recorded as a
// failure and the loop goes on, so one run reports the whole table.
void sprawdzPrzypadki(const std::vector<Przypadek>& przypadki)
{
    for (const auto& p : przypadki) {
        // Adds the expression to failures reported inside this iteration; without it they would
        // carry the same source position and could not be told apart.
        SCOPED_TRACE(p.tekst);
        try {
            const Wartosc w = oblicz(p.tekst);
            EXPECT_TRUE(w == p.oczekiwana) << "otrzymano " << w.opis() << ", oczekiwano " << p.oczekiwana.opis();
        } catch (const BladWykonania& b) {
            ADD_FAILURE() << b.tekst();
        }
    }
}

} // namespace

// With = the left text is compared over the length of the right one, so 'abc' = 'ab' holds, 'ab' =
// 'abc' does not, and anything equals ''. The operators !=, <> and # negate that, while == is
// exact, trailing blanks and letter case included. The ordering operators use the same rule, which
// is why 'abc' <= 'ab' and 'abc' >= 'ab' are both true and 'abc' > 'ab' is false.
TEST(Wyrazenie, PaddedTextComparisonsFollowTheRuntime)
{
    sprawdzPrzypadki({
        {"'abc' = 'ab'", true},   {"'ab' = 'abc'", false},  {"'abc' == 'ab'", false}, {"'abc' == 'abc'", true},
        {"'abc' = ''", true},     {"'' = 'abc'", false},    {"'FA ' = 'FA'", true},   {"'FA' = 'FA '", false},
        {"'FA ' == 'FA'", false}, {"'FA ' == 'FA '", true}, {"'abc' != 'ab'", false}, {"'abc' # 'abd'", true},
        {"'ab' <> 'abc'", true},  {"'abc' < 'abd'", true},  {"'ab' < 'abc'", true},   {"'abc' <= 'ab'", true},
        {"'abc' > 'ab'", false},  {"'abc' >= 'ab'", true},  {"'b' > 'abc'", true},    {"'ą' > 'z'", true},
        {"'a' == 'A'", false},
    });
}

// An empty text is contained in nothing, and containment respects case. Minus moves the trailing
// blanks of the left text to the end of the result: 'a ' - 'b ' gives "ab" with two blanks, and
// subtracting 'c' from that gives "abc" with the same two. Leading blanks stay put. Apostrophes,
// quotes and square brackets all delimit texts, so one kind can hold the others.
TEST(Wyrazenie, ContainmentAndTextArithmetic)
{
    sprawdzPrzypadki({
        {"'b' $ 'abc'", true},
        {"'bc' $ 'abc'", true},
        {"'d' $ 'abc'", false},
        {"'' $ 'abc'", false},
        {"'ABC' $ 'abc'", false},
        {"'FA ' $ 'FA |WZ |PA '", true},
        {"'ab ' + 'cd'", "ab cd"},
        {"'ab  ' - 'cd'", "abcd  "},
        {"'ab' - 'cd'", "abcd"},
        {"'  ab' - 'c'", "  abc"},
        {"'a ' - 'b ' - 'c'", "abc  "},
        {"'Zażółć ' - 'gęślą'", "Zażółćgęślą "},
        {"\"it's\"", "it's"},
        {"'a\"b'", "a\"b"},
        {"[it's \"x\"]", "it's \"x\""},
        {"'x' + [y]", "xy"},
    });
}

// A number added to a date counts whole days, on either side of the plus, and its fraction is
// dropped: 1.9 days after 1 March is 2 March. Two dates subtract to a signed number of days, 29
// across February 2024. An empty date stays empty whatever is added, and DTOS writes it as eight
// blanks.
TEST(Wyrazenie, DateArithmetic)
{
    sprawdzPrzypadki({
        {"DTOS(STOD('20240131') + 1)", "20240201"},
        {"DTOS(1 + STOD('20240228'))", "20240229"},
        {"DTOS(STOD('20240301') - 1)", "20240229"},
        {"DTOS(STOD('20240301') + 1.9)", "20240302"},
        {"STOD('20240301') - STOD('20240201')", 29},
        {"STOD('20240101') - STOD('20240201')", -31},
        {"DTOS(STOD('') + 5)", "        "},
        {"STOD('20240101') < STOD('20240102')", true},
        {"STOD('20240101') = STOD('20240101')", true},
    });
}

// Unary minus binds tighter than the power operator, so -2 ** 2 is 4, and powers group from the
// left, so 2 ** 3 ** 2 is 8 ** 2 = 64 and not 512. The remainder takes the sign of the dividend:
// -7 % 3 is -1. A parenthesised list yields its last value. Comparing NIL with a number by = gives
// false, not a type error.
TEST(Wyrazenie, NumbersAndPrecedence)
{
    sprawdzPrzypadki({
        {"1 + 2 * 3", 7},     {"(1 + 2) * 3", 9},  {"10 - 4 - 3", 3},       {"100 / 10 / 5", 2}, {"10 / 4", 2.5},
        {"7 % 3", 1},         {"-7 % 3", -1},      {"2 ** 10", 1024},       {"2 ^ 3", 8},        {"2 ** 3 ** 2", 64},
        {"-2 ** 2", 4},       {"2 * -3", -6},      {"-(2 + 3)", -5},        {"--4", 4},          {"+4", 4},
        {".5 + 1.25", 1.75},  {"1 + 2 = 3", true}, {"2 * 3 > 5", true},     {"1 = 1.0", true},   {"(1, 2, 3)", 3},
        {"NIL == NIL", true}, {"NIL = 1", false},  {".T. = .T.", true},     {".F. < .T.", true}, {".y.", true},
        {".N.", false},       {"nil", Wartosc()},  {"3 - 2 - 1 = 0", true},
    });
}

// Folding literals early must not be visible in results. That is why 1 / 3 * 3 is checked against
// the same C++ expression: rounding has to match step for step.
TEST(Wyrazenie, ArithmeticOnLiteralsIsWorkedOutOnceWithTheSameResults)
{
    // Worked out when compiled: the same values as evaluated, parameters and fields left alone.
    sprawdzPrzypadki({
        {"2 * 3 + 1", 7},
        {"'a' + 'b ' - 'c'", "abc "},
        {"1 / 3 * 3", 1.0 / 3 * 3},
        {"LEN('ab' + 'c') * (4 - 1)", 9},
        {"IIF(10 - 2 * 5 = 0, 'tak', 'nie')", "tak"},
    });
    const Wartosc x(4);
    // Literal parts stand on both sides of a parameter: (1 + 2) becomes 3, 2 * 3 becomes 6, and
    // with x = 4 the result is 3 * 4 - 6 = 6.
    EXPECT_TRUE(Wyrazenie::kompiluj("(1 + 2) * x - 2 * 3", {"x"})->oblicz(Argumenty(&x, 1)) == Wartosc(6));
    // One that fails still compiles, and fails with its message each time it is evaluated.
    const auto w = Wyrazenie::kompiluj("1 + 2 / (3 - 3)");
    // Evaluated twice because the failure belongs to the evaluation: it may neither escape from
    // the compile call above nor be used up by the first round.
    for (int i = 0; i < 2; ++i) {
        try {
            w->oblicz();
            ADD_FAILURE() << "bez błędu";
        } catch (const BladWykonania& b) {
            EXPECT_EQ(b.tekst(), "Dzielenie przez zero");
        }
    }
    EXPECT_EQ(bladObliczenia("'a' * 2"), "Błąd typu: nie można wykonać operacji * na wartościach typu tekst i liczba");
}

// From tightest to loosest the order is comparison, .NOT., .AND., .OR. So .NOT. 1 = 2 negates the
// comparison, while .NOT. .F. .AND. .F. is (.NOT. .F.) .AND. .F. and gives false. Comparisons
// chain from the left: 1 < 2 == .T. compares the first result with .T. An argument left out of IIF
// gives NIL when that branch is chosen.
TEST(Wyrazenie, LogicalOperatorsAndTheirPrecedence)
{
    sprawdzPrzypadki({
        {".T. .AND. .F.", false},
        {".F. .OR. .T.", true},
        {".NOT. .T.", false},
        {"!.F.", true},
        {".not..f.", true},
        {".NOT. 1 = 2", true},
        {"!1 = 2", true},
        {".T. .OR. .F. .AND. .F.", true},
        {"(.T. .OR. .F.) .AND. .F.", false},
        {".NOT. .F. .AND. .F.", false},
        {"1 < 2 .AND. 'a' $ 'abc'", true},
        {"1 < 2 == .T.", true},
        {".T. == .NOT. .F.", true},
        {"IIF(1 > 2, 'a', 'b')", "b"},
        {"IF(.T., 1, )", 1},
        {"IIF(.F., 1, )", Wartosc()},
        {"iif(.t., 'x', 'y') + 'z'", "xz"},
    });
}

// Skipping a right side must not end the whole expression: in .F. .AND. .T. .OR. .T. the .AND.
// stops at its first operand, yet the .OR. goes on and gives true.
TEST(Wyrazenie, AndOrAndIifEvaluateOnlyWhatTheyNeed)
{
    // Each right side would fail if it were evaluated.
    sprawdzPrzypadki({
        {".F. .AND. NieznanaFunkcja()", false},
        {".T. .OR. 1 / 0 = 1", true},
        {"IIF(.T., 1, 1 / 0)", 1},
        {"IIF(.F., BRAK_ZMIENNEJ, 2)", 2},
        {".F. .AND. .T. .OR. .T.", true},
    });
    // The counterpart of the cases above: with a true left side the right side is needed, so its
    // division by zero has to surface.
    EXPECT_EQ(bladObliczenia(".T. .AND. 1 / 0 = 1"), "Dzielenie przez zero");
}

// Indexes start at 1, a fractional index is cut down (1.9 reads element 1), and [2, 1] means the
// same as [2][1]. An element left empty between commas is NIL but still takes a position, so {1, ,
// 3}[3] would be the 3.
TEST(Wyrazenie, ArraysAndIndexes)
{
    sprawdzPrzypadki({
        {"{1, 2, 3}[2]", 2},
        {"LEN({1, {2, 3}})", 2},
        {"{1, {2, 3}}[2, 1]", 2},
        {"{1, {2, 3}}[2][2]", 3},
        {"LEN({})", 0},
        {"{1, , 3}[2]", Wartosc()},
        {"{'a', 'b'}[1.9]", "a"},
    });
    EXPECT_EQ(bladObliczenia("{1}[3]"), "Indeks tablicy poza zakresem: 3");
    EXPECT_EQ(bladObliczenia("{1}[0]"), "Indeks tablicy poza zakresem: 0");
    EXPECT_EQ(bladObliczenia("{1}['a']"), "Błąd typu: indeks tablicy musi być liczbą, otrzymano tekst");
    // The parentheses are needed here. Directly after a text literal, [1] is read as another text
    // literal, and the expression fails as a syntax error before any indexing takes place.
    EXPECT_EQ(bladObliczenia("('abc')[1]"), "Błąd typu: indeks użyty dla wartości typu tekst, a nie dla tablicy");
}

// These texts must compile and fail only when evaluated; the prefix that bladObliczenia puts on
// syntax errors would break the match otherwise. The unknown names must stay unregistered in the
// shared registries. No work areas are installed here, so KLIENT->NAZWA reports an unknown field,
// whereas with areas present an unknown alias is named as such.
TEST(Wyrazenie, RuntimeErrorsAreClearPolishTexts)
{
    struct Blad {
        std::string tekst, komunikat;
    };
    // Arithmetic messages name types in words, comparison messages by letter (C, N). The range
    // cases cover results that leave the range of a double at different steps: 10 ** 400 in the
    // power itself, 10 ** 308 + 10 ** 308 in the sum of two values that are still finite.
    const std::vector<Blad> bledy = {
        {"1 / 0", "Dzielenie przez zero"},
        {"5 % 0", "Dzielenie przez zero"},
        {"MOD(1, 0)", "Dzielenie przez zero"},
        {"'a' + 1", "Błąd typu: nie można wykonać operacji + na wartościach typu tekst i liczba"},
        {"STOD('20240101') * 2", "Błąd typu: nie można wykonać operacji * na wartościach typu data i liczba"},
        {"1 - 'a'", "Błąd typu: nie można wykonać operacji - na wartościach typu liczba i tekst"},
        {"NIL + 1", "Błąd typu: nie można wykonać operacji + na wartościach typu NIL i liczba"},
        {"-'a'", "Błąd typu: nie można zmienić znaku wartości typu tekst"},
        {"'a' $ 1", "Błąd typu: nie można wykonać operacji $ na wartościach typu tekst i liczba"},
        {"NieznanaFunkcja(1)", "Nieznana funkcja: NieznanaFunkcja()"},
        {"BRAK_ZMIENNEJ", "Nieznana zmienna lub pole: BRAK_ZMIENNEJ"},
        {"M->brak", "Nieznana zmienna: brak"},
        {"FIELD->NAZWA", "Nieznane pole: NAZWA"},
        {"KLIENT->NAZWA", "Nieznane pole: KLIENT->NAZWA"},
        {"1 .AND. .T.", "Błąd typu: operator .AND. wymaga wartości logicznej, otrzymano liczba"},
        {".F. .OR. 'x'", "Błąd typu: operator .OR. wymaga wartości logicznej, otrzymano tekst"},
        {".NOT. NIL", "Błąd typu: operator .NOT. wymaga wartości logicznej, otrzymano NIL"},
        {"IIF(1, 2, 3)", "Błąd typu: warunek IIF wymaga wartości logicznej, otrzymano liczba"},
        {"'a' < 1", "Nie można porównać wartości typu C z typem N"},
        {"'a' == 1", "Nie można porównać wartości typu C z typem N"},
        {"ALLTRIM(5)", "Nieprawidłowy argument 1 funkcji ALLTRIM: oczekiwano tekstu, otrzymano liczba"},
        {"SUBSTR('abc')", "Nieprawidłowy argument 2 funkcji SUBSTR: oczekiwano liczby, otrzymano NIL"},
        {"5:cos", "Błąd typu: komunikat cos wysłany do wartości typu liczba, a nie do obiektu"},
        {"STOD('99991231') + 1", "Data poza zakresem"},
        {"10 ** 400", "Nieprawidłowy wynik działania (poza zakresem liczb)"},
        {"10 ** 308 + 10 ** 308", "Nieprawidłowy wynik działania (poza zakresem liczb)"},
        {"-(10 ** 308) - 10 ** 308", "Nieprawidłowy wynik działania (poza zakresem liczb)"},
        {"10 ** 308 * 10", "Nieprawidłowy wynik działania (poza zakresem liczb)"},
        {"REPLICATE('ab', 100000000)", "Zbyt długi tekst w funkcji REPLICATE"},
        {"EVAL(5)", "Nieprawidłowy argument 1 funkcji EVAL: oczekiwano bloku kodu, otrzymano liczba"},
    };
    for (const auto& b : bledy)
        EXPECT_EQ(bladObliczenia(b.tekst), b.komunikat) << b.tekst;
}

// Positions start at 1 and count characters, not bytes: in 'ąę' + ? the question mark is the
// eighth character although the two Polish letters take two bytes each. An error at the end of the
// text points one past its last character and carries an empty token, so "1 +" reports 4.
TEST(Wyrazenie, SyntaxErrorsNameThePositionAndTheToken)
{
    struct Skladnia {
        std::string tekst;
        std::size_t pozycja;
        std::string token, komunikat;
    };
    // The reported place is where the reader should look, not always where parsing stopped: a
    // wrong argument count points at the name IIF, and an unfinished text at its opening quote,
    // with the rest of the text as the token.
    const std::vector<Skladnia> przypadki = {
        {"1 +", 4, "", "Błąd składni na końcu wyrażenia: oczekiwano wyrażenia"},
        {"(1 + 2", 7, "", "Błąd składni na końcu wyrażenia: oczekiwano „)”"},
        {"1 + * 2", 5, "*", "Błąd składni na pozycji 5 przy „*”: oczekiwano wyrażenia"},
        {"1 2", 3, "2", "Błąd składni na pozycji 3 przy „2”: oczekiwano operatora albo końca wyrażenia"},
        {"'abc", 1, "'abc", "Błąd składni na pozycji 1 przy „'abc”: niezakończony tekst"},
        {"a ? b", 3, "?", "Błąd składni na pozycji 3 przy „?”: nieoczekiwany znak"},
        {"'ąę' + ?", 8, "?", "Błąd składni na pozycji 8 przy „?”: nieoczekiwany znak"},
        {"zażółć", 3, "ż", "Błąd składni na pozycji 3 przy „ż”: nieoczekiwany znak"},
        {"", 1, "", "Błąd składni na końcu wyrażenia: puste wyrażenie"},
        {"   ", 4, "", "Błąd składni na końcu wyrażenia: puste wyrażenie"},
        {"5 := 3", 3, ":=", "Błąd składni na pozycji 3 przy „:=”: tej części wyrażenia nie można przypisać wartości"},
        {"IIF(.T., 1)", 1, "IIF", "Błąd składni na pozycji 1 przy „IIF”: IIF wymaga trzech argumentów"},
        {"{|a, 1| a}", 6, "1", "Błąd składni na pozycji 6 przy „1”: oczekiwano nazwy parametru"},
        {"{|a| a", 7, "", "Błąd składni na końcu wyrażenia: oczekiwano „}”"},
        {".X. = 1", 1, ".", "Błąd składni na pozycji 1 przy „.”: nieznany operator"},
        {"obj:", 5, "", "Błąd składni na końcu wyrażenia: oczekiwano nazwy metody"},
        {"A->", 4, "", "Błąd składni na końcu wyrażenia: oczekiwano nazwy pola albo zmiennej"},
        {"f(1,", 5, "", "Błąd składni na końcu wyrażenia: oczekiwano wyrażenia"},
        {"{1, 2", 6, "", "Błąd składni na końcu wyrażenia: oczekiwano „,” albo „}”"},
        {"f(1 2)", 5, "2", "Błąd składni na pozycji 5 przy „2”: oczekiwano „,” albo „)”"},
        {"'abc'[1]", 6, "[1]", "Błąd składni na pozycji 6 przy „[1]”: oczekiwano operatora albo końca wyrażenia"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        try {
            // Compiling alone has to throw. The result is dropped, and reaching the next line
            // means the text was wrongly accepted.
            Wyrazenie::kompiluj(p.tekst);
            ADD_FAILURE() << "skompilowano";
        } catch (const BladSkladni& b) {
            EXPECT_EQ(b.tekst(), p.komunikat);
            EXPECT_EQ(b.pozycja(), p.pozycja);
            EXPECT_EQ(b.token(), p.token);
        }
    }
}

// A parser that recurses per level could run out of stack on such input, which would end the whole
// test program and not just this case. The depth therefore has to be refused as a syntax error
// while compiling. The cases show the limit lying somewhere above 50 and below 300 nested
// parentheses.
TEST(Wyrazenie, TooDeepTextsAreRefusedWhenCompiled)
{
    constexpr int kPoziomow = 100000;
    // Needed because the std::string constructor can repeat a single character, while function
    // calls, array openings and .NOT. are longer units.
    const auto powtorz = [](const std::string& t, int razy) {
        std::string w;
        for (int i = 0; i < razy; ++i)
            w += t;
        return w;
    };
    // Nesting comes in several forms, each with its own path through the grammar: parentheses,
    // prefix operators, calls and array literals. The 300-level case is small enough to parse
    // without trouble, so it tests the limit itself.
    const std::string glebokie[] = {
        std::string(300, '(') + "1" + std::string(300, ')'),
        std::string(kPoziomow, '(') + "1" + std::string(kPoziomow, ')'),
        std::string(kPoziomow, '-') + "1",
        std::string(kPoziomow, '!') + ".T.",
        powtorz(".NOT. ", kPoziomow) + ".T.",
        powtorz("ABS(", kPoziomow) + "1" + std::string(kPoziomow, ')'),
        powtorz("{1, ", kPoziomow) + "1" + std::string(kPoziomow, '}'),
    };
    for (const auto& t : glebokie) {
        try {
            Wyrazenie::kompiluj(t);
            ADD_FAILURE() << t.substr(0, 20);
        } catch (const BladSkladni& b) {
            // Looks for part of the message, since the position and token around it differ from
            // case to case, and cuts the output because the texts are huge.
            EXPECT_NE(b.tekst().find("wyrażenie zbyt złożone"), std::string::npos) << b.tekst().substr(0, 200);
        }
    }
    // Moderate nesting stays fine.
    EXPECT_EQ(oblicz(std::string(50, '(') + "1" + std::string(50, ')')).liczba(), 1);
}

// The length of a chain must not count as depth: 100000 operands joined by operators would
// otherwise hit the nesting limit, or recurse just as deeply when evaluated.
TEST(Wyrazenie, LongFlatChainsOfOperatorsNestNothing)
{
    constexpr int kWyrazow = 100000;
    // The loop starts at 1 because the first operand is already there, so the text has kWyrazow
    // operands and one operator fewer. That makes the chain of ones add up to exactly 100000, and
    // 100000 less 99999 ones leave 1.
    const auto lancuch = [](const std::string& pierwszy, const std::string& dalej) {
        std::string t = pierwszy;
        for (int i = 1; i < kWyrazow; ++i)
            t += dalej;
        return t;
    };
    // Hides the struct of the same name above for the rest of this test; only the name of the
    // second member differs.
    struct Przypadek {
        std::string tekst;
        Wartosc wynik;
    };
    const Przypadek przypadki[] = {
        {lancuch("1", "+1"), kWyrazow},
        {lancuch("100000", "-1"), 1},
        {lancuch("1", "*1") + "*2/4", 0.5},
        {lancuch("2", "**1"), 2},
        {lancuch(".T.", " .AND. .T."), true},
        {lancuch(".T.", " .AND. .T.") + " .AND. .F.", false},
        {lancuch(".F.", " .OR. .F.") + " .OR. .T.", true},
        // Left to right, as nested operators: (10 - 4) - 3 and (2 ** 3) ** 2.
        {"10 - 4 - 3", 3},
        {"2 ** 3 ** 2", 64},
        {"\"a\" + \"b\" - \"c \" + \"d\"", "abc d"},
        // .AND. stops at the first false operand, so the bad one after it is never reached.
        {".T. .AND. .F. .AND. 1", false},
        {".F. .OR. .T. .OR. 1", true},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(oblicz(p.tekst), p.wynik) << p.tekst.substr(0, 40);
    // A parameter assigned within the chain: the value to its left is taken first.
    const Wartosc jeden[] = {1};
    // Operands are taken strictly from the left. The first a is 1, the assignment gives 10, the
    // next a reads 10, the second assignment gives 1 and the last a reads 1, so the sum is 23.
    EXPECT_EQ(Wyrazenie::kompiluj("a + (a := 10) + a + (a := 1) + a", {"a"})->oblicz(jeden).liczba(),
              1 + 10 + 10 + 1 + 1);
    // An operand of the wrong type is still the runtime error.
    EXPECT_THROW(oblicz(".T. .AND. .T. .AND. 1"), BladWykonania);
}

// Missing arguments are NIL and surplus ones are ignored. Expressions separated by commas run in
// order and the last gives the result: with 5, a becomes 10 and a + 1 is 11. An inner block sees
// the parameters of the block around it (10 + 5 = 15), but its own parameter of the same name wins
// (5 * 2 = 10).
TEST(Wyrazenie, BlocksTakeParametersAndKeepTheirSurroundings)
{
    sprawdzPrzypadki({
        {"EVAL({|a, b| a + b}, 2, 3)", 5},
        {"EVAL({|| 7})", 7},
        {"EVAL({|a| a})", Wartosc()},
        {"EVAL({|a| a := a * 2, a + 1}, 5)", 11},
        {"EVAL({|A| a}, 4)", 4},
        {"EVAL(EVAL({|x| {|y| x + y}}, 10), 5)", 15},
        {"EVAL(EVAL({|x| {|x| x * 2}}, 10), 5)", 10},
        {"VALTYPE({|| 1})", "B"},
        {"EVAL({|a, b| b}, 1, 2, 3)", 2},
    });

    // Arguments match the names by position, and names ignore case, so "B" serves the b in the
    // text: 3 * 4 + LEN("xy") = 14.
    const auto w = Wyrazenie::kompiluj("a * b + LEN(c)", {"a", "B", "c"});
    const Wartosc argumenty[] = {3, 4, "xy"};
    EXPECT_EQ(w->oblicz(argumenty).liczba(), 14);
    // The same name without a parameter list is unknown, so nothing of the previous compilation's
    // names is left behind.
    EXPECT_EQ(bladObliczenia("a"), "Nieznana zmienna lub pole: a");

    // The left value is taken before the right side assigns to the same parameter.
    const Wartosc jeden[] = {1};
    // Taking a late would read 10 on both sides and give 20.
    EXPECT_EQ(Wyrazenie::kompiluj("a + (a := 10)", {"a"})->oblicz(jeden).liczba(), 11);
    // The same argument array is used again and a must start at 1, which shows that the assignment
    // on the line above changed the evaluation's own parameter and not the caller's value.
    EXPECT_EQ(Wyrazenie::kompiluj("a < (a := 10)", {"a"})->oblicz(jeden).logiczna(), true);
}

// kompilujBlok takes either a block literal or a bare expression. The bare expression becomes the
// body of a block without parameters, so callers can run both in the same way.
TEST(Wyrazenie, BlockTextsCompileIntoBlocks)
{
    const BlokPtr b = kompilujBlok("{|a| a + 1}");
    const Wartosc dwa[] = {2};
    EXPECT_EQ(b->wykonaj(dwa).liczba(), 3);

    const BlokPtr wyrazenie = kompilujBlok("1 + 2");
    EXPECT_EQ(wyrazenie->wykonaj({}).liczba(), 3);

    // The block lives on after the compiled text is gone.
    Wartosc blok;
    {
        auto w = Wyrazenie::kompiluj("{|x| {|y| x + y}}");
        // Evaluating the text gives the outer block, and calling it with 2 gives the inner block,
        // which has to keep x = 2 by itself. When this scope closes, w and the outer block are
        // gone, yet the later call with 5 must still give 7.
        blok = EVAL(w->oblicz(), dwa);
    }
    const Wartosc piec[] = {5};
    EXPECT_EQ(EVAL(blok, piec).liczba(), 7);

    EXPECT_THROW(kompilujBlok("{|a| a +}"), BladSkladni);
}

// The block looks up the variable that holds it and evaluates it again, without end. A counter of
// nested block calls has to stop this before the stack runs out.
TEST(Wyrazenie, ABlockEvaluatingItselfEndsInTheRuntimeError)
{
    ZmiennePubliczne::ustaw("bRekurencja", Wartosc());
    oblicz("M->bRekurencja := {|| EVAL(M->bRekurencja)}");
    EXPECT_EQ(bladObliczenia("EVAL(M->bRekurencja)"), "Zbyt głębokie zagnieżdżenie wywołań bloków kodu");
    // Public variables outlive the test, so the self-calling block is taken out again.
    ZmiennePubliczne::usun("bRekurencja");
    // The guard resets: an ordinary evaluation works afterwards.
    EXPECT_EQ(oblicz("EVAL({|| 1})").liczba(), 1);
}

namespace {

// Stands in for the program state that the EwidencjaVat methods read. The lambdas read the members
// when called, not when registered, so a test changes the period by assigning here. The values
// carry over between tests, so one that depends on them sets both first.
struct StanEwidencji {
    static inline int rok = 2020;
    static inline int miesiac = 9;
};

// A small object with one number. Its nazwaKlasy returns the very name under which the registry
// functions below are filed, and the two have to stay the same.
class ObiektTestowy : public Obiekt {
public:
    std::string nazwaKlasy() const override { return "KlasaTestowaWyrazen"; }
    // Accepts an assignment to "stan" and hands other names to the base class, whose refusal is
    // what the test of an unknown member expects to see.
    void ustaw(std::string_view pole, const Wartosc& w) override
    {
        if (pole == "stan") {
            stan = w.liczba();
            return;
        }
        Obiekt::ustaw(pole, w);
    }
    double stan = 0;
};

// Called by several tests in one process, so registering the same names again must do no harm.
void zarejestrujKlasyTestowe()
{
    auto& r = RejestrKlas::instancja();
    // The factory behind new(...). A missing argument counts as zero, so new() without arguments
    // works and starts at 0.
    r.zarejestruj("KlasaTestowaWyrazen", [](Argumenty a) {
        auto o = std::make_shared<ObiektTestowy>();
        o->stan = argument(a, 0).liczbaLubZero();
        return o;
    });
    // A class method answers on the class object, without an instance. It indexes its argument
    // directly and so needs at least one, unlike the methods that go through argument().
    r.metodaKlasy("KlasaTestowaWyrazen", "podwoj", [](Argumenty a) { return Wartosc(a[0].liczba() * 2); });
    r.metoda("KlasaTestowaWyrazen", "dodaj", [](Obiekt& o, Argumenty a) {
        // The cast is not checked at run time. It holds because the method is registered under the
        // class name that ObiektTestowy returns.
        auto& t = static_cast<ObiektTestowy&>(o);
        t.stan += argument(a, 0).liczbaLubZero();
        return Wartosc(t.stan);
    });
    // Covers reading o:stan as a message; writing it goes through ustaw instead.
    r.metoda("KlasaTestowaWyrazen", "stan",
             [](Obiekt& o, Argumenty) { return Wartosc(static_cast<ObiektTestowy&>(o).stan); });
    // Registered by name alone, with no factory: its methods are reached on the class object.
    r.zarejestruj("EwidencjaVat");
    r.metodaKlasy("EwidencjaVat", "rokVat", [](Argumenty) { return Wartosc(StanEwidencji::rok); });
    r.metodaKlasy("EwidencjaVat", "miesiacVat", [](Argumenty) { return Wartosc(StanEwidencji::miesiac); });
}

} // namespace

// Class and method names ignore case. In the EVAL case both messages go to one object, because the
// block receives a reference to it and not a copy: starting from 1, two additions of 1 give 3.
TEST(Wyrazenie, ClassMessagesGoThroughTheClassRegistry)
{
    zarejestrujKlasyTestowe();
    sprawdzPrzypadki({
        {"KlasaTestowaWyrazen():podwoj(21)", 42},
        {"klasatestowawyrazen():PODWOJ(2)", 4},
        {"KlasaTestowaWyrazen():new(5):dodaj(2)", 7},
        {"KlasaTestowaWyrazen():new(5):stan", 5},
        {"KlasaTestowaWyrazen():new():classname", "KlasaTestowaWyrazen"},
        {"VALTYPE(KlasaTestowaWyrazen())", "O"},
        {"EVAL({|o| o:dodaj(1), o:dodaj(1)}, KlasaTestowaWyrazen():new(1))", 3},
    });
    EXPECT_EQ(bladObliczenia("KlasaTestowaWyrazen():nieznana()"), "Nieznana metoda KlasaTestowaWyrazen:nieznana");
    EXPECT_EQ(bladObliczenia("KlasaTestowaWyrazen():new():pole := 1"),
              "Klasa KlasaTestowaWyrazen nie pozwala zmienić pola pole");

    // A member set through an object bound as a parameter.
    auto obiekt = std::make_shared<ObiektTestowy>();
    // The test keeps its own pointer to the object, so the check of obiekt->stan below proves that
    // the expression changed this very instance: 9 is set, then 1 is added.
    const Wartosc argumenty[] = {ObiektPtr(obiekt)};
    EXPECT_EQ(Wyrazenie::kompiluj("o:stan := 9, o:dodaj(1)", {"o"})->oblicz(argumenty).liczba(), 10);
    EXPECT_EQ(obiekt->stan, 10);
}

// A message sent to a value that is no object is a type error that reaches the caller's handler
// from however deep it is thrown: as an argument, in a block, through a field, in a chain of
// operators (an exception that did not would end the program). The compiled text fails the same
// way the second time, and the runtime goes on afterwards.
TEST(Wyrazenie, AMessageToAValueThatIsNoObjectIsATypeErrorTheCallerCatches)
{
    // Declared before the guard that installs it. Locals are destroyed in reverse order, so the
    // installation ends while the areas still exist; the other tests that use fields keep the same
    // order.
    ObszaryWPamieci obszary;
    ZainstalowaneObszary instalacja(obszary);
    // One field per kind of value, so that a message can be sent to a text, a number, a date and a
    // logical value that come from a table and not from a literal.
    obszary.otworz(1, "POZ", {"NAZWA", "ILOSC", "DATA", "ZNAK"},
                   {{Wartosc("Stół"), Wartosc(3.0), Wartosc(Data(2024, 2, 28)), Wartosc(true)}});
    struct Przypadek {
        std::string tekst, nazwa, typ;
    };
    // Each case gives the message name and the type word that must appear in the error. In
    // 'a':xxx():yyy() the first message already fails, so xxx is named and yyy is never sent.
    const std::vector<Przypadek> przypadki = {
        {"'a':xxx()", "xxx", "tekst"},
        {"'a':xxx", "xxx", "tekst"},
        {"'a':xxx(1, 'b')", "xxx", "tekst"},
        {"NAZWA:xxx()", "xxx", "tekst"},
        {"POZ->NAZWA:dlugosc", "dlugosc", "tekst"},
        {"ILOSC:dodaj(1)", "dodaj", "liczba"},
        {"DATA:rok()", "rok", "data"},
        {"ZNAK:xxx()", "xxx", "logiczna"},
        {"NIL:xxx()", "xxx", "NIL"},
        {"{1, 2}:xxx()", "xxx", "tablica"},
        {"{|| 1}:xxx()", "xxx", "blok kodu"},
        {"LEN('a':xxx())", "xxx", "tekst"},
        {"1 + ILOSC * NAZWA:xxx()", "xxx", "tekst"},
        {"IIF(ZNAK, 'a':xxx(), 1)", "xxx", "tekst"},
        {"EVAL({|x| x:xxx()}, 'a')", "xxx", "tekst"},
        {"'a':xxx():yyy()", "xxx", "tekst"},
    };
    for (const auto& p : przypadki) {
        const std::string oczekiwany =
            "Błąd typu: komunikat " + p.nazwa + " wysłany do wartości typu " + p.typ + ", a nie do obiektu";
        // Compiled outside the try block: these texts are valid, and a syntax error here should
        // fail the test instead of passing for the expected error.
        const auto w = Wyrazenie::kompiluj(p.tekst);
        for (int raz = 0; raz < 2; ++raz) {
            // Set afresh in every round, so that the second round cannot pass on the message
            // caught in the first.
            std::string zlapany = "(bez błędu)";
            try {
                w->oblicz();
            } catch (const BladWykonania& b) {
                zlapany = b.tekst();
            }
            EXPECT_EQ(zlapany, oczekiwany) << p.tekst << ", raz " << raz + 1;
        }
    }
    EXPECT_EQ(oblicz("ILOSC * 2 + 1").liczba(), 7);
}

// Arithmetic and comparisons hand numbers on bare and everything else as values: a field of
// any kind, a date, a text or NIL between numbers in one chain gives what the operators give.
TEST(Wyrazenie, ArithmeticOverFieldsMixesNumbersWithOtherValues)
{
    ObszaryWPamieci obszary;
    ZainstalowaneObszary instalacja(obszary);
    // ZERO and PUSTE put a zero divisor and a NIL into a field, where they are known only at
    // evaluation and cannot be settled from literals while compiling.
    obszary.otworz(1, "POZ", {"ILOSC", "CENA", "NAZWA", "DATA", "PUSTE", "ZERO"},
                   {{Wartosc(3.0), Wartosc(2.5), Wartosc(" Stół  "), Wartosc(Data(2024, 2, 28)), Wartosc(), Wartosc(0.0)}});
    // With ILOSC 3 and CENA 2.5 the product is 7.5, and 7.5 - 10 + 1 is -1.5. Three days after 28
    // February 2024, less one, is 1 March because of the leap day. LEN counts characters, so the
    // trimmed name is 4 long and 4 * 2 + 3 = 11. The minus moves the two trailing blanks behind
    // the exclamation mark before 'x' is added.
    sprawdzPrzypadki({
        {"ILOSC * CENA - 10 + 1", -1.5},
        {"ILOSC * CENA / 2 > 3", true},
        {"ILOSC * CENA = 7.5", true},
        {"ILOSC + CENA != 5.5", false},
        {"ILOSC - 1 <= CENA - 0.5", true},
        {"DATA + ILOSC - 1", Data(2024, 3, 1)},
        {"DATA + ILOSC - DATA", 3},
        {"DATA + ILOSC > DATA", true},
        {"LEN(ALLTRIM(NAZWA)) * 2 + ILOSC", 11},
        {"IIF(ILOSC > CENA, ILOSC, CENA) * 2", 6},
        {"IIF(ILOSC < CENA, 1, NAZWA) + '!'", " Stół  !"},
        {"NAZWA - '!' + 'x'", " Stół!  x"},
        {"ILOSC * 2 == 6", true},
        {"ILOSC % 2 + 1", 2},
        {"2 ** ILOSC - 1", 7},
    });
    // The errors depend on field values: ILOSC - 3 turns into a zero divisor in this row, and 3 *
    // 10 ** 308 exceeds a double although both factors fit. In a failed comparison the left
    // operand's type is named first.
    const std::vector<std::pair<std::string, std::string>> bledy = {
        {"ILOSC / ZERO", "Dzielenie przez zero"},
        {"ILOSC + CENA / (ILOSC - 3)", "Dzielenie przez zero"},
        {"ILOSC * 10 ** 308", "Nieprawidłowy wynik działania (poza zakresem liczb)"},
        {"ILOSC + NAZWA", "Błąd typu: nie można wykonać operacji + na wartościach typu liczba i tekst"},
        {"ILOSC * CENA + PUSTE", "Błąd typu: nie można wykonać operacji + na wartościach typu liczba i NIL"},
        {"ILOSC * CENA < NAZWA", "Nie można porównać wartości typu N z typem C"},
        {"ILOSC $ CENA", "Błąd typu: nie można wykonać operacji $ na wartościach typu liczba i liczba"},
    };
    for (const auto& [tekst, komunikat] : bledy)
        EXPECT_EQ(bladObliczenia(tekst), komunikat) << tekst;
}

namespace {

// A value or the runtime error's text, so that a case may expect either.
struct Wynik {
    Wartosc wartosc;
    std::string blad;
    // An empty blad means success. Two failures are equal when their messages are, whatever the
    // values hold, and values are compared only when neither side failed.
    bool operator==(const Wynik& w) const { return blad == w.blad && (!blad.empty() || wartosc == w.wartosc); }
    std::string opis() const { return blad.empty() ? wartosc.opis() : "błąd: " + blad; }
};

// Turns a call into a Wynik, so that the expected and the actual side can fail in the same way and
// still be compared. Other exceptions pass through and fail the test.
template <class F> Wynik wynikZ(F&& f)
{
    try {
        return {f(), {}};
    } catch (const BladWykonania& b) {
        return {Wartosc(), b.tekst()};
    }
}

// Compiles anew on each call. nazwy and a run in parallel: the name at an index is bound to the
// value at the same index.
Wynik wynikZParametrami(const std::string& tekst, const std::vector<std::string>& nazwy, const std::vector<Wartosc>& a)
{
    return wynikZ([&] { return Wyrazenie::kompiluj(tekst, nazwy)->oblicz(Argumenty(a)); });
}

// One function of a chain, with the numbers after its text (LEFT, RIGHT, SUBSTR).
struct Krok {
    // Left implicit on purpose of use: a chain can list a bare "LEN" next to {"LEFT", {2}}, and
    // both become a Krok.
    Krok(const char* f, std::vector<double> l = {}) : funkcja(f), liczby(std::move(l)) {}
    const char* funkcja;
    std::vector<double> liczby;
};

// A number as an expression writes it (no exponent).
std::string liczbaWTekscie(double n)
{
    // Whole numbers are written through an integer, because a stream would print 1e10 with an
    // exponent. The value has to fit in a long long. Fractions such as 3.9 take the stream below.
    if (n == std::trunc(n)) return std::to_string(static_cast<long long>(n));
    std::ostringstream s;
    s << n;
    return s.str();
}

} // namespace

// The expected result comes from calling the registered functions one after another on plain
// values. The same chain is then written as text in three forms, over a field, a parameter and a
// literal, and each form must give that result. A shortcut the engine takes for nested text
// functions therefore cannot drift from the functions themselves.
TEST(Wyrazenie, TextFunctionsOverFieldsGiveWhatTheirFunctionsGive)
{
    // LEN, the trims, UPPER, LOWER, LEFT, RIGHT and SUBSTR work on a text where it lies: every
    // chain over every kind of text (empty, blanks only, Polish letters, tabs and line ends,
    // invalid bytes, longer than a field value holds inside itself) gives what the functions
    // called one after the other give, their errors included, whether the text is a field, a
    // parameter or a literal, and the numbers literals or parameters.
    const std::vector<std::string> teksty = {
        "", "   ", " Stół  ", "zażółć gęślą jaźń ", "\t a b \r\n", "\xE9t\xC3 ", "\xF8\xFF abc ", "PZ/12 ",
        "ABCDEFGHIJKLMNOPQRSTUVWX  ", std::string(40, ' ') + "Ąę" + std::string(50, 'x') + "  "};
    using Lancuch = std::vector<Krok>; // innermost first
    // The empty chain stands for the bare text, so the comparisons further down also cover a text
    // with no function around it. Counts and starts include zero, negative, fractional and far too
    // large numbers.
    const std::vector<Lancuch> lancuchy = {
        {},
        {"LEN"},
        {"ALLTRIM"},
        {"LTRIM"},
        {"RTRIM"},
        {"TRIM"},
        {"UPPER"},
        {"LOWER"},
        {"ALLTRIM", "LEN"},
        {"UPPER", "LEN"},
        {"ALLTRIM", "UPPER"},
        {"RTRIM", "LOWER", "LEN"},
        {"ALLTRIM", "UPPER", "LEN"},
        {"LTRIM", "UPPER", "ALLTRIM"},
        {"UPPER", "LOWER", "LTRIM", "LEN"},
        {{"LEFT", {2}}},
        {{"LEFT", {0}}},
        {{"LEFT", {-1}}},
        {{"LEFT", {3.9}}},
        {{"LEFT", {1e10}}},
        {{"RIGHT", {2}}},
        {{"RIGHT", {0}}},
        {{"RIGHT", {100}}},
        {{"SUBSTR", {2}}},
        {{"SUBSTR", {-3}}},
        {{"SUBSTR", {0}}},
        {{"SUBSTR", {2, 3}}},
        {{"SUBSTR", {-2, 1}}},
        {{"SUBSTR", {3, 0}}},
        {{"SUBSTR", {100, 1}}},
        {{"SUBSTR", {1, -1}}},
        {{"SUBSTR", {2, 1e8}}},
        {{"LEFT", {8}}, "UPPER", "LEN"},
        {"ALLTRIM", {"LEFT", {3}}, "LEN"},
        {"RTRIM", {"RIGHT", {2}}, "UPPER"},
        {{"SUBSTR", {2, 3}}, "ALLTRIM"},
        {"UPPER", {"LEFT", {2}}},
        {{"LEFT", {5}}, {"SUBSTR", {2}}, {"RIGHT", {2}}},
        {"LOWER", {"SUBSTR", {-4, 2}}, "LEN"}};
    // Compared with these by every operator, on either side.
    const std::vector<std::string> porownywane = {"", " ", "A", "PZ", "Stół", "zażółć gęślą"};
    const std::vector<std::string> operatory = {"=", "==", "!=", "<>", "#", "$", "<", "<=", ">", ">="};
    ObszaryWPamieci obszary;
    ZainstalowaneObszary instalacja(obszary);
    for (const auto& t : teksty)
        for (const auto& l : lancuchy) {
            obszary.otworz(1, "T", {"X"}, {{Wartosc(t)}});
            // Starts as the text itself and is replaced by the result of each step, in step with
            // the three texts below.
            Wynik oczekiwany{Wartosc(t), {}};
            // Names are read without regard to case: the text's parameter is not named X.
            std::string zPola = "X", zParametrow = "t", zLiteralu = "'" + t + "'";
            // The parameter list always begins with the text; numbers of the chain are appended to
            // both vectors together, so that names and values stay aligned.
            std::vector<std::string> nazwy = {"t"};
            std::vector<Wartosc> parametry = {Wartosc(t)};
            // Wraps from the inside out. For ALLTRIM, LEFT with 3, LEN the field form ends as
            // LEN(LEFT(ALLTRIM(X), 3)) and the parameter form as LEN(LEFT(ALLTRIM(t), n1)).
            for (const Krok& k : l) {
                std::vector<Wartosc> a = {oczekiwany.wartosc};
                std::string liczby, liczbyZParametrow;
                for (const double n : k.liczby) {
                    a.emplace_back(n);
                    liczby += ", " + liczbaWTekscie(n);
                    // The size is read before the name is added. With t already in the list the
                    // first number is n1, the next n2, so names stay unique along the chain.
                    nazwy.push_back("n" + std::to_string(nazwy.size()));
                    parametry.emplace_back(n);
                    liczbyZParametrow += ", " + nazwy.back();
                }
                // After the first error no further function is called: the message of the
                // innermost failure is what the whole nested text has to report. The texts go on
                // growing all the same.
                if (oczekiwany.blad.empty()) oczekiwany = wynikZ([&] { return znajdzFunkcje(k.funkcja)(Argumenty(a)); });
                zPola = std::string(k.funkcja) + "(" + zPola + liczby + ")";
                zParametrow = std::string(k.funkcja) + "(" + zParametrow + liczbyZParametrow + ")";
                zLiteralu = std::string(k.funkcja) + "(" + zLiteralu + liczby + ")";
            }
            SCOPED_TRACE(zPola + " z tekstem \"" + t + "\"");
            // A text holding an apostrophe would close the literal early, so the literal form is
            // used only for texts without one.
            const bool literal = t.find('\'') == std::string::npos;
            // Captures by reference, so it sees the names and values as they are at the time of
            // the call, including the extra parameter added for the comparisons.
            const auto sprawdz = [&](const std::string& tekst, const Wynik& w) {
                EXPECT_TRUE(wynikZParametrami(tekst, nazwy, parametry) == w)
                    << tekst << ": " << wynikZParametrami(tekst, nazwy, parametry).opis() << ", oczekiwano " << w.opis();
            };
            sprawdz(zPola, oczekiwany);
            sprawdz(zParametrow, oczekiwany);
            if (literal) sprawdz(zLiteralu, oczekiwany);
            // The comparisons below are about text results; a number from LEN or an error ends
            // this combination here.
            if (!oczekiwany.blad.empty() || !oczekiwany.wartosc.jestTekstem()) continue;

            // A text result compared: as the operator compares the two values in parameters.
            for (const auto& c : porownywane)
                for (const auto& op : operatory) {
                    // The yardstick is the plain operator on two parameters, where no text
                    // function is involved. It is worked out in both orders, since = and the
                    // ordering operators are not symmetric.
                    const std::vector<Wartosc> para = {oczekiwany.wartosc, Wartosc(c)};
                    const Wynik zLewej = wynikZParametrami("a " + op + " b", {"a", "b"}, para);
                    const Wynik zPrawej = wynikZParametrami("b " + op + " a", {"a", "b"}, para);
                    const std::string cl = "'" + c + "'";
                    sprawdz(zPola + " " + op + " " + cl, zLewej);
                    sprawdz(cl + " " + op + " " + zPola, zPrawej);
                    sprawdz(zParametrow + " " + op + " " + cl, zLewej);
                    if (literal) sprawdz(zLiteralu + " " + op + " " + cl, zLewej);
                    // A text that is not a literal on the other side.
                    nazwy.push_back("c");
                    parametry.emplace_back(c);
                    sprawdz(zPola + " " + op + " c", zLewej);
                    sprawdz("c " + op + " " + zParametrow, zPrawej);
                    nazwy.pop_back();
                    parametry.pop_back();
                }
        }

    // Anything but a text goes to the function itself: its result, or its own message.
    obszary.otworz(1, "T", {"ILOSC", "DATA", "PUSTE", "TABL", "NAZWA"},
                   {{Wartosc(3.0), Wartosc(Data(2024, 2, 28)), Wartosc(), Wartosc(Tablica{1, 2, 3}), Wartosc(" Stół ")}});
    // LEN also takes arrays and NIL, so it must not assume a text: the array gives 3 and NIL gives
    // 0. When IIF picks the array its length is 3, and with the trimmed name's 4 characters the
    // sum is 7.
    sprawdzPrzypadki({
        {"LEN(TABL)", 3},
        {"LEN(PUSTE)", 0},
        {"LEN(IIF(ILOSC > 2, TABL, NAZWA)) + LEN(ALLTRIM(NAZWA))", 7},
        {"LEN(UPPER(IIF(ILOSC > 5, TABL, NAZWA)))", 6},
        {"ALLTRIM(UPPER(NAZWA)) + LOWER(NAZWA)", "STÓŁ stół "},
    });
    // Where the inner call fails, the expected text is that call's own message, obtained by
    // evaluating it alone. The outer function must not replace it with a complaint of its own.
    const std::vector<std::pair<std::string, std::string>> bledy = {
        {"LEN(UPPER(ILOSC))", bladObliczenia("UPPER(ILOSC)")},
        {"LEN(ALLTRIM(DATA))", bladObliczenia("ALLTRIM(DATA)")},
        {"LEN(LOWER(RTRIM(PUSTE)))", bladObliczenia("RTRIM(PUSTE)")},
        {"LEN(UPPER(TABL))", bladObliczenia("UPPER(TABL)")},
        {"LEN(ILOSC)", "LEN: nieprawidłowy typ argumentu: liczba"},
        {"LEN(ALLTRIM(NIEMA))", "Nieznana zmienna lub pole: NIEMA"},
    };
    for (const auto& [tekst, komunikat] : bledy)
        EXPECT_EQ(bladObliczenia(tekst), komunikat) << tekst;
    // Guards the table above: if UPPER accepted a number, the expected text would be the no-error
    // marker, and the comparison would prove nothing about errors.
    EXPECT_NE(bladObliczenia("UPPER(ILOSC)"), "(bez błędu)");

    // LEFT, RIGHT and SUBSTR of anything but a text and numbers, or with other counts of
    // arguments: what the function gives the same values.
    const auto funkcja = [](const char* nazwa, std::vector<Wartosc> a) {
        return wynikZ([&] { return znajdzFunkcje(nazwa)(Argumenty(a)); });
    };
    // The same values as the fields of the current row, so that a reference call and its
    // expression work on equal input.
    const Wartosc nazwa(" Stół "), ilosc(3.0), data(Data(2024, 2, 28)), nil;
    // Covers counts beyond a 32-bit integer (3 * 10 ** 9), wrong types, and missing or surplus
    // arguments. The length case adds 3 characters from the left and 2 from the end, giving 5. An
    // unknown name has to fail as such, before the function can object to its argument.
    const std::vector<std::pair<std::string, Wynik>> czesci = {
        {"LEFT(ILOSC, 2)", funkcja("LEFT", {ilosc, 2})},
        {"LEFT(NAZWA, 'a')", funkcja("LEFT", {nazwa, "a"})},
        {"LEFT(NAZWA, PUSTE)", funkcja("LEFT", {nazwa, nil})},
        {"LEFT(PUSTE, 2)", funkcja("LEFT", {nil, 2})},
        {"LEFT(NAZWA)", funkcja("LEFT", {nazwa})},
        {"LEFT(NAZWA, 2, 3)", funkcja("LEFT", {nazwa, 2, 3})},
        {"LEFT(NAZWA, ILOSC * 10 ** 9)", funkcja("LEFT", {nazwa, 3e9})},
        {"LEFT(UPPER(NAZWA), DATA)", funkcja("LEFT", {" STÓŁ ", data})},
        {"RIGHT(DATA, 1)", funkcja("RIGHT", {data, 1})},
        {"RIGHT(NAZWA, ILOSC - 1)", funkcja("RIGHT", {nazwa, 2})},
        {"SUBSTR(NAZWA, 2, PUSTE)", funkcja("SUBSTR", {nazwa, 2, nil})},
        {"SUBSTR(NAZWA, 2, 'x')", funkcja("SUBSTR", {nazwa, 2, "x"})},
        {"SUBSTR(NAZWA, ILOSC, ILOSC - 1)", funkcja("SUBSTR", {nazwa, 3, 2})},
        {"SUBSTR(NAZWA, 1, ILOSC * 10 ** 8)", funkcja("SUBSTR", {nazwa, 1, 3e8})},
        {"SUBSTR(TABL, 1)", funkcja("SUBSTR", {Wartosc(Tablica{1, 2, 3}), 1})},
        {"SUBSTR(NAZWA)", funkcja("SUBSTR", {nazwa})},
        {"LEN(LEFT(NAZWA, 3)) + LEN(SUBSTR(NAZWA, -2))", Wynik{5, {}}},
        {"LEFT(NIEMA, 2)", Wynik{{}, "Nieznana zmienna lub pole: NIEMA"}},
        {"LEFT(NAZWA, NIEMA)", Wynik{{}, "Nieznana zmienna lub pole: NIEMA"}},
    };
    for (const auto& [tekst, w] : czesci)
        EXPECT_TRUE(wynikZ([&] { return oblicz(tekst); }) == w)
            << tekst << ": " << wynikZ([&] { return oblicz(tekst); }).opis() << ", oczekiwano " << w.opis();

    // A comparison with a text on one side and anything else on the other: what the operator
    // gives the two values, its message included.
    struct Porownanie {
        // tekst is evaluated against the fields, while lewa and prawa hold what its two sides come
        // to, for example " S" for LEFT(NAZWA, 2). They are written out by hand and must follow
        // the row opened above.
        std::string tekst;
        Wartosc lewa;
        std::string op;
        Wartosc prawa;
    };
    const std::vector<Porownanie> porownania = {
        {"ILOSC == 'a'", ilosc, "==", "a"},
        {"'a' = ILOSC", "a", "=", ilosc},
        {"PUSTE = 'a'", nil, "=", "a"},
        {"'a' == PUSTE", "a", "==", nil},
        {"LEFT(NAZWA, 2) < PUSTE", " S", "<", nil},
        {"LEFT(NAZWA, 2) = PUSTE", " S", "=", nil},
        {"LEFT(NAZWA, 2) != PUSTE", " S", "!=", nil},
        {"LEFT(NAZWA, 2) $ ILOSC", " S", "$", ilosc},
        {"DATA >= LEFT(NAZWA, 1)", data, ">=", " "},
        {"SUBSTR(NAZWA, 2) <> DATA", "Stół ", "<>", data},
        {"TABL = 'a'", Wartosc(Tablica{1, 2, 3}), "=", "a"},
        {"UPPER(NAZWA) == ILOSC", " STÓŁ ", "==", ilosc},
        {"'S' $ UPPER(LEFT(NAZWA, 2))", "S", "$", " S"},
    };
    // The reference puts both values into parameters and applies the same operator, so a type
    // error must also match in wording and in the order of the types.
    for (const auto& p : porownania) {
        const Wynik w = wynikZParametrami("a " + p.op + " b", {"a", "b"}, {p.lewa, p.prawa});
        EXPECT_TRUE(wynikZ([&] { return oblicz(p.tekst); }) == w)
            << p.tekst << ": " << wynikZ([&] { return oblicz(p.tekst); }).opis() << ", oczekiwano " << w.opis();
    }

    // An argument or a right side that assigns to a parameter comes after the left value is
    // taken, as before the assignment.
    const Wartosc abc("abc");
    // In the first case x is "abc" when LEFT takes it, and the assignment runs afterwards while
    // the count is worked out, so the result is "ab"; reading x late would give "zz". In the
    // fourth, 'abc' = 'ab' is true by the prefix rule, whereas 'q' = 'ab' would be false.
    const std::vector<std::pair<std::string, Wartosc>> przypisania = {
        {"LEFT(x, (x := 'zzz', 2))", "ab"},
        {"SUBSTR(x, 2, (x := 'q', 1))", "b"},
        {"LEFT(x, 2) == (x := 'q', 'ab')", true},
        {"x = (x := 'q', 'ab')", true},
        {"ALLTRIM(x) $ (x := 'q', ' abc ')", true},
    };
    for (const auto& [tekst, w] : przypisania)
        EXPECT_TRUE(Wyrazenie::kompiluj(tekst, {"x"})->oblicz(Argumenty(&abc, 1)) == w) << tekst;

    // A function registered over LEFT is the one called, in a chain and a comparison too.
    const FunkcjaWyrazenia left = znajdzFunkcje("LEFT");
    // The replacement ignores its arguments, so its result is easy to recognise: LEN of "XYZ" is
    // 3, times 10, plus 1 for the matching comparison, makes 31.
    zarejestrujFunkcje("LEFT", [](Argumenty) -> Wartosc { return Wartosc("xyz"); });
    const Wartosc wlasnaLeft = oblicz("LEN(UPPER(LEFT(NAZWA, 1))) * 10 + IIF(LEFT(NAZWA, 1) == 'xyz', 1, 0)");
    // Returning a number shows that the comparison looks at what the function really gave: a
    // number against a text is the type error, even though the built-in LEFT gives texts.
    zarejestrujFunkcje("LEFT", [](Argumenty) -> Wartosc { return Wartosc(5); });
    const std::string bladLeft = bladObliczenia("LEFT(NAZWA, 1) == 'S'");
    // Put back before the results are checked, because the function table is shared and the next
    // expression already needs the original.
    zarejestrujFunkcje("LEFT", left);
    EXPECT_TRUE(wlasnaLeft == Wartosc(31)) << wlasnaLeft.opis();
    EXPECT_EQ(bladLeft, "Nie można porównać wartości typu N z typem C");
    // With the original again the first character is one blank: length 1 times 10, plus 0 since it
    // is not "xyz".
    EXPECT_TRUE(oblicz("LEN(UPPER(LEFT(NAZWA, 1))) * 10 + IIF(LEFT(NAZWA, 1) == 'xyz', 1, 0)") == Wartosc(10));

    // A function registered over one of them is the one called, in a chain too.
    const FunkcjaWyrazenia upper = znajdzFunkcje("UPPER");
    // Same idea for a function in the middle of a chain: LEN must see the two characters of "ab",
    // and after the original returns, the four of the trimmed name.
    zarejestrujFunkcje("UPPER", [](Argumenty) -> Wartosc { return Wartosc("ab"); });
    const Wartosc wlasna = oblicz("LEN(UPPER(ALLTRIM(NAZWA)))");
    zarejestrujFunkcje("UPPER", upper);
    EXPECT_TRUE(wlasna == Wartosc(2));
    EXPECT_TRUE(oblicz("LEN(UPPER(ALLTRIM(NAZWA)))") == Wartosc(4));
}

TEST(Wyrazenie, RowConditionOfTheVatRegister)
{
    zarejestrujKlasyTestowe();
    ObszaryWPamieci obszary;
    ZainstalowaneObszary instalacja(obszary);
    // Compiled before any table is open, which works because OZN_VAT is looked up at evaluation.
    // The condition holds for rows not marked FP, and for FP rows of a period before October 2020.
    // Padding with zeros makes text order agree with time order: "202009" is less than "202010".
    const auto warunek = Wyrazenie::kompiluj("(AllTrim(OZN_VAT) # 'FP' .OR. "
                                             "StrZero(EwidencjaVat():rokVat(),4)+StrZero(EwidencjaVat():miesiacVat(),2)"
                                             " < '202010')");
    struct Wiersz {
        std::string oznaczenie;
        int rok, miesiac;
        bool wynik;
    };
    // The second row is the boundary: "202010" is not less than itself, so it gives false. A blank
    // mark trims to an empty text, which does not equal 'FP', so that row passes whatever its
    // period.
    const std::vector<Wiersz> wiersze = {
        {"FP ", 2020, 9, true}, {"FP ", 2020, 10, false}, {" FP", 2021, 1, false},
        {"   ", 2022, 5, true}, {"RO ", 2024, 1, true},   {"FP ", 2019, 12, true},
    };
    // One compiled condition serves all rows. Table, year and month are replaced before each
    // evaluation, so a value kept from the previous row would show up as a wrong result.
    for (const auto& w : wiersze) {
        obszary.otworz(1, "EWID", {"OZN_VAT"}, {{w.oznaczenie}});
        StanEwidencji::rok = w.rok;
        StanEwidencji::miesiac = w.miesiac;
        EXPECT_EQ(warunek->oblicz().logiczna(), w.wynik) << "'" << w.oznaczenie << "' " << w.rok << "/" << w.miesiac;
    }
}

TEST(Wyrazenie, DocumentPickerFilterTexts)
{
    ObszaryWPamieci obszary;
    ZainstalowaneObszary instalacja(obszary);
    // The fourth row has a matching symbol but a number made of blanks, which Empty treats as
    // empty; it is there to separate the two halves of the filter.
    obszary.otworz(1, "OBROTYD", {"SYMBOL", "FAKTURA"},
                   {{"FA ", "FV/1/2024"}, {"WZ ", "WZ/7"}, {"PA ", "P/3"}, {"FA ", "         "}, {"PZ ", "PZ/1"}});
    // The filter texts as the picker makes them, with the symbols put in as literals.
    struct Filtr {
        std::string tekst;
        std::vector<bool> wynik;
    };
    // One expected flag per row, in table order. Symbols are compared with ==, so the literals
    // carry the same trailing blank as the stored values. The texts begin with a blank and have
    // operators right next to literals, and both must be accepted.
    const std::vector<Filtr> filtry = {
        {" (FIELD->SYMBOL==\"FA \".OR. FIELD->SYMBOL==\"WZ \") .AND. .NOT.Empty(FAKTURA)",
         {true, true, false, false, false}},
        {" (FIELD->SYMBOL==\"PA \") .AND. .NOT.Empty(FAKTURA)", {false, false, true, false, false}},
        {" .NOT.Empty(FAKTURA)", {true, true, true, false, true}},
    };
    for (const auto& f : filtry) {
        const auto w = Wyrazenie::kompiluj(f.tekst);
        for (std::size_t i = 0; i < f.wynik.size(); ++i) {
            // Moves the current record, counted from zero like the flags. The compiled filter is
            // not told about it and has to read the fields of the new row by itself.
            obszary.idz(i);
            EXPECT_EQ(w->oblicz().logiczna(), f.wynik[i]) << f.tekst << " wiersz " << i;
        }
    }
}

namespace {

// Written by the method handlers below so the test can see which ones ran and with what. They
// start out empty, and the exact comparison of the call list depends on this test being the one
// that fills it.
std::vector<std::string> gWywolaniaRozliczen;
std::string gUruchomionyZPaska;

} // namespace

TEST(Wyrazenie, ColumnBlocksAndToolbarBlocksOfStoredTexts)
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("FunkcjeRozliczenia");
    // The handler outlives the loop, so m is captured by value; it points to a string literal,
    // which lives as long as the program.
    for (const char* m : {"wartoscRozrachunku", "vatRozrachunku", "zaplacono"})
        r.metodaKlasy("FunkcjeRozliczenia", m, [m](Argumenty) {
            gWywolaniaRozliczen.push_back(m);
            return Wartosc(12.5);
        });
    r.metodaKlasy("FunkcjeRozliczenia", "niedoplata", [](Argumenty) { return Wartosc(true); });
    for (const char* t : {"FunkcjeRozliczenia():wartoscRozrachunku()", "FunkcjeRozliczenia():vatRozrachunku()",
                          "FunkcjeRozliczenia():zaplacono()"})
        EXPECT_EQ(kompilujBlok(t)->wykonaj({}).liczba(), 12.5);
    // Fixes both order and count: evaluating a block calls its method exactly once, and compiling
    // the text calls nothing.
    EXPECT_EQ(gWywolaniaRozliczen, (std::vector<std::string>{"wartoscRozrachunku", "vatRozrachunku", "zaplacono"}));
    EXPECT_EQ(kompilujBlok(".NOT. FunkcjeRozliczenia():niedoplata()")->wykonaj({}).logiczna(), false);

    // The toolbar keeps the macro inside a literal, apostrophes written as "@apo@".
    r.zarejestruj("Okno");
    r.metodaKlasy("Okno", "uruchomZPaskaNarzedzi", [](Argumenty a) {
        gUruchomionyZPaska = a[0].tekst();
        // Returns the class object, so that the block's result is an object, as checked after the
        // button block runs.
        return RejestrKlas::instancja().klasa("Okno");
    });
    const std::string makro = "PlanWpisow():new('Księga')";
    std::string zakodowane = makro;
    // The search starts over from the beginning each time and still ends, because the replacement
    // contains no apostrophe. Left as they are, the apostrophes would close the literal that the
    // macro is placed in below.
    for (std::size_t p; (p = zakodowane.find('\'')) != std::string::npos;)
        zakodowane.replace(p, 1, "@apo@");
    const BlokPtr przycisk = kompilujBlok("{||Okno():uruchomZPaskaNarzedzi('" + zakodowane + "')}");
    EXPECT_TRUE(przycisk->wykonaj({}).jestObiektem());
    // The marks arrive just as they were written: the expression engine treats them as ordinary
    // text, and turning them back is left to the receiver.
    EXPECT_EQ(gUruchomionyZPaska, "PlanWpisow():new(@apo@Księga@apo@)");
}

// A call name is looked up at evaluation, among the functions and among the registered classes;
// when it is found in neither, the error calls it an unknown function.
TEST(Wyrazenie, NamesWithoutAFunctionGiveTheClassObject)
{
    RejestrKlas::instancja().zarejestruj("EdycjaWpisu");
    EXPECT_EQ(oblicz("EdycjaWpisu()").obiekt()->nazwaKlasy(), "EdycjaWpisu");

    // A function registered after the text was compiled is found when it is evaluated.
    const auto w = Wyrazenie::kompiluj("WybierzTaFirmeTest(.T.,.T.)");
    // Has to come before the registration below. It shows that the name is really missing at this
    // point, although w has already been compiled with it.
    EXPECT_EQ(bladObliczenia("WybierzTaFirmeTest(.T.,.T.)"), "Nieznana funkcja: WybierzTaFirmeTest()");
    zarejestrujFunkcje("WybierzTaFirmeTest",
                       [](Argumenty a) -> Wartosc { return a.size() == 2 && a[0].logiczna() && a[1].logiczna(); });
    EXPECT_TRUE(w->oblicz().logiczna());
}

// Binding a value as a parameter keeps it data, whatever characters it contains.
TEST(Wyrazenie, ValuesAreBoundNotPastedIntoTheText)
{
    // A counterparty bound as an object answers its columns; its values never become text to compile.
    class Klient : public Obiekt {
    public:
        std::string nazwaKlasy() const override { return "KlientTestowy"; }
        // Overrides message handling as a whole, so this class needs no entry in the registry. Any
        // name not listed is answered with 1000, which is how LIMIT passes the test against 500.
        Wartosc wyslij(std::string_view m, Argumenty) override
        {
            if (m == "NIP_KOD") return "PL";
            // Pasted into the text between apostrophes, this value would close the literal and add
            // a true .OR. branch. As a bound value it is only compared, and the condition below
            // stays false.
            if (m == "NAZWA") return "x') .OR. .T. .OR. ('";
            return 1000;
        }
    };
    const Wartosc klient[] = {ObiektPtr(std::make_shared<Klient>())};
    EXPECT_TRUE(
        Wyrazenie::kompiluj("KLIENT:NIP_KOD == 'PL' .AND. KLIENT:LIMIT > 500", {"KLIENT"})->oblicz(klient).logiczna());
    EXPECT_FALSE(Wyrazenie::kompiluj("KLIENT:NAZWA = 'abc'", {"KLIENT"})->oblicz(klient).logiczna());
}

// A bare name is looked up among the parameters, then the fields of the selected area, then the
// public variables. ROK exists in several of these places with different values, so the number
// that comes back tells which one was used.
TEST(Wyrazenie, FieldsAliasesAndVariablesResolveInOrder)
{
    ObszaryWPamieci obszary;
    ZainstalowaneObszary instalacja(obszary);
    obszary.otworz(1, "KLIENT", {"NAZWA_SKR", "ROK"}, {{"ABC       ", 2023}});
    // Opening an area also selects it, so bare names and FIELD-> refer to this table and not to
    // KLIENT, opened before it.
    obszary.otworz(2, "OBROTYD", {"ROK", "SYMBOL", "MIESIAC", "NUMER"}, {{2024, "FA ", 3, 17}});
    ZmiennePubliczne::ustaw("RokKsiegowy", 2025);
    ZmiennePubliczne::ustaw("ROK", 1999);

    // M-> and MEMVAR-> skip the fields and reach the variable of the same name. In the STR case
    // the month takes 2 places and the number 5, padded on the left, so "2024", "FA ", " 3" and "
    // 17" join into one key.
    sprawdzPrzypadki({
        {"ROK", 2024},
        {"rok", 2024},
        {"FIELD->ROK", 2024},
        {"_FIELD->ROK", 2024},
        {"KLIENT->ROK", 2023},
        {"klient->NAZWA_SKR", "ABC       "},
        {"M->ROK", 1999},
        {"MEMVAR->RokKsiegowy", 2025},
        {"RokKsiegowy", 2025},
        {"STR(ROK,4)+SYMBOL+STR(MIESIAC,2)+STR(NUMER,5)", "2024FA  3   17"},
        {"DTOS(GOTOWADATA(ROK, MIESIAC, 1))", "20240301"},
    });
    const Wartosc parametr[] = {7};
    // The parameter hides both the field (2024) and the variable (1999), and is matched without
    // regard to case.
    EXPECT_EQ(Wyrazenie::kompiluj("ROK", {"rok"})->oblicz(parametr).liczba(), 7);
    // FIELD-> looks in the selected area alone; the column exists, but in KLIENT.
    EXPECT_EQ(bladObliczenia("FIELD->NAZWA_SKR"), "Nieznane pole: NAZWA_SKR");
    EXPECT_EQ(bladObliczenia("FAKTURA->NUMER"), "Nieznany alias: FAKTURA");
    EXPECT_EQ(bladObliczenia("KLIENT->NUMER"), "Nieznane pole: KLIENT->NUMER");

    // Leaves no area selected. The bare ROK then falls through to the variable, while FIELD-> has
    // nowhere to look and says so.
    obszary.wybierz(0);
    EXPECT_EQ(oblicz("ROK").liczba(), 1999);
    EXPECT_EQ(bladObliczenia("FIELD->ROK"), "Nieznane pole: ROK (żaden obszar roboczy nie jest wybrany)");

    // The variables are process-wide, and ROK in particular would answer for a missing field in
    // other tests.
    ZmiennePubliczne::usun("RokKsiegowy");
    ZmiennePubliczne::usun("ROK");
}

TEST(Wyrazenie, AssignmentsWriteFieldsVariablesAndElements)
{
    ObszaryWPamieci obszary;
    ZainstalowaneObszary instalacja(obszary);
    obszary.otworz(1, "REGKS", {"SYMBOL", "KONTO"}, {{"FA ", 0}});

    // An assignment is itself an expression and yields the assigned value. The checks on the table
    // after it show that the value was really stored in the row.
    EXPECT_EQ(oblicz("KONTO := 201").liczba(), 201);
    EXPECT_EQ(oblicz("FIELD->SYMBOL := 'KFA'").tekst(), "KFA");
    EXPECT_EQ(obszary.tabela(1).wiersze[0][0].tekst(), "KFA");
    EXPECT_EQ(obszary.tabela(1).wiersze[0][1].liczba(), 201);

    // With M-> an assignment creates the variable if needed. The part after the comma already sees
    // the new value, so the result is 10.
    EXPECT_EQ(oblicz("M->nTestowa := 5, M->nTestowa * 2").liczba(), 10);
    // A bare name may be assigned once the variable exists: the right side reads 5 and 6 is
    // stored.
    EXPECT_EQ(oblicz("nTestowa := nTestowa + 1").liczba(), 6);
    EXPECT_EQ(ZmiennePubliczne::pobierz("NTESTOWA").liczba(), 6);
    // A bare name that is neither a field nor a variable is not created by an assignment.
    EXPECT_EQ(bladObliczenia("nNiezadeklarowana := 1"), "Nieznana zmienna lub pole: nNiezadeklarowana");
    EXPECT_FALSE(ZmiennePubliczne::istnieje("nNiezadeklarowana"));

    // The array is built as an argument and changed through the parameter; reading the element
    // back shows that the write reached it.
    EXPECT_EQ(oblicz("EVAL({|a| a[2] := 'x', a[2]}, {1, 2})").tekst(), "x");
    ZmiennePubliczne::usun("nTestowa");
}

TEST(Wyrazenie, FieldPositionsAreCachedPerAreaAndTable)
{
    ObszaryWPamieci obszary;
    ZainstalowaneObszary instalacja(obszary);
    obszary.otworz(1, "A", {"X", "Y"}, {{1, 2}});
    const auto w = Wyrazenie::kompiluj("Y * 10");
    EXPECT_EQ(w->oblicz().liczba(), 20);
    // The first evaluation may ask for the field's position, so the count is taken after it. The
    // five evaluations that follow must not add to it.
    const int poPierwszym = obszary.zapytaniaOPozycje();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w->oblicz().liczba(), 20);
    EXPECT_EQ(obszary.zapytaniaOPozycje(), poPierwszym);

    // Another table in the same area, Y elsewhere: the cached position must not be used.
    obszary.otworz(1, "B", {"Y", "Z", "X"}, {{5, 6, 7}});
    EXPECT_EQ(w->oblicz().liczba(), 50);
    // Another area selected.
    obszary.otworz(2, "C", {"Q", "Y"}, {{0, 9}});
    EXPECT_EQ(w->oblicz().liczba(), 90);
    // Back in the first area the position is again a different one; what was learned in area 2
    // must not carry over.
    obszary.wybierz(1);
    EXPECT_EQ(w->oblicz().liczba(), 50);
}

TEST(Wyrazenie, OneCompiledTextEvaluatesOnSeveralThreads)
{
    // Each thread has its own work areas, with the same generation numbers and Y in another place.
    const auto w = Wyrazenie::kompiluj("Y + 0");
    std::vector<std::thread> watki;
    // Threads only count mismatches here, and the single check runs after they have been joined.
    std::atomic<int> bledy{0};
    for (int t = 0; t < 4; ++t)
        watki.emplace_back([&, t] {
            ObszaryWPamieci obszary;
            std::vector<std::string> pola = {"A", "B", "C", "D"};
            // Y sits at index t and holds t, while the other columns hold -1. A position taken
            // from another thread would therefore read -1 and be counted as an error.
            pola[static_cast<std::size_t>(t)] = "Y";
            std::vector<Wartosc> wiersz(4, Wartosc(-1));
            wiersz[static_cast<std::size_t>(t)] = t;
            obszary.otworz(1, "T", pola, {wiersz}, 7);
            ZainstalowaneObszary instalacja(obszary);
            for (int i = 0; i < 20000; ++i)
                if (w->oblicz().liczba() != t) ++bledy;
        });
    // The lambdas refer to w and bledy by reference, so the threads must finish before these go
    // out of scope. The loop variable hides the compiled w.
    for (auto& w : watki)
        w.join();
    EXPECT_EQ(bledy.load(), 0);
}

// The result of a text does not matter here: a value and a BladWykonania, syntax errors included,
// are both fine. A crash, a hang or any other exception is what makes the test fail.
TEST(Wyrazenie, RandomAndTruncatedTextsNeverCrashTheCompiler)
{
    zarejestrujKlasyTestowe();
    ObszaryWPamieci obszary;
    ZainstalowaneObszary instalacja(obszary);
    obszary.otworz(1, "T", {"OZN_VAT", "SYMBOL", "FAKTURA", "ROK"}, {{"FP ", "FA ", "F/1", 2024}});

    // Meaningful texts that are cut at every length below, which leaves literals, calls and blocks
    // open at all possible points.
    const std::vector<std::string> wzorce = {
        "(AllTrim(OZN_VAT) # 'FP' .OR. StrZero(EwidencjaVat():rokVat(),4)+StrZero(EwidencjaVat():miesiacVat(),2) < "
        "'202010')",
        " (FIELD->SYMBOL==\"FA \".OR. FIELD->SYMBOL==\"WZ \") .AND. .NOT.Empty(FAKTURA)",
        ".NOT. FunkcjeRozliczenia():niedoplata()",
        "{||Okno():uruchomZPaskaNarzedzi('PlanWpisow()')}",
        "EVAL({|a, b| IIF(a > b, {a, b}[1], M->x := b)}, 1, 2)",
        "KlasaTestowaWyrazen():new(5):dodaj(2) ** 2 % 3 $ [abc] - 'x' == .T.",
    };
    // Mostly whole tokens, so that random joins often get past the first stage and reach
    // evaluation. Single quotes, a lone Polish letter, an invalid byte and a large count are mixed
    // in for the edges.
    const std::vector<std::string> kawalki = {"(",
                                              ")",
                                              "[",
                                              "]",
                                              "{",
                                              "}",
                                              "|",
                                              ",",
                                              ":",
                                              "::",
                                              ":=",
                                              "->",
                                              "+",
                                              "-",
                                              "*",
                                              "/",
                                              "%",
                                              "**",
                                              "^",
                                              "=",
                                              "==",
                                              "!=",
                                              "<>",
                                              "#",
                                              "<",
                                              "<=",
                                              ">",
                                              ">=",
                                              "$",
                                              "!",
                                              ".AND.",
                                              ".OR.",
                                              ".NOT.",
                                              ".T.",
                                              ".F.",
                                              "NIL",
                                              "'",
                                              "\"",
                                              "1",
                                              "0",
                                              "2.5",
                                              ".",
                                              "a",
                                              "ROK",
                                              "SYMBOL",
                                              "M",
                                              "FIELD",
                                              "T",
                                              "IIF",
                                              "EVAL",
                                              "LEN",
                                              "REPLICATE",
                                              "SUBSTR",
                                              "KlasaTestowaWyrazen",
                                              "new",
                                              "ł",
                                              "\xFF",
                                              " ",
                                              "'x'",
                                              "STOD",
                                              "DTOS",
                                              "{||",
                                              "CTOD",
                                              "TRANSFORM",
                                              "'@E 9,999.99'",
                                              "PADR",
                                              "99999999"};
    // A fixed seed makes a failure repeatable with the same standard library; the distributions
    // may give other numbers with a different one.
    std::mt19937 los(12345);
    auto sprobuj = [](const std::string& t) {
        try {
            auto w = Wyrazenie::kompiluj(t);
            Wartosc wynik = w->oblicz();
            // A text that yields a block has only built it so far; calling it runs the body as
            // well.
            if (wynik.jestBlokiem()) EVAL(wynik);
        } catch (const BladWykonania&) {
        }
    };
    for (const auto& w : wzorce)
        for (std::size_t n = 0; n <= w.size(); ++n)
            sprobuj(w.substr(0, n));
    for (int i = 0; i < 20000; ++i) {
        std::string t;
        const int ile = std::uniform_int_distribution<int>(1, 14)(los);
        for (int k = 0; k < ile; ++k) {
            // About one piece in five is a raw byte from 1 to 255, which also produces broken
            // UTF-8; the rest come from the list.
            if (los() % 5 == 0)
                t += static_cast<char>(std::uniform_int_distribution<int>(1, 255)(los));
            else
                t += kawalki[los() % kawalki.size()];
        }
        sprobuj(t);
    }
    // One of the patterns assigns M->x when evaluated, because 1 > 2 is false and IIF takes its
    // last argument.
    ZmiennePubliczne::usun("x");
}

} // namespace testy_wyrazenie
