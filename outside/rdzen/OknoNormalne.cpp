#include "OknoNormalne.h"

#include "DpiScale.h"
#include "GlowneOkno.h"
#include "Wyglad.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTabWidget>

#include <algorithm>

namespace jx {

namespace {

// A frame inside the main window's work area is made to fit it: never larger than the area,
// and moved so that no edge runs off it. The window's controls stay anchored to its lower
// edge (the buttons stay in sight) and its scrolling parts scroll.
void zmiescWObszarze(QWidget* ramka)
{
    const QWidget* obszar = ramka->parentWidget();
    if (obszar == nullptr || obszar->width() <= 0 || obszar->height() <= 0) return;
    const QSize rozmiar = ramka->size().boundedTo(obszar->size());
    if (rozmiar != ramka->size()) ramka->resize(rozmiar);
    const int x = std::clamp(ramka->x(), 0, obszar->width() - ramka->width());
    const int y = std::clamp(ramka->y(), 0, obszar->height() - ramka->height());
    if (x != ramka->x() || y != ramka->y()) ramka->move(x, y);
}

} // namespace

OknoNormalne::OknoNormalne(QWidget* rodzic) : QWidget(rodzic)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

OknoNormalne::~OknoNormalne()
{
    if (naKoniec) {
        auto koniec = std::move(naKoniec);
        naKoniec = nullptr;
        koniec();
    }
}

void OknoNormalne::init(Rozmiar rozmiar, const std::string& tytul)
{
    zadanyRozmiar_ = QSize(DpiScale::Scale(rozmiar.szerokosc), DpiScale::Scale(rozmiar.wysokosc));
    resize(zadanyRozmiar_);
    setTitle(tytul);
}

void OknoNormalne::create()
{
    if (utworzone_) return;
    utworzone_ = true;
    GlowneOkno* glowne = GlowneOkno::instancja();
    if (glowne != nullptr && parentWidget() == nullptr && !windowFlags().testFlag(Qt::Dialog)) {
        const QSize rozmiar = size();
        glowne->dodajOkno(this);
        if (auto* r = qobject_cast<QMdiSubWindow*>(ramka())) r->resize(rozmiar);
    }
}

QWidget* OknoNormalne::ramka() const
{
    if (auto* r = qobject_cast<QMdiSubWindow*>(parentWidget())) return r;
    return const_cast<OknoNormalne*>(this);
}

void OknoNormalne::pokaz()
{
    create();
    QWidget* r = ramka();
    r->show();
    // An MDI frame grows by its title and borders, so the drawing area keeps its size. The
    // frame's margins hold them: the window's own size says nothing when a minimum size
    // keeps it at the asked size while the frame around it is smaller.
    if (r != this && zadanyRozmiar_.isValid()) {
        const QMargins m = r->contentsMargins();
        const QSize potrzebny = zadanyRozmiar_ + QSize(m.left() + m.right(), m.top() + m.bottom());
        if (r->width() < potrzebny.width() || r->height() < potrzebny.height())
            r->resize(r->size().expandedTo(potrzebny));
    }
    if (r != this) zmiescWObszarze(r);
    if (GlowneOkno* g = GlowneOkno::instancja(); g != nullptr && r != this) g->aktywuj(this);
    if (r == this && isWindow()) {
        raise();
        activateWindow();
    }
}

void OknoNormalne::destroy()
{
    niszczone_ = true;
    ramka()->close();
}

Rozmiar OknoNormalne::currentSize() const
{
    return Uklad::rozmiar(ramka());
}

void OknoNormalne::setTitle(const std::string& tytul)
{
    tytul_ = tytul;
    setWindowTitle(QString::fromStdString(tytul));
    if (ramka() != this) ramka()->setWindowTitle(windowTitle());
    if (auto* z = qobject_cast<QTabWidget*>(parentWidget() ? parentWidget()->parentWidget() : nullptr)) {
        const int i = z->indexOf(this);
        if (i >= 0) z->setTabText(i, windowTitle());
    }
}

void OknoNormalne::centruj()
{
    QWidget* r = ramka();
    const QWidget* rodzic = r->parentWidget();
    QRect obszar;
    if (rodzic != nullptr)
        obszar = rodzic->rect();
    else if (const QScreen* e = QGuiApplication::primaryScreen())
        obszar = e->availableGeometry();
    r->move(obszar.center() - QPoint(r->width() / 2, r->height() / 2));
}

void OknoNormalne::minSize(Rozmiar rozmiar)
{
    setMinimumSize(DpiScale::Scale(rozmiar.szerokosc), DpiScale::Scale(rozmiar.wysokosc));
}

void OknoNormalne::closeEvent(QCloseEvent* zdarzenie)
{
    // A close block of the window's own comes first: a window that must not be left
    // (a company being created) refuses before anything is asked.
    if (!niszczone_ && ((close && !close()) || !moznaZamknac())) {
        zdarzenie->ignore();
        return;
    }
    zdarzenie->accept();
}

void OknoNormalne::showEvent(QShowEvent* zdarzenie)
{
    QWidget::showEvent(zdarzenie);
    dopasujNapisy(this);
}

OknoModalne::OknoModalne(QWidget* rodzic) : OknoNormalne(rodzic)
{
    setWindowFlag(Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
}

} // namespace jx
