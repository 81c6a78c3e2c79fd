#pragma once
// The strip of buttons along the lower edge of a list window.

#include "Uklad.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace jx {

class PrzyciskZIkona;

class RamkaPrzyciskow : public QWidget {
public:
    explicit RamkaPrzyciskow(QWidget* rodzic);

    // dodaj(caption, icon, number, action): adds a button and returns it.
    PrzyciskZIkona* dodaj(const std::string& etykieta, int ikona, int numer,
                          std::function<void(PrzyciskZIkona&)> akcja);
    // Lays the buttons out left to right, each as wide as its caption needs (100 at least).
    void rozmiesc();
    const std::vector<PrzyciskZIkona*>& childList() const { return przyciski_; }
    PrzyciskZIkona* przycisk(int numer) const;

    static constexpr int WYSOKOSC = 35;

private:
    std::vector<PrzyciskZIkona*> przyciski_;
};

} // namespace jx
