// The schedules of payables and receivables (merged rows, settled ones left out, the year
// window, a past reference date, the warehouse pass, representatives), the years a schedule
// covers and the date a payment takes; due dates over weekends, payment dates, delays across
// the year end and row colours.

#include "settlements/FunkcjeRozliczenia.h"
#include "settlements/PamiecZaplat.h"

#include "DaneTerminarza.h"

#include "RejestrKlas.h"
#include "Wyrazenie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace testy_terminarz {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

class TerminarzTest : public ::testing::Test {
protected:
    TerminarzTest() { dokumentyTerminarza(k); }
    KorzenRozliczen k;
};

struct PrzypadekTerminarza {
    const char* opis;
    std::function<void()> ustaw;
    std::function<Terminarz()> zbuduj;
    std::vector<std::string> wiersze;
};

const Data lut29(2024, 2, 29), mar31(2024, 3, 31);

} // namespace

TEST_F(TerminarzTest, SchedulesMergeDocumentsAndLeaveOutSettledOnes)
{
    const auto bezOpcji = [] {};
    const PrzypadekTerminarza przypadki[] = {
        // FZ 2 was paid on 5 March: open on 29 February; FS 1 overpaid is listed among payables
        {"zobowiązania na 29 lutego",
         bezOpcji,
         [] { return FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci("", lut29); },
         {"FZ 1|150|0|150|0/2/0|", "FZ 1|30|0|30|0/1/0|", "FZ 2|200|0|0|0/1/0|", "FS 1|100|120|-20|0/1/0|"}},
        {"zobowiązania na 31 marca",
         bezOpcji,
         [] { return FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci("", mar31); },
         {"FZ 1|150|0|150|0/2/0|", "FZ 1|30|0|30|0/1/0|", "FS 1|100|120|-20|0/1/0|"}},
        // today: the stored paid amounts, then the warehouse documents not yet booked
        {"zobowiązania dziś",
         bezOpcji,
         [] { return FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci(); },
         {"FZ 1|150|0|150|0/2/0|", "FZ 1|30|0|30|0/1/0|", "FS 1|100|120|-20|0/1/0|", "FZ 9|300|0|300|0/0/1|"}},
        {"zobowiązania dziś bez dokumentów magazynowych",
         [] {
             ZmiennePubliczne::ustaw(
                 "Opcje",
                 Wartosc(ObiektPtr(std::make_shared<FirmaTestowa>(std::map<std::string, Wartosc>{
                     {"RozrachunkiTerminarzUwzgledniajNiezaksiegowaneDokumentyMagazynowe", Wartosc("nie")}}))));
         },
         [] { return FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci(); },
         {"FZ 1|150|0|150|0/2/0|", "FZ 1|30|0|30|0/1/0|", "FS 1|100|120|-20|0/1/0|"}},
        // the representative of FZ 1 is DOST's own, not that of INNY's PZ 5 with the same number
        {"zobowiązania DOST z przedstawicielami",
         [] {
             KorzenMagazynu::firma({{"iloscPrzedstawicieli", 2}});
         },
         [] { return FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci("DOST"); },
         {"FZ 1|150|0|150|0/2/0|KL", "FZ 1|30|0|30|0/1/0|KL", "FZ 9|300|0|300|0/0/1|WH"}},
        {"zobowiązania nierozliczone",
         [] {
             KorzenMagazynu::ustawienia({{"T_ROZL_TYP", "1"}});
         },
         [] { return FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci("", lut29); },
         {"FZ 1|150|0|150|0/2/0|", "FZ 1|30|0|30|0/1/0|", "FZ 2|200|0|0|0/1/0|"}},
        {"należności na 31 marca",
         bezOpcji,
         [] { return FunkcjeRozliczenia::przygotujTerminarzNaleznosciWPamieci("", mar31); },
         {"FS 2|500|100|400|0/1/0|"}},
        {"należności na 29 lutego",
         bezOpcji,
         [] { return FunkcjeRozliczenia::przygotujTerminarzNaleznosciWPamieci("KLI", lut29); },
         {}},
        {"należności dziś",
         bezOpcji,
         [] { return FunkcjeRozliczenia::przygotujTerminarzNaleznosciWPamieci("KLI"); },
         {"FS 2|500|100|400|0/1/0|", "FS 9|250|0|250|0/0/1|"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        p.ustaw();
        DBSELECTAREA(7);
        EXPECT_EQ(opisTerminarza(p.zbuduj()), p.wiersze);
        EXPECT_EQ(SELECT(), 7); // the caller's work area again
        KorzenMagazynu::firma({});
        ZmiennePubliczne::usun("oUstawieniaFirmy");
        ZmiennePubliczne::usun("Opcje");
    }
}

// A schedule run reads each year's payments once: every record's paid amount as of a date is
// the one its own query gives, and once the run is over a new payment counts at once.
TEST_F(TerminarzTest, PaidAsOfADateFromTheYearsPaymentsAsFromTheQuery)
{
    zaplatyNaDzien(k);
    const std::vector<double> zZapytania = zaplaconeNaDni();
    ASSERT_EQ(zZapytania.size(), 4u * 20);
    // FZ 2 paid on 5 March, HUNG's 5000 HUF at 1.25 in February, DOST's 2023 FZ 2 on 20 February
    EXPECT_EQ(std::count(zZapytania.begin(), zZapytania.end(), 200.0), 1);
    EXPECT_EQ(std::count(zZapytania.begin(), zZapytania.end(), 62.5), 2);
    EXPECT_EQ(std::count(zZapytania.begin(), zZapytania.end(), 90.0), 2);
    EXPECT_EQ(std::count(zZapytania.begin(), zZapytania.end(), 70.0), 4); // no date: the file matches
    {
        const PamiecZaplat pamiec;
        EXPECT_EQ(zaplaconeNaDni(), zZapytania);
    }
    k.tabela("ZAPLATK", {zaplata("DOST", "FZ 1", Data(2024, 1, 10), Data(2024, 1, 20), 30)});
    EXPECT_EQ(std::count(zZapytania.begin(), zZapytania.end(), 30.0) + 4 * 3,
              std::ranges::count(zaplaconeNaDni(), 30.0));
}

TEST_F(TerminarzTest, RowPositionsFromAccountingAndWarehouseRecords)
{
    const Terminarz t = FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci("DOST");
    ASSERT_EQ(t.size(), 3u);
    const WierszTerminarza& w = t[0];
    EXPECT_EQ(w[0], Wartosc(2024));
    EXPECT_EQ(TRIM(w[3].jakoTekst()), "DOST sp. z o.o.");
    EXPECT_EQ(w[9], Wartosc(Data(2024, 1, 10)));
    EXPECT_EQ(TRIM(w[12].jakoTekst()), "przelew");
    EXPECT_EQ(w[13], Wartosc(Data(2024, 1, 24)));
    EXPECT_EQ(w[18], Wartosc(2));
    const WierszTerminarza& m = t[2];
    EXPECT_EQ(m[0], Wartosc(2024));
    EXPECT_EQ(m[13], Wartosc(Data(2024, 4, 15)));
    EXPECT_EQ(m[18], Wartosc(2)); // a payable by the schedule it is in
    EXPECT_EQ(m[15], Wartosc(std::string()));
}

TEST_F(TerminarzTest, ReceivablesOfKindInvoiceLeaveOutInvoicesNotYetDue)
{
    const Data dzis = Data::dzis();
    k.tabela("DZIENNIK", {wpis("JUTRO", "FS 7", sty2024, {{"WARTOSC_R", 10.0}, {"TERMIN_P", dzis + 1}}),
                          wpis("DZIS", "FS 8", sty2024, {{"WARTOSC_R", 10.0}, {"TERMIN_P", dzis}})});
    KorzenMagazynu::ustawienia({{"TNKPUT", true}});
    const auto numery = [](const std::string& kontrahent, const std::string& rodzaj) {
        std::vector<std::string> n;
        for (const auto& w : FunkcjeRozliczenia::przygotujTerminarzNaleznosciWPamieci(kontrahent, {}, rodzaj))
            n.push_back(TRIM(w[1].jakoTekst()));
        return n;
    };
    EXPECT_EQ(numery("JUTRO", "Faktura"), std::vector<std::string>{});
    EXPECT_EQ(numery("DZIS", "Faktura"), std::vector<std::string>{"FS 8"});
    EXPECT_EQ(numery("JUTRO", ""), std::vector<std::string>{"FS 7"});
}

TEST_F(TerminarzTest, OverpaidDocumentsOfTheOtherKindFromTheStartOf2018)
{
    const Data d1(2018, 1, 1), d2(2018, 1, 2);
    k.tabela("DZIENNIK",
             {wpis("A", "FS 1", d1, {{"ROK", 2018}, {"WARTOSC_R", 10.0}}),
              wpis("A", "FS 2", d2, {{"ROK", 2018}, {"WARTOSC_R", 10.0}}),
              wpis("B", "FZ 1", d2, {{"ROK", 2018}, {"ROZL_TYP", 2}, {"WARTOSC_R", 10.0}})},
             2018);
    k.tabela("WPISY", {}, 2018);
    k.tabela("ZAPLATK",
             {zaplata("A", "FS 1", d1, d1, 12), zaplata("A", "FS 2", d2, d2, 12), zaplata("B", "FZ 1", d2, d2, 12)},
             2018);
    const Data naDzien(2018, 6, 30);
    EXPECT_EQ(opisTerminarza(FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci("", naDzien)),
              std::vector<std::string>{"FS 2|10|12|10|0/1/0|"});
    EXPECT_EQ(opisTerminarza(FunkcjeRozliczenia::przygotujTerminarzNaleznosciWPamieci("", naDzien)),
              std::vector<std::string>{"FZ 1|10|12|10|0/1/0|"});
}

TEST_F(TerminarzTest, YearsOfASchedule)
{
    for (int r = 2015; r <= 2026; ++r)
        std::filesystem::create_directories(k.korzen() / std::to_string(r));
    struct {
        Wartosc tnllpp;
        int rok;
        int od;
    } const przypadki[] = {{2, 2025, 2018}, {Wartosc(), 2025, 2020}, {0, 2019, 2015}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.rok);
        KorzenMagazynu::ustawienia({{"TNLLPP", p.tnllpp}});
        std::vector<int> oczekiwane;
        for (int r = p.od; r <= 2026; ++r)
            oczekiwane.push_back(r);
        EXPECT_EQ(FunkcjeRozliczenia::wybierzLataDoPrzygotowania(p.rok), oczekiwane);
    }
    KorzenMagazynu::ustawienia({});
    EXPECT_EQ(FunkcjeRozliczenia::wybierzLataDoPrzygotowania().front(), 2019); // RokKsiegowy 2024
}

TEST_F(TerminarzTest, PaymentDateFollowsDeliveryOnlyWhenTheVatRegisterSaysSo)
{
    int pytania = 0;
    double metoda = 1;
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("EwidencjaVat");
    r.metodaKlasy("EwidencjaVat", "metoda", [&](Argumenty) {
        ++pytania;
        return Wartosc(metoda);
    });
    const Data dok(2024, 3, 1), dost(2024, 2, 27);
    struct {
        double rejestr;
        Data dostawa;
        double metoda;
        Data wynik;
        int pytania;
    } const przypadki[] = {
        {1, dost, 1, dost, 1}, {1, dost, 0, dok, 1}, {2, dost, 1, dok, 0}, {1, dok, 1, dok, 0}, // no question asked
    };
    for (const auto& p : przypadki) {
        pytania = 0;
        metoda = p.metoda;
        EXPECT_EQ(FunkcjeRozliczenia::ustalDateZaplatyWedlugDokumentu(dok, p.dostawa, p.rejestr), p.wynik);
        EXPECT_EQ(pytania, p.pytania);
    }
    // from the current record
    k.tabela("WPISY", {wpis("X", "FV", dok, {{"DATA_DOST", dost}, {"REJESTR", 1}})});
    k.stanNa("WPISY", 2);
    metoda = 1;
    EXPECT_EQ(FunkcjeRozliczenia::ustalDateZaplatyWedlugDokumentu(), dost);
    ZAMKNIJZBIOR();
}

TEST_F(TerminarzTest, DueDatesCountCalendarOrWorkingDays)
{
    k.wspolna("FZAPLATY", {{{"NAZWA", "14 dni"}, {"METODA", 0}, {"TERMIN", 14}},
                           {{"NAZWA", "5 dni roboczych"}, {"METODA", 1}, {"TERMIN", 5}}});
    using O = std::optional<int>;
    using F = std::optional<std::string>;
    struct {
        Data od;
        F forma;
        O metoda, dni;
        Data wynik;
    } const przypadki[] = {
        {Data(2025, 2, 21), {}, 1, 1, Data(2025, 2, 24)},  // Friday + 1 working day: Monday
        {Data(2025, 2, 22), {}, 1, 1, Data(2025, 2, 24)},  // Saturday + 1: Monday
        {Data(2025, 2, 21), {}, 1, 3, Data(2025, 2, 26)},  // Friday + 3: Wednesday
        {Data(2025, 2, 24), {}, 1, 5, Data(2025, 3, 3)},   // Monday + 5: next Monday
        {Data(2025, 12, 31), {}, 1, 2, Data(2026, 1, 2)},  // no public holidays: 1 January counts
        {Data(2025, 2, 22), {}, 1, 0, Data(2025, 2, 22)},  // no term
        {Data(2025, 2, 20), {}, 0, 14, Data(2025, 3, 6)},  // calendar days
        {Data(2025, 12, 20), {}, 0, 14, Data(2026, 1, 3)}, // over the year end
        {Data(2025, 2, 20), {}, 0, 0, Data(2025, 2, 20)},  //
        {Data(2025, 2, 20), {}, 0, -3, Data(2025, 2, 17)}, // a negative term goes back
        {Data(2025, 2, 20), {}, 7, 3, Data(2025, 2, 20)},  // an unknown method
        {Data(2025, 2, 20), "14 dni", {}, {}, Data(2025, 3, 6)},
        {Data(2025, 2, 24), "5 dni roboczych", {}, {}, Data(2025, 3, 3)},
        {Data(2025, 2, 20), "gotówka", {}, {}, Data(2025, 2, 20)}, // not in FZAPLATY
        {Data(2025, 2, 20), "14 dni", 0, 1, Data(2025, 2, 21)},    // a method given: the table is not read
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.od.iso() + " " + p.forma.value_or("") + " " + std::to_string(p.dni.value_or(-99)));
        EXPECT_EQ(FunkcjeRozliczenia::obliczTerminZaplaty(p.od, p.forma, p.metoda, p.dni), p.wynik);
    }
}

