// The posting of the owner's ZUS contributions into the tax book on both storage modes: a month
// posted as an expense of the month paid in, posted again only when the user agrees and then
// over its entry, a month without rates or paid in the next year posting nothing and saying
// why, a deducting owner posting nothing; and the advance counting the booked contributions
// once (as the book's cost, not deducted again).
#include "KsiegowanieZUS.h"

#include "FormaDanych.h"
#include "InneStanowisko.h"
#include "Firma.h"
#include "NazwyPol.h"
#include "OknoNormalne.h"
#include "PrzyciskZIkona.h"
#include "FormularzePit.h"
#include "Katalog.h"
#include "Liczby.h"
#include "PomocTabel.h"
#include "RejestrKlas.h"
#include "SkladkiZaplacone.h"
#include "SkryptowanyRozmowca.h"
#include "Tekst.h"
#include "WydrukiKsiag.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

namespace testy_ksiegowanie_zus {

using namespace jx;
using Z = ZmiennePubliczne;
using K = KsiegowanieZUS;

namespace {

constexpr const char* PESEL = "80010112345";

class KsiegowanieNaObuFormach : public ::testing::TestWithParam<testy::Forma> {
protected:
    void SetUp() override
    {
        FORMA_WYMAGA_SERWERA(GetParam());
        korzen = katalog.korzen.string() + "/";
        std::filesystem::create_directories(korzen + "Tabele");
        ASSERT_TRUE(XDLCREATE(korzen + "Tabele/WSPLAC", "WSPLAC"));
        ASSERT_NO_FATAL_FAILURE(testy::dopiszWierszeKatalogu("WSPLAC", "WSPLAC"));
        {
            // March 2026 without its rates.
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz("WSPLAC"));
            ObszarRoboczy& o = biezacyObszar();
            for (o.naPoczatek(); !o.eof(); o.pomin())
                if (o.pole("ROK").liczbaLubZero() == 2026 && o.pole("MIESIAC").liczbaLubZero() == 3) ASSERT_TRUE(USUNREKORD());
        }
        // Last year's row of the same person, paying December's in December.
        std::filesystem::create_directories(korzen + "2025/");
        ASSERT_TRUE(XDLCREATE(korzen + "2025/WSPOLNIK", "WSPOLNIK"));
        {
            Z::ustaw("RokKsiegowy", 2025);
            ZusWspolnika z;
            z.nRok = 2025;
            // Stored computed, as the owner's editor saves it.
            z.fromArray(z.oblicz(z.wypelnijPodstawePelna(z.toArray(), 1, "S", false, false, Data(), Data(), "", PESEL)));
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz("WSPOLNIK", {}, 2025));
            ASSERT_TRUE(RECAPPEND());
            ObszarRoboczy& o = biezacyObszar();
            o.ustawPole("NAZWISKO", Wartosc("Kowalski"));
            o.ustawPole("IMIE", Wartosc("Jan"));
            o.ustawPole("PESEL", Wartosc(PESEL));
            o.ustawPole("ZUS_WSP", Wartosc(z.toXML()));
            o.ustawPole("PKPIR", Wartosc(true));
            o.ustawPole("SKLADKI", Wartosc(true));
            RECUNLOCK();
        }
        const std::string folder = korzen + "2026/";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(XDLCREATE(folder + "WSPOLNIK", "WSPOLNIK"));
        ASSERT_TRUE(XDLCREATE(folder + "DZIENNIK", "DZIENNIK"));
        Z::ustaw("RokKsiegowy", 2026);
        Z::ustaw("MiesiacKsiegowy", 1);
        Z::ustaw("KatalogDanych", folder);
        {
            ZusWspolnika z;
            z.nRok = 2026;
            z.fromArray(z.wypelnijPodstawePelna(z.toArray(), 1, "S", false, false, Data(), Data(), "", PESEL));
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz("WSPOLNIK", {}, 2026));
            ASSERT_TRUE(RECAPPEND());
            ObszarRoboczy& o = biezacyObszar();
            o.ustawPole("NAZWISKO", Wartosc("Kowalski"));
            o.ustawPole("IMIE", Wartosc("Jan"));
            o.ustawPole("PESEL", Wartosc(PESEL));
            o.ustawPole("ZUS_WSP", Wartosc(z.toXML()));
            o.ustawPole("PKPIR", Wartosc(true));
            o.ustawPole("SKLADKI", Wartosc(false));
            for (int m = 1; m <= 12; ++m)
                o.ustawPole(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), Wartosc(100));
            RECUNLOCK();
        }
        {
            // February's revenue of 20 000,00 zł.
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz("DZIENNIK", {}, 2026));
            ASSERT_TRUE(RECAPPEND());
            ObszarRoboczy& o = biezacyObszar();
            o.ustawPole("ROK", Wartosc(2026));
            o.ustawPole("ROK_KS", Wartosc(2026));
            o.ustawPole("MIES_KS", Wartosc(2));
            o.ustawPole("DZIEN", Wartosc(5));
            o.ustawPole("NUMER_DOK", Wartosc("FV 1/2026"));
            o.ustawPole("NAZWA_SKR", Wartosc("ODBIORCA"));
            o.ustawPole("KSIEGA", Wartosc(7));
            o.ustawPole("K_7", Wartosc(20000.0));
            RECUNLOCK();
        }
        PULAZBIOROW().zamknijWszystkie();
        forma.przeniesNaSerwer({"WSPLAC", "WSPOLNIK", "DZIENNIK"});
        K::zarejestrujKlase();
    }

    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        forma.zakoncz();
        for (const char* nazwa : {"RokKsiegowy", "MiesiacKsiegowy", "KatalogDanych", "KatalogKorzenia"})
            Z::usun(nazwa);
    }

    // Runs f with the owner's row current in WSPOLNIK, as the owners' windows call the posting.
    template <class F> auto naWierszu(F f)
    {
        KontekstZbioru k;
        EXPECT_TRUE(k.otworz("WSPOLNIK", {}, 2026));
        biezacyObszar().naPoczatek();
        return f();
    }

    void ustawWiersz(const char* pole, bool wartosc)
    {
        naWierszu([&] {
            EXPECT_TRUE(RECLOCK());
            biezacyObszar().ustawPole(pole, Wartosc(wartosc));
            RECUNLOCK();
            return 0;
        });
    }

    // The ZUS entries of the book: number, month, column 13 in grosze.
    struct Wpis {
        std::string numer;
        int miesiac;
        long long k13;
        bool operator==(const Wpis&) const = default;
    };
    std::vector<Wpis> wpisyZUS() const
    {
        std::vector<Wpis> w;
        KontekstZbioru k;
        EXPECT_TRUE(k.otworz("DZIENNIK", {}, 2026));
        ObszarRoboczy& o = biezacyObszar();
        for (o.naPoczatek(); !o.eof(); o.pomin())
            if (ALLTRIM(o.pole("NAZWA_SKR").jakoTekst()) == "ZUS")
                w.push_back({ALLTRIM(o.pole("NUMER_DOK").jakoTekst()), static_cast<int>(o.pole("MIES_KS").liczbaLubZero()),
                             naGrosze(o.pole("K_13").liczbaLubZero())});
        // In the book's order: by the month booked, then by number.
        std::sort(w.begin(), w.end(), [](const Wpis& a, const Wpis& b) {
            return std::tie(a.miesiac, a.numer) < std::tie(b.miesiac, b.numer);
        });
        return w;
    }

    // The advance's base of February as the form computes it: the book's income of each month
    // less the contributions the owner's row deducts.
    ZaliczkaPit zaliczkaLutego()
    {
        DaneZaliczki d;
        d.rok = 2026;
        d.miesiac = 2;
        for (int m = 1; m <= 12; ++m) {
            const auto s = PodatkowaKsiegaSumy(m).sumy(false);
            d.dochodKsiazki[static_cast<std::size_t>(m - 1)] = zGroszy(s[0] + s[1] - s[3] - s[4] - s[5] - s[6]);
            d.udzial[static_cast<std::size_t>(m - 1)] = 100;
        }
        d.skladkiSpoleczne = naWierszu([] { return skladkiZaplaconeWspolnika(2026); }).spoleczne;
        return obliczZaliczke(d);
    }

    testy::TymczasowyKorzen katalog{2026};
    testy::FormaDanych forma{GetParam()};
    std::string korzen;
};

