#pragma once
// The European central bank's reference rates (KursyEBC): units of a currency for one
// euro. A caller picks it by passing it to Kursy::pobierz; its rates are never stored in
// KURS. The download itself is not built yet: the source answers that it has no rate.

#include "vat/Kursy.h"

namespace jx::podstawy {

class KursyEBC : public Kursy {
public:
    KursyEBC();
    std::string nazwaKlasy() const override { return "KursyEBC"; }
    OdpowiedzZrodla Pobierz(const std::string& kod, const Data& data, OknoOczekiwania* okno) override;
};

} // namespace jx::podstawy
