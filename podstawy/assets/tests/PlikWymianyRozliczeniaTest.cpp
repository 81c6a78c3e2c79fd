/*
 * Checks a line-based text layout that carries a tree of values to a file and back, and the code
 * that builds on it. A text opens with the signature "JXWARTOSC 1" and holds exactly one value,
 * where a tag such as A, C, N, L or R marks an array, text, number, logical or record. On top of
 * that come a cursor that walks an array with typed reads, access to the classes by name, a
 * function that maps a version to an index, and the statement info drawn from a file made of a
 * header record and a sequence. The helpers compose texts by hand, so damaged or unusual files can
 * be tried too.
 */
#include "assets/PlikWymianyRozliczenia.h"
#include "assets/Kelvarno.h"

#include "FunkcjeWyrazen.h"
#include "PomocTabel.h"
#include "RejestrKlas.h"
#include "ZestawieniaTestowe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testy_plik_wymiany_rozliczenia {

using namespace jx;
using namespace jx::podstawy;

namespace {

std::string naglowekDomyslny()
{
    // A record line gives the length of the class name, the name and the number of members that
    // follow. The name has 18 characters, and 0 leaves each member at its default.
    return "R18:YQZestawFormularzy 0\n";
}

std::string tekst(const std::string& t)
{
    // The count is in bytes, not letters: "abc" gives C3:abc, while a Polish letter in UTF-8 adds
    // 2.
    return "C" + std::to_string(t.size()) + ":" + t + "\n";
}

// The sequence of a statement info, under a default header.
std::string plikZCiagiem(const std::string& ciag, int elementow)
{
    // The outer array has two elements, the header and the sequence. The caller must pass the true
    // number of values in ciag; a wrong count makes the whole file unreadable, and a case that
    // expects no result would then pass for the wrong reason.
    return "JXWARTOSC 1\nA2\n" + naglowekDomyslny() + "A" + std::to_string(elementow) + "\n" + ciag;
}

Wartosc info(const std::string& tresc)
{
    // The temporary root lives until the function returns, so the file is still there while it is
    // being read.
    testy::TymczasowyKorzen k;
    const auto plik = k.korzen / "a.pit";
    testy::zapiszPlik(plik, tresc);
    return Kelvarno::WczytajInformacjeOZestawieniu(plik.string());
}

} // namespace

TEST(PlikWymianyRozliczenia, ValuesComeBackAsTheyWereWritten)
{
    auto naglowek = std::make_shared<YQZestawFormularzy>();
    // The colon and the line break are also the layout's own separators. They survive because a
    // text is read by its length and not up to a delimiter.
    naglowek->Nazwa = "Zeznanie: PIT-36\nz załącznikiem";
    naglowek->Plik = "C:\\Dane\\2024\\Kelvarno\\a.pit";
    naglowek->dataModyfikacji = "2025-04-30 23:59:59";
    naglowek->lAutomatycznyZapisJX = true;
    // The third element goes beyond the header and the sequence, and it must come back as well.
    const Wartosc v(
        Tablica{Wartosc(ObiektPtr(naglowek)),
                Wartosc(Tablica{Wartosc("Wersja"), Wartosc(25), Wartosc(""), Wartosc("Zażółć \"gęślą\" 1:2"),
                                Wartosc(-0.1), Wartosc(1e300), Wartosc(true), Wartosc(false),
                                Wartosc(Tablica{Wartosc(Tablica{}), Wartosc(7)})}),
                Wartosc("nadmiarowy element")});
    const std::string zapis = zapiszWartoscWymiany(v);
    const auto odczyt = czytajWartoscWymiany(zapis);
    ASSERT_TRUE(odczyt);
    ASSERT_TRUE(odczyt->jestTablica());
    ASSERT_EQ(odczyt->dlugosc(), 3u);
    // The cast succeeds only if the record was rebuilt as an object of its own class.
    const auto* r = dynamic_cast<const YQZestawFormularzy*>((*odczyt)[1].obiekt().get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Nazwa, naglowek->Nazwa);
    EXPECT_EQ(r->Plik, naglowek->Plik);
    EXPECT_EQ(r->dataModyfikacji, naglowek->dataModyfikacji);
    EXPECT_EQ(r->dataUtworzenia, "");
    EXPECT_TRUE(r->lAutomatycznyZapisJX);
    // Wartosc counts its elements from 1 and the Tablica under it from 0, so [2] here and [1]
    // below mean the same element, the sequence.
    const Wartosc& ciag = (*odczyt)[2];
    const Wartosc& wzor = (*v.tablica())[1];
    ASSERT_EQ(ciag.dlugosc(), wzor.dlugosc());
    // Elements 1 to 8 are plain values and can be compared directly; the ninth is a nested array,
    // checked piece by piece below.
    for (std::size_t i = 1; i <= 8; ++i)
        EXPECT_TRUE(ciag[i] == wzor[i]) << i << ": " << ciag[i].opis();
    EXPECT_EQ(ciag[9][1].dlugosc(), 0u);
    EXPECT_EQ(ciag[9][2].liczba(), 7);
    // Written again it is the same text: nothing is lost or added on the way.
    EXPECT_EQ(zapiszWartoscWymiany(*odczyt), zapis);

    testy::TymczasowyKorzen k;
    ASSERT_TRUE(zapiszPlikWymiany(k.korzen / "b.pit", v));
    const auto zPliku = czytajPlikWymiany(k.korzen / "b.pit");
    ASSERT_TRUE(zPliku);
    EXPECT_EQ(zapiszWartoscWymiany(*zPliku), zapis);
    // No temporary file may stay beside the target after a successful write.
    EXPECT_FALSE(std::filesystem::exists(k.korzen / "b.pit.zapis.tmp"));
}

