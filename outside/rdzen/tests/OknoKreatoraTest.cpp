/*
 * Tests the wizard windows built on OknoKreatora and OknoKreatoraModalne: where the frame's parts
 * stand, how they follow a resize, how the window closes, and its colours and picture panel. A
 * test makes a window with new, calls init() with a title and a picture number, checks the
 * controls and closes it. The window deletes itself, but only once events run, so closing is
 * followed by testy::przetworzZdarzenia() and a QPointer tells whether it has gone. The options
 * and the picture folder are shared state, so a test that changes them clears or restores them at
 * its end.
 */
#include "OknoKreatora.h"
#include "Bitmapa.h"
#include "GlowneOkno.h"
#include "Napis.h"
#include "OknoKreatoraModalne.h"
#include "PrzyciskZIkona.h"
#include "SrodowiskoQt.h"
#include "Uklad.h"
#include "ZmiennePubliczne.h"

#include <QCloseEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace testy_okno_kreatora {

using namespace jx;

namespace {

// A notice with one text line and, when asked, a close button of its own.
class Kreator : public OknoKreatora {
public:
    explicit Kreator(bool wlasnyPrzycisk) : wlasny_(wlasnyPrzycisk) {}
    int zamkniecia = 0;
    int ulozenia = 0;
    Napis* tekst = nullptr;

    // Counts the closing and then does the real one. Being an override, it also sees closings that
    // start from the frame's own button or close box, not just direct calls.
    void zamknij() override
    {
        ++zamkniecia;
        OknoKreatora::zamknij();
    }
    // Lets a test see that a resize ran the layout again. The base call has to stay, or the
    // override would cut out the frame's own layout.
    void dostosuj() override
    {
        ++ulozenia;
        OknoKreatora::dostosuj();
    }

protected:
    void content() override
    {
        tekst = new Napis(this, {80, 45}, "Treść");
        if (wlasny_) {
            // Same place and size as the default button, so only the caption tells the two apart.
            // The call in the lambda is virtual, so presses of this button are counted as well.
            oPrzyciskZamknij = new PrzyciskZIkona(this, Pozycja{390, 10}, {100, 25}, "Odłóż", 78);
            oPrzyciskZamknij->activate = [this](PrzyciskZIkona&) { zamknij(); };
        }
    }

private:
    bool wlasny_;
};

// Modal counterpart with empty content: whatever a test finds in it was put there by the base
// class.
class KreatorModalny : public OknoKreatoraModalne {
public:
    int zamkniecia = 0;
    void zamknij() override
    {
        ++zamkniecia;
        OknoKreatoraModalne::zamknij();
    }

protected:
    void content() override {}
};

// Finds the strip by its object name, so one helper serves both window classes. Without a strip it
// returns an invalid QColor, which equals neither expected colour, so a missing strip fails the
// comparison.
QColor kolorPaska(QWidget* okno)
{
    auto* pasek = okno->findChild<QWidget*>("oLewyPanel");
    return pasek == nullptr ? QColor() : pasek->palette().color(QPalette::Window);
}

// The Opcje object as far as the frame reads it.
class OpcjeCiemne : public Obiekt {
public:
    explicit OpcjeCiemne(bool ciemny) : ciemny_(ciemny) {}
    std::string nazwaKlasy() const override { return "Opcje"; }
    Wartosc wyslij(std::string_view metoda, Argumenty) override
    {
        return metoda == "darkMode" ? Wartosc(ciemny_) : Wartosc();
    }

private:
    bool ciemny_;
};

// Puts an Opcje object into the public variables for the length of a scope. The destructor leaves
// an empty value rather than what stood there before, so a nested one would take away the outer
// one's options.
struct OpcjeNaCzasTestu {
    explicit OpcjeNaCzasTestu(bool ciemny)
    {
        ZmiennePubliczne::ustaw("Opcje", Wartosc(ObiektPtr(std::make_shared<OpcjeCiemne>(ciemny))));
    }
    ~OpcjeNaCzasTestu() { ZmiennePubliczne::ustaw("Opcje", Wartosc()); }
};

} // namespace

