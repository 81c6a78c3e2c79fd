// The completion of the statutory tables (WSPLAC, WSST, STAWKI, ROK) from the built-in rows
// and the NULL fix-ups of SQL tables, over tables in a temporary data root.
#include "Data.h"
#include "Indeksowanie.h"
#include "InneStanowisko.h"
#include "Katalog.h"
#include "KorzenDanych.h"
#include "SkryptowanyRozmowca.h"
#include "Tekst.h"
#include "WarstwaBazy.h"
#include "Zaplata.h"
#include "Zbiory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <tuple>

namespace testy_uzupelnianie_danych {

using namespace jx;
using jx::testy::InneStanowisko;
using jx::testy::KorzenDanych;
using jx::testy::SkryptowanyRozmowca;
namespace fs = std::filesystem;

namespace {

using Pola = std::map<std::string, Wartosc>;

class Uzupelnianie : public KorzenDanych {
protected:
    // A table of the data root's Tabele with these rows, in this order.
    void tabela(const std::string& nazwa, const std::vector<Pola>& wiersze)
    {
        fs::create_directories(korzen / "Tabele");
        ASSERT_TRUE(XDLCREATE((korzen / "Tabele" / nazwa).string(), nazwa));
        ASSERT_NE(OTWORZZBIOR(nazwa, {}, false), -1);
        for (const Pola& w : wiersze) {
            ASSERT_TRUE(RECAPPEND(true));
            for (const auto& [pole, wartosc] : w)
                biezacyObszar().ustawPole(pole, wartosc);
            RECUNLOCK();
        }
        ZAMKNIJZBIOR(true);
    }
    // Every row of the table, the named columns only.
    std::vector<Pola> wiersze(const std::string& nazwa, const std::vector<std::string>& kolumny)
    {
        std::vector<Pola> wynik;
        if (OTWORZZBIOR(nazwa, {}, false) == -1) return wynik;
        ObszarRoboczy& o = biezacyObszar();
        o.ustawPorzadek(nullptr); // the rows as they stand in the file
        for (o.naPoczatek(); !o.eof(); o.pomin()) {
            Pola w;
            for (const auto& k : kolumny)
                w[k] = o.pole(k);
            wynik.push_back(w);
        }
        ZAMKNIJZBIOR(true);
        return wynik;
    }
    static std::unique_ptr<Indeksowanie> run() { return std::make_unique<Indeksowanie>(); }
};

double liczba(const Pola& w, const std::string& k)
{
    return w.at(k).jakoLiczba();
}

// A WSPLAC month with every amount the completion looks at set.
Pola miesiac(int rok, int m, double wyp = 1.67, double wypw = 1.67)
{
    return {{"ROK", rok},         {"MIESIAC", m},       {"PODSTAWA_Z", 100.0}, {"SWP", 200.0},
            {"MAX_ODL_Z", 300.0}, {"PODSTAWA_P", 50.0}, {"WYPADKOWE", wyp},    {"WYPADKOWEW", wypw}};
}
std::vector<Pola> lata(int od, int doRoku)
{
    std::vector<Pola> w;
    for (int r = od; r <= doRoku; ++r)
        for (int m = 1; m <= 12; ++m)
            w.push_back(miesiac(r, m));
    return w;
}

const char* const kNazwy[] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień",    "Maj",      "Czerwiec",
                              "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};
const std::string kSprawdz = "Sprawdź ustawienia w Kartoteki i ustawienia\\Firma\\Składki na ubezpieczenie "
                             "społeczne, zdrowotne i fundusze pozaubezpieczeniowe";

std::string miesiacIRok(int rok, int m)
{
    return std::string(kNazwy[m - 1]) + " " + std::to_string(rok);
}
// One line of appended months: a range of months whose rate was carried on, or one month.
std::string linia(int rok, int m, int rokDo, int mDo, const std::string& stawka, bool zmieniona)
{
    std::string t = miesiacIRok(rok, m);
    if (rokDo != rok || mDo != m) t += " – " + miesiacIRok(rokDo, mDo);
    return t + ": stawka na ubezpieczenie wypadkowe " + (zmieniona ? "" : "NIE ") + "została zmieniona i wynosi " +
           stawka + "%";
}
// The one notice of a run: the appended months' lines, then the filled amounts' lines.
std::string powiadomienie(const std::vector<std::string>& dopisane, const std::vector<std::string>& uzupelnione = {})
{
    std::string t = "Uzupełniono automatycznie dane składek na ubezpieczenie społeczne, zdrowotne i fundusze "
                    "pozaubezpieczeniowe.";
    if (!dopisane.empty()) {
        t += "\r\n\r\nDodano składki, koszty uzyskania przychodu i inne dla miesięcy:";
        for (const auto& l : dopisane)
            t += "\r\n" + l;
    }
    if (!uzupelnione.empty()) {
        t += "\r\n\r\nUzupełniono kwoty:";
        for (const auto& l : uzupelnione)
            t += "\r\n" + l;
    }
    return t + "\r\n\r\n" + kSprawdz + ".";
}
std::string uzupelniono(const std::string& opis, int rok, int m, const std::string& kwota)
{
    return miesiacIRok(rok, m) + ": " + opis + " – " + kwota + " zł";
}

} // namespace

TEST_F(Uzupelnianie, ContributionCorrectionsTouchOnlyTheOldAmounts)
{
    struct Przypadek {
        int rok, m;
        const char* kolumna;
        double przed, po;
    };
    const Przypadek przypadki[] = {
        {2018, 5, "PODSTAWA_Z", 3554.00, 3554.93},
        {2018, 6, "PODSTAWA_Z", 3554.50, 3554.50},
        {2017, 5, "PODSTAWA_Z", 3554.00, 3554.00}, // another year
        {2023, 2, "PODSTAWA_Z", 5224.45, 5224.46},
        {2024, 1, "PODSTAWA_P", 1273.00, 1272.60},
        {2024, 7, "PODSTAWA_P", 1273.00, 1290.00},
        {2024, 8, "PODSTAWA_P", 1273.00, 1273.00}, // only January and July
        {2024, 3, "MAX_ODL_Z", 10200.00, 11600.00},
        {2025, 3, "MAX_ODL_Z", 11600.00, 12900.00},
        {2026, 9, "MAX_ODL_Z", 12900.00, 14100.00},
        {2026, 9, "MAX_ODL_Z", 11600.00, 11600.00}, // one step only, not two
    };
    std::vector<Pola> w;
    for (const auto& p : przypadki)
        w.push_back({{"ROK", p.rok}, {"MIESIAC", p.m}, {p.kolumna, p.przed}});
    // July 2024 gets both of its corrections in the same pass.
    w.push_back({{"ROK", 2024}, {"MIESIAC", 7}, {"PODSTAWA_P", 1273.00}, {"MAX_ODL_Z", 10200.00}});
    tabela("WSPLAC", w);
    // No built-in year is handled: only the corrections run.
    ZmiennePubliczne::ustaw("RokKsiegowy", 2030);
    SkryptowanyRozmowca rozmowca;

    run()->UzupelnianieSkladekZUS();

    const auto po = wiersze("WSPLAC", {"PODSTAWA_Z", "PODSTAWA_P", "MAX_ODL_Z"});
    ASSERT_EQ(po.size(), w.size());
    for (std::size_t i = 0; i < std::size(przypadki); ++i)
        EXPECT_DOUBLE_EQ(liczba(po[i], przypadki[i].kolumna), przypadki[i].po)
            << przypadki[i].rok << "/" << przypadki[i].m << " " << przypadki[i].kolumna;
    EXPECT_DOUBLE_EQ(liczba(po.back(), "PODSTAWA_P"), 1290.00);
    EXPECT_DOUBLE_EQ(liczba(po.back(), "MAX_ODL_Z"), 11600.00);
}

TEST_F(Uzupelnianie, ExistingMonthsGetTheirEmptyAmountsToldInOneNotice)
{
    struct Przypadek {
        const char* opis;
        int rok, m;
        Pola zmiany;
        Pola oczekiwane;
        std::vector<std::string> uzupelnione; // the notice's lines; none: no notice
    };
    const Przypadek przypadki[] = {
        {"all three empty: filled, all told in the one notice",
         2024,
         5,
         {{"PODSTAWA_Z", 0.0}, {"SWP", 0.0}, {"MAX_ODL_Z", 0.0}},
         {{"PODSTAWA_Z", 5825.89}, {"SWP", 7767.85}, {"MAX_ODL_Z", 11600.0}},
         {uzupelniono("podstawa składek ubezpieczenia zdrowotnego", 2024, 5, "5825,89"),
          uzupelniono("przeciętne miesięczne wynagrodzenie w sektorze przedsiębiorstw za IV kwartał poprzedniego roku",
                      2024, 5, "7767,85"),
          uzupelniono("maksymalne odliczenie ubezpieczenia zdrowotnego od dochodu/zaliczenia do kosztów", 2024, 5,
                      "11600,00")}},
        {"average wage empty",
         2025,
         2,
         {{"SWP", 0.0}},
         {{"SWP", 8549.18}},
         {uzupelniono("przeciętne miesięczne wynagrodzenie w sektorze przedsiębiorstw za IV kwartał poprzedniego roku",
                      2025, 2, "8549,18")}},
        {"the 2023 limit of 8700 counts as empty",
         2023,
         11,
         {{"MAX_ODL_Z", 8700.0}},
         {{"MAX_ODL_Z", 10200.0}},
         {uzupelniono("maksymalne odliczenie ubezpieczenia zdrowotnego od dochodu/zaliczenia do kosztów", 2023, 11,
                      "10200,00")}},
        {"8700 in another year is a value", 2024, 11, {{"MAX_ODL_Z", 8700.0}}, {{"MAX_ODL_Z", 8700.0}}, {}},
        {"the average wage of the newest year",
         2026,
         4,
         {{"SWP", 0.0}},
         {{"SWP", 9228.64}},
         {uzupelniono("przeciętne miesięczne wynagrodzenie w sektorze przedsiębiorstw za IV kwartał poprzedniego roku",
                      2026, 4, "9228,64")}},
        {"a built-in 0 fills nothing: no deduction limit before 2022",
         2021,
         4,
         {{"MAX_ODL_Z", 0.0}},
         {{"MAX_ODL_Z", 0.0}},
         {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The table starts in the year before the accounting year, so no month is missing.
        const int odRoku = std::min(p.rok, 2023);
        ZmiennePubliczne::ustaw("RokKsiegowy", odRoku + 1);
        fs::remove_all(korzen / "Tabele");
        auto w = lata(odRoku, 2026);
        for (auto& wiersz : w)
            if (liczba(wiersz, "ROK") == p.rok && liczba(wiersz, "MIESIAC") == p.m)
                for (const auto& [k, v] : p.zmiany)
                    wiersz[k] = v;
        tabela("WSPLAC", w);
        SkryptowanyRozmowca rozmowca;
        if (!p.uzupelnione.empty()) rozmowca.oczekujPowiadomienia(powiadomienie({}, p.uzupelnione));

        run()->UzupelnianieSkladekZUS();

        const auto po = wiersze("WSPLAC", {"ROK", "MIESIAC", "PODSTAWA_Z", "SWP", "MAX_ODL_Z"});
        ASSERT_EQ(po.size(), w.size()) << "no month appended";
        const auto& wiersz = po[static_cast<std::size_t>((p.rok - odRoku) * 12 + p.m - 1)];
        for (const auto& [k, v] : p.oczekiwane)
            EXPECT_DOUBLE_EQ(liczba(wiersz, k), v.jakoLiczba()) << k;
    }
}

TEST_F(Uzupelnianie, MissingMonthsAreAppendedCarryingTheCompanysAccidentRate)
{
    struct Przypadek {
        const char* opis;
        double wzorcowaFirmy; // the statutory rate the company's 0.93% was set against
        std::vector<std::pair<int, int>> luki;
        std::string komunikat;
        double stawka; // the accident rate of every appended month
    };
    const Przypadek przypadki[] = {
        {"reference unchanged: the company's rate carried, also from an appended month",
         1.67,
         {{2025, 3}, {2026, 7}},
         powiadomienie({linia(2025, 3, 2025, 3, "0,93", false), linia(2026, 7, 2026, 7, "0,93", false)}),
         0.93},
        {"reference changed: the statutory rate",
         1.80,
         {{2025, 3}},
         powiadomienie({linia(2025, 3, 2025, 3, "1,67", true)}),
         1.67},
    };
    ZmiennePubliczne::ustaw("RokKsiegowy", 2026);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(korzen / "Tabele");
        // A month of a later year stands first; it is no earlier month of any gap.
        std::vector<Pola> w = {miesiac(2027, 1, 2.5, 1.67)};
        for (int r = 2025; r <= 2026; ++r)
            for (int m = 1; m <= 12; ++m)
                if (std::find(p.luki.begin(), p.luki.end(), std::pair(r, m)) == p.luki.end())
                    w.push_back(miesiac(r, m, 0.93, p.wzorcowaFirmy));
        tabela("WSPLAC", w);
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPowiadomienia(p.komunikat);

        run()->UzupelnianieSkladekZUS();

        const auto po = wiersze("WSPLAC", {"ROK", "MIESIAC", "WYPADKOWE", "WYPADKOWEW", "PODSTAWA_P", "PODSTAWA_S"});
        ASSERT_EQ(po.size(), w.size() + p.luki.size());
        for (std::size_t i = 0; i < p.luki.size(); ++i) {
            const Pola& dopisany = po[w.size() + i];
            EXPECT_EQ(liczba(dopisany, "ROK"), p.luki[i].first);
            EXPECT_EQ(liczba(dopisany, "MIESIAC"), p.luki[i].second);
            EXPECT_DOUBLE_EQ(liczba(dopisany, "WYPADKOWE"), p.stawka);
            EXPECT_DOUBLE_EQ(liczba(dopisany, "WYPADKOWEW"), 1.67);
        }
        const Pola& marzec = po[w.size()];
        EXPECT_DOUBLE_EQ(liczba(marzec, "PODSTAWA_P"), 1399.80);
        EXPECT_DOUBLE_EQ(liczba(marzec, "PODSTAWA_S"), 5203.80);
        EXPECT_DOUBLE_EQ(liczba(po.front(), "WYPADKOWE"), 2.5) << "a later year's month is left alone";
    }
}

TEST_F(Uzupelnianie, AnEmptyContributionTableGetsTheYearsFromTheOneBeforeTheAccountingYear)
{
    struct Przypadek {
        int rokKsiegowy;
        int pierwszyRok;
    };
    // From 2015 the history crosses two changes of the statutory rate (April 2015 and April 2018).
    const Przypadek przypadki[] = {{2027, 2026}, {2026, 2025}, {2025, 2024}, {2016, 2015}};
    // The statutory accident rate of small payers, changed each time from April.
    const auto ustawowa = [](int r, int m) -> std::string {
        const int rm = r * 100 + m;
        return rm < 201504 ? "1,93" : rm < 201804 ? "1,80" : "1,67";
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.rokKsiegowy);
        fs::remove_all(korzen / "Tabele");
        tabela("WSPLAC", {});
        ZmiennePubliczne::ustaw("RokKsiegowy", p.rokKsiegowy);
        SkryptowanyRozmowca rozmowca;
        // The first month takes the statutory rate; every later one finds it in the month
        // appended before and keeps it as the company's own until the statutory rate changes:
        // one line from each change on, in one notice for the whole run.
        std::vector<std::string> linie;
        int rokOd = p.pierwszyRok, mOd = 1;
        for (int r = p.pierwszyRok; r <= 2026; ++r)
            for (int m = 1; m <= 12; ++m) {
                const bool ostatni = r == 2026 && m == 12;
                if (!ostatni && ustawowa(m == 12 ? r + 1 : r, m == 12 ? 1 : m + 1) == ustawowa(r, m)) continue;
                linie.push_back(linia(rokOd, mOd, r, m, ustawowa(r, m), true));
                rokOd = m == 12 ? r + 1 : r;
                mOd = m == 12 ? 1 : m + 1;
            }
        rozmowca.oczekujPowiadomienia(powiadomienie(linie));

        run()->UzupelnianieSkladekZUS();

        const auto po = wiersze("WSPLAC", {"ROK", "MIESIAC"});
        ASSERT_EQ(po.size(), static_cast<std::size_t>((2027 - p.pierwszyRok) * 12));
        EXPECT_EQ(liczba(po.front(), "ROK"), p.pierwszyRok);
        EXPECT_EQ(liczba(po.back(), "MIESIAC"), 12);
    }
}

// The statutory tables are made holding the built-in rows, so the completion of a new data
// root finds every month there and tells nothing; the year parameters and a table kept per
// year are made empty.
TEST_F(Uzupelnianie, ANewStatutoryTableHoldsTheBuiltInRowsAndNothingIsToldAtTheFirstRun)
{
    // Made when first opened, or by the structure update of the maintenance run.
    for (const char* nazwa : {"WSPLAC", "WSST", "ROK"})
        XDLREGISTERCREATELAZY(nazwa);
    ASSERT_TRUE(XDLSTRUCTUREUPDATE("STAWKI", {}, true));
    fs::create_directories(korzen / "2026");
    XDLREGISTERCREATELAZY((korzen / "2026" / "FUNKCJE").string());
    ZmiennePubliczne::ustaw("RokKsiegowy", 2026);
    SkryptowanyRozmowca rozmowca; // any notice fails the test

    run()->UzupelnianieSkladekZUS();
    run()->UzupelnianieSkladekSrodkowTrwalych();
    run()->UzupelnianieStawekZa1Km();

    for (const char* nazwa : {"WSPLAC", "WSST", "STAWKI"})
        EXPECT_EQ(wiersze(nazwa, {}).size(), Katalog::tabela(nazwa)->dane.size()) << nazwa;
    EXPECT_TRUE(wiersze("ROK", {}).empty()) << "a year's parameters come with the year's own settings";
    const auto wsplac = wiersze("WSPLAC", {"ROK", "MIESIAC", "SWP"});
    EXPECT_EQ(liczba(wsplac.front(), "ROK"), 2010);
    EXPECT_DOUBLE_EQ(liczba(wsplac.back(), "SWP"), 9228.64);
    EXPECT_TRUE(wiersze((korzen / "2026" / "FUNKCJE").string(), {}).empty()) << "a year's table starts empty";
    for (const auto& plik : fs::directory_iterator(korzen / "Tabele"))
        EXPECT_EQ(plik.path().filename().string().find(".tworzenie"), std::string::npos) << plik.path();
    XDLRESETLAZY();
}

TEST_F(Uzupelnianie, RowsLockedByAnotherProgramKeepTheirValuesUntilALaterRun)
{
    auto w = lata(2025, 2026);
    w[0]["PODSTAWA_Z"] = 0.0;                                                        // January 2025, locked below
    w[1]["SWP"] = 0.0;                                                               // February 2025, free
    w.insert(w.begin(), {{{"ROK", 2018}, {"MIESIAC", 5}, {"PODSTAWA_Z", 3554.00}},   // locked
                         {{"ROK", 2018}, {"MIESIAC", 6}, {"PODSTAWA_Z", 3554.00}}}); // free
    tabela("WSPLAC", w);
    ZmiennePubliczne::ustaw("RokKsiegowy", 2026);

    // Another program holds records 1 and 3 until it is told to let go.
    InneStanowisko inne(korzen / "Tabele" / "WSPLAC.DBF", {1u, 3u});
    ASSERT_TRUE(inne.zablokowal());
    {
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPowiadomienia(powiadomienie(
            {}, {uzupelniono(
                    "przeciętne miesięczne wynagrodzenie w sektorze przedsiębiorstw za IV kwartał poprzedniego roku",
                    2025, 2, "8549,18")}));

        run()->UzupelnianieSkladekZUS();
    }
    inne.zakoncz();

    const auto po = wiersze("WSPLAC", {"PODSTAWA_Z", "SWP"});
    ASSERT_EQ(po.size(), w.size());
    EXPECT_DOUBLE_EQ(liczba(po[0], "PODSTAWA_Z"), 3554.00) << "locked: not corrected";
    EXPECT_DOUBLE_EQ(liczba(po[1], "PODSTAWA_Z"), 3554.93);
    EXPECT_DOUBLE_EQ(liczba(po[2], "PODSTAWA_Z"), 0.0) << "locked: not filled, not told";
    EXPECT_DOUBLE_EQ(liczba(po[3], "SWP"), 8549.18);
}

TEST_F(Uzupelnianie, AContributionTableThatCannotBeOpenedEndsTheStepSilently)
{
    fs::create_directories(korzen / "Tabele" / "WSPLAC.DBF"); // a folder where the file should be
    SkryptowanyRozmowca rozmowca;
    run()->UzupelnianieSkladekZUS();
    EXPECT_TRUE(rozmowca.pokazane.empty());
}

TEST_F(Uzupelnianie, RateTablesGetTheBuiltInRowsTheyLack)
{
    tabela("WSST", {{{"ROK", 2024}, {"LIMITDM", 1.0}}});
    tabela("STAWKI", {{{"DATA", Data(2023, 1, 17)}, {"DO900", 0.5}}});

    run()->UzupelnianieSkladekSrodkowTrwalych();
    run()->UzupelnianieStawekZa1Km();

    const auto wsst = wiersze("WSST", {"ROK", "LIMITDM"});
    ASSERT_EQ(wsst.size(), Katalog::tabela("WSST")->dane.size());
    EXPECT_DOUBLE_EQ(liczba(wsst[0], "LIMITDM"), 1.0) << "an existing year keeps its limit";
    std::map<int, double> limity;
    for (const auto& w : wsst)
        limity[static_cast<int>(liczba(w, "ROK"))] = liczba(w, "LIMITDM");
    EXPECT_DOUBLE_EQ(limity.at(2018), 216000.0);
    EXPECT_DOUBLE_EQ(limity.at(2025), 214000.0);
    EXPECT_DOUBLE_EQ(limity.at(2026), 213000.0);

    const auto stawki = wiersze("STAWKI", {"DATA", "DO900", "POW900"});
    ASSERT_EQ(stawki.size(), 2u);
    EXPECT_DOUBLE_EQ(liczba(stawki[0], "DO900"), 0.5) << "an existing date keeps its rates";
    EXPECT_EQ(stawki[1].at("DATA").data(), Data(2010, 1, 1));
    EXPECT_DOUBLE_EQ(liczba(stawki[1], "POW900"), 0.8358);

    // A second run finds every key and writes nothing.
    run()->UzupelnianieSkladekSrodkowTrwalych();
    run()->UzupelnianieStawekZa1Km();
    EXPECT_EQ(wiersze("WSST", {"ROK"}).size(), wsst.size());
    EXPECT_EQ(wiersze("STAWKI", {"DATA"}).size(), 2u);
}

TEST_F(Uzupelnianie, OnlyAWhollyEmptyTaxScaleIsFilled)
{
    tabela("ROK", {
                      {{"ROK_KS", 2024}, {"KW_ZM_POD", 5.0}}, // empty scale, a reducing amount set
                      {{"ROK_KS", 2025}, {"ILOSC_PR", 1}},    // one scale column set
                      {{"ROK_KS", 2023}},                     // empty, found first
                      {{"ROK_KS", 2023}},                     // the same year again
                      {{"ROK_KS", 2031}},                     // no built-in row
                  });

    run()->UzupelnianieSkaliPodatkowej();

    const auto po = wiersze("ROK", {"ROK_KS", "PROG_POD1", "STAWKA1", "KW_ZM_POD", "ILOSC_PR"});
    ASSERT_EQ(po.size(), 5u) << "no year row is added";
    EXPECT_DOUBLE_EQ(liczba(po[0], "PROG_POD1"), 120000.0);
    EXPECT_DOUBLE_EQ(liczba(po[0], "STAWKA1"), 12.0);
    EXPECT_DOUBLE_EQ(liczba(po[0], "KW_ZM_POD"), 3600.0) << "the built-in reducing amount overwrites it";
    EXPECT_DOUBLE_EQ(liczba(po[1], "PROG_POD1"), 0.0);
    EXPECT_DOUBLE_EQ(liczba(po[1], "ILOSC_PR"), 1.0);
    EXPECT_DOUBLE_EQ(liczba(po[2], "PROG_POD1"), 120000.0);
    EXPECT_DOUBLE_EQ(liczba(po[3], "PROG_POD1"), 0.0) << "only the first row of a year is considered";
    EXPECT_DOUBLE_EQ(liczba(po[4], "PROG_POD1"), 0.0);
}

// A year row made with the tax scale alone (as the first start made it) gets the year's
// built-in lump-sum rates; a company's own layout stays, whatever its scale.
TEST_F(Uzupelnianie, BlankLumpSumRatesOfAYearAreFilledAndACompanysOwnKept)
{
    tabela("ROK", {
                      {{"ROK_KS", 2026}, {"PROG_POD1", 120000.0}, {"STAWKA1", 12.0}}, // the scale alone
                      {{"ROK_KS", 2025}, {"PROG_POD1", 120000.0}, {"STAWKAR1", 8.5}}, // its own rate
                      {{"ROK_KS", 2027}, {"PROG_POD1", 120000.0}},                    // after the built-in ones
                  });

    run()->UzupelnianieSkaliPodatkowej();

    const auto po = wiersze("ROK", {"ROK_KS", "STAWKAR1", "STAWKAR2", "STAWKAR9", "SUMAR9", "PROG_POD1"});
    ASSERT_EQ(po.size(), 3u);
    for (const std::size_t i : {std::size_t{0}, std::size_t{2}}) {
        EXPECT_DOUBLE_EQ(liczba(po[i], "STAWKAR1"), 17.0) << i;
        EXPECT_DOUBLE_EQ(liczba(po[i], "STAWKAR9"), 3.0) << i;
        EXPECT_DOUBLE_EQ(liczba(po[i], "SUMAR9"), 9.0) << i;
        EXPECT_DOUBLE_EQ(liczba(po[i], "PROG_POD1"), 120000.0) << i << ": the scale as it was";
    }
    EXPECT_DOUBLE_EQ(liczba(po[1], "STAWKAR1"), 8.5);
    EXPECT_DOUBLE_EQ(liczba(po[1], "STAWKAR2"), 0.0) << "the company's own layout stays";
}

namespace {

// The value of a built-in row's column, in grosze.
long long grosze(const WierszDanych& wiersz, const std::string& kolumna)
{
    for (const auto& [nazwa, wartosc] : wiersz)
        if (nazwa == kolumna) return std::llround(wartosc.jakoLiczba() * 100.0);
    ADD_FAILURE() << "no " << kolumna;
    return -1;
}

// A share of an amount in grosze, rounded half up to the grosz.
long long udzial(long long kwota, int procent)
{
    return (kwota * procent + 50) / 100;
}

} // namespace

// The built-in contribution rows carry every month from 2010 to 2026 in order, and the
// amounts that follow from others agree with them: a row copied from the wrong year or a
// base left at 0 would be appended into the users' tables and shown as a filled amount.
TEST(WbudowaneSkladki, EveryMonthIsThereAndTheDerivedAmountsAgree)
{
    const OpisTabeli* wsplac = Katalog::tabela("WSPLAC");
    ASSERT_NE(wsplac, nullptr);
    ASSERT_EQ(wsplac->dane.size(), 17u * 12u);
    std::map<int, std::tuple<long long, long long, long long>> roczne; // SWP, PODSTAWA_S, LIMIT_ROCZ
    for (std::size_t i = 0; i < wsplac->dane.size(); ++i) {
        const WierszDanych& w = wsplac->dane[i];
        const int rok = 2010 + static_cast<int>(i / 12);
        SCOPED_TRACE(std::to_string(rok) + "/" + std::to_string(i % 12 + 1));
        ASSERT_EQ(grosze(w, "ROK"), rok * 100LL);
        ASSERT_EQ(grosze(w, "MIESIAC"), static_cast<long long>(i % 12 + 1) * 100);
        const long long swp = grosze(w, "SWP");
        EXPECT_GT(swp, 0);
        EXPECT_EQ(grosze(w, "PODSTAWA_Z"), udzial(swp, 75)) << "75% of the average wage";
        const long long limit = grosze(w, "LIMIT_ROCZ");
        EXPECT_EQ(limit % 30, 0);
        EXPECT_EQ(grosze(w, "PODSTAWA_S"), udzial(limit / 30, 60)) << "60% of the forecast wage";
        EXPECT_EQ(grosze(w, "PODSTAWA_P"), udzial(grosze(w, "MINIMALNE"), 30)) << "30% of the minimum wage";
        EXPECT_EQ(grosze(w, "WYPADKOWE"), grosze(w, "WYPADKOWEW"));
        const auto roku = std::make_tuple(swp, grosze(w, "PODSTAWA_S"), limit);
        const auto [it, nowy] = roczne.emplace(rok, roku);
        EXPECT_TRUE(nowy || it->second == roku) << "a yearly amount changes within the year";
    }
    // The corrected amounts of the completion are the built-in ones.
    EXPECT_EQ(grosze(wsplac->dane[(2018 - 2010) * 12], "PODSTAWA_Z"), 355493);
    EXPECT_EQ(grosze(wsplac->dane[(2023 - 2010) * 12], "PODSTAWA_Z"), 522446);
    EXPECT_EQ(grosze(wsplac->dane[(2024 - 2010) * 12], "PODSTAWA_P"), 127260);
    EXPECT_EQ(grosze(wsplac->dane[(2024 - 2010) * 12 + 6], "PODSTAWA_P"), 129000);
    for (int rok = 2024; rok <= 2026; ++rok)
        EXPECT_EQ(grosze(wsplac->dane[static_cast<std::size_t>(rok - 2010) * 12], "MAX_ODL_Z"),
                  rok == 2024 ? 1160000 : rok == 2025 ? 1290000 : 1410000);
}

TEST(WbudowaneSkladki, EveryYearHasItsFixedAssetLimits)
{
    const OpisTabeli* wsst = Katalog::tabela("WSST");
    ASSERT_NE(wsst, nullptr);
    ASSERT_EQ(wsst->dane.size(), 17u);
    for (std::size_t i = 0; i < wsst->dane.size(); ++i) {
        const WierszDanych& w = wsst->dane[i];
        EXPECT_EQ(grosze(w, "ROK"), (2010 + static_cast<long long>(i)) * 100);
        // 50 000 euro at a rate between 3 and 6 zł, in whole thousands.
        EXPECT_EQ(grosze(w, "LIMITDM") % 100000, 0);
        EXPECT_GT(grosze(w, "LIMITDM"), 15000000);
        EXPECT_LT(grosze(w, "LIMITDM"), 30000000);
    }
}

namespace {

// Records the native statements; fails the one whose number is given.
class ZapisSql : public WarstwaBazy {
public:
    std::vector<std::string> polecenia;
    int zamkniecia = 0;
    int blednePolecenie = -1;
    void XQL(const std::string& tekst) override
    {
        polecenia.push_back(tekst);
        if (static_cast<int>(polecenia.size()) - 1 == blednePolecenie) throw std::runtime_error("brak kolumny");
    }
    void XQLCLOSE() override { ++zamkniecia; }
};

class MenedzerSql : public Obiekt {
public:
    bool skonfigurowany = true;
    Tablica tabele;
    std::string nazwaKlasy() const override { return "SQLMANAGER"; }
    Wartosc wyslij(std::string_view metoda, Argumenty) override
    {
        if (metoda == "isSqlConfigured") return skonfigurowany;
        if (metoda == "aTable") return Wartosc(tabele);
        return {};
    }
};

} // namespace

TEST_F(Uzupelnianie, SqlFixUpsAreSentOnlyToAConfiguredServerAndStopAtTheFirstError)
{
    const std::string dziennik = "#UPDATE DZIENNIK SET FIRMA_ID = 0 WHERE FIRMA_ID IS NULL";
    const std::string obrotyd = "#UPDATE OBROTYD SET FIRMA_ID = 0 WHERE FIRMA_ID IS NULL";
    const std::vector<std::string> flagi = {"#UPDATE OBROTYD SET LPARA = FALSE WHERE LPARA IS NULL",
                                            "#UPDATE OBROTYD SET LFAKT = FALSE WHERE LFAKT IS NULL",
                                            "#UPDATE OBROTYD SET LFISK = FALSE WHERE LFISK IS NULL"};
    struct Przypadek {
        const char* opis;
        bool skonfigurowany;
        std::vector<std::string> tabele;
        int blednePolecenie;
        std::vector<std::string> wyslane;
        std::string sladPrzerwania; // the trace line of the failure that ended the batch, if any
    };
    const Przypadek przypadki[] = {
        {"no server", false, {"DZIENNIK"}, -1, {}, ""},
        {"two tables", true, {"DZIENNIK", "OBROTYD"}, -1, {dziennik, obrotyd, flagi[0], flagi[1], flagi[2]}, ""},
        // The logical columns are set only where the server keeps OBROTYD.
        {"no tables", true, {}, -1, {}, ""},
        {"without OBROTYD", true, {"DZIENNIK"}, -1, {dziennik}, ""},
        {"the second table fails",
         true,
         {"DZIENNIK", "OBROTYD"},
         1,
         {dziennik, obrotyd},
         "UzupelnianieSQL przerwane: brak kolumny"},
        {"a name that is no identifier is never sent",
         true,
         {"DZIENNIK", "X; DROP TABLE Y"},
         -1,
         {dziennik},
         "UzupelnianieSQL przerwane: tabela spoza katalogu: X; DROP TABLE Y"},
        {"a table outside the catalogue is never sent",
         true,
         {"DZIENNIK", "PG_AUTHID"},
         -1,
         {dziennik},
         "UzupelnianieSQL przerwane: tabela spoza katalogu: PG_AUTHID"},
        {"a temporary table is never sent",
         true,
         {"Kontrola", "DZIENNIK"},
         -1,
         {},
         "UzupelnianieSQL przerwane: tabela spoza katalogu: Kontrola"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        auto sql = std::make_shared<ZapisSql>();
        sql->blednePolecenie = p.blednePolecenie;
        ustawWarstweBazy(sql);
        auto menedzer = std::make_shared<MenedzerSql>();
        menedzer->skonfigurowany = p.skonfigurowany;
        for (const auto& t : p.tabele)
            menedzer->tabele.emplace_back(t);
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer));
        // A table of the caller is selected before the run and after it.
        tabela("WSST", {});
        ASSERT_NE(OTWORZZBIOR("WSST", {}, false), -1);
        const int obszar = SELECT();
        Zaplata::resetuj();
        wyczyscSlad();
        SkryptowanyRozmowca rozmowca;

        run()->UzupelnienieDanych();

        EXPECT_EQ(sql->polecenia, p.wyslane);
        EXPECT_EQ(SELECT(), obszar);
        EXPECT_EQ(Zaplata::ileUzupelnijUID(), 1);
        const auto k = kroki();
        ASSERT_FALSE(k.empty());
        EXPECT_EQ(k.back(), "* UzupelnianieSQL");
        const auto linie = slad();
        const bool przerwane = std::any_of(linie.begin(), linie.end(), [](const std::string& l) {
            return l.rfind("UzupelnianieSQL przerwane", 0) == 0;
        });
        if (p.sladPrzerwania.empty())
            EXPECT_FALSE(przerwane);
        else
            EXPECT_NE(std::find(linie.begin(), linie.end(), p.sladPrzerwania), linie.end());
        PULAZBIOROW().zamknijWszystkie();
        fs::remove_all(korzen / "Tabele");
        ustawWarstweBazy(nullptr);
    }
}

