// Book values of DZIENNIK rows: the base value, the value of the whole document, of one
// tax-book column and of one lump-sum slot, with and without a separate VAT exchange rate,
// column 16 left out or not, the excluded percentage, the article letters, the lump-sum rate
// text and the revenue at one rate; optional columns present and absent; and by name.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KlasyKsiegowe.h"

#include "DaneDokumentow.h"

#include "Firma.h"
#include "Wyrazenie.h"

#include <gtest/gtest.h>

using jx::Data;
using jx::Wartosc;
using jx::ZmiennePubliczne;
using jx::podstawy::Dziesietna;
using jx::podstawy::FunkcjeKsiegowe;
using jx::testy::KorzenDokumentow;
using jx::testy::Wiersz;

namespace {

using Czlony = std::map<std::string, Wartosc>;

Dziesietna d(const char* tekst)
{
    return *Dziesietna::zTekstu(tekst);
}

// A new Firma is built on each call and replaces the one held in the public variable oFirma, so
// members set for an earlier case cannot leak into the next. The variable outlives the test that
// set it, which is why both constructors of DokumentWartosci call this.
void ustawFirmeWartosci(const Czlony& czlony)
{
    auto f = std::make_shared<jx::Firma>();
    for (const auto& [nazwa, wartosc] : czlony)
        f->ustawPole(nazwa, wartosc);
    ZmiennePubliczne::ustaw("oFirma", Wartosc(jx::ObiektPtr(f)));
}

// The two kinds of company differ here in one member: without RYCZALT the argument of the value
// functions is a tax-book column, with it a lump-sum slot.
const Czlony ksiega = {{"WVAT", true}};
const Czlony ryczalt = {{"RYCZALT", true}, {"WVAT", true}};

// One DZIENNIK row of 2024 to stand on: the catalogue's columns but the left-out ones, or
// the given columns (a table of another layout).
struct DokumentWartosci {
    // The tables have to exist before stanNa makes DZIENNIK the current table, because the value
    // functions take no row and read the selected one. Columns named in bez are missing from the
    // table altogether, which is a different case from a column that is present but empty. KONTA
    // is created even when konta has no rows.
    DokumentWartosci(const Wiersz& wiersz, const Czlony& firma, const std::vector<std::string>& bez = {},
             const std::vector<Wiersz>& konta = {})
    {
        korzen.tabela("KONTA", 2024, konta);
        korzen.tabela("DZIENNIK", 2024, {wiersz}, bez);
        ustawFirmeWartosci(firma);
        korzen.stanNa("DZIENNIK", 2024);
    }
    // The row goes into ZESTAWIENIE with the layout given, so the columns and their decimals can
    // differ from the catalogue's DZIENNIK. No KONTA table is made here.
    DokumentWartosci(const std::vector<jx::PoleTabeli>& pola, const Wiersz& wiersz, const Czlony& firma)
    {
        korzen.tabela("ZESTAWIENIE", 2024, pola, {wiersz});
        ustawFirmeWartosci(firma);
        korzen.stanNa("ZESTAWIENIE", 2024);
    }
    // The data root lives as long as the document object, so that object must stay in scope while
    // values are being asked for. As a member it is ready before either constructor body writes
    // tables into it.
    KorzenDokumentow korzen{2024};
};

const Wiersz naglowek = {{"ROK", 2024}, {"ROK_KS", 2024}, {"DATA", Data(2024, 5, 10)}, {"DZIEN", 10}, {"MIES_KS", 5}};

// The given fields are appended after the common header and do not replace it: naming ROK or
// MIES_KS here would put the field in the row twice. A row of another year is therefore written
// out in full, as the 2022 cases of the rate text are.
Wiersz wiersz(const Wiersz& reszta)
{
    Wiersz w = naglowek;
    w.insert(w.end(), reszta.begin(), reszta.end());
    return w;
}

// The catalogue's DZIENNIK columns, one of them with other decimals (a table of an outside
// module that keeps amounts more finely).
std::vector<jx::PoleTabeli> kolumnyZ(const std::string& kolumna, int miejsca)
{
    // This is a copy, so changing the decimals below leaves the shared catalogue as it was for the
    // other tests.
    std::vector<jx::PoleTabeli> pola = jx::Katalog::tabela("DZIENNIK")->pola;
    for (auto& p : pola)
        if (p.nazwa == kolumna) p.dziesietne = miejsca;
    return pola;
}

} // namespace

