/*
 * Tests how StawkiVAT chooses the rate rows for a date, first from its built-in sets and then from
 * sets read out of STVAT. A table test creates a temporary data root, writes rows, calls wczytaj
 * and only then asks for Stawki; the written rows have no effect before that call. The loaded sets
 * are shared static state, which the fixture resets before and after each test. Further tests
 * cover offsets between sets, one-stop-shop documents, labels, and a reader on another thread
 * while the sets are being replaced.
 */
#include "TabelaStawek.h"

#include "ObszarRoboczy.h"
#include "SkryptowanyRozmowca.h"

#include <atomic>
#include <thread>

namespace testy_stawki_v_a_t {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

using Pary = std::vector<std::pair<int, std::string>>;

// Pairs of code and percentage in row order. The codes stay fixed while the percentages change, so
// code 22 means 22% here and 23% in the set of 2011. Codes 0, -1 and -2 all carry 0 and differ
// only by code.
const Pary ZESTAW_1992 = {{22, "22"}, {7, "7"}, {12, "12"}, {3, "3"}, {0, "0"}, {-1, "0"}, {-2, "0"}};
const Pary ZESTAW_2011 = {{22, "23"}, {7, "8"}, {12, "4"}, {3, "5"}, {0, "0"}, {-1, "0"}, {-2, "0"}};

// The 2010 and 2011 sets of STVAT, the 2011 one in its transitional period; written in
// reverse order so that only the table's key puts them in date order.
void zestawy2010I2011()
{
    // The five figures go to codes 22, 7, 12, 3 and 0 in that order, so {23, 8, 4, 5, 0} gives
    // ZESTAW_2011. The rows -1 and -2 are not in the table but appear in each domestic set.
    dopiszDoSTVAT({{Data(2011, 1, 1), {23, 8, 4, 5, 0}, true}, {Data(2010, 1, 1), {22, 7, 12, 3, 0}, false}});
}

std::vector<std::string> opisy(const std::vector<StawkaVATRekord>& wiersze)
{
    std::vector<std::string> w;
    for (const auto& r : wiersze)
        w.push_back(r.opis);
    return w;
}

} // namespace

