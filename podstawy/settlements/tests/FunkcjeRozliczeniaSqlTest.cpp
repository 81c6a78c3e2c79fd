// The settlement sums with the accounting, payment and warehouse tables kept on a real
// PostgreSQL server (the throw-away cluster of the SQL tests): the same documents give the
// same values, payments and correction chains as from the years' files.

#include "settlements/FunkcjeRozliczenia.h"
#include "settlements/PamiecZaplat.h"

#include "DaneRozliczen.h"
#include "DaneTerminarza.h"
#include "HistorieZaplat.h"
#include "PrzeliczeniaObok.h"
#include "PytanieUsuwaniaObok.h"
#include "UsuwanieZabite.h"
#include "ZnacznikiUsuwania.h"

#include "InneStanowisko.h"
#include "PomocTabel.h"
#include "SerwerSqlTestowy.h"
#include "SkryptowanyRozmowca.h"
#include "TabeleNaSerwerzeTestowym.h"

#include "PolaczenieSql.h"
#include "SilnikTabeli.h"
#include "SilnikXql.h"
#include "SqlManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace testy_funkcje_rozliczenia_sql {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

// The tables moved to the test server for the time of a test.
class NaSerwerze : public TabeleNaSerwerzeTestowym {
public:
    explicit NaSerwerze(std::vector<std::string> tabele) : TabeleNaSerwerzeTestowym(std::move(tabele))
    {
        SkryptowanyRozmowca rozmowca;
        przeniesione = przenies();
    }
    std::string przeniesione;
};

std::vector<double> wyniki()
{
    std::vector<double> w;
    for (const auto& [skrot, numer] : std::vector<std::pair<const char*, const char*>>{
             {"ABC", "FV 1"}, {"EUROX", "FV 2"}, {"HUNG", "FV 3"}, {"BRAK", "FV 4"}, {"WNT", "FV 5"}}) {
        const KluczRozliczenia k = klucz(skrot, numer);
        std::optional<std::string> waluta;
        w.push_back(FunkcjeRozliczenia::wartoscRozrachunkuDokumentu(k, &waluta).liczba());
        w.push_back(FunkcjeRozliczenia::wartoscRozrachunkuDokumentuWWalucie(k).liczba());
        w.push_back(FunkcjeRozliczenia::wartoscRozrachunkuDokumentuTylkoZaksiegowana(k).liczba());
        w.push_back(FunkcjeRozliczenia::zaplaconoZaDokument(k).liczba());
        w.push_back(FunkcjeRozliczenia::zaplaconoZaDokumentWWalucie(k).liczba());
        w.push_back(FunkcjeRozliczenia::doZaplatyDokument(k).liczba());
        w.push_back(FunkcjeRozliczenia::typRozliczeniaDokumentu(k));
        w.push_back(FunkcjeRozliczenia::walutaDokumentu(k).size());
        const auto [netto, brutto] = FunkcjeRozliczenia::wartoscNettoBruttoDokumentuWWalucie(k);
        w.push_back(netto.liczba());
        w.push_back(brutto.liczba());
    }
    for (const auto& [rok, numer] : std::vector<std::pair<int, double>>{{2024, 11}, {2024, 12}, {2025, 1}, {2025, 2}}) {
        w.push_back(FunkcjeRozliczenia::wartoscRozrachunkuZPoprzednichFaktur(rok, "KFA", 0, numer).liczba());
        w.push_back(FunkcjeRozliczenia::zaplaconoZPoprzednichFaktur(rok, "KFA", 0, numer).liczba());
    }
    return w;
}

} // namespace

TEST(FunkcjeRozliczeniaSql, ServerTablesGiveTheSumsOfTheFiles)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    dokumentyRozliczen(k);
    lancuchKorekt(k);
    const std::vector<double> zPlikow = wyniki();
    // the hand-worked figures of the file tests hold here too
    ASSERT_EQ(zPlikow[10], 300);
    ASSERT_EQ(zPlikow[13], 172);

    TabeleNaSerwerzeTestowym serwer({"DZIENNIK", "WPISY", "ZAPLATK", "OBROTYD"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
        EXPECT_EQ(wyniki(), zPlikow);
    }
}

namespace {

std::vector<std::vector<std::string>> terminarze()
{
    KorzenMagazynu::firma({{"iloscPrzedstawicieli", 2}});
    const Data lut29(2024, 2, 29), mar31(2024, 3, 31);
    std::vector<std::vector<std::string>> t;
    t.push_back(opisTerminarza(FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci("", lut29)));
    t.push_back(opisTerminarza(FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci("", mar31)));
    t.push_back(opisTerminarza(FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci()));
    t.push_back(opisTerminarza(FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci("DOST")));
    t.push_back(opisTerminarza(FunkcjeRozliczenia::przygotujTerminarzNaleznosciWPamieci("", mar31)));
    t.push_back(opisTerminarza(FunkcjeRozliczenia::przygotujTerminarzNaleznosciWPamieci("KLI")));
    t.push_back(opisTerminarza(FunkcjeRozliczenia::przygotujTerminarzNaleznosciWPamieci()));
    return t;
}

} // namespace

