// The windows over real DBF tables of the database layer: a list window shows a small
// table's rows, and an editor's save respects a record lock held elsewhere.

#include "ObszarRoboczy.h"
#include "OknoEdycji.h"
#include "OtwieranieZbiorow.h"
#include "Plan.h"
#include "PoleTekstowe.h"
#include "ProstaPrzegladarka.h"
#include "SrodowiskoQt.h"
#include "Tekst.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"

#include "BezZapisu.h"
#include "PomocTabel.h"
#include "SkryptowanyRozmowca.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace testy_tabele {

using namespace jx;
namespace fs = std::filesystem;

namespace {

// A data root with KONTRAH.DBF of three live rows and one deleted.
class TabelaKontrahentow : public ::testing::Test {
protected:
    void SetUp() override
    {
        plik = korzen.korzen / "2024" / "KONTRAH.DBF";
        TabelaDbf::utworz(plik, {{"NAZWA", 'C', 30, 0}, {"MIASTO", 'C', 20, 0}, {"SALDO", 'N', 12, 2}});
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(plik));
        const std::vector<std::tuple<const char*, const char*, double>> wiersze = {
            {"Biuro Rachunkowe Sowa", "Kraków", 1250.5},
            {"Stary Kontrahent", "Radom", 0},
            {"Piekarnia Łan", "Łódź", -80},
            {"Apteka Pod Lipą", "Gdańsk", 0}};
        for (const auto& [nazwa, miasto, saldo] : wiersze) {
            o.dopisz();
            o.ustawPole("NAZWA", Wartosc(nazwa));
            o.ustawPole("MIASTO", Wartosc(miasto));
            o.ustawPole("SALDO", Wartosc(saldo));
        }
        o.idzDo(2);
        ASSERT_TRUE(o.zablokujRekord());
        o.usun();
        o.odblokujRekordy();
        PULAZBIOROW().zamknijWszystkie();
        zainstalujOtwieranieTabel();
    }
    void TearDown() override
    {
        testy::przetworzZdarzenia();
        ustawOtwieraczZbiorow({});
        PULAZBIOROW().zamknijWszystkie();
    }

    // The row as the file holds it, read through an area of its own.
    std::string zPliku(long rekord, const char* pole)
    {
        const int n = PULAZBIOROW().otworz(plik);
        ObszarRoboczy& o = *PULAZBIOROW().obszar(n);
        o.idzDo(static_cast<std::uint32_t>(rekord));
        const std::string w = RTRIM(o.pole(pole).tekst());
        PULAZBIOROW().zamknij(n);
        return w;
    }

    testy::TymczasowyKorzen korzen{2024};
    fs::path plik;
};

class EdycjaNazwy : public OknoEdycji {
public:
    void TworzPola() override
    {
        Rozmiar = {400, 150};
        Pole.ustaw(1, new PoleTekstowe(drawingArea(), {110, 100}, {250, 20}, 30));
    }
    void WypelnijPola() override { Pole[1]->ustawDana(nowyRekord() ? Wartosc("") : WorkSpace->pole("NAZWA")); }
    bool SaZmiany() override
    {
        return ALLTRIM(Pole[1]->pobierzDana().tekst()) != ALLTRIM(WorkSpace->pole("NAZWA").tekst());
    }
    void ZapiszZmiany() override { WorkSpace->ustawPole("NAZWA", Pole[1]->pobierzDana()); }
};

class PlanKontrahentow : public Plan {
public:
    bool init()
    {
        if (!Init(nullptr, {600, 300}, "Kontrahenci")) return false;
        Przegladarka = new ProstaPrzegladarka(drawingArea(), this, {5, 57}, {}, "KONTRAH");
        WorkSpace = Przegladarka->WorkSpace();
        Przegladarka->addColumn("NAZWA", 30, "Nazwa");
        Przegladarka->addColumn("MIASTO", 20, "Miejscowość");
        Przegladarka->addColumn("SALDO", 12, "Saldo", 'N');
        Przegladarka->addColumnWyrazenie("IIF(SALDO < 0, 'zaległość', 'rozliczony')", 12, "Stan");
        Przegladarka->create();
        oOknoEdycji = [] { return new EdycjaNazwy; };
        Przegladarka->itemSelected = [this] { edytuj("Edycja kontrahenta"); };
        pokaz();
        return true;
    }
};

} // namespace

