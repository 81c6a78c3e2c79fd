/*
 * Tests the form fields, buttons and containers together with the layout helpers they rest on.
 * Controls are made with new on a parent QWidget, which owns them, and take positions counted from
 * the parent's lower left corner. For fields, values go in through ustawDana() or as key presses
 * on the inner editor, and come out through pobierzDana(), poprawna() and the error text. Typed
 * text that breaks a limit is kept whole and refused with a reason. The scale in DpiScale and the
 * area in LayoutManager are shared state, so a test that sets them resets them.
 */
#include "DpiScale.h"
#include "GrupaZakladek.h"
#include "GlowneOkno.h"
#include "LayoutManager.h"
#include "Napis.h"
#include "Panel.h"
#include "PoleDaty.h"
#include "PoleLiczby.h"
#include "PoleOpisu.h"
#include "PoleTekstowe.h"
#include "PoleZaznaczenia.h"
#include "PoleZlotowki.h"
#include "PoleZwijane.h"
#include "PrzyciskMiesiecy.h"
#include "PrzyciskZIkona.h"
#include "RamkaGrupujaca.h"
#include "SrodowiskoQt.h"
#include "Tekst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <memory>

namespace testy_pola {

using namespace jx;

// Qt counts y downwards from the top, so the expected top is the parent's height less the position
// less the control's height: 300 - 20 - 20 = 260, and 460 once the parent is 500 high.
TEST(Uklad, PlacesFromTheLowerLeftCornerAndStaysAnchoredToIt)
{
    QWidget rodzic;
    rodzic.resize(400, 300);
    rodzic.show(); // a hidden widget gets its resize event only when shown
    auto* n = new Napis(&rodzic, {10, 20}, "Nazwa skrócona", {100, 20});
    EXPECT_EQ(n->geometry(), QRect(10, 300 - 20 - 20, 100, 20));
    EXPECT_EQ(Uklad::pozycja(n).y, 20);

    rodzic.resize(400, 500); // the label keeps its distance from the lower edge
    EXPECT_EQ(n->geometry(), QRect(10, 500 - 20 - 20, 100, 20));

    // The scale applies to position and size alike: 10 becomes 15, 20 becomes 30 and 100 becomes
    // 150. The parent's 500 is already in real pixels and is not scaled, so the top is 500 - 30 -
    // 30 = 440.
    DpiScale::ustawSkale(1.5);
    auto* s = new Napis(&rodzic, {10, 20}, "NIP", {100, 20});
    EXPECT_EQ(s->geometry(), QRect(15, 500 - 30 - 30, 150, 30));
    DpiScale::ustawSkale(1.0);
}

// Two conversions follow each other: the frame's top is 600 - 100 - 105 = 395 in the window, while
// the check box counts from the frame's height of 105 and not from the window's 600.
TEST(Uklad, ControlsInAGroupFrameCountFromItsLowerLeftCorner)
{
    QWidget rodzic;
    rodzic.resize(700, 600);
    auto* ramka = new RamkaGrupujaca(&rodzic, {10, 100}, {630, 105}, "Sposób rozliczenia prowadzonej działalności");
    EXPECT_EQ(ramka->geometry(), QRect(10, 600 - 100 - 105, 630, 105));
    auto* pole = new PoleZaznaczenia(ramka, {10, 60}, "Karta podatkowa");
    EXPECT_EQ(pole->parentWidget(), ramka);
    EXPECT_EQ(pole->y(), 105 - 60 - pole->height());
}

TEST(Uklad, DropDownBoxSitsOnItsRowAndFlowPosFollowsAControl)
{
    QWidget rodzic;
    rodzic.resize(700, 600);
    // Windows give {x, row - 180} and {width, 200}: the closed box stands on the row.
    auto* lista = new PoleZwijane(&rodzic, {510, 400 - 180}, {130, 200});
    // The given box spans 220 to 420 above the lower edge. The closed control is 20 high and keeps
    // the upper end, so its position reads 420 - 20 = 400 and its Qt top is 180.
    EXPECT_EQ(Uklad::pozycja(lista).y, 400);
    EXPECT_EQ(lista->height(), 20);
    EXPECT_EQ(lista->y(), 600 - 400 - 20);

    auto* pole = new PoleZaznaczenia(&rodzic, {10, 300}, "Firma w VAT");
    // flowPos() gives the place for the next control in the row: the same y, and an x past the
    // control's real width plus a gap of 5.
    const Pozycja za = LayoutManager::flowPos(pole);
    EXPECT_EQ(za.y, 300);
    EXPECT_EQ(za.x, 10 + pole->width() + 5);
}

// Candidates are tried in the order given, so the widest has to come first. In an area 960 wide,
// 995 is too wide and 895 is taken. At 800x600 the last candidate comes back although its 655
// exceeds the height, so the result is no promise that the height fits.
TEST(LayoutManager, RecommendsTheFirstSizeThatFitsTheScreen)
{
    struct Przypadek {
        Rozmiar ekran;
        int szerokosc;
    };
    for (const auto& p : {Przypadek{{1920, 1080}, 995}, Przypadek{{960, 800}, 895}, Przypadek{{800, 600}, 795}}) {
        LayoutManager::ustawDostepnyObszar(p.ekran);
        EXPECT_EQ(LayoutManager::recommendedSize({{995, 655}, {895, 655}, {795, 655}}).szerokosc, p.szerokosc)
            << p.ekran.szerokosc;
    }
    LayoutManager::ustawDostepnyObszar({});
}

// A window opened in the main window takes its layout from the main window's work area (the
// area less the side panel), not from the screen.
TEST(LayoutManager, RecommendsFromTheWorkAreaOfTheShownMainWindow)
{
    struct Przypadek {
        QSize glowne;
        int szerokosc;
    };
    // Going by the window's full width, 995 would fit at 1150 and even at 1000. The expected 895
    // and 795 therefore show that the side panel has been taken off first.
    for (const auto& p : {Przypadek{{1400, 900}, 995}, Przypadek{{1150, 900}, 895}, Przypadek{{1000, 900}, 795}}) {
        SCOPED_TRACE(p.glowne.width());
        GlowneOkno glowne("MDI");
        glowne.create();
        glowne.resize(p.glowne);
        glowne.show();
        testy::przetworzZdarzenia();
        EXPECT_EQ(LayoutManager::recommendedSize({{995, 655}, {895, 655}, {795, 655}}).szerokosc, p.szerokosc);
        glowne.zakoncz();
    }
}

// Every field kind: a value set from code shows and reads back without running the
// change action; the user's edit runs it.
TEST(Pola, CodeSetsValuesSilentlyAndUserEditsRunTheChangeAction)
{
    // One row per field kind: utworz makes the field on the given parent, ustawiana is set from
    // code, odczytana judges what comes back, and edycjaUzytkownika plays the user. An empty
    // edycjaUzytkownika skips the user's part.
    struct Przypadek {
        const char* nazwa;
        std::function<PoleEdycyjne*(QWidget*)> utworz;
        Wartosc ustawiana;
        std::function<bool(const Wartosc&)> odczytana;
        std::function<void(PoleEdycyjne*)> edycjaUzytkownika;
    };
    const std::vector<Przypadek> przypadki = {
        {"PoleTekstowe",
         [](QWidget* r) {
             // The value set for this field ends in spaces, and the reading must come back without
             // them.
             return new PoleTekstowe(r, {10, 10}, {200, 20}, 10);
         },
         Wartosc("Nowak    "), [](const Wartosc& w) { return w.tekst() == "Nowak"; },
         [](PoleEdycyjne* p) { QTest::keyClicks(p->edytor(), "x"); }},
        {"PoleDaty",
         [](QWidget* r) {
             return new PoleDaty(r, {10, 10});
         },
         Wartosc(GOTOWADATA(2026, 3, 14)), [](const Wartosc& w) { return w.data() == GOTOWADATA(2026, 3, 14); },
         [](PoleEdycyjne* p) {
             // The eight digits are typed from the start of the line and fill day, month and year.
             // They make 15 March out of the 14 March set from code, so the value really changes.
             auto* l = static_cast<QLineEdit*>(p->edytor());
             l->setCursorPosition(0);
             QTest::keyClicks(l, "15032026");
         }},
        {"PoleZaznaczenia",
         [](QWidget* r) {
             return new PoleZaznaczenia(r, {10, 10}, "Firma w VAT");
         },
         Wartosc(true), [](const Wartosc& w) { return w.logiczna(); },
         [](PoleEdycyjne* p) { static_cast<QCheckBox*>(p->edytor())->click(); }},
        {"PoleZwijane",
         [](QWidget* r) {
             auto* p = new PoleZwijane(r, {10, 10}, {130, 200});
             p->addItem("osoba fizyczna", Wartosc("F"));
             p->addItem("osoba nie fizyczna", Wartosc("P"));
             return p;
         },
         Wartosc("P"), [](const Wartosc& w) { return w.tekst() == "P"; },
         [](PoleEdycyjne* p) {
             // QComboBox sends activated for a user's choice but not for setCurrentIndex(), so the
             // signal is sent by hand once the index has moved.
             auto* l = static_cast<QComboBox*>(p->edytor());
             l->setCurrentIndex(0);
             emit l->activated(0);
         }},
        {"PoleOpisu",
         [](QWidget* r) {
             // Both characters of the line break have to survive the way through the editor.
             return new PoleOpisu(r, {10, 10}, {200, 40});
         },
         Wartosc("art. 113\r\nust. 1"), [](const Wartosc& w) { return w.tekst() == "art. 113\r\nust. 1"; },
         [](PoleEdycyjne* p) { QTest::keyClicks(p->edytor(), "x"); }},
        {"PoleZlotowki",
         [](QWidget* r) {
             return new PoleZlotowki(r, {10, 10}, {120, 20});
         },
         Wartosc(1234.5), [](const Wartosc& w) { return w.liczba() == 1234.5; },
         [](PoleEdycyjne* p) {
             auto* l = p->findChild<QLineEdit*>();
             l->selectAll();
             QTest::keyClicks(l, "7,25");
         }},
        {"PrzyciskMiesiecy",
         [](QWidget* r) {
             return new PrzyciskMiesiecy(r, {10, 10});
         },
         Wartosc("NNNNTTTTTTTT"),
         [](const Wartosc& w) { return w.jestTablica() && !w[4].logiczna() && w[5].logiczna() && w[12].logiczna(); },
         nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QWidget okno;
        okno.resize(400, 200);
        PoleEdycyjne* pole = p.utworz(&okno);
        int zmiany = 0;
        // Hooked up before ustawDana(), so that a change action wrongly run by code would be
        // counted.
        pole->bZmiana = [&] { ++zmiany; };
        pole->ustawDana(p.ustawiana);
        EXPECT_TRUE(p.odczytana(pole->pobierzDana()));
        EXPECT_EQ(zmiany, 0) << "ustawDana uruchomiło akcję zmiany";
        if (p.edycjaUzytkownika) {
            p.edycjaUzytkownika(pole);
            // At least 1 rather than exactly 1, because an edit made of several key presses may
            // run the action more than once.
            EXPECT_GE(zmiany, 1) << "edycja użytkownika nie uruchomiła akcji zmiany";
        }
    }
}

TEST(Pola, EachKindHasItsOwnChangeActionWithTheNewState)
{
    QWidget okno;
    okno.resize(400, 200);
    auto* vat = new PoleZaznaczenia(&okno, {10, 10}, "Firma w VAT");
    std::vector<bool> stany;
    // The action receives the new state: two clicks on an unticked box give true and then false,
    // and setData(true) adds no third entry.
    vat->selected = [&](bool s) { stany.push_back(s); };
    vat->pole()->click();
    vat->pole()->click();
    vat->setData(true);
    EXPECT_EQ(stany, (std::vector<bool>{true, false}));

    auto* forma = new PoleZwijane(&okno, {10, 40}, {130, 200});
    forma->addItem("przepis ustawy");
    forma->addItem("przepis dyrektywy 2006/112/WE");
    forma->addItem("inna podstawa prawna");
    // 0 can stand for no choice by the user, because positions in the list start at 1.
    int wybrano = 0;
    forma->itemSelected = [&] { wybrano = forma->pobierzDana().jakoLiczba(); };
    EXPECT_EQ(forma->pobierzDana().liczba(), 1.0); // items without codes: the position
    forma->ustawDana(Wartosc(3));
    EXPECT_EQ(forma->pobierzZawartosc(), "inna podstawa prawna");
    EXPECT_EQ(wybrano, 0);
    // Qt counts items from 0, so its index 1 is position 2 for the field.
    forma->lista()->setCurrentIndex(1);
    emit forma->lista()->activated(1);
    EXPECT_EQ(wybrano, 2);
    forma->ustawDana(Wartosc(7)); // no such item: the choice stays
    EXPECT_EQ(forma->currentPos(), 2);

    auto* data = new PoleDaty(&okno, {10, 70});
    int zmianyDaty = 0;
    data->dataZmieniona = [&] { ++zmianyDaty; };
    data->linia()->setCursorPosition(0);
    // These four digits fill only day and month, so the action has to wait. The year completes 31
    // January 2026, and the action then runs once, not once per digit.
    QTest::keyClicks(data->linia(), "3101");
    EXPECT_EQ(zmianyDaty, 0) << "a half-typed date is no change yet";
    QTest::keyClicks(data->linia(), "2026");
    EXPECT_EQ(zmianyDaty, 1);
    EXPECT_EQ(data->pobierzDana().data(), GOTOWADATA(2026, 1, 31));
}

TEST(Pola, RequiredAndEmptyValues)
{
    QWidget okno;
    okno.resize(400, 200);
    auto* nazwa = new PoleTekstowe(&okno, {10, 10}, {200, 20}, 40);
    nazwa->wymagane();
    EXPECT_TRUE(nazwa->czyWymagane());
    // The string is not empty, but spaces alone count as a missing value.
    nazwa->ustawDana(Wartosc("   "));
    EXPECT_TRUE(nazwa->brakWartosci());
    nazwa->mozeBycPuste();
    EXPECT_FALSE(nazwa->czyWymagane());

    auto* data = new PoleDaty(&okno, {10, 40});
    EXPECT_TRUE(data->brakWartosci());
    // Even without a date the field gives a value of the date kind, which holds an empty date.
    EXPECT_TRUE(data->pobierzDana().jestData());
    data->linia()->setCursorPosition(0);
    // The digits fill the whole line, yet the value must read as an empty date and not slide to a
    // neighbouring day such as 3 March.
    QTest::keyClicks(data->linia(), "31022026"); // no such day
    EXPECT_FALSE(data->poprawna());
    EXPECT_TRUE(data->pobierzDana().data().pusta());
    data->ustawDana(Wartosc(GOTOWADATA(2026, 2, 28)));
    EXPECT_FALSE(data->brakWartosci());
    data->UstawPustaDana();
    EXPECT_TRUE(data->brakWartosci());

    // A field without a length of its own keeps a pasted megabyte whole, for its window to count.
    auto* dowolny = new PoleTekstowe(&okno, {10, 100}, {200, 20}, 0);
    // QLineEdit stops at 32767 characters by default, so 1 << 20 = 1048576 characters get through
    // only if the field has raised that limit.
    dowolny->linia()->insert(QString(1 << 20, QChar('x')));
    EXPECT_EQ(dowolny->pobierzDana().tekst().size(), std::size_t{1} << 20);

    auto* limit = new PoleTekstowe(&okno, {10, 70}, {200, 20}, 5);
    // These 12 characters take 19 bytes in UTF-8, since seven of the letters need two bytes each.
    // The message has to say 12, so the length must not be taken from the bytes.
    testy::wpiszTekst(limit->linia(), "Zażółć gęślą");
    // Nothing is cut: the text stays whole and is refused with the limit, counted in characters.
    EXPECT_EQ(limit->pobierzDana().tekst(), "Zażółć gęślą");
    EXPECT_EQ(limit->bladWartosci("Nazwa"), "Pole „Nazwa” ma 12 znaków, a można w nim zapisać najwyżej 5 znaków.");
}

TEST(Pola, LabelFollowsItsFieldWhenHiddenAndShown)
{
    QWidget okno;
    okno.resize(400, 200);
    auto* rodzaj = new PoleZwijane(&okno, {510, 20}, {130, 200});
    // Setting oNapis ties the label to the field, so that hide() and show() on the field act on
    // both. The window is shown before the checks, because isVisible() is false for a child of a
    // hidden window.
    rodzaj->oNapis = new Napis(&okno, {420, 40}, "Rodzaj podmiotu");
    okno.show();
    rodzaj->hide();
    EXPECT_FALSE(rodzaj->oNapis->isVisible());
    rodzaj->show();
    EXPECT_TRUE(rodzaj->oNapis->isVisible());
    rodzaj->disable();
    EXPECT_FALSE(rodzaj->isEnabled());
    rodzaj->enable();
    EXPECT_TRUE(rodzaj->isEnabled());
}

TEST(PoleZlotowki, FormatsAndReadsAmounts)
{
    struct Przypadek {
        double wartosc;
        int miejsca;
        const char* tekst;
    };
    // 2.675 is held in binary as slightly less than that, so plain rounding would give 2,67; the
    // expected 2,68 asks for rounding by the decimal value. 999 and 1000 mark where the thousands
    // separator begins.
    for (const auto& p :
         {Przypadek{0, 2, "0,00"}, Przypadek{1234.5, 2, "1 234,50"}, Przypadek{-1234567.891, 2, "-1 234 567,89"},
          Przypadek{2.675, 2, "2,68"}, Przypadek{999, 0, "999"}, Przypadek{1000, 0, "1 000"}}) {
        EXPECT_EQ(PoleZlotowki::formatuj(p.wartosc, p.miejsca), p.tekst) << p.wartosc;
        // Reading back is compared with the rounded amount, since the text no longer holds what
        // rounding dropped: -1234567.891 comes back as -1234567.89.
        EXPECT_NEAR(*PoleZlotowki::odczytaj(p.tekst), ZAOKRAGLIJ(p.wartosc, p.miejsca), 1e-9) << p.tekst;
    }
    for (const char* zly : {"1,2,3", "abc", "-", "12zł"})
        EXPECT_FALSE(PoleZlotowki::odczytaj(zly).has_value()) << zly;

    QWidget okno;
    auto* kwota = new PoleZlotowki(&okno, {10, 10}, {120, 20});
    // The second argument gives the decimals and the third allows negative amounts. With 2
    // decimals 10.005 reads back as 10.01.
    kwota->ustaw(10.005, 2, false);
    EXPECT_EQ(kwota->pobierzDana().liczba(), 10.01);
    // The typed sign stays: a field without negative amounts holds -5 and calls it wrong,
    // rather than showing and giving 5; a field that allows them takes it.
    struct Wpis {
        bool ujemne;
        const char* tekst;
        double wartosc;
        bool poprawna;
    };
    // A lone minus reads as 0 but is refused, while -0 is accepted even where negative amounts are
    // not, because its value is 0.
    for (const Wpis& w : {Wpis{false, "-5", -5, false}, Wpis{false, "-100,5", -100.5, false},
                          Wpis{false, "-0", 0, true}, Wpis{false, "+7", 7, true}, Wpis{false, "-", 0, false},
                          Wpis{true, "-5", -5, true}, Wpis{true, "12,5", 12.5, true}}) {
        kwota->ustaw(0, 2, w.ujemne);
        kwota->linia()->selectAll();
        QTest::keyClicks(kwota->linia(), w.tekst);
        EXPECT_EQ(kwota->linia()->text().toStdString(), w.tekst) << "nothing typed is dropped";
        EXPECT_EQ(kwota->pobierzDana().liczba(), w.wartosc) << w.tekst;
        EXPECT_EQ(kwota->poprawna(), w.poprawna) << w.tekst << (w.ujemne ? " (negatives allowed)" : "");
    }
}

// Amount and number fields keep every character typed or pasted and judge the text as a whole:
// one number, or the reason it is none; nothing typed ends the program.
TEST(PoleZlotowki, HostileTextsStayWholeAndAreReadOrRefusedWithTheReason)
{
    struct Przypadek {
        std::string tekst;
        std::optional<double> wartosc; // nullopt: refused
        const char* powod;             // the start of the reason
    };
    // Comma and dot both count as decimal signs, so 1.234,5 has two and is refused. Zeros at the
    // end do not count as decimals: 12,3400 fits 2 places, while 12,345 has 3. Thirteen digits
    // before the comma and 2 after it make 15, as many decimal digits as a double is sure to keep.
    const std::vector<Przypadek> przypadki = {
        {"1 234,50", 1234.5, ""},
        {"1\u00a0234,5", 1234.5, ""},
        {"-0", 0.0, ""},
        {"+7", 7.0, ""},
        {"12,3400", 12.34, ""},
        {"", 0.0, ""},
        {"9999999999999,99", 9999999999999.99, ""},
        {"12,345.67", std::nullopt, "zawiera więcej niż jeden znak dziesiętny"},
        {"1.234,5", std::nullopt, "zawiera więcej niż jeden znak dziesiętny"},
        {"1e4", std::nullopt, "zawiera znak „e”"},
        {"1e400", std::nullopt, "zawiera znak „e”"},
        {"\u22125", std::nullopt, "zawiera znak „\u2212”"},
        {"12\x01", std::nullopt, "zawiera znak o kodzie U+0001"},
        {"5-", std::nullopt, "ma znak „-” w innym miejscu"},
        {"--5", std::nullopt, "ma znak „-” w innym miejscu"},
        {"12,345", std::nullopt, "ma 3 cyfry po przecinku, a można w nim zapisać najwyżej 2 cyfry"},
        {"10000000000000", std::nullopt, "ma 14 cyfr przed przecinkiem, a można w nim zapisać najwyżej 13 cyfr"},
        {std::string(400, '9'), std::nullopt, "ma 400 cyfr przed przecinkiem"},
        {"0," + std::string(400, '0') + "1", std::nullopt, "ma 401 cyfr po przecinku"},
        {std::string(1 << 20, '1'), std::nullopt, "ma 1048576 cyfr przed przecinkiem"},
    };
    QWidget okno;
    auto* kwota = new PoleZlotowki(&okno, {10, 10}, {120, 20});
    kwota->ustaw(0, 2, true);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst.substr(0, 20));
        kwota->ustawDana(Wartosc(500.0));
        kwota->linia()->selectAll();
        // Clears the line for the empty text too, for which no key is pressed below. Without this
        // the 500 would stay and be judged in its place.
        QTest::keyClick(kwota->linia(), Qt::Key_Delete);
        // Only short texts of printable ASCII go in as key presses. The bytes of other letters
        // fail the range test whether char is signed or not, so those texts, the control character
        // and the very long ones are inserted in one step.
        const bool naKlawiaturze = p.tekst.size() < 100 && std::all_of(p.tekst.begin(), p.tekst.end(), [](char z) {
                                       return z >= ' ' && z < 127;
                                   });
        if (naKlawiaturze)
            QTest::keyClicks(kwota->linia(), QString::fromStdString(p.tekst));
        else
            kwota->linia()->insert(QString::fromStdString(p.tekst)); // as a paste does
        EXPECT_EQ(kwota->linia()->text().toStdString(), p.tekst) << "nothing typed or pasted is dropped";
        emit kwota->linia()->editingFinished();
        const std::string blad = kwota->blad("Kwota");
        if (p.wartosc) {
            EXPECT_EQ(blad, "");
            EXPECT_EQ(kwota->pobierzDana().liczba(), *p.wartosc);
        } else {
            // Searching backwards from position 0 can match only at the start, so the result is 0
            // just when the message begins with the expected reason. The rest of the message is
            // not compared.
            EXPECT_EQ(blad.rfind("Pole „Kwota” " + std::string(p.powod), 0), 0u) << blad;
            EXPECT_EQ(kwota->linia()->text().toStdString(), p.tekst) << "a refused text stays as typed";
        }
    }
    // A share field: its decimals bound the digits before the comma as well, so that every
    // number it takes is one a number holds exactly.
    kwota->ustaw(0, 6, false);
    // With 6 decimals 9 digits remain before the comma (9 + 6 = 15), so ten are one too many.
    // ustawCyfry(3) narrows this further: 100,000001 still fits, while 1000 has a digit too many.
    kwota->linia()->setText("1234567890,5");
    EXPECT_EQ(kwota->blad("Udział"), "Pole „Udział” ma 10 cyfr przed przecinkiem, a można w nim zapisać najwyżej 9 cyfr.");
    kwota->ustawCyfry(3);
    kwota->linia()->setText("100,000001");
    EXPECT_EQ(kwota->blad("Udział"), "");
    kwota->linia()->setText("1000");
    EXPECT_EQ(kwota->blad("Udział"), "Pole „Udział” ma 4 cyfry przed przecinkiem, a można w nim zapisać najwyżej 3 cyfry.");
}

