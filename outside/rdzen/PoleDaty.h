#pragma once
// A date field: typed as day, month and year with the program's date separator.
// An empty field holds the empty date.

#include "Data.h"
#include "PoleEdycyjne.h"

class QLineEdit;

namespace jx {

class PoleDaty : public PoleEdycyjne {
public:
    // Without a size the field takes the framework's size for a date.
    PoleDaty(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar = {90, 20});

    Wartosc pobierzDana() const override; // a Data, empty when nothing or an invalid date is shown
    void ustawDana(const Wartosc& wartosc) override;
    bool brakWartosci() const override;
    // False when the field shows something that is not a date.
    bool poprawna() const;
    // A half-typed date or one not in the calendar ("31.02.2026"), the field named.
    std::string bladWartosci(const std::string& nazwaPola) const override;
    void UstawPustaDana();
    // Fixes the year: it is shown and cannot be typed, only the day and the month can.
    void zablokujRok(int rok);

    // Runs when the user changed the date.
    std::function<void()> dataZmieniona;

    QLineEdit* linia() const { return linia_; }

protected:
    void akcjaZmiany() override;

private:
    QLineEdit* linia_;
    bool rokStaly_ = false; // zablokujRok: the year's digits are no part of what was typed
};

} // namespace jx
