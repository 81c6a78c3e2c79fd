// The owner editor's ZUS side over a temporary data root with the contribution table the
// program installs: the base entry dialog and its title codes, the recomputation of the
// table on the editor's choices, the handlers of the ZUS tab and the previous year's revenue.

#include "DpiScale.h"
#include "EdycjaWspolnikow.h"

#include "Druki.h"
#include "EwidencjaPrzychodow.h"
#include "Firma.h"
#include "GrupaZakladek.h"
#include "Katalog.h"
#include "Napis.h"
#include "OknoNormalne.h"
#include "OtwieranieZbiorow.h"
#include "PlanWspolnikow.h"
#include "PoleDaty.h"
#include "PoleTekstowe.h"
#include "PoleWyboruMiesiaca.h"
#include "PoleZaznaczenia.h"
#include "PoleZlotowki.h"
#include "PoleZwijane.h"
#include "PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika.h"
#include "PrzegladarkaZUSWspolnika.h"
#include "PrzyciskMiesiecy.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "Tekst.h"
#include "Uklad.h"
#include "WspolnicyTestowe.h"
#include "WyborZListy.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"
#include "years/Wspolnik.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testy_skladki_wspolnika {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;

class SkladkiWspolnika : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        korzen = tmp.path().toStdString() + "/";
        QDir().mkpath(QString::fromStdString(korzen + "2024"));
        QDir().mkpath(QString::fromStdString(korzen + "Tabele"));
        Z::ustaw("KatalogKorzenia", korzen);
        Z::ustaw("KatalogDanych", korzen + "2024/");
        Z::ustaw("RokKsiegowy", 2024);
        Z::ustaw("MiesiacKsiegowy", 11);
        auto f = std::make_shared<Firma>();
        f->IloscWspolnikow = f->IloscOsobFizycznych = 1;
        f->ustawPole("FORMA_PRAW", Wartosc("F"));
        Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
        ASSERT_TRUE(XDLCREATE(korzen + "2024/WSPOLNIK", "WSPOLNIK"));
        // The year's company row, where the business start date and suspended months belong.
        ASSERT_TRUE(XDLCREATE(korzen + "2024/FIRMA", "FIRMA"));
        ASSERT_GT(OTWORZZBIOR("FIRMA"), 0);
        ASSERT_TRUE(RECAPPEND());
        RECUNLOCK();
        ZAMKNIJZBIOR();
        ASSERT_NO_FATAL_FAILURE(testy::stawkiWbudowane(korzen));
        zainstalujOtwieranieTabel();
        EdycjaWspolnikow::zapomnijKlase();
    }
    void TearDown() override
    {
        if (e) e->destroy();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = dynamic_cast<OknoNormalne*>(w)) o->destroy();
        testy::przetworzZdarzenia();
        ustawOtwieraczZbiorow({});
        PULAZBIOROW().zamknijWszystkie();
        Z::wyczysc();
    }

    // The sole owner's saved row; the editor opened on it.
    EdycjaWspolnikow& otworz(const std::string& kodTytulu = "051000", const std::string& zus = "",
                             const std::vector<std::pair<std::string, Wartosc>>& inne = {})
    {
        EXPECT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        auto& o = biezacyObszar();
        o.dopisz();
        o.ustawPole("NAZWISKO", Wartosc("Kowalska"));
        o.ustawPole("IMIE", Wartosc("Anna"));
        o.ustawPole("PESEL", Wartosc("80010112344"));
        o.ustawPole("KOD_T_UB", Wartosc(kodTytulu));
        o.ustawPole("ZUS_WSP", Wartosc(zus));
        for (int m = 1; m <= 12; ++m)
            o.ustawPole("UDZIAL" + STRZERO(m, 2), Wartosc(100.0));
        for (const auto& [kolumna, wartosc] : inne)
            o.ustawPole(kolumna, wartosc);
        o.zapisz();
        const long numer = static_cast<long>(o.numerRekordu());
        o.odblokujRekordy();
        ZAMKNIJZBIOR();
        e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
        EXPECT_TRUE(e);
        kod = pole<PoleEdycyjne>(157, [&] { return new PoleTekstowe(e->drawingArea(), {0, 0}, {60, 20}, 6); });
        if (kod->pobierzDana().jakoTekst().empty()) kod->ustawDana(Wartosc(kodTytulu));
        return *e;
    }

    // The field of a slot of the ZUS tab: the form's own, or one put there for the test
    // where the form has none.
    template <class T, class F> T* pole(int slot, F utworz)
    {
        if (e->Pole[static_cast<std::size_t>(slot)] == nullptr) {
            T* p = utworz();
            p->create();
            e->Pole.ustaw(static_cast<std::size_t>(slot), p);
        }
        auto* p = dynamic_cast<T*>(e->Pole[static_cast<std::size_t>(slot)]);
        EXPECT_NE(p, nullptr) << "slot " << slot;
        return p;
    }
    PoleZaznaczenia* zaznaczenie(int slot)
    {
        return pole<PoleZaznaczenia>(slot, [&] { return new PoleZaznaczenia(e->drawingArea(), {0, 0}, ""); });
    }
    PrzyciskMiesiecy* miesiace(int slot)
    {
        return pole<PrzyciskMiesiecy>(slot, [&] { return new PrzyciskMiesiecy(e->drawingArea(), {0, 0}); });
    }

    ZusWspolnika tabela() const
    {
        ZusWspolnika z;
        z.fromArray(Wartosc(e->aTabelaZUS));
        return z;
    }

    // The base entry dialog that MenuWprowadzZUS opened.
    OknoModalne* dialog() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = dynamic_cast<OknoModalne*>(w);
                o != nullptr && o->isVisible() && o->title().starts_with("Wprowadzanie podstawy"))
                return o;
        return nullptr;
    }

    QTemporaryDir tmp;
    std::string korzen;
    QPointer<EdycjaWspolnikow> e;
    PoleEdycyjne* kod = nullptr;
};

// The framework's field classes carry no meta-object of their own, so they are told apart
// by their type.
template <class T> std::vector<T*> dzieci(QWidget* okno)
{
    std::vector<T*> w;
    for (QWidget* d : okno->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(d)) w.push_back(t);
    return w;
}

PrzyciskZIkona* przyciskSkladek(QWidget* okno, const std::string& etykieta)
{
    for (auto* p : dzieci<PrzyciskZIkona>(okno))
        if (p->caption() == etykieta) return p;
    return nullptr;
}

PoleWyboruMiesiaca* poleMiesiaca(QWidget* okno)
{
    const auto w = dzieci<PoleWyboruMiesiaca>(okno);
    return w.size() == 1 ? w.front() : nullptr;
}

