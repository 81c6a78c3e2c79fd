// The accounting years of a temporary data root, and the choose-year dialog.

#include "years/DaneRoczne.h"
#include "years/KlasyLat.h"
#include "years/OknoWyboruRoku.h"

#include "PomocTabel.h"

#include "Data.h"
#include "PoleZwijane.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "Tekst.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <vector>

using jx::Data;
using jx::Wartosc;
using jx::ZmiennePubliczne;
using jx::podstawy::DaneRoczne;
using jx::podstawy::OknoWyboruRoku;
using jx::testy::TymczasowyKorzen;
namespace fs = std::filesystem;

namespace {

// The dialog tests need an application object; one for the whole test program.
class SrodowiskoOkien : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (QApplication::instance() == nullptr) app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override { delete app_; }

private:
    int argc_ = 1;
    char nazwa_[16] = "years_testy";
    char* argv_[2] = {nazwa_, nullptr};
    QApplication* app_ = nullptr;
};
const auto* const srodowisko = ::testing::AddGlobalTestEnvironment(new SrodowiskoOkien);

// A data root holding exactly the given entries: folders, and files where a name ends in "#".
class KorzenZLatami {
public:
    explicit KorzenZLatami(const std::vector<std::string>& wpisy, int rokKsiegowy = 2024)
    {
        fs::remove(k_.korzen / "2024");
        fs::remove(k_.korzen / "Tabele");
        for (std::string w : wpisy) {
            if (w.ends_with('#')) {
                w.pop_back();
                std::ofstream(k_.korzen / w) << "x";
            } else {
                fs::create_directories(k_.korzen / w);
            }
        }
        ZmiennePubliczne::ustaw("RokKsiegowy", rokKsiegowy);
    }
    const fs::path& korzen() const { return k_.korzen; }

private:
    TymczasowyKorzen k_;
};

// The test's own today: the one the program sees while the test runs.
int tenRok()
{
    return Data::dzis().rok();
}
std::string rok(int przesuniecie)
{
    return std::to_string(tenRok() + przesuniecie);
}

} // namespace

TEST(DaneRoczne, ListsOnlyFoldersNamedByAYearInAscendingOrder)
{
    struct Przypadek {
        std::vector<std::string> wpisy;
        std::vector<int> lata;
    };
    const std::vector<Przypadek> przypadki = {
        {{"2021", "2019", "2020", "Tabele", "Dokumenty", "2020a", "02024"}, {2019, 2020, 2021}},
        {{}, {}},
        {{"0", "-5", "2022.0", "1e3", "99999999999999999999"}, {}},
        {{"1999", "1985", "2035"}, {1985, 1999, 2035}}, // lists ignore the search range
        {{"2018", "2023#", "2021"}, {2018, 2021}},      // a plain file is no year's data
        {{"2018", "2020", "2019"}, {2018, 2019, 2020}}, // no gap-filling, no duplicates
        // Only a whole name that is a year the program works with: a folder it could not open
        // by that year (blanks around it) or a number past the years (which would stand
        // after the newest year) is no year.
        {{"2024", "2100", "123456789", "10000", "1899"}, {2024}},
        {{" 2022 ", "2023 ", " 2021", "2020"}, {2020}},
        {{"1900", "2099"}, {1900, 2099}},
        {{"2024.nowy", "2023.usuwany", "2023.usuwany.2"}, {}},
    };
    for (const auto& p : przypadki) {
        KorzenZLatami korzen(p.wpisy);
        const std::vector<int> lata = DaneRoczne::dostepneLata();
        EXPECT_EQ(lata, p.lata) << ::testing::PrintToString(p.wpisy);
        // every year listed is one that exists, and the last is the newest
        for (int r : lata)
            EXPECT_TRUE(DaneRoczne::istnieje(r)) << r;
        if (!lata.empty()) {
            EXPECT_TRUE(DaneRoczne::ostatniRok(lata.back()));
        }
    }
}

