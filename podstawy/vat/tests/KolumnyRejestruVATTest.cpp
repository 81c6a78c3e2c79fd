// The register columns of a document row: totals with their flags and currencies, the
// columns of a percent in the set in force, and the columns of a code read and written.
// The row is a table of the fixture's own with the register columns of a document row.

#include "TabelaStawek.h"

#include "vat/KlasyVat.h"
#include "vat/Waluta.h"

#include "Firma.h"
#include "RejestrKlas.h"
#include "TabelaDbf.h"
#include "ZmiennePubliczne.h"

namespace testy_kolumny_rejestru_v_a_t {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

// Expected amounts are compared as exact decimals; the text must be readable, since the result is
// dereferenced unchecked.
Dziesietna d(const char* t)
{
    return *Dziesietna::zTekstu(t);
}

using Wiersz = std::vector<std::pair<std::string, Wartosc>>;

// With false the table lacks VAT_NIEODA altogether, which is a different case from a column
// holding zero.
std::vector<PoleTabeli> kolumnyRejestru(bool zNieodliczonym = true)
{
    std::vector<PoleTabeli> p;
    for (const char* k : {"NETTO22", "NETTO12", "NETTO07", "NETTO03",   "NETTO81",  "NETTO82", "NETTO83",
                          "NETTO84", "NETTO0",  "VAT22",   "VAT12",     "VAT07",    "VAT03",   "VAT81",
                          "VAT82",   "VAT83",   "VAT84",   "NETTOZWOL", "NETTO_NP", "BEZODL",  "BRUTTO"})
        p.push_back({k, 'N', 14, 2});
    if (zNieodliczonym) p.push_back({"VAT_NIEODA", 'N', 14, 2});
    p.push_back({"REJESTR", 'N', 2, 0});
    p.push_back({"TYP_FAKT", 'N', 2, 0});
    p.push_back({"WALUTA", 'C', 3, 0});
    p.push_back({"KURS", 'N', 10, 4});
    p.push_back({"KURS_EUR", 'N', 10, 4});
    return p;
}

// Gives a test a row to stand on. The StawkiVAT methods that read amounts take no row and use the
// current work area, so wiersz must run before them. The currency cache and the company settings
// outlive a test, so they are cleared here.
class KolumnyRejestru : public StawkiVATTestowe {
protected:
    void SetUp() override
    {
        StawkiVATTestowe::SetUp();
        Waluta::resetCache();
    }
    void TearDown() override
    {
        ZmiennePubliczne::usun("oUstawieniaFirmy");
        Waluta::resetCache();
        StawkiVATTestowe::TearDown();
    }
    // A one-row register table, opened and standing on the row.
    void wiersz(const Wiersz& w, bool zNieodliczonym = true)
    {
        // A new file name on every call, because a test calls this several times and the earlier
        // tables are not closed here.
        const auto plik = korzen_.korzen / "2024" / ("REJ" + std::to_string(++n_) + ".DBF");
        TabelaDbf::utworz(plik, kolumnyRejestru(zNieodliczonym));
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_GT(OTWORZZBIOR(plik.string()), 0);
        ASSERT_TRUE(RECAPPEND());
        for (const auto& [k, v] : w)
            biezacyObszar().ustawPole(k, v);
    }
    TymczasowyKorzen korzen_;
    int n_ = 0;
};

// Every net column 1..9 (in the order of the total), exempt 10, not deductible 100 with
// 23 of it VAT not deductible, not subject 1000.
const Wiersz KWOTY = {{"NETTO22", Wartosc(1)},     {"NETTO12", Wartosc(2)},   {"NETTO07", Wartosc(3)},
                      {"NETTO03", Wartosc(4)},     {"NETTO81", Wartosc(5)},   {"NETTO82", Wartosc(6)},
                      {"NETTO83", Wartosc(7)},     {"NETTO84", Wartosc(8)},   {"NETTO0", Wartosc(9)},
                      {"NETTOZWOL", Wartosc(10)},  {"BEZODL", Wartosc(100)},  {"VAT_NIEODA", Wartosc(23)},
                      {"NETTO_NP", Wartosc(1000)}, {"VAT22", Wartosc(0.23)},  {"VAT07", Wartosc(0.24)},
                      {"VAT81", Wartosc(1.1)},     {"BRUTTO", Wartosc(5000)}, {"REJESTR", Wartosc(1)}};

// Lays dodatki over a copy of w: a column already present gets the new value, others are appended.
// REJESTR 0 thus replaces the 1 from KWOTY rather than standing beside it.
Wiersz z(Wiersz w, const Wiersz& dodatki)
{
    for (const auto& [k, v] : dodatki) {
        bool jest = false;
        for (auto& [k2, v2] : w)
            if (k2 == k) v2 = v, jest = true;
        if (!jest) w.emplace_back(k, v);
    }
    return w;
}

} // namespace