TEST_F(Uzupelnianie, TheCountryDictionaryGetsTheCountriesItLacksAndKeepsTheUsersRows)
{
    // An older dictionary: one country of the catalogue, named by the user in their own way.
    tabela("KRAJ", {{{"ALPHA3", Wartosc("CHE")}, {"KRAJ", Wartosc("CH")}, {"NAZWA", Wartosc("Helwecja")}}});
    run()->UzupelnianieSlownikaKrajow();
    const auto kraje = wiersze("KRAJ", {"ALPHA3", "KRAJ", "NAZWA"});
    ASSERT_EQ(kraje.size(), 249u);
    std::map<std::string, std::pair<std::string, std::string>> wedlugKodu;
    for (const Pola& w : kraje)
        wedlugKodu[w.at("ALPHA3").jakoTekst()] = {w.at("KRAJ").jakoTekst(), RTRIM(w.at("NAZWA").jakoTekst())};
    EXPECT_EQ(wedlugKodu.size(), 249u);
    EXPECT_EQ(wedlugKodu["CHE"], std::make_pair(std::string("CH"), std::string("Helwecja")));
    EXPECT_EQ(wedlugKodu["USA"], std::make_pair(std::string("US"), std::string("Stany Zjednoczone")));
    EXPECT_EQ(wedlugKodu["GRC"], std::make_pair(std::string("EL"), std::string("Grecja")));
    EXPECT_EQ(wedlugKodu["POL"], std::make_pair(std::string("  "), std::string("Polska")));
    // A second run has nothing to add.
    run()->UzupelnianieSlownikaKrajow();
    EXPECT_EQ(wiersze("KRAJ", {"ALPHA3"}).size(), 249u);
}

} // namespace testy_uzupelnianie_danych
