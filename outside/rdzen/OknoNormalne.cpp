#include "OknoNormalne.h"

#include "DpiScale.h"
#include "GlowneOkno.h"
#include "RamkaPrzyciskow.h"
#include "Wyglad.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>

#include <algorithm>
#include <string_view>

namespace jx {

namespace {

// The frame's title bar and borders around the window's drawing area.
QSize ramkaWokol(const QWidget* ramka)
{
    const QMargins m = ramka->contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

} // namespace

namespace {
QWidget* pierwszyWKolejnosci(const QWidget* okno);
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
    // A window drawn narrower than its title would show the title cut: it grows to hold it.
    zadanyRozmiar_.setWidth(std::max(zadanyRozmiar_.width(), szerokoscTytulu(tytul)));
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
    // A window of its own is placed before it shows, so it does not jump.
    if (r == this && isWindow()) dopasujDoGlownego();
    r->show();
    // An MDI frame grows by its title and borders, so the drawing area keeps its size. The
    // frame's margins hold them: the window's own size says nothing when a minimum size
    // keeps it at the asked size while the frame around it is smaller.
    if (r != this && zadanyRozmiar_.isValid()) {
        const QSize potrzebny = zadanyRozmiar_ + ramkaWokol(r);
        if (r->width() < potrzebny.width() || r->height() < potrzebny.height())
            r->resize(r->size().expandedTo(potrzebny));
    }
    dopasujDoObszaru();
    if (GlowneOkno* g = GlowneOkno::instancja(); g != nullptr && !isWindow()) {
        g->aktywuj(this);
        // A window opened inside the main window brings it forward (a dialog of its own
        // closed just before may have left no window active).
        if (!window()->isActiveWindow()) window()->activateWindow();
    }
    if (r == this && isWindow()) {
        raise();
        activateWindow();
    }
    przejmijFokus();
}

void OknoNormalne::przejmijFokus()
{
    if (const QWidget* f = QApplication::focusWidget(); f != nullptr && (f == this || isAncestorOf(f))) return;
    QWidget* fokus = focusWidget();
    if (fokus == nullptr || !fokus->isVisibleTo(this) || !fokus->isEnabled()) fokus = pierwszyWKolejnosci(this);
    if (fokus == nullptr) fokus = this;
    fokus->setFocus(Qt::OtherFocusReason);
}

void OknoNormalne::ustawNajmniejszyRozmiar(Rozmiar rozmiar)
{
    najmniejszy_ = QSize(DpiScale::Scale(rozmiar.szerokosc), DpiScale::Scale(rozmiar.wysokosc));
}

QSize OknoNormalne::najmniejszyRozmiar() const
{
    if (najmniejszy_.isValid()) return najmniejszy_;
    return zadanyRozmiar_.isValid() ? zadanyRozmiar_ : minimumSize();
}

void OknoNormalne::dopasujDoObszaru()
{
    if (isWindow()) {
        dopasujDoGlownego();
        return;
    }
    if (auto* r = qobject_cast<QMdiSubWindow*>(ramka())) {
        if (r->isMinimized() || r->isMaximized()) return;
        const QWidget* obszar = r->parentWidget();
        if (obszar == nullptr || obszar->width() <= 0 || obszar->height() <= 0) return;
        const QSize brzeg = ramkaWokol(r);
        if (przewijanie_ == nullptr) {
            const QSize najmniejszy = najmniejszyRozmiar().expandedTo(minimumSize()) + brzeg;
            if (najmniejszy.width() > obszar->width() || najmniejszy.height() > obszar->height()) przewijajTresc();
        }
        const QSize pelny = (zadanyRozmiar_.isValid() ? zadanyRozmiar_ : size()) + brzeg;
        const QSize najmniejszy =
            (przewijanie_ != nullptr ? minimumSize() : najmniejszyRozmiar().expandedTo(minimumSize())) + brzeg;
        // Grown back towards the design size where the area has room, given way down to the
        // smallest size where it has not.
        const QSize rozmiar =
            r->size().expandedTo(pelny.boundedTo(obszar->size())).boundedTo(obszar->size()).expandedTo(najmniejszy);
        if (rozmiar != r->size()) r->resize(rozmiar);
        const int x = std::clamp(r->x(), 0, std::max(0, obszar->width() - r->width()));
        const int y = std::clamp(r->y(), 0, std::max(0, obszar->height() - r->height()));
        if (x != r->x() || y != r->y()) r->move(x, y);
        return;
    }
    // A tab page: the page's scroll area gives the window its room.
    QWidget* rodzic = parentWidget();
    auto* strona = qobject_cast<QScrollArea*>(rodzic != nullptr ? rodzic->parentWidget() : nullptr);
    if (strona == nullptr || strona->viewport() != rodzic || przewijanie_ != nullptr) return;
    const QSize obszar = strona->maximumViewportSize();
    if (obszar.width() <= 0 || obszar.height() <= 0) return;
    const QSize najmniejszy = najmniejszyRozmiar().expandedTo(minimumSize());
    if (najmniejszy.width() <= obszar.width() && najmniejszy.height() <= obszar.height()) return;
    przewijajTresc();
}

void OknoNormalne::dopasujDoGlownego()
{
    const GlowneOkno* g = GlowneOkno::instancja();
    if (g == nullptr || static_cast<const QWidget*>(g) == this || !g->isVisible() || g->isMinimized()) return;
    const QRect obszar = g->geometry();
    // The window manager's frame: the window's own once shown, else the main window's.
    const QWidget* wzor = isVisible() ? static_cast<const QWidget*>(this) : g;
    const QRect wnetrze = wzor->geometry(), zewnatrz = wzor->frameGeometry();
    const QMargins rama(wnetrze.left() - zewnatrz.left(), wnetrze.top() - zewnatrz.top(),
                        zewnatrz.right() - wnetrze.right(), zewnatrz.bottom() - wnetrze.bottom());
    const QSize miejsce = obszar.size().shrunkBy(rama);
    if (miejsce.width() <= 0 || miejsce.height() <= 0) return;
    if (przewijanie_ == nullptr) {
        const QSize najmniejszy = najmniejszyRozmiar().expandedTo(minimumSize());
        if (najmniejszy.width() > miejsce.width() || najmniejszy.height() > miejsce.height()) przewijajTresc();
    }
    // Larger than the main window: as large as its area, the content scrolling above the buttons.
    const QSize rozmiar = size().boundedTo(miejsce).expandedTo(minimumSize());
    if (rozmiar != size()) resize(rozmiar);
    // A window's position is its frame's: one that reaches past the main window goes to its
    // middle, and stays inside where it can.
    const QSize calosc = rozmiar.grownBy(rama);
    if (obszar.contains(QRect(pos(), calosc))) return;
    const int x = std::max(obszar.left(), std::min(obszar.left() + (obszar.width() - calosc.width()) / 2,
                                                   obszar.right() + 1 - calosc.width()));
    const int y = std::max(obszar.top(), std::min(obszar.top() + (obszar.height() - calosc.height()) / 2,
                                                  obszar.bottom() + 1 - calosc.height()));
    move(x, y);
}

void OknoNormalne::przewijajTresc()
{
    if (przewijanie_ != nullptr) return;
    // The row of buttons along the lower edge stays in sight: the lowest push button (or a
    // list's strip of buttons), those beside it, and whatever stands below their top.
    std::vector<QWidget*> dzieci;
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w != nullptr && !w->isWindow()) dzieci.push_back(w);
    const auto przycisk = [](const QWidget* w) {
        return qobject_cast<const QPushButton*>(w) != nullptr || dynamic_cast<const RamkaPrzyciskow*>(w) != nullptr;
    };
    const QWidget* najnizszy = nullptr;
    for (const QWidget* w : dzieci)
        if (przycisk(w) && !w->isHidden() && (najnizszy == nullptr || w->geometry().bottom() > najnizszy->geometry().bottom()))
            najnizszy = w;
    int gora = height();
    if (najnizszy != nullptr) {
        for (const QWidget* w : dzieci)
            if (przycisk(w) && !w->isHidden() && w->geometry().bottom() >= najnizszy->y() &&
                w->y() <= najnizszy->geometry().bottom())
                gora = std::min(gora, w->y());
        gora = std::max(0, gora - DpiScale::Scale(5));
    }
    // The rest goes, as it was drawn, onto a page of the design size that scrolls above them.
    QPointer<QWidget> fokus = QApplication::focusWidget();
    const QSize projekt = size();
    przewijanie_ = new QScrollArea(this);
    przewijanie_->setObjectName("przewijanaTresc");
    // Only the fields it holds take the focus: the scrolled page is no stop of the Tab key.
    przewijanie_->setFocusPolicy(Qt::NoFocus);
    przewijanie_->setFrameShape(QFrame::NoFrame);
    przewijanie_->setWidgetResizable(false);
    auto* wnetrze = new QWidget;
    wnetrze->resize(projekt.width(), gora);
    // The page keeps the window's height, so the distances from its lower edge stay what they
    // were drawn as; the band of the buttons is cut off below the scrolled part.
    auto* calosc = new QWidget(wnetrze);
    calosc->setGeometry(0, 0, projekt.width(), projekt.height());
    for (QWidget* w : dzieci) {
        if (w->y() >= gora) continue;
        const bool ukryty = w->isHidden();
        const QRect g = w->geometry();
        w->setParent(calosc);
        w->setGeometry(g);
        if (ukryty)
            w->hide();
        else
            w->show();
    }
    przewijanie_->setWidget(wnetrze);
    wysokoscPrzyciskow_ = projekt.height() - gora;
    przewijanie_->setGeometry(0, 0, width(), std::max(0, height() - wysokoscPrzyciskow_));
    przewijanie_->lower();
    przewijanie_->show();
    setMinimumSize(0, 0);
    if (fokus != nullptr && isAncestorOf(fokus)) fokus->setFocus(Qt::OtherFocusReason);
}

void OknoNormalne::resizeEvent(QResizeEvent* zdarzenie)
{
    QWidget::resizeEvent(zdarzenie);
    if (przewijanie_ != nullptr) przewijanie_->setGeometry(0, 0, width(), std::max(0, height() - wysokoscPrzyciskow_));
}

int OknoNormalne::szerokoscTytulu(const std::string& tytul)
{
    if (tytul.empty()) return 0;
    // The title bar's font is the window font, drawn bold by many window managers; the icon,
    // the frame's three buttons and the borders take the rest.
    QFont czcionka = QApplication::font("QMdiSubWindowTitleBar");
    czcionka.setBold(true);
    const QFontMetrics miara(czcionka);
    return miara.horizontalAdvance(QString::fromStdString(tytul)) + DpiScale::Scale(110);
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
    // A tab page: the window itself, or the scrolled page that holds it.
    for (QWidget* strona = this; strona != nullptr && !strona->isWindow(); strona = strona->parentWidget()) {
        QWidget* stos = strona->parentWidget();
        const GlowneOkno* glowne = GlowneOkno::instancja();
        if (auto* z = qobject_cast<QTabWidget*>(stos != nullptr ? stos->parentWidget() : nullptr);
            z != nullptr && glowne != nullptr && z == glowne->drawingArea()) {
            const int i = z->indexOf(strona);
            if (i >= 0) z->setTabText(i, windowTitle());
            break;
        }
    }
}

void OknoNormalne::centruj()
{
    QWidget* r = ramka();
    const QWidget* rodzic = r->parentWidget();
    QRect obszar;
    const GlowneOkno* glowne = GlowneOkno::instancja();
    if (rodzic != nullptr)
        obszar = rodzic->rect();
    else if (glowne != nullptr && static_cast<const QWidget*>(glowne) != this && glowne->isVisible() && !glowne->isMinimized())
        obszar = glowne->geometry(); // a window of its own over the main window
    else if (const QScreen* e = QGuiApplication::primaryScreen())
        obszar = e->availableGeometry();
    r->move(obszar.center() - QPoint(r->width() / 2, r->height() / 2));
    if (isWindow()) dopasujDoGlownego();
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
    zamkniete_ = true;
}

void OknoNormalne::showEvent(QShowEvent* zdarzenie)
{
    QWidget::showEvent(zdarzenie);
    // The fields were named as they showed, before their labels are fitted (Wyglad).
    dopasujNapisy(this);
    QPushButton* p = przyciskDomyslny();
    if (p == nullptr) return;
    if (!p->isDefault()) p->setDefault(true);
    // Enter presses the focused button: a window whose first control is another button (a
    // wizard's page of text before its "Anuluj") starts at its default, so that Enter
    // does what the drawn default says.
    if (focusWidget() == nullptr) {
        QWidget* pierwszy = pierwszyWKolejnosci(this);
        if (qobject_cast<QPushButton*>(pierwszy) != nullptr && pierwszy != p) p->setFocus();
    }
}

namespace {

// The buttons of this window, not those of a window inside it.
std::vector<QPushButton*> przyciskiOkna(const OknoNormalne* okno)
{
    std::vector<QPushButton*> wynik;
    for (QPushButton* p : okno->findChildren<QPushButton*>()) {
        const QWidget* w = p->parentWidget();
        while (w != nullptr && w != okno && dynamic_cast<const OknoNormalne*>(w) == nullptr && !w->isWindow())
            w = w->parentWidget();
        if (w == okno) wynik.push_back(p);
    }
    return wynik;
}

bool dostepny(const QPushButton* p)
{
    return p->isEnabled() && p->isVisible();
}

// The first control of the window that Tab reaches.
QWidget* pierwszyWKolejnosci(const QWidget* okno)
{
    for (QWidget* w = okno->nextInFocusChain(); w != nullptr && w != okno; w = w->nextInFocusChain())
        if (okno->isAncestorOf(w) && w->isVisibleTo(okno) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0)
            return w;
    return nullptr;
}

} // namespace

QPushButton* OknoNormalne::przyciskDomyslny() const
{
    const auto przyciski = przyciskiOkna(this);
    for (QPushButton* p : przyciski)
        if (p->isDefault() && dostepny(p)) return p;
    // A window's "OK" or "Zapisz" confirms it; a window of its own that keeps the program
    // waiting is a dialog, whose "Tak" and "Dalej" confirm it as well. A multi-line field or
    // a list keeps its own Enter while it has the focus.
    const bool dialog = isWindow() && windowModality() != Qt::NonModal;
    for (const char* potwierdzenie : {"OK", "Zapisz", "Tak", "Dalej"}) {
        if (!dialog && std::string_view(potwierdzenie) != "OK" && std::string_view(potwierdzenie) != "Zapisz") continue;
        for (QPushButton* p : przyciski)
            if (dostepny(p) && p->text().trimmed().remove('&') == potwierdzenie) return p;
    }
    return nullptr;
}

void OknoNormalne::keyPressEvent(QKeyEvent* zdarzenie)
{
    // Keys that a field or a list inside the window did not take come here.
    const auto modyfikatory = zdarzenie->modifiers() & ~Qt::KeypadModifier;
    if (modyfikatory == Qt::NoModifier && zdarzenie->key() == Qt::Key_Escape) {
        zdarzenie->accept();
        ramka()->close();
        return;
    }
    if (modyfikatory == Qt::NoModifier && (zdarzenie->key() == Qt::Key_Return || zdarzenie->key() == Qt::Key_Enter)) {
        QPushButton* przycisk = qobject_cast<QPushButton*>(focusWidget());
        if (przycisk != nullptr && (!isAncestorOf(przycisk) || przycisk->isCheckable() || !dostepny(przycisk)))
            przycisk = nullptr;
        if (przycisk == nullptr) przycisk = przyciskDomyslny();
        if (przycisk != nullptr) {
            zdarzenie->accept();
            przycisk->click();
            return;
        }
    }
    QWidget::keyPressEvent(zdarzenie);
}

bool OknoNormalne::focusNextPrevChild(bool dalej)
{
    // A window of its own or in a frame of the window area keeps the focus by itself. A tab page
    // does not: Tab would leave it for the side menu and the toolbar, where Esc no longer reaches
    // the page. Its fields are gone round instead, the first after the last.
    if (isWindow() || qobject_cast<QMdiSubWindow*>(parentWidget()) != nullptr) return QWidget::focusNextPrevChild(dalej);
    QWidget* biezacy = QApplication::focusWidget();
    if (biezacy == nullptr || !isAncestorOf(biezacy)) return QWidget::focusNextPrevChild(dalej);
    QWidget* w = biezacy;
    for (;;) {
        w = dalej ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w == nullptr || w == biezacy) return false;
        if (isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
            w->focusProxy() == nullptr) {
            w->setFocus(dalej ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            // The page scrolls inside the window area: the field comes into view.
            for (QWidget* r = parentWidget(); r != nullptr; r = r->parentWidget())
                if (auto* s = qobject_cast<QScrollArea*>(r)) s->ensureWidgetVisible(w);
            return true;
        }
    }
}

OknoModalne::OknoModalne(QWidget* rodzic) : OknoNormalne(rodzic)
{
    setWindowFlag(Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
}

} // namespace jx
