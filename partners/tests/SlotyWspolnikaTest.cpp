// The partner record: which slots of the partner form exist for each company, year and
// number of partners, and that every column behind them is in the table's catalogue.

#include "SlotyWspolnika.h"

#include "Firma.h"
#include "Katalog.h"
#include "KomorkiWspolnika.h"
#include "TabelaDbf.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace testy_sloty_wspolnika {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;
using Sloty = std::set<int>;

// Both ends are included, so dodaj(s, 3, 17) adds fifteen slots. A start above the end adds
// nothing, and a slot already in the set stays single.
void dodaj(Sloty& s, int od, int doSlotu)
{
    for (int n = od; n <= doSlotu; ++n)
        s.insert(n);
}

Sloty zakres(int od, int doSlotu)
{
    Sloty s;
    dodaj(s, od, doSlotu);
    return s;
}

using testy::faktyKomorki;
using testy::Komorka;
using testy::Rodzaj;

// The slots the record says exist, written out from its tables column by column.
Sloty oczekiwaneSloty(const Komorka& k)
{
    // Rodzaj::Brak leaves all three flags false, so such a cell gets only the slots added below
    // without regard to the form of taxation.
    const bool pkpir = k.rodzaj == Rodzaj::Ksiega;
    const bool ryczalt = k.rodzaj == Rodzaj::Ryczalt;
    const bool karta = k.rodzaj == Rodzaj::Karta;
    // The pns2022 flag counts only for a lump-sum company; a tax-book cell with the flag set gets
    // the same slots as one without it.
    const bool powrot = ryczalt && k.pns2022;
    // The last day of the month is on or after 1 July 2022.
    const bool poPowrocie = k.rok > 2022 || (k.rok == 2022 && k.miesiac >= 7);
    // ksiega and pit5 part ways only for a returned lump sum before July 2022. In June 2022 ksiega
    // is still false, so the ZUS slots are the lump-sum ones, while pit5 is already true and
    // brings the PIT-5 slots for the whole year.
    const bool ksiega = pkpir || (powrot && poPowrocie);
    const bool pit5 = pkpir || (ryczalt && powrot);
    const bool stronaRyczaltu = !pit5 && ryczalt;

    Sloty s;
    // Identity and address, share, payer data: always.
    s.insert(1);
    dodaj(s, 3, 17);
    dodaj(s, 125, 128);
    s.insert(160);
    dodaj(s, 165, 173);
    // ZUS and health.
    for (int n : {157, 159, 163, 338})
        s.insert(n);
    // The pair 162 and 176 and the pair 308 and 309 below exclude each other. A returned lump sum
    // has the second pair in June 2022 and the first from July.
    if (ksiega) s.insert({162, 176});
    if (ksiega && k.rok >= 2022) s.insert(312);
    if (k.rok >= 2022 && (ksiega || ryczalt)) s.insert(314);
    if (!ksiega && ryczalt) s.insert({308, 309});
    // A count of zero is treated like a single owner.
    if (k.wspolnikow <= 1) s.insert({158, 331, 332});
    // Only Rodzaj::Brak fails the condition in brackets, so from 2024 a tax card has these three
    // slots too, unlike 314 above.
    if (k.rok >= 2024 && (ryczalt || pkpir || karta)) s.insert({333, 334, 335});
    // Income tax.
    if (pit5) {
        s.insert({88, 161, 336, 337, 174, 175});
        dodaj(s, 41, 52);
        dodaj(s, 317, 328);
    }
    // A returned lump sum is on the PIT-5 side in 2022 but still lacks 313; it does get 87, which
    // asks only for the year.
    if (pit5 && k.rok == 2022 && !powrot) s.insert(313);
    if (pit5 && k.rok == 2022) s.insert(87);
    if ((pit5 || stronaRyczaltu) && k.rok >= 2022) s.insert({315, 307, 306});
    // In 2022 the old and the new rows overlap: 156 lasts through that year, while 306, 307 and
    // 315 already begin in it.
    if (pit5 && k.rok <= 2022) s.insert(156);
    if ((pit5 && powrot) || stronaRyczaltu) s.insert(311);
    // The PIT-5 side needs the private-rental flag for these two slots; the lump-sum side has them
    // from 2023 whatever the flag says.
    if (k.rok >= 2023 && ((pit5 && k.najemPrywatny) || stronaRyczaltu)) s.insert({316, 339});
    if (stronaRyczaltu && k.rok <= 2021) s.insert(164);
    // Other activities: the monthly ZUS and health only up to 2021.
    dodaj(s, 178, 213);
    dodaj(s, 238, 277);
    dodaj(s, 302, 305);
    s.insert({329, 330});
    // These two ranges close the gaps left above, so up to 2021 the slots 178 to 305 run without a
    // break, 128 of them. From 2022 the 48 slots of the two ranges drop out and 80 remain.
    if (k.rok <= 2021) {
        dodaj(s, 214, 237);
        dodaj(s, 278, 301);
    }
    // Rental: the personal-return block up to 2022, the register always.
    if (k.rok <= 2022) {
        dodaj(s, 89, 124);
        s.insert({152, 153, 310});
    }
    dodaj(s, 140, 151);
    s.insert({154, 155});
    return s;
}