TEST(PlikWymianyRozliczenia, OnlyAWellFormedValueIsRead)
{
    const std::string dobry = "JXWARTOSC 1\nA3\nC3:abc\nN-2.5e3\nLT\n";
    // This text must be readable, otherwise the refusals below would prove nothing about the
    // single flaw in each of them.
    ASSERT_TRUE(czytajWartoscWymiany(dobry));
    EXPECT_EQ((*czytajWartoscWymiany(dobry))[2].liczba(), -2500);
    // Each "A1" opens an array whose only element is the next line, so the text is well formed and
    // can be refused only for its depth of 40.
    std::string glebokie;
    for (int i = 0; i < 40; ++i)
        glebokie += "A1\n";
    struct Przypadek {
        const char* opis;
        std::string tresc;
    };
    // Each text breaks one rule, and a single breach refuses the whole text instead of giving a
    // partial value. In the UTF-8 case the count of 2 is right, but the byte C3 opens a two-byte
    // character and 28 cannot continue it. The class name is matched letter for letter, case
    // included.
    const Przypadek zle[] = {
        {"no signature", "A0\n"},
        {"another signature version", "JXWARTOSC 2\nA0\n"},
        {"empty file", ""},
        {"bytes after the value", "JXWARTOSC 1\nA0\nA0\n"},
        {"a text shorter than its count", "JXWARTOSC 1\nC10:abc\n"},
        {"a count with a leading zero", "JXWARTOSC 1\nC03:abc\n"},
        {"a count of ten digits", "JXWARTOSC 1\nA1000000000\n"},
        {"more elements announced than the file can hold", "JXWARTOSC 1\nA99999\nLT\n"},
        {"an unknown tag", "JXWARTOSC 1\nD20240101\n"},
        {"a number with a bare point", "JXWARTOSC 1\nN1.\n"},
        {"a number that is not finite", "JXWARTOSC 1\nN1e999\n"},
        {"nan", "JXWARTOSC 1\nNnan\n"},
        {"a logical other than T or F", "JXWARTOSC 1\nLY\n"},
        {"invalid UTF-8", "JXWARTOSC 1\nC2:\xC3\x28\n"},
        {"a missing line end", "JXWARTOSC 1\nLT"},
        {"a record of another class", "JXWARTOSC 1\nR6:Okno() 0\n"},
        {"a record of a class named in other letters", "JXWARTOSC 1\nR18:yqzestawformularzy 0\n"},
        {"an unknown member", "JXWARTOSC 1\nR18:YQZestawFormularzy 1\n" + tekst("Blok") + tekst("x")},
        {"a member twice",
         "JXWARTOSC 1\nR18:YQZestawFormularzy 2\n" + tekst("Plik") + tekst("a") + tekst("Plik") + tekst("b")},
        {"a member of the wrong type", "JXWARTOSC 1\nR18:YQZestawFormularzy 1\n" + tekst("dataModyfikacji") + "LT\n"},
        {"nesting too deep", "JXWARTOSC 1\n" + glebokie + "LT\n"},
    };
    for (const auto& p : zle)
        EXPECT_FALSE(czytajWartoscWymiany(p.tresc)) << p.opis;
    // The writer refuses what the layout cannot carry.
    EXPECT_THROW(zapiszWartoscWymiany(Wartosc(Data(2024, 1, 1))), std::exception);
    // NaN is refused on both sides: the writer throws here, and the reader turns down "Nnan"
    // above.
    EXPECT_THROW(zapiszWartoscWymiany(Wartosc(std::nan(""))), std::exception);
}