TEST(DaneRoczne, SearchesLookFrom2000UpToTheBound)
{
    struct Przypadek {
        std::vector<std::string> wpisy;
        std::optional<int> granica;
        int ostatni;
        int pierwszy;
    };
    const std::vector<Przypadek> przypadki = {
        {{}, std::nullopt, 0, 0},
        {{"2018", "2021"}, 2020, 2018, 2018},
        {{"2018", "2021"}, std::nullopt, 2021, 2018},
        {{"2003", "2010", "2016"}, std::nullopt, 2016, 2003}, // gaps between years
        {{"1999"}, std::nullopt, 0, 0},                       // never found by the searches
        {{"1999", "2000"}, std::nullopt, 2000, 2000},
        {{rok(9)}, std::nullopt, 0, 0}, // a year after this one
        {{rok(9)}, tenRok() + 14, tenRok() + 9, tenRok() + 9},
        {{"2018"}, 1999, 0, 0}, // a bound before 2000 finds nothing
        {{"2018#"}, std::nullopt, 0, 0},
    };
    for (const auto& p : przypadki) {
        KorzenZLatami korzen(p.wpisy);
        const std::string opis = ::testing::PrintToString(p.wpisy);
        EXPECT_EQ(DaneRoczne::pobierzOstatniRok(p.granica), p.ostatni) << opis;
        EXPECT_EQ(DaneRoczne::pobierzPierwszyRok(p.granica), p.pierwszy) << opis;
        EXPECT_EQ(DaneRoczne::istniejaJakiekolwiekDane(p.granica), p.ostatni != 0) << opis;
    }
}

TEST(DaneRoczne, YearsFromAYearAndTheLastYear)
{
    KorzenZLatami korzen({"2018", "2020", "2021"}, 2020);
    EXPECT_EQ(DaneRoczne::dostepneLataOdRoku(2020), (std::vector<int>{2020, 2021}));
    EXPECT_EQ(DaneRoczne::dostepneLataOdRoku(), (std::vector<int>{2020, 2021})); // from RokKsiegowy
    EXPECT_EQ(DaneRoczne::dostepneLataOdRoku(2022), std::vector<int>{});
    EXPECT_TRUE(DaneRoczne::istnieje(2018));
    EXPECT_FALSE(DaneRoczne::istnieje(2019));
    EXPECT_TRUE(DaneRoczne::ostatniRok(2021));
    EXPECT_FALSE(DaneRoczne::ostatniRok());     // RokKsiegowy 2020
    EXPECT_FALSE(DaneRoczne::ostatniRok(2019)); // absent from a non-empty list
    {
        KorzenZLatami pusty({});
        EXPECT_TRUE(DaneRoczne::ostatniRok(2020));
    }
}

TEST(DaneRoczne, MissingDataRootHasNoYears)
{
    TymczasowyKorzen k;
    ZmiennePubliczne::ustaw("KatalogKorzenia", (k.korzen / "brak").string() + "/");
    EXPECT_TRUE(DaneRoczne::dostepneLata().empty());
    EXPECT_EQ(DaneRoczne::pobierzOstatniRok(), 0);
    EXPECT_FALSE(DaneRoczne::istniejaJakiekolwiekDane());
}

TEST(DaneRoczne, DialogOffersTheYearsOfTheRangeAndSelectsTheCurrentOne)
{
    KorzenZLatami korzen({"2020", "2021", "2022", "2023", "2024"}, 2023);
    struct Przypadek {
        Wartosc zakres;
        std::vector<int> lata;
        int wybrany;
    };
    const std::vector<Przypadek> przypadki = {
        {Wartosc(2022), {2022, 2023, 2024}, 2023},
        {Wartosc{Wartosc(2022), Wartosc()}, {2022, 2023, 2024}, 2023},
        {Wartosc{Wartosc(), Wartosc(2021)}, {2020, 2021}, 2020}, // the current year outside: the first
        {Wartosc{Wartosc(2021), Wartosc(2022)}, {2021, 2022}, 2021},
        {Wartosc(), {2020, 2021, 2022, 2023, 2024}, 2023},
        {Wartosc("2022"), {2020, 2021, 2022, 2023, 2024}, 2023}, // not a range: nothing skipped
        {Wartosc(2030), {}, 0},
    };
    for (const auto& p : przypadki) {
        const auto wybor = DaneRoczne::pozycjeWyboru(p.zakres);
        EXPECT_EQ(wybor.lata, p.lata) << p.zakres.opis();
        if (!p.lata.empty()) {
            EXPECT_EQ(wybor.lata.at(wybor.wybrany), p.wybrany) << p.zakres.opis();
        }
    }
}

namespace {

struct Odbiorca {
    std::vector<int> lata;
    Wartosc blok()
    {
        return Wartosc(jx::blokZ([this](jx::Argumenty a) {
            lata.push_back(static_cast<int>(a[0].liczba()));
            return Wartosc();
        }));
    }
};

OknoWyboruRoku* otwarteOkno()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* o = dynamic_cast<OknoWyboruRoku*>(w); o && o->isVisible()) return o;
    return nullptr;
}