// The facts of a cell may pass through the public variables, which are global, so they are cleared
// after each test to keep one test from colouring the next.
class RekordWspolnika : public ::testing::Test {
protected:
    void TearDown() override { Z::wyczysc(); }
};

} // namespace

// Builds the facts of each cell and compares the record's answers with the rules written out
// above, first as a list and then slot by slot. The two must be changed together when a rule
// changes.
TEST_F(RekordWspolnika, TheSlotsThatExistFollowTheCompanyTheYearAndThePartnersInEveryCell)
{
    int komorek = 0;
    for (const Komorka& k : testy::wszystkieKomorki()) {
        SCOPED_TRACE(k.opis());
        const FaktyFormy f = faktyKomorki(k);
        const Sloty oczekiwane = oczekiwaneSloty(k);
        const std::vector<int> lista = istniejaceSloty(f);
        // Turning the list into a set drops order and repeats, so only membership is compared
        // here. The assertion ends the whole test at the first wrong cell, which the trace names.
        ASSERT_EQ(Sloty(lista.begin(), lista.end()), oczekiwane);
        // The other activities are locked by PIT-5P before 2022 only, and only the slots
        // that exist.
        for (int n = 1; n <= LICZBA_SLOTOW; ++n) {
            ASSERT_EQ(slotIstnieje(n, f), oczekiwane.count(n) == 1) << "slot " << n;
            // Slot 214 of a PIT-5P company is locked in 2021, but in 2022 it no longer exists and
            // must not be reported as locked. Slots 329 and 330 lie outside the locked range.
            const bool zablokowany = k.pit5P && k.rok < 2022 && n >= 178 && n <= 305 && oczekiwane.count(n);
            ASSERT_EQ(slotZablokowany(n, f), zablokowany) << "slot " << n;
        }
        ++komorek;
    }
    // The product is 2048. It keeps the test from passing on a shortened or empty list of cells; a
    // new value in one dimension changes its factor here.
    EXPECT_EQ(komorek, 4 * 2 * 2 * 2 * 8 * 2 * 2 * 2);
}

