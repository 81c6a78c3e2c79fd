/*
 * Drives the tax-scale editor through whole edits and judges them by its fields, its messages and
 * what the ROK table then holds. Tests on one editor use rows in memory, built from the catalogue
 * and the built-in year data; the last three use table files under a temporary root. The
 * accounting year is a shared public variable, so tests that depend on it set it before they build
 * an editor. Editors are held by QPointer, because a successful save ends them once pending events
 * have run, while a refused one must leave them alive.
 */
#include "EdycjaRoku.h"

#include "InneStanowisko.h"
#include "Katalog.h"
#include "ObrazyTestow.h"
#include "PoleLiczby.h"
#include "PoleSkaliPodatkowej.h"
#include "PoleZlotowki.h"
#include "PomocTabel.h"
#include "Przetwarzanie.h"
#include "PrzyciskZIkona.h"
#include "SkryptowanyRozmowca.h"
#include "UszkodzonaWartosc.h"
#include "ZbiorObszaru.h"
#include "ZbiorWPamieci.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace testy_edycja_roku {

using namespace jx;

namespace {

// ROK rows in memory with every column of the catalogue, blank rows as the table's.
std::shared_ptr<ZbiorWPamieci> wierszeRoku()
{
    std::vector<ZbiorWPamieci::Kolumna> kolumny;
    // The columns are taken from the catalogue, so a column added there turns up here by itself.
    // Each one starts as the number 0.
    for (const PoleTabeli& p : Katalog::tabela("ROK")->pola)
        kolumny.push_back({p.nazwa, Wartosc(0.0)});
    return std::make_shared<ZbiorWPamieci>("ROK", kolumny);
}

// Turns the built-in row of one year into a map from column name to value. It matches the exact
// year: a year without a row gives an empty map, with no step back to an earlier one.
std::map<std::string, Wartosc> wierszDomyslny(int rok)
{
    std::map<std::string, Wartosc> w;
    const Wartosc wiersze = XDLDATA("ROK");
    for (const Wartosc& wiersz : *wiersze.tablica()) {
        // A row is a list of name and value pairs, and the value of its first pair is taken as the
        // year. Rows must therefore keep the year column in front.
        if (wiersz.tablica()->at(0).tablica()->at(1).jakoLiczba() != rok) continue;
        for (const Wartosc& para : *wiersz.tablica())
            w[para.tablica()->at(0).tekst()] = para.tablica()->at(1);
    }
    return w;
}

} // namespace

// Pairs accounting years with rows of other years to show which of the two decides. A 2019 row
// opened in 2021 gives height 310 and no panel lines, while a 2024 row opened in 2019 gives 400
// and three.
TEST(EdycjaRoku, WindowSizeAndPanelFollowTheAccountingYearNotTheRow)
{
    struct Przypadek {
        int rokKsiegowy;
        int rokWiersza;
        int wysokosc;
        std::size_t linii;
    };
    const Przypadek przypadki[] = {
        {2021, 2021, 310, 0}, {2021, 2019, 310, 0}, {2021, 2022, 310, 0}, {2019, 2019, 400, 3},
        {2019, 2024, 400, 3}, {2022, 2022, 420, 4}, {2023, 2022, 310, 0}, {2026, 2026, 310, 0},
    };
    for (const auto& p : przypadki) {
        // Set before the editor is built, so that its size and its panel are worked out for this
        // case's year.
        ZmiennePubliczne::ustaw("RokKsiegowy", p.rokKsiegowy);
        auto z = wierszeRoku();
        const long r = z->dodaj(wierszDomyslny(p.rokWiersza));
        QPointer<EdycjaRoku> e = new EdycjaRoku;
        e->init("Edycja skali podatkowej", z, r, nullptr, false);
        EXPECT_EQ(EdycjaRoku::rozmiarOkna(p.rokKsiegowy).wysokosc, p.wysokosc) << p.rokKsiegowy;
        EXPECT_EQ(e->Rozmiar.szerokosc, 610);
        EXPECT_EQ(e->Rozmiar.wysokosc, p.wysokosc) << p.rokKsiegowy;
        EXPECT_EQ(e->drawingAreaCurrentSize().wysokosc, p.wysokosc) << p.rokKsiegowy;
        EXPECT_EQ(e->liniePanelu().size(), p.linii) << p.rokKsiegowy << " " << p.rokWiersza;
        e->destroy();
        przetworz();
    }
}