PoleZwijane* poleWariantu(QWidget* okno)
{
    for (auto* z : dzieci<PoleZwijane>(okno))
        if (dynamic_cast<PoleWyboruMiesiaca*>(z) == nullptr) return z;
    return nullptr;
}

} // namespace

TEST(WariantyPodstawyZUS, ItemsOfTheYearAndTheTitleCodes)
{
    auto teksty = [](int rok) {
        std::vector<std::string> w;
        for (const auto& [k, t] : EdycjaWspolnikow::wariantyPodstawyZUS(rok))
            w.push_back(k + "=" + t);
        return w;
    };
    const std::string brak = " =Brak", s = "S=Najniższa podstawa ubezpieczenia społecznego", m = "M=Mały ZUS",
                      mp = "M+=Mały ZUS plus", u = "U=Ulga na start",
                      p = "P=Ubezpieczenie społeczne na warunkach preferencyjnych", w = "W=Osoba współpracująca";
    EXPECT_EQ(teksty(2019), (std::vector<std::string>{brak, s, m, u, p}));
    EXPECT_EQ(teksty(2020), (std::vector<std::string>{brak, s, mp, u, p}));
    EXPECT_EQ(teksty(2022), (std::vector<std::string>{brak, s, mp, u, p}));
    EXPECT_EQ(teksty(2023), (std::vector<std::string>{brak, s, mp, u, p, w}));

    struct Przypadek {
        const char *kod, *wariant;
    };
    for (const auto& [k, wariant] :
         {Przypadek{"051000", "S"}, Przypadek{"051100", "W"}, Przypadek{"054000", "U"}, Przypadek{"057010", "P"},
          Przypadek{"059000", "M+"}, Przypadek{"012000", "S"}, Przypadek{"", "S"}})
        EXPECT_EQ(EdycjaWspolnikow::wariantKoduTytulu(k), wariant) << k;
    for (const auto& [wariant, poczatek] :
         {Przypadek{" ", "0510"}, Przypadek{"S", "0510"}, Przypadek{"M", "0510"}, Przypadek{"M+", "0590"},
          Przypadek{"U", "0540"}, Przypadek{"P", "0570"}, Przypadek{"W", "0511"}, Przypadek{"X", "0510"}})
        EXPECT_EQ(EdycjaWspolnikow::poczatekKoduTytulu(wariant), poczatek) << wariant;
}

// WprowadzZUS fills the table from the month with the variant's base, recomputes it and
// sets the variant's title code keeping the code's last two digits.
TEST_F(SkladkiWspolnika, BaseEntryFillsTheTableAndSetsTheTitleCode)
{
    struct Przypadek {
        const char* kodPrzed;
        const char* wariant;
        const char* kodPo;
        std::optional<double> podstawaMarca;
    };
    const Przypadek przypadki[] = {
        {"057010", "S", "051010", 4694.40},      {"051000", "M+", "059000", std::nullopt},
        {"059000", "W", "051100", 4694.40},      {"", "U", "054000", std::nullopt},
        {"051010", "M", "051010", std::nullopt}, {"051000", "P", "057000", 1272.60},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.kodPrzed) + " " + p.wariant);
        otworz(p.kodPrzed);
        kod->ustawDana(Wartosc(p.kodPrzed));
        e->WprowadzZUS(3, p.wariant, true, false);
        EXPECT_EQ(ALLTRIM(kod->pobierzDana().jakoTekst()), p.kodPo);
        const ZusWspolnika z = tabela();
        EXPECT_EQ(z.miesiace[1].wariant, "") << "February is before the first month filled";
        EXPECT_EQ(z.miesiace[2].wariant, p.wariant);
        EXPECT_EQ(z.miesiace[2].podstawa, p.podstawaMarca);
        EXPECT_TRUE(e->SaZmiany());
        e->destroy();
        testy::przetworzZdarzenia();
    }
}

TEST_F(SkladkiWspolnika, BaseEntryTakesTheStartDateTheSuspensionAndComputesTheContributions)
{
    otworz();
    auto* start = pole<PoleDaty>(158, [&] { return new PoleDaty(e->drawingArea(), {0, 0}); });
    start->ustawDana(Wartosc(Data(2024, 3, 16)));
    zaznaczenie(331)->ustawDana(Wartosc(true));
    miesiace(332)->ustawDana(Wartosc(std::string("NNNNNTNNNNNN")));

    e->WprowadzZUS(1, "S", true, false);

    const ZusWspolnika z = tabela();
    EXPECT_FALSE(z.miesiace[1].podstawa) << "before the start";
    EXPECT_EQ(z.miesiace[2].podstawa, 2503.68) << "16 days: the base over 30, times 16";
    EXPECT_DOUBLE_EQ(z.miesiace[2].emerytalna, 488.72);
    EXPECT_DOUBLE_EQ(z.miesiace[2].funduszPracy, 61.34) << "the whole month's base is above the minimum wage";
    EXPECT_FALSE(z.miesiace[5].podstawa) << "suspended";
    EXPECT_EQ(z.miesiace[6].podstawa, 4694.40);
    EXPECT_DOUBLE_EQ(z.miesiace[6].emerytalna, 916.35);
    EXPECT_DOUBLE_EQ(z.miesiace[6].rentowa, 375.55);
    EXPECT_DOUBLE_EQ(z.miesiace[6].chorobowa, 115.01);
    EXPECT_DOUBLE_EQ(z.miesiace[6].wypadkowa, 78.40);
    EXPECT_DOUBLE_EQ(z.miesiace[6].funduszPracy, 115.01);
    const auto& wywolanie = ZusWspolnika::wypelnienia().back();
    EXPECT_EQ(wywolanie.zawieszona, "NNNNNTNNNNNN");
    EXPECT_EQ(wywolanie.pesel, "80010112344");
    EXPECT_EQ(wywolanie.dataRozpoczecia, Data(2024, 3, 16));

    // Saved, the table is the row's.
    {
        testy::SkryptowanyRozmowca r;
        ASSERT_TRUE(e->zapisz());
    }
    testy::przetworzZdarzenia();
    ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
    biezacyObszar().naPoczatek();
    ZusWspolnika zapisany;
    zapisany.fromXML(biezacyObszar().pole("ZUS_WSP").jakoTekst());
    ZAMKNIJZBIOR();
    EXPECT_EQ(zapisany.miesiace, z.miesiace);
}

