// Lump-sum rate slots: slot <-> position, the rates of a year from ROK, the rate text of a
// slot, the position of a rate, and the functions by name.

#include "accounting/KolumnyRyczaltu.h"
#include "accounting/KlasyKsiegowe.h"

#include "DaneDokumentow.h"

#include "Wyrazenie.h"

#include <gtest/gtest.h>

using jx::Wartosc;
using jx::ZmiennePubliczne;
using jx::testy::KorzenDokumentow;
using jx::testy::Wiersz;
namespace p = jx::podstawy;

namespace {

// The data root with ROK (kept once, in Tabele) holding the given rows, the company taxed
// by the lump-sum register unless told otherwise.
class KorzenStawek : public KorzenDokumentow {
public:
    // The base class builds the data root first, and ROK.DBF is then written into its Tabele
    // folder. The public values come last, so a test that needs another oFirma must set it after
    // this constructor has run.
    explicit KorzenStawek(const std::vector<Wiersz>& wiersze, bool ryczalt = true) : KorzenDokumentow(2024)
    {
        const auto plik = korzen() / "Tabele" / "ROK.DBF";
        // Created from the catalogue's full field list, so a row may name only some columns; the
        // ones it leaves out, such as SUMAR1, read back as 0.
        jx::TabelaDbf::utworz(plik, jx::Katalog::tabela("ROK")->pola);
        dopisz(plik, wiersze);
        ZmiennePubliczne::ustaw("Ryczalt", ryczalt);
        jx::testy::ustawObiekt("oFirma", {});
    }
    // Public variables outlive this object, so a true left here would switch the lump-sum register
    // on for tests that run later.
    ~KorzenStawek() { ZmiennePubliczne::ustaw("Ryczalt", false); }
};

// Nine rates for ten slots: slot 5 has no rate column. Slots 1 to 4 take STAWKAR1 to STAWKAR4,
// slots 6 to 10 take STAWKAR5 to STAWKAR9.
Wiersz rok2024()
{
    return {{"ROK_KS", 2024},   {"STAWKAR1", 17}, {"STAWKAR2", 15}, {"STAWKAR3", 14},
            {"STAWKAR4", 12.5}, {"STAWKAR5", 12}, {"STAWKAR6", 10}, {"STAWKAR7", 8.5},
            {"STAWKAR8", 5.5},  {"STAWKAR9", 3},  {"SUMAR9", 9}};
}

} // namespace

// Slot 5 stands last in the list, so slots 6 to 10 each move up by one. Slot 6 goes to position 5
// and position 5 comes back as slot 6, while slot 5 goes to position 10 and back.
TEST(KolumnyRyczaltu, SlotToPositionAndBack)
{
    struct Przypadek {
        // The slot after the round trip; it differs from the first one only for slots outside 1 to
        // 10.
        double slot, pozycja, slotZPowrotem;
    };
    const Przypadek przypadki[] = {
        {1, 1, 1},
        {2, 2, 2},
        {3, 3, 3},
        {4, 4, 4},
        {5, 10, 5},
        {6, 5, 6},
        {7, 6, 7},
        {8, 7, 8},
        {9, 8, 9},
        {10, 9, 10},
        // Slots outside 1 to 10 all stand at position 10, which is slot 5.
        {0, 10, 5},
        {-3, 10, 5},
        {11, 10, 5},
    };
    for (const auto& c : przypadki) {
        EXPECT_EQ(p::STAWKARYCZALTUBAZADOCOMBO(c.slot), c.pozycja) << c.slot;
        EXPECT_EQ(p::STAWKARYCZALTUCOMBODOBAZA(p::STAWKARYCZALTUBAZADOCOMBO(c.slot)), c.slotZPowrotem) << c.slot;
    }
    struct Pozycja {
        double pozycja, slot;
    };
    // The way back does not clamp as the way there does: position 11 follows the plus-one rule of
    // positions 5 to 9 and gives 12, and 0 stays 0.
    const Pozycja pozycje[] = {{1, 1}, {4, 4}, {5, 6}, {9, 10}, {10, 5}, {11, 12}, {0, 0}};
    for (const auto& c : pozycje)
        EXPECT_EQ(p::STAWKARYCZALTUCOMBODOBAZA(c.pozycja), c.slot) << c.pozycja;
}