TEST(PoleLiczby, KeepsWhatIsTypedAndRefusesANumberBeyondItsDigitsOrSign)
{
    // wartosc is compared only where blad is empty, so it has no effect in the refused rows.
    struct Przypadek {
        int cyfry, miejsca;
        bool ujemne;
        std::string tekst;
        double wartosc;
        const char* blad;
    };
    const std::vector<Przypadek> przypadki = {
        {4, 0, false, "2026", 2026, ""},
        {4, 0, false, "20266", 0, "Pole „Rok” ma 5 cyfr, a można w nim zapisać najwyżej 4 cyfry."},
        {4, 0, false, "-2026", -2026, "Pole „Rok” nie może zawierać liczby ujemnej."},
        {4, 0, false, "20,5", 0, "Pole „Rok” może zawierać tylko liczbę całkowitą."},
        {4, 0, false, "2O26", 0,
         "Pole „Rok” zawiera znak „O”, którego nie może być w liczbie (wpisz cyfry, ewentualnie przecinek i minus)."},
        {3, 2, true, "-17,5", -17.5, ""},
        {4, 0, false, std::string(400, '9'), 0, "Pole „Rok” ma 400 cyfr, a można w nim zapisać najwyżej 4 cyfry."},
    };
    QWidget okno;
    auto* liczba = new PoleLiczby(&okno, {10, 10}, {50, 20});
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst.substr(0, 20));
        // One field serves all the cases, so its digits, decimals and sign are set anew before a
        // text is judged.
        liczba->Ustaw(p.cyfry, p.miejsca, p.ujemne);
        liczba->ustawDana(Wartosc(1.0));
        liczba->linia()->selectAll();
        QTest::keyClicks(liczba->linia(), QString::fromStdString(p.tekst));
        EXPECT_EQ(liczba->linia()->text().toStdString(), p.tekst) << "nothing typed is dropped";
        EXPECT_EQ(liczba->bladWartosci("Rok"), p.blad);
        // The two answers must agree: the field is valid exactly when there is no reason to refuse
        // its text.
        EXPECT_EQ(liczba->poprawna(), std::string(p.blad).empty());
        if (std::string(p.blad).empty()) {
            EXPECT_EQ(liczba->pobierzDana().liczba(), p.wartosc);
        }
    }
}