TEST_F(SkladkiWspolnika, BaseEntryDialogByYear)
{
    struct Przypadek {
        int rok;
        std::string tytul;
        int wysokosc;
        bool zdrowotne;
    };
    const Przypadek przypadki[] = {
        {2021, "Wprowadzanie podstawy ubezpieczenia społecznego oraz zdrowotnego", 160, true},
        {2022, "Wprowadzanie podstawy ubezpieczenia społecznego", 130, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.rok);
        Z::ustaw("RokKsiegowy", p.rok);
        otworz("059000");
        ASSERT_NE(e->oPrzyciskWprowadzZUS, nullptr);
        e->oPrzyciskWprowadzZUS->nacisnij(); // "Wprowadź podstawę" on the ZUS tab
        OknoModalne* d = dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->title(), p.tytul);
        // As wide as drawn, or wider where the title needs more room.
        EXPECT_EQ(d->drawingAreaCurrentSize().szerokosc,
                  std::max(540, DpiScale::DeScale(OknoNormalne::szerokoscTytulu(p.tytul))));
        EXPECT_EQ(d->drawingAreaCurrentSize().wysokosc, p.wysokosc);
        const auto pola = dzieci<PoleZaznaczenia>(d);
        ASSERT_EQ(pola.size(), p.zdrowotne ? 2u : 1u);
        for (auto* z : pola)
            EXPECT_TRUE(z->pobierzDana().jakoLogiczna());
        PoleZwijane* wariant = poleWariantu(d);
        ASSERT_NE(wariant, nullptr);
        EXPECT_EQ(wariant->pobierzZawartosc(), "Mały ZUS plus") << "read back from the title code";
        EXPECT_NE(przyciskSkladek(d, "OK"), nullptr);
        przyciskSkladek(d, "Anuluj")->nacisnij();
        testy::przetworzZdarzenia();
        EXPECT_EQ(dialog(), nullptr);
        e->destroy();
        testy::przetworzZdarzenia();
    }
}

TEST_F(SkladkiWspolnika, BaseEntryDialogSicknessBoxOkAndCancel)
{
    otworz("051100");
    const ZusWspolnika przed = tabela();
    e->MenuWprowadzZUS();
    OknoModalne* d = dialog();
    ASSERT_NE(d, nullptr);
    PoleZwijane* wariant = poleWariantu(d);
    PoleWyboruMiesiaca* miesiac = poleMiesiaca(d);
    ASSERT_NE(wariant, nullptr);
    ASSERT_NE(miesiac, nullptr);
    EXPECT_EQ(miesiac->pobierzDana().jakoLiczba(), 1);
    EXPECT_EQ(wariant->pobierzZawartosc(), "Osoba współpracująca");
    ASSERT_EQ(dzieci<PoleZaznaczenia>(d).size(), 1u);
    auto* chorobowe = dzieci<PoleZaznaczenia>(d).front();

    wybierz(*wariant, "Brak");
    EXPECT_FALSE(chorobowe->isEnabled());
    EXPECT_FALSE(chorobowe->pobierzDana().jakoLogiczna());
    wybierz(*wariant, "Ulga na start");
    EXPECT_TRUE(chorobowe->isEnabled());
    EXPECT_FALSE(chorobowe->pobierzDana().jakoLogiczna()) << "enabled again, still unticked";

    przyciskSkladek(d, "Anuluj")->nacisnij();
    testy::przetworzZdarzenia();
    EXPECT_EQ(tabela().miesiace, przed.miesiace);
    EXPECT_EQ(ALLTRIM(kod->pobierzDana().jakoTekst()), "051100");

    e->MenuWprowadzZUS();
    d = dialog();
    ASSERT_NE(d, nullptr);
    miesiac = poleMiesiaca(d);
    wariant = poleWariantu(d);
    ASSERT_NE(miesiac, nullptr);
    ASSERT_NE(wariant, nullptr);
    miesiac->ustawDana(Wartosc(4));
    wybierz(*wariant, "Ubezpieczenie społeczne na warunkach preferencyjnych");
    dzieci<PoleZaznaczenia>(d).front()->ustawDana(Wartosc(false));
    przyciskSkladek(d, "OK")->nacisnij();
    testy::przetworzZdarzenia();
    EXPECT_EQ(dialog(), nullptr);
    const ZusWspolnika po = tabela();
    EXPECT_FALSE(po.miesiace[2].podstawa);
    EXPECT_EQ(po.miesiace[3].podstawa, 1272.60);
    EXPECT_FALSE(po.miesiace[3].chorobowe);
    EXPECT_DOUBLE_EQ(po.miesiace[3].chorobowa, 0);
    EXPECT_EQ(po.miesiace[6].podstawa, 1290.00);
    EXPECT_EQ(ALLTRIM(kod->pobierzDana().jakoTekst()), "057000");
}

// The partner field of a co-operating person shows exactly while the title code is one.
TEST_F(SkladkiWspolnika, TitleCodeShowsThePartnerOfACoOperatingPerson)
{
    otworz();
    auto* wspolnik = pole<PoleEdycyjne>(338, [&] { return new PoleTekstowe(e->drawingArea(), {0, 0}, {100, 20}); });
    e->show();
    kod->ustawDana(Wartosc("051100"));
    e->zmianaKoduTytuluUbezpieczenia();
    EXPECT_FALSE(wspolnik->isHidden());
    EXPECT_TRUE(wspolnik->isEnabled());
    wspolnik->ustawDana(Wartosc("80010112345"));
    kod->ustawDana(Wartosc("051000"));
    e->zmianaKoduTytuluUbezpieczenia();
    EXPECT_TRUE(wspolnik->isHidden());
    EXPECT_FALSE(wspolnik->isEnabled());
    EXPECT_EQ(ALLTRIM(wspolnik->pobierzDana().jakoTekst()), "");
    kod->ustawDana(Wartosc(""));
    e->zmianaKoduTytuluUbezpieczenia();
    EXPECT_TRUE(wspolnik->isHidden());
}

// The holidays box marks the accounting month and shows its two fields; unticked, it
// forgets the month and the sickness choice. Each toggle recomputes the table.
TEST_F(SkladkiWspolnika, ContributionHolidaysBox)
{
    otworz();
    e->WprowadzZUS(1, "S", true, false);
    auto* wakacje = zaznaczenie(333);
    auto* miesiac = miesiace(334);
    auto* chorobowe = pole<PoleZwijane>(335, [&] {
        auto* p = new PoleZwijane(e->drawingArea(), {0, 0}, {100, 200});
        p->addItem("automatycznie", Wartosc(" "));
        p->addItem("zwolnienie z ub. chorobowego", Wartosc("T"));
        p->addItem("brak zwolnienia z ub. chorobowego", Wartosc("N"));
        return p;
    });
    e->show();

    wakacje->pole()->click(); // the user ticks the box
    EXPECT_EQ(miesiac->pobierzDana("T", " "), "          T ") << "November, the accounting month";
    EXPECT_FALSE(miesiac->isHidden());
    EXPECT_FALSE(chorobowe->isHidden());
    EXPECT_EQ(e->wakacjeZUS(), "          T ");
    EXPECT_DOUBLE_EQ(tabela().miesiace[10].emerytalna, 0) << "recomputed: no pension contribution in November";
    EXPECT_DOUBLE_EQ(tabela().miesiace[10].chorobowa, 0) << "insured against sickness in October";
    chorobowe->ustawDana(Wartosc("N"));
    e->odswiezZUS();
    EXPECT_EQ(e->wakacjeZUSzwolnienieZchorobowego(), "          N ");
    EXPECT_DOUBLE_EQ(tabela().miesiace[10].chorobowa, 115.01);

    wakacje->pole()->click();
    EXPECT_EQ(miesiac->pobierzDana("T", " "), std::string(12, ' '));
    EXPECT_EQ(chorobowe->pobierzDana().jakoTekst(), " ");
    EXPECT_TRUE(miesiac->isHidden());
    EXPECT_TRUE(chorobowe->isHidden());
    EXPECT_DOUBLE_EQ(tabela().miesiace[10].emerytalna, 916.35) << "recomputed";
}

