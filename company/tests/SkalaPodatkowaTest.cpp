#include "SkalaPodatkowa.h"

#include "EdycjaRoku.h"
#include "EdycjaStawekRyczaltu.h"
#include "GlowneOkno.h"
#include "Katalog.h"
#include "OknoNormalne.h"
#include "PomocTabel.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "Przetwarzanie.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <typeinfo>

#include <gtest/gtest.h>

namespace testy_skala_podatkowa {

using namespace jx;

namespace {

// A data root of 2024 with the table ROK (a row of 2024 when asked) and the main window
// with `okna` work windows open.
class Stanowisko {
public:
    Stanowisko(bool zWierszem, int okna) : korzen(2024)
    {
        EXPECT_TRUE(XDLCREATE((korzen.korzen / "Tabele" / "ROK").string(), "ROK"));
        if (zWierszem) {
            EXPECT_GT(OTWORZZBIOR("ROK"), 0);
            RECAPPEND();
            biezacyObszar().ustawPole("ROK_KS", Wartosc(2024));
            biezacyObszar().ustawPole("STAWKAR1", Wartosc(8.5));
            RECUNLOCK();
            ZAMKNIJZBIOR();
        }
        glowne = new GlowneOkno("MDI");
        glowne->resize(900, 700);
        glowne->create();
        glowne->show();
        for (int i = 0; i < okna; ++i) {
            auto* o = new OknoNormalne;
            o->init({300, 200}, "Okno " + std::to_string(i + 1));
            o->pokaz();
            otwarte.push_back(o);
        }
    }
    ~Stanowisko()
    {
        try {
            glowne->ZamknijOkna();
        } catch (const std::exception& b) {
            ADD_FAILURE() << typeid(b).name() << " [" << b.what() << "]";
        }
        przetworz();
        PULAZBIOROW().zamknijWszystkie();
        glowne->zakoncz();
        delete glowne;
    }

    // The ROK rows as {year, first rate}.
    std::vector<std::pair<int, double>> wiersze() const
    {
        std::vector<std::pair<int, double>> v;
        KontekstZbioru k;
        if (!k.otworz("ROK")) return v;
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
            v.emplace_back(static_cast<int>(o.pole("ROK_KS").jakoLiczba()), o.pole("STAWKAR1").jakoLiczba());
        return v;
    }