// January 2026, full base 5 652,00 zł: pension 19,52% 1 103,27, disability 8% 452,16,
// accident 1,67% 94,39: 1 649,82 zł, paid in February.
constexpr long long STYCZEN = 164982;
const std::string NUMER = "DRA 01/2026 Kowalski Jan";

} // namespace

TEST_P(KsiegowanieNaObuFormach, AMonthIsPostedOnceAsTheExpenseOfTheMonthPaid)
{
    testy::SkryptowanyRozmowca rozmowca;
    // Deducted from income: nothing to post.
    ustawWiersz("PKPIR", false);
    EXPECT_EQ(naWierszu([] { return K::ksieguj(1, 1); }), K::TEKST_ODLICZANE);
    EXPECT_EQ(wpisyZUS(), std::vector<Wpis>{});
    // The advance deducts them itself: the model's base of February.
    const ZaliczkaPit odliczane = zaliczkaLutego();
    EXPECT_EQ(naGrosze(odliczane.skladkiSpoleczne), STYCZEN);
    ustawWiersz("PKPIR", true);

    EXPECT_EQ(naWierszu([] { return K::ksieguj(1, 1); }),
              "01/2026: zaksięgowano 1 649,82 zł w kolumnie 13 w miesiącu 02/2026 (dokument \"" + NUMER + "\").");
    EXPECT_EQ(wpisyZUS(), (std::vector<Wpis>{{NUMER, 2, STYCZEN}}));

    // The booked contributions come off once: as the book's cost, not deducted again.
    const ZaliczkaPit ksiegowane = zaliczkaLutego();
    EXPECT_EQ(ksiegowane.skladkiSpoleczne, 0);
    EXPECT_EQ(naGrosze(ksiegowane.dochod), 2000000 - STYCZEN);
    EXPECT_EQ(ksiegowane.podstawa, odliczane.podstawa);
    EXPECT_EQ(ksiegowane.doZaplaty, odliczane.doZaplaty);

    // Again: asked; "Nie" keeps the entry, "Tak" posts over it, never twice.
    const std::string pytanie = "Składki ZUS za 01/2026 są już zaksięgowane (dokument \"" + NUMER +
                                "\"). Czy zaksięgować je ponownie, zastępując ten dokument?";
    rozmowca.oczekujPytania(pytanie, false);
    EXPECT_EQ(naWierszu([] { return K::ksieguj(1, 1); }),
              "01/2026: nie zaksięgowano ponownie – pozostał dokument \"" + NUMER + "\".");
    rozmowca.oczekujPytania(pytanie, true);
    naWierszu([] { return K::ksieguj(1, 1); });
    EXPECT_EQ(wpisyZUS(), (std::vector<Wpis>{{NUMER, 2, STYCZEN}}));

    // March has no rates, December is paid in the next year: nothing posted, each said.
    const std::string wynik = naWierszu([] { return K::ksieguj(3, 3); });
    EXPECT_EQ(wynik.rfind("03/2026: nie zaksięgowano – brak stawek składek ZUS (tabela WSPLAC) za 03/2026", 0), 0u)
        << wynik;
    EXPECT_EQ(naWierszu([] { return K::ksieguj(12, 12); }),
              "12/2026: nie zaksięgowano – składki za grudzień płaci się w styczniu 2027 i księguje w księdze tego roku.");
    EXPECT_EQ(wpisyZUS(), (std::vector<Wpis>{{NUMER, 2, STYCZEN}}));

    // A closed period is not posted into, and not asked about.
    {
        auto u = std::make_shared<UstawieniaFirmy>();
        u->zapisz("ZAMK_DATA", Wartosc(Data(2026, 2, 28)));
        Z::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(u)));
        EXPECT_EQ(naWierszu([] { return K::ksieguj(1, 1); }),
                  "01/2026: nie zaksięgowano – okres księgowy do dnia " + DTOC(Data(2026, 2, 28)) + " jest zamknięty.");
        Z::usun("oUstawieniaFirmy");
    }

    // Paid in the same month: February's go into February.
    ustawWiersz("SKLADKI", true);
    rozmowca.oczekujPytania(pytanie, false);
    naWierszu([] { return K::ksieguj(1, 2); });
    const auto wpisy = wpisyZUS();
    ASSERT_EQ(wpisy.size(), 2u);
    EXPECT_EQ(wpisy[1].numer, "DRA 02/2026 Kowalski Jan");
    EXPECT_EQ(wpisy[1].miesiac, 2);
    EXPECT_EQ(wpisy[1].k13, STYCZEN);
}