TEST_F(TerminarzTest, PaymentDateAndDelayOfADocument)
{
    const Data dzis = Data::dzis();
    constexpr int bezTerminu = -99999;
    struct Zaplata {
        int dniPoTerminie;
        double kwota;
        const char* waluta;
    };
    struct Przypadek {
        const char* numer;
        int terminDniTemu;
        std::vector<Zaplata> zaplaty;
        int opoznienie;
        bool zaplacony;
    };
    const std::vector<Przypadek> przypadki = {
        {"OP 1", 10, {}, 10, false},
        {"OP 2", 10, {{3, 100, ""}}, 3, true},
        {"OP 3", 10, {{-5, 100, ""}}, 0, true},
        {"OP 4", 10, {{-5, 60, ""}}, 10, false},              // paid in part: counted to today
        {"OP 5", 20000, {}, 9999, false},                     // at most 9999
        {"OP 6", 0, {}, 0, false},                            // due today
        {"OP 7", -5, {}, 0, false},                           // due later
        {"OP 8", 10, {{1, 60, ""}, {4, 40, "PLN"}}, 4, true}, // the later of two payments
        {"OP 10", bezTerminu, {}, 0, false},                  // no due date: never late
        {"OP 11", bezTerminu, {{3, 100, ""}}, 0, true},
    };
    std::vector<Wiersz> dziennik, zaplaty;
    for (const auto& p : przypadki) {
        const Data termin = p.terminDniTemu == bezTerminu ? Data() : dzis - p.terminDniTemu;
        dziennik.push_back(wpis("OP", p.numer, sty2024, {{"WARTOSC_R", 100.0}, {"TERMIN_P", termin}}));
        for (const auto& z : p.zaplaty)
            zaplaty.push_back(
                zaplata("OP", p.numer, sty2024, (termin.pusta() ? dzis : termin) + z.dniPoTerminie, z.kwota, z.waluta));
    }
    // the due date of entered rows when the booked ones are outside settlement
    dziennik.push_back(wpis("OP", "OP 9", sty2024, {{"ROZL_TYP", 0}, {"WARTOSC_R", 100.0}}));
    k.tabela("WPISY", {wpis("OP", "OP 9", sty2024, {{"WARTOSC_R", 100.0}, {"TERMIN_P", dzis - 6}})});
    k.tabela("DZIENNIK", dziennik);
    k.tabela("ZAPLATK", zaplaty);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.numer);
        const KluczRozliczenia kl = klucz("OP", p.numer);
        EXPECT_EQ(FunkcjeRozliczenia::opoznienie(kl), p.opoznienie);
        EXPECT_EQ(FunkcjeRozliczenia::dataZaplaty(kl).pusta(), !p.zaplacony);
    }
    EXPECT_EQ(FunkcjeRozliczenia::opoznienie(klucz("OP", "OP 9")), 6);
    EXPECT_EQ(FunkcjeRozliczenia::dataZaplaty(klucz("OP", "OP 8")), dzis - 10 + 4);
}

