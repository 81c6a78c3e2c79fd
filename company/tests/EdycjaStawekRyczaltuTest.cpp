/*
 * Tests the lump-sum rate editor from its pure functions up to its windows. A layout is a list of
 * rate and total entries; static functions turn it into list rows, a full table of fields and
 * pairs of moved columns, and the migration uses such pairs to renumber KSIEGA codes in KONTA. The
 * window tests run that path over a ROK row, on disk or in memory, by opening, editing, saving,
 * cancelling and meeting locks or damaged values. Tests on disk share the currently selected work
 * area, the pool of open tables, the public variable RokKsiegowy and the hook run before a record
 * lock, so the order of selecting, closing and resetting matters. Expected messages are scripted
 * before the step that shows them.
 */
#include "EdycjaStawekRyczaltu.h"

#include "EdycjaRoku.h"
#include "InneStanowisko.h"
#include "Katalog.h"
#include "Napis.h"
#include "ObrazyTestow.h"
#include "ObszarRoboczy.h"
#include "OknoNormalne.h"
#include "PoleLiczby.h"
#include "PoleObrotowe.h"
#include "PoleZlotowki.h"
#include "PomocTabel.h"
#include "PrzedBlokadaRekordu.h"
#include "Przegladarka.h"
#include "Przetwarzanie.h"
#include "PrzyciskZIkona.h"
#include "SekcjaSieciowa.h"
#include "SkryptowanyRozmowca.h"
#include "UszkodzonaWartosc.h"
#include "ZbiorObszaru.h"
#include "ZbiorWPamieci.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "accounting/KolumnyRyczaltu.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>

