// Shares by period: the change list and its 24 columns, the share texts in words, the daily
// sum check over a year's WSPOLNIK, and the change grid with its dialogs, headless.

#include "EdycjaWspolnikow.h"
#include "PlanWspolnikow.h"
#include "PoleUdzialuWspolnika.h"

#include "Firma.h"
#include "GrupaZakladek.h"
#include "Katalog.h"
#include "OknoNormalne.h"
#include "OtwieranieZbiorow.h"
#include "PoleDaty.h"
#include "PoleZlotowki.h"
#include "PomocTabel.h"
#include "Przegladarka.h"
#include "PrzyciskZIkona.h"
#include "SilnikTabeli.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "Tekst.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

namespace testy_udzialy_wspolnikow {

using namespace jx;
using podstawy::Wspolnik;
using Z = ZmiennePubliczne;
using Lista = Wspolnik::ZmianyUdzialu;

namespace {

// A year of 365 days; the day counts expected by the sum check rest on that, and so does 28
// February as the end of its month.
constexpr int kRok = 2026;

Data d(int m, int dz)
{
    return Data(kRok, m, dz);
}

// Gives each test its own accounting year on disk with an empty WSPOLNIK table, and the public
// variables and table opener that the code under test reaches through global state.
class RokUdzialow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The closing slash matters, because file names are appended to this path directly. The
        // folder name has to agree with kRok.
        const std::string rok = tmp.path().toStdString() + "/2026/";
        QDir().mkpath(QString::fromStdString(rok));
        Z::ustaw("KatalogKorzenia", tmp.path().toStdString() + "/");
        Z::ustaw("KatalogDanych", rok);
        Z::ustaw("RokKsiegowy", kRok);
        ASSERT_TRUE(XDLCREATE(rok + "WSPOLNIK", "WSPOLNIK"));
        // OTWORZZBIOR works by the table's name alone, so the opener is installed once the
        // directories and the year are set.
        zainstalujOtwieranieTabel();
        PlanWspolnikow::initClass();
    }
    // Pending events run first, while the tables and variables they may use are still there. The
    // tables are closed before the temporary directory, a member, is destroyed and removes its
    // files.
    void TearDown() override
    {
        testy::przetworzZdarzenia();
        ustawOtwieraczZbiorow({});
        PULAZBIOROW().zamknijWszystkie();
        Z::wyczysc();
    }

    // A partner row with the given share columns.
    void dopisz(const Wspolnik::KolumnyUdzialu& k)
    {
        // The assertion leaves only this helper, not the calling test, so the caller goes on and
        // fails at its own checks.
        ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        auto& o = biezacyObszar();
        o.dopisz();
        o.ustawPole("NAZWISKO", Wartosc("Nowak"));
        // Months count from 1 in the column names and from 0 in the arrays: March is UDZIAL03 and
        // ZMIANA03, index 2.
        for (int m = 1; m <= 12; ++m) {
            o.ustawPole("UDZIAL" + STRZERO(m, 2), Wartosc(k.udzial[static_cast<std::size_t>(m - 1)]));
            o.ustawPole("ZMIANA" + STRZERO(m, 2), Wartosc(k.zmiana[static_cast<std::size_t>(m - 1)]));
        }
        o.zapisz();
        // The row is unlocked and the table closed, so the code under test starts from its own
        // opening of the file.
        o.odblokujRekordy();
        ZAMKNIJZBIOR();
    }
    // Goes through the conversion that the round-trip test checks, so a row can be given as a list
    // of dated changes.
    void dopisz(const Lista& l) { dopisz(Wspolnik::kolumnyUdzialu(l)); }

    QTemporaryDir tmp;
};

// Builds the stored form by hand. The map is keyed by month from 1 to 12, and months not named
// keep an empty change text.
Wspolnik::KolumnyUdzialu kolumny(std::array<double, 12> udzial, std::map<int, std::string> zmiany = {})
{
    Wspolnik::KolumnyUdzialu k;
    k.udzial = udzial;
    for (const auto& [m, t] : zmiany)
        k.zmiana[static_cast<std::size_t>(m - 1)] = t;
    return k;
}

std::array<double, 12> caly(double u)
{
    std::array<double, 12> a;
    a.fill(u);
    return a;
}

} // namespace

// ---- the stored form ----