// Each case asks for the same value twice, through wartoscKsiegowaCalkowita and wartoscKsiegowa.
// None of the rows has BEZKUP_P, so both must agree, and a difference points at the percentage
// step and not at the choice of amount.
TEST(WartosciKsiegowe, TaxBookRowsByColumnWholeAndColumn16)
{
    const FunkcjeKsiegowe::Pominiecia bez{};
    struct Przypadek {
        const char* opis;
        Wiersz wiersz;
        // Zero asks for the whole document, any other number for that one column.
        double kolumna;
        bool bez16;
        const char* wartosc;
    };
    // KURS and KURSV are equal, so there is no separate VAT rate and the whole document is BRUTTO.
    // Here 100 + 20 gives 120 as well, so it takes the next row to tell the two sources apart.
    const Wiersz przychod =
        wiersz({{"KSIEGA", 7}, {"K_7", 100}, {"K_8", 20}, {"BRUTTO", 120}, {"KURS", 4.3}, {"KURSV", 4.3}});
    // The rates differ (4.3 and 4.35), which makes the whole document the sum of its columns, 100
    // + 20 = 120. BRUTTO is set to 999 so that a value read from the wrong place shows at once.
    const Wiersz przychodKursVat =
        wiersz({{"KSIEGA", 7}, {"K_7", 100}, {"K_8", 20}, {"BRUTTO", 999}, {"KURS", 4.3}, {"KURSV", 4.35}});
    // The columns sum to 50 + 10 = 60, or to 50 when column 16 is left out.
    const Wiersz kosztKursVat =
        wiersz({{"KSIEGA", 13}, {"K_13", 50}, {"K_16", 10}, {"BRUTTO", 999}, {"KURS", 4.3}, {"KURSV", 4.35}});
    // The net amounts are 200 + 50 + 30 = 280 and the VAT is 46 + 4 = 50, which together make
    // BRUTTO 330. Expecting 280 in column 13 shows that the base is the net of the register and
    // not the gross.
    const Wiersz kosztRejestru = wiersz({{"KSIEGA", 13},
                                         {"REJESTR", 2},
                                         {"NETTO22", 200},
                                         {"VAT22", 46},
                                         {"NETTO07", 50},
                                         {"VAT07", 4},
                                         {"NETTOZWOL", 30},
                                         {"BRUTTO", 330}});
    const Wiersz rejestrZerowy = wiersz({{"KSIEGA", 13}, {"REJESTR", 2}, {"BRUTTO", 77}});
    const Wiersz bezRejestru = wiersz({{"KSIEGA", 13}, {"BRUTTO", 88}});
    // The net is 300 and K_16 holds 10 of it, so the base is 300 - 10 = 290. Column 16 has already
    // been taken off, which is why the result stays 290 whether bez16 is set or not.
    const Wiersz rejestrZKwotami = wiersz({{"KSIEGA", 13},
                                           {"REJESTR", 2},
                                           {"NETTO22", 300},
                                           {"VAT22", 69},
                                           {"K_13", 290},
                                           {"K_16", 10},
                                           {"BRUTTO", 369}});
    // With no K_ amounts the base belongs to the row's own column, here 16. Leaving that column
    // out therefore empties the whole document as well, 0 against 55.
    const Wiersz kolumna16 = wiersz({{"KSIEGA", 16}, {"BRUTTO", 55}});
    const Przypadek przypadki[] = {
        {"revenue: column 7", przychod, 7, true, "100"},
        {"revenue: column 8", przychod, 8, true, "20"},
        {"revenue: column 10, an empty directly read field", przychod, 10, true, "0"},
        {"revenue: column 12 is not read directly and is not the row's", przychod, 12, true, "0"},
        {"revenue: whole document", przychod, 0, true, "120"},
        {"separate VAT rate: K_7 + K_8, not BRUTTO", przychodKursVat, 0, true, "120"},
        {"separate VAT rate, cost: 16 left out", kosztKursVat, 0, true, "50"},
        {"separate VAT rate, cost: 16 counted", kosztKursVat, 0, false, "60"},
        {"register cost without amounts: column 13 is the net", kosztRejestru, 13, true, "280"},
        {"register cost without amounts: column 10 is not the row's", kosztRejestru, 10, true, "0"},
        {"register with net and VAT both nothing: BRUTTO", rejestrZerowy, 13, true, "77"},
        {"no register, no amounts: BRUTTO", bezRejestru, 0, true, "88"},
        {"register with amounts: net less K_16", rejestrZKwotami, 0, true, "290"},
        {"register with amounts: net less K_16 also counting 16", rejestrZKwotami, 0, false, "290"},
        {"no amounts, column 16: whole left out", kolumna16, 0, true, "0"},
        {"no amounts, column 16: column left out", kolumna16, 16, true, "0"},
        {"no amounts, column 16 counted: whole", kolumna16, 0, false, "55"},
        {"no amounts, column 16 counted: column", kolumna16, 16, false, "55"},
    };
    for (const auto& p : przypadki) {
        // The document is rebuilt for each case, since the calls below depend on the selected row
        // and on oFirma and not on anything passed to them.
        DokumentWartosci dok(p.wiersz, ksiega);
        EXPECT_EQ(FunkcjeKsiegowe::wartoscKsiegowaCalkowita(p.kolumna, bez, p.bez16), d(p.wartosc)) << p.opis;
        // No excluded percentage: the book value is the same.
        EXPECT_EQ(FunkcjeKsiegowe::wartoscKsiegowa(p.kolumna, bez, p.bez16), d(p.wartosc)) << p.opis;
    }
}

