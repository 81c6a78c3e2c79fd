/*
 * Tests the arithmetic of StawkiVAT: percents and multipliers of rate codes, the way back from a
 * percent to codes, carrying a code from one date's rate set to another's, and finding one rate or
 * a split over two rates from net and VAT amounts. Tests that need rates of their own open a
 * TymczasowyKorzen, add rows with dopiszDoSTVAT and then call StawkiVAT::wczytaj, in that order,
 * before asking. Expected amounts are decimals built from text by D, so the comparisons are exact.
 */
#include "TabelaStawek.h"

#include "SkryptowanyRozmowca.h"

namespace testy_arytmetyka_v_a_t {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

Dziesietna D(const char* t)
{
    // Dereferenced without a check, so t has to be a well-formed number.
    return *Dziesietna::zTekstu(t);
}

// The two days lie on either side of a change of rates: code 22 means 22 % on the first and 23 %
// on the second.
const Data R2010(2010, 3, 15);
const Data R2011(2011, 3, 15);

} // namespace

TEST_F(StawkiVATTestowe, PercentsAndMultipliersOfCodes)
{
    struct Przypadek {
        int kod;
        Data dzien;
        const char* procent;
        const char* brutto;
        const char* vat;
    };
    // A code is a key and not a percent: 22 reads as 23 % in 2011. The negative code, 81 and the
    // unknown 1234 all give 0 %, hence a gross multiplier of 1.
    const Przypadek przypadki[] = {
        {22, R2010, "22", "1.22", "0.22"}, {22, R2011, "23", "1.23", "0.23"}, {7, R2011, "8", "1.08", "0.08"},
        {12, R2011, "4", "1.04", "0.04"},  {3, R2011, "5", "1.05", "0.05"},   {-1, R2011, "0", "1", "0"},
        {81, R2011, "0", "1", "0"},        {1234, R2011, "0", "1", "0"},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(StawkiVAT::wartosc(p.kod, naDzien(p.dzien)), D(p.procent)) << p.kod;
        EXPECT_EQ(StawkiVAT::wartoscBrutto(p.kod, naDzien(p.dzien)), D(p.brutto)) << p.kod;
        EXPECT_EQ(StawkiVAT::wartoscVAT(p.kod, naDzien(p.dzien)), D(p.vat)) << p.kod;
    }
}

TEST_F(StawkiVATTestowe, MultipliersOfFractionalRatesRoundToFourPlaces)
{
    // 13.5 % and 25.5 %: 1.135 and 1.255 exactly; 4.8 %: 0.048.
    EXPECT_EQ(StawkiVAT::wartoscBrutto(7, oss(Data(2024, 1, 1), 21, "IE")), D("1.135"));
    // Three decimal places have to survive; rounding to two would give 0.05.
    EXPECT_EQ(StawkiVAT::wartoscVAT(3, oss(Data(2024, 1, 1), 21, "IE")), D("0.048"));
    EXPECT_EQ(StawkiVAT::wartoscBrutto(22, oss(Data(2025, 1, 1), 21, "FI")), D("1.255"));
}

TEST_F(StawkiVATTestowe, CodesOfPercents)
{
    // The single-code form hands -1 back as it came, while the list form finds nothing for it.
    EXPECT_EQ(StawkiVAT::StawkaWBazieDanych(-1, naDzien(R2011)), -1);
    EXPECT_TRUE(StawkiVAT::StawkiWBazieDanych(-1, naDzien(R2011)).empty());
    EXPECT_EQ(StawkiVAT::StawkaWBazieDanych(23, naDzien(R2011)), 22);
    // In 2010 the rate was 22 %, so 23 % has no code on that day.
    EXPECT_EQ(StawkiVAT::StawkaWBazieDanych(23, naDzien(R2010)), std::nullopt);
    EXPECT_EQ(StawkiVAT::StawkaWBazieDanych(0, naDzien(R2011)), 0);
    // The percent has to match exactly; there is no tolerance here, unlike in
    // naPodstawieNettoIBrutto.
    EXPECT_EQ(StawkiVAT::StawkaWBazieDanych(D("23.0001"), naDzien(R2011)), std::nullopt);
    // Several codes stand for 0 %. Their order matters: 0 comes first, which agrees with the
    // single-code form above.
    EXPECT_EQ(StawkiVAT::StawkiWBazieDanych(0, naDzien(R2011)), (std::vector<int>{0, -1, -2}));
    EXPECT_EQ(StawkiVAT::StawkiWBazieDanych(8, naDzien(R2011)), (std::vector<int>{7}));
}