// A number stored damaged is shown as its stored bytes, as the browsers show them; the field gives
// the damaged value back as it was (nothing is made of it, a save writes the same bytes) until the
// user types, and leaving the field never turns the bytes into a number.
TEST(PolaLiczbowe, ADamagedStoredNumberShowsItsBytesUntilTheUserTypes)
{
    // linia casts back to the concrete class to reach its line edit, so a row must pair it with
    // the utworz of the same class.
    struct Pole {
        const char* nazwa;
        std::function<PoleEdycyjne*(QWidget*)> utworz;
        std::function<QLineEdit*(PoleEdycyjne*)> linia;
    };
    const Pole pola[] = {
        {"PoleLiczby",
         [](QWidget* r) {
             return new PoleLiczby(r, {10, 10}, {80, 20});
         },
         [](PoleEdycyjne* p) { return static_cast<PoleLiczby*>(p)->linia(); }},
        {"PoleZlotowki",
         [](QWidget* r) {
             return new PoleZlotowki(r, {10, 10}, {120, 20});
         },
         [](PoleEdycyjne* p) { return static_cast<PoleZlotowki*>(p)->linia(); }},
    };
    struct Uszkodzenie {
        std::string bajty;
        QString pokazane;
    };
    // 1,5 would be a good number if typed, but as damaged bytes it must stay damaged. The bytes
    // 0x01 and 0xff are not valid UTF-8, so they are expected as Latin-1, one character for each
    // byte.
    const Uszkodzenie uszkodzenia[] = {
        {"       nan", "nan"}, {"       1,5", "1,5"}, {std::string("\x01\xff", 2), QString::fromLatin1("\x01\xff", 2)}};
    for (const Pole& p : pola)
        for (const Uszkodzenie& u : uszkodzenia) {
            SCOPED_TRACE(testing::Message() << p.nazwa << " " << u.pokazane.toStdString());
            QWidget okno;
            PoleEdycyjne* pole = p.utworz(&okno);
            QLineEdit* linia = p.linia(pole);
            int zmiany = 0;
            pole->bZmiana = [&zmiany] { ++zmiany; };
            const Wartosc zla = Wartosc::uszkodzonaLiczba("Uszkodzona liczba w polu „X”", u.bajty);
            pole->ustawDana(zla);
            EXPECT_EQ(linia->text(), u.pokazane.trimmed());
            EXPECT_EQ(zmiany, 0);
            EXPECT_TRUE(pole->pobierzDana().jestUszkodzona());
            // The line shows the text without its leading spaces, yet the bytes come back with
            // them, so they cannot be taken from what the line shows.
            EXPECT_EQ(pole->pobierzDana().bajtyUszkodzone(), u.bajty) << "given back as stored";
            EXPECT_EQ(pole->bladWartosci("X"), "");
            EXPECT_FALSE(pole->brakWartosci()) << "a damaged value is no empty one";
            // Leaving the field makes no number of the bytes.
            emit linia->editingFinished();
            EXPECT_EQ(linia->text(), u.pokazane.trimmed());
            EXPECT_TRUE(pole->pobierzDana().jestUszkodzona());
            // What the user types replaces it.
            linia->selectAll();
            QTest::keyClicks(linia, "12");
            // Two key presses make two changes: the 1 replaces the selected text in a single
            // change, and the 2 is added after it.
            EXPECT_EQ(zmiany, 2);
            EXPECT_FALSE(pole->pobierzDana().jestUszkodzona());
            EXPECT_EQ(pole->pobierzDana().liczba(), 12);
            EXPECT_EQ(pole->bladWartosci("X"), "");
            // A sound value set from code forgets the damaged one.
            pole->ustawDana(zla);
            pole->ustawDana(Wartosc(7.0));
            EXPECT_FALSE(pole->pobierzDana().jestUszkodzona());
            EXPECT_EQ(pole->pobierzDana().liczba(), 7);
        }
}