TEST(OknoKreatora, BuildsTheFrameAtItsDesignPlaces)
{
    auto* k = new Kreator(false);
    k->init("Powiadomienie o aktualizacjach", 126);
    QPointer<Kreator> okno(k);
    EXPECT_TRUE(k->isVisible());
    EXPECT_EQ(k->title(), "Powiadomienie o aktualizacjach");
    ASSERT_NE(k->oTytul, nullptr);
    EXPECT_EQ(k->oTytul->caption(), "Powiadomienie o aktualizacjach");
    EXPECT_EQ(k->drawingAreaCurrentSize().szerokosc, 500);
    EXPECT_EQ(k->drawingAreaCurrentSize().wysokosc, 270);
    EXPECT_EQ(k->oRysunek->property("jx_numerRysunku").toInt(), 126);

    struct Przypadek {
        QWidget* w;
        Pozycja pozycja;
        Rozmiar rozmiar;
    };
    // Positions count from the lower edge. The title's 217 is 270 - 53, the same 53 that the
    // resize test expects in a window 400 high.
    for (const auto& p : {
             Przypadek{k->oLewyPanel, {0, 45}, {70, 270}},
             Przypadek{k->oLinia, {0, 43}, {500, 2}},
             Przypadek{k->oTytul, {80, 217}, {380, 40}},
             Przypadek{k->oPrzyciskZamknij, {390, 10}, {100, 25}},
         }) {
        SCOPED_TRACE(p.w->objectName().toStdString());
        EXPECT_EQ(Uklad::pozycja(p.w).x, p.pozycja.x);
        EXPECT_EQ(Uklad::pozycja(p.w).y, p.pozycja.y);
        EXPECT_EQ(Uklad::rozmiar(p.w).szerokosc, p.rozmiar.szerokosc);
        EXPECT_EQ(Uklad::rozmiar(p.w).wysokosc, p.rozmiar.wysokosc);
    }
    EXPECT_EQ(k->oPrzyciskZamknij->caption(), "Zamknij");
    EXPECT_EQ(k->oLinia->frameShadow(), QFrame::Sunken);
    k->oPrzyciskZamknij->nacisnij();
    testy::przetworzZdarzenia();
    EXPECT_TRUE(okno.isNull());
}

// The numbers show which edge a part follows. From 500x270 to 700x400 the line widens to 700, the
// left panel grows to 400, the close button stays 110 from the right edge (700 - 110 = 590), and
// the title and the picture keep their 53 and 103 from the top.
TEST(OknoKreatora, ResizeStretchesTheFrameAndKeepsTheMinimumSize)
{
    auto* k = new Kreator(false);
    k->init("Kopia bezpieczeństwa", 25);
    QPointer<Kreator> okno(k);
    // Taken after init(), so that layouts done while building do not count and only a later one
    // can raise it.
    const int ulozenia = k->ulozenia;
    k->resize(700, 400);
    testy::przetworzZdarzenia();
    EXPECT_GT(k->ulozenia, ulozenia);
    EXPECT_EQ(Uklad::rozmiar(k->oLinia).szerokosc, 700);
    EXPECT_EQ(Uklad::rozmiar(k->oLewyPanel).wysokosc, 400);
    EXPECT_EQ(Uklad::pozycja(k->oPrzyciskZamknij).x, 590);
    EXPECT_EQ(Uklad::pozycja(k->oTytul).y, 400 - 53);
    EXPECT_EQ(Uklad::pozycja(k->oRysunek).y, 400 - 103);
    // Controls of the subclass that it does not move stay at their distance from the bottom.
    EXPECT_EQ(Uklad::pozycja(k->tekst).y, 45);
    EXPECT_EQ(k->minimumSize(), QSize(500, 270));
    // QWidget::resize() clamps to the minimum size, so asking for 300x100 gives 500x270.
    k->resize(300, 100);
    EXPECT_EQ(k->size(), QSize(500, 270));
    k->zamknij();
    testy::przetworzZdarzenia();
    EXPECT_TRUE(okno.isNull());
}

