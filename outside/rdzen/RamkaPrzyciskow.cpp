#include "RamkaPrzyciskow.h"

#include "DpiScale.h"
#include "PoleEdycyjne.h"
#include "PrzyciskZIkona.h"

namespace jx {

namespace {
constexpr int ODSTEP = 5;
constexpr int SZEROKOSC_PRZYCISKU = 100;
constexpr int WYSOKOSC_PRZYCISKU = 25;
} // namespace

RamkaPrzyciskow::RamkaPrzyciskow(QWidget* rodzic) : QWidget(obszarKontrolek(rodzic))
{
    Uklad::umiesc(this, {0, 0}, {std::max(DpiScale::DeScale(parentWidget()->width()), 1), WYSOKOSC});
}

PrzyciskZIkona* RamkaPrzyciskow::dodaj(const std::string& etykieta, int ikona, int numer,
                                       std::function<void(PrzyciskZIkona&)> akcja)
{
    auto* p = new PrzyciskZIkona(this, std::nullopt, {SZEROKOSC_PRZYCISKU, WYSOKOSC_PRZYCISKU}, etykieta, ikona);
    p->numer = numer;
    p->activate = std::move(akcja);
    przyciski_.push_back(p);
    return p;
}

PrzyciskZIkona* RamkaPrzyciskow::przycisk(int numer) const
{
    for (PrzyciskZIkona* p : przyciski_)
        if (p->numer == numer) return p;
    return nullptr;
}

void RamkaPrzyciskow::rozmiesc()
{
    int x = ODSTEP;
    for (PrzyciskZIkona* p : przyciski_) {
        const int szer = std::max(SZEROKOSC_PRZYCISKU, DpiScale::DeScale(p->sizeHint().width()));
        Uklad::umiesc(p, {x, ODSTEP}, {szer, WYSOKOSC_PRZYCISKU});
        p->show();
        x += szer + ODSTEP;
    }
}

} // namespace jx
