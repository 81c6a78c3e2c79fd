#include "Uklad.h"

#include "DpiScale.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace jx::Uklad {

namespace {

constexpr const char* kWlX = "jx_x";
constexpr const char* kWlY = "jx_y";
constexpr const char* kFiltr = "jx_filtrUkladu";

// Watches a parent: a change of its height moves the anchored children, so that the
// distances from the lower edge that the windows gave stay what they were.
class FiltrRodzica : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override
    {
        if (zdarzenie->type() == QEvent::Resize) przelicz(static_cast<QWidget*>(obiekt));
        return false;
    }
};

void pilnujRodzica(QWidget* rodzic)
{
    if (rodzic == nullptr || rodzic->property(kFiltr).toBool()) return;
    rodzic->setProperty(kFiltr, true);
    rodzic->installEventFilter(new FiltrRodzica(rodzic));
}

void ustawGeometrie(QWidget* w)
{
    QWidget* rodzic = w->parentWidget();
    const int x = DpiScale::Scale(w->property(kWlX).toInt());
    const int y = DpiScale::Scale(w->property(kWlY).toInt());
    const int wysokoscRodzica = rodzic != nullptr ? rodzic->height() : 0;
    w->move(x, wysokoscRodzica - y - w->height());
}

} // namespace

void umiesc(QWidget* w, Pozycja pozycja, Rozmiar rozmiar)
{
    const int szer = rozmiar.szerokosc > 0 ? DpiScale::Scale(rozmiar.szerokosc) : w->sizeHint().width();
    const int wys = rozmiar.wysokosc > 0 ? DpiScale::Scale(rozmiar.wysokosc) : w->sizeHint().height();
    w->resize(szer, wys);
    przesun(w, pozycja);
    // A child added to a window already on the screen stays hidden unless shown.
    QWidget* rodzic = w->parentWidget();
    if (rodzic != nullptr && rodzic->isVisible() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
}

void przesun(QWidget* w, Pozycja pozycja)
{
    w->setProperty(kWlX, pozycja.x);
    w->setProperty(kWlY, pozycja.y);
    pilnujRodzica(w->parentWidget());
    ustawGeometrie(w);
}

void zmienRozmiar(QWidget* w, Rozmiar rozmiar)
{
    w->resize(DpiScale::Scale(rozmiar.szerokosc), DpiScale::Scale(rozmiar.wysokosc));
    if (w->property(kWlX).isValid()) ustawGeometrie(w);
}

Pozycja pozycja(const QWidget* w)
{
    if (w->property(kWlX).isValid()) return {w->property(kWlX).toInt(), w->property(kWlY).toInt()};
    const QWidget* rodzic = w->parentWidget();
    const int wysokoscRodzica = rodzic != nullptr ? rodzic->height() : 0;
    return {DpiScale::DeScale(w->x()), DpiScale::DeScale(wysokoscRodzica - w->y() - w->height())};
}

Rozmiar rozmiar(const QWidget* w)
{
    return {DpiScale::DeScale(w->width()), DpiScale::DeScale(w->height())};
}

void przelicz(QWidget* rodzic)
{
    for (QObject* o : rodzic->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w != nullptr && !w->isWindow() && w->property(kWlX).isValid()) ustawGeometrie(w);
    }
}

} // namespace jx::Uklad