// A schedule as of a past date keeps a document paid since then on the server too, and the
// representative is found by invoice number, counterparty and year there as in the files.
TEST(FunkcjeRozliczeniaSql, SchedulesOnTheServerEqualThoseOfTheFiles)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    dokumentyTerminarza(k);
    const auto zPlikow = terminarze();
    ASSERT_EQ(zPlikow[0].size(), 4u);
    ASSERT_EQ(zPlikow[0][2], "FZ 2|200|0|0|0/1/0|KL"); // open on 29 February, paid on 5 March
    ASSERT_EQ(zPlikow[3].back(), "FZ 9|300|0|300|0/0/1|WH");

    TabeleNaSerwerzeTestowym serwer({"DZIENNIK", "WPISY", "ZAPLATK", "OBROTYD"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
        EXPECT_EQ(terminarze(), zPlikow);
    }
}

// The paid amounts of a schedule run, from each year's payments read once, are those of the
// per-record query on the server too (where a record without a date matches no payment).
TEST(FunkcjeRozliczeniaSql, PaidAsOfADateFromTheYearsPaymentsAsFromTheQuery)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    dokumentyTerminarza(k);
    zaplatyNaDzien(k);
    const std::vector<double> zPlikow = zaplaconeNaDni();
    TabeleNaSerwerzeTestowym serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
    }
    const std::vector<double> zZapytania = zaplaconeNaDni();
    ASSERT_EQ(zZapytania.size(), zPlikow.size());
    EXPECT_EQ(std::count(zZapytania.begin(), zZapytania.end(), 200.0), 1);
    EXPECT_EQ(std::count(zZapytania.begin(), zZapytania.end(), 90.0), 2);
    {
        const PamiecZaplat pamiec;
        EXPECT_EQ(zaplaconeNaDni(), zZapytania);
    }
}

namespace {

struct StanZaplat {
    std::vector<double> zaplaty, zaplacone;
    bool operator==(const StanZaplat&) const = default;
};

std::vector<double> kolumnaDokumentu(const char* zapytanie, const char* pole, int rok, const char* numer)
{
    std::vector<double> w;
    if (XQL(zapytanie, rok, numer)) {
        while (XQLNEXT())
            w.push_back(biezacyObszar().pole(pole).jakoLiczba());
        XQLCLOSE();
    }
    std::sort(w.begin(), w.end());
    return w;
}

// Payments entered, spread in złoty and euro, deleted in thirty parts, and all years
// recomputed; the payments and paid amounts of each document afterwards.
std::vector<StanZaplat> operacjeNaZaplatach()
{
    std::vector<StanZaplat> stan;
    const auto zapisz = [&](const char* numer, int rok = 2024) {
        stan.push_back({kolumnaDokumentu("FROM ZAPLATK WHERE ROK={1} AND NUMER_DOK={2}", "KWOTA", rok, numer),
                        kolumnaDokumentu("FROM DZIENNIK WHERE ROK={1} AND NUMER_DOK={2}", "WARTOSC_Z", rok, numer)});
    };
    // the document's row current, as an entry form or a deletion has it
    const auto naWierszu = [&](const char* numer, const std::function<void()>& f) {
        ASSERT_TRUE(XQL("FROM DZIENNIK WHERE ROK={1} AND NUMER_DOK={2}", 2024, numer));
        ASSERT_TRUE(XQLNEXT());
        f();
        XQLCLOSE();
    };
    naWierszu("FZ 1", [] { FunkcjeRozliczenia::wprowadzZaplateDoDokumentu(); });
    zapisz("FZ 1");
    FunkcjeRozliczenia::aktualizujZaplacono("EUR", "FE 1", sty2024, 2024);
    zapisz("FE 1");
    naWierszu("FZ 30", [] { EXPECT_TRUE(FunkcjeRozliczenia::usunZaplateDoDokumentu()); });
    zapisz("FZ 30");
    {
        SkryptowanyRozmowca r;
        r.oczekujPytania(pytanieAktualizacjiZaplat, true);
        r.oczekujPowiadomienia("Zakończono aktualizowanie wartości zapłaconych w dokumentach na podstawie zapłat");
        EXPECT_TRUE(FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow());
    }
    zapisz("FR 1", 2023);
    zapisz("FR 1", 2024);
    return stan;
}

void dokumentyZaplat(KorzenRozliczen& k)
{
    const Data luty(2024, 2, 1);
    std::vector<Wiersz> zaplatk;
    for (int i = 0; i < 30; ++i)
        zaplatk.push_back(zaplata("ABC", "FZ 30", sty2024, luty, 1));
    // 200 zł at 4.00 and 30 euro: 80 euro paid of 100
    zaplatk.push_back(zaplata("EUR", "FE 1", sty2024, luty, 200));
    zaplatk.push_back(zaplata("EUR", "FE 1", sty2024, luty, 30, "EUR", 4.2));
    zaplatk.push_back(zaplata("ABC", "FR 1", sty2024, luty, 70));
    k.tabela("ZAPLATK", zaplatk);
    k.tabela("DZIENNIK", {wpis("ABC", "FZ 1", sty2024, {{"WARTOSC_R", 200.0}, {"WARTOSC_Z", 150.0}}),
                          wpis("EUR", "FE 1", sty2024, {{"WARTOSC_R", 100.0}, {"WALUTA", "EUR"}, {"KURS", 4.0}}),
                          wpis("ABC", "FZ 30", sty2024, {{"WARTOSC_R", 30.0}, {"WARTOSC_Z", 30.0}}),
                          wpis("ABC", "FR 1", sty2024, {{"WARTOSC_R", 100.0}})});
    const Data d2023(2023, 1, 15);
    k.tabela("DZIENNIK", {wpis("ABC", "FR 1", d2023, {{"ROK", 2023}, {"WARTOSC_R", 100.0}})}, 2023);
    k.tabela("WPISY", {}, 2023);
    k.tabela("ZAPLATK", {zaplata("ABC", "FR 1", d2023, d2023, 40)}, 2023);
}

} // namespace