// The row has no BRUTTO and no K_ amounts, so the expected figures can come from the register
// fields alone. All nets together are 100 + 30 + 20 + 10 = 160; VAT22 is not counted.
TEST(WartosciKsiegowe, LeaveOutFlagsReachTheRegisterTotals)
{
    DokumentWartosci dok(wiersz({{"KSIEGA", 13},
                         {"REJESTR", 2},
                         {"NETTO22", 100},
                         {"VAT22", 23},
                         {"NETTOZWOL", 30},
                         {"NETTO_NP", 20},
                         {"BEZODL", 10}}),
                 ksiega);
    struct Przypadek {
        FunkcjeKsiegowe::Pominiecia pominiecia;
        const char* baza;
    };
    // Going by the differences from 160, the first flag drops BEZODL (10), the second NETTO_NP
    // (20) and the third NETTOZWOL (30). With all three set, NETTO22 alone remains: 100.
    const Przypadek przypadki[] = {
        {{false, false, false}, "160"}, {{true, false, false}, "150"}, {{false, true, false}, "140"},
        {{false, false, true}, "130"},  {{true, true, true}, "100"},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(FunkcjeKsiegowe::bazaWartosciKolumnCala(p.pominiecia), d(p.baza)) << p.baza;
        // Column 13 is the row's own and has no amount, so it takes the base, and the flags have
        // to reach that base through this call too.
        EXPECT_EQ(FunkcjeKsiegowe::wartoscKsiegowa(13, p.pominiecia), d(p.baza)) << p.baza;
    }
}

