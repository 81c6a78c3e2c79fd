// Saving the tax scale of a year in files and on the SQL server: what the user typed is stored
// as typed or refused whole, with a message that names the field as the window shows it and
// the values it takes; a refused save leaves every column of the row as it was.

#include "EdycjaRoku.h"
#include "SkalaPodatkowa.h"

#include "FormaDanych.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "PoleSkaliPodatkowej.h"
#include "PoleZlotowki.h"
#include "PomocTabel.h"
#include "ProgramyRazem.h"
#include "Przetwarzanie.h"
#include "PrzyciskZIkona.h"
#include "SekcjaSieciowa.h"
#include "SkryptowanyRozmowca.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <functional>
#include <map>

namespace testy_zapis_skali {

using namespace jx;
using jx::testy::Forma;

namespace {

using Wiersz = std::map<std::string, double>;

// Every column of the first ROK row of the year, as numbers.
Wiersz wierszRoku(int rok)
{
    Wiersz w;
    KontekstZbioru k;
    if (!k.otworz("ROK")) return w;
    for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin()) {
        if (o.pole("ROK_KS").jakoLiczba() != rok) continue;
        for (const PoleTabeli& p : Katalog::tabela("ROK")->pola)
            w[p.nazwa] = o.pole(p.nazwa).jakoLiczba();
        break;
    }
    return w;
}

class ZapisSkali : public ::testing::TestWithParam<Forma> {
protected:
    void SetUp() override
    {
        FORMA_WYMAGA_SERWERA(GetParam());
        // The row of 2024 as the user left it: the year's scale with a first rate of 12 and
        // a relief of 30,000.
        ASSERT_TRUE(XDLCREATE((korzen.korzen / "Tabele" / "ROK").string(), "ROK"));
        ASSERT_GT(OTWORZZBIOR("ROK"), 0);
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("ROK_KS", Wartosc(2024));
        PoleSkaliPodatkowej::Skala s = *PoleSkaliPodatkowej::skalaDomyslna(2024);
        s.stawki[0] = 12;
        s.ulga = 30000;
        ZbiorObszaru z(SELECT());
        s.zapisz(z);
        RECUNLOCK();
        ZAMKNIJZBIOR();
        forma.przeniesNaSerwer({"ROK"});
        przed = wierszRoku(2024);
        ASSERT_EQ(przed.at("STAWKA1"), 12);
    }
    void TearDown() override
    {
        if (edytor) edytor->destroy();
        przetworz();
        PULAZBIOROW().zamknijWszystkie();
    }

    // The scale's entry window, as the menu opens it.
    EdycjaRoku* otworz()
    {
        ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
        wejscie = SkalaPodatkowa::nowe();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = dynamic_cast<EdycjaRoku*>(w); e != nullptr && !e->isHidden()) edytor = e;
        return edytor;
    }

    testy::TymczasowyKorzen korzen{2024};
    testy::FormaDanych forma{GetParam()};
    Wiersz przed;
    std::shared_ptr<SkalaPodatkowa> wejscie;
    QPointer<EdycjaRoku> edytor;
};

// Types the text into the field as the user does: the field's input filter takes part. A text
// with a tab or a line break in it comes as a paste (the keys would move the focus).
void wpisz(PoleZlotowki* pole, const char* tekst)
{
    pole->linia()->selectAll();
    const QString t = QString::fromUtf8(tekst);
    if (std::any_of(t.begin(), t.end(), [](QChar z) { return z.unicode() < 0x20; }))
        pole->linia()->insert(t);
    else
        QTest::keyClicks(pole->linia(), t);
}

} // namespace