// Ticking the automatic health box warns and raises the health contribution to the minimum's,
// the base typed kept as typed; unticking says nothing and the table goes back to the typed base. The calculator's own
// setting of the box is left as it was.
TEST_F(SkladkiWspolnika, AutomaticHealthBox)
{
    otworz();
    e->obliczZUSWspolnika();
    auto* automatycznie = zaznaczenie(314);
    (*e->aTabelaZUS)[0].tablica()->at(ZusWspolnika::PODSTAWA_ZDROWOTNA) = Wartosc(1000.00);
    const Wartosc wlasny = e->kalkulatorZUS().wyslij("nieObliczajZdrowotnego", {});
    {
        testy::SkryptowanyRozmowca r;
        r.oczekuj(RodzajKomunikatu::PowiadomienieZMozliwosciaUkrycia, testy::OSTRZEZENIE_AUTOMATYCZNEJ_ZDROWOTNEJ);
        automatycznie->pole()->click(); // the user ticks the box
    }
    EXPECT_EQ(tabela().miesiace[0].podstawaZdrowotna, 1000.00) << "the income typed stays";
    EXPECT_DOUBLE_EQ(tabela().miesiace[0].zdrowotna, 314.10) << "January 2024 keeps 2023's minimum";
    EXPECT_DOUBLE_EQ(tabela().miesiace[1].zdrowotna, 381.78);
    EXPECT_EQ(e->kalkulatorZUS().wyslij("nieObliczajZdrowotnego", {}).typ(), wlasny.typ());
    EXPECT_EQ(e->kalkulatorZUS().wyslij("nieObliczajZdrowotnego", {}).blok(), wlasny.blok());

    (*e->aTabelaZUS)[0].tablica()->at(ZusWspolnika::PODSTAWA_ZDROWOTNA) = Wartosc(1000.00);
    {
        testy::SkryptowanyRozmowca r; // nothing is said
        automatycznie->pole()->click();
    }
    // Unticked, a base below the minimum still pays the minimum's contribution, kept as typed.
    EXPECT_EQ(tabela().miesiace[0].podstawaZdrowotna, 1000.00);
    EXPECT_DOUBLE_EQ(tabela().miesiace[0].zdrowotna, 314.10);
    (*e->aTabelaZUS)[0].tablica()->at(ZusWspolnika::PODSTAWA_ZDROWOTNA) = Wartosc(5000.00);
    e->oPrzegladarkaZUS->przelicz();
    EXPECT_EQ(tabela().miesiace[0].podstawaZdrowotna, 5000.00);
    EXPECT_DOUBLE_EQ(tabela().miesiace[0].zdrowotna, 450.00);
}

// odswiezZUS without a calculator does nothing; a change of the start date recomputes.
TEST_F(SkladkiWspolnika, StartDateRecomputesTheTable)
{
    otworz();
    auto* start = pole<PoleDaty>(158, [&] { return new PoleDaty(e->drawingArea(), {0, 0}); });
    e->WprowadzZUS(1, "S", true, false);
    ASSERT_DOUBLE_EQ(tabela().miesiace[0].emerytalna, 916.35);
    // The months before a later start pay nothing, not even the minimum health contribution.
    auto* automatycznie = zaznaczenie(314);
    automatycznie->ustawDana(Wartosc(true));
    start->ustawDana(Wartosc(Data(2024, 5, 1)));
    ASSERT_EQ(e->dataRozpoczeciaDzialalnosci(), Data(2024, 5, 1));
    e->zmianaDatyRozpoczeciaDzialalnosci();
    EXPECT_DOUBLE_EQ(tabela().miesiace[3].zdrowotna, 0) << "April, before the start";
    EXPECT_DOUBLE_EQ(tabela().miesiace[3].emerytalna, 0) << "April, before the start";
    EXPECT_EQ(tabela().miesiace[3].podstawa, 4694.40) << "the base stays as entered";
    EXPECT_DOUBLE_EQ(tabela().miesiace[4].zdrowotna, 381.78);
    EXPECT_DOUBLE_EQ(tabela().miesiace[4].emerytalna, 916.35);
}

TEST_F(SkladkiWspolnika, PreviousYearsRevenueWithoutThatYearLeavesTheAmount)
{
    otworz();
    auto* przychod = pole<PoleZlotowki>(309, [&] { return new PoleZlotowki(e->drawingArea(), {0, 0}, {100, 20}); });
    przychod->ustawDana(Wartosc(1234.56));
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie można obliczyć kwoty przychodu za rok 2023. Brak wprowadzonych danych.");
        e->pobierzPrzychodZPoprzedniegoRoku();
    }
    EXPECT_DOUBLE_EQ(przychod->pobierzDana().jakoLiczba(), 1234.56);
}

