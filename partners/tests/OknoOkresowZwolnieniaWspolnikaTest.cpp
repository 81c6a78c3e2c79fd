// The exemption-periods window and its edit dialog, headless, and the periods' way from
// WSPOLNIK.OKR_ZWOL through the owner editor's button and window back into the row.

#include "OknoOkresowZwolnieniaWspolnika.h"

#include "EdycjaWspolnikow.h"
#include "Firma.h"
#include "Katalog.h"
#include "OtwieranieZbiorow.h"
#include "PoleDaty.h"
#include "PoleZwijane.h"
#include "Przegladarka.h"
#include "PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "Tekst.h"
#include "Uklad.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"
#include "WyborZListy.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testy_okno_okresow_zwolnienia_wspolnika {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;
using Okno = OknoOkresowZwolnieniaWspolnika;
using Okres = podstawy::Wspolnik::OkresZwolnienia;
using Okresy = std::vector<Okres>;

const char* const PORZUCIC = "Czy chcesz porzucić zmiany?";
const char* const USUNAC = "Czy na pewno chcesz usunąć ten okres zwolnienia?";

// The user types a date into the field.
void wpiszDate(PoleDaty& p, const Data& d)
{
    p.ustawDana(Wartosc(d));
    emit p.linia()->textEdited(p.linia()->text());
}

PrzyciskZIkona* przycisk(const Okno& o, const std::string& etykieta)
{
    for (PrzyciskZIkona* b : o.aPrzyciski)
        if (b->caption() == etykieta) return b;
    return nullptr;
}

class OkresyZwolnien : public ::testing::Test {
protected:
    void SetUp() override { Z::ustaw("RokKsiegowy", 2024); }
    void TearDown() override
    {
        if (okno) okno->destroy();
        testy::przetworzZdarzenia();
        Z::wyczysc();
    }

    Okno& otworz(const Okresy& okresy, bool zBlokiem = true)
    {
        Okno::Wpisz blok;
        if (zBlokiem) blok = [this](const Okresy& o) { oddane.push_back(o); };
        okno = Okno::nowe(okresy, blok);
        return *okno;
    }

    QPointer<Okno> okno;
    std::vector<Okresy> oddane; // what the block received, one list per close
};

const Okres MARZEC{"L4", Data(2024, 3, 1), Data(2024, 3, 10), 313};
const Okres STYCZEN{"Inny", Data(2024, 1, 5), Data(2024, 1, 20), 0};

} // namespace

TEST_F(OkresyZwolnien, AnEmptyListOpensWithoutRowsAndDodajOpensTheDialogOnANewPeriod)
{
    Okno& o = otworz({});
    EXPECT_EQ(o.title(), "Okresy zwolnień");
    EXPECT_EQ(o.oPrzegladarka->iloscWierszy(), 0);
    std::vector<std::string> etykiety;
    for (const PrzyciskZIkona* b : o.aPrzyciski)
        etykiety.push_back(b->caption());
    EXPECT_EQ(etykiety, (std::vector<std::string>{"Dodaj", "Edytuj", "Usuń", "Zamknij"}));
    // Edytuj and Usuń on an empty list do nothing and ask nothing.
    testy::SkryptowanyRozmowca r;
    przycisk(o, "Edytuj")->nacisnij();
    przycisk(o, "Usuń")->nacisnij();
    EXPECT_FALSE(o.oDialog);

    przycisk(o, "Dodaj")->nacisnij();
    ASSERT_TRUE(o.oDialog);
    EXPECT_EQ(o.oDialog->title(), "Edycja okresu zwolnienia");
    EXPECT_EQ(o.aOkresyZwolnien, (Okresy{{"L4", Data::dzis(), Data::dzis(), 0}}));
    EXPECT_EQ(o.oPrzegladarka->nPos(), 1);
    EXPECT_EQ(o.oPolePowod->pobierzZawartosc(), "L4");
    EXPECT_EQ(o.oPoleKod->pobierzZawartosc(), "<Brak>");
    EXPECT_EQ(o.oPoleOd->pobierzDana().data(), Data::dzis());
}

