// Currencies: the domestic test, the multipliers with their cache, the dictionary rows and
// the default bank account of a currency, on small tables of a temporary data root.

#include "TabeleWalut.h"

#include "vat/KlasyVat.h"

#include "BladWykonania.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "TabelaDbf.h"
#include "ZmiennePubliczne.h"

namespace testy_waluta {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

// Runs without the fixture, since these checks take the code as an argument and need no table. The
// expected values fix that blanks around a code and its letter case don't matter, the Polish
// letter included, and that the whole code has to match: "PLNX" is foreign although it begins with
// "PLN".
TEST(Waluta, DomesticTestOnCodes)
{
    struct Przypadek {
        std::string kod;
        bool krajowa;
    };
    const Przypadek przypadki[] = {
        {"", true},   {"   ", true}, {"PLN", true}, {"pln", true},  {" PLN ", true},
        {"ZŁ", true}, {"zł", true},  {"Zł", true},  {"EUR", false}, {"PLNX", false},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(Waluta::krajowa(p.kod), p.krajowa) << '"' << p.kod << '"';
        // Both questions are asked for every code, so the foreign test must stay the exact
        // opposite of the domestic one.
        EXPECT_EQ(Waluta::obca(p.kod), !p.krajowa) << '"' << p.kod << '"';
    }
    EXPECT_EQ(Waluta::faktycznaWaluta("zł"), "PLN");
    EXPECT_EQ(Waluta::faktycznaWaluta(""), "PLN");
    // A foreign code comes back just as passed, trailing blank included. Only the domestic
    // spellings are brought to one form.
    EXPECT_EQ(Waluta::faktycznaWaluta("EUR "), "EUR ");

    struct Para {
        std::string a, b;
        bool taSama;
    };
    // Domestic spellings count as one currency, while foreign codes are compared character by
    // character, so a trailing blank or another letter case makes two currencies. Code that
    // compares field values of a fixed width has to trim them first.
    const Para pary[] = {
        {"PLN", "", true},     {"zł", "PLN", true},   {"EUR", "EUR", true},  {"EUR", "EUR ", false},
        {"EUR", "eur", false}, {"EUR", "USD", false}, {"EUR", "PLN", false},
    };
    for (const auto& p : pary)
        EXPECT_EQ(Waluta::taSama(p.a, p.b), p.taSama) << p.a << "/" << p.b;
}

TEST_F(WalutyTestowe, DomesticTestWithoutACodeReadsTheCurrentRow)
{
    // No table selected: no currency, so domestic.
    EXPECT_TRUE(Waluta::krajowa());

    // A row without a WALUTA column has no currency to read, which must count as domestic rather
    // than fail.
    const auto bez = korzen_.korzen / "2024" / "BEZWAL.DBF";
    TabelaDbf::utworz(bez, {{"NAZWA", 'C', 10, 0}});
    ASSERT_GT(OTWORZZBIOR(bez.string()), 0);
    EXPECT_TRUE(Waluta::krajowa());
    EXPECT_FALSE(Waluta::obca());

    // The first table stays open; the one opened later becomes the current area, and that is the
    // one the question must read. TearDown closes both.
    const auto z = korzen_.korzen / "2024" / "ZWAL.DBF";
    TabelaDbf::utworz(z, {{"WALUTA", 'C', 3, 0}});
    ASSERT_GT(OTWORZZBIOR(z.string()), 0);
    ASSERT_TRUE(RECAPPEND());
    biezacyObszar().ustawPole("WALUTA", Wartosc("USD"));
    EXPECT_FALSE(Waluta::krajowa());
    EXPECT_TRUE(Waluta::obca());
    // The same row gets another code, and the answer must change at once, so the test of the
    // current row can't be cached the way the multipliers are.
    biezacyObszar().ustawPole("WALUTA", Wartosc("zł"));
    EXPECT_TRUE(Waluta::krajowa());
}

// This lookup neither trims nor folds case, unlike the domestic test: "HUF" gives 100, but "huf"
// and " HUF" fall to the default of 1. A caller has to pass the code in its dictionary spelling.
TEST(Waluta, RequiredMultiplierByTheCodeAsPassed)
{
    struct Przypadek {
        std::string kod;
        int przelicznik;
    };
    const Przypadek przypadki[] = {
        {"IDR", 10000}, {"VND", 10000}, {"HUF", 100}, {"JPY", 100}, {"VUV", 100}, {"ISK", 100},
        {"EUR", 1},     {"USD", 1},     {"huf", 1},   {" HUF", 1},  {"", 1},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Waluta::wymaganyPrzelicznik(p.kod), p.przelicznik) << '"' << p.kod << '"';
}

TEST_F(WalutyTestowe, MultipliersFromTheDictionaryAreCachedForAMinute)
{
    // The XXX row holds a multiplier of 0, which must be answered as 1, because a conversion
    // divides by the multiplier.
    dopisz("WALUTA", {{{"WALUTA", Wartosc("HUF")}, {"PRZELICZ", Wartosc(100)}},
                      {{"WALUTA", Wartosc("XXX")}, {"PRZELICZ", Wartosc(0)}}});
    struct Przypadek {
        std::string kod;
        Dziesietna przelicznik;
    };
    // PLN and USD have no row here and must also give 1. Asking for HUF in this loop puts its 100
    // into the cache, and the check after the change of the row depends on that.
    const Przypadek przypadki[] = {{"PLN", 1}, {"HUF", 100}, {"XXX", 1}, {"USD", 1}};
    for (const auto& p : przypadki)
        EXPECT_EQ(Waluta::przelicznik(p.kod), p.przelicznik) << p.kod;

    // A change of the row is not seen while the cached value lasts; after a reset it is.
    ASSERT_TRUE(XQL("FROM WALUTA WHERE WALUTA={1}", std::string("HUF")));
    ASSERT_TRUE(RECLOCK());
    // Written straight into the table, past the Waluta class, so nothing tells its cache that the
    // row has changed.
    biezacyObszar().ustawPole("PRZELICZ", Wartosc(1000));
    RECUNLOCK();
    XQLCLOSE();
    // Still the cached 100. This holds only while less than the cache's minute has passed since
    // the loop above.
    EXPECT_EQ(Waluta::przelicznik("HUF"), 100);
    Waluta::resetCache();
    EXPECT_EQ(Waluta::przelicznik("HUF"), 1000);
}

TEST(Waluta, DomesticMultiplierTouchesNoTable)
{
    // This test has no fixture to do it, so it clears the cache itself; otherwise an entry left by
    // an earlier test could supply the answer and hide a table read.
    Waluta::resetCache();
    const Wartosc katalog = ZmiennePubliczne::pobierz("KatalogDanych");
    ZmiennePubliczne::ustaw("KatalogDanych", Wartosc(""));
    EXPECT_EQ(Waluta::przelicznik("PLN"), 1);
    EXPECT_EQ(Waluta::przelicznik(""), 1);
    // Public variables outlive the test, so the data directory is put back for the tests that
    // follow. The checks above are EXPECT, not ASSERT, because a failed ASSERT would return before
    // this line.
    ZmiennePubliczne::ustaw("KatalogDanych", katalog);
}

TEST_F(WalutyTestowe, CachedAnswersBelongToTheirDataRoot)
{
    // Company A keeps HUF per 100; company B per 1000. The same code asked after the
    // switch answers from B's dictionary, not from A's cached multiplier.
    dopisz("WALUTA", {{{"WALUTA", Wartosc("HUF")}, {"PRZELICZ", Wartosc(100)}}});
    EXPECT_EQ(Waluta::przelicznik("HUF"), 100);
    // Adds JPY to A's dictionary, so that the same call under B would be skipped if the memory of
    // added codes were shared between data roots.
    Waluta::musiIstniec("JPY");
    {
        // From here dopisz and the Waluta calls work on the second data root. The cache is
        // deliberately not reset in between: the switch alone must be enough to get 1000 instead
        // of the cached 100.
        TymczasowyKorzen drugi;
        dopisz("WALUTA", {{{"WALUTA", Wartosc("HUF")}, {"PRZELICZ", Wartosc(1000)}}});
        EXPECT_EQ(Waluta::przelicznik("HUF"), 1000);
        // B's dictionary gets its own JPY row although A's was made a moment ago.
        Waluta::musiIstniec("JPY");
        // Two rows: the HUF written above and the JPY just added.
        EXPECT_EQ(wiersze("WALUTA", {"WALUTA"}).size(), 2u);
    }
}

TEST_F(WalutyTestowe, MissingCodesAreAddedOnceWithTheirMultiplier)
{
    dopisz("WALUTA", {{{"WALUTA", Wartosc("EUR")}, {"PRZELICZ", Wartosc(1)}}});
    // An unrelated table is opened and left selected, to show that adding currencies gives the
    // caller's area back.
    const auto inna = korzen_.korzen / "2024" / "INNA.DBF";
    TabelaDbf::utworz(inna, {{"NAZWA", 'C', 10, 0}});
    const int obszar = OTWORZZBIOR(inna.string());
    ASSERT_GT(obszar, 0);

    // Only the first of these five calls may add a row: the second repeats it, EUR is already in
    // the dictionary, and the domestic currency gets no row under either spelling.
    Waluta::musiIstniec("HUF");
    Waluta::musiIstniec("HUF");
    Waluta::musiIstniec("EUR");
    Waluta::musiIstniec("zł");
    Waluta::musiIstniec("PLN");
    EXPECT_EQ(SELECT(), obszar);

    const auto w = wiersze("WALUTA", {"WALUTA", "PRZELICZ"});
    // The EUR row written by the test plus the one added for HUF. The new row is appended, so it
    // is at index 1, with the 100 that wymaganyPrzelicznik gives for HUF.
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[1][0].jakoTekst(), "HUF");
    EXPECT_EQ(w[1][1].jakoLiczba(), 100);
}

