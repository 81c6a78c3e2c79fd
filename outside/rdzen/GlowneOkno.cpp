#include "GlowneOkno.h"

#include "DpiScale.h"
#include "MenuFunkcyjne.h"
#include "OknoNormalne.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QSessionManager>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace jx {

namespace {
GlowneOkno* jedyne = nullptr;

// The work area changed size (the main window resized, maximised, restored, the panel
// shown or hidden): its windows are fitted into it again.
class DopasowanieOkien : public QObject {
public:
    DopasowanieOkien(QObject* rodzic, std::function<void()> dopasuj) : QObject(rodzic), dopasuj_(std::move(dopasuj)) {}
    bool eventFilter(QObject* cel, QEvent* zdarzenie) override
    {
        if (zdarzenie->type() == QEvent::Resize) dopasuj_();
        return QObject::eventFilter(cel, zdarzenie);
    }

private:
    std::function<void()> dopasuj_;
};

// A window closed leaves its tab at once: its deletion waits for the loop it was closed in, and a
// wizard or a modal window that the close made way for runs a loop of its own meanwhile.
class ZakladkaZamknietego : public QObject {
public:
    ZakladkaZamknietego(OknoNormalne* okno, std::function<void()> usun) : QObject(okno), usun_(std::move(usun)) {}
    bool eventFilter(QObject* cel, QEvent* zdarzenie) override
    {
        if (zdarzenie->type() == QEvent::Hide && static_cast<OknoNormalne*>(parent())->zamkniete()) usun_();
        return QObject::eventFilter(cel, zdarzenie);
    }

private:
    std::function<void()> usun_;
};

} // namespace

GlowneOkno::GlowneOkno(const std::string& interfejs)
    : tdi_(interfejs == "TDI"), podzial_(new QSplitter(Qt::Horizontal)), panel_(new QWidget)
{
    jedyne = this;
    panel_->setObjectName("oPanel");
    zbudujPanel();
    podzial_->addWidget(panel_);
    if (tdi_) {
        zakladki_ = new QTabWidget;
        zakladki_->setTabsClosable(true);
        zakladki_->setDocumentMode(true);
        connect(zakladki_, &QTabWidget::tabCloseRequested, this, [this](int i) {
            if (OknoNormalne* o = oknoZakladki(i)) o->ramka()->close();
        });
        podzial_->addWidget(zakladki_);
    } else {
        mdi_ = new QMdiArea;
        mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        mdi_->viewport()->installEventFilter(new DopasowanieOkien(this, [this] {
            for (OknoNormalne* o : childList())
                o->dopasujDoObszaru();
        }));
        podzial_->addWidget(mdi_);
    }
    podzial_->setStretchFactor(0, 0);
    podzial_->setStretchFactor(1, 1);
    setCentralWidget(podzial_);
#ifndef QT_NO_SESSIONMANAGER
    // The desktop session ends (log-out, shutdown): the windows are asked as at "Zakończ", and a
    // window that stays open cancels the session's end when the session lets us ask the user.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& sesja) {
            if (!sesja.allowsInteraction()) return;
            const bool wszystkie = zamknijOknaPrzedKoncem();
            sesja.release();
            if (!wszystkie) sesja.cancel();
        });
#endif
}

GlowneOkno::~GlowneOkno()
{
    if (jedyne == this) jedyne = nullptr;
}

GlowneOkno* GlowneOkno::instancja()
{
    return jedyne;
}

void GlowneOkno::create()
{
    if (utworzone_) return;
    utworzone_ = true;
    StworzMenu();
    podzial_->setSizes({DpiScale::Scale(nSzerokoscPanelu), std::max(width() - DpiScale::Scale(nSzerokoscPanelu), 1)});
}

QWidget* GlowneOkno::drawingArea() const
{
    if (tdi_) return zakladki_;
    return mdi_;
}

Rozmiar GlowneOkno::drawingAreaCurrentSize() const
{
    return Uklad::rozmiar(drawingArea());
}

void GlowneOkno::setTitle(const std::string& tytul)
{
    setWindowTitle(QString::fromStdString(tytul));
}

