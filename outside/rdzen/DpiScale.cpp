#include "DpiScale.h"

#include <QGuiApplication>
#include <QScreen>

#include <atomic>
#include <cmath>

namespace jx {

namespace {
std::atomic<double> skalaProgramu{1.0};
}

double DpiScale::skala()
{
    return skalaProgramu.load();
}

void DpiScale::ustawSkale(double skala)
{
    if (skala > 0.0) skalaProgramu.store(skala);
}

double DpiScale::SystemScale()
{
    const QScreen* ekran = QGuiApplication::primaryScreen();
    if (ekran == nullptr) return 1.0;
    return ekran->logicalDotsPerInch() / 96.0 * ekran->devicePixelRatio();
}

int DpiScale::Scale(int piksele)
{
    return static_cast<int>(std::lround(piksele * skala()));
}

int DpiScale::DeScale(int piksele)
{
    return static_cast<int>(std::lround(piksele / skala()));
}

} // namespace jx