TEST(FunkcjeRozliczeniaSql, PaymentsOnTheServerAsInTheFiles)
{
    WYMAGA_SERWERA_SQL();
    std::vector<StanZaplat> zPlikow;
    {
        KorzenRozliczen k;
        dokumentyZaplat(k);
        zPlikow = operacjeNaZaplatach();
    }
    ASSERT_EQ(zPlikow.size(), 5u);
    EXPECT_EQ(zPlikow[0], (StanZaplat{{150}, {150}}));
    EXPECT_EQ(zPlikow[1], (StanZaplat{{30, 200}, {80}}));
    EXPECT_EQ(zPlikow[2], (StanZaplat{{}, {0}}));
    EXPECT_EQ(zPlikow[3], (StanZaplat{{40}, {40}}));
    EXPECT_EQ(zPlikow[4], (StanZaplat{{70}, {70}}));

    KorzenRozliczen k;
    dokumentyZaplat(k);
    TabeleNaSerwerzeTestowym serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
    }
    EXPECT_EQ(operacjeNaZaplatach(), zPlikow);
}

// A deleted document's payments in złoty, euro and forints, and a correction's refunds, go
// from the server as from the files.
TEST(FunkcjeRozliczeniaSql, DeletingADocumentTakesItsPaymentsInItsCurrencyAsInTheFiles)
{
    WYMAGA_SERWERA_SQL();
    std::vector<std::pair<std::vector<double>, std::vector<double>>> zPlikow;
    {
        KorzenRozliczen k;
        dokumentyUsuniec(k);
        zPlikow = usunDokumenty();
    }
    const auto przypadki = usunieciaDokumentow();
    ASSERT_EQ(zPlikow.size(), przypadki.size());
    for (std::size_t i = 0; i < przypadki.size(); ++i)
        EXPECT_EQ(zPlikow[i].first, przypadki[i].zostaje) << przypadki[i].numer;

    KorzenRozliczen k;
    dokumentyUsuniec(k);
    TabeleNaSerwerzeTestowym serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
    }
    EXPECT_EQ(usunDokumenty(), zPlikow);
}

// Random documents paid in złoty in random orders leave on the server what the model gives.
TEST(FunkcjeRozliczeniaSql, AReducedPaymentDoesNotDependOnThePaymentsOrder)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    const auto przypadki = usunieciaLosowe(30, 1373);
    dokumentyUsuniecLosowych(k, przypadki);
    const NaSerwerze serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    ASSERT_EQ(serwer.przeniesione, "");
    usunLosowe(przypadki);
}

// Histories of euro rows paid in złoty and in euro, in two orders, on the server: the payments
// left and the paid amounts are the exact model's.
TEST(FunkcjeRozliczeniaSql, AReductionInZlotyIsTheSameForEveryOrderOfThePayments)
{
    WYMAGA_SERWERA_SQL();
    // in parts, each in a data root of its own: the tables stay small
    for (unsigned czesc = 0; czesc < 10; ++czesc) {
        SCOPED_TRACE(czesc);
        PULAZBIOROW().zamknijWszystkie();
        KorzenRozliczen k;
        const auto dokumenty = dokumentyHistorii(100, 5203 + czesc);
        zapiszHistorie(k, dokumenty);
        const NaSerwerze serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
        ASSERT_EQ(serwer.przeniesione, "");
        usunHistorie(dokumenty);
        PULAZBIOROW().zamknijWszystkie();
    }
}

