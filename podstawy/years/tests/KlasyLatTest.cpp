/*
 * Calls the number classes by name through the class registry, the way a caller does that knows
 * only texts and runtime values. Each test first registers the classes, then passes a list of
 * values and compares the value that comes back. Besides plain answers, the tests fix what happens
 * at this boundary: letter case in names, lists turned into runtime arrays, arguments left out and
 * arguments of the wrong type.
 */
#include "years/KlasyLat.h"

#include "BiezacyRekord.h"

#include "BladWykonania.h"
#include "RejestrKlas.h"

#include <gtest/gtest.h>

#include <vector>

using jx::BladWykonania;
using jx::Data;
using jx::RejestrKlas;
using jx::Wartosc;

namespace {

// An empty list means that no argument was given, which is not the same as a list with one empty
// value; several tests below depend on the difference.
Wartosc wywolaj(const char* klasa, const char* metoda, std::vector<Wartosc> argumenty)
{
    return RejestrKlas::instancja().wywolaj(klasa, metoda, argumenty);
}

// The array pointer is followed without a check, so the value must be an array; the caller asserts
// that first.
std::vector<std::string> teksty(const Wartosc& tablica)
{
    std::vector<std::string> wynik;
    for (const Wartosc& w : *tablica.tablica())
        wynik.push_back(w.tekst());
    return wynik;
}

// Registration runs before each test, so a test also works when run alone. It is therefore
// repeated within one process and has to bear that.
class KlasyLat : public ::testing::Test {
protected:
    void SetUp() override { jx::podstawy::zarejestrujKlasyLat(); }
};

} // namespace

TEST_F(KlasyLat, EveryClassMethodAnswersByName)
{
    struct Przypadek {
        const char* klasa;
        const char* metoda;
        std::vector<Wartosc> argumenty;
        Wartosc wynik;
    };
    // Rows worth reading together: crc without an argument is true for NIP but false for PESEL.
    // With an empty account, pobierz answers the number generated from the NIP, while a given
    // "123" is kept. doZapisu goes the other way: the generated number becomes an empty text and a
    // differing one stays. For PESEL 85031512344 the date is read from 850315, and the even tenth
    // digit, 4, gives "K".
    const Przypadek przypadki[] = {
        {"NIP", "normalizuj", {"PL 123-456-32-18"}, "PL1234563218"},
        {"NIP", "normalizuj", {"PL 123-456-32-18", true}, "1234563218"},
        {"NIP", "normalizuj", {"   "}, "   "},
        {"NIP", "normalizuj", {Wartosc()}, Wartosc()}, // an empty value comes back as it came
        {"NIP", "tenSam", {"PL 123-456-32-18", "1234563218"}, true},
        {"NIP", "tenSam", {"1234563218", "1234563219"}, false},
        // A company's number by the one rule: any spelling of a valid number, never an empty
        // number or a placeholder on both sides.
        {"NIP", "tenSam", {"pl7740001454", "774\u2013000\u00a014\u201454"}, true},
        {"NIP", "tenSam", {"", ""}, false},
        {"NIP", "tenSam", {"0000000000", "0000000000"}, false},
        {"NIP", "tenSam", {"PL-", "-"}, false},
        {"NIP", "crc", {"123-456-32-18"}, true},
        {"NIP", "crc", {"ABCDEFGHIJ"}, false},
        {"NIP", "crc", {}, true},
        {"NIP", "klucz", {"123-456-32-18"}, "1234563218       "},
        {"PESEL", "normalizuj", {"85-03-15-123-44"}, "85031512344"},
        {"PESEL", "data", {"85031512344"}, Data(1985, 3, 15)},
        {"PESEL", "data", {"85031"}, Data()},
        {"PESEL", "plec", {"85031512344"}, "K"},
        {"PESEL", "crc", {"85031512344"}, true},
        {"PESEL", "crc", {}, false},
        {"IBAN", "calculateCRC", {"BE99 5100 0754 7061"}, "BE62510007547061"},
        {"IBAN", "mod", {"510007547061111400", 97}, 36},
        {"IBAN", "mod", {123456789012.0, 97}, 18},
        {"IBAN", "format", {"BE99510007547061"}, "BE99 5100 0754 7061"},
        {"IBAN", "unformat", {"PL62-1140 0000"}, "PL6211400000"},
        {"MikroRachunek", "generuj", {"774-000-14-54"}, "95101000712222774000145400"},
        {"MikroRachunek", "pobierz", {"", "7740001454"}, "95101000712222774000145400"},
        {"MikroRachunek", "doZapisu", {"95101000712222774000145400", "7740001454"}, ""},
        {"NRS", "generuj", {"7740001454"}, "38600000020260017740001454"},
        {"NRS", "pobierz", {"123", "7740001454"}, "123"},
        {"NRS", "doZapisu", {"123", "7740001454"}, "123"},
        {"Bank", "nazwa", {"62 1140 0000 1234 5678 9012 3456"}, "mBank"},
        {"Bank", "nazwa", {}, ""},
        {"Bank", "initClass", {}, Wartosc()},
    };
    for (const auto& p : przypadki) {
        const Wartosc wynik = wywolaj(p.klasa, p.metoda, p.argumenty);
        // A failed row does not stop the loop, so the message has to name the class and method.
        EXPECT_EQ(wynik, p.wynik) << p.klasa << ":" << p.metoda << " gave " << wynik.opis();
    }
}

