#pragma once
// A check box with its caption; its width follows the caption.

#include "PoleEdycyjne.h"

class QCheckBox;

namespace jx {

class PoleZaznaczenia : public PoleEdycyjne {
public:
    PoleZaznaczenia(QWidget* rodzic, Pozycja pozycja, const std::string& etykieta, Rozmiar rozmiar = {});

    Wartosc pobierzDana() const override; // logical
    void ustawDana(const Wartosc& wartosc) override;
    bool brakWartosci() const override { return false; }

    bool lSelected() const;
    void setData(bool zaznaczone) { ustawDana(Wartosc(zaznaczone)); }

    // Runs when the user ticked or cleared the box, with the new state.
    std::function<void(bool)> selected;

    QCheckBox* pole() const { return pole_; }

protected:
    void akcjaZmiany() override;

private:
    QCheckBox* pole_;
};

} // namespace jx
