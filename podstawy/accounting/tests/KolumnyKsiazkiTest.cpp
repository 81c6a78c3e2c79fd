// Tax-book columns: the code <-> printed column tables of the four book kinds, the
// drop-down positions, the column text of a document row, and the same by name.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KlasyKsiegowe.h"

#include "DaneDokumentow.h"

#include "Wyrazenie.h"

#include <gtest/gtest.h>

using jx::Wartosc;
using jx::podstawy::FunkcjeKsiegowe;
using jx::testy::KorzenDokumentow;

namespace {

void ustawRodzaj(int rodzaj, std::map<std::string, Wartosc> czlony = {})
{
    czlony["PobierzRodzajPKPiR"] = rodzaj;
    jx::testy::ustawObiekt("oFirma", std::move(czlony));
}

struct Sprzatanie {
    ~Sprzatanie() { jx::ZmiennePubliczne::usun("oFirma"); }
};

} // namespace

TEST(KolumnyKsiazki, EveryCodeOfEveryKindBothWays)
{
    Sprzatanie s;
    // Printed column of each code 0, 7..17 (and one unknown code) per kind.
    const double kody[] = {0, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 5};
    struct Przypadek {
        int rodzaj;
        int kolumny[13];
    };
    const Przypadek przypadki[] = {
        {1, {0, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 0}},
        {2, {0, 7, 8, 9, 10, 11, 0, 12, 13, 14, 15, 0, 0}},
        {3, {0, 7, 8, 9, 10, 11, 0, 12, 13, 14, 15, 16, 0}},
        {4, {0, 9, 10, 11, 12, 13, 0, 14, 15, 16, 17, 18, 0}},
        // A kind the company cannot have: every table empty.
        {5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& p : przypadki) {
        ustawRodzaj(p.rodzaj);
        for (std::size_t i = 0; i < std::size(kody); ++i) {
            EXPECT_EQ(FunkcjeKsiegowe::kolumnaKsiazki(kody[i]), p.kolumny[i])
                << "rodzaj " << p.rodzaj << " kod " << kody[i];
            // Back from each printed column that is not 0 to its code.
            if (p.kolumny[i] != 0) {
                EXPECT_EQ(FunkcjeKsiegowe::kolumnaKsiazkiDoBd(p.kolumny[i]), kody[i])
                    << "rodzaj " << p.rodzaj << " kolumna " << p.kolumny[i];
            }
        }
    }
}

TEST(KolumnyKsiazki, ColumnsNoCodeIsPrintedInGiveZero)
{
    Sprzatanie s;
    struct Przypadek {
        int rodzaj;
        double kolumna;
    };
    const Przypadek przypadki[] = {{1, 17}, {2, 16}, {4, 7}, {4, 8}, {3, 17}, {1, 6}};
    for (const auto& p : przypadki) {
        ustawRodzaj(p.rodzaj);
        EXPECT_EQ(FunkcjeKsiegowe::kolumnaKsiazkiDoBd(p.kolumna), 0) << p.rodzaj << " " << p.kolumna;
    }
}

TEST(KolumnyKsiazki, DropDownPositionsOfEveryKind)
{
    Sprzatanie s;
    struct Przypadek {
        int rodzaj;
        std::vector<int> kody; // at positions 1..n
    };
    const Przypadek przypadki[] = {
        {1, {0, 7, 8, 10, 11, 12, 13, 14, 16}},
        {2, {0, 7, 8, 10, 11, 13, 14, 16}},
        {3, {0, 7, 8, 10, 11, 13, 14, 16, 17}},
        {4, {0, 7, 8, 10, 11, 13, 14, 16, 17}},
    };
    for (const auto& p : przypadki) {
        ustawRodzaj(p.rodzaj);
        for (std::size_t i = 0; i < p.kody.size(); ++i) {
            EXPECT_EQ(FunkcjeKsiegowe::kolumnaKsiazkiPole2Bd(static_cast<double>(i + 1)), p.kody[i]) << p.rodzaj;
            EXPECT_EQ(FunkcjeKsiegowe::kolumnaKsiazkiBd2Pole(p.kody[i]), static_cast<int>(i + 1)) << p.rodzaj;
        }
        // Outside the list: position 0 and one past the end give code 0; codes 9, 15 and
        // the ones the kind lacks give position 1.
        EXPECT_EQ(FunkcjeKsiegowe::kolumnaKsiazkiPole2Bd(0), 0);
        EXPECT_EQ(FunkcjeKsiegowe::kolumnaKsiazkiPole2Bd(static_cast<double>(p.kody.size() + 1)), 0);
        EXPECT_EQ(FunkcjeKsiegowe::kolumnaKsiazkiBd2Pole(9), 1);
        EXPECT_EQ(FunkcjeKsiegowe::kolumnaKsiazkiBd2Pole(15), 1);
    }
    ustawRodzaj(2);
    EXPECT_EQ(FunkcjeKsiegowe::kolumnaKsiazkiBd2Pole(12), 1);
    EXPECT_EQ(FunkcjeKsiegowe::kolumnaKsiazkiBd2Pole(17), 1);
}

// The two optional values reach the company's kind question unchanged.
class FirmaZRodzajem : public jx::Obiekt {
public:
    std::string nazwaKlasy() const override { return "FirmaZRodzajem"; }
    Wartosc wyslij(std::string_view metoda, jx::Argumenty a) override
    {
        if (jx::UPPER(std::string(metoda)) != "POBIERZRODZAJPKPIR") return {};
        argumenty.assign(a.begin(), a.end());
        // Kind 4 when asked about 2026, else kind 1.
        return !a.empty() && a[0].jestLiczba() && a[0].liczba() == 2026 ? 4 : 1;
    }
    std::vector<Wartosc> argumenty;
};

TEST(KolumnyKsiazki, TheTwoValuesGoToTheCompanyUnchanged)
{
    Sprzatanie s;
    auto firma = std::make_shared<FirmaZRodzajem>();
    jx::ZmiennePubliczne::ustaw("oFirma", Wartosc(jx::ObiektPtr(firma)));
    EXPECT_EQ(FunkcjeKsiegowe::kolumnaKsiazki(7), 7);
    EXPECT_TRUE(firma->argumenty.empty());
    EXPECT_EQ(FunkcjeKsiegowe::kolumnaKsiazki(7, Wartosc(2026), Wartosc("x")), 9);
    ASSERT_EQ(firma->argumenty.size(), 2u);
    EXPECT_EQ(firma->argumenty[1].jakoTekst(), "x");

    jx::podstawy::zarejestrujKlasyKsiegowe();
    EXPECT_EQ(jx::Wyrazenie::kompiluj("FunkcjeKsiegowe():kolumnaKsiazki(17, 2026)")->oblicz().jakoLiczba(), 18);
    EXPECT_EQ(jx::Wyrazenie::kompiluj("FunkcjeKsiegowe():kolumnaKsiazkiDoBd(18)")->oblicz().jakoLiczba(), 0);
}

TEST(KolumnyKsiazki, ColumnTextOfTheDocumentRow)
{
    KorzenDokumentow korzen(2024);
    const jx::Data lipiec = jx::Data(2022, 7, 1);
    korzen.tabela(
        "DZIENNIK", 2022,
        {{{"ROK", 2022}, {"MIES_KS", 6}, {"DZIEN", 30}, {"DATA", jx::Data(2022, 6, 30)}, {"KSIEGA", 7}},
         {{"ROK", 2022}, {"MIES_KS", 7}, {"DZIEN", 1}, {"DATA", lipiec}, {"KSIEGA", 7}},
         {{"ROK", 2022}, {"MIES_KS", 7}, {"DZIEN", 2}, {"DATA", lipiec}, {"KSIEGA", 0}},
         {{"ROK", 2022}, {"MIES_KS", 7}, {"DZIEN", 2}, {"DATA", lipiec}, {"KSIEGA", 13}, {"NUMER_REJ", "R/1"}},
         {{"ROK", 2022}, {"MIES_KS", 7}, {"DZIEN", 2}, {"DATA", lipiec}, {"KSIEGA", 12}}});
    struct Przypadek {
        bool pkpir, powrot;
        int rodzaj;
        std::uint32_t rekord;
        const char* tekst;
    };
    const Przypadek przypadki[] = {
        {true, false, 4, 2, "9"}, {true, false, 1, 2, "7"}, {true, false, 1, 3, ""}, // no column
        {true, false, 1, 4, ""},                                                     // a register number
        {true, false, 2, 5, "0"},                                                    // a code the kind does not know
        {false, false, 1, 2, ""},                                                    // no tax book
        {false, true, 1, 1, ""},                                                     // booked before the return
        {false, true, 4, 2, "9"},                                                    // booked on the day of the return
        {true, false, 1, 6, ""},                                                     // end of file
    };
    for (const auto& p : przypadki) {
        ustawRodzaj(p.rodzaj, {{"pkpir", p.pkpir}, {"powrotNaPKPiR", p.powrot}});
        korzen.stanNa("DZIENNIK", 2022, p.rekord);
        EXPECT_EQ(FunkcjeKsiegowe::kolumnaKsiazkiDlaDokumentuFormatuj(), p.tekst)
            << p.pkpir << p.powrot << " rodzaj " << p.rodzaj << " rekord " << p.rekord;
        jx::ZAMKNIJZBIOR();
    }
}
