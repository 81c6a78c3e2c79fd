/*
 * Keeps a tab widget stretched over its parent and numbers the tabs from 1 for callers. The
 * constructor starts watching the parent, and eventFilter answers its resizes with dostosuj. Pages
 * are only appended here, so strony_[n - 1] stays in step with Qt's tab n - 1.
 */
#include "GrupaZakladek.h"

#include "DpiScale.h"
#include "PoleEdycyjne.h"

#include <QEvent>
#include <QTabBar>

namespace jx {

GrupaZakladek::GrupaZakladek(QWidget* rodzic, Pozycja pozycja, Rozmiar marginesy)
    : QTabWidget(obszarKontrolek(rodzic)), pozycja_(pozycja), marginesy_(marginesy)
{
    parentWidget()->installEventFilter(this);
    // tabBarClicked comes from the mouse, not from setCurrentIndex, so UstawAktywna does not run
    // TabActivate. A click beside the tabs gives -1.
    connect(tabBar(), &QTabBar::tabBarClicked, this, [this](int i) {
        if (TabActivate && i >= 0) TabActivate(i + 1);
    });
    dostosuj();
}

QWidget* GrupaZakladek::dodaj(const std::string& tytul)
{
    auto* strona = new QWidget;
    strona->setAutoFillBackground(false);
    addTab(strona, QString::fromStdString(tytul));
    strony_.push_back(strona);
    return strona;
}

QWidget* GrupaZakladek::Zakladka(int n) const
{
    return n >= 1 && n <= iloscZakladek() ? strony_[n - 1] : nullptr;
}

void GrupaZakladek::ukryj(int n)
{
    if (n >= 1 && n <= iloscZakladek()) setTabVisible(n - 1, false);
}

bool GrupaZakladek::widoczna(int n) const
{
    return n >= 1 && n <= iloscZakladek() && isTabVisible(n - 1);
}

void GrupaZakladek::UstawAktywna(int n)
{
    if (n >= 1 && n <= iloscZakladek()) setCurrentIndex(n - 1);
}

void GrupaZakladek::UstawAktywna(const std::string& tytul)
{
    const QString t = QString::fromStdString(tytul);
    // With equal captions the last match stays selected.
    for (int i = 0; i < count(); ++i)
        if (tabText(i) == t) setCurrentIndex(i);
}

void GrupaZakladek::dostosuj()
{
    QWidget* rodzic = parentWidget();
    if (rodzic == nullptr) return;
    const int x = DpiScale::Scale(pozycja_.x);
    const int dol = DpiScale::Scale(pozycja_.y);
    const int prawy = DpiScale::Scale(marginesy_.szerokosc);
    const int gora = DpiScale::Scale(marginesy_.wysokosc);
    // pozycja_.y counts from the bottom: in an 800 x 600 parent, scaled position 10, 20 and
    // margins 30, 40 give x 10, y 40, width 760, height 540.
    setGeometry(x, gora, std::max(0, rodzic->width() - x - prawy), std::max(0, rodzic->height() - gora - dol));
}

bool GrupaZakladek::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (obiekt == parentWidget() && zdarzenie->type() == QEvent::Resize) dostosuj();
    return QTabWidget::eventFilter(obiekt, zdarzenie);
}

} // namespace jx