namespace testy_edycja_stawek_ryczaltu {

using namespace jx;

namespace {

using Kolumna = EdycjaStawekRyczaltu::Kolumna;
using Stawki = EdycjaStawekRyczaltu::Stawki;

// A rate entry: k is the digit of its STAWKAR field, v the rate in percent, so st(2, 8.5) stands
// for STAWKAR2 = 8.5 and is listed as "8,5%".
Kolumna st(int k, double v)
{
    return {"STAWKAR", k, v};
}
// A total entry: k is the digit of the last rate before it, v how many rates it adds up counting
// back from there. After three rates su(3, 2) adds rates 2 and 3.
Kolumna su(int k, double v)
{
    return {"SUMAR", k, v};
}

// Packs the rates as a list value, the form the migration accepts in place of a year number. Rates
// a test leaves out are 0, which means an unused column.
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
    // Records follow the order of the arguments, so the tests can address the first year as record
    // 1. The rates go into STAWKAR1 to STAWKAR9 and no SUMAR field is set, so a stored layout
    // starts without totals. The accounts go to the folder of 2024.
    Dane(const std::vector<std::pair<int, Stawki>>& lata, const std::vector<int>& konta, bool zKontami = true)
        : korzen(2024)
    {
        // The move of the accounts is a network section: its lock lives in the data root.
        SekcjaSieciowa::ustawKatalog(korzen.korzen.string());
        EXPECT_TRUE(XDLCREATE((korzen.korzen / "Tabele" / "ROK").string(), "ROK"));
        EXPECT_GT(OTWORZZBIOR("ROK"), 0);
        for (const auto& [rok, stawki] : lata) {
            RECAPPEND();
            biezacyObszar().ustawPole("ROK_KS", Wartosc(rok));
            for (int k = 1; k <= 9; ++k)
                biezacyObszar().ustawPole("STAWKAR" + std::to_string(k), Wartosc(stawki[k - 1]));
        }
        // Frees the appended rows before the table closes, so that a test starts with no lock left
        // over from the set-up.
        RECUNLOCK();
        ZAMKNIJZBIOR();
        // Leaves the data root without any KONTA file, which is a different case from a KONTA
        // table with no rows.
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
    // The body of a destructor runs before the members are destroyed, so the tables are closed
    // while the data root still exists.
    ~Dane() { PULAZBIOROW().zamknijWszystkie(); }

    // Reads the codes back in record order, so that they compare position by position with the
    // list given to the constructor. A table that cannot be opened gives an empty list, which
    // differs from any non-empty expectation.
    std::vector<int> konta() const
    {
        std::vector<int> v;
        KontekstZbioru k;
        if (!k.otworz("KONTA")) return v;
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
            v.push_back(static_cast<int>(o.pole("KSIEGA").jakoLiczba()));
        return v;
    }

    // Public because some tests build the path of ROK.DBF from it in order to damage the file.
    testy::TymczasowyKorzen korzen;
};

} // namespace

TEST(EdycjaStawekRyczaltu, ListRowsShowRegisterColumnsRatesAndTheColumnsATotalAddsUp)
{
    // Each expected row holds the register column number, the label and the text of the last
    // column.
    struct Przypadek {
        const char* opis;
        std::vector<Kolumna> typ;
        std::vector<std::tuple<double, std::string, std::string>> wiersze;
    };
    // Numbering starts at 5 and each entry, total or rate, takes the next number. In the third
    // case the first total stands in column 7, so the second one, asked for three rates, names 5,
    // 6 and 8. Asking for three when one rate precedes the total gives empty brackets, not a
    // shorter sum.
    const Przypadek przypadki[] = {
        {"one rate in column 2", {st(2, 17)}, {{5, "Stawka ryczałtu 2", "17,0%"}}},
        {"three rates and a total of two",
         {st(1, 17), st(2, 8.5), st(3, 3), su(3, 2)},
         {{5, "Stawka ryczałtu 1", "17,0%"},
          {6, "Stawka ryczałtu 2", "8,5%"},
          {7, "Stawka ryczałtu 3", "3,0%"},
          {8, "Ogółem przychody", "(6+7)"}}},
        {"a total skips the totals before it",
         {st(1, 17), st(2, 8.5), su(2, 2), st(3, 3), su(3, 3)},
         {{5, "Stawka ryczałtu 1", "17,0%"},
          {6, "Stawka ryczałtu 2", "8,5%"},
          {7, "Ogółem przychody", "(5+6)"},
          {8, "Stawka ryczałtu 3", "3,0%"},
          {9, "Ogółem przychody", "(5+6+8)"}}},
        {"more columns asked than there are",
         {st(1, 17), su(1, 3)},
         {{5, "Stawka ryczałtu 1", "17,0%"}, {6, "Ogółem przychody", "()"}}},
        {"empty layout", {}, {}},
    };
    for (const auto& p : przypadki) {
        const Tablica w = EdycjaStawekRyczaltu::wierszeListy(p.typ);
        // A fatal check, because the loop below indexes the expected rows by the position in the
        // actual ones.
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
    // Digit 10 has no field and is dropped, and digit 1 comes twice, so the 15 replaces the 17.
    // The nine STAWKAR fields come first and the nine SUMAR fields after them, whatever the order
    // of the entries.
    const auto pary = EdycjaStawekRyczaltu::pelnaTabela({st(1, 17), st(10, 5), su(1, 1), st(1, 15)});
    ASSERT_EQ(pary.size(), 18u);
    EXPECT_EQ(pary[0], (std::pair<std::string, double>{"STAWKAR1", 15}));
    EXPECT_EQ(pary[8].first, "STAWKAR9");
    EXPECT_EQ(pary[9], (std::pair<std::string, double>{"SUMAR1", 1}));
    // STAWKAR1 gives 15 and SUMAR1 gives 1, which makes 16. A higher sum would mean that the
    // dropped 5 or the replaced 17 had been put somewhere.
    double suma = 0;
    for (const auto& [n, v] : pary)
        suma += v;
    EXPECT_EQ(suma, 16);
}

TEST(EdycjaStawekRyczaltu, ColumnCodesLeaveCodeFiveToNoRate)
{
    // Columns 1 to 4 are their own codes and column 5 upwards is shifted by one, so 5 gives 6 and
    // 9 gives 10. The freed code 5 belongs to position 10. The migration tests below depend on
    // this shift.
    const std::pair<double, double> przypadki[] = {{1, 1}, {4, 4}, {5, 6}, {9, 10}, {10, 5}};
    for (const auto& [kolumna, kod] : przypadki)
        EXPECT_EQ(podstawy::STAWKARYCZALTUCOMBODOBAZA(kolumna), kod) << kolumna;
}

TEST(EdycjaStawekRyczaltu, PairsFollowEachMovedRateToItsFirstNewColumn)
{
    using Pary = std::vector<EdycjaStawekRyczaltu::Para>;
    // A pair is the old column and the new column of the same rate, both counted from 1.
    struct Przypadek {
        const char* opis;
        Stawki stare, nowe;
        Pary pary;
    };
    // Rates are matched by value. In "one rate gone" 17 is found in new column 1, which gives {2,
    // 1}, while 8.5 is found nowhere and gives no pair. A zero is an unused column and is never
    // matched, and a rate that stays in its column gives no pair either.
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
    // The old and new rates may each be a year, looked up in ROK, or a list of rates. The text
    // "2020" is neither, although it looks like a year.
    struct Przypadek {
        const char* opis;
        Wartosc stare, nowe;
        std::vector<int> po;
        bool komunikat;
    };
    // Code 5 belongs to no rate and has to come through each case unchanged.
    const std::vector<int> przed = {1, 2, 3, 5, 6, 7};
    // For 2020 to 2021 the rate 17 moves from column 2 to 1, 8.5 from 3 to 4, 5.5 from 4 to 5 and
    // 3 from 5 to 6. As codes that is 2 to 1, 3 to 4, 4 to 6 and 6 to 7, so 1, 2, 3, 5, 6, 7
    // become 1, 1, 4, 5, 7, 7. The swap shows that each account is moved once from its original
    // code: applying the two pairs in turn would send code 1 to 2 and back again.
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
        // A new data root for each case, since the migration rewrites the codes that the next case
        // starts from.
        Dane d({{2020, {20, 17, 8.5, 5.5, 3}}, {2021, {17, 15, 10, 8.5, 5.5, 3}}}, przed);
        testy::SkryptowanyRozmowca r;
        // The notice is expected just in the cases where some code changes; an unchanged set of
        // accounts has to stay silent.
        if (p.komunikat) r.oczekujPowiadomienia(EdycjaStawekRyczaltu::TEKST_MIGRACJI);
        // The migration opens tables of its own, so the caller's selected area must be the same
        // one afterwards.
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
    // The rates are given as lists and really swap, so there are pairs to apply and the absent
    // table is the one reason to do nothing.
    EdycjaStawekRyczaltu::migracjaKontKsiegowych(tablica({8.5, 17}), tablica({17, 8.5}));
    EXPECT_FALSE(std::filesystem::exists(sciezkaTabeli("KONTA", 2024)));
}

TEST(EdycjaStawekRyczaltu, EditorOpensAnEmptyRowWithTheDefaultsAndSavesAllColumns)
{
    Dane d({{2024, {}}}, {1, 2, 9});
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    ASSERT_GT(OTWORZZBIOR("ROK"), 0);
    // The record set works on the area selected at this moment, so ROK has to be opened first.
    auto z = std::make_shared<ZbiorObszaru>(SELECT());
    // A QPointer becomes null when the window is deleted, which may happen while events are
    // processed after a save.
    QPointer<EdycjaStawekRyczaltu> e = new EdycjaStawekRyczaltu;
    e->init("Edycja stawek ryczałtu", z, 1, nullptr, false);
    EXPECT_EQ(e->Typ, *EdycjaStawekRyczaltu::domyslne(2024));
    // Nine rates and one total make ten rows. The rates take register columns 5 to 13, and the
    // total in row 10 adds up all nine.
    EXPECT_EQ(e->Przegladarka->iloscWierszy(), 10);
    EXPECT_EQ(e->Przegladarka->tekst(10, 3), "(5+6+7+8+9+10+11+12+13)");
    // The defaults shown over a row that held no layout are no change of the user's.
    EXPECT_FALSE(e->SaZmiany());
    EXPECT_EQ(e->Rozmiar.wysokosc, 405);
    e->pokaz();
    // Lets the shown window handle its pending events before its picture is taken.
    przetworz();
    e->grab().save(testy::plikObrazu("jx-edycja-stawek-ryczaltu.png"));

    // 2024: 17, 15, 14, 12.5, 12, 10, 8.5, 5.5, 3: nothing was in use, so no account moves.
    testy::SkryptowanyRozmowca r;
    // No message is scripted, so the save has to go through without the notice of moved accounts.
    EXPECT_TRUE(e->zapisz());
    przetworz();
    ObszarRoboczy& o = biezacyObszar();
    o.idzDo(1);
    // STAWKAR4 and SUMAR9 together show that the row received both the default rates and the
    // default total, which covers nine rates.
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
    // The second argument makes the call save without waiting for the user. It is called with ROK
    // as the selected area.
    EdycjaStawekRyczaltu::otworz(2024, true);
    przetworz();
    ObszarRoboczy& o = biezacyObszar();
    o.idzDo(1);
    EXPECT_EQ(o.pole("STAWKAR1").jakoLiczba(), 17);
    EXPECT_EQ(o.pole("STAWKAR9").jakoLiczba(), 3);
    EXPECT_TRUE(o.zablokujRekord()) << "the row's lock was released";
    // Gives back the lock that the check above has just taken itself.
    o.odblokujRekordy();
    ZAMKNIJZBIOR();
    // The old columns 1 and 2 held 3 and 17, which now stand in columns 9 and 1. Column 9 has code
    // 10, so code 1 becomes 10 and code 2 becomes 1. Code 4 pointed to a column without a rate and
    // stays.
    EXPECT_EQ(d.konta(), (std::vector<int>{10, 1, 4}));
}

// Guided by otworz, the editor stores the rates over the row as another workstation left it: a
// rate the other saved while the window was open, which this window leaves as it loaded it, stays.
TEST(EdycjaStawekRyczaltu, OtworzKeepsARateAnotherWorkstationSavedWhileTheWindowWasOpen)
{
    Dane d({{2024, {17, 15, 14, 12.5, 12, 10, 8.5, 5.5, 3}}}, {1, 2, 9});
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    ASSERT_GT(OTWORZZBIOR("ROK"), 0);
    // Remembered because the work of the simulated workstation and of the window runs inside the
    // call below, and the row is read from this area again afterwards.
    const int obszar = SELECT();
    // From the event loop otworz runs: the other's save, then this window's confirming button.
    QTimer::singleShot(0, [] {
        {
            // A context of its own in an inner block stands for the other workstation, so its work
            // is finished before the button is pressed.
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz("ROK"));
            ObszarRoboczy& o = biezacyObszar();
            o.idzDo(1);
            ASSERT_TRUE(o.zablokujRekord());
            o.ustawPole("STAWKAR9", Wartosc(2.0));
            o.odblokujRekordy();
        }
        // The window is created inside otworz, which hands out no pointer to it, so it is looked
        // up among the visible top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = dynamic_cast<EdycjaStawekRyczaltu*>(w); e != nullptr && e->isVisible())
                e->Przycisk[0]->nacisnij();
    });
    {
        testy::SkryptowanyRozmowca r;
        DBSELECTAREA(obszar);
        // With false the call waits for the user, so the timer fires while it is still running.
        EdycjaStawekRyczaltu::otworz(2024, false);
        przetworz();
    }
    DBSELECTAREA(obszar);
    ObszarRoboczy& o = biezacyObszar();
    o.idzDo(1);
    EXPECT_EQ(o.pole("STAWKAR1").jakoLiczba(), 17);
    // The window loaded 3 and left it alone while the other workstation wrote 2. Writing back the
    // loaded value would bring the 3 back.
    EXPECT_EQ(o.pole("STAWKAR9").jakoLiczba(), 2) << "the other workstation's rate was taken back";
    // The stored row had no total, so the 9 proves that the window did save and that the rate
    // above was kept by a real write.
    EXPECT_EQ(o.pole("SUMAR9").jakoLiczba(), 9);
    ZAMKNIJZBIOR();
}

TEST(EdycjaStawekRyczaltu, YearWithoutDefaultsShowsTheFailureAndTheRowBrak)
{
    Dane d({{2005, {}}}, {});
    ZmiennePubliczne::ustaw("RokKsiegowy", 2005);
    ASSERT_GT(OTWORZZBIOR("ROK"), 0);
    auto z = std::make_shared<ZbiorObszaru>(SELECT());
    testy::SkryptowanyRozmowca r;
    // Scripted before init, because the window looks for the year's default rates while it opens.
    r.oczekujNiepowodzenia("Nie można było odnaleźć danych roku 2005. Spróbuj uaktualnić program.");
    QPointer<EdycjaStawekRyczaltu> e = new EdycjaStawekRyczaltu;
    e->init("Edycja stawek ryczałtu", z, 1, nullptr, false);
    EXPECT_TRUE(e->Typ.empty());
    // The list shows one row for an empty layout, so the number of rows must not be taken for the
    // number of columns; Typ is the measure.
    ASSERT_EQ(e->Przegladarka->iloscWierszy(), 1);
    EXPECT_EQ(e->Przegladarka->tekst(1, 2), "Brak");
    // A year of 0 must be refused by the check of the fields, with a message about the year and
    // not about the rates.
    e->Pole[1]->ustawDana(Wartosc(0));
    r.oczekujNiepowodzenia(EdycjaStawekRyczaltu::TEKST_ROKU);
    EXPECT_FALSE(e->PolaWypelnione());
    // The window is destroyed and its events are processed before the area it was opened on is
    // closed.
    e->destroy();
    przetworz();
    ZAMKNIJZBIOR();
}

// Guided over a year the program has no rates for: the missing data is told once, and a layout
// without a single rate is refused rather than stored as nine rates of 0 %.
TEST(EdycjaStawekRyczaltu, OtworzOfAYearWithoutDefaultsTellsOnceAndStoresNoZeroRates)
{
    Dane d({{2005, {}}}, {});
    ZmiennePubliczne::ustaw("RokKsiegowy", 2005);
    ASSERT_GT(OTWORZZBIOR("ROK"), 0);
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie można było odnaleźć danych roku 2005. Spróbuj uaktualnić program.");
        // The first message belongs to opening the window and this one to the save. Since the save
        // is refused, the row's lock has to be given up on that path as well.
        r.oczekujNiepowodzenia(EdycjaStawekRyczaltu::TEKST_BEZ_STAWEK);
        EdycjaStawekRyczaltu::otworz(2005, true);
        przetworz();
    }
    ObszarRoboczy& o = biezacyObszar();
    o.idzDo(1);
    EXPECT_TRUE(o.zablokujRekord()) << "the row's lock was released";
    o.odblokujRekordy();
    ZAMKNIJZBIOR();
}

