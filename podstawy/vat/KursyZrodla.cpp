// The two rate sources as far as they stand: their names for the wait window, and no
// download yet (every day is a day without a rate, so a lookup serves the stored rates).

#include "vat/KursyEBC.h"
#include "vat/KursyNBP.h"

namespace jx::podstawy {

KursyNBP::KursyNBP()
{
    cNazwa = "średnich NBP";
}

OdpowiedzZrodla KursyNBP::Pobierz(const std::string&, const Data&, OknoOczekiwania*)
{
    return OdpowiedzZrodla::brakKursu();
}

KursyEBC::KursyEBC()
{
    cNazwa = "EBC";
}

OdpowiedzZrodla KursyEBC::Pobierz(const std::string&, const Data&, OknoOczekiwania*)
{
    return OdpowiedzZrodla::brakKursu();
}

} // namespace jx::podstawy