// A year past the last built-in row takes the newest earlier scale, so 2030 expects the same
// numbers as 2026. A year before the first row, such as 2009, has nothing to fall back to and
// gives an empty result.
TEST(EdycjaRoku, DefaultScaleOfAYearFallsBackToTheNewestEarlierYear)
{
    struct Przypadek {
        int rok;
        bool jest;
        // Names here count brackets from 1, the arrays compared below count from 0: stawka2 is
        // checked against stawki[1] and bezKwoty2 against bezKwoty[1].
        double prog1, stawka1, stawka2, kwota, ulga;
        int iloscPr;
        bool bezKwoty2;
    };
    const Przypadek przypadki[] = {
        {2019, true, 85528, 18, 32, 556.02, 3091, -1, true},
        {2020, true, 85528, 17, 32, 525.12, 3091, -1, true},
        {2022, true, 120000, 17, 32, 5100, 30000, -1, false},
        {2023, true, 120000, 12, 32, 3600, 30000, -1, false},
        {2030, true, 120000, 12, 32, 3600, 30000, -1, false}, // no row yet: the 2026 scale
        {2009, false, 0, 0, 0, 0, 0, 0, false},
    };
    for (const auto& p : przypadki) {
        const auto s = PoleSkaliPodatkowej::skalaDomyslna(p.rok);
        // An assertion that stops the test, so a missing scale is not dereferenced below. For 2009
        // the absence is the expected answer and the zeros in its case are never compared.
        ASSERT_EQ(s.has_value(), p.jest) << p.rok;
        if (!s) continue;
        EXPECT_EQ(s->progi[0], p.prog1) << p.rok;
        EXPECT_EQ(s->stawki[0], p.stawka1) << p.rok;
        EXPECT_EQ(s->stawki[1], p.stawka2) << p.rok;
        EXPECT_EQ(s->kwotaZmniejszajaca, p.kwota) << p.rok;
        EXPECT_EQ(s->ulga, p.ulga) << p.rok;
        EXPECT_EQ(s->iloscPr, p.iloscPr) << p.rok;
        EXPECT_EQ(s->bezKwoty[1], p.bezKwoty2) << p.rok;
    }
}

TEST(EdycjaRoku, ExistingRowHasItsYearFixedNewRowStartsEmpty)
{
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    auto z = wierszeRoku();
    const long r = z->dodaj(wierszDomyslny(2024));

    QPointer<EdycjaRoku> istniejacy = new EdycjaRoku;
    istniejacy->init("Edycja skali podatkowej", z, r, nullptr, false);
    EXPECT_FALSE(istniejacy->Pole[1]->isEnabled());
    EXPECT_EQ(istniejacy->Pole[1]->pobierzDana().jakoLiczba(), 2024);
    // The row was filled from the same built-in year, so reading it back through the editor must
    // give an equal scale. A column lost on the way would show here.
    EXPECT_EQ(istniejacy->poleSkali()->skala(), *PoleSkaliPodatkowej::skalaDomyslna(2024));
    // Loading the row into the fields must not count as an edit by the user.
    EXPECT_FALSE(istniejacy->SaZmiany());
    ASSERT_EQ(istniejacy->Przycisk.size(), 3u);
    EXPECT_EQ(istniejacy->Przycisk[2]->caption(), "Pobierz");
    EXPECT_EQ(Uklad::pozycja(istniejacy->Przycisk[2]).x, 365);
    istniejacy->destroy();

    QPointer<EdycjaRoku> nowy = new EdycjaRoku;
    // Record number 0 asks for a new row; the editor above was given the number of an existing
    // one.
    nowy->init("Edycja skali podatkowej", z, 0, nullptr, false);
    EXPECT_TRUE(nowy->Pole[1]->isEnabled());
    EXPECT_EQ(nowy->Pole[1]->pobierzDana().jakoLiczba(), 0);
    // The year's defaults are not filled in by themselves, even though the accounting year is set:
    // all rates and thresholds stay zero.
    EXPECT_EQ(nowy->poleSkali()->skala().stawki, (std::array<double, 4>{}));
    EXPECT_EQ(nowy->poleSkali()->skala().progi, (std::array<double, 3>{}));
    nowy->destroy();
    przetworz();
}