// A month posted for the first time while another workstation holds the year's book (it is
// posting or saving there): nothing is appended and the user is told to try again; once the
// other lets go the month is posted once. The look-up and the append are one step under the
// book's lock, so two workstations posting one new month never both append it.
TEST_P(KsiegowanieNaObuFormach, AFirstPostingWaitsForNoOtherWorkstationAndAppendsOnce)
{
    if (GetParam() != testy::Forma::Pliki) GTEST_SKIP() << "another process locks the table's file";
    testy::SkryptowanyRozmowca rozmowca;
    PULAZBIOROW().zamknijWszystkie();
    {
        testy::InnyProces inne([&] {
            return PULAZBIOROW().obszar(PULAZBIOROW().otworz(korzen + "2026/DZIENNIK.DBF"))->zablokujPlik(false);
        });
        ASSERT_TRUE(inne.zajal());
        EXPECT_EQ(naWierszu([] { return K::ksieguj(1, 1); }), std::string("01/2026: nie zaksięgowano – ") + K::TEKST_BLOKADY);
        inne.zakoncz();
    }
    EXPECT_EQ(wpisyZUS(), std::vector<Wpis>{});
    // The refusal kept no lock of its own: another workstation takes the book at once.
    PULAZBIOROW().zamknijWszystkie();
    {
        testy::InnyProces inne([&] {
            return PULAZBIOROW().obszar(PULAZBIOROW().otworz(korzen + "2026/DZIENNIK.DBF"))->zablokujPlik(false);
        });
        EXPECT_TRUE(inne.zajal());
    }
    EXPECT_EQ(naWierszu([] { return K::ksieguj(1, 1); }),
              "01/2026: zaksięgowano 1 649,82 zł w kolumnie 13 w miesiącu 02/2026 (dokument \"" + NUMER + "\").");
    // And after the posting the book is free again for the others.
    PULAZBIOROW().zamknijWszystkie();
    {
        testy::InnyProces inne([&] {
            return PULAZBIOROW().obszar(PULAZBIOROW().otworz(korzen + "2026/DZIENNIK.DBF"))->zablokujPlik(false);
        });
        EXPECT_TRUE(inne.zajal());
    }
    EXPECT_EQ(wpisyZUS(), (std::vector<Wpis>{{NUMER, 2, STYCZEN}}));
}

