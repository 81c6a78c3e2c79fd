/*
 * Builds the common frame of a wizard window: a side panel with a picture, a title, a dividing
 * line and a close button, around whatever content() adds. The RamkaKreatora functions make the
 * separate parts at their starting places, init() puts them together in a fixed order, and
 * dostosuj() moves them whenever the window's size changes. Closing by the button or the close box
 * passes through zamknij(), which a derived window may override, and destroy() marks the closing
 * as decided.
 */
#include "OknoKreatora.h"

#include "Bitmapa.h"
#include "DpiScale.h"
#include "GlowneOkno.h"
#include "Napis.h"
#include "PoleOpisu.h"
#include "PrzyciskZIkona.h"
#include "ZmiennePubliczne.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPlainTextEdit>

namespace jx {

namespace RamkaKreatora {

QWidget* lewyPanel(QWidget* okno, bool ciemny)
{
    auto* panel = new QWidget(okno);
    panel->setObjectName("oLewyPanel");
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, ciemny ? QColor(45, 45, 45) : QColor(Qt::black));
    panel->setPalette(p);
    // A child widget does not paint its palette's window colour by itself; without this the
    // panel's colour would not show.
    panel->setAutoFillBackground(true);
    Uklad::umiesc(panel, {0, 45}, {70, 230});
    return panel;
}

QLabel* rysunek(QWidget* panel, int numer)
{
    auto* obraz = new QLabel(panel);
    obraz->setObjectName("oRysunek");
    obraz->setProperty("jx_numerRysunku", numer);
    // Loaded for the current scale, so its pixel size goes back through DeScale below before it is
    // used as a layout size.
    const QPixmap piksele = Bitmapa::wczytaj(numer, DpiScale::skala());
    obraz->setPixmap(piksele);
    // The picture keeps its own size; a missing file leaves an empty place of icon size.
    const Rozmiar r = piksele.isNull()
                          ? Rozmiar{32, 32}
                          : Rozmiar{DpiScale::DeScale(piksele.width()), DpiScale::DeScale(piksele.height())};
    Uklad::umiesc(obraz, {20, 170}, r);
    return obraz;
}

Napis* tytul(QWidget* okno, const std::string& tekst)
{
    auto* napis = new Napis(okno, {80, 220}, tekst, {380, 40});
    napis->setObjectName("oTytul");
    QFont czcionka = napis->font();
    // The search starts at 36 pixels and goes down one at a time, no further than 16; a title too
    // wide even then keeps the 16 pixel face.
    czcionka.setPixelSize(36);
    // A long title (the update notice's) would run past the label: the face shrinks until
    // the whole title shows.
    while (czcionka.pixelSize() > 16 && QFontMetrics(czcionka).horizontalAdvance(napis->text()) > napis->width())
        czcionka.setPixelSize(czcionka.pixelSize() - 1);
    napis->setFont(czcionka);
    return napis;
}

QFrame* linia(QWidget* okno)
{
    auto* l = new QFrame(okno);
    l->setObjectName("oLinia");
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    Uklad::umiesc(l, {0, 43}, {ROZMIAR.szerokosc, 2});
    return l;
}

// Only makes the button; the caller sets activate, as init() does.
PrzyciskZIkona* przyciskZamknij(QWidget* okno)
{
    auto* p = new PrzyciskZIkona(okno, Pozycja{390, 10}, {100, 25}, "Zamknij", 24);
    p->setObjectName("oPrzyciskZamknij");
    return p;
}

PoleOpisu* opis(QWidget* okno, Pozycja pozycja, Rozmiar rozmiar)
{
    auto* pole = new PoleOpisu(okno, pozycja, rozmiar, true);
    pole->setObjectName("oTekst");
    QPlainTextEdit* tekst = pole->tekst();
    tekst->setFrameShape(QFrame::NoFrame);
    QPalette p = tekst->palette();
    // The text area takes the window's own background colour and has no frame, so the description
    // looks like part of the window and not like an input field.
    p.setColor(QPalette::Base, okno->palette().color(QPalette::Window));
    tekst->setPalette(p);
    return pole;
}

} // namespace RamkaKreatora