// The percentage touches wartoscKsiegowa and leaves wartoscKsiegowaCalkowita whole: 123.45 less 20
// % is 98.76. Half a grosz is rounded away from zero on both sides, 0.025 to 0.03 and -0.025 to
// -0.03.
TEST(WartosciKsiegowe, ExcludedPercentageOnExpensesOnly)
{
    struct Przypadek {
        const char* opis;
        Czlony firma;
        Wiersz wiersz;
        double kolumna;
        const char* calkowita;
        const char* ksiegowa;
    };
    // Both the row and the column asked for matter. A row of column 7 keeps its 123.45, and column
    // 8 of a cost row keeps its 50. A lump-sum company gets no such exemption: slot 1 drops from
    // 100 to 80.
    const Przypadek przypadki[] = {
        {"cost 123.45 less 20 %", ksiega, wiersz({{"KSIEGA", 13}, {"BRUTTO", 123.45}, {"BEZKUP_P", 20}}), 0, "123.45",
         "98.76"},
        {"rounded half away: 0.05 less 50 %", ksiega, wiersz({{"KSIEGA", 13}, {"BRUTTO", 0.05}, {"BEZKUP_P", 50}}), 0,
         "0.05", "0.03"},
        {"negative cost", ksiega, wiersz({{"KSIEGA", 13}, {"BRUTTO", -0.05}, {"BEZKUP_P", 50}}), 0, "-0.05", "-0.03"},
        {"revenue row keeps its value", ksiega, wiersz({{"KSIEGA", 7}, {"BRUTTO", 123.45}, {"BEZKUP_P", 20}}), 0,
         "123.45", "123.45"},
        {"revenue column asked of a cost row", ksiega,
         wiersz({{"KSIEGA", 13}, {"K_8", 50}, {"BRUTTO", 50}, {"BEZKUP_P", 20}}), 8, "50", "50"},
        {"no percentage", ksiega, wiersz({{"KSIEGA", 13}, {"BRUTTO", 123.45}}), 0, "123.45", "123.45"},
        {"lump-sum revenue too", ryczalt, wiersz({{"KSIEGA", 1}, {"K_7", 100}, {"BEZKUP_P", 20}}), 1, "100", "80"},
    };
    for (const auto& p : przypadki) {
        DokumentWartosci dok(p.wiersz, p.firma);
        EXPECT_EQ(FunkcjeKsiegowe::wartoscKsiegowaCalkowita(p.kolumna), d(p.calkowita)) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::wartoscKsiegowa(p.kolumna), d(p.ksiegowa)) << p.opis;
    }
}

// A slot number is not always the position of its amount. Positions 1 to 10 run from K_7 to K_16;
// slots 1 and 2 stand at their own positions, slot 5 stands at position 10 and slot 6 at position
// 5.
TEST(WartosciKsiegowe, LumpSumSlots)
{
    struct Przypadek {
        const char* opis;
        Wiersz wiersz;
        double slot;
        const char* wartosc;
    };
    const Wiersz k8 = wiersz({{"KSIEGA", 2}, {"K_8", 300}, {"K_16", 7}, {"BRUTTO", 307}});
    // K_7 is empty and the amount is in K_7_WSP, so slot 1 gets its 40 from the second set.
    const Wiersz wsp = wiersz({{"KSIEGA", 1}, {"K_7_WSP", 40}, {"BRUTTO", 40}});
    const Wiersz bezKwot = wiersz({{"KSIEGA", 3}, {"BRUTTO", 65}});
    const Przypadek przypadki[] = {
        {"slot 2 is K_8", k8, 2, "300"},
        {"slot 5 stands at position 10: K_16", k8, 5, "7"},
        {"slot 6 stands at position 5: K_11", k8, 6, "0"},
        {"second set when the first is empty", wsp, 1, "40"},
        {"no amounts, the row's slot: the base", bezKwot, 3, "65"},
        {"no amounts, another slot", bezKwot, 4, "0"},
        {"whole document: the base", k8, 0, "307"},
    };
    for (const auto& p : przypadki) {
        DokumentWartosci dok(p.wiersz, ryczalt);
        // This confirms that the company set up for the case counts as a lump-sum one; otherwise
        // the number passed below would be read as a tax-book column.
        EXPECT_TRUE(FunkcjeKsiegowe::ryczalt()) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::wartoscKsiegowa(p.slot), d(p.wartosc)) << p.opis;
    }
    // A separate VAT rate: all ten amounts of the first set.
    DokumentWartosci dok(wiersz({{"KSIEGA", 2}, {"K_8", 300}, {"K_12", 5}, {"KURS", 4}, {"KURSV", 4.1}, {"BRUTTO", 1}}),
                 ryczalt);
    // KURS and KURSV differ, so the amounts are summed: 300 + 5 = 305. The BRUTTO of 1 would show
    // up if the base were used.
    EXPECT_EQ(FunkcjeKsiegowe::wartoscKsiegowa(), d("305"));
}

