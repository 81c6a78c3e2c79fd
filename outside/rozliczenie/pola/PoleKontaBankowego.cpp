#include "PoleKontaBankowego.h"

#include "Tekst.h"

#include <QString>

namespace jx {

PoleKontaBankowego::PoleKontaBankowego(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleTekstowe(rodzic, pozycja, rozmiar, 40), cWaluta("PLN")
{
    // An account number (Polish or IBAN) holds letters, digits and the blanks of its groups.
    dozwoloneZnaki(QStringLiteral("[0-9A-Za-z ]"));
}

Wartosc PoleKontaBankowego::pobierzDana() const
{
    return PoleTekstowe::pobierzDana();
}

void PoleKontaBankowego::ustawDana(const Wartosc& wartosc)
{
    PoleTekstowe::ustawDana(wartosc);
}

void PoleKontaBankowego::ustawKonto(const std::string& konto, const std::string& waluta)
{
    PoleTekstowe::ustawDana(Wartosc(konto));
    const std::string w = ALLTRIM(waluta);
    cWaluta = w.empty() ? "PLN" : w;
}

std::string PoleKontaBankowego::cKonto() const
{
    return ALLTRIM(getData());
}

} // namespace jx