// Histories in forints and rupiahs on the server: the payments left, each rounded once, and the
// paid amounts are the exact model's.
TEST(FunkcjeRozliczeniaSql, AReductionInACurrencyOfManyUnitsIsTheModels)
{
    WYMAGA_SERWERA_SQL();
    const unsigned ziarno = ziarnoTestu(5231);
    for (const auto& [waluta, jednostki] : {std::pair{"HUF", 100}, {"IDR", 10'000}}) {
        SCOPED_TRACE(std::string(waluta) + ", ziarno " + std::to_string(ziarno));
        PULAZBIOROW().zamknijWszystkie();
        KorzenRozliczen k;
        const auto dokumenty = dokumentyHistorii(powtorzeniaTestu(40), ziarno, waluta, jednostki);
        zapiszHistorie(k, dokumenty);
        const NaSerwerze serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
        ASSERT_EQ(serwer.przeniesione, "");
        usunHistorie(dokumenty);
        PULAZBIOROW().zamknijWszystkie();
    }
}

// By name, on the server too, the only row's payments are reduced by its paid amount.
TEST(FunkcjeRozliczeniaSql, DeletingByNameOnTheOnlyRowReducesThePayments)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    dokumentZmniejszanejZaplaty(k);
    TabeleNaSerwerzeTestowym serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
    }
    const auto [odpowiedz, zostaje, zaplacono] = zaplatyZmniejszonePoNazwie();
    EXPECT_EQ(odpowiedz, Wartosc(true));
    EXPECT_EQ(zostaje, std::vector<double>{30});
    EXPECT_EQ(zaplacono, 30);
}

// Another workstation, with a connection of its own, holds FV D of 2024 on the server: the
// all-years run names it and does not say it finished; once it is let go the run ends whole.
TEST(FunkcjeRozliczeniaSql, ARowHeldByAnotherWorkstationIsNamedWhenStillHeld)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    dwaLataZaplat(k);
    TabeleNaSerwerzeTestowym serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
    }
    struct Czekanie {
        std::chrono::milliseconds bylo = FunkcjeRozliczenia::czekanieNaWiersz;
        ~Czekanie() { FunkcjeRozliczenia::czekanieNaWiersz = bylo; }
    } czekanie;
    FunkcjeRozliczenia::czekanieNaWiersz = std::chrono::milliseconds(300);
    // This process's connection goes before the fork and comes back when next needed; the
    // other workstation's engine keeps its scratch files in the data root.
    PULAZBIOROW().zamknijWszystkie();
    PolaczenieSql::biezace().rozlacz();
    const char* tmp = std::getenv("TMPDIR");
    const std::string bylTmp = tmp ? tmp : "";
    std::filesystem::create_directories(k.korzen() / "robocze");
    ::setenv("TMPDIR", (k.korzen() / "robocze").c_str(), 1);
    InneStanowisko inne(k.plik("DZIENNIK", 2024), 1);
    bylTmp.empty() ? ::unsetenv("TMPDIR") : ::setenv("TMPDIR", bylTmp.c_str(), 1);
    ASSERT_TRUE(inne.zablokowal());

    const auto zaplacone = [](const char* tabela, int rok) {
        std::vector<double> w;
        if (XQL(std::string("FROM ") + tabela + " WHERE ROK={1}", rok)) {
            while (XQLNEXT())
                w.push_back(biezacyObszar().pole("WARTOSC_Z").jakoLiczba());
            XQLCLOSE();
        }
        return w;
    };
    {
        SkryptowanyRozmowca r;
        r.oczekujPytania(pytanieAktualizacjiZaplat, true);
        r.oczekujNiepowodzenia(aktualizacjaBezZajetego);
        EXPECT_FALSE(FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow());
    }
    EXPECT_EQ(zaplacone("DZIENNIK", 2024), std::vector<double>{0});
    EXPECT_EQ(zaplacone("WPISY", 2024), std::vector<double>{60});
    EXPECT_EQ(zaplacone("DZIENNIK", 2023), std::vector<double>{60});
    inne.zakoncz();
    {
        SkryptowanyRozmowca r;
        r.oczekujPytania(pytanieAktualizacjiZaplat, true);
        r.oczekujPowiadomienia("Zakończono aktualizowanie wartości zapłaconych w dokumentach na podstawie zapłat");
        EXPECT_TRUE(FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow());
    }
    EXPECT_EQ(zaplacone("DZIENNIK", 2024), std::vector<double>{60});
}

namespace {

// Other users' programs are forked processes: this process's connection goes before each fork
// and comes back when next needed, and their engines keep their scratch files in the data root.
class InniNaSerwerze {
public:
    explicit InniNaSerwerze(const KorzenRozliczen& k)
    {
        const char* tmp = std::getenv("TMPDIR");
        bylTmp_ = tmp ? tmp : "";
        std::filesystem::create_directories(k.korzen() / "robocze");
        ::setenv("TMPDIR", (k.korzen() / "robocze").c_str(), 1);
    }
    ~InniNaSerwerze() { bylTmp_.empty() ? ::unsetenv("TMPDIR") : ::setenv("TMPDIR", bylTmp_.c_str(), 1); }
    InniNaSerwerze(const InniNaSerwerze&) = delete;
    InniNaSerwerze& operator=(const InniNaSerwerze&) = delete;

