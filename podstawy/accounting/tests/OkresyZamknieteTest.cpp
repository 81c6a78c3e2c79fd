// Closed and suspended period guards over DZIENNIK rows: the booking date and the input-VAT
// and output-VAT months against the closing date and the suspended months, across month
// and year ends, with the trace lines of a hit.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KlasyKsiegowe.h"

#include "DaneDokumentow.h"

#include "Diagnostyka.h"
#include "EwidencjaVat.h"
#include "Firma.h"
#include "Wyrazenie.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using jx::Data;
using jx::Wartosc;
using jx::ZmiennePubliczne;
using jx::podstawy::FunkcjeKsiegowe;
using jx::testy::KorzenDokumentow;
using jx::testy::Wiersz;

namespace {

// A data root of 2024 with one DZIENNIK row booked on the given day, in a VAT register
// with a VAT month or in none; the company's suspended months and closing date.
struct Dokument {
    // The row always goes into the 2024 table, but its ROK and ROK_KS follow the booking date.
    // That is how a case can hold a row of 2023 while the accounting year is 2024.
    Dokument(const Data& ksiegowania, double rejestr, double miesiacVat, const Wartosc& zamkniecie,
             const std::string& zawieszona = "")
    {
        korzen.tabela("DZIENNIK", 2024,
                      {{{"ROK", ksiegowania.rok()},
                        {"ROK_KS", ksiegowania.rok()},
                        {"MIES_KS", ksiegowania.miesiac()},
                        {"DZIEN", ksiegowania.dzien()},
                        {"DATA", ksiegowania},
                        {"KSIEGA", 13},
                        {"REJESTR", rejestr},
                        {"MIES_VAT", miesiacVat}}});
        auto f = std::make_shared<jx::Firma>();
        f->ustawPole("ZAWIESZONA", zawieszona);
        ZmiennePubliczne::ustaw("oFirma", Wartosc(jx::ObiektPtr(f)));
        auto u = std::make_shared<jx::UstawieniaFirmy>();
        // A NIL closing date is not written at all, which keeps "no closing date" a separate case
        // from a date that is written but empty.
        if (!zamkniecie.jestNil()) u->zapisz("ZAMK_DATA", zamkniecie);
        ZmiennePubliczne::ustaw("oUstawieniaFirmy", Wartosc(jx::ObiektPtr(u)));
        jx::EwidencjaVat::zarejestrujKlase();
        // The guards take no arguments and judge the current DZIENNIK row, so the area must stand
        // on it before they are called.
        korzen.stanNa("DZIENNIK", 2024);
    }
    // Initialised here, the data root exists before the constructor's body runs, which needs it
    // for the table. It lives as long as the object, so a test must keep the Dokument while it
    // calls the guards.
    KorzenDokumentow korzen{2024};
};

} // namespace

// The closing day itself belongs to the closed period. A row in a register is also judged by its
// VAT month, taken as the first day of that month: booked on 2 April with VAT month 3 it counts as
// 1 March, which is not after 31 March, so it is closed. With VAT month 5 both dates fall after
// the closing date and the row stays open.
TEST(OkresyZamkniete, ClosedPeriodByBookingDateAndVatMonths)
{
    const Wartosc marzec(Data(2024, 3, 31));
    struct Przypadek {
        const char* opis;
        Data ksiegowania;
        double rejestr, miesiacVat;
        Wartosc zamkniecie;
        bool zamkniety;
    };
    // Register 2 stands for input VAT and 1 for output VAT. With register 0 the VAT month is
    // ignored, even when it names a closed month.
    const Przypadek przypadki[] = {
        {"no closing date", Data(2024, 1, 2), 2, 1, Wartosc(), false},
        {"empty closing date", Data(2024, 1, 2), 2, 1, Wartosc(Data()), false},
        {"booked on the closing day", Data(2024, 3, 31), 0, 0, marzec, true},
        {"booked the day after", Data(2024, 4, 1), 0, 0, marzec, false},
        {"booked in April, input VAT of March", Data(2024, 4, 2), 2, 3, marzec, true},
        {"booked in April, output VAT of March", Data(2024, 4, 2), 1, 3, marzec, true},
        {"booked in April, VAT of May", Data(2024, 4, 2), 2, 5, marzec, false},
        {"no register: the booking date alone", Data(2024, 4, 2), 0, 3, marzec, false},
        {"year end: booked on 31 December before", Data(2023, 12, 31), 0, 0, Wartosc(Data(2023, 12, 31)), true},
        {"year end: booked on 2 January", Data(2024, 1, 2), 0, 0, Wartosc(Data(2023, 12, 31)), false},
    };
    for (const auto& p : przypadki) {
        // Built anew for each case, so no row or setting of one case reaches the next.
        Dokument d(p.ksiegowania, p.rejestr, p.miesiacVat, p.zamkniecie);
        EXPECT_EQ(FunkcjeKsiegowe::dotyczyOkresuZamknietego(), p.zamkniety) << p.opis;
    }
}