// A period that "Dodaj" appended and the user never confirmed is no period: it would pass
// for a sick leave in the contribution table and be saved.
TEST_F(OkresyZwolnien, ANewPeriodStaysOnlyWhenItsDialogEndsWithOK)
{
    struct Przypadek {
        const char* opis;
        int jakZakonczyc; // 0 OK, 1 Anuluj answered yes, 2 the dialog's close box
        bool zostaje;
    };
    const Przypadek przypadki[] = {
        {"OK", 0, true},
        {"Anuluj, yes", 1, false},
        {"close box", 2, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        oddane.clear();
        Okno& o = otworz({MARZEC});
        przycisk(o, "Dodaj")->nacisnij();
        ASSERT_TRUE(o.oDialog);
        wpiszDate(*o.oPoleOd, Data(2024, 6, 3));
        wpiszDate(*o.oPoleDo, Data(2024, 6, 7));
        {
            testy::SkryptowanyRozmowca r;
            if (p.jakZakonczyc == 0) {
                o.oPrzyciskOK->nacisnij();
            } else if (p.jakZakonczyc == 1) {
                r.oczekujPytania(PORZUCIC, true);
                o.oPrzyciskAnuluj->nacisnij();
            } else {
                static_cast<QWidget*>(o.oDialog)->close();
            }
        }
        testy::przetworzZdarzenia();
        EXPECT_FALSE(o.oDialog);
        przycisk(o, "Zamknij")->nacisnij();
        testy::przetworzZdarzenia();
        ASSERT_EQ(oddane.size(), 1u);
        if (p.zostaje)
            EXPECT_EQ(oddane[0], (Okresy{MARZEC, {"L4", Data(2024, 6, 3), Data(2024, 6, 7), 0}}));
        else
            EXPECT_EQ(oddane[0], (Okresy{MARZEC}));
    }
}

TEST_F(OkresyZwolnien, AnswerNoToAnulujKeepsTheDialogAndTheNewPeriod)
{
    Okno& o = otworz({});
    przycisk(o, "Dodaj")->nacisnij();
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(PORZUCIC, false);
        o.oPrzyciskAnuluj->nacisnij();
    }
    testy::przetworzZdarzenia();
    EXPECT_TRUE(o.oDialog);
    EXPECT_EQ(o.aOkresyZwolnien.size(), 1u);
    // Editing an existing period and cancelling keeps that period unchanged.
    o.oPrzyciskOK->nacisnij();
    testy::przetworzZdarzenia();
    o.oPrzegladarka->idzDo(1);
    o.edytuj();
    wybierz(*o.oPolePowod, "Inny powód");
    static_cast<QWidget*>(o.oDialog)->close();
    testy::przetworzZdarzenia();
    EXPECT_EQ(o.aOkresyZwolnien, (Okresy{{"L4", Data::dzis(), Data::dzis(), 0}}));
}

TEST_F(OkresyZwolnien, ClosingAtOnceHandsBackTheCopySortedAndTheCallersListStaysAsItWas)
{
    const Okresy okresy{MARZEC, {"L4", Data(), Data(), 0}, STYCZEN, MARZEC};
    Okno& o = otworz(okresy);
    EXPECT_EQ(o.oPrzegladarka->iloscWierszy(), 4);
    EXPECT_EQ(o.oPrzegladarka->tekst(1, 3), "") << "an empty from date sorts first and shows nothing";
    static_cast<QWidget*>(&o)->close(); // the close box
    testy::przetworzZdarzenia();
    ASSERT_EQ(oddane.size(), 1u);
    EXPECT_EQ(oddane[0], (Okresy{{"L4", Data(), Data(), 0}, STYCZEN, MARZEC, MARZEC}))
        << "overlapping and repeated periods are kept";
    EXPECT_EQ(okresy[0], MARZEC);
}

TEST_F(OkresyZwolnien, TheDatesStayInTheYearAndTheChangedOneWins)
{
    struct Przypadek {
        const char* opis;
        int ktora; // 1 from, 2 to
        Data wpisana;
        Data od, doDnia; // both fields afterwards
    };
    // The period starts as 1 to 10 March 2024; RokKsiegowy is 2024.
    const Przypadek przypadki[] = {
        {"from after to moves to", 1, Data(2024, 3, 20), Data(2024, 3, 20), Data(2024, 3, 20)},
        {"to before from moves from", 2, Data(2024, 2, 25), Data(2024, 2, 25), Data(2024, 2, 25)},
        {"from in the year before", 1, Data(2023, 3, 15), Data(2024, 1, 1), Data(2024, 3, 10)},
        {"to in the year after", 2, Data(2025, 2, 10), Data(2024, 3, 1), Data(2024, 12, 31)},
        {"a cleared from date", 1, Data(), Data(2024, 1, 1), Data(2024, 3, 10)},
        {"inside the period", 2, Data(2024, 3, 5), Data(2024, 3, 1), Data(2024, 3, 5)},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Okno& o = otworz({MARZEC});
        o.edytuj();
        ASSERT_TRUE(o.oDialog);
        wpiszDate(p.ktora == 1 ? *o.oPoleOd : *o.oPoleDo, p.wpisana);
        EXPECT_EQ(o.oPoleOd->pobierzDana().data(), p.od);
        EXPECT_EQ(o.oPoleDo->pobierzDana().data(), p.doDnia);
        o.oPrzyciskOK->nacisnij();
        EXPECT_EQ(o.aOkresyZwolnien, (Okresy{{"L4", p.od, p.doDnia, 313}}));
        o.zamknij();
        testy::przetworzZdarzenia();
    }
}

