#include "WymuszenieRoku.h"

#include "EdycjaStawekRyczaltu.h"
#include "FunkcjeWyrazen.h"
#include "Katalog.h"
#include "KorzenDanych.h"
#include "PrzyciskZIkona.h"
#include "SkryptowanyRozmowca.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QTimer>

namespace testy_wymuszenie_roku {

using namespace jx;
namespace fs = std::filesystem;

namespace {

// Confirms every lump-sum rate editor that waits for the user, as the user would.
class Potwierdzajacy {
public:
    Potwierdzajacy()
    {
        QObject::connect(&zegar_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* e = dynamic_cast<EdycjaStawekRyczaltu*>(w);
                if (e == nullptr || !e->isVisible() || e->Przycisk.empty() || e == ostatni_) continue;
                ostatni_ = e;
                ++potwierdzenia;
                tytul = e->title();
                e->Przycisk[0]->nacisnij();
            }
        });
        zegar_.start(5);
    }
    int potwierdzenia = 0;
    std::string tytul;

private:
    QTimer zegar_;
    QWidget* ostatni_ = nullptr;
};

class WymuszenieRokuTest : public testy::KorzenDanych {
protected:
    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        ZmiennePubliczne::usun("Ryczalt");
        KorzenDanych::TearDown();
    }

    // A row of the year with a lump-sum rate of its own and no tax scale.
    void wiersz(int rok)
    {
        fs::create_directories(korzen / "Tabele");
        ASSERT_TRUE(XDLCREATE((korzen / "Tabele" / "ROK").string(), "ROK"));
        ASSERT_GT(OTWORZZBIOR("ROK"), 0);
        RECAPPEND();
        biezacyObszar().ustawPole("ROK_KS", Wartosc(rok));
        biezacyObszar().ustawPole("STAWKAR1", Wartosc(8.5));
        RECUNLOCK();
        ZAMKNIJZBIOR();
    }

    struct Wiersz {
        int rok;
        double stawka1;  // the tax scale's first rate
        double stawkar1; // the first lump-sum rate
        double stawkar9;
    };
    std::vector<Wiersz> wiersze()
    {
        std::vector<Wiersz> v;
        KontekstZbioru k;
        if (!k.otworz("ROK")) return v;
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
            v.push_back({static_cast<int>(o.pole("ROK_KS").jakoLiczba()), o.pole("STAWKA1").jakoLiczba(),
                         o.pole("STAWKAR1").jakoLiczba(), o.pole("STAWKAR9").jakoLiczba()});
        return v;
    }
};

} // namespace

TEST_F(WymuszenieRokuTest, MissingYearGetsItsDefaultScaleAndALumpSumCompanyConfirmsItsRates)
{
    struct Przypadek {
        const char* opis;
        bool plik;    // the ROK table exists (with a row of 2023)
        bool ryczalt; // the company is taxed by the lump-sum register
        int potwierdzenia;
        double stawkar1, stawkar9;
    };
    const Przypadek przypadki[] = {
        // The year's lump-sum rates come with its row whatever the taxation: a company that
        // takes the lump sum later finds them there.
        {"no table, other taxation", false, false, 0, 17, 3},
        {"no table, lump sum", false, true, 1, 17, 3},
        {"table without the year, other taxation", true, false, 0, 17, 3},
        {"table without the year, lump sum", true, true, 1, 17, 3},
    };
    for (const auto& p : przypadki) {
        fs::remove_all(korzen / "Tabele");
        if (p.plik) wiersz(2023);
        ZmiennePubliczne::ustaw("Ryczalt", p.ryczalt);
        // The caller's own table stays selected.
        ASSERT_TRUE(XDLCREATE((korzen / "2024" / "FIRMA").string(), "FIRMA") || fs::exists(korzen / "2024"));
        const int wlasny = OTWORZZBIOR("FIRMA");
        ASSERT_GT(wlasny, 0) << p.opis;

        Potwierdzajacy u;
        testy::SkryptowanyRozmowca r;
        WYMUSROK(Wartosc(2024));
        EXPECT_EQ(SELECT(), wlasny) << p.opis;
        EXPECT_EQ(u.potwierdzenia, p.potwierdzenia) << p.opis;
        if (p.potwierdzenia > 0) {
            EXPECT_EQ(u.tytul, "Edycja stawek ryczałtu") << p.opis;
        }
        ZAMKNIJZBIOR();

        const auto w = wiersze();
        ASSERT_EQ(w.size(), p.plik ? 2u : 1u) << p.opis;
        const Wiersz& nowy = w.back();
        EXPECT_EQ(nowy.rok, 2024) << p.opis;
        EXPECT_GT(nowy.stawka1, 0) << p.opis << ": the default scale";
        EXPECT_EQ(nowy.stawkar1, p.stawkar1) << p.opis;
        EXPECT_EQ(nowy.stawkar9, p.stawkar9) << p.opis;
        if (p.plik) {
            EXPECT_EQ(w.front().stawkar1, 8.5) << p.opis << ": the other year is untouched";
        }
        EXPECT_EQ(PULAZBIOROW().obszar(2), nullptr) << p.opis << ": nothing left open";
    }
}