TEST_F(StawkiVATTestowe, CodeOfOneDateInTheSetOfAnother)
{
    // Zero and negative codes pass between the dates unchanged, as does a code whose two dates are
    // equal.
    EXPECT_EQ(StawkiVAT::wDacie(-1, R2010, R2011), -1);
    EXPECT_EQ(StawkiVAT::wDacie(-3, R2010, R2011), -3);
    EXPECT_EQ(StawkiVAT::wDacie(0, R2010, R2011), 0);
    EXPECT_EQ(StawkiVAT::wDacie(22, R2011, R2011), 22);
    {
        // The expected message is set before the call because wDacie reports while it runs. The
        // text names the percent valid on the first date, and the returned code is -2.
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPowiadomienia(
            "Nie można było zamapować stawki VAT 22% z dnia " + DTOC(R2010) + " na stawkę w dniu " + DTOC(R2011) +
            ". Stawka automatycznie zostanie zamieniona na \"Nie podlega\". Sprawdź czy daty są datami z sąsiednich "
            "okresów stawek VAT oraz czy następujący okres jest okresem przejściowym.");
        EXPECT_EQ(StawkiVAT::wDacie(22, R2010, R2011), -2);
    }
    // In a transitional period the previous rate maps to its transitional code.
    TymczasowyKorzen korzen;
    // The flag at the end of a row marks the set as transitional. With false on the 2011 set, as
    // in the next test, code 22 ends in a message and -2 instead of 81.
    dopiszDoSTVAT({{Data(2010, 1, 1), {22, 7, 12, 3, 0}, false}, {Data(2011, 1, 1), {23, 8, 4, 5, 0}, true}});
    StawkiVAT::wczytaj();
    EXPECT_EQ(StawkiVAT::wDacie(22, R2010, R2011), 81);
    // The transitional codes do not follow the order of the percents: 7, second in the set,
    // becomes 83, and 12, third, becomes 82.
    EXPECT_EQ(StawkiVAT::wDacie(7, R2010, R2011), 83);
    EXPECT_EQ(StawkiVAT::wDacie(12, R2010, R2011), 82);
}

TEST_F(StawkiVATTestowe, UnmappedFractionalRateIsNamedWithADecimalComma)
{
    TymczasowyKorzen korzen;
    dopiszDoSTVAT({{Data(2010, 1, 1), {22.5, 7, 12, 3, 0}, false}, {Data(2011, 1, 1), {23, 8, 4, 5, 0}, false}});
    StawkiVAT::wczytaj();
    SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujPowiadomienia(
        "Nie można było zamapować stawki VAT 22,5% z dnia " + DTOC(R2010) + " na stawkę w dniu " + DTOC(R2011) +
        ". Stawka automatycznie zostanie zamieniona na \"Nie podlega\". Sprawdź czy daty są datami z sąsiednich "
        "okresów stawek VAT oraz czy następujący okres jest okresem przejściowym.");
    EXPECT_EQ(StawkiVAT::wDacie(22, R2010, R2011), -2);
}

TEST_F(StawkiVATTestowe, RateFromNetAndVatAmounts)
{
    struct Przypadek {
        const char* netto;
        const char* vat;
        const char* tolerancja;
        // No value means that no rate should be found.
        std::optional<const char*> procent;
    };
    // The tolerance is inclusive. For a net of 100, 8 % gives 8.00: a VAT of 8.05 differs by
    // exactly 0.05 and passes, 8.06 is refused, and a tolerance of 0.1 admits it again.
    const Przypadek przypadki[] = {
        {"100", "23", "0.05", "23"},   {"100", "8.04", "0.05", "8"},  {"100", "8.06", "0.05", std::nullopt},
        {"100", "0", "0.05", "0"},     {"100", "8.06", "0.1", "8"},   {"100", "8.05", "0.05", "8"},
        {"1000", "50", "0.05", "5"},   {"-100", "-23", "0.05", "23"}, {"100", "40", "0.05", std::nullopt},
        {"0.10", "0.01", "0.05", "8"}, // 23 %: 0.02, 8 %: 0.01, 5 %: 0.01, 4 %: 0.00 -> the first nearest
    };
    for (const auto& p : przypadki) {
        // The second amount is the VAT, although the method's name speaks of gross.
        const auto wynik = StawkiVAT::naPodstawieNettoIBrutto(D(p.netto), D(p.vat), naDzien(R2011), D(p.tolerancja));
        if (p.procent)
            EXPECT_EQ(wynik, D(*p.procent)) << p.netto << " " << p.vat;
        else
            EXPECT_EQ(wynik, std::nullopt) << p.netto << " " << p.vat;
    }
}