// Numbers are written as plain decimals, never with an exponent, and read back to the same
// double; the exponent form earlier versions wrote ("1e-05", "1e+05") still reads as it did;
// anything else is refused.
TEST(PlikWymianyRozliczenia, NumbersAreWrittenPlainAndEarlierExponentsStillRead)
{
    // The list includes the edges of double: 5e-324 is the smallest positive value and
    // 1.7976931348623157e308 the largest finite one. 0.1 + 0.2 needs 17 significant digits to come
    // back unchanged.
    for (const double x : {0.00001, 100000.0, 1e300, -1e-9, 5e-324, 1.7976931348623157e308, 123.456, -0.1, 0.0,
                           1e21, 0.1 + 0.2}) {
        SCOPED_TRACE(x);
        const std::string zapis = zapiszWartoscWymiany(Wartosc(x));
        // The search starts after the signature line, so only the written number is examined.
        EXPECT_EQ(zapis.find_first_of("eE", std::string("JXWARTOSC 1\n").size()), std::string::npos) << zapis;
        const auto odczyt = czytajWartoscWymiany(zapis);
        ASSERT_TRUE(odczyt) << zapis;
        // Exact equality is intended: a written number must read back as the same double, not a
        // close one.
        EXPECT_EQ(odczyt->liczba(), x) << zapis;
    }
    EXPECT_EQ(zapiszWartoscWymiany(Wartosc(0.00001)), "JXWARTOSC 1\nN0.00001\n");
    EXPECT_EQ(zapiszWartoscWymiany(Wartosc(100000.0)), "JXWARTOSC 1\nN100000\n");
    // "4.9e-324" and 5e-324 are two spellings of the same smallest double.
    const std::pair<const char*, double> wczesniejsze[] = {
        {"N1e-05", 0.00001}, {"N1e+05", 100000}, {"N1.5e-05", 0.000015}, {"N-2.5e3", -2500}, {"N4.9e-324", 5e-324},
        {"N1.7976931348623157e+308", 1.7976931348623157e308}, {"N12.5E1", 125}};
    for (const auto& [tekst, liczba] : wczesniejsze) {
        const auto odczyt = czytajWartoscWymiany(std::string("JXWARTOSC 1\n") + tekst + "\n");
        ASSERT_TRUE(odczyt) << tekst;
        EXPECT_EQ(odczyt->liczba(), liczba) << tekst;
    }
    // Refused are hexadecimal, a leading plus, a blank, a decimal comma, an exponent without
    // digits, a point without a digit before it, and values beyond the range of double.
    for (const char* zly : {"N0x10", "N+1", "N 1", "Ninf", "N1e99999", "N1e", "N1,5", "N" "1.0e400", "N.5"})
        EXPECT_FALSE(czytajWartoscWymiany(std::string("JXWARTOSC 1\n") + zly + "\n")) << zly;
    // Plain digits can overflow too: 400 nines are far above the limit of about 1.8e308.
    EXPECT_FALSE(czytajWartoscWymiany("JXWARTOSC 1\nN" + std::string(400, '9') + "\n"));
}