// Takes one editor through a chain of refusals and then a successful save. Each expected message
// is queued just before the call that must raise it, so the order of the steps matters.
TEST(EdycjaRoku, SaveChecksTheYearAndTheScaleAndKeepsTheEditorOpenOnARefusedLock)
{
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    auto z = wierszeRoku();
    // A row already present makes the count tell: it must stay 1 after the refused saves and
    // become 2 after the good one.
    z->dodaj(wierszDomyslny(2023));
    QPointer<EdycjaRoku> e = new EdycjaRoku;
    e->init("Edycja skali podatkowej", z, 0, nullptr, false);
    testy::SkryptowanyRozmowca r;

    // No year: the year field is reported and nothing is stored.
    r.oczekujNiepowodzenia(EdycjaRoku::TEKST_ROKU);
    EXPECT_FALSE(e->zapisz());
    EXPECT_EQ(e->ostatnieNieprawidlowePole(), 1);

    // A year with an empty scale: the scale field tells what is wrong.
    e->Pole[1]->ustawDana(Wartosc(2025));
    PoleSkaliPodatkowej::Skala s;
    s.iloscPr = -1;
    e->poleSkali()->ustawSkale(s);
    r.oczekujNiepowodzenia("Stawka przedziału 1 musi być liczbą od 0,01 do 100.");
    EXPECT_FALSE(e->PolaWypelnione());
    // Rates are checked before thresholds. With both at zero the message named the rate; now 12
    // and 32 pass, and the threshold still at 0 is below the lowest accepted 0,01.
    s.stawki = {12, 32, 0, 0};
    e->poleSkali()->ustawSkale(s);
    r.oczekujNiepowodzenia("Próg przedziału 1 musi być kwotą od 0,01 do 9\u00a0999\u00a0999,99\u00a0zł.");
    EXPECT_FALSE(e->PolaWypelnione());
    // Three brackets: the second threshold lies above the first.
    s.iloscPr = 0;
    s.stawki = {12, 32, 40, 0};
    s.progi = {120000, 100000, 0};
    e->poleSkali()->ustawSkale(s);
    r.oczekujNiepowodzenia("Próg przedziału 2 musi być wyższy niż próg przedziału 1.");
    EXPECT_FALSE(e->PolaWypelnione());

    // "Pobierz" loads the year's defaults; a refused lock keeps the editor and its values.
    e->przyciskPobierz()->nacisnij();
    EXPECT_TRUE(e->PolaWypelnione());
    z->odmawiajBlokad(true);
    r.oczekujNiepowodzenia(OknoEdycji::TEKST_BLOKADY);
    EXPECT_FALSE(e->zapisz());
    przetworz();
    // Pending events have run, so an editor that had closed itself would be gone by now. It is
    // used again below, hence the stop.
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(z->iloscRekordow(), 1);

    z->odmawiajBlokad(false);
    // The same editor saves on the second try without anything being entered again.
    EXPECT_TRUE(e->zapisz());
    przetworz();
    EXPECT_TRUE(e.isNull());
    ASSERT_EQ(z->iloscRekordow(), 2);
    // Record 1 is the 2023 row added at the start, so the new row is record 2.
    z->idzDo(2);
    EXPECT_EQ(z->pole("ROK_KS").jakoLiczba(), 2025);
    EXPECT_EQ(z->pole("STAWKA1").jakoLiczba(), 12);
    EXPECT_EQ(z->pole("KW_ZM_POD").jakoLiczba(), 3600);
}

TEST(EdycjaRoku, InformationButtonOf2022ShowsTheLegalNote)
{
    ZmiennePubliczne::ustaw("RokKsiegowy", 2022);
    auto z = wierszeRoku();
    const long r = z->dodaj(wierszDomyslny(2022));
    QPointer<EdycjaRoku> e = new EdycjaRoku;
    e->init("Edycja skali podatkowej", z, r, nullptr, false);
    auto przyciski = e->findChildren<PrzyciskGraficzny*>();
    // Exactly one graphic button is expected in the editor for 2022; the test stops otherwise,
    // since the list is indexed next.
    ASSERT_EQ(przyciski.size(), 1);
    EXPECT_EQ(przyciski[0]->focusPolicy(), Qt::NoFocus);
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujPowiadomienia(EdycjaRoku::INFO_2022);
    przyciski[0]->activate(*przyciski[0]);
    EXPECT_EQ(e->liniePanelu().back(),
              "Zmiana uwzględnia również obniżenie kwoty zmniejszającej podatek do 3 600,00 zł.");

    // Rendered for a look at the layout.
    e->pokaz();
    przetworz();
    e->grab().save(testy::plikObrazu("jx-edycja-roku-2022.png"));
    e->destroy();
    przetworz();
}