TEST_F(OkresyZwolnien, AnotherReasonLocksTheCodeButKeepsIt)
{
    Okno& o = otworz({MARZEC});
    o.edytuj();
    ASSERT_TRUE(o.oDialog);
    std::vector<std::string> kody;
    for (int i = 0; i < o.oPoleKod->lista()->count(); ++i)
        kody.push_back(o.oPoleKod->lista()->itemText(i).toStdString());
    ASSERT_EQ(kody.size(), Okno::kodyChorob().size() + 1);
    EXPECT_EQ(kody[0], "<Brak>");
    EXPECT_EQ(o.oPoleKod->pobierzZawartosc(), "313 - zasiłek chorobowy");
    wybierz(*o.oPolePowod, "Inny powód");
    EXPECT_FALSE(o.oPoleKod->isEnabled());
    o.oPrzyciskOK->nacisnij();
    EXPECT_EQ(o.aOkresyZwolnien, (Okresy{{"Inny", MARZEC.od, MARZEC.doDnia, 313}}));
    EXPECT_EQ(o.oPrzegladarka->tekst(1, 1), "Inny");
    EXPECT_EQ(o.oPrzegladarka->tekst(1, 2), "313");
    o.edytuj();
    wybierz(*o.oPolePowod, "L4");
    EXPECT_TRUE(o.oPoleKod->isEnabled());
    wybierz(*o.oPoleKod, "<Brak>");
    o.oPrzyciskOK->nacisnij();
    EXPECT_EQ(o.oPrzegladarka->tekst(1, 2), "") << "no code, no digits";
}

TEST_F(OkresyZwolnien, UsunAsksAndResortsEitherWay)
{
    Okno& o = otworz({STYCZEN, MARZEC});
    o.oPrzegladarka->idzDo(2);
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(USUNAC, false);
        przycisk(o, "Usuń")->nacisnij();
    }
    EXPECT_EQ(o.aOkresyZwolnien, (Okresy{STYCZEN, MARZEC}));
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(USUNAC, true);
        przycisk(o, "Usuń")->nacisnij();
    }
    EXPECT_EQ(o.aOkresyZwolnien, (Okresy{STYCZEN}));
    EXPECT_EQ(o.oPrzegladarka->iloscWierszy(), 1);
}

TEST_F(OkresyZwolnien, WithoutABlockOneZamknijAndNothingHandedBack)
{
    Okno& o = otworz({MARZEC}, false);
    ASSERT_EQ(o.aPrzyciski.size(), 1u);
    EXPECT_EQ(o.aPrzyciski[0]->caption(), "Zamknij");
    EXPECT_EQ(Uklad::rozmiar(o.aPrzyciski[0]).szerokosc, 100);
    o.oPrzegladarka->itemSelected();
    EXPECT_TRUE(o.oDialog) << "choosing a row still opens the dialog";
    o.oPrzyciskOK->nacisnij();
    o.aPrzyciski[0]->nacisnij();
    testy::przetworzZdarzenia();
    EXPECT_TRUE(oddane.empty());
}

TEST_F(OkresyZwolnien, TheButtonRowIsCentredAlongTheBottom)
{
    Okno& o = otworz({});
    // Four buttons of 90 with three gaps of 10: 390 wide, from x 55 in a width of 500.
    int x = 55;
    for (const PrzyciskZIkona* b : o.aPrzyciski) {
        EXPECT_EQ(Uklad::pozycja(b).x, x) << b->caption();
        EXPECT_EQ(Uklad::pozycja(b).y, 10);
        x += 100;
    }
}

// ---- the owner editor ----

