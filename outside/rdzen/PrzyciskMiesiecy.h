#pragma once
// A button that holds one mark per month of the year. Its caption lists the marked
// months; pressing it lets the user tick and clear months.

#include "PoleEdycyjne.h"

#include <array>

class QToolButton;

namespace jx {

class PrzyciskMiesiecy : public PoleEdycyjne {
public:
    PrzyciskMiesiecy(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar = {110, 20});

    // An array of 12 logicals.
    Wartosc pobierzDana() const override;
    // pobierzDana("C", mark, other): a text of 12 letters.
    std::string pobierzDana(const std::string& znakZaznaczony, const std::string& znakPozostaly) const;
    // A logical marks or clears every month; a text marks the months whose letter is "T";
    // an array of logicals sets month by month.
    void ustawDana(const Wartosc& wartosc) override;
    bool brakWartosci() const override;

    void ustawMiesiac(int miesiac, bool zaznaczony);
    // Sets the month and the later months of the year.
    void ustawOdMiesiaca(bool zaznaczony, int miesiac);
    bool miesiac(int miesiac) const;

    // Runs when the user changed the months.
    std::function<void()> wybranoMiesiace;

    // The caption for a set of marks: "brak", "I-XII", "I, III-V" ...
    static std::string opis(const std::array<bool, 12>& miesiace);

protected:
    void akcjaZmiany() override;

private:
    void odswiez();
    void wybierz();

    QToolButton* przycisk_;
    std::array<bool, 12> miesiace_{};
};

} // namespace jx