void GlowneOkno::dodajOkno(OknoNormalne* okno)
{
    if (tdi_) {
        // A page larger than the area scrolls: the window keeps its smallest size inside a
        // scrolled page, and the page goes with the window.
        auto* strona = new QScrollArea;
        strona->setFocusPolicy(Qt::NoFocus); // the window's fields take the focus, not the page
        strona->setFrameShape(QFrame::NoFrame);
        strona->setWidgetResizable(true);
        strona->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        okno->setMinimumSize(okno->najmniejszyRozmiar());
        // A window drawn for its size keeps it: taller, its controls anchored to its lower edge
        // would leave an empty band above them.
        if (!okno->wypelniaObszar()) okno->setMaximumSize(okno->size().expandedTo(okno->minimumSize()));
        strona->setWidget(okno);
        connect(okno, &QObject::destroyed, strona, &QObject::deleteLater);
        strona->installEventFilter(new DopasowanieOkien(strona, [okno] { okno->dopasujDoObszaru(); }));
        okno->installEventFilter(new ZakladkaZamknietego(okno, [this, strona = QPointer<QWidget>(strona)] {
            if (const int i = strona.isNull() ? -1 : zakladki_->indexOf(strona); i >= 0) zakladki_->removeTab(i);
        }));
        zakladki_->addTab(strona, okno->windowTitle());
        zakladki_->setCurrentWidget(strona);
    } else {
        QMdiSubWindow* ramka = mdi_->addSubWindow(okno);
        ramka->setAttribute(Qt::WA_DeleteOnClose);
        ramka->setWindowTitle(okno->windowTitle());
    }
    OdswiezMenu();
}

OknoNormalne* GlowneOkno::oknoZakladki(int i) const
{
    QWidget* strona = zakladki_->widget(i);
    if (auto* przewijana = qobject_cast<QScrollArea*>(strona)) strona = przewijana->widget();
    return dynamic_cast<OknoNormalne*>(strona);
}

std::vector<OknoNormalne*> GlowneOkno::childList() const
{
    // A window closed is no longer open, though its page or frame waits for its deletion:
    // work that asked for every window closed goes on at once.
    std::vector<OknoNormalne*> wynik;
    if (tdi_) {
        for (int i = 0; i < zakladki_->count(); ++i)
            if (OknoNormalne* o = oknoZakladki(i); o != nullptr && !o->zamkniete()) wynik.push_back(o);
    } else {
        for (QMdiSubWindow* r : mdi_->subWindowList())
            if (auto* o = dynamic_cast<OknoNormalne*>(r->widget()); o != nullptr && !o->zamkniete()) wynik.push_back(o);
    }
    return wynik;
}

bool GlowneOkno::oknoPowiadomienia(const OknoNormalne& okno)
{
    // Notices that open by themselves must not stop work that asks for all windows closed.
    static const char* const TYTULY[] = {"Powiadomienie o aktualizacjach", "Historia zmian", "O nowościach",
                                         "Kopia bezpieczeństwa"};
    for (const char* t : TYTULY)
        if (okno.title() == t) return true;
    return false;
}

int GlowneOkno::IloscOkien() const
{
    int ile = 0;
    for (const OknoNormalne* o : childList())
        if (!oknoPowiadomienia(*o)) ++ile;
    return ile;
}

bool GlowneOkno::ZamknijOkna()
{
    bool wszystkie = true;
    for (OknoNormalne* o : childList())
        if (!o->ramka()->close()) wszystkie = false;
    OdswiezMenu();
    return wszystkie;
}

bool GlowneOkno::zamknijOknaPrzedKoncem()
{
    if (pyta_) return false; // a second end while the first still asks its windows
    pyta_ = true;
    // The windows inside the main window in the order they were opened, then the program's
    // windows of their own (a dialog opened over the main window).
    std::vector<QPointer<OknoNormalne>> okna;
    for (OknoNormalne* o : childList())
        okna.emplace_back(o);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* o = dynamic_cast<OknoNormalne*>(w); o != nullptr && o->isVisible()) okna.emplace_back(o);
    bool wszystkie = true;
    for (const QPointer<OknoNormalne>& o : okna) {
        if (o.isNull()) continue; // gone with a window closed before it
        QWidget* r = o->ramka();
        if (!r->close()) {
            wszystkie = false;
            if (!o.isNull()) aktywuj(o.data());
            break;
        }
    }
    pyta_ = false;
    OdswiezMenu();
    return wszystkie;
}

void GlowneOkno::Kaskaduj()
{
    if (mdi_ != nullptr) mdi_->cascadeSubWindows();
}

void GlowneOkno::ulozObokSiebie()
{
    if (mdi_ != nullptr) mdi_->tileSubWindows();
}

void GlowneOkno::MinimalizujOkna()
{
    if (mdi_ == nullptr) return;
    for (QMdiSubWindow* r : mdi_->subWindowList())
        r->showMinimized();
}

void GlowneOkno::aktywuj(OknoNormalne* okno)
{
    if (tdi_) {
        for (int i = 0; i < zakladki_->count(); ++i)
            if (oknoZakladki(i) == okno) zakladki_->setCurrentIndex(i);
        okno->przejmijFokus();
    } else if (auto* r = qobject_cast<QMdiSubWindow*>(okno->ramka())) {
        if (r->isMinimized()) r->showNormal();
        mdi_->setActiveSubWindow(r);
    }
}

void GlowneOkno::ShowPanel()
{
    if (panel_->isVisible()) return;
    panel_->show();
    podzial_->setSizes({DpiScale::Scale(nSzerokoscPanelu), std::max(width() - DpiScale::Scale(nSzerokoscPanelu), 1)});
}

