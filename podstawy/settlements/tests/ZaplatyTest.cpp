// Payments of accounting documents: entering one from the paid amount, deleting them again
// (thirty in parts, in the document's currency, refunds of a correction, one held by another
// workstation, by name on a document's only row), spreading the payments over the
// document's rows in złoty and foreign currencies, and the all-years recomputation with its
// question, its notice and a year that breaks it off; rows and payments added while it runs;
// a document's deletion killed at any moment and finished at the next start.

#include "settlements/FunkcjeRozliczenia.h"

#include "DaneRozliczen.h"
#include "HistorieZaplat.h"
#include "PrzeliczeniaObok.h"
#include "PytanieUsuwaniaObok.h"
#include "UsuwanieZabite.h"
#include "ZnacznikiUsuwania.h"

#include "SkryptowanyRozmowca.h"

#include "Diagnostyka.h"
#include "InneStanowisko.h"
#include "PomocTabel.h"
#include "RejestrKlas.h"
#include "SekcjaSieciowa.h"
#include "SilnikXql.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <thread>

namespace testy_zaplaty {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;
using jx::podstawy::FunkcjeKsiegowe;

namespace {

class ZaplatyTest : public ::testing::Test {
protected:
    KorzenRozliczen k;

    // KWOTA of the document's payments in ZAPLATK order.
    static std::vector<double> zaplaty(const char* numer, int rok = 2024)
    {
        std::vector<double> w;
        if (XQL("FROM ZAPLATK WHERE ROK={1} AND NUMER_DOK={2}", rok, numer)) {
            while (XQLNEXT())
                w.push_back(biezacyObszar().pole("KWOTA").jakoLiczba());
            XQLCLOSE();
        }
        return w;
    }
    // WARTOSC_Z of the document's rows of a table in order.
    static std::vector<double> zaplacone(const char* tabela, const char* numer, int rok = 2024)
    {
        std::vector<double> w;
        if (XQL(std::string("FROM ") + tabela + " WHERE ROK={1} AND NUMER_DOK={2}", rok, numer)) {
            while (XQLNEXT())
                w.push_back(biezacyObszar().pole("WARTOSC_Z").jakoLiczba());
            XQLCLOSE();
        }
        return w;
    }
};

const Data luty(2024, 2, 1);

// Another program appends a copy of record `wzor` to the table file and leaves its index files
// (and this program's change counter) as they were.
void dopiszJakInnyProgram(const std::filesystem::path& dbf, std::uint32_t wzor)
{
    PULAZBIOROW().zamknijWszystkie();
    std::fstream f(dbf, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char n[32];
    f.read(reinterpret_cast<char*>(n), 32);
    const std::uint32_t liczba = n[4] | (n[5] << 8) | (n[6] << 16) | (static_cast<std::uint32_t>(n[7]) << 24);
    const std::uint32_t naglowek = n[8] | (n[9] << 8), dlugosc = n[10] | (n[11] << 8);
    std::string rekord(dlugosc, ' ');
    f.seekg(naglowek + (wzor - 1) * dlugosc);
    f.read(rekord.data(), dlugosc);
    f.seekp(naglowek + liczba * dlugosc);
    f.write(rekord.data(), dlugosc);
    f.put('\x1A');
    const std::uint32_t nowa = liczba + 1;
    const char b[4] = {static_cast<char>(nowa & 0xFF), static_cast<char>((nowa >> 8) & 0xFF),
                       static_cast<char>((nowa >> 16) & 0xFF), static_cast<char>(nowa >> 24)};
    f.seekp(4);
    f.write(b, 4);
    ASSERT_TRUE(f.good());
}

// This program appends a payment of the same document as payment `numer` of ZAPLATK (o), of kwota.
void dopiszZaplateJak(ObszarRoboczy& o, std::uint32_t numer, double kwota)
{
    o.idzDo(numer);
    const auto wartosci = std::vector<std::pair<std::string, Wartosc>>{
        {"NAZWA_SKR", o.pole("NAZWA_SKR")}, {"NUMER_DOK", o.pole("NUMER_DOK")}, {"DATA_DOK", o.pole("DATA_DOK")},
        {"DATA", o.pole("DATA")},           {"WALUTA", o.pole("WALUTA")},       {"KWOTA", Wartosc(kwota)}};
    RECAPPEND();
    for (const auto& [pole, w] : wartosci)
        o.ustawPole(pole, w);
    RECUNLOCK();
}

} // namespace

TEST_F(ZaplatyTest, EnteringAPaymentWritesThePaidAmountAndDeletingTakesItBack)
{
    // FV 1 has a second row, which keeps what its first row's paid amount leaves
    k.tabela("DZIENNIK",
             {wpis("ABC", "FV 1", sty2024, {{"WARTOSC_R", 200.0}, {"WARTOSC_Z", 150.0}, {"FORMA_P", "przelew"}}),
              wpis("ABC", "FV 2", sty2024, {{"WARTOSC_R", 200.0}}),
              wpis("ABC", "FV 1", sty2024, {{"WARTOSC_R", 50.0}})});
    k.stanNa("DZIENNIK", 1);
    const int obszar = SELECT();
    FunkcjeRozliczenia::wprowadzZaplateDoDokumentu();
    EXPECT_EQ(SELECT(), obszar);
    ASSERT_TRUE(XQL("FROM ZAPLATK WHERE ROK={1} AND NUMER_DOK={2}", 2024, "FV 1"));
    ASSERT_TRUE(XQLNEXT());
    EXPECT_EQ(biezacyObszar().pole("KWOTA").jakoLiczba(), 150);
    EXPECT_EQ(biezacyObszar().pole("DATA_DOK").data(), sty2024);
    EXPECT_EQ(biezacyObszar().pole("DATA").data(), sty2024); // no delivery date: the document's
    EXPECT_EQ(TRIM(biezacyObszar().pole("FORMA_P").jakoTekst()), "przelew");
    XQLCLOSE();
    DBSELECTAREA(obszar);
    // entered again: a second payment; deleted: exactly the one of the whole amount first
    FunkcjeRozliczenia::wprowadzZaplateDoDokumentu();
    EXPECT_EQ(zaplaty("FV 1"), (std::vector<double>{150, 150}));
    DBSELECTAREA(obszar);
    EXPECT_TRUE(FunkcjeRozliczenia::usunZaplateDoDokumentu());
    EXPECT_EQ(zaplaty("FV 1"), (std::vector<double>{150}));
    // a row with nothing paid writes nothing
    DBSELECTAREA(obszar);
    biezacyObszar().idzDo(2);
    FunkcjeRozliczenia::wprowadzZaplateDoDokumentu();
    EXPECT_TRUE(zaplaty("FV 2").empty());
    ZAMKNIJZBIOR();
}

TEST_F(ZaplatyTest, DeletingTakesPaymentsInPartsUntilNoneIsLeft)
{
    std::vector<Wiersz> trzydziesci;
    for (int i = 0; i < 30; ++i)
        trzydziesci.push_back(zaplata("ABC", "FV 30", sty2024, luty, 1));
    trzydziesci.push_back(zaplata("ABC", "FV 3", sty2024, luty, 100));
    trzydziesci.push_back(zaplata("ABC", "FV 3", sty2024, luty, 50));
    k.tabela("ZAPLATK", trzydziesci);
    k.tabela("DZIENNIK", {wpis("ABC", "FV 30", sty2024, {{"WARTOSC_R", 30.0}, {"WARTOSC_Z", 30.0}}),
                          wpis("ABC", "FV 3", sty2024, {{"WARTOSC_R", 150.0}, {"WARTOSC_Z", 120.0}})});
    // each has an entered row too, so the row deleted takes only its own paid amount's worth
    k.tabela("WPISY", {wpis("ABC", "FV 30", sty2024, {{"WARTOSC_R", 10.0}}),
                       wpis("ABC", "FV 3", sty2024, {{"WARTOSC_R", 10.0}})});
    k.stanNa("DZIENNIK", 1);
    EXPECT_TRUE(FunkcjeRozliczenia::usunZaplateDoDokumentu());
    EXPECT_TRUE(zaplaty("FV 30").empty()); // all thirty, not twenty-five
    EXPECT_EQ(zaplacone("DZIENNIK", "FV 30"), std::vector<double>{0});
    k.stanNa("DZIENNIK", 2);
    EXPECT_TRUE(FunkcjeRozliczenia::usunZaplateDoDokumentu());
    EXPECT_EQ(zaplaty("FV 3"), std::vector<double>{30}); // 100 deleted, 50 reduced by the 20 left
    EXPECT_EQ(zaplacone("DZIENNIK", "FV 3"), std::vector<double>{30});
    PULAZBIOROW().zamknijWszystkie();
}

// The last row of a document takes every payment with it (a grosz that is 0.00 euro too); of
// two rows the one deleted takes what it holds and the other keeps its amount to the grosz.
TEST_F(ZaplatyTest, DeletingADocumentTakesItsPaymentsInItsCurrencyAndRefundsByMagnitude)
{
    dokumentyUsuniec(k);
    const auto przypadki = usunieciaDokumentow();
    const auto wynik = usunDokumenty();
    ASSERT_EQ(wynik.size(), przypadki.size());
    for (std::size_t i = 0; i < przypadki.size(); ++i) {
        SCOPED_TRACE(przypadki[i].numer);
        EXPECT_EQ(wynik[i].first, przypadki[i].zostaje);
        EXPECT_EQ(wynik[i].second, przypadki[i].zaplaconePozostalych);
    }
}

// A reduced payment keeps what the złoty total less the deleted row's złoty gives, whatever the
// payments' order: documents drawn at random, each in two orders, against an exact model.
TEST_F(ZaplatyTest, AReducedPaymentDoesNotDependOnThePaymentsOrder)
{
    const auto przypadki = usunieciaLosowe(60, 1371);
    dokumentyUsuniecLosowych(k, przypadki);
    usunLosowe(przypadki);
    PULAZBIOROW().zamknijWszystkie();
}

// Histories of 2 to 5 euro rows paid in złoty and in euro: the rule gives every order of the
// payments, for every row deleted, what the exact model gives.
TEST_F(ZaplatyTest, AReductionInZlotyIsTheSameForEveryOrderOfThePayments)
{
    historieWKazdejKolejnosci(1200, 5101);
}

// The rule alone on payments that the deletion of one row reduces: a payment reduced to nothing
// goes, and złoty of a currency quoted per 10, 100 or 10,000 units are rounded once, where the
// payment is reduced.
TEST_F(ZaplatyTest, AReductionRoundsOnceAndDeletesAPaymentReducedToNothing)
{
    struct Przypadek {
        const char* opis;
        const char* waluta;
        const char* kurs;
        const char* zaplacono;                                    // the deleted row's paid amount, in its currency
        std::vector<std::pair<const char*, const char*>> zaplaty; // amount, currency
        std::vector<UsuwanieZaplat::ZmianaZaplaty> zmiany;
    };
    const auto d = [](const char* t) { return *Dziesietna::zTekstu(t); };
    const Przypadek przypadki[] = {
        // 1182.26 HUF at 1.2345 per 100 are 14.5949997 zł: 30.00 zł keep 15.41
        {"HUF", "HUF", "1.2345", "1182.26", {{"30.00", ""}}, {{0, false, 1541, std::nullopt}}},
        // 11822.60 IDR at 3.4567 per 10,000 are 4.0867181... zł: 10.00 zł keep 5.91
        {"IDR", "IDR", "3.4567", "11822.60", {{"10.00", ""}}, {{0, false, 591, std::nullopt}}},
        // 118.23 DZS at 1.2345 per 10 are 14.5954935 zł: 20.00 zł keep 5.40
        {"DZS", "DZS", "1.2345", "118.23", {{"20.00", ""}}, {{0, false, 540, std::nullopt}}},
        // 10.01 euro at 4.3333 are 43.376333 zł: the 43.38 payment is reduced to nothing and goes
        {"EUR do zera", "EUR", "4.3333", "10.01", {{"43.38", ""}, {"86.67", ""}}, {{0, true, 0, std::nullopt}}},
        // the same in euro paid at another rate: 10.01 euro taken off 10.01 euro
        {"EUR w euro do zera",
         "EUR",
         "4.3333",
         "10.01",
         {{"10.01", "EUR"}, {"20.00", "EUR"}},
         {{0, true, 0, std::nullopt}}},
    };
    const KluczRozliczenia k{"LOS", "FV 1", sty2024, 2024};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::vector<UsuwanieZaplat::Zaplata> zaplaty;
        for (const auto& [kwota, waluta] : p.zaplaty)
            zaplaty.push_back({d(kwota), waluta, Dziesietna(), luty});
        const auto zmiany = UsuwanieZaplat::zmianyZaplat(k, p.waluta, d(p.zaplacono), d(p.kurs), zaplaty);
        ASSERT_EQ(zmiany.size(), p.zmiany.size());
        for (std::size_t i = 0; i < zmiany.size(); ++i) {
            EXPECT_EQ(zmiany[i].zaplata, p.zmiany[i].zaplata);
            EXPECT_EQ(zmiany[i].usun, p.zmiany[i].usun);
            EXPECT_EQ(zmiany[i].kwota, p.zmiany[i].kwota);
            EXPECT_EQ(zmiany[i].waluta, p.zmiany[i].waluta);
        }
    }
}

// Histories of rows in currencies quoted per 10, 100 and 10,000 units: the rule gives every order
// of the payments, for every row deleted, what the exact model gives (rounded once).
TEST_F(ZaplatyTest, AReductionInACurrencyOfManyUnitsIsTheModelsForEveryOrder)
{
    const unsigned ziarno = ziarnoTestu(5111);
    for (const auto& [waluta, jednostki] : {std::pair{"DZS", 10}, {"HUF", 100}, {"IDR", 10'000}}) {
        SCOPED_TRACE(waluta);
        historieWKazdejKolejnosci(powtorzeniaTestu(300), ziarno, waluta, jednostki);
    }
}

// The histories written as documents in two orders and deleted as the accounting deletion does
// it: the payments left and the paid amounts are the model's.
TEST_F(ZaplatyTest, AReductionOfWrittenPaymentsIsTheModels)
{
    // in parts, each in a data root of its own: the tables stay small
    for (unsigned czesc = 0; czesc < 20; ++czesc) {
        SCOPED_TRACE(czesc);
        PULAZBIOROW().zamknijWszystkie();
        KorzenRozliczen korzen;
        const auto dokumenty = dokumentyHistorii(50, 5102 + czesc);
        zapiszHistorie(korzen, dokumenty);
        usunHistorie(dokumenty);
        PULAZBIOROW().zamknijWszystkie();
    }
}

// The histories in forints and rupiahs written as documents and deleted as the accounting
// deletion does it: the payments left and the paid amounts are the model's.
TEST_F(ZaplatyTest, AReductionOfWrittenPaymentsInACurrencyOfManyUnitsIsTheModels)
{
    const unsigned ziarno = ziarnoTestu(5131);
    for (const auto& [waluta, jednostki] : {std::pair{"HUF", 100}, {"IDR", 10'000}}) {
        for (unsigned czesc = 0; czesc < 2; ++czesc) {
            SCOPED_TRACE(std::string(waluta) + " " + std::to_string(czesc) + ", ziarno " + std::to_string(ziarno));
            PULAZBIOROW().zamknijWszystkie();
            KorzenRozliczen korzen;
            const auto dokumenty = dokumentyHistorii(powtorzeniaTestu(25), ziarno + czesc, waluta, jednostki);
            zapiszHistorie(korzen, dokumenty);
            usunHistorie(dokumenty);
            PULAZBIOROW().zamknijWszystkie();
        }
    }
}

// Two recomputes of one document that see different rows, and a payment writer, side by side
// (a minute in a run of its own): none waits for another to the bound, nobody is told of another user.
TEST_F(ZaplatyTest, RecomputesOfOneDocumentNeverStallEachOther)
{
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    przeliczeniaObok(
        k, [] { PULAZBIOROW().zamknijWszystkie(); }, czasPrzeliczenObok(), std::chrono::milliseconds(10000));
}

// A recompute that cannot take the rows another program's recompute holds says so, blaming no
// user.
TEST_F(ZaplatyTest, ADocumentHeldByAnotherProgramsRecomputeBlamesNoUser)
{
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    przeliczenieTrzymanePrzezInne(k, [] { PULAZBIOROW().zamknijWszystkie(); });
}

// A user waiting for a row gets it before another program's recompute that meets the row free,
// for a recompute lets a waiting user in first.
TEST_F(ZaplatyTest, AUserWaitingForARowGetsItBeforeARecompute)
{
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    edycjaPrzedPrzeliczeniem(k, [] { PULAZBIOROW().zamknijWszystkie(); });
}

// A user who answered a refused lock and left the window open holds no recompute of that
// document up.
TEST_F(ZaplatyTest, AWindowLeftOpenAfterARefusalHoldsNoRecomputeUp)
{
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    przeliczenieObokOknaPoOdmowie(
        k, [] { PULAZBIOROW().zamknijWszystkie(); }, true);
}

// Another program's user reading the all-years run's closing message holds nobody's payment up.
TEST_F(ZaplatyTest, APaymentEnteredWhileAnotherProgramsRunTellsItsEndIsCountedAtOnce)
{
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    zaplataPrzyKomunikacieAktualizacji(k, [] { PULAZBIOROW().zamknijWszystkie(); });
}

// Deletions beside another program's all-years recompute run over and over (a minute in a run of
// its own): none is refused, each document goes with its payment.
TEST_F(ZaplatyTest, DeletionsBesideAnotherProgramsAllYearsRunAreNeverRefused)
{
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    usunieciaObokAktualizacjiWszystkich(
        k, [] { PULAZBIOROW().zamknijWszystkie(); }, czasPrzeliczenObok());
}

// A deletion waits for a row another program's recompute holds for a moment and deletes the
// document; held past the bound, the deletion is refused naming that program, not a user.
TEST_F(ZaplatyTest, ADeletionWaitsForAnotherProgramsRecomputeAndNamesIt)
{
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    usuniecieObokPrzeliczenia(k, [] { PULAZBIOROW().zamknijWszystkie(); });
}

// The markers' file made by another user, which this program may only read: another program's
// recompute is still told as such.
TEST_F(ZaplatyTest, ADocumentHeldByAnotherProgramsRecomputeBlamesNoUserWithAnotherUsersMarkerFile)
{
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    przeliczenieTrzymanePrzezInne(
        k, [] { PULAZBIOROW().zamknijWszystkie(); }, PlikZnakow::InnegoUzytkownika);
}

// A recompute given up on a row a user holds blames that user, even while another program's
// recompute of the document waits for the same row.
TEST_F(ZaplatyTest, ADocumentAUserHoldsBlamesTheUserWhileAnotherProgramWaitsForIt)
{
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    przeliczenieObokCzekajacego(k, [] { PULAZBIOROW().zamknijWszystkie(); });
}

TEST_F(ZaplatyTest, APaymentHeldElsewhereStopsTheDeletionAndTheUserIsTold)
{
    k.tabela("ZAPLATK", {zaplata("ABC", "FV 4", sty2024, luty, 10), zaplata("ABC", "FV 4", sty2024, luty, 10)});
    k.tabela("DZIENNIK", {wpis("ABC", "FV 4", sty2024, {{"WARTOSC_R", 20.0}, {"WARTOSC_Z", 20.0}})});
    // another workstation holds the second payment
    ASSERT_GT(OTWORZZBIOR(k.plik("ZAPLATK").string()), 0);
    const int obca = SELECT();
    biezacyObszar().idzDo(2);
    ASSERT_TRUE(RECLOCK());
    k.stanNa("DZIENNIK");
    {
        SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Zapłaty za dokument FV 4 nie zostały usunięte: są używane przez innego "
                               "użytkownika. Spróbuj ponownie później.");
        EXPECT_FALSE(FunkcjeRozliczenia::usunZaplateDoDokumentu(std::nullopt, true));
    }
    // none of them went: the free one neither
    EXPECT_EQ(zaplaty("FV 4"), (std::vector<double>{10, 10}));
    EXPECT_EQ(zaplacone("DZIENNIK", "FV 4"), std::vector<double>{20});
    DBSELECTAREA(obca);
    RECUNLOCK();
    PULAZBIOROW().zamknijWszystkie();
}

TEST_F(ZaplatyTest, PaymentsAreSpreadInTheDocumentsCurrency)
{
    struct Przypadek {
        const char* numer;
        std::vector<Wiersz> wiersze; // DZIENNIK rows: WARTOSC_R, WALUTA, KURS, ROZL_TYP
        std::vector<Wiersz> zaplaty; // KWOTA, WALUTA, KURS
        std::vector<double> zaplacone;
    };
    const auto w = [](double wartosc, Wiersz inne = {}) {
        inne.insert(inne.begin(), {"WARTOSC_R", wartosc});
        return inne;
    };
    const auto z = [](double kwota, const char* waluta = "", double kurs = 0) {
        return Wiersz{{"KWOTA", kwota}, {"WALUTA", waluta}, {"KURS", kurs}};
    };
    const Wiersz eur{{"WALUTA", "EUR"}, {"KURS", 4.0}};
    const std::vector<Przypadek> przypadki = {
        {"PLN 170", {w(100), w(50)}, {z(100), z(70)}, {120, 50}}, // the overpayment on the first row
        {"PLN 80", {w(100), w(50)}, {z(80)}, {80, 0}},
        {"PLN bez zapłat", {w(100), w(50, {{"WARTOSC_Z", 50.0}})}, {}, {0, 0}},
        {"PLN poza rozliczeniem", {w(100, {{"ROZL_TYP", 0}, {"WARTOSC_Z", 7.0}})}, {z(80)}, {7}},
        {"PLN ujemny", {w(-20), w(50)}, {z(10)}, {-20, 30}}, // the negative row widens what is spread
        // 10 EUR at 4.30 = 43.00 zł
        {"PLN za euro", {w(100)}, {z(10, "EUR", 4.3)}, {43}},
        // 200 zł / 4.00 = 50 EUR, plus 50 EUR
        {"EUR za złote i euro", {w(100, eur)}, {z(200), z(50, "EUR", 4.1)}, {100}},
        // 5000 HUF at 1.25 per 100 = 62.50 zł / 4.00 = 15.625 -> 15.63 EUR
        {"EUR za forinty", {w(100, eur)}, {z(5000, "HUF", 1.25)}, {15.63}},
        // 600 zł = 150 EUR: each row up to its value in euro, the rest on the first
        {"EUR nadpłata", {w(100, eur), w(20, eur)}, {z(600)}, {130, 20}},
    };
    std::vector<Wiersz> dziennik, platnosci;
    for (const auto& p : przypadki) {
        for (const auto& r : p.wiersze)
            dziennik.push_back(wpis("ABC", p.numer, sty2024, r));
        for (const auto& r : p.zaplaty)
            platnosci.push_back(zaplataZPol("ABC", p.numer, r));
    }
    k.tabela("DZIENNIK", dziennik);
    k.tabela("ZAPLATK", platnosci);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.numer);
        FunkcjeRozliczenia::aktualizujZaplacono("ABC", p.numer, sty2024, 2024);
        EXPECT_EQ(zaplacone("DZIENNIK", p.numer), p.zaplacone);
    }
}

TEST_F(ZaplatyTest, AllYearsAreRecomputedOnConfirmation)
{
    dwaLataZaplat(k);
    const Wartosc katalog = ZmiennePubliczne::pobierz("KatalogDanych");
    {
        SkryptowanyRozmowca r;
        r.oczekujPytania(pytanieAktualizacjiZaplat, false);
        EXPECT_FALSE(FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow());
    }
    EXPECT_EQ(zaplacone("DZIENNIK", "FV D", 2023), std::vector<double>{0});
    {
        SkryptowanyRozmowca r;
        r.oczekujPytania(pytanieAktualizacjiZaplat, true);
        r.oczekujPowiadomienia("Zakończono aktualizowanie wartości zapłaconych w dokumentach na podstawie zapłat");
        EXPECT_TRUE(FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow());
    }
    for (int rok : {2023, 2024}) {
        EXPECT_EQ(zaplacone("DZIENNIK", "FV D", rok), std::vector<double>{60}) << rok;
        EXPECT_EQ(zaplacone("WPISY", "FV W", rok), std::vector<double>{60}) << rok;
    }
    EXPECT_EQ(ZmiennePubliczne::pobierz("KatalogDanych"), katalog);
}

// The year's payments are its table's live rows: a deleted payment and another year's file
// count for nothing, whatever order the rows stand in.
TEST_F(ZaplatyTest, TheAllYearsRunCountsOnlyTheLivePaymentsOfTheYear)
{
    k.tabela("DZIENNIK", {wpis("ABC", "FV D", sty2024, {{"WARTOSC_R", 100.0}, {"WARTOSC_Z", 99.0}})});
    k.tabela("ZAPLATK", {zaplata("ABC", "FV D", sty2024, luty, 30), zaplata("ABC", "FV D", sty2024, sty2024, 20),
                         zaplata("ABC", "FV D", sty2024, sty2024, 7), zaplata("ABC", "FV D", sty2024, luty, 10)});
    k.tabela("DZIENNIK", {wpis("ABC", "FV D", sty2024, {{"ROK", 2023}, {"WARTOSC_R", 100.0}})}, 2023);
    k.tabela("ZAPLATK", {zaplata("ABC", "FV D", sty2024, sty2024, 50)}, 2023);
    ASSERT_TRUE(XQL("FROM ZAPLATK WHERE ROK={1} AND NUMER_DOK={2} AND KWOTA={3}", 2024, "FV D", 7));
    ASSERT_TRUE(XQLNEXT());
    ASSERT_TRUE(XQLDELETERECORD());
    XQLCLOSE();
    SkryptowanyRozmowca r;
    r.oczekujPytania(pytanieAktualizacjiZaplat, true);
    r.oczekujPowiadomienia("Zakończono aktualizowanie wartości zapłaconych w dokumentach na podstawie zapłat");
    EXPECT_TRUE(FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow());
    EXPECT_EQ(zaplacone("DZIENNIK", "FV D"), std::vector<double>{60});
    EXPECT_EQ(zaplacone("DZIENNIK", "FV D", 2023), std::vector<double>{50});
}

TEST_F(ZaplatyTest, ARecomputationBrokenOffMidwayRestoresTheDataFolder)
{
    dwaLataZaplat(k);
    // the older year's WPISY is damaged: 2024 is done, 2023 is not touched
    {
        std::ofstream zepsuty(k.plik("WPISY", 2023), std::ios::binary | std::ios::trunc);
        zepsuty << "to nie jest tabela";
    }
    const Wartosc katalog = ZmiennePubliczne::pobierz("KatalogDanych");
    {
        SkryptowanyRozmowca r;
        r.oczekujPytania(pytanieAktualizacjiZaplat, true);
        r.oczekujNiepowodzenia("Aktualizowanie wartości zapłaconych w dokumentach zostało przerwane: Plik bazy "
                               "danych \"" +
                               k.plik("WPISY", 2023).string() + "\" jest uszkodzony: plik jest krótszy niż nagłówek.");
        EXPECT_FALSE(FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow());
    }
    EXPECT_EQ(ZmiennePubliczne::pobierz("KatalogDanych"), katalog);
    EXPECT_EQ(zaplacone("DZIENNIK", "FV D", 2024), std::vector<double>{60});
    // a document spans both tables: a year whose WPISY cannot be read is left as it was
    EXPECT_EQ(zaplacone("DZIENNIK", "FV D", 2023), std::vector<double>{0});
}

// Another workstation holds FV D of 2024 (DZIENNIK record 1): the run waits for it; when it
// is let go meanwhile the row is written, when it is not the document is named and the run
// does not say it finished.
TEST_F(ZaplatyTest, ARowHeldByAnotherWorkstationIsWaitedForAndNamedWhenStillHeld)
{
    dwaLataZaplat(k);
    struct Czekanie {
        std::chrono::milliseconds bylo = FunkcjeRozliczenia::czekanieNaWiersz;
        ~Czekanie() { FunkcjeRozliczenia::czekanieNaWiersz = bylo; }
    } czekanie;
    PULAZBIOROW().zamknijWszystkie();
    {
        FunkcjeRozliczenia::czekanieNaWiersz = std::chrono::milliseconds(300);
        InneStanowisko inne(k.plik("DZIENNIK", 2024), 1);
        ASSERT_TRUE(inne.zablokowal());
        SkryptowanyRozmowca r;
        r.oczekujPytania(pytanieAktualizacjiZaplat, true);
        r.oczekujNiepowodzenia(aktualizacjaBezZajetego);
        EXPECT_FALSE(FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow());
    }
    EXPECT_EQ(zaplacone("DZIENNIK", "FV D", 2024), std::vector<double>{0});
    EXPECT_EQ(zaplacone("WPISY", "FV W", 2024), std::vector<double>{60});
    EXPECT_EQ(zaplacone("DZIENNIK", "FV D", 2023), std::vector<double>{60});

    FunkcjeRozliczenia::czekanieNaWiersz = std::chrono::milliseconds(20000);
    InneStanowisko inne(k.plik("DZIENNIK", 2024), 1);
    ASSERT_TRUE(inne.zablokowal());
    std::thread zwolnienie([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        inne.zakoncz();
    });
    {
        SkryptowanyRozmowca r;
        r.oczekujPytania(pytanieAktualizacjiZaplat, true);
        r.oczekujPowiadomienia("Zakończono aktualizowanie wartości zapłaconych w dokumentach na podstawie zapłat");
        EXPECT_TRUE(FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow());
    }
    zwolnienie.join();
    EXPECT_EQ(zaplacone("DZIENNIK", "FV D", 2024), std::vector<double>{60});
}

// A payment another user enters while the paid amounts are recomputed is in the amount
// written: the row is written from the payments read once it is locked, a renumbered row is
// left to its own document, and one document's recompute waits for its row.
TEST_F(ZaplatyTest, APaymentEnteredDuringTheRecomputationIsInThePaidAmount)
{
    dokumentyZmianWTrakcie(k);
    const auto przypadki = zmianyWTrakcie();
    const auto wyniki = wykonajZmianyWTrakcie(k, [] {});
    ASSERT_EQ(wyniki.size(), przypadki.size());
    for (std::size_t i = 0; i < przypadki.size(); ++i)
        EXPECT_EQ(wyniki[i], przypadki[i].wynik) << przypadki[i].opis;
}

// A row added to a document while the recompute waits for another row is found again under
// the locks: the payments are spread over it too, or the document is named when it is held.
TEST_F(ZaplatyTest, ARowAddedDuringTheRecomputationIsFoundAgainUnderTheLocks)
{
    const CzekanieNaWiersz czekanie(std::chrono::milliseconds(1000));
    dokumentyWierszaDodanego(k);
    wykonajWierszeDodane(k, [] {});
}

// A payment entered while another workstation recomputes every paid amount says so and is
// counted once the run ends; a run outlasting the wait leaves the document named, not "used".
// Rows another program appends while the all-years run holds the year's tables whole, in
// either order: no one waits for the other past the bound, nothing fails.
TEST_F(ZaplatyTest, AppendsAndTheAllYearsRunInEitherOrder)
{
    dokumentyPrzeplotow(k);
    wykonajPrzeploty(k, [] { PULAZBIOROW().zamknijWszystkie(); });
}

TEST_F(ZaplatyTest, APaymentEnteredDuringAnotherWorkstationsRecomputationIsCountedAfterIt)
{
    dokumentyZmianWTrakcie(k);
    struct Czekanie {
        std::chrono::milliseconds bylo = FunkcjeRozliczenia::czekanieNaAktualizacje;
        ~Czekanie() { FunkcjeRozliczenia::czekanieNaAktualizacje = bylo; }
    } czekanie;
    EXPECT_EQ(zaplataWTrakcieAktualizacji(
                  k, [] {}, true),
              85);
    FunkcjeRozliczenia::czekanieNaAktualizacje = std::chrono::milliseconds(200);
    EXPECT_EQ(zaplataWTrakcieAktualizacji(
                  k, [] {}, false),
              85);
}

// A payment entered while its document is held elsewhere cannot reach the paid amount; the
// document's deletion takes it all the same, so a new document of the same key starts unpaid.
TEST_F(ZaplatyTest, DeletingADocumentWithAStalePaidAmountLeavesNoPayment)
{
    const CzekanieNaWiersz czekanie(std::chrono::milliseconds(200));
    dokumentUsuwanyPoZaplacie(k);
    const auto [zostaje, nowy] = usuniecieZaplatyTrzymanego(k, [] {});
    EXPECT_TRUE(zostaje.empty());
    EXPECT_EQ(nowy, 0);
}

// Twenty rows, or the whole file, held by another workstation past the run's one bound on
// waiting: every document is named and the run says it did not finish, though the rows are
// let go soon after (each row waiting by itself would have reached them).
TEST_F(ZaplatyTest, HeldRowsShareOneBoundOnWaitingAndAreAllNamed)
{
    const CzekanieNaWiersz czekanie(std::chrono::milliseconds(300));
    dokumentyTrzymane(k);
    trzymaneDokumenty(k, [] {});
}

// By name no row is being deleted: on a document's only row the payments worth its paid
// amount go, as on a row with others beside it.
TEST_F(ZaplatyTest, DeletingByNameOnTheOnlyRowReducesThePayments)
{
    dokumentZmniejszanejZaplaty(k);
    const auto [odpowiedz, zostaje, zaplacono] = zaplatyZmniejszonePoNazwie();
    EXPECT_EQ(odpowiedz, Wartosc(true));
    EXPECT_EQ(zostaje, std::vector<double>{30});
    EXPECT_EQ(zaplacono, 30);
}

// A paid document's deletion killed at any step leaves it whole with every payment, or gone
// with all of them, once the next start has finished it; its neighbours never change.
TEST_F(ZaplatyTest, ADeletionKilledAnywhereLeavesTheDocumentWholeOrGoneWithItsPayments)
{
    dokumentUsuwanyZZaplatami(k);
    usunieciaZabite(
        k, [] { PULAZBIOROW().zamknijWszystkie(); }, 60, 20);
}

// While one program's user reads a deletion's question about its cash document, another
// program's deletion of an unrelated document goes through; then the first ends as answered.
TEST_F(ZaplatyTest, ADeletionsOpenQuestionHoldsNoOtherDeletionUp)
{
    dokumentUsuwanyZZaplatami(k);
    pytanieObokUsuwania(k, [] { PULAZBIOROW().zamknijWszystkie(); });
}

// Another program appends a payment to ZAPLATK and leaves its index files as they were; then this
// program writes a payment of another document (appends one, changes one, deletes one): the
// one-document recompute, the all-years recompute and the one-document recompute again each
// give the sum of the table's rows, as one without index files does.
TEST_F(ZaplatyTest, APaymentAppendedBesideTheIndexFilesCountsInEveryRecompute)
{
    namespace fs = std::filesystem;
    struct Zapis {
        const char* opis;
        std::function<void(ObszarRoboczy&)> zrob; // on ZAPLATK, the payment of ABC/FV 1 is record 14
    };
    const Zapis zapisy[] = {
        {"no write of this program", [](ObszarRoboczy&) {}},
        {"this program appends a payment of ABC/FV 1",
         [](ObszarRoboczy& o) { dopiszZaplateJak(o, 14, 5); }},
        {"this program changes the payment of ABC/FV 1",
         [](ObszarRoboczy& o) {
             o.idzDo(14);
             ASSERT_TRUE(RECLOCK());
             o.ustawPole("KWOTA", Wartosc(45));
             RECUNLOCK();
         }},
        {"this program deletes the payment of ABC/FV 1",
         [](ObszarRoboczy& o) {
             o.idzDo(14);
             ASSERT_TRUE(RECLOCK());
             o.usun();
             RECUNLOCK();
         }},
    };
    for (const Zapis& zapis : zapisy) {
        SCOPED_TRACE(zapis.opis);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        for (const char* tabela : {"ZAPLATK", "DZIENNIK", "KASA", "FIRMA"}) // the last case's rows go
            for (const auto& e : fs::directory_iterator(k.plik(tabela).parent_path()))
                if (e.path().stem().string().rfind(tabela, 0) == 0) fs::remove(e.path());
        dokumentUsuwanyZZaplatami(k);
        FunkcjeRozliczenia::aktualizujZaplacono("KLI", "FV 2", sty2024, 2024); // the index files made
        ASSERT_EQ(stanDokumentu("KLI", "FV 2").zaplacone, std::vector<double>{30});
        // A copy of a payment of KLI/FV 2 (record 11) put at the table's end by hand.
        dopiszJakInnyProgram(k.plik("ZAPLATK"), 11);
        ASSERT_GT(OTWORZZBIOR(k.plik("ZAPLATK").string()), 0);
        zapis.zrob(biezacyObszar());
        ZAMKNIJZBIOR();
        FunkcjeRozliczenia::aktualizujZaplacono("ABC", "FV 1", sty2024, 2024);
        ASSERT_EQ(stanDokumentu("KLI", "FV 2").zaplaty, (std::vector<double>{10, 10, 10, 10}));
        FunkcjeRozliczenia::aktualizujZaplacono("KLI", "FV 2", sty2024, 2024);
        EXPECT_EQ(stanDokumentu("KLI", "FV 2").zaplacone, std::vector<double>{40}) << "one document";
        {
            SkryptowanyRozmowca r;
            r.oczekujPytania(pytanieAktualizacjiZaplat, true);
            r.oczekujPowiadomienia("Zakończono aktualizowanie wartości zapłaconych w dokumentach na podstawie zapłat");
            EXPECT_TRUE(FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow());
        }
        EXPECT_EQ(stanDokumentu("KLI", "FV 2").zaplacone, std::vector<double>{40}) << "all years";
        FunkcjeRozliczenia::aktualizujZaplacono("KLI", "FV 2", sty2024, 2024);
        EXPECT_EQ(stanDokumentu("KLI", "FV 2").zaplacone, std::vector<double>{40}) << "one document again";
        EXPECT_EQ(FunkcjeRozliczenia::zaplaconoZaDokument({"KLI", "FV 2", sty2024, 2024}), Dziesietna::zLiczby(40));
        const double abc = std::string(zapis.opis).find("appends") != std::string::npos   ? 55
                           : std::string(zapis.opis).find("changes") != std::string::npos ? 45
                           : std::string(zapis.opis).find("deletes") != std::string::npos ? 0
                                                                                          : 50;
        EXPECT_EQ(stanDokumentu("ABC", "FV 1").zaplacone, std::vector<double>{abc});
    }
}

// Another program appends a row of KLI/FV 2 to DZIENNIK and leaves its index files; then this
// program appends a row of another document there: the value to settle of KLI/FV 2 is its rows'
// sum, each time it is asked.
TEST_F(ZaplatyTest, ADocumentsRowAppendedBesideTheIndexFilesCountsAfterThisProgramsAppend)
{
    dokumentUsuwanyZZaplatami(k);
    const KluczRozliczenia fv2{"KLI", "FV 2", sty2024, 2024};
    ASSERT_EQ(FunkcjeRozliczenia::wartoscRozrachunkuDokumentu(fv2), Dziesietna::zLiczby(100)); // the index files made
    dopiszJakInnyProgram(k.plik("DZIENNIK"), 2);
    EXPECT_EQ(FunkcjeRozliczenia::wartoscRozrachunkuDokumentu(fv2), Dziesietna::zLiczby(200)) << "before";
    k.tabela("DZIENNIK", {wpis("ABC", "FV 9", sty2024, {{"WARTOSC_R", 10.0}})});
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(FunkcjeRozliczenia::wartoscRozrachunkuDokumentu(fv2), Dziesietna::zLiczby(200)) << "after " << i;
    EXPECT_EQ(FunkcjeRozliczenia::wartoscRozrachunkuDokumentu({"ABC", "FV 9", sty2024, 2024}), Dziesietna::zLiczby(10));
}

// Another program moves a payment to another document in place (the row of ABC/FV 1 becomes one
// of KLI/FV 2, the count unchanged) and leaves the index files; the tables stay open in this
// program or are opened anew, and this program writes a payment of KLI/FV 1 (appends, changes,
// deletes one) or none: every recompute gives the sums of the table's rows.
TEST_F(ZaplatyTest, APaymentMovedInPlaceByAnotherProgramCountsInEveryRecompute)
{
    namespace fs = std::filesystem;
    struct Zapis {
        const char* opis;
        double kli1;                              // KLI/FV 1's paid amount after it
        std::function<void(ObszarRoboczy&)> zrob; // on ZAPLATK, the payments of KLI/FV 1 are records 1-10
    };
    const Zapis zapisy[] = {
        {"no write of this program", 100, [](ObszarRoboczy&) {}},
        {"this program appends a payment of KLI/FV 1", 105,
         [](ObszarRoboczy& o) { dopiszZaplateJak(o, 1, 5); }},
        {"this program changes a payment of KLI/FV 1", 95,
         [](ObszarRoboczy& o) {
             o.idzDo(1);
             ASSERT_TRUE(RECLOCK());
             o.ustawPole("KWOTA", Wartosc(5));
             RECUNLOCK();
         }},
        {"this program deletes a payment of KLI/FV 1", 90,
         [](ObszarRoboczy& o) {
             o.idzDo(1);
             ASSERT_TRUE(RECLOCK());
             o.usun();
             RECUNLOCK();
         }},
    };
    for (const bool zamknieta : {false, true})
        for (const Zapis& zapis : zapisy) {
            SCOPED_TRACE(std::string(zapis.opis) + (zamknieta ? ", the table closed meanwhile" : ""));
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            for (const char* tabela : {"ZAPLATK", "DZIENNIK", "KASA", "FIRMA"})
                for (const auto& e : fs::directory_iterator(k.plik(tabela).parent_path()))
                    if (e.path().stem().string().rfind(tabela, 0) == 0) fs::remove(e.path());
            dokumentUsuwanyZZaplatami(k);
            for (const char* numer : {"FV 1", "FV 2"}) // the index files made, the tables kept open
                FunkcjeRozliczenia::aktualizujZaplacono("KLI", numer, sty2024, 2024);
            FunkcjeRozliczenia::aktualizujZaplacono("ABC", "FV 1", sty2024, 2024);
            ASSERT_EQ(stanDokumentu("KLI", "FV 2").zaplacone, std::vector<double>{30});
            ASSERT_GT(OTWORZZBIOR(k.plik("ZAPLATK").string()), 0);
            if (zamknieta) {
                ZAMKNIJZBIOR();
                PULAZBIOROW().zamknijWszystkie();
                TabelaDbf::zamknijNieuzywane();
            }
            // The payment of ABC/FV 1 (record 14) becomes a copy of one of KLI/FV 2 (record 11).
            testy::nadpiszJakInnyProgram(k.plik("ZAPLATK"), 14, 11);
            if (zamknieta) {
                ASSERT_GT(OTWORZZBIOR(k.plik("ZAPLATK").string()), 0);
            }
            zapis.zrob(biezacyObszar());
            ZAMKNIJZBIOR();
            FunkcjeRozliczenia::aktualizujZaplacono("KLI", "FV 1", sty2024, 2024);
            EXPECT_EQ(stanDokumentu("KLI", "FV 1").zaplacone, std::vector<double>{zapis.kli1});
            ASSERT_EQ(stanDokumentu("KLI", "FV 2").zaplaty, (std::vector<double>{10, 10, 10, 10}));
            FunkcjeRozliczenia::aktualizujZaplacono("KLI", "FV 2", sty2024, 2024);
            EXPECT_EQ(stanDokumentu("KLI", "FV 2").zaplacone, std::vector<double>{40}) << "one document";
            FunkcjeRozliczenia::aktualizujZaplacono("ABC", "FV 1", sty2024, 2024);
            EXPECT_EQ(stanDokumentu("ABC", "FV 1").zaplacone, std::vector<double>{0}) << "the one it left";
            {
                SkryptowanyRozmowca r;
                r.oczekujPytania(pytanieAktualizacjiZaplat, true);
                r.oczekujPowiadomienia(
                    "Zakończono aktualizowanie wartości zapłaconych w dokumentach na podstawie zapłat");
                EXPECT_TRUE(FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow());
            }
            FunkcjeRozliczenia::aktualizujZaplacono("KLI", "FV 2", sty2024, 2024);
            EXPECT_EQ(stanDokumentu("KLI", "FV 2").zaplacone, std::vector<double>{40}) << "one document again";
            EXPECT_EQ(FunkcjeRozliczenia::zaplaconoZaDokument({"KLI", "FV 2", sty2024, 2024}), Dziesietna::zLiczby(40));
            EXPECT_EQ(FunkcjeRozliczenia::zaplaconoZaDokument({"ABC", "FV 1", sty2024, 2024}), Dziesietna::zLiczby(0));
        }
}

// Another program moves a row of ABC/FV 1 in DZIENNIK to KLI/FV 2 in place and leaves its index
// files; then this program appends a row of another document there: the values to settle of both
// documents are their rows' sums, each time they are asked.
TEST_F(ZaplatyTest, ADocumentsRowMovedInPlaceByAnotherProgramCountsAfterThisProgramsAppend)
{
    dokumentUsuwanyZZaplatami(k);
    const KluczRozliczenia fv2{"KLI", "FV 2", sty2024, 2024}, abc{"ABC", "FV 1", sty2024, 2024};
    ASSERT_EQ(FunkcjeRozliczenia::wartoscRozrachunkuDokumentu(fv2), Dziesietna::zLiczby(100)); // the index files made
    ASSERT_EQ(FunkcjeRozliczenia::wartoscRozrachunkuDokumentu(abc), Dziesietna::zLiczby(100));
    testy::nadpiszJakInnyProgram(k.plik("DZIENNIK"), 3, 2);
    EXPECT_EQ(FunkcjeRozliczenia::wartoscRozrachunkuDokumentu(fv2), Dziesietna::zLiczby(200)) << "before";
    k.tabela("DZIENNIK", {wpis("ABC", "FV 9", sty2024, {{"WARTOSC_R", 10.0}})});
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(FunkcjeRozliczenia::wartoscRozrachunkuDokumentu(fv2), Dziesietna::zLiczby(200)) << "after " << i;
        EXPECT_EQ(FunkcjeRozliczenia::wartoscRozrachunkuDokumentu(abc), Dziesietna::zLiczby(0)) << "after " << i;
    }
    // Moved again, to KLI/FV 1, while this program keeps the table open.
    testy::nadpiszJakInnyProgram(k.plik("DZIENNIK"), 3, 1);
    EXPECT_EQ(FunkcjeRozliczenia::wartoscRozrachunkuDokumentu(fv2), Dziesietna::zLiczby(100)) << "moved on";
}

// A deletion killed at each step in a company whose data lost its valid NIP: the marker proves
// nothing then and is set aside, changing nothing, and the user is told what the killed run did
// to the document's payments (as many as are gone), never that none was deleted.
TEST_F(ZaplatyTest, ASetAsideDeletionSaysWhatTheKilledRunDeleted)
{
    dokumentUsuwanyZZaplatami(k);
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    const auto nipFirmy = [&](const char* nip) {
        PULAZBIOROW().zamknijWszystkie();
        ASSERT_GT(OTWORZZBIOR(k.plik("FIRMA").string(), Wartosc(0), false), 0);
        ASSERT_TRUE(RECLOCK());
        biezacyObszar().ustawPole("NIP", Wartosc(nip));
        RECUNLOCK();
        ZAMKNIJZBIOR();
    };
    const int kroki = usunWDziecku(k, 0);
    ASSERT_GT(kroki, 10);
    int powiedziane = 0, zCzescia = 0;
    for (int zabij = 1; zabij <= kroki; ++zabij) {
        SCOPED_TRACE("zabity w kroku " + std::to_string(zabij));
        PULAZBIOROW().zamknijWszystkie();
        odtworzUsuwany(k);
        nipFirmy("774-000-14-54");
        EXPECT_EQ(usunWDziecku(k, zabij), -1);
        PULAZBIOROW().zamknijWszystkie();
        nipFirmy("");
        const StanDokumentu przed = stanDokumentu("KLI", "FV 1");
        ZapisujeKomunikaty komunikaty;
        podstawy::FunkcjeKsiegowe::dokonczPrzerwaneUsuwanie();
        EXPECT_EQ(stanDokumentu("KLI", "FV 1"), przed) << "nothing changed";
        for (const Komunikat& m : komunikaty.pokazane) {
            if (m.tekst.find("Nie dokończono przerwanego usuwania") == std::string::npos) continue;
            ++powiedziane;
            const std::size_t usuniete = 10 - przed.zaplaty.size();
            if (usuniete == 0) {
                EXPECT_NE(m.tekst.find("Nie usunięto żadnej zapłaty (przerwane usuwanie nie zmieniło żadnej z 10)"),
                          std::string::npos)
                    << m.tekst;
            } else {
                ++zCzescia;
                EXPECT_EQ(m.tekst.find("Nie usunięto żadnej zapłaty"), std::string::npos) << m.tekst;
                EXPECT_NE(m.tekst.find("Przerwane usuwanie zdążyło usunąć lub zmienić " + std::to_string(usuniete) +
                                       " z 10 zapłat dokumentu; teraz nie zmieniono żadnej"),
                          std::string::npos)
                    << m.tekst;
            }
        }
        for (const auto& p : odlozoneZnaczniki())
            std::filesystem::remove(p);
    }
    EXPECT_GT(powiedziane, 0);
    EXPECT_GT(zCzescia, 0) << "some kill fell between the payments";
}

// What the next start meets after a deletion killed once the row had gone (its payments all
// there, its cash document too): a marker it cannot read is set aside and told, and holds up no
// later deletion; a payment held by another workstation
// keeps the marker for the next time; a payment changed since is left and named, the others go.
TEST_F(ZaplatyTest, AnInterruptedDeletionIsFinishedOnlyWhereItCanBeProved)
{
    namespace fs = std::filesystem;
    dokumentUsuwanyZZaplatami(k);
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    const fs::path znacznik = FunkcjeKsiegowe::plikPrzerwanegoUsuwania();
    const std::string dokonczono = "Dokończono przerwane usuwanie dokumentu FV 1 (KLI)";
    // killed at the step after the row's deletion
    const auto zabity = [&] {
        PULAZBIOROW().zamknijWszystkie();
        odtworzUsuwany(k);
        PULAZBIOROW().zamknijWszystkie();
        ASSERT_EQ(usunWDziecku(k, 3), -1);
        ASSERT_TRUE(fs::exists(znacznik));
        ASSERT_TRUE(stanDokumentu("KLI", "FV 1").zaplacone.empty());
        ASSERT_EQ(stanDokumentu("KLI", "FV 1").zaplaty.size(), 10u);
    };

    zabity();
    std::string tresc;
    {
        std::ifstream f(znacznik, std::ios::binary);
        tresc.assign(std::istreambuf_iterator<char>(f), {});
    }
    {
        std::ofstream f(znacznik, std::ios::binary | std::ios::trunc);
        f << tresc.substr(0, tresc.size() / 2); // cut short
    }
    int odlozone = 0;
    const auto nieczytelny = [&] {
        ++odlozone;
        return "Nie można odczytać znacznika przerwanego usuwania dokumentu (plik \"" + znacznik.string() +
               "\"), więc nie wiadomo, którego dokumentu dotyczy ani czy jego wiersz został usunięty. Nie usunięto "
               "żadnej zapłaty; znacznik przeniesiono do pliku \"" +
               (znacznik.parent_path() / ("UsuwanieDokumentu.odlozony-" + std::to_string(odlozone) + ".jrn")).string() +
               "\". Sprawdź dokument i jego zapłaty.";
    };
    {
        SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(nieczytelny());
        EXPECT_TRUE(FunkcjeKsiegowe::dokonczPrzerwaneUsuwanie());
    }
    EXPECT_FALSE(fs::exists(znacznik));
    EXPECT_EQ(odlozoneZnaczniki().size(), 1u);
    EXPECT_EQ(stanDokumentu("KLI", "FV 1").zaplaty.size(), 10u);
    // nor is one whose year or day does not fit an int
    for (const auto& [wzor, na] : {std::pair{"\nrok=[0-9]+\n", "\nrok=4294967295\n"},
                                   {"\nrok=[0-9]+\n", "\nrok=2147483648\n"},
                                   {"\ndata=[0-9]+\n", "\ndata=4294967295\n"}}) {
        SCOPED_TRACE(na);
        const std::string zly = std::regex_replace(tresc, std::regex(wzor), na);
        ASSERT_NE(zly, tresc);
        {
            std::ofstream f(znacznik, std::ios::binary | std::ios::trunc);
            f << zly;
        }
        SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(nieczytelny());
        EXPECT_TRUE(FunkcjeKsiegowe::dokonczPrzerwaneUsuwanie());
        EXPECT_FALSE(fs::exists(znacznik));
        EXPECT_EQ(stanDokumentu("KLI", "FV 1").zaplaty.size(), 10u);
    }
    // nor does one hold up the next deletion: it is set aside first, and the document goes
    const auto naDokumencie = [&](const char* skrot, const char* numer) {
        ASSERT_TRUE(XQL("FROM DZIENNIK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", 2024, skrot, numer));
        ASSERT_TRUE(XQLNEXT());
        const double rekord = XQLRECNO();
        XQLCLOSE();
        ASSERT_GT(OTWORZZBIOR(k.plik("DZIENNIK").string(), Wartosc(0), false), 0);
        XQLDBGOTO(rekord);
    };
    for (const auto& [opis, zly] :
         {std::pair<const char*, std::string>{"CR LF", std::regex_replace(tresc, std::regex("\n"), "\r\n")},
          {"nieznana wersja", std::regex_replace(tresc, std::regex("\nwersja=[0-9]+\n"), "\nwersja=9\n")}}) {
        SCOPED_TRACE(opis);
        ASSERT_NE(zly, tresc);
        {
            std::ofstream f(znacznik, std::ios::binary | std::ios::trunc);
            f << zly;
        }
        EXPECT_EQ(stanDokumentu("KLI", "FV 1").zaplaty.size(), 10u);
        naDokumencie("KLI", "FV 2");
        {
            SkryptowanyRozmowca r;
            r.oczekujNiepowodzenia(nieczytelny());
            EXPECT_TRUE(FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK", false, false));
        }
        ZAMKNIJZBIOR();
        EXPECT_FALSE(fs::exists(znacznik));
        EXPECT_EQ(stanDokumentu("KLI", "FV 2"), StanDokumentu{});
        EXPECT_EQ(stanDokumentu("KLI", "FV 1").zaplaty.size(), 10u);
        // KLI/FV 2 made whole again for what follows
        PULAZBIOROW().zamknijWszystkie();
        k.tabela("DZIENNIK", {wpis("KLI", "FV 2", sty2024, {{"WARTOSC_R", 100.0}, {"WARTOSC_Z", 30.0}})});
        k.tabela("ZAPLATK", {zaplata("KLI", "FV 2", sty2024, sty2024, 10), zaplata("KLI", "FV 2", sty2024, sty2024, 10),
                             zaplata("KLI", "FV 2", sty2024, sty2024, 10)});
        PULAZBIOROW().zamknijWszystkie();
    }
    EXPECT_EQ(odlozoneZnaczniki().size(), static_cast<std::size_t>(odlozone));
    {
        std::ofstream f(znacznik, std::ios::binary | std::ios::trunc);
        f << tresc;
    }
    // the first payment (ZAPLATK record 1) held elsewhere: nothing changes, the marker stays
    PULAZBIOROW().zamknijWszystkie();
    {
        InneStanowisko inne(k.plik("ZAPLATK"), 15);
        ASSERT_TRUE(inne.zablokowal());
        SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie udało się dokończyć przerwanego usuwania dokumentu FV 1 (KLI): jego zapłaty są "
                               "używane przez innego użytkownika. Usuwanie zostanie dokończone przy następnym "
                               "uruchomieniu programu.");
        EXPECT_TRUE(FunkcjeKsiegowe::dokonczPrzerwaneUsuwanie());
    }
    EXPECT_TRUE(fs::exists(znacznik));
    EXPECT_EQ(stanDokumentu("KLI", "FV 1").zaplaty.size(), 10u);
    // let go, one payment changed meanwhile: it stays, the other nine go
    ASSERT_TRUE(XQL("FROM ZAPLATK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", 2024, "KLI", "FV 1"));
    ASSERT_TRUE(XQLNEXT());
    ASSERT_TRUE(RECLOCK());
    biezacyObszar().ustawPole("KWOTA", 15.0);
    RECUNLOCK();
    XQLCLOSE();
    {
        SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(dokonczono + ", ale zapłat zmienionych po przerwaniu (1) nie usunięto. Sprawdź "
                                            "zapłaty dokumentu.");
        EXPECT_TRUE(FunkcjeKsiegowe::dokonczPrzerwaneUsuwanie());
    }
    EXPECT_FALSE(fs::exists(znacznik));
    EXPECT_EQ(stanDokumentu("KLI", "FV 1").zaplaty, std::vector<double>{15});
    EXPECT_FALSE(FunkcjeKsiegowe::dokonczPrzerwaneUsuwanie());

    // the next deletion finishes one left before it (here: the row gone, all ten payments left)
    zabity();
    naDokumencie("KLI", "FV 2");
    {
        SkryptowanyRozmowca r;
        r.oczekujPowiadomienia(dokonczono + ": usunięto jego pozostałe zapłaty.");
        EXPECT_TRUE(FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK", false, false));
    }
    EXPECT_FALSE(fs::exists(znacznik));
    // (the cash document, asked about after the payments, was not reached by the killed run)
    EXPECT_EQ(stanDokumentu("KLI", "FV 1"), (StanDokumentu{{}, {}, 1}));
    EXPECT_EQ(stanDokumentu("KLI", "FV 2"), StanDokumentu{});
}

// A marker that names another table, another document's record, a record past the end or
// another year: the document it points at stands whole with every payment, and the user is told.
TEST_F(ZaplatyTest, AMarkerThatDoesNotProveItsDocumentGoneDeletesNothing)
{
    dokumentUsuwanyZZaplatami(k);
    firmaRoku(k, "774-000-14-54", "FIRMA A");
    rok2023(k);
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    atakiNaZnacznik(
        k, [] { PULAZBIOROW().zamknijWszystkie(); }, true);
}

// The marker of company A, where the row had gone, copied into company B, where the document
// stands: B keeps every payment and its paid amount, and the user is told.
TEST_F(ZaplatyTest, AMarkerCopiedFromAnotherCompanyDeletesNothing)
{
    dokumentUsuwanyZZaplatami(k);
    firmaRoku(k, "774-000-14-54", "FIRMA A");
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    const std::string zFirmyA = znacznikZabitego(k, 3, [] { PULAZBIOROW().zamknijWszystkie(); });
    PULAZBIOROW().zamknijWszystkie();
    KorzenRozliczen b;
    dokumentUsuwanyZZaplatami(b);
    firmaRoku(b, "123-456-32-18", "FIRMA B");
    SekcjaSieciowa::ustawKatalog(b.korzen().string());
    polozZnacznik(zFirmyA);
    const PoStarcie p = nastepnyStart();
    EXPECT_EQ(stanDokumentu("KLI", "FV 1"), calyUsuwany);
    EXPECT_TRUE(p.powiedzial()) << p.teksty();
    EXPECT_TRUE(p.znacznik || p.odlozone == 1) << p.teksty();
    bezZnacznikow();
}

// The deletion of a document's one row of two, killed once the row had gone: its payments go,
// the other row keeps its own; counted without that row, the marker proves nothing.
TEST_F(ZaplatyTest, AnInterruptedDeletionOfOneRowLeavesTheOthersWithTheirPayments)
{
    dokumentUsuwanyZZaplatami(k);
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    inneWierszeZostaja(k, [] { PULAZBIOROW().zamknijWszystkie(); });
}

// A row changed, moved to another document or standing otherwise in a copy of the company is
// no proof that the row a killed deletion names is gone; of two identical rows, one gone is.
TEST_F(ZaplatyTest, AMarkerProvesItsRowByWhatItHeldAndHowManyRowsHeldIt)
{
    dokumentUsuwanyZZaplatami(k);
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    zmianyPoPrzerwaniu(
        k, [] { PULAZBIOROW().zamknijWszystkie(); }, 3);
}

// A marker that cannot be read is set aside and told; it holds up no later deletion.
TEST_F(ZaplatyTest, AnUnreadableMarkerIsSetAsideAndALaterDeletionGoesOn)
{
    dokumentUsuwanyZZaplatami(k);
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    nieczytelneZnaczniki(k, [] { PULAZBIOROW().zamknijWszystkie(); });
}

// A row of 2023 kept in 2024's table: the next start would look for it in 2023's and could never
// prove it gone, so it is not deleted, nor are its payments.
TEST_F(ZaplatyTest, ARowItsYearsTableDoesNotHoldIsNotDeleted)
{
    k.tabela("DZIENNIK", {wpis("ZLY", "FV 9", sty2024, {{"ROK", 2023}, {"WARTOSC_R", 50.0}, {"WARTOSC_Z", 50.0}})});
    k.tabela("DZIENNIK", {}, 2023);
    k.tabela("ZAPLATK", {zaplata("ZLY", "FV 9", sty2024, sty2024, 50)}, 2023);
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    k.stanNa("DZIENNIK");
    {
        SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Dokument FV 9 nie został usunięty: jego wiersza nie można odnaleźć w tabeli DZIENNIK "
                               "ani WPISY roku 2023 po kontrahencie, numerze i dacie, więc przerwanego usuwania nie "
                               "dałoby się dokończyć.");
        EXPECT_FALSE(FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK", false, false));
    }
    EXPECT_FALSE(std::filesystem::exists(FunkcjeKsiegowe::plikPrzerwanegoUsuwania()));
    EXPECT_EQ(zaplaty("FV 9", 2023), std::vector<double>{50});
    PULAZBIOROW().zamknijWszystkie();
    ObszarRoboczy& d = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(k.plik("DZIENNIK")));
    EXPECT_EQ(d.liczbaZywychRekordow(), 1u);
    PULAZBIOROW().zamknijWszystkie();
}

// Every field of a marker damaged, and the file itself: nothing but what it proves is deleted.
TEST_F(ZaplatyTest, EveryDamageOfAMarkerDeletesOnlyWhatItProves)
{
    dokumentUsuwanyZZaplatami(k);
    firmaRoku(k, "774-000-14-54", "FIRMA A");
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    uszkodzoneZnaczniki(k, [] { PULAZBIOROW().zamknijWszystkie(); });
}

// The finishing of a deletion killed at any of its own steps is finished by the next start.
TEST_F(ZaplatyTest, AFinishingKilledAtAnyStepIsFinishedAtTheNextStart)
{
    dokumentUsuwanyZZaplatami(k);
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    dokonczeniaZabite(k, [] { PULAZBIOROW().zamknijWszystkie(); });
}

// A marker the earlier version of the program left (the row's table file and record number):
// whether its row is gone cannot be proved, so nothing is deleted; it is kept aside and told.
TEST_F(ZaplatyTest, AMarkerOfTheEarlierVersionIsKeptAsideAndTold)
{
    dokumentUsuwanyZZaplatami(k);
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    const std::string nowy = znacznikZabitego(k, 3, [] { PULAZBIOROW().zamknijWszystkie(); });
    std::string stary = "[UsuwanieDokumentu]\ntabela=" + naHex(k.plik("DZIENNIK").string()) + "\nrekord=1\nrok=2024" +
                        "\nnazwa=" + naHex("KLI") + "\nnumer=" + naHex("FV 1") +
                        "\ndata=" + std::to_string(sty2024.numerDnia()) + "\n";
    const std::regex zaplataZnacznika("(^|\n)(zaplata=[^\n]*\n)");
    for (std::sregex_iterator it(nowy.begin(), nowy.end(), zaplataZnacznika), koniec; it != koniec; ++it)
        stary += (*it)[2].str();
    polozZnacznik(stary + "koniec=1\n");
    const PoStarcie p = nastepnyStart();
    EXPECT_EQ(stanDokumentu("KLI", "FV 1").zaplaty, std::vector<double>(10, 10.0));
    EXPECT_TRUE(p.powiedzial()) << p.teksty();
    EXPECT_FALSE(p.znacznik);
    EXPECT_EQ(p.odlozone, 1u);
    bezZnacznikow();
}

// The finishing of a killed deletion never waits for another workstation's all-years run
// (it holds the deletion's section, at start-up too): that run counts the document.
TEST_F(ZaplatyTest, AnInterruptedDeletionIsFinishedWithoutWaitingForAnotherWorkstationsRun)
{
    namespace fs = std::filesystem;
    dokumentUsuwanyZZaplatami(k);
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    struct Czekanie {
        std::chrono::milliseconds bylo = FunkcjeRozliczenia::czekanieNaAktualizacje;
        ~Czekanie() { FunkcjeRozliczenia::czekanieNaAktualizacje = bylo; }
    } czekanie;
    FunkcjeRozliczenia::czekanieNaAktualizacje = std::chrono::milliseconds(300);
    PULAZBIOROW().zamknijWszystkie();
    odtworzUsuwany(k);
    PULAZBIOROW().zamknijWszystkie();
    ASSERT_EQ(usunWDziecku(k, 3), -1);
    ASSERT_TRUE(fs::exists(FunkcjeKsiegowe::plikPrzerwanegoUsuwania()));
    PULAZBIOROW().zamknijWszystkie();
    InnyProces inne([] { return SekcjaSieciowa::wejdz(FunkcjeRozliczenia::sekcjaAktualizacjiZaplat); });
    ASSERT_TRUE(inne.zajal());
    {
        SkryptowanyRozmowca r;
        r.oczekujPowiadomienia("Trwa aktualizowanie wartości zapłaconych dokumentów na innym stanowisku. Wartość "
                               "zapłacona dokumentu FV 1 (KLI) zostanie uwzględniona w tym aktualizowaniu.");
        r.oczekujPowiadomienia("Dokończono przerwane usuwanie dokumentu FV 1 (KLI): usunięto jego pozostałe zapłaty.");
        EXPECT_TRUE(FunkcjeKsiegowe::dokonczPrzerwaneUsuwanie());
    }
    inne.zakoncz();
    EXPECT_FALSE(fs::exists(FunkcjeKsiegowe::plikPrzerwanegoUsuwania()));
    EXPECT_TRUE(stanDokumentu("KLI", "FV 1").zaplaty.empty());
}

TEST_F(ZaplatyTest, ByName)
{
    FunkcjeRozliczenia::zarejestrujKlase();
    k.tabela("DZIENNIK", {wpis("ABC", "FV 5", sty2024, {{"WARTOSC_R", 100.0}, {"WARTOSC_Z", 30.0}})});
    k.stanNa("DZIENNIK");
    auto& r = RejestrKlas::instancja();
    // 50 to spread over a row worth 100: all of it taken, nothing left
    EXPECT_EQ(r.wywolaj("FunkcjeRozliczenia", "aktualizujZaplaconoDlaDokumentu", std::vector<Wartosc>{Wartosc(50.0)})
                  .jakoLiczba(),
              0);
    EXPECT_EQ(biezacyObszar().pole("WARTOSC_Z").jakoLiczba(), 50);
    EXPECT_EQ(r.wywolaj("FunkcjeRozliczenia", "nadplataDlaDokumentu", std::vector<Wartosc>{Wartosc(5.0)}).jakoLiczba(),
              0);
    EXPECT_EQ(biezacyObszar().pole("WARTOSC_Z").jakoLiczba(), 55);
    r.wywolaj("FunkcjeRozliczenia", "wprowadzZaplateDoDokumentu");
    EXPECT_EQ(zaplaty("FV 5"), std::vector<double>{55});
    k.stanNa("DZIENNIK");
    EXPECT_EQ(r.wywolaj("FunkcjeRozliczenia", "usunZaplateDoDokumentu"), Wartosc(true));
    EXPECT_TRUE(zaplaty("FV 5").empty());
    PULAZBIOROW().zamknijWszystkie();
}

} // namespace testy_zaplaty
