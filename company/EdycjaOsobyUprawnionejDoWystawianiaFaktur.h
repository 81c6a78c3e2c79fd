#pragma once
// The record editor of one person authorised to issue invoices (a row of OSOBYF):
// surname and first name, both required. The list window opens it on a new row or on its
// current row; the base locks (or appends) the row around the save.

#include "OknoEdycji.h"

namespace jx {

class EdycjaOsobyUprawnionejDoWystawianiaFaktur : public OknoEdycji {
public:
    static constexpr const char* TEKST_NAZWISKA = "Proszę podać nazwisko";
    static constexpr const char* TEKST_IMIENIA = "Proszę podać imię";
    enum { NAZWISKO = 1, IMIE = 2 };

    void TworzPola() override;
    bool SaZmiany() override;
    void ZapiszZmiany() override;
    bool PolaWypelnione() override;
    void WypelnijPola() override;
};

} // namespace jx