TEST(OknoKreatora, OwnCloseButtonReplacesTheDefaultOne)
{
    auto* k = new Kreator(true);
    k->init("Kopia bezpieczeństwa", 25);
    QPointer<Kreator> okno(k);
    // Counted by caption over the whole child tree, so a default button left beside the own one
    // would be found even though oPrzyciskZamknij points elsewhere.
    int zamknij = 0;
    for (auto* p : k->findChildren<PrzyciskZIkona*>())
        zamknij += p->caption() == "Zamknij";
    EXPECT_EQ(zamknij, 0);
    EXPECT_EQ(k->findChildren<PrzyciskZIkona*>().size(), 1);
    EXPECT_EQ(k->oPrzyciskZamknij->caption(), "Odłóż");
    EXPECT_EQ(Uklad::pozycja(k->oPrzyciskZamknij).x, 390);
    k->zamknij();
    testy::przetworzZdarzenia();
}

TEST(OknoKreatora, EmptyTitleMakesNoLabelAndLayoutSkipsIt)
{
    auto* k = new Kreator(false);
    // The third argument sets the title shown inside the window, not the one title() returns. When
    // it is empty oTytul stays null, and the resize below runs the layout in that state.
    k->init("Okno", 82, std::string());
    EXPECT_EQ(k->oTytul, nullptr);
    EXPECT_EQ(k->findChild<QLabel*>("oTytul"), nullptr);
    k->resize(600, 300);
    testy::przetworzZdarzenia();
    EXPECT_EQ(k->title(), "Okno");
    k->zamknij();
    testy::przetworzZdarzenia();

    // The modal window differs: it still has an oTytul label, with empty text.
    auto* m = new KreatorModalny;
    m->init("Pierwszy start", 82, std::string());
    ASSERT_NE(m->findChild<QLabel*>("oTytul"), nullptr);
    EXPECT_EQ(m->findChild<QLabel*>("oTytul")->text().toStdString(), "");
    m->zamknij();
    testy::przetworzZdarzenia();
}

TEST(OknoKreatora, CloseBoxAndCloseButtonBothGoThroughZamknij)
{
    for (const bool przezPrzycisk : {false, true}) {
        SCOPED_TRACE(przezPrzycisk ? "przycisk" : "pole zamknięcia");
        auto* k = new Kreator(false);
        k->init("Historia zmian", 126);
        QPointer<Kreator> okno(k);
        if (przezPrzycisk)
            k->oPrzyciskZamknij->nacisnij();
        else
            k->ramka()->close();
        // Read before events run, while the window still exists. Exactly 1 also rules out a close
        // event that leads to a second zamknij().
        EXPECT_EQ(k->zamkniecia, 1);
        testy::przetworzZdarzenia();
        EXPECT_TRUE(okno.isNull());

        auto* m = new KreatorModalny;
        m->init("Pierwszy start", 82);
        QPointer<KreatorModalny> modalne(m);
        EXPECT_TRUE(m->isModal());
        // The qualified call below names QWidget's own close(), which sends the window a close
        // event, as its close box would.
        if (przezPrzycisk)
            m->oPrzyciskZamknij->nacisnij();
        else
            m->QWidget::close();
        EXPECT_EQ(m->zamkniecia, 1);
        testy::przetworzZdarzenia();
        EXPECT_TRUE(modalne.isNull());
    }
}

