// The start's completion of the tax scale over a year row that a lump-sum company made with
// its own rates, in files and on the SQL server: the completion fills what is empty and
// leaves the company's rates, and so the columns its booking accounts point at, as they were.

#include "EdycjaStawekRyczaltu.h"
#include "FormaDanych.h"
#include "Indeksowanie.h"
#include "Katalog.h"
#include "KorzenDanych.h"
#include "Pliki.h"
#include "PrzenoszenieKont.h"
#include "SkalaPodatkowa.h"
#include "SkryptowanyRozmowca.h"
#include "Zbiory.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace testy_uzupelnianie_skali {

using namespace jx;
using jx::testy::Forma;
namespace fs = std::filesystem;

namespace {

using Stawki = std::vector<double>; // STAWKAR1..9 then SUMAR1..9

class UzupelnianieSkali : public testy::KorzenDanych, public ::testing::WithParamInterface<Forma> {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        FORMA_WYMAGA_SERWERA(GetParam());
        fs::create_directories(korzen / "Tabele");
        fs::create_directories(korzen / "2024");
        ASSERT_TRUE(XDLCREATE((korzen / "Tabele" / "ROK").string(), "ROK"));
        ASSERT_TRUE(XDLCREATE((korzen / "2024" / "KONTA").string(), "KONTA"));
        ASSERT_GT(OTWORZZBIOR("KONTA"), 0);
        for (int i = 0; i < static_cast<int>(kontaPrzed.size()); ++i) {
            ASSERT_TRUE(RECAPPEND());
            biezacyObszar().ustawPole("ROK", Wartosc(2024));
            biezacyObszar().ustawPole("KONTO", Wartosc(100 + i));
            biezacyObszar().ustawPole("KSIEGA", Wartosc(kontaPrzed[static_cast<std::size_t>(i)]));
        }
        RECUNLOCK();
        ZAMKNIJZBIOR();
        // The company a move's marker proves.
        ASSERT_TRUE(XDLCREATE((korzen / "2024" / "FIRMA").string(), "FIRMA"));
        ASSERT_GT(OTWORZZBIOR("FIRMA"), 0);
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("NIP", Wartosc("1234563218"));
        RECUNLOCK();
        ZAMKNIJZBIOR();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = dynamic_cast<OknoEdycji*>(w)) e->destroy();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forma.zakoncz();
        KorzenDanych::TearDown();
    }

    static Stawki ryczalt()
    {
        Stawki s;
        KontekstZbioru k;
        if (!k.otworz("ROK")) return s;
        for (const char* rodzaj : {"STAWKAR", "SUMAR"})
            for (int d = 1; d <= 9; ++d)
                s.push_back(biezacyObszar().pole(rodzaj + std::to_string(d)).jakoLiczba());
        return s;
    }
    static std::map<std::string, double> skala()
    {
        std::map<std::string, double> s;
        KontekstZbioru k;
        if (!k.otworz("ROK")) return s;
        for (const char* kolumna : {"PROG_POD1", "STAWKA1", "STAWKA2", "ULGA_POD", "ILOSC_PR"})
            s[kolumna] = biezacyObszar().pole(kolumna).jakoLiczba();
        return s;
    }
    static std::vector<int> konta()
    {
        std::vector<int> v;
        KontekstZbioru k;
        if (!k.otworz("KONTA")) return v;
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
            v.push_back(static_cast<int>(o.pole("KSIEGA").jakoLiczba()));
        return v;
    }

    const std::vector<int> kontaPrzed{1, 2, 3, 5, 1};
    testy::FormaDanych forma{GetParam()};
};

} // namespace