    testy::TymczasowyKorzen korzen;
    GlowneOkno* glowne = nullptr;
    std::vector<QPointer<OknoNormalne>> otwarte;
};

template <class T> T* edytor(GlowneOkno& g)
{
    for (OknoNormalne* o : g.childList())
        if (auto* e = dynamic_cast<T*>(o)) return e;
    return nullptr;
}

} // namespace

TEST(SkalaPodatkowa, EachEntryFindsOrAppendsTheYearRowAndClosesItsQueryWithTheEditor)
{
    struct Przypadek {
        const char* klasa;
        bool zWierszem;
        std::vector<std::pair<int, double>> wiersze;
    };
    const Przypadek przypadki[] = {
        {"SkalaPodatkowa", true, {{2024, 8.5}}},
        {"SkalaPodatkowa", false, {{2024, 0}}},
        {"StawkiRyczaltu", true, {{2024, 8.5}}},
        {"StawkiRyczaltu", false, {{2024, 0}}},
    };
    zarejestrujWejsciaRoku();
    for (const auto& p : przypadki) {
        const std::string opis = std::string(p.klasa) + (p.zWierszem ? " with a row" : " without a row");
        Stanowisko s(p.zWierszem, 0);
        testy::SkryptowanyRozmowca r; // nothing is asked without open windows
        for (int raz = 0; raz < 2; ++raz) {
            const ObiektPtr o = RejestrKlas::instancja().utworz(p.klasa);
            ASSERT_NE(o, nullptr) << opis;
            auto& wejscie = static_cast<WejscieRoku&>(*o);
            const int obszar = wejscie.obszarZapytania();
            ASSERT_GT(obszar, 0) << opis;
            EXPECT_EQ(biezacyObszar().pole("ROK_KS").jakoLiczba(), 2024) << opis;
            OknoEdycji* e = std::string(p.klasa) == "SkalaPodatkowa"
                                ? static_cast<OknoEdycji*>(edytor<EdycjaRoku>(*s.glowne))
                                : static_cast<OknoEdycji*>(edytor<EdycjaStawekRyczaltu>(*s.glowne));
            ASSERT_NE(e, nullptr) << opis;
            EXPECT_EQ(e->title(), std::string(p.klasa) == "SkalaPodatkowa" ? SkalaPodatkowa::TYTUL : StawkiRyczaltu::TYTUL);
            if (auto* st = dynamic_cast<StawkiRyczaltu*>(o.get())) {
                EXPECT_EQ(st->oOknoEdycji.data(), e) << opis;
            }

            e->destroy();
            przetworz();
            EXPECT_EQ(wejscie.obszarZapytania(), 0) << opis;
            EXPECT_EQ(PULAZBIOROW().obszar(obszar), nullptr) << opis << ": the query is closed";
            if (auto* st = dynamic_cast<StawkiRyczaltu*>(o.get())) {
                EXPECT_TRUE(st->oOknoEdycji.isNull()) << opis;
            }
        }
        // The editors were closed without saving: the appended row holds only its year.
        EXPECT_EQ(s.wiersze(), p.wiersze) << opis << ": a second opening appends no second row";
    }
}

TEST(SkalaPodatkowa, AnyOpenWindowIsAskedAboutAndNoLeavesWindowsAndTablesAlone)
{
    struct Przypadek {
        int okna;
        bool tak;
    };
    const Przypadek przypadki[] = {{1, false}, {2, false}, {1, true}, {2, true}};
    for (const auto& p : przypadki) {
        const std::string opis = std::to_string(p.okna) + (p.tak ? " windows, yes" : " windows, no");
        Stanowisko s(true, p.okna);
        // Two tables open: after all are closed the query may take the first area again.
        KontekstZbioru pierwszy, inny;
        ASSERT_TRUE(pierwszy.otworz("ROK"));
        ASSERT_TRUE(inny.otworz("ROK"));
        const int obszarInny = SELECT();
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(StawkiRyczaltu::PYTANIE_OKNA, p.tak);
        const auto o = StawkiRyczaltu::nowe();
        przetworz();
        if (!p.tak) {
            EXPECT_EQ(o, nullptr) << opis;
            EXPECT_EQ(s.glowne->IloscOkien(), p.okna) << opis;
            EXPECT_NE(PULAZBIOROW().obszar(obszarInny), nullptr) << opis << ": no table was closed";
            EXPECT_EQ(edytor<EdycjaStawekRyczaltu>(*s.glowne), nullptr) << opis;
            continue;
        }
        ASSERT_NE(o, nullptr) << opis;
        for (const auto& okno : s.otwarte) EXPECT_TRUE(okno.isNull()) << opis;
        EXPECT_EQ(PULAZBIOROW().obszar(obszarInny), nullptr) << opis << ": every table was closed";
        ASSERT_NE(o->oOknoEdycji, nullptr) << opis;
        EXPECT_EQ(s.glowne->IloscOkien(), 1) << opis;
        EXPECT_EQ(o->oOknoEdycji->Typ, (std::vector<EdycjaStawekRyczaltu::Kolumna>{{"STAWKAR", 1, 8.5}})) << opis;
        // The editor ends before the test's own tables go, as the query it stands on is one of them.
        o->oOknoEdycji->destroy();
        przetworz();
        EXPECT_EQ(o->obszarZapytania(), 0) << opis;
    }
}

TEST(SkalaPodatkowa, YearScaleQuestionNamesTheTaxScale)
{
    Stanowisko s(true, 1);
    testy::SkryptowanyRozmowca r;
    r.oczekujPytania(SkalaPodatkowa::PYTANIE_OKNA, false);
    EXPECT_EQ(SkalaPodatkowa::nowe(), nullptr);
    EXPECT_EQ(s.glowne->IloscOkien(), 1);
}

// The lump-sum editor of a year without its row: the row made on opening holds only the
// year, the editor shows the year's defaults, and that is no change of the user's, so Esc
// closes it through its close without a question. An edit the user makes is a change.
TEST(SkalaPodatkowa, ALumpSumEditorOpenedOnANewRowClosesWithEscAskingNothing)
{
    Stanowisko s(false, 0);
    zarejestrujWejsciaRoku();
    testy::SkryptowanyRozmowca r; // a question about changes fails the test
    const auto o = StawkiRyczaltu::nowe();
    ASSERT_NE(o, nullptr);
    QPointer<EdycjaStawekRyczaltu> e = o->oOknoEdycji.data();
    ASSERT_FALSE(e.isNull());
    przetworz();
    EXPECT_FALSE(e->Typ.empty()) << "the year's defaults are shown";
    EXPECT_FALSE(e->SaZmiany());
    e->UsunRyczalt(1);
    EXPECT_TRUE(e->SaZmiany()) << "a column removed by the user is a change";
    e->aktualizuj();
    e->Typ = *EdycjaStawekRyczaltu::domyslne(2024);
    EXPECT_FALSE(e->SaZmiany());

    QApplication::setActiveWindow(s.glowne);
    przetworz();
    QWidget* cel = e->focusWidget() != nullptr ? e->focusWidget() : e.data();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(cel, &esc);
    przetworz();
    EXPECT_TRUE(e.isNull()) << "Esc closed the editor";
    EXPECT_EQ(s.wiersze(), (std::vector<std::pair<int, double>>{{2024, 0}})) << "nothing was stored";
}

} // namespace testy_skala_podatkowa
