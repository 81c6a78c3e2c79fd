/*
 * Checks how a company's yearly record is encoded and carried into the next year. Most tests run
 * tables of cases through functions that turn month strings, codes and number formats into values
 * and back. Two tests create FIRMA tables under a temporary root and write rows, so the values
 * they compare have been through a close and a reopen or query. The catalogue tests tie column
 * types and widths to the text those columns must hold. Opening a table sets the current work area
 * that the record calls then act on, so each table is closed before the next one is opened.
 */
#include "RekordFirmy.h"

#include "Katalog.h"
#include "PomocTabel.h"
#include "SilnikXql.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <set>

namespace testy_rekord_firmy {

using namespace jx;
using namespace jx::RekordFirmy;

namespace {

// Month numbers count from 1 while the flags count from 0, so flagi({1, 12}) sets f[0] and f[11].
// Nothing here checks the range: pass only 1 to 12.
FlagiMiesiecy flagi(std::initializer_list<int> miesiace)
{
    // The braces start every month unmarked, so months not listed compare as false.
    FlagiMiesiecy f{};
    for (int m : miesiace) f[static_cast<std::size_t>(m - 1)] = true;
    return f;
}

// Closes the tables a test opened, also when it fails.
struct Zamykanie {
    // Runs when the test body is left, including the early return of a failed ASSERT, so an open
    // table does not reach the next test.
    ~Zamykanie() { PULAZBIOROW().zamknijWszystkie(); }
};

} // namespace

TEST(CiagMiesiecy, ReadsMonthsAndLoadsTheBoxesAsTheEditorDoes)
{
    struct Przypadek {
        const char* opis;
        std::string ciag;
        FlagiMiesiecy miesiace;
        bool poleTN;     // WVAT12 / ZAWIESZONA box: the string is not empty
        bool poleKasowe; // M_KAS / M_KASR box: a "T" occurs
    };
    // The two boxes ask different things of one string. Twelve "N" switch the first box on,
    // because the string holds letters, but leave the cash-method box off, because there is no
    // "T". Twelve spaces count as empty for both. In the short string "NT" the second letter marks
    // February, and the missing months read as unmarked.
    const Przypadek przypadki[] = {
        {"pusty", "", {}, false, false},
        {"dwanaście spacji po przejściu roku", std::string(12, ' '), {}, false, false},
        {"dwanaście N po przejściu roku", "NNNNNNNNNNNN", {}, true, false},
        {"dwanaście F zapisane przez edytor", "FFFFFFFFFFFF", {}, true, false},
        {"styczeń i grudzień", "TNNNNNNNNNNT", flagi({1, 12}), true, true},
        {"metoda kasowa od lipca", "FFFFFFTTTTTT", flagi({7, 8, 9, 10, 11, 12}), true, true},
        {"cały rok", "TTTTTTTTTTTT", flagi({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), true, true},
        {"małe litery nie zaznaczają", "tttttttttttt", {}, true, false},
        {"krótki ciąg zaznacza tylko swoje miesiące", "NT", flagi({2}), true, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(flagiMiesiecy(p.ciag), p.miesiace);
        // The single-month query must agree with the whole set of flags. It takes months 1 to 12,
        // hence m - 1 for the flag.
        for (int m = 1; m <= 12; ++m) EXPECT_EQ(miesiacZaznaczony(p.ciag, m), p.miesiace[m - 1]) << m;
        EXPECT_EQ(polePoMiesiacuWlaczone(p.ciag), p.poleTN);
        EXPECT_EQ(poleZawieszeniaWlaczone(p.ciag), p.poleTN);
        EXPECT_EQ(poleMetodyKasowejWlaczone(p.ciag), p.poleKasowe);
    }
    // Every month is marked here, so only the range check can make months 0 and 13 answer false.
    EXPECT_FALSE(miesiacZaznaczony("TTTTTTTTTTTT", 0));
    EXPECT_FALSE(miesiacZaznaczony("TTTTTTTTTTTT", 13));
}

TEST(CiagMiesiecy, StoresEmptyWhenTheBoxIsOffAndTwelveLettersOtherwise)
{
    // March is the third month, so its letter stands third in the strings below.
    const FlagiMiesiecy marzec = flagi({3});
    EXPECT_EQ(ciagDoZapisuTN(false, marzec), "");
    EXPECT_EQ(ciagDoZapisuTN(true, marzec), "NNTNNNNNNNNN");
    // With the box on and no month chosen the result is still twelve "N", not an empty string. An
    // empty one would load with the box off and lose the user's choice.
    EXPECT_EQ(ciagDoZapisuTN(true, {}), "NNNNNNNNNNNN");
    // The cash-method strings are written whatever the box says, with "F" for the others.
    EXPECT_EQ(ciagDoZapisuTF(marzec), "FFTFFFFFFFFF");
    EXPECT_EQ(ciagDoZapisuTF({}), "FFFFFFFFFFFF");

    // Twelve "N" from the roll-over: box off, and the next save writes "T"/"F" letters.
    const std::string poPrzejsciu = "NNNNNNNNNNNN";
    EXPECT_FALSE(poleMetodyKasowejWlaczone(poPrzejsciu));
    // The old letters do not survive: the string becomes flags first, and every month without "T"
    // is written as "F".
    EXPECT_EQ(ciagDoZapisuTF(flagiMiesiecy(poPrzejsciu)), "FFFFFFFFFFFF");
    // A string read and written back keeps its marked months.
    for (const std::string c : {"TNNNNNNNNNNT", "NNNNNNTTTTTT"})
        EXPECT_EQ(ciagDoZapisuTN(true, flagiMiesiecy(c)), c);
}

TEST(KodyFirmy, RegonIsNineOrFourteenDigitsWithValidCheckDigits)
{
    struct Przypadek {
        const char* regon;
        bool poprawny;
    };
    // The ninth digit checks the first eight, weighted 8, 9, 2, 3, 4, 5, 6, 7, modulo 11. For
    // 123456785 the sum is 192, which leaves 5, the last digit. In 62720215277417 the first eight
    // digits give 137, which leaves 5, but the ninth digit is 2, so the number fails although its
    // final digit fits.
    const Przypadek przypadki[] = {
        {"123456785", true},
        {"123456786", false},      // wrong check digit
        {"12345678512347", true},  // a local unit of 123456785
        {"12345678512348", false}, // wrong last check digit
        {"62720215277417", false}, // last check digit right, the entity's nine digits wrong
        {"12345678", false},       // too short
        {"1234567851234", false},  // neither length
        {"12345678a", false},      // not a digit
        {"", false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(poprawnyRegon(p.regon), p.poprawny) << p.regon;
}

TEST(KodyFirmy, EachListHasSingleLetterCodesWithTheirCaptions)
{
    struct Przypadek {
        const char* lista;
        const std::vector<PozycjaKodu>& pozycje;
        std::vector<std::pair<std::string, std::string>> oczekiwane;
    };
    // Items are compared position by position, so their order matters as well as their content. A
    // letter has meaning only within its own list: "P" is one thing in FORMA_PRAW and another in
    // RODZ_PODM.
    const Przypadek przypadki[] = {
        {"FORMA_PRAW", formyPrawne(), {{"F", "osoba fizyczna"}, {"P", "osoba nie fizyczna"}}},
        {"RODZ_PODM",
         rodzajePodmiotu(),
         {{" ", "nieokreślony/inny"},
          {"C", "spółka cywilna"},
          {"J", "spółka jawna"},
          {"K", "spółka komandytowa"},
          {"P", "spółka partnerska"},
          {"O", "spółka z o.o."}}},
        {"STATUS_POD",
         statusyPodatnika(),
         {{" ", ""},
          {"L", "w stanie likwidacji"},
          {"R", "w trakcie postępowania restrukturyzacyjnego"},
          {"U", "w stanie upadłości"},
          {"S", "w spadku"}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.lista);
        // Stops here on a different length, because the loop below uses one index for both lists.
        ASSERT_EQ(p.pozycje.size(), p.oczekiwane.size());
        std::set<std::string> kody;
        for (std::size_t i = 0; i < p.pozycje.size(); ++i) {
            EXPECT_EQ(p.pozycje[i].kod, p.oczekiwane[i].first);
            EXPECT_EQ(p.pozycje[i].opis, p.oczekiwane[i].second);
            EXPECT_EQ(p.pozycje[i].kod.size(), 1u) << "kod musi mieć jeden znak";
            // Looking the code up must lead back to the same item. A repeated code with another
            // caption would fail here for one of the two.
            EXPECT_EQ(opisKodu(p.pozycje, p.pozycje[i].kod), p.pozycje[i].opis);
            kody.insert(p.pozycje[i].kod);
        }
        // A set drops duplicates, so a smaller count means a code occurs twice.
        EXPECT_EQ(kody.size(), p.pozycje.size()) << "kody się powtarzają";
        // The absence of a code is the single blank, never an empty text.
        EXPECT_EQ(opisKodu(p.pozycje, ""), "");
        // An unknown code gives an empty caption, not an error. The blank STATUS_POD code also has
        // an empty caption, so the caption alone does not tell whether a code is known.
        EXPECT_EQ(opisKodu(p.pozycje, "X"), "");
    }
    EXPECT_TRUE(rodzajPodmiotuZnaczacy("P"));
    // "F" is a code of FORMA_PRAW and does not occur in RODZ_PODM.
    EXPECT_FALSE(rodzajPodmiotuZnaczacy("F"));
    EXPECT_FALSE(rodzajPodmiotuZnaczacy(""));
}

TEST(KodyFirmy, ExemptionBasisIsTheListPositionMinusOne)
{
    // Must hold before items 0 and 2 are read below.
    ASSERT_EQ(podstawyZwolnienia().size(), 3u);
    EXPECT_EQ(podstawyZwolnienia()[0], "przepis ustawy albo aktu wydanego na podstawie ustawy");
    EXPECT_EQ(podstawyZwolnienia()[2], "inna podstawa prawna");
    struct Przypadek {
        double zapisana;
        int pozycja;
    };
    // Values outside the list show its first item rather than nothing.
    const Przypadek przypadki[] = {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {-1, 1}, {0.5, 1}};
    // A stored 2 gives position 3, the last item. A stored 3 would give position 4, past the end,
    // and so falls back to 1, as do negative values and 0.5.
    for (const auto& p : przypadki) EXPECT_EQ(pozycjaPodstawyZwolnienia(p.zapisana), p.pozycja) << p.zapisana;
    // The way back subtracts one, so position 3 is stored as 2, which the table above reads as
    // position 3 again.
    EXPECT_EQ(podstawaZwolnieniaZPozycji(3), 2);
    EXPECT_EQ(podstawaZwolnieniaZPozycji(1), 0);
}

TEST(KodyFirmy, TaxBookOnlyWithoutAnyOtherForm)
{
    // The three lowest bits of i run through all eight combinations of the flags. For example, i =
    // 5 sets ryczalt and karta but not bezFormy. Only i = 0, with no flag set, may give the tax
    // book.
    for (int i = 0; i < 8; ++i) {
        const bool ryczalt = i & 1, bezFormy = i & 2, karta = i & 4;
        EXPECT_EQ(ksiegaPrzychodowIRozchodow(ryczalt, bezFormy, karta), i == 0) << i;
    }
}

TEST(KodyFirmy, InvoiceNumberFormatFollowsTheNumbering)
{
    EXPECT_EQ(domyslnyFormatFaktury(0), "    NNNNN/RRRR/CCCCCCCCC");
    EXPECT_EQ(domyslnyFormatFaktury(1), " NNNNN/MM/RRRR/CCCCCCCCC");
    EXPECT_EQ(domyslnyFormatFaktury(2), " NNNNN/MM/RRRR/CCCCCCCCC");
    // The leading blanks pad both layouts to one length: 4 + 20 characters without the month and 1
    // + 23 with it.
    EXPECT_EQ(domyslnyFormatFaktury(0).size(), 24u);
    EXPECT_EQ(domyslnyFormatFaktury(1).size(), 24u);
}

TEST(NowyRokFirmy, DecemberDecidesTheNewYearsMonthStrings)
{
    struct Przypadek {
        const char* opis;
        std::string mKas, mKasR, zawieszona;
        bool pns2022;
        std::string nowyMKas, nowyMKasR, nowaZawieszona;
    };
    const std::string T12(12, 'T'), N12(12, 'N'), S12(12, ' ');
    // Only the twelfth letter counts: eleven "T" followed by "F" give an unmarked new year, and a
    // string too short to have a twelfth letter does too. Unmarked ZAWIESZONA becomes blanks, not
    // "N", because twelve "N" would load with its box on. M_KAS and M_KASR can take "N", since
    // their box reacts only to "T".
    const Przypadek przypadki[] = {
        {"grudzień zaznaczony", "FFFFFFFFFFFT", "NNNNNNNNNNNT", "NNNNNNNNNNNT", false, T12, T12, T12},
        {"grudzień nie zaznaczony", "TTTTTTTTTTTF", "TTTTTTTTTTTN", "TTTTTTTTTTTN", false, N12, N12, S12},
        {"opcje wyłączone", "", "", "", false, N12, N12, S12},
        {"dwanaście N i spacji z poprzedniego przejścia", N12, N12, S12, true, N12, N12, S12},
        {"krótki ciąg bez grudnia", "T", "", "TT", false, N12, N12, S12},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const auto z = zmianyNowegoRoku(p.mKas, p.mKasR, p.zawieszona, p.pns2022);
        // WVAT12 is emptied in every case, whatever December holds in the other strings.
        std::vector<std::pair<std::string, Wartosc>> oczekiwane{{"WVAT12", Wartosc(std::string())},
                                                                {"M_KAS", Wartosc(p.nowyMKas)},
                                                                {"M_KASR", Wartosc(p.nowyMKasR)},
                                                                {"ZAWIESZONA", Wartosc(p.nowaZawieszona)}};
        // With PNS2022 set, two more changes follow the first four. Without it neither column is
        // in the list, so RYCZALT is not touched.
        if (p.pns2022) {
            oczekiwane.emplace_back("RYCZALT", Wartosc(false));
            oczekiwane.emplace_back("PNS2022", Wartosc(false));
        }
        // The changes are compared by index, order included, so the lengths must match first.
        ASSERT_EQ(z.size(), oczekiwane.size());
        for (std::size_t i = 0; i < z.size(); ++i) {
            EXPECT_EQ(z[i].first, oczekiwane[i].first);
            EXPECT_EQ(z[i].second, oczekiwane[i].second) << z[i].first;
        }
    }
}

// The catalogue's FIRMA keeps every encoding as written: twelve-letter strings, blanks of
// the one-letter codes, the leading blanks of the invoice format, and the roll-over's
// changes made in a real year's table.
TEST(NowyRokFirmy, CatalogueRowKeepsEncodingsAndTakesTheRollOver)
{
    testy::TymczasowyKorzen korzen(2024);
    // Declared after korzen and therefore destroyed before it, so the tables are closed while the
    // temporary root still exists.
    Zamykanie z;
    const auto plik = (korzen.korzen / "2024" / "FIRMA").string();
    ASSERT_TRUE(XDLCREATE(plik, "FIRMA"));
    ASSERT_GT(OTWORZZBIOR("FIRMA"), 0);
    ObszarRoboczy& f = biezacyObszar();
    RECAPPEND();
    // December is marked in M_KAS and ZAWIESZONA but not in M_KASR, so a roll-over that read one
    // column for all three would be caught.
    f.ustawPole("M_KAS", Wartosc("FFFFFFFFFFFT"));
    f.ustawPole("M_KASR", Wartosc("TTTTTTTTTTTF"));
    f.ustawPole("ZAWIESZONA", Wartosc("NNNNNNNNNNNT"));
    f.ustawPole("WVAT12", Wartosc("TTTTTTNNNNNN"));
    f.ustawPole("PNS2022", Wartosc(true));
    f.ustawPole("RYCZALT", Wartosc(true));
    f.ustawPole("STATUS_POD", Wartosc(" "));
    f.ustawPole("RODZ_PODM", Wartosc(" "));
    f.ustawPole("FORMAT_FA", Wartosc(domyslnyFormatFaktury(0)));
    RECUNLOCK();
    // Closing and reopening makes the checks below read the stored row. The reference f belongs to
    // the closed table, so a new one is taken after each opening.
    ZAMKNIJZBIOR();

    ASSERT_GT(OTWORZZBIOR("FIRMA"), 0);
    ObszarRoboczy& g = biezacyObszar();
    EXPECT_EQ(g.pole("WVAT12").jakoTekst(), "TTTTTTNNNNNN");
    EXPECT_EQ(g.pole("STATUS_POD").jakoTekst(), " ");
    EXPECT_EQ(g.pole("RODZ_PODM").jakoTekst(), " ");
    // Cut to 24 characters because the column may be wider than the format. The four leading
    // blanks must survive storage.
    EXPECT_EQ(g.pole("FORMAT_FA").jakoTekst().substr(0, 24), "    NNNNN/RRRR/CCCCCCCCC");
    // An existing row is locked before it is changed and unlocked before the table is closed.
    ASSERT_TRUE(RECLOCK());
    zastosujZmianyNowegoRoku(g);
    RECUNLOCK();
    ZAMKNIJZBIOR();

    ASSERT_GT(OTWORZZBIOR("FIRMA"), 0);
    ObszarRoboczy& h = biezacyObszar();
    // Asks whether the string counts as empty instead of comparing it with "", so blanks read from
    // the column are accepted too.
    EXPECT_TRUE(ciagMiesiecyPusty(h.pole("WVAT12").jakoTekst()));
    EXPECT_EQ(h.pole("M_KAS").jakoTekst(), "TTTTTTTTTTTT");
    EXPECT_EQ(h.pole("M_KASR").jakoTekst(), "NNNNNNNNNNNN");
    EXPECT_EQ(h.pole("ZAWIESZONA").jakoTekst(), "TTTTTTTTTTTT");
    EXPECT_FALSE(h.pole("PNS2022").jakoLogiczna());
    // RYCZALT is cleared only because the row was written with PNS2022 set.
    EXPECT_FALSE(h.pole("RYCZALT").jakoLogiczna());
    // What the roll-over left loads as the editor expects: cash-method box off for "N".
    EXPECT_FALSE(poleMetodyKasowejWlaczone(h.pole("M_KASR").jakoTekst()));
    EXPECT_FALSE(polePoMiesiacuWlaczone(h.pole("WVAT12").jakoTekst()));
}

TEST(KatalogFirmy, MonthStringsTakeTwelveAndTheInvoiceFormatTwentyFour)
{
    const OpisTabeli* firma = Katalog::tabela("FIRMA");
    ASSERT_NE(firma, nullptr);
    EXPECT_FALSE(firma->pojedyncza);
    for (const char* pole : {"ZAWIESZONA", "WVAT12", "M_KAS", "M_KASR"}) {
        const PoleTabeli* p = firma->pole(pole);
        ASSERT_NE(p, nullptr) << pole;
        EXPECT_EQ(p->typ, 'C') << pole;
        // A narrower column would cut off the last letters, December among them, and December
        // decides the next year's strings.
        EXPECT_GE(p->dlugosc, 12) << pole;
    }
    ASSERT_NE(firma->pole("FORMAT_FA"), nullptr);
    EXPECT_GE(firma->pole("FORMAT_FA")->dlugosc, 24);
    for (const char* pole : {"FORMA_PRAW", "RODZ_PODM", "STATUS_POD"}) {
        ASSERT_NE(firma->pole(pole), nullptr) << pole;
        // Exactly one character, matching the length of every code in the three lists.
        EXPECT_EQ(firma->pole(pole)->dlugosc, 1) << pole;
    }
    // The editor's limits bound what it writes: the columns must hold them.
    struct Limit {
        const char* pole;
        int dlugosc;
    };
    // These are lower bounds: a column may be wider than its limit, but a narrower one could not
    // hold the longest text the editor accepts.
    const Limit limity[] = {{"NAZWASKR", 40}, {"NAZWAPELNA", 200}, {"ZEZWOLENIE", 30}, {"BDO", 30},
                            {"KRS", 10},      {"RODZAJ_DZ", 50},   {"VAT7IMIE", 25},   {"VAT7NAZ", 25},
                            {"VAT7TEL", 16},  {"POWIAT", 30},      {"GMINA", 30},      {"ULICA", 50},
                            {"NRDOMU", 7},    {"NRLOKALU", 7},     {"MIEJSCOWOS", 30}, {"POCZTA", 30},
                            {"TELEFON", 60},  {"EMAIL", 60},       {"EMAIL_US", 60},   {"MIEJSCE_DZ", 100},
                            {"ODDZIAL", 100}, {"ADRES_KOR", 200}};
    for (const auto& l : limity) {
        ASSERT_NE(firma->pole(l.pole), nullptr) << l.pole;
        EXPECT_GE(firma->pole(l.pole)->dlugosc, l.dlugosc) << l.pole;
    }
    // The book column of the year's documents and accounts, cleared by the change of taxation.
    for (const char* tabela : {"DZIENNIK", "WPISY", "KONTA", "KONTAK2"}) {
        const OpisTabeli* t = Katalog::tabela(tabela);
        ASSERT_NE(t, nullptr) << tabela;
        ASSERT_NE(t->pole("KSIEGA"), nullptr) << tabela;
        EXPECT_EQ(t->pole("KSIEGA")->typ, 'N') << tabela;
    }
}

// Readers ask for a year's row with "FROM FIRMA WHERE ROK={1}"; the per-year files have no
// ROK column, so the year picks the file and the file's only row answers.
TEST(KatalogFirmy, YearsRowIsFoundByTheYearQuery)
{
    testy::TymczasowyKorzen korzen(2024);
    Zamykanie z;
    for (const int rok : {2023, 2024}) {
        std::filesystem::create_directories(korzen.korzen / std::to_string(rok));
        ASSERT_TRUE(XDLCREATE((korzen.korzen / std::to_string(rok) / "FIRMA").string(), "FIRMA"));
        // Opened by full path, so each row goes into its own year's file although the root was set
        // up for 2024.
        ASSERT_GT(OTWORZZBIOR((korzen.korzen / std::to_string(rok) / "FIRMA").string()), 0);
        RECAPPEND();
        biezacyObszar().ustawPole("NAZWASKR", Wartosc("Firma " + std::to_string(rok)));
        RECUNLOCK();
        ZAMKNIJZBIOR();
    }
    for (const int rok : {2023, 2024}) {
        ASSERT_TRUE(XQL("FROM FIRMA WHERE ROK={1}", rok)) << rok;
        // "Firma 2023" has ten characters, and the cut removes any padding of the column. The year
        // in the name shows which file answered.
        EXPECT_EQ(biezacyObszar().pole("NAZWASKR").jakoTekst().substr(0, 10), "Firma " + std::to_string(rok));
        // Ends this query before the next one is opened for the other year.
        XQLCLOSE();
    }
    // No file was created for 2022, so the query must report no row and not fall back to another
    // year's.
    EXPECT_FALSE(XQL("FROM FIRMA WHERE ROK={1}", 2022));
}

} // namespace testy_rekord_firmy
