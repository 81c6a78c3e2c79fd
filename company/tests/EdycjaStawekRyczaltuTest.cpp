#include "EdycjaStawekRyczaltu.h"

#include "Katalog.h"
#include "PoleLiczby.h"
#include "PomocTabel.h"
#include "Przegladarka.h"
#include "PrzyciskZIkona.h"
#include "SkryptowanyRozmowca.h"
#include "ZbiorObszaru.h"
#include "ZbiorWPamieci.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "accounting/KolumnyRyczaltu.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

using namespace jx;

namespace {

using Kolumna = EdycjaStawekRyczaltu::Kolumna;
using Stawki = EdycjaStawekRyczaltu::Stawki;

Kolumna st(int k, double v)
{
    return {"STAWKAR", k, v};
}
Kolumna su(int k, double v)
{
    return {"SUMAR", k, v};
}

void przetworz()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Wartosc tablica(const Stawki& s)
{
    Tablica t;
    for (double v : s)
        t.emplace_back(v);
    return Wartosc(std::move(t));
}

// A data root of 2024 with ROK rows (year and rates) and KONTA rows (their KSIEGA).
class Dane {
public:
    Dane(const std::vector<std::pair<int, Stawki>>& lata, const std::vector<int>& konta, bool zKontami = true)
        : korzen(2024)
    {
        EXPECT_TRUE(XDLCREATE((korzen.korzen / "Tabele" / "ROK").string(), "ROK"));
        EXPECT_GT(OTWORZZBIOR("ROK"), 0);
        for (const auto& [rok, stawki] : lata) {
            RECAPPEND();
            biezacyObszar().ustawPole("ROK_KS", Wartosc(rok));
            for (int k = 1; k <= 9; ++k)
                biezacyObszar().ustawPole("STAWKAR" + std::to_string(k), Wartosc(stawki[k - 1]));
        }
        RECUNLOCK();
        ZAMKNIJZBIOR();
        if (!zKontami) return;
        EXPECT_TRUE(XDLCREATE((korzen.korzen / "2024" / "KONTA").string(), "KONTA"));
        EXPECT_GT(OTWORZZBIOR("KONTA"), 0);
        for (int k : konta) {
            RECAPPEND();
            biezacyObszar().ustawPole("ROK", Wartosc(2024));
            biezacyObszar().ustawPole("KSIEGA", Wartosc(k));
        }
        RECUNLOCK();
        ZAMKNIJZBIOR();
    }
    ~Dane() { PULAZBIOROW().zamknijWszystkie(); }

    std::vector<int> konta() const
    {
        std::vector<int> v;
        KontekstZbioru k;
        if (!k.otworz("KONTA")) return v;
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
            v.push_back(static_cast<int>(o.pole("KSIEGA").jakoLiczba()));
        return v;
    }

    testy::TymczasowyKorzen korzen;
};

} // namespace