TEST_P(UzupelnianieSkali, TheCompletionKeepsALumpSumCompanysOwnRatesAndFillsOnlyWhatIsEmpty)
{
    using K = EdycjaStawekRyczaltu::Kolumna;
    struct Przypadek {
        const char* opis;
        bool edytor;        // the row made by the lump-sum rate editor with the rates below
        std::vector<K> typ; // the rates saved there
        Stawki po;          // the lump-sum columns after the completion
    };
    const Stawki wlasne = {8.5, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Stawki wbudowane = {17, 15, 14, 12.5, 12, 10, 8.5, 5.5, 3, 0, 0, 0, 0, 0, 0, 0, 0, 9};
    const Przypadek przypadki[] = {
        {"the company's own rates 8.5 % and 3 %", true, {{"STAWKAR", 1, 8.5}, {"STAWKAR", 2, 3}}, wlasne},
        {"a row with no lump-sum rate takes the year's", false, {}, wbudowane},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        PULAZBIOROW().zamknijWszystkie();
        // A fresh ROK: the row of 2024 holds only its year until it is saved.
        forma.zakoncz();
        fs::remove(sciezkaTabeli("ROK"));
        ASSERT_TRUE(XDLCREATE((korzen / "Tabele" / "ROK").string(), "ROK"));
        if (!p.edytor) {
            ASSERT_GT(OTWORZZBIOR("ROK"), 0);
            ASSERT_TRUE(RECAPPEND());
            biezacyObszar().ustawPole("ROK_KS", Wartosc(2024));
            RECUNLOCK();
            ZAMKNIJZBIOR();
        }
        forma.przeniesNaSerwer({"ROK", "KONTA"});
        if (p.edytor) {
            testy::SkryptowanyRozmowca r; // nothing moves: the row held no rates before
            const auto wejscie = StawkiRyczaltu::nowe();
            ASSERT_TRUE(wejscie && wejscie->oOknoEdycji);
            EdycjaStawekRyczaltu& e = *wejscie->oOknoEdycji;
            e.Typ = p.typ;
            e.aktualizuj();
            ASSERT_TRUE(e.zapisz());
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(ryczalt(), p.po);
        }

        testy::SkryptowanyRozmowca r; // the completion tells nothing
        std::make_unique<Indeksowanie>()->UzupelnianieSkaliPodatkowej();

        EXPECT_EQ(ryczalt(), p.po) << "rates and totals";
        EXPECT_EQ(konta(), kontaPrzed) << "the accounts' columns";
        const std::map<std::string, double> pelna = {
            {"PROG_POD1", 120000}, {"STAWKA1", 12}, {"STAWKA2", 32}, {"ULGA_POD", 30000}, {"ILOSC_PR", -1}};
        EXPECT_EQ(skala(), pelna) << "the empty scale is filled";
    }
}

// A start after a save of the lump-sum rates was stopped once the year's row had the new
// rates, before the accounts moved: the start's maintenance run moves them.
TEST_P(UzupelnianieSkali, TheStartFinishesAMoveOfTheAccountsCutShort)
{
    const PrzenoszenieKont::Stawki stare{8.5, 17, 3}, nowe{17, 8.5, 3};
    ASSERT_GT(OTWORZZBIOR("ROK"), 0);
    ASSERT_TRUE(RECAPPEND());
    biezacyObszar().ustawPole("ROK_KS", Wartosc(2024));
    for (int k = 1; k <= 3; ++k)
        biezacyObszar().ustawPole("STAWKAR" + std::to_string(k), Wartosc(nowe[static_cast<std::size_t>(k - 1)]));
    RECUNLOCK();
    ZAMKNIJZBIOR();
    forma.przeniesNaSerwer({"ROK", "KONTA"});
    const auto plan = PrzenoszenieKont::zaplanuj(sciezkaTabeli("KONTA"), 2024, 2024, stare, nowe);
    ASSERT_EQ(plan.konta.size(), 3u);
    ASSERT_TRUE(zapiszPlikCaly(PrzenoszenieKont::plikZnacznika(), PrzenoszenieKont::tekstZnacznika(plan)));

    struct Zapisuje : Rozmowca {
        Zapisuje() { ustawRozmowce(this); }
        ~Zapisuje() override { ustawRozmowce(nullptr); }
        Odpowiedz pokaz(const Komunikat& k) override
        {
            teksty.push_back(k.tekst);
            return {true, false, false};
        }
        std::vector<std::string> teksty;
    } komunikaty;
    Indeksowanie::nowe({}, {}, {}, true);

    EXPECT_FALSE(fs::exists(PrzenoszenieKont::plikZnacznika()));
    EXPECT_EQ(konta(), (std::vector<int>{2, 1, 3, 5, 2}));
    EXPECT_NE(std::find(komunikaty.teksty.begin(), komunikaty.teksty.end(),
                        "Dokończono przerwane przenoszenie kont księgowych po zmianie stawek ryczałtu roku 2024. "
                        "Liczba przeniesionych kont: 3. Proszę sprawdzić ustawienia kont księgowych."),
              komunikaty.teksty.end());
}

INSTANTIATE_TEST_SUITE_P(Formy, UzupelnianieSkali, ::testing::Values(Forma::Pliki, Forma::Serwer), testy::nazwaFormy);

} // namespace testy_uzupelnianie_skali