TEST(EdycjaRoku, OtworzWithoutWindowStoresTheNewYearWithItsDefaultScale)
{
    struct Przypadek {
        int rok;
        double prog1, stawka1, kwota, rup2;
    };
    // The years are deliberately out of order, so record numbers differ from the order by year.
    // The 2027 case must store its own year with the scale of 2026.
    const Przypadek przypadki[] = {
        {2026, 120000, 12, 3600, 0},
        {2019, 85528, 18, 556.02, 1},
        {2027, 120000, 12, 3600, 0}, // no built-in row yet: the newest earlier one
    };
    testy::TymczasowyKorzen korzen(2026);
    ASSERT_TRUE(XDLCREATE((korzen.korzen / "Tabele" / "ROK").string(), "ROK"));
    testy::SkryptowanyRozmowca r; // no question, no notice
    for (const auto& p : przypadki) {
        // The table is opened and closed around each call, so every row has to survive the closing
        // before the checks below read it.
        ASSERT_GT(OTWORZZBIOR("ROK"), 0);
        EXPECT_TRUE(EdycjaRoku::otworz(p.rok, true));
        przetworz();
        ZAMKNIJZBIOR();
    }

    ASSERT_GT(OTWORZZBIOR("ROK"), 0);
    ObszarRoboczy& o = biezacyObszar();
    EXPECT_EQ(o.liczbaZywychRekordow(), 3u);
    std::uint32_t rekord = 0;
    for (const auto& p : przypadki) {
        o.idzDo(++rekord); // appended in this order; the index walks by year
        ASSERT_FALSE(o.eof());
        EXPECT_EQ(o.pole("ROK_KS").jakoLiczba(), p.rok);
        EXPECT_EQ(o.pole("PROG_POD1").jakoLiczba(), p.prog1) << p.rok;
        EXPECT_EQ(o.pole("STAWKA1").jakoLiczba(), p.stawka1) << p.rok;
        EXPECT_EQ(o.pole("STAWKA2").jakoLiczba(), 32) << p.rok;
        EXPECT_EQ(o.pole("ILOSC_PR").jakoLiczba(), -1) << p.rok;
        EXPECT_EQ(o.pole("KW_ZM_POD").jakoLiczba(), p.kwota) << p.rok;
        EXPECT_EQ(o.pole("PROG_RUP2").jakoLiczba(), p.rup2) << p.rok;
        EXPECT_TRUE(o.zablokujRekord()) << "the row's lock was released";
        // Given back at once, so the lock taken for the check does not stay on while the next
        // record is tested.
        o.odblokujRekordy();
    }
    ZAMKNIJZBIOR();
}

TEST(EdycjaRoku, OtworzWithAWindowWaitsForTheButtonAndAFrameCloseConfirms)
{
    testy::TymczasowyKorzen korzen(2025);
    ASSERT_TRUE(XDLCREATE((korzen.korzen / "Tabele" / "ROK").string(), "ROK"));
    testy::SkryptowanyRozmowca r;
    for (bool ramka : {false, true}) {
        ASSERT_GT(OTWORZZBIOR("ROK"), 0);
        // Pressed from the event loop that otworz runs.
        QTimer::singleShot(0, [ramka] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* e = dynamic_cast<EdycjaRoku*>(w); e != nullptr && e->isVisible()) {
                    EXPECT_FALSE(e->Przycisk[1]->isVisible());
                    // With the middle button hidden the remaining two are centred as a group 210
                    // wide: (610 - 210) / 2 puts the first at 200, and the other starts 110
                    // further, at 310. With three buttons it stands at 365.
                    EXPECT_EQ(Uklad::pozycja(e->Przycisk[2]).x, (610 - 210) / 2 + 110);
                    if (ramka)
                        e->QWidget::close(); // the frame's close button
                    else
                        e->Przycisk[0]->nacisnij();
                }
        });
        // No year is passed, yet the rows read below hold 2025, the year given to the temporary
        // root. Both ways of closing must report success.
        EXPECT_TRUE(EdycjaRoku::otworz({}, false));
        przetworz();
        ZAMKNIJZBIOR();
    }
    ASSERT_GT(OTWORZZBIOR("ROK"), 0);
    // Each pass added a row, so a second row for the same year is accepted here.
    EXPECT_EQ(biezacyObszar().liczbaZywychRekordow(), 2u);
    for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin()) {
        EXPECT_EQ(o.pole("ROK_KS").jakoLiczba(), 2025);
        EXPECT_EQ(o.pole("STAWKA1").jakoLiczba(), 12);
    }
    ZAMKNIJZBIOR();
}