TEST(PrzyciskMiesiecy, MarksMonthsFromAMonthOnAndGivesThemAsLetters)
{
    QWidget okno;
    auto* m = new PrzyciskMiesiecy(&okno, {10, 10});
    EXPECT_TRUE(m->brakWartosci());
    // The call changes the given month and the later ones and leaves the earlier ones alone. True
    // from 5 marks May to December, and false from 11 then clears the last two, which leaves
    // months 5 to 10.
    m->ustawOdMiesiaca(true, 5);
    EXPECT_EQ(m->pobierzDana("T", "N"), "NNNNTTTTTTTT");
    m->ustawOdMiesiaca(false, 11);
    EXPECT_EQ(m->pobierzDana("T", "F"), "FFFFTTTTTTFF");
    m->ustawDana(Wartosc(true));
    EXPECT_EQ(m->pobierzDana("T", "N"), "TTTTTTTTTTTT");
    m->ustawMiesiac(2, false);
    EXPECT_FALSE(m->miesiac(2));

    struct Przypadek {
        const char* litery;
        const char* opis;
    };
    // Three or more months in a row are joined with a dash, as in III-V, while a pair is listed
    // one by one, as in XI, XII.
    for (const auto& p : {Przypadek{"NNNNNNNNNNNN", "brak"}, Przypadek{"TTTTTTTTTTTT", "I-XII"},
                          Przypadek{"TNTTTNNNNNNT", "I, III-V, XII"}, Przypadek{"NNNNNNNNNNTT", "XI, XII"}}) {
        m->ustawDana(Wartosc(p.litery));
        EXPECT_EQ(m->findChild<QToolButton*>()->text().toStdString(), p.opis) << p.litery;
    }
}