// The text has one character per month, and T marks a suspended one; here the seventh, July. It
// applies to the accounting year alone: 10 July 2024 is suspended and 10 July 2023 is not.
TEST(OkresyZamkniete, SuspendedMonthsOfTheAccountingYear)
{
    const std::string lipiec = "NNNNNNTNNNNN";
    struct Przypadek {
        const char* opis;
        Data ksiegowania;
        double rejestr, miesiacVat;
        std::string zawieszona;
        bool zawieszony;
    };
    // The VAT cases are booked on 30 June, an open month, so a hit can come only from VAT month 7.
    const Przypadek przypadki[] = {
        {"no suspension", Data(2024, 7, 10), 0, 0, "", false},
        {"booked in a suspended month", Data(2024, 7, 10), 0, 0, lipiec, true},
        {"booked in another month", Data(2024, 8, 1), 0, 0, lipiec, false},
        {"suspended month of another year", Data(2023, 7, 10), 0, 0, lipiec, false},
        {"input VAT of a suspended month", Data(2024, 6, 30), 2, 7, lipiec, true},
        {"output VAT of a suspended month", Data(2024, 6, 30), 1, 7, lipiec, true},
        {"no register: the VAT month is not asked", Data(2024, 6, 30), 0, 7, lipiec, false},
    };
    for (const auto& p : przypadki) {
        // The closing date stays NIL, so the suspended months are tested by themselves.
        Dokument d(p.ksiegowania, p.rejestr, p.miesiacVat, Wartosc(), p.zawieszona);
        EXPECT_EQ(FunkcjeKsiegowe::dotyczyOkresuZawieszonego(), p.zawieszony) << p.opis;
    }
}

TEST(OkresyZamkniete, AHitIsTracedWhileDiagnosticsAreOn)
{
    // Booked on 2 April, after the closing date, the row is closed through its input VAT month
    // alone, so the trace has to name that date.
    Dokument d(Data(2024, 4, 2), 2, 3, Wartosc(Data(2024, 3, 31)));
    // Kept inside the test's own data root, which d holds until the file has been read.
    const auto plik = d.korzen.korzen() / "Diagnostyka.txt";
    jx::Diagnostyka::wlacz(plik.string());
    EXPECT_TRUE(FunkcjeKsiegowe::dotyczyOkresuZamknietego());
    jx::Diagnostyka::wlacz("");
    std::ifstream f(plik);
    std::stringstream tekst;
    tekst << f.rdbuf();
    // The expected date goes through DTOC, so the check does not spell out a date format. It is 1
    // March, the first day of the VAT month, not the booking date.
    EXPECT_NE(tekst.str().find("Data VAT naliczony " + jx::DTOC(Data(2024, 3, 1))), std::string::npos) << tekst.str();
}

// The two guards answer independently: 10 July lies after the closing date of 30 June, so the row
// is not closed, yet July is marked as suspended.
TEST(OkresyZamkniete, ByName)
{
    jx::podstawy::zarejestrujKlasyKsiegowe();
    Dokument d(Data(2024, 7, 10), 0, 0, Wartosc(Data(2024, 6, 30)), "NNNNNNTNNNNN");
    const auto oblicz = [](const std::string& tekst) { return jx::Wyrazenie::kompiluj(tekst)->oblicz(); };
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():dotyczyOkresuZamknietego()"), Wartosc(false));
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():dotyczyOkresuZawieszonego()"), Wartosc(true));
}