// The roll-over into a year the program carries no built-in row for: the rates editor starts
// from the latest year's rates, says nothing of missing data, and the new row holds the rates.
TEST_F(WymuszenieRokuTest, YearAfterTheBuiltInOnesGetsTheLatestRatesAndNoFailure)
{
    for (const bool ryczalt : {true, false}) {
        fs::remove_all(korzen / "Tabele");
        wiersz(2026);
        ZmiennePubliczne::ustaw("Ryczalt", ryczalt);
        Potwierdzajacy u;
        testy::SkryptowanyRozmowca r; // a failure message would be unexpected here
        WYMUSROK(Wartosc(2027));
        EXPECT_EQ(u.potwierdzenia, ryczalt ? 1 : 0);
        const auto w = wiersze();
        ASSERT_EQ(w.size(), 2u) << ryczalt;
        EXPECT_EQ(w.back().rok, 2027);
        EXPECT_GT(w.back().stawka1, 0) << ryczalt << ": the latest scale";
        EXPECT_EQ(w.back().stawkar1, 17) << ryczalt;
        EXPECT_EQ(w.back().stawkar9, 3) << ryczalt;
        EXPECT_EQ(w.front().stawkar1, 8.5) << ryczalt << ": the company's own rate of 2026 stays";
    }
}

TEST_F(WymuszenieRokuTest, ExistingYearIsLeftAloneWhateverTheTaxation)
{
    for (const bool ryczalt : {false, true}) {
        fs::remove_all(korzen / "Tabele");
        wiersz(2024);
        ZmiennePubliczne::ustaw("Ryczalt", ryczalt);
        Potwierdzajacy u;
        testy::SkryptowanyRozmowca r;
        const int wybrany = SELECT();
        WYMUSROK(Wartosc(2024));
        EXPECT_EQ(SELECT(), wybrany);
        EXPECT_EQ(u.potwierdzenia, 0) << ryczalt;
        const auto w = wiersze();
        ASSERT_EQ(w.size(), 1u) << ryczalt;
        EXPECT_EQ(w[0].stawka1, 0) << ryczalt;
        EXPECT_EQ(w[0].stawkar1, 8.5) << ryczalt;
    }
}

TEST_F(WymuszenieRokuTest, FunctionIsReachedByName)
{
    zarejestrujWymusRok();
    const FunkcjaWyrazenia f = znajdzFunkcje("WYMUSROK");
    ASSERT_NE(f, nullptr);
    ZmiennePubliczne::ustaw("Ryczalt", false);
    testy::SkryptowanyRozmowca r;
    const Wartosc a[] = {Wartosc(2025)};
    EXPECT_TRUE(f(Argumenty(a, 1)).jestNil());
    const auto w = wiersze();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].rok, 2025);
}

} // namespace testy_wymuszenie_roku