TEST(PlikWymianyRozliczenia, CursorReadsTypedValuesInOrder)
{
    YQBinEksport e;
    // A read from an empty sequence gives nil but still moves the cursor, from 0 to 1. That is why
    // the first value written afterwards is skipped below.
    EXPECT_TRUE(e.Czytaj().jestNil());
    EXPECT_EQ(e.kursor(), 1u);
    EXPECT_FALSE(e.CzyCosDoCzytania());
    for (const char* t : {"a", "b", "c"})
        e.Zapisz(Wartosc(t));
    // Writing does not move the cursor, which is past the first value already.
    EXPECT_EQ(e.CzytajC(), "b");
    // Setting new data replaces the whole sequence and puts the cursor back to 0.
    e.Dane(Wartosc(Tablica{Wartosc("x"), Wartosc(5), Wartosc(true), Wartosc(3)}));
    EXPECT_EQ(e.kursor(), 0u);
    EXPECT_TRUE(e.CzyCosDoCzytania());
    EXPECT_EQ(e.CzytajN(), 0);  // a text where a number was expected
    EXPECT_EQ(e.CzytajC(), ""); // and the other way round; the position is consumed all the same
    EXPECT_TRUE(e.CzytajL());
    EXPECT_EQ(e.CzytajN(), 3);
    EXPECT_FALSE(e.CzyCosDoCzytania());
    // Reading past the end gives the empty value of the requested type and still advances the
    // cursor, from 4 to 5.
    EXPECT_EQ(e.CzytajC(), "");
    // A value that is not an array is ignored: the cursor stays at 5 and the four earlier elements
    // remain.
    e.Dane(Wartosc("nie tablica"));
    EXPECT_EQ(e.kursor(), 5u);
    EXPECT_EQ(e.Dane().dlugosc(), 4u);

    // Nothing has been read from this object before the writes, so here reading starts with the
    // first value.
    YQBinEksport zapis;
    for (const char* t : {"1", "2", "3"})
        zapis.Zapisz(Wartosc(t));
    EXPECT_EQ(zapis.CzytajC(), "1");
    EXPECT_EQ(zapis.CzytajC(), "2");
    EXPECT_EQ(zapis.CzytajC(), "3");
    EXPECT_EQ(YQZestawFormularzy().Ciag(), "Zestaw formularzy podatkowych");
}

TEST(PlikWymianyRozliczenia, ClassesAndTheVersionFunctionByName)
{
    zarejestrujKlasyWymiany();
    auto& r = RejestrKlas::instancja();
    // The constructor argument becomes the sequence to be read.
    const ObiektPtr e =
        r.utworz("YQBinEksport", std::vector<Wartosc>{Wartosc(Tablica{Wartosc("Wersja"), Wartosc(26)})});
    ASSERT_TRUE(e);
    // Methods are found by name regardless of letter case, so "czytajc" reaches CzytajC.
    EXPECT_EQ(e->wyslij("czytajc", {}).tekst(), "Wersja");
    EXPECT_EQ(e->wyslij("CzytajN", {}).liczba(), 26);
    // Setting the member by name must rewind as well. Two values have been read by now, yet the
    // next read gives the first element of the new array.
    e->ustaw("Dane", Wartosc(Tablica{Wartosc("z")}));
    EXPECT_EQ(e->wyslij("Czytaj", {}).tekst(), "z");
    const ObiektPtr z = r.utworz("YQZestawFormularzy");
    ASSERT_TRUE(z);
    z->ustaw("dataModyfikacji", Wartosc("2025-01-01 08:00:00"));
    // The date follows the title directly, with no separator; with an empty date only the title is
    // left, as the previous test shows.
    EXPECT_EQ(z->wyslij("Ciag", {}).tekst(), "Zestaw formularzy podatkowych2025-01-01 08:00:00");

    // Versions are matched exactly, not by range: 4 gives 1 and 5 gives 2, but 4.5 between them
    // gives 4, the same as 7 and 10. Versions 23 and 24 share index 13, and 99 gives the same 15
    // as 26.
    const std::pair<double, int> wersje[] = {
        {-5, 0}, {0, 0},  {3, 0},  {4, 1},   {4.5, 4}, {5, 2},   {6, 3},   {7, 4},   {10, 4},  {11, 5},  {12, 6},
        {15, 7}, {18, 8}, {19, 9}, {20, 10}, {21, 11}, {22, 12}, {23, 13}, {24, 13}, {25, 14}, {26, 15}, {99, 15}};
    const FunkcjaWyrazenia f = znajdzFunkcje("YQWERSJANADUZA");
    ASSERT_NE(f, nullptr);
    for (const auto& [wersja, indeks] : wersje) {
        EXPECT_EQ(YQWERSJANADUZA(wersja), indeks) << wersja;
        const Wartosc a[] = {Wartosc(wersja)};
        // The function found by name takes its argument from a list and must agree with the direct
        // call.
        EXPECT_EQ(f(Argumenty(a)).liczba(), indeks) << wersja;
    }
}