TEST_F(KlasyLat, NamesIgnoreCase)
{
    EXPECT_EQ(wywolaj("nip", "TENSAM", {"1234563218", "123-456-32-18"}), Wartosc(true));
    EXPECT_EQ(wywolaj("mikrorachunek", "GENERUJ", {"7740001454"}), Wartosc("95101000712222774000145400"));
    EXPECT_EQ(wywolaj("iban", "calculatecrc", {"00 1140 0000 1234 5678 9012 3456"}),
              Wartosc("62114000001234567890123456"));
}

// Runtime arrays are indexed from 1: banki[1][1] is the number of the first bank and banki[1][2]
// its name.
TEST_F(KlasyLat, ArraysComeBackAsRuntimeArrays)
{
    const Wartosc numery = wywolaj("Telefon", "parsuj", {"Tel. 12 345 67 89 Fax 12 345 67 90"});
    ASSERT_TRUE(numery.jestTablica());
    EXPECT_EQ(teksty(numery), (std::vector<std::string>{"12 345 67 89", "12 345 67 90"}));
    // With no argument the answer is still an array, only without elements, so a caller can loop
    // over it unchecked.
    EXPECT_TRUE(wywolaj("Telefon", "parsuj", {}).tablica()->empty());

    Wartosc banki = wywolaj("Bank", "aBank", {});
    ASSERT_EQ(banki.dlugosc(), 30u);
    EXPECT_EQ(banki[1][1], Wartosc(1010));
    EXPECT_EQ(banki[1][2], Wartosc("Narodowy Bank Polski"));
    // A caller's change to its copy leaves the table as it was.
    banki[1][2] = Wartosc("zmieniony");
    // The changed name sat in an inner array, so the rows must be separate from the table too, not
    // just the outer list. The lookup reads 1010 after the two check digits and has to find the
    // old name.
    EXPECT_EQ(wywolaj("Bank", "nazwa", {"00101000"}), Wartosc("Narodowy Bank Polski"));
}