TEST(OknoKreatora, DarkSchemeColoursOnlyTheNonModalStrip)
{
    struct Przypadek {
        bool ciemny;
        QColor niemodalne;
    };
    for (const auto& p : {Przypadek{false, QColor(Qt::black)}, Przypadek{true, QColor(45, 45, 45)}}) {
        SCOPED_TRACE(p.ciemny);
        // Set before init(), which builds the strip. It stays in place until the windows of this
        // pass are gone.
        OpcjeNaCzasTestu opcje(p.ciemny);
        auto* k = new Kreator(false);
        k->init("Kopia bezpieczeństwa", 25);
        EXPECT_EQ(kolorPaska(k), p.niemodalne);
        k->zamknij();
        auto* m = new KreatorModalny;
        m->init("Pierwszy start", 82);
        EXPECT_EQ(kolorPaska(m), QColor(Qt::black));
        m->zamknij();
        testy::przetworzZdarzenia();
    }
}

TEST(OknoKreatora, OpensInsideTheMainWindow)
{
    GlowneOkno glowne("MDI");
    glowne.create();
    glowne.resize(1100, 720);
    glowne.show();
    auto* k = new Kreator(false);
    k->init("Powiadomienie o aktualizacjach", 126);
    QPointer<Kreator> okno(k);
    // Inside the main window the wizard sits in a separate frame widget, so ramka() is no longer
    // the wizard itself. It is listed in childList(), yet IloscOkien() does not count it.
    EXPECT_NE(k->ramka(), k);
    EXPECT_EQ(glowne.childList().size(), 1u);
    EXPECT_EQ(glowne.IloscOkien(), 0);
    // The frame grows by its title bar and borders: the bottom row (the line and the close
    // button, placed from the lower edge) shows whole inside the frame's drawing area.
    testy::przetworzZdarzenia();
    QWidget* ramka = k->ramka();
    const QRect widoczne = ramka->contentsRect();
    for (QWidget* czesc : {static_cast<QWidget*>(k->oPrzyciskZamknij), static_cast<QWidget*>(k->oLinia),
                           static_cast<QWidget*>(k->tekst)}) {
        ASSERT_NE(czesc, nullptr);
        // mapTo() gives the part's corner in the frame's coordinates, and contains() asks for the
        // whole rectangle, so a part cut off by a border fails.
        EXPECT_TRUE(widoczne.contains(QRect(czesc->mapTo(ramka, QPoint(0, 0)), czesc->size())))
            << czesc->objectName().toStdString();
    }
    k->ramka()->close();
    testy::przetworzZdarzenia();
    EXPECT_TRUE(okno.isNull());
    EXPECT_EQ(glowne.childList().size(), 0u);
    glowne.zakoncz();
}

// A wizard window whose picture file is missing shows no black panel; with the picture the
// panel shows it.
TEST(OknoKreatora, ThePicturePanelIsShownOnlyWithItsPicture)
{
    const std::string poprzedni = Bitmapa::katalog();
    const std::string katalog = testy::tymczasowyKatalog("jx-rysunki-kreatora");
    Bitmapa::ustawKatalog(katalog);
    QImage obraz(32, 32, QImage::Format_ARGB32);
    obraz.fill(Qt::green);
    ASSERT_TRUE(obraz.save(QString::fromStdString(katalog + "/126.png")));
    // Only 126.png was written, so 126 finds its picture and 127 does not.
    for (const int numer : {126, 127}) {
        SCOPED_TRACE(numer);
        const bool jest = numer == 126;
        auto* k = new Kreator(false);
        k->init("Historia zmian", numer);
        EXPECT_EQ(k->oLewyPanel->isVisible(), jest);
        EXPECT_EQ(k->oRysunek->pixmap().isNull(), !jest);
        k->zamknij();
        auto* m = new KreatorModalny;
        m->init("Pierwszy start", numer);
        EXPECT_EQ(m->findChild<QWidget*>("oLewyPanel")->isVisible(), jest);
        m->zamknij();
        testy::przetworzZdarzenia();
    }
    Bitmapa::ustawKatalog(poprzedni);
}

} // namespace testy_okno_kreatora
