#pragma once
// A number field: digits before and after the decimal point as Ustaw sets them, shown
// without grouping (a year reads "2026"), the value a number.

#include "PoleEdycyjne.h"

#include <optional>

class QLineEdit;

namespace jx {

class PoleLiczby : public PoleEdycyjne {
public:
    PoleLiczby(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);

    // A number; 0 for an empty field; a damaged stored number as it was set, until the user types.
    Wartosc pobierzDana() const override;
    void ustawDana(const Wartosc& wartosc) override;
    bool brakWartosci() const override;
    // Ustaw(digits before the point, decimals, negative allowed).
    void Ustaw(int cyfry, int miejsca = 0, bool ujemne = true);
    // False when the text is no number within the field's digits and sign.
    bool poprawna() const { return bladWartosci("").empty(); }
    std::string bladWartosci(const std::string& nazwaPola) const override;

    // The number as the field shows it: "2026", "17.5".
    static std::string formatuj(double wartosc, int miejsca);
    // Reads "2026", "-3", "17,5", "17.5": nullopt for anything else.
    static std::optional<double> odczytaj(const std::string& tekst);

    QLineEdit* linia() const { return linia_; }

private:
    QLineEdit* linia_;
    // A damaged stored number shown as its bytes, given back as it is until the user types.
    std::optional<Wartosc> uszkodzona_;
    int cyfry_ = 10;
    int miejsca_ = 0;
    bool ujemne_ = true;
};

} // namespace jx
