// The payroll rates window on both storage modes: the program's own figures stand read-only
// (but the company's accident rate), a year the program does not hold is typed in month by
// month, each value checked by its range, a damaged stored value is told whenever it is
// shown; the DRA of the typed year is then computed from what was typed.
#include "PlanWspolczynnikowPlac.h"

#include "FormaDanych.h"
#include "Katalog.h"
#include "Kedu.h"
#include "Liczby.h"
#include "NazwyPol.h"
#include "OknoEdycji.h"
#include "OknoNormalne.h"
#include "PoleLiczby.h"
#include "PomocTabel.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace testy_stawki_plac {

using namespace jx;
using Z = ZmiennePubliczne;
using P = PlanWspolczynnikowPlac;

namespace {

constexpr const char* PESEL = "80010112345";

// The typed figures of January 2027, in the order of the window's columns.
const std::vector<const char*> STYCZEN_2027{"6 000,00", "1 500,00", "7 000,00", "9 500,00", "5 000,00",
                                            "300 000,00", "15 000,00", "19,52", "8,00", "2,45",
                                            "1,67", "2,45", "0,10", "9,00"};

class StawkiNaObuFormach : public ::testing::TestWithParam<testy::Forma> {
protected:
    void SetUp() override
    {
        FORMA_WYMAGA_SERWERA(GetParam());
        korzen = katalog.korzen.string() + "/";
        std::filesystem::create_directories(korzen + "Tabele");
        ASSERT_TRUE(XDLCREATE(korzen + "Tabele/WSPLAC", "WSPLAC"));
        ASSERT_NO_FATAL_FAILURE(testy::dopiszWierszeKatalogu("WSPLAC", "WSPLAC"));
        const std::string folder = korzen + "2027/";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(XDLCREATE(folder + "WSPOLNIK", "WSPOLNIK"));
        {
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz("WSPOLNIK", {}, 2027));
            ASSERT_TRUE(RECAPPEND());
            biezacyObszar().ustawPole("NAZWISKO", Wartosc("Kowalski"));
            biezacyObszar().ustawPole("IMIE", Wartosc("Jan"));
            biezacyObszar().ustawPole("PESEL", Wartosc(PESEL));
            RECUNLOCK();
        }
        PULAZBIOROW().zamknijWszystkie();
        forma.przeniesNaSerwer({"WSPLAC", "WSPOLNIK"});
        Z::ustaw("RokKsiegowy", 2027);
        Z::ustaw("KatalogDanych", folder);
    }

    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        forma.zakoncz();
        for (const char* nazwa : {"RokKsiegowy", "KatalogDanych", "KatalogKorzenia"})
            Z::usun(nazwa);
    }

    // The owner's January 2027 DRA, from the table computed for the full-base variant and saved.
    std::pair<DeklaracjaKedu::Ubezpieczony, std::string> dra() const
    {
        ZusWspolnika z;
        z.nRok = 2027;
        z.fromArray(z.oblicz(z.wypelnijPodstawePelna(z.toArray(), 1, "S", false, false, Data(), Data(), "", PESEL)));
        KontekstZbioru k;
        EXPECT_TRUE(k.otworz("WSPOLNIK", {}, 2027));
        ObszarRoboczy& o = biezacyObszar();
        o.naPoczatek();
        EXPECT_TRUE(o.zablokujRekord());
        o.ustawPole("ZUS_WSP", Wartosc(z.toXML()));
        o.odblokujRekordy();
        std::string brak;
        const auto u = Kedu::ubezpieczonyZWiersza(1, &brak);
        return {u, brak};
    }

    testy::TymczasowyKorzen katalog{2027};
    testy::FormaDanych forma{GetParam()};
    std::string korzen;
};

OknoNormalne* oknoStawek()
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == "PlanWspolczynnikowPlac" && w->isVisible()) return static_cast<OknoNormalne*>(w);
    return nullptr;
}

void wpisz(QTableWidget& t, int miesiac, const std::vector<const char*>& wartosci)
{
    for (std::size_t i = 0; i < wartosci.size(); ++i)
        t.item(miesiac - 1, static_cast<int>(i))->setText(QString::fromUtf8(wartosci[i]));
}

} // namespace

