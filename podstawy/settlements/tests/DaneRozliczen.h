#pragma once
// Fixtures of the settlement tests: a temporary data root with the catalogue's accounting,
// payment and warehouse tables, the currencies EUR (one unit per rate), HUF (a hundred
// units per rate), IDR (ten thousand) and DZS (ten), short builders of accounting rows, payments and headers, and
// documents whose payments in several currencies go with them.

#include "settlements/FunkcjeRozliczenia.h"
#include "vat/Waluta.h"

#include "DokumentyMagazynu.h"

#include "InneStanowisko.h"
#include "Katalog.h"
#include "RejestrKlas.h"
#include "SekcjaSieciowa.h"
#include "SilnikXql.h"
#include "SkryptowanyRozmowca.h"
#include "TabelaDbf.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <random>
#include <thread>
#include <tuple>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace jx::testy {

inline const Data sty2024(2024, 1, 15);

// An accounting row of the document (short name, number, date) of 2024.
inline Wiersz wpis(const char* skrot, const char* numer, Data data, Wiersz pola)
{
    Wiersz w{{"ROK", 2024}, {"NAZWA_SKR", skrot}, {"NUMER_DOK", numer}, {"DATA", data}, {"ROZL_TYP", 1}};
    w.insert(w.end(), pola.begin(), pola.end());
    return w;
}

inline Wiersz zaplata(const char* skrot, const char* numer, Data dataDok, Data data, double kwota,
                      const char* waluta = "", double kurs = 0)
{
    return {{"NAZWA_SKR", skrot}, {"NUMER_DOK", numer}, {"DATA_DOK", dataDok}, {"DATA", data},
            {"KWOTA", kwota},     {"WALUTA", waluta},   {"KURS", kurs}};
}

// A payment of 1 February 2024 for the document of 15 January 2024, its KWOTA, WALUTA and
// KURS as the fields give them.
inline Wiersz zaplataZPol(const char* skrot, const char* numer, const Wiersz& pola)
{
    Wiersz w = zaplata(skrot, numer, sty2024, Data(2024, 2, 1), 0);
    for (const auto& [pole, wartosc] : pola)
        for (auto& [p, stara] : w)
            if (p == pole) stara = wartosc;
    return w;
}

class KorzenRozliczen : public KorzenMagazynu {
public:
    KorzenRozliczen()
    {
        podstawy::Waluta::resetCache();
        // the network sections' lock files in the data root, not in the working folder
        SekcjaSieciowa::ustawKatalog(korzen().string());
        wspolna("WALUTA", {{{"WALUTA", "EUR"}, {"PRZELICZ", 1}},
                           {{"WALUTA", "HUF"}, {"PRZELICZ", 100}},
                           {{"WALUTA", "IDR"}, {"PRZELICZ", 10000}},
                           {{"WALUTA", "DZS"}, {"PRZELICZ", 10}}});
        for (const char* t : {"DZIENNIK", "WPISY", "ZAPLATK", "OBROTYD", "OBROTYT", "TOWAR"})
            tabela(t, {});
    }
    ~KorzenRozliczen()
    {
        podstawy::Waluta::resetCache();
        SekcjaSieciowa::ustawKatalog("");
    }

    // A table kept once for all years.
    void wspolna(const std::string& nazwa, const std::vector<Wiersz>& wiersze)
    {
        const OpisTabeli* opis = Katalog::tabela(nazwa);
        ASSERT_NE(opis, nullptr) << nazwa;
        const auto p = korzen() / "Tabele" / (nazwa + ".DBF");
        if (!std::filesystem::exists(p)) TabelaDbf::utworz(p, opis->pola);
        const int poprzedni = SELECT();
        ASSERT_GT(OTWORZZBIOR(p.string(), Wartosc(0), false), 0) << p;
        for (const Wiersz& w : wiersze) {
            ASSERT_TRUE(RECAPPEND());
            for (const auto& [kolumna, wartosc] : w)
                biezacyObszar().ustawPole(kolumna, wartosc);
            RECUNLOCK();
        }
        ZAMKNIJZBIOR();
        DBSELECTAREA(poprzedni);
    }
};

// EUROX: one PLN row entered, one EUR row booked (rate 4.00) and a booked row outside
// settlement; HUNG: a HUF row (1.20 per 100); BRAK: a PLN row paid in euro without any rate;
// WPISY: two rows entered, none booked.
inline void dokumentyRozliczen(KorzenRozliczen& k)
{
    const Data luty(2024, 2, 1), marzec(2024, 3, 1);
    k.tabela("WPISY", {wpis("EUROX", "FV 2", sty2024, {{"WARTOSC_R", 100.0}, {"WALUTA", "PLN"}}),
                       wpis("ABC", "FV 1", sty2024, {{"WARTOSC_R", 100.0}}),
                       wpis("ABC", "FV 1", sty2024, {{"WARTOSC_R", 23.0}})});
    k.tabela(
        "DZIENNIK",
        {wpis("EUROX", "FV 2", sty2024, {{"ROZL_TYP", 0}, {"WARTOSC_R", 999.0}, {"WALUTA", "EUR"}, {"KURS", 4.0}}),
         wpis("EUROX", "FV 2", sty2024, {{"WARTOSC_R", 50.0}, {"WALUTA", "EUR"}, {"KURS", 4.0}}),
         wpis("HUNG", "FV 3", sty2024, {{"ROZL_TYP", 2}, {"WARTOSC_R", 10000.0}, {"WALUTA", "HUF"}, {"KURS", 1.2}}),
         wpis("BRAK", "FV 4", sty2024, {{"WARTOSC_R", 100.0}}),
         wpis("WNT", "FV 5", sty2024,
              {{"BRUTTO", 1230.0}, {"NETTO22", 1000.0}, {"VAT22", 230.0}, {"REJESTR", 2}, {"TYP_FAKT", 1}})});
    k.tabela("ZAPLATK",
             {zaplata("EUROX", "FV 2", sty2024, luty, 20, "EUR", 4.1),
              zaplata("EUROX", "FV 2", sty2024, luty, 10, "EUR"), zaplata("EUROX", "FV 2", sty2024, luty, 50),
              zaplata("HUNG", "FV 3", sty2024, luty, 5000, "HUF", 1.25),
              zaplata("HUNG", "FV 3", sty2024, marzec, 5000, "HUF"), zaplata("BRAK", "FV 4", sty2024, luty, 10, "EUR"),
              zaplata("BRAK", "FV 4", sty2024, luty, 30, "PLN")});
}

// Documents of 2024 paid in several currencies (EUR at 4.30, HUF at 1.20 per 100 units) and
// a correction refunded in two parts. Each is deleted as the accounting deletion does it:
// its payments taken with its first row current, the row deleted, the rest recomputed.
struct UsuniecieDokumentu {
    const char* numer;
    std::vector<Wiersz> wiersze;              // DZIENNIK rows: WARTOSC_R, WALUTA, KURS
    std::vector<Wiersz> zaplaty;              // KWOTA, WALUTA, KURS
    std::vector<double> zostaje;              // KWOTA of the payments left
    std::vector<double> zaplaconePozostalych; // WARTOSC_Z of the rows left
};