namespace {

class EdytorZOkresami : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        rok = tmp.path().toStdString() + "/2024/";
        QDir().mkpath(QString::fromStdString(rok));
        Z::ustaw("KatalogKorzenia", tmp.path().toStdString() + "/");
        Z::ustaw("KatalogDanych", rok);
        Z::ustaw("RokKsiegowy", 2024);
        Z::ustaw("MiesiacKsiegowy", 3);
        auto f = std::make_shared<Firma>();
        f->IloscWspolnikow = f->IloscOsobFizycznych = 1;
        Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
        ASSERT_TRUE(XDLCREATE(rok + "WSPOLNIK", "WSPOLNIK"));
        zainstalujOtwieranieTabel();
        EdycjaWspolnikow::zapomnijKlase();
    }
    void TearDown() override
    {
        testy::przetworzZdarzenia();
        ustawOtwieraczZbiorow({});
        PULAZBIOROW().zamknijWszystkie();
        Z::wyczysc();
    }

    long dopisz(const std::string& okresy, const std::string& zus = "")
    {
        EXPECT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        auto& o = biezacyObszar();
        o.dopisz();
        o.ustawPole("NAZWISKO", Wartosc("Kowalska"));
        o.ustawPole("IMIE", Wartosc("Anna"));
        o.ustawPole("PESEL", Wartosc("44051401359"));
        o.ustawPole("OKR_ZWOL", Wartosc(okresy));
        o.ustawPole("ZUS_WSP", Wartosc(zus));
        // A sole owner's row as the program saves it: 100 % of the company all year, so
        // that loading it leaves nothing unsaved.
        for (int m = 1; m <= 12; ++m)
            o.ustawPole("UDZIAL" + STRZERO(m, 2), Wartosc(100.0));
        o.zapisz();
        const long numer = static_cast<long>(o.numerRekordu());
        o.odblokujRekordy();
        ZAMKNIJZBIOR();
        return numer;
    }

    Wartosc kolumna(const char* nazwa)
    {
        EXPECT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        biezacyObszar().naPoczatek();
        const Wartosc w = biezacyObszar().pole(nazwa);
        ZAMKNIJZBIOR();
        return w;
    }

    // The window the editor's button opened.
    template <class T> static T* otwarte()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = dynamic_cast<T*>(w); t != nullptr && t->isVisible()) return t;
        return nullptr;
    }

    QTemporaryDir tmp;
    std::string rok;
};

} // namespace

TEST_F(EdytorZOkresami, TheButtonOpensThePeriodsAndTheSaveWritesWhatTheWindowHandedBack)
{
    const long numer = dopisz(podstawy::Wspolnik::okresyZwolnieniaDoXML({MARZEC, STYCZEN}));
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
    ASSERT_TRUE(e);
    ASSERT_NE(e->oPrzyciskOkresyZwolnienia, nullptr);
    EXPECT_EQ(e->oPrzyciskOkresyZwolnienia->caption(), "Okresy zwolnienia [2]");
    EXPECT_EQ(e->okresyZwolnienia(), (Okresy{MARZEC, STYCZEN}));
    EXPECT_FALSE(e->SaZmiany());

    e->oPrzyciskOkresyZwolnienia->nacisnij();
    Okno* o = otwarte<Okno>();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->aOkresyZwolnien, (Okresy{STYCZEN, MARZEC}));
    przycisk(*o, "Dodaj")->nacisnij();
    wpiszDate(*o->oPoleOd, Data(2024, 9, 2));
    wpiszDate(*o->oPoleDo, Data(2024, 9, 4));
    o->oPrzyciskOK->nacisnij();
    EXPECT_EQ(e->okresyZwolnienia().size(), 2u) << "the editor's list changes only when the window closes";
    przycisk(*o, "Zamknij")->nacisnij();
    testy::przetworzZdarzenia();

    const Okresy oczekiwane{STYCZEN, MARZEC, {"L4", Data(2024, 9, 2), Data(2024, 9, 4), 0}};
    EXPECT_EQ(e->okresyZwolnienia(), oczekiwane);
    EXPECT_EQ(e->oPrzyciskOkresyZwolnienia->caption(), "Okresy zwolnienia [3]");
    EXPECT_TRUE(e->SaZmiany());
    {
        testy::SkryptowanyRozmowca r;
        ASSERT_TRUE(e->zapisz());
    }
    testy::przetworzZdarzenia();
    EXPECT_EQ(podstawy::Wspolnik::okresyZwolnieniaZXML(kolumna("OKR_ZWOL").jakoTekst()), oczekiwane);
}