    static void przedRozwidleniem()
    {
        PULAZBIOROW().zamknijWszystkie();
        PolaczenieSql::biezace().rozlacz();
    }

private:
    std::string bylTmp_;
};

} // namespace

// A payment another user enters on the server while paid amounts are recomputed is in the
// amount written, a renumbered row is left alone, and one document's recompute waits for its
// row, as with the files.
TEST(FunkcjeRozliczeniaSql, APaymentEnteredDuringTheRecomputationIsInThePaidAmount)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    dokumentyZmianWTrakcie(k);
    TabeleNaSerwerzeTestowym serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
    }
    const InniNaSerwerze inni(k);
    const auto przypadki = zmianyWTrakcie();
    const auto wyniki = wykonajZmianyWTrakcie(k, InniNaSerwerze::przedRozwidleniem);
    ASSERT_EQ(wyniki.size(), przypadki.size());
    for (std::size_t i = 0; i < przypadki.size(); ++i)
        EXPECT_EQ(wyniki[i], przypadki[i].wynik) << przypadki[i].opis;
}

// Rows appended on the server while the all-years run works, in either order, as with the files.
TEST(FunkcjeRozliczeniaSql, AppendsAndTheAllYearsRunInEitherOrder)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    dokumentyPrzeplotow(k);
    const NaSerwerze serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    ASSERT_EQ(serwer.przeniesione, "");
    const InniNaSerwerze inni(k);
    wykonajPrzeploty(k, InniNaSerwerze::przedRozwidleniem);
}

// A row another user adds on the server while the recompute waits is found again under the
// locks, as with the files.
TEST(FunkcjeRozliczeniaSql, ARowAddedDuringTheRecomputationIsFoundAgainUnderTheLocks)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    dokumentyWierszaDodanego(k);
    TabeleNaSerwerzeTestowym serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
    }
    const CzekanieNaWiersz czekanie(std::chrono::milliseconds(1000));
    const InniNaSerwerze inni(k);
    wykonajWierszeDodane(k, InniNaSerwerze::przedRozwidleniem);
}

// On the server too a payment entered during another workstation's recomputation says so and
// is counted after it.
TEST(FunkcjeRozliczeniaSql, APaymentEnteredDuringAnotherWorkstationsRecomputationIsCountedAfterIt)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    dokumentyZmianWTrakcie(k);
    TabeleNaSerwerzeTestowym serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
    }
    struct Czekanie {
        std::chrono::milliseconds bylo = FunkcjeRozliczenia::czekanieNaAktualizacje;
        ~Czekanie() { FunkcjeRozliczenia::czekanieNaAktualizacje = bylo; }
    } czekanie;
    const InniNaSerwerze inni(k);
    EXPECT_EQ(zaplataWTrakcieAktualizacji(k, InniNaSerwerze::przedRozwidleniem, true), 85);
    FunkcjeRozliczenia::czekanieNaAktualizacje = std::chrono::milliseconds(200);
    EXPECT_EQ(zaplataWTrakcieAktualizacji(k, InniNaSerwerze::przedRozwidleniem, false), 85);
}

// On the server too a document deleted with a paid amount behind its payments takes them all.
TEST(FunkcjeRozliczeniaSql, DeletingADocumentWithAStalePaidAmountLeavesNoPayment)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    dokumentUsuwanyPoZaplacie(k);
    TabeleNaSerwerzeTestowym serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
    }
    const CzekanieNaWiersz czekanie(std::chrono::milliseconds(200));
    const InniNaSerwerze inni(k);
    const auto [zostaje, nowy] = usuniecieZaplatyTrzymanego(k, InniNaSerwerze::przedRozwidleniem);
    EXPECT_TRUE(zostaje.empty());
    EXPECT_EQ(nowy, 0);
}

// Held rows and a held table on the server share the run's one bound as with the files.
TEST(FunkcjeRozliczeniaSql, HeldRowsShareOneBoundOnWaitingAndAreAllNamed)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    dokumentyTrzymane(k);
    TabeleNaSerwerzeTestowym serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
    }
    const CzekanieNaWiersz czekanie(std::chrono::milliseconds(300));
    const InniNaSerwerze inni(k);
    trzymaneDokumenty(k, InniNaSerwerze::przedRozwidleniem);
}

