// Document totals per VAT rate and the net and gross totals of invoices, corrections (and
// corrections of corrections), margin invoices in both currencies, receipts and warehouse
// documents, against sums worked out by hand.

#include "warehouse/FunkcjeMagazynu.h"

#include "DokumentyMagazynu.h"

#include "BladWykonania.h"
#include "RejestrKlas.h"
#include "ZmiennePubliczne.h"
#include "WywolanieMagazynu.h"

#include "Katalog.h"

#include <gtest/gtest.h>

#include <functional>

namespace testy_wartosci_dokumentu {

using namespace jx;
using namespace jx::podstawy;
using jx::testy::KorzenMagazynu;
using jx::testy::Wiersz;
using namespace jx::testy;

namespace {

std::vector<double> kwoty(double numer, const char* symbol = "FA ", const char* tryb = "")
{
    const Wartosc w = wywolaj("wartoscDokumentuKwoty", {2024, symbol, 0, numer, tryb});
    std::vector<double> v;
    for (std::size_t i = 1; i <= w.dlugosc(); ++i)
        v.push_back(w[i].liczba());
    return v;
}

std::vector<double> poStawkach(std::initializer_list<std::pair<int, double>> pozycje)
{
    std::vector<double> v(11, 0.0);
    for (auto [pozycja, kwota] : pozycje)
        v[static_cast<std::size_t>(pozycja - 1)] = kwota;
    return v;
}

double netto(double numer, const char* symbol = "FA ")
{
    return wywolaj("wartoscDokumentuNetto", {2024, symbol, 0, numer}).liczba();
}

double brutto(double numer, const char* symbol = "FA ")
{
    return wywolaj("wartoscDokumentuBrutto", {2024, symbol, 0, numer}).liczba();
}

void zgodneDoGrosza(const std::vector<double>& a, const std::vector<double>& b, const std::string& opis)
{
    ASSERT_EQ(a.size(), b.size()) << opis;
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], 1e-9) << opis << " pozycja " << i + 1;
}

} // namespace

TEST(WartosciDokumentu, TotalsOfEachKindOfDocument)
{
    KorzenMagazynu k;
    dokumenty(k);
    struct Przypadek {
        const char* symbol;
        double numer;
        std::vector<double> kwoty;
        double netto, brutto;
    };
    // 18 x 1.23 = 22.14, 5 x 1.05 = 5.25; gross 18 less Z(18 x (1 - 1/1.23)) = 18 - 3.37,
    // 5 - Z(5 x (1 - 1/1.05)) = 5 - 0.24.
    const Przypadek przypadki[] = {
        {"FA ", 1, poStawkach({{1, 18}, {4, 5}}), 23, 27.39},
        {"FA ", 2, poStawkach({{1, 18}, {4, 5}}), 19.39, 23},
        {"FW ", 3, poStawkach({{1, 18}, {4, 5}}), 23, 27.39},
        {"PA ", 4, poStawkach({{1, 18}, {4, 5}}), 19.39, 23},
        {"WZ ", 5, poStawkach({{1, 18}, {4, 5}}), 23, 27.39},
        // A one-stop-shop sale to Germany, in euros: its rates are 19 % and 7 %, and the
        // German set has no rate under code 3: 18 x 1.19 + 5.
        {"FA ", 6, poStawkach({{1, 18}, {4, 5}}), 23, 21.42 + 5},
        // The margin under the line's rate, the purchase under "not subject".
        {"FA ", 7, poStawkach({{1, 100}, {7, 200}}), 300, 323},
        // 150 zł at 4.5 is 33.33 EUR: 2 x 6.67 and 2 x 33.33.
        {"FA ", 8, poStawkach({{1, 13.34}, {7, 66.66}}), 80, 80 + 3.07},
        // The correction: -20 - 30 - 30 + 10 at 22, +30 + 40 at 7, +30 at 3, with the 2010
        // rates of the corrected invoice: -70 x 1.22 + 70 x 1.07 + 30 x 1.03.
        {"KFA", 11, poStawkach({{1, -70}, {2, 70}, {4, 30}}), 30, -85.40 + 74.90 + 30.90},
        // Its correction is dated by KFA 11: 2024 rates.
        {"KFA", 12, poStawkach({{1, 10}}), 10, 12.30},
    };
    for (const auto& p : przypadki) {
        const std::string opis = std::string(p.symbol) + std::to_string(static_cast<int>(p.numer));
        zgodneDoGrosza(kwoty(p.numer, p.symbol), p.kwoty, opis);
        EXPECT_NEAR(netto(p.numer, p.symbol), p.netto, 1e-9) << opis;
        EXPECT_NEAR(brutto(p.numer, p.symbol), p.brutto, 1e-9) << opis;
        const Wartosc oba = wywolaj("wartoscDokumentuNettoIBrutto", {2024, p.symbol, 0, p.numer});
        EXPECT_NEAR(oba[1].liczba(), p.netto, 1e-9) << opis;
        EXPECT_NEAR(oba[2].liczba(), p.brutto, 1e-9) << opis;
    }
    // A document that does not exist: zeros.
    zgodneDoGrosza(kwoty(99), poStawkach({}), "none");
    EXPECT_EQ(netto(99), 0);
}