// A year after the last built-in one starts from the latest built-in rates, as its scale does;
// one before the first has none.
TEST(EdycjaStawekRyczaltu, DefaultsOfALaterYearAreTheLatestBuiltInOnes)
{
    // A fatal check, because the line below dereferences the optional and reading an empty one is
    // undefined.
    ASSERT_TRUE(EdycjaStawekRyczaltu::domyslne(2031).has_value());
    EXPECT_EQ(*EdycjaStawekRyczaltu::domyslne(2031), *EdycjaStawekRyczaltu::domyslne(2026));
    // Years 2010 and 2020 have the same set. The lower limit lies between 2009, which has no
    // defaults, and 2010.
    EXPECT_EQ(*EdycjaStawekRyczaltu::domyslne(2020), *EdycjaStawekRyczaltu::domyslne(2010));
    EXPECT_FALSE(EdycjaStawekRyczaltu::domyslne(2009).has_value());
}

// The fill of blank rates: a wholly blank row gets its year's built-in rates, a row with a rate
// of its own keeps its layout, a row another workstation holds is left for a later run.
TEST(EdycjaStawekRyczaltu, BlankRatesAreFilledAndACompanysOwnKept)
{
    // Records 1 to 4 are the years 2024 to 2027. The year 2025 holds rates but no total, so it
    // counts as having a layout of its own.
    Dane d({{2024, {}}, {2025, {3, 17}}, {2026, {}}, {2027, {}}}, {}, false);
    ASSERT_GT(OTWORZZBIOR("ROK"), 0);
    const int obszar = SELECT();
    // 2026 held by another area, as by another workstation.
    const int inny = OTWORZZBIOR("ROK");
    ASSERT_GT(inny, 0);
    biezacyObszar().idzDo(3);
    ASSERT_TRUE(biezacyObszar().zablokujRekord());
    DBSELECTAREA(obszar);
    // The two are 2024 and 2027. The year 2025 has its own rates, and 2026 is locked by the other
    // area.
    EXPECT_EQ(EdycjaStawekRyczaltu::uzupelnijPusteStawki(), 2);
    DBSELECTAREA(inny);
    biezacyObszar().odblokujRekordy();
    ZAMKNIJZBIOR();
    DBSELECTAREA(obszar);
    struct Oczekiwany {
        long rekord;
        double stawkar1, stawkar2, stawkar9, sumar9;
    };
    // Record 2 keeps 3 and 17 and is given no total, and the locked record 3 is still blank.
    // Record 4 has the same rates as 2024.
    const Oczekiwany oczekiwane[] = {{1, 17, 15, 3, 9}, {2, 3, 17, 0, 0}, {3, 0, 0, 0, 0}, {4, 17, 15, 3, 9}};
    ObszarRoboczy& o = biezacyObszar();
    for (const auto& w : oczekiwane) {
        o.idzDo(static_cast<std::uint32_t>(w.rekord));
        EXPECT_EQ(o.pole("STAWKAR1").jakoLiczba(), w.stawkar1) << w.rekord;
        EXPECT_EQ(o.pole("STAWKAR2").jakoLiczba(), w.stawkar2) << w.rekord;
        EXPECT_EQ(o.pole("STAWKAR9").jakoLiczba(), w.stawkar9) << w.rekord;
        EXPECT_EQ(o.pole("SUMAR9").jakoLiczba(), w.sumar9) << w.rekord;
    }
    // Only the year asked for.
    EXPECT_EQ(EdycjaStawekRyczaltu::uzupelnijPusteStawki(2025), 0);
    // With the lock gone, the row passed over by the first run is still blank and is filled now.
    EXPECT_EQ(EdycjaStawekRyczaltu::uzupelnijPusteStawki(2026), 1);
    ZAMKNIJZBIOR();
}

