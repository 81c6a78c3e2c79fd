#include "LayoutManager.h"

#include "DpiScale.h"
#include "GlowneOkno.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace jx {

namespace {

constexpr int ODSTEP = 5;
// Room left on a screen for the main window's frame, menu and toolbar around a child window.
constexpr int RAMKA_W = 40;
constexpr int RAMKA_H = 140;
Rozmiar obszarTestowy;

// The room a child window's drawing area has (scaled pixels): the work area of the main
// window it opens in, less its own frame; a window of its own (no main window yet) has the
// screen less the room the main window's parts would take.
Rozmiar dostepnyObszar()
{
    if (obszarTestowy.szerokosc > 0)
        return {DpiScale::Scale(obszarTestowy.szerokosc) - RAMKA_W, DpiScale::Scale(obszarTestowy.wysokosc) - RAMKA_H};
    if (const GlowneOkno* g = GlowneOkno::instancja(); g != nullptr && g->isVisible()) {
        QWidget* obszar = g->drawingArea();
        if (auto* zakladki = qobject_cast<QTabWidget*>(obszar)) {
            const int pasek = zakladki->tabBar()->sizeHint().height();
            return {zakladki->width(), zakladki->height() - pasek};
        }
        if (auto* przewijany = qobject_cast<QAbstractScrollArea*>(obszar)) obszar = przewijany->viewport();
        const QStyle* s = obszar->style();
        const int brzeg = s->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        const int tytul = s->pixelMetric(QStyle::PM_TitleBarHeight);
        return {obszar->width() - 2 * brzeg, obszar->height() - tytul - 2 * brzeg};
    }
    const QScreen* ekran = QGuiApplication::primaryScreen();
    if (ekran == nullptr) return {1920 - RAMKA_W, 1080 - RAMKA_H};
    const QRect r = ekran->availableGeometry();
    return {r.width() - RAMKA_W, r.height() - RAMKA_H};
}

} // namespace

Rozmiar LayoutManager::recommendedSize(std::initializer_list<Rozmiar> kandydaci)
{
    return recommendedSize(std::vector<Rozmiar>(kandydaci));
}

Rozmiar LayoutManager::recommendedSize(const std::vector<Rozmiar>& kandydaci)
{
    if (kandydaci.empty()) return {};
    const Rozmiar obszar = dostepnyObszar();
    for (const auto& k : kandydaci)
        if (DpiScale::Scale(k.szerokosc) <= obszar.szerokosc && DpiScale::Scale(k.wysokosc) <= obszar.wysokosc)
            return k;
    return kandydaci.back();
}

Pozycja LayoutManager::flowPos(const QWidget* kontrolka)
{
    const Pozycja p = Uklad::pozycja(kontrolka);
    return {p.x + DpiScale::DeScale(kontrolka->width()) + ODSTEP, p.y};
}

void LayoutManager::ustawDostepnyObszar(Rozmiar obszar)
{
    obszarTestowy = obszar;
}

} // namespace jx