// Last year's December, paid in January when last year's row paid in the next month, is
// January's entry of this year's book; asked about again like any month.
TEST_P(KsiegowanieNaObuFormach, LastYearsDecemberPaidInJanuaryIsPostedIntoJanuary)
{
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("WSPOLNIK", {}, 2025));
        biezacyObszar().naPoczatek();
        ASSERT_TRUE(RECLOCK());
        biezacyObszar().ustawPole("SKLADKI", Wartosc(false));
        RECUNLOCK();
    }
    testy::SkryptowanyRozmowca rozmowca;
    // December 2025, full base 5 203,80 zł: 1 015,78 + 416,30 + 86,90.
    EXPECT_EQ(naWierszu([] { return K::ksieguj(1, 1); }),
              "12/2025: zaksięgowano 1 518,98 zł w kolumnie 13 w miesiącu 01/2026 (dokument \"DRA 12/2025 Kowalski Jan\").\r\n"
              "01/2026: zaksięgowano 1 649,82 zł w kolumnie 13 w miesiącu 02/2026 (dokument \"" + NUMER + "\").");
    EXPECT_EQ(wpisyZUS(), (std::vector<Wpis>{{"DRA 12/2025 Kowalski Jan", 1, 151898}, {NUMER, 2, STYCZEN}}));
    // February alone leaves last year's December alone.
    EXPECT_EQ(naWierszu([] { return K::ksieguj(2, 2); }).rfind("02/2026: zaksięgowano", 0), 0u);
}

// The dialog the owners' windows open by the class name posts the months chosen and says what
// it did; without a partner's row it says so and opens nothing.
TEST_P(KsiegowanieNaObuFormach, TheDialogPostsTheChosenMonths)
{
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia(K::TEKST_BEZ_WSPOLNIKA);
    DBSELECTAREA(0);
    RejestrKlas::instancja().utworz("KsiegowanieZUS");
    naWierszu([&] {
        RejestrKlas::instancja().utworz("KsiegowanieZUS");
        return 0;
    });
    OknoModalne* okno = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == "KsiegowanieZUS" && w->isVisible()) okno = static_cast<OknoModalne*>(w);
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(okno->title(), K::TYTUL);
    EXPECT_EQ(testy::bledyNazw(*okno), std::vector<std::string>{});
    rozmowca.oczekujPowiadomienia("01/2026: zaksięgowano 1 649,82 zł w kolumnie 13 w miesiącu 02/2026 (dokument \"" +
                                  NUMER + "\").");
    okno->findChild<PrzyciskZIkona*>("przyciskKsieguj")->nacisnij();
    QApplication::processEvents();
    EXPECT_EQ(wpisyZUS(), (std::vector<Wpis>{{NUMER, 2, STYCZEN}}));
}

INSTANTIATE_TEST_SUITE_P(Formy, KsiegowanieNaObuFormach, ::testing::Values(testy::Forma::Pliki, testy::Forma::Serwer),
                         testy::nazwaFormy);

} // namespace testy_ksiegowanie_zus