TEST(WartosciKsiegowe, OptionalColumnsPresentAndAbsent)
{
    struct Przypadek {
        const char* opis;
        Czlony firma;
        std::vector<std::string> bez;
        Wiersz wiersz;
        double kolumna;
        const char* wartosc;
    };
    std::vector<std::string> kwoty, kwotyWsp;
    // Both sets run from K_7 to K_16, ten names each; leaving out both takes twenty columns from
    // the table.
    for (int k = 7; k <= 16; ++k) {
        kwoty.push_back("K_" + std::to_string(k));
        kwotyWsp.push_back("K_" + std::to_string(k) + "_WSP");
    }
    // The first list is taken by value, so joining does not change kwoty or kwotyWsp, which later
    // cases use again.
    auto i = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // A missing column must choose a fallback and not fail. Without KSIEGA no column can be called
    // the row's own, so the base answers for whichever one is asked. In the case of the empty
    // KURSV, 99 and not the 5 of K_7 shows that an empty rate does not count as a separate one.
    const Przypadek przypadki[] = {
        {"without KURSV: no separate rate, the base",
         ksiega,
         {"KURSV"},
         wiersz({{"KSIEGA", 7}, {"KURS", 4}, {"BRUTTO", 99}}),
         0,
         "99"},
        {"KURSV empty counts as KURS",
         ksiega,
         {},
         wiersz({{"KSIEGA", 7}, {"K_7", 5}, {"KURS", 4}, {"BRUTTO", 99}}),
         0,
         "99"},
        {"without amount fields: the row's column is the base", ksiega, i(kwoty, kwotyWsp),
         wiersz({{"KSIEGA", 13}, {"BRUTTO", 99}}), 13, "99"},
        {"without amount fields: another column", ksiega, i(kwoty, kwotyWsp), wiersz({{"KSIEGA", 13}, {"BRUTTO", 99}}),
         10, "0"},
        {"without amount fields and KSIEGA: every column is the base", ksiega, i(i(kwoty, kwotyWsp), {"KSIEGA"}),
         wiersz({{"BRUTTO", 99}}), 10, "99"},
        {"without amount fields, column 16: not left out without K_7", ksiega, i(kwoty, kwotyWsp),
         wiersz({{"KSIEGA", 16}, {"BRUTTO", 99}}), 16, "99"},
        {"lump sum without the second set", ryczalt, kwotyWsp, wiersz({{"KSIEGA", 1}, {"BRUTTO", 99}}), 1, "99"},
        {"lump sum without KSIEGA", ryczalt, {"KSIEGA"}, wiersz({{"BRUTTO", 99}}), 4, "99"},
        {"without BEZKUP_P", ksiega, {"BEZKUP_P"}, wiersz({{"KSIEGA", 13}, {"BRUTTO", 99}}), 0, "99"},
    };
    for (const auto& p : przypadki) {
        Wiersz w;
        // Values for left-out columns are dropped from the row too, so that the row never names a
        // field its table lacks.
        for (const auto& [k, v] : p.wiersz)
            if (std::find(p.bez.begin(), p.bez.end(), k) == p.bez.end()) w.emplace_back(k, v);
        DokumentWartosci dok(w, p.firma, p.bez);
        EXPECT_EQ(FunkcjeKsiegowe::wartoscKsiegowa(p.kolumna), d(p.wartosc)) << p.opis;
    }
}