// The expected slots are typed as literals and don't come from oczekiwaneSloty, so a mistake
// shared by the rules and the record can still show up here.
TEST_F(RekordWspolnika, TheTabsHoldTheSlotsTheFormGivesThemForTheCasesWorthTesting)
{
    // The edge cases of the form's tabs, each as the exact slots of one tab.
    struct Przypadek {
        const char* opis;
        // The initialisers below give, in this order, the kind of taxation, pns2022, the
        // private-rental flag, a text, the year, the month, the number of partners and a last
        // flag.
        Komorka komorka;
        int zakladka;
        Sloty sloty;
    };
    // The 24 amount slots shared by the PIT-5 cases, 41 to 52 and 317 to 328.
    const Sloty kwoty = [] {
        Sloty s = zakres(41, 52);
        dodaj(s, 317, 328);
        return s;
    }();
    // Takes the set by value, so kwoty itself stays unchanged and can serve as the base of several
    // cases.
    auto z = [](Sloty a, std::initializer_list<int> b) {
        a.insert(b);
        return a;
    };
    const Komorka ksiega2021{Rodzaj::Ksiega, false, false, "F", 2021, 12, 1, false};
    const Przypadek przypadki[] = {
        {"tax book 2021: return form, period, simplified advance, relief, inventory, rental only in PIT-5", ksiega2021,
         4, z(kwoty, {88, 161, 336, 337, 174, 175, 156})},
        {"tax book 2022: both 2022-only rows",
         {Rodzaj::Ksiega, false, false, "F", 2022, 12, 1, false},
         4,
         z(kwoty, {88, 161, 336, 337, 313, 174, 87, 315, 307, 306, 175, 156})},
        {"tax book 2023 without the private-rental register",
         {Rodzaj::Ksiega, false, false, "F", 2023, 12, 1, false},
         4,
         z(kwoty, {88, 161, 336, 337, 174, 315, 307, 306, 175})},
        {"tax book 2023 with the private-rental register",
         {Rodzaj::Ksiega, false, true, "F", 2023, 12, 1, false},
         4,
         z(kwoty, {88, 161, 336, 337, 174, 315, 307, 306, 175, 316, 339})},
        {"lump sum returned to the tax book, 2022: PIT-5 side with the loss, no return to the scale",
         {Rodzaj::Ryczalt, true, false, "F", 2022, 3, 1, false},
         4,
         z(kwoty, {88, 161, 336, 337, 174, 87, 315, 307, 306, 175, 156, 311})},
        {"lump sum 2021", {Rodzaj::Ryczalt, false, false, "F", 2021, 12, 1, false}, 4, {164, 311}},
        {"lump sum 2023", {Rodzaj::Ryczalt, false, false, "F", 2023, 12, 1, false}, 4, {315, 307, 306, 311, 316, 339}},
        {"tax card: no income-tax fields", {Rodzaj::Karta, false, false, "F", 2023, 12, 1, false}, 4, {}},
        {"tax book 2021, one owner", ksiega2021, 3, {157, 338, 159, 162, 176, 163, 158, 331, 332}},
        {"tax book 2022, two partners",
         {Rodzaj::Ksiega, false, false, "F", 2022, 12, 2, false},
         3,
         {157, 338, 159, 162, 176, 312, 314, 163}},
        {"returned lump sum, June 2022: still the lump-sum fields",
         {Rodzaj::Ryczalt, true, false, "F", 2022, 6, 2, false},
         3,
         {157, 338, 159, 163, 308, 309, 314}},
        {"returned lump sum, July 2022: the tax-book choices",
         {Rodzaj::Ryczalt, true, false, "F", 2022, 7, 2, false},
         3,
         {157, 338, 159, 162, 176, 312, 314, 163}},
        {"tax card 2024: contribution holidays",
         {Rodzaj::Karta, false, false, "F", 2024, 1, 2, false},
         3,
         {157, 338, 159, 163, 333, 334, 335}},
        {"no form of taxation 2024: no holidays",
         {Rodzaj::Brak, false, false, "F", 2024, 1, 2, false},
         3,
         {157, 338, 159, 163}},
        {"2021: five quantities in both activities", ksiega2021, 5, z(zakres(178, 305), {329, 330})},
        {"2022: three quantities",
         {Rodzaj::Ksiega, false, false, "F", 2022, 1, 1, false},
         5,
         [] {
             // Without 214 to 237 and 278 to 301, which end with 2021.
             Sloty s = zakres(178, 213);
             dodaj(s, 238, 277);
             dodaj(s, 302, 305);
             s.insert({329, 330});
             return s;
         }()},
        {"2022: both rental blocks",
         {Rodzaj::Ksiega, false, false, "F", 2022, 1, 1, false},
         6,
         z(zakres(89, 124), {140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 310})},
        {"2023: only the rental register",
         {Rodzaj::Ksiega, false, false, "F", 2023, 1, 1, false},
         6,
         z(zakres(140, 151), {154, 155})},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const FaktyFormy f = faktyKomorki(p.komorka);
        // The slots of the whole form are filtered down to one tab. The lookup is dereferenced at
        // once, so it relies on each existing slot having a description.
        Sloty naZakladce;
        for (int n : istniejaceSloty(f))
            if (opisSlotu(n)->zakladka == p.zakladka) naZakladce.insert(n);
        EXPECT_EQ(naZakladce, p.sloty);
    }
}