inline std::vector<UsuniecieDokumentu> usunieciaDokumentow()
{
    const auto w = [](double wartosc, const char* waluta = "", double kurs = 0) {
        return Wiersz{{"WARTOSC_R", wartosc}, {"WALUTA", waluta}, {"KURS", kurs}};
    };
    const auto z = [](double kwota, const char* waluta = "", double kurs = 0) {
        return Wiersz{{"KWOTA", kwota}, {"WALUTA", waluta}, {"KURS", kurs}};
    };
    return {
        // 430.00 zł at the document's 4.30 is the whole 100.00 euro
        {"EUR w złotych", {w(100, "EUR", 4.3)}, {z(430)}, {}, {}},
        // 50 euro at their own 4.20 and 215.00 zł = 50 euro
        {"EUR w częściach", {w(100, "EUR", 4.3)}, {z(50, "EUR", 4.2), z(215)}, {}, {}},
        // 50 euro at their own 4.30 = 215.00 zł, and 215.00 zł
        {"PLN w częściach", {w(430)}, {z(50, "EUR", 4.3), z(215)}, {}, {}},
        // 5000 HUF, and 60.00 zł = 5000 HUF at 1.20 per 100
        {"HUF w częściach", {w(10000, "HUF", 1.2)}, {z(60), z(5000, "HUF")}, {}, {}},
        // refunds of -60.00 and -40.00: both go, neither is turned into a payment
        {"korekta", {w(-100)}, {z(-60), z(-40)}, {}, {}},
        // 120.00 paid, 20.00 given back
        {"zwrot nadpłaty", {w(100)}, {z(120), z(-20)}, {}, {}},
        // 645.00 zł = 150 euro over rows of 100 and 50: the first row's 100 euro go, the
        // payment keeps 215.00 zł for the second row
        {"EUR dwa wiersze", {w(100, "EUR", 4.3), w(50, "EUR", 4.3)}, {z(645)}, {215}, {50}},
        // a grosz paid over is 0.00 euro, and goes with the document all the same
        {"EUR i grosz", {w(100, "EUR", 4.3)}, {z(430), z(0.01)}, {}, {}},
        // 100 euro at 4.20 = 420.00 zł over rows of 300.00 and 120.00: the second row keeps
        // its 120.00 (28.57 euro would be 119.99)
        {"PLN dwa wiersze za euro", {w(300), w(120)}, {z(100, "EUR", 4.2)}, {120}, {120}},
        // 430.01 zł for 70 and 30 euro at 4.30: the 70 euro (301.00 zł) go, the payment keeps
        // 129.01 zł to the grosz, not the 30 euro rounded back (129.00)
        {"EUR grosz w złotych", {w(70, "EUR", 4.3), w(30, "EUR", 4.3)}, {z(430.01)}, {129.01}, {30}},
        // the same 430.01 zł paid as 200.00 and 230.01, in either order: the 70 euro take their
        // 301.00 zł, so 129.01 zł stay whichever payment is met first
        {"EUR 200 i 230.01", {w(70, "EUR", 4.3), w(30, "EUR", 4.3)}, {z(200), z(230.01)}, {129.01}, {30}},
        {"EUR 230.01 i 200", {w(70, "EUR", 4.3), w(30, "EUR", 4.3)}, {z(230.01), z(200)}, {129.01}, {30}},
        // 33.33 euro at 4.3217 are 144.04 zł and a fraction of a grosz: once the 144.04 go, that
        // fraction takes no payment, and the refund of the correcting row stays with it
        {"EUR ułamek grosza", {w(33.33, "EUR", 4.3217), w(-2.31, "EUR", 4.3217)}, {z(144.04), z(-10)}, {-10}, {-2.31}},
        // 785.31 zł and 174.56 euro for rows of 328.56 and 13.14 euro at 4.6824 (0.58 euro paid
        // over, on the first row): the first row's 329.14 euro are 1541.165136 zł; in either order
        // the złoty payment goes whole and the euro one keeps 13.14 euro
        {"EUR 785.31 i 174.56 EUR",
         {w(328.56, "EUR", 4.6824), w(13.14, "EUR", 4.6824)},
         {z(785.31), z(174.56, "EUR")},
         {13.14},
         {13.14}},
        // 43.38 and 86.67 zł for 10.01 and 20.00 euro at 4.3333: the first row's 43.376333 zł take
        // all of the 43.38 payment, which goes rather than stay at 0.00; the other pays the second row
        {"EUR do zera", {w(10.01, "EUR", 4.3333), w(20, "EUR", 4.3333)}, {z(43.38), z(86.67)}, {86.67}, {20}},
        // an empty payment goes with the document's last row rather than outlive it
        {"pusta zapłata", {w(100)}, {z(100), z(0)}, {}, {}},
        // 25.00 zł for 1182.26 and 1000.00 HUF at 1.2345 per 100: the first row's 1182.26 HUF are
        // 14.5949997 zł, so the payment keeps 10.41 zł, rounded once (not 10.40 through 14.595000)
        {"HUF jedno zaokrąglenie", {w(1182.26, "HUF", 1.2345), w(1000, "HUF", 1.2345)}, {z(25)}, {10.41}, {843.26}},
        {"EUR 174.56 EUR i 785.31",
         {w(328.56, "EUR", 4.6824), w(13.14, "EUR", 4.6824)},
         {z(174.56, "EUR"), z(785.31)},
         {13.14},
         {13.14}},
    };
}

// Documents in euro of two rows paid in złoty, drawn at random with a fixed seed: each
// document's payments twice, in two orders drawn apart. What the first row's deletion leaves
// comes from an exact model in whole grosze: every payment counts as its złoty turned into
// euro cents (half away from zero), the first row takes up to its value, and the złoty the
// row takes away are its paid euro at the document's rate, rounded once.
struct UsuniecieLosowe {
    std::string numer;
    std::int64_t wartosc1 = 0, wartosc2 = 0; // euro cents
    std::int64_t kurs = 0;                   // in ten-thousandths
    std::vector<std::int64_t> zaplaty;       // grosze, in the order written
    std::int64_t zostaje = 0;                // grosze left in all
};

inline std::int64_t dzielZaokraglajac(std::int64_t a, std::int64_t b)
{
    return (a * 2 + b) / (b * 2); // a, b > 0: half up
}

