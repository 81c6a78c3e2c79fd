#pragma once
// The European central bank's reference rates (KursyEBC): units of a currency for one
// euro, from the bank's SDMX data service, the latest observation not later than the day
// and at most 7 days before it within the month asked. A caller picks it by passing it to
// Kursy::pobierz; its rates are never stored in KURS. Rates found are kept for the run in
// a cache shared by every object of the class.

#include "vat/Kursy.h"

namespace jx::podstawy {

class KursyEBC : public Kursy {
public:
    KursyEBC();
    std::string nazwaKlasy() const override { return "KursyEBC"; }
    OdpowiedzZrodla Pobierz(const std::string& kod, const Data& data, OknoOczekiwania* okno) override;

    // The service's address (settings [Kursy] AdresEBC), ending with "/".
    static std::string adres();
    // The key of the currency's series, as the request names it (D.USD.EUR.SP00.A).
    static std::string kluczZapytania(const std::string& kod);
    // The request of a currency and day below that address.
    static std::string zapytanie(const std::string& kod, const Data& data);
    // For tests: forget the rates found.
    static void wyczyscCache();

protected:
    TekstPobrany Url(const std::string& kod, const Data& data, const std::string& parametr) override;
};

} // namespace jx::podstawy
