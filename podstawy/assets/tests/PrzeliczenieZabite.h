#pragma once
// A year of the fixed-asset module's monthly runs with one month killed (SIGKILL) after each
// of its writes in turn, then run again from that month: every month's charge, the asset's
// values and its change documents must come out as in a run never killed.

#include "assets/FunkcjeAmortyzacji.h"

#include "SrodkiTestowe.h"

#include "Komunikaty.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace jx::testy {

// An asset of 2024 with its change documents, and the months killed in the kill tests.
struct PrzypadekZabity {
    const char* opis;
    Pola srodek;
    std::vector<Pola> dokumenty;
    std::vector<int> zabiteMiesiace;
};

// 12 000.00 at 10 % from January; a change of depreciation and charge of +500.00 each in March
// and a value increase of 2 400.00 in June (counted from July).
inline const PrzypadekZabity kZmiany{
    "zmiana i zwiększenie wartości",
    {{"WART_POCZ", 12000},
     {"ST_AMORT", 10},
     {"DATA_PRZ", Data(2023, 12, 10)},
     {"DATA_ZAK", Data(2023, 12, 1)},
     {"MIES_NAMOR", "202401"}},
    {{{"DOKUMENT", "PK"},
      {"NUMER_DOK", "00001/2024"},
      {"DATA_DOK", Data(2024, 3, 10)},
      {"ZM_WUMORZ", 500},
      {"ZM_WAMORT", 500}},
     {{"DOKUMENT", "MT"}, {"NUMER_DOK", "00002/2024"}, {"DATA_DOK", Data(2024, 6, 15)}, {"WARTOSC", 2400}}},
    {3, 7}};

// One-off assets put into use in February: an increase in April of their year of entry is
// charged at once, in April.
inline const PrzypadekZabity kSto{
    "jednorazowy 100 %",
    {{"WART_POCZ", 3000},
     {"ST_AMORT", 10},
     {"STO", true},
     {"WART_100", 3000},
     {"DATA_PRZ", Data(2024, 2, 10)},
     {"DATA_ZAK", Data(2024, 2, 1)},
     {"MIES_NAMOR", "202403"}},
    {{{"DOKUMENT", "MT"}, {"NUMER_DOK", "00001/2024"}, {"DATA_DOK", Data(2024, 4, 15)}, {"WARTOSC", 1000}}},
    {4}};
inline const PrzypadekZabity kPiecdziesiat{
    "jednorazowy de minimis",
    {{"WART_POCZ", 3000},
     {"ST_AMORT", 10},
     {"PIECDZIES", true},
     {"WART_50", 3000},
     {"DATA_PRZ", Data(2024, 2, 10)},
     {"DATA_ZAK", Data(2024, 2, 1)},
     {"MIES_NAMOR", "202403"}},
    {{{"DOKUMENT", "MT"}, {"NUMER_DOK", "00001/2024"}, {"DATA_DOK", Data(2024, 4, 15)}, {"WARTOSC", 1000}}},
    {4}};

// What a year's run leaves of one asset: the charges stored per month (in grosze), the row's
// three values and the settled state of its change documents in their order.
struct StanAmortyzacji {
    std::vector<long long> odpisy = std::vector<long long>(12, 0);
    long long umorzenie = 0, doUmorzenia = 0;
    Data ostatnioNaliczony;
    std::vector<bool> rozliczone;
    bool operator==(const StanAmortyzacji&) const = default;
};

inline void PrintTo(const StanAmortyzacji& s, std::ostream* os)
{
    *os << "odpisy " << ::testing::PrintToString(s.odpisy) << ", UMORZENIE " << s.umorzenie << ", WART_INWEN "
        << s.doUmorzenia << ", DATA_OAM " << s.ostatnioNaliczony.numerDnia() << ", rozliczone "
        << ::testing::PrintToString(s.rozliczone);
}