TEST(GrupaZakladek, FitsItsParentHidesTabsAndActivatesByCaption)
{
    QWidget okno;
    okno.resize(690, 570);
    okno.show();
    // The first pair is the distance from the lower left corner and the second is the margin kept
    // at the right and top, not a size: 690 - 5 - 5 = 680 wide and 570 - 45 - 5 = 520 high.
    // Resizing the parent works it out anew, giving 690 by 550.
    auto* g = new GrupaZakladek(&okno, {5, 45}, {5, 5});
    EXPECT_EQ(g->geometry(), QRect(5, 5, 680, 520));
    okno.resize(700, 600);
    EXPECT_EQ(g->geometry(), QRect(5, 5, 690, 550));

    g->dodaj("Informacje ogólne");
    g->dodaj("Udział");
    g->dodaj("Adres siedziby");
    g->ukryj(2);
    EXPECT_FALSE(g->widoczna(2));
    EXPECT_NE(g->Zakladka(2), nullptr); // a hidden tab keeps its page and fields
    g->UstawAktywna("Adres siedziby");
    // Tabs are numbered from 1 and a hidden one keeps its number, so the third caption is still
    // tab 3 while tab 2 is hidden.
    EXPECT_EQ(g->aktywna(), 3);
    g->UstawAktywna(1);
    EXPECT_EQ(g->aktywna(), 1);
    EXPECT_EQ(g->Zakladka(4), nullptr);
}