TEST(WartosciKsiegowe, AmountsBelowAGroszCountAsEmpty)
{
    // A table that keeps amounts to four places: 0.004 is no amount, so neither the
    // register's net decides the base nor the amount field a directly read column.
    {
        DokumentWartosci dok(kolumnyZ("NETTO22", 4),
                     wiersz({{"KSIEGA", 13}, {"REJESTR", 2}, {"NETTO22", 0.004}, {"BRUTTO", 12}}), ksiega);
        // If 0.004 counted as an amount, the net of the register would be the base; 12 shows that
        // BRUTTO was taken instead.
        EXPECT_EQ(FunkcjeKsiegowe::bazaWartosciKolumnCala(), d("12"));
    }
    {
        DokumentWartosci dok(kolumnyZ("K_7", 4), wiersz({{"KSIEGA", 13}, {"K_7", 0.004}, {"BRUTTO", 12}}), ksiega);
        // Column 13 is then not read directly: the row's own column takes the base.
        EXPECT_EQ(FunkcjeKsiegowe::wartoscKsiegowa(13), d("12"));
    }
}

// The letter comes from the account: KONTO 701 of the row leads to the KONTA entry of the same
// year, whose name ends in "lit. b".
TEST(WartosciKsiegowe, ArticleLettersAndTheKgwColumns)
{
    {
        DokumentWartosci dok(
            wiersz({{"KSIEGA", 7}, {"K_7", 100}, {"KONTO", 701}}), ksiega, {},
            {{{"ROK", 2024}, {"KONTO", 701}, {"NAZWA", "Przychody, o których mowa w art. 24 ust. 1 pkt 1 lit. b"}}});
        // The amount is returned when the letter asked for matches the account's. "a" gives 0, the
        // range "a-d" takes in b, and with no letter given the amount is not filtered.
        EXPECT_EQ(FunkcjeKsiegowe::WartoscKsiegowaKgw(7, "b"), d("100"));
        EXPECT_EQ(FunkcjeKsiegowe::WartoscKsiegowaKgw(7, "a"), d("0"));
        EXPECT_EQ(FunkcjeKsiegowe::WartoscKsiegowaKgw(7, "a-d"), d("100"));
        EXPECT_EQ(FunkcjeKsiegowe::WartoscKsiegowaKgw(7), d("100"));
    }
    DokumentWartosci koszt(wiersz({{"KSIEGA", 13},
                           {"K_10", 10},
                           {"K_11", 20},
                           {"K_12", 5},
                           {"K_13", 30},
                           {"K_14", 40},
                           {"K_16", 7},
                           {"BEZKUP_P", 50}}),
                   ksiega);
    // Each column with its own excluded percentage; 12 is not part of the sum.
    EXPECT_EQ(FunkcjeKsiegowe::WartoscKsiegowaKgw(10), d("50"));
    // Column 16 is not part of the sum for column 10 either. That sum is 10 + 20 + 30 + 40 = 100,
    // halved to 50, while the 7 in K_16 is answered on its own as 3.5.
    EXPECT_EQ(FunkcjeKsiegowe::WartoscKsiegowaKgw(16), d("3.5"));
    EXPECT_EQ(FunkcjeKsiegowe::WartoscKsiegowaKgw(13), d("15"));
    // The same row gives 0 here because wartoscKsiegowa leaves column 16 out by default, whereas
    // WartoscKsiegowaKgw counts it.
    EXPECT_EQ(FunkcjeKsiegowe::wartoscKsiegowa(16), d("0"));
}