// A line of an invoice whose number field holds a damaged form (read from a file another program
// left) gives the document no value: each valuation raises the refusal naming the table, the field,
// the row and what it holds, never a value computed from 0; the other documents keep theirs.
TEST(WartosciDokumentu, ADamagedLineGivesNoValueAndNamesTheField)
{
    const std::vector<std::string> formy = {"8.0.0", "8e2", "8,00", "2x",  "2 0", std::string("\x01\x02", 2),
                                            "7..0",  "nan", "0x10", "-inf"};
    std::size_t k = 0;
    for (const char* pole : {"CENA", "ILOSC", "RABAT", "STAWKAVAT"}) {
        std::size_t szerokosc = 0;
        for (const PoleTabeli& p : Katalog::tabela("OBROTYT")->pola)
            if (p.nazwa == pole) szerokosc = static_cast<std::size_t>(p.dlugosc);
        for (int i = 0; i < 3; ++i) {
            std::string forma;
            while (forma.empty() || forma.size() > szerokosc)
                forma = formy[k++ % formy.size()];
            SCOPED_TRACE(std::string(pole) + " \"" + forma + "\"");
            KorzenMagazynu kor;
            kor.tabela("OBROTYD", {naglowek("FA ", 1, maj2024), naglowek("FA ", 2, maj2024)});
            Wiersz zla = linia("FA ", 1, pozycja("01 ", "A", 1, 10, 10, 22));
            for (auto& [nazwa, wartosc] : zla)
                if (nazwa == pole)
                    wartosc = Wartosc::uszkodzonaLiczba("", std::string(szerokosc - forma.size(), ' ') + forma);
            kor.tabela("OBROTYT", {zla, linia("FA ", 2, pozycja("01 ", "B", 1, 10, 10, 22))});
            const std::string widoczne = forma[0] == '\x01' ? "<01><02>" : forma;
            for (const auto& wycena : std::vector<std::function<void()>>{[] { (void)kwoty(1); }, [] { (void)netto(1); },
                                                                         [] { (void)brutto(1); }}) {
                try {
                    wycena();
                    ADD_FAILURE() << "a value computed from a damaged line";
                } catch (const BladWykonania& b) {
                    EXPECT_NE(
                        b.tekst().find("„" + widoczne + "” w tabeli „OBROTYT.DBF”, pole „" + pole + "”, wiersz 1"),
                        std::string::npos)
                        << b.tekst();
                }
            }
            EXPECT_NEAR(netto(2), 9, 1e-9) << "the other document is valued";
        }
    }
}

TEST(WartosciDokumentu, MarginBookingModeIsDomestic)
{
    KorzenMagazynu k;
    dokumenty(k);
    // 40 EUR at 4.5 is 180.00 zł: 2 x (180 - 150) and 2 x 150.
    zgodneDoGrosza(kwoty(8, "FA ", "Księgowanie faktury marża"), poStawkach({{1, 60}, {7, 300}}), "EUR");
    zgodneDoGrosza(kwoty(7, "FA ", "Księgowanie faktury marża"), poStawkach({{1, 100}, {7, 200}}), "PLN");
    // The mode asks for the margin split of an invoice that is no margin invoice too.
    zgodneDoGrosza(kwoty(5, "WZ ", "Księgowanie faktury marża"), poStawkach({{1, 18}, {7, 0}, {4, 5}}), "WZ");
    // A correction is valued by its own rules in any mode.
    zgodneDoGrosza(kwoty(12, "KFA", "Księgowanie faktury marża"), poStawkach({{1, 10}}), "KFA");
}