// A rate or a year another program damaged is no blank: the fill writes nothing over it and
// fills no year's rates into a row whose year cannot be read; a rate damaged between the look
// and the lock is found under the lock, and the row is free for others whatever happened.
TEST(EdycjaStawekRyczaltu, ADamagedRateOrYearIsNeverFilledOverAndTheRowIsLeftFree)
{
    Dane d({{2024, {}}, {2025, {}}, {2026, {}}, {2027, {}}}, {}, false);
    const auto plik = d.korzen.korzen / "Tabele" / "ROK.DBF";
    // The tables are closed before the file is changed directly and opened again afterwards, so
    // the damaged bytes are what the program reads.
    PULAZBIOROW().zamknijWszystkie();
    testy::zepsujPole(plik, 1, "STAWKAR3", "x");
    testy::zepsujPole(plik, 2, "ROK_KS", "nan");
    ASSERT_GT(OTWORZZBIOR("ROK"), 0);
    // Another program damages the rate of 2026 after the look, before the lock.
    bool zepsuty = false;
    // The hook runs between the look at a row and the lock on it, which is the moment a second
    // program could change the value.
    przedBlokadaRekordu() = [&](ObszarRoboczy& o) {
        // The hook runs for other records too, so it acts on record 3 alone and does so once.
        if (zepsuty || o.numerRekordu() != 3) return;
        zepsuty = true;
        // Written by another process: a descriptor of the file closed here would drop this
        // program's locks of it.
        const PoleTabeli& p = o.tabela().pola()[static_cast<std::size_t>(o.pozycjaPola("SUMAR2"))];
        // Counted from the first record: two whole records come before record 3, and the offset of
        // the field within its record is added.
        const std::size_t wRekordzie = 2 * o.tabela().dlugoscRekordu() + p.przesuniecie; // record 3
        // Fills the exact width of the field, spaces and then a comma, so the value cannot be read
        // as a number and the fields next to it stay as they were.
        testy::zapiszZInnegoProcesu(plik, wRekordzie, std::string(static_cast<std::size_t>(p.dlugosc) - 1, ' ') + ",");
    };
    // Just 2027 is filled: 2024 has a damaged rate, 2025 a damaged year, and 2026 is damaged by
    // the hook before its lock.
    EXPECT_EQ(EdycjaStawekRyczaltu::uzupelnijPusteStawki(), 1);
    // The hook is shared and refers to local variables of this test, so it must be cleared before
    // they go out of scope.
    przedBlokadaRekordu() = nullptr;
    // Without this check the test could pass although the damage between the look and the lock
    // never took place.
    EXPECT_TRUE(zepsuty);
    ObszarRoboczy& o = biezacyObszar();
    for (std::uint32_t r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        o.idzDo(r);
        if (r == 4) { // filled (its write keeps the row until the table is synced)
            EXPECT_EQ(o.pole("STAWKAR1").jakoLiczba(), 17);
            continue;
        }
        // Tries the lock as another workstation would, which shows that a row looked at and then
        // passed over is not left locked.
        EXPECT_TRUE(testy::InneStanowisko(plik, r, testy::InneStanowisko::Blokady::TylkoSprawdza).zablokowal());
        EXPECT_EQ(o.pole("STAWKAR1").jakoLiczba(), 0) << "nothing filled";
    }
    o.idzDo(1);
    // The damaged bytes are still there. A fill over the row would have turned this into a
    // readable number.
    EXPECT_TRUE(o.pole("STAWKAR3").jestUszkodzona());
    o.idzDo(2);
    EXPECT_TRUE(o.pole("ROK_KS").jestUszkodzona());
    o.idzDo(3);
    EXPECT_TRUE(o.pole("SUMAR2").jestUszkodzona());
    ZAMKNIJZBIOR();
}