TEST_P(StawkiNaObuFormach, AYearTypedInIsCheckedStoredAndTheDraComputesFromIt)
{
    // Before: January 2027 has no rates, and the DRA says so instead of charging 0,00 zł.
    {
        const auto [u, brak] = dra();
        EXPECT_NE(brak, "");
        EXPECT_EQ(u.emerytalna, 0);
    }

    testy::SkryptowanyRozmowca rozmowca;
    P::zarejestrujKlase();
    RejestrKlas::instancja().utworz("PlanWspolczynnikowPlac");
    OknoNormalne* okno = oknoStawek();
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(okno->title(), P::TYTUL);
    EXPECT_EQ(testy::bledyNazw(*okno), std::vector<std::string>{});
    auto* t = okno->findChild<QTableWidget*>("tabelaStawek");
    auto* rok = okno->findChild<PoleLiczby*>("poleRoku");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(rok, nullptr);
    const auto kolumna = [](const char* pole) {
        for (std::size_t i = 0; i < P::kolumny().size(); ++i)
            if (std::string(P::kolumny()[i].pole) == pole) return static_cast<int>(i);
        return -1;
    };
    const auto edytowalna = [t](int m, int k) { return (t->item(m - 1, k)->flags() & Qt::ItemIsEditable) != 0; };

    // The program's own year: its figures read-only, the company's accident rate its own.
    rok->linia()->setText("2026");
    okno->findChild<PrzyciskZIkona*>("przyciskPokaz")->nacisnij();
    EXPECT_EQ(t->item(11, kolumna("MINIMALNE"))->text().toStdString(), "4 806,00");
    EXPECT_FALSE(edytowalna(12, kolumna("MINIMALNE")));
    EXPECT_FALSE(edytowalna(1, kolumna("EMERYTALNE")));
    EXPECT_TRUE(edytowalna(1, kolumna("WYPADKOWE")));

    // A year the program does not hold: every value the user's.
    rok->linia()->setText("2027");
    okno->findChild<PrzyciskZIkona*>("przyciskPokaz")->nacisnij();
    EXPECT_TRUE(edytowalna(1, kolumna("MINIMALNE")));
    EXPECT_EQ(t->item(0, 0)->text().toStdString(), "");
    auto* zapisz = okno->findChild<PrzyciskZIkona*>("przyciskZapisz");

    struct Odmowa {
        const char* co;
        const char* pole;
        const char* wartosc;
        std::string tekst;
    };
    const Odmowa odmowy[] = {
        {"brak", "SWP", "", "Uzupełnij \"Przeciętne wynagrodzenie\" za styczeń 2027 albo zostaw cały miesiąc pusty."},
        {"słowo", "MINIMALNE", "dużo",
         "Kwota \"Minimalne wynagrodzenie\" za styczeń 2027 musi być większa od 0 i nie większa niż 9 999 999,99 zł."},
        {"zero", "PODSTAWA_S", "0",
         "Kwota \"Podstawa składek społecznych\" za styczeń 2027 musi być większa od 0 i nie większa niż 9 999 999,99 zł."},
        {"stawka 100%", "EMERYTALNE", "100",
         "Stawka \"Emerytalne\" za styczeń 2027 musi być większa od 0 i nie większa niż 99,99%."},
        {"ujemna", "FP", "-1", "Stawka \"Fundusz Pracy\" za styczeń 2027 musi być liczbą od 0 do 99,99%."},
    };
    for (const Odmowa& o : odmowy) {
        SCOPED_TRACE(o.co);
        wpisz(*t, 1, STYCZEN_2027);
        t->item(0, kolumna(o.pole))->setText(QString::fromUtf8(o.wartosc));
        rozmowca.oczekujNiepowodzenia(o.tekst);
        zapisz->nacisnij();
        EXPECT_EQ(P::wczytaj(2027)[0].zapisany, false);
    }

    // Another year over typed values: asked; "Nie" drops them.
    rok->linia()->setText("2026");
    rozmowca.oczekujPytania(OknoEdycji::TEKST_ZMIAN, false);
    okno->findChild<PrzyciskZIkona*>("przyciskPokaz")->nacisnij();
    EXPECT_FALSE(edytowalna(1, kolumna("MINIMALNE")));
    EXPECT_FALSE(P::wczytaj(2027)[0].zapisany);
    rok->linia()->setText("2027");
    okno->findChild<PrzyciskZIkona*>("przyciskPokaz")->nacisnij();

    wpisz(*t, 1, STYCZEN_2027);
    rozmowca.oczekujPowiadomienia(std::string(P::TEKST_ZAPISANO) + "2027.");
    zapisz->nacisnij();
    const P::Rok zapisany = P::wczytaj(2027);
    EXPECT_TRUE(zapisany[0].zapisany);
    EXPECT_FALSE(zapisany[1].zapisany); // a month left blank gets no row
    EXPECT_EQ(naGrosze(*zapisany[0].wartosci[static_cast<std::size_t>(kolumna("LIMIT_ROCZ"))]), 30000000);
    EXPECT_EQ(t->item(0, kolumna("PODSTAWA_S"))->text().toStdString(), "6 000,00");
    // Closing over a typed value: asked; "Tak" saves it first.
    t->item(0, kolumna("MAX_ODL_Z"))->setText("15 500,00");
    rozmowca.oczekujPytania(OknoEdycji::TEKST_ZMIAN, true);
    rozmowca.oczekujPowiadomienia(std::string(P::TEKST_ZAPISANO) + "2027.");
    okno->findChild<PrzyciskZIkona*>("przyciskZamknij")->nacisnij();
    QApplication::processEvents();
    EXPECT_EQ(oknoStawek(), nullptr);
    EXPECT_EQ(naGrosze(*P::wczytaj(2027)[0].wartosci[static_cast<std::size_t>(kolumna("MAX_ODL_Z"))]), 1550000);

    // The DRA of January 2027: 19,52% of 6 000,00 zł, 8% of it, 1,67% of it.
    const auto [u, brak] = dra();
    EXPECT_EQ(brak, "");
    EXPECT_EQ(u.emerytalna, 117120);
    EXPECT_EQ(u.rentowa, 48000);
    EXPECT_EQ(u.wypadkowa, 10020);
}