TEST(WartosciDokumentu, CompanyOutsideVatKeepsNetAsGross)
{
    KorzenMagazynu k;
    dokumenty(k);
    const double oss = brutto(6);
    KorzenMagazynu::firma({{"CzyWVAT", false}});
    EXPECT_NEAR(brutto(1), 23, 1e-9);
    EXPECT_NEAR(brutto(5, "WZ "), 23, 1e-9);
    // Purchase invoices keep their VAT; one-stop-shop sales theirs.
    EXPECT_NEAR(brutto(3, "FW "), 27.39, 1e-9);
    EXPECT_NEAR(brutto(6), oss, 1e-9);
    EXPECT_GT(oss, 23);
    // Gross prices are still taken apart into net.
    EXPECT_NEAR(netto(2), 19.39, 1e-9);
}

TEST(WartosciDokumentu, SummingOffConvertsCopiesPerRate)
{
    KorzenMagazynu k;
    dokumenty(k);
    const Wartosc oba = wywolaj("wartoscDokumentuNettoIBrutto", {2024, "FA ", 0, 1, Wartosc(), false});
    ASSERT_TRUE(oba[1].jestTablica());
    EXPECT_NE(oba[1].tablica(), oba[2].tablica());
    EXPECT_NEAR(oba[1][1].liczba(), 18, 1e-9);
    EXPECT_NEAR(oba[2][1].liczba(), 22.14, 1e-9);
    EXPECT_NEAR(oba[2][4].liczba(), 5.25, 1e-9);
    // One rate only.
    EXPECT_NEAR(wywolaj("wartoscDokumentuBrutto", {2024, "FA ", 0, 1, Wartosc(), 22}).liczba(), 22.14, 1e-9);
    EXPECT_NEAR(wywolaj("wartoscDokumentuNetto", {2024, "FA ", 0, 2, Wartosc(), 3}).liczba(), 4.76, 1e-9);
    // Prices declared gross by the caller, whatever the header says.
    EXPECT_NEAR(wywolaj("wartoscDokumentuNetto", {2024, "FA ", 0, 1, true}).liczba(), 19.39, 1e-9);
    // A given accumulator is converted in place and handed back.
    const Wartosc dane(Tablica{18, 0, 0, 5});
    const Wartosc w =
        wywolaj("wartoscDokumentu", {2024, "FA ", 0, 1, true, false, false, Wartosc(), Wartosc(), Wartosc(), dane});
    EXPECT_EQ(w.tablica(), dane.tablica());
    EXPECT_NEAR(dane[1].liczba(), 22.14, 1e-9);
    EXPECT_NEAR(dane[4].liczba(), 5.25, 1e-9);
    // From gross amounts, as a gross document keeps them: 14.63 + 4.76.
    KwotyStawek a = FunkcjeMagazynu::tabela();
    a[0] = 18;
    a[3] = 5;
    OpcjeSumyMagazynu o;
    o.zBrutto = true;
    o.naBrutto = true; // the way from gross wins
    o.data = maj2024;
    EXPECT_EQ(FunkcjeMagazynu::sumujWartosc(a, o), Dziesietna::zLiczby(19.39));
}

