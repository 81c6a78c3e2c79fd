// The tax book's month over the year's documents on both storage modes: the month's sums, the
// sums from January and the book's rows equal to those a plain count over the rows written
// gives, with deleted rows, another year's rows, rows outside the book and a month with no rows;
// and a damaged number the sums decide by (anywhere in the year) or add (in the months summed)
// refusing the sums and naming the field, never read as 0.
#include "BladWykonania.h"
#include "FormaDanych.h"
#include "Katalog.h"
#include "Liczby.h"
#include "PolaczenieSql.h"
#include "PomocTabel.h"
#include "WydrukiKsiag.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testy_sumy_miesiaca {

using namespace jx;
using Z = ZmiennePubliczne;

namespace {

struct Dokument {
    const char* numer;
    int rok;
    int miesiac;
    int ksiega;
    const char* kolumna; // the one amount of the document
    double kwota;
    bool usuniety = false;
};

// May has no document; month 3 has one of each kind that is left out.
const std::vector<Dokument> kDokumenty = {
    {"FV 1", 2026, 1, 7, "K_7", 100.10},          {"FZ 1", 2026, 1, 13, "K_13", 40.05},
    {"FV 2", 2026, 3, 7, "K_7", 250.50},          {"FV 3", 2026, 3, 8, "K_8", 19.99},
    {"FZ 2", 2026, 3, 12, "K_12", 1000.00},       {"FZ 3", 2026, 3, 13, "K_13", 0.01},
    {"FZ 4", 2026, 3, 16, "K_16", 3.30},          {"VAT 1", 2026, 3, 0, "K_7", 999.00}, // no book's document
    {"INNY 1", 2026, 3, 18, "K_7", 77.00},                                              // no book's column
    {"FV 2025", 2025, 3, 7, "K_7", 1234.00}, // another year's row in this year's table
    {"FV USUN", 2026, 3, 7, "K_7", 500.00, true}, {"FV 0", 2026, 0, 7, "K_7", 5.00}, // no month
    {"FZ 5", 2026, 4, 13, "K_13", 12.34},         {"FV 4", 2026, 12, 17, "K_10", 8.00},
};

// Whether the document is one of the year 2026: on the server a row is kept by the year of the
// table it was moved from, whatever its column says.
bool wRoku(const Dokument& d, bool naSerwerze)
{
    return naSerwerze || d.rok == 2026;
}

// Columns 7 to 16 in grosze as a plain count over the documents gives them.
std::vector<std::int64_t> oczekiwane(int miesiac, bool narastajaco, bool naSerwerze)
{
    std::vector<std::int64_t> s(10, 0);
    for (const Dokument& d : kDokumenty) {
        if (d.usuniety || !wRoku(d, naSerwerze) || d.ksiega < 7 || d.ksiega > 17) continue;
        if (d.miesiac < 1 || d.miesiac > miesiac || (!narastajaco && d.miesiac != miesiac)) continue;
        const int k = std::stoi(std::string(d.kolumna).substr(2));
        s[static_cast<std::size_t>(k - 7)] += naGrosze(d.kwota);
    }
    s[9 - 7] = s[7 - 7] + s[8 - 7];
    s[14 - 7] = s[12 - 7] + s[13 - 7];
    return s;
}

class SumyMiesiaca : public ::testing::TestWithParam<testy::Forma> {
protected:
    void SetUp() override
    {
        FORMA_WYMAGA_SERWERA(GetParam());
        zbuduj();
    }

    // The year's table made anew with the documents (on the server its rows moved there).
    void zbuduj()
    {
        PULAZBIOROW().zamknijWszystkie();
        forma.zakoncz();
        const std::filesystem::path rok = katalog.korzen / "2026";
        std::filesystem::remove_all(rok);
        std::filesystem::create_directories(rok);
        const std::string folder = rok.string() + "/";
        ASSERT_TRUE(XDLCREATE(folder + "DZIENNIK", "DZIENNIK"));
        {
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz("DZIENNIK", {}, 2026));
            for (const Dokument& d : kDokumenty) {
                ASSERT_TRUE(RECAPPEND());
                ObszarRoboczy& o = biezacyObszar();
                o.ustawPole("ROK", Wartosc(d.rok));
                o.ustawPole("ROK_KS", Wartosc(d.rok));
                o.ustawPole("MIES_KS", Wartosc(d.miesiac));
                o.ustawPole("DZIEN", Wartosc(10));
                o.ustawPole("DATA", Wartosc(Data(2026, d.miesiac < 1 ? 1 : d.miesiac, 10)));
                o.ustawPole("NUMER_DOK", Wartosc(d.numer));
                o.ustawPole("NAZWA_SKR", Wartosc("KONTRAHENT"));
                o.ustawPole("KSIEGA", Wartosc(d.ksiega));
                o.ustawPole(d.kolumna, Wartosc(d.kwota));
                if (d.usuniety) o.usun();
                RECUNLOCK();
            }
        }
        PULAZBIOROW().zamknijWszystkie();
        forma.przeniesNaSerwer({"DZIENNIK"});
    }

    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        forma.zakoncz();
    }

    // Another program's damage of a number of the document: bytes in its file, NaN on the server.
    void zepsuj(const char* numer, const char* pole)
    {
        PULAZBIOROW().zamknijWszystkie();
        if (forma.naSerwerze()) {
            PolaczenieSql::biezace().wykonaj(std::string("UPDATE dziennik SET ") + pole +
                                             " = 'NaN' WHERE trim(numer_dok) = '" + numer + "'");
            return;
        }
        std::uint32_t wiersz = 0;
        for (std::size_t i = 0; i < kDokumenty.size(); ++i)
            if (std::string(kDokumenty[i].numer) == numer) wiersz = static_cast<std::uint32_t>(i + 1);
        testy::zepsujPole(katalog.korzen / "2026" / "DZIENNIK.DBF", wiersz, pole, "x");
    }

    testy::TymczasowyKorzen katalog{2026};
    testy::FormaDanych forma{GetParam()};
};