// With the rows on the server and the payments in files, and the other way round: another program
// moves a row of the file table to another document in place (the count unchanged) and leaves
// its index files, then this program appends a row there: the sums of payments and the values to
// settle are those of the tables' rows.
TEST(FunkcjeRozliczeniaSql, ARowMovedInPlaceInAFileBesideServerTablesCounts)
{
    WYMAGA_SERWERA_SQL();
    const KluczRozliczenia fv2{"KLI", "FV 2", sty2024, 2024}, abc{"ABC", "FV 1", sty2024, 2024};
    for (const bool zaplatyWPlikach : {true, false}) {
        SCOPED_TRACE(zaplatyWPlikach ? "the payments in files" : "the rows in files");
        KorzenRozliczen k;
        dokumentUsuwanyZZaplatami(k);
        TabeleNaSerwerzeTestowym serwer(zaplatyWPlikach ? std::vector<std::string>{"DZIENNIK", "WPISY"}
                                                        : std::vector<std::string>{"ZAPLATK"});
        {
            SkryptowanyRozmowca rozmowca;
            ASSERT_EQ(serwer.przenies(), "");
        }
        // The index files of the file table made, the table kept open.
        ASSERT_EQ(FunkcjeRozliczenia::zaplaconoZaDokument(fv2), Dziesietna::zLiczby(30));
        ASSERT_EQ(FunkcjeRozliczenia::zaplaconoZaDokument(abc), Dziesietna::zLiczby(50));
        ASSERT_EQ(FunkcjeRozliczenia::wartoscRozrachunkuDokumentu(fv2), Dziesietna::zLiczby(100));
        ASSERT_EQ(FunkcjeRozliczenia::wartoscRozrachunkuDokumentu(abc), Dziesietna::zLiczby(100));
        if (zaplatyWPlikach) {
            testy::nadpiszJakInnyProgram(k.plik("ZAPLATK"), 14, 11); // ABC/FV 1's payment of 50 becomes one of 10 of KLI/FV 2
            k.tabela("ZAPLATK", {zaplata("KLI", "FV 1", sty2024, sty2024, 5)});
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(FunkcjeRozliczenia::zaplaconoZaDokument(fv2), Dziesietna::zLiczby(40)) << i;
                EXPECT_EQ(FunkcjeRozliczenia::zaplaconoZaDokument(abc), Dziesietna::zLiczby(0)) << i;
                EXPECT_EQ(FunkcjeRozliczenia::zaplaconoZaDokument({"KLI", "FV 1", sty2024, 2024}),
                          Dziesietna::zLiczby(105))
                    << i;
            }
        } else {
            testy::nadpiszJakInnyProgram(k.plik("DZIENNIK"), 3, 2); // ABC/FV 1's row becomes one of KLI/FV 2
            k.tabela("DZIENNIK", {wpis("ABC", "FV 9", sty2024, {{"WARTOSC_R", 10.0}})});
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(FunkcjeRozliczenia::wartoscRozrachunkuDokumentu(fv2), Dziesietna::zLiczby(200)) << i;
                EXPECT_EQ(FunkcjeRozliczenia::wartoscRozrachunkuDokumentu(abc), Dziesietna::zLiczby(0)) << i;
            }
        }
    }
}

// On the server the row and its payments go in one transaction: a kill at any step leaves the
// document whole or gone with every payment, as with the files.
TEST(FunkcjeRozliczeniaSql, ADeletionKilledAnywhereLeavesTheDocumentWholeOrGoneWithItsPayments)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    dokumentUsuwanyZZaplatami(k);
    TabeleNaSerwerzeTestowym serwer({"DZIENNIK", "WPISY", "ZAPLATK", "KASA"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
    }
    const InniNaSerwerze inni(k);
    usunieciaZabite(k, InniNaSerwerze::przedRozwidleniem, 50, 10);
}

// On the server, and with the rows on the server and the payments in files: while one program's
// user reads a deletion's question, another program's deletion of an unrelated document goes
// through (no section, row lock or transaction of the first waits with the question).
TEST(FunkcjeRozliczeniaSql, ADeletionsOpenQuestionHoldsNoOtherDeletionUp)
{
    WYMAGA_SERWERA_SQL();
    for (const std::vector<std::string>& tabele : {std::vector<std::string>{"DZIENNIK", "WPISY", "ZAPLATK", "KASA"},
                                                   std::vector<std::string>{"DZIENNIK", "WPISY"}}) {
        SCOPED_TRACE(tabele.size() == 4 ? "wszystko na serwerze" : "zapłaty w plikach");
        KorzenRozliczen k;
        dokumentUsuwanyZZaplatami(k);
        const NaSerwerze serwer(tabele);
        ASSERT_EQ(serwer.przeniesione, "");
        const InniNaSerwerze inni(k);
        pytanieObokUsuwania(k, InniNaSerwerze::przedRozwidleniem);
    }
}

// The rows on the server, the payments in files: the deletion's marker is written and read
// through the server's rows, a kill at any step still leaves the document whole or gone with
// every payment, and a marker that points elsewhere deletes nothing.
TEST(FunkcjeRozliczeniaSql, AMarkerOfServerRowsProvesItsDocumentGone)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    dokumentUsuwanyZZaplatami(k);
    firmaRoku(k, "774-000-14-54", "FIRMA A");
    const NaSerwerze serwer({"DZIENNIK", "WPISY"});
    ASSERT_EQ(serwer.przeniesione, "");
    const InniNaSerwerze inni(k);
    usunieciaZabite(k, InniNaSerwerze::przedRozwidleniem, 20, 5);
    atakiNaZnacznik(k, InniNaSerwerze::przedRozwidleniem, false);
    inneWierszeZostaja(k, InniNaSerwerze::przedRozwidleniem, 4);
}