TEST_F(RokUdzialow, ChangeListAndColumnsRoundTrip)
{
    // Each case is checked in both directions: the list gives these columns, and the columns give
    // the list in poOdczycie, which can be shorter than the original.
    struct Przypadek {
        const char* opis;
        Lista lista;
        Wspolnik::KolumnyUdzialu zapis;
        Lista poOdczycie; // the list read back: entries repeating the share before them gone
    };
    // A month's column holds the share in force on its 1st, and its text holds the later changes
    // as day=share, parted by semicolons. In the worked year 15 March gives "15=30" in month 3 and
    // 30 from April; 1 July sets column 7 to 40, and 20 July adds "20=45" with 45 from August. The
    // entry of 10 November repeats 45 and leaves no trace.
    const std::vector<Przypadek> przypadki = {
        {"one share all year", {{d(1, 1), 40}}, kolumny(caly(40)), {{d(1, 1), 40}}},
        {"worked year",
         {{d(1, 1), 50}, {d(3, 15), 30}, {d(7, 1), 40}, {d(7, 20), 45}, {d(11, 10), 45}},
         kolumny({50, 50, 50, 30, 30, 30, 40, 45, 45, 45, 45, 45}, {{3, "15=30"}, {7, "20=45"}}),
         {{d(1, 1), 50}, {d(3, 15), 30}, {d(7, 1), 40}, {d(7, 20), 45}}},
        {"1 December touches only its start",
         {{d(1, 1), 10}, {d(12, 1), 20}},
         kolumny({10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20}),
         {{d(1, 1), 10}, {d(12, 1), 20}}},
        {"2 December and 31 December only the text",
         {{d(1, 1), 10}, {d(12, 2), 20}, {d(12, 31), 33.333333}},
         kolumny(caly(10), {{12, "02=20;31=33.333333"}}),
         {{d(1, 1), 10}, {d(12, 2), 20}, {d(12, 31), 33.333333}}},
        {"a repeated share on the 1st stores nothing",
         {{d(1, 1), 25}, {d(5, 1), 25}},
         kolumny(caly(25)),
         {{d(1, 1), 25}}},
        {"two changes of one day: the later in force",
         {{d(1, 1), 50}, {d(4, 10), 30}, {d(4, 10), 35}},
         kolumny({50, 50, 50, 50, 35, 35, 35, 35, 35, 35, 35, 35}, {{4, "10=30;10=35"}}),
         {{d(1, 1), 50}, {d(4, 10), 30}, {d(4, 10), 35}}},
        {"a change back on the 1st of the next month",
         {{d(1, 1), 60}, {d(1, 20), 40}, {d(2, 1), 60}},
         kolumny({60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60}, {{1, "20=40"}}),
         {{d(1, 1), 60}, {d(1, 20), 40}, {d(2, 1), 60}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const auto zapis = Wspolnik::kolumnyUdzialu(p.lista);
        EXPECT_EQ(zapis, p.zapis);
        const Lista odczyt = Wspolnik::zmianyUdzialu(kRok, zapis);
        EXPECT_EQ(odczyt, p.poOdczycie);
        // The list may lose repeated entries on the first reading, but writing it again must give
        // the same columns, or merely opening and saving a partner would alter the row.
        EXPECT_EQ(Wspolnik::kolumnyUdzialu(odczyt), zapis); // read, write, read is stable
        // Every reader of the columns sees the share in force on each day as the list does.
        for (Data dzien = d(1, 1); dzien.rok() == kRok; dzien += 1) {
            // The last entry not later than the day wins. This relies on the list being in date
            // order, and for two changes on 10 April it picks the second, 35.
            double wLiscie = 0;
            for (const auto& z : p.lista)
                if (z.od <= dzien) wLiscie = z.udzial;
            // One month's column and text are enough to answer for a day, with no look at earlier
            // months.
            const auto m = static_cast<std::size_t>(dzien.miesiac() - 1);
            // An assertion rather than an expectation, so a wrong conversion reports its first bad
            // day and not hundreds of them.
            ASSERT_DOUBLE_EQ(Wspolnik::udzialNaDzien(dzien, zapis.zmiana[m], zapis.udzial[m]), wLiscie) << dzien.iso();
        }
    }
}

TEST_F(RokUdzialow, LoadsStoredFormsOfOtherWriters)
{
    // Blanks around items, a day the month lacks, an item without "=".
    const auto k = kolumny(caly(50), {{2, " 10 = 20 ;31=70;xx"}, {4, "05=50"}});
    // "10 = 20" is read in spite of its blanks, while 31 February and "xx" are dropped. The March
    // column is 50 again, which differs from 20 and so becomes a change on 1 March; "05=50" in
    // April repeats the share in force and vanishes.
    const Lista l = Wspolnik::zmianyUdzialu(kRok, k);
    EXPECT_EQ(l, (Lista{{d(1, 1), 50}, {d(2, 10), 20}, {d(3, 1), 50}}));
}

// ---- the texts in words ----

TEST_F(RokUdzialow, ShareTextsInWords)
{
    // The wording depends only on where the period starts and ends, so each case is one share with
    // its first and last day.
    struct Przypadek {
        double udzial;
        Data od, doDnia;
        const char* tekst;
    };
    // A start on the 1st and an end on a month's last day are told by the month alone, other days
    // by number: 15 March to 31 December is "od 15 marca do grudnia". A single day is named as a
    // day even on the 1st or the last of a month. Shares have a decimal comma and at most six
    // places, so a third gives 33,333333.
    const std::vector<Przypadek> przypadki = {
        {50, d(1, 1), d(12, 31), "50% od stycznia do grudnia"},
        {100, d(1, 1), d(1, 31), "100% w styczniu"},
        {30, d(3, 15), d(12, 31), "30% od 15 marca do grudnia"},
        {30, d(3, 31), d(4, 14), "30% od 31 marca do 14 kwietnia"},
        {30, d(2, 2), d(3, 1), "30% od 2 lutego do 1 marca"},
        {20, d(3, 15), d(3, 15), "20% w dniu 15 marca"},
        {20, d(3, 1), d(3, 1), "20% w dniu 1 marca"},
        {20, d(2, 28), d(2, 28), "20% w dniu 28 lutego"},
        {12.5, d(1, 1), d(6, 30), "12,5% od stycznia do czerwca"},
        {100.0 / 3, d(1, 1), d(12, 31), "33,333333% od stycznia do grudnia"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(PlanWspolnikow::FormatZakresNaturalny(p.udzial, p.od, p.doDnia), p.tekst);

    // Here the text is made from a whole year's columns, so the periods have to be worked out
    // first.
    struct Rok {
        Wspolnik::KolumnyUdzialu k;
        const char* tekst;
    };
    // Each period ends on the day before the next change. With "31=20" in March and 20 in the
    // April column the share doesn't change on 1 April, so one period runs from 31 March to
    // December. "15=20;16=10" leaves a period of one day, 15 May.
    const std::vector<Rok> lata = {
        {kolumny(caly(50)), "50% od stycznia do grudnia"},
        {kolumny({50, 50, 50, 30, 30, 30, 30, 30, 30, 30, 30, 30}, {{3, "15=30"}}),
         "50% od stycznia do 14 marca, 30% od 15 marca do grudnia"},
        {kolumny({100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "100% w styczniu, 0% od lutego do grudnia"},
        {kolumny({50, 50, 50, 30, 30, 30, 40, 45, 45, 45, 45, 45}, {{3, "15=30"}, {7, "20=45"}}),
         "50% od stycznia do 14 marca, 30% od 15 marca do czerwca, 40% od lipca do 19 lipca, 45% od 20 lipca do "
         "grudnia"},
        {kolumny({10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, {{5, "15=20;16=10"}}),
         "10% od stycznia do 14 maja, 20% w dniu 15 maja, 10% od 16 maja do grudnia"},
        {kolumny({10, 10, 10, 20, 20, 20, 20, 20, 20, 20, 20, 20}, {{3, "31=20"}}),
         "10% od stycznia do 30 marca, 20% od 31 marca do grudnia"},
    };
    for (const auto& r : lata)
        EXPECT_EQ(PlanWspolnikow::OpisUdzialowNaturalnie(r.k.udzial, r.k.zmiana), r.tekst);
}

// ---- the sum check ----

TEST_F(RokUdzialow, SumCheckOverTheYearsPartners)
{
    struct Przypadek {
        const char* opis;
        std::vector<Wspolnik::KolumnyUdzialu> wspolnicy;
        // Left empty, the check uses its own default tolerance; 0.0 is a real value and asks for
        // an exact 100.
        std::optional<double> tolerancja;
        std::size_t bledow;
        std::string pierwszy;
    };
    // From 15 March the shares are 70 and 40, so each day from then on is an error: 365 days less
    // the 31 + 28 + 14 = 73 before it, 292 messages. The pair 99,99 and 99,98 pins the default
    // tolerance from both sides. The thirds must pass even at 0.0, though such fractions have no
    // exact binary form. A table without partners sums to 0 and fails on each day.
    const std::vector<Przypadek> przypadki = {
        {"one partner, 100 all year", {kolumny(caly(100))}, {}, 0, ""},
        {"thirds", {kolumny(caly(33.33)), kolumny(caly(33.33)), kolumny(caly(33.34))}, 0.0, 0, ""},
        {"a third in six places", {kolumny(caly(33.333333)), kolumny(caly(66.666667))}, 0.0, 0, ""},
        {"over 100 from 15 March",
         {Wspolnik::kolumnyUdzialu({{d(1, 1), 60}, {d(3, 15), 70}}), kolumny(caly(40))},
         {},
         365 - 73,
         "Błąd udziałów w dniu " + DTOC(d(3, 15)) + ". Suma 110,00%"},
        {"99.99 within the default", {kolumny(caly(49.99)), kolumny(caly(50))}, {}, 0, ""},
        {"99.98 outside it",
         {kolumny(caly(49.98)), kolumny(caly(50))},
         {},
         365,
         "Błąd udziałów w dniu " + DTOC(d(1, 1)) + ". Suma 99,98%"},
        {"no partners", {}, {}, 365, "Błąd udziałów w dniu " + DTOC(d(1, 1)) + ". Suma 0,00%"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // All cases share one directory, so the tables are closed, the files removed and an empty
        // table made anew; otherwise the partners of the previous case would join the sum.
        PULAZBIOROW().zamknijWszystkie();
        for (const auto& plik : std::filesystem::directory_iterator(Z::pobierz("KatalogDanych").tekst()))
            std::filesystem::remove(plik.path());
        ASSERT_TRUE(XDLCREATE(Z::pobierz("KatalogDanych").tekst() + "WSPOLNIK", "WSPOLNIK"));
        for (const auto& k : p.wspolnicy)
            dopisz(k);
        const int przed = SELECT();
        const auto bledy = PlanWspolnikow::SprawdzSumeUdzialow(p.tolerancja);
        // The check opens the table itself and has to leave the caller's work area selected as it
        // was.
        EXPECT_EQ(SELECT(), przed);
        EXPECT_EQ(bledy.size(), p.bledow);
        // The result is also kept in static members: a flag, and the first message only, which is
        // empty when the sums agree.
        EXPECT_EQ(PlanWspolnikow::lUdzialyWspolnikowNieSumujaSie, p.bledow > 0);
        EXPECT_EQ(PlanWspolnikow::cUdzialyWspolnikowNieSumujaSie, p.pierwszy);
    }
}

// A damaged share (the month's column or an item of its change text) is named by table, field
// and row, and no sum of that month is claimed: read as 0 it would report a sum of 50% on every
// day of the month, or let the change pass unseen. The other months are checked as before.
TEST_F(RokUdzialow, SumCheckNamesADamagedShareAndClaimsNoSumOfItsMonth)
{
    // The width comes from the catalogue, so that the damaged values are made to fit the column
    // they are written into.
    int szerokosc = 0;
    for (const PoleTabeli& p : Katalog::tabela("WSPOLNIK")->pola)
        if (p.nazwa == "UDZIAL03") szerokosc = p.dlugosc;
    const std::string plik = Z::pobierz("KatalogDanych").tekst() + "WSPOLNIK.DBF";
    struct Przypadek {
        std::string zly;
        bool wKolumnie; // in UDZIAL03, else as the share of the change text of March
        bool lipiecZly; // July's shares add up to 90 besides
    };
    std::vector<Przypadek> przypadki;
    for (const std::string& zly : testy::uszkodzoneLiczby(szerokosc))
        przypadki.push_back({zly, true, false});
    // Texts that a lenient number parser could accept or overflow on, placed as the share of an
    // item in the change text.
    for (const std::string& zly : std::vector<std::string>{"nan", "0x10", "1e300", std::string(90, '9'), "-inf"})
        przypadki.push_back({zly, false, false});
    // Damage in March together with a wrong sum in July shows that one bad month doesn't stop the
    // checking of the others.
    przypadki.push_back({"1e300", true, true});
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.zly + (p.wKolumnie ? " in UDZIAL03" : " in ZMIANA03"));
        PULAZBIOROW().zamknijWszystkie();
        std::filesystem::remove(plik);
        ASSERT_TRUE(XDLCREATE(Z::pobierz("KatalogDanych").tekst() + "WSPOLNIK", "WSPOLNIK"));
        std::array<double, 12> druga = caly(50);
        // Index 6 is July: 50 from the first partner and 40 from the second give 90.
        if (p.lipiecZly) druga[6] = 40;
        dopisz(kolumny(caly(50)));
        // The second partner is row 2, the one to be named in the message. In the column case the
        // row is written sound and damaged on disk afterwards.
        dopisz(kolumny(druga, {{3, p.wKolumnie ? "" : "15=" + p.zly}}));
        std::string odmowa;
        if (p.wKolumnie) {
            // The file is changed behind the engine's back, so no work area may hold it open; it
            // is opened afresh to read the damaged row.
            PULAZBIOROW().zamknijWszystkie();
            testy::zepsujPole(plik, 2, "UDZIAL03", p.zly);
            ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
            biezacyObszar().idzDo(2);
            // The refusal of the engine is fetched for the same field, because the sum check has
            // to repeat it word for word.
            odmowa = odmowaPolaLiczbowego(biezacyObszar(), "UDZIAL03");
            ZAMKNIJZBIOR();
            ASSERT_NE(odmowa.find("w tabeli „WSPOLNIK.DBF”, pole „UDZIAL03”, wiersz 2"), std::string::npos) << odmowa;
        }
        const auto bledy = PlanWspolnikow::SprawdzSumeUdzialow();
        const std::string marzec = "Suma udziałów w marcu 2026 r. nie została sprawdzona.";
        std::vector<std::string> oczekiwane;
        if (p.wKolumnie) {
            oczekiwane.push_back(odmowa + ". " + marzec);
        } else {
            // Guards the calls to front() below, which need at least one message.
            ASSERT_FALSE(bledy.empty());
            EXPECT_NE(bledy.front().find("w tabeli „WSPOLNIK.DBF”, pole „ZMIANA03”, wiersz 2"), std::string::npos)
                << bledy.front();
            // Only the first ten characters are looked for, so the message is free to shorten a
            // value as long as the ninety nines.
            EXPECT_NE(bledy.front().find("„" + p.zly.substr(0, 10)), std::string::npos) << bledy.front();
            // The wording of this refusal isn't fixed beyond the parts checked here, so the
            // message found becomes the expected one, and the comparison of the whole list tests
            // that nothing else was reported.
            oczekiwane.push_back(bledy.front());
            EXPECT_TRUE(bledy.front().ends_with(". " + marzec)) << bledy.front();
        }
        if (p.lipiecZly)
            for (int d = 1; d <= 31; ++d)
                oczekiwane.push_back("Błąd udziałów w dniu " + DTOC(Data(kRok, 7, d)) + ". Suma 90,00%");
        // Equality of the whole lists also proves that March yields a single message, with no
        // daily sums beside it.
        EXPECT_EQ(bledy, oczekiwane);
        EXPECT_TRUE(PlanWspolnikow::lUdzialyWspolnikowNieSumujaSie);
        EXPECT_EQ(PlanWspolnikow::cUdzialyWspolnikowNieSumujaSie, oczekiwane.front());
    }
}

// ---- the grid and its dialogs ----

class PoleUdzialu : public RokUdzialow {
protected:
    // The base comes first, since the year and the tables have to exist before the field is
    // created. The window is shown because a later test types with real key events.
    void SetUp() override
    {
        RokUdzialow::SetUp();
        okno = std::make_unique<QWidget>();
        okno->resize(400, 300);
        pole = new PoleUdzialuWspolnika(okno.get(), {10, 10}, {340, 200});
        pole->create();
        okno->show();
    }
    void TearDown() override
    {
        // An open change dialog goes before the window and the field it belongs to, and the base
        // is torn down last, while nothing on screen can still need its tables or variables.
        if (pole->oOknoZmiany) pole->oOknoZmiany->destroy();
        okno.reset();
        RokUdzialow::TearDown();
    }
    // Types into the open dialog and presses OK.
    void wpisz(const std::string& data, const std::string& udzial)
    {
        ASSERT_TRUE(pole->oOknoZmiany);
        // The date of the first entry is locked; for it the data argument is ignored and callers
        // pass an empty text.
        if (pole->oPoleOd->isEnabled()) pole->oPoleOd->linia()->setText(QString::fromStdString(data));
        pole->oPoleUdzialu->linia()->setText(QString::fromStdString(udzial));
        pole->oPrzyciskOK->nacisnij();
        // A closing dialog may finish only in the event loop, so events run before the caller asks
        // whether it is still open.
        testy::przetworzZdarzenia();
    }

    std::unique_ptr<QWidget> okno;
    // Not owned here: the window is the parent and deletes the field with itself.
    PoleUdzialuWspolnika* pole = nullptr;
};

// One run through the grid in which each step builds on the list left by the step before, so the
// row numbers passed to idzDo depend on the order of the steps.
TEST_F(PoleUdzialu, AddEditAndDeleteThroughTheGrid)
{
    // A new field is never empty; it starts with a share of 0 from 1 January, and that first entry
    // anchors the list.
    EXPECT_EQ(pole->lista(), (Lista{{d(1, 1), 0}}));
    EXPECT_EQ(pole->oPrzegladarka->tekst(1, 1), DTOC(d(1, 1)));

    {
        testy::SkryptowanyRozmowca r;
        // The replies are scripted in order: the empty date brings the first message and 1 January
        // the second, because that day belongs to the first entry.
        r.oczekujNiepowodzenia("Proszę wprowadzić datę dotyczące obecnego roku księgowego")
            .oczekujNiepowodzenia("Nie można określić po którym okresie wprowadzić wartość");
        pole->oPrzyciskDodaj->nacisnij();
        EXPECT_EQ(pole->oOknoZmiany->title(), "Nowa zmiana udziału");
        wpisz("", "50");
        ASSERT_TRUE(pole->oOknoZmiany); // refused: the dialog stays with what was typed
        wpisz(DTOC(d(1, 1)), "50");
        ASSERT_TRUE(pole->oOknoZmiany);
        wpisz(DTOC(d(5, 10)), "50");
        EXPECT_FALSE(pole->oOknoZmiany);
    }
    // The year is the accounting year's: only the day and the month are typed.
    pole->Nowy();
    EXPECT_EQ(pole->oPoleOd->linia()->text().right(4), "2026");
    // "0103" is 1 March, day before month, completed with the year already in the field.
    wpisz("0103", "30");
    pole->Nowy();
    wpisz(DTOC(d(5, 10)), "60"); // a second entry on 10 May comes after the first
    // The order is by date and not by entry: 1 March was added after 10 May and still stands
    // before it.
    EXPECT_EQ(pole->lista(), (Lista{{d(1, 1), 0}, {d(3, 1), 30}, {d(5, 10), 50}, {d(5, 10), 60}}));

    // Editing the first entry: its date is locked, its share changes.
    pole->oPrzegladarka->idzDo(1);
    // The row chosen in the grid decides which entry the dialog edits.
    pole->oPrzyciskEdytuj->nacisnij();
    EXPECT_EQ(pole->oOknoZmiany->title(), "Edycja udziału");
    EXPECT_FALSE(pole->oPoleOd->isEnabled());
    wpisz("", "40");
    EXPECT_EQ(pole->lista().front(), (Wspolnik::ZmianaUdzialu{d(1, 1), 40}));

    // Editing a later entry to a later date moves it down; onto 1 January it is refused.
    pole->oPrzegladarka->idzDo(2);
    pole->Edytuj();
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie można określić po którym okresie wprowadzić wartość");
        // After this refusal the dialog stays open, and the next input goes into the same one.
        wpisz(DTOC(d(1, 1)), "30");
    }
    wpisz(DTOC(d(6, 1)), "30");
    // The entry of 1 March has moved from second to fourth place, so row 2 is now the first entry
    // of 10 May.
    EXPECT_EQ(pole->lista(), (Lista{{d(1, 1), 40}, {d(5, 10), 50}, {d(5, 10), 60}, {d(6, 1), 30}}));

    // The entry edited last on a date is the one in force from it.
    pole->oPrzegladarka->idzDo(2);
    pole->Edytuj();
    wpisz(DTOC(d(5, 10)), "55");
    // The edited 50 became 55 and was placed behind the 60 of the same day. It is thus the last of
    // that day, the one that counts.
    EXPECT_EQ(pole->lista(), (Lista{{d(1, 1), 40}, {d(5, 10), 60}, {d(5, 10), 55}, {d(6, 1), 30}}));

    // "Anuluj" asks; no keeps the dialog, yes closes it without a change.
    pole->Nowy();
    {
        testy::SkryptowanyRozmowca r;
        // The first answer is no and the second yes, matching the two presses of the button.
        r.oczekujPytania("Czy chcesz porzucić zmiany?", false).oczekujPytania("Czy chcesz porzucić zmiany?", true);
        pole->oPrzyciskAnuluj->nacisnij();
        EXPECT_TRUE(pole->oOknoZmiany);
        pole->oPrzyciskAnuluj->nacisnij();
        testy::przetworzZdarzenia();
        EXPECT_FALSE(pole->oOknoZmiany);
    }

    // Deleting: not the first row; the last row's deletion selects the new last row.
    testy::SkryptowanyRozmowca r;
    // Row 1 is refused outright, without a question. The two questions belong to row 4, answered
    // no through the button and then yes through the direct call.
    r.oczekujNiepowodzenia("Nie można usunąć pierwszego zapisu")
        .oczekujPytania("Czy chcesz usunąć zapis?", false)
        .oczekujPytania("Czy chcesz usunąć zapis?", true);
    pole->oPrzegladarka->idzDo(1);
    EXPECT_FALSE(pole->Usun());
    pole->oPrzegladarka->idzDo(4);
    pole->oPrzyciskUsun->nacisnij();
    EXPECT_EQ(pole->lista().size(), 4u);
    EXPECT_TRUE(pole->Usun());
    EXPECT_EQ(pole->lista().size(), 3u);
    // Row 4 was selected and is gone, so the selection falls back to row 3.
    EXPECT_EQ(pole->oPrzegladarka->nPos(), 3);
}

// A share typed with a minus keeps it and is refused, never taken as the positive share.
TEST_F(PoleUdzialu, ATypedMinusIsKeptAndRefused)
{
    // The dialog is opened once and has to survive both refusals, so the second value is typed
    // into the same dialog.
    pole->Nowy();
    pole->oPoleOd->linia()->setText(QString::fromStdString(DTOC(d(3, 1))));
    for (const char* udzial : {"-5", "-100"}) {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Pole „Udział” nie może zawierać liczby ujemnej.");
        // Starts from a valid 100 with all of it selected, so the first key replaces the old text.
        // If the minus were lost, "-100" would turn into a share that passes.
        pole->oPoleUdzialu->ustawDana(Wartosc(100.0));
        pole->oPoleUdzialu->linia()->selectAll();
        // Real key presses go through the field's own key handling, which setting the text
        // directly would bypass.
        QTest::keyClicks(pole->oPoleUdzialu->linia(), udzial);
        EXPECT_EQ(pole->oPoleUdzialu->linia()->text().toStdString(), udzial);
        pole->oPrzyciskOK->nacisnij();
        testy::przetworzZdarzenia();
        ASSERT_TRUE(pole->oOknoZmiany) << udzial;
        EXPECT_EQ(pole->lista(), (Lista{{d(1, 1), 0}})) << udzial;
    }
}

// With one entry left the message differs from the one for the first of several, and no question
// is asked.
TEST_F(PoleUdzialu, SingleEntryCannotBeDeleted)
{
    testy::SkryptowanyRozmowca r;
    r.oczekujNiepowodzenia("Nie można usunąć zapisu");
    EXPECT_FALSE(pole->Usun());
}

// Takes the field through a stored row: load, compare, replace, save under a lock, compare again.
// The second half tests the validation alone on lists set by hand.
TEST_F(PoleUdzialu, LoadCompareValidateAndSaveTheRow)
{
    dopisz(kolumny({50, 50, 50, 30, 30, 30, 40, 45, 45, 45, 45, 45}, {{3, "15=30"}, {7, "20=45"}}));
    auto wiersz = ZbiorObszaru::otworz("WSPOLNIK");
    ASSERT_TRUE(wiersz);
    wiersz->naPoczatek();
    pole->wypelnijPola(*wiersz);
    EXPECT_EQ(pole->lista(), (Lista{{d(1, 1), 50}, {d(3, 15), 30}, {d(7, 1), 40}, {d(7, 20), 45}}));
    // Straight after loading, the field must not differ from its row, or the user would be asked
    // about changes never made.
    EXPECT_FALSE(pole->saZmiany(*wiersz));
    EXPECT_TRUE(pole->waliduj());

    // One person gets 100 for the whole year, in place of the four entries loaded.
    pole->ustawDlaJednejOsoby();
    EXPECT_TRUE(pole->saZmiany(*wiersz));
    // The record is locked around the save by the caller; the field writes into the row it is
    // given.
    ASSERT_TRUE(wiersz->zablokujRekord());
    pole->zapiszZmiany(*wiersz);
    wiersz->odblokujRekord();
    EXPECT_FALSE(pole->saZmiany(*wiersz));
    EXPECT_EQ(wiersz->pole("UDZIAL12").jakoLiczba(), 100);
    // The old "15=30" has to be wiped as well. Left in place, it would still set the share to 30
    // from 15 March beside columns of 100.
    EXPECT_EQ(ALLTRIM(wiersz->pole("ZMIANA03").jakoTekst()), "");

    struct Przypadek {
        Lista lista;
        const char* komunikat; // "" when it passes
    };
    // Eleven changes from 2 to 12 June, alternating so that none repeats the one before. Each
    // takes 12 characters, as in "03=33.333333", which with ten semicolons makes 142, too long for
    // the June text.
    Lista dlugie{{d(1, 1), 10}};
    for (int dz = 2; dz <= 12; ++dz)
        dlugie.push_back({d(6, dz), dz % 2 ? 33.333333 : 66.666667});
    // The limit of 100 is applied to the shares at month starts: 100.5 on 1 March is refused,
    // exactly 100 passes.
    const std::vector<Przypadek> przypadki = {
        {{{d(1, 1), 100}}, ""},
        {{{d(1, 1), 50}, {d(3, 1), 100.5}}, "Wielkość udziału wspólnika w miesiącu marzec nie może przekraczać 100%"},
        {{{d(1, 1), 50}, {d(12, 2), 150}}, ""}, // no month start follows it
        {dlugie,
         "Zbyt wiele zmian udziału wspólnika w miesiącu czerwiec. Zmiany udziału w tym miesiącu nie zmieszczą się "
         "w danych wspólnika; proszę usunąć niektóre z nich."},
    };
    for (const auto& p : przypadki) {
        pole->ustawListe(p.lista);
        testy::SkryptowanyRozmowca r;
        if (*p.komunikat) r.oczekujNiepowodzenia(p.komunikat);
        // Success is expected exactly when the case has no message.
        EXPECT_EQ(pole->waliduj(), *p.komunikat == 0);
    }
}

// ---- the share field in the partner editor ----

namespace {

// The editor finds the company through the public variable, which keeps it alive until the
// variables are cleared. Both counts are set alike, so all partners are natural persons.
void firmaZWspolnikami(int osob, const char* formaPrawna)
{
    auto f = std::make_shared<Firma>();
    f->ustawPole("FORMA_PRAW", Wartosc(formaPrawna));
    f->IloscWspolnikow = f->IloscOsobFizycznych = osob;
    Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
}

} // namespace

// Follows one partner through the editor: a row on disk, the list shown, a refused save, a good
// save, the row read back and the sum check that comes with it.
TEST_F(RokUdzialow, TheEditorLoadsChecksAndSavesTheSharesThenSumsThem)
{
    struct Przypadek {
        const char* opis;
        int osob;
        const char* formaPrawna;
        Lista zapisane;      // the row before the editor opens it
        Lista poZaladowaniu; // what the share field shows
        bool zmianyPoZaladowaniu;
        bool nieSumujaSie; // after the save, with this row alone in the table
    };
    // With one row in the table the sum is that partner's own share, so only the sole owner
    // reaches 100. That case counts as changed at once, since the row says 40 and the field shows
    // 100. The single partner of form "P" keeps 40, so the number of persons alone doesn't decide.
    const std::vector<Przypadek> przypadki = {
        {"two partners", 2, "F", {{d(1, 1), 50}, {d(3, 15), 30}}, {{d(1, 1), 50}, {d(3, 15), 30}}, false, true},
        {"a sole owner holds 100 % whatever the row says", 1, "F", {{d(1, 1), 40}}, {{d(1, 1), 100}}, true, false},
        {"a partnership keeps its row", 1, "P", {{d(1, 1), 40}}, {{d(1, 1), 40}}, false, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Class-level state of the editor outlives a case and is dropped along with the tables and
        // files.
        EdycjaWspolnikow::zapomnijKlase();
        PULAZBIOROW().zamknijWszystkie();
        for (const auto& plik : std::filesystem::directory_iterator(Z::pobierz("KatalogDanych").tekst()))
            std::filesystem::remove(plik.path());
        ASSERT_TRUE(XDLCREATE(Z::pobierz("KatalogDanych").tekst() + "WSPOLNIK", "WSPOLNIK"));
        // The company is set before the editor opens, because the share field depends on it when
        // it is filled.
        firmaZWspolnikami(p.osob, p.formaPrawna);
        ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        {
            auto& o = biezacyObszar();
            o.dopisz();
            o.ustawPole("NAZWISKO", Wartosc("Nowak"));
            o.ustawPole("IMIE", Wartosc("Jan"));
            o.ustawPole("PESEL", Wartosc("44051401359"));
            const auto k = Wspolnik::kolumnyUdzialu(p.zapisane);
            for (int m = 1; m <= 12; ++m) {
                o.ustawPole("UDZIAL" + STRZERO(m, 2), Wartosc(k.udzial[static_cast<std::size_t>(m - 1)]));
                o.ustawPole("ZMIANA" + STRZERO(m, 2), Wartosc(k.zmiana[static_cast<std::size_t>(m - 1)]));
            }
            o.zapisz();
            o.odblokujRekordy();
        }
        // The number is read while the area is still open; after closing, the editor finds the row
        // by it.
        const long numer = static_cast<long>(biezacyObszar().numerRekordu());
        ZAMKNIJZBIOR();

        // A guarded pointer, which turns null if the editor is deleted.
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych wspólnika", nullptr, numer);
        ASSERT_TRUE(e);
        ASSERT_NE(e->oPoleUdzialu, nullptr);
        EXPECT_EQ(e->oPoleUdzialu->parentWidget(), e->oGrupaZakladek->Zakladka(2));
        EXPECT_EQ(e->oPoleUdzialu->lista(), p.poZaladowaniu);
        EXPECT_EQ(e->SaZmiany(), p.zmianyPoZaladowaniu);

        // A month-start share above 100 stops the save with its message.
        e->oPoleUdzialu->ustawListe({{d(1, 1), 50}, {d(2, 1), 120}});
        {
            testy::SkryptowanyRozmowca r;
            r.oczekujNiepowodzenia("Wielkość udziału wspólnika w miesiącu luty nie może przekraczać 100%");
            EXPECT_FALSE(e->zapisz());
        }
        // Undoes the refused list, so that the save further down starts from the loaded shares.
        e->oPoleUdzialu->ustawListe(p.poZaladowaniu);
        e->oPoleUdzialu->oPrzegladarka->idzDo(1);
        // The new entry of 10 July carries the share already in force, 30 in the first case. It
        // lengthens the list but leaves the columns as they are, so the answer about changes must
        // stay the same.
        EXPECT_TRUE(e->oPoleUdzialu->dodajNowy(d(7, 10), p.poZaladowaniu.back().udzial));
        EXPECT_EQ(e->SaZmiany(), p.zmianyPoZaladowaniu) << "a change to the same share stores nothing";
        // The flag of the sum check is static and outlives a case, so the class is initialised
        // again just before the save.
        PlanWspolnikow::initClass();
        EXPECT_TRUE(e->zapisz());
        testy::przetworzZdarzenia();

        ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        auto wiersz = std::make_shared<ZbiorObszaru>(SELECT());
        wiersz->naPoczatek();
        Wspolnik::KolumnyUdzialu zapis;
        for (int m = 1; m <= 12; ++m) {
            zapis.udzial[static_cast<std::size_t>(m - 1)] = wiersz->pole("UDZIAL" + STRZERO(m, 2)).jakoLiczba();
            // Text fields come back padded to the width of the column, so the blanks are cut
            // before comparing with the computed texts.
            zapis.zmiana[static_cast<std::size_t>(m - 1)] = ALLTRIM(wiersz->pole("ZMIANA" + STRZERO(m, 2)).jakoTekst());
        }
        ZAMKNIJZBIOR();
        // Compared with the list as loaded, without the entry of 10 July, which stored nothing.
        EXPECT_EQ(zapis, Wspolnik::kolumnyUdzialu(p.poZaladowaniu));
        EXPECT_EQ(PlanWspolnikow::lUdzialyWspolnikowNieSumujaSie, p.nieSumujaSie);
    }
}

} // namespace testy_udzialy_wspolnikow