inline std::vector<UsuniecieLosowe> usunieciaLosowe(int ile, unsigned ziarno)
{
    std::mt19937 los(ziarno);
    const auto z = [&](std::int64_t od, std::int64_t doo) {
        return std::uniform_int_distribution<std::int64_t>(od, doo)(los);
    };
    std::vector<UsuniecieLosowe> wynik;
    for (int i = 0; i < ile; ++i) {
        UsuniecieLosowe u;
        u.wartosc1 = z(1, 200'000);
        u.wartosc2 = z(1, 200'000);
        u.kurs = z(30'000, 50'000);
        // about what the document is worth in złoty, in one to five payments
        const std::int64_t zlote = dzielZaokraglajac((u.wartosc1 + u.wartosc2) * u.kurs, 10'000) + z(-300, 300);
        const int czesci = static_cast<int>(z(1, 5));
        std::int64_t reszta = std::max<std::int64_t>(zlote, czesci);
        for (int c = 1; c < czesci; ++c) {
            const std::int64_t p = z(1, reszta - (czesci - c));
            u.zaplaty.push_back(p);
            reszta -= p;
        }
        u.zaplaty.push_back(reszta);
        std::int64_t euro = 0, wszystkie = 0;
        for (std::int64_t p : u.zaplaty) {
            euro += dzielZaokraglajac(p * 10'000, u.kurs);
            wszystkie += p;
        }
        // the first row's share: its value, or all there is; an overpayment lands on it too
        const std::int64_t zaplacono1 =
            euro <= u.wartosc1 ? euro : (euro <= u.wartosc1 + u.wartosc2 ? u.wartosc1 : euro - u.wartosc2);
        u.zostaje = std::max<std::int64_t>(0, wszystkie - dzielZaokraglajac(zaplacono1 * u.kurs, 10'000));
        for (int raz = 0; raz < 2; ++raz) {
            std::shuffle(u.zaplaty.begin(), u.zaplaty.end(), los);
            u.numer = "LOS " + std::to_string(i) + "/" + std::to_string(raz);
            wynik.push_back(u);
        }
    }
    return wynik;
}

inline void dokumentyUsuniecLosowych(KorzenRozliczen& k, const std::vector<UsuniecieLosowe>& przypadki)
{
    std::vector<Wiersz> dziennik, zaplaty;
    for (const UsuniecieLosowe& u : przypadki) {
        const double kurs = static_cast<double>(u.kurs) / 10'000;
        for (std::int64_t w : {u.wartosc1, u.wartosc2})
            dziennik.push_back(wpis("USUN", u.numer.c_str(), sty2024,
                                    {{"WARTOSC_R", static_cast<double>(w) / 100}, {"WALUTA", "EUR"}, {"KURS", kurs}}));
        for (std::int64_t p : u.zaplaty)
            zaplaty.push_back(zaplataZPol("USUN", u.numer.c_str(), {{"KWOTA", static_cast<double>(p) / 100}}));
    }
    k.tabela("DZIENNIK", dziennik);
    k.tabela("ZAPLATK", zaplaty);
}

inline void dokumentyUsuniec(KorzenRozliczen& k)
{
    std::vector<Wiersz> dziennik, zaplaty;
    for (const UsuniecieDokumentu& u : usunieciaDokumentow()) {
        for (const Wiersz& r : u.wiersze)
            dziennik.push_back(wpis("USUN", u.numer, sty2024, r));
        for (const Wiersz& r : u.zaplaty)
            zaplaty.push_back(zaplataZPol("USUN", u.numer, r));
    }
    k.tabela("DZIENNIK", dziennik);
    k.tabela("ZAPLATK", zaplaty);
}

// Deletes each document as above; what is left of it: {payments, paid amounts of its rows}.
inline std::vector<std::pair<std::vector<double>, std::vector<double>>>
usunDokumenty(const std::vector<std::string>& numery)
{
    const auto kolumna = [](const char* zapytanie, const char* pole, const char* numer) {
        std::vector<double> w;
        if (XQL(zapytanie, 2024, numer)) {
            while (XQLNEXT())
                w.push_back(biezacyObszar().pole(pole).jakoLiczba());
            XQLCLOSE();
        }
        return w;
    };
    std::vector<std::pair<std::vector<double>, std::vector<double>>> wynik;
    for (const std::string& numer : numery) {
        podstawy::FunkcjeRozliczenia::aktualizujZaplacono("USUN", numer, sty2024, 2024);
        EXPECT_TRUE(XQL("FROM DZIENNIK WHERE ROK={1} AND NUMER_DOK={2}", 2024, numer)) << numer;
        EXPECT_TRUE(XQLNEXT());
        EXPECT_TRUE(podstawy::FunkcjeRozliczenia::usunZaplateDoDokumentu(2024, true)) << numer;
        EXPECT_TRUE(XQLDELETERECORD("DZIENNIK"));
        XQLCLOSE();
        podstawy::FunkcjeRozliczenia::aktualizujZaplacono("USUN", numer, sty2024, 2024);
        wynik.push_back({kolumna("FROM ZAPLATK WHERE ROK={1} AND NUMER_DOK={2}", "KWOTA", numer.c_str()),
                         kolumna("FROM DZIENNIK WHERE ROK={1} AND NUMER_DOK={2}", "WARTOSC_Z", numer.c_str())});
    }
    return wynik;
}

inline std::vector<std::pair<std::vector<double>, std::vector<double>>> usunDokumenty()
{
    std::vector<std::string> numery;
    for (const UsuniecieDokumentu& u : usunieciaDokumentow())
        numery.push_back(u.numer);
    return usunDokumenty(numery);
}

// The random documents deleted as above; each one's grosze left against the model's.
inline void usunLosowe(const std::vector<UsuniecieLosowe>& przypadki)
{
    std::vector<std::string> numery;
    for (const UsuniecieLosowe& u : przypadki)
        numery.push_back(u.numer);
    const auto wynik = usunDokumenty(numery);
    ASSERT_EQ(wynik.size(), przypadki.size());
    for (std::size_t i = 0; i < przypadki.size(); ++i) {
        const UsuniecieLosowe& u = przypadki[i];
        std::int64_t zostalo = 0;
        int zmienione = 0;
        for (double kwota : wynik[i].first) {
            const auto grosze = static_cast<std::int64_t>(std::llround(kwota * 100));
            zostalo += grosze;
            if (std::find(u.zaplaty.begin(), u.zaplaty.end(), grosze) == u.zaplaty.end()) ++zmienione;
        }
        EXPECT_EQ(zostalo, u.zostaje) << u.numer << ": " << ::testing::PrintToString(u.zaplaty) << " at " << u.kurs;
        EXPECT_LE(zmienione, 1) << u.numer; // one payment reduced at most, the rest whole
    }
}

// FV 3 of 2024: one DZIENNIK row worth 150.00 and paid 120.00, payments of 100.00 and 50.00.
inline void dokumentZmniejszanejZaplaty(KorzenRozliczen& k)
{
    const Data luty(2024, 2, 1);
    k.tabela("DZIENNIK", {wpis("ABC", "FV 3", sty2024, {{"WARTOSC_R", 150.0}, {"WARTOSC_Z", 120.0}})});
    k.tabela("ZAPLATK", {zaplata("ABC", "FV 3", sty2024, luty, 100), zaplata("ABC", "FV 3", sty2024, luty, 50)});
}

// usunZaplateDoDokumentu called by name with FV 3's only row current, no row being deleted:
// the payments worth its 120.00 go (100.00 whole, 50.00 reduced to 30.00), not all of them.
// Gives its answer, the payments left and the row's paid amount afterwards.
inline std::tuple<Wartosc, std::vector<double>, double> zaplatyZmniejszonePoNazwie()
{
    podstawy::FunkcjeRozliczenia::zarejestrujKlase();
    std::tuple<Wartosc, std::vector<double>, double> wynik;
    EXPECT_TRUE(XQL("FROM DZIENNIK WHERE ROK={1} AND NUMER_DOK={2}", 2024, "FV 3"));
    EXPECT_TRUE(XQLNEXT());
    std::get<0>(wynik) = RejestrKlas::instancja().wywolaj("FunkcjeRozliczenia", "usunZaplateDoDokumentu");
    XQLCLOSE();
    if (XQL("FROM ZAPLATK WHERE ROK={1} AND NUMER_DOK={2}", 2024, "FV 3")) {
        while (XQLNEXT())
            std::get<1>(wynik).push_back(biezacyObszar().pole("KWOTA").jakoLiczba());
        XQLCLOSE();
    }
    if (XQL("FROM DZIENNIK WHERE ROK={1} AND NUMER_DOK={2}", 2024, "FV 3")) {
        while (XQLNEXT())
            std::get<2>(wynik) += biezacyObszar().pole("WARTOSC_Z").jakoLiczba();
        XQLCLOSE();
    }
    return wynik;
}

// The question of the all-years recomputation of paid amounts.
inline const std::string pytanieAktualizacjiZaplat =
    "Zostaną zaktualizowane zapłaty dla wszystkich dokumentów zaksięgowanych i wprowadzonych do księgowania na "
    "podstawie wprowadzonych zapłat. Ta zmiana jest nieodwracalna i powinna być wykonywana tylko i wyłącznie w "
    "przypadku, gdy istnieją duże niezgodności w informacji o zapłaconych dokumentach.\r\n\r\nZalecamy wykonanie "
    "kopii bezpieczeństwa.\r\n\r\nCzy jesteś pewien, że chcesz kontynuować?";

// What the all-years recomputation says when FV D of 2024 (dwaLataZaplat) stays held.
inline const std::string aktualizacjaBezZajetego =
    "Aktualizowanie wartości zapłaconych w dokumentach nie zostało zakończone: dokumenty używane przez innego "
    "użytkownika nie zostały zaktualizowane: FV D (ABC, 2024). Uruchom aktualizowanie ponownie, gdy nie będą używane.";

// 2023 and 2024, each with one document paid 60.00 whose stored paid amount is 0, in DZIENNIK
// and in WPISY.
inline void dwaLataZaplat(KorzenRozliczen& k)
{
    for (int rok : {2023, 2024}) {
        const Data data(rok, 1, 15);
        const auto wiersz = [&](const char* numer) {
            return wpis("ABC", numer, data, {{"ROK", rok}, {"WARTOSC_R", 100.0}});
        };
        k.tabela("DZIENNIK", {wiersz("FV D")}, rok);
        k.tabela("WPISY", {wiersz("FV W")}, rok);
        k.tabela("ZAPLATK", {zaplata("ABC", "FV D", data, data, 60), zaplata("ABC", "FV W", data, data, 60)}, rok);
    }
}

inline podstawy::KluczRozliczenia klucz(const char* skrot, const char* numer)
{
    return {skrot, numer, sty2024, 2024};
}

// FA 10 of 2024 for 1000.00 euro, 600.00 paid, corrected by KFA 11 (-200.00, refunded) and
// KFA 12 (-100.00) in 2024, and after the year end by KFA 1 (-50.00, refunded) and KFA 2
// (-30.00), KFA 3 of the same day (-20.00, refunded) and KFA 4 issued earlier but entered
// last (-10.00) of 2025.
inline void lancuchKorekt(KorzenRozliczen& k)
{
    const Wiersz korygowany{{"KROK", 2024}, {"KSYMBOL", "FA "}, {"KMIESIAC", 0}, {"KNUMER", 10}};
    const auto korekta = [&](int rok, double numer, Data data, double wartosc, double zaplacono) {
        Wiersz w{{"ROK", rok},           {"SYMBOL", "KFA"},      {"MIESIAC", 0},          {"NUMER", numer},
                 {"DATA_DOK", data},     {"DATA_FAKT", data},    {"WALUTA", "EUR"},       {"KURS", 4.3},
                 {"WARTOSC_D", wartosc}, {"WARTOSC_F", wartosc}, {"WARTOSC_Z", zaplacono}};
        w.insert(w.end(), korygowany.begin(), korygowany.end());
        return w;
    };
    k.tabela("OBROTYD",
             {naglowek("FA ", 10, Data(2024, 10, 1),
                       {{"DATA_FAKT", Data(2024, 10, 1)},
                        {"WALUTA", "EUR"},
                        {"KURS", 4.3},
                        {"WARTOSC_D", 1000.0},
                        {"WARTOSC_F", 1000.0},
                        {"WARTOSC_Z", 600.0}}),
              korekta(2024, 11, Data(2024, 11, 5), -200, -200), korekta(2024, 12, Data(2024, 12, 20), -100, 0)});
    k.tabela("OBROTYD",
             {korekta(2025, 1, Data(2025, 1, 10), -50, -50), korekta(2025, 2, Data(2025, 2, 1), -30, 0),
              korekta(2025, 3, Data(2025, 2, 1), -20, -20), korekta(2025, 4, Data(2025, 1, 5), -10, 0)},
             2025);
}

// The wait for rows held elsewhere for the time of a test.
struct CzekanieNaWiersz {
    std::chrono::milliseconds bylo = podstawy::FunkcjeRozliczenia::czekanieNaWiersz;
    explicit CzekanieNaWiersz(std::chrono::milliseconds ile) { podstawy::FunkcjeRozliczenia::czekanieNaWiersz = ile; }
    ~CzekanieNaWiersz() { podstawy::FunkcjeRozliczenia::czekanieNaWiersz = bylo; }
    CzekanieNaWiersz(const CzekanieNaWiersz&) = delete;
    CzekanieNaWiersz& operator=(const CzekanieNaWiersz&) = delete;
};

// A payment appended to the year's ZAPLATK as entering one does, in this process's own area.
inline void dopiszZaplate(const std::filesystem::path& plik, int rok, const Wiersz& pola)
{
    const int poprzedni = SELECT();
    ObszarRoboczy& z = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(plik));
    z.dopisz();
    if (z.maPole("ROK")) z.ustawPole("ROK", rok);
    for (const auto& [kolumna, wartosc] : pola)
        z.ustawPole(kolumna, wartosc);
    z.odblokujRekordy();
    PULAZBIOROW().zamknij(z.numer());
    DBSELECTAREA(poprzedni);
}

// Another user's program in a process of its own: it holds a record of a table from the start
// and, after a while, changes what `potem` says with the row still held (enters a payment,
// renumbers the document), then lets the row go.
class InnyUzytkownik : public InnyProces {
public:
    InnyUzytkownik(const std::filesystem::path& plik, std::uint32_t rekord, std::chrono::milliseconds po,
                   std::function<void(ObszarRoboczy&)> potem)
        : InnyProces([&] {
              std::promise<bool> zajal;
              std::future<bool> odpowiedz = zajal.get_future();
              std::thread([&zajal, plik, rekord, po, potem] {
                  ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(plik));
                  o.idzDo(rekord);
                  const bool jest = o.zablokujRekord();
                  zajal.set_value(jest);
                  if (!jest) return;
                  std::this_thread::sleep_for(po);
                  potem(o);
                  o.odblokujRekordy();
              }).detach();
              return odpowiedz.get();
          })
    {
    }
};

// What another user does while the paid amounts are recomputed: holds a DZIENNIK row of 2024
// and meanwhile enters a payment of 25.00 (writing the held row's paid amount when it is that
// document's, as entering it does), or renumbers the held row's document.
struct ZmianaWTrakcie {
    const char* opis;
    bool wszystkie;                                    // the all-years run, else one document's recompute (FV 1)
    std::uint32_t trzymany;                            // the DZIENNIK record held
    const char* zaplataDo;                             // the document paid 25.00 more, or nullptr
    double zaplaconoPo;                                // the held row's paid amount as the other user writes it
    const char* nowyNumer;                             // the held row's new number, or nullptr
    std::vector<std::pair<std::string, double>> wynik; // DZIENNIK afterwards: number, paid
    double nowyKurs = 0;                               // the held row's new rate, or 0
};

// FV 1 to FV 4 of ABC of 2024, each worth 100.00 and paid 60.00, and FV 5 of 100.00 euro at
// 4.0 paid 200.00 zł, their paid amounts 0 before each case; the cases in this order, each from where the one before
// left off.
inline std::vector<ZmianaWTrakcie> zmianyWTrakcie()
{
    return {
        {"wiersz trzymany, zapłata do niego",
         true,
         1,
         "FV 1",
         85,
         nullptr,
         {{"FV 1", 85}, {"FV 2", 60}, {"FV 3", 60}, {"FV 4", 60}, {"FV 5", 50}}},
        {"wiersz trzymany, numer zmieniony",
         true,
         2,
         nullptr,
         0,
         "FV 2X",
         {{"FV 1", 85}, {"FV 2X", 0}, {"FV 3", 60}, {"FV 4", 60}, {"FV 5", 50}}},
        {"inny wiersz trzymany, zapłata do wolnego",
         true,
         3,
         "FV 4",
         0,
         nullptr,
         {{"FV 1", 85}, {"FV 2X", 0}, {"FV 3", 60}, {"FV 4", 85}, {"FV 5", 50}}},
        // 200.00 zł at the rate the holder leaves (5.0), not the one read before the lock (4.0)
        {"wiersz w euro trzymany, kurs zmieniony",
         true,
         5,
         nullptr,
         0,
         nullptr,
         {{"FV 1", 85}, {"FV 2X", 0}, {"FV 3", 60}, {"FV 4", 85}, {"FV 5", 40}},
         5.0},
        {"jeden dokument: wiersz trzymany, zapłata do niego",
         false,
         1,
         "FV 1",
         0,
         nullptr,
         {{"FV 1", 110}, {"FV 2X", 0}, {"FV 3", 0}, {"FV 4", 0}, {"FV 5", 0}}},
    };
}

inline void dokumentyZmianWTrakcie(KorzenRozliczen& k)
{
    std::vector<Wiersz> dziennik, zaplaty;
    for (const char* numer : {"FV 1", "FV 2", "FV 3", "FV 4"}) {
        dziennik.push_back(wpis("ABC", numer, sty2024, {{"WARTOSC_R", 100.0}}));
        zaplaty.push_back(zaplata("ABC", numer, sty2024, sty2024, 60));
    }
    dziennik.push_back(wpis("ABC", "FV 5", sty2024, {{"WARTOSC_R", 100.0}, {"WALUTA", "EUR"}, {"KURS", 4.0}}));
    zaplaty.push_back(zaplata("ABC", "FV 5", sty2024, sty2024, 200));
    k.tabela("DZIENNIK", dziennik);
    k.tabela("ZAPLATK", zaplaty);
}

// Each case of zmianyWTrakcie run: DZIENNIK of 2024 afterwards. przedRozwidleniem readies
// the process for the other user's (the server's connection goes first).
inline std::vector<std::vector<std::pair<std::string, double>>>
wykonajZmianyWTrakcie(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem)
{
    std::vector<std::vector<std::pair<std::string, double>>> wyniki;
    const auto dziennik = [&](bool zeruj) {
        std::vector<std::pair<std::string, double>> w;
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(k.plik("DZIENNIK")));
        for (o.naPoczatek(); !o.eof(); o.pomin(1)) {
            if (zeruj) {
                EXPECT_TRUE(o.zablokujRekord());
                o.ustawPole("WARTOSC_Z", 0.0);
                o.odblokujRekordy();
            }
            w.emplace_back(TRIM(o.pole("NUMER_DOK").jakoTekst()), o.pole("WARTOSC_Z").jakoLiczba());
        }
        PULAZBIOROW().zamknij(o.numer());
        return w;
    };
    for (const ZmianaWTrakcie& z : zmianyWTrakcie()) {
        SCOPED_TRACE(z.opis);
        dziennik(true);
        PULAZBIOROW().zamknijWszystkie();
        przedRozwidleniem();
        const std::filesystem::path zaplatk = k.plik("ZAPLATK");
        InnyUzytkownik inny(k.plik("DZIENNIK"), z.trzymany, std::chrono::milliseconds(300), [&](ObszarRoboczy& o) {
            if (z.zaplataDo) dopiszZaplate(zaplatk, 2024, zaplata("ABC", z.zaplataDo, sty2024, sty2024, 25));
            if (z.zaplaconoPo) o.ustawPole("WARTOSC_Z", z.zaplaconoPo);
            if (z.nowyNumer) o.ustawPole("NUMER_DOK", z.nowyNumer);
            if (z.nowyKurs) o.ustawPole("KURS", z.nowyKurs);
        });
        EXPECT_TRUE(inny.zajal());
        if (z.wszystkie) {
            SkryptowanyRozmowca r;
            r.oczekujPytania(pytanieAktualizacjiZaplat, true);
            r.oczekujPowiadomienia("Zakończono aktualizowanie wartości zapłaconych w dokumentach na podstawie zapłat");
            EXPECT_TRUE(podstawy::FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow());
        } else {
            SkryptowanyRozmowca r;
            podstawy::FunkcjeRozliczenia::aktualizujZaplacono("ABC", "FV 1", sty2024, 2024);
        }
        inny.zakoncz();
        wyniki.push_back(dziennik(false));
    }
    return wyniki;
}

// A row another user adds to a document while its paid amounts are recomputed: the recompute
// has found the document's rows, another program holds a row it must wait for, and meanwhile
// the other user adds a WPISY row of 50.00 to ZZZ FV 9 (one DZIENNIK row of 100.00, paid
// 150.00, its stored paid amount 0). The run must spread the payments over both rows, or,
// when it cannot lock the new row, leave the document as it was and name it.
struct WierszDodanyWTrakcie {
    const char* opis;
    bool wszystkie;                   // the all-years run, else ZZZ FV 9's own recompute
    std::uint32_t trzymany;           // the DZIENNIK record the other program holds meanwhile
    double zaplaconoNowego;           // the new row's paid amount as the other user writes it
    bool nowyTrzymany;                // the other user keeps the new row locked
    std::vector<double> zaplaconeZZZ; // ZZZ FV 9 afterwards: DZIENNIK, then WPISY
    const char* niepowodzenie;        // what the run says when it does not finish, or nullptr
};

inline std::vector<WierszDodanyWTrakcie> wierszeDodaneWTrakcie()
{
    return {
        // the other user has recomputed the document with its new row: 100.00 and 50.00
        {"wszystkie lata, wiersz dodany i przeliczony", true, 1, 50, false, {100, 50}, nullptr},
        {"wszystkie lata, wiersz dodany bez przeliczenia", true, 1, 0, false, {100, 50}, nullptr},
        {"jeden dokument czeka na swój wiersz", false, 4, 0, false, {100, 50}, nullptr},
        // the new row stays held past the run's bound: the document is named and left alone
        {"wszystkie lata, nowy wiersz trzymany",
         true,
         1,
         0,
         true,
         {0, 0},
         "Aktualizowanie wartości zapłaconych w dokumentach nie zostało zakończone: dokumenty używane przez innego "
         "użytkownika nie zostały zaktualizowane: FV 9 (ZZZ, 2024). Uruchom aktualizowanie ponownie, gdy nie będą "
         "używane."},
    };
}

// AAA FV 1 to FV 3 (100.00, paid 60.00) and ZZZ FV 9 (100.00, paid 150.00), all of 2024.
inline void dokumentyWierszaDodanego(KorzenRozliczen& k)
{
    std::vector<Wiersz> dziennik, zaplaty;
    for (const char* numer : {"FV 1", "FV 2", "FV 3"}) {
        dziennik.push_back(wpis("AAA", numer, sty2024, {{"WARTOSC_R", 100.0}}));
        zaplaty.push_back(zaplata("AAA", numer, sty2024, sty2024, 60));
    }
    dziennik.push_back(wpis("ZZZ", "FV 9", sty2024, {{"WARTOSC_R", 100.0}}));
    zaplaty.push_back(zaplata("ZZZ", "FV 9", sty2024, sty2024, 100));
    zaplaty.push_back(zaplata("ZZZ", "FV 9", sty2024, sty2024, 50));
    k.tabela("DZIENNIK", dziennik);
    k.tabela("ZAPLATK", zaplaty);
}

// Each case of wierszeDodaneWTrakcie from the fixture's state (the paid amounts 0, no WPISY
// row); AAA's documents are recomputed by the all-years run only.
inline void wykonajWierszeDodane(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem)
{
    const auto zaplacone = [](const char* tabela, const char* skrot) {
        std::vector<double> w;
        if (XQL(std::string("FROM ") + tabela + " WHERE ROK={1} AND NAZWA_SKR={2}", 2024, skrot)) {
            while (XQLNEXT())
                w.push_back(biezacyObszar().pole("WARTOSC_Z").jakoLiczba());
            XQLCLOSE();
        }
        return w;
    };
    const auto odNowa = [&] {
        ObszarRoboczy& d = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(k.plik("DZIENNIK")));
        for (d.naPoczatek(); !d.eof(); d.pomin(1)) {
            EXPECT_TRUE(d.zablokujRekord());
            d.ustawPole("WARTOSC_Z", 0.0);
            d.odblokujRekordy();
        }
        PULAZBIOROW().zamknij(d.numer());
        while (XQL("FROM WPISY WHERE ROK={1}", 2024)) {
            EXPECT_TRUE(XQLNEXT());
            EXPECT_TRUE(XQLDELETERECORD("WPISY"));
            XQLCLOSE();
        }
    };
    for (const WierszDodanyWTrakcie& w : wierszeDodaneWTrakcie()) {
        SCOPED_TRACE(w.opis);
        odNowa();
        PULAZBIOROW().zamknijWszystkie();
        przedRozwidleniem();
        const std::filesystem::path wpisy = k.plik("WPISY");
        InnyUzytkownik inny(k.plik("DZIENNIK"), w.trzymany, std::chrono::milliseconds(300), [&](ObszarRoboczy& o) {
            ObszarRoboczy& n = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(wpisy));
            n.dopisz();
            for (const auto& [kolumna, wartosc] :
                 wpis("ZZZ", "FV 9", sty2024, {{"WARTOSC_R", 50.0}, {"WARTOSC_Z", w.zaplaconoNowego}}))
                n.ustawPole(kolumna, wartosc);
            n.zapisz();
            if (!w.nowyTrzymany) {
                n.odblokujRekordy();
                return;
            }
            // the held row goes, the new one stays held (until the program ends)
            o.odblokujRekordy();
            std::this_thread::sleep_for(std::chrono::seconds(5));
        });
        EXPECT_TRUE(inny.zajal());
        {
            SkryptowanyRozmowca r;
            if (w.wszystkie) {
                r.oczekujPytania(pytanieAktualizacjiZaplat, true);
                if (w.niepowodzenie)
                    r.oczekujNiepowodzenia(w.niepowodzenie);
                else
                    r.oczekujPowiadomienia(
                        "Zakończono aktualizowanie wartości zapłaconych w dokumentach na podstawie zapłat");
                EXPECT_EQ(podstawy::FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow(), !w.niepowodzenie);
            } else {
                podstawy::FunkcjeRozliczenia::aktualizujZaplacono("ZZZ", "FV 9", sty2024, 2024);
            }
        }
        inny.zakoncz();
        std::vector<double> zzz = zaplacone("DZIENNIK", "ZZZ");
        for (double z : zaplacone("WPISY", "ZZZ"))
            zzz.push_back(z);
        EXPECT_EQ(zzz, w.zaplaconeZZZ);
        EXPECT_EQ(zaplacone("DZIENNIK", "AAA"), std::vector<double>(3, w.wszystkie ? 60.0 : 0.0));
    }
}

// Another user who appends a row of a new, unpaid document (NOWY, one per case) to DZIENNIK or
// WPISY of 2024 while the all-years run locks the year's tables whole, at a moment the case
// forces: either the run holds the tables first (once they are locked the append starts, and
// the run goes on once the append is in its change, or after half a second when the append
// waits before it), or the append starts once the run has opened the tables, and once it is
// in its change the run goes on, the append going on when the run's whole-file lock shows (or
// after two seconds when the run cannot have it). Neither may wait for the other past the
// table layer's bound, nor fail.
struct PrzeplotDopisania {
    const char* opis;
    const char* tabela;
    bool najpierwPrzeliczenie;
};

inline std::vector<PrzeplotDopisania> przeplotyDopisania()
{
    return {{"przeliczenie, potem dopisanie do WPISY", "WPISY", true},
            {"dopisanie do WPISY, potem przeliczenie", "WPISY", false},
            {"przeliczenie, potem dopisanie do DZIENNIK", "DZIENNIK", true},
            {"dopisanie do DZIENNIK, potem przeliczenie", "DZIENNIK", false}};
}

class DopisanieWTrakcie {
public:
    DopisanieWTrakcie(const std::filesystem::path& plik, const std::string& numer, bool czekaNaBlokade)
    {
        if (::pipe(doDziecka_) != 0 || ::pipe(odDziecka_) != 0) return;
        dziecko_ = ::fork();
        if (dziecko_ != 0) {
            // Only the child keeps the ends it uses: its end of the answers is then seen.
            ::close(doDziecka_[0]);
            ::close(odDziecka_[1]);
            doDziecka_[0] = odDziecka_[1] = -1;
            return;
        }
        ::close(doDziecka_[1]);
        ::close(odDziecka_[0]);
        // Kept open to the end: closing a descriptor of the file would end this process's locks.
        const int fd = ::open(plik.c_str(), O_RDONLY | O_CLOEXEC);
        std::string wynik = "k";
        try {
            ObszarRoboczy& n = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(plik));
            n.dodajObserwatora(std::make_shared<WZmianie>(odDziecka_[1], fd, czekaNaBlokade));
            char c = 0;
            if (::read(doDziecka_[0], &c, 1) != 1) ::_exit(1);
            n.dopisz();
            for (const auto& [kolumna, wartosc] : wpis("NOWY", numer.c_str(), sty2024, {{"WARTOSC_R", 40.0}}))
                n.ustawPole(kolumna, wartosc);
            n.odblokujRekordy();
        } catch (const std::exception& e) {
            wynik = std::string("b") + e.what();
        }
        (void)!::write(odDziecka_[1], wynik.data(), wynik.size());
        ::_exit(0);
    }
    DopisanieWTrakcie(const DopisanieWTrakcie&) = delete;
    DopisanieWTrakcie& operator=(const DopisanieWTrakcie&) = delete;
    ~DopisanieWTrakcie() { koniec(); }

    // Lets the child start its append.
    void start() { (void)!::write(doDziecka_[1], "s", 1); }
    // Waits, at most `czas`, for the child's append to be in its change.
    bool wZmianie(std::chrono::milliseconds czas)
    {
        pollfd p{odDziecka_[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(czas.count())) != 1) return false;
        char c = 0;
        return ::read(odDziecka_[0], &c, 1) == 1 && c == 'z';
    }
    // The child's end: "" when its row was appended, else what it was told.
    std::string koniec()
    {
        if (dziecko_ <= 0) return "nie uruchomiono";
        // A child never let start ends now.
        ::close(doDziecka_[1]);
        doDziecka_[1] = -1;
        std::string t;
        char b[512];
        for (ssize_t n; (n = ::read(odDziecka_[0], b, sizeof b)) > 0;)
            t.append(b, static_cast<std::size_t>(n));
        ::waitpid(dziecko_, nullptr, 0);
        dziecko_ = -1;
        for (int* p : {doDziecka_, odDziecka_})
            for (int i : {0, 1})
                if (p[i] >= 0) {
                    ::close(p[i]);
                    p[i] = -1;
                }
        if (!t.empty() && t[0] == 'z') t.erase(0, 1);
        return t == "k" ? "" : t;
    }

private:
    // Tells the parent when the append is in its change; with naBlokade, then waits until
    // another program's whole-file lock of the table shows (two seconds at most).
    struct WZmianie : ObserwatorObszaru {
        WZmianie(int do_, int fd_, bool naBlokade_) : doRodzica(do_), fd(fd_), naBlokade(naBlokade_) {}
        void przedZapisemRekordu(ObszarRoboczy&) override
        {
            if (zgloszone) return;
            zgloszone = true;
            (void)!::write(doRodzica, "z", 1);
            if (!naBlokade) return;
            const auto koniec = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (std::chrono::steady_clock::now() < koniec) {
                struct flock fl {};
                fl.l_type = F_WRLCK;
                fl.l_whence = SEEK_SET;
                fl.l_start = TabelaDbf::kPoczatekBlokad + TabelaDbf::kDlugoscBlokadyPliku - 1;
                fl.l_len = 1;
                if (fd >= 0 && ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        int doRodzica, fd;
        bool naBlokade;
        bool zgloszone = false;
    };

    int doDziecka_[2] = {-1, -1}, odDziecka_[2] = {-1, -1};
    pid_t dziecko_ = -1;
};

// AAA FV 1 to FV 3 (100.00 each, paid 60.00, their paid amounts 0), in DZIENNIK and WPISY.
inline void dokumentyPrzeplotow(KorzenRozliczen& k)
{
    std::vector<Wiersz> dziennik, wpisy, zaplaty;
    for (const char* numer : {"FV 1", "FV 2", "FV 3"}) {
        dziennik.push_back(wpis("AAA", numer, sty2024, {{"WARTOSC_R", 100.0}}));
        wpisy.push_back(wpis("BBB", numer, sty2024, {{"WARTOSC_R", 100.0}}));
        zaplaty.push_back(zaplata("AAA", numer, sty2024, sty2024, 60));
        zaplaty.push_back(zaplata("BBB", numer, sty2024, sty2024, 60));
    }
    k.tabela("DZIENNIK", dziennik);
    k.tabela("WPISY", wpisy);
    k.tabela("ZAPLATK", zaplaty);
}

// Each case of przeplotyDopisania from the paid amounts 0: the run ends whole, the other
// user's row is there, the documents are paid 60.00.
inline void wykonajPrzeploty(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem)
{
    const auto zaplacone = [](const char* tabela) {
        std::vector<double> w;
        if (XQL(std::string("FROM ") + tabela + " WHERE ROK={1} AND ROZL_TYP={2}", 2024, 1)) {
            while (XQLNEXT())
                if (TRIM(biezacyObszar().pole("NAZWA_SKR").jakoTekst()) != "NOWY")
                    w.push_back(biezacyObszar().pole("WARTOSC_Z").jakoLiczba());
            XQLCLOSE();
        }
        return w;
    };
    const auto nowe = [](const char* tabela) {
        int n = 0;
        if (XQL(std::string("FROM ") + tabela + " WHERE ROK={1} AND NAZWA_SKR={2}", 2024, "NOWY")) {
            while (XQLNEXT())
                ++n;
            XQLCLOSE();
        }
        return n;
    };
    struct Hak {
        ~Hak() { podstawy::FunkcjeRozliczenia::punktAktualizacjiRoku = nullptr; }
    } hak;
    int numer = 0;
    for (const PrzeplotDopisania& p : przeplotyDopisania()) {
        SCOPED_TRACE(p.opis);
        for (const char* t : {"DZIENNIK", "WPISY"}) {
            ObszarRoboczy& d = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(k.plik(t)));
            for (d.naPoczatek(); !d.eof(); d.pomin(1)) {
                EXPECT_TRUE(d.zablokujRekord());
                d.ustawPole("WARTOSC_Z", 0.0);
                d.odblokujRekordy();
            }
            PULAZBIOROW().zamknij(d.numer());
        }
        const int bylo = nowe(p.tabela);
        PULAZBIOROW().zamknijWszystkie();
        przedRozwidleniem();
        DopisanieWTrakcie inny(k.plik(p.tabela), "FV " + std::to_string(++numer), !p.najpierwPrzeliczenie);
        bool wZmianie = false, wystartowal = false;
        podstawy::FunkcjeRozliczenia::punktAktualizacjiRoku = [&](const char* etap) {
            if (wystartowal || std::string(etap) != (p.najpierwPrzeliczenie ? "zablokowane" : "otwarte")) return;
            wystartowal = true;
            inny.start();
            wZmianie =
                inny.wZmianie(p.najpierwPrzeliczenie ? std::chrono::milliseconds(500) : std::chrono::seconds(30));
        };
        {
            SkryptowanyRozmowca r;
            r.oczekujPytania(pytanieAktualizacjiZaplat, true);
            r.oczekujPowiadomienia("Zakończono aktualizowanie wartości zapłaconych w dokumentach na podstawie zapłat");
            EXPECT_TRUE(podstawy::FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow());
        }
        podstawy::FunkcjeRozliczenia::punktAktualizacjiRoku = nullptr;
        EXPECT_TRUE(p.najpierwPrzeliczenie || wZmianie); // the append was in its change before the locks
        EXPECT_EQ(inny.koniec(), "");
        EXPECT_EQ(nowe(p.tabela), bylo + 1);
        EXPECT_EQ(zaplacone("DZIENNIK"), std::vector<double>(3, 60.0));
        EXPECT_EQ(zaplacone("WPISY"), std::vector<double>(3, 60.0));
    }
}

// A payment entered for FV 1 (DZIENNIK record 1 of dokumentyZmianWTrakcie) while another
// workstation recomputes every paid amount: it holds the run's section and the year's DZIENNIK
// whole. The user is told that the paid amounts are being recomputed and that this one
// follows; with doczeka the run ends while the user reads that, else only after the wait gave
// up. FV 1's paid amount afterwards (its own recompute having waited for the run), or, with the
// run outlasting the wait, the document is named as not yet brought up to date. Never "used by
// another user".
inline double zaplataWTrakcieAktualizacji(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem,
                                          bool doczeka)
{
    PULAZBIOROW().zamknijWszystkie();
    przedRozwidleniem();
    const std::filesystem::path dziennik = k.plik("DZIENNIK");
    InnyProces inne([&] {
        if (!SekcjaSieciowa::wejdz(podstawy::FunkcjeRozliczenia::sekcjaAktualizacjiZaplat)) return false;
        return PULAZBIOROW().obszar(PULAZBIOROW().otworz(dziennik))->zablokujPlik(false);
    });
    EXPECT_TRUE(inne.zajal());
    dopiszZaplate(k.plik("ZAPLATK"), 2024, zaplata("ABC", "FV 1", sty2024, sty2024, 25));
    {
        SkryptowanyRozmowca r;
        r.oczekujPowiadomienia("Trwa aktualizowanie wartości zapłaconych dokumentów na innym stanowisku. Wartość "
                               "zapłacona dokumentu FV 1 (ABC) zostanie zaktualizowana po jego zakończeniu.");
        if (doczeka)
            r.poKomunikacie = [&](const Komunikat&) { inne.zakoncz(); };
        else
            r.oczekujNiepowodzenia("Wartość zapłacona dokumentu FV 1 (ABC) nie została zaktualizowana: "
                                   "aktualizowanie wartości zapłaconych dokumentów na innym stanowisku jeszcze trwa. "
                                   "Zaktualizuj ją ponownie po jego zakończeniu.");
        podstawy::FunkcjeRozliczenia::aktualizujZaplacono("ABC", "FV 1", sty2024, 2024);
    }
    inne.zakoncz();
    double zaplacono = 0;
    if (XQL("FROM DZIENNIK WHERE ROK={1} AND NUMER_DOK={2}", 2024, "FV 1")) {
        while (XQLNEXT())
            zaplacono += biezacyObszar().pole("WARTOSC_Z").jakoLiczba();
        XQLCLOSE();
    }
    return zaplacono;
}

// FV 1 of 2024 held by another user while a payment of 100.00 is entered for it: its paid
// amount cannot be brought up to date and the user is told. Once let go, the document is
// deleted as the accounting deletion does it, and a new FV 1 of the same counterparty and date
// is entered. Gives the payments left and the new document's paid amount.
inline std::pair<std::vector<double>, double> usuniecieZaplatyTrzymanego(KorzenRozliczen& k,
                                                                         const std::function<void()>& przedRozwidleniem)
{
    PULAZBIOROW().zamknijWszystkie();
    przedRozwidleniem();
    InneStanowisko inne(k.plik("DZIENNIK"), 1);
    EXPECT_TRUE(inne.zablokowal());
    dopiszZaplate(k.plik("ZAPLATK"), 2024, zaplata("ABC", "FV 1", sty2024, sty2024, 100));
    {
        SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Wartość zapłacona dokumentu FV 1 (ABC) nie została zaktualizowana: dokument jest "
                               "używany przez innego użytkownika. Zaktualizuj ją ponownie, gdy nie będzie używany.");
        podstawy::FunkcjeRozliczenia::aktualizujZaplacono("ABC", "FV 1", sty2024, 2024);
    }
    inne.zakoncz();
    // deleted as the accounting deletion does it: the row held in the caller's own area
    // while its payments go, then deleted, then the document recomputed
    EXPECT_GT(OTWORZZBIOR(k.plik("DZIENNIK").string(), Wartosc(0), false), 0);
    const int obszar = SELECT();
    biezacyObszar().idzDo(1);
    EXPECT_TRUE(RECLOCK());
    EXPECT_EQ(biezacyObszar().pole("WARTOSC_Z").jakoLiczba(), 0); // as it was: stale
    EXPECT_TRUE(podstawy::FunkcjeRozliczenia::usunZaplateDoDokumentu(2024, true));
    DBSELECTAREA(obszar);
    EXPECT_TRUE(USUNREKORD());
    RECUNLOCK();
    ZAMKNIJZBIOR();
    podstawy::FunkcjeRozliczenia::aktualizujZaplacono("ABC", "FV 1", sty2024, 2024);
    std::pair<std::vector<double>, double> wynik;
    if (XQL("FROM ZAPLATK WHERE ROK={1} AND NUMER_DOK={2}", 2024, "FV 1")) {
        while (XQLNEXT())
            wynik.first.push_back(biezacyObszar().pole("KWOTA").jakoLiczba());
        XQLCLOSE();
    }
    {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(k.plik("DZIENNIK")));
        o.dopisz();
        for (const auto& [kolumna, wartosc] : wpis("ABC", "FV 1", sty2024, {{"WARTOSC_R", 200.0}}))
            o.ustawPole(kolumna, wartosc);
        o.odblokujRekordy();
        PULAZBIOROW().zamknij(o.numer());
    }
    podstawy::FunkcjeRozliczenia::aktualizujZaplacono("ABC", "FV 1", sty2024, 2024);
    if (XQL("FROM DZIENNIK WHERE ROK={1} AND NUMER_DOK={2}", 2024, "FV 1")) {
        while (XQLNEXT())
            wynik.second += biezacyObszar().pole("WARTOSC_Z").jakoLiczba();
        XQLCLOSE();
    }
    return wynik;
}

