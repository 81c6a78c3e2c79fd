#pragma once
// The national bank's average rates (KursyNBP), the default rate source of Kursy.
// The download itself is not built yet: the source answers that it has no rate, so a
// lookup takes the rates stored in KURS.

#include "vat/Kursy.h"

namespace jx::podstawy {

class KursyNBP : public Kursy {
public:
    KursyNBP();
    std::string nazwaKlasy() const override { return "KursyNBP"; }
    OdpowiedzZrodla Pobierz(const std::string& kod, const Data& data, OknoOczekiwania* okno) override;
};

} // namespace jx::podstawy