TEST(EdycjaStawekRyczaltu, RefusedLockKeepsTheEditorOpenAndTouchesNoAccount)
{
    std::vector<ZbiorWPamieci::Kolumna> kolumny;
    // The record set in memory has the columns of the real ROK table, each starting at 0, so the
    // editor finds the fields it works with.
    for (const PoleTabeli& p : Katalog::tabela("ROK")->pola) kolumny.push_back({p.nazwa, Wartosc(0.0)});
    auto z = std::make_shared<ZbiorWPamieci>("ROK", kolumny);
    const long r = z->dodaj({{"ROK_KS", Wartosc(2024)}, {"STAWKAR1", Wartosc(8.5)}});
    QPointer<EdycjaStawekRyczaltu> e = new EdycjaStawekRyczaltu;
    e->init("Edycja stawek ryczałtu", z, r, nullptr, false);
    // Columns holding 0 are left out of the layout, so the one stored rate gives a layout of one
    // entry.
    ASSERT_EQ(e->Typ, (std::vector<Kolumna>{st(1, 8.5)}));
    // Loads the year's default rates, which differ from the stored 8.5, so there is something to
    // save.
    e->przyciskPobierz()->nacisnij();
    EXPECT_TRUE(e->SaZmiany());

    testy::SkryptowanyRozmowca rozmowca; // no notice of moved accounts either
    // Locks are refused only from here on, because opening the editor and loading the rates have
    // to succeed first.
    z->odmawiajBlokad(true);
    rozmowca.oczekujNiepowodzenia(OknoEdycji::TEKST_BLOKADY);
    EXPECT_FALSE(e->zapisz());
    przetworz();
    ASSERT_FALSE(e.isNull());
    // No write at all is the rule here: the lock comes before the first field, so a refusal cannot
    // leave a row half written.
    EXPECT_EQ(z->iloscZapisow(), 0);
    EXPECT_EQ(z->pole("STAWKAR1").jakoLiczba(), 8.5);
    // Nine default rates and their total.
    EXPECT_EQ(e->Typ.size(), 10u) << "the edits stay in the window";
    e->destroy();
    przetworz();
}

TEST(EdycjaStawekRyczaltu, ColumnOperationsKeepDigitsAndTotalsInOrder)
{
    enum class Operacja { Stawka, Suma, Usun };
    using O = Operacja;
    // The result that tells a pushed-out ninth rate from a plain refusal, which is 0.
    const int W = EdycjaStawekRyczaltu::WYPCHNIETA;
    std::vector<Kolumna> dziewiec;
    for (int k = 1; k <= 9; ++k) dziewiec.push_back(st(k, k));
    struct Przypadek {
        const char* opis;
        std::vector<Kolumna> typ;
        Operacja op;
        int pozycja; // the list's current row, or the entry deleted
        int wynik;   // the new position (insertions), 1/0 whether deleted
        std::vector<Kolumna> po;
    };
    // Digits are given out anew after each change. Deleting rate 1 of 17, 8.5 and a total of two
    // makes 8.5 rate 1, and the total takes digit 1 and is cut from two rates to one. Inserting a
    // rate before a total raises the total's digit but not its count, so su(1, 1) becomes su(2, 1)
    // and adds the new rate alone. With nine rates, inserting after the last gives 0, while
    // inserting after the first would push rate 9 to digit 10 and gives W.
    const Przypadek przypadki[] = {
        {"empty: a rate becomes rate 1", {}, O::Stawka, 1, 1, {st(1, 0)}},
        {"empty: no total", {}, O::Suma, 1, 0, {}},
        {"empty: nothing to delete", {}, O::Usun, 1, 0, {}},
        {"rate after rate 1 shifts rate 2 to 3", {st(1, 17), st(2, 8.5)}, O::Stawka, 1, 2,
         {st(1, 17), st(2, 0), st(3, 8.5)}},
        {"rate before a total: the total adds up the new rate only", {st(1, 17), su(1, 1)}, O::Stawka, 1, 2,
         {st(1, 17), st(2, 0), su(2, 1)}},
        {"no total after a rate already followed by one", {st(1, 17), su(1, 1)}, O::Suma, 1, 0, {st(1, 17), su(1, 1)}},
        {"no total after a total", {st(1, 17), su(1, 1)}, O::Suma, 2, 0, {st(1, 17), su(1, 1)}},
        {"rate after a total takes its digit plus 1", {st(1, 17), su(1, 1)}, O::Stawka, 2, 3,
         {st(1, 17), su(1, 1), st(2, 0)}},
        {"total between two rates", {st(1, 17), st(2, 8.5)}, O::Suma, 1, 2, {st(1, 17), su(1, 1), st(2, 8.5)}},
        {"total at the end", {st(1, 17), st(2, 8.5)}, O::Suma, 2, 3, {st(1, 17), st(2, 8.5), su(2, 1)}},
        {"a cursor past the end appends", {st(1, 17)}, O::Stawka, 5, 2, {st(1, 17), st(2, 0)}},
        {"deleting rate 1 limits the total to its new digit", {st(1, 17), st(2, 8.5), su(2, 2)}, O::Usun, 1, 1,
         {st(1, 8.5), su(1, 1)}},
        {"two totals meeting: the first goes", {st(1, 17), su(1, 1), st(2, 8.5), su(2, 2)}, O::Usun, 3, 1,
         {st(1, 17), su(1, 1)}},
        {"a total left first goes", {st(1, 17), su(1, 1), st(2, 8.5)}, O::Usun, 1, 1, {st(1, 8.5)}},
        {"deleting a total keeps the digits", {st(1, 17), su(1, 1), st(2, 8.5), su(2, 2)}, O::Usun, 2, 1,
         {st(1, 17), st(2, 8.5), su(2, 2)}},
        {"deleting past the end does nothing", {st(1, 17)}, O::Usun, 2, 0, {st(1, 17)}},
        {"a tenth rate is refused", dziewiec, O::Stawka, 9, 0, dziewiec},
        {"rate 9 pushed out of the register is refused", dziewiec, O::Stawka, 1, W, dziewiec},
    };
    for (const auto& p : przypadki) {
        // The operations change the layout in place, so each case works on a copy.
        std::vector<Kolumna> typ = p.typ;
        int wynik = 0;
        switch (p.op) {
        case O::Stawka: wynik = EdycjaStawekRyczaltu::wstawStawke(typ, p.pozycja); break;
        case O::Suma: wynik = EdycjaStawekRyczaltu::wstawSume(typ, p.pozycja); break;
        case O::Usun: wynik = EdycjaStawekRyczaltu::usunKolumne(typ, p.pozycja) ? 1 : 0; break;
        }
        EXPECT_EQ(wynik, p.wynik) << p.opis;
        EXPECT_EQ(typ, p.po) << p.opis;
    }
}