TEST_F(KolumnyRejestru, NetTotalWithItsFlags)
{
    struct Przypadek {
        const char* opis;
        OpcjeSumyRejestru opcje;
        const char* netto;
    };
    // The flags stand in the order not deductible, not subject, exempt, and true leaves that part
    // out. Without the not deductible part the total loses 77, the 100 less its 23 of VAT, so 1132
    // - 77 = 1055.
    const Przypadek przypadki[] = {
        {"wszystko", {}, "1132"}, // 45 + 10 + (100 - 23) + 1000
        {"bez nieodliczonego", {true, false, false}, "1055"},
        {"bez niepodlegającego", {false, true, false}, "132"},
        {"bez zwolnionego", {false, false, true}, "1122"},
        {"same stawki", {true, true, true}, "45"},
    };
    wiersz(KWOTY);
    for (const auto& p : przypadki)
        EXPECT_EQ(StawkiVAT::FieldTotalNetto(p.opcje), d(p.netto)) << p.opis;
    EXPECT_EQ(StawkiVAT::FieldTotalVat(), d("1.57"));
    EXPECT_EQ(StawkiVAT::FieldTotal(), d("1132"));
    // A stored gross stands for a register row while REJVBRT is not set.
    EXPECT_EQ(StawkiVAT::FieldTotalBrutto(), d("5000"));

    // Without VAT_NIEODA the not-deductible amount counts whole.
    Wiersz bezNieodliczonegoVat;
    for (const auto& k : KWOTY)
        if (k.first != "VAT_NIEODA") bezNieodliczonegoVat.push_back(k);
    // 45 + 10 + 100 + 1000 = 1155, as there is no 23 to take off the 100.
    wiersz(bezNieodliczonegoVat, false);
    EXPECT_EQ(StawkiVAT::FieldTotalNetto(), d("1155"));
}

// In these cases gross is the stored BRUTTO unless the row is an OSS one, or is in the register
// with REJVBRT 1; then it is 1132 + 1.57 = 1133.57. FieldTotal depends on REJESTR alone: the net
// total inside the register, the stored gross outside it, OSS or not.
TEST_F(KolumnyRejestru, GrossIsNetPlusVatWhenTheCompanyAsksOrTheRowIsOss)
{
    // The public variable shares this object, so writing REJVBRT in the loop changes what the
    // totals read without setting the variable again.
    auto ustawienia = std::make_shared<UstawieniaFirmy>();
    ZmiennePubliczne::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(ustawienia)));
    struct Przypadek {
        const char* opis;
        double rejvbrt;
        Wiersz dodatki;
        const char* brutto;
        const char* total;
    };
    const Przypadek przypadki[] = {
        {"REJVBRT 0", 0, {}, "5000", "1132"},
        {"REJVBRT 1", 1, {}, "1133.57", "1132"},
        {"poza rejestrem", 1, {{"REJESTR", Wartosc(0)}}, "5000", "5000"},
        {"OSS poza rejestrem",
         0,
         {{"REJESTR", Wartosc(0)}, {"TYP_FAKT", Wartosc(21)}, {"WALUTA", Wartosc("PLN")}},
         "1133.57",
         "5000"},
        {"OSS w rejestrze", 0, {{"TYP_FAKT", Wartosc(23)}, {"WALUTA", Wartosc("PLN")}}, "1133.57", "1132"},
    };
    for (const auto& p : przypadki) {
        ustawienia->zapisz("REJVBRT", Wartosc(p.rejvbrt));
        wiersz(z(KWOTY, p.dodatki));
        EXPECT_EQ(StawkiVAT::FieldTotalBrutto(), d(p.brutto)) << p.opis;
        EXPECT_EQ(StawkiVAT::FieldTotal(), d(p.total)) << p.opis;
    }
}