// Presses a button of the open dialog; without one every window is closed, so that a
// waiting dialog never keeps the test program waiting.
template <class F> void naOknie(F akcja)
{
    QTimer::singleShot(0, [akcja] {
        OknoWyboruRoku* okno = otwarteOkno();
        if (okno != nullptr) {
            akcja(*okno);
            return;
        }
        ADD_FAILURE() << "no dialog open";
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
    });
}

void przetworz()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace

TEST(DaneRoczne, DialogWithOneYearOrNoneShowsNoWindow)
{
    KorzenZLatami korzen({"2021", "2023"}, 2023);
    for (bool modalne : {false, true}) {
        Odbiorca odbiorca;
        DaneRoczne::wybierzRok(Wartosc(2022), odbiorca.blok(), modalne);
        EXPECT_EQ(odbiorca.lata, std::vector<int>{2023});
        EXPECT_EQ(otwarteOkno(), nullptr);

        DaneRoczne::wybierzRok(Wartosc(2025), odbiorca.blok(), modalne);
        EXPECT_EQ(odbiorca.lata, std::vector<int>{2023}); // no year: nobody is called
        EXPECT_EQ(otwarteOkno(), nullptr);
    }
}

TEST(DaneRoczne, ModalDialogHandsTheChosenYearOverOnlyOnOK)
{
    KorzenZLatami korzen({"2021", "2022", "2023"}, 2022);
    Odbiorca odbiorca;
    naOknie([](OknoWyboruRoku& okno) {
        EXPECT_EQ(okno.title(), "Wybierz rok księgowy");
        EXPECT_EQ(okno.pole()->iloscPozycji(), 3);
        EXPECT_EQ(okno.pole()->pobierzZawartosc(), "2022");
        okno.pole()->ustawZawartosc("2023");
        okno.przyciskOK()->nacisnij();
    });
    DaneRoczne::wybierzRok(Wartosc(), odbiorca.blok(), true, "Wybierz rok do skopiowania");
    EXPECT_EQ(odbiorca.lata, std::vector<int>{2023});
    przetworz();
    EXPECT_EQ(otwarteOkno(), nullptr);

    naOknie([](OknoWyboruRoku& okno) { okno.przyciskAnuluj()->nacisnij(); });
    DaneRoczne::wybierzRok(Wartosc(), odbiorca.blok(), true);
    EXPECT_EQ(odbiorca.lata, std::vector<int>{2023}); // cancelled: nothing more
    przetworz();
    EXPECT_EQ(otwarteOkno(), nullptr);
}

TEST(DaneRoczne, NonModalDialogCallsTheBlockFromOK)
{
    KorzenZLatami korzen({"2021", "2022"}, 2021);
    Odbiorca odbiorca;
    DaneRoczne::wybierzRok(Wartosc(), odbiorca.blok(), false);
    OknoWyboruRoku* okno = otwarteOkno();
    ASSERT_NE(okno, nullptr);
    EXPECT_TRUE(odbiorca.lata.empty()); // the method returns before a choice
    okno->pole()->ustawZawartosc("2022");
    okno->przyciskOK()->nacisnij();
    EXPECT_EQ(odbiorca.lata, std::vector<int>{2022});
    przetworz();
    EXPECT_EQ(otwarteOkno(), nullptr);
}

TEST(DaneRoczne, AnswersByName)
{
    jx::podstawy::zarejestrujKlasyLat();
    KorzenZLatami korzen({"2019", "2021", "Tabele"}, 2021);
    auto& r = jx::RejestrKlas::instancja();
    const Wartosc lata = r.wywolaj("DANEROCZNE", "dostepneLata");
    ASSERT_EQ(lata.dlugosc(), 2u);
    EXPECT_EQ(lata[1].liczba(), 2019);
    EXPECT_EQ(lata[2].liczba(), 2021);
    const std::vector<Wartosc> rok2020{Wartosc(2020)};
    EXPECT_EQ(r.wywolaj("DaneRoczne", "dostepneLataOdRoku", rok2020).dlugosc(), 1u);
    EXPECT_TRUE(r.wywolaj("DaneRoczne", "ostatniRok").logiczna());
    EXPECT_EQ(r.wywolaj("DaneRoczne", "pobierzPierwszyRok", rok2020).liczba(), 2019);
    EXPECT_EQ(r.wywolaj("DaneRoczne", "pobierzOstatniRok", rok2020).liczba(), 2019);
    EXPECT_FALSE(r.wywolaj("DaneRoczne", "istnieje", rok2020).logiczna());
    EXPECT_TRUE(r.wywolaj("DaneRoczne", "istniejaJakiekolwiekDane").logiczna());
}