// A threshold another program damaged: the editor opens on the row, the field shows the stored
// bytes and nothing is compared or computed from it; closing writes nothing, a save while it stays
// is refused naming the field, and an amount typed and saved mends the row. Whatever the end, the
// row is free for another workstation.
TEST(EdycjaRoku, ADamagedThresholdIsShownAndOnlyATypedAmountIsWritten)
{
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    enum class Koniec { Zamkniety, Zapisany, Wpisany };
    // The first two could pass for numbers: C's parsing reads "nan" as a value and would stop at
    // the comma in "1,5" after taking 1.
    for (const std::string& zly : {std::string("nan"), std::string("1,5"), std::string("\x01\xff", 2)})
        for (const Koniec koniec : {Koniec::Zamkniety, Koniec::Zapisany, Koniec::Wpisany}) {
            SCOPED_TRACE(testing::Message() << "„" << zly << "”, koniec " << static_cast<int>(koniec));
            testy::TymczasowyKorzen korzen(2024);
            ASSERT_TRUE(XDLCREATE((korzen.korzen / "Tabele" / "ROK").string(), "ROK"));
            std::vector<std::pair<std::string, Wartosc>> wiersz;
            for (const auto& [n, w] : wierszDomyslny(2024))
                wiersz.emplace_back(n, w);
            testy::dopiszWiersz("ROK", wiersz);
            // Everything is closed before the bytes are changed, so no open work area holds an
            // older copy of the row.
            PULAZBIOROW().zamknijWszystkie();
            std::filesystem::path plik;
            // The extension may be in either case. Where the file system ignores case both names
            // match, and either leads to the same file.
            for (const char* n : {"ROK.DBF", "ROK.dbf"})
                if (std::filesystem::exists(korzen.korzen / "Tabele" / n)) plik = korzen.korzen / "Tabele" / n;
            ASSERT_FALSE(plik.empty());
            testy::zepsujPole(plik, 1, "PROG_POD1", zly);
            {
                testy::ZapisOdmow r;
                ASSERT_GT(OTWORZZBIOR("ROK"), 0);
                auto z = std::make_shared<ZbiorObszaru>(SELECT());
                QPointer<EdycjaRoku> e = new EdycjaRoku;
                e->init("Edycja skali podatkowej", z, 1, nullptr, false);
                PoleZlotowki* prog = e->poleSkali()->poleProgu(1);
                // Latin-1 maps each byte to one character, so even bytes that are not text can be
                // compared one for one.
                EXPECT_EQ(prog->linia()->text(), QString::fromLatin1(zly.data(), static_cast<qsizetype>(zly.size())));
                EXPECT_FALSE(e->SaZmiany()) << "the damaged value shown is no change";
                switch (koniec) {
                case Koniec::Zamkniety:
                    EXPECT_TRUE(e->anuluj());
                    break;
                case Koniec::Zapisany:
                    EXPECT_FALSE(e->zapisz());
                    // The list is indexed next, so the test stops unless exactly one refusal was
                    // collected.
                    ASSERT_EQ(r.odmowy.size(), 1u);
                    EXPECT_NE(r.odmowy[0].find("Próg przedziału 1"), std::string::npos) << r.odmowy[0];
                    break;
                case Koniec::Wpisany:
                    // The selection makes the typed digits replace the damaged text instead of
                    // being added to it.
                    prog->linia()->selectAll();
                    QTest::keyClicks(prog->linia(), "120000");
                    EXPECT_TRUE(e->SaZmiany());
                    EXPECT_TRUE(e->zapisz());
                    // The streamed odmowy[0] is evaluated only when the expectation fails, that is
                    // when the list has an entry.
                    EXPECT_TRUE(r.odmowy.empty()) << r.odmowy[0];
                    break;
                }
                przetworz();
                // After a refused save the editor is still open and is ended here; if it has
                // already gone, the QPointer is null.
                if (e) e->destroy();
                przetworz();
            }
            // The pool is emptied so that the checks below open the table afresh, apart from the
            // area the editor used.
            PULAZBIOROW().zamknijWszystkie();
            {
                KontekstZbioru k;
                ASSERT_TRUE(k.otworz("ROK"));
                testy::sprawdzWartoscPoEdycji(biezacyObszar().pole("PROG_POD1"),
                                              koniec == Koniec::Wpisany ? std::optional<double>(120000) : std::nullopt,
                                              zly);
                // A neighbouring column must keep its value through the damage and through all
                // three endings.
                EXPECT_EQ(biezacyObszar().pole("STAWKA1").liczbaLubZero(), wierszDomyslny(2024)["STAWKA1"].liczba());
            }
            EXPECT_TRUE(testy::InneStanowisko(plik, 1, testy::InneStanowisko::Blokady::TylkoSprawdza).zablokowal());
            PULAZBIOROW().zamknijWszystkie();
        }
}

} // namespace testy_edycja_roku