TEST_F(TabelaKontrahentow, ListWindowShowsTheLiveRowsOfTheTable)
{
    DBSELECTAREA(0);
    QPointer<PlanKontrahentow> plan = new PlanKontrahentow;
    ASSERT_TRUE(plan->init());
    ProstaPrzegladarka* p = plan->Przegladarka;
    ASSERT_EQ(p->iloscWierszy(), 3) << "the deleted row is not shown";
    EXPECT_EQ(p->tekst(1, 1), "Biuro Rachunkowe Sowa");
    EXPECT_EQ(p->tekst(2, 1), "Piekarnia Łan");
    EXPECT_EQ(p->tekst(2, 2), "Łódź");
    EXPECT_EQ(p->tekst(1, 3), "1250,50");
    EXPECT_EQ(p->tekst(2, 3), "-80");
    EXPECT_EQ(p->tekst(1, 4), "rozliczony");
    EXPECT_EQ(p->tekst(2, 4), "zaległość");
    EXPECT_EQ(SELECT(), static_cast<ZbiorObszaru*>(p->zbior())->numerObszaru()) << "the browser's area is selected";

    // Painting reads the expression's fields from the browser's area and leaves the
    // caller's selection as it was.
    p->RefreshAll();
    DBSELECTAREA(0);
    EXPECT_EQ(p->tekst(2, 4), "zaległość");
    EXPECT_EQ(SELECT(), 0);

    p->idzDoRekordu(4);
    EXPECT_EQ(RTRIM(plan->WorkSpace->pole("MIASTO").tekst()), "Gdańsk");
    plan->destroy();
    testy::przetworzZdarzenia();
    EXPECT_TRUE(PULAZBIOROW().otwarte().empty()) << "the browser's own area closes with the window";
}

TEST_F(TabelaKontrahentow, EditorSaveIsRefusedWhileAnotherAreaHoldsTheRecord)
{
    // Another user's editor: an area of its own holding record 3.
    const int inny = PULAZBIOROW().otworz(plik);
    ObszarRoboczy& obcy = *PULAZBIOROW().obszar(inny);
    obcy.idzDo(3);
    ASSERT_TRUE(obcy.zablokujRekord());

    auto zbior = ZbiorObszaru::otworz("KONTRAH");
    ASSERT_NE(zbior, nullptr);
    QPointer<EdycjaNazwy> e = new EdycjaNazwy;
    e->init("Edycja kontrahenta", zbior, 3);
    auto* linia = static_cast<PoleTekstowe*>(e->Pole[1])->linia();
    linia->selectAll();
    testy::wpiszTekst(linia, "Piekarnia Łan Sp. J.");

    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(OknoEdycji::TEKST_BLOKADY);
        EXPECT_FALSE(e->zapisz());
    }
    testy::przetworzZdarzenia();
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(e->Pole[1]->pobierzDana().tekst(), "Piekarnia Łan Sp. J.");
    EXPECT_EQ(zPliku(3, "NAZWA"), "Piekarnia Łan");

    obcy.odblokujRekordy();
    PULAZBIOROW().zamknij(inny);
    EXPECT_TRUE(e->zapisz());
    testy::przetworzZdarzenia();
    EXPECT_TRUE(e.isNull());
    EXPECT_EQ(zPliku(3, "NAZWA"), "Piekarnia Łan Sp. J.");
    EXPECT_EQ(zPliku(1, "NAZWA"), "Biuro Rachunkowe Sowa");
}

// A window's table closed with all the others before its window is gone: the number it had
// goes to the next table opened, which the window's end leaves open and which the window
// never reads as its own.
TEST_F(TabelaKontrahentow, ATableClosedWithAllOthersLeavesTheAreaThatTookItsNumberAlone)
{
    auto zbior = ZbiorObszaru::otworz("KONTRAH");
    ASSERT_NE(zbior, nullptr);
    const int numer = zbior->numerObszaru();
    PULAZBIOROW().zamknijWszystkie();
    const int nastepny = PULAZBIOROW().otworz(plik);
    ASSERT_EQ(nastepny, numer);
    PULAZBIOROW().obszar(nastepny)->idzDo(3);

    EXPECT_THROW(zbior->pole("NAZWA"), std::exception);
    zbior.reset();
    ASSERT_NE(PULAZBIOROW().obszar(nastepny), nullptr);
    EXPECT_EQ(ALLTRIM(PULAZBIOROW().obszar(nastepny)->pole("NAZWA").jakoTekst()), "Piekarnia Łan");
    PULAZBIOROW().zamknijWszystkie();

    // Still its own: closed with the object.
    zbior = ZbiorObszaru::otworz("KONTRAH");
    const int wlasny = zbior->numerObszaru();
    zbior.reset();
    EXPECT_EQ(PULAZBIOROW().obszar(wlasny), nullptr);
}

