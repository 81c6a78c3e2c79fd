#include "LayoutManager.h"

#include "DpiScale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace jx {

namespace {

constexpr int ODSTEP = 5;
// Room left for the main window's frame, menu and toolbar around a child window.
constexpr int RAMKA_W = 40;
constexpr int RAMKA_H = 140;
Rozmiar obszarTestowy;

Rozmiar dostepnyObszar()
{
    if (obszarTestowy.szerokosc > 0)
        return {DpiScale::Scale(obszarTestowy.szerokosc), DpiScale::Scale(obszarTestowy.wysokosc)};
    const QScreen* ekran = QGuiApplication::primaryScreen();
    if (ekran == nullptr) return {1920, 1080};
    const QRect r = ekran->availableGeometry();
    return {r.width(), r.height()};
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
        if (DpiScale::Scale(k.szerokosc) + RAMKA_W <= obszar.szerokosc &&
            DpiScale::Scale(k.wysokosc) + RAMKA_H <= obszar.wysokosc)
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