// The lump-sum revenue of the previous year less the social contributions of the partner paid
// in that year: booked into the tax book, or else deducted.
TEST_F(SkladkiWspolnika, PreviousYearsRevenueLessTheSocialContributions)
{
    EwidencjaPrzychodow::zarejestrujKlase();
    QDir().mkpath(QString::fromStdString(korzen + "2023"));
    ASSERT_TRUE(XDLCREATE(korzen + "2023/FIRMA", "FIRMA"));
    ASSERT_TRUE(XDLCREATE(korzen + "2023/DZIENNIK", "DZIENNIK"));
    ASSERT_TRUE(XDLCREATE(korzen + "2023/WSPOLNIK", "WSPOLNIK"));
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("FIRMA", {}, 2023));
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("RYCZALT", Wartosc(true));
        RECUNLOCK();
    }
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("DZIENNIK", {}, 2023));
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("ROK", Wartosc(2023));
        biezacyObszar().ustawPole("KSIEGA", Wartosc(1));
        biezacyObszar().ustawPole("MIES_KS", Wartosc(5));
        biezacyObszar().ustawPole("DZIEN", Wartosc(10));
        biezacyObszar().ustawPole("K_7", Wartosc(50000.00));
        RECUNLOCK();
    }
    struct Przypadek {
        const char* opis;
        std::optional<bool> pkpir; // the 2023 row books the contributions into the tax book; none: no row
        double emerytalna;         // a month's, the other contributions none
        double przychod;
        const char* zdanie;
        bool wTymSamym = false; // paid in their own month: December's in 2023 too
    };
    // Paid in the next month, 2023's December is paid in 2024 and January to November's count.
    const Przypadek przypadki[] = {
        {"booked into the tax book", true, 1000.00, 39000.00,
         " Od przychodu zostały odjęte składki społeczne w wysokości 11 000,00 zł"},
        {"deducted", false, 1000.00, 39000.00,
         " Od przychodu zostały odjęte składki społeczne w wysokości 11 000,00 zł"},
        {"deducted, paid in their month", false, 1000.00, 38000.00,
         " Od przychodu zostały odjęte składki społeczne w wysokości 12 000,00 zł", true},
        {"more than the revenue", true, 5000.00, 0.00,
         " Od przychodu zostały odjęte składki społeczne w wysokości 55 000,00 zł"},
        {"no contributions", {}, 0, 50000.00, ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        {
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz("WSPOLNIK", {}, 2023));
            for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin())
                USUNREKORD();
            if (p.pkpir) {
                ZusWspolnika z;
                z.nRok = 2023;
                for (auto& m : z.miesiace)
                    m.emerytalna = p.emerytalna;
                ASSERT_TRUE(RECAPPEND());
                biezacyObszar().ustawPole("PESEL", Wartosc("80010112344"));
                biezacyObszar().ustawPole("PKPIR", Wartosc(*p.pkpir));
                biezacyObszar().ustawPole("SKLADKI", Wartosc(p.wTymSamym));
                biezacyObszar().ustawPole("ZUS_WSP", Wartosc(z.toXML()));
                RECUNLOCK();
            }
        }
        otworz();
        auto* przychod = pole<PoleZlotowki>(309, [&] { return new PoleZlotowki(e->drawingArea(), {0, 0}, {100, 20}); });
        {
            testy::SkryptowanyRozmowca r;
            r.oczekujPowiadomienia("Kwota przychodu została obliczona tylko i wyłącznie w oparciu o dane z programu i "
                                   "może nie być prawidłową kwotą." +
                                   std::string(p.zdanie) + "\r\n\r\nProszę zweryfikować kwotę.");
            e->pobierzPrzychodZPoprzedniegoRoku();
        }
        EXPECT_DOUBLE_EQ(przychod->pobierzDana().jakoLiczba(), p.przychod);
        e->destroy();
        testy::przetworzZdarzenia();
    }
}

// Loading shows the stored table recomputed, the ZUS tab recomputes it again when it comes
// to the front, and a health base typed in the browser gives the month's health
// contribution.
TEST_F(SkladkiWspolnika, TheTabRecomputesAndTheBrowserTakesAHealthBase)
{
    ZusWspolnika zapisany;
    zapisany.nRok = 2024;
    zapisany.miesiace[4].wariant = "S";
    zapisany.miesiace[4].podstawa = 4694.40; // stored without its contributions
    otworz("051000", zapisany.toXML());
    ASSERT_NE(e->oPrzegladarkaZUS, nullptr);
    ASSERT_NE(e->oGrupaZakladek, nullptr);
    EXPECT_DOUBLE_EQ(tabela().miesiace[4].emerytalna, 916.35) << "recomputed as it loads";

    e->oGrupaZakladek->TabActivate(3);
    EXPECT_DOUBLE_EQ(tabela().miesiace[4].emerytalna, 916.35);
    EXPECT_DOUBLE_EQ(tabela().miesiace[4].funduszPracy, 115.01);
    EXPECT_EQ(e->oPrzegladarkaZUS->getArray(), e->aTabelaZUS) << "one table";

    EXPECT_TRUE(
        e->oPrzegladarkaZUS->zmienKomorke(6, PrzegladarkaZUSWspolnika::K_PODSTAWA_ZDROWOTNA, Wartosc("5 000,00")));
    EXPECT_EQ(tabela().miesiace[5].podstawaZdrowotna, 5000.00);
    EXPECT_DOUBLE_EQ(tabela().miesiace[5].zdrowotna, 450.00);
    EXPECT_NE(e->oPrzegladarkaZUS->tekst(6, PrzegladarkaZUSWspolnika::K_ZDROWOTNA).find("450"), std::string::npos);
    EXPECT_TRUE(e->SaZmiany());
}

// The return form picked on the income-tax tab reaches the calculator at once: the flat
// rate's health contribution is 4.9% of the health base.
TEST_F(SkladkiWspolnika, TheReturnFormPickedRecomputesTheHealthContribution)
{
    otworz();
    auto* forma = dynamic_cast<PoleZwijane*>(e->Pole[88]);
    ASSERT_NE(forma, nullptr) << "a company with the tax book has the return form";
    wybierz(*forma, "PIT-5");
    e->oGrupaZakladek->TabActivate(3);
    ASSERT_TRUE(e->oPrzegladarkaZUS->zmienKomorke(6, PrzegladarkaZUSWspolnika::K_PODSTAWA_ZDROWOTNA, Wartosc(10000.0)));
    EXPECT_DOUBLE_EQ(tabela().miesiace[5].zdrowotna, 900.00);
    wybierz(*forma, "PIT-5L");
    EXPECT_DOUBLE_EQ(tabela().miesiace[5].zdrowotna, 490.00);
}

// A lump-sum partner with the automatic health box: the previous year's revenue on the form,
// while its box is ticked, chooses the health base; without it the lowest base applies.
TEST_F(SkladkiWspolnika, LumpSumHealthFollowsThePreviousYearsRevenueOnTheForm)
{
    auto f = std::make_shared<Firma>();
    f->IloscWspolnikow = f->IloscOsobFizycznych = 1;
    f->ustawPole("FORMA_PRAW", Wartosc("F"));
    f->ustawPole("RYCZALT", Wartosc(true));
    Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
    otworz();
    auto* zPrzychodu = dynamic_cast<PoleZaznaczenia*>(e->Pole[308]);
    auto* przychod = e->Pole[309];
    auto* automatycznie = dynamic_cast<PoleZaznaczenia*>(e->Pole[314]);
    ASSERT_NE(zPrzychodu, nullptr);
    ASSERT_NE(przychod, nullptr);
    ASSERT_NE(automatycznie, nullptr);
    {
        testy::SkryptowanyRozmowca r;
        r.oczekuj(RodzajKomunikatu::PowiadomienieZMozliwosciaUkrycia, testy::OSTRZEZENIE_AUTOMATYCZNEJ_ZDROWOTNEJ);
        automatycznie->pole()->click();
    }
    EXPECT_DOUBLE_EQ(tabela().miesiace[5].zdrowotna, 419.46) << "the revenue unknown: the lowest base";
    zPrzychodu->pole()->click();
    przychod->ustawDana(Wartosc(150000.0));
    e->odswiezZUS();
    EXPECT_EQ(tabela().miesiace[5].podstawaZdrowotna, 7767.85);
    EXPECT_DOUBLE_EQ(tabela().miesiace[5].zdrowotna, 699.11);
    // January takes its own year's amounts, as ZUS gives them from 1 January: 100% of 2023's
    // fourth-quarter wage, 7 767,85 zł, 9% = 699,11 zł.
    EXPECT_EQ(tabela().miesiace[0].podstawaZdrowotna, 7767.85);
    EXPECT_DOUBLE_EQ(tabela().miesiace[0].zdrowotna, 699.11) << "January takes its own year's amounts";
}