// Splits all slot numbers into 70 that are never created and 269 that belong to a tab, then checks
// that the descriptions match this split exactly. A new slot has to move from the first group into
// a tab's list.
TEST_F(RekordWspolnika, EverySlotNumberIsEitherDescribedOnceOrNeverCreated)
{
    Sloty nigdy = {2, 177};
    dodaj(nigdy, 18, 40);
    dodaj(nigdy, 53, 86);
    dodaj(nigdy, 129, 139);
    // The tabs of the form and the slots each can hold.
    Sloty tozsamosc = {1, 125, 126, 127, 160};
    dodaj(tozsamosc, 3, 17);
    Sloty podatek = {87, 88, 156, 161, 164, 174, 175, 306, 307, 311, 313, 336, 337, 339};
    dodaj(podatek, 41, 52);
    dodaj(podatek, 315, 328);
    Sloty inne = {329, 330};
    dodaj(inne, 178, 305);
    Sloty najem = {310};
    dodaj(najem, 89, 124);
    dodaj(najem, 140, 155);
    const std::pair<int, Sloty> zakladki[] = {
        {1, tozsamosc},
        {2, {128}},
        {3, {157, 158, 159, 162, 163, 176, 308, 309, 312, 314, 331, 332, 333, 334, 335, 338}},
        {4, podatek},
        {5, inne},
        {6, najem},
        {7, zakres(165, 173)}};
    std::map<int, int> zakladkaSlotu;
    // Turns the lists round, from slot to tab. A slot named under two tabs would keep the later
    // one.
    for (const auto& [zakladka, sloty] : zakladki)
        for (int n : sloty)
            zakladkaSlotu[n] = zakladka;

    int poprzedni = 0;
    for (const OpisSlotu& o : slotyWspolnika()) {
        // A strictly rising sequence from above 0 rules out repeats as well as wrong order.
        EXPECT_GT(o.slot, poprzedni) << "in slot order, each once";
        poprzedni = o.slot;
        EXPECT_FALSE(nigdy.count(o.slot)) << o.slot;
        // Looking up a slot that no tab lists inserts it with tab 0, so the mismatch shows here
        // rather than in the size comparison after the loop.
        EXPECT_EQ(o.zakladka, zakladkaSlotu[o.slot]) << "slot " << o.slot;
        // Compares addresses: the lookup has to return the very entry of the table, not an equal
        // copy.
        EXPECT_EQ(opisSlotu(o.slot), &o);
    }
    // 269 described slots and 70 unused ones give 339, which leaves no number unaccounted for.
    EXPECT_EQ(slotyWspolnika().size() + nigdy.size(), static_cast<std::size_t>(LICZBA_SLOTOW));
    EXPECT_EQ(zakladkaSlotu.size(), slotyWspolnika().size());
    for (int n : nigdy)
        EXPECT_EQ(opisSlotu(n), nullptr) << n;
    // The numbers just outside the range on either side yield a null pointer.
    EXPECT_EQ(opisSlotu(0), nullptr);
    EXPECT_EQ(opisSlotu(340), nullptr);
}

// Walks from each slot through its columns to the catalogue entry of its table, so that a misspelt
// or too narrow column is caught without opening a data file.
TEST_F(RekordWspolnika, EveryColumnBehindASlotIsInTheCatalogueWithItsTypeAndWidth)
{
    const OpisTabeli* wspolnik = Katalog::tabela("WSPOLNIK");
    const OpisTabeli* firma = Katalog::tabela("FIRMA");
    ASSERT_NE(wspolnik, nullptr);
    ASSERT_NE(firma, nullptr);
    int kolumn = 0;
    for (const OpisSlotu& o : slotyWspolnika()) {
        // A slot has no columns exactly when it has no table; one without the other is an error.
        EXPECT_EQ(o.kolumny.empty(), o.tabela == Tabela::Brak) << "slot " << o.slot;
        // A slot without a table also falls to WSPOLNIK, harmlessly, as it has no columns for the
        // inner loop to look up.
        const OpisTabeli* tabela = o.tabela == Tabela::Firma ? firma : wspolnik;
        for (const KolumnaSlotu& k : o.kolumny) {
            SCOPED_TRACE("slot " + std::to_string(o.slot) + " " + k.nazwa);
            const PoleTabeli* pole = tabela->pole(k.nazwa);
            ASSERT_NE(pole, nullptr);
            EXPECT_EQ(pole->typ, k.typ);
            // The catalogue column may be wider than the slot, but not narrower.
            EXPECT_GE(pole->dlugosc, k.dlugosc) << "the column holds what the form lets the user type";
            // A negative number of decimals means that the slot states none, so there is nothing
            // to compare.
            if (k.miejscaDziesietne >= 0) {
                EXPECT_EQ(pole->dziesietne, k.miejscaDziesietne);
            }
            ++kolumn;
        }
    }
    // A floor on the count, so that empty column lists can't make the loops above pass without
    // checking anything.
    EXPECT_GT(kolumn, 250);
    // The two XML columns have no slot of their own.
    for (const char* memo : {"ZUS_WSP", "OKR_ZWOL"}) {
        const PoleTabeli* pole = wspolnik->pole(memo);
        ASSERT_NE(pole, nullptr) << memo;
        EXPECT_EQ(pole->typ, 'M') << memo;
    }
    for (const KolumnaFirmy& k : kolumnyFirmy())
        EXPECT_NE(firma->pole(k.nazwa), nullptr) << k.nazwa;
}