TEST_F(StawkiVATTestowe, NetSplitOverTheFirstTwoRatesReproducesTheVatToTheGrosz)
{
    struct Czesc {
        const char* netto;
        const char* vat;
        const char* procent;
    };
    struct Przypadek {
        const char* netto;
        const char* vat;
        std::optional<std::array<Czesc, 2>> podzial;
    };
    // For 100 and 10, taxing everything at 8 % gives 8; the missing 2 divided by the 0.15 between
    // the rates puts 13.33 at 23 % and 86.67 at 8 %. Their VAT, 3.07 + 6.93, is 10.00 again. A VAT
    // below 8 % makes the first part negative: for 5 it is -3 / 0.15 = -20.
    const Przypadek przypadki[] = {
        {"3279.00", "412.62", std::array<Czesc, 2>{{{"1002.00", "230.46", "23"}, {"2277.00", "182.16", "8"}}}},
        {"100", "10", std::array<Czesc, 2>{{{"13.33", "3.07", "23"}, {"86.67", "6.93", "8"}}}},
        {"100", "23", std::array<Czesc, 2>{{{"100", "23", "23"}, {"0", "0", "8"}}}},
        {"100", "5", std::array<Czesc, 2>{{{"-20", "-4.60", "23"}, {"120", "9.60", "8"}}}},
        {"1234.56", "0.12", std::nullopt}, // -657.63 and 1892.19 give -151.25 + 151.38 = 0.13
        {"0.01", "0.01", std::array<Czesc, 2>{{{"0.06", "0.01", "23"}, {"-0.05", "0", "8"}}}},
    };
    for (const auto& p : przypadki) {
        const auto wynik = StawkiVAT::jakoKombinacjaStawek(D(p.netto), D(p.vat), naDzien(Data(2020, 1, 1)));
        // Compared first, so that past the next line both sides hold a value and can be
        // dereferenced.
        ASSERT_EQ(wynik.has_value(), p.podzial.has_value()) << p.netto << " " << p.vat;
        if (!wynik) continue;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ((*wynik)[i].netto, D((*p.podzial)[i].netto)) << p.netto << " " << p.vat;
            EXPECT_EQ((*wynik)[i].vat, D((*p.podzial)[i].vat)) << p.netto << " " << p.vat;
            EXPECT_EQ((*wynik)[i].procent, D((*p.podzial)[i].procent));
        }
    }
}

TEST_F(StawkiVATTestowe, NetSplitTakesTheStoredOrderAndRefusesTwoEqualRates)
{
    TymczasowyKorzen korzen;
    dopiszDoSTVAT({{Data(2010, 1, 1), {22, 7, 12, 3, 0}, false},
                   {Data(2011, 1, 1), {23, 8, 4, 5, 0}, true},
                   {Data(2020, 1, 1), {8, 8, 5, 0, 0}, false}});
    StawkiVAT::wczytaj();
    // In the transitional period the first two rows are the previous set's 22 % and 12 %.
    const auto przejsciowy = StawkiVAT::jakoKombinacjaStawek(D("100"), D("17"), naDzien(R2011));
    ASSERT_TRUE(przejsciowy);
    EXPECT_EQ((*przejsciowy)[0].procent, D("22"));
    EXPECT_EQ((*przejsciowy)[1].procent, D("12"));
    // 12 % of 100 is 12; the remaining 5 over the 0.10 between the rates gives 50, and 11 + 6 is
    // 17.
    EXPECT_EQ((*przejsciowy)[0].netto, D("50"));
    // The false argument leaves the transitional codes out, so the set's own 23 % comes first.
    const auto bezPrzejsciowych = StawkiVAT::jakoKombinacjaStawek(D("100"), D("10"), naDzien(R2011, false));
    ASSERT_TRUE(bezPrzejsciowych);
    EXPECT_EQ((*bezPrzejsciowych)[0].procent, D("23"));
    // Both first rates are 8 %: however the net is divided the VAT is 8, so no single split
    // exists, even though the amounts agree.
    EXPECT_EQ(StawkiVAT::jakoKombinacjaStawek(D("100"), D("8"), naDzien(Data(2020, 2, 1))), std::nullopt);
}

} // namespace testy_arytmetyka_v_a_t