// With the rows on the server too, a marker proves its row by what it held and how many rows
// held it, and one that cannot be read is set aside and holds up no later deletion.
TEST(FunkcjeRozliczeniaSql, AMarkerOfServerRowsProvesItsRowByWhatItHeld)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    dokumentUsuwanyZZaplatami(k);
    firmaRoku(k, "774-000-14-54", "FIRMA A");
    const NaSerwerze serwer({"DZIENNIK", "WPISY"});
    ASSERT_EQ(serwer.przeniesione, "");
    const InniNaSerwerze inni(k);
    zmianyPoPrzerwaniu(k, InniNaSerwerze::przedRozwidleniem, 4);
    nieczytelneZnaczniki(k, InniNaSerwerze::przedRozwidleniem);
}

// The rows on the server, the payments in files: a deletion killed with its row standing, the
// row re-dated by another workstation, then the table written to its files and moved back to the
// server (as a restore does), which gives every row a new server number. The marker must not take
// its row's number gone for its deletion: nothing is deleted, the marker is set aside and the
// user told (at the move or at the next start).
TEST(FunkcjeRozliczeniaSql, AKilledDeletionsMarkerSurvivesItsTablesMoveToFilesAndBack)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    dokumentUsuwanyZZaplatami(k);
    firmaRoku(k, "774-000-14-54", "FIRMA A");
    podstawy::FunkcjeKsiegowe::zarejestrujKlase(); // what settles markers before a move
    const NaSerwerze serwer({"DZIENNIK", "WPISY"});
    ASSERT_EQ(serwer.przeniesione, "");
    const InniNaSerwerze inni(k);
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    zabityFV3(k, InniNaSerwerze::przedRozwidleniem, 1, {{"DZIENNIK", 70}, {"DZIENNIK", 30}}, {60, 40});
    PULAZBIOROW().zamknijWszystkie();
    zmienWierszFV3(70, "DATA", Data(2024, 2, 1));
    auto* menedzer = dynamic_cast<SqlManager*>(ZmiennePubliczne::pobierz("oSqlManager").obiekt().get());
    ASSERT_NE(menedzer, nullptr);
    std::vector<Komunikat> powiedziane;
    {
        ZapisujeKomunikaty komunikaty;
        PULAZBIOROW().zamknijWszystkie();
        EXPECT_TRUE(menedzer->updateDBF(true, {"DZIENNIK"})) << menedzer->ostatniBlad;
        EXPECT_TRUE(menedzer->updateSQL(true, {"DZIENNIK"})) << menedzer->ostatniBlad;
        PULAZBIOROW().zamknijWszystkie();
        powiedziane = komunikaty.pokazane;
    }
    const PoStarcie p = nastepnyStart();
    powiedziane.insert(powiedziane.end(), p.komunikaty.begin(), p.komunikaty.end());
    std::string teksty;
    bool niepowodzenie = false;
    for (const Komunikat& m : powiedziane) {
        teksty += "[" + m.tekst + "] ";
        niepowodzenie = niepowodzenie || m.rodzaj == RodzajKomunikatu::Niepowodzenie;
        EXPECT_EQ(m.tekst.find("usunięto jego pozostałe zapłaty"), std::string::npos) << m.tekst;
    }
    EXPECT_EQ(stanDokumentu("KLI", "FV 3").zaplaty, (std::vector<double>{60, 40})) << teksty;
    EXPECT_EQ(wierszeFV3(), (std::vector<double>{30, 70}));
    EXPECT_TRUE(niepowodzenie) << teksty;
    EXPECT_FALSE(p.znacznik) << teksty;
    EXPECT_EQ(p.odlozone, 1u) << teksty;
    bezZnacznikow();
}

// On the server too, two recomputes of one document and a payment writer side by side (a
// minute in a run of its own) never stall each other and tell nobody of another user.
TEST(FunkcjeRozliczeniaSql, RecomputesOfOneDocumentNeverStallEachOther)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    const NaSerwerze serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    ASSERT_EQ(serwer.przeniesione, "");
    const InniNaSerwerze inni(k);
    przeliczeniaObok(k, InniNaSerwerze::przedRozwidleniem, czasPrzeliczenObok(), std::chrono::milliseconds(10000));
}

// On the server too, a user waiting for a row gets it before another program's recompute.
TEST(FunkcjeRozliczeniaSql, AUserWaitingForARowGetsItBeforeARecompute)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    const NaSerwerze serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    ASSERT_EQ(serwer.przeniesione, "");
    const InniNaSerwerze inni(k);
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    edycjaPrzedPrzeliczeniem(k, InniNaSerwerze::przedRozwidleniem);
}

