#include "OknoNormalne.h"

#include "DpiScale.h"
#include "GlowneOkno.h"
#include "Wyglad.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <algorithm>

namespace jx {

namespace {

// The frame's title bar and borders around the window's drawing area.
QSize ramkaWokol(const QWidget* ramka)
{
    const QMargins m = ramka->contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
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
    r->show();
    // An MDI frame grows by its title and borders, so the drawing area keeps its size. The
    // frame's margins hold them: the window's own size says nothing when a minimum size
    // keeps it at the asked size while the frame around it is smaller.
    if (r != this && zadanyRozmiar_.isValid()) {
        const QSize potrzebny = zadanyRozmiar_ + ramkaWokol(r);
        if (r->width() < potrzebny.width() || r->height() < potrzebny.height())
            r->resize(r->size().expandedTo(potrzebny));
    }
    if (r != this) dopasujDoObszaru();
    if (GlowneOkno* g = GlowneOkno::instancja(); g != nullptr && r != this) g->aktywuj(this);
    if (r == this && isWindow()) {
        raise();
        activateWindow();
    }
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
    auto* r = qobject_cast<QMdiSubWindow*>(ramka());
    if (r == nullptr || r->isMinimized() || r->isMaximized()) return;
    const QWidget* obszar = r->parentWidget();
    if (obszar == nullptr || obszar->width() <= 0 || obszar->height() <= 0) return;
    const QSize brzeg = ramkaWokol(r);
    const QSize pelny = (zadanyRozmiar_.isValid() ? zadanyRozmiar_ : size()) + brzeg;
    const QSize najmniejszy = najmniejszyRozmiar().expandedTo(minimumSize()) + brzeg;
    // Grown back towards the design size where the area has room, given way down to the
    // smallest size where it has not; what is still larger than the area is scrolled to.
    const QSize rozmiar =
        r->size().expandedTo(pelny.boundedTo(obszar->size())).boundedTo(obszar->size()).expandedTo(najmniejszy);
    if (rozmiar != r->size()) r->resize(rozmiar);
    const int x = std::clamp(r->x(), 0, std::max(0, obszar->width() - r->width()));
    const int y = std::clamp(r->y(), 0, std::max(0, obszar->height() - r->height()));
    if (x != r->x() || y != r->y()) r->move(x, y);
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

namespace {
QWidget* pierwszyWKolejnosci(const QWidget* okno);
} // namespace

void OknoNormalne::showEvent(QShowEvent* zdarzenie)
{
    QWidget::showEvent(zdarzenie);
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
    // A window of its own that keeps the program waiting is a dialog: Enter confirms it.
    if (!isWindow() || windowModality() == Qt::NonModal) return nullptr;
    for (const char* potwierdzenie : {"OK", "Zapisz", "Tak", "Dalej"})
        for (QPushButton* p : przyciski)
            if (dostepny(p) && p->text().trimmed().remove('&') == potwierdzenie) return p;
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

OknoModalne::OknoModalne(QWidget* rodzic) : OknoNormalne(rodzic)
{
    setWindowFlag(Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
}

} // namespace jx