// Without the previous year's revenue chosen, the editor's ZUS page takes each month's lump-sum
// health base from the year's revenue from 1 January as the register holds it: 70 000 zl booked
// in March, so from March the base is 100 % of 7 767,85 zl (699,11 zl), January and February
// 60 % of it (419,46 zl).
TEST_F(SkladkiWspolnika, LumpSumHealthFollowsTheYearsRevenueOnTheZusPage)
{
    ASSERT_TRUE(XDLCREATE(korzen + "2024/DZIENNIK", "DZIENNIK"));
    ASSERT_GT(OTWORZZBIOR("DZIENNIK"), 0);
    ASSERT_TRUE(RECAPPEND());
    biezacyObszar().ustawPole("ROK", Wartosc(2024));
    biezacyObszar().ustawPole("MIES_KS", Wartosc(3));
    biezacyObszar().ustawPole("KSIEGA", Wartosc(1));
    biezacyObszar().ustawPole("K_7", Wartosc(70000.0));
    RECUNLOCK();
    ZAMKNIJZBIOR();
    auto f = std::make_shared<Firma>();
    f->IloscWspolnikow = f->IloscOsobFizycznych = 1;
    f->ustawPole("FORMA_PRAW", Wartosc("F"));
    f->ustawPole("RYCZALT", Wartosc(true));
    Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
    otworz();
    auto* zPrzychodu = dynamic_cast<PoleZaznaczenia*>(e->Pole[308]);
    auto* automatycznie = dynamic_cast<PoleZaznaczenia*>(e->Pole[314]);
    ASSERT_NE(zPrzychodu, nullptr);
    ASSERT_NE(automatycznie, nullptr);
    {
        testy::SkryptowanyRozmowca r;
        r.oczekuj(RodzajKomunikatu::PowiadomienieZMozliwosciaUkrycia, testy::OSTRZEZENIE_AUTOMATYCZNEJ_ZDROWOTNEJ);
        automatycznie->pole()->click();
    }
    ASSERT_FALSE(zPrzychodu->pobierzDana().jakoLogiczna());
    EXPECT_DOUBLE_EQ(tabela().miesiace[0].zdrowotna, 419.46);
    EXPECT_DOUBLE_EQ(tabela().miesiace[1].zdrowotna, 419.46);
    EXPECT_EQ(tabela().miesiace[2].podstawaZdrowotna, 7767.85);
    EXPECT_DOUBLE_EQ(tabela().miesiace[2].zdrowotna, 699.11);
    EXPECT_DOUBLE_EQ(tabela().miesiace[5].zdrowotna, 699.11);
}

// Another health calculation chosen for a month in the "Składka zdrowotna" window
// recomputes that month at once: the table the save writes holds the flat rate's 4.9%,
// not the 9% computed under the previous choice.
TEST_F(SkladkiWspolnika, TheHealthChoiceOfAMonthRecomputesTheTable)
{
    otworz();
    auto* forma = dynamic_cast<PoleZwijane*>(e->Pole[88]);
    ASSERT_NE(forma, nullptr);
    wybierz(*forma, "PIT-5");
    e->oGrupaZakladek->TabActivate(3);
    ASSERT_TRUE(e->oPrzegladarkaZUS->zmienKomorke(6, PrzegladarkaZUSWspolnika::K_PODSTAWA_ZDROWOTNA, Wartosc(10000.0)));
    ASSERT_DOUBLE_EQ(tabela().miesiace[5].zdrowotna, 900.00);

    ASSERT_NE(e->oPrzyciskUbezpieczenieZdrowotne, nullptr);
    e->oPrzyciskUbezpieczenieZdrowotne->nacisnij();
    PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika* siatka = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            for (QTableView* v : w->findChildren<QTableView*>())
                if (auto* s = dynamic_cast<PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika*>(v)) siatka = s;
    ASSERT_NE(siatka, nullptr);
    auto komorka = siatka->otworzKomorke(6, 2);
    ASSERT_TRUE(komorka);
    ASSERT_TRUE(komorka->wybierz(3)); // code 2, the flat rate
    EXPECT_EQ(tabela().miesiace[5].zdrowotneLicz, 2);
    EXPECT_DOUBLE_EQ(tabela().miesiace[5].zdrowotna, 490.00);
    EXPECT_NE(e->oPrzegladarkaZUS->tekst(6, PrzegladarkaZUSWspolnika::K_ZDROWOTNA).find("490"), std::string::npos)
        << "the browser shows the recomputed month";
    EXPECT_DOUBLE_EQ(tabela().miesiace[4].zdrowotna, 0.00) << "the other months as they were";

    ASSERT_TRUE(komorka->wybierz(1)); // back to the main form of taxation
    EXPECT_DOUBLE_EQ(tabela().miesiace[5].zdrowotna, 900.00);
}