// The conversion applies to the OSS rows; the domestic ones give their amounts as stored,
// whichever currency is asked for. A blank currency asks for złoty.
TEST_F(KolumnyRejestru, OssRowsAreConvertedToTheCurrencyAskedFor)
{
    const Wiersz proste = {{"NETTO22", Wartosc(100)}, {"VAT22", Wartosc(21)}, {"REJESTR", Wartosc(1)}};
    struct Przypadek {
        const char* opis;
        Wiersz dodatki;
        std::string waluta;
        const char* netto;
        const char* vat;
    };
    // From 100 net and 21 VAT: euro to złoty multiplies by KURS, 100 x 4.3 = 430 and 21 x 4.3 =
    // 90.3; złoty to euro divides by KURS_EUR, 100 / 4 = 25 and 21 / 4 = 5.25. With no KURS_EUR
    // the amounts stay as they are.
    const Przypadek przypadki[] = {
        {"OSS w EUR, w euro",
         {{"TYP_FAKT", Wartosc(21)}, {"WALUTA", Wartosc("EUR")}, {"KURS", Wartosc(4.3)}},
         "EUR",
         "100",
         "21"},
        {"OSS w EUR, w złotych",
         {{"TYP_FAKT", Wartosc(21)}, {"WALUTA", Wartosc("EUR")}, {"KURS", Wartosc(4.3)}},
         "   ",
         "430",
         "90.3"},
        {"OSS w HUF, w złotych",
         {{"TYP_FAKT", Wartosc(22)}, {"WALUTA", Wartosc("HUF")}, {"KURS", Wartosc(1.1)}},
         "PLN",
         "1.1",
         "0.23"},
        {"OSS w PLN, w euro",
         {{"TYP_FAKT", Wartosc(23)}, {"WALUTA", Wartosc("PLN")}, {"KURS_EUR", Wartosc(4)}},
         "EUR",
         "25",
         "5.25"},
        {"OSS w PLN bez kursu euro", {{"TYP_FAKT", Wartosc(23)}, {"WALUTA", Wartosc("PLN")}}, "EUR", "100", "21"},
        {"krajowy w EUR, w euro",
         {{"TYP_FAKT", Wartosc(1)}, {"WALUTA", Wartosc("EUR")}, {"KURS", Wartosc(4.3)}},
         "EUR",
         "100",
         "21"},
        {"krajowy w EUR, w złotych",
         {{"TYP_FAKT", Wartosc(1)}, {"WALUTA", Wartosc("EUR")}, {"KURS", Wartosc(4.3)}},
         "   ",
         "100",
         "21"},
    };
    {
        const auto plik = sciezkaTabeli("WALUTA");
        std::string bez = plik.string();
        bez.resize(bez.size() - 4);
        ASSERT_TRUE(XDLCREATE(bez, "WALUTA"));
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("WALUTA"));
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("WALUTA", Wartosc("HUF"));
        // The HUF rate is for 100 forints: 100 x 1.1 / 100 = 1.1, and 21 x 1.1 / 100 = 0.231,
        // given as 0.23.
        biezacyObszar().ustawPole("PRZELICZ", Wartosc(100));
    }
    for (const auto& p : przypadki) {
        wiersz(z(proste, p.dodatki));
        OpcjeSumyRejestru o;
        o.waluta = p.waluta;
        o.bezNieodliczonego = o.bezNiepodlegajacych = o.bezZwolnionych = true;
        EXPECT_EQ(StawkiVAT::FieldTotalNetto(o), d(p.netto)) << p.opis;
        EXPECT_EQ(StawkiVAT::FieldTotalVat(p.waluta), d(p.vat)) << p.opis;
    }
}

TEST_F(KolumnyRejestru, ColumnsOfAPercentInTheSetInForce)
{
    // 2011 transitional: 81..84 at the old 22, 12, 7, 3, then 23, 8, 4, 5, 0.
    dopiszDoSTVAT({{Data(2011, 1, 1), {23, 8, 4, 5, 0}, true}, {Data(2010, 1, 1), {22, 7, 12, 3, 0}, false}});
    // Must follow the writing of the sets above, so that the lookups below work on them.
    StawkiVAT::wczytaj();
    // A day falls under the latest set begun by then: June 2011 under the transitional one, June
    // 2010 under the older.
    const Data przejsciowy(2011, 6, 1);
    const Data zwykly(2010, 6, 1);
    struct Przypadek {
        const char* procent;
        Data dzien;
        std::string netto, vat;
    };
    // The number in a column's name is not the rate: in 2011 the 23 % sits in NETTO22, while the
    // old 22 % moves to NETTO81. A percent the set lacks has no column, and its name comes back
    // empty.
    const Przypadek przypadki[] = {
        {"22", przejsciowy, "NETTO81", "VAT81"},
        {"23", przejsciowy, "NETTO22", "VAT22"},
        {"7", przejsciowy, "NETTO83", "VAT83"},
        {"8", przejsciowy, "NETTO07", "VAT07"},
        {"0", przejsciowy, "NETTO0", "VAT0"},
        {"22", zwykly, "NETTO22", "VAT22"},
        {"23", zwykly, "", ""},
        {"99", przejsciowy, "", ""},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(StawkiVAT::FieldNettoNazwa(d(p.procent), p.dzien), p.netto) << p.procent;
        EXPECT_EQ(StawkiVAT::FieldVATNazwa(d(p.procent), p.dzien), p.vat) << p.procent;
    }

    wiersz(KWOTY);
    EXPECT_EQ(StawkiVAT::FieldNetto(22, przejsciowy), d("5")); // NETTO81
    EXPECT_EQ(StawkiVAT::FieldNetto(22, zwykly), d("1"));      // NETTO22
    EXPECT_EQ(StawkiVAT::FieldVAT(22, przejsciowy), d("1.1")); // VAT81
    EXPECT_EQ(StawkiVAT::FieldNetto(0, przejsciowy), d("9"));  // NETTO0 alone, not exempt nor not subject
    // FieldVATNazwa still names VAT0 for this rate, but the row has no such column; the read gives
    // 0 instead of failing.
    EXPECT_EQ(StawkiVAT::FieldVAT(0, przejsciowy), d("0"));    // no VAT column for 0 %
    EXPECT_EQ(StawkiVAT::FieldNetto(99, przejsciowy), d("0"));
}