// On the server the payments are indexed by their document's key, as in the files, and a
// document's payments are found through it.
TEST(FunkcjeRozliczeniaSql, PaymentsAreIndexedByTheDocumentsKey)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    k.tabela("ZAPLATK", {zaplata("AAA", "FV 1", sty2024, sty2024, 10), zaplata("AAA", "FV 2", sty2024, sty2024, 20),
                         zaplata("AAA", "FV 1", sty2024, sty2024, 30)});
    const NaSerwerze serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    ASSERT_EQ(serwer.przeniesione, "");
    const WynikSql w =
        PolaczenieSql::biezace().wykonaj("SELECT count(*) FROM pg_indexes WHERE indexname = 'zaplatk_jx_f_dokument'");
    EXPECT_EQ(w.tekst(0, 0), "1");
    std::vector<double> kwoty;
    ASSERT_TRUE(XQL("FROM ZAPLATK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA_DOK={4}", 2024, "AAA",
                    "FV 1", sty2024));
    while (XQLNEXT())
        kwoty.push_back(biezacyObszar().pole("KWOTA").jakoLiczba());
    XQLCLOSE();
    std::sort(kwoty.begin(), kwoty.end());
    EXPECT_EQ(kwoty, (std::vector<double>{10, 30}));
    PULAZBIOROW().zamknijWszystkie();
}

// On the server too, a window left open after a refusal holds no recompute up: once its user
// answered the refusal, and once the bound of a wait without another try has passed.
TEST(FunkcjeRozliczeniaSql, AWindowLeftOpenAfterARefusalHoldsNoRecomputeUp)
{
    WYMAGA_SERWERA_SQL();
    for (const bool odpowiada : {true, false}) {
        SCOPED_TRACE(odpowiada ? "answered" : "bound");
        KorzenRozliczen k;
        const NaSerwerze serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
        ASSERT_EQ(serwer.przeniesione, "");
        const InniNaSerwerze inni(k);
        SekcjaSieciowa::ustawKatalog(k.korzen().string());
        przeliczenieObokOknaPoOdmowie(k, InniNaSerwerze::przedRozwidleniem, odpowiada);
    }
}

// On the server too, a payment entered while another program's user reads the all-years run's
// closing message is counted at once.
TEST(FunkcjeRozliczeniaSql, APaymentEnteredWhileAnotherProgramsRunTellsItsEndIsCountedAtOnce)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    const NaSerwerze serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    ASSERT_EQ(serwer.przeniesione, "");
    const InniNaSerwerze inni(k);
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    zaplataPrzyKomunikacieAktualizacji(k, InniNaSerwerze::przedRozwidleniem);
}

// On the server too, deletions beside another program's all-years run are never refused.
TEST(FunkcjeRozliczeniaSql, DeletionsBesideAnotherProgramsAllYearsRunAreNeverRefused)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    const NaSerwerze serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    ASSERT_EQ(serwer.przeniesione, "");
    const InniNaSerwerze inni(k);
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    usunieciaObokAktualizacjiWszystkich(k, InniNaSerwerze::przedRozwidleniem, czasPrzeliczenObok());
}

// On the server, and with only the rows there, a deletion waits for a row another program's
// recompute holds for a moment; held past the bound, it is refused naming that program.
TEST(FunkcjeRozliczeniaSql, ADeletionWaitsForAnotherProgramsRecomputeAndNamesIt)
{
    WYMAGA_SERWERA_SQL();
    for (const std::vector<std::string>& tabele :
         {std::vector<std::string>{"DZIENNIK", "WPISY", "ZAPLATK"}, std::vector<std::string>{"DZIENNIK", "WPISY"}}) {
        SCOPED_TRACE(tabele.size() == 3 ? "wszystko na serwerze" : "wiersze na serwerze, zapłaty w plikach");
        PULAZBIOROW().zamknijWszystkie();
        KorzenRozliczen k;
        const NaSerwerze serwer(tabele);
        ASSERT_EQ(serwer.przeniesione, "");
        const InniNaSerwerze inni(k);
        SekcjaSieciowa::ustawKatalog(k.korzen().string());
        usuniecieObokPrzeliczenia(k, InniNaSerwerze::przedRozwidleniem);
    }
}

// On the server too, a recompute held up by another program's recompute blames no user.
TEST(FunkcjeRozliczeniaSql, ADocumentHeldByAnotherProgramsRecomputeBlamesNoUser)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    const NaSerwerze serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    ASSERT_EQ(serwer.przeniesione, "");
    const InniNaSerwerze inni(k);
    przeliczenieTrzymanePrzezInne(k, InniNaSerwerze::przedRozwidleniem);
}

// On the server too, a document a user holds blames the user while another program's recompute
// waits for it.
TEST(FunkcjeRozliczeniaSql, ADocumentAUserHoldsBlamesTheUserWhileAnotherProgramWaitsForIt)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    const NaSerwerze serwer({"DZIENNIK", "WPISY", "ZAPLATK"});
    ASSERT_EQ(serwer.przeniesione, "");
    const InniNaSerwerze inni(k);
    przeliczenieObokCzekajacego(k, InniNaSerwerze::przedRozwidleniem);
}

} // namespace testy_funkcje_rozliczenia_sql