// A table the program set for the flat tax, stored, and the company gone over to the lump sum
// since: the editor shows every month recomputed by the lump sum's tier (60 % of 7 767,85 zl,
// 419,46 zl), and that recomputation, the program's own, is no change of the user's: "Anuluj"
// asks nothing.
TEST_F(SkladkiWspolnika, ATableTheProgramRecomputesAtOpeningIsNoChangeOfTheUsers)
{
    otworz("051000", "", {{"PIT5L", Wartosc(2)}});
    e->WprowadzZUS(1, "S", true, false);
    auto* automatycznie = dynamic_cast<PoleZaznaczenia*>(e->Pole[314]);
    ASSERT_NE(automatycznie, nullptr);
    {
        testy::SkryptowanyRozmowca r;
        r.oczekuj(RodzajKomunikatu::PowiadomienieZMozliwosciaUkrycia, testy::OSTRZEZENIE_AUTOMATYCZNEJ_ZDROWOTNEJ);
        automatycznie->pole()->click();
    }
    ASSERT_DOUBLE_EQ(tabela().miesiace[5].zdrowotna, 381.78) << "the flat tax's minimum, 9 % of 4 242 zl";
    ASSERT_TRUE(e->zapisz());
    if (e) e->destroy();
    testy::przetworzZdarzenia();

    auto f = std::make_shared<Firma>();
    f->IloscWspolnikow = f->IloscOsobFizycznych = 1;
    f->ustawPole("FORMA_PRAW", Wartosc("F"));
    f->ustawPole("RYCZALT", Wartosc(true));
    Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
    e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, 1);
    ASSERT_TRUE(e);
    EXPECT_DOUBLE_EQ(tabela().miesiace[5].zdrowotna, 419.46);
    EXPECT_FALSE(e->SaZmiany()) << "as loaded";
    e->oGrupaZakladek->TabActivate(3);
    EXPECT_FALSE(e->SaZmiany()) << "the ZUS tab brought to the front";
    ASSERT_TRUE(e->oPrzegladarkaZUS->zmienKomorke(6, PrzegladarkaZUSWspolnika::K_PODSTAWA_ZDROWOTNA, Wartosc(9000.0)));
    EXPECT_TRUE(e->SaZmiany()) << "a base the user typed";
}

// A stored row that paid by the previous year's revenue: once its box is unticked on the
// form, the recomputation takes the lowest base, not the revenue the row still holds.
TEST_F(SkladkiWspolnika, AnUntickedRevenueBoxWinsOverTheStoredRevenue)
{
    auto f = std::make_shared<Firma>();
    f->IloscWspolnikow = f->IloscOsobFizycznych = 1;
    f->ustawPole("FORMA_PRAW", Wartosc("F"));
    f->ustawPole("RYCZALT", Wartosc(true));
    Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
    otworz("051000", "", {{"DRA_NPPZR", Wartosc(true)}, {"DRA_PPR", Wartosc(150000.0)}});
    auto* zPrzychodu = dynamic_cast<PoleZaznaczenia*>(e->Pole[308]);
    auto* automatycznie = dynamic_cast<PoleZaznaczenia*>(e->Pole[314]);
    ASSERT_NE(zPrzychodu, nullptr);
    ASSERT_NE(automatycznie, nullptr);
    ASSERT_TRUE(zPrzychodu->pobierzDana().jakoLogiczna());
    e->odswiezZUS();
    EXPECT_DOUBLE_EQ(tabela().miesiace[5].zdrowotna, 0.00) << "health left to the user";
    zPrzychodu->pole()->click();
    ASSERT_FALSE(zPrzychodu->pobierzDana().jakoLogiczna());
    // The automatic health raises the month to the minimum of the form's state.
    {
        testy::SkryptowanyRozmowca r;
        r.oczekuj(RodzajKomunikatu::PowiadomienieZMozliwosciaUkrycia, testy::OSTRZEZENIE_AUTOMATYCZNEJ_ZDROWOTNEJ);
        automatycznie->pole()->click();
    }
    EXPECT_DOUBLE_EQ(tabela().miesiace[5].zdrowotna, 419.46) << "no revenue: the lowest base";
}

// Ticking the suspension marks the months from the accounting month current at that
// moment, not the one of the form's opening.
TEST_F(SkladkiWspolnika, TheSuspensionStartsAtTheCurrentAccountingMonth)
{
    otworz();
    auto* zawieszona = dynamic_cast<PoleZaznaczenia*>(e->Pole[331]);
    auto* miesiace = e->Pole.jako<PrzyciskMiesiecy>(332);
    ASSERT_NE(zawieszona, nullptr);
    ASSERT_NE(miesiace, nullptr);
    Z::ustaw("MiesiacKsiegowy", 4);
    zawieszona->pole()->click();
    EXPECT_EQ(miesiace->pobierzDana("T", "N"), "NNNTTTTTTTTT");
    EXPECT_FALSE(miesiace->isHidden());
}

// The partners list's print of a partner's sheet computes the table the editor shows for the
// row, from everything the row holds: a man past 60 (no Labour Fund) on the flat-rate return
// form (health 4,9%), sick for the whole of March and on contribution holidays in June with
// sickness exempt too. The full base of 2024, 4 694,40 zł: pension 19,52% = 916,35,
// disability 8% = 375,55, sickness 2,45% = 115,01, accident 1,67% = 78,40; health 4,9% of the
// typed 10 000 zł = 490,00 (9% would be 900,00).
TEST_F(SkladkiWspolnika, TheListsPrintComputesTheEditorsTable)
{
    ZusWspolnika zapisana;
    zapisana.nRok = 2024;
    for (auto& m : zapisana.miesiace) {
        m.wariant = "S";
        m.podstawa = 4694.40;
        m.chorobowe = true;
        m.podstawaZdrowotna = 10000.00;
    }
    const std::string okresy =
        podstawy::Wspolnik::okresyZwolnieniaDoXML({{"L4", Data(2024, 3, 1), Data(2024, 3, 31), 0}});
    otworz("051000", zapisana.toXML(),
           {{"PESEL", Wartosc("60010112358")},
            {"PIT5L", Wartosc(2)},
            {"OKR_ZWOL", Wartosc(okresy)},
            {"WAKACJEZUS", Wartosc("     T      ")},
            {"WAKACJE_CH", Wartosc("     T      ")}});
    const ZusWspolnika edytor = tabela();
    struct Miesiac {
        int miesiac;
        double emerytalna, rentowa, chorobowa, wypadkowa, fp, zdrowotna;
    };
    const Miesiac oczekiwane[] = {
        {1, 916.35, 375.55, 115.01, 78.40, 0, 490.00},
        {3, 0, 0, 0, 0, 0, 490.00}, // sick the whole month
        {6, 0, 0, 0, 0, 0, 490.00}, // holidays, sickness exempt
        {12, 916.35, 375.55, 115.01, 78.40, 0, 490.00},
    };
    for (const auto& o : oczekiwane) {
        SCOPED_TRACE(o.miesiac);
        const auto& m = edytor.miesiace[static_cast<std::size_t>(o.miesiac - 1)];
        EXPECT_DOUBLE_EQ(m.emerytalna, o.emerytalna);
        EXPECT_DOUBLE_EQ(m.rentowa, o.rentowa);
        EXPECT_DOUBLE_EQ(m.chorobowa, o.chorobowa);
        EXPECT_DOUBLE_EQ(m.wypadkowa, o.wypadkowa);
        EXPECT_DOUBLE_EQ(m.funduszPracy, o.fp);
        EXPECT_DOUBLE_EQ(m.zdrowotna, o.zdrowotna);
    }

    // "Drukuj dane wspólnika" of the list hands the printing library the same table.
    Wartosc wydrukowana;
    RejestrKlas::instancja().metodaKlasy("Druki", "DrukujWspolnika", [&wydrukowana](Argumenty a) {
        wydrukowana = a.size() > 1 ? a[1] : Wartosc();
        return Wartosc();
    });
    {
        QPointer<PlanWspolnikow> plan = PlanWspolnikow::nowe();
        ASSERT_TRUE(plan);
        plan->Drukuj(2);
        plan->destroy();
    }
    RejestrKlas::instancja().usun("Druki");
    ZusWspolnika zListy;
    zListy.fromArray(wydrukowana);
    EXPECT_EQ(zListy.miesiace, edytor.miesiace);

    // The recomputation of every partner (after the year's carry-over) stores that table too.
    ZusWspolnika::przeliczWszystko();
    ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
    biezacyObszar().naPoczatek();
    ZusWspolnika zapisany;
    zapisany.fromXML(biezacyObszar().pole("ZUS_WSP").jakoTekst());
    ZAMKNIJZBIOR();
    EXPECT_EQ(zapisany.miesiace, edytor.miesiace);
}