OknoKreatora::OknoKreatora(QWidget* rodzic) : OknoNormalne(rodzic) {}

void OknoKreatora::init(const std::string& tytulOkna, int numerRysunku, std::optional<std::string> tytul,
                        Rozmiar rozmiar)
{
    // A title not given falls back to the window's title, while one given as an empty string means
    // no title label at all.
    const std::string napisTytulu = tytul.value_or(tytulOkna);
    OknoNormalne::init(rozmiar, tytulOkna);
    setWindowIcon(Bitmapa::ikona(1));
    create();
    centruj();

    bool ciemny = false;
    // If "Opcje" does not hold an object, the panel gets the light mode colour.
    if (const Wartosc o = ZmiennePubliczne::pobierz("Opcje"); o.jestObiektem())
        ciemny = o.obiekt()->wyslij("darkMode", {}).jakoLogiczna();
    oLewyPanel = RamkaKreatora::lewyPanel(this, ciemny);
    oRysunek = RamkaKreatora::rysunek(oLewyPanel, numerRysunku);
    // Without its picture the panel would be a black bar: it is not shown.
    if (oRysunek->pixmap().isNull()) oLewyPanel->hide();
    if (!napisTytulu.empty()) oTytul = RamkaKreatora::tytul(this, napisTytulu);
    // Runs when the panel and title already exist but the line and close button do not. It may set
    // oPrzyciskZamknij itself; the standard button is then not made, and wiring its own to
    // zamknij() is left to it.
    content();
    oLinia = RamkaKreatora::linia(this);
    if (oPrzyciskZamknij == nullptr) {
        oPrzyciskZamknij = RamkaKreatora::przyciskZamknij(this);
        oPrzyciskZamknij->activate = [this](PrzyciskZIkona&) { zamknij(); };
    }
    minSize(RamkaKreatora::ROZMIAR);
    // Set only once all the parts exist, so that resize events arriving during the building are
    // not answered with a layout; the call below does the first one.
    zbudowane_ = true;
    dostosuj();
    show();
}

OknoKreatora& OknoKreatora::show()
{
    pokaz();
    activateWindow();
    setFocus();
    return *this;
}

void OknoKreatora::zamknij()
{
    destroy();
}

void OknoKreatora::destroy()
{
    // Set before the base class closes the window, so a close event arriving from there passes
    // through closeEvent() without calling zamknij() again.
    zamykane_ = true;
    OknoNormalne::destroy();
}

// Fits the frame to the current drawing area. At 500 by 273 the button comes to x 390, the title
// to y 220 and the picture to y 170, the places they were created at; for other sizes they keep
// the same distances from w and h. The null checks cover windows without a title.
void OknoKreatora::dostosuj()
{
    const Rozmiar r = drawingAreaCurrentSize();
    const int w = r.szerokosc;
    const int h = r.wysokosc;
    if (oLinia != nullptr) Uklad::zmienRozmiar(oLinia, {w, 2});
    if (oLewyPanel != nullptr) Uklad::zmienRozmiar(oLewyPanel, {70, h});
    if (oRysunek != nullptr) Uklad::przesun(oRysunek, {20, h - 60 - 43});
    if (oPrzyciskZamknij != nullptr) Uklad::przesun(oPrzyciskZamknij, {w - 110, 10});
    if (oTytul != nullptr) Uklad::przesun(oTytul, {80, h - 10 - 43});
}

void OknoKreatora::resizeEvent(QResizeEvent* zdarzenie)
{
    OknoNormalne::resizeEvent(zdarzenie);
    if (zbudowane_) dostosuj();
}

void OknoKreatora::closeEvent(QCloseEvent* zdarzenie)
{
    // The close box goes the way of the close button, so an override of zamknij that
    // stores a choice sees both.
    if (!zamykane_) zamknij();
    // An override of zamknij() that did not go on to destroy() has kept the window, so the close
    // event is refused and the window stays open.
    if (!zamykane_) {
        zdarzenie->ignore();
        return;
    }
    OknoNormalne::closeEvent(zdarzenie);
}

} // namespace jx
