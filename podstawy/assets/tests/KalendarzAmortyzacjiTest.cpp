/*
 * Checks the calendar side of depreciation: table paths, month keys and their wording, the yearly
 * de-minimis limit, suspended months and the names of charge frequencies. Much of it depends on
 * shared state, namely the accounting year, the current company, the list of month names and the
 * selected work area, so the tests set that state up first and some check that it is unchanged
 * afterwards. Tables are created in a temporary root and filled before the functions read them.
 * The last test repeats a few calls through the class registry.
 */
#include "assets/FunkcjeAmortyzacji.h"
#include "assets/KlasyAktywow.h"

#include "Firma.h"
#include "Katalog.h"
#include "PomocTabel.h"
#include "RejestrKlas.h"
#include "Zbiory.h"

#include "BladWykonania.h"

#include <gtest/gtest.h>

namespace testy_kalendarz_amortyzacji {

using namespace jx;
using namespace jx::podstawy;
using F = FunkcjeAmortyzacji;

TEST(KalendarzAmortyzacji, TablePathsOfAYearAndOfAMonthCopy)
{
    testy::TymczasowyKorzen korzen;
    const std::string k = korzen.korzen.string() + "/";
    // Month 0 means the year's own tables; any other month adds the folder ST- with two digits.
    // What follows the root's slash is joined with backslashes on every platform.
    EXPECT_EQ(F::tabela(2024, 0, "AMORTYZ"), k + "2024\\AMORTYZ");
    EXPECT_EQ(F::tabela(2024, 3, "DOKUMENT"), k + "2024\\ST-03\\DOKUMENT");
    EXPECT_EQ(F::tabela(2023, 12, "SRODKI"), k + "2023\\ST-12\\SRODKI");
    // Another name reaches only the diagnostics; the path is built all the same.
    EXPECT_EQ(F::tabela(2024, 0, "FIRMA"), k + "2024\\FIRMA");
}

TEST(KalendarzAmortyzacji, MonthKeys)
{
    testy::TymczasowyKorzen korzen(2024);
    struct Przypadek {
        Wartosc miesiac;
        std::optional<int> rok;
        const char* klucz;
        const char* nastepny;
    };
    // A month above 12 runs into later years: 14 of 2024 is 2 of 2025, and 26 is 2 of 2026. An
    // exact multiple stays in December, so 24 gives 202512 and not month 0 of 2026. Zero, a
    // negative month or a key ending in 00 gives an empty text, and the following month is then
    // empty as well.
    const Przypadek przypadki[] = {
        {3, 2024, "202403", "202404"},
        {3, std::nullopt, "202403", "202404"},         // RokKsiegowy
        {Data(2024, 3, 15), 2019, "202403", "202404"}, // a date overrides the year
        {"202403", std::nullopt, "202403", "202404"},
        {"202412", std::nullopt, "202412", "202501"},
        {12, 2024, "202412", "202501"},
        {14, 2024, "202502", "202503"},
        {26, 2024, "202602", "202603"},
        {24, 2024, "202512", "202601"},
        {0, 2024, "", ""},
        {-3, 2024, "", ""},
        {"202400", std::nullopt, "", ""},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(F::NumerycznyMiesiacAmortyzacji(p.miesiac, p.rok), p.klucz) << p.miesiac.opis();
        EXPECT_EQ(F::NastepnyNumerycznyMiesiacAmortyzacji(p.miesiac, p.rok), p.nastepny) << p.miesiac.opis();
    }
}

TEST(KalendarzAmortyzacji, MonthWords)
{
    testy::TymczasowyKorzen korzen;
    ZmiennePubliczne::ustaw("MiesiacE",
                            Wartosc(Tablica{"Styczeń", "Luty", "Marzec", "Kwiecień", "Maj", "Czerwiec", "Lipiec",
                                            "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"}));
    // Unlike the numeric keys, a month out of range is moved to the nearest end of the list: 00
    // reads as the first name, 13 and 99 as the twelfth.
    const std::pair<const char*, const char*> przypadki[] = {
        {"202403", "Marzec 2024"},   {"202400", "Styczeń 2024"},  {"202413", "Grudzień 2024"},
        {"202499", "Grudzień 2024"}, {"202312", "Grudzień 2023"}, {"202510", "Październik 2025"},
    };
    for (const auto& [klucz, slownie] : przypadki)
        EXPECT_EQ(F::SlownyMiesiacAmortyzacji(klucz), slownie) << klucz;
    // The names are the program's own list.
    ZmiennePubliczne::ustaw("MiesiacE",
                            Wartosc(Tablica{"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"}));
    EXPECT_EQ(F::SlownyMiesiacAmortyzacji("202403"), "III 2024");
    // The list is a public variable, so it is emptied to keep the Roman numerals from tests that
    // run later.
    ZmiennePubliczne::ustaw("MiesiacE", Wartosc());
}

TEST(KalendarzAmortyzacji, DeMinimisLimitByYear)
{
    testy::TymczasowyKorzen korzen;
    const std::string wsst = (korzen.korzen / "Tabele" / "WSST").string();
    ASSERT_TRUE(XDLCREATE(wsst, "WSST"));
    // The rows come from the catalogue's own data, so the figures below check the limits the
    // program is supplied with as well as the lookup.
    for (const WierszDanych& wiersz : Katalog::tabela("WSST")->dane)
        testy::dopiszWiersz(wsst, wiersz);
    // The years 2009 and 2031 lie on either side of the table; both give 999999999, a figure high
    // enough to act as no limit.
    const std::pair<int, double> przypadki[] = {
        {2010, 211000},    {2018, 216000}, {2023, 241000},    {2024, 230000},
        {2025, 214000},    {2026, 213000}, {2009, 999999999}, // no row: no limit
        {2031, 999999999},
    };
    for (const auto& [rok, limit] : przypadki)
        EXPECT_DOUBLE_EQ(F::limitDeMinimis(rok), limit) << rok;
    EXPECT_DOUBLE_EQ(F::limitDeMinimis(), 230000); // RokKsiegowy
}

// A limit damaged in its file by another program is refused, naming the table, field and row:
// never a charge from the limit read as 0 (or from no limit at all); other years read as before.
TEST(KalendarzAmortyzacji, ADamagedDeMinimisLimitIsRefusedByName)
{
    // Each damaged text gets a fresh root and table, so one case cannot hide another.
    for (const std::string& zly : testy::uszkodzoneLiczby()) {
        SCOPED_TRACE(zly);
        testy::TymczasowyKorzen korzen;
        const std::string wsst = (korzen.korzen / "Tabele" / "WSST").string();
        ASSERT_TRUE(XDLCREATE(wsst, "WSST"));
        // Rows are counted from 1 as they are written, because the refusal must name the row of
        // 2024 by that number.
        std::uint32_t wiersz = 0, numer = 0;
        for (const WierszDanych& w : Katalog::tabela("WSST")->dane) {
            testy::dopiszWiersz(wsst, w);
            ++numer;
            for (const auto& [pole, wartosc] : w)
                if (pole == "ROK" && wartosc.jakoLiczba() == 2024) wiersz = numer;
        }
        ASSERT_GT(wiersz, 0u);
        // The tables are closed before the file is changed directly, so that the next read opens
        // it again and meets the damaged field.
        PULAZBIOROW().zamknijWszystkie();
        testy::zepsujPole(wsst + ".DBF", wiersz, "LIMITDM", zly);
        try {
            (void)F::limitDeMinimis(2024);
            // Reached only when no exception came, that is when a limit was read from the damaged
            // field.
            ADD_FAILURE() << "a limit from a damaged field";
        } catch (const BladWykonania& b) {
            EXPECT_NE(b.tekst().find("w tabeli „WSST.DBF”, pole „LIMITDM”, wiersz " + std::to_string(wiersz)),
                      std::string::npos)
                << b.tekst();
        }
        // Read from the same damaged file: only the row asked for matters.
        EXPECT_DOUBLE_EQ(F::limitDeMinimis(2025), 214000);
        // Closed before the temporary root goes at the end of this pass.
        PULAZBIOROW().zamknijWszystkie();
    }
}

namespace {

// The FIRMA row of a year's folder with its suspended months.
void firmaRoku(const testy::TymczasowyKorzen& korzen, int rok, const std::string& zawieszona)
{
    std::filesystem::create_directories(korzen.korzen / std::to_string(rok));
    const std::string tabela = (korzen.korzen / std::to_string(rok) / "FIRMA").string();
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(XDLCREATE(tabela, "FIRMA"));
    testy::dopiszWiersz(tabela, {{"NAZWASKR", Wartosc("Firma " + std::to_string(rok))}, {"ZAWIESZONA", zawieszona}});
}

} // namespace

TEST(KalendarzAmortyzacji, SuspensionOfAnyYearIsAskedOfThatYearsCompany)
{
    testy::TymczasowyKorzen korzen(2024);
    // The text has one letter for each month, T for suspended: here February 2024, and below
    // December 2023.
    firmaRoku(korzen, 2024, "NTNNNNNNNNNN");
    firmaRoku(korzen, 2023, "NNNNNNNNNNNT");
    ASSERT_TRUE(WybierzTaFirme());
    const std::string katalog = ZmiennePubliczne::pobierz("KatalogDanych").jakoTekst();

    struct Przypadek {
        int rok, miesiac;
        bool zawieszona;
    };
    // Months below 1 count back from December of the year before, so -10 of 2024 is February 2023.
    // The answer there is false although February 2024 is suspended, which shows that the company
    // of 2023 was asked.
    const Przypadek przypadki[] = {
        {2024, 2, true},    {2024, 3, false}, {2024, 0, true}, // month 0: December 2023
        {2024, -10, false}, {2023, 12, true}, {2023, 11, false},
        {2025, 5, false}, // no folder: the current company's December
        {2022, 7, false}, // no folder: the current company's January
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(F::CzyFirmaZawieszona(p.rok, p.miesiac), p.zawieszona) << p.rok << "/" << p.miesiac;
        // The year, its folder and its company are given back.
        EXPECT_EQ(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba(), 2024);
        EXPECT_EQ(ZmiennePubliczne::pobierz("KatalogDanych").jakoTekst(), katalog);
        EXPECT_EQ(firma()->nazwaSkrocona(), "Firma 2024");
    }
    // A year without a folder takes the current company's December or January.
    firma()->ustawPole("ZAWIESZONA", Wartosc("TNNNNNNNNNNT"));
    EXPECT_TRUE(F::CzyFirmaZawieszona(2027, 4));
    EXPECT_TRUE(F::CzyFirmaZawieszona(2020, 4));
    firma()->ustawPole("ZAWIESZONA", Wartosc("TNNNNNNNNNNN"));
    EXPECT_FALSE(F::CzyFirmaZawieszona(2027, 4));
    EXPECT_TRUE(F::CzyFirmaZawieszona(2020, 4));
}

TEST(KalendarzAmortyzacji, FrequencyWords)
{
    testy::TymczasowyKorzen korzen;
    // A blank code means monthly. An unknown code comes back as it is, and so does a small k,
    // since case matters.
    const std::pair<const char*, const char*> przypadki[] = {
        {"M", "miesięczna"}, {" ", "miesięczna"}, {"K", "kwartalna"}, {"R", "roczna"}, {"X", "X"}, {"k", "k"},
    };
    for (const auto& [kod, slowa] : przypadki)
        EXPECT_EQ(F::CzestotliwoscOdpisu(kod), slowa) << kod;
    // Without a code: the current asset's CZEST_O.
    const std::string srodki = (korzen.korzen / "2024" / "SRODKI").string();
    ASSERT_TRUE(XDLCREATE(srodki, "SRODKI"));
    testy::dopiszWiersz(srodki, {{"NR_INWEN", "ST/1"}, {"CZEST_O", "K"}});
    // CZEST_O is left unset in this row, and it reads as monthly once the work area moves on to
    // it.
    testy::dopiszWiersz(srodki, {{"NR_INWEN", "ST/2"}});
    ASSERT_GT(OTWORZZBIOR("SRODKI"), 0);
    EXPECT_EQ(F::CzestotliwoscOdpisu(), "kwartalna");
    biezacyObszar().pomin();
    EXPECT_EQ(F::CzestotliwoscOdpisu(), "miesięczna");
    ZAMKNIJZBIOR();
}

TEST(KalendarzAmortyzacji, ReachedByName)
{
    testy::TymczasowyKorzen korzen(2024);
    zarejestrujKlasyAktywow();
    auto wywolaj = [](const char* metoda, std::initializer_list<Wartosc> argumenty) {
        const std::vector<Wartosc> a(argumenty);
        return RejestrKlas::instancja().wywolaj("FunkcjeAmortyzacji", metoda, a);
    };
    // No year is passed, so month 14 is counted from the accounting year 2024.
    EXPECT_EQ(wywolaj("NumerycznyMiesiacAmortyzacji", {Wartosc(14)}).tekst(), "202502");
    EXPECT_EQ(wywolaj("NastepnyNumerycznyMiesiacAmortyzacji", {Wartosc("202412")}).tekst(), "202501");
    EXPECT_EQ(wywolaj("CzestotliwoscOdpisu", {Wartosc("R")}).tekst(), "roczna");
    // An empty month works like month 0 and gives the year's own table.
    EXPECT_EQ(wywolaj("tabela", {Wartosc(2024), Wartosc(), Wartosc("SRODKI")}).tekst(),
              korzen.korzen.string() + "/2024\\SRODKI");
    // The class is found in capitals too, so the case of its name does not matter.
    EXPECT_TRUE(RejestrKlas::instancja().klasa("FUNKCJEAMORTYZACJI").jestObiektem());
}

} // namespace testy_kalendarz_amortyzacji