TEST(PlikWymianyRozliczenia, StatementInfoFromTheSequence)
{
    const Wartosc pelne = info(zapiszWartoscWymiany(
        testy::wartoscZestawienia({"KLUCZ-1", "PIT-36 za 2024", "Anna", "Nowak", "2025-03-14 10:20:30", 25})));
    ASSERT_TRUE(pelne.jestTablica());
    ASSERT_EQ(pelne.dlugosc(), 11u);
    // This array counts from 0 and the result from 1, hence i - 1 below. The first and seventh
    // places are blank because those elements are checked separately, one as a number and the
    // other as a path.
    const char* const oczekiwane[] = {"", "Nowak Anna", "Anna Nowak",          "4",    "PIT-36 za 2024", "6",
                                      "", "KLUCZ-1",    "2025-03-14 10:20:30", "Anna", "Nowak"};
    EXPECT_EQ(pelne[1].liczba(), 3);
    for (std::size_t i = 2; i <= 11; ++i)
        if (i != 7) {
            EXPECT_EQ(pelne[i].tekst(), oczekiwane[i - 1]) << i;
        }
    // The directory is a temporary one, so only the file name can be checked.
    EXPECT_NE(pelne[7].tekst().find("a.pit"), std::string::npos);

    struct Przypadek {
        const char* opis;
        std::string ciag;
        int elementow;
        bool daje;
    };
    // A sequence counts only if it opens with exactly "Wersja" followed by a number: 24 is
    // refused, 25 and 26 are taken, and 25 written as text is not a version.
    const Przypadek przypadki[] = {
        {"marker in lower case", tekst("wersja") + "N25\n", 2, false},
        {"marker with a blank", tekst("Wersja ") + "N25\n", 2, false},
        {"version 24", tekst("Wersja") + "N24\n" + tekst("x"), 3, false},
        {"version as text", tekst("Wersja") + tekst("25") + tekst("x"), 3, false},
        {"version 25 and nothing more", tekst("Wersja") + "N25\n" + tekst("x"), 3, true},
        {"version 26", tekst("Wersja") + "N26\n", 2, true},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(info(plikZCiagiem(p.ciag, p.elementow)).jestTablica(), p.daje) << p.opis;

    // The sequence ends long before the name, key and date, so those fields come back as empty
    // texts instead of failing the whole result.
    const Wartosc krotkie = info(plikZCiagiem(tekst("Wersja") + "N25\n" + tekst("x"), 3));
    for (std::size_t i : {4u, 5u, 6u, 8u, 10u, 11u})
        EXPECT_EQ(krotkie[i].tekst(), "") << i;
    // The full name is joined with a space even when both parts are empty, which leaves that
    // single space.
    EXPECT_EQ(krotkie[2].tekst(), " ");
    EXPECT_EQ(krotkie[3].tekst(), " ");
    // A number where the statement key stands gives an empty key, not the number.
    EXPECT_EQ(info(plikZCiagiem(tekst("Wersja") + "N25\n" + tekst("x") + "N7\n", 4))[8].tekst(), "");

    // Files that yield nothing: the sequence not an array, the header not the record, a
    // record naming another class, a damaged file, no file.
    EXPECT_TRUE(info("JXWARTOSC 1\nA2\n" + naglowekDomyslny() + tekst("Wersja")).jestNil());
    EXPECT_TRUE(info("JXWARTOSC 1\nA2\n" + tekst("naglowek") + "A2\n" + tekst("Wersja") + "N25\n").jestNil());
    EXPECT_TRUE(info("JXWARTOSC 1\nA2\nR5:Okno2 0\nA2\n" + tekst("Wersja") + "N25\n").jestNil());
    // Only the line end after N25 is missing, and that is enough for the whole file to be refused.
    EXPECT_TRUE(info("JXWARTOSC 1\nA2\n" + naglowekDomyslny() + "A2\n" + tekst("Wersja") + "N25").jestNil());
    EXPECT_TRUE(Kelvarno::WczytajInformacjeOZestawieniu("/nie/ma/takiego.pit").jestNil());
}

} // namespace testy_plik_wymiany_rozliczenia