namespace {

// The framework's widgets carry no meta-object of their own, so they are told apart by
// their C++ type.
template <class T> std::vector<T*> dzieci(QObject* okno)
{
    std::vector<T*> v;
    // findChildren searches the whole tree below the object, so widgets nested in containers are
    // found too.
    for (QObject* o : okno->findChildren<QObject*>())
        if (auto* t = dynamic_cast<T*>(o)) v.push_back(t);
    return v;
}

// The first T found below okno, or null when there is none. It suits dialogs with a single number
// field of the type asked for.
template <class T> T* dziecko(QObject* okno)
{
    const auto v = dzieci<T>(okno);
    return v.empty() ? nullptr : v.front();
}

// A rate editor over one ROK row in memory, its layout set, the list on row `wiersz`.
struct EdytorKolumn {
    // The stored row holds a single rate of 17 and the layout is then replaced directly, so the
    // tests choose their columns without storing them. The list must be refreshed before the
    // cursor is moved, since the row wanted may not exist until then.
    explicit EdytorKolumn(std::vector<Kolumna> typ, int wiersz = 1)
    {
        std::vector<ZbiorWPamieci::Kolumna> kolumny;
        for (const PoleTabeli& p : Katalog::tabela("ROK")->pola) kolumny.push_back({p.nazwa, Wartosc(0.0)});
        zbior = std::make_shared<ZbiorWPamieci>("ROK", kolumny);
        const long r = zbior->dodaj({{"ROK_KS", Wartosc(2024)}, {"STAWKAR1", Wartosc(17.0)}});
        e = new EdycjaStawekRyczaltu;
        e->init("Edycja stawek ryczałtu", zbior, r, nullptr, false);
        e->Typ = std::move(typ);
        e->aktualizuj();
        e->Przegladarka->idzDo(wiersz);
    }
    // The pointer is null if the window has already been deleted. The events are processed here so
    // that nothing of this window is left for the next case.
    ~EdytorKolumn()
    {
        if (e) e->destroy();
        przetworz();
    }
    // Finds a button of a dialog by its exact caption, null if there is none; the tests press the
    // result directly.
    PrzyciskZIkona* przycisk(QWidget* okno, const std::string& etykieta) const
    {
        for (auto* b : dzieci<PrzyciskZIkona>(okno))
            if (b->caption() == etykieta) return b;
        return nullptr;
    }
    // Looks just among the editor's list buttons, not in a dialog that may be open over it.
    PrzyciskZIkona* przyciskListy(const std::string& etykieta) const
    {
        for (auto* b : e->PrzyciskRyczalt)
            if (b->caption() == etykieta) return b;
        return nullptr;
    }
    std::shared_ptr<ZbiorWPamieci> zbior;
    QPointer<EdycjaStawekRyczaltu> e;
};

} // namespace

TEST(EdycjaStawekRyczaltu, NewRateOpensItsDialogAndOnlyAConfirmedNonZeroRateStays)
{
    struct Przypadek {
        const char* opis;
        const char* tekst;    // typed into the rate field; nullptr: the dialog is cancelled
        const char* przycisk; // "OK" or "Anuluj"; nullptr: the dialog's frame is closed
        std::vector<Kolumna> po;
    };
    // The new entry goes in after row 1 as rate 2 with 0 %, which makes 8.5 rate 3. A confirmed
    // 12,5 keeps it so. A confirmed 0, "Anuluj" or closing the frame removes the entry again, and
    // 8.5 goes back to digit 2.
    const Przypadek przypadki[] = {
        {"confirmed rate", "12,5", "OK", {st(1, 17), st(2, 12.5), st(3, 8.5)}},
        {"confirmed 0 deletes the column", "0", "OK", {st(1, 17), st(2, 8.5)}},
        {"cancelled new column is deleted", nullptr, "Anuluj", {st(1, 17), st(2, 8.5)}},
        {"a closed frame cancels", "12,5", nullptr, {st(1, 17), st(2, 8.5)}},
    };
    for (const auto& p : przypadki) {
        EdytorKolumn k({st(1, 17), st(2, 8.5)});
        k.przyciskListy("Nowa stawka")->nacisnij();
        ASSERT_TRUE(k.e->OknoKolumny) << p.opis;
        OknoModalne* okno = k.e->OknoKolumny;
        EXPECT_EQ(okno->title(), "Edycja stawki podatku ryczałtowego");
        EXPECT_EQ(k.e->Przegladarka->nPos(), 2) << p.opis << ": the cursor stands on the new entry";
        // Looks for the label among the dialog's captions, which shows that the dialog is about
        // the new digit 2 and not about the row the cursor was on before.
        bool napis = false;
        for (const Napis* n : dzieci<Napis>(okno)) napis = napis || n->caption() == "Stawka ryczałtu 2";
        EXPECT_TRUE(napis) << p.opis;
        auto* pole = dziecko<PoleZlotowki>(okno);
        ASSERT_NE(pole, nullptr);
        // Sets the text directly, with a decimal comma, and so bypasses the filter that works on
        // typed keys.
        if (p.tekst) pole->linia()->setText(QString::fromUtf8(p.tekst));
        if (p.przycisk)
            k.przycisk(okno, p.przycisk)->nacisnij();
        else
            static_cast<QWidget*>(okno)->close();
        przetworz();
        // The pointer has to be cleared by each way of closing the dialog, since it is also how
        // the tests tell that one is open.
        EXPECT_FALSE(k.e->OknoKolumny) << p.opis;
        EXPECT_EQ(k.e->Typ, p.po) << p.opis;
        EXPECT_EQ(k.e->Przegladarka->iloscWierszy(), static_cast<int>(p.po.size())) << p.opis;
    }
}

TEST(EdycjaStawekRyczaltu, RateDialogRefusesTextThatIsNotARateAndStaysOpen)
{
    EdytorKolumn k({st(1, 17), st(2, 8.5)}, 2);
    k.przyciskListy("Edytuj")->nacisnij();
    ASSERT_TRUE(k.e->OknoKolumny);
    auto* pole = dziecko<PoleZlotowki>(k.e->OknoKolumny);
    ASSERT_NE(pole, nullptr);
    EXPECT_EQ(pole->pobierzDana().jakoLiczba(), 8.5);
    // One text that is no number, one rate of 100 and one below zero. Each must leave both the
    // dialog and the layout as they were.
    for (const char* tekst : {"8,5x", "100", "-3"}) {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(EdycjaStawekRyczaltu::TEKST_STAWKI);
        pole->linia()->setText(tekst);
        k.przycisk(k.e->OknoKolumny, "OK")->nacisnij();
        przetworz();
        ASSERT_TRUE(k.e->OknoKolumny) << tekst;
        EXPECT_EQ(k.e->Typ, (std::vector<Kolumna>{st(1, 17), st(2, 8.5)})) << tekst;
    }
    // Typed as the user types, through the field's input filter: the minus stays and the rate
    // is refused, never taken as the positive number.
    for (const char* tekst : {"-5", "-100"}) {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(EdycjaStawekRyczaltu::TEKST_STAWKI);
        // The earlier texts are still in the field, so it is set back first; selecting the whole
        // text then makes the typed keys replace it.
        pole->ustawDana(Wartosc(8.5)); // the dialog as it opens
        pole->linia()->selectAll();
        QTest::keyClicks(pole->linia(), tekst);
        // The minus must still be in the field at this point, otherwise the refusal that follows
        // would not be about a negative rate.
        EXPECT_EQ(pole->linia()->text().toStdString(), tekst);
        k.przycisk(k.e->OknoKolumny, "OK")->nacisnij();
        przetworz();
        EXPECT_TRUE(r.wszystkiePokazane()) << tekst;
        ASSERT_TRUE(k.e->OknoKolumny) << tekst;
        EXPECT_EQ(k.e->Typ, (std::vector<Kolumna>{st(1, 17), st(2, 8.5)})) << tekst;
    }
    // Cancelling a confirmed rate keeps it.
    k.przycisk(k.e->OknoKolumny, "Anuluj")->nacisnij();
    przetworz();
    EXPECT_EQ(k.e->Typ, (std::vector<Kolumna>{st(1, 17), st(2, 8.5)}));
}