TEST_F(TerminarzTest, DelayAcrossTheYearEndAndForeignPayments)
{
    const Data dok(2025, 11, 20);
    const KluczRozliczenia kl{"EU", "FV 1", dok, 2025};
    const KluczRozliczenia pln{"PL", "FV 2", dok, 2025};
    k.tabela(
        "DZIENNIK",
        {wpis(
             "EU", "FV 1", dok,
             {{"ROK", 2025}, {"WARTOSC_R", 100.0}, {"WALUTA", "EUR"}, {"KURS", 4.0}, {"TERMIN_P", Data(2025, 12, 20)}}),
         wpis("PL", "FV 2", dok, {{"ROK", 2025}, {"WARTOSC_R", 400.0}, {"TERMIN_P", Data(2025, 12, 20)}})},
        2025);
    k.tabela("WPISY", {}, 2025);
    // the euro document paid in złoty only: not paid in its currency
    k.tabela("ZAPLATK",
             {zaplata("EU", "FV 1", dok, Data(2026, 1, 5), 400, "PLN"),
              zaplata("PL", "FV 2", dok, Data(2025, 12, 30), 150, "PLN"),
              zaplata("PL", "FV 2", dok, Data(2026, 1, 5), 250)},
             2025);
    EXPECT_TRUE(FunkcjeRozliczenia::dataZaplaty(kl).pusta());
    EXPECT_EQ(FunkcjeRozliczenia::opoznienie(kl), Data::dzis() - Data(2025, 12, 20));
    // a złoty document paid in two parts, the last on 5 January: 16 days late
    EXPECT_EQ(FunkcjeRozliczenia::dataZaplaty(pln), Data(2026, 1, 5));
    EXPECT_EQ(FunkcjeRozliczenia::opoznienie(pln), 16);
    k.tabela("ZAPLATK", {zaplata("EU", "FV 1", dok, Data(2026, 1, 2), 100, "EUR", 4.1)}, 2025);
    EXPECT_EQ(FunkcjeRozliczenia::dataZaplaty(kl), Data(2026, 1, 5));
    EXPECT_EQ(FunkcjeRozliczenia::opoznienie(kl), 16);
}