inline StanAmortyzacji stanAmortyzacji(int rok, const std::string& nr)
{
    StanAmortyzacji s;
    if (XQL("FROM AMORTYZ WHERE ROK={1} AND NR_INWEN={2}", rok, nr)) {
        while (XQLNEXT()) {
            const int m = static_cast<int>(biezacyObszar().pole("MSC_AMO").jakoLiczba());
            if (m >= 1 && m <= 12)
                s.odpisy[static_cast<std::size_t>(m - 1)] +=
                    std::llround(biezacyObszar().pole("WARTOSC").jakoLiczba() * 100);
        }
        XQLCLOSE();
    }
    if (XQL("FROM SRODKI WHERE ROK={1} AND NR_INWEN={2}", rok, nr)) {
        s.umorzenie = std::llround(biezacyObszar().pole("UMORZENIE").jakoLiczba() * 100);
        s.doUmorzenia = std::llround(biezacyObszar().pole("WART_INWEN").jakoLiczba() * 100);
        s.ostatnioNaliczony = biezacyObszar().pole("DATA_OAM").jakoData();
        XQLCLOSE();
    }
    if (XQL("FROM DOKUMENT WHERE ROK={1} AND NR_INWEN={2}", rok, nr)) {
        while (XQLNEXT())
            s.rozliczone.push_back(biezacyObszar().pole("ROZLICZ").jakoLogiczna());
        XQLCLOSE();
    }
    return s;
}

// Lets every notice pass and keeps what was shown.
struct KomunikatyPrzeliczenia : Rozmowca {
    KomunikatyPrzeliczenia() { ustawRozmowce(this); }
    ~KomunikatyPrzeliczenia() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        pokazane.push_back(k);
        return {true, false, false};
    }
    std::vector<Komunikat> pokazane;
};

// The month run by a child process that kills itself at its write `zabij` (counted by the
// computation's steps and the module's own writes; never with 0). miesiac gets the callback
// the module calls after each of its writes. The writes it passed when not killed, -1 when
// killed.
inline int miesiacWDziecku(int zabij, const std::function<void(const std::function<void()>&)>& miesiac)
{
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        int kroki = 0;
        const std::function<void()> punkt = [&] {
            if (++kroki == zabij) ::kill(::getpid(), SIGKILL);
        };
        podstawy::FunkcjeAmortyzacji::ustawPunktKontrolnyPrzeliczenia(punkt);
        KomunikatyPrzeliczenia komunikaty;
        try {
            miesiac(punkt);
        } catch (...) {
            ::_exit(254);
        }
        ::_exit(kroki < 200 ? kroki : 200);
    }
    int stan = 0;
    ::waitpid(dziecko, &stan, 0);
    if (WIFSIGNALED(stan)) return -1;
    return WIFEXITED(stan) && WEXITSTATUS(stan) < 200 ? WEXITSTATUS(stan) : -2;
}

// The year run month by month (m = 1..12) with each month of `zabite` killed after each of its
// writes in turn, then that month and the rest run again; each time equal to the year never
// killed.
// przygotuj: the fixture's data afresh; zamknij: every table closed (before a fork); miesiac:
// the module's month m, calling its argument after each of its own writes; stan: what the run
// left.
struct RokZabity {
    std::function<void()> przygotuj, zamknij;
    std::function<void(int m, const std::function<void()>& poZapisie)> miesiac;
    std::function<StanAmortyzacji()> stan;
};

inline void rokZabity(const RokZabity& r, const std::vector<int>& zabite)
{
    r.przygotuj();
    for (int m = 1; m <= 12; ++m)
        r.miesiac(m, {});
    const StanAmortyzacji caly = r.stan();
    for (int zabity : zabite) {
        SCOPED_TRACE("miesiąc " + std::to_string(zabity));
        // The writes of the month in an unbroken run.
        r.przygotuj();
        for (int m = 1; m < zabity; ++m)
            r.miesiac(m, {});
        r.zamknij();
        const int kroki = miesiacWDziecku(0, [&](const std::function<void()>& p) { r.miesiac(zabity, p); });
        ASSERT_GT(kroki, 0);
        for (int zabij = 1; zabij <= kroki; ++zabij) {
            SCOPED_TRACE("zabity po zapisie " + std::to_string(zabij) + " z " + std::to_string(kroki));
            r.przygotuj();
            for (int m = 1; m < zabity; ++m)
                r.miesiac(m, {});
            r.zamknij();
            EXPECT_EQ(miesiacWDziecku(zabij, [&](const std::function<void()>& p) { r.miesiac(zabity, p); }), -1);
            // Run again: the killed month, then the rest of the year.
            r.zamknij();
            KomunikatyPrzeliczenia komunikaty;
            for (int m = zabity; m <= 12; ++m)
                r.miesiac(m, {});
            EXPECT_EQ(r.stan(), caly);
            for (const Komunikat& k : komunikaty.pokazane) {
                EXPECT_EQ(static_cast<int>(k.rodzaj), static_cast<int>(RodzajKomunikatu::Powiadomienie)) << k.tekst;
                EXPECT_TRUE(STARTSWITH(k.tekst, "Dokończono przerwane przeliczenie amortyzacji")) << k.tekst;
            }
        }
    }
}

} // namespace jx::testy