TEST_F(EdytorZOkresami, TheHealthSettingsGridEditsTheEditorsTableAndTheSaveKeepsTheChoice)
{
    ZusWspolnika zus;
    zus.nRok = 2024;
    zus.cPESEL = "44051401359";
    zus.miesiace[0].wariant = "S";
    const long numer = dopisz("", zus.toXML());
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
    ASSERT_TRUE(e);
    ASSERT_NE(e->oPrzyciskUbezpieczenieZdrowotne, nullptr);
    EXPECT_FALSE(e->SaZmiany());

    e->oPrzyciskUbezpieczenieZdrowotne->nacisnij();
    PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika* siatka = nullptr;
    // The grid classes carry no meta-object of their own, so a typed findChild would take
    // any table view (the editor's share grid too): the grid is told apart by its type.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            for (QTableView* v : w->findChildren<QTableView*>())
                if (auto* s = dynamic_cast<PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika*>(v)) siatka = s;
    ASSERT_NE(siatka, nullptr);
    EXPECT_EQ(siatka->iloscWierszy(), 12);
    // Headers two lines high; the two columns share the visible width, the month the narrower.
    EXPECT_GE(siatka->horizontalHeader()->height(), 2 * siatka->fontMetrics().height());
    EXPECT_EQ(siatka->columnWidth(0) + siatka->columnWidth(1), siatka->viewport()->width());
    EXPECT_LT(siatka->columnWidth(0), siatka->columnWidth(1));
    EXPECT_EQ(siatka->otworzKomorke(3, 1), nullptr) << "the month is not edited";
    auto komorka = siatka->otworzKomorke(3, 2);
    ASSERT_TRUE(komorka);
    const Wartosc mapa = ZusWspolnika::MapaZdrowotneLicz();
    ASSERT_EQ(komorka->pozycje().size(), mapa.tablica()->size());
    EXPECT_EQ(komorka->wybrana(), 1) << "code 0 is item 1";
    EXPECT_TRUE(komorka->wybierz(3));
    EXPECT_EQ((*e->aTabelaZUS)[2][ZusWspolnika::KolumnaZdrowotneLicz()].jakoLiczba(), 2)
        << "code 2 in the editor's own table";
    EXPECT_EQ(siatka->tekst(3, 2), (*mapa.tablica())[2][2].jakoTekst());
    EXPECT_TRUE(e->SaZmiany());
    {
        testy::SkryptowanyRozmowca r;
        ASSERT_TRUE(e->zapisz());
    }
    testy::przetworzZdarzenia();
    ZusWspolnika zapisany;
    zapisany.fromXML(kolumna("ZUS_WSP").jakoTekst());
    EXPECT_EQ(zapisany.miesiace[2].zdrowotneLicz, 2);
    EXPECT_EQ(zapisany.miesiace[0].wariant, "S") << "the rest of the table as it was";
    EXPECT_EQ(zapisany.cPESEL, "44051401359");
}

TEST_F(EdytorZOkresami, BothWindowsAreReachedByName)
{
    EdycjaWspolnikow::zarejestrujKlase();
    auto& r = RejestrKlas::instancja();
    Tablica wiersze;
    for (int m = 1; m <= 12; ++m)
        wiersze.push_back(Wartosc(Tablica{Wartosc(m), Wartosc(0)}));
    const Wartosc tablica(std::make_shared<Tablica>(wiersze));
    const Wartosc argumenty[] = {Wartosc(), Wartosc(), Wartosc(), tablica};
    const ObiektPtr siatka = r.utworz("PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika", argumenty);
    ASSERT_TRUE(siatka);
    EXPECT_EQ(siatka->wyslij("aArray", {}).tablica(), tablica.tablica()) << "the caller's own rows";
    siatka->wyslij("destroy", {});

    Okresy oddane;
    const Wartosc blok(blokZ([&oddane](Argumenty a) {
        for (const Wartosc& w : *a[0].tablica())
            oddane.push_back({w[1].jakoTekst(), w[2].data(), w[3].data(), w[4].jakoLiczba()});
        return Wartosc();
    }));
    const Wartosc okresy(
        Tablica{Wartosc(Tablica{Wartosc("L4"), Wartosc(MARZEC.od), Wartosc(MARZEC.doDnia), Wartosc(313)})});
    const Wartosc a2[] = {okresy, blok};
    const ObiektPtr okno = r.utworz("OknoOkresowZwolnieniaWspolnika", a2);
    ASSERT_TRUE(okno);
    okno->wyslij("zamknij", {});
    testy::przetworzZdarzenia();
    EXPECT_EQ(oddane, (Okresy{MARZEC}));
}

} // namespace testy_okno_okresow_zwolnienia_wspolnika