TEST(EdycjaStawekRyczaltu, TotalDialogOffersOneToItsDigitAndCancelKeepsANewTotal)
{
    {
        EdytorKolumn k({st(1, 17), st(2, 8.5), st(3, 3)}, 3);
        k.przyciskListy("Nowa suma")->nacisnij();
        ASSERT_TRUE(k.e->OknoKolumny);
        EXPECT_EQ(k.e->OknoKolumny->title(), "Edycja kolumny sumującej stawki podatku");
        auto* pole = dziecko<PoleObrotowe>(k.e->OknoKolumny);
        ASSERT_NE(pole, nullptr);
        // A total can reach back at most to the first rate, so its upper limit is its own digit:
        // the total after rate 3 may add one to three rates.
        EXPECT_EQ(pole->minimum(), 1);
        EXPECT_EQ(pole->maksimum(), 3);
        EXPECT_EQ(pole->pobierzDana().jakoLiczba(), 1);
        k.przycisk(k.e->OknoKolumny, "Anuluj")->nacisnij();
        przetworz();
        // Unlike a new rate, a new total is kept on cancel. It starts at one rate and is therefore
        // complete without an answer, while a new rate starts at 0 %.
        EXPECT_EQ(k.e->Typ, (std::vector<Kolumna>{st(1, 17), st(2, 8.5), st(3, 3), su(3, 1)}));
    }
    {
        EdytorKolumn k({st(1, 17), st(2, 8.5), st(3, 3), su(3, 1)}, 4);
        k.przyciskListy("Edytuj")->nacisnij();
        ASSERT_TRUE(k.e->OknoKolumny);
        auto* pole = dziecko<PoleObrotowe>(k.e->OknoKolumny);
        pole->ustawDana(Wartosc(3));
        k.przycisk(k.e->OknoKolumny, "OK")->nacisnij();
        przetworz();
        EXPECT_EQ(k.e->Typ.back(), su(3, 3));
        // Counting three rates back from digit 3 reaches rate 1, so the total names columns 5, 6
        // and 7.
        EXPECT_EQ(k.e->Przegladarka->tekst(4, 3), "(5+6+7)");
    }
}

TEST(EdycjaStawekRyczaltu, ButtonsOnTheRowBrakAndAFullRegisterChangeNothing)
{
    {
        // Created before the editor, so that a message shown while it opens would be noticed too.
        testy::SkryptowanyRozmowca r; // no message for the row "Brak"
        EdytorKolumn k({});
        for (const char* etykieta : {"Edytuj", "Usuń", "Nowa suma"}) {
            k.przyciskListy(etykieta)->nacisnij();
            EXPECT_FALSE(k.e->OknoKolumny) << etykieta;
            EXPECT_TRUE(k.e->Typ.empty()) << etykieta;
        }
        EXPECT_EQ(k.e->Przegladarka->tekst(1, 2), "Brak");
    }
    std::vector<Kolumna> dziewiec;
    for (int k = 1; k <= 9; ++k) dziewiec.push_back(st(k, k));
    // The cursor stands on row 4 of nine rates, so a new rate would push rate 9 out, and this is
    // refused with a message and no dialog.
    EdytorKolumn k(dziewiec, 4);
    testy::SkryptowanyRozmowca r;
    r.oczekujNiepowodzenia(EdycjaStawekRyczaltu::TEKST_DZIEWIATEJ);
    k.przyciskListy("Nowa stawka")->nacisnij();
    EXPECT_FALSE(k.e->OknoKolumny);
    EXPECT_EQ(k.e->Typ, dziewiec);
    // Index 8 is STAWKAR9, the rate that an insertion would have pushed out.
    EXPECT_EQ(k.e->pelnaTabelaRyczaltu()[8].second, 9);
}

