#pragma once
// Readers of document fields that not every document table carries, for the current row
// of the current work area: the transaction type and the register with their fallbacks,
// and the second exchange rate and its rate table, which fall back to the first when only
// the first is filled.

#include "Wartosc.h"

#include <optional>

namespace jx::podstawy {

class Pole {
public:
    // The given number, else the row's TYP_FAKT, else 0 when the table has no such column.
    static double TYP_FAKT(std::optional<double> typ = std::nullopt);
    // The given number, else the row's REJESTR, else from a warehouse symbol (1 for a sales
    // document, 5 for any other), else 0 when the table has neither column.
    static double REJESTR(std::optional<double> rejestr = std::nullopt);
    // The second column of a pair, or the first when only the first is filled. The current
    // work area must have both columns (the runtime error otherwise).
    static Wartosc KURSV();
    static Wartosc TABELAV();
    static Wartosc TABELA_DV();

    // The class messages by name (an argument that is not a number reads the row).
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