TEST_F(WalutyTestowe, DefaultAccountOfACurrencyIsTheLastDefaultRow)
{
    dopisz("KONTAB",
           {
               {{"KONTO", Wartosc("PL01 EUR PIERWSZE")}, {"WALUTA", Wartosc("EUR")}, {"DOMWALUTA", Wartosc(true)}},
               {{"KONTO", Wartosc("PL02 EUR ZWYKLE")}, {"WALUTA", Wartosc("EUR")}, {"DOMWALUTA", Wartosc(false)}},
               {{"KONTO", Wartosc("PL03 USD")}, {"WALUTA", Wartosc("USD")}, {"DOMWALUTA", Wartosc(true)}},
               {{"KONTO", Wartosc("PL04 EUR DRUGIE")}, {"WALUTA", Wartosc("EUR")}, {"DOMWALUTA", Wartosc(true)}},
           });
    struct Przypadek {
        std::string kod;
        std::vector<std::string> ustawione;
    };
    // The setter is called for each default row of the currency in table order, so for EUR the
    // last call, PL04, is the one that stays. PL02 is skipped because it isn't marked as default.
    // With no match, as for GBP or the lower-case "eur", the setter isn't called and the target
    // keeps what it had.
    const Przypadek przypadki[] = {
        {"EUR", {"PL01 EUR PIERWSZE", "PL04 EUR DRUGIE"}},
        {"USD", {"PL03 USD"}},
        {"GBP", {}},
        {"eur", {}},
    };
    for (const auto& p : przypadki) {
        std::vector<std::string> ustawione;
        Waluta::ustawDomysleKontoWedlugWaluty([&](const std::string& k) { ustawione.push_back(k); }, p.kod);
        EXPECT_EQ(ustawione, p.ustawione) << p.kod;
    }
}