TEST_P(ZapisSkali, ARefusedSaveNamesTheFieldAndItsValuesAndStoresNothing)
{
    using Pole = std::function<PoleZlotowki*(PoleSkaliPodatkowej&)>;
    const Pole stawka1 = [](PoleSkaliPodatkowej& s) { return s.poleStawki(1); };
    const Pole prog1 = [](PoleSkaliPodatkowej& s) { return s.poleProgu(1); };
    const Pole prog3 = [](PoleSkaliPodatkowej& s) { return s.poleProgu(3); };
    const Pole ulga = [](PoleSkaliPodatkowej& s) { return s.poleUlgi(); };
    const Pole kwota = [](PoleSkaliPodatkowej& s) { return s.poleKwoty(); };
    struct Przypadek {
        const char* opis;
        std::vector<std::pair<Pole, const char*>> wpisy;
        const char* komunikat;
    };
    const std::string dlugie(400, '9');
    const Przypadek przypadki[] = {
        {"a new rate and a relief past its column",
         {{stawka1, "13"}, {ulga, "99999999"}},
         "Kwota wolna od podatku musi być kwotą od 0 do 9\u00a0999\u00a0999,99\u00a0zł."},
        {"a reducing amount past its column",
         {{kwota, "10000000"}},
         "Kwota zmniejszająca podatek musi być kwotą od 0 do 9\u00a0999\u00a0999,99\u00a0zł."},
        {"a threshold past its column",
         {{prog1, "99999999999"}},
         "Próg przedziału 1 musi być kwotą od 0,01 do 9\u00a0999\u00a0999,99\u00a0zł."},
        {"a minus in a rate",
         {{stawka1, "-5"}},
         "Pole „Stawka przedziału 1” nie może zawierać liczby ujemnej. Stawka przedziału 1 musi być liczbą od 0,01 do 100."},
        {"a minus in the reducing amount",
         {{kwota, "-100"}},
         "Pole „Kwota zmniejszająca podatek” nie może zawierać liczby ujemnej. Kwota zmniejszająca podatek musi być "
         "kwotą od 0 do 9\u00a0999\u00a0999,99\u00a0zł."},
        {"a minus in a threshold the scale does not use",
         {{prog3, "-1"}},
         "Pole „Próg przedziału 3” nie może zawierać liczby ujemnej. Próg przedziału 3 musi być kwotą od 0 do "
         "9\u00a0999\u00a0999,99\u00a0zł."},
        // Hostile texts: each stays whole in its field and is refused by the field's name; none
        // ends the program or is stored as another number.
        {"400 digits in the relief",
         {{ulga, dlugie.c_str()}},
         "Pole „Kwota wolna od podatku” ma 400 cyfr przed przecinkiem, a można w nim zapisać najwyżej 13 cyfr. Kwota "
         "wolna od podatku musi być kwotą od 0 do 9\u00a0999\u00a0999,99\u00a0zł."},
        {"thousands grouped by a comma",
         {{kwota, "12,345.67"}},
         "Pole „Kwota zmniejszająca podatek” zawiera więcej niż jeden znak dziesiętny (przecinek lub kropkę); grup "
         "cyfr nie oddziela się przecinkiem ani kropką. Kwota zmniejszająca podatek musi być kwotą od 0 do "
         "9\u00a0999\u00a0999,99\u00a0zł."},
        {"an exponent",
         {{kwota, "1e4"}},
         "Pole „Kwota zmniejszająca podatek” zawiera znak „e”, którego nie może być w liczbie (wpisz cyfry, "
         "ewentualnie przecinek i minus). Kwota zmniejszająca podatek musi być kwotą od 0 do "
         "9\u00a0999\u00a0999,99\u00a0zł."},
        {"an exponent past any number",
         {{kwota, "1e400"}},
         "Pole „Kwota zmniejszająca podatek” zawiera znak „e”, którego nie może być w liczbie (wpisz cyfry, "
         "ewentualnie przecinek i minus). Kwota zmniejszająca podatek musi być kwotą od 0 do "
         "9\u00a0999\u00a0999,99\u00a0zł."},
        {"mixed separators",
         {{stawka1, "1.2,5"}},
         "Pole „Stawka przedziału 1” zawiera więcej niż jeden znak dziesiętny (przecinek lub kropkę); grup cyfr nie "
         "oddziela się przecinkiem ani kropką. Stawka przedziału 1 musi być liczbą od 0,01 do 100."},
        // Two pasted cells, and blanks that are no thousands' groups, are no one amount.
        {"two pasted cells",
         {{ulga, "100\t200"}},
         "Pole „Kwota wolna od podatku” zawiera znak o kodzie U+0009, którego nie może być w liczbie (wpisz cyfry, "
         "ewentualnie przecinek i minus). Kwota wolna od podatku musi być kwotą od 0 do 9\u00a0999\u00a0999,99\u00a0zł."},
        {"a blank inside a group",
         {{ulga, "12 34"}},
         "Pole „Kwota wolna od podatku” ma odstęp w innym miejscu niż między grupami po trzy cyfry przed przecinkiem "
         "(np. 1 234 567,89). Kwota wolna od podatku musi być kwotą od 0 do 9\u00a0999\u00a0999,99\u00a0zł."},
    };
    ASSERT_NE(otworz(), nullptr);
    PoleSkaliPodatkowej& skala = *edytor->poleSkali();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        edytor->WypelnijPola(); // the stored row again
        for (const auto& [pole, tekst] : p.wpisy) {
            wpisz(pole(skala), tekst);
            EXPECT_EQ(pole(skala)->linia()->text().toStdString(), tekst) << "what is typed stays as typed";
            // Leaving the field shows an amount in the field's form; a text that is none stays.
            emit pole(skala)->linia()->editingFinished();
            if (!pole(skala)->poprawna()) {
                EXPECT_EQ(pole(skala)->linia()->text().toStdString(), tekst);
            }
        }
        {
            testy::SkryptowanyRozmowca r;
            r.oczekujNiepowodzenia(p.komunikat);
            EXPECT_FALSE(edytor->zapisz());
            EXPECT_TRUE(r.wszystkiePokazane());
        }
        przetworz();
        ASSERT_FALSE(edytor.isNull()) << "the editor stays open with what was typed";
        EXPECT_EQ(wierszRoku(2024), przed) << "every column as before";
    }

    // A rate typed right is stored as typed.
    edytor->WypelnijPola();
    wpisz(skala.poleStawki(1), "13");
    testy::SkryptowanyRozmowca r;
    EXPECT_TRUE(edytor->zapisz());
    przetworz();
    Wiersz po = przed;
    po["STAWKA1"] = 13;
    EXPECT_EQ(wierszRoku(2024), po);
}