TEST(EdycjaStawekRyczaltu, ListRowsShowRegisterColumnsRatesAndTheColumnsATotalAddsUp)
{
    struct Przypadek {
        const char* opis;
        std::vector<Kolumna> typ;
        std::vector<std::tuple<double, std::string, std::string>> wiersze;
    };
    const Przypadek przypadki[] = {
        {"one rate in column 2", {st(2, 17)}, {{5, "Stawka ryczałtu 2", "17.0%"}}},
        {"three rates and a total of two",
         {st(1, 17), st(2, 8.5), st(3, 3), su(3, 2)},
         {{5, "Stawka ryczałtu 1", "17.0%"},
          {6, "Stawka ryczałtu 2", "8.5%"},
          {7, "Stawka ryczałtu 3", "3.0%"},
          {8, "Ogółem przychody", "(6+7)"}}},
        {"a total skips the totals before it",
         {st(1, 17), st(2, 8.5), su(2, 2), st(3, 3), su(3, 3)},
         {{5, "Stawka ryczałtu 1", "17.0%"},
          {6, "Stawka ryczałtu 2", "8.5%"},
          {7, "Ogółem przychody", "(5+6)"},
          {8, "Stawka ryczałtu 3", "3.0%"},
          {9, "Ogółem przychody", "(5+6+8)"}}},
        {"more columns asked than there are",
         {st(1, 17), su(1, 3)},
         {{5, "Stawka ryczałtu 1", "17.0%"}, {6, "Ogółem przychody", "()"}}},
        {"empty layout", {}, {}},
    };
    for (const auto& p : przypadki) {
        const Tablica w = EdycjaStawekRyczaltu::wierszeListy(p.typ);
        ASSERT_EQ(w.size(), p.wiersze.size()) << p.opis;
        for (std::size_t i = 0; i < w.size(); ++i) {
            const Tablica& r = *w[i].tablica();
            EXPECT_EQ(r[0].jakoLiczba(), std::get<0>(p.wiersze[i])) << p.opis << " " << i;
            EXPECT_EQ(r[1].jakoTekst(), std::get<1>(p.wiersze[i])) << p.opis << " " << i;
            EXPECT_EQ(r[2].jakoTekst(), std::get<2>(p.wiersze[i])) << p.opis << " " << i;
        }
    }
}

TEST(EdycjaStawekRyczaltu, FullTableHasEighteenColumnsDropsUnknownDigitsAndTakesTheLaterEntry)
{
    const auto pary = EdycjaStawekRyczaltu::pelnaTabela({st(1, 17), st(10, 5), su(1, 1), st(1, 15)});
    ASSERT_EQ(pary.size(), 18u);
    EXPECT_EQ(pary[0], (std::pair<std::string, double>{"STAWKAR1", 15}));
    EXPECT_EQ(pary[8].first, "STAWKAR9");
    EXPECT_EQ(pary[9], (std::pair<std::string, double>{"SUMAR1", 1}));
    double suma = 0;
    for (const auto& [n, v] : pary)
        suma += v;
    EXPECT_EQ(suma, 16);
}

TEST(EdycjaStawekRyczaltu, ColumnCodesLeaveCodeFiveToNoRate)
{
    const std::pair<double, double> przypadki[] = {{1, 1}, {4, 4}, {5, 6}, {9, 10}, {10, 5}};
    for (const auto& [kolumna, kod] : przypadki)
        EXPECT_EQ(podstawy::STAWKARYCZALTUCOMBODOBAZA(kolumna), kod) << kolumna;
}