inline void dokumentUsuwanyPoZaplacie(KorzenRozliczen& k)
{
    k.tabela("DZIENNIK", {wpis("ABC", "FV 1", sty2024, {{"WARTOSC_R", 200.0}})});
}

// FV 1 to FV 20 of 2024, each worth 100.00 and paid 60.00, their paid amounts 0.
inline void dokumentyTrzymane(KorzenRozliczen& k)
{
    std::vector<Wiersz> dziennik, zaplaty;
    for (int i = 1; i <= 20; ++i) {
        const std::string numer = "FV " + std::to_string(i);
        dziennik.push_back(wpis("ABC", numer.c_str(), sty2024, {{"WARTOSC_R", 100.0}}));
        zaplaty.push_back(zaplata("ABC", numer.c_str(), sty2024, sty2024, 60));
    }
    k.tabela("DZIENNIK", dziennik);
    k.tabela("ZAPLATK", zaplaty);
}

// The rows of dokumentyTrzymane, then the whole DZIENNIK file, held by another workstation
// until the run has answered (a minute at most, long past the bound on waiting the caller has
// set): the all-years
// run names every document and does not say it finished; the rows stay as they were. Let go,
// the run writes them all.
inline void trzymaneDokumenty(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem)
{
    std::string nazwane;
    for (int i = 1; i <= 20; ++i)
        nazwane += (i > 1 ? ", FV " : "FV ") + std::to_string(i) + " (ABC, 2024)";
    for (const bool plik : {false, true}) {
        SCOPED_TRACE(plik ? "blokada pliku" : "20 wierszy");
        PULAZBIOROW().zamknijWszystkie();
        przedRozwidleniem();
        const std::filesystem::path dziennik = k.plik("DZIENNIK");
        InnyProces inne([&] {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(dziennik));
            if (plik) return o.zablokujPlik(false);
            for (std::uint32_t n = 1; n <= 20; ++n) {
                o.idzDo(n);
                if (!o.zablokujRekord()) return false;
            }
            return true;
        });
        ASSERT_TRUE(inne.zajal());
        // Held until the run has answered (however slow a busy machine makes it), or a minute,
        // should it wait past its bound: then it finds them free and the test fails.
        std::atomic<bool> odpowiedzial{false};
        std::thread zwolnienie([&] {
            const auto najdluzej = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!odpowiedzial.load() && std::chrono::steady_clock::now() < najdluzej)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            inne.zakoncz();
        });
        {
            SkryptowanyRozmowca r;
            r.oczekujPytania(pytanieAktualizacjiZaplat, true);
            r.oczekujNiepowodzenia("Aktualizowanie wartości zapłaconych w dokumentach nie zostało zakończone: "
                                   "dokumenty używane przez innego użytkownika nie zostały zaktualizowane: " +
                                   nazwane + ". Uruchom aktualizowanie ponownie, gdy nie będą używane.");
            EXPECT_FALSE(podstawy::FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow());
        }
        odpowiedzial.store(true);
        zwolnienie.join();
        EXPECT_TRUE(XQL("FROM DZIENNIK WHERE ROK={1} AND NUMER_DOK={2}", 2024, "FV 20"));
        EXPECT_TRUE(XQLNEXT());
        EXPECT_EQ(biezacyObszar().pole("WARTOSC_Z").jakoLiczba(), 0);
        XQLCLOSE();
    }
    // let go, all twenty are written in one batch
    {
        SkryptowanyRozmowca r;
        r.oczekujPytania(pytanieAktualizacjiZaplat, true);
        r.oczekujPowiadomienia("Zakończono aktualizowanie wartości zapłaconych w dokumentach na podstawie zapłat");
        EXPECT_TRUE(podstawy::FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow());
    }
    std::vector<double> zaplacone;
    if (XQL("FROM DZIENNIK WHERE ROK={1}", 2024)) {
        while (XQLNEXT())
            zaplacone.push_back(biezacyObszar().pole("WARTOSC_Z").jakoLiczba());
        XQLCLOSE();
    }
    EXPECT_EQ(zaplacone, std::vector<double>(20, 60.0));
}

} // namespace jx::testy