// A window given an area its caller opened: once that table is closed and its number holds
// another table, the window neither reads nor selects that other table.
TEST_F(TabelaKontrahentow, ABorrowedAreaClosedAndReusedIsNeitherReadNorSelected)
{
    const int numer = PULAZBIOROW().otworz(plik);
    ASSERT_GT(numer, 0);
    auto zbior = std::make_shared<ZbiorObszaru>(numer);
    EXPECT_NO_THROW(zbior->wybierz());
    EXPECT_EQ(SELECT(), numer);
    PULAZBIOROW().zamknijWszystkie();
    const int nastepny = PULAZBIOROW().otworz(plik);
    ASSERT_EQ(nastepny, numer);
    const int inny = PULAZBIOROW().otworz(plik);
    ASSERT_NE(inny, numer);
    DBSELECTAREA(inny);

    EXPECT_THROW(zbior->pole("NAZWA"), std::exception);
    EXPECT_THROW(zbior->wybierz(), std::exception);
    EXPECT_EQ(SELECT(), inny) << "the reused area is not selected";
    EXPECT_THROW(zbior->wybierzNaChwile(), std::exception);
    EXPECT_EQ(SELECT(), inny);
    zbior.reset();
    EXPECT_NE(PULAZBIOROW().obszar(nastepny), nullptr) << "the caller's area stays open";
    PULAZBIOROW().zamknijWszystkie();
}

TEST_F(TabelaKontrahentow, NewRecordIsAppendedToTheTableOnSave)
{
    auto zbior = ZbiorObszaru::otworz("KONTRAH");
    QPointer<EdycjaNazwy> e = new EdycjaNazwy;
    zbior->naKoniec();
    zbior->przeskocz(1);
    e->init("Nowy kontrahent", zbior, 0);
    auto* linia = static_cast<PoleTekstowe*>(e->Pole[1])->linia();
    testy::wpiszTekst(linia, "Zakład Szewski");
    EXPECT_TRUE(e->zapisz());
    EXPECT_EQ(e.isNull() ? 5 : e->Rekord, 5);
    testy::przetworzZdarzenia();
    EXPECT_EQ(zPliku(5, "NAZWA"), "Zakład Szewski");
    EXPECT_EQ(zbior->iloscRekordow(), 4);
}

// A new record that the table cannot take for another reason than a lock held elsewhere (a
// file this user may only read) is not "edited on another workstation": the editor says why,
// keeps the edits and writes nothing.
TEST_F(TabelaKontrahentow, AnAppendRefusedForAnotherReasonThanALockSaysWhy)
{
    testy::BezZapisu blokada(plik);
    if (!blokada.dziala()) GTEST_SKIP() << "this file system cannot lock a file";
    auto zbior = ZbiorObszaru::otworz("KONTRAH");
    ASSERT_NE(zbior, nullptr);
    QPointer<EdycjaNazwy> e = new EdycjaNazwy;
    e->init("Nowy kontrahent", zbior, 0);
    testy::wpiszTekst(static_cast<PoleTekstowe*>(e->Pole[1])->linia(), "Zakład Szewski");
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Tabela \"" + plik.string() +
                               "\" jest tylko do odczytu: brak uprawnień do zapisu tego pliku.");
        EXPECT_FALSE(e->zapisz());
    }
    testy::przetworzZdarzenia();
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(e->Pole[1]->pobierzDana().tekst(), "Zakład Szewski");
    EXPECT_EQ(zbior->iloscRekordow(), 3);
    e->destroy();
    testy::przetworzZdarzenia();
}

TEST_F(TabelaKontrahentow, ListWindowOpensItsEditorForNewAndCurrentRows)
{
    QPointer<PlanKontrahentow> plan = new PlanKontrahentow;
    ASSERT_TRUE(plan->init());
    ProstaPrzegladarka* p = plan->Przegladarka;

    QPointer<OknoEdycji> nowy = plan->nowy("Nowy kontrahent");
    ASSERT_FALSE(nowy.isNull());
    EXPECT_TRUE(nowy->nowyRekord());
    EXPECT_EQ(nowy->Pole[1]->pobierzDana().tekst(), "");
    testy::wpiszTekst(static_cast<PoleTekstowe*>(nowy->Pole[1])->linia(), "Zakład Szewski");
    EXPECT_TRUE(nowy->zapisz());
    ASSERT_EQ(p->iloscWierszy(), 4) << "the list shows the saved row at once";
    EXPECT_EQ(p->biezacyRekord(), 5);
    EXPECT_EQ(p->tekst(4, 1), "Zakład Szewski");

    p->idzDoRekordu(3);
    QTest::keyClick(p, Qt::Key_Return); // Enter on a row opens it
    testy::przetworzZdarzenia();
    OknoEdycji* edytor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = dynamic_cast<OknoEdycji*>(w); e != nullptr && e->isVisible()) edytor = e;
    ASSERT_NE(edytor, nullptr);
    EXPECT_EQ(edytor->Rekord, 3);
    EXPECT_EQ(edytor->Pole[1]->pobierzDana().tekst(), "Piekarnia Łan");
    edytor->destroy();
    plan->destroy();
}

} // namespace testy_tabele