TEST(EdycjaStawekRyczaltu, PairsFollowEachMovedRateToItsFirstNewColumn)
{
    using Pary = std::vector<EdycjaStawekRyczaltu::Para>;
    struct Przypadek {
        const char* opis;
        Stawki stare, nowe;
        Pary pary;
    };
    const Przypadek przypadki[] = {
        {"swap", {8.5, 17, 3}, {17, 8.5, 3}, {{1, 2}, {2, 1}}},
        {"one rate gone", {8.5, 17}, {17, 0}, {{2, 1}}},
        {"column 5 to column 6", {0, 0, 0, 0, 3}, {0, 0, 0, 0, 12, 3}, {{5, 6}}},
        {"unchanged", {17, 8.5}, {17, 8.5}, {}},
        {"only new rates", {0, 0}, {17, 8.5}, {}},
        {"first new column wins", {0, 0, 3}, {3, 3, 0}, {{3, 1}}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(EdycjaStawekRyczaltu::paryKolumn(p.stare, p.nowe), p.pary) << p.opis;
}

TEST(EdycjaStawekRyczaltu, MigrationRepointsTheAccountsOfTheCurrentYear)
{
    struct Przypadek {
        const char* opis;
        Wartosc stare, nowe;
        std::vector<int> po;
        bool komunikat;
    };
    const std::vector<int> przed = {1, 2, 3, 5, 6, 7};
    const Przypadek przypadki[] = {
        {"swap: codes 1 and 2 exchange", tablica({8.5, 17, 3}), tablica({17, 8.5, 3}), {2, 1, 3, 5, 6, 7}, true},
        {"one rate gone", tablica({8.5, 17}), tablica({17, 0}), {1, 1, 3, 5, 6, 7}, true},
        {"column 5 to column 6: code 6 to 7",
         tablica({0, 0, 0, 0, 3}),
         tablica({0, 0, 0, 0, 12, 3}),
         {1, 2, 3, 5, 7, 7},
         true},
        {"unchanged", tablica({17, 8.5}), tablica({17, 8.5}), przed, false},
        // 2020: 20, 17, 8.5, 5.5, 3; 2021: 17, 15, 10, 8.5, 5.5, 3.
        {"years from ROK", Wartosc(2020), Wartosc(2021), {1, 1, 4, 5, 7, 7}, true},
        {"same year twice: the second is zeros", Wartosc(2020), Wartosc(2020), przed, false},
        {"year without a row", Wartosc(2019), Wartosc(2021), przed, false},
        {"neither a year nor a list", Wartosc("2020"), Wartosc(2021), przed, false},
    };
    for (const auto& p : przypadki) {
        Dane d({{2020, {20, 17, 8.5, 5.5, 3}}, {2021, {17, 15, 10, 8.5, 5.5, 3}}}, przed);
        testy::SkryptowanyRozmowca r;
        if (p.komunikat) r.oczekujPowiadomienia(EdycjaStawekRyczaltu::TEKST_MIGRACJI);
        const int wybrany = SELECT();
        EdycjaStawekRyczaltu::migracjaKontKsiegowych(p.stare, p.nowe);
        EXPECT_EQ(SELECT(), wybrany) << p.opis;
        EXPECT_EQ(d.konta(), p.po) << p.opis;
    }
}

TEST(EdycjaStawekRyczaltu, MigrationWithoutAnAccountsTableChangesNothingAndCreatesNothing)
{
    Dane d({}, {}, false);
    testy::SkryptowanyRozmowca r;
    EdycjaStawekRyczaltu::migracjaKontKsiegowych(tablica({8.5, 17}), tablica({17, 8.5}));
    EXPECT_FALSE(std::filesystem::exists(sciezkaTabeli("KONTA", 2024)));
}

TEST(EdycjaStawekRyczaltu, EditorOpensAnEmptyRowWithTheDefaultsAndSavesAllColumns)
{
    Dane d({{2024, {}}}, {1, 2, 9});
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    ASSERT_GT(OTWORZZBIOR("ROK"), 0);
    auto z = std::make_shared<ZbiorObszaru>(SELECT());
    QPointer<EdycjaStawekRyczaltu> e = new EdycjaStawekRyczaltu;
    e->init("Edycja stawek ryczałtu", z, 1, nullptr, false);
    EXPECT_EQ(e->Typ, *EdycjaStawekRyczaltu::domyslne(2024));
    EXPECT_EQ(e->Przegladarka->iloscWierszy(), 10);
    EXPECT_EQ(e->Przegladarka->tekst(10, 3), "(5+6+7+8+9+10+11+12+13)");
    EXPECT_TRUE(e->SaZmiany());
    EXPECT_EQ(e->Rozmiar.wysokosc, 405);
    e->pokaz();
    przetworz();
    e->grab().save("/tmp/jx-edycja-stawek-ryczaltu.png");

    // 2024: 17, 15, 14, 12.5, 12, 10, 8.5, 5.5, 3: nothing was in use, so no account moves.
    testy::SkryptowanyRozmowca r;
    EXPECT_TRUE(e->zapisz());
    przetworz();
    ObszarRoboczy& o = biezacyObszar();
    o.idzDo(1);
    EXPECT_EQ(o.pole("STAWKAR4").jakoLiczba(), 12.5);
    EXPECT_EQ(o.pole("SUMAR9").jakoLiczba(), 9);
    EXPECT_EQ(d.konta(), (std::vector<int>{1, 2, 9}));
    ZAMKNIJZBIOR();
}

TEST(EdycjaStawekRyczaltu, OtworzWithoutWaitingSavesTheDefaultsAndMovesTheAccounts)
{
    // The stored layout puts 3 % first; the year's defaults put it in column 9 (code 10).
    Dane d({{2024, {3, 17}}}, {1, 2, 4});
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    ASSERT_GT(OTWORZZBIOR("ROK"), 0);
    testy::SkryptowanyRozmowca r;
    r.oczekujPowiadomienia(EdycjaStawekRyczaltu::TEKST_MIGRACJI);
    EdycjaStawekRyczaltu::otworz(2024, true);
    przetworz();
    ObszarRoboczy& o = biezacyObszar();
    o.idzDo(1);
    EXPECT_EQ(o.pole("STAWKAR1").jakoLiczba(), 17);
    EXPECT_EQ(o.pole("STAWKAR9").jakoLiczba(), 3);
    EXPECT_TRUE(o.zablokujRekord()) << "the row's lock was released";
    o.odblokujRekordy();
    ZAMKNIJZBIOR();
    EXPECT_EQ(d.konta(), (std::vector<int>{10, 1, 4}));
}

TEST(EdycjaStawekRyczaltu, YearWithoutDefaultsShowsTheFailureAndTheRowBrak)
{
    Dane d({{2005, {}}}, {});
    ZmiennePubliczne::ustaw("RokKsiegowy", 2005);
    ASSERT_GT(OTWORZZBIOR("ROK"), 0);
    auto z = std::make_shared<ZbiorObszaru>(SELECT());
    testy::SkryptowanyRozmowca r;
    r.oczekujNiepowodzenia("Nie można było odnaleźć danych roku 2005. Spróbuj uaktualnić program.");
    QPointer<EdycjaStawekRyczaltu> e = new EdycjaStawekRyczaltu;
    e->init("Edycja stawek ryczałtu", z, 1, nullptr, false);
    EXPECT_TRUE(e->Typ.empty());
    ASSERT_EQ(e->Przegladarka->iloscWierszy(), 1);
    EXPECT_EQ(e->Przegladarka->tekst(1, 2), "Brak");
    e->Pole[1]->ustawDana(Wartosc(0));
    r.oczekujNiepowodzenia(EdycjaStawekRyczaltu::TEKST_ROKU);
    EXPECT_FALSE(e->PolaWypelnione());
    e->destroy();
    przetworz();
    ZAMKNIJZBIOR();
}

TEST(EdycjaStawekRyczaltu, RefusedLockKeepsTheEditorOpenAndTouchesNoAccount)
{
    std::vector<ZbiorWPamieci::Kolumna> kolumny;
    for (const PoleTabeli& p : Katalog::tabela("ROK")->pola) kolumny.push_back({p.nazwa, Wartosc(0.0)});
    auto z = std::make_shared<ZbiorWPamieci>("ROK", kolumny);
    const long r = z->dodaj({{"ROK_KS", Wartosc(2024)}, {"STAWKAR1", Wartosc(8.5)}});
    QPointer<EdycjaStawekRyczaltu> e = new EdycjaStawekRyczaltu;
    e->init("Edycja stawek ryczałtu", z, r, nullptr, false);
    ASSERT_EQ(e->Typ, (std::vector<Kolumna>{st(1, 8.5)}));
    e->przyciskPobierz()->nacisnij();
    EXPECT_TRUE(e->SaZmiany());

    testy::SkryptowanyRozmowca rozmowca; // no notice of moved accounts either
    z->odmawiajBlokad(true);
    rozmowca.oczekujNiepowodzenia(OknoEdycji::TEKST_BLOKADY);
    EXPECT_FALSE(e->zapisz());
    przetworz();
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(z->iloscZapisow(), 0);
    EXPECT_EQ(z->pole("STAWKAR1").jakoLiczba(), 8.5);
    EXPECT_EQ(e->Typ.size(), 10u) << "the edits stay in the window";
    e->destroy();
    przetworz();
}
