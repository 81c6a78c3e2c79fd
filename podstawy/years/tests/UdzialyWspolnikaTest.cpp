// Shares of a partner by month: the change texts, the share on a day, and the columns
// of a real WSPOLNIK table.

#include "years/Wspolnik.h"

#include "PomocTabel.h"

#include "Data.h"
#include "Katalog.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <map>

using jx::Data;
using jx::Wartosc;
using jx::ZmiennePubliczne;
using jx::podstawy::Wspolnik;
using jx::testy::TymczasowyKorzen;

namespace {

using Pary = std::vector<std::pair<double, double>>;

struct Zamykanie {
    ~Zamykanie() { jx::PULAZBIOROW().zamknijWszystkie(); }
};

} // namespace

TEST(UdzialyWspolnika, ParsesChangeTextsLeniently)
{
    struct Przypadek {
        std::string tekst;
        Pary zmiany;
    };
    const std::vector<Przypadek> przypadki = {
        {"", {}},
        {"05=50", {{5, 50}}},
        {"10=30;20=40", {{10, 30}, {20, 40}}},
        {"10=30;20=40;", {{10, 30}, {20, 40}}}, // no item after the last ";"
        {"10=30;;20=40", {{10, 30}, {20, 40}}},
        {"10;15=1=2;20=40", {{20, 40}}}, // no "=" or two "=": skipped
        {" 10 = 33.333333 ; 20=40 ", {{10, 33.333333}, {20, 40}}},
        {"20=40;10=30", {{20, 40}, {10, 30}}},  // kept in the order of the text
        {"31=150", {{31, 150}}},                // the range is the editor's to check
        {"    ", {}},                           // a blank column
        // A day or share that is no plain decimal is no change, never a number read from it
        // (a word read as day 0 moved the change to the month's start).
        {"xx=30;20=40", {{20, 40}}},
        {"10=1e300;20=40", {{20, 40}}},
        {"10=0x10;20=40", {{20, 40}}},
        {"10=nan;0x1=40;20=40", {{20, 40}}},
        {"10=" + std::string(400, '9') + ";20=40", {{20, 40}}},
        {"10=3" + std::string("\xff", 1) + ";20=40", {{20, 40}}},
        {"1e1=30;20=40", {{20, 40}}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Wspolnik::parsujZmiany(p.tekst), p.zmiany) << '"' << p.tekst << '"';
}

TEST(UdzialyWspolnika, ParsujZmianyGivesDaysOrDatesByMode)
{
    TymczasowyKorzen k(2024);
    const Wartosc dni = Wspolnik::ParsujZmiany("05=50;20=25", "N");
    ASSERT_EQ(dni.dlugosc(), 2u);
    EXPECT_EQ(dni[1][1].liczba(), 5);
    EXPECT_EQ(dni[2][2].liczba(), 25);

    const Wartosc daty = Wspolnik::ParsujZmiany("05=50", "D", 2);
    ASSERT_EQ(daty.dlugosc(), 1u);
    EXPECT_EQ(daty[1][1].data(), Data(2024, 2, 5));
    EXPECT_EQ(daty[1][2].liczba(), 50);

    EXPECT_EQ(Wspolnik::ParsujZmiany("05=50", "X").dlugosc(), 0u);
    EXPECT_EQ(Wspolnik::ParsujZmiany("", "D", 2).dlugosc(), 0u);
}

TEST(UdzialyWspolnika, ShareOnADayFollowsTheChangesOfItsMonth)
{
    struct Przypadek {
        int dzien;
        std::string zmiany;
        double wynik;
    };
    const std::vector<Przypadek> przypadki = {
        {1, "10=30;20=40", 50},
        {9, "10=30;20=40", 50},
        {10, "10=30;20=40", 30},
        {19, "10=30;20=40", 30},
        {20, "10=30;20=40", 40},
        {30, "10=30;20=40", 40},
        {15, "", 50},
        {31, "", 50},
        {15, "20=40;10=30", 50}, // out of order: the walk stops at the 20th
        {25, "20=40;10=30", 30},
        {31, "31=0", 0}, // the last day of the month
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Wspolnik::udzialNaDzien(Data(2024, 3, p.dzien), p.zmiany, 50), p.wynik) << p.dzien << " " << p.zmiany;
    EXPECT_EQ(Wspolnik::udzialNaDzien(Data(), "10=30", 50), 50);
}

TEST(UdzialyWspolnika, LargestShareOfAMonth)
{
    EXPECT_EQ(Wspolnik::maksymalnyUdzial("10=30;20=70", 50), 70);
    EXPECT_EQ(Wspolnik::maksymalnyUdzial("", 50), 50);
    EXPECT_EQ(Wspolnik::maksymalnyUdzial("10=30;20=40", 50), 50);
}

TEST(UdzialyWspolnika, LastDayOfThePreviousYearReadsItsDecemberText)
{
    // The year roll-over asks while RokKsiegowy already holds the new year.
    TymczasowyKorzen k(2025);
    EXPECT_EQ(Wspolnik::udzialNaDzien(Data(2024, 12, 31), "15=60", 40), 60);
    EXPECT_EQ(Wspolnik::udzialNaDzien(Data(2024, 12, 14), "15=60", 40), 40);
}

namespace {

// A WSPOLNIK table of the year with one row; columns given as {name, value}.
void tabelaZWierszem(const TymczasowyKorzen& k, const std::vector<jx::PoleTabeli>& pola,
                     const std::map<std::string, Wartosc>& wiersz)
{
    const auto plik = k.korzen / "2024" / "WSPOLNIK.DBF";
    jx::TabelaDbf::utworz(plik, pola);
    ASSERT_GT(jx::OTWORZZBIOR("WSPOLNIK"), 0);
    jx::RECAPPEND();
    for (const auto& [nazwa, wartosc] : wiersz)
        jx::biezacyObszar().ustawPole(nazwa, wartosc);
    jx::RECUNLOCK();
    jx::biezacyObszar().naPoczatek();
}

std::string kolumna(const char* przedrostek, int miesiac)
{
    return przedrostek + jx::STRZERO(miesiac, 2);
}

} // namespace

TEST(UdzialyWspolnika, ShareOnEveryDayOfAYearFromTheRow)
{
    // As the share field writes the year 50 -> 60 from 1 April -> 70 from 15 June -> 70
    // again from 1 September (equal: not written) -> 80 from 10 November.
    TymczasowyKorzen k(2024);
    Zamykanie z;
    std::map<std::string, Wartosc> wiersz;
    const std::map<int, double> naPierwszego = {{1, 50}, {2, 50}, {3, 50}, {4, 60},  {5, 60},  {6, 60},
                                                {7, 70}, {8, 70}, {9, 70}, {10, 70}, {11, 70}, {12, 80}};
    for (const auto& [m, u] : naPierwszego)
        wiersz[kolumna("UDZIAL", m)] = u;
    wiersz["ZMIANA06"] = "15=70";
    wiersz["ZMIANA11"] = "10=80";
    tabelaZWierszem(k, jx::Katalog::tabela("WSPOLNIK")->pola, wiersz);

    const auto zmiany = Wspolnik::przeczytajZmianyZDBDoTablicy();
    auto udzial = [&](const Data& d) {
        const double pierwszy = jx::biezacyObszar().pole(kolumna("UDZIAL", d.miesiac())).liczba();
        return Wspolnik::udzialNaDzien(d, zmiany[static_cast<std::size_t>(d.miesiac() - 1)], pierwszy);
    };
    struct Przypadek {
        Data dzien;
        double udzial;
    };
    const std::vector<Przypadek> przypadki = {
        {Data(2024, 1, 1), 50},  {Data(2024, 3, 31), 50},  {Data(2024, 4, 1), 60},
        {Data(2024, 6, 14), 60}, {Data(2024, 6, 15), 70},  {Data(2024, 9, 1), 70},
        {Data(2024, 11, 9), 70}, {Data(2024, 11, 10), 80}, {Data(2024, 12, 31), 80},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(udzial(p.dzien), p.udzial) << jx::DTOS(p.dzien);
    EXPECT_EQ(jx::ALLTRIM(zmiany[5]), "15=70");
    EXPECT_EQ(jx::ALLTRIM(zmiany[0]), "");
}

TEST(UdzialyWspolnika, TableWithoutChangeColumnsGivesTwelveEmptyTexts)
{
    TymczasowyKorzen k(2024);
    Zamykanie z;
    tabelaZWierszem(k, {{"NAZWISKO", 'C', 30, 0}, {"UDZIAL01", 'N', 10, 6}}, {{"UDZIAL01", Wartosc(100)}});
    const auto zmiany = Wspolnik::przeczytajZmianyZDBDoTablicy();
    for (const auto& z : zmiany)
        EXPECT_EQ(z, "");
    // The share is then the month's first-day share on every day.
    EXPECT_EQ(Wspolnik::udzialNaDzien(Data(2024, 1, 20), zmiany[0], 100), 100);
}