// 2027 opened by the new-year wizard before the program holds its contribution rates: the
// lowest base stays empty, no contribution is shown as 0,00 zł, and the editor and the
// printed sheet name the months.
TEST_F(SkladkiWspolnika, AYearWithoutRatesSaysSoAndShowsNoAmounts)
{
    const char* const BRAK =
        "Brak stawek składek ZUS za miesiące: 01.2027-12.2027. Składki tych miesięcy nie zostały obliczone.";
    const std::string katalog = korzen + "2027/";
    QDir().mkpath(QString::fromStdString(katalog));
    ASSERT_TRUE(XDLCREATE(katalog + "WSPOLNIK", "WSPOLNIK"));
    ASSERT_TRUE(XDLCREATE(katalog + "FIRMA", "FIRMA"));
    Z::ustaw("KatalogDanych", katalog);
    Z::ustaw("RokKsiegowy", 2027);
    ZusWspolnika zapisana;
    zapisana.nRok = 2027;
    zapisana.miesiace[0].wariant = "M";
    zapisana.miesiace[0].podstawa = 5123.45;
    otworz("051000", zapisana.toXML());
    EXPECT_EQ(e->brakStawek(), BRAK) << "as the row opens";
    ASSERT_NE(e->oNapisBrakuStawek, nullptr);
    EXPECT_FALSE(e->oNapisBrakuStawek->isHidden());

    e->WprowadzZUS(1, "S", true, false); // "Wprowadź podstawę", the lowest base
    const ZusWspolnika z = tabela();
    for (const auto& m : z.miesiace) {
        EXPECT_FALSE(m.podstawa);
        EXPECT_TRUE(m.bezStawek);
    }
    const Tablica& styczen = *(*e->aTabelaZUS)[0].tablica();
    EXPECT_TRUE(styczen[ZusWspolnika::EMERYTALNA].jestNil());
    EXPECT_TRUE(styczen[ZusWspolnika::ZDROWOTNA].jestNil());
    EXPECT_EQ(e->brakStawek(), BRAK);

    // The list prints the stored row: its typed base, no amount for a contribution, the words.
    Druki::zarejestrujKlase();
    {
        testy::PrzechwyconeWydruki wydruki;
        testy::SkryptowanyRozmowca r;
        QPointer<PlanWspolnikow> plan = PlanWspolnikow::nowe();
        ASSERT_TRUE(plan);
        plan->Drukuj(2);
        plan->destroy();
        ASSERT_EQ(wydruki.otwarte.size(), 1u);
        const QString tekst = QString::fromStdString(testy::tekstPdf(wydruki.otwarte.front())).simplified();
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(BRAK))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains("5 123,45")) << tekst.toStdString();
        EXPECT_FALSE(tekst.contains("0,00")) << tekst.toStdString();
    }
    RejestrKlas::instancja().usun("Druki");

    // Once the rates are there the words go and the browser takes its row back.
    ASSERT_GT(OTWORZZBIOR("WSPLAC"), 0);
    for (int m = 1; m <= 12; ++m) {
        ASSERT_TRUE(RECAPPEND());
        for (const auto& [kolumna, wartosc] : std::vector<std::pair<const char*, double>>{{"ROK", 2027},
                                                                                          {"MIESIAC", m},
                                                                                          {"PODSTAWA_S", 6000.0},
                                                                                          {"EMERYTALNE", 19.52},
                                                                                          {"RENTOWE", 8.0},
                                                                                          {"CHOROBOWE", 2.45},
                                                                                          {"WYPADKOWE", 1.67},
                                                                                          {"FP", 2.45},
                                                                                          {"ZDROWOTNE", 9.0}})
            biezacyObszar().ustawPole(kolumna, Wartosc(wartosc));
        RECUNLOCK();
    }
    ZAMKNIJZBIOR();
    const int wysokosc = Uklad::rozmiar(e->oPrzegladarkaZUS).wysokosc;
    e->WprowadzZUS(1, "S", true, false);
    EXPECT_DOUBLE_EQ(tabela().miesiace[0].emerytalna, 1171.20);
    EXPECT_EQ(e->brakStawek(), "");
    EXPECT_TRUE(e->oNapisBrakuStawek->isHidden());
    EXPECT_EQ(Uklad::rozmiar(e->oPrzegladarkaZUS).wysokosc, wysokosc + 22);
}

// The share of another activity or of the rental shows whole with its six decimals and its
// "%": the field is wide enough for "100,000000", so "0,000000 %" is never scrolled to
// "000000 %".
TEST_F(SkladkiWspolnika, SharesOfOtherActivitiesShowWhole)
{
    otworz("051000", "", {{"D1UDZ01", Wartosc(100.0)}, {"D2UDZ12", Wartosc(12.5)}});
    e->show();
    for (int slot : {178, 189, 242, 253, 140, 151}) {
        SCOPED_TRACE(slot);
        auto* p = dynamic_cast<PoleZlotowki*>(e->Pole[static_cast<std::size_t>(slot)]);
        ASSERT_NE(p, nullptr);
        const QLineEdit* linia = p->linia();
        // The frame and the text margins of the line take a few pixels on each side.
        EXPECT_GE(linia->width() - 8, linia->fontMetrics().horizontalAdvance(QStringLiteral("100,000000")))
            << linia->text().toStdString();
    }
    EXPECT_EQ(dynamic_cast<PoleZlotowki*>(e->Pole[178])->linia()->text().toStdString(), "100,000000");
    EXPECT_EQ(dynamic_cast<PoleZlotowki*>(e->Pole[253])->linia()->text().toStdString(), "12,500000");
}

} // namespace testy_skladki_wspolnika
