#pragma once
// The columns of the current row (the selected work area's record), read through the
// runtime's field access, as the counterparty operations read a document or register row.

#include "BladWykonania.h"
#include "DostepDoPol.h"
#include "Wartosc.h"

#include <optional>
#include <string>
#include <string_view>

namespace jx::podstawy::wiersz {

// The column's value; nothing when no area is selected or it lacks the column.
inline std::optional<Wartosc> kolumnaWiersza(std::string_view nazwa)
{
    DostepDoPol* dostep = dostepDoPol();
    const int obszar = dostep ? dostep->biezacyObszar() : 0;
    if (obszar == 0) return std::nullopt;
    const int pozycja = dostep->pozycjaPola(obszar, nazwa);
    if (pozycja < 0) return std::nullopt;
    return dostep->wartoscPola(obszar, pozycja);
}

// A column the operation needs: its lack is the runtime error naming it.
inline Wartosc kolumna(std::string_view nazwa)
{
    auto w = kolumnaWiersza(nazwa);
    if (!w) throw BladWykonania("Bieżący zbiór nie ma pola " + std::string(nazwa));
    return std::move(*w);
}

} // namespace jx::podstawy::wiersz
