#pragma once
// An amount in złoty: shown with a decimal comma, blanks between thousands and the
// suffix "zł"; the value is a number rounded to the field's decimals.

#include "OcenaLiczby.h"
#include "PoleEdycyjne.h"

#include <optional>

class QLineEdit;

namespace jx {

class PoleZlotowki : public PoleEdycyjne {
public:
    PoleZlotowki(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, const std::string& przyrostek = "zł");

    // A number; 0 for an empty field; a damaged stored number as it was set, until the user types.
    Wartosc pobierzDana() const override;
    void ustawDana(const Wartosc& wartosc) override;
    bool brakWartosci() const override;
    // Value, number of decimals, and whether negative amounts may be typed.
    void ustaw(double wartosc, int miejsca = 2, bool ujemne = true);
    // The most digits before the decimal comma (the column's width); by default as many as
    // a number holds exactly with the field's decimals.
    void ustawCyfry(int cyfry) { cyfry_ = cyfry; }
    // False when the text is not an amount, or a negative one where none is allowed.
    bool poprawna() const;
    bool ujemneDozwolone() const { return ujemne_; }
    // What is wrong with the text, in the user's words, the field named as the window shows
    // it; empty when poprawna().
    std::string blad(const std::string& nazwaPola) const;
    std::string bladWartosci(const std::string& nazwaPola) const override { return blad(nazwaPola); }

    // The amount as this field shows it: "1 234,50".
    static std::string formatuj(double wartosc, int miejsca);
    // Reads "1 234,50", "1234.5", "-12": nullopt for anything else.
    static std::optional<double> odczytaj(const std::string& tekst);

    QLineEdit* linia() const { return linia_; }

private:
    void pokaz(double wartosc);
    OcenaLiczby ocena() const;

    QLineEdit* linia_;
    // A damaged stored number shown as its bytes, given back as it is until the user types.
    std::optional<Wartosc> uszkodzona_;
    int cyfry_ = 0; // 0: as many as a number holds exactly
    int miejsca_ = 2;
    bool ujemne_ = true;
};

} // namespace jx