// Whatever a check may miss: a row the table refuses half-way through its write keeps
// nothing of the write, in files and on the server.
TEST_P(ZapisSkali, AWriteTheTableRefusesHalfWayStoresNothingOfTheRow)
{
    class EdycjaPozaKolumne : public EdycjaRoku {
    public:
        void ZapiszZmiany() override
        {
            WorkSpace->ustawPole("STAWKA1", Wartosc(13.0));
            WorkSpace->ustawPole("ULGA_POD", Wartosc(99999999.0));
        }
    };
    struct Zapisuje : Rozmowca {
        Zapisuje() { ustawRozmowce(this); }
        ~Zapisuje() override { ustawRozmowce(nullptr); }
        Odpowiedz pokaz(const Komunikat& k) override
        {
            pokazane.push_back(k);
            return {};
        }
        std::vector<Komunikat> pokazane;
    } komunikaty;
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    ASSERT_GT(OTWORZZBIOR("ROK"), 0);
    auto z = std::make_shared<ZbiorObszaru>(SELECT());
    QPointer<EdycjaPozaKolumne> e = new EdycjaPozaKolumne;
    e->init("Edycja skali podatkowej", z, static_cast<long>(z->numerRekordu()), nullptr, false);
    EXPECT_FALSE(e->zapisz());
    ASSERT_EQ(komunikaty.pokazane.size(), 1u);
    EXPECT_EQ(static_cast<int>(komunikaty.pokazane[0].rodzaj), static_cast<int>(RodzajKomunikatu::Niepowodzenie));
    EXPECT_NE(komunikaty.pokazane[0].tekst.find("ULGA_POD"), std::string::npos) << komunikaty.pokazane[0].tekst;
    ZAMKNIJZBIOR();
    EXPECT_EQ(wierszRoku(2024), przed);
    ASSERT_FALSE(e.isNull());
    e->destroy();
    przetworz();
}