// A damaged stored value is told every time the window shows its year, and may be typed over
// even where the program's own figures stand read-only; once mended nothing is told.
TEST_P(StawkiNaObuFormach, ADamagedValueIsToldEachTimeUntilMended)
{
    if (GetParam() == testy::Forma::Serwer) GTEST_SKIP() << "a damaged number is a file's own";
    // The first row of January 2026 given bytes that are no number.
    std::uint32_t numer = 0;
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("WSPLAC"));
        ObszarRoboczy& o = biezacyObszar();
        for (o.naPoczatek(); !o.eof(); o.pomin())
            if (o.pole("ROK").liczbaLubZero() == 2026 && o.pole("MIESIAC").liczbaLubZero() == 1) {
                numer = o.numerRekordu();
                break;
            }
    }
    PULAZBIOROW().zamknijWszystkie();
    ASSERT_NE(numer, 0u);
    testy::zepsujPole(korzen + "Tabele/WSPLAC.DBF", numer, "SWP", "12x4");
    Z::ustaw("RokKsiegowy", 2026);

    testy::SkryptowanyRozmowca rozmowca;
    const P::Rok r = P::wczytaj(2026);
    const std::string odmowa = P::odmowyRoku(2026, r);
    ASSERT_NE(odmowa, "");
    EXPECT_NE(odmowa.find("SWP"), std::string::npos) << odmowa;
    for (int raz = 0; raz < 2; ++raz) {
        rozmowca.oczekujNiepowodzenia(odmowa);
        auto* okno = P::otworz();
        auto* t = okno->findChild<QTableWidget*>("tabelaStawek");
        const int swp = 3;
        EXPECT_TRUE((t->item(0, swp)->flags() & Qt::ItemIsEditable) != 0);
        EXPECT_EQ(t->item(0, swp)->text().toStdString(), "");
        if (raz == 1) {
            t->item(0, swp)->setText("9 228,64");
            rozmowca.oczekujPowiadomienia(std::string(P::TEKST_ZAPISANO) + "2026.");
            okno->findChild<PrzyciskZIkona*>("przyciskZapisz")->nacisnij();
        }
        okno->destroy();
        QApplication::processEvents();
    }
    EXPECT_EQ(P::odmowyRoku(2026, P::wczytaj(2026)), "");
    auto* okno = P::otworz(); // nothing told
    okno->destroy();
    QApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(Formy, StawkiNaObuFormach, ::testing::Values(testy::Forma::Pliki, testy::Forma::Serwer),
                         testy::nazwaFormy);

} // namespace testy_stawki_plac