// A rate another program damaged: the editor opens on the row, its list shows the stored bytes and
// nothing is compared, filled or computed from it; closing writes nothing, a save while it stays
// is refused naming the rate, and a rate typed in its dialog and saved mends the row. Whatever the
// end, the row is free for another workstation.
TEST(EdycjaStawekRyczaltu, ADamagedRateIsShownAndOnlyATypedRateIsWritten)
{
    enum class Koniec { Zamkniety, Zapisany, Wpisany };
    // Three unreadable values are each tried with three endings. The last value is given its
    // length explicitly because it consists of raw bytes that are not text.
    for (const std::string& zly : {std::string("nan"), std::string("1,5"), std::string("\x01\xff", 2)})
        for (const Koniec koniec : {Koniec::Zamkniety, Koniec::Zapisany, Koniec::Wpisany}) {
            SCOPED_TRACE(testing::Message() << "„" << zly << "”, koniec " << static_cast<int>(koniec));
            Dane d({{2024, {17, 15, 14, 12.5, 12, 10, 8.5, 5.5, 3}}}, {1, 2, 9});
            ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
            const auto plik = d.korzen.korzen / "Tabele" / "ROK.DBF";
            PULAZBIOROW().zamknijWszystkie();
            testy::zepsujPole(plik, 1, "STAWKAR1", zly);
            {
                // Collects the refusals instead of expecting fixed ones, because their number
                // depends on the ending.
                testy::ZapisOdmow r;
                ASSERT_GT(OTWORZZBIOR("ROK"), 0);
                auto z = std::make_shared<ZbiorObszaru>(SELECT());
                QPointer<EdycjaStawekRyczaltu> e = new EdycjaStawekRyczaltu;
                e->init("Edycja stawek ryczałtu", z, 1, nullptr, false);
                // The damaged rate still counts as a column. If it were taken for blank, the list
                // would have eight rows.
                ASSERT_EQ(e->Przegladarka->iloscWierszy(), 9);
                EXPECT_EQ(e->Przegladarka->tekst(1, 3),
                          "uszkodzona wartość „" +
                              QString::fromLatin1(zly.data(), static_cast<qsizetype>(zly.size())).toStdString() + "”");
                EXPECT_EQ(e->Przegladarka->tekst(2, 3), "15,0%");
                EXPECT_FALSE(e->SaZmiany()) << "the damaged rate shown is no change";
                switch (koniec) {
                case Koniec::Zamkniety:
                    // With no change to lose, the window closes without a refusal.
                    EXPECT_TRUE(e->anuluj());
                    break;
                case Koniec::Zapisany:
                    EXPECT_FALSE(e->zapisz());
                    ASSERT_EQ(r.odmowy.size(), 1u);
                    // The refusal has to name the column by the label used in the list, so that
                    // the user knows which rate to type.
                    EXPECT_NE(r.odmowy[0].find("Stawka ryczałtu 1"), std::string::npos) << r.odmowy[0];
                    break;
                case Koniec::Wpisany: {
                    e->EdycjaRyczaltu(1);
                    ASSERT_TRUE(e->OknoKolumny);
                    auto* pole = dziecko<PoleZlotowki>(e->OknoKolumny);
                    ASSERT_NE(pole, nullptr);
                    EXPECT_EQ(pole->linia()->text(),
                              QString::fromLatin1(zly.data(), static_cast<qsizetype>(zly.size())));
                    // The field shows the damaged bytes, so they are selected first and the typed
                    // 16 replaces them.
                    pole->linia()->selectAll();
                    QTest::keyClicks(pole->linia(), "16");
                    PrzyciskZIkona* ok = nullptr;
                    for (auto* b : dzieci<PrzyciskZIkona>(e->OknoKolumny))
                        if (b->caption() == "OK") ok = b;
                    ASSERT_NE(ok, nullptr);
                    ok->nacisnij();
                    przetworz();
                    EXPECT_EQ(e->Przegladarka->tekst(1, 3), "16,0%");
                    EXPECT_TRUE(e->SaZmiany());
                    EXPECT_TRUE(e->zapisz());
                    // The text after the check is evaluated only when the check fails, so the
                    // first refusal is not read from an empty list.
                    EXPECT_TRUE(r.odmowy.empty()) << r.odmowy[0];
                    break;
                }
                }
                przetworz();
                if (e) e->destroy();
                przetworz();
            }
            // Closes the tables so that the checks below open ROK again and do not rely on the
            // editor's area.
            PULAZBIOROW().zamknijWszystkie();
            {
                KontekstZbioru k;
                ASSERT_TRUE(k.otworz("ROK"));
                // A typed rate must be stored as 16. With the other two endings the damaged bytes
                // must be found just as they were written.
                testy::sprawdzWartoscPoEdycji(biezacyObszar().pole("STAWKAR1"),
                                              koniec == Koniec::Wpisany ? std::optional<double>(16) : std::nullopt, zly);
                EXPECT_EQ(biezacyObszar().pole("STAWKAR2").liczbaLubZero(), 15);
            }
            // The damaged rate has no old number to match, and the other eight rates stay in their
            // columns, so no pair arises even when 16 is saved.
            EXPECT_EQ(d.konta(), (std::vector<int>{1, 2, 9})) << "no account moved";
            EXPECT_TRUE(testy::InneStanowisko(plik, 1, testy::InneStanowisko::Blokady::TylkoSprawdza).zablokowal());
            PULAZBIOROW().zamknijWszystkie();
        }
}

// A save refused after the window took the year's row (the value it changed damaged by another
// program in the moment before the lock, the question about it answered "Anuluj"), in the lump-sum
// rates' and the tax scale's editors: the row is free for another workstation after, and nothing
// of the window's is written over the other's value.
TEST(EdycjaStawekRyczaltu, ASaveRefusedUnderTheRowsLockLeavesTheYearsRowFreeInBothEditors)
{
    for (const bool skala : {false, true}) {
        SCOPED_TRACE(skala ? "Edycja skali podatkowej" : "Edycja stawek ryczałtu");
        Dane d({{2024, {17, 15, 14, 12.5, 12, 10, 8.5, 5.5, 3}}}, {1, 2, 9});
        ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
        const auto plik = d.korzen.korzen / "Tabele" / "ROK.DBF";
        const std::string kolumna = skala ? "PROG_POD1" : "STAWKAR1";
        testy::AnulujacyRozmowca anuluj;
        ASSERT_GT(OTWORZZBIOR("ROK"), 0);
        auto z = std::make_shared<ZbiorObszaru>(SELECT());
        // The common base of both editors, so the save and the checks after it are written once.
        QPointer<OknoEdycji> okno;
        if (skala) {
            auto* e = new EdycjaRoku;
            okno = e;
            e->init("Edycja skali podatkowej", z, 1, nullptr, false);
            // The loaded scale gives the window changes to save; the other editor gets its change
            // from replacing 17 with 16 below.
            e->przyciskPobierz()->nacisnij();
        } else {
            auto* e = new EdycjaStawekRyczaltu;
            okno = e;
            e->init("Edycja stawek ryczałtu", z, 1, nullptr, false);
            e->Typ[0].wartosc = 16;
            e->aktualizuj();
        }
        ASSERT_TRUE(okno->SaZmiany());
        bool zepsuty = false;
        przedBlokadaRekordu() = [&](ObszarRoboczy& o) {
            // Passes over tables without this column, and later locks of the same table, so the
            // damage is done once.
            if (zepsuty || o.tabela().pozycjaPola(kolumna) < 0) return;
            zepsuty = true;
            // Written by another process: a descriptor of the file closed here would drop this
            // program's locks of it.
            const PoleTabeli& p = o.tabela().pola()[static_cast<std::size_t>(o.tabela().pozycjaPola(kolumna))];
            // Record 1 is the first one, so the field's own offset is enough. The spaces before
            // "nan" fill the field to its full width.
            testy::zapiszZInnegoProcesu(plik, p.przesuniecie,
                                        std::string(static_cast<std::size_t>(p.dlugosc) - 3, ' ') + "nan");
        };
        EXPECT_FALSE(okno->zapisz());
        przetworz();
        // Cleared before the local variables it refers to go out of scope at the end of this
        // round.
        przedBlokadaRekordu() = nullptr;
        EXPECT_TRUE(zepsuty);
        // Shows that the user was asked, so the save ended through the answer "Anuluj" and not
        // through some earlier refusal.
        EXPECT_FALSE(anuluj.rodzaje.empty());
        EXPECT_TRUE(testy::InneStanowisko(plik, 1, testy::InneStanowisko::Blokady::TylkoSprawdza).zablokowal());
        if (okno) okno->destroy();
        przetworz();
        PULAZBIOROW().zamknijWszystkie();
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("ROK"));
        // Still unreadable, so neither the new rate nor the loaded scale was written over the
        // other program's value.
        EXPECT_TRUE(biezacyObszar().pole(kolumna).jestUszkodzona());
        EXPECT_EQ(d.konta(), (std::vector<int>{1, 2, 9}));
    }
}

} // namespace testy_edycja_stawek_ryczaltu