TEST(KolumnyRyczaltu, RatesOfTheYearAndTheirCount)
{
    struct Przypadek {
        std::vector<Wiersz> wiersze;
        bool ryczalt;
        // The count of rates that are not zero, not the place of the last one: 17, 0, 8.5, 3 gives
        // 3 although the last rate stands fourth.
        int ile;
        std::vector<double> stawki;
    };
    const std::vector<double> zera(9, 0.0);
    const Przypadek przypadki[] = {
        {{rok2024()}, true, 9, {17, 15, 14, 12.5, 12, 10, 8.5, 5.5, 3}},
        {{{{"ROK_KS", 2024}, {"STAWKAR1", 17}, {"STAWKAR3", 8.5}, {"STAWKAR4", 3}}},
         true,
         3,
         {17, 0, 8.5, 3, 0, 0, 0, 0, 0}},
        {{{{"ROK_KS", 2024}}}, true, 0, zera},
        // Another year's row only, or no lump-sum register: nine zeros.
        {{{{"ROK_KS", 2023}, {"STAWKAR1", 17}}}, true, 0, zera},
        {{rok2024()}, false, 0, zera},
    };
    for (const auto& c : przypadki) {
        KorzenStawek korzen(c.wiersze, c.ryczalt);
        // Two stale values show that the array is replaced and sized to nine even when the
        // function returns 0, rather than appended to or left alone.
        std::vector<double> stawki = {99, 99};
        EXPECT_EQ(p::POBIERZSTAWKI(stawki), c.ile);
        EXPECT_EQ(stawki, c.stawki);
    }
}

TEST(KolumnyRyczaltu, RatesForPrivateRentalAndOfAnotherYear)
{
    KorzenStawek korzen({rok2024(), {{"ROK_KS", 2021}, {"STAWKAR1", 20}}}, false);
    // This replaces the memberless company the fixture has just set. With Ryczalt false, the flag
    // alone is what makes the rates load.
    jx::testy::ustawObiekt("oFirma", {{"ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego", true}});
    std::vector<double> stawki;
    EXPECT_EQ(p::POBIERZSTAWKI(stawki), 9);
    // The first call left the year out and got the nine rates of 2024. Naming 2021 picks the other
    // row, whose single rate gives the count 1.
    EXPECT_EQ(p::POBIERZSTAWKI(stawki, "ROK", 2021), 1);
    EXPECT_EQ(stawki[0], 20);
}

TEST(KolumnyRyczaltu, TheCallersWorkAreaStaysSelected)
{
    KorzenStawek korzen({rok2024()});
    korzen.tabela("DZIENNIK", 2024, {{{"ROK", 2024}}, {{"ROK", 2024}}});
    // Record 2 is chosen because a work area that was reopened or rewound would stand on record 1,
    // which the check of the number alone can tell apart.
    korzen.stanNa("DZIENNIK", 2024, 2);
    const int obszar = jx::SELECT();
    std::vector<double> stawki;
    p::POBIERZSTAWKI(stawki);
    p::POBIERZSTRUKTURERYCZALTU();
    EXPECT_EQ(jx::SELECT(), obszar);
    EXPECT_EQ(jx::biezacyObszar().numerRekordu(), 2u);
}

TEST(KolumnyRyczaltu, StructureOfTheAccountingYear)
{
    // The register is off here, yet the structure is still read: unlike POBIERZSTAWKI, this
    // function does not turn to zeros without it.
    KorzenStawek korzen({rok2024()}, false);
    const auto struktura = p::POBIERZSTRUKTURERYCZALTU();
    // Nine pairs of rate and sum, interleaved: STAWKARn stands at index 2n-2 and SUMARn at 2n-1,
    // so the ninth pair takes indexes 16 and 17.
    ASSERT_EQ(struktura.size(), 18u);
    EXPECT_EQ(struktura[0], std::make_pair(std::string("STAWKAR1"), 17.0));
    EXPECT_EQ(struktura[1], std::make_pair(std::string("SUMAR1"), 0.0));
    EXPECT_EQ(struktura[16], std::make_pair(std::string("STAWKAR9"), 3.0));
    EXPECT_EQ(struktura[17], std::make_pair(std::string("SUMAR9"), 9.0));

    // A second root is built while the first still exists, and the call must read the newer one. A
    // year without a row gives an empty list, not eighteen zeros.
    KorzenStawek bezWiersza({{{"ROK_KS", 2023}}});
    EXPECT_TRUE(p::POBIERZSTRUKTURERYCZALTU().empty());
}