TEST_F(WalutyTestowe, ReachedByName)
{
    // Calls by name find the classes only after they are registered.
    zarejestrujKlasyVat();
    dopisz("WALUTA", {{{"WALUTA", Wartosc("JPY")}, {"PRZELICZ", Wartosc(100)}}});
    auto& r = RejestrKlas::instancja();
    const Wartosc jpy[] = {Wartosc("JPY")};
    EXPECT_EQ(r.wywolaj("Waluta", "przelicznik", jpy).liczba(), 100);
    EXPECT_FALSE(r.wywolaj("Waluta", "krajowa", jpy).logiczna());
    // The method name is matched without regard to letter case. With no code passed, the call
    // takes the path that looks at the current row.
    EXPECT_TRUE(r.wywolaj("Waluta", "KRAJOWA").logiczna());
    const Wartosc kwota[] = {Wartosc(1000), Wartosc(1.5), Wartosc("JPY")};
    // 1000 yen at 1.5 per 100 yen: 1000 * 1.5 / 100 = 15, so the multiplier has to come from the
    // dictionary row.
    EXPECT_EQ(r.wywolaj("Kursy", "przelicz", kwota).liczba(), 15);
}

// An amount or a rate not given converts to nothing: the call is refused, naming the argument,
// and never answers 0 (which a document would take as its value in zloty).
TEST_F(WalutyTestowe, AConversionOfAnAmountOrRateNotGivenIsRefused)
{
    zarejestrujKlasyVat();
    dopisz("WALUTA", {{{"WALUTA", Wartosc("JPY")}, {"PRZELICZ", Wartosc(100)}}});
    auto& r = RejestrKlas::instancja();
    struct Przypadek {
        const char* metoda;
        Tablica argumenty;
        const char* nazwane;
    };
    // An empty Wartosc stands for the value not given. Arguments are counted from 1, so a missing
    // amount is "argument 1" and a missing rate "argument 2".
    const Przypadek przypadki[] = {
        {"przelicz", {Wartosc(), Wartosc(1.5), Wartosc("JPY")}, "argument 1"},
        {"przelicz", {Wartosc(1000), Wartosc(), Wartosc("JPY")}, "argument 2"},
        {"przeliczCene", {Wartosc(1000), Wartosc(), Wartosc("JPY")}, "argument 2"},
        {"przeliczOdwrotnie", {Wartosc(), Wartosc(4.3), Wartosc("EUR")}, "argument 1"},
        {"przeliczBezZaokraglenia", {Wartosc(12), Wartosc(), Wartosc("EUR")}, "argument 2"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.metoda);
        try {
            const Wartosc w = r.wywolaj("Kursy", p.metoda, p.argumenty);
            // Any answer at all fails the case, whatever its value; only the refusal caught below
            // passes.
            ADD_FAILURE() << "answered " << w.opis();
        } catch (const BladWykonania& b) {
            EXPECT_NE(b.tekst().find(p.nazwane), std::string::npos) << b.tekst();
            EXPECT_NE(b.tekst().find("nie został podany"), std::string::npos) << b.tekst();
        }
    }
    // The note of the rate used still names no rate when none was given.
    const Wartosc bezKursu[] = {Wartosc(), Wartosc("EUR"), Wartosc("A"), Wartosc(Data(2024, 3, 1))};
    EXPECT_TRUE(r.wywolaj("Kursy", "zastosowanoKurs", bezKursu).jestTekstem());
}

} // namespace testy_waluta
