#pragma once
// Settlements and payments (FunkcjeRozliczenia), as far as it stands today: removing the
// payments of an accounting document and bringing the paid amounts of its rows up to date
// from the payments that remain. The settlement value of a row is its BRUTTO until the
// settlement computation of the row is built.

#include "Data.h"

#include <optional>
#include <string>

namespace jx::podstawy {

class FunkcjeRozliczenia {
public:
    // Removes from ZAPLATK of the year (default RokKsiegowy) the payments recorded against the
    // document in the current row, up to its paid amount WARTOSC_Z: first one payment of the
    // whole amount dated on the document date, then one payment per pass (at most 25), a
    // larger one reduced by what remains. Then the paid amounts are brought up to date. The
    // caller's work area is selected again.
    static void usunZaplateDoDokumentu(std::optional<int> rok = std::nullopt);
    // Sums KWOTA of the document's payments and spreads the sum over the document's rows of
    // DZIENNIK, then WPISY, that take part in settlement (ROZL_TYP not empty), each up to its
    // settlement value; an overpayment lands on the first such row.
    static void aktualizujZaplacono(const std::string& nazwaSkr, const std::string& numer, const Data& data, int rok);

    // Both by name.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