TEST(KolumnyRyczaltu, RateTextOfASlot)
{
    KorzenStawek korzen({rok2024()});
    struct Przypadek {
        double slot;
        const char* tekst;
    };
    // The slot is turned into a position before the rate is picked: slot 6 is position 5, rate 12,
    // "12.0%". Slot 5 and slots outside 1 to 10 land on position 10, past the nine rates, and give
    // "".
    const Przypadek przypadki[] = {{1, "17.0%"}, {4, "12.5%"}, {5, ""},  {6, "12.0%"},
                                   {10, "3.0%"}, {0, ""},      {11, ""}, {-1, ""}};
    // Declared outside the loop so that the first pass fills it and the later ones receive it
    // already filled.
    std::vector<double> stawki;
    for (const auto& c : przypadki) {
        EXPECT_EQ(p::STAWKARYCZALTUFORMATUJ(c.slot), c.tekst) << c.slot;
        // The caller's array is loaded once and reused.
        EXPECT_EQ(p::STAWKARYCZALTUFORMATUJ(c.slot, &stawki), c.tekst) << c.slot;
        EXPECT_EQ(stawki.size(), 9u);
    }
    // An array handed in is used as it is: a short one formats later positions as "".
    std::vector<double> krotkie = {7, 6};
    // Slot 2 reads 6 from the array and not 15 from ROK: an array that is not empty stops the
    // loading.
    EXPECT_EQ(p::STAWKARYCZALTUFORMATUJ(2, &krotkie), "6.0%");
    EXPECT_EQ(p::STAWKARYCZALTUFORMATUJ(3, &krotkie), "");
}

TEST(KolumnyRyczaltu, WithoutTheRegisterSlotOneIsAZeroRate)
{
    KorzenStawek korzen({rok2024()}, false);
    // All nine rates are zero without the register, but position 1 still exists, so the text is a
    // zero rate and not "". A search for rate 0 likewise stops at position 1.
    EXPECT_EQ(p::STAWKARYCZALTUFORMATUJ(1), "0.0%");
    EXPECT_EQ(p::OKRESLSTAWKERYCZALTUCOMBO(0), 1);
}

TEST(KolumnyRyczaltu, PositionOfARate)
{
    Wiersz wiersz = rok2024();
    wiersz.push_back({"STAWKAR7", 15}); // the same rate as STAWKAR2
    KorzenStawek korzen({wiersz});
    struct Przypadek {
        double stawka;
        int pozycja;
    };
    // The first match wins, so 15 gives 2. An unknown rate (2 or 99) gives 5, which is also the
    // true position of 12, so the result alone does not tell a caller whether the rate was found.
    const Przypadek przypadki[] = {{17, 1}, {15, 2}, {3, 9}, {12, 5}, {2, 5}, {99, 5}};
    for (const auto& c : przypadki)
        EXPECT_EQ(p::OKRESLSTAWKERYCZALTUCOMBO(c.stawka), c.pozycja) << c.stawka;
}

TEST(KolumnyRyczaltu, FunctionsByNameFillTheCallersArray)
{
    KorzenStawek korzen({rok2024()});
    // The names must be registered before the expressions below can call them.
    p::zarejestrujKlasyKsiegowe();
    // The array is shared with the expression, so what the function stores in it is visible here
    // after the call.
    auto tablica = std::make_shared<jx::Tablica>();
    const Wartosc argumenty[] = {Wartosc(tablica)};
    EXPECT_EQ(jx::Wyrazenie::kompiluj("POBIERZSTAWKI(a)", {"a"})->oblicz(argumenty).jakoLiczba(), 9);
    ASSERT_EQ(tablica->size(), 9u);
    EXPECT_EQ((*tablica)[3].jakoLiczba(), 12.5);

    auto pusta = std::make_shared<jx::Tablica>();
    const Wartosc formatuj[] = {Wartosc(pusta)};
    // Slot 7 is position 6, the rate 10. The empty array handed in is filled on the way, as the
    // size check below shows.
    EXPECT_EQ(jx::Wyrazenie::kompiluj("STAWKARYCZALTUFORMATUJ(7, a)", {"a"})->oblicz(formatuj).jakoTekst(), "10.0%");
    EXPECT_EQ(pusta->size(), 9u);
    // The result is a list position, not a slot: 8.5 stands at position 7, which is slot 8.
    EXPECT_EQ(jx::Wyrazenie::kompiluj("OKRESLSTAWKERYCZALTUCOMBO(8.5)")->oblicz().jakoLiczba(), 7);
    EXPECT_EQ(jx::Wyrazenie::kompiluj("STAWKARYCZALTUBAZADOCOMBO(5)")->oblicz().jakoLiczba(), 10);
    EXPECT_EQ(jx::Wyrazenie::kompiluj("STAWKARYCZALTUCOMBODOBAZA(10)")->oblicz().jakoLiczba(), 5);
    const Wartosc struktura = jx::Wyrazenie::kompiluj("POBIERZSTRUKTURERYCZALTU()")->oblicz();
    ASSERT_TRUE(struktura.jestTablica());
    ASSERT_EQ(struktura.tablica()->size(), 18u);
    // Each pair arrives as an inner array of name and value; zero-based index 2 is the second
    // rate, after STAWKAR1 and SUMAR1.
    EXPECT_EQ((*(*struktura.tablica())[2].tablica())[0].jakoTekst(), "STAWKAR2");
}