TEST_F(TerminarzTest, RowColoursByPaymentAndDueDate)
{
    const Data dzis = Data::dzis();
    struct {
        const char* opis;
        double zaplacono;
        Data termin;
        bool ciemny;
        std::optional<double> tlo;
    } const przypadki[] = {
        {"niedopłata po terminie", 40, dzis - 1, false, 16777216.0 + 217 + 256 * 83 + 65536 * 79},
        {"niedopłata po terminie, ciemny", 40, dzis - 1, true, 16777216.0 + 142 + 256 * 38 + 65536 * 29},
        {"niedopłata w terminie dziś", 40, dzis, false, 21933552},
        {"nadpłata po terminie", 140, dzis - 1, false, 22853724},
        {"nadpłata w terminie", 140, dzis + 3, true, 24819507},
        {"rozliczony", 100, dzis - 1, false, std::nullopt},
        // no due date: never overdue
        {"niedopłata bez terminu", 40, Data(), false, 21933552},
        {"nadpłata bez terminu", 140, Data(), false, 24819507},
    };
    std::vector<Wiersz> wiersze;
    for (const auto& p : przypadki)
        wiersze.push_back(
            wpis("K", p.opis, sty2024, {{"WARTOSC_R", 100.0}, {"WARTOSC_Z", p.zaplacono}, {"TERMIN_P", p.termin}}));
    k.tabela("DZIENNIK", wiersze);
    std::uint32_t n = 0;
    FunkcjeRozliczenia::zarejestrujKlase();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ZmiennePubliczne::ustaw(
            "Opcje",
            Wartosc(ObiektPtr(std::make_shared<FirmaTestowa>(std::map<std::string, Wartosc>{{"darkMode", p.ciemny}}))));
        k.stanNa("DZIENNIK", 6 + ++n); // after the six rows of the fixture
        const auto kolory = FunkcjeRozliczenia::colorBlock();
        ASSERT_EQ(kolory.has_value(), p.tlo.has_value());
        if (kolory) {
            EXPECT_EQ(kolory->tlo, *p.tlo);
        }
        // by name: {NIL, background} or NIL
        const Wartosc w = Wyrazenie::kompiluj("FunkcjeRozliczenia():colorBlock()")->oblicz();
        EXPECT_EQ(w.jestTablica(), p.tlo.has_value());
        if (w.jestTablica()) {
            EXPECT_TRUE(w[1].jestNil());
            EXPECT_EQ(w[2].jakoLiczba(), *p.tlo);
        }
        ZAMKNIJZBIOR();
    }
}

} // namespace testy_terminarz

