#pragma once
// The bank-account field of the settlements library: an account number with its currency.
// The editor stores cKonto and cWaluta; the field shows the number and keeps the currency
// it was given ("PLN" when none).

#include "PoleTekstowe.h"

#include <string>

namespace jx {

class PoleKontaBankowego : public PoleTekstowe {
public:
    PoleKontaBankowego(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);

    // The number as typed (the text of the field).
    Wartosc pobierzDana() const override;
    // A text sets the number and keeps the currency.
    void ustawDana(const Wartosc& wartosc) override;
    // Sets number and currency together; an empty currency becomes "PLN".
    void ustawKonto(const std::string& konto, const std::string& waluta);

    std::string cKonto() const;
    std::string cWaluta;
};

} // namespace jx