TEST(WartosciDokumentu, RangeSchemeAndLumpSumRateLimitTheLines)
{
    KorzenMagazynu k;
    dokumenty(k);
    k.tabela("TOWAR", {{{"MAGAZYN", "01 "}, {"INDEX", "A"}, {"SCHEMATKS", "S1"}, {"STAWKAR", 3}},
                       {{"MAGAZYN", "01 "}, {"INDEX", "B"}, {"SCHEMATKS", "S2"}, {"STAWKAR", 8.5}},
                       {{"MAGAZYN", "02 "}, {"INDEX", "C"}, {"SCHEMATKS", "S1"}, {"STAWKAR", 8.5}}});
    k.tabela("OBROTYD", {naglowek("PZ ", 20, maj2024)});
    k.stanNa("OBROTYD", 12);
    const int obszar = SELECT();

    FunkcjeMagazynu::wartoscDokumentuUstawZakres("01", "A");
    EXPECT_NEAR(netto(1), 9, 1e-9);
    wywolaj("wartoscDokumentuUstawZakres", {"01 "}); // an empty index matches no line
    EXPECT_NEAR(netto(1), 0, 1e-9);
    wywolaj("wartoscDokumentuUstawZakres");
    EXPECT_NEAR(netto(1), 23, 1e-9);

    // A scheme only for a company booking by schemes.
    EXPECT_NEAR(wywolaj("wartoscDokumentu", {2024, "FA ", 0, 1, false, true, false, "", "S1"}).liczba(), 23, 1e-9);
    KorzenMagazynu::firma({{"CzyWVAT", true}, {"KsiegujPrzyUzyciuSchematowKsiegowych", true}});
    EXPECT_NEAR(wywolaj("wartoscDokumentu", {2024, "FA ", 0, 1, false, true, false, "", "S1"}).liczba(), 14, 1e-9);
    EXPECT_NEAR(wywolaj("wartoscDokumentu", {2024, "FA ", 0, 1, true, true, false, "", "S2"}).liczba(), 11.07, 1e-9);
    // A lump-sum rate only under the lump-sum register.
    EXPECT_NEAR(wywolaj("wartoscDokumentuNetto", {2024, "FA ", 0, 1, Wartosc(), Wartosc(), true, "", 8.5}).liczba(), 23,
                1e-9);
    ZmiennePubliczne::ustaw("Ryczalt", true);
    EXPECT_NEAR(wywolaj("wartoscDokumentuNetto", {2024, "FA ", 0, 1, Wartosc(), Wartosc(), true, "", 8.5}).liczba(), 14,
                1e-9);
    EXPECT_NEAR(wywolaj("wartoscDokumentuNetto", {2024, "FA ", 0, 1, Wartosc(), Wartosc(), true, "", 3}).liczba(), 9,
                1e-9);

    // Every query closed, the caller's row current again.
    EXPECT_EQ(SELECT(), obszar);
    EXPECT_EQ(biezacyObszar().pole("NUMER").jakoLiczba(), 20);
}

TEST(WartosciDokumentu, MarginFlagOfTheCurrentHeader)
{
    KorzenMagazynu k;
    dokumenty(k);
    k.stanNa("OBROTYD", 7);
    EXPECT_TRUE(wywolaj("fakturaMarza").logiczna());
    ZAMKNIJZBIOR();
    k.stanNa("OBROTYD", 1);
    EXPECT_FALSE(wywolaj("fakturaMarza").logiczna());
    ZAMKNIJZBIOR();
}

TEST(WartosciDokumentu, AmountsBeyondTheRangeRaiseTheRangeErrorInsteadOfWrappingRound)
{
    KorzenMagazynu k;
    // FA 20: one line whose value is far past the range (it used to wrap round to 90.45);
    // FA 21: ten lines each in the range whose sum is not (it summed to -8,446,744,073,809.55).
    std::vector<Wiersz> linie{linia("FA ", 20, pozycja("01 ", "A", 20000, 922337203.685477, 0, 23))};
    for (int i = 0; i < 10; ++i)
        linie.push_back(linia("FA ", 21, pozycja("01 ", "A", 1000, 999999999.99, 0, 23)));
    linie.push_back(linia("FA ", 22, pozycja("01 ", "A", 1000, 999999999.99, 0, 23)));
    k.tabela("OBROTYT", linie);
    k.tabela("OBROTYD", {naglowek("FA ", 20, maj2024), naglowek("FA ", 21, maj2024), naglowek("FA ", 22, maj2024)});
    for (double numer : {20.0, 21.0}) {
        for (const char* metoda : {"wartoscDokumentuNetto", "wartoscDokumentuBrutto"}) {
            try {
                const Wartosc w = wywolaj(metoda, {2024, "FA ", 0, numer});
                ADD_FAILURE() << metoda << " FA " << numer << " gave " << w.opis();
            } catch (const BladWykonania& b) {
                EXPECT_EQ(std::string(b.what()), "Liczba poza zakresem obliczeń VAT.") << metoda << " FA " << numer;
            }
        }
    }
    // One such line alone stays in the range and is valued exactly.
    EXPECT_EQ(netto(22), 999999999990.0);
}

} // namespace testy_wartosci_dokumentu