namespace testy_terminarz {

namespace {

// A schedule's rows as texts of their year, number, value and paid amount, in order.
std::vector<std::string> wierszeTerminarza(const Terminarz& t)
{
    std::vector<std::string> w;
    for (const WierszTerminarza& r : t)
        w.push_back(std::to_string(static_cast<long>(r[0].liczbaLubZero())) + "|" + ALLTRIM(r[1].jakoTekst()) + "|" +
                    std::to_string(static_cast<long>(r[10].liczbaLubZero())) + "|" +
                    std::to_string(static_cast<long>(r[14].liczbaLubZero())));
    return w;
}

// The index files a year's folder holds.
int plikiIndeksow(const std::filesystem::path& folder)
{
    int n = 0;
    std::error_code e;
    for (const auto& p : std::filesystem::directory_iterator(folder, e)) {
        std::string r = p.path().extension().string();
        for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        n += r == ".NTX";
    }
    return n;
}

} // namespace

// Ten years after a start (no index file of any year): the schedule is the one the years it
// shows give by themselves, and a year none of whose documents is open gets no index file built.
TEST_F(TerminarzTest, AScheduleAfterAStartReadsOnlyTheYearsItShows)
{
    const int dzis = Data::dzis().rok();
    const int pierwszy = dzis - 9, odRoku = dzis - 5; // the receivables' window: from five years back
    const int rozliczony = dzis - 3;                  // a year of the window with every document settled
    const auto lata = [&](int od) {
        for (int rok = od; rok <= dzis; ++rok) {
            const Data data(rok, 3, 1);
            std::vector<Wiersz> w{wpis("KLI", "FS 1", data,
                                       {{"ROK", rok}, {"WARTOSC_R", 100}, {"WARTOSC_Z", 100}, {"TERMIN_P", data + 14}})};
            if (rok != rozliczony)
                w.push_back(wpis("KLI", "FS 2", data,
                                 {{"ROK", rok}, {"WARTOSC_R", 250}, {"WARTOSC_Z", 40}, {"TERMIN_P", data + 14}}));
            for (const char* t : {"DZIENNIK", "WPISY", "ZAPLATK", "OBROTYD"})
                k.tabela(t, std::string(t) == "DZIENNIK" ? w : std::vector<Wiersz>{}, rok);
        }
    };
    const auto poStarcie = [&] {
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        for (const auto& p : std::filesystem::recursive_directory_iterator(k.korzen()))
            if (p.is_regular_file() && (p.path().extension() == ".NTX" || p.path().extension() == ".ntx"))
                std::filesystem::remove(p.path());
    };
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    for (int rok = pierwszy; rok <= dzis; ++rok)
        std::filesystem::remove_all(k.korzen() / std::to_string(rok));
    lata(pierwszy);
    poStarcie();
    const auto dziesiec = wierszeTerminarza(FunkcjeRozliczenia::przygotujTerminarzNaleznosciWPamieci());
    // Neither the years before the window nor its year of settled documents had any built.
    for (int rok = pierwszy; rok <= dzis; ++rok)
        if (rok < odRoku || rok == rozliczony)
            EXPECT_EQ(plikiIndeksow(k.korzen() / std::to_string(rok)), 0) << rok;
    std::vector<std::string> oczekiwane;
    for (int rok = odRoku; rok <= dzis; ++rok)
        if (rok != rozliczony) oczekiwane.push_back(std::to_string(rok) + "|FS 2|250|40");
    EXPECT_EQ(dziesiec, oczekiwane);
    // The years the schedule shows by themselves.
    poStarcie();
    for (int rok = pierwszy; rok < odRoku; ++rok)
        std::filesystem::remove_all(k.korzen() / std::to_string(rok));
    EXPECT_EQ(wierszeTerminarza(FunkcjeRozliczenia::przygotujTerminarzNaleznosciWPamieci()), dziesiec);
}

} // namespace testy_terminarz