// A nil value means read; a value given means write and is handed back, even when the code has no
// column to take it. Code -1 is exempt and -2 not subject; an unknown code reads as nil, not 0.
TEST_F(KolumnyRejestru, ColumnOfACodeReadAndWritten)
{
    wiersz(KWOTY);
    const Data dzien(2024, 6, 1); // built-in 2011 set: no transitional rows
    struct Przypadek {
        const char* opis;
        bool netto;
        int kod;
        Wartosc wartosc;
        Wartosc wynik;
        std::string kolumna; // the column that then holds the value; "" none
    };
    // The cases share one row and run in order: the exempt read expects the 100 written by the
    // first case, not the 10 of KWOTY.
    const Przypadek przypadki[] = {
        {"zwolnione zapis", true, -1, Wartosc(100), Wartosc(100), "NETTOZWOL"},
        {"zwolnione odczyt", true, -1, Wartosc(), Wartosc(100.0), ""},
        {"niepodlegające odczyt", true, -2, Wartosc(), Wartosc(1000.0), ""},
        {"VAT zwolnionych zapis", false, -1, Wartosc(7), Wartosc(7), ""},
        {"kod nieznany zapis", true, -3, Wartosc(5), Wartosc(5), ""},
        {"kod nieznany odczyt", true, -3, Wartosc(), Wartosc(), ""},
        {"81 poza okresem przejściowym", true, 81, Wartosc(), Wartosc(), ""},
        {"07 zapis", true, 7, Wartosc(33), Wartosc(33), "NETTO07"},
        {"VAT 07 odczyt", false, 7, Wartosc(), Wartosc(0.24), ""},
    };
    for (const auto& p : przypadki) {
        const Wartosc w = p.netto ? StawkiVAT::FieldNettoSBD(p.kod, dzien, p.wartosc)
                                  : StawkiVAT::FieldVATSBD(p.kod, dzien, p.wartosc);
        EXPECT_EQ(w.jestNil(), p.wynik.jestNil()) << p.opis;
        if (!p.wynik.jestNil()) {
            EXPECT_EQ(w.jakoLiczba(), p.wynik.jakoLiczba()) << p.opis;
        }
        if (!p.kolumna.empty()) {
            EXPECT_EQ(biezacyObszar().pole(p.kolumna).jakoLiczba(), p.wartosc.jakoLiczba()) << p.opis;
        }
    }
    // The VAT side of -1 wrote nothing anywhere; the totals see the written columns.
    EXPECT_EQ(StawkiVAT::FieldTotalVat(), d("1.57"));
    // NETTO07 went from 3 to 33, hence the 30; the 5 given for the unknown code is not in the sum.
    EXPECT_EQ(StawkiVAT::FieldTotalNetto(), d("1252")); // 1132 + 90 exempt + 30 on NETTO07
}

TEST_F(KolumnyRejestru, ReachedByName)
{
    zarejestrujKlasyVat();
    wiersz(KWOTY);
    auto& r = RejestrKlas::instancja();
    EXPECT_EQ(r.wywolaj("StawkiVAT", "FieldTotalNetto").liczba(), 1132);
    const Wartosc flagi[] = {Wartosc(true), Wartosc(true), Wartosc(true)};
    EXPECT_EQ(r.wywolaj("StawkiVAT", "FieldTotalBrutto", flagi).liczba(), 5000);
    // The name in capitals is found too: the lookup of methods ignores case.
    EXPECT_DOUBLE_EQ(r.wywolaj("StawkiVAT", "FIELDTOTALVAT").liczba(), 1.57);
    // Arguments stand in the order of the direct call: code, day, value. The day is nil here and
    // code -1 is still accepted; the result is the value written.
    const Wartosc zwol[] = {Wartosc(-1), Wartosc(), Wartosc(100)};
    EXPECT_EQ(r.wywolaj("StawkiVAT", "FieldNettoSBD", zwol).liczba(), 100);
    const Wartosc zero[] = {Wartosc(0)};
    EXPECT_EQ(r.wywolaj("StawkiVAT", "FieldNettoNazwa", zero).tekst(), "NETTO0");
}

} // namespace testy_kolumny_rejestru_v_a_t