TEST_F(KlasyLat, LeftOutAccountArgumentsReadTheCurrentRecord)
{
    // The record serves field reads on this thread only while this object lives, so it is created
    // before the calls. Both account fields are empty, which makes pobierz generate the number
    // from the NIP field.
    jx::testy::BiezacyRekord rekord({{"NIP", Wartosc("7740001454")}, {"MIKRO_R", Wartosc("")}, {"NRS", Wartosc("")}});
    EXPECT_EQ(wywolaj("MikroRachunek", "pobierz", {}), Wartosc("95101000712222774000145400"));
    EXPECT_EQ(wywolaj("NRS", "pobierz", {}), Wartosc("38600000020260017740001454"));
    // Just the second argument is left out here: the NIP comes from the record, the given number
    // equals the generated one, and so the answer is empty.
    EXPECT_EQ(wywolaj("NRS", "doZapisu", {"38600000020260017740001454"}), Wartosc(""));
    // An empty text is given, not left out: it is not read from the record.
    EXPECT_EQ(wywolaj("MikroRachunek", "pobierz", {"", ""}), Wartosc(""));
}

TEST_F(KlasyLat, ArgumentsOfAnotherTypeGiveTheEmptyAnswer)
{
    // A number, a date or a logical is no number to check: the answer is empty or false.
    struct Przypadek {
        const char* klasa;
        const char* metoda;
        std::vector<Wartosc> argumenty;
        Wartosc wynik;
    };
    // The digits of 1234563218.0 would pass as text, so the false answer comes from the type
    // alone. The empty answer differs by method: plec gives one blank, data an empty date. In the
    // NRS rows a number in place of the account is not treated as an empty account, so nothing is
    // generated from the valid NIP beside it.
    const Przypadek przypadki[] = {
        {"NIP", "crc", {1234563218.0}, false},
        {"NIP", "crc", {0}, false},
        {"NIP", "normalizuj", {1234563218.0}, ""},
        {"NIP", "normalizuj", {0}, 0}, // an empty value comes back as it came
        {"NIP", "tenSam", {1234563218.0, "1234563218"}, false},
        {"NIP", "tenSam", {Data(), ""}, false},
        {"NIP", "klucz", {true}, ""},
        {"PESEL", "normalizuj", {85031512344.0}, ""},
        {"PESEL", "data", {true}, Data()},
        {"PESEL", "plec", {85031512344.0}, " "},
        {"PESEL", "crc", {85031512344.0}, false},
        {"IBAN", "calculateCRC", {62.0}, ""},
        {"IBAN", "format", {Data(2024, 1, 1)}, ""},
        {"IBAN", "unformat", {false}, ""},
        {"MikroRachunek", "generuj", {1111111111.0}, ""},
        {"MikroRachunek", "pobierz", {"", 1111111111.0}, ""},
        {"NRS", "pobierz", {12.0, "7740001454"}, ""},
        {"NRS", "doZapisu", {12.0, "7740001454"}, ""},
        {"Bank", "nazwa", {62114000.0}, ""},
    };
    for (const auto& p : przypadki) {
        const Wartosc wynik = wywolaj(p.klasa, p.metoda, p.argumenty);
        EXPECT_EQ(wynik, p.wynik) << p.klasa << ":" << p.metoda << " gave " << wynik.opis();
    }
    EXPECT_TRUE(wywolaj("Telefon", "parsuj", {600100200.0}).tablica()->empty());
}

// Unlike the methods above, mod has no empty answer to fall back on and raises an error. The
// dividend may be a text or a number, but the divisor must be a number, so "97" is refused. The
// last call has proper types and fails in the calculation itself; that error must reach the caller
// through the registry with its type kept.
TEST_F(KlasyLat, ModOfAValueThatIsNoNumberIsARuntimeError)
{
    EXPECT_THROW(wywolaj("IBAN", "mod", {Data(2024, 1, 1), 97}), BladWykonania);
    EXPECT_THROW(wywolaj("IBAN", "mod", {Wartosc(), 97}), BladWykonania);
    EXPECT_THROW(wywolaj("IBAN", "mod", {"123", "97"}), BladWykonania);
    EXPECT_THROW(wywolaj("IBAN", "mod", {"1234567", 100000}), BladWykonania);
}