TEST(Panel, GrowsToHoldRowsAboveItsVisibleHeight)
{
    QWidget okno;
    okno.resize(690, 460);
    auto* panel = new Panel(&okno, {5, 5}, {660, 400});
    // Its upper edge is 705 + 20 = 725 above the bottom, far beyond the visible 400, so the area
    // that holds the controls has to be at least 725 high.
    auto* gorny = new PoleTekstowe(panel, {110, 705}, {300, 20}, 40);
    auto* dolny = new PoleTekstowe(panel, {110, 10}, {300, 20}, 40);
    // Called once both fields exist, because the height of the area depends on the highest row.
    panel->arrange();
    QWidget* obszar = panel->obszarKontrolek();
    // The field was given the panel as its parent but lives in the inner area, so its position has
    // to be read against that area's height.
    EXPECT_EQ(gorny->parentWidget(), obszar);
    EXPECT_GE(obszar->height(), 725);
    EXPECT_GE(gorny->y(), 0); // the top row is inside the scrolled area, not above it
    EXPECT_EQ(dolny->y(), obszar->height() - 10 - 20);
}

TEST(PrzyciskZIkona, RunsItsActionWithItselfAndAnswersItsKey)
{
    QWidget okno;
    okno.resize(300, 100);
    auto* p = new PrzyciskZIkona(&okno, Pozycja{10, 10}, {100, 25}, "Nowy", 6);
    PrzyciskZIkona* nacisniety = nullptr;
    // The action receives the button by reference, so comparing addresses shows that it is this
    // very button and not a copy.
    p->activate = [&](PrzyciskZIkona& b) { nacisniety = &b; };
    p->ustawSkrotKlawiszowy(65649);
    EXPECT_EQ(p->skrotKlawiszowy(), 65649);
    QTest::mouseClick(p, Qt::LeftButton);
    EXPECT_EQ(nacisniety, p);

    // Forgets the mouse click, or the check below would still see it. nacisnij() presses from
    // code, and that has to respect the disabled state too.
    nacisniety = nullptr;
    p->disable();
    p->nacisnij();
    EXPECT_EQ(nacisniety, nullptr) << "a disabled button does nothing";
}

} // namespace testy_pola