// Checks which encoding and which default are assigned to a column, not the conversion itself.
TEST_F(RekordWspolnika, StoredEncodingsAndTheDefaultsOfAbsentSlots)
{
    struct Przypadek {
        const char* kolumna;
        Kodowanie kodowanie;
        bool falszGdyBrak;
    };
    const Przypadek przypadki[] = {
        {"FP_PIT", Kodowanie::Zanegowane, false},
        {"ULGA", Kodowanie::Zanegowane, false},
        {"N_ULGA_KS", Kodowanie::Zanegowane, false},
        {"BEZ_2_LIM", Kodowanie::Zanegowane, false},
        {"POD_OKRES", Kodowanie::PozycjaMinusJeden, false},
        {"Z_RDOK", Kodowanie::PozycjaMinusJeden, false},
        {"KONTO", Kodowanie::BezKoncowychSpacji, false},
        {"PKPIR", Kodowanie::Wprost, true},
        {"PKPIR_Z", Kodowanie::WyborSkladekZdrowotnych, true},
        {"ZDRO_PIT", Kodowanie::WyborSkladekZdrowotnych, true},
        {"POD_LIN", Kodowanie::Wprost, true},
        {"PNS2022", Kodowanie::Wprost, false},
        {"NAPRYW", Kodowanie::Wprost, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.kolumna);
        // Counts the matches, since a column that no slot names would otherwise skip both
        // comparisons and pass. The final count also demands that no second slot claims the
        // column.
        int znalezione = 0;
        for (const OpisSlotu& o : slotyWspolnika())
            for (const KolumnaSlotu& k : o.kolumny)
                if (k.nazwa == p.kolumna) {
                    ++znalezione;
                    EXPECT_EQ(o.kodowanie, p.kodowanie);
                    EXPECT_EQ(o.falszGdyBrak, p.falszGdyBrak);
                }
        EXPECT_EQ(znalezione, 1);
    }
}

// The pns2022 flag changes the caption only for a lump sum. All cells are January 2022, so a
// returned lump sum has the joint caption even before July, in line with its PIT-5 slots.
TEST_F(RekordWspolnika, TheIncomeTaxTabIsCaptionedByTheCompany)
{
    struct Przypadek {
        Rodzaj rodzaj;
        bool pns2022;
        const char* tytul;
    };
    const Przypadek przypadki[] = {
        {Rodzaj::Ryczalt, true, "Podatek ryczałtowy/PIT-5"},
        {Rodzaj::Ksiega, false, "PIT-5/PIT-5L"},
        {Rodzaj::Ksiega, true, "PIT-5/PIT-5L"},
        {Rodzaj::Ryczalt, false, "Podatek ryczałtowy"},
        {Rodzaj::Karta, false, "Karta podatkowa/brak formy opodatkowania"},
        {Rodzaj::Brak, true, "Karta podatkowa/brak formy opodatkowania"},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(tytulZakladkiPodatku(faktyKomorki({p.rodzaj, p.pns2022, false, "F", 2022, 1, 1, false})), p.tytul);
}

} // namespace testy_sloty_wspolnika
