/*
 * A scroll area whose inner widget is sized by arrange() from the controls placed on it. Two
 * events drive the layout: a resize of the parent adjusts the panel's height, and a resize of the
 * panel runs arrange() again. Controls added after construction count from the next arrange().
 */
#include "Panel.h"

#include "DpiScale.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace jx {

Panel::Panel(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : QScrollArea(jx::obszarKontrolek(rodzic)), obszar_(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    // A panel only holds fields: they take the focus, the panel is no stop of the Tab key.
    setFocusPolicy(Qt::NoFocus);
    // arrange() sets the size of the inner area; a resizable widget would be sized by the scroll
    // area instead.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(obszar_);
    Uklad::umiesc(this, pozycja, rozmiar);
    wysokoscProjektu_ = height();
    if (parentWidget() != nullptr) parentWidget()->installEventFilter(this);
    arrange();
}

void Panel::dopasujDoRodzica()
{
    const QWidget* rodzic = parentWidget();
    if (rodzic == nullptr || rodzic->height() <= 0) return;
    const int dol = DpiScale::Scale(Uklad::pozycja(this).y);
    // With a design height of 400 and the panel's top at 50, a parent of 300 gives 250, and a
    // parent of 600 gives min(400, 550) = 400.
    const int wysokosc = std::max(0, std::min(wysokoscProjektu_, rodzic->height() - dol));
    if (wysokosc != height()) Uklad::zmienRozmiar(this, {Uklad::rozmiar(this).szerokosc, DpiScale::DeScale(wysokosc)});
}

bool Panel::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (obiekt == parentWidget() && zdarzenie->type() == QEvent::Resize) dopasujDoRodzica();
    // The base filter follows resizes of the inner widget to update the scroll bars, so events
    // must still reach it.
    return QScrollArea::eventFilter(obiekt, zdarzenie);
}

void Panel::arrange()
{
    int wysokosc = 0;
    int szerokosc = 0;
    for (QObject* o : obszar_->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w == nullptr || w->isWindow()) continue;
        const Pozycja p = Uklad::pozycja(w);
        // Positions are kept unscaled while w->height() is already in screen pixels, so only the
        // position is scaled.
        wysokosc = std::max(wysokosc, DpiScale::Scale(p.y) + w->height());
        szerokosc = std::max(szerokosc, DpiScale::Scale(p.x) + w->width());
    }
    const int zapas = DpiScale::Scale(5);
    const int widoczna = viewport()->height();
    const int szerokoscWidoczna = viewport()->width();
    obszar_->resize(std::max(szerokoscWidoczna, szerokosc + zapas), std::max(widoczna, wysokosc + zapas));
    Uklad::przelicz(obszar_);
}

void Panel::resizeEvent(QResizeEvent* zdarzenie)
{
    QScrollArea::resizeEvent(zdarzenie);
    arrange();
}

} // namespace jx