TEST_F(StawkiVATTestowe, BuiltInSetsApplyByDateUntilTheTableIsRead)
{
    struct Przypadek {
        Data dzien;
        Pary oczekiwane;
    };
    const Przypadek przypadki[] = {
        {Data(1991, 6, 1), ZESTAW_1992}, // before every set: the first set
        {Data(2010, 12, 31), ZESTAW_1992},
        {Data(2011, 1, 1), ZESTAW_2011},
        {Data(2024, 5, 15), ZESTAW_2011},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(kodyIProcenty(StawkiVAT::Stawki(naDzien(p.dzien))), p.oczekiwane);

    // Rows keep the order of the set: index 1 is code 7, index 5 is code -1 and index 6 is code
    // -2.
    const auto w = StawkiVAT::Stawki(naDzien(Data(2011, 3, 1)));
    EXPECT_EQ(w[1].opisKrotki, "8%");
    EXPECT_EQ(w[5].opis, "Zwolnione");
    EXPECT_EQ(w[5].opisKrotki, "ZW");
    EXPECT_EQ(w[6].opisKrotki, "NP");
    EXPECT_FALSE(StawkiVAT::okresPrzejsciowy(Data(2011, 3, 1)));
    // An empty date is today.
    EXPECT_EQ(StawkiVAT::Stawki(), StawkiVAT::Stawki(naDzien(Data::dzis())));
}

TEST_F(StawkiVATTestowe, TableSetsReplaceTheBuiltInOnesWithTransitionalRows)
{
    TymczasowyKorzen korzen;
    zestawy2010I2011();
    StawkiVAT::wczytaj();

    // In a transitional period the previous set's non-zero rates come first under codes 81 to 84.
    // Their order is 22, 12, 7, 3, so 82 is the old 12% and 83 the old 7%, unlike the 7, 12 order
    // of the ordinary rows.
    const Pary przejsciowy = {{81, "22"}, {82, "12"}, {83, "7"}, {84, "3"}, {22, "23"}, {7, "8"},
                              {12, "4"},  {3, "5"},   {0, "0"},  {-1, "0"}, {-2, "0"}};
    EXPECT_EQ(kodyIProcenty(StawkiVAT::Stawki(naDzien(Data(2011, 6, 1)))), przejsciowy);
    EXPECT_EQ(kodyIProcenty(StawkiVAT::Stawki(naDzien(Data(2011, 6, 1), false))), ZESTAW_2011);
    EXPECT_EQ(kodyIProcenty(StawkiVAT::Stawki(naDzien(Data(2010, 6, 1)))), ZESTAW_1992);
    // Dates before the table's first set take the built-in set of their date.
    EXPECT_EQ(kodyIProcenty(StawkiVAT::Stawki(naDzien(Data(1995, 1, 1)))), ZESTAW_1992);
    EXPECT_TRUE(StawkiVAT::okresPrzejsciowy(Data(2011, 6, 1)));
    EXPECT_FALSE(StawkiVAT::okresPrzejsciowy(Data(2010, 6, 1)));

    const auto t = StawkiVAT::Stawki(naDzien(Data(2011, 6, 1)))[0];
    EXPECT_EQ(t.litera, "A'");
    EXPECT_EQ(t.opis, "22%");
    EXPECT_EQ(t.rodzaj, 2);

    // Sort merges the old and new rates by descending percentage; the three rows at zero stay
    // last, in the order 0, -1, -2.
    EXPECT_EQ(opisy(StawkiVAT::Sort(StawkiVAT::Stawki(naDzien(Data(2011, 6, 1))))),
              (std::vector<std::string>{"23%", "22%", "12%", "8%", "7%", "5%", "4%", "3%", "0%", "Zwolnione",
                                        "Nie podlega"}));
}

TEST_F(StawkiVATTestowe, ReadingKeepsTheCallersWorkAreaAndAnEmptyTableKeepsTheBuiltInSets)
{
    TymczasowyKorzen korzen;
    // An empty list still creates the table, so wczytaj finds STVAT but no rows in it.
    dopiszDoSTVAT({});
    ASSERT_TRUE(XDLCREATE((korzen.korzen / "2024" / "INNA").string(), "STAWKI"));
    ASSERT_GT(OTWORZZBIOR((korzen.korzen / "2024" / "INNA").string()), 0);
    // Another table is open and selected at this point. wczytaj has to open STVAT for itself and
    // then return to this area, or the caller's next field access would reach the wrong table.
    const int obszar = SELECT();
    StawkiVAT::wczytaj();
    EXPECT_EQ(SELECT(), obszar);
    EXPECT_EQ(StawkiVAT::zestawy().size(), 2u);
    EXPECT_EQ(kodyIProcenty(StawkiVAT::Stawki(naDzien(Data(2012, 1, 1)))), ZESTAW_2011);
}

TEST_F(StawkiVATTestowe, ADataRootWithoutTheTableKeepsTheBuiltInSetsSilently)
{
    SkryptowanyRozmowca rozmowca; // no message expected
    {
        // The inner block ends the temporary root's life before the second case begins.
        TymczasowyKorzen korzen;
        StawkiVAT::wczytaj();
        EXPECT_EQ(StawkiVAT::zestawy().size(), 2u);
    }
    ZmiennePubliczne::ustaw("KatalogKorzenia", ""); // no data root known yet
    StawkiVAT::wczytaj();
    EXPECT_EQ(kodyIProcenty(StawkiVAT::Stawki(naDzien(Data(2012, 1, 1)))), ZESTAW_2011);
}

TEST_F(StawkiVATTestowe, FirstSetInItsTransitionalPeriodHasNoPreviousRates)
{
    TymczasowyKorzen korzen;
    dopiszDoSTVAT({{Data(2011, 1, 1), {23, 8, 4, 5, 0}, true}});
    StawkiVAT::wczytaj();
    // The period is flagged as transitional, yet no rows 81 to 84 appear: the previous rates come
    // from an earlier set in the table, and the built-in set of 1992 does not stand in for one.
    EXPECT_EQ(kodyIProcenty(StawkiVAT::Stawki(naDzien(Data(2011, 2, 1)))), ZESTAW_2011);
    EXPECT_TRUE(StawkiVAT::okresPrzejsciowy(Data(2011, 2, 1)));
}

TEST_F(StawkiVATTestowe, LabelsCarryTheNoteAndTheFewestDecimals)
{
    TymczasowyKorzen korzen;
    // The notes belong to the first four rates, so the one in fourth place lands on code 3 at 5%.
    // They are trimmed and joined after one space, and an empty note adds nothing.
    dopiszDoSTVAT({{Data(2020, 1, 1), {23, 8.5, 4.25, 5, 0}, false, {"  towary  ", "", "", "usł."}}});
    StawkiVAT::wczytaj();
    const auto w = StawkiVAT::Stawki(naDzien(Data(2020, 2, 1)));
    struct Przypadek {
        std::size_t wiersz;
        std::string opis;
    };
    // Labels use a decimal comma and drop trailing zeros: 8.5 becomes 8,5% and 23 stays 23%. The
    // short label equals the long one for these rows.
    for (const auto& p : {Przypadek{0, "23% towary"}, Przypadek{1, "8,5%"}, Przypadek{2, "4,25%"},
                          Przypadek{3, "5% usł."}, Przypadek{4, "0%"}}) {
        EXPECT_EQ(w[p.wiersz].opis, p.opis);
        EXPECT_EQ(w[p.wiersz].opisKrotki, p.opis);
    }
    // The percentage is held in millionths, so 8.5 read from the table must be exactly 8,500,000
    // of them.
    EXPECT_EQ(w[1].procent, Dziesietna::zMilionowych(8'500'000));
}

TEST_F(StawkiVATTestowe, NegativeOffsetTakesTheSetBeforeAndAPositiveOneNeverReadsPastTheLast)
{
    TymczasowyKorzen korzen;
    dopiszDoSTVAT({{Data(2010, 1, 1), {22, 7, 12, 3, 0}},
                   {Data(2011, 1, 1), {23, 8, 4, 5, 0}},
                   {Data(2020, 1, 1), {24, 9, 6, 5, 0}}});
    StawkiVAT::wczytaj();
    // The first row is code 22, whose percentage tells the three sets apart: 22, 23 and 24.
    auto pierwszaStawka = [](const Data& d, int przesuniecie) {
        return StawkiVAT::Stawki(naDzien(d, true, przesuniecie))[0].procent.tekst();
    };
    struct Przypadek {
        Data dzien;
        int przesuniecie;
        std::string procent;
    };
    // From 2021, -1 goes back to the set of 2011 (23) and -2 to that of 2010 (22). A positive
    // offset does not step to a later set: 2015 with 1 stays at 23. An offset beyond the number of
    // sets still gives a rate: 2021 with 5 gives 22.
    const Przypadek przypadki[] = {
        {Data(2021, 1, 1), 0, "24"},  {Data(2021, 1, 1), -1, "23"}, {Data(2015, 1, 1), -1, "23"},
        {Data(2010, 6, 1), -1, "22"}, {Data(2021, 1, 1), -2, "22"}, {Data(2021, 1, 1), 1, "24"},
        {Data(2015, 1, 1), 1, "23"},  {Data(2021, 1, 1), 5, "22"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(pierwszaStawka(p.dzien, p.przesuniecie), p.procent) << p.dzien.iso() << " " << p.przesuniecie;
}

TEST_F(StawkiVATTestowe, OneStopShopDocumentsTakeTheMemberStatesRates)
{
    struct Przypadek {
        int typ;
        std::string kraj;
        Pary oczekiwane;
    };
    // The country's rates are dealt out by position to codes 22, 7, 12 and 3, and a row -1 closes
    // the list: AT with 20, 13, 10 fills three codes, FR all four. Unknown XX is left with row -1
    // alone, not the domestic set.
    const Przypadek przypadki[] = {
        {21, "DE", {{22, "19"}, {7, "7"}, {-1, "0"}}},
        {22, "AT", {{22, "20"}, {7, "13"}, {12, "10"}, {-1, "0"}}},
        {23, "FR", {{22, "20"}, {7, "10"}, {12, "5.5"}, {3, "2.1"}, {-1, "0"}}},
        {21, "XX", {{-1, "0"}}},
        {20, "DE", ZESTAW_2011}, // not a one-stop-shop type: the domestic set
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(kodyIProcenty(StawkiVAT::Stawki(oss(Data(2024, 3, 1), p.typ, p.kraj))), p.oczekiwane) << p.kraj;

    const auto w = StawkiVAT::Stawki(oss(Data(2024, 3, 1), 23, "FR"));
    EXPECT_EQ(w[2].litera, "X");
    EXPECT_EQ(w[2].opis, "5,5%");
    EXPECT_EQ(w[2].opisKrotki, "5,5%");
    // Neither the offset nor the transitional choice plays a part.
    auto inne = oss(Data(2024, 3, 1), 23, "FR");
    inne.przesuniecie = -1;
    inne.przejsciowe = false;
    EXPECT_EQ(StawkiVAT::Stawki(inne), w);
}

TEST_F(StawkiVATTestowe, AllCodesAndCopiesThatChangeNothing)
{
    EXPECT_EQ(StawkiVAT::wszystkieStawki(), (std::vector<int>{22, 7, 12, 3, 0, -1, -2, 81, 82, 83, 84}));
    auto w = StawkiVAT::Stawki(naDzien(Data(2015, 1, 1)));
    // Changes the returned copy only; wartosc must still find 23 in the shared set.
    w[0].procent = 99;
    EXPECT_EQ(StawkiVAT::wartosc(22, naDzien(Data(2015, 1, 1))), Dziesietna(23));
}

// The sets are replaced whole: a reading on another thread meanwhile sees the old sets or
// the new ones, never an empty or half-built list.
TEST_F(StawkiVATTestowe, AReadingOnAnotherThreadSeesWholeSets)
{
    TymczasowyKorzen korzen;
    // These percentages differ from both built-in sets, so each reading can be told apart. For
    // 2005 the only valid answers are this set after wczytaj and ZESTAW_1992 after resetuj.
    dopiszDoSTVAT({{Data(2000, 1, 1), {21, 6, 11, 2, 0}}});
    const Pary zTabeli = {{22, "21"}, {7, "6"}, {12, "11"}, {3, "2"}, {0, "0"}, {-1, "0"}, {-2, "0"}};
    std::atomic<bool> koniec = false;
    std::atomic<int> bledne = 0;
    // The reader captures the test's locals by reference, so it must be joined before they go out
    // of scope. It only counts wrong readings; the check itself follows the join.
    std::thread czytelnik([&] {
        while (!koniec) {
            const auto w = kodyIProcenty(StawkiVAT::Stawki(naDzien(Data(2005, 1, 1))));
            if (w != zTabeli && w != ZESTAW_1992) ++bledne;
        }
    });
    // Each round swaps the sets twice, giving the reader a hundred replacements to run into.
    for (int i = 0; i < 50; ++i) {
        StawkiVAT::wczytaj();
        StawkiVAT::resetuj();
    }
    // Must be set before join, since the reader loops until it sees this flag and join would
    // otherwise never return.
    koniec = true;
    czytelnik.join();
    EXPECT_EQ(bledne, 0);
}

} // namespace testy_stawki_v_a_t