void GlowneOkno::HidePanel()
{
    if (panel_->isVisible()) nSzerokoscPanelu = DpiScale::DeScale(panel_->width());
    panel_->hide();
}

void GlowneOkno::przelaczPanel()
{
    if (panel_->isVisible())
        HidePanel();
    else
        ShowPanel();
}

void GlowneOkno::zbudujPanel()
{
    // The panel: a heading with its hide button over the functional menu.
    auto* uklad = new QVBoxLayout(panel_);
    uklad->setContentsMargins(2, 2, 0, 2);
    uklad->setSpacing(2);
    auto* naglowek = new QHBoxLayout;
    auto* tytul = new QLabel("Menu", panel_);
    QFont f = tytul->font();
    f.setBold(true);
    tytul->setFont(f);
    naglowek->addWidget(tytul, 1);
    auto* ukryj = new QToolButton(panel_);
    ukryj->setObjectName("ukryjMenu");
    ukryj->setText("«");
    ukryj->setAutoRaise(true);
    ukryj->setToolTip("Ukryj menu (Ctrl+Shift+M)");
    ukryj->setAccessibleName("Ukryj menu");
    connect(ukryj, &QToolButton::clicked, this, [this] { HidePanel(); });
    naglowek->addWidget(ukryj);
    uklad->addLayout(naglowek);
    menuFunkcyjne_ = new MenuFunkcyjne(panel_, this);
    // A screen reader names the menu by the caption above it.
    menuFunkcyjne_->setAccessibleName(tytul->text());
    uklad->addWidget(menuFunkcyjne_, 1);

    // The hidden panel comes back from the menu bar's corner button or its keys, so a
    // user who hid it is never left without the menu.
    auto* przelacz = new QToolButton(this);
    przelacz->setObjectName("przelaczMenu");
    przelacz->setText("☰");
    przelacz->setAutoRaise(true);
    przelacz->setToolTip("Pokaż lub ukryj menu (Ctrl+Shift+M)");
    przelacz->setAccessibleName("Pokaż lub ukryj menu");
    connect(przelacz, &QToolButton::clicked, this, [this] { przelaczPanel(); });
    menuBar()->setCornerWidget(przelacz, Qt::TopLeftCorner);
    auto* klawisze = new QAction(this);
    klawisze->setShortcut(QKeySequence("Ctrl+Shift+M"));
    klawisze->setShortcutContext(Qt::WindowShortcut);
    connect(klawisze, &QAction::triggered, this, [this] { przelaczPanel(); });
    addAction(klawisze);
}

std::function<void()> GlowneOkno::tylkoKoniec()
{
    // The end's action and the menus that hold it stay on.
    std::set<QAction*> zostaja;
    if (akcjaKonca_ != nullptr) {
        zostaja.insert(akcjaKonca_);
        for (QObject* o : akcjaKonca_->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(o)) zostaja.insert(menu->menuAction());
    }
    struct Wylaczone {
        std::vector<QPointer<QWidget>> czesci;
        std::vector<QPointer<QAction>> akcje;
    };
    auto wylaczone = std::make_shared<Wylaczone>();
    auto wylacz = [&](QWidget* w) {
        if (w == nullptr || !w->isEnabled()) return;
        w->setEnabled(false);
        wylaczone->czesci.emplace_back(w);
    };
    wylacz(centralWidget());
    wylacz(menuBar()->cornerWidget(Qt::TopLeftCorner));
    for (QToolBar* pasek : findChildren<QToolBar*>())
        wylacz(pasek);
    for (QAction* a : findChildren<QAction*>())
        if (a->isEnabled() && zostaja.count(a) == 0) {
            a->setEnabled(false);
            wylaczone->akcje.emplace_back(a);
        }
    // What was off before stays off.
    return [wylaczone] {
        for (const auto& w : wylaczone->czesci)
            if (w) w->setEnabled(true);
        for (const auto& a : wylaczone->akcje)
            if (a) a->setEnabled(true);
        *wylaczone = {};
    };
}

void GlowneOkno::zakoncz()
{
    konczy_ = true;
    QMainWindow::close();
}

void GlowneOkno::closeEvent(QCloseEvent* zdarzenie)
{
    if (konczy_) {
        zdarzenie->accept();
        return;
    }
    // The main loop ends the program: it gets event 4 and closes the window itself. Before
    // that every open window is closed as the user would close it, so an editor asks about
    // its changes; one that stays open ("Anuluj") stops the end.
    zdarzenie->ignore();
    if (pyta_ || !zamknijOknaPrzedKoncem()) return;
    POSTAPPEVENT(ZDARZENIE_KONIEC_PETLI, {}, {}, this);
}

void GlowneOkno::zdarzenieUzytkownika(const ZdarzenieUzytkownika& z)
{
    // Nobody ran a main loop that took event 4: end the window here.
    if (z.numer() == ZDARZENIE_KONIEC_PETLI) zakoncz();
}

} // namespace jx