namespace {

// ROK of the data root (kept once) with the year's lump-sum rates; the company taxed by the
// lump-sum register.
void stawkiRoku(DokumentWartosci& dok, const Wiersz& rok)
{
    const auto plik = dok.korzen.korzen() / "Tabele" / "ROK.DBF";
    jx::TabelaDbf::utworz(plik, jx::Katalog::tabela("ROK")->pola);
    KorzenDokumentow::dopisz(plik, {rok});
    ZmiennePubliczne::ustaw("Ryczalt", true);
}

// Public variables outlast a test, so the destructor puts Ryczalt back to false even when the test
// is left early. It is declared before the document and so runs after the document has gone.
struct BezRyczaltu {
    ~BezRyczaltu() { ZmiennePubliczne::ustaw("Ryczalt", false); }
};

} // namespace

// The rate is looked up among the STAWKAR columns and the position found is turned into a slot,
// whose amount is then read. 8.5 stands in both STAWKAR2 and STAWKAR7; the lower position wins and
// gives the 300 of K_8.
TEST(WartosciKsiegowe, RevenueAtOneLumpSumRate)
{
    BezRyczaltu b;
    DokumentWartosci dok(wiersz({{"KSIEGA", 2}, {"K_8", 300}, {"K_12", 40}}), ryczalt);
    stawkiRoku(dok, {{"ROK_KS", 2024},
                     {"STAWKAR1", 17},
                     {"STAWKAR2", 8.5},
                     {"STAWKAR7", 8.5},
                     {"STAWKAR6", 12},
                     {"STAWKAR5", 3},
                     {"SUMAR5", 3}});
    struct Przypadek {
        const char* stawka;
        const char* kwota;
    };
    const Przypadek przypadki[] = {
        {"8.5", "300"}, // the first column holding the rate: slot 2
        {"12", "40"},   // position 6 is slot 7, whose amount stands in K_12
        {"3", "0"},     // position 5 is slot 6: K_11, empty
        {"17", "0"},    // slot 1: K_7, empty
        {"5.5", "0"},   // no column holds it
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(jx::podstawy::KWOTAPRZYCHODUOPODATKOWAWGSTAWKI(d(p.stawka)), d(p.kwota)) << p.stawka;
    // A rate no column holds asks nothing of the document: no table need be selected.
    jx::DBSELECTAREA(0);
    // This check has to stay last: with area 0 selected the row is no longer current, and a rate
    // that some column holds would have no document to read from.
    EXPECT_EQ(jx::podstawy::KWOTAPRZYCHODUOPODATKOWAWGSTAWKI(d("5.5")), d("0"));
}

// STAWKAR2 holds 8.5 and K_8 holds 300, so the rate would match if the year were ignored. The
// rates are for 2023 while the document is booked in 2024, and the result is 0.
TEST(WartosciKsiegowe, RevenueAtARateOfAYearWithoutRates)
{
    BezRyczaltu b;
    DokumentWartosci dok(wiersz({{"KSIEGA", 2}, {"K_8", 300}}), ryczalt);
    stawkiRoku(dok, {{"ROK_KS", 2023}, {"STAWKAR2", 8.5}});
    EXPECT_EQ(jx::podstawy::KWOTAPRZYCHODUOPODATKOWAWGSTAWKI(d("8.5")), d("0"));
}

// The text is the rate at the slot's position, with one decimal and a percent sign. Slot 2 reads
// the second rate, 8.5 from ROK or 10 from the list; slot 6 reads the fifth, 3 in both.
TEST(WartosciKsiegowe, LumpSumRateTextOfTheRow)
{
    BezRyczaltu b;
    struct Przypadek {
        const char* opis;
        Czlony firma;
        Wiersz wiersz;
        const char* tekst;
        const char* zTablicy; // with the rates {17, 10, 0, 0, 3} handed in
    };
    // The return to the tax book falls between the last two cases: a row booked on 30 June 2022
    // still has a rate, one booked on 1 July 2022 has none.
    const Czlony powrot = {{"RYCZALT", true}, {"powrotNaPKPiR", true}};
    // Slot 5 stands at position 10, past the end of the five rates handed in, so a short list must
    // give an empty text and not be read out of range.
    const Przypadek przypadki[] = {
        {"slot 2", ryczalt, wiersz({{"KSIEGA", 2}}), "8.5%", "10.0%"},
        {"slot 6 is position 5", ryczalt, wiersz({{"KSIEGA", 6}}), "3.0%", "3.0%"},
        {"slot 5: no rate", ryczalt, wiersz({{"KSIEGA", 5}}), "", ""},
        {"slot 0", ryczalt, wiersz({{"KSIEGA", 0}}), "", ""},
        {"register number", ryczalt, wiersz({{"KSIEGA", 2}, {"NUMER_REJ", "R/1"}}), "", ""},
        {"no lump-sum register", ksiega, wiersz({{"KSIEGA", 2}}), "", ""},
        {"booked after the return to the tax book",
         powrot,
         {{"ROK", 2022}, {"ROK_KS", 2022}, {"DZIEN", 1}, {"MIES_KS", 7}, {"KSIEGA", 2}},
         "",
         ""},
        {"booked before the return",
         powrot,
         {{"ROK", 2022}, {"ROK_KS", 2022}, {"DZIEN", 30}, {"MIES_KS", 6}, {"KSIEGA", 2}},
         "8.5%",
         "10.0%"},
    };
    for (const auto& p : przypadki) {
        DokumentWartosci dok(p.wiersz, p.firma);
        // The rates go in for each case, and Ryczalt becomes true even for the tax-book company.
        // Its empty text therefore depends on the company's own members and not on that variable.
        stawkiRoku(dok, {{"ROK_KS", 2024}, {"STAWKAR1", 17}, {"STAWKAR2", 8.5}, {"STAWKAR5", 3}});
        EXPECT_EQ(FunkcjeKsiegowe::stawkaRyczaltuDlaDokumentuFormatuj(), p.tekst) << p.opis;
        // Rates handed in are used as they are.
        EXPECT_EQ(FunkcjeKsiegowe::stawkaRyczaltuDlaDokumentuFormatuj({17, 10, 0, 0, 3}), p.zTablicy) << p.opis;
    }
}

TEST(WartosciKsiegowe, ByName)
{
    BezRyczaltu b;
    // Registration has to come before the first expression is compiled and evaluated, since the
    // expressions reach FunkcjeKsiegowe by its name.
    jx::podstawy::zarejestrujKlasyKsiegowe();
    DokumentWartosci dok(
        wiersz(
            {{"KSIEGA", 13}, {"K_13", 50}, {"K_16", 10}, {"KURS", 4}, {"KURSV", 4.1}, {"BEZKUP_P", 20}, {"KONTO", 1}}),
        ksiega);
    // The text is compiled and evaluated at once against the row selected above, so the document
    // must exist before the first call.
    const auto oblicz = [](const std::string& tekst) { return jx::Wyrazenie::kompiluj(tekst)->oblicz(); };
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():wartoscKsiegowaCalkowita()"), Wartosc(50));
    // The leave-out flags and the one for column 16 are passed as separate arguments here. With
    // all of them false column 16 is counted: 50 + 10 = 60, against 50 by default.
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():wartoscKsiegowaCalkowita(NIL, .F., .F., .F., .F.)"), Wartosc(60));
    // The excluded 20 % brings 50 down to 40. The method is spelled with a capital here and with a
    // small letter in the next line, and both spellings must reach it.
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():WartoscKsiegowa()"), Wartosc(40));
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():wartoscKsiegowa(13)"), Wartosc(40));
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():WartoscKsiegowaKgw(7, 'a-d')"), Wartosc(0));
    // The base is 0 although the columns hold amounts, because it is taken from the register or
    // BRUTTO and this row has neither.
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():bazaWartosciKolumnCala()"), Wartosc(0));
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():stawkaRyczaltuDlaDokumentuFormatuj()"), Wartosc(""));
    // No rates were set up in this test and the company is not taxed by lump sum, so the call must
    // give 0 without needing a ROK table.
    EXPECT_EQ(oblicz("KWOTAPRZYCHODUOPODATKOWAWGSTAWKI(8.5)"), Wartosc(0));
}