TEST_P(SumyMiesiaca, TheSumsAndTheBookAreThoseOfAPlainCountOverTheRows)
{
    for (int miesiac = 1; miesiac <= 12; ++miesiac) {
        SCOPED_TRACE(miesiac);
        for (const bool narastajaco : {false, true})
            EXPECT_EQ(PodatkowaKsiegaSumy(miesiac).sumy(narastajaco),
                      oczekiwane(miesiac, narastajaco, forma.naSerwerze()))
                << narastajaco;
        PlanKsiazki ksiazka;
        ksiazka.filtruj(miesiac);
        std::vector<std::int64_t> razem(10, 0);
        std::vector<std::string> numery;
        for (const PozycjaWydruku& p : ksiazka.pozycje()) {
            numery.push_back(p.numer);
            for (std::size_t i = 0; i < razem.size(); ++i)
                razem[i] += p.kwoty[i];
        }
        EXPECT_EQ(razem, oczekiwane(miesiac, false, forma.naSerwerze()));
        std::vector<std::string> wMiesiacu;
        for (const Dokument& d : kDokumenty)
            if (!d.usuniety && wRoku(d, forma.naSerwerze()) && d.miesiac == miesiac && d.ksiega >= 7 && d.ksiega <= 17)
                wMiesiacu.push_back(d.numer);
        EXPECT_EQ(numery, wMiesiacu);
    }
}

TEST_P(SumyMiesiaca, ADamagedNumberRefusesTheSumsThatReadIt)
{
    struct Przypadek {
        const char* numer;
        const char* pole;
        bool miesiaca;    // March's sums refused
        bool narastajaco; // the sums from January to March refused
        bool tylkoPliki = false;
    };
    const Przypadek przypadki[] = {
        // The year is the condition's: a damaged one in the file is refused by it (the server
        // chooses its rows by the year itself).
        {"FV 1", "ROK", true, true, true},
        // The month and the book decide for every document of the year.
        {"FV 1", "MIES_KS", true, true},
        {"FZ 5", "MIES_KS", true, true},
        {"FV 1", "KSIEGA", true, true},
        {"VAT 1", "KSIEGA", true, true},
        // An amount is read only when its month is summed.
        {"FV 1", "K_7", false, true},
        {"FV 2", "K_7", true, true},
        {"FZ 5", "K_13", false, false},
        // A deleted row is no document: its damage changes nothing.
        {"FV USUN", "MIES_KS", false, false},
        {"FV USUN", "K_7", false, false},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(std::string(c.numer) + " " + c.pole);
        if (c.tylkoPliki && forma.naSerwerze()) continue;
        ASSERT_NO_FATAL_FAILURE(zbuduj());
        zepsuj(c.numer, c.pole);
        for (const bool narastajaco : {false, true}) {
            const bool odmowa = narastajaco ? c.narastajaco : c.miesiaca;
            try {
                const auto s = PodatkowaKsiegaSumy(3).sumy(narastajaco);
                EXPECT_FALSE(odmowa) << narastajaco;
                EXPECT_EQ(s, oczekiwane(3, narastajaco, forma.naSerwerze()));
            } catch (const BladWykonania& e) {
                EXPECT_TRUE(odmowa) << narastajaco << " " << e.what();
                EXPECT_NE(std::string(e.what()).find(std::string("pole „") + c.pole + "”"), std::string::npos)
                    << e.what();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formy, SumyMiesiaca, ::testing::Values(testy::Forma::Pliki, testy::Forma::Serwer),
                         testy::nazwaFormy);

} // namespace

} // namespace testy_sumy_miesiaca
