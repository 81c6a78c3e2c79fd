// Improvements and change documents over several years, against the exact model: the cases
// that once went wrong worked by hand, and random assets month by month.
#include "ModelAmortyzacji.h"

namespace testy_amortyzacja_model {

using namespace jx;
using namespace jx::testy::model;

namespace {

Dokument mt(int rok, int miesiac, int dzien, Gr wartosc, int wprowadzony = 0)
{
    Dokument d;
    d.rodzaj = "MT";
    d.rok = d.rokTabeli = rok;
    d.miesiac = miesiac;
    d.dzien = dzien;
    d.wartosc = wartosc;
    d.wprowadzony = wprowadzony ? wprowadzony : nrMiesiaca(2024, 1);
    return d;
}

Dokument pk(int rok, int miesiac, Gr umorzenie, Gr odpis, int wprowadzony)
{
    Dokument d;
    d.rodzaj = "PK";
    d.rok = d.rokTabeli = rok;
    d.miesiac = miesiac;
    d.dzien = 15;
    d.zmianaUmorzenia = umorzenie;
    d.zmianaOdpisu = odpis;
    d.wprowadzony = wprowadzony;
    return d;
}

Plan srodek(const std::string& nr, Gr wartosc, int stawka, char czestotliwosc, std::vector<Dokument> dokumenty)
{
    Plan p;
    p.nr = nr;
    p.wartosc = wartosc;
    p.stawka = stawka;
    p.czestotliwosc = czestotliwosc;
    p.przyjecie = nrMiesiaca(2023, 12); // charged from January 2024
    p.dzienPrzyjecia = 10;
    p.dokumenty = std::move(dokumenty);
    return p;
}

std::map<std::string, Przebieg> uruchom(const std::vector<Plan>& plany, const Zakres& z = {})
{
    testy::TymczasowyKorzen korzen(rokZ(z.od));
    tabeleLat(korzen.korzen, z);
    auto w = Uruchomienie(korzen.korzen, plany, z).uruchom();
    KontekstZbioru::zamknijWszystkie();
    return w;
}

Gr miesiac(const Przebieg& p, int rok, int m)
{
    return p.odpisy.at(nrMiesiaca(rok, m));
}

} // namespace

// An improvement counts from the month after its document whatever month it falls in, whenever
// it was entered and in whatever order; a change document entered late counts in the first
// month computed after it; a quarter or a year sums its months.
TEST(AmortyzacjaModel, ImprovementsAndChangesCountFromTheMonthAfterTheirDocument)
{
    const Zakres z{nrMiesiaca(2024, 1), nrMiesiaca(2025, 12)};
    const int styczen25 = nrMiesiaca(2025, 1);
    std::vector<Plan> plany = {
        // 12 000.00 at 10 %, 6 000.00 on 20 December: 150.00 a month from January.
        srodek("GRUDZIEN", 1200000, 1000, 'M', {mt(2024, 12, 20, 600000)}),
        // The same improvement dated in November, entered after December was computed.
        srodek("LISTOPAD-PO-ROKU", 1200000, 1000, 'M', {mt(2024, 11, 5, 600000, styczen25)}),
        // A change of +500.00 depreciation dated in November, entered after December.
        srodek("PK-PO-ROKU", 1200000, 1000, 'M', {pk(2024, 11, 50000, 1500, styczen25)}),
        // Two improvements entered out of their order: 3 000.00 dated May entered first,
        // 6 000.00 dated March entered in April. April counts the March one.
        srodek("KOLEJNOSC", 1500000, 1000, 'M',
               {mt(2024, 5, 10, 300000, nrMiesiaca(2024, 1)), mt(2024, 3, 10, 600000, nrMiesiaca(2024, 4))}),
    };
    // 5 781.58 at 18 % with 857.80 on 20 July, under every frequency.
    for (const char c : {'M', 'K', 'R'})
        plany.push_back(srodek(std::string("LIPIEC-") + c, 578158, 1800, c, {mt(2024, 7, 20, 85780)}));
    const auto w = uruchom(plany, z);
    EXPECT_EQ(porownaj(plany, w, z), 0);

    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(miesiac(w.at("GRUDZIEN"), 2025, m), 15000) << m;
        EXPECT_EQ(miesiac(w.at("LISTOPAD-PO-ROKU"), 2025, m), 15000) << m;
    }
    EXPECT_EQ(miesiac(w.at("LISTOPAD-PO-ROKU"), 2024, 12), 10000); // not yet entered
    EXPECT_EQ(miesiac(w.at("PK-PO-ROKU"), 2025, 1), 10000 + 1500);
    EXPECT_EQ(w.at("PK-PO-ROKU").umorzenieRoku.at(2025), 1200000 * 2 / 10 + 50000);
    EXPECT_EQ(miesiac(w.at("KOLEJNOSC"), 2024, 4), 17500); // 21 000.00 × 10 % / 12
    EXPECT_EQ(miesiac(w.at("KOLEJNOSC"), 2024, 6), 20000); // 24 000.00
    for (const char c : {'M', 'K', 'R'})
        EXPECT_EQ(lata(w.at(std::string("LIPIEC-") + c).odpisy).at(2024), 110500) << c;
}

// Random assets (improvements, change documents, liquidations, documents entered in any
// order and kept in their own year's table or in the table of the year they were entered in,
// every frequency) over two years, each month and year equal to the model.
TEST(AmortyzacjaModel, RandomAssetsFollowTheModelMonthByMonth)
{
    const unsigned z0 = ziarno(20261215);
    SCOPED_TRACE("ziarno " + std::to_string(z0));
    std::mt19937 g(z0);
    const Zakres z{nrMiesiaca(2024, 1), nrMiesiaca(2025, 12)};
    for (int partia = 0; partia < 5; ++partia) {
        std::vector<Plan> plany;
        for (int i = 0; i < 100; ++i)
            plany.push_back(losowyPlan(g, "L" + std::to_string(partia) + "/" + std::to_string(i), z));
        EXPECT_EQ(porownaj(plany, uruchom(plany, z), z), 0) << "partia " << partia;
    }
}

// The same assets under the three frequencies, documents entered in time: the years agree.
TEST(AmortyzacjaModel, EveryFrequencyGivesTheSameYears)
{
    const unsigned z0 = ziarno(1512);
    SCOPED_TRACE("ziarno " + std::to_string(z0));
    std::mt19937 g(z0);
    const Zakres z{nrMiesiaca(2024, 1), nrMiesiaca(2025, 12)};
    std::vector<Plan> plany;
    for (int i = 0; plany.size() < 120; ++i) {
        Plan p = losowyPlan(g, "F" + std::to_string(i), z);
        for (Dokument& d : p.dokumenty)
            d.wprowadzony = std::min(d.wprowadzony, d.nrMies());
        for (const char c : {'M', 'K', 'R'}) {
            Plan q = p;
            q.nr = p.nr + c;
            q.czestotliwosc = c;
            plany.push_back(q);
        }
    }
    const auto w = uruchom(plany, z);
    EXPECT_EQ(porownaj(plany, w, z), 0);
    for (std::size_t i = 0; i + 2 < plany.size(); i += 3) {
        const auto m = lata(w.at(plany[i].nr).odpisy);
        EXPECT_EQ(lata(w.at(plany[i + 1].nr).odpisy), m) << opis(plany[i]);
        EXPECT_EQ(lata(w.at(plany[i + 2].nr).odpisy), m) << opis(plany[i]);
    }
}

} // namespace testy_amortyzacja_model