// A number the column cannot take, written past every check of the window, is told by the label
// of the field that holds it, never by the column's name, in files and on the server alike.
TEST_P(ZapisSkali, ANumberTheColumnRefusesIsToldByTheLabelOfItsField)
{
    class EdycjaBezSprawdzenia : public EdycjaRoku {
    public:
        bool PolaWypelnione() override { return true; }
        void ZapiszZmiany() override
        {
            WorkSpace->ustawPole("STAWKA1", Wartosc(13.0));
            WorkSpace->ustawPole("ULGA_POD", poleSkali()->poleUlgi()->pobierzDana());
        }
    };
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    ASSERT_GT(OTWORZZBIOR("ROK"), 0);
    auto z = std::make_shared<ZbiorObszaru>(SELECT());
    QPointer<EdycjaBezSprawdzenia> e = new EdycjaBezSprawdzenia;
    e->init("Edycja skali podatkowej", z, static_cast<long>(z->numerRekordu()), nullptr, false);
    wpisz(e->poleSkali()->poleUlgi(), "99999999");
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Pole „Kwota wolna od podatku” zawiera liczbę, której nie można w nim zapisać: mieści "
                               "najwyżej 7 cyfr przed przecinkiem.");
        EXPECT_FALSE(e->zapisz());
        EXPECT_TRUE(r.wszystkiePokazane());
    }
    ZAMKNIJZBIOR();
    EXPECT_EQ(wierszRoku(2024), przed);
    ASSERT_FALSE(e.isNull());
    e->destroy();
    przetworz();
}

// Round after round, two or three programs on one data root open the scale of a year that has
// no row yet (forked, released together): the year gets one row. JX_DOPISANIE_RUNDY sets the
// rounds (150 by default).
TEST_P(ZapisSkali, ProgramsMissingTheYearsRowAtOnceAddItOnce)
{
    const char* t = std::getenv("JX_DOPISANIE_RUNDY");
    const int rundy = t != nullptr && std::atoi(t) > 0 ? std::atoi(t) : 150;
    SekcjaSieciowa::ustawKatalog(korzen.korzen.string());
    struct Po {
        ~Po() { SekcjaSieciowa::ustawKatalog(""); }
    } po;
    for (int r = 0; r < rundy; ++r) {
        const int rok = 1800 + r;
        EXPECT_EQ(testy::programyRazem(2 + r % 2,
                                       [rok] {
                                           if (!WejscieRoku::wierszRoku(Wartosc(rok)))
                                               throw std::runtime_error("brak wiersza roku");
                                       }),
                  "")
            << "runda " << r;
    }
    std::map<int, int> wierszy;
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("ROK"));
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
            ++wierszy[static_cast<int>(o.pole("ROK_KS").jakoLiczba())];
    }
    EXPECT_EQ(wierszy.size(), static_cast<std::size_t>(rundy) + 1);
    for (const auto& [rok, ile] : wierszy)
        EXPECT_EQ(ile, 1) << rok;
    EXPECT_EQ(wierszRoku(2024), przed);
}

INSTANTIATE_TEST_SUITE_P(Formy, ZapisSkali, ::testing::Values(Forma::Pliki, Forma::Serwer), testy::nazwaFormy);

} // namespace testy_zapis_skali
